// The planner's operations on the store: delete (giving a generated visit back to its template),
// move, copy, a periodic visit taken, a paste that fails, the state change and the remembered
// dates.
#include "agenda/engine/OperazioniAgenda.h"
#include "agenda/engine/GrigliaAgenda.h"
#include "data/AmbienteDati.h"
#include "platform/vb/Date.h"
#include "platform/vb/Format.h"
#include "support/QStringPrinter.h"

#include <cmath>

#include "support/Libro.h"
#include <QStringList>

using namespace nivaro;
using testdati::giorno;

namespace
{

// Each test seeds rows with scrivi, runs one operation through a helper below, and compares the
// whole table through righe. The helpers hand the operation to seComeLetto together with the row
// the caller believes is stored, so a test also exercises that comparison and not just the bare
// operation.
class OperazioniAgendaTest : public testdati::AmbienteDati
{
  protected:
    void SetUp() override
    {
        // The order matters: the base set-up and apri come before the book's rows, which go
        // through gDbWork, and before the archive, which is opened on gDbVisite.
        AmbienteDati::SetUp();
        apri();
        // What the appointments hang on, as the book holds them.
        libro.cliente(120, "ROSSI MARIO");
        libro.cliente(130, "BIANCHI ANNA");
        libro.tipoIntervento("VIS", "VISITA");
        libro.tipoIntervento("TEL", "TELEFONATA");
        // A fatal assertion in SetUp makes GoogleTest skip the test body, so no test runs against
        // an archive that failed to open.
        ASSERT_TRUE(archivio.apri(gDbVisite, nullptr));
    }
    void TearDown() override
    {
        // Reverse order of SetUp: the archive lets go of gDbVisite before the base class tears its
        // environment down.
        archivio.chiudi();
        AmbienteDati::TearDown();
    }

    // The stored rows, each "client|dd/mm hh:mm|intervention|note|state|year|duration|deleted".
    QStringList righe()
    {
        QStringList r;
        // Read straight from the table with no filter on the deleted flag, so a deleted visit
        // still shows up, ending in "S". The three sort fields make the order of the rows fixed,
        // which the list comparisons rely on.
        dao::Recordset rs = gDbVisite.openRecordset(
            "SELECT * FROM Appuntamenti ORDER BY ApData, ApCliente, ApAzione", dao::RecordsetType::Snapshot);
        for (; !rs.eof(); rs.moveNext()) {
            const Appuntamento a = LeggiAppuntamento(rs);
            // The whole part of the serial is the day and the fraction the time, hence the floor.
            // The year is not printed, so a template simply reads "01/03 00:00" and the expected
            // texts do not depend on the year its serial falls in.
            r << QStringList{QString::number(a.cliente),
                             vb::Format(vb::Date(std::floor(a.data)), "dd/mm") + " " + OraDi(a.data),
                             a.azione,
                             a.note,
                             a.stato,
                             QString::number(a.anno),
                             QString::number(a.durata),
                             a.cancellato}
                     .join('|');
        }
        return r;
    }

    // Stores a row and returns the same values, which the tests then use as the row held by a
    // screen. The check is EXPECT and not ASSERT because a fatal assertion cannot be used in a
    // function that returns a value.
    Appuntamento scrivi(double data, const QString &note, const QString &stato = "A", int anno = 0,
                        int durata = 0, std::int32_t cliente = 120)
    {
        Appuntamento a;
        a.cliente = cliente;
        a.data = data;
        a.azione = "VIS";
        a.note = note;
        a.stato = stato;
        a.anno = anno;
        a.durata = durata;
        a.identitaCliente = IdentitaCliente(gDbDati, cliente); // the client as a screen shows him
        EXPECT_TRUE(archivio.scrivi(a));
        return a;
    }

    // The writes as the agenda makes them: on the row it holds, compared in the write's
    // transaction (a copy from a periodic template with the template as taken).
    bool segna(const Appuntamento &tenuto)
    {
        // Starts false so that the answer is still "not marked" if the lambda is not run at all.
        bool segnato = false;
        archivio.seComeLetto(tenuto, [&] {
            EsitoScrittura e;
            segnato = SegnaInSpostamento(archivio, tenuto, &e);
            return e;
        });
        return segnato;
    }
    EsitoScrittura elimina(const ChiaveAppuntamento &chiave, bool *generato = nullptr)
    {
        // The row is read first to have something to compare in the transaction. When the key
        // finds nothing there is nothing to compare, so the delete is called directly; the first
        // test expects that to succeed and change no row.
        const std::optional<Appuntamento> letto = archivio.trova(chiave);
        if (!letto) return EliminaAppuntamento(archivio, chiave, generato);
        return archivio.seComeLetto(*letto, [&] { return EliminaAppuntamento(archivio, chiave, generato); });
    }
    EsitoScrittura incolla(const Appuntamento &tenuto, int modo, double destinazione)
    {
        // The template is read before the paste, under the held row's own key, and handed on as it
        // was at that moment.
        const RecordLetto preso = archivio.leggiModello(tenuto.chiave()).letto;
        const auto scrivi = [&] { return Incolla(archivio, tenuto, modo, destinazione, preso); };
        if (modo != IncollaSposta) return scrivi();
        // By the time of a move, segna has already changed the stored state to the moving mark,
        // while the held copy keeps its former state. The row to compare must therefore carry the
        // mark, or it would differ from the stored one. A copy skips this comparison.
        Appuntamento sorgente = tenuto;
        sorgente.stato = kStatoInSpostamento;
        return archivio.seComeLetto(sorgente, scrivi);
    }
    // Gives two answers: the return value says whether the state changed, and esito receives the
    // outcome of the write as a whole.
    bool cambia(const Appuntamento &tenuto, const QString &stato, EsitoScrittura *esito)
    {
        bool cambiato = false;
        *esito = archivio.seComeLetto(tenuto, [&] {
            EsitoScrittura e;
            cambiato = CambiaStato(archivio, tenuto, stato, &e);
            return e;
        });
        return cambiato;
    }

    // The fixture's members are built before SetUp runs, so the lambda puts off reading gDbWork
    // until it is called, when apri has had its turn.
    testsupport::Registro libro{[] { return gDbWork; }};
    ArchivioAppuntamenti archivio;
    const long d = giorno(10, 3, 2026);
};

// Deleting only flags the rows: all three remain, the two visits with "S". The template's year
// goes from 26 back to 0, while its duration of 2 and its "N" stay as they were.
TEST_F(OperazioniAgendaTest, EliminaRestituisceLaVisitaPeriodica)
{
    // March's template marked for 2026 and the appointment generated from it; a plain one.
    scrivi(SerialeModello(3), "MODELLO", "A", 26, 2);
    const Appuntamento generato = scrivi(DataOraAppuntamento(d, 10, 0), "GENERATO", "A", 26);
    const Appuntamento semplice = scrivi(DataOraAppuntamento(d, 11, 0), "SEMPLICE", "A", 0, 0, 130);
    bool restituito = false;
    ASSERT_TRUE(elimina(generato.chiave(), &restituito));
    EXPECT_TRUE(restituito);
    // restituito is still true from the delete above, so the false expected next shows that the
    // call writes the flag itself even when no template is involved.
    ASSERT_TRUE(elimina(semplice.chiave(), &restituito));
    EXPECT_FALSE(restituito);
    EXPECT_EQ(righe(),
              (QStringList{"120|01/03 00:00|VIS|MODELLO|A|0|2|N", "120|10/03 10:00|VIS|GENERATO|A|26|0|S",
                           "130|10/03 11:00|VIS|SEMPLICE|A|0|0|S"}));
    // A key no longer stored: nothing.
    EXPECT_TRUE(elimina({120, DataOraAppuntamento(d, 12, 0), "VIS"}));
    EXPECT_EQ(righe().size(), 3);
}

// The source is always 09:00, state "S", duration 3. A move leaves one row with "S" again, even on
// its own slot, where the "#" must be cleared. A copy writes "S" on the new row but leaves the
// source at "#".
TEST_F(OperazioniAgendaTest, SpostaCopiaEGeneraAllaDestinazione)
{
    const struct {
        const char *caso;
        int modo;
        double destinazione;
        QStringList attese;
    } casi[] = {
        {"move to another day",
         IncollaSposta,
         DataOraAppuntamento(d + 1, 10, 0),
         {"120|11/03 10:00|VIS|NOTA|S|0|3|N"}},
        {"move onto its own slot",
         IncollaSposta,
         DataOraAppuntamento(d, 9, 0),
         {"120|10/03 09:00|VIS|NOTA|S|0|3|N"}},
        {"copy in the same day",
         IncollaCopia,
         DataOraAppuntamento(d, 15, 30),
         {"120|10/03 09:00|VIS|NOTA|#|0|3|N", "120|10/03 15:30|VIS|NOTA|S|0|3|N"}},
    };
    for (const auto &c : casi) {
        // Every case stores its source under the same key, so the rows of the case before must go
        // first.
        gDbVisite.execute("DELETE FROM Appuntamenti");
        // The stored row shows "#" while it is held for a move; the held state is "S".
        Appuntamento tenuto = scrivi(DataOraAppuntamento(d, 9, 0), "NOTA", "S", 0, 3);
        EsitoScrittura esito;
        // Marking has to precede the paste, because incolla compares a moved row as carrying the
        // mark.
        ASSERT_TRUE(segna(tenuto)) << c.caso;
        ASSERT_TRUE(incolla(tenuto, c.modo, c.destinazione)) << c.caso;
        EXPECT_EQ(righe(), c.attese) << c.caso;
    }

    // A deleted row on the target key is revived with the held fields.
    gDbVisite.execute("DELETE FROM Appuntamenti");
    scrivi(DataOraAppuntamento(d, 12, 0), "VECCHIA");
    // The deleted row still occupies the key of client 120, 12:00, VIS. The copy below lands on
    // that key and must turn the "S" back to "N" and VECCHIA into NUOVA, leaving two rows and not
    // three.
    ASSERT_TRUE(elimina({120, DataOraAppuntamento(d, 12, 0), "VIS"}));
    const Appuntamento tenuto = scrivi(DataOraAppuntamento(d, 9, 0), "NUOVA");
    ASSERT_TRUE(incolla(tenuto, IncollaCopia, DataOraAppuntamento(d, 12, 0)));
    EXPECT_EQ(righe(),
              (QStringList{"120|10/03 09:00|VIS|NUOVA|A|0|0|N", "120|10/03 12:00|VIS|NUOVA|A|0|0|N"}));
}

TEST_F(OperazioniAgendaTest, VisitaPeriodicaPresaSegnaIlModello)
{
    // The template starts with year 0. Pasting the proposal has to write 26 on it as well as on
    // the new visit, which is how the later listing knows it has been taken.
    scrivi(SerialeModello(3), "MODELLO", "A", 0, 2);
    // The proposal a press on the periodic pane makes: the template's key, its duration, the year.
    Appuntamento proposta;
    proposta.cliente = 120;
    proposta.identitaCliente = IdentitaCliente(gDbDati, 120);
    // The date is part of the key, so giving the proposal the template's serial is what lets
    // incolla find the template to mark.
    proposta.data = SerialeModello(3);
    proposta.azione = "VIS";
    proposta.note = "VISITA";
    proposta.stato = "A";
    proposta.causa = "DA VISITE PERIODICHE";
    proposta.anno = 26;
    proposta.durata = 2;
    ASSERT_TRUE(incolla(proposta, IncollaCopia, DataOraAppuntamento(d, 10, 0)));
    EXPECT_EQ(righe(),
              (QStringList{"120|01/03 00:00|VIS|MODELLO|A|26|2|N", "120|10/03 10:00|VIS|VISITA|A|26|2|N"}));
}

TEST_F(OperazioniAgendaTest, IncollaFallitoLasciaLaSorgente)
{
    Appuntamento tenuto = scrivi(DataOraAppuntamento(d, 9, 0), "NOTA", "A");
    ASSERT_TRUE(segna(tenuto));
    // Taken after segna, so the expected state includes the "#": a failed move leaves the source
    // in place and still marked, not restored to "A".
    const QStringList prima = righe();
    // Created only now, since it blocks every insert into the table and scrivi above needs one.
    // The text given to RAISE must come back in esito.testo.
    gDbVisite.execute("CREATE TRIGGER guasto BEFORE INSERT ON Appuntamenti BEGIN SELECT RAISE(ABORT, 'disco "
                      "pieno'); END");
    const EsitoScrittura esito = incolla(tenuto, IncollaSposta, DataOraAppuntamento(d + 1, 9, 0));
    EXPECT_FALSE(esito);
    EXPECT_TRUE(esito.testo.contains("disco pieno"));
    EXPECT_EQ(righe(), prima);
}

TEST_F(OperazioniAgendaTest, CambioDiStato)
{
    const Appuntamento tenuto = scrivi(DataOraAppuntamento(d, 9, 0), "NOTA", "A");
    EsitoScrittura esito;
    // Asking for the state the row already has counts as no change and returns false.
    EXPECT_FALSE(cambia(tenuto, "A", &esito));
    EXPECT_TRUE(cambia(tenuto, "C", &esito));
    EXPECT_EQ(righe(), QStringList{"120|10/03 09:00|VIS|NOTA|C|0|0|N"});
    // The intervention is part of the key, so this copy points to a row that does not exist.
    Appuntamento altro = tenuto;
    altro.azione = "TEL";
    EXPECT_FALSE(cambia(altro, "S", &esito)); // not stored
}

// The returned index is the date's place in the list. 05/03 goes in at 2 and pushes 10/03 to 3;
// 10/03, already present, gives 2 and adds nothing; 01/01 goes to 1, after the blank entry that
// stays at 0.
TEST_F(OperazioniAgendaTest, DateMemorizzateInOrdineUnaVolta)
{
    const struct {
        const char *data;
        int indice;
        QStringList attese;
    } casi[] = {
        {"05/03/2026", 2, {" ", "01/03/2026", "05/03/2026", "10/03/2026"}},
        {"10/03/2026", 2, {" ", "01/03/2026", "10/03/2026"}},
        {"20/03/2026", 3, {" ", "01/03/2026", "10/03/2026", "20/03/2026"}},
        {"01/01/2026", 1, {" ", "01/01/2026", "01/03/2026", "10/03/2026"}},
    };
    for (const auto &c : casi) {
        QStringList voci{" ", "01/03/2026", "10/03/2026"};
        EXPECT_EQ(MemorizzaData(voci, c.data), c.indice) << c.data;
        EXPECT_EQ(voci, c.attese) << c.data;
    }
    // An empty list first receives the blank entry, so the date still lands at 1.
    QStringList vuota;
    EXPECT_EQ(MemorizzaData(vuota, "01/03/2026"), 1);
    EXPECT_EQ(vuota, (QStringList{" ", "01/03/2026"}));
}

} // namespace
