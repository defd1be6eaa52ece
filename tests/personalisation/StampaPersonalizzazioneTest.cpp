/*
 * Checks the portfolio personalisation print in two stages: the copy of WkPersPortafoglio into the
 * print tables, and the page rendered from them. SetUp seeds the work table, prepara stages
 * heading and rows, and the tests query PrtTesta and PrtCorpo or render the PersClGS layout. The
 * seeded values are distinct enough to tell which columns reach the print and which must stay out.
 */
#include "personalisation/StampaPersonalizzazione.h"
#include "platform/report/Engine.h"
#include "support/CartellaSorgenti.h"
#include "support/Installazione.h"
#include "support/IstantaneaGlobali.h"

#include <gtest/gtest.h>

using namespace nivaro;

namespace
{

class StampaPersonalizzazioneTest : public ::testing::Test
{
  protected:
    // Runs before each test, on that test's own db. The group and total rows carry '.' as their
    // group, which sorts before the mandate's 'A', and keys with three leading spaces that must
    // survive staging.
    void SetUp() override
    {
        // A mandate, its group and the total, as the computation leaves them; yield and
        // adjustments set so that their absence from the print shows.
        db.esegui(QStringLiteral("INSERT INTO WkPersPortafoglio (WkMandato, WkGruppo, WkProdotto, "
                                 "WkProdDescr, WkVersato, WkInvEff, "
                                 "WkPesoInvEff, WkSaldo, WkDifferenza, WkDiffPerc, WkPesoSaldo, WkColore, "
                                 "WkPercPrfMin, WkPercPrfMax, "
                                 "WkPercAlcMin, WkPercAlcMax, WkPercRendim, WkPercVarian, WkPercVarInf, "
                                 "WkPercVarSup, WkAdeguaMin, "
                                 "WkAdeguaMax) VALUES "
                                 "('M1', 'A', '0001', 'FONDO UNO', 9900, 7900, 100, 10080, 2180, 27.59, 100, "
                                 "'255', -10, 20, 5, 60, "
                                 "4.25, 3.5, 0, 0, 1.75, 2.75), "
                                 "('   A', '.', 'A', 'AZIONARIO', 9900, 7900, 100, 10080, 2180, 27.59, 100, "
                                 "'255', -99999, 99999, 0, "
                                 "0, 0, 0, 0, 0, 0, 0), "
                                 "('   z', '.', '.', 'TOTALE', 9900, 7900, 100, 10080, 2180, 27.59, 100, "
                                 "NULL, -5, 15, 0, 0, 0, 0, 0, "
                                 "0, 0, 0)"));
    }

    // Only the heading values come in through d; the rows are those SetUp has put in the work
    // table, so it must have run before.
    EsitoTemporanei prepara(const DatiStampaPersonalizzazione &d)
    {
        const RoutineStampa r = RoutinePersonalizzazione(d);
        return PreparaTemporanei(db.workspace(), db.work(), r.tabelle, r.riempi);
    }

    // Members are destroyed in reverse order, so istantanea outlives db.
    testsupport::IstantaneaGlobali istantanea;
    testsupport::Installazione db{testsupport::OpzioniInstallazione::soloDatabase()};
};

TEST_F(StampaPersonalizzazioneTest, StagesHeadingAndEveryRowOfTheWorkTable)
{
    // Built from empty data just to read its key; prepara makes its own routine for the staging.
    const RoutineStampa r = RoutinePersonalizzazione({});
    EXPECT_EQ(r.chiave, QStringLiteral("PersClGS"));
    // The third value takes the place where the other test passes a start date; "//" must reach
    // the heading unchanged.
    ASSERT_TRUE(prepara({QStringLiteral("7"), QStringLiteral("ROSSI MARIO"), QStringLiteral("//"),
                         QStringLiteral("31/12/2005"), QStringLiteral("N")})
                    .riuscito());
    dao::Recordset t = db.work().openRecordset(
        QStringLiteral("SELECT TCampo1, TCampo2, TCampo3, TCampo4, TCampo5 FROM PrtTesta"),
        dao::RecordsetType::Snapshot);
    ASSERT_FALSE(t.eof());
    // Field indexes start at 0, so t[2] is TCampo3 and t[4] is TCampo5.
    EXPECT_EQ(t[2].toString(), QStringLiteral("//"));
    EXPECT_EQ(t[4].toString(), QStringLiteral("N"));
    t.close();
    QStringList righe;
    dao::Recordset rs = db.work().openRecordset(
        QStringLiteral(
            "SELECT Ccampo3, Cnumero5, Cnumero6, Cnumero7, Cnumero9, Cnumero10 FROM PrtCorpo ORDER BY "
            "Ccampo1, Ccampo2, Ccampo3"),
        dao::RecordsetType::Snapshot);
    // Flattens each row to one string, so a single list comparison checks the number of rows,
    // their order and their values together.
    for (; !rs.eof(); rs.moveNext())
        righe << QStringLiteral("%1|%2|%3|%4|%5|%6")
                     .arg(rs[0].toString())
                     .arg(rs[1].toDouble())
                     .arg(rs[2].toDouble())
                     .arg(rs[3].toDouble())
                     .arg(rs[4].toDouble())
                     .arg(rs[5].toDouble());
    rs.close();
    // Group and total rows among the mandates, by group, product and key; performance and
    // allocation limits only.
    EXPECT_EQ(righe, (QStringList{QStringLiteral("   z|27.59|-5|15|0|0"),
                                  QStringLiteral("   A|27.59|-99999|99999|0|0"),
                                  QStringLiteral("M1|27.59|-10|20|5|60")}));
}

TEST_F(StampaPersonalizzazioneTest, TheLayoutPrintsTheClientTheRowsAndNoYieldLimits)
{
    ASSERT_TRUE(prepara({QStringLiteral("7"), QStringLiteral("ROSSI MARIO"), QStringLiteral("1/1/2004"),
                         QStringLiteral("31/12/2005"), QStringLiteral("L")})
                    .riuscito());
    const report::PageModel m =
        report::renderReport(QStringLiteral(NIVARO_SOURCE_DIR "/layouts/PersClGS.json"), db.work(), {});
    // The checks below read just the front page; with exactly one page, a text absent there is
    // absent from the whole print.
    ASSERT_EQ(m.pages.size(), 1u);
    EXPECT_TRUE(m.landscape);
    QStringList testi;
    for (const auto &t : m.pages.front().texts)
        testi << t.text;
    // Each entry must equal a whole text item, so formatting counts: 7900 prints as 7.900,00,
    // while the limit -99999 prints without a thousands separator.
    for (const char *atteso : {"PERSONALIZZAZIONE DEL PORTAFOGLIO", "ROSSI MARIO", "1/1/2004", "31/12/2005",
                               "L", "TOTALE", "AZIONARIO", "FONDO UNO", "M1", "7.900,00", "10.080,00",
                               "27,59", "-10,00", "60,00", "-99999,00", "LOSE %", "MAX %"})
        EXPECT_TRUE(testi.contains(QString::fromLatin1(atteso))) << atteso << "\n"
                                                                 << testi.join(u'|').toStdString();
    // These are the seeded yield, variance and adjustment values, 4.25, 3.5, 1.75 and 2.75, as
    // they would look with two decimals; no other seeded column holds them.
    for (const char *assente : {"4,25", "3,50", "1,75", "2,75"})
        EXPECT_FALSE(testi.contains(QString::fromLatin1(assente))) << assente;
    // Groups and the total ("." as group) come first, then the mandates.
    const auto riga = [&](const char *testo) {
        // Takes the top edge of the first item whose text matches exactly.
        for (const auto &t : m.pages.front().texts)
            if (t.text == QString::fromLatin1(testo)) return t.rect.top();
        // Stands for a text not on the page; that the three texts compared below are present is
        // checked by the atteso loop above.
        return -1.0;
    };
    // A smaller top means higher on the page. The order between total and group is left open here;
    // the staging test fixes it in its query.
    EXPECT_LT(riga("TOTALE"), riga("FONDO UNO"));
    EXPECT_LT(riga("AZIONARIO"), riga("FONDO UNO"));
}

} // namespace
