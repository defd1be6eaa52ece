// The catalogue's list query as the search box, the filters and the header presses compose it,
// run on a small catalogue; the buttons each count of listed products offers; the company-flag
// normalisation; the web sheet's address.
#include "support/Libro.h"
#include "support/QStringPrinter.h"

#include "common/IndirizziWeb.h"
#include "platform/dao/Error.h"
#include "platform/dao/Recordset.h"
#include "platform/vb/Format.h"
#include "products/engine/ElencoProdotti.h"

#include <gtest/gtest.h>

using namespace nivaro;

namespace
{

// Builds the same six products for each test and runs the composed query on a real database, so
// the tests judge the rows found rather than the text of the SQL.
class ElencoProdotti : public ::testing::Test
{
  protected:
    // The products are chosen to tell the rules apart: one holds both % and _ as plain characters,
    // one has an apostrophe, one is closed, one has Nulls. Adding a row here changes the expected
    // lists of nearly every test below.
    ElencoProdotti()
    {
        libro.categoria(QStringLiteral("AZIONARI"));
        libro.categoria(QStringLiteral("OBBLIGAZ"), QStringLiteral("S"), QStringLiteral("2"));
        prodotto("ABC", "FONDO ALFA", "AZIONARI", 0, "A", 1.5, 50);
        prodotto("ABCD", "L'ORO DEL MONDO", "OBBLIGAZ", 1, "R", 2, 10);
        prodotto("A%B", "SCONTO 50% SU_TUTTO", "AZIONARI", 0, "R", 0, 0);
        prodotto("AXZ", "ZETA", "AZIONARI", 2, "A", 3, 30); // closed
        prodotto("BBB", "BETA", "AZIONARI", -1, "", 1, 1);  // NoIndici and Finanziaria Null
        // Its category has no row in the category table, so the list must leave it out under any
        // filter. Only tests that read TabProdotti directly see it.
        prodotto("ORFANO", "SENZA CATEGORIA", "SPARITA", 0, "R", 0, 0);
    }

    // noIndici and finanziaria: -1 and "" for Null.
    void prodotto(const char *codice, const char *descrizione, const char *categoria, int noIndici,
                  const char *finanziaria, double perc1, double perc2)
    {
        // BuoniCattivi and Gruppo are derived from noIndici so that the sorting tests find
        // different values: 0 gives "1" and "B", 2 gives "3" and "D", and -1, stored as Null,
        // gives "0" and "A".
        libro.db.dati().execute(
            QStringLiteral(
                "INSERT INTO TabProdotti (Codice, Descrizione, Categoria, NoIndici, Finanziaria, "
                "BuoniCattivi, Perc1, Perc2, Gruppo, Moneta) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {QString::fromLatin1(codice), QString::fromLatin1(descrizione), QString::fromLatin1(categoria),
             noIndici < 0 ? dao::Value::null() : dao::Value(noIndici),
             *finanziaria ? dao::Value(QString::fromLatin1(finanziaria)) : dao::Value::null(),
             QString::number(noIndici + 1), perc1, perc2, QString(QChar('A' + noIndici + 1)),
             QStringLiteral("EUR")});
    }

    // Gives the codes in the order the query lists them, so a comparison checks filter and
    // ordering together. Without an order given they come by code, upwards.
    QStringList codici(const FiltriProdotti &f, const OrdineProdotti &o = {})
    {
        const IstruzioneProdotti i = ComponiElencoProdotti(f, o);
        dao::Recordset rs = libro.db.dati().openRecordset(i.sql, dao::RecordsetType::Snapshot, i.params);
        QStringList c;
        for (; !rs.eof(); rs.moveNext())
            c << rs.field(QStringLiteral("Codice")).toString();
        return c;
    }

    // By default searches by code among the open products. The profile and company boxes keep
    // their initial values unless a test sets them.
    static FiltriProdotti cerca(const char *testo, RicercaProdotti r = RicercaProdotti::Codice,
                                bool chiusi = false)
    {
        FiltriProdotti f;
        f.testo = QString::fromUtf8(testo);
        f.ricerca = r;
        f.chiusi = chiusi;
        return f;
    }

    testsupport::Libro libro;
};

TEST_F(ElencoProdotti, SearchTextsAndFilters)
{
    const auto D = RicercaProdotti::Descrizione;
    struct Caso {
        const char *nome;
        FiltriProdotti filtri;
        QStringList attesi;
    };
    // A code search matches from the start of the code, a description search anywhere in the text.
    // The characters % and _ are wildcards of SQL's LIKE but not of the search box: left as they
    // are, "A%" would also list ABC and ABCD. "?B" fits BBB too, which stays out because its
    // NoIndici is Null.
    const Caso casi[] = {
        {"empty code search: all open products with a category", cerca(""), {"A%B", "ABC", "ABCD"}},
        {"code is a prefix", cerca("AB"), {"ABC", "ABCD"}},
        {"code prefix ignores case", cerca("abc"), {"ABC", "ABCD"}},
        {"code is not a substring", cerca("BC"), {}},
        {"description is a substring", cerca("ORO", D), {"ABCD"}},
        {"an apostrophe is searched as typed", cerca("L'ORO", D), {"ABCD"}},
        {"* stands for any run", cerca("A*D"), {"ABCD"}},
        {"? stands for one character", cerca("?B"), {"ABC", "ABCD"}},
        {"% is literal", cerca("A%"), {"A%B"}},
        {"_ is literal", cerca("SU_", D), {"A%B"}},
        {"% in a description is literal", cerca("50%", D), {"A%B"}},
        {"a [ that closes no set is literal", cerca("[A", D), {}},
        {"closed listed with Chiusi",
         cerca("A", RicercaProdotti::Codice, true),
         {"A%B", "ABC", "ABCD", "AXZ"}},
        {"Null NoIndici only with Chiusi", cerca("B", RicercaProdotti::Codice, true), {"BBB"}},
        {"Null NoIndici left out otherwise", cerca("B"), {}},
        {"a missing category never listed", cerca("ORF", RicercaProdotti::Codice, true), {}},
    };
    for (const Caso &c : casi)
        EXPECT_EQ(codici(c.filtri), c.attesi) << c.nome;
}

TEST_F(ElencoProdotti, TheDigitAndSetWildcardsKeepTheirMeaning)
{
    const auto D = RicercaProdotti::Descrizione;
    // Added in this test alone, so the counts and lists of the other tests stay as they are.
    // Between them they hold digits, brackets, a caret and the wildcard characters themselves.
    prodotto("FONDO1", "FONDO 1 [A]", "AZIONARI", 0, "R", 0, 0);
    prodotto("FONDO27", "FONDO 27 PIU'", "AZIONARI", 0, "R", 0, 0);
    prodotto("FONDOX", "FONDO X^2", "AZIONARI", 0, "R", 0, 0);
    prodotto("F*?", "STELLA", "AZIONARI", 0, "R", 0, 0);
    struct Caso {
        const char *nome;
        FiltriProdotti filtri;
        QStringList attesi;
    };
    // The pattern still needs to match only the start of a code, so "FONDO#" finds FONDO27 by its
    // first digit, while "FONDO##" needs both. A leading ! negates a set, but ^ is an ordinary
    // character in it. "[[]A]" reads as a set holding only "[", followed by the plain text "A]".
    const Caso casi[] = {
        {"# stands for one digit", cerca("FONDO#"), {"FONDO1", "FONDO27"}},
        {"## needs two", cerca("FONDO##"), {"FONDO27"}},
        {"# is no letter", cerca("FOND#"), {}},
        {"# inside a description", cerca("FONDO #", D), {"FONDO1", "FONDO27"}},
        {"one of a set", cerca("[AF]B"), {"ABC", "ABCD"}},
        {"a range, any case", cerca("fondo[x-z]"), {"FONDOX"}},
        {"none of a set", cerca("FONDO[!1]"), {"FONDO27", "FONDOX"}},
        {"a set holding the other wildcards takes them as they are", cerca("F[*][?]"), {"F*?"}},
        {"a set of a caret", cerca("X[^]", D), {"FONDOX"}},
        {"a set in the text found through a set", cerca("[[]A]", D), {"FONDO1"}},
        {"an apostrophe beside a wildcard", cerca("## PIU'", D), {"FONDO27"}},
    };
    for (const Caso &c : casi)
        EXPECT_EQ(codici(c.filtri), c.attesi) << c.nome;
}

TEST_F(ElencoProdotti, CompanyBoxesCountOnlyInTheRudProfile)
{
    struct Caso {
        const char *nome;
        bool rud, alliianz, vovovu;
        QStringList attesi;
    };
    // Both boxes ticked set no condition, so BBB with its Null mark is listed. With one box ticked
    // a Null mark meets neither condition and BBB drops out. Outside the RUD profile a single tick
    // changes nothing.
    const Caso casi[] = {
        {"RUD, both ticked", true, true, true, {"A%B", "ABC", "ABCD", "AXZ", "BBB"}},
        {"RUD, Vovovu alone: marked A", true, false, true, {"ABC", "AXZ"}},
        {"RUD, Alliianz alone: not A and not Null", true, true, false, {"A%B", "ABCD"}},
        {"another profile: no company condition", false, true, false, {"A%B", "ABC", "ABCD", "AXZ", "BBB"}},
    };
    for (const Caso &c : casi) {
        // Closed products are included, so that AXZ and BBB can show what the company condition
        // does to them.
        FiltriProdotti f = cerca("", RicercaProdotti::Codice, true);
        f.profiloRud = c.rud;
        f.alliianz = c.alliianz;
        f.vovovu = c.vovovu;
        EXPECT_EQ(codici(f), c.attesi) << c.nome;
    }
}

// Covers each column that may be sorted, both ways, without a list of expected codes, so a new
// sortable column is tested as soon as ColonnaOrdinabile accepts it.
TEST_F(ElencoProdotti, EverySortableColumnOrdersBothWays)
{
    const FiltriProdotti tutti = cerca("", RicercaProdotti::Codice, true);
    for (int col = 0; col < kColonneProdotti; ++col) {
        if (!ColonnaOrdinabile(col)) continue;
        for (const bool su : {true, false}) {
            const QStringList c = codici(tutti, {col, su});
            // Five of the six products: the one without a category is never listed. Sorting must
            // not lose or repeat a row, for instance where the sorted value is Null.
            ASSERT_EQ(c.size(), 5) << col;
            // The column's values as listed never go against the direction.
            const IstruzioneProdotti i = ComponiElencoProdotti(tutti, {col, su});
            dao::Recordset rs = libro.db.dati().openRecordset(i.sql, dao::RecordsetType::Snapshot, i.params);
            std::vector<dao::Value> valori;
            for (; !rs.eof(); rs.moveNext())
                valori.push_back(rs.field(CampoColonnaProdotti(col)));
            for (size_t k = 1; k < valori.size(); ++k) {
                // The pair is swapped for a downward order, so that a should never be greater than
                // b and one comparison serves both directions.
                const dao::Value &a = su ? valori[k - 1] : valori[k];
                const dao::Value &b = su ? valori[k] : valori[k - 1];
                // Null counts as the lowest value. A Null in a is fine before anything, but a Null
                // in b after a real value means the order is broken.
                if (a.isNull()) continue;
                ASSERT_FALSE(b.isNull()) << CampoColonnaProdotti(col).toStdString() << " " << su;
                if (a.isNumber())
                    EXPECT_LE(a.toDouble(), b.toDouble()) << CampoColonnaProdotti(col).toStdString();
                else
                    EXPECT_LE(a.toString().compare(b.toString(), Qt::CaseInsensitive), 0)
                        << CampoColonnaProdotti(col).toStdString();
            }
        }
    }
    // By description downwards: ZETA, SCONTO, L'ORO, FONDO, BETA.
    EXPECT_EQ(codici(tutti, {ColDescrizione, false}), (QStringList{"AXZ", "A%B", "ABCD", "ABC", "BBB"}));
    // Only the first two are compared, with values "3" and "2". The next two products share "1",
    // so nothing here fixes their order.
    EXPECT_EQ(codici(tutti, {ColBuoniCattivi, false}).mid(0, 2), (QStringList{"AXZ", "ABCD"}));
}

TEST_F(ElencoProdotti, TheTotalColumnsNeverOrderTheList)
{
    // Starts from an order other than the default, so that a refused change that reset it would be
    // noticed.
    OrdineProdotti o{ColDescrizione, false};
    for (const int col : {int(ColTotale12), int(ColTotale34)}) {
        EXPECT_FALSE(ColonnaOrdinabile(col));
        // A refused column gives false and leaves both column and direction alone. An accepted one
        // gives true and sets both, as the next expectations show.
        EXPECT_FALSE(CambiaOrdine(o, col, true));
        EXPECT_EQ(o.colonna, ColDescrizione);
        EXPECT_FALSE(o.ascendente);
    }
    EXPECT_TRUE(CambiaOrdine(o, ColCategoria, true));
    EXPECT_EQ(o.colonna, ColCategoria);
    EXPECT_TRUE(o.ascendente);
    // The default order is by code, upwards.
    EXPECT_TRUE(ComponiElencoProdotti({}, {}).sql.endsWith(" ORDER BY TabProdotti.Codice ASC"));
}

// The total is the second percentage of the first: 1.5 x 50 / 100 = 0.75. A Null on either side
// makes the total Null, not zero. The number is computed first and cut to three decimals only when
// it is formatted.
TEST_F(ElencoProdotti, TotalPercentagesAtThreeDecimals)
{
    const auto mostra = [](const dao::Value &v) { return vb::Format(v, kFormatoTotale); };
    EXPECT_EQ(mostra(PercentualeTotale(1.5, 50.0)), "0,750");
    EXPECT_EQ(mostra(PercentualeTotale(2.0, 10.0)), "0,200");
    EXPECT_EQ(mostra(PercentualeTotale(0.0, 0.0)), "0,000");
    EXPECT_EQ(mostra(PercentualeTotale(12.5, 100.0)), "12,500");
    EXPECT_TRUE(PercentualeTotale(dao::Value::null(), 10.0).isNull());
    EXPECT_TRUE(PercentualeTotale(10.0, dao::Value::null()).isNull());
}

// The buttons follow from how many products are listed, what was searched and the mode: 0 picks a
// product for a caller, 1 manages the catalogue.
TEST(PulsantiProdotti, ByListedCountSearchAndMode)
{
    const auto C = RicercaProdotti::Codice;
    const auto D = RicercaProdotti::Descrizione;
    struct Caso {
        const char *nome;
        int elencati;
        RicercaProdotti ricerca;
        const char *testo;
        int modo;
        bool conferma;
        const char *secondo;
        bool gestione, nuovo, diretto;
    };
    // With nothing listed, a new product is offered only if a code was typed, since a blank or a
    // description gives no code to insert. A single product found by a typed text can be confirmed
    // when picking or managed when managing. One listed by a blank search must be selected first,
    // though tieniDiretto is still set. With several listed there is nothing to confirm yet.
    const Caso casi[] = {
        {"none, code typed", 0, C, "XYZ", 0, false, "&INSERISCI", false, true, false},
        {"none, code typed, managing", 0, C, "XYZ", 1, false, "&INSERISCI", false, true, false},
        {"none, blank", 0, C, "  ", 0, false, "", false, false, false},
        {"none, description search", 0, D, "XYZ", 1, false, "", false, false, false},
        {"one, picking", 1, C, "AB", 0, true, "&GESTISCI", false, false, true},
        {"one, managing", 1, C, "AB", 1, false, "&GESTISCI", true, false, true},
        {"one, description, picking", 1, D, "ORO", 0, true, "&GESTISCI", false, false, true},
        {"one, blank", 1, C, "", 1, false, "&X SELEZIONA", false, false, true},
        {"several", 2, C, "A", 0, false, "&X SELEZIONA", true, false, false},
        {"several, blank, managing", 7, D, "", 1, false, "&X SELEZIONA", true, false, false},
    };
    for (const Caso &c : casi) {
        const PulsantiProdotti p =
            AggiornaPulsanti(c.elencati, c.ricerca, QString::fromLatin1(c.testo), c.modo);
        EXPECT_EQ(p.conferma, c.conferma) << c.nome;
        EXPECT_EQ(p.secondo, QString::fromLatin1(c.secondo)) << c.nome;
        EXPECT_EQ(p.gestione, c.gestione) << c.nome;
        EXPECT_EQ(p.nuovo, c.nuovo) << c.nome;
        EXPECT_EQ(p.tieniDiretto, c.diretto) << c.nome;
    }
}

TEST_F(ElencoProdotti, NormalisationMarksEveryProductNotAAsRAndASecondRunChangesNothing)
{
    // Adds a mark that is neither A, R nor Null, so that all the kinds of value to be changed are
    // present.
    libro.db.dati().execute(QStringLiteral("UPDATE TabProdotti SET Finanziaria = 'X' WHERE Codice = 'A%B'"));
    NormalizzaFinanziaria(libro.db.dati());
    // Reads the table itself rather than the list query, so ORFANO and the closed product are
    // checked too. The lambda reads again at each call, which lets the same expectation follow
    // both runs.
    const auto marchi = [&] {
        QStringList m;
        dao::Recordset rs = libro.db.dati().openRecordset(
            QStringLiteral("SELECT Codice, Finanziaria FROM TabProdotti ORDER BY Codice"),
            dao::RecordsetType::Snapshot);
        for (; !rs.eof(); rs.moveNext())
            m << rs.field(0).toString() + "=" + rs.field(1).toString();
        return m;
    };
    const QStringList attesi{"A%B=R", "ABC=A", "ABCD=R", "AXZ=A", "BBB=R", "ORFANO=R"};
    EXPECT_EQ(marchi(), attesi);
    NormalizzaFinanziaria(libro.db.dati());
    EXPECT_EQ(marchi(), attesi);
}

TEST_F(ElencoProdotti, ARefusedNormalisationChangesNothing)
{
    // The second statement fails: the first one's change must not stay.
    libro.db.dati().execute(QStringLiteral("CREATE TRIGGER NoX BEFORE UPDATE ON TabProdotti WHEN "
                                           "OLD.Finanziaria IS NOT NULL AND NEW.Finanziaria = 'R' "
                                           "BEGIN SELECT RAISE(ABORT, 'bloccata'); END"));
    // The trigger lets a Null become R but stops the change to R of a row that already holds a
    // value. The Null rows can therefore be changed before the failure, which reaches the caller
    // as dao::Error.
    EXPECT_THROW(NormalizzaFinanziaria(libro.db.dati()), dao::Error);
    // BBB is the one product with a Null mark. Finding it still Null shows that the change already
    // made to it was undone.
    EXPECT_EQ(libro.conta(QStringLiteral("SELECT Count(*) FROM TabProdotti WHERE Finanziaria IS NULL")), 1);
}

// The address is made of a base and the ISIN, both trimmed, and the result also says why there is
// none.
TEST(SchedaProdotto, AddressOfTheWebSheet)
{
    using E = SchedaProdotto::Esito;
    struct Caso {
        const char *nome;
        QString isin, base;
        E esito;
        QString indirizzo;
    };
    const QString predefinito = kSchedaProdottoPredefinita;
    ASSERT_TRUE(predefinito.startsWith("https://"));
    // The suffix .html is added only to the built-in base; a configured base gets the ISIN and
    // nothing more. The ISINs with "&" and with a blank have the full twelve characters, so they
    // are refused for their content and not for their length. A configured base must begin with
    // http or https, otherwise the base is reported as wrong and not the ISIN.
    const Caso casi[] = {
        {"blank ISIN: nothing", "  ", "", E::Nessuna, ""},
        {"no base: the built-in page and .html", " IT0001234567 ", "", E::Indirizzo,
         predefinito + "IT0001234567.html"},
        {"a base: no .html", "IT0001234567", " https://fondi.example/scheda?isin= ", E::Indirizzo,
         "https://fondi.example/scheda?isin=IT0001234567"},
        {"plain http accepted", "LU0000000001", "http://fondi.example/", E::Indirizzo,
         "http://fondi.example/LU0000000001"},
        {"too short", "IT000123", "", E::IsinErrato, ""},
        {"shell characters", "IT00012&calc", "", E::IsinErrato, ""},
        {"a blank inside", "IT000 234567", "", E::IsinErrato, ""},
        {"a file address refused", "IT0001234567", "file:///etc/", E::IndirizzoErrato, ""},
        {"a command refused", "IT0001234567", "calc.exe ", E::IndirizzoErrato, ""},
    };
    for (const Caso &c : casi) {
        const SchedaProdotto s = IndirizzoScheda(c.isin, c.base);
        EXPECT_EQ(s.esito, c.esito) << c.nome;
        if (c.esito == E::Indirizzo) {
            EXPECT_EQ(s.indirizzo.toString(), c.indirizzo) << c.nome;
        }
        // A blank ISIN gives no address but no message either: it is not an error, just nothing to
        // open. Only the two error outcomes carry a message.
        EXPECT_EQ(s.messaggio().isEmpty(), c.esito == E::Indirizzo || c.esito == E::Nessuna) << c.nome;
    }
}

} // namespace
