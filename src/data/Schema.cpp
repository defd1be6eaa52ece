#include "data/Schema.h"
#include "data/IdentitaRighe.h"

#include "platform/vb/Error.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <optional>

namespace nivaro
{

QString TestoSchema(const QString &file)
{
    static const QStringList noti = {"DezuVU.sql", "VisiteDV.sql", "IndiciDV.sql", "WorkDV.sql"};
    if (!noti.contains(file)) return {};
    QFile f(QStringLiteral(":/schema/") + file);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll());
}

namespace
{

// Each table's CREATE TABLE statement and its CREATE INDEX statements, in script order, read from
// the script once: the start makes every work table, and a search of the whole script per table
// cost it more than the tables themselves.
const QHash<QString, QString> &definizioni(const QString &file)
{
    static QHash<QString, QHash<QString, QString>> perFile;
    const auto trovato = perFile.constFind(file);
    if (trovato != perFile.constEnd()) return *trovato;
    const QString testo = TestoSchema(file);
    QHash<QString, QString> tabelle;
    // Statements end with ";" at the end of a line; no definition holds one inside.
    static const QRegularExpression crea(QStringLiteral(R"(^CREATE TABLE (\S+) \(.*?\);$)"),
                                         QRegularExpression::MultilineOption |
                                             QRegularExpression::DotMatchesEverythingOption);
    for (auto it = crea.globalMatch(testo); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // The first definition of a name counts, as a search from the top finds it.
        if (!tabelle.contains(m.captured(1)))
            tabelle.insert(m.captured(1), m.captured(0) + QLatin1Char('\n'));
    }
    static const QRegularExpression indice(
        QStringLiteral(R"(^CREATE (UNIQUE )?INDEX \w+ ON (\S+?)\s*\(.*?\);$)"),
        QRegularExpression::MultilineOption);
    for (auto it = indice.globalMatch(testo); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const auto t = tabelle.find(m.captured(2));
        if (t != tabelle.end()) *t += m.captured(0) + QLatin1Char('\n');
    }
    return *perFile.insert(file, std::move(tabelle));
}

} // namespace

QString DefinizioneTabella(const QString &file, const QString &tabella)
{
    return definizioni(file).value(tabella);
}

void CreaTabellaDaSchema(const dao::Database &db, const QString &file, const QString &tabella)
{
    CreaTabelleDaSchema(db, file, {tabella});
}

void CreaTabelleDaSchema(const dao::Database &db, const QString &file, const QStringList &tabelle)
{
    QString script;
    for (const QString &tabella : tabelle) {
        const QString definizione = DefinizioneTabella(file, tabella);
        if (definizione.isEmpty())
            throw dao::Error(dao::err::TableNotFound,
                             QStringLiteral("La tabella %1 non è nello schema %2").arg(tabella, file));
        script += definizione;
    }
    dao::Transaction t(db);
    db.runScript(script);
    GarantisciIdentitaRighe(db, tabelle);
    t.commit();
}

QStringList CreaIndiciMancanti(const dao::Database &db, const QString &file)
{
    QStringList creati;
    if (db.userVersion() >= kVersioneSchema) return creati;
    static const QRegularExpression indice(
        QStringLiteral(R"(^CREATE (UNIQUE )?INDEX (\w+) ON (\w+)\s*\((.*?)\);$)"),
        QRegularExpression::MultilineOption);
    bool completo = true;
    const QString testo = TestoSchema(file);
    for (auto it = indice.globalMatch(testo); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString nome = m.captured(2);
        const QString tabella = m.captured(3);
        // A table the file lacks has none of its indexes either: the version waits for both.
        if (!db.tableExists(tabella)) {
            completo = false;
            continue;
        }
        const std::vector<dao::IndexInfo> presenti = db.indexes(tabella);
        if (std::any_of(presenti.begin(), presenti.end(), [&](const dao::IndexInfo &i) {
                return i.sqliteName.compare(nome, Qt::CaseInsensitive) == 0;
            }))
            continue;
        const std::optional<vb::Error> rifiuto = vb::ResumeNext([&] {
            db.runScript(QStringLiteral("CREATE %1INDEX IF NOT EXISTS %2 ON %3 (%4);")
                             .arg(m.captured(1), nome, tabella, m.captured(4)));
        });
        if (rifiuto)
            completo = false;
        else
            creati << nome;
    }
    if (!completo) return creati;
    // The rows' identities too, in the same step: a file below this version may lack them.
    GarantisciIdentitaRighe(db);
    db.setUserVersion(kVersioneSchema);
    return creati;
}

QStringList AggiungiColonneMancanti(const dao::Database &db, const QString &file, const QString &tabella)
{
    QStringList aggiunte;
    QString definizione = DefinizioneTabella(file, tabella);
    definizione = definizione.left(definizione.indexOf(QStringLiteral(");")));
    QStringList presenti;
    for (const auto &f : db.fields(tabella))
        presenti << f.name.toLower();
    // One column a line, "  Name TYPE...", as the scripts write them.
    static const QRegularExpression colonna(QStringLiteral(R"(^\s+(\w+)\s+([^,]*?)\s*,?\s*$)"),
                                            QRegularExpression::MultilineOption);
    for (auto it = colonna.globalMatch(definizione); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (presenti.contains(m.captured(1).toLower())) continue;
        QString tipo = m.captured(2);
        tipo.remove(QStringLiteral("NOT NULL"));
        db.runScript(QStringLiteral("ALTER TABLE \"%1\".%2 ADD COLUMN %3 %4;")
                         .arg(db.schema(), tabella, m.captured(1), tipo.trimmed()));
        aggiunte << m.captured(1);
    }
    return aggiunte;
}

} // namespace nivaro
