#pragma once
// Who last filled a work table of the operator's work file: the client, the period and the screen.
// A screen that filled a table keeps the serial it got; when the serial has moved on, another
// screen refilled the table under it, and what it would read there is no longer its own.
#include <QHash>
#include <QString>

#include <cstdint>

namespace nivaro
{

struct TimbroLavoro {
    long cliente = 0;
    long dal = 0;
    long al = 0;
    QString schermo;           // the screen that filled it; blank when not known
    std::uint64_t seriale = 0; // 0: never filled in this session
};

// Marks the table as filled now; returns the stamp with its new serial.
TimbroLavoro TimbraLavoro(const QString &tabella, long cliente, long dal, long al,
                          const QString &schermo = QString());
// The table's last stamp (serial 0 when none).
TimbroLavoro TimbroLavoroDi(const QString &tabella);

// Every table's stamp, and all of them put back at once while the serials count on (no later
// stamp repeats an earlier serial): a test that fills tables through every screen leaves the
// stamps as it found them.
QHash<QString, TimbroLavoro> TimbriLavoro();
void ImpostaTimbriLavoro(const QHash<QString, TimbroLavoro> &timbri);

} // namespace nivaro
