#pragma once
// The client situation "SIT. MANDATI": one client's mandates valued for a period, with the client
// and period boxes, the filters, the positions grid and the menus that reach the rest of the
// program. Always shown modally by another screen (PassaggioSitCliente); the valuation is the
// situation engine's.
#include "data/RecordLetto.h"
#include "situation/CampiSituazione.h"
#include "situation/engine/GrigliaSituazione.h"
#include "situation/engine/MotoreSituazione.h"
#include "situation/engine/StatoSituazione.h"
#include "situation/engine/VisitaCliente.h"
#include "ui/Schermata.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QMenuBar;
class QPushButton;
class QTimer;

namespace grid
{
class TextGrid;
}

namespace nivaro
{

class PannelloFlottante;
class PannelloTorte;
class PosizioniCliente;
class RiquadroDettagli;
class PannelloNote;
class PannelloNumero;
class PannelloLiquidazione;
class PannelloSquadra;
struct SceltaSquadra;
struct PeriodoGriglia;
struct RichiestaPosizioni;

// The screen's own working values from load to unload; what it shows of the situation (the
// period, the tables, the totals) is its StatoSituazione.
struct StatoSitCliente {
    bool saltaControllo = false;
    bool inCaricamento = false;
    bool attivata = false;
    int campoCorrente = 0;
    std::array<int, CampiSituazione::kCampi + 1> tipoCampo{}; // 0 upper case, 1 digits
    int tipoPeriodoVideo = 0;
    QString titoloBase;
    QString valorePrima;
    QString valoreDopo;
    bool clienteCambiato = false;
    int datiModificatiRitorno = 0;
    bool mostraBuoniCattivi = false;
    QChar espSaldiAttivo;
    std::array<QString, 4> causaliParametro;
    bool valutazioneDaRifare = false;
    bool trovatoMarriage = false;
    std::int32_t dataMarcaSubtotali = 0;
    std::int32_t clienteGruppo = 0; // the group extraction's client
    int tipoMovimentoStampa = 0;
    // The stamps of the movement work table and of the valuation rows as this screen last left
    // them: a moved stamp means another screen refilled the table under it.
    QString tabellaTimbro;
    std::uint64_t timbroMovimenti = 0;
    std::uint64_t timbroValutazione = 0;
};

// The three steps every rebuild is made of; the screen binds them to its own routines, tests
// replace them with recording fakes.
struct PassiRicostruzione {
    std::function<void()> primoMovimento; // 1: LeggiPrimoMovimento
    std::function<void()> estrazione;     // 2: the client's movements into the work table
    std::function<void()> valutazione;    // 3: the valuation rows and the grid
};

class SitCliente : public Schermata
{
    Q_OBJECT
  public:
    explicit SitCliente(QWidget *parent = nullptr);
    ~SitCliente() override;

    const StatoSitCliente &stato() const { return m_s; }
    // The panels other subsystems add set the skip flag and the movement type of the prints.
    StatoSitCliente &stato() { return m_s; }
    // The situation shown, as the last valuation and fill left it.
    const StatoSituazione &situazione() const { return m_sit; }
    // Reads again which product each row of the export sheet holds (the layout may have changed
    // since the situation opened).
    void CaricaRigheEsportazione();
    PassiRicostruzione &passi() { return m_passi; }
    MotoreSituazione &motore() { return *m_motore; }
    // The positions grid's layout, last fill and its figures (subtotals, classes, totals).
    PosizioniCliente &posizioni() { return *m_posizioni; }
    // The clock of the "MARRIAGE" notice (one second); tests shorten it.
    void impostaDurataMarriage(int millisecondi) { m_durataMarriage = millisecondi; }

    // ---- Lifecycle ----
    void PulisciVideo();
    void ImpostaTipoCampi();
    void Attivazione();

    // ---- Entry boxes ----
    void SelezionaCampo(int indice);
    void ControllaCampo(int indice);
    void SegnalaErrore();
    void LeggiPeriodo();
    void LeggiPrimoMovimento();
    void RicercaCampo();
    void CampoPrecedente();
    void CampoSuccessivo();
    void cmdData_Click(int k);

    // ---- Rebuild ----
    void EstraiMovimenti();
    void ValutaMandati();
    // Writes the movement work table the extraction left waiting; values again if the book changed.
    void CompletaEstratto();
    void NuovoCliente();
    void CambiaSocieta();
    void ImpostaPulsanteSocieta();
    void AggiornaTitolo();
    void AggiornaStatoTitolo();
    std::int32_t CalcolaDataIndici(std::int32_t data);

    // ---- Grid (the positions grid's fill and layout) ----
    void ImpostaColonne();
    void RiempiGriglia();

    // ---- Row actions of the positions grid ----
    void Grid1_MouseDown(Qt::MouseButton tasto, double x, double y);
    void Grid1_MouseUp(Qt::MouseButton tasto, double x, double y);
    void Grid1_DblClick();
    int MandatoCliccato();
    // The movement list of gCodMandato (none: of the client), then the rebuild its saves ask for.
    void ApriMovimentiMandato();
    void AggiornaSeModificato();
    // Rebuilds what another screen refilled under this one since it last read it.
    void RicostruisciSeRiempitaDaAltri();
    // Takes the stamps as this screen leaves them; the movement table's only after it filled it.
    void RicordaTimbri(bool movimenti = true);
    // The manual price panel of the security gCodProdotto.
    void ApriPrezzoTitolo();

    // ---- Visits and interventions ----
    void EvidenziaVisita(const QString &valore);
    void RegistraVisita();
    // The visit of the last-visit boxes with the situation's figures, for the client shown.
    DatiVisita datiVisita() const;
    // The record (rowid) of client `cliente` as the screen loaded him; 0 when it loaded another.
    // What is written for him goes to that record only, never to one made again under his code.
    long long rigaCliente(std::int32_t cliente) const;
    // "S" the group's members, anything else the visit pairing's.
    void ElencoComponenti(const QString &tipo);
    // The group extraction reached `cliente`: his code in the code box and, when the period runs
    // from the first movement, `dataInizio` as the from-date.
    void MostraMembroGruppo(std::int32_t cliente, std::int32_t dataInizio, bool periodoCambiato);
    void ElencaInterventi();

    // Loads `cliente` for the period `dal`-`al` and values it, as if typed in the boxes; true when
    // mandates were valued.
    bool ValutaCliente(std::int32_t cliente, std::int32_t dal, std::int32_t al);
    // Only the code and name boxes of `cliente`, read from the register.
    void MostraCliente(std::int32_t cliente);
    // The last-visit boxes with `data` (blank for 0), black: no visit pending.
    void MostraVisita(std::int32_t data);
    // What the statement by category computed last: the classes' and the portfolio's percentages.
    void ImpostaPercentualiClassi(const std::vector<ClasseTotale> &classi, double percAssTotale,
                                  double tirTotale);

    // ---- Menus and hand-overs ----
    void ImpostaMenuCliente();
    void ControlloPersonalizzazione();
    void MostraMarriage();

    // Controls, named as the screen names them (index 0 of Txt unused).
    QMenuBar *menu = nullptr;
    QWidget *pctBase = nullptr;
    std::array<QLineEdit *, CampiSituazione::kCampi + 1> Txt{};
    std::array<QPushButton *, 3> cmdData{};
    QPushButton *cmdVisite = nullptr;
    QCheckBox *chkVisita = nullptr;
    QCheckBox *chkMarry = nullptr;
    QCheckBox *CheckClose = nullptr;
    QComboBox *Combo1 = nullptr;
    QPushButton *cmdSaldiIniOggi = nullptr;
    QPushButton *cmVovovu = nullptr;
    QPushButton *CmdRp = nullptr;
    QPushButton *cmdSquad = nullptr;
    QPushButton *cmdEspSaldi = nullptr;
    QLabel *LbAbbin = nullptr;
    QLabel *lbTeam = nullptr;
    QLabel *MsgAspetta = nullptr;
    grid::TextGrid *Grid1 = nullptr;
    grid::TextGrid *TDBGrid1 = nullptr; // the client's open interventions

    // Panels over the main panel; each feature fills its own.
    PannelloFlottante *pctStampe = nullptr;
    QComboBox *Combo2 = nullptr;
    PannelloFlottante *pctExcel = nullptr;
    PannelloFlottante *pctMemo = nullptr;
    PannelloFlottante *pctRipRisc = nullptr;
    PannelloTorte *pctTorta = nullptr;
    QFrame *pctVitariv = nullptr;
    QFrame *pctNoteMand = nullptr;
    QFrame *pctNumeCC = nullptr;
    QFrame *pctLiquida = nullptr;
    QFrame *pctSquad = nullptr;
    QListWidget *ListSquad = nullptr;

    // Menus.
    QAction *Msc_end = nullptr;
    QAction *Msc_scheda = nullptr;
    QAction *MuSchXls = nullptr;
    QAction *MuEspSaldi = nullptr;
    QMenu *Mus_Storia = nullptr;
    QAction *Msc_Memo = nullptr;
    QAction *Msc_Call = nullptr;
    QMenu *Msc_Stampe = nullptr;
    std::array<QAction *, 10> Msc_Stampa{}; // "&1)" .. "&9)", "&I)"
    QMenu *Msc_utility = nullptr;
    QAction *Msc_team = nullptr;
    QAction *Msc_abbin = nullptr;
    QAction *Msc_CopiaMand = nullptr;
    QAction *Msc_CopiaMandInv = nullptr;
    QAction *Msc_CopiaMov = nullptr;
    QAction *Msc_chkPort = nullptr;
    QAction *Msc_Visita = nullptr;
    QAction *Msc_Appuntamento = nullptr;
    QAction *Msc_Moneta = nullptr;
    QAction *Msc_Azione = nullptr;
    QAction *Msc_gesCli = nullptr;
    QAction *Mu_Mfee = nullptr;
    QAction *Msc_SitAnnua = nullptr;
    QAction *Msc_Pensione = nullptr;
    QAction *Mu_torta = nullptr;
    QAction *Mu_tortaXls = nullptr;
    QAction *Mu_ripRischio = nullptr;
    QAction *Mu_VarInd = nullptr;
    QMenu *Msi_base = nullptr;
    QAction *Msc_TipoEC = nullptr;
    QAction *Msc_layout = nullptr;
    QAction *Msc_indTt = nullptr;
    QAction *Mui_prt = nullptr;
    // The pop-up menu of a mandate row.
    QMenu *Mp_popup = nullptr;
    QAction *Mp_note = nullptr;
    QAction *Mp_NumeroCC = nullptr;
    QAction *Mu_Liquida = nullptr;
    QAction *Mp_Close = nullptr;
    QAction *Mp_Das = nullptr;
    QAction *Mp_end = nullptr;

    // True while one of the panels is open: menus and their keys wait for it to close.
    bool pannelloAperto() const;
    // Runs `azione` when the menu item is chosen and no panel is open.
    void connettiVoce(QAction *voce, std::function<void()> azione);

    // What the subsystems above the situation (statements, exports) add to every new screen: each
    // installer runs once as the screen is made; a key registered again replaces its installer.
    using Estensione = std::function<void(SitCliente &)>;
    static void ImpostaEstensione(const QString &chiave, Estensione installa);
    // Every installer at once: what a caller that installs the program's own for a while (a test
    // over every screen) reads first and puts back after.
    static std::map<QString, Estensione> Estensioni() { return estensioni(); }
    static void ImpostaEstensioni(std::map<QString, Estensione> elenco) { estensioni() = std::move(elenco); }

  signals:
    // The load is over: the settings read, the client (if any) shown.
    void caricata();
    // A client code different from the previous one was confirmed; its valuation follows.
    void clienteNuovo();
    // The valuation step ended (the grid filled, the menus set).
    void mandatiValutati();

  protected:
    QLineEdit *casellaCodice() const override { return Txt[1]; }
    QLineEdit *casellaNome() const override { return Txt[2]; }
    bool analizzaClienteCasella() override;
    void clienteCancellato() override;
    bool event(QEvent *evento) override;
    bool eventFilter(QObject *oggetto, QEvent *evento) override;
    void resizeEvent(QResizeEvent *evento) override;
    QSize dimensioneContenuto() const override;
    void done(int risultato) override;

  private:
    // The settings' section of the screen and the work table of its movements.
    static const QString kParametri;
    static const QString kTabMovCliente;
    static std::map<QString, Estensione> &estensioni();

    void impostaTasti();
    void costruisciBase();
    void costruisciPannelli();
    void costruisciMenu();
    PannelloFlottante *nuovoPannello(const QString &nome);
    void Carica();
    void adattaGriglia();
    void AggiornaBlocco();
    OpzioniSituazione opzioni() const;
    PeriodoGriglia periodoGriglia() const;
    RichiestaPosizioni richiestaPosizioni();
    std::int32_t codiceBox() const;
    std::int32_t oggi() const;
    bool boxAttivi(int k) const;
    void riempiData(int primo, std::int32_t data);
    // The last-visit boxes red and bold (a visit pending) or black.
    void coloraVisita(bool rosso);
    void campoUscito(int indice);
    void controllaCliente(int indice);
    void mostraErroreDb(const std::exception &e);

    // Handlers.
    void chkMarry_Click();
    void CheckClose_Click();
    void Combo1_Click();
    void cmdSaldiIniOggi_Click();
    void cmdVisite_Click();
    void CmdRp_Click();
    void chiudiSenzaControlli();

    // Menu items.
    void Msc_scheda_Click();
    void Msc_Call_Click();
    void Msc_team_Click();
    void Msc_abbin_Click();
    void Msc_CopiaMand_Click(int modo);
    void Msc_CopiaMov_Click();
    void Msc_Visita_Click();
    void Msc_Appuntamento_Click();
    void Msc_Moneta_Click();
    void Msc_Azione_Click();
    void Msc_gesCli_Click();
    // After the client record reported a change: a deleted client leaves the screen.
    void ClienteForseEliminato(std::int32_t cliente);
    // The client is gone: a situation opened for him closes, otherwise it shows no client.
    void lasciaCliente();
    void Mu_Mfee_Click();
    void Msc_SitAnnua_Click();
    void Msc_Pensione_Click();
    void Mu_VarInd_Click();
    void Msc_TipoEC_Click();
    void Msc_indTt_Click();
    void Msc_layout_Click();

    StatoSitCliente m_s;
    StatoSituazione m_sit;
    // LeggiCliente for a client the screen loads, keeping his record's identity. Raises vb::Error.
    void CaricaCliente(std::int32_t codice);
    // The client the record was just read for (by code, name, list or pick) is the screen's: his
    // identity is the one the read met, the row whose name the boxes show.
    void clientePreso();
    std::int32_t m_clienteCaricato = 0;
    long long m_rigaCaricata = 0;
    // The row whose deletion the activation last told: told once.
    long long m_rigaPersaDetta = 0;
    // The client's data when the last extraction began (ImprontaCliente): the figures shown are of
    // those data or later ones.
    QByteArray m_improntaFigure;
    // The value after a valuation and grid fill: the tables, totals, grid cells and the client.
    void AggiornaSituazione();
    CampiSituazione m_campi;
    PassiRicostruzione m_passi;
    std::unique_ptr<SegnalazioniSituazione> m_segnalazioni;
    std::unique_ptr<MotoreSituazione> m_motore;
    std::unique_ptr<PosizioniCliente> m_posizioni;
    int m_durataMarriage = 1000;
    bool m_caricata = false;
    bool m_scaricata = false;

    // The row actions of the grid (SitClienteMandati.cpp).
    void costruisciPannelliMandato();
    void collegaAzioniMandato();
    int rigaMandato(const QString &mandato) const;
    void riscriviCellaMandato(const QString &mandato, const SegniMandato &segni);
    void Mp_note_Click();
    void Mp_Das_Click();
    void Mp_Close_Click();
    void Mp_NumeroCC_Click();
    void Mu_Liquida_Click();
    void ListSquad_Scelta(const SceltaSquadra &scelta);
    void EstraiGruppo();
    RiquadroDettagli *m_dettagli = nullptr;
    PannelloNote *m_pNote = nullptr;
    PannelloNumero *m_pNumero = nullptr;
    PannelloLiquidazione *m_pLiquida = nullptr;
    PannelloSquadra *m_pSquadra = nullptr;
    double m_xUltimoClick = 0; // twips, of the last press on the grid
    int m_ySottoRiga = 0;      // pixels of the base panel: under the pressed row
    int m_ySopraRiga = 0;      // and its top
    int m_xMandato = 0;        // the left of the mandate cell
    QString m_mandatoContraente;
    bool m_mandatoChiusoCorrente = false;
    // The DAS and closed flags as the pop-up read them, for its saves to compare.
    RecordLetto m_lettoDas, m_lettoChiuso;
};

// Registers SitCliente, SitAnnua and SitCliSt.
void RegistraSchermiSituazione();

} // namespace nivaro
