/*
 * Checks the fee list from the smallest step up: the rule that turns two percentages into one
 * rate, the sums of one mandate over its movements, then the whole list that CaricaElencoFee
 * writes to PrtCorpo. The list tests share a fixture whose constructor fills a small database anew
 * for every test. A request goes in, and the rows written are read back as text, while totals and
 * dates are checked on the returned result. The expected figures follow from the units, indices
 * and rates entered in the constructor, so a change there alters the expected rows of several
 * tests.
 */
#include "analyses/engine/ElencoFee.h"
#include "support/Libro.h"
#include "support/QStringPrinter.h"

#include "data/LettoriCampi.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace nivaro;
using testsupport::D;

namespace
{

// Passed to feeProdotto for a percentage left empty, which the preparation test then expects to
// see filled. A 0 would not do, because a stored 0 is a real percentage and has to stay.
const double NA = std::nan("");

// Two positive percentages multiply, the second being a share of the first: 2 and 50 give 2 × 50 /
// 100 = 1. When either is zero or negative the larger one is the rate, so (0, 1.5) gives 1.5, (-1,
// 2) gives 2 and (-1, -2) gives -1. The product is not rounded here: 0.12345 and 50 give 0.061725.
TEST(TassoCoppia, RegolaDellaCoppia)
{
    struct Caso {
        double a, b, tasso;
    };
    const Caso casi[] = {
        {2, 50, 1}, {0, 1.5, 1.5}, {1.5, 0, 1.5},           {0, 0, 0}, {-1, -2, -1}, {-1, 2, 2},
        {2, -1, 2}, {0, -3, 0},    {0.12345, 50, 0.061725},
    };
    for (const Caso &c : casi)
        EXPECT_DOUBLE_EQ(TassoCoppia(c.a, c.b), c.tasso) << c.a << ", " << c.b;
}

// The defaults make a movement that brings units but no commission. The amount matters once perc1
// or perc2 gives a rate, because that rate is charged on it.
MovimentoFee mov(char segno, double data, double quote, double commissioni = 0, double perc1 = 0,
                 double perc2 = 0, double importo = 0)
{
    // MovimentoFee is filled by position, so this order has to follow the order of its fields.
    return {QLatin1Char(segno), data, quote, commissioni, perc1, perc2, importo};
}

TEST(CalcolaFeeMandato, ValoreTassiECommissione)
{
    // The first pair gives a rate of 1 and the second 0.061725, which becomes 0.0617. The last
    // figure is the percentage of a movement's own commission that is counted.
    const PercentualiFee fee{2, 50, 0.12345, 50, 10};
    struct Caso {
        const char *nome;
        std::vector<MovimentoFee> movimenti;
        double cambio;
        bool chiusi;
        // Filled by position: value, the two rates, the two fees, and the commission last.
        RisultatoFee atteso;
    };
    // In "periodo" 150.0004 units at index 10 come out as 1500, and the commission is 100000 ×
    // 0.061725 % = 61.73 plus 10 % of 3. With an exchange rate the value is divided, 100 / 1.25 =
    // 80, while a rate of 0 means no conversion. An unknown sign moves no units, yet its
    // commission still counts: 10 % of 1 is 0.1. Two units below zero give -20 with "chiusi";
    // without it value, rates and fees are all 0.
    const Caso casi[] = {
        // Before the period: units only; on the from-date: units and commission; on the to-date:
        // nothing. The product's fee-2 rate rounds to 4 decimals, a movement's rate does not.
        {"periodo",
         {mov('+', D - 1, 100, 5), mov('+', D, 50.0004, 3, 0.12345, 50, 100000), mov('+', D + 10, 99, 7)},
         0,
         false,
         {1500, 1, 0.0617, 15, 0.9255, 61.73 + 0.3}},
        {"cambio", {mov('+', D, 10)}, 1.25, false, {80, 1, 0.0617, 0.8, 0.04936, 0}},
        {"senza cambio la moneta resta", {mov('+', D, 10)}, 0, false, {100, 1, 0.0617, 1, 0.0617, 0}},
        {"quote a zero non valutate",
         {mov('+', D, 10), mov('-', D + 1, 10, 2)},
         0,
         false,
         {0, 0, 0, 0, 0, 0.2}},
        {"segno sconosciuto",
         {mov('+', D, 10), mov('x', D, 10, 1)},
         0,
         false,
         {100, 1, 0.0617, 1, 0.0617, 0.1}},
        {"negativo con chiusi", {mov('-', D, 2)}, 0, true, {-20, 1, 0.0617, -0.2, -0.01234, 0}},
        {"negativo senza chiusi", {mov('-', D, 2)}, 0, false, {0, 0, 0, 0, 0, 0}},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        const RisultatoFee r = CalcolaFeeMandato(c.movimenti, D, D + 10, 10, c.cambio, fee, c.chiusi);
        EXPECT_DOUBLE_EQ(r.valore, c.atteso.valore);
        EXPECT_DOUBLE_EQ(r.tasso1, c.atteso.tasso1);
        EXPECT_DOUBLE_EQ(r.tasso2, c.atteso.tasso2);
        // The fees are not rounded to cents, as 80 × 0.0617 % = 0.04936 shows, so they are
        // compared with a small tolerance instead of as rounded amounts.
        EXPECT_NEAR(r.fee1, c.atteso.fee1, 1e-9);
        EXPECT_NEAR(r.fee2, c.atteso.fee2, 1e-9);
        EXPECT_DOUBLE_EQ(r.commissione, c.atteso.commissione);
    }
}

// Two clients; M1 co-held by both (units on the from-date count, those on the to-date do not), M2
// in dollars with a rate, M3 sold out before the to-date with a commission in the period (and
// short of two units: negative with "chiusi"), M4 in francs without any rate.
class ElencoFee : public ::testing::Test
{
  protected:
    static constexpr std::int32_t kDal = D;
    static constexpr std::int32_t kAl = D + 100;

    ElencoFee()
    {
        libro.cliente(1, QStringLiteral("ROSSI MARIO"));
        libro.cliente(2, QStringLiteral("BIANCHI ANNA"));
        libro.prodotto(QStringLiteral("FONDO"), QStringLiteral("EUR"), QStringLiteral("AZIONARI"));
        libro.prodotto(QStringLiteral("ESTERO"), QStringLiteral("USD"), QStringLiteral("OBBLIGAZ"));
        libro.prodotto(QStringLiteral("SVIZZERO"), QStringLiteral("CHF"), QStringLiteral("AZIONARI"));
        // Makes description and code differ, so that the label of the product list, "FONDO-FONDO
        // DESCR", can be told from that of the single-client list, "FONDO DESCR".
        libro.db.esegui(QStringLiteral("UPDATE TabProdotti SET Descrizione = Codice || ' DESCR'"));
        // The four percentages form two pairs, followed by the commission percentage. FONDO gets
        // the rates 2 × 50 / 100 = 1 and, as its fourth percentage is 0, 0.5.
        libro.feeProdotto(QStringLiteral("FONDO"), 2, 50, 0.5, 0, 10);
        libro.feeProdotto(QStringLiteral("ESTERO"), 0, 1.5, 0, 0, 0);
        libro.feeProdotto(QStringLiteral("SVIZZERO"), 0, 0, 0, 0, 10);
        libro.categoria(QStringLiteral("AZIONARI"));
        libro.categoria(QStringLiteral("OBBLIGAZ"));
        libro.tipoElenco(QStringLiteral("SOLOAZ"), QStringLiteral("AZIONARI"));
        libro.indice(QStringLiteral("FONDO"), kAl, 10);
        libro.indice(QStringLiteral("ESTERO"), kAl, 20);
        libro.indice(QStringLiteral("SVIZZERO"), kAl, 5);
        // Dated the day before the to-date on purpose: the list has to take the latest rate up to
        // that date, not one of exactly that day.
        libro.cambio(QStringLiteral("USD"), kAl - 1, 1.25);

        libro.mandato(QStringLiteral("M1"), QStringLiteral("FONDO"), 1);
        libro.cointestatario(QStringLiteral("M1"), 2);
        // Before the to-date M1 has 100 + 50 units, worth 1500 at index 10, with fees of 15 and
        // 7.5. Its commission comes from the from-date movement: 10 % of 3 plus 2 % of 500, which
        // is 10.30.
        libro.versamento(QStringLiteral("M1"), kDal - 10, 1000, 100, {.commissioni = 5});
        libro.versamento(QStringLiteral("M1"), kDal, 500, 50, {.commissioni = 3, .perc1 = 2, .perc2 = 0});
        libro.versamento(QStringLiteral("M1"), kAl, 999, 99, {.commissioni = 7});
        libro.mandato(QStringLiteral("M2"), QStringLiteral("ESTERO"), 1);
        // Ten units at 20 dollars are 200, and 200 / 1.25 = 160. The commission of 4 gives 1.00 at
        // the default 25 % and nothing at ESTERO's own 0 %.
        libro.versamento(QStringLiteral("M2"), kDal + 5, 250, 10, {.commissioni = 4});
        libro.mandato(QStringLiteral("M3"), QStringLiteral("FONDO"), 2);
        libro.versamento(QStringLiteral("M3"), kDal - 50, 100, 10);
        // Leaves 10 - 12 = -2 units, so M3 is worth 0, or -20 with "chiusi". Either way its
        // commission counts, 10 % of 2 = 0.20.
        libro.prelievo(QStringLiteral("M3"), kDal + 20, 110, 12, {.commissioni = 2});
        libro.mandato(QStringLiteral("M4"), QStringLiteral("SVIZZERO"), 2);
        // Ten units at index 5 are 50 francs, and with no CHF rate stored the list shows 50
        // unconverted.
        libro.versamento(QStringLiteral("M4"), kDal + 1, 50, 10);
    }

    RichiestaFee richiesta(RaggruppamentoFee raggruppamento, bool esponiMandati = false) const
    {
        RichiestaFee r;
        r.dati = libro.db.dati();
        r.work = libro.db.work();
        r.dal = kDal;
        r.al = kAl;
        r.raggruppamento = raggruppamento;
        r.esponiMandati = esponiMandati;
        r.percCommissioni = 25;
        // Later than the to-date, so a request without a to-date covers more movements than the
        // normal one and the two cannot be confused.
        r.oggi = kAl + 1000;
        return r;
    }

    // PrtCorpo as written: the ten texts, then CNumero1 to CNumero8.
    QStringList righe() const
    {
        QStringList out;
        // Reading by rowid gives the rows in the order they were inserted, so the comparisons also
        // check the sequence in which the list is written.
        dao::Recordset rs = libro.db.work().openRecordset(
            QStringLiteral("SELECT * FROM PrtCorpo ORDER BY rowid"), dao::RecordsetType::Snapshot);
        for (; !rs.eof(); rs.moveNext()) {
            QStringList campi;
            for (int i = 1; i <= 10; ++i)
                campi << rs.field(QStringLiteral("CCampo%1").arg(i)).toString();
            for (int i = 1; i <= 8; ++i) {
                // A null is spelled out so that it cannot pass for a 0. Twelve digits show that
                // the numeric columns keep the unrounded rate, 1.04819277108, where the text
                // column has 1,0482.
                const dao::Value v = rs.field(QStringLiteral("CNumero%1").arg(i));
                campi << (v.isNull() ? QStringLiteral("null") : QString::number(v.toDouble(), 'g', 12));
            }
            out << campi.join(QLatin1Char('|'));
        }
        return out;
    }

    testsupport::Libro libro;
};

// The ninth and tenth texts of a row: kDal and kAl as printed, 100 days apart. It has to change
// together with those two constants.
constexpr const char *kPeriodo = "|15/03/2023|23/06/2023|";

// The first argument holds the first eight texts of a row and the second its eight numbers; the
// bars at both ends of kPeriodo join them into the format that righe returns.
QString riga(const char *testi, const char *numeri)
{
    return QString::fromUtf8(testi) + QString::fromUtf8(kPeriodo) + QString::fromUtf8(numeri);
}

struct CasoElenco {
    const char *nome;
    RaggruppamentoFee raggruppamento;
    bool esponiMandati;
    bool chiusi;
    // 0 stands for all clients, a positive number for that client alone.
    std::int32_t cliente;
    QStringList attese;
};

TEST_F(ElencoFee, RaggruppamentiComeLiVedeIlConsulente)
{
    // In the product list FONDO sums M1 and M3, so its commission is 10.30 + 0.20 = 10.50, and the
    // mandate column names the last one added, M3. Client rows work their rates out again from the
    // sums: 17.40 on 1660 is 1.0482 %, not an average of 1 and 1.5. The first number is the client
    // code, and 0 in the product lists.
    const CasoElenco casi[] = {
        // M1 counts once in FONDO although two clients hold it; ESTERO's 0 takes the default 25 %.
        {"per prodotto",
         RaggruppamentoFee::PerProdotto,
         false,
         false,
         0,
         {riga("ESTERO-ESTERO DESCR|M2|160,00|1,5000|2,40|1,00|0,0000|0,00", "0|0|160|1.5|2.4|1|0|0"),
          riga("FONDO-FONDO DESCR|M3|1.500,00|1,0000|15,00|10,50|0,5000|7,50", "0|0|1500|1|15|10.5|0.5|7.5"),
          riga("SVIZZERO-SVIZZERO DESCR|M4|50,00|0,0000|0,00|0,00|0,0000|0,00", "0|0|50|0|0|0|0|0")}},
        {"per prodotto e mandato",
         RaggruppamentoFee::PerProdotto,
         true,
         false,
         0,
         {riga("ESTERO-ESTERO DESCR|M2|160,00|1,5000|2,40|1,00|0,0000|0,00", "0|0|160|1.5|2.4|1|0|0"),
          riga("FONDO-FONDO DESCR|M1|1.500,00|1,0000|15,00|10,30|0,5000|7,50", "0|0|1500|1|15|10.3|0.5|7.5"),
          riga("FONDO-FONDO DESCR|M3|0,00|0,0000|0,00|0,20|0,0000|0,00", "0|0|0|0|0|0.2|0|0"),
          riga("SVIZZERO-SVIZZERO DESCR|M4|50,00|0,0000|0,00|0,00|0,0000|0,00", "0|0|50|0|0|0|0|0")}},
        // Each holder has his row of M1; a 0 PercSpese stays 0 in the client lists.
        {"per cliente e mandato",
         RaggruppamentoFee::PerMandato,
         false,
         false,
         0,
         {riga("ROSSI MARIO|M1|1.500,00|1,0000|15,00|10,30|0,5000|7,50", "1|0|1500|1|15|10.3|0.5|7.5"),
          riga("ROSSI MARIO|M2|160,00|1,5000|2,40|0,00|0,0000|0,00", "1|0|160|1.5|2.4|0|0|0"),
          riga("BIANCHI ANNA|M1|1.500,00|1,0000|15,00|10,30|0,5000|7,50", "2|0|1500|1|15|10.3|0.5|7.5"),
          riga("BIANCHI ANNA|M3|0,00|0,0000|0,00|0,20|0,0000|0,00", "2|0|0|0|0|0.2|0|0"),
          riga("BIANCHI ANNA|M4|50,00|0,0000|0,00|0,00|0,0000|0,00", "2|0|50|0|0|0|0|0")}},
        {"per cliente e mandato con chiusi",
         RaggruppamentoFee::PerMandato,
         false,
         true,
         2,
         {riga("BIANCHI ANNA|M1|1.500,00|1,0000|15,00|10,30|0,5000|7,50", "2|0|1500|1|15|10.3|0.5|7.5"),
          riga("BIANCHI ANNA|M3|-20,00|1,0000|-0,20|0,20|0,5000|-0,10", "2|0|-20|1|-0.2|0.2|0.5|-0.1"),
          riga("BIANCHI ANNA|M4|50,00|0,0000|0,00|0,00|0,0000|0,00", "2|0|50|0|0|0|0|0")}},
        {"per cliente",
         RaggruppamentoFee::PerCliente,
         false,
         false,
         0,
         {riga("ROSSI MARIO| |1.660,00|1,0482|17,40|10,30|0,4518|7,50",
               "1|0|1660|1.04819277108|17.4|10.3|0.451807228916|7.5"),
          riga("BIANCHI ANNA| |1.550,00|0,9677|15,00|10,50|0,4839|7,50",
               "2|0|1550|0.967741935484|15|10.5|0.483870967742|7.5")}},
        // One client: every mandate a row, named by its product.
        {"cliente corrente",
         RaggruppamentoFee::PerCliente,
         false,
         false,
         2,
         {riga("FONDO DESCR| |1.500,00|1,0000|15,00|10,30|0,5000|7,50", "2|0|1500|1|15|10.3|0.5|7.5"),
          riga("FONDO DESCR| |0,00|0,0000|0,00|0,20|0,0000|0,00", "2|0|0|0|0|0.2|0|0"),
          riga("SVIZZERO DESCR| |50,00|0,0000|0,00|0,00|0,0000|0,00", "2|0|50|0|0|0|0|0")}},
    };
    // The cases run one after another on the same database, so rows left over from the previous
    // list would make the next comparison fail.
    for (const CasoElenco &c : casi) {
        SCOPED_TRACE(c.nome);
        RichiestaFee r = richiesta(c.raggruppamento, c.esponiMandati);
        r.chiusi = c.chiusi;
        r.cliente = c.cliente;
        int avanzamenti = 0;
        r.avanzamento = [&avanzamenti] { ++avanzamenti; };
        const EsitoFee e = CaricaElencoFee(r);
        ASSERT_TRUE(e.riuscito) << e.testoErrore;
        EXPECT_EQ(righe(), c.attese);
        EXPECT_EQ(e.righe, c.attese.size());
        // Five is M1 twice, for its two holders, plus M2, M3 and M4; client 2 holds M1, M3 and M4.
        // The count does not depend on how many rows are written.
        EXPECT_EQ(avanzamenti, c.cliente > 0 ? 3 : 5); // once per holder row of the source
    }
}

TEST_F(ElencoFee, TotaliContanoUnaVoltaIlMandatoCointestato)
{
    for (RaggruppamentoFee g :
         {RaggruppamentoFee::PerProdotto, RaggruppamentoFee::PerMandato, RaggruppamentoFee::PerCliente}) {
        SCOPED_TRACE(static_cast<int>(g));
        const EsitoFee e = CaricaElencoFee(richiesta(g));
        ASSERT_TRUE(e.riuscito);
        // 1500 + 160 + 0 + 50. Adding up the client rows would give 1660 + 1550 = 3210, with M1 in
        // it twice.
        EXPECT_DOUBLE_EQ(e.totaleValore, 1710);
        EXPECT_DOUBLE_EQ(e.totaleFee1, 17.4);
        EXPECT_DOUBLE_EQ(e.totaleFee2, 7.5);
        // ESTERO's commission takes the default only in the product list.
        EXPECT_DOUBLE_EQ(e.totaleCommissioni, g == RaggruppamentoFee::PerProdotto ? 11.5 : 10.5);
        EXPECT_EQ(e.ultimoMandato, QStringLiteral("M4"));
        EXPECT_EQ(e.ultimoProdotto, QStringLiteral("SVIZZERO"));
    }
}

TEST_F(ElencoFee, PeriodoSenzaDateOInvertito)
{
    // No from-date: every commission before the to-date counts (M1: (5 + 3) × 10 % + 10).
    RichiestaFee r = richiesta(RaggruppamentoFee::PerMandato);
    r.cliente = 1;
    // A from-date of 0 means no lower limit, and it is printed as day zero of the date count,
    // 30/12/1899.
    r.dal = 0;
    EsitoFee e = CaricaElencoFee(r);
    ASSERT_TRUE(e.riuscito);
    ASSERT_EQ(righe().size(), 2);
    EXPECT_TRUE(righe()[0].startsWith(QStringLiteral("ROSSI MARIO|M1|1.500,00|1,0000|15,00|10,80|0,5000|7,50|"
                                                     "30/12/1899|23/06/2023|")))
        << righe()[0].toStdString();

    // Reversed dates are swapped; no to-date is today, when the movement of the old to-date counts.
    r.dal = kAl;
    r.al = kDal;
    // Runs and reads the list with the dates in order before the reversed request runs, because
    // both runs write to the same PrtCorpo.
    const QStringList diritto = [&] {
        RichiestaFee d = richiesta(RaggruppamentoFee::PerMandato);
        d.cliente = 1;
        CaricaElencoFee(d);
        return righe();
    }();
    e = CaricaElencoFee(r);
    EXPECT_EQ(e.dal, kDal);
    EXPECT_EQ(e.al, kAl);
    EXPECT_EQ(righe(), diritto);

    r.dal = kDal;
    r.al = 0;
    e = CaricaElencoFee(r);
    EXPECT_EQ(e.al, r.oggi);
    // With the movement of kAl now inside the period M1 has 100 + 50 + 99 = 249 units, worth 2490
    // at index 10.
    EXPECT_TRUE(righe()[0].startsWith(QStringLiteral("ROSSI MARIO|M1|2.490,00|")));
}

TEST_F(ElencoFee, TipoElencoFiltraLeCategorie)
{
    struct Caso {
        const char *tipo;
        QStringList prodotti;
    };
    // An empty type, TUTTO, and TUTTI even with spaces around it, all let every category through.
    // SOLOAZ admits AZIONARI alone, which drops ESTERO. A type that was never defined gives an
    // empty list, and the run still counts as successful.
    const Caso casi[] = {
        {"", {"ESTERO-ESTERO DESCR", "FONDO-FONDO DESCR", "SVIZZERO-SVIZZERO DESCR"}},
        {"TUTTO", {"ESTERO-ESTERO DESCR", "FONDO-FONDO DESCR", "SVIZZERO-SVIZZERO DESCR"}},
        {" TUTTI ", {"ESTERO-ESTERO DESCR", "FONDO-FONDO DESCR", "SVIZZERO-SVIZZERO DESCR"}},
        {"SOLOAZ", {"FONDO-FONDO DESCR", "SVIZZERO-SVIZZERO DESCR"}},
        {"NESSUNO", {}},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.tipo);
        RichiestaFee r = richiesta(RaggruppamentoFee::PerProdotto);
        r.tipoEC = QString::fromLatin1(c.tipo);
        ASSERT_TRUE(CaricaElencoFee(r).riuscito);
        QStringList prodotti;
        // The first text of a row is the product label, which is enough to tell which products
        // passed the filter.
        for (const QString &s : righe())
            prodotti << s.section(QLatin1Char('|'), 0, 0);
        EXPECT_EQ(prodotti, c.prodotti);
    }
}

TEST_F(ElencoFee, EtichettaVuotaPortaLeSommeNellaRigaSeguente)
{
    // A name made of spaces counts as empty. Client 1 then gets no row of his own, and his 1660 is
    // added to Bianchi's 1550 to make 3210.
    libro.db.esegui(QStringLiteral("UPDATE Clienti SET CliRagsoc = '  ' WHERE CliCodice = 1"));
    ASSERT_TRUE(CaricaElencoFee(richiesta(RaggruppamentoFee::PerCliente)).riuscito);
    // Client 1's M1 and M2 go into Bianchi's row, beside his own M1, M3 and M4.
    EXPECT_EQ(righe(), QStringList{riga("BIANCHI ANNA| |3.210,00|1,0093|32,40|20,80|0,4673|15,00",
                                        "2|0|3210|1.00934579439|32.4|20.8|0.467289719626|15")});
}

TEST_F(ElencoFee, UnErroreLasciaLElencoPrecedente)
{
    ASSERT_TRUE(CaricaElencoFee(richiesta(RaggruppamentoFee::PerProdotto)).riuscito);
    const QStringList prima = righe();
    // Created after the first list, so it hits the second run alone. That run puts other mandates
    // before M4, so the earlier rows survive only if everything it had already changed is undone.
    libro.db.esegui(QStringLiteral("CREATE TRIGGER rifiuta BEFORE INSERT ON PrtCorpo WHEN NEW.CCampo2 = 'M4' "
                                   "BEGIN SELECT RAISE(ABORT, 'riga rifiutata'); END"));
    const EsitoFee e = CaricaElencoFee(richiesta(RaggruppamentoFee::PerMandato));
    EXPECT_FALSE(e.riuscito);
    EXPECT_TRUE(e.testoErrore.contains(QStringLiteral("riga rifiutata"))) << e.testoErrore.toStdString();
    // After a failure the result carries no partial figures: row count and total value are back at
    // 0.
    EXPECT_EQ(e.righe, 0);
    EXPECT_EQ(e.totaleValore, 0);
    EXPECT_EQ(righe(), prima);
}

TEST_F(ElencoFee, PreparazioneRiempieLePercentualiVuote)
{
    libro.prodotto(QStringLiteral("NUOVO"));
    // Of the five percentages the second alone is given, so the preparation must fill the other
    // four and leave the 3 as it is.
    libro.feeProdotto(QStringLiteral("NUOVO"), NA, 3, NA, NA, NA);
    ASSERT_TRUE(CaricaElencoFee(richiesta(RaggruppamentoFee::PerProdotto)).riuscito);
    ASSERT_FALSE(righe().isEmpty());

    // The preparation also empties the list, which is why the test first makes sure that there are
    // rows to remove.
    PreparaElencoFee(libro.db.dati(), 0.1f);
    EXPECT_EQ(libro.conta(QStringLiteral("SELECT COUNT(*) FROM PrtCorpo")), 0);
    const auto riga = libro.db.dati().firstRow(QStringLiteral(
        "SELECT Perc1, Perc2, Perc3, Perc4, PercSpese FROM TabProdotti WHERE Codice = 'NUOVO'"));
    ASSERT_TRUE(riga);
    EXPECT_EQ((*riga)[0].toDouble(), 0);
    EXPECT_EQ((*riga)[1].toDouble(), 3);
    EXPECT_EQ((*riga)[2].toDouble(), 0);
    EXPECT_EQ((*riga)[3].toDouble(), 0);
    EXPECT_EQ((*riga)[4].toDouble(), 0.1); // the setting's decimal value, not the nearest single
    // Filled percentages stay, a 0 included.
    EXPECT_EQ(libro.conta(QStringLiteral("SELECT COUNT(*) FROM TabProdotti WHERE Codice = 'ESTERO' AND "
                                         "PercSpese = 0 AND Perc2 = 1.5")),
              1);
}

} // namespace
