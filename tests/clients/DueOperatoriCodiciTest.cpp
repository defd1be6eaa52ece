// Two operators on one code table, as two processes: the category editor's and the pickers' edit
// panels' save after the other operator changed, deleted or inserted the same code since it was
// shown asks before writing over his row, and never brings back one he deleted; a delete asks
// before removing a row he changed.
#include "clients/AggCateg.h"
#include "clients/GesCaus.h"
#include "clients/GesTabel.h"
#include "clients/SchermiClienti.h"
#include "data/AmbienteDati.h"
#include "platform/shell/System.h"
#include "support/AltroOperatore.h"
#include "support/QStringPrinter.h"
#include "support/TempDir.h"
#include "ui/RegistroSchermi.h"

#include <QApplication>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace nivaro;

namespace
{

// The value of each step is its position in the list given to AltroOperatoreSu in SetUp, and
// eseguiInPausa picks the statement by it: CancellaAzionari is 1, the second statement. Reorder
// the two together.
enum Passo { CambiaLiquidita, CancellaAzionari, InserisceNuova };

// Fixture for the category editor. The test drives the editor in this process, has the forked
// operator run one step between the editor's reading and its save or delete, then reads the stored
// row with riga().
class DueOperatoriCodiciTest : public testdati::AmbienteDati
{
  protected:
    void SetUp() override
    {
        AmbienteDati::SetUp();
        // The other operator is forked before this process opens the files.
        const auto scrive = [](const char *sql) { return testsupport::ScriveSql(dao::Role::Dati, sql); };
        // The statements are only handed over here. They run later, when a test asks for them, so
        // they can name rows that are inserted further down.
        altro = testsupport::AltroOperatoreSu(
            *fx, {
                     scrive("UPDATE TabCategorie SET Totale = '9' WHERE Codice = 'LIQUIDITA'"),
                     scrive("DELETE FROM TabCategorie WHERE Codice = 'AZIONARI'"),
                     scrive("INSERT INTO TabCategorie (Codice, Totale, Tipo, BuoniCattivi, Colore) VALUES "
                            "('NUOVA', '5', 'N', '2', 0)"),
                 });
        apri();
        // Only the two codes the other operator changes or deletes are left in the table. NUOVA
        // has to be missing, or typing it would not put the editor in the inserting state.
        esegui("DELETE FROM TabCategorie");
        esegui("INSERT INTO TabCategorie (Codice, Totale, Tipo, BuoniCattivi, Colore) VALUES "
               "('AZIONARI', '1', 'S', '2', 255), ('LIQUIDITA', '1', 'N', '2', 255)");
        RegistraSchermiClienti();
    }
    void TearDown() override
    {
        // The screen goes before the other operator and the base fixture, so it is destroyed while
        // the environment it was opened in still stands.
        schermo.reset();
        altro.reset();
        AmbienteDati::TearDown();
    }
    // Gives the row as one string, as "9|N|2|255" for Totale 9, Tipo N, BuoniCattivi 2, Colore
    // 255. A blank value leaves nothing between its bars, and a missing row gives "<nessuna>", so
    // the two cannot be confused.
    static QString riga(const QString &codice)
    {
        const auto r = gDbDati.firstRow("SELECT Totale, Tipo, BuoniCattivi, Colore FROM TabCategorie WHERE "
                                        "Codice = ?",
                                        {codice});
        if (!r) return "<nessuna>";
        QStringList v;
        for (const dao::Value &x : *r)
            v << x.toString();
        return v.join('|');
    }
    // The editor opened on `codice` (blank: in the search state).
    void apriSchermo(const QString &codice)
    {
        // Set before the editor is created, because the code to open on reaches it through this
        // global and not as an argument.
        gCodiceScelto = codice;
        // On later calls the new editor is built before reset() destroys the previous one, so both
        // exist for a moment.
        schermo.reset(static_cast<AggCateg *>(Schermi().crea(Schermo::AggCateg)));
        ASSERT_TRUE(schermo->tabellaAperta());
        schermo->show();
        schermo->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(schermo.get()));
        QApplication::processEvents();
    }
    std::unique_ptr<testsupport::AltroOperatore> altro;
    std::unique_ptr<AggCateg> schermo;
};

TEST_F(DueOperatoriCodiciTest, UnCodiceCambiatoCancellatoOInseritoDaUnAltro)
{
    struct Caso {
        const char *codice;
        bool nuovo; // typed in the search state: a code being inserted
        Passo passo;
        // The answer given to the one box the save shows: No to a question, OK to the notice that
        // the code was deleted.
        int risposta;
        const char *messaggio;
        const char *riga; // stored after the answer
    };
    // Each case works on its own code, so none depends on the row another one left. NUOVA has to
    // stay last: the lines after the loop go on with the editor still open on it.
    const Caso casi[] = {
        {"LIQUIDITA", false, CambiaLiquidita, forms::vbNo,
         "IL CODICE LIQUIDITA E' STATO MODIFICATO DA UN ALTRO UTENTE DOPO LA LETTURA\nSALVO COMUNQUE I "
         "DATI DI QUESTA SCHEDA?",
         "9|N|2|255"},
        {"AZIONARI", false, CancellaAzionari, forms::vbOK,
         "IL CODICE AZIONARI E' STATO CANCELLATO DA UN ALTRO UTENTE\nMODIFICHE NON SALVATE", "<nessuna>"},
        {"NUOVA", true, InserisceNuova, forms::vbNo,
         "IL CODICE NUOVA E' STATO INSERITO NEL FRATTEMPO DA UN ALTRO UTENTE\nSALVO COMUNQUE I DATI DI "
         "QUESTA SCHEDA?",
         "5|N|2|0"},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.codice);
        apriSchermo(c.nuovo ? QString() : QString(c.codice));
        if (c.nuovo) {
            // The code is typed and left with Tab so that the editor itself looks it up and finds
            // it missing. This has to come before the other operator's insertion, or the editor
            // would open the row for changes.
            schermo->Cod1->setFocus();
            QTest::keyClicks(schermo->Cod1, c.codice);
            QTest::keyClick(schermo->Cod1, Qt::Key_Tab);
            QApplication::processEvents();
        }
        ASSERT_EQ(schermo->stato(),
                  c.nuovo ? EditorTabella::Stato::Inserimento : EditorTabella::Stato::Variazione);
        // 3 is none of the stored totals (1, 9 or 5), so a save that went through by mistake would
        // show in riga().
        schermo->Btxt[1]->setText("3");
        // The step runs after the editor has read the row and before its save, which is the
        // interval being tested. An empty string is the result expected when it went well.
        ASSERT_EQ(altro->eseguiInPausa(c.passo), QString());
        // Made anew for each case, so the count of boxes starts from zero. The answer is queued
        // before the click, since the box is answered while click() is still running.
        testsupport::ScriptedDialogs box;
        box.answer(c.risposta);
        schermo->Cmdv[1]->click();
        ASSERT_EQ(box.boxes().size(), 1u);
        EXPECT_EQ(box.lastBox().prompt, c.messaggio);
        EXPECT_EQ(riga(c.codice), c.riga);
    }

    // Yes to the question writes this form over the other's change.
    testsupport::ScriptedDialogs box;
    // The No left the editor open with its 3 still typed and the other operator's row still
    // unaccepted, so the same save asks again.
    box.answer(forms::vbYes);
    schermo->Cmdv[1]->click();
    EXPECT_EQ(box.boxes().size(), 1u);
    // The whole row is replaced, not only the total: the other operator's 5|N|2|0 becomes 3||0|0,
    // with the values of a new form where nothing but the total was filled in.
    EXPECT_EQ(riga("NUOVA"), "3||0|0");
}

TEST_F(DueOperatoriCodiciTest, UnCodiceCambiatoDaUnAltroSiEliminaSoloSeLUtenteLoDice)
{
    apriSchermo("LIQUIDITA");
    ASSERT_EQ(schermo->stato(), EditorTabella::Stato::Variazione);
    ASSERT_EQ(altro->eseguiInPausa(CambiaLiquidita), QString());
    testsupport::ScriptedDialogs box;
    // Two boxes are expected: the first answer goes to the ordinary confirmation, the second to
    // the question about the other operator's change.
    box.answer(forms::vbYes);
    box.answer(forms::vbNo);
    schermo->Cmdv[2]->click();
    ASSERT_EQ(box.boxes().size(), 2u);
    EXPECT_EQ(
        box.lastBox().prompt,
        "IL CODICE LIQUIDITA E' STATO MODIFICATO DA UN ALTRO UTENTE DOPO LA LETTURA\nELIMINO COMUNQUE IL "
        "CODICE?");
    // The second button is the default, so pressing Enter without reading does not choose the
    // first.
    EXPECT_EQ(box.lastBox().defaultButton, 2);
    EXPECT_EQ(riga("LIQUIDITA"), "9|N|2|255");

    // After the No the editor still holds the row as it first read it, so a second delete goes
    // through both boxes again. The boxes add up in the same object: 2 before and 2 now make 4.
    box.answer(forms::vbYes);
    box.answer(forms::vbYes);
    schermo->Cmdv[2]->click();
    EXPECT_EQ(box.boxes().size(), 4u);
    EXPECT_EQ(riga("LIQUIDITA"), "<nessuna>");
}

} // namespace

namespace
{

// The other operator's steps on the provinces and the causals.
enum PassoTabelle {
    // As with Passo, the values follow the order of the statements in SetUp, here from 0 to 7. The
    // tables and the causals share one list because both tests use this fixture.
    CambiaMilano,
    CancellaBergamo,
    InserisceQuebec,
    // A row of its own for the delete test, since MI has already been changed by the time it runs.
    // CambiaCausale3 does the same for the causals.
    CambiaMantova,
    CambiaCausale1,
    CancellaCausale2,
    InserisceCausale77,
    CambiaCausale3
};

// Goes between the code and the question, hence the space at the start and the line break at the
// end. The save and the delete differ only in the question that follows.
const QString kCambiato = " E' STATO MODIFICATO DA UN ALTRO UTENTE DOPO LA LETTURA\n";
const QString kSalvo = "SALVO COMUNQUE I DATI DI QUESTA SCHEDA?";

// The pickers' edit panels (the code-table picker and the causals') with another operator on the
// same rows.
class DueOperatoriTabelleTest : public testdati::AmbienteDati
{
  protected:
    void SetUp() override
    {
        AmbienteDati::SetUp();
        const auto scrive = [](const char *sql) { return testsupport::ScriveSql(dao::Role::Dati, sql); };
        altro = testsupport::AltroOperatoreSu(
            *fx, {
                     scrive("UPDATE TabProvincie SET Descrizione = 'MILANO CITTA' WHERE Codice = 'MI'"),
                     scrive("DELETE FROM TabProvincie WHERE Codice = 'BG'"),
                     scrive("INSERT INTO TabProvincie (Codice, Descrizione) VALUES ('Q', 'QUEBEC')"),
                     scrive("UPDATE TabProvincie SET Descrizione = 'MANTOVA CITTA' WHERE Codice = 'MN'"),
                     scrive("UPDATE TabCausali SET Descrizione = 'DALL''ALTRO' WHERE Codice = '001'"),
                     scrive("DELETE FROM TabCausali WHERE Codice = '002'"),
                     scrive("INSERT INTO TabCausali (Codice, Descrizione, Segno, Liquidazione, Tipo, Azione) "
                            "VALUES ('077', 'DALL''ALTRO', '-', 'N', 'P', 0)"),
                     scrive("UPDATE TabCausali SET Descrizione = 'DALL''ALTRO' WHERE Codice = '003'"),
                 });
        apri();
        // Q is left out so that it can be inserted. TabCausali is not refilled here: the causals
        // test counts on finding 001, 002 and 003 in it and not 077.
        esegui("DELETE FROM TabProvincie");
        esegui("INSERT INTO TabProvincie (Codice, Descrizione) VALUES ('MI', 'MILANO'), ('MN', 'MANTOVA'), "
               "('BG', 'BERGAMO')");
        // Set before a picker is created, with a path inside this test's own temporary directory.
        gPathIniSvr = cartella.file("server.ini");
        RegistraSchermiClienti();
    }
    void TearDown() override
    {
        tabelle.reset();
        causali.reset();
        altro.reset();
        AmbienteDati::TearDown();
    }
    static QString descrizione(const char *tabella, const QString &codice)
    {
        // The table name is joined into the text because SQL does not allow a parameter in its
        // place; the code is passed as a parameter.
        const auto r = gDbDati.firstRow(QStringLiteral("SELECT Descrizione FROM ") + QLatin1String(tabella) +
                                            QStringLiteral(" WHERE Codice = ?"),
                                        {codice});
        return r ? (*r)[0].toString() : QStringLiteral("<nessuna>");
    }
    static void attiva(QWidget &w)
    {
        w.show();
        w.activateWindow();
        // The typing in apriPannello depends on focus, and Qt gives a widget the focus only in an
        // active window.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        QApplication::processEvents();
    }
    // The code typed in the search box and the panel opened on it ("&GESTISCI" or "&INSERISCI").
    static void apriPannello(QLineEdit *ricerca, QPushButton *gestisci, const QString &codice)
    {
        ricerca->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        // The box is emptied and filled with key events rather than setText, so the picker sees
        // what it would see from a user.
        ricerca->selectAll();
        QTest::keyClick(ricerca, Qt::Key_Backspace);
        QTest::keyClicks(ricerca, codice);
        // click() does not move the focus, so the box has to be left with Tab for its code to be
        // taken before the button is pressed.
        QTest::keyClick(ricerca, Qt::Key_Tab);
        QApplication::processEvents();
        gestisci->click();
        QApplication::processEvents();
    }
    void apriTabelle(const QString &codice)
    {
        // Both globals are set before the picker is created: this one names the table it works on,
        // and the other is cleared so that no code chosen earlier carries over.
        gNomeTabella = "TabProvincie";
        gCodiceScelto.clear();
        tabelle.reset(static_cast<GesTabel *>(Schermi().crea(Schermo::GesTabel)));
        ASSERT_TRUE(tabelle->caricata());
        attiva(*tabelle);
        apriPannello(tabelle->CodTab, tabelle->cmdRt[1], codice);
        // The panel must be open on the code asked for, or the following steps would test another
        // row. It shows both for a code found and for a new one such as Q.
        ASSERT_TRUE(tabelle->Picture2->isVisible());
        ASSERT_EQ(tabelle->Cod2->text(), codice);
    }
    void apriCausali(const QString &codice)
    {
        gNomeTabella = "TabCausali";
        gCodiceScelto.clear();
        causali.reset(static_cast<GesCaus *>(Schermi().crea(Schermo::GesCaus)));
        ASSERT_TRUE(causali->caricata());
        attiva(*causali);
        apriPannello(causali->CodTab, causali->cmdRt[1], codice);
        ASSERT_TRUE(causali->Picture2->isVisible());
        ASSERT_EQ(causali->Cod2->text(), codice);
    }

    struct Caso {
        const char *codice;
        PassoTabelle passo;
        int risposta;
        // A QString and not a plain literal, because the messages are put together from kCambiato
        // and kSalvo.
        QString messaggio;
        const char *memorizzata; // the description stored after the answer
        bool pannello;           // the panel still shown
    };

    testsupport::TempDir cartella;
    std::unique_ptr<testsupport::AltroOperatore> altro;
    std::unique_ptr<GesTabel> tabelle;
    std::unique_ptr<GesCaus> causali;
};

TEST_F(DueOperatoriTabelleTest, IlPannelloDelleTabelleNonScriveSopraNeRiportaIlCodiceDiUnAltro)
{
    // Q comes last because the save after the loop uses the panel its No leaves open.
    const Caso casi[] = {
        {"MI", CambiaMilano, forms::vbNo, "IL CODICE MI" + kCambiato + kSalvo, "MILANO CITTA", true},
        {"BG", CancellaBergamo, forms::vbOK,
         "IL CODICE BG E' STATO CANCELLATO DA UN ALTRO UTENTE\nMODIFICHE NON SALVATE", "<nessuna>", false},
        {"Q", InserisceQuebec, forms::vbNo,
         "IL CODICE Q E' STATO INSERITO NEL FRATTEMPO DA UN ALTRO UTENTE\n" + kSalvo, "QUEBEC", true},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.codice);
        apriTabelle(c.codice);
        tabelle->Des2->setText("DI QUESTO");
        ASSERT_EQ(altro->eseguiInPausa(c.passo), QString());
        testsupport::ScriptedDialogs box;
        box.answer(c.risposta);
        tabelle->CmdT[0]->click();
        ASSERT_EQ(box.boxes().size(), 1u);
        EXPECT_EQ(box.lastBox().prompt, c.messaggio);
        // The expected button follows from the answer: a case answered No is a question, with the
        // second button as default; one answered OK is a notice, with the first.
        EXPECT_EQ(box.lastBox().defaultButton, c.risposta == forms::vbNo ? 2 : 1);
        EXPECT_EQ(descrizione("TabProvincie", c.codice), c.memorizzata);
        // The panel closes when its code is gone, and stays open after a No, so what was typed is
        // not lost.
        EXPECT_EQ(tabelle->Picture2->isVisible(), c.pannello);
    }
    // Yes writes this panel over the other's insertion.
    testsupport::ScriptedDialogs box;
    // This box object also serves the deletion below, so its count is 1 here and 3 there.
    box.answer(forms::vbYes);
    tabelle->CmdT[0]->click();
    EXPECT_EQ(box.boxes().size(), 1u);
    EXPECT_EQ(descrizione("TabProvincie", "Q"), "DI QUESTO");

    // A row changed since the panel showed it is deleted only when the user says so.
    apriTabelle("MN");
    ASSERT_EQ(altro->eseguiInPausa(CambiaMantova), QString());
    box.answer(forms::vbYes);
    box.answer(forms::vbNo);
    tabelle->CmdT[2]->click();
    ASSERT_EQ(box.boxes().size(), 3u);
    EXPECT_EQ(box.lastBox().prompt, "IL CODICE MN" + kCambiato + "ELIMINO COMUNQUE IL CODICE?");
    EXPECT_EQ(box.lastBox().defaultButton, 2);
    // The confirmation alone was not enough: after the No the row is still there, with the other
    // operator's description.
    EXPECT_EQ(descrizione("TabProvincie", "MN"), "MANTOVA CITTA");
}

TEST_F(DueOperatoriTabelleTest, IlPannelloDelleCausaliNonScriveSopraNeRiportaLaCausaleDiUnAltro)
{
    // The doubled quote in the SQL of SetUp is stored as a single one, so DALL''ALTRO there is
    // read back as DALL'ALTRO here.
    const Caso casi[] = {
        {"001", CambiaCausale1, forms::vbNo, "IL CODICE 001" + kCambiato + kSalvo, "DALL'ALTRO", true},
        {"002", CancellaCausale2, forms::vbOK,
         "IL CODICE 002 E' STATO CANCELLATO DA UN ALTRO UTENTE\nMODIFICHE NON SALVATE", "<nessuna>", false},
        {"077", InserisceCausale77, forms::vbNo,
         "IL CODICE 077 E' STATO INSERITO NEL FRATTEMPO DA UN ALTRO UTENTE\n" + kSalvo, "DALL'ALTRO", true},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.codice);
        apriCausali(c.codice);
        causali->Txt[1]->setText("DI QUESTO");
        causali->Txt[2]->setText("+");
        ASSERT_EQ(altro->eseguiInPausa(c.passo), QString());
        testsupport::ScriptedDialogs box;
        box.answer(c.risposta);
        causali->CmdT[0]->click();
        // Pending events are handled before the panel's visibility is checked.
        QApplication::processEvents();
        ASSERT_EQ(box.boxes().size(), 1u);
        EXPECT_EQ(box.lastBox().prompt, c.messaggio);
        EXPECT_EQ(descrizione("TabCausali", c.codice), c.memorizzata);
        EXPECT_EQ(causali->Picture2->isVisible(), c.pannello);
    }
    testsupport::ScriptedDialogs box;
    box.answer(forms::vbYes);
    // The panel is still open on 077 from the last case, with DI QUESTO typed in it.
    causali->CmdT[0]->click();
    EXPECT_EQ(box.boxes().size(), 1u);
    EXPECT_EQ(descrizione("TabCausali", "077"), "DI QUESTO");

    apriCausali("003");
    ASSERT_EQ(altro->eseguiInPausa(CambiaCausale3), QString());
    box.answer(forms::vbYes);
    box.answer(forms::vbNo);
    causali->CmdT[2]->click();
    // One box from the save of 077 and two from this delete: the confirmation answered Yes and the
    // question answered No.
    ASSERT_EQ(box.boxes().size(), 3u);
    EXPECT_EQ(box.lastBox().prompt, "IL CODICE 003" + kCambiato + "ELIMINO COMUNQUE IL CODICE?");
    EXPECT_EQ(descrizione("TabCausali", "003"), "DALL'ALTRO");
}

} // namespace
