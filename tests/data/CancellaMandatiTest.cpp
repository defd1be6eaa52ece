/*
 * Checks that deleting mandates removes their rows from every table that names them, and nothing
 * else. Two mandates of one product get the same set of rows, so one can be deleted while the
 * other serves as the control. The row counts of a mandate, taken before and after, show what
 * went, what stayed, and that a failed deletion leaves everything as it was.
 */
#include "support/Libro.h"
#include "support/QStringPrinter.h"

#include "data/CancellaMandati.h"
#include "platform/dao/Error.h"

#include <gtest/gtest.h>

using namespace nivaro;
using testsupport::D;

namespace
{

class CancellazioneMandati : public ::testing::Test
{
  protected:
    CancellazioneMandati()
    {
        libro.prodotto(QStringLiteral("P1"));
        // Sends the second movement to Movimenti_AZ, so each mandate has one movement in each of
        // the two tables.
        const testsupport::DettagliMovimento az{.tabella = QStringLiteral("Movimenti_AZ")};
        for (const QString &m : {QStringLiteral("M1"), QStringLiteral("M2")}) {
            libro.mandato(m, QStringLiteral("P1"));
            libro.versamento(m, D, 1000, 100);
            libro.versamento(m, D + 1, 500, 50, az);
            libro.rataPiano(m, 3, 100, D);
            libro.cedola(m, D + 90, 2, 10);
            libro.db.esegui(
                QStringLiteral("INSERT INTO PersPortafoglio (PpCliente, PpMandato) VALUES (1, ?)"), {m});
            libro.db.esegui(
                QStringLiteral("INSERT INTO FondiPensione (FpMandato, FpImporto1) VALUES (?, 100)"), {m});
        }
    }

    // Rows left of a mandate in each table that names it.
    std::vector<long long> righe(const QString &m)
    {
        // The counts follow the order of the queries. There are eight, and the tests compare with
        // a vector of eight zeros, so a table added here changes that number too.
        std::vector<long long> r;
        for (const char *sql : {"SELECT Count(*) FROM Movimenti WHERE MovMandato = ?",
                                "SELECT Count(*) FROM Movimenti_AZ WHERE MovMandato = ?",
                                "SELECT Count(*) FROM Cointestatari WHERE CoMandato = ?",
                                "SELECT Count(*) FROM MandatiPac WHERE PacMandato = ?",
                                "SELECT Count(*) FROM Cedole WHERE CeMandato = ?",
                                "SELECT Count(*) FROM PersPortafoglio WHERE PpMandato = ?",
                                "SELECT Count(*) FROM FondiPensione WHERE FpMandato = ?",
                                "SELECT Count(*) FROM Mandati WHERE ManMandato = ?"})
            r.push_back(libro.conta(QString::fromLatin1(sql), {m}));
        return r;
    }

    testsupport::Libro libro;
};

TEST_F(CancellazioneMandati, OneMandateGoesFromEveryTableAndTheOtherOfTheSameProductStays)
{
    // Lower case and a trailing blank are deliberate: the choice must still find M1.
    const SceltaMandati m1 = SceltaMandati::mandato(QStringLiteral("m1 "));
    // Counting deletes nothing: the real deletion below still finds the mandate and its movements.
    const ContoMandati previsto = ContaMandati(libro.db.dati(), m1);
    EXPECT_EQ(previsto.mandati, 1);
    EXPECT_EQ(previsto.movimentiDi(QStringLiteral("Movimenti")), 1);
    // The table name is matched without regard to case.
    EXPECT_EQ(previsto.movimentiDi(QStringLiteral("movimenti_az")), 1);

    // Taken before the deletion, to be compared with the counts after it.
    const std::vector<long long> m2 = righe(QStringLiteral("M2"));
    const ContoMandati fatto = CancellaMandati(libro.db.dati(), m1);
    EXPECT_EQ(fatto.mandati, 1);
    // One movement from Movimenti and one from Movimenti_AZ; the rows of the other tables are not
    // part of this total.
    EXPECT_EQ(fatto.movimentiTotali(), 2);
    EXPECT_EQ(righe(QStringLiteral("M1")), std::vector<long long>(8, 0));
    EXPECT_EQ(righe(QStringLiteral("M2")), m2);
    EXPECT_EQ(libro.conta(QStringLiteral("SELECT Count(*) FROM TabProdotti")), 1);
}

TEST_F(CancellazioneMandati, MovementsOfAMandateWithoutItsRowStillGoAndAFailureUndoesEverything)
{
    // Rows left behind by a mandate row deleted elsewhere are still the mandate's.
    libro.db.esegui(QStringLiteral("DELETE FROM Mandati WHERE ManMandato = 'M1'"));
    // The code alone is enough to select the rows: with no row in Mandati, the dependent tables
    // must still be emptied.
    CancellaMandati(libro.db.dati(), SceltaMandati::mandato(QStringLiteral("M1")));
    EXPECT_EQ(righe(QStringLiteral("M1")), std::vector<long long>(8, 0));

    const std::vector<long long> m2 = righe(QStringLiteral("M2"));
    // The trigger makes any delete on Mandati fail. M1 is already gone, so choosing by product P1
    // reaches M2 alone.
    libro.db.esegui(QStringLiteral("CREATE TRIGGER guasto BEFORE DELETE ON Mandati "
                                   "BEGIN SELECT RAISE(ABORT, 'bloccato'); END"));
    EXPECT_THROW(CancellaMandati(libro.db.dati(), SceltaMandati::prodotto(QStringLiteral("P1"))), dao::Error);
    // Equal counts mean that whatever was deleted from the other tables before the failure has
    // been rolled back.
    EXPECT_EQ(righe(QStringLiteral("M2")), m2);
}

} // namespace
