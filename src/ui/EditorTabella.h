#pragma once
// The base of the small record editors of a code table: the light-yellow code box that opens in
// the search state, two text boxes stepped as a ring (box 1 an ordinary box, box 2 a locked colour
// sample), the status bar with the row count, the captions of the three states, the titles of the
// questions, the button-press and lookup flags, and the decision the code box takes when it is
// left. An editor declares its form here (size, captioned boxes and buttons in twips) and keeps
// only its own fields, checks and writes; the row handling it shares goes through the hooks below.
#include "common/PassoCampi.h"
#include "data/CodiciTabelle.h"
#include "data/RecordLetto.h"
#include "platform/dao/Recordset.h"
#include "ui/Schermata.h"

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>

class QLabel;
class QLineEdit;
class QPushButton;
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

    bool tabellaAperta() const { return m_rs.isOpen(); }
    std::int64_t colore() const { return m_colore; } // of the sample in box 2

    QLineEdit *Cod1 = nullptr;
    std::array<QLineEdit *, 3> Btxt{}; // 1 and 2
    QStatusBar *StatusBar1 = nullptr;
    std::array<QLabel *, 3> pannelli{};     // 1 and 2
    std::array<QPushButton *, 4> Cmdv{};    // 1 "&CONFERMA", 2 "&ELIMINA", 0 "&USCITA", 3 "&ANNULLA"
    std::array<QPushButton *, 2> Muoviti{}; // 0 "&+  >", 1 "&-  <"

    // The program's name in capitals followed by " -CODICE", " -INSERIMENTO", " -ELIMINAZIONE".
    static QString TitoloDomanda(const QString &suffisso);

  protected:
    // A place on the form in twips.
    struct Posto {
        long x, y, larghezza, altezza;
    };
    // A box of the form with its caption on the left or above; `lunghezza` 0 leaves the box's own.
    struct Casella {
        QWidget *box;
        const char *etichetta;
        Posto postoEtichetta;
        Posto posto;
        int lunghezza;
    };
    // A button of Cmdv or Muoviti by its index; a browse button's caption is its arrow.
    struct Bottone {
        int indice;
        const char *testo;
        Posto posto;
    };

    // The fixed single border, a title bar without buttons, the size in twips and, on the editors
    // drawn on grey, that face.
    void impostaFinestra(long larghezza, long altezza, bool grigio);
    // Each caption made and each box placed, in the order given.
    void posaCaselle(std::initializer_list<Casella> caselle);
    // The command buttons (into Cmdv) and the browse buttons (into Muoviti, each running `muovi`),
    // made in the order given and chained in the tab order after `prima`; the last one made.
    QWidget *posaBottoni(QWidget *prima, std::initializer_list<Bottone> bottoni);
    QWidget *posaMuoviti(QWidget *prima, std::initializer_list<Bottone> bottoni);
    // The form of an editor of a code, a description and a colour sample, on grey in fixed pitch:
    // the captions on the left, "&ANNULLA" and the browse buttons on the code's row, the other
    // buttons under the boxes, the status bar at the bottom (twips).
    struct FormaColore {
        long larghezza, altezza;
        long codice;
        int lunghezzaCodice;
        long descrizione;
        int lunghezzaDescrizione;
        long colore;
        long yBottoni, xUscita, xAnnulla, xMuoviti;
    };
    void costruisciConColore(const FormaColore &f);
    // The flags down and no box current, as the editor starts.
    void avvia();
    // "&CONFERMA", "&ELIMINA", "&ANNULLA" and "&USCITA" to their hooks; "&USCITA" is also Esc.
    void collegaBottoni();
    // The status bar across the form at `y`, `altezza` high (twips).
    void posaBarra(long y, long altezza);
    // The editors' fixed-pitch face.
    static QFont CarattereFisso(bool grassetto);

    // The captions of the three states: "GESTIONE ...", "INSERIMENTO ...", "VARIAZIONE ...".
    void impostaTitoli(const QString &ricerca, const QString &inserimento, const QString &variazione);
    void impostaStato(Stato stato);
    // Panel 1 (" F4=Ricerca" or blank) and panel 2 " Record totali=" and the count.
    void mostraTotale(long long righe, bool ricerca);
    // Builds the code box, the two text boxes and the status bar (placed by the editor).
    void costruisciBase();
    // The stepping of the small editors, in the key table: F4 the code box's lookup (on editors
    // `conRicerca`, which sets `m_conRicerca`), Enter, Up and Down by the box entered last.
    void impostaTastiPasso(bool conRicerca);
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
    // A deletion the database refuses shows "NON CANCELLO " and the code. A row another operator
    // changed since it was shown is deleted only after a third question (see cancellaComeLetto).
    // False when the user said No.
    // `conLaRiga` takes, in the deletion's transaction, the rows of other tables that name the code.
    bool EliminaCodice(dao::Recordset &rs, const QString &tabella, const QString &codice,
                       const QString &domanda, const QString &usoPrima, const QString &usoDopo,
                       const std::function<void()> &conLaRiga = {});

    // The code box and the browse buttons "&+  >" and "&-  <" of an editor, from its event filter:
    // entering the code box runs `entrato`; leaving it in the search state runs `lasciato`, unless
    // the focus went to a browse button (which holds the lookup flag while it has the focus or is
    // pressed) or to a command button pressed with the mouse.
    void EventiCodice(QObject *oggetto, QEvent *evento, const QWidget *avanti, const QWidget *indietro,
                      const std::function<void()> &entrato, const std::function<void()> &lasciato);

    // `tabella` of `db` into m_rs on "primaria"; a failure offers to try again under `errore`.
    bool ApriTabella(const dao::Database &db, const QString &tabella, const QString &errore);
    // m_rs, opened by the screen itself on `tabella` of `db`: its saves compare the row shown.
    void tabellaAperta(const dao::Database &db, const QString &tabella);
    // Runs `salva` (which writes the row of `codice`) only while that row is as the editor showed
    // it, or still missing for a code being inserted, in one transaction with the check: another
    // operator's change or insertion since is written over only when the user says so, and a row
    // he deleted meanwhile is not brought back (the editor goes back to the code). False when
    // nothing was written; the errors of `salva` pass on. A blank code is never written: it says
    // what is missing and writes nothing.
    bool salvaComeLetto(const QString &codice, const std::function<void()> &salva);
    // Runs `cancella` (which deletes the row of `codice`) in one transaction with the check that
    // the row is as the editor showed it: a row another operator changed since is deleted only
    // when the user says Yes (No the default). False when he said No.
    bool cancellaComeLetto(const QString &codice, const std::function<void()> &cancella);
    // The sample in box 2 written in `colore` (an RGB value).
    void impostaColore(std::int64_t colore);
    // The rows of the table, 0 when it cannot tell.
    long long righeTabella();
    // The search state entered: the command buttons hidden, the browse buttons shown, the count.
    virtual void codiceEntrato();
    // The code box left in the search state.
    virtual void codiceLasciato() {}
    // The code box left (the count without " F4=Ricerca", the browse buttons hidden): the code
    // typed, trimmed; a blank one shows `manca` and goes back to the box.
    QString CodiceLasciato(const QString &manca);
    // What a blank code says ("INDICARE UNA CATEGORIA"); CodiceLasciato records its own.
    void impostaCodiceMancante(const QString &manca) { m_manca = manca; }
    // What leaving the code box leads to: as above for a blank code; a code found shows its row, a
    // code not found asks `inesistente`; true when the editor goes on to insert the code.
    bool LasciaCodice(const QString &manca, const QString &inesistente);
    // Back to the code box after a message, without leaving it again.
    void riprendiCodice();
    // The edit and insert states with their buttons.
    void statoVariazione();
    void statoInserimento();
    // The search state again, the boxes blank (and the code too unless `tieniCodice`).
    void tornaAlCodice(bool tieniCodice);
    // A box entered: the lookup flag down, the browse buttons hidden.
    void lasciaRicerca();
    // Box 1 or a box of its kind entered: panel 1 blank, the text selected.
    void casellaScelta(QLineEdit *box);
    // From the event filter of an editor of a text and a colour sample: either box entered other
    // than by a button press leaves the lookup; box 1 is also chosen.
    void EventiCampione(QObject *oggetto, QEvent *evento);

    // Hooks: the colour dialog of box 2 (Enter while it is current, or a click on it); the boxes
    // blanked; the row the recordset stands on shown; the next or previous row (0 or 1); the
    // lookup of the code box (F4 or a double click, on editors with `m_conRicerca`); the buttons.
    virtual void apriColore() {}
    virtual void PulisciCampi() {}
    virtual void MostraRiga() {}
    virtual void muovi(int indice);
    virtual void ricerca() {}
    virtual void conferma() {}
    virtual void elimina() {}
    virtual void annulla() { tornaAlCodice(false); }
    virtual void esci();

    void showEvent(QShowEvent *evento) override;
    void done(int risultato) override;

    dao::Recordset m_rs;       // the table, on its index "primaria"
    bool m_conRicerca = false; // the code box has a lookup
    std::int64_t m_colore = 0;

    bool m_premuto = false; // a button was pressed: leaving a box runs no check
    bool m_ricerca = false; // a lookup is open: leaving a box runs no check
    PassoCampi m_passo;

    // Enter goes by the box entered last, whatever has the focus: on as Tab from the code box, to
    // the next box from a text box, the colour dialog from the colour sample.
    bool invioDelloSchermo() const override { return true; }
    bool tastiSchermo(QKeyEvent *evento, int codiceTasto, int shift) override;
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

  private:
    // Enter, Up or Down by the box entered last.
    void passo(int codiceTasto);
    void campoEntrato(int indice);
    void campoLasciato(int indice);

    Stato m_stato = Stato::Codice;
    QString m_titoli[3];
    // The table the editor opened and its code column, and the row shown as it was read.
    dao::Database m_db;
    QString m_tabella, m_colonnaCodice;
    RecordLetto m_letto;
    QString m_manca;
};

} // namespace nivaro
