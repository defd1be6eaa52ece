// The price grid's decisions: what a typed price becomes, the change against the previous price,
// the colours of rows and cells, the order a header press asks for and the tips.
#include "support/QStringPrinter.h"

#include "platform/vb/Date.h"
#include "platform/vb/Error.h"
#include "products/engine/GrigliaIndici.h"

#include <gtest/gtest.h>

using namespace nivaro;

namespace
{

// Three decimals and grouped thousands, written back in the Italian style: 1234.5 becomes
// "1.234,500". The expected texts below depend on this format.
const QString kFormato = QStringLiteral("#,##0.000");

// Each case passes a typed text and the text the cell already shows. An accepted entry returns the
// formatted text and says whether it differs from the cell. A refused one returns an empty text,
// no change and a reason.
TEST(GrigliaIndici, TypedValueRule)
{
    // The upper bound is inclusive: 1000000000000 is accepted and one more is refused. An empty
    // entry counts as zero, so over "12,500" it is a change to "0,000", while a lone "-" is
    // refused. A point separates thousands, so "1.234,5" is 1234.5 and not 1.2345.
    const struct {
        const char *digitato;
        const char *cella;
        bool accettato, cambiato;
        const char *testo;
    } casi[] = {
        {"12,5", "0,000", true, true, "12,500"},
        {"12,500", "12,500", true, false, "12,500"}, // the same value again changes nothing
        {"0", "12,500", true, true, "0,000"},
        {"", "12,500", true, true, "0,000"},
        {"1.234,5", "0,000", true, true, "1.234,500"},
        {"abc", "12,500", false, false, ""},        // refused instead of becoming 0
        {"15/03/2024", "12,500", false, false, ""}, // refused instead of becoming a day number
        {"-", "12,500", false, false, ""},
        {"1e308", "12,500", false, false, ""}, // would make every valuation infinite
        {"1d308", "12,500", false, false, ""},
        {"1000000000001", "12,500", false, false, ""},
        {"-5", "12,500", false, false, ""}, // never stored: refused with its reason
        {"1000000000000", "12,500", true, true, "1.000.000.000.000,000"},
    };
    for (const auto &c : casi) {
        const ValoreDigitato v =
            RegolaValore(QString::fromLatin1(c.digitato), QString::fromLatin1(c.cella), kFormato);
        EXPECT_EQ(v.accettato, c.accettato) << c.digitato;
        EXPECT_EQ(v.cambiato, c.cambiato) << c.digitato;
        EXPECT_EQ(v.testo, c.testo) << c.digitato;
        // The reason must be present exactly when the entry is refused, hence the comparison of
        // emptiness with acceptance.
        EXPECT_EQ(v.errore.isEmpty(), c.accettato) << c.digitato;
    }
    // Behind a rounded cell: a change beyond the shown decimals is a change; the shown text
    // committed as it stands is none.
    const struct {
        const char *digitato;
        bool cambiato;
    } esatti[] = {{"5,2074", true}, {"5,207", false}, {"5,2073", false}};
    for (const auto &c : esatti) {
        // The last argument is the exact stored price behind the cell. "5,2074" differs from
        // 5.2073 and counts as a change although both show as "5,207". "5,207" matches the shown
        // text and "5,2073" the exact price, so neither is a change.
        const ValoreDigitato v =
            RegolaValore(QString::fromLatin1(c.digitato), QStringLiteral("5,207"), kFormato, 5.2073);
        EXPECT_EQ(v.cambiato, c.cambiato) << c.digitato;
        EXPECT_EQ(v.valore, QString::fromLatin1(c.digitato).replace(',', '.').toDouble()) << c.digitato;
    }
    // The change is a percentage of the second argument, the previous price: (11 - 10) / 10 * 100
    // gives "10,00".
    EXPECT_EQ(VariazionePrezzo(11, 10), QStringLiteral("10,00"));
    EXPECT_EQ(VariazionePrezzo(9, 10), QStringLiteral("-10,00"));
    EXPECT_EQ(VariazionePrezzo(9, 0), std::nullopt) << "a previous price of 0 gives no change";
    // A current price of 0 also gives no change, rather than "-100,00".
    EXPECT_EQ(VariazionePrezzo(0, 10), std::nullopt);
}

TEST(GrigliaIndici, RowAndCellColours)
{
    // The letter is the type the product list stores in the row: S for the free products, C for
    // the closed ones, N for a category type.
    EXPECT_EQ(ColoreRigaIndici(QStringLiteral("S")), ColoreTesto::Verde);
    EXPECT_EQ(ColoreRigaIndici(QStringLiteral("C")), ColoreTesto::Viola);
    EXPECT_EQ(ColoreRigaIndici(QStringLiteral("N")), ColoreTesto::Predefinito);

    RigheIndici righe;
    righe.aggiungi(QStringLiteral("A"), QStringLiteral("UNO"), QStringLiteral("EUR"), QStringLiteral("N"), 0);
    righe.aggiungi(QStringLiteral("B"), QStringLiteral("DUE"), QStringLiteral("EUR"), QStringLiteral("N"), 0);
    // Row 1 is dated the day before this reference and row 2 on it, so the same column gives a
    // different colour in the two rows.
    const long riferimento = 45366; // 15/03/2024
    righe.imposta(1, kColAnteriore, kMarcaAnteriore);
    righe.imposta(1, kColData, QStringLiteral("14/03/24"));
    righe.imposta(1, kColVariazione, QStringLiteral("-1,50"));
    righe.imposta(2, kColAnteriore, QStringLiteral(" "));
    righe.imposta(2, kColData, QStringLiteral("15/03/24"));
    righe.imposta(2, kColVariazione, QStringLiteral("2,00"));
    // These are grid columns counted from zero, one less than the kCol constants that imposta and
    // cella take. That is why the later loop passes kColData - 1.
    const struct {
        int riga, colonna;
        ColoreTesto colore;
    } casi[] = {
        {1, 3, ColoreTesto::Rosso},       {2, 3, ColoreTesto::Predefinito}, // carried value red
        {1, 7, ColoreTesto::Nero},        {2, 7, ColoreTesto::Nascosto},    // "DATA" hidden on the day
        {1, 8, ColoreTesto::Rosso},       {2, 8, ColoreTesto::Predefinito}, // negative change red
        {1, 0, ColoreTesto::Predefinito}, {1, 10, ColoreTesto::Predefinito},
    };
    for (const auto &c : casi)
        EXPECT_EQ(ColoreCellaIndici(righe, c.riga, c.colonna, riferimento), c.colore)
            << c.riga << " " << c.colonna;

    // The securities' manual prices are dated 31/12/2199: "31/12/99" is that day, not 1999.
    const struct {
        // A two-digit year fits two centuries, so the reference day decides: "31/12/99" is hidden
        // against both 2199 and 1999. A blank date matches no day and keeps the visible colour.
        const char *data;
        long riferimento;
        ColoreTesto colore;
    } date[] = {
        {"31/12/99", vb::kLastDay, ColoreTesto::Nascosto},
        {"31/12/99", 36525, ColoreTesto::Nascosto}, // 31/12/1999 in the dated mode
        {"30/12/99", vb::kLastDay, ColoreTesto::Nero},
        {" ", vb::kLastDay, ColoreTesto::Nero},
        {"15/03/24", riferimento, ColoreTesto::Nascosto},
    };
    for (const auto &d : date) {
        righe.imposta(2, kColData, QString::fromLatin1(d.data));
        EXPECT_EQ(ColoreCellaIndici(righe, 2, kColData - 1, d.riferimento), d.colore)
            << d.data << " " << d.riferimento;
    }
}

TEST(GrigliaIndici, AutoScrollDirectionByTheLastRowUnderThePointer)
{
    // Row 0 scrolls back, rows 1 and 2 hold still, and from row 3 the grid scrolls forward. Row 25
    // still gives a step of 1, so a larger row number does not make the step larger.
    const struct {
        int riga, passo;
    } casi[] = {{0, -1}, {1, 0}, {2, 0}, {3, 1}, {25, 1}};
    for (const auto &c : casi)
        EXPECT_EQ(PassoScorrimento(c.riga), c.passo) << c.riga;
}

TEST(GrigliaIndici, HeaderSortRequests)
{
    using C = CampoOrdineIndici;
    // With no order applied yet there is nothing to repeat, so each of the first four columns
    // yields a request. The flag passed in comes back as the ascending direction.
    const std::optional<OrdineIndici> nessuno;
    EXPECT_EQ(RichiestaOrdine(0, true, nessuno), (OrdineIndici{C::Codice, true}));
    EXPECT_EQ(RichiestaOrdine(1, false, nessuno), (OrdineIndici{C::Descrizione, false}));
    EXPECT_EQ(RichiestaOrdine(2, true, nessuno), (OrdineIndici{C::Moneta, true}));
    EXPECT_EQ(RichiestaOrdine(3, false, nessuno), (OrdineIndici{C::Posizione, false}));
    EXPECT_EQ(RichiestaOrdine(4, true, nessuno), std::nullopt) << "only the first four columns sort";
    // An empty result tells the caller to leave the list alone. It is expected when column and
    // direction both match the applied order; changing the direction alone is a new request.
    const OrdineIndici applicato{C::Descrizione, true};
    EXPECT_EQ(RichiestaOrdine(1, true, applicato), std::nullopt) << "the same header and button: nothing";
    EXPECT_EQ(RichiestaOrdine(1, false, applicato), (OrdineIndici{C::Descrizione, false}))
        << "the other reverses";
}

TEST(GrigliaIndici, TipsByColumn)
{
    // The second argument tells a header from a body cell. Header 5 has no tip because it does not
    // sort, in line with the limit of four sorting columns above.
    EXPECT_EQ(TipIndici(2, true), kTipOrdinamento);
    EXPECT_EQ(TipIndici(5, true), QString());
    // The space at the end belongs to the expected text, and the comparison fails without it.
    EXPECT_EQ(TipIndici(1, false), "Doppio click per aggiornamento del PRODOTTO ");
    EXPECT_EQ(TipIndici(3, false), "Doppio click per modificare il valore");
    EXPECT_EQ(TipIndici(10, false), "Doppio click per indici della data");
    EXPECT_EQ(TipIndici(8, false), QString());
}

} // namespace

TEST(GrigliaIndici, ADroppedRowTakesItsPlaceWithAllItsCells)
{
    // The moved row ends at position "a" and the rows between shift by one to fill its old place.
    // Moving 5 to 2 puts E second and pushes B, C and D down; moving 2 to 5 pulls C, D and E up.
    const struct {
        int da, a;
        const char *ordine;
    } casi[] = {{5, 2, "AEBCD"}, {2, 5, "ACDEB"}, {3, 3, "ABCDE"}, {1, 5, "BCDEA"}, {5, 1, "EABCD"}};
    for (const auto &c : casi) {
        // Description and currency are built from the code, so a cell that stayed behind during
        // the move no longer agrees with its row's code.
        RigheIndici righe;
        for (const char *codice : {"A", "B", "C", "D", "E"})
            righe.aggiungi(QString::fromLatin1(codice),
                           QStringLiteral("PRODOTTO ") + QString::fromLatin1(codice),
                           QStringLiteral("M") + QString::fromLatin1(codice), QStringLiteral("N"), 0);
        // Date and mark are set on the moved row alone, before the move, so finding them at the
        // target proves that they travelled with it.
        righe.imposta(c.da, kColData, QStringLiteral("12/03/24"));
        righe.imposta(c.da, kColModifica, kMarcaModifica);
        righe.sposta(c.da, c.a);
        QString ordine;
        for (int r = 1; r <= righe.righe(); ++r) {
            ordine += righe.cella(r, kColCodice);
            // The product's currency is read through its own accessor and not through cella, so it
            // needs its own check that it followed the row.
            EXPECT_EQ(righe.monetaProdotto(r), QStringLiteral("M") + righe.cella(r, kColCodice)) << c.ordine;
            EXPECT_EQ(righe.cella(r, kColDescrizione),
                      QStringLiteral("PRODOTTO ") + righe.cella(r, kColCodice));
        }
        EXPECT_EQ(ordine, QString::fromLatin1(c.ordine));
        EXPECT_EQ(righe.cella(c.a, kColData), "12/03/24") << c.ordine;
        EXPECT_TRUE(righe.marcata(c.a)) << c.ordine;
    }
    RigheIndici vuote;
    // A move of a row onto itself is harmless in a filled list, as the 3 to 3 case shows, but with
    // no rows position 1 does not exist and the call must throw.
    EXPECT_THROW(vuote.sposta(1, 1), vb::Error);
}
