#pragma once
// The movements of a client between two visits "ELENCO MOVIMENTI": opened by the visit log with
// gCodCliente, gDataDal and gDataAl, it copies them into MovCliInd and lists them by date, a
// withdrawal-like row in red. A double click opens the movement in its maintenance screen; the list
// is rebuilt when that screen saved or deleted. Closing sets gDataDal and gDataAl back to 0.
#include "ui/Schermata.h"

class QLabel;
class QPushButton;

namespace grid
{
class DataGrid;
class DataGridModel;
} // namespace grid

namespace nivaro
{

class NewMovim : public Schermata
{
    Q_OBJECT
  public:
    explicit NewMovim(QWidget *parent = nullptr);
    ~NewMovim() override;

    QLabel *Label1 = nullptr;
    QLabel *Label2Dal = nullptr; // Label2(0)
    QLabel *Label3 = nullptr;
    QLabel *Label2Al = nullptr; // Label2(1)
    QPushButton *Command1 = nullptr;
    grid::DataGrid *TDBGrid1 = nullptr;

    const grid::DataGridModel *modello() const { return m_modello; }

    // Copies the movements again and re-reads the list; on failure shows the error and keeps the
    // list as it was.
    void GeneraElencoMovimenti();
    // What a double click on a row does.
    void apriMovimento(int riga);

  protected:
    void resizeEvent(QResizeEvent *evento) override;
    void done(int risultato) override;

  private:
    void disponi();

    grid::DataGridModel *m_modello = nullptr;
};

} // namespace nivaro
