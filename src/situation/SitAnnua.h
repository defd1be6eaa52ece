#pragma once
// One client's portfolio year by year: flows, balances, gains and rates of return of every year
// from the first movement to this year, with an optional totals row, a print and an export.
#include "situation/engine/SituazioneAnnua.h"
#include "ui/Schermata.h"

#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace grid
{
class TextGrid;
}

namespace nivaro
{

class SitAnnua : public Schermata
{
    Q_OBJECT
  public:
    explicit SitAnnua(QWidget *parent = nullptr);

    // The statement-type index (of gTipoEC) the figures use; set before the screen is shown.
    void setPlLtipoElenco(int indice) { m_tipoElenco = indice; }
    int tipoElenco() const { return m_tipoElenco; }
    // The portfolio return the build calls; calcolaTirCliente unless a test puts another.
    void impostaFunzioneTir(FunzioneTirCliente tir) { m_tir = std::move(tir); }

    std::array<QLineEdit *, 3> Txt{}; // 1 code, 2 name
    QComboBox *Combo1 = nullptr;
    QCheckBox *chkTotali = nullptr;
    QCheckBox *Check1 = nullptr;
    QCheckBox *CheckClose = nullptr;
    std::array<QPushButton *, 3> CmdRp{};
    QToolButton *cmdExcel = nullptr;
    QWidget *pctDate = nullptr;
    QLabel *lbInizio = nullptr;
    QLabel *lbUltimo = nullptr;
    QLabel *MsgAspetta = nullptr;
    grid::TextGrid *TDBGrid1 = nullptr;

    // The rows of the last build, as PrtCorpo holds them.
    const std::vector<RigaAnnua> &righe() const { return m_righe; }

    void LeggiDateSituazione();
    void CalcolaSituazioneAnnua();
    void StampaSituazioneAnnua();
    void EsportaFoglio();
    void TipoElenco();

  protected:
    void showEvent(QShowEvent *evento) override;
    void done(int risultato) override;
    bool eventFilter(QObject *oggetto, QEvent *evento) override;
    QSize dimensioneContenuto() const override;
    QLineEdit *casellaCodice() const override { return Txt[1]; }
    QLineEdit *casellaNome() const override { return Txt[2]; }
    bool analizzaClienteCasella() override;

  private:
    void impostaTasti();
    void carica();
    void impostaTitolo();
    void controllaCampo(int n);
    // Checks box n as leaving it would: 0 when it names a client (or none), -1 when several names
    // matched and none was picked, else the error it showed.
    int clienteDellaCasella(int n, int *trovati = nullptr);
    void ricalcola();
    void nettoLordoScelto();
    void riempiGriglia();
    bool codiceNumerico() const;

    int m_tipoElenco = 0;
    FunzioneTirCliente m_tir;
    std::vector<RigaAnnua> m_righe;
    std::int32_t m_primoMovimento = 0;
    std::int32_t m_fineAnni = 0;
    bool m_inCaricamento = false;
    // The box entered last: 0 the net/gross choice, 1 the client code, 2 the client name.
    int m_casellaCorrente = 1;
    bool m_caricata = false;
    bool m_marriageIniziale = false;
    std::uint8_t m_mostraChiusiIniziale = 0;
    QString m_nettoLordoIniziale;
};

} // namespace nivaro
