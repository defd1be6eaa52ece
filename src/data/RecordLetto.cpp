#include "data/RecordLetto.h"

#include "platform/dao/Guardia.h"
#include "platform/dao/Recordset.h"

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
    // The row's rowid comes first, for the guard only: what is compared is the rest.
    QString sql = QStringLiteral("SELECT rowid, * FROM ") + m_tabella + QStringLiteral(" WHERE ");
    for (int i = 0; i < m_colonne.size(); ++i)
        sql += (i > 0 ? QStringLiteral(" AND ") : QString()) + m_colonne[i] + QStringLiteral(" = ?");
    dao::Params parametri(m_chiave.begin(), m_chiave.end());
    dao::Recordset rs = db.openRecordset(sql, dao::RecordsetType::Snapshot, parametri);
    std::vector<std::vector<dao::Value>> righe;
    const int campi = rs.fieldCount();
    QStringList nomi;
    for (int i = 1; i < campi; ++i)
        nomi << rs.fieldInfo(i).name;
    for (; !rs.eof(); rs.moveNext()) {
        std::vector<dao::Value> riga;
        riga.reserve(static_cast<std::size_t>(campi));
        for (int i = 1; i < campi; ++i)
            riga.push_back(rs.field(i));
        // Read again in the save's transaction: the guard lets the save write it.
        dao::rigaControllata(db, m_tabella, rs.field(0).toLong(), nomi, riga);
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
    const auto riga = db.firstRow(QStringLiteral("SELECT rowid FROM ") + tabella + QStringLiteral(" WHERE ") +
                                      colonna + QStringLiteral(" = ? LIMIT 1"),
                                  {valore});
    if (!riga) return false;
    // Found in the save's transaction: what it writes under this row, and the row, may be written.
    dao::chiaveControllata(db, tabella, colonna, valore);
    dao::rigaControllata(db, tabella, riga->front().toLong());
    return true;
}

} // namespace nivaro
