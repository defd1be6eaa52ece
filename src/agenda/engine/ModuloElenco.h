#pragma once
// The entry panel of the appointment list as a form without widgets: the filter's date boxes 1-6
// and the panel's boxes 9-18 with their numbered checks, and the save of the panel into the
// appointment record with what it does to the row the panel was opened on.
#include "agenda/engine/ArchivioAppuntamenti.h"
#include "agenda/engine/ControlliAppuntamento.h"
#include "common/Avviso.h"

#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>

namespace nivaro
{

// The checks' look-ups, with the generic client of an appointment that names none.
struct RicercheElenco : RicercheAppuntamento {
    // The generic client, created when it is missing.
    std::function<ClienteTrovato()> clienteGenerico;
};

// The list row the panel was opened on.
struct RigaOrigine {
    std::int32_t cliente = 0;
    QString origine; // "S" appointment, "A" paired client, " " periodic visit
    double data = 0;
    QString azione;
    // The stored appointment as the panel opened on it: the save writes only while it is still so.
    std::optional<Appuntamento> letto{};
    // Any other row: its month's template as the panel opened on it; the visit is generated from it
    // only while it is still so.
    RecordLetto modello{};
    // The client's row as the panel showed it when it opened: the template's client.
    long long identitaCliente = 0;
};

class ModuloElenco
{
  public:
    // Boxes by number: 1-3 first day, 4-6 last day of the filter; 9 client code, 10 name, 11-13
    // date, 14 hour, 15 minutes, 16 intervention, 17 note, 18 reason.
    std::array<QString, 19> txt;
    // The texts of boxes 9 and 10 as the panel opened or as their last check found them right:
    // the save checks the client again only when the user changed them since.
    QString codiceVerificato, nomeVerificato;
    // Boxes 9 and 10 locked for a known client: their errors do not stop a save.
    bool clienteBloccato = false;
    std::int32_t clienteScelto = 0;
    // That client's row as the panel showed him (opened on him, or found by a check): the save
    // writes under that row only.
    long long identitaCliente = 0;
    QString stato;         // the state list's text
    qint64 coloreNote = 0; // the note's text colour
    // Boxes 11-18 as a stored appointment filled them (nothing for a new one): a check of a box the
    // user did not change since (a date by its three boxes) passes, so that what another program
    // stored never refuses his other changes.
    std::optional<std::array<QString, 19>> caricate;
    bool nonCambiata(int campo) const;

    // The check of box `campo` (1-18) with its error number, 0 when right. `precedente` is the
    // text the box had when it got the focus: the client boxes search only when it changed.
    int controlla(int campo, const QString &precedente, const RicercheElenco &ricerche);
    // The date of boxes 11-13; nothing when they form no date.
    std::optional<long> giornoPannello() const;

  private:
    void verificato();
};

// A date of boxes 11-13 in the periodic visits' year 1900 or beyond the book's dates: the year box.
inline constexpr int kErroreAnnoAppuntamento = 19;

// "GIORNO INIZIALE ERRATO" ... "ORA APPUNTAMENTO ERRATA", "AZIONE NON CODIFICATA", the year of the
// appointment; empty for a number without a message.
QString MessaggioErroreElenco(int numero);
// The box the focus goes back to: the day box of a wrong date.
int CampoErroreElenco(int numero);

// What the save did.
enum class EsitoSalvataggio {
    Salvato,      // written; the list is to be rebuilt
    SenzaCliente, // no client: nothing written, the panel just closes
    Errore,       // a box in error: its number and box in `numero`, `campo`
    Rinunciato,   // the user kept the other appointment: nothing written
    Fallito,      // the database refused: nothing written, `scrittura` says why
};
struct RisultatoSalvataggio {
    EsitoSalvataggio esito = EsitoSalvataggio::Salvato;
    int numero = 0;
    int campo = 0;
    EsitoScrittura scrittura;
};

// Saves the panel: a blank hour becomes 08, blank minutes 00 (written into the form); the checks
// of boxes 9 to 18 (a locked box's error does not stop); state "A" and intervention "." when
// blank; then the row of the new key written and the row of `origine` moved or marked. Moving an
// appointment onto another live one asks `chiedi` first (No by default).
RisultatoSalvataggio SalvaPannelloElenco(ModuloElenco &modulo, const RigaOrigine &origine,
                                         ArchivioAppuntamenti &archivio, const RicercheElenco &ricerche,
                                         const Chiedi &chiedi);

// The key of the row a panel opened on: an appointment by its own key, any other row by its
// month's periodic template (its day and month in 1900).
ChiaveAppuntamento ChiaveOrigine(const RigaOrigine &origine);

} // namespace nivaro
