/*
 * Prepares the Liquidazioni table for its print. ReportLiquidazione tells whether the account must
 * be asked for, ContoLiquidazione turns the answer into the stored text, and RiempiLiquidazioni
 * repeats it on every row.
 */
#include "statements/engine/Liquidazioni.h"

#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"

namespace nivaro
{

bool ReportLiquidazione(const QString &nomeFile)
{
    return vb::UCase(vb::Left(nomeFile, 8)) == QLatin1String("LIQUIDAZ");
}

QString ContoLiquidazione(const std::optional<QString> &risposta)
{
    if (!risposta || vb::Trim(*risposta).isEmpty()) return QStringLiteral(" ");
    return *risposta;
}

std::optional<QString> RiempiLiquidazioni(const dao::Database &work, const QString &nome,
                                          const QString &conto, std::int32_t cliente)
{
    try {
        // Delete and insert share one transaction, so a failed insert does not leave the table
        // emptied.
        dao::Transaction tr(work);
        work.execute(QStringLiteral("DELETE FROM Liquidazioni"), {}, true);
        // The values bind in order to Nome, Conto and Codice; Fondo and Mandato come from each
        // source row.
        work.execute(
            QStringLiteral("INSERT INTO Liquidazioni (Nome, Conto, Fondo, Mandato, Codice) "
                           "SELECT ?, ?, FinProdottoDes, FinMandato, ? FROM MovimentiFinti"),
            {dao::Value(vb::Trim(nome)), dao::Value(conto), dao::Value(static_cast<long long>(cliente))},
            true);
        tr.commit();
        return std::nullopt;
    } catch (const vb::Error &e) {
        return e.text();
    }
}

} // namespace nivaro
