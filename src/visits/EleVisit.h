#pragma once
// The list of clients by last visit " ELENCO DELLE VISITE AI CLIENTI": the clients whose last visit
// falls in a period, with their visits newest first, or those never visited; open or closed ones.
// A click on a row opens the client's situation, record or visit log, a click on a heading sorts;
// the list prints and exports.
#include "ui/Schermata.h"
#include "visits/engine/ElencoVisite.h"

#include <array>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace grid
{
class TextGrid;
}

namespace nivaro
{

class PannelloFlottante;

class EleVisit : public Schermata
{
    Q_OBJECT
  public:
    explicit EleVisit(QWidget *parent = nullptr);

    QCheckBox *chkChiusi = nullptr;
    QCheckBox *chkNonVisitati = nullptr;
    QCheckBox *chkMarry = nullptr;
    QGroupBox *Frame1 = nullptr;             // "Ultima visita"
    std::array<QLineEdit *, 7> Txt{};        // 1 to 6
    std::array<QPushButton *, 2> cmdData{};  // the ">" buttons
    std::array<QPushButton *, 4> Command1{}; // "&USCITA", "&ESTRAI", "&STAMPA", "&LAYOUT"
    QPushButton *CmdExcel = nullptr;
    PannelloFlottante *pctLayOut = nullptr;
    std::array<QCheckBox *, 5> chkCol{};
    std::array<QRadioButton *, 2> optSaldo{};
    std::array<QRadioButton *, 3> optSort{};
    std::array<QPushButton *, 2> CmdLayOut{}; // "&CONFERMA", "&USCITA"
    grid::TextGrid *Grid1 = nullptr;
    QLabel *LbMsg = nullptr;

    visite::Periodo periodo() const { return m_periodo; }
    int gruppi() const { return m_gruppi; }

    // Rebuilds the work table and refills the grid.
    void CaricaUltVisite();
    // Refills the grid from the work table in the current order.
    void RiempiGriglia();
    // A mouse press on the grid at a point in twips, as the user makes it.
    void clickGriglia(Qt::MouseButton bottone, int xTwips, int yTwips);
    void StampaElenco();

  protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override;
    void showEvent(QShowEvent *evento) override;
    void resizeEvent(QResizeEvent *evento) override;
    void done(int risultato) override;

  private:
    void costruisci();
    void impostaTasti();
    void costruisciPannello();
    void carica();
    visite::OpzioniElenco opzioni() const;
    void IntestaGriglia();
    // Codes, dates and figures read whole in the grid's font; names and addresses may be cut.
    void AllargaColonne();
    void LeggiPeriodo();
    void lasciato(int indice);
    // The error of date box check `errore` said, the focus sent to the box to put right.
    void segnalaCampo(int errore);
    // Before an act on the period: the checks due run, and every date box is checked as it stands;
    // the period is then the one the boxes show. False when one refused (it said why).
    bool periodoControllato();
    // periodoControllato, and the list built again when it was built for another period.
    bool elencoDelPeriodo();
    void scegliData(int i);
    void confermaLayout();
    void vaiA(int indice);
    void disponi();
    void suggerimento(QObject *oggetto, QPoint punto);
    visite::CasellePeriodo caselle() const;

    int m_colonnaOrd = 0;
    bool m_crescente = true;
    visite::Periodo m_periodo;
    visite::Periodo m_periodoElenco; // the period the list in the grid was built for
    int m_gruppi = 1;
    int m_saldoMemorizzato = 0;
    int m_campoCorrente = 0;
    bool m_riempimento = false;
    bool m_caricata = false;
};

} // namespace nivaro
