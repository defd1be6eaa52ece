#pragma once
// The product catalogue "GESTIONE PRODOTTI": searches the products by code or description under
// the "Chiusi" and company filters, hands the picked code back (PassaggioProdotti), and opens a
// product in its detail panel to edit it. Its settings live for the whole run (StatoGesProd).
#include "data/RecordLetto.h"
#include "platform/dao/Dao.h"
#include "platform/grid/GridColumn.h"
#include "products/engine/DettaglioProdotto.h"
#include "products/engine/ElencoProdotti.h"
#include "products/engine/Prodotto.h"
#include "ui/Schermata.h"

#include <array>
#include <optional>
#include <utility>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace grid
{
class DataGrid;
}

namespace nivaro
{

class CampoData;
class ModelloProdotti;
class ModelloRipartizione;

class GesProd : public Schermata
{
    Q_OBJECT
    // For the callers that set it on the screen before it shows; the same as PassaggioProdotti.
    Q_PROPERTY(int Azione READ azione WRITE impostaAzione)
  public:
    explicit GesProd(QWidget *parent = nullptr);
    ~GesProd() override;

    int azione() const;
    void impostaAzione(int azione);

    // False when the product table could not be opened: there is nothing to show.
    bool caricata() const { return m_merci.isOpen(); }
    int modo() const { return m_modo; }
    bool diretto() const { return m_diretto; }
    bool nuovoProdotto() const { return m_nuovo; }
    const OrdineProdotti &ordine() const { return m_ordine; }
    bool inDettaglio() const;

    // Closes the product table.
    void ChiudiMerci();

    // List view.
    QFrame *Picture1 = nullptr;
    QLabel *Lcod = nullptr;
    QLineEdit *CodTab = nullptr;
    QLabel *Ldesc = nullptr;
    QLineEdit *DescTab = nullptr;
    std::array<QPushButton *, 3> cmdRt{};
    QCheckBox *chkClose = nullptr;
    QCheckBox *Check1 = nullptr;
    QGroupBox *frmDitta = nullptr;
    std::array<QCheckBox *, 2> chkDitta{};
    QPushButton *cmdDitta = nullptr;
    QPushButton *cmdExcel = nullptr;
    grid::DataGrid *TDBGrid2 = nullptr;
    ModelloProdotti *dataProd = nullptr;

    // Detail view; Txt[0] is unused, the boxes keep their numbers 1 to 22.
    QFrame *Picture2 = nullptr;
    QLineEdit *Cod2 = nullptr;
    QLineEdit *TxtNC = nullptr;
    QCheckBox *chkVovovu = nullptr;
    QLineEdit *Des2 = nullptr;
    QPushButton *cmdCateg = nullptr;
    QComboBox *cmbCateg = nullptr;
    QPushButton *cmdGruppi = nullptr;
    QComboBox *cmbGruppi = nullptr;
    QComboBox *cmbBuoniCattivi = nullptr;
    QComboBox *cmbIndici = nullptr;
    QComboBox *cmbInvEff = nullptr;
    QComboBox *Combo3 = nullptr;
    std::array<QLineEdit *, 23> Txt{};
    std::array<CampoData *, 3> dateDettaglio{};
    std::array<QPushButton *, 3> cmdData{};
    QPushButton *Command1 = nullptr;
    std::array<QLabel *, 2> lbFee{};
    QLabel *lbTot = nullptr;
    std::array<QPushButton *, 4> CmdT{};
    // The category split.
    grid::DataGrid *TDBGrid1 = nullptr;
    ModelloRipartizione *Data1 = nullptr;

  protected:
    // Enter always has a use here, whatever has the focus: the list's row from the list, the next
    // box as Down from a detail box, else on as Tab. A focused button is not pressed by it.
    bool invioDelloSchermo() const override { return true; }
    bool tastiSchermo(QKeyEvent *evento, int codiceTasto, int shift) override;
    bool eventFilter(QObject *oggetto, QEvent *evento) override;
    void showEvent(QShowEvent *evento) override;
    void resizeEvent(QResizeEvent *evento) override;
    void done(int risultato) override;

  private:
    // The list view's smallest size, in twips.
    static constexpr long kMinLarghezza = 11000, kMinAltezza = 5300;

    // List view (GesProd.cpp).
    void costruisciElenco();
    void carica();
    bool ApriMerci();
    QLineEdit *casellaVisibile() const;
    void FiltraElenco(const QString &testo, RicercaProdotti ricerca);
    void rieseguiElenco();
    void AggiornaPulsanti();
    void casellaEntrata(QLineEdit *box);
    void casellaLasciata(QLineEdit *box, QWidget *verso, Qt::FocusReason motivo);
    void premiRt(int indice);
    void grigliaEntrata();
    void prendiRiga();
    void intestazione(int colonna, Qt::MouseButton bottone);
    void cliccaDitta(int indice);
    void cambiaDitta();
    void interrogaFiltri();
    void NormalizzaFinanziaria();

    // Detail view (GesProdDettaglio.cpp).
    void costruisciDettaglio();
    void caricaListeDettaglio();
    void PulisciDettaglio();
    bool CaricaProdotto(const QString &codice);
    void entraDettaglio();
    void MostraDettaglio(bool dettaglio);
    void esciDettaglio();
    void scegliData(int indice);
    void apriScheda();
    void CalcolaFee();
    void spostaCampo(int passo);
    // Enter, the arrows and Delete, by the control that has the focus and the box entered last.
    void impostaTasti();
    int campoCorrente() const;

    // Checks and commands of the detail (GesProdComandi.cpp).
    ModuloProdotto modulo() const;
    void controllaCampo(int campo);
    void SegnalaErrore(const ErroreCampo &errore);
    bool controllaPeriodo();
    void categoriaLasciata();
    void ScegliValuta();
    void apriCategorie();
    void apriGruppi();
    void CaricaCategorie();
    void CaricaGruppi();
    void conferma();
    void elimina();
    void duplica();
    void nuovoCodiceLasciato();
    void caricaRipartizione(const QString &codice);
    void CalcolaTotaleRipartizione();
    grid::WriteCheck primaDiScrivere(int riga, int colonna, grid::RowValues &valori);
    void ripartizioneLasciata();

    dao::Recordset m_merci;
    ModelloProdotti *m_modello = nullptr;
    int m_modo = 0;
    bool m_diretto = false;
    bool m_nuovo = false;
    bool m_caricamento = true;
    bool m_uscita = false;       // a mouse press on a list button, tick box or the exit: the search
                                 // boxes' next leave is not handled
    bool m_griglia = false;      // the list grid has the focus
    bool m_dallaGriglia = false; // the list grid gave the focus to cmdRt(1): its press picks the row
    bool m_direttoFatto = false;
    OrdineProdotti m_ordine;
    QString m_testo;
    RicercaProdotti m_ricerca = RicercaProdotti::Codice;
    QSize m_dimensioneElenco;
    float m_percSpesePredefinita = 0;
    std::optional<Prodotto> m_prodotto; // the product last loaded into the detail
    RecordLetto m_prodottoLetto;        // its row as loaded, checked by the save
    // The period and its unit as the stored row filled them: the save checks them only once the
    // user changed either (what another program stored, untouched, refuses no other change).
    std::optional<std::pair<QString, int>> m_periodoCaricato;
    std::int32_t m_scadenza = 0; // maturity of the last product found (the currency lookup's date)
    bool m_segnala = false;      // a field error is being shown: its focus return keeps the number
    bool m_rifiutata = false;    // the split grid's last store was refused
};

} // namespace nivaro
