#pragma once
// "PRODOTTI DA ESPORTARE": the layout of the balance exports. Two grids edited in place, the
// products by sheet row (TabProdExpo) and the categories of the category block (TabCategExpo), and
// the boxes of the export settings, written to the main INI file by "&AGGIORNA" and "&USCITA".
#include "ui/Schermata.h"

#include <QString>
#include <array>
#include <map>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace grid
{
class DataGrid;
class DataGridModel;
} // namespace grid

namespace nivaro
{

class ProdExpo : public Schermata
{
    Q_OBJECT
  public:
    explicit ProdExpo(QWidget *parent = nullptr);
    ~ProdExpo() override;

    // The statements behind the two grids now (their sort).
    QString istruzioneProdotti() const;
    QString istruzioneCategorie() const;

    grid::DataGrid *TDBGrid2 = nullptr; // products
    grid::DataGrid *TDBGrid1 = nullptr; // categories
    grid::DataGridModel *DataExpo = nullptr;
    grid::DataGridModel *DataCatRig = nullptr;
    std::array<QLineEdit *, 12> Txt{}; // 1 to 11
    QCheckBox *chkFoglio = nullptr;
    std::array<QPushButton *, 2> Command1{}; // 0 "&AGGIORNA", 1 "&USCITA"

  protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

  private:
    void costruisci();
    // Enter and the arrows of the boxes, in the key table.
    void impostaTasti();
    // The box (1 to 11) that has the focus; 0: none.
    int casellaColFuoco() const;
    void carica();
    void apriProdotti(const QString &ordine);
    void apriCategorie(const QString &ordine);
    // False when a grid's row was refused (its message said why): nothing is written then.
    bool scriviImpostazioni();
    void scegliFile(int indice);
    void intestazionePremuta(grid::DataGrid *griglia, const QPoint &punto, Qt::MouseButton bottone);

    std::map<QString, QString> m_descrizioni; // product code -> description
};

} // namespace nivaro
