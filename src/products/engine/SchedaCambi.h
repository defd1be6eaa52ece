#pragma once
// What the exchange-rate screen shows and checks, without widgets: the listed currencies, the
// texts of a rate in force, the change of a typed rate and the checks of the three date boxes.
#include "products/engine/Cambi.h"

#include <QString>
#include <optional>
#include <vector>

namespace nivaro
{

struct ValutaElencata {
    QString codice;         // as stored, untrimmed; " " when blank
    QString descrizione;    // as stored; " " when blank
    long long identita = 0; // its TabNazioni row as read: a rate is stored only while it is there
};
// The currencies the screen lists, in GesCmb order: those with GesCmb above 0, only the ones
// outside the euro area (TipoNaz "N") when `soloExtraEuro`. A failed query reaches the caller.
std::vector<ValutaElencata> ValuteElencate(const dao::Database &dati, bool soloExtraEuro);

// The texts of the columns RAPPORTO, N, VAR. % and RAPP. ORIGIN. for a rate in force: "0", "N"
// and blanks without one; the rate twice as "#,##0.000000" and "N" when it is carried.
struct TestiCambio {
    QString rapporto, segno, variazione, originale;
};
TestiCambio TestiDelCambio(const CambioScheda &cambio);

// A typed rate: its number, or nothing when the text is not one (a lone minus, pasted words).
std::optional<double> LeggiCambio(const QString &testo);
// VAR. % of a typed rate against the rate the row was loaded with, as "#0.000": nothing when the
// loaded rate is blank or 0 (the cell keeps what it held).
std::optional<QString> VariazioneCambio(double digitato, const QString &originale);

// The check of date box 1 (day), 2 (month) or 3 (the whole date): 0 when accepted, else the error
// number 1, 2 or 3. Text that is no number counts as 0.
int ControllaDataCambi(int box, const QString &giorno, const QString &mese, const QString &anno);
QString MessaggioDataCambi(int errore);
// The day the boxes form, or nothing.
std::optional<long> GiornoDelleCaselle(const QString &giorno, const QString &mese, const QString &anno);

} // namespace nivaro
