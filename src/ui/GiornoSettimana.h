#pragma once
// The weekday caption of the agenda and its colour.
#include "platform/vb/Date.h"

#include <QColor>
#include <QString>

class QLabel;

namespace nivaro
{

struct GiornoSettimana {
    QString nome;
    QColor colore;
};
// The weekday caption and colour of the agenda: Sunday red, Saturday orange, other days blue.
GiornoSettimana DescriviGiornoSettimana(vb::Date d);
void MostraGiornoSettimana(QLabel &etichetta, vb::Date d);

} // namespace nivaro
