/*
 * Checks the client's portfolio print from row data to finished pages. Dati builds the print data,
 * the fixture's prepara stages it as tables in the work database, and the tests then either read
 * PrtCorpo back or render the PersCli layout from that same database. Staging has to succeed
 * before anything is read or rendered, so each test asserts it first.
 */
#include "personalisation/StampaPatrimonio.h"
#include "personalisation/engine/PatrimonioCliente.h"
#include "platform/report/Engine.h"
#include "support/CartellaSorgenti.h"
#include "support/Installazione.h"
#include "support/IstantaneaGlobali.h"

#include "common/Globali.h"

#include <gtest/gtest.h>

using namespace nivaro;

namespace
{

// Expects at least one row: the last one is special, and with 0 the righe - 1 factor in totAttuale
// would go negative.
DatiStampaPatrimonio Dati(int righe)
{
    DatiStampaPatrimonio d;
    d.codice = QStringLiteral("123");
    d.nome = QStringLiteral("ROSSI MARIO");
    for (int i = 1; i <= righe; ++i) {
        RigaPatrimonio r;
        r.prg = i;
        r.mandato = QStringLiteral("M%1").arg(i, 3, 10, QLatin1Char('0'));
        r.gruppo = QStringLiteral("A");
        r.codice = QStringLiteral("0001");
        // Longer than the 22 characters the cell keeps.
        r.descrizione = QStringLiteral("FONDO AZIONARIO AMERICA USA");
        r.importoIniziale = 1000;
        r.quoteIniziali = 100;
        r.indiceIniziale = 10;
        r.quoteAttuali = 100;
        r.indiceAttuale = 12;
        // The last row's current amount shows as a blank cell.
        r.importoAttuale = i == righe ? 0.4 : 1200;
        // The two lists grow together, so a row's formatted cells and its numeric current amount
        // share the same index.
        d.celle.push_back(CellePatrimonio(r, QStringLiteral("#,###,###,##0.00")));
        d.importiAttuali.push_back(ImportoIntero(r.importoAttuale));
    }
    d.totIniziale = 1000.0 * righe;
    d.totInvestito = 1000.0 * righe;
    // Leaves out the last row's 0.4: for 60 rows, 1200 * 59 = 70800.
    d.totAttuale = 1200.0 * (righe - 1);
    return d;
}

class StampaPatrimonioTest : public ::testing::Test
{
  protected:
    // Gets table definitions and filling step from the routine and runs both against the work
    // database, where the tests look for the result.
    EsitoTemporanei prepara(const DatiStampaPatrimonio &d)
    {
        const RoutineStampa r = RoutinePatrimonio(d);
        return PreparaTemporanei(db.workspace(), db.work(), r.tabelle, r.riempi);
    }
    // Declared before db, so it is built first and destroyed only after db is gone.
    testsupport::IstantaneaGlobali istantanea;
    testsupport::Installazione db{testsupport::OpzioniInstallazione::soloDatabase()};
};

TEST_F(StampaPatrimonioTest, ARowWithABlankCurrentAmountPrintsZero)
{
    EXPECT_EQ(RoutinePatrimonio(Dati(1)).chiave, QStringLiteral("PersCli"));
    ASSERT_TRUE(prepara(Dati(2)).riuscito());
    dao::Recordset rs = db.work().openRecordset(
        QStringLiteral("SELECT CCampo2, CCampo9, CCampo10, CNumero1 FROM PrtCorpo ORDER BY CCampo1"),
        dao::RecordsetType::Snapshot);
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(rs[0].toString(), QStringLiteral("M001"));
    EXPECT_EQ(rs[1].toString().trimmed(), QStringLiteral("100,000"));
    // Quantities carry three decimals and prices two, with a decimal comma; trimming leaves the
    // cell's padding out of the check.
    EXPECT_EQ(rs[2].toString().trimmed(), QStringLiteral("10,00"));
    EXPECT_EQ(rs[3].toDouble(), 1200);
    rs.moveNext();
    // The second of two rows holds 0.4, which must be staged as a plain 0, not as the fraction.
    EXPECT_EQ(rs[3].toDouble(), 0);
    rs.close();
}

TEST_F(StampaPatrimonioTest, TheLayoutPrintsHeaderRowsAndTotals)
{
    ASSERT_TRUE(prepara(Dati(60)).riuscito());
    const report::PageModel m =
        report::renderReport(QStringLiteral(NIVARO_SOURCE_DIR "/layouts/PersCli.json"), db.work(), {});
    // The 60 rows must spill over, or front and back would be the same page and the checks on
    // first and last page would contradict each other.
    ASSERT_GE(m.pages.size(), 2u);
    QStringList primo, ultimo;
    for (const auto &t : m.pages.front().texts)
        primo << t.text;
    for (const auto &t : m.pages.back().texts)
        ultimo << t.text;
    EXPECT_TRUE(primo.contains(QStringLiteral("ROSSI MARIO")));
    EXPECT_TRUE(primo.contains(QStringLiteral("M001")));
    // The product cell prints as wide as it is.
    EXPECT_TRUE(primo.contains(QStringLiteral("0001-FONDO AZIONARIO AMERIC")))
        << primo.join(u'|').toStdString();
    EXPECT_TRUE(ultimo.contains(QStringLiteral("M060")));
    // The footer: initial 60.000, current 70.800, gain 10.800.
    EXPECT_TRUE(ultimo.contains(QStringLiteral("60.000"))) << ultimo.join(u'|').toStdString();
    EXPECT_TRUE(ultimo.contains(QStringLiteral("70.800")));
    EXPECT_TRUE(ultimo.contains(QStringLiteral("10.800")));
    // The total belongs to the end of the print and must not be repeated on the first page.
    EXPECT_FALSE(primo.contains(QStringLiteral("70.800")));
}

// A product code as long as the table allows: the code, the dash and the 22 characters kept of the
// name fit their place in the print's fixed-pitch font, instead of running under the next column.
TEST_F(StampaPatrimonioTest, TheLongestProductCellFitsItsPlace)
{
    DatiStampaPatrimonio d = Dati(1);
    RigaPatrimonio r;
    r.prg = 1;
    r.mandato = QStringLiteral("M001");
    r.codice = QStringLiteral("ABCDEFGHIJKLMNO");
    r.descrizione = QStringLiteral("FONDO AZIONARIO AMERICA USA");
    // Replaces the only row's cells and keeps its entry in importiAttuali, so the lists still
    // match in length.
    d.celle[0] = CellePatrimonio(r, QStringLiteral("#,###,###,##0.00"));
    ASSERT_TRUE(prepara(d).riuscito());
    const report::PageModel m =
        report::renderReport(QStringLiteral(NIVARO_SOURCE_DIR "/layouts/PersCli.json"), db.work(), {});
    ASSERT_FALSE(m.pages.empty());
    // DejaVu Sans Mono advances 0.602 of its size: at 7 points, in millimetres.
    const double carattere = 0.602 * 7 * 25.4 / 72;
    // Without this flag the test would pass when no text starts with the long code.
    bool trovato = false;
    for (const report::TextItem &t : m.pages.front().texts)
        if (t.text.startsWith(QStringLiteral("ABCDEFGHIJKLMNO-"))) {
            trovato = true;
            // 15 characters of code, 1 dash and 22 of name make 38; at about 1.487 mm each they
            // need some 56.5 mm.
            EXPECT_EQ(t.text.size(), 38);
            EXPECT_GE(t.rect.width(), t.text.size() * carattere) << t.text.toStdString();
        }
    EXPECT_TRUE(trovato);
}

} // namespace
