// The client's interventions and the month's visit reasons as their user drives them: the lists
// loaded, adding by double click (a code only once), removing with the question or the grid's
// Delete, confirming and leaving, the closing after an empty catalogue, a failed confirm that keeps
// the screen and the stored rows, the grids' heights.
#include "agenda/AggAzion.h"
#include "agenda/InsAssis.h"
#include "agenda/InsAzion.h"
#include "agenda/SchermiAgenda.h"
#include "agenda/engine/ListaAzioni.h"
#include "agenda/engine/RiquadriAgenda.h"
#include "data/AmbienteDati.h"
#include "data/ClienteCorrente.h"
#include "data/GlobaliDati.h"
#include "data/RecordLetto.h"
#include "data/RicercheBrevi.h"
#include "platform/forms/Twips.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/DataGridModel.h"
#include "support/Eventi.h"
#include "support/Libro.h"
#include "support/ScriptedDialogs.h"
#include "ui/RegistroSchermi.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <functional>

using namespace nivaro;

namespace
{

// Drives the two list screens, InsAzion and InsAssis, with real clicks and keys, then compares
// what the grids show with what the database holds. SetUp seeds three catalogue codes and client 7
// and sets the globals the screens read. A test adds its own rows and, for InsAssis, puts the
// month in gParametro, and does so before apriSchermo, because the lists are loaded on opening.
// The helpers share the one screen held in schermo, so they need it open. Stored rows are read
// back as "code:flag" text, which shows live, marked and missing rows in one comparison.
class ListaInterventiTest : public testdati::AmbienteDati
{
  protected:
    void SetUp() override
    {
        AmbienteDati::SetUp();
        apri();
        libro.tipoIntervento("VIS", "VISITA", 255);
        libro.tipoIntervento("TEL", "TELEFONATA");
        libro.tipoIntervento("RIB", "RIBILANCIAMENTO", 65280);
        libro.cliente(7, QStringLiteral("ROSSI MARIO"));
        gCodCliente = 7;
        gCliRagsoc = QStringLiteral("ROSSI MARIO");
        // The client as the record that opens the lists read him.
        gCliIdentita = IdentitaCliente(gDbDati, 7);
        RegistraSchermiAgenda();
    }
    void TearDown() override
    {
        // Members of a fixture are destroyed after TearDown has run, so without this the screen
        // would outlive the base class's teardown.
        schermo.reset();
        AmbienteDati::TearDown();
    }

    // S must be the class that quale creates, or ListaInterventi for either, since the cast is
    // unchecked. The returned pointer is owned by schermo and dangles after the next apriSchermo
    // or reset. The new screen is built before the old one is destroyed, because reset receives it
    // ready made.
    template <typename S> S *apriSchermo(Schermo quale)
    {
        schermo.reset(static_cast<ListaInterventi *>(Schermi().crea(quale)));
        testapp::attiva(*schermo);
        QApplication::processEvents();
        return static_cast<S *>(schermo.get());
    }

    // Writes the row directly, past the screens. A blank flag is a live row and "S" a deleted one,
    // which the list leaves out.
    void azione(long cliente, const QString &codice, const QString &cancellata = " ")
    {
        esegui("INSERT INTO Azioni (AzCliente, AzCodice, AzDelete) VALUES (?, ?, ?)",
               {dao::Value(static_cast<long long>(cliente)), codice, cancellata});
    }

    // Live rows carry a blank flag, so their text ends in a space: TEL and VIS both live give
    // "TEL:  VIS: ", where the first of the two spaces is TEL's flag and the second the separator.
    // No rows give an empty string.
    QString azioni(long cliente)
    {
        QStringList r;
        for (dao::Cursor c = gDbVisite.openCursor(
                 "SELECT AzCodice, AzDelete FROM Azioni WHERE AzCliente = ? ORDER BY AzCodice, AzDelete",
                 {dao::Value(static_cast<long long>(cliente))});
             !c.eof(); c.moveNext())
            r << c.field(0).toString() + ":" + c.field(1).toString();
        return r.join(' ');
    }

    // The codes the work list's grid shows, in its order.
    QStringList mostrati()
    {
        QStringList r;
        for (int i = 0; i < schermo->Data1->rowCount(); ++i)
            r << schermo->Data1->value(i, 0).toString();
        return r;
    }

    // A click, then the double click, on a row of the catalogue, as the hand does.
    void doppioClicCatalogo(const QString &codice)
    {
        int riga = -1;
        for (int i = 0; i < schermo->Data2->rowCount(); ++i)
            if (schermo->Data2->value(i, 0).toString() == codice) riga = i;
        // A failed assertion leaves this helper and not the calling test, which goes on and fails
        // again at its own checks.
        ASSERT_GE(riga, 0) << codice.toStdString();
        QTableView *v = schermo->TDBGrid2->splitView(0);
        // visualRect answers in viewport coordinates, so the mouse events below go to the viewport
        // and not to the view itself.
        const QPoint p = v->visualRect(schermo->Data2->index(riga, 1)).center();
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, p);
        QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, p);
        QApplication::processEvents();
    }

    // Delete on a row of the work list's grid.
    void cancellaConTasto(int riga)
    {
        schermo->TDBGrid1->setCurrentCell(riga, 0);
        QTableView *v = schermo->TDBGrid1->splitView(0);
        v->setFocus();
        QTest::keyClick(v, Qt::Key_Delete);
        QApplication::processEvents();
    }

    // SQLite attaches the trigger to the table of the visite schema and aborts each insert into it
    // with the text "disco pieno"; updates and deletes still pass. Call it after seeding, since a
    // later insert by the test into the same table would fail too.
    void guasto(const QString &tabella)
    {
        esegui("CREATE TRIGGER visite.guasto BEFORE INSERT ON " + tabella +
               " BEGIN SELECT RAISE(ABORT, 'disco pieno'); END");
    }

    int pixel(int twips) { return forms::twipsToPixels(twips, schermo.get()); }

    QString azioniDi7() { return azioni(7); }
    // The code and deleted flag of client 7's September reasons.
    QString motiviDi7()
    {
        // Appuntamenti flags a live row "N" where Azioni uses a blank, so the expected texts of
        // the two screens differ: "VIS:N" here, "VIS: " there.
        QStringList r;
        for (dao::Cursor c = gDbVisite.openCursor("SELECT ApAzione, ApDelete FROM Appuntamenti WHERE "
                                                  "ApCliente = 7 AND ApData = 245 ORDER BY ApAzione");
             !c.eof(); c.moveNext())
            r << c.field(0).toString() + ":" + c.field(1).toString();
        return r.join(' ');
    }

    // The member is built before SetUp runs, so it takes a function that fetches gDbWork when
    // called, and not the handle as it stood at construction.
    testsupport::Registro libro{[] { return gDbWork; }};
    // Held as the common base, which lets the helpers and the table-driven tests work on either
    // screen.
    std::unique_ptr<ListaInterventi> schermo;
};

TEST_F(ListaInterventiTest, InterventiCaricatiEConfermati)
{
    azione(7, "VIS");
    azione(7, "TEL");
    azione(7, "RIB", "S");
    auto *s = apriSchermo<InsAzion>(Schermo::InsAzion);
    EXPECT_EQ(s->LbCod->text(), "7");
    EXPECT_EQ(s->LbNome->text(), "ROSSI MARIO");
    EXPECT_EQ(mostrati(), QStringList({"TEL", "VIS"}));
    EXPECT_EQ(s->lbQta->text(), "(2)");
    // TEL sorts first, so row 1 is VIS, seeded with colour 255. The low byte is the red one, hence
    // pure red.
    EXPECT_EQ(s->Data1->data(s->Data1->index(1, 0), Qt::ForegroundRole).value<QColor>(), QColor(255, 0, 0));
    EXPECT_EQ(s->Data2->data(s->Data2->index(0, 1), Qt::ToolTipRole).toString(),
              " Doppio click per aggiungere l'Intervento");
    s->cmdCli[1]->click();
    EXPECT_EQ(s->result(), QDialog::Accepted);
    // RIB was stored as deleted and never listed, yet the confirm leaves its row and its flag in
    // place.
    EXPECT_EQ(azioni(7), "RIB:S TEL:  VIS: ");
}

// The planner read client 2 into the record last and the opener set only client 7's code: the
// screen names client 7, the client it writes for.
TEST_F(ListaInterventiTest, NominaIlClienteDelCodiceNonQuelloLasciatoNelRecord)
{
    libro.cliente(2, QStringLiteral("BIANCHI ANNA"));
    LeggiTestataCliente(2);
    // Assigned after the read, so that whatever the read leaves in the global, the opener's 7
    // stands.
    gCodCliente = 7;
    auto *s = apriSchermo<InsAzion>(Schermo::InsAzion);
    EXPECT_EQ(s->LbCod->text(), "7");
    EXPECT_EQ(s->LbNome->text(), "ROSSI MARIO");
    doppioClicCatalogo("VIS");
    s->cmdCli[1]->click();
    EXPECT_EQ(azioni(7), "VIS: ");
    EXPECT_EQ(azioni(2), "");
}

TEST_F(ListaInterventiTest, ClienteSenzaInterventiEAggiuntaSenzaDoppioni)
{
    azione(7, "OLD"); // gone from the catalogue: not listed, so not written back
    auto *s = apriSchermo<InsAzion>(Schermo::InsAzion);
    EXPECT_EQ(mostrati(), QStringList());
    EXPECT_EQ(s->lbQta->text(), "");
    EXPECT_EQ(s->TDBGrid1->height(), pixel(250));

    doppioClicCatalogo("VIS");
    doppioClicCatalogo("TEL");
    doppioClicCatalogo("VIS");
    EXPECT_EQ(mostrati(), QStringList({"TEL", "VIS"}));
    EXPECT_EQ(s->lbQta->text(), "(2)");
    // The height follows the rows: 250 twips with none and 730 with two, which is 240 for each row
    // over a base of 250.
    EXPECT_EQ(s->TDBGrid1->height(), pixel(730));
    s->cmdCli[1]->click();
    EXPECT_EQ(azioni(7), "TEL:  VIS: ");
}

TEST_F(ListaInterventiTest, EliminaConDomandaOTastoEUscitaSenzaScrivere)
{
    azione(7, "VIS");
    azione(7, "TEL");
    azione(7, "RIB");
    auto *s = apriSchermo<InsAzion>(Schermo::InsAzion);
    testsupport::ScriptedDialogs box;
    // The answers are used in the order queued: No to the first question, which keeps TEL, and Yes
    // to the second, which removes it.
    box.answer(forms::vbNo);
    box.answer(forms::vbYes);
    s->TDBGrid1->setCurrentCell(1, 0); // TEL
    s->cmdDelete->click();
    EXPECT_EQ(mostrati(), QStringList({"RIB", "TEL", "VIS"}));
    s->TDBGrid1->setCurrentCell(1, 0);
    s->cmdDelete->click();
    ASSERT_EQ(box.boxes().size(), 2u);
    EXPECT_EQ(box.boxes()[1].prompt, "Confermi la cancellazione dell'intervento\n'TEL' - TELEFONATA");
    EXPECT_TRUE(box.boxes()[1].title.endsWith("ELIMINAZIONE")) << box.boxes()[1].title.toStdString();
    EXPECT_EQ(mostrati(), QStringList({"RIB", "VIS"}));

    // RIB is now row 0. The key removes it without a question, so the count of boxes stays at two.
    cancellaConTasto(0);
    EXPECT_EQ(mostrati(), QStringList({"VIS"}));
    EXPECT_EQ(s->lbQta->text(), "(1)");
    EXPECT_EQ(box.boxes().size(), 2u);

    // The removals are work on the list: leaving asks first.
    box.answer(forms::vbYes);
    s->cmdCli[0]->click();
    ASSERT_EQ(box.boxes().size(), 3u);
    EXPECT_EQ(box.boxes()[2].prompt, "I DATI DIGITATI NON SONO STATI CONFERMATI: LI ABBANDONI?");
    EXPECT_EQ(s->result(), QDialog::Rejected);
    // All three rows are still stored: removals touch the work list and reach Azioni at the
    // confirm.
    EXPECT_EQ(azioni(7), "RIB:  TEL:  VIS: ");

    // Everything removed and confirmed leaves no live rows.
    s = apriSchermo<InsAzion>(Schermo::InsAzion);
    // The rows below move up after a removal, so deleting row 0 three times empties the list.
    for (int i = 0; i < 3; ++i)
        cancellaConTasto(0);
    EXPECT_EQ(mostrati(), QStringList());
    s->cmdCli[1]->click();
    // The empty text means the rows are gone from Azioni, not merely marked "S".
    EXPECT_EQ(azioni(7), "");
}

// The list composed by double clicks on the catalogue is work, though each entry is stored in a
// work table as it goes: "&USCITA", F2 and the window's close ask, No the default. No keeps the
// screen and the list; Yes closes it and the book is as it was. Left untouched, nothing is asked.
TEST_F(ListaInterventiTest, LaListaCompostaChiedePrimaDiUscire)
{
    const struct {
        const char *nome;
        Schermo schermo;
        std::function<QString()> salvati;
    } schermi[] = {
        {"the client's interventions", Schermo::InsAzion, [this] { return azioniDi7(); }},
        {"the month's visit reasons", Schermo::InsAssis, [this] { return motiviDi7(); }},
    };
    const struct {
        const char *nome;
        std::function<void(ListaInterventi &)> esci;
    } vie[] = {
        {"USCITA", [](ListaInterventi &s) { QTest::mouseClick(s.cmdCli[0], Qt::LeftButton); }},
        {"F2",
         [](ListaInterventi &s) {
             // The key goes where a user's would, to the focused widget, if that belongs to this
             // screen; with the focus elsewhere or nowhere the screen itself receives it.
             QWidget *fuoco = QApplication::focusWidget();
             QTest::keyClick(fuoco && fuoco->window() == &s ? fuoco : &s, Qt::Key_F2);
         }},
        {"chiusura della finestra", [](ListaInterventi &s) { testapp::chiudiFinestra(s); }},
    };
    // Seeded once for all eighteen passes, two screens by three exits by three steps, because no
    // pass confirms anything.
    azione(7, "VIS");
    libro.modelloVisita(7, 9, "VIS");
    for (const auto &c : schermi)
        for (const auto &via : vie)
            for (const int passo : {0, 1, 2}) { // untouched; composed and No; composed and Yes
                SCOPED_TRACE(std::string(c.nome) + ", " + via.nome + ", " + std::to_string(passo));
                const QString salvati = c.salvati();
                // Set again for each pass, because InsAssis puts gParametro back to 0 when it
                // opens.
                gParametro = 9;
                auto *s = apriSchermo<ListaInterventi>(c.schermo);
                ASSERT_EQ(mostrati(), QStringList({"VIS"}));
                if (passo > 0) doppioClicCatalogo("RIB");
                const QStringList lista = mostrati();
                ASSERT_EQ(lista.size(), passo > 0 ? 2 : 1);
                testsupport::ScriptedDialogs box;
                // An answer is queued only where a question is expected; the untouched list must
                // close with no box at all.
                if (passo > 0) box.answer(passo == 1 ? forms::vbNo : forms::vbYes);
                via.esci(*s);
                QApplication::processEvents();
                ASSERT_EQ(box.boxes().size(), passo > 0 ? 1u : 0u);
                if (passo > 0) {
                    EXPECT_EQ(box.boxes()[0].prompt,
                              "I DATI DIGITATI NON SONO STATI CONFERMATI: LI ABBANDONI?");
                    EXPECT_EQ(box.boxes()[0].defaultButton, 2);
                }
                EXPECT_EQ(s->isVisible(), passo == 1);
                // A closed screen is hidden but still owned by schermo, so its list can be read
                // until the reset below.
                EXPECT_EQ(mostrati(), lista);
                EXPECT_EQ(c.salvati(), salvati);
                schermo.reset();
            }
}

TEST_F(ListaInterventiTest, CatalogoVuotoChiudeLoSchermo)
{
    esegui("DELETE FROM TabAzioni");
    testsupport::ScriptedDialogs box;
    // Queued before the opening, because the message appears while apriSchermo is still running.
    box.answer(forms::vbOK);
    auto *s = apriSchermo<InsAzion>(Schermo::InsAzion);
    ASSERT_EQ(box.boxes().size(), 1u);
    EXPECT_EQ(box.boxes()[0].prompt,
              "Non è stato codificato nessun Intervento\nMenu: 'Archivi',  Funzione: ' Interventi'");
    // Waits with the event loop running, so a close that comes after the opening has returned is
    // still seen.
    QTRY_VERIFY(!s->isVisible());
    EXPECT_EQ(s->result(), QDialog::Rejected);

    gParametro = 3;
    testsupport::ScriptedDialogs box2;
    box2.answer(forms::vbOK);
    auto *a = apriSchermo<InsAssis>(Schermo::InsAssis);
    ASSERT_EQ(box2.boxes().size(), 1u);
    EXPECT_EQ(box2.boxes()[0].prompt,
              "Non è stata codificata nessun Intervento\nMenu: 'Archivi',  Funzione: '9) Interventi'");
    QTRY_VERIFY(!a->isVisible());
}

TEST_F(ListaInterventiTest, ConfermaFallitaTieneLoSchermoEIDati)
{
    azione(7, "VIS");
    auto *s = apriSchermo<InsAzion>(Schermo::InsAzion);
    doppioClicCatalogo("RIB");
    // The fault is set once VIS is stored and RIB added, so the confirm is the step that meets it.
    guasto("Azioni");
    testsupport::ScriptedDialogs box;
    box.answer(forms::vbOK);
    s->cmdCli[1]->click();
    ASSERT_EQ(box.boxes().size(), 1u);
    EXPECT_TRUE(box.boxes()[0].prompt.contains("disco pieno")) << box.boxes()[0].prompt.toStdString();
    EXPECT_TRUE(s->isVisible());
    EXPECT_EQ(mostrati(), QStringList({"RIB", "VIS"}));
    // VIS is still stored and RIB is not: the failed confirm leaves Azioni as it was.
    EXPECT_EQ(azioni(7), "VIS: ");
}

TEST_F(ListaInterventiTest, AltezzeDelleGriglieAlMassimo)
{
    for (int i = 0; i < 12; ++i)
        libro.tipoIntervento(QString("X%1").arg(i, 2, 10, QChar('0')), QString("ALTRO %1").arg(i));
    for (int i = 0; i < 7; ++i)
        azione(7, QString("X%1").arg(i, 2, 10, QChar('0')));
    auto *s = apriSchermo<InsAzion>(Schermo::InsAzion);
    // At 240 twips a row over 250, seven rows would take 1930 and the catalogue's fifteen, twelve
    // plus the fixture's three, 3850. The grids stop at 1360 and 2250.
    EXPECT_EQ(s->TDBGrid1->height(), pixel(1360));
    EXPECT_EQ(s->TDBGrid2->height(), pixel(2250));
}

TEST_F(ListaInterventiTest, MotiviDelMeseScrittiAllaConferma)
{
    // The 25 marks VIS as already offered in 2025, so the pane leaves it out. The confirm below
    // sets the year to 0, which brings it back.
    libro.modelloVisita(7, 9, "VIS", 25);
    libro.modelloVisita(7, 9, "OLD");
    // The planner's periodic pane of September: which visits of client 7 it offers in 2025.
    const auto offerti = [] {
        QStringList r;
        for (const RigaRiquadro &riga : LeggiPeriodici(gDbWork, 9, 25, {1, false}))
            if (riga.cliente == 7) r << riga.azione.trimmed();
        r.sort();
        return r;
    };
    ASSERT_EQ(offerti(), QStringList()) << "VIS was already offered in 2025";
    gParametro = 9;
    // Zeroed before opening, to show that loading the list leaves the flag alone and the first
    // addition raises it.
    gDatiModificati = 0;
    auto *s = apriSchermo<InsAssis>(Schermo::InsAssis);
    EXPECT_EQ(s->mese(), 9);
    EXPECT_EQ(gParametro, 0);
    EXPECT_EQ(s->LbMese->text(), "SETTEMBRE");
    EXPECT_EQ(mostrati(), QStringList({"VIS"}));
    EXPECT_EQ(gDatiModificati, 0);
    doppioClicCatalogo("RIB");
    EXPECT_EQ(gDatiModificati, 1);
    s->cmdCli[1]->click();
    EXPECT_EQ(s->result(), QDialog::Accepted);
    EXPECT_EQ(
        conta("SELECT COUNT(*) FROM Appuntamenti WHERE ApCliente = 7 AND ApData = 245 AND ApDelete = 'N' "
              "AND ApAnno = 0 AND ApAzione IN ('VIS', 'RIB')"),
        2);
    // OLD is not in the catalogue and so not listed; the confirm marks its row "S" where the
    // client's list would drop it.
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Appuntamenti WHERE ApAzione = 'OLD' AND ApDelete = 'S'"), 1);
    EXPECT_EQ(AzioneMese(9), "RIB");
    // Confirmed, the month's reasons are offered again, the one that stayed included.
    EXPECT_EQ(offerti(), (QStringList{"RIB", "VIS"}));

    // Removed with the grid's Delete: marked, and the month has no reason left.
    gParametro = 9;
    gDatiModificati = 0;
    s = apriSchermo<InsAssis>(Schermo::InsAssis);
    // Two reasons are listed, RIB and VIS, so two deletions of row 0 empty the list.
    cancellaConTasto(0);
    cancellaConTasto(0);
    EXPECT_EQ(mostrati(), QStringList());
    EXPECT_EQ(gDatiModificati, 1);
    s->cmdCli[1]->click();
    EXPECT_EQ(AzioneMese(9), "");
}

TEST_F(ListaInterventiTest, MotiviConConfermaFallita)
{
    libro.modelloVisita(7, 9, "VIS", 25);
    gParametro = 9;
    auto *s = apriSchermo<InsAssis>(Schermo::InsAssis);
    doppioClicCatalogo("TEL");
    guasto("Appuntamenti");
    testsupport::ScriptedDialogs box;
    box.answer(forms::vbOK);
    s->cmdCli[1]->click();
    EXPECT_EQ(box.boxes().size(), 1u);
    EXPECT_TRUE(s->isVisible());
    // The one live row is VIS: the failed confirm has neither marked it deleted nor added TEL.
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Appuntamenti WHERE ApCliente = 7 AND ApDelete = 'N'"), 1);
    EXPECT_EQ(AzioneMese(9), "VIS");
}

// Says Yes to every question: the catalogue's deletion asks about every use of the code.
class SiATutto : public testsupport::ScriptedDialogs
{
  public:
    int messageBox(const forms::MessageBoxInfo &info) override
    {
        // Queued just before the base class takes it, so the number of questions need not be
        // known, and the base still records each box for boxes().
        answer(forms::vbYes);
        return ScriptedDialogs::messageBox(info);
    }
};

// The user adds RIB, then deletes TEL, which the open list holds, from the catalogue through
// "&INTERVENTI": TEL leaves the list, and "&CONFERMA" saves the list as it stands, the user's own
// deletion never taken for another operator's.
TEST_F(ListaInterventiTest, UnInterventoEliminatoDallUtenteNonEUnaModificaDiAltri)
{
    const struct {
        const char *nome;
        Schermo schermo;
        std::function<QString()> salvati;
        const char *attesi;
    } casi[] = {
        {"the client's interventions", Schermo::InsAzion, [this] { return azioniDi7(); },
         "RIB:  TEL:S VIS: "},
        {"the month's visit reasons", Schermo::InsAssis, [this] { return motiviDi7(); }, "RIB:N TEL:S VIS:N"},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        // The first case changes both tables and deletes TEL from the catalogue, so each case
        // starts from cleared rows. TEL is removed before it is added, because on the first pass
        // the fixture's own is still there.
        esegui("DELETE FROM Azioni");
        esegui("DELETE FROM Appuntamenti");
        esegui("DELETE FROM TabAzioni WHERE TbaCodice = 'TEL'");
        libro.tipoIntervento("TEL", "TELEFONATA");
        azione(7, "VIS");
        azione(7, "TEL");
        libro.modelloVisita(7, 9, "VIS");
        libro.modelloVisita(7, 9, "TEL");
        gParametro = 9;
        auto *s = apriSchermo<ListaInterventi>(c.schermo);
        ASSERT_EQ(mostrati(), QStringList({"TEL", "VIS"}));
        doppioClicCatalogo("RIB");
        SiATutto box;
        // Registered before the click that opens the catalogue: the handler acts on the dialog as
        // the user would, and its return value is the dialog's result.
        box.onModal(QStringLiteral("nivaro::AggAzion"), [](QDialog &d) {
            auto &catalogo = static_cast<AggAzion &>(d);
            testapp::attiva(catalogo);
            catalogo.Cod1->setFocus();
            QApplication::processEvents();
            catalogo.Cod1->selectAll();
            testapp::premi(catalogo.Cod1, Qt::Key_Backspace);
            testapp::digita(QStringLiteral("TEL"));
            testapp::premi(catalogo.Cod1, Qt::Key_Return);
            QApplication::processEvents();
            catalogo.Cmdv[2]->click();
            QApplication::processEvents();
            return int(QDialog::Rejected);
        });
        s->cmdCli[2]->click();
        QApplication::processEvents();
        ASSERT_EQ(box.modalsShown().size(), 1u);
        EXPECT_EQ(conta("SELECT COUNT(*) FROM TabAzioni WHERE TbaCodice = 'TEL'"), 0);
        EXPECT_EQ(mostrati(), QStringList({"RIB", "VIS"}));
        // Boxes up to here belong to the catalogue's deletion. Later ones come from the confirm,
        // and since box says Yes to everything they would pass unnoticed, so the loop below
        // reports each as a failure.
        const std::size_t domande = box.boxes().size();
        s->cmdCli[1]->click();
        QApplication::processEvents();
        for (std::size_t i = domande; i < box.boxes().size(); ++i)
            ADD_FAILURE() << box.boxes()[i].prompt.toStdString();
        EXPECT_EQ(s->result(), QDialog::Accepted);
        EXPECT_EQ(c.salvati(), c.attesi);
    }
}

} // namespace
