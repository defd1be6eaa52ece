#pragma once
// What the statements, risk classes and exports ask of the client situation screen they run on.
// The screen implements it by forwarding to its own routines and the situation engine; tests give
// a recording fake.
#include "situation/engine/AzioniMandato.h"
#include "situation/engine/StatoSituazione.h"

#include <QString>
#include <cstdint>
#include <vector>

namespace nivaro
{

// The rate of return of a subtotal with the currencies its movements met.
struct TirSubtotaleEsito {
    double tir = 0; // percent; 0 when nothing matched
    std::vector<CambioUsato> cambiUsati;
    std::int32_t dataCambiUsati = 99999; // the earliest rate's date, 99999 with none
};

class ServiziSituazione
{
  public:
    virtual ~ServiziSituazione() = default;

    // Empties the client, period and visit boxes.
    virtual void PulisciVideo() = 0;
    // Loads `cliente` for the period `dal`-`al` and values it; true when mandates were valued.
    virtual bool ValutaCliente(std::int32_t cliente, std::int32_t dal, std::int32_t al) = 0;
    // Only the code and name boxes of `cliente`, nothing valued.
    virtual void MostraCliente(std::int32_t cliente) = 0;
    // The name of the current client's record.
    virtual QString NomeCliente() = 0;
    // The last-visit boxes show `data` (blank for 0) in black: no visit pending.
    virtual void MostraVisita(std::int32_t data) = 0;
    // Records the visit of the date in the last-visit boxes.
    virtual void RegistraVisita() = 0;
    // kind 0 a category (within `gruppo` when not blank), 1 a total class, 2 a product group, any
    // other the whole portfolio.
    virtual TirSubtotaleEsito TirSubtotale(const QString &codice, const QString &gruppo, int tipo) = 0;
    // The product code when it belongs to the situation's statement type, else "".
    virtual QString FiltraProdottoTipoEC(const QString &prodotto) = 0;
    virtual IdMandato LeggiUtenteMandato(const QString &mandato) = 0;
    // "dd/mm/yy" of the mandate's first movement, " " without one.
    virtual QString DataPrimoMovimento(const QString &mandato) = 0;
    // "" when the group is not known.
    virtual QString DescrizioneGruppo(const QString &gruppo) = 0;
    // The grid column of a two-digit column code; 0 when absent.
    virtual int CercaColonna(int codice) = 0;
};

} // namespace nivaro
