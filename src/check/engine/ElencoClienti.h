#pragma once
// The list of personalised clients (CliCkPersCli): its rebuild, the shown selection and order,
// the count of clients beyond their limits, the position of a client and the moves through it.
#include "platform/dao/Dao.h"

#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace nivaro::check
{

// RicreaElencoClienti: one row per client with limits and a row in Clienti, every flag blank, with
// the identity of the client's record (CliRiga, its rowid).
// With `fallisceSuErrore` a row the list refuses fails the whole rebuild (the all-clients run),
// else it is passed over.
void RicreaElencoClienti(const dao::Database &work, bool fallisceSuErrore = false);

// The condition, over CliCkPersCli, that keeps a row of the list only while its client is the one
// listed: codes are given again, and this operator's list (in his own file) is not cleared by
// another operator's deletion, so a row whose client was deleted, or whose code is now another
// client's, is shown nowhere; nor is a row listed without the identity (an older program's).
QString ClienteElencato();
// The whole list as first shown, by name.
QString TestoElencoClienti();

// Field shown in a column of the client grid; column 11 shows none and gives "".
QString campoOrdineColonna(int colonna);

// FiltraElencoClienti: the text of the shown list. "Solo oltre i limiti" keeps the clients with a
// breach of a ticked kind (a flag above one blank), the same the count calls beyond limits.
// `campoOrdine` must come from campoOrdineColonna.
QString FiltraElencoClienti(bool soloOltre, const std::array<bool, 5> &controllaSu,
                            const QString &campoOrdine, bool ascendente);

struct ConteggioClienti {
    int numeroClienti = 0;
    int fuoriLimiti = 0; // with a breach of a ticked kind
    int analizzati = 0;  // CliCheck "C"
};
ConteggioClienti ContaClienti(const dao::Database &work, const std::array<bool, 5> &controllaSu);

// A row of the shown list as the moves read it.
struct VoceElenco {
    std::int32_t codice = 0;
    std::array<QString, 5> fuori; // CliOut0..CliOut4
};
std::vector<VoceElenco> leggiElenco(const dao::Database &work, const QString &testoElenco);

// How AnalizzaCliente passes over clients without a breach.
struct RegoleSalto {
    bool soloOltre = false;  // "Clienti": "Solo oltre i limiti"
    bool modoElenco = false; // the list holds more than one client
    bool datiModificati = false;
    std::array<bool, 5> controllaSu{};
};

// The row AnalizzaCliente lands on from row `posizione` for the command "P", "U", "+", "-" or "=";
// `clienteCorrente` says whether a client is current ("+" moves only then). Clients without a
// breach of a ticked kind are passed over in the direction of travel; when none has one, the row
// first reached stands. Nothing for an empty list.
std::optional<std::size_t> MuoviElenco(const std::vector<VoceElenco> &elenco, std::size_t posizione,
                                       QChar direzione, bool clienteCorrente, const RegoleSalto &regole);

// PosizioneCliente: the place (from 1) of the client in the shown list, searching at most
// `numeroClienti` rows; one more than the rows searched when he is not there; 0 with no client.
int PosizioneCliente(const std::vector<VoceElenco> &elenco, std::int32_t cliente, int numeroClienti);

} // namespace nivaro::check
