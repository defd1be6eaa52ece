/*
 * Checks the list of a product's mandates, first through the two calculations it rests on, the
 * balances of a mandate and the test for a closed one, then through EstraiMovimentiProdotto on a
 * small database. The fixture enters the movements; each extraction rebuilds WMovXprod with one
 * row per holder, and righe reads it back as text. A change to the default request is made per
 * case, so the cases differ in just the setting under test. The last test covers the checks made
 * on the input: product code, exchange rates and period.
 */
#include "analyses/engine/MovimentiProdotto.h"
#include "support/Libro.h"
#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

using namespace nivaro;
using testsupport::D;

namespace
{

// The arguments follow the order in which a movement is easiest to read, not that of the fields,
// so the braces below put them in their places.
MovimentoProdotto mov(double data, const char *causale, char tipo, char segno, double quote, double spese = 0,
                      double commissioni = 0)
{
    return {
        data, quote, spese, commissioni, QString::fromLatin1(causale), QLatin1Char(tipo), QLatin1Char(segno)};
}

TEST(CalcolaSaldiProdotto, UnitaEdIncidentiDelPeriodo)
{
    // Before the start, on the start, a reinvestment, on the end, after the end, a gain after the end.
    const std::vector<MovimentoProdotto> movimenti = {
        mov(D - 10, "001", 'V', '+', 100, 1), mov(D, "002", 'V', '+', 10, 1, 0.5),
        mov(D + 50, "011", 'R', '+', 7, 3),   mov(D + 100, "005", 'P', '-', 5, 2),
        mov(D + 150, "002", 'V', '+', 9, 9),  mov(D + 200, "012", 'X', '+', 3, 0.5),
    };
    struct Caso {
        const char *nome;
        std::int32_t dal;
        SaldiProdotto atteso;
    };
    const Caso casi[] = {
        {"periodo", D, {100, 8, 4, QStringLiteral("002"), QStringLiteral("012")}},
        {"senza inizio", 0, {0, 108, 5, QStringLiteral("002"), QStringLiteral("012")}},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        const SaldiProdotto s = CalcolaSaldiProdotto(movimenti, c.dal, D + 100);
        EXPECT_DOUBLE_EQ(s.quoteIniziali, c.atteso.quoteIniziali);
        EXPECT_DOUBLE_EQ(s.quotePeriodo, c.atteso.quotePeriodo);
        EXPECT_DOUBLE_EQ(s.spese, c.atteso.spese);
        EXPECT_EQ(s.causalePrecedente, c.atteso.causalePrecedente);
        EXPECT_EQ(s.ultimaCausale, c.atteso.ultimaCausale);
    }
    // A reinvestment alone leaves no causal for the closed test.
    EXPECT_EQ(CalcolaSaldiProdotto(std::vector{mov(D, "011", 'R', '+', 1)}, D, D + 1).ultimaCausale,
              QString());
}

// The balance is rounded to three decimals before the test. For a product outside the list, zero
// or less is enough to be closed. For a listed one that is only the first condition: the causals
// must agree too, and a positive value keeps the mandate open even if its last causal is a closing
// one.
TEST(MandatoChiuso, ValoreECausali)
{
    struct Caso {
        const char *nome;
        double saldo;
        bool inElenco;
        // The closing causals in one string, each code followed by a bar.
        const char *causali;
        const char *precedente;
        const char *ultima;
        bool chiuso;
    };
    const Caso casi[] = {
        {"0.0004 arrotonda a zero", 0.0004, false, "", "001", "005", true},
        {"negativo", -5, false, "", "001", "005", true},
        {"0.0006 arrotonda a 0.001", 0.0006, false, "", "001", "005", false},
        {"in elenco, ultima causale di chiusura", 0, true, "004|", "001", "004", true},
        {"in elenco, penultima causale di chiusura", 0, true, "004|", "004", "001", true},
        {"in elenco, nessuna causale di chiusura", 0, true, "004|", "001", "005", false},
        {"in elenco senza Causali0, due movimenti", 0, true, "", "001", "005", false},
        {"in elenco senza Causali0, un movimento", 0, true, "", "", "005", false},
        {"in elenco con Causali0, un movimento", 0, true, "004|", "", "005", true},
        {"in elenco, valore positivo", 1, true, "004|", "001", "004", false},
    };
    for (const Caso &c : casi) {
        // The test needs just the two causals from the balances; the value comes in separately as
        // saldo.
        SaldiProdotto s;
        s.causalePrecedente = QString::fromLatin1(c.precedente);
        s.ultimaCausale = QString::fromLatin1(c.ultima);
        EXPECT_EQ(MandatoChiuso(c.saldo, s, c.inElenco, QString::fromLatin1(c.causali)), c.chiuso) << c.nome;
    }
}

// Product 0042: M1 held by Rossi and Bianchi; M2 by a closed client; M3 sold out in the period, M5
// below zero after its one movement; M4 with empty figures; M9 of another product. The other clients
// have no category: they are not closed.
class MovimentiProdotto : public ::testing::Test
{
  protected:
    static constexpr std::int32_t kDal = D;
    static constexpr std::int32_t kAl = D + 100;

    MovimentiProdotto()
    {
        libro.cliente(1, QStringLiteral("ROSSI MARIO"));
        libro.cliente(2, QStringLiteral("BIANCHI ANNA"));
        libro.cliente(3, QStringLiteral("VERDI LUCA"));
        libro.cliente(4, QStringLiteral("NERI PAOLA"));
        // This category is what marks client 3 as closed, so M2 stays out of the list until closed
        // ones are asked for, although it still has 20 units.
        libro.db.esegui(QStringLiteral("UPDATE Clienti SET CliCategoria = 'ZZZZZ' WHERE CliCodice = 3"));
        libro.prodotto(QStringLiteral("0042"));
        libro.prodotto(QStringLiteral("ALTRO"));
        libro.prodotto(QStringLiteral("USDF"), QStringLiteral("USD"));
        // Dated before the start, it is the index that values the opening balance: M1 opens at 100
        // × 10 = 1000. The index on the end date values the closing one.
        libro.indice(QStringLiteral("0042"), kDal - 1, 10);
        libro.indice(QStringLiteral("0042"), kAl, 12);
        libro.indice(QStringLiteral("USDF"), kAl, 7);
        libro.cambio(QStringLiteral("USD"), kDal - 1, 1.25);
        libro.cambio(QStringLiteral("USD"), kAl, 1.5);

        libro.mandato(QStringLiteral("M1"), QStringLiteral("0042"), 1);
        libro.cointestatario(QStringLiteral("M1"), 2);
        // M1 closes with 100 + 10 - 5 + 3 = 108 units, worth 1296 at index 12. The 7 reinvested
        // units are not among them.
        libro.versamento(QStringLiteral("M1"), kDal - 10, 1000, 100, {.spese = 1});
        libro.versamentoSuccessivo(QStringLiteral("M1"), kDal, 100, 10, {.spese = 1, .commissioni = 0.5});
        libro.reinvestimento(QStringLiteral("M1"), kDal + 50, 70, 7, {.spese = 3});
        libro.prelievo(QStringLiteral("M1"), kAl, 60, 5, {.spese = 2});
        libro.plusvalenza(QStringLiteral("M1"), kAl + 100, 36, 3, {.spese = 0.5});
        libro.mandato(QStringLiteral("M2"), QStringLiteral("0042"), 3);
        libro.versamento(QStringLiteral("M2"), kDal, 200, 20);
        libro.mandato(QStringLiteral("M3"), QStringLiteral("0042"), 4);
        libro.versamento(QStringLiteral("M3"), kDal - 5, 100, 10);
        // Sells all 10 units inside the period, so M3 opens at 100 and closes at 0.
        libro.prelievo(QStringLiteral("M3"), kDal + 10, 100, 10);
        libro.mandato(QStringLiteral("M4"), QStringLiteral("0042"), 4);
        libro.versamento(QStringLiteral("M4"), kDal + 1, 50, 5);
        // The second payment has no units and the update below empties the fees as well. Empty
        // figures must count as 0, leaving 5 units worth 60 rather than an empty sum.
        libro.versamento(QStringLiteral("M4"), kDal + 2, 50, std::nan(""));
        libro.db.esegui(QStringLiteral(
            "UPDATE Movimenti SET MovSpese = NULL, MovCommissioni = NULL WHERE MovMandato = 'M4'"));
        libro.mandato(QStringLiteral("M5"), QStringLiteral("0042"), 4);
        // A single withdrawal with nothing paid in before it leaves -1 unit, a closing value of
        // -12.
        libro.prelievo(QStringLiteral("M5"), kDal + 3, 12, 1);
        libro.mandato(QStringLiteral("M9"), QStringLiteral("ALTRO"), 1);
        libro.versamento(QStringLiteral("M9"), kDal, 100, 10);
    }

    RichiestaMovimentiProdotto richiesta() const
    {
        RichiestaMovimentiProdotto r;
        r.dati = libro.db.dati();
        r.work = libro.db.work();
        r.prodotto = QStringLiteral("0042");
        r.dal = kDal;
        r.al = kAl;
        // The current index is supplied by the caller; it equals the one stored for the end date,
        // as ControllaProdotto would report it.
        r.indiceAttuale = 12;
        return r;
    }

    // Mandate, client, opening and closing value, fees, mark.
    QStringList righe() const
    {
        // Sorted by mandate and client, so the expected lists do not depend on the order of
        // insertion.
        return libro.righe(
            QStringLiteral("SELECT MovMandato, CliCodice, CliRagsoc, QSaldoIni, QSaldo, QSpese, QSel "
                           "FROM WMovXprod ORDER BY MovMandato, CliCodice"));
    }

    testsupport::Libro libro;
};

// The rows that most cases share. The blank at the end is the mark column of a row that nobody has
// selected.
const QString kM1Rossi = QStringLiteral("M1|1|ROSSI MARIO|1000|1296|4| ");
const QString kM1Bianchi = QStringLiteral("M1|2|BIANCHI ANNA|1000|1296|4| ");
const QString kM4 = QStringLiteral("M4|4|NERI PAOLA|0|60|0| ");

TEST_F(MovimentiProdotto, ElencoDeiTitolari)
{
    struct Caso {
        const char *nome;
        // Changes a fresh copy of the default request, so no setting carries over from one case to
        // the next.
        std::function<void(RichiestaMovimentiProdotto &)> imposta;
        QStringList attese;
    };
    const Caso casi[] = {
        // The "X" after the end counts, the reinvestment does not; M3 and M5 are closed, M2's holder too.
        {"periodo", [](RichiestaMovimentiProdotto &) {}, {kM1Rossi, kM1Bianchi, kM4}},
        {"chiusi",
         [](RichiestaMovimentiProdotto &r) { r.chiusi = true; },
         {kM1Rossi, kM1Bianchi, QStringLiteral("M2|3|VERDI LUCA|0|240|0| "),
          QStringLiteral("M3|4|NERI PAOLA|100|0|0| "), kM4, QStringLiteral("M5|4|NERI PAOLA|0|-12|0| ")}},
        {"senza inizio",
         [](RichiestaMovimentiProdotto &r) { r.dal = 0; },
         {QStringLiteral("M1|1|ROSSI MARIO|0|1296|5| "), QStringLiteral("M1|2|BIANCHI ANNA|0|1296|5| "),
          kM4}},
        // Values divided by the rates, fees as they were.
        {"moneta estera",
         [](RichiestaMovimentiProdotto &r) {
             // The opening value is divided by the first rate and the closing value by the second:
             // 1000 / 2 = 500 and 1296 / 4 = 324.
             r.cambioIniziale = 2;
             r.cambioFinale = 4;
         },
         {QStringLiteral("M1|1|ROSSI MARIO|500|324|4| "), QStringLiteral("M1|2|BIANCHI ANNA|500|324|4| "),
          QStringLiteral("M4|4|NERI PAOLA|0|15|0| ")}},
        {"lire",
         [](RichiestaMovimentiProdotto &r) { r.parametri.codBase = r.parametri.codLire; },
         {QStringLiteral("M1|1|ROSSI MARIO|1936270|2509405,92|7745,08| "),
          QStringLiteral("M1|2|BIANCHI ANNA|1936270|2509405,92|7745,08| "),
          QStringLiteral("M4|4|NERI PAOLA|0|116176,2|0| ")}},
        // A listed product drops a mandate at zero only when one of its last two causals is a closing
        // one; a mandate of one movement goes whenever closing causals are set.
        {"in elenco senza Causali0",
         [](RichiestaMovimentiProdotto &r) { r.parametri.vitaRiv = QStringLiteral("0001|0042|"); },
         {kM1Rossi, kM1Bianchi, QStringLiteral("M3|4|NERI PAOLA|100|0|0| "), kM4,
          QStringLiteral("M5|4|NERI PAOLA|0|-12|0| ")}},
        {"in elenco con Causali0",
         [](RichiestaMovimentiProdotto &r) {
             r.parametri.rasBank = QStringLiteral("0042|");
             r.causaliChiusura = QStringLiteral("004|");
         },
         {kM1Rossi, kM1Bianchi, QStringLiteral("M3|4|NERI PAOLA|100|0|0| "), kM4}},
        {"in elenco, chiuso dal prelievo",
         [](RichiestaMovimentiProdotto &r) {
             r.parametri.rasBank = QStringLiteral("0042|");
             // The withdrawal that emptied M3 carries causal 005. With that code among the closing
             // ones M3 disappears, whereas with 004 alone it stayed at zero.
             r.causaliChiusura = QStringLiteral("004|005|");
         },
         {kM1Rossi, kM1Bianchi, kM4}},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        RichiestaMovimentiProdotto r = richiesta();
        c.imposta(r);
        const EsitoMovimentiProdotto e = EstraiMovimentiProdotto(r);
        ASSERT_TRUE(e.eseguita);
        ASSERT_TRUE(e.riuscito) << e.testoErrore.toStdString();
        EXPECT_EQ(righe(), c.attese);
        EXPECT_EQ(e.righe, c.attese.size());
    }
}

TEST_F(MovimentiProdotto, ProdottoVuotoNonToccaLElenco)
{
    ASSERT_TRUE(EstraiMovimentiProdotto(richiesta()).riuscito);
    // Marks the rows by hand: a rebuilt list would have blank marks, so finding all three still
    // set proves that the table was not touched.
    libro.db.esegui(QStringLiteral("UPDATE WMovXprod SET QSel = 'S'"));
    RichiestaMovimentiProdotto r = richiesta();
    r.prodotto = QStringLiteral("  ");
    // A code of spaces counts as no product, and the request is not carried out at all, which is
    // reported apart from success or failure.
    EXPECT_FALSE(EstraiMovimentiProdotto(r).eseguita);
    EXPECT_EQ(libro.conta(QStringLiteral("SELECT COUNT(*) FROM WMovXprod WHERE QSel = 'S'")), 3);
}

TEST_F(MovimentiProdotto, UnErroreLasciaLElencoComEra)
{
    ASSERT_TRUE(EstraiMovimentiProdotto(richiesta()).riuscito);
    const QStringList prima = righe();
    // Refuses an update, not an insert, so the error comes after rows have been put in the table.
    // The previous list must come back whole.
    libro.db.esegui(
        QStringLiteral("CREATE TRIGGER rifiuta BEFORE UPDATE ON WMovXprod WHEN NEW.MovMandato = 'M4' "
                       "BEGIN SELECT RAISE(ABORT, 'aggiornamento rifiutato'); END"));
    RichiestaMovimentiProdotto r = richiesta();
    // Asks for a list of six rows instead of three, so anything left from the failed run would
    // differ from the earlier rows.
    r.chiusi = true;
    const EsitoMovimentiProdotto e = EstraiMovimentiProdotto(r);
    EXPECT_FALSE(e.riuscito);
    EXPECT_TRUE(e.testoErrore.contains(QStringLiteral("aggiornamento rifiutato")))
        << e.testoErrore.toStdString();
    EXPECT_EQ(righe(), prima);
}

TEST_F(MovimentiProdotto, ControlloDelProdottoEIlSuoCambio)
{
    const ParametriProgramma &p = ParametriPredefiniti();
    // Spaces are removed and a numeric code is padded with zeros to four digits, so " 42 " finds
    // 0042. For a product in euro both rates are 0, meaning no conversion.
    ControlloProdotto c = ControllaProdotto(libro.db.dati(), QStringLiteral(" 42 "), kDal, kAl, p);
    EXPECT_EQ(c.errore, 0);
    EXPECT_EQ(c.codice, QStringLiteral("0042"));
    EXPECT_EQ(c.descrizione, QStringLiteral("0042"));
    EXPECT_EQ(c.indiceAttuale, 12);
    EXPECT_EQ(c.moneta, QStringLiteral("EUR"));
    EXPECT_EQ(c.cambi.iniziale, 0);
    EXPECT_EQ(c.cambi.finale, 0);

    // A code typed in lower case still finds its product. The opening rate is the one of the day
    // before the start, the latest then known, and the label shows the closing rate with six
    // decimals.
    c = ControllaProdotto(libro.db.dati(), QStringLiteral("usdf"), kDal, kAl, p);
    EXPECT_EQ(c.indiceAttuale, 7);
    EXPECT_EQ(c.cambi.iniziale, 1.25);
    EXPECT_EQ(c.cambi.finale, 1.5);
    EXPECT_EQ(c.cambi.etichetta, QStringLiteral("USD 1,500000"));
    // Back to a product in the display currency: no conversion.
    EXPECT_EQ(LeggiCambi(libro.db.dati(), QStringLiteral("EUR"), kDal, kAl, p).finale, 0);

    // An unknown product gives error 1 but still returns the padded code. A blank field is not an
    // error and is reported through vuoto.
    c = ControllaProdotto(libro.db.dati(), QStringLiteral("99"), kDal, kAl, p);
    EXPECT_EQ(c.errore, 1);
    EXPECT_EQ(c.codice, QStringLiteral("0099"));
    c = ControllaProdotto(libro.db.dati(), QStringLiteral("  "), kDal, kAl, p);
    EXPECT_TRUE(c.vuoto);
    EXPECT_EQ(c.errore, 0);

    // Three empty fields mean no start, returned as 0. The 31st of April does not exist, so the
    // end falls back to the date given as the last argument.
    const PeriodoProdotto periodo =
        LeggiPeriodoProdotto(QStringLiteral(""), QStringLiteral(""), QStringLiteral(""), QStringLiteral("31"),
                             QStringLiteral("04"), QStringLiteral("2023"), kAl);
    EXPECT_EQ(periodo.dal, 0);
    EXPECT_EQ(periodo.al, kAl);
}

} // namespace
