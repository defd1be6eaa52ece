/*
 * Builds a small fixed-size dialog naming the company that the global suffix selects. The name is
 * read once, at construction, so a later change of suffix needs a new dialog. The position is read
 * at show time, so the caller sets it between construction and showing.
 */
#include "ui/EspMovDt.h"

#include "common/Globali.h"
#include "platform/forms/Twips.h"

#include <QLabel>
#include <QPushButton>
#include <cmath>

namespace nivaro
{

EspMovDt::EspMovDt(QWidget *parent) : Schermata(QStringLiteral("EspMovDt"), parent)
{
    setWindowTitle(QStringLiteral("            DITTA ATTIVA"));
    impostaBordoSchermata(Bordo::Dialogo);
    // CustomizeWindowHint drops the default title bar hints, so the title is requested without a
    // close button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    impostaPiazzamento(Piazzamento::Libera);
    setFixedSize(forms::twipsToPixels(2565, this), forms::twipsToPixels(1350, this));

    LbDitBase[0] = new QLabel(this);
    LbDitBase[0]->setObjectName(QStringLiteral("LbDitBase"));
    LbDitBase[0]->setAlignment(Qt::AlignCenter);
    // Without this the label would not paint the palette's Window colour set below.
    LbDitBase[0]->setAutoFillBackground(true);
    QFont grassetto = LbDitBase[0]->font();
    grassetto.setBold(true);
    LbDitBase[0]->setFont(grassetto);
    QPalette tavolozza = LbDitBase[0]->palette();
    tavolozza.setColor(QPalette::Window, QColor(255, 255, 192));
    tavolozza.setColor(QPalette::WindowText, QColor(0, 0, 128));
    LbDitBase[0]->setPalette(tavolozza);
    forms::placeTwips(*LbDitBase[0], 120, 120, 2265, 375);
    LbDitBase[0]->setText(NomeDitta(gSuffissoSoc));

    Command1[0] = new QPushButton(QStringLiteral("&USCITA"), this);
    Command1[0]->setObjectName(QStringLiteral("Command1"));
    forms::placeTwips(*Command1[0], 720, 660, 1095, 375);
    impostaBottoneUscita(Command1[0]);
    connect(Command1[0], &QPushButton::clicked, this, &QDialog::accept);
}

QString EspMovDt::NomeDitta(const QString &suffisso)
{
    if (suffisso.isEmpty()) return QStringLiteral(" DOVAVID BANK");
    // The match is exact and case-sensitive: "_az" falls through to the blank name.
    if (suffisso == QStringLiteral("_AZ")) return QStringLiteral(" VOVOVU");
    return QString();
}

void EspMovDt::showEvent(QShowEvent *evento)
{
    // Runs at every show, so reopening returns the dialog here even if the user had dragged it.
    move(forms::twipsToPixels(std::round(plPosX), this), forms::twipsToPixels(std::round(plPosY), this));
    Schermata::showEvent(evento);
}

} // namespace nivaro
