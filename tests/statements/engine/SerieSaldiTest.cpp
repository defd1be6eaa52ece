#include "support/Libro.h"
#include "support/QStringPrinter.h"

#include "platform/vb/Date.h"
#include "platform/vb/Error.h"
#include "platform/vb/Format.h"
#include "statements/engine/SerieSaldi.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace nivaro;

namespace
{

std::int32_t giorno(int anno, int mese, int g)
{
    return std::int32_t(vb::DateSerial(anno, mese, g).day());
}

QStringList testo(const sheet::CountedLines &l)
{
    QStringList t = QString::fromLatin1(l.bytes()).split(QStringLiteral("\r\n"));
    t.removeLast();
    return t;
}

// Client 1 with three products over 2004-2005: A and C in euro, B in dollars; payments,
// withdrawals with costs and an incoming transfer; a mandate of another client and one of a
// category of securities stay out.
class SerieSaldiTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        libro.categoria(QStringLiteral("AZIONARI"));
        libro.categoria(QStringLiteral("TITOLI"), QStringLiteral("T"));
        libro.prodotto(QStringLiteral("A"));
        libro.prodotto(QStringLiteral("B"), QStringLiteral("USD"));
        libro.prodotto(QStringLiteral("C"));
        libro.prodotto(QStringLiteral("T"), QStringLiteral("EUR"), QStringLiteral("TITOLI"));
        libro.cliente(1, QStringLiteral("ROSSI MARIO"));
        libro.cliente(2, QStringLiteral("ROSSI ANNA"));
        libro.mandato(QStringLiteral("MA"), QStringLiteral("A"));
        libro.mandato(QStringLiteral("MB"), QStringLiteral("B"));
        libro.mandato(QStringLiteral("MC"), QStringLiteral("C"));
        libro.mandato(QStringLiteral("MT"), QStringLiteral("T"));
        libro.mandato(QStringLiteral("MX"), QStringLiteral("A"), 2);
        libro.versamento(QStringLiteral("MA"), giorno(2004, 1, 5), 1000, 100,
                         {.spese = 10, .commissioni = 5});
        libro.versamento(QStringLiteral("MA"), giorno(2004, 9, 20), 600, 50);
        libro.prelievo(QStringLiteral("MA"), giorno(2005, 3, 3), 240, 20, {.spese = 2});
        libro.versamento(QStringLiteral("MB"), giorno(2004, 3, 1), 500, 10);
        libro.trasferimentoEntrata(QStringLiteral("MB"), giorno(2005, 6, 6), 260, 5);
        libro.versamento(QStringLiteral("MC"), giorno(2004, 5, 12), 333.33, 33.3333);
        libro.versamento(QStringLiteral("MC"), giorno(2004, 5, 14), 100, 10);
        libro.prelievo(QStringLiteral("MC"), giorno(2005, 11, 30), 50, 4.4444, {.commissioni = 1});
        libro.versamento(QStringLiteral("MT"), giorno(2004, 2, 2), 7000, 70);
        libro.versamento(QStringLiteral("MX"), giorno(2004, 2, 2), 9000, 900);
        libro.versamento(QStringLiteral("MA"), giorno(2006, 1, 2), 8000, 800); // after the period
        libro.indice(QStringLiteral("A"), giorno(2004, 1, 1), 10);
        libro.indice(QStringLiteral("A"), giorno(2004, 9, 2), 12); // a Thursday, as the weeks start
        libro.indice(QStringLiteral("A"), giorno(2005, 5, 1), 11.5);
        libro.indice(QStringLiteral("B"), giorno(2004, 1, 1), 50, QStringLiteral("USD"));
        libro.indice(QStringLiteral("B"), giorno(2005, 1, 1), 52, QStringLiteral("USD"));
        libro.indice(QStringLiteral("C"), giorno(2004, 1, 1), 10.1);
        libro.indice(QStringLiteral("C"), giorno(2005, 7, 7), 9.7);
        libro.cambio(QStringLiteral("USD"), giorno(2004, 1, 1), 1.25);

        c.dati = libro.db.dati();
        c.work = libro.db.work();
        c.cliente = 1;
        c.dataDal = giorno(2004, 1, 1);
        c.dataAl = giorno(2005, 12, 31);
        c.lordo = true;
        c.parametri.decimali = 6;
        c.parametri.codEuro = QStringLiteral("EUR");
    }
    testsupport::Libro libro;
    ContestoSaldi c;
};

TEST_F(SerieSaldiTest, TheOnePassWeeksEqualTheWeekByWeekFigures)
{
    struct Caso {
        bool lordo;
        int saldiIniOggi;
    };
    for (const Caso caso : {Caso{true, 0}, Caso{false, 0}, Caso{true, 1}}) {
        c.lordo = caso.lordo;
        c.saldiIniOggi = caso.saldiIniOggi;
        RiempiMovWeek(c);
        const std::vector<SettimanaSaldi> settimane = SerieSettimanale(c);
        ASSERT_EQ(settimane.size(), 105u); // 01/01/2004 to 29/12/2005
        int conMovimenti = 0;
        for (const SettimanaSaldi &s : settimane) {
            SCOPED_TRACE(s.giorno);
            EXPECT_DOUBLE_EQ(s.saldo, SaldoSettimanale(c, s.giorno));
            EXPECT_DOUBLE_EQ(s.movimentato, MovimentatoSettimanale(c, s.giorno));
            conMovimenti += s.movimentato != 0 ? 1 : 0;
        }
        // Payments and withdrawals only: the incoming transfer moves no money of the week.
        EXPECT_EQ(conMovimenti, 7);
    }
}

TEST_F(SerieSaldiTest, WeeksValueTheUnitsHeldBeforeThemAndCountTheirOwnPayments)
{
    struct Caso {
        bool lordo;
        int saldiIniOggi;
        std::int32_t settimana;
        double saldo;
        double movimentato;
    };
    const Caso casi[] = {
        {true, 0, giorno(2004, 1, 1), 0, 1000}, // the payment of 05/01 falls in the first week
        {false, 0, giorno(2004, 1, 1), 0, 985}, // net of costs and commissions
        {true, 0, giorno(2004, 1, 8), 1000, 0}, // 100 units at 10, no payments: 0
        // The index of the day before the week, or of its first day with the opening balances at
        // today's index: A moves from 10 to 12 on 02/09. B: 10 units at 50 dollars, 1.25 to the
        // euro; C: 43.333 units at 10.1.
        {true, 0, giorno(2004, 9, 2), 1000 + 400 + 437.66, 0},
        {true, 1, giorno(2004, 9, 2), 1200 + 400 + 437.66, 0},
        {true, 0, giorno(2004, 9, 16), 1200 + 400 + 437.66, 600},
    };
    for (const Caso &caso : casi) {
        SCOPED_TRACE(vb::Format(vb::Date(caso.settimana), QStringLiteral("dd/mm/yyyy")).toStdString());
        c.lordo = caso.lordo;
        c.saldiIniOggi = caso.saldiIniOggi;
        RiempiMovWeek(c);
        EXPECT_NEAR(SaldoSettimanale(c, caso.settimana), caso.saldo, 1e-9);
        EXPECT_NEAR(MovimentatoSettimanale(c, caso.settimana), caso.movimentato, 1e-9);
    }
}

TEST_F(SerieSaldiTest, MovWeekTakesEachMovementOfTheClientsMandatesOnce)
{
    // MD: held by client 1 linked to client 2 (marriage only); ME: client 2's, linked to client 1;
    // MF: co-held, client 1's own row and a linked row of client 2 both point at it.
    libro.mandato(QStringLiteral("MD"), QStringLiteral("C"), 1, 2);
    libro.mandato(QStringLiteral("ME"), QStringLiteral("C"), 2, 1);
    libro.mandato(QStringLiteral("MF"), QStringLiteral("C"), 1, 2);
    libro.cointestatario(QStringLiteral("MF"), 2, 1);
    libro.versamento(QStringLiteral("MD"), giorno(2004, 4, 1), 1, 1);
    libro.versamento(QStringLiteral("ME"), giorno(2004, 4, 1), 10, 1);
    libro.versamento(QStringLiteral("MF"), giorno(2004, 4, 1), 100, 1);
    struct Caso {
        bool marriage;
        double importi;
    };
    const double propri = 1000 + 600 + 240 + 500 + 260 + 333.33 + 100 + 50;
    for (const Caso caso : {Caso{false, propri + 10 + 100}, Caso{true, propri + 1 + 10 + 100}}) {
        SCOPED_TRACE(caso.marriage);
        c.marriage = caso.marriage;
        RiempiMovWeek(c);
        RiempiMovWeek(c); // refilled, not added to
        EXPECT_EQ(libro.conta(QStringLiteral("SELECT Round(Sum(MovImporto) * 100) FROM MovWeek")),
                  std::llround(caso.importi * 100));
    }
}

TEST_F(SerieSaldiTest, TheGroupViewsSeriesAreItsMembersAndNoOneElses)
{
    // The group is clients 1 and 2; client 3 is outside it, with a holding in a reference product.
    libro.db.dati().execute(QStringLiteral("INSERT INTO TabRurivev (Codice) VALUES ('A')"));
    libro.cliente(3, QStringLiteral("BIANCHI LUCA"));
    libro.mandato(QStringLiteral("MZ"), QStringLiteral("A"), 3);
    libro.versamento(QStringLiteral("MZ"), giorno(2004, 6, 1), 5000, 500);
    const auto ultimaSettimana = [&](const ContestoSaldi &contesto) {
        RiempiMovWeek(contesto);
        return SerieSettimanale(contesto).back();
    };
    const auto riferimento = [&](const ContestoSaldi &contesto) {
        sheet::CountedLines l;
        EXPECT_TRUE(ScriviSerieSaldi({contesto, QStringLiteral("A"), QStringLiteral("01/01/2004")}, l));
        QStringList righe;
        for (const QString &r : testo(l).mid(500))
            if (r.isEmpty())
                break;
            else
                righe << r.section(QLatin1Char(';'), 0, 2); // the "+" column by day
        return righe;
    };
    // Each member's own figures, as his single-client view gives them.
    SettimanaSaldi attesa{};
    for (const std::int32_t membro : {1, 2}) {
        c.cliente = membro;
        const SettimanaSaldi s = ultimaSettimana(c);
        attesa.giorno = s.giorno;
        attesa.saldo += s.saldo;
        attesa.movimentato += s.movimentato;
    }
    c.cliente = 0;
    c.membri = {1, 2};
    const SettimanaSaldi gruppo = ultimaSettimana(c);
    EXPECT_EQ(gruppo.giorno, attesa.giorno);
    EXPECT_NEAR(gruppo.saldo, attesa.saldo, 1e-9);
    EXPECT_NEAR(gruppo.movimentato, attesa.movimentato, 1e-9);
    EXPECT_EQ(libro.conta(QStringLiteral("SELECT Round(Sum(MovImporto)) FROM MovWeek")),
              1000 + 600 + 240 + 500 + 260 + 333 + 100 + 50 + 9000);
    // The reference series: the members' payments into A (client 2's of 02/02/2004 too), not client 3's.
    const QStringList atteso{"05/01/2004;1000;10", "02/02/2004;9000;10", "20/09/2004;600;12",
                             "02/01/2006;8000;11,5"};
    EXPECT_EQ(riferimento(c), atteso);
}

TEST_F(SerieSaldiTest, WithoutAReferenceProductTheWeeksFollowLine600)
{
    struct Caso {
        std::int32_t dal;
        std::int32_t al;
        int settimane;
    };
    for (const Caso caso : {Caso{giorno(2004, 1, 1), giorno(2004, 1, 15), 3},
                            Caso{giorno(2004, 2, 1), giorno(2004, 1, 1), 0}}) {
        c.dataDal = caso.dal;
        c.dataAl = caso.al;
        sheet::CountedLines l;
        l.add({QStringLiteral("Categorie")});
        ASSERT_TRUE(ScriviSerieSaldi({c, QStringLiteral(" "), QString()}, l));
        const QStringList t = testo(l);
        ASSERT_EQ(t.size(), 600 + caso.settimane);
        for (int i = 1; i < 599; ++i)
            ASSERT_EQ(t[i], QString()) << i;
        EXPECT_EQ(t[599], QStringLiteral("DATA;SALDO;MOVIMENTATO"));
        if (caso.settimane == 3) {
            EXPECT_EQ(t[600], QStringLiteral("01/01/2004;0;1000;"));
            EXPECT_EQ(t[601], QStringLiteral("08/01/2004;1000;0;"));
        }
    }
}

TEST_F(SerieSaldiTest, TheReferenceSeriesListsTheDaysAndCausalsFromTheFirstDay)
{
    libro.db.dati().execute(QStringLiteral("INSERT INTO TabRurivev (Codice) VALUES ('A'), ('C')"));
    libro.db.dati().execute(QStringLiteral("INSERT INTO TabRurivevC (Codice) VALUES ('002')"));
    libro.versamento(QStringLiteral("MA"), giorno(2003, 12, 31), 70, 7);  // the day before the start
    libro.versamento(QStringLiteral("MA"), giorno(2003, 12, 30), 900, 9); // before it: left out
    libro.versamentoSuccessivo(QStringLiteral("MC"), giorno(2004, 5, 12), 66.67, 6); // same day, other "+"
    libro.reinvestimento(QStringLiteral("MC"), giorno(2004, 5, 12), 5, 0.5);
    c.dataDal = giorno(2005, 12, 1);
    sheet::CountedLines l;
    ASSERT_TRUE(ScriviSerieSaldi({c, QStringLiteral("A"), QStringLiteral(" 01/01/2004 ")}, l));
    QStringList t = testo(l);
    ASSERT_EQ(t.size(), 605); // 500 empty lines, 7 reference lines, empty lines to 599, heading, 5 weeks
    for (int i = 0; i < 500; ++i)
        ASSERT_EQ(t[i], QString()) << i;
    // Column 1: "+" by day (the three causals of 12/05 summed); 2: "-" by day, repeated below its
    // last row; 3: "+" by day and causal, 002 left out; 4: "-" by day and causal. No end date.
    // The index is A's on each day (its first price before it has one).
    const QString meno = QStringLiteral("30/11/2005;50;11,5");
    const QStringList atteso{
        "31/12/2003;70;10;03/03/2005;240;12;31/12/2003;70;10;03/03/2005;240;12",
        "05/01/2004;1000;10;" + meno + ";05/01/2004;1000;10;" + meno,
        "12/05/2004;405;10;" + meno + ";12/05/2004;333,33;10;" + meno,
        "14/05/2004;100;10;" + meno + ";12/05/2004;5;10;" + meno,
        "20/09/2004;600;12;" + meno + ";14/05/2004;100;10;" + meno,
        "02/01/2006;8000;11,5;" + meno + ";20/09/2004;600;12;" + meno,
        "02/01/2006;8000;11,5;" + meno + ";02/01/2006;8000;11,5;" + meno,
    };
    EXPECT_EQ(t.mid(500, 7), atteso);
    EXPECT_EQ(t[507], QString());
    EXPECT_EQ(t[599], QStringLiteral("DATA;SALDO;MOVIMENTATO"));
    EXPECT_EQ(t[600].left(11), QStringLiteral("01/12/2005;"));

    // A column without rows: no date and two zeros, its three fields kept.
    libro.db.dati().execute(QStringLiteral("INSERT INTO TabRurivevC (Codice) VALUES ('005')"));
    sheet::CountedLines di_nuovo;
    ASSERT_TRUE(ScriviSerieSaldi({c, QStringLiteral("A"), QStringLiteral("01/01/2004")}, di_nuovo));
    t = testo(di_nuovo);
    EXPECT_EQ(t[500], QStringLiteral("31/12/2003;70;10;03/03/2005;240;12;31/12/2003;70;10;;0;0"));
    EXPECT_EQ(t.size(), 605);
}

TEST_F(SerieSaldiTest, AHundredReferenceLinesPushTheWeeksRightAfterThem)
{
    libro.db.dati().execute(QStringLiteral("INSERT INTO TabRurivev (Codice) VALUES ('A')"));
    for (int i = 0; i < 110; ++i)
        libro.versamento(QStringLiteral("MA"), giorno(2003, 1, 1) + i, 1, 1);
    c.dataDal = giorno(2005, 12, 29);
    sheet::CountedLines l;
    // Without a first day every movement counts.
    ASSERT_TRUE(ScriviSerieSaldi({c, QStringLiteral("A"), QString()}, l));
    const QStringList t = testo(l);
    ASSERT_EQ(t.size(), 500 + 113 + 1 + 1); // 110 days and the three payments of the fixture
    EXPECT_EQ(t[612].left(11), QStringLiteral("02/01/2006;"));
    EXPECT_EQ(t[613], QStringLiteral("DATA;SALDO;MOVIMENTATO"));
    EXPECT_EQ(t[614].left(11), QStringLiteral("29/12/2005;"));
}

TEST_F(SerieSaldiTest, FailuresStopOrShortenTheSeriesAsTheyCome)
{
    sheet::CountedLines l;
    l.add({QStringLiteral("Categorie")});
    // A first day that is not a date: nothing written.
    EXPECT_THROW(ScriviSerieSaldi({c, QStringLiteral("A"), QStringLiteral("primo")}, l), vb::Error);
    EXPECT_EQ(l.count(), 1);

    // MovWeek missing: told with its context when no reference series ran, skipped when one did.
    libro.db.work().execute(QStringLiteral("DROP TABLE MovWeek"));
    try {
        ScriviSerieSaldi({c, QString(), QString()}, l);
        ADD_FAILURE() << "no error";
    } catch (const ErroreSerieSettimanale &e) {
        EXPECT_NE(e.number(), 0);
    }
    sheet::CountedLines conRiferimento;
    EXPECT_TRUE(ScriviSerieSaldi({c, QStringLiteral("A"), QString()}, conRiferimento));
    EXPECT_EQ(testo(conRiferimento).last(), QStringLiteral("DATA;SALDO;MOVIMENTATO"));

    // MovDezeza that cannot be emptied: the box, and neither series.
    libro.db.work().execute(QStringLiteral("DROP TABLE MovDezeza"));
    std::vector<Avviso> avvisi;
    c.chiedi = [&](const Avviso &a) {
        avvisi.push_back(a);
        return vb::vbOK;
    };
    sheet::CountedLines senzaSerie;
    EXPECT_FALSE(ScriviSerieSaldi({c, QStringLiteral("A"), QString()}, senzaSerie));
    ASSERT_EQ(avvisi.size(), 1u);
    EXPECT_EQ(avvisi[0].testo, QStringLiteral("ERRORE NELLA PULIZIA DEL TRANSITORIO"));
    EXPECT_EQ(avvisi[0].pulsanti, vb::vbOKOnly + vb::vbExclamation);
    EXPECT_EQ(avvisi[0].titolo, TitoloErrore());
    EXPECT_EQ(senzaSerie.count(), 500);
}

} // namespace
