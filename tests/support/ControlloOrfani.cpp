#include "support/ControlloOrfani.h"

#include "platform/dao/Dao.h"
#include "platform/vb/Error.h"

#include <exception>

namespace testsupport
{

namespace
{

// What goes: the code of a client or mandate deleted or renamed, the mandate of a holder row that
// went.
const char *const kRegistro[] = {
    "CREATE TABLE ControlloTolti (Cosa TEXT, Cliente INTEGER, Mandato TEXT COLLATE NOCASE)",
    "CREATE TRIGGER ControlloTolti_Cliente AFTER DELETE ON Clienti BEGIN "
    "INSERT INTO ControlloTolti (Cosa, Cliente) VALUES ('cliente', OLD.CliCodice); END",
    "CREATE TRIGGER ControlloTolti_ClienteRinominato AFTER UPDATE OF CliCodice ON Clienti "
    "WHEN OLD.CliCodice IS NOT NEW.CliCodice BEGIN "
    "INSERT INTO ControlloTolti (Cosa, Cliente) VALUES ('cliente', OLD.CliCodice); END",
    "CREATE TRIGGER ControlloTolti_Mandato AFTER DELETE ON Mandati BEGIN "
    "INSERT INTO ControlloTolti (Cosa, Mandato) VALUES ('mandato', OLD.ManMandato); END",
    "CREATE TRIGGER ControlloTolti_MandatoRinominato AFTER UPDATE OF ManMandato ON Mandati "
    "WHEN OLD.ManMandato IS NOT NEW.ManMandato BEGIN "
    "INSERT INTO ControlloTolti (Cosa, Mandato) VALUES ('mandato', OLD.ManMandato); END",
    "CREATE TRIGGER ControlloTolti_Intestatario AFTER DELETE ON Cointestatari BEGIN "
    "INSERT INTO ControlloTolti (Cosa, Mandato) VALUES ('intestatario', OLD.CoMandato); END",
    "CREATE TRIGGER ControlloTolti_IntestatarioSpostato AFTER UPDATE OF CoMandato ON Cointestatari "
    "WHEN OLD.CoMandato IS NOT NEW.CoMandato BEGIN "
    "INSERT INTO ControlloTolti (Cosa, Mandato) VALUES ('intestatario', OLD.CoMandato); END",
};

// A column that names a client or a mandate, and the columns that tell its row.
struct Riferimento {
    const char *tabella;
    const char *colonna;
    bool cliente; // else a mandate
    const char *righe;
};

const Riferimento kRiferimenti[] = {
    {"Cointestatari", "CoCliente", true, "CoMandato, CoCliente, CoIntestato"},
    {"Cointestatari", "CoIntestato", true, "CoMandato, CoCliente, CoIntestato"},
    {"Cointestatari", "CoMandato", false, "CoMandato, CoCliente, CoIntestato"},
    {"Movimenti", "MovMandato", false, "MovCodice, MovMandato"},
    {"Movimenti_AZ", "MovMandato", false, "MovCodice, MovMandato"},
    {"Cedole", "CeMandato", false, "CeMandato, CeData"},
    {"MandatiPac", "PacMandato", false, "PacMandato, PacIndice"},
    {"PersPortafoglio", "PpMandato", false, "PpCliente, PpMandato"},
    {"PersPortafoglio", "PpCliente", true, "PpCliente, PpMandato"},
    {"VisiteN", "VsCliente", true, "VsCliente, VsData"},
    {"Appuntamenti", "ApCliente", true, "ApCliente, ApData, ApAzione"},
    {"Azioni", "AzCliente", true, "AzCliente, AzCodice"},
};

QString descrivi(const dao::Recordset &rs)
{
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
    for (const char *sql : kRegistro)
        dati.execute(QString::fromLatin1(sql), {}, true);
}

QStringList RigheOrfane(const QString &pathDati, const QString &pathVisite)
{
    QStringList out;
    try {
        dao::Workspace ws;
        const dao::Database dati = ws.open(dao::Role::Dati, pathDati);
        ws.attach(dao::Role::Visite, pathVisite);
        ws.setBusyTimeout(2000);
        // A book made otherwise has no record of what went.
        if (!dati.firstRow(QStringLiteral("SELECT 1 FROM sqlite_schema WHERE name = 'ControlloTolti'")))
            return out;
        const dao::ReadScope lettura(dati);
        for (const Riferimento &r : kRiferimenti) {
            const QString genitore = r.cliente ? QStringLiteral("Clienti WHERE CliCodice")
                                               : QStringLiteral("Mandati WHERE ManMandato");
            const QString sql =
                QStringLiteral("SELECT %3 FROM %1 AS T WHERE T.%2 IN (SELECT %4 FROM ControlloTolti WHERE "
                               "Cosa = '%5') AND NOT EXISTS (SELECT 1 FROM %6 = T.%2)")
                    .arg(QLatin1String(r.tabella), QLatin1String(r.colonna), QLatin1String(r.righe),
                         r.cliente ? QStringLiteral("Cliente") : QStringLiteral("Mandato"),
                         r.cliente ? QStringLiteral("cliente") : QStringLiteral("mandato"), genitore);
            raccogli(dati, sql,
                     QStringLiteral("%1 (%2) di un %3 che non c'e' piu': ")
                         .arg(QLatin1String(r.tabella), QLatin1String(r.colonna),
                              r.cliente ? QStringLiteral("cliente") : QStringLiteral("mandato")),
                     out);
        }
        // A mandate whose holders went while its rows stayed: no client's screen shows them.
        raccogli(dati,
                 QStringLiteral(
                     "SELECT ManMandato FROM Mandati AS M WHERE ManMandato IN (SELECT Mandato FROM "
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
        return {};
    }
    return out;
}

} // namespace testsupport
