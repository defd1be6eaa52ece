#pragma once
// The movement search "RICERCA MOVIMENTI": a mandate code or prefix, a client by name, a product, a
// causal and two dates give the movements of every client, one line per movement and holder, with
// their totals in the status bar. F4 on the mandate or the name opens a pick list of mandates and
// holders. A pick in the grid hands the movement code back in gNumMovimento (0: nothing picked).
#include "movements/engine/RicercaMovimenti.h"
#include "ui/Schermata.h"

#include <array>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStatusBar;

namespace grid
{
class TextGrid;
}

namespace nivaro
{

class ChkMov : public Schermata
{
    Q_OBJECT
  public:
    explicit ChkMov(QWidget *parent = nullptr);

    // The search with the boxes as they stand.
    void CercaMovimenti();
    // The filter the boxes give now (the client is gCodCliente, as the lookups and checks set it).
    movimenti::FiltroRicerca filtro() const;
    int colonnaOrdine() const { return m_ordine; }
    bool inLista() const { return m_inLista; }
    bool inGriglia() const { return m_inGriglia; }
    int casellaCorrente() const { return m_corrente; }

    std::array<QLineEdit *, 12> Txt{}; // 1-11; 5 hidden
    std::array<QLabel *, 7> Label1{};
    // 0 "&USCITA", 1 "&X SELEZIONA", 2 "&?"
    std::array<QPushButton *, 3> CmdR{};
    std::array<QPushButton *, 2> cmdData{};
    QListWidget *Lista = nullptr;
    grid::TextGrid *Grid1 = nullptr;
    QStatusBar *StatusBar1 = nullptr;
    std::array<QLabel *, 5> Pannelli{};

  protected:
    // The client filter: the name box and, hidden, his code.
    QLineEdit *casellaCodice() const override { return Txt[5]; }
    QLineEdit *casellaNome() const override { return Txt[2]; }
    bool analizzaClienteCasella() override;
    bool eventFilter(QObject *oggetto, QEvent *evento) override;
    void resizeEvent(QResizeEvent *evento) override;
    void showEvent(QShowEvent *evento) override;

  private:
    void costruisci();
    void impostaTasti();
    void ImpostaGriglia();
    void PulisciVideo();
    void entrato(int indice);
    // False when the box was refused or not checked.
    bool ControllaCampo(int indice);
    void SegnalaErrore(int numero);
    void RicercaCampo(int indice);
    int CampoPrecedente(int da) const;
    int CampoSuccessivo(int da) const;
    void vaiA(int indice);
    void mostraLista();
    void altezzaLista();
    void chiudiLista(int scelta);
    void intestazione(int colonna, Qt::MouseButton tasto);
    void scegliMovimento();
    void seleziona();
    void esci();
    void scegliData(int quale);

    movimenti::ListaRicerca m_lista;
    int m_corrente = 1;
    int m_ordine = 0;
    bool m_discendente = false;
    bool m_inLista = false;
    bool m_inGriglia = false;
    bool m_chiusa = false;
};

} // namespace nivaro
