#pragma once
// The amount formatter and the percentage threshold of the shell for code that also includes the
// valuation engine, whose currency settings go by the same name as the formatter's.
#include <QString>

namespace nivaro
{

// The display currency and the lire rate, as the amount formatter reads them.
struct ValutaVideo {
    QString codBase = QStringLiteral("EUR");
    QString codLire = QStringLiteral("LIT");
    QString codEuro = QStringLiteral("EUR");
    double cambioLire = 1936.27;
};

// FormattaImporto: blanks for 0, else the amount in the display currency right-aligned.
QString ImportoVideo(double importo, int larghezza, const ValutaVideo &valuta);

// SuperaSoglia: |parte x 100 / totale| in single precision at least the threshold.
bool SopraSoglia(double parte, double totale, float percMax);

} // namespace nivaro
