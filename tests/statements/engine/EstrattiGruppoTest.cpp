/*
 * Drives StampaEstrattiGruppo, which values the clients of a group or pairing one by one, asks
 * whether to print each and finally shows the visit date. The database supplies only the
 * membership; valuation and display go to a fake service that logs its calls, while questions and
 * prints go to callbacks held in the request. The tests script the answers and then compare the
 * call log and the questions, so the order of the steps matters as much as their presence.
 */
#include "support/Libro.h"
#include "support/QStringPrinter.h"
#include "support/ServiziSituazioneFinti.h"

#include "platform/vb/Error.h"
#include "statements/engine/EstrattiGruppo.h"

#include <gtest/gtest.h>

using namespace nivaro;

namespace
{

// Group 7 of the clients 11 and 12, group 8 of client 13 alone, pairing 3 of client 12; the answers scripted
// in order.
class EstrattiGruppoTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        libro.membroSquadra(7, 11);
        libro.membroSquadra(7, 12);
        libro.membroSquadra(8, 13);
        libro.abbinato(3, 12);
        servizi.nomi[11] = QStringLiteral("ROSSI MARIO");
        servizi.nomi[12] = QStringLiteral("BIANCHI ANNA");
        r.dati = libro.db.dati();
        r.tipoStampa = 1;
        r.etichetta = QStringLiteral(" 7 ");
        r.dal = 45000;
        r.al = 45100;
        r.dataVisita = 44990;
        // Answers are taken in order and No is given once they run out, so a test lists them only
        // as far as it needs.
        r.chiedi = [this](const Avviso &a) {
            domande << a;
            return risposte.isEmpty() ? vb::vbNo : risposte.takeFirst();
        };
        // Logged in the same list as the service calls, so valuing and printing can be compared as
        // one sequence.
        r.stampa = [this] { servizi.chiamate << QStringLiteral("stampa"); };
    }

    testsupport::Libro libro;
    testsupport::ServiziSituazioneFinti servizi;
    RichiestaEstrattiGruppo r;
    QList<int> risposte;
    QList<Avviso> domande;
};

TEST_F(EstrattiGruppoTest, EachValuedMemberIsAskedAndPrintedOnYes)
{
    const QString pulisci = QStringLiteral("PulisciVideo"), visita = QStringLiteral("MostraVisita 44990");
    const QString primo = QStringLiteral("ValutaCliente 11 45000 45100");
    const QString secondo = QStringLiteral("ValutaCliente 12 45000 45100"), stampa = QStringLiteral("stampa");
    struct Caso {
        const char *nome;
        QList<int> risposte;
        QStringList chiamate;
    } casi[] = {
        {"No to everyone: nothing printed, the last member on screen",
         {vb::vbNo, vb::vbNo},
         {pulisci, primo, secondo, visita}},
        {"Yes to the second only", {vb::vbNo, vb::vbYes}, {pulisci, primo, secondo, stampa, visita}},
        {"Yes to both", {vb::vbYes, vb::vbYes}, {pulisci, primo, stampa, secondo, stampa, visita}},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        // The cases share one fixture, so the logs are emptied by hand before each run.
        servizi.chiamate.clear();
        domande.clear();
        risposte = c.risposte;
        EXPECT_TRUE(StampaEstrattiGruppo(r, servizi));
        EXPECT_EQ(servizi.chiamate, c.chiamate);
        ASSERT_EQ(domande.size(), 2);
        // The trailing blanks belong to the message: 24 of them follow the 16 characters of code
        // and name.
        EXPECT_EQ(domande[0].testo, QStringLiteral("Stampo Estratto Conto del Cliente\n11 - ROSSI MARIO") +
                                        QString(24, QLatin1Char(' ')));
        EXPECT_EQ(domande[0].pulsanti, vb::vbYesNo + vb::vbQuestion);
        EXPECT_EQ(domande[0].titolo, QStringLiteral("Stampa EC del Gruppo"));
    }
}

TEST_F(EstrattiGruppoTest, AGroupOfOneAndAPairing)
{
    r.etichetta = QStringLiteral("8");
    risposte = {vb::vbYes};
    EXPECT_TRUE(StampaEstrattiGruppo(r, servizi));
    EXPECT_EQ(domande.size(), 1);
    EXPECT_EQ(servizi.chiamate,
              (QStringList{QStringLiteral("PulisciVideo"), QStringLiteral("ValutaCliente 13 45000 45100"),
                           QStringLiteral("stampa"), QStringLiteral("MostraVisita 44990")}));

    // Only the questions are reset. The call log keeps growing, so the pairing is checked by its
    // last entry, and with no answer left client 12 gets the default No.
    domande.clear();
    r.tipoStampa = 2;
    r.etichetta = QStringLiteral("3");
    r.dataVisita = 0;
    EXPECT_TRUE(StampaEstrattiGruppo(r, servizi));
    ASSERT_EQ(domande.size(), 1);
    EXPECT_EQ(domande[0].titolo, QStringLiteral("Stampa EC clienti abbinati"));
    EXPECT_TRUE(domande[0].testo.contains(QStringLiteral("12 - BIANCHI ANNA")));
    EXPECT_EQ(servizi.chiamate.last(), QStringLiteral("MostraVisita 0")) << "no earlier visit: blank boxes";
}

TEST_F(EstrattiGruppoTest, SkippedMembers)
{
    // Added after 11 and 12, so code 0 comes up last in the loop.
    libro.membroSquadra(7, 0);
    servizi.valutati[11] = false; // no mandate valued
    // A single answer is enough: client 11 is valued but not asked about, so the Yes goes to
    // client 12.
    risposte = {vb::vbYes};
    EXPECT_TRUE(StampaEstrattiGruppo(r, servizi));
    ASSERT_EQ(domande.size(), 1) << "only the member with valued mandates is asked";
    EXPECT_TRUE(domande[0].testo.contains(QStringLiteral("12 - BIANCHI ANNA")));
    EXPECT_EQ(servizi.chiamate,
              (QStringList{QStringLiteral("PulisciVideo"), QStringLiteral("ValutaCliente 11 45000 45100"),
                           QStringLiteral("ValutaCliente 12 45000 45100"), QStringLiteral("stampa"),
                           QStringLiteral("MostraCliente 0"), QStringLiteral("MostraVisita 44990")}))
        << "code 0 shows its boxes and is skipped";
}

TEST_F(EstrattiGruppoTest, ALabelWithoutANumberChangesNothing)
{
    // None of these gives a usable group number, and the run returns false before it even clears
    // the screen.
    for (const char *etichetta : {"", "  ", "0", "ABC"}) {
        SCOPED_TRACE(etichetta);
        r.etichetta = QString::fromLatin1(etichetta);
        EXPECT_FALSE(StampaEstrattiGruppo(r, servizi));
    }
    r.etichetta = QStringLiteral("7");
    // A valid label is refused in the same way when the print type is neither 1 for groups nor 2
    // for pairings.
    r.tipoStampa = 0;
    EXPECT_FALSE(StampaEstrattiGruppo(r, servizi));
    EXPECT_TRUE(servizi.chiamate.isEmpty());
    EXPECT_TRUE(domande.isEmpty());
}

TEST_F(EstrattiGruppoTest, ANumberThatIsNotAWholeLabelIsBound)
{
    // The caption's number is bound: text after it cannot reach the query.
    r.etichetta = QStringLiteral("7 OR 1=1");
    EXPECT_TRUE(StampaEstrattiGruppo(r, servizi));
    // The leading 7 is read and its two members are valued; client 13 of group 8 would add a third
    // call.
    EXPECT_EQ(servizi.chiamate.filter(QStringLiteral("ValutaCliente")).size(), 2);
}

TEST_F(EstrattiGruppoTest, AFailedStatementIsSaidAndTheLoopGoesOn)
{
    // Three answers for two clients: the middle one closes the error message, which goes through
    // the same callback. Without it the message would use up the second Yes and client 12 would
    // get the default No.
    risposte = {vb::vbYes, vb::vbOK, vb::vbYes};
    int stampe = 0;
    r.stampa = [&] {
        // Fails on the first print only, so a second print proves that the loop reached client 12.
        if (++stampe == 1) throw vb::RuntimeError(3, QStringLiteral("ERRORE DI PROVA"));
    };
    EXPECT_TRUE(StampaEstrattiGruppo(r, servizi));
    EXPECT_EQ(stampe, 2);
    ASSERT_EQ(domande.size(), 3);
    EXPECT_EQ(domande[1].testo, QStringLiteral("ERRORE DI PROVA"));
    EXPECT_EQ(servizi.chiamate.last(), QStringLiteral("MostraVisita 44990"));
}

} // namespace
