#pragma once
// The pension situation kept as a saved-situation file: the caption, the client and period line,
// the grid's geometry and every row as shown, without the site passwords.
#include "pensions/engine/ColonneFondi.h"
#include "situation/engine/FileSituazione.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace nivaro
{

struct DatiSalvataggioFondi {
    QString titolo;              // the screen's caption
    QString cliente, nome;       // the client boxes
    QString dal, al;             // "dd/mm/yyyy" as the boxes show them
    bool chiusi = false;         // "chiusi" ticked
    QString nettoLordo;          // "Netto" or "Lordo"
    const LayoutFondi *layout{}; // the grid's columns
    int colonneFisse = 0;
    std::vector<int> larghezze;     // twips, one per grid column
    std::vector<QStringList> righe; // every grid row from the headings, every cell
};

// Line 2 leaves the visit and marriage fields empty and there is no alignment line. The PASSWORD
// column is written empty below its heading: a saved file is read by anyone who can open it.
SituazioneSalvata SituazioneFondiSalvata(const DatiSalvataggioFondi &d);

} // namespace nivaro
