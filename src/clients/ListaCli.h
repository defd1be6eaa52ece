#pragma once
// The client list pop-up "Elenco Clienti: selezione": one hidden instance for the whole run,
// loaded by the main window. A screen with a name box searches with CercaNomi; with several
// matches it shows the pop-up under the box (ApriListaClienti), the user picks a row or leaves,
// and the screen reads the current client back (gCodCliente 0: left without a client).
#include "clients/engine/RicercaNomi.h"
#include "ui/Schermata.h"

#include <cstdint>

class QCheckBox;
class QLabel;
class QPushButton;

namespace grid
{
class TextGrid;
}

namespace nivaro
{

// The code the agenda keeps its placeholder client under: picked, it is never read.
constexpr std::int32_t kClienteSegnaposto = 999999999;

class ListaCli : public Schermata
{
    Q_OBJECT
  public:
    explicit ListaCli(QWidget *parent = nullptr);
    ~ListaCli() override;

    // The instance loaded for this run; nullptr before the main window loads it.
    static ListaCli *istanza();

    // The search: the name is cut before " >" (the caller's text too); fills the grid and, from
    // the first row, the current client's code, names, address, display name and pairing number.
    // Returns the rows found; 0 for a blank name or a failed search (which says why).
    int CercaNomi(QString &nome);

    // Row made current at the next showing (0: the first).
    void setPlRiga(int riga) { m_plRiga = riga; }
    // The grid row of the client with that code after the last search; 0 when he is not listed.
    int rigaDi(std::int32_t codice) const;
    // Wanted top-left corner, in twips.
    void setPlPosX(double twips) { m_plPosX = std::int32_t(twips + (twips < 0 ? -0.5 : 0.5)); }
    void setPlPosY(double twips) { m_plPosY = std::int32_t(twips + (twips < 0 ? -0.5 : 0.5)); }
    std::int32_t plPosX() const { return m_plPosX; }
    std::int32_t plPosY() const { return m_plPosY; }

    clienti::OrdineNomi ordine() const { return m_ordine; }
    const QString &ultimoNome() const { return m_ultimoNome; }

    // Sizes and places the window for the rows it holds.
    void DimensionaLista();

    grid::TextGrid *Grid1 = nullptr;
    QCheckBox *Check1 = nullptr;
    QPushButton *Command1 = nullptr;
    QLabel *Label1 = nullptr;

  protected:
    bool event(QEvent *evento) override;

  private:
    void costruisci();
    // A mouse press on the grid, in twips inside it: on the heading row and off the column borders
    // it sorts by the column under it (right of the last one: the last), any button.
    void intestazione(int x, int y, Qt::MouseButton tasto);
    void ancheChiusi();
    void ScegliCliente();
    void SvuotaScelta();
    void esci();
    void AzzeraUltimoClick() { m_applicato = {0, 0}; }
    void attivata();
    void rifai();
    long larghezzaCheck1() const;
    long sinistraCommand1() const;

    clienti::OrdineNomi m_ordine;          // last heading press
    clienti::OrdineNomi m_applicato{0, 0}; // the press last applied
    QString m_ultimoNome;
    bool m_scelta = false;
    int m_plRiga = 0;
    std::int32_t m_plPosX = 0;
    std::int32_t m_plPosY = 0;
};

// Shows the pop-up modally under a screen's name box (offset: a further drop in twips) and
// repaints the screen when it closes.
void ApriListaClienti(QWidget *form, QWidget *casellaNome, double offset = 0);

} // namespace nivaro
