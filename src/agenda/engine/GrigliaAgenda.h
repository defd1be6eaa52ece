#pragma once
// The planner's day and week grids as arrays: the appointments of a day or a week laid over the
// half-hour slots, one row per slot, an appointment repeated over the slots it lasts. The slots are
// "hh:mm" texts compared as texts; the working day runs 08:00 to 22:30.
#include "agenda/engine/ArchivioAppuntamenti.h"
#include "platform/dao/Database.h"
#include "platform/vb/Variant.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace nivaro
{

// The slot after `ora`: 30 minutes later, hours not wrapped ("23:30" gives "24:00"); blank or
// "00:00" gives "08:00".
QString OraSuccessiva(const QString &ora);
// The "hh:mm" of a moment.
QString OraDi(double data);

// An appointment as the grids show it: its row and the colour of its state.
struct VoceAgenda {
    Appuntamento appuntamento;
    qint64 coloreStato = 0;
};

// The live appointments from day `dal` at 00:00 up to the start of day `al`, whose state is in
// tabStatiApp, in ApData order. `db` reaches Appuntamenti and tabStatiApp. Raises dao::Error.
std::vector<VoceAgenda> LeggiVociAgenda(const dao::Database &db, long dal, long al);

// A client's name by code; "???" when there is no such client.
using NomeClienteFn = std::function<QString(std::int32_t cliente)>;
// The name lookup of Clienti on `db`, each code read once.
NomeClienteFn NomiClienti(const dao::Database &db);

// The columns of a day row.
enum ColonnaGiorno {
    GioOra,
    GioAllarme,
    GioNome,
    GioIntervento,
    GioNote,
    GioStato,
    GioMotivo,
    GioCliente,
    GioColore,
    GioPrg,
    GioDocumento,
    GioNumeroColonne
};
using RigaGiorno = std::array<vb::Variant, GioNumeroColonne>;

// The day's rows: the empty slots from 08:00 (or the first appointment's time when earlier) to
// 22:30, each appointment over ApDurata + 1 slots from its own time (never past "24:00"), the
// overlapping ones one after another. `voci` in ApData order, all of one day.
std::vector<RigaGiorno> CostruisciGiorno(const std::vector<VoceAgenda> &voci, const NomeClienteFn &nome);

// The week's slot table: column 0 the time, then six cells per weekday (group g from column
// g * 6 + 1): client code, intervention, state, state colour, note, document or "=" and the start.
inline constexpr int kColonneCelle = 43;
enum CellaGruppo { CelCliente = 1, CelIntervento, CelStato, CelColore, CelNote, CelDocumento };
using RigaCelle = std::array<QString, kColonneCelle>;
// The week grid: the time, the text of each of the seven days, the row number.
inline constexpr int kColonneSettimana = 9;
using RigaSettimana = std::array<vb::Variant, kColonneSettimana>;

struct Settimana {
    std::vector<RigaCelle> celle;     // row i is the grid's row i + 1
    std::vector<RigaSettimana> righe; // the same rows as shown
};

// The week from `inizio` (its first day): each appointment's slot in the first row of that time
// whose day cell is free, else a new row; the missing slots 08:00 to 22:30 added; rows by time.
Settimana CostruisciSettimana(long inizio, const std::vector<VoceAgenda> &voci, const NomeClienteFn &nome);

// The first day of the week of `giorno`: weeks start on Monday.
long InizioSettimana(long giorno);
// The caption of a week column: the weekday in upper case, two blanks, "dd.mm".
QString TitoloGiornoSettimana(long giorno);

// The hour list: "08:00" to "23:00" by half hours.
QStringList OreAgenda();
// The duration list: 0.5 to 8 hours by halves, one decimal digit.
QStringList DurateAgenda();
// The slot "&OGGI" selects at a time of day: the hour's half past from minute 15, else its start.
QString OraDiOggi(int ore, int minuti);
// The entry of the hour list that matches `ora` (the third character free); 0 when none.
int IndiceOra(const QStringList &ore, const QString &ora);

// The remembered dates as the settings keep them ("dd/mm/yyyy|" each), and back: texts that are
// not dates are dropped.
QStringList LeggiDateMemorizzate(const QString &valore);
QString ScriviDateMemorizzate(const QStringList &voci);

} // namespace nivaro
