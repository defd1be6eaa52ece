/*
 * Turns a date into an Italian weekday name with its colour and puts both on a label, replacing
 * only the text colour of the label's palette.
 */
#include "ui/GiornoSettimana.h"

#include "platform/vb/Format.h"

#include <QLabel>

namespace nivaro
{

GiornoSettimana DescriviGiornoSettimana(vb::Date d)
{
    static const char *const nomi[] = {"Domenica", "Lunedi'",  "Martedi'", "Mercoledi'",
                                       "Giovedi'", "Venerdi'", "Sabato"};
    // Counting from Sunday gives 1 to 7, so nomi must start with Domenica: a Wednesday gives 4 and
    // reads nomi[3].
    const int giorno = vb::Weekday(d, vb::vbSunday);
    QColor colore(0, 0, 192);
    if (giorno == 1)
        colore = QColor(192, 0, 0);
    else if (giorno == 7)
        colore = QColor(192, 96, 0);
    return {QString::fromLatin1(nomi[giorno - 1]), colore};
}

void MostraGiornoSettimana(QLabel &etichetta, vb::Date d)
{
    const GiornoSettimana g = DescriviGiornoSettimana(d);
    etichetta.setText(g.nome);
    QPalette p = etichetta.palette();
    p.setColor(QPalette::WindowText, g.colore);
    etichetta.setPalette(p);
}

} // namespace nivaro
