#pragma once
// The client situation's risk split panel (pctRipRisc) and its pies panel (pctTorta): the risk
// groups' amounts, weights and bar alone (Ctrl+F3) or under the pies (Ctrl+F1), and the pies
// handed to the spreadsheet through "torta.csv" (Ctrl+F2).
#include "statements/StampeSitCliente.h"
#include "statements/engine/RipartizioneRischio.h"

#include <QObject>
#include <array>

class QFrame;
class QLabel;
class QPushButton;

namespace nivaro
{

class SitCliente;

class PannelloRischio : public QObject
{
    Q_OBJECT
  public:
    explicit PannelloRischio(SitCliente &schermo);

    static PannelloRischio *di(SitCliente &schermo);

    // Computes the risk classes without print and shows them on the panel.
    void MostraRipartizioneRischio();
    void Mu_ripRischio_Click();
    void Mu_torta_Click();
    // Writes "torta.csv" in the work folder and opens it with the pies workbook.
    void EsportaTorte();
    // Either exit: both panels hidden, the base back.
    void Esci();

    QLabel *Label7 = nullptr;
    std::array<QLabel *, 2> Label8{};
    std::array<QLabel *, 3> lbRTit{};
    std::array<QLabel *, 3> lbRImp{};
    std::array<QLabel *, 3> lbRperc{};
    std::array<QFrame *, 3> pctPerc{};
    QPushButton *Command1 = nullptr;
    QPushButton *cmdNtorta = nullptr;

  protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

  private:
    void costruisci();
    void mostra(const RipartizioneRischio &r);

    SitCliente &m_schermo;
    StampeSitCliente m_stampe;
    bool m_chiusura = false;
};

// Adds the panel to every client situation built from now on.
void RegistraRipartizioneRischio();

} // namespace nivaro
