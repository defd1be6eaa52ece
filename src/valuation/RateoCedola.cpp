/*
 * Works out how much of a mandate's coupon has accrued, and tells whether a mandate is closed.
 * calcolaRateoCedola reads the mandate, finds its latest coupon up to the reference date and
 * passes both to rateoDaCedola, which does the arithmetic without touching the database.
 */
#include "valuation/RateoCedola.h"

#include "data/DataBase.h"
#include "data/LettoriCampi.h"
#include "data/Mandato.h"
#include "platform/dao/Recordset.h"
#include "platform/vb/Format.h"
#include "platform/vb/Strings.h"

#include <algorithm>

namespace nivaro
{

// The result is rataImp * giorni / durata to 3 decimals: 100 for a 6-month period, 45 days on,
// gives 100 * 45 / 180 = 25.
double rateoDaCedola(const DatiCedolaMandato &m, const UltimaCedola &c, double startDate, double refDate,
                     int mode)
{
    if (vb::Trim(m.tipo) != QLatin1String("1") || m.rata == 0 || m.rataImp == 0) return 0;
    if (c.data == 0) return 0;
    double risultato = 0;
    int giorni = 0;
    // On the coupon's own day giorni stays 0, so the early return below gives the whole importo
    // when stato is 1, otherwise 0.
    if (mode == 1 && c.data == refDate) {
        if (c.stato == 1) risultato = c.importo;
    } else if (mode == 1) {
        // Counts from the later date: coupon on day 100, start on 130, reference on 160 make 30
        // days, not 60.
        giorni = vb::CInt(refDate - std::max(c.data, startDate));
    } else {
        // Here refDate plays no part in the count; it only limited which coupon ultimaCedola could
        // pick.
        giorni = vb::CInt(startDate - c.data);
    }
    if (giorni <= 0) return risultato;

    long durata = 0;
    // Periods are in days (1), months of 30 days (2) or years of 365 (3).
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
    if ((m.tipoPeriodo == 2 || m.tipoPeriodo == 3) && giorni >= durata) durata += 1;
    // Another tipoPeriodo leaves durata at 0 and must stop before the division.
    if (durata <= 0) return 0;
    return vb::FormatRound(m.rataImp * giorni / durata, 3);
}

UltimaCedola ultimaCedola(const dao::Database &db, const QString &mandato, double refDate)
{
    UltimaCedola c;
    // Newest first, so the first row is the one wanted; without rows, c goes back as constructed.
    dao::Recordset rs = db.openRecordset(
        QStringLiteral(
            "SELECT Cedole.* FROM Cedole WHERE CeMandato = ? AND CeData <= ? ORDER BY CeData DESC"),
        dao::RecordsetType::Snapshot, {dao::Value(mandato), dao::Value(static_cast<long long>(refDate))});
    if (!rs.eof()) {
        c.data = campi::numero(rs[QStringLiteral("CeData")]);
        c.stato = static_cast<int>(campi::numero(rs[QStringLiteral("CeStato")]));
        c.importo = campi::numero(rs[QStringLiteral("CeImporto")]);
    }
    rs.close();
    return c;
}

double calcolaRateoCedola(const dao::Database &db, const QString &mandato, double startDate, double refDate,
                          int mode)
{
    Mandato letto(db);
    letto.plManMandato(mandato);
    letto.ClsManLeggiMandato();
    const DatiCedolaMandato dati{letto.pgManTipo(), letto.pgManRata(), letto.pgManRataImp(),
                                 letto.pgManPeriodo(), letto.pgManTipoPeriodo()};
    // The same test as in rateoDaCedola, made early to spare the coupon query.
    if (vb::Trim(dati.tipo) != QLatin1String("1") || dati.rata == 0 || dati.rataImp == 0) return 0;
    return rateoDaCedola(dati, ultimaCedola(db, mandato, refDate), startDate, refDate, mode);
}

bool mandatoChiuso(const dao::Database &db, const QString &mandato)
{
    Mandato letto(db);
    letto.plManMandato(mandato);
    letto.ClsManLeggiMandato();
    // Any text other than blanks in this field means closed.
    return !vb::Trim(letto.pgManChiuso()).isEmpty();
}

bool mandatoChiuso(dao::Recordset &mandati, const QString &mandato)
{
    Mandato letto;
    letto.plManMandato(mandato);
    letto.ClsManLeggiMandato(mandati);
    return !vb::Trim(letto.pgManChiuso()).isEmpty();
}

bool MandatoChiuso(QString &mandate)
{
    return mandatoChiuso(gDbDati, mandate);
}

// The dates go on by value, so the caller's variables stay unchanged despite the references.
double RateoCedola(const QString &mandate, std::int32_t &startDate, std::int32_t &refDate, int mode)
{
    return calcolaRateoCedola(gDbDati, mandate, startDate, refDate, mode);
}

} // namespace nivaro
