/*
 * Keeps the rows found under a key and, at save time, decides whether they are unchanged, changed
 * or gone. leggi stores values, column names and rowids; controlla reads them again, compares, and
 * then either tells the guard of the rows or works out whether the difference is this process's
 * own. The free functions serve code that holds only a rowid or a few shown values. Their SQL
 * calls the dao_ functions only for rows that met the conditions, so the guard hears of no other
 * row.
 */
#include "data/RecordLetto.h"

#include "common/DaAltri.h"

#include "platform/dao/Cursor.h"
#include "platform/dao/Error.h"
#include "platform/dao/Guardia.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/ScrittureProprie.h"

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
    // Values are ordered by their text, so 10 comes before 9; any order does, as long as both
    // reads are sorted the same way. The first differing column decides, and a row that is the
    // beginning of the other goes first.
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        const QString x = testoValore(a[i]), y = testoValore(b[i]);
        if (x != y) return x < y;
    }
    return a.size() < b.size();
}

// Whether a comparison includes the row's identity: "rowid" with a value.
bool conIdentita(const QStringList &colonne, const std::vector<dao::Value> &mostrati)
{
    // A rowid that is Null, 0 or negative does not count, because 0 is how IdentitaRiga and
    // identita() say that no row was read.
    for (int i = 0; i < colonne.size() && std::size_t(i) < mostrati.size(); ++i)
        if (colonne[i].trimmed().compare(QLatin1String("rowid"), Qt::CaseInsensitive) == 0 &&
            !mostrati[std::size_t(i)].isNull() && mostrati[std::size_t(i)].toDouble() > 0)
            return true;
    return false;
}

} // namespace

RecordLetto RecordLetto::leggi(const dao::Database &db, const QString &tabella, const QStringList &colonne,
                               std::vector<dao::Value> chiave)
{
    RecordLetto r;
    r.m_tabella = tabella;
    r.m_colonne = colonne;
    r.m_chiave = std::move(chiave);
    // The rows are read in two forms: sorted values, which controlla compares as a whole, and
    // values paired with their rowid, which let a difference be traced to single rows.
    r.m_righe = r.rileggi(db, &r.m_nomi);
    r.m_conRowid = r.righeConRowid(db);
    // A whole record's rows carry their identities already; a narrowed one reads them apart.
    if (r.tabellaBase() == r.m_tabella) {
        for (const auto &riga : r.m_conRowid)
            r.m_identita.push_back(riga.first);
        // The order matters: controlla compares this list element by element with the one
        // identitaOra returns ordered by rowid.
        std::sort(r.m_identita.begin(), r.m_identita.end());
    } else {
        r.m_identita = r.identitaOra(db);
    }
    return r;
}

dao::Value RecordLetto::valore(const QString &colonna) const
{
    // An unknown column gives Null just as a missing row does, so Null alone does not prove that
    // the row was there.
    const qsizetype i = m_nomi.indexOf(colonna, Qt::CaseInsensitive);
    if (i < 0 || m_righe.empty() || std::size_t(i) >= m_righe.front().size()) return dao::Value::null();
    return m_righe.front()[std::size_t(i)];
}

RecordLetto RecordLetto::mancante(const QString &tabella, const QStringList &colonne,
                                  std::vector<dao::Value> chiave)
{
    // The rows and identities stay empty and the database is not asked, so controlla finds
    // Invariato while the key has no row and Cambiato once one appears.
    RecordLetto r;
    r.m_tabella = tabella;
    r.m_colonne = colonne;
    r.m_chiave = std::move(chiave);
    return r;
}

QString RecordLetto::tabellaBase() const
{
    // A record narrowed to some columns ("(SELECT key, field FROM Table)") names its table's rows by
    // the same key.
    static const QRegularExpression ristretta(QStringLiteral(R"(^\(\s*SELECT\b.*\bFROM\s+(\w+)\s*\)$)"),
                                              QRegularExpression::CaseInsensitiveOption |
                                                  QRegularExpression::DotMatchesEverythingOption);
    // "(SELECT CliCodice FROM Clienti)" gives Clienti, and a plain table name comes back as it is.
    // The other methods take a result equal to m_tabella as the sign of a whole record.
    const auto m = ristretta.match(m_tabella.trimmed());
    return m.hasMatch() ? m.captured(1) : m_tabella;
}

std::vector<std::vector<dao::Value>> RecordLetto::rileggi(const dao::Database &db, QStringList *nomi) const
{
    QString dove;
    // Columns A and B give "A = ? AND B = ?", with the key values bound in the same order, so
    // m_colonne and m_chiave must have the same length. A Null in the key finds nothing, since =
    // is not true for Null.
    for (int i = 0; i < m_colonne.size(); ++i)
        dove += (i > 0 ? QStringLiteral(" AND ") : QString()) + m_colonne[i] + QStringLiteral(" = ?");
    dao::Params parametri(m_chiave.begin(), m_chiave.end());
    dao::Recordset rs =
        db.openRecordset(QStringLiteral("SELECT * FROM ") + m_tabella + QStringLiteral(" WHERE ") + dove,
                         dao::RecordsetType::Snapshot, parametri);
    std::vector<std::vector<dao::Value>> righe;
    const int campi = rs.fieldCount();
    // Taken from the recordset before the loop, so the names are known even when no row is found.
    if (nomi)
        for (int i = 0; i < campi; ++i)
            *nomi << rs.fieldInfo(i).name;
    for (; !rs.eof(); rs.moveNext()) {
        std::vector<dao::Value> riga;
        riga.reserve(static_cast<std::size_t>(campi));
        for (int i = 0; i < campi; ++i)
            riga.push_back(rs.field(i));
        righe.push_back(std::move(riga));
    }
    rs.close();
    std::sort(righe.begin(), righe.end(), prima);
    return righe;
}

std::vector<long long> RecordLetto::identitaOra(const dao::Database &db) const
{
    QString dove;
    for (int i = 0; i < m_colonne.size(); ++i)
        dove += (i > 0 ? QStringLiteral(" AND ") : QString()) + m_colonne[i] + QStringLiteral(" = ?");
    std::vector<long long> identita;
    // The rowids come from the base table, because a narrowed record's inner SELECT does not list
    // them.
    for (dao::Cursor r =
             db.openCursor(QStringLiteral("SELECT rowid FROM ") + tabellaBase() + QStringLiteral(" WHERE ") +
                               dove + QStringLiteral(" ORDER BY rowid"),
                           dao::Params(m_chiave.begin(), m_chiave.end()));
         !r.eof(); r.moveNext())
        identita.push_back(static_cast<long long>(r.field(0).toDouble()));
    return identita;
}

void RecordLetto::segnaComeLetto(const dao::Database &db, const QStringList &nomi) const
{
    // Each row is told to the guard by a statement that compares it whole with the row read, its
    // identity too, so that what hangs on it goes under the row read. A narrowed record's rows
    // are not known one by one: only a single one is told with its identity.
    const QString tabella = tabellaBase();
    QStringList colonne = nomi;
    colonne << QStringLiteral("rowid");
    // The row is taken by value because its rowid is appended to the copy, to line up with the
    // "rowid" added to the end of colonne.
    const auto conRowid = [&](std::vector<dao::Value> riga, long long rowid) {
        riga.push_back(dao::Value(rowid));
        RigaComeMostrata(db, tabella, m_colonne, m_chiave, colonne, riga);
    };
    if (tabella == m_tabella) {
        for (const auto &[rowid, riga] : m_conRowid)
            conRowid(riga, rowid);
    } else if (m_righe.size() == 1 && m_identita.size() == 1) {
        conRowid(m_righe.front(), m_identita.front());
    } else {
        // Several narrowed rows are sorted by value and their identities by number, so the two
        // cannot be paired. Without a rowid, RigaComeMostrata tells the guard of the rows but does
        // not count their key as found.
        for (const std::vector<dao::Value> &riga : m_righe)
            RigaComeMostrata(db, tabella, m_colonne, m_chiave, nomi, riga);
    }
}

RecordLetto::Controllo RecordLetto::controlla(const dao::Database &db) const
{
    Controllo c;
    // A default-constructed record leaves here as Invariato, but the guard has been told nothing.
    if (!letto()) return c;
    c.attuale = *this;
    QStringList nomi;
    c.attuale.m_righe = rileggi(db, &nomi);
    c.attuale.m_nomi = nomi;
    c.attuale.m_identita = identitaOra(db);
    const auto &ora = c.attuale.m_righe;
    const auto &identita = c.attuale.m_identita;
    // Rows created again under the key are other rows: none of those read left is a deletion.
    const bool nessunaLetta = std::none_of(m_identita.begin(), m_identita.end(), [&](long long i) {
        return std::binary_search(identita.begin(), identita.end(), i);
    });
    // none_of is also true for an empty list, so the test on m_righe keeps a record read as
    // missing from ending as Cancellato. With rowids 5 and 7 read, finding only 7 is Cambiato;
    // finding only 9 is Cancellato, with sostituito set.
    if (!m_righe.empty() && (ora.empty() || nessunaLetta))
        c.stato = Stato::Cancellato;
    else if (ora.size() != m_righe.size() ||
             !std::equal(ora.begin(), ora.end(), m_righe.begin(), StessaRiga) || identita != m_identita)
        c.stato = Stato::Cambiato;
    else
        segnaComeLetto(db, nomi);
    c.sostituito = c.stato == Stato::Cancellato && !ora.empty();
    if (c.stato != Stato::Invariato) {
        // attuale began as a copy and still holds the old rows by rowid. They are replaced here,
        // or a later controlla on it would judge the change against rows that are out of date.
        c.attuale.m_conRowid = righeConRowid(db);
        c.proprio = cambioProprio(db, c.attuale.m_conRowid);
    }
    return c;
}

RecordLetto::RigheConRowid RecordLetto::righeConRowid(const dao::Database &db) const
{
    // A record narrowed to some columns is not compared row by row: its change is never told as own.
    RigheConRowid righe;
    if (tabellaBase() != m_tabella) return righe;
    QString dove;
    for (int i = 0; i < m_colonne.size(); ++i)
        dove += (i > 0 ? QStringLiteral(" AND ") : QString()) + m_colonne[i] + QStringLiteral(" = ?");
    for (dao::Cursor r = db.openCursor(QStringLiteral("SELECT rowid, * FROM ") + m_tabella +
                                           QStringLiteral(" WHERE ") + dove,
                                       dao::Params(m_chiave.begin(), m_chiave.end()));
         !r.eof(); r.moveNext()) {
        std::vector<dao::Value> riga;
        // Field 0 is the rowid the SELECT puts in front. Starting at 1 leaves the table's own
        // columns, which segnaComeLetto pairs with the column names.
        for (int i = 1; i < r.fieldCount(); ++i)
            riga.push_back(r.field(i));
        righe.emplace_back(static_cast<long long>(r.field(0).toDouble()), std::move(riga));
    }
    return righe;
}

bool RecordLetto::cambioProprio(const dao::Database &db, const RigheConRowid &ora) const
{
    if (tabellaBase() != m_tabella) return false;
    const auto trova = [](const RigheConRowid &righe, long long rowid) {
        return std::find_if(righe.begin(), righe.end(), [rowid](const auto &r) { return r.first == rowid; });
    };
    // Each row read and each row there now is as it was, or as this process last left it.
    const auto spiegata = [&](long long rowid) {
        const auto a = trova(m_conRowid, rowid), b = trova(ora, rowid);
        return (a != m_conRowid.end() && b != ora.end() && StessaRiga(a->second, b->second)) ||
               dao::rigaPropria(db, tabellaBase(), rowid);
    };
    // Both lists are walked because a deleted row stands only in the first and a new one only in
    // the second. Such a row has no partner to equal, so only rigaPropria can explain it, and one
    // unexplained row makes the whole answer false.
    return std::all_of(m_conRowid.begin(), m_conRowid.end(),
                       [&](const auto &r) { return spiegata(r.first); }) &&
           std::all_of(ora.begin(), ora.end(), [&](const auto &r) { return spiegata(r.first); });
}

RecordLetto::Stato StatoRigaLetta(long long identitaLetta, long long identitaOra, bool stessiValori)
{
    // Read as 12 and now 15 is Cancellato even with equal values. When identitaLetta is 0 there is
    // no identity to hold against the row found, and the values alone decide.
    if (identitaOra == 0 || (identitaLetta != 0 && identitaOra != identitaLetta))
        return RecordLetto::Stato::Cancellato;
    return stessiValori ? RecordLetto::Stato::Invariato : RecordLetto::Stato::Cambiato;
}

bool DifferenzaPropria(const dao::Database &db, const QString &tabella, const std::vector<long long> &diverse)
{
    // An empty list gives true, so the answer means something only when there is a difference. An
    // identity of 0 or less makes it false, as no row can be looked up for it.
    return std::all_of(diverse.begin(), diverse.end(),
                       [&](long long id) { return id > 0 && dao::rigaPropria(db, tabella, id); });
}

QString CancellatoOInesistente(const dao::Database &db, const QString &tabella, long long identita)
{
    if (identita <= 0) return QStringLiteral(" INESISTENTE");
    return QStringLiteral(" E' STATO CANCELLATO") + DaUnAltroUtente(dao::rigaPropria(db, tabella, identita));
}

bool StessaRiga(const std::vector<dao::Value> &a, const std::vector<dao::Value> &b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // A Null equals only another Null, not an empty text. Other values are compared by their
        // text, case included.
        if (a[i].isNull() != b[i].isNull()) return false;
        if (!a[i].isNull() && a[i].toString() != b[i].toString()) return false;
    }
    return true;
}

long long IdentitaRiga(const dao::Database &db, const QString &tabella, const QString &colonna,
                       const dao::Value &valore)
{
    // When several rows hold the value, the lowest rowid is taken, which is also the one
    // RecordLetto::identita returns. The table and column names become part of the SQL text, so
    // they must come from code and not from input.
    const auto r = db.firstRow(
        QStringLiteral("SELECT rowid FROM %1 WHERE %2 = ? ORDER BY rowid LIMIT 1").arg(tabella, colonna),
        {valore});
    return r ? static_cast<long long>((*r)[0].toDouble()) : 0;
}

long long IdentitaCliente(const dao::Database &db, std::int32_t codice)
{
    return codice > 0 ? IdentitaRiga(db, QStringLiteral("Clienti"), QStringLiteral("CliCodice"),
                                     dao::Value(static_cast<long long>(codice)))
                      : 0;
}

bool RigaEsiste(const dao::Database &db, const QString &tabella, const QString &colonna,
                const dao::Value &valore, long long identita)
{
    // The rowid in the WHERE tells the loaded row from one made later under the same code.
    // dao_genitore_letto stands in the select list, so it runs only for a row that passed both
    // tests.
    return identita > 0 &&
           db.firstRow(QStringLiteral("SELECT dao_genitore_letto('%1', rowid, '%2', %2) FROM %1 WHERE %2 = ? "
                                      "AND rowid = ?")
                           .arg(tabella, colonna),
                       {valore, dao::Value(identita)})
               .has_value();
}

bool RigaEsistePerCodice(const dao::Database &db, const QString &tabella, const QString &colonna,
                         const dao::Value &valore, const char *dichiarazione)
{
    // The first placeholder is in the select list and the second in the WHERE, so dichiarazione is
    // bound before valore.
    return db
        .firstRow(QStringLiteral("SELECT dao_chiave_letta('%1', '%2', %2, ?) FROM %1 WHERE %2 = ? LIMIT 1")
                      .arg(tabella, colonna),
                  {dao::Value(QString::fromLatin1(dichiarazione)), valore})
        .has_value();
}

CondizioneLetta ComeMostrata(const QString &tabella, const QStringList &colonne,
                             const std::vector<dao::Value> &mostrati, const QStringList &chiavi)
{
    if (colonne.isEmpty() || std::size_t(colonne.size()) != mostrati.size())
        throw dao::Error(dao::err::UncheckedWrite,
                         QStringLiteral("Lettura di %1 senza confronto con i dati mostrati").arg(tabella));
    if (!chiavi.isEmpty() && !conIdentita(colonne, mostrati))
        throw dao::Error(
            dao::err::UncheckedWrite,
            QStringLiteral("Lettura di %1 senza confronto con l'identità della riga").arg(tabella));
    CondizioneLetta c;
    QString uguali;
    // With = a Null column would not match a Null shown; IS does. COLLATE BINARY makes case count
    // even where the column itself ignores it. One placeholder is added for each column, which is
    // why mostrati can be bound as it stands.
    for (int i = 0; i < colonne.size(); ++i)
        uguali += (i > 0 ? QStringLiteral(" AND (") : QStringLiteral("(")) + colonne[i] +
                  QStringLiteral(") IS ? COLLATE BINARY");
    QString letta = QStringLiteral("dao_riga_letta('") + tabella + QStringLiteral("', rowid)");
    // The identity compared: the keys are those of the row the screen read.
    for (const QString &k : chiavi)
        letta += QStringLiteral(" AND dao_genitore_letto('%1', rowid, '%2', %2)").arg(tabella, k);
    // CASE: the guard is told only of a row the comparison met, whatever order the terms run in.
    c.sql = QStringLiteral("(CASE WHEN ") + uguali + QStringLiteral(" THEN ") + letta +
            QStringLiteral(" ELSE 0 END)");
    c.parametri.assign(mostrati.begin(), mostrati.end());
    return c;
}

bool RigaComeMostrata(const dao::Database &db, const QString &tabella, const QStringList &chiave,
                      const std::vector<dao::Value> &valori, const QStringList &colonne,
                      const std::vector<dao::Value> &mostrati)
{
    // ComeMostrata throws when it gets keys without an identity, so the keys are passed only if a
    // usable rowid is among the values.
    const CondizioneLetta c =
        ComeMostrata(tabella, colonne, mostrati, conIdentita(colonne, mostrati) ? chiave : QStringList());
    QString dove;
    for (const QString &k : chiave)
        dove += k + QStringLiteral(" = ? AND ");
    dao::Params parametri(valori.begin(), valori.end());
    // The key conditions come before c.sql in the WHERE, so their values must come first too.
    parametri.insert(parametri.end(), c.parametri.begin(), c.parametri.end());
    bool trovata = false;
    // The cursor runs to its end instead of stopping at the first hit: the guard is told of a row
    // as the condition is evaluated on it, and several rows may match.
    for (dao::Cursor r = db.openCursor(QStringLiteral("SELECT 1 FROM ") + tabella +
                                           QStringLiteral(" WHERE ") + dove + c.sql,
                                       parametri);
         !r.eof(); r.moveNext())
        trovata = true;
    return trovata;
}

} // namespace nivaro
