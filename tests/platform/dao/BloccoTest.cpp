// Two programs writing the same files: a write transaction takes its locks as it begins, so it is
// never refused midway for what it read; a work-only one leaves the shared files to the others; a
// unit of a long run that met a lock is tried again a bounded number of times.
#include "DaoFixture.h"

#include <optional>

namespace
{

// The same files opened by another program, waiting only briefly for a held file.
class AltroProgramma
{
  public:
    explicit AltroProgramma(const testsupport::TempDir &dir)
    {
        ws.open(dao::Role::Dati, dir.file(QStringLiteral("DezuVU.mdb")));
        ws.attach(dao::Role::Work, dir.file(QStringLiteral("WorkDV.mdb")));
        ws.setBusyTimeout(20);
    }
    void aggiunge(int codice) const
    {
        ws.dati().execute(QStringLiteral("INSERT INTO Clienti (CliCodice) VALUES (?)"), {codice});
    }
    dao::Workspace ws;
};

} // namespace

TEST_F(DaoFixture, AWriteTransactionIsRefusedAtItsStartNeverMidway)
{
    addCliente(1, QStringLiteral("ROSSI"));
    AltroProgramma altro(dir);
    ws.setBusyTimeout(20);
    {
        dao::Transaction nostra(ws);
        // What the transaction reads it may write afterwards, whoever tries to write meanwhile.
        EXPECT_EQ(count(QStringLiteral("Clienti")), 1);
        std::optional<dao::Transaction> loro;
        EXPECT_EQ(errorOf([&] {
                      loro.emplace(altro.ws);
                      altro.aggiunge(2);
                  }),
                  dao::err::Locked);
        EXPECT_EQ(errorOf([&] { addCliente(3, QStringLiteral("VERDI")); }), 0);
        loro.reset();
        nostra.commit();
    }
    // The other program, refused before it wrote anything, succeeds on its next try.
    EXPECT_EQ(errorOf([&] {
                  dao::Transaction loro(altro.ws);
                  altro.aggiunge(2);
                  loro.commit();
              }),
              0);
    EXPECT_EQ(count(QStringLiteral("Clienti")), 3);

    // The other program's transaction began first: ours waits for it and is refused at its start,
    // with nothing of it written.
    {
        dao::Transaction loro(altro.ws);
        EXPECT_EQ(errorOf([&] {
                      dao::Transaction nostra(ws);
                      addCliente(4, QStringLiteral("NERI"));
                      nostra.commit();
                  }),
                  dao::err::Locked);
        EXPECT_EQ(ws.transactionDepth(), 0);
    }
    EXPECT_EQ(count(QStringLiteral("Clienti")), 3);
}

TEST_F(DaoFixture, AWorkOnlyTransactionLeavesTheSharedFilesToOthers)
{
    AltroProgramma altro(dir);
    dao::Transaction lavoro(ws.work(), dao::workOnly);
    ws.work().execute(QStringLiteral("INSERT INTO PrtCorpo (CCampo1) VALUES ('x')"));
    EXPECT_EQ(errorOf([&] { altro.aggiunge(7); }), 0);
    lavoro.commit();
    EXPECT_EQ(count(QStringLiteral("Clienti")), 1);
    EXPECT_EQ(count(QStringLiteral("PrtCorpo")), 1);
}

TEST(RetryWhileLocked, TriesALockedStepAgainUpToTheBound)
{
    struct Caso {
        const char *nome;
        int fallimenti; // failures before the step works
        int numero;     // the error they raise
        int tentativi;  // bound
        int chiamate;   // calls expected
        int errore;     // error expected out, 0 none
    };
    const Caso casi[] = {
        {"works at once", 0, dao::err::Locked, 6, 1, 0},
        {"locked twice, then works", 2, dao::err::Locked, 6, 3, 0},
        {"locked on the last try allowed", 5, dao::err::Locked, 6, 6, 0},
        {"locked beyond the bound", 9, dao::err::Locked, 6, 6, dao::err::Locked},
        {"another error is not tried again", 3, dao::err::DuplicateKey, 6, 1, dao::err::DuplicateKey},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        int chiamate = 0;
        const int errore = errorOf([&] {
            const int valore = dao::retryWhileLocked(
                [&] {
                    if (++chiamate <= c.fallimenti) throw dao::Error(c.numero, QStringLiteral("x"));
                    return 42;
                },
                c.tentativi);
            EXPECT_EQ(valore, 42);
        });
        EXPECT_EQ(errore, c.errore);
        EXPECT_EQ(chiamate, c.chiamate);
    }
}
