/*
 * Paints up to kMaxTorte pies side by side, each over its own column of coloured label pairs.
 * Slices are drawn into an image kept by the widget, and paintEvent copies that image to the
 * screen, so a repaint needs no slice data. Hiding the labels leaves the image alone: a new fill
 * calls NascondiEtichette first and then DisegnaTorte, whose slices cover the earlier ones.
 * Measures are in twips and become pixels through the widget.
 */
#include "situation/Spicchi.h"

#include "platform/forms/Twips.h"
#include "ui/GlobaliSchermo.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <numbers>

namespace nivaro
{

namespace
{

constexpr int kAltezzaTorta = 2400; // the pie and a margin, in twips
constexpr int kAltezzaEtichetta = 255;
// With ten labels under a pie this is 2400 + 10 * 255 + 60 = 5010 twips.
constexpr int kAltezzaPannello = kAltezzaTorta + kEtichettePerTorta * kAltezzaEtichetta + 60;
constexpr int kLarghezzaCategoria = 2400;
constexpr int kLarghezzaQuota = 900;

} // namespace

PannelloTorte::PannelloTorte(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pctTorta"));
    setAutoFillBackground(true);
    // The image has room for kMaxTorte pies from the start, so DisegnaTorte can change the
    // widget's width without losing what is painted.
    m_disegno = QImage(forms::twipsToPixels(kMaxTorte * kLarghezzaTorta, this),
                       forms::twipsToPixels(kAltezzaPannello, this), QImage::Format_RGB32);
    // A new QImage holds undefined pixels until it is filled.
    m_disegno.fill(Qt::white);
    for (int l = 0; l < kEtichetteTorte; ++l) {
        // The quotient picks the pie and the remainder the row: with ten per pie, label 13 stands
        // under the second pie at 2400 + 3 * 255 = 3165 twips from the top.
        const int x = (l / kEtichettePerTorta) * kLarghezzaTorta + 100;
        const int y = kAltezzaTorta + (l % kEtichettePerTorta) * kAltezzaEtichetta;
        auto *categ = new QLabel(this);
        categ->setObjectName(QStringLiteral("lbCateg%1").arg(l));
        categ->setAutoFillBackground(true);
        forms::placeTwips(*categ, x, y, kLarghezzaCategoria, kAltezzaEtichetta - 15);
        auto *perc = new QLabel(this);
        perc->setObjectName(QStringLiteral("lbPerc%1").arg(l));
        perc->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        forms::placeTwips(*perc, x + kLarghezzaCategoria + 60, y, kLarghezzaQuota, kAltezzaEtichetta - 15);
        // Child widgets appear together with their parent unless they are hidden explicitly.
        categ->hide();
        perc->hide();
        m_categ[static_cast<std::size_t>(l)] = categ;
        m_perc[static_cast<std::size_t>(l)] = perc;
    }
    resize(forms::twipsToPixels(kLarghezzaTorta, this), forms::twipsToPixels(kAltezzaPannello, this));
}

void PannelloTorte::NascondiEtichette()
{
    for (int l = 0; l < kEtichetteTorte; ++l) {
        m_categ[static_cast<std::size_t>(l)]->hide();
        m_perc[static_cast<std::size_t>(l)]->hide();
    }
}

void PannelloTorte::DisegnaTorte(const Torte &torte)
{
    // With no pies the panel keeps the width it had.
    if (torte.numero > 0) resize(forms::twipsToPixels(torte.larghezza, this), height());
    for (const Spicchio &s : torte.spicchi)
        DisegnaSpicchio(s);
}

void PannelloTorte::DisegnaSpicchio(const Spicchio &s)
{
    // Pies count from 1; a slice outside the range gets neither a sector nor labels.
    if (s.torta < 1 || s.torta > kMaxTorte) return;
    const QColor colore = ColoreVb(s.colore);
    // Sector and label pair are independent: a slice that is not drawn can still show its category
    // and share.
    if (s.disegnato) {
        const double cx = (s.torta - 1) * kLarghezzaTorta + kCentroTorta;
        const QRectF cerchio(forms::twipsToPixels(cx - kRaggioTorta, this),
                             forms::twipsToPixels(kCentroTorta - kRaggioTorta, this),
                             forms::twipsToPixels(2 * kRaggioTorta, this),
                             forms::twipsToPixels(2 * kRaggioTorta, this));
        // Degrees counter-clockwise from three o'clock, as the radians are.
        const double gradi = 180.0 / std::numbers::pi;
        QPainterPath settore;
        settore.moveTo(cerchio.center());
        // arcTo takes a start and a sweep, not two angles, hence the difference.
        settore.arcTo(cerchio, s.angoloInizio * gradi, (s.angoloFine - s.angoloInizio) * gradi);
        settore.closeSubpath();
        QPainter p(&m_disegno);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(colore);
        p.drawPath(settore);
        // The sector is in the image so far; this asks for the paintEvent that shows it.
        update();
    }
    if (s.etichetta >= 0 && s.etichetta < kEtichetteTorte) {
        QLabel *categ = m_categ[static_cast<std::size_t>(s.etichetta)];
        QPalette pal = categ->palette();
        pal.setColor(QPalette::Window, colore);
        // The code stays readable on a dark colour.
        const int luce = (299 * colore.red() + 587 * colore.green() + 114 * colore.blue()) / 1000;
        pal.setColor(QPalette::WindowText, luce < 128 ? Qt::white : Qt::black);
        categ->setPalette(pal);
        categ->setText(s.categoria);
        categ->show();
        QLabel *perc = m_perc[static_cast<std::size_t>(s.etichetta)];
        perc->setText(TestoQuota(s.quota));
        perc->show();
    }
}

void PannelloTorte::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.drawImage(0, 0, m_disegno);
}

} // namespace nivaro
