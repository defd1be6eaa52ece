/*
 * Tests the move of mandates between two clients against a database the fixture fills. A test
 * hands over the mandate lists as they should stand afterwards for both clients; the move brings
 * the holder rows into line with them and rewrites the clients' category. Results are read back
 * from the tables as text, so a test can compare the whole holder table in one go. Refusals and
 * database failures must leave those tables as they were.
 */
#include "AmbienteMandati.h"

#include "mandates/engine/SpostaMandati.h"

using namespace nivaro;
using namespace testmandati;

namespace
{

// GoogleTest builds a new fixture for each test, so the constructor's clients and mandates are the
// starting point of them all: client 5 holds A1, A2 and C1, client 40 holds B1 and C1.
class SpostaMandatiTest : public AmbienteMandati
{
  protected:
    SpostaMandatiTest()
    {
        libro.cliente(5, QStringLiteral("ROSSI MARIO"));
        libro.cliente(40, QStringLiteral("VERDI LUCA"));
        libro.prodotto(QStringLiteral("FONDO"));
        libro.mandato(QStringLiteral("A1"), QStringLiteral("FONDO"), 5);
        libro.mandato(QStringLiteral("A2"), QStringLiteral("FONDO"), 5, 77);
        libro.mandato(QStringLiteral("B1"), QStringLiteral("FONDO"), 40);
        // Held by both.
        libro.mandato(QStringLiteral("C1"), QStringLiteral("FONDO"), 40);
        libro.db.esegui(
            QStringLiteral("INSERT INTO Cointestatari (CoMandato, CoCliente, CoIntestato, CoChiuso) "
                           "VALUES ('C1', 5, 12, 'N')"));
        // A successful move writes either an empty category or ZZZZZ, so starting from 'A' makes a
        // category that was never written stand out.
        libro.db.esegui(QStringLiteral("UPDATE Clienti SET CliCategoria = 'A'"));
    }
    // The move with the holder rows as they are now, as the screen reads them when it fills its lists.
    EsitoSpostamento sposta(std::int32_t primo, const QStringList &mandatiPrimo, std::int32_t secondo,
                            const QStringList &mandatiSecondo)
    {
        // The holder rows are read while the arguments are evaluated, so whatever a test changed
        // in the tables before this call is already in them.
        return SpostaMandati(dati(), primo, mandatiPrimo, secondo, mandatiSecondo,
                             IntestazioniLette(dati(), primo), IntestazioniLette(dati(), secondo));
    }
    QStringList codici(std::int32_t cliente)
    {
        QStringList t;
        for (const MandatoDelCliente &m : MandatiDelCliente(dati(), cliente))
            t << m.mandato;
        return t;
    }
    // The holder rows, "mandate:client:linked:closed", by mandate and client.
    QStringList intestatari()
    {
        QStringList righe;
        // The tests compare the result as an ordered list, so the sort is part of the expected
        // value. A blank closed flag shows as a trailing space, as in "C1:5:0: ".
        dao::Recordset rs = dati().openRecordset(
            QStringLiteral("SELECT CoMandato, CoCliente, CoIntestato, CoChiuso FROM Cointestatari "
                           "ORDER BY CoMandato, CoCliente"),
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
        const auto r = dati().firstRow(QStringLiteral("SELECT CliCategoria FROM Clienti WHERE CliCodice = ?"),
                                       {dao::Value(static_cast<long long>(cliente))});
        // Keeps a client with no row apart from a client whose category is empty, which is a valid
        // outcome of a move.
        return r ? (*r)[0].toString() : QStringLiteral("<none>");
    }
};

TEST_F(SpostaMandatiTest, ListsShowWhatTheProductTableKnows)
{
    // No product SPARITO is registered, so Z1 has a holder row yet must not appear in client 5's
    // list.
    libro.mandato(QStringLiteral("Z1"), QStringLiteral("SPARITO"), 5);
    EXPECT_EQ(codici(5), (QStringList{"A1", "A2", "C1"}));
    EXPECT_EQ(codici(40), (QStringList{"B1", "C1"}));
    const std::vector<MandatoDelCliente> m = MandatiDelCliente(dati(), 40);
    // Mandate and product are padded to nine characters here: "B1" gets seven spaces, "FONDO"
    // four. A longer mandate code is not cut, it pushes the rest to the right.
    EXPECT_EQ(TestoRigaSpostamento(m[0], 9), "B1       -FONDO    -FONDO");
    EXPECT_EQ(
        TestoRigaSpostamento({QStringLiteral("LUNGHISSIMO1"), QStringLiteral("P"), QStringLiteral("D")}, 9),
        "LUNGHISSIMO1-P        -D");
}

TEST_F(SpostaMandatiTest, MovesAsTheListsEnd)
{
    struct Caso {
        const char *nome;
        QStringList primo, secondo;
        QStringList righe;
        const char *cat5, *cat40;
    };
    // A mandate that changes hands gets linked 0 and a blank closed flag, while A2 staying with
    // client 5 keeps its 77. C1, listed on both sides, ends with client 5 alone and its linked 12
    // becomes 0. A client left without mandates gets ZZZZZ.
    const std::vector<Caso> casi = {
        {"nothing moved: the shared mandate goes to the first client",
         {"A1", "A2", "C1"},
         {"B1", "C1"},
         {"A1:5:0:N", "A2:5:77:N", "B1:40:0:N", "C1:5:0: "},
         "",
         ""},
        {"everything to the second client",
         {},
         {"A1", "A2", "B1", "C1"},
         {"A1:40:0: ", "A2:40:0: ", "B1:40:0:N", "C1:40:0:N"},
         "ZZZZZ",
         ""},
        {"one each way",
         {"A2", "B1", "C1"},
         {"A1", "C1"},
         {"A1:40:0: ", "A2:5:77:N", "B1:5:0: ", "C1:5:0: "},
         "",
         ""},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        // Holder rows start afresh for each case but categories carry over: the third case finds
        // client 5 at ZZZZZ from the second and must bring it back to empty.
        libro.db.esegui(QStringLiteral("DELETE FROM Cointestatari"));
        libro.db.esegui(
            QStringLiteral("INSERT INTO Cointestatari (CoMandato, CoCliente, CoIntestato, CoChiuso) "
                           "VALUES ('A1', 5, 0, 'N'), ('A2', 5, 77, 'N'), ('B1', 40, 0, 'N'), "
                           "('C1', 40, 0, 'N'), ('C1', 5, 12, 'N')"));
        const EsitoSpostamento e = sposta(5, c.primo, 40, c.secondo);
        EXPECT_TRUE(e.riuscito) << e.messaggio;
        EXPECT_EQ(intestatari(), c.righe);
        EXPECT_EQ(categoria(5), QLatin1String(c.cat5));
        EXPECT_EQ(categoria(40), QLatin1String(c.cat40));
    }
}

TEST_F(SpostaMandatiTest, AClientWithUnlistedMandatesStaysOpen)
{
    libro.mandato(QStringLiteral("Z1"), QStringLiteral("SPARITO"), 5);
    // Client 5's list is empty, but the unlisted Z1 still belongs to it: that is the one row
    // counted below, and it keeps the category from becoming ZZZZZ.
    ASSERT_TRUE(sposta(5, {}, 40, {"A1", "A2", "B1", "C1"}).riuscito);
    EXPECT_EQ(categoria(5), "");
    EXPECT_EQ(libro.conta(QStringLiteral("SELECT COUNT(*) FROM Cointestatari WHERE CoCliente = 5")), 1);
}

TEST_F(SpostaMandatiTest, RefusedOrFailedMovesWriteNothing)
{
    // Compared once at the end, so it covers the four refusals as well as the failed update.
    const QStringList prima = intestatari();
    struct Caso {
        std::int32_t primo, secondo;
    };
    // The same client twice, a zero code on either side, and 99, which the fixture never
    // registers.
    for (const Caso &c : {Caso{5, 5}, Caso{0, 40}, Caso{5, 0}, Caso{5, 99}}) {
        const EsitoSpostamento e = sposta(c.primo, {"A1"}, c.secondo, {"B1"});
        EXPECT_FALSE(e.riuscito) << c.primo << '/' << c.secondo;
        EXPECT_EQ(e.messaggio, "INDICARE DUE CLIENTI ESISTENTI E DIVERSI");
    }
    // In SQLite, ABORT undoes just the statement that fails and leaves the transaction open.
    // Finding the holder rows unchanged therefore shows that the move as a whole left nothing
    // behind.
    libro.db.esegui(QStringLiteral("CREATE TRIGGER guasto BEFORE UPDATE ON Clienti BEGIN SELECT RAISE(ABORT, "
                                   "'riga bloccata'); END"));
    const EsitoSpostamento e = sposta(5, {}, 40, {"A1", "A2", "B1", "C1"});
    EXPECT_FALSE(e.riuscito);
    EXPECT_TRUE(e.messaggio.startsWith(QStringLiteral("ERRORI IN FASE DI AGGIORNAMENTO\n")));
    EXPECT_TRUE(e.messaggio.contains(QStringLiteral("riga bloccata")));
    EXPECT_EQ(intestatari(), prima);
    EXPECT_EQ(categoria(5), "A");
}

} // namespace
