// A writer killed in the middle of commits that span the four files, the files then opened by
// someone without the writer's work folder: every shared file holds whole transactions only, the
// same ones in each, and passes the integrity check.
#include "DaoFixture.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

constexpr int kRighePerLotto = 60;

struct File {
    dao::Role role;
    const char *path;
    const char *table;
};
// The operational and visits files in the operator's folder, the indices file beside them, the
// work file in a work folder of its own.
const File kFiles[] = {{dao::Role::Dati, "base/OP/DezuVU.mdb", "LottiDati"},
                       {dao::Role::Work, "work/OP/WorkDV.mdb", "LottiWork"},
                       {dao::Role::Visite, "base/OP/VisiteDV.mdb", "LottiVisite"},
                       {dao::Role::Indici, "base/IndiciDV.mdb", "LottiIndici"}};

void creaFile(const testsupport::TempDir &dir)
{
    dao::Workspace ws;
    for (const File &f : kFiles) {
        const QString path = dir.file(QLatin1String(f.path));
        QDir().mkpath(QFileInfo(path).absolutePath());
        dao::Workspace::createDatabase(path);
        f.role == dao::Role::Dati ? ws.open(f.role, path) : ws.attach(f.role, path);
        ws.database(f.role).runScript(
            QStringLiteral("CREATE TABLE %1 (Lotto INTEGER NOT NULL, Riga INTEGER NOT NULL, Testo TEXT(200))")
                .arg(QLatin1String(f.table)));
    }
}

void copiaFile(const testsupport::TempDir &da, const testsupport::TempDir &a)
{
    for (const File &f : kFiles) {
        const QString path = a.file(QLatin1String(f.path));
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile::copy(da.file(QLatin1String(f.path)), path);
    }
}

// The child: opens the files as the program does and commits batches into all four until killed.
[[noreturn]] void scriviFinoAllaFine(const testsupport::TempDir &dir, int pronto)
{
    int esito = 1;
    try {
        dao::Workspace ws;
        for (const File &f : kFiles) {
            const QString path = dir.file(QLatin1String(f.path));
            f.role == dao::Role::Dati ? ws.open(f.role, path) : ws.attach(f.role, path);
        }
        const QString testo(180, QLatin1Char('x'));
        for (long long lotto = 1;; ++lotto) {
            dao::Transaction t(ws);
            for (const File &f : kFiles)
                for (int riga = 0; riga < kRighePerLotto; ++riga)
                    ws.work().execute(
                        QStringLiteral("INSERT INTO %1 VALUES (?, ?, ?)").arg(QLatin1String(f.table)),
                        {lotto, riga, testo});
            t.commit();
            if (lotto == 1) (void)!write(pronto, "1", 1);
        }
    } catch (const dao::Error &) {
        esito = 2;
    }
    _exit(esito);
}

struct Lotti {
    long long righe = 0, ultimo = 0, distinti = 0;
};

} // namespace

TEST(CommitCrash, KilledMultiFileCommitsLeaveTheSharedFilesWholeWithoutTheWorkFolder)
{
    constexpr int kGiri = 30;
    int superJournalTrovati = 0;
    testsupport::TempDir vuoti;
    creaFile(vuoti);
    for (int giro = 0; giro < kGiri; ++giro) {
        SCOPED_TRACE(::testing::Message() << "giro " << giro);
        testsupport::TempDir dir;
        copiaFile(vuoti, dir);

        int tubo[2];
        ASSERT_EQ(pipe(tubo), 0);
        const pid_t figlio = fork();
        ASSERT_GE(figlio, 0);
        if (figlio == 0) {
            close(tubo[0]);
            scriviFinoAllaFine(dir, tubo[1]);
        }
        close(tubo[1]);
        char c = 0;
        const bool pronto = read(tubo[0], &c, 1) == 1;
        close(tubo[0]);
        // After the first commit, somewhere in one of the next few.
        usleep(QRandomGenerator::global()->bounded(25000u));
        kill(figlio, SIGKILL);
        int stato = 0;
        waitpid(figlio, &stato, 0);
        ASSERT_TRUE(pronto) << "the writer ended before its first commit, status " << stato;
        ASSERT_TRUE(WIFSIGNALED(stato));

        if (!QDir(dir.file(QStringLiteral("base/OP")))
                 .entryList({QStringLiteral("DezuVU.mdb-mj*")}, QDir::Files)
                 .isEmpty())
            ++superJournalTrovati;
        // The work file's journal is in the work folder too.
        EXPECT_TRUE(QDir(dir.file(QStringLiteral("work/OP")))
                        .entryList({QStringLiteral("*-mj*")}, QDir::Files)
                        .isEmpty());
        ASSERT_TRUE(QDir().rename(dir.file(QStringLiteral("work")), dir.file(QStringLiteral("altrove"))));

        dao::Workspace ws;
        std::optional<long long> ultimo;
        for (const File &f : kFiles) {
            if (f.role == dao::Role::Work) continue;
            SCOPED_TRACE(f.table);
            const QString path = dir.file(QLatin1String(f.path));
            f.role == dao::Role::Dati ? ws.open(f.role, path) : ws.attach(f.role, path);
            const dao::Database db = ws.database(f.role);
            const dao::CheckResult check = db.quickCheck(10000);
            EXPECT_TRUE(check.ok()) << check.problems.join(QLatin1Char('\n')).toStdString();
            dao::Recordset rs = db.openRecordset(
                QStringLiteral("SELECT count(*), coalesce(max(Lotto), 0), count(DISTINCT Lotto) "
                               "FROM %1")
                    .arg(QLatin1String(f.table)),
                dao::RecordsetType::Snapshot);
            const Lotti l{rs.field(0).toLong(), rs.field(1).toLong(), rs.field(2).toLong()};
            EXPECT_EQ(l.distinti, l.ultimo);
            EXPECT_EQ(l.righe, l.ultimo * kRighePerLotto);
            if (!ultimo) ultimo = l.ultimo;
            EXPECT_EQ(l.ultimo, *ultimo) << "the files hold different transactions";
        }
        EXPECT_GE(ultimo.value_or(0), 1);
    }
    // The kills must have hit commits in flight, or the test proves nothing.
    EXPECT_GT(superJournalTrovati, 0);
    RecordProperty("kills_during_multi_file_commit", superJournalTrovati);
}
