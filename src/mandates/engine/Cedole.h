#pragma once
// A mandate's coupon schedule (Cedole) from the coupon data typed in the detail form, its preview
// in the work table WCedole, the first coupon date and the test that the data are complete.
#include "common/Avviso.h"
#include "data/CodiceComeLetto.h"
#include "data/RecordLetto.h"
#include "mandates/engine/ModuloMandato.h"

#include <QString>
#include <cstdint>

namespace nivaro
{

// The coupon data as the boxes hold them at the moment they are read.
struct DatiCedole {
    long periodo = 0;             // box 9: units per period
    int unita = 0;                // cmbPeriodo: 0 none, 1 days, 2 months, 3 years
    std::int32_t acquisto = 0;    // boxes 10-12; 0 when no valid date
    std::int32_t primaCedola = 0; // boxes 16-18
    std::int32_t scadenza = 0;    // boxes 21-23
    double importo = 0;           // box 19
    double tassazione = 0;        // box 15, per cent
    double commissioni = 0;       // box 20
};
DatiCedole LeggiDatiCedole(const ModuloMandato &m);

// Period, unit, coupon amount, purchase date and maturity: enough to offer the schedule. The
// first coupon date is not asked for (without it the generator writes nothing).
bool DatiCedoleCompleti(const ModuloMandato &m);

// The first coupon date, one period after the purchase date, written into boxes 16-18; the boxes
// are left alone (false) without a period, a unit or a valid purchase date.
bool DataPrimaCedola(ModuloMandato &m);

// The tax withheld on one coupon: the rate's share of the amount, two decimals; 0 for a rate that
// is not above 0.
double TrattenutaCedola(double importo, double tassazione);

// Rewrites the schedule of the form's mandate from the day `daGiorno` on (0: whole): the coupons on
// or after it go, and one coupon in state 1 is written per period from the first coupon date while
// not after the maturity, each date stepped from the previous one. Incomplete data write none. One
// transaction: a failure leaves the schedule as it was and reaches the caller as dao::Error.
// Returns the coupons written. A schedule of more than kMassimoCedole coupons (a maturity typed
// wrong) is refused before anything is written, as a dao::Error saying so. The coupons hang on the
// mandate's row `identita` (the one the save wrote): none is written when another row holds the code.
inline constexpr int kMassimoCedole = 5000;
int GeneraCedole(const ModuloMandato &m, const dao::Database &dati, std::int32_t daGiorno,
                 long long identita);

// The same from a screen that read the mandate (`m.letto`) and showed its coupons (`lette`), both
// checked in the generation's transaction: a mandate another operator deleted meanwhile (made again
// under its code or not) gets no
// coupon (Cancellato, told through `chiedi`), and coupons he changed meanwhile (one marked
// collected) are written over only when `chiedi` answers Yes, asked with nothing held, No the
// default (`lette` then becomes the coupons as met). Scritto also when nothing was there to write.
struct EsitoCedole {
    EsitoComeLetto esito = EsitoComeLetto::Scritto;
    int scritte = 0;
};
EsitoCedole GeneraCedole(const ModuloMandato &m, const dao::Database &dati, std::int32_t daGiorno,
                         RecordLetto &lette, const Chiedi &chiedi);

// Rebuilds WCedole with the schedule of the mandate, the states of the coupons dated after `data`
// raised by 5 (drawn as "Da staccare." and so on). Returns the mandate's coupons as the preview
// shows them, read with it, for a regeneration to compare with.
RecordLetto AnteprimaCedole(const dao::Database &work, const QString &mandato, std::int32_t data);

// The text the coupon grid shows for a state; empty for a state it does not know.
QString TestoStatoCedola(long long stato);

// The checks of the panel's regeneration date when one of its boxes is left (1 day, 2 month,
// 3 year): the message to show, empty when the boxes pass. The year box wants the three boxes to
// read "00/00/0000", to be blank or to form a valid date.
QString ControllaDataCedole(int casella, const QString &giorno, const QString &mese, const QString &anno);

} // namespace nivaro
