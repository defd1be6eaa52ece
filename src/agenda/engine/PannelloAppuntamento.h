#pragma once
// What the planner's appointment panel computes from its boxes: the date of the date boxes, the
// moment of a slot, the alarm in its unit and back, the panel's title and the warning moment,
// the width of the week's day columns, and the ring of boxes Up and Down run through.
#include <QString>

#include <functional>

namespace nivaro
{

// The date boxes joined as "dd/mm/yyyy"; today as "dd/mm/yyyy" when they form no date.
QString TestoData(const QString &giorno, const QString &mese, const QString &anno, long oggi);
// The moment of a date text and an "hh:mm" slot.
double DataOraSlot(const QString &testoData, const QString &ora);

// The alarm as the panel shows it: minutes (unit 0), hours from 60 minutes (1), days from 24
// hours (2).
enum UnitaAllarme { AllarmeMinuti, AllarmeOre, AllarmeGiorni };
struct AllarmeMostrato {
    double quantita = 0;
    int unita = AllarmeMinuti;
};
AllarmeMostrato AllarmeInUnita(double minuti);
double MinutiAllarme(double quantita, int unita);
// The amount as box 11 shows it ("1,5").
QString TestoQuantita(double quantita);

// "GESTIONE APPUNTAMENTO DI  " and the weekday of the moment, then "dd/mm/yy  ore  hh:mm".
QString TitoloGestione(double data);
// The warning of an appointment at `data` given `minuti` before: its weekday, a line feed and
// "dd/mm/yy  hh:mm".
QString TestoSveglia(double data, double minuti);

// The width in twips of a day column of the week grid: seven columns with the week-end shown,
// else five, sharing the grid's width less the hours and 80 twips.
int LarghezzaGiornoSettimana(int larghezzaGriglia, int larghezzaOre, bool weekEnd);

// The box reached from `corrente` (1 to `ultimo`) going forward or back, wrapping at the ends,
// skipping the boxes that cannot take the focus (hidden or disabled); `corrente` when none can.
int CampoSuccessivo(int corrente, int ultimo, const std::function<bool(int)> &disponibile);
int CampoPrecedente(int corrente, int ultimo, const std::function<bool(int)> &disponibile);

} // namespace nivaro
