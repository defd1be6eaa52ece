#pragma once
// The index variation screen "VARIAZIONE DEGLI INDICI": the period in two sets of date boxes, the
// active or closed products, only non-euro ones, the list type of slot 10, and the list of each
// product's prices at the two dates with the change, sorted by a heading click and searched by
// code. A double click opens the product, its category or moves a date of the period to the day
// a price really came from; the pop-up shows a product's price history or starts the statistics.
//
// The opener puts the list type in gTipoEC[10] for as long as the screen is shown.
#include "platform/grid/DataGrid.h"
#include "platform/grid/DataGridModel.h"
#include "products/engine/CaselleVariazioni.h"
#include "products/engine/VariazioniIndici.h"
#include "ui/Schermata.h"

#include <array>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QRadioButton;

namespace nivaro
{

class PannelloStoria;

class VarIndici : public Schermata
{
    Q_OBJECT
  public:
    explicit VarIndici(QWidget *parent = nullptr);
    ~VarIndici() override;

    bool aperta() const { return m_aperta; }
    // The last computation: its days (the date colours compare with them) and widths.
    const EsitoVariazioni &esito() const { return m_esito; }
    grid::DataGridModel *modello() const { return m_modello; }
    // Raised when the next activation only lowers it instead of rebuilding the list.
    bool salto() const { return m_salto; }
    // How many times the list was rebuilt.
    int ricostruzioni() const { return m_ricostruzioni; }
    QString codiceCorrente() const { return m_codiceCorrente; }
    // The list width the last computation asked for, in twips.
    int larghezzaElenco() const { return m_larghezzaElenco; }

    // What the screen does on becoming active again after a dialog it opened: each handler that
    // opens one calls it once the dialog has closed, as the activation would come after it.
    void attivazione();
    // CaricaVariazioni: empties, refills and shows the list in the current order.
    void CaricaVariazioni();

    // A heading pressed with a button at x pixels of the header.
    void intestazionePremuta(int x, Qt::MouseButton bottone);
    // A release on a data row (-1 rows and columns: none) and a double click on the last one.
    void rigaRilasciata(int riga, int colonna, Qt::MouseButton bottone);
    void doppioClic();
    // The style the grid asks for: the row (0-based) and, for columns 3 to 8, the cell.
    grid::CellStyle stileCella(int riga, int colonna) const;
    QString suggerimento(int colonna) const;

    std::array<QLineEdit *, 8> Txt{}; // 1..3 start, 4..6 end date, 7 the product search
    std::array<QPushButton *, 2> cmdData{};
    QPushButton *cmdVariaz = nullptr;
    QPushButton *cmdCateg = nullptr;
    QPushButton *CmdExp = nullptr;
    QPushButton *Cmdc = nullptr;
    QCheckBox *chkValuta = nullptr;
    QRadioButton *optAttivi = nullptr;
    QRadioButton *optClose = nullptr;
    QWidget *pctBarra = nullptr;
    grid::DataGrid *tdbgVarInd = nullptr;
    QWidget *pctRicerca = nullptr;
    PannelloStoria *Picture2 = nullptr; // the current product's price history
    QMenuBar *menu = nullptr;
    QAction *Mu_Fine = nullptr;
    QMenu *Mu_Varie = nullptr;
    std::array<QAction *, 2> Mu_Appl{}; // 0 "&Prodotti" F7, 1 "&Valute" F8
    QMenu *Mp_popup = nullptr;
    QAction *Mu_PerProd = nullptr;
    QAction *Mu_StatProd = nullptr;
    QAction *Mu_Chiudi = nullptr;

  protected:
    void showEvent(QShowEvent *evento) override;
    void resizeEvent(QResizeEvent *evento) override;
    void done(int risultato) override;
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

  private:
    void costruisci();
    void impostaTasti();
    void costruisciMenu();
    void collega();
    void disponi();

    void OrdinaVariazioni();
    void scegliData(int indice);
    void categorie();
    void prodotti();
    void valute();
    void apriCatalogo(int azione, const QString &codice, ModaleVariazioni modale);
    void scriviData(int primo, long giorno);

    int casellaCorrente() const;
    void casellaLasciata(int box);
    void ApriRicercaProdotto();
    void CercaProdottoElenco();
    void mostraRicerca();

    bool m_aperta = false;
    bool m_salto = false;
    bool m_riempimento = false; // the program writes the date boxes
    bool m_ricostruendo = false;
    bool m_inErrore = false;
    int m_ricostruzioni = 0;
    int m_larghezzaElenco = 0;
    EsitoVariazioni m_esito;
    QString m_campoOrdine = QStringLiteral("VPercento");
    int m_versoOrdine = 2;
    QString m_ultimoCampo;
    int m_ultimoVerso = 0;
    int m_colonnaCliccata = -1;
    QString m_codiceCorrente;
    QString m_descrizioneCorrente;
    grid::DataGridModel *m_modello = nullptr;
};

} // namespace nivaro
