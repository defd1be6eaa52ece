#pragma once
// The clients related to the situation's client: the co-holders of his mandates, the members of
// his group and of his visit pairing.
#include "platform/dao/Database.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace nivaro
{

// The group number held by the extended name: its leading whole number, 0 when it has none.
std::int32_t NumeroGruppo(const QString &ragsocEstesa);

// A click on a line of the co-holder list ("code right-aligned in 6, " - ", name"), the line
// carrying its client's code (the text only shows it).
struct SceltaSquadra {
    bool valida = false; // the line names a client: the filter is set, the panel closes
    std::int32_t codice = 0;
    QString nome;             // the line after its first " - "
    bool ricostruire = false; // another client than the one shown: extract and value again
};
SceltaSquadra ScegliSquadra(std::int32_t codice, const QString &riga, std::int32_t clienteCorrente);

// The member list offered through the client list screen.
struct ElencoMembri {
    QString titolo;
    QStringList righe; // "code right-aligned in 6, name 30, locality 22, address 22", blank-separated
    std::vector<std::int32_t> codici; // the client of each line
    bool gruppo = false;              // the list offers "&GRUPPO", the situation of the whole group
};

// The group `numero` (`ragsocEstesa` gives its caption); empty when the group has no member.
ElencoMembri ComponentiGruppo(const dao::Database &dati, std::int32_t numero, const QString &ragsocEstesa);
// The visit pairing `numero`; empty when it has no member.
ElencoMembri ComponentiAbbinamento(const dao::Database &dati, std::int32_t numero);

} // namespace nivaro
