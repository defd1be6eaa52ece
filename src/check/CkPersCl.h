#pragma once
// The personalisation check screen, start screen 0: one personalised client at a time against
// his limits, the floating panels that steer the analysis, and the layout of its three grids.
#include "check/DisegnaScostamento.h"
#include "check/DisposizioneControllo.h"
#include "check/ImpostazioniControllo.h"
#include "check/engine/AnalisiCliente.h"
#include "check/engine/OpzioniControllo.h"
#include "data/RecordLetto.h"
#include "platform/dao/Dao.h"
#include "platform/grid/ArrayGridModel.h"
#include "ui/CampiControllo.h"
#include "ui/Schermata.h"

#include <QColor>
#include <QKeySequence>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QRadioButton;
class QToolButton;
class QWidget;

namespace grid
{
class DataGrid;
class DataGridModel;
} // namespace grid

namespace nivaro
{

class CkPersCl : public Schermata
{
    Q_OBJECT
  public:
    explicit CkPersCl(QWidget *parent = nullptr);
    ~CkPersCl() override;

    // Activate: the command-line client, the work-table name and the changed-data flag of the
    // screens this one opened.
    void Attivazione();

    // The menu items that open the panels (the rest of the menus come with the reports).
    void ApriParametri();
    void ApriColori();
    void ApriGiorni();
    void ApriAnalisiAutomatica();
    void ApriScostamentoSaldo();
    void ApriScostamentoVarianza();
    // The variance gauge for the pair given, or for the two boxes as they stand.
    void DisegnaScostamento(std::optional<std::pair<double, double>> coppia = std::nullopt);

    // The client list panel ("&Elenco"): opens it when hidden, closes it when shown.
    void Elenco();
    // The menu items that need a client; hidden while no client is analysed.
    void MostraMenuCliente(bool mostra);
    // "Esponi Allocation" (Ctrl+A).
    void EsponiAllocation();
    void CancellaPersonalizzazione();
    void EsportaExcel();
    void StampaPersonalizzazione();
    void StampaMandatiNeiLimiti();
    void StampaElencoClienti();

    // AnalizzaCliente with a navigation command: "P", "U", "+", "-" or "=".
    void AnalizzaCliente(QChar direzione);
    // The analysis of what the last extraction left.
    void ElaboraControllo();
    void DisponiGriglie();

    std::int32_t clienteAnalizzato() const { return mClienteAnalizzato; }
    int numeroClienti() const { return mNumeroClienti; }
    int clientiFuoriLimiti() const { return mClientiFuoriLimiti; }
    bool modoElenco() const { return mModoElenco; }
    const QString &testoElenco() const { return mTestoElenco; }
    grid::DataGridModel *modelloDettaglio(int griglia) const { return mModelli[std::size_t(griglia)]; }
    grid::DataGridModel *modelloClienti() const { return mModelloClienti; }
    long larghezzaNecessaria() const { return mLarghezzaNecessaria; }
    const check::Disposizione &ultimaDisposizione() const { return mDisposizione; }

  protected:
    bool tastiSchermo(QKeyEvent *evento, int codiceTasto, int shift) override;
    QLineEdit *casellaCodice() const override { return Txt[1]; }
    QLineEdit *casellaNome() const override { return Txt[2]; }
    bool analizzaClienteCasella() override;
    bool event(QEvent *evento) override;
    void clienteCancellato() override;
    bool eventFilter(QObject *oggetto, QEvent *evento) override;
    void resizeEvent(QResizeEvent *evento) override;
    void showEvent(QShowEvent *evento) override;
    void done(int risultato) override;

  private:
    // The caption of the screen and of its error boxes.
    static const QString kTitolo;

    void costruisciBarra();
    void impostaTasti();
    void costruisciArea();
    void costruisciPannelli();
    void costruisciMenu();
    QFrame *nuovoPannello(const QString &nome, const QString &titolo, const QString &nomeTitolo,
                          long larghezza, long altezza);
    void Carica();
    void PulisciCampi();
    void ImpostaColonne();
    void CalcolaSomme();
    void PosizionaTitoli();
    void ContaClienti();
    void MostraFrecce();
    void FiltraElencoClienti();
    void PosizioneCliente();
    void impostaStili();
    void applicaSfondoAdeguamento();
    grid::CellStyle stileRigaDettaglio(int griglia, int riga) const;
    grid::CellStyle stileCellaDettaglio(int griglia, int riga, int colonna) const;
    QString suggerimento(int griglia, int riga, int colonna) const;
    void clienteScelto(int riga);
    void intestazioneCliccata(int colonna, Qt::MouseButton bottone);
    void movimentiMandato();
    void FineAnalisi(const check::RisultatoAnalisi &r);
    void ColoraNomeCliente();
    void MostraMessaggi(const check::RisultatoAnalisi &r);
    void costruisciVoce(QMenu *genitore, QAction *&voce, const char *nome, const QString &titolo,
                        const QKeySequence &tasto, void (CkPersCl::*azione)());
    void AggiornaGriglie();
    void ApriGriglie();
    void SvuotaLavoro();
    void AggiornaBlocco();
    void CalcolaLarghezza();
    void AdattaFinestraPrincipale();
    // The main window grown to `larghezza` twips, inside the free area; never shrunk.
    void allargaPrincipale(long larghezza);
    void LarghezzaTotali();
    check::OpzioniControllo opzioni() const;

    // The boxes.
    void campoEntrato(int indice);
    // One of the client and date boxes has the focus.
    bool casellaConFuoco() const;
    void campoUscito(int indice);
    bool controllaCampo(int indice);
    // Past the gate, the current client is the screen's own.
    bool clienteDelBox();
    // The figures again for the screen's client (a view option changed), past the gate: a box
    // changed or an extract another screen refilled is analysed again first, and once.
    void RielaboraCliente();
    // No client: the boxes and the figures empty together.
    void NessunCliente();
    // A client box emptied and left: the client on the first row of the shown list, none when
    // the list is empty.
    void PrimoClienteElenco();
    // A refused name: both boxes show the screen's client again, whose figures stay.
    void RimettiClienteSchermo();
    void SegnalaErrore();
    void RicercaCampo();
    void sincronizzaCampi(bool daiBox);
    FonteClienti fonteClienti();
    void SpostaCampo(int verso);
    void LeggiPeriodo();
    void ImpostaDataIniziale();

    // The panels' handlers.
    void chkCheCK_Click(int k);
    void chkScSaldo_Click();
    void chkVedi_Click();
    void chkValori_Click();
    void cmbRend_Click();
    void cmdColor_Click(int k);
    void cmdColorSN_Click(int k);
    void cmdGiovane_Click(int k);
    void cmdPP_Click(int k);
    void cmdScSld_Click(int k);
    void cmdScVarz_Click(int k);
    void cmdData_Click(int k);
    void CmdEsci_Click();
    void cmdVediVal_Click();
    void posizionaEtichetteElenco();
    void navigazione(QChar direzione);
    void applicaColoriEsempio();
    void scriviChiave(const QString &chiave, const QString &valore, bool secondario = false);

  public:
    // Controls, named as the screen names them.
    QMenuBar *menu = nullptr;
    QWidget *corpo = nullptr;
    QWidget *pctBase = nullptr;
    std::array<QLineEdit *, 9> Txt{};
    std::array<QPushButton *, 2> cmdData{};
    QPushButton *CmdEsci = nullptr;
    QWidget *pctUpDw1 = nullptr;
    QToolButton *imgPrimo = nullptr;
    QToolButton *imgLeft = nullptr;
    QToolButton *imgRight = nullptr;
    QToolButton *imgUltimo = nullptr;
    std::array<QLabel *, 3> LbRec{};
    std::array<QLabel *, 2> Label1{}; // the two "/"
    std::array<QLabel *, 3> LbTitolo{};
    std::array<QLabel *, 2> LbTitAll{};
    QWidget *Picture1 = nullptr;
    QWidget *pctLine = nullptr;
    std::array<grid::DataGrid *, 3> TDBGrid1{};
    QWidget *PctGrdCli = nullptr;
    grid::DataGrid *TDBGridCli = nullptr;
    std::array<QPushButton *, 2> cmdGrdCli{};
    QPushButton *cmdVediVal = nullptr;
    QLabel *lbAlcPrf = nullptr;
    QLabel *lbAllloc = nullptr;
    QLabel *MsgAspetta = nullptr;
    QLabel *MsgNCli = nullptr;

    QFrame *pctParam = nullptr;
    QCheckBox *chkMarry = nullptr;
    std::array<QCheckBox *, 5> chkCheCK{};
    QCheckBox *chkScSaldo = nullptr;
    QComboBox *cmbPercAss = nullptr;
    QCheckBox *chkVedi = nullptr;
    QCheckBox *chkValori = nullptr;
    QWidget *pctRend = nullptr;
    QComboBox *cmbRend = nullptr;
    QWidget *pctAdeg = nullptr;
    std::array<QRadioButton *, 2> optAdeg{};
    std::array<QRadioButton *, 2> optMand{};
    std::array<QRadioButton *, 2> optCli{};
    QComboBox *Combo1 = nullptr;
    QPushButton *Command1 = nullptr;

    QFrame *pctColori = nullptr;
    grid::DataGrid *TDBGridColor = nullptr;
    std::array<QPushButton *, 4> cmdColor{};
    std::array<QPushButton *, 2> cmdColorSN{};

    QFrame *pctGiovane = nullptr;
    QLineEdit *txtGgGiovane = nullptr;
    std::array<QPushButton *, 2> cmdGiovane{};

    QFrame *pctPP = nullptr;
    QLabel *lbTitPP = nullptr;
    std::array<QRadioButton *, 2> optPP{};
    std::array<QPushButton *, 3> cmdPP{};

    QFrame *pctScSaldo = nullptr;
    std::array<QLineEdit *, 3> txtScSaldo{};
    std::array<QPushButton *, 3> cmdScSld{};

    QFrame *pctScVarz = nullptr;
    std::array<QLineEdit *, 3> txtScVarz{};
    std::array<QPushButton *, 3> cmdScVarz{};

    QAction *Mu_Fine = nullptr;
    QAction *Mcp_elenco = nullptr;
    QAction *Mcp_Foglio = nullptr;
    QAction *Mcp_scheda = nullptr;
    QMenu *Mcp_Stampe = nullptr;
    QAction *Mcp_stampa = nullptr;
    QAction *Mcp_VarSaldo = nullptr;
    QAction *Mcp_ExpExcel = nullptr;
    QMenu *Mcp_Varie = nullptr;
    QAction *Mcp_appuntamento = nullptr;
    QAction *Mcp_Azione = nullptr;
    QAction *Mcp_GesCli = nullptr;
    QAction *f3 = nullptr;
    QAction *Mcp_sitxcli = nullptr;
    QAction *Mcp_imposta = nullptr;
    QAction *Mcp_Cancel = nullptr;
    QMenu *Mcp_utilita = nullptr;
    QAction *Mcp_param = nullptr;
    QAction *Mcp_Autom = nullptr;
    QAction *Mcp_Alloc = nullptr;
    QAction *Mcp_ModScVarz = nullptr;
    QAction *Mcp_ModScSaldo = nullptr;
    QAction *fte = nullptr;
    QAction *Mcp_TipEc = nullptr;
    QAction *Mcp_TipEcSS = nullptr;
    QAction *Mcp_color = nullptr;
    QMenu *Mcp_BaseRecenti = nullptr;
    QAction *Mcp_DefGG = nullptr;
    QAction *Mcp_Sfondo = nullptr;
    QAction *Mcp_testo = nullptr;
    QAction *Mu_help = nullptr;
    check::IndicatoreScostamento *Picture3 = nullptr;

  private:
    CampiControllo mCampi;
    check::ImpostazioniControllo mImp;
    check::SommeLarghezze mSomme;
    check::Disposizione mDisposizione;
    std::array<grid::DataGridModel *, 3> mModelli{};
    grid::DataGridModel *mModelloClienti = nullptr;
    grid::VariantMatrix mColoriEsempio;
    std::unique_ptr<grid::ArrayGridModel> mModelloColori;

    bool mCaricamento = false;
    int mCampoCorrente = 0;
    std::int32_t mClienteAnalizzato = 0;
    unsigned mAnalisiFatte = 0; // analyses run, so that the gate's own is not repeated
    // The analysed client's limit rows as his analysis read them, for the deletion's check.
    RecordLetto mLimitiLetti;
    std::int32_t mClienteLimitiLetti = 0;
    std::int32_t mCodiceCmdMancante = 0;
    bool mModoElenco = false;
    int mPosizioneElenco = 0;
    int mClientiFuoriLimiti = 0;
    int mNumeroClienti = 0;
    bool mAnalisiAutomatica = false;
    bool mInterrompi = false;
    std::int32_t mDataDal = 0;
    std::int32_t mDataAl = 0;
    std::int32_t mGiorniRecenti = 30;
    std::array<QChar, 3> mControllaSu{};
    int mMandatiTutti = 0;
    bool mEsponiAllocation = false;
    QChar mPercAssoluta;
    QChar mNettoLordo;
    float mScostVarInf = 0, mScostVarSup = 0, mScostSaldoMin = 0, mScostSaldoMax = 0;
    QChar mEsponiValori;
    QString mColoreMinSfondo, mColoreMinTesto, mColoreMaxSfondo, mColoreMaxTesto;
    bool mParametriAperti = false;
    // Leaving the client or date boxes checks nothing until one is entered again (set by the menu
    // items that move away from the boxes without acting on their client).
    bool mSaltaControllo = false;
    bool mModoPerformance = true;
    long mLarghezzaNecessaria = 0;
    int mRigheGruppi = 0;
    long mTopGruppi = 270;
    QString mTestoElenco;
    // Sort state of the client list: the heading clicked and the mouse button (1 left).
    int mColonnaOrdine = 1, mVersoOrdine = 1, mColonnaOrdinePrec = 1, mVersoOrdinePrec = 1;
    QString mCampoOrdine = QStringLiteral("CliRagsoc");
    bool mOrdineAscendente = true;
    QString mColoreRecentiSfondo, mColoreRecentiTesto;
    QColor mColoreColonnaTotale;
    // Back colours of the adjustment columns: mandate and group grids, total grid.
    QColor mSfondoAdeguamento, mSfondoAdeguamentoTotale;
    // The print's heading totals of the last analysis shown.
    std::array<QString, 14> mTCampo{};
    bool mScaricata = false;
    bool m_mostrata = false;
};

// Registers the check screen as start screen 0.
void RegistraSchermiControllo();

} // namespace nivaro
