#pragma once
// The "MARRIAGE" notice of the client situation: a small borderless box, shown while the grid is
// filled when a mandate of another client is held in the current client's name; it closes itself
// after one second.
#include <QDialog>

class QLabel;
class QTimer;

namespace nivaro
{

class EspMarry : public QDialog
{
    Q_OBJECT
  public:
    explicit EspMarry(QWidget *parent = nullptr, int millisecondi = 1000);

    QLabel *Label1 = nullptr;
    QTimer *Timer1 = nullptr;

  protected:
    void showEvent(QShowEvent *evento) override;
};

} // namespace nivaro
