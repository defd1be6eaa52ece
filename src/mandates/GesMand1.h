#pragma once
// "GESTIONE CARATTERISTICHE DEI MANDATI": one mandate as one client holds it (gCodMandato,
// gCodCliente). Its panels follow the mandate type: the general data, the periodic-payment plan,
// the current account, and the coupon panel over them. Boxes are checked when left; the four
// command buttons confirm, leave, delete or unlink, and drop the marriage link. The caller's
// current client is given back when the screen closes.
#include "data/ClienteSalvato.h"
#include "mandates/engine/ComandiMandato.h"
#include "mandates/engine/ControlliMandato.h"
#include "mandates/engine/ModuloMandato.h"
#include "ui/Schermata.h"

#include <QStringList>
#include <array>
#include <cstdint>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace nivaro
{

class PannelloCedole;

class GesMand1 : public Schermata
{
    Q_OBJECT
  public:
    explicit GesMand1(QWidget *parent = nullptr);
    ~GesMand1() override;

    // Box i (1 to 84): a line box, or a note box (32, 84).
    QWidget *Txt(int i) const { return m_txt.at(static_cast<std::size_t>(i)); }
    QLineEdit *casella(int i) const;
    QString testo(int i) const;
    void impostaTesto(int i, const QString &testo);

    QLabel *lbMandato = nullptr;
    QLabel *lbCodIsin = nullptr;
    QLineEdit *TxtCodCli = nullptr;
    QLineEdit *TxtNomeCli = nullptr;
    QLineEdit *TxtDescrProd = nullptr;
    QComboBox *cmbTipoMand = nullptr;
    QComboBox *cmbPercor = nullptr;
    QComboBox *cmbPeriodo = nullptr;
    QComboBox *cmbStato = nullptr;
    std::array<QComboBox *, ModuloMandato::kRighePac> cmbTipo{};
    std::array<QComboBox *, ModuloMandato::kRighePac> cmbPac{};
    QPushButton *cmdTipo = nullptr;
    QPushButton *Command1 = nullptr;
    QPushButton *cmdPercorso = nullptr;
    QPushButton *cmdProdotto = nullptr;
    QPushButton *cmdDalProd = nullptr;
    QPushButton *cmdCreaCedole = nullptr;
    QPushButton *cmdTipiPrel = nullptr;
    QPushButton *cmdPassword = nullptr; // shows the password while held
    std::array<QPushButton *, 4> cmdData{};
    std::array<QPushButton *, 4> CmdI{};
    QCheckBox *chkDAS = nullptr;
    QCheckBox *chkClose = nullptr;
    QFrame *Picture1 = nullptr;
    QFrame *pctPAC = nullptr;
    QFrame *pctContoCorr = nullptr;
    PannelloCedole *PctCedole = nullptr;

    // The box that has the focus (0: none or a combo), the pending field error (0: none).
    int casellaCorrente() const { return m_corrente; }
    int erroreInSospeso() const { return m_errore; }
    const ProdottoMandato &prodotto() const { return m_prodotto; }
    // Opened on the blank row of a mandate just created: until it is confirmed, leaving asks.
    void segnaMandatoNuovo() { m_nuovo = true; }

  protected:
    bool modificheNonConfermate() override;
    // A new mandate let go: its bare row leaves the book.
    void modificheAbbandonate() override;
    bool eventFilter(QObject *oggetto, QEvent *evento) override;
    void done(int risultato) override;

  private:
    // Construction.
    void costruisci();
    void impostaTasti();
    // The box that has the focus; 0: none.
    int casellaColFuoco() const;
    void costruisciTesta();
    void costruisciGenerale();
    void costruisciPiano();
    void costruisciContoCorrente();
    void costruisciComandi();
    QLineEdit *nuovaCasella(QWidget *genitore, int i, int lunghezza, double x, double y, double larghezza);

    // Loading and the form.
    void carica();
    void leggiMandato();
    QStringList fotografia() const;
    void daSchermo();
    void aSchermo();
    void riempiCombo(QComboBox *combo, const ComboModulo &voci);
    void mostraProdotto();
    void applicaLayout();
    void tipoCambiato();

    // Boxes.
    void entrato(int i);
    void lasciato(int i);
    // Text dropped into box i, which the focus is not in: its check, the focus left where it is.
    void rilasciato(int i);
    void ricercaCampo(int i);
    RicercheControlli ricerche();
    EsitoNome cercaNome(int casella, const QString &nome);
    // The linked holder box 2 shows now is the one the save writes: his row is kept.
    void marriageMostrato();
    bool puoFuoco(int i) const;
    void vaiA(int i);
    void periodoLasciato();
    void periodoScelto();
    void dataScelta(int n);
    void datiProdotto();
    void tipiPrelievo();
    void percorsi();
    void tipiMandato();
    // The current account's balance movement (box 9) in the movement entry screen, real movements only.
    void apriMovimentoSaldo();
    // Box i takes at most `limite` typed characters; a longer text the program puts in stays whole.
    void limitaCasella(int i, int limite);

    // Command buttons.
    void comando(int indice);
    void dopoComando(const EsitoComando &esito);

    std::array<QWidget *, ModuloMandato::kCaselle + 1> m_txt{};
    ModuloMandato m_modulo;
    ProdottoMandato m_prodotto;
    ClienteSalvato m_clienteChiamante;
    std::int32_t m_cliente = 0;
    int m_cointestatari = 0;
    int m_corrente = 0;
    int m_errore = 0;
    bool m_caricamento = false;
    bool m_nuovo = false;
    QStringList m_caricato; // the boxes, lists and ticks as loaded or stored
    bool m_contoCorrente = false;
    bool m_senzaRata = false;
    QString m_precedente;
    QString m_periodoCaricato; // ManPeriodo as loaded: a current account's balance movement
};

} // namespace nivaro
