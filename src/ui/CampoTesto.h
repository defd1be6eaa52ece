#pragma once
#include "ui/ControlliSospesi.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

class QLineEdit;
class QKeyEvent;
class QWidget;

namespace nivaro
{

// Key filters on a key-press character code (the ANSI code); 0 swallows the key.
void SoloCifre(int &codice);
// `separatore` is the decimal separator the boxes type (the program works with the Italian comma).
void SoloDecimali(int &codice, QChar separatore);
void SoloDecimali(int &codice);
// SoloDecimali on one typed character, as a grid cell's key filter takes it: null when swallowed.
QChar CarattereDecimale(QChar carattere);
void Maiuscole(int &codice);
QChar SeparatoreDecimale();

// The text as the user can see it: without control characters (NUL, escape, tabs...) and format
// characters (zero-width spaces, direction overrides, soft hyphens...), every other kind of space
// (no-break, narrow, ideographic...) a blank. In a box of several lines (`righe`) a line break
// stays, as one LF, whatever way it was written; in a one-line box it goes. What a box stores is
// what its checks saw, and what the user saw.
QString SenzaCaratteriControllo(const QString &testo, bool righe = false);
// Pastes text into the box as typing it would: control characters dropped; in a box with a key
// filter each character must pass that filter (blanks around are dropped) and the whole must fit
// the box's length, or nothing is pasted and a message says why. True when pasted.
bool IncollaNellaCasella(QLineEdit *box, const QString &testo);
// Pastes text into a box of several lines (QPlainTextEdit, QTextEdit) as plain text, without
// control and format characters. True when pasted.
bool IncollaNelTesto(QWidget *box, const QString &testo);
// Sends every paste into a text box of the program (keys, context menu, middle button, drop)
// through IncollaNellaCasella or IncollaNelTesto, and keeps control and format characters out of
// typed text (keys, input methods). Installed once; later calls do nothing.
void FiltraIncollaggi();

// Character code of a key press as the old key-press event gave it: Ctrl+letter gives 1..26,
// Backspace 8, Enter 13, Escape 27, else the typed character; -1 for keys that type nothing.
int CodiceCarattere(const QKeyEvent &evento);

// Whole text selected, remembered in gValorePrecedente (trimmed).
void SelezionaTesto(QLineEdit *box);
// A box that shows a longer stored text whole widens its maximum length past what typing may
// reach; this property of the box holds the typing limit, and the auto-advance compares with it.
inline constexpr const char *kLimiteDigitazione = "limiteDigitazione";
// Moves the focus to the next control in tab order when the box is full: its text reaches the
// typing limit (kLimiteDigitazione) or, without one, the maximum length.
void AvanzaCampo(QLineEdit *box);
// Focus to the next control of the window that takes focus by Tab.
void ProssimoCampo(QWidget *da);
// Focus to the previous control of the window that takes focus by Tab, as Shift+Tab moves it.
void CampoPrecedente(QWidget *da);
// On as Tab from the control that has the focus when it lies in `schermo` (a button after the box
// entered last, say), else from `altrimenti`.
void ProssimoCampoDalFuoco(const QWidget *schermo, QWidget *altrimenti);
// Dragging `titolo` (the panel itself when null) moves the floating panel inside its parent.
void TrascinaPannello(QWidget *pannello, QWidget *titolo = nullptr);

// Buttons that leave a box without its leave-check: the lookup and date buttons; the exit button
// ("&USCITA") always is one, and so is a control declared to act on no typed client
// (SenzaClienteDigitato, ui/CancelloCliente.h).
void SegnaSenzaControllo(QWidget *controllo);
bool SenzaControllo(const QWidget *controllo);

enum class Filtro { Nessuno, Cifre, Decimali, Maiuscole };

// The shared behaviour of an entry box: select on focus and remember the value, Ctrl+R puts it
// back, the key filter, advance when full, Enter to the next field, and the check run when the box
// is left. The box tells its screen's StatoCaselle as it is entered, left and checked; that owner
// decides when the check runs: on the next turn of the event loop, or not while the user's press on
// a button marked with SegnaSenzaControllo lasts (with the mouse, Qt moves the focus on the press,
// before the button's click, so the decision waits for the press; when the focus then goes on to
// anything but the box itself, the check runs after all).
class CampoTesto : public QObject
{
    Q_OBJECT
  public:
    CampoTesto(QLineEdit *box, Filtro filtro = Filtro::Nessuno);

    // Attaches the behaviour (the box owns it); a second call returns the first behaviour.
    static CampoTesto *applica(QLineEdit *box, Filtro filtro = Filtro::Nessuno);
    static CampoTesto *di(const QLineEdit *box);

    QLineEdit *box() const { return m_box; }
    Filtro filtro() const { return m_filtro; }
    void impostaFiltro(Filtro filtro) { m_filtro = filtro; }
    void impostaSeparatore(QChar separatore) { m_separatore = separatore; }
    QChar separatore() const { return m_separatore; }
    // A character code as the box's filter lets it in (0: swallowed); typed keys and pastes alike.
    void filtraCodice(int &codice) const;
    void impostaInvioAvanza(bool avanza) { m_invioAvanza = avanza; }
    // A box whose every character counts (a name that goes whole into a file name): full, it does
    // not move on, and a character typed into it then is not taken and `messaggio` says why.
    void impostaAvvisoPieno(const QString &messaggio) { m_avvisoPieno = messaggio; }

    // A lookup box: F4 or a double click runs the lookup (with gInRicerca set while it runs, so no
    // leave-check fires meanwhile); the box takes the light-yellow back colour of lookup boxes.
    void impostaRicerca(std::function<void()> ricerca);
    void apriRicerca();

    // Run when the box is left (not towards a no-check button).
    void impostaControlloUscita(std::function<void()> controllo) { m_controllo = std::move(controllo); }
    // A box of a lookup screen itself: its check runs while the lookup that opened the screen is
    // up (gInRicerca holds only the boxes of the screens beneath).
    void controllaInRicerca(bool controlla) { m_inRicerca = controlla; }
    // The text the box had when it got the focus, trimmed.
    QString valorePrecedente() const { return m_precedente; }
    // The box shows a text its check has not accepted: the user changed it since it was loaded or
    // its check last passed, wherever the focus went meanwhile. Only a box with a check, shown and
    // open to typing, is ever due.
    bool daControllare() const;
    // The text the box holds now counts as the one it got the focus with: a check of the box left
    // before it, which runs once the focus has moved on, changed it.
    void ricordaValore();
    bool cambiato() const;

    // While a guard lives, leaving a box runs no check, and a check already due does not run (a
    // screen showing a field's error, or putting the focus back on the field at fault, must not
    // set off the check of the field it leaves).
    using SospendiControlli = SospendiControlliCampi;
    static bool controlliSospesi();
    // While text dropped with the mouse goes into a box (its textEdited signal runs then): the
    // focus stays where the user was.
    static bool inRilascio();
    // Runs now the checks due of the boxes of `finestra` just left, instead of on the next turn of
    // the event loop: a control that acts at once on its press (a question of its own) lets the box
    // left speak first, one question at a time.
    static void ControllaOra(const QWidget *finestra);

    // The check, on the next turn of the event loop (once, however often asked), or now.
    void programmaControllo();
    void eseguiControllo();

    bool eventFilter(QObject *oggetto, QEvent *evento) override;

  private:
    void entrato(Qt::FocusReason motivo);
    void uscito(Qt::FocusReason motivo);
    bool tasto(QKeyEvent *evento);
    // The check due was asked for while the user's press holds a button that checks: it waits for
    // that press to end, where the button's release decides (its click checks first). True when
    // it waits.
    bool attendiRilascio();

    QLineEdit *m_box;
    Filtro m_filtro;
    QChar m_separatore;
    bool m_invioAvanza = true;
    QString m_precedente;
    int m_lunghezzaPrima = -1;     // the text's length before the key being handled; -1 none
    bool m_entrato = false;        // entered since the box was last shown
    bool m_inRicerca = false;      // checked while a lookup is up
    bool m_dovuto = false;         // left, its check waits for the next turn of the event loop
    QString m_accettato;           // the text as loaded or as its check last let it pass, trimmed
    bool m_modificaUtente = false; // the change being announced is the user's edit
    QPointer<QWidget> m_attesa;    // the button whose held press the check waits on
    QString m_avvisoPieno;
    bool m_inControllo = false; // its check is running
    std::function<void()> m_controllo;
    std::function<void()> m_ricerca;
};

// A lookup the user opened, while it runs: the boxes of the screens beneath check nothing
// (gInRicerca). The flag goes back to what it was as the lookup ends, however it ends.
class RicercaInCorso
{
  public:
    RicercaInCorso();
    ~RicercaInCorso();
    RicercaInCorso(const RicercaInCorso &) = delete;
    RicercaInCorso &operator=(const RicercaInCorso &) = delete;

  private:
    bool m_prima;
};

} // namespace nivaro
