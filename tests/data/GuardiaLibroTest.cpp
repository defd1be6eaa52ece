/*
 * Runs writes through the guard that refuses to touch a shared row unless the same transaction has
 * read that row again. The first two tests use the fixture's own workspace, where SetUp turns the
 * guard on; the last two open the databases through apri() and work on the globals of nivaro. A
 * case opens a dao::Transaction, reads again or leaves the reading out, tries the write and
 * compares the error it catches with the expected one. Row counts then show what reached the
 * tables. The cases of a test share one database, so each has to leave behind what the next one
 * starts from.
 */
#include "AmbienteDati.h"

#include "data/GuardiaLibro.h"
#include "data/RecordLetto.h"
#include "platform/dao/Workspace.h"

#include <functional>

namespace
{

using nivaro::RecordLetto;
using nivaro::RigaEsiste;

// Seeds two customers, two products and the mandate M1 under P1. The expected refusals name these
// very keys, so a changed seed value has to be changed in the cases too.
class GuardiaLibro : public testdati::AmbienteDati
{
  protected:
    void SetUp() override
    {
        // The base class goes first: fx and the tables filled below have to be there already.
        AmbienteDati::SetUp();
        esegui(
            QStringLiteral("INSERT INTO Clienti (CliCodice, CliRagsoc) VALUES (5, 'ROSSI'), (40, 'VERDI')"));
        esegui(QStringLiteral(
            "INSERT INTO TabProdotti (Codice, Descrizione) VALUES ('P1', 'UNO'), ('P2', 'DUE')"));
        esegui(QStringLiteral("INSERT INTO Mandati (ManMandato, ManProdotto) VALUES ('M1', 'P1')"));
        // The guard is set on one workspace, the fixture's. A test that goes through apri() works
        // on gWsDati, where the guard is set apart from this one.
        nivaro::AccendiGuardia(fx->workspace(), true);
    }
    dao::Database dati() const { return fx->dati(); }
};

// What a save reads again in its transaction (RecordLetto, RigaEsiste) is what the guard lets it
// write: the row itself, and rows under it.
TEST_F(GuardiaLibro, LaScritturaPassaSoloSuCioCheLaTransazioneHaRiletto)
{
    // Read once, before any transaction, and shared by the cases: it stands for what a screen
    // loaded when it opened. It stays comparable because each case leaves M1 as it found it.
    const RecordLetto mandato =
        RecordLetto::leggi(dati(), QStringLiteral("Mandati"), {QStringLiteral("ManMandato")},
                           {dao::Value(QStringLiteral("M1"))});
    // controlla runs inside the transaction, just before scrittura. rifiutoSu is a piece of the
    // refusal's text that names table, key column and value, so a refusal over the wrong row fails
    // the case.
    struct Caso {
        const char *come;
        std::function<void()> controlla;
        QString scrittura;
        QString rifiutoSu; // empty: written
    };
    // This write asks for two things: M1 read again, because the row itself changes, and P2 found,
    // because the row moves under it.
    const QString cambiaProdotto =
        QStringLiteral("UPDATE Mandati SET ManProdotto = 'P2' WHERE ManMandato = 'M1'");
    const QString movimento =
        QStringLiteral("INSERT INTO Movimenti (MovCodice, MovMandato, MovCausale) VALUES (1, 'M1', '001')");
    // Two parents are asked for here, M1 and customer 40. The 0 in CoIntestato asks for none: the
    // case that finds just M1 and 40 is written.
    const QString cointestatario =
        QStringLiteral("INSERT INTO Cointestatari (CoMandato, CoCliente, CoIntestato) VALUES ('M1', 40, 0)");
    // controlla does two jobs: it compares the row of now with the one read before, and an
    // unchanged result is what counts as this transaction's reading.
    const auto riletto = [&] { EXPECT_EQ(mandato.controlla(dati()).stato, RecordLetto::Stato::Invariato); };
    // A record narrowed to its key and one field.
    const RecordLetto prodotto =
        RecordLetto::leggi(dati(), QStringLiteral("(SELECT ManMandato, ManProdotto FROM Mandati)"),
                           {QStringLiteral("ManMandato")}, {dao::Value(QStringLiteral("M1"))});
    // Only the key and ManProdotto are compared, yet the cases below show that this opens both a
    // change to M1 and a new row under it.
    const auto rilettoIlProdotto = [&] {
        EXPECT_EQ(prodotto.controlla(dati()).stato, RecordLetto::Stato::Invariato);
    };
    // Found by the identity the row has now, as a screen that loaded it just before.
    const auto esiste = [&](const char *tabella, const char *colonna, const dao::Value &v) {
        // Captured by copy, since the function returned here runs later, in the loop, when the
        // arguments of this call are gone. The identity is looked up at each run, so it is the one
        // the row has at that moment.
        return [=, this] {
            const QString t = QLatin1String(tabella), c = QLatin1String(colonna);
            EXPECT_TRUE(RigaEsiste(dati(), t, c, v, nivaro::IdentitaRiga(dati(), t, c, v)));
        };
    };
    // A row moved under another parent needs that parent found, as a new row does.
    const auto conP2 = [&](const std::function<void()> &prima) {
        // prima is copied too: it may be a temporary std::function made from a lambda written in
        // the table below.
        return [=] {
            prima();
            esiste("TabProdotti", "Codice", QStringLiteral("P2"))();
        };
    };
    // Neighbouring cases often differ in one condition only. The first two make the same change
    // after the same reading of M1, and finding P2 or not decides between written and refused.
    const std::vector<Caso> casi = {
        {"mandato riletto, cambiato", conP2(riletto), cambiaProdotto, {}},
        {"mandato riletto, dato a un prodotto mai ritrovato", riletto, cambiaProdotto,
         QStringLiteral("TabProdotti con Codice = P2")},
        {"solo il prodotto del mandato riletto, cambiato", conP2(rilettoIlProdotto), cambiaProdotto, {}},
        {"letto solo all'apertura", [] {}, cambiaProdotto, QStringLiteral("Mandati con ManMandato = M1")},
        {"movimento sotto il mandato riletto", riletto, movimento, {}},
        {"movimento sotto il mandato trovato",
         esiste("Mandati", "ManMandato", QStringLiteral("M1")),
         movimento,
         {}},
        {"movimento sotto nulla di ritrovato", [] {}, movimento,
         QStringLiteral("Mandati con ManMandato = M1")},
        // The mandate the screen loaded was another row: the one under the code now is not it.
        {"movimento sotto un altro mandato dallo stesso codice",
         [&] {
             // Asks for an identity the row does not have: if it is 1 now, 2 is asked for.
             // RigaEsiste answers false, and the failed search does not count as finding M1, so
             // the movement is refused.
             const dao::Value m1(QStringLiteral("M1"));
             const long long ora =
                 nivaro::IdentitaRiga(dati(), QStringLiteral("Mandati"), QStringLiteral("ManMandato"), m1);
             EXPECT_FALSE(
                 RigaEsiste(dati(), QStringLiteral("Mandati"), QStringLiteral("ManMandato"), m1, ora + 1));
         },
         movimento, QStringLiteral("Mandati con ManMandato = M1")},
        {"movimento sotto il mandato trovato per codice, dichiarato",
         [&] {
             // No identity is passed here: the code alone is enough for a row under the mandate
             // when the search is made through this function.
             EXPECT_TRUE(nivaro::RigaEsistePerCodice(dati(), QStringLiteral("Mandati"),
                                                     QStringLiteral("ManMandato"),
                                                     dao::Value(QStringLiteral("M1")), "Prova"));
         },
         movimento,
         {}},
        {"cointestatario con mandato e cliente trovati",
         [&] {
             esiste("Mandati", "ManMandato", QStringLiteral("M1"))();
             esiste("Clienti", "CliCodice", dao::Value(40L))();
         },
         cointestatario,
         {}},
        {"cointestatario senza il cliente", riletto, cointestatario,
         QStringLiteral("Clienti con CliCodice = 40")},
        // Found by its key only, nothing of it compared: rows may hang on it, but it is not read again.
        {"mandato trovato, poi cambiato", esiste("Mandati", "ManMandato", QStringLiteral("M1")),
         cambiaProdotto, QStringLiteral("Mandati con ManMandato = M1")},
        // Read again as shown, the mandate is the row the screen read only when its identity is
        // compared too: a mandate made again with the same values would pass the values alone.
        {"movimento sotto il mandato riletto nei soli valori mostrati",
         [&] {
             // The answer is true and the movement is still refused: equal values do not prove
             // that this is the same row.
             EXPECT_TRUE(nivaro::RigaComeMostrata(dati(), QStringLiteral("Mandati"),
                                                  {QStringLiteral("ManMandato")}, {QStringLiteral("M1")},
                                                  {QStringLiteral("ManProdotto")}, {QStringLiteral("P1")}));
         },
         movimento, QStringLiteral("Mandati con ManMandato = M1")},
        {"movimento sotto il mandato riletto con la sua identita'",
         [&] {
             // The identity goes in as one more compared column, rowid, beside the values shown.
             EXPECT_TRUE(nivaro::RigaComeMostrata(dati(), QStringLiteral("Mandati"),
                                                  {QStringLiteral("ManMandato")}, {QStringLiteral("M1")},
                                                  {QStringLiteral("ManProdotto"), QStringLiteral("rowid")},
                                                  {QStringLiteral("P1"), dao::Value(mandato.identita())}));
         },
         movimento,
         {}},
        {"movimento sotto un altro mandato con gli stessi valori",
         [&] {
             // ManProdotto agrees but rowid does not: with an identity of 1, 101 is compared. One
             // differing column makes the whole answer false, and nothing is registered that a
             // movement could hang on.
             EXPECT_FALSE(nivaro::RigaComeMostrata(
                 dati(), QStringLiteral("Mandati"), {QStringLiteral("ManMandato")}, {QStringLiteral("M1")},
                 {QStringLiteral("ManProdotto"), QStringLiteral("rowid")},
                 {QStringLiteral("P1"), dao::Value(mandato.identita() + 100)}));
         },
         movimento, QStringLiteral("Mandati con ManMandato = M1")},
        {"movimento sotto il solo prodotto del mandato riletto", rilettoIlProdotto, movimento, {}},
        {"mandato trovato col prodotto mostrato, cambiato",
         conP2([&] {
             // The same comparison that is too little for a row under the mandate is enough to
             // change the mandate itself, once P2 is found as well.
             EXPECT_TRUE(nivaro::RigaComeMostrata(dati(), QStringLiteral("Mandati"),
                                                  {QStringLiteral("ManMandato")}, {QStringLiteral("M1")},
                                                  {QStringLiteral("ManProdotto")}, {QStringLiteral("P1")}));
         }),
         cambiaProdotto,
         {}},
        {"collegato a un cliente trovato",
         [&] {
             // CoIntestato is 40 this time, a second customer beside the 5 in CoCliente, so both
             // have to be found along with M1.
             esiste("Mandati", "ManMandato", QStringLiteral("M1"))();
             esiste("Clienti", "CliCodice", dao::Value(5L))();
             esiste("Clienti", "CliCodice", dao::Value(40L))();
         },
         QStringLiteral("INSERT INTO Cointestatari (CoMandato, CoCliente, CoIntestato) VALUES ('M1', 5, 40)"),
         {}},
        {"collegato a un cliente mai ritrovato",
         [&] {
             // Customer 5 is found and 40 is not: the refusal has to name the one reached through
             // CoIntestato.
             esiste("Mandati", "ManMandato", QStringLiteral("M1"))();
             esiste("Clienti", "CliCodice", dao::Value(5L))();
         },
         QStringLiteral("INSERT INTO Cointestatari (CoMandato, CoCliente, CoIntestato) VALUES ('M1', 5, 40)"),
         QStringLiteral("Clienti con CliCodice = 40")},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.come);
        QString errore;
        try {
            // Readings count for their own transaction only. The case read only at opening comes
            // after cases that checked M1, and it is refused all the same.
            dao::Transaction t(dati());
            c.controlla();
            dati().execute(c.scrittura);
            t.rollback(); // each case starts from the same book
        } catch (const dao::Error &e) {
            // Any other database error fails the case here, so a mistyped statement cannot pass
            // for a refusal.
            EXPECT_EQ(e.number(), dao::err::UncheckedWrite);
            errore = e.text();
        }
        // The empty text needs its own branch: contains() with an empty string is true for any
        // text, so a refused write would pass as a written one.
        if (c.rifiutoSu.isEmpty())
            EXPECT_TRUE(errore.isEmpty()) << errore.toStdString();
        else
            EXPECT_TRUE(errore.contains(c.rifiutoSu)) << errore.toStdString();
        // Holds on both paths: a written case was rolled back by hand, and a refused one left the
        // block with its transaction uncommitted.
        EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM Mandati WHERE ManProdotto = 'P1'")), 1);
        EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM Movimenti")), 0);
        EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM Cointestatari")), 0);
    }
}

// The user saw the mandate with product P1; another operator then changes it. Read again in the
// save's transaction, it is not as the user saw it: it does not count as read, and a write to it
// is refused whatever the save does with the comparison's answer.
TEST_F(GuardiaLibro, UnaRigaCambiataDopoLaLetturaNonSiScrive)
{
    const struct {
        const char *come;
        const char *cambio; // the other operator's change, after the user's read
        std::function<void(const RecordLetto &)> rilegge;
    } casi[] = {
        {"record intero", "UPDATE Mandati SET ManNote = 'DI UN ALTRO' WHERE ManMandato = 'M1'",
         [this](const RecordLetto &r) {
             // The record was read whole, so a change to ManNote alone is enough for Cambiato.
             EXPECT_EQ(r.controlla(dati()).stato, RecordLetto::Stato::Cambiato);
         }},
        {"riga sostituita", "UPDATE Mandati SET ManProdotto = 'P2' WHERE ManMandato = 'M1'",
         [this](const RecordLetto &r) {
             EXPECT_EQ(r.controlla(dati()).stato, RecordLetto::Stato::Cambiato);
         }},
        {"colonna mostrata", "UPDATE Mandati SET ManProdotto = 'P2' WHERE ManMandato = 'M1'",
         [this](const RecordLetto &) {
             // The record passed in is not used: the row is compared with the P1 that the seed and
             // the reset at the end of the loop put there.
             EXPECT_FALSE(nivaro::RigaComeMostrata(dati(), QStringLiteral("Mandati"),
                                                   {QStringLiteral("ManMandato")}, {QStringLiteral("M1")},
                                                   {QStringLiteral("ManProdotto")}, {QStringLiteral("P1")}));
         }},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.come);
        const RecordLetto letto =
            RecordLetto::leggi(dati(), QStringLiteral("Mandati"), {QStringLiteral("ManMandato")},
                               {dao::Value(QStringLiteral("M1"))});
        // Falls between the first reading and the transaction, so rilegge meets a row that has
        // already changed.
        esegui(QLatin1String(c.cambio));
        int errore = 0;
        try {
            dao::Transaction t(dati());
            c.rilegge(letto);
            // Writes ManNote even where the other operator changed ManProdotto: the refusal
            // concerns the row, not the column.
            dati().execute(QStringLiteral("UPDATE Mandati SET ManNote = 'MIA' WHERE ManMandato = 'M1'"));
            t.commit();
        } catch (const dao::Error &e) {
            errore = e.number();
        }
        EXPECT_EQ(errore, dao::err::UncheckedWrite);
        EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM Mandati WHERE ManNote = 'MIA'")), 0);
        // Puts both columns back. Without it the third case would start from P2, and its change to
        // P2 would change nothing.
        esegui(
            QStringLiteral("UPDATE Mandati SET ManProdotto = 'P1', ManNote = NULL WHERE ManMandato = 'M1'"));
    }
    // A registration that compares nothing cannot be asked for, nor keys found by values alone.
    dao::Transaction t(dati());
    EXPECT_THROW(nivaro::ComeMostrata(QStringLiteral("Mandati"), {}, {}), dao::Error);
    // The last argument asks for the key to count as found, and that needs rowid among the
    // compared columns; the accepted call below differs in just that.
    EXPECT_THROW(nivaro::ComeMostrata(QStringLiteral("Mandati"), {QStringLiteral("ManProdotto")},
                                      {QStringLiteral("P1")}, {QStringLiteral("ManMandato")}),
                 dao::Error);
    EXPECT_NO_THROW(nivaro::ComeMostrata(
        QStringLiteral("Mandati"), {QStringLiteral("ManProdotto"), QStringLiteral("rowid")},
        {QStringLiteral("P1"), dao::Value(1)}, {QStringLiteral("ManMandato")}));
}

// As the program opens its files: an extract copied into this copy's own work table and the save
// of a shared row in one transaction. The copy passes whatever its rows and however it is written;
// the save is watched as if it were alone, before or after the copy: refused unless the
// transaction read its row again, and then nothing of the transaction, copy included, is written.
TEST_F(GuardiaLibro, LaCopiaNelLavoroPassaLaScritturaCondivisaNellaStessaTransazioneResta)
{
    // Thirty movements under M1, dated 45001 to 45030: the extract's size, which the counts below
    // expect.
    for (int m = 1; m <= 30; ++m)
        esegui(QStringLiteral("INSERT INTO Movimenti (MovCodice, MovMandato, MovCausale, MovData) VALUES (?, "
                              "'M1', '001', ?)"),
               {dao::Value(static_cast<long long>(m)), dao::Value(45000.0 + m)});
    apri();
    nivaro::AccendiGuardia(*nivaro::gWsDati, true);
    const dao::Database work = nivaro::gDbWork;
    const dao::Database libro = nivaro::gDbDati;
    // With SELECT * the copy works only while MovCliente has as many columns as Movimenti.
    const QString estratto =
        QStringLiteral("INSERT INTO MovCliente SELECT * FROM Movimenti WHERE MovMandato = ?");
    const dao::Params mandato{dao::Value(QStringLiteral("M1"))};
    struct Copia {
        const char *come;
        std::function<void()> scrivi;
    };
    // Four ways of writing the copy. Each has to end with exactly 30 rows, since one count checks
    // them all.
    const std::vector<Copia> copie = {
        {"in blocco", [&] { work.execute(estratto, mandato); }},
        {"svuotata e riempita",
         [&] {
             work.execute(estratto, mandato);
             work.execute(QStringLiteral("DELETE FROM MovCliente"));
             work.execute(estratto, mandato);
         }},
        {"saltando i doppi",
         [&] {
             // The second call meets the 30 rows of the first and skips them, so the table ends at
             // 30 and not at 60.
             work.executeSkippingDuplicates(estratto, mandato);
             work.executeSkippingDuplicates(estratto, mandato);
         }},
        {"riga per riga",
         [&] {
             dao::Recordset rs = work.openRecordset(QStringLiteral("MovCliente"), dao::RecordsetType::Table);
             for (int m = 1; m <= 30; ++m) {
                 rs.addNew();
                 rs.setField(QStringLiteral("MovCodice"), dao::Value(static_cast<long long>(m)));
                 rs.setField(QStringLiteral("MovMandato"), dao::Value(QStringLiteral("M1")));
                 rs.update();
             }
         }},
    };
    // Gives each of the 16 runs (4 copies, 2 orders, read again or not) a name of its own, ROSSI 1
    // to ROSSI 16, so the count by name cannot find an earlier run's save.
    int salvati = 0;
    for (const Copia &c : copie)
        for (const bool copiaPrima : {true, false})
            for (const bool riletto : {false, true}) {
                SCOPED_TRACE(testing::Message() << c.come << (copiaPrima ? ", copia prima" : ", copia dopo")
                                                << (riletto ? ", cliente riletto" : ", cliente non riletto"));
                // Emptied before the transaction opens, so the 0 expected after a refusal cannot
                // be spoiled by the run before.
                work.execute(QStringLiteral("DELETE FROM MovCliente"));
                // Read afresh in each run: an accepted run renames customer 5, and a record read
                // before that would come out as changed.
                const RecordLetto cliente = RecordLetto::leggi(
                    libro, QStringLiteral("Clienti"), {QStringLiteral("CliCodice")}, {dao::Value(5L)});
                const QString nome = QStringLiteral("ROSSI %1").arg(++salvati);
                const auto salva = [&] {
                    if (riletto) {
                        EXPECT_EQ(cliente.controlla(libro).stato, RecordLetto::Stato::Invariato);
                    }
                    libro.execute(QStringLiteral("UPDATE Clienti SET CliRagsoc = ? WHERE CliCodice = 5"),
                                  {dao::Value(nome)});
                };
                int errore = 0;
                try {
                    // Opened on libro, yet it covers what work writes too: after a refusal
                    // MovCliente is empty even when the copy ran first.
                    dao::Transaction t(libro);
                    if (copiaPrima) c.scrivi();
                    salva();
                    if (!copiaPrima) c.scrivi();
                    t.commit();
                } catch (const dao::Error &e) {
                    errore = e.number();
                }
                EXPECT_EQ(errore, riletto ? 0 : dao::err::UncheckedWrite);
                EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM MovCliente")), riletto ? 30 : 0);
                EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM Clienti WHERE CliRagsoc = ?"),
                                {dao::Value(nome)}),
                          riletto ? 1 : 0);
            }
}

// The program's own opening turns the guard on as its switch says.
TEST_F(GuardiaLibro, LAperturaDelProgrammaLaAccendeComeDiceIlSuoInterruttore)
{
    const QByteArray prima = qgetenv("NIVARO_GUARDIA");
    // qgetenv gives an empty value both for a variable that is unset and for one set to nothing.
    // This flag tells them apart, so the end of the test can put back the right one.
    const bool cera = qEnvironmentVariableIsSet("NIVARO_GUARDIA");
    for (const bool accesa : {true, false}) {
        SCOPED_TRACE(accesa);
        // Set before apri(), because the opening is what reads the switch.
        qputenv("NIVARO_GUARDIA", accesa ? "1" : "0");
        apri();
        ASSERT_NE(nivaro::gWsDati, nullptr);
        EXPECT_EQ(dao::guardiaAttiva(*nivaro::gWsDati), accesa);
        int errore = 0;
        {
            // Never committed: leaving the block undoes the update, so P1 is still counted once
            // below even in the round where the guard is off and the write goes through.
            dao::Transaction t(nivaro::gDbDati);
            try {
                nivaro::gDbDati.execute(QStringLiteral("UPDATE Mandati SET ManProdotto = 'P2'"));
            } catch (const dao::Error &e) {
                errore = e.number();
            }
        }
        EXPECT_EQ(errore, accesa ? dao::err::UncheckedWrite : 0);
        EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM Mandati WHERE ManProdotto = 'P1'")), 1);
        // Closed in each round so that the next apri() opens again under the other value of the
        // switch.
        nivaro::ChiudiDataBase();
        fx->riapri();
    }
    if (cera)
        qputenv("NIVARO_GUARDIA", prima);
    else
        qunsetenv("NIVARO_GUARDIA");
}

} // namespace
