#pragma once
// The variance deviation gauge of the check's deviation panel: two reference lines, the return
// line and the band that reaches below and above them by the deviations in force.
#include "check/engine/Scostamento.h"

#include <QWidget>

namespace nivaro::check
{

class IndicatoreScostamento : public QWidget
{
    Q_OBJECT
  public:
    explicit IndicatoreScostamento(QWidget *parent = nullptr, const GeometriaScostamento &geometria = {});

    // Moves the band, or refuses the pair and keeps it where it was: on a refusal the panel puts
    // the returned pair (the last one drawn) back into its boxes.
    BandaScostamento disegnaScostamento(double sotto, double sopra);
    const BandaScostamento &banda() const { return banda_; }
    const GeometriaScostamento &geometria() const { return geometria_; }

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent *event) override;

  private:
    GeometriaScostamento geometria_;
    BandaScostamento banda_;
};

} // namespace nivaro::check
