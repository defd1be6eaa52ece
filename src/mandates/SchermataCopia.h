#pragma once
// The base of the two copy screens: eleven boxes of fixed pitch checked on leaving, the client's
// list in a grid, the waiting line, the status bar and the "&USCITA" button, the check of a box
// with its error and what a changed box rebuilds, and the stepping of Up, Down and Enter over the
// boxes that can take the focus. Each screen builds its own form from these pieces.
#include "ui/Schermata.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QVBoxLayout;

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
    // The form top to bottom: the client's row ("Cliente", boxes 1 and 2), to which the screen adds
    // its own, and the screen's rows; then the target's panel, the waiting line, the grid, the
    // status bar, and boxes 1 to 11 in index order in the tab order, whatever the layout.
    QHBoxLayout *iniziaModulo();
    QHBoxLayout *nuovaRiga();
    void chiudiModulo();

    // The error texts: the client's and the start date's (1 to 5), then the screen's own from 6.
    void impostaErrori(std::initializer_list<const char *> propri);
    QString testoErrore(int errore) const;
    // Every box blank (no box reacting), the first one current, no mandate chosen, nothing listed.
    void svuotaSchermo();
    // The client handed in, in boxes 1 and 2, which no longer take changes.
    void mostraClienteDato();
    // The name in box n looked up (box n - 1 its code): the error n when none is found; `preso`
    // with how many names matched when one is taken. A name left as the code's check wrote it is
    // that code's client, not looked up.
    int erroreNome(int n, const std::function<void(int trovati)> &preso);
    // Home to box 1; Up, Down and Enter to the previous or next box from box `corrente` (Down and
    // Enter past the last box to the next control). False for other keys.
    bool tastoCaselle(int codiceTasto, int corrente);
    // The box with the focus, remembered as the current one when there is one.
    int casellaSeguita();
    // F4 away from the boxes (`corrente` 0): the lookup of the box entered last, true; a box runs
    // its own, and with no box current (a list entered last) F4 is left alone.
    bool ricercaFuoriCasella(int codiceTasto, int corrente);
    // The copy screens' keys, whatever has the focus: Home to box 1, F4 the lookup of the current
    // box, Enter as Down, Up and Down through the boxes from the current one. `conCasella`: the
    // state they hold in.
    void impostaTastiCopia(const std::function<bool()> &conCasella);
    // A control that, getting the focus, leaves no box current (a list the keys then leave alone).
    void nessunaCasellaDa(QWidget *controllo);

    // The list emptied to one blank row; then `righe` rows under the headings with the mandate
    // column as wide as the longest code, filled without drawing until mostraGriglia.
    void svuotaGriglia();
    template <typename Riga> void preparaGriglia(const std::vector<Riga> &righe)
    {
        int lunghezza = 0;
        for (const Riga &r : righe)
            lunghezza = std::max(lunghezza, static_cast<int>(r.mandato.size()));
        preparaGriglia(static_cast<int>(righe.size()), lunghezza);
    }
    void preparaGriglia(int righe, int lunghezzaMandato);
    void mostraGriglia();

    std::int32_t codiceBox(int i) const;
    // The client row box i (a code box) names, as read now: the list's client when the list is
    // made, the target when its box is checked. The copy writes under, or copies, that row only.
    long long rigaCliente(int i) const;
    // The target's row, remembered when its code box i or its name box was checked; the copy is
    // given it while box i still shows that code (0 otherwise: the copy looks it up itself).
    void ricordaDestinazione(int i);
    long long destinazioneLetta(int i) const;
    // The box with the focus, 0 when none has it.
    int casellaConFuoco() const;
    // The check of box n on leaving it: an error is shown and the focus goes back to its box;
    // else `dopoControllo` with whether the trimmed text differs from the one it was entered with.
    // False when the box was refused.
    bool controllaCampo(int n);
    // The focus to the next box (`passo` 1) or the previous one (-1) that is shown and open, the
    // target's panel only while it is shown; false when none is.
    bool passaCampo(int passo);

    // The client boxes (1 and 2) are the list's: an action waits until they show its client.
    QLineEdit *casellaCodice() const override { return Txt[1]; }
    QLineEdit *casellaNome() const override { return Txt[2]; }
    bool analizzaClienteCasella() override;

    // The screen filled the first time it shows.
    virtual void carica() = 0;
    void showEvent(QShowEvent *evento) override;
    // The box that last got the focus is the current one, until a control that leaves none gets it.
    bool eventFilter(QObject *oggetto, QEvent *evento) override;
    virtual int erroreDi(int n) = 0;
    // The box an error sends the focus back to.
    virtual int casellaErrore(int errore) const = 0;
    virtual void dopoControllo(int n, bool cambiato) = 0;
    virtual void doppioClick(int riga) = 0;

    bool m_caricata = false; // filled at its first show
    bool m_aggiornando = false;
    bool m_dopoErrore = false;
    int m_campoAttivo = 1; // the current box; 0: none
    int m_xMouse = 0;

  private:
    std::int32_t m_codiceDestinazione = 0;
    long long m_identitaDestinazione = 0;
    int m_primaNelPannello;
    std::vector<QString> m_errori;
    std::vector<QWidget *> m_senzaCasella; // controls whose focus leaves no box current
    QVBoxLayout *m_righe = nullptr;
};

} // namespace nivaro
