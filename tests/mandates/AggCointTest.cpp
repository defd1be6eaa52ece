// Moving mandates between two clients as the adviser does it: the pair handed over or typed, the
// strips and the exchange, the move and its refusals, and what the holder rows and clients hold.
#include "AmbienteSchermiMandati.h"

#include "mandates/AggCoint.h"
#include "mandates/SchermiMandati.h"
#include "support/Eventi.h"
#include "support/ScriptedDialogs.h"
#include "ui/RegistroSchermi.h"

#include <QFrame>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <memory>
#include <string>

using namespace nivaro;
using namespace testmandati;

namespace
{

class AggCointTest : public AmbienteSchermiMandati
{
  protected:
    void SetUp() override
    {
        AmbienteSchermiMandati::SetUp();
        RegistraSchermiMandati();
        gLenMaxMandato = 9;
        gDataDal = 0;
        gDataAl = 0;
        gDatiModificati = 0;
        registro.mandato(QStringLiteral("A1"), QStringLiteral("FONDO"), 5);
        registro.mandato(QStringLiteral("A2"), QStringLiteral("PENS"), 5);
        registro.mandato(QStringLiteral("B1"), QStringLiteral("FONDO"), 40);
        // Held by both.
        registro.mandato(QStringLiteral("C1"), QStringLiteral("FONDO"), 40);
        registro.cointestatario(QStringLiteral("C1"), 5, 12);
        esegui(QStringLiteral("UPDATE Clienti SET CliCategoria = 'A'"));
    }
    void TearDown() override
    {
        schermo.reset();
        AmbienteSchermiMandati::TearDown();
    }
    void apriSchermo(std::int32_t primo, std::int32_t secondo)
    {
        gDataDal = primo;
        gDataAl = secondo;
        schermo.reset(static_cast<AggCoint *>(Schermi().crea(Schermo::AggCoint)));
        mostra(*schermo);
    }
    void digita(int i, const QString &testo) { digitaIn(schermo->Txt[static_cast<std::size_t>(i)], testo); }
    void striscia(int i)
    {
        QTest::mouseClick(schermo->Picture2[static_cast<std::size_t>(i)], Qt::LeftButton);
        eventi();
    }
    QStringList intestatari()
    {
        QStringList righe;
        dao::Recordset rs = gDbDati.openRecordset(
            QStringLiteral("SELECT CoMandato, CoCliente, CoIntestato, CoChiuso FROM Cointestatari ORDER BY "
                           "CoMandato, CoCliente"),
            dao::RecordsetType::Snapshot);
        for (; !rs.eof(); rs.moveNext())
            righe << QStringLiteral("%1:%2:%3:%4")
                         .arg(rs.field(0).toString(), rs.field(1).toString(), rs.field(2).toString(),
                              rs.field(3).toString());
        rs.close();
        return righe;
    }
    QString categoria(long cliente)
    {
        const auto r =
            gDbDati.firstRow(QStringLiteral("SELECT CliCategoria FROM Clienti WHERE CliCodice = ?"),
                             {dao::Value(static_cast<long long>(cliente))});
        return r ? (*r)[0].toString() : QStringLiteral("<none>");
    }

    // Every row of the first list to the second, as the user does it: the strip, then "<-->".
    void spostaTutto()
    {
        striscia(1);
        QTest::mouseClick(schermo->SpostaGrp, Qt::LeftButton);
        eventi();
        ASSERT_TRUE(schermo->mandati(1).isEmpty());
    }

    std::unique_ptr<AggCoint> schermo;
};

const QString kDomanda = QStringLiteral("I DATI DIGITATI NON SONO STATI CONFERMATI: LI ABBANDONI?");

TEST_F(AggCointTest, APairHandedOverIsShownAndMovedWhole)
{
    registro.mandato(QStringLiteral("Z1"), QStringLiteral("SPARITO"), 40);
    apriSchermo(5, 40);
    EXPECT_EQ(schermo->windowTitle(), "Aggiornamento rapido Intestatario");
    EXPECT_EQ(schermo->Txt[2]->text(), "ROSSI MARIO");
    EXPECT_EQ(schermo->Txt[4]->text(), "VERDI LUCA");
    EXPECT_EQ(schermo->mandati(1), (QStringList{"A1", "A2", "C1"}));
    EXPECT_EQ(schermo->mandati(2), (QStringList{"B1", "C1"}));
    EXPECT_EQ(schermo->List1[1]->item(1)->text(), "A2       -PENS     -PENS");
    EXPECT_TRUE(schermo->List1[1]->hasFocus());
    EXPECT_FALSE(schermo->Picture1->isEnabled());
    fotografa(*schermo, QStringLiteral("aggcoint"));

    // Everything of the first client to the second: the first is closed, the second stays open
    // (a mandate with no product still counts for him).
    striscia(1);
    schermo->SpostaGrp->click();
    EXPECT_TRUE(schermo->mandati(1).isEmpty());
    EXPECT_EQ(schermo->mandati(2), (QStringList{"A1", "A2", "B1", "C1", "C1"}));
    testsupport::ScriptedDialogs box;
    schermo->Command1[0]->click();
    eventi();
    EXPECT_TRUE(box.boxes().empty());
    EXPECT_EQ(gDatiModificati, 1);
    EXPECT_FALSE(schermo->isVisible());
    EXPECT_EQ(intestatari(), (QStringList{"A1:40:0: ", "A2:40:0: ", "B1:40:0:N", "C1:40:0:N", "Z1:40:0:N"}));
    EXPECT_EQ(categoria(5), "ZZZZZ");
    EXPECT_EQ(categoria(40), "");
}

TEST_F(AggCointTest, TypedClientsAndTheSharedMandateGoesToTheFirst)
{
    apriSchermo(0, 0);
    EXPECT_TRUE(schermo->Txt[1]->text().isEmpty());
    EXPECT_EQ(schermo->List1[1]->count(), 0);
    // Strips and "<-->" do nothing with a code box blank.
    digita(1, QStringLiteral("5"));
    EXPECT_EQ(schermo->Txt[2]->text(), "ROSSI MARIO");
    EXPECT_EQ(schermo->mandati(1), (QStringList{"A1", "A2", "C1"}));
    striscia(1);
    EXPECT_TRUE(schermo->List1[1]->selectedItems().isEmpty());
    schermo->List1[1]->item(0)->setSelected(true);
    schermo->SpostaGrp->click();
    EXPECT_EQ(schermo->mandati(1).size(), 3);

    digita(3, QStringLiteral("40"));
    // An exchange is lost when a box is left with a passing check.
    schermo->List1[1]->item(0)->setSelected(true);
    schermo->SpostaGrp->click();
    EXPECT_EQ(schermo->mandati(2), (QStringList{"A1", "B1", "C1"}));
    digita(3, QStringLiteral("40"));
    EXPECT_EQ(schermo->mandati(2), (QStringList{"B1", "C1"}));

    // Left in both lists, C1 ends with the first client alone.
    testsupport::ScriptedDialogs box;
    schermo->Command1[0]->click();
    eventi();
    EXPECT_TRUE(box.boxes().empty());
    EXPECT_EQ(intestatari(), (QStringList{"A1:5:0:N", "A2:5:0:N", "B1:40:0:N", "C1:5:0: "}));
    // With no pair the screen waits for the next one; leaving it after the move reports nothing.
    EXPECT_TRUE(schermo->isVisible());
    EXPECT_TRUE(schermo->Txt[1]->text().isEmpty());
    EXPECT_EQ(schermo->List1[1]->count(), 0);
    schermo->Command1[2]->click();
    EXPECT_EQ(gDatiModificati, 0);
}

TEST_F(AggCointTest, RefusalsAndFailuresWriteNothing)
{
    const QStringList prima = intestatari();
    const struct {
        const char *caso;
        QString primo, secondo;
        QString messaggio;
    } casi[] = {
        {"the same client twice", QStringLiteral("5"), QStringLiteral("5"),
         QStringLiteral("INDICARE DUE CLIENTI ESISTENTI E DIVERSI")},
        {"a blank box", QStringLiteral("5"), QString(),
         QStringLiteral("INDICARE DUE CLIENTI ESISTENTI E DIVERSI")},
    };
    apriSchermo(0, 0);
    for (const auto &c : casi) {
        testsupport::ScriptedDialogs box;
        schermo->Txt[1]->setText(c.primo);
        schermo->Txt[3]->setText(c.secondo);
        box.answer(vb::vbOK);
        schermo->Command1[0]->click();
        eventi();
        ASSERT_EQ(box.boxes().size(), 1u) << c.caso;
        EXPECT_EQ(box.lastBox().prompt, c.messaggio) << c.caso;
        EXPECT_EQ(intestatari(), prima) << c.caso;
        EXPECT_EQ(gDatiModificati, 0) << c.caso;
    }

    // A failure inside the move: everything rolled back, the lists show the database again.
    esegui(QStringLiteral("CREATE TRIGGER blocco BEFORE DELETE ON Cointestatari BEGIN SELECT RAISE(ABORT, "
                          "'riga bloccata'); END"));
    digita(1, QStringLiteral("5"));
    digita(3, QStringLiteral("40"));
    schermo->List1[1]->item(0)->setSelected(true);
    schermo->SpostaGrp->click();
    testsupport::ScriptedDialogs box;
    box.answer(vb::vbOK);
    schermo->Command1[0]->click();
    eventi();
    ASSERT_EQ(box.boxes().size(), 1u);
    EXPECT_TRUE(box.lastBox().prompt.startsWith(QStringLiteral("ERRORI IN FASE DI AGGIORNAMENTO\n")));
    EXPECT_TRUE(box.lastBox().prompt.contains(QStringLiteral("riga bloccata")));
    EXPECT_EQ(box.lastBox().icon, 0);
    EXPECT_EQ(intestatari(), prima);
    EXPECT_EQ(schermo->mandati(1), (QStringList{"A1", "A2", "C1"}));
    EXPECT_EQ(categoria(5), "A");
}

TEST_F(AggCointTest, UnknownClientsAreFieldErrors)
{
    apriSchermo(0, 0);
    testsupport::ScriptedDialogs box;
    const struct {
        int casella;
        QString testo;
        const char *messaggio;
    } casi[] = {
        {1, QStringLiteral("99"), "CODICE CLIENTE 1 INESISTENTE"},
        {4, QStringLiteral("NESSUNO"), "CLIENTE 2 NON CODIFICATO"},
    };
    for (const auto &c : casi) {
        box.answer(vb::vbOK);
        digita(c.casella, c.testo);
        ASSERT_FALSE(box.boxes().empty()) << c.casella;
        EXPECT_EQ(box.lastBox().prompt, QString::fromLatin1(c.messaggio));
        EXPECT_TRUE(
            box.lastBox().title.endsWith(QStringLiteral(" -ERRORE N. ") + QString::number(c.casella)));
        EXPECT_TRUE(schermo->Txt[static_cast<std::size_t>(c.casella)]->hasFocus());
        schermo->Txt[static_cast<std::size_t>(c.casella)]->clear();
    }
}

// F4 in a code box: a client picked shows with its display name; picked or not, the focus goes on
// to the other client's code box.
TEST_F(AggCointTest, SearchShowsTheDisplayNameAndMovesOnEitherWay)
{
    esegui(QStringLiteral("UPDATE Clienti SET CliRagsocEstesa = 'SRL' WHERE CliCodice = 40"));
    apriSchermo(0, 0);
    testsupport::ScriptedDialogs box;
    box.onModal(QStringLiteral("ChkCli"), [](QDialog &) {
        gCodCliente = 40;
        return int(QDialog::Accepted);
    });
    schermo->Txt[1]->setFocus();
    eventi();
    QTest::keyClick(schermo->Txt[1], Qt::Key_F4);
    eventi();
    EXPECT_EQ(schermo->Txt[1]->text(), "40");
    EXPECT_EQ(schermo->Txt[2]->text(), "VERDI LUCA >SRL");
    EXPECT_TRUE(schermo->Txt[3]->hasFocus());

    box.onModal(QStringLiteral("ChkCli"), [](QDialog &) {
        gCodCliente = 0;
        return int(QDialog::Rejected);
    });
    QTest::keyClick(schermo->Txt[3], Qt::Key_F4);
    eventi();
    EXPECT_TRUE(schermo->Txt[3]->text().isEmpty());
    EXPECT_TRUE(schermo->Txt[1]->hasFocus());
    EXPECT_EQ(schermo->Txt[2]->text(), "VERDI LUCA >SRL");
    EXPECT_TRUE(box.boxes().empty());
}

// The rows exchanged and not confirmed are the screen's work: every way out asks, also after the
// window came back to the front (as after a message); No keeps the screen with the rows, Yes lets
// them go and writes nothing.
TEST_F(AggCointTest, ExchangedRowsAskBeforeEveryWayOut)
{
    const QStringList prima = intestatari();
    const struct {
        const char *nome;
        std::function<bool(AggCoint &)> esci; // true when the screen (or the program) went
    } vie[] = {
        {"F2",
         [](AggCoint &s) {
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
             return !s.isVisible();
         }},
        {"USCITA",
         [](AggCoint &s) {
             QTest::mouseClick(s.Command1[2], Qt::LeftButton);
             return !s.isVisible();
         }},
        {"window's close",
         [](AggCoint &s) {
             testapp::chiudiFinestra(s);
             return !s.isVisible();
         }},
        {"program's end", [](AggCoint &) { return Schermata::lasciaModificheAperte(); }},
    };
    for (const auto &via : vie)
        for (const bool abbandona : {false, true}) {
            SCOPED_TRACE(std::string(via.nome) + (abbandona ? ", Yes" : ", No"));
            apriSchermo(5, 40);
            spostaTutto();
            testapp::attivaSenzaMostrare(*schermo);
            eventi();
            EXPECT_TRUE(schermo->mandati(1).isEmpty());
            testsupport::ScriptedDialogs box;
            box.answer(abbandona ? vb::vbYes : vb::vbNo);
            EXPECT_EQ(via.esci(*schermo), abbandona);
            eventi();
            ASSERT_EQ(box.boxes().size(), 1u) << "the rows went unasked";
            EXPECT_EQ(box.lastBox().prompt, kDomanda);
            if (!abbandona) {
                EXPECT_TRUE(schermo->isVisible());
                EXPECT_TRUE(schermo->mandati(1).isEmpty());
                EXPECT_EQ(schermo->mandati(2), (QStringList{"A1", "A2", "B1", "C1", "C1"}));
            }
            EXPECT_EQ(intestatari(), prima);
            schermo.reset();
        }
}

// Nothing is asked where nothing would be lost: the lists as loaded, restored, confirmed, or
// reloaded after the user let the rows go; a box left after an exchange asks before the reload, and
// No keeps the rows with the clients they belong to.
TEST_F(AggCointTest, NoQuestionWhereNothingWouldBeLost)
{
    const auto esciSenzaDomanda = [this](const char *caso) {
        testsupport::ScriptedDialogs zitto;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
        eventi();
        EXPECT_TRUE(zitto.boxes().empty()) << caso;
        EXPECT_FALSE(schermo->isVisible()) << caso;
        schermo.reset();
    };
    apriSchermo(5, 40);
    esciSenzaDomanda("as loaded");

    apriSchermo(5, 40);
    spostaTutto();
    QTest::mouseClick(schermo->Command1[1], Qt::LeftButton);
    eventi();
    EXPECT_EQ(schermo->mandati(1), (QStringList{"A1", "A2", "C1"}));
    esciSenzaDomanda("restored");

    apriSchermo(0, 0);
    digita(1, QStringLiteral("5"));
    digita(3, QStringLiteral("40"));
    // On to the list, leaving the name the code filled in.
    QTest::mouseClick(schermo->List1[1]->viewport(), Qt::LeftButton);
    eventi();
    {
        spostaTutto();
        testsupport::ScriptedDialogs box;
        box.answer(vb::vbNo);
        digita(3, QStringLiteral("12"));
        ASSERT_EQ(box.boxes().size(), 1u);
        EXPECT_EQ(box.lastBox().prompt, kDomanda);
        EXPECT_EQ(schermo->Txt[3]->text(), "40");
        EXPECT_EQ(schermo->Txt[4]->text(), "VERDI LUCA");
        EXPECT_TRUE(schermo->mandati(1).isEmpty());
        box.answer(vb::vbYes);
        digita(3, QStringLiteral("12"));
        EXPECT_EQ(box.boxes().size(), 2u);
        EXPECT_EQ(schermo->Txt[4]->text(), "BIANCHI ANNA");
        EXPECT_EQ(schermo->mandati(1), (QStringList{"A1", "A2", "C1"}));
        EXPECT_TRUE(schermo->mandati(2).isEmpty());
    }
    QTest::mouseClick(schermo->List1[1]->viewport(), Qt::LeftButton);
    eventi();
    spostaTutto();
    {
        testsupport::ScriptedDialogs box;
        QTest::mouseClick(schermo->Command1[0], Qt::LeftButton);
        eventi();
        EXPECT_TRUE(box.boxes().empty());
    }
    EXPECT_EQ(gDatiModificati, 1);
    EXPECT_TRUE(schermo->isVisible());
    esciSenzaDomanda("confirmed");
}

// A client box left by a click on a row of a list: the box's check reloads the lists, and the row
// clicked stays the one picked (in either list, the same client's).
TEST_F(AggCointTest, TheRowClickedOutOfAClientBoxStaysPicked)
{
    for (const int casella : {1, 3}) {
        SCOPED_TRACE(casella);
        apriSchermo(0, 0);
        digita(1, QStringLiteral("5"));
        digita(3, QStringLiteral("40"));
        QListWidget *lista = schermo->List1[casella == 1 ? 1 : 2];
        ASSERT_EQ(schermo->mandati(casella == 1 ? 1 : 2),
                  casella == 1 ? (QStringList{"A1", "A2", "C1"}) : (QStringList{"B1", "C1"}));
        schermo->Txt[std::size_t(casella)]->setFocus();
        eventi();
        QTest::mouseClick(lista->viewport(), Qt::LeftButton, {},
                          lista->visualItemRect(lista->item(1)).center());
        eventi();
        const QList<QListWidgetItem *> scelte = lista->selectedItems();
        ASSERT_EQ(scelte.size(), 1);
        EXPECT_EQ(scelte.front()->data(AggCoint::kRuoloMandato).toString(), casella == 1 ? "A2" : "C1");
        ASSERT_NE(lista->currentItem(), nullptr);
        EXPECT_EQ(lista->currentItem()->data(AggCoint::kRuoloMandato).toString(), casella == 1 ? "A2" : "C1");
        // The move takes it.
        QTest::mouseClick(schermo->SpostaGrp, Qt::LeftButton);
        eventi();
        EXPECT_EQ(schermo->mandati(casella == 1 ? 1 : 2),
                  casella == 1 ? (QStringList{"A1", "C1"}) : (QStringList{"B1"}));
        schermo.reset();
    }
}

// A button's Alt letter pressed in a client box leaves the box as a click on the button does: the
// box is checked first; a client that does not exist keeps the focus there and the button does
// nothing, one that does is shown with his list before the button acts.
TEST_F(AggCointTest, AnAccessKeyChecksTheClientBoxFirst)
{
    const struct {
        const char *nome;
        const char *secondo; // typed into the second client's code box
        Qt::Key tasto;
        const char *messaggio; // empty: the check passes
    } casi[] = {
        {"Alt+C, no such client", "99", Qt::Key_C, "CODICE CLIENTE 2 INESISTENTE"},
        {"Alt+R, no such client", "99", Qt::Key_R, "CODICE CLIENTE 2 INESISTENTE"},
        {"Alt+C, a client", "40", Qt::Key_C, ""},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        apriSchermo(0, 0);
        digita(1, QStringLiteral("5"));
        schermo->Txt[3]->setFocus();
        eventi();
        QTest::keyClicks(schermo->Txt[3], QString::fromLatin1(c.secondo));
        testsupport::ScriptedDialogs box;
        if (*c.messaggio) box.answer(vb::vbOK);
        QTest::keyClick(schermo->windowHandle(), c.tasto, Qt::AltModifier);
        QTest::qWait(250);
        eventi();
        if (*c.messaggio) {
            ASSERT_EQ(box.boxes().size(), 1u);
            EXPECT_EQ(box.lastBox().prompt, c.messaggio);
            EXPECT_TRUE(schermo->Txt[3]->hasFocus());
            EXPECT_EQ(schermo->Txt[3]->text(), c.secondo);
            EXPECT_EQ(gDatiModificati, 0);
        } else {
            // Nothing moved between two clients shown with their lists: the move goes through and
            // the screen waits for the next pair.
            EXPECT_TRUE(box.boxes().empty());
            EXPECT_EQ(gDatiModificati, 1);
            EXPECT_TRUE(schermo->Txt[3]->text().isEmpty());
        }
        schermo.reset();
        gDatiModificati = 0;
    }
}

} // namespace
