/*
 * Runs CreaMovimentiLavoro on a small book of payments and reads back the work table it fills. The
 * request r carries its own databases, table, client and period, while the globals describe
 * another client's screen. Each test therefore checks two things: the rows and phase reported for
 * the request, and through intatti() that the globals and the screen's table did not change, after
 * success and failure alike.
 */
#include "support/Libro.h"
#include "support/QStringPrinter.h"

#include "common/Globali.h"
#include "data/GlobaliDati.h"
#include "statements/engine/MovimentiLavoro.h"

#include <gtest/gtest.h>

using namespace nivaro;
using testsupport::D;

namespace
{

// Client 1 with a mandate held since before the period and one opened in it; the screen's own work
// table and current client are somebody else's and must stay so.
class MovimentiLavoroTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        libro.prodotto(QStringLiteral("0001"));
        libro.prodotto(QStringLiteral("0002"));
        libro.mandato(QStringLiteral("M1"), QStringLiteral("0001"));
        libro.mandato(QStringLiteral("M2"), QStringLiteral("0002"));
        libro.mandato(QStringLiteral("ALTRO"), QStringLiteral("0001"), 2);
        // M1's payment at D - 100 lies before the period D to D + 30, so it can count only through
        // the opening positions. The later payments fall inside the period, but ALTRO belongs to
        // client 2.
        libro.versamento(QStringLiteral("M1"), D - 100, 1000, 100, {.indice = 10});
        libro.versamento(QStringLiteral("M1"), D + 10, 500, 50, {.indice = 10});
        libro.versamento(QStringLiteral("M2"), D + 20, 700, 70, {.indice = 10});
        libro.versamento(QStringLiteral("ALTRO"), D + 20, 900, 90, {.indice = 10});
        libro.indice(QStringLiteral("0001"), D - 100, 10);
        libro.indice(QStringLiteral("0002"), D - 100, 10);
        libro.movimento(QStringLiteral("M1"), QStringLiteral("001"), D, 1, 1,
                        {.tabella = QStringLiteral("MovCliente")}); // the screen's own copy
        // The globals name a different table and client from the request, so a run that changes
        // them or writes to the screen's table shows up in intatti().
        gTabMovTemp = QStringLiteral("MovCliente");
        gCodCliente = 77;
        r.dati = libro.db.dati();
        r.work = libro.db.work();
        r.tabella = QStringLiteral("MovCliSaldo");
        r.cliente = 1;
        r.dal = D;
        r.al = D + 30;
        r.oggi = D + 40;
    }
    void TearDown() override
    {
        // The globals outlive the fixture, so they are reset before another test can see them.
        gTabMovTemp.clear();
        gCodCliente = 0;
    }
    QStringList righe(const QString &tabella) const
    {
        dao::Recordset rs = libro.db.work().openRecordset(
            QStringLiteral("SELECT MovMandato, MovCausale, MovImporto FROM %1 ORDER BY MovMandato, MovData")
                .arg(tabella),
            dao::RecordsetType::Snapshot);
        QStringList t;
        for (; !rs.eof(); rs.moveNext())
            t << rs.field(0).toString() + QLatin1Char(' ') + rs.field(1).toString() + QLatin1Char(' ') +
                     QString::number(rs.field(2).toDouble());
        return t;
    }
    void intatti() const
    {
        EXPECT_EQ(gTabMovTemp, QStringLiteral("MovCliente"));
        EXPECT_EQ(gCodCliente, 77);
        EXPECT_EQ(righe(QStringLiteral("MovCliente")), QStringList{QStringLiteral("M1 001 1")});
    }

    // Declared before r so that it is destroyed after the request, whose dati and work come from
    // it.
    testsupport::Libro libro;
    RichiestaMovimentiLavoro r;
};

TEST_F(MovimentiLavoroTest, ThePeriodAndTheOpeningPositionsInTheTableAsked)
{
    EsitoMovimentiLavoro e = CreaMovimentiLavoro(r);
    EXPECT_TRUE(e.riuscito());
    EXPECT_EQ(e.righe, 2);
    EXPECT_EQ(righe(QStringLiteral("MovCliSaldo")),
              (QStringList{QStringLiteral("M1 001 500"), QStringLiteral("M2 001 700")}));
    intatti();

    // The second run into the same table gives 3 rows, not 5: the earlier 2 are replaced, and M1
    // gains an opening row that sorts ahead of its payment. M2 has no earlier movement and gets
    // none.
    r.saldiIniziali = true;
    e = CreaMovimentiLavoro(r);
    EXPECT_TRUE(e.riuscito()) << e.messaggio.toStdString();
    EXPECT_EQ(e.righe, 3);
    const QStringList con = righe(QStringLiteral("MovCliSaldo"));
    ASSERT_EQ(con.size(), 3);
    EXPECT_TRUE(con[0].startsWith(QStringLiteral("M1 SI+ "))) << con[0].toStdString();
    intatti();
}

TEST_F(MovimentiLavoroTest, AFailureMidwayLeavesTheScreensTableAndClient)
{
    // The copy succeeds, the opening positions cannot read the causals.
    libro.db.esegui("ALTER TABLE TabCausali RENAME TO TabCausaliAltrove", {});
    r.saldiIniziali = true;
    EsitoMovimentiLavoro e = CreaMovimentiLavoro(r);
    EXPECT_EQ(e.fase, EsitoMovimentiLavoro::Fase::SaldiIniziali);
    EXPECT_TRUE(e.messaggio.startsWith(QStringLiteral("ERRORE IN APERTURA MOVIMENTI TEMPORANEI\n")))
        << e.messaggio.toStdString();
    EXPECT_EQ(righe(QStringLiteral("MovCliSaldo")).size(), 2) << "the copy stays";
    intatti();

    // A table that is not a work table is refused before anything is written.
    r.tabella = QStringLiteral("Movimenti");
    // TabCausali is still renamed and opening positions are still asked for, so the phase Copia
    // shows that the refusal comes first.
    e = CreaMovimentiLavoro(r);
    EXPECT_EQ(e.fase, EsitoMovimentiLavoro::Fase::Copia);
    EXPECT_EQ(e.messaggio, QStringLiteral("ERRORE NELLA GENERAZIONE DEL TRANSITORIO: Movimenti"));
    intatti();
}

} // namespace
