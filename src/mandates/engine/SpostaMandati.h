#pragma once
// Moving mandates between two clients: the mandates each holds (those whose product the product
// table knows), the rows of the two lists, and the move that rewrites the holder rows so that each
// mandate belongs to the client in whose list it ends.
#include "data/RecordLetto.h"
#include "platform/dao/Database.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace nivaro
{

struct MandatoDelCliente {
    QString mandato;
    QString prodotto;
    QString descrizione;
};

// A client's list as it was filled: his row, his holder rows and the rows of the mandates they
// name, by their identities (a row deleted and made again under its code is another row).
struct ElencoLetto {
    std::int32_t cliente = 0;
    long long identita = 0; // the client's row; 0 when there was none
    RecordLetto intestazioni;
    std::vector<std::pair<QString, long long>> mandati; // trimmed code, identity
};

// The client's holder rows whose product is in TabProdotti, by mandate code.
std::vector<MandatoDelCliente> MandatiDelCliente(const dao::Database &dati, std::int32_t cliente);

// The code padded to L (a longer code whole), "-", the product padded to 9, "-", the description.
QString TestoRigaSpostamento(const MandatoDelCliente &m, int lunghezzaMassima);

struct EsitoSpostamento {
    bool riuscito = false;
    QString messaggio; // what the user is told when it did not go through
};

// The client's row, holder rows and their mandates as his list is filled: the move finds them
// again when it writes.
ElencoLetto IntestazioniLette(const dao::Database &dati, std::int32_t cliente);

// Rewrites, in one transaction, the holder rows of the two clients: the second list first, then
// the first; each mandate of a list loses the other client's row and gets the list's client's
// (CoIntestato 0, CoChiuso " ") when it has none. A client left with no holder row at all is marked
// closed ("ZZZZZ"), one with rows open (blank). Two different existing clients are required, and
// their rows and holder rows as the lists were filled (`lettePrimo`, `letteSecondo`): a client or a
// mandate of the lists another operator deleted (made again under its code or not), or holder rows
// he changed, added or removed since, write nothing.
EsitoSpostamento SpostaMandati(const dao::Database &dati, std::int32_t primo, const QStringList &mandatiPrimo,
                               std::int32_t secondo, const QStringList &mandatiSecondo,
                               const ElencoLetto &lettePrimo, const ElencoLetto &letteSecondo);

} // namespace nivaro
