#pragma once
// The price index of a product at a date.
//
// The engines take the operational database, the Indici table recordset (index "primaria") and
// the number of decimals explicitly; `valoreEuro` receives the index in the base currency (what
// the wrappers leave in gValoreIndice). The wrappers work on gDbDati, gRsIndici and gDecimali.
#include "platform/dao/Dao.h"

#include <QString>

namespace nivaro
{

// What IndiceSuccessivo answers when the product has no later price (a later row priced 999999
// answers the same; the price at a date tells the two apart and gives that row's day).
inline constexpr double kNessunIndice = 999999;

double CalcolaValoreIndice(const dao::Database &dati, dao::Recordset &indici, const QString &prodotto,
                           long data, int decimali, double &valoreEuro);
// The same price with the day of the Indici row it came from, a row priced 999999 (worth 1)
// included; `giorno` is 0 when no row of the product gave it (the 1 of a product not priced by
// indices, or of one without any price).
struct IndiceDatato {
    double valore = 0;
    long giorno = 0;
};
IndiceDatato CalcolaValoreIndiceDatato(const dao::Database &dati, dao::Recordset &indici,
                                       const QString &prodotto, long data, int decimali, double &valoreEuro);
double CalcolaIndiceManuale(dao::Recordset &indici, const QString &prodotto, int decimali,
                            double &valoreEuro);
// valoreEuro changes only when a later price is found.
double CalcolaIndiceSuccessivo(const dao::Database &dati, dao::Recordset &indici, const QString &prodotto,
                               long data, int decimali, double &valoreEuro);

double ValoreIndice(const QString &prodotto, long data);
double IndiceManuale(const QString &prodotto);
double IndiceSuccessivo(const QString &prodotto, long data);

} // namespace nivaro
