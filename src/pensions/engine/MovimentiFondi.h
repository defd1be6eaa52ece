#pragma once
// The pension situation's own movements: the period read from the date boxes, and the extraction
// of the client's movements of the period into the screen's work table with one opening position
// per pension mandate held before the period.
#include "common/ParametriProgramma.h"
#include "platform/dao/Dao.h"

#include <QString>
#include <cstdint>

namespace nivaro
{

// The texts of the six date boxes, day, month and year of each side.
struct CaselleFondi {
    QString dalGiorno, dalMese, dalAnno;
    QString alGiorno, alMese, alAnno;
};

struct PeriodoFondi {
    std::int32_t periodoDal = 0;
    std::int32_t periodoAl = 0;
    std::int32_t dataInizioEffettiva = 0;
    std::int32_t dataFineEffettiva = 0;
};

// A from-date that is no date is 01/01/1900 and its boxes are emptied; a to-date that is no date is
// the date of the latest prices, written into its boxes. The effective end is the earlier of the
// to-date and the latest prices.
PeriodoFondi LeggiPeriodoFondi(CaselleFondi &caselle, std::int32_t dataUltimiPrezzi);

// Proposes the client's first movement and the latest prices as the period, unless the date
// picker's period choice (`tipoPeriodo` above 0) holds; false when the boxes were left.
bool ProponiPeriodo(CaselleFondi &caselle, std::int32_t dataPrimoMovimento, std::int32_t dataUltimiPrezzi,
                    int tipoPeriodo);

struct RichiestaMovimentiFondi {
    dao::Database dati; // operational database (the indices file attached)
    dao::Database work; // work database: the movement work table
    QString tabMovimenti = QStringLiteral("Movimenti");
    QString tabella = QStringLiteral("MovPensione");
    // The opening causals, the euro code, the price indices' decimals.
    ParametriProgramma parametri = ParametriPredefiniti();
    std::int32_t cliente = 0;
    std::int32_t periodoDal = 0;
    std::int32_t periodoAl = 0;
    std::int32_t dataPrimoMovimento = 0; // the client's first movement
};

struct EsitoMovimentiFondi {
    bool riuscito = true;
    QString messaggio; // the box to show when it failed
    int numeroErrore = 0;
    QString testoErrore;
    int copiati = 0;
    int aperture = 0; // opening rows added
};

// Empties the work table and copies into it every movement of the period of each mandate the client
// holds (whatever product); then, when the client's first movement is before the period, adds one
// opening row per pension mandate ("8") with earlier movements: its units, valued at the day before
// the period, coded above 9000000. No exchange rate: amount and index are in the index's currency,
// under the euro code. All in one write: a failure leaves the table as it was.
EsitoMovimentiFondi EstraiMovimentiFondi(const RichiestaMovimentiFondi &richiesta);

} // namespace nivaro
