#pragma once
// One-question lookups: a client's periodic intervention and last visit, a product's description
// and currency, the reference date of the latest prices, a mandate's coupons.
#include "platform/dao/Dao.h"

#include <QString>

namespace nivaro
{

// The intervention code of the client's periodic visit reason for the month (1 to 12), "" when
// none; read from `visite`.
QString CalcolaAzioneMese(const dao::Database &visite, long cliente, int mese);
// The client's last visit on or before `limite` (no limit when 0 or less), 0 when none or on any
// error.
long CalcolaDataUltimaVisita(const dao::Database &visite, long cliente, long limite);
// "" when the product does not exist or the field is empty.
QString CalcolaDescrizioneProdotto(const dao::Database &dati, const QString &prodotto);
QString CalcolaMonetaProdotto(const dao::Database &dati, const QString &prodotto);
// The reference date of the latest prices on or before `data`, as the UltIndOggi setting says:
// "N" today; "T" with a client the oldest of the latest price dates of the client's mandates when
// earlier; otherwise the latest price date on or before `data` (2 when there is none).
long CalcolaDataUltimiIndici(const dao::Database &work, const dao::Database &indici,
                             const QString &ultIndOggi, long cliente, long data, long oggi);
// 0 when the mandate has no coupon rows.
int CalcolaContaCedole(const dao::Database &dati, const QString &mandato);

// On the open databases and the current client (gCodCliente); DataUltimiIndici reads UltIndOggi
// from section PARAMETRI of the secondary INI file.
QString AzioneMese(int mese);
long DataUltimaVisita(long limite);
QString DescrizioneProdotto(const QString &prodotto);
QString MonetaProdotto(const QString &prodotto);
long DataUltimiIndici(long data);
int ContaCedole(const QString &mandato);

} // namespace nivaro
