#pragma once
// The client search "RICERCA ANAGRAFICHE": criteria, visit month, intervention and three checks
// give a sortable grid of clients; a pick makes the client current and closes (or hides, when the
// client record browses through it with gDaGesCliC). gCodCliente > 0 afterwards is a pick.
#include "clients/engine/RicercaAnagrafiche.h"
#include "ui/Schermata.h"

#include <array>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace grid
{
class TextGrid;
}

namespace nivaro
{

class ChkCli : public Schermata
{
    Q_OBJECT
  public:
    explicit ChkCli(QWidget *parent = nullptr);

    // The search with the boxes as they stand.
    void EseguiRicerca();
    // The criteria the boxes, month, combo and checks give.
    clienti::CriteriAnagrafiche criteri() const;
    clienti::OrdineAnagrafiche ordine() const { return m_ordine; }
    // The last statement run; empty before the first search.
    const clienti::Istruzione &ultimaRicerca() const { return m_ultima; }
    int clientiTrovati() const { return m_trovati; }
    // Toggles a month box (13-24) and searches.
    void CambiaMese(int casella);
    // The sort of a header click at x (twips in the grid) with a button; true when it took effect.
    bool ClickIntestazione(int xTwips, int yTwips, Qt::MouseButton tasto);
    void ScegliCliente();

    std::array<QLineEdit *, 25> Btxt{}; // 1-24
    std::array<QLabel *, 13> Etichette{};
    QComboBox *cmbAzioni = nullptr;
    QCheckBox *chkAbbin = nullptr;
    QCheckBox *chkTeam = nullptr;
    QCheckBox *chkChiuso = nullptr;
    std::array<QPushButton *, 5> CmdR{};
    QPushButton *CmdExcel = nullptr;
    grid::TextGrid *GridRic = nullptr;
    std::array<QListWidget *, 4> Lista{};

  protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override;
    bool event(QEvent *evento) override;
    void resizeEvent(QResizeEvent *evento) override;

  private:
    void costruisci();
    void impostaTasti();
    void caricaAzioni();
    void PreparaRicerca();
    void ImpostaGriglia();
    void ScegliDaTabella(int casella);
    void apriLista(int casella);
    void chiudiLista(int casella);
    void casellaEntrata(int casella);
    void casellaLasciata(int casella);
    void vaiA(int casella);
    // The criterion box that has the focus; 0 when none has it.
    int casellaConFuoco() const;
    // That box, else the one that had the focus last; 0 before any.
    int casellaCorrente() const;
    void premiSeleziona();
    void esci();
    void attivata();
    void stampa(const QString &chiave);
    void esporta();
    // Before a print or an export of the last result: the checks due run, and a result found for
    // other criteria than the boxes now show is searched again. False when a check refused.
    bool risultatoDelleCaselle();

    int m_casella = 0; // the criterion box entered last
    int m_mese = 0;
    clienti::OrdineAnagrafiche m_ordine;
    clienti::Istruzione m_ultima;
    std::optional<clienti::CriteriAnagrafiche> m_criteriUltimi; // of the last search that ran
    int m_trovati = 0;
    int m_topRiga = 0, m_riga = 0, m_colonna = 0;
    bool m_inLista = false;
    bool m_inGriglia = false;
    bool m_inBottone = false;
    bool m_inCaricamento = true;
    int m_listaAperta = 0; // the box whose fixed list is open
};

} // namespace nivaro
