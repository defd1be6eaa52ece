#include "LibroSituazione.h"
#include "support/QStringPrinter.h"

#include "data/LettoriCampi.h"
#include "data/Schema.h"
#include "platform/dao/Recordset.h"
#include "situation/engine/MotoreSituazione.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace nivaro;
using namespace testsituazione;

namespace
{

struct RigaScritta {
    QString mandato;
    double versato = 0;
    double quote = 0;
    bool operator==(const RigaScritta &) const = default;
};

void PrintTo(const RigaScritta &r, std::ostream *os)
{
    *os << "{\"" << r.mandato.toStdString() << "\", " << r.versato << ", " << r.quote << "}";
}

// MovimentiFinti in the order the valuation wrote it.
std::vector<RigaScritta> righeScritte(const LibroSituazione &libro)
{
    std::vector<RigaScritta> v;
    dao::Recordset rs = libro.db.work().openRecordset(
        QStringLiteral("SELECT FinMandato, FinVLordo, FinQuote FROM MovimentiFinti ORDER BY FinCodice"),
        dao::RecordsetType::Snapshot);
    for (; !rs.eof(); rs.moveNext())
        v.push_back({campi::testo(rs.field(0)), campi::numero(rs.field(1)), campi::numero(rs.field(2))});
    rs.close();
    return v;
}

// A book whose rows the order has to sort on every key: mixed-case and padded mandate codes, groups
// that differ only in case, a product with no group, a movement with no causal, a mandate whose
// product is missing.
void scriviLibro(LibroSituazione &libro)
{
    libro.categoria(QStringLiteral("AZIONARI"), QStringLiteral("1"));
    libro.categoria(QStringLiteral("LIQUIDITA"), QStringLiteral("2"));
    libro.prodottoGruppo(QStringLiteral("FONDO"), QStringLiteral("EUR"), QStringLiteral("AZIONARI"),
                         QStringLiteral("B"), QStringLiteral("5"));
    libro.prodottoGruppo(QStringLiteral("MINUSC"), QStringLiteral("EUR"), QStringLiteral("AZIONARI"),
                         QStringLiteral("b"), QStringLiteral("5"));
    libro.prodottoGruppo(QStringLiteral("ALTRO"), QStringLiteral("EUR"), QStringLiteral("LIQUIDITA"),
                         QStringLiteral("A"), QStringLiteral("5"));
    libro.prodottoGruppo(QStringLiteral("SENZA"), QStringLiteral("EUR"), QStringLiteral("AZIONARI"),
                         QStringLiteral("A"), QStringLiteral("5"));
    libro.db.esegui(
        QStringLiteral("UPDATE TabProdotti SET Gruppo = NULL, Categoria = NULL WHERE Codice = 'SENZA'"));
    for (const char *p : {"FONDO", "MINUSC", "ALTRO", "SENZA"})
        libro.indice(QString::fromLatin1(p), D + 365, 10);

    libro.mandato(QStringLiteral("K1"), QStringLiteral("FONDO"));
    libro.versamento(QStringLiteral("K1"), D, 100, 10);
    libro.movimento(QStringLiteral("K1"), QStringLiteral("ZZZ"), D + 5, 1000, 100); // no such causal
    libro.versamentoSuccessivo(QStringLiteral("k1"), D + 10, 50, 5);
    libro.versamentoSuccessivo(QStringLiteral("K1"), D + 20, 30, 3);
    libro.mandato(QStringLiteral("K1 "), QStringLiteral("FONDO"));
    libro.versamento(QStringLiteral("K1 "), D + 15, 40, 4);
    libro.mandato(QStringLiteral("J1"), QStringLiteral("MINUSC"));
    libro.versamento(QStringLiteral("J1"), D, 20, 2);
    libro.mandato(QStringLiteral("N1"), QStringLiteral("SENZA"));
    libro.versamento(QStringLiteral("N1"), D + 1, 10, 1);
    libro.mandato(QStringLiteral("A1"), QStringLiteral("ALTRO"));
    libro.versamento(QStringLiteral("A1"), D + 2, 70, 7);
    libro.mandato(QStringLiteral("P1"), QStringLiteral("MANCANTE"));
    libro.versamento(QStringLiteral("P1"), D + 3, 500, 50);
}

std::vector<RigaScritta> valuta(LibroSituazione &libro)
{
    MotoreSituazione m(libro.opzioni());
    EXPECT_TRUE(m.EstraiMovimentiCliente());
    EXPECT_EQ(m.ValutaMandati().fine, EsitoValutazione::Fine::Completa);
    return righeScritte(libro);
}

// The rows are valued in the order of product group, category, mandate code (case aside), date and
// movement code, as the work table's query over the mandates, products and causals gives them; a
// movement whose mandate, product or causal is missing is left out. "K1" and "k1" are one mandate
// to the order, so their rows mix by date; "K1 " comes after them and, trimmed, goes on with the
// last of them. Group "b" is group "B" to the order: the mandate code decides. A product without
// group comes first.
TEST(OrdineValutazione, RowsComeByGroupCategoryCodeAndDate)
{
    LibroSituazione libro;
    scriviLibro(libro);
    EXPECT_EQ(valuta(libro), (std::vector<RigaScritta>{{QStringLiteral("N1"), 10, 1},
                                                       {QStringLiteral("A1"), 70, 7},
                                                       {QStringLiteral("J1"), 20, 2},
                                                       {QStringLiteral("K1"), 100, 10},
                                                       {QStringLiteral("k1"), 50, 5},
                                                       {QStringLiteral("K1"), 70, 7}}));
}

// A work table whose mandate codes compare case by case orders and matches them so: "J1", then "K1"
// and "K1 " (one mandate once trimmed); "k1" matches no mandate and is left out.
TEST(OrdineValutazione, WorkTableComparingCaseByCaseKeepsItsOwnOrder)
{
    LibroSituazione libro;
    const dao::Database work = libro.db.work();
    const QString schema = TestoSchema(QStringLiteral("WorkDV.sql"));
    const qsizetype da = schema.indexOf(QLatin1String("CREATE TABLE MovCliente ("));
    QString ddl = schema.mid(da, schema.indexOf(QLatin1String(");"), da) + 1 - da);
    ASSERT_TRUE(ddl.contains(QLatin1String("MovMandato TEXT(21) COLLATE NOCASE")));
    ddl.replace(QLatin1String("MovMandato TEXT(21) COLLATE NOCASE"), QLatin1String("MovMandato TEXT(21)"));
    work.execute(QStringLiteral("DROP TABLE MovCliente"));
    work.execute(ddl);
    work.execute(QStringLiteral("CREATE UNIQUE INDEX MovCliente_primaria ON MovCliente(MovCodice)"));
    scriviLibro(libro);
    EXPECT_EQ(valuta(libro), (std::vector<RigaScritta>{{QStringLiteral("N1"), 10, 1},
                                                       {QStringLiteral("A1"), 70, 7},
                                                       {QStringLiteral("J1"), 20, 2},
                                                       {QStringLiteral("K1"), 170, 17}}));
}

} // namespace
