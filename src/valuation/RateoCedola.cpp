#include "valuation/RateoCedola.h"

#include "platform/dao/Recordset.h"
#include "platform/vb/Format.h"
#include "platform/vb/Strings.h"
#include "valuation/RicercheValutazione.h"
#include "valuation/SelezioniValutazione.h"

#include <algorithm>

namespace nivaro {

double rateoDaCedola(const DatiCedolaMandato &m, const UltimaCedola &c, double startDate, double refDate, int mode)
{
    if (vb::Trim(m.tipo) != QLatin1String("1") || m.rata == 0 || m.rataImp == 0)
        return 0;
    if (c.data == 0)
        return 0;
    double risultato = 0;
    int giorni = 0;
    if (mode == 1 && c.data == refDate) {
        if (c.stato == 1)
            risultato = c.importo;
    } else if (mode == 1) {
        giorni = vb::CInt(refDate - std::max(c.data, startDate));
    } else {
        giorni = vb::CInt(startDate - c.data);
    }
    if (giorni <= 0)
        return risultato;

    long durata = 0;
    switch (m.tipoPeriodo) {
    case 1:
        durata = m.periodo;
        break;
    case 2:
        durata = long(m.periodo) * 30;
        break;
    case 3:
        durata = long(m.periodo) * 365;
        break;
    }
    // A coupon late by a day or more still accrues no more than one coupon.
    if ((m.tipoPeriodo == 2 || m.tipoPeriodo == 3) && giorni >= durata)
        durata += 1;
    if (durata <= 0)
        return 0;
    return vb::FormatRound(m.rataImp * giorni / durata, 3);
}

UltimaCedola ultimaCedola(const dao::Database &db, const QString &mandato, double refDate)
{
    UltimaCedola c;
    dao::Recordset rs = db.openRecordset(
        QStringLiteral("SELECT Cedole.* FROM Cedole WHERE CeMandato = ? AND CeData <= ? ORDER BY CeData DESC"),
        dao::RecordsetType::Snapshot, {dao::Value(mandato), dao::Value(static_cast<long long>(refDate))});
    if (!rs.eof()) {
        c.data = numeroOZero(rs[QStringLiteral("CeData")]);
        c.stato = static_cast<int>(numeroOZero(rs[QStringLiteral("CeStato")]));
        c.importo = numeroOZero(rs[QStringLiteral("CeImporto")]);
    }
    rs.close();
    return c;
}

}  // namespace nivaro
