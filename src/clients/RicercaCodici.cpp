/*
 * Runs the search half of a code picker: two boxes of which one shows at a time, a list refilled
 * from the visible one, and three buttons. Focus and mouse events pass through eventFilter, which
 * sets m_premuto and m_modoLista before it handles a box being left, so that a click on a button
 * or the list is not mistaken for an empty box abandoned. Text changes go to cerca, which reloads
 * the list and then updates the buttons. While m_caricamento is up no text change searches; the
 * first search comes from showEvent. ListaCodici supplies the list box version of the hooks.
 */
#include "clients/RicercaCodici.h"

#include "common/Globali.h"
#include "platform/dao/Error.h"
#include "platform/forms/Twips.h"
#include "platform/vb/Strings.h"
#include "ui/Avvisi.h"
#include "ui/CampoTesto.h"
#include "ui/DatiDigitati.h"
#include "ui/TastiDelloSchermo.h"
#include "ui/TastiForm.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include <algorithm>

namespace nivaro
{

using clienti::ModoRicerca;

// The lambda calls the virtual tastoInvio, so a picker's override is the one that runs.
RicercaCodici::RicercaCodici(const QString &nome, QWidget *parent) : Schermata(nome, parent)
{
    // Enter takes the list's row in the list mode and moves on as Tab elsewhere, whatever has the
    // focus: a focused button is pressed by Space or its letter.
    tastiDelloSchermo().aggiungi(kTastoInvio, QStringLiteral("sempre"), {}, [this] { tastoInvio(); });
}

void RicercaCodici::tastoInvio()
{
    // The mode decides, not the focus: it lasts until a box is entered, so Enter on a button
    // reached from the list still takes the row.
    if (m_modoLista)
        prendiRiga();
    else
        ProssimoCampo(QApplication::focusWidget() ? QApplication::focusWidget() : this);
}

void RicercaCodici::impostaFinestra(long larghezza, long altezza)
{
    impostaBordoSchermata(Bordo::Singolo);
    // Changing the flags hides a window already shown, so this belongs to the building of the
    // form.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(forms::twipsToPixels(larghezza, this), forms::twipsToPixels(altezza, this));
}

void RicercaCodici::coloraSfondo(QWidget *w, const QColor &colore)
{
    QPalette tavolozza = w->palette();
    tavolozza.setColor(QPalette::Window, colore);
    w->setPalette(tavolozza);
}

QFont RicercaCodici::carattereFisso(double punti)
{
    QFont f(QStringLiteral("Courier New"));
    // The hint keeps a typewriter face where Courier New is not installed; the columns of the rows
    // line up only in fixed pitch.
    f.setStyleHint(QFont::TypeWriter);
    f.setPointSizeF(punti);
    return f;
}

QLineEdit *RicercaCodici::casellaRicerca(QWidget *genitore, const QString &nome)
{
    auto *box = new QLineEdit(genitore);
    box->setObjectName(nome);
    box->setFont(carattereFisso());
    box->installEventFilter(this);
    // What is typed here only searches: leaving asks nothing about it.
    SoloRicerca(box);
    connect(box, &QLineEdit::textChanged, this, [this, box] {
        // A box the search hid is not searched (one never shown or hidden is).
        if (!m_caricamento && box->isVisibleTo(box->parentWidget())) cerca(box);
    });
    return box;
}

void RicercaCodici::posaBottoni(QWidget *genitore, const std::array<const char *, 3> &testi,
                                const std::array<long, 3> &x, long y, long larghezza, const QFont *carattere)
{
    for (int i = 0; i < 3; ++i) {
        auto *b = new QPushButton(QString::fromLatin1(testi[std::size_t(i)]), genitore);
        b->setObjectName(QStringLiteral("cmdRt%1").arg(i));
        if (carattere) b->setFont(*carattere);
        forms::placeTwips(*b, x[std::size_t(i)], y, larghezza, 375);
        registraBottone(b);
        connect(b, &QPushButton::clicked, this, [this, i] { premi(i); });
        cmdRt[std::size_t(i)] = b;
    }
}

void RicercaCodici::registraBottone(QPushButton *bottone)
{
    // The filter lets eventFilter see the press itself, ahead of the click; m_bottoni is how it
    // recognises the button.
    bottone->installEventFilter(this);
    m_bottoni.push_back(bottone);
}

// Two widgets because a scrolling list takes the focus itself while its viewport receives the
// mouse presses.
void RicercaCodici::impostaLista(QWidget *lista, QWidget *superficie, const QString &testoLista)
{
    m_lista = lista;
    m_superficie = superficie;
    m_testoLista = testoLista;
    lista->installEventFilter(this);
    superficie->installEventFilter(this);
}

// Needs cmdRt already filled by posaBottoni. The flag raised here stays up if the table fails to
// open, so the boxes then search nothing.
void RicercaCodici::iniziaCaricamento()
{
    m_caricamento = true;
    m_premuto = false;
    m_modoLista = false;
    gRispostaConferma = 0;
    cmdRt[0]->hide();
    cmdRt[1]->hide();
}

// Needs both boxes and both labels. Called while m_caricamento is up, so setting the text starts
// no search. The globals are emptied because the picker's answer goes back through gCodiceScelto
// too.
void RicercaCodici::mostraScelta()
{
    const bool descrizione = !gDescrizioneScelta.isEmpty();
    for (QWidget *w : {static_cast<QWidget *>(Lcod), static_cast<QWidget *>(CodTab),
                       static_cast<QWidget *>(Ldesc), static_cast<QWidget *>(DescTab)})
        w->hide();
    (descrizione ? Ldesc : Lcod)->show();
    QLineEdit *box = descrizione ? DescTab : CodTab;
    box->show();
    box->setText(descrizione ? gDescrizioneScelta : gCodiceScelto);
    gCodiceScelto.clear();
    gDescrizioneScelta.clear();
}

QLineEdit *RicercaCodici::casellaCodiceModifica(QWidget *pannello)
{
    auto *box = new QLineEdit(pannello);
    box->setObjectName(QStringLiteral("Cod2"));
    QFont grassetto = carattereFisso();
    grassetto.setBold(true);
    box->setFont(grassetto);
    box->setEnabled(false);
    return box;
}

// The buttons stand at 240, 1560 and 2880 twips, 120 apart. They are neither connected nor
// registered here: the caller does what it needs with the array returned.
std::array<QPushButton *, 3> RicercaCodici::posaBottoniModifica(QWidget *pannello, long y,
                                                                const QFont &carattere)
{
    std::array<QPushButton *, 3> bottoni{};
    const char *testi[3] = {"&CONFERMA", "&USCITA", "&ELIMINA"};
    for (int i = 0; i < 3; ++i) {
        auto *b = new QPushButton(QString::fromLatin1(testi[i]), pannello);
        b->setObjectName(QStringLiteral("CmdT%1").arg(i));
        b->setFont(carattere);
        forms::placeTwips(*b, 240 + i * 1320, y, 1200, 375);
        bottoni[std::size_t(i)] = b;
    }
    return bottoni;
}

void RicercaCodici::mostraErrore(const QString &testo, const dao::Error &e)
{
    MostraAvviso({testo + QChar(10) + QString::number(e.number()) + QStringLiteral(": ") + e.text(),
                  vb::vbExclamation, TitoloErrore()});
}

void RicercaCodici::mostraPulsanti(const clienti::PulsantiRicerca &p, bool testoSecondo)
{
    if (p.conferma) cmdRt[0]->setText(QStringLiteral("&CONFERMA"));
    cmdRt[0]->setVisible(p.conferma);
    if (p.secondo && testoSecondo) cmdRt[1]->setText(p.testoSecondo);
    cmdRt[1]->setVisible(p.secondo);
    // A scope of 0 leaves the previous one standing; showEvent is what puts it back to 0.
    if (p.scopo != 0) m_scopo = p.scopo;
}

// isHidden tells only an explicit hide, so the answer holds before the window is shown. Without a
// description box it is the code search.
ModoRicerca RicercaCodici::modo() const
{
    return DescTab && CodTab->isHidden() ? ModoRicerca::Descrizione : ModoRicerca::Codice;
}

QLineEdit *RicercaCodici::casellaVisibile() const
{
    return DescTab && CodTab->isHidden() ? DescTab : CodTab;
}

// The other box is not hidden here: the focus set last reaches casellaEntrata, which hides it and
// searches again.
void RicercaCodici::mostraRicerca(ModoRicerca modo)
{
    QLineEdit *box = modo == ModoRicerca::Codice ? CodTab : DescTab;
    (modo == ModoRicerca::Codice ? Lcod : Ldesc)->show();
    box->show();
    box->clear();
    box->setFocus(Qt::OtherFocusReason);
}

// The hidden test matters when casellaEntrata hides a box that still had the focus: losing it that
// way must not bring the search back.
bool RicercaCodici::lasciataInRicerca(QLineEdit *box) const
{
    return !m_premuto && !m_modoLista && (!m_pannello || m_pannello->isVisible()) && !box->isHidden();
}

// Also ends the list mode, so Enter moves on again. The other box is hidden before ricercaEntrata
// because modo and casellaVisibile judge by which box is hidden.
void RicercaCodici::casellaEntrata(QLineEdit *box)
{
    m_modoLista = false;
    if (DescTab) {
        const bool codice = box == CodTab;
        (codice ? Ldesc : Lcod)->hide();
        (codice ? DescTab : CodTab)->hide();
    }
    SelezionaTesto(box);
    ricercaEntrata(box);
}

void RicercaCodici::casellaLasciata(QLineEdit *box)
{
    // Blanks alone count as empty. An empty code box left with Tab brings up the description, and
    // an empty description brings back the code.
    if (!lasciataInRicerca(box) || !vb::Trim(box->text()).isEmpty()) return;
    mostraRicerca(box == CodTab ? ModoRicerca::Descrizione : ModoRicerca::Codice);
}

void RicercaCodici::listaEntrata()
{
    if (righeLista() == 0) {
        // Entering the box again also clears a list mode that the mouse press had already set.
        casellaVisibile()->setFocus(Qt::OtherFocusReason);
        return;
    }
    m_modoLista = true;
    cmdRt[1]->setText(m_testoLista);
}

void RicercaCodici::listaLasciata(QWidget *verso)
{
    // Leaving the list for its own "&X RICERCA" keeps the caption the click acts on.
    if (verso != cmdRt[1]) cmdRt[1]->setText(QStringLiteral("&X SELEZIONA"));
}

void RicercaCodici::showEvent(QShowEvent *evento)
{
    m_scopo = 0;
    // Restored, shown again or back in front, it goes on where the user was.
    const bool ripresa = aperta();
    Schermata::showEvent(evento);
    if (ripresa) return;
    // Shown although its table did not open: there is nothing to search.
    if (!caricata()) {
        // Queued so that the dialog closes once the show event has been dealt with, not from
        // inside it.
        if (m_chiudiSenzaTabella) QTimer::singleShot(0, this, &QDialog::reject);
        return; // else only "&USCITA" is offered
    }
    if (m_pannello && !m_pannello->isVisible()) return;
    casellaVisibile()->setFocus(Qt::OtherFocusReason);
    // The window may take its focus only as it becomes active: what entering the box does, now.
    primaRicerca();
}

// Covers a line edit anywhere in this window, not just the search boxes. Only plain a to z are
// converted; accented letters pass on as typed. The insertion replaces selected text and, in a
// search box, sets off a search like ordinary typing.
bool RicercaCodici::tastiSchermo(QKeyEvent *evento, int, int)
{
    QWidget *fuoco = QApplication::focusWidget();
    auto *box = qobject_cast<QLineEdit *>(fuoco);
    int carattere = CodiceCarattere(*evento);
    if (box && isAncestorOf(box) && carattere >= 'a' && carattere <= 'z') {
        Maiuscole(carattere);
        box->insert(QString(QChar(carattere)));
        return true;
    }
    return false;
}

// The type is checked before the cast, since eventFilter passes in events of every kind; 0 means
// that nothing moved.
int RicercaCodici::fuocoSpostato(QEvent *evento)
{
    const QEvent::Type tipo = evento->type();
    if (tipo != QEvent::FocusIn && tipo != QEvent::FocusOut) return 0;
    const Qt::FocusReason motivo = static_cast<QFocusEvent *>(evento)->reason();
    // A message box or another window taking the focus and giving it back is no move.
    if (motivo == Qt::ActiveWindowFocusReason || motivo == Qt::PopupFocusReason) return 0;
    return tipo == QEvent::FocusIn ? 1 : -1;
}

bool RicercaCodici::eventFilter(QObject *oggetto, QEvent *evento)
{
    const bool bottone = std::find(m_bottoni.begin(), m_bottoni.end(), oggetto) != m_bottoni.end();
    const bool casella = oggetto == CodTab || (DescTab && oggetto == DescTab);
    const int spostamento = fuocoSpostato(evento);
    if (spostamento > 0) {
        if (casella) casellaEntrata(static_cast<QLineEdit *>(oggetto));
        if (oggetto == m_lista) listaEntrata();
    } else if (spostamento < 0) {
        // When the focus-out event arrives Qt already names the new focus widget, so this is where
        // the focus is going.
        QWidget *verso = QApplication::focusWidget();
        // Qt moves the focus before the press reaches its target: a press is seen here.
        if (static_cast<QFocusEvent *>(evento)->reason() == Qt::MouseFocusReason && verso) {
            // Must come before casellaLasciata: with the flags set late, clicking a button or the
            // list from an empty box would switch the search first.
            if (std::find(m_bottoni.begin(), m_bottoni.end(), verso) != m_bottoni.end())
                bottonePremuto(verso);
            if (verso == m_lista) m_modoLista = true;
        }
        if (casella) casellaLasciata(static_cast<QLineEdit *>(oggetto));
        if (oggetto == m_lista) listaLasciata(verso);
    }
    // Catches presses that move no focus, as when the list or the button already has it. The event
    // still goes on to the base.
    if (evento->type() == QEvent::MouseButtonPress) {
        if (oggetto == m_superficie) m_modoLista = true;
        if (bottone) bottonePremuto(oggetto);
    }
    return Schermata::eventFilter(oggetto, evento);
}

void ListaCodici::creaLista(QWidget *genitore, long larghezza, long altezza)
{
    Lista = new QListWidget(genitore);
    Lista->setObjectName(QStringLiteral("Lista"));
    Lista->setFont(carattereFisso());
    // Rows sort by their text, hence by whichever of code or description they start with.
    Lista->setSortingEnabled(true);
    forms::placeTwips(*Lista, 120, 900, larghezza, altezza);
    // The viewport is passed as the surface because it is what a mouse press falls on.
    impostaLista(Lista, Lista->viewport(), QStringLiteral("&X RICERCA"));
    connect(Lista, &QListWidget::itemDoubleClicked, this, [this] { prendiRiga(); });
}

void ListaCodici::impostaElenco(const QString &tabella, const clienti::LarghezzeTabella &l,
                                long larghezzaCodice, clienti::FontePicker fonte)
{
    gLenCodice = std::int16_t(l.lenCodice);
    gLenDescrizione = std::int16_t(l.lenDescrizione);
    // The limits are set before mostraScelta fills a box, so that a value handed in is cut to
    // them.
    CodTab->setMaxLength(l.lenCodice);
    DescTab->setMaxLength(l.maxRicercaDescrizione);
    forms::placeTwips(*CodTab, 120, 450, larghezzaCodice, 330);
    // Both boxes share one spot, as one shows at a time. The width allows 120 twips a character
    // plus 120: 40 characters give 4920.
    forms::placeTwips(*DescTab, 120, 450, l.lenDescrizione * 120L + 120L, 330);
    m_elenco.emplace(tabella, l, std::move(fonte));
    mostraScelta();
    m_caricata = true;
    // Lowered last, after mostraScelta has set the text; from here on typing searches.
    m_caricamento = false;
}

void ListaCodici::mostraRighe(const QStringList &righe, bool lette)
{
    // Kept even when the reading failed, so an answer already given is not lost. m_elenco must be
    // set by now.
    gRispostaConferma = std::int16_t(m_elenco->rispostaConferma());
    if (!lette) return;
    Lista->clear();
    Lista->addItems(righe);
}

void ListaCodici::cerca(QLineEdit *box)
{
    CaricaLista(box->text(), box == CodTab ? ModoRicerca::Codice : ModoRicerca::Descrizione);
    // After the reload, because the buttons depend on the number of rows now listed.
    AggiornaPulsanti();
}

void ListaCodici::AggiornaPulsanti()
{
    // The qualified name calls the free function in clienti, not this method again. Trailing
    // blanks are dropped from the text, leading ones kept.
    mostraPulsanti(clienti::AggiornaPulsanti(Lista->count(), modo(), vb::RTrim(casellaVisibile()->text())),
                   m_testoSecondo);
}

int ListaCodici::righeLista() const
{
    return Lista->count();
}

// Works on the row's first column, which is the one the visible box searches: with a code length
// of 4, the first 4 characters go into the code box.
void ListaCodici::prendiRiga()
{
    QListWidgetItem *riga = Lista->currentItem();
    if (!riga || vb::Trim(riga->text()).isEmpty()) return;
    QLineEdit *box = casellaVisibile();
    const clienti::LarghezzeTabella &l = m_elenco->larghezze();
    const QString testo = riga->text().left(box == CodTab ? l.lenCodice : l.lenDescrizione);
    // Trimmed where the filler blanks would match no description.
    box->setText(m_spaziRiga ? testo : vb::Trim(testo));
    // Entering the box ends the list mode and selects the text, ready to be typed over.
    box->setFocus(Qt::OtherFocusReason);
}

} // namespace nivaro
