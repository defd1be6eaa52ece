/*
 * Pins down the yearly statement of a client's portfolio and the writing of its rows to the print
 * tables. Most tests hand CalcolaSituazioneAnnua a fake portfolio return that answers from a table
 * and logs the period of each call, so both the formatted fields and the exact sequence of
 * requests can be compared. The fixture supplies three linked years, in which the closing balance
 * of one is the opening balance of the next. The last test instead runs ScriviPrtCorpo against a
 * real database and reads the tables back.
 */
#include "situation/engine/SituazioneAnnua.h"
#include "platform/vb/Date.h"
#include "support/Installazione.h"

#include <gtest/gtest.h>

#include <map>

using namespace nivaro;

namespace
{

// Gives a calendar date as a 32-bit day number, the form the parameters and the recorded calls
// use, so expected periods can be written as dates and compared as plain integers.
std::int32_t giorno(int anno, int mese, int g)
{
    return static_cast<std::int32_t>(vb::DateSerial(anno, mese, g).day());
}

// A zero amount in the padded money columns: twelve spaces, the same width as "   10.450,00".
const QString kBlank12(12, QLatin1Char(' '));

// A portfolio return that answers from a table: per year for the year's own period, and per
// year for the period from the first movement (dal 0) to the year's end.
struct TirFinto {
    // Both tables are keyed by the year in which the period ends. A year left out answers with a
    // default result, which the tests use for a year without movements.
    std::map<int, RisultatoTirCliente> anno;
    std::map<int, RisultatoTirCliente> cumulato;
    // The (dal, al) pair of each call, in call order. The tests check its order as well as its
    // size.
    std::vector<std::pair<std::int32_t, std::int32_t>> chiamate;

    RisultatoTirCliente operator()(const ParametriTirCliente &p)
    {
        // Logged before the lookup, so calls for years missing from the tables are counted too.
        chiamate.emplace_back(p.dal, p.al);
        const int y = vb::Year(vb::Date(p.al));
        // Both kinds of request for a year end on the same 31 December, so only a dal of 0 tells
        // the cumulative one from the year's own.
        const auto &tabella = p.dal == 0 ? cumulato : anno;
        const auto it = tabella.find(y);
        return it == tabella.end() ? RisultatoTirCliente{} : it->second;
    }
    FunzioneTirCliente funzione()
    {
        // The returned function keeps a pointer to this object: the TirFinto must outlive it and
        // stay in place, and each call through it is logged in this object's chiamate.
        return [this](const ParametriTirCliente &p) { return (*this)(p); };
    }
};

RisultatoTirCliente risultato(double tasso, TotaliTir t)
{
    RisultatoTirCliente r;
    r.tasso = tasso;
    r.totali = t;
    // Without this flag a year counts as having no movements, as a default answer does, and gets
    // no row however its totals are filled.
    r.movimentiTrovati = true;
    return r;
}

ParametriSituazioneAnnua parametri(std::int32_t primo, std::int32_t oggi)
{
    ParametriSituazioneAnnua p;
    p.tir.codCliente = 123;
    p.primoMovimento = primo;
    p.oggi = oggi;
    // "V" measures the gain against the payments. The tests that need the invested capital as base
    // switch this to "I", where the 95 per cent threshold comes into play.
    p.tir.parametri.percAss = QStringLiteral("V");
    p.tir.parametri.percMax = 95;
    return p;
}

// Fields are numbered from 1 as on the print, so field 1 is r[0] and field 14 is r[13]. n must lie
// between 1 and kCampiAnnua: 0 would wrap to a huge index. The reference points into the row,
// which must stay alive.
const QString &campo(const RigaAnnua &r, int n)
{
    return r[std::size_t(n - 1)];
}

class SituazioneAnnuaTest : public ::testing::Test
{
  protected:
    // Three years: 2023 (first movement in March), 2024, 2025 (today).
    void SetUp() override
    {
        //                       saldoIni versam  prelievi trEntr trUsc  investito versato saldoFin
        finto.anno[2023] = risultato(4.5, {0, 10000, 0, 0, 0, 10000, 10000, 10450});
        // The totals agree with each other: invested 10450 + 2000 - 500 + 1000 - 300 = 12650, paid
        // in 10450 + 2000 + 1000 = 13450, and the year's gain 12000 - 12650 = -650. Change one
        // figure and the expected fields in several tests move with it.
        finto.anno[2024] = risultato(-2.25, {10450, 2000, 500, 1000, -300, 12650, 13450, 12000});
        finto.anno[2025] = risultato(3, {12000, 0, 0, 0, 0, 12000, 12000, 12360});
        // Cumulative figures open at 0, so 12000 - 500 + 1000 - 300 = 12200 invested. 2023 has no
        // entry here, and one test relies on that gap.
        finto.cumulato[2024] = risultato(1.1, {0, 12000, 500, 1000, -300, 12200, 13000, 12000});
        finto.cumulato[2025] = risultato(1.9, {0, 12000, 500, 1000, -300, 12200, 13000, 12360});
    }
    TirFinto finto;
};

TEST_F(SituazioneAnnuaTest, OneRowPerYearWithTheYearsFiguresAndTheRateFromTheStart)
{
    // Both dates fall inside a year, yet the periods asked for below run over whole calendar
    // years, from 1 January to 31 December.
    ParametriSituazioneAnnua p = parametri(giorno(2023, 3, 15), giorno(2025, 6, 10));
    const RisultatoSituazioneAnnua r = CalcolaSituazioneAnnua(p, finto.funzione());
    ASSERT_FALSE(r.errore);
    ASSERT_EQ(r.righe.size(), 3u);
    EXPECT_EQ(r.righeAnno, 3);

    const RigaAnnua &y24 = r.righe[1];
    EXPECT_EQ(campo(y24, 1), QStringLiteral("2024"));
    EXPECT_EQ(campo(y24, 2), QStringLiteral("   10.450,00"));
    EXPECT_EQ(campo(y24, 3), QStringLiteral("   12.450,00")); // opening balance plus payments
    EXPECT_EQ(campo(y24, 4), QStringLiteral("      500,00"));
    EXPECT_EQ(campo(y24, 5), QStringLiteral("   12.650,00"));
    EXPECT_EQ(campo(y24, 6), QStringLiteral("   12.000,00"));
    EXPECT_EQ(campo(y24, 8), QStringLiteral("-2,25"));
    // The gain is the closing balance less the invested capital, 12000 - 12650. In a year's row it
    // is not padded to twelve characters; in the totals row it is.
    EXPECT_EQ(campo(y24, 9), QStringLiteral("-650,00"));
    EXPECT_EQ(campo(y24, 11), QStringLiteral("1,10"));
    EXPECT_EQ(campo(y24, 13), QStringLiteral("    1.000,00"));
    EXPECT_EQ(campo(y24, 14), QStringLiteral("     -300,00"));
    EXPECT_TRUE(campo(y24, 10).isNull());
    // Zero amounts are blanks.
    EXPECT_EQ(campo(r.righe[2], 4), kBlank12);

    // The first year's own rate is its rate from the start: no cumulative call for it.
    EXPECT_EQ(campo(r.righe[0], 11), campo(r.righe[0], 8));
    // The order matters: a year's own period comes first, then its cumulative one, which gives 1 +
    // 2 + 2 = 5 calls for three years.
    const std::vector<std::pair<std::int32_t, std::int32_t>> attese{
        {giorno(2023, 1, 1), giorno(2023, 12, 31)},
        {giorno(2024, 1, 1), giorno(2024, 12, 31)},
        {0, giorno(2024, 12, 31)},
        {giorno(2025, 1, 1), giorno(2025, 12, 31)},
        {0, giorno(2025, 12, 31)},
    };
    EXPECT_EQ(finto.chiamate, attese);
}

TEST_F(SituazioneAnnuaTest, RowsStartOnlyOnceMovementsAreFound)
{
    // The first-movement date says 2021, but the return finds nothing before 2023.
    ParametriSituazioneAnnua p = parametri(giorno(2021, 7, 1), giorno(2025, 6, 10));
    const RisultatoSituazioneAnnua r = CalcolaSituazioneAnnua(p, finto.funzione());
    ASSERT_EQ(r.righe.size(), 3u);
    EXPECT_EQ(campo(r.righe[0], 1), QStringLiteral("2023"));
    // 2023 is no longer the first year of the range: its rate from the start is asked for.
    EXPECT_EQ(finto.chiamate.size(), 8u);
    // The cumulative table has no 2023, so the default rate of 0 is printed. The year's own 4,50
    // here would mean the row had been treated as the first of the range.
    EXPECT_EQ(campo(r.righe[0], 11), QStringLiteral("0,00"));
}

TEST_F(SituazioneAnnuaTest, FirstMovementThisYearGivesOneRowWhoseRateFromTheStartIsTheYears)
{
    ParametriSituazioneAnnua p = parametri(giorno(2025, 2, 1), giorno(2025, 6, 10));
    const RisultatoSituazioneAnnua r = CalcolaSituazioneAnnua(p, finto.funzione());
    ASSERT_EQ(r.righe.size(), 1u);
    EXPECT_EQ(campo(r.righe[0], 8), QStringLiteral("3,00"));
    // The cumulative table holds 1.9 for 2025, so 3,00 can only come from the year's own rate. The
    // single call counted below confirms it.
    EXPECT_EQ(campo(r.righe[0], 11), QStringLiteral("3,00"));
    EXPECT_EQ(finto.chiamate.size(), 1u);
}

TEST_F(SituazioneAnnuaTest, PercentageBases)
{
    struct Caso {
        const char *nome;
        const char *percAss;
        TotaliTir t;
        // Expected texts of field 7, the year's percentage, and field 12, the running one. Field 7
        // keeps two decimals unless it is a plain 0, while field 12 drops trailing zeros: 12,50
        // against 12,5.
        QString annuo, progressivo;
    };
    // The gain is saldoFinale less investito. Over the threshold, 1000 on 1000 is 100 per cent,
    // above 95, so the base becomes the 4000 paid in and gives 25. With the negative base, -500
    // over -2000 would come out positive, but the year's percentage is expected to keep the sign
    // of the loss, and the running one to be 0.
    const Caso casi[] = {
        // Gain 1000: on the invested capital 8000 = 12,50; on the payments 10000 = 10,00.
        {.nome = "payments",
         .percAss = "V",
         .t = {.versamenti = 10000, .investito = 8000, .versato = 10000, .saldoFinale = 9000},
         .annuo = QStringLiteral("10,00"),
         .progressivo = QStringLiteral("10")},
        {.nome = "invested",
         .percAss = "I",
         .t = {.versamenti = 10000, .investito = 8000, .versato = 10000, .saldoFinale = 9000},
         .annuo = QStringLiteral("12,50"),
         .progressivo = QStringLiteral("12,5")},
        // A gain of at least PercMax per cent of the invested capital falls back to the payments.
        {.nome = "over the threshold",
         .percAss = "I",
         .t = {.versamenti = 4000, .investito = 1000, .versato = 4000, .saldoFinale = 2000},
         .annuo = QStringLiteral("25,00"),
         .progressivo = QStringLiteral("25")},
        {.nome = "zero bases",
         .percAss = "I",
         .t = {.saldoFinale = 500},
         .annuo = QStringLiteral("0"),
         .progressivo = QStringLiteral("0")},
        {.nome = "negative base",
         .percAss = "V",
         .t = {.investito = 1000, .versato = -2000, .saldoFinale = 500},
         .annuo = QStringLiteral("-25,00"),
         .progressivo = QStringLiteral("0")},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        // A fresh fake for each case, holding 2025 alone. With both dates in that year, one call
        // supplies the year's percentage and the running one.
        TirFinto f;
        f.anno[2025] = risultato(0, c.t);
        ParametriSituazioneAnnua p = parametri(giorno(2025, 1, 10), giorno(2025, 6, 10));
        p.tir.parametri.percAss = QString::fromLatin1(c.percAss);
        const RisultatoSituazioneAnnua r = CalcolaSituazioneAnnua(p, f.funzione());
        ASSERT_EQ(r.righe.size(), 1u);
        EXPECT_EQ(campo(r.righe[0], 7), c.annuo);
        EXPECT_EQ(campo(r.righe[0], 12), c.progressivo);
    }
}

// Each opening balance is the previous year's closing balance, so it has to come off the invested
// figure before the years are added up; otherwise the same capital would be counted again every
// year.
TEST_F(SituazioneAnnuaTest, CumulativeBasesRunOverTheYears)
{
    ParametriSituazioneAnnua p = parametri(giorno(2023, 3, 15), giorno(2025, 6, 10));
    p.tir.parametri.percAss = QStringLiteral("I");
    const RisultatoSituazioneAnnua r = CalcolaSituazioneAnnua(p, finto.funzione());
    ASSERT_EQ(r.righe.size(), 3u);
    // Net invested: 10000, + (12650 - 10450), + 0 = 12200; plus/minus 450 - 650 + 360 = 160.
    EXPECT_EQ(campo(r.righe[0], 12), QStringLiteral("4,5"));
    EXPECT_EQ(campo(r.righe[1], 12), QStringLiteral("-1,64")); // -200 / 12200
    EXPECT_EQ(campo(r.righe[2], 12), QStringLiteral("1,31"));  // 160 / 12200
}

TEST_F(SituazioneAnnuaTest, TotalsRow)
{
    ParametriSituazioneAnnua p = parametri(giorno(2023, 3, 15), giorno(2025, 6, 10));
    p.totali = true;
    const RisultatoSituazioneAnnua r = CalcolaSituazioneAnnua(p, finto.funzione());
    // Three years, a separator and the totals. righeAnno still counts the years alone, so a caller
    // can tell them from the two added rows.
    ASSERT_EQ(r.righe.size(), 5u);
    EXPECT_EQ(r.righeAnno, 3);

    const RigaAnnua &sep = r.righe[3];
    EXPECT_EQ(campo(sep, 1), QStringLiteral(" "));
    EXPECT_EQ(campo(sep, 2), QStringLiteral(" "));
    // The dashes start at field 3; the first two fields hold a single space instead.
    for (int n = 3; n <= kCampiAnnua; ++n)
        EXPECT_EQ(campo(sep, n), QString(30, QLatin1Char('-'))) << n;

    const RigaAnnua &tot = r.righe[4];
    EXPECT_EQ(campo(tot, 2), QStringLiteral("Totali: "));
    EXPECT_EQ(campo(tot, 3), QStringLiteral("   12.000,00")); // payments without opening balances
    EXPECT_EQ(campo(tot, 4), QStringLiteral("      500,00"));
    // Sum of the yearly net investments, 10000 + 2200 + 0. The closing balance below is the last
    // year's and not a sum, and the two differ by the total gain of 160.
    EXPECT_EQ(campo(tot, 5), QStringLiteral("   12.200,00"));
    EXPECT_EQ(campo(tot, 6), QStringLiteral("   12.360,00"));
    EXPECT_EQ(campo(tot, 7), QStringLiteral(" "));
    EXPECT_EQ(campo(tot, 8), QStringLiteral(" "));
    EXPECT_EQ(campo(tot, 9), QStringLiteral("      160,00"));
    EXPECT_EQ(campo(tot, 10), QStringLiteral(" "));
    // A rate cannot be added up over the years, so the totals repeat the last year's rate from the
    // start, and likewise its running percentage in field 12.
    EXPECT_EQ(campo(tot, 11), QStringLiteral("1,90"));
    EXPECT_EQ(campo(tot, 12), campo(r.righe[2], 12));
    EXPECT_EQ(campo(tot, 13), QStringLiteral("    1.000,00"));
    EXPECT_EQ(campo(tot, 14), QStringLiteral("     -300,00"));
}

TEST_F(SituazioneAnnuaTest, NoMovementsGivesOnlyTheTotalsWhenAskedFor)
{
    TirFinto vuoto;
    ParametriSituazioneAnnua p = parametri(giorno(2025, 6, 10), giorno(2025, 6, 10));
    EXPECT_TRUE(CalcolaSituazioneAnnua(p, vuoto.funzione()).righe.empty());
    p.totali = true;
    const RisultatoSituazioneAnnua r = CalcolaSituazioneAnnua(p, vuoto.funzione());
    // The separator and the totals are written even with no year above them: amounts are blank,
    // the rate is 0,00 and the percentage, having no base, is 0.
    ASSERT_EQ(r.righe.size(), 2u);
    EXPECT_EQ(r.righeAnno, 0);
    EXPECT_EQ(campo(r.righe[1], 3), kBlank12);
    EXPECT_EQ(campo(r.righe[1], 11), QStringLiteral("0,00"));
    EXPECT_EQ(campo(r.righe[1], 12), QStringLiteral("0"));
}

TEST_F(SituazioneAnnuaTest, NoClientOrAFailedReadGivesNoRows)
{
    ParametriSituazioneAnnua p = parametri(giorno(2023, 3, 15), giorno(2025, 6, 10));
    p.totali = true;
    p.tir.codCliente = 0;
    EXPECT_TRUE(CalcolaSituazioneAnnua(p, finto.funzione()).righe.empty());
    // Client 0 is turned away before the return is asked for anything, and the totals option adds
    // no rows.
    EXPECT_TRUE(finto.chiamate.empty());

    p.tir.codCliente = 123;
    // The failure comes in the second year, when 2023 has already been answered. Its row must be
    // dropped as well, so that no partial statement comes out.
    finto.anno[2024].errore = QStringLiteral("no such table");
    const RisultatoSituazioneAnnua r = CalcolaSituazioneAnnua(p, finto.funzione());
    EXPECT_EQ(r.errore, QStringLiteral("no such table"));
    EXPECT_TRUE(r.righe.empty());
}

TEST_F(SituazioneAnnuaTest, LireAmountsButNotRates)
{
    ParametriSituazioneAnnua p = parametri(giorno(2025, 2, 1), giorno(2025, 6, 10));
    p.tir.parametri.codBase = QStringLiteral("LIT");
    const RisultatoSituazioneAnnua r = CalcolaSituazioneAnnua(p, finto.funzione());
    ASSERT_EQ(r.righe.size(), 1u);
    // With base "LIT" the amount is converted and printed without decimals, still padded to twelve
    // characters.
    EXPECT_EQ(campo(r.righe[0], 2), QStringLiteral("  23.235.240")); // 12000 x 1936.27
    EXPECT_EQ(campo(r.righe[0], 9), QStringLiteral("360,00"));
    EXPECT_EQ(campo(r.righe[0], 8), QStringLiteral("3,00"));
}

TEST(ScriviPrtCorpo, ReplacesTheStagingRowsInOneGo)
{
    testsupport::Installazione db{testsupport::OpzioniInstallazione::soloDatabase()};
    // Rows left by an earlier print, one in each table. Neither may survive the call.
    db.esegui(QStringLiteral("INSERT INTO PrtCorpo (CCampo1) VALUES ('vecchia')"));
    db.esegui(QStringLiteral("INSERT INTO PrtTesta (TCampo1) VALUES ('999')"));
    RigaAnnua a;
    a[0] = QStringLiteral("2024");
    // Index 13 lands in CCampo14. The fields left unset must reach the table as NULL, as CCampo10
    // shows below.
    a[13] = QStringLiteral("  -1,00");
    RigaAnnua b;
    b[0] = QStringLiteral("2025");
    ScriviPrtCorpo(db.workspace(), db.work(), {a, b}, QStringLiteral("123"), QStringLiteral("ROSSI MARIO"));

    dao::Recordset rs = db.work().openRecordset(
        QStringLiteral("SELECT CCampo1, CCampo10, CCampo14 FROM PrtCorpo ORDER BY CCampo1"),
        dao::RecordsetType::Snapshot);
    std::vector<QString> anni;
    for (; !rs.eof(); rs.moveNext())
        anni.push_back(rs[0].toString());
    EXPECT_EQ(anni, (std::vector<QString>{QStringLiteral("2024"), QStringLiteral("2025")}));
    // The loop left the recordset past its last row, so it has to go back to the 2024 row before
    // more fields are read.
    rs.moveFirst();
    EXPECT_TRUE(rs[1].isNull());
    EXPECT_EQ(rs[2].toString(), QStringLiteral("  -1,00"));
    rs.close();
    // The print's heading names the client.
    dao::Recordset testa = db.work().openRecordset(QStringLiteral("SELECT TCampo1, TCampo2 FROM PrtTesta"),
                                                   dao::RecordsetType::Snapshot);
    ASSERT_FALSE(testa.eof());
    EXPECT_EQ(testa[0].toString(), QStringLiteral("123"));
    EXPECT_EQ(testa[1].toString(), QStringLiteral("ROSSI MARIO"));
    testa.moveNext();
    // Exactly one heading row: the old '999' was replaced and not added to.
    EXPECT_TRUE(testa.eof());
}

} // namespace
