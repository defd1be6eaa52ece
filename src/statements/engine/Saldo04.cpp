/*
 * Computes a balance in euro from the signed entries of Distinte04, for one client or for the
 * members of a group. Entries are split by date into a lire sum and a euro sum, which are joined
 * at the end. Saldo04 picks the clients, rounds the total to whole euro and turns a database error
 * into 0.
 */
#include "statements/engine/Saldo04.h"

#include "data/LettoriCampi.h"
#include "platform/vb/Error.h"
#include "platform/vb/Format.h"

namespace nivaro
{

namespace
{
// Before this day an entry is in lire.
constexpr std::int32_t kPrimoGiornoEuro = 37257; // 01/01/2002
} // namespace

double CalcolaSaldo04(const ParametriSaldo04 &p, std::int32_t cliente)
{
    dao::Recordset rs = p.dati.openRecordset(
        QStringLiteral(
            "SELECT Distinte04.dstData, Distinte04.dstImporto, Distinte04.dstMoneta, DistCausali.Segno "
            "FROM Distinte04 INNER JOIN DistCausali ON Distinte04.dstCausale = DistCausali.Codice "
            "WHERE dstCliente = ? AND dstData <= ?"),
        dao::RecordsetType::Snapshot,
        {dao::Value(static_cast<long long>(cliente)), dao::Value(static_cast<long long>(p.dataFine))});
    double lire = 0, euro = 0;
    for (; !rs.eof(); rs.moveNext()) {
        QString segno = rs.field(3).isNull() ? QString() : rs.field(3).toString();
        // An entry whose causal has no sign counts as incoming.
        if (segno.trimmed().isEmpty()) segno = QStringLiteral("+");
        const double data = campi::numero(rs.field(0));
        double importo = campi::numero(rs.field(1));
        const QString moneta = rs.field(2).isNull() ? QString() : rs.field(2).toString().trimmed();
        double *somma = nullptr;
        if (data < kPrimoGiornoEuro) {
            // A euro entry from the lire period is converted and rounded to whole lire: at
            // 1936.27, 10 euro become 19363.
            if (moneta.compare(p.codEuro, Qt::CaseInsensitive) == 0) importo *= p.cambioLire;
            importo = vb::FormatRound(importo, 0);
            somma = &lire;
        } else {
            if (moneta.compare(p.codLire, Qt::CaseInsensitive) == 0) importo /= p.cambioLire;
            importo = vb::FormatRound(importo, 2);
            somma = &euro;
        }
        if (segno == QLatin1String("+"))
            *somma += importo;
        else if (segno == QLatin1String("-"))
            *somma -= importo;
    }
    rs.close();
    // Lire are converted once, after summing, so no rounding builds up per entry. The rate must
    // not be zero.
    return vb::FormatRound(lire / p.cambioLire + euro, 2);
}

double Saldo04(const ParametriSaldo04 &p, std::int32_t cliente, std::int32_t gruppo)
{
    double saldo = 0;
    try {
        // A positive group takes precedence and the client argument is then ignored.
        if (gruppo <= 0) {
            saldo = CalcolaSaldo04(p, cliente);
        } else {
            dao::Recordset rs = p.dati.openRecordset(
                QStringLiteral("SELECT Cliente FROM Squadre WHERE Squadra = ?"), dao::RecordsetType::Snapshot,
                {dao::Value(static_cast<long long>(gruppo))});
            std::vector<std::int32_t> membri;
            for (; !rs.eof(); rs.moveNext())
                membri.push_back(std::int32_t(campi::numero(rs.field(0))));
            rs.close();
            for (const std::int32_t membro : membri)
                saldo += CalcolaSaldo04(p, membro);
        }
    } catch (const vb::Error &) {
        // One member's failure discards the whole sum, so a partial group balance is not returned.
        return 0;
    }
    return vb::FormatRound(saldo, 0);
}

} // namespace nivaro
