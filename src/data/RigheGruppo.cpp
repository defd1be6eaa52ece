#include "data/RigheGruppo.h"

#include "data/TabelleLimiti.h"

namespace nivaro
{

void LiberaRigheGruppo(const dao::Database &db, const QString &gruppo)
{
    const QString codice = gruppo.trimmed();
    if (codice.isEmpty()) return;
    const dao::Value v(codice);
    if (db.firstRow(QStringLiteral("SELECT 1 FROM TabGruppi WHERE GrpCodice = ?"), {v}) ||
        db.firstRow(QStringLiteral("SELECT 1 FROM TabProdotti WHERE Gruppo = ?"), {v}))
        return;
    db.execute(
        QStringLiteral("DELETE FROM ColoriGrp WHERE ColGrp = ? AND dao_riga_letta('ColoriGrp', rowid)"), {v},
        true);
    // Keys compare without regard to case, as every reader of the table does: a group "Z" left in the
    // file shares its key with the whole portfolio's row "   z", which is no group's to take.
    const QString chiave = personalizzazione::ChiaveGruppo(codice);
    if (chiave.compare(personalizzazione::kChiaveTotale, Qt::CaseInsensitive) == 0) return;
    db.execute(
        QStringLiteral(
            "DELETE FROM PersPortafoglio WHERE PpMandato = ? AND dao_riga_letta('PersPortafoglio', rowid)"),
        {dao::Value(chiave)}, true);
}

} // namespace nivaro
