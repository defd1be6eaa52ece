#pragma once
// The floating history panel of the two price screens: one product's dated prices, newest first,
// under a title the user drags it by, sorted by a heading press and exported as "IndXProd".
#include "products/engine/StoriaIndici.h"

#include <QFrame>

class QLabel;
class QPushButton;
class QToolButton;

namespace grid
{
class DataGrid;
class DataGridModel;
} // namespace grid

namespace nivaro
{

class PannelloStoria : public QFrame
{
    Q_OBJECT
  public:
    // Hidden until a product's history is asked for; floats over `schermo`. It first shows with
    // its top at the top of `elenco` (the screen's list), or just below the menu bar without one.
    explicit PannelloStoria(QWidget *schermo, QWidget *elenco = nullptr);

    // Shows the product's history read from the price-index database, newest first, over the
    // screen. Nothing without a product: false then.
    bool apri(const QString &codice, const QString &descrizione);
    // A press on the grid's heading over a column with a button: that column's order, ascending
    // for the left button; any other column keeps the rows as they are.
    void intestazionePremuta(int colonna, Qt::MouseButton bottone);
    grid::DataGridModel *modello() const { return m_modello; }

    QLabel *lbProdDes = nullptr;
    grid::DataGrid *TDBGrid1 = nullptr;
    QToolButton *cmdExcel = nullptr;
    QPushButton *CmdT = nullptr; // "&USCITA"

  signals:
    // "&USCITA" hid the panel.
    void chiuso();

  private:
    void leggi(const QString &ordine);

    StoriaIndici m_storia;
    QWidget *m_elenco = nullptr;
    grid::DataGridModel *m_modello = nullptr;
    bool m_collocato = false; // placed once; afterwards it stays where the user dragged it
};

} // namespace nivaro
