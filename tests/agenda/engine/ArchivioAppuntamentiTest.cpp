/*
 * Exercises the appointment store on database tables: writing, finding, flagging as deleted,
 * moving and reopening, then the lookups for states, intervention types and the generic client. A
 * write over a live row goes through comeLetti, which reads the rows of the given keys and has
 * them compared inside the write's transaction; a new key, or that of a deleted row, is written
 * directly. Results are checked on the returned EsitoScrittura and on the table itself, which
 * righe() reads without going through the store. Failures come from SQLite triggers or from
 * renaming the table.
 */
#include "agenda/engine/ArchivioAppuntamenti.h"
#include "agenda/engine/ComeLettiAgenda.h"
#include "agenda/engine/ListaAzioni.h"
#include "agenda/engine/StatiAppuntamento.h"
#include "data/AmbienteDati.h"
#include "data/ClienteCorrente.h"
#include "data/GlobaliDati.h"
#include "support/Libro.h"

#include <QStringList>
#include <functional>

using namespace nivaro;
using testdati::giorno;

namespace
{

class ArchivioAppuntamentiTest : public testdati::AmbienteDati
{
  protected:
    // The order matters: the base class prepares the environment, apri() opens the databases, the
    // client and the two intervention types are stored, and only then is the store opened. A
    // failed ASSERT here keeps the test body from running.
    void SetUp() override
    {
        AmbienteDati::SetUp();
        apri();
        libro.cliente(120, "ROSSI MARIO");
        libro.tipoIntervento("VIS", "VISITA");
        libro.tipoIntervento("TEL", "TELEFONATA");
        ASSERT_TRUE(archivio.apri(gDbVisite, nullptr));
    }
    void TearDown() override
    {
        // The store is closed before the base class takes down the environment whose database it
        // was opened on.
        archivio.chiudi();
        AmbienteDati::TearDown();
    }

    // The stored rows, each "client|date|intervention|note|state|reason|deleted|year", by key.
    QStringList righe()
    {
        QStringList r;
        // There is no filter on ApDelete, so a row flagged as deleted is still listed and only a
        // row really removed disappears. Sorting by the whole key makes the lists comparable
        // whatever the order of insertion.
        dao::Cursor c = gDbVisite.openCursor("SELECT ApCliente, ApData, ApAzione, ApNote, ApStato, ApCausa, "
                                             "ApDelete, ApAnno FROM Appuntamenti "
                                             "ORDER BY ApCliente, ApData, ApAzione");
        for (; !c.eof(); c.moveNext()) {
            QStringList campi;
            for (int i = 0; i < c.fieldCount(); ++i)
                campi << c.field(i).toString();
            r << campi.join('|');
        }
        return r;
    }

    static Appuntamento nuovo(std::int32_t cliente, double data, const QString &azione,
                              const QString &note = "N1")
    {
        // The identity is looked up in gDbDati when this function runs, so a client deleted
        // beforehand yields the identity of a client not found. The remaining fields keep the
        // defaults of Appuntamento unless a test sets them.
        Appuntamento a;
        a.cliente = cliente;
        a.data = data;
        a.azione = azione;
        a.note = note;
        a.stato = "A";
        a.causa = "C1";
        a.identitaCliente = IdentitaCliente(gDbDati, cliente); // the client as a screen shows him
        return a;
    }

    // As a screen writes: the live rows of `chiavi` as read before the write, compared in its
    // transaction.
    EsitoScrittura comeLetti(std::vector<ChiaveAppuntamento> chiavi, const std::function<EsitoScrittura()> &f)
    {
        // The helper takes the keys from the last to the first, skips those with no row or a
        // deleted one, and nests one seComeLetto for each live row; `f` runs innermost, after the
        // comparisons.
        return testagenda::ComeLetti(archivio, std::move(chiavi), f);
    }

    // GoogleTest constructs this member before it calls SetUp, so the database handle is given as
    // a lambda that can be evaluated later, not as a value read now.
    testsupport::Registro libro{[] { return gDbWork; }};
    ArchivioAppuntamenti archivio;
    // A whole day number, 46152, so adding 1 gives the next day and adding a fraction gives a time
    // of day.
    const long d = giorno(10, 5, 2026);
};

TEST(ModelliAppuntamento, DateEAnniDeiModelli)
{
    // Templates are dated in 1900, on the first of the month: serial 2 is 1 January 1900, and 33 +
    // 28 days of February gives 61 for 1 March.
    const long attesi[] = {2, 33, 61, 92, 122, 153, 183, 214, 245, 275, 306, 336};
    for (int m = 1; m <= 12; ++m) {
        EXPECT_EQ(SerialeModello(m), attesi[m - 1]) << m;
        EXPECT_EQ(MeseModello(SerialeModello(m)), m) << m;
        // A month ends the day before the next one starts, so May ends at 153 - 1 = 152. December
        // has no following entry in the array, hence the explicit 366.
        EXPECT_EQ(FineMeseModello(m), m == 12 ? 366 : attesi[m] - 1) << m;
        EXPECT_TRUE(EModello(SerialeModello(m))) << m;
    }
    // 1 January 1901 is serial 367, the first day after the last template month.
    EXPECT_FALSE(EModello(giorno(1, 1, 1901)));
    EXPECT_EQ(AnnoBreve(2026), 26);
    EXPECT_EQ(AnnoBreve(2000), 0);
    EXPECT_EQ(AnnoBreve(1999), 99);
    // 10/05/2026 15:30 as the key holds it.
    EXPECT_NEAR(DataOraAppuntamento(giorno(10, 5, 2026), 15, 30), 46152.645833, 1e-6);
}

TEST_F(ArchivioAppuntamentiTest, CasiDelRecord)
{
    // The May template of client 120 for VIS, then marked for 2026.
    Appuntamento modello = nuovo(120, SerialeModello(5), "VIS", " ");
    ASSERT_TRUE(archivio.scrivi(modello));
    // A template that has not been marked for a year reads back as 0.
    EXPECT_EQ(archivio.trova(modello.chiave())->anno, 0);
    modello.anno = AnnoBreve(2026);
    // The row is live by now, so the rewrite is compared with what is stored; the key does not
    // contain the year, so marking it updates the same row.
    ASSERT_TRUE(comeLetti({modello.chiave()}, [&] { return archivio.scrivi(modello); }));
    EXPECT_EQ(archivio.trova(modello.chiave())->anno, 26);

    // 09:00 and 15:30 of one day are two rows; two writes at the same minute are one.
    ASSERT_TRUE(archivio.scrivi(nuovo(120, DataOraAppuntamento(d, 9, 0), "VIS")));
    ASSERT_TRUE(archivio.scrivi(nuovo(120, DataOraAppuntamento(d, 15, 30), "VIS")));
    const Appuntamento seconda = nuovo(120, DataOraAppuntamento(d, 15, 30), "VIS", "SECONDA");
    ASSERT_TRUE(comeLetti({seconda.chiave()}, [&] { return archivio.scrivi(seconda); }));
    // Another intervention at the same minute is a row of its own.
    ASSERT_TRUE(archivio.scrivi(nuovo(120, DataOraAppuntamento(d, 15, 30), "TEL")));
    // Dates come out with a decimal comma: 9 / 24 gives ,375 and 15:30 gives ,6458333333. The
    // template sorts first because 122 lies in 1900, and TEL precedes VIS at the same minute. Four
    // rows for five different writes of appointments and templates show that SECONDA replaced N1.
    EXPECT_EQ(
        righe(),
        (QStringList{"120|122|VIS| |A|C1|N|26", "120|" + QString::number(d) + ",375|VIS|N1|A|C1|N|0",
                     "120|46152,6458333333|TEL|N1|A|C1|N|0", "120|46152,6458333333|VIS|SECONDA|A|C1|N|0"}));

    // A deleted row is revived by a write of its key with the new values.
    const ChiaveAppuntamento nove{120, DataOraAppuntamento(d, 9, 0), "VIS"};
    ASSERT_TRUE(comeLetti({nove}, [&] { return archivio.cancella(nove); }));
    // Deletion only sets a flag: trova still returns the row, so a caller has to test
    // cancellatoS() before treating it as live.
    EXPECT_TRUE(archivio.trova(nove)->cancellatoS());
    Appuntamento rivivo = nuovo(120, nove.data, "VIS", "NUOVA NOTA");
    rivivo.stato = "S";
    rivivo.causa = "NUOVO MOTIVO";
    // No comparison is needed here, since comeLetti would skip a deleted row anyway.
    ASSERT_TRUE(archivio.scrivi(rivivo));
    const Appuntamento letto = *archivio.trova(nove);
    EXPECT_FALSE(letto.cancellatoS());
    EXPECT_EQ(letto.note, "NUOVA NOTA");
    EXPECT_EQ(letto.stato, "S");
    EXPECT_EQ(letto.causa, "NUOVO MOTIVO");

    // Deleting a key that has no row changes nothing and is no failure.
    const QStringList prima = righe();
    EXPECT_TRUE(archivio.cancella({120, DataOraAppuntamento(d, 11, 0), "VIS"}));
    EXPECT_EQ(righe(), prima);
}

TEST_F(ArchivioAppuntamentiTest, LaRicercaTrovaIlMinutoComunqueCalcolato)
{
    // 15:30 composed from the boxes, then the same moment computed another way.
    ASSERT_TRUE(archivio.scrivi(nuovo(120, DataOraAppuntamento(d, 15, 30), "VIS")));
    // Adding 31 half-hours reaches 15:30 by another route, and each addition may round, so the sum
    // differs from the composed value in its last digits.
    double rumoroso = d;
    for (int i = 0; i < 31; ++i)
        rumoroso += 0.5 / 24; // 31 half-hours with their rounding errors
    // Guards the test itself: if both doubles were equal, the search below would prove nothing
    // about tolerance.
    ASSERT_NE(rumoroso, DataOraAppuntamento(d, 15, 30));
    const auto trovato = archivio.trova({120, rumoroso, "VIS"});
    ASSERT_TRUE(trovato.has_value());
    EXPECT_EQ(trovato->note, "N1");
    // An offset of 1e-9 days is under a tenth of a millisecond and still finds the row, while a
    // whole minute, about 0.0007 days, must not.
    EXPECT_TRUE(archivio.trova({120, d + 15.5 / 24 + 1e-9, "VIS"}).has_value());
    EXPECT_FALSE(archivio.trova({120, DataOraAppuntamento(d, 15, 31), "VIS"}).has_value());
}

TEST_F(ArchivioAppuntamentiTest, LoSpostamentoPortaOgniCampoOppureNulla)
{
    // The optional fields get values of their own, so that a move which dropped one of them would
    // show up in the checks after it.
    Appuntamento a = nuovo(120, DataOraAppuntamento(d, 9, 0), "VIS");
    a.allarme = 15;
    a.documento = "/home/doc/contratto.pdf";
    a.durata = 3;
    a.anno = 26;
    ASSERT_TRUE(archivio.scrivi(a));
    ASSERT_TRUE(archivio.scrivi(nuovo(120, DataOraAppuntamento(d + 1, 10, 0), "TEL", "ALTRO")));
    const QStringList prima = righe();

    // Onto the key of another row: under an injected failure both rows stay as they were.
    Appuntamento spostato = a;
    spostato.data = DataOraAppuntamento(d + 1, 10, 0);
    spostato.azione = "TEL";
    // The trigger makes any UPDATE of the table fail with a known text, which must reach the
    // caller in `testo`.
    esegui("CREATE TRIGGER visite.guasto BEFORE UPDATE ON Appuntamenti BEGIN SELECT RAISE(ABORT, 'disco "
           "pieno'); "
           "END");
    // Both the source and the destination are passed, because the move affects two rows and each
    // has to be unchanged since it was read.
    const auto sposta = [&](const ChiaveAppuntamento &da) {
        return comeLetti({da, spostato.chiave()}, [&] { return archivio.sposta(da, spostato); });
    };
    const EsitoScrittura fallito = sposta(a.chiave());
    EXPECT_FALSE(fallito);
    EXPECT_TRUE(fallito.testo.contains("disco pieno")) << fallito.testo.toStdString();
    // Comparing the complete list shows that the failed move left neither a half-removed source
    // nor an altered destination.
    EXPECT_EQ(righe(), prima);

    esegui("DROP TRIGGER visite.guasto");
    ASSERT_TRUE(sposta(a.chiave()));
    EXPECT_FALSE(archivio.trova(a.chiave()).has_value());
    const Appuntamento arrivato = *archivio.trova(spostato.chiave());
    EXPECT_EQ(arrivato.note, "N1");
    EXPECT_EQ(arrivato.allarme, 15.0f);
    EXPECT_EQ(arrivato.documento, "/home/doc/contratto.pdf");
    EXPECT_EQ(arrivato.durata, 3);
    EXPECT_EQ(arrivato.anno, 26);
    // righe() also lists deleted rows, so a size of 1 means that the source was physically removed
    // and not just flagged, and that the destination was replaced.
    EXPECT_EQ(righe().size(), 1);

    // Onto its own key: the row is written again.
    spostato.stato = "S";
    // Source and destination are now the same key, so the row is compared twice and then
    // rewritten; the move must not remove what it has just written.
    ASSERT_TRUE(sposta(spostato.chiave()));
    EXPECT_EQ(archivio.trova(spostato.chiave())->stato, "S");
    EXPECT_EQ(righe().size(), 1);
}

TEST_F(ArchivioAppuntamentiTest, UnaScritturaFallitaRestituisceIlTestoENonLasciaNulla)
{
    // This key is new, so the write inserts a row and the trigger has to sit on INSERT, unlike the
    // one in the move test.
    esegui("CREATE TRIGGER visite.guasto BEFORE INSERT ON Appuntamenti BEGIN SELECT RAISE(ABORT, 'disco "
           "pieno'); "
           "END");
    const EsitoScrittura e = archivio.scrivi(nuovo(120, DataOraAppuntamento(d, 9, 0), "VIS"));
    EXPECT_FALSE(e);
    EXPECT_TRUE(e.testo.contains("disco pieno"));
    EXPECT_TRUE(righe().isEmpty());
    // The store goes on working after the failure.
    esegui("DROP TRIGGER visite.guasto");
    // The same store is used without reopening it, so the failed write must not have left it in an
    // unusable state.
    EXPECT_TRUE(archivio.scrivi(nuovo(120, DataOraAppuntamento(d, 9, 0), "VIS")));
    EXPECT_EQ(righe().size(), 1);
}

TEST_F(ArchivioAppuntamentiTest, AperturaConRiprova)
{
    // SetUp has already opened the store, so it is closed first to make the next apri start
    // afresh.
    archivio.chiudi();
    esegui("ALTER TABLE visite.Appuntamenti RENAME TO AppuntamentiAltrove");
    std::vector<Avviso> chiesti;
    // Retry after the table is back: the second try opens it.
    const Chiedi riprova = [&](const Avviso &a) {
        chiesti.push_back(a);
        esegui("ALTER TABLE visite.AppuntamentiAltrove RENAME TO Appuntamenti");
        return int(vb::vbRetry);
    };
    EXPECT_TRUE(archivio.apri(gDbVisite, riprova));
    ASSERT_EQ(chiesti.size(), 1u);
    EXPECT_TRUE(chiesti[0].testo.startsWith("ERRORE IN APERTURA TABELLA 'APPUNTAMENTI'\n3078: "))
        << chiesti[0].testo.toStdString();
    EXPECT_EQ(chiesti[0].titolo, "ERRORE");
    EXPECT_EQ(chiesti[0].pulsanti, vb::vbExclamation + vb::vbRetryCancel);

    // Cancel gives up at once.
    archivio.chiudi();
    esegui("ALTER TABLE visite.Appuntamenti RENAME TO AppuntamentiAltrove");
    int domande = 0;
    EXPECT_FALSE(archivio.apri(gDbVisite, [&](const Avviso &) {
        ++domande;
        return int(vb::vbCancel);
    }));
    // One question only: after Cancel the opening is not tried and asked about again.
    EXPECT_EQ(domande, 1);
    EXPECT_FALSE(archivio.aperto());
    esegui("ALTER TABLE visite.AppuntamentiAltrove RENAME TO Appuntamenti");
}

TEST_F(ArchivioAppuntamentiTest, StatiInOrdineSenzaCancelletto)
{
    // B is inserted after the existing states yet must come second, which shows that the list is
    // ordered by code.
    esegui(
        "INSERT INTO tabStatiApp (Codice, Descrizione, Colore, Tipo) VALUES ('B', 'RINVIATO', '255', 'S')");
    const std::vector<StatoAppuntamento> stati = LeggiStati(gDbDati);
    EXPECT_EQ(VociStati(stati), (QStringList{"A=DA FARE", "B=RINVIATO", "C=CHIUSO", "S=SOSPESO"}));
    // Red occupies the lowest byte of a colour number, so the stored text '255' equals
    // NumeroColore(255, 0, 0).
    EXPECT_EQ(stati[1].colore, NumeroColore(255, 0, 0));
    EXPECT_EQ(stati[2].colore, NumeroColore(0, 128, 0));
    EXPECT_EQ(stati[2].tipo, "C");

    // The state is the code before the equals sign; an empty or blank entry falls back to A.
    const struct {
        QString voce, stato;
    } voci[] = {{"S=SOSPESO", "S"}, {"C=CHIUSO", "C"}, {"", "A"}, {" ", "A"}};
    for (const auto &v : voci)
        EXPECT_EQ(StatoDaVoce(v.voce), v.stato) << v.voce.toStdString();
}

TEST_F(ArchivioAppuntamentiTest, TipoInterventoConCodiceLegato)
{
    // The catalogue is emptied so that the cases below depend only on the three codes added here.
    esegui("DELETE FROM TabAzioni");
    libro.tipoIntervento("VIS", "VISITA", NumeroColore(255, 0, 0));
    libro.tipoIntervento("A'B", "CON APICE", 0);
    // Written with plain SQL to store the colour as text; it must still be read as the number
    // 65280.
    esegui("INSERT INTO TabAzioni (TbaCodice, TbaDescrizione, TbaColore) VALUES ('TXT', 'COLORE TESTO', "
           "'65280')");

    // The code is matched as a whole value without regard to case, so "vis" finds VIS, and quotes
    // inside it are ordinary characters: A'B is found and the text shaped like SQL finds nothing.
    const struct {
        QString codice;
        bool trovato;
        QString descrizione;
        qint64 colore;
    } casi[] = {
        {"VIS", true, "VISITA", 255},         {"vis", true, "VISITA", 255},  {"A'B", true, "CON APICE", 0},
        {"TXT", true, "COLORE TESTO", 65280}, {"' OR '1'='1", false, "", 0}, {"XX", false, "", 0},
    };
    for (const auto &c : casi) {
        const auto t = CercaTipoIntervento(gDbVisite, c.codice);
        ASSERT_EQ(t.has_value(), c.trovato) << c.codice.toStdString();
        // The ASSERT above has already confirmed that a missing type was expected, so there is
        // nothing to dereference.
        if (!t) continue;
        EXPECT_EQ(t->descrizione, c.descrizione) << c.codice.toStdString();
        EXPECT_EQ(t->colore, c.colore) << c.codice.toStdString();
    }
}

TEST_F(ArchivioAppuntamentiTest, ClienteGenericoCreatoQuandoManca)
{
    LeggiCliente(120, nullptr);
    ASSERT_EQ(gCodCliente, 120);
    // Set up before the calls so that any message box is recorded; the list must still be empty at
    // the end.
    testsupport::ScriptedDialogs nessunBox;
    ASSERT_TRUE(AssicuraClienteGenerico(gDbDati, MostraAvviso));
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Clienti WHERE CliCodice = 999999999 AND CliRagsoc = '.' AND "
                    "CliSesso = 'X'"),
              1);
    // The current client is untouched; a second call adds nothing.
    EXPECT_EQ(gCodCliente, 120);
    EXPECT_EQ(gCliRagsoc.text().trimmed(), "ROSSI MARIO");
    ASSERT_TRUE(AssicuraClienteGenerico(gDbDati, MostraAvviso));
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Clienti WHERE CliCodice = 999999999"), 1);
    EXPECT_TRUE(nessunBox.boxes().empty());
}

} // namespace

// A client deleted by another operator before the screen read him (no row found: identity 0):
// an appointment or his interventions written for him are refused as of a deleted client, never
// of one not yet stored, and nothing is written.
TEST_F(ArchivioAppuntamentiTest, UnClienteNonTrovatoAllaLetturaECancellatoDaUnAltro)
{
    libro.cliente(121, "BIANCHI ANNA");
    // The client is stored and then removed, so the identity lookup made inside each case finds
    // nobody.
    gDbDati.execute(QStringLiteral("DELETE FROM Clienti WHERE CliCodice = 121"));
    // The writes are kept as functions so that the same two can run twice, under different global
    // state, and each carries the query that counts what it would have written.
    const struct {
        const char *nome;
        std::function<EsitoScrittura()> scrivi;
        const char *righe;
    } casi[] = {
        {"appuntamento", [&] { return archivio.scrivi(nuovo(121, DataOraAppuntamento(d, 9, 0), "VIS")); },
         "SELECT COUNT(*) FROM Appuntamenti WHERE ApCliente = 121"},
        {"interventi",
         [] {
             // The list is loaded first because the confirmation takes it as it was read; TEL is
             // added in between so that there is a change to store.
             const ListaLetta lette = CaricaAzioniCliente(gDbVisite, 121);
             AggiungiAllaLista(gDbVisite, {"TEL", "TELEFONATA", 0});
             return ConfermaAzioniCliente(gDbVisite, 121, lette);
         },
         "SELECT COUNT(*) FROM Azioni WHERE AzCliente = 121"},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        const EsitoScrittura e = c.scrivi();
        EXPECT_FALSE(e);
        EXPECT_TRUE(
            e.testo.startsWith(QStringLiteral("IL CLIENTE 121 E' STATO CANCELLATO DA UN ALTRO UTENTE")))
            << e.testo.toStdString();
        const auto righe = gDbVisite.firstRow(QString::fromLatin1(c.righe));
        ASSERT_TRUE(righe);
        EXPECT_EQ((*righe)[0].toDouble(), 0);
    }
    // The client record, still typing client 121, has the appointment list open over him: the
    // same refusal names him as not stored yet.
    gCodCliente = 121;
    gCliNonMemorizzato = true;
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        const EsitoScrittura e = c.scrivi();
        EXPECT_FALSE(e);
        EXPECT_TRUE(e.testo.startsWith(QStringLiteral("IL CLIENTE 121 NON E' ANCORA MEMORIZZATO")))
            << e.testo.toStdString();
    }
    // The flag is global and outlives the fixture object, so it is put back for whatever runs
    // next.
    gCliNonMemorizzato = false;
}
