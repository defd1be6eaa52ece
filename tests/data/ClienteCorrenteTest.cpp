/*
 * Checks how one row of Clienti is copied into the global variables that hold the current client.
 * The fixture opens the database and empties those globals; the reading tests then insert rows,
 * call LeggiCliente or LeggiTestataCliente, and compare the globals, the stored row and the boxes
 * shown. The globals outlive a call, so several tests load a full client first: anything it leaves
 * behind shows up after a later read that misses or fails. Boxes are answered from a script that
 * has to be filled before the call that opens them.
 */
#include "data/ClienteCorrente.h"
#include "AmbienteDati.h"
#include "platform/vb/Strings.h"
#include "ui/Avvisi.h"

#include <QStringList>
#include <utility>
#include <vector>

using namespace nivaro;

namespace
{

using Campi = std::vector<std::pair<QString, dao::Value>>;

class ClienteCorrenteTest : public testdati::AmbienteDati
{
  protected:
    // The record lives in globals, not in the fixture, so values from an earlier test in the same
    // process would still be there without the final PulisciCliente.
    void SetUp() override
    {
        AmbienteDati::SetUp();
        apri();
        PulisciCliente();
    }

    // Writes only the columns named in campi and leaves the others to the table, which is how the
    // tests get their Null fields. Names go straight into the SQL text while values are bound:
    // cliente(5, {{"CliRagsoc", "VERDI"}}) runs INSERT INTO Clienti (CliCodice, CliRagsoc) VALUES
    // (?, ?) with 5 and VERDI.
    void cliente(long long codice, const Campi &campi)
    {
        QStringList nomi{"CliCodice"};
        QStringList segni{"?"};
        dao::Params valori{dao::Value(codice)};
        for (const auto &[nome, valore] : campi) {
            nomi << nome;
            segni << "?";
            valori.push_back(valore);
        }
        esegui("INSERT INTO Clienti (" + nomi.join(", ") + ") VALUES (" + segni.join(", ") + ")", valori);
    }

    // Needs no row in Clienti for the code; the last-visit test relies on that for its stray
    // visit.
    void visita(long long codice, long giorno)
    {
        esegui("INSERT INTO VisiteN (VsCliente, VsData) VALUES (?, ?)",
               {dao::Value(codice), dao::Value(giorno)});
    }

    // Reads the column from the table rather than gCliUltimaVisita, so a test can tell what was
    // stored from what is only in memory. The client must already be inserted, because the first
    // field is taken without looking for an empty result.
    dao::Value ultimaVisitaScritta(long long codice)
    {
        dao::Recordset rs = gDbWork.openRecordset("SELECT CliUltimaVisita FROM Clienti WHERE CliCodice = ?",
                                                  dao::RecordsetType::Snapshot, {dao::Value(codice)});
        return rs.field(0);
    }

    // A client with every field set, to show which values a later read replaces.
    void clienteCompleto(long long codice)
    {
        // These values differ from those of an emptied record, so a leftover is visible: 77
        // against 0 for the pairing, 10:30 against a padded 0 for the time.
        cliente(codice, {{"CliRagsoc", "VERDI"},
                         {"CliRagsocEstesa", "E FIGLI"},
                         {"CliIndirizzo", "VIA ROMA 1"},
                         {"CliCap", "20100"},
                         {"CliNatoIl", dao::Value(testdati::giorno(3, 4, 1960))},
                         {"CliAbbinamento", 77},
                         {"CliNote", "nota"},
                         {"CliEta", 4},
                         {"CliOraVisita", "10:30"},
                         {"CliAttivita", "IMP"}});
    }
};

// What PulisciCliente leaves: each fixed-width text at its width, all blank but the visit time.
void attendiRecordVuoto()
{
    EXPECT_EQ(gCodCliente, 0);
    EXPECT_EQ(gCliRagsoc.text(), QString(35, ' '));
    EXPECT_EQ(gCliRagsocEstesa.text(), QString(35, ' '));
    EXPECT_EQ(gCliIndirizzo.text(), QString(35, ' '));
    EXPECT_EQ(gCliCap.text(), QString(5, ' '));
    EXPECT_EQ(gCliProvincia.text(), QString(3, ' '));
    EXPECT_EQ(gCliCodiceFiscale.text(), QString(16, ' '));
    EXPECT_EQ(gCliSesso.text(), " ");
    EXPECT_EQ(gCliVisite.text(), QString(13, ' '));
    // The field is five wide, so the single 0 is followed by four blanks.
    EXPECT_EQ(gCliOraVisita.text(), "0    ");
    EXPECT_EQ(gCliAttivita.text(), "   ");
    EXPECT_EQ(gCliNatoIl, vb::Date());
    EXPECT_EQ(gCliRischioData, vb::Date());
    EXPECT_EQ(gCliAbbinamento, 0);
    EXPECT_EQ(gCliUltimaVisita, 0);
    EXPECT_EQ(gCliEta, 0);
    // These two are plain strings without a fixed width, so empty means no characters at all
    // rather than a run of blanks.
    EXPECT_TRUE(gNomeCliente.isEmpty());
    EXPECT_TRUE(gCliNote.isEmpty());
}

// The fixture has already emptied the record, so one value of each kind (number, fixed text, plain
// string, date) is dirtied first; otherwise a PulisciCliente that did nothing would pass.
TEST_F(ClienteCorrenteTest, PulisciClienteAzzeraTutto)
{
    gCodCliente = 5;
    gCliRagsoc = "ROSSI";
    gCliOraVisita = "09:00";
    gCliNote = "x";
    gCliEta = 3;
    gCliNatoIl = vb::Date(100);
    gNomeCliente = "ROSSI";
    PulisciCliente();
    attendiRecordVuoto();
    // Trimming an emptied visit time gives 0, not empty text, so a test for blank does not
    // recognise it.
    EXPECT_EQ(vb::Trim(gCliOraVisita), "0");
}

// Both parts are trimmed before joining, and the separator appears only when the second part is
// not blank. The last case keeps its leading blank because the joined text is not trimmed again.
TEST_F(ClienteCorrenteTest, NomeVisualizzato)
{
    const struct {
        const char *ragsoc, *estesa, *atteso;
    } casi[] = {
        {"ROSSI MARIO", "", "ROSSI MARIO"},
        {"  ROSSI MARIO   ", "   ", "ROSSI MARIO"},
        {"ROSSI MARIO", " E FIGLI ", "ROSSI MARIO >E FIGLI"},
        {"", "E FIGLI", " >E FIGLI"},
    };
    for (const auto &c : casi)
        EXPECT_EQ(NomeCliente(c.ragsoc, c.estesa), c.atteso) << c.ragsoc << "|" << c.estesa;
}

TEST_F(ClienteCorrenteTest, LetturaCompletaLarghezzeEValoriNulli)
{
    // Forty characters for a field of 35: the text is cut after the digit 8, and the display name
    // is built from the cut text.
    const QString quaranta = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789WXYZ";
    cliente(12, {{"CliRagsoc", quaranta},
                 {"CliRagsocEstesa", "SRL"},
                 {"CliIndirizzo", "  VIA PO 3"},
                 {"CliProvincia", "MI"},
                 {"CliCodiceFiscale", ""},
                 {"CliNatoIl", dao::Value(testdati::giorno(3, 4, 1960))},
                 {"CliRischioData", dao::Value(testdati::giorno(1, 2, 2020))},
                 {"CliVisite", "S     S"},
                 {"CliAbbinamento", 9},
                 {"CliEta", 3},
                 {"CliOraVisita", "10:30"}});
    LeggiCliente(12, MostraAvviso);

    EXPECT_EQ(gCodCliente, 12);
    EXPECT_EQ(gCliRagsoc.text(), quaranta.left(35));
    EXPECT_EQ(gNomeCliente, quaranta.left(35) + " >SRL");
    EXPECT_EQ(gCliRagsocEstesa.text(), "SRL" + QString(32, ' '));
    EXPECT_EQ(gCliIndirizzo.text(), "  VIA PO 3" + QString(25, ' ')) << "stored text is not trimmed";
    EXPECT_EQ(gCliProvincia.text(), "MI ");
    EXPECT_EQ(gCliCap.text(), QString(5, ' ')) << "Null";
    EXPECT_EQ(gCliCodiceFiscale.text(), QString(16, ' ')) << "empty text";
    EXPECT_EQ(gCliNote, " ") << "a Null note is one blank, not padded";
    // Seven characters are filled up to 13 on the right; the inner blanks stay, so the second S
    // keeps the seventh position.
    EXPECT_EQ(gCliVisite.text(), "S     S      ");
    EXPECT_EQ(gCliNatoIl.day(), testdati::giorno(3, 4, 1960));
    EXPECT_EQ(gCliRischioData.day(), testdati::giorno(1, 2, 2020));
    EXPECT_EQ(gCliAbbinamento, 9);
    EXPECT_EQ(gCliEta, 3);
    EXPECT_EQ(gCliOraVisita.text(), "10:30");
    EXPECT_EQ(gCliUltimaVisita, 0);
}

// Reading a client can also write to it: the latest day in VisiteN replaces CliUltimaVisita when
// the two disagree. Here attesa is the value in memory and scrittaDopo the one in the table; they
// differ for a Null without visits, which reads as 0 but stays Null.
TEST_F(ClienteCorrenteTest, UltimaVisitaAllineataAlleVisite)
{
    const long gen = testdati::giorno(10, 1, 2024);
    const long mar = testdati::giorno(5, 3, 2024);
    const struct {
        const char *caso;
        dao::Value scritta;
        std::vector<long> visite;
        long attesa;
        dao::Value scrittaDopo;
    } casi[] = {
        {.caso = "Null, no visits: nothing written",
         .scritta = dao::Value::null(),
         .visite = {},
         .attesa = 0,
         .scrittaDopo = dao::Value::null()},
        {.caso = "0 with visits: the latest",
         .scritta = 0,
         .visite = {gen, mar},
         .attesa = mar,
         .scrittaDopo = dao::Value(mar)},
        {.caso = "set but no visits: back to 0",
         .scritta = dao::Value(gen),
         .visite = {},
         .attesa = 0,
         .scrittaDopo = 0},
        {.caso = "already right",
         .scritta = dao::Value(mar),
         .visite = {mar, gen},
         .attesa = mar,
         .scrittaDopo = dao::Value(mar)},
        {.caso = "a later visit recorded",
         .scritta = dao::Value(gen),
         .visite = {gen, mar},
         .attesa = mar,
         .scrittaDopo = dao::Value(mar)},
    };
    // The cases share one database, so each takes its own code, 101 to 105, and does not see the
    // visits of the one before.
    long long codice = 100;
    for (const auto &c : casi) {
        ++codice;
        cliente(codice, {{"CliRagsoc", "CLIENTE"}, {"CliUltimaVisita", c.scritta}});
        for (long v : c.visite)
            visita(codice, v);
        // Dated after both gen and mar, so a maximum taken without the client filter would pick
        // this day and fail every case.
        visita(codice + 1000, testdati::giorno(1, 1, 2025)); // another client's visit never counts
        LeggiCliente(static_cast<std::int32_t>(codice), MostraAvviso);
        EXPECT_EQ(gCliUltimaVisita, c.attesa) << c.caso;
        EXPECT_EQ(ultimaVisitaScritta(codice), c.scrittaDopo) << c.caso;
    }
}

TEST_F(ClienteCorrenteTest, ClienteInesistenteSvuotaIlRecord)
{
    clienteCompleto(5);
    LeggiCliente(5, MostraAvviso);
    ASSERT_EQ(gCodCliente, 5);
    // No answer is queued: a client that is not there is an ordinary outcome and must empty the
    // record without a box.
    testsupport::ScriptedDialogs nessunBox;
    LeggiCliente(6, MostraAvviso);
    attendiRecordVuoto();
    EXPECT_TRUE(nessunBox.boxes().empty());
}

// A read that stopped halfway would leave NERI's name and address beside the remaining fields of
// client 5. The record must come out empty instead, and the table closed although the read failed.
TEST_F(ClienteCorrenteTest, LetturaFallitaSvuotaIlRecordENonMescolaDueClienti)
{
    clienteCompleto(5);
    // The age class does not fit its byte: the read fails after name and address were copied.
    cliente(6, {{"CliRagsoc", "NERI"}, {"CliIndirizzo", "VIA PO"}, {"CliEta", 300}});
    LeggiCliente(5, MostraAvviso);
    ASSERT_EQ(gCodCliente, 5);

    testsupport::ScriptedDialogs box;
    box.answer(forms::vbOK);
    LeggiCliente(6, MostraAvviso);
    ASSERT_EQ(box.boxes().size(), 1u);
    EXPECT_EQ(box.lastBox().prompt, "ERRORE NELLA TABELLA CLIENTI");
    EXPECT_EQ(box.lastBox().buttons, forms::vbOKOnly);
    EXPECT_EQ(box.lastBox().title, forms::applicationTitle());
    attendiRecordVuoto();
    EXPECT_FALSE(gApertoClienti);
}

// LeggiCliente closes the table only if it opened it. A caller that already holds Clienti open
// must find both the flag and the recordset still open afterwards.
TEST_F(ClienteCorrenteTest, LasciaLaTabellaClientiComeLaTrova)
{
    cliente(5, {{"CliRagsoc", "VERDI"}});
    ASSERT_FALSE(gApertoClienti);
    LeggiCliente(5, MostraAvviso);
    EXPECT_FALSE(gApertoClienti);
    EXPECT_FALSE(gRsClienti.isOpen());

    ApriClienti();
    ASSERT_TRUE(gApertoClienti);
    LeggiCliente(5, MostraAvviso);
    EXPECT_TRUE(gApertoClienti);
    EXPECT_TRUE(gRsClienti.isOpen());
    EXPECT_EQ(gCodCliente, 5);
    // The open table is global too; left open, it would break the tests that expect gApertoClienti
    // to be false.
    ChiudiClienti();
}

TEST_F(ClienteCorrenteTest, LetturaDellIntestazione)
{
    clienteCompleto(5);
    cliente(8, {{"CliRagsoc", "BIANCHI"}, {"CliRagsocEstesa", "ANNA"}});
    LeggiCliente(5, MostraAvviso);

    // Client 5 left a pairing of 77, so the 0 below shows that a Null replaces the old value
    // instead of being skipped.
    LeggiTestataCliente(8);
    EXPECT_EQ(gCodCliente, 8);
    EXPECT_EQ(gCliRagsoc.text(), "BIANCHI" + QString(28, ' '));
    EXPECT_EQ(gCliRagsocEstesa.text(), "ANNA" + QString(31, ' '));
    EXPECT_EQ(gNomeCliente, "BIANCHI >ANNA");
    EXPECT_EQ(gCliAbbinamento, 0) << "Null pairing";
    EXPECT_FALSE(gApertoScratch);

    LeggiCliente(5, MostraAvviso);
    LeggiTestataCliente(9);
    EXPECT_EQ(gCodCliente, 0);
    EXPECT_EQ(gCliRagsoc.text(), "???" + QString(32, ' '));
    EXPECT_EQ(gCliRagsocEstesa.text(), QString(35, ' '));
    EXPECT_TRUE(gNomeCliente.isEmpty());
    EXPECT_EQ(gCliAbbinamento, 0) << "the previous client's pairing is not kept";
    EXPECT_EQ(gCliIndirizzo.text(), QString(35, ' '));
}

TEST_F(ClienteCorrenteTest, TabellaClientiCheNonSiApre)
{
    clienteCompleto(5);
    LeggiCliente(5, MostraAvviso);
    ASSERT_EQ(gCodCliente, 5);
    // Dropped only after a good read, so the record is full when the table can no longer be
    // opened.
    esegui("DROP TABLE Clienti");

    testsupport::ScriptedDialogs box;
    // Answers are used in the order the boxes open: Cancel ends the opener's retries, then OK
    // closes the error box of LeggiCliente itself.
    box.answer(forms::vbCancel); // the opener's Retry/Cancel
    box.answer(forms::vbOK);
    LeggiCliente(5, MostraAvviso);
    ASSERT_EQ(box.boxes().size(), 2u);
    EXPECT_EQ(box.boxes()[0].buttons, forms::vbRetryCancel);
    EXPECT_EQ(box.lastBox().prompt, "ERRORE NELLA TABELLA CLIENTI");
    attendiRecordVuoto();
    EXPECT_FALSE(gApertoClienti);

    // The failed read has just emptied the record, so two fields are set by hand to show that the
    // heading read clears them too.
    gCodCliente = 5;
    gCliAbbinamento = 77;
    // One answer is enough: the heading read shows the opener's box but adds no error box of its
    // own, hence three boxes in total.
    box.answer(forms::vbCancel);
    LeggiTestataCliente(5);
    EXPECT_EQ(box.boxes().size(), 3u);
    EXPECT_EQ(gCodCliente, 0);
    EXPECT_EQ(gCliRagsoc.text(), "???" + QString(32, ' '));
    EXPECT_EQ(gCliAbbinamento, 0);
    EXPECT_FALSE(gApertoScratch);
}

} // namespace
