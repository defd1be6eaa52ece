/*
 * Builds the labels, push buttons and line edits of the mandate screens: each one is created as a
 * child of the given parent, which then owns it, gets an object name and is placed from a
 * rectangle in twips. A panel title is dressed separately and made the handle that drags its
 * panel.
 */
#include "mandates/ControlliTwips.h"

#include "platform/forms/Twips.h"
#include "ui/CampoTesto.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace nivaro
{

QLabel *EtichettaTwips(QWidget *genitore, const QString &nome, const QString &testo, double x, double y,
                       double larghezza, double altezza)
{
    auto *e = new QLabel(testo, genitore);
    e->setObjectName(nome);
    forms::placeTwips(*e, x, y, larghezza, altezza);
    return e;
}

QPushButton *BottoneTwips(QWidget *genitore, const QString &nome, const QString &testo, double x, double y,
                          double larghezza, double altezza)
{
    auto *b = new QPushButton(testo, genitore);
    b->setObjectName(nome);
    // A push button in a dialog is auto-default in Qt, so Enter typed in a box could press it.
    b->setAutoDefault(false);
    forms::placeTwips(*b, x, y, larghezza, altezza);
    return b;
}

QLineEdit *CasellaTwips(QWidget *genitore, const QString &nome, int lunghezza, double x, double y,
                        double larghezza, double altezza)
{
    auto *t = new QLineEdit(genitore);
    t->setObjectName(nome);
    // With 0 or less Qt's own limit stays; setMaxLength(0) would let nothing be typed.
    if (lunghezza > 0) t->setMaxLength(lunghezza);
    forms::placeTwips(*t, x, y, larghezza, altezza);
    return t;
}

void TitoloPannello(QLabel *titolo, QWidget *pannello)
{
    // A label does not fill its background by default, so the navy set below would not show.
    titolo->setAutoFillBackground(true);
    titolo->setAlignment(Qt::AlignCenter);
    QPalette p = titolo->palette();
    p.setColor(QPalette::Window, QColor(0, 0, 128));
    p.setColor(QPalette::WindowText, Qt::white);
    titolo->setPalette(p);
    QFont f = titolo->font();
    f.setBold(true);
    titolo->setFont(f);
    titolo->setCursor(Qt::SizeAllCursor);
    TrascinaPannello(pannello, titolo);
}

} // namespace nivaro
