// The coupon panel as its user drives it over a screen: creating a schedule or only opening it,
// the preview from a typed or picked date with the later coupons in red, the date checks, the ring
// of the three boxes, regenerating, and a generation that fails.
#include "AmbienteSchermiMandati.h"

#include "mandates/PannelloCedole.h"
#include "mandates/engine/Cedole.h"
#include "platform/forms/Twips.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/DataGridModel.h"
#include "platform/shell/System.h"
#include "ui/CampoData.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <memory>

using namespace nivaro;
using namespace testmandati;

namespace
{

// Each test starts from stored mandate T1 with an empty coupon table and a complete form, so a
// test that wants only to open an existing schedule must insert its coupons before calling
// creaCedole.
class PannelloCedoleTest : public AmbienteSchermiMandati
{
  protected:
    void SetUp() override
    {
        AmbienteSchermiMandati::SetUp();
        // The panel sits on the detail of a stored mandate.
        esegui(QStringLiteral("INSERT INTO Mandati (ManMandato, ManProdotto, ManPiano, ManTipo, ManChiuso) "
                              "VALUES ('T1', ' ', '00', '1', ' ')"));
        // A security paying 1000 every month from 31/01/2024 to 31/12/2024, tax 12,5.
        modulo.mandato = QStringLiteral("T1");
        // The row must be in the table before this read, so that the form carries the stored
        // mandate it is working on.
        modulo.letto = RecordLetto::leggi(gDbDati, QStringLiteral("Mandati"), {QStringLiteral("ManMandato")},
                                          {modulo.mandato});
        // Boxes are numbered from 1, and an unfilled one holds a single space, not an empty
        // string.
        for (int i = 1; i <= ModuloMandato::kCaselle; ++i)
            modulo.txt(i) = QStringLiteral(" ");
        // Box 9 is the interval, 10 to 12 the purchase date, 15 the tax, 16 to 18 the first coupon
        // date, 19 the amount and 21 to 23 the maturity.
        const std::vector<std::pair<int, const char *>> caselle = {
            {9, "1"},   {10, "31"},   {11, "12"},   {12, "2023"}, {15, "12,5"}, {16, "31"},
            {17, "01"}, {18, "2024"}, {19, "1000"}, {21, "31"},   {22, "12"},   {23, "2024"}};
        for (const auto &[i, t] : caselle)
            modulo.txt(i) = QLatin1String(t);
        // Index 2 means months, so interval 1 gives a monthly coupon.
        modulo.periodo.indice = 2;

        schermata = std::make_unique<QWidget>();
        schermata->setObjectName(QStringLiteral("GesMand1"));
        schermata->resize(forms::twipsToPixels(11000), forms::twipsToPixels(7500));
        // The lambda hands over a copy of modulo as it stands at each call, so a test can change
        // the form after the panel exists.
        pannello = new PannelloCedole(schermata.get(), [this] { return modulo; });
        mostra(*schermata);
    }
    void TearDown() override
    {
        // The screen goes first, while the form that the panel's lambda reads and the base class's
        // set-up still exist.
        schermata.reset();
        AmbienteSchermiMandati::TearDown();
    }

    // The preview grid's rows, "date:state text:red" each.
    QStringList griglia() const
    {
        // The model is told to fetch everything before its rows are counted, so a partly loaded
        // grid cannot pass for a short schedule. Column 1 is the date and column 5 the state text,
        // whose colour is read from the same cell. A trailing dot, as in "Da staccare.:rosso",
        // belongs to the state text and not to this format.
        QStringList righe;
        grid::DataGridModel *m = pannello->modello();
        m->fetchAll();
        for (int r = 0; r < m->rowCount(); ++r) {
            const QColor colore = m->data(m->index(r, 5), Qt::ForegroundRole).value<QColor>();
            righe << m->data(m->index(r, 1)).toString() + QLatin1Char(':') +
                         m->data(m->index(r, 5)).toString() +
                         (colore == QColor(255, 0, 0) ? QStringLiteral(":rosso") : QString());
        }
        return righe;
    }
    long long cedole() { return conta(QStringLiteral("SELECT COUNT(*) FROM Cedole WHERE CeMandato = 'T1'")); }

    // Types into a box of the date and leaves it for the next box.
    void digita(int casella, const QString &testo)
    {
        // Any number other than 1 or 2 means the year box.
        QLineEdit *box = casella == 1   ? pannello->txtC->giorno()
                         : casella == 2 ? pannello->txtC->mese()
                                        : pannello->txtC->anno();
        // Focus has to settle before typing, and selecting the old text makes the keys replace it
        // rather than add to it.
        box->setFocus();
        eventi();
        box->selectAll();
        QTest::keyClicks(box, testo);
        // A full box has moved on by itself (from the year to the date button, which waits to see
        // whether it is pressed); otherwise the user leaves it.
        if (box->hasFocus() || pannello->txtC->cmdData()->hasFocus()) pannello->TDBGrid1->setFocus();
        // Lets the focus change and the check it sets off run before the caller looks at dialogs
        // or preview.
        eventi();
    }

    ModuloMandato modulo;
    std::unique_ptr<QWidget> schermata;
    PannelloCedole *pannello = nullptr;
};

TEST_F(PannelloCedoleTest, CreatingOpensThePanelAgainstTheRightEdge)
{
    // Starting only loads the date into the boxes: the panel stays hidden and the preview empty
    // until creaCedole.
    pannello->inizia(QStringLiteral("T1"), vb::DateSerial(2024, 6, 15));
    EXPECT_FALSE(pannello->isVisible());
    EXPECT_EQ(pannello->txtC->giorno()->text() + pannello->txtC->mese()->text() +
                  pannello->txtC->anno()->text(),
              "15062024");
    EXPECT_TRUE(griglia().isEmpty());

    pannello->creaCedole();
    EXPECT_TRUE(pannello->isVisible());
    EXPECT_EQ(pannello->lbCedole->text(), "CREAZIONE DELLE CEDOLE");
    // The whole year is created, January to December, although the boxes say 15/06/2024: that date
    // affects only the colours here.
    EXPECT_EQ(cedole(), 12);
    const QStringList righe = griglia();
    ASSERT_EQ(righe.size(), 12);
    EXPECT_EQ(righe[0], "31/01/2024:Da staccare");
    // Row 5 is June. The day is the 29th because the step from 31/01 lands on 29/02 and later
    // steps start from there. Being after 15/06, it is red and carries the dot.
    EXPECT_EQ(righe[5], "29/06/2024:Da staccare.:rosso");
    // Starting 6060 twips from the right edge with a width of 6040 leaves a gap of 20.
    EXPECT_EQ(pannello->x(), schermata->width() - forms::twipsToPixels(6060));
    EXPECT_EQ(pannello->width(), forms::twipsToPixels(6040));
    EXPECT_LE(pannello->geometry().bottom(), schermata->height());
    EXPECT_LE(pannello->cmdCedole[0]->geometry().bottom(), pannello->height());
    EXPECT_LT(pannello->TDBGrid1->geometry().bottom(), pannello->cmdCedole[0]->y());
    // A grid may pass focus to a widget inside it, so either case counts.
    EXPECT_TRUE(pannello->TDBGrid1->isAncestorOf(QApplication::focusWidget()) ||
                pannello->TDBGrid1->hasFocus());
    fotografa(*schermata, QStringLiteral("pannello_cedole"));

    // With a schedule already there it only opens, whatever the data say now.
    pannello->chiudi();
    // A regeneration would now write coupons of 5, so finding twelve of 1000 afterwards proves
    // that the old rows were left alone.
    modulo.txt(19) = QStringLiteral("5");
    pannello->creaCedole();
    EXPECT_EQ(pannello->lbCedole->text(), "RIGENERAZIONE DELLE CEDOLE");
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Cedole WHERE CeImporto = 1000")), 12);
}

TEST_F(PannelloCedoleTest, PreviewFromTheTypedDateAndItsChecks)
{
    // These two coupons lie on either side of the boundary typed later. Their presence also makes
    // creaCedole open the panel without generating.
    registro.cedola(QStringLiteral("T1"), giorno(15, 6, 2024), 2, 10);
    registro.cedola(QStringLiteral("T1"), giorno(16, 6, 2024), 1, 10);
    pannello->inizia(QStringLiteral("T1"), vb::DateSerial(2024, 1, 1));
    pannello->creaCedole();
    EXPECT_EQ(pannello->lbCedole->text(), "RIGENERAZIONE DELLE CEDOLE");
    EXPECT_EQ(griglia(), (QStringList{"15/06/2024:Incassata.:rosso", "16/06/2024:Da staccare.:rosso"}));

    // No answer is scripted, because this one lives through the whole test to show that valid
    // input raises no dialog.
    testsupport::ScriptedDialogs box;
    digita(1, QStringLiteral("15"));
    digita(2, QStringLiteral("06"));
    digita(3, QStringLiteral("2024"));
    EXPECT_TRUE(box.boxes().empty());
    // The coupon of the typed day itself is not a later one, so only the 16th stays red.
    EXPECT_EQ(griglia(), (QStringList{"15/06/2024:Incassata", "16/06/2024:Da staccare.:rosso"}));

    struct Caso {
        int casella;
        const char *testo, *messaggio;
        TriplaData prima;
    };
    // Day 32 and month 13 are refused as soon as their own box is left. 31/02 passes box by box
    // and fails only once the year completes the date.
    const std::vector<Caso> casi = {{1, "32", "GIORNO INIZIALE ERRATO", {"15", "06", "2024"}},
                                    {2, "13", "MESE INIZIALE ERRATO", {"15", "06", "2024"}},
                                    {3, "2024", "DATA INIZIALE ERRATA", {"31", "02", ""}}};
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.testo);
        pannello->txtC->impostaTripla(c.prima);
        testsupport::ScriptedDialogs errore;
        errore.answer(vb::vbOK);
        digita(c.casella, QLatin1String(c.testo));
        ASSERT_EQ(errore.boxes().size(), 1u);
        EXPECT_EQ(errore.lastBox().prompt, QLatin1String(c.messaggio));
        EXPECT_EQ(errore.lastBox().title, shell::programName().toUpper() + " -DATA ERRATA");
        // Whichever box was wrong, the user is sent back to the day.
        EXPECT_TRUE(pannello->txtC->giorno()->hasFocus());
    }

    // No date at all, written either way, passes and leaves the preview as it was.
    for (const char *t : {"00000000", "        "}) {
        SCOPED_TRACE(t);
        // Emptying the boxes first keeps the previous case's date from mixing with this one; the
        // eight characters are then cut 2, 2 and 4.
        pannello->txtC->impostaTripla({});
        digita(1, QString::fromLatin1(t).left(2));
        digita(2, QString::fromLatin1(t).mid(2, 2));
        digita(3, QString::fromLatin1(t).mid(4));
        EXPECT_TRUE(box.boxes().empty());
        EXPECT_EQ(griglia(), (QStringList{"15/06/2024:Incassata", "16/06/2024:Da staccare.:rosso"}));
    }
}

TEST_F(PannelloCedoleTest, RegeneratingFromTheDateAndTheBoxesRing)
{
    registro.cedola(QStringLiteral("T1"), giorno(31, 5, 2024), 2, 10);
    registro.cedola(QStringLiteral("T1"), giorno(29, 6, 2024), 3, 10);
    pannello->inizia(QStringLiteral("T1"), vb::DateSerial(2024, 6, 15));
    pannello->creaCedole();

    // Up from the day wraps to the year, Return from the year wraps to the day, and F2 inside a
    // box closes the panel.
    QLineEdit *g = pannello->txtC->giorno(), *a = pannello->txtC->anno();
    g->setFocus();
    eventi();
    QTest::keyClick(g, Qt::Key_Up);
    EXPECT_TRUE(a->hasFocus());
    QTest::keyClick(a, Qt::Key_Return);
    EXPECT_TRUE(g->hasFocus());
    QTest::keyClick(g, Qt::Key_Down);
    EXPECT_TRUE(pannello->txtC->mese()->hasFocus());
    QTest::keyClick(pannello->txtC->mese(), Qt::Key_F2);
    EXPECT_FALSE(pannello->isVisible());

    pannello->creaCedole();
    pannello->txtC->impostaData(vb::DateSerial(2024, 6, 15));
    pannello->cmdCedole[0]->click();
    EXPECT_FALSE(pannello->isVisible());
    // 31/05 keeps its state; from 15/06 on the schedule is new, the 29th of each month.
    const auto prima = gDbDati.firstRow(QStringLiteral("SELECT CeStato FROM Cedole WHERE CeData = ?"),
                                        {dao::Value(static_cast<long long>(giorno(31, 5, 2024)))});
    ASSERT_TRUE(prima);
    EXPECT_EQ((*prima)[0].toLong(), 2);
    // Seven coupons run from 29/06 to 29/12, all in state 1, so the 29/06 stored in state 3 was
    // replaced. With the kept 31/05 that makes eight.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Cedole WHERE CeStato = 1")), 7);
    EXPECT_EQ(cedole(), 8);
    EXPECT_EQ(griglia().size(), 8);

    // The date picker's date goes into the boxes and the preview follows it.
    testsupport::ScriptedDialogs box;
    // The handler must be in place before the click, since the modal dialog holds up the code that
    // opened it.
    box.onModal(QStringLiteral("Datario"), [](QDialog &d) {
        d.findChild<QCalendarWidget *>(QStringLiteral("Calendar1"))->setSelectedDate(QDate(2024, 8, 31));
        d.findChild<QPushButton *>(QStringLiteral("Cmd_esci"))->click();
        return d.result();
    });
    pannello->creaCedole();
    pannello->txtC->cmdData()->click();
    EXPECT_EQ(pannello->txtC->giorno()->text() + pannello->txtC->mese()->text(), "3108");
    // After 31/08 come 29/09, 29/10, 29/11 and 29/12; 29/08 is already past.
    EXPECT_EQ(griglia().filter(QStringLiteral("rosso")).size(), 4);
}

TEST_F(PannelloCedoleTest, FailedGenerationIsToldAndChangesNothing)
{
    // This coupon has to go in before the trigger, which refuses every later insert into the
    // table.
    registro.cedola(QStringLiteral("T1"), giorno(31, 5, 2024), 2, 10);
    esegui(QStringLiteral("CREATE TRIGGER guasto BEFORE INSERT ON Cedole BEGIN SELECT RAISE(ABORT, 'disco "
                          "pieno'); END"));
    pannello->inizia(QStringLiteral("T1"), vb::DateSerial(2024, 6, 15));
    pannello->creaCedole();
    testsupport::ScriptedDialogs box;
    box.answer(vb::vbOK);
    // The date lies before the stored coupon, so regenerating would remove it. The final count of
    // one shows that the removal is undone when the inserts fail.
    pannello->txtC->impostaData(vb::DateSerial(2024, 1, 1));
    pannello->cmdCedole[0]->click();
    ASSERT_EQ(box.boxes().size(), 1u);
    EXPECT_TRUE(box.lastBox().prompt.startsWith(QStringLiteral("ERRORE NELLA CREAZIONE DELLE CEDOLE")));
    EXPECT_TRUE(box.lastBox().prompt.contains(QStringLiteral("disco pieno")));
    EXPECT_EQ(cedole(), 1);
}

} // namespace
