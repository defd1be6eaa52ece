#pragma once
#include <QApplication>

namespace nivaro
{

// The program's application object. Every handler catches what its own steps may raise; a failure
// that slips through anyway is shown as an error box instead of ending the process from inside
// Qt's event loop.
class Applicazione : public QApplication
{
  public:
    Applicazione(int &argc, char **argv) : QApplication(argc, argv) {}
    bool notify(QObject *destinatario, QEvent *evento) override;
};

} // namespace nivaro
