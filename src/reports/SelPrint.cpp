/*
 * Shows the installed printers as radio buttons and leaves the choice in pgPrinter. The caller
 * sets plPrinter and the position before showing, because the first show event reads them and
 * fills the list. Turning a button on accepts at once, the confirm button accepts pgPrinter as it
 * stands, and the cancel button blanks it.
 */
#include "reports/SelPrint.h"

#include "platform/forms/Twips.h"
#include "platform/report/Printers.h"
#include "reports/StampaReport.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

namespace nivaro
{

SelPrint::SelPrint(QWidget *parent) : Schermata(QStringLiteral("SelPrint"), parent)
{
    impostaPiazzamento(Piazzamento::Libera);
    Frame1 = new QGroupBox(QStringLiteral(" SELEZIONA LA STAMPANTE DESIDERATA"), this);
    new QVBoxLayout(Frame1);
    Command1[0] = new QPushButton(QStringLiteral("&CONFERMA"), this);
    Command1[1] = new QPushButton(QStringLiteral("&ANNULLA"), this);
    auto *bottoni = new QHBoxLayout;
    bottoni->addWidget(Command1[0]);
    bottoni->addWidget(Command1[1]);
    auto *l = new QVBoxLayout(this);
    l->addWidget(Frame1, 1);
    l->addLayout(bottoni);
    connect(Command1[0], &QPushButton::clicked, this, &QDialog::accept);
    connect(Command1[1], &QPushButton::clicked, this, [this] {
        pgPrinter.clear();
        reject();
    });
}

void SelPrint::showEvent(QShowEvent *evento)
{
    Schermata::showEvent(evento);
    // Show events can come again after a hide; the flag keeps the buttons from being added twice.
    if (!m_caricato) carica();
}

void SelPrint::carica()
{
    m_caricato = true;
    m_caricamento = true;
    if (plPrinter.trimmed().isEmpty()) plPrinter = StampanteProgramma();
    // Clicking the button that is already on toggles nothing, so the confirm button needs this
    // value in place.
    pgPrinter = plPrinter;
    const QStringList stampanti = report::printService().printers();
    for (int i = 0; i < stampanti.size(); ++i) {
        auto *b = new QRadioButton(stampanti[i], Frame1);
        b->setObjectName(QStringLiteral("Option1_%1").arg(i));
        Frame1->layout()->addWidget(b);
        Option1.push_back(b);
        if (stampanti[i] == plPrinter) b->setChecked(true);
        connect(b, &QRadioButton::toggled, this, [this, b](bool acceso) {
            if (m_caricamento || !acceso) return;
            pgPrinter = b->text();
            accept();
        });
    }
    m_caricamento = false;
    adjustSize();
    // Opens where the caller asked, kept on the screen.
    QPoint p(forms::twipsToPixels(plLeftForm, this), forms::twipsToPixels(plTopForm, this));
    if (const QScreen *s = screen()) {
        const QRect a = s->availableGeometry();
        // With an area from 0 to 1919 and a width of 400, an asked x of 1700 becomes 1519. A
        // window wider than the area starts at its left edge.
        if (p.x() + width() > a.right()) p.setX(std::max(a.left(), a.right() - width()));
        if (p.y() + height() > a.bottom()) p.setY(std::max(a.top(), a.bottom() - height()));
    }
    move(p);
}

} // namespace nivaro
