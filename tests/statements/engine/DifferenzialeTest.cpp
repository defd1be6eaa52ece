/*
 * Runs StampaDifferenziale on a small database filled through Libro and reads the staged footer
 * row of PrtPiede back as text. The fixture builds the products, prices and request; the table of
 * cases adds mandates and movements, adjusts the request where needed and compares the figures of
 * the classes it lists. There the balance is units times the latest price, and the result is the
 * balance less the initial amount and the movements. The other tests cover the heading, a group, a
 * run with nothing to print and two failures, mostly by checking whether an old footer row
 * survives.
 */
#include "support/Libro.h"
#include "support/QStringPrinter.h"

#include "common/Globali.h"
#include "data/GlobaliDati.h"
#include "statements/engine/Differenziale.h"

#include <gtest/gtest.h>

using namespace nivaro;
using testsupport::D;

namespace
{

// Client 1 over the period D to D + 30. Products 0001 to 0009 of classes 1 to 9 in euro at 10,
// class 9 split 60 % to a class-2 category and 40 % to a class-5 one.
class DifferenzialeTest : public ::testing::Test
{
  protected:
    // Runs before every test and every case, so the case functions start from this book and state
    // only what differs.
    void SetUp() override
    {
        libro.categoria(QStringLiteral("AZIONARI"));
        // C2 and C5 carry the classes 2 and 5 in their last argument; the split of product 0009
        // below reaches those classes through them.
        libro.categoria(QStringLiteral("C2"), QStringLiteral("N"), QStringLiteral("2"));
        libro.categoria(QStringLiteral("C5"), QStringLiteral("N"), QStringLiteral("5"));
        for (int c = 1; c <= 9; ++c) {
            // The number is not padded, so the three fixed zeros give a four-digit code only while
            // c stays below 10.
            const QString p = QStringLiteral("000%1").arg(c);
            libro.prodotto(p, QStringLiteral("EUR"), QStringLiteral("AZIONARI"), QString::number(c));
            // Priced 200 days before the period, so 10 holds on the dates used until a case adds a
            // newer price.
            libro.indice(p, D - 200, 10);
        }
        libro.ripartizione(QStringLiteral("0009"), QStringLiteral("C2"), 60);
        libro.ripartizione(QStringLiteral("0009"), QStringLiteral("C5"), 40);
        // Marker values: client 77 is not the one requested below, so a run that left either
        // global changed is caught in TearDown.
        gTabMovTemp = QStringLiteral("MovCliente");
        gCodCliente = 77;
        r.dati = libro.db.dati();
        r.work = libro.db.work();
        r.dal = D;
        r.al = D + 30;
        r.cliente = 1;
        // This date does not cap the movements: the case of the listed products still counts one
        // at D + 50.
        r.oggi = D + 40;
        // With "I" the percentage is taken on the initial amount plus the movements; one case
        // switches to "V", which uses the initial amount alone.
        r.parametri.percAss = QStringLiteral("I");
        r.parametri.percMax = 95;
        // With both lists empty no product gets days beyond the period's end; one case fills them.
        r.parametri.vitaRiv.clear();
        r.parametri.rasBank.clear();
        // Sixteen notes reach from TCampo1 to TCampo16, and the blanks around them let the heading
        // test see that they are trimmed.
        for (int i = 1; i <= 16; ++i)
            r.testa << QStringLiteral(" NOTA %1 ").arg(i);
    }
    void TearDown() override
    {
        // The process-wide work table and client belong to the screen: never switched.
        EXPECT_EQ(gTabMovTemp, QStringLiteral("MovCliente"));
        EXPECT_EQ(gCodCliente, 77);
        // Reset after the checks, since these globals outlive the fixture and would carry over
        // into the next test of the process.
        gTabMovTemp.clear();
        gCodCliente = 0;
    }

  public:
    // A "+" movement already told by an earlier risk-class print on `dataBc`.
    void iniziale(const QString &mandato, double data, double importo, double quote, double dataBc,
                  const testsupport::DettagliMovimento &d = {})
    {
        libro.versamento(mandato, data, importo, quote, d);
        ++movimenti;
        // The movement is found again by its number: codes are taken to run 1, 2, 3 in order of
        // insertion, so the counter must include every earlier insert. A direct libro.versamento
        // before this call would shift the codes and date the wrong row; the cases that mix the
        // two make the direct calls after their last iniziale.
        libro.db.dati().execute(QStringLiteral("UPDATE Movimenti SET MovDataBc = ? WHERE MovCodice = ?"),
                                {dao::Value(dataBc), dao::Value(static_cast<long long>(movimenti))});
    }
    void movimento(const QString &mandato, const QString &causale, double data, double importo, double quote,
                   const testsupport::DettagliMovimento &d = {})
    {
        // Goes through the fixture rather than straight to the book so that the counter stays in
        // step for a later iniziale.
        libro.movimento(mandato, causale, data, importo, quote, d);
        ++movimenti;
    }
    // "initial|movements|result|balance|percentage" of class n in the footer row.
    QString classe(int n) const
    {
        // Class n owns four consecutive number columns and one text column: n = 1 reads PNumero1
        // to PNumero4 and PCampo6, n = 9 reads PNumero33 to PNumero36 and PCampo14. Placeholders
        // are filled from the lowest number up, so the arg calls must keep the order of the SELECT
        // list.
        const QStringList t = libro.righe(QStringLiteral("SELECT PNumero%1, PNumero%2, PNumero%3, PNumero%4, "
                                                         "PCampo%5 FROM PrtPiede")
                                              .arg(4 * n - 3)
                                              .arg(4 * n - 2)
                                              .arg(4 * n - 1)
                                              .arg(4 * n)
                                              .arg(n + 5));
        // The substitute text makes a missing footer fail as a readable difference instead of an
        // access to an empty list.
        return t.isEmpty() ? QStringLiteral("<nessuna riga>") : t.front();
    }

    testsupport::Libro libro;
    RichiestaDifferenziale r;
    // Movements inserted through the two helpers above, and so the MovCodice expected for the
    // latest of them.
    int movimenti = 0;
};

// One case of the table. Classes left out of attesi are not compared, so a case has to list a
// class to prove that it stays at zero.
struct CasoDifferenziale {
    // Becomes part of the generated test name, so it must be unique in the table and hold only
    // letters, digits or underscores.
    const char *nome;
    std::function<void(DifferenzialeTest &, testsupport::Libro &, RichiestaDifferenziale &)> libro;
    std::vector<std::pair<int, QString>> attesi; // class, what its footer fields read
};

// Adds the case parameter to the existing fixture, so the cases share its SetUp and its public
// helpers, which the case functions call from outside the class.
class CasiDifferenziale : public DifferenzialeTest, public ::testing::WithParamInterface<CasoDifferenziale>
{
};

TEST_P(CasiDifferenziale, StageEachClassOfThePeriod)
{
    const CasoDifferenziale &c = GetParam();
    // Called after SetUp and before the run, so a case can override request fields as well as add
    // movements and prices.
    c.libro(*this, libro, r);
    const EsitoDifferenziale e = StampaDifferenziale(r);
    // Fatal on purpose: without a staged footer the comparisons below would only repeat the same
    // failure for each class.
    ASSERT_EQ(e.fine, EsitoDifferenziale::Fine::Stampa) << e.messaggio.toStdString();
    for (const auto &[n, atteso] : c.attesi)
        EXPECT_EQ(classe(n), atteso) << "class " << n;
}

// Where the result is 0 the percentage is an empty text, which is why several expected strings end
// in a bar.
INSTANTIATE_TEST_SUITE_P(
    Libri, CasiDifferenziale,
    ::testing::Values(
        CasoDifferenziale{"AMovementOfThreeHoldersCountedOnce",
                          [](DifferenzialeTest &, testsupport::Libro &l, RichiestaDifferenziale &) {
                              l.mandato(QStringLiteral("M1"), QStringLiteral("0001"), 1);
                              // Two more holders on the same mandate: counting the movement once
                              // per holder would give 300 instead of 100.
                              l.cointestatario(QStringLiteral("M1"), 2, 1);
                              l.cointestatario(QStringLiteral("M1"), 3, 1);
                              l.versamento(QStringLiteral("M1"), D + 5, 100, 10);
                          },
                          {{1, QStringLiteral("0|100|0|100|")}, {3, QStringLiteral("0|0|0|0|")}}},
        CasoDifferenziale{"TheFromDateIsInitialTheDayAfterPaidIn",
                          [](DifferenzialeTest &t, testsupport::Libro &l, RichiestaDifferenziale &) {
                              l.mandato(QStringLiteral("M1"), QStringLiteral("0001"), 1);
                              l.mandato(QStringLiteral("M2"), QStringLiteral("0002"), 1);
                              // Both movements are dated D + 5, inside the period; only the date
                              // of the earlier print differs. A print dated D, the first day, puts
                              // the 500 in the initial amount, while D + 1 leaves the 300 among
                              // the movements.
                              t.iniziale(QStringLiteral("M1"), D + 5, 500, 50, D);
                              t.iniziale(QStringLiteral("M2"), D + 5, 300, 30, D + 1);
                          },
                          {{1, QStringLiteral("500|0|0|500|")}, {2, QStringLiteral("0|300|0|300|")}}},
        CasoDifferenziale{"ClassNineSpreadsAllSixAmounts",
                          [](DifferenzialeTest &t, testsupport::Libro &l, RichiestaDifferenziale &) {
                              l.mandato(QStringLiteral("M1"), QStringLiteral("0009"), 1);
                              // Units run 100 + 50 - 10 + 20 - 5 = 155, so codes 001 and 007 add
                              // while 005 and 008 take away. The result is 1705 - 1000 - 550 =
                              // 155, of which class 2 gets 60 %, or 93. Its percentage is 93 /
                              // (600 + 330) = 10 %, the same as before the split, and class 9
                              // keeps nothing.
                              t.iniziale(QStringLiteral("M1"), D + 1, 1000, 100, D);
                              t.movimento(QStringLiteral("M1"), QStringLiteral("001"), D + 2, 500, 50);
                              t.movimento(QStringLiteral("M1"), QStringLiteral("005"), D + 3, 100, 10);
                              t.movimento(QStringLiteral("M1"), QStringLiteral("007"), D + 4, 200, 20);
                              t.movimento(QStringLiteral("M1"), QStringLiteral("008"), D + 5, 50, 5);
                              l.indice(QStringLiteral("0009"), D + 20, 11);
                          },
                          // 155 units at 11: 1705; movements 500 - 100 + 200 - 50.
                          {{2, QStringLiteral("600|330|93|1023|10,00%")},
                           {5, QStringLiteral("400|220|62|682|10,00%")},
                           {9, QStringLiteral("0|0|0|0|")}}},
        CasoDifferenziale{"TheResultOnTheInvestedAmount",
                          [](DifferenzialeTest &t, testsupport::Libro &l, RichiestaDifferenziale &) {
                              l.mandato(QStringLiteral("M1"), QStringLiteral("0001"), 1);
                              // Invested is 1000 + 500 = 1500 and 150 units at 11 make 1650, so
                              // the result of 150 is 10 %.
                              t.iniziale(QStringLiteral("M1"), D + 1, 1000, 100, D);
                              l.versamento(QStringLiteral("M1"), D + 2, 500, 50);
                              l.indice(QStringLiteral("0001"), D + 20, 11);
                          },
                          {{1, QStringLiteral("1000|500|150|1650|10,00%")}}},
        CasoDifferenziale{"TheResultOnTheInitialAmountWithV",
                          [](DifferenzialeTest &t, testsupport::Libro &l, RichiestaDifferenziale &r) {
                              // Same book as the case before: here the 150 is measured on the
                              // initial 1000 alone, hence 15 %.
                              r.parametri.percAss = QStringLiteral("V");
                              l.mandato(QStringLiteral("M1"), QStringLiteral("0001"), 1);
                              t.iniziale(QStringLiteral("M1"), D + 1, 1000, 100, D);
                              l.versamento(QStringLiteral("M1"), D + 2, 500, 50);
                              l.indice(QStringLiteral("0001"), D + 20, 11);
                          },
                          {{1, QStringLiteral("1000|500|150|1650|15,00%")}}},
        CasoDifferenziale{"NothingInvestedFallsBackOnTheInitialAmount",
                          [](DifferenzialeTest &t, testsupport::Libro &l, RichiestaDifferenziale &) {
                              l.mandato(QStringLiteral("M1"), QStringLiteral("0001"), 1);
                              t.iniziale(QStringLiteral("M1"), D + 1, 1000, 100, D);
                              // The price doubles before the withdrawal, so 1000 takes away only
                              // 50 of the 100 units and the other 50 are still worth 1000. The
                              // result is 1000 - 1000 + 1000 = 1000. Initial amount and movements
                              // cancel to 0, which cannot serve as a divisor, so the initial 1000
                              // is used and gives 100 %.
                              l.indice(QStringLiteral("0001"), D + 10, 20);
                              l.prelievo(QStringLiteral("M1"), D + 15, 1000, 50);
                          },
                          {{1, QStringLiteral("1000|-1000|1000|1000|100,00%")}}},
        CasoDifferenziale{
            "GrossFlows",
            [](DifferenzialeTest &t, testsupport::Libro &l, RichiestaDifferenziale &) {
                l.mandato(QStringLiteral("M1"), QStringLiteral("0001"), 1);
                // Gross takes the amounts as entered: 1000 - 200 = 800, whatever the fees and
                // commissions. The 40 + 100 - 20 = 120 units at 10 make 1200, which leaves a
                // result of 0.
                t.iniziale(QStringLiteral("M1"), D + 1, 400, 40, D, {.spese = 4, .commissioni = 2});
                l.versamento(QStringLiteral("M1"), D + 5, 1000, 100, {.spese = 10, .commissioni = 5});
                l.prelievo(QStringLiteral("M1"), D + 6, 200, 20, {.spese = 1, .commissioni = 1});
            },
            {{1, QStringLiteral("400|800|0|1200|")}}},
        CasoDifferenziale{
            "NetFlowsLoseFeesAndCommissionsTheInitialStaysGross",
            [](DifferenzialeTest &t, testsupport::Libro &l, RichiestaDifferenziale &r) {
                // Same movements as the gross case: 1000 - 15 = 985 and 200 - 2 = 198 give 787.
                // The initial amount stays at 400, so the result is 1200 - 400 - 787 = 13, and 13
                // / 1187 rounds to 1,10 %.
                r.netto = true;
                l.mandato(QStringLiteral("M1"), QStringLiteral("0001"), 1);
                t.iniziale(QStringLiteral("M1"), D + 1, 400, 40, D, {.spese = 4, .commissioni = 2});
                l.versamento(QStringLiteral("M1"), D + 5, 1000, 100, {.spese = 10, .commissioni = 5});
                l.prelievo(QStringLiteral("M1"), D + 6, 200, 20, {.spese = 1, .commissioni = 1});
            },
            // 985 paid in, 198 withdrawn.
            {{1, QStringLiteral("400|787|13|1200|1,10%")}}},
        CasoDifferenziale{"LaterMovementsOfListedProductsUpToThirtyDays",
                          [](DifferenzialeTest &, testsupport::Libro &l, RichiestaDifferenziale &r) {
                              // The second item has no "|" after it: not taken.
                              r.parametri.vitaRiv = QStringLiteral(" 1 |");
                              r.parametri.rasBank = QStringLiteral("0002");
                              l.mandato(QStringLiteral("M1"), QStringLiteral("0001"), 1);
                              l.mandato(QStringLiteral("M2"), QStringLiteral("0002"), 1);
                              l.versamento(QStringLiteral("M1"), D + 30, 300, 30);
                              // After the period but within the extra thirty days. It counts
                              // because the entry " 1 " selects product 0001 despite its blanks
                              // and missing zeros, and with the 300 above it makes 500.
                              l.versamento(QStringLiteral("M1"), D + 50, 200, 20);
                              // One day past the limit of al + 30 = D + 60, so the 400 stays out.
                              l.versamento(QStringLiteral("M1"), D + 61, 400, 40);
                              // Also after the period, but on a product whose list entry is not
                              // taken, so class 2 remains at zero.
                              l.versamento(QStringLiteral("M2"), D + 40, 100, 10);
                          },
                          {{1, QStringLiteral("0|500|0|500|")}, {2, QStringLiteral("0|0|0|0|")}}}),
    [](const ::testing::TestParamInfo<CasoDifferenziale> &i) { return std::string(i.param.nome); });

TEST_F(DifferenzialeTest, TheHeadingTheClientAndThePeriod)
{
    libro.mandato(QStringLiteral("M1"), QStringLiteral("0001"), 1);
    libro.versamento(QStringLiteral("M1"), D + 5, 100, 10);
    // A leftover row from an earlier print: the single row expected below shows that staging
    // replaces the old content.
    libro.db.work().execute(QStringLiteral("INSERT INTO PrtPiede (PCampo1) VALUES ('VECCHIA')"));
    const EsitoDifferenziale e = StampaDifferenziale(r);
    ASSERT_EQ(e.fine, EsitoDifferenziale::Fine::Stampa) << e.messaggio.toStdString();
    EXPECT_EQ(e.clienti, QStringLiteral("1"));
    EXPECT_EQ(libro.righe(QStringLiteral("SELECT PCampo1, PCampo4, PCampo5 FROM PrtPiede")),
              QStringList{QStringLiteral("1|15/03/2023|14/04/2023")});
    EXPECT_EQ(libro.righe(QStringLiteral("SELECT TCampo1, TCampo16 FROM PrtTesta")),
              QStringList{QStringLiteral("NOTA 1|NOTA 16")});
}

TEST_F(DifferenzialeTest, AGroupGivesItsMembersInTheOrderOfTheGroup)
{
    // Inserted as 3, 1, 2, which is no sorted order, so the list of clients can match only if the
    // group's own order is kept.
    for (const long membro : {3, 1, 2}) {
        libro.membroSquadra(5, membro);
        const QString m = QStringLiteral("M%1").arg(membro);
        libro.mandato(m, QStringLiteral("0001"), membro);
        libro.versamento(m, D + 5, 100 * membro, 10 * membro);
    }
    // Another client's mandate stays out.
    libro.mandato(QStringLiteral("M9"), QStringLiteral("0001"), 9);
    libro.versamento(QStringLiteral("M9"), D + 5, 900, 90);
    // The group takes over from r.cliente, which still holds 1.
    r.gruppo = 5;
    const EsitoDifferenziale e = StampaDifferenziale(r);
    ASSERT_EQ(e.fine, EsitoDifferenziale::Fine::Stampa) << e.messaggio.toStdString();
    EXPECT_EQ(libro.righe(QStringLiteral("SELECT PCampo1 FROM PrtPiede")),
              QStringList{QStringLiteral("3, 1, 2")});
    // 300 + 100 + 200 from the three members; the 900 of client 9 would bring it to 1500.
    EXPECT_EQ(classe(1), QStringLiteral("0|600|0|600|"));
}

TEST_F(DifferenzialeTest, NothingClassedNothingStaged)
{
    // Class 0 lies outside 1 to 9, so the movement exists but has no footer columns to go to.
    libro.prodotto(QStringLiteral("0000"), QStringLiteral("EUR"), QStringLiteral("AZIONARI"),
                   QStringLiteral("0"));
    libro.indice(QStringLiteral("0000"), D - 200, 10);
    libro.mandato(QStringLiteral("M1"), QStringLiteral("0000"), 1);
    libro.versamento(QStringLiteral("M1"), D + 5, 100, 10);
    libro.db.work().execute(QStringLiteral("INSERT INTO PrtPiede (PCampo1) VALUES ('VECCHIA')"));
    const EsitoDifferenziale e = StampaDifferenziale(r);
    EXPECT_EQ(e.fine, EsitoDifferenziale::Fine::NessunMovimento);
    EXPECT_TRUE(e.messaggio.isEmpty());
    EXPECT_EQ(libro.righe(QStringLiteral("SELECT PCampo1 FROM PrtPiede")),
              QStringList{QStringLiteral("VECCHIA")});
    // The movement was copied to the work table all the same: that nothing can be printed is found
    // after the copy, while the old footer row is still in place.
    EXPECT_EQ(libro.righe(QStringLiteral("SELECT MovMandato FROM MovMovBC")),
              QStringList{QStringLiteral("M1")});
}

TEST_F(DifferenzialeTest, FailuresEndTheRunWithTheirMessage)
{
    libro.mandato(QStringLiteral("M1"), QStringLiteral("0001"), 1);
    libro.versamento(QStringLiteral("M1"), D + 5, 100, 10);
    libro.db.work().execute(QStringLiteral("INSERT INTO PrtPiede (PCampo1) VALUES ('VECCHIA')"));

    // The walk cannot read the categories: reported with the program's title, nothing staged.
    libro.db.dati().execute(QStringLiteral("ALTER TABLE TabCategorie RENAME TO TabCategorieVia"));
    EsitoDifferenziale e = StampaDifferenziale(r);
    EXPECT_EQ(e.fine, EsitoDifferenziale::Fine::Aggiornamento) << e.messaggio.toStdString();
    EXPECT_TRUE(
        e.messaggio.startsWith(QStringLiteral("ERRORE IN AGGIORNAMENTO ARCHIVIO TEMPORANEO\nErrore: ")))
        << e.messaggio.toStdString();
    EXPECT_TRUE(e.titolo.endsWith(QStringLiteral(" -ERRORE"))) << e.titolo.toStdString();
    EXPECT_EQ(e.titolo, e.titolo.toUpper());
    EXPECT_EQ(libro.righe(QStringLiteral("SELECT PCampo1 FROM PrtPiede")),
              QStringList{QStringLiteral("VECCHIA")});
    // Put back so that the next failure can come only from the missing Cointestatari table.
    libro.db.dati().execute(QStringLiteral("ALTER TABLE TabCategorieVia RENAME TO TabCategorie"));

    // A client whose movements cannot be copied: its own message.
    libro.db.dati().execute(QStringLiteral("ALTER TABLE Cointestatari RENAME TO CointestatariVia"));
    e = StampaDifferenziale(r);
    EXPECT_EQ(e.fine, EsitoDifferenziale::Fine::Membro);
    EXPECT_FALSE(e.messaggio.isEmpty());
    // Unlike the failure above, this outcome carries a message but no title.
    EXPECT_TRUE(e.titolo.isEmpty());
    EXPECT_EQ(libro.righe(QStringLiteral("SELECT PCampo1 FROM PrtPiede")),
              QStringList{QStringLiteral("VECCHIA")});
}

} // namespace
