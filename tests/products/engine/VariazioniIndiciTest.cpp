/*
 * Checks how much product prices change between two days: which products are listed, which stored
 * price stands for each day, the percentage, and the marks on prices that come from another day.
 * In the fixture tests carica() rebuilds the table WVarIndici from the prices, and lista() reads
 * it back keyed by product code, so a test calls them in that order. The recordset of prices and
 * the parameters are shared within a test, which may change them between two runs. Sorting, column
 * widths, the latest priced day and the cell styles are checked separately at the end or beside
 * these runs.
 */
#include "support/Libro.h"
#include "support/QStringPrinter.h"

#include "common/Formati.h"
#include "platform/dao/Cursor.h"
#include "platform/dao/Recordset.h"
#include "platform/vb/Date.h"
#include "platform/vb/Format.h"
#include "products/engine/VariazioniIndici.h"

#include <gtest/gtest.h>

#include <map>

using namespace nivaro;
using testsupport::D;

namespace
{

// Days are serial numbers, so plain subtraction moves by days: the period asked for is thirty days
// long.
constexpr long kDal = D - 30;
constexpr long kAl = D;

// One row of WVarIndici as read back. The percentage is optional because a null, for a start price
// of 0, must stay distinct from a change of 0.
struct Riga {
    QString moneta;
    double vecchio = 0, nuovo = 0;
    std::optional<double> percento;
    long vecchiaData = 0, nuovaData = 0;
    int noIndici = 0;
    QString marcaVecchia, marcaNuova;
};

class Variazioni : public ::testing::Test
{
  protected:
    // Each product stands for one rule of the computation. The recordset is opened and its index
    // chosen before the prices go in, and some tests add more later, so the computation has to see
    // rows written after the opening.
    Variazioni()
    {
        parametri.formatoImporto = kFormatoImportoEuro;
        parametri.decimali = 2;
        parametri.codEuro = QStringLiteral("EUR");
        indici = libro.db.indici().openRecordset(QStringLiteral("Indici"), dao::RecordsetType::Table);
        indici.setIndex(QStringLiteral("primaria"));

        libro.categoria(QStringLiteral("AZ"));
        libro.categoria(QStringLiteral("TIT"), QStringLiteral("T"));
        libro.categoria(QStringLiteral("UNO"), QStringLiteral("S"));
        // A list whose name holds an apostrophe: it must reach the query as a value.
        libro.tipoElenco(QStringLiteral("L'ALTRA"), QStringLiteral("TIT"));
        libro.tipoElenco(QStringLiteral("L'ALTRA"), QStringLiteral("UNO"));

        // From 3 to 4 is 1 / 3, or 33.33 once rounded to the two decimals set above.
        prodotto("ENTRAMBE", {{kDal, 3}, {kAl, 4}});
        prodotto("PARI", {{kDal, 6}, {kAl, 8}}); // the same change as ENTRAMBE
        // No price on the start day but one three days before it: 50 is taken and marked as coming
        // from another day.
        prodotto("PRIMA", {{kDal - 3, 50}, {kAl, 60}});
        // Nothing on or before the start day, so the first price after it, 20, is used instead.
        prodotto("DOPO", {{kDal + 5, 20}, {kAl, 25}});
        // The price on the last day replaces both ends, even though the start day has its own 9:
        // the row shows 7 and 7, a change of 0.
        prodotto("MANUALE", {{kDal, 9}, {vb::kLastDay, 7}});
        // 0.001 becomes 0 at two decimals, so there is nothing to divide by and the percentage
        // stays null.
        prodotto("ZERO", {{kDal, 0.001}, {kAl, 5}});
        prodotto("DOLLARI", {{kDal, 10}, {kAl, 9}}, "USD");
        // Listed only when the first option is on. The next product, with a 1 here, is in none of
        // the expected lists.
        prodotto("CHIUSO", {{kDal, 10}, {kAl, 10}}, "EUR", "AZ", 2);
        prodotto("NONINDICI", {{kDal, 10}, {kAl, 12}}, "EUR", "AZ", 1);
        // Without any price a product is not listed at all.
        prodotto("SENZA", {});
        prodotto("TITOLO", {{kDal, 2}, {kAl, 1}}, "EUR", "TIT");
        prodotto("VALEUNO", {{vb::kFirstDay, 1}}, "EUR", "UNO"); // an order row only
        // Its category has no row of its own, and that keeps it off the list although both prices
        // exist.
        prodotto("ORFANO", {{kDal, 1}, {kAl, 2}}, "EUR", "NESSUNA");
    }

    // Stores a product, sets NoIndici with a separate update, and adds one price row for each day
    // and value pair. An empty list of pairs gives a product without prices.
    void prodotto(const char *codice, std::initializer_list<std::pair<long, double>> prezzi,
                  const char *moneta = "EUR", const char *categoria = "AZ", int noIndici = 0)
    {
        const QString c = QString::fromLatin1(codice);
        libro.prodotto(c, QString::fromLatin1(moneta), QString::fromLatin1(categoria));
        libro.db.work().execute(QStringLiteral("UPDATE TabProdotti SET NoIndici = ? WHERE Codice = ?"),
                                {noIndici, c});
        for (const auto &[giorno, valore] : prezzi)
            libro.indice(c, giorno, valore, QString::fromLatin1(moneta));
    }

    // Without an argument it asks for the whole period with both options off. The result carries
    // the error text and the days used; the rows themselves are in WVarIndici.
    EsitoVariazioni carica(RichiestaVariazioni r = {false, false, kDal, kAl})
    {
        return CaricaVariazioni(libro.db.work(), indici, parametri, r);
    }

    // Reads the table into a map, so the comparisons below do not depend on the order in which the
    // rows come back.
    std::map<QString, Riga> lista() const
    {
        std::map<QString, Riga> m;
        for (dao::Cursor c = libro.db.work().openCursor(
                 QStringLiteral("SELECT VCodice, VMoneta, VOldVal, VNewVal, VPercento, VOldData, VNewData, "
                                "VNoIndici, VNoOldData, "
                                "VNoNewData FROM WVarIndici"));
             !c.eof(); c.moveNext()) {
            Riga r{c.field(1).toString(),
                   c.field(2).toDouble(),
                   c.field(3).toDouble(),
                   c.field(4).isNull() ? std::nullopt : std::optional(c.field(4).toDouble()),
                   long(c.field(5).toDouble()),
                   long(c.field(6).toDouble()),
                   int(c.field(7).toDouble()),
                   c.field(8).toString(),
                   c.field(9).toString()};
            // Checked before the assignment, which would silently replace the first row of a
            // repeated code.
            EXPECT_FALSE(m.contains(c.field(0).toString())) << "listed twice";
            m[c.field(0).toString()] = r;
        }
        return m;
    }

    // The codes come out in the order of the map's keys, so the expected lists must be written
    // alphabetically.
    static QStringList codici(const std::map<QString, Riga> &m)
    {
        QStringList l;
        for (const auto &[k, v] : m)
            l << k;
        return l;
    }

    // Declared before the recordset and therefore destroyed after it, so the recordset never
    // outlives the database it was opened on.
    testsupport::Libro libro;
    ParametriProgramma parametri = ParametriPredefiniti();
    dao::Recordset indici;
};

TEST_F(Variazioni, EachListedProductHasItsTwoPricesTheDaysTheyComeFromAndTheChange)
{
    const EsitoVariazioni e = carica();
    ASSERT_TRUE(e.errore.isEmpty()) << e.errore.toStdString();
    EXPECT_TRUE(e.mostra);
    EXPECT_EQ(e.dal, kDal);
    EXPECT_EQ(e.al, kAl);
    const auto m = lista();
    // Seven of the thirteen products: those closed, not indexed, without prices, without a known
    // category or in the two special categories are left out.
    EXPECT_EQ(codici(m), (QStringList{"DOLLARI", "DOPO", "ENTRAMBE", "MANUALE", "PARI", "PRIMA", "ZERO"}));

    struct Caso {
        const char *codice;
        double vecchio, nuovo;
        std::optional<double> percento;
        long vecchiaData, nuovaData;
        const char *marcaVecchia, *marcaNuova;
    };
    // A mark is "#" when the price comes from another day than the one asked for and a blank
    // otherwise. DOLLARI goes from 10 to 9, which is -10 percent.
    const Caso casi[] = {
        {"ENTRAMBE", 3, 4, 33.33, kDal, kAl, " ", " "},
        {"PARI", 6, 8, 33.33, kDal, kAl, " ", " "},
        {"PRIMA", 50, 60, 20, kDal - 3, kAl, "#", " "},
        {"DOPO", 20, 25, 25, kDal + 5, kAl, "#", " "},
        {"MANUALE", 7, 7, 0, vb::kLastDay, vb::kLastDay, "#", "#"},
        {"ZERO", 0, 5, std::nullopt, kDal, kAl, " ", " "},
        {"DOLLARI", 10, 9, -10, kDal, kAl, " ", " "},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.codice);
        const Riga &r = m.at(QString::fromLatin1(c.codice));
        EXPECT_DOUBLE_EQ(r.vecchio, c.vecchio);
        EXPECT_DOUBLE_EQ(r.nuovo, c.nuovo);
        // Presence is compared first and the values only when both exist, so a wrong null fails
        // the test without reading an empty optional.
        EXPECT_EQ(r.percento.has_value(), c.percento.has_value());
        if (r.percento && c.percento) {
            EXPECT_DOUBLE_EQ(*r.percento, *c.percento);
        }
        EXPECT_EQ(r.vecchiaData, c.vecchiaData);
        EXPECT_EQ(r.nuovaData, c.nuovaData);
        EXPECT_EQ(r.marcaVecchia, QString::fromLatin1(c.marcaVecchia));
        EXPECT_EQ(r.marcaNuova, QString::fromLatin1(c.marcaNuova));
        EXPECT_EQ(r.noIndici, 0);
    }
}

// Neither product has a price on the start day, so the replacement is tried both on a later price
// and on an earlier one. Only the value changes: the row keeps the real day and its mark.
TEST_F(Variazioni, APriceOf999999CountsAsOneAndKeepsTheDayItComesFrom)
{
    prodotto("NOVEDOPO", {{kDal + 5, 999999}, {kAl, 2}});
    prodotto("NOVEPRIMA", {{kDal - 3, 999999}, {kAl, 3}});
    ASSERT_TRUE(carica().errore.isEmpty());
    const auto m = lista();
    struct Caso {
        const char *codice;
        double nuovo;
        long vecchiaData;
    };
    for (const Caso &c : {Caso{"NOVEDOPO", 2, kDal + 5}, Caso{"NOVEPRIMA", 3, kDal - 3}}) {
        SCOPED_TRACE(c.codice);
        const Riga &r = m.at(QString::fromLatin1(c.codice));
        EXPECT_DOUBLE_EQ(r.vecchio, 1);
        EXPECT_DOUBLE_EQ(r.nuovo, c.nuovo);
        EXPECT_EQ(r.vecchiaData, c.vecchiaData);
        EXPECT_EQ(r.marcaVecchia, QStringLiteral("#"));
        EXPECT_EQ(r.nuovaData, kAl);
        EXPECT_EQ(r.marcaNuova, QStringLiteral(" "));
    }
}

TEST_F(Variazioni, ALongListGetsEveryRowComputed)
{
    // More rows than one write takes: each row must still get its own values.
    constexpr int kProdotti = 1001;
    // One transaction holds the inserts of all the products and their prices; it is committed
    // before the computation starts.
    dao::Transaction tx(libro.db.work());
    for (int i = 0; i < kProdotti; ++i) {
        const QString c = QStringLiteral("L%1").arg(i, 5, 10, QLatin1Char('0'));
        libro.prodotto(c, QStringLiteral("EUR"), QStringLiteral("AZ"));
        libro.indice(c, kDal, 100, QStringLiteral("EUR"));
        // The values are chosen so that each row can be checked from its number alone. For i = 7
        // the end price is 107 on the day before the end: a change of 7 percent, marked "#".
        libro.indice(c, kAl - (i % 2), 100 + i % 50, QStringLiteral("EUR"));
    }
    // These products do not go through prodotto(), so their NoIndici is filled here in one
    // statement.
    libro.db.work().execute(QStringLiteral("UPDATE TabProdotti SET NoIndici = 0 WHERE NoIndici IS NULL"));
    tx.commit();
    ASSERT_TRUE(carica().errore.isEmpty());
    const auto m = lista();
    int visti = 0;
    for (const auto &[codice, r] : m) {
        // The fixture's own products are in the list too, but none of their codes begins with L.
        if (!codice.startsWith(QLatin1Char('L'))) continue;
        ++visti;
        const int i = codice.mid(1).toInt();
        SCOPED_TRACE(codice.toStdString());
        EXPECT_DOUBLE_EQ(r.vecchio, 100);
        EXPECT_DOUBLE_EQ(r.nuovo, 100 + i % 50);
        ASSERT_TRUE(r.percento.has_value());
        EXPECT_DOUBLE_EQ(*r.percento, i % 50);
        EXPECT_EQ(r.nuovaData, kAl - (i % 2));
        EXPECT_EQ(r.marcaNuova, i % 2 ? QStringLiteral("#") : QStringLiteral(" "));
    }
    // The loop checks only rows that exist; the count shows that none is missing.
    EXPECT_EQ(visti, kProdotti);
}

// Each option narrows the list to its own kind: the first gives only closed products, the second
// only those in another currency. An empty list type and TUTTO mean the same.
TEST_F(Variazioni, TheOptionsAndTheListTypeChooseTheProducts)
{
    struct Caso {
        const char *tipo;
        bool chiusi, valuta;
        QStringList attesi;
    };
    const QStringList attivi{"DOLLARI", "DOPO", "ENTRAMBE", "MANUALE", "PARI", "PRIMA", "ZERO"};
    const Caso casi[] = {
        {"", false, false, attivi},
        {"TUTTO", false, false, attivi},
        {"  tutto ", false, false, {}}, // the word is compared with its case: an unknown list
        {"", true, false, {"CHIUSO"}},
        {"", false, true, {"DOLLARI"}},
        {"L'ALTRA", false, false, {"TITOLO", "VALEUNO"}},
        {"L'ALTRA' OR '1'='1", false, false, {}},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.tipo);
        // The list type is read from this entry of the parameters. It keeps its value after the
        // loop, so the check further down sets it again.
        parametri.tipoEC[10] = QString::fromLatin1(c.tipo);
        RichiestaVariazioni r{c.chiusi, c.valuta, kDal, kAl};
        const EsitoVariazioni e = carica(r);
        ASSERT_TRUE(e.errore.isEmpty()) << e.errore.toStdString();
        const auto m = lista();
        EXPECT_EQ(codici(m), c.attesi);
        if (c.chiusi) {
            EXPECT_EQ(m.at(QStringLiteral("CHIUSO")).noIndici, 2);
        }
    }

    // A product valued at 1 without a row of its own: the days asked for, no marks.
    parametri.tipoEC[10] = QStringLiteral("L'ALTRA");
    carica();
    const Riga uno = lista().at(QStringLiteral("VALEUNO"));
    // The only row of VALEUNO lies on the first day, which does not count as a price. Its value of
    // 1 comes from the rule for its category, and both days are simply those asked for.
    EXPECT_DOUBLE_EQ(uno.vecchio, 1);
    EXPECT_DOUBLE_EQ(uno.nuovo, 1);
    EXPECT_EQ(uno.vecchiaData, kDal);
    EXPECT_EQ(uno.nuovaData, kAl);
    EXPECT_EQ(uno.marcaVecchia + uno.marcaNuova, QStringLiteral("  "));
}

TEST_F(Variazioni, MissingDatesFromTheBoxes)
{
    // No start: from 01/01/1900, so every start price is the first one after it.
    EsitoVariazioni e = carica({false, false, std::nullopt, kAl});
    // A missing start does not prevent the list from being shown, unlike a missing end.
    EXPECT_TRUE(e.mostra);
    EXPECT_EQ(e.dal, vb::kFirstDay);
    const Riga prima = lista().at(QStringLiteral("PRIMA"));
    EXPECT_EQ(prima.vecchiaData, kDal - 3);
    EXPECT_EQ(prima.marcaVecchia, QStringLiteral("#"));

    // No end: the list is rebuilt but keeps the zeros of the insert, and is not shown.
    e = carica({false, false, kDal, std::nullopt});
    EXPECT_FALSE(e.mostra);
    EXPECT_TRUE(e.errore.isEmpty());
    EXPECT_FALSE(e.al.has_value());
    const auto m = lista();
    ASSERT_EQ(m.size(), 7U);
    for (const auto &[codice, r] : m) {
        SCOPED_TRACE(codice);
        // None of these numbers can be negative here, so a sum of 0 means that all four are 0.
        EXPECT_EQ(r.vecchio + r.nuovo + r.vecchiaData + r.nuovaData, 0);
        // A present 0, not a null: the null is written only by the computation, which did not run.
        EXPECT_EQ(r.percento, std::optional<double>(0));
        EXPECT_EQ(r.marcaVecchia + r.marcaNuova, QStringLiteral("  "));
    }
}

// A column takes 110 for each character plus 70. Its category text, AZ, has two characters yet
// gets room for 20, so that column has a minimum. The code column fits the eight letters of
// ENTRAMBE; NONINDICI is longer but not listed.
TEST_F(Variazioni, TheFirstColumnsWidenToTheLongestTextUpToTheirCaps)
{
    EsitoVariazioni e = carica();
    EXPECT_EQ(e.larghezze, (std::array<int, 3>{110 * 8 + 70, 110 * 20 + 70, 110 * 20 + 70}));

    struct Caso {
        int descrizione, categoria;
        int larghezzaDescrizione, larghezzaCategoria;
    };
    // On each side of the caps: 33 characters need 3700 and fit, 34 would need 3810 and stop at
    // 3800. For the category 31 give 3480, while 32 would need 3590 and stop at 3500.
    const Caso casi[] = {{33, 31, 3700, 3480}, {34, 32, 3800, 3500}, {70, 40, 3800, 3500}};
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.descrizione);
        const QString categoria(c.categoria, QLatin1Char('C'));
        // The category must exist before the product is moved to it, or PARI would drop out of the
        // list as ORFANO does.
        libro.categoria(categoria);
        libro.db.work().execute(
            QStringLiteral("UPDATE TabProdotti SET Descrizione = ?, Categoria = ? WHERE Codice = 'PARI'"),
            {QString(c.descrizione, QLatin1Char('D')), categoria});
        e = carica();
        // The lengths are reported in full even when the width is capped.
        EXPECT_EQ(e.lunghezzaDescrizione, c.descrizione);
        EXPECT_EQ(e.lunghezzaCategoria, c.categoria);
        EXPECT_EQ(e.larghezze[1], c.larghezzaDescrizione);
        EXPECT_EQ(e.larghezze[2], c.larghezzaCategoria);
    }
    // The four columns add up to 8750; the first argument and a fixed 380 are added to them.
    EXPECT_EQ(LarghezzaElencoVariazioni(100, std::array{950, 3800, 3500, 500}), 100 + 380 + 8750);
}

// The table is emptied before the insert that fails, so finding the same codes afterwards shows
// that the emptying was undone as well.
TEST_F(Variazioni, AFailedRebuildIsReportedAndLeavesThePreviousList)
{
    carica();
    const auto prima = lista();
    // A list type that cannot be read: the insert fails after the emptying.
    libro.db.work().execute(QStringLiteral("ALTER TABLE TabTipoEC RENAME TO Altro"), {}, false);
    parametri.tipoEC[10] = QStringLiteral("L'ALTRA");
    const EsitoVariazioni e = carica();
    EXPECT_FALSE(e.mostra);
    EXPECT_TRUE(e.errore.startsWith(QStringLiteral("ERRORE IN INSERIMENTO TABELLA 'WVARINDICI'\n")))
        << e.errore.toStdString();
    EXPECT_EQ(codici(lista()), codici(prima));
}

// Direction 1 is ascending and 2 descending. Instead of a fixed order, each pair of neighbouring
// rows is compared, so equal values such as the two 33.33 may come in either order.
TEST_F(Variazioni, SortingTakesOnlyTheListedFieldsInBothDirections)
{
    carica();
    for (const QString &campo : CampiOrdineVariazioni()) {
        for (const int verso : {1, 2}) {
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(campo).arg(verso));
            const auto sql = OrdinaVariazioni(campo, verso);
            ASSERT_TRUE(sql.has_value());
            std::vector<vb::Variant> valori;
            for (dao::Cursor c = libro.db.work().openCursor(*sql); !c.eof(); c.moveNext())
                valori.push_back(c.field(c.fieldIndex(campo)));
            ASSERT_EQ(valori.size(), 7U);
            for (size_t i = 1; i < valori.size(); ++i) {
                const auto &a = valori[i - 1], &b = valori[i];
                const bool testo = a.type() == vb::Variant::Type::String;
                // The comparison follows the database's order: text without regard to case,
                // numbers by value, and a null before any number. The null occurs in the
                // percentage of ZERO.
                const int cmp =
                    testo ? a.toString().compare(b.toString(), Qt::CaseInsensitive)
                          : (a.isNull()   ? -1
                             : b.isNull() ? 1
                                          : (a.toDouble() > b.toDouble()) - (a.toDouble() < b.toDouble()));
                EXPECT_TRUE(verso == 1 ? cmp <= 0 : cmp >= 0) << i;
            }
        }
    }
    EXPECT_EQ(OrdinaVariazioni(QStringLiteral("VPercento"), 2),
              QStringLiteral("SELECT * FROM WVarIndici ORDER BY VPercento DESC"));
    // The field becomes part of the statement's text, so a name outside the list gives no
    // statement at all. That holds even for VNoIndici, which is a real column.
    for (const char *ignoto : {"", "VNoIndici", "VPercento; DROP TABLE WVarIndici", "rowid"})
        EXPECT_FALSE(OrdinaVariazioni(QString::fromLatin1(ignoto), 1).has_value()) << ignoto;
}

// Rows on the first and last day do not count as dated prices. With none left the answer is today;
// otherwise it is the latest day not after today, over all products. The price of D + 1 is
// therefore passed over until today reaches it.
TEST(UltimaDataIndici, TheLatestPricedDayUpToToday)
{
    testsupport::Libro libro;
    EXPECT_EQ(UltimaDataIndici(libro.db.work(), D), D) << "no rows";
    libro.indice(QStringLiteral("A"), vb::kFirstDay, 1);
    libro.indice(QStringLiteral("A"), vb::kLastDay, 5);
    EXPECT_EQ(UltimaDataIndici(libro.db.work(), D), D) << "only order and manual rows";
    libro.indice(QStringLiteral("A"), D - 7, 5);
    libro.indice(QStringLiteral("B"), D - 2, 5);
    libro.indice(QStringLiteral("B"), D + 1, 5);
    EXPECT_EQ(UltimaDataIndici(libro.db.work(), D), D - 2);
    EXPECT_EQ(UltimaDataIndici(libro.db.work(), D + 1), D + 1);
}

TEST(ColoriVariazioni, RowAndCellRules)
{
    using T = StileVariazione::Tipo;
    // Three different results: the cell keeps its look, its text is hidden, or it gets a colour.
    // Black is a colour set explicitly, not the same as unchanged.
    const StileVariazione invariato{}, nascosto{T::Nascosto, 0}, nero{T::Colore, kColoreNero};
    auto riga = [](const char *moneta, const char *percento, const char *dataI, const char *dataF,
                   const char *no, const char *marcaI, const char *marcaF) {
        // The position is the column number used below: 3 currency, 4 percentage, 5 and 6 the
        // prices, 7 and 8 their days, 9 NoIndici, 10 and 11 the marks.
        return RigaVariazione{"P",
                              "DESCR",
                              "AZ",
                              QString::fromLatin1(moneta),
                              QString::fromLatin1(percento),
                              "1,00",
                              "2,00",
                              QString::fromLatin1(dataI),
                              QString::fromLatin1(dataF),
                              QString::fromLatin1(no),
                              QString::fromLatin1(marcaI),
                              QString::fromLatin1(marcaF)};
    };
    // The days are written as the cells show them, because the rules read them back from the text.
    const QString dal = vb::Format(vb::Date(double(kDal)), QStringLiteral("dd/mm/yyyy"));
    const QString al = vb::Format(vb::Date(double(kAl)), QStringLiteral("dd/mm/yyyy"));
    const QByteArray d = dal.toLatin1(), a = al.toLatin1();

    // The colour of a whole row depends here on NoIndici alone: 0 leaves it as it is, 1 and 2 each
    // have their own colour.
    EXPECT_EQ(StileRigaVariazione(riga("EUR", "1", "", "", "0", " ", " ")), invariato);
    EXPECT_EQ(StileRigaVariazione(riga("EUR", "1", "", "", "1", " ", " ")),
              (StileVariazione{T::Colore, kColoreNonIndicizzato}));
    EXPECT_EQ(StileRigaVariazione(riga("EUR", "1", "", "", "2", " ", " ")),
              (StileVariazione{T::Colore, kColoreChiuso}));

    struct Caso {
        int colonna;
        RigaVariazione riga;
        long dal, al;
        StileVariazione atteso;
    };
    // The currency is hidden when it is the euro code, and a day when it equals the one asked for.
    // A price is coloured by its own mark only, so a mark on the end price leaves column 5
    // unchanged.
    const Caso casi[] = {
        {3, riga("EUR", "1", d, a, "0", " ", " "), kDal, kAl, nascosto},
        {3, riga("USD", "1", d, a, "0", " ", " "), kDal, kAl, nero},
        {4, riga("EUR", "12,5", d, a, "0", " ", " "), kDal, kAl, {T::Colore, kColoreAumento}},
        {4, riga("EUR", "-0,01", d, a, "0", " ", " "), kDal, kAl, {T::Colore, kColoreCalo}},
        {4, riga("EUR", "0", d, a, "0", " ", " "), kDal, kAl, nascosto},
        {4, riga("EUR", "", d, a, "0", " ", " "), kDal, kAl, nascosto}, // no change: blank
        {5, riga("EUR", "1", d, a, "0", "#", " "), kDal, kAl, {T::Colore, kColoreAltraData}},
        {5, riga("EUR", "1", d, a, "0", " ", "#"), kDal, kAl, invariato},
        {6, riga("EUR", "1", d, a, "0", " ", "#"), kDal, kAl, {T::Colore, kColoreAltraData}},
        {6, riga("EUR", "1", d, a, "0", "#", " "), kDal, kAl, invariato},
        {7, riga("EUR", "1", d, a, "0", " ", " "), kDal, kAl, nascosto},
        {8, riga("EUR", "1", d, a, "0", " ", " "), kDal, kAl, nascosto},
        {7, riga("EUR", "1", a, a, "0", "#", " "), kDal, kAl, nero},
        {8, riga("EUR", "1", d, d, "0", " ", "#"), kDal, kAl, nero},
        // The boxes moved since the last computation: the old days still decide.
        {7, riga("EUR", "1", d, a, "0", " ", " "), kDal, kAl, nascosto},
        {7, riga("EUR", "1", d, a, "0", " ", " "), kDal - 1, kAl, nero},
        // A date cell that holds no date reads 01/01/1900.
        {7, riga("EUR", "1", "", a, "0", " ", " "), vb::kFirstDay, kAl, nascosto},
        {8, riga("EUR", "1", d, "x", "0", " ", " "), kDal, kAl, nero},
        {0, riga("USD", "-5", "", "", "2", "#", "#"), kDal, kAl, invariato},
        {9, riga("USD", "-5", "", "", "2", "#", "#"), kDal, kAl, invariato},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.colonna);
        // Several cases share a column, so the percentage and the two days are added to tell them
        // apart in a failure.
        SCOPED_TRACE(c.riga[4] + QLatin1Char(' ') + c.riga[7] + QLatin1Char(' ') + c.riga[8]);
        EXPECT_EQ(StileCellaVariazione(c.colonna, c.riga, QStringLiteral("EUR"), c.dal, c.al), c.atteso);
    }
}

} // namespace
