// The automatic personalisation over a small book: who qualifies, what each mandate gets, mode 1
// refresh, joint mandates counted for every holder, a failing client rolled back.
#include "personalisation/engine/PersonalizzazioneAutomatica.h"
#include "LibroLimiti.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace nivaro::personalizzazione;
using testlimiti::Libro;

namespace
{

// GoogleTest makes a new fixture, and so a new book, for each test: one may empty a table or add a
// trigger without touching the others. The balances are 1100 for client 1, 100 for client 2 and
// 5000 each for clients 3 and 4; clients 5 and 6 have nothing that counts. The minimums of 0, 100
// and 1000 used below pick out different groups of them.
class Automatica : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        libro.prodotto(QStringLiteral("P1"), QStringLiteral("A"), 10);
        libro.prodotto(QStringLiteral("P2"), QStringLiteral("B"), 5);
        // P2 gets no default limits on purpose: the mandates on it, M2 and M4, are still
        // personalised, but with zeros.
        libro.difetti(QStringLiteral("P1"), {-5, 15, 10, 40, 6, 3, 20, 30});
        for (int c = 1; c <= 6; ++c)
            libro.cliente(c);
        // Client 1: M1 100 units x 10 and M2 20 x 5 = 1100.
        libro.mandato(QStringLiteral("M1"), QStringLiteral("P1"), {{1, 0}});
        libro.mandato(QStringLiteral("M2"), QStringLiteral("P2"), {{1, 0}});
        libro.movimento(QStringLiteral("M1"), QStringLiteral("VER"), 120);
        libro.movimento(QStringLiteral("M1"), QStringLiteral("RIS"), 20);
        libro.movimento(QStringLiteral("M2"), QStringLiteral("VER"), 20);
        // Client 2: exactly 100.
        libro.mandato(QStringLiteral("M3"), QStringLiteral("P1"), {{2, 0}});
        libro.movimento(QStringLiteral("M3"), QStringLiteral("VER"), 10);
        // Clients 3 and 4 hold M4 jointly (4 as the linked holder of 3): 1000 x 5.
        libro.mandato(QStringLiteral("M4"), QStringLiteral("P2"), {{3, 0}, {4, 3}});
        libro.movimento(QStringLiteral("M4"), QStringLiteral("VER"), 1000);
        // Client 5: units that net to zero at three decimals.
        libro.mandato(QStringLiteral("M5"), QStringLiteral("P1"), {{5, 0}});
        // The 0.0004 units left would be worth 0.004 at price 10, which is above a minimum of 0.
        // Client 5 stays out only because units are rounded to three decimals first.
        libro.movimento(QStringLiteral("M5"), QStringLiteral("VER"), 10.0004);
        libro.movimento(QStringLiteral("M5"), QStringLiteral("RIS"), 10);
        // Client 6 has movements only in the other company's table.
        libro.mandato(QStringLiteral("M6"), QStringLiteral("P1"), {{6, 0}});
        libro.movimento(QStringLiteral("M6"), QStringLiteral("VER"), 50, QStringLiteral("Movimenti_AZ"));
    }

    // The minimum is exclusive: a balance of exactly 100 does not pass a minimum of 100.
    // `aggiorna` keeps its default, with which existing rows are left alone.
    OpzioniPersonalizzazione opzioni(double minimo) const
    {
        OpzioniPersonalizzazione o;
        o.saldoMinimo = minimo;
        o.oggi = testlimiti::kOggi;
        return o;
    }

    // The expected strings depend on this column order and on the sorting: "1|M1|-5|40|6|30|45000"
    // is client, mandate, four of the eight limits and the date.
    QStringList righe() const
    {
        return libro.tabella(
            QStringLiteral("SELECT PpCliente, PpMandato, PpPercPrfMin, PpPercAlcMax, PpPercRendim, "
                           "PpPercVarSup, PpData FROM PersPortafoglio ORDER BY PpCliente, PpMandato"));
    }

    Libro libro;
};

TEST_F(Automatica, ChiSuperaIlMinimoRiceveIDifettiDeiProdotti)
{
    // M4 is held by 3 and, through a linked holder row, by 4: it counts in full for both. Client
    // 6's movements are only in another company's table: the run reads "Movimenti" alone.
    const struct {
        const char *nome;
        double minimo;
        QStringList attese;
    } casi[] = {
        {.nome = "minimo 100: il cliente 2 a 100 resta fuori, M4 per i due intestatari",
         .minimo = 100,
         .attese = {"1|M1|-5|40|6|30|45000", "1|M2|0|0|0|0|45000", "3|M4|0|0|0|0|45000",
                    "4|M4|0|0|0|0|45000"}},
        {.nome = "minimo 0: quote nette a zero non contano",
         .minimo = 0,
         .attese = {"1|M1|-5|40|6|30|45000", "1|M2|0|0|0|0|45000", "2|M3|-5|40|6|30|45000",
                    "3|M4|0|0|0|0|45000", "4|M4|0|0|0|0|45000"}},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        // Both cases share one book. Without this the second run would find the rows of the first
        // and count one new mandate, M3, where five are expected.
        libro.db.esegui(QStringLiteral("DELETE FROM PersPortafoglio"));
        PersonalizzazioneAutomatica motore(libro.db.dati(), opzioni(c.minimo));
        const EsitoPersonalizzazione esito = motore.ElaboraClienti();
        EXPECT_FALSE(esito.errore.has_value());
        EXPECT_EQ(righe(), c.attese);
        // The count is of rows, so the joint mandate M4 counts once for each holder.
        EXPECT_EQ(esito.nuoviMandati, c.attese.size());
    }
}

TEST_F(Automatica, Modo1AggiornaSoloRendimentoEVarianza)
{
    // The values differ from P1's defaults and the date from today's, so that any column the run
    // overwrites shows up.
    libro.riga(1, QStringLiteral("M1"), {1, 2, 3, 4, 9, 9, 9, 9, 5, 7}, 38000);
    // 1000 lets in clients 1, 3 and 4 and leaves out client 2 with his 100.
    OpzioniPersonalizzazione o = opzioni(1000);
    PersonalizzazioneAutomatica(libro.db.dati(), o).ElaboraClienti();
    // Without the tick the existing row is left alone.
    EXPECT_EQ(righe(), (QStringList{"1|M1|1|4|9|9|38000", "1|M2|0|0|0|0|45000", "3|M4|0|0|0|0|45000",
                                    "4|M4|0|0|0|0|45000"}));

    o.aggiorna = true;
    // The first run added the three missing rows, so this one finds all four in place: nothing
    // new, four updated.
    const EsitoPersonalizzazione esito = PersonalizzazioneAutomatica(libro.db.dati(), o).ElaboraClienti();
    EXPECT_EQ(esito.clienti, 3);
    EXPECT_EQ(esito.nuoviMandati, 0);
    EXPECT_EQ(esito.mandatiAggiornati, 4);
    // Return and variance figures go from 9 to P1's 6, 3, 20 and 30. The limits 1 to 4, the old
    // date and the two PpAdegua values stay as they were.
    EXPECT_EQ(
        libro.tabella(QStringLiteral("SELECT PpPercPrfMin, PpPercPrfMax, PpPercAlcMin, PpPercAlcMax, "
                                     "PpPercRendim, PpPercVarian, PpPercVarInf, PpPercVarSup, PpData, "
                                     "PpAdeguaMin, PpAdeguaMax FROM PersPortafoglio WHERE PpMandato = 'M1'")),
        QStringList{"1|2|3|4|6|3|20|30|38000|5|7"});
    EXPECT_EQ(
        TestoRiepilogo(esito),
        QStringLiteral(
            "Elaborati 3 Clienti\nNuovi Mandati personalizzati = 0\nMandati  esistenti  aggiornati = 4"));
}

TEST_F(Automatica, UnClienteCheFallisceVieneAnnullatoEFermaLaCorsa)
{
    // ABORT undoes only the failing insert and leaves the transaction open, so M1's row disappears
    // only if the run itself rolls the client back.
    libro.db.esegui(
        QStringLiteral("CREATE TRIGGER guasto BEFORE INSERT ON PersPortafoglio WHEN NEW.PpMandato = 'M2' "
                       "BEGIN SELECT RAISE(ABORT, 'guasto'); END"));
    // With a minimum of 0 clients 2, 3 and 4 qualify as well; the empty table below therefore also
    // shows that the run stops at the first failure.
    PersonalizzazioneAutomatica motore(libro.db.dati(), opzioni(0));
    const EsitoPersonalizzazione esito = motore.ElaboraClienti();
    ASSERT_TRUE(esito.errore.has_value());
    EXPECT_EQ(esito.errore->cliente, 1);
    // M1 was written before M2 failed: it went with the rest of the client's rows.
    EXPECT_TRUE(righe().isEmpty());
    // Counts are taken for committed clients only, so M1's short-lived row is not among the new
    // mandates.
    EXPECT_EQ(esito.clienti, 0);
    EXPECT_EQ(esito.nuoviMandati, 0);
}

TEST_F(Automatica, AvanzamentoEArrestoTraUnClienteEAltro)
{
    std::vector<std::int32_t> visti;
    PersonalizzazioneAutomatica motore(libro.db.dati(), opzioni(100));
    // Called before a client's rows are written, with a running number that starts at 1 and counts
    // qualifying clients. Returning false stops the run before that client: client 1 gets true,
    // client 3 gets false and is left without rows.
    motore.impostaAvanzamento([&](std::int32_t cliente, long long numero) {
        visti.push_back(cliente);
        EXPECT_EQ(numero, static_cast<long long>(visti.size()));
        return visti.size() < 2;
    });
    const EsitoPersonalizzazione esito = motore.ElaboraClienti();
    EXPECT_TRUE(esito.interrotto);
    EXPECT_EQ(visti, (std::vector<std::int32_t>{1, 3}));
    EXPECT_EQ(righe(), (QStringList{"1|M1|-5|40|6|30|45000", "1|M2|0|0|0|0|45000"}));
    // Only the client completed before the stop is counted, and the line on updated mandates is
    // absent here.
    EXPECT_EQ(TestoRiepilogo(esito), QStringLiteral("Elaborati 1 Clienti\nNuovi Mandati personalizzati = 2"));
}

TEST_F(Automatica, SenzaMovimentiNienteDaDire)
{
    // Client 6's movement in the other table remains, and the run must still report that it found
    // none.
    libro.db.esegui(QStringLiteral("DELETE FROM Movimenti"));
    const EsitoPersonalizzazione esito =
        PersonalizzazioneAutomatica(libro.db.dati(), opzioni(0)).ElaboraClienti();
    EXPECT_TRUE(esito.nessunMovimento);
    EXPECT_EQ(TestoRiepilogo(esito), QStringLiteral("Personalizzato nessun Cliente"));
}

// Another operator holds the operational file while the run reaches a client: our connection's
// waits are scripted, so the lock lasts as many of the run's tries as the case says.
TEST_F(Automatica, UnClienteBloccatoDaUnAltroOperatoreVieneRiprovato)
{
    // `tentativiBloccati` is how many of the run's tries are refused before the lock is let go.
    struct Caso {
        const char *nome;
        int tentativiBloccati;
        bool completa;
    };
    const Caso casi[] = {
        {"il blocco finisce al secondo tentativo", 1, true},
        {"il blocco dura piu' dei tentativi", dao::kLockedAttempts + 3, false},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        libro.db.esegui(QStringLiteral("DELETE FROM PersPortafoglio"));
        dao::Workspace altro;
        altro.open(dao::Role::Dati, libro.db.pathDati());
        // This open transaction is the lock the run meets; it lasts until the handler below, or
        // the cleanup after the run, rolls it back.
        altro.beginTrans();
        struct Attese {
            dao::Workspace &altro;
            int bloccati;
            int tentativi = 0;
        } attese{altro, c.tentativiBloccati};
        // SQLite passes the number of earlier calls for the same wait, so 0 marks a new try.
        // Returning 0 makes that try fail as busy, and 1 makes SQLite try the lock again. With one
        // blocked try, the first is refused; on the second the count is 2, the other transaction
        // is rolled back and the same try goes through. The lambda captures nothing because it
        // must convert to a C function pointer, so its state comes through `p`.
        sqlite3_busy_handler(
            libro.db.workspace().handle(),
            [](void *p, int volta) {
                auto &a = *static_cast<Attese *>(p);
                if (volta == 0) ++a.tentativi;
                if (a.tentativi <= a.bloccati) return 0;
                if (a.altro.transactionDepth() > 0) a.altro.rollback();
                return 1;
            },
            &attese);
        const EsitoPersonalizzazione esito =
            PersonalizzazioneAutomatica(libro.db.dati(), opzioni(100)).ElaboraClienti();
        // A connection has a single busy handler, and setting a timeout replaces it. This must
        // happen before `attese` goes out of scope, since the connection lives on and would keep a
        // pointer to it.
        libro.db.workspace().setBusyTimeout(5000);
        // When the run gave up, the handler never released the lock; it is dropped here so that it
        // does not outlast the case.
        if (altro.transactionDepth() > 0) altro.rollback();
        if (c.completa) {
            EXPECT_FALSE(esito.errore.has_value());
            EXPECT_EQ(attese.tentativi, 2);
            EXPECT_EQ(esito.clienti, 3);
            EXPECT_EQ(righe().size(), 4);
        } else {
            ASSERT_TRUE(esito.errore.has_value());
            EXPECT_EQ(esito.errore->cliente, 1);
            EXPECT_EQ(esito.errore->numero, dao::err::Locked);
            // The script would have refused three more tries, so it is the run that gives up, and
            // it does so on the first client without going on to the next.
            EXPECT_EQ(attese.tentativi, dao::kLockedAttempts);
            EXPECT_TRUE(righe().isEmpty());
        }
    }
}

} // namespace
