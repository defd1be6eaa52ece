#include "data/RecordLetto.h"

#include "platform/dao/Recordset.h"

#include <QRegularExpression>

#include <algorithm>

namespace nivaro
{

namespace
{

QString testoValore(const dao::Value &v)
{
    return v.isNull() ? QString() : v.toString();
}

// Rows in one order whatever order the file gives them: compared row by row.
bool prima(const std::vector<dao::Value> &a, const std::vector<dao::Value> &b)
{
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        const QString x = testoValore(a[i]), y = testoValore(b[i]);
        if (x != y) return x < y;
    }
    return a.size() < b.size();
}

} // namespace

RecordLetto RecordLetto::leggi(const dao::Database &db, const QString &tabella, const QStringList &colonne,
                               std::vector<dao::Value> chiave)
{
    RecordLetto r;
    r.m_tabella = tabella;
    r.m_colonne = colonne;
    r.m_chiave = std::move(chiave);
    r.m_righe = r.rileggi(db);
    return r;
}

RecordLetto RecordLetto::mancante(const QString &tabella, const QStringList &colonne,
                                  std::vector<dao::Value> chiave)
{
    RecordLetto r;
    r.m_tabella = tabella;
    r.m_colonne = colonne;
    r.m_chiave = std::move(chiave);
    return r;
}

std::vector<std::vector<dao::Value>> RecordLetto::rileggi(const dao::Database &db) const
{
    QString dove;
    for (int i = 0; i < m_colonne.size(); ++i)
        dove += (i > 0 ? QStringLiteral(" AND ") : QString()) + m_colonne[i] + QStringLiteral(" = ?");
    dao::Params parametri(m_chiave.begin(), m_chiave.end());
    // The guard over shared rows (platform/dao/Guardia.h) is told which rows were read again, and by
    // which key: inside the save's transaction, the save may then write them. A record narrowed to
    // some columns ("(SELECT key, field FROM Table)") names its table's rows by the same key.
    static const QRegularExpression ristretta(QStringLiteral(R"(^\(\s*SELECT\b.*\bFROM\s+(\w+)\s*\)$)"),
                                              QRegularExpression::CaseInsensitiveOption |
                                                  QRegularExpression::DotMatchesEverythingOption);
    const auto m = ristretta.match(m_tabella.trimmed());
    const QString tabella = m.hasMatch() ? m.captured(1) : m_tabella;
    QString letta = QStringLiteral("dao_riga_letta('") + tabella + QStringLiteral("', rowid");
    for (const QString &c : m_colonne)
        letta += QStringLiteral(", '") + c + QStringLiteral("', ") + c;
    letta += QLatin1Char(')');
    if (m.hasMatch()) {
        dao::Recordset righe = db.openRecordset(QStringLiteral("SELECT ") + letta + QStringLiteral(" FROM ") +
                                                    tabella + QStringLiteral(" WHERE ") + dove,
                                                dao::RecordsetType::Snapshot, parametri);
        for (; !righe.eof(); righe.moveNext()) {
        }
        righe.close();
        letta = QStringLiteral("0");
    }
    // The first column is the guard's; what is compared is the rest.
    dao::Recordset rs = db.openRecordset(QStringLiteral("SELECT ") + letta + QStringLiteral(", * FROM ") +
                                             m_tabella + QStringLiteral(" WHERE ") + dove,
                                         dao::RecordsetType::Snapshot, parametri);
    std::vector<std::vector<dao::Value>> righe;
    const int campi = rs.fieldCount();
    for (; !rs.eof(); rs.moveNext()) {
        std::vector<dao::Value> riga;
        riga.reserve(static_cast<std::size_t>(campi));
        for (int i = 1; i < campi; ++i)
            riga.push_back(rs.field(i));
        righe.push_back(std::move(riga));
    }
    rs.close();
    std::sort(righe.begin(), righe.end(), prima);
    return righe;
}

RecordLetto::Controllo RecordLetto::controlla(const dao::Database &db) const
{
    Controllo c;
    if (!letto()) return c;
    c.attuale = *this;
    c.attuale.m_righe = rileggi(db);
    const auto &ora = c.attuale.m_righe;
    if (!m_righe.empty() && ora.empty())
        c.stato = Stato::Cancellato;
    else if (ora.size() != m_righe.size() || !std::equal(ora.begin(), ora.end(), m_righe.begin(), StessaRiga))
        c.stato = Stato::Cambiato;
    return c;
}

bool StessaRiga(const std::vector<dao::Value> &a, const std::vector<dao::Value> &b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].isNull() != b[i].isNull()) return false;
        if (!a[i].isNull() && a[i].toString() != b[i].toString()) return false;
    }
    return true;
}

bool RigaEsiste(const dao::Database &db, const QString &tabella, const QString &colonna,
                const dao::Value &valore)
{
    // Found inside the save's transaction, the row and its key count as checked for the guard
    // over shared rows: the save may write the row, and rows under it.
    return db
        .firstRow(
            QStringLiteral("SELECT dao_chiave_letta('%1', '%2', %2), dao_riga_letta('%1', rowid) FROM %1 "
                           "WHERE %2 = ? LIMIT 1")
                .arg(tabella, colonna),
            {valore})
        .has_value();
}

} // namespace nivaro
