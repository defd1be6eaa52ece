/*
 * Checks typed codes in two passes over the same list: the first ties each column to its
 * reference, the second queries the owning tables in the order given and stops at the first code
 * missing.
 */
#include "data/CodiciDigitati.h"

#include "data/RiferimentiCodici.h"
#include "platform/dao/Database.h"
#include "platform/dao/Error.h"

namespace nivaro
{

namespace
{

bool vuoto(const dao::Value &v)
{
    return v.isNull() || v.isEmpty() || v.toString().trimmed().isEmpty();
}

} // namespace

bool CodiceGiaTenuto(const dao::Value &codice, const dao::Value &letto)
{
    // A row that held nothing vouches for no code, so a code typed into a blank column is looked
    // up.
    if (vuoto(letto)) return false;
    return codice.toString().trimmed().compare(letto.toString().trimmed(), Qt::CaseInsensitive) == 0;
}

std::optional<CodiceAssente> CodiceMancante(const dao::Database &db,
                                            const std::vector<CodiceDaControllare> &codici)
{
    // Kept parallel to `codici`, so index i serves both. Resolving everything first makes an
    // unlisted column raise even when its code is blank or an earlier code is missing.
    std::vector<const RiferimentoCodice *> riferimenti;
    for (const CodiceDaControllare &c : codici) {
        const RiferimentoCodice *r = RiferimentoDi(QLatin1String(c.colonna));
        if (!r || !r->messaggio)
            throw dao::Error(
                dao::err::InvalidArgument,
                QStringLiteral("Controllo del codice di %1 non previsto").arg(QLatin1String(c.colonna)));
        riferimenti.push_back(r);
    }
    for (std::size_t i = 0; i < codici.size(); ++i) {
        const dao::Value &v = codici[i].codice;
        if (vuoto(v) || CodiceGiaTenuto(v, codici[i].letto)) continue;
        // Text loses its outer blanks, so " MI" is sought as "MI"; a number is bound as it is and
        // keeps its type.
        const dao::Value codice = v.isText() ? dao::Value(v.toString().trimmed()) : v;
        const ProprietarioCodice &p = ProprietarioDi(riferimenti[i]->codice);
        // Table and column come from the list of references, never from input.
        if (db.firstRow(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? LIMIT 1")
                            .arg(QLatin1String(p.tabella), QLatin1String(p.colonna)),
                        {codice}))
            continue;
        return CodiceAssente{int(i), QString::fromUtf8(riferimenti[i]->messaggio), codici[i].identita > 0};
    }
    return std::nullopt;
}

} // namespace nivaro
