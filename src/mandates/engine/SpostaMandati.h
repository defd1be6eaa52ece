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

// The client's holder rows whose product is in TabProdotti, by mandate code.
std::vector<MandatoDelCliente> MandatiDelCliente(const dao::Database &dati, std::int32_t cliente);

// The code padded to L (a longer code whole), "-", the product padded to 9, "-", the description.
QString TestoRigaSpostamento(const MandatoDelCliente &m, int lunghezzaMassima);

struct EsitoSpostamento {
    bool riuscito = false;
    QString messaggio; // what the user is told when it did not go through
};

// The client's holder rows as his list is filled: the move compares them when it writes.
RecordLetto IntestazioniLette(const dao::Database &dati, std::int32_t cliente);

// Rewrites, in one transaction, the holder rows of the two clients: the second list first, then
// the first; each mandate of a list loses the other client's row and gets the list's client's
// (CoIntestato 0, CoChiuso " ") when it has none. A client left with no holder row at all is marked
// closed ("ZZZZZ"), one with rows open (blank). Two different existing clients are required, and
// their holder rows as the lists were filled (`lettePrimo`, `letteSecondo`): rows another operator
// changed, added or removed since write nothing.
EsitoSpostamento SpostaMandati(const dao::Database &dati, std::int32_t primo, const QStringList &mandatiPrimo,
                               std::int32_t secondo, const QStringList &mandatiSecondo,
                               const RecordLetto &lettePrimo, const RecordLetto &letteSecondo);

} // namespace nivaro
