#pragma once
// The balance of one client at a date for the clients-by-last-visit list: the units of each of his
// mandates up to the date, valued at the product's price of that date. Not the opening positions
// of a period (valuation/SaldoCliente.h).
#include "common/ParametriProgramma.h"
#include "platform/dao/Database.h"

#include <QString>
#include <cstdint>

namespace nivaro::visite
{

struct ParametriSaldoVisita {
    dao::Database dati;   // the operational database, the indices file attached
    QString tabMovimenti; // the company's movements table
    std::int32_t cliente = 0;
    std::int32_t data = 0; // movements up to it, included; prices and rates of it
    // Also the mandates of which the client is the linked holder; otherwise only his own holder
    // rows without a link.
    bool marriage = false;
    // The decimals of the prices and the currencies.
    ParametriProgramma parametri = ParametriPredefiniti();
};

struct SaldoVisita {
    enum class Stato {
        Calcolato,
        Errore, // no balance: the caller shows the message
    };
    Stato stato = Stato::Calcolato;
    double saldo = 0;
    QString messaggio;
};

// Units by the causal's sign (type "R" never moves them, Null units are skipped), to three
// decimals per mandate; each mandate's value to two decimals, in euro; the values summed. A
// mandate the client reaches through several holder rows counts once. One query for the client
// and one price lookup per mandate.
SaldoVisita CalcolaSaldoCliente(const ParametriSaldoVisita &p);

} // namespace nivaro::visite
