#pragma once
// The print settings: output kind, the preview's place and zoom, and the program's printer.
#include "ui/Schermata.h"

#include <array>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace nivaro
{

class frmPRT : public Schermata
{
    Q_OBJECT
  public:
    explicit frmPRT(QWidget *parent = nullptr);

    QLineEdit *Text1 = nullptr; // the program's printer
    QComboBox *Combo1 = nullptr;
    QGroupBox *Frame1 = nullptr;
    QComboBox *cmbZoom = nullptr;
    std::array<QRadioButton *, 8> Option1{};
    QPushButton *cmds_SI = nullptr;  // "&CONFERMA"
    QPushButton *Command1 = nullptr; // "&MODIFICA"
    QPushButton *cmds_NO = nullptr;  // "&USCITA"

  protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

  private:
    void apriSelPrint();
    void modifica();
    void conferma();
    void tipoCambiato();
};

} // namespace nivaro
