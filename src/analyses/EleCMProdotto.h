#pragma once
// The average cost of every holder's mandate in one product against a reference cost and a band,
// with the gain at the current index and the invested capital, and its print.
#include "analyses/engine/CostoMedio.h"
#include "ui/Schermata.h"

#include <QStringList>
#include <array>
#include <cstdint>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace grid
{
class TextGrid;
}

namespace nivaro
{

class EleCMProdotto : public Schermata
{
    Q_OBJECT
  public:
    explicit EleCMProdotto(QWidget *genitore = nullptr);
    ~EleCMProdotto() override;

    void ElencoCostoMedio();
    void StampaCostoMedio();

    // The rows of the last build, as the grid shows them.
    const std::vector<RigaCostoMedio> &righe() const { return m_righe; }
    int primoCampo() const { return m_primoCampo; }
    double indiceAttuale() const { return m_indice; }

    std::array<QLineEdit *, 5> Txt{}; // 1 product, 2 current index, 3 reference cost, 4 deviation
    QLabel *DesMer = nullptr;
    QComboBox *Combo1 = nullptr;
    QPushButton *cmdElabora = nullptr;
    std::array<QPushButton *, 2> CmdRp{}; // 0 "&USCITA", 1 "&STAMPA"
    QLabel *MsgAspetta = nullptr;
    grid::TextGrid *Grid1 = nullptr;

  protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override;
    void resizeEvent(QResizeEvent *evento) override;
    void done(int risultato) override;

  private:
    void ControllaCampo(int n, bool mostraErrore = true);
    // The product of box 1 looked up: its description, index and cost fill the screen; false (and
    // the box's message when asked) for a blank code or one the products table does not hold.
    bool leggiProdotto(bool mostraErrore);
    void CercaCampo();
    void spostaCampo(int verso);
    void impostaTasti();

    std::vector<RigaCostoMedio> m_righe;
    int m_campoCorrente = 1;
    int m_primoCampo = 1;
    double m_indice = 0;
    // The product and figures the boxes show, as the list compares them.
    QStringList chiaveElenco() const;
    QStringList m_elencoDi;  // chiaveElenco of the list in the grid
    QString m_prodottoLetto; // the code the description, index and cost shown are of
    bool m_inCaricamento = false;
    // What the opener had: the opening clears them, the closing gives them back.
    std::int32_t m_clienteChiamante = 0;
    QString m_mandatoChiamante;
};

} // namespace nivaro
