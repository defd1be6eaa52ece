#pragma once
// Clients visited together (pairs, AbbVisite and CliAbbinamento) and client groups (Squadre and
// the group label in CliRagsocEstesa). Each change is one transaction of the operational file:
// all of it or, when a step fails, none of it.
#include "common/Avviso.h"
#include "platform/dao/Database.h"

#include <QString>
#include <cstdint>
#include <vector>

namespace nivaro::visite
{

// A row of the client box or of a member list: the text shown, in a fixed-pitch layout, and the
// client it stands for.
struct RigaCliente {
    QString testo;
    std::int32_t codice = 0;
    long long riga = 0; // the client's record (rowid) in the box of every client
    // In a member list: the member's row of the pair or group (rowid), the one a removal takes.
    long long rigaMembro = 0;
};

// A client as a screen read him: his code and his record's identity (rowid; 0: no record then).
// Codes are given again, so a write finds the client by both.
struct ClienteLetto {
    std::int32_t codice = 0;
    long long riga = 0;
};
ClienteLetto LeggiCliente(const dao::Database &dati, std::int32_t codice);

// The pair or group number a screen works on, as it read it: the current client's own, with his
// row in it, or a new one offered.
struct NumeroLetto {
    std::int32_t numero = 0;
    long long riga = 0; // the current client's row (rowid) in it; 0: he is in none
    bool nuovo = false; // offered for a new pair or group: no member was shown in it
};

// Every client, closed ones included: name (22), address (23), locality (20), code (6), by
// locality, address and name.
std::vector<RigaCliente> ClientiAbbinamento(const dao::Database &dati);
// The same by name, with locality before address.
std::vector<RigaCliente> ClientiGruppo(const dao::Database &dati);

// --- Pairs ---------------------------------------------------------------------------------------

// The client's pair number, or a new one: the highest in use up to 999999998, plus 1.
NumeroLetto NumeroAbbinamento(const dao::Database &dati, std::int32_t cliente);
// The members of a pair: name (22), locality (20), address (23), code (6), the pair number (6).
std::vector<RigaCliente> Abbinati(const dao::Database &dati, std::int32_t abbinamento);

enum class Esito {
    Fatto,
    Annullato, // the user said No
    Errore,    // nothing written; the message was shown through `chiedi`
};

// Adds `cliente` (and the current client) to the pair; a client of another pair, or of this one,
// is moved after the question. The added client gets the visit plan (`visite`, `oraVisita`).
// Both clients are written only as read (the same records), the current one still in the pair
// as read; a new number is taken again when written, the next free one when another operator
// took it meanwhile. Done, `abbinamento` holds the pair as stored now.
Esito AbbinaCliente(const dao::Database &dati, NumeroLetto &abbinamento, const ClienteLetto &corrente,
                    const ClienteLetto &cliente, const QString &visite, const QString &oraVisita,
                    const Chiedi &chiedi);
// Takes `cliente` out of pair `abbinamento`, where the screen showed him by his row `rigaMembro`
// (RigaCliente::rigaMembro), after the question; the others stay paired. A client whose record is
// gone is taken out all the same; a row of his made again since, under the same number too, is
// another operator's: refused.
Esito DisabbinaCliente(const dao::Database &dati, std::int32_t abbinamento, std::int32_t cliente,
                       long long rigaMembro, const Chiedi &chiedi);

// --- Groups --------------------------------------------------------------------------------------

// The client's group number, or a new one: the highest in use plus 1.
NumeroLetto NumeroGruppo(const dao::Database &dati, std::int32_t cliente);
// The members of a group, laid out as the pair members.
std::vector<RigaCliente> Associati(const dao::Database &dati, std::int32_t squadra);

struct EsitoGruppo {
    Esito esito = Esito::Fatto;
    // The current client's label afterwards, when it changed: the group number, or a blank once
    // he left it or the group was dissolved.
    std::optional<QString> etichettaCorrente;
};

// Adds `cliente` (and the current client) to the group, labelling both; a former group left with
// one member is dissolved. Read and taken as AbbinaCliente does; done, `squadra` holds the group
// as stored now.
EsitoGruppo AssociaCliente(const dao::Database &dati, NumeroLetto &squadra, const ClienteLetto &corrente,
                           const ClienteLetto &cliente, const Chiedi &chiedi);
// Takes `cliente` out of group `squadra`, where the screen showed him by his row `rigaMembro`,
// after the question and blanks his label; a group left with one member is dissolved. A client
// whose record is gone is taken out all the same; a row of his made again since is refused.
EsitoGruppo DissociaCliente(const dao::Database &dati, std::int32_t squadra, std::int32_t corrente,
                            std::int32_t cliente, long long rigaMembro, const Chiedi &chiedi);

} // namespace nivaro::visite
