#include "clients/engine/Localita.h"

#include "data/LettoriCampi.h"
#include "platform/vb/Strings.h"

namespace nivaro::clienti
{

namespace
{

QString aLarghezza(const QString &testo, int larghezza)
{
    return (testo + vb::Space(larghezza)).left(larghezza);
}

// Above every character a name can continue with: the open end of the prefix's key range.
const QString &limiteSuperiore()
{
    static const QString limite = QString::fromUcs4(U"\U0010FFFF");
    return limite;
}

} // namespace

Istruzione ComponiRicercaLocalita(const QString &testo)
{
    // The key range keeps the search on the index; the substr test makes it an exact prefix.
    return {QStringLiteral(
                "SELECT LocLocalita, LocCAP, LocRegione, LocProvincia, LocPrefisso FROM LOCALITA "
                "WHERE LocLocalita >= ? AND LocLocalita < ? "
                "AND substr(LocLocalita, 1, ?) = ? COLLATE NOCASE ORDER BY LocLocalita, LocCAP LIMIT ?"),
            {testo, testo + limiteSuperiore(), int(testo.size()), testo, kMaxLocalita}};
}

std::optional<std::vector<QStringList>> ElencoLocalita(const dao::Database &db, const QString &testo)
{
    if (vb::Trim(testo).size() < 2) return std::nullopt;
    const Istruzione istruzione = ComponiRicercaLocalita(testo);
    dao::Recordset righe = db.openRecordset(istruzione.sql, dao::RecordsetType::Snapshot, istruzione.params);
    std::vector<QStringList> elenco;
    for (; !righe.eof() && int(elenco.size()) < kMaxLocalita; righe.moveNext()) {
        QStringList colonne;
        for (int i = 0; i < 5; ++i)
            colonne << aLarghezza(campi::testo(righe.field(i), QStringLiteral(" ")), kLarghezzeLocalita[i]);
        elenco.push_back(colonne);
    }
    return elenco;
}

std::optional<Localita> CercaLocalita(dao::Recordset &tabella, const QString &nome, const QString &cap)
{
    QString chiaveCap = vb::Trim(cap);
    if (chiaveCap.isEmpty()) chiaveCap = QStringLiteral(" ");
    tabella.seek(QStringLiteral("="), vb::Trim(nome), chiaveCap);
    if (tabella.noMatch()) return std::nullopt;
    return Localita{tabella.field(QStringLiteral("LocLocalita")).toString(),
                    tabella.field(QStringLiteral("LocCAP")).toString(),
                    tabella.field(QStringLiteral("LocProvincia")).toString()};
}

} // namespace nivaro::clienti
