#pragma once
// The price-index screen "GESTIONE INDICI": the products of one kind in the user's order, each
// with its price at the screen date, typed and confirmed, with the filters, the date panel, the
// quick search, the lookups and the menus. In mode 11 ("GESTIONE INDICI DEI TITOLI") it shows and
// edits the securities' manual current prices and closes after a save.
//
// Callers set gProvenienza (10 or 11) before showing it modally; gDatiModificati says afterwards
// whether prices were saved.
#include "platform/grid/ArrayGridModel.h"
#include "platform/grid/DataGrid.h"
#include "products/engine/CampiIndici.h"
#include "products/engine/ConsoleIndici.h"
#include "products/engine/GrigliaIndici.h"
#include "products/engine/ListaIndici.h"
#include "products/engine/PrezziData.h"
#include "products/engine/RigheIndici.h"
#include "ui/Schermata.h"

#include <array>
#include <memory>
#include <optional>

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QRadioButton;
class QTimer;
class QToolButton;

namespace nivaro
{

class PannelloStoria;
struct PassaggioProdotti;

class GesIndici : public Schermata
{
    Q_OBJECT
  public:
    explicit GesIndici(QWidget *parent = nullptr);
    ~GesIndici() override;

    int modo() const { return m_modo; }
    bool caricata() const { return m_aperta; }
    const RigheIndici &righe() const { return m_righe; }
    const FiltriListaIndici &filtri() const { return m_filtri; }
    const StatoConsole &console() const { return m_console.stato(); }
    bool variazione() const { return m_righe.variazione; }
    // The width the screen is held at, in twips, and the two it switches between.
    const LarghezzeSchermo &larghezze() const { return m_larghezze; }
    // The current row of the grid (1..n, 0 none) and the current product.
    int rigaCorrente() const;
    QString prodottoCorrente() const { return m_codiceCorrente; }
    // How many times the list was read (each rebuild of the filters, sort or a dialog's return).
    int letture() const { return m_letture; }

    // What a row dragged over the grid may do, and the move when it is dropped in the ordering:
    // the target row, or none (the header band, below the last row) meaning row 1.
    grid::DataGrid::DropAction trascina(const grid::DataGrid::DropInfo &info);
    // A dragged row left the grid: the auto-scroll starts.
    void trascinamentoUscito();
    // A tick of the auto-scroll that runs while a dragged row is outside the grid: one row up or
    // down by the display row the pointer was last over.
    void scattoTimer1();

    // What the screen does when it becomes active again after a dialog it opened: the list and
    // the prices are read again unless the skip flag says not to.
    void attivazione();

    // The lookup of the current box (F4, a double click) and the quick search of the search box.
    void RicercaCampo();
    void CercaProdotto();

    std::array<QLineEdit *, 12> Txt{}; // 1..3 screen date, 4..9 export dates, 10 product, 11 search
    QWidget *pctExtra = nullptr;
    QRadioButton *optAttivi = nullptr;
    QRadioButton *optClose = nullptr;
    QRadioButton *optSvinc = nullptr;
    std::array<QCheckBox *, 2> chkValuta{}; // 0 "Euro", 1 "Valuta"
    QPushButton *cmdValuta = nullptr;
    QGroupBox *frmDitta = nullptr;
    std::array<QCheckBox *, 2> chkDitta{}; // 0 the other companies, 1 company "A"
    QPushButton *cmdDitta = nullptr;
    QCheckBox *Check2 = nullptr; // "Variazione %"
    QPushButton *CmdExp = nullptr;
    QWidget *pctConsole = nullptr;
    std::array<QPushButton *, 5> Cmdc{}; // 0 "&USCITA" .. 4 "&MODIFICA TUTTI"
    QLabel *LbOrdina = nullptr;
    QWidget *pctData = nullptr;
    QLabel *LabData = nullptr;
    std::array<QToolButton *, 2> imgDown{};
    std::array<QToolButton *, 2> imgUp{};
    QWidget *pctChkProd = nullptr;
    QWidget *pctExport = nullptr;
    std::array<QPushButton *, 2> cmdData{};   // the export dates' pickers
    std::array<QPushButton *, 2> CmdExport{}; // 0 "&ESPORTA", 1 "&USCITA"
    QLabel *MerDes = nullptr;
    QLabel *lbFilExp = nullptr;
    PannelloStoria *Picture2 = nullptr; // the current product's price history
    grid::DataGrid *tdbgCambi = nullptr;
    QLabel *lbDrag = nullptr;
    QTimer *Timer1 = nullptr; // the auto-scroll, 40 ms
    QMenuBar *menu = nullptr;
    QMenu *Mu_Varie = nullptr;
    std::array<QAction *, 2> Mu_Appl{}; // 0 "&Prodotti" F7, 1 "&Valute" F8
    QAction *Mu_fine = nullptr;
    QMenu *Mp_popup = nullptr;
    QAction *Mu_PerProd = nullptr;
    QAction *Mu_StatProd = nullptr;
    QAction *Mu_MovxProd = nullptr;
    QAction *Mu_Chiudi = nullptr;

  protected:
    bool tastiSchermo(QKeyEvent *evento, int codiceTasto, int shift) override;
    // F4, Enter and the arrows, in the key table.
    void impostaTasti();
    void showEvent(QShowEvent *evento) override;
    void resizeEvent(QResizeEvent *evento) override;
    void done(int risultato) override;
    bool modificheNonConfermate() override;
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

  private:
    // F2 closes the search box, then the export panel, before the shared key handler presses
    // "&USCITA".
    bool chiudiPannello(QObject *oggetto, QEvent *evento);
    void costruisci();
    QWidget *costruisciFiltri();
    QWidget *costruisciConsole();
    // A pair of filter boxes with its "&Cambia" button.
    QGroupBox *coppiaFiltri(const QString &titolo, const std::array<const char *, 2> &didascalie,
                            const QString &nome, std::array<QCheckBox *, 2> &coppia, QPushButton *&cambia);
    QWidget *costruisciData();
    void costruisciPannelli();
    void costruisciMenu();
    void collega();

    void CaricaListaIndici();
    void MostraIndiciData();
    void ImpostaConsole();
    void applicaConsole();
    void applicaLarghezze();
    grid::CellStyle stileRiga(int riga) const;
    grid::CellStyle stileCella(int riga, int colonna) const;
    // A typed price: the value rule, the row's mark and its change against the previous price.
    grid::WriteCheck valoreScritto(int riga, grid::RowValues &valori);
    void intestazionePremuta(int colonna, Qt::MouseButton bottone);

    // Ctrl+R over the grid: an open editor gets its cell's value back; otherwise the row of the
    // last edit is read again, its typed price dropped.
    void tastoCtrlR();
    // A double click: the product's card over its code, description or currency; the day of the
    // previous price over "DEL".
    void doppioClic(int riga, int colonna);
    // A list column's width in twips for a text of that length.
    long larghezzaTesto(int lunghezza) const;
    void sincronizza();
    void mostraEsito(const EsitoMostra &esito);
    void ricarica();
    // Before a reload drops typed, unconfirmed prices: true when there are none or the user
    // abandons them.
    bool AbbandonaDigitati();
    void leggiBox();
    void scriviBox();

    void filtroStato();
    void filtroCoppia(std::array<QCheckBox *, 2> &coppia, QPushButton *cambia, int cliccato);
    void leggiCoppie();
    void scambiaCoppia(std::array<QCheckBox *, 2> &coppia);
    void variazioneCliccata();
    void freccia(bool avanti, int coppia);
    void pulsante(int indice);
    void conferma();
    // A save met products gone since the list was read: says so and takes their rows out of the sheet.
    void prodottiCancellati(const std::vector<int> &righe, bool propri);
    // Whether to write over the prices another operator changed meanwhile (rows and what was met).
    // `proprio`: every change met is the user's own, through another screen.
    bool sovrascriviPrezzi(const std::vector<std::pair<int, RecordLetto>> &cambiate, bool proprio);
    void ordina();
    void scegliDataExport(int coppia);

    int boxCorrente() const;
    int CampoPrecedente(int box) const;
    int CampoSuccessivo(int box) const;
    void casellaLasciata(int box);
    void mostraRicerca();
    void prodotti();
    // The product catalogue, then the activation: the list is read again whenever the catalogue
    // wrote the book meanwhile (a product saved or deleted), whatever its last detail view said.
    void apriCatalogo(PassaggioProdotti &passaggio);
    void valute();
    void movimenti();
    void rigaPremuta(int riga, Qt::MouseButton bottone, const QPoint &globale);
    // The export panel: its file from the settings, the file dialog, the export and the close.
    void apriEsportazione();
    void scegliFileEsportazione();
    void esporta();
    void chiudiEsportazione();
    // "&Statistiche" for the current product.
    void statistiche();
    // "&Per Prodotto": the current product's price history over the grid, the date panel and
    // the console disabled while it shows.
    void storia();
    // The ordering's drag of the pressed row, with the row's outline following the pointer.
    void iniziaTrascinamento();
    bool eventoGriglia(QObject *oggetto, QEvent *evento);
    // A press on the grid closes the floating panels and gives the buttons back; the grid taking
    // the focus closes the export panel and gives the console and the date back.
    void grigliaPremuta();
    void grigliaFuoco();

    int m_modo = kModoDatato;
    bool m_aperta = false;
    bool m_caricamento = false;
    int m_rigaModificata = 0;     // the row of the last typed price
    int m_rigaTrascinata = 0;     // the row pressed in the ordering, 0 none
    int m_rigaSottoPuntatore = 0; // display row (0 the top visible) of the last drag-over
    QPoint m_puntoPremuto;
    QString m_cartellaEsportazione; // the export file's folder and name without ".csv"
    QString m_nomeEsportazione;
    bool m_inErrore = false;      // a failed check is putting the focus back
    bool m_saltaRicarica = false; // the next activation does not read the list again
    int m_letture = 0;
    QString m_codiceCorrente;
    QString m_descrizioneCorrente;
    RigheIndici m_righe;
    FiltriListaIndici m_filtri;
    std::optional<OrdineIndici> m_ordineApplicato; // the order of the last header press
    LunghezzeLista m_lunghezze;
    LarghezzeSchermo m_larghezze;
    ConsoleIndici m_console{kModoDatato};
    CampiIndici m_campi;
    std::unique_ptr<PrezziIndici> m_prezzi;
    grid::VariantMatrix m_matrice;
    grid::ArrayGridModel *m_modello = nullptr;
};

} // namespace nivaro
