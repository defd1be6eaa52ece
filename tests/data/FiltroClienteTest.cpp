/*
 * Checks the SQL conditions that pick a client's mandates and a statement type's categories, first
 * as text and then by running them. A Condizione holds SQL with question marks and the values that
 * fill them, so both must reach the query together. The first two tests need no database; the
 * exact comparison of the mandate condition fails on any rewording, even one that selects the same
 * rows. The last test queries a small ledger and compares the movements found.
 */
#include "data/FiltroCliente.h"

#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

using namespace nivaro;

namespace
{

// Which holder rows make a mandate the client's, for the options the four queries use.
TEST(FiltroCliente, MandatiDelClienteSecondoMarriageECollegati)
{
    const struct {
        // When true, the CoIntestato < 1 limit goes, so the client's own rows that carry a link
        // count too.
        bool marriage;
        // When true, rows of other holders linked to the client count as well, which takes a
        // second bound value.
        bool collegati;
        const char *sql;
        // One value for each question mark in sql; all of them are the client's code.
        size_t valori;
    } casi[] = {
        {false, false,
         "M IN (SELECT CoMandato FROM Cointestatari WHERE Cointestatari.CoCliente = ? AND "
         "Cointestatari.CoIntestato < 1)",
         1},
        {false, true,
         "M IN (SELECT CoMandato FROM Cointestatari WHERE (Cointestatari.CoCliente = ? AND "
         "Cointestatari.CoIntestato < 1) OR Cointestatari.CoIntestato = ?)",
         2},
        {true, true,
         "M IN (SELECT CoMandato FROM Cointestatari WHERE Cointestatari.CoCliente = ? OR "
         "Cointestatari.CoIntestato = ?)",
         2},
    };
    for (const auto &c : casi) {
        const Condizione m =
            FiltroCliente(7).conMarriage(c.marriage).conCollegati(c.collegati).mandatiDelCliente("M");
        EXPECT_EQ(m.sql, QString::fromLatin1(c.sql)) << c.marriage << c.collegati;
        ASSERT_EQ(m.params.size(), c.valori);
        for (const dao::Value &v : m.params)
            EXPECT_EQ(v.toLong(), 7);
    }
}

TEST(FiltroCliente, TipoEstrattoTuttoNonRestringe)
{
    for (const char *tutto : {"", "TUTTO", "TUTTI"})
        EXPECT_TRUE(FiltroCliente(1).perTipoEstratto(QString::fromLatin1(tutto)).categorie().vuota())
            << tutto;
    // A real type is looked up through TabTipoEC and travels as a bound value, not inside the
    // text.
    const Condizione c = FiltroCliente(1).perTipoEstratto(QStringLiteral("AZION")).categorie();
    EXPECT_TRUE(c.sql.contains(QStringLiteral("TabTipoEC")));
    ASSERT_EQ(c.params.size(), 1u);
    EXPECT_EQ(c.params[0].toString(), QStringLiteral("AZION"));

    // The text must come back unchanged, with no dangling AND after the existing condition.
    QString sql = QStringLiteral("WHERE X");
    dao::Params valori;
    Aggiungi(sql, valori, FiltroCliente(1).perTipoEstratto(QStringLiteral("TUTTO")).categorie());
    EXPECT_EQ(sql, QStringLiteral("WHERE X")) << "an empty condition adds nothing";
}

} // namespace

#include "support/Libro.h"

namespace
{

// Client 7's holder rows against every variant: each movement is taken once, however many of its
// mandate's rows qualify.
TEST(FiltroCliente, HolderVariantsTakeEachMovementOnce)
{
    testsupport::Libro libro;
    libro.mandato(QStringLiteral("PROPRIO"), QStringLiteral("P1"), 7);
    libro.mandato(QStringLiteral("COINT3"), QStringLiteral("P1"), 7);
    // COINT3 ends with three holder rows, two of which qualify when links count: 7's own and 9's
    // linked to 7. A plain join would return its movements twice.
    libro.cointestatario(QStringLiteral("COINT3"), 8);
    libro.cointestatario(QStringLiteral("COINT3"), 9, 7); // a third holder linked to 7 as well
    libro.mandato(QStringLiteral("SUOCOLL"), QStringLiteral("P1"), 8);
    libro.cointestatario(QStringLiteral("SUOCOLL"), 7, 8);               // 7's row, linked to holder 8
    libro.mandato(QStringLiteral("ALTRUI"), QStringLiteral("P1"), 8, 7); // 8's row, linked to 7
    // Held by 8 with no link to 7, so no variant may return it.
    libro.mandato(QStringLiteral("ESTRANEO"), QStringLiteral("P1"), 8);
    // COINT3 gets two movements on purpose: both must be found, so removing duplicates by mandate
    // would be wrong too.
    for (const char *m : {"PROPRIO", "COINT3", "COINT3", "SUOCOLL", "ALTRUI", "ESTRANEO"})
        libro.versamento(QString::fromLatin1(m), testsupport::D, 100, 1);

    const struct {
        Intestazione intestazione;
        const char *nome;
        // Listed in the order the movements are inserted, which the query's ORDER BY MovCodice is
        // expected to reproduce.
        QStringList mandati;
    } casi[] = {
        {Intestazione::Proprie, "own rows", {"PROPRIO", "COINT3", "COINT3"}},
        {Intestazione::Marriage, "marriage", {"PROPRIO", "COINT3", "COINT3", "SUOCOLL", "ALTRUI"}},
        {Intestazione::Collegate, "own and linked to him", {"PROPRIO", "COINT3", "COINT3", "ALTRUI"}},
        {Intestazione::TutteSue, "every row of his", {"PROPRIO", "COINT3", "COINT3", "SUOCOLL"}},
    };
    for (const auto &c : casi) {
        const Condizione m = FiltroCliente::per(7, c.intestazione).mandatiDelCliente("Movimenti.MovMandato");
        dao::Recordset rs =
            libro.db.dati().openRecordset(QStringLiteral("SELECT MovMandato FROM Movimenti WHERE ") + m.sql +
                                              QStringLiteral(" ORDER BY MovCodice"),
                                          dao::RecordsetType::Snapshot, m.params);
        QStringList trovati;
        for (; !rs.eof(); rs.moveNext())
            trovati << rs.field(0).toString();
        EXPECT_EQ(trovati, c.mandati) << c.nome;
    }
}

} // namespace
