// The pension situation screen driven as its user does: opened from the client situation (its
// period and work table taken over, its own extraction kept apart) or bare, the period checks with
// the box the focus returns to, net or gross, the display currency, the layout of the columns, the
// base-data panel's refresh and a fund table that will not open.
#include "../data/AmbienteDati.h"
#include "support/AltroOperatore.h"
#include "support/BoxModali.h"
#include "support/CartellaSorgenti.h"
#include "support/Eventi.h"
#include "support/FakeLauncher.h"
#include "support/Libro.h"
#include "support/QStringPrinter.h"

#include "common/Impostazioni.h"
#include "data/RecordLetto.h"
#include "pensions/PannelloDatiBase.h"
#include "pensions/Pensioni.h"
#include "pensions/engine/DatiBaseFondo.h"
#include "platform/dao/Workspace.h"
#include "platform/forms/Twips.h"
#include "platform/grid/TextGrid.h"
#include "platform/report/PreviewWindow.h"
#include "platform/vb/Format.h"
#include "platform/vb/MsgBox.h"
#include "reports/engine/LayoutElenchi.h"
#include "situation/engine/GrigliaSituazione.h"
#include "ui/CampoData.h"
#include "ui/GlobaliSchermo.h"
#include "ui/Periodi.h"
#include "ui/Posizionamento.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>
#include <vector>

using namespace nivaro;
using testsupport::D;

namespace
{

// The base data saved as the pension panel saves them: against the data it read when it opened.
bool salvaComeLetti(const dao::Database &dati, const QString &mandato, const QString &note,
                    const std::array<double, 8> &importi)
{
    return SalvaDatiBase(dati, mandato, note, importi, LeggiDatiBase(dati, mandato)).stato ==
           EsitoDatiBase::Stato::Salvati;
}

constexpr long kAl = D + 100;

class PensioniTest : public testdati::AmbienteDati
{
  protected:
    void SetUp() override
    {
        AmbienteDati::SetUp();
        apri();
        gParametro = 0;
        gInRicerca = false;
        gMostraChiusi = 0;
        gTipoPeriodo = 0;
        gDatiModificati = 0;
        gCodBase = gCodEuro;
        gPathIni = cartella.filePath(QStringLiteral("NivaroPP.ini"));
        libro.cliente(1, QStringLiteral("ROSSI MARIO"));
        esegui(QStringLiteral("UPDATE Clienti SET CliEta = 62 WHERE CliCodice = 1"));
        const QString otto = QStringLiteral("8");
        libro.categoria(QStringLiteral("PREV1"), otto);
        libro.prodotto(QStringLiteral("PF1"), QStringLiteral("EUR"), QStringLiteral("PREV1"), otto);
        libro.prodotto(QStringLiteral("PF2"), QStringLiteral("EUR"), QStringLiteral("PREV1"), otto);
        esegui(QStringLiteral("UPDATE TabProdotti SET Descrizione = 'FONDO ' || Codice"));
        libro.indice(QStringLiteral("PF1"), kAl, 12);
        libro.indice(QStringLiteral("PF2"), kAl, 11);
        libro.mandato(QStringLiteral("F1"), QStringLiteral("PF1"));
        libro.mandato(QStringLiteral("F2"), QStringLiteral("PF2"));
        libro.versamento(QStringLiteral("F1"), D, 1000, 100);
        libro.versamento(QStringLiteral("F2"), D + 10, 500, 50);
        // What the client situation extracted: F1 only.
        libro.versamento(QStringLiteral("F1"), D, 1000, 100, {.tabella = QStringLiteral("MovCliente")});
    }

    // The screen as the client situation opens it.
    std::unique_ptr<Pensioni> daSituazione()
    {
        gCodCliente = 1;
        gDataDal = std::int32_t(D - 10);
        gDataAl = std::int32_t(kAl);
        gTabMovTemp = QStringLiteral("MovCliente");
        gProvenienza = 70;
        return mostra();
    }
    std::unique_ptr<Pensioni> mostra()
    {
        auto p = std::make_unique<Pensioni>();
        p->show();
        p->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(p.get()));
        QApplication::processEvents();
        return p;
    }
    // The grid rows of the funds (not their category, annuity, capital or total rows).
    static std::vector<int> righeFondi(const Pensioni &p)
    {
        std::vector<int> r;
        const auto &righe = p.stato().griglia.righe;
        for (std::size_t i = 0; i < righe.size(); ++i)
            if (righe[i].tipo == TipoRigaFondi::Mandato) r.push_back(int(i) + 1);
        return r;
    }
    static QStringList fondi(const Pensioni &p)
    {
        QStringList r;
        for (const int i : righeFondi(p))
            r << p.Grid1->TextMatrix(i, p.Grid1->Cols() - 1);
        return r;
    }
    // The balance of the n-th fund, from 1.
    static QString saldo(const Pensioni &p, int fondo)
    {
        const std::vector<int> righe = righeFondi(p);
        if (fondo < 1 || fondo > int(righe.size())) return QStringLiteral("(nessun fondo)");
        return p.Grid1->TextMatrix(righe[std::size_t(fondo - 1)], 9).trimmed();
    }
    // A double click in the middle of a cell, after its press.
    static void doppioClick(Pensioni &p, int riga, int colonna)
    {
        p.Grid1->setTopRow(1);
        const QRect cella = p.Grid1->cellRect(riga, colonna);
        ASSERT_FALSE(cella.isEmpty());
        const QPointF punto(cella.center());
        const QPointF globale = p.Grid1->viewport()->mapToGlobal(punto);
        QMouseEvent premuto(QEvent::MouseButtonPress, punto, globale, Qt::LeftButton, Qt::LeftButton,
                            Qt::NoModifier);
        QMouseEvent doppio(QEvent::MouseButtonDblClick, punto, globale, Qt::LeftButton, Qt::LeftButton,
                           Qt::NoModifier);
        QApplication::sendEvent(p.Grid1->viewport(), &premuto);
        QApplication::sendEvent(p.Grid1->viewport(), &doppio);
        QApplication::processEvents();
    }
    static void scrivi(QLineEdit *box, const QString &testo)
    {
        box->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClicks(box, testo);
        QApplication::processEvents();
    }
    // A key as the user presses it on the grid.
    static void tasto(Pensioni &p, Qt::Key k)
    {
        p.Grid1->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
        QTest::keyClick(QApplication::focusWidget(), k);
        QApplication::processEvents();
    }
    static void lascia(Pensioni &p)
    {
        p.Combo1->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        QApplication::processEvents();
    }
    long long righe(const char *tabella)
    {
        return conta(QStringLiteral("SELECT COUNT(*) FROM ") + QString::fromLatin1(tabella));
    }

    testsupport::Registro libro{[] { return gDbDati; }};
    QTemporaryDir cartella;
    testsupport::ScriptedDialogs dialoghi;
};

// The pensionable age shows as the client record shows it: 0 (a row written elsewhere) and 49 (the
// record's blank entry) are no age and show blank.
TEST_F(PensioniTest, ThePensionableAgeShowsBlankWhereTheClientRecordDoes)
{
    const struct {
        int eta;
        const char *mostrata;
    } casi[] = {{0, ""}, {49, ""}, {50, "50"}, {62, "62"}, {75, "75"}};
    for (const auto &c : casi) {
        SCOPED_TRACE(c.eta);
        esegui(QStringLiteral("UPDATE Clienti SET CliEta = ? WHERE CliCodice = 1"), {dao::Value(c.eta)});
        auto p = daSituazione();
        EXPECT_EQ(p->lbEta->text(), QString::fromLatin1(c.mostrata));
    }
}

TEST_F(PensioniTest, FromTheSituationItValuesItsTableThenExtractsIntoItsOwn)
{
    auto p = daSituazione();
    EXPECT_FALSE(p->Txt[1]->isEnabled());
    EXPECT_FALSE(p->Txt[2]->isEnabled());
    EXPECT_EQ(p->Txt[2]->text(), "ROSSI MARIO");
    EXPECT_EQ(p->lbEta->text(), "62");
    EXPECT_EQ(p->windowTitle(), "SITUAZIONE FONDI PENSIONE  (da altra funzione)   | ");
    const vb::Date dal(D - 10), al(kAl);
    EXPECT_EQ(p->dataDal->data(), dal.serial());
    EXPECT_EQ(p->dataAl->data(), al.serial());
    EXPECT_EQ(fondi(*p), QStringList{"F1"}) << "the first view is valued on the opener's table";
    EXPECT_EQ(righe("MovPensione"), 0);
    EXPECT_EQ(gTabMovTemp, "MovCliente");
    EXPECT_EQ(saldo(*p, 1), "1.200,00");
    EXPECT_FALSE(p->Mp_SitCliente->isVisible()) << "the situation is the opener";
    EXPECT_TRUE(p->Mp_Varie->menuAction()->isVisible());
    EXPECT_TRUE(p->Mp_Scheda->isVisible());
    EXPECT_FALSE(p->Mp_Foglio->menuAction()->isVisible());

    // A changed to-year extracts into the screen's own table.
    scrivi(p->Txt[8], QString::number(vb::Year(vb::Date(kAl)) + 1));
    lascia(*p);
    EXPECT_EQ(fondi(*p), (QStringList{"F1", "F2"}));
    EXPECT_EQ(righe("MovPensione"), 2);
    EXPECT_EQ(righe("MovCliente"), 1) << "the opener's table is untouched";
    EXPECT_EQ(gTabMovTemp, "MovPensione");
    EXPECT_TRUE(dialoghi.boxes().empty());
    QTest::mouseClick(p->CmdRp, Qt::LeftButton);
    EXPECT_EQ(gTabMovTemp, "MovCliente") << "the opener's table is given back";
}

// "&USCITA" and the menu "&Uscita" share Alt+U and do the same: the first press leaves, as the
// button does, and the opener's table is given back.
TEST_F(PensioniTest, AltULeavesAtOnce)
{
    auto p = daSituazione();
    QTest::keyClick(p->windowHandle(), Qt::Key_U, Qt::AltModifier);
    // The button's click shows as the mouse's does, pressed a moment first.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !p->isVisible(); }, 30000));
    EXPECT_EQ(gTabMovTemp, "MovCliente");
    EXPECT_TRUE(dialoghi.boxes().empty());
}

TEST_F(PensioniTest, FromTheSituationTheOpeningBalanceColumnHasItsHeading)
{
    // The period starts after the client's first movement: the opener's table holds F1's opening
    // balance at the start.
    const long dal = D + 5;
    gParametri.cauSaldoIniPiu = ParametriPredefiniti().cauSaldoIniPiu;
    esegui(QStringLiteral("DELETE FROM MovCliente"));
    libro.movimento(QStringLiteral("F1"), gCauSaldoIniPiu, dal, 777, 70,
                    {.tabella = QStringLiteral("MovCliente")});
    gCodCliente = 1;
    gDataDal = std::int32_t(dal);
    gDataAl = std::int32_t(kAl);
    gTabMovTemp = QStringLiteral("MovCliente");
    gProvenienza = 70;
    auto p = mostra();
    ASSERT_EQ(fondi(*p), QStringList{"F1"});
    const int colonna = p->stato().layout.colonnaDi(20);
    ASSERT_EQ(colonna, 20);
    EXPECT_EQ(p->Grid1->TextMatrix(0, colonna), "SALDO INIZIALE");
    // Its designed width, or more where the heading needs it in the grid's font.
    EXPECT_GE(p->Grid1->ColWidth(colonna), 1520);
    EXPECT_GT(forms::twipsToPixels(p->Grid1->ColWidth(colonna), p->Grid1),
              QFontMetrics(p->Grid1->font()).horizontalAdvance(QStringLiteral("SALDO INIZIALE")));
    EXPECT_EQ(p->Grid1->TextMatrix(righeFondi(*p).front(), colonna).trimmed(), "777,00");
    EXPECT_TRUE(dialoghi.boxes().empty());
}

// Typing a from-date after the client's first movement brings an opening balance, and its column
// its heading; typing one before it again takes the heading away.
TEST_F(PensioniTest, ATypedFromDateGivesTheOpeningBalanceColumnItsHeading)
{
    gParametri.cauSaldoIniPiu = ParametriPredefiniti().cauSaldoIniPiu;
    libro.indice(QStringLiteral("PF1"), D, 10);
    auto p = daSituazione();
    ASSERT_EQ(fondi(*p), QStringList{"F1"});
    const int colonna = p->stato().layout.colonnaDi(20);
    ASSERT_EQ(colonna, 20);
    EXPECT_EQ(p->Grid1->TextMatrix(0, colonna), "") << "no opening balance from before the first movement";

    const auto giorno = [](long g) { return vb::Format(vb::Date(g), QStringLiteral("dd")); };
    ASSERT_EQ(vb::Month(vb::Date(D + 5)), vb::Month(vb::Date(D - 10)));
    scrivi(p->Txt[3], giorno(D + 5));
    lascia(*p);
    ASSERT_EQ(fondi(*p), (QStringList{"F1", "F2"}));
    EXPECT_EQ(p->Grid1->TextMatrix(0, colonna), "SALDO INIZIALE");
    EXPECT_GE(p->Grid1->ColWidth(colonna), 1520);
    EXPECT_EQ(p->Grid1->TextMatrix(righeFondi(*p).front(), colonna).trimmed(), "1.000,00");

    scrivi(p->Txt[3], giorno(D - 10));
    lascia(*p);
    ASSERT_EQ(fondi(*p), (QStringList{"F1", "F2"}));
    EXPECT_EQ(p->Grid1->TextMatrix(0, colonna), "");
    EXPECT_TRUE(dialoghi.boxes().empty());
}

TEST_F(PensioniTest, ThePrintItemsNeedRowsInTheGrid)
{
    auto p = daSituazione();
    ASSERT_EQ(fondi(*p), QStringList{"F1"});
    EXPECT_TRUE(p->Mp_SitFondi->isEnabled());
    EXPECT_TRUE(p->Mp_DettMov->isEnabled());

    // A period before every movement leaves the grid without rows.
    const int anno = vb::Year(vb::Date(D)) - 2;
    scrivi(p->Txt[5], QString::number(anno - 1));
    scrivi(p->Txt[8], QString::number(anno));
    lascia(*p);
    ASSERT_TRUE(fondi(*p).isEmpty());
    EXPECT_FALSE(p->Grid1->isVisible());
    EXPECT_EQ(p->Grid1->Rows(), 1) << "nothing of the last fill behind the hidden grid";
    EXPECT_FALSE(p->Mp_SitFondi->isEnabled());
    EXPECT_FALSE(p->Mp_DettMov->isEnabled());
    p->Mp_DettMov->trigger();
    EXPECT_FALSE(p->Picture1->isVisible()) << "no print panel over an empty grid";

    // Rows again: offered again.
    scrivi(p->Txt[8], QString::number(vb::Year(vb::Date(kAl)) + 1));
    lascia(*p);
    ASSERT_FALSE(fondi(*p).isEmpty());
    EXPECT_TRUE(p->Mp_SitFondi->isEnabled());
    EXPECT_TRUE(p->Mp_DettMov->isEnabled());
}

TEST_F(PensioniTest, OpenedBareTheClientIsTyped)
{
    gCodCliente = 0;
    gTabMovTemp = QStringLiteral("MovCliente");
    gProvenienza = 0;
    auto p = mostra();
    EXPECT_EQ(p->windowTitle(), "SITUAZIONE FONDI PENSIONE   | ");
    EXPECT_TRUE(p->Txt[1]->isEnabled());
    EXPECT_FALSE(p->Grid1->isVisible());
    EXPECT_EQ(gTabMovTemp, "MovPensione");
    EXPECT_TRUE(p->Mp_SitCliente->isVisible());
    EXPECT_FALSE(p->Mp_Varie->menuAction()->isVisible()) << "no client yet";

    scrivi(p->Txt[1], QStringLiteral("1"));
    lascia(*p);
    EXPECT_TRUE(p->Mp_Varie->menuAction()->isVisible());
    EXPECT_EQ(p->Txt[2]->text(), "ROSSI MARIO");
    EXPECT_EQ(p->lbEta->text(), "62");
    EXPECT_TRUE(p->Grid1->isVisible());
    EXPECT_EQ(fondi(*p), (QStringList{"F1", "F2"}));
    EXPECT_EQ(p->Txt[3]->text(), vb::Format(D, QStringLiteral("dd"))) << "the client's first movement";

    // F11 hands the client and the period to the client situation.
    std::int32_t dal = 0, al = 0, cliente = 0, provenienza = -1;
    QWidget *chiamante = nullptr;
    dialoghi.onModal(QStringLiteral("SitCliente"), [&](QDialog &) {
        dal = gDataDal;
        al = gDataAl;
        cliente = gCodCliente;
        provenienza = gProvenienza;
        chiamante = gFormChiamante;
        return 0;
    });
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F11);
    EXPECT_EQ(dialoghi.modalsShown().size(), 1u);
    EXPECT_EQ(chiamante, p.get()) << "the situation is placed over this screen";
    EXPECT_EQ(dal, p->stato().periodoDal);
    EXPECT_EQ(al, p->stato().periodoAl);
    EXPECT_EQ(cliente, 1);
    // The funds' table is no extract the situation can value: it extracts the client itself.
    EXPECT_LT(provenienza, 50);

    // A code typed and not yet checked: that client's funds first, then his situation.
    libro.cliente(2, QStringLiteral("VERDI LUCA"));
    libro.mandato(QStringLiteral("F3"), QStringLiteral("PF2"), 2);
    libro.versamento(QStringLiteral("F3"), D, 300, 30);
    scrivi(p->Txt[1], QStringLiteral("2"));
    dialoghi.onModal(QStringLiteral("SitCliente"), [&](QDialog &) {
        cliente = gCodCliente;
        return 0;
    });
    QTest::keyClick(p->Txt[1], Qt::Key_F11);
    EXPECT_EQ(cliente, 2);
    EXPECT_EQ(p->Txt[2]->text(), "VERDI LUCA");
    EXPECT_EQ(fondi(*p), QStringList{"F3"});

    // Emptying the code passes and nothing is recomputed.
    scrivi(p->Txt[1], QString());
    lascia(*p);
    EXPECT_TRUE(dialoghi.boxes().empty());
}

// A client with no pension fund, or whose funds are all closed while "chiusi" is clear: the screen
// says so where the grid stands, without a box; a client with funds shows the grid and not the line.
TEST_F(PensioniTest, AClientWithoutFundsIsToldSo)
{
    gCodCliente = 0;
    gTabMovTemp = QStringLiteral("MovCliente");
    gProvenienza = 0;
    libro.cliente(2, QStringLiteral("VERDI LUCA"));
    libro.cliente(3, QStringLiteral("BIANCHI ANNA"));
    libro.mandato(QStringLiteral("F3"), QStringLiteral("PF2"), 3);
    libro.versamento(QStringLiteral("F3"), D, 300, 30);
    libro.prelievo(QStringLiteral("F3"), D + 5, 330, 30);
    auto p = mostra();
    EXPECT_FALSE(p->lbNessunFondo->isVisible()) << "no client yet";

    struct Caso {
        const char *cliente;
        bool fondi;
    };
    for (const Caso c : {Caso{"2", false}, Caso{"1", true}, Caso{"3", false}}) {
        scrivi(p->Txt[1], QString::fromLatin1(c.cliente));
        lascia(*p);
        EXPECT_EQ(p->Grid1->isVisible(), c.fondi) << c.cliente;
        EXPECT_EQ(p->lbNessunFondo->isVisible(), !c.fondi) << c.cliente;
        EXPECT_EQ(p->lbNessunFondo->text(), QStringLiteral("NESSUN FONDO PENSIONE PER I DATI IMPOSTATI"));
    }
    // With "chiusi" the closed fund is shown.
    p->CheckClose->click();
    QApplication::processEvents();
    EXPECT_TRUE(p->Grid1->isVisible());
    EXPECT_FALSE(p->lbNessunFondo->isVisible());
    EXPECT_TRUE(dialoghi.boxes().empty());
}

// An opening row the work table refuses: the period's copy is undone with it, and after the box the
// grid shows nothing of the last period under the new dates, and nothing is offered to print; a good
// period shows its funds again.
TEST_F(PensioniTest, AnOpeningRowErrorLeavesNoStaleGrid)
{
    gParametri.cauSaldoIniPiu = ParametriPredefiniti().cauSaldoIniPiu;
    libro.indice(QStringLiteral("PF1"), D, 10);
    auto p = daSituazione();
    const auto giorno = [](long g) { return vb::Format(vb::Date(g), QStringLiteral("dd")); };
    ASSERT_EQ(vb::Month(vb::Date(D + 5)), vb::Month(vb::Date(D - 10)));
    // A period of the screen's own table before the first movement: no opening rows.
    scrivi(p->Txt[3], giorno(D - 9));
    lascia(*p);
    ASSERT_EQ(fondi(*p), (QStringList{"F1", "F2"}));
    ASSERT_TRUE(p->Mp_Stampe->menuAction()->isVisible());

    // The screen's own table is a work table, in the work file this connection has attached.
    esegui(QStringLiteral("CREATE TEMP TRIGGER rifiuta BEFORE INSERT ON work.MovPensione WHEN NEW.MovTipo = "
                          "'S' BEGIN SELECT RAISE(ABORT, 'riga rifiutata'); END"));
    dialoghi.answer(vb::vbOK);
    scrivi(p->Txt[3], giorno(D + 5));
    lascia(*p);
    ASSERT_EQ(dialoghi.boxes().size(), 1u);
    EXPECT_TRUE(dialoghi.lastBox().prompt.startsWith(QStringLiteral("ERRORE IN AGGIORNAMENTO SALDO CLIENTE")))
        << dialoghi.lastBox().prompt.toStdString();
    EXPECT_TRUE(dialoghi.lastBox().prompt.contains(QStringLiteral("riga rifiutata")))
        << dialoghi.lastBox().prompt.toStdString();
    EXPECT_EQ(p->stato().periodoDal, D + 5);
    EXPECT_EQ(righe("MovPensione"), 2) << "the last period's copy is back in the table";
    EXPECT_TRUE(fondi(*p).isEmpty());
    EXPECT_FALSE(p->Grid1->isVisible());
    EXPECT_EQ(p->Grid1->Rows(), 1);
    EXPECT_FALSE(p->Mp_Stampe->menuAction()->isVisible());

    esegui(QStringLiteral("DROP TRIGGER temp.rifiuta"));
    scrivi(p->Txt[3], giorno(D - 10));
    lascia(*p);
    EXPECT_EQ(fondi(*p), (QStringList{"F1", "F2"}));
    EXPECT_TRUE(p->Grid1->isVisible());
    EXPECT_TRUE(p->Mp_Stampe->menuAction()->isVisible());
    EXPECT_EQ(dialoghi.boxes().size(), 1u);
}

TEST_F(PensioniTest, PeriodChecksSendTheFocusToTheDayOfTheirDate)
{
    auto p = daSituazione();
    const struct {
        int casella;
        const char *testo;
        const char *messaggio;
        int fuoco;
    } casi[] = {{3, "32", "GIORNO INIZIALE ERRATO", 3}, {4, "13", "MESE INIZIALE ERRATO", 3},
                {5, "2023", "DATA INIZIALE ERRATA", 3}, {6, "32", "GIORNO FINALE ERRATO", 6},
                {7, "13", "MESE FINALE ERRATO", 6},     {8, "2023", "DATA FINALE ERRATA", 6}};
    for (const auto &c : casi) {
        SCOPED_TRACE(c.messaggio);
        lascia(*p);
        QStringList prima;
        for (int i = 3; i <= 8; ++i)
            prima << p->Txt[std::size_t(i)]->text();
        const std::size_t box = dialoghi.boxes().size();
        // A year box checks its whole date: 31/02 is none.
        if (c.casella == 5 || c.casella == 8) {
            p->Txt[std::size_t(c.casella - 2)]->setText(QStringLiteral("31"));
            p->Txt[std::size_t(c.casella - 1)]->setText(QStringLiteral("02"));
        }
        dialoghi.answer(vb::vbOK);
        // A full day or month box moves on by itself, which checks it.
        scrivi(p->Txt[std::size_t(c.casella)], QString::fromLatin1(c.testo));
        if (dialoghi.boxes().size() == box) lascia(*p);
        ASSERT_EQ(dialoghi.boxes().size(), box + 1);
        EXPECT_EQ(dialoghi.lastBox().prompt, QLatin1String(c.messaggio));
        EXPECT_TRUE(p->Txt[std::size_t(c.fuoco)]->hasFocus());
        for (int i = 3; i <= 8; ++i)
            p->Txt[std::size_t(i)]->setText(prima[i - 3]);
    }
    EXPECT_EQ(righe("MovPensione"), 0) << "no error started an extraction";

    // A box left unchanged starts nothing.
    const std::size_t box = dialoghi.boxes().size();
    scrivi(p->Txt[5], p->Txt[5]->text());
    lascia(*p);
    EXPECT_EQ(righe("MovPensione"), 0);
    EXPECT_EQ(dialoghi.boxes().size(), box);
}

TEST_F(PensioniTest, UpAndDownStepThroughTheBoxesThatTakeTheFocus)
{
    auto p = daSituazione();
    // The client boxes are disabled: from the first date box Up wraps to the last one.
    p->Txt[3]->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    QTest::keyClick(p->Txt[3], Qt::Key_Up);
    EXPECT_TRUE(p->Txt[8]->hasFocus());
    QTest::keyClick(p->Txt[8], Qt::Key_Down);
    EXPECT_TRUE(p->Txt[3]->hasFocus());
    QTest::keyClick(p->Txt[3], Qt::Key_Down);
    EXPECT_TRUE(p->Txt[4]->hasFocus());
    // Home on the grid goes back to the first box that takes the focus.
    p->Grid1->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    QTest::keyClick(p->Grid1, Qt::Key_Home);
    EXPECT_TRUE(p->Txt[3]->hasFocus());
    EXPECT_TRUE(dialoghi.boxes().empty());
    EXPECT_EQ(righe("MovPensione"), 0) << "moving through unchanged boxes starts nothing";
}

// Enter goes by the box entered last from the grid and the net/gross list too: on to the next box
// (round past the client's boxes, disabled under the opener's client), as Tab once the list had the
// focus; on the grid it opens no fund. With the print choices shown it moves nothing.
TEST_F(PensioniTest, EnterGoesByTheBoxEnteredLastFromTheGridAndTheList)
{
    auto p = daSituazione();
    const int riga = righeFondi(*p).at(0);
    const struct {
        const char *nome;
        QWidget *entrato, *su, *fuoco;
    } casi[] = {
        {"the from-month, Enter on the grid", p->Txt[4], p->Grid1, p->Txt[5]},
        {"the to-year, Enter on the grid", p->Txt[8], p->Grid1, p->Txt[3]},
        {"the list, Enter on it", p->Combo1, p->Combo1, p->CheckClose},
        {"the list, Enter on the grid", p->Combo1, p->Grid1, p->Txt[3]},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        c.entrato->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        // The grid on a fund's name, which its double click opens.
        p->Grid1->setRow(riga);
        p->Grid1->setCol(p->stato().layout.colFondo);
        c.su->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        QTest::keyClick(c.su, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), c.fuoco);
        EXPECT_FALSE(p->pctNoteMand->isVisible()) << "Enter opened the fund's base data";
    }
    p->Picture1->apri();
    p->Combo2->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    QTest::keyClick(p->Combo2, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), p->Combo2);
    EXPECT_TRUE(p->Picture1->isVisible());
    EXPECT_TRUE(dialoghi.boxes().empty());
    EXPECT_EQ(righe("MovPensione"), 0) << "moving through unchanged boxes starts nothing";
}

// The base data close with the focus on the grid; the box the focus passes on its way there is
// not entered: Enter from the grid goes on from the panel's box entered last, round past the
// client's boxes to the first period box.
TEST_F(PensioniTest, EnterAfterTheBaseDataCloseGoesOnFromThePanelsBoxEnteredLast)
{
    auto p = daSituazione();
    const int riga = righeFondi(*p).at(0);
    for (const bool f2 : {false, true}) {
        SCOPED_TRACE(f2 ? "F2" : "the exit's click");
        p->Grid1->setFocus(Qt::MouseFocusReason);
        doppioClick(*p, riga, p->stato().layout.colFondo);
        ASSERT_TRUE(p->pctNoteMand->isVisible());
        p->pctNoteMand->TxtImporti[1]->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        if (f2)
            QTest::keyClick(p->pctNoteMand->TxtImporti[1], Qt::Key_F2);
        else
            QTest::mouseClick(p->pctNoteMand->cmdNoteMand[3], Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_FALSE(p->pctNoteMand->isVisible());
        ASSERT_EQ(QApplication::focusWidget(), p->Grid1);
        QTest::keyClick(p->Grid1, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), p->Txt[3]);
    }
    EXPECT_TRUE(dialoghi.boxes().empty());
}

// Up and Down from the grid go by the base data's box entered last too, as Enter does: round past
// the panel's hidden boxes and the client's disabled ones to a period box; the grid keeps its row.
TEST_F(PensioniTest, TheArrowsAfterTheBaseDataCloseGoOnFromThePanelsBoxEnteredLast)
{
    auto p = daSituazione();
    const int riga = righeFondi(*p).at(0);
    const struct {
        const char *nome;
        Qt::Key tasto;
        int casella;
    } casi[] = {
        {"Down", Qt::Key_Down, 3},
        {"Up", Qt::Key_Up, 8},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        p->Grid1->setFocus(Qt::MouseFocusReason);
        doppioClick(*p, riga, p->stato().layout.colFondo);
        ASSERT_TRUE(p->pctNoteMand->isVisible());
        p->pctNoteMand->TxtImporti[1]->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        QTest::mouseClick(p->pctNoteMand->cmdNoteMand[3], Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_FALSE(p->pctNoteMand->isVisible());
        ASSERT_EQ(QApplication::focusWidget(), p->Grid1);
        const int rigaPrima = p->Grid1->Row();
        QTest::keyClick(p->Grid1, c.tasto);
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), p->Txt[std::size_t(c.casella)]);
        EXPECT_EQ(p->Grid1->Row(), rigaPrima);
    }
    EXPECT_TRUE(dialoghi.boxes().empty());
}

// With the base data open, Up and Down go by their box entered last from the panel's buttons too:
// the button keeps neither key.
TEST_F(PensioniTest, TheArrowsInTheBaseDataGoByTheirBoxEnteredLastFromAButton)
{
    auto p = daSituazione();
    const int riga = righeFondi(*p).at(0);
    const struct {
        const char *nome;
        Qt::Key tasto;
        int importo;
    } casi[] = {
        {"Down", Qt::Key_Down, 2},
        {"Up", Qt::Key_Up, 0},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        p->Grid1->setFocus(Qt::MouseFocusReason);
        doppioClick(*p, riga, p->stato().layout.colFondo);
        ASSERT_TRUE(p->pctNoteMand->isVisible());
        p->pctNoteMand->TxtImporti[1]->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        p->pctNoteMand->cmdNoteMand[1]->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        QTest::keyClick(p->pctNoteMand->cmdNoteMand[1], c.tasto);
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), p->pctNoteMand->TxtImporti[std::size_t(c.importo)]);
        QTest::mouseClick(p->pctNoteMand->cmdNoteMand[3], Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_FALSE(p->pctNoteMand->isVisible());
    }
    EXPECT_TRUE(dialoghi.boxes().empty());
}

TEST_F(PensioniTest, NetOrGrossRevaluesWithoutExtracting)
{
    auto p = daSituazione();
    const QString prima = saldo(*p, 1);
    libro.versamento(QStringLiteral("F1"), D + 1, 1000, 100, {.tabella = QStringLiteral("MovCliente")});
    // The basis already shown does nothing.
    p->Combo1->setCurrentIndex(gLordo);
    emit p->Combo1->activated(gLordo);
    EXPECT_EQ(saldo(*p, 1), prima);
    // The other one values the work table again, not the movements.
    const int altro = 1 - gLordo;
    p->Combo1->setCurrentIndex(altro);
    emit p->Combo1->activated(altro);
    EXPECT_EQ(gLordo, altro);
    EXPECT_EQ(saldo(*p, 1), "2.400,00");
    EXPECT_EQ(righe("MovPensione"), 0);

    // Closed positions: valued again too.
    QTest::mouseClick(p->CheckClose, Qt::LeftButton);
    EXPECT_EQ(gMostraChiusi, 1);
    EXPECT_EQ(fondi(*p), QStringList{"F1"});
}

TEST_F(PensioniTest, F7TwiceReturnsToTheFirstCurrency)
{
    auto p = daSituazione();
    int avvisi = 0;
    const auto notizia = [&](QDialog &) {
        ++avvisi;
        return 0;
    };
    dialoghi.onModal(QStringLiteral("nivaro::EspMonB"), notizia);
    dialoghi.onModal(QStringLiteral("nivaro::EspMonB"), notizia);
    const auto f7 = [&p] {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : p.get(), Qt::Key_F7);
    };
    f7();
    EXPECT_EQ(saldo(*p, 1), "2.323.524") << "in lire, without decimals";
    f7();
    EXPECT_EQ(saldo(*p, 1), "1.200,00");
    EXPECT_EQ(avvisi, 2);
    EXPECT_EQ(righe("MovPensione"), 0) << "only the grid is refilled";
}

TEST_F(PensioniTest, TheLayoutNamedInTheIniSetsTheColumns)
{
    SalvaLayout(gDbDati, QStringLiteral("Pensioni"), QStringLiteral("MIO"), {QStringLiteral("0102"), 1});
    ASSERT_FALSE(gPathIni.isEmpty());
    ASSERT_TRUE(
        ScriviIni(gPathIni, QStringLiteral("LAYOUT"), QStringLiteral("Pensioni"), QStringLiteral("MIO")));
    auto p = daSituazione();
    EXPECT_EQ(p->windowTitle(), "SITUAZIONE FONDI PENSIONE  (da altra funzione)   | MIO");
    ASSERT_EQ(p->Grid1->Cols(), 3);
    EXPECT_EQ(p->Grid1->TextMatrix(0, 0), " N. POSIZ.");
    EXPECT_EQ(p->Grid1->TextMatrix(1, 1), "PREV1") << "the category heading";
    EXPECT_EQ(p->Grid1->TextMatrix(2, 0), "F1");
    EXPECT_EQ(p->Grid1->TextMatrix(2, 1), "PF1-FONDO PF1");
    EXPECT_EQ(p->Grid1->FixedCols(), 1);

    ScriviIni(gPathIni, QStringLiteral("LAYOUT"), QStringLiteral("Pensioni"), QStringLiteral("ALTRO"));
    auto q = daSituazione();
    EXPECT_EQ(q->Grid1->Cols(), 25) << "a name without a row: every column";

    // The layout editor: nothing changed keeps the grid; a new choice rebuilds it.
    const auto editor = [&](bool cambiato) {
        return [&, cambiato](QDialog &) {
            EXPECT_FALSE(q->Grid1->isVisible()) << "hidden while the editor is open";
            EXPECT_EQ(gNomeLayout, "ALTRO");
            if (cambiato) {
                gNomeLayout = QStringLiteral("MIO");
                ScriviIni(gPathIni, QStringLiteral("LAYOUT"), QStringLiteral("Pensioni"), gNomeLayout);
            }
            gLayoutCambiato = cambiato;
            return 0;
        };
    };
    dialoghi.onModal(QStringLiteral("GesColon"), editor(false));
    dialoghi.onModal(QStringLiteral("GesColon"), editor(true));
    q->Mp_Layout->trigger();
    EXPECT_EQ(q->Grid1->Cols(), 25);
    EXPECT_TRUE(q->Grid1->isVisible());
    q->Mp_Layout->trigger();
    EXPECT_EQ(q->Grid1->Cols(), 3);
    EXPECT_EQ(q->Grid1->TextMatrix(2, 2), "F1");
    EXPECT_TRUE(q->Grid1->isVisible());
    EXPECT_EQ(q->windowTitle(), "SITUAZIONE FONDI PENSIONE  (da altra funzione)   | MIO");

    // Without a "DATA INI" column the base-data panel shows no start date, not the first column.
    doppioClick(*q, 2, 1);
    ASSERT_TRUE(q->pctNoteMand->isVisible());
    EXPECT_EQ(q->pctNoteMand->lbBase[3]->text(), "");
}

TEST_F(PensioniTest, TheBaseDataPanelsConfirmRevaluesAndIsHandedBack)
{
    auto p = daSituazione();
    p->ApriDatiBase(righeFondi(*p).at(0), QStringLiteral("FONDO PF1"), QStringLiteral("01/01/2023"));
    ASSERT_TRUE(p->pctNoteMand->isVisible());
    EXPECT_EQ(p->pctNoteMand->lbNoteTit->text(), "Fondo  F1  FONDO PF1");
    EXPECT_FALSE(p->Grid1->isEnabled());
    p->pctNoteMand->TxtNote->setPlainText(QStringLiteral("NOTA"));
    QTest::mouseClick(p->pctNoteMand->cmdNoteMand[0], Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_FALSE(p->pctNoteMand->isVisible());
    EXPECT_TRUE(p->Grid1->isEnabled());
    EXPECT_EQ(p->stato().datiModificati, 1);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM FondiPensione WHERE FpMandato = 'F1'")), 1);
    QTest::mouseClick(p->CmdRp, Qt::LeftButton);
    EXPECT_EQ(gDatiModificati, 1) << "handed on to the opener";
}

// "&RIPRISTINA" puts the stored base data back: the panel's "&USCITA" then asks nothing.
TEST_F(PensioniTest, TheBaseDataRestoredAreNoWorkToConfirm)
{
    auto p = daSituazione();
    p->ApriDatiBase(righeFondi(*p).at(0), QStringLiteral("FONDO PF1"), QStringLiteral("01/01/2023"));
    PannelloDatiBase *pannello = p->pctNoteMand;
    ASSERT_TRUE(pannello->isVisible());
    QLineEdit *importo = pannello->TxtImporti[0];
    importo->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    const QString memorizzato = importo->text();
    importo->selectAll();
    QTest::keyClicks(importo, QStringLiteral("9"));
    ASSERT_EQ(importo->text(), "9");
    QTest::mouseClick(pannello->cmdNoteMand[1], Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(importo->text(), memorizzato);
    const std::size_t prima = dialoghi.boxes().size();
    QTest::mouseClick(pannello->cmdNoteMand[3], Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(dialoghi.boxes().size(), prima);
    EXPECT_FALSE(pannello->isVisible());
    EXPECT_TRUE(p->isVisible());
}

// "&MANDATO" reads the stored base data again once the mandate editor closes: notes typed on the
// panel are asked about first. No keeps them and opens no editor; Yes opens it and the stored notes
// come back, with nothing left for the panel's "&USCITA" to ask about.
TEST_F(PensioniTest, TheMandateButtonAsksBeforeReadingTheBaseDataAgain)
{
    esegui(QStringLiteral("UPDATE Mandati SET ManNote = 'NOTA' WHERE ManMandato = 'F1'"));
    for (const int risposta : {vb::vbNo, vb::vbYes}) {
        SCOPED_TRACE(risposta == vb::vbYes ? "Yes" : "No");
        auto p = daSituazione();
        p->ApriDatiBase(righeFondi(*p).at(0), QStringLiteral("FONDO PF1"), QStringLiteral("01/01/2023"));
        PannelloDatiBase *pannello = p->pctNoteMand;
        ASSERT_TRUE(pannello->isVisible());
        ASSERT_EQ(pannello->TxtNote->toPlainText(), "NOTA");
        QTest::mouseClick(pannello->TxtNote->viewport(), Qt::LeftButton);
        QTest::keyClick(pannello->TxtNote, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(pannello->TxtNote, QStringLiteral(" nuova"));
        ASSERT_EQ(pannello->TxtNote->toPlainText(), "NOTA NUOVA");
        const std::size_t prima = dialoghi.boxes().size();
        const std::size_t modali = dialoghi.modalsShown().size();
        dialoghi.answer(risposta);
        if (risposta == vb::vbYes)
            dialoghi.onModal(QStringLiteral("GesMand1"), [](QDialog &) { return int(QDialog::Rejected); });
        QTest::mouseClick(pannello->cmdNoteMand[2], Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_EQ(dialoghi.boxes().size(), prima + 1) << "the notes were read over without a question";
        EXPECT_EQ(dialoghi.lastBox().prompt, "I DATI DIGITATI NON SONO STATI CONFERMATI: LI ABBANDONI?");
        EXPECT_TRUE(pannello->isVisible());
        if (risposta == vb::vbNo) {
            EXPECT_EQ(dialoghi.modalsShown().size(), modali) << "the editor opened";
            EXPECT_EQ(pannello->TxtNote->toPlainText(), "NOTA NUOVA");
            dialoghi.answer(vb::vbYes);
        } else {
            EXPECT_EQ(dialoghi.modalsShown().size(), modali + 1);
            EXPECT_EQ(pannello->TxtNote->toPlainText(), "NOTA");
        }
        const std::size_t dopo = dialoghi.boxes().size();
        QTest::mouseClick(pannello->cmdNoteMand[3], Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_EQ(dialoghi.boxes().size(), dopo + (risposta == vb::vbNo ? 1 : 0));
        EXPECT_FALSE(pannello->isVisible());
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Mandati WHERE ManMandato = 'F1' AND ManNote = "
                                       "'NOTA'")),
                  1)
            << "nothing typed was stored";
    }
}

TEST_F(PensioniTest, CancelOnTheFundTableErrorClosesTheScreen)
{
    esegui(QStringLiteral("DROP TABLE FondiPensione"));
    dialoghi.answer(vb::vbCancel);
    gCodCliente = 1;
    gProvenienza = 0;
    auto p = std::make_unique<Pensioni>();
    EXPECT_TRUE(dialoghi.lastBox().prompt.startsWith("ERRORE IN APERTURA TABELLA 'FONDIPENSIONE'"));
    p->show();
    p->activateWindow();
    QTest::qWait(50);
    QApplication::processEvents();
    EXPECT_FALSE(p->isVisible());
    EXPECT_EQ(righe("MovPensione"), 0) << "nothing computed";
}

} // namespace

// Every heading ("1° VERSAMENTO" with its leading blank, "%inv. NOME FONDO %saldo") and every
// fund's, weight's and total's text reads whole in its column as the grid draws it.
TEST_F(PensioniTest, EveryHeadingAndFigureReadsWhole)
{
    auto p = daSituazione();
    ASSERT_FALSE(righeFondi(*p).empty());
    const grid::TextGrid &g = *p->Grid1;
    const QFontMetrics metriche(g.font());
    for (int c = 0; c < g.Cols(); ++c) {
        if (g.ColWidth(c) < 2) continue;
        const int larga = forms::twipsToPixels(g.ColWidth(c), &g);
        // The heading as drawn: from its first blank, 2 pixels in from the left and 3 from the right.
        QString titolo = g.TextMatrix(0, c);
        while (titolo.endsWith(QLatin1Char(' ')))
            titolo.chop(1);
        EXPECT_LE(metriche.horizontalAdvance(titolo) + 5, larga) << "'" << titolo.toStdString() << "'";
        for (int r = 1; r < g.Rows(); ++r)
            EXPECT_LE(g.textWidth(r, c), larga)
                << r << "," << c << " '" << g.TextMatrix(r, c).toStdString() << "'";
    }
}

TEST_F(PensioniTest, TheGridShowsBaseDataAndItsDoubleClickOpensMovementsOrBaseData)
{
    ASSERT_TRUE(
        salvaComeLetti(gDbDati, QStringLiteral("F1"), QStringLiteral("NOTA"), {0, 0, 0, 0, 0, 0, 1000, 0}));
    esegui(QStringLiteral("UPDATE Mandati SET ManPassWd = 'segreta' WHERE ManMandato = 'F1'"));
    auto p = daSituazione();
    const int riga = righeFondi(*p).at(0);
    // Every column, in code order: 01 position, 02 fund, 17 password, 21 start date, 23 capital.
    EXPECT_EQ(p->Grid1->TextMatrix(riga, 1), "F1*") << "a mandate with notes";
    EXPECT_EQ(p->Grid1->TextMatrix(riga, 2), "PF1-FONDO PF1");
    EXPECT_EQ(p->Grid1->TextMatrix(riga, 17), kMascheraPassword) << "never the stored text";
    EXPECT_EQ(p->Grid1->TextMatrix(riga, 21),
              DataInizioMandato(gDbDati, gTabMovimenti, QStringLiteral("F1")));
    EXPECT_NE(p->Grid1->TextMatrix(riga, 21).trimmed(), "");
    EXPECT_EQ(p->Grid1->TextMatrix(riga + 1, 2), "             1/2");
    EXPECT_EQ(p->Grid1->TextMatrix(riga + 1, 23), "1.000,00");
    EXPECT_EQ(p->Grid1->TextMatrix(riga + 1, 22), "");

    QStringList elenchi;
    dialoghi.onModal(QStringLiteral("EleMovCl"), [&](QDialog &) {
        elenchi << gCodMandato;
        gDatiModificati = 1;
        return 0;
    });
    doppioClick(*p, 1, 1); // the category heading: nothing
    doppioClick(*p, 1, 2);
    EXPECT_TRUE(elenchi.isEmpty());
    EXPECT_FALSE(p->pctNoteMand->isVisible());

    doppioClick(*p, riga, 1);
    EXPECT_EQ(elenchi, QStringList{"F1"});
    EXPECT_EQ(p->stato().datiModificati, 1) << "the list's changes value the situation again";
    ASSERT_EQ(fondi(*p).value(0), "F1");

    // The fund name of the 1/2 row: the panel of its mandate, titled with the row.
    doppioClick(*p, righeFondi(*p).at(0) + 1, 2);
    ASSERT_TRUE(p->pctNoteMand->isVisible());
    EXPECT_EQ(p->pctNoteMand->lbNoteTit->text(), "Fondo  F1  1/2");
    QTest::mouseClick(p->pctNoteMand->cmdNoteMand[3], Qt::LeftButton);
    EXPECT_FALSE(p->pctNoteMand->isVisible());
    EXPECT_EQ(elenchi.size(), 1);
    // The fund's own row: the panel shows its start date.
    doppioClick(*p, righeFondi(*p).at(0), 2);
    ASSERT_TRUE(p->pctNoteMand->isVisible());
    EXPECT_EQ(p->pctNoteMand->lbBase[3]->text(),
              DataInizioMandato(gDbDati, gTabMovimenti, QStringLiteral("F1")).trimmed());
    QTest::mouseClick(p->pctNoteMand->cmdNoteMand[3], Qt::LeftButton);
}

namespace
{

// The open interventions beside the boxes: four rows high at most, in their colours, hidden when
// the client has none; a double click edits them and lists them again.
TEST_F(PensioniTest, TheClientsOpenInterventionsAreListedBesideTheBoxes)
{
    gDbVisite.execute(
        QStringLiteral("INSERT INTO TabAzioni (TbaCodice, TbaDescrizione, TbaColore) VALUES "
                       "('A1', 'TELEFONARE', 255), ('A2', 'RIVEDERE', 65280), ('A3', 'SCRIVERE', 0), "
                       "('A4', 'VISITARE', 0), ('A5', 'INVIARE', 0), ('A6', 'FIRMARE', 16711680), "
                       "('A7', 'CHIUSO', 0)"));
    gDbVisite.execute(
        QStringLiteral("INSERT INTO Azioni (AzCliente, AzCodice, AzDelete) VALUES (1, 'A6', ' '), "
                       "(1, 'A2', ' '), (1, 'A3', ' '), (1, 'A4', ' '), (1, 'A5', ' '), "
                       "(1, 'A1', ' '), (1, 'A7', 'S'), (2, 'A7', ' ')"));
    auto p = daSituazione();
    grid::TextGrid *g = p->TDBGrid1;
    ASSERT_TRUE(g->isVisible());
    ASSERT_EQ(g->Rows(), 6) << "the deleted one and another client's are left out";
    EXPECT_EQ(g->TextMatrix(0, 0), "A1");
    EXPECT_EQ(g->TextMatrix(5, 1), "FIRMARE");
    EXPECT_EQ(g->cellFormat(0, 1).fore, QColor(255, 0, 0));
    EXPECT_EQ(g->cellFormat(1, 0).fore, QColor(0, 255, 0));
    EXPECT_EQ(g->cellFormat(5, 1).fore, QColor(0, 0, 255));
    const int quattro = forms::twipsToPixels((g->RowHeight(0) + 5) * 4, g) + 2 * g->frameWidth();
    EXPECT_EQ(g->height(), quattro) << "six interventions show four rows";

    // The interventions screen closes every one of them: the list goes.
    dialoghi.onModal(QStringLiteral("InsAzion"), [&](QDialog &) {
        EXPECT_EQ(gCodCliente, 1);
        gDbVisite.execute(QStringLiteral("UPDATE Azioni SET AzDelete = 'S' WHERE AzCliente = 1"));
        return 0;
    });
    emit g->activated(2, 1);
    EXPECT_EQ(dialoghi.modalsShown().size(), 1u);
    EXPECT_FALSE(g->isVisible());
    EXPECT_TRUE(dialoghi.boxes().empty());
}

// The menus hand the client on: the copies give the screen its own movement table back, the
// record shows the age it saved, the interventions are listed again, the check starts a second
// copy of the program on the client.
TEST_F(PensioniTest, TheMenusHandTheClientToTheOtherScreens)
{
    gOperatore = QStringLiteral("ABCDE");
    auto p = daSituazione();
    EXPECT_TRUE(p->Mp_Storico->menuAction()->isVisible());

    dialoghi.onModal(QStringLiteral("CopiaMan"), [&](QDialog &) {
        EXPECT_EQ(gParametro, 1);
        gTabMovTemp = QStringLiteral("MovCopia");
        return 0;
    });
    p->Mp_CopiaMandInv->trigger();
    EXPECT_EQ(gTabMovTemp, "MovPensione");

    dialoghi.onModal(QStringLiteral("GesCliC"), [&](QDialog &) {
        EXPECT_EQ(gCodCliente, 1);
        gDbDati.execute(QStringLiteral("UPDATE Clienti SET CliEta = 65 WHERE CliCodice = 1"));
        return 0;
    });
    tasto(*p, Qt::Key_F9);
    EXPECT_EQ(p->lbEta->text(), "65");

    dialoghi.onModal(QStringLiteral("InsAzion"), [&](QDialog &) {
        gDbVisite.execute(QStringLiteral("INSERT INTO TabAzioni (TbaCodice, TbaDescrizione, TbaColore) "
                                         "VALUES ('A1', 'TELEFONARE', 0)"));
        gDbVisite.execute(
            QStringLiteral("INSERT INTO Azioni (AzCliente, AzCodice, AzDelete) VALUES (1, 'A1', ' ')"));
        return 0;
    });
    EXPECT_FALSE(p->TDBGrid1->isVisible());
    tasto(*p, Qt::Key_F8);
    EXPECT_TRUE(p->TDBGrid1->isVisible());
    EXPECT_EQ(p->TDBGrid1->TextMatrix(0, 1), "TELEFONARE");

    std::int32_t dal = -1, al = -1;
    dialoghi.onModal(QStringLiteral("EleAppun"), [&](QDialog &) {
        dal = gDataDal;
        al = gDataAl;
        return 0;
    });
    tasto(*p, Qt::Key_F6);
    EXPECT_EQ(dal, std::int32_t(Oggi().serial()));
    EXPECT_EQ(al, 0);

    dialoghi.onModal(QStringLiteral("SitCliSt"), [&](QDialog &) {
        EXPECT_EQ(gCodCliente, 1);
        return 0;
    });
    p->Mp_Richiama->trigger();
    EXPECT_EQ(dialoghi.modalsShown().size(), 5u)
        << "the copy, the record, the interventions, the list, the viewer";

    // F3: the limits editor (4) without personalisation, the check (0) with it; a failed start says so.
    for (const bool personalizzato : {false, true}) {
        SCOPED_TRACE(personalizzato);
        if (personalizzato)
            gDbDati.execute(
                QStringLiteral("INSERT INTO PersPortafoglio (PpCliente, PpMandato) VALUES (1, 'F1')"));
        testsupport::FakeLauncher lanciatore;
        tasto(*p, Qt::Key_F3);
        ASSERT_EQ(lanciatore.calls.size(), 1u);
        EXPECT_EQ(lanciatore.calls[0].program, QCoreApplication::applicationFilePath());
        const Geometria g = GeometriaTwips(*p);
        EXPECT_EQ(lanciatore.calls[0].arguments,
                  QStringList{
                      QStringLiteral("ABCDE|%1|%2|%3|1").arg(personalizzato ? 0 : 4).arg(g.left).arg(g.top)});
    }
    testsupport::FakeLauncher fallisce;
    fallisce.startFails = true;
    dialoghi.answer(vb::vbOK);
    p->Mp_ChkPort->trigger();
    ASSERT_EQ(dialoghi.boxes().size(), 1u);
    EXPECT_EQ(dialoghi.lastBox().prompt, "Il programma delle PERSONALIZZAZIONI non esiste");
}

// Back from the client record, the pensionable age is read again for the client the figures are
// of: the record renamed him (the same row: read again), or he was deleted and his code given to a
// new client (said once, and the new client's age is not shown under his name).
TEST_F(PensioniTest, BackFromTheRecordTheAgeIsOfTheClientShown)
{
    const struct {
        const char *nome;
        const char *sql;
        const char *eta;
    } casi[] = {
        {"renamed", "UPDATE Clienti SET CliRagsoc = 'ROSSI MARIO SPA', CliEta = 65 WHERE CliCodice = 1",
         "65"},
        {"made again", "DELETE FROM Clienti WHERE CliCodice = 1", ""},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        auto p = daSituazione();
        ASSERT_EQ(p->lbEta->text(), "62");
        dialoghi.onModal(QStringLiteral("GesCliC"), [&](QDialog &) {
            gDbDati.execute(QString::fromLatin1(c.sql), {}, true);
            if (!*c.eta)
                gDbDati.execute(
                    QStringLiteral("INSERT INTO Clienti (CliCodice, CliRagsoc, CliEta) VALUES (1, "
                                   "'VERDI LUCA', 70)"),
                    {}, true);
            return 0;
        });
        const std::size_t prima = dialoghi.boxes().size();
        if (!*c.eta) dialoghi.answer(vb::vbOK);
        p->Mp_Anagrafica->trigger();
        QApplication::processEvents();
        EXPECT_EQ(p->lbEta->text(), QString::fromLatin1(c.eta));
        if (*c.eta) {
            EXPECT_EQ(dialoghi.boxes().size(), prima);
        } else {
            ASSERT_EQ(dialoghi.boxes().size(), prima + 1);
            EXPECT_TRUE(
                dialoghi.lastBox().prompt.startsWith(QStringLiteral("IL CLIENTE 1 E' STATO CANCELLATO")))
                << dialoghi.lastBox().prompt.toStdString();
            EXPECT_EQ(p->Txt[2]->text(), "ROSSI MARIO");
            // Nothing started from his screen acts then on the new client under his code: each
            // says again that he was deleted.
            testsupport::FakeLauncher lanciatore;
            bool elenco = false, intervento = false;
            dialoghi.onModal(QStringLiteral("SitCliSt"), [&](QDialog &) { return elenco = true, 0; });
            dialoghi.onModal(QStringLiteral("InsAzion"), [&](QDialog &) { return intervento = true, 0; });
            for (QAction *voce : {p->Mp_ChkPort, p->Mp_Intervento, p->Mp_Richiama}) {
                const std::size_t finora = dialoghi.boxes().size();
                dialoghi.answer(vb::vbOK);
                voce->trigger();
                ASSERT_EQ(dialoghi.boxes().size(), finora + 1) << voce->text().toStdString();
                EXPECT_TRUE(
                    dialoghi.lastBox().prompt.startsWith(QStringLiteral("IL CLIENTE 1 E' STATO CANCELLATO")))
                    << voce->text().toStdString() << ": " << dialoghi.lastBox().prompt.toStdString();
            }
            EXPECT_TRUE(lanciatore.calls.empty()) << "the check started on the new client 1";
            EXPECT_FALSE(intervento) << "an intervention set for the new client 1";
            EXPECT_FALSE(elenco) << "the new client's stored situations listed";
        }
        p.reset();
        esegui(
            QStringLiteral("UPDATE Clienti SET CliRagsoc = 'ROSSI MARIO', CliEta = 62 WHERE CliCodice = 1"));
    }
}

// The grid kept as a saved situation in the operator's folder, under a checked short name.
TEST_F(PensioniTest, TheGridIsSavedUnderAShortName)
{
    QTemporaryDir lavoro;
    gPathWorkOper = lavoro.path();
    gDbDati.execute(QStringLiteral("UPDATE Mandati SET ManPassWd = 'segreta' WHERE ManMandato = 'F1'"));
    auto p = daSituazione();
    p->Mp_Memorizza->trigger();
    ASSERT_TRUE(p->pctMemo->isVisible());
    EXPECT_FALSE(p->Grid1->isEnabled()) << "the screen waits for the panel";
    p->Text1->setText(QStringLiteral("../X"));
    dialoghi.answer(vb::vbOK);
    QTest::mouseClick(p->cmdMemo[0], Qt::LeftButton);
    ASSERT_EQ(dialoghi.boxes().size(), 1u) << "a name that could leave the folder is refused";
    EXPECT_TRUE(QDir(lavoro.path()).entryList(QDir::Files).isEmpty());
    // The panel stays with the name, for the user to correct it.
    EXPECT_TRUE(p->pctMemo->isVisible());
    EXPECT_EQ(p->Text1->text(), "../X");
    EXPECT_FALSE(p->Grid1->isEnabled());

    scrivi(p->Text1, QStringLiteral("prova"));
    EXPECT_EQ(p->Text1->text(), "PROVA");
    QTest::mouseClick(p->cmdMemo[0], Qt::LeftButton);
    EXPECT_EQ(dialoghi.boxes().size(), 1u);
    const QString nome = QStringLiteral("SfP000001") + vb::Format(vb::Date(kAl), QStringLiteral("yymmdd")) +
                         QStringLiteral("PROVA.csv");
    ASSERT_EQ(QDir(lavoro.path()).entryList(QDir::Files), QStringList{nome});
    QFile f(QDir(lavoro.path()).filePath(nome));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString testo = QString::fromLatin1(f.readAll());
    const QStringList righe = testo.split(QStringLiteral("\r\n"));
    EXPECT_EQ(righe[0], "SITUAZIONE FONDI PENSIONE  (da altra funzione)   |");
    // The heading ends with the client's record: the file is never listed for another client.
    EXPECT_EQ(righe[1], QStringLiteral("1;ROSSI MARIO;%1;%2;;;0;Netto;%3;")
                            .arg(vb::Format(vb::Date(D - 10), QStringLiteral("dd/mm/yyyy")),
                                 vb::Format(vb::Date(kAl), QStringLiteral("dd/mm/yyyy")))
                            .arg(IdentitaCliente(gDbDati, 1)));
    EXPECT_TRUE(righe[2].startsWith(QStringLiteral("25;3;"))) << righe[2];
    EXPECT_EQ(righe.size(), p->Grid1->Rows() + 4) << "one line per grid row and the last line break";
    EXPECT_FALSE(testo.contains(kMascheraPassword)) << "no password cell is kept";
    EXPECT_TRUE(righe[3].contains(QStringLiteral(";PASSWORD;")));
}

// The grid is stored only for the record it shows: while the name is typed another copy of the
// program, a process of its own, deletes ROSSI (and gives his code to VERDI). "&CONFERMA" is
// refused at the screen's gate, and the store itself, reached past it, refuses too: no file is
// written under code 1 for whoever holds it now. An edit of his record only stores as usual.
TEST_F(PensioniTest, TheGridIsNotStoredForAClientAnotherCopyDeleted)
{
    const struct {
        const char *nome;
        const char *sql;
        const char *poi; // then, or null
        bool memorizzata;
    } casi[] = {
        {"only edited", "UPDATE Clienti SET CliIndirizzo = 'VIA NUOVA 1' WHERE CliCodice = 1", nullptr, true},
        {"deleted", "DELETE FROM Clienti WHERE CliCodice = 1", nullptr, false},
        {"deleted and made again", "DELETE FROM Clienti WHERE CliCodice = 1",
         "INSERT INTO Clienti (CliCodice, CliRagsoc) VALUES (1, 'VERDI LUCA')", false},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        // The other copy is forked with no file of this process open.
        ChiudiTabelleCondivise();
        ChiudiDataBase();
        std::vector<testsupport::AltroOperatore::Passo> passi{testsupport::ScriveSql(dao::Role::Dati, c.sql)};
        if (c.poi) passi.push_back(testsupport::ScriveSql(dao::Role::Dati, c.poi));
        fx->ammettiOrfani(
            "the other operator deletes client 1 alone, perhaps making a new one under his code");
        QFile::remove(fx->dir.file(QStringLiteral("WorkAltro.mdb")));
        auto altro = testsupport::AltroOperatoreSu(*fx, std::move(passi));
        apri();
        QTemporaryDir lavoro;
        gPathWorkOper = lavoro.path() + QLatin1Char('/');
        auto p = daSituazione();
        p->Mp_Memorizza->trigger();
        ASSERT_TRUE(p->pctMemo->isVisible());
        scrivi(p->Text1, QStringLiteral("prova"));
        ASSERT_EQ(altro->eseguiInPausa(0), QString());
        if (c.poi) {
            ASSERT_EQ(altro->eseguiInPausa(1), QString());
        }
        const std::size_t prima = dialoghi.boxes().size();
        if (!c.memorizzata) dialoghi.answer(vb::vbOK);
        QTest::mouseClick(p->cmdMemo[0], Qt::LeftButton);
        if (c.memorizzata) {
            EXPECT_EQ(dialoghi.boxes().size(), prima);
            const QStringList scritti = QDir(lavoro.path()).entryList(QDir::Files);
            ASSERT_EQ(scritti.size(), 1);
            EXPECT_TRUE(scritti[0].startsWith(QStringLiteral("SfP000001"))) << scritti[0];
            EXPECT_FALSE(p->pctMemo->isVisible());
        } else {
            ASSERT_EQ(dialoghi.boxes().size(), prima + 1);
            EXPECT_EQ(dialoghi.lastBox().prompt,
                      QStringLiteral("IL CLIENTE 1 E' STATO CANCELLATO DA UN ALTRO UTENTE"));
            EXPECT_EQ(QDir(lavoro.path()).entryList(QDir::Files), QStringList());
            // The store itself, as a path past the gate reaches it.
            dialoghi.answer(vb::vbOK);
            EXPECT_TRUE(p->MemorizzaSituazionePensioni());
            ASSERT_EQ(dialoghi.boxes().size(), prima + 2);
            EXPECT_EQ(dialoghi.lastBox().prompt,
                      QStringLiteral(
                          "IL CLIENTE 1 E' STATO CANCELLATO DA UN ALTRO UTENTE\nSITUAZIONE NON MEMORIZZATA"));
            EXPECT_EQ(QDir(lavoro.path()).entryList(QDir::Files), QStringList())
                << "a situation stored under code 1 for whoever holds it now";
        }
        p.reset();
        altro.reset();
        gDbDati.execute(QStringLiteral("DELETE FROM Clienti WHERE CliCodice = 1"), {}, true);
        libro.cliente(1, QStringLiteral("ROSSI MARIO"));
        esegui(QStringLiteral("UPDATE Clienti SET CliEta = 62 WHERE CliCodice = 1"));
    }
}

// A code typed in the client box and not left, then "&Memorizza": the typing is checked as typing by
// the screen's gate, never told as another operator's deletion; a client it shows is the one
// stored. The store itself, reached with the box still typed, stores the client the grid is of.
TEST_F(PensioniTest, StoringAfterTypingAnotherCodeChecksTheTyping)
{
    libro.cliente(2, QStringLiteral("VERDI LUCA"));
    libro.mandato(QStringLiteral("F3"), QStringLiteral("PF2"), 2);
    libro.versamento(QStringLiteral("F3"), D, 300, 30);
    const auto nessunAltroUtente = [this](std::size_t da) {
        for (std::size_t i = da; i < dialoghi.boxes().size(); ++i)
            EXPECT_FALSE(dialoghi.boxes()[i].prompt.contains(QStringLiteral("ALTRO UTENTE")))
                << dialoghi.boxes()[i].prompt.toStdString();
    };
    const struct {
        const char *digitato;
        const char *file; // the stored situation's prefix; null: refused as typing
    } casi[] = {{"2", "SfP000002"}, {"99", nullptr}};
    for (const auto &c : casi) {
        SCOPED_TRACE(c.digitato);
        QTemporaryDir lavoro;
        gPathWorkOper = lavoro.path() + QLatin1Char('/');
        gCodCliente = 0;
        gTabMovTemp = QStringLiteral("MovCliente");
        gProvenienza = 0;
        auto p = mostra();
        scrivi(p->Txt[1], QStringLiteral("1"));
        lascia(*p);
        ASSERT_EQ(p->clienteSchermo().codice, 1);
        scrivi(p->Txt[1], QString::fromLatin1(c.digitato));
        const std::size_t prima = dialoghi.boxes().size();
        if (!c.file) dialoghi.answer(vb::vbOK);
        p->Mp_Memorizza->trigger();
        nessunAltroUtente(prima);
        if (c.file) {
            EXPECT_EQ(dialoghi.boxes().size(), prima);
            EXPECT_EQ(p->Txt[2]->text(), "VERDI LUCA");
            ASSERT_TRUE(p->pctMemo->isVisible());
            scrivi(p->Text1, QStringLiteral("prova"));
            QTest::mouseClick(p->cmdMemo[0], Qt::LeftButton);
            const QStringList scritti = QDir(lavoro.path()).entryList(QDir::Files);
            ASSERT_EQ(scritti.size(), 1);
            EXPECT_TRUE(scritti[0].startsWith(QString::fromLatin1(c.file))) << scritti[0];
        } else {
            ASSERT_EQ(dialoghi.boxes().size(), prima + 1);
            EXPECT_EQ(dialoghi.lastBox().prompt, QStringLiteral("CODICE CLIENTE INESISTENTE"));
            EXPECT_FALSE(p->pctMemo->isVisible()) << "the panel opened over a refused code";
            EXPECT_EQ(QDir(lavoro.path()).entryList(QDir::Files), QStringList());
        }
        p->close();
        p.reset();
    }

    // The store reached with a code still typed in the box: the grid's client, ROSSI, is stored.
    QTemporaryDir lavoro;
    gPathWorkOper = lavoro.path() + QLatin1Char('/');
    auto p = daSituazione();
    p->Txt[1]->setEnabled(true);
    p->Txt[1]->setText(QStringLiteral("99"));
    p->Text1->setText(QStringLiteral("PROVA"));
    const std::size_t prima = dialoghi.boxes().size();
    EXPECT_TRUE(p->MemorizzaSituazionePensioni());
    nessunAltroUtente(prima);
    EXPECT_EQ(dialoghi.boxes().size(), prima);
    const QStringList scritti = QDir(lavoro.path()).entryList(QDir::Files);
    ASSERT_EQ(scritti.size(), 1);
    EXPECT_TRUE(scritti[0].startsWith(QStringLiteral("SfP000001"))) << scritti[0];
    QFile f(QDir(lavoro.path()).filePath(scritti[0]));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromLatin1(f.readAll()).contains(QStringLiteral("\r\n1;ROSSI MARIO;")));
}

// The prints from the menu: the situation one row per fund on the grid's figures in the display
// currency and without the password, the detail of the chosen movement type through its panel,
// and the message when the type leaves nothing.
TEST_F(PensioniTest, ThePrintsStageTheFundsAndTheirMovements)
{
    gPathReport = cartella.filePath(QStringLiteral("report")) + QLatin1Char('/');
    gPathReportOper = gPathReport + QStringLiteral("PROVA/");
    QDir().mkpath(gPathReportOper);
    for (const char *nome : {"Pensioni", "sitxclid"})
        ASSERT_TRUE(QFile::copy(QStringLiteral(NIVARO_SOURCE_DIR "/layouts/") + QLatin1String(nome) +
                                    QStringLiteral(".json"),
                                gPathReport + QLatin1String(nome) + QStringLiteral(".rpt")));
    gTipoStampa = QStringLiteral("V");
    QStringList testi;
    const auto anteprima = [&testi](QDialog &d) {
        testi.clear();
        for (const auto &pagina : static_cast<report::PreviewWindow &>(d).model().pages)
            for (const auto &t : pagina.texts)
                testi << t.text;
        return int(QDialog::Accepted);
    };
    gDbDati.execute(QStringLiteral("UPDATE Mandati SET ManPassWd = 'segreta' WHERE ManMandato = 'F1'"));
    auto p = daSituazione();
    ASSERT_TRUE(p->Mp_Stampe->menuAction()->isVisible());

    dialoghi.onModal(QStringLiteral("PreviewWindow"), anteprima);
    p->Mp_SitFondi->trigger();
    ASSERT_EQ(testi.value(0), "SITUAZIONE FONDI PENSIONE");
    EXPECT_TRUE(testi.contains(QStringLiteral("ROSSI MARIO")));
    EXPECT_TRUE(testi.contains(QStringLiteral("1.200,00"))) << "the grid's balance";
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM PrtPensioni WHERE Mandato = 'F1' AND Saldo = 1200 "
                                   "AND (PassWd IS NULL OR PassWd = '')")),
              1);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM PrtTesta WHERE TCampo1 = '1' AND TCampo5 = 'N'")),
              1);

    // The movement detail: the panel's type, then its confirmation.
    p->Mp_DettMov->trigger();
    ASSERT_TRUE(p->Picture1->isVisible());
    p->Combo2->setCurrentIndex(1);
    dialoghi.onModal(QStringLiteral("PreviewWindow"), anteprima);
    QTest::mouseClick(p->PrtSI, Qt::LeftButton);
    EXPECT_FALSE(p->Picture1->isVisible());
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM PrtCorpo WHERE CCampo2 = 'F1' AND CNumero1 = 1000")),
              1);
    EXPECT_FALSE(testi.isEmpty());

    p->Mp_DettMov->trigger();
    p->Combo2->setCurrentIndex(2);
    dialoghi.answer(vb::vbOK);
    QTest::mouseClick(p->PrtSI, Qt::LeftButton);
    ASSERT_EQ(dialoghi.boxes().size(), 1u) << "no withdrawal in the period";
    EXPECT_EQ(dialoghi.lastBox().prompt, "NESSUN MOVIMENTO PER I DATI IMPOSTATI");
    EXPECT_EQ(dialoghi.modalsShown().size(), 2u) << "and no report";
}

} // namespace

namespace
{

// A called screen that saved (the movement list, the base-data panel, the client record of F9):
// the period is proposed again and the figures are those of the period the boxes then show, up to
// the latest prices, not those of the period extracted before.
TEST_F(PensioniTest, AfterACalledScreenSavedTheFiguresAreThoseOfThePeriodShown)
{
    libro.indice(QStringLiteral("PF1"), kAl + 30, 15);
    libro.indice(QStringLiteral("PF2"), kAl + 30, 11);
    const auto riattiva = [](Pensioni &p) {
        // Back from the record: the screen is activated again.
        QWidget altra;
        altra.show();
        altra.activateWindow();
        // Activation is what the step needs; a window manager that refuses it is not the fault looked for.
        (void)QTest::qWaitForWindowActive(&altra);
        altra.hide();
        p.activateWindow();
        (void)QTest::qWaitForWindowActive(&p);
        QApplication::processEvents();
    };
    const struct {
        const char *nome;
        std::function<void(Pensioni &)> salva;
    } casi[] = {
        {"movement list",
         [this](Pensioni &p) {
             dialoghi.onModal(QStringLiteral("EleMovCl"), [](QDialog &) {
                 gDatiModificati = 1;
                 return 0;
             });
             doppioClick(p, righeFondi(p).at(0), 1);
         }},
        {"base-data panel",
         [](Pensioni &p) {
             p.ApriDatiBase(righeFondi(p).at(0), QStringLiteral("FONDO PF1"), QString());
             ASSERT_TRUE(p.pctNoteMand->isVisible());
             p.pctNoteMand->TxtNote->setPlainText(QStringLiteral("NOTA"));
             QTest::mouseClick(p.pctNoteMand->cmdNoteMand[0], Qt::LeftButton);
             QApplication::processEvents();
         }},
        {"client record",
         [this, riattiva](Pensioni &p) {
             dialoghi.onModal(QStringLiteral("GesCliC"), [](QDialog &) {
                 gDatiModificati = 1;
                 return 0;
             });
             p.Mp_Anagrafica->trigger();
             riattiva(p);
         }},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        auto p = daSituazione();
        ASSERT_EQ(p->dataAl->data(), vb::Date(kAl).serial());
        ASSERT_EQ(saldo(*p, 1), "1.200,00");
        c.salva(*p);
        EXPECT_EQ(p->dataAl->data(), vb::Date(kAl + 30).serial()) << "the period proposed again";
        EXPECT_EQ(fondi(*p), (QStringList{"F1", "F2"}));
        EXPECT_EQ(saldo(*p, 1), "1.500,00") << "F1's 100 units at the price of the end shown";
        EXPECT_EQ(saldo(*p, 2), "550,00");
        EXPECT_TRUE(dialoghi.boxes().empty()) << dialoghi.lastBox().prompt.toStdString();
    }
}

// A wrong code left for the closed-funds tick or a list: the gate holds the click up and says what
// is wrong once, while the box left is not checked again behind the message.
TEST_F(PensioniTest, AWrongCodeLeftForAnotherControlIsReportedOnce)
{
    gCodCliente = 0;
    gTabMovTemp = QStringLiteral("MovCliente");
    gProvenienza = 0;
    auto p = mostra();
    testsupport::BoxModali box;
    for (QWidget *w : std::initializer_list<QWidget *>{p->CheckClose, p->Combo1, p->Combo2}) {
        SCOPED_TRACE(w->objectName().toStdString());
        box.messaggi.clear();
        p->Txt[1]->setFocus();
        QApplication::processEvents();
        p->Txt[1]->setText(QStringLiteral("999"));
        testapp::clicca(w);
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
        EXPECT_EQ(box.messaggi, QStringList{QStringLiteral("CODICE CLIENTE INESISTENTE")});
    }
}

} // namespace
