#pragma once
// The include-layer check: no file includes a header of a layer above its own, the GUI-free
// layers (common/, data/, valuation/, every <subsystem>/engine/) include no widget or GUI header
// and show no box, and no two subsystems (engine and screens together) include each other.
#include <QString>
#include <QStringList>
#include <vector>

namespace nivaro::tools
{

// Layers, lowest first. Subsystem engines share the valuation layer; subsystem screens share one
// layer above the screen kit.
enum class Livello { Piattaforma, Comune, Dati, Motori, Schermi, Sottosistemi, Programma };

// The layer of a path relative to src/ ("data/Mandato.cpp", "situation/engine/X.h").
Livello livelloDi(const QString &percorso);
bool senzaInterfaccia(const QString &percorso);
// The subsystem of a path ("check" for check/engine/X.h and check/Y.cpp); empty for the shared
// layers and the shell.
QString sottosistemaDi(const QString &percorso);

struct Violazione {
    QString file; // relative to src/
    int riga = 0;
    QString inclusione;
    QString motivo;
};

// Checks every .h/.cpp under `src`. `qtInclude` is Qt's include folder (its QtGui, QtWidgets,
// QtPrintSupport and QtCharts subfolders name the GUI headers); empty checks only module-prefixed
// names. A GUI-free file that includes platform/forms (boxes, cursors, modal shows) is refused:
// it returns its outcome, or asks through the Chiedi its caller hands it. Two subsystems that
// include each other give one finding: the first include of one direction, naming the first of
// the other in its reason.
std::vector<Violazione> controllaLivelli(const QString &src, const QString &qtInclude);

} // namespace nivaro::tools
