#pragma once
// Start screen 1: one client's holdings, initial against current, mandate by mandate, with the
// client's totals in the status bar, the drill-down to a mandate's movements or a product's
// average cost, and the print.
#include "personalisation/engine/PatrimonioCliente.h"
#include "ui/Schermata.h"

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;

namespace grid
{
class TextGrid;
}

namespace nivaro
{

struct ClienteTrovato;

class PersCliente : public Schermata
{
    Q_OBJECT
  public:
    explicit PersCliente(QWidget *parent = nullptr);

    std::array<QLineEdit *, 9> Txt{}; // 1 code, 2 name, 3-5 start, 6-8 end
    std::array<QPushButton *, 2> cmdData{};
    std::array<QPushButton *, 2> CmdRp{}; // 0 "&USCITA", 1 "&STAMPA"
    QCheckBox *Check1 = nullptr;
    grid::TextGrid *Grid1 = nullptr;
    QLabel *MsgAspetta = nullptr;
    QStatusBar *StatusBar1 = nullptr;
    std::array<QLabel *, 5> Pannelli{};

    // The last fill that found movements: what the print reads.
    const Patrimonio &patrimonio() const { return m_patrimonio; }
    long dataIniziale() const { return m_dataIniziale; }
    long dataFinale() const { return m_dataFinale; }

    void LeggiPeriodo();
    void ImpostaDataIniziale();
    void EstraiMovimenti();
    // `identita`: the client's row as the screen analysed him, for a refill of the same client; 0
    // for the row under the box's code now (a client just typed).
    void RiempiGriglia(long long identita = 0);
    // Each column as wide as its widest text, never narrower than its width in twips.
    void AdattaColonne();
    void StampaPatrimonio();
    void SceltaData(int indice);

  protected:
    void showEvent(QShowEvent *evento) override;
    QLineEdit *casellaCodice() const override { return Txt[1]; }
    QLineEdit *casellaNome() const override { return Txt[2]; }
    bool analizzaClienteCasella() override;
    void clienteCancellato() override;
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

  private:
    void impostaTasti();
    void carica();
    void controllaCampo(int n);
    int errorCampo(int n);
    // Box n's check, its error shown; false when it failed.
    bool campoValido(int n);
    void ricalcola();
    void campoPrecedente();
    void campoSuccessivo();
    void vaiAlCampo();
    void doppioClickGriglia(int riga);
    void scriviStato();
    std::int32_t codiceBox() const;

    long m_dataIniziale = 0;
    long m_dataFinale = 0;
    Patrimonio m_patrimonio;
    std::vector<std::array<QString, 12>> m_celle; // the rows of the last fill, as shown
    bool m_aggiornando = false;
    bool m_caricata = false;
    int m_campoAttivo = 1; // the box that has, or last had, the focus
    int m_xMouse = 0;
};

} // namespace nivaro
