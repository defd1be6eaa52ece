#pragma once
// What a screen knows of its entry boxes' checks, in one place: the box entered last, whether it
// was left unchecked toward a control that checks nothing (and the press or the lookup that skip
// lasts for), and the box whose check refused its value and has not passed since. The boxes
// (CampoTesto) tell it what happens to them; it decides whether and when a box's check runs. A
// screen owns one; a window that is no screen gets one as its boxes first need it.
#include <QObject>
#include <QPointer>
#include <functional>

class QAbstractButton;
class QAbstractItemView;
class QLineEdit;
class QMouseEvent;
class QWidget;

namespace nivaro
{

class CampoTesto;

class StatoCaselle : public QObject
{
    Q_OBJECT
  public:
    explicit StatoCaselle(QWidget *proprietario);
    ~StatoCaselle() override;

    // The owner of the box's checks: its innermost screen's, else its window's (made then).
    static StatoCaselle *di(const QWidget *controllo);

    // ---- What the boxes tell ----
    // The user entered the box (not the focus coming back with its window).
    void entrata(QLineEdit *box);
    // The box lost the focus to a control of its window, for that reason; its check is due now
    // unless the control checks nothing and the user's press took it there.
    void lasciata(QLineEdit *box, int motivo);
    // The box's check ran; `rifiutato`: it refused the value (said why, the focus back in a box).
    void controllata(QLineEdit *box, bool rifiutato);
    // A check refused the value of `box` (its error shown, the focus sent there).
    void rifiutata(QLineEdit *box);

    // ---- What the screen asks ----
    QLineEdit *entrataPerUltima() const;
    // The box entered last was left toward a control that checks nothing and not checked since.
    bool lasciataSenzaControllo() const;
    // The box whose check refused its value and has not passed since (null: none).
    QLineEdit *rifiutataDaControllare() const;
    // Before a key moves on from the box entered last: when it was left unchecked and the focus is
    // on a control that checks nothing, the box gets the focus back as though it had never left,
    // so that the key leaves it, and checks it, as from inside. True when it got the focus back.
    bool riprendi();
    // Before an action on what the boxes show: the checks due, of the box left unchecked, of the
    // box refused and of every box whose text its check has not accepted (the focused one too),
    // run now, one at a time. False when one refused (it said why).
    bool controllaOra();

  private:
    void sospendiSu(QWidget *controllo, bool lasciata);
    void annullaSospeso();
    void fuocoCambiato(QWidget *vecchio, QWidget *nuovo);
    void premuto();
    void rilasciato(const QMouseEvent &evento);
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

    QPointer<QWidget> m_proprietario;
    QPointer<QLineEdit> m_entrata;       // the box entered last
    bool m_lasciata = false;             // left toward a no-check control, not checked since
    QPointer<QLineEdit> m_rifiutata;     // refused, not passed since
    QPointer<QWidget> m_sospeso;         // the no-check control the skip waits on
    QPointer<QAbstractButton> m_premuto; // that control, pressed: its release or click decides
    QMetaObject::Connection m_connPremuto;
    QMetaObject::Connection m_connCliccato;
    QMetaObject::Connection m_connFuoco;
};

// The one way a control acts (a click by mouse, Space, Enter or access key, a tool button, a tick):
// first the checks due of its screen's boxes run, unless the control acts without them (the exit,
// a lookup, a calendar: SenzaControllo). False when a check refused or spoke: the act is not done.
bool AttoConsentito(QWidget *controllo);

// A press of the mouse on a row of a list or a grid that the given checks run before: they may
// fill the list anew under the pointer, and the press then goes to the row the user pressed
// wherever it now shows (Inoltrata: sent on, with its release), or to none when it is gone or a
// check refused (Rifiutata: the press is taken). Libera: the row still shows where it was.
enum class EsitoRiga { Libera, Inoltrata, Rifiutata };
EsitoRiga PressioneSuRiga(QAbstractItemView *vista, const QMouseEvent &evento,
                          const std::function<bool()> &controlli);

// Before a button clicks on its release (the mouse let go on it, Space let go on it), the checks
// of the boxes of its window that are due run; one that refused lets the button go up unclicked,
// as the message it showed over the press does on the desktop. Installed once for the program.
void InstallaControlloAlRilascio();

} // namespace nivaro
