#pragma once
// The periodic-payment kinds "TIPI PAC": the table TabTipiPac edited in place in one grid, rows
// added on its blank last row and deleted with Delete (a kind still used by plan rows only after a
// question that deletes them too), and its export. The opener may place it (impostaPosizione).
#include "platform/grid/DataGridModel.h"
#include "ui/Schermata.h"

#include <array>

class QPushButton;

namespace grid
{
class DataGrid;
} // namespace grid

namespace nivaro
{

class GesTipiPac : public Schermata
{
    Q_OBJECT
  public:
    explicit GesTipiPac(QWidget *parent = nullptr);

    // Left and top in twips; a top of 0 places the screen under its opener.
    void impostaPosizione(long plLeft, long plTop);
    long PlLeft() const { return m_plLeft; }
    long PlTop() const { return m_plTop; }
    bool tabellaAperta() const { return m_aperta; }

    grid::DataGrid *TDBGrid1 = nullptr;
    grid::DataGridModel *DataTpPac = nullptr;
    std::array<QPushButton *, 1> Command1{}; // 0 "&USCITA"
    QPushButton *cmdExcel = nullptr;

  protected:
    void showEvent(QShowEvent *evento) override;

  private:
    bool primaDiEliminare(int riga);
    QString nomeTipo(int riga) const;
    // The box when an edit or a deletion meets a kind another operator changed or deleted.
    bool rigaDiUnAltro(int riga, grid::DataGridModel::RowConflict conflitto, bool cancellando, bool proprio);

    long m_plLeft = 0;
    long m_plTop = 0;
    bool m_aperta = false;
};

} // namespace nivaro
