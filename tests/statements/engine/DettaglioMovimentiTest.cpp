/*
 * Checks that DettaglioMovimenti writes one PrtCorpo row for each movement of the chosen mandates
 * and returns how many it wrote. The fixture fills the work table MovCliente with four movements
 * on two mandates and opens the output recordset. Each test then passes a mandate list and a
 * movement type, where an empty type means no filter, and compares the returned count, in two
 * tests also with what the table holds.
 */
#include "support/Libro.h"
#include "support/QStringPrinter.h"

#include "platform/vb/Date.h"
#include "statements/engine/DettaglioMovimenti.h"

#include <gtest/gtest.h>

using namespace nivaro;

namespace
{

double giorno(int anno, int mese, int g)
{
    return vb::DateSerial(anno, mese, g).serial();
}

// Movements of the situation's work table: a mandate of three holders with a payment, a
// withdrawal at exchange index 1 and a switch at 1.25; a mandate whose code holds an apostrophe.
class DettaglioMovimentiTest : public ::testing::Test
{
  protected:
    // The withdrawal of March is inserted before the payment of January, so insertion order
    // differs from date order and sorting is really tested. The codes follow insertion: withdrawal
    // 1, payment 2, switch 3, payment on D'A 4. The two updates of the exchange index rely on
    // them.
    void SetUp() override
    {
        libro.prodotto(QStringLiteral("0001"));
        libro.db.esegui(
            QStringLiteral("UPDATE TabProdotti SET Descrizione = 'FONDO UNO' WHERE Codice = '0001'"));
        libro.mandato(QStringLiteral("M1"), QStringLiteral("0001"), 1);
        libro.cointestatario(QStringLiteral("M1"), 2);
        libro.cointestatario(QStringLiteral("M1"), 3);
        libro.mandato(QStringLiteral("D'A"), QStringLiteral("0001"), 1);
        const testsupport::DettagliMovimento lavoro{
            .spese = 5, .commissioni = 2, .indice = 10, .tabella = QStringLiteral("MovCliente")};
        libro.prelievo(QStringLiteral("M1"), giorno(2024, 3, 1), 100, 2, lavoro);
        libro.versamento(QStringLiteral("M1"), giorno(2024, 1, 10), 1000, 100, lavoro);
        libro.switchUscita(QStringLiteral("M1"), giorno(2024, 4, 1), 50, 5, lavoro);
        libro.versamento(QStringLiteral("D'A"), giorno(2024, 2, 1), 300, 30, lavoro);
        libro.db.esegui(QStringLiteral("UPDATE MovCliente SET MovIndiceCmb = 1 WHERE MovCodice = 1"));
        libro.db.esegui(QStringLiteral(
            "UPDATE MovCliente SET MovIndiceCmb = 1.25, MovMonetaInd = 'USD' WHERE MovCodice = 3"));
        corpo = libro.db.work().openRecordset(QStringLiteral("PrtCorpo"));
    }

    // Sorting by rowid returns the rows in the order they were written, so the order itself can be
    // checked.
    QStringList righe() const
    {
        return libro.righe(
            QStringLiteral("SELECT CCampo1, CCampo2, CCampo3, CCampo4, CCampo5, CCampo6, CNumero1, "
                           "CNumero2, CNumero3, CNumero4, CNumero5, CNumero6 FROM PrtCorpo ORDER BY rowid"));
    }

    testsupport::Libro libro;
    dao::Recordset corpo;
};

// D'A comes last, as in the list passed, although it sorts before M1 and its payment of 1 February
// precedes M1's withdrawal of 1 March. Dates order the rows only within a mandate.
TEST_F(DettaglioMovimentiTest, OneRowPerMovementByMandateThenDate)
{
    const long n = DettaglioMovimenti(libro.db.work(), corpo, QStringLiteral("MovCliente"),
                                      {QStringLiteral("M1"), QStringLiteral("D'A")}, QString());
    corpo.close();
    EXPECT_EQ(n, 4);
    const QStringList r = righe();
    ASSERT_EQ(r.size(), 4) << "three holders still give one row per movement";
    EXPECT_TRUE(r[0].startsWith(QStringLiteral("2|M1|FONDO UNO|10/01/24|"))) << r[0];
    EXPECT_TRUE(r[0].endsWith(QStringLiteral("|1000|10|100|5|2|0"))) << "no exchange index gives 0: " << r[0];
    EXPECT_TRUE(r[1].startsWith(QStringLiteral("1|M1|FONDO UNO|01/03/24|"))) << r[1];
    EXPECT_TRUE(r[1].endsWith(QStringLiteral("|-100|10|-2|5|2|0")))
        << "a withdrawal negated, index 1 gives 0: " << r[1];
    EXPECT_TRUE(r[2].endsWith(QStringLiteral("USD|-50|10|-5|5|2|1,25"))) << r[2];
    EXPECT_TRUE(r[3].startsWith(QStringLiteral("4|D'A|"))) << "an apostrophe in the code: " << r[3];
}

TEST_F(DettaglioMovimentiTest, TheMovementTypeChosenOnThePanel)
{
    struct Caso {
        int tipoMovStampa;
        const char *tipo;
        int righe;
    };
    // The two payments, one withdrawal and one switch add up to the 4 of the unfiltered case; R
    // and T find no movement here and must give 0.
    for (const Caso &c : {Caso{0, "", 4}, Caso{1, "V", 2}, Caso{2, "P", 1}, Caso{3, "R", 0}, Caso{4, "S", 1},
                          Caso{5, "T", 0}}) {
        SCOPED_TRACE(c.tipoMovStampa);
        EXPECT_EQ(TipoCausaleStampa(c.tipoMovStampa), QString::fromLatin1(c.tipo));
        // The cases share one table, so without this the rows of earlier cases would be counted
        // again.
        libro.db.esegui(QStringLiteral("DELETE FROM PrtCorpo"));
        dao::Recordset rs = libro.db.work().openRecordset(QStringLiteral("PrtCorpo"));
        EXPECT_EQ(DettaglioMovimenti(libro.db.work(), rs, QStringLiteral("MovCliente"),
                                     {QStringLiteral("M1"), QStringLiteral("D'A")},
                                     TipoCausaleStampa(c.tipoMovStampa)),
                  c.righe);
        rs.close();
        EXPECT_EQ(libro.conta(QStringLiteral("SELECT COUNT(*) FROM PrtCorpo")), c.righe);
    }
}

TEST_F(DettaglioMovimentiTest, AMandateWithoutMovementsOrProductGivesNoRow)
{
    // Each mandate lacks one half: VUOTO has a known product but no movement, SENZA has a movement
    // but a product, 9999, that is not in the product table.
    libro.mandato(QStringLiteral("VUOTO"), QStringLiteral("0001"), 1);
    libro.mandato(QStringLiteral("SENZA"), QStringLiteral("9999"), 1);
    libro.versamento(QStringLiteral("SENZA"), giorno(2024, 2, 1), 300, 30,
                     {.tabella = QStringLiteral("MovCliente")});
    EXPECT_EQ(DettaglioMovimenti(libro.db.work(), corpo, QStringLiteral("MovCliente"),
                                 {QStringLiteral("VUOTO"), QStringLiteral("SENZA")}, QString()),
              0);
}

} // namespace
