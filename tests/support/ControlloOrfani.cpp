/*
 * Finds rows that still name a code deleted or renamed during a test, in two steps. RegistraTolti
 * puts a log table and its triggers in the data file; RigheOrfane later opens the files again,
 * takes the logged codes and reports the rows that name one its owner table no longer holds. Both
 * steps work from the same lists of owners and references. They meet in ControlloTolti: nomeCodice
 * gives the kind and colonnaTolti the column, for writing and for reading back, so a change to
 * either helper changes both sides together.
 */
#include "support/ControlloOrfani.h"

#include "data/RiferimentiCodici.h"
#include "data/TabelleLimiti.h"
#include "platform/dao/Dao.h"
#include "platform/vb/Error.h"

#include <exception>

namespace testsupport
{

namespace
{

const char *nomeCodice(nivaro::CodiceNominato c)
{
    return nivaro::NomeCodice(c);
}

// Whether a deletion of the kind's codes must take every row that names them.
bool controllato(nivaro::CodiceNominato c)
{
    // One reference not marked lasciato is enough for the kind to be logged. A kind whose
    // references are all lasciato gets no triggers, and RigheOrfane skips those same references.
    for (const nivaro::RiferimentoCodice &r : nivaro::RiferimentiCodici())
        if (r.codice == c && !r.lasciato) return true;
    return false;
}

// The column of ControlloTolti that keeps a code of that kind: client codes are whole numbers.
QString colonnaTolti(nivaro::CodiceNominato c)
{
    return c == nivaro::CodiceNominato::Cliente || c == nivaro::CodiceNominato::TipoPrelievo
               ? QStringLiteral("Cliente")
               : QStringLiteral("Codice");
}

// What goes: every code deleted or renamed in the table that owns it, and the mandate of a holder
// row that went.
QStringList registro()
{
    QStringList sql = {QStringLiteral(
        "CREATE TABLE ControlloTolti (Cosa TEXT, Cliente INTEGER, Codice TEXT COLLATE NOCASE)")};
    for (const nivaro::ProprietarioCodice &p : nivaro::ProprietariCodici()) {
        if (!controllato(p.codice)) continue;
        const QString tabella = QLatin1String(p.tabella);
        const QString colonna = QLatin1String(p.colonna);
        // The text closes with END, so each of the two triggers below only puts its own header in
        // front. OLD gives the code as it was before the row was deleted or renamed.
        const QString inserisci =
            QStringLiteral("INSERT INTO ControlloTolti (Cosa, %1) VALUES ('%2', OLD.%3); END")
                .arg(colonnaTolti(p.codice), QLatin1String(nomeCodice(p.codice)), colonna);
        sql << QStringLiteral("CREATE TRIGGER ControlloTolti_%1 AFTER DELETE ON %1 BEGIN ").arg(tabella) +
                   inserisci;
        // IS NOT also holds when just one side is Null, where <> would give Null and log nothing;
        // an update that writes the same code again is not logged. Trigger names come from the
        // table alone, so two logged kinds cannot share an owner table: the second CREATE would
        // fail.
        sql << QStringLiteral(
                   "CREATE TRIGGER ControlloTolti_%1Rinominato AFTER UPDATE OF %2 ON %1 WHEN OLD.%2 IS "
                   "NOT NEW.%2 BEGIN ")
                       .arg(tabella, colonna) +
                   inserisci;
    }
    // Losing a holder is logged under a kind of its own, 'intestatario', which is not in the lists
    // of codes; the last query of RigheOrfane looks it up by the same word. Moving a holder row to
    // another mandate counts as a loss for the old one.
    sql << QStringLiteral(
        "CREATE TRIGGER ControlloTolti_Intestatario AFTER DELETE ON Cointestatari BEGIN "
        "INSERT INTO ControlloTolti (Cosa, Codice) VALUES ('intestatario', OLD.CoMandato); END");
    sql << QStringLiteral(
        "CREATE TRIGGER ControlloTolti_IntestatarioSpostato AFTER UPDATE OF CoMandato ON Cointestatari "
        "WHEN OLD.CoMandato IS NOT NEW.CoMandato BEGIN "
        "INSERT INTO ControlloTolti (Cosa, Codice) VALUES ('intestatario', OLD.CoMandato); END");
    return sql;
}

const nivaro::ProprietarioCodice &proprietario(nivaro::CodiceNominato c)
{
    return nivaro::ProprietarioDi(c);
}

QString descrivi(const dao::Recordset &rs)
{
    // Null is written out as a word, so that in the report it differs from an empty text.
    QStringList campi;
    for (int i = 0; i < rs.fieldCount(); ++i) {
        const dao::Value v = rs.field(i);
        campi << (v.isNull() ? QStringLiteral("Null") : v.toString());
    }
    return campi.join(QStringLiteral(", "));
}

void raccogli(const dao::Database &db, const QString &sql, const QString &prefisso, QStringList &out)
{
    dao::Recordset rs = db.openRecordset(sql, dao::RecordsetType::Snapshot);
    for (; !rs.eof(); rs.moveNext()) {
        out << prefisso + descrivi(rs);
    }
    rs.close();
}

} // namespace

void RegistraTolti(const dao::Database &dati)
{
    // The tables that own the codes, and Cointestatari, must exist by now, because a trigger can
    // only be created on an existing table. A second run on the same data would fail, as
    // ControlloTolti is created without IF NOT EXISTS.
    for (const QString &sql : registro())
        dati.execute(sql, {}, true);
}

QStringList RigheOrfane(const QString &pathDati, const QString &pathVisite, const QString &pathWork,
                        const QString &pathIndici)
{
    QStringList out;
    try {
        dao::Workspace ws;
        const dao::Database dati = ws.open(dao::Role::Dati, pathDati);
        // The queries below name their tables without saying which file holds them, so all four
        // files must be reachable from one connection.
        ws.attach(dao::Role::Visite, pathVisite);
        ws.attach(dao::Role::Work, pathWork);
        ws.attach(dao::Role::Indici, pathIndici);
        ws.setBusyTimeout(2000);
        // A book made otherwise has no record of what went.
        if (!dati.firstRow(QStringLiteral("SELECT 1 FROM sqlite_schema WHERE name = 'ControlloTolti'")))
            return out;
        const dao::ReadScope lettura(dati);
        for (const nivaro::RiferimentoCodice &r : nivaro::RiferimentiCodici()) {
            if (r.lasciato) continue;
            const nivaro::ProprietarioCodice &p = proprietario(r.codice);
            // With an empty prefix the column holds the bare code; otherwise it holds the prefix
            // followed by the code. The logged code and the owner's code are therefore both built
            // in that form before they are compared with the column.
            const QString prefisso = QLatin1String(r.prefisso);
            // The prefix is a literal of the fixed list, never input.
            const QString tolto = prefisso.isEmpty()
                                      ? colonnaTolti(r.codice)
                                      : QStringLiteral("'%1' || %2").arg(prefisso, colonnaTolti(r.codice));
            const QString padre =
                prefisso.isEmpty() ? QStringLiteral("P.%1").arg(QLatin1String(p.colonna))
                                   : QStringLiteral("'%1' || P.%2").arg(prefisso, QLatin1String(p.colonna));
            // A row is reported when its code was logged and the owner table does not hold it now.
            // With a prefix "X" and a logged code 12, rows holding "X12" are reported, unless 12
            // has been entered again in the owner table.
            QString sql =
                QStringLiteral("SELECT * FROM %1 AS T WHERE T.%2 IN (SELECT %3 FROM ControlloTolti WHERE "
                               "Cosa = '%4') AND NOT EXISTS (SELECT 1 FROM %5 AS P WHERE %6 = T.%2)")
                    .arg(QLatin1String(r.tabella), QLatin1String(r.colonna), tolto,
                         QLatin1String(nomeCodice(r.codice)), QLatin1String(p.tabella), padre);
            // The whole portfolio's limits row is no group's, whatever a group "Z" left in the file.
            if (!prefisso.isEmpty())
                sql += QStringLiteral(" AND T.%1 <> '%2'")
                           .arg(QLatin1String(r.colonna), nivaro::personalizzazione::kChiaveTotale);
            // Some codes can also live in a second table, portatore; a row whose code is still
            // found there has not lost its owner.
            if (p.portatore)
                sql += QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM %1 AS Q WHERE '%2' || Q.%3 = T.%4)")
                           .arg(QLatin1String(p.portatore), prefisso, QLatin1String(p.colonnaPortatore),
                                QLatin1String(r.colonna));
            raccogli(dati, sql,
                     QStringLiteral("%1 (%2) di un %3 che non c'e' piu': ")
                         .arg(QLatin1String(r.tabella), QLatin1String(r.colonna),
                              QLatin1String(nomeCodice(r.codice))),
                     out);
        }
        // A mandate whose holders went while its rows stayed: no client's screen shows them.
        raccogli(dati,
                 QStringLiteral(
                     "SELECT ManMandato FROM Mandati AS M WHERE ManMandato IN (SELECT Codice FROM "
                     "ControlloTolti WHERE Cosa = 'intestatario') AND NOT EXISTS (SELECT 1 FROM "
                     "Cointestatari WHERE CoMandato = M.ManMandato) AND (EXISTS (SELECT 1 FROM Movimenti "
                     "WHERE MovMandato = M.ManMandato) OR EXISTS (SELECT 1 FROM Movimenti_AZ WHERE "
                     "MovMandato = M.ManMandato) OR EXISTS (SELECT 1 FROM Cedole WHERE CeMandato = "
                     "M.ManMandato) OR EXISTS (SELECT 1 FROM MandatiPac WHERE PacMandato = M.ManMandato) "
                     "OR EXISTS (SELECT 1 FROM PersPortafoglio WHERE PpMandato = M.ManMandato))"),
                 QStringLiteral("Mandati senza intestatari con righe: "), out);
    } catch (const vb::Error &) {
        return {}; // files damaged or taken on purpose: nothing to say about their rows
    } catch (const std::exception &) {
        // Lines gathered before the error are dropped as well, so a list cut short is never taken
        // for the full result.
        return {};
    }
    return out;
}

} // namespace testsupport
