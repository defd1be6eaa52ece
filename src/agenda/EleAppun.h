#pragma once
// The appointment list "GESTIONE APPUNTAMENTI": for one client (opened with a current client) or for
// all clients, the periodic visits due in the months chosen, the appointments of the period and the
// clients paired with those due a visit, rebuilt into WprtAppunt whenever a filter asks for it.
#include "agenda/RiquadroInterventi.h"
#include "agenda/engine/ArchivioAppuntamenti.h"
#include "agenda/engine/ImpostazioniElenco.h"
#include "agenda/engine/ModuloElenco.h"
#include "agenda/engine/StrisciaMesi.h"
#include "data/RecordLetto.h"
#include "platform/vb/Date.h"
#include "ui/Schermata.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QTableView;
class QToolButton;

namespace grid
{
class DataGrid;
class DataGridModel;
} // namespace grid

namespace nivaro
{

class ModelloElencoAppuntamenti;
class PannelloFlottante;

// The values of the grid row last clicked, read by the entry panel and the menus.
struct RigaElenco {
    std::int32_t cliente = 0;
    QString origine; // " " periodic visit, "A" paired client, "S" appointment
    double data = 0;
    long giorno = 0;
    QString azione;
    QString descrizione;
    QString stato;
    qint64 colore = 0;
    long long identita = 0; // the appointment's (or template's) row the list was made of; 0 none
};

class EleAppun : public Schermata
{
    Q_OBJECT
  public:
    explicit EleAppun(QWidget *parent = nullptr);
    ~EleAppun() override;

    // What opens instead of the entry panel (mode 0 "&Imposta Appuntamento", 1 "&Modifica
    // Appuntamento", 2 "&Nuovo"); an empty hook opens the panel.
    using PannelloAppuntamento = std::function<void(EleAppun &, int modo)>;
    static void ImpostaPannelloAppuntamento(PannelloAppuntamento pannello);

    bool caricamentoFallito() const { return m_caricamentoFallito; }
    bool unCliente() const { return m_clienteIniziale != 0; }
    int numeroRighe() const { return m_numeroRighe; }
    long inizioPeriodo() const { return m_inizio; }
    long finePeriodo() const { return m_fine; }
    const StrisciaMesi &striscia() const { return m_striscia; }
    const ImpostazioniElenco &impostazioni() const { return m_impostazioni; }
    const QString &clausolaOrdine() const { return m_clausolaOrdine; }
    const RigaElenco &rigaScelta() const { return m_rigaScelta; }
    ModelloElencoAppuntamenti *modello() const { return m_modello; }
    std::int32_t clienteScelto() const { return m_clienteScelto; }

    // The entry panel over the list: 0 a periodic visit or paired client made an appointment,
    // 1 the appointment of the row changed, 2 a new appointment.
    void ApriPannelloAppuntamento(int modo);
    // The check of box `campo` (1-18) with its error number, 0 when right; the boxes show what
    // the check filled in.
    int ControllaCampo(int campo);
    // The message of an error and the focus back into its box (the day box of a wrong date).
    void SegnalaErrore(int numero);
    // The first error of the filter's date boxes `primo` to `ultimo` as they stand; 0 none.
    int erroreFiltro(int primo, int ultimo);
    // Before the list is built: the checks due run and every filter date box is checked, whatever
    // the focus did. False when one refused (it said why, the focus back in the box).
    bool filtroControllato();

    void CostruisciElenco();
    void OrdinaElenco();
    void StampaElenco();
    // Mode 0 every field, else the columns the grid shows.
    void EsportaElenco(int modo);

    std::array<QLineEdit *, 19> Txt{}; // 1-3 first day, 4-6 last day, 7 province/code, 8 locality/name
    std::array<QPushButton *, 2> cmdData{};
    std::array<QToolButton *, 2> imgUp{};
    std::array<QToolButton *, 2> imgDown{};
    QLabel *lbCliCod = nullptr;
    QLabel *lbCliNom = nullptr;
    std::array<QLabel *, 13> lbMese{}; // 1-12
    std::array<QCheckBox *, 4> chkQuali{};
    std::array<QPushButton *, 4> cmdColor{};
    QPushButton *cmdAna = nullptr;
    std::array<QPushButton *, 2> CmdR{}; // 0 "&USCITA", 1 "&AGGIORNA"
    QComboBox *cmbStato = nullptr;
    grid::DataGrid *TDBGrid1 = nullptr;

    QMenuBar *barraMenu = nullptr;
    QAction *Mu_Stampa = nullptr;
    QMenu *Mu_expbase = nullptr;
    std::array<QAction *, 2> Mu_exp{};
    QAction *Mu_agenda = nullptr;
    QAction *Mu_lay = nullptr;
    QAction *Mu_new = nullptr;
    QMenu *MuS_Base = nullptr;
    QMenu *MuA_Base = nullptr;
    std::vector<QAction *> MuS_Stato;

    // The column panel with the named layouts.
    PannelloFlottante *pctColonne = nullptr;
    QLabel *lbColonne = nullptr;
    std::array<QCheckBox *, kColonneVisibili> chkColonna{};
    QComboBox *cmbTipo = nullptr;
    std::array<QPushButton *, 2> Command1{}; // 0 "&CONFERMA", 1 "&ABBANDONA"
    bool layoutDisponibili() const { return m_layoutDisponibili; }

    // The entry panel: boxes 9-18 of Txt, the state list, the date and time arrows.
    PannelloFlottante *pctGest = nullptr;
    QLabel *lbGesApp = nullptr;
    QLabel *lbGweek = nullptr;
    QPushButton *cmdDataA = nullptr;
    QToolButton *imgUp1A = nullptr;
    QToolButton *imgDown1A = nullptr;
    std::array<QToolButton *, 2> imgUpOra{}; // 0 beside the hour, 1 beside the minutes
    std::array<QToolButton *, 2> imgDownOra{};
    std::array<QPushButton *, 2> cmdCli{}; // 0 "&USCITA", 1 "&CONFERMA"
    // The interventions pane.
    RiquadroInterventi *pctAzioni = nullptr;
    grid::DataGrid *TDBGrid2 = nullptr;
    std::array<QPushButton *, 2> cmzAzioni{}; // 0 "&USCITA", 1 "&INTERVENTI"

  protected:
    void showEvent(QShowEvent *evento) override;
    void resizeEvent(QResizeEvent *evento) override;
    QSize dimensioneContenuto() const override;
    void done(int risultato) override;
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

  private:
    void costruisci();
    void costruisciMenu();
    void costruisciGriglia();
    void carica();
    void caricaStati();
    void impostaModo();
    void PulisciCampi();
    void disponi();

    // Month strip.
    void SelezionaMesi(int etichetta);
    void mostraMesi();
    void scriviPeriodo(long inizio, long fine);
    // Filter dates.
    void cmdDataClick(int i);
    void SpostaDataFiltro(int i, int passo);
    // Ticks and colours.
    void chkQualiClick(int i);
    void cmdColorClick(int i);
    void coloraSpunte();
    // Boxes.
    void campoEntrato(int campo);
    void campoLasciato(int campo);
    void CercaCampo();
    void impostaTasti();
    // The focus to the next (1) or previous (-1) box that takes it from the box entered last.
    void vaiDallaCasella(int verso);
    bool disponibile(int campo) const;
    // Menus and buttons.
    void esporta(int modo);
    void apriAgenda(long giorno);
    long giornoAgenda() const;
    void apriPannello(int modo);
    void datiCliente();
    // The grid: clicks on its headings and rows, the pop-up menus, the double click.
    void collegaGriglia();
    bool eventoGriglia(QObject *oggetto, QEvent *evento);
    void clicGriglia(QTableView *vista, const QPoint &punto, Qt::MouseButton pulsante, const QPoint &globale);
    void leggiRigaScelta(int riga);
    // The pop-up menus' entries, on the row just clicked.
    void voceMenu(QAction *voce);
    void CambiaStato(const QString &stato);
    void CancellaAppuntamento();
    void doppioClic();
    // The entry panel and the interventions pane.
    void costruisciPannello();
    void costruisciAzioni();
    void leggiCaselle();
    void scriviCaselle();
    RicercheElenco ricercheElenco();
    void confermaPannello();
    void chiudiPannello();
    void SpostaOra(int coppia, bool avanti);
    void SpostaDataPannello(int passo);
    void scriviDataPannello(vb::Date d);
    void cmdDataAClick();
    void mostraGiornoPannello();
    void apriAzioni();
    static bool avvisaScrittura(const EsitoScrittura &esito);
    // The stored appointment of the chosen row when it is still what the list shows; else the user
    // is told, the list is rebuilt and nothing is returned.
    std::optional<Appuntamento> registratoComeInElenco();
    // Reads the template of the chosen periodic row for the panel's save; false, after telling the
    // user and rebuilding the list, when it is no longer what the list shows.
    bool modelloComeInElenco();
    // Runs `scrittura` only while the row is still `letto`; false, with the user told, otherwise.
    bool scriviComeLetto(const Appuntamento &letto, const std::function<EsitoScrittura()> &scrittura);
    // The column panel and the named layouts.
    void costruisciPannelloColonne();
    void apriLayout();
    void CaricaElencoLayout();
    void ApplicaLayout(bool conTitolo);
    void sceltoLayout();
    // The stored layout of `nome` as read now, which its save expects to find; or, for a name
    // never read, expected missing.
    void leggiLayoutMostrato(const QString &nome);
    void layoutNuovo(const QString &nome);
    void mostraColonne();
    void confermaColonne();
    void abbandonaColonne();
    bool cancellaLayout();

    ModelloElencoAppuntamenti *m_modello = nullptr;
    ArchivioAppuntamenti m_archivio;
    StrisciaMesi m_striscia;
    ImpostazioniElenco m_impostazioni;
    RigaElenco m_rigaScelta;
    // The rows the list was made of, by row number (EsitoElenco::identita).
    std::map<int, long long> m_identitaRighe;
    QString m_prefissoIni;
    QString m_clausolaOrdine;
    std::int32_t m_clienteChiamante = 0;
    std::int32_t m_clienteIniziale = 0;
    std::int32_t m_clienteScelto = 0;
    long long m_identitaCliente = 0; // the panel's client's row as the panel showed him
    long m_oggi = 0;
    long m_inizio = 0;
    long m_fine = 0;
    int m_numeroRighe = 0;
    int m_campoCorrente = 1;
    bool m_focusGriglia = false; // the list grid took the focus, no box since
    int m_pulsanteOrdine = 1;
    int m_colonnaCliccata = -1;
    bool m_inCaricamento = false;
    bool m_caricamentoFallito = false;
    bool m_estendiMesi = false;
    bool m_layoutDisponibili = false;
    RecordLetto m_layoutLetto;
    QString m_nomeLayoutLetto;
    ImpostazioniElenco m_ricordate; // as the column panel found them
    ModuloElenco m_modulo;          // the panel's boxes as the checks and the save see them
    RigaOrigine m_origine;          // the row the panel opened on
    grid::DataGridModel *Data2 = nullptr;
};

} // namespace nivaro
