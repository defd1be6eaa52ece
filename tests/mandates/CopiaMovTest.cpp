// The movement copy screen as its user drives it: opened with and without a client, the period,
// the list and its target panel, the checks of the target boxes, and the copies it makes.
#include "AmbienteSchermiMandati.h"

#include "common/Formati.h"
#include "common/Globali.h"
#include "data/ClienteCorrente.h"
#include "mandates/CopiaMov.h"
#include "mandates/SchermiMandati.h"
#include "platform/grid/TextGrid.h"
#include "ui/RegistroSchermi.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <functional>
#include <memory>

using namespace nivaro;
using namespace testmandati;

namespace
{

// Drives the real screen through its widgets against a small book of three mandates, then reads
// the outcome from the widgets, the scripted message boxes and the tables. SetUp fills the period
// globals and the book, and must run before apriSchermo, which sets the current client and creates
// the screen. The helpers imitate user actions and let pending events run before a test looks at
// the result. Globals such as gCodCliente and gTipoPeriodo carry state both into the screen and
// back out of it, so tests set them before opening and check them afterwards.
class CopiaMovTest : public AmbienteSchermiMandati
{
  protected:
    void SetUp() override
    {
        AmbienteSchermiMandati::SetUp();
        RegistraSchermiMandati();
        // Mandate codes are padded to this width in the first combo: "M1" gets seven spaces before
        // "-FONDO".
        gLenMaxMandato = 9;
        gFormatoImporto = kFormatoImportoEuro;
        gCodBase = QStringLiteral("EUR");
        gCodCliente = 0;
        gTipoPeriodo = kRangeDate;
        gAnnoPeriodo = 2023;
        gTipoPeriodoUltimo = kRangeDate;
        gDataDal = giorno(1, 1, 2023);
        gDataAl = giorno(31, 12, 2023);
        registro.mandato(QStringLiteral("M1"), QStringLiteral("FONDO"), 5);
        registro.mandato(QStringLiteral("M2"), QStringLiteral("PENS"), 5);
        // Held through another holder: not listed.
        registro.mandato(QStringLiteral("M9"), QStringLiteral("FONDO"), 5, 12);
        // Client 5 has three movements to list in 2023, two on M1 and one on M2. The 2022 payment
        // makes four when the period has no start, and M9's payment brings the table to five, the
        // figure later tests compare with.
        registro.versamento(QStringLiteral("M1"), giorno(1, 2, 2023), 1000, 100, {0, 0, 10});
        registro.prelievo(QStringLiteral("M1"), giorno(1, 3, 2023), 200, 20, {0, 0, 10});
        registro.versamento(QStringLiteral("M2"), giorno(1, 4, 2023), 500, 500, {0, 0, 1});
        registro.versamento(QStringLiteral("M9"), giorno(1, 4, 2023), 70, 7, {0, 0, 10});
        // Outside the period.
        registro.versamento(QStringLiteral("M1"), giorno(1, 2, 2022), 10, 1, {0, 0, 10});
    }
    void TearDown() override
    {
        // The screen is destroyed before the environment it was opened in.
        schermo.reset();
        AmbienteSchermiMandati::TearDown();
    }
    void apriSchermo(std::int32_t cliente)
    {
        // The current client is set before the screen is created, because the screen takes its
        // starting client from it; 0 opens it with none.
        gCodCliente = cliente;
        if (cliente > 0) LeggiTestataCliente(cliente);
        // The cast relies on RegistraSchermiMandati having registered this screen. The new screen
        // is created before reset destroys the previous one, so a test that opens several has both
        // alive for a moment.
        schermo.reset(static_cast<CopiaMov *>(Schermi().crea(Schermo::CopiaMov)));
        mostra(*schermo);
    }
    void digita(int i, const QString &testo) { digitaIn(schermo->Txt[static_cast<std::size_t>(i)], testo); }
    void scegliMandato(int indice)
    {
        schermo->cmbMandati->setCurrentIndex(indice);
        // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so the
        // signal is raised by hand.
        emit schermo->cmbMandati->activated(indice);
        eventi();
    }
    QString cella(int r, int c) const { return schermo->Grid1->TextMatrix(r, c); }
    QStringList colonna(int c) const
    {
        // Row 0 holds the headings, so the movements start at 1.
        QStringList t;
        for (int r = 1; r < schermo->Grid1->Rows(); ++r)
            t << cella(r, c);
        return t;
    }
    long long quanti(const QString &sql) { return conta(sql); }
    void duplica()
    {
        // click() raises the button's signal without a mouse press, so the focus stays where it
        // was.
        schermo->cmdCopia->click();
        eventi();
    }

    std::unique_ptr<CopiaMov> schermo;
};

TEST_F(CopiaMovTest, OpenedWithoutAClientListsNothing)
{
    // The year option is set on purpose: the screen must replace it with the free range and take
    // its year from gAnnoRendimento, not from the 2023 that SetUp put in gAnnoPeriodo.
    gTipoPeriodo = kAnno;
    gAnnoRendimento = 2021;
    apriSchermo(0);
    EXPECT_EQ(schermo->windowTitle(), "DUPLICA MOVIMENTI CON NUOVE QUOTE SU CLIENTE FITTIZIO");
    EXPECT_TRUE(schermo->Txt[1]->isEnabled());
    EXPECT_TRUE(schermo->Txt[2]->isEnabled());
    // The last period option: a free range ending today.
    EXPECT_EQ(gTipoPeriodo, kRangeDate);
    EXPECT_EQ(schermo->Txt[6]->text(), "15");
    EXPECT_EQ(schermo->Txt[8]->text(), "2024");
    EXPECT_FALSE(schermo->Grid1->isVisible());
    EXPECT_FALSE(schermo->pctNewCli->isVisible());
    EXPECT_EQ(schermo->Pannello->text(), "Nessun movimento");
    EXPECT_EQ(schermo->Txt[11]->text(), "150624");
    // Closing puts back the option and year it set out with, whatever the date picker changed.
    gTipoPeriodo = kAperturaRapporto;
    // 1999 is a value the screen never had, so finding 2021 afterwards proves that closing wrote
    // the year back.
    gAnnoPeriodo = 1999;
    schermo->close();
    schermo.reset();
    EXPECT_EQ(gTipoPeriodo, kRangeDate);
    EXPECT_EQ(gAnnoPeriodo, 2021);
}

TEST_F(CopiaMovTest, OpenedWithAClientListsItsMovements)
{
    apriSchermo(5);
    EXPECT_FALSE(schermo->Txt[1]->isEnabled());
    EXPECT_FALSE(schermo->Txt[2]->isEnabled());
    EXPECT_EQ(schermo->Txt[2]->text(), "ROSSI MARIO");
    ASSERT_TRUE(schermo->Grid1->isVisible());
    // No blank row above the movements; the index of 1 shows "--".
    EXPECT_EQ(colonna(0), (QStringList{"  1", "  2", "  3"}));
    EXPECT_EQ(colonna(1), (QStringList{"M1", "M1", "M2"}));
    EXPECT_EQ(cella(1, 3), "FONDO|FONDO");
    EXPECT_EQ(cella(1, 5), "1.000,00");
    EXPECT_EQ(cella(1, 6), "      100,000");
    EXPECT_EQ(cella(1, 7), "      10,00");
    // Row 3 is M2's payment of 500 for 500 units, index 1, and both the units and the index are
    // dashed. M1's 1000 for 100 units at index 10 shows its figures.
    EXPECT_EQ(cella(3, 6), "      --");
    EXPECT_EQ(cella(3, 7), "      --");
    EXPECT_EQ(schermo->Pannello->text(), "Movimenti:  3");
    // The combos: every holder row of the client, by code.
    ASSERT_EQ(schermo->cmbMandati->count(), 4);
    // Entry 0 stands for all mandates, so M1, M2 and M9 are at 1 to 3. M9 is offered here although
    // its movement is not in the list.
    EXPECT_EQ(schermo->cmbMandati->itemText(1), "M1       -FONDO");
    EXPECT_EQ(schermo->cmbMandati->itemData(3).toString(), "M9");
    // The target combo has no entry for all mandates: M1 is at index 0 and M2 at 1, one less than
    // in the other combo.
    EXPECT_EQ(schermo->cmbNewMand->itemText(0), "M1" + QString(19, ' '));
    // All mandates: the target boxes.
    EXPECT_TRUE(schermo->pctNewCli->isVisible());
    EXPECT_TRUE(schermo->Txt[9]->isVisible());
    EXPECT_TRUE(schermo->lbCoda->isVisible());
    EXPECT_FALSE(schermo->cmbNewMand->isVisible());
    fotografa(*schermo, QStringLiteral("copiamov_elenco"));

    // Choosing a single mandate narrows the list to it and swaps the target client's box for the
    // combo of target mandates.
    scegliMandato(2);
    EXPECT_EQ(colonna(1), QStringList{"M2"});
    EXPECT_FALSE(schermo->Txt[9]->isVisible());
    EXPECT_TRUE(schermo->cmbNewMand->isVisible());
    fotografa(*schermo, QStringLiteral("copiamov_mandato"));
}

// Enter on the mandate list moves on as Tab does (past the date buttons, which Enter would press,
// to "&USCITA"); a box entered again makes Enter count as Down.
TEST_F(CopiaMovTest, EnterOnTheMandateListMovesOnAsTab)
{
    apriSchermo(5);
    schermo->cmbMandati->setFocus(Qt::MouseFocusReason);
    eventi();
    QTest::keyClick(schermo->cmbMandati, Qt::Key_Return);
    eventi();
    EXPECT_TRUE(schermo->CmdRp->hasFocus());
    // The focus has reached the exit button but Enter did not press it, otherwise the screen would
    // have closed.
    EXPECT_TRUE(schermo->isVisible());
    EXPECT_EQ(schermo->cmbMandati->currentIndex(), 0);
    schermo->Txt[6]->setFocus();
    eventi();
    QTest::keyClick(schermo->Txt[6], Qt::Key_Return);
    eventi();
    EXPECT_TRUE(schermo->Txt[7]->hasFocus());
}

TEST_F(CopiaMovTest, ThePeriodOfAList)
{
    apriSchermo(0);
    digita(1, QStringLiteral("5"));
    EXPECT_EQ(schermo->Txt[2]->text(), "ROSSI MARIO");
    // Wrong boxes: from the beginning, up to today.
    schermo->Txt[3]->setText(QStringLiteral("31"));
    // With the other two boxes this makes 31 February 2023, which is no date. setText skips the
    // check made on leaving a box, so CaricaMovimenti meets the wrong values itself.
    schermo->Txt[4]->setText(QStringLiteral("02"));
    schermo->Txt[5]->setText(QStringLiteral("2023"));
    schermo->Txt[6]->setText(QStringLiteral("xx"));
    schermo->CaricaMovimenti();
    EXPECT_EQ(schermo->Txt[3]->text(), "");
    EXPECT_EQ(schermo->Txt[6]->text(), "15");
    EXPECT_EQ(schermo->Txt[8]->text(), "2024");
    // With no start date the 2022 payment joins the three of 2023.
    EXPECT_EQ(colonna(0).size(), 4);

    // Option 0: the client's first movement at every list.
    gTipoPeriodo = kAperturaRapporto;
    schermo->CaricaMovimenti();
    // The client's first movement is M1's payment of 1 February 2022, so the three boxes read 01,
    // 02 and 2022.
    EXPECT_EQ(schermo->Txt[3]->text(), "01");
    EXPECT_EQ(schermo->Txt[4]->text(), "02");
    EXPECT_EQ(schermo->Txt[5]->text(), "2022");
}

TEST_F(CopiaMovTest, TheTargetBoxes)
{
    apriSchermo(5);
    testsupport::ScriptedDialogs box;
    digita(9, QStringLiteral("40"));
    EXPECT_EQ(schermo->Txt[10]->text().trimmed(), "VERDI LUCA");
    // An existing client already has a name, so the box for the addition to it is emptied and
    // disabled until the target code is cleared.
    EXPECT_EQ(schermo->Txt[11]->text(), "");
    EXPECT_FALSE(schermo->Txt[11]->isEnabled());
    digita(9, QString());
    EXPECT_EQ(schermo->Txt[11]->text(), "150624");
    EXPECT_TRUE(schermo->Txt[11]->isEnabled());

    // Each case names the box typed into, the error number in the title and the box that gets the
    // focus. For a date that is its first box: a wrong month in 4 goes back to 3, a missing year
    // in 8 to 6.
    const struct {
        int casella;
        QString testo;
        int errore;
        const char *messaggio;
        int fuoco;
    } casi[] = {
        {9, QStringLiteral("99"), 9, "CODICE NUOVO CLIENTE INESISTENTE", 9},
        {11, QString(), 11, "INDICARE AGGIUNTA AL NOME DEL NUOVO CLIENTE", 11},
        {4, QStringLiteral("13"), 4, "MESE INIZIALE ERRATO", 3},
        {8, QString(), 8, "DATA FINALE ERRATA", 6},
    };
    for (const auto &c : casi) {
        // The answer is queued before typing, because the message opens while the box is being
        // left.
        box.answer(vb::vbOK);
        // The previous case leaves "1" as target client, and box 11 is required only when no
        // target client is given.
        if (c.casella == 11) schermo->Txt[9]->clear();
        digita(c.casella, c.testo);
        ASSERT_FALSE(box.boxes().empty()) << c.casella;
        EXPECT_EQ(box.lastBox().prompt, QString::fromLatin1(c.messaggio)) << c.casella;
        EXPECT_TRUE(box.lastBox().title.endsWith(QStringLiteral(" -ERRORE N. ") + QString::number(c.errore)));
        EXPECT_TRUE(schermo->Txt[static_cast<std::size_t>(c.fuoco)]->hasFocus()) << c.casella;
        // Puts a plausible value back without triggering the box's check, so that the next case
        // meets only its own error.
        schermo->Txt[static_cast<std::size_t>(c.casella)]->setText(c.casella == 8 ? QStringLiteral("2023")
                                                                                  : QStringLiteral("1"));
    }
}

TEST_F(CopiaMovTest, AllMandatesOntoANewClientThenTheScreenWaits)
{
    apriSchermo(5);
    testsupport::ScriptedDialogs box;
    box.answer(vb::vbYes);
    duplica();
    ASSERT_EQ(box.boxes().size(), 1u);
    // The name is padded to 35 characters: "ROSSI MARIO 150624" has 18, so 17 spaces follow.
    EXPECT_EQ(box.lastBox().prompt, "Creo il nuovo Cliente ROSSI MARIO 150624" + QString(17, ' '));
    // After the copy the current client is the new one, which is how the test learns its code.
    const std::int32_t nuovo = gCodCliente;
    ASSERT_GT(nuovo, 40);
    EXPECT_EQ(schermo->MsgAspetta->text(),
              QStringLiteral("Creato nuovo Cliente\n%1  -  ROSSI MARIO 150624%2\n"
                             "Duplicati  3  movimenti ")
                  .arg(nuovo)
                  .arg(QString(17, ' ')));
    EXPECT_TRUE(schermo->MsgAspetta->isVisible());
    EXPECT_FALSE(schermo->Grid1->isVisible());
    EXPECT_FALSE(schermo->pctNewCli->isVisible());
    EXPECT_EQ(schermo->Txt[1]->text(), " ");
    // All three copies carry type 'I', the one made from M1's withdrawal included.
    EXPECT_EQ(quanti(QStringLiteral("SELECT COUNT(*) FROM Movimenti WHERE MovMandato IN ('M1A', 'M2A') AND "
                                    "MovTipo = 'I'")),
              3);
    // One holder row each for M1A and M2A. M9 had nothing in the list and is not copied.
    EXPECT_EQ(quanti(QStringLiteral("SELECT COUNT(*) FROM Cointestatari WHERE CoCliente = %1").arg(nuovo)),
              2);
    // The former client's mandates stay in the combo; choosing one lists nothing.
    EXPECT_EQ(schermo->cmbMandati->count(), 4);
    scegliMandato(1);
    EXPECT_FALSE(schermo->Grid1->isVisible());
    EXPECT_EQ(schermo->Pannello->text(), "Nessun movimento");
}

TEST_F(CopiaMovTest, AllMandatesOntoAnExistingClient)
{
    apriSchermo(5);
    testsupport::ScriptedDialogs box;
    digita(9, QStringLiteral("40"));
    duplica();
    // Only the creation of a client is confirmed; a copy onto an existing one runs without a
    // question.
    EXPECT_TRUE(box.boxes().empty());
    EXPECT_EQ(gCodCliente, 40);
    EXPECT_EQ(schermo->MsgAspetta->text(), "Duplicati  3  movimenti\ndal Cliente:  5  -  ROSSI MARIO\n"
                                           "         su:  40  -  VERDI LUCA" +
                                               QString(25, ' ') + "\n");
    EXPECT_EQ(
        quanti(QStringLiteral("SELECT COUNT(*) FROM Cointestatari WHERE CoCliente = 40 AND CoMandato IN "
                              "('M1A', 'M2A')")),
        2);
}

// After "&DUPLICA" has copied, what was typed for the copy is done with: the screen waits for the
// next client, and neither the next client typed in box 1 nor "&USCITA" asks.
TEST_F(CopiaMovTest, AfterTheCopyNothingIsLeftToConfirm)
{
    // Opened without a client because box 1 is disabled otherwise, and the test needs to type the
    // next client there.
    apriSchermo(0);
    digita(1, QStringLiteral("5"));
    ASSERT_TRUE(schermo->Grid1->isVisible());
    testsupport::ScriptedDialogs box;
    digita(9, QStringLiteral("40"));
    duplica();
    ASSERT_TRUE(box.boxes().empty());
    ASSERT_TRUE(schermo->MsgAspetta->isVisible());
    digita(1, QStringLiteral("5"));
    // The text after << is evaluated only when the check fails, so lastBox() is not called on an
    // empty list.
    EXPECT_TRUE(box.boxes().empty()) << box.lastBox().prompt.toStdString();
    EXPECT_EQ(schermo->Txt[1]->text().trimmed(), "5") << "the next client is taken";
    QTest::mouseClick(schermo->CmdRp, Qt::LeftButton);
    eventi();
    EXPECT_TRUE(box.boxes().empty()) << box.lastBox().prompt.toStdString();
    EXPECT_FALSE(schermo->isVisible());
}

// The period only chooses the movements listed: changed by typing or with a ">", then "&USCITA" or
// F2, nothing is asked. The target typed for the copy is asked about.
TEST_F(CopiaMovTest, ThePeriodOnlyRebuildsTheListTheTargetIsWork)
{
    testsupport::ScriptedDialogs box;
    // Stands in for the date picker: the handler leaves the chosen date in gDataScelta and
    // accepts, as the picker does for the screen. Button 0 belongs to the start date and 1 to the
    // end date.
    const auto scegliData = [&](int i, vb::Date data) {
        box.onModal(QStringLiteral("Datario"), [data](QDialog &) {
            gDataScelta = data;
            return int(QDialog::Accepted);
        });
        QTest::mouseClick(schermo->cmdData[std::size_t(i)], Qt::LeftButton);
        eventi();
    };
    // Every period used here still contains the movements of 1 February, 1 March and 1 April 2023,
    // so the list stays visible after each change. The lambdas read schermo when called, since
    // each run opens a new screen.
    const struct {
        const char *nome;
        std::function<void()> cambia;
        bool chiede;
    } casi[] = {
        {"start day typed", [this] { digita(3, QStringLiteral("05")); }, false},
        {"end day typed", [this] { digita(6, QStringLiteral("30")); }, false},
        {"start date picked", [&] { scegliData(0, vb::DateSerial(2023, 1, 15)); }, false},
        {"end date picked", [&] { scegliData(1, vb::DateSerial(2023, 11, 30)); }, false},
        {"suffix typed", [this] { digita(11, QStringLiteral("X1")); }, true},
        {"target client typed", [this] { digita(9, QStringLiteral("40")); }, true},
    };
    const struct {
        const char *nome;
        std::function<void()> esci;
    } vie[] = {
        {"USCITA", [this] { QTest::mouseClick(schermo->CmdRp, Qt::LeftButton); }},
        {"F2", [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2); }},
    };
    for (const auto &c : casi)
        for (const auto &via : vie) {
            SCOPED_TRACE(std::string(c.nome) + ", " + via.nome);
            apriSchermo(5);
            ASSERT_TRUE(schermo->Grid1->isVisible());
            // The dialogs object serves all twelve runs, so each compares with the number of boxes
            // it started from.
            const std::size_t prima = box.boxes().size();
            c.cambia();
            ASSERT_TRUE(schermo->Grid1->isVisible()) << "the list rebuilt";
            // No keeps the user on the screen. The answer is queued only where a question is due.
            if (c.chiede) box.answer(vb::vbNo);
            via.esci();
            eventi();
            if (c.chiede) {
                ASSERT_EQ(box.boxes().size(), prima + 1);
                EXPECT_EQ(box.lastBox().prompt, "I DATI DIGITATI NON SONO STATI CONFERMATI: LI ABBANDONI?");
                EXPECT_TRUE(schermo->isVisible());
            } else {
                EXPECT_EQ(box.boxes().size(), prima) << box.lastBox().prompt.toStdString();
                EXPECT_FALSE(schermo->isVisible());
            }
        }
}

TEST_F(CopiaMovTest, OneMandateIntoAChosenOne)
{
    apriSchermo(5);
    testsupport::ScriptedDialogs box;
    scegliMandato(1);
    // Counted beforehand to show that copying into an existing mandate adds neither a mandate nor
    // a holder row.
    const long long mandati = quanti(QStringLiteral("SELECT COUNT(*) FROM Mandati"));
    const long long intestatari = quanti(QStringLiteral("SELECT COUNT(*) FROM Cointestatari"));

    // A typed mandate that does not exist is refused.
    schermo->cmbNewMand->setEditText(QStringLiteral("NONCE"));
    box.answer(vb::vbOK);
    duplica();
    ASSERT_EQ(box.boxes().size(), 1u);
    EXPECT_EQ(box.lastBox().prompt, "MANDATO DI DESTINAZIONE INESISTENTE");
    EXPECT_EQ(quanti(QStringLiteral("SELECT COUNT(*) FROM Movimenti")), 5);

    // Index 1 of the target combo is M2. The refused attempt left the screen ready, so the second
    // press copies M1's two movements of 2023.
    schermo->cmbNewMand->setCurrentIndex(1);
    duplica();
    EXPECT_EQ(box.boxes().size(), 1u);
    EXPECT_EQ(schermo->MsgAspetta->text(), "Cliente:  5  -  ROSSI MARIO\nDuplicati  2  movimenti\n"
                                           "dal Mandato  'M1'  al  'M2'");
    EXPECT_EQ(
        quanti(QStringLiteral("SELECT COUNT(*) FROM Movimenti WHERE MovMandato = 'M2' AND MovTipo = 'I'")),
        2);
    EXPECT_EQ(quanti(QStringLiteral("SELECT COUNT(*) FROM Mandati")), mandati);
    EXPECT_EQ(quanti(QStringLiteral("SELECT COUNT(*) FROM Cointestatari")), intestatari);
}

TEST_F(CopiaMovTest, AHiddenTargetMandateIsNoTarget)
{
    apriSchermo(5);
    testsupport::ScriptedDialogs box;
    scegliMandato(1);
    schermo->cmbNewMand->setCurrentIndex(1);
    // Back to every mandate: the combo is hidden and its choice no longer counts.
    scegliMandato(0);
    ASSERT_FALSE(schermo->cmbNewMand->isVisible());
    digita(9, QStringLiteral("40"));
    duplica();
    EXPECT_TRUE(box.boxes().empty());
    EXPECT_EQ(
        quanti(QStringLiteral("SELECT COUNT(*) FROM Movimenti WHERE MovMandato = 'M2' AND MovTipo = 'I'")),
        0);
    // The three movements went to new mandates of client 40, none to the M2 chosen earlier.
    EXPECT_EQ(quanti(QStringLiteral("SELECT COUNT(*) FROM Movimenti WHERE MovMandato IN ('M1A', 'M2A')")), 3);
}

TEST_F(CopiaMovTest, OneMandateWithoutATargetMakesANewClient)
{
    apriSchermo(5);
    testsupport::ScriptedDialogs box;
    digita(11, QStringLiteral("SIM"));
    // M2 is chosen but no target mandate, so the copy falls back to a new client, named with the
    // addition typed in box 11.
    scegliMandato(2);
    box.answer(vb::vbYes);
    duplica();
    ASSERT_EQ(box.boxes().size(), 1u);
    EXPECT_EQ(box.lastBox().prompt, "Creo il nuovo Cliente ROSSI MARIO SIM" + QString(20, ' '));
    EXPECT_EQ(
        quanti(QStringLiteral("SELECT COUNT(*) FROM Cointestatari WHERE CoMandato = 'M2A' AND CoCliente = %1")
                   .arg(gCodCliente)),
        1);
    EXPECT_EQ(quanti(QStringLiteral("SELECT COUNT(*) FROM Movimenti WHERE MovMandato = 'M2A'")), 1);
}

} // namespace

// The target's code checked sends the focus to "&DUPLICA" with the code's box still the current
// one: Enter there goes on to the target's name, as Down from the code, and copies nothing.
TEST_F(CopiaMovTest, EnterOnTheCopyAfterTheTargetsCodeGoesToItsName)
{
    apriSchermo(5);
    testsupport::ScriptedDialogs box;
    const int movimenti = conta(QStringLiteral("SELECT COUNT(*) FROM Movimenti"));
    digita(9, QStringLiteral("40"));
    // Typing the code moved the focus to the button, so the Enter that follows would copy if the
    // button treated it as a press.
    ASSERT_TRUE(schermo->cmdCopia->hasFocus());
    QTest::keyClick(schermo->cmdCopia, Qt::Key_Return);
    eventi();
    EXPECT_TRUE(schermo->Txt[10]->hasFocus()) << QApplication::focusWidget()->objectName().toStdString();
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Movimenti")), movimenti);
    EXPECT_TRUE(box.boxes().empty());
}

// With the mandate list entered last Enter moves on from the list only: on the grid, even on the
// product a press fell on, it opens nothing (a double click does).
TEST_F(CopiaMovTest, EnterOnTheGridAfterTheMandateListOpensNothing)
{
    apriSchermo(5);
    testsupport::ScriptedDialogs box;
    int aperti = 0;
    // Counts the openings of the product dialog and closes it at once, so an unwanted one fails
    // the check below and does not block the test.
    box.onModal(QStringLiteral("EleCMProdotto"), [&aperti](QDialog &d) {
        ++aperti;
        d.reject();
        return int(QDialog::Rejected);
    });
    schermo->cmbMandati->setFocus(Qt::MouseFocusReason);
    eventi();
    grid::TextGrid *g = schermo->Grid1;
    // Column 3 holds the product, the cell where a double click would open the dialog.
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->cellRect(1, 3).center());
    eventi();
    ASSERT_TRUE(g->hasFocus());
    QTest::keyClick(g, Qt::Key_Return);
    eventi();
    EXPECT_EQ(aperti, 0);
    EXPECT_TRUE(schermo->isVisible());
}

// A target mandate typed with the mandate list entered last, then Enter: the typed code stays the
// target (Enter adds nothing to the list), and a code no mandate has is refused, nothing copied.
TEST_F(CopiaMovTest, EnterOnATypedTargetMandateKeepsItTheTarget)
{
    apriSchermo(5);
    testsupport::ScriptedDialogs box;
    schermo->cmbMandati->setFocus(Qt::MouseFocusReason);
    scegliMandato(1);
    // An editable combo may insert typed text as a new entry on Enter, so the number of entries is
    // compared afterwards.
    const int voci = schermo->cmbNewMand->count();
    QLineEdit *scritto = schermo->cmbNewMand->lineEdit();
    QTest::mouseClick(scritto, Qt::LeftButton);
    eventi();
    ASSERT_TRUE(schermo->cmbNewMand->hasFocus());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("NONCE"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    eventi();
    EXPECT_EQ(schermo->cmbNewMand->count(), voci);
    box.answer(vb::vbOK);
    duplica();
    ASSERT_EQ(box.boxes().size(), 1u);
    EXPECT_EQ(box.lastBox().prompt, "MANDATO DI DESTINAZIONE INESISTENTE");
    EXPECT_EQ(quanti(QStringLiteral("SELECT COUNT(*) FROM Movimenti")), 5);
    // The refusal must not fall back to creating a client, as happens when no target mandate is
    // given.
    EXPECT_EQ(quanti(QStringLiteral("SELECT COUNT(*) FROM Clienti")), 3);
}

namespace
{

// A box typed in and not left, then "&DUPLICA" pressed at once (quick, held, or by its letter):
// the copy writes the movements of the period the boxes show, or nothing with the box's message.
TEST_F(CopiaMovTest, TheCopyChecksTheBoxStillBeingTyped)
{
    enum class Via { Clic, Tenuto, Lettera };
    // Month 3 moves the start to 1 March 2023, which drops the payment of 1 February and leaves
    // M1's withdrawal and M2's payment: two copies. The unknown client 99 must copy none.
    const struct {
        const char *nome;
        Via via;
        int casella;       // the box typed into and not left: 4 the from-date's month, 9 the target
        const char *testo; // typed there
        const char *errore;
        int copiati;
    } casi[] = {
        {"new period, click", Via::Clic, 4, "3", nullptr, 2},
        {"new period, held", Via::Tenuto, 4, "3", nullptr, 2},
        {"new period, letter", Via::Lettera, 4, "3", nullptr, 2},
        {"no such target, click", Via::Clic, 9, "99", "CODICE NUOVO CLIENTE INESISTENTE", 0},
        {"no such target, held", Via::Tenuto, 9, "99", "CODICE NUOVO CLIENTE INESISTENTE", 0},
        {"no such target, letter", Via::Lettera, 9, "99", "CODICE NUOVO CLIENTE INESISTENTE", 0},
    };
    int caso = 0;
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        apriSchermo(5);
        ASSERT_EQ(colonna(0).size(), 3);
        ASSERT_EQ(schermo->Txt[4]->text(), QStringLiteral("01"));
        // Copies from earlier cases stay in the table, so each case measures only what it adds.
        const long long prima = quanti(QStringLiteral("SELECT COUNT(*) FROM Movimenti"));
        // A client of its own for each case.
        schermo->Txt[11]->setText(QStringLiteral("CASO%1").arg(++caso));
        testsupport::ScriptedDialogs box;
        QLineEdit *digitata = schermo->Txt[std::size_t(c.casella)];
        digitata->setFocus();
        eventi();
        digitata->selectAll();
        QTest::keyClicks(digitata, QString::fromLatin1(c.testo));
        // The box must still have the focus here, or its check would already have run before the
        // button was pressed.
        ASSERT_TRUE(digitata->hasFocus());
        box.answer(c.errore ? vb::vbOK : vb::vbYes);
        QPushButton *b = schermo->cmdCopia;
        switch (c.via) {
        case Via::Clic:
            QTest::mouseClick(b, Qt::LeftButton);
            break;
        case Via::Tenuto:
            QTest::mousePress(b, Qt::LeftButton);
            // Events run between press and release, so whatever leaving the box sets off happens
            // while the button is still down.
            for (int i = 0; i < 3; ++i)
                QApplication::processEvents();
            QTest::mouseRelease(b, Qt::LeftButton);
            break;
        case Via::Lettera:
            // With no mouse press the focus never leaves the box, so the copy itself has to check
            // it.
            b->click();
            break;
        }
        eventi();
        // Exactly one box in each case: the error, or the request to confirm the new client. Two
        // would mean that the copy went on after the error or asked twice.
        ASSERT_EQ(box.boxes().size(), 1u);
        if (c.errore) {
            EXPECT_EQ(box.lastBox().prompt, QString::fromLatin1(c.errore));
            EXPECT_TRUE(digitata->hasFocus());
        } else {
            EXPECT_TRUE(box.lastBox().prompt.startsWith(QStringLiteral("Creo il nuovo Cliente")))
                << box.lastBox().prompt.toStdString();
        }
        EXPECT_EQ(quanti(QStringLiteral("SELECT COUNT(*) FROM Movimenti")) - prima, c.copiati);
        schermo.reset();
    }
}

} // namespace
