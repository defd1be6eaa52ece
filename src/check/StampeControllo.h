#pragma once
// The check's three prints: the current client's check (key "PersClCK"), the mandates within the
// balance band (fixed file "CkScSald.rpt") and the list of personalised clients (key "PersELEN").
#include "reports/RoutineStampa.h"

#include <array>

namespace nivaro::check
{

// The heading of the client's check as the screen shows it.
struct TestataControllo {
    QString codice;     // the code box as it stands
    QString nome;       // the name box
    QString dal, al;    // TestoPeriodo of the two date triples
    QString nettoLordo; // "N" or "L"
    // Invested, balance, difference and per cent of the rows shown, then of the whole portfolio.
    std::array<QString, 8> totali;
    bool soloOltre = false; // "Mandati": "Solo oltre i limiti"
};

// Day, month and year as typed, trimmed and joined by "/" ("//" when blank).
QString TestoPeriodo(const QString &giorno, const QString &mese, const QString &anno);

// Copies every row of the work table for the print, the marked ones too, and writes the heading;
// with "Solo oltre i limiti" the report keeps the rows not marked.
RoutineStampa RoutinePersonalizzazione(const TestataControllo &t);

inline const QString kFileMandatiNeiLimiti = QStringLiteral("CkScSald.rpt");

// The client list in the order shown; with "Solo oltre i limiti" the clients with a flag of a
// ticked kind. `campoOrdine` must be a field of the client grid's columns.
RoutineStampa RoutineElencoClienti(bool soloOltre, const std::array<bool, 5> &controllaSu,
                                   const QString &campoOrdine, bool ascendente);

} // namespace nivaro::check
