#pragma once
// The checks of the planner's boxes as a form without widgets: the date boxes, the client by code
// or by name, the intervention. Each check answers the number of its error (0 when right) and
// may fill other boxes, as the panel shows them afterwards.
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace nivaro
{

struct ClienteTrovato {
    std::int32_t codice = 0;
    QString nome;
    long long identita = 0; // his row as found (0 when the look-up does not say)
};

struct InterventoTrovato {
    QString descrizione;
    qint64 colore = 0;
};

// Where the checks look things up; the screen binds them to the databases and to its pickers.
struct RicercheAppuntamento {
    // The client of a code; nothing when there is none.
    std::function<std::optional<ClienteTrovato>(std::int32_t codice)> cliente;
    // The clients whose name matches.
    std::function<std::vector<ClienteTrovato>(const QString &nome)> clientiPerNome;
    // The pick among several; nothing when the user picked none.
    std::function<std::optional<ClienteTrovato>(const std::vector<ClienteTrovato> &clienti)> scegliCliente;
    // The catalogue entry of an intervention code; nothing when there is none.
    std::function<std::optional<InterventoTrovato>(const QString &codice)> intervento;
};

class ModuloAppuntamento
{
  public:
    // The boxes by their numbers: 1-3 the date, 6 code, 7 name, 8 intervention, 9 note.
    QString giorno, mese, anno, codice, nome, intervento, note;
    qint64 coloreNote = 0; // the note's text colour

    // The check of box `campo`: 1 "GIORNO ERRATO", 2 "MESE ERRATO", 3 "DATA VISITA ERRATA",
    // 6 "CODICE CLIENTE INESISTENTE", 7 "CLIENTE NON CODIFICATO", 8 "AZIONE NON CODIFICATA";
    // any other box is right.
    int controlla(int campo, const RicercheAppuntamento &ricerche);
    // The first box in error of 1 to 11 and its number; {0, 0} when all are right.
    struct Errore {
        int campo = 0;
        int numero = 0;
    };
    Errore valida(const RicercheAppuntamento &ricerche);
    // The client code the boxes hold (0 when none).
    std::int32_t codiceCliente() const;
};

// A new appointment, or one pasted, on a day of the periodic visits' year 1900 or beyond the book's
// dates: the day shown is no appointment's.
inline constexpr int kErroreAnnoAgenda = 12;

// The message of an error number; empty for a number without one.
QString MessaggioErroreAppuntamento(int numero);
// The box the focus goes back to: the day box for a wrong date.
int CampoDiErrore(int numero);

} // namespace nivaro
