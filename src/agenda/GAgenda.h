#pragma once
// The planner "Gestione degli Appuntamenti ai Clienti": the appointments of one day over its
// half-hour slots or of one week with a column per weekday, the moves from day to day (the date
// boxes, "&OGGI", the scroll bar around the base date, the remembered dates), the week-end box and
// the export of the grid shown. It holds the appointment table open for its whole life.
#include "agenda/engine/AppuntamentoCorrente.h"
#include "agenda/engine/ArchivioAppuntamenti.h"
#include "agenda/engine/GrigliaAgenda.h"
#include "agenda/engine/RiquadriAgenda.h"
#include "platform/grid/ArrayGridModel.h"
#include "ui/Schermata.h"

#include <array>
#include <cstdint>
#include <optional>

class QCheckBox;
class QComboBox;
class QFrame;
class QHBoxLayout;
class QLabel;
class QMenu;
class QAction;
class QLineEdit;
class QMouseEvent;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QTableView;

namespace grid
{
class DataGrid;
}

namespace nivaro
{

class CampoData;
class PannelloFlottante;
class RiquadroInterventi;

class GAgenda : public Schermata
{
    Q_OBJECT
  public:
    explicit GAgenda(QWidget *parent = nullptr);
    ~GAgenda() override;

    bool tabellaAperta() const { return m_archivio.aperto(); }
    ArchivioAppuntamenti &archivio() { return m_archivio; }

    // The day the date boxes show; today when they form no date.
    long giornoMostrato() const;
    bool vistaSettimana() const;
    long inizioSettimana() const { return m_inizioSettimana; }
    const grid::VariantMatrix &matriceGiorno() const { return m_giorno; }
    const grid::VariantMatrix &matriceSettimana() const { return m_settimana; }

    // Rebuilds the grid shown for the day of the date boxes.
    void AggiornaAgenda();

    // The appointment held and the paste mode (0 none, 1 move, 2 copy or generate).
    const AppuntamentoCorrente &appuntamentoCorrente() const { return m_corrente; }
    int modoIncolla() const { return m_modoIncolla; }
    // The loaders of a pressed day row or week cell (model rows and columns): true when the held
    // appointment is an appointment (or a paste is pending).
    bool LeggiRigaGiorno(int riga);
    bool LeggiCellaSettimana(int riga, int colonna);
    // The panel on the held appointment (a new one when nothing is held), or on a new one at the
    // slot of the date boxes and the hour list.
    void ModificaAppuntamento();
    void NuovoAppuntamento();
    // Of an appointment opened from its stored row, the intervention box still shows what the row held.
    bool interventoComeRegistrato() const;
    // The side panes along the bottom, 0 the periodic visits and 1 the open appointments, shown by
    // their ticks; the limit options and "&Chiudili tutti" of the second; the pop-up of a periodic
    // row.
    std::array<QCheckBox *, 2> chkQuali{};
    std::array<QFrame *, 2> pctExtra{};
    std::array<QLabel *, 2> lbTitExtra{};
    std::array<QPushButton *, 2> cmdClose{};
    std::array<QLabel *, 2> lbSize{};
    std::array<grid::DataGrid *, 2> tdbgExtra{};
    std::array<QRadioButton *, 3> Option1{}; // "ad OGGI", "alla Data", "Tutti"
    QPushButton *cmdClosAll = nullptr;
    QMenu *MuA_Extra = nullptr;
    QAction *MuA_Nuovo = nullptr, *MuA_ExtraMemorizza = nullptr, *MuA_ExtraChiudi = nullptr;
    // Fills pane `i` again from the store; nothing while it is hidden.
    void CaricaRiquadro(int i);
    const std::vector<RigaRiquadro> &righeRiquadro(int i) const { return m_righeRiquadri[std::size_t(i)]; }
    const OrdineRiquadri &ordineRiquadri() const { return m_ordineRiquadri; }

    CampoData *dataMostrata = nullptr; // Txt(1) to Txt(3) and ">"
    QLabel *Label1 = nullptr;
    QPushButton *cmdOggi = nullptr;
    QScrollBar *HScroll1 = nullptr;
    QComboBox *cmbDate = nullptr;
    QPushButton *cmdWekDay = nullptr;
    QCheckBox *chkWeekEnd = nullptr;
    QComboBox *cmbOre = nullptr;
    QPushButton *cmdExcel = nullptr;
    std::array<QPushButton *, 1> cmdBase{}; // 0 "&USCITA"
    grid::DataGrid *tdbgAgenda = nullptr;
    grid::DataGrid *tdbgWeek = nullptr;
    QLabel *lbModo = nullptr;
    QLabel *lbCut = nullptr;
    PannelloFlottante *pctGest = nullptr;
    std::array<QPushButton *, 2> cmdCli{}; // 0 "&CONFERMA", 1 "&USCITA"
    QComboBox *cmbStato = nullptr;
    QComboBox *cbDurata = nullptr;
    QComboBox *cmbAllarm = nullptr;
    // The panel's boxes by their numbers: 6 client code, 7 name, 8 intervention, 9 note, 10 reason,
    // 11 the alarm amount; the others are unused (1 to 3 are the date boxes of dataMostrata).
    std::array<QLineEdit *, 12> Txt{};
    QLabel *lbTitGest = nullptr;
    QFrame *pctAvvisa = nullptr;
    QLabel *lbSveglia = nullptr;
    QLabel *lbPrima = nullptr;
    QPushButton *cmdAvvisa = nullptr;
    QLabel *lbDocumento = nullptr;
    QPushButton *cmdDocumento = nullptr; // "&Documento" picks the file
    QPushButton *Command1 = nullptr;     // "X" clears the document
    // The tips over the week grid: code, name, intervention, note (two parts), state, reason,
    // document.
    QFrame *pctTips = nullptr;
    std::array<QLabel *, 8> lbTip{};
    // The grids' pop-up menu and its entries; the state entries in code order.
    QMenu *MuA_Base = nullptr;
    QAction *MuA_Elimina = nullptr, *MuA_Sposta = nullptr, *MuA_Copia = nullptr, *MuA_Genera = nullptr,
            *MuA_Incolla = nullptr, *MuA_Modifica = nullptr, *MuA_Memorizza = nullptr, *MuA_Chiudi = nullptr;
    std::vector<QAction *> Mua_Stato;
    std::array<QAction *, 2> m_separatoriStato{};
    // The interventions pane box 8's lookup shows in front of the panel.
    RiquadroInterventi *pctAzioni = nullptr;

  protected:
    bool tastiSchermo(QKeyEvent *evento, int codiceTasto, int shift) override;
    void showEvent(QShowEvent *evento) override;
    void resizeEvent(QResizeEvent *evento) override;
    void done(int risultato) override;
    bool eventFilter(QObject *oggetto, QEvent *evento) override;
    // Every half-hour of the grid shown, as far as the screen allows.
    QSize dimensioneContenuto() const override;

  private:
    void costruisci();
    void costruisciGriglie();
    void caricaListe();
    void ImpostaGiorno(long giorno);
    void CostruisciGiorno();
    void CostruisciSettimana();
    void IntestaSettimana();
    void DimensionaSettimana();
    void cambiaVista();
    void oggi();
    void scorri(int valore);
    void dataScelta(int indice);
    bool cancellaDataMemorizzata();
    void weekEnd();
    void esporta();
    void scegliData();
    void dataLasciata(QLineEdit *casella);
    void costruisciPannello();
    void PulisciAppuntamento();
    void ImpostaMenu();
    void ImpostaOra(const QString &ora);
    QString TestoData() const;
    void trattieniRegistrato(Appuntamento letto, const QString &ora, qint64 colore, int prg);
    void MostraGestione(bool visibile);
    void MostraAvviso();
    void confermaPannello();
    void uscitaPannello();
    void chiudiPannello();
    void controllaCasella(int campo);
    void clienteGenericoSeManca();
    RicercheAppuntamento ricerche();
    void costruisciMenu();
    void costruisciSuggerimenti();
    void costruisciInterventi();
    void apriInterventi();
    // The box of a number of the ring: 1-3 the date, 6-11 the panel; null for the others.
    QLineEdit *casella(int campo) const;
    // The number of the box that has the focus; 0 when none has it.
    int casellaColFuoco() const;
    void impostaTasti();
    void riempiSuggerimenti(const Appuntamento &a);
    void suggerimentiSettimana(QTableView *vista, QMouseEvent *evento);
    void vociMenu(bool appuntamento);
    QString oraDiLavoro() const;
    void elimina();
    void iniziaTaglio(int modo);
    void incolla();
    void cambiaStato(const QString &stato);
    // Another operator's change that stopped an action: the user is told and the planner shows the
    // book as it is now.
    void avvisaConflitto(const EsitoScrittura &esito);
    void memorizzaData();
    void scegliDocumento();
    void apriDocumento();
    std::optional<ChiaveAppuntamento> chiaveRigaGiorno(int riga) const;
    grid::WriteCheck scrittaInGriglia(int riga, int colonna, grid::RowValues &valori);
    // After an in-grid edit refused for another operator's change: the grid built again.
    void aggiornaDopoGriglia(const ChiaveAppuntamento &chiave);
    void premutaGriglia(grid::DataGrid *griglia, QTableView *vista, QMouseEvent *evento, bool doppio);
    // A press on a cell (row and column -1 off the rows), the pop-up shown at `punto` for the right
    // button; false for the week's hours column.
    bool premutaCella(grid::DataGrid *griglia, int riga, int colonna, Qt::MouseButton pulsante,
                      const QPoint &punto);
    // The menu key on a grid's cell: its pop-up menu, as the right button gives it.
    bool tastoGriglia(grid::DataGrid *griglia, QTableView *vista, QKeyEvent *evento);
    // The cell current in `vista` pressed with `pulsante`.
    void premiCella(grid::DataGrid *griglia, QTableView *vista, Qt::MouseButton pulsante);
    // Enter on a planner grid's cell opens its appointment as the double click does (not in the
    // day grid's note and reason, which Enter edits); true when it would, and with `apri` it does.
    bool invioSullaGriglia(bool apri);
    void costruisciRiquadri(QHBoxLayout *barra);
    void mostraRiquadro(int i);
    void collocaRiquadri();
    int meseRiquadro() const;
    void ordinaRiquadro(int i, int colonna, Qt::MouseButton pulsante);
    void premutoRiquadro(int i, QMouseEvent *evento, bool doppio);
    bool eventoRiquadri(QObject *oggetto, QEvent *evento);
    void chiudiTutti();
    void prendiPeriodico();

    ArchivioAppuntamenti m_archivio;
    grid::VariantMatrix m_giorno;
    grid::VariantMatrix m_settimana;
    std::vector<RigaCelle> m_celle; // the slot table behind the week grid
    grid::ArrayGridModel *m_modelloGiorno = nullptr;
    grid::ArrayGridModel *m_modelloSettimana = nullptr;
    long m_inizioSettimana = 0;
    long m_ultimoGiorno = 0; // the last whole day the date boxes showed
    std::array<grid::VariantMatrix, 2> m_matriciRiquadri;
    std::array<grid::ArrayGridModel *, 2> m_modelliRiquadri{};
    std::array<std::vector<RigaRiquadro>, 2> m_righeRiquadri;
    OrdineRiquadri m_ordineRiquadri;
    QString m_limiteSospesi;      // the limit day of the last fill of the open appointments
    int m_riquadroInAltezza = -1; // the pane whose grip is being dragged
    int m_scartoPresa = 0;        // from the pressed point to the bottom of that pane
    bool m_inCaricamento = false;
    std::int16_t m_tipoPeriodoSalvato = 0;
    std::int32_t m_codClienteSalvato = 0;
    AppuntamentoCorrente m_corrente;
    std::optional<ChiaveAppuntamento> m_originale; // the stored key the panel was opened on
    // The client whose name the panel shows, by his row as read then.
    struct ClienteMostrato {
        std::int32_t codice = 0;
        long long identita = 0;
    } m_clienteMostrato;
    void mostraCliente(std::int32_t codice);
    int m_modoIncolla = 0;
    RecordLetto m_modelloPreso; // the template of the periodic visit taken, as read when taken
    Qt::MouseButton m_pulsantePremuto = Qt::NoButton;
    int m_rigaPremuta = -1;
    int m_colonnaPremuta = -1;
    bool m_tipsAttivi = false; // the left button held on the week grid, or a key pressed with Ctrl
};

// A write the database refused: its number and text, as the planner shows every error.
void MostraErroreScrittura(const EsitoScrittura &esito);

} // namespace nivaro
