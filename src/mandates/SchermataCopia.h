#pragma once
// The base of the two copy screens: eleven boxes of fixed pitch checked on leaving, the client's
// list in a grid, the waiting line, the status bar and the "&USCITA" button, the check of a box
// with its error and what a changed box rebuilds, and the stepping of Up, Down and Enter over the
// boxes that can take the focus. Each screen builds its own form from these pieces.
#include "ui/Schermata.h"

#include <array>
#include <cstdint>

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

class SchermataCopia : public Schermata
{
    Q_OBJECT
  public:
    std::array<QLineEdit *, 12> Txt{}; // 1 to 11
    QPushButton *CmdRp = nullptr;      // "&USCITA"
    grid::TextGrid *Grid1 = nullptr;
    QLabel *MsgAspetta = nullptr;
    QStatusBar *StatusBar1 = nullptr;
    QWidget *pctNewCli = nullptr; // the copy's target, shown with a list

  protected:
    static constexpr int kCaselle = 11;

    // `primaNelPannello`: the first box on the target's panel.
    SchermataCopia(const QString &nome, int primaNelPannello, QWidget *parent);

    static QFont CarattereCopia();
    // Box i in `genitore`: as wide as `lunghezza` digits and two more, capitals or digits only,
    // Enter not moving on, checked on leaving when `controllata`.
    QLineEdit *creaCasella(QWidget *genitore, int i, int lunghezza, bool maiuscole, bool controllata);
    // The client code boxes light yellow, the suffix bold red.
    void coloraCaselle(int codice, int nuovo, int suffisso);
    // A ">" button of the date picker, no box check on its press.
    QPushButton *creaBottoneData(const QString &nome);
    // "&USCITA": Esc, no box check on its press.
    void creaUscita();
    // The list's grid: the screen's font, one heading row, whole rows selected; a click remembers
    // where it fell and a double click goes to `doppioClick`.
    void creaGriglia(int colonne);
    // "Estrazione dei dati in corso..." in bold italics, centred.
    void creaAttesa();
    // The status bar, its panels added by the screen.
    void creaBarra();

    std::int32_t codiceBox(int i) const;
    // The box with the focus, 0 when none has it.
    int casellaConFuoco() const;
    // The check of box n on leaving it: an error is shown and the focus goes back to its box;
    // else `dopoControllo` with whether the trimmed text differs from the one it was entered with.
    void controllaCampo(int n);
    // The focus to the next box (`passo` 1) or the previous one (-1) that is shown and open, the
    // target's panel only while it is shown; false when none is.
    bool passaCampo(int passo);

    virtual int erroreDi(int n) = 0;
    virtual QString testoErrore(int errore) const = 0;
    // The box an error sends the focus back to.
    virtual int casellaErrore(int errore) const = 0;
    virtual void dopoControllo(int n, bool cambiato) = 0;
    virtual void doppioClick(int riga) = 0;

    bool m_aggiornando = false;
    bool m_dopoErrore = false;
    int m_campoAttivo = 1;
    int m_xMouse = 0;

  private:
    int m_primaNelPannello;
};

} // namespace nivaro
