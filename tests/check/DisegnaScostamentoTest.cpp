// The deviation gauge as drawn: the band moves with a good pair and stays put on a refused one.
#include "check/DisegnaScostamento.h"
#include "platform/forms/Twips.h"

#include <QImage>
#include <gtest/gtest.h>

using namespace nivaro::check;

TEST(DisegnaScostamento, BandaDisegnata)
{
    IndicatoreScostamento indicatore;
    const auto px = [&](double twips) { return forms::twipsToPixels(twips, &indicatore); };
    const int y = indicatore.height() / 2;
    const QColor colore(128, 192, 255);

    // 40 below and 20 above: the band reaches from 480 to 1410 twips.
    EXPECT_FALSE(indicatore.disegnaScostamento(40, 20).rifiutata);
    QImage img = indicatore.grab().toImage();
    if (const QString dir = qEnvironmentVariable("NIVARO_GRAB_DIR"); !dir.isEmpty())
        img.save(dir + "/scostamento.png");
    EXPECT_EQ(img.pixelColor(px(550), y), colore);
    EXPECT_EQ(img.pixelColor(px(1380), y), colore);
    EXPECT_EQ(img.pixelColor(px(400), y), QColor(Qt::white));
    EXPECT_EQ(img.pixelColor(px(1500), y), QColor(Qt::white));

    // Inverted: refused, the last pair comes back and the picture does not change.
    const BandaScostamento rifiuto = indicatore.disegnaScostamento(-90, -90);
    EXPECT_TRUE(rifiuto.rifiutata);
    EXPECT_EQ(rifiuto.coppia[0], 40);
    EXPECT_EQ(rifiuto.coppia[1], 20);
    EXPECT_EQ(indicatore.grab().toImage(), img);
}
