#include "LibroSituazione.h"
#include "support/QStringPrinter.h"

#include "data/LettoriCampi.h"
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

// The rows are valued in the order of product group, category, mandate code (case aside), date and
// movement code, as the work table's query over the mandates, products and causals gives them; a
// movement whose mandate, product or causal is missing is left out.
TEST(OrdineValutazione, RowsComeByGroupCategoryCodeAndDate)
{
    LibroSituazione libro;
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

    // "K1" and "k1" are one mandate to the order, so their rows mix by date; "K1 " comes after them
    // and, trimmed, goes on with the last of them.
    libro.mandato(QStringLiteral("K1"), QStringLiteral("FONDO"));
    libro.versamento(QStringLiteral("K1"), D, 100, 10);
    libro.movimento(QStringLiteral("K1"), QStringLiteral("ZZZ"), D + 5, 1000, 100); // no such causal
    libro.versamentoSuccessivo(QStringLiteral("k1"), D + 10, 50, 5);
    libro.versamentoSuccessivo(QStringLiteral("K1"), D + 20, 30, 3);
    libro.mandato(QStringLiteral("K1 "), QStringLiteral("FONDO"));
    libro.versamento(QStringLiteral("K1 "), D + 15, 40, 4);
    // Group "b" is group "B" to the order: the mandate code decides.
    libro.mandato(QStringLiteral("J1"), QStringLiteral("MINUSC"));
    libro.versamento(QStringLiteral("J1"), D, 20, 2);
    // A product without group comes first.
    libro.mandato(QStringLiteral("N1"), QStringLiteral("SENZA"));
    libro.versamento(QStringLiteral("N1"), D + 1, 10, 1);
    libro.mandato(QStringLiteral("A1"), QStringLiteral("ALTRO"));
    libro.versamento(QStringLiteral("A1"), D + 2, 70, 7);
    libro.mandato(QStringLiteral("P1"), QStringLiteral("MANCANTE"));
    libro.versamento(QStringLiteral("P1"), D + 3, 500, 50);

    MotoreSituazione m(libro.opzioni());
    ASSERT_TRUE(m.EstraiMovimentiCliente());
    EXPECT_EQ(m.ValutaMandati().fine, EsitoValutazione::Fine::Completa);
    EXPECT_EQ(righeScritte(libro), (std::vector<RigaScritta>{{QStringLiteral("N1"), 10, 1},
                                                             {QStringLiteral("A1"), 70, 7},
                                                             {QStringLiteral("J1"), 20, 2},
                                                             {QStringLiteral("K1"), 100, 10},
                                                             {QStringLiteral("k1"), 50, 5},
                                                             {QStringLiteral("K1"), 70, 7}}));
}

} // namespace
