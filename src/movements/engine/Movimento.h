#pragma once
// The movement record, its type letters, its code ranges and the two rules that give the base-currency
// fields. Every reader and writer of a movements table or a movement work table keeps to this.
//
//   Movimento            one row, field by field, Null kept apart from 0 and ""
//   LeggiMovimento       the current row of a recordset into a Movimento
//   ScriviCampiMovimento MovMandato … MovPerc2 of a Movimento into a row being added or edited
//   CampiMovimento       the 18 column names in table order (work tables copy rows positionally)
//   tipo::…              the MovTipo letters
//   CodiceReale          real codes are up to 9,000,000; work-table rows are numbered above
//   CalcolaMovImporto    rule 1: the amount in euro, from the rate table alone
//   CalcolaMovIndice     rule 2: the index in euro, the typed index rate first
#include "common/ParametriProgramma.h"
#include "data/NumeroMovimento.h"
#include "platform/dao/Dao.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>

namespace nivaro::movimenti
{

struct Movimento {
    std::int32_t codice = 0;            // MovCodice
    std::optional<QString> mandato;     // MovMandato, trimmed when written
    std::optional<QString> causale;     // MovCausale
    std::optional<double> data;         // MovData, a whole day serial
    std::optional<double> quote;        // MovQuote
    std::optional<QString> monetaImp;   // MovMonetaImp
    std::optional<double> importoMon;   // MovImportoMon, in MovMonetaImp
    std::optional<double> spese;        // MovSpese, in MovMonetaImp
    std::optional<double> commissioni;  // MovCommissioni, in MovMonetaImp
    std::optional<QString> monetaInd;   // MovMonetaInd
    std::optional<double> indiceMon;    // MovIndiceMon, in MovMonetaInd
    std::optional<double> indiceCmb;    // MovIndiceCmb, units of MovMonetaInd for one euro
    std::optional<double> importo;      // MovImporto, euro (rule 1)
    std::optional<double> indice;       // MovIndice, euro (rule 2)
    std::optional<QString> tipo;        // MovTipo, one letter of tipo::
    std::optional<double> perc1;        // MovPerc1
    std::optional<double> perc2;        // MovPerc2
    std::optional<std::int32_t> dataBc; // MovDataBc, stamped by the risk-class report only

    bool operator==(const Movimento &) const = default;
};

// The column names of the movement layout, in table order.
const QStringList &CampiMovimento();

// The current row of a recordset with the movement layout.
Movimento LeggiMovimento(const dao::Recordset &rs);
// Writes MovMandato to MovPerc2 into the row being added or edited (MovCodice is the caller's, and
// MovDataBc is left at what the row holds: no movement screen writes it). Null fields are written Null.
void ScriviCampiMovimento(dao::Recordset &rs, const Movimento &m);

namespace tipo
{
inline const QString kOrdinario = QStringLiteral(" "); // Extra not ticked
inline const QString kExtra = QStringLiteral("I");     // marked Extra when entered, or made by duplication
inline const QString kVariato = QStringLiteral("M");   // marked Extra when edited
// In work tables only: "M" is also the valuation's plus/minus row.
inline const QString kPlusMinus = QStringLiteral("M");
inline const QString kSaldoIniziale = QStringLiteral("S");   // opening position of the period
inline const QString kRateo = QStringLiteral("R");           // accrued coupon at the end of the period
inline const QString kSimulato = QStringLiteral("X");        // simulated row added on the entry screen
inline const QString kSimulatoVariato = QStringLiteral("V"); // work-table row changed in simulation
inline const QString kConservato = QStringLiteral("Y"); // written by nobody; kept by the maintenance save
} // namespace tipo

// A code of a real movement (0 stands for a new one); codes above belong to rows that exist only in a
// work table (NuovoNumeroLavoro numbers them from kBaseNumeriLavoro + 1).
inline bool CodiceReale(long codice)
{
    return codice <= kBaseNumeriLavoro;
}

// Units of a currency for one euro at a day; CambioDaTabella reads TabCambi as CambioValuta does.
using FonteCambi = std::function<double(const QString &moneta, double data)>;
FonteCambi CambioDaTabella(const dao::Database &dati, const ParametriProgramma &parametri);

// Rule 1: MovImportoMon in euro. The euro code keeps the amount; another currency is divided by its
// rate at the movement date; a rate not above 0 keeps the amount.
double CalcolaMovImporto(const QString &monetaImp, double importoMon, double data, const QString &codEuro,
                         const FonteCambi &cambio);
// Rule 2: MovIndiceMon in euro; 1 for a product whose category type is "S". The typed index rate
// comes first, the rate table only when it is 0; a rate not above 0 keeps the index.
double CalcolaMovIndice(bool categoriaS, const QString &monetaInd, double indiceMon, double indiceCmb,
                        double data, const QString &codEuro, const FonteCambi &cambio);

} // namespace nivaro::movimenti
