#pragma once
// What every report routine does after gathering its data: the staging tables emptied, opened and
// filled in one transaction, the report file taken from the report key, the print dispatched.
#include "reports/engine/TemporaneiStampa.h"

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace nivaro
{

struct RoutineStampa {
    QStringList tabelle; // the staging tables the report reads: all are emptied first
    std::function<void(TemporaneiStampa &)> riempi;
    // A copy made with the emptying, before the transaction: its failure is the emptying's.
    std::function<void(const dao::Database &)> copia;
    ModoRiempimento modo = ModoRiempimento::Recordset;
    QString chiave;    // the report key in Moduli
    QString fileFisso; // a fixed report file instead of the key's ("CkScSald.rpt")
    std::function<QString(const QString &)> variante; // derives the file from the key's one
    QString formula;                                  // the record selection, or blank
};

// On gWsWork/gDbWork. A failed step shows its "ERRORE n" message, rolls back and prints nothing
// (false); otherwise gFileReport and gFormulaSelezione are set and Gstampe runs (true).
bool StampaRoutine(const RoutineStampa &routine, QWidget *parent = nullptr);

} // namespace nivaro
