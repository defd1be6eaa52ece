#pragma once
// The open interventions of a client, as the situation lists them beside the client's boxes.
#include "platform/dao/Database.h"

#include <QString>
#include <cstdint>
#include <vector>

namespace nivaro
{

struct Intervento {
    QString codice;
    QString descrizione;
    qint64 colore = 0; // the intervention's colour in TabAzioni (0x00BBGGRR)
};

// The client's interventions not marked deleted, by code; `visite` is the visits file.
std::vector<Intervento> LeggiInterventi(const dao::Database &visite, std::int32_t cliente);

// Rows of the list in view: all of them up to four; more scroll.
int RigheInterventiVisibili(std::size_t righe);

} // namespace nivaro
