// The countries and currencies editor driven as its user does: finding a code or a code it
// begins, the values shown and saved, the S/N checks (also on a mouse "&CONFERMA"), browsing,
// deleting, the lookup key and a refused write.
#include "AmbienteProdotti.h"
#include "support/QStringPrinter.h"

#include "platform/shell/System.h"
#include "products/AggNazioni.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

using namespace nivaro;

namespace
{

// Drives the editor through real focus, key and mouse events, then compares both what its boxes
// show and what the table holds. Caselle is used from index 1 to 5. In these tests Cmdv[1] saves,
// Cmdv[2] deletes and Cmdv[3] gives up the code being edited.
class AggNazioniTest : public AmbienteProdotti
{
  protected:
    void SetUp() override
    {
        AmbienteProdotti::SetUp();
        // The table is emptied so that the codes are exactly the four below. The browsing test
        // relies on their order: BLK, CHF, EUR, NUL.
        esegui(QStringLiteral("DELETE FROM TabNazioni"));
        esegui(QStringLiteral(
            "INSERT INTO TabNazioni (Codice, Descrizione, CodiceISO, CodiceISTAT, TipoNaz, GesCmb) VALUES "
            "('CHF', 'FRANCO SVIZZERO', 'CH', '036', 'N', 4), ('EUR', 'EURO', 'EU', NULL, 'S', 0), "
            "('NUL', 'SENZA TIPO', NULL, NULL, NULL, NULL), ('BLK', 'TIPO BIANCO', 'BL', '001', ' ', 0)"));
    }

    // Focus and key events need an active window, so the editor is returned only after that wait.
    // The caller owns it, and it closes when the pointer goes out of scope.
    std::unique_ptr<AggNazioni> apri()
    {
        auto a = std::make_unique<AggNazioni>();
        a->show();
        a->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(a.get()));
        QApplication::processEvents();
        return a;
    }
    // Reads the row from the database, not from the screen. NULL is spelled out to tell it from a
    // stored blank: EUR, as set up, gives "EURO|EU|NULL|S|0". A code with no row gives
    // "(nessuna)".
    QString rigaDi(const QString &codice)
    {
        const dao::Database db = gDbDati;
        dao::Recordset rs = db.openRecordset(
            QStringLiteral(
                "SELECT Descrizione, CodiceISO, CodiceISTAT, TipoNaz, GesCmb FROM TabNazioni WHERE "
                "Codice = ?"),
            dao::RecordsetType::Snapshot, {codice});
        if (rs.eof()) return QStringLiteral("(nessuna)");
        QStringList c;
        for (int i = 0; i < 5; ++i)
            c << (rs.field(i).isNull() ? QStringLiteral("NULL") : rs.field(i).toString());
        return c.join(QLatin1Char('|'));
    }
    // The code comes first, then boxes 1 to 5 in order, so a whole screen can be compared in one
    // step.
    static QStringList caselle(const AggNazioni &a)
    {
        QStringList c{a.Cod1->text()};
        for (int i = 1; i <= 5; ++i)
            c << a.Caselle[std::size_t(i)]->text();
        return c;
    }
    // Types the code and leaves the box with Tab.
    static void codice(AggNazioni &a, const QString &testo)
    {
        a.Cod1->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        // Selecting everything makes the typed code replace the old one instead of being added to
        // it.
        a.Cod1->selectAll();
        QTest::keyClicks(a.Cod1, testo);
        QTest::keyClick(a.Cod1, Qt::Key_Tab);
        QApplication::processEvents();
    }
    // Sets the text directly, with no key events and no change of focus, so the check made on
    // leaving a box by keyboard does not run here.
    static void casella(AggNazioni &a, int i, const QString &testo)
    {
        a.Caselle[std::size_t(i)]->setText(testo);
    }
};

TEST_F(AggNazioniTest, ACodeShowsItsRowOrAsksToInsert)
{
    auto a = apri();
    EXPECT_EQ(a->windowTitle(), "GESTIONE DELLE NAZIONI");
    EXPECT_TRUE(a->Muoviti[0]->isVisible());
    EXPECT_FALSE(a->Cmdv[1]->isVisible());

    codice(*a, QStringLiteral("CHF"));
    EXPECT_EQ(a->windowTitle(), "VARIAZIONE NAZIONI");
    // The last box is derived from GesCmb: 4 shows as S, while 0 and NULL show as N.
    EXPECT_EQ(caselle(*a), (QStringList{"CHF", "FRANCO SVIZZERO", "CH", "036", "N", "S"}));
    EXPECT_EQ(dialoghi.boxes().size(), 0u) << "an exact code asks nothing";
    premi(a->Cmdv[3]);
    EXPECT_EQ(a->windowTitle(), "GESTIONE DELLE NAZIONI");

    // E only begins EUR: the question, No showing EUR.
    dialoghi.answer(vb::vbNo);
    // The answer has to be queued before this call, because the question opens while the Tab key
    // is still being handled.
    codice(*a, QStringLiteral("E"));
    ASSERT_EQ(dialoghi.boxes().size(), 1u);
    EXPECT_EQ(dialoghi.lastBox().prompt, "NAZIONE INESISTENTE: INSERISCI");
    // The second button, No, is the default, so a hasty Enter inserts nothing.
    EXPECT_EQ(dialoghi.lastBox().defaultButton, 2);
    EXPECT_EQ(dialoghi.lastBox().title, shell::programName().toUpper() + QStringLiteral(" -INSERIMENTO"));
    // The missing CodiceISTAT of EUR is shown as one blank.
    EXPECT_EQ(caselle(*a), (QStringList{"EUR", "EURO", "EU", " ", "S", "N"}));
    premi(a->Cmdv[3]);

    // EU beside EUR can be created.
    dialoghi.answer(vb::vbYes);
    codice(*a, QStringLiteral("EU"));
    EXPECT_EQ(a->windowTitle(), "INSERIMENTO NAZIONI");
    // The code is locked during an insertion, and there is no row yet that could be deleted.
    EXPECT_FALSE(a->Cod1->isEnabled());
    EXPECT_FALSE(a->Cmdv[2]->isVisible());
    casella(*a, 1, QStringLiteral("UNIONE"));
    casella(*a, 4, QStringLiteral("S"));
    casella(*a, 5, QStringLiteral("N"));
    premi(a->Cmdv[1]);
    // Boxes 2 and 3 were left alone and are stored as a blank, not as NULL. N in box 5 becomes
    // GesCmb 0.
    EXPECT_EQ(rigaDi(QStringLiteral("EU")), "UNIONE| | |S|0");
    // EU is also the beginning of EUR, so this proves that the save did not touch the longer
    // code's row.
    EXPECT_EQ(rigaDi(QStringLiteral("EUR")), "EURO|EU|NULL|S|0");
    EXPECT_EQ(a->windowTitle(), "GESTIONE DELLE NAZIONI");
    EXPECT_EQ(a->Cod1->text(), "EU") << "the saved code stays in the box";

    // A blank code.
    dialoghi.answer(vb::vbOK);
    codice(*a, QStringLiteral(" "));
    EXPECT_EQ(dialoghi.lastBox().prompt, "INDICARE UNA NAZIONE");
    EXPECT_TRUE(a->Cod1->hasFocus());
}

TEST_F(AggNazioniTest, ShownAndSavedValues)
{
    // The order of the cases matters, because each save stays in the table for the next one. BLK
    // is first saved with GesCmb 0 and then managed again, which gives 999; CHF keeps its 4 and
    // then drops to 0.
    const struct {
        const char *nome;
        const char *codice;
        const char *euro, *gestione; // typed before "&CONFERMA"; nullptr keeps what is shown
        const char *mostrato;        // euro and rates boxes as shown
        const char *salvato;
    } casi[] = {
        {"Null TipoNaz shown and saved N", "NUL", nullptr, nullptr, "N N", "SENZA TIPO| | |N|0"},
        {"blank TipoNaz shown and saved N", "BLK", nullptr, nullptr, "N N", "TIPO BIANCO|BL|001|N|0"},
        {"managed again: 999", "BLK", nullptr, "S", "N N", "TIPO BIANCO|BL|001|N|999"},
        {"still managed: keeps its place", "CHF", nullptr, "s", "N S", "FRANCO SVIZZERO|CH|036|N|4"},
        {"no longer managed: 0", "CHF", nullptr, "N", "N S", "FRANCO SVIZZERO|CH|036|N|0"},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        // Each case gets a new window, so nothing carries over on the screen; the table does carry
        // over.
        auto a = apri();
        codice(*a, QString::fromLatin1(c.codice));
        EXPECT_EQ(a->Caselle[4]->text() + QLatin1Char(' ') + a->Caselle[5]->text(), c.mostrato);
        if (c.euro) casella(*a, 4, QString::fromLatin1(c.euro));
        if (c.gestione) casella(*a, 5, QString::fromLatin1(c.gestione));
        premi(a->Cmdv[1]);
        EXPECT_EQ(rigaDi(QString::fromLatin1(c.codice)), c.salvato);
        EXPECT_EQ(dialoghi.boxes().size(), 0u);
    }
    // A new code with "S" right after a row with GesCmb 4 was shown: 999.
    esegui(QStringLiteral("UPDATE TabNazioni SET GesCmb = 4 WHERE Codice = 'CHF'"));
    // CHF is opened and given up just to leave a GesCmb of 4 behind. The new SEK must get 999 and
    // not inherit that 4.
    auto a = apri();
    codice(*a, QStringLiteral("CHF"));
    premi(a->Cmdv[3]);
    dialoghi.answer(vb::vbYes);
    codice(*a, QStringLiteral("SEK"));
    casella(*a, 4, QStringLiteral("N"));
    casella(*a, 5, QStringLiteral("S"));
    premi(a->Cmdv[1]);
    EXPECT_EQ(rigaDi(QStringLiteral("SEK")), " | | |N|999");
}

TEST_F(AggNazioniTest, TheSNChecksAlsoStopAMouseConfirmation)
{
    auto a = apri();
    codice(*a, QStringLiteral("CHF"));
    // The stored row before any attempt, which every refused save must leave as it is.
    const QString prima = rigaDi(QStringLiteral("CHF"));
    const struct {
        int box;
        const char *testo;
        const char *messaggio;
    } casi[] = {{4, " ", "INDICARE SE ADERENTE ALL'EURO (S/N)"}, {5, "X", "INDICARE SE SOGGETTA A CAMBIO"}};
    for (const auto &c : casi) {
        SCOPED_TRACE(c.box);
        // Left with the mouse on "&CONFERMA": the box's own check is skipped, the save's is not.
        a->Caselle[std::size_t(c.box)]->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        casella(*a, c.box, QString::fromLatin1(c.testo));
        dialoghi.answer(vb::vbOK);
        // Counted just before the click, so that each round demands exactly one new message.
        const size_t n = dialoghi.boxes().size();
        premi(a->Cmdv[1]);
        ASSERT_EQ(dialoghi.boxes().size(), n + 1);
        EXPECT_EQ(dialoghi.lastBox().prompt, c.messaggio);
        // The number of the box is also the error number in the title: box 4 gives "-ERRORE N. 4".
        EXPECT_EQ(dialoghi.lastBox().title,
                  shell::productName().toUpper() + QStringLiteral(" -ERRORE N. ") + QString::number(c.box));
        EXPECT_TRUE(a->Caselle[std::size_t(c.box)]->hasFocus());
        EXPECT_EQ(rigaDi(QStringLiteral("CHF")), prima);
        // Puts a valid value back, otherwise box 4 would still be wrong when the next round tests
        // box 5.
        casella(*a, c.box, QStringLiteral("N"));
    }
    // Leaving the box by the keyboard checks it at once.
    a->Caselle[4]->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    casella(*a, 4, QStringLiteral("Q"));
    dialoghi.answer(vb::vbOK);
    // A real Tab key is sent, so the box is left by keyboard and its own check runs without any
    // save.
    QTest::keyClick(a->Caselle[4], Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(dialoghi.lastBox().prompt, "INDICARE SE ADERENTE ALL'EURO (S/N)");
    EXPECT_TRUE(a->Caselle[4]->hasFocus());
}

TEST_F(AggNazioniTest, BrowsingWalksTheCodesAndStopsAtBothEnds)
{
    auto a = apri();
    a->Cod1->setFocus(Qt::MouseFocusReason);
    a->Cod1->setText(QStringLiteral(" "));
    QApplication::processEvents();
    premi(a->Muoviti[0]);
    EXPECT_EQ(a->Cod1->text(), "BLK") << "from a blank box: the first code";
    premi(a->Muoviti[1]);
    EXPECT_EQ(a->Cod1->text(), "BLK") << "before the first: nothing";
    // NUL appears twice because the second step finds no later code and stays on the last one.
    for (const char *atteso : {"CHF", "EUR", "NUL", "NUL"}) {
        premi(a->Muoviti[0]);
        EXPECT_EQ(a->Cod1->text(), atteso);
    }
    EXPECT_EQ(a->windowTitle(), "VARIAZIONE NAZIONI");
    EXPECT_EQ(dialoghi.boxes().size(), 0u);
}

TEST_F(AggNazioniTest, DeletingAsksAndCountsTheRowsUsingTheCode)
{
    // These two rates are the rows using CHF that the second question must report.
    esegui(QStringLiteral("INSERT INTO TabCambi (CmbMoneta, CmbData, CmbValore) VALUES ('CHF', 45000, 0.95), "
                          "('CHF', 45001, 0.96)"));
    auto a = apri();
    codice(*a, QStringLiteral("CHF"));
    dialoghi.answer(vb::vbNo);
    premi(a->Cmdv[2]);
    EXPECT_EQ(dialoghi.lastBox().prompt, "CONFERMI LA CANCELLAZIONE DELLA NAZIONE");
    EXPECT_EQ(dialoghi.lastBox().defaultButton, 2);
    EXPECT_EQ(a->windowTitle(), "VARIAZIONE NAZIONI") << "No keeps the row shown";
    EXPECT_NE(rigaDi(QStringLiteral("CHF")), "(nessuna)");

    // Two answers are queued for two questions in a row: yes to the deletion, then no once the
    // rows in use are counted. Nothing may be deleted unless both are yes.
    dialoghi.answer(vb::vbYes);
    dialoghi.answer(vb::vbNo);
    premi(a->Cmdv[2]);
    EXPECT_EQ(dialoghi.lastBox().prompt, "LA NAZIONE È USATA DA 2 RIGHE: CANCELLO COMUNQUE?");
    EXPECT_EQ(dialoghi.lastBox().defaultButton, 2);
    EXPECT_NE(rigaDi(QStringLiteral("CHF")), "(nessuna)");

    dialoghi.answer(vb::vbYes);
    dialoghi.answer(vb::vbYes);
    premi(a->Cmdv[2]);
    EXPECT_EQ(rigaDi(QStringLiteral("CHF")), "(nessuna)");
    EXPECT_EQ(a->windowTitle(), "GESTIONE DELLE NAZIONI");
    // After the deletion the code box goes back to a single blank.
    EXPECT_EQ(a->Cod1->text(), " ");
}

TEST_F(AggNazioniTest, F4LooksUpOnlyFromTheCodeBox)
{
    int aperture = 0;
    // Stands in for the lookup dialog. The choice travels back through the two globals, and
    // Accepted tells the editor to take it.
    const auto picker = [&](QDialog &) {
        ++aperture;
        gCodiceScelto = QStringLiteral("EUR");
        gDescrizioneScelta = QStringLiteral("EURO");
        return int(QDialog::Accepted);
    };
    dialoghi.onModal(QStringLiteral("GesTabel"), picker);
    auto a = apri();
    codice(*a, QStringLiteral("CHF"));
    a->Caselle[1]->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    QTest::keyClick(a->Caselle[1], Qt::Key_F4);
    QApplication::processEvents();
    // F4 in a description box must not open the lookup.
    EXPECT_EQ(aperture, 0);
    premi(a->Cmdv[3]);
    // The next key is meant for the code box, so the test stops here if giving up did not return
    // the focus to it.
    ASSERT_TRUE(a->Cod1->hasFocus());
    QTest::keyClick(a->Cod1, Qt::Key_F4);
    QApplication::processEvents();
    EXPECT_EQ(aperture, 1);
    EXPECT_EQ(gNomeTabella, "TabNazioni");
    // The lookup fills in just the code; the row is checked after Enter leaves the box.
    EXPECT_EQ(a->Cod1->text(), "EUR");
    QTest::keyClick(a->Cod1, Qt::Key_Return); // Enter in the code box acts as Tab
    QApplication::processEvents();
    EXPECT_EQ(caselle(*a), (QStringList{"EUR", "EURO", "EU", " ", "S", "N"}));
}

TEST_F(AggNazioniTest, UpDownAndEnterRingOverTheFiveBoxes)
{
    auto a = apri();
    codice(*a, QStringLiteral("CHF"));
    a->Caselle[1]->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    // Each step starts from the box the previous one reached: Up from 1 wraps to 5, Down from 5
    // wraps to 1, then Enter and Down both move forward to 4.
    const struct {
        Qt::Key tasto;
        int box;
    } passi[] = {
        {Qt::Key_Up, 5}, {Qt::Key_Down, 1}, {Qt::Key_Return, 2}, {Qt::Key_Down, 3}, {Qt::Key_Return, 4}};
    for (const auto &p : passi) {
        // The key goes to whichever widget has the focus, as it would for a user.
        QTest::keyClick(QApplication::focusWidget(), p.tasto);
        QApplication::processEvents();
        EXPECT_TRUE(a->Caselle[std::size_t(p.box)]->hasFocus()) << p.box;
        // The editor's own record of the current box has to agree with Qt's focus.
        EXPECT_EQ(a->casellaCorrente(), p.box);
    }
    // Typed letters become capitals.
    a->Caselle[4]->selectAll();
    // The key is sent without Shift, so the capital must come from the editor.
    QTest::keyClick(a->Caselle[4], Qt::Key_S);
    QApplication::processEvents();
    EXPECT_EQ(a->Caselle[4]->text(), "S");
}

TEST_F(AggNazioniTest, ARefusedWriteSaysSoAndChangesNothing)
{
    // The trigger aborts any UPDATE of the table, so reading CHF works and saving it fails inside
    // the database.
    esegui(QStringLiteral("CREATE TRIGGER guasto BEFORE UPDATE ON TabNazioni BEGIN SELECT RAISE(ABORT, "
                          "'sola lettura'); END"));
    auto a = apri();
    codice(*a, QStringLiteral("CHF"));
    casella(*a, 1, QStringLiteral("ALTRO"));
    dialoghi.answer(vb::vbOK);
    premi(a->Cmdv[1]);
    ASSERT_EQ(dialoghi.boxes().size(), 1u);
    EXPECT_TRUE(dialoghi.lastBox().prompt.startsWith("IMPOSSIBILE SALVARE LA NAZIONE CHF"))
        << dialoghi.lastBox().prompt;
    // The description is still the old one, so the failed save left no partial change.
    EXPECT_EQ(rigaDi(QStringLiteral("CHF")), "FRANCO SVIZZERO|CH|036|N|4");
    EXPECT_EQ(a->windowTitle(), "VARIAZIONE NAZIONI") << "the typed values stay for another try";
}

} // namespace
