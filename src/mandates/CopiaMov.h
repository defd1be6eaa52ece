#pragma once
// The movement copy: a client's movements of a period, of every mandate he holds or of one, listed
// and written again with new codes on a fictitious client, into new mandates or a chosen one.
#include "mandates/engine/ElencoCopiaMovimenti.h"
#include "ui/Schermata.h"

#include <array>
#include <cstdint>
#include <optional>

class QComboBox;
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

class CopiaMov : public Schermata
{
    Q_OBJECT
  public:
    explicit CopiaMov(QWidget *parent = nullptr);
    ~CopiaMov() override;

    std::array<QLineEdit *, 12> Txt{}; // 1 client, 2 name, 3-5 from, 6-8 to, 9 target, 10 its name,
                                       // 11 suffix
    std::array<QPushButton *, 2> cmdData{};
    QPushButton *CmdRp = nullptr;
    QPushButton *cmdCopia = nullptr;
    QComboBox *cmbMandati = nullptr;
    QComboBox *cmbNewMand = nullptr;
    QWidget *pctNewCli = nullptr;
    QLabel *lbCoda = nullptr;
    grid::TextGrid *Grid1 = nullptr;
    QLabel *MsgAspetta = nullptr;
    QStatusBar *StatusBar1 = nullptr;
    QLabel *Pannello = nullptr;

    void CaricaMandati();
    void CaricaMovimenti();
    void Duplica();

  protected:
    QSize dimensioneContenuto() const override;
    void showEvent(QShowEvent *evento) override;
    void done(int risultato) override;
    bool tastiSchermo(QKeyEvent *evento, int codiceTasto, int shift) override;

  private:
    void carica();
    void leggiPeriodo();
    std::int32_t codiceBox(int i) const;
    QString mandatoOrigine() const;
    QString mandatoDestinazione() const;
    int erroreDi(int n);
    void controllaCampo(int n);
    void sceltaData(int indice);
    void doppioClick(int riga);
    void primoCampo();
    void rimettiPeriodo();

    bool m_caricata = false;
    bool m_aggiornando = false;
    bool m_dopoErrore = false;
    bool m_periodoRimesso = false;
    std::int16_t m_tipoPeriodo = 0;
    std::int16_t m_annoPeriodo = 0;
    long m_dal = 0;
    long m_al = 0;
    int m_campoAttivo = 1;
    int m_xMouse = 0;
    std::optional<CriteriCopiaMovimenti> m_criteri; // of the last list that found movements
};

} // namespace nivaro
