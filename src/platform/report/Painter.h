#pragma once
// Draws the page model on any paint device: the preview, a printer, a PDF file.
#include "platform/report/PageModel.h"

class QFontMetricsF;
class QPainter;
class QPrinter;

namespace report
{

// The text as it fits in `width`: whole when it fits, a rule of one repeated sign cut clean,
// anything else cut with an ellipsis. Figures are not fitted this way: they are drawn whole,
// smaller where they do not fit.
QString fittedText(const QFontMetricsF &metrics, const QString &text, double width);

// Paints one page with its top-left corner at the painter's origin, `scale` device pixels per
// millimetre.
void paintPage(QPainter &painter, const PageModel &model, int page, double scale);

// Writes every page to a PDF file; a file that cannot be written completely is not left behind.
// Raises Error.
void writePdf(const PageModel &model, const QString &path);

// Prints every page on a printer that is set up (name, copies); raises Error when it refuses.
void printOn(const PageModel &model, QPrinter &printer);

} // namespace report
