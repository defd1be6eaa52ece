/*
 * Drives the management-fee list through its whole use: opening with or without a client, choosing
 * period, grouping and list type, sorting, opening a client's situation, printing and exporting.
 * The caller's choices reach the screen in globals, which must be set before it is activated,
 * because with a client the activation itself builds the list. A build fills the work table
 * PrtCorpo, the grid's model reads it in the chosen order, and six labels show the totals. Message
 * boxes and modal screens are answered from a script queued beforehand. The expected figures
 * follow from the three mandates of the fixture, so a change to the seeding changes nearly all of
 * them.
 */
#include "analyses/EleMFee.h"
#include "AnteprimaAnalisi.h"
#include "situation/AmbienteSituazione.h"

#include "common/Impostazioni.h"
#include "data/ClienteCorrente.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/DataGridModel.h"
#include "platform/report/PreviewWindow.h"
#include "platform/vb/Format.h"
#include "reports/EsportaExcel.h"
#include "support/CartellaSorgenti.h"
#include "support/FakeLauncher.h"
#include "ui/CampoData.h"
#include "ui/Datario.h"
#include "ui/Periodi.h"
#include "ui/RegistroSchermi.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

using namespace nivaro;
using testsupport::D;

namespace
{

// Client 123 holds M1 (FONDO, 1,000 units at 10) and M2 (ESTERO, 10 units at 20, a commission of 4
// in the period); client 200 holds M3 (FONDO, 50 units). FONDO's fee 1 is 2 × 50 % = 1 %, its fee 2
// 0.5 %; ESTERO's fee 1 is 1.5 %.
class EleMFeeTest : public testsituazione::AmbienteSituazione
{
  protected:
    // M1's payment falls ten days before this period, those of M2 and M3 inside it. M1 still
    // counts in full, since the value is the units held times the index on the last day.
    static constexpr std::int32_t kDal = D;
    static constexpr std::int32_t kAl = D + 100;

    void SetUp() override
    {
        AmbienteSituazione::SetUp();
        // Today is fixed ten days after the period, so the results do not depend on the day the
        // tests run.
        ImpostaOrologio([] { return vb::Date(double(kAl + 10)); });
        libro.prodotto(QStringLiteral("FONDO"));
        libro.prodotto(QStringLiteral("ESTERO"));
        gDbDati.execute(QStringLiteral("UPDATE TabProdotti SET Descrizione = Codice || ' DESCR'"));
        libro.feeProdotto(QStringLiteral("FONDO"), 2, 50, 0.5, 0, 10);
        libro.feeProdotto(QStringLiteral("ESTERO"), 0, 1.5, 0, 0, 10);
        libro.indice(QStringLiteral("FONDO"), kAl, 10);
        libro.indice(QStringLiteral("ESTERO"), kAl, 20);
        libro.mandato(QStringLiteral("M1"), QStringLiteral("FONDO"), 123);
        libro.versamento(QStringLiteral("M1"), kDal - 10, 10000, 1000);
        libro.mandato(QStringLiteral("M2"), QStringLiteral("ESTERO"), 123);
        libro.versamento(QStringLiteral("M2"), kDal + 5, 200, 10, {.commissioni = 4});
        libro.mandato(QStringLiteral("M3"), QStringLiteral("FONDO"), 200);
        libro.versamento(QStringLiteral("M3"), kDal + 1, 500, 50);
        gTipoEC[12] = QStringLiteral("TUTTI");
        gLenMaxMandato = 10;
    }

    void TearDown() override
    {
        // Clock, registered screens and globals outlive the test's objects, so they are put back
        // here; an empty function takes the place of the one a test had set.
        ImpostaOrologio({});
        Schermi().registra(Schermo::SitCliente, {});
        Schermi().registra(Schermo::GesTipEC, {});
        gDatiModificati = 0;
        gParametro = 0;
        gCliRagsoc = QString();
        gDataDal = 0;
        gDataAl = 0;
        gCodMandato.clear();
        gCodProdotto.clear();
        AmbienteSituazione::TearDown();
    }

    // To be called before the screen is activated: with a client in the globals, the first
    // activation already builds the list on this period.
    void conCliente()
    {
        gCodCliente = 123;
        gCliRagsoc = QStringLiteral("ROSSI MARIO");
        gDataDal = kDal;
        gDataAl = kAl;
    }

    // The activation is delivered while the events are processed, so on return a screen opened
    // with a client has already built its list.
    static void attiva(EleMFee &s)
    {
        s.show();
        QApplication::setActiveWindow(&s);
        QApplication::processEvents();
    }

    static QString cella(const EleMFee &s, int riga, int colonna)
    {
        return s.modello()->data(s.modello()->index(riga, colonna)).toString();
    }
    static std::vector<QString> colonna(const EleMFee &s, int c)
    {
        std::vector<QString> v;
        // Asks the model for the rest of its rows first, so that rowCount() covers the whole list
        // and not just a part already read.
        s.modello()->fetchAll();
        for (int r = 0; r < s.modello()->rowCount(); ++r)
            v.push_back(cella(s, r, c));
        return v;
    }
    // The labels come in this order: value, fee 1 in percent and in money, commission, fee 2 in
    // percent and in money.
    static std::vector<QString> totali(const EleMFee &s)
    {
        std::vector<QString> v;
        for (QLabel *l : s.lbTotale)
            v.push_back(l->text());
        return v;
    }
    static void tasto(QWidget *w, int k)
    {
        QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
    // Only fills the boxes; the list changes when a build is asked for afterwards.
    static void scriviPeriodo(EleMFee &s, const TriplaData &dal, const TriplaData &al)
    {
        s.Dal->impostaTripla(dal);
        s.Al->impostaTripla(al);
    }
};

TEST_F(EleMFeeTest, OpenedWithAClientBuildsPerProductWithMandatesAtOnce)
{
    conCliente();
    testsupport::ScriptedDialogs box;
    EleMFee s;
    // In Warning mode a broken model rule is written to the log and does not fail the test.
    QAbstractItemModelTester tester(s.modello(), QAbstractItemModelTester::FailureReportingMode::Warning);
    attiva(s);

    // The name is padded to 35 characters inside the brackets: 11 letters and 24 blanks.
    EXPECT_EQ(s.windowTitle(),
              QStringLiteral("TOTALE MANAGEMENT-FEE E % SULLE SPESE  -  TUTTI     (ROSSI MARIO") +
                  QString(24, QLatin1Char(' ')) + QStringLiteral(")"));
    EXPECT_EQ(s.Dal->tripla(), TriplaDi(vb::Date(double(kDal))));
    EXPECT_EQ(s.Al->tripla(), TriplaDi(vb::Date(double(kAl))));
    EXPECT_TRUE(s.PerProdotto->isChecked());
    EXPECT_TRUE(s.EsponiMandati->isChecked());
    EXPECT_EQ(s.modello()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("PRODOTTO"));
    EXPECT_TRUE(s.TDBGrid1->columnVisible(1));
    EXPECT_EQ(s.TDBGrid1->columnWidth(1), 1100);

    EXPECT_EQ(colonna(s, 0), (std::vector<QString>{"ESTERO-ESTERO DESCR", "FONDO-FONDO DESCR"}));
    EXPECT_EQ(colonna(s, 1), (std::vector<QString>{"M2", "M1"}));
    EXPECT_EQ(colonna(s, 2), (std::vector<QString>{"200,00", "10.000,00"}));
    // Value 10,200; fee 1 = 3 + 100; commission 4 × 10 %; fee 2 = 50 on FONDO alone.
    EXPECT_EQ(totali(s), (std::vector<QString>{"10.200,00", "1,0098", "103,00", "0,40", "0,4902", "50,00"}));
    EXPECT_TRUE(s.cmdStampa->isVisibleTo(&s));
    EXPECT_TRUE(s.cmdExcel->isVisibleTo(&s));
    EXPECT_EQ(gCodMandato, QStringLiteral("M1"));
    EXPECT_TRUE(box.boxes().empty());

    // Every activation builds again: a new movement shows up.
    libro.versamento(QStringLiteral("M1"), kDal + 2, 1000, 100);
    // The screen has to lose the activation first: making the active window active again sends no
    // event, so nothing would be built. The 100 new units at 10 then bring M1 from 10.000 to
    // 11.000.
    QApplication::setActiveWindow(nullptr);
    QApplication::processEvents();
    QApplication::setActiveWindow(&s);
    QApplication::processEvents();
    EXPECT_EQ(cella(s, 1, 2), QStringLiteral("11.000,00"));
}

// Another screen read client 200 into the record last: the caption names the client of the code the
// list is opened for, and no client at all when it is opened without one.
TEST_F(EleMFeeTest, TheCaptionNamesTheClientOfItsCodeNotTheOneLeftInTheRecord)
{
    const QString titolo = QStringLiteral("TOTALE MANAGEMENT-FEE E % SULLE SPESE  -  TUTTI");
    const struct {
        std::int32_t cliente;
        QString atteso;
    } casi[] = {
        {123, titolo + QStringLiteral("     (") + QStringLiteral("ROSSI MARIO").leftJustified(35) +
                  QLatin1Char(')')},
        {0, titolo},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.cliente);
        // Leaves client 200 in the shared record before the screen opens, so a caption taken from
        // there without a new reading would show the wrong name.
        LeggiTestataCliente(200);
        gCodCliente = c.cliente;
        gDataDal = c.cliente > 0 ? kDal : 0;
        gDataAl = c.cliente > 0 ? kAl : 0;
        testsupport::ScriptedDialogs box;
        EleMFee s;
        attiva(s);
        EXPECT_EQ(s.windowTitle(), c.atteso);
    }
}

TEST_F(EleMFeeTest, WithoutAClientTheListWaitsForARequestAndListsEveryClientOncePerName)
{
    testsupport::ScriptedDialogs box;
    EleMFee s;
    attiva(s);
    EXPECT_EQ(s.windowTitle(), QStringLiteral("TOTALE MANAGEMENT-FEE E % SULLE SPESE  -  TUTTI"));
    EXPECT_EQ(s.Dal->tripla(), TriplaData{});
    EXPECT_EQ(s.Al->tripla(), TriplaData{});
    EXPECT_FALSE(s.PerProdotto->isChecked());
    EXPECT_FALSE(s.EsponiMandati->isChecked());
    // Without a client the activation builds nothing, and print and export stay hidden until there
    // are rows.
    EXPECT_EQ(s.righeElenco(), 0);
    EXPECT_FALSE(s.cmdStampa->isVisibleTo(&s));
    EXPECT_FALSE(s.cmdExcel->isVisibleTo(&s));

    s.cmdAggiorna->click();
    EXPECT_EQ(s.modello()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("NOMINATIVO"));
    EXPECT_FALSE(s.TDBGrid1->columnVisible(1));
    EXPECT_EQ(colonna(s, 0), (std::vector<QString>{"BIANCHI ANNA", "ROSSI MARIO"}));
    EXPECT_EQ(colonna(s, 2), (std::vector<QString>{"500,00", "10.200,00"}));
    // Column 8 carries the client's code, which tells the rows of different clients apart even
    // though the grid leads with the name.
    EXPECT_EQ(colonna(s, 8), (std::vector<QString>{"200", "123"}));
    EXPECT_TRUE(s.cmdStampa->isVisibleTo(&s));

    // Ticking a choice builds at once: per client with each mandate.
    s.EsponiMandati->click();
    // By client name, then by mandate: the one mandate of client 200 comes first, followed by the
    // two of client 123.
    EXPECT_EQ(colonna(s, 1), (std::vector<QString>{"M3", "M1", "M2"}));
    EXPECT_TRUE(box.boxes().empty());
}

TEST_F(EleMFeeTest, HeaderClicksSortByTheFiguresWithTheNamesAsTieBreaks)
{
    testsupport::ScriptedDialogs box;
    EleMFee s;
    attiva(s);
    s.EsponiMandati->click();
    // The spy is set after the first build, so it counts only the readings that the header clicks
    // cause.
    QSignalSpy letture(s.modello(), &QAbstractItemModel::modelReset);

    struct Caso {
        int colonna;
        Qt::MouseButton bottone;
        const char *ordinamento;
        std::vector<QString> mandati;
        int letture;
    };
    // The last number is the running total of readings, not those of one click: repeating a click
    // leaves it at 1. The left button sorts upwards, the right and middle ones downwards. By value
    // the order is 200, 500, 10.000, so M2, M3, M1. Downwards the ties turn round as well: with
    // commission 0 on both, M1 now comes before M3.
    const Caso casi[] = {
        {2, Qt::LeftButton, "CNumero3 ASC", {"M2", "M3", "M1"}, 1},
        {2, Qt::LeftButton, "CNumero3 ASC", {"M2", "M3", "M1"}, 1}, // the same click: nothing
        {2, Qt::RightButton, "CNumero3 DESC", {"M1", "M3", "M2"}, 2},
        {5, Qt::LeftButton, "CNumero6 ASC", {"M3", "M1", "M2"}, 3}, // 0, 0, 0.40: by name, mandate
        {5, Qt::MiddleButton, "CNumero6 DESC", {"M2", "M1", "M3"}, 4},
        {1, Qt::LeftButton, "CCampo2 ASC", {"M1", "M2", "M3"}, 5},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.ordinamento);
        s.ClickIntestazione(c.colonna, c.bottone);
        EXPECT_EQ(s.ordinamento(), QLatin1String(c.ordinamento));
        EXPECT_EQ(colonna(s, 1), c.mandati);
        EXPECT_EQ(letture.count(), c.letture);
    }
    // The mandate column is sorted by itself alone, with no further key after it.
    EXPECT_TRUE(s.queryVisualizzazione().endsWith(QStringLiteral("FROM PrtCorpo ORDER BY CCampo2 ASC")));
}

TEST_F(EleMFeeTest, UpAndDownRingOverTheSixDateBoxes)
{
    testsupport::ScriptedDialogs box;
    EleMFee s;
    attiva(s);
    s.activateWindow();
    s.Txt[1]->setFocus();
    QApplication::processEvents();
    tasto(s.Txt[1], Qt::Key_Up);
    EXPECT_TRUE(s.Txt[6]->hasFocus());
    tasto(s.Txt[6], Qt::Key_Return);
    EXPECT_TRUE(s.Txt[1]->hasFocus());
    tasto(s.Txt[1], Qt::Key_Down);
    EXPECT_TRUE(s.Txt[2]->hasFocus());
    // Whatever has the focus, the ring goes on from the last date box.
    s.TDBGrid1->setFocus();
    // The key goes to the widget that really holds the focus, which may be a part inside the grid.
    // The last date box was 2, so Down leads to 3.
    tasto(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_TRUE(s.Txt[3]->hasFocus());
}

TEST_F(EleMFeeTest, PeriodBoxesDriveTheBuildAndTheTotalsFormats)
{
    testsupport::ScriptedDialogs box;
    EleMFee s;
    attiva(s);
    s.PerProdotto->click();
    struct Caso {
        const char *nome;
        TriplaData dal, al;
        std::vector<QString> totali;
    };
    // Over the whole period the values are 10.000 + 200 + 500 = 10.700 and fee 1 is 100 + 3 + 5 =
    // 108, that is 1,0093 %; fee 2 is 50 + 2,50 = 52,50, or 0,4907 %. With a value of 0 there is
    // nothing to divide by, so the percentages are empty while the amounts still read 0,00.
    const Caso casi[] = {
        // Before every movement: no rows, no value, so no percentages.
        {"nessuna riga",
         TriplaDi(vb::Date(double(kDal - 30))),
         TriplaDi(vb::Date(double(kDal - 20))),
         {"0,00", "", "0,00", "0,00", "", "0,00"}},
        // Reversed dates are swapped.
        {"date invertite",
         TriplaDi(vb::Date(double(kAl))),
         TriplaDi(vb::Date(double(kDal))),
         {"10.700,00", "1,0093", "108,00", "0,40", "0,4907", "52,50"}},
        {"senza date", {}, {}, {"10.700,00", "1,0093", "108,00", "0,40", "0,4907", "52,50"}},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        scriviPeriodo(s, c.dal, c.al);
        s.cmdAggiorna->click();
        EXPECT_EQ(totali(s), c.totali);
        // The buttons follow the rows both ways: hidden by the empty first case, shown again by
        // the next.
        EXPECT_EQ(s.cmdStampa->isVisibleTo(&s), s.righeElenco() > 0);
        EXPECT_EQ(s.cmdExcel->isVisibleTo(&s), s.righeElenco() > 0);
    }
    EXPECT_TRUE(box.boxes().empty());
}

// The period only chooses what the list shows, and the screen saves nothing: a date typed again,
// the same day or another, then "&USCITA", asks nothing.
TEST_F(EleMFeeTest, ThePeriodIsNoWorkToConfirm)
{
    for (const bool stesso : {true, false}) {
        SCOPED_TRACE(stesso ? "the same day" : "another day");
        testsupport::ScriptedDialogs box;
        conCliente();
        EleMFee s;
        attiva(s);
        QLineEdit *giorno = s.Txt[1];
        giorno->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        const QString prima = giorno->text();
        // With the text selected the typed digits replace it, so the box is really edited even
        // when the same day comes out.
        giorno->selectAll();
        QTest::keyClicks(giorno, stesso ? prima : QStringLiteral("02"));
        QApplication::processEvents();
        QTest::mouseClick(s.cmdUscita, Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_FALSE(s.isVisible());
        EXPECT_TRUE(box.boxes().empty());
    }
}

// An impossible date gets the date message and the cursor in its day box, never a list from day 0.
TEST_F(EleMFeeTest, AnImpossibleDateIsSaidAndBuildsNothing)
{
    testsupport::ScriptedDialogs box;
    EleMFee s;
    attiva(s);
    s.PerProdotto->click();
    // Two days that February lacks, and a 29 February in a year that is not a leap year. The last
    // case has a good final date, which must not hide the error in the first one.
    const struct {
        TriplaData dal, al;
        const char *messaggio;
    } casi[] = {
        {{"31", "02", "2025"}, {}, "DATA INIZIALE ERRATA"},
        {{}, {"30", "02", "2025"}, "DATA FINALE ERRATA"},
        {{"29", "02", "2023"}, {"01", "01", "2026"}, "DATA INIZIALE ERRATA"},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.messaggio);
        scriviPeriodo(s, c.dal, c.al);
        box.answer(forms::vbOK);
        const std::size_t prima = box.boxes().size();
        s.cmdAggiorna->click();
        QApplication::processEvents();
        ASSERT_EQ(box.boxes().size(), prima + 1);
        EXPECT_EQ(box.lastBox().prompt, QString::fromLatin1(c.messaggio));
        // The message decides which of the two dates must hold the cursor, so a right text with
        // the focus in the wrong date also fails.
        EXPECT_TRUE(
            (QString::fromLatin1(c.messaggio).contains("INIZIALE") ? s.Dal : s.Al)->giorno()->hasFocus());
    }
    // Without dates the list builds.
    scriviPeriodo(s, {}, {});
    s.cmdAggiorna->click();
    EXPECT_GT(s.righeElenco(), 0);
}

TEST_F(EleMFeeTest, ThePickedToDateBeforeTheFromDateMovesTheFromDate)
{
    testsupport::ScriptedDialogs box;
    // The calendar is a single shared instance, so its mode is set here and not left to whatever
    // ran before.
    Datario::istanza().setModo(0);
    EleMFee s;
    attiva(s);
    s.Dal->impostaTripla({"10", "05", "2024"});
    // Works the real calendar from inside: the day is selected first, then the exit button closes
    // the dialog and its own result is handed back.
    box.onModal(QStringLiteral("Datario"), [](QDialog &d) {
        d.findChild<QCalendarWidget *>(QStringLiteral("Calendar1"))->setSelectedDate(QDate(2024, 2, 1));
        d.findChild<QPushButton *>(QStringLiteral("Cmd_esci"))->click();
        return d.result();
    });
    s.Al->cmdData()->click();
    EXPECT_EQ(s.Al->tripla(), (TriplaData{"01", "02", "2024"}));
    // The start was 10/05/2024, after the picked end of 01/02/2024; it is pulled back to the same
    // day, so the period never runs backwards.
    EXPECT_EQ(s.Dal->tripla(), (TriplaData{"01", "02", "2024"}));
    EXPECT_EQ(gTipoPeriodoUltimo, kDataSemplice) << "kept without a client";
    EXPECT_EQ(s.righeElenco(), 0) << "a picked date alone builds nothing";
}

TEST_F(EleMFeeTest, AFailingBuildShowsItsMessageAndKeepsTheListItHad)
{
    testsupport::ScriptedDialogs box;
    EleMFee s;
    attiva(s);
    s.cmdAggiorna->click();
    ASSERT_EQ(s.righeElenco(), 2);
    gDbWork.execute(QStringLiteral("DROP TABLE PrtPiede"));
    gDbWork.execute(QStringLiteral("DROP TABLE IF EXISTS PrtPiede"));
    box.answer(forms::vbOK);
    // Ticking the box starts a build that would give three rows, one per mandate. The two client
    // rows found afterwards are therefore the old list, and the print button stays with them.
    s.EsponiMandati->click();
    ASSERT_EQ(box.boxes().size(), 1u);
    EXPECT_TRUE(box.lastBox().prompt.startsWith(QStringLiteral("ERRORE ")))
        << box.lastBox().prompt.toStdString();
    EXPECT_TRUE(box.lastBox().prompt.contains(QStringLiteral("PrtPiede")));
    EXPECT_EQ(colonna(s, 0), (std::vector<QString>{"BIANCHI ANNA", "ROSSI MARIO"}));
    EXPECT_TRUE(s.cmdStampa->isVisibleTo(&s));
}

// After a failed build exactly one activation is let pass without building, because closing the
// message activates the screen again. The three activations here are: build and message, skipped,
// build and message. Without the skip the message would bring itself back for ever; if the skip
// lasted longer, the list would stop refreshing.
TEST_F(EleMFeeTest, TheActivationAfterAFailedBuildsMessageBuildsNothing)
{
    conCliente();
    testsupport::ScriptedDialogs box;
    EleMFee s;
    attiva(s);
    ASSERT_EQ(s.righeElenco(), 2);
    gDbWork.execute(QStringLiteral("DROP TABLE PrtPiede"));
    gDbWork.execute(QStringLiteral("DROP TABLE IF EXISTS PrtPiede"));
    const auto riattiva = [&s] {
        QApplication::setActiveWindow(nullptr);
        QApplication::processEvents();
        QApplication::setActiveWindow(&s);
        QApplication::processEvents();
    };
    box.answer(forms::vbOK);
    riattiva();
    ASSERT_EQ(box.boxes().size(), 1u);
    // Closing the message gives the screen the focus back: no new build, so no endless boxes.
    riattiva();
    EXPECT_EQ(box.boxes().size(), 1u);
    box.answer(forms::vbOK);
    riattiva();
    EXPECT_EQ(box.boxes().size(), 2u);
    EXPECT_EQ(s.righeElenco(), 2);
}

TEST_F(EleMFeeTest, ListTypeRebuildsOnlyWhenOneIsChosen)
{
    conCliente();
    libro.categoria(QStringLiteral("AZIONARI"));
    libro.tipoElenco(QStringLiteral("SOLOAZ"), QStringLiteral("AZIONARI"));
    // Takes ESTERO out of the category that SOLOAZ admits, so the new list type must drop M2 and
    // keep M1.
    gDbDati.execute(QStringLiteral("UPDATE TabProdotti SET Categoria = 'OBBLIGAZ' WHERE Codice = 'ESTERO'"));
    // A bare screen with the right name is enough, since the script recognises a modal by its name
    // and answers for it.
    Schermi().registra(Schermo::GesTipEC,
                       [](QWidget *genitore) { return new Schermata(QStringLiteral("GesTipEC"), genitore); });
    testsupport::ScriptedDialogs box;
    EleMFee s;
    attiva(s);
    ASSERT_EQ(s.righeElenco(), 2);
    int elenco = -1;
    // The screen passes in gParametro the place of its list type in gTipoEC, 12, and reads the
    // answer from the same variable: 0 for no choice, 1 for a type chosen.
    box.onModal(QStringLiteral("GesTipEC"), [&](QDialog &) {
        elenco = gParametro;
        gParametro = 0;
        return int(QDialog::Rejected);
    });
    // Removes a row behind the screen's back. A build would write M2 again and the count would be
    // 2, so a count of 1 proves that none took place.
    gDbWork.execute(QStringLiteral("DELETE FROM PrtCorpo WHERE CCampo2 = 'M2'"));
    s.cmdTipoElenco->click();
    EXPECT_EQ(elenco, 12);
    EXPECT_TRUE(s.windowTitle().contains(QStringLiteral("-  TUTTI  "))) << "no choice changes nothing";
    dao::Recordset rs =
        gDbWork.openRecordset(QStringLiteral("SELECT COUNT(*) FROM PrtCorpo"), dao::RecordsetType::Snapshot);
    EXPECT_EQ(rs.field(0).toLong(), 1) << "nor builds";

    box.onModal(QStringLiteral("GesTipEC"), [](QDialog &) {
        gTipoEC[12] = QStringLiteral("SOLOAZ");
        gParametro = 1;
        return int(QDialog::Accepted);
    });
    s.cmdTipoElenco->click();
    EXPECT_TRUE(s.windowTitle().contains(QStringLiteral("-  SOLOAZ  ")));
    EXPECT_EQ(colonna(s, 1), (std::vector<QString>{"M1"}));
    EXPECT_EQ(gParametro, 0);
}

TEST_F(EleMFeeTest, ARowOfAnotherClientOpensHisSituationOnThePeriod)
{
    struct Vista {
        std::int32_t cliente, dal, al;
        int provenienza;
    };
    std::vector<Vista> viste;
    Schermi().registra(Schermo::SitCliente, [](QWidget *genitore) {
        return new Schermata(QStringLiteral("SitCliente"), genitore);
    });
    testsupport::ScriptedDialogs box;
    // Notes the globals as the opened screen finds them, then sets gDatiModificati, by which it
    // reports saved changes to the list that called it.
    box.onModal(QStringLiteral("SitCliente"), [&](QDialog &) {
        viste.push_back({gCodCliente, gDataDal, gDataAl, gProvenienza});
        gDatiModificati = 1;
        return int(QDialog::Accepted);
    });
    EleMFee s;
    attiva(s);
    scriviPeriodo(s, TriplaDi(vb::Date(double(kDal))), TriplaDi(vb::Date(double(kAl))));
    s.cmdAggiorna->click();
    ASSERT_EQ(colonna(s, 8), (std::vector<QString>{"200", "123"}));
    // Added after the build, so the list can show it only by building again: 100 units at 10 make
    // 1.000,00 where 500,00 stood.
    libro.versamento(QStringLiteral("M3"), kDal + 3, 500, 50);

    emit s.TDBGrid1->activated(0, 0);
    ASSERT_EQ(viste.size(), 1u);
    EXPECT_EQ(viste[0].cliente, 200);
    EXPECT_EQ(viste[0].dal, kDal);
    EXPECT_EQ(viste[0].al, kAl);
    EXPECT_LT(viste[0].provenienza, 50);
    // The client was lent for the visit only; back at 0, the list goes on covering all the
    // clients.
    EXPECT_EQ(gCodCliente, 0);
    EXPECT_EQ(cella(s, 0, 2), QStringLiteral("1.000,00")) << "saved changes rebuild the list";
}

TEST_F(EleMFeeTest, WithAClientARowOpensNothing)
{
    conCliente();
    testsupport::ScriptedDialogs box;
    EleMFee s;
    attiva(s);
    // The list already belongs to one client, so the same signal that opens a situation in the
    // general list must do nothing here.
    emit s.TDBGrid1->activated(0, 0);
    EXPECT_TRUE(box.modalsShown().empty());
}

class EleMFeeStampa : public EleMFeeTest
{
  protected:
    void SetUp() override
    {
        EleMFeeTest::SetUp();
        testanalisi::InstallaReport(cartella, {QStringLiteral("EleMFee")});
    }
};

TEST_F(EleMFeeStampa, ThePrintListsTheRowsInTheDisplayOrderWithTheTotals)
{
    testsupport::ScriptedDialogs box;
    QStringList testi;
    testanalisi::RaccogliAnteprima(box, testi);
    EleMFee s;
    attiva(s);
    scriviPeriodo(s, TriplaDi(vb::Date(double(kDal))), TriplaDi(vb::Date(double(kAl))));
    s.EsponiMandati->click();
    // The right button sorts by value downwards, and the print has to keep that order: M1 with
    // 10.000, M3 with 500, M2 with 200.
    s.ClickIntestazione(2, Qt::RightButton);
    s.cmdStampa->click();

    ASSERT_FALSE(testi.isEmpty()) << "no preview";
    EXPECT_TRUE(box.boxes().empty()) << box.lastBox().prompt.toStdString();
    EXPECT_EQ(testi.front(), QStringLiteral("TOTALE MANAGEMENT-FEE E % SULLE SPESE"));
    // A row's cells follow its mandate's code in the texts: value one place on, fee 1 percent two,
    // fee 2 percent five, first day of the period seven. The percentages are the row's own, so M1
    // shows 100 / 10.000 = 1,0000 and 50 / 10.000 = 0,5000.
    const qsizetype m1 = testi.indexOf(QStringLiteral("M1"));
    const qsizetype m3 = testi.indexOf(QStringLiteral("M3"));
    const qsizetype m2 = testi.indexOf(QStringLiteral("M2"));
    ASSERT_GE(m1, 0);
    EXPECT_LT(m1, m3) << "by value, descending";
    EXPECT_LT(m3, m2);
    EXPECT_EQ(testi.at(m1 + 1), QStringLiteral("10.000,00"));
    EXPECT_EQ(testi.at(m1 + 2), QStringLiteral("1,0000"));
    EXPECT_EQ(testi.at(m1 + 5), QStringLiteral("0,5000"));
    EXPECT_EQ(testi.at(m1 + 7), vb::Format(vb::Date(double(kDal)), QStringLiteral("dd/mm/yyyy")));
    const qsizetype totale = testi.indexOf(QStringLiteral("Totali"));
    ASSERT_GT(totale, m2);
    EXPECT_EQ(testi.mid(totale + 1, 6),
              (QStringList{"10.700,00", "1,0093", "108,00", "0,40", "0,4907", "52,50"}));

    // The print's list rows are staged in PrtTesta, one per mandate, and must lie there in the
    // displayed order.
    dao::Recordset rs = gDbWork.openRecordset(
        QStringLiteral("SELECT TCampo2, TNumero1, TNumero3 FROM PrtTesta"), dao::RecordsetType::Snapshot);
    QStringList mandati;
    for (; !rs.eof(); rs.moveNext())
        mandati << rs.field(0).toString();
    EXPECT_EQ(mandati, (QStringList{"M1", "M3", "M2"}));
}

TEST_F(EleMFeeStampa, AFailedStagingStepShowsItsMessageAndPrintsNothing)
{
    testsupport::ScriptedDialogs box;
    EleMFee s;
    attiva(s);
    s.cmdAggiorna->click();
    gDbWork.execute(QStringLiteral("DROP TABLE PrtTesta"));
    // Takes away a same-named table that may still answer after the first DROP, or the staging
    // could succeed and no message would come.
    gDbWork.execute(QStringLiteral("DROP TABLE IF EXISTS PrtTesta"));
    box.answer(forms::vbOK);
    s.cmdStampa->click();
    ASSERT_EQ(box.boxes().size(), 1u);
    EXPECT_TRUE(box.lastBox().prompt.startsWith(QStringLiteral("ERRORE 1")))
        << box.lastBox().prompt.toStdString();
    // No modal at all may have been opened: the failed step has to stop the print before the
    // preview.
    EXPECT_TRUE(box.modalsShown().empty());
    EXPECT_EQ(s.righeElenco(), 2) << "the list stays";
}

// The exported file is compared byte for byte with a stored one, so a change in column order,
// number format, separator or line ending fails the test. The period is written in full, and the
// launcher only records its calls, so one call shows that the file was handed over for opening
// once.
TEST_F(EleMFeeTest, TheExportWritesTheShownColumnsOfEveryRow)
{
    testsupport::ScriptedDialogs box;
    testsupport::FakeLauncher launcher;
    EleMFee s;
    attiva(s);
    scriviPeriodo(s, TriplaDi(vb::Date(double(kDal))), TriplaDi(vb::Date(double(kAl))));
    s.EsponiMandati->click();
    s.cmdExcel->click();
    QFile f(FileEsportazione(QStringLiteral("ManagFee")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QFile atteso(QStringLiteral(NIVARO_SOURCE_DIR "/tests/analyses/golden/ManagFee.csv"));
    ASSERT_TRUE(atteso.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), atteso.readAll());
    EXPECT_EQ(launcher.calls.size(), 1u);
}

} // namespace
