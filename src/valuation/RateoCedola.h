#pragma once
#include "platform/dao/Database.h"

#include <QString>
#include <cstdint>

namespace nivaro
{

// The instalment data of a mandate that decide its accrued coupon.
struct DatiCedolaMandato {
    QString tipo; // "1" for the mandates that carry coupons
    std::int32_t rata = 0;
    double rataImp = 0; // amount of one coupon
    std::int32_t periodo = 0;
    int tipoPeriodo = 0; // 1 days, 2 months, 3 years
};

// The latest coupon on or before a date.
struct UltimaCedola {
    double data = 0; // 0 when there is none
    int stato = 0;
    double importo = 0;
};

// The accrual at startDate (any mode but 1) or at refDate (mode 1), rounded to 3 decimals.
double rateoDaCedola(const DatiCedolaMandato &mandato, const UltimaCedola &cedola, double startDate,
                     double refDate, int mode);

UltimaCedola ultimaCedola(const dao::Database &db, const QString &mandato, double refDate);

// Engines on the workspace: the mandate is read through the mandate record.
double calcolaRateoCedola(const dao::Database &db, const QString &mandato, double startDate, double refDate,
                          int mode);
bool mandatoChiuso(const dao::Database &db, const QString &mandato);
// Through a table recordset of the mandates open on its primary index.
bool mandatoChiuso(dao::Recordset &mandati, const QString &mandato);

// The system's procedures, on the operational database.
bool MandatoChiuso(QString &mandate);
double RateoCedola(const QString &mandate, std::int32_t &startDate, std::int32_t &refDate, int mode);

} // namespace nivaro
