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
        bool marriage;
        bool collegati;
        const char *sql;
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
    const Condizione c = FiltroCliente(1).perTipoEstratto(QStringLiteral("AZION")).categorie();
    EXPECT_TRUE(c.sql.contains(QStringLiteral("TabTipoEC")));
    ASSERT_EQ(c.params.size(), 1u);
    EXPECT_EQ(c.params[0].toString(), QStringLiteral("AZION"));

    QString sql = QStringLiteral("WHERE X");
    dao::Params valori;
    Aggiungi(sql, valori, FiltroCliente(1).perTipoEstratto(QStringLiteral("TUTTO")).categorie());
    EXPECT_EQ(sql, QStringLiteral("WHERE X")) << "an empty condition adds nothing";
}

} // namespace
