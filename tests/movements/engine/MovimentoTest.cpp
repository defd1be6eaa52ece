/*
 * Checks what a movement record rests on: how real and work tables number their rows, how amount
 * and index are brought to euro, the common layout of the tables, and a write followed by a read.
 * The calculation cases are rows of one table, each run on a new book, so a rate or code added by
 * one cannot reach another. The layout test compares every movement table with Movimenti, and the
 * last test sends one record through a table and back.
 */
#include "movements/engine/Movimento.h"
#include "support/Libro.h"
#include "support/QStringPrinter.h"

#include "data/NumeroMovimento.h"
#include "data/TabelleMovimento.h"

#include <gtest/gtest.h>

#include <functional>

using namespace nivaro;
using namespace nivaro::movimenti;
using testsupport::D;

namespace
{

// Adds rows that hold a code and nothing else, enough for a numbering that looks at the highest
// code. The table name is put into the text because SQL takes no parameter there; the code is
// bound.
void codici(const testsupport::Libro &libro, const QString &tabella, std::initializer_list<long long> lista)
{
    for (long long c : lista)
        libro.db.esegui(QStringLiteral("INSERT INTO %1 (MovCodice) VALUES (?)").arg(tabella),
                        {dao::Value(c)});
}

// The numbering, the real/work split and the two base-currency rules, each on a fresh book.
TEST(RecordMovimento, EdgeCasesOfTheRecord)
{
    const QString euro = ParametriPredefiniti().codEuro;
    // Built from the book a case receives, after that case has added its rates.
    auto cambi = [](testsupport::Libro &l) { return CambioDaTabella(l.db.dati(), ParametriPredefiniti()); };
    struct Caso {
        const char *nome;
        // Codes, yes-or-no answers and amounts all come back as double so that they fit one table;
        // whole numbers of this size are exact in a double.
        std::function<double(testsupport::Libro &)> calcola;
        double atteso;
    };
    const Caso casi[] = {
        {"empty movements table gives code 1",
         [](testsupport::Libro &l) {
             return double(CalcolaNuovoNumero(l.db.dati(), QStringLiteral("Movimenti"), QStringLiteral("X")));
         },
         1},
        {"empty work table gives 9,000,001",
         [](testsupport::Libro &l) {
             return double(CalcolaNuovoNumeroLavoro(l.db.work(), QStringLiteral("MovCliente")));
         },
         9000001},
        {"copies up to 1,234 give 9,001,235",
         [](testsupport::Libro &l) {
             // Copied rows keep their real codes, up to 9.000.000. When the highest is such a code
             // the new one is 9.000.000 + 1234 + 1, above the real range.
             codici(l, QStringLiteral("MovCliente"), {7, 1234});
             return double(CalcolaNuovoNumeroLavoro(l.db.work(), QStringLiteral("MovCliente")));
         },
         9001235},
        {"own rows up to 9,000,004 give 9,000,005",
         [](testsupport::Libro &l) {
             // The highest code is already above 9.000.000, so it just grows by one; adding the
             // offset again would give 18.000.005.
             codici(l, QStringLiteral("MovCliente"), {1234, 9000004});
             return double(CalcolaNuovoNumeroLavoro(l.db.work(), QStringLiteral("MovCliente")));
         },
         9000005},
        {"9,000,000 is still a real code", [](testsupport::Libro &) { return double(CodiceReale(9000000)); },
         1},
        {"9,000,001 is a work-table row", [](testsupport::Libro &) { return double(CodiceReale(9000001)); },
         0},
        {"euro amount kept",
         [&](testsupport::Libro &l) { return CalcolaMovImporto(euro, 1000, D, euro, cambi(l)); }, 1000},
        {"euro index kept",
         [&](testsupport::Libro &l) { return CalcolaMovIndice(false, euro, 9.9, 0, D, euro, cambi(l)); },
         9.9},
        {"currency without any rate counts rate 1",
         [&](testsupport::Libro &l) {
             return CalcolaMovImporto(QStringLiteral("GBP"), 500, D, euro, cambi(l));
         },
         500},
        {"amount at the rate table's rate",
         [&](testsupport::Libro &l) {
             // A rate thirty days old still counts at D, and the amount is divided by it: 500 /
             // 1,25 = 400.
             l.cambio(QStringLiteral("USD"), D - 30, 1.25);
             return CalcolaMovImporto(QStringLiteral("USD"), 500, D, euro, cambi(l));
         },
         400},
        {"lire amount at the fixed lire rate",
         [&](testsupport::Libro &l) {
             // No lire rate was added to the book: 1.936.270 / 1.936,27 = 1.000 comes from the
             // fixed rate.
             return CalcolaMovImporto(QStringLiteral("LIT"), 1936270, D, euro, cambi(l));
         },
         1000},
        {"a negative rate keeps the amount",
         [&](testsupport::Libro &l) {
             // Dividing by -2 would turn a payment of 500 into -250, so a negative rate counts as
             // 1.
             l.cambio(QStringLiteral("USD"), D - 30, -2);
             return CalcolaMovImporto(QStringLiteral("USD"), 500, D, euro, cambi(l));
         },
         500},
        {"index rate 0 takes the rate table's rate",
         [&](testsupport::Libro &l) {
             // 0 means that no rate was typed, and 10 / 1,25 gives 8.
             l.cambio(QStringLiteral("USD"), D - 30, 1.25);
             return CalcolaMovIndice(false, QStringLiteral("USD"), 10, 0, D, euro, cambi(l));
         },
         8},
        {"a typed index rate comes before the table",
         [&](testsupport::Libro &l) {
             // 10 / 2 = 5; the table's 1,25 would have given 8.
             l.cambio(QStringLiteral("USD"), D - 30, 1.25);
             return CalcolaMovIndice(false, QStringLiteral("USD"), 10, 2, D, euro, cambi(l));
         },
         5},
        {"category S has index 1 whatever the index fields hold",
         [&](testsupport::Libro &l) {
             // Currency, index and rate are filled in on purpose: without the category flag the
             // same values give 5.
             l.cambio(QStringLiteral("USD"), D - 30, 1.25);
             return CalcolaMovIndice(true, QStringLiteral("USD"), 10, 2, D, euro, cambi(l));
         },
         1},
    };
    for (const Caso &caso : casi) {
        testsupport::Libro libro;
        EXPECT_DOUBLE_EQ(caso.calcola(libro), caso.atteso) << caso.nome;
    }
}

// Work tables are filled by copying whole movement rows, and the first movement of a mandate is
// reached through PerMandato: both rest on the tables' layout.
TEST(RecordMovimento, TablesKeepTheMovementLayout)
{
    testsupport::Libro libro;
    // Joins name and declared type, so that one list comparison covers names, types and the order
    // of the columns.
    auto nomi = [](const std::vector<dao::FieldInfo> &campi) {
        QStringList n;
        for (const auto &c : campi)
            n << c.name + QLatin1Char(' ') + c.declaredType;
        return n;
    };
    const QStringList movimenti = nomi(libro.db.dati().fields(QStringLiteral("Movimenti")));
    QStringList soloNomi;
    // CampiMovimento lists bare names, so the type after the first blank is cut off.
    for (const QString &c : movimenti)
        soloNomi << c.section(QLatin1Char(' '), 0, 0);
    EXPECT_EQ(soloNomi, CampiMovimento());

    for (const QString &tabella : TabelleMovimenti()) {
        EXPECT_EQ(nomi(libro.db.dati().fields(tabella)), movimenti) << tabella;
        // Without this flag a table lacking the index would pass, because the check inside the
        // loop would never run.
        bool perMandato = false;
        for (const auto &indice : libro.db.dati().indexes(tabella))
            if (indice.name == QLatin1String("PerMandato")) {
                perMandato = true;
                // Just the first field is fixed, since a search by mandate needs it in front;
                // further fields may follow.
                EXPECT_EQ(indice.fields.value(0), QStringLiteral("MovMandato")) << tabella;
            }
        EXPECT_TRUE(perMandato) << tabella;
    }
    for (const QString &tabella : TabelleMovimentiLavoro()) {
        EXPECT_EQ(nomi(libro.db.work().fields(tabella)), movimenti) << tabella;
        bool primaria = false;
        for (const auto &indice : libro.db.work().indexes(tabella))
            if (indice.name == QLatin1String("primaria")) {
                // The key must be the code alone and unique, so that one work table cannot hold
                // the same movement twice.
                primaria = indice.unique && indice.fields == QStringList{QStringLiteral("MovCodice")};
            }
        EXPECT_TRUE(primaria) << tabella;
    }
}

// Null stays Null through a write and a read, and MovDataBc is the report's alone.
TEST(RecordMovimento, NullFieldsSurviveAWriteAndARead)
{
    testsupport::Libro libro;
    // The row starts with a MovDataBc that m does not have, to show that writing m leaves that
    // column as it was.
    libro.db.esegui(QStringLiteral("INSERT INTO Movimenti (MovCodice, MovDataBc) VALUES (3, 44000)"));
    Movimento m;
    m.codice = 3;
    m.mandato = QStringLiteral("M1");
    m.causale = QStringLiteral("001");
    m.data = D;
    m.quote = 12.345;
    m.monetaImp = QStringLiteral("USD");
    m.importoMon = 1000;
    m.indiceMon = 9.9;
    m.tipo = tipo::kExtra;
    m.perc2 = 50;

    dao::Recordset rs = libro.db.dati().openRecordset(QStringLiteral("Movimenti"), dao::RecordsetType::Table);
    rs.setIndex(QStringLiteral("primaria"));
    rs.seek(QStringLiteral("="), dao::Value(3LL));
    // Stops here if the row is missing, since edit needs a current record.
    ASSERT_FALSE(rs.noMatch());
    rs.edit();
    ScriviCampiMovimento(rs, m);
    rs.update();
    // Seeks again so that the values come from the stored row after update.
    rs.seek(QStringLiteral("="), dao::Value(3LL));
    Movimento letto = LeggiMovimento(rs);
    rs.close();

    EXPECT_EQ(letto.dataBc, std::optional<std::int32_t>(44000));
    // Fees were never set in m: they must come back as absent, not as 0.
    EXPECT_FALSE(letto.spese.has_value());
    EXPECT_FALSE(letto.indiceCmb.has_value());
    // m has no such date, so it is cleared before the whole records are compared; its value has
    // been checked above.
    letto.dataBc.reset();
    EXPECT_EQ(letto, m);
}

} // namespace
