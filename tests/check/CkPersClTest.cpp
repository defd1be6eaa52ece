// The check screen offscreen: settings read at load, the field errors, the client moves, the
// command-line client, the end of the program and what the panels write and re-run.
#include "check/CkPersCl.h"
#include "check/ImpostazioniControllo.h"
#include "common/Globali.h"
#include "common/Impostazioni.h"
#include "data/DataBase.h"
#include "data/GlobaliDati.h"
#include "data/TabelleCondivise.h"
#include "platform/grid/DataGrid.h"
#include "support/DbFixture.h"
#include "support/Eventi.h"
#include "support/Installazione.h"
#include "support/QStringPrinter.h"
#include "support/ScriptedDialogs.h"
#include "ui/GlobaliSchermo.h"
#include "ui/RegistroSchermi.h"
#include "ui/ScegliColore.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>
#include <memory>

using namespace nivaro;

namespace
{

class SchermoControllo : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        fx = std::make_unique<testsupport::DbFixture>();
        fx->impostaPercorsiGlobali();
        for (const auto &[codice, nome] : std::vector<std::pair<int, const char *>>{
                 {123, "ROSSI MARIO"}, {124, "ROSSI PAOLA"}, {200, "BIANCHI ANNA"}, {300, "VERDI LUCA"}})
            fx->esegui(QStringLiteral("INSERT INTO Clienti (CliCodice, CliRagsoc) VALUES (?, ?)"),
                       {dao::Value(static_cast<long long>(codice)), QString::fromLatin1(nome)});
        // Three personalised clients; 124 has no limits.
        for (int codice : {123, 200, 300})
            fx->esegui(QStringLiteral("INSERT INTO PersPortafoglio (PpCliente, PpMandato, PpPercPrfMin, "
                                      "PpPercPrfMax) VALUES (?, '   z', -2, 5)"),
                       {dao::Value(static_cast<long long>(codice))});
        fx->chiudi();
        gTabMovimenti = QStringLiteral("Movimenti");
        gDecimali = 2;
        gCodEuro = gCodBase = QStringLiteral("EUR");
        gCodLire = QStringLiteral("LIT");
        gCambioLire = 1936.27;
        gCodCliente = 0;
        gCodClienteCmd = 0;
        gMarriage = false;
        gParametro = 0;
        gTipoEC.fill(QString());
        gPersonalizzazione = 0;
        gTipoPeriodo = 0;
        gTipoPeriodoUltimo = 0;
        gLarghezzaSchermo = 15480;
        gAltezzaSchermo = 11640;
        gPercMax = 95;
        gPathWorkOper = cartella.file(QStringLiteral("work")) + QLatin1Char('/');
        gPathTemp = gPathWorkOper;
        testsupport::ScriptedDialogs nessunBox;
        ASSERT_TRUE(ApriDataBase(nullptr));
        ASSERT_TRUE(nessunBox.boxes().empty());
    }

    void TearDown() override
    {
        ChiudiTabelleCondivise();
        ChiudiDataBase();
        fx.reset();
        gCodCliente = 0;
        gCodClienteCmd = 0;
        gDatiModificati = 0;
    }

    QString chiave(const char *nome) const
    {
        return LeggiIni(gPathIni, QStringLiteral("PARAMETRI"), QString::fromLatin1(nome));
    }
    void scrivi(const char *nome, const QString &valore) const
    {
        ScriviIni(gPathIni, QStringLiteral("PARAMETRI"), QString::fromLatin1(nome), valore);
    }

    std::unique_ptr<CkPersCl> apri()
    {
        auto s = std::make_unique<CkPersCl>();
        s->resize(1200, 800);
        testapp::attiva(*s);
        return s;
    }

    // Leaves a box towards the name box or the code box, so its check runs.
    static void lascia(CkPersCl &s, int campo)
    {
        s.Txt[std::size_t(campo)]->setFocus();
        QApplication::processEvents();
        s.Txt[campo == 1 ? 2 : 1]->setFocus();
        QApplication::processEvents();
        QApplication::processEvents();
    }

    // The analysed mark of the client's row in the list ("C" once analysed).
    static QString analizzato(int cliente)
    {
        dao::Recordset rs = gDbWork.openRecordset(
            QStringLiteral("SELECT CliCheck FROM CliCkPersCli WHERE CliCodice = ?"),
            dao::RecordsetType::Snapshot, {dao::Value(static_cast<long long>(cliente))});
        return rs.eof() ? QString() : rs.field(0).toString();
    }
    static void azzeraAnalizzati()
    {
        gDbWork.execute(QStringLiteral("UPDATE CliCkPersCli SET CliCheck = ' '"), {}, true);
    }

    int righeLavoro() const
    {
        dao::Recordset rs = gDbWork.openRecordset(QStringLiteral("SELECT COUNT(*) FROM WWkPersCli"),
                                                  dao::RecordsetType::Snapshot);
        return int(rs.field(0).toLong());
    }

    testapp::Installazione inst;
    std::unique_ptr<testsupport::DbFixture> fx;
    testsupport::TempDir cartella;
};

TEST_F(SchermoControllo, ImpostazioniPredefiniteAlCaricamento)
{
    scrivi("GGGIOVANE", QStringLiteral("0"));
    scrivi("CHKPERS0", QStringLiteral("N"));
    scrivi("ChVediVal", QStringLiteral("n"));
    ScriviIni(gPathIniSvr, QStringLiteral("PARAMETRI"), QStringLiteral("PercAssC"), QStringLiteral("X"));
    testsupport::ScriptedDialogs box;
    auto s = apri();
    EXPECT_EQ(s->windowTitle(), QStringLiteral("CONTROLLO PERSONALIZZAZIONE DEL PORTAFOGLIO   | Tipo: "));
    EXPECT_EQ(s->txtGgGiovane->text(), QStringLiteral("30"));
    EXPECT_FALSE(s->chkCheCK[0]->isChecked());
    EXPECT_TRUE(s->chkCheCK[1]->isChecked()) << "CHKPERS1 blank ticks Gruppi";
    EXPECT_TRUE(s->chkCheCK[2]->isChecked());
    EXPECT_EQ(s->cmbPercAss->currentText(), QStringLiteral("Investito"));
    EXPECT_EQ(s->Combo1->currentText(), QStringLiteral("Netto"));
    EXPECT_TRUE(s->optMand[0]->isChecked()) << "CHKTUTTI blank: only beyond the limits";
    EXPECT_TRUE(s->optAdeg[1]->isChecked());
    EXPECT_EQ(chiave("ChVediVal"), QStringLiteral("N")) << "read as N and written back";
    EXPECT_EQ(chiave("GestAlloc"), QStringLiteral("N"));
    EXPECT_FALSE(s->TDBGridCli->columnVisible(12));
    EXPECT_EQ(s->numeroClienti(), 3) << "the empty list was rebuilt from the limits";
    EXPECT_EQ(s->LbRec[2]->text(), QStringLiteral("3"));
    EXPECT_TRUE(s->Picture1->isHidden());
    EXPECT_TRUE(s->pctParam->isHidden());
    EXPECT_TRUE(box.boxes().empty());

    const check::ImpostazioniControllo imp = check::LeggiImpostazioniControllo(gPathIni, gPathIniSvr);
    EXPECT_EQ(imp.coloreMinTesto, QStringLiteral("255"));
    EXPECT_EQ(imp.coloreMaxSfondo, QStringLiteral("16777215"));
    EXPECT_EQ(imp.percAssoluta, QLatin1Char('I'));
}

TEST_F(SchermoControllo, ErroriDeiCampiEFuoco)
{
    struct Caso {
        int campo;
        const char *testo;
        int numero;
        const char *messaggio;
        int fuoco;
    };
    const std::vector<Caso> casi{
        {1, "999", 1, "CODICE CLIENTE INESISTENTE", 1}, {2, "ZETA", 2, "CLIENTE NON CODIFICATO", 2},
        {3, "32", 3, "GIORNO INIZIALE ERRATO", 3},      {4, "13", 4, "MESE INIZIALE ERRATO", 4},
        {5, "2023", 5, "DATA INIZIALE ERRATA", 3},      {6, "99", 6, "GIORNO FINALE ERRATO", 6},
        {7, "77", 7, "MESE FINALE ERRATO", 7},          {8, "2023", 8, "DATA FINALE ERRATA", 6},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.messaggio);
        testsupport::ScriptedDialogs box;
        box.answer(forms::vbOK);
        auto s = apri();
        for (int i = 3; i <= 8; ++i)
            s->Txt[std::size_t(i)]->setEnabled(true);
        if (c.numero == 5) {
            s->Txt[3]->setText(QStringLiteral("31"));
            s->Txt[4]->setText(QStringLiteral("02"));
        }
        if (c.numero == 8) {
            s->Txt[6]->setText(QStringLiteral("30"));
            s->Txt[7]->setText(QStringLiteral("02"));
        }
        s->Txt[std::size_t(c.campo)]->setFocus();
        QApplication::processEvents();
        s->Txt[std::size_t(c.campo)]->setText(QString::fromLatin1(c.testo));
        s->Txt[c.campo == 1 ? 2 : 1]->setFocus();
        QApplication::processEvents();
        QApplication::processEvents();
        ASSERT_EQ(box.boxes().size(), 1u);
        EXPECT_EQ(box.lastBox().prompt, QString::fromLatin1(c.messaggio));
        EXPECT_EQ(box.lastBox().title, QStringLiteral("NIVARO - ERRORE N. %1").arg(c.numero));
        EXPECT_EQ(box.lastBox().icon, forms::vbCritical);
        EXPECT_EQ(QApplication::focusWidget(), s->Txt[std::size_t(c.fuoco)]);
        EXPECT_EQ(righeLavoro(), 0);
    }
}

TEST_F(SchermoControllo, CodiceDigitatoAnalizzaIlCliente)
{
    testsupport::ScriptedDialogs box;
    auto s = apri();
    s->Txt[1]->setFocus();
    QApplication::processEvents();
    s->Txt[1]->setText(QStringLiteral("200"));
    lascia(*s, 1);
    EXPECT_TRUE(box.boxes().empty());
    EXPECT_EQ(s->Txt[2]->text(), QStringLiteral("BIANCHI ANNA"));
    EXPECT_EQ(s->clienteAnalizzato(), 200);
    EXPECT_EQ(gCodCliente, 200);
    EXPECT_FALSE(s->Picture1->isHidden());
    EXPECT_EQ(analizzato(200), QStringLiteral("C"));
    EXPECT_EQ(analizzato(123), QString(" "));
}

TEST_F(SchermoControllo, AltFrecceMuovonoNellElenco)
{
    testsupport::ScriptedDialogs box;
    auto s = apri();
    s->Txt[1]->setFocus();
    QApplication::processEvents();
    // The list is in name order: BIANCHI 200, ROSSI 123, VERDI 300.
    testapp::premi(s->Txt[1], Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(s->clienteAnalizzato(), 200);
    EXPECT_EQ(s->LbRec[0]->text(), QStringLiteral("1"));
    testapp::premi(QApplication::focusWidget(), Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(s->clienteAnalizzato(), 123);
    testapp::premi(QApplication::focusWidget(), Qt::Key_Right, Qt::AltModifier);
    EXPECT_EQ(s->clienteAnalizzato(), 300);
    EXPECT_EQ(s->LbRec[0]->text(), QStringLiteral("3"));
    testapp::premi(QApplication::focusWidget(), Qt::Key_Up, Qt::AltModifier);
    EXPECT_EQ(s->clienteAnalizzato(), 123);
    EXPECT_EQ(s->Txt[2]->text(), QStringLiteral("ROSSI MARIO"));
    EXPECT_TRUE(box.boxes().empty());
}

TEST_F(SchermoControllo, SuEGiuTraICampi)
{
    testsupport::ScriptedDialogs box;
    auto s = apri();
    for (int i = 3; i <= 8; ++i)
        s->Txt[std::size_t(i)]->setEnabled(i != 5);
    s->Txt[1]->setFocus();
    QApplication::processEvents();
    testapp::premi(s->Txt[1], Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), s->Txt[8]) << "Up on the first box wraps to the last";
    s->Txt[4]->setFocus();
    QApplication::processEvents();
    testapp::premi(s->Txt[4], Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    EXPECT_EQ(QApplication::focusWidget(), s->Txt[6]) << "Enter acts as Down and passes the disabled box";
}

TEST_F(SchermoControllo, ClienteDaRigaDiComandoTrovato)
{
    gCodClienteCmd = 300;
    testsupport::ScriptedDialogs box;
    auto s = std::make_unique<CkPersCl>();
    EXPECT_EQ(s->Txt[1]->text(), QStringLiteral("300"));
    EXPECT_EQ(s->Txt[2]->text().trimmed(), QStringLiteral("VERDI LUCA"));
    EXPECT_EQ(gDatiModificati, 1);
    s->resize(1200, 800);
    testapp::attiva(*s);
    s->Attivazione();
    EXPECT_EQ(s->clienteAnalizzato(), 300) << "analysed at the first activation";
    EXPECT_EQ(gDatiModificati, 0);
    EXPECT_TRUE(inst.uscite.empty());
    EXPECT_TRUE(box.boxes().empty());
}

TEST_F(SchermoControllo, ClienteDaRigaDiComandoMancante)
{
    gCodClienteCmd = 124;
    testsupport::ScriptedDialogs box;
    box.answer(forms::vbOK);
    auto s = std::make_unique<CkPersCl>();
    s->Attivazione();
    ASSERT_EQ(box.boxes().size(), 1u);
    EXPECT_TRUE(box.lastBox().prompt.contains(QStringLiteral("124"))) << box.lastBox().prompt;
    EXPECT_EQ(inst.uscite, std::vector<int>{0}) << "then the ordered end";
    EXPECT_EQ(inst.passi, (std::vector<QString>{QStringLiteral("stampa"), QStringLiteral("database")}));
}

TEST_F(SchermoControllo, ChiusuraFinisceIlProgramma)
{
    testsupport::ScriptedDialogs box;
    {
        auto s = apri();
        testapp::clicca(s->CmdEsci);
        QApplication::processEvents();
        EXPECT_EQ(inst.uscite, std::vector<int>{0});
    }
    inst.uscite.clear();
    auto s = apri();
    s->close();
    EXPECT_EQ(inst.uscite, std::vector<int>{0}) << "the window's close box too";
}

TEST_F(SchermoControllo, ErroreAlCaricamentoFinisceInOrdine)
{
    gDbWork.execute(QStringLiteral("DROP TABLE ChkVarSaldi"), {}, true);
    testsupport::ScriptedDialogs box;
    box.answer(forms::vbOK);
    auto s = std::make_unique<CkPersCl>();
    ASSERT_EQ(box.boxes().size(), 1u);
    EXPECT_EQ(box.lastBox().icon, forms::vbCritical);
    EXPECT_EQ(inst.uscite, std::vector<int>{0});
}

TEST_F(SchermoControllo, PannelloParametri)
{
    testsupport::ScriptedDialogs box;
    auto s = apri();
    s->AnalizzaCliente(QLatin1Char('P'));
    ASSERT_EQ(s->clienteAnalizzato(), 200);
    s->ApriParametri();
    EXPECT_FALSE(s->pctParam->isHidden());
    EXPECT_FALSE(s->menu->isEnabled()) << "the menus wait while a panel is open";

    s->chkCheCK[1]->click();
    EXPECT_EQ(chiave("CHKPERS1"), QStringLiteral("N"));
    EXPECT_TRUE(s->ultimaDisposizione().completa);
    EXPECT_FALSE(s->ultimaDisposizione().gruppiVisibili);

    s->chkVedi->click();
    EXPECT_EQ(chiave("VediAdeg"), QStringLiteral("1"));
    EXPECT_TRUE(s->TDBGrid1[0]->columnVisible(8));

    azzeraAnalizzati();
    s->chkValori->click();
    EXPECT_EQ(chiave("VediValori"), QStringLiteral("1"));
    EXPECT_EQ(analizzato(200), QStringLiteral("C")) << "the client was analysed again";

    s->optMand[1]->click();
    EXPECT_EQ(chiave("CHKTUTTI"), QStringLiteral("1"));

    s->cmbPercAss->setFocus();
    s->cmbPercAss->setCurrentIndex(1);
    s->Combo1->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(LeggiIni(gPathIniSvr, QStringLiteral("PARAMETRI"), QStringLiteral("PercAssC")),
              QStringLiteral("V"));

    // F2 closes the panel, not the screen.
    testapp::premi(QApplication::focusWidget(), Qt::Key_F2);
    EXPECT_TRUE(s->pctParam->isHidden());
    EXPECT_TRUE(s->menu->isEnabled());
    EXPECT_TRUE(inst.uscite.empty());
}

TEST_F(SchermoControllo, PannelliConConferma)
{
    testsupport::ScriptedDialogs box;
    auto s = apri();
    s->AnalizzaCliente(QLatin1Char('P'));

    // Recent mandates: the days, then the first client again.
    s->ApriGiorni();
    s->txtGgGiovane->setText(QStringLiteral("45"));
    s->cmdGiovane[1]->click();
    EXPECT_EQ(chiave("GGGIOVANE"), QStringLiteral("45"));
    EXPECT_TRUE(s->pctGiovane->isHidden());
    EXPECT_EQ(s->clienteAnalizzato(), 200);

    // Balance deviation: RIPRISTINA writes nothing, CONFERMA writes both and analyses again.
    s->ApriScostamentoSaldo();
    EXPECT_FALSE(s->pctBase->isEnabled());
    s->txtScSaldo[1]->setText(QStringLiteral("3"));
    s->cmdScSld[1]->click();
    EXPECT_EQ(s->txtScSaldo[1]->text(), QStringLiteral("0"));
    EXPECT_EQ(chiave("sldmin"), QString());
    s->txtScSaldo[1]->setText(QStringLiteral("3"));
    s->txtScSaldo[2]->setText(QStringLiteral("7,5"));
    azzeraAnalizzati();
    s->cmdScSld[0]->click();
    EXPECT_EQ(chiave("sldmin"), QStringLiteral("3"));
    EXPECT_EQ(chiave("sldmax"), QStringLiteral("7.5"));
    EXPECT_TRUE(s->pctBase->isEnabled());
    EXPECT_EQ(analizzato(200), QStringLiteral("C"));

    // Variance deviation.
    s->ApriScostamentoVarianza();
    s->txtScVarz[1]->setText(QStringLiteral("10"));
    s->txtScVarz[2]->setText(QStringLiteral("20"));
    s->cmdScVarz[2]->click();
    EXPECT_EQ(chiave("varmin"), QString()) << "USCITA writes nothing";
    s->ApriScostamentoVarianza();
    s->txtScVarz[1]->setText(QStringLiteral("10"));
    s->txtScVarz[2]->setText(QStringLiteral("20"));
    s->cmdScVarz[0]->click();
    EXPECT_EQ(chiave("varmin"), QStringLiteral("10"));
    EXPECT_EQ(chiave("varmax"), QStringLiteral("20"));

    // Colours: USCITA writes nothing, CONFERMA the four keys.
    s->ApriColori();
    s->cmdColorSN[1]->click();
    EXPECT_EQ(chiave("CHKCOLORMINFR"), QString());
    s->ApriColori();
    s->cmdColorSN[0]->click();
    EXPECT_EQ(chiave("CHKCOLORMINFR"), QStringLiteral("255"));
    EXPECT_EQ(chiave("CHKCOLORMAXBK"), QStringLiteral("16777215"));
    EXPECT_TRUE(s->pctColori->isHidden());
}

} // namespace

namespace
{

TEST_F(SchermoControllo, RendimentoScegliReale)
{
    gPersonalizzazione = 1;
    scrivi("RendMedReal", QStringLiteral("0"));
    testsupport::ScriptedDialogs box;
    auto s = apri();
    EXPECT_FALSE(s->pctRend->isHidden());
    EXPECT_TRUE(s->pctAdeg->isHidden());
    EXPECT_EQ(s->LbTitolo[0]->text(), QStringLiteral("RENDIM. MEDIO ANNUO"));
    s->AnalizzaCliente(QLatin1Char('P'));
    azzeraAnalizzati();
    s->cmbRend->setCurrentIndex(1);
    EXPECT_EQ(chiave("RendMedReal"), QStringLiteral("1"));
    EXPECT_EQ(s->LbTitolo[2]->text(), QStringLiteral("REND. REALE ASSOLUTO"));
    EXPECT_EQ(analizzato(200), QStringLiteral("C")) << "the client was analysed again";
    gPersonalizzazione = 0;
}

} // namespace
