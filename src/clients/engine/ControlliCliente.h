#pragma once
// The checks of the client record's boxes, the clients of the same name, the message and the box
// of each error, and the save of the record as one row of Clienti.
#include "clients/engine/SchedaCliente.h"
#include "platform/dao/Dao.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace nivaro::clienti
{

// The name refused after the homonym question: no message, the focus on the name box.
inline constexpr int kErroreOmonimo = 51;
// An impossible date in the risk-profile boxes.
inline constexpr int kErroreDataRischio = 36;

// What a check asks of the world: steps that show a list or a question are the screen's.
struct ServiziControllo {
    // Shows the clients holding a tax code or VAT number; how many of them are not the client.
    std::function<int(const QString &testo)> duplicati;
    // The homonym question for a name; false when the user refuses the name.
    std::function<bool(const QString &nome)> omonimi;
    // The description of a code in a code table; nothing when the code is not there.
    std::function<std::optional<QString>(const QString &tabella, const QString &codice)> codice;
    // Today's day number: no birth date lies after it (0: no upper bound).
    std::int32_t oggi = 0;
};

// The error number of box `casella` (0 when it passes). The duplicate and homonym steps run only
// for boxes 1, 2 and 3; `descrizione`, when given, receives the description of a client code.
int ControllaCampo(int casella, const SchedaCliente &scheda, const ServiziControllo &servizi,
                   QString *descrizione = nullptr);

// Every box's check in box order, the homonym question left out (it was answered when the name was
// typed), and a date whose day or month is typed without its year (the year box's error); the
// first error, 0 when all pass. With `letta` (the boxes as the stored row filled them) only the
// boxes the user typed or changed since are checked, a date when any of its three boxes changed:
// what the row held, stored by another program or an older version, never refuses his other
// changes.
int ControllaScheda(const SchedaCliente &scheda, const ServiziControllo &servizi,
                    const SchedaCliente *letta = nullptr);
// Whether the user typed or changed what check `casella` reads (a date's three boxes together)
// since the boxes were `letta`; always, with no `letta` (a new client).
bool CasellaCambiata(int casella, const SchedaCliente &scheda, const SchedaCliente *letta);

// The message of an error number; empty for the refused homonym.
QString MessaggioErrore(int errore);
// The box that gets the focus after an error.
int CasellaErrore(int errore);

struct Omonimi {
    std::int32_t codice = 0;          // the last other client of that name, 0 for none
    QString messaggio;                // "CLIENTE GIA' ESISTENTE!" and one "codice = " line per client
    std::vector<std::int32_t> codici; // every other client of that name
};
// The clients named exactly `nome` (trimmed) other than the one the record holds stored
// (`codiceCorrente`; 0 for a record whose client is not stored yet, whose code is no one's), in the
// order the table gives them.
Omonimi CercaOmonimi(const dao::Database &dati, const QString &nome, std::int32_t codiceCorrente);

// The stored row of a client as a screen read it: every column in table order, then the row's
// identity (rowid); nothing when the code had no row. A save compares it with the row as it stands then, so
// that another operator's change made meanwhile is never written over unseen.
using RigaCliente = std::optional<std::vector<dao::Value>>;
RigaCliente LeggiRigaCliente(const dao::Database &dati, std::int32_t codice);
// What the row read held in `colonna`; Null when none was read.
dao::Value ValoreLetto(const dao::Database &dati, const RigaCliente &letta, const QString &colonna);
// Whether `codice`, of code table `tabella`, is what the row read held in a column that takes that
// table's codes (data/RiferimentiCodici.h): his own code, never refused, deleted since or not.
bool CodiceTenutoDallaRiga(const dao::Database &dati, const RigaCliente &letta, const QString &tabella,
                           const QString &codice);
// The identity of a row read (its last column); 0 when none was read.
long long IdentitaRigaLetta(const RigaCliente &riga);
// Takes into `letta` the stored values of `colonne`: what the screen's own linked screens wrote
// to the row while it was open is not another operator's change.
void AggiornaRigaLetta(const dao::Database &dati, std::int32_t codice, RigaCliente &letta,
                       const QStringList &colonne);
// Whether the row read (`letta`) became the row now under its code (`ora`, nothing when none is)
// by this process's own writes only: the user's change through another screen, not another
// operator's.
bool CambioProprioCliente(const dao::Database &dati, const RigaCliente &letta, const RigaCliente &ora);

// What the screen expects to find under gCodCliente when it saves.
enum class AttesaSalvataggio : std::uint8_t {
    CodiceLibero, // a new client under the next free code: a code taken meanwhile moves to the next free one
    CodiceNuovo,  // a new client under a typed code that had no row
    Riga          // the row read when the client was shown (`letta`)
};

// The name the name box's check asked about, and the namesakes the user accepted then.
struct OmonimiVisti {
    QString nome;
    std::vector<std::int32_t> codici;
};

struct OpzioniSalvataggio {
    AttesaSalvataggio attesa = AttesaSalvataggio::Riga;
    RigaCliente letta;
    // Set when the name box's check looked for namesakes: a namesake stored since is asked about.
    std::optional<OmonimiVisti> omonimi = std::nullopt;
};

// Why a save wrote nothing although the write itself would have worked.
enum class ConflittoSalvataggio : std::uint8_t {
    Nessuno,
    Cambiato,   // the row is no longer the one read (`attuale` holds it now)
    Cancellato, // the row read is gone
    CodiceUsato // a typed new code is held by a client created meanwhile
};

// How the client's row now under his code (`ora`) stands against the row the screen read
// (`letta`): another client made under the code since is the one read deleted, never a change the
// user may write over.
ConflittoSalvataggio ConflittoRigaLetta(const RigaCliente &letta, const RigaCliente &ora);

struct EsitoSalvataggio {
    bool riuscito = true;
    bool nuovo = false;
    int numero = 0; // the error of a failed write
    QString testo;
    ConflittoSalvataggio conflitto = ConflittoSalvataggio::Nessuno;
    RigaCliente attuale;             // with Cambiato: the stored row met, to confirm an overwrite against
    bool proprio = false;            // the conflict is this process's own write (CambioProprioCliente)
    std::int32_t codicePrevisto = 0; // a new client moved to another code: the code it was shown under
    RigaCliente scritta;             // written: the row as the save left it, for a record that stays on it
    int errore = 0; // a code of a box not there: the box's error (MessaggioErrore), nothing written
    // Namesakes stored since the name box's check, nothing written: the question, and every
    // namesake now (what the user accepts on Yes).
    std::optional<Omonimi> omonimi;
};
// Writes the current-client record as row gCodCliente of Clienti in one transaction, which also
// checks the row against what `opzioni` expects: on a conflict nothing is written (the outcome
// says which), and a new client whose free code was taken meanwhile takes the next free one
// (gCodCliente becomes it). A new row is always stored closed ("ZZZZZ", also in the record).
// After the commit the client's ClientiNew row goes; a failed write rolls back and leaves
// ClientiNew as it was.
EsitoSalvataggio SalvaCliente(const dao::Database &dati, const OpzioniSalvataggio &opzioni);

} // namespace nivaro::clienti
