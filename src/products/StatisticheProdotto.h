#pragma once
// "&Statistiche" of the price screens: the statistics program started for the screen's product.
#include <QString>

class QWidget;

namespace nivaro
{

// Starts the statistics program for the product with the screen's position; nothing without a
// product; a program that cannot be started is said so.
void StatisticheProdotto(QWidget *schermo, const QString &codice);

} // namespace nivaro
