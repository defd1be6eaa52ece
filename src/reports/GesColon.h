#pragma once
// The column-layout screen "LAYOUT ELENCHI": composes a list's columns by double click, ">>" and
// drag and drop, saves, picks and deletes named layouts. The caller sets gChiaveLayout and
// gNomeLayout and shows it modally; afterwards gNomeLayout names the layout to use, and when
// gLayoutCambiato is True the caller rebuilds its columns (gColonneFisse fixed ones). For the
// client situation it also hands back gPesi and gLenColDescrizione.
#include "data/RecordLetto.h"
#include "platform/grid/ArrayGridModel.h"
#include "reports/engine/LayoutElenchi.h"
#include "ui/Schermata.h"

#include <QListWidget>
#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace grid
{
class DataGrid;
} // namespace grid

namespace nivaro
{

// The possible columns; a selected column dropped here leaves the selection.
class ListaColonnePossibili : public QListWidget
{
    Q_OBJECT
  public:
    using QListWidget::QListWidget;
    std::function<bool(const QMimeData *)> accetta;
    std::function<void()> rilasciata;

  protected:
    void dragEnterEvent(QDragEnterEvent *e) override;
    void dragMoveEvent(QDragMoveEvent *e) override;
    void dropEvent(QDropEvent *e) override;
};

class GesColon : public Schermata
{
    Q_OBJECT
  public:
    explicit GesColon(QWidget *parent = nullptr);
    ~GesColon() override;

    // Fills the name box and the possible columns and picks the caller's layout (each time the
    // screen shows).
    void CaricaElenchi();
    // Loads gNomeLayout's layout; with `tutte` every column with 3 fixed columns.
    void CaricaLayout(bool tutte);

    const CatalogoColonne &catalogo() const { return m_catalogo; }
    QStringList selezionate() const { return m_colonne; }
    QString avviso() const;

    QLabel *Label3 = nullptr;
    QComboBox *CmbLayout = nullptr;
    std::array<QPushButton *, 3> CmdGrd{}; // "&CONFERMA", "&ELIMINA", "&USCITA"
    QLabel *Label5 = nullptr;
    ListaColonnePossibili *List1 = nullptr;
    QPushButton *cmdTutto = nullptr;
    grid::DataGrid *tdbGrid2 = nullptr;
    QLabel *Label1 = nullptr;
    QLineEdit *Text1 = nullptr;
    QWidget *pctSitXcli = nullptr;
    QCheckBox *chkMettiCatPesi = nullptr;
    QLabel *Label2 = nullptr;
    QLineEdit *Text2 = nullptr;
    QLabel *Lavviso1 = nullptr;

  protected:
    void showEvent(QShowEvent *evento) override;
    // The columns composed since the layout was loaded or saved are work to ask about.
    bool modificheNonConfermate() override;
    void mouseMoveEvent(QMouseEvent *evento) override;
    void dragEnterEvent(QDragEnterEvent *evento) override;
    void dragMoveEvent(QDragMoveEvent *evento) override;
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

  private:
    void costruisci();
    void ridisegna();
    // A layout picked by the user; caricaNome loads it.
    void nomeScelto(int indice);
    void caricaNome(int indice);
    void nomeDigitato(const QString &testo);
    void aggiungiColonna(QListWidgetItem *voce);
    void conferma();
    void elimina();
    void controllaCaratteri();
    bool mimeNostro(const QMimeData *mime) const;
    void azzeraTrascinamento();
    void impostaAvviso(const QString &testo);
    // The stored layout of `nome` as read now (no row: a new name), or a new name's, expected
    // missing.
    void leggiLayout(const QString &nome);
    void layoutNuovo(const QString &nome);

    CatalogoColonne m_catalogo;
    QStringList m_colonne;
    QStringList m_colonneLette; // as loaded or saved
    grid::VariantMatrix m_righe;
    grid::ArrayGridModel *m_modello = nullptr;
    QString m_formatoTrascina;
    int m_sorgente = -1;
    int m_ultimaPassata = -1;
    int m_pesi = 0;
    bool m_caricamento = false;
    // The layout shown as it was read, which its save and delete expect to find stored.
    RecordLetto m_letto;
    QString m_nomeLetto;
};

} // namespace nivaro
