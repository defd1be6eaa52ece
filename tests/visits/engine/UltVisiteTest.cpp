/*
 * Checks the UltVisite table, which lists clients with their last visits side by side in numbered
 * groups of columns. GruppiVisite derives the number of groups from the visits, CreaUltVisite
 * makes the table with that many, and CaricaUltVisite chooses the clients and writes their rows.
 * The table must have been made with the number of groups that the load is given, and the
 * fixture's carica keeps the two in step. Balances come either from the stored visits or from the
 * movements. Failures are gathered in the result's errori while the other rows are still written.
 */
#include "support/Libro.h"
#include "support/QStringPrinter.h"

#include "visits/engine/UltVisite.h"

#include <gtest/gtest.h>

using namespace nivaro;
using testsupport::D;

namespace
{

// Later than D, yet before client 2's visit at D + 10, so a blank period ending today still leaves
// that client out.
constexpr std::int32_t kOggi = D + 5;

TEST(UltVisite, GroupsFollowTheLargestCountWithinBounds)
{
    testsupport::Libro l;
    // With no visits the answer is 1, not 0, so the table gets a group even then.
    EXPECT_EQ(visite::GruppiVisite(l.db.visite()), 1);
    for (int i = 0; i < 3; ++i)
        l.visita(1, D - i, 0);
    l.visita(2, D, 0);
    l.visita(99, D - 1, 0); // a client no longer in the register counts too
    l.visita(99, D - 2, 0);
    // The counts are 3, 1 and 2 for clients 1, 2 and 99; the largest decides, not the total of 6.
    EXPECT_EQ(visite::GruppiVisite(l.db.visite()), 3);
    // Many visits of one client: one group each, up to what a table of the work file holds.
    const auto aggiungi = [&](long cliente, int quante) {
        // The recursive query yields i from 0 to quante - 1, so quante rows go in, dated D, D - 1
        // and so on without a repeated day. The parameters are bound in the order of the question
        // marks: count, client, start day.
        l.db.visite().execute(
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < ?) "
                           "INSERT INTO VisiteN (VsCliente, VsData, VsSaldo) SELECT ?, ? - i, 0 FROM n"),
            {dao::Value(static_cast<long long>(quante)), dao::Value(static_cast<long long>(cliente)),
             dao::Value(static_cast<long long>(D))});
    };
    aggiungi(3, 150);
    EXPECT_EQ(visite::GruppiVisite(l.db.visite()), 150);
    aggiungi(4, visite::kMaxGruppiVisite + 2);
    // VisiteMassime reports the true count, two above the bound, while GruppiVisite cuts it to
    // kMaxGruppiVisite.
    EXPECT_EQ(visite::VisiteMassime(l.db.visite()), visite::kMaxGruppiVisite + 2);
    EXPECT_EQ(visite::GruppiVisite(l.db.visite()), visite::kMaxGruppiVisite);
    visite::CreaUltVisite(l.db.work(), visite::kMaxGruppiVisite);
    // Five client columns, four for each group and two closing ones. Making the table at the bound
    // proves that the database accepts that many fields.
    EXPECT_EQ(l.db.work().fields(QStringLiteral("UltVisite")).size(),
              std::size_t(7 + 4 * visite::kMaxGruppiVisite));
}

TEST(UltVisite, TheTableIsMadeAgainWithItsGroups)
{
    testsupport::Libro l;
    // The larger table comes first, so a table left over from the first round would show its
    // second group in the next.
    for (int gruppi : {2, 1}) {
        visite::CreaUltVisite(l.db.work(), gruppi);
        QStringList nomi;
        for (const auto &f : l.db.work().fields(QStringLiteral("UltVisite")))
            nomi << f.name;
        QStringList attesi{"UvCodice", "UvNome", "UvIndirizzo", "UvCAP", "UvLocalita"};
        for (int n = 1; n <= gruppi; ++n)
            attesi << QStringLiteral("UvData%1").arg(n) << QStringLiteral("UvSaldo%1").arg(n)
                   << QStringLiteral("UvAss%1").arg(n) << QStringLiteral("UvTir%1").arg(n);
        attesi << QStringLiteral("UvNumVis") << QStringLiteral("UvSaldoTot");
        EXPECT_EQ(nomi, attesi);
    }
}

// 1 visited three times, 2 last visited after the period, 3 never visited, 4 closed, 5 without a
// category, 6 with quotes in his texts. FONDO is worth 10.
struct Elenco : ::testing::Test {
    testsupport::Libro l;
    Elenco()
    {
        const char *nomi[] = {"ROSSI", "BIANCHI", "VERDI", "NERI", "GIALLI", "O\"BRIEN"};
        for (int c = 1; c <= 6; ++c)
            l.cliente(c, QString::fromLatin1(nomi[c - 1]));
        l.db.esegui(
            QStringLiteral("UPDATE Clienti SET CliCategoria = 'PRIV' WHERE CliCodice IN (1, 2, 3, 6)"));
        // ZZZZZ is the category that marks a client as closed; client 5 gets none and must count
        // as open.
        l.db.esegui(QStringLiteral("UPDATE Clienti SET CliCategoria = 'ZZZZZ' WHERE CliCodice = 4"));
        l.db.esegui(QStringLiteral("UPDATE Clienti SET CliIndirizzo = 'VIA \"ROMA\"', CliCap = '20''1' "
                                   "WHERE CliCodice = 6"));
        // The two trailing figures end up in UvAss and UvTir of the visit's group, as the test on
        // groups shows.
        l.visita(1, D - 100, 1000, 0, 0, 0, 1, 2);
        l.visita(1, D - 50, 1100, 0, 0, 0, 3, 4);
        l.visita(1, D - 10, 1200, 0, 0, 0, 5, -6);
        l.visita(2, D - 40, 2000);
        // Lies beyond both D and kOggi. As the last visit decides, the one at D - 40 can't bring
        // client 2 into the list.
        l.visita(2, D + 10, 2100);
        l.visita(4, D - 20, 4000);
        l.visita(5, D - 30, 5000);
        l.visita(6, D - 25, 6000);
        l.prodotto(QStringLiteral("FONDO"));
        l.indice(QStringLiteral("FONDO"), D - 200, 10);
        l.mandato(QStringLiteral("M1"), QStringLiteral("FONDO"), 1);
        l.versamento(QStringLiteral("M1"), D - 150, 200, 20);
        l.mandato(QStringLiteral("M3"), QStringLiteral("FONDO"), 3);
        l.versamento(QStringLiteral("M3"), D - 150, 100, 10);
        // Would raise client 3's balance from 100 to 200 if the period's end were ignored in
        // favour of today.
        l.versamento(QStringLiteral("M3"), D + 3, 100, 10); // after the period's end
    }
    // Takes the options by value and fills in database and movements table, so a case states only
    // what it tests. The table is made again before each load, which also clears the rows of the
    // load before.
    visite::EsitoUltVisite carica(visite::OpzioniUltVisite o)
    {
        o.work = l.db.work();
        o.tabMovimenti = QStringLiteral("Movimenti");
        visite::CreaUltVisite(o.work, o.gruppi);
        return visite::CaricaUltVisite(o, kOggi);
    }
    // Code, last visit, its balance, count and balance of each row in table order.
    QStringList righe() const
    {
        // A Null balance is turned into "vuoto" so that it can be told from a zero or an empty
        // text. Sorting by rowid keeps the order of insertion.
        return l.righe(
            QStringLiteral("SELECT UvCodice, UvData1, UvSaldo1, UvNumVis, IFNULL(UvSaldoTot, 'vuoto') "
                           "FROM UltVisite ORDER BY rowid"));
    }
};

TEST_F(Elenco, WhoIsListedAndWithWhichBalance)
{
    struct Caso {
        const char *nome;
        visite::OpzioniUltVisite o;
        QStringList attese;
    };
    // D is 45000, so 44990 is client 1's visit at D - 10. A visit before the period still counts
    // once the client is listed: the period starting at D - 12 holds one visit of client 1, yet
    // the count is 3. The current balance is 20 units x 10 = 200, against the stored 1200. A
    // client never visited has empty date, visit balance and count.
    const Caso casi[] = {
        // 2's last visit is after the period although one lies inside; 5 has no category: open.
        {"visited in the period",
         {.dal = D - 60, .al = D, .gruppi = 3},
         {"1|44990|1200|3|1200", "5|44970|5000|1|5000", "6|44975|6000|1|6000"}},
        {"before the period", {.dal = D - 12, .al = D, .gruppi = 3}, {"1|44990|1200|3|1200"}},
        {"blank period: from day 0 to today",
         {.gruppi = 3},
         {"1|44990|1200|3|1200", "5|44970|5000|1|5000", "6|44975|6000|1|6000"}},
        {"closed only", {.chiusi = true, .gruppi = 3}, {"4|44980|4000|1|4000"}},
        {"current balance at the period's end",
         {.saldoAttuale = true, .dal = D - 12, .al = D, .gruppi = 3},
         {"1|44990|1200|3|200"}},
        {"never visited: the current balance",
         {.nonVisitati = true, .al = D, .gruppi = 3},
         {"3|||"
          "|100"}},
        {"never visited, closed", {.nonVisitati = true, .chiusi = true, .gruppi = 3}, {}},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        const visite::EsitoUltVisite e = carica(c.o);
        EXPECT_EQ(e.errori, QStringList());
        EXPECT_EQ(e.righe, c.attese.size());
        QStringList attese;
        for (const QString &r : c.attese)
            attese << r;
        EXPECT_EQ(righe(), attese);
    }
}

TEST_F(Elenco, GroupsHoldTheLastVisitsNewestFirst)
{
    auto gruppi = [&] { return l.righe(QStringLiteral("SELECT * FROM UltVisite WHERE UvCodice = 1")); };
    carica({.dal = D - 60, .al = D, .gruppi = 4});
    // Fewer visits than groups: the rest hold zeros.
    EXPECT_EQ(gruppi(),
              QStringList{"1|ROSSI|VIA ROMA 1|20100|MILANO|44990|1200|5|-6|44950|1100|3|4|44900|1000|1|2|"
                          "0|0|0|0|3|1200"});
    // With two groups the oldest visit is dropped and the count becomes 2: it tells how many
    // visits the row holds, not how many there were.
    carica({.dal = D - 60, .al = D, .gruppi = 2});
    EXPECT_EQ(gruppi(), QStringList{"1|ROSSI|VIA ROMA 1|20100|MILANO|44990|1200|5|-6|44950|1100|3|4|2|1200"});
    // Texts with quotes are stored as they are.
    EXPECT_EQ(l.righe(QStringLiteral("SELECT UvNome, UvIndirizzo, UvCAP FROM UltVisite WHERE UvCodice = 6")),
              QStringList{QStringLiteral("O\"BRIEN|VIA \"ROMA\"|20'1")});
}

TEST_F(Elenco, AFailedBalanceIsNamedAndLeftEmpty)
{
    l.db.esegui(QStringLiteral(
        "INSERT INTO TabCausali (Codice, Descrizione, Segno, Tipo) VALUES ('NUL', 'X', NULL, 'V')"));
    // A movement without a sign makes the balance of client 1 fail. The period starting at D - 12
    // lists nobody else, so exactly one error is expected.
    l.movimento(QStringLiteral("M1"), QStringLiteral("NUL"), D - 100, 10, 1);
    const visite::EsitoUltVisite e = carica({.saldoAttuale = true, .dal = D - 12, .al = D, .gruppi = 1});
    ASSERT_EQ(e.errori.size(), 1);
    EXPECT_TRUE(e.errori[0].startsWith(QStringLiteral("1 ROSSI: ERRORE IN CALCOLO SALDO CLIENTE")))
        << e.errori[0];
    EXPECT_TRUE(e.messaggio().contains(e.errori[0]));
    // The row is kept with its visit figures; only the total is Null, so a failed balance can't be
    // taken for zero.
    EXPECT_EQ(righe(), QStringList{QStringLiteral("1|44990|1200|1|vuoto")});
}

TEST_F(Elenco, ARefusedRowIsNamedAndTheOthersAreWritten)
{
    // ABORT undoes only the refused insert, so rows written earlier stay in the table.
    l.db.esegui(QStringLiteral("CREATE TRIGGER guasto BEFORE INSERT ON UltVisite WHEN NEW.UvCodice = 5 "
                               "BEGIN SELECT RAISE(ABORT, 'disco'); END"));
    // The trigger goes with the table it guards: make the table once, then fill it.
    visite::OpzioniUltVisite o{.dal = D - 60, .al = D, .gruppi = 1};
    // The fields that carica would set are filled by hand, because carica would make the table
    // again and lose the trigger.
    o.work = l.db.work();
    o.tabMovimenti = QStringLiteral("Movimenti");
    const visite::EsitoUltVisite e = visite::CaricaUltVisite(o, kOggi);
    // Clients 1, 5 and 6 qualify; without 5, two rows remain, and the returned count must match
    // the table.
    EXPECT_EQ(e.righe, 2);
    ASSERT_EQ(e.errori.size(), 1);
    EXPECT_TRUE(e.errori[0].startsWith(QStringLiteral("5 GIALLI: "))) << e.errori[0];
    EXPECT_EQ(l.conta(QStringLiteral("SELECT COUNT(*) FROM UltVisite")), 2);
}

} // namespace
