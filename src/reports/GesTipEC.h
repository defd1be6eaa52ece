#pragma once
// The list-type screen "TIPO ELENCO PER: ...": creates list types by naming them and adding
// categories, removes categories, deletes list types and chooses the one in force for the list
// that opened it. The caller sets gParametro to the list number and shows it modally; gParametro
// comes back 1 when a list type was chosen (element n of gTipoEC and key TIPOEC<n> then hold it).
#include "reports/engine/TipiElenco.h"
#include "ui/Schermata.h"

#include <array>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace grid
{
class DataGrid;
class DataGridModel;
class TextGrid;
} // namespace grid

namespace nivaro
{

class CategorieTipoModel;

class GesTipEC : public Schermata
{
    Q_OBJECT
  public:
    // Loads the screen: takes the list number from gParametro and sets it to 0.
    explicit GesTipEC(QWidget *parent = nullptr);
    ~GesTipEC() override;

    int numeroElenco() const { return m_numero; }
    QString nomeCorrente() const { return m_nome; }
    OrdineCategorie ordine() const { return m_ordine; }

    // Reads both lists again for the name in the name box.
    void AggiornaElenchi();

    QLabel *Label3 = nullptr;
    QComboBox *cmbTipo = nullptr;
    std::array<QPushButton *, 2> CmdGrd{}; // "&SELEZIONA", "&USCITA"
    QPushButton *cmdDelete = nullptr;
    grid::DataGrid *tdbGrid2 = nullptr;
    grid::DataGridModel *Data2 = nullptr;
    QGroupBox *Frame1 = nullptr;
    QPushButton *cmdAdd = nullptr;
    std::array<QRadioButton *, 3> Option1{};
    QPushButton *cmdInverti = nullptr;
    grid::TextGrid *Grid1 = nullptr;

  protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

  private:
    void costruisci();
    void testoCambiato(const QString &testo);
    void segnaTutte(const QString &marca);
    void inverti();
    void aggiungi();
    void rimuoviCorrente();
    void elimina();
    void seleziona();
    void esci();
    void intestazione(int colonna, Qt::MouseButton tasto);
    void premuto(Qt::MouseButton tasto);
    void erroreDati(const QString &operazione, const QString &testo);

    int m_numero = 0;
    QString m_nome;
    OrdineCategorie m_ordine;
    bool m_caricamento = false;
    CategorieTipoModel *m_categorie = nullptr;
};

} // namespace nivaro
