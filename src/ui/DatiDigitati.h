#pragma once
// Typed work as every screen's default: the user's own edits of a screen's boxes, check and radio
// buttons, drop-down lists and grid cells (not the program filling them) mark the screen, or the
// floating panel they lie on, until a save. Leaving then asks first (Schermata, PannelloFlottante).
class QAbstractButton;
class QObject;
class QWidget;

namespace nivaro
{

// The control (or every control of the screen or panel) only searches or filters: what is typed
// there is no work to keep.
void SoloRicerca(QObject *oggetto);
bool DiSoloRicerca(const QObject *oggetto);

// Installs the application filter that watches the controls (once; later calls do nothing).
void InstallaDigitato();
// Watches the controls under `radice` now (those made later are watched as the user reaches them).
void SorvegliaDigitato(QWidget *radice);
// A user's edit of `controllo`: marks its panel or its screen, unless it only searches.
void SegnaDigitato(QWidget *controllo);

// A part of a screen shown over the rest (a frame of its own boxes and buttons, not a floating
// panel) that keeps its own typed work: `uscita` asks before it goes, and the frame hidden by the
// program (after a save) takes the work with it.
void RiquadroDigitato(QWidget *riquadro, QAbstractButton *uscita);
// Typed work on a frame or floating panel shown on the screen.
bool DigitatoNeiRiquadri(const QWidget *schermo);
void ConfermaRiquadri(QWidget *schermo);

// "I DATI DIGITATI NON SONO STATI CONFERMATI: LI ABBANDONI?", No the default: true on Yes.
bool AbbandonoConsentito();

} // namespace nivaro
