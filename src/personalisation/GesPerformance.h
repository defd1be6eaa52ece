#pragma once
// The default limits of every product (Performance), one grid row per product, with the general
// deviations of the INI file in mode 1. A copy taken at opening lets the user undo his own changes.
#include "personalisation/engine/TabellaPerformance.h"
#include "platform/dao/Dao.h"
#include "ui/Schermata.h"

#include <QString>

#include <array>
#include <map>
#include <utility>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace grid
{
class DataGrid;
class DataGridModel;
} // namespace grid

namespace nivaro
{

class GesPerformance : public Schermata
{
    Q_OBJECT
  public:
    GesPerformance(dao::Database dati, bool modoRendimento, QWidget *genitore = nullptr);
    ~GesPerformance() override;

    grid::DataGrid *griglia() const { return TDBGrid1; }
    grid::DataGridModel *modello() const { return m_modello; }
    QPushButton *bottone(int i) const { return Cmdc[std::size_t(i)]; }
    QLineEdit *scostamento(int i) const { return Text1[std::size_t(i)]; }
    QWidget *pannelloScostamento() const { return pctScostamento; }
    QLabel *titolo(int i) const { return LbTitolo[std::size_t(i)]; }
    bool copiaValida() const { return m_copiaValida; }
    const QString &ordinamento() const { return mOrdinamento; }

    // The heading click: sorts by the column, left button ascending, any other descending.
    void Ordina(int colonna, Qt::MouseButton bottone);

  protected:
    // Enter is Tab on the whole screen (the next cell in the grid): it presses no focused button.
    bool invioDelloSchermo() const override { return true; }
    // Enter and the arrows, off the grid and in it, in the key table.
    void impostaTasti();
    // To the next (1) or previous (-1) editable cell.
    void cellaVicina(int verso);
    // The limits written and let go go back, whichever way the screen or the program ends.
    void modificheAbbandonate() override;
    void showEvent(QShowEvent *evento) override;
    bool event(QEvent *evento) override;

  private:
    void Carica();
    void Ricarica();
    void AdattaColonne();
    void AllargaFinestra();
    bool RipristinaPerformance();
    void Cmdc_Click(int indice);
    // Whether to write over a product's row another operator changed (or deleted) since the grid
    // read it.
    bool prodottoDiUnAltro(int riga, bool cancellato, bool proprio);

    dao::Database m_dati;
    bool m_modoRendimento;
    QString mOrdinamento;
    int mColonnaOrdine = 0;
    bool m_copiaValida = false;
    long long m_righeCopia = 0;
    // The rows the copy was taken of.
    personalizzazione::IdentitaCopiate m_copiate;
    // The limits this editor wrote, by product and field: the value each write stored and the row it
    // went to. Only these are put back, onto that row, and only where they still hold it.
    std::map<std::pair<QString, QString>, std::pair<dao::Value, long long>> m_scritti;
    std::pair<QString, QString> m_inScrittura;

    grid::DataGrid *TDBGrid1 = nullptr;
    grid::DataGridModel *m_modello = nullptr;
    std::array<QPushButton *, 3> Cmdc{};
    std::array<QLabel *, 2> LbTitolo{};
    QWidget *pctScostamento = nullptr;
    std::array<QLineEdit *, 3> Text1{};
};

} // namespace nivaro
