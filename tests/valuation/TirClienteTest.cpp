/*
 * Checks the yearly rate at which a client's dated cash flows sum to zero, as calcolaTirCliente
 * works it out. Movements in the period become flows, positive for money paid in and negative for
 * money taken out; units held before the period open the list with their value, and units left at
 * the end close it with their value negated. The rate is solved from that list, next to totals of
 * payments, withdrawals and transfers. A second fixture goes through TirClienteMandati, which
 * works on process-wide values, and drives the solver alone through AggiungiFlusso and
 * TirIterativo.
 */
#include "support/Libro.h"

#include "common/Globali.h"
#include "data/DataBase.h"
#include "data/GlobaliDati.h"
#include "support/ScriptedDialogs.h"
#include "ui/Avvisi.h"
#include "valuation/TirCliente.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace nivaro;
using namespace testsupport;

namespace
{

// The day is a number counted within the flow's own mandate, not a date: 1 is the day on which
// that mandate's flows begin.
struct Flusso {
    double importo;
    double giorno;
    bool operator==(const Flusso &) const = default;
};

void PrintTo(const Flusso &f, std::ostream *os)
{
    *os << "{" << f.importo << " @ " << f.giorno << "}";
}

// Copies the flows that count, 1 to num, out of arrays whose entry 0 holds no flow. Starting at 0
// would put a false first flow into the comparisons.
std::vector<Flusso> flussiDi(const ListaFlussi &l)
{
    std::vector<Flusso> v;
    for (int k = 1; k <= l.num; ++k)
        v.push_back({l.importi[std::size_t(k)], l.giorni[std::size_t(k)]});
    return v;
}

class TirCliente : public ::testing::Test
{
  protected:
    TirCliente()
    {
        libro.prodotto(QStringLiteral("FONDO"));
        libro.indice(QStringLiteral("FONDO"), D - 1, 10);
        libro.indice(QStringLiteral("FONDO"), D, 10);
        libro.indice(QStringLiteral("FONDO"), D + 365, 11);
        libro.mandato(QStringLiteral("M1"), QStringLiteral("FONDO"));
        p.dati = libro.db.dati();
        p.tabMovimenti = QStringLiteral("Movimenti");
        p.codCliente = 1;
        p.dal = D;
        p.al = D + 365;
        p.tipoElenco = QStringLiteral("TUTTO");
        p.oggi = D + 2000;
    }

    // A payment of 1000 (100 units) on the first day; worth 1100 a year later.
    void versamentoDiMille() { libro.versamento(QStringLiteral("M1"), D, 1000, 100); }

    Libro libro;
    ParametriTirCliente p;
};

TEST_F(TirCliente, OnePaymentWorthTenPercentMoreAfterAYear)
{
    versamentoDiMille();
    const RisultatoTirCliente r = calcolaTirCliente(p);
    EXPECT_TRUE(r.movimentiTrovati);
    EXPECT_FALSE(r.passoFallito);
    // A day is the date less the start, plus 1: D becomes 1 and D + 365 becomes 366. The closing
    // flow is 100 units at 11, negated.
    EXPECT_EQ(flussiDi(r.flussi), (std::vector<Flusso>{{1000, 1}, {-1100, 366}}));
    EXPECT_EQ(r.segno, 1);
    ASSERT_TRUE(r.soluzione);
    // Pins the number of steps as well as the rate, so a change to how the solver searches can
    // show here even when the result stays at 10.00.
    EXPECT_EQ(r.soluzione->iterazioni, 10);
    EXPECT_EQ(QString::number(r.tasso, 'f', 2), QStringLiteral("10.00"));
    EXPECT_EQ(r.totali.versamenti, 1000);
    EXPECT_EQ(r.totali.investito, 1000);
    EXPECT_EQ(r.totali.versato, 1000);
    EXPECT_EQ(r.totali.saldoFinale, 1100);
    EXPECT_EQ(r.totali.saldoIniziale, 0);
}

// Heavy losses with a large payment in the middle (1000 in, 5000 on day 1921, worth 522 on day
// 2571): the sum first grows on the way down from the starting rate, yet the rate the visit record
// and the year-by-year situation take is the one that zeroes it.
TEST_F(TirCliente, HeavyLossesWithALargePaymentInTheMiddle)
{
    versamentoDiMille();
    libro.versamento(QStringLiteral("M1"), D + 1920, 5000, 500);
    libro.indice(QStringLiteral("FONDO"), D + 2570, 0.87);
    p.al = D + 2570;
    // Today has to move past D + 2570: with the fixture's D + 2000 that day's price would not
    // count as the latest and the end of the period would be pulled back.
    p.oggi = D + 3000;
    const RisultatoTirCliente r = calcolaTirCliente(p);
    EXPECT_EQ(flussiDi(r.flussi), (std::vector<Flusso>{{1000, 1}, {5000, 1921}, {-522, 2571}}));
    ASSERT_TRUE(r.soluzione);
    EXPECT_EQ(r.soluzione->esito, EsitoTir::Risolto);
    // At -71.89 money keeps 28.11% of its value a year. Over the 650 days from 1921 to 2571 the
    // 5000 shrink to about 522, and the first 1000 to almost nothing, so the sum comes to zero.
    EXPECT_EQ(QString::number(r.tasso, 'f', 2), QStringLiteral("-71.89"));
}

// A withdrawal of 1000 carrying 20 of fees counts 1000 or 980 as the mode says, while the invested
// capital takes the other figure.
TEST_F(TirCliente, WithdrawalWithFeesInGrossAndNetMode)
{
    libro.versamento(QStringLiteral("M1"), D, 5000, 500);
    libro.prelievo(QStringLiteral("M1"), D + 100, 1000, 100, {.spese = 20});
    struct Caso {
        bool netto;
        double prelievi;
        double investito;
        double flusso;
    };
    // Gross counts 1000 withdrawn and 5000 - 980 = 4020 invested; net counts 980 withdrawn and
    // 5000 - 1000 = 4000 invested. The closing flow is 400 units at 11 in both.
    for (const Caso &c : {Caso{false, 1000, 4020, -1000}, Caso{true, 980, 4000, -980}}) {
        SCOPED_TRACE(c.netto ? "netto" : "lordo");
        p.netto = c.netto;
        const RisultatoTirCliente r = calcolaTirCliente(p);
        EXPECT_EQ(r.totali.prelievi, c.prelievi);
        EXPECT_EQ(r.totali.investito, c.investito);
        EXPECT_EQ(flussiDi(r.flussi), (std::vector<Flusso>{{5000, 1}, {c.flusso, 101}, {-4400, 366}}));
    }
}

TEST_F(TirCliente, MandateWithNegativeUnitsIsDroppedUnlessClosedPositionsAreShown)
{
    versamentoDiMille();
    libro.mandato(QStringLiteral("M2"), QStringLiteral("FONDO"));
    libro.prelievo(QStringLiteral("M2"), D + 10, 100, 10);

    const RisultatoTirCliente nascosto = calcolaTirCliente(p);
    EXPECT_EQ(flussiDi(nascosto.flussi), (std::vector<Flusso>{{1000, 1}, {-1100, 366}}));
    // The dropped mandate gives its slots back too: dim shrinks to 2 along with the number of
    // flows, and the totals below no longer hold the 100 withdrawn.
    EXPECT_EQ(nascosto.flussi.dim, 2);
    EXPECT_EQ(nascosto.totali.prelievi, 0);
    EXPECT_EQ(nascosto.totali.saldoFinale, 1100);
    EXPECT_EQ(QString::number(nascosto.tasso, 'f', 2), QStringLiteral("10.00"));

    p.mostraChiusi = true;
    const RisultatoTirCliente mostrato = calcolaTirCliente(p);
    // M2 counts days from its own first movement: D + 10 is day 1 and D + 365 is day 356. Its -10
    // units are worth -110 at the end, so the negated closing flow is positive.
    EXPECT_EQ(flussiDi(mostrato.flussi),
              (std::vector<Flusso>{{1000, 1}, {-1100, 366}, {-100, 1}, {110, 356}}));
    EXPECT_EQ(mostrato.totali.prelievi, 100);
    EXPECT_EQ(mostrato.totali.saldoFinale, 1100 - 110);
}

TEST_F(TirCliente, FullyWithdrawnMandateKeepsItsFlowsButHasNoClosingFlow)
{
    versamentoDiMille();
    libro.prelievo(QStringLiteral("M1"), D + 200, 1100, 100);
    const RisultatoTirCliente r = calcolaTirCliente(p);
    EXPECT_EQ(flussiDi(r.flussi), (std::vector<Flusso>{{1000, 1}, {-1100, 201}}));
    EXPECT_EQ(r.totali.versamenti, 1000);
    EXPECT_EQ(r.totali.prelievi, 1100);
    EXPECT_EQ(r.totali.saldoFinale, 0);
    EXPECT_GT(r.tasso, 0);

    // A mandate dropped after it takes only its own flows away.
    libro.mandato(QStringLiteral("M2"), QStringLiteral("FONDO"));
    // M1 has no closing flow to mark where its flows end, so this checks that dropping M2 for its
    // negative units stops at the right place.
    libro.prelievo(QStringLiteral("M2"), D + 10, 100, 10);
    const RisultatoTirCliente conScartato = calcolaTirCliente(p);
    EXPECT_EQ(flussiDi(conScartato.flussi), flussiDi(r.flussi));
    EXPECT_EQ(conScartato.totali.prelievi, 1100);
}

// Rows that must leave the result exactly as the single payment gives it.
TEST_F(TirCliente, RowsThatChangeNothing)
{
    versamentoDiMille();
    const RisultatoTirCliente base = calcolaTirCliente(p);

    struct Caso {
        const char *nome;
        std::function<void(Libro &)> aggiungi;
    };
    // Reinvestments, pluses and minuses carry units, yet the closing value stays at 1100, so those
    // units do not join the holding.
    const std::vector<Caso> casi{
        {"reinvestimento R", [](Libro &l) { l.reinvestimento("M1", D + 20, 50, 5); }},
        {"plusvalenza X", [](Libro &l) { l.plusvalenza("M1", D + 30, 30, 3); }},
        {"minusvalenza X", [](Libro &l) { l.minusvalenza("M1", D + 40, 30, 3); }},
        {"classe di rischio 0",
         [](Libro &l) {
             // The last argument puts the product in risk class 0, which keeps its movements out
             // even though client 1 holds the mandate.
             l.prodotto("SICURO", "EUR", "AZIONARI", "0");
             l.mandato("M0", "SICURO");
             l.versamento("M0", D + 5, 100, 10);
         }},
        {"altro cliente",
         [](Libro &l) {
             l.mandato("M9", "FONDO", 9);
             l.versamento("M9", D + 5, 100, 10);
         }},
        {"dopo la fine", [](Libro &l) { l.versamento("M1", D + 400, 100, 10); }},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        // Rows pile up in the same database: a case runs with the rows of the earlier ones still
        // there, so one failure can make later cases fail too.
        c.aggiungi(libro);
        const RisultatoTirCliente r = calcolaTirCliente(p);
        EXPECT_EQ(flussiDi(r.flussi), flussiDi(base.flussi));
        EXPECT_EQ(r.totali.versamenti, base.totali.versamenti);
        EXPECT_EQ(r.totali.saldoFinale, base.totali.saldoFinale);
        EXPECT_EQ(r.tasso, base.tasso);
    }
}

TEST_F(TirCliente, OnlyRiskClassZeroProductsFindNoMovements)
{
    libro.prodotto(QStringLiteral("SICURO"), QStringLiteral("EUR"), QStringLiteral("AZIONARI"),
                   QStringLiteral("0"));
    libro.mandato(QStringLiteral("M0"), QStringLiteral("SICURO"));
    libro.versamento(QStringLiteral("M0"), D, 100, 10);
    const RisultatoTirCliente r = calcolaTirCliente(p);
    // This flag tells an empty selection apart from a rate that really is 0.
    EXPECT_FALSE(r.movimentiTrovati);
    EXPECT_EQ(r.tasso, 0);
    EXPECT_EQ(r.flussi.num, 0);
}

TEST_F(TirCliente, CausalKindsDecideTheTotals)
{
    libro.versamento(QStringLiteral("M1"), D, 1000, 100);
    libro.movimento(QStringLiteral("M1"), QStringLiteral("ALT"), D + 10, 100, 10); // + of another type
    libro.trasferimentoEntrata(QStringLiteral("M1"), D + 20, 200, 20);
    libro.switchUscita(QStringLiteral("M1"), D + 30, 300, 30);
    libro.switchEntrata(QStringLiteral("M1"), D + 40, 50, 5);
    const RisultatoTirCliente r = calcolaTirCliente(p);
    // The 100 of ALT enters none of the totals checked here, though its flow and its units count.
    EXPECT_EQ(r.totali.versamenti, 1000);
    EXPECT_EQ(r.totali.trasfEntrata, 250);
    // Signed, unlike prelievi, which counts withdrawals as positive. Switches are summed with
    // transfers: 200 + 50 in, 300 out.
    EXPECT_EQ(r.totali.trasfUscita, -300);
    EXPECT_EQ(r.totali.prelievi, 0);
    // Transfers add to the paid-in capital only when they bring money in on balance.
    EXPECT_EQ(r.totali.versato, 1000);
    // The transfers balance at 250 - 300 = -50. That leaves versato at 1000 but does lower
    // investito, to 950.
    EXPECT_EQ(r.totali.investito, 1000 + 250 - 300);
    // The "+" of another type is a flow all the same.
    EXPECT_EQ(
        flussiDi(r.flussi),
        (std::vector<Flusso>{
            {1000, 1}, {100, 11}, {200, 21}, {-300, 31}, {50, 41}, {-(100 + 10 + 20 - 30 + 5) * 11.0, 366}}));
}

TEST_F(TirCliente, UnitsHeldBeforeThePeriodOpenIt)
{
    // The 100 units open the period at the price of D - 1, so they count 1000 and not the 900
    // paid. The opening flow takes day 1 at D - 1, which makes D + 365 day 367 instead of 366.
    libro.versamento(QStringLiteral("M1"), D - 100, 900, 100);
    libro.indice(QStringLiteral("FONDO"), D - 100, 9);
    // Only units before the period: the opening flow is added when the mandate closes.
    RisultatoTirCliente r = calcolaTirCliente(p);
    EXPECT_EQ(flussiDi(r.flussi), (std::vector<Flusso>{{1000, 1}, {-1100, 367}}));
    EXPECT_EQ(r.totali.saldoIniziale, 1000);
    EXPECT_EQ(r.totali.investito, 1000);
    EXPECT_EQ(r.totali.versamenti, 0);

    // With a row in the period the opening flow comes before it; days count from the day before.
    libro.versamento(QStringLiteral("M1"), D + 9, 100, 10);
    r = calcolaTirCliente(p);
    EXPECT_EQ(flussiDi(r.flussi), (std::vector<Flusso>{{1000, 1}, {100, 11}, {-1210, 367}}));
}

TEST_F(TirCliente, OpeningBalancesTodayTakeTheFromDatesIndex)
{
    libro.versamento(QStringLiteral("M1"), D - 100, 900, 100);
    libro.versamento(QStringLiteral("M1"), D, 120, 10);
    libro.db.esegui(QStringLiteral("UPDATE Indici SET IndValore = 12, IndValoreMon = 12 WHERE IndData = ?"),
                    {D});
    for (int oggi : {0, 1}) {
        SCOPED_TRACE(oggi);
        p.saldiIniOggi = oggi;
        const RisultatoTirCliente r = calcolaTirCliente(p);
        // The movement on the from-date is in the period either way.
        ASSERT_EQ(r.flussi.num, 3);
        // The 100 earlier units are valued at 12 or at 10. The 10 units bought on D do not join
        // the opening balance, which would then be 1320, whereas calcolaSaldoCliente does count
        // the from-date's movements under the same setting.
        EXPECT_EQ(r.flussi.importi[1], oggi ? 1200 : 1000);
        EXPECT_EQ(r.flussi.giorni[2], 2);
        EXPECT_EQ(r.totali.saldoIniziale, oggi ? 1200 : 1000);
    }
}

TEST_F(TirCliente, PeriodLimits)
{
    libro.versamento(QStringLiteral("M1"), D + 5, 1000, 100);
    // From 0: from the client's first movement.
    p.dal = 0;
    RisultatoTirCliente r = calcolaTirCliente(p);
    EXPECT_EQ(r.dal, D + 5);
    EXPECT_EQ(r.al, D + 365);
    EXPECT_EQ(r.flussi.giorni[2], 361);

    // An end after the latest price is pulled back to it, or to the screen's end when later.
    p.dal = D;
    p.al = D + 3000;
    r = calcolaTirCliente(p);
    EXPECT_EQ(r.al, D + 365);
    p.dataAl = D + 500;
    r = calcolaTirCliente(p);
    EXPECT_EQ(r.al, D + 500);
    // Prices later than today do not count as the latest.
    libro.indice(QStringLiteral("FONDO"), D + 2500, 12);
    // With the screen's end cleared, today's date alone keeps the new price out: D + 2500 is
    // before the requested end, D + 3000, but after today, D + 2000.
    p.dataAl = 0;
    r = calcolaTirCliente(p);
    EXPECT_EQ(r.al, D + 365);
}

TEST_F(TirCliente, ListTypesAndCoHeldMandates)
{
    versamentoDiMille();
    libro.prodotto(QStringLiteral("BOND"), QStringLiteral("EUR"), QStringLiteral("OBBLIGAZ"));
    libro.indice(QStringLiteral("BOND"), D, 100);
    libro.mandato(QStringLiteral("B1"), QStringLiteral("BOND"));
    libro.versamento(QStringLiteral("B1"), D, 100, 1);
    libro.tipoElenco(QStringLiteral("L'OBBL"), QStringLiteral("OBBLIGAZ"));
    // Held with client 2, and co-held as the second holder of client 3's mandate.
    libro.mandato(QStringLiteral("C1"), QStringLiteral("FONDO"), 1, 2);
    libro.versamento(QStringLiteral("C1"), D, 10, 1);
    libro.mandato(QStringLiteral("C2"), QStringLiteral("FONDO"), 3, 1);
    libro.versamento(QStringLiteral("C2"), D, 20, 2);

    struct Caso {
        const char *tipoElenco;
        bool marriage;
        double versamenti;
    };
    // Without marriage C1 drops out but C2 still counts, unlike in calcolaSaldoCliente, where both
    // need the co-held option. TUTTO, TUTTI and an empty name mean no filter, with blanks around
    // the word ignored, while TUTTOX and TUTT match nothing.
    for (const Caso &c : {Caso{"TUTTO", false, 1000 + 100 + 20}, Caso{"  TUTTI ", true, 1000 + 100 + 10 + 20},
                          Caso{"", false, 1120}, Caso{"L'OBBL", false, 100}, Caso{"TUTTOX", false, 0},
                          Caso{"TUTT", false, 0}}) {
        SCOPED_TRACE(c.tipoElenco);
        p.tipoElenco = QString::fromUtf8(c.tipoElenco);
        p.marriage = c.marriage;
        const RisultatoTirCliente r = calcolaTirCliente(p);
        EXPECT_EQ(r.totali.versamenti, c.versamenti);
    }
}

// A mandate held by client 1 and by client 3 linked through client 1: both holder rows qualify,
// with or without marriage, and each movement still counts once.
TEST_F(TirCliente, MovementReachedThroughTwoHolderRowsCountsOnce)
{
    libro.db.esegui(QStringLiteral("INSERT INTO Cointestatari (CoMandato, CoCliente, CoIntestato, CoChiuso) "
                                   "VALUES ('M1', 3, 1, 'N')"));
    // One movement falls before the period and one in it, so both the opening units and the
    // period's rows are checked for doubling. An opening value counted twice would be 2000.
    libro.versamento(QStringLiteral("M1"), D - 10, 1000, 100);
    versamentoDiMille();
    for (const bool marriage : {false, true}) {
        SCOPED_TRACE(marriage);
        p.marriage = marriage;
        const RisultatoTirCliente r = calcolaTirCliente(p);
        EXPECT_EQ(flussiDi(r.flussi), (std::vector<Flusso>{{1000, 1}, {1000, 2}, {-2200, 367}}));
        EXPECT_EQ(r.totali.saldoIniziale, 1000);
        EXPECT_EQ(r.totali.versamenti, 1000);
        EXPECT_EQ(r.totali.saldoFinale, 2200);
    }
}

TEST_F(TirCliente, ForeignCurrencyValuesAreConverted)
{
    libro.prodotto(QStringLiteral("USAF"), QStringLiteral("USD"));
    // The last price is that of D, so at the end 10 units are worth 200 dollars, and the rate of 2
    // makes them 100 euro.
    libro.indice(QStringLiteral("USAF"), D, 20);
    libro.cambio(QStringLiteral("USD"), D - 10, 2);
    libro.mandato(QStringLiteral("U1"), QStringLiteral("USAF"));
    libro.versamento(QStringLiteral("U1"), D, 100, 10);
    const RisultatoTirCliente r = calcolaTirCliente(p);
    EXPECT_EQ(r.totali.saldoFinale, 100);
}

TEST_F(TirCliente, NullUnitsStopTheSolveButKeepTheTotals)
{
    versamentoDiMille();
    libro.versamento(QStringLiteral("M1"), D + 10, 500, std::nan(""));
    const RisultatoTirCliente r = calcolaTirCliente(p);
    // The amount of the row with Null units still reaches the totals, 1000 + 500. A caller has to
    // look at this flag, because a rate of 0 does not by itself tell a failed solve.
    EXPECT_TRUE(r.passoFallito);
    EXPECT_FALSE(r.soluzione);
    EXPECT_EQ(r.tasso, 0);
    EXPECT_EQ(r.totali.versamenti, 1500);
}

TEST_F(TirCliente, UnknownMovementsTableIsRefusedBeforeAnySql)
{
    // A table name cannot be bound as a parameter in SQL, so an unknown one is turned down through
    // errore. Mandati still holding M1 shows that the text after the semicolon did not run.
    p.tabMovimenti = QStringLiteral("Movimenti; DROP TABLE Mandati");
    const RisultatoTirCliente r = calcolaTirCliente(p);
    ASSERT_TRUE(r.errore);
    EXPECT_EQ(r.tasso, 0);
    EXPECT_EQ(libro.conta(QStringLiteral("SELECT COUNT(*) FROM Mandati")), 1);
}

// The procedure with the system's name reads and writes the process-wide values.
class TirClienteMandatiGlobale : public TirCliente
{
  protected:
    TirClienteMandatiGlobale()
    {
        gDbDati = libro.db.dati();
        gTabMovimenti = QStringLiteral("Movimenti");
        gCodCliente = 1;
        gTipoEC.fill(QStringLiteral("TUTTO"));
        gNettoLordo = "L";
        gMostraChiusi = 0;
        gSaldiIniOggi = 0;
        gMarriage = false;
        gCodEuro = QStringLiteral("EUR");
        gDecimali = 2;
        gDataAl = 0;
        // Cleared here because TirClienteMandati sets the flag when it finds movements but does
        // not reset it when it finds none.
        gTirMovimentiTrovati = 0;
    }
    ~TirClienteMandatiGlobale() override
    {
        gDbDati = dao::Database();
        gCodCliente = 0;
    }
};

TEST_F(TirClienteMandatiGlobale, LeavesRateTotalsFlowsAndTheFoundFlag)
{
    versamentoDiMille();
    std::int16_t tipo = 0;
    EXPECT_EQ(QString::number(TirClienteMandati(D, D + 365, tipo, MostraAvviso), 'f', 2),
              QStringLiteral("10.00"));
    EXPECT_EQ(gTirVersamenti, 1000);
    EXPECT_EQ(gTirSaldoFinale, 1100);
    EXPECT_EQ(gTirNumFlussi, 2);
    EXPECT_EQ(gTirImporti[2], -1100);
    EXPECT_EQ(gTirSegno, 1);
    EXPECT_EQ(gTirMovimentiTrovati, 1);

    // A client with no movements leaves the flag set and the totals at 0.
    gCodCliente = 5;
    // Nothing is found for client 5, so the flag read next is left over from the run before. A
    // caller that relies on it has to clear it first.
    EXPECT_EQ(TirClienteMandati(D, D + 365, tipo, MostraAvviso), 0);
    EXPECT_EQ(gTirMovimentiTrovati, 1);
    EXPECT_EQ(gTirVersamenti, 0);
    EXPECT_EQ(gTirNumFlussi, 0);
    gCodCliente = 1;

    // No current client: 0 and totals cleared.
    TirClienteMandati(D, D + 365, tipo, MostraAvviso);
    // The run just before has filled the totals again; without it the zero checked below could be
    // the one left by client 5.
    gCodCliente = 0;
    EXPECT_EQ(TirClienteMandati(D, D + 365, tipo, MostraAvviso), 0);
    EXPECT_EQ(gTirSaldoFinale, 0);
}

TEST_F(TirClienteMandatiGlobale, SolverOnTheProcessWideFlows)
{
    // Flows are numbered from 1, so the arrays start with one entry for index 0. AggiungiFlusso
    // has to come before a flow's values are stored, because it makes room for them and raises the
    // counts.
    gTirNumFlussi = 0;
    gTirDimFlussi = 0;
    gTirImporti.assign(1, 0.0);
    gTirGiorni.assign(1, 0.0);
    AggiungiFlusso();
    gTirImporti[1] = 1000;
    gTirGiorni[1] = 1;
    AggiungiFlusso();
    gTirImporti[2] = -1050;
    gTirGiorni[2] = 201;
    gTirSegno = 1;
    EXPECT_EQ(gTirDimFlussi, 2);
    EXPECT_EQ(QString::number(TirIterativo(QStringLiteral("!"), MostraAvviso), 'f', 2),
              QStringLiteral("9.08"));
    // The solver moved the first flow's day from 1 to 0 in the shared array, so a second solve
    // does not start from the days that were stored.
    EXPECT_EQ(gTirGiorni[1], 0);

    // A failure with a mandate text is told and reads as 100: here a sum that overflows.
    testsupport::ScriptedDialogs script;
    script.answer(forms::vbOK);
    // The largest double is about 1.8e308: these two amounts fit one by one, but their sum does
    // not.
    gTirImporti[1] = 1e308;
    gTirImporti[2] = 1e308;
    gTirGiorni[2] = 2;
    AggiungiFlusso();
    gTirImporti[3] = -1;
    gTirGiorni[3] = 3;
    EXPECT_EQ(TirIterativo(QStringLiteral("M1"), MostraAvviso), 100);
    EXPECT_EQ(script.lastBox().prompt, QStringLiteral("MANDATO M1: OLTRE IL 100%"));
    EXPECT_TRUE(script.lastBox().title.endsWith(QStringLiteral(" -ERRORE")));
    EXPECT_EQ(gRisposta, forms::vbOK);
}

TEST_F(TirClienteMandatiGlobale, SelectionFailureIsShownAndGivesZero)
{
    versamentoDiMille();
    // A failing selection is caught here and told in a dialog, and the caller gets 0, whereas
    // SaldoCliente lets it out as dao::Error.
    gTabMovimenti = QStringLiteral("Movimenti_XX");
    testsupport::ScriptedDialogs script;
    script.answer(forms::vbOK);
    std::int16_t tipo = 0;
    EXPECT_EQ(TirClienteMandati(D, D + 365, tipo, MostraAvviso), 0);
    ASSERT_EQ(script.boxes().size(), 1u);
    EXPECT_EQ(script.lastBox().buttons, forms::vbOKOnly);
}

} // namespace
