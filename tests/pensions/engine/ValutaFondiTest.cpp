/*
 * Checks the valuation of pension funds at two levels. The first two tests feed lists of movements
 * straight to AccumulaFondo, which sorts them into totals, and to ChiudiFondo, which turns those
 * totals into units, balance and effective capital. The fixture tests run ValutaFondi on a small
 * book with prices and read its work table MovimentiFinti back as text. The expected rows kF4, kF2
 * and kF1 start with their row code, so they hold only while these funds come first in that order.
 * Some tests run the valuation twice on the same book, to see that the second run replaces what
 * the first one left.
 */
#include "pensions/engine/ValutaFondi.h"
#include "support/Libro.h"
#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

#include <vector>

using namespace nivaro;
using testsupport::D;

namespace
{

// Takes the causal first so that the tables below read like a movement list, and puts the values
// in the order the aggregate wants. Fees default to 0, which makes the gross and the net amount
// equal.
MovimentoFondo mov(const char *causale, char segno, char tipo, int azione, double importo, double quote,
                   double spese = 0)
{
    return {importo,          quote, spese, 0, QString::fromLatin1(causale), azione, QLatin1Char(segno),
            QLatin1Char(tipo)};
}

TEST(AccumulaFondo, TabellaDeiVersamenti)
{
    struct Caso {
        const char *nome;
        std::vector<MovimentoFondo> movimenti;
        // Fields a case does not name keep their default and are compared too, so an amount that
        // lands in the wrong total fails twice.
        ImportiFondo lordo; // on the gross basis
        double xNetto;      // the X movements on the net basis
    };
    // Net is the amount less the fees, as 1000 with 20 gives 980 and a withdrawal of 100 with 5
    // gives 95. Of two opening movements the later sets the opening balance, 40 and not 90, while
    // the units still add up, 5 - 4 = 1. A movement with action 0 moves units alone, by its sign:
    // -1 + 2 + 4 - 8 + 16 = 13. The X movements are signed as well: 30 - 10 = 20 gross, and 27 - 9
    // = 18 net.
    const Caso casi[] = {
        {"primo",
         {mov("001", '+', 'V', 1, 1000, 100, 20)},
         {.quote = 100, .primiLordi = 1000, .primiNetti = 980},
         0},
        {"successivo",
         {mov("002", '+', 'V', 2, 200, 20, 2)},
         {.quote = 20, .successiviLordi = 200, .successiviNetti = 198},
         0},
        {"aggiuntivo",
         {mov("003", '+', 'V', 3, 300, 30, 3)},
         {.quote = 30, .aggiuntiviLordi = 300, .aggiuntiviNetti = 297},
         0},
        // The opening movement of a "+V" causal is an additional payment too.
        {"saldo iniziale +V",
         {mov("SI+", '+', 'V', 4, 50, 5)},
         {.quote = 5, .aggiuntiviLordi = 50, .aggiuntiviNetti = 50, .saldoIniziale = 50},
         0},
        {"due saldi iniziali: vince l'ultimo",
         {mov("SI+", '+', 'V', 4, 50, 5), mov("SI-", '-', 'P', 14, 40, 4)},
         {.quote = 1,
          .aggiuntiviLordi = 50,
          .aggiuntiviNetti = 50,
          .prelieviLordi = 40,
          .prelieviNetti = 40,
          .saldoIniziale = 40},
         0},
        {"prelievo",
         {mov("005", '-', 'P', 11, 100, 10, 5)},
         {.quote = -10, .prelieviLordi = 100, .prelieviNetti = 95},
         0},
        {"solo quote",
         {mov("XXV", '-', 'V', 0, 10, 1), mov("XXP", '+', 'P', 0, 10, 2), mov("007", '+', 'T', 0, 10, 4),
          mov("010", '-', 'S', 0, 10, 8), mov("011", '+', 'R', 0, 10, 16)},
         {.quote = 13},
         0},
        {"X sulle due basi",
         {mov("012", '+', 'X', 21, 30, 0, 3), mov("013", '-', 'X', 21, 10, 1, 1)},
         {.quote = -1, .movimentiX = 20},
         18},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        // Each list is run on both bases, because the gross and net totals are filled side by side
        // whatever the basis. The X total is the one figure that follows it.
        for (bool lordo : {true, false}) {
            const ImportiFondo f =
                AccumulaFondo(c.movimenti, lordo, QStringLiteral("SI+"), QStringLiteral("SI-"));
            EXPECT_DOUBLE_EQ(f.quote, c.lordo.quote);
            EXPECT_DOUBLE_EQ(f.primiLordi, c.lordo.primiLordi);
            EXPECT_DOUBLE_EQ(f.primiNetti, c.lordo.primiNetti);
            EXPECT_DOUBLE_EQ(f.successiviLordi, c.lordo.successiviLordi);
            EXPECT_DOUBLE_EQ(f.successiviNetti, c.lordo.successiviNetti);
            EXPECT_DOUBLE_EQ(f.aggiuntiviLordi, c.lordo.aggiuntiviLordi);
            EXPECT_DOUBLE_EQ(f.aggiuntiviNetti, c.lordo.aggiuntiviNetti);
            EXPECT_DOUBLE_EQ(f.prelieviLordi, c.lordo.prelieviLordi);
            EXPECT_DOUBLE_EQ(f.prelieviNetti, c.lordo.prelieviNetti);
            EXPECT_DOUBLE_EQ(f.saldoIniziale, c.lordo.saldoIniziale);
            EXPECT_DOUBLE_EQ(f.movimentiX, lordo ? c.lordo.movimentiX : c.xNetto);
        }
    }
}

// The effective capital crosses the two bases. On the gross one it is the gross payment less the
// net withdrawal, 1000 - 95 = 905; on the net one it is the net payment less the gross withdrawal,
// 980 - 100 = 880. The units, 100.0004 - 10, are rounded to 90 before the price is applied, so at
// 10.5 the balance is exactly 945.
TEST(ChiudiFondo, QuoteSaldoECapitaleEffettivo)
{
    // 1,000 paid with 20 of fees, 100 withdrawn with 5.
    const std::vector<MovimentoFondo> movimenti = {mov("001", '+', 'V', 1, 1000, 100.0004, 20),
                                                   mov("005", '-', 'P', 11, 100, 10, 5)};
    const ImportiFondo f = AccumulaFondo(movimenti, true, QStringLiteral("SI+"), QStringLiteral("SI-"));
    struct Caso {
        const char *nome;
        double indice;
        bool lordo;
        ChiusuraFondo atteso;
    };
    const Caso casi[] = {
        {"lordo", 10.5, true, {90, 945, 905}},
        {"netto", 10.5, false, {90, 945, 880}},
        {"senza indice: due decimali, il saldo sono le quote", 1, true, {90, 90, 905}},
        {"indice zero", 0, true, {90, 0, 905}},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        const ChiusuraFondo r = ChiudiFondo(f, c.indice, c.lordo);
        EXPECT_DOUBLE_EQ(r.quote, c.atteso.quote);
        EXPECT_DOUBLE_EQ(r.saldo, c.atteso.saldo);
        EXPECT_DOUBLE_EQ(r.effettivo, c.atteso.effettivo);
    }
    // At index 1 the units are held to two decimals like an amount, and the 5 in the third place
    // goes up.
    EXPECT_DOUBLE_EQ(ChiudiFondo(AccumulaFondo(std::vector{mov("001", '+', 'V', 1, 12.345, 12.345)}, true,
                                               QStringLiteral("SI+"), QStringLiteral("SI-")),
                                 1, true)
                         .quote,
                     12.35);
}

// Pension funds in the work table: F1 paid and partly withdrawn with a gain; F2 on a fund without
// prices; F3 with 0.0004 units; F4 on a fund priced at zero; F5 in dollars; F6 sold out; A1 of a
// share fund. Groups and categories put them in the order F4, F2, F1, F3, F6, F5.
class ValutaFondiTest : public ::testing::Test
{
  protected:
    // Each product has one trait a rule depends on. PB has a normal price, PA has none, PZ has one
    // that rounds to zero and PUSD is in dollars. The rows sort by group, then category, then
    // mandate: PZ and PA share group A, and PREV1 comes before PREV2, so F4 precedes F2 although
    // its code is higher.
    ValutaFondiTest()
    {
        const QString prev1 = QStringLiteral("PREV1");
        const QString otto = QStringLiteral("8");
        libro.prodotto(QStringLiteral("PB"), QStringLiteral("EUR"), prev1, otto);
        libro.prodotto(QStringLiteral("PA"), QStringLiteral("EUR"), QStringLiteral("PREV2"), otto);
        libro.prodotto(QStringLiteral("PZ"), QStringLiteral("EUR"), prev1, otto);
        libro.prodotto(QStringLiteral("PUSD"), QStringLiteral("USD"), prev1, otto);
        libro.prodotto(QStringLiteral("AZ"));
        libro.db.esegui(QStringLiteral("UPDATE TabProdotti SET Gruppo = 'B' WHERE Codice = 'PB'"));
        libro.db.esegui(QStringLiteral("UPDATE TabProdotti SET Gruppo = 'C' WHERE Codice = 'PUSD'"));
        libro.indice(QStringLiteral("PB"), kAl, 10);
        libro.indice(QStringLiteral("PZ"), kAl, 0.001); // rounds to 0
        libro.indice(QStringLiteral("PUSD"), kAl, 20, QStringLiteral("USD"));
        libro.indice(QStringLiteral("AZ"), kAl, 10);
        // The rate is on file so that the test can show it is not applied: F5 still comes out as 2
        // units at 20, that is 40.
        libro.cambio(QStringLiteral("USD"), kAl, 2);

        // A1's payment goes into the same work table as the pension ones, so it can be left out
        // only by looking at its product.
        const testsupport::DettagliMovimento lavoro{.tabella = QStringLiteral("MovPensione")};
        // Copies the common details for each call, so the fees of one movement do not carry over
        // to the next.
        auto con = [&lavoro](double spese) {
            testsupport::DettagliMovimento d = lavoro;
            d.spese = spese;
            return d;
        };
        for (const char *m : {"F1", "F3", "F6"})
            libro.mandato(QString::fromLatin1(m), QStringLiteral("PB"));
        libro.mandato(QStringLiteral("F2"), QStringLiteral("PA"));
        libro.mandato(QStringLiteral("F4"), QStringLiteral("PZ"));
        libro.mandato(QStringLiteral("F5"), QStringLiteral("PUSD"));
        libro.mandato(QStringLiteral("A1"), QStringLiteral("AZ"));
        libro.versamento(QStringLiteral("F1"), D, 1000, 100, con(20));
        libro.prelievo(QStringLiteral("F1"), D + 10, 100, 10, con(5));
        // A gain that moves no units: it shows in FinRNetto as 30 gross, or 27 once its fees of 3
        // are taken off.
        libro.plusvalenza(QStringLiteral("F1"), D + 20, 30, 0, con(3));
        libro.versamento(QStringLiteral("F2"), D, 12.345, 12.345, lavoro);
        // So few units round to zero, which makes F3 count as closed although nothing was ever
        // withdrawn. F6 gets there by selling all its 10 units.
        libro.versamento(QStringLiteral("F3"), D, 10, 0.0004, lavoro);
        libro.versamento(QStringLiteral("F4"), D, 100, 10, lavoro);
        libro.versamento(QStringLiteral("F5"), D, 40, 2, lavoro);
        libro.versamento(QStringLiteral("F6"), D, 100, 10, lavoro);
        libro.prelievo(QStringLiteral("F6"), D + 5, 100, 10, lavoro);
        libro.versamento(QStringLiteral("A1"), D, 100, 10, lavoro);
    }

    // The prices above are filed on this very day, and it lies after the last movement, so all the
    // fixture's movements fall inside the period.
    static constexpr std::int32_t kAl = D + 100;

    RichiestaValutaFondi richiesta(bool lordo = true, bool chiusi = false)
    {
        RichiestaValutaFondi r;
        r.dati = libro.db.dati();
        r.work = libro.db.work();
        r.periodoAl = kAl;
        r.dataInizioEffettiva = D;
        r.lordo = lordo;
        r.chiusi = chiusi;
        // Text and title are joined so that one comparison checks both, and the list also shows
        // how many warnings came.
        r.avviso = [this](const Avviso &a) { avvisi << a.testo + QLatin1Char('|') + a.titolo; };
        return r;
    }

    // Every field, numbers as the runtime prints them.
    QStringList righe() const
    {
        // Sorted by the row code, so the list also proves the numbering. Decimals come out with a
        // comma, as in 12,35.
        return libro.righe(QStringLiteral(
            "SELECT FinCodice, FinMandato, FinProdottoCod, FinProdottoDes, FinBuoniCattivi, FinRlordo, "
            "FinRNetto, "
            "FinVLordo, FinVNetto, FinPLordo, FinPNetto, FinTLordP, FinTNettP, FinTLordN, FinTNettN, "
            "FinSaldoI, "
            "FinEffett, FinIndice, FinQuote, FinCategoria, FinGruppo, FinMoneta FROM MovimentiFinti ORDER BY "
            "FinCodice"));
    }

    testsupport::Libro libro;
    QStringList avvisi;
};

// The price rounds to zero, so the balance is 0, but the 10 units keep the fund in the list.
const QString kF4 = QStringLiteral("1|F4|PZ|PZ|8|0|0|100|100|0|0|0|0|0|0|0|100|0|10|PREV1|A|EUR");
// Without a price the balance equals the units, rounded from 12,345 to 12,35, while the payment
// keeps its three decimals.
const QString kF2 =
    QStringLiteral("2|F2|PA|PA|8|12,35|0|12,345|12,345|0|0|0|0|0|0|0|12,345|0|12,35|PREV2|A|EUR");
// 100 units less 10, at a price of 10, give 900. The effective capital is 1000 - 95 = 905.
const QString kF1 = QStringLiteral("3|F1|PB|PB|8|900|30|1000|980|100|95|0|0|0|0|0|905|0|90|PREV1|B|EUR");

TEST_F(ValutaFondiTest, UnaRigaPerFondoConQuote)
{
    const EsitoValutaFondi e = ValutaFondi(richiesta());
    ASSERT_EQ(e.fine, EsitoValutaFondi::Fine::Completa) << e.messaggio.testo.toStdString();
    // No exchange rate for the dollars: 2 units at 20, under the euro code.
    EXPECT_EQ(righe(),
              QStringList({kF4, kF2, kF1,
                           QStringLiteral("4|F5|PUSD|PUSD|8|40|0|40|40|0|0|0|0|0|0|0|40|0|2|PREV1|C|EUR")}));
    EXPECT_EQ(e.righe, 4);
    // The sum of the four rounded balances: 0 + 12.35 + 900 + 40.
    EXPECT_DOUBLE_EQ(e.totSaldo, 952.35);
    EXPECT_EQ(e.totSaldoIniziale, 0);
    EXPECT_TRUE(e.stampaPossibile);
    EXPECT_EQ(e.dataInizioEffettiva, D);
    // F4 alone is reported. F2, which has no price at all, raises no warning.
    EXPECT_EQ(avvisi, QStringList{QStringLiteral("IL FONDO  F4\nHA L'INDICE UGUALE A ZERO|ATTENZIONE")});
}

// With closed funds shown, F3 and F6 take their places after F1 in the same group, and F5 moves
// from code 4 to 6. The codes are therefore given after the choice of funds, with no gaps.
TEST_F(ValutaFondiTest, ChiusiMostraOgniFondo)
{
    ASSERT_EQ(ValutaFondi(richiesta(true, true)).fine, EsitoValutaFondi::Fine::Completa);
    EXPECT_EQ(
        righe(),
        QStringList({kF4, kF2, kF1, QStringLiteral("4|F3|PB|PB|8|0|0|10|10|0|0|0|0|0|0|0|10|0|0|PREV1|B|EUR"),
                     QStringLiteral("5|F6|PB|PB|8|0|0|100|100|100|100|0|0|0|0|0|0|0|0|PREV1|B|EUR"),
                     QStringLiteral("6|F5|PUSD|PUSD|8|40|0|40|40|0|0|0|0|0|0|0|40|0|2|PREV1|C|EUR")}));
}

TEST_F(ValutaFondiTest, LaBaseCambiaSoloXECapitaleEffettivo)
{
    ASSERT_EQ(ValutaFondi(richiesta(true)).fine, EsitoValutaFondi::Fine::Completa);
    QStringList attese = righe();
    // On the net basis F1's gain drops from 30 to 27 and its effective capital from 905 to 880.
    // The other funds have no fees, so their rows must stay the same to the last field.
    attese[2] = QStringLiteral("3|F1|PB|PB|8|900|27|1000|980|100|95|0|0|0|0|0|880|0|90|PREV1|B|EUR");
    ASSERT_EQ(ValutaFondi(richiesta(false)).fine, EsitoValutaFondi::Fine::Completa);
    EXPECT_EQ(righe(), attese);
}

TEST_F(ValutaFondiTest, MovimentiPrimaDelPeriodoAbbassanoLInizio)
{
    // Both new movements are older than the start passed in the request. F2's, 30 days earlier,
    // must become the start, and the share fund's, older still, must not.
    libro.prelievo(QStringLiteral("F2"), D - 30, 1, 1, {.tabella = QStringLiteral("MovPensione")});
    libro.versamento(QStringLiteral("A1"), D - 60, 1, 1, {.tabella = QStringLiteral("MovPensione")});
    const EsitoValutaFondi e = ValutaFondi(richiesta());
    EXPECT_EQ(e.dataInizioEffettiva, D - 30); // the share fund's movement is not read
}

TEST_F(ValutaFondiTest, GruppoEDescrizioneVuotiSiLeggonoInBianco)
{
    libro.db.esegui(
        QStringLiteral("UPDATE TabProdotti SET Gruppo = NULL, Descrizione = NULL WHERE Codice = 'PUSD'"));
    ASSERT_EQ(ValutaFondi(richiesta()).fine, EsitoValutaFondi::Fine::Completa);
    // A Null group reads as a blank, which sorts before A, so F5 moves from last place to code 1.
    // A Null description does not fall back on the product code.
    EXPECT_EQ(righe().first(), QStringLiteral("1|F5|PUSD| |8|40|0|40|40|0|0|0|0|0|0|0|40|0|2|PREV1| |EUR"));
}

TEST_F(ValutaFondiTest, ErroriLascianoLaTabellaVuota)
{
    // A Null causal fails the run.
    libro.db.esegui(QStringLiteral("UPDATE TabCausali SET Segno = NULL WHERE Codice = '012'"));
    EsitoValutaFondi e = ValutaFondi(richiesta());
    EXPECT_EQ(e.fine, EsitoValutaFondi::Fine::Aggiornamento);
    EXPECT_EQ(libro.conta(QStringLiteral("SELECT COUNT(*) FROM MovimentiFinti")), 0);
    // The sign is put back so that the next failure can come from the trigger alone.
    libro.db.esegui(QStringLiteral("UPDATE TabCausali SET Segno = '+' WHERE Codice = '012'"));

    // A refused write.
    ASSERT_EQ(ValutaFondi(richiesta()).fine, EsitoValutaFondi::Fine::Completa);
    // The run just before left the table full, and F5 is the last row in the order. The refusal
    // therefore comes after F4, F2 and F1 have been written, and the empty table at the end proves
    // that neither those rows nor the earlier ones survive.
    libro.db.esegui(
        QStringLiteral("CREATE TRIGGER rifiuta BEFORE INSERT ON MovimentiFinti WHEN NEW.FinMandato = "
                       "'F5' BEGIN SELECT RAISE(ABORT, 'riga rifiutata'); END"));
    e = ValutaFondi(richiesta());
    EXPECT_EQ(e.fine, EsitoValutaFondi::Fine::Aggiornamento);
    // The fixed opening comes first and the database's own text after it, so the start is compared
    // exactly and the cause is looked for anywhere in the message.
    EXPECT_TRUE(
        e.messaggio.testo.startsWith(QStringLiteral("ERRORE IN AGGIORNAMENTO ARCHIVIO TEMPORANEO\nErrore: ")))
        << e.messaggio.testo.toStdString();
    EXPECT_TRUE(e.messaggio.testo.contains(QStringLiteral("riga rifiutata")));
    EXPECT_EQ(e.messaggio.titolo, TitoloErrore());
    EXPECT_EQ(e.righe, 0);
    EXPECT_EQ(libro.conta(QStringLiteral("SELECT COUNT(*) FROM MovimentiFinti")), 0);
}

TEST_F(ValutaFondiTest, SenzaFondiPensioneLaTabellaRestaVuota)
{
    ASSERT_EQ(ValutaFondi(richiesta()).fine, EsitoValutaFondi::Fine::Completa);
    // A1's movement stays in the work table, so the run finds a table that is not empty but holds
    // no pension fund. The first run had filled MovimentiFinti, and its rows must be gone too.
    libro.db.esegui(QStringLiteral("DELETE FROM MovPensione WHERE MovMandato <> 'A1'"));
    const EsitoValutaFondi e = ValutaFondi(richiesta());
    EXPECT_EQ(e.fine, EsitoValutaFondi::Fine::NessunMovimento);
    EXPECT_FALSE(e.stampaPossibile);
    EXPECT_EQ(libro.conta(QStringLiteral("SELECT COUNT(*) FROM MovimentiFinti")), 0);
}

} // namespace
