#pragma once
#include "ui/Schermata.h"

#include <array>

class QLabel;
class QPushButton;

namespace nivaro
{

// The notice "DITTA ATTIVA": which company's movements the program works on.
class EspMovDt : public Schermata
{
    Q_OBJECT
  public:
    explicit EspMovDt(QWidget *parent = nullptr);

    // Position in twips at which it opens; plModif False only shows the company.
    double plPosX = 0;
    double plPosY = 0;
    bool plModif = false;

    std::array<QLabel *, 1> LbDitBase{};
    std::array<QPushButton *, 1> Command1{};

    // The company shown for a suffix: " DOVAVID BANK", " VOVOVU" or blank.
    static QString NomeDitta(const QString &suffisso);

  protected:
    void showEvent(QShowEvent *evento) override;
};

} // namespace nivaro
