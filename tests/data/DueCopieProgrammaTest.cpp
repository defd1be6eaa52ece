// Two copies of the program on one operator's files, as two processes (the client situation
// starts the second one): the second works on a copy of the work file made when it starts, so
// the work tables it empties and refills are never those the first copy's screens and prints read.
#include "data/AmbienteDati.h"
#include "data/DataBase.h"
#include "support/AltroOperatore.h"
#include "support/QStringPrinter.h"

#include <QFile>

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
    ASSERT_EQ(gDbWork.path(), fx->pathWork());

    ASSERT_EQ(seconda.esegui(0), QString());
    ASSERT_EQ(seconda.esegui(1), QString());
    QFile f(rapporto);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList righe = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(righe.size(), 2);
    EXPECT_NE(righe[0], fx->pathWork());
    EXPECT_EQ(righe[1], "C2-A");
    // The first copy's print still reads its own client's rows.
    EXPECT_EQ(mandatiDelControllo(gDbWork), (QStringList{"C1-A", "C1-B"}));

    // Reopened by the first copy, the work file is still its own.
    ChiudiDataBase();
    apri();
    EXPECT_EQ(gDbWork.path(), fx->pathWork());
    EXPECT_EQ(mandatiDelControllo(gDbWork), (QStringList{"C1-A", "C1-B"}));
}

} // namespace
