#pragma once
// The pies panel of the client situation (pctTorta): keeps what is painted on it until the next
// fill paints over it, with thirty label pairs, ten under each pie.
#include "situation/engine/Spicchi.h"

#include <QImage>
#include <QWidget>
#include <array>

class QLabel;

namespace nivaro
{

class PannelloTorte : public QWidget
{
    Q_OBJECT
  public:
    explicit PannelloTorte(QWidget *parent = nullptr);

    // The fill starts: every label pair is hidden; the painting stays.
    void NascondiEtichette();
    // Sets the width for the pies and paints the slices and label pairs (DisegnaSpicchio for each).
    void DisegnaTorte(const Torte &torte);
    void DisegnaSpicchio(const Spicchio &spicchio);

    QLabel *etichettaCategoria(int l) const { return m_categ[static_cast<std::size_t>(l)]; }
    QLabel *etichettaQuota(int l) const { return m_perc[static_cast<std::size_t>(l)]; }

  protected:
    void paintEvent(QPaintEvent *event) override;

  private:
    QImage m_disegno;
    std::array<QLabel *, kEtichetteTorte> m_categ{};
    std::array<QLabel *, kEtichetteTorte> m_perc{};
};

} // namespace nivaro
