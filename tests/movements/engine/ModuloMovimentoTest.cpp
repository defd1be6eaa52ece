/*
 * Runs the movement form's calculations without a window, on the entry and the maintenance screen,
 * against a small book of products, prices and rates. The fixture gives each test its own book;
 * the tests build forms on it, write texts into numbered boxes as a user would type them, call a
 * step such as CalcolaQuote or LeggiProdotto, and read back boxes, flags and message. Order counts
 * in that cycle: TipoCategoria writes to the currency boxes itself, so the units test calls it
 * before typing its own currency. One table pairs the answers of the two screens where their rules
 * part.
 */
#include "movements/engine/ModuloMovimento.h"
#include "movements/engine/IndiceMovimento.h"
#include "support/Libro.h"
#include "support/QStringPrinter.h"

#include "common/Date.h"
#include "platform/vb/Format.h"

#include <gtest/gtest.h>

#include <functional>

using namespace nivaro;
using namespace nivaro::movimenti;
using testsupport::D;

namespace
{

const Variante kVarianti[] = {Variante::Inserimento, Variante::Manutenzione};

// Used in failure messages alone; no expected value depends on it.
const char *nomeVariante(Variante v)
{
    return v == Variante::Inserimento ? "entry" : "maintenance";
}

// Euro and dollar funds priced by an index, a current account of category "S" without prices, a fund
// without prices, one whose ordering row hides a later price, and a fund with a manual current price.
class Figure : public ::testing::Test
{
  protected:
    Figure()
    {
        libro.categoria(QStringLiteral("AZIONARI"), QStringLiteral("N"));
        libro.categoria(QStringLiteral("LIQUIDITA"), QStringLiteral("S"));
        libro.prodotto(QStringLiteral("FONDO"));
        libro.prodotto(QStringLiteral("USAFONDO"), QStringLiteral("USD"));
        libro.prodotto(QStringLiteral("CONTO"), QStringLiteral("EUR"), QStringLiteral("LIQUIDITA"));
        libro.prodotto(QStringLiteral("SENZA"));
        libro.prodotto(QStringLiteral("ORDINATO"));
        libro.prodotto(QStringLiteral("MANUALE"));
        libro.prodotto(QStringLiteral("O'NEIL"));
        libro.indice(QStringLiteral("FONDO"), D - 10, 9.9);
        libro.indice(QStringLiteral("USAFONDO"), D - 10, 12, QStringLiteral("USD"));
        // The price on day 1 is the ordering row. With it in place the form finds no price at D,
        // while the valuation reaches the 7,5 of D + 10; TheTwoIndexLookups checks both answers.
        libro.indice(QStringLiteral("ORDINATO"), 1, 3);
        libro.indice(QStringLiteral("ORDINATO"), D + 10, 7.5);
        libro.indice(QStringLiteral("MANUALE"), D - 10, 4);
        // A price dated vb::kLastDay is the manual current one: the valuation takes this 6, the
        // form keeps to the 4 of D - 10.
        libro.indice(QStringLiteral("MANUALE"), vb::kLastDay, 6);
        libro.indice(QStringLiteral("O'NEIL"), D - 10, 2);
        // The rate is dollars for one euro, so 12 dollars are 10 euros and 1.000 dollars are
        // 833,33 euros.
        libro.cambio(QStringLiteral("USD"), D - 100, 1.2);
        libro.mandato(QStringLiteral("M1"), QStringLiteral("FONDO"));
        libro.mandato(QStringLiteral("MSENZA"), QStringLiteral("SENZA"));
        libro.mandato(QStringLiteral("O'BRIEN"), QStringLiteral("O'NEIL"));
        // A mandate that exists but names no product; ProductOfTheMandate expects it to end like a
        // mandate that does not exist.
        libro.mandato(QStringLiteral("VUOTO"), QString());
    }

    // A form on movement date D, the focus last taken by the amount box.
    ModuloMovimento modulo(Variante v, const QString &prodotto = QStringLiteral("FONDO"))
    {
        ModuloMovimento m(v, libro.db.dati(), ParametriPredefiniti(), vb::Date(D + 5));
        // Boxes go by number: 2 mandate, 4 product, 7 to 9 day, month and year, 10 and 11 currency
        // and amount, 12 fees, 13 commissions, 14 and 15 currency and rate of the index, 16 and 17
        // the two percentages behind the fee.
        m.txt[4] = prodotto;
        m.txt[7] = TestoGiorno(vb::Date(D));
        m.txt[8] = TestoMese(vb::Date(D));
        m.txt[9] = TestoAnno(vb::Date(D));
        m.segnoCausale = QStringLiteral("+");
        // Comes after product and date are written, so that they count as settled and a typed
        // index is kept. The test that wants the date to change enters box 7 first.
        m.EntraCampo(11);
        return m;
    }

    // The forms go on using this book's database after they are built, so it has to outlive them.
    // GoogleTest makes a new fixture for each test, so a row deleted by one test is back for the
    // next.
    testsupport::Libro libro;
};

// The units of a typed movement, to the digit, on both screens.
TEST_F(Figure, UnitsOfAMovement)
{
    // The amounts are typed texts, with a point for thousands and a comma for decimals; quote is
    // the expected number of units, rounded to three decimals.
    struct Caso {
        const char *nome;
        const char *prodotto, *moneta, *importo, *spese, *commissioni, *segno;
        double quote;
    };
    // Units are the net amount in euro divided by the index in euro. A payment of 1.000 less 10
    // and 5 is 985, and 985 / 9,9 gives 99,495; a withdrawal divides the full 1.000 and gives
    // 101,01. 1.000 dollars are 833,33 euros, hence 84,175. The lire row is 1.936.270 / 1.936,27 =
    // 1.000 euros, and a second conversion would leave about half a euro. The last row divides
    // 1.000 by 12 / 1,2 = 10.
    const Caso casi[] = {
        {"fees and commissions taken off a payment", "FONDO", "EUR", "1.000", "10", "5", "+", 99.495},
        {"nothing taken off a withdrawal", "FONDO", "EUR", "1.000", "10", "5", "-", 101.01},
        {"an amount at rate 1.2, index in euro", "FONDO", "USD", "1.000", "0", "0", "+", 84.175},
        {"category S without prices: the net amount", "CONTO", "EUR", "1.000", "10", "0", "+", 990},
        {"a fee below one is taken off", "FONDO", "EUR", "1.000", ",5", "0", "+", 100.96},
        {"negative or empty fees take nothing", "FONDO", "EUR", "1.000", "-10", " ", "+", 101.01},
        {"a lire amount converted once", "FONDO", "LIT", "1.936.270", "0", "0", "+", 101.01},
        {"a euro amount into a dollar index", "USAFONDO", "EUR", "1.000", "0", "0", "+", 100},
    };
    for (Variante v : kVarianti)
        for (const Caso &caso : casi) {
            ModuloMovimento m = modulo(v, QString::fromUtf8(caso.prodotto));
            // Has to run before the currency is typed, or it could overwrite it. For CONTO it also
            // sets the index to 1, which is why 990 net euros become 990 units.
            m.TipoCategoria();
            m.txt[10] = QString::fromUtf8(caso.moneta);
            m.txt[11] = QString::fromUtf8(caso.importo);
            m.txt[12] = QString::fromUtf8(caso.spese);
            m.txt[13] = QString::fromUtf8(caso.commissioni);
            m.segnoCausale = QString::fromUtf8(caso.segno);
            // Zero counts as no typed index, so CalcolaQuote looks the price up; a text such as
            // "8" would be used as it stands.
            m.valQuote = QStringLiteral("0");
            const Esito esito = m.CalcolaQuote();
            EXPECT_FALSE(esito.avviso) << caso.nome << ' ' << nomeVariante(v);
            EXPECT_DOUBLE_EQ(m.quote, caso.quote) << caso.nome << ' ' << nomeVariante(v);
            EXPECT_EQ(m.numQuote, vb::CStr(caso.quote)) << caso.nome << ' ' << nomeVariante(v);
        }
}

TEST_F(Figure, IndexAndRateFoundForTheDate)
{
    for (Variante v : kVarianti) {
        ModuloMovimento m = modulo(v, QStringLiteral("USAFONDO"));
        // With currency and index both blank, CalcolaQuote takes the price of D - 10 together with
        // its currency, and the amount follows that currency. 1.200 dollars at 12 dollars a unit
        // are 100 units, whatever the rate.
        m.txt[10] = QStringLiteral(" ");
        m.txt[11] = QStringLiteral("1.200");
        m.valQuote = QStringLiteral(" ");
        m.CalcolaQuote();
        // Each place has its own format: two decimals for the index, six for the rate box, no
        // padding for the label.
        EXPECT_EQ(m.valQuote, QStringLiteral("12,00")) << nomeVariante(v);
        EXPECT_EQ(m.txt[14], QStringLiteral("USD")) << nomeVariante(v);
        EXPECT_EQ(m.txt[10], QStringLiteral("USD")) << nomeVariante(v);
        EXPECT_EQ(m.txt[15], QStringLiteral("1,200000")) << nomeVariante(v);
        EXPECT_EQ(m.lbCmb, QStringLiteral("1,2")) << nomeVariante(v);
        EXPECT_DOUBLE_EQ(m.quote, 100) << nomeVariante(v);
    }
}

// Typed units and index are kept until the date or the product changes.
TEST_F(Figure, TypedIndexKeptUntilDateOrProductChanges)
{
    for (Variante v : kVarianti) {
        ModuloMovimento m = modulo(v);
        m.txt[10] = QStringLiteral("EUR");
        m.txt[11] = QStringLiteral("1.000");
        // 1.000 / 8 = 125; had the typed index been replaced by the price found, the units would
        // be 101,01.
        m.valQuote = QStringLiteral("8");
        m.CalcolaQuote();
        EXPECT_DOUBLE_EQ(m.quote, 125) << nomeVariante(v);

        // The focus reaches the day box before its text changes, as at the keyboard. The new day
        // makes the form drop the typed 8 and look again: FONDO's price is 9,90, and 1.000 / 9,9
        // gives 101,01.
        m.EntraCampo(7);
        m.txt[7] = TestoGiorno(vb::Date(D - 1));
        m.CalcolaQuote();
        EXPECT_EQ(m.valQuote, QStringLiteral("9,90")) << nomeVariante(v);
        EXPECT_DOUBLE_EQ(m.quote, 101.01) << nomeVariante(v);
    }
}

TEST_F(Figure, NoIndexTellsTheUserAndComputesNothing)
{
    for (Variante v : kVarianti)
        for (bool aperto : {true, false}) {
            ModuloMovimento m = modulo(v, QStringLiteral("SENZA"));
            m.txt[11] = QStringLiteral("1.000");
            // Marks set before the call: finding 7 again in both places proves that a failed
            // lookup leaves the earlier units alone.
            m.numQuote = QStringLiteral("7");
            m.quote = 7;
            // While the product box is open the answer sends the focus back to it, box 4, so that
            // another product can be chosen; with the box closed it is 0.
            m.prodottoAperto = aperto;
            const Esito esito = m.CalcolaQuote();
            // An ASSERT, because the next lines read through avviso, which would be empty if no
            // message came.
            ASSERT_TRUE(esito.avviso) << nomeVariante(v);
            EXPECT_EQ(esito.avviso->testo, QStringLiteral("AL PRODOTTO 'SENZA' MANCANO GLI INDICI"));
            EXPECT_EQ(esito.avviso->pulsanti, vb::vbOKOnly);
            EXPECT_EQ(esito.fuoco, aperto ? 4 : 0) << nomeVariante(v);
            EXPECT_EQ(m.numQuote, QStringLiteral("7")) << nomeVariante(v);
            EXPECT_DOUBLE_EQ(m.quote, 7) << nomeVariante(v);
        }
}

TEST_F(Figure, FeePercentage)
{
    struct Caso {
        const char *ditta, *promotore, *fee;
    };
    // The fee is the second percentage of the first: 40% of 2,5 is 1,000, not the 1,500 left after
    // taking 40% away. A second box that is zero or blank leaves the first figure whole, so "2"
    // stays 2,000; two blanks give 0,000 instead of an error.
    const Caso casi[] = {
        {"2", "50", "1,000"},   {"2", "0", "2,000"}, {"2", " ", "2,000"},
        {"2,5", "40", "1,000"}, {" ", " ", "0,000"},
    };
    for (Variante v : kVarianti)
        for (const Caso &caso : casi) {
            ModuloMovimento m = modulo(v);
            m.txt[16] = QString::fromUtf8(caso.ditta);
            m.txt[17] = QString::fromUtf8(caso.promotore);
            m.CalcolaFee();
            EXPECT_EQ(m.lbFee, QString::fromUtf8(caso.fee)) << caso.ditta << '/' << caso.promotore;
        }
}

// Where the two screens differ, each difference shown on both.
TEST_F(Figure, TheTwoScreensDiffer)
{
    struct Caso {
        const char *nome;
        // Returns all it saw as one string, so that a row can compare several boxes and flags at
        // once; flags come out as 0 or 1.
        std::function<QString(ModuloMovimento &)> prova;
        const char *inserimento, *manutenzione;
    };
    const Caso casi[] = {
        {"currency boxes of an existing movement: by code (entry) or row mode (maintenance)",
         [](ModuloMovimento &m) {
             m.txt[4] = QStringLiteral("USAFONDO");
             QString r;
             // First a movement with a code and row mode 0, then no code and row mode 2. Entry
             // looks at the code and keeps CHF in the first round; maintenance looks at the row
             // mode and keeps it in the second. Where CHF is not kept, the product's USD replaces
             // it. The index currency is filled in both rounds.
             for (auto [codice, modo] : {std::pair{5, 0}, std::pair{0, 2}}) {
                 m.numMovimento = codice;
                 m.modoRiga = modo;
                 m.txt[10] = QStringLiteral("CHF");
                 m.txt[14] = QStringLiteral(" ");
                 m.TipoCategoria();
                 r += m.txt[10] + m.txt[14] + QLatin1Char(' ');
             }
             return r;
         },
         "CHFUSD USDUSD ", "USDUSD CHFUSD "},
        {"blank amount currency at the units",
         [](ModuloMovimento &m) {
             m.txt[4] = QStringLiteral("USAFONDO");
             m.TipoCategoria();
             m.EntraCampo(10);
             m.txt[10] = QStringLiteral(" ");
             m.txt[11] = QStringLiteral("1.000");
             // The index is typed here. When it is looked up, as in IndexAndRateFoundForTheDate, a
             // blank amount currency becomes USD on both screens; with a typed one, entry falls
             // back to EUR.
             m.valQuote = QStringLiteral("10");
             m.CalcolaQuote();
             return m.txt[10];
         },
         "EUR", "USD"},
        {"a product read fills the currency boxes",
         [](ModuloMovimento &m) {
             m.txt[10] = QStringLiteral(" ");
             m.txt[15] = QStringLiteral(" ");
             // False means that the product was found, hence the leading 0. Entry fills the index
             // currency alone, maintenance also the amount currency and the rate.
             const bool manca = m.LeggiProdotto(QStringLiteral("USAFONDO"));
             return QString::number(manca) + QLatin1Char('|') + m.merDes + QLatin1Char('|') + m.txt[10] +
                    QLatin1Char('|') + m.txt[14] + QLatin1Char('|') + m.txt[15];
         },
         "0|USAFONDO| |USD| ", "0|USAFONDO|USD|USD|1,2"},
        {"a loaded row keeps its amount currency",
         [](ModuloMovimento &m) {
             m.modoRiga = 2;
             m.txt[10] = QStringLiteral("CHF");
             m.LeggiProdotto(QStringLiteral("USAFONDO"));
             return m.txt[10];
         },
         "CHF", "CHF"},
        {"category S",
         [](ModuloMovimento &m) {
             // Cleared first, so that a 1 in the result must come from TipoCategoria. Both screens
             // close the index and write 1 as units and index; maintenance alone sets extra.
             m.extra = false;
             m.txt[4] = QStringLiteral("CONTO");
             m.TipoCategoria();
             return QString::number(m.extra) + QString::number(m.indiceAperto) + m.numQuote + m.valQuote;
         },
         "0011", "1011"},
        {"non-numeric boxes on an impossible date",
         [](ModuloMovimento &m) {
             // 31 February is no date, so there is nothing to look up, and neither screen shows a
             // message. Maintenance still replaces blanks by numbers, 0 for fees and index and 1
             // for the rate, while entry leaves them blank. The last digit is the message flag.
             m.txt[7] = QStringLiteral("31");
             m.txt[8] = QStringLiteral("02");
             m.txt[12] = QStringLiteral(" ");
             m.txt[15] = QStringLiteral(" ");
             m.valQuote = QStringLiteral(" ");
             const Esito e = m.CalcolaQuote();
             return m.txt[12] + QLatin1Char('|') + m.txt[15] + QLatin1Char('|') + m.valQuote +
                    QString::number(bool(e.avviso));
         },
         " | | 0", "0|1|00"},
        {"lire code without a TabNazioni row",
         [this](ModuloMovimento &m) {
             // The book is shared by all the rows of this table, so the lire row stays away for
             // the cases that follow; a new case that needs it belongs above this one. Entry
             // accepts the lire code without its row, maintenance reports it missing.
             libro.db.esegui(QStringLiteral("DELETE FROM TabNazioni WHERE Codice = 'LIT'"));
             return QString::number(m.MonetaInesistente(QStringLiteral("LIT"))) +
                    QString::number(m.MonetaInesistente(QStringLiteral("EUR"))) +
                    QString::number(m.MonetaInesistente(QStringLiteral("XYZ")));
         },
         "001", "101"},
        {"amount rate label",
         [](ModuloMovimento &m) {
             m.MostraCambioImporto(1.2);
             return m.lbCmb;
         },
         "( 1,2 )", "1,2"},
        {"a mandate without index",
         [](ModuloMovimento &m) {
             // Both screens fill in the product and close its box even though it has no price;
             // maintenance alone says so.
             m.txt[2] = QStringLiteral("MSENZA");
             m.valQuote = QStringLiteral("0");
             const Esito e = m.ProdottoMandato();
             return m.txt[4] + QString::number(m.prodottoAperto) + (e.avviso ? e.avviso->testo : QString());
         },
         "SENZA0", "SENZA0AL PRODOTTO 'SENZA' MANCANO GLI INDICI"},
    };
    for (const Caso &caso : casi)
        for (Variante v : kVarianti) {
            // A new form for each run, since a case leaves its boxes and modes changed.
            ModuloMovimento m = modulo(v);
            EXPECT_EQ(caso.prova(m),
                      QString::fromUtf8(v == Variante::Inserimento ? caso.inserimento : caso.manutenzione))
                << caso.nome << " (" << nomeVariante(v) << ')';
        }
}

TEST_F(Figure, ProductOfTheMandate)
{
    struct Caso {
        const char *mandato, *prodotto;
        bool aperto;
        const char *moneta;
    };
    const Caso casi[] = {
        {"M1", "FONDO", false, "EUR"},
        {"O'BRIEN", "O'NEIL", false, "EUR"},
        {"VUOTO", " ", true, " "},
        {"NESSUNO", " ", true, " "},
    };
    for (const Caso &caso : casi) {
        ModuloMovimento m = modulo(Variante::Inserimento);
        m.txt[2] = QString::fromUtf8(caso.mandato);
        // Blank, so that an EUR found later must come from ProdottoMandato: LeggiProdotto alone
        // leaves this box blank on the entry screen.
        m.txt[10] = QStringLiteral(" ");
        m.ProdottoMandato();
        EXPECT_EQ(m.txt[4], QString::fromUtf8(caso.prodotto)) << caso.mandato;
        EXPECT_EQ(m.prodottoAperto, caso.aperto) << caso.mandato;
        EXPECT_EQ(m.txt[10], QString::fromUtf8(caso.moneta)) << caso.mandato;
    }
}

TEST_F(Figure, CheckOfTheIndexCurrency)
{
    struct Caso {
        const char *moneta, *precedente, *cambio;
        int errore;
        const char *monetaDopo, *cambioDopo;
    };
    // The rate is read again when the currency differs from the previous one or the rate is blank:
    // USD after USD keeps a typed 7, USD after nothing gets 1,200000. A known currency without
    // rates gets 1, a blank one becomes EUR at 1. An unknown code returns 14, the number of the
    // currency box, and leaves both texts as typed.
    const Caso casi[] = {
        {" ", "", "7", 0, "EUR", "1"},          {"USD", "", "7", 0, "USD", "1,200000"},
        {"USD", "USD", "7", 0, "USD", "7"},     {"USD", "USD", " ", 0, "USD", "1,200000"},
        {"GBP", "", " ", 0, "GBP", "1,000000"}, {"XYZ", "", "7", 14, "XYZ", "7"},
        {"X'Y", "", "7", 14, "X'Y", "7"},
    };
    for (Variante v : kVarianti)
        for (const Caso &caso : casi) {
            ModuloMovimento m = modulo(v);
            m.txt[14] = QString::fromUtf8(caso.moneta);
            m.txt[15] = QString::fromUtf8(caso.cambio);
            m.valorePrecedente = QString::fromUtf8(caso.precedente);
            EXPECT_EQ(m.ControllaMonetaIndice(), caso.errore) << caso.moneta << ' ' << nomeVariante(v);
            EXPECT_EQ(m.txt[14], QString::fromUtf8(caso.monetaDopo)) << caso.moneta;
            EXPECT_EQ(m.txt[15], QString::fromUtf8(caso.cambioDopo)) << caso.moneta;
        }
}

// The forms' lookup and the valuation's answer differently on the same rows.
TEST_F(Figure, TheTwoIndexLookups)
{
    dao::Recordset indici =
        libro.db.indici().openRecordset(QStringLiteral("Indici"), dao::RecordsetType::Table);
    // A table-type recordset can Seek only on a current index, so it is chosen before the
    // recordset is handed to the valuation.
    indici.setIndex(QStringLiteral("primaria"));
    struct Caso {
        const char *prodotto;
        double delMovimento; // 0: none
        double diValutazione;
    };
    // With no price at all the forms' lookup finds nothing, while the valuation falls back to 1.
    const Caso casi[] = {
        {"FONDO", 9.9, 9.9},
        {"ORDINATO", 0, 7.5}, // the ordering row hides the later price
        {"MANUALE", 4, 6},    // the manual current price is the valuation's
        {"SENZA", 0, 1},
    };
    for (const Caso &caso : casi) {
        const QString prodotto = QString::fromUtf8(caso.prodotto);
        const auto trovato = IndiceDelMovimento(libro.db.dati(), prodotto, D);
        EXPECT_DOUBLE_EQ(trovato ? trovato->valore : 0, caso.delMovimento) << caso.prodotto;
        double euro = 0;
        EXPECT_DOUBLE_EQ(IndiceDiValutazione(libro.db.dati(), indici, prodotto, D, 2, euro),
                         caso.diValutazione)
            << caso.prodotto;
    }
    // The form follows its own lookup: it reports ORDINATO as having no index although the
    // valuation has just found 7,5 for the same day.
    ModuloMovimento m = modulo(Variante::Inserimento, QStringLiteral("ORDINATO"));
    m.txt[11] = QStringLiteral("1.000");
    const Esito esito = m.CalcolaQuote();
    ASSERT_TRUE(esito.avviso);
    EXPECT_EQ(esito.avviso->testo, QStringLiteral("AL PRODOTTO 'ORDINATO' MANCANO GLI INDICI"));
}

} // namespace
