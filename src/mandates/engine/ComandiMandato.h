#pragma once
// What the four command buttons of the mandate detail do, without widgets: confirm (holder row,
// mandate and the coupon schedule of a mandate that has none, in one transaction), delete the
// mandate with what hangs on it or unlink the client from a co-held one, and remove the link to the
// real holder. Boxes are shown and questions asked through the caller's Chiedi.
#include "common/Avviso.h"
#include "mandates/engine/ModuloMandato.h"

#include <QString>
#include <cstdint>

namespace nivaro
{

struct ContestoComandi {
    dao::Database dati;
    dao::Database indici;          // the price-index file (a product deleted with its last mandate)
    QString tabMovimenti;          // the active company's movements table
    std::int32_t cliente = 0;      // the holder the screen shows
    long long identitaCliente = 0; // his row as the screen loaded it (ModuloMandato::identitaCliente)
    int cointestatari = 0;         // the mandate's holder rows when the screen loaded
    QString rischio;               // the product's risk class; empty without a product
    bool erroreInSospeso = false;  // a field check has just failed
    Chiedi chiedi;
};

struct EsitoComando {
    enum class Fuoco {
        Nessuno,
        Periodo,      // box 9
        UnitaPeriodo, // the unit combo
        TipoMandato,  // the type combo
        Conferma,     // "&CONFERMA"
        Casella,      // the number or date box `casella`, whose field error the screen shows
        Marriage,     // box 2, whose linked holder the message just shown named
    };
    int casella = 0;
    bool chiudi = false;     // the screen closes
    bool modificato = false; // the caller reloads its list
    bool rinuncia = false;   // the user said No to the command's question: nothing was done
    Fuoco fuoco = Fuoco::Nessuno;
};

// The kind of a current account: it has no period.
inline constexpr long long kTipoContoCorrente = 4;
inline constexpr long long kTipoPensione = 2;

// The period check of box 9 and its unit: a unit without a count, or a count without a unit, is
// reported; the focus goes to the box at fault. Fuoco::Nessuno when they agree.
EsitoComando::Fuoco ControllaPeriodo(const ModuloMandato &m, const Chiedi &chiedi);

// "&CONFERMA". A pending error, a period that does not agree or a type that does not suit the
// product's risk class stop it; a failing write rolls everything back, is reported and keeps the
// screen open. The coupon schedule is written in the same transaction, whole, when the data are
// complete and the mandate has none; a failure there is reported, the mandate staying saved.
EsitoComando ConfermaMandato(ModuloMandato &m, const ContestoComandi &c);

// The third button: with one holder (or none) the deletion of the mandate, its movements in every
// company's table, plan rows, coupons and holder rows, and, when no other mandate uses its product
// and the user agrees, the product as the catalogue deletes it, all in one transaction asked for
// first; with two or more holders the unlinking of this client only. Both questions default to No.
EsitoComando EliminaMandato(const ModuloMandato &m, const ContestoComandi &c);

// " &ELIMINA   MARRIAGE": the confirmation with the marriage boxes emptied; the screen closes
// whatever it did. When it stops (its message shown), nothing is written and the boxes show the
// link again.
EsitoComando EliminaMarriage(ModuloMandato &m, const ContestoComandi &c);

// The delete question of the mandate, naming its movements (and those of the other company).
QString DomandaCancellazione(const dao::Database &dati, const QString &tabMovimenti, const QString &mandato);

} // namespace nivaro
