#pragma once
#include "ui/ClienteSchermo.h"
#include "ui/Posizionamento.h"
#include "ui/TastiDelloSchermo.h"
#include "ui/ValoriRecord.h"

#include <QDialog>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

class QAbstractButton;
class QAction;
class QKeyEvent;
class QLineEdit;

namespace nivaro
{

class StatoCaselle;

// The common base of every screen: placement restored when it first shows and saved when it
// closes, key preview through the shared key handler (F2 presses its "&USCITA" button), the
// minimum size, and numbered field errors titled as the program titles them, with the focus sent
// back to the field at fault. The object name is the screen's name (the INI section of its
// placement). A start screen is shown inside the main window's MDI area; every other screen modally.
class Schermata : public QDialog
{
    Q_OBJECT
  public:
    enum class Piazzamento {
        SottoChiamante, // under the opener's title bar unless stored (most screens)
        Memorizzata,    // the stored position
        Centrata,       // small dialogs: centred on the display
        Libera,         // the screen places itself
    };

    explicit Schermata(const QString &nome, QWidget *parent = nullptr);
    ~Schermata() override;

    void impostaPiazzamento(Piazzamento piazzamento) { m_piazzamento = piazzamento; }
    void impostaBordoSchermata(Bordo bordo);
    // In twips; applied by the resize handler.
    void impostaDimensioneMinima(long larghezza, long altezza);

    // The exit button; by default the first button captioned "&USCITA". It leaves a field without
    // that field's check.
    void impostaBottoneUscita(QAbstractButton *bottone);
    QAbstractButton *bottoneUscita() const;
    // The exit button the screen named (null when it named none).
    QAbstractButton *uscitaImpostata() const;
    // The button leaves the screen (not a panel or frame of it).
    bool uscitaDelloSchermo(const QAbstractButton *bottone) const;

    // Field errors: "<PROGRAM> -ERRORE N. <n>", or the prefix a screen family sets
    // ("NIVARO - ERRORE N. " for the personalisation screens).
    void impostaPrefissoErrore(const QString &prefisso) { m_prefissoErrore = prefisso; }
    QString titoloErrore(int numero) const;
    // Shows the message with the error icon and puts the focus back on the field (text selected,
    // no leave-check of the field the focus comes from).
    void erroreCampo(int numero, const QString &messaggio, QWidget *campo);

    // Key preview: the shared key handler, then the screen's own keys; true consumes the key.
    bool anteprimaTasto(QKeyEvent *evento);
    // What the screen knows of its boxes' checks: the box entered last, left unchecked, refused,
    // or skipped for the press under way. The boxes tell it; it decides when a check runs.
    StatoCaselle &statoCaselle() const { return *m_caselle; }
    // Before a key moves on from the box entered last: when that box was left toward a control
    // that checks nothing (a press let go off it, a date's calendar cancelled) and the focus is
    // still on such a control, the box gets the focus back as though it had never left, so that
    // the key leaves it, and checks it, as from inside (F4 runs its lookup). Every key the key
    // table takes passes here first, but for a row that moves on from the focus as Tab; a screen
    // whose own handler moves on from that box calls it before it moves. True when the box got
    // the focus back.
    bool riprendiCasellaEntrata();
    // Before a button acts on what the boxes show (a save, an extraction, a list, a print, an
    // export, a copy): the checks of the box left for it, of a box left unchecked and of a box
    // refused run now; false when one refused (it said why), and the action acts on nothing.
    bool caselleControllate();
    // Enter follows the screen's own rule now, whatever has the focus (on to the next box, the
    // list's row, the colour dialog): it clicks no focused button. Read by every way Enter could
    // click one. By default Enter follows the screen's key table: where no row of it takes Enter,
    // Enter clicks the focused button, once however long it is held.
    virtual bool invioDelloSchermo() const;
    // The keys the screen takes before whatever control has the focus, by the state it is in.
    const TastiDelloSchermo &tabellaTasti() const { return m_tasti; }

    // Placement when it first shows (also called by the start-up for MDI children).
    void applicaPiazzamento();

    // One client per screen. A screen with client boxes names them (casellaCodice, casellaNome),
    // writes its client where the boxes and the figures are filled together (fissaClienteSchermo)
    // and lets every action that reads or hands over the client pass this gate first: a box that
    // no longer shows that client (typed, picked or emptied and not yet checked), or figures whose
    // table another screen refilled, are checked and analysed again (analizzaClienteCasella); true
    // when the boxes and the figures then name one client (codice 0: the box is empty), false
    // when the screen refused (it said why). A client whose row is no longer under his code
    // (deleted, perhaps made again, by another operator) is said to be gone, and nothing passes
    // while the boxes show him. A screen without client boxes always passes.
    bool clienteConfermato();
    const ClienteSchermo &clienteSchermo() const { return m_cliente; }
    // The client boxes as the screen named them when it showed (the gate's); null when none.
    void registraCaselleCliente(QLineEdit *codice, QLineEdit *nome);
    QLineEdit *casellaCodiceCliente() const;
    QLineEdit *casellaNomeCliente() const;
    // The screen's table as it filled it: the stamp has not moved since.
    bool tabellaClienteIntatta() const;
    // The screen's client is still the row it took (none, or his identity unknown, passes).
    bool rigaClienteIntatta() const;
    // The same, and when not: the screen lets him go (`clienteCancellato`), then says so once.
    bool rigaClienteRimasta(const QString &titolo = QString());
    // The action runs only past the gate (menu items, their keys, buttons).
    void azioneCliente(QAction *azione, std::function<void()> fare);
    void azioneCliente(QAbstractButton *bottone, std::function<void()> fare);

    // Leaving a screen that holds changes its confirmation would save asks first, No the default;
    // true when the screen may go, and on Yes the screen has let its work go as its own exit does
    // (modificheAbbandonate). Every way a screen ends passes here: its exit button, F2, the
    // window's close box (shown, or hidden as a minimised MDI child is), the main window's close;
    // done() asks, and a screen that overrides done() asks before its own closing steps.
    bool lasciaModifiche();
    // The program's end: every open screen, shown, minimised or hidden, that holds such changes
    // asks; false when one keeps them, else each has let its work go (modificheAbbandonate).
    static bool lasciaModificheAperte();

    // Typed work: where the values of the screen's record (its boxes, checks, radios, lists and the
    // cells of its grids, not the controls that only search, filter or choose a view or the
    // client, plus what it declared part of it: DelRecord), or of a panel or frame shown on it,
    // differ from those it held when it was last loaded, saved or restored, whoever changed them:
    // the user, or the program after his pick. The values are taken just before the user's first
    // action after the screen showed or said its record was loaded or saved (recordCaricato,
    // confermaDigitato): what the program filled before is the record. Leaving by the exit (its
    // button, F2) or the window's close asks; the program closing the screen after an action of
    // its own (a save, a choice) takes the typed work with it, unless the user answered a
    // question on the way and the action wrote nothing to the book: that close asks as his exit
    // does. An action that wrote the book (a save, a deletion, a write allowed over another
    // operator's) ended the record: the program's close after it never asks, and a screen that
    // stays takes what it then shows as its record. A panel or frame keeps its work
    // until it closes itself, its screen minimised or hidden meanwhile.
    bool digitato() const;
    // Work no control shows (the screen keeps it elsewhere): asked about until confirmed.
    void segnaDigitato();
    // The record was saved, copied, confirmed or restored: its values are taken again.
    void confermaDigitato();
    // The program filled the record after the user's own button (a new record with its defaults,
    // a record opened for editing, a panel of the screen prepared): that fill is the record as
    // loaded, not work. Call it once the fill is done; the values are taken at the user's next
    // action, so what the program still fills before it counts as loaded too.
    void recordCaricato() { confermaDigitato(); }
    // Before the program drops the typed work (a refill from the book): asks when there is some;
    // true when it may go, and then it is gone.
    bool abbandonaDigitato();
    // Before another client is loaded over the typed work: asks; on No the client boxes name the
    // screen's client again, the typed work stays, and false.
    bool lasciaPerCliente();
    // The exit is being pressed (true), or the user did something else since (false).
    void uscitaPremuta(bool premuta) { m_uscitaUtente = premuta; }
    // What done() asks first: a screen that overrides done() and has closing steps of its own
    // calls it before them; false when the screen stays.
    bool chiusuraConsentita();
    // Closed (done() went past its questions) and not shown again since: the boxes it leaves as
    // it goes are not left by the user, and check nothing.
    bool chiusa() const { return m_chiusa; }
    // Shown and not closed since, shown now or not (minimised, hidden): a show event then only
    // brings it back.
    bool aperta() const { return m_aperta; }
    // The user is about to act on `controllo` of this screen (the typed-work watch calls it): the
    // record's values are taken if they were not; an action on a control that only searches lets
    // the refill that follows count as loaded, unless work is typed.
    void primaDellAzione(QWidget *controllo);
    // The focus moved to the control acted on after that: what leaving the control it left wrote
    // at once (a cell's editor storing its text) is no write of the action.
    static void fuocoPassato();

  protected:
    // Whether the screen holds changes its confirmation would save: by default, the typed work.
    virtual bool modificheNonConfermate() { return digitato(); }
    // The user let those changes go (Yes to the question) before the screen ends, whichever way,
    // before the program's end, a refill or another client: a screen whose exit does something
    // with its work (puts back what it wrote, drops work kept besides its controls) does it here.
    virtual void modificheAbbandonate() {}

    // The size the screen's content needs (every column of its grid, some fifteen rows), in
    // pixels; invalid for a screen that has no such need. Used at the first show when no size was
    // stored, never below the minimum and never beyond the available area.
    virtual QSize dimensioneContenuto() const;

    // The screen's key table, filled as the screen is built: read after the shared handler and
    // before tastiSchermo, for every kind of control that has the focus.
    TastiDelloSchermo &tastiDelloSchermo() { return m_tasti; }
    // The screen's own keys the table does not take, after the shared handler; true consumes the key.
    virtual bool tastiSchermo(QKeyEvent *evento, int codiceTasto, int shift);

    // The client boxes; none: the screen has no client of its own.
    virtual QLineEdit *casellaCodice() const { return nullptr; }
    virtual QLineEdit *casellaNome() const { return nullptr; }
    // Checks the client boxes as leaving them would and, for a client other than the screen's (or
    // figures no longer his), analyses him, calling fissaClienteSchermo; false when a box refused.
    virtual bool analizzaClienteCasella() { return false; }
    // The gate found the screen's client deleted (and said so): a screen that can show no client
    // goes back to none, so that nothing of his stays to act on.
    virtual void clienteCancellato() {}
    // Records the client the boxes and the figures now show; `tabella` is the work table the
    // figures come from (its stamp is read now); `identita` the row the screen read him from, 0 for
    // the row under his code now.
    void fissaClienteSchermo(std::int32_t codice, const QString &tabella = QString(), long long identita = 0);

    void showEvent(QShowEvent *evento) override;
    // Fills the main window (or, alone, the screen), for the screens that always open maximised.
    void massimizza();
    void resizeEvent(QResizeEvent *evento) override;
    void keyPressEvent(QKeyEvent *evento) override;
    void closeEvent(QCloseEvent *evento) override;
    void done(int risultato) override;

  private:
    // The user answered a question since he last acted on a screen (or a screen opened or
    // closed): a close now follows his answer.
    bool dopoUnaRisposta() const;
    // The book was written since the user last acted on a screen: by the action under way.
    bool scrittoDallAzione() const;
    // After the user's action here wrote the book (a save that kept the screen open): the values
    // of its record are taken again at his next action or question.
    void riprendiDopoScrittura();
    bool boxMostraCliente() const;
    // What leaving asks about: the changes the confirmation would save, or a cell being typed.
    bool lavoroDaChiedere();
    // The user let that work go.
    void abbandona();
    // Before the program's end asks about it: the screen brought where the user sees it.
    void mostraPerLaDomanda();
    ValoriRecord::Esclusi esclusi() const;
    // Parts shown over the screen with records of their own.
    std::vector<RecordParte *> parti() const;

    ClienteSchermo m_cliente;
    TastiDelloSchermo m_tasti;
    bool m_inVerificaCliente = false;
    Piazzamento m_piazzamento = Piazzamento::SottoChiamante;
    QString m_prefissoErrore;
    QPointer<QAbstractButton> m_uscita;
    StatoCaselle *m_caselle = nullptr;
    long m_minLarghezza = 0;
    long m_minAltezza = 0;
    bool m_piazzata = false;
    bool m_salvata = false;
    bool m_inRidimensiona = false;
    bool m_abbandonoConfermato = false; // the user let this screen's changes go
    bool m_segnato = false;             // work no control shows
    ValoriRecord m_valori;              // the record as loaded, saved or restored
    QPointer<QLineEdit> m_casellaCodice;
    QPointer<QLineEdit> m_casellaNome;
    bool m_uscitaUtente = false; // the user is leaving: the exit pressed, the window closed
    bool m_chiusa = false;
    bool m_aperta = false; // shown and not closed since, whether shown now or not
};

// The key preview of every screen, as an application filter (once; later calls do nothing).
void InstallaAnteprimaTasti();

// Who took a key the preview of a screen saw: a row of its key table, or its own handler.
enum class PresaDelTasto { Tabella, Schermata };
// Told of every key a screen's preview took, with the screen's name, the key's code and modifier
// state: so that the screens' keys can be watched, whatever screen takes them.
using OsservaTastiPresi =
    std::function<void(const QString &schermo, int codice, int shift, PresaDelTasto presa)>;
// Installs the watch (none: no watch); returns the one it replaces.
OsservaTastiPresi ImpostaOsservaTastiPresi(OsservaTastiPresi osserva);

} // namespace nivaro
