#pragma once
// The list of a client's active mandates that the mandate copy offers: each with its balance at the
// end date or its effective invested capital up to it, the units that figure buys and the index.
#include "common/ParametriProgramma.h"
#include "platform/dao/Database.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace nivaro
{

struct OpzioniElencoCopia {
    std::int32_t cliente = 0;
    long fine = 0;          // the end date
    long registrazione = 0; // the registration date: the index of the invested mode
    bool investito = false; // false: balance at the end date
    bool lordo = false;     // the invested capital before fees and commissions of the payments
    bool marriage = false;  // also the mandates reached through a linked holder
    long oggi = 0;
    QString tabMovimenti;                              // the movements table in use
    QString tabMovTemp = QStringLiteral("MovPersCli"); // the work table the list reads
    ParametriProgramma parametri = ParametriPredefiniti();
};

struct RigaElencoCopia {
    QString mandato;
    QString gruppo; // the first character of the product's group
    QString prodotto;
    QString descrizione;
    QString monetaIndice;              // of the mandate's first movement
    double importo = 0;                // the figure, in euro
    double quote = 0;                  // units held (balance) or the figure over the index (invested)
    double indice = 0;                 // in the product's currency
    double cambio = 1;                 // units of the product's currency for one euro on the index's date
    std::optional<double> percentuale; // none when the total is 0
    long long identitaMandato = 0;     // the rows read (IdentitaRiga): the copy copies those only
    long long identitaProdotto = 0;
    bool senzaIndice() const { return indice == 1; }
    bool indiceNullo() const { return indice == 0; }
};

struct ElencoCopia {
    bool conMovimenti = false; // the work table held movements of known mandates
    std::vector<RigaElencoCopia> righe;
    double totale = 0;
};

// Fills the work table with the client's movements up to the end date (balance: the end date's
// movements and the opening positions before it). Raises dao::Error when it cannot.
void EstraiMovimentiCopia(const dao::Database &dati, const dao::Database &work, const OpzioniElencoCopia &o);

// Reads the work table by group, mandate and date: one row per mandate whose units, rounded to
// three decimals, are above 0.
ElencoCopia CalcolaElencoCopia(const dao::Database &dati, const dao::Database &work,
                               const OpzioniElencoCopia &o);

} // namespace nivaro
