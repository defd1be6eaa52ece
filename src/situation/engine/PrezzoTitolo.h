#pragma once
// The manual current price of a security: a price-index row dated 31/12/2199, which every
// valuation of every operator takes before any dated price.
#include "common/Avviso.h"
#include "data/CambioValuta.h"
#include "data/RecordLetto.h"
#include "platform/dao/Database.h"

#include <QString>
#include <cstdint>

namespace nivaro
{

// What the price panel opens with.
struct PrezzoTitolo {
    bool apribile = false; // the product is a security (its category's type is "T")
    QString moneta;        // the product's currency, the euro code when the product is unknown
    double prezzo = 0;     // the price in force, in the product's currency
    RecordLetto letto;     // the manual price row as read with the price (none: read as missing)
};
PrezzoTitolo ApriPrezzoTitolo(const dao::Database &dati, const QString &prodotto, const QString &codEuro,
                              int decimali);

struct RichiestaPrezzo {
    dao::Database dati; // operational database, the indices file attached
    QString prodotto;
    QString testo;                                         // as typed
    QString moneta;                                        // the product's currency
    double prezzoMostrato = 0;                             // the price the panel opened with
    std::int32_t dataFine = 0;                             // the exchange rate is the one in force then
    ParametriProgramma parametri = ParametriPredefiniti(); // the currencies
    RecordLetto letto; // the manual price row the panel opened with, which the save expects to find
};

struct EsitoPrezzo {
    enum class Stato {
        Rifiutato, // not a price above zero, or out of range: nothing stored
        Salvato,
        Errore,     // the row could not be written: nothing stored
        NonScritto, // the user said No to writing over another operator's price
        Cancellato, // another operator deleted the manual price meanwhile: nothing stored, told
    };
    Stato stato = Stato::Rifiutato;
    QString messaggio;
    double valoreMon = 0;    // IndValoreMon stored
    double valore = 0;       // IndValore stored
    bool daRiempire = false; // the stored price differs from the one shown: the grid is refilled
};
// The price is refused as the price sheet refuses a value out of range, and when it is not above
// zero in the product's currency or in euro. The manual price row is written only while it is as
// `r.letto` holds it, in one transaction with that check: another operator's price met is written
// over only when `chiedi` answers Yes (asked with nothing held, No the default; `r.letto` then
// becomes the row as met), and a manual price he deleted is not written back.
EsitoPrezzo SalvaPrezzoTitolo(RichiestaPrezzo &r, const Chiedi &chiedi = {});

} // namespace nivaro
