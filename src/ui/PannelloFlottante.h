#pragma once
// A panel that floats over a screen's main area: placed and sized in twips, it keeps the other
// controls of that area and of its screen (the menu bar too) disabled while it is shown, follows the mouse
// when its title is pressed, stays inside the area, and answers F2 with its own "&USCITA" button. What the
// user typed on it and did not save makes its exit ask first, whatever pressed it.
#include "ui/ValoriRecord.h"

#include <QAbstractButton>
#include <QFrame>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <functional>
#include <vector>

namespace nivaro
{

class PannelloFlottante : public QFrame
{
    Q_OBJECT
  public:
    // The panel lies on `base`, the screen's main area; it starts hidden.
    PannelloFlottante(const QString &nome, QWidget *base);

    // Position and size in twips within the base.
    void colloca(double left, double top, double width, double height);
    void impostaAltezza(double altezza);
    // Pressing `titolo` (or the panel outside its controls) drags the panel.
    void impostaTitolo(QWidget *titolo);
    // The exit, which F2 and Escape press while the panel is shown, and what it does (put back,
    // hide). Its click, by whatever route (the mouse, Space, Enter, its letter, a key, a call from
    // code), is the panel's leaving (esci): `azione` runs only past the typed-work question.
    void impostaUscita(QAbstractButton *uscita, std::function<void()> azione);
    QAbstractButton *uscita() const { return m_uscita; }
    // The panel's leaving: asks when there is typed work, then does what its exit does.
    void esci();

    // Pixels of the base: under a row (`sottoRiga`), or above it (`sopraRiga`) when it would leave
    // the base, pulled left to fit its width.
    void piazza(int sottoRiga, int sopraRiga, int sinistra);
    // Centred in the base.
    void centra();
    // Shows it where it is placed (brought inside the base) with the screen's other controls
    // disabled until it hides.
    void apri();
    void chiudi() { hide(); }

    // Typed work on the panel: its boxes, checks, lists and grid cells differ from what they held
    // when it opened or was last saved or restored (ui/ValoriRecord.h); the panel hidden by the
    // program (after a save) takes it with it.
    bool digitato() const;
    void segnaDigitato();
    // Its record was loaded, saved or restored: its values are taken again.
    void confermaDigitato();
    // Before its exit: asks when there is typed work; true when the panel may go.
    bool lasciaDigitato();

    // The shown panel of `finestra` whose exit button F2 presses; null when none.
    static PannelloFlottante *apertoIn(QWidget *finestra);

  protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override;
    void mousePressEvent(QMouseEvent *evento) override;
    void mouseMoveEvent(QMouseEvent *evento) override;
    void mouseReleaseEvent(QMouseEvent *evento) override;
    void hideEvent(QHideEvent *evento) override;

  private:
    void dentroBase();
    void premi(const QPoint &globale);
    void segui(const QPoint &globale);
    void riattiva();

    QPointer<QAbstractButton> m_uscita;
    std::function<void()> m_azioneUscita;
    std::vector<QPointer<QWidget>> m_disattivati;
    bool m_trascina = false;
    RecordParte *m_record;
    QPoint m_presa; // where the panel was pressed, from its top-left corner
};

} // namespace nivaro
