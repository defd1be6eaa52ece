#pragma once
#include <QApplication>
#include <QTranslator>

namespace nivaro
{

// The program's application object. Every handler catches what its own steps may raise; a failure
// that slips through anyway is shown as an error box instead of ending the process from inside
// Qt's event loop. Qt's own dialogs (colours, files, printing) speak Italian.
class Applicazione : public QApplication
{
  public:
    Applicazione(int &argc, char **argv);
    bool notify(QObject *destinatario, QEvent *evento) override;

  private:
    QTranslator m_testiQt;
};

} // namespace nivaro
