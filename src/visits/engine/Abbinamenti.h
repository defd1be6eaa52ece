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
};

// Every client, closed ones included: name (22), address (23), locality (20), code (6), by
// locality, address and name.
std::vector<RigaCliente> ClientiAbbinamento(const dao::Database &dati);
// The same by name, with locality before address.
std::vector<RigaCliente> ClientiGruppo(const dao::Database &dati);

// --- Pairs ---------------------------------------------------------------------------------------

// The client's pair number, or a new one: the highest in use up to 999999998, plus 1.
std::int32_t NumeroAbbinamento(const dao::Database &dati, std::int32_t cliente);
// The members of a pair: name (22), locality (20), address (23), code (6), the pair number (6).
std::vector<RigaCliente> Abbinati(const dao::Database &dati, std::int32_t abbinamento);

enum class Esito {
    Fatto,
    Annullato, // the user said No
    Errore,    // nothing written; the message was shown through `chiedi`
};

// Adds `cliente` (and the current client) to the pair; a client of another pair, or of this one,
// is moved after the question. The added client gets the visit plan (`visite`, `oraVisita`).
Esito AbbinaCliente(const dao::Database &dati, std::int32_t abbinamento, std::int32_t corrente,
                    std::int32_t cliente, const QString &visite, const QString &oraVisita,
                    const Chiedi &chiedi);
// Takes `cliente` out of pair `abbinamento`, where the screen showed him, after the question; the
// others stay paired. A client whose record is gone is taken out all the same.
Esito DisabbinaCliente(const dao::Database &dati, std::int32_t abbinamento, std::int32_t cliente,
                       const Chiedi &chiedi);

// --- Groups --------------------------------------------------------------------------------------

// The client's group number, or a new one: the highest in use plus 1.
std::int32_t NumeroGruppo(const dao::Database &dati, std::int32_t cliente);
// The members of a group, laid out as the pair members.
std::vector<RigaCliente> Associati(const dao::Database &dati, std::int32_t squadra);

struct EsitoGruppo {
    Esito esito = Esito::Fatto;
    // The current client's label afterwards, when it changed: the group number, or a blank once
    // he left it or the group was dissolved.
    std::optional<QString> etichettaCorrente;
};

// Adds `cliente` (and the current client) to the group, labelling both; a former group left with
// one member is dissolved.
EsitoGruppo AssociaCliente(const dao::Database &dati, std::int32_t squadra, std::int32_t corrente,
                           std::int32_t cliente, const Chiedi &chiedi);
// Takes `cliente` out of group `squadra`, where the screen showed him, after the question and
// blanks his label; a group left with one member is dissolved. A client whose record is gone is
// taken out all the same.
EsitoGruppo DissociaCliente(const dao::Database &dati, std::int32_t squadra, std::int32_t corrente,
                            std::int32_t cliente, const Chiedi &chiedi);

} // namespace nivaro::visite
