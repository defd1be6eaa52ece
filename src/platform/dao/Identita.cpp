#include "platform/dao/Identita.h"

#include "platform/dao/Database.h"
#include "platform/dao/Internal.h"
#include "platform/dao/Workspace.h"

#include <QSet>

namespace dao
{

namespace
{

const QString kMarche = QStringLiteral("IdentitaRighe");

QString nomeTrigger(const QString &tabella, const char *quale)
{
    return kMarche + QLatin1Char('_') + tabella + QLatin1Char('_') + QLatin1String(quale);
}

// The table's name as a literal: table names come from the program's fixed lists.
QString letterale(const QString &tabella)
{
    QString t = tabella;
    return QLatin1Char('\'') + t.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

QStringList istruzioni(const QString &schema, const QString &tabella)
{
    const QString s = detail::quoteIdent(schema) + QLatin1Char('.');
    const QString t = detail::quoteIdent(tabella);
    const QString nome = letterale(tabella);
    return {
        // The highest rowid given before the table kept its identities: a row at or under it may
        // have been named, outside the file, by its code alone.
        QStringLiteral("INSERT OR IGNORE INTO %1%2 (Tabella, Massimo, Iniziale) VALUES (%3, 0, "
                       "coalesce((SELECT max(rowid) FROM %4), 0))")
            .arg(s, kMarche, nome, t),
        // A deletion that frees the highest rowid raises the mark to it (rows go one at a time, so
        // the highest of several freed at once is met when nothing above it is left).
        QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1%2 AFTER DELETE ON %3 "
                       "WHEN OLD.rowid > coalesce((SELECT max(rowid) FROM %3), 0) BEGIN "
                       "UPDATE %4 SET Massimo = OLD.rowid WHERE Tabella = %5 AND Massimo < OLD.rowid; END")
            .arg(s, detail::quoteIdent(nomeTrigger(tabella, "tolta")), t, kMarche, nome),
        // A new row given a rowid not above the mark goes to the first one above it, and the mark
        // follows it, with the rowid it came from (identitaFinale reads it).
        QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1%2 AFTER INSERT ON %3 "
                       "WHEN NEW.rowid <= (SELECT Massimo FROM %4 WHERE Tabella = %5) BEGIN "
                       "UPDATE %4 SET Massimo = max(Massimo, (SELECT max(rowid) FROM %3)) + 1, "
                       "Spostata = NEW.rowid WHERE Tabella = %5; "
                       "UPDATE %3 SET rowid = (SELECT Massimo FROM %4 WHERE Tabella = %5) "
                       "WHERE rowid = NEW.rowid; END")
            .arg(s, detail::quoteIdent(nomeTrigger(tabella, "nuova")), t, kMarche, nome),
    };
}

} // namespace

namespace
{

// The tables of `tabelle` the file has that lack their mark or either trigger: one read of the
// file's schema and of the marks, whatever the number of tables.
QStringList senzaIdentita(const Database &db, const QStringList &tabelle)
{
    const QString s = detail::quoteIdent(db.schema()) + QLatin1Char('.');
    QSet<QString> tabelleFile, trigger, marche;
    for (Cursor rs =
             db.openCursor(QStringLiteral("SELECT type, lower(name) FROM %1sqlite_master WHERE type IN "
                                          "('table', 'trigger')")
                               .arg(s));
         !rs.eof(); rs.moveNext())
        (rs.field(0).toString() == QLatin1String("table") ? tabelleFile : trigger) << rs.field(1).toString();
    if (tabelleFile.contains(kMarche.toLower()))
        for (Cursor rs = db.openCursor(QStringLiteral("SELECT lower(Tabella) FROM %1%2").arg(s, kMarche));
             !rs.eof(); rs.moveNext())
            marche << rs.field(0).toString();
    QStringList mancanti;
    for (const QString &t : tabelle) {
        if (!tabelleFile.contains(t.toLower())) continue;
        if (!marche.contains(t.toLower()) || !trigger.contains(nomeTrigger(t, "tolta").toLower()) ||
            !trigger.contains(nomeTrigger(t, "nuova").toLower()))
            mancanti << t;
    }
    return mancanti;
}

// Whether the marks have the column of the rowids given before them (a file equipped by an
// earlier version has not).
bool haIniziale(const Database &db)
{
    const QString s = detail::quoteIdent(db.schema()) + QLatin1Char('.');
    const auto r = db.firstRow(
        QStringLiteral("SELECT sql FROM %1sqlite_master WHERE type = 'table' AND lower(name) = lower(?)")
            .arg(s),
        {Value(kMarche)});
    return r && (*r)[0].toString().contains(QLatin1String("Iniziale"), Qt::CaseInsensitive);
}

} // namespace

long long identitaIniziale(const Database &db, const QString &tabella)
{
    const QString s = detail::quoteIdent(db.schema()) + QLatin1Char('.');
    if (!db.tableExists(kMarche) || !haIniziale(db)) return 0;
    const auto r = db.firstRow(
        QStringLiteral("SELECT coalesce(Iniziale, 0) FROM %1%2 WHERE Tabella = ?").arg(s, kMarche),
        {Value(tabella)});
    return r ? (*r)[0].toLong() : 0;
}

bool identitaPresente(const Database &db, const QStringList &tabelle)
{
    return senzaIdentita(db, tabelle).isEmpty();
}

void garantisciIdentita(const Database &db, const QStringList &tabelle)
{
    const QString s = detail::quoteIdent(db.schema()) + QLatin1Char('.');
    if (identitaPresente(db, tabelle)) return;
    Transaction tr(db);
    // Read again under the write lock: another program may have put them in place meanwhile.
    const QStringList mancanti = senzaIdentita(db, tabelle);
    if (!db.tableExists(kMarche))
        db.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS %1%2 (Tabella TEXT COLLATE NOCASE PRIMARY KEY, "
                                  "Massimo INTEGER NOT NULL, Spostata INTEGER, Iniziale INTEGER)")
                       .arg(s, kMarche));
    else if (!haIniziale(db))
        db.execute(QStringLiteral("ALTER TABLE %1%2 ADD COLUMN Iniziale INTEGER").arg(s, kMarche));
    for (const QString &t : mancanti)
        for (const QString &sql : istruzioni(db.schema(), t))
            db.execute(sql);
    tr.commit();
}

long long identitaInserita(const Database &db, const QString &tabella)
{
    return detail::identitaFinale(*db.m_conn, db.schema(), tabella, sqlite3_last_insert_rowid(db.m_conn->db));
}

namespace detail
{

long long identitaFinale(Connection &c, const QString &schema, const QString &tabella, long long rowid)
{
    const QString s = quoteIdent(schema) + QLatin1Char('.');
    {
        Stmt st(c.db,
                c.cached(QStringLiteral("SELECT 1 FROM %1%2 WHERE rowid = ?").arg(s, quoteIdent(tabella))),
                false);
        st.bind(1, Value(rowid));
        if (st.step()) return rowid;
    }
    if (storedTableName(c, schema, kMarche).isEmpty()) return rowid;
    Stmt st(
        c.db,
        c.cached(
            QStringLiteral("SELECT Massimo FROM %1%2 WHERE Tabella = ? AND Spostata = ?").arg(s, kMarche)),
        false);
    st.bind(1, Value(tabella));
    st.bind(2, Value(rowid));
    return st.step() ? sqlite3_column_int64(st.get(), 0) : rowid;
}

} // namespace detail

} // namespace dao
