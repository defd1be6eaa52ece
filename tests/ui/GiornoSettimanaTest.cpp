/*
 * Checks that MostraGiornoSettimana writes the Italian weekday name in a label and colours it red
 * on Sunday, orange on Saturday and blue on the other days.
 */
#include "ui/GiornoSettimana.h"

#include "support/QStringPrinter.h"

#include <QLabel>
#include <gtest/gtest.h>

using namespace nivaro;

namespace
{

TEST(GiornoSettimanaTest, CaptionAndColourByWeekday)
{
    struct Case {
        int giorno; // of December 2003: the 21st was a Sunday
        const char *nome;
        QColor colore;
    } cases[] = {{21, "Domenica", QColor(192, 0, 0)}, {22, "Lunedi'", QColor(0, 0, 192)},
                 {23, "Martedi'", QColor(0, 0, 192)}, {24, "Mercoledi'", QColor(0, 0, 192)},
                 {25, "Giovedi'", QColor(0, 0, 192)}, {26, "Venerdi'", QColor(0, 0, 192)},
                 {27, "Sabato", QColor(192, 96, 0)}};
    for (const Case &c : cases) {
        QLabel etichetta;
        MostraGiornoSettimana(etichetta, vb::DateSerial(2003, 12, c.giorno));
        EXPECT_EQ(etichetta.text(), c.nome);
        // The colour is read from the WindowText role, the one a label draws its text with.
        EXPECT_EQ(etichetta.palette().color(QPalette::WindowText), c.colore) << c.nome;
    }
}

} // namespace
