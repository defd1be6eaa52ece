#pragma once
// The mandate-type editor "VARIAZIONE TIPOLOGIA MANDATI": many types per opening, each by the code
// typed, browsed in code order or picked with F4; its description, class (Tipo) and map column;
// save, delete and cancel; and a panel with the ten headings of the mandate map's amount columns.
// Opening gives the default type "F" to the mandates that have none.
#include "ui/EditorTabella.h"

#include "common/CampiTipiMandato.h"

#include <array>

class QFrame;
class QLabel;
class QPushButton;

namespace nivaro
{

class AggTpMan : public EditorTabella
{
    Q_OBJECT
  public:
    explicit AggTpMan(QWidget *parent = nullptr);
    ~AggTpMan() override;

    int campoCorrente() const { return m_campi.CampoCorrente; }

    std::array<QLineEdit *, 14> Txt{};        // 1 description, 2 Tipo, 3 Colonna, 4 to 13 the headings
    std::array<QLabel *, 11> Label1{};        // the column legend: 0 "0=NON TOTALIZZARE", 1 to 10 "n=heading"
    std::array<QPushButton *, 2> cmdTitoli{}; // panel: 1 "&CONFERMA", 0 "&USCITA"
    QPushButton *Command2 = nullptr;          // "&TITOLI"
    QFrame *Picture1 = nullptr;               // the headings panel
    QLabel *Label3 = nullptr;                 // its title, by which it is dragged

  protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override;
    bool tastiSchermo(QKeyEvent *evento, int codiceTasto, int shift) override;
    void PulisciCampi() override;
    void MostraRiga() override;
    void muovi(int indice) override;
    void ricerca() override;
    void codiceEntrato() override;
    void codiceLasciato() override;
    void conferma() override;
    void elimina() override;
    void annulla() override;
    void esci() override;

  private:
    void costruisci();
    void impostaTasti();
    void campoEntrato(int indice);
    void campoLasciato(int indice);
    bool controllaBox(int indice);
    void nascondiTitoli();
    void mostraTitoli();
    void confermaTitoli();
    void aggiornaMandatiSenzaTipo();

    PassoTipiMandato m_campi;
    bool m_riempie = false; // the screen itself writes into the boxes
};

} // namespace nivaro
