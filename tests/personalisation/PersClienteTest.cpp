/*
 * Drives the client holdings screen as an operator would, typing into its boxes, moving the focus
 * and sending mouse and key events, and then checks the grid, the status bar, the messages and the
 * print tables. The fixture writes the book first, closes its own handle and lets the program open
 * the database, after which the tests and the screen work through gDbDati. Most tests go through
 * scrivi: a box is checked when it is left, and the results can be read once the waiting events
 * have run. Answers to message boxes and handlers for modal windows must be set before the action
 * that raises them.
 */
#include "personalisation/PersCliente.h"
#include "common/Globali.h"
#include "data/DataBase.h"
#include "data/GlobaliDati.h"
#include "data/TabelleCondivise.h"
#include "personalisation/AmbientePersCliente.h"
#include "personalisation/StampaPatrimonio.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Twips.h"
#include "platform/grid/TextGrid.h"
#include "platform/vb/Date.h"
#include "platform/vb/Strings.h"
#include "reports/engine/TemporaneiStampa.h"
#include "support/BoxModali.h"
#include "support/Eventi.h"
#include "support/Installazione.h"
#include "support/IstantaneaGlobali.h"
#include "support/Libro.h"
#include "support/QStringPrinter.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"
#include "ui/CampoTesto.h"
#include "ui/Periodi.h"
#include "ui/RegistroSchermi.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using namespace nivaro;

namespace
{

// Client 123 holds two mandates: M1 on a fund priced 10 then 12, M2 on a product without price
// index; client 200 has no movements.
class PersClienteTest : public ::testing::Test
{
  protected:
    // The order matters: the rows go in through the fixture's handle, that handle is closed, the
    // process-wide values are set, and then the program opens the database. The clock stands still
    // at noon of one day, so the periods and the price in force are the same in each run.
    void SetUp() override
    {
        ImpostaOrologio([] { return vb::Date(vb::DateSerial(2026, 12, 12).serial() + 0.5); });
        fx = std::make_unique<testsupport::Installazione>(testsupport::OpzioniInstallazione::soloDatabase());
        fx->impostaPercorsiGlobali();
        fx->esegui(QStringLiteral("INSERT INTO Clienti (CliCodice, CliRagsoc) VALUES (123, 'ROSSI MARIO')"));
        fx->esegui(QStringLiteral("INSERT INTO Clienti (CliCodice, CliRagsoc) VALUES (200, 'BIANCHI ANNA')"));
        fx->esegui(QStringLiteral("INSERT INTO Clienti (CliCodice, CliRagsoc) VALUES (201, 'BIANCHI LUCA')"));
        for (const char *p : {"0001", "0002"})
            fx->esegui(
                QStringLiteral("INSERT INTO TabProdotti (Codice, Descrizione, Categoria, Gruppo, Moneta) "
                               "VALUES (?, ?, 'AZIONARI', 'A', 'EUR')"),
                {QString::fromLatin1(p), QStringLiteral("FONDO ") + QString::fromLatin1(p)});
        // Both mandates start on this day, which is what the screen must propose as start date. M1
        // pays 1000 for 100 units and M2 pays 500 for 500.
        const double inizio = vb::DateSerial(2024, 1, 10).serial();
        libro.mandato(QStringLiteral("M1"), QStringLiteral("0001"), 123);
        libro.versamento(QStringLiteral("M1"), inizio, 1000, 100, {.indice = 10});
        libro.mandato(QStringLiteral("M2"), QStringLiteral("0002"), 123);
        libro.versamento(QStringLiteral("M2"), inizio, 500, 500, {.indice = 1});
        // Only the first product gets a price. M1 is then worth 100 units at 12, that is 1200,
        // while M2 stays without a current value.
        libro.indice(QStringLiteral("0001"), vb::DateSerial(2025, 6, 1).serial(), 12);
        fx->chiudi();
        testpers::ImpostaGlobaliPersCliente(cartella);
        testsupport::ScriptedDialogs nessunBox;
        // Any message during the opening would be caught by the object above and fail the next
        // check, before a screen is built on a half-open database.
        ASSERT_TRUE(ApriDataBase(nullptr));
        ASSERT_TRUE(nessunBox.boxes().empty());
    }

    void TearDown() override
    {
        // The shared tables depend on the open database, so they are closed before it, and the
        // installation goes last. The clock is given back at the end, or later tests would inherit
        // the stopped one.
        ChiudiTabelleCondivise();
        ChiudiDataBase();
        fx.reset();
        ImpostaOrologio({});
    }

    // Types into a box and leaves it for the next one, as the user does.
    static void scrivi(PersCliente &s, int box, const QString &testo, int poi)
    {
        // The focus goes to the box first and the text is set after that, so that the screen sees
        // a box entered, changed and then left. Moving the focus to the next box is what starts
        // the check and the search. The events are run several times because one handler can queue
        // further work for the next round.
        s.Txt[std::size_t(box)]->setFocus();
        QApplication::processEvents();
        s.Txt[std::size_t(box)]->setText(testo);
        s.Txt[std::size_t(poi)]->setFocus();
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }

    // The text of one status bar panel, by index: 0 holds the number of mandates, 1 the initial
    // total, 2 the invested total and 4 the profit.
    static QString stato(const PersCliente &s, int pannello)
    {
        return s.Pannelli[std::size_t(pannello)]->text();
    }

    // Declared first, so it is built before the other members and destroyed after them.
    testsupport::IstantaneaGlobali istantanea;
    std::unique_ptr<testsupport::Installazione> fx;
    // The book through the handle in use: the fixture's, then the program's once it is open.
    testsupport::Registro libro{[this] { return gDbDati.isValid() ? gDbDati : fx->work(); }};
    testsupport::TempDir cartella;
};

TEST_F(PersClienteTest, AClientCodeFillsTheGridTheStatusBarAndThePrint)
{
    testsupport::ScriptedDialogs box;
    PersCliente s;
    testapp::attiva(s);
    EXPECT_EQ(s.windowTitle(), QStringLiteral("SITUAZIONE PATRIMONIALE PER CLIENTE"));
    EXPECT_FALSE(s.Grid1->isVisible());
    EXPECT_FALSE(s.CmdRp[1]->isVisible());
    // Building the screen is enough to set the name of its work table, which another test here
    // reads directly.
    EXPECT_EQ(gTabMovTemp, QStringLiteral("MovPersCli"));

    scrivi(s, 1, QStringLiteral("123"), 2);
    EXPECT_TRUE(box.boxes().empty()) << box.lastBox().prompt.toStdString();
    EXPECT_EQ(s.Txt[2]->text().trimmed(), QStringLiteral("ROSSI MARIO"));
    // The start date is the client's first movement.
    EXPECT_EQ(s.Txt[3]->text() + s.Txt[4]->text() + s.Txt[5]->text(), QStringLiteral("10012024"));
    ASSERT_TRUE(s.Grid1->isVisible());
    EXPECT_TRUE(s.CmdRp[1]->isVisible());
    // Row 0 has the captions and row 1 stays empty, so the two mandates are in rows 2 and 3.
    ASSERT_EQ(s.Grid1->Rows(), 4);
    EXPECT_EQ(s.Grid1->TextMatrix(1, 1), QString());
    EXPECT_EQ(s.Grid1->TextMatrix(2, 1), QStringLiteral("M1"));
    EXPECT_EQ(s.Grid1->TextMatrix(2, 8).trimmed(), QStringLiteral("1.200"));
    EXPECT_EQ(s.Grid1->TextMatrix(3, 1), QStringLiteral("M2"));
    // M2 has no price, so this column shows dashes instead of units.
    EXPECT_EQ(s.Grid1->TextMatrix(3, 9), QStringLiteral("      --"));
    EXPECT_EQ(stato(s, 0), QStringLiteral("Mand.  2"));
    EXPECT_EQ(stato(s, 1), QStringLiteral("Tot.iniz.  1.500"));
    EXPECT_EQ(stato(s, 2), QStringLiteral("Tot.inv.  1.500"));
    // The expected text is built from the screen's own profit, so this line checks how it is shown
    // and not how it is worked out.
    EXPECT_EQ(stato(s, 4), QStringLiteral("Utile  ") + FormatoTotale(s.patrimonio().utile()));

    // What the print stages: the rows from the first mandate on, and the totals.
    DatiStampaPatrimonio d;
    d.codice = s.Txt[1]->text();
    d.nome = s.Txt[2]->text();
    // Starts at 2 to leave out the captions and the empty row, which must not reach the print.
    for (int r = 2; r < s.Grid1->Rows(); ++r) {
        std::array<QString, 12> riga;
        for (int c = 0; c < 12; ++c)
            riga[std::size_t(c)] = s.Grid1->TextMatrix(r, c);
        d.celle.push_back(riga);
    }
    // One current value for each row copied above, in the same order: 1200 for M1 and 0 for M2,
    // which has no price.
    d.importiAttuali = {1200, 0};
    d.totIniziale = 1500;
    d.totInvestito = 1500;
    d.totAttuale = 1200;
    // The tables are prepared and filled in one call, and the result carries the error text if
    // either part fails. The checks below then read what was really written.
    const EsitoTemporanei esito =
        PreparaTemporanei(*gWsWork, gDbWork, RoutinePatrimonio(d).tabelle, RoutinePatrimonio(d).riempi);
    ASSERT_TRUE(esito.riuscito()) << esito.errore.toStdString();
    dao::Recordset rs = gDbWork.openRecordset(
        QStringLiteral("SELECT CCampo1, CCampo2, CCampo9, CCampo10, CNumero1 FROM PrtCorpo ORDER BY CCampo1"),
        dao::RecordsetType::Snapshot);
    ASSERT_FALSE(rs.eof());
    // The fields follow the order of the SELECT, so index 1 is CCampo2, the mandate, and index 4
    // is CNumero1, the current value.
    EXPECT_EQ(rs[1].toString(), QStringLiteral("M1"));
    EXPECT_EQ(rs[4].toDouble(), 1200);
    rs.moveNext();
    EXPECT_EQ(rs[1].toString(), QStringLiteral("M2"));
    // Column 9 then 10: column 8 is the number.
    EXPECT_EQ(rs[2].toString(), QStringLiteral("      --"));
    EXPECT_EQ(rs[4].toDouble(), 0);
    rs.close();
    dao::Recordset piede =
        gDbWork.openRecordset(QStringLiteral("SELECT PNumero4 FROM PrtPiede"), dao::RecordsetType::Snapshot);
    // The profit in the footer is the current total less the amount paid in: 1200 - 1500 = -300.
    EXPECT_EQ(piede[0].toDouble(), -300);
    piede.close();
}

TEST_F(PersClienteTest, FillsTheMainWindowAndShowsEveryCellWholeFromTheFirstMandate)
{
    // A mandate code and a product as long as the columns get.
    gDbDati.execute(
        QStringLiteral("INSERT INTO TabProdotti (Codice, Descrizione, Categoria, Gruppo, Moneta) "
                       "VALUES ('0005', 'FONDO AZIONARIO AMERICA LARGE', 'AZIONARI', 'A', 'EUR')"));
    libro.mandato(QStringLiteral("100000021"), QStringLiteral("0005"), 123);
    // Large figures on purpose: the amount and the units are about as wide as the cells have to
    // show.
    libro.versamento(QStringLiteral("100000021"), vb::DateSerial(2024, 1, 10).serial(), 90924000, 2954.849,
                     {.indice = 30771.2});

    testsupport::ScriptedDialogs box;
    QMdiArea area;
    area.resize(1200, 800);
    // Created with new and not deleted here, because the sub-window that addSubWindow makes takes
    // ownership of it.
    auto *s = new PersCliente;
    QMdiSubWindow *finestra = area.addSubWindow(s);
    area.show();
    s->show();
    QApplication::processEvents();
    EXPECT_TRUE(finestra->isMaximized());

    scrivi(*s, 1, QStringLiteral("123"), 2);
    ASSERT_TRUE(s->Grid1->isVisible());
    // The third mandate makes three rows of data under the two at the top.
    ASSERT_EQ(s->Grid1->Rows(), 5);
    EXPECT_EQ(s->Grid1->Row(), 2) << "the empty row under the captions is not the current row";
    EXPECT_EQ(s->Grid1->RowSel(), 2);
    const QFontMetrics metriche(s->Grid1->font());
    for (int c = 0; c < 12; ++c) {
        // The standard widths are a minimum: a column may grow to fit its text but must not become
        // narrower.
        EXPECT_GE(s->Grid1->ColWidth(c), LarghezzePatrimonio()[std::size_t(c)]) << c;
        for (int r = 0; r < s->Grid1->Rows(); ++r) {
            const QString testo = s->Grid1->TextMatrix(r, c);
            // Column widths are in twips, so they are converted to pixels for this grid before
            // being compared with the width of the text. The 5 pixels are the least margin a cell
            // must leave around it.
            EXPECT_GE(forms::twipsToPixels(s->Grid1->ColWidth(c), s->Grid1),
                      metriche.horizontalAdvance(testo.trimmed()) + 5)
                << "row " << r << " column " << c << " '" << testo.toStdString() << "'";
        }
    }
}

TEST_F(PersClienteTest, AClientWithoutMovementsClearsThePreviousFigures)
{
    testsupport::ScriptedDialogs box;
    PersCliente s;
    testapp::attiva(s);
    scrivi(s, 1, QStringLiteral("123"), 2);
    ASSERT_EQ(s.Grid1->Rows(), 4);
    // The same screen goes on to a client without movements. What it showed for 123 must go: the
    // grid is hidden and cut back to its two top rows, and the totals return to zero.
    scrivi(s, 1, QStringLiteral("200"), 2);
    EXPECT_TRUE(box.boxes().empty());
    EXPECT_EQ(s.Txt[2]->text().trimmed(), QStringLiteral("BIANCHI ANNA"));
    EXPECT_FALSE(s.Grid1->isVisible());
    EXPECT_FALSE(s.CmdRp[1]->isVisible());
    EXPECT_EQ(s.Grid1->Rows(), 2);
    EXPECT_EQ(stato(s, 0), QStringLiteral("Mand.  0"));
    // The panel keeps its caption with no figure after it, so a total of zero is shown as blank.
    EXPECT_EQ(stato(s, 1).trimmed(), QStringLiteral("Tot.iniz."));
    EXPECT_EQ(s.patrimonio().totAttuale, 0);
}

// Client 123 holds M3 and is also the linked holder of 201's row on it: with the co-held mandates
// ticked, neither the opening position nor the holdings count a movement twice.
TEST_F(PersClienteTest, AMandateHeldAndLinkedCountsEachMovementOnce)
{
    // M3 is held by 123 directly, and the row added next reaches 123 again through the linked
    // holder. A search over both paths finds the same mandate twice.
    libro.mandato(QStringLiteral("M3"), QStringLiteral("0001"), 123);
    gDbDati.execute(QStringLiteral("INSERT INTO Cointestatari (CoMandato, CoCliente, CoIntestato, CoChiuso) "
                                   "VALUES ('M3', 201, 123, 'N')"));
    libro.versamento(QStringLiteral("M3"), vb::DateSerial(2024, 1, 10).serial(), 1000, 100, {.indice = 10});
    // After the later start date, so it counts among the movements of the period and not in the
    // opening position.
    libro.versamento(QStringLiteral("M3"), vb::DateSerial(2025, 3, 1).serial(), 600, 50, {.indice = 12});
    gParametri = ParametriPredefiniti(); // the opening positions' causal "SI+"

    testsupport::ScriptedDialogs box;
    PersCliente s;
    testapp::attiva(s);
    scrivi(s, 1, QStringLiteral("123"), 2);
    // Brings in the co-held mandates; without the tick the second path to M3 would not be followed
    // and the test would prove nothing.
    s.Check1->click();
    // From 01/01/2025 the 2024 payment comes back as M3's opening position.
    s.Txt[3]->setText(QStringLiteral("01"));
    s.Txt[4]->setText(QStringLiteral("01"));
    s.Txt[5]->setText(QStringLiteral("2025"));
    // The dates were set without leaving their boxes, so the two steps are called by hand, and in
    // this order, since the grid is filled from the movements just extracted.
    s.EstraiMovimenti();
    s.RiempiGriglia();
    EXPECT_TRUE(box.boxes().empty()) << box.lastBox().prompt.toStdString();

    // Nothing dated before the start belongs to the period, so a row found here can only be an
    // opening position.
    dao::Recordset aperture = gDbWork.openRecordset(
        QStringLiteral("SELECT MovQuote FROM MovPersCli WHERE MovMandato = 'M3' AND MovData < ?"),
        dao::RecordsetType::Snapshot, {dao::Value(vb::DateSerial(2025, 1, 1).serial())});
    ASSERT_FALSE(aperture.eof());
    // The 100 units of the 2024 payment. Counted along both paths they would be 200, or there
    // would be a second row.
    EXPECT_DOUBLE_EQ(aperture[0].toDouble(), 100);
    aperture.moveNext();
    EXPECT_TRUE(aperture.eof()) << "one opening position for M3";
    aperture.close();

    // 0 means not found, which works because row 0 holds the captions and the search starts at 2.
    int riga = 0;
    for (int r = 2; r < s.Grid1->Rows(); ++r)
        if (s.Grid1->TextMatrix(r, 1) == QStringLiteral("M3")) riga = r;
    ASSERT_GT(riga, 0);
    // Column 7 has the initial units and column 9 the current ones, 100 + 50 = 150. At the price
    // of 12 they are worth 1.800, which column 8 shows.
    EXPECT_EQ(s.Grid1->TextMatrix(riga, 7).trimmed(), QStringLiteral("100,000"));
    EXPECT_EQ(s.Grid1->TextMatrix(riga, 9).trimmed(), QStringLiteral("150,000"));
    EXPECT_EQ(s.Grid1->TextMatrix(riga, 8).trimmed(), QStringLiteral("1.800"));
}

// One number does three jobs: errore is the index of the box that must get the focus back, the
// number in the title of the message, and, when it is 0, the sign that the date is accepted.
struct CasoErrore {
    int box;
    QString giorno, mese, anno;
    int errore; // 0: accepted
    const char *messaggio;
};

TEST_F(PersClienteTest, WrongDateBoxesAreFieldErrors)
{
    // The day and month boxes are checked alone for their range, and the year box checks the date
    // as a whole. That is why 31/02/2005 and 31/04/2006, whose day and month are both in range,
    // are reported on the year. Three blanks count as no date and pass.
    const CasoErrore casi[] = {
        {.box = 3,
         .giorno = QStringLiteral("32"),
         .mese = QStringLiteral("1"),
         .anno = QStringLiteral("2005"),
         .errore = 3,
         .messaggio = "GIORNO INIZIALE ERRATO"},
        {.box = 3,
         .giorno = QStringLiteral("-5"),
         .mese = QStringLiteral("1"),
         .anno = QStringLiteral("2005"),
         .errore = 3,
         .messaggio = "GIORNO INIZIALE ERRATO"},
        {.box = 4,
         .giorno = QStringLiteral("1"),
         .mese = QStringLiteral("13"),
         .anno = QStringLiteral("2005"),
         .errore = 4,
         .messaggio = "MESE INIZIALE ERRATO"},
        {.box = 4,
         .giorno = QStringLiteral("1"),
         .mese = QStringLiteral("-1"),
         .anno = QStringLiteral("2005"),
         .errore = 4,
         .messaggio = "MESE INIZIALE ERRATO"},
        {.box = 5,
         .giorno = QStringLiteral("31"),
         .mese = QStringLiteral("02"),
         .anno = QStringLiteral("2005"),
         .errore = 5,
         .messaggio = "DATA INIZIALE ERRATA"},
        {.box = 5,
         .giorno = QStringLiteral(" "),
         .mese = QStringLiteral(" "),
         .anno = QStringLiteral(" "),
         .errore = 0,
         .messaggio = ""},
        {.box = 5,
         .giorno = QStringLiteral("28"),
         .mese = QStringLiteral("02"),
         .anno = QStringLiteral("2005"),
         .errore = 0,
         .messaggio = ""},
        {.box = 8,
         .giorno = QStringLiteral("31"),
         .mese = QStringLiteral("04"),
         .anno = QStringLiteral("2006"),
         .errore = 8,
         .messaggio = "DATA FINALE ERRATA"},
        {.box = 6,
         .giorno = QStringLiteral("99"),
         .mese = QStringLiteral("04"),
         .anno = QStringLiteral("2006"),
         .errore = 6,
         .messaggio = "GIORNO FINALE ERRATO"},
        {.box = 7,
         .giorno = QStringLiteral("1"),
         .mese = QStringLiteral("-3"),
         .anno = QStringLiteral("2006"),
         .errore = 7,
         .messaggio = "MESE FINALE ERRATO"},
    };
    for (const CasoErrore &c : casi) {
        SCOPED_TRACE(c.box);
        testsupport::ScriptedDialogs box;
        PersCliente s;
        testapp::attiva(s);
        // Boxes 3 to 5 are the day, month and year of the start, and 6 to 8 those of the end.
        const int base = c.box <= 5 ? 3 : 6;
        // The period in force locks the date boxes, and a locked box cannot take the focus, so
        // leaving it would check nothing.
        for (int i = 3; i <= 8; ++i)
            s.Txt[std::size_t(i)]->setEnabled(true);
        s.Txt[std::size_t(base)]->setText(c.giorno);
        s.Txt[std::size_t(base + 1)]->setText(c.mese);
        s.Txt[std::size_t(base + 2)]->setText(c.anno);
        // Queued only for the wrong dates, so that a message on an accepted one is not expected by
        // the script.
        if (c.errore != 0) box.answer(forms::vbOK);
        // The same text is written again, so what counts is the leaving. From the last date box
        // the focus goes back to the code, and from the others to the next box.
        scrivi(s, c.box, s.Txt[std::size_t(c.box)]->text(), c.box == 8 ? 1 : c.box + 1);
        if (c.errore == 0) {
            EXPECT_TRUE(box.boxes().empty());
            continue;
        }
        ASSERT_EQ(box.boxes().size(), 1u);
        EXPECT_EQ(box.lastBox().prompt, QString::fromLatin1(c.messaggio));
        EXPECT_EQ(box.lastBox().title, QStringLiteral("NIVARO - ERRORE N. %1").arg(c.errore));
        // The focus may come back to the wrong box only after the message has closed, so the
        // waiting events are run before it is checked.
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), s.Txt[std::size_t(c.errore)]);
    }
}

TEST_F(PersClienteTest, UnknownCodeAndNameAndOneMatchingName)
{
    testsupport::ScriptedDialogs box;
    PersCliente s;
    testapp::attiva(s);
    // Two answers for the two messages expected, the unknown code and the unknown name. The third
    // search must use none.
    box.answer(forms::vbOK);
    box.answer(forms::vbOK);
    scrivi(s, 1, QStringLiteral("999"), 2);
    ASSERT_EQ(box.boxes().size(), 1u);
    EXPECT_EQ(box.lastBox().prompt, QStringLiteral("CODICE CLIENTE INESISTENTE"));
    // The code is emptied so that the next step is a search by name and not another look at 999.
    s.Txt[1]->setText(QString());
    scrivi(s, 2, QStringLiteral("VERDI"), 1);
    ASSERT_EQ(box.boxes().size(), 2u);
    EXPECT_EQ(box.lastBox().prompt, QStringLiteral("CLIENTE NON CODIFICATO"));
    s.Txt[1]->setText(QString());
    // Part of a name is enough when a single client matches: the code is filled in and the grid
    // follows without a list.
    scrivi(s, 2, QStringLiteral("ROSSI"), 1);
    EXPECT_EQ(box.boxes().size(), 2u);
    EXPECT_EQ(s.Txt[1]->text(), QStringLiteral("123"));
    EXPECT_EQ(s.Grid1->Rows(), 4);
}

TEST_F(PersClienteTest, DoubleClickOnAMandateOpensItsMovements)
{
    testsupport::ScriptedDialogs box;
    int aperti = 0;
    // Started at -1 so that values never written by the handler cannot be taken for the 0 left in
    // the hand-over below.
    std::int32_t dal = -1, al = -1;
    box.onModal(QStringLiteral("EleMovCl"), [&](QDialog &) {
        ++aperti;
        // Read while the window is up, because this is the period that the list of movements would
        // see.
        dal = gDataDal;
        al = gDataAl;
        return 0;
    });
    PersCliente s;
    testapp::attiva(s);
    scrivi(s, 1, QStringLiteral("123"), 2);
    ASSERT_EQ(s.Grid1->Rows(), 4);
    // What another screen left in the hand-over (the appointment list leaves no end date) is not the
    // list's period: the screen's own is, so that a movement saved there reaches its table.
    gDataDal = 0;
    gDataAl = 0;
    // Inside the mandate column, on the first mandate.
    const QRect cella = s.Grid1->cellRect(2, 1);
    ASSERT_FALSE(cella.isEmpty());
    QMouseEvent doppio(QEvent::MouseButtonDblClick, QPointF(cella.center()),
                       s.Grid1->viewport()->mapToGlobal(QPointF(cella.center())), Qt::LeftButton,
                       Qt::LeftButton, Qt::NoModifier);
    QMouseEvent premuto(QEvent::MouseButtonPress, QPointF(cella.center()),
                        s.Grid1->viewport()->mapToGlobal(QPointF(cella.center())), Qt::LeftButton,
                        Qt::LeftButton, Qt::NoModifier);
    // Sent in the order a mouse gives them, the press first, although the two events are built the
    // other way round.
    QApplication::sendEvent(s.Grid1->viewport(), &premuto);
    QApplication::sendEvent(s.Grid1->viewport(), &doppio);
    EXPECT_EQ(aperti, 1);
    EXPECT_EQ(al, s.dataFinale());
    EXPECT_EQ(dal, s.dataIniziale());
    // Guards the comparison above: two zeros would be equal as well and would say nothing about
    // the period.
    EXPECT_GT(al, 0);
    // The window is told which mandate and client to list through these two globals, so they must
    // match the row clicked.
    EXPECT_EQ(gCodMandato, QStringLiteral("M1"));
    EXPECT_EQ(gCodCliente, 123);
}

// Enter on the grid moves on from the box entered last, as Down does there: it opens no mandate.
TEST_F(PersClienteTest, EnterOnTheGridMovesOnFromTheBoxEnteredLast)
{
    testsupport::ScriptedDialogs box;
    int aperti = 0;
    // The handler is there to count: if Enter did open the movements, the test would fail on the
    // number instead of waiting on a window.
    box.onModal(QStringLiteral("EleMovCl"), [&](QDialog &) {
        ++aperti;
        return 0;
    });
    PersCliente s;
    testapp::attiva(s);
    scrivi(s, 1, QStringLiteral("123"), 2);
    ASSERT_TRUE(s.Grid1->isVisible());
    // The mouse on the first mandate, as a double click there would be.
    const QRect cella = s.Grid1->cellRect(2, 1);
    ASSERT_FALSE(cella.isEmpty());
    QTest::mouseClick(s.Grid1->viewport(), Qt::LeftButton, Qt::NoModifier, cella.center());
    QApplication::processEvents();
    // The focus may be on the grid or on a widget inside it, and the key below is sent to
    // whichever has it.
    ASSERT_TRUE(s.Grid1->hasFocus() || s.Grid1->isAncestorOf(QApplication::focusWidget()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(aperti, 0);
    // The period locks the dates: after the name comes the code again.
    ASSERT_FALSE(s.Txt[3]->isEnabled());
    EXPECT_TRUE(s.Txt[1]->hasFocus());
    EXPECT_TRUE(box.boxes().empty()) << box.lastBox().prompt.toStdString();
}

// Enter typed in a box goes on as Down does, past the boxes the period locks; only the last date
// box goes on as Tab.
TEST_F(PersClienteTest, EnterInABoxGoesOnAsDownPastTheLockedDates)
{
    const struct {
        const char *nome;
        bool dateAperte;
        int box;
        const char *poi; // the control that has the focus after Enter
    } casi[] = {
        {"the name, the dates locked: the code again", false, 2, "Txt1"},
        {"the code, the dates locked: the name", false, 1, "Txt2"},
        {"the name, the dates open: the start day", true, 2, "Txt3"},
        {"the start year: the end day", true, 5, "Txt6"},
    };
    // Kept aside because the loop changes the global for the cases with open dates and must put
    // the starting value back for the others.
    const auto periodo = gTipoPeriodoUltimo;
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        testsupport::ScriptedDialogs box;
        // Set before the screen is built, which is when it chooses its period and so decides
        // whether the date boxes can be used.
        gTipoPeriodoUltimo = c.dateAperte ? std::int16_t(kRangeDate) : periodo;
        PersCliente s;
        testapp::attiva(s);
        // Confirms the starting state, since each expected box depends on the dates being locked
        // or open.
        ASSERT_EQ(s.Txt[3]->isEnabled(), c.dateAperte);
        s.Txt[std::size_t(c.box)]->setFocus();
        QApplication::processEvents();
        QTest::keyClick(s.Txt[std::size_t(c.box)], Qt::Key_Return);
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
        ASSERT_TRUE(QApplication::focusWidget());
        // The controls are told apart by object name, the box number after Txt, so a failure names
        // the box that got the focus.
        EXPECT_EQ(QApplication::focusWidget()->objectName(), QString::fromLatin1(c.poi));
        EXPECT_TRUE(box.boxes().empty()) << box.lastBox().prompt.toStdString();
    }
}

} // namespace

// Several names with no list to pick from choose nobody; F4 on the code box opens the client search
// and a pick fills the boxes and the grid.
TEST_F(PersClienteTest, SeveralNamesAndTheClientSearch)
{
    testsupport::ScriptedDialogs box;
    PersCliente s;
    testapp::attiva(s);
    // Matches both 200 and 201. The screen must not take the first one, so the code box stays
    // empty and no message comes up.
    scrivi(s, 2, QStringLiteral("BIANCHI"), 1);
    EXPECT_TRUE(box.boxes().empty());
    EXPECT_TRUE(s.Txt[1]->text().isEmpty());

    // Plays the search window: the choice is handed back through gCodCliente, and Accepted tells
    // the screen that it is there to be read.
    box.onModal(QStringLiteral("ChkCli"), [](QDialog &) {
        gCodCliente = 123; // picked
        return int(QDialog::Accepted);
    });
    CampoTesto::di(s.Txt[1])->apriRicerca();
    // One window in all, so the search by name above had not opened the list either.
    EXPECT_EQ(box.modalsShown().size(), 1u);
    EXPECT_EQ(s.Txt[1]->text(), QStringLiteral("123"));
    EXPECT_EQ(vb::Trim(s.Txt[2]->text()), QStringLiteral("ROSSI MARIO"));
    EXPECT_EQ(s.Grid1->Rows(), 4);
}

// A wrong code left for the marriage tick, a button or the date arrows: the gate holds the click
// up and says what is wrong once, while the box left is not checked again behind the message. The
// press and the release come one right after the other, as a busy machine hands them over.
TEST_F(PersClienteTest, AWrongCodeLeftForAnotherControlIsReportedOnce)
{
    testsupport::BoxModali box;
    PersCliente s;
    testapp::attiva(s);
    for (QWidget *w : std::initializer_list<QWidget *>{s.Check1, s.CmdRp[1], s.cmdData[0]}) {
        SCOPED_TRACE(w->objectName().toStdString());
        // The screen and the box are shared by the three controls, so the messages of the previous
        // round are cleared to count those of this one.
        box.messaggi.clear();
        s.Txt[1]->setFocus();
        QApplication::processEvents();
        s.Txt[1]->setText(QStringLiteral("999"));
        const QPointF punto(5, 5);
        // Moving the focus comes before the press, as with a real click, and leaves the code box
        // with the wrong value in it. No events are run between here and the release, so a check
        // that was put off is still waiting when the click arrives.
        w->setFocus(Qt::MouseFocusReason);
        QMouseEvent giu(QEvent::MouseButtonPress, punto, w->mapToGlobal(punto), Qt::LeftButton,
                        Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &giu);
        QMouseEvent su(QEvent::MouseButtonRelease, punto, w->mapToGlobal(punto), Qt::LeftButton, Qt::NoButton,
                       Qt::NoModifier);
        QApplication::sendEvent(w, &su);
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
        // One message for the two ways the error can be noticed, the box being left and the click
        // being held up.
        EXPECT_EQ(box.messaggi, QStringList{QStringLiteral("CODICE CLIENTE INESISTENTE")});
        // The click must not get through: a tick here would mean that the control acted on a
        // client that does not exist.
        EXPECT_FALSE(s.Check1->isChecked());
    }
}
