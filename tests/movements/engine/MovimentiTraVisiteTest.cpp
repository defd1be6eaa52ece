// The movements between two visits without their screen: who and which dates the copy takes, a
// movement reached twice, the list's inner joins, and a failed copy that leaves the last list.
#include "movements/engine/MovimentiTraVisite.h"
#include "support/Libro.h"
#include "support/QStringPrinter.h"

#include "platform/dao/Error.h"
#include "platform/vb/Error.h"

#include <gtest/gtest.h>

#include <vector>

using namespace nivaro;
using namespace nivaro::movimenti;
using testsupport::D;

namespace
{

using Codici = std::vector<long long>;

// Client 1 between the visits of D and D + 10:
//   PROPRIO   held by client 1                                  movements 1 (D - 1), 2 (D), 3 (D + 10), 4 (D
//   + 11) LEGATO    held by client 2, linked through client 1         movement 5 DOPPIO    client 1 holds it
//   and is also linked through 2    movement 6 ALTRUI    another client's mandate movement 7 ORFANO    held
//   by client 1, product missing                 movement 8 PROPRIO   a causal missing from the table
//   movement 9
class MovimentiTraVisite : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        libro.db.esegui(
            QStringLiteral("INSERT INTO TabCausali (Codice, Descrizione, Segno, Liquidazione, Tipo, "
                           "Azione) VALUES ('VER', 'VERSAMENTO', '+', 'N', 'V', 0), "
                           "('PRE', 'PRELIEVO', '-', 'N', 'P', 0)"));
        libro.prodotto(QStringLiteral("FONDO"));
        libro.mandato(QStringLiteral("PROPRIO"), QStringLiteral("FONDO"));
        libro.mandato(QStringLiteral("LEGATO"), QStringLiteral("FONDO"), 2, 1);
        libro.mandato(QStringLiteral("DOPPIO"), QStringLiteral("FONDO"));
        libro.cointestatario(QStringLiteral("DOPPIO"), 2, 1);
        libro.mandato(QStringLiteral("ALTRUI"), QStringLiteral("FONDO"), 3);
        libro.mandato(QStringLiteral("ORFANO"), QStringLiteral("SPARITO"));
        const auto mov = [this](const char *mandato, const char *causale, double data) {
            libro.movimento(QString::fromLatin1(mandato), QString::fromLatin1(causale), data, 100, 10);
        };
        mov("PROPRIO", "VER", D - 1);
        mov("PROPRIO", "VER", D);
        mov("PROPRIO", "PRE", D + 10);
        mov("PROPRIO", "VER", D + 11);
        mov("LEGATO", "VER", D + 4);
        mov("DOPPIO", "PRE", D + 5);
        mov("ALTRUI", "VER", D + 5);
        mov("ORFANO", "VER", D + 5);
        mov("PROPRIO", "ZZZ", D + 5);
    }

    dao::InsertCount genera(long cliente, long dal, long al)
    {
        return GeneraElencoMovimenti(libro.db.work(), QStringLiteral("Movimenti"), cliente, dal, al);
    }
    Codici copiati() const
    {
        Codici c;
        for (const QString &r :
             libro.righe(QStringLiteral("SELECT MovCodice FROM MovCliInd ORDER BY MovCodice")))
            c.push_back(r.toLongLong());
        return c;
    }
    // The list's rows: code, date and sign, in the list's order.
    QStringList elenco() const
    {
        QStringList righe;
        dao::Recordset rs =
            libro.db.work().openRecordset(QueryMovimentiTraVisite(), dao::RecordsetType::Snapshot);
        for (; !rs.eof(); rs.moveNext())
            righe << QStringLiteral("%1 %2 %3")
                         .arg(rs.field(0).toLong())
                         .arg(rs.field(3).toLong() - D)
                         .arg(rs.field(4).toString());
        return righe;
    }

    testsupport::Libro libro;
};

TEST_F(MovimentiTraVisite, CopiesTheClientsMovementsOfThePeriodOnce)
{
    const struct {
        const char *caso;
        long cliente;
        long dal;
        long al;
        Codici attesi;
    } casi[] = {
        {"both visit dates included, holder and linked holder", 1, D, D + 10, {2, 3, 5, 6, 8, 9}},
        {"one day: only the movement of that day", 1, D + 10, D + 10, {3}},
        {"the latest visit up to a later today", 1, D + 10, D + 400, {3, 4}},
        {"the linked holder's own view", 2, D, D + 10, {5, 6}},
        {"a client with no mandate", 9, D, D + 10, {}},
        {"dates the wrong way round", 1, D + 10, D, {}},
    };
    for (const auto &c : casi) {
        genera(c.cliente, c.dal, c.al);
        EXPECT_EQ(copiati(), c.attesi) << c.caso;
    }
}

TEST_F(MovimentiTraVisite, AMandateHeldAndLinkedGivesEachMovementOnce)
{
    const dao::InsertCount n = genera(1, D, D + 10);
    EXPECT_EQ(n.inserted, 6);
    EXPECT_EQ(n.skipped, 1) << "movement 6 of DOPPIO, once as holder and once as linked holder";
}

TEST_F(MovimentiTraVisite, TheListLeavesOutMovementsWithoutProductOrCausal)
{
    genera(1, D, D + 10);
    // 8 has no product and 9 no causal: copied, yet not listed.
    EXPECT_EQ(elenco(), (QStringList{"2 0 +", "5 4 +", "6 5 -", "3 10 -"}));
}

TEST_F(MovimentiTraVisite, AFailedCopyKeepsTheLastList)
{
    genera(1, D, D + 10);
    libro.db.esegui(QStringLiteral("ALTER TABLE Movimenti RENAME TO MovimentiAltrove"));
    bool svuotato = false;
    EXPECT_THROW(GeneraElencoMovimenti(libro.db.work(), QStringLiteral("Movimenti"), 1, D, D + 10,
                                       [&] { svuotato = true; }),
                 vb::Error);
    EXPECT_TRUE(svuotato) << "the failure came after the emptying";
    EXPECT_EQ(copiati(), (Codici{2, 3, 5, 6, 8, 9}));
}

TEST_F(MovimentiTraVisite, ATableNameOutsideTheListIsRefused)
{
    genera(1, D, D + 10);
    EXPECT_THROW(
        GeneraElencoMovimenti(libro.db.work(), QStringLiteral("Movimenti; DROP TABLE Mandati"), 1, D, D + 10),
        dao::Error);
    EXPECT_EQ(copiati(), (Codici{2, 3, 5, 6, 8, 9}));
}

} // namespace
