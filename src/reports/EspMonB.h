#pragma once
// The notice naming the display currency after a switch: a small borderless box that closes
// itself after one second.
#include <QDialog>

class QLabel;
class QGroupBox;

namespace nivaro
{

class EspMonB : public QDialog
{
    Q_OBJECT
  public:
    explicit EspMonB(QWidget *parent = nullptr);

    QGroupBox *FrameMonBase;
    QLabel *LbMonBase;
};

// Shows the notice modally with gCodBase; returns when it has closed.
void MostraEspMonB(QWidget *parent = nullptr);

} // namespace nivaro
