// The pension grid's columns from a layout string: headings and widths by code, the columns the
// double click and the payout options look for, the stop at a pair that is no number, the opening
// balance's column and the mandate-code column at the end.
#include "pensions/engine/ColonneFondi.h"
#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

using namespace nivaro;

namespace
{

// Gathers the headings in grid order, so one comparison covers their number, text and position.
QStringList titoli(const LayoutFondi &l)
{
    QStringList t;
    for (const ColonnaFondi &c : l.colonne)
        t << c.titolo;
    return t;
}

// The layout string is read as two-digit codes, one column per pair in the order written, and a
// mandate column with an empty heading is added last. That is why each expected list ends with "".
TEST(ImpostaColonneFondi, LayoutStrings)
{
    const struct {
        const char *nome;
        std::optional<QString> campi;
        int colonneFisse;
        bool saldoIniziale;
        QStringList titoli;
        // Positions count from 0, and 99 means the layout lacks that column. For " 22230201 " the
        // outer blanks are dropped, then 22 gives rendita 0, 23 capitale 1, 02 fondo 2 and 01
        // posiz 3.
        int fisse, posiz, fondo, rendita, capitale;
    } casi[] = {
        {"two codes, one fixed column",
         QStringLiteral("0102"),
         1,
         false,
         {" N. POSIZ.", " %inv.    NOME FONDO    %saldo", ""},
         1,
         0,
         1,
         99,
         99},
        {"options before the name",
         QStringLiteral(" 22230201 "),
         2,
         false,
         {"    RENDITA", "   CAPITALE", " %inv.    NOME FONDO    %saldo", " N. POSIZ.", ""},
         2,
         3,
         2,
         0,
         1},
        {"a pair that is no number stops the columns",
         QStringLiteral("0901X20203"),
         3,
         false,
         {"     SALDO", " N. POSIZ.", ""},
         3,
         1,
         99,
         99,
         99},
        {"code 20 only with an opening balance",
         QStringLiteral("2009"),
         3,
         false,
         {"", "     SALDO", ""},
         3,
         99,
         99,
         99,
         99},
        {"code 20 with it",
         QStringLiteral("2009"),
         3,
         true,
         {"SALDO INIZIALE", "     SALDO", ""},
         3,
         99,
         99,
         99,
         99},
        {"a number beyond the codes: an empty column",
         QStringLiteral("0024"),
         3,
         false,
         {"PR", "", ""},
         3,
         99,
         99,
         99,
         99},
    };
    // In "0901X20203" the pairs 09 and 01 become columns, then "X2" ends the reading, so the 02
    // after it is lost and colFondo stays 99. Code 20 without an opening balance keeps a blank
    // column, so SALDO remains at position 1.
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        RichiestaColonneFondi r;
        r.campi = c.campi;
        r.colonneFisse = c.colonneFisse;
        r.saldoIniziale = c.saldoIniziale;
        const LayoutFondi l = ImpostaColonneFondi(r);
        EXPECT_EQ(titoli(l), c.titoli);
        EXPECT_EQ(l.colonneFisse, c.fisse);
        EXPECT_EQ(l.colPosiz, c.posiz);
        EXPECT_EQ(l.colFondo, c.fondo);
        EXPECT_EQ(l.colRendita, c.rendita);
        EXPECT_EQ(l.colCapitale, c.capitale);
        // The mandate column carries code -1, which no pair of digits can produce.
        EXPECT_EQ(l.colonne.back().codice, -1);
        EXPECT_EQ(l.colonne.back().larghezza, 1) << "the mandate column is one twip wide";
    }
}

// With campi left unset the columns follow kCodiciColonneFondi, and the fixed columns are 3
// whatever the request says.
TEST(ImpostaColonneFondi, WithoutAStoredLayoutEveryCodeInOrder)
{
    RichiestaColonneFondi r;
    r.colonneFisse = 1; // ignored without a stored layout
    r.parametri.lenMaxMandato = 9;
    const LayoutFondi l = ImpostaColonneFondi(r);
    EXPECT_EQ(l.codici, kCodiciColonneFondi);
    EXPECT_EQ(l.colonneFisse, 3);
    // Codes 0 to 23 plus the mandate column make 25. The assert stops the test here, before the
    // indexing below could run past the end.
    ASSERT_EQ(l.colonne.size(), 25u);
    // With lenMaxMandato 9 this is (9 + 1) x 110 = 1100.
    EXPECT_EQ(l.colonne[1].larghezza, 1100) << "(longest mandate code + 1) x 110";
    EXPECT_EQ(l.colonne[2].larghezza, 3200);
    EXPECT_EQ(l.colonne[17].titolo, "PASSWORD");
    EXPECT_EQ(l.colonne[20].titolo, "");
    // No opening balance was requested, so code 20 holds its place with no heading and width -1,
    // and code 21 still sits at index 21.
    EXPECT_EQ(l.colonne[20].larghezza, -1);
    EXPECT_EQ(l.colonne[21].titolo, "DATA INI");
    EXPECT_EQ(l.colonnaDi(23), 23);
    EXPECT_EQ(l.colonnaDi(-1), 24);
    // colonnaDi reports a code that is not in the layout as -1, unlike the 99 held in colPosiz and
    // its companions.
    EXPECT_EQ(ImpostaColonneFondi({QStringLiteral("0102"), 1, false, {}}).colonnaDi(9), -1);
}

} // namespace
