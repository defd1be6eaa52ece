#pragma once
// Start screen 4, also opened by the check for its client: one client's acceptance limits, mandate
// by mandate, group by group and for the whole portfolio, typed into three grids over the work
// table WkPersPortafoglio beside the figures of a period, then stored, restored or removed.
#include "data/RecordLetto.h"
#include "data/TabelleLimiti.h"
#include "ui/CampiControllo.h"
#include "ui/Schermata.h"

#include <QChar>
#include <QString>
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <utility>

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
class QToolButton;

namespace grid
{
class DataGrid;
class DataGridModel;
} // namespace grid

namespace nivaro
{

namespace personalizzazione
{
struct OpzioniPortafoglio;
}

class PersPort : public Schermata
{
    Q_OBJECT
  public:
    explicit PersPort(QWidget *parent = nullptr);
    ~PersPort() override;

    std::array<QLineEdit *, 9> Txt{}; // 1 code, 2 name, 3-5 start, 6-8 end
    std::array<QPushButton *, 2> cmdData{};
    QCheckBox *chkMarry = nullptr;
    QComboBox *Combo1 = nullptr;
    QWidget *Picture3 = nullptr;
    QToolButton *imgPrimo = nullptr;
    QToolButton *imgLeft = nullptr;
    QToolButton *imgRight = nullptr;
    QToolButton *imgUltimo = nullptr;
    std::array<QLabel *, 2> LbRec{};
    std::array<QPushButton *, 3> Command1{}; // "&USCITA", "&RIPRISTINA", "&CONFERMA"
    QListWidget *ListCli = nullptr;
    // The item role that holds a ListCli line's client code.
    static constexpr int kRuoloCodice = Qt::UserRole + 1;
    QWidget *Picture1 = nullptr;
    std::array<grid::DataGrid *, 3> TDBGrid1{}; // mandates, groups, total
    std::array<grid::DataGridModel *, 3> DataDB{};
    std::array<QLabel *, 4> LbTitolo{};
    QLabel *lbUltData = nullptr;
    QFrame *pctLine = nullptr;
    QLabel *MsgAspetta = nullptr;
    QMenuBar *menu = nullptr;
    QAction *MuFine = nullptr;
    QAction *MuElenco = nullptr;
    QAction *MuStampa = nullptr;
    QAction *MuAnagrafica = nullptr;
    QAction *MuSituazione = nullptr;
    QAction *MuTipoElenco = nullptr;
    QAction *MuCancel = nullptr;
    QAction *MuAbout = nullptr;

    bool sceltaLibera() const { return mSceltaLibera; }
    bool nonPersonalizzato() const { return mNonPersonalizzato; }
    int posizione() const { return mPosizione; }
    int numClienti() const { return mNumClienti; }
    // The client whose rows the work table holds (0: none).
    std::int32_t clienteCalcolato() const { return mClienteCalcolato; }
    std::int32_t dataFinale() const { return mDataFinale; }

    void LeggiPeriodo();
    void ImpostaDataIniziale();
    void SvuotaLavoro();
    void AzzeraCampi();
    void EstraiMovimenti();
    void ElaboraPortafoglio();
    // Before the figures are computed again over limits typed and not saved: asks, once for the
    // action that started it; false keeps the limits and stops the refill.
    bool lasciaLimiti();
    void CaricaClientiPersonalizzati();
    void MostraListaClienti();
    void MuoviCliente(QChar direzione);
    void Command1_Click(int indice);
    void CancellaPersCliente();
    void StampaPersonalizzazione();
    void SceltaData(int indice);
    void RicercaCampo();
    void Combo1_Click();
    void chkMarry_Click();
    void ListCli_Scelta();
    void Layout();

  protected:
    bool event(QEvent *evento) override;
    bool eventFilter(QObject *oggetto, QEvent *evento) override;
    QLineEdit *casellaCodice() const override { return Txt[1]; }
    QLineEdit *casellaNome() const override { return Txt[2]; }
    bool analizzaClienteCasella() override;
    void clienteCancellato() override;
    bool modificheNonConfermate() override;
    void modificheAbbandonate() override { mLimitiScritti.clear(); }
    void showEvent(QShowEvent *evento) override;
    void resizeEvent(QResizeEvent *evento) override;

  private:
    void impostaTasti();
    // The box entered last has the focus again, unchecked, when another control has it.
    void riprendiCasella();
    static constexpr int kTipoEC = 4; // this screen's slot of gTipoEC
    static inline const QString kTitoloErrore = QStringLiteral("NIVARO - ERRORE");
    static inline const QString kNessunMovimento = QStringLiteral("NESSUN MOVIMENTO PER I DATI IMPOSTATI");
    static inline const QString kSenzaPersonalizzazione = QStringLiteral("CLIENTE SENZA PERSONALIZZAZIONE");
    // Returns, rather than percentages of the portfolio.
    static bool modoRendimento();
    // What the computation of the portfolio takes from the screen and the settings.
    personalizzazione::OpzioniPortafoglio opzioni() const;

    void costruisci();
    void costruisciMenu();
    void costruisciGriglie();
    // The description column as wide as leaves the total grid's last column in view, within its
    // texts' width and its designed one.
    void adattaDescrizione();
    void carica();
    void Attivazione();
    void campoEntrato(int indice);
    void campoUscito(int indice);
    bool ControllaCampo(int indice);
    void SegnalaErrore();
    void ricalcola(bool conEstratto);
    // Stores the grids' limits; false when nothing was stored, after the box that says why.
    bool salvaLimiti();
    void aggiornaGriglie();
    void tastoGriglia(int griglia, QKeyEvent *evento, bool &consumato);
    void doppioClickGriglia(int riga);
    std::int32_t codiceBox() const;
    // The client the screen answers for while it shows none of his figures.
    void clienteSenzaFigure();
    void Caption();

    CampiControllo mCampi;
    bool mSceltaLibera = false;
    bool mAggiornando = false;
    bool mSaltaControllo = false;
    bool mListaInUso = false;
    int mCampoAttivo = 1;
    std::array<std::int32_t, 9> mCodiceEntrata{};
    QChar mNettoLordo = QLatin1Char('N');
    QChar mPercAss = QLatin1Char('I');
    std::int32_t mDataIniziale = 0;
    std::int32_t mDataFinale = 0;
    bool mNonPersonalizzato = false;
    int mPosizione = 0;
    int mNumClienti = 0;
    int mNumGruppi = 0;
    std::int32_t mClienteCalcolato = 0;
    RecordLetto mLimitiLetti; // the stored rows of mClienteCalcolato the grids' limits came from
    personalizzazione::GenitoriLimiti
        mGenitoriLetti; // mClienteCalcolato and his mandates as the grids were computed
    bool mCaricata = false;
    bool mLimitiTenuti = false; // the user kept his limits over the action under way
    // The limit cells typed since the grids were filled or stored, by row and field: the value
    // they held then and the one typed last (none: empty). A value typed back is no change.
    std::map<QString, std::pair<std::optional<double>, std::optional<double>>> mLimitiScritti;
    bool limitiCambiati() const;
    bool mMovimentiEstratti = false;   // the movement table holds the extract of the screen's client
    bool mCaricatoDalCancello = false; // the press being handled loaded another client first
    bool mInApertura = false;          // the first show is loading the screen
};

} // namespace nivaro
