#pragma once
// The per-client movement extract: a client's movements of a period copied into the movement work
// table of the screen at work, which then works only on that copy.
#include "common/Avviso.h"
#include "data/TabelleMovimento.h"
#include "platform/dao/Dao.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace nivaro
{

struct RichiestaTransitorio {
    QString tabella;      // one of TabelleMovimentiLavoro()
    QString tabMovimenti; // one of TabelleMovimenti()
    std::int32_t cliente = 0;
    std::int32_t squadra = 0; // client group's code; 0 or less for none
    bool marriage = false;    // also the client's holder rows linked through another holder
    long dal = 0;             // first and last day, both included
    long al = 0;
    QString tipoEC;  // statement type; see TipoECTutto
    QString schermo; // the screen filling the table, for its stamp (TimbriLavoro)
};

// Every write below stamps the table (data/TimbriLavoro.h) before it writes.

// Deletes every row of the work table. Raises dao::Error (also for a name not in the list).
void SvuotaTransitorio(const dao::Database &work, const QString &tabella);

// One statement of an extract, whatever columns it gives: the movement table, the rest of the
// SELECT from its FROM on, and the parameters.
struct SelezioneEstratto {
    QString tabMovimenti;
    QString da;
    dao::Params parametri;
    // The SELECT giving `colonne`, where "%1" stands for the movement table ("%1.*": every column).
    QString sql(const QString &colonne) const
    {
        return QStringLiteral("SELECT ") + QString(colonne).replace(QStringLiteral("%1"), tabMovimenti) + da;
    }
};

// The statements whose rows the copy below appends, in its order. None when `dal` is after `al`.
std::vector<SelezioneEstratto> SelezioniTransitorio(const RichiestaTransitorio &richiesta);

// Appends the client's movements of the period: those of the mandates the client holds, then those
// of the mandates where the client is the linked holder. A movement reached through more than one
// holder row is copied once; any other refusal raises dao::Error, and rows of the first statement
// stay. Nothing is copied when `dal` is after `al`.
dao::InsertCount CopiaTransitorio(const dao::Database &work, const RichiestaTransitorio &richiesta);

// Replaces the rows of work table `a` with those of work table `da`, stamped as `da`'s extract:
// a screen lent another screen's extract works on a copy, and its own refills never reach the
// lender's table. Raises dao::Error (also for a name not in the list).
void CopiaEstrattoLavoro(const dao::Database &work, const QString &da, const QString &a);

// Empties the work table when `svuota` (then runs `dopoSvuotato`, if given) and copies, as one
// write. Rows written before a failure stay, as with the steps one by one; the failure raises.
dao::InsertCount EstraiTransitorio(const dao::Database &work, const RichiestaTransitorio &richiesta,
                                   bool svuota, const std::function<void()> &dopoSvuotato = {});

// On the open work database and the process-wide values (gTabMovTemp, gTabMovimenti, gCodCliente,
// gCodSquadra, gTipoEC): empties the work table when `svuota`, then copies. 0 when done, 1 after
// `chiedi` showed the error box. `tipoEC` indexes gTipoEC (0 to 15; outside raises
// vb::RuntimeError 9); none means every category. `schermo` names the filling screen in the stamp.
std::int16_t CreaTransitorio(std::uint8_t svuota, std::uint8_t marriage, long dal, long al,
                             const Chiedi &chiedi, std::optional<int> tipoEC = std::nullopt,
                             const QString &schermo = QString());

} // namespace nivaro
