#include "LibroSituazione.h"
#include "support/QStringPrinter.h"

#include "data/LettoriCampi.h"
#include "data/TimbriLavoro.h"
#include "platform/dao/Recordset.h"
#include "situation/engine/MotoreSituazione.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace nivaro;
using namespace testsituazione;

namespace
{

// Three mandates in the period (one in dollars, one on a product whose price rounds to zero, one
// in lire), one emptied on the first day of the period, and a revaluable one whose last causal is
// a liquidation.
class TreMandati : public ::testing::Test
{
  protected:
    TreMandati()
    {
        libro.categoria(QStringLiteral("AZIONARI"), QStringLiteral("1"));
        libro.categoria(QStringLiteral("OBBLIGAZ"), QStringLiteral("2"));
        libro.categoria(QStringLiteral("LIQUIDITA"), QStringLiteral("2"));
        libro.categoria(QStringLiteral("PREVIDENZA"), QStringLiteral("3"));
        libro.prodottoGruppo(QStringLiteral("FONDO"), QStringLiteral("EUR"), QStringLiteral("AZIONARI"),
                             QStringLiteral("A"), QStringLiteral("5"));
        libro.prodottoGruppo(QStringLiteral("ZERO"), QStringLiteral("EUR"), QStringLiteral("AZIONARI"),
                             QStringLiteral("A"), QStringLiteral("4"));
        libro.prodottoGruppo(QStringLiteral("ESTERO"), QStringLiteral("USD"), QStringLiteral("OBBLIGAZ"),
                             QStringLiteral("B"), QStringLiteral("3"));
        libro.prodottoGruppo(QStringLiteral("LIRE"), QStringLiteral("LIT"), QStringLiteral("LIQUIDITA"),
                             QStringLiteral("C"), QStringLiteral("2"));
        libro.prodottoGruppo(QStringLiteral("VITA"), QStringLiteral("EUR"), QStringLiteral("PREVIDENZA"),
                             QStringLiteral("C"), QStringLiteral("1"));
        libro.indice(QStringLiteral("FONDO"), D - 1, 10);
        libro.indice(QStringLiteral("FONDO"), D, 10);
        libro.indice(QStringLiteral("FONDO"), D + 365, 11);
        libro.indice(QStringLiteral("ZERO"), D, 0.001); // rounds to 0 with two decimals
        libro.indice(QStringLiteral("ESTERO"), D + 365, 20);
        libro.cambio(QStringLiteral("USD"), D + 300, 1.25);

        libro.mandato(QStringLiteral("M1"), QStringLiteral("FONDO"));
        libro.versamento(QStringLiteral("M1"), D, 1000, 100, {.spese = 10});
        libro.plusvalenza(QStringLiteral("M1"), D + 50, 0, 5);
        libro.prelievo(QStringLiteral("M1"), D + 100, 105, 10, {.spese = 2, .commissioni = 1});

        libro.mandato(QStringLiteral("M2"), QStringLiteral("ESTERO"));
        libro.trasferimentoEntrata(QStringLiteral("M2"), D + 10, 800, 50, {.spese = 4});
        libro.switchUscita(QStringLiteral("M2"), D + 200, 170, 10, {.spese = 1});

        libro.mandato(QStringLiteral("M3"), QStringLiteral("ZERO"));
        libro.versamento(QStringLiteral("M3"), D + 20, 100, 10);

        libro.mandato(QStringLiteral("M4"), QStringLiteral("FONDO"));
        libro.versamento(QStringLiteral("M4"), D - 200, 500, 50);
        libro.movimento(QStringLiteral("M4"), QStringLiteral("004"), D, 500, 50);

        libro.mandato(QStringLiteral("M5"), QStringLiteral("LIRE"));
        libro.versamento(QStringLiteral("M5"), D + 30, 1000000, 0);

        libro.mandato(QStringLiteral("M6"), QStringLiteral("VITA"));
        libro.versamento(QStringLiteral("M6"), D + 40, 100, 100);
        libro.movimento(QStringLiteral("M6"), QStringLiteral("004"), D + 300, 99.9544, 99.9544);

        o = libro.opzioni();
        o.mostraChiusi = true;
        o.chiusiPrima = 1;
        o.causali[0] = QStringLiteral("004|");
        o.parametri.vitaRiv = QStringLiteral("VITA|");
    }

    EsitoValutazione situazione(MotoreSituazione &m)
    {
        EXPECT_TRUE(m.EstraiMovimentiCliente());
        return m.ValutaMandati();
    }

    LibroSituazione libro;
    OpzioniSituazione o;
    Avvisi avvisi;
};

long long conta(const LibroSituazione &libro, const char *sql)
{
    return libro.conta(QString::fromLatin1(sql));
}

struct CasoGolden {
    const char *nome;
    bool lordo;
    int chiusiPrima;
    std::vector<RigaFinta> righe;
};

// M1: payment, a gain of type X valued apart (5 units x 11), a withdrawal with fees; M2: a transfer
// in and a switch out in dollars (40 units x 20 / 1.25); M3: a price rounding to 0, written because
// "chiusi" is ticked; M4: emptied on the first day, hidden by ChiusiPrima; M5: lire, units are the
// amounts, price exactly 1; M6: revaluable, last causal in Causali0, so three decimals. The loss of
// M5 (a million worth 516.46 after 336 days) solves under simple interest to about -108.57 %. M6
// takes out all but 0.046 of the 100 paid in: 0 %.
const std::vector<CasoGolden> &casiGolden()
{
    static const std::vector<CasoGolden> casi = {
        {"lordo",
         true,
         1,
         {{"M1", 1, 16.19, 1000,   990, 105, 102,        0,   0,     0,
           0,    0, 898,   9.9778, 90,  55,  "AZIONARI", "A", "EUR", "5"},
          {"M3", 2, 0, 100, 100, 0, 0, 0, 0, 0, 0, 0, 100, 10, 10, 0, "AZIONARI", "A", "EUR", "4"},
          {"M2", 3, 1.42, 0,       0,  0, 0,          800, 796,   -170,
           -169, 0, 630,  19.6875, 40, 0, "OBBLIGAZ", "B", "USD", "3"},
          {"M5", 4, -108.57, 1e6, 1e6, 0, 0, 0, 0, 0, 0, 0, 1e6, 1, 1e6, 0, "LIQUIDITA", "C", "LIT", "2"},
          {"M6", 5, 0,      100, 100,    99.9544, 99.9544,      0,   0,     0,
           0,    0, 0.0456, 1,   0.0456, 0,       "PREVIDENZA", "C", "EUR", "1"}}},
        {"netto",
         false,
         1,
         {{"M1", 1, 17.08, 1000,   990, 105, 102,        0,   0,     0,
           0,    0, 885,   9.8333, 90,  55,  "AZIONARI", "A", "EUR", "5"},
          {"M3", 2, 0, 100, 100, 0, 0, 0, 0, 0, 0, 0, 100, 10, 10, 0, "AZIONARI", "A", "EUR", "4"},
          {"M2", 3, 1.86, 0,       0,  0, 0,          800, 796,   -170,
           -169, 0, 627,  19.5938, 40, 0, "OBBLIGAZ", "B", "USD", "3"},
          {"M5", 4, -108.57, 1e6, 1e6, 0, 0, 0, 0, 0, 0, 0, 1e6, 1, 1e6, 0, "LIQUIDITA", "C", "LIT", "2"},
          {"M6", 5, 0,      100, 100,    99.9544, 99.9544,      0,   0,     0,
           0,    0, 0.0456, 1,   0.0456, 0,       "PREVIDENZA", "C", "EUR", "1"}}},
    };
    return casi;
}

TEST_F(TreMandati, GoldenValuationRows)
{
    for (const CasoGolden &c : casiGolden()) {
        SCOPED_TRACE(c.nome);
        o.lordo = c.lordo;
        o.chiusiPrima = c.chiusiPrima;
        avvisi.testi.clear();
        MotoreSituazione m(o, &avvisi);
        const EsitoValutazione e = situazione(m);
        EXPECT_EQ(e.fine, EsitoValutazione::Fine::Completa);
        EXPECT_EQ(e.righe, 5);
        EXPECT_TRUE(m.valutazionePresente());
        EXPECT_EQ(righeFinte(libro), c.righe);
        // Balances of the rows with a risk class as the grid shows them: 1045 + 0 + 640 + 516.46 (a
        // million lire) + 0.0456 (M6, a euro product at price 1, at what was paid in).
        EXPECT_NEAR(m.totaleSaldi(), 1045 + 640 + 516.46 + 0.0456, 1e-9);
        EXPECT_EQ(m.totaleSaldiIniziali(), 0);
        EXPECT_EQ(m.totaleSwitchLordo(), -170);
        EXPECT_EQ(m.totaleSwitchNetto(), -169);
        EXPECT_TRUE(m.mandatiSenzaTir().isEmpty());
        EXPECT_EQ(avvisi.testi,
                  std::vector<QString>{QStringLiteral("IL MANDATO  M3\nHA L'INDICE UGUALE A ZERO")});
    }
}

TEST_F(TreMandati, WithoutChiusiPrimaTheMandateEmptiedOnTheFirstDayIsShown)
{
    o.lordo = true;
    o.chiusiPrima = 0;
    MotoreSituazione m(o, &avvisi);
    situazione(m);
    const std::vector<RigaFinta> righe = righeFinte(libro);
    ASSERT_EQ(righe.size(), 6u);
    // The opening position (50 units at 10 the day before) is a payment of its causal SI+ and the
    // opening balance; the liquidation takes it all out.
    EXPECT_EQ(righe[2], (RigaFinta{"M4", 3,   0, 500, 500, 500, 500,        0,   0,     0,
                                   0,    500, 0, 0,   0,   0,   "AZIONARI", "A", "EUR", "5"}));
    EXPECT_EQ(m.totaleSaldiIniziali(), 500);
}

TEST_F(TreMandati, UntickedChiusiHidesTheZeroBalances)
{
    o.mostraChiusi = false;
    MotoreSituazione m(o, &avvisi);
    situazione(m);
    std::vector<QString> mandati;
    for (const RigaFinta &r : righeFinte(libro))
        mandati.push_back(r.mandato);
    EXPECT_EQ(mandati, (std::vector<QString>{QStringLiteral("M1"), QStringLiteral("M2"), QStringLiteral("M5"),
                                             QStringLiteral("M6")}));
}

TEST_F(TreMandati, AClosedMandateIsWrittenWithBalanceZeroButKeepsItsUnits)
{
    libro.chiudiMandato(QStringLiteral("M1"));
    o.lordo = true;
    MotoreSituazione m(o, &avvisi);
    situazione(m);
    const std::vector<RigaFinta> righe = righeFinte(libro);
    ASSERT_FALSE(righe.empty());
    EXPECT_EQ(righe[0].mandato, QStringLiteral("M1"));
    EXPECT_EQ(righe[0].quote, 90);
    EXPECT_NEAR(m.totaleSaldi(), 640 + 516.46 + 0.0456, 1e-9);
}

TEST_F(TreMandati, AverageCostFromTheUnitsBoughtWithTheMovementPositionSetting)
{
    o.lordo = true;
    o.parametri.movPosizione = true;
    MotoreSituazione m(o, &avvisi);
    situazione(m);
    const std::vector<RigaFinta> righe = righeFinte(libro);
    ASSERT_EQ(righe.size(), 5u);
    EXPECT_EQ(righe[0].indice, 10); // 1000 paid for 100 units
    EXPECT_EQ(righe[2].indice, 16); // 800 transferred in for 50 units
    EXPECT_EQ(righe[3].indice, 1);  // price exactly 1
}

TEST_F(TreMandati, SubtotalRates)
{
    o.lordo = true;
    MotoreSituazione m(o, &avvisi);
    situazione(m);
    struct Caso {
        const char *codice;
        const char *gruppo;
        int tipo;
        double tir;
        int flussi;
    };
    // AZIONARI: M1 (1000 in, 105 and 1045 out), M3 (100 in, worth 0) and M4 (500 in and out on
    // the next day, no units left: its flows stay, no closing flow). Class 2 holds the lire
    // mandate, whose units the subtotal reads from MovQuote (0): a million paid in and nothing out
    // is a loss of almost everything within the year, about -102.46 % under simple interest, and of
    // the whole portfolio about -99.89 %. Product group A is the AZIONARI mandates.
    for (const Caso &c :
         {Caso{"AZIONARI", "A", 0, 4.86, 7}, Caso{"AZIONARI", "B", 0, 0, 0},
          Caso{"AZIONARI", " ", 0, 4.86, 7}, Caso{"1", "", 1, 4.86, 7}, Caso{"2", "", 1, -102.46, 4},
          Caso{"A", "", 2, 4.86, 7}, Caso{"", "", 3, -99.89, 14}}) {
        SCOPED_TRACE(std::string(c.codice) + "/" + c.gruppo + "/" + std::to_string(c.tipo));
        m.TirSubtotale(QString::fromLatin1(c.codice), QString::fromLatin1(c.gruppo), c.tipo);
        EXPECT_EQ(m.flussi().num, c.flussi);
        EXPECT_FALSE(m.tirNonCalcolato());
        EXPECT_NEAR(m.tirCalcolato(), c.tir, 0.005);
    }
    EXPECT_EQ(m.valuteUsate()[0].moneta, QStringLiteral("USD"));
    EXPECT_EQ(m.valuteUsate()[0].cambio, 1.25);
    EXPECT_EQ(m.valuteUsate()[1].moneta, QStringLiteral("LIT"));
    EXPECT_EQ(m.dataCambioMinima(), D + 300);
    // Subtotal failures are silent: only the valuation's zero-index warning was given.
    EXPECT_EQ(avvisi.testi.size(), 1u);
    // No client in the code box (the group view): no rate.
    m.opzioni().cliente = 0;
    m.TirSubtotale(QStringLiteral("AZIONARI"), QStringLiteral("A"), 0);
    EXPECT_EQ(m.tirCalcolato(), 0);
}

// The subtotals after a valuation take the mandates it read; they must be what reading the work
// table gives, also once the table or the mode has changed since.
TEST_F(TreMandati, SubtotalRatesAsTheWorkTableSays)
{
    struct Esito {
        double tir;
        bool nonCalcolato;
        int flussi;
        int segno;
        bool operator==(const Esito &) const = default;
    };
    const struct {
        const char *codice, *gruppo;
        int tipo;
    } casi[] = {{"AZIONARI", "A", 0}, {"AZIONARI", " ", 0}, {"OBBLIGAZ", "", 0}, {"1", "", 1},
                {"2", "", 1},         {"A", "", 2},         {"", "", 3}};
    auto subtotali = [&](MotoreSituazione &m) {
        std::vector<Esito> e;
        for (const auto &c : casi) {
            m.TirSubtotale(QString::fromLatin1(c.codice), QString::fromLatin1(c.gruppo), c.tipo);
            e.push_back({m.tirCalcolato(), m.tirNonCalcolato(), m.flussi().num, m.segnoTir()});
        }
        return e;
    };
    o.lordo = true;
    MotoreSituazione valutato(o, &avvisi);
    situazione(valutato);
    MotoreSituazione letto(o, &avvisi); // the same table, no valuation
    EXPECT_EQ(subtotali(valutato), subtotali(letto));

    // A movement added to the table after the valuation counts.
    o.work.execute(QStringLiteral("INSERT INTO MovCliente (MovCodice, MovMandato, MovCausale, MovData, "
                                  "MovQuote, MovImporto, MovSpese, MovCommissioni) VALUES "
                                  "(9999, 'M1', '002', ?, 5, 60, 0, 0)"),
                   {D + 150});
    const std::vector<Esito> dopo = subtotali(letto);
    EXPECT_EQ(dopo[0].flussi, 8);
    EXPECT_EQ(subtotali(valutato), dopo);

    // So does the net mode chosen after it.
    situazione(valutato);
    valutato.opzioni().lordo = false;
    letto.opzioni().lordo = false;
    EXPECT_EQ(subtotali(valutato), subtotali(letto));
}

TEST_F(TreMandati, AccruedCouponIsReplacedByEveryRun)
{
    libro.mandatoCedola(QStringLiteral("MC"), QStringLiteral("FONDO"), 30, 1, 3);
    libro.cedola(QStringLiteral("MC"), D - 10, 1, 30);
    libro.versamento(QStringLiteral("MC"), D + 5, 100, 10);
    MotoreSituazione m(o, &avvisi);
    situazione(m);
    const char *rateo = "SELECT Count(*) FROM MovCliente WHERE MovCausale = 'RTT' AND MovMandato = 'MC'";
    EXPECT_EQ(conta(libro, rateo), 1);
    const long long primo = conta(libro, "SELECT MovCodice FROM MovCliente WHERE MovCausale = 'RTT'");
    EXPECT_EQ(m.mandatiRateo(), std::vector<QString>{QStringLiteral("MC")});
    EXPECT_EQ(m.movimentiRateo(), std::vector<std::int32_t>{std::int32_t(primo)});
    m.ValutaMandati();
    m.ValutaMandati();
    EXPECT_EQ(conta(libro, rateo), 1);
    EXPECT_EQ(m.mandatiRateo().size(), 1u);
    situazione(m);
    EXPECT_EQ(conta(libro, rateo), 1);
}

TEST_F(TreMandati, CouponDueOnTheEndDateIsAnnounced)
{
    libro.mandatoCedola(QStringLiteral("MC"), QStringLiteral("FONDO"), 30, 1, 3);
    libro.cedola(QStringLiteral("MC"), D + 365, 1, 30);
    libro.versamento(QStringLiteral("MC"), D + 5, 100, 10);
    MotoreSituazione m(o, &avvisi);
    situazione(m);
    ASSERT_FALSE(avvisi.testi.empty());
    EXPECT_EQ(avvisi.testi[0], QStringLiteral("MANDATO  'MC'  CON CEDOLA IN SCADENZA"));
}

TEST_F(TreMandati, NoClientOrNoMovementsLeaveNoValuation)
{
    o.cliente = 0;
    MotoreSituazione senza(o, &avvisi);
    EXPECT_FALSE(senza.EstraiMovimentiCliente());
    EXPECT_EQ(senza.ValutaMandati().fine, EsitoValutazione::Fine::NessunCliente);

    o.cliente = 1;
    MotoreSituazione m(o, &avvisi);
    situazione(m);
    libro.db.esegui(QStringLiteral("DELETE FROM MovCliente"));
    const EsitoValutazione e = m.ValutaMandati();
    EXPECT_EQ(e.fine, EsitoValutazione::Fine::NessunMovimento);
    EXPECT_FALSE(m.valutazionePresente());
    EXPECT_EQ(conta(libro, "SELECT Count(*) FROM MovimentiFinti"), 0);
}

TEST_F(TreMandati, ExportFiguresAreGatheredOnlyWhenExporting)
{
    libro.movimento(QStringLiteral("M1"), QStringLiteral("003"), D + 360, 11, 1);
    o.prodottiEsportazione = {QString(), QStringLiteral("FONDO")};
    o.causali[2] = QStringLiteral("003|");
    MotoreSituazione m(o, &avvisi);
    situazione(m);
    EXPECT_EQ(m.importiCausali().importiCausali2(), (std::vector<double>{0, 0}));
    m.opzioni().esportaSaldi = true;
    m.ValutaMandati();
    EXPECT_EQ(m.importiCausali().importiCausali2(), (std::vector<double>{0, 11}));
}

// ---------------------------------------------------------------------------------------------
// The extraction's copy left for when the work table is first used.

class CopiaRinviata : public TreMandati
{
  protected:
    // From before the older movement of M4: no opening position, which is made from copied rows.
    CopiaRinviata() { o.dataInizio = o.dataInizioCopia = D - 300; }

    struct Esito {
        std::vector<RigaFinta> righe;
        double tir = 0;
        QStringList tabella;
        bool inAttesa = false;
        bool diversa = false;
    };

    Esito calcola(bool rinviata)
    {
        o.copiaRinviata = rinviata;
        MotoreSituazione m(o, &avvisi);
        Esito e;
        EXPECT_TRUE(m.EstraiMovimentiCliente());
        m.ValutaMandati();
        m.TirSubtotale(QString(), QString(), 3);
        e.tir = m.tirCalcolato();
        e.righe = righeFinte(libro);
        e.inAttesa = m.copiaInAttesa();
        // The first statement on the table writes it.
        e.tabella = libro.righe(QStringLiteral("SELECT * FROM MovCliente ORDER BY MovCodice"));
        EXPECT_FALSE(m.copiaInAttesa());
        e.diversa = m.CompletaEstratto();
        return e;
    }
};

TEST_F(CopiaRinviata, SameFiguresAndSameTableAsTheCopyMadeAtOnce)
{
    struct Caso {
        const char *nome;
        std::function<void(LibroSituazione &, OpzioniSituazione &)> prepara;
        bool inAttesa; // the figures came before the copy
    };
    // Each case adds to the book of the one before.
    const Caso casi[] = {
        {"as it is", [](LibroSituazione &, OpzioniSituazione &) {}, true},
        {"a mandate reached through two holder rows",
         [](LibroSituazione &l, OpzioniSituazione &o) {
             l.mandato(QStringLiteral("M7"), QStringLiteral("FONDO"));
             l.testsupport::Registro::cointestatario(QStringLiteral("M7"), 2, 1);
             l.versamento(QStringLiteral("M7"), D + 5, 300, 30);
             o.marriage = true;
         },
         true},
        {"later movements near today",
         [](LibroSituazione &l, OpzioniSituazione &o) {
             l.prodottoGruppo(QStringLiteral("0012"), QStringLiteral("EUR"), QStringLiteral("PREVIDENZA"),
                              QStringLiteral("C"), QStringLiteral("1"));
             l.mandato(QStringLiteral("V12"), QStringLiteral("0012"));
             l.versamento(QStringLiteral("V12"), D + 10, 10, 1);
             l.versamentoSuccessivo(QStringLiteral("V12"), D + 380, 10, 1);
             o.parametri.vitaRiv = QStringLiteral("12|");
             o.oggi = o.dataFine + 10;
         },
         true},
        {"a mandate paying coupons",
         [](LibroSituazione &l, OpzioniSituazione &) {
             l.mandatoCedola(QStringLiteral("MC"), QStringLiteral("FONDO"), 4, 6, 1);
             l.versamento(QStringLiteral("MC"), D + 15, 500, 50);
         },
         false},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        c.prepara(libro, o);
        const Esito subito = calcola(false);
        const Esito rinviato = calcola(true);
        EXPECT_EQ(rinviato.inAttesa, c.inAttesa);
        EXPECT_FALSE(subito.inAttesa);
        EXPECT_EQ(rinviato.righe, subito.righe);
        EXPECT_EQ(rinviato.tir, subito.tir);
        EXPECT_EQ(rinviato.tabella, subito.tabella);
        EXPECT_FALSE(rinviato.diversa);
        EXPECT_GT(subito.tabella.size(), 5);
    }
}

// A change to the book between the figures and the copy makes the figures old: the table is
// stamped as filled again, and the engine says the figures are to be made again. A write that
// leaves the client's rows as they were says nothing.
TEST_F(CopiaRinviata, TheBookChangedBeforeTheCopyIsTold)
{
    struct Caso {
        const char *nome;
        std::function<void(LibroSituazione &)> cambia;
        bool diversa;
    };
    const Caso casi[] = {
        {"nothing", [](LibroSituazione &) {}, false},
        {"another client's row", [](LibroSituazione &l) { l.cliente(9, QStringLiteral("ALTRO")); }, false},
        {"a movement of the client",
         [](LibroSituazione &l) { l.versamento(QStringLiteral("M1"), D + 200, 50, 5); }, true},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        o.copiaRinviata = true;
        MotoreSituazione m(o, &avvisi);
        ASSERT_TRUE(m.EstraiMovimentiCliente());
        m.ValutaMandati();
        const std::uint64_t timbro = TimbroLavoroDi(QStringLiteral("MovCliente")).seriale;
        c.cambia(libro);
        EXPECT_EQ(m.CompletaEstratto(), c.diversa);
        EXPECT_EQ(TimbroLavoroDi(QStringLiteral("MovCliente")).seriale != timbro, c.diversa);
        EXPECT_EQ(conta(libro, "SELECT Count(*) FROM MovCliente WHERE MovMandato = 'M1'"), c.diversa ? 4 : 3);
    }
}

// ---------------------------------------------------------------------------------------------

class Estrazione : public ::testing::Test
{
  protected:
    Estrazione()
    {
        libro.categoria(QStringLiteral("AZIONARI"), QStringLiteral("1"));
        libro.prodottoGruppo(QStringLiteral("FONDO"), QStringLiteral("EUR"), QStringLiteral("AZIONARI"),
                             QStringLiteral("A"), QStringLiteral("5"));
        libro.indice(QStringLiteral("FONDO"), D - 1, 10);
        libro.indice(QStringLiteral("FONDO"), D + 365, 10);
        o = libro.opzioni();
    }

    LibroSituazione libro;
    OpzioniSituazione o;
    Avvisi avvisi;
};

TEST_F(Estrazione, OpeningPositionOnlyWhenTheClientHasOlderMovements)
{
    libro.mandato(QStringLiteral("M1"), QStringLiteral("FONDO"));
    libro.versamento(QStringLiteral("M1"), D + 10, 100, 10);
    MotoreSituazione m(o, &avvisi);
    ASSERT_TRUE(m.EstraiMovimentiCliente());
    EXPECT_EQ(m.dataPrimoMovimento(), D + 10);
    EXPECT_EQ(conta(libro, "SELECT Count(*) FROM MovCliente"), 1);

    libro.versamento(QStringLiteral("M1"), D - 10, 200, 20);
    ASSERT_TRUE(m.EstraiMovimentiCliente());
    EXPECT_EQ(conta(libro, "SELECT Count(*) FROM MovCliente WHERE MovTipo = 'S' AND MovQuote = 20"), 1);
    EXPECT_EQ(conta(libro, "SELECT Count(*) FROM MovCliente"), 2);
}

TEST_F(Estrazione, GroupCountsACoHeldMandateOnce)
{
    libro.mandato(QStringLiteral("MG"), QStringLiteral("FONDO"));
    libro.cointestatario(QStringLiteral("MG"), 2);
    libro.versamento(QStringLiteral("MG"), D - 100, 200, 20);
    libro.versamento(QStringLiteral("MG"), D + 10, 100, 10);
    libro.mandato(QStringLiteral("MB"), QStringLiteral("FONDO"), 2);
    libro.versamento(QStringLiteral("MB"), D + 20, 50, 5);
    libro.squadra(7, 2);
    libro.squadra(7, 1);
    libro.squadra(8, 3);
    o.gruppo = 7;
    MotoreSituazione m(o, &avvisi);
    ASSERT_TRUE(m.EstraiMovimentiCliente());
    ASSERT_TRUE(m.EstraiMovimentiGruppo());
    EXPECT_TRUE(m.modoGruppo());
    EXPECT_EQ(avvisi.membri, (std::vector<std::int32_t>{2, 1}));
    // Left at the last member, so that the subtotals' rates of the group's grid are computed.
    EXPECT_EQ(m.opzioni().cliente, 1);
    EXPECT_EQ(conta(libro, "SELECT Count(*) FROM MovCliente WHERE MovMandato = 'MG'"), 2);
    EXPECT_EQ(conta(libro, "SELECT Count(*) FROM MovCliente WHERE MovMandato = 'MB'"), 1);
    std::vector<std::pair<QString, double>> quote;
    for (const RigaFinta &r : righeFinte(libro))
        quote.emplace_back(r.mandato, r.quote);
    EXPECT_EQ(quote, (std::vector<std::pair<QString, double>>{{QStringLiteral("MB"), 5},
                                                              {QStringLiteral("MG"), 30}}));
}

// The client's own copy, left waiting by his extraction, is written before the group's members
// join him: a co-held movement the next member brings again is skipped without taking the client's
// rows with it.
TEST_F(Estrazione, GroupKeepsTheClientsRowsWhenHisCopyWaited)
{
    libro.mandato(QStringLiteral("M1"), QStringLiteral("FONDO"));
    libro.versamento(QStringLiteral("M1"), D + 10, 100, 10);
    libro.mandato(QStringLiteral("MG"), QStringLiteral("FONDO"));
    libro.cointestatario(QStringLiteral("MG"), 2);
    libro.versamento(QStringLiteral("MG"), D + 20, 200, 20);
    libro.squadra(7, 1);
    libro.squadra(7, 2);
    for (const bool rinviata : {false, true}) {
        SCOPED_TRACE(rinviata);
        o.gruppo = 7;
        o.cliente = 1;
        o.copiaRinviata = rinviata;
        MotoreSituazione m(o, &avvisi);
        ASSERT_TRUE(m.EstraiMovimentiCliente());
        ASSERT_TRUE(m.EstraiMovimentiGruppo());
        EXPECT_EQ(libro.righe(QStringLiteral("SELECT MovMandato FROM MovCliente ORDER BY MovMandato")),
                  QStringList({QStringLiteral("M1"), QStringLiteral("MG")}));
    }
}

TEST_F(Estrazione, GroupMovesThePeriodToTheEarliestFirstMovement)
{
    libro.mandato(QStringLiteral("M1"), QStringLiteral("FONDO"));
    libro.versamento(QStringLiteral("M1"), D + 10, 100, 10);
    libro.mandato(QStringLiteral("M2"), QStringLiteral("FONDO"), 2);
    libro.versamento(QStringLiteral("M2"), D - 50, 50, 5);
    libro.squadra(7, 1);
    libro.squadra(7, 2);
    o.gruppo = 7;
    o.tipoPeriodo = 0;
    MotoreSituazione m(o, &avvisi);
    ASSERT_TRUE(m.EstraiMovimentiCliente());
    ASSERT_TRUE(m.EstraiMovimentiGruppo());
    EXPECT_EQ(m.dataPrimoMovimento(), D - 50);
    EXPECT_EQ(m.opzioni().dataInizio, D - 50);
    EXPECT_EQ(conta(libro, "SELECT Count(*) FROM MovCliente"), 2);
}

class MovimentiFuturi : public Estrazione
{
  protected:
    MovimentiFuturi()
    {
        for (const char *p : {"0012", "0007", "0033"}) {
            const QString prodotto = QString::fromLatin1(p);
            libro.prodottoGruppo(prodotto, QStringLiteral("EUR"), QStringLiteral("VITA"), QStringLiteral("C"),
                                 QStringLiteral("1"));
            libro.mandato(QStringLiteral("V") + prodotto, prodotto);
            libro.versamento(QStringLiteral("V") + prodotto, D + 10, 10, 1);
            libro.versamentoSuccessivo(QStringLiteral("V") + prodotto, D + 380, 10, 1);
        }
        libro.mandato(QStringLiteral("F"), QStringLiteral("FONDO"));
        libro.versamentoSuccessivo(QStringLiteral("F"), D + 380, 10, 1);
        o.parametri.vitaRiv = QStringLiteral("12|7|");
        o.parametri.rasBank = QStringLiteral("33");
    }

    long long futuri() { return conta(libro, "SELECT Count(*) FROM MovCliente WHERE MovData > 45365"); }
};

TEST_F(MovimentiFuturi, OnlyNearTodayAndOnlyTheListedProducts)
{
    struct Caso {
        int giorniDopoFine;
        long long futuri;
    };
    for (const Caso &c : {Caso{31, 0}, Caso{30, 2}, Caso{-400, 2}}) {
        SCOPED_TRACE(c.giorniDopoFine);
        o.oggi = o.dataFine + c.giorniDopoFine;
        MotoreSituazione m(o, &avvisi);
        ASSERT_TRUE(m.EstraiMovimentiCliente());
        EXPECT_EQ(futuri(), c.futuri);
    }
    EXPECT_EQ(conta(libro, "SELECT Count(*) FROM MovCliente WHERE MovMandato = 'V0033' AND MovData > 45365"),
              0);
}

TEST_F(MovimentiFuturi, StatementTypeFiltersTheProducts)
{
    libro.tipoElenco(QStringLiteral("AZ"), QStringLiteral("AZIONARI"));
    libro.tipoElenco(QStringLiteral("PREV"), QStringLiteral("VITA"));
    o.oggi = o.dataFine;
    MotoreSituazione m(o, &avvisi);
    EXPECT_EQ(m.FiltraProdottoTipoEC(QStringLiteral("FONDO")), QStringLiteral("FONDO"));
    EXPECT_EQ(m.FiltraProdottoTipoEC(QString()), QString());
    m.opzioni().tipoEC = QStringLiteral("AZ");
    EXPECT_EQ(m.FiltraProdottoTipoEC(QStringLiteral("FONDO")), QStringLiteral("FONDO"));
    EXPECT_EQ(m.FiltraProdottoTipoEC(QStringLiteral("0012")), QString());
    EXPECT_EQ(m.FiltraProdottoTipoEC(QStringLiteral("FONDO' OR '1'='1")), QString());
    ASSERT_TRUE(m.EstraiMovimentiCliente());
    EXPECT_EQ(futuri(), 0);
    m.opzioni().tipoEC = QStringLiteral("PREV");
    // The list's items are checked as written ("12"), then looked for with their zeros ("0012").
    EXPECT_EQ(m.FiltraProdottoTipoEC(QStringLiteral("12")), QString());
}

// ---------------------------------------------------------------------------------------------

class TirSituazione : public ::testing::Test
{
  protected:
    TirSituazione() : m(LibroSituazione().opzioni(), &avvisi) {}

    void flussi(std::initializer_list<std::pair<double, double>> f)
    {
        m.flussi().svuota();
        for (const auto &[importo, giorno] : f)
            m.flussi().aggiungi(importo, giorno);
    }

    Avvisi avvisi;
    MotoreSituazione m;
};

TEST_F(TirSituazione, ExamplesOfTheSituation)
{
    m.impostaSegnoTir(1);
    flussi({{1000, 1}, {-1100, 366}});
    m.TirSituazione(QStringLiteral("M"));
    EXPECT_NEAR(m.tirCalcolato(), 10.0014, 0.00005);
    flussi({{1000, 1}, {-1100, 181}});
    m.TirSituazione(QStringLiteral("M"));
    EXPECT_NEAR(m.tirCalcolato(), 20.16, 0.005);
    // The list keeps its days: the move of the first flow to day 0 is the solver's own.
    EXPECT_EQ(m.flussi().giorni[1], 1);
    m.impostaSegnoTir(0);
    m.TirSituazione(QStringLiteral("M"));
    EXPECT_NEAR(m.tirCalcolato(), 20.16, 0.005);
    EXPECT_TRUE(avvisi.testi.empty());
}

TEST_F(TirSituazione, OneSignedFlowsGiveZeroSilently)
{
    m.impostaSegnoTir(1);
    flussi({{1000, 1}, {-0.0, 366}});
    m.TirSituazione(QStringLiteral("M"));
    EXPECT_EQ(m.tirCalcolato(), 0);
    EXPECT_FALSE(m.tirNonCalcolato());
    flussi({});
    m.TirSituazione(QStringLiteral("M"));
    EXPECT_EQ(m.tirCalcolato(), 0);
    EXPECT_TRUE(avvisi.testi.empty());
}

TEST_F(TirSituazione, ALossOfAlmostEverythingIsNeverAHundredPercent)
{
    m.impostaSegnoTir(-1);
    flussi({{1000, 1}, {-1, 800}});
    m.TirSituazione(QStringLiteral("M9"));
    EXPECT_NE(m.tirCalcolato(), 100);
    if (m.tirNonCalcolato()) {
        EXPECT_EQ(m.tirCalcolato(), 0);
        EXPECT_EQ(avvisi.testi, std::vector<QString>{QStringLiteral("MANDATO M9: TIR NON CALCOLABILE")});
    } else {
        EXPECT_LT(m.tirCalcolato(), 0);
        EXPECT_GT(m.tirCalcolato(), -100);
    }
    avvisi.testi.clear();
    m.TirSituazione(QStringLiteral("!"));
    EXPECT_NE(m.tirCalcolato(), 100);
    EXPECT_TRUE(avvisi.testi.empty());
}

TEST_F(TirSituazione, AListWithoutARateIsNoRateAndSaysSo)
{
    // A small withdrawal between two payments and nothing at the end: the sum stays above zero at
    // every rate.
    m.impostaSegnoTir(1);
    flussi({{1000, 1}, {-10, 200}, {500, 400}});
    m.TirSituazione(QStringLiteral("M7"));
    EXPECT_TRUE(m.tirNonCalcolato());
    EXPECT_EQ(m.tirCalcolato(), 0);
    EXPECT_EQ(m.mandatiSenzaTir(), QStringList{QStringLiteral("M7")});
    EXPECT_EQ(avvisi.testi, std::vector<QString>{QStringLiteral("MANDATO M7: TIR NON CALCOLABILE")});
    m.TirSituazione(QStringLiteral("!"));
    EXPECT_TRUE(m.tirNonCalcolato());
    EXPECT_EQ(avvisi.testi.size(), 1u);
}

TEST(OpzioniTirSituazione, RestartsWithSmallerStepsThenALargerStart)
{
    const OpzioniTir o = OpzioniTir::situazione();
    EXPECT_EQ(o.maxPassate, 50);
    EXPECT_EQ(o.maxPeggioramenti, 10);
    // The step runs 0.09, 0.08 ... 0.01 and then to just below zero before starting over.
    double passo = o.primoPasso;
    int passi = 0;
    while (passo > 0) {
        passo -= o.decrementoPasso;
        ++passi;
    }
    EXPECT_EQ(passi, 9);
    EXPECT_LT(passo, 0);
    EXPECT_GT(passo, -1e-17);
}

} // namespace
