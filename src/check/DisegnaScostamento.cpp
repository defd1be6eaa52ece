#include "check/DisegnaScostamento.h"

#include "platform/forms/Twips.h"

#include <QPainter>

namespace nivaro::check
{

IndicatoreScostamento::IndicatoreScostamento(QWidget *parent, const GeometriaScostamento &geometria)
    : QWidget(parent), geometria_(geometria)
{
    // Before the first drawing the band spans the reference lines and the pair is 0 and 0.
    banda_.sinistra = geometria_.lineaInferiore;
    banda_.larghezza = geometria_.lineaSuperiore - geometria_.lineaInferiore;
    setFixedSize(sizeHint());
}

BandaScostamento IndicatoreScostamento::disegnaScostamento(double sotto, double sopra)
{
    banda_ = nivaro::check::disegnaScostamento(sotto, sopra, banda_, geometria_);
    update();
    return banda_;
}

QSize IndicatoreScostamento::sizeHint() const
{
    return {forms::twipsToPixels(geometria_.larghezza, this), forms::twipsToPixels(geometria_.altezza, this)};
}

void IndicatoreScostamento::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    const int h = height();
    const auto x = [this](double twips) { return forms::twipsToPixels(twips, this); };

    // The band sits between the top and bottom quarters so the lines stand out above and below it.
    const int sinistra = x(banda_.sinistra);
    const int destra = x(banda_.sinistra + banda_.larghezza);
    const QRect banda(sinistra, h / 4, std::max(destra - sinistra, 1), h - 2 * (h / 4));
    p.fillRect(banda, QColor(128, 192, 255));
    p.setPen(QColor(0, 0, 128));
    p.drawRect(banda.adjusted(0, 0, -1, -1));

    p.setPen(QPen(Qt::black, 1));
    for (const double linea : {geometria_.lineaInferiore, geometria_.lineaSuperiore})
        p.drawLine(x(linea), 0, x(linea), h - 1);
    p.setPen(QPen(Qt::red, 1));
    p.drawLine(x(geometria_.lineaRendimento), 0, x(geometria_.lineaRendimento), h - 1);

    p.setPen(Qt::gray);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace nivaro::check
