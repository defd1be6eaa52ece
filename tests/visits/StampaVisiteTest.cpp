// The print of a visit log: the heading and body rows each variant stages, the report files, a
// failed staging, and the two layouts' pages.
#include "visits/StampaVisite.h"
#include "support/CartellaSorgenti.h"

#include "data/DateMovimenti.h"
#include "platform/report/Engine.h"
#include "support/Libro.h"
#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

using namespace nivaro;

namespace
{

// Days are serial numbers counted from 30/12/1899, so these two lie 41 days apart and a stored 0
// comes out as 30/12/99 on the absolute print.
constexpr std::int32_t k10Gen = 40188; // 10/01/2010
constexpr std::int32_t k20Feb = 40229; // 20/02/2010

TEST(FileVisiteRelative, TheExtensionGivesWayToTheRelativeOne)
{
    struct Caso {
        const char *file, *atteso;
    };
    // What follows the last dot of the file name gives way, whatever its case, while the stem
    // keeps its own. The dot in the folder v1.2 is not taken for an extension, and a name without
    // one still gains R.rpt.
    for (const Caso &c :
         {Caso{"Visite.rpt", "VisiteR.rpt"}, Caso{"VISITE.RPT", "VISITER.rpt"}, Caso{"Visite", "VisiteR.rpt"},
          Caso{"Visite.rep", "VisiteR.rpt"}, Caso{"/rep/v1.2/Visite", "/rep/v1.2/VisiteR.rpt"}})
        EXPECT_EQ(FileVisiteRelative(QString::fromLatin1(c.file)), c.atteso) << c.file;
}

class StampaVisiteTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        libro.cliente(1, QStringLiteral("ROSSI MARIO"));
        libro.db.esegui(
            QStringLiteral("UPDATE Clienti SET CliIndirizzo = 'VIA ROMA 1', CliTelefono = '02 1234' "
                           "WHERE CliCodice = 1"));
        libro.cliente(2, QStringLiteral("BIANCHI"));
        // The figures after the day are balance, balance date, paid in, withdrawn and the two
        // percentages. Client 2's visit shares a day with client 1's first, so a print that did
        // not select by client would show a third row.
        libro.visita(1, k10Gen, 1000, k10Gen - 2, 1000, 0, 1.5, 2.25);
        libro.visita(1, k20Feb, 700, 0, 1000, 400);
        libro.visita(2, k10Gen, 50);
    }
    // Stages one print and returns its outcome. The absolute variant leaves d.righe empty and has
    // its visits read while the temporaries are filled; the relative one needs its rows worked out
    // beforehand, in the same currency as the print. Both share the key Visite and are told apart
    // by variante.
    EsitoTemporanei stampa(bool relativa, std::int32_t cliente = 1, const ImpostazioniValuta &valuta = euro())
    {
        DatiStampaVisite d;
        d.cliente = cliente;
        d.dati = libro.db.dati();
        d.visite = libro.db.visite();
        d.relativa = relativa;
        d.valuta = valuta;
        if (relativa)
            d.righe = visite::CaricaRelativi(visite::VisiteRegistrate(libro.db.visite(), cliente),
                                             ParametriPredefiniti(), valuta);
        const RoutineStampa r = RoutineVisite(d);
        EXPECT_EQ(r.chiave, "Visite");
        EXPECT_EQ(bool(r.variante), relativa);
        return PreparaTemporanei(libro.db.workspace(), libro.db.work(), r.tabelle, r.riempi);
    }
    static ImpostazioniValuta euro() { return {QStringLiteral("EUR")}; }
    QStringList testa() const
    {
        // The lengths are selected because the heading texts are padded: the code is right-aligned
        // in 7 places and the name filled out to 35.
        return libro.righe(QStringLiteral("SELECT TCampo1, TCampo2, TCampo3, TCampo7, length(TCampo2), "
                                          "length(TCampo4), length(TCampo7) FROM PrtTesta"));
    }
    QStringList corpo() const
    {
        // Ordering by rowid returns the rows as they were staged, so newest first must come from
        // the staging itself.
        return libro.righe(QStringLiteral("SELECT CCampo1, CNumero1, CNumero2, CNumero3, CNumero4, CNumero5, "
                                          "CCampo2, CNumero6, CNumero7 FROM PrtCorpo ORDER BY rowid"));
    }

    testsupport::Libro libro;
};

TEST_F(StampaVisiteTest, TheAbsolutePrintCarriesTheStoredVisitsNewestFirst)
{
    ASSERT_TRUE(stampa(false).riuscito());
    EXPECT_EQ(testa(),
              QStringList{"      1|ROSSI MARIO                        |VIA ROMA 1                         "
                          "|02 1234       |35|5|14"});
    // A balance date of 0 prints as that day.
    EXPECT_EQ(corpo(), (QStringList{"20/02/10|1000|0|0|400|700|30/12/99|0|0",
                                    "10/01/10|1000|0|0|0|1000|08/01/10|1,5|2,25"}));
    // In lire the absolute print keeps the stored euro.
    ASSERT_TRUE(stampa(false, 1, {QStringLiteral("LIT")}).riuscito());
    EXPECT_EQ(corpo().value(1), "10/01/10|1000|0|0|0|1000|08/01/10|1,5|2,25");

    // No visits: the heading alone.
    libro.cliente(3, QStringLiteral("VERDI"));
    // The work tables still hold client 1's print here, so the empty body also shows that a new
    // staging clears the previous rows.
    ASSERT_TRUE(stampa(false, 3).riuscito());
    EXPECT_EQ(testa().value(0).left(7), "      3");
    EXPECT_TRUE(corpo().isEmpty());
    // A code without a client: a blank heading.
    ASSERT_TRUE(stampa(false, 9).riuscito());
    EXPECT_EQ(testa().value(0).section(u'|', 1, 1), QString(35, u' '));
}

TEST_F(StampaVisiteTest, TheRelativePrintCarriesTheViewsFigures)
{
    // Paid in and withdrawn are stored as running totals, and the relative row shows their change:
    // 1000 - 1000 = 0 in, 400 - 0 = 400 out. The 16,67 agrees with 1000 less 400 leaving 600, and
    // a balance of 700 being 100 more: 100 / 600.
    ASSERT_TRUE(stampa(true).riuscito());
    // The oldest visit has no percentage: 0; the percentage is not written.
    EXPECT_EQ(corpo(),
              (QStringList{"20/02/10|0|0|0|400|700| |16,67|", "10/01/10|1000|0|0|0|1000|08/01/10|0|"}));
    // In lire: whole lire, as the view shows them.
    ASSERT_TRUE(stampa(true, 1, {QStringLiteral("LIT")}).riuscito());
    // At 1936.27 lire to the euro, 700 becomes 1355389 and 400 becomes 774508; the percentage is a
    // ratio and does not change.
    EXPECT_EQ(corpo(), (QStringList{"20/02/10|0|0|0|774508|1355389| |16,67|",
                                    "10/01/10|1936270|0|0|0|1936270|08/01/10|0|"}));
    // No visits: one row with a blank date and zeros.
    libro.cliente(3, QStringLiteral("VERDI"));
    ASSERT_TRUE(stampa(true, 3).riuscito());
    EXPECT_EQ(corpo(), QStringList{" |0|0|0|0|0||0|"});
}

TEST_F(StampaVisiteTest, AFailedBodyLeavesNothingStaged)
{
    // A good staging comes first so that there are old rows to lose: after the failure neither
    // they nor the new heading may remain.
    ASSERT_TRUE(stampa(false).riuscito());
    libro.db.esegui(QStringLiteral("DROP TABLE VisiteN"));
    // The absolute variant is needed here, because the relative one reads the visits inside
    // stampa, before PreparaTemporanei could report a step.
    const EsitoTemporanei esito = stampa(false);
    EXPECT_EQ(esito.passo, 3);
    EXPECT_EQ(MessaggioTemporanei(esito.passo, ModoRiempimento::Recordset),
              "ERRORE 3: AGGIORNAMENTO TEMPORANEI DI STAMPA");
    // The heading written before the body went back with it.
    EXPECT_TRUE(testa().isEmpty());
    EXPECT_TRUE(corpo().isEmpty());
}

TEST_F(StampaVisiteTest, TheReportFilesOfTheKey)
{
    EXPECT_EQ(CercaFileModulo(libro.db.dati(), QStringLiteral("Visite")).file, "Visite.rpt");
    EXPECT_EQ(FileVisiteRelative(CercaFileModulo(libro.db.dati(), QStringLiteral("Visite")).file),
              "VisiteR.rpt");
}

TEST_F(StampaVisiteTest, TheLayoutsPages)
{
    // The days run from 02/03/2010 to 20/05/2010; with the two visits of SetUp that makes 82 rows,
    // enough to spill onto a second page.
    for (int i = 0; i < 80; ++i)
        libro.visita(1, k20Feb + 10 + i, 700 + i, 0, 1000 + i, 400);
    for (const bool relativa : {false, true}) {
        SCOPED_TRACE(relativa ? "VisiteR" : "Visite");
        ASSERT_TRUE(stampa(relativa).riuscito());
        const report::PageModel m = report::renderReport(QStringLiteral(NIVARO_SOURCE_DIR "/layouts/") +
                                                             (relativa ? "VisiteR.json" : "Visite.json"),
                                                         libro.db.work(), {});
        ASSERT_EQ(m.pages.size(), 2u);
        for (std::size_t p = 0; p < m.pages.size(); ++p) {
            QStringList testi;
            for (const auto &t : m.pages[p].texts)
                testi << t.text;
            SCOPED_TRACE(testing::Message() << "page " << p + 1);
            // The list is searched for whole texts, so the name must be drawn without its padding
            // to 35, and on each page.
            EXPECT_TRUE(testi.contains(QStringLiteral("ROSSI MARIO"))) << testi.join(u'|').toStdString();
            EXPECT_TRUE(testi.contains(QStringLiteral("SALDO")));
            EXPECT_EQ(testi.contains(relativa ? QStringLiteral("DIFF. %") : QStringLiteral("% TIR")), true);
            if (p == 0) {
                // Newest first.
                const qsizetype primo = testi.indexOf(QStringLiteral("20/05/10"));
                ASSERT_GE(primo, 0);
                // A missing 19/05/10 gives -1 and fails here too, since primo is known to be at
                // least 0.
                EXPECT_GT(testi.indexOf(QStringLiteral("19/05/10")), primo);
            }
        }
    }
}

} // namespace
