#pragma once
// A box that a GUI-free step leaves to its caller: the steps below the screens show none, they
// return what the user is to read (or ask the caller to answer it) and the screen shows it.
#include "platform/shell/System.h"
#include "platform/vb/MsgBox.h"

#include <QDir>
#include <QString>
#include <functional>

namespace nivaro
{

struct Avviso {
    QString testo;
    int pulsanti = vb::vbOKOnly; // buttons, icon and default button, the runtime's numbers added
    QString titolo;              // blank: the program's name
};

// The caller's way of asking: shows the box and gives back the answer (vbRetry, vbCancel, ...).
// A step handed none asks nobody and takes the answer that gives up.
using Chiedi = std::function<int(const Avviso &)>;

// The answer of `chiedi`, or Cancel when there is nobody to ask.
inline int Risposta(const Chiedi &chiedi, const Avviso &avviso)
{
    return chiedi ? chiedi(avviso) : vb::vbCancel;
}

// The title of the program's error boxes: its name in capitals, then " -ERRORE".
inline QString TitoloErrore()
{
    return shell::programName().toUpper() + QStringLiteral(" -ERRORE");
}

// The box of a file that could not be written: its path and the system's reason.
inline Avviso AvvisoScritturaFallita(const QString &file, const QString &motivo)
{
    return {
        QStringLiteral("IMPOSSIBILE SCRIVERE IL FILE\n%1\n%2").arg(QDir::toNativeSeparators(file), motivo),
        vb::vbOKOnly + vb::vbExclamation, QString()};
}

// The box that follows a file written with characters its code page has no place for, each
// written as "?": how many, once the whole file is written.
inline Avviso AvvisoCaratteriNonScritti(const QString &file, int quanti)
{
    const QString quali =
        quanti == 1
            ? QStringLiteral("UN CARATTERE NON PREVISTO DALLA CODIFICA DEL FILE E' STATO SCRITTO COME \"?\"")
            : QStringLiteral(
                  "%1 CARATTERI NON PREVISTI DALLA CODIFICA DEL FILE SONO STATI SCRITTI COME \"?\"")
                  .arg(quanti);
    return {QStringLiteral("NEL FILE\n%1\n%2").arg(QDir::toNativeSeparators(file), quali),
            vb::vbOKOnly + vb::vbExclamation, QString()};
}

} // namespace nivaro
