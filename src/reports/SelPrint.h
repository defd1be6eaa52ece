#pragma once
// The list of installed printers, to pick one.
#include "ui/Schermata.h"

#include <QString>
#include <vector>

class QGroupBox;
class QPushButton;
class QRadioButton;

namespace nivaro
{

class SelPrint : public Schermata
{
    Q_OBJECT
  public:
    explicit SelPrint(QWidget *parent = nullptr);

    QString plPrinter;  // preselected; blank for the program's printer
    int plTopForm = 0;  // twips
    int plLeftForm = 0; // twips
    QString pgPrinter;  // the printer chosen; blank when cancelled

    QGroupBox *Frame1 = nullptr;
    std::vector<QRadioButton *> Option1;
    QPushButton *Command1[2] = {nullptr, nullptr}; // "&CONFERMA", "&ANNULLA"

  protected:
    void showEvent(QShowEvent *evento) override;

  private:
    void carica();
    bool m_caricato = false;
    bool m_caricamento = false;
};

} // namespace nivaro
