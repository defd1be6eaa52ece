/*
 * Drives the client situation screen against test data and checks its mandate panels, popup
 * entries, lists and keys by what ends up on the screen and in the tables. SetUp writes the
 * mandates of client 123 and opens the screen with a ScriptedDialogs, so a test scripts its answer
 * before the action that asks for it. On a typical path a press on a mandate's code makes that
 * mandate current in gCodMandato, a menu entry or a double click opens a panel, and a button
 * confirms it. The stored field and the marks beside the code are then read back. The screen also
 * reads globals such as gCodCliente and gCliRagsocEstesa, so they must be set before the call that
 * uses them.
 */
#include "SituazioneDelCliente.h"
#include "support/QStringPrinter.h"

#include "clients/EleCli.h"
#include "platform/forms/Twips.h"
#include "platform/grid/TextGrid.h"
#include "platform/vb/Strings.h"
#include "situation/PannelliMandato.h"
#include "situation/PosizioniCliente.h"
#include "situation/SitCliente.h"
#include "ui/Periodi.h"
#include "ui/RegistroSchermi.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <functional>

using namespace nivaro;

namespace
{

// Client 123 with a fund (M1, notes), a bond (M2: a security) and a current account (M3) that
// client 124 holds too; M4 is nobody's.
class SitClienteMandati : public testsituazione::SituazioneDelCliente
{
  protected:
    // The rows go in before apri, so the screen opens on complete data. A fatal assertion here
    // makes GoogleTest skip the test body, so no test runs on a screen that opened with a message
    // or without its grid.
    void SetUp() override
    {
        SituazioneDelCliente::SetUp();
        gDbDati.execute(QStringLiteral("INSERT INTO TabCategorie (Codice, Totale, Tipo, BuoniCattivi) VALUES "
                                       "('AZIONARI', '1', 'N', '3'), "
                                       "('OBBLIGAZ', '1', 'T', '3'), ('LIQUIDITA', '2', 'N', '3')"));
        // Products 0001 and 0002 share group and currency and differ in category, whose Tipo is
        // 'N' for AZIONARI and 'T' for OBBLIGAZ. The tests need that difference, as the manual
        // price opens for M2 and not for M1.
        gDbDati.execute(QStringLiteral("INSERT INTO TabProdotti (Codice, Descrizione, "
                                       "Categoria, Gruppo, Moneta, BuoniCattivi) VALUES "
                                       "('0001', 'FONDO EUROPA', 'AZIONARI', 'A', 'EUR', '3'), "
                                       "('0002', 'BTP 2030', 'OBBLIGAZ', 'A', "
                                       "'EUR', '3'), ('0003', 'CONTO DEPOSITO', 'LIQUIDITA', "
                                       "'B', 'EUR', '3')"));
        gDbDati.execute(QStringLiteral("INSERT INTO Mandati (ManMandato, ManProdotto, ManTipo, "
                                       "ManNote, ManContraente, ManAssicurato, "
                                       "ManChiuso) VALUES ('M1', '0001', '0', 'da rivedere', "
                                       "'ROSSI MARIO', 'ROSSI PAOLA', ' '), "
                                       "('M2', '0002', '0', NULL, NULL, NULL, ' '), ('M3', "
                                       "'0003', '4', NULL, NULL, NULL, ' '), "
                                       "('M4', '0001', '0', NULL, NULL, NULL, ' ')"));
        // M3 has two holders, which gives the co-holder button and its two-line list something to
        // show.
        gDbDati.execute(QStringLiteral("INSERT INTO Cointestatari (CoMandato, CoCliente, CoIntestato) VALUES "
                                       "('M1', 123, 0), ('M2', 123, 0), ('M3', 123, 0), ('M3', 124, 0)"));
        const double inizio = vb::DateSerial(2024, 1, 10).serial();
        // Amount, units and price agree in each payment: 1000 is 100 units at 10, 2000 is 50 at
        // 40, 3000 is 3000 at 1. The three payments of client 123 add up to 6000, the total the
        // visit test expects.
        libro.versamento(QStringLiteral("M1"), inizio, 1000, 100, {.indice = 10});
        libro.versamento(QStringLiteral("M2"), inizio, 2000, 50, {.indice = 40});
        libro.versamento(QStringLiteral("M3"), inizio, 3000, 3000, {.indice = 1});
        libro.versamento(QStringLiteral("M4"), inizio, 200, 20, {.indice = 10});
        // The June prices change the values without touching the units: M1 becomes 100 x 12 = 1200
        // and M2 becomes 50 x 45 = 2250. Later tests look for 1.200,00 and for 45 as the proposed
        // price.
        libro.indice(QStringLiteral("0001"), vb::DateSerial(2024, 6, 1).serial(), 12);
        libro.indice(QStringLiteral("0002"), vb::DateSerial(2024, 6, 1).serial(), 45);

        box = std::make_unique<testsupport::ScriptedDialogs>();
        apri(*box);
        ASSERT_TRUE(box->boxes().empty()) << box->lastBox().prompt;
        ASSERT_FALSE(s->Grid1->isHidden());
    }
    // The screen is released before the dialogs object it was opened with, and both go before the
    // base fixture takes down the rest.
    void TearDown() override
    {
        s.reset();
        box.reset();
        SituazioneDelCliente::TearDown();
    }

    // Finds a mandate's row by the code alone: SeparaCodiceMandato takes the marks off the cell
    // text, so "M2=  " still matches M2. The search starts at 1 to pass over the heading row, and
    // -1 means that the mandate is not in the grid, which some tests expect.
    int riga(const QString &mandato) const
    {
        const int col = s->posizioni().CercaColonna(1);
        for (int r = 1; r < s->Grid1->Rows(); ++r)
            if (SeparaCodiceMandato(s->Grid1->TextMatrix(r, col)).mandato.trimmed() == mandato) return r;
        return -1;
    }
    // Gives the whole cell, marks included: with a two-letter code, the third character is the
    // note mark "=", the fourth is "d" or "c", the fifth is the closed mark "X". The mandate must
    // be in the grid, as the -1 of riga is not checked here.
    QString cella(const QString &mandato) const
    {
        return s->Grid1->TextMatrix(riga(mandato), s->posizioni().CercaColonna(1));
    }
    // Presses the button on the mandate's row, in the mandate column (or the
    // description column).
    void premi(const QString &mandato, Qt::MouseButton tasto, bool descrizione = false)
    {
        // The ASSERT below leaves this helper only, not the calling test, which goes on with the
        // failure recorded.
        const int r = riga(mandato);
        ASSERT_GT(r, 0) << mandato;
        const QRect c = s->Grid1->cellRect(r, 0);
        const BordiColonne &b = s->posizioni().bordi();
        // The column edges are in twips, so 60 more lands just inside the chosen column. The row's
        // centre comes from the grid in pixels and is converted before the handler gets it.
        const double x = descrizione ? b.xInizioDescrizione + 60 : b.xInizioMandato + 60;
        s->Grid1_MouseDown(tasto, x, forms::pixelsToTwips(c.center().y(), s.get()));
    }
    // Reads one field of a mandate straight from the table, past whatever the screen holds. The
    // column name is put into the SQL text because a column cannot be bound as a parameter, while
    // the mandate is bound. A NULL field and a missing row both give "<null>".
    QString campo(const QString &mandato, const char *nome) const
    {
        const auto r = gDbDati.firstRow(
            QStringLiteral("SELECT %1 FROM Mandati WHERE ManMandato = ?").arg(QString::fromLatin1(nome)),
            {mandato});
        return r && !(*r)[0].isNull() ? (*r)[0].toString() : QStringLiteral("<null>");
    }
    // Saves a picture of the widget when NIVARO_CATTURE names a folder, and does nothing
    // otherwise. The folder must exist already, since saving a pixmap does not create it; a failed
    // save does not fail the test.
    static void salva(QWidget &w, const char *nome)
    {
        if (const QByteArray dir = qgetenv("NIVARO_CATTURE"); !dir.isEmpty())
            w.grab().save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + QString::fromLatin1(nome));
    }
    // Looks the panel up among the screen's children by object name and type, and gives null when
    // either does not match, so callers assert the pointer before using it.
    template <class T> T *pannello(const char *nome) const
    {
        return s->findChild<T *>(QString::fromLatin1(nome));
    }

    // Holds the scripted answers and the list of boxes shown. It has to live as long as the
    // screen, which is why TearDown sets the order.
    std::unique_ptr<testsupport::ScriptedDialogs> box;
};

// Calls the press and release handlers directly, so the state between the two can be examined at
// leisure.
TEST_F(SitClienteMandati, DetailsBoxOnlyWhileTheButtonIsHeld)
{
    premi(QStringLiteral("M1"), Qt::LeftButton);
    auto *d = pannello<RiquadroDettagli>("pctVitariv");
    ASSERT_TRUE(d);
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(d->lbVitariv[0]->text(), QStringLiteral("ROSSI MARIO"));
    EXPECT_EQ(d->lbVitariv[1]->text(), QStringLiteral("ROSSI PAOLA"));
    EXPECT_EQ(d->lbContrAss[0]->text(), QStringLiteral("Contraente"));
    EXPECT_EQ(d->LbNote->text(), QStringLiteral("da rivedere"));
    EXPECT_EQ(d->altezzaTwips(), 730);
    EXPECT_EQ(gCodMandato, QStringLiteral("M1"));
    salva(*s, "dettagli.png");
    // The release is given at 0, 0, far from the row that was pressed: the box must close wherever
    // the button comes up.
    s->Grid1_MouseUp(Qt::LeftButton, 0, 0);
    EXPECT_FALSE(d->isVisible());

    // A type-4 mandate: the current-account captions, the number item and no DAS.
    premi(QStringLiteral("M3"), Qt::LeftButton);
    EXPECT_EQ(d->lbContrAss[0]->text(), QStringLiteral("mand. C/C"));
    EXPECT_EQ(d->lbContrAss[1]->text(), QStringLiteral("Varie/IBAN"));
    // QAction::isVisible reads the action's own flag, so the menu need not be open for this check.
    EXPECT_FALSE(s->Mp_Das->isVisible());
    EXPECT_TRUE(s->Mp_NumeroCC->isVisible());
    s->Grid1_MouseUp(Qt::LeftButton, 0, 0);

    // Outside the mandate column nothing is hit.
    gCodMandato = QStringLiteral("X");
    premi(QStringLiteral("M2"), Qt::LeftButton, true);
    // "X" matches no mandate, so its survival shows that the press on the description left the
    // current mandate alone; a hit would have put M2 there.
    EXPECT_EQ(gCodMandato, QStringLiteral("X"));
    EXPECT_FALSE(d->isVisible());
}

// The panel writes to its own mandate: a refill in between leaves another
// mandate current.
TEST_F(SitClienteMandati, NotesLandOnThePanelsMandateAfterARefill)
{
    premi(QStringLiteral("M2"), Qt::RightButton);
    // The popup is put away and its entries are triggered directly. The right press has already
    // set their texts and visibility for the mandate under the pointer.
    s->Mp_popup->hide();
    EXPECT_EQ(s->Mp_note->text(), QStringLiteral("&Note di M2"));
    s->Mp_note->trigger();
    auto *n = pannello<PannelloNote>("pctNoteMand");
    ASSERT_TRUE(n && n->isVisible());
    EXPECT_EQ(n->lbNoteTit->text(), QStringLiteral("Note del Mandato  M2"));
    EXPECT_FALSE(s->Grid1->isEnabled()); // the rest of the screen waits
    n->txtNoteMand->setPlainText(QStringLiteral("richiamare a settembre"));
    salva(*s, "note.png");

    s->RiempiGriglia();
    // Makes sure the refill really moved the current mandate away from M2. Without this the checks
    // below would pass even if the panel wrote to gCodMandato.
    EXPECT_NE(gCodMandato, QStringLiteral("M2"));
    // Button 0 confirms the notes, 2 is the exit and 3 deletes.
    n->cmdNoteMand[0]->click();
    EXPECT_FALSE(n->isVisible());
    EXPECT_TRUE(s->Grid1->isEnabled());
    EXPECT_EQ(campo(QStringLiteral("M2"), "ManNote"), QStringLiteral("richiamare a settembre"));
    // M1 and M3 are read as well, because a note written to the wrong mandate would show up in one
    // of them.
    EXPECT_EQ(campo(QStringLiteral("M1"), "ManNote"), QStringLiteral("da rivedere"));
    EXPECT_EQ(campo(QStringLiteral("M3"), "ManNote"), QStringLiteral("<null>"));
    // The "=" appears in the first place after the code as soon as the note is stored.
    EXPECT_EQ(cella(QStringLiteral("M2")), QStringLiteral("M2=  "));

    // Leaving with "&USCITA" stores nothing and the mark stays with what is
    // stored.
    premi(QStringLiteral("M3"), Qt::RightButton);
    s->Mp_popup->hide();
    s->Mp_note->trigger();
    // The text is set by code and no answer is scripted for the exit. Text typed with the keys
    // meets a question there, which a later test covers.
    n->txtNoteMand->setPlainText(QStringLiteral("non salvare"));
    n->cmdNoteMand[2]->click();
    EXPECT_EQ(campo(QStringLiteral("M3"), "ManNote"), QStringLiteral("<null>"));
    EXPECT_EQ(cella(QStringLiteral("M3")).mid(2, 1), QStringLiteral(" "));

    // Deleting asks first (No keeps the panel), then stores a single blank.
    premi(QStringLiteral("M1"), Qt::RightButton);
    s->Mp_popup->hide();
    s->Mp_note->trigger();
    // The answer has to be scripted before the click, since click() runs the whole handler,
    // question included, before it returns.
    box->answer(forms::vbNo);
    n->cmdNoteMand[3]->click();
    EXPECT_TRUE(n->isVisible());
    EXPECT_EQ(box->lastBox().prompt, QStringLiteral("Confermi la canellazione delle Note"));
    // The second button of a Yes/No box is No, so a plain Enter does not delete the note.
    EXPECT_EQ(box->lastBox().defaultButton, 2);
    box->answer(forms::vbYes);
    n->cmdNoteMand[3]->click();
    EXPECT_FALSE(n->isVisible());
    // A deleted note is a blank and not NULL, so the mark must treat a blank note like none: the
    // cell goes from "M1=  " back to "M1   ".
    EXPECT_EQ(campo(QStringLiteral("M1"), "ManNote"), QStringLiteral(" "));
    EXPECT_EQ(cella(QStringLiteral("M1")), QStringLiteral("M1   "));
}

// Follows three menu entries from the trigger to the stored field and the mark in the cell, two on
// M2 and one on the type-4 mandate M3.
TEST_F(SitClienteMandati, DasCloseAndCurrentAccountNumber)
{
    premi(QStringLiteral("M2"), Qt::RightButton);
    s->Mp_popup->hide();
    EXPECT_EQ(s->Mp_Close->text(), QStringLiteral("&Chiudi il mandato"));
    s->Mp_Das->trigger();
    EXPECT_EQ(campo(QStringLiteral("M2"), "ManDAS"), QStringLiteral("S"));
    // "d" takes the fourth character; the third stays blank because M2 has no note.
    EXPECT_EQ(cella(QStringLiteral("M2")), QStringLiteral("M2 d "));

    // There is no new press before this entry, so M2 must still be the current mandate after the
    // DAS entry has done its work.
    s->Mp_Close->trigger();
    EXPECT_EQ(campo(QStringLiteral("M2"), "ManChiuso"), QStringLiteral("S"));
    // Closing a mandate has to leave the valuation marked as to be done again.
    EXPECT_TRUE(s->stato().valutazioneDaRifare);

    premi(QStringLiteral("M3"), Qt::RightButton);
    s->Mp_popup->hide();
    s->Mp_NumeroCC->trigger();
    auto *p = pannello<PannelloNumero>("pctNumeCC");
    ASSERT_TRUE(p && p->isVisible());
    EXPECT_EQ(p->lbMandatoCC->text(), QStringLiteral("Mandato:  M3"));
    EXPECT_EQ(p->Label5->text(), QStringLiteral("Numero C/C"));
    p->Text2->setText(QStringLiteral("000123456"));
    salva(*s, "numerocc.png");
    p->cmdNumeCC[0]->click();
    EXPECT_FALSE(p->isVisible());
    // For a type-4 mandate the account number is kept in ManContraente, the same field that holds
    // the contracting party's name for M1. Code that reads this field has to look at ManTipo
    // first.
    EXPECT_EQ(campo(QStringLiteral("M3"), "ManContraente"), QStringLiteral("000123456"));
    // "c" uses the same place in the cell as the "d" of the DAS.
    EXPECT_EQ(cella(QStringLiteral("M3")).mid(3, 1), QStringLiteral("c"));
    EXPECT_EQ(s->stato().datiModificatiRitorno, 1);
}

// The panel that takes the account number also takes a price, with other captions: the title names
// the product, the label shows its currency, and the value goes to Indici instead of Mandati.
TEST_F(SitClienteMandati, ManualPriceOfASecurityFromTheDescriptionCell)
{
    // Grid1_DblClick has no position argument, so the press before it is what tells the screen
    // which cell was meant.
    premi(QStringLiteral("M2"), Qt::LeftButton, true);
    s->Grid1_MouseUp(Qt::LeftButton, 0, 0);
    s->Grid1_DblClick();
    auto *p = pannello<PannelloNumero>("pctNumeCC");
    ASSERT_TRUE(p && p->isVisible());
    EXPECT_EQ(p->lbMandatoCC->text(), QStringLiteral("Indice del Titolo:   0002"));
    EXPECT_EQ(p->Label5->text(), QStringLiteral("EUR"));
    // The box proposes the latest price, the 45 set for June, and not the 40 of the first payment.
    EXPECT_EQ(p->Text2->text(), QStringLiteral("45"));
    salva(*s, "prezzo.png");

    // Empty, not a number, zero and negative: each is refused with the same message and leaves the
    // panel open for another try.
    for (const char *testo : {"", "abc", "0", "-5"}) {
        SCOPED_TRACE(testo);
        p->Text2->setText(QString::fromLatin1(testo));
        box->answer(forms::vbOK);
        p->cmdNumeCC[0]->click();
        EXPECT_EQ(box->lastBox().prompt,
                  QStringLiteral("PREZZO NON VALIDO: DIGITARE UN PREZZO MAGGIORE DI ZERO"));
        EXPECT_TRUE(p->isVisible());
    }
    // None of the four refused texts left a row behind. The manual price is stored under the fixed
    // IndData 109574, so this also shows that the row found further down comes from the accepted
    // 50.
    EXPECT_FALSE(gDbDati.firstRow(QStringLiteral("SELECT 1 FROM Indici WHERE IndData = 109574")));

    p->Text2->setText(QStringLiteral("50"));
    p->cmdNumeCC[0]->click();
    EXPECT_FALSE(p->isVisible());
    const auto r = gDbDati.firstRow(QStringLiteral("SELECT IndValore, IndValoreMon FROM Indici WHERE "
                                                   "IndProdotto = '0002' AND IndData = 109574"));
    ASSERT_TRUE(r);
    EXPECT_EQ((*r)[0].toDouble(), 50);
    // The grid was filled again with the new price: 50 units at 50.
    EXPECT_EQ(s->Grid1->TextMatrix(riga(QStringLiteral("M2")), 10), QStringLiteral("2.500,00"));

    // A fund is no security: nothing opens.
    premi(QStringLiteral("M1"), Qt::LeftButton, true);
    s->Grid1_DblClick();
    EXPECT_FALSE(p->isVisible());
}

// A write the database refuses stores nothing and keeps the panel open with what was typed: the
// user confirms again once the fault is gone, and only then the panel closes with the value stored.
TEST_F(SitClienteMandati, AFailedWriteKeepsThePanelWithWhatWasTyped)
{
    // The panel can be found before it is first opened, and the same object serves both cases, so
    // one pointer is enough.
    auto *p = pannello<PannelloNumero>("pctNumeCC");
    ASSERT_TRUE(p);
    // Each case says how to open the panel, which trigger makes its write fail, what is typed, how
    // the error starts and how to read the stored value back. The lambdas capture by reference and
    // run within this test.
    const struct {
        const char *nome;
        std::function<void()> apri;
        const char *guasto;
        QString digitato;
        QString errore;
        std::function<QString()> scritto;
    } casi[] = {
        {"numero C/C",
         [&] {
             premi(QStringLiteral("M3"), Qt::RightButton);
             s->Mp_popup->hide();
             s->Mp_NumeroCC->trigger();
         },
         "CREATE TRIGGER guasto BEFORE UPDATE ON Mandati BEGIN SELECT RAISE(ABORT, 'disco pieno'); END",
         QStringLiteral("000123456"), QStringLiteral("ERRORE IN AGGIORNAMENTO DEL MANDATO 'M3'"),
         [&] { return campo(QStringLiteral("M3"), "ManContraente"); }},
        {"prezzo",
         [&] {
             premi(QStringLiteral("M2"), Qt::LeftButton, true);
             s->Grid1_MouseUp(Qt::LeftButton, 0, 0);
             s->Grid1_DblClick();
         },
         "CREATE TRIGGER guasto BEFORE INSERT ON Indici BEGIN SELECT RAISE(ABORT, 'disco pieno'); END",
         QStringLiteral("50"), QStringLiteral("ERRORE IN AGGIORNAMENTO DELL'INDICE DEL TITOLO '0002'"),
         [&] {
             const auto r = gDbDati.firstRow(QStringLiteral(
                 "SELECT IndValore FROM Indici WHERE IndProdotto = '0002' AND IndData = 109574"));
             return r ? (*r)[0].toString() : QStringLiteral("<none>");
         }},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        // Taken before the panel opens and before the fault exists, so it is the value a refused
        // write must leave in place.
        const QString prima = c.scritto();
        c.apri();
        ASSERT_TRUE(p->isVisible());
        p->Text2->setText(c.digitato);
        // The trigger is created once the panel is open, so that opening it works normally and the
        // confirmation alone meets the fault.
        gDbDati.execute(QString::fromLatin1(c.guasto));
        box->answer(forms::vbOK);
        const std::size_t boxes = box->boxes().size();
        QTest::mouseClick(p->cmdNumeCC[0], Qt::LeftButton);
        QApplication::processEvents();
        // Exactly one message for one failure: a second box would mean that the error was reported
        // twice.
        ASSERT_EQ(box->boxes().size(), boxes + 1);
        // The start of the message is compared and the rest is left free, since what follows the
        // mandate or the product is not this test's concern.
        EXPECT_TRUE(box->lastBox().prompt.startsWith(c.errore)) << box->lastBox().prompt.toStdString();
        EXPECT_TRUE(p->isVisible());
        EXPECT_EQ(p->Text2->text(), c.digitato);
        EXPECT_EQ(c.scritto(), prima);

        // Both cases name their trigger guasto, so it has to be dropped here or the second CREATE
        // TRIGGER would fail.
        gDbDati.execute(QStringLiteral("DROP TRIGGER guasto"));
        // Nothing is typed again: the retry has to work with the text still in the box and raise
        // no further message.
        QTest::mouseClick(p->cmdNumeCC[0], Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_EQ(box->boxes().size(), boxes + 1) << box->lastBox().prompt.toStdString();
        EXPECT_FALSE(p->isVisible());
        EXPECT_EQ(c.scritto(), c.digitato);
    }
}

// Opens the proposal from the popup, checks the figures in its labels, and confirms it, which ends
// in a message that repeats them.
TEST_F(SitClienteMandati, LiquidationProposalWritesNothing)
{
    // Contains 0001, the product of M1; the liquidation entry is expected to be visible with this
    // value in place.
    gVitaRiv = QStringLiteral("0001|");
    gRasBank.clear();
    premi(QStringLiteral("M1"), Qt::RightButton);
    s->Mp_popup->hide();
    EXPECT_TRUE(s->Mu_Liquida->isVisible());
    s->Mu_Liquida->trigger();
    auto *p = pannello<PannelloLiquidazione>("pctLiquida");
    ASSERT_TRUE(p && p->isVisible());
    EXPECT_EQ(p->lbTitLiquid->text(), QStringLiteral("Mandato:  M1"));
    EXPECT_EQ(p->lbLcaus->text(), QStringLiteral("004"));
    EXPECT_EQ(p->lbLdata->text(), QStringLiteral("14/06/2024"));
    // 100 units at the June price of 12 make 1.200,00; the 1000 paid in plays no part in the
    // proposal.
    EXPECT_EQ(p->lbLSaldo->text(), QStringLiteral("1.200,00"));
    salva(*s, "liquidazione.png");
    box->answer(forms::vbOK);
    p->cmdLiquida[0]->click();
    EXPECT_EQ(box->lastBox().prompt, QStringLiteral("saldo: M1 il>14/06/2024 004 1.200,00"));
    EXPECT_FALSE(p->isVisible());
    // The variable is global, so it is emptied here and not left to the tests that follow. M2 is
    // therefore pressed with no product listed.
    gVitaRiv.clear();

    premi(QStringLiteral("M2"), Qt::RightButton);
    s->Mp_popup->hide();
    EXPECT_FALSE(s->Mu_Liquida->isVisible());
}

// Goes through the three outcomes of the co-holder panel: cancelled, the current client chosen,
// and another client chosen.
TEST_F(SitClienteMandati, CoHolderPanelCanBeCancelledOrChoosesTheFilter)
{
    ASSERT_FALSE(s->cmdSquad->isHidden());
    ASSERT_EQ(s->ListSquad->count(), 2);
    s->cmdSquad->click();
    auto *p = pannello<PannelloSquadra>("pctSquad");
    ASSERT_TRUE(p && p->isVisible());
    EXPECT_FALSE(s->Grid1->isEnabled());
    salva(*s, "squadra.png");
    p->cmdAnnulla->click();
    EXPECT_FALSE(p->isVisible());
    EXPECT_TRUE(s->Grid1->isEnabled());
    // Zero means that no co-holder filter is set, and cancelling must leave it so.
    EXPECT_EQ(gCodSquadra, 0);

    // The current client: the filter and the caption, no rebuild.
    s->cmdSquad->click();
    // The lines start with the code right-aligned in six places, hence three blanks before 123.
    QListWidgetItem *se = s->ListSquad->findItems(QStringLiteral("   123"), Qt::MatchStartsWith).value(0);
    ASSERT_TRUE(se);
    // The list's signal is emitted directly, which runs the choice without depending on where the
    // line is drawn.
    emit s->ListSquad->itemClicked(se);
    EXPECT_FALSE(p->isVisible());
    EXPECT_EQ(gCodSquadra, 123);
    EXPECT_TRUE(s->windowTitle().contains(QStringLiteral("| Sqd.= ROSSI MARIO")));
    EXPECT_EQ(s->Txt[1]->text(), QStringLiteral("123"));

    // Another client: his situation, restricted to the mandates both hold.
    s->cmdSquad->click();
    emit s->ListSquad->itemClicked(
        s->ListSquad->findItems(QStringLiteral("   124"), Qt::MatchStartsWith).value(0));
    EXPECT_EQ(s->Txt[1]->text(), QStringLiteral("124"));
    // M3 is held by both clients and stays. M1 belongs to 123 alone, so riga gives -1 for it.
    EXPECT_GT(riga(QStringLiteral("M3")), 0);
    EXPECT_LT(riga(QStringLiteral("M1")), 0);
}

// Clients 123456 ROSSI PRIMO and 1234567 VERDI SECONDO in the situation's lists (the visit pairing,
// the group, the co-holders): choosing VERDI takes VERDI, whose code is longer than the six places
// the lines show it in.
TEST_F(SitClienteMandati, AListedClientIsTakenByHisWholeCode)
{
    // Cut to six places, 1234567 reads 123456, which is the code of ROSSI PRIMO. A choice read
    // from the visible line would therefore take the wrong client, and the data are built to
    // expose that.
    gDbDati.execute(QStringLiteral("INSERT INTO Clienti (CliCodice, CliRagsoc) VALUES "
                                   "(123456, 'ROSSI PRIMO'), (1234567, 'VERDI SECONDO')"));
    gDbDati.execute(QStringLiteral("INSERT INTO AbbVisite (Abbinamento, AbbCliente) VALUES (7, 123456), "
                                   "(7, 1234567)"));
    gDbDati.execute(
        QStringLiteral("INSERT INTO Squadre (Squadra, Cliente) VALUES (8, 123456), (8, 1234567)"));
    // Makes VERDI a third holder of M3, so that he appears in the co-holder list of client 123.
    gDbDati.execute(QStringLiteral("INSERT INTO Cointestatari (CoMandato, CoCliente, CoIntestato) VALUES "
                                   "('M3', 1234567, 0)"));
    // Registers the handler for the next EleCli dialog, so it has to run before the call that
    // opens it. The cast relies on the name given to onModal.
    const auto scegliVerdi = [this] {
        box->onModal(QStringLiteral("EleCli"), [](QDialog &d) {
            auto &e = static_cast<EleCli &>(d);
            const QList<QListWidgetItem *> verdi =
                e.Lista1->findItems(QStringLiteral("VERDI"), Qt::MatchContains);
            // Unless exactly one line matches, the dialog is rejected; the screen then stays on
            // client 123 and the checks after the choice fail.
            if (verdi.size() != 1) return int(QDialog::Rejected);
            e.Lista1->setCurrentItem(verdi[0]);
            e.Cmde[0]->click();
            return int(QDialog::Accepted);
        });
    };
    struct Caso {
        const char *elenco;
        std::function<void()> scegli;
    };
    const Caso casi[] = {
        {"pairing",
         [&] {
             gCliAbbinamento = 7;
             scegliVerdi();
             // "A" lists the clients of the pairing in gCliAbbinamento, while "S" in the next case
             // lists the group whose number is at the start of gCliRagsocEstesa.
             s->ElencoComponenti(QStringLiteral("A"));
         }},
        {"group",
         [&] {
             gCliRagsocEstesa = QStringLiteral("8");
             scegliVerdi();
             s->ElencoComponenti(QStringLiteral("S"));
         }},
        {"co-holders",
         [&] {
             s->cmdSquad->click();
             const QList<QListWidgetItem *> verdi =
                 s->ListSquad->findItems(QStringLiteral("VERDI"), Qt::MatchContains);
             // An ASSERT inside a lambda leaves the lambda only; the checks in the loop below
             // still run and fail on the unchanged client.
             ASSERT_EQ(verdi.size(), 1);
             emit s->ListSquad->itemClicked(verdi[0]);
         }},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.elenco);
        // Client 123's situation, opened afresh.
        gCodCliente = 123;
        // Each case ends on client 1234567, so the screen is opened again on 123. The lambdas read
        // s when they are called and so reach the reopened screen.
        apri(*box);
        ASSERT_EQ(s->clienteSchermo().codice, 123);
        c.scegli();
        EXPECT_EQ(s->Txt[1]->text(), QStringLiteral("1234567"));
        EXPECT_EQ(vb::Trim(s->Txt[2]->text()), QStringLiteral("VERDI SECONDO"));
        EXPECT_EQ(gCodCliente, 1234567);
    }
}

// The open interventions of the client only, by code, in their colours; none hides the list.
TEST_F(SitClienteMandati, InterventionsListedInTheirColours)
{
    gDbVisite.execute(QStringLiteral("INSERT INTO TabAzioni (TbaCodice, TbaDescrizione, TbaColore) VALUES "
                                     "('B1', 'TELEFONARE', 255), ('A1', 'RIVEDERE', 65280), "
                                     "('C1', 'CHIUSO', 0)"));
    // Two rows must stay out: C1 of client 123 has 'X' in AzDelete, and the C1 still open belongs
    // to client 7. B1 is inserted before A1 so that the order by code can be seen.
    gDbVisite.execute(QStringLiteral("INSERT INTO Azioni (AzCliente, AzCodice, AzDelete) VALUES "
                                     "(123, 'B1', ' '), (123, 'A1', ' '), (123, 'C1', 'X'), (7, 'C1', ' ')"));
    s->ElencaInterventi();
    grid::TextGrid *g = s->TDBGrid1;
    ASSERT_EQ(g->Rows(), 2);
    EXPECT_FALSE(g->isHidden());
    EXPECT_EQ(g->TextMatrix(0, 0), QStringLiteral("A1"));
    EXPECT_EQ(g->TextMatrix(1, 1), QStringLiteral("TELEFONARE"));
    // The stored colour has red in its lowest byte and green in the next: 65280 is 255 x 256, pure
    // green, and 255 is pure red. The two checks look at different columns, as the colour covers
    // the whole row.
    EXPECT_EQ(g->cellFormat(0, 1).back, QColor(0, 255, 0));
    EXPECT_EQ(g->cellFormat(1, 0).back, QColor(255, 0, 0));
    // Each row shows whole above the bar of the two columns, wider than the list, one row alone too.
    const auto righeIntere = [g] {
        // Pending layout work has to run before the viewport is measured, or its height could
        // still be the old one.
        QApplication::processEvents();
        // The viewport leaves out the horizontal scroll bar, so its height divided by a row's
        // height is the number of rows that fit above the bar.
        return g->viewport()->height() / forms::twipsToPixels(g->RowHeight(0), g);
    };
    EXPECT_TRUE(g->horizontalScrollBar()->isVisible());
    EXPECT_GE(righeIntere(), 2);
    gDbVisite.execute(QStringLiteral("UPDATE Azioni SET AzDelete = 'X' WHERE AzCodice = 'A1'"));
    // Listing again replaces the old rows: two become one, with nothing added below them.
    s->ElencaInterventi();
    ASSERT_EQ(g->Rows(), 1);
    EXPECT_TRUE(g->horizontalScrollBar()->isVisible());
    EXPECT_GE(righeIntere(), 1);

    gDbVisite.execute(QStringLiteral("UPDATE Azioni SET AzDelete = 'X' WHERE AzCliente = 123"));
    s->ElencaInterventi();
    EXPECT_EQ(g->Rows(), 0);
    EXPECT_TRUE(g->isHidden());
    EXPECT_TRUE(box->boxes().empty());
}

// The day, month and year boxes give the date; the visit is then written in two databases, as the
// client's last visit and as a row of VisiteN.
TEST_F(SitClienteMandati, VisitRecordedForTheDateInTheBoxes)
{
    s->Txt[9]->setText(QStringLiteral("14"));
    s->Txt[10]->setText(QStringLiteral("06"));
    s->Txt[11]->setText(QStringLiteral("2024"));
    s->RegistraVisita();
    EXPECT_TRUE(box->boxes().empty());
    const long long giorno = vb::DateSerial(2024, 6, 14).day();
    EXPECT_EQ(gDbDati.firstRow(QStringLiteral("SELECT CliUltimaVisita FROM Clienti WHERE CliCodice = 123"))
                  ->at(0)
                  .toLong(),
              giorno);
    const auto v = gDbVisite.firstRow(QStringLiteral("SELECT VsSaldo, VsVersato, VsTipoElenco FROM VisiteN "
                                                     "WHERE VsCliente = 123 AND VsData = ?"),
                                      {dao::Value(giorno)});
    ASSERT_TRUE(v);
    // Paid in over the three mandates of client 123: 1000 + 2000 + 3000. The 200 of M4 stays out,
    // since nobody holds it.
    EXPECT_EQ((*v)[1].toDouble(), 6000);
    EXPECT_EQ((*v)[2].toString(), QStringLiteral("TUTTI"));

    // No valid date: nothing recorded, nothing said.
    s->Txt[9]->setText(QStringLiteral("31"));
    // The year box still says 2024, so the date would be 31 February, which does not exist.
    s->Txt[10]->setText(QStringLiteral("02"));
    s->RegistraVisita();
    EXPECT_TRUE(box->boxes().empty());
    // The one row is the visit recorded above, so the refused date added none.
    EXPECT_EQ(gDbVisite.firstRow(QStringLiteral("SELECT Count(*) FROM VisiteN"))->at(0).toLong(), 1);
}

} // namespace

namespace
{

// "12 ROSSI" is group 12; confirming another member shows his situation.
TEST_F(SitClienteMandati, GroupMembersListedThroughTheClientList)
{
    // Group 1 with client 200 is there to catch a number cut short: reading 1 instead of 12 would
    // give one line where two are expected.
    gDbDati.execute(
        QStringLiteral("INSERT INTO Squadre (Squadra, Cliente) VALUES (12, 123), (12, 124), (1, 200)"));
    gCliRagsocEstesa = QStringLiteral("12 ROSSI");
    QString titolo;
    int righe = 0;
    QString terzo;
    // The dialog exists only while it is open, so the handler copies what it shows into locals,
    // and they are checked after ElencoComponenti returns.
    box->onModal(QStringLiteral("EleCli"), [&](QDialog &d) {
        auto &e = static_cast<EleCli &>(d);
        titolo = e.windowTitle();
        righe = e.Lista1->count();
        terzo = e.Cmde[2] ? e.Cmde[2]->text() : QString();
        // The second line, which is client 124; the first is the client already on the screen.
        e.Lista1->setCurrentRow(1);
        e.Cmde[0]->click();
        return int(QDialog::Accepted);
    });
    s->ElencoComponenti(QStringLiteral("S"));
    EXPECT_EQ(titolo, QStringLiteral("ELENCO CLIENTI COMPONENTI IL GRUPPO N. 12 ROSSI"));
    EXPECT_EQ(righe, 2);
    EXPECT_EQ(terzo, QStringLiteral("&GRUPPO"));
    EXPECT_EQ(s->Txt[1]->text(), QStringLiteral("124"));
    // Picking a member shows that client alone and must not switch the screen to the view of the
    // group.
    EXPECT_FALSE(s->situazione().vistaGruppo);
}

} // namespace

// The refill after closing the first row's mandate shows that mandate's own marks: its note stays
// and the closed mark appears.
TEST_F(SitClienteMandati, ClosingTheFirstRowsMandateShowsItsOwnMarks)
{
    premi(QStringLiteral("M1"), Qt::RightButton);
    s->Mp_popup->hide();
    ASSERT_EQ(cella(QStringLiteral("M1")), QStringLiteral("M1=  "));
    s->Mp_Close->trigger();
    EXPECT_EQ(campo(QStringLiteral("M1"), "ManChiuso"), QStringLiteral("S"));
    // The "=" of the note stays third and the "X" comes in fifth place, with the fourth still
    // blank.
    EXPECT_EQ(cella(QStringLiteral("M1")), QStringLiteral("M1= X"));
}

namespace
{

// A double click on a mandate's code opens its movement list once.
TEST_F(SitClienteMandati, DoubleClickOnAMandateOpensItsMovementsOnce)
{
    int aperte = 0;
    // Two handlers are registered although one opening is expected, so that a second opening would
    // be answered and counted.
    for (int i = 0; i < 2; ++i)
        box->onModal(QStringLiteral("EleMovCl"), [&](QDialog &) {
            ++aperte;
            EXPECT_EQ(gCodMandato, QStringLiteral("M1"));
            return int(QDialog::Rejected);
        });
    const int r = riga(QStringLiteral("M1"));
    ASSERT_GT(r, 0);
    // A scrolling widget gets its mouse events through the viewport, so the events go there and
    // the point is in viewport pixels.
    QWidget *v = s->Grid1->viewport();
    const QPointF p(forms::twipsToPixels(double(s->posizioni().bordi().xInizioMandato + 60), s.get()),
                    s->Grid1->cellRect(r, 0).center().y());
    const QPointF g = v->mapToGlobal(p);
    // This is the order in which Qt delivers a double click: the second press arrives as
    // MouseButtonDblClick, between two releases. A list opened by both the press and the double
    // click would be counted twice.
    for (const QEvent::Type tipo : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                                    QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
        const bool giu = tipo != QEvent::MouseButtonRelease;
        // The left button is named as the cause of each event, but on a release it is no longer
        // among the buttons held down.
        QMouseEvent e(tipo, p, g, Qt::LeftButton, giu ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(v, &e);
        // Work that the grid or the screen has posted runs between the events, so an opening put
        // off until later is counted too.
        QApplication::processEvents();
    }
    EXPECT_EQ(aperte, 1);
}

} // namespace

namespace
{

// Enter on a mandate's row does what the double click does: that mandate's movement list, once;
// on the total row it opens nothing.
TEST_F(SitClienteMandati, EnterOnARowOpensItsMovements)
{
    QStringList aperte;
    box->onModal(QStringLiteral("EleMovCl"), [&](QDialog &) {
        aperte << gCodMandato;
        return int(QDialog::Rejected);
    });
    // Entered, the grid has a row of its own current: its frame shows where the keys go.
    s->Grid1->setRow(0);
    s->Grid1->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    // Row 0 is the heading; entering with Tab moves the current row to the first one below the
    // fixed rows.
    EXPECT_EQ(s->Grid1->Row(), s->Grid1->FixedRows());
    s->Grid1->setRow(riga(QStringLiteral("M2")));
    QTest::keyClick(s->Grid1, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(aperte, QStringList{QStringLiteral("M2")});
    // Once the movement list has closed, the keys must go to the grid again, so that the user can
    // carry on from the same row.
    EXPECT_TRUE(s->Grid1->hasFocus());

    // The last row is the total and has no mandate, so Enter must leave the list of openings at
    // one.
    s->Grid1->setRow(s->Grid1->Rows() - 1);
    QTest::keyClick(s->Grid1, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(aperte.size(), 1);
}

} // namespace

namespace
{

// Text typed on the notes or the current-account panel goes by neither way out of it (its
// "&USCITA", F2) without the question, No the default: No keeps the panel and the text, Yes closes
// it with nothing stored. The current-account box holds no more than the stored field.
TEST_F(SitClienteMandati, TypedTextOnAPanelIsAskedAboutBeforeItsExit)
{
    // Describes one panel for the shared loop: the menu entry that opens it, the panel, its text
    // box and exit button, and the column that must stay NULL. The entry is a pointer to member,
    // applied to the current screen when the loop uses it.
    struct Pannello {
        const char *nome;
        QAction *SitCliente::*voce;
        std::function<QWidget *()> pannello;
        std::function<QWidget *()> casella;
        std::function<QString()> testo;
        std::function<QAbstractButton *()> uscita;
        const char *campo;
    };
    const auto note = [this] { return pannello<PannelloNote>("pctNoteMand"); };
    const auto numero = [this] { return pannello<PannelloNumero>("pctNumeCC"); };
    const Pannello pannelli[] = {
        {"note", &SitCliente::Mp_note, [&] { return note(); }, [&] { return note()->txtNoteMand; },
         [&] { return note()->txtNoteMand->toPlainText(); }, [&] { return note()->cmdNoteMand[2]; },
         "ManNote"},
        {"numero C/C", &SitCliente::Mp_NumeroCC, [&] { return numero(); }, [&] { return numero()->Text2; },
         [&] { return numero()->Text2->text(); }, [&] { return numero()->cmdNumeCC[1]; }, "ManContraente"},
    };
    // Both ways get the button and the text box and use the one they need: the click goes to the
    // button, F2 to the box that has the focus.
    const struct {
        const char *nome;
        std::function<void(QAbstractButton *, QWidget *)> fai;
    } vie[] = {
        {"clic", [](QAbstractButton *u, QWidget *) { QTest::mouseClick(u, Qt::LeftButton); }},
        {"F2", [](QAbstractButton *, QWidget *casella) { QTest::keyClick(casella, Qt::Key_F2); }},
    };
    // Two panels by two ways out make four rounds, all on M3. Each ends with nothing stored, so
    // the next starts from the same data.
    for (const Pannello &p : pannelli)
        for (const auto &via : vie) {
            SCOPED_TRACE(std::string(p.nome) + " " + via.nome);
            premi(QStringLiteral("M3"), Qt::RightButton);
            s->Mp_popup->hide();
            (s.get()->*p.voce)->trigger();
            ASSERT_TRUE(p.pannello()->isVisible());
            p.casella()->setFocus(Qt::MouseFocusReason);
            QApplication::processEvents();
            // Real key events are sent, because it is typed text that has to raise the question.
            QTest::keyClicks(p.casella(), QStringLiteral("123"));
            // The text is read back and kept, so that after the No it can be compared whole with
            // what is in the box.
            const QString digitato = p.testo();
            ASSERT_TRUE(digitato.contains(QStringLiteral("123")));
            box->answer(forms::vbNo);
            const std::size_t prima = box->boxes().size();
            via.fai(p.uscita(), p.casella());
            QApplication::processEvents();
            ASSERT_EQ(box->boxes().size(), prima + 1);
            EXPECT_EQ(box->lastBox().prompt,
                      QStringLiteral("I DATI DIGITATI NON SONO STATI CONFERMATI: LI ABBANDONI?"));
            EXPECT_EQ(box->lastBox().defaultButton, 2);
            EXPECT_TRUE(p.pannello()->isVisible());
            EXPECT_EQ(p.testo(), digitato);
            box->answer(forms::vbYes);
            via.fai(p.uscita(), p.casella());
            QApplication::processEvents();
            // Two questions in all for the round: the one answered No and the one answered Yes.
            EXPECT_EQ(box->boxes().size(), prima + 2);
            EXPECT_FALSE(p.pannello()->isVisible());
            EXPECT_EQ(campo(QStringLiteral("M3"), p.campo), QStringLiteral("<null>"));
        }

    // Nothing typed: the exit asks nothing. The number box takes 35 characters, the field's width.
    premi(QStringLiteral("M3"), Qt::RightButton);
    s->Mp_popup->hide();
    s->Mp_NumeroCC->trigger();
    ASSERT_TRUE(numero()->isVisible());
    EXPECT_EQ(numero()->Text2->maxLength(), 35);
    const std::size_t prima = box->boxes().size();
    QTest::mouseClick(numero()->cmdNumeCC[1], Qt::LeftButton);
    EXPECT_EQ(box->boxes().size(), prima);
    EXPECT_FALSE(numero()->isVisible());
    // Opened again without a new press, so M3 must still be the current mandate after the exit.
    s->Mp_NumeroCC->trigger();
    numero()->Text2->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    // With everything selected, the first key replaces whatever the box was opened with.
    numero()->Text2->selectAll();
    // Of the 40 digits typed the last 5 are dropped by the box, and the 35 left are stored in
    // full.
    QTest::keyClicks(numero()->Text2, QString(40, QLatin1Char('9')));
    EXPECT_EQ(numero()->Text2->text(), QString(35, QLatin1Char('9')));
    QTest::mouseClick(numero()->cmdNumeCC[0], Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_FALSE(numero()->isVisible());
    EXPECT_EQ(campo(QStringLiteral("M3"), "ManContraente"), QString(35, QLatin1Char('9')));
    // Still the count taken before the first exit: neither leaving with nothing typed nor
    // confirming the number raised a box.
    EXPECT_EQ(box->boxes().size(), prima);
}

} // namespace
