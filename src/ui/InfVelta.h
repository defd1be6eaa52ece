#pragma once
#include "ui/Schermata.h"

class QLabel;
class QPushButton;

namespace nivaro
{

// The maker box: contact details with mail and web links, and the button that starts the
// system-information program configured under [APPLICATIVI] InfoSistema of the main INI file
// (hidden when none is configured).
class InfVelta : public Schermata
{
    Q_OBJECT
  public:
    explicit InfVelta(QWidget *parent = nullptr);

    static QString IndirizzoMail();
    static QString IndirizzoSito();
    // The configured system-information program, "" when none.
    static QString ProgrammaInfoSistema();

    QLabel *Lb_dati = nullptr;
    QLabel *lbMail = nullptr;
    QLabel *lbSito = nullptr;
    QLabel *Lb_cr = nullptr;
    QPushButton *Command1 = nullptr;
    QPushButton *cmdInfoSys = nullptr;

    void cmdInfoSys_Click();

  protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

  private:
    void evidenzia(QLabel *etichetta, bool acceso);
};

} // namespace nivaro
