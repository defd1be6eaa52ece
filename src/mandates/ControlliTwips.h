#pragma once
// Labels, buttons and boxes of the mandate screens, named and placed in twips inside their parent.
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace nivaro
{

QLabel *EtichettaTwips(QWidget *genitore, const QString &nome, const QString &testo, double x, double y,
                       double larghezza, double altezza = 255);
QPushButton *BottoneTwips(QWidget *genitore, const QString &nome, const QString &testo, double x, double y,
                          double larghezza, double altezza = 375);
QLineEdit *CasellaTwips(QWidget *genitore, const QString &nome, int lunghezza, double x, double y,
                        double larghezza, double altezza = 285);
// A panel title: white on navy, bold; dragging it moves the panel.
void TitoloPannello(QLabel *titolo, QWidget *pannello);

} // namespace nivaro
