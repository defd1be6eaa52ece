/*
 * Searches the client groups by code or description and saves a group with its optional colour.
 * SalvaGruppo writes TabGruppi and ColoriGrp in one transaction, so a failure in either leaves
 * both as they were.
 */
#include "clients/engine/Gruppi.h"

#include "data/RicercaDigitata.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Workspace.h"
#include "platform/vb/Error.h"

namespace nivaro::clienti
{

// Both "z" and "Z" are reserved.
bool CodiceGruppoRiservato(const QString &codice)
{
    return codice.compare(QLatin1String("z"), Qt::CaseInsensitive) == 0;
}

QString MessaggioGruppoRiservato(const QString &codice)
{
    return QStringLiteral("GRUPPO ") + codice +
           QStringLiteral(": CODICE RISERVATO AL TOTALE, GRUPPO NON INSERITO");
}

Istruzione ComponiRicercaGruppi(const QString &testo, ModoRicerca modo)
{
    const QString campo =
        modo == ModoRicerca::Codice ? QStringLiteral("GrpCodice") : QStringLiteral("GrpDescrizione");
    // The typed text travels as a bound parameter, not inside the SQL.
    const CondizioneDigitata c = CondizioneRicercaDigitata(campo, testo);
    return {QStringLiteral("SELECT * FROM TabGruppi WHERE ") + c.sql, {c.modello}};
}

FontePicker FonteGruppi()
{
    return {QStringLiteral("GrpCodice"), QStringLiteral("GrpDescrizione"), &ComponiRicercaGruppi};
}

void SalvaGruppo(const dao::Database &db, const QString &codice, const QString &descrizione,
                 std::optional<long long> colore)
{
    dao::Transaction transazione(db);
    // Serves both tables, each keyed by the group's code: seeks the row, adds it with its key when
    // missing, and sets one field.
    const auto scrivi = [&](const QString &tabella, const QString &chiave, const QString &campo,
                            const dao::Value &valore) {
        dao::Recordset rs = db.openRecordset(tabella, dao::RecordsetType::Table);
        rs.setIndex(QStringLiteral("primaria"));
        rs.seek(QStringLiteral("="), codice);
        try {
            if (rs.noMatch()) {
                rs.addNew();
                rs.setField(chiave, codice);
            } else {
                rs.edit();
            }
            rs.setField(campo, valore);
            rs.update();
        } catch (const dao::Error &) {
            // An error raised by the cancel itself is ignored, so the caller receives the one that
            // stopped the write.
            vb::ResumeNext([&] { rs.cancelUpdate(); });
            throw; // the transaction rolls back as it goes
        }
    };
    scrivi(QStringLiteral("TabGruppi"), QStringLiteral("GrpCodice"), QStringLiteral("GrpDescrizione"),
           descrizione);
    // Without a colour, a colour already stored stays.
    if (colore)
        scrivi(QStringLiteral("ColoriGrp"), QStringLiteral("ColGrp"), QStringLiteral("ColRgb"), *colore);
    transazione.commit();
}

} // namespace nivaro::clienti
