// The check screen offscreen: settings read at load, the field errors, the client moves, the
// command-line client, the end of the program and what the panels write and re-run.
#include "check/CkPersCl.h"
#include "check/EsportaControllo.h"
#include "check/ImpostazioniControllo.h"
#include "check/engine/ControlloPersonalizzazione.h"
#include "clients/GesCliC.h"
#include "clients/SchermiClienti.h"
#include "common/Globali.h"
#include "common/Impostazioni.h"
#include "data/DataBase.h"
#include "data/GlobaliDati.h"
#include "data/RecordLetto.h"
#include "data/TabelleCondivise.h"
#include "data/TabelleLimiti.h"
#include "data/TimbriLavoro.h"
#include "personalisation/ColonnePersPort.h"
#include "personalisation/PersPort.h"
#include "personalisation/SchermiPersonalizzazione.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/DataGridModel.h"
#include "platform/grid/GridRoles.h"
#include "platform/vb/Date.h"
#include "situation/SitCliente.h"
#include "support/AltroOperatore.h"
#include "support/BoxVeri.h"
#include "support/Eventi.h"
#include "support/FakeLauncher.h"
#include "support/Installazione.h"
#include "support/Libro.h"
#include "support/QStringPrinter.h"
#include "support/ScriptedDialogs.h"
#include "ui/CaselleCliente.h"
#include "ui/GlobaliSchermo.h"
#include "ui/Periodi.h"
#include "ui/RegistroSchermi.h"
#include "ui/ScegliColore.h"
#include "ui/TastiAccesso.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <tuple>

using namespace nivaro;

namespace
{

class SchermoControllo : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        fx = std::make_unique<testsupport::Installazione>(testsupport::OpzioniInstallazione::soloDatabase());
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
        // Each personalised client holds one mandate worth 1.200 on 1.000 paid in (+20%).
        fx->esegui(
            QStringLiteral("INSERT INTO TabGruppi (GrpCodice, GrpDescrizione) VALUES ('A', 'AZIONARIO')"));
        fx->esegui(QStringLiteral("INSERT INTO TabProdotti (Codice, Descrizione, Categoria, Gruppo, Moneta, "
                                  "BuoniCattivi) VALUES ('P1', 'FONDO P1', 'AZIONARI', 'A', 'EUR', '5')"));
        libro.indice(QStringLiteral("P1"), 45000, 12);
        for (int codice : {123, 200, 300}) {
            const QString mandato = QStringLiteral("M%1").arg(codice);
            libro.mandato(mandato, QStringLiteral("P1"), codice);
            libro.versamento(mandato, 44900, 1000, 100);
        }
        fx->chiudi();
        primaDiAprire();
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
        // The sheets and cards folders as the start-up prepares them.
        gPathFogli = cartella.file(QStringLiteral("fogli")) + QLatin1Char('/');
        gPathTesti = cartella.file(QStringLiteral("testi")) + QLatin1Char('/');
        for (const QString &f : {gPathFogli, gPathTesti})
            QDir().mkpath(f);
        testsupport::ScriptedDialogs nessunBox;
        ASSERT_TRUE(ApriDataBase(nullptr));
        ASSERT_TRUE(nessunBox.boxes().empty());
    }

    // Runs with the book written and closed, before the program opens it.
    virtual void primaDiAprire() {}

    void TearDown() override
    {
        ChiudiTabelleCondivise();
        ChiudiDataBase();
        fx.reset();
        gCodCliente = 0;
        gCodClienteCmd = 0;
        gDatiModificati = 0;
        gPathFogli.clear();
        gPathTesti.clear();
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

    testsupport::Installazione inst;
    std::unique_ptr<testsupport::Installazione> fx;
    // The book through the handle in use: the fixture's, then the program's once it is open.
    testsupport::Registro libro{[this] { return gDbDati.isValid() ? gDbDati : fx->work(); }};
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

// The saved allocation setting: the columns show and the menu item offers to hide them, so the
// first Ctrl+A hides them. The counters, their "/" and "&Elenco" only for a list of more clients.
TEST_F(SchermoControllo, AllocationSalvataEContatoriDellElenco)
{
    scrivi("GestAlloc", QStringLiteral("S"));
    testsupport::ScriptedDialogs box;
    {
        auto s = apri();
        EXPECT_TRUE(s->TDBGrid1[0]->columnVisible(13));
        EXPECT_EQ(s->Mcp_Alloc->text(), QStringLiteral("Nascondi &Allocation"));
        s->Mcp_Alloc->trigger();
        EXPECT_FALSE(s->TDBGrid1[0]->columnVisible(13));
        EXPECT_EQ(s->Mcp_Alloc->text(), QStringLiteral("Esponi &Allocation"));
        EXPECT_EQ(chiave("GestAlloc"), QStringLiteral("N"));
    }
    const auto elenco = [](const CkPersCl &s) {
        return std::vector<bool>{s.LbRec[0]->isVisibleTo(&s),  s.LbRec[1]->isVisibleTo(&s),
                                 s.LbRec[2]->isVisibleTo(&s),  s.Label1[0]->isVisibleTo(&s),
                                 s.Label1[1]->isVisibleTo(&s), s.pctUpDw1->isVisibleTo(&s),
                                 s.Mcp_elenco->isVisible()};
    };
    {
        auto s = apri();
        EXPECT_EQ(elenco(*s), std::vector<bool>(7, true)) << "three clients";
    }
    gDbWork.execute(QStringLiteral("DELETE FROM CliCkPersCli WHERE CliCodice <> 200"), {}, true);
    {
        auto s = apri();
        EXPECT_FALSE(s->modoElenco());
        EXPECT_EQ(elenco(*s), std::vector<bool>(7, false)) << "one client";
    }
    EXPECT_TRUE(box.boxes().empty());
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
        {.campo = 1, .testo = "999", .numero = 1, .messaggio = "CODICE CLIENTE INESISTENTE", .fuoco = 1},
        {.campo = 2, .testo = "ZETA", .numero = 2, .messaggio = "CLIENTE NON CODIFICATO", .fuoco = 2},
        {.campo = 3, .testo = "32", .numero = 3, .messaggio = "GIORNO INIZIALE ERRATO", .fuoco = 3},
        {.campo = 4, .testo = "13", .numero = 4, .messaggio = "MESE INIZIALE ERRATO", .fuoco = 4},
        {.campo = 5, .testo = "2023", .numero = 5, .messaggio = "DATA INIZIALE ERRATA", .fuoco = 3},
        {.campo = 6, .testo = "99", .numero = 6, .messaggio = "GIORNO FINALE ERRATO", .fuoco = 6},
        {.campo = 7, .testo = "77", .numero = 7, .messaggio = "MESE FINALE ERRATO", .fuoco = 7},
        {.campo = 8, .testo = "2023", .numero = 8, .messaggio = "DATA FINALE ERRATA", .fuoco = 6},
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

TEST_F(SchermoControllo, CasellaSvuotataPortaIlPrimoClienteDellElenco)
{
    // Emptying a client box and leaving it is no error: the client on the first row of the shown
    // list (by name: BIANCHI ANNA) comes onto the screen under his own code and name.
    struct Caso {
        int svuotata;
        const char *senzaLimiti; // the clients whose limits go before the screen opens (SQL)
        int atteso;
    };
    const Caso casi[] = {
        {1, nullptr, 200},
        {2, nullptr, 200},
        {1, "PpCliente = 200", 123},
        {1, "PpCliente > 0", 0}, // an empty list has no first client: the boxes and the figures empty
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(testing::Message() << c.svuotata << " " << (c.senzaLimiti ? c.senzaLimiti : ""));
        testsupport::ScriptedDialogs box;
        if (c.senzaLimiti)
            gDbDati.execute(QStringLiteral("DELETE FROM PersPortafoglio WHERE ") +
                                QString::fromLatin1(c.senzaLimiti),
                            {}, true);
        // The screen builds its list afresh from the limits.
        gDbWork.execute(QStringLiteral("DELETE FROM CliCkPersCli"), {}, true);
        auto s = apri();
        s->Txt[1]->setFocus();
        QApplication::processEvents();
        s->Txt[1]->setText(QStringLiteral("300"));
        lascia(*s, 1);
        ASSERT_EQ(s->clienteAnalizzato(), 300);
        ASSERT_EQ(s->Txt[2]->text(), QStringLiteral("VERDI LUCA"));
        azzeraAnalizzati();
        s->Txt[std::size_t(c.svuotata)]->setFocus();
        QApplication::processEvents();
        s->Txt[std::size_t(c.svuotata)]->clear();
        lascia(*s, c.svuotata);
        EXPECT_TRUE(box.boxes().empty());
        EXPECT_EQ(s->clienteAnalizzato(), c.atteso);
        EXPECT_EQ(gCodCliente, c.atteso);
        if (c.atteso == 0) {
            EXPECT_EQ(s->Txt[1]->text().trimmed(), QString());
            EXPECT_EQ(s->Txt[2]->text().trimmed(), QString());
            EXPECT_TRUE(s->Picture1->isHidden());
            EXPECT_EQ(righeLavoro(), 0);
            continue;
        }
        EXPECT_EQ(s->Txt[1]->text(), QString::number(c.atteso));
        EXPECT_EQ(s->Txt[2]->text(),
                  c.atteso == 200 ? QStringLiteral("BIANCHI ANNA") : QStringLiteral("ROSSI MARIO"));
        EXPECT_FALSE(s->Picture1->isHidden());
        EXPECT_GT(righeLavoro(), 0);
        EXPECT_EQ(analizzato(c.atteso), QStringLiteral("C"));
        EXPECT_EQ(s->LbRec[0]->text(), QStringLiteral("1"));
    }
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

// The client list closed any way with a client analysed ("&Elenco" again, its "X CHI&UDI", the exit
// button's "X", F2): the client's menus show again at once.
TEST_F(SchermoControllo, IMenuDelClienteTornanoComunqueSiChiudaLElenco)
{
    testsupport::ScriptedDialogs box;
    auto s = apri();
    s->AnalizzaCliente(QLatin1Char('P'));
    ASSERT_TRUE(s->Mcp_Foglio->isVisible());
    const std::int32_t analizzato = s->clienteAnalizzato();
    ASSERT_GT(analizzato, 0);
    const struct {
        const char *nome;
        std::function<void()> chiudi;
    } vie[] = {
        {"&Elenco", [&] { s->Mcp_elenco->trigger(); }},
        {"X CHIUDI", [&] { testapp::clicca(s->cmdGrdCli[0]); }},
        {"X", [&] { testapp::clicca(s->CmdEsci); }},
        {"F2", [&] { testapp::premi(s->TDBGridCli->splitView(0), Qt::Key_F2); }},
    };
    for (const auto &via : vie) {
        SCOPED_TRACE(via.nome);
        s->Mcp_elenco->trigger();
        QApplication::processEvents();
        ASSERT_TRUE(s->PctGrdCli->isVisible());
        ASSERT_FALSE(s->Mcp_Foglio->isVisible());
        s->TDBGridCli->splitView(0)->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        via.chiudi();
        QApplication::processEvents();
        ASSERT_FALSE(s->PctGrdCli->isVisible());
        EXPECT_TRUE(s->isVisible()) << "the list closed, not the screen";
        for (QAction *a : {s->Mcp_Foglio, s->Mcp_scheda, s->Mcp_Stampe->menuAction()})
            EXPECT_TRUE(a->isVisible()) << a->text().toStdString();
        EXPECT_EQ(s->clienteAnalizzato(), analizzato);
    }
    EXPECT_TRUE(box.boxes().empty()) << box.lastBox().prompt.toStdString();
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
    // The operator's shared work file still carries one behind the copy's own.
    gDbWork.execute(QStringLiteral("DROP TABLE ChkVarSaldi"), {}, true);
    gDbWork.execute(QStringLiteral("DROP TABLE IF EXISTS ChkVarSaldi"), {}, true);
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

namespace
{

QVariant ruolo(const grid::DataGridModel *m, int riga, int colonna, int r)
{
    return m->data(m->index(riga, colonna), r);
}

void limiti(int cliente, const char *chiave, double minimo, double massimo)
{
    gDbDati.execute(
        QStringLiteral("INSERT INTO PersPortafoglio (PpCliente, PpMandato, PpPercPrfMin, PpPercPrfMax) "
                       "VALUES (?, ?, ?, ?)"),
        {dao::Value(static_cast<long long>(cliente)), QString::fromLatin1(chiave), minimo, massimo}, true);
}

TEST_F(SchermoControllo, ColoriDelleGriglieEContatori)
{
    testsupport::ScriptedDialogs box;
    auto s = apri();
    s->AnalizzaCliente(QLatin1Char('P'));
    ASSERT_EQ(s->clienteAnalizzato(), 200);
    const grid::DataGridModel *mandati = s->modelloDettaglio(0);
    const grid::DataGridModel *totale = s->modelloDettaglio(2);
    ASSERT_EQ(mandati->rowCount(), 1);
    ASSERT_EQ(totale->rowCount(), 1);
    // M200 at +20% against the missing limits 0 and 0; the portfolio against -2 and 5.
    struct Caso {
        const char *nome;
        const grid::DataGridModel *m;
        int colonna;
        bool nascosto;
        QColor testo;
        bool grassetto;
    };
    const QColor rosso(255, 0, 0), bianco(255, 255, 255), nero(0, 0, 0);
    const std::vector<Caso> casi{
        {.nome = "mandate %",
         .m = mandati,
         .colonna = 6,
         .nascosto = false,
         .testo = nero,
         .grassetto = true},
        {.nome = "mandate LOSE % within",
         .m = mandati,
         .colonna = 7,
         .nascosto = true,
         .testo = bianco,
         .grassetto = false},
        {.nome = "mandate EARN % beyond",
         .m = mandati,
         .colonna = 9,
         .nascosto = false,
         .testo = rosso,
         .grassetto = true},
        {.nome = "total LOSE % within",
         .m = totale,
         .colonna = 7,
         .nascosto = true,
         .testo = bianco,
         .grassetto = false},
        {.nome = "total EARN % beyond",
         .m = totale,
         .colonna = 9,
         .nascosto = false,
         .testo = rosso,
         .grassetto = true},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(ruolo(c.m, 0, c.colonna, grid::HiddenValueRole).toBool(), c.nascosto);
        EXPECT_EQ(ruolo(c.m, 0, c.colonna, Qt::ForegroundRole).value<QColor>(), c.testo);
        EXPECT_EQ(ruolo(c.m, 0, c.colonna, Qt::FontRole).value<QFont>().bold(), c.grassetto);
    }
    EXPECT_EQ(ruolo(mandati, 0, 6, Qt::DisplayRole).toString(), QStringLiteral("20,00"));
    // "Esponi Valori" shows the limits within too.
    s->chkValori->setChecked(true);
    EXPECT_FALSE(ruolo(mandati, 0, 7, grid::HiddenValueRole).toBool());

    // One client analysed of three: the filter "Solo oltre i limiti" is not offered yet.
    EXPECT_EQ(s->LbRec[1]->text(), QStringLiteral("1"));
    EXPECT_EQ(s->LbRec[2]->text(), QStringLiteral("3"));
    EXPECT_TRUE(s->optCli[0]->isHidden());
    const grid::DataGridModel *clienti = s->modelloClienti();
    EXPECT_EQ(ruolo(clienti, 0, 1, Qt::ForegroundRole).value<QColor>(), rosso) << "BIANCHI, beyond";
    EXPECT_EQ(ruolo(clienti, 1, 1, Qt::ForegroundRole).value<QColor>(), nero) << "ROSSI, not analysed";
    EXPECT_TRUE(s->modoElenco());
    EXPECT_TRUE(s->imgUltimo->isVisibleTo(s.get()));
    EXPECT_FALSE(s->imgPrimo->isVisibleTo(s.get())) << "on the first client";

    s->AnalizzaCliente(QLatin1Char('U'));
    s->AnalizzaCliente(QLatin1Char('-'));
    EXPECT_EQ(s->LbRec[1]->text(), QStringLiteral("3"));
    EXPECT_FALSE(s->optCli[0]->isHidden()) << "every client analysed, some beyond";
    EXPECT_EQ(s->LbRec[0]->text(), QStringLiteral("2"));
    EXPECT_TRUE(s->imgPrimo->isVisibleTo(s.get()));
    EXPECT_TRUE(s->imgUltimo->isVisibleTo(s.get()));
    // A kind unticked no longer counts.
    for (int k = 0; k < 3; ++k)
        s->chkCheCK[std::size_t(k)]->click();
    EXPECT_EQ(s->LbRec[1]->text(), QStringLiteral("0"));
    EXPECT_EQ(ruolo(clienti, 0, 1, Qt::ForegroundRole).value<QColor>(), nero);
    EXPECT_TRUE(box.boxes().empty());
}

TEST_F(SchermoControllo, OrdinePerIntestazioneEBottone)
{
    testsupport::ScriptedDialogs box;
    auto s = apri();
    s->Elenco();
    ASSERT_TRUE(s->PctGrdCli->isVisible());
    EXPECT_EQ(s->CmdEsci->text(), QStringLiteral("X"));
    QHeaderView *intestazione = s->TDBGridCli->splitView(0)->horizontalHeader();
    auto clicca = [&](int colonna, Qt::MouseButton bottone) {
        const QPoint p(intestazione->sectionViewportPosition(colonna) +
                           intestazione->sectionSize(colonna) / 2,
                       intestazione->height() / 2);
        QMouseEvent giu(QEvent::MouseButtonPress, p, intestazione->viewport()->mapToGlobal(p), bottone,
                        bottone, Qt::NoModifier);
        QApplication::sendEvent(intestazione->viewport(), &giu);
        QMouseEvent su(QEvent::MouseButtonRelease, p, intestazione->viewport()->mapToGlobal(p), bottone,
                       Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(intestazione->viewport(), &su);
    };
    const grid::DataGridModel *clienti = s->modelloClienti();
    auto primo = [&] { return clienti->value(0, 0).toDouble(); };
    EXPECT_EQ(primo(), 200) << "by name at load";
    clicca(0, Qt::LeftButton);
    EXPECT_TRUE(s->testoElenco().endsWith(QStringLiteral("ORDER BY CliCodice ASC"))) << s->testoElenco();
    EXPECT_EQ(primo(), 123);
    clicca(0, Qt::RightButton);
    EXPECT_EQ(primo(), 300) << "any other button sorts descending";
    // The same heading with the same button does not sort again: the list keeps what it read.
    gDbWork.execute(QStringLiteral("DELETE FROM CliCkPersCli WHERE CliCodice = 300"), {}, true);
    clicca(0, Qt::RightButton);
    EXPECT_EQ(primo(), 300);
    clicca(1, Qt::RightButton);
    EXPECT_EQ(clienti->rowCount(), 2);
    EXPECT_EQ(primo(), 123) << "ROSSI before BIANCHI, descending";

    // Enter on a row opens that client and closes the list.
    s->TDBGridCli->setCurrentCell(1, 1);
    s->TDBGridCli->splitView(0)->setFocus();
    testapp::premi(s->TDBGridCli->splitView(0), Qt::Key_Return);
    EXPECT_FALSE(s->PctGrdCli->isVisible());
    EXPECT_EQ(s->clienteAnalizzato(), 200);
    EXPECT_EQ(s->CmdEsci->text(), QStringLiteral("&USCITA"));
    EXPECT_TRUE(box.boxes().empty());
}

TEST_F(SchermoControllo, SoloOltreILimitiPassaOltre)
{
    // 300 is beyond only as a whole portfolio; 123 and 200 also by mandate and group.
    limiti(300, "M300", -100, 100);
    limiti(300, "   A", -100, 100);
    testsupport::ScriptedDialogs box;
    auto s = apri();
    for (QChar d : {QLatin1Char('P'), QLatin1Char('+'), QLatin1Char('+')})
        s->AnalizzaCliente(d);
    ASSERT_FALSE(s->optCli[0]->isHidden());
    s->optCli[0]->click();
    EXPECT_EQ(s->clienteAnalizzato(), 200);
    EXPECT_EQ(s->modelloClienti()->rowCount(), 3);
    s->chkCheCK[2]->click(); // "Saldo" no longer counts: 300 has nothing left
    EXPECT_EQ(s->LbRec[1]->text(), QStringLiteral("2"));
    s->Txt[1]->setFocus();
    QApplication::processEvents();
    testapp::premi(s->Txt[1], Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(s->clienteAnalizzato(), 123);
    testapp::premi(QApplication::focusWidget(), Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(s->clienteAnalizzato(), 200) << "300 passed over, round to the first";
    // With changed data the stored flags may be out of date: no client is passed over.
    testapp::premi(QApplication::focusWidget(), Qt::Key_Down, Qt::AltModifier);
    ASSERT_EQ(s->clienteAnalizzato(), 123);
    gDatiModificati = 1;
    testapp::premi(QApplication::focusWidget(), Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(s->clienteAnalizzato(), 300);
    EXPECT_TRUE(box.boxes().empty());
}

TEST_F(SchermoControllo, MovimentiDelMandatoERitorno)
{
    testsupport::ScriptedDialogs box;
    auto s = apri();
    std::vector<QString> mandati;
    std::vector<std::int32_t> fini;
    int risposta = 1;
    for (int i = 0; i < 2; ++i)
        box.onModal(QStringLiteral("EleMovCl"), [&](QDialog &) {
            mandati.push_back(gCodMandato);
            fini.push_back(gDataAl);
            gDatiModificati = std::uint8_t(risposta);
            return 0;
        });
    // No client in the box: nothing opens.
    emit s->TDBGrid1[0]->activated(0, 2);
    EXPECT_TRUE(mandati.empty());

    s->AnalizzaCliente(QLatin1Char('P'));
    azzeraAnalizzati();
    // What another screen left in the hand-over (the appointment list leaves no end date) is not the
    // list's period: the check's own is, so that a movement saved there reaches its table.
    gDataDal = 0;
    gDataAl = 0;
    s->TDBGrid1[0]->setCurrentCell(0, 2);
    emit s->TDBGrid1[0]->activated(0, 2);
    ASSERT_EQ(mandati, std::vector<QString>{QStringLiteral("M200")});
    ASSERT_EQ(fini.size(), 1u);
    EXPECT_GT(fini[0], 0) << "the check's period end";
    EXPECT_EQ(analizzato(200), QStringLiteral("C")) << "saved movements: analysed again";
    EXPECT_EQ(gDatiModificati, 0);

    risposta = 0;
    azzeraAnalizzati();
    s->TDBGrid1[0]->setCurrentCell(0, 2);
    emit s->TDBGrid1[0]->activated(0, 2);
    EXPECT_EQ(mandati.size(), 2u);
    EXPECT_EQ(analizzato(200), QString(" ")) << "nothing saved: not analysed again";
    // The group and total grids open nothing.
    emit s->TDBGrid1[1]->activated(0, 2);
    emit s->TDBGrid1[2]->activated(0, 2);
    EXPECT_EQ(mandati.size(), 2u);
}

TEST_F(SchermoControllo, SuggerimentoSpostaLaRigaCorrente)
{
    libro.mandato(QStringLiteral("M200B"), QStringLiteral("P1"), 200);
    libro.versamento(QStringLiteral("M200B"), 44900, 500, 50);
    testsupport::ScriptedDialogs box;
    auto s = apri();
    s->AnalizzaCliente(QLatin1Char('P'));
    grid::DataGrid *g = s->TDBGrid1[0];
    ASSERT_EQ(s->modelloDettaglio(0)->rowCount(), 2);
    g->setCurrentCell(0, 2);
    QTableView *v = g->splitView(0);
    auto riposa = [&](int riga, int colonna) {
        const QPoint p = v->visualRect(v->model()->index(riga, colonna)).center();
        QHelpEvent e(QEvent::ToolTip, p, v->viewport()->mapToGlobal(p));
        QApplication::sendEvent(v->viewport(), &e);
    };
    riposa(1, 2);
    EXPECT_EQ(g->row(), 1);
    const auto tip = [&](int riga, int colonna) {
        return ruolo(s->modelloDettaglio(0), riga, colonna, Qt::ToolTipRole).toString();
    };
    EXPECT_EQ(tip(1, 2), QStringLiteral(" M200B - P1 "));
    EXPECT_EQ(tip(0, 9), QStringLiteral(" 0 ")) << "a limit column: its text";
    EXPECT_TRUE(tip(0, 4).isEmpty()) << "no tip over the amounts";
    riposa(0, 4);
    EXPECT_EQ(g->row(), 0) << "the row moves even where no tip shows";
}

} // namespace

namespace
{

int righe(const dao::Database &db, const QString &sql)
{
    dao::Recordset rs = db.openRecordset(sql, dao::RecordsetType::Snapshot);
    return int(rs.field(0).toLong());
}

TEST_F(SchermoControllo, CancellazioneTuttaONiente)
{
    testsupport::ScriptedDialogs box;
    auto s = apri();
    s->AnalizzaCliente(QLatin1Char('P'));
    ASSERT_EQ(s->clienteAnalizzato(), 200);
    const QString elenco = QStringLiteral("SELECT COUNT(*) FROM CliCkPersCli WHERE CliCodice = 200");
    const QString limiti = QStringLiteral("SELECT COUNT(*) FROM PersPortafoglio WHERE PpCliente = 200");

    // No: nothing changes. The question has No as its default.
    box.answer(forms::vbNo);
    s->Mcp_Cancel->trigger();
    ASSERT_EQ(box.boxes().size(), 1u);
    EXPECT_EQ(
        box.lastBox().prompt,
        QStringLiteral("CONFERMI LA CANCELLAZIONE DELLA PERSONALIZZAZIONE\nDEL CLIENTE 200 - BIANCHI ANNA"));
    EXPECT_EQ(box.lastBox().title, QStringLiteral("NIVARO - CANCELLA PERSONALIZZAZIONE"));
    EXPECT_EQ(box.lastBox().defaultButton, 2);
    EXPECT_EQ(box.lastBox().icon, forms::vbQuestion);
    EXPECT_EQ(righe(gDbWork, elenco), 1);

    // The second delete fails: the first is undone and the user is told.
    gDbDati.execute(QStringLiteral("CREATE TRIGGER blocca BEFORE DELETE ON PersPortafoglio "
                                   "BEGIN SELECT RAISE(ABORT, 'limiti bloccati'); END"),
                    {}, true);
    box.answer(forms::vbYes);
    box.answer(forms::vbOK);
    s->Mcp_Cancel->trigger();
    ASSERT_EQ(box.boxes().size(), 3u);
    EXPECT_TRUE(box.lastBox().prompt.startsWith(
        QStringLiteral("ERRORE NELLA CANCELLAZIONE DELLA PERSONALIZZAZIONE DEL CLIENTE 200")))
        << box.lastBox().prompt;
    EXPECT_EQ(righe(gDbWork, elenco), 1) << "the client is still in the list";
    EXPECT_EQ(righe(gDbDati, limiti), 1) << "and keeps his limits";
    EXPECT_EQ(s->Txt[1]->text(), QStringLiteral("200"));

    gDbDati.execute(QStringLiteral("DROP TRIGGER blocca"), {}, true);
    box.answer(forms::vbYes);
    s->Mcp_Cancel->trigger();
    EXPECT_EQ(righe(gDbWork, elenco), 0);
    EXPECT_EQ(righe(gDbDati, limiti), 0);
    EXPECT_TRUE(s->Txt[1]->text().isEmpty());
    EXPECT_TRUE(s->Txt[2]->text().isEmpty());
    EXPECT_TRUE(s->Picture1->isHidden());
    EXPECT_EQ(s->LbRec[2]->text(), QStringLiteral("2"));
    EXPECT_EQ(s->LbRec[0]->text(), QStringLiteral("0"));
    EXPECT_FALSE(s->Mcp_Cancel->isVisible()) << "what needs a client goes";
    EXPECT_EQ(gCodCliente, 0);
}

// Another operator, as a process of his own, changes or adds limits of the client the check shows.
class ControlloDueOperatori : public SchermoControllo
{
  protected:
    enum Passo { CambiaLimite, AggiungeLimite };
    void primaDiAprire() override
    {
        const auto scrive = [](const char *sql) { return testsupport::ScriveSql(dao::Role::Dati, sql); };
        altro = testsupport::AltroOperatoreSu(
            *fx, {scrive("UPDATE PersPortafoglio SET PpPercPrfMax = 9 WHERE PpCliente = 200"),
                  scrive("INSERT INTO PersPortafoglio (PpCliente, PpMandato, PpPercPrfMin, PpPercPrfMax) "
                         "VALUES (200, 'M200', -1, 4)")});
    }
    void TearDown() override
    {
        altro.reset();
        SchermoControllo::TearDown();
    }
    std::unique_ptr<testsupport::AltroOperatore> altro;
};

TEST_F(ControlloDueOperatori, LaCancellazioneChiedePrimaDiTogliereLimitiCambiatiOAggiunti)
{
    testsupport::ScriptedDialogs box;
    auto s = apri();
    s->AnalizzaCliente(QLatin1Char('P'));
    ASSERT_EQ(s->clienteAnalizzato(), 200);
    const QString elenco = QStringLiteral("SELECT COUNT(*) FROM CliCkPersCli WHERE CliCodice = 200");
    const QString limiti = QStringLiteral("SELECT COUNT(*) FROM PersPortafoglio WHERE PpCliente = 200");
    const QString massimo =
        QStringLiteral("SELECT COUNT(*) FROM PersPortafoglio WHERE PpCliente = 200 AND PpPercPrfMax = 9");

    // His change since the analysis: asked, No the default keeps it and the client.
    ASSERT_EQ(altro->eseguiInPausa(CambiaLimite), QString());
    box.answer(forms::vbYes);
    box.answer(forms::vbNo);
    s->Mcp_Cancel->trigger();
    ASSERT_EQ(box.boxes().size(), 2u);
    EXPECT_EQ(box.lastBox().prompt, "LA PERSONALIZZAZIONE DEL CLIENTE 200 E' STATA MODIFICATA DA UN ALTRO "
                                    "UTENTE DOPO LA LETTURA\nCANCELLO COMUNQUE?");
    EXPECT_EQ(box.lastBox().title, QStringLiteral("NIVARO - CANCELLA PERSONALIZZAZIONE"));
    EXPECT_EQ(box.lastBox().defaultButton, 2);
    EXPECT_EQ(righe(gDbDati, massimo), 1);
    EXPECT_EQ(righe(gDbWork, elenco), 1);
    EXPECT_EQ(s->Txt[1]->text(), QStringLiteral("200"));

    // A row he added as well: Yes to the change he is asked about, then to the rows as they are.
    ASSERT_EQ(altro->eseguiInPausa(AggiungeLimite), QString());
    box.answer(forms::vbYes);
    box.answer(forms::vbYes);
    s->Mcp_Cancel->trigger();
    ASSERT_EQ(box.boxes().size(), 4u);
    EXPECT_EQ(box.lastBox().prompt, box.boxes()[1].prompt);
    EXPECT_EQ(righe(gDbDati, limiti), 0);
    EXPECT_EQ(righe(gDbWork, elenco), 0);
    EXPECT_TRUE(s->Txt[1]->text().isEmpty());
}

// Limits the user stored himself since the analysis (another screen of the program, whose return
// did not analyse the client again) are his: the deletion he confirmed takes them, with no question
// about another operator.
TEST_F(SchermoControllo, LaCancellazioneTogliAncheILimitiCheLUtenteHaMemorizzato)
{
    testsupport::ScriptedDialogs box;
    auto s = apri();
    s->AnalizzaCliente(QLatin1Char('P'));
    ASSERT_EQ(s->clienteAnalizzato(), 200);
    ASSERT_TRUE(personalizzazione::ScriviRendimentoTotale(
        gDbDati, 200, IdentitaRiga(gDbDati, QStringLiteral("Clienti"), QStringLiteral("CliCodice"), 200), 5,
        3));
    gDatiModificati = 0;
    box.answer(forms::vbYes);
    s->Mcp_Cancel->trigger();
    ASSERT_EQ(box.boxes().size(), 1u) << box.lastBox().prompt;
    EXPECT_EQ(righe(gDbDati, QStringLiteral("SELECT COUNT(*) FROM PersPortafoglio WHERE PpCliente = 200")),
              0);
    EXPECT_EQ(righe(gDbWork, QStringLiteral("SELECT COUNT(*) FROM CliCkPersCli WHERE CliCodice = 200")), 0);
    EXPECT_TRUE(s->Txt[1]->text().isEmpty());
}

TEST_F(SchermoControllo, SaldoAZeroOffreLaCancellazione)
{
    gDbDati.execute(QStringLiteral("DELETE FROM Movimenti WHERE MovMandato = 'M200'"), {}, true);
    testsupport::ScriptedDialogs box;
    box.answer(forms::vbOK);
    box.answer(forms::vbNo);
    auto s = apri();
    s->AnalizzaCliente(QLatin1Char('P'));
    ASSERT_EQ(box.boxes().size(), 2u);
    EXPECT_EQ(box.boxes()[0].prompt, QStringLiteral("CLIENTE CON SALDO A ZERO"));
    EXPECT_EQ(box.boxes()[1].title, QStringLiteral("NIVARO - CANCELLA PERSONALIZZAZIONE"));
}

// The same two boxes as the user meets them, answered with Enter: the first gives OK, the second
// its default No; then the check is the active window again with the focus inside it, so its keys
// (F11 and the rest) work without a click.
TEST_F(SchermoControllo, DopoIDueBoxIlControlloRiprendeITasti)
{
    gDbDati.execute(QStringLiteral("DELETE FROM Movimenti WHERE MovMandato = 'M200'"), {}, true);
    auto s = apri();
    testsupport::BoxVeri veri;
    QStringList visti;
    QTimer invio;
    QObject::connect(&invio, &QTimer::timeout, [&visti] {
        if (auto *b = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            visti << b->text();
            QTest::keyClick(b, Qt::Key_Return);
        }
    });
    invio.start(20);
    s->AnalizzaCliente(QLatin1Char('P'));
    invio.stop();
    ASSERT_EQ(visti.size(), 2);
    EXPECT_EQ(visti[0], QStringLiteral("CLIENTE CON SALDO A ZERO"));
    EXPECT_GT(righe(gDbDati, QStringLiteral("SELECT COUNT(*) FROM PersPortafoglio WHERE PpCliente = 200")), 0)
        << "No keeps his limits";
    EXPECT_TRUE(QTest::qWaitForWindowActive(s.get()));
    EXPECT_TRUE(s->isAncestorOf(QApplication::focusWidget()));
}

TEST_F(SchermoControllo, EsportazioneDelCliente)
{
    testsupport::FakeLauncher programmi;
    testsupport::ScriptedDialogs box;
    auto s = apri();
    s->optMand[1]->click();
    QDir().mkpath(gPathTemp);
    // Nothing analysed: no row, no file, nothing said.
    gCodCliente = 200;
    s->Mcp_ExpExcel->trigger();
    const QString file = gPathTemp + QStringLiteral("expppc200.csv");
    EXPECT_FALSE(QFile::exists(file));

    // A description holding ";" and a quote stays one field.
    gDbDati.execute(QStringLiteral("UPDATE TabGruppi SET GrpDescrizione = 'AZIONARIO; \"ITALIA\"'"), {},
                    true);
    s->AnalizzaCliente(QLatin1Char('P'));
    s->Mcp_ExpExcel->trigger();
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList linee = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"));
    f.close();
    ASSERT_EQ(linee.size(), 5) << linee.join(u'|').toStdString();
    EXPECT_TRUE(linee[0].startsWith(QStringLiteral("MANDATO;GRUPPO;PRODOTTO;PRODDESCR;VERSATO;INVEFF;")));
    EXPECT_TRUE(linee[0].endsWith(QStringLiteral("VARSALDMIN;VARSALDMAX;")));
    EXPECT_EQ(linee[0].count(u';'), 22);
    // In group and product order: the total and the group row ("." sorts first), then the mandate.
    EXPECT_TRUE(linee[1].startsWith(QStringLiteral("   z;.;.;               TOTALE;1000;1000;"))) << linee[1];
    EXPECT_TRUE(linee[2].startsWith(
        QStringLiteral("   A;.;A;\"AZIONARIO; \"\"ITALIA\"\"\";1000;1000;100;1200;200;20;")))
        << linee[2];
    EXPECT_TRUE(linee[3].startsWith(QStringLiteral("M200;A;P1;FONDO P1;1000;1000;100;1200;200;20;")))
        << linee[3];
    EXPECT_TRUE(linee[4].isEmpty());
    ASSERT_EQ(programmi.calls.size(), 1u);

    // A folder other than the one the start prepared: said, and no file written there.
    gPathTemp = cartella.file(QStringLiteral("manca")) + QStringLiteral("/");
    box.answer(forms::vbOK);
    s->Mcp_ExpExcel->trigger();
    ASSERT_EQ(box.boxes().size(), 1u);
    EXPECT_TRUE(box.lastBox().prompt.startsWith(QStringLiteral("CARTELLA ")) &&
                box.lastBox().prompt.contains(QStringLiteral("NON RAGGIUNGIBILE")))
        << box.lastBox().prompt.toStdString();
    EXPECT_FALSE(QFile::exists(gPathTemp + QStringLiteral("expppc200.csv")));
    EXPECT_EQ(programmi.calls.size(), 1u) << "nothing opened";
}

// The check asks for a missing client sheet in its own words (the situation says "'EXCEL'").
TEST_F(SchermoControllo, FoglioClienteInesistenteConLeSueParole)
{
    testsupport::ScriptedDialogs box;
    testsupport::FakeLauncher programmi;
    auto s = apri();
    s->AnalizzaCliente(QLatin1Char('P'));
    ASSERT_TRUE(box.boxes().empty()) << box.lastBox().prompt.toStdString();
    box.answer(forms::vbNo);
    s->Mcp_Foglio->trigger();
    ASSERT_EQ(box.boxes().size(), 1u);
    EXPECT_EQ(box.lastBox().prompt, QStringLiteral("FOGLIO EXCEL INESISTENTE\nLO VUOI CREARE?"));
    EXPECT_FALSE(QFile::exists(gPathFogli + QStringLiteral("XK000200.xls")));
    EXPECT_TRUE(programmi.calls.empty());
}

// Alt+F is in the menus "&Fine" and "&Foglio Cli.": with the client's menus shown the press only
// selects "&Fine", the next one "&Foglio Cli.", the next "&Fine" again, and nothing acts until
// Enter, which runs the item selected; with those menus hidden "&Fine" alone has it and the press
// ends the screen.
TEST_F(SchermoControllo, AltFSceglieTraFineEFoglioClienteEInvioAgisce)
{
    testsupport::ScriptedDialogs box;
    testsupport::FakeLauncher programmi;
    auto s = apri();
    s->AnalizzaCliente(QLatin1Char('P'));
    ASSERT_TRUE(s->Mcp_Foglio->isVisible());
    ASSERT_TRUE(box.boxes().empty()) << box.lastBox().prompt.toStdString();
    int foglio = 0, fine = 0;
    QObject::connect(s->Mcp_Foglio, &QAction::triggered, [&] { ++foglio; });
    QObject::connect(s->Mu_Fine, &QAction::triggered, [&] { ++fine; });
    const QImage barraPiana = s->menu->grab().toImage();
    for (QAction *attesa : {s->Mu_Fine, s->Mcp_Foglio, s->Mu_Fine, s->Mcp_Foglio}) {
        SCOPED_TRACE(attesa->text().toStdString());
        QTest::keyClick(s->windowHandle(), Qt::Key_F, Qt::AltModifier);
        QApplication::processEvents();
        EXPECT_EQ(s->menu->activeAction(), attesa);
        // The user sees which item Enter will run: it is drawn otherwise than the others.
        const QRect dove = s->menu->actionGeometry(attesa);
        EXPECT_NE(s->menu->grab().toImage().copy(dove), barraPiana.copy(dove));
        EXPECT_TRUE(inst.uscite.empty());
        EXPECT_EQ(foglio + fine, 0);
        EXPECT_TRUE(box.boxes().empty()) << box.lastBox().prompt.toStdString();
    }
    // Enter runs "&Foglio Cli.": the client's sheet, which this book lacks, is offered.
    box.answer(vb::vbNo);
    QWidget *fuoco = QApplication::focusWidget();
    QTest::keyClick(fuoco ? fuoco : static_cast<QWidget *>(s.get()), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(foglio, 1);
    EXPECT_EQ(fine, 0);
    EXPECT_TRUE(inst.uscite.empty());
    ASSERT_EQ(box.boxes().size(), 1u);
    EXPECT_EQ(box.lastBox().prompt, QStringLiteral("FOGLIO EXCEL INESISTENTE\nLO VUOI CREARE?"));
    EXPECT_TRUE(s->isVisible());

    // The client's menus hidden: "&Fine" is the one shown with the letter, and the press ends.
    s->MostraMenuCliente(false);
    QTest::keyClick(s->windowHandle(), Qt::Key_F, Qt::AltModifier);
    QApplication::processEvents();
    EXPECT_EQ(inst.uscite, std::vector<int>{0});
    EXPECT_EQ(foglio, 1);
}

// Alt+U is in the menu "&Utilità..." and the button "&USCITA": the first press highlights the
// menu, which Enter then opens; nothing leaves.
TEST_F(SchermoControllo, AltUEvidenziaUtilitaEInvioLaApre)
{
    testsupport::ScriptedDialogs box;
    auto s = apri();
    QTest::keyClick(s->windowHandle(), Qt::Key_U, Qt::AltModifier);
    QApplication::processEvents();
    EXPECT_EQ(s->menu->activeAction(), s->Mcp_utilita->menuAction());
    EXPECT_FALSE(s->Mcp_utilita->isVisible());
    QWidget *fuoco = QApplication::focusWidget();
    QTest::keyClick(fuoco ? fuoco : static_cast<QWidget *>(s.get()), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_TRUE(s->Mcp_utilita->isVisible());
    EXPECT_TRUE(inst.uscite.empty());
    s->Mcp_utilita->hide();
}

// With the parameters panel open, its "CHI&UDI" shows Alt+U too, beside the screen's own: each
// press selects the next of them (a menu shows its items) and none acts; Enter on "CHI&UDI"
// closes the panel, and the screen stays.
TEST_F(SchermoControllo, AltUSceglieColPannelloApertoEInvioLoChiude)
{
    testsupport::ScriptedDialogs box;
    auto s = apri();
    s->ApriParametri();
    QApplication::processEvents();
    ASSERT_TRUE(s->pctParam->isVisible());
    QAbstractButton *chiudi = nullptr;
    for (QAbstractButton *b : s->pctParam->findChildren<QAbstractButton *>())
        if (b->text() == QStringLiteral("CHI&UDI")) chiudi = b;
    ASSERT_NE(chiudi, nullptr);
    const QList<QObject *> giro = ControlliConLettera(s.get(), QKeySequence(Qt::ALT | Qt::Key_U));
    ASSERT_GE(giro.size(), 2);
    ASSERT_TRUE(giro.contains(chiudi));
    for (QObject *atteso : giro) {
        QTest::keyClick(QApplication::activePopupWidget() ? QApplication::activePopupWidget()->windowHandle()
                                                          : s->windowHandle(),
                        Qt::Key_U, Qt::AltModifier);
        QApplication::processEvents();
        EXPECT_TRUE(s->pctParam->isVisible());
        EXPECT_TRUE(inst.uscite.empty());
        EXPECT_TRUE(box.boxes().empty());
        if (qobject_cast<QAction *>(atteso))
            EXPECT_EQ(s->menu->activeAction(), atteso);
        else
            EXPECT_EQ(QApplication::focusWidget(), atteso);
        if (atteso == chiudi) break;
    }
    ASSERT_EQ(QApplication::focusWidget(), chiudi);
    QTest::keyClick(chiudi, Qt::Key_Return);
    QTest::qWait(250);
    EXPECT_FALSE(s->pctParam->isVisible());
    EXPECT_FALSE(s->Mcp_utilita->isVisible());
    EXPECT_TRUE(inst.uscite.empty());
}

// The items that act on no client (the list, the parameters, the about box), reached by each
// route after a code typed in the box and not left: a code that names no client does not hold them
// up, another listed client is not analysed first, the box waits unchecked as they leave it, and
// the client picked in the list is the one analysed.
TEST_F(SchermoControllo, VociSenzaClienteDopoUnCodiceDigitato)
{
    struct Via {
        const char *nome;
        std::function<void(CkPersCl &)> premi;
        std::function<bool(CkPersCl &)> aperto;
    };
    const std::vector<Via> vie{
        {"clic su &Elenco",
         [](CkPersCl &s) {
             QTest::mouseClick(s.menu, Qt::LeftButton, {}, s.menu->actionGeometry(s.Mcp_elenco).center());
         },
         [](CkPersCl &s) { return s.PctGrdCli->isVisible(); }},
        {"Alt+E", [](CkPersCl &s) { QTest::keyClick(s.windowHandle(), Qt::Key_E, Qt::AltModifier); },
         [](CkPersCl &s) { return s.PctGrdCli->isVisible(); }},
        {"F5 &Parameti", [](CkPersCl &s) { QTest::keyClick(s.Txt[1], Qt::Key_F5); },
         [](CkPersCl &s) { return s.pctParam->isVisible(); }},
        {"clic su &?",
         [](CkPersCl &s) {
             QTest::mouseClick(s.menu, Qt::LeftButton, {}, s.menu->actionGeometry(s.Mu_help).center());
         },
         nullptr},
    };
    for (const Via &via : vie)
        for (const char *codice : {"999", "300"}) {
            SCOPED_TRACE(std::string(via.nome) + " con " + codice);
            testsupport::ScriptedDialogs box;
            bool informazioni = false;
            box.onModal(QStringLiteral("frmNivaro"), [&](QDialog &) {
                informazioni = true;
                return int(QDialog::Rejected);
            });
            auto s = apri();
            s->Txt[1]->setFocus();
            QApplication::processEvents();
            s->Txt[1]->setText(QStringLiteral("200"));
            lascia(*s, 1);
            ASSERT_EQ(s->clienteAnalizzato(), 200);
            s->Txt[1]->setFocus(Qt::MouseFocusReason);
            QApplication::processEvents();
            s->Txt[1]->setText(QString::fromLatin1(codice));
            via.premi(*s);
            for (int i = 0; i < 3; ++i)
                QApplication::processEvents();
            EXPECT_TRUE(box.boxes().empty()) << box.lastBox().prompt.toStdString();
            EXPECT_TRUE(via.aperto ? via.aperto(*s) : informazioni);
            // Leaving the box now, for the list or the panel, checks nothing either.
            if (via.aperto) {
                QWidget *altro = s->PctGrdCli->isVisible() ? static_cast<QWidget *>(s->TDBGridCli)
                                                           : static_cast<QWidget *>(s->chkValori);
                altro->setFocus(Qt::MouseFocusReason);
                for (int i = 0; i < 3; ++i)
                    QApplication::processEvents();
                EXPECT_FALSE(s->Txt[1]->hasFocus());
                EXPECT_TRUE(box.boxes().empty()) << box.lastBox().prompt.toStdString();
                // The window system can move the focus once more on the way (a window not active
                // as the menu acted takes the move only as it comes back): no check either.
                s->Txt[1]->setFocus(Qt::ActiveWindowFocusReason);
                QApplication::processEvents();
                altro->setFocus(Qt::MouseFocusReason);
                for (int i = 0; i < 3; ++i)
                    QApplication::processEvents();
                EXPECT_TRUE(box.boxes().empty()) << box.lastBox().prompt.toStdString();
            }
            EXPECT_EQ(s->clienteAnalizzato(), 200) << "no client analysed on the way";
            EXPECT_EQ(s->Txt[1]->text(), QString::fromLatin1(codice));
            if (!s->PctGrdCli->isVisible()) continue;
            // The list is where the right client is picked: Enter on ROSSI MARIO's row.
            s->TDBGridCli->setCurrentCell(1, 1);
            s->TDBGridCli->splitView(0)->setFocus();
            testapp::premi(s->TDBGridCli->splitView(0), Qt::Key_Return);
            for (int i = 0; i < 3; ++i)
                QApplication::processEvents();
            EXPECT_TRUE(box.boxes().empty()) << box.lastBox().prompt.toStdString();
            EXPECT_FALSE(s->PctGrdCli->isVisible());
            EXPECT_EQ(s->clienteAnalizzato(), 123);
            EXPECT_EQ(s->Txt[1]->text(), QStringLiteral("123"));
        }
}

TEST_F(SchermoControllo, MenuSecondoIlCliente)
{
    testsupport::ScriptedDialogs box;
    auto s = apri();
    auto visibile = [](QAction *a) { return a->isVisible(); };
    EXPECT_FALSE(visibile(s->Mcp_Stampe->menuAction()));
    EXPECT_FALSE(visibile(s->Mcp_appuntamento));
    EXPECT_FALSE(visibile(s->Mcp_Foglio));
    EXPECT_FALSE(s->Mcp_appuntamento->isEnabled()) << "no key of a hidden menu acts";
    EXPECT_FALSE(s->Mcp_stampa->isEnabled()) << "no key of a hidden menu acts";
    s->AnalizzaCliente(QLatin1Char('P'));
    for (QAction *a : {s->Mcp_Stampe->menuAction(), s->Mcp_Varie->menuAction(), s->Mcp_Foglio, s->Mcp_scheda,
                       s->Mcp_sitxcli})
        EXPECT_TRUE(visibile(a)) << a->objectName().toStdString();
    EXPECT_FALSE(visibile(s->Mcp_VarSaldo)) << "only with the balance-deviation analysis";

    // The list closes with a client: the menus come back.
    s->Elenco();
    EXPECT_FALSE(visibile(s->Mcp_appuntamento));
    s->Elenco();
    EXPECT_TRUE(visibile(s->Mcp_appuntamento));

    // The other screens open modally through the registry, with the check's client and period.
    std::vector<QString> aperti;
    for (const char *nome : {"SitCliente", "GesCliC", "EleAppun"})
        box.onModal(QString::fromLatin1(nome), [&, nome](QDialog &) {
            aperti.push_back(QString::fromLatin1(nome));
            EXPECT_EQ(gCodCliente, 200);
            return 0;
        });
    s->Mcp_sitxcli->trigger();
    EXPECT_EQ(gDataAl, std::int32_t(Oggi().day()));
    s->Mcp_GesCli->trigger();
    s->Mcp_appuntamento->trigger();
    EXPECT_EQ(aperti, (std::vector<QString>{"SitCliente", "GesCliC", "EleAppun"}));

    // Allocation twice: back where it was.
    s->Mcp_Alloc->trigger();
    EXPECT_EQ(s->Mcp_Alloc->text(), QStringLiteral("Nascondi &Allocation"));
    EXPECT_TRUE(s->chkCheCK[3]->isChecked());
    EXPECT_TRUE(s->TDBGrid1[0]->columnVisible(13));
    EXPECT_EQ(chiave("GestAlloc"), QStringLiteral("S"));
    s->Mcp_Alloc->trigger();
    EXPECT_EQ(s->Mcp_Alloc->text(), QStringLiteral("Esponi &Allocation"));
    EXPECT_FALSE(s->chkCheCK[4]->isChecked());
    EXPECT_FALSE(s->TDBGrid1[1]->columnVisible(14));
    EXPECT_EQ(chiave("GestAlloc"), QStringLiteral("N"));

    // One client only in the list: no all-clients run.
    gDbWork.execute(QStringLiteral("DELETE FROM CliCkPersCli WHERE CliCodice <> 200"), {}, true);
    s->chkCheCK[0]->click();
    s->Mcp_Autom->trigger();
    EXPECT_TRUE(s->pctPP->isHidden());
    EXPECT_TRUE(box.boxes().empty());
}

TEST_F(SchermoControllo, ConLaCasellaVuotaLAnagraficaCreaECambiaIClienti)
{
    testsupport::ScriptedDialogs box;
    auto s = apri();
    ASSERT_EQ(s->Txt[1]->text().trimmed(), QString());
    // No client: the record is offered, to create one; what needs a client is not.
    EXPECT_TRUE(s->Mcp_Varie->menuAction()->isVisible());
    EXPECT_TRUE(s->Mcp_GesCli->isVisible() && s->Mcp_GesCli->isEnabled());
    for (QAction *a : {s->Mcp_appuntamento, s->Mcp_Azione, s->Mcp_sitxcli, s->Mcp_imposta, s->Mcp_Cancel})
        EXPECT_FALSE(a->isVisible() || a->isEnabled()) << a->objectName().toStdString();

    RegistraSchermiClienti();
    auto lasciaCodice = [](GesCliC &g, const QString &codice) {
        g.Txt[0]->setFocus();
        QApplication::processEvents();
        g.Txt[0]->setText(codice);
        QTest::keyClick(g.Txt[0], Qt::Key_Tab);
        QApplication::processEvents();
        QApplication::processEvents();
    };
    bool aperta = false;
    box.onModal(QStringLiteral("GesCliC"), [&](QDialog &d) {
        aperta = true;
        auto &g = static_cast<GesCliC &>(d);
        EXPECT_EQ(gCodCliente, 0);
        g.show();
        QApplication::processEvents();
        QApplication::processEvents();
        EXPECT_EQ(g.Txt[0]->text(), QStringLiteral("0"));
        EXPECT_TRUE(g.Txt[0]->isEnabled());
        // An empty code box: a new client under the next code.
        lasciaCodice(g, QString());
        EXPECT_EQ(g.Txt[0]->text(), QStringLiteral("301"));
        EXPECT_EQ(g.windowTitle(), QStringLiteral("INSERIMENTO ANAGRAFICHE"));
        EXPECT_TRUE(g.CmdI[0]->isVisible());
        EXPECT_EQ(g.CmdI[0]->text(), QStringLiteral("&INSERISCI"));
        g.Txt[3]->setText(QStringLiteral("NERI CARLA"));
        QTest::mouseClick(g.CmdI[0], Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_EQ(g.Txt[0]->text(), QStringLiteral("0")) << "cleared for the next client";
        // An existing code: shown, changed and saved.
        lasciaCodice(g, QStringLiteral("200"));
        EXPECT_EQ(g.windowTitle(), QStringLiteral("VARIAZIONE ANAGRAFICHE"));
        EXPECT_EQ(g.Txt[3]->text(), QStringLiteral("BIANCHI ANNA"));
        EXPECT_TRUE(g.CmdI[0]->isVisible());
        EXPECT_EQ(g.CmdI[0]->text(), QStringLiteral("&CONFERMA"));
        g.Txt[5]->setText(QStringLiteral("VIA NUOVA 2"));
        QTest::mouseClick(g.CmdI[0], Qt::LeftButton);
        QApplication::processEvents();
        g.CmdI[1]->click();
        return g.result();
    });
    s->Mcp_GesCli->trigger();
    Schermi().registra(Schermo::GesCliC, {});
    ASSERT_TRUE(aperta);
    auto campo = [](int cliente, const char *nome) {
        dao::Recordset rs = gDbDati.openRecordset(
            QStringLiteral("SELECT %1 FROM Clienti WHERE CliCodice = ?").arg(QString::fromLatin1(nome)),
            dao::RecordsetType::Snapshot, {dao::Value(static_cast<long long>(cliente))});
        return rs.eof() ? QStringLiteral("<nessuna riga>") : rs.field(0).toString().trimmed();
    };
    EXPECT_EQ(campo(301, "CliRagsoc"), QStringLiteral("NERI CARLA"));
    EXPECT_EQ(campo(200, "CliRagsoc"), QStringLiteral("BIANCHI ANNA"));
    EXPECT_EQ(campo(200, "CliIndirizzo"), QStringLiteral("VIA NUOVA 2"));
    EXPECT_TRUE(box.boxes().empty());
}

// With the code box empty, at opening or emptied after a client, only "&Gestione Anagrafica" (F9)
// opens anything, its record for a new client; every other item, by menu or key, does nothing.
TEST_F(SchermoControllo, ConLaCasellaVuotaSoloLAnagraficaSiApre)
{
    testsupport::ScriptedDialogs box;
    std::vector<std::pair<QString, std::int32_t>> aperte;
    for (const char *schermo :
         {"GesCliC", "GesCliC", "GesCliC", "GesCliC", "InsAzion", "SitCliente", "EleAppun"})
        box.onModal(QString::fromLatin1(schermo), [&, schermo](QDialog &) {
            aperte.push_back({QString::fromLatin1(schermo), gCodCliente});
            return 0;
        });
    auto s = apri();
    const auto personalizzazioni = [] {
        int n = 0;
        for (QWidget *w : QApplication::topLevelWidgets())
            n += qobject_cast<PersPort *>(w) != nullptr;
        return n;
    };
    for (const bool dopoUnCliente : {false, true}) {
        SCOPED_TRACE(dopoUnCliente ? "box emptied after a client" : "no client yet");
        if (dopoUnCliente) {
            s->AnalizzaCliente(QLatin1Char('P'));
            ASSERT_EQ(s->clienteAnalizzato(), 200);
            testapp::clicca(s->Txt[1]);
            QApplication::processEvents();
            s->Txt[1]->selectAll();
            QTest::keyClick(s->Txt[1], Qt::Key_Backspace);
        }
        ASSERT_EQ(s->Txt[1]->text().trimmed(), QString());
        for (const int tasto : {Qt::Key_F6, Qt::Key_F8, Qt::Key_F11, Qt::Key_F12, Qt::Key_F9}) {
            QTest::keyClick(s->Txt[1], Qt::Key(tasto));
            QApplication::processEvents();
        }
        for (QAction *a : {s->Mcp_appuntamento, s->Mcp_Azione, s->Mcp_sitxcli, s->Mcp_imposta, s->Mcp_Cancel,
                           s->Mcp_Foglio, s->Mcp_scheda, s->Mcp_stampa, s->Mcp_GesCli})
            a->trigger();
        QApplication::processEvents();
        EXPECT_EQ(aperte, (std::vector<std::pair<QString, std::int32_t>>{{QStringLiteral("GesCliC"), 0},
                                                                         {QStringLiteral("GesCliC"), 0}}));
        EXPECT_EQ(personalizzazioni(), 0);
        EXPECT_TRUE(box.boxes().empty());
        aperte.clear();
    }
}

TEST_F(SchermoControllo, ClienteDaRigaDiComandoSenzaSituazione)
{
    gCodClienteCmd = 300;
    testsupport::ScriptedDialogs box;
    auto s = apri();
    s->Attivazione();
    ASSERT_EQ(s->clienteAnalizzato(), 300);
    EXPECT_TRUE(s->Mcp_Varie->menuAction()->isVisible());
    EXPECT_FALSE(s->Mcp_sitxcli->isVisible());
    EXPECT_FALSE(s->f3->isVisible());
}

TEST_F(SchermoControllo, IndicatoreDelloScostamento)
{
    scrivi("varmin", QStringLiteral("40"));
    scrivi("varmax", QStringLiteral("20"));
    testsupport::ScriptedDialogs box;
    auto s = apri();
    s->ApriScostamentoVarianza();
    ASSERT_NE(s->Picture3, nullptr);
    EXPECT_EQ(s->Picture3->banda().coppia, (std::array<int, 2>{40, 20}));
    auto lascia = [&](int k, const QString &testo) {
        s->txtScVarz[std::size_t(k)]->setFocus();
        QApplication::processEvents();
        s->txtScVarz[std::size_t(k)]->setText(testo);
        s->txtScVarz[k == 1 ? 2 : 1]->setFocus();
        QApplication::processEvents();
        QApplication::processEvents();
    };
    // Typed minus signs and separators never reach the box.
    s->txtScVarz[1]->setFocus();
    s->txtScVarz[1]->clear();
    testapp::digita(QStringLiteral("-1,5"));
    EXPECT_EQ(s->txtScVarz[1]->text(), QStringLiteral("15"));
    // A pasted -150 draws as -100 while the box keeps its text.
    lascia(1, QStringLiteral("-150"));
    EXPECT_EQ(s->txtScVarz[1]->text(), QStringLiteral("-150"));
    EXPECT_EQ(s->Picture3->banda().coppia, (std::array<int, 2>{-100, 20}));
    // An inverted band is refused: the boxes get the last pair drawn.
    lascia(2, QStringLiteral("-100"));
    EXPECT_EQ(s->txtScVarz[1]->text(), QStringLiteral("-100"));
    EXPECT_EQ(s->txtScVarz[2]->text(), QStringLiteral("20"));
    // RIPRISTINA: the deviations in force.
    s->cmdScVarz[1]->click();
    EXPECT_EQ(s->Picture3->banda().coppia, (std::array<int, 2>{40, 20}));
    EXPECT_EQ(s->txtScVarz[1]->text(), QStringLiteral("40"));
}

} // namespace

namespace
{

TEST_F(SchermoControllo, TipoElencoEAnalisiAutomatica)
{
    gDbDati.execute(QStringLiteral("INSERT INTO TabTipoEC (Codice, Categoria) VALUES ('AZIONI', 'AZIONARI')"),
                    {}, true);
    testsupport::ScriptedDialogs box;
    auto s = apri();
    s->AnalizzaCliente(QLatin1Char('P'));
    const QString titolo = s->windowTitle();
    // Closed without a choice: nothing changes.
    box.onModal(QStringLiteral("GesTipEC"), [](QDialog &) {
        EXPECT_EQ(gParametro, 4);
        gParametro = 0;
        return 0;
    });
    azzeraAnalizzati();
    s->Mcp_TipEc->trigger();
    EXPECT_EQ(s->windowTitle(), titolo);
    EXPECT_EQ(analizzato(200), QString(" "));
    // A list type chosen: the caption names it and the client is analysed again under it.
    box.onModal(QStringLiteral("GesTipEC"), [](QDialog &) {
        gTipoEC[4] = QStringLiteral("AZIONI");
        gParametro = 1;
        return 1;
    });
    s->Mcp_TipEc->trigger();
    EXPECT_EQ(s->windowTitle(),
              QStringLiteral("CONTROLLO PERSONALIZZAZIONE DEL PORTAFOGLIO   | Tipo: AZIONI"));
    EXPECT_EQ(gParametro, 0);
    EXPECT_EQ(analizzato(200), QStringLiteral("C"));
    gTipoEC[4].clear();

    s->Mcp_Autom->trigger();
    EXPECT_FALSE(s->pctPP->isHidden());
    EXPECT_EQ(s->lbTitPP->text(),
              QStringLiteral("ANALISI AUTOMATICA DEI CLIENTI\nCON PERSONALIZZAZIONE (3)"));
    EXPECT_TRUE(s->optPP[0]->isChecked());
    EXPECT_FALSE(s->pctBase->isEnabled());
    s->cmdPP[1]->click();
    EXPECT_TRUE(box.boxes().empty());
}

// A client the all-clients run cannot analyse does not stop it; the user is told which at its end.
TEST_F(SchermoControllo, AnalisiAutomaticaRiepilogaIClientiNonAnalizzati)
{
    gDbWork.execute(
        QStringLiteral("CREATE TEMP TRIGGER rifiuta BEFORE UPDATE ON CliCkPersCli WHEN NEW.CliCodice = "
                       "200 BEGIN SELECT RAISE(ABORT, 'no'); END"));
    testsupport::ScriptedDialogs box;
    auto s = apri();
    s->Mcp_Autom->trigger();
    ASSERT_FALSE(s->pctPP->isHidden());
    box.answer(forms::vbOK);
    s->cmdPP[0]->click();
    ASSERT_EQ(box.boxes().size(), 1u);
    const QStringList parti = box.lastBox().prompt.split(QStringLiteral("\n\n"));
    ASSERT_EQ(parti.size(), 2);
    EXPECT_EQ(parti[0], QStringLiteral("CLIENTI NON ANALIZZATI: 1"));
    EXPECT_TRUE(parti[1].startsWith(QStringLiteral("ERRORE NELL'ANALISI DEL CLIENTE 200\n"))) << parti[1];
    EXPECT_EQ(box.lastBox().icon, forms::vbExclamation);
    EXPECT_EQ(box.lastBox().title, QStringLiteral("CONTROLLO PERSONALIZZAZIONE DEL PORTAFOGLIO"));
    EXPECT_EQ(analizzato(123), QStringLiteral("C"));
    EXPECT_EQ(analizzato(200), QStringLiteral(" "));
    EXPECT_EQ(analizzato(300), QStringLiteral("C"));
}

} // namespace

namespace
{

TEST_F(SchermoControllo, MandatiNelloScostamentoColNomeDelBox)
{
    scrivi("sldmin", QStringLiteral("-50"));
    scrivi("sldmax", QStringLiteral("100"));
    testsupport::ScriptedDialogs box;
    auto s = apri();
    s->AnalizzaCliente(QLatin1Char('P'));
    EXPECT_FALSE(s->Mcp_VarSaldo->isVisible());
    s->chkScSaldo->click();
    EXPECT_TRUE(s->Mcp_VarSaldo->isVisible());
    dao::Recordset rs = gDbWork.openRecordset(
        QStringLiteral("SELECT Cliente, Nome, Mandato FROM ChkVarSaldi"), dao::RecordsetType::Snapshot);
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(rs.field(0).toLong(), 200);
    EXPECT_EQ(rs.field(1).toString(), QStringLiteral("BIANCHI ANNA")) << "the name as the box shows it";
    EXPECT_EQ(rs.field(2).toString(), QStringLiteral("M200"));
    EXPECT_TRUE(box.boxes().empty());
}

} // namespace

namespace
{

// The movements the check extracted last: the mandates they belong to.
QStringList mandatiEstratti()
{
    QStringList mandati;
    dao::Recordset rs = gDbWork.openRecordset(
        QStringLiteral("SELECT DISTINCT MovMandato FROM MovCkPersCli ORDER BY MovMandato"),
        dao::RecordsetType::Snapshot);
    for (; !rs.eof(); rs.moveNext())
        mandati << rs.field(0).toString().trimmed();
    return mandati;
}

// A code typed after a menu action (the focus on a grid, or still in the box) always brings that
// client on: its name, its figures, and the situation opened next values its own movements.
TEST_F(SchermoControllo, CodiceDigitatoDopoUnMenuPortaQuelCliente)
{
    testsupport::ScriptedDialogs box;
    auto s = apri();
    std::vector<std::int32_t> situazioni;
    QStringList estrattiAllaSituazione;
    for (int i = 0; i < 3; ++i)
        box.onModal(QStringLiteral("SitCliente"), [&](QDialog &) {
            situazioni.push_back(gCodCliente);
            estrattiAllaSituazione = mandatiEstratti();
            return 0;
        });
    s->AnalizzaCliente(QLatin1Char('P'));
    ASSERT_EQ(s->clienteAnalizzato(), 200);

    // The grid has the focus, F11, back; a click in the code box, 123 typed, Tab.
    testapp::clicca(s->TDBGrid1[0]->splitView(0)->viewport());
    QApplication::processEvents();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F11);
    ASSERT_EQ(situazioni, std::vector<std::int32_t>{200});
    testapp::clicca(s->Txt[1]);
    QApplication::processEvents();
    s->Txt[1]->selectAll();
    testapp::digita(QStringLiteral("123"));
    QTest::keyClick(s->Txt[1], Qt::Key_Tab);
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(s->Txt[2]->text(), QStringLiteral("ROSSI MARIO"));
    EXPECT_EQ(s->clienteAnalizzato(), 123);
    EXPECT_EQ(mandatiEstratti(), QStringList{QStringLiteral("M123")});

    // Typed and F11 at once, the focus still in the box: the client is analysed first.
    testapp::clicca(s->Txt[1]);
    QApplication::processEvents();
    s->Txt[1]->selectAll();
    testapp::digita(QStringLiteral("300"));
    QTest::keyClick(s->Txt[1], Qt::Key_F11);
    QApplication::processEvents();
    ASSERT_EQ(situazioni.size(), 2u);
    EXPECT_EQ(situazioni[1], 300);
    EXPECT_EQ(estrattiAllaSituazione, QStringList{QStringLiteral("M300")});
    EXPECT_EQ(s->Txt[2]->text(), QStringLiteral("VERDI LUCA"));

    // Back from the situation: the next typed code counts too.
    testapp::clicca(s->Txt[1]);
    QApplication::processEvents();
    s->Txt[1]->selectAll();
    testapp::digita(QStringLiteral("200"));
    QTest::keyClick(s->Txt[1], Qt::Key_Tab);
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(s->clienteAnalizzato(), 200);
    EXPECT_EQ(s->Txt[2]->text(), QStringLiteral("BIANCHI ANNA"));
    EXPECT_TRUE(box.boxes().empty());
}

} // namespace

namespace
{

const QColor kRosa(0xFF, 0xC0, 0xFF);

QColor sfondo(const QLineEdit *box)
{
    return box->palette().color(QPalette::Base);
}

// Types a code or a name into a box and leaves it with Enter, as the user does.
void digitaELascia(QLineEdit *box, const QString &testo)
{
    testapp::clicca(box);
    QApplication::processEvents();
    box->selectAll();
    testapp::digita(testo);
    QTest::keyClick(box, Qt::Key_Return);
    QApplication::processEvents();
    QApplication::processEvents();
}

// The name box searches open clients only: a closed one is no match, and the pick list opens
// with its "Anche chiusi" box unticked.
TEST_F(SchermoControllo, IlNomeNonCercaIClientiChiusi)
{
    for (const auto &[codice, nome, categoria] : std::vector<std::tuple<int, const char *, const char *>>{
             {400, "NERI CHIUSO", "ZZZZZ"}, {401, "GIALLI APERTO", ""}, {402, "GIALLI CHIUSO", "ZZZZZ"}})
        gDbDati.execute(
            QStringLiteral("INSERT INTO Clienti (CliCodice, CliRagsoc, CliCategoria) VALUES (?, ?, ?)"),
            {dao::Value(static_cast<long long>(codice)), QString::fromLatin1(nome),
             QString::fromLatin1(categoria)},
            true);
    libro.mandato(QStringLiteral("M401"), QStringLiteral("P1"), 401);
    libro.versamento(QStringLiteral("M401"), 44900, 1000, 100);
    const ServiziClienti prima = ServiziCliente();
    std::vector<bool> chiusiNellaLista;
    int liste = 0;
    ServiziCliente().chiusiNellaLista = [&](bool anche) { chiusiNellaLista.push_back(anche); };
    ServiziCliente().scegliDaLista = [&](const QString &, QWidget *) {
        ++liste;
        return std::int32_t(123);
    };
    testsupport::ScriptedDialogs box;
    box.answer(forms::vbOK);
    auto s = apri();

    digitaELascia(s->Txt[2], QStringLiteral("NERI"));
    ASSERT_EQ(box.boxes().size(), 1u);
    EXPECT_EQ(box.lastBox().prompt, QStringLiteral("CLIENTE NON CODIFICATO"));
    EXPECT_EQ(s->clienteAnalizzato(), 0);

    digitaELascia(s->Txt[2], QStringLiteral("GIALLI"));
    EXPECT_EQ(liste, 0) << "one open match: taken at once";
    EXPECT_EQ(s->clienteAnalizzato(), 401);

    digitaELascia(s->Txt[2], QStringLiteral("ROSSI"));
    EXPECT_EQ(liste, 1);
    EXPECT_EQ(chiusiNellaLista, std::vector<bool>{false});
    EXPECT_EQ(s->clienteAnalizzato(), 123);
    EXPECT_EQ(box.boxes().size(), 1u);
    ServiziCliente() = prima;
}

// A name refused leaves the screen on one client: the code, the name and the figures are all the
// analysed client's again, whichever way the name was reached.
TEST_F(SchermoControllo, IlNomeRifiutatoLasciaLoSchermoSulClienteAnalizzato)
{
    gDbDati.execute(
        QStringLiteral("INSERT INTO Clienti (CliCodice, CliRagsoc, CliCategoria) VALUES (400, 'NERI CHIUSO', "
                       "'ZZZZZ')"),
        {}, true);
    const struct {
        const char *nome;
        bool svuotaIlCodice; // the code box emptied and left first
    } casi[] = {{"name typed over the analysed client", false}, {"code box emptied first", true}};
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        testsupport::ScriptedDialogs box;
        auto s = apri();
        s->Txt[1]->setFocus();
        QApplication::processEvents();
        s->Txt[1]->setText(QStringLiteral("300"));
        lascia(*s, 1);
        ASSERT_EQ(s->clienteAnalizzato(), 300);
        ASSERT_EQ(s->Txt[2]->text(), QStringLiteral("VERDI LUCA"));
        if (c.svuotaIlCodice) {
            s->Txt[1]->setFocus();
            QApplication::processEvents();
            s->Txt[1]->clear();
            lascia(*s, 1);
            // The first client of the list comes back under his own code and name.
            ASSERT_EQ(s->clienteAnalizzato(), 200);
        }
        const int analizzatoPrima = s->clienteAnalizzato();
        const QString codicePrima = s->Txt[1]->text();
        const QString nomePrima = s->Txt[2]->text();
        const int righePrima = righeLavoro();
        ASSERT_GT(righePrima, 0);
        box.answer(forms::vbOK);
        digitaELascia(s->Txt[2], QStringLiteral("NERI"));
        ASSERT_EQ(box.boxes().size(), 1u);
        EXPECT_EQ(box.lastBox().prompt, QStringLiteral("CLIENTE NON CODIFICATO"));
        EXPECT_EQ(s->Txt[1]->text(), codicePrima);
        EXPECT_EQ(s->Txt[2]->text(), nomePrima) << "not the refused name beside another's code";
        EXPECT_EQ(s->clienteAnalizzato(), analizzatoPrima);
        EXPECT_EQ(gCodCliente, analizzatoPrima);
        EXPECT_EQ(righeLavoro(), righePrima);
        EXPECT_TRUE(s->Txt[2]->hasFocus()) << "the name box keeps the focus for another try";
        // Leaving it now checks nothing and asks nothing.
        lascia(*s, 2);
        EXPECT_EQ(box.boxes().size(), 1u);
        EXPECT_EQ(s->clienteAnalizzato(), analizzatoPrima);
    }
}

// A name several clients share, the pick list closed without a pick: the code box empties and the
// name keeps the focus, with no message and no other client analysed, whichever key left the name.
// With the date boxes disabled, Enter moves on to the code box, which the pick empties.
TEST_F(SchermoControllo, LaSceltaAnnullataLasciaIlFuocoSulNome)
{
    const ServiziClienti prima = ServiziCliente();
    int liste = 0;
    ServiziCliente().scegliDaLista = [&](const QString &, QWidget *) {
        ++liste;
        return std::int32_t(0);
    };
    for (const Qt::Key tasto : {Qt::Key_Return, Qt::Key_Tab}) {
        SCOPED_TRACE(tasto == Qt::Key_Return ? "Enter" : "Tab");
        liste = 0;
        testsupport::ScriptedDialogs box;
        auto s = apri();
        ASSERT_FALSE(s->Txt[3]->isEnabled());
        s->Txt[1]->setFocus();
        QApplication::processEvents();
        s->Txt[1]->setText(QStringLiteral("300"));
        lascia(*s, 1);
        ASSERT_EQ(s->clienteAnalizzato(), 300);
        const int righePrima = righeLavoro();
        testapp::clicca(s->Txt[2]);
        QApplication::processEvents();
        s->Txt[2]->selectAll();
        testapp::digita(QStringLiteral("ROSSI"));
        QTest::keyClick(s->Txt[2], tasto);
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
        EXPECT_EQ(liste, 1);
        EXPECT_TRUE(box.boxes().empty()) << box.lastBox().prompt.toStdString();
        EXPECT_EQ(s->Txt[1]->text().trimmed(), QString());
        EXPECT_EQ(s->Txt[2]->text(), QStringLiteral("ROSSI"));
        EXPECT_TRUE(s->Txt[2]->hasFocus());
        EXPECT_EQ(s->clienteAnalizzato(), 300) << "no other client analysed";
        EXPECT_EQ(righeLavoro(), righePrima);
    }
    ServiziCliente() = prima;
}

// After a screen asked for a full reload (a client newly personalised), the list is shown whole,
// "Tutti", whatever filter was selected; a client within his limits then shows his grids.
TEST_F(SchermoControllo, ElencoRicaricatoMostraTutti)
{
    testsupport::ScriptedDialogs box;
    auto s = apri();
    for (QChar d : {QLatin1Char('P'), QLatin1Char('+'), QLatin1Char('+')})
        s->AnalizzaCliente(d);
    ASSERT_FALSE(s->optCli[0]->isHidden());
    s->optCli[0]->click();
    ASSERT_TRUE(s->optCli[0]->isChecked());

    // 124 personalised meanwhile, within his limits everywhere.
    libro.mandato(QStringLiteral("M124"), QStringLiteral("P1"), 124);
    libro.versamento(QStringLiteral("M124"), 44900, 1000, 100);
    for (const char *chiave : {"   z", "M124", "   A"})
        limiti(124, chiave, -100, 100);
    gDatiModificati = 2;
    s->Attivazione();
    EXPECT_TRUE(s->optCli[1]->isChecked());
    EXPECT_EQ(s->modelloClienti()->rowCount(), 4);
    EXPECT_EQ(s->LbRec[2]->text(), QStringLiteral("4"));
    EXPECT_TRUE(s->Txt[1]->text().trimmed().isEmpty());

    digitaELascia(s->Txt[1], QStringLiteral("124"));
    EXPECT_EQ(s->clienteAnalizzato(), 124);
    EXPECT_FALSE(s->Picture1->isHidden()) << "a client within his limits shows his grids";
    EXPECT_EQ(sfondo(s->Txt[2]), QColor(Qt::white));
    EXPECT_TRUE(box.boxes().empty());
}

// The name box is pink for a client analysed outside the list of personalised clients.
TEST_F(SchermoControllo, NomeRosaPerUnClienteFuoriElenco)
{
    libro.mandato(QStringLiteral("M124"), QStringLiteral("P1"), 124);
    libro.versamento(QStringLiteral("M124"), 44900, 1000, 100);
    testsupport::ScriptedDialogs box;
    auto s = apri();
    digitaELascia(s->Txt[1], QStringLiteral("124"));
    ASSERT_EQ(s->clienteAnalizzato(), 124);
    EXPECT_EQ(sfondo(s->Txt[2]), kRosa);
    digitaELascia(s->Txt[1], QStringLiteral("123"));
    ASSERT_EQ(s->clienteAnalizzato(), 123);
    EXPECT_EQ(sfondo(s->Txt[2]), QColor(Qt::white));
    EXPECT_TRUE(box.boxes().empty());
}

// The all-clients run values every client up to the end date in the boxes, as the analysis of one
// client over the same period does; afterwards the client current before it is on the screen
// again, or with none the client and start boxes stay empty.
TEST_F(SchermoControllo, AnalisiAutomaticaFinoAllaDataFinaleERitorno)
{
    // The fund is worth 20 from December 2025: 2.000 today, 1.200 at the end of 2024.
    libro.indice(QStringLiteral("P1"), 46000, 20);
    testsupport::ScriptedDialogs box;
    auto s = apri();
    auto saldo = [](int cliente) {
        dao::Recordset rs = gDbWork.openRecordset(
            QStringLiteral("SELECT CliSaldo FROM CliCkPersCli WHERE CliCodice = ?"),
            dao::RecordsetType::Snapshot, {dao::Value(static_cast<long long>(cliente))});
        return rs.eof() ? -1.0 : rs.field(0).toDouble();
    };
    auto fine = [&](const char *g, const char *m, const char *a) {
        s->Txt[6]->setText(QString::fromLatin1(g));
        s->Txt[7]->setText(QString::fromLatin1(m));
        s->Txt[8]->setText(QString::fromLatin1(a));
    };
    auto corsa = [&] {
        s->Mcp_Autom->trigger();
        EXPECT_FALSE(s->pctPP->isHidden());
        s->cmdPP[0]->click();
        QApplication::processEvents();
    };

    // No client before the run.
    fine("31", "12", "2024");
    corsa();
    EXPECT_DOUBLE_EQ(saldo(123), 1200);
    EXPECT_DOUBLE_EQ(saldo(300), 1200);
    EXPECT_EQ(s->MsgNCli->text(), QStringLiteral("3)  cliente: 300"));
    for (int i = 1; i <= 5; ++i)
        EXPECT_TRUE(s->Txt[std::size_t(i)]->text().trimmed().isEmpty()) << i;
    EXPECT_EQ(s->Txt[8]->text(), QStringLiteral("2024"));
    EXPECT_EQ(s->clienteAnalizzato(), 0);

    // The single analysis of the same period stores the same figures.
    digitaELascia(s->Txt[1], QStringLiteral("123"));
    ASSERT_EQ(s->clienteAnalizzato(), 123);
    EXPECT_DOUBLE_EQ(saldo(123), 1200);

    // With a client on the screen: he is analysed and shown again after the run.
    fine("31", "12", "2024");
    corsa();
    EXPECT_EQ(s->clienteAnalizzato(), 123);
    EXPECT_EQ(s->Txt[1]->text(), QStringLiteral("123"));
    EXPECT_EQ(s->Txt[2]->text(), QStringLiteral("ROSSI MARIO"));
    EXPECT_FALSE(s->Picture1->isHidden());
    EXPECT_TRUE(s->Mcp_Stampe->menuAction()->isVisible());
    EXPECT_DOUBLE_EQ(saldo(200), 1200);
    EXPECT_TRUE(box.boxes().empty());
}

// What the analysis could not do is said: a product group coded "z" gets no group row, with a
// message.
TEST_F(SchermoControllo, GruppoZeta)
{
    gDbDati.execute(QStringLiteral("INSERT INTO TabGruppi (GrpCodice, GrpDescrizione) VALUES ('z', 'ZETA')"),
                    {}, true);
    gDbDati.execute(QStringLiteral("INSERT INTO TabProdotti (Codice, Descrizione, Categoria, Gruppo, Moneta, "
                                   "BuoniCattivi) VALUES ('P2', 'FONDO P2', 'AZIONARI', 'z', 'EUR', '5')"),
                    {}, true);
    libro.indice(QStringLiteral("P2"), 45000, 12);
    libro.mandato(QStringLiteral("M200Z"), QStringLiteral("P2"), 200);
    libro.versamento(QStringLiteral("M200Z"), 44900, 1000, 100);
    testsupport::ScriptedDialogs box;
    box.answer(forms::vbOK);
    auto s = apri();
    digitaELascia(s->Txt[1], QStringLiteral("200"));
    ASSERT_EQ(s->clienteAnalizzato(), 200);
    ASSERT_EQ(box.boxes().size(), 1u);
    EXPECT_EQ(box.lastBox().prompt,
              QStringLiteral("GRUPPO z: CODICE RISERVATO AL TOTALE, RIGA DEL GRUPPO NON CREATA"));
    EXPECT_EQ(box.lastBox().icon, forms::vbExclamation);
    EXPECT_EQ(box.lastBox().title, QStringLiteral("NIVARO - ERRORE"));
}

// A copy of the grid rows that fails is reported as the emptying's step.
TEST_F(SchermoControllo, StampaCopiaFallitaErrore1)
{
    testsupport::ScriptedDialogs box;
    auto s = apri();
    s->AnalizzaCliente(QLatin1Char('P'));
    ASSERT_EQ(s->clienteAnalizzato(), 200);
    gDbWork.execute(QStringLiteral("CREATE TRIGGER rifiutaCopia BEFORE INSERT ON WkPersCli BEGIN SELECT "
                                   "RAISE(ABORT, 'no'); END"));
    box.answer(forms::vbOK);
    s->Mcp_stampa->trigger();
    ASSERT_EQ(box.boxes().size(), 1u);
    EXPECT_EQ(box.lastBox().prompt, QStringLiteral("ERRORE 1: PULIZIA TEMPORANEI DI STAMPA"));
}

// The keyboard: Tab leaves the grids and comes back round to the client box; after the parameter
// panel was opened (F5) and closed (F2), the arrows and Enter move between the boxes at once.
TEST_F(SchermoControllo, TastieraTraGriglieEBox)
{
    testsupport::ScriptedDialogs box;
    auto s = apri();
    s->AnalizzaCliente(QLatin1Char('P'));
    QTableView *mandati = s->TDBGrid1[0]->splitView(0);
    mandati->setFocus();
    QApplication::processEvents();
    const int colonna = s->TDBGrid1[0]->col();
    QTest::keyClick(mandati, Qt::Key_Tab);
    EXPECT_FALSE(mandati->hasFocus()) << "Tab left the grid";
    EXPECT_EQ(s->TDBGrid1[0]->col(), colonna);
    for (int i = 0; i < 40 && QApplication::focusWidget() != s->Txt[1]; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), s->Txt[1]) << "Tab comes back to the client box";

    QTest::keyClick(s->Txt[1], Qt::Key_F5);
    ASSERT_FALSE(s->pctParam->isHidden());
    s->chkVedi->setFocus();
    QApplication::processEvents();
    QTest::keyClick(s->chkVedi, Qt::Key_F2);
    ASSERT_TRUE(s->pctParam->isHidden());
    testapp::clicca(s->Txt[1]);
    QApplication::processEvents();
    QTest::keyClick(s->Txt[1], Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), s->Txt[2]);
    QTest::keyClick(s->Txt[2], Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), s->Txt[1]);
    EXPECT_TRUE(box.boxes().empty());
    EXPECT_TRUE(inst.uscite.empty());
}

} // namespace

namespace
{

// The stamp of the check's extract as a screen it opened found it: the client it was made for.
long clienteDellEstratto()
{
    return TimbroLavoroDi(QStringLiteral("MovCkPersCli")).cliente;
}

// F11 and back with a grid focused, then a client picked with F4 in the code box: that client is
// analysed at once, and the situation opened next gets him with his own extract.
TEST_F(SchermoControllo, UnClienteSceltoConF4DopoUnMenuEAnalizzato)
{
    testsupport::ScriptedDialogs box;
    box.onModal(QStringLiteral("ChkCli"), [](QDialog &) {
        gCodCliente = 123;
        return 0;
    });
    struct Aperta {
        std::int32_t cliente;
        QStringList estratto;
        long timbro;
    };
    std::vector<Aperta> situazioni;
    for (int i = 0; i < 2; ++i)
        box.onModal(QStringLiteral("SitCliente"), [&](QDialog &) {
            situazioni.push_back({gCodCliente, mandatiEstratti(), clienteDellEstratto()});
            return 0;
        });
    auto s = apri();
    s->AnalizzaCliente(QLatin1Char('P'));
    ASSERT_EQ(s->clienteAnalizzato(), 200);
    testapp::clicca(s->TDBGrid1[0]->splitView(0)->viewport());
    QApplication::processEvents();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F11);
    ASSERT_EQ(situazioni.size(), 1u);

    testapp::clicca(s->Txt[1]);
    QApplication::processEvents();
    QTest::keyClick(s->Txt[1], Qt::Key_F4);
    QApplication::processEvents();
    EXPECT_EQ(s->Txt[1]->text().trimmed(), QStringLiteral("123"));
    EXPECT_EQ(s->clienteAnalizzato(), 123);
    EXPECT_EQ(mandatiEstratti(), QStringList{QStringLiteral("M123")});

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F11);
    ASSERT_EQ(situazioni.size(), 2u);
    EXPECT_EQ(situazioni[1].cliente, 123);
    EXPECT_EQ(situazioni[1].estratto, QStringList{QStringLiteral("M123")});
    EXPECT_EQ(situazioni[1].timbro, 123);
    EXPECT_TRUE(box.boxes().empty());
}

// A code typed over the analysed client and not yet checked: every action first analyses the
// client the box shows (or refuses), so nothing opens or prints for one client with another's figures.
TEST_F(SchermoControllo, OgniAzioneLavoraSulClienteDelBox)
{
    testsupport::ScriptedDialogs box;
    std::vector<std::pair<std::int32_t, QStringList>> aperte;
    for (const char *schermo : {"GesCliC", "InsAzion", "SitCliente", "SitCliente"})
        box.onModal(QString::fromLatin1(schermo), [&](QDialog &) {
            aperte.push_back({gCodCliente, mandatiEstratti()});
            return 0;
        });
    auto s = apri();
    const auto digitaSenzaLasciare = [&](const QString &testo) {
        testapp::clicca(s->Txt[1]);
        QApplication::processEvents();
        s->Txt[1]->selectAll();
        if (testo.isEmpty())
            QTest::keyClick(s->Txt[1], Qt::Key_Backspace);
        else
            testapp::digita(testo);
    };
    const struct {
        const char *nome;
        QString codice;
        int tasto;
        std::int32_t atteso;
        QStringList estratto;
    } casi[] = {
        // An emptied box: a new record, not the client analysed before.
        {"F9 on an emptied box", QString(), Qt::Key_F9, 0, {}},
        {"F8", QStringLiteral("300"), Qt::Key_F8, 300, {QStringLiteral("M300")}},
        {"F11", QStringLiteral("123"), Qt::Key_F11, 123, {QStringLiteral("M123")}},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        s->AnalizzaCliente(QLatin1Char('P'));
        ASSERT_EQ(s->clienteAnalizzato(), 200);
        aperte.clear();
        digitaSenzaLasciare(c.codice);
        QTest::keyClick(s->Txt[1], Qt::Key(c.tasto));
        QApplication::processEvents();
        ASSERT_EQ(aperte.size(), 1u);
        EXPECT_EQ(aperte[0].first, c.atteso);
        if (c.atteso == 0)
            EXPECT_TRUE(s->Picture1->isHidden()) << "no figures under an empty box";
        else
            EXPECT_EQ(aperte[0].second, c.estratto);
        EXPECT_EQ(s->clienteAnalizzato(), c.atteso);
    }
    // A code of no client: the box's error, and nothing opens.
    s->AnalizzaCliente(QLatin1Char('P'));
    aperte.clear();
    box.answer(forms::vbOK);
    digitaSenzaLasciare(QStringLiteral("999"));
    QTest::keyClick(s->Txt[1], Qt::Key_F11);
    QApplication::processEvents();
    EXPECT_TRUE(aperte.empty());
    ASSERT_EQ(box.boxes().size(), 1u);
    EXPECT_EQ(box.lastBox().prompt, QStringLiteral("CODICE CLIENTE INESISTENTE"));
    EXPECT_EQ(s->clienteAnalizzato(), 200);
}

// The limits editor opened from the check with "Imposta pers. &Cliente", both in the main
// window's area as the program opens them: once it confirms new limits, the check shows them when
// it is back in front: his figures analysed again, or for a client new to the limits the list
// rebuilt with him.
TEST_F(SchermoControllo, DopoILimitiConfermatiIlControlloRianalizzaIlCliente)
{
    RegistraSchermiPersonalizzazione();
    for (const int cliente : {123, 300}) {
        SCOPED_TRACE(cliente);
        const bool nuovo = cliente == 300;
        testsupport::ScriptedDialogs box;
        if (nuovo)
            gDbDati.execute(QStringLiteral("DELETE FROM PersPortafoglio WHERE PpCliente = 300"), {}, true);
        gDbWork.execute(QStringLiteral("DELETE FROM CliCkPersCli"), {}, true);
        QMainWindow principale;
        auto *area = new QMdiArea(&principale);
        principale.setCentralWidget(area);
        principale.resize(1024, 768);
        // Destroyed with the main window: closing the check would end the program.
        auto *s = new CkPersCl;
        area->addSubWindow(s);
        testapp::attiva(principale);
        s->show();
        area->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(s->parentWidget()));
        QApplication::processEvents();
        s->Txt[1]->setFocus();
        QApplication::processEvents();
        s->Txt[1]->setText(QString::number(cliente));
        lascia(*s, 1);
        ASSERT_EQ(s->clienteAnalizzato(), cliente);
        ASSERT_EQ(s->LbRec[2]->text(), nuovo ? QStringLiteral("2") : QStringLiteral("3"));
        // His mandate at +20% beyond its missing limits: listed, the client flagged for it.
        const grid::DataGridModel *mandati = s->modelloDettaglio(0);
        ASSERT_EQ(mandati->rowCount(), 1);
        const auto fuoriMandati = [cliente] {
            const auto r = gDbWork.firstRow(
                QStringLiteral("SELECT CliOut0 FROM CliCkPersCli WHERE CliCodice = %1").arg(cliente));
            return r ? r->at(0).toString() : QStringLiteral("<fuori elenco>");
        };
        ASSERT_EQ(fuoriMandati(), nuovo ? QStringLiteral("<fuori elenco>") : QStringLiteral("M"));

        s->Mcp_imposta->trigger();
        QApplication::processEvents();
        PersPort *editore = nullptr;
        for (QMdiSubWindow *sub : area->subWindowList())
            if (auto *p = qobject_cast<PersPort *>(sub->widget())) editore = p;
        ASSERT_TRUE(editore);
        EXPECT_EQ(editore->Txt[1]->text(), QString::number(cliente));
        // The marriage box, ticked and unticked again, computes his rows as the check has them.
        editore->chkMarry->click();
        editore->chkMarry->click();
        grid::DataGridModel *righe = editore->DataDB[GrigliaMandati];
        ASSERT_EQ(righe->rowCount(), 1);
        ASSERT_TRUE(righe->setData(righe->index(0, righe->columnOf(QStringLiteral("WkPercPrfMin"))),
                                   QStringLiteral("-10")));
        ASSERT_TRUE(righe->setData(righe->index(0, righe->columnOf(QStringLiteral("WkPercPrfMax"))),
                                   QStringLiteral("30")));
        editore->Command1[2]->click();
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        ASSERT_EQ(area->subWindowList().size(), 1) << "the editor closed on its confirm";
        EXPECT_EQ(area->activeSubWindow(), s->parentWidget());
        EXPECT_EQ(gDatiModificati, 0);
        EXPECT_TRUE(box.boxes().empty());
        if (nuovo) {
            // The list rebuilt from the limits holds him; no client stands on the screen.
            EXPECT_EQ(s->LbRec[2]->text(), QStringLiteral("3"));
            EXPECT_EQ(s->numeroClienti(), 3);
            EXPECT_EQ(fuoriMandati(), QStringLiteral(" "));
            EXPECT_EQ(s->clienteAnalizzato(), 0);
            EXPECT_EQ(s->Txt[1]->text().trimmed(), QString());
            continue;
        }
        // Back on the check: M123 within its new limits is no longer listed, nor the client flagged.
        EXPECT_EQ(s->clienteAnalizzato(), 123);
        EXPECT_EQ(s->Txt[1]->text(), QStringLiteral("123"));
        EXPECT_EQ(mandati->rowCount(), 0);
        EXPECT_EQ(fuoriMandati(), QStringLiteral(" "));
    }
}

// "Imposta pers. &Cliente" again, for another client, while the limits editor is open: the open
// editor comes forward with its client, its rows and what was typed in it, and its confirm stores
// them; no second editor empties the work table under it.
TEST_F(SchermoControllo, UnSoloEditoreDeiLimitiAllaVolta)
{
    RegistraSchermiPersonalizzazione();
    testsupport::ScriptedDialogs box;
    QMainWindow principale;
    auto *area = new QMdiArea(&principale);
    principale.setCentralWidget(area);
    principale.resize(1024, 768);
    auto *s = new CkPersCl;
    area->addSubWindow(s);
    testapp::attiva(principale);
    s->show();
    const auto analizza = [&](int cliente) {
        area->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(s->parentWidget()));
        QApplication::processEvents();
        s->Txt[1]->setFocus();
        QApplication::processEvents();
        s->Txt[1]->setText(QString::number(cliente));
        lascia(*s, 1);
        ASSERT_EQ(s->clienteAnalizzato(), cliente);
    };
    const auto editori = [&] {
        std::vector<PersPort *> l;
        for (QMdiSubWindow *sub : area->subWindowList())
            if (auto *p = qobject_cast<PersPort *>(sub->widget())) l.push_back(p);
        return l;
    };
    analizza(123);
    s->Mcp_imposta->trigger();
    QApplication::processEvents();
    ASSERT_EQ(editori().size(), 1u);
    PersPort *editore = editori().front();
    editore->chkMarry->click();
    editore->chkMarry->click();
    grid::DataGridModel *righe = editore->DataDB[GrigliaMandati];
    ASSERT_EQ(righe->rowCount(), 1);
    ASSERT_TRUE(righe->setData(righe->index(0, righe->columnOf(QStringLiteral("WkPercPrfMin"))),
                               QStringLiteral("-10")));

    analizza(300);
    s->Mcp_imposta->trigger();
    QApplication::processEvents();
    ASSERT_EQ(editori(), std::vector<PersPort *>{editore});
    EXPECT_EQ(area->activeSubWindow(), editore->parentWidget());
    EXPECT_EQ(editore->Txt[1]->text(), QStringLiteral("123"));
    ASSERT_EQ(righe->rowCount(), 1);
    EXPECT_EQ(righe->data(righe->index(0, righe->columnOf(QStringLiteral("WkMandato")))).toString().trimmed(),
              QStringLiteral("M123"));

    editore->Command1[2]->click();
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    EXPECT_TRUE(editori().empty());
    const auto limite = gDbDati.firstRow(QStringLiteral(
        "SELECT PpPercPrfMin FROM PersPortafoglio WHERE PpCliente = 123 AND PpMandato = 'M123'"));
    ASSERT_TRUE(limite.has_value()) << "the first editor's limits were stored";
    EXPECT_EQ(limite->at(0).toDouble(), -10.0);
    EXPECT_TRUE(box.boxes().empty());
}

// Back from another screen that left its own client current: the check analyses its own again.
TEST_F(SchermoControllo, AlRitornoIlControlloTieneIlSuoCliente)
{
    testsupport::ScriptedDialogs box;
    auto s = apri();
    s->AnalizzaCliente(QLatin1Char('P'));
    ASSERT_EQ(s->clienteAnalizzato(), 200);
    gCodCliente = 300;
    gDatiModificati = 1;
    s->Attivazione();
    EXPECT_EQ(s->clienteAnalizzato(), 200);
    EXPECT_EQ(s->Txt[1]->text().trimmed(), QStringLiteral("200"));
    EXPECT_EQ(mandatiEstratti(), QStringList{QStringLiteral("M200")});
    // Ctrl+A redoes the figures of the check's client, not of the current one.
    gCodCliente = 300;
    s->Mcp_Alloc->trigger();
    EXPECT_EQ(gCodCliente, 200);
    EXPECT_EQ(mandatiEstratti(), QStringList{QStringLiteral("M200")});
    EXPECT_TRUE(box.boxes().empty());
}

// Back from a screen it opened (the situation of the client), the check analyses again the row it
// analysed, not whoever holds the code now: another operator, as a process of his own, renamed the
// client (the same row: analysed again), deleted him, or deleted him and gave his code to a new
// client; gone, it is said once and the check holds no client.
class ControlloClienteCancellato : public SchermoControllo
{
  protected:
    void primaDiAprire() override
    {
        // A client deleted with what names him, as the record's deletion leaves the book.
        const auto cancella = [](const dao::Database &dati, int codice) {
            const dao::Value c(static_cast<long long>(codice));
            const dao::Value m(QStringLiteral("M%1").arg(codice));
            dati.execute(QStringLiteral("DELETE FROM Movimenti WHERE MovMandato = ?"), {m});
            dati.execute(QStringLiteral("DELETE FROM Cointestatari WHERE CoMandato = ?"), {m});
            dati.execute(QStringLiteral("DELETE FROM Mandati WHERE ManMandato = ?"), {m});
            dati.execute(QStringLiteral("DELETE FROM PersPortafoglio WHERE PpCliente = ?"), {c});
            dati.execute(QStringLiteral("DELETE FROM Clienti WHERE CliCodice = ?"), {c});
        };
        altro = testsupport::AltroOperatoreSu(
            *fx,
            {testsupport::ScriveSql(dao::Role::Dati,
                                    "UPDATE Clienti SET CliRagsoc = 'VERDI LUIGI' WHERE CliCodice = 300"),
             [cancella](dao::Workspace &ws) {
                 dao::Transaction t(ws);
                 cancella(ws.dati(), 123);
                 t.commit();
             },
             [cancella](dao::Workspace &ws) {
                 dao::Transaction t(ws);
                 cancella(ws.dati(), 200);
                 ws.dati().execute(
                     QStringLiteral("INSERT INTO Clienti (CliCodice, CliRagsoc) VALUES (200, 'ROSA PIA')"));
                 ws.dati().execute(QStringLiteral("INSERT INTO PersPortafoglio (PpCliente, PpMandato, "
                                                  "PpPercPrfMin, PpPercPrfMax) VALUES (200, '   z', -2, 5)"));
                 t.commit();
             }});
    }
    void TearDown() override
    {
        altro.reset();
        SchermoControllo::TearDown();
    }
    std::unique_ptr<testsupport::AltroOperatore> altro;
};

TEST_F(ControlloClienteCancellato, AlRitornoIlControlloRianalizzaSoloLaRigaAnalizzata)
{
    const struct {
        const char *nome;
        int passo;
        int cliente;
        const char *nomeDopo; // the name box after the return; empty: no client
    } casi[] = {
        {"only edited", 0, 300, "VERDI LUIGI"},
        {"deleted", 1, 123, ""},
        {"deleted and made again", 2, 200, ""},
    };
    for (const auto &caso : casi) {
        SCOPED_TRACE(caso.nome);
        testsupport::ScriptedDialogs box;
        auto s = apri();
        gCodCliente = caso.cliente;
        s->AnalizzaCliente(QLatin1Char('='));
        ASSERT_EQ(s->clienteAnalizzato(), caso.cliente);
        const std::size_t prima = box.boxes().size();
        ASSERT_EQ(altro->eseguiInPausa(caso.passo), QString());
        // Back from the situation, which changed the data.
        if (!*caso.nomeDopo) box.answer(forms::vbOK);
        gDatiModificati = 1;
        s->Attivazione();
        QApplication::processEvents();
        QStringList detti;
        for (std::size_t i = prima; i < box.boxes().size(); ++i)
            detti << box.boxes()[i].prompt;
        if (*caso.nomeDopo) {
            EXPECT_EQ(detti, QStringList());
            EXPECT_EQ(s->Txt[1]->text().trimmed(), QString::number(caso.cliente));
            EXPECT_EQ(s->Txt[2]->text().trimmed(), QString::fromLatin1(caso.nomeDopo));
            EXPECT_EQ(s->clienteAnalizzato(), caso.cliente);
        } else {
            EXPECT_EQ(detti,
                      QStringList{QStringLiteral("IL CLIENTE %1 E' STATO CANCELLATO DA UN ALTRO UTENTE")
                                      .arg(caso.cliente)});
            EXPECT_TRUE(s->Txt[1]->text().trimmed().isEmpty());
            EXPECT_TRUE(s->Txt[2]->text().trimmed().isEmpty());
            EXPECT_EQ(s->clienteAnalizzato(), 0);
            EXPECT_EQ(gCodCliente, 0);
            EXPECT_EQ(righeLavoro(), 0);
            // Said once: a later return says nothing more.
            gDatiModificati = 1;
            s->Attivazione();
            EXPECT_EQ(box.boxes().size(), prima + 1);
        }
        s.reset();
        gDatiModificati = 0;
    }
    // The list of personalised clients is the check's own until it is built again (its own
    // command): the row of the client deleted outright goes with this test's book.
    gDbWork.execute(QStringLiteral("DELETE FROM CliCkPersCli WHERE CliCodice = 123"), {}, true);
}

// The export file is named by the code: written for the row the screen analysed while it is still
// under the code, never for the client another operator made under it meanwhile.
TEST_F(ControlloClienteCancellato, LEsportazioneScriveSoloPerLaRigaAnalizzata)
{
    testsupport::FakeLauncher programmi;
    testsupport::ScriptedDialogs box;
    QDir().mkpath(gPathTemp);
    auto s = apri();
    gCodCliente = 200;
    s->AnalizzaCliente(QLatin1Char('P'));
    ASSERT_EQ(s->clienteAnalizzato(), 200);
    const ClienteSchermo letto = s->clienteSchermo();
    const QList<QStringList> righe = check::RigheEsportazioneControllo(gDbWork);
    ASSERT_FALSE(righe.isEmpty());
    const QString file = check::FileEsportazioneControllo(gPathTemp, 200);

    EXPECT_TRUE(check::ScriviEsportazioneControllo(gDbDati, letto, gPathTemp, righe));
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_EQ(programmi.calls.size(), 1u);
    ASSERT_TRUE(QFile::remove(file));

    // Past the screen's gate the other operator deletes him and makes ROSA PIA under 200.
    ASSERT_EQ(altro->eseguiInPausa(2), QString());
    box.answer(forms::vbOK);
    EXPECT_FALSE(check::ScriviEsportazioneControllo(gDbDati, letto, gPathTemp, righe));
    EXPECT_EQ(box.lastBox().prompt, QStringLiteral("IL CLIENTE 200 E' STATO CANCELLATO DA UN ALTRO UTENTE"));
    EXPECT_FALSE(QFile::exists(file)) << "the deleted client's figures under ROSA PIA's code";
    EXPECT_EQ(programmi.calls.size(), 1u);
}

// The same back from the movements of a mandate the check opened, with a movement saved there while
// the other operator acted.
TEST_F(ControlloClienteCancellato, DaiMovimentiDelMandatoIlControlloRianalizzaSoloLaRigaAnalizzata)
{
    const struct {
        const char *nome;
        int passo;
        int cliente;
        const char *nomeDopo; // the name box after the return; empty: no client
    } casi[] = {
        {"only edited", 0, 300, "VERDI LUIGI"},
        {"deleted", 1, 123, ""},
        {"deleted and made again", 2, 200, ""},
    };
    for (const auto &caso : casi) {
        SCOPED_TRACE(caso.nome);
        testsupport::ScriptedDialogs box;
        QString passo = QStringLiteral("<movimenti non aperti>");
        box.onModal(QStringLiteral("EleMovCl"), [&](QDialog &) {
            passo = altro->esegui(caso.passo);
            gDatiModificati = 1;
            return 0;
        });
        auto s = apri();
        gCodCliente = caso.cliente;
        s->AnalizzaCliente(QLatin1Char('='));
        ASSERT_EQ(s->clienteAnalizzato(), caso.cliente);
        const std::size_t prima = box.boxes().size();
        if (!*caso.nomeDopo) box.answer(forms::vbOK);
        s->TDBGrid1[0]->setCurrentCell(0, 2);
        emit s->TDBGrid1[0]->activated(0, 2);
        QApplication::processEvents();
        ASSERT_EQ(passo, QString());
        QStringList detti;
        for (std::size_t i = prima; i < box.boxes().size(); ++i)
            detti << box.boxes()[i].prompt;
        if (*caso.nomeDopo) {
            EXPECT_EQ(detti, QStringList());
            EXPECT_EQ(s->Txt[2]->text().trimmed(), QString::fromLatin1(caso.nomeDopo));
            EXPECT_EQ(s->clienteAnalizzato(), caso.cliente);
        } else {
            EXPECT_EQ(detti,
                      QStringList{QStringLiteral("IL CLIENTE %1 E' STATO CANCELLATO DA UN ALTRO UTENTE")
                                      .arg(caso.cliente)});
            EXPECT_TRUE(s->Txt[1]->text().trimmed().isEmpty());
            EXPECT_TRUE(s->Txt[2]->text().trimmed().isEmpty());
            EXPECT_EQ(s->clienteAnalizzato(), 0);
            EXPECT_EQ(gCodCliente, 0);
        }
        s.reset();
        gDatiModificati = 0;
    }
    gDbWork.execute(QStringLiteral("DELETE FROM CliCkPersCli WHERE CliCodice = 123"), {}, true);
}

// A typed code names that client: leaving his name, which another client shares, asks nothing; a
// name typed that several clients begin with opens the list on the client the code box shows.
TEST_F(SchermoControllo, UnOmonimoNonPrendeIlPostoDelClienteDigitato)
{
    gDbDati.execute(QStringLiteral("INSERT INTO Clienti (CliCodice, CliRagsoc) VALUES (125, 'ROSSI MARIO')"),
                    {}, true);
    const ServiziClienti prima = ServiziCliente();
    int liste = 0;
    std::vector<std::int32_t> preferiti;
    ServiziCliente().preferitoNellaLista = [&](std::int32_t codice) { preferiti.push_back(codice); };
    ServiziCliente().scegliDaLista = [&](const QString &, QWidget *) {
        ++liste;
        return preferiti.empty() ? 0 : preferiti.back();
    };
    testsupport::ScriptedDialogs box;
    auto s = apri();
    digitaELascia(s->Txt[1], QStringLiteral("123"));
    ASSERT_EQ(s->clienteAnalizzato(), 123);
    ASSERT_EQ(s->Txt[2]->text(), QStringLiteral("ROSSI MARIO"));
    s->Txt[2]->setFocus();
    QApplication::processEvents();
    QTest::keyClick(s->Txt[2], Qt::Key_Return);
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(liste, 0);
    EXPECT_EQ(s->clienteAnalizzato(), 123);

    digitaELascia(s->Txt[2], QStringLiteral("ROSSI M"));
    EXPECT_EQ(liste, 1);
    EXPECT_EQ(preferiti, std::vector<std::int32_t>{123});
    EXPECT_EQ(s->clienteAnalizzato(), 123);
    EXPECT_EQ(s->Txt[1]->text().trimmed(), QStringLiteral("123"));
    EXPECT_TRUE(box.boxes().empty());
    ServiziCliente() = prima;
}

} // namespace

namespace
{

// The client search opened with F4 and left without a pick: the screen still shows its client,
// and "Esponi Valori" and the colours' confirm still write their keys and analyse him again.
TEST_F(SchermoControllo, RicercaAnnullataLasciaIlClienteDelloSchermo)
{
    testsupport::ScriptedDialogs box;
    box.onModal(QStringLiteral("ChkCli"), [](QDialog &) { return 0; });
    auto s = apri();
    s->AnalizzaCliente(QLatin1Char('P'));
    ASSERT_EQ(s->clienteAnalizzato(), 200);
    testapp::clicca(s->Txt[1]);
    QApplication::processEvents();
    QTest::keyClick(s->Txt[1], Qt::Key_F4);
    QApplication::processEvents();
    EXPECT_EQ(s->Txt[1]->text().trimmed(), QStringLiteral("200"));
    EXPECT_EQ(gCodCliente, 200);

    s->ApriParametri();
    azzeraAnalizzati();
    s->chkValori->click();
    EXPECT_EQ(chiave("VediValori"), QStringLiteral("1"));
    EXPECT_EQ(analizzato(200), QStringLiteral("C"));
    testapp::premi(QApplication::focusWidget(), Qt::Key_F2);

    gCodCliente = 0;
    s->ApriColori();
    azzeraAnalizzati();
    s->cmdColorSN[0]->click();
    EXPECT_EQ(chiave("CHKCOLORMINFR"), QStringLiteral("255"));
    EXPECT_EQ(analizzato(200), QStringLiteral("C"));
    EXPECT_TRUE(box.boxes().empty());
}

// What the check stored for the client: invested and balance.
std::pair<double, double> cifreMemorizzate(int cliente)
{
    dao::Recordset rs = gDbWork.openRecordset(
        QStringLiteral("SELECT CliInvestito, CliSaldo FROM CliCkPersCli WHERE CliCodice = ?"),
        dao::RecordsetType::Snapshot, {dao::Value(static_cast<long long>(cliente))});
    return rs.eof() ? std::pair{-1.0, -1.0} : std::pair{rs.field(0).toDouble(), rs.field(1).toDouble()};
}

// Client 200's situation opened with F11 and a later start typed there: back in the check, every
// view option analyses his own period again, as does a check whose extract another screen refilled
// for someone else meanwhile. He stays 1.000 paid in, worth 1.200, with no message.
TEST_F(SchermoControllo, UnAltroPeriodoNellaSituazioneNonEntraNelControllo)
{
    // The real situation, for this test only.
    struct Ripristino {
        ParametriProgramma parametri = gParametri;
        QString tipo = gTipoEC[0];
        ~Ripristino()
        {
            Schermi().registra(Schermo::SitCliente, {});
            gParametri = parametri;
            gTipoEC[0] = tipo;
        }
    } ripristino;
    RegistraSchermiSituazione();
    gParametri = ParametriPredefiniti();
    gLenMaxMandato = 8;
    gTipoEC[0] = QStringLiteral("TUTTI");
    testsupport::ScriptedDialogs box;
    box.onModal(QStringLiteral("EspMarry"), [](QDialog &) { return int(QDialog::Accepted); });
    auto s = apri();
    digitaELascia(s->Txt[1], QStringLiteral("200"));
    ASSERT_EQ(s->clienteAnalizzato(), 200);
    ASSERT_EQ(cifreMemorizzate(200), (std::pair{1000.0, 1200.0}));

    // The situation of a period starting after his payment: 1.200 held at its start.
    const std::int32_t inizio2024 = std::int32_t(vb::DateSerial(2024, 1, 1).day());
    const auto situazioneDal2024 = [&] {
        std::int32_t dalVisto = 0;
        box.onModal(QStringLiteral("SitCliente"), [&](QDialog &d) {
            auto &sit = static_cast<SitCliente &>(d);
            sit.show();
            QApplication::processEvents();
            if (!sit.stato().attivata) sit.Attivazione();
            sit.Txt[3]->setText(QStringLiteral("01"));
            sit.Txt[4]->setText(QStringLiteral("01"));
            sit.Txt[5]->setFocus();
            QApplication::processEvents();
            sit.Txt[5]->setText(QStringLiteral("2024"));
            sit.chkVisita->setFocus();
            QApplication::processEvents();
            QApplication::processEvents();
            dalVisto = sit.situazione().mDataDal;
            sit.close();
            return int(QDialog::Accepted);
        });
        QTest::keyClick(s->Txt[1], Qt::Key_F11);
        QApplication::processEvents();
        EXPECT_EQ(dalVisto, inizio2024) << "the situation extracted its own period";
    };
    const auto altroClienteNelLavoro = [] {
        // As the limits editor beside the check does: client 300's extract in the shared table.
        check::ControlloPersonalizzazione(WorkspacePredefinito(), check::OpzioniControllo{})
            .EstraiMovimenti(300, 2, 109574);
    };
    const struct {
        const char *nome;
        std::function<void()> prima;
        std::function<void(CkPersCl &)> opzione;
    } casi[] = {
        {"Lordo", situazioneDal2024,
         [](CkPersCl &c) {
             c.Combo1->setCurrentIndex(1);
             emit c.Combo1->activated(1);
         }},
        {"Netto", situazioneDal2024,
         [](CkPersCl &c) {
             c.Combo1->setCurrentIndex(0);
             emit c.Combo1->activated(0);
         }},
        {"percentage base", situazioneDal2024,
         [](CkPersCl &c) {
             const int i = c.cmbPercAss->currentIndex() == 0 ? 1 : 0;
             c.cmbPercAss->setCurrentIndex(i);
             emit c.cmbPercAss->activated(i);
         }},
        {"adjustment", situazioneDal2024, [](CkPersCl &c) { c.optAdeg[0]->click(); }},
        {"mandates", situazioneDal2024, [](CkPersCl &c) { c.optMand[1]->click(); }},
        {"extract refilled by another screen", altroClienteNelLavoro,
         [](CkPersCl &c) { c.optMand[0]->click(); }},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        c.prima();
        gDbWork.execute(QStringLiteral("UPDATE CliCkPersCli SET CliInvestito = 0, CliSaldo = 0"), {}, true);
        c.opzione(*s);
        QApplication::processEvents();
        EXPECT_EQ(cifreMemorizzate(200), (std::pair{1000.0, 1200.0}));
        EXPECT_EQ(mandatiEstratti(), QStringList{QStringLiteral("M200")});
        EXPECT_EQ(s->Txt[1]->text().trimmed(), QStringLiteral("200"));
        EXPECT_TRUE(box.boxes().empty()) << box.lastBox().prompt.toStdString();
    }
}

} // namespace

// A wrong code typed and, at once, a click the client gate refuses (the press and the release
// handled together, as on a busy machine): one message, and the box still checks what is typed
// next as it is left. With the parameters open from the box (its next leave skipped) or from the
// grid, on a choice of the panel and on its close.
// A click on a control of the parameters panel, with a code typed in the box and not left: a
// choice that acts on the client is held up by the gate with the box's message, "CHI&UDI" closes
// the panel without checking the box; either way the box's own check is not spent, and the right
// code typed and the box left analyses that client.
TEST_F(SchermoControllo, UnClicSullaCasellaDigitataNonSpegneIlControlloDellaCasella)
{
    struct Caso {
        const char *nome;
        bool dallaCasella;
        std::function<QWidget *(CkPersCl &)> bottone;
        bool rifiutato;
    };
    const auto chiudi = [](CkPersCl &s) -> QWidget * { return s.Command1; };
    const std::vector<Caso> casi{
        {"F5 dalla casella, CHIUDI", true, chiudi, false},
        {"F5 dalla griglia, CHIUDI", false, chiudi, false},
        {"F5 dalla griglia, Valori", false, [](CkPersCl &s) -> QWidget * { return s.chkValori; }, true},
    };
    const auto giri = [] {
        for (int i = 0; i < 4; ++i)
            QApplication::processEvents();
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        testsupport::ScriptedDialogs box;
        if (c.rifiutato) box.answer(forms::vbOK);
        auto s = apri();
        s->Txt[1]->setFocus();
        giri();
        s->Txt[1]->setText(QStringLiteral("200"));
        lascia(*s, 1);
        ASSERT_EQ(s->clienteAnalizzato(), 200);
        if (!c.dallaCasella) {
            s->TDBGrid1[0]->setFocus(Qt::MouseFocusReason);
            giri();
            QTest::keyClick(s->TDBGrid1[0], Qt::Key_F5);
            giri();
        }
        s->Txt[1]->setFocus(Qt::MouseFocusReason);
        giri();
        s->Txt[1]->setText(QStringLiteral("999"));
        if (c.dallaCasella) {
            QTest::keyClick(s->Txt[1], Qt::Key_F5);
            giri();
        }
        ASSERT_TRUE(s->pctParam->isVisible());
        QTest::mouseClick(c.bottone(*s), Qt::LeftButton);
        giri();
        if (c.rifiutato) {
            ASSERT_EQ(box.boxes().size(), 1u);
            EXPECT_EQ(box.lastBox().prompt, QStringLiteral("CODICE CLIENTE INESISTENTE"));
            EXPECT_TRUE(s->Txt[1]->hasFocus());
        } else {
            EXPECT_TRUE(box.boxes().empty()) << box.lastBox().prompt.toStdString();
            EXPECT_FALSE(s->pctParam->isVisible());
            EXPECT_EQ(s->Txt[1]->text(), QStringLiteral("999"));
            s->Txt[1]->setFocus(Qt::MouseFocusReason);
            giri();
        }
        EXPECT_EQ(s->clienteAnalizzato(), 200);
        // The right code, and the box left for the mandates: he is analysed.
        const std::size_t prima = box.boxes().size();
        s->Txt[1]->setText(QStringLiteral("300"));
        s->TDBGrid1[0]->setFocus(Qt::MouseFocusReason);
        giri();
        EXPECT_EQ(box.boxes().size(), prima);
        EXPECT_EQ(s->clienteAnalizzato(), 300);
        EXPECT_EQ(s->Txt[2]->text().trimmed(), QStringLiteral("VERDI LUCA"));
    }
}

namespace
{

// What the screen shows after a control acted: whom it analysed, what the boxes and the counter
// show, the messages given and which panel is open.
struct EsitoControllo {
    std::int32_t analizzato = 0;
    QString codice, nome, posizione;
    std::vector<QString> messaggi;
    bool parametri = false, giorni = false, elenco = false;
};

void confronta(const EsitoControllo &clic, const EsitoControllo &tasto)
{
    EXPECT_EQ(clic.analizzato, tasto.analizzato);
    EXPECT_EQ(clic.codice, tasto.codice);
    EXPECT_EQ(clic.nome, tasto.nome);
    EXPECT_EQ(clic.posizione, tasto.posizione);
    EXPECT_EQ(clic.messaggi, tasto.messaggi);
    EXPECT_EQ(clic.parametri, tasto.parametri);
    EXPECT_EQ(clic.giorni, tasto.giorni);
    EXPECT_EQ(clic.elenco, tasto.elenco);
}

} // namespace

// Every control of the check that acts on no client typed in the box (the four moves through the
// list, the parameters and their "CHI&UDI", the recent days' "&CONFERMA", the list), by a click
// and by its key, over the analysed ROSSI MARIO with nothing typed, with a code that names no
// client and with another listed client typed and the box not left: the click does what the key
// does, and neither checks nor analyses the typed code on the way.
TEST_F(SchermoControllo, UnClicFaCioCheFaIlSuoTasto)
{
    struct Controllo {
        const char *nome;
        std::function<void(CkPersCl &)> prima; // before the code is typed
        std::function<void(CkPersCl &)> dopo;  // after it, before the control
        std::function<void(CkPersCl &)> clic;
        std::function<void(CkPersCl &)> tasto;
        std::function<QAbstractButton *(CkPersCl &)> bottone; // held down by its key a while
        std::int32_t cliente;                                 // analysed after it
        const char *posizione;
        // With the code box emptied, when that differs: no client is current, and the move
        // that needs one stays on the row's client.
        std::int32_t clienteSenzaCodice = 0;
        const char *posizioneSenzaCodice = nullptr;
    };
    const auto freccia = [](int k) {
        return [k](CkPersCl &) { testapp::premi(QApplication::focusWidget(), k, Qt::AltModifier); };
    };
    const auto lettera = [](int k) {
        return [k](CkPersCl &s) { QTest::keyClick(s.windowHandle(), Qt::Key(k), Qt::AltModifier); };
    };
    const auto voceBarra = [](QAction *CkPersCl::*voce) {
        return [voce](CkPersCl &s) {
            QTest::mouseClick(s.menu, Qt::LeftButton, {}, s.menu->actionGeometry(s.*voce).center());
        };
    };
    const auto f5 = [](CkPersCl &) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5); };
    const std::vector<Controllo> controlli{
        {"imgPrimo", nullptr, nullptr, [](CkPersCl &s) { testapp::clicca(s.imgPrimo); },
         freccia(Qt::Key_Left), nullptr, 200, "1"},
        {"imgLeft", nullptr, nullptr, [](CkPersCl &s) { testapp::clicca(s.imgLeft); }, freccia(Qt::Key_Up),
         nullptr, 200, "1"},
        {"imgRight", nullptr, nullptr, [](CkPersCl &s) { testapp::clicca(s.imgRight); },
         freccia(Qt::Key_Down), nullptr, 300, "3", 123, "2"},
        {"imgUltimo", nullptr, nullptr, [](CkPersCl &s) { testapp::clicca(s.imgUltimo); },
         freccia(Qt::Key_Right), nullptr, 300, "3"},
        // Alt+U is shared there with the screen's own letters (it only selects): F2 is the panel's key.
        {"CHI&UDI dopo F5 dalla casella", nullptr, f5, [](CkPersCl &s) { testapp::clicca(s.Command1); },
         [](CkPersCl &) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2); },
         [](CkPersCl &s) -> QAbstractButton * { return s.Command1; }, 123, "2"},
        {"&CONFERMA dei giorni recenti", [](CkPersCl &s) { s.ApriGiorni(); }, nullptr,
         [](CkPersCl &s) { testapp::clicca(s.cmdGiovane[1]); }, lettera(Qt::Key_C),
         [](CkPersCl &s) -> QAbstractButton * { return s.cmdGiovane[1]; }, 200, "1"},
        {"&Parameti", nullptr, nullptr,
         [](CkPersCl &s) {
             QTest::mouseClick(s.menu, Qt::LeftButton, {},
                               s.menu->actionGeometry(s.Mcp_utilita->menuAction()).center());
             QApplication::processEvents();
             QTest::mouseClick(s.Mcp_utilita, Qt::LeftButton, {},
                               s.Mcp_utilita->actionGeometry(s.Mcp_param).center());
         },
         f5, nullptr, 123, "2"},
        {"&Elenco", nullptr, nullptr, voceBarra(&CkPersCl::Mcp_elenco), lettera(Qt::Key_E), nullptr, 123,
         "2"},
    };
    const auto giri = [] {
        for (int i = 0; i < 4; ++i)
            QApplication::processEvents();
    };
    // What is in the boxes when the control acts: nothing typed, a code of no client, another
    // listed client, a name typed in the name box, a key typed and taken back in the code box, the
    // code box emptied.
    enum class Modo { Sostituisci, RipresoInCoda, Svuota };
    struct Digitato {
        const char *nome;
        int casella;
        const char *testo;
        Modo modo;
    };
    const std::vector<Digitato> stati{{"nulla", 1, "", Modo::Sostituisci},
                                      {"999", 1, "999", Modo::Sostituisci},
                                      {"300", 1, "300", Modo::Sostituisci},
                                      {"VERDI nel nome", 2, "VERDI", Modo::Sostituisci},
                                      {"4 e Backspace", 1, "4", Modo::RipresoInCoda},
                                      {"casella svuotata", 1, "", Modo::Svuota}};
    const auto prova = [&](const Controllo &c, const Digitato &digitato, bool conClic) {
        EsitoControllo e;
        testsupport::ScriptedDialogs box;
        auto s = apri();
        s->Txt[1]->setFocus();
        giri();
        s->Txt[1]->setText(QStringLiteral("123"));
        lascia(*s, 1);
        EXPECT_EQ(s->clienteAnalizzato(), 123);
        if (c.prima) c.prima(*s);
        giri();
        s->Txt[std::size_t(digitato.casella)]->setFocus(Qt::MouseFocusReason);
        giri();
        QLineEdit *casella = s->Txt[std::size_t(digitato.casella)];
        if (digitato.modo == Modo::RipresoInCoda) {
            casella->end(false);
            testapp::digita(QString::fromLatin1(digitato.testo));
            testapp::premi(casella, Qt::Key_Backspace);
        } else if (digitato.modo == Modo::Svuota) {
            casella->selectAll();
            testapp::premi(casella, Qt::Key_Backspace);
        } else if (*digitato.testo) {
            casella->selectAll();
            testapp::digita(QString::fromLatin1(digitato.testo));
        }
        if (c.dopo) c.dopo(*s);
        giri();
        (conClic ? c.clic : c.tasto)(*s);
        giri();
        if (c.bottone) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return !c.bottone(*s)->isDown(); }));
        }
        giri();
        e.analizzato = s->clienteAnalizzato();
        e.codice = s->Txt[1]->text().trimmed();
        e.nome = s->Txt[2]->text().trimmed();
        e.posizione = s->LbRec[0]->text();
        for (const auto &b : box.boxes())
            e.messaggi.push_back(b.prompt);
        e.parametri = s->pctParam->isVisible();
        e.giorni = s->pctGiovane->isVisible();
        e.elenco = s->PctGrdCli->isVisible();
        return e;
    };
    for (const Controllo &c : controlli)
        for (const Digitato &digitato : stati) {
            SCOPED_TRACE(std::string(c.nome) + " dopo " + digitato.nome);
            const EsitoControllo clic = prova(c, digitato, true);
            const EsitoControllo tasto = prova(c, digitato, false);
            confronta(clic, tasto);
            EXPECT_TRUE(clic.messaggi.empty()) << clic.messaggi.front().toStdString();
            const bool senzaCodice = digitato.modo == Modo::Svuota && c.clienteSenzaCodice;
            EXPECT_EQ(clic.analizzato, senzaCodice ? c.clienteSenzaCodice : c.cliente);
            EXPECT_EQ(clic.posizione,
                      QString::fromLatin1(senzaCodice ? c.posizioneSenzaCodice : c.posizione));
        }
}

namespace
{

// The limits stored for a client for the first time: the check reloads its list and holds no client
// any more, nor his figures in the grids. F4 on the client box opens the search on the screen's
// client by name and tax code.
TEST_F(SchermoControllo, SenzaClienteNelleCaselleNienteNelleGriglieEF4PassaIlCodiceFiscale)
{
    testsupport::ScriptedDialogs box;
    gDbDati.execute(
        QStringLiteral("UPDATE Clienti SET CliCodiceFiscale = 'BNCNNA70A41F205X' WHERE CliCodice = 200"));
    auto s = apri();
    s->Txt[1]->setFocus();
    QApplication::processEvents();
    s->Txt[1]->setText(QStringLiteral("200"));
    lascia(*s, 1);
    ASSERT_EQ(s->clienteAnalizzato(), 200);
    ASSERT_GT(righeLavoro(), 0);

    QString nome, codiceFiscale;
    box.onModal(QStringLiteral("ChkCli"), [&](QDialog &) {
        nome = gCliRagsoc.text().trimmed();
        codiceFiscale = gCliCodiceFiscale.text().trimmed();
        return 0;
    });
    s->Txt[1]->setFocus();
    QApplication::processEvents();
    QTest::keyClick(s->Txt[1], Qt::Key_F4);
    QApplication::processEvents();
    EXPECT_EQ(nome, QStringLiteral("BIANCHI ANNA"));
    EXPECT_EQ(codiceFiscale, QStringLiteral("BNCNNA70A41F205X"));
    EXPECT_EQ(s->clienteAnalizzato(), 200);

    // Back from the limits editor, which stored a client for the first time.
    gDatiModificati = 2;
    s->Attivazione();
    QApplication::processEvents();
    EXPECT_EQ(s->Txt[1]->text().trimmed(), QString());
    EXPECT_EQ(s->clienteAnalizzato(), 0);
    EXPECT_EQ(righeLavoro(), 0);
    for (int g = 0; g < 3; ++g) {
        s->modelloDettaglio(g)->fetchAll();
        EXPECT_EQ(s->modelloDettaglio(g)->rowCount(), 0) << g;
    }
    EXPECT_TRUE(box.boxes().empty()) << box.lastBox().prompt.toStdString();
}

} // namespace
