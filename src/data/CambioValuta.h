#pragma once
// The exchange rate of a currency at a date: units of the currency for one euro.
#include "common/ParametriProgramma.h"
#include "platform/dao/Dao.h"

#include <QString>

namespace nivaro
{

// gDataCambio when the rate did not come from a TabCambi row.
inline constexpr long kNessunCambio = 99999;

struct ImpostazioniCambio {
    QString codEuro;   // gCodEuro
    QString codLire;   // gCodLire
    double cambioLire; // gCambioLire
};

inline ImpostazioniCambio CambioDi(const ParametriProgramma &p)
{
    return {p.codEuro, p.codLire, p.cambioLire};
}

struct Cambio {
    double valore = 1;
    long data = kNessunCambio; // CmbData of the row used
};

// Reads TabCambi through a table recordset of its own on `dati`. When the table cannot be opened
// the usual Retry/Cancel box is shown; after Cancel the error reaches the caller.
Cambio CalcolaCambioValuta(const dao::Database &dati, const QString &moneta, double data,
                           const ImpostazioniCambio &impostazioni);

// On gDbDati with the settings of the run; leaves the row's date in gDataCambio.
double CambioValuta(const QString &moneta, double data);

} // namespace nivaro
