/*
 * Turns Qt key events into numeric codes and modifier bits, then runs the program-wide keys on
 * them. TastiForm first records the modifiers in the shared globals, which its own later tests
 * read, and then tries the keys in a fixed order, most branches returning once they have acted.
 * The exit button is looked up afresh at each F2, so a panel opened since the last press is taken
 * into account.
 */
#include "ui/TastiForm.h"

#include "platform/forms/Dialogs.h"
#include "ui/ChiudiProgramma.h"
#include "ui/EspMovDt.h"
#include "ui/GlobaliSchermo.h"
#include "ui/ModuliOpzionali.h"
#include "ui/PannelloFlottante.h"
#include "ui/Posizionamento.h"
#include "ui/ProgrammiEsterni.h"
#include "ui/Schermata.h"

#include <QAbstractButton>
#include <QDir>
#include <QKeyEvent>
#include <QStorageInfo>

namespace nivaro
{

namespace
{

constexpr int kEsc = 27, kF1 = 112, kF2 = 113, kF7 = 118, kF8 = 119;

bool haBordo(QWidget *form)
{
    return BordoDi(FinestraDi(*form)) != Bordo::Nessuno;
}

} // namespace

int CodiceTasto(const QKeyEvent &evento)
{
    const int k = evento.key();
    // Qt numbers F1 to F24 in one run, so the offset carries over: F5 gives 112 + 4 = 116.
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24) return kF1 + (k - Qt::Key_F1);
    if ((k >= Qt::Key_A && k <= Qt::Key_Z) || (k >= Qt::Key_0 && k <= Qt::Key_9)) return k;
    switch (k) {
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Tab:
    // Qt reports Shift+Tab as Backtab; both give 9, and Shift is told only by the modifier state.
    case Qt::Key_Backtab:
        return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Shift:
        return 16;
    case Qt::Key_Control:
        return 17;
    case Qt::Key_Alt:
        return 18;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Space:
        return 32;
    case Qt::Key_PageUp:
        return 33;
    case Qt::Key_PageDown:
        return 34;
    case Qt::Key_End:
        return 35;
    case Qt::Key_Home:
        return 36;
    case Qt::Key_Left:
        return 37;
    case Qt::Key_Up:
        return 38;
    case Qt::Key_Right:
        return 39;
    case Qt::Key_Down:
        return 40;
    case Qt::Key_Insert:
        return 45;
    case Qt::Key_Delete:
        return 46;
    default:
        // Zero means a key with no code here, such as punctuation.
        return 0;
    }
}

int StatoModificatori(Qt::KeyboardModifiers modificatori)
{
    // Ctrl and Alt together give 2 | 4 = 6; with Shift as well, 7.
    return (modificatori & Qt::ShiftModifier ? 1 : 0) | (modificatori & Qt::ControlModifier ? 2 : 0) |
           (modificatori & Qt::AltModifier ? 4 : 0);
}

QAbstractButton *BottoneUscita(QWidget *form)
{
    if (!form) return nullptr;
    // A floating panel shown over the screen takes F2 for its own exit.
    if (PannelloFlottante *p = PannelloFlottante::apertoIn(form)) return p->uscita();
    if (auto *s = qobject_cast<Schermata *>(form)) return s->bottoneUscita();
    QAbstractButton *primo = nullptr;
    for (QAbstractButton *b : form->findChildren<QAbstractButton *>()) {
        if (b->text() != QStringLiteral("&USCITA")) continue;
        if (b->isVisible()) return b;
        // Kept in case no such button is visible: the result may therefore be hidden, or null, and
        // callers check before clicking.
        if (!primo) primo = b;
    }
    return primo;
}

void NotaModificatori(int shift)
{
    gShift = shift & 1;
    gCtrl = shift & 2;
    gAlt = shift & 4;
}

bool FineForzata(int codiceTasto, int shift)
{
    // Both bits are needed, so 6 and 7 pass while 2 or 4 alone leave F2 to its ordinary use.
    if (codiceTasto != kF2 || (shift & 6) != 6) return false;
    NotaModificatori(shift);
    gRisposta = static_cast<std::int16_t>(forms::MsgBox(
        QStringLiteral("FINE DI NIVARO?"), forms::vbYesNo + forms::vbExclamation + forms::vbDefaultButton2,
        QStringLiteral("USCITA FORZATA")));
    // The open work is asked about only after a Yes. Whatever the answers, the key counts as used.
    if (gRisposta == forms::vbYes && Schermata::lasciaModificheAperte()) ChiudiProgramma();
    return true;
}

void TastiForm(int &codiceTasto, int &shift, QWidget *form)
{
    // Done before the null check, so the globals follow the keys even with no form.
    NotaModificatori(shift);
    if (!form) return;

    if (codiceTasto == 'F' && gCtrl) {
        const QString radice = QStorageInfo(QDir::currentPath()).rootPath();
        CercaFile(radice.isEmpty() ? QDir::rootPath() : radice);
        return;
    }
    // Must come before the plain F2 branch, which ignores modifiers and would click the exit
    // button instead.
    if (FineForzata(codiceTasto, shift)) return;
    if (codiceTasto == kF1 && gFinanziaria == QStringLiteral("RUD")) {
        const Geometria g = GeometriaTwips(FinestraDi(*form));
        EspMovDt notizia(form);
        notizia.plModif = false;
        // Centres a width of 2565 twips on the window: with left 1000 and width 8565, 1000 + 6000
        // / 2 = 4000.
        notizia.plPosX = g.left + (g.width - 2565) / 2.0;
        notizia.plPosY = g.top + 500;
        forms::ShowModal(notizia);
    }
    // Escape closes a floating panel as its exit does (its click asks); a screen it leaves open.
    if (codiceTasto == kEsc && shift == 0) {
        if (PannelloFlottante *p = PannelloFlottante::apertoIn(form))
            if (QAbstractButton *b = p->uscita(); b && b->isVisible() && b->isEnabled()) {
                // Zeroed through the reference before the click, so the caller finds no key left
                // to handle. With no panel, or its exit hidden or disabled, the code stays 27.
                codiceTasto = 0;
                b->click();
            }
        return;
    }
    if (codiceTasto == kF2) {
        // Pressed directly: the old synthetic Alt+U would reach whatever window is active. What the
        // exit leaves is asked about by its own action: a panel's leaving, a screen's close.
        if (QAbstractButton *b = BottoneUscita(form); b && b->isVisible() && b->isEnabled()) b->click();
        return;
    }
    if (gCtrl && gShift && codiceTasto == 'C') AvviaModulo(QStringLiteral("Calcolat"));
    if (gCtrl && gShift && codiceTasto == 'S') AvviaModulo(QStringLiteral("Sveglia"));
    if (gCtrl && codiceTasto == kF8 && haBordo(form)) {
        const QString titolo = form->windowTitle();
        if (titolo.endsWith(QLatin1Char('!'))) {
            // A title ending in "!" is taken as already switched, and the saved caption comes
            // back; otherwise the title is saved first and a form named "Clienti" shows "Clienti
            // !".
            form->setWindowTitle(gCaptionSalvata);
        } else {
            gCaptionSalvata = titolo;
            form->setWindowTitle(form->objectName() + QStringLiteral(" !"));
        }
    }
}

bool CambiaValutaVideo(int codiceTasto)
{
    if (codiceTasto != kF7) return false;
    // Lire goes to euro; any other current value, euro included, goes to lire.
    gCodBase = gCodBase != gCodLire ? gCodLire : gCodEuro;
    return true;
}

} // namespace nivaro
