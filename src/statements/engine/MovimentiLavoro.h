#pragma once
// A client's movements copied into a work table of the statements (the risk classes', the
// differential print's, the balances from a date): the table and the client are arguments, so no
// process-wide work table or current client is switched and none has to be put back.
#include "common/ParametriProgramma.h"
#include "platform/dao/Database.h"

#include <QString>
#include <cstdint>

namespace nivaro
{

struct RichiestaMovimentiLavoro {
    dao::Database dati; // operational database (the indices file attached)
    dao::Database work; // work database, home of the work table
    QString tabella;    // one of TabelleMovimentiLavoro()
    QString tabMovimenti = QStringLiteral("Movimenti");
    std::int32_t cliente = 0;
    bool marriage = false; // co-held mandates count as the client's own
    std::int32_t dal = 0;  // the movements of the period, both days included
    std::int32_t al = 0;
    QString tipoEC;             // the statement type; blank or "TUTTO" for every category
    bool svuota = true;         // empties the table first
    bool saldiIniziali = false; // adds one opening position per mandate held before `dal`
    QString tipoEstrattoSaldi;  // the statement type of the opening positions; blank for all
    std::int32_t saldiDal = 0;  // the opening positions' from-date; 0: `dal`
    std::int32_t saldiAl = 0;   // their coupon reference date; 0 turns the plus/minus split off
    int saldiIniOggi = 0;
    std::int32_t oggi = 0;
    ParametriProgramma parametri = ParametriPredefiniti();
};

struct EsitoMovimentiLavoro {
    enum class Fase { Completa, Copia, SaldiIniziali };
    Fase fase = Fase::Completa; // where it stopped
    int righe = 0;              // rows written, opening positions included
    QString messaggio;          // the box to show when it stopped
    bool riuscito() const { return fase == Fase::Completa; }
};

// The period's movements of the client into the table, then the opening positions when asked.
// A failure stops there and says which step failed with the message its step shows; the rows
// written before it stay, as they did.
EsitoMovimentiLavoro CreaMovimentiLavoro(const RichiestaMovimentiLavoro &r);

} // namespace nivaro
