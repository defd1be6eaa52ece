// Two copies of the program on one operator's files, as two processes (the client situation
// starts the second one): each works on a work file of its own made when it starts, so the work
// tables one empties and refills are never those the other's screens and prints read, while the
// tables of lasting state (the check's list) stay in the operator's work file, shared by both.
#include "data/AmbienteDati.h"
#include "data/ClassiTabelle.h"
#include "data/DataBase.h"
#include "data/Schema.h"
#include "platform/dao/Guardia.h"
#include "support/AltroOperatore.h"
#include "support/QStringPrinter.h"
#include "support/SenzaPrivilegi.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLockFile>
#include <QRegularExpression>
#include <map>
#include <sys/wait.h>
#include <unistd.h>

using namespace nivaro;

namespace
{

class DueCopieProgrammaTest : public testdati::AmbienteDati
{
  protected:
    QStringList mandatiDelControllo(const dao::Database &work)
    {
        QStringList m;
        dao::Recordset rs =
            work.openRecordset(QStringLiteral("SELECT MovMandato FROM MovCkPersCli ORDER BY MovCodice"),
                               dao::RecordsetType::Snapshot);
        for (; !rs.eof(); rs.moveNext())
            m << rs.field(0).toString();
        return m;
    }
};

TEST_F(DueCopieProgrammaTest, LaSecondaCopiaNonRiscriveLeTabelleDiLavoroDellaPrima)
{
    const QString rapporto = fx->dir.file(QStringLiteral("seconda.txt"));
    fx->chiudi();
    testsupport::AltroOperatore seconda(
        [](dao::Workspace &) {
            testsupport::ScriptedDialogs nessunBox;
            if (!ApriDataBase(MostraAvviso)) throw dao::Error(0, QStringLiteral("apertura non riuscita"));
        },
        {
            // The check, run for client 2, empties and refills its movements.
            [](dao::Workspace &) {
                dao::Transaction t(gDbWork, dao::workOnly);
                gDbWork.execute(QStringLiteral("DELETE FROM MovCkPersCli"));
                gDbWork.execute(
                    QStringLiteral("INSERT INTO MovCkPersCli (MovCodice, MovMandato) VALUES (7, 'C2-A')"));
                t.commit();
            },
            [rapporto](dao::Workspace &) {
                QFile f(rapporto);
                if (!f.open(QIODevice::WriteOnly)) throw dao::Error(0, QStringLiteral("rapporto"));
                f.write(gDbWork.path().toUtf8() + '\n');
                dao::Recordset rs = gDbWork.openRecordset(
                    QStringLiteral("SELECT MovMandato FROM MovCkPersCli"), dao::RecordsetType::Snapshot);
                for (; !rs.eof(); rs.moveNext())
                    f.write(rs.field(0).toString().toUtf8() + '\n');
            },
        });

    // The first copy: the check for client 1 has filled its movements.
    apri();
    esegui(
        QStringLiteral("INSERT INTO MovCkPersCli (MovCodice, MovMandato) VALUES (1, 'C1-A'), (2, 'C1-B')"));
    const QString propria = gDbWork.path();
    ASSERT_NE(propria, fx->pathWork());

    ASSERT_EQ(seconda.esegui(0), QString());
    ASSERT_EQ(seconda.esegui(1), QString());
    QFile f(rapporto);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList righe = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(righe.size(), 2);
    EXPECT_NE(righe[0], fx->pathWork());
    EXPECT_NE(righe[0], propria);
    EXPECT_EQ(righe[1], "C2-A");
    // The first copy's print still reads its own client's rows.
    EXPECT_EQ(mandatiDelControllo(gDbWork), (QStringList{"C1-A", "C1-B"}));

    // Reopened by the first copy, the work file is still its own.
    ChiudiDataBase();
    apri();
    EXPECT_EQ(gDbWork.path(), propria);
    EXPECT_EQ(mandatiDelControllo(gDbWork), (QStringList{"C1-A", "C1-B"}));
}

// Every file under a folder, hidden ones included, with a digest of its content.
std::map<QString, QByteArray> fileSotto(const QString &cartella)
{
    std::map<QString, QByteArray> file;
    QDirIterator it(cartella, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        QFile q(f);
        file[f] = q.open(QIODevice::ReadOnly)
                      ? QCryptographicHash::hash(q.readAll(), QCryptographicHash::Sha1)
                      : QByteArray("?");
    }
    return file;
}

QStringList cartelleSotto(const QString &cartella)
{
    QStringList c;
    QDirIterator it(cartella, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        c << it.next();
    c.sort();
    return c;
}

// A copy of the program whose process is gone, as one that crashed leaves its own work file:
// the file, its mark naming that process, and the mark of its session. Returns the file.
QString copiaMorta(const QString &cartella, const QString &base = QStringLiteral("WorkDV"))
{
    QDir().mkpath(cartella);
    int canale[2];
    if (pipe(canale) != 0) return {};
    const pid_t figlio = fork();
    if (figlio == 0) {
        const QString file = cartella + QLatin1Char('/') + base + QLatin1Char('.') +
                             QString::number(getpid()) + QStringLiteral(".mdb");
        QLockFile segno(file + QStringLiteral(".inuso"));
        segno.lock();
        QFile f(file);
        if (f.open(QIODevice::WriteOnly)) f.write("lavoro");
        QFile s(file + QStringLiteral(".sessione"));
        if (s.open(QIODevice::WriteOnly)) s.write("");
        const char fatto = 1;
        (void)!write(canale[1], &fatto, 1);
        _exit(0); // no unlock: the marks stay
    }
    close(canale[1]);
    char fatto = 0;
    (void)!read(canale[0], &fatto, 1);
    close(canale[0]);
    waitpid(figlio, nullptr, 0);
    return cartella + QLatin1Char('/') + base + QLatin1Char('.') + QString::number(figlio) +
           QStringLiteral(".mdb");
}

QString cartellaCopie(const QString &work)
{
    return QFileInfo(work).absolutePath() + QStringLiteral("/.WorkDV.copie");
}

// The check's list keeps what a second copy analysed: after the second copy ended, the first one
// shows it, and so does the next start.
TEST_F(DueCopieProgrammaTest, LaListaDelControlloEDiTutteLeCopie)
{
    fx->riapri();
    // Listed as the check lists them: with the identity of each client's record.
    fx->esegui(
        QStringLiteral("INSERT INTO Clienti (CliCodice, CliRagsoc) VALUES (1, 'ROSSI'), (2, 'BIANCHI')"));
    fx->esegui(QStringLiteral("INSERT INTO CliCkPersCli (CliCodice, CliRagsoc, CliCheck, CliRiga) SELECT "
                              "CliCodice, CliRagsoc, ' ', rowid FROM Clienti"));
    fx->chiudi();
    testsupport::AltroOperatore seconda(
        [](dao::Workspace &) {
            testsupport::ScriptedDialogs nessunBox;
            if (!ApriDataBase(MostraAvviso)) throw dao::Error(0, QStringLiteral("apertura non riuscita"));
        },
        {
            [](dao::Workspace &) {
                // The check's outcome for a client, written as the check writes it (its bulk job).
                const dao::ScritturaDichiarata esito("EsitoControlloCliente");
                dao::Transaction t(gDbWork, dao::workOnly);
                gDbWork.execute(QStringLiteral("UPDATE CliCkPersCli SET CliCheck = 'C', CliSaldo = 250 "
                                               "WHERE CliCodice = 2"));
                t.commit();
            },
            [](dao::Workspace &) {
                ChiudiDataBase();
                LasciaFileLavoro();
            },
        });
    apri();
    ASSERT_EQ(seconda.esegui(0), QString());
    ASSERT_EQ(seconda.esegui(1), QString());
    const auto lista = [] {
        QStringList r;
        for (dao::Cursor c = gDbWork.openCursor(
                 QStringLiteral("SELECT CliCodice, CliCheck, CliSaldo FROM CliCkPersCli ORDER BY CliCodice"));
             !c.eof(); c.moveNext())
            r << c.field(0).toString() + QLatin1Char('|') + c.field(1).toString() + QLatin1Char('|') +
                     c.field(2).toString();
        return r;
    };
    const QStringList attesa{"1| |", "2|C|250"};
    EXPECT_EQ(lista(), attesa);
    ChiudiDataBase();
    apri();
    EXPECT_EQ(lista(), attesa);
    // Only this copy's own work file is left beside the operator's.
    EXPECT_EQ(QDir(cartellaCopie(fx->pathWork()))
                  .entryList(QDir::Files | QDir::Hidden)
                  .filter(QRegularExpression("\\.mdb$")),
              QStringList{QFileInfo(gDbWork.path()).fileName()});
}

// A start removes the work files copies of the program left when they ended without closing,
// and nothing else: files of the user's beside the operator's work file stay as they are, whatever
// their names. The next start then reads the files whole, as after any session that did not end.
TEST_F(DueCopieProgrammaTest, UnAvvioTogliSoloLeCopieAbbandonateDelProgramma)
{
    fx->chiudi();
    const QString cartella = QFileInfo(fx->pathWork()).absolutePath();
    for (const char *nome : {"WorkDV.copia.mdb", "WorkDV.2026-12-01.mdb", "WorkDV.20261201.mdb",
                             "WorkDV.123.mdb", "WorkDV.123.mdb.inuso"})
        ASSERT_TRUE(QFile::copy(fx->pathWork(), cartella + QLatin1Char('/') + QString::fromLatin1(nome)));
    // Left by copies that are gone: one of an earlier version beside the work file, one in the
    // program's own folder.
    const QString vecchia = copiaMorta(cartella);
    const QString abbandonata = copiaMorta(cartellaCopie(fx->pathWork()));
    // A file the user put in the program's folder under a name it gives, without its mark.
    const QString senzaSegno = cartellaCopie(fx->pathWork()) + QStringLiteral("/WorkDV.1.mdb");
    ASSERT_TRUE(QFile::copy(fx->pathWork(), senzaSegno));
    const auto prima = fileSotto(fx->cartella());

    apri();
    auto dopo = fileSotto(fx->cartella());
    for (const auto &[file, impronta] : prima) {
        // The work folder's files (the other files are the installation's).
        if (!file.startsWith(cartella)) continue;
        const bool delProgramma = file.startsWith(vecchia) || file.startsWith(abbandonata);
        if (delProgramma) {
            EXPECT_EQ(dopo.count(file), 0U) << file.toStdString();
        } else {
            ASSERT_EQ(dopo.count(file), 1U) << file.toStdString();
            if (!file.endsWith(QLatin1String("WorkDV.mdb"))) {
                EXPECT_EQ(dopo[file], impronta) << file.toStdString();
            }
        }
    }
    EXPECT_TRUE(QFileInfo::exists(senzaSegno));
}

// A start refused because a file cannot be used leaves every file of the installation as it was:
// no work file of its own, no mark, no folder.
TEST_F(DueCopieProgrammaTest, UnAvvioRifiutatoLasciaIFileComErano)
{
    struct Caso {
        const char *nome;
        QByteArray contenuto;
    };
    const Caso casi[] = {
        {"vuoto", QByteArray()},
        {"non un database", QByteArray("questo non e' un database").repeated(200)},
        {"Access", QByteArray("\x00\x01\x00\x00Standard Jet DB\x00", 20) + QByteArray(2000, '\0')},
    };
    fx->chiudi();
    for (const QString &file : {fx->pathDati(), fx->pathWork(), fx->pathVisite()}) {
        for (const Caso &c : casi) {
            SCOPED_TRACE(file.toStdString() + " " + c.nome);
            const QString salvato = file + QStringLiteral(".salvato");
            ASSERT_TRUE(QFile::copy(file, salvato));
            {
                QFile f(file);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
                f.write(c.contenuto);
            }
            const auto prima = fileSotto(fx->cartella());
            const QStringList cartellePrima = cartelleSotto(fx->cartella());
            testsupport::ScriptedDialogs box;
            box.answer(forms::vbRetry);
            box.answer(forms::vbCancel);
            EXPECT_FALSE(ApriDataBase(MostraAvviso));
            EXPECT_EQ(box.boxes().size(), 2U);
            EXPECT_EQ(fileSotto(fx->cartella()), prima);
            EXPECT_EQ(cartelleSotto(fx->cartella()), cartellePrima);
            QFile::remove(file);
            ASSERT_TRUE(QFile::rename(salvato, file));
        }
    }
}

// A second copy that cannot make its own work file, neither beside the operator's nor in the
// temporary folder, says so and does not start: it never works on the first copy's.
TEST_F(DueCopieProgrammaTest, SenzaIlSuoFileLaSecondaCopiaNonParte)
{
    const QString chiusa = fx->dir.file(QStringLiteral("temporanea"));
    ASSERT_TRUE(QDir().mkpath(chiusa));
    fx->chiudi();
    testsupport::AltroOperatore seconda(
        [chiusa](dao::Workspace &) {
            qputenv("TMPDIR", chiusa.toUtf8());
            testsupport::SenzaPrivilegi utenteComune;
            testsupport::ScriptedDialogs box;
            box.answer(forms::vbCancel);
            const bool aperto = ApriDataBase(MostraAvviso);
            throw dao::Error(0, (aperto ? QStringLiteral("aperto: ") + gDbWork.path() : QString()) +
                                    QStringLiteral(" | ") +
                                    (box.boxes().empty() ? QString() : box.lastBox().prompt));
        },
        {[](dao::Workspace &) {}});
    apri();
    esegui(QStringLiteral("INSERT INTO MovCkPersCli (MovCodice, MovMandato) VALUES (1, 'C1-A')"));
    const QString propria = gDbWork.path();
    const QString copie = cartellaCopie(fx->pathWork());
    const auto permessi = QFile::permissions(copie);
    const auto permessiTmp = QFile::permissions(chiusa);
    ASSERT_TRUE(QFile::setPermissions(copie, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    ASSERT_TRUE(QFile::setPermissions(chiusa, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    const auto prima = fileSotto(fx->cartella());
    const QString esito = seconda.esegui(0);
    QFile::setPermissions(copie, permessi);
    QFile::setPermissions(chiusa, permessiTmp);
    EXPECT_FALSE(esito.startsWith(QLatin1String("aperto"))) << esito.toStdString();
    EXPECT_TRUE(esito.contains(QStringLiteral("IMPOSSIBILE CREARE IL DATABASE DI LAVORO DI QUESTA COPIA DEL "
                                              "PROGRAMMA\n") +
                               copie))
        << esito.toStdString();
    EXPECT_EQ(fileSotto(fx->cartella()), prima);
    EXPECT_EQ(gDbWork.path(), propria);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM MovCkPersCli WHERE MovMandato = 'C1-A'")), 1);
}

// With the folder beside the operator's work file refused and no temporary folder (one that is not
// there), the copy does not start: its work file goes nowhere else, the root least of all.
TEST_F(DueCopieProgrammaTest, SenzaCartellaTemporaneaLaCopiaNonParte)
{
    fx->chiudi();
    const QString copie = cartellaCopie(fx->pathWork());
    ASSERT_TRUE(QDir(copie).removeRecursively());
    {
        QFile occupata(copie); // a file where the folder would go: refused even to a superuser
        ASSERT_TRUE(occupata.open(QIODevice::WriteOnly));
    }
    const QString manca = fx->dir.file(QStringLiteral("non-esiste"));
    const auto nellaRadice = [] {
        return QDir(QStringLiteral("/"))
            .entryList({QStringLiteral(".WorkDV.copie*")}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    };
    const QStringList primaRadice = nellaRadice();
    testsupport::AltroOperatore copia(
        [manca](dao::Workspace &) {
            qputenv("TMPDIR", manca.toUtf8());
            testsupport::ScriptedDialogs box;
            box.answer(forms::vbCancel);
            const bool aperto = ApriDataBase(MostraAvviso);
            throw dao::Error(0, (aperto ? QStringLiteral("aperto: ") + gDbWork.path() : QString()) +
                                    QStringLiteral(" | ") +
                                    (box.boxes().empty() ? QString() : box.lastBox().prompt));
        },
        {[](dao::Workspace &) {}});
    const QString esito = copia.esegui(0);
    // Made by a copy that should not have started: not left in the root.
    const QStringList dopo = nellaRadice();
    for (const QString &n : dopo)
        if (!primaRadice.contains(n)) QDir(QStringLiteral("/") + n).removeRecursively();
    EXPECT_FALSE(esito.startsWith(QLatin1String("aperto"))) << esito.toStdString();
    EXPECT_TRUE(esito.contains(
        QStringLiteral("IMPOSSIBILE CREARE IL DATABASE DI LAVORO DI QUESTA COPIA DEL PROGRAMMA\n") + copie))
        << esito.toStdString();
    EXPECT_EQ(dopo, primaRadice);
    QFile::remove(copie);
}

// Every table of the four scripts is classed, once.
TEST(ClassiTabelle, OgniTabellaDegliSchemiHaLaSuaClasse)
{
    std::map<QString, int> classi;
    for (const ClasseTabella &c : ClassiTabelle())
        ++classi[c.schema + QLatin1Char('/') + c.nome];
    std::map<QString, int> schemi;
    static const QRegularExpression crea(QStringLiteral("^CREATE TABLE (\\w+)"),
                                         QRegularExpression::MultilineOption);
    for (const char *file : {"DezuVU.sql", "WorkDV.sql", "VisiteDV.sql", "IndiciDV.sql"})
        for (auto it = crea.globalMatch(TestoSchema(QString::fromLatin1(file))); it.hasNext();)
            ++schemi[QString::fromLatin1(file) + QLatin1Char('/') + it.next().captured(1)];
    EXPECT_EQ(classi, schemi);
}

} // namespace
