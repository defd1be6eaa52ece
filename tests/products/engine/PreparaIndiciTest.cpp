// The special rows the price-index screen prepares as it opens: order rows for products of the
// mode's kind without any price row, manual current prices only for securities, all or nothing.
#include "support/Libro.h"
#include "support/QStringPrinter.h"

#include "platform/dao/Error.h"
#include "products/engine/PreparaIndici.h"
#include "products/engine/RigheIndici.h"

#include <gtest/gtest.h>

using namespace nivaro;

namespace
{

// SetUp gives each category type products with and without Indici rows. The tests run the
// preparation and compare a text dump of the whole table, so an unwanted insert or delete shows up
// as well as a missing one.
class PreparaIndiciTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        esegui("DELETE FROM TabCategorie");
        esegui(
            "INSERT INTO TabCategorie (Codice, Tipo) VALUES ('FONDI', 'N'), ('LIQ', 'S'), ('TITOLI', 'T')");
        prodotto("NUOVO", "FONDI", 0, "USD");
        // The blank currency makes the new order row fall back to the euro code passed in.
        // NoIndici 2 does not keep the product out, whereas LIBERO with 1 gets no row.
        prodotto("SENZAMON", "FONDI", 2, " ");
        prodotto("LIBERO", "FONDI", 1, "EUR");
        prodotto("PREZZATO", "FONDI", 0, "EUR"); // prices but no order row: left so
        prodotto("CONTO", "LIQ", 0, "EUR");
        prodotto("BTP", "TITOLI", 0, "EUR");
        prodotto("BOT", "TITOLI", 0, "EUR");
        // Day 2 is the order row and day 109574 the manual current price. PREZZATO and CONTO are
        // not securities and must lose the latter; BOT is one and keeps its 99.5.
        esegui("INSERT INTO Indici (IndProdotto, IndData, IndValore, IndMoneta, IndValoreMon) VALUES "
               "('PREZZATO', 45000, 10, 'EUR', 10), ('PREZZATO', 109574, 11, 'EUR', 11), "
               "('CONTO', 2, 4, 'EUR', 0), ('CONTO', 109574, 1, 'EUR', 1), "
               "('BOT', 2, 1, 'EUR', 0), ('BOT', 109574, 99.5, 'EUR', 99.5)");
    }
    void esegui(const char *sql) { libro.db.esegui(QString::fromLatin1(sql)); }
    void prodotto(const char *codice, const char *categoria, int noIndici, const char *moneta)
    {
        libro.db.esegui(
            QStringLiteral("INSERT INTO TabProdotti (Codice, Descrizione, Categoria, NoIndici, Moneta) "
                           "VALUES (?, ?, ?, ?, ?)"),
            {QString::fromLatin1(codice), QStringLiteral("PRODOTTO ") + QString::fromLatin1(codice),
             QString::fromLatin1(categoria), noIndici, QString::fromLatin1(moneta)});
    }
    // Reads every row as "product day value currency". Decimals appear with a comma, so 99.5 is
    // compared as "99,5".
    QStringList indici()
    {
        QStringList r;
        dao::Recordset rs = libro.db.dati().openRecordset(
            QStringLiteral(
                "SELECT IndProdotto, IndData, IndValore, IndMoneta FROM Indici ORDER BY IndProdotto, "
                "IndData"),
            dao::RecordsetType::Snapshot);
        for (; !rs.eof(); rs.moveNext())
            r << QStringLiteral("%1 %2 %3 %4")
                     .arg(rs.field(0).toString(), rs.field(1).toString(), rs.field(2).toString(),
                          rs.field(3).toString());
        return r;
    }

    testsupport::Libro libro;
};

TEST_F(PreparaIndiciTest, OrderRowsForTheModesKindAndManualPricesOnlyForSecurities)
{
    const QStringList comuni{"BOT 2 1 EUR", "BOT 109574 99,5 EUR", "CONTO 2 4 EUR"};
    // New order rows get 999999999, which sorts them after the placed products. PREZZATO gets none
    // because it already has a price, and BTP gets one only when the securities mode opens.
    const struct {
        int modo;
        QStringList nuove;
    } casi[] = {
        {kModoDatato, {"NUOVO 2 999999999 USD", "SENZAMON 2 999999999 EUR"}},
        {kModoTitoli, {"BTP 2 999999999 EUR"}},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.modo);
        // The same book for each mode.
        libro.db.esegui(QStringLiteral("DELETE FROM Indici"));
        libro.db.esegui(QStringLiteral("DELETE FROM TabProdotti"));
        // The framework calls SetUp once per test, so the loop calls it again by hand. The tables
        // are emptied first, or the same products and rows would be inserted twice.
        SetUp();
        PreparaRigheIndici(libro.db.dati(), c.modo, QStringLiteral("EUR"));
        QStringList atteso = comuni + c.nuove + QStringList{"PREZZATO 45000 10 EUR"};
        // The expected list is joined from parts and not in table order, so both sides are sorted
        // before comparing.
        atteso.sort();
        QStringList fatto = indici();
        fatto.sort();
        // The manual prices of the fund and of the account go, whichever mode opens.
        EXPECT_EQ(fatto, atteso);
        // A second opening changes nothing more.
        PreparaRigheIndici(libro.db.dati(), c.modo, QStringLiteral("EUR"));
        // The products that had no row now have their order row, so the second run finds nothing
        // to add and no manual price left to delete.
        QStringList ancora = indici();
        ancora.sort();
        EXPECT_EQ(ancora, atteso);
    }
}

TEST_F(PreparaIndiciTest, AFailureLeavesIndiciAsItWas)
{
    const QStringList prima = indici();
    // The fixture holds manual prices to delete, so the trigger is sure to fire. Its ABORT makes
    // the delete fail inside the preparation.
    libro.db.esegui(QStringLiteral(
        "CREATE TRIGGER guasto BEFORE DELETE ON Indici BEGIN SELECT RAISE(ABORT, 'file bloccato'); END"));
    EXPECT_THROW(PreparaRigheIndici(libro.db.dati(), kModoDatato, QStringLiteral("EUR")), dao::Error);
    EXPECT_EQ(indici(), prima) << "the order rows added before the failure are gone too";
}

TEST_F(PreparaIndiciTest, ExportProductCheck)
{
    // A blank code counts as absent. Trailing spaces and letter case do not matter in the lookup:
    // "BTP " and "btp" both find the product.
    const struct {
        const char *codice;
        bool assente;
        const char *descrizione;
    } casi[] = {
        {"  ", true, ""}, {"BTP ", false, "PRODOTTO BTP"}, {"btp", false, "PRODOTTO BTP"}, {"XYZ", true, ""}};
    for (const auto &c : casi) {
        // Declared inside the loop, so a description found for one code cannot pass for the result
        // of the next.
        QString descrizione;
        EXPECT_EQ(ProdottoAssente(libro.db.dati(), QString::fromLatin1(c.codice), descrizione), c.assente)
            << c.codice;
        EXPECT_EQ(descrizione, c.descrizione) << c.codice;
    }
}

} // namespace
