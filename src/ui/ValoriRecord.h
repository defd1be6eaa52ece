#pragma once
// The values of a record's controls as a screen or a part of it last loaded, saved or restored
// them. What leaving would lose is where the controls the user can change differ now from those
// values, whoever changed them: the user typing, or the program after the user's own pick.
// Controls that only search, filter or choose a view or the client are no part of any record.
#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <functional>
#include <vector>

class QWidget;

namespace nivaro
{

// The control (or every control of the screen, panel or frame) only searches, filters or chooses
// a view: what is typed there is no work to keep.
void SoloRicerca(QObject *oggetto);
bool DiSoloRicerca(const QObject *oggetto);

// A value of the record the control shows other than its text or state (the colour of a sample
// box): it counts with the control's own, and a read-only sample still takes it by its look-up.
void ValoreMostrato(QWidget *controllo, const QString &valore);

// Work the screen holds outside its boxes is part of its record, declared once where the control
// is built: a label holding a linked file (its text), a list composed in a work table (the rows
// the control's grid shows, though each is stored as it goes), a colour standing for a choice.
// `valore` reads it (by default a label's text, or the rows of the list the control is or holds);
// it counts whether or not the user can type into the control.
void DelRecord(QWidget *controllo, std::function<QString()> valore = {});

class ValoriRecord
{
  public:
    // Left out of the record besides the controls that only search: the client boxes and, on a
    // screen of one client (`senzaScelte`), its checks, radios and lists, which choose how his
    // figures show.
    struct Esclusi {
        const QWidget *codice = nullptr;
        const QWidget *nome = nullptr;
        bool senzaScelte = false;
    };

    // Takes the values the record's controls under `radice` hold now; a part of it with a record
    // of its own (RecordParte) is left out.
    void prendi(const QWidget &radice, const Esclusi &esclusi);
    // The values count as not taken: the next action of the user takes them.
    void scarta();
    bool preso() const { return m_preso; }
    // A control the user can change now holds another value than the one taken; false when none
    // was taken.
    bool cambiati() const;
    // The control is the record's own under `radice`: no search, no client box, no choice left out.
    static bool delRecord(const QWidget *controllo, const QWidget &radice, const Esclusi &esclusi);

    // A control and the value it held when taken.
    struct Valore {
        QPointer<QWidget> controllo;
        QByteArray valore;
    };

  private:
    std::vector<Valore> m_valori;
    bool m_preso = false;
};

// The record of a part of a screen shown over the rest that keeps its own work (a floating panel,
// a frame of its own boxes with its own exit); a child object of the part. The screen's record
// leaves the part out; the part hidden takes its work with it.
class RecordParte : public QObject
{
    Q_OBJECT
  public:
    explicit RecordParte(QWidget *parte);
    static RecordParte *di(const QWidget *parte);

    QWidget *parte() const;
    // Shown on its screen (even one minimised or hidden), and holding work that differs from what it
    // loaded, or marked so.
    bool digitato() const;
    void segna() { m_segnato = true; }
    // Loaded, saved, restored or hidden: nothing is left to ask about.
    void conferma();
    // Written by its screen's action: its values are taken again, the mark stays.
    void riprendiValori() { m_valori.scarta(); }
    // The user is about to act on `controllo` of the part (ValoriRecord::primaDellAzione).
    void primaDellAzione(const QWidget *controllo);

  private:
    ValoriRecord m_valori;
    bool m_segnato = false;
};

// Before the user's action on `controllo` of the record under `radice`: the values are taken when
// they were not; an action on a control that only searches leaves them to be taken again after
// whatever the program refills for it, unless work is already typed.
void PrimaDellAzione(ValoriRecord &valori, const QWidget *controllo, const QWidget &radice,
                     const ValoriRecord::Esclusi &esclusi);

// A cell of a grid of the screen (not of a screen within it) is being typed or picked, its window
// shown, minimised or hidden: work, whether the grid stores its cells or the screen's save does,
// and whether or not the screen's other controls are.
bool CellaDigitata(const QWidget &schermo);
// The cells being typed in the grids of `schermo` are written as leaving them writes them (the
// grid's and the screen's checks on the way): what is typed in a cell is the user's work whichever
// way he leaves. False when a write was refused (its message said why).
bool ScriviCelle(QWidget &schermo);
// The cells being typed under `schermo` are closed unwritten: the user let their text go.
void LasciaCelle(QWidget &schermo);

// "I DATI DIGITATI NON SONO STATI CONFERMATI: LI ABBANDONI?", No the default: true on Yes.
bool AbbandonoConsentito();

} // namespace nivaro
