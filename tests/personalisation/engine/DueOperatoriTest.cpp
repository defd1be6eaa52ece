// Two operators on one shared folder, as two processes: both save limits of their own clients at
// the same time, and the automatic personalisation runs while the other operator saves.
#include "LibroLimiti.h"
#include "data/TabelleLimiti.h"
#include "personalisation/engine/PersonalizzazioneAutomatica.h"
#include "support/AltroOperatore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

using namespace nivaro::personalizzazione;

namespace
{

constexpr int kSalvataggi = 300;
// A loaded test machine can keep a commit waiting for seconds. A refusal that does not wait (what
// a transaction that read before it wrote met) does not depend on it: a long wait keeps the test
// about that alone.
constexpr int kAttesa = 60000;

// The saves of one operator, as his limits editor makes them: the limits of clients primo ..
// primo + kSalvataggi - 1, one save each; the number that failed.
int salvaLimiti(const dao::Database &dati, int primo)
{
    int falliti = 0;
    LimitiMemorizzati l;
    l.prfMin = -5;
    l.prfMax = 15;
    for (int n = 0; n < kSalvataggi; ++n) {
        l.rendimento = n;
        try {
            const int cliente = primo + n;
            if (!testlimiti::ScriviComeLEditore(dati, cliente, LimitiLettiCliente(dati, cliente),
                                                {{QStringLiteral("M1"), l}, {kChiaveTotale, l}},
                                                testlimiti::kOggi))
                ++falliti;
        } catch (const dao::Error &) {
            ++falliti;
        }
    }
    return falliti;
}

// The clients whose limits an operator's salvaLimiti saves, from `primo`.
void clientiDellOperatore(testlimiti::Libro &libro, int primo)
{
    libro.db.esegui(
        QStringLiteral("WITH RECURSIVE n(c) AS (SELECT 1 UNION ALL SELECT c + 1 FROM n WHERE c < ?) "
                       "INSERT INTO Clienti (CliCodice, CliRagsoc) SELECT ? + c - 1, 'CLIENTE' FROM n"),
        {kSalvataggi, primo});
}

// The other operator: a process of its own with its own connection to the operational file,
// started by via(); its exit status is what `lavoro` returns (255 when it could not open).
class AltroOperatore
{
  public:
    AltroOperatore(const QString &pathDati, const std::function<int(const dao::Database &)> &lavoro)
    {
        int tubo[2];
        if (pipe(tubo) != 0) return;
        m_pid = fork();
        if (m_pid == 0) {
            close(tubo[1]);
            char c = 0;
            int esito = 255;
            if (read(tubo[0], &c, 1) == 1) {
                try {
                    dao::Workspace ws;
                    const dao::Database dati = ws.open(dao::Role::Dati, pathDati);
                    ws.setBusyTimeout(kAttesa);
                    esito = std::min(lavoro(dati), 254);
                } catch (const dao::Error &) {
                }
            }
            _exit(esito);
        }
        close(tubo[0]);
        m_via = tubo[1];
    }
    ~AltroOperatore() { fine(); }
    AltroOperatore(const AltroOperatore &) = delete;
    AltroOperatore &operator=(const AltroOperatore &) = delete;

    bool avviato() const { return m_pid > 0; }
    void via()
    {
        if (write(m_via, "x", 1) != 1) ADD_FAILURE() << "the other operator did not start";
        close(m_via);
        m_via = -1;
    }
    // The exit status of the other process.
    int fine()
    {
        if (m_via >= 0) close(m_via);
        m_via = -1;
        if (m_pid <= 0) return -1;
        int stato = 0;
        waitpid(m_pid, &stato, 0);
        m_pid = -1;
        return WIFEXITED(stato) ? WEXITSTATUS(stato) : -1;
    }

  private:
    pid_t m_pid = -1;
    int m_via = -1;
};

} // namespace

TEST(DueOperatori, SalvanoILimitiDeiLoroClientiSenzaBloccarsi)
{
    testlimiti::Libro libro;
    clientiDellOperatore(libro, 1001);
    clientiDellOperatore(libro, 2001);
    AltroOperatore altro(libro.db.pathDati(),
                         [](const dao::Database &dati) { return salvaLimiti(dati, 1001); });
    ASSERT_TRUE(altro.avviato());
    altro.via();
    const int nostri = salvaLimiti(libro.db.dati(), 2001);
    EXPECT_EQ(altro.fine(), 0) << "saves the other operator lost";
    EXPECT_EQ(nostri, 0) << "saves this operator lost";
    EXPECT_EQ(
        libro.tabella(QStringLiteral("SELECT count(*), count(DISTINCT PpCliente) FROM PersPortafoglio")),
        QStringList{QStringLiteral("%1|%2").arg(4 * kSalvataggi).arg(2 * kSalvataggi)});
}

TEST(DueOperatori, LaPersonalizzazioneAutomaticaFinisceMentreLAltroSalva)
{
    testlimiti::Libro libro;
    libro.prodotto(QStringLiteral("P1"), QStringLiteral("A"), 10);
    libro.difetti(QStringLiteral("P1"), {-5, 15, 10, 40, 6, 3, 20, 30});
    for (int c = 1; c <= 20; ++c) {
        const QString mandato = QStringLiteral("M%1").arg(c);
        libro.cliente(c);
        libro.mandato(mandato, QStringLiteral("P1"), {{c, 0}});
        libro.movimento(mandato, QStringLiteral("VER"), 100);
    }
    OpzioniPersonalizzazione o;
    o.oggi = testlimiti::kOggi;
    o.aggiorna = true;
    libro.db.workspace().setBusyTimeout(kAttesa);
    clientiDellOperatore(libro, 1001);

    AltroOperatore altro(libro.db.pathDati(),
                         [](const dao::Database &dati) { return salvaLimiti(dati, 1001); });
    ASSERT_TRUE(altro.avviato());
    altro.via();
    for (int corsa = 0; corsa < 15; ++corsa) {
        const EsitoPersonalizzazione esito = PersonalizzazioneAutomatica(libro.db.dati(), o).ElaboraClienti();
        ASSERT_FALSE(esito.errore.has_value()) << "run " << corsa << ", client " << esito.errore->cliente
                                               << ": " << esito.errore->testo.toStdString();
        EXPECT_EQ(esito.clienti, 20);
    }
    EXPECT_EQ(altro.fine(), 0) << "saves the other operator lost";
    EXPECT_EQ(libro.tabella(QStringLiteral("SELECT count(*) FROM PersPortafoglio WHERE PpCliente <= 20")),
              QStringList{QStringLiteral("20")});
}

// The automatic personalisation reads its list of clients, then writes each client's rows in a
// transaction of its own: a client the other operator, a process of his own, deleted in between and
// whose code he gave to a new client gets no rows, nor does the new one.
TEST(DueOperatori, LaPersonalizzazioneAutomaticaNonScrivePerUnClienteRifatto)
{
    testlimiti::Libro libro;
    libro.prodotto(QStringLiteral("P1"), QStringLiteral("A"), 10);
    libro.difetti(QStringLiteral("P1"), {-5, 15, 10, 40, 6, 3, 20, 30});
    for (int c = 1; c <= 2; ++c) {
        const QString mandato = QStringLiteral("M%1").arg(c);
        libro.cliente(c);
        libro.mandato(mandato, QStringLiteral("P1"), {{c, 0}});
        libro.movimento(mandato, QStringLiteral("VER"), 100);
    }
    const auto scrive = [](const char *sql) { return testsupport::ScriveSql(dao::Role::Dati, sql); };
    const auto altro = testsupport::AltroOperatoreSu(
        libro.db, {scrive("DELETE FROM Clienti WHERE CliCodice = 2"),
                   scrive("INSERT INTO Clienti (CliCodice, CliRagsoc) VALUES (2, "
                          "'NUOVO')")});
    libro.db.riapri();
    OpzioniPersonalizzazione o;
    o.oggi = testlimiti::kOggi;
    PersonalizzazioneAutomatica p(libro.db.dati(), o);
    p.impostaAvanzamento([&](std::int32_t cliente, long long) {
        if (cliente == 2) {
            EXPECT_EQ(altro->eseguiInPausa(0), QString());
            EXPECT_EQ(altro->eseguiInPausa(1), QString());
        }
        return true;
    });
    const EsitoPersonalizzazione esito = p.ElaboraClienti();
    EXPECT_FALSE(esito.errore.has_value());
    EXPECT_EQ(
        libro.tabella(QStringLiteral("SELECT PpCliente, count(*) FROM PersPortafoglio GROUP BY PpCliente")),
        QStringList{QStringLiteral("1|1")});
}
