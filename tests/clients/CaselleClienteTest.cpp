// The code and name boxes every screen shares: a code, a name with one match, several matches
// picked in the list pop-up or not, no match, a failed search, and F4 to the client search.
#include "ui/CaselleCliente.h"
#include "clients/ChkCli.h"
#include "clients/ListaCli.h"
#include "clients/SchermiClienti.h"
#include "data/AmbienteDati.h"
#include "platform/grid/TextGrid.h"
#include "platform/vb/Strings.h"
#include "support/QStringPrinter.h"
#include "support/ScriptedDialogs.h"
#include "ui/CampoTesto.h"
#include "ui/RegistroSchermi.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>

using namespace nivaro;

namespace
{

// Calls the shared client-box helpers against a four-row Clienti table and checks three results
// side by side: the EsitoCliente returned, the global gCodCliente, and the text left in the two
// boxes. The pop-ups are modal and block the call that opens them, so a test first registers a
// handler under the dialog's class name. The handler plays the user from inside the dialog, and
// its return value is the dialog's result. The expectations on boxes and globals come after the
// call has returned.
class CaselleClienteTest : public testdati::AmbienteDati
{
  protected:
    void SetUp() override
    {
        AmbienteDati::SetUp();
        apri();
        // The names are chosen for the searches below: "ROSSI" begins two of them, "VERDI" one,
        // and D'ANGELO carries an apostrophe, which bound parameters store without escaping.
        for (const auto &[codice, nome] : std::vector<std::pair<int, const char *>>{
                 {1, "ROSSI MARIO"}, {2, "ROSSINI ANNA"}, {3, "VERDI LUCA"}, {4, "D'ANGELO PIA"}})
            esegui(
                QStringLiteral("INSERT INTO Clienti (CliCodice, CliRagsoc, CliCategoria) VALUES (?, ?, 'A')"),
                {codice, QString::fromUtf8(nome)});
        // Registration comes before crea, which makes the screen from its Schermo key.
        RegistraSchermiClienti();
        lista.reset(static_cast<ListaCli *>(Schermi().crea(Schermo::ListaClienti)));
        finestra = std::make_unique<QWidget>();
        // Both boxes are children of finestra, which deletes them; these raw pointers must not be
        // used after finestra is reset.
        codice = new QLineEdit(finestra.get());
        nome = new QLineEdit(finestra.get());
    }
    void TearDown() override
    {
        // The widgets go before the base class tears down the data environment they were created
        // in.
        finestra.reset();
        lista.reset();
        AmbienteDati::TearDown();
    }
    std::unique_ptr<ListaCli> lista;
    std::unique_ptr<QWidget> finestra;
    QLineEdit *codice = nullptr;
    QLineEdit *nome = nullptr;
};

TEST_F(CaselleClienteTest, CodiceENome)
{
    EXPECT_EQ(ClienteDaCodice(QStringLiteral(" 3 "), nome), EsitoCliente::Preso);
    EXPECT_EQ(gCodCliente, 3);
    EXPECT_EQ(nome->text(), "VERDI LUCA");
    // An unknown code, letters, a number too large for a 32-bit int and a negative all count as
    // not found. The call above left gCodCliente at 3, so the 0 shows that a failed lookup clears
    // it.
    for (const char *t : {"99", "ABC", "99999999999", "-1"}) {
        EXPECT_EQ(ClienteDaCodice(QString::fromLatin1(t), nome), EsitoCliente::NonTrovato) << t;
        EXPECT_EQ(gCodCliente, 0);
    }
    // Blanks alone mean that no client was asked for, which is a different outcome from a code
    // that finds nobody.
    EXPECT_EQ(ClienteDaCodice(QStringLiteral("  "), nome), EsitoCliente::Nessuno);

    // Starts at -1 so that the 1 expected below can only have been written by the call.
    int trovati = -1;
    EXPECT_EQ(ClienteDaNome(QStringLiteral("d'ang"), codice, nome, {}, &trovati), EsitoCliente::Preso);
    EXPECT_EQ(trovati, 1);
    EXPECT_EQ(codice->text(), "4");
    EXPECT_EQ(nome->text(), "D'ANGELO PIA");
    EXPECT_EQ(ClienteDaNome(QStringLiteral("ZETA"), codice, nome), EsitoCliente::NonTrovato);
    EXPECT_EQ(ClienteDaNome(QStringLiteral("ROSS_"), codice, nome),
              EsitoCliente::NonTrovato); // "_" is itself
}

TEST_F(CaselleClienteTest, PiuNomiSceltiNellaLista)
{
    testsupport::ScriptedDialogs dialoghi;
    dialoghi.onModal(QStringLiteral("nivaro::ListaCli"), [](QDialog &d) {
        auto &l = static_cast<ListaCli &>(d);
        EXPECT_EQ(l.Grid1->Rows(), 3); // header and the two ROSSI
        // Row 0 is the header, so row 2 is the second match, ROSSINI ANNA with code 2.
        l.Grid1->setRow(2);
        QTest::keyClick(l.Grid1, Qt::Key_Return);
        return int(QDialog::Accepted);
    });
    // A stale code is planted so that the "2" expected later must come from the pick.
    codice->setText(QStringLiteral("9"));
    int trovati = 0;
    EXPECT_EQ(ClienteDaNome(QStringLiteral("ROSSI"), codice, nome, {}, &trovati), EsitoCliente::Preso);
    EXPECT_EQ(trovati, 2);
    EXPECT_EQ(gCodCliente, 2);
    EXPECT_EQ(codice->text(), "2");
    EXPECT_EQ(nome->text(), "ROSSINI ANNA");

    // Left without a pick: no client, the code box cleared.
    dialoghi.onModal(QStringLiteral("nivaro::ListaCli"), [](QDialog &d) {
        static_cast<ListaCli &>(d).Command1->click();
        return int(QDialog::Rejected);
    });
    EXPECT_EQ(ClienteDaNome(QStringLiteral("ROSSI"), codice, nome), EsitoCliente::NonScelto);
    EXPECT_EQ(gCodCliente, 0);
    EXPECT_TRUE(codice->text().isEmpty());
}

TEST_F(CaselleClienteTest, RicercaFallitaERicercaPerCriteri)
{
    // With the table renamed the query itself fails, which must come back as Fallito with a
    // message, not as NonTrovato.
    esegui(QStringLiteral("ALTER TABLE Clienti RENAME TO Clienti2"));
    {
        testsupport::ScriptedDialogs box;
        box.answer(forms::vbOK);
        EXPECT_EQ(ClienteDaNome(QStringLiteral("ROSSI"), codice, nome), EsitoCliente::Fallito);
        ASSERT_EQ(box.boxes().size(), 1u);
        EXPECT_TRUE(box.lastBox().prompt.startsWith("Ricerca dei clienti non riuscita"));
    }
    // The table gets its name back before the searches below, which need it.
    esegui(QStringLiteral("ALTER TABLE Clienti2 RENAME TO Clienti"));

    testsupport::ScriptedDialogs dialoghi;
    dialoghi.onModal(QStringLiteral("nivaro::ChkCli"), [](QDialog &d) {
        auto &s = static_cast<ChkCli &>(d);
        s.Btxt[3]->setText(QStringLiteral("VERDI"));
        s.CmdR[2]->click();
        // "VERDI" matches one client, so row 1, just under the header, is code 3.
        s.GridRic->setRow(1);
        s.ScegliCliente();
        return int(QDialog::Accepted);
    });
    bool dopo = false;
    CollegaRicercaCliente(finestra.get(), codice, nome, [&] { dopo = true; });
    CampoTesto::di(codice)->apriRicerca(); // F4 or a double click
    EXPECT_TRUE(dopo);
    EXPECT_EQ(gCodCliente, 3);
    EXPECT_EQ(codice->text(), "3");
    EXPECT_EQ(nome->text(), "VERDI LUCA");
    EXPECT_FALSE(gInRicerca);

    dialoghi.onModal(QStringLiteral("nivaro::ChkCli"), [](QDialog &d) {
        static_cast<ChkCli &>(d).CmdR[0]->click();
        return int(QDialog::Rejected);
    });
    // Leaving the search without a pick gives Nessuno and keeps the boxes, whereas leaving the
    // list pop-up clears the code.
    EXPECT_EQ(ClienteDaRicerca(finestra.get(), codice, nome), EsitoCliente::Nessuno);
    EXPECT_EQ(codice->text(), "3"); // left as it was
}

// The client search opened as the lookup of a client box, by each route a screen takes: its
// criteria search as it shows them, "V" typed in Nome and Tab listing her at once.
TEST_F(CaselleClienteTest, LaRicercaApertaComeLookupCercaLasciandoUnCriterio)
{
    const struct {
        const char *via;
        std::function<void()> apri;
    } vie[] = {
        {"F4 sul codice", [this] { QTest::keyClick(codice, Qt::Key_F4); }},
        {"doppio clic sul codice", [this] { QTest::mouseDClick(codice, Qt::LeftButton); }},
        {"ClienteDaRicerca", [this] { (void)ClienteDaRicerca(finestra.get(), codice, nome); }},
    };
    // One connection serves the first two routes; the third calls ClienteDaRicerca directly.
    CollegaRicercaCliente(finestra.get(), codice, nome, [] {});
    for (const auto &v : vie) {
        SCOPED_TRACE(v.via);
        QStringList trovati;
        bool inRicerca = false;
        testsupport::ScriptedDialogs dialoghi;
        // Capturing locals by reference works because the dialog opens and closes inside v.apri(),
        // while they are still alive.
        dialoghi.onModal(QStringLiteral("nivaro::ChkCli"), [&](QDialog &d) {
            auto &s = static_cast<ChkCli &>(d);
            // Read while the dialog is open, since the flag is expected to be false again once the
            // route returns.
            inRicerca = gInRicerca;
            s.show();
            s.activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&s));
            s.Btxt[3]->setFocus();
            QApplication::processEvents();
            // Selecting everything makes the typed "V" replace whatever the box was pre-filled
            // with.
            s.Btxt[3]->selectAll();
            QTest::keyClicks(s.Btxt[3], QStringLiteral("V"));
            QTest::keyClick(s.Btxt[3], Qt::Key_Tab);
            QApplication::processEvents();
            QApplication::processEvents();
            for (int r = 1; r < s.GridRic->Rows(); ++r)
                trovati << vb::Trim(s.GridRic->TextMatrix(r, 0));
            s.CmdR[0]->click();
            return int(QDialog::Rejected);
        });
        v.apri();
        EXPECT_TRUE(inRicerca) << "opened as a lookup";
        // Only VERDI LUCA begins with "V", so the list holds code 3 alone.
        EXPECT_EQ(trovati, (QStringList{"3"}));
        EXPECT_FALSE(gInRicerca);
    }
}

} // namespace
