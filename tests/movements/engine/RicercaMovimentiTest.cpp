// The movement search without its screen: the statement of every filter and heading, what a real
// book gives back under each filter, the totals and the average cost of the status bar, the cells of
// a line and the 1000-row question.
#include "movements/engine/RicercaMovimenti.h"
#include "support/Libro.h"
#include "support/QStringPrinter.h"

#include "platform/dao/Error.h"
#include "platform/vb/MsgBox.h"

#include <gtest/gtest.h>

#include <vector>

using namespace nivaro;
using namespace nivaro::movimenti;
using testsupport::D;

namespace
{

// Cuts off the columns and joins, so that the cases state the filters alone; the result still
// begins with " WHERE ".
QString dopoWhere(const Statement &s)
{
    return s.sql.mid(s.sql.indexOf(QStringLiteral(" WHERE ")));
}

// Bound values as texts in binding order, so that dates, client numbers and codes compare in one
// list.
QStringList valori(const Statement &s)
{
    QStringList v;
    for (const auto &x : s.valori)
        v << x.toString();
    return v;
}

TEST(RicercaMovimenti, StatementOfTheFilters)
{
    // The highest Unicode code point. Between a prefix and the prefix followed by this character
    // lie the texts that begin with the prefix, which gives a prefix search without LIKE and its
    // wildcards.
    const QString alto = QString::fromUcs4(U"\U0010FFFF", 1);
    struct Caso {
        FiltroRicerca filtro;
        const char *coda;   // the statement from " WHERE "
        QStringList valori; // after the two dates
    };
    const auto f = [](QString mandato, long cliente, QString prodotto, QString causale) {
        FiltroRicerca x;
        x.mandato = mandato;
        x.cliente = cliente;
        x.prodotto = prodotto;
        x.causale = causale;
        // These two dates are the first bound values of each case, ahead of those the case lists.
        x.dal = 10;
        x.al = 20;
        return x;
    };
    const QString w = QStringLiteral(" WHERE (Movimenti.MovData BETWEEN ? AND ?)");
    const Caso casi[] = {
        {f({}, 0, {}, {}), "", {}},
        {f(QStringLiteral("  "), 0, QStringLiteral(" "), QStringLiteral(" ")), "", {}},
        // Ten characters are still a prefix, eleven must match whole.
        {f(QStringLiteral(" 1234567890 "), 0, {}, {}),
         " AND (Movimenti.MovMandato BETWEEN ? AND ?)",
         {QStringLiteral("1234567890"), QStringLiteral("1234567890") + alto}},
        {f(QStringLiteral("12345678901"), 0, {}, {}),
         " AND (Movimenti.MovMandato = ?)",
         {QStringLiteral("12345678901")}},
        {f({}, 7, {}, {}), " AND (Clienti.CliCodice = ?)", {QStringLiteral("7")}},
        {f({}, 0, QStringLiteral(" 0001 "), {}), " AND (Mandati.ManProdotto = ?)", {QStringLiteral("0001")}},
        {f({}, 0, {}, QStringLiteral("001")), " AND (Movimenti.MovCausale = ?)", {QStringLiteral("001")}},
        // Quotes and wildcards are values, never statement text.
        {f(QStringLiteral("A'%_"), 3, QStringLiteral("P'%"), QStringLiteral("'%")),
         " AND (Movimenti.MovMandato BETWEEN ? AND ?) AND (Clienti.CliCodice = ?) AND (Mandati.ManProdotto = "
         "?)"
         " AND (Movimenti.MovCausale = ?)",
         {QStringLiteral("A'%_"), QStringLiteral("A'%_") + alto, QStringLiteral("3"), QStringLiteral("P'%"),
          QStringLiteral("'%")}},
    };
    for (const Caso &c : casi) {
        // Texts are trimmed first, so a box of blanks adds no condition, and " 1234567890 " counts
        // ten characters and stays a prefix.
        const Statement s = StatementRicerca(c.filtro);
        SCOPED_TRACE(c.filtro.mandato + QLatin1Char('|') + c.filtro.prodotto);
        EXPECT_EQ(dopoWhere(s), w + QString::fromLatin1(c.coda));
        // The order matters as much as the values, because each one belongs to the question mark
        // in the same position.
        EXPECT_EQ(valori(s), QStringList({QStringLiteral("10"), QStringLiteral("20")}) + c.valori);
        // No quote at all in the statement, not even for the case whose filters contain them.
        EXPECT_FALSE(s.sql.contains(QLatin1Char('\'')));
    }
    FiltroRicerca altra;
    // A table name cannot be bound as a value, so an unknown one has to be refused before it
    // becomes part of the statement.
    altra.tabella = QStringLiteral("Movimenti; DROP TABLE Clienti");
    EXPECT_THROW(StatementRicerca(altra), dao::Error);
}

TEST(RicercaMovimenti, OrderOfEveryHeading)
{
    // Indexed by column number, with nullptr where a heading does not sort: the first and the
    // last. The loop runs to kColonneRicerca, so a new column needs its entry here too.
    const char *chiavi[] = {nullptr,
                            "Movimenti.MovCodice",
                            "Movimenti.MovMandato",
                            "Movimenti.MovData",
                            "Clienti.CliRagsoc",
                            "Mandati.ManProdotto",
                            "TabCausali.Descrizione",
                            "TabCausali.Segno",
                            "Movimenti.MovImporto",
                            "Movimenti.MovIndice",
                            "Movimenti.MovQuote",
                            "Movimenti.MovSpese",
                            "Movimenti.MovCommissioni",
                            nullptr};
    for (int colonna = 0; colonna < kColonneRicerca; ++colonna)
        for (bool discendente : {false, true}) {
            FiltroRicerca f;
            f.colonnaOrdine = colonna;
            f.discendente = discendente;
            const QString sql = StatementRicerca(f).sql;
            SCOPED_TRACE(colonna);
            if (!chiavi[colonna]) {
                EXPECT_FALSE(sql.contains(QStringLiteral("ORDER BY")));
                continue;
            }
            // Equal keys are ordered by date, and under the date heading by mandate. The direction
            // applies to the first key alone; the second has no DESC and so always rises.
            const QString seconda =
                colonna == 3 ? QStringLiteral("Movimenti.MovMandato") : QStringLiteral("Movimenti.MovData");
            EXPECT_TRUE(sql.endsWith(QStringLiteral(" ORDER BY ") + QString::fromLatin1(chiavi[colonna]) +
                                     (discendente ? QStringLiteral(" DESC, ") : QStringLiteral(" ASC, ")) +
                                     seconda));
        }
}

TEST(RicercaMovimenti, DatesOfTheBoxes)
{
    // Dates are day numbers counted from 30 December 1899, so 1 January 1900 is 2. Blanks around
    // the digits do not count.
    EXPECT_EQ(DataCaselle(QStringLiteral(" 1"), QStringLiteral("1 "), QStringLiteral("1900")), 2L);
    EXPECT_EQ(DataCaselle(QStringLiteral("31"), QStringLiteral("12"), QStringLiteral("2024")), 45657L);
    EXPECT_FALSE(DataCaselle(QStringLiteral(" "), QStringLiteral(" "), QStringLiteral(" ")));
    // An impossible day gives no date; it does not roll over into March.
    EXPECT_FALSE(DataCaselle(QStringLiteral("31"), QStringLiteral("02"), QStringLiteral("2024")));
    // Day 12 of month 13 is not read the other way round as 13 December.
    EXPECT_FALSE(DataCaselle(QStringLiteral("12"), QStringLiteral("13"), QStringLiteral("2024")));
}

// A book with two products and two clients, to which each test adds its mandates and movements.
// The book numbers movements from 1 in the order they are added, and the expected codes rest on
// that order.
class Ricerca : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        libro.prodotto(QStringLiteral("0001"));
        libro.prodotto(QStringLiteral("0002"));
        libro.cliente(1, QStringLiteral("ROSSI MARIO"));
        libro.cliente(2, QStringLiteral("BIANCHI ANNA"));
    }
    RisultatoRicerca cerca(FiltroRicerca f, const Chiedi &chiedi = {})
    {
        // A filter without an end date gets one after the tests' movements; a test of the end date
        // sets its own, and that one is kept.
        if (f.al == 0) f.al = D + 100;
        return CercaMovimenti(libro.db.dati(), f, QStringLiteral("#,###,###,##0.00"), chiedi);
    }
    // Keeps the order of the lines, so comparing codes also checks the sorting.
    static std::vector<long> codici(const RisultatoRicerca &r)
    {
        std::vector<long> c;
        for (const auto &x : r.righe)
            c.push_back(x.codice);
        return c;
    }
    static FiltroRicerca perMandato(const QString &m)
    {
        FiltroRicerca f;
        f.mandato = m;
        // Sorts by movement code, so the expected lists can be written in the order the movements
        // were added.
        f.colonnaOrdine = 1;
        return f;
    }
    testsupport::Libro libro;
};

TEST_F(Ricerca, MandatePrefixIsTrueAndExactBeyondTen)
{
    for (const char *m : {"AB", "ABZ1", "abc", "AC", "A%B", "AXB", "12345678901", "123456789012"})
        libro.mandato(QString::fromLatin1(m), QStringLiteral("0001"));
    // Same order as the mandates above, so the movement codes are AB 1, ABZ1 2, abc 3, AC 4, A%B
    // 5, AXB 6, then 7 and 8 for the two long ones.
    for (const char *m : {"AB", "ABZ1", "abc", "AC", "A%B", "AXB", "12345678901", "123456789012"})
        libro.versamento(QString::fromLatin1(m), D, 100, 10);
    struct Caso {
        const char *testo;
        std::vector<long> codici;
    };
    // "A%" finds A%B alone; as a wildcard it would also bring in AB, AC and AXB. Ten digits find
    // both long mandates, eleven find just the one that matches whole.
    const Caso casi[] = {
        {"ab", {1, 2, 3}},                 // the case of the code does not count, and "Z1" is not missed
        {"ABZ", {2}},         {"A%", {5}}, // "%" is a character like any other
        {"A'", {}},           {"1234567890", {7, 8}},
        {"12345678901", {7}},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.testo);
        EXPECT_EQ(codici(cerca(perMandato(QString::fromLatin1(c.testo)))), c.codici);
    }
}

TEST_F(Ricerca, OneLinePerHolderAndTheOtherFilters)
{
    libro.mandato(QStringLiteral("M1"), QStringLiteral("0001"), 1);
    // A second holder, so the one payment on M1 appears on two lines, once under each name.
    libro.cointestatario(QStringLiteral("M1"), 2, 1);
    libro.mandato(QStringLiteral("M2"), QStringLiteral("0002"), 2);
    libro.versamento(QStringLiteral("M1"), D - 10, 5000, 50);
    libro.prelievo(QStringLiteral("M2"), D, 100, 1);
    // A causal missing from the causals is not listed.
    libro.movimento(QStringLiteral("M2"), QStringLiteral("ZZZ"), D, 1, 1);

    FiltroRicerca tutti;
    // Sorts by holder name. The two BIANCHI lines then go by date: movement 1 of D - 10 before
    // movement 2 of D.
    tutti.colonnaOrdine = 4;
    const auto r = cerca(tutti);
    ASSERT_EQ(r.righe.size(), 3u);
    EXPECT_EQ(r.righe[0].ragioneSociale, "BIANCHI ANNA");
    EXPECT_EQ(r.righe[0].codice, 1);
    EXPECT_EQ(r.righe[1].ragioneSociale, "BIANCHI ANNA");
    EXPECT_EQ(r.righe[2].ragioneSociale, "ROSSI MARIO");
    // Both holders' lines enter the totals.
    EXPECT_EQ(r.totali.letti, 3);
    // The payment on M1 counts twice, once for each holder, and the withdrawal is taken off:
    // 9.900.
    EXPECT_DOUBLE_EQ(r.totali.importo, 5000 + 5000 - 100);

    FiltroRicerca cliente;
    cliente.cliente = 1;
    EXPECT_EQ(codici(cerca(cliente)), std::vector<long>{1});
    FiltroRicerca prodotto;
    prodotto.prodotto = QStringLiteral("0002");
    EXPECT_EQ(codici(cerca(prodotto)), std::vector<long>{2});
    FiltroRicerca causale;
    causale.causale = QStringLiteral("001");
    // The two conditions apply together: client 2 also holds M2, but its withdrawal has another
    // causal, so the payment on M1 remains.
    causale.cliente = 2;
    EXPECT_EQ(codici(cerca(causale)), std::vector<long>{1});
    FiltroRicerca date;
    // Both ends belong to the period: with D as the last day movement 2 is found, with D - 1 it is
    // not. Movement 1, at D - 10, lies before the start.
    date.dal = D - 5;
    date.al = D;
    EXPECT_EQ(codici(cerca(date)), std::vector<long>{2});
    date.al = D - 1;
    EXPECT_TRUE(cerca(date).righe.empty());
    EXPECT_EQ(PannelliRicerca(cerca(date).totali)[0], "Mov.  0");
}

TEST_F(Ricerca, TotalsAndAverageCostToTheDigit)
{
    libro.mandato(QStringLiteral("M1"), QStringLiteral("0001"));
    testsupport::DettagliMovimento d;
    d.spese = 10;
    d.commissioni = 40;
    // Amount and units are payments less withdrawals: 5.000 - 1.000 = 4.000 and 50 - 10 = 40. The
    // average cost also takes off fees and commissions, (4.000 - 10 - 40) / 40 = 98,750.
    libro.versamento(QStringLiteral("M1"), D - 2, 5000, 50, d);
    libro.prelievo(QStringLiteral("M1"), D - 1, 1000, 10);
    // Reinvestments and gains are listed and change no total.
    libro.reinvestimento(QStringLiteral("M1"), D, 300, 3, d);
    libro.plusvalenza(QStringLiteral("M1"), D, 70, 0, d);

    const auto r = cerca(perMandato(QStringLiteral("M1")));
    ASSERT_EQ(r.righe.size(), 4u);
    const auto p = PannelliRicerca(r.totali);
    EXPECT_EQ(p[0], "Mov.  4");
    EXPECT_EQ(p[1], "Imp.  4.000");
    EXPECT_EQ(p[2], "Quote  40,000");
    EXPECT_EQ(p[3], "Cst medio  98,750");
    // 40 and not 120: the reinvestment and the gain carry the same commissions, but those are not
    // added.
    EXPECT_EQ(p[4], "Comm.  40");

    // A line of another product empties panel 4 only.
    libro.mandato(QStringLiteral("M2"), QStringLiteral("0002"));
    libro.versamento(QStringLiteral("M2"), D, 1, 1);
    const auto due = PannelliRicerca(cerca(perMandato(QStringLiteral("M"))).totali);
    // A cost for each unit means nothing across two products, so the panel is left empty while the
    // amounts still add up, 4.000 + 1.
    EXPECT_EQ(due[3], "");
    EXPECT_EQ(due[1], "Imp.  4.001");
}

TEST_F(Ricerca, AverageCostEdgesAndEmptyTotals)
{
    struct Caso {
        double importo, quote, prelievo, quotePrelievo;
        const char *imp, *costo;
    };
    // The first case has no units left, and its cost is 0,000 instead of a division by zero. The
    // second has -100 over 5 units, -20, shown as 0. In the third, 0,4 rounds to nothing in the
    // amount, which has no decimals, but still shows in the cost, which has three.
    const Caso casi[] = {
        {100, 10, 100, 10, "Imp.  ", "Cst medio  0,000"},    // net units 0
        {100, 10, 200, 5, "Imp.  -100", "Cst medio  0,000"}, // a negative cost shows as 0
        {0.4, 1, 0, 0, "Imp.  ", "Cst medio  0,400"},        // rounds to no digit
    };
    int n = 0;
    for (const Caso &c : casi) {
        const QString m = QStringLiteral("M%1").arg(++n);
        libro.mandato(m, QStringLiteral("0001"));
        libro.versamento(m, D, c.importo, c.quote);
        // A withdrawal of 0 means that the case has none, so no movement is added for it.
        if (c.prelievo) libro.prelievo(m, D, c.prelievo, c.quotePrelievo);
        const auto p = PannelliRicerca(cerca(perMandato(m)).totali);
        SCOPED_TRACE(m);
        EXPECT_EQ(p[1], c.imp);
        EXPECT_EQ(p[3], c.costo);
        EXPECT_EQ(p[4], "Comm.  ");
    }
    // Totals that never saw a line have zero units as well and must not divide by them.
    EXPECT_EQ(PannelliRicerca({})[3], "Cst medio  0,000");
}

TEST_F(Ricerca, CellsOfALine)
{
    libro.mandato(QStringLiteral("M1"), QStringLiteral("0001"));
    testsupport::DettagliMovimento d;
    d.spese = 1.5;
    d.commissioni = 1234.5;
    d.indice = 12.5;
    libro.versamento(QStringLiteral("M1"), 45657, 1234567.891, 98765.4321, d);
    // Index 1 means that units and amount are the same figure, so the line shows "=" in both
    // columns instead of repeating it.
    d.indice = 1;
    libro.versamento(QStringLiteral("M1"), 45657, 10, 10, d);
    FiltroRicerca f = perMandato(QStringLiteral("M1"));
    // Both movements are on this day, which is also the last of the period; set here so that cerca
    // does not put in its own end date.
    f.al = 45657;
    const auto r = cerca(f);
    ASSERT_EQ(r.righe.size(), 2u);
    // Cells are texts already padded for display: the line number takes 4 places, the movement
    // code 6, the amount 15. Units have three decimals, so 98765,4321 becomes 98.765,432.
    const auto &c = r.righe[0].celle;
    EXPECT_EQ(c[0], "   1");
    EXPECT_EQ(c[1], "     1");
    EXPECT_EQ(c[2], "M1");
    EXPECT_EQ(c[3], "31/12/24");
    EXPECT_EQ(c[4], "ROSSI MARIO");
    EXPECT_EQ(c[5], "0001");
    EXPECT_EQ(c[7], "+");
    EXPECT_EQ(c[8], "   1.234.567,89");
    EXPECT_EQ(c[9], "        12,50");
    EXPECT_EQ(c[10], "98.765,432");
    EXPECT_EQ(c[11], "         1,50");
    EXPECT_EQ(c[12], "     1.234,50");
    EXPECT_EQ(c[13], "");
    const auto &uno = r.righe[1].celle;
    // The first cell counts lines in the list; the movement code stands in the second.
    EXPECT_EQ(uno[0], "   2");
    EXPECT_EQ(uno[9], "      =");
    EXPECT_EQ(uno[10], "     =");
}

TEST_F(Ricerca, TheThousandRowQuestion)
{
    libro.mandato(QStringLiteral("M1"), QStringLiteral("0001"));
    // A recursive query adds 2100 movements of 10 euros in one statement: enough for a second
    // question, with rows still to come when the answer is No.
    libro.db.esegui(
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2100) "
                       "INSERT INTO Movimenti (MovCodice, MovMandato, MovCausale, MovData, MovQuote, "
                       "MovImporto, MovIndice) SELECT i, 'M1', '001', ?, 1, 10, 10 FROM n"),
        {D});
    std::vector<Avviso> domande;
    int si = 1;
    auto chiedi = [&](const Avviso &a) {
        domande.push_back(a);
        // si falls at each question, so the first answer is Yes and the second No.
        return si-- > 0 ? vb::vbYes : vb::vbNo;
    };
    const auto r = cerca(perMandato(QStringLiteral("M1")), chiedi);
    // Checked with ASSERT because both questions are read by position below.
    ASSERT_EQ(domande.size(), 2u);
    EXPECT_EQ(domande[0].testo, "ESTRATTI 1000 MOVIMENTI: CONTINUO");
    EXPECT_EQ(domande[1].testo, "ESTRATTI 2000 MOVIMENTI: CONTINUO");
    // The second button, No, is the default, so pressing Enter at the question stops the search.
    EXPECT_EQ(domande[0].pulsanti, vb::vbYesNo + vb::vbQuestion + vb::vbDefaultButton2);
    EXPECT_TRUE(domande[0].titolo.endsWith(" -MOVIMENTI"));
    // The row of the No is counted but neither listed nor totalled.
    EXPECT_TRUE(r.interrotto);
    // Row 1000 was answered with Yes and is listed; row 2000 brought the No, so 1999 lines remain,
    // and 1999 times 10 is 19.990.
    EXPECT_EQ(r.righe.size(), 1999u);
    EXPECT_EQ(r.totali.letti, 2000);
    EXPECT_EQ(PannelliRicerca(r.totali)[1], "Imp.  19.990");
}

TEST_F(Ricerca, PickListsOfMandatesAndHolders)
{
    libro.cliente(3, QStringLiteral("VERDI LUCA"));
    libro.mandato(QStringLiteral("MB2"), QStringLiteral("0001"), 2);
    libro.mandato(QStringLiteral("MA1"), QStringLiteral("0001"), 2);
    libro.cointestatario(QStringLiteral("MA1"), 1, 2);
    libro.mandato(QStringLiteral("XMA"), QStringLiteral("0001"), 1);
    libro.mandato(QStringLiteral("NA"), QStringLiteral("0001"), 3);
    // Shows a line as mandate/client, so that two holders of one mandate can be told apart.
    const auto mandati = [](const ListaRicerca &l) {
        QStringList m;
        for (const auto &r : l.righe)
            m << r.intestatario.mandato + QLatin1Char('/') + QString::number(r.intestatario.cliente);
        return m;
    };

    // Two holders give two lines and one mandate.
    const auto ma = ListaMandati(libro.db.dati(), QStringLiteral(" ma "), 0, 12);
    // The search text is trimmed, ignores case and matches from the start, so XMA stays out.
    EXPECT_EQ(mandati(ma), QStringList({"MA1/1", "MA1/2"}));
    EXPECT_EQ(ma.mandati, 1);
    // The mandate is padded to the width passed in, here 12, then come a blank, the client in 6
    // places, a blank and the name in 35: 43 characters beyond the mandate.
    EXPECT_EQ(ma.righe[0].testo, QStringLiteral("MA1          ") + QStringLiteral("     1 ") +
                                     QStringLiteral("ROSSI MARIO").leftJustified(35));
    EXPECT_EQ(ma.righe[0].testo.size(), 12 + 43);
    // A resolved client keeps only its own rows; the lines come in the order of their texts.
    const auto m2 = ListaMandati(libro.db.dati(), QStringLiteral("M"), 2, 3);
    // MA1 has two holders, but with client 2 given just that holder's line is kept.
    EXPECT_EQ(mandati(m2), QStringList({"MA1/2", "MB2/2"}));
    EXPECT_EQ(m2.mandati, 2);
    // Nothing to look for, or nothing found: no list.
    EXPECT_TRUE(ListaMandati(libro.db.dati(), QStringLiteral(" "), 0, 12).righe.empty());
    EXPECT_EQ(ListaMandati(libro.db.dati(), QStringLiteral("Q"), 0, 12).mandati, 0);
    // "%" is an ordinary character here as well, so "M%" does not stand for every mandate with M.
    EXPECT_EQ(ListaMandati(libro.db.dati(), QStringLiteral("M%"), 0, 12).mandati, 0);

    // The mandates of clients found by name, those beginning with the prefix when there is one.
    const std::vector<ClienteTrovato> clienti{{2, QStringLiteral("BIANCHI ANNA")},
                                              {1, QStringLiteral("ROSSI MARIO")}};
    // An empty prefix takes all the mandates of the clients passed in, and NA stays out because
    // client 3 is not among them. The lines follow their texts, not the order of the clients, so
    // MA1/1 precedes MA1/2 although client 2 comes first.
    EXPECT_EQ(mandati(ListaMandatiCliente(libro.db.dati(), clienti, QString(), 12)),
              QStringList({"MA1/1", "MA1/2", "MB2/2", "XMA/1"}));
    const auto conPrefisso = ListaMandatiCliente(libro.db.dati(), clienti, QStringLiteral("ma"), 12);
    EXPECT_EQ(mandati(conPrefisso), QStringList({"MA1/1", "MA1/2"}));
    EXPECT_EQ(conPrefisso.mandati, 1);
    // With no clients the list is empty; it does not widen to the mandates of everyone.
    EXPECT_EQ(ListaMandatiCliente(libro.db.dati(), {}, QString(), 12).mandati, 0);
}

} // namespace
