#pragma once
// The movement list of a mandate "ELENCO MOVIMENTI PER MANDATO": the movements its caller extracted
// into its work table (named by gTabMovTemp as the list opens, and kept for every refill and
// hand-over), in the order of a heading click, with the running average cost, present value and
// plus/minus of each row and a summary in the status bar. From it the adviser adds or changes a
// movement, opens the mandate, prints and exports the list. It hands back gDatiModificati (1 when
// a called screen saved), its client, mandate and product.
#include "movements/ModelloElencoMovimenti.h"
#include "movements/engine/ElencoMovimenti.h"
#include "ui/Schermata.h"

#include <array>

class QComboBox;
class QLabel;
class QPushButton;
class QStatusBar;
class QToolButton;

namespace grid
{
class TextGrid;
}

namespace nivaro
{

class EleMovCl : public Schermata
{
    Q_OBJECT
  public:
    explicit EleMovCl(QWidget *parent = nullptr);
    ~EleMovCl() override;

    // 0 "&USCITA", 1 "&STAMPA", 2 "&NUOVO"
    std::array<QPushButton *, 3> CmdR{};
    grid::TextGrid *Grid1 = nullptr;
    QLabel *LbCli = nullptr;
    QLabel *LNome = nullptr;
    QLabel *LbCoin = nullptr;
    QComboBox *CmbCoin = nullptr;
    QLabel *LMarriage = nullptr;
    QLabel *LMandato = nullptr;
    QLabel *lbMerce = nullptr;
    std::array<QLabel *, 3> lbAssic{}; // 0 "sul", 1 "Contr.te", 2 "Assicur."
    QLabel *lbContraente = nullptr;
    QLabel *lbAssicurato = nullptr;
    QLabel *LbNL = nullptr;
    QWidget *Picture2 = nullptr;
    QLabel *LbData = nullptr;
    QLabel *lbIndiceMon = nullptr;
    QWidget *pctCambio = nullptr;
    QLabel *lbMon = nullptr;
    QLabel *lbCmb = nullptr;
    QLabel *lbIndiceEur = nullptr;
    QStatusBar *StatusBar1 = nullptr;
    std::array<QLabel *, 5> Pannelli{};
    QToolButton *cmd1 = nullptr; // the status-bar panel that exports the grid

    const ModelloElencoMovimenti &modello() const { return m_modello; }
    const movimenti::ElencoMovimenti &elenco() const { return m_elenco; }
    std::int32_t clienteIngresso() const { return m_clienteIngresso; }
    int colonnaOrdine() const { return m_colonna; }
    int bottoneOrdine() const { return m_bottone; }

    void RiempiElencoMovimenti();
    void AggiornaBarraStato();
    void LeggiIntestatari();
    void StampaElencoMovimenti();
    // A heading click: the column under the pointer (-1 for none) and the button.
    void intestazioneCliccata(int colonna, Qt::MouseButton bottone);

  protected:
    void showEvent(QShowEvent *evento) override;
    void resizeEvent(QResizeEvent *evento) override;
    void done(int risultato) override;
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

  private:
    void costruisci();
    void carica();
    void mostraRighe();
    // The entry screen on a movement (0: a new one); true when it saved, the list filled again.
    bool apriMovimento(std::int32_t codice);
    void nuovo();
    void cambia(int riga);
    void apriMandato();
    bool mandatoDelCliente(const QString &mandato) const;
    void esporta();

    ModelloElencoMovimenti m_modello;
    movimenti::ElencoMovimenti m_elenco;
    std::int32_t m_clienteSchermo = 0;
    QString m_tabella; // the work table handed over when the list opened
    std::int32_t m_clienteIngresso = 0;
    long m_dataValutazione = 0;
    int m_colonna = int(movimenti::ColonnaElenco::Data);
    int m_bottone = movimenti::kBottoneSinistro;
    bool m_modificato = false;
    bool m_caricata = false;
};

} // namespace nivaro
