#pragma once
// The checks of the client record's boxes, the clients of the same name, the message and the box
// of each error, and the save of the record as one row of Clienti.
#include "clients/engine/SchedaCliente.h"
#include "platform/dao/Dao.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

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
// typed); the first error, 0 when all pass.
int ControllaScheda(const SchedaCliente &scheda, const ServiziControllo &servizi);

// The message of an error number; empty for the refused homonym.
QString MessaggioErrore(int errore);
// The box that gets the focus after an error.
int CasellaErrore(int errore);

struct Omonimi {
    std::int32_t codice = 0; // the last other client of that name, 0 for none
    QString messaggio;       // "CLIENTE GIA' ESISTENTE!" and one "codice = " line per client
};
// The other clients named exactly `nome` (trimmed), in the order the table gives them.
Omonimi CercaOmonimi(const dao::Database &dati, const QString &nome, std::int32_t codiceCorrente);

struct EsitoSalvataggio {
    bool riuscito = true;
    bool nuovo = false;
    int numero = 0; // the error of a failed write
    QString testo;
};
// Writes the current-client record as row gCodCliente of Clienti in one transaction: a new row is
// always stored closed ("ZZZZZ", also in the record). After the commit the client's ClientiNew row
// goes; a failed write rolls back and leaves ClientiNew as it was.
EsitoSalvataggio SalvaCliente(const dao::Database &dati);

} // namespace nivaro::clienti
