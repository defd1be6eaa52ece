/*
 * Sizes, creates and fills the work table behind the list of clients by last visit. GruppiVisite
 * gives the number of visit groups, CreaUltVisite builds the table with it, and CaricaUltVisite
 * must then be given the same number, because it names the group columns in its INSERT. The fill
 * reads clients and visits through two cursors, both in client-code order, and moves them forward
 * together. A failed balance or insert is noted in the result and the fill goes on; other errors
 * leave the function before the commit.
 */
#include "visits/engine/UltVisite.h"

#include "data/LettoriCampi.h"
#include "platform/dao/Cursor.h"
#include "platform/dao/Error.h"
#include "platform/dao/Workspace.h"
#include "visits/engine/SaldoVisita.h"

#include <algorithm>
#include <cmath>

namespace nivaro::visite
{

namespace
{

dao::Value intero(long long n)
{
    return dao::Value(n);
}

long long giorno(const dao::Value &v)
{
    // Drops a fraction, so a day stored with a time counts as the day itself: 45000.75 gives
    // 45000.
    return static_cast<long long>(std::floor(campi::numero(v)));
}

struct VisitaBreve {
    long long data = 0;
    double saldo = 0, ass = 0, tir = 0;
};

// The visits of the log in client order, newest first within a client: one pass for the whole
// fill.
class VisiteInOrdine
{
  public:
    explicit VisiteInOrdine(const dao::Database &db)
        : m_c(db.openCursor(
              QStringLiteral("SELECT VsCliente, VsData, VsSaldo, VsPercAss, VsPercTir FROM VisiteN "
                             "ORDER BY VsCliente, VsData DESC")))
    {
    }
    // The client's visits on or before `ultima`, newest first, at most `quante`.
    std::vector<VisitaBreve> di(long long cliente, long long ultima, int quante)
    {
        // Calls must come with rising client codes: the cursor only moves forward, and a client
        // already passed gives an empty list.
        std::vector<VisitaBreve> r;
        // Steps over clients that are not listed: with visits of 3, 7 and 9, asking for 9 after 3
        // skips the rows of 7.
        while (!m_c.eof() && giorno(m_c.field(0)) < cliente)
            m_c.moveNext();
        for (; !m_c.eof() && giorno(m_c.field(0)) == cliente; m_c.moveNext()) {
            const long long data = giorno(m_c.field(1));
            // Rows that are not wanted are still read through, which leaves the cursor on the next
            // client.
            if (data > ultima || static_cast<int>(r.size()) >= quante) continue;
            r.push_back({data, campi::numero(m_c.field(2)), campi::numero(m_c.field(3)),
                         campi::numero(m_c.field(4))});
        }
        return r;
    }

  private:
    dao::Cursor m_c;
};

QString testoCampo(const dao::Value &v)
{
    return v.isNull() ? QString() : v.toString();
}

} // namespace

int VisiteMassime(const dao::Database &visite)
{
    // COUNT(VsCliente) leaves out Null codes, so visits without a client form a group of 0 and
    // cannot raise the maximum.
    const auto r = visite.firstRow(
        QStringLiteral("SELECT MAX(n) FROM (SELECT COUNT(VsCliente) AS n FROM VisiteN GROUP BY VsCliente)"));
    return static_cast<int>(r ? giorno((*r)[0]) : 0);
}

int GruppiVisite(const dao::Database &visite)
{
    // An empty log still gets one group, so UvData1 and UvSaldo1, which the list sorts by, exist.
    // The upper limit is 498.
    return std::clamp(VisiteMassime(visite), 1, kMaxGruppiVisite);
}

void CreaUltVisite(const dao::Database &work, int gruppi)
{
    // NOCASE makes the list's sorts on these text columns ignore the case of plain letters.
    QString sql = QStringLiteral("CREATE TABLE UltVisite (UvCodice REAL, UvNome TEXT(255) COLLATE NOCASE, "
                                 "UvIndirizzo TEXT(255) COLLATE NOCASE, UvCAP TEXT(255) COLLATE NOCASE, "
                                 "UvLocalita TEXT(255) COLLATE NOCASE");
    for (int n = 1; n <= gruppi; ++n)
        sql += QStringLiteral(", UvData%1 INTEGER, UvSaldo%1 REAL, UvAss%1 REAL, UvTir%1 REAL").arg(n);
    sql += QStringLiteral(", UvNumVis INTEGER, UvSaldoTot REAL);");
    // The drop and the creation are committed together. With 2 groups the new table has 5 + 8 + 2
    // = 15 fields.
    dao::Transaction tx(work, dao::workOnly);
    if (work.tableExists(QStringLiteral("UltVisite"))) work.deleteTable(QStringLiteral("UltVisite"));
    work.runScript(sql);
    tx.commit();
}

QString EsitoUltVisite::messaggio() const
{
    if (errori.isEmpty()) return {};
    return QStringLiteral("ATTENZIONE: PER I SEGUENTI CLIENTI LA RIGA O IL SALDO NON SONO STATI CARICATI") +
           QChar(10) + errori.join(QChar(10));
}

EsitoUltVisite CaricaUltVisite(const OpzioniUltVisite &o, std::int32_t oggi)
{
    EsitoUltVisite esito;
    const dao::Database &db = o.work;
    // Also the date of the current balance, not just the end of the period.
    const std::int32_t al = o.al > 0 ? o.al : oggi;
    // A client without a category is an open client.
    const QString categoria = o.chiusi ? QStringLiteral("IFNULL(CliCategoria, '') = 'ZZZZZ'")
                                       : QStringLiteral("IFNULL(CliCategoria, '') <> 'ZZZZZ'");
    dao::Params parametri;
    QString sql;
    if (o.nonVisitati) {
        // The Null test matters: one Null in a NOT IN list would leave no client at all. The
        // constant 0 keeps the fields in the same positions as in the other query.
        sql = QStringLiteral("SELECT 0 AS Ultima, CliCodice, CliRagsoc, CliIndirizzo, CliCap, CliLocalita "
                             "FROM Clienti WHERE CliCodice NOT IN (SELECT VsCliente FROM VisiteN "
                             "WHERE VsCliente IS NOT NULL) AND %1 ORDER BY CliCodice")
                  .arg(categoria);
    } else {
        // HAVING tests the last visit, not each one: a client seen in January and June is not
        // listed for a period that covers only January.
        sql = QStringLiteral(
                  "SELECT MAX(VisiteN.VsData) AS Ultima, CliCodice, CliRagsoc, CliIndirizzo, CliCap, "
                  "CliLocalita FROM VisiteN INNER JOIN Clienti ON VisiteN.VsCliente = Clienti.CliCodice "
                  "WHERE %1 GROUP BY CliCodice HAVING MAX(VisiteN.VsData) BETWEEN ? AND ? "
                  "ORDER BY CliCodice")
                  .arg(categoria);
        parametri = {intero(o.dal), intero(al)};
    }

    QString colonne = QStringLiteral("UvCodice, UvNome, UvIndirizzo, UvCAP, UvLocalita");
    // Must equal the number of names in colonne and of values in riga: with 2 groups 5 + 9 + 1 =
    // 15, in the not-visited list 6, where the visit fields stay Null.
    int valori = 5;
    if (!o.nonVisitati) {
        for (int n = 1; n <= o.gruppi; ++n)
            colonne += QStringLiteral(", UvData%1, UvSaldo%1, UvAss%1, UvTir%1").arg(n);
        colonne += QStringLiteral(", UvNumVis");
        valori += 4 * o.gruppi + 1;
    }
    colonne += QStringLiteral(", UvSaldoTot");
    ++valori;
    QStringList segnaposti;
    for (int i = 0; i < valori; ++i)
        segnaposti << QStringLiteral("?");
    const QString inserisci = QStringLiteral("INSERT INTO UltVisite (%1) VALUES (%2)")
                                  .arg(colonne, segnaposti.join(QStringLiteral(", ")));

    // Opened before the DELETE, so a client query that fails leaves the earlier rows in place.
    dao::Transaction tx(db, dao::workOnly);
    db.execute(QStringLiteral("DELETE FROM UltVisite"));
    dao::Cursor clienti = db.openCursor(sql, parametri);
    std::optional<VisiteInOrdine> visite;
    // The not-visited list opens no visits cursor, and the loop takes its absence as the sign to
    // add no visit fields.
    if (!o.nonVisitati) visite.emplace(db);
    for (; !clienti.eof(); clienti.moveNext()) {
        const long long codice = giorno(clienti.field(1));
        const QString nome = testoCampo(clienti.field(2));
        dao::Params riga{dao::Value(static_cast<double>(codice)), nome, testoCampo(clienti.field(3)),
                         testoCampo(clienti.field(4)), testoCampo(clienti.field(5))};
        dao::Value saldo(0.0);
        if (visite) {
            const auto lette = visite->di(codice, giorno(clienti.field(0)), o.gruppi);
            for (int n = 0; n < o.gruppi; ++n) {
                // Groups beyond the visits found are filled with zeros, so each row matches the
                // placeholders: with 3 groups and 2 visits the third is 0, 0, 0, 0.
                const VisitaBreve v = n < static_cast<int>(lette.size()) ? lette[size_t(n)] : VisitaBreve{};
                riga.insert(riga.end(),
                            {intero(v.data), dao::Value(v.saldo), dao::Value(v.ass), dao::Value(v.tir)});
            }
            // Counts the visits kept in the row, so it cannot exceed the number of groups.
            riga.push_back(intero(static_cast<long long>(lette.size())));
            // The first visit is the newest; its balance stands unless the current one replaces it
            // below.
            if (!lette.empty()) saldo = dao::Value(lette.front().saldo);
        }
        if (o.saldoAttuale || o.nonVisitati) {
            ParametriSaldoVisita p;
            p.dati = db;
            p.tabMovimenti = o.tabMovimenti;
            p.cliente = static_cast<std::int32_t>(codice);
            p.data = al;
            p.marriage = o.marriage;
            p.parametri = o.parametri;
            const SaldoVisita s = CalcolaSaldoCliente(p);
            if (s.stato == SaldoVisita::Stato::Calcolato) {
                saldo = dao::Value(s.saldo);
            } else {
                // Null rather than 0, so a failed balance does not look like a client who holds
                // nothing; the row is still inserted.
                saldo = dao::Value();
                esito.errori << QStringLiteral("%1 %2: %3").arg(codice).arg(nome.trimmed(), s.messaggio);
            }
        }
        riga.push_back(saldo);
        // Caught for each row, so a failed insert costs only that client, and righe counts just
        // the rows stored.
        try {
            db.execute(inserisci, riga);
            ++esito.righe;
        } catch (const dao::Error &e) {
            esito.errori << QStringLiteral("%1 %2: %3").arg(codice).arg(nome.trimmed(), e.text());
        }
    }
    clienti.close();
    // Commits even when some clients failed; the caller learns of them from errori.
    tx.commit();
    return esito;
}

} // namespace nivaro::visite
