#pragma once
// Deleting a client with what it holds: the mandates only it holds go with their movements (in
// every company's table), plan rows and coupons; mandates other clients hold too stay, and only
// this client's holder row goes; another client's holder rows that name it as the linked holder
// stay with that client, unlinked; it leaves its pair for joint visits, whose other members stay
// paired; its ClientiNew and ClientiMM rows go, and so do its group membership (a group left with one
// member is dissolved, that member losing the group label), portfolio limits, slips, visits,
// appointments, interventions and its row of the check's list, so that a new client under the same
// code inherits nothing. One transaction over the files: a failure deletes nothing.
#include "clients/engine/ControlliCliente.h"
#include "platform/dao/Dao.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

namespace nivaro::clienti
{

struct MandatoCliente {
    QString mandato;
    long long movimenti = 0; // in every company's movements table
    bool condiviso = false;  // other clients hold it too: it is kept
    // Not his: another client's holder row names him as the linked holder. The mandate stays with
    // that client and loses the link.
    bool collegato = false;
    friend bool operator==(const MandatoCliente &, const MandatoCliente &) = default;
};

// The client's holder rows, ordered by mandate, then the other clients' rows that name him as the
// linked holder (`collegato`), ordered by mandate.
std::vector<MandatoCliente> MandatiDelCliente(const dao::Database &dati, std::int32_t cliente);

struct EsitoCancellazioneCliente {
    bool riuscita = false;
    QString passo; // the step that failed
    QString errore;
    int mandatiCancellati = 0;
    int mandatiTenuti = 0;
    int collegamentiTolti = 0; // other clients' rows that named him as the linked holder
    // The client's mandates or their movements are no longer those reviewed: nothing deleted.
    bool cambiati = false;
    // The client's row is no longer the one shown (Cambiato, `attuale` holds it now) or is gone
    // (Cancellato): nothing deleted.
    ConflittoSalvataggio conflitto = ConflittoSalvataggio::Nessuno;
    RigaCliente attuale;
    bool proprio = false; // the conflict is this process's own write (CambioProprioCliente)
};

EsitoCancellazioneCliente CancellaCliente(const dao::Database &dati, std::int32_t cliente);
// The same, only while the client's holder rows and their movements are still `rivisti`, the list
// the user reviewed (MandatiDelCliente), checked in the deletion's transaction: a mandate or a
// movement another operator added meanwhile is never deleted unseen.
// With `letta`, the client's row as the screen showed it (LeggiRigaCliente), the deletion reads the
// row again comparing every column, and deletes nothing unless it is that row: a client renamed, or
// deleted and his code given to a new client meanwhile, is never deleted unseen.
EsitoCancellazioneCliente CancellaCliente(const dao::Database &dati, std::int32_t cliente,
                                          const std::vector<MandatoCliente> &rivisti,
                                          const RigaCliente &letta = std::nullopt);

// Run in the deletion's transaction once it has found the client's row (as read, with `letta`) and
// before anything of his goes, with the row's identity: what must be in place should the deletion
// be committed (the marks on his documents). A text returned stops the deletion, nothing deleted,
// and is its error.
using AllaRigaTrovata = std::function<QString(long long identita)>;
EsitoCancellazioneCliente CancellaCliente(const dao::Database &dati, std::int32_t cliente,
                                          const std::vector<MandatoCliente> &rivisti,
                                          const RigaCliente &letta, const AllaRigaTrovata &trovata);

} // namespace nivaro::clienti
