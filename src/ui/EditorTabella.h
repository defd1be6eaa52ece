#pragma once
// The base of the small record editors of a code table: the light-yellow code box that opens in
// the search state, two text boxes stepped as a ring (box 1 an ordinary box, box 2 a locked colour
// sample), the status bar with the row count, the captions of the three states, the titles of the
// questions, the button-press and lookup flags, and the decision the code box takes when it is
// left. An editor builds its own boxes and buttons and hands them here.
#include "common/PassoCampi.h"
#include "data/CodiciTabelle.h"
#include "ui/Schermata.h"

#include <array>
#include <functional>

class QLabel;
class QLineEdit;
class QStatusBar;

namespace nivaro
{

class EditorTabella : public Schermata
{
    Q_OBJECT
  public:
    EditorTabella(const QString &nome, QWidget *parent = nullptr);

    enum class Stato { Codice, Inserimento, Variazione };
    Stato stato() const { return m_stato; }
    const PassoCampi &passo() const { return m_passo; }

    QLineEdit *Cod1 = nullptr;
    std::array<QLineEdit *, 3> Btxt{}; // 1 and 2
    QStatusBar *StatusBar1 = nullptr;
    std::array<QLabel *, 3> pannelli{}; // 1 and 2

    // The program's name in capitals followed by " -CODICE", " -INSERIMENTO", " -ELIMINAZIONE".
    static QString TitoloDomanda(const QString &suffisso);

  protected:
    // The captions of the three states: "GESTIONE ...", "INSERIMENTO ...", "VARIAZIONE ...".
    void impostaTitoli(const QString &ricerca, const QString &inserimento, const QString &variazione);
    void impostaStato(Stato stato);
    // Panel 1 (" F4=Ricerca" or blank) and panel 2 " Record totali=" and the count.
    void mostraTotale(long long righe, bool ricerca);
    // Builds the code box, the two text boxes and the status bar (placed by the editor).
    void costruisciBase();
    // A button whose mouse press sets the button-press flag.
    void registraBottone(QWidget *bottone);

    // What leaving the code box with `codice` leads to, on the recordset's index "primaria": a
    // row with that code is shown; a code that only begins a stored one asks the editor's insert
    // question (No the default: the row it begins is shown, as a code begun always did); a code
    // not found is inserted, after the same question when `chiediSempre`. The recordset is left
    // on the row to show. Nothing when the user says No to a code not found.
    enum class Decisione { Mostra, Inserisci, Nessuna };
    Decisione DecidiCodice(dao::Recordset &rs, const QString &codice, const QString &domanda,
                           bool chiediSempre);

    // Deletes the row of the code in `tabella` (the editor's recordset `rs`, on index "primaria")
    // after the editor's question and, when stored rows still hold the code, a second one:
    // `usoPrima`, their number, `usoDopo` ("... USATO DA 3 RIGHE: ..."). No is the default of both.
    // A deletion the database refuses shows "NON CANCELLO " and the code. False when the user said No.
    bool EliminaCodice(dao::Recordset &rs, const QString &tabella, const QString &codice,
                       const QString &domanda, const QString &usoPrima, const QString &usoDopo);

    // The code box and the browse buttons "&+  >" and "&-  <" of an editor, from its event filter:
    // entering the code box runs `entrato`; leaving it in the search state runs `lasciato`, unless
    // the focus went to a browse button (which holds the lookup flag while it has the focus or is
    // pressed) or to a command button pressed with the mouse.
    void EventiCodice(QObject *oggetto, QEvent *evento, const QWidget *avanti, const QWidget *indietro,
                      const std::function<void()> &entrato, const std::function<void()> &lasciato);

    // Hooks: the colour dialog of box 2 (Enter while it is current); leaving box n after its check.
    virtual void apriColore() {}

    bool m_premuto = false; // a button was pressed: leaving a box runs no check
    bool m_ricerca = false; // a lookup is open: leaving a box runs no check
    PassoCampi m_passo;

    bool tastiSchermo(QKeyEvent *evento, int codiceTasto, int shift) override;
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

  private:
    void campoEntrato(int indice);
    void campoLasciato(int indice);

    Stato m_stato = Stato::Codice;
    QString m_titoli[3];
};

} // namespace nivaro
