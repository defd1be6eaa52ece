#pragma once
// The floating pane an entry panel takes its intervention from: the catalogue's rows in their
// colours, a double click or Enter takes a row, "&USCITA" closes it, "&INTERVENTI" opens the
// catalogue's editor and reads the rows again. The pane goes when its grid loses the focus, except
// to "&INTERVENTI".
#include "ui/PannelloFlottante.h"

#include <array>

class QLabel;
class QPushButton;

namespace grid
{
class DataGrid;
class DataGridModel;
} // namespace grid

namespace nivaro
{

class RiquadroInterventi : public PannelloFlottante
{
    Q_OBJECT
  public:
    // On `base`, the area it floats over; with a `titolo` the pane shows it on top and a press on
    // it drags the pane.
    RiquadroInterventi(QWidget *base, const QString &titolo = {});

    QLabel *Label4 = nullptr; // the title; none without one
    grid::DataGrid *TDBGrid2 = nullptr;
    grid::DataGridModel *Data2 = nullptr;
    std::array<QPushButton *, 2> cmzAzioni{}; // 0 "&USCITA", 1 "&INTERVENTI"

    // Reads the catalogue; false, after its message, when it cannot be read.
    bool leggi();
    // Shows the pane where it was placed, with the focus on its grid's current row.
    void mostra();
    // The pane is shown and its grid has a current row.
    bool conRigaCorrente() const;
    // Takes the grid's current row, wherever the focus is; false when the pane shows none.
    bool prendiCorrente();

  signals:
    // A row taken: its code, its description and its colour.
    void scelto(const QString &codice, const QString &descrizione, qint64 colore);

  private:
    void prendi(int riga);
};

} // namespace nivaro
