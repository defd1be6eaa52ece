#pragma once
// "PctCedole": the coupon panel of the mandate detail. It creates the schedule of a mandate that has
// none, regenerates it from a chosen date on and previews it (WCedole) in a grid where the coupons
// after the preview date are drawn in red.
#include "data/RecordLetto.h"
#include "mandates/engine/ModuloMandato.h"
#include "platform/vb/Date.h"

#include <QFrame>
#include <array>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace grid
{
class DataGrid;
class DataGridModel;
} // namespace grid

namespace nivaro
{

class CampoData;

class PannelloCedole : public QFrame
{
    Q_OBJECT
  public:
    // `modulo` gives the form with the boxes as they stand at the moment of a generation.
    PannelloCedole(QWidget *schermata, std::function<ModuloMandato()> modulo);
    ~PannelloCedole() override;

    // At the screen's load: the regeneration date is today and the preview starts from today.
    void inizia(const QString &mandato, vb::Date oggi);
    // "Crea Cedole": the whole schedule when the mandate has none, then the panel opens against the
    // screen's right edge with the grid focused.
    void creaCedole();
    // Rebuilds the preview from the date; a failure is shown.
    void anteprima(std::int32_t data);
    void chiudi();

    QLabel *lbCedole = nullptr;
    CampoData *txtC = nullptr;                // day, month and year of the regeneration date, with cmdDataC
    std::array<QPushButton *, 2> cmdCedole{}; // "&RIGENERA", "&USCITA"
    grid::DataGrid *TDBGrid1 = nullptr;
    grid::DataGridModel *modello() const { return m_modello; }

  signals:
    void apertoCambiato(bool aperto);

  protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override;
    void showEvent(QShowEvent *evento) override;
    void hideEvent(QHideEvent *evento) override;

  private:
    void rigenera();
    void dataScelta();
    void dataLasciata(int casella);
    void piazza();
    bool genera(std::int32_t daGiorno);
    QLineEdit *casella(int i) const;

    std::function<ModuloMandato()> m_modulo;
    QString m_mandato;
    RecordLetto m_lette; // the mandate's coupons as the preview shows them
    vb::Date m_oggi;
    grid::DataGridModel *m_modello = nullptr;
    QLabel *m_etichetta = nullptr;
};

} // namespace nivaro
