#pragma once
// Code lists fixed in the program: identity documents, nations, subject kinds, short codes, and
// the causal types and sub-kinds.
#include <QString>

class QComboBox;
class QLabel;
class QListWidget;

namespace nivaro
{

// Fills the four pop-up lists of the client screens (documents, nations, subject kinds, short
// codes): each is hidden, sized and filled, an empty line first so a field can be cleared.
void CaricaListeFisse(QListWidget &documenti, QListWidget &nazioni, QListWidget &soggetti,
                      QListWidget &codici);

// Fills the causal type combo with "T=TRASFERIMENTO" … "X=PLUS/MINUS".
void CaricaTipiCausale(QComboBox &combo);

// Fills the sub-kind combo for the causal type's first letter, each item carrying its code as
// item data (Qt::UserRole); combo and label are shown only for types that have sub-kinds, and
// then the first item is selected.
void CaricaSottotipiCausale(QComboBox &combo, const QString &tipoCausale, QLabel &etichetta);

} // namespace nivaro
