#pragma once
// The writers of the price-index table Indici: a price of a product and day, the order row that
// places a product in the price sheet, and the currency the product's rows carry.
//
// Every writer works on a table recordset of Indici (the shared one at run time), seeks on
// "primaria" and leaves the recordset there, as every other writer expects.
#include "data/RecordLetto.h"
#include "platform/dao/Dao.h"
#include "platform/vb/Date.h"

#include <QString>

namespace nivaro
{

// The days that are not prices: the order row and the manual current price of a security.
inline constexpr long kGiornoOrdine = vb::kFirstDay;
inline constexpr long kGiornoManuale = vb::kLastDay;
// The place of a product never placed by the user: after all the others.
inline constexpr double kPosizioneNuova = 999999999;

// The euro value of a price: the price divided by the rate (units of the currency for one euro),
// rounded to six decimals as the "#0.000000" format does; the price itself when the rate is not
// above 0.
double ValoreInEuro(double valoreMon, double cambio);

// The message of a typed price beyond the range the price editors take (the price sheet and the
// situation's manual price); empty within it.
QString PrezzoFuoriLimiti(double valore);

// The product's row of a day as an editor read it, which its save expects to find.
RecordLetto RigaIndiceLetta(const dao::Database &db, const QString &prodotto, long giorno);

// Writes the price of a product on a day: seeks "=" (product, day), edits the row or adds it,
// and sets IndMoneta, IndValoreMon and IndValore (ValoreInEuro). Errors reach the caller.
void ScriviIndice(dao::Recordset &indici, const QString &prodotto, long giorno, const QString &moneta,
                  double valoreMon, double cambio);

// Adds the order row of a product (day 2, place kPosizioneNuova, IndValoreMon 0) when it has
// none. True when it was added.
bool CreaRigaOrdine(dao::Recordset &indici, const QString &prodotto, const QString &moneta);
// Deletes the order row of a product when it has one. True when one was deleted.
bool CancellaRigaOrdine(dao::Recordset &indici, const QString &prodotto);

// Sets IndMoneta of every Indici row of the product, order row included; the prices are not
// converted. Returns the rows changed.
long long AllineaMonetaIndici(const dao::Database &db, const QString &prodotto, const QString &moneta);

} // namespace nivaro
