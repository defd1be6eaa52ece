#pragma once
// The heading and footer rows of the client statement, as the fields to write in their order:
// from what the situation shows, the panel's options and the client's risk profile.
#include "common/Formati.h"
#include "platform/vb/Variant.h"
#include "situation/engine/StatoSituazione.h"
#include "statements/engine/FormStampe.h"

#include <QString>
#include <cstdint>
#include <vector>

namespace dao
{
class Database;
class Recordset;
} // namespace dao

namespace nivaro
{

// One field of a staging row: by name, or by its position in the table when `posizione` >= 0.
struct CampoRiga {
    QString nome;
    int posizione = -1;
    vb::Variant valore;
};
using CampiRiga = std::vector<CampoRiga>;

struct DatiTestaEstratto {
    QString nettoLordo = QStringLiteral("N"); // "N" net, "L" gross
    QString rischio;                          // the client's risk profile
    std::int32_t rischioData = 0;             // its date, 0 for none
    QString tipoEC;                           // the statement type; blank reads "TUTTO"
    ImpostazioniValuta valuta;
};

CampiRiga RigaTestaEstratto(const StatoSituazione &sit, const OpzioniEstratto &opzioni,
                            const DatiTestaEstratto &d);

// The currency legend of the footer: at most ten "code = rate", joined by "  -  ".
QString LegendaCambi(const std::vector<CambioUsato> &cambi);

// The footer's fields: the rates' date and legend, the switch sums (in euro) and the block of the
// categories whose class is a lower-case letter, at most seven, by position.
CampiRiga RigaPiedeEstratto(const StatoSituazione &sit, bool lordo, const ImpostazioniValuta &valuta);

// QMandati of the work database emptied and filled with the client's mandates that have a
// contractor or an insured person; left empty for client 0 (the group view). Raises dao::Error.
void RiempiQMandati(const dao::Database &work, std::int32_t cliente);

// Adds a row to the open table recordset with the fields in order.
void ScriviRiga(dao::Recordset &rs, const CampiRiga &campi);

} // namespace nivaro
