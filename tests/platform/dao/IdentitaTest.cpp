// A row's identity is its rowid, and a table kept by garantisciIdentita never gives one twice:
// whatever statement or recordset writes it, the rowid of a row already there never changes, and
// a table not named costs nothing.
#include "DaoFixture.h"

#include "platform/dao/Identita.h"

#include <gtest/gtest.h>

namespace
{

class Identita : public DaoFixture
{
  protected:
    void SetUp() override
    {
        DaoFixture::SetUp();
        dao::garantisciIdentita(ws.dati(), {QStringLiteral("Clienti"), QStringLiteral("Manca")});
        dao::garantisciIdentita(ws.visite(), {QStringLiteral("Appuntamenti")});
    }
    dao::Database dati() const { return ws.dati(); }
    long long rowid(long cliente) const
    {
        const auto r = dati().firstRow(QStringLiteral("SELECT rowid FROM Clienti WHERE CliCodice = ?"),
                                       {dao::Value(cliente)});
        return r ? static_cast<long long>(r->front().toDouble()) : 0;
    }
    void inserisci(long cliente) const
    {
        dati().execute(QStringLiteral("INSERT INTO Clienti (CliCodice) VALUES (?)"), {dao::Value(cliente)});
    }
    void cancella(long cliente) const
    {
        dati().execute(QStringLiteral("DELETE FROM Clienti WHERE CliCodice = ?"), {dao::Value(cliente)});
    }
};

// Deleting the last rows and writing new ones, by every route: no new row takes a freed rowid,
// the rows left keep theirs.
TEST_F(Identita, UnaRigaCancellataNonRidaLaSuaIdentita)
{
    for (long c = 1; c <= 3; ++c)
        inserisci(c);
    const long long uno = rowid(1), tre = rowid(3);
    cancella(3);
    cancella(2);
    inserisci(3);
    EXPECT_GT(rowid(3), tre);
    EXPECT_EQ(rowid(1), uno);
    const long long nuovo = rowid(3);
    // Several at once: INSERT ... SELECT, after emptying the table.
    dati().execute(QStringLiteral("DELETE FROM Clienti"));
    dati().execute(
        QStringLiteral("INSERT INTO Clienti (CliCodice) SELECT value FROM (SELECT 7 AS value UNION "
                       "ALL SELECT 8)"));
    EXPECT_GT(rowid(7), nuovo);
    EXPECT_GT(rowid(8), rowid(7));
    // A recordset's new row tells its final identity as its last modified row.
    const long long otto = rowid(8);
    cancella(8);
    dao::Recordset rs = dati().openRecordset(QStringLiteral("Clienti"), dao::RecordsetType::Table);
    rs.addNew();
    rs.setField(QStringLiteral("CliCodice"), dao::Value(9L));
    rs.update();
    rs.setBookmark(rs.lastModified());
    EXPECT_EQ(rs.field(QStringLiteral("CliCodice")).toLong(), 9);
    EXPECT_GT(rowid(9), otto);
    // The same through the layer's own answer after a statement of one row.
    cancella(9);
    inserisci(10);
    EXPECT_EQ(dao::identitaInserita(dati(), QStringLiteral("Clienti")), rowid(10));
    EXPECT_GT(rowid(10), otto + 1);
}

// Made again on a file that has it, nothing is written; a table of another file or not named is
// left as SQLite keeps it.
TEST_F(Identita, SiAggiungeUnaVoltaSoloDoveEChiesta)
{
    const auto trigger = [this](const dao::Database &db) {
        return db
            .firstRow(QStringLiteral("SELECT count(*) FROM %1.sqlite_master WHERE type = 'trigger'")
                          .arg(db.schema()))
            ->front()
            .toLong();
    };
    EXPECT_EQ(trigger(dati()), 2);
    const auto prima = ws.dati().dataVersion();
    dao::garantisciIdentita(ws.dati(), {QStringLiteral("Clienti")});
    EXPECT_EQ(ws.dati().dataVersion(), prima);
    EXPECT_EQ(trigger(ws.work()), 0);
    // TabCambi is not named: its freed rowid comes back, as SQLite gives it.
    dati().execute(QStringLiteral("INSERT INTO TabCambi (CmbMoneta, CmbData) VALUES ('USD', 1)"));
    const long long r = dati().firstRow(QStringLiteral("SELECT max(rowid) FROM TabCambi"))->front().toLong();
    dati().execute(QStringLiteral("DELETE FROM TabCambi"));
    dati().execute(QStringLiteral("INSERT INTO TabCambi (CmbMoneta, CmbData) VALUES ('USD', 1)"));
    EXPECT_EQ(dati().firstRow(QStringLiteral("SELECT max(rowid) FROM TabCambi"))->front().toLong(), r);
}

} // namespace
