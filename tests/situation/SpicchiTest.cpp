#include "situation/Spicchi.h"

#include "platform/forms/Twips.h"

#include <QLabel>
#include <QPixmap>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

using namespace nivaro;

namespace
{

// The pixel of the panel at a direction counter-clockwise from three o'clock, half a radius out.
QColor colorePunto(const QImage &img, const PannelloTorte &w, int torta, double gradi)
{
    const double rad = gradi * std::numbers::pi / 180.0;
    const double cx = (torta - 1) * kLarghezzaTorta + kCentroTorta + std::cos(rad) * kRaggioTorta / 2;
    const double cy = kCentroTorta - std::sin(rad) * kRaggioTorta / 2;
    return img.pixelColor(forms::twipsToPixels(cx, &w), forms::twipsToPixels(cy, &w));
}

TEST(PannelloTorte, PaintsSlicesCounterClockwiseAndShowsTheirLabels)
{
    const QString rosso = QStringLiteral("255"), verde = QStringLiteral("65280"),
                  blu = QStringLiteral("16711680");
    const std::vector<ClasseTorta> classi{
        {1000,
         {{0, QStringLiteral("AZIONARI"), 500},
          {1, QStringLiteral("OBBLIGAZ"), 300},
          {2, QStringLiteral("MONETARI"), 200}}},
        {400, {{3, QStringLiteral("POLIZZE"), 100}, {4, QStringLiteral("FONDI"), 300}}}};
    const Torte torte = CalcolaTorte(classi, [&](const QString &cat) {
        if (cat == QStringLiteral("AZIONARI")) return rosso;
        if (cat == QStringLiteral("OBBLIGAZ")) return verde;
        if (cat == QStringLiteral("MONETARI")) return blu;
        return QStringLiteral(" "); // no colour of its own
    });

    PannelloTorte w;
    w.NascondiEtichette();
    w.DisegnaTorte(torte);
    EXPECT_EQ(w.width(), forms::twipsToPixels(2 * kLarghezzaTorta, &w));
    const QImage img = w.grab().toImage();
    if (const QByteArray dir = qgetenv("NIVARO_CATTURE"); !dir.isEmpty())
        img.save(QString::fromLocal8Bit(dir) + QStringLiteral("/torte.png"));

    // 50 % from three o'clock up to nine, then 30 % and 20 % below.
    EXPECT_EQ(colorePunto(img, w, 1, 90), QColor(Qt::red));
    EXPECT_EQ(colorePunto(img, w, 1, 234), QColor(Qt::green));
    EXPECT_EQ(colorePunto(img, w, 1, 324), QColor(Qt::blue));
    // The second pie: a quarter, then three quarters, both in the missing colour.
    const QColor mancante(0xCE, 0x56, 0x00);
    EXPECT_EQ(colorePunto(img, w, 2, 45), mancante);
    EXPECT_EQ(colorePunto(img, w, 2, 200), mancante);

    // Labels by subtotal index: the second pie's start at pair 13.
    EXPECT_EQ(w.etichettaCategoria(0)->text(), QStringLiteral("AZIONARI"));
    EXPECT_EQ(w.etichettaQuota(2)->text(), QStringLiteral("20"));
    EXPECT_TRUE(w.etichettaQuota(2)->isVisibleTo(&w));
    EXPECT_FALSE(w.etichettaCategoria(3)->isVisibleTo(&w));
    EXPECT_EQ(w.etichettaCategoria(13)->text(), QStringLiteral("POLIZZE"));
    EXPECT_EQ(w.etichettaQuota(14)->text(), QStringLiteral("75"));
    EXPECT_TRUE(w.etichettaCategoria(14)->isVisibleTo(&w));

    // A new fill hides the labels but keeps the painting until it is painted over.
    w.NascondiEtichette();
    EXPECT_FALSE(w.etichettaCategoria(0)->isVisibleTo(&w));
    EXPECT_EQ(colorePunto(w.grab().toImage(), w, 1, 90), QColor(Qt::red));
}

} // namespace
