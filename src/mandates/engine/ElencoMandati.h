#pragma once
// The mandates and their holders as the mandate list finds them: by code prefix, client (as holder
// or as real holder) and type letter, or the mandates held by more than one client; the rows' text
// in the list's fixed columns and its heading; and the linking of a holder to a mandate, new or not.
#include "common/Avviso.h"
#include "platform/dao/Database.h"

#include <QString>
#include <cstdint>
#include <vector>

namespace nivaro
{

struct FiltroMandati {
    QString prefisso;         // the mandate code's beginning; every character is itself
    std::int32_t cliente = 0; // 0: any
    QString tipo;             // the type letter (ManMappa); blank: any
    bool vuoto() const { return prefisso.trimmed().isEmpty() && cliente <= 0 && tipo.trimmed().isEmpty(); }
};

// One holder row with its mandate.
struct RigaMandato {
    QString mandato;
    std::int32_t cliente = 0;
    QString nome;               // the holder's name, "???" without a client row
    std::int32_t intestato = 0; // the real holder (marriage), 0 none
    QString nomeIntestato;      // his name when there is one
    QString prodotto;
    std::int32_t scadenza = 0;
};

// An empty filter runs no query and gives no rows.
std::vector<RigaMandato> CercaMandati(const dao::Database &dati, const FiltroMandati &filtro);

// One mandate held by several clients, its holders by client code.
struct RigaCointestati {
    QString mandato;
    std::vector<std::pair<std::int32_t, QString>> intestatari; // code and name
    std::int32_t ultimo() const { return intestatari.empty() ? 0 : intestatari.back().first; }
};
std::vector<RigaCointestati> MandatiCointestati(const dao::Database &dati);

// The widths of the list for a maximum code length L: L, N1 = (60 - L) / 2 rounded half to even,
// N2 = 63 - N1 - L.
struct ColonneElenco {
    int mandato = 9, nome = 26, reale = 28;
};
ColonneElenco ColonneMandati(int lunghezzaMassima);
QString TitoloElencoMandati(int lunghezzaMassima);
QString TestoRigaMandato(const RigaMandato &riga, int lunghezzaMassima);
QString TestoRigaCointestati(const RigaCointestati &riga, int lunghezzaMassima);

// The check of the code box: empty when it passes, else the message.
QString ControllaCodiceMandato(const QString &codice, int minimo, int massimo);

struct EsitoCollegamento {
    bool annullato = false;    // No to the question: nothing written
    bool nuovoMandato = false; // the blank Mandati row was written
    QString errore;            // a write failed: nothing written
    // Another operator deleted the client or the mandate (made again under its code or not), or
    // changed the mandate's holders, since they were read: nothing written, the message says which.
    QString rifiuto;
};

// Links the client to the mandate: asks first when the mandate's first holder is another client
// (No by default); then, in one transaction that needs the client's row the screen showed
// (`identitaCliente`) still there, and the mandate's row and holders as the question read them,
// the blank Mandati row when the code had none and the holder row when the pair has none; both
// under the code cut to the maximum length `l`.
EsitoCollegamento CollegaIntestatario(const dao::Database &dati, const QString &mandato, std::int32_t cliente,
                                      long long identitaCliente, int lunghezzaMassima, const Chiedi &chiedi);

} // namespace nivaro
