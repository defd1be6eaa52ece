#pragma once
// The exchange-rate table TabCambi as the rate screen reads and writes it, and the currency list
// order and rows of TabNazioni. The valuation's own lookup (CambioValuta, which also answers the
// euro, "HEU" and lire codes) is apart from these.
#include "data/RecordLetto.h"
#include "platform/dao/Dao.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

namespace nivaro
{

struct CambioScheda {
    enum class Tipo {
        Nessuno,   // no rate of that currency on or before the day
        Datato,    // a row dated that very day
        Riportato, // a row of an earlier day
    };
    Tipo tipo = Tipo::Nessuno;
    double valore = 0;
    long data = 0; // CmbData of the row used
};

// The rate in force for a currency on a day, by a seek "<=" on `cambi` (a table recordset of
// TabCambi, which is left on "primaria"): a row of another currency, or none, is no rate.
CambioScheda CambioInVigore(dao::Recordset &cambi, const QString &moneta, long giorno);
// The same through a recordset of its own.
CambioScheda CambioInVigore(const dao::Database &dati, const QString &moneta, long giorno);

// The rates against one euro the program takes: 0 (or less) deletes the day's rate; a positive
// rate from the smallest the screen shows, six decimals, to the largest amount the program takes.
// Beyond them a rate is a typing or paste accident, and the values converted with it would no
// longer be sane.
inline constexpr double kCambioMinimo = 0.000001;
// The refusal of a rate outside that range, or an empty text.
QString CambioFuoriLimiti(double valore);

struct RigaCambio {
    QString moneta;
    double valore = 0;
    // Typed by this user. A row he did not type that another operator wrote since it was read is
    // left as that operator left it: neither written nor asked about.
    bool digitato = true;
    // The currency's TabNazioni row as the sheet listed it: a typed rate is written only while the
    // currency is still that row. None: the caller names the currency by its code alone.
    std::optional<long long> valuta{};
};
// The currency's row of the day, as a save of the day's rates expects to find it.
RecordLetto CambioLetto(const dao::Database &dati, const QString &moneta, long giorno);
struct EsitoCambi {
    // The rows whose day's rate another operator wrote or changed since it was read, each with the
    // row as met: nothing was written.
    std::vector<std::pair<std::size_t, RecordLetto>> cambiati;
    // Every change in `cambiati` is this process's own: the user's, through another screen.
    bool proprio = true;
    // The typed rows whose day's rate read was deleted (another perhaps made since): never made
    // again nor written over (nothing is written while there is one); `sostituitiPropri` as `proprio`.
    std::vector<std::size_t> sostituiti;
    bool sostituitiPropri = true;
    // The typed rows whose currency is no longer the row the sheet listed (deleted, perhaps made
    // again under its code): no rate of a currency gone is stored (nothing is written while there
    // is one); `valuteCancellatePropri` as `proprio`.
    std::vector<std::size_t> valuteCancellate;
    bool valuteCancellatePropri = true;
    // After a save, each row's day row as written (or as left): what the next save expects.
    std::vector<RecordLetto> scritti;
    // The rows not typed that another operator wrote since they were read: left as he left them.
    std::vector<std::size_t> lasciati;
};
// Writes the rates of a day in one transaction: a rate above 0 adds the day's row or overwrites
// it, any other deletes that day's row when there is one. A typed rate outside the range raises
// dao::Error with its refusal before anything is written. Only while every typed row is as read
// (else `cambiati` names them and nothing is written); a row not typed that is no longer as read
// is skipped. A failure leaves TabCambi as it was and reaches the caller. `letti` holds each row's
// day row as the screen read it (none: nothing to compare).
EsitoCambi ScriviCambi(const dao::Database &dati, long giorno, const std::vector<RigaCambio> &righe,
                       const std::vector<RecordLetto> &letti = {});

// Gives the listed currencies GesCmb 1, 2, ... in list order, in one transaction; codes without a
// TabNazioni row are skipped and currencies not listed keep their values. A failure leaves
// TabNazioni as it was and reaches the caller.
void SalvaOrdineValute(const dao::Database &dati, const QStringList &codici);

// GesCmb that the currency editor saves for its "Gestione cambi" box: when it holds "S" (either
// case) the value the row had when shown if above 0, else 999 (always 999 for a new row); 0
// otherwise.
inline constexpr int kGesCmbUltima = 999;
int GesCmbDaSalvare(const QString &gestione, int gesCmbMostrato, bool nuovaRiga);

// One row of TabNazioni as the currency editor writes it.
struct Nazione {
    QString codice{};
    QString descrizione{};
    QString codiceIso{};
    QString codiceIstat{};
    QString tipoNaz{}; // "S" euro area, "N" otherwise
    int gesCmb = 0;
};
// Adds the row (when the code has none) or updates it, in one transaction; blank texts are stored
// as one blank. A failure leaves TabNazioni as it was and reaches the caller.
void SalvaNazione(const dao::Database &dati, const Nazione &nazione);

} // namespace nivaro
