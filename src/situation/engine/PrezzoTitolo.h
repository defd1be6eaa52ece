#pragma once
// The manual current price of a security: a price-index row dated 31/12/2199, which every
// valuation of every operator takes before any dated price.
#include "data/CambioValuta.h"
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
};

struct EsitoPrezzo {
    enum class Stato {
        Rifiutato, // not a price above zero: nothing stored
        Salvato,
        Errore, // the row could not be written: nothing stored
    };
    Stato stato = Stato::Rifiutato;
    QString messaggio;
    double valoreMon = 0;    // IndValoreMon stored
    double valore = 0;       // IndValore stored
    bool daRiempire = false; // the stored price differs from the one shown: the grid is refilled
};
EsitoPrezzo SalvaPrezzoTitolo(const RichiestaPrezzo &r);

} // namespace nivaro
