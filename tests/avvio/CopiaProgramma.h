#pragma once
// One copy of the program on an installation, driven as the user drives it: started as main
// starts it, "Funzioni" → "Controllo", a client's code typed in the check's code box, Tab, F11 to
// his situation, and the situation's prints sent to PDF files through the preview's export. The
// test runs one copy in its own process and starts the other as a program of its own
// (copia_programma), which runs the same steps.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

namespace testavvio
{

// The items of the situation's "Stampe" menu that the copies print.
enum VoceStampa { EstrattoPerMandato = 1, DettaglioMovimenti = 4 };

// Prints one item of the situation shown (its panel confirmed as it opens) into `pdf`, and a print
// that follows it into the next file of ProssimoPdf. Returns the files written, in order.
using Stampa = std::function<QStringList(VoceStampa voce, const QString &pdf)>;
// The file of the `n`th print of one item (from 2): "estratto-2.pdf" after "estratto.pdf".
QString ProssimoPdf(const QString &pdf, int n);

// Runs a copy of the program on the installation whose main INI file the configuration folder
// (XDG_CONFIG_HOME) holds, up to the situation of `cliente` opened from the check; calls
// `conLaSituazione` while it is shown, then leaves it and ends the program with the check's
// "USCITA", as the user does. What the user would not have expected (every box, window or missing
// step, one a line) goes to `primaDellaFine` before the program ends, and is returned when the
// process outlives the end (a test's ImpostaFineProcesso).
QStringList CopiaProgramma(std::int32_t cliente, const std::function<void(const Stampa &)> &conLaSituazione,
                           const std::function<void(const QStringList &inattesi)> &primaDellaFine = {});

// The text of a PDF file as pdftotext lays it out; empty when it cannot be read.
QString TestoPdf(const QString &pdf);

} // namespace testavvio
