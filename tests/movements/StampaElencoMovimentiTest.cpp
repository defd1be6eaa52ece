// The print of a mandate's movement list: what the staging tables hold for the list as it stands
// (its order, its stopped fills, products valued at 1, foreign products, the lire display), a
// failed staging, and the layout's pages over a long list.
#include "movements/StampaElencoMovimenti.h"

#include "platform/report/Engine.h"
#include "support/CartellaSorgenti.h"
#include "support/Libro.h"
#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

using namespace nivaro;
using movimenti::ColonnaElenco;
using testsupport::D;

namespace
{

// Fixture for the path a printed list takes: movimento() books into MovCliente, elenco() fills
// lista from there, and stampa() stages lista into PrtTesta and PrtCorpo. stampa() uses whatever
// elenco() left last, so a movement booked after elenco() is not printed until the list is filled
// again.
class StampaElencoTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        libro.cliente(1, QStringLiteral("ROSSI MARIO"));
        libro.prodotto(QStringLiteral("FONDO"));
        libro.prodotto(QStringLiteral("USAF"), QStringLiteral("USD"));
        libro.prodotto(QStringLiteral("POLIZZA"));
        libro.indice(QStringLiteral("FONDO"), D - 400, 12);
        libro.indice(QStringLiteral("USAF"), D - 400, 25, QStringLiteral("USD"));
        // USAF's price of 25 dollars is worth 25 / 1.25 = 20 euro a share, which the expected
        // values below build on.
        libro.cambio(QStringLiteral("USD"), D - 400, 1.25);
        libro.mandato(QStringLiteral("M1"), QStringLiteral("FONDO"));
        libro.mandato(QStringLiteral("U1"), QStringLiteral("USAF"));
        libro.mandato(QStringLiteral("P1"), QStringLiteral("POLIZZA"));
        // A copy mandate one character longer than the usual maximum length.
        libro.mandato(QStringLiteral("M123456789"), QStringLiteral("FONDO"));
    }
    // indice is in the product's currency and cambio turns it into euro: 10 at 1.25 is booked as
    // 8. The fees are fixed at 5 per movement, so the expected fee totals follow from the number
    // of rows.
    void movimento(const QString &mandato, const char *causale, long data, double importo, double quote,
                   double indice, double cambio = 1)
    {
        testsupport::DettagliMovimento d;
        d.tabella = QStringLiteral("MovCliente");
        d.indice = indice / cambio;
        d.spese = 5;
        libro.movimento(mandato, QString::fromLatin1(causale), double(data), importo, quote, d);
        // Adds the index in currency and its rate to the row just booked, found as the highest
        // MovCodice; this holds while codes grow with each booking.
        libro.db.esegui(QStringLiteral("UPDATE MovCliente SET MovIndiceMon = ?, MovIndiceCmb = ? "
                                       "WHERE MovCodice = (SELECT Max(MovCodice) FROM MovCliente)"),
                        {indice, cambio});
    }
    void elenco(const QString &mandato, int colonna = 3, int bottone = 1, const Chiedi &chiedi = {})
    {
        movimenti::RichiestaElenco r;
        r.tabella = QStringLiteral("MovCliente");
        r.mandato = mandato;
        r.dataValutazione = D;
        r.colonnaOrdine = colonna;
        r.bottoneOrdine = bottone;
        lista = movimenti::RiempiElencoMovimenti(libro.db.dati(), r, opzioni, chiedi);
    }
    EsitoTemporanei stampa(const QString &mandato, const ImpostazioniValuta &video = {QStringLiteral("EUR")})
    {
        DatiStampaElenco d;
        d.cliente = 1;
        d.nome = QStringLiteral("ROSSI MARIO");
        d.mandato = mandato;
        d.dataValutazione = D;
        d.formatoImporto = QStringLiteral("#,###,###,##0.00");
        d.video = video;
        // A pointer to the fixture's lista, not a copy, so the list must stay alive and unchanged
        // until the staging below has run.
        d.elenco = &lista;
        const RoutineStampa r = RoutineElencoMovimenti(d);
        EXPECT_EQ(r.chiave, "Elemov");
        return PreparaTemporanei(libro.db.workspace(), libro.db.work(), r.tabelle, r.riempi);
    }

    testsupport::Libro libro;
    movimenti::OpzioniElenco opzioni =
        movimenti::OpzioniDi(ParametriPredefiniti(), false, QStringLiteral("N"));
    movimenti::ElencoMovimenti lista;
};

TEST_F(StampaElencoTest, TheBodyFollowsTheListsOrderWithItsRunningCosts)
{
    movimento(QStringLiteral("M1"), "001", D - 30, 3000, 300, 10);
    movimento(QStringLiteral("M1"), "001", D - 20, 1000, 50, 20);
    movimento(QStringLiteral("M1"), "005", D - 10, 2000, 100, 20);
    // The centre button sorts the amounts downwards, 3000, 2000, 1000, which differs from the
    // booking order.
    elenco(QStringLiteral("M1"), int(ColonnaElenco::Importo), movimenti::kBottoneCentrale);
    ASSERT_TRUE(stampa(QStringLiteral("M1")).riuscito());
    // Reading by rowid shows the order of insertion. The running cost follows the displayed order,
    // not the dates: (3000 - 5) / 300 = 9,98, then (2995 - 2000) / 200 = 4,98, then (995 + 995) /
    // 250 = 7,96. The fees come off a payment but do not enter the withdrawal's step.
    EXPECT_EQ(
        libro.righe(QStringLiteral("SELECT CCampo1, CCampo2, CCampo4, CCampo5, CNumero1, CNumero2, CNumero4, "
                                   "CNumero5 FROM PrtCorpo ORDER BY rowid")),
        (QStringList{
            "1|" + lista.figure.righe[0].cella(ColonnaElenco::Data).toString() + "|+| |3000|9,98|300|5",
            "3|" + lista.figure.righe[1].cella(ColonnaElenco::Data).toString() + "|-| |2000|4,98|100|5",
            "2|" + lista.figure.righe[2].cella(ColonnaElenco::Data).toString() + "|+| |1000|7,96|50|5"}));
    EXPECT_EQ(libro.conta(QStringLiteral("SELECT Count(*) FROM PrtTesta")), 1);
    // Totals of the three rows: 300 + 50 - 100 = 250 shares, 3 x 5 = 15 in fees, and 1990 still
    // invested, the sum behind the last running cost.
    EXPECT_EQ(
        libro.righe(QStringLiteral("SELECT TCampo1, TCampo2, TCampo3, TCampo4, TCampo5, TCampo7, TCampo9, "
                                   "TNumero3, TNumero4, TNumero6 FROM PrtTesta")),
        QStringList{"1|ROSSI MARIO|M1|FONDO|FONDO||12,00|250|15|1990"});
}

TEST_F(StampaElencoTest, EdgeRowsAndCurrencies)
{
    // A product valued at 1 prints 0 for its "=" figures.
    movimento(QStringLiteral("P1"), "001", D - 30, 5000, 5000, 1);
    elenco(QStringLiteral("P1"));
    ASSERT_TRUE(stampa(QStringLiteral("P1")).riuscito());
    EXPECT_EQ(libro.righe(QStringLiteral("SELECT CNumero1, CNumero2, CNumero3, CNumero4, CNumero8, CNumero9, "
                                         "CNumero10 FROM PrtCorpo")),
              QStringList{"5000|0|0|0|0|0|0"});

    // Outside the euro, the value and the invested capital are both in euro.
    movimento(QStringLiteral("U1"), "001", D - 30, 800, 100, 10, 1.25);
    elenco(QStringLiteral("U1"));
    ASSERT_TRUE(stampa(QStringLiteral("U1")).riuscito());
    // The value is 100 x 25 / 1.25 = 2000 and the invested capital 800 - 5 = 795, which leaves a
    // gain of 1205. The average cost goes back to dollars: 795 x 1.25 / 100 = 9,938 rounded.
    EXPECT_EQ(libro.righe(QStringLiteral("SELECT TCampo7, TCampo8, TNumero1, TNumero6, TNumero7, TNumero2 "
                                         "FROM PrtTesta")),
              QStringList{"USD|1,25|2000|795|1205|9,938"});
    // The query has no filter and still yields one row, so staging replaces what the P1 print
    // left.
    EXPECT_EQ(libro.righe(QStringLiteral("SELECT CNumero7, CNumero8, CNumero9 FROM PrtCorpo")),
              QStringList{"1,25|2000|1205"});

    // The lire display: body and heading in lire, whole.
    movimento(QStringLiteral("M1"), "001", D - 30, 1000, 100, 10);
    elenco(QStringLiteral("M1"));
    ASSERT_TRUE(stampa(QStringLiteral("M1"), {QStringLiteral("LIT")}).riuscito());
    // At 1936,27 lire to the euro, 1000 becomes 1936270, the value 100 x 12 becomes 2323524 and
    // the fees of 5 round to 9681. The index of 10 keeps its decimal, 19362,7.
    EXPECT_EQ(libro.righe(QStringLiteral("SELECT CNumero1, CNumero3, CNumero5, CNumero8 FROM PrtCorpo")),
              QStringList{"1936270|19362,7|9681|2323524"});
    // The invested capital is 995 x 1936,27 = 1926588,65, rounded to 1926589.
    EXPECT_EQ(libro.righe(QStringLiteral("SELECT TNumero1, TNumero4, TNumero6 FROM PrtTesta")),
              QStringList{"2323524|9681|1926589"});

    // The long copy code goes into the heading whole.
    movimento(QStringLiteral("M123456789"), "001", D - 30, 1000, 100, 10);
    elenco(QStringLiteral("M123456789"));
    ASSERT_TRUE(stampa(QStringLiteral("M123456789")).riuscito());
    EXPECT_EQ(libro.righe(QStringLiteral("SELECT TCampo3 FROM PrtTesta")), QStringList{"M123456789"});
}

TEST_F(StampaElencoTest, AStoppedListPrintsItsRowsAndAFailedStagingNothing)
{
    // Rows go in by plain SQL with codes 1 to 1100 and rising dates, the last on D - 900, so none
    // lies past the valuation date.
    libro.db.esegui(
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1100) "
                       "INSERT INTO MovCliente (MovCodice, MovMandato, MovCausale, MovData, MovQuote, "
                       "MovImporto, MovIndiceMon, MovIndice) SELECT i, 'M1', '001', ? + i, 1, 10, 10, "
                       "10 FROM n"),
        {D - 2000});
    // Answering no to the question ends the fill early, and the print must take the 999 rows
    // already in the list without treating that as an error.
    elenco(QStringLiteral("M1"), 3, 1, [](const Avviso &) { return vb::vbNo; });
    ASSERT_TRUE(stampa(QStringLiteral("M1")).riuscito());
    EXPECT_EQ(libro.conta(QStringLiteral("SELECT Count(*) FROM PrtCorpo")), 999);

    // A body row the table refuses: the transaction goes back, nothing is staged.
    libro.db.esegui(
        QStringLiteral("CREATE TRIGGER rifiuta BEFORE INSERT ON PrtCorpo WHEN NEW.CCampo1 = '500' "
                       "BEGIN SELECT RAISE(ABORT, 'rifiutata'); END"));
    // lista still holds the 999 rows, and code 500 lies well inside them, so rows already inserted
    // have to be taken back.
    const EsitoTemporanei e = stampa(QStringLiteral("M1"));
    EXPECT_EQ(e.passo, 3);
    EXPECT_EQ(MessaggioTemporanei(e.passo, ModoRiempimento::Recordset),
              "ERRORE 3: AGGIORNAMENTO TEMPORANEI DI STAMPA");
    // This is 0 and not the 999 rows of the print before: the old rows are gone even though the
    // new ones were refused.
    EXPECT_EQ(libro.conta(QStringLiteral("SELECT Count(*) FROM PrtCorpo")), 0);
    EXPECT_EQ(libro.conta(QStringLiteral("SELECT Count(*) FROM PrtTesta")), 0);
}

TEST_F(StampaElencoTest, TheLayoutRepeatsItsHeadingAndClosesWithTheTotals)
{
    // Two payments come before each withdrawal, 10 shares apiece, so the holding never falls below
    // zero. 120 rows stay well under the length at which the long list asked its question.
    for (int i = 0; i < 120; ++i)
        movimento(QStringLiteral("U1"), i % 3 == 2 ? "005" : "001", D - 200 + i, 800 + i, 10, 10, 1.25);
    elenco(QStringLiteral("U1"));
    ASSERT_TRUE(stampa(QStringLiteral("U1")).riuscito());
    const report::PageModel m =
        report::renderReport(QStringLiteral(NIVARO_SOURCE_DIR "/layouts/Elemov.json"), libro.db.work(), {});
    ASSERT_GE(m.pages.size(), 3u);
    const QString valore = libro.righe(QStringLiteral("SELECT TNumero1 FROM PrtTesta")).value(0);
    for (std::size_t p = 0; p < m.pages.size(); ++p) {
        QStringList testi;
        for (const auto &t : m.pages[p].texts)
            testi << t.text;
        SCOPED_TRACE(testing::Message() << "page " << p + 1);
        // contains() on a string list matches whole texts, so a heading that is cut or merged with
        // its neighbour fails.
        EXPECT_TRUE(testi.contains(QStringLiteral("ELENCO MOVIMENTI PER MANDATO")));
        EXPECT_TRUE(testi.contains(QStringLiteral("C. MEDIO")));
        EXPECT_TRUE(testi.contains(QStringLiteral("U1")));
        EXPECT_TRUE(testi.contains(QStringLiteral("USD")));
        // Compares two conditions, so the totals must be on the last page and missing from the
        // others.
        EXPECT_EQ(testi.contains(QStringLiteral("TOTALI")), p + 1 == m.pages.size());
    }
    EXPECT_FALSE(valore.isEmpty());
}

} // namespace
