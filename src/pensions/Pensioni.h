#pragma once
// The pension situation of one client, "SITUAZIONE FONDI PENSIONE": client and period boxes,
// net or gross, closed positions, and the grid of the client's pension funds valued over the
// period, with the base-data panel of a fund. Opened from the client situation it values its
// first view on that screen's movement work table; its own extractions go to "MovPensione".
#include "pensions/engine/ColonneFondi.h"
#include "pensions/engine/GrigliaFondi.h"
#include "platform/dao/Recordset.h"
#include "ui/Schermata.h"

#include <array>
#include <cstdint>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QAction;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;

namespace grid
{
class TextGrid;
}

namespace nivaro
{

class CampoData;
class PannelloDatiBase;
class PannelloFlottante;

// The screen's own values, kept together.
struct StatoPensioni {
    bool inCaricamento = false;
    bool giaAttivato = false;
    bool fondiAperto = false;
    int tipoPeriodo = 0;
    std::int32_t periodoDal = 0, periodoAl = 0;
    std::int32_t dataUltimiPrezzi = 0;
    std::int32_t dataPrimoMovimento = 0;
    std::int32_t dataInizioEffettiva = 0, dataFineEffettiva = 0;
    bool stampaPossibile = false;
    // The last extraction failed: the work table still holds the previous period, not this one.
    bool estrazioneFallita = false;
    std::uint8_t datiModificati = 0;
    std::uint8_t pesoSuSaldo = 0;
    std::uint8_t tipoDettaglio = 0; // the movement type of the detail print (Combo2's index)
    QString nomeLayout;
    LayoutFondi layout;
    bool colonneSaldoIniziale = false; // the columns were laid out with an opening balance
    double totSaldo = 0, totSaldoIniziale = 0;
    std::vector<QString> mandatiRighe; // each grid row's mandate, row 1 first; "" off the fund rows
    GrigliaFondi griglia;              // the last fill, with the sums the print heading takes
};

class Pensioni : public Schermata
{
    Q_OBJECT
  public:
    explicit Pensioni(QWidget *parent = nullptr);
    ~Pensioni() override;

    const StatoPensioni &stato() const { return m_s; }

    std::array<QLineEdit *, 9> Txt{}; // 1 code, 2 name, 3-5 from-date, 6-8 to-date
    CampoData *dataDal = nullptr;
    CampoData *dataAl = nullptr;
    QComboBox *Combo1 = nullptr;
    QCheckBox *CheckClose = nullptr;
    QLabel *lbEta = nullptr;
    QPushButton *CmdRp = nullptr;
    grid::TextGrid *Grid1 = nullptr;
    grid::TextGrid *TDBGrid1 = nullptr; // the client's open interventions
    QLabel *MsgAspetta = nullptr;
    // Where the grid stands when the client has no pension fund to show for the period.
    QLabel *lbNessunFondo = nullptr;
    PannelloDatiBase *pctNoteMand = nullptr;
    // The print panel of the movement detail: its title, the movement type and its two buttons.
    PannelloFlottante *Picture1 = nullptr;
    QLabel *lbStampe = nullptr;
    QComboBox *Combo2 = nullptr;
    QPushButton *PrtSI = nullptr;
    QPushButton *PrtNO = nullptr;
    // The save panel: the short name of the file and its two buttons.
    PannelloFlottante *pctMemo = nullptr;
    QLineEdit *Text1 = nullptr;
    std::array<QPushButton *, 2> cmdMemo{};

    QMenuBar *menu = nullptr;
    QAction *Mp_Uscita = nullptr;
    QAction *Mp_Scheda = nullptr;
    QMenu *Mp_Storico = nullptr;
    QMenu *Mp_Stampe = nullptr;
    QMenu *Mp_Foglio = nullptr;
    QMenu *Mp_Varie = nullptr;
    QAction *Mp_SitFondi = nullptr;
    QAction *Mp_DettMov = nullptr;
    QAction *Mp_Memorizza = nullptr;
    QAction *Mp_Richiama = nullptr;
    QAction *Mp_CopiaMand = nullptr;
    QAction *Mp_CopiaMandInv = nullptr;
    QAction *Mp_CopiaMov = nullptr;
    QAction *Mp_ChkPort = nullptr;
    QAction *Mp_Appuntamento = nullptr;
    QAction *Mp_Intervento = nullptr;
    QAction *Mp_Anagrafica = nullptr;
    QAction *Mp_LireEuro = nullptr;
    QAction *Mp_SitCliente = nullptr; // "&Situazione Cliente", only when opened without a client
    QAction *Mp_Layout = nullptr;

    // The client's open interventions beside its boxes, in their colours; hidden when none.
    void ElencaInterventi();
    // Which menus the current client and the valuation allow.
    void ImpostaMenuPensioni();
    // The layout editor on this screen's layouts; the grid is rebuilt when the layout changed.
    void CambiaLayout();
    // A called screen's refresh request (gDatiModificati): the period is proposed again and the
    // situation valued without a new extraction.
    void RiceviModifiche();
    // Prints the situation ("Pensioni") or, with `dettaglio`, the movements of its funds of the
    // chosen type ("sitxclid").
    void StampaFondi(bool dettaglio);
    // Writes the grid as the saved situation "SfP" named by the save panel's box; false when the
    // name was refused or the file could not be written, and the panel stays for another try.
    bool MemorizzaSituazionePensioni();
    // The base-data panel of a grid row's mandate, placed under the row.
    void ApriDatiBase(int riga, const QString &nomeFondo, const QString &dataInizio);
    // A double click: the position column lists the mandate's movements, the fund-name column
    // opens its base data; nothing elsewhere or off the fund rows.
    void doppioClick(int riga, int colonna);

  protected:
    QSize dimensioneContenuto() const override;
    void changeEvent(QEvent *evento) override;
    // Enter moves on (to the next box, or as Tab) whatever has the focus, except while the print
    // choices are shown: there it is the focused button's click.
    void impostaTasti();
    bool tastiSchermo(QKeyEvent *evento, int codiceTasto, int shift) override;
    // The box entered last, and the net/gross list taking the focus.
    bool eventFilter(QObject *oggetto, QEvent *evento) override;
    QLineEdit *casellaCodice() const override { return Txt[1]; }
    QLineEdit *casellaNome() const override { return Txt[2]; }
    bool analizzaClienteCasella() override;
    void done(int risultato) override;

  private:
    static inline const QString kTitolo = QStringLiteral("SITUAZIONE FONDI PENSIONE");
    static inline const QString kNessunFondo = QStringLiteral("NESSUN FONDO PENSIONE PER I DATI IMPOSTATI");
    static inline const QString kMovPensione = QStringLiteral("MovPensione");
    static inline const QString kParametri = QStringLiteral("PARAMETRI");
    static constexpr int kTastoF3 = 114, kTastoF6 = 117, kTastoF7 = 118, kTastoF8 = 119, kTastoF9 = 120,
                         kTastoF11 = 122;

    void costruisci();
    void costruisciMenu();
    void costruisciMemo();
    void costruisciStampe();
    void apriMemo();
    void mostraErrore(const QString &testo);
    void cambiaValuta();
    void situazioneCliente();
    void carica();
    void Attivazione();
    void ImpostaColonne();
    // The client's first movement is before the period's effective start.
    bool conSaldoIniziale() const;
    void LeggiPeriodoFondi();
    void ProponiPeriodo();
    void EstraiMovimentiFondi();
    void ValutaFondi();
    void RiempiGrigliaFondi();
    // While the valuation runs the grid is hidden and its print items wait for it.
    void attendiGriglia();
    // No valuation rows: nothing of the last fill stays behind the hidden grid, and nothing to print.
    void svuotaGriglia();
    void aggiornaTitolo();
    void controllaCliente(int casella);
    void controllaData(int casella);
    void calendario(int indice);
    void nettoLordo();
    // Enter by the box entered last: on to the next box that can take the focus, as Tab after the
    // last amount of the base data or after the net/gross list.
    void invio();
    // Box 1 to 17: the client and period boxes, then the base-data panel's notes and amounts.
    QWidget *casella(int indice) const;
    void mostraEta();
    bool senzaCliente() const;

    // The client's record when the figures were fixed for him: what a saved situation names.
    void fissaFigure(std::int32_t codice);
    long long m_identitaCliente = 0;
    // The box (1 to 17) entered last; 0 while the net/gross list had the focus last.
    int m_campoCorrente = 1;
    StatoPensioni m_s;
    dao::Recordset m_rsFondi;
    QString m_titolo;
    QString m_tabMovChiamante; // the opener's movement work table, given back on closing
    QString m_tabella;         // the table the figures come from: the opener's until the screen extracts
};

} // namespace nivaro
