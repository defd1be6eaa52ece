#include "data/Schema.h"

#include "platform/vb/Error.h"

#include <QFile>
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

QString DefinizioneTabella(const QString &file, const QString &tabella)
{
    const QString testo = TestoSchema(file);
    const QString nome = QRegularExpression::escape(tabella);
    // Statements end with ";" at the end of a line; no definition holds one inside.
    const QRegularExpression crea(QStringLiteral(R"(^CREATE TABLE %1 \(.*?\);$)").arg(nome),
                                  QRegularExpression::MultilineOption |
                                      QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = crea.match(testo);
    if (!m.hasMatch()) return {};
    QString definizione = m.captured(0) + QLatin1Char('\n');
    const QRegularExpression indice(
        QStringLiteral(R"(^CREATE (UNIQUE )?INDEX \w+ ON %1\s*\(.*?\);$)").arg(nome),
        QRegularExpression::MultilineOption);
    for (auto it = indice.globalMatch(testo); it.hasNext();)
        definizione += it.next().captured(0) + QLatin1Char('\n');
    return definizione;
}

void CreaTabellaDaSchema(const dao::Database &db, const QString &file, const QString &tabella)
{
    const QString definizione = DefinizioneTabella(file, tabella);
    if (definizione.isEmpty())
        throw dao::Error(dao::err::TableNotFound,
                         QStringLiteral("La tabella %1 non è nello schema %2").arg(tabella, file));
    db.runScript(definizione);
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
    if (completo) db.setUserVersion(kVersioneSchema);
    return creati;
}

} // namespace nivaro
