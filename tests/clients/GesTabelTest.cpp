// The code-table picker as its callers and its user drive it: the hand-back of each way out, the
// switch between code and description search, narrowing by a row taken from the list, insert,
// change and delete in the edit panel (a refused write, a code in use, further fields left alone),
// and the callers that do not show it when its table failed to open.
#include "clients/GesTabel.h"
#include "clients/ChkCli.h"
#include "clients/SchermiClienti.h"
#include "data/AmbienteDati.h"
#include "platform/vb/Strings.h"
#include "support/QStringPrinter.h"
#include "ui/CampoTesto.h"
#include "ui/PassaggioTabella.h"
#include "ui/RegistroSchermi.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using namespace nivaro;

namespace
{

// Runs the picker on a test database and drives it with clicks and keys. Input and result both
// travel through globals: a test sets table, code and description before creation, acts on the
// window, then reads gCodiceScelto and gDescrizioneScelta, or the table itself. apriSchermo() has
// to run before any other helper that touches the window, because righe() and pulsanti()
// dereference the picker it creates.
class GesTabelTest : public testdati::AmbienteDati
{
  protected:
    void SetUp() override
    {
        AmbienteDati::SetUp();
        apri();
        // Emptied first, so the tests can compare the list with an exact set of rows: BG, MI and
        // MN.
        esegui(QStringLiteral("DELETE FROM TabProvincie"));
        riga(QStringLiteral("MI"), QStringLiteral("MILANO"));
        riga(QStringLiteral("MN"), QStringLiteral("MANTOVA"));
        riga(QStringLiteral("BG"), QStringLiteral("BERGAMO"));
        RegistraSchermiClienti();
    }
    void TearDown() override
    {
        // The window goes before the environment it was opened in is torn down.
        schermo.reset();
        AmbienteDati::TearDown();
    }
    // The table name is joined into the statement because SQL cannot bind an identifier; the two
    // values are bound.
    void riga(const QString &codice, const QString &descrizione, const QString &tabella = "TabProvincie")
    {
        esegui(QStringLiteral("INSERT INTO ") + tabella +
                   QStringLiteral(" (Codice, Descrizione) VALUES (?, ?)"),
               {codice, descrizione});
    }
    // A missing row gives "<nessuna>", which keeps a deleted code apart from one whose description
    // is blank: after the blank save "Q" gives "", after its deletion "BG" gives "<nessuna>".
    QString descrizione(const QString &codice, const QString &tabella = "TabProvincie")
    {
        const auto r = gDbDati.firstRow(QStringLiteral("SELECT Descrizione FROM ") + tabella +
                                            QStringLiteral(" WHERE Codice = ?"),
                                        {codice});
        return r ? (*r)[0].toString() : QStringLiteral("<nessuna>");
    }
    // Loads the picker as a caller does and shows it.
    void apriSchermo(const QString &tabella = "TabProvincie", const QString &codice = {},
                     const QString &descr = {})
    {
        // The globals must be set before crea(), since the picker it returns already reports
        // whether its table was loaded. The empty defaults also wipe what an earlier run handed
        // back.
        gNomeTabella = tabella;
        gCodiceScelto = codice;
        gDescrizioneScelta = descr;
        // The fixture takes ownership of the new picker. On a repeated call crea() runs before
        // reset() deletes the previous one, so for a moment both exist.
        schermo.reset(static_cast<GesTabel *>(Schermi().crea(Schermo::GesTabel)));
        ASSERT_TRUE(schermo->caricata());
        schermo->show();
        schermo->activateWindow();
        // A widget has the focus only in an active window, so without this wait the hasFocus()
        // checks would depend on timing.
        ASSERT_TRUE(QTest::qWaitForWindowActive(schermo.get()));
        QApplication::processEvents();
    }
    void scrivi(QLineEdit *box, const QString &testo)
    {
        // Focus is moved only when the box lacks it. Leaving another box can itself switch the
        // search, so a needless focus change could alter what is being tested.
        if (!box->hasFocus()) {
            box->setFocus(Qt::MouseFocusReason);
            QApplication::processEvents();
        }
        box->selectAll();
        // keyClicks() sends nothing for an empty text; Backspace on the selection is what clears
        // the box.
        if (testo.isEmpty()) QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClicks(box, testo);
        QApplication::processEvents();
    }
    // The code is the first three characters of a row, so "MI " becomes "MI". This holds for the
    // code search alone: with the description first, MANTOVA would give "MAN".
    QStringList righe() const
    {
        QStringList r;
        for (int i = 0; i < schermo->Lista->count(); ++i)
            r << vb::Trim(schermo->Lista->item(i)->text().left(3));
        return r;
    }
    // The top buttons shown and the second one's caption.
    QString pulsanti() const
    {
        // A hidden button adds nothing, so "&X SELEZIONA &USCITA" also proves that the first
        // button is hidden. The first two captions bring their own trailing blank, the third does
        // not.
        QString p;
        if (schermo->cmdRt[0]->isVisible()) p += schermo->cmdRt[0]->text() + " ";
        if (schermo->cmdRt[1]->isVisible()) p += schermo->cmdRt[1]->text() + " ";
        if (schermo->cmdRt[2]->isVisible()) p += schermo->cmdRt[2]->text();
        return p;
    }
    std::unique_ptr<GesTabel> schermo;
};

// The typed text works as a prefix: "M" keeps MI and MN, "MI" keeps one row, and with that row the
// confirm and manage buttons appear. Confirming closes the window and hands back both code and
// description.
TEST_F(GesTabelTest, CaricamentoERicercaPerCodice)
{
    apriSchermo();
    EXPECT_EQ(schermo->windowTitle(), "GESTIONE Provincie");
    EXPECT_EQ(gLenCodice, 3);
    EXPECT_EQ(gLenDescrizione, 35);
    EXPECT_EQ(schermo->CodTab->maxLength(), 3);
    EXPECT_TRUE(schermo->CodTab->isVisible());
    EXPECT_FALSE(schermo->DescTab->isVisible());
    EXPECT_TRUE(schermo->CodTab->hasFocus());
    EXPECT_EQ(righe(), (QStringList{"BG", "MI", "MN"})); // sorted, filled when the box took the focus
    EXPECT_EQ(pulsanti(), "&X SELEZIONA &USCITA");

    scrivi(schermo->CodTab, QStringLiteral("m")); // upper-cased
    EXPECT_EQ(schermo->CodTab->text(), "M");
    EXPECT_EQ(righe(), (QStringList{"MI", "MN"}));
    scrivi(schermo->CodTab, QStringLiteral("MI"));
    EXPECT_EQ(righe(), (QStringList{"MI"}));
    EXPECT_EQ(pulsanti(), "&CONFERMA &GESTISCI &USCITA");
    EXPECT_EQ(schermo->scopo(), 1);
    schermo->cmdRt[0]->click();
    EXPECT_FALSE(schermo->isVisible());
    EXPECT_EQ(gCodiceScelto, "MI");
    EXPECT_EQ(gDescrizioneScelta, "MILANO");
}

// Leaving without confirming still hands something back in the code search: the typed "B", with no
// description although BG would match. The description search hands back two empty strings.
TEST_F(GesTabelTest, RestituzioneDelleUscite)
{
    struct Caso {
        const char *nome;
        QString descrizioneIniziale; // not empty: description search
        QString testo;
        QString codice, descrizione;
    };
    const Caso casi[] = {
        {"uscita nella ricerca per codice", {}, "B", "B", ""},
        {"uscita nella ricerca per descrizione", "MIL", "MA", "", ""},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        apriSchermo(QStringLiteral("TabProvincie"), {}, c.descrizioneIniziale);
        // apriSchermo() put "MIL" here in the second case; the picker has cleared it by the time
        // it is shown, so the starting text cannot pass for a choice.
        EXPECT_EQ(gDescrizioneScelta, "");
        QLineEdit *box = c.descrizioneIniziale.isEmpty() ? schermo->CodTab : schermo->DescTab;
        EXPECT_TRUE(box->isVisible());
        scrivi(box, c.testo);
        // Real mouse events are sent, which click() would not do, so the button is pressed while
        // the search box is still the one in use.
        QTest::mouseClick(schermo->cmdRt[2], Qt::LeftButton);
        EXPECT_FALSE(schermo->isVisible());
        EXPECT_EQ(gCodiceScelto, c.codice);
        EXPECT_EQ(gDescrizioneScelta, c.descrizione);
    }
}

TEST_F(GesTabelTest, UscireDallaCasellaVuotaCambiaRicercaSoloSenzaPulsantePremuto)
{
    apriSchermo();
    QTest::keyClick(schermo->CodTab, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_FALSE(schermo->CodTab->isVisible());
    EXPECT_TRUE(schermo->DescTab->isVisible());
    EXPECT_TRUE(schermo->DescTab->hasFocus());
    EXPECT_EQ(schermo->modo(), clienti::ModoRicerca::Descrizione);
    scrivi(schermo->DescTab, QStringLiteral("MA"));
    // "MA" matches MANTOVA alone, as MILANO starts with "MI". The size is checked because righe()
    // cuts codes, not descriptions.
    EXPECT_EQ(righe().size(), 1);
    // The description search lists the description first.
    EXPECT_TRUE(schermo->Lista->item(0)->text().startsWith("MANTOVA"));
    // Two Backspaces remove "MA" letter by letter; the switch back to the code search needs an
    // empty box.
    QTest::keyClick(schermo->DescTab, Qt::Key_Backspace);
    QTest::keyClick(schermo->DescTab, Qt::Key_Backspace);
    QTest::keyClick(schermo->DescTab, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_TRUE(schermo->CodTab->isVisible());

    // A top button pressed: the empty box is left alone from then on.
    QTest::mouseClick(schermo->cmdRt[1], Qt::LeftButton); // "&X SELEZIONA": to the list
    // With several rows listed, the second button moves to the list and its caption turns into the
    // way back. Writing in the box restores the first caption.
    EXPECT_TRUE(schermo->Lista->hasFocus());
    EXPECT_EQ(schermo->cmdRt[1]->text(), "&X RICERCA");
    scrivi(schermo->CodTab, QString());
    EXPECT_EQ(schermo->cmdRt[1]->text(), "&X SELEZIONA");
    // The same Tab from the same empty box as at the start, yet no switch: the earlier button
    // press still counts, even after the focus went to the list and back.
    QTest::keyClick(schermo->CodTab, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_TRUE(schermo->CodTab->isVisible());
    EXPECT_FALSE(schermo->DescTab->isVisible());
}

TEST_F(GesTabelTest, UnaRigaPresaDallElencoRestringeLaRicerca)
{
    apriSchermo();
    // A click on the list from the empty code box takes the row, not the description search.
    QTest::mouseClick(schermo->Lista->viewport(), Qt::LeftButton, {},
                      schermo->Lista->visualItemRect(schermo->Lista->item(2)).center()); // MN
    QApplication::processEvents();
    // Leaving the empty code box by Tab would have switched to the description search; going to
    // the list does not.
    EXPECT_TRUE(schermo->CodTab->isVisible());
    EXPECT_TRUE(schermo->Lista->hasFocus());
    EXPECT_EQ(pulsanti(), "&X RICERCA &USCITA");
    // Return takes the row the click made current, copies its code into the search box and moves
    // the focus back there.
    QTest::keyClick(schermo->Lista, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(schermo->CodTab->text(), "MN "); // the code with its filler blank
    EXPECT_TRUE(schermo->CodTab->hasFocus());
    EXPECT_EQ(righe(), (QStringList{"MN"}));
    EXPECT_EQ(pulsanti(), "&CONFERMA &GESTISCI &USCITA");

    // The same by description, by double click.
    scrivi(schermo->CodTab, QString());
    QTest::keyClick(schermo->CodTab, Qt::Key_Tab);
    QApplication::processEvents();
    ASSERT_TRUE(schermo->DescTab->isVisible());
    QListWidgetItem *bergamo = schermo->Lista->item(0);
    ASSERT_TRUE(bergamo->text().startsWith("BERGAMO"));
    // The rectangle is taken before the clicks because picking the row narrows the list, after
    // which the item pointer is no longer used.
    const QRect r = schermo->Lista->visualItemRect(bergamo);
    QTest::mouseClick(schermo->Lista->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(schermo->Lista->viewport(), Qt::LeftButton, {}, r.center());
    QApplication::processEvents();
    EXPECT_EQ(vb::Trim(schermo->DescTab->text()), "BERGAMO");
    EXPECT_EQ(schermo->Lista->count(), 1);
    // The code is handed back too, although the search ran on the description.
    schermo->cmdRt[0]->click();
    EXPECT_EQ(gCodiceScelto, "BG");
    EXPECT_EQ(gDescrizioneScelta, "BERGAMO");
}

// Follows one code through its life in the panel: "Q" is unknown, so insert is offered; saving
// returns to the search narrowed to the new row; the same button then opens that row for changing.
TEST_F(GesTabelTest, InserimentoEModifica)
{
    apriSchermo();
    scrivi(schermo->CodTab, QStringLiteral("Q"));
    EXPECT_EQ(righe(), QStringList{});
    EXPECT_EQ(pulsanti(), "&INSERISCI &USCITA");
    // cmdRt[1] changes its job with its caption: to the list, back to the search, manage or
    // insert. The caption check before the click tells which one is meant.
    schermo->cmdRt[1]->click();
    EXPECT_TRUE(schermo->Picture2->isVisible());
    EXPECT_FALSE(schermo->Picture1->isVisible());
    EXPECT_EQ(schermo->Cod2->text(), "Q");
    EXPECT_EQ(schermo->Des2->text(), "");
    EXPECT_TRUE(schermo->Des2->hasFocus());
    EXPECT_FALSE(schermo->CmdT[2]->isVisible()); // nothing to delete yet
    QTest::keyClicks(schermo->Des2, QStringLiteral("quebec"));
    schermo->CmdT[0]->click();
    EXPECT_EQ(descrizione("Q"), "QUEBEC");
    EXPECT_TRUE(schermo->Picture1->isVisible());
    EXPECT_EQ(righe(), (QStringList{"Q"})); // the search shows the saved row
    // Saving is not choosing: the hand-back stays empty until the row is confirmed.
    EXPECT_EQ(gCodiceScelto, "");

    schermo->cmdRt[1]->click(); // "&GESTISCI"
    EXPECT_EQ(schermo->Des2->text(), "QUEBEC");
    EXPECT_TRUE(schermo->CmdT[2]->isVisible());
    schermo->Des2->setText(QString()); // a blank description is stored as it is
    schermo->CmdT[0]->click();
    // An empty string, not "<nessuna>": the row is still there with a blank description.
    EXPECT_EQ(descrizione("Q"), "");

    // No "&INSERISCI" for a description nobody has.
    scrivi(schermo->CodTab, QString());
    QTest::keyClick(schermo->CodTab, Qt::Key_Tab);
    QApplication::processEvents();
    scrivi(schermo->DescTab, QStringLiteral("XYZ"));
    EXPECT_EQ(schermo->Lista->count(), 0);
    EXPECT_EQ(pulsanti(), "&USCITA");
}

// F2 presses the exit the user sees: the editing panel's, back to the search, then the search's.
TEST_F(GesTabelTest, F2PremeLUscitaVisibile)
{
    apriSchermo();
    scrivi(schermo->CodTab, QStringLiteral("MI"));
    schermo->cmdRt[1]->click(); // "&GESTISCI"
    ASSERT_TRUE(schermo->Picture2->isVisible());
    QTest::keyClicks(schermo->Des2, QStringLiteral("X"));
    // The typed text is let go when asked.
    testsupport::ScriptedDialogs box;
    box.answer(forms::vbYes);
    // The key goes to whichever widget has the focus, as it would from the keyboard.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    QApplication::processEvents();
    ASSERT_EQ(box.boxes().size(), 1u);
    EXPECT_EQ(box.lastBox().prompt, "I DATI DIGITATI NON SONO STATI CONFERMATI: LI ABBANDONI?");
    EXPECT_TRUE(schermo->isVisible());
    EXPECT_TRUE(schermo->Picture1->isVisible());
    EXPECT_FALSE(schermo->Picture2->isVisible());
    EXPECT_EQ(descrizione("MI"), "MILANO");

    // Back in the search there is no unsaved text, so this F2 closes the window with no further
    // question and the box count stays at one.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    QApplication::processEvents();
    EXPECT_FALSE(schermo->isVisible());
    EXPECT_EQ(box.boxes().size(), 1u);
}

// Saving must touch code and description alone. An existing row keeps its other columns, and a new
// one leaves them NULL rather than blank or zero.
TEST_F(GesTabelTest, GliAltriCampiRestanoComeSono)
{
    esegui(QStringLiteral("DELETE FROM TabNazioni"));
    esegui(QStringLiteral(
        "INSERT INTO TabNazioni (Codice, Descrizione, CodiceISO, GesCmb) VALUES ('ITA', 'ITALIA', "
        "'IT', 1)"));
    apriSchermo(QStringLiteral("TabNazioni"));
    EXPECT_EQ(schermo->windowTitle(), "GESTIONE Nazioni");
    // The limit follows the table: 17 here, while the provinces report 35. The 16 characters of
    // "REPUBBLICA ITAL." fit; QLineEdit would cut a longer text.
    EXPECT_EQ(schermo->Des2->maxLength(), 17);
    scrivi(schermo->CodTab, QStringLiteral("ITA"));
    schermo->cmdRt[1]->click();
    schermo->Des2->setText(QStringLiteral("REPUBBLICA ITAL."));
    schermo->CmdT[0]->click();
    // The picker stays open after a save, so the next code can be typed at once. FRA is unknown,
    // and the second button now inserts.
    scrivi(schermo->CodTab, QStringLiteral("FRA"));
    schermo->cmdRt[1]->click();
    schermo->Des2->setText(QStringLiteral("FRANCIA"));
    schermo->CmdT[0]->click();
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM TabNazioni WHERE Codice = 'ITA' AND Descrizione = "
                                   "'REPUBBLICA ITAL.' AND CodiceISO = 'IT' AND GesCmb = 1")),
              1);
    EXPECT_EQ(
        conta(QStringLiteral("SELECT COUNT(*) FROM TabNazioni WHERE Codice = 'FRA' AND CodiceISO IS NULL AND "
                             "GesCmb IS NULL")),
        1);
}

TEST_F(GesTabelTest, UnSalvataggioRifiutatoLasciaPannelloERiga)
{
    apriSchermo();
    // The trigger is created after the picker has loaded and aborts any UPDATE on the table, so
    // loading and searching work and the save alone fails.
    esegui(QStringLiteral("CREATE TRIGGER rifiuta BEFORE UPDATE ON TabProvincie BEGIN SELECT RAISE(ABORT, "
                          "'descrizione non accettata'); END"));
    scrivi(schermo->CodTab, QStringLiteral("MI"));
    schermo->cmdRt[1]->click();
    schermo->Des2->setText(QStringLiteral("MILANO CITTA'"));
    testsupport::ScriptedDialogs box;
    box.answer(forms::vbOK);
    schermo->CmdT[0]->click();
    ASSERT_EQ(box.boxes().size(), 1u);
    EXPECT_TRUE(box.lastBox().prompt.startsWith("IMPOSSIBILE SALVARE IL CODICE MI")) << box.lastBox().prompt;
    EXPECT_TRUE(box.lastBox().prompt.contains("descrizione non accettata")) << box.lastBox().prompt;
    // After the refusal the panel stays open with the typed text, so nothing has to be entered
    // again, while the row keeps its old description.
    EXPECT_TRUE(schermo->Picture2->isVisible());
    EXPECT_EQ(schermo->Des2->text(), "MILANO CITTA'");
    EXPECT_EQ(descrizione("MI"), "MILANO");

    // The table cannot be opened for the save: after Cancel nothing is attempted.
    esegui(QStringLiteral("DROP TRIGGER rifiuta"));
    // Renaming makes the table impossible to open under the name the picker uses.
    esegui(QStringLiteral("ALTER TABLE TabProvincie RENAME TO TabProvincie2"));
    box.answer(forms::vbCancel);
    schermo->CmdT[0]->click();
    // One box from the refused save and one from this attempt.
    ASSERT_EQ(box.boxes().size(), 2u);
    EXPECT_TRUE(box.lastBox().prompt.startsWith("ERRORE IN APERTURA TABELLA TabProvincie"))
        << box.lastBox().prompt;
    EXPECT_TRUE(schermo->Picture2->isVisible());
    // The name is restored before the check, because descrizione() reads the table by that name.
    esegui(QStringLiteral("ALTER TABLE TabProvincie2 RENAME TO TabProvincie"));
    EXPECT_EQ(descrizione("MI"), "MILANO");
}

TEST_F(GesTabelTest, EliminazioneConLeDomande)
{
    // Two clients use MI and none uses BG, which decides how many questions a deletion asks: one
    // for BG, two for MI, the second quoting the two rows.
    esegui(QStringLiteral(
        "INSERT INTO Clienti (CliCodice, CliRagsoc, CliProvincia) VALUES (1, 'A', 'MI'), (2, 'B', "
        "'MI')"));
    struct Caso {
        const char *nome;
        QString codice;
        std::vector<int> risposte;
        int domande;
        bool eliminato;
    };
    // The cases share one database, so their order matters: each refusal comes before the deletion
    // of the same code, which would otherwise no longer be found.
    const Caso casi[] = {
        {"No alla prima domanda", "BG", {forms::vbNo}, 1, false},
        {"codice non usato, Si", "BG", {forms::vbYes}, 1, true},
        {"codice usato, No alla seconda", "MI", {forms::vbYes, forms::vbNo}, 2, false},
        {"codice usato, Si e Si", "MI", {forms::vbYes, forms::vbYes}, 2, true},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        apriSchermo();
        scrivi(schermo->CodTab, c.codice);
        schermo->cmdRt[1]->click();
        testsupport::ScriptedDialogs box;
        for (int r : c.risposte)
            box.answer(r);
        schermo->CmdT[2]->click();
        // An ASSERT, because the prompts are indexed below and a missing box would be read out of
        // range.
        ASSERT_EQ(int(box.boxes().size()), c.domande);
        EXPECT_EQ(box.boxes()[0].prompt, "Elimino il codice " + c.codice + " ?");
        for (const forms::MessageBoxInfo &b : box.boxes()) {
            EXPECT_EQ(b.title, "ELIMINAZIONE RECORD");
            EXPECT_EQ(b.icon, forms::vbExclamation);
            EXPECT_EQ(b.defaultButton, 2);
        }
        if (c.domande == 2) {
            EXPECT_EQ(box.boxes()[1].prompt, "Il codice MI è usato da 2 righe: elimino comunque ?");
        }
        EXPECT_EQ(descrizione(c.codice) == "<nessuna>", c.eliminato);
        // The panel closes and its code is cleared in all four cases, also when the answer was No.
        EXPECT_TRUE(schermo->Picture1->isVisible());
        EXPECT_EQ(schermo->Cod2->text(), "");
        // The clients keep the code.
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Clienti WHERE CliProvincia = 'MI'")), 2);
    }
}

// Each case runs twice on the same box: first with the table renamed away, where Cancel must leave
// the box as it was, then with the table back, where a choice must arrive.
TEST_F(GesTabelTest, IChiamantiNonLoMostranoQuandoLaTabellaNonSiApre)
{
    struct Caso {
        int casella;
        const char *tabella;
    };
    const Caso casi[] = {{5, "TabProvincie"},
                         {9, "TabCliAttivita"},
                         {10, "TabCliRelazioni"},
                         {11, "TabCliReferenze"},
                         {12, "TabCliRiconoscimenti"}};
    std::unique_ptr<ChkCli> ricerca(static_cast<ChkCli *>(Schermi().crea(Schermo::ChkCli)));
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.tabella);
        const QString tabella = QString::fromLatin1(c.tabella);
        QLineEdit *campo = ricerca->Btxt[std::size_t(c.casella)];
        campo->setText(QStringLiteral("XX"));
        esegui(QStringLiteral("ALTER TABLE ") + tabella + QStringLiteral(" RENAME TO Altrove"));
        {
            testsupport::ScriptedDialogs dialoghi;
            dialoghi.answer(forms::vbCancel);
            CampoTesto::di(campo)->apriRicerca(); // F4
            ASSERT_EQ(dialoghi.boxes().size(), 1u);
            EXPECT_EQ(dialoghi.lastBox().title, "ERRORE APERTURA TABELLA");
            EXPECT_TRUE(dialoghi.lastBox().prompt.startsWith("ERRORE IN APERTURA TABELLA " + tabella));
            // The error box came up, but no modal window did: the caller gave up before showing
            // the picker.
            EXPECT_TRUE(dialoghi.modalsShown().empty());
        }
        EXPECT_EQ(campo->text(), "XX");
        // The mode global is back at zero after the failed opening too, so the next search does
        // not inherit it.
        EXPECT_EQ(gModoTabella, 0);
        esegui(QStringLiteral("ALTER TABLE Altrove RENAME TO ") + tabella);

        // With the table there the picker shows and a code chosen reaches the box.
        riga(QStringLiteral("ZZ"), QStringLiteral("SCELTO"), tabella);
        testsupport::ScriptedDialogs dialoghi;
        // Plays the user inside the modal picker: it starts with an empty code although the box
        // holds "XX", then chooses the row just inserted. The result is read after the click,
        // which closes the picker.
        dialoghi.onModal(QStringLiteral("nivaro::GesTabel"), [](QDialog &d) {
            auto &g = static_cast<GesTabel &>(d);
            EXPECT_TRUE(g.CodTab->text().isEmpty());
            g.CodTab->setText(QStringLiteral("ZZ"));
            g.cmdRt[0]->click();
            return d.result();
        });
        CampoTesto::di(campo)->apriRicerca();
        EXPECT_EQ(campo->text(), "ZZ");
        // After the picker returns, the global names the clients table again, not the code table
        // just searched.
        EXPECT_EQ(gNomeTabella, "Clienti");
    }
}

// A table that exists but is not a code table is treated differently from one that fails to open:
// the call throws instead of asking the user, and mostrata stays false.
TEST_F(GesTabelTest, PassaggioConTabellaFuoriElenco)
{
    PassaggioTabella p;
    p.tabella = QStringLiteral("Clienti");
    EXPECT_THROW(ApriTabellaCodici(p, nullptr), dao::Error);
    EXPECT_FALSE(p.mostrata);
}

} // namespace
