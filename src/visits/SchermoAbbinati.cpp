/*
 * Runs the dialog in which the current client is joined to others under a shared number, while the
 * derived screen supplies the reads and writes through the virtuals. The constructor only builds
 * the controls: carica() calls those virtuals, so it has to run once the derived object exists.
 * Until the client and his number have been read, m_caricato keeps the actions from doing
 * anything. The button, the keys and the double click all end in aggiungiScelto() or
 * togliScelto(), which pass on a client code together with the rowid read with it.
 */
#include "visits/SchermoAbbinati.h"

#include "data/ClienteCorrente.h"
#include "data/DataBase.h"
#include "data/GlobaliDati.h"
#include "platform/forms/Twips.h"
#include "platform/vb/Error.h"
#include "platform/vb/MsgBox.h"
#include "ui/Avvisi.h"
#include "ui/DatiDigitati.h"
#include "ui/Posizionamento.h"
#include "ui/TastiDelloSchermo.h"
#include "ui/TastiForm.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>

namespace nivaro
{

namespace
{

// In twips, and used three times: as the opening width, as the minimum width and, in
// resizeEvent(), as the widest the window may be unless maximized.
constexpr long kLarghezza = 9640;
constexpr int kTastoCanc = 46;
constexpr int kCimaLista = 1500;
// The item data role of the record a client box row stands for.
constexpr int kRigaCliente = Qt::UserRole + 1;

// The rows are padded with blanks to fixed column widths, so their columns line up only in a font
// whose characters are equally wide.
QFont fontFisso()
{
    QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    f.setPointSizeF(9.75);
    return f;
}

QLabel *etichetta(QWidget *genitore, const QString &nome, const QColor &sfondo, Qt::Alignment allineamento)
{
    auto *l = new QLabel(genitore);
    l->setObjectName(nome);
    // A label does not paint its own background by default; without this the palette colour set
    // below would not show.
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, sfondo);
    l->setPalette(p);
    l->setAlignment(allineamento | Qt::AlignVCenter);
    return l;
}

} // namespace

SchermoAbbinati::SchermoAbbinati(const QString &nome, const Testi &testi, QWidget *parent)
    : Schermata(nome, parent), m_testi(testi)
{
    setWindowTitle(testi.titolo);
    impostaPiazzamento(Piazzamento::Libera);
    impostaBordoSchermata(Bordo::Ridimensionabile);
    impostaDimensioneMinima(kLarghezza, testi.altezzaMinima);
    resize(forms::twipsToPixels(kLarghezza, this), forms::twipsToPixels(4600, this));
    // Enter on the list of those that can be added adds the one chosen; Delete on the members takes
    // the current one out. Everywhere else the keys are the controls'.
    TastiDelloSchermo &tasti = tastiDelloSchermo();
    // Combo1 and List1 are still null when the keys are registered. The lambdas read the members
    // when a key arrives, and their null test covers the time before the controls are built.
    tasti.aggiungi(
        kTastoInvio, QStringLiteral("l'elenco da abbinare"), [this] { return Combo1 && Combo1->hasFocus(); },
        [this] { aggiungiScelto(); });
    tasti.aggiungi(
        kTastoCanc, QStringLiteral("gli abbinati"), [this] { return List1 && List1->hasFocus(); },
        [this] { togliScelto(); });

    const QColor grigio(224, 224, 224);
    const Qt::Alignment allineamenti[] = {Qt::AlignRight, Qt::AlignLeft, Qt::AlignRight};
    // Left edge and width of each heading label in twips, in the order code, name, number.
    const int posizioni[][2] = {{60, 1000}, {1120, 6200}, {7380, 1000}};
    for (int i = 0; i < 3; ++i) {
        LbTitolo[std::size_t(i)] =
            etichetta(this, QStringLiteral("LbTitolo_%1").arg(i), grigio, allineamenti[i]);
        forms::placeTwips(*LbTitolo[std::size_t(i)], posizioni[i][0], 60, posizioni[i][1], 300);
    }
    const char *didascalie[] = {"&USCITA", ""};
    for (int i = 0; i < 2; ++i) {
        auto *b = new QPushButton(QString::fromLatin1(didascalie[i]), this);
        b->setObjectName(QStringLiteral("CmdI_%1").arg(i));
        CmdI[std::size_t(i)] = b;
    }
    CmdI[1]->setText(testi.aggiungi);
    forms::placeTwips(*CmdI[1], 60, 420, 4500, 375);
    forms::placeTwips(*CmdI[0], 4800, 420, 4500, 375);
    impostaBottoneUscita(CmdI[0]);
    connect(CmdI[0], &QPushButton::clicked, this, [this] { accept(); });
    connect(CmdI[1], &QPushButton::clicked, this, [this] { azione(); });

    Label1[1] = etichetta(this, QStringLiteral("Label1_1"), QColor(255, 224, 192), Qt::AlignHCenter);
    Label1[1]->setText(QStringLiteral("CLIENTI "));
    forms::placeTwips(*Label1[1], 60, 850, 9400, 255);
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setFont(fontFisso());
    forms::placeTwips(*Combo1, 60, 1110, 9400, 330);
    // It chooses the client to pair; the pairing is stored as it is made.
    SoloRicerca(Combo1);
    Label1[0] = etichetta(this, QStringLiteral("Label1_0"), QColor(192, 255, 192), Qt::AlignHCenter);
    Label1[0]->setText(testi.intestazioneLista);
    // The heading sits directly on the list: its top is 1500 - 255 + 200 = 1445 and its height
    // 255, so it ends at 1700, where List1 begins. The box above ends at 1110 + 330 = 1440.
    forms::placeTwips(*Label1[0], 60, kCimaLista - 255 + 200, 9400, 255);
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setFont(fontFisso());
    forms::placeTwips(*List1, 60, kCimaLista + 200, 9400, 2000);
    connect(List1, &QListWidget::itemDoubleClicked, this, [this] { togliScelto(); });
    Combo1->installEventFilter(this);
    List1->installEventFilter(this);
}

// Client and number are read together and retried together, since the rest of the screen depends
// on both. The box and the member list come after and have their own handlers: a failure there is
// reported, but leaves the screen usable with that control empty or partly filled.
void SchermoAbbinati::carica()
{
    // Set before the reads, so that corrente() gives the right code even when they fail. Row 0
    // stands for no stored record, which clienteRiletto() in Abbinamenti.cpp refuses to write on.
    m_corrente = {gCodCliente, 0};
    for (;;) {
        try {
            // A client still being typed has no row of his own, whatever row took his code since.
            m_corrente = gCliNonMemorizzato ? visite::ClienteLetto{gCodCliente, 0}
                                            : visite::LeggiCliente(gDbDati, gCodCliente);
            m_letto = leggiNumero();
            // Reached only when both reads succeeded. If the user gives up instead, the return
            // below leaves this false and the headings and lists unfilled.
            m_caricato = true;
            break;
        } catch (const vb::Error &e) {
            const int r = MostraAvviso({QString::number(e.number()) + QStringLiteral(": ") + e.text(),
                                        vb::vbRetryCancel + vb::vbExclamation, m_testi.erroreApertura});
            if (r != vb::vbRetry) return;
        }
    }
    LbTitolo[0]->setText(QString::number(m_corrente.codice));
    LbTitolo[1]->setText(RileggiTestataCliente(m_corrente.codice).trimmed());
    mostraNumero();
    try {
        Combo1->clear();
        for (const visite::RigaCliente &r : clienti()) {
            Combo1->addItem(r.testo, r.codice);
            Combo1->setItemData(Combo1->count() - 1, r.riga, kRigaCliente);
        }
        // Adding the first item to an empty box makes it current. Clearing the choice keeps Enter
        // or the button from joining the first client when the user has chosen none.
        Combo1->setCurrentIndex(-1);
    } catch (const vb::Error &e) {
        MostraAvviso({e.text(), vb::vbExclamation, {}});
    }
    caricaMembri();
}

void SchermoAbbinati::mostraNumero()
{
    LbTitolo[2]->setText(QString::number(m_letto.numero));
}

// Relies on List1 already holding the members read after the removal. Say number 7 is shown and
// the current client has just left it: with two members still listed the result is {7, 0, false},
// so 7 is joined as it stands; with none it is {7, 0, true}, and numeroPreso() checks that 7 is
// still free before using it. A different number offered by leggiNumero() is ignored, so the
// screen stays on the one shown.
void SchermoAbbinati::rileggiNumero()
{
    // Still in it, his row as stored; out of it, the number shown is the one joined next, and new
    // once it lists no member.
    try {
        const visite::NumeroLetto ora = leggiNumero();
        m_letto = ora.riga > 0 && ora.numero == m_letto.numero
                      ? ora
                      : visite::NumeroLetto{m_letto.numero, 0, List1->count() == 0};
    } catch (const vb::Error &e) {
        MostraAvviso({e.text(), vb::vbExclamation, {}});
    }
}

void SchermoAbbinati::caricaMembri()
{
    // Cleared before the read, so a failed read leaves an empty list and not members that may no
    // longer be there.
    List1->clear();
    try {
        for (const visite::RigaCliente &r : membri()) {
            auto *item = new QListWidgetItem(r.testo, List1);
            item->setData(Qt::UserRole, r.codice);
            item->setData(kRigaCliente, r.rigaMembro);
        }
    } catch (const vb::Error &e) {
        MostraAvviso({e.text(), vb::vbExclamation, {}});
    }
    // Delete and the button act on the current row, so one is made current as soon as there is
    // any.
    if (List1->count() > 0) List1->setCurrentRow(0);
    // The members as stored.
    confermaDigitato();
}

// A click can move the focus to the button itself, so the focus no longer tells which list was
// meant. The caption does: eventFilter() sets it when a list gains the focus. The text compared
// here must stay identical to the one set there, or removal would turn into adding.
void SchermoAbbinati::azione()
{
    if (!m_caricato) return;
    if (CmdI[1]->text() == QLatin1String("&DISABBINA"))
        togliScelto();
    else if (Combo1->currentIndex() >= 0)
        aggiungiScelto();
}

void SchermoAbbinati::aggiungiScelto()
{
    if (!m_caricato || Combo1->currentIndex() < 0) return;
    // The row's client is its item data: codes longer than the row's six places stay whole, and
    // the record read with it is the one written.
    aggiungi({Combo1->currentData().toInt(), Combo1->currentData(kRigaCliente).toLongLong()});
}

void SchermoAbbinati::togliScelto()
{
    if (!m_caricato || !List1->currentItem()) return;
    // The member's row as listed is the one taken out.
    togli(List1->currentItem()->data(Qt::UserRole).toInt(),
          List1->currentItem()->data(kRigaCliente).toLongLong());
}

// Only observes the focus change; the event goes on to the base class, so the list still handles
// it.
bool SchermoAbbinati::eventFilter(QObject *oggetto, QEvent *evento)
{
    if (evento->type() == QEvent::FocusIn) {
        if (oggetto == Combo1) CmdI[1]->setText(m_testi.aggiungi);
        if (oggetto == List1) CmdI[1]->setText(QStringLiteral("&DISABBINA"));
    }
    return Schermata::eventFilter(oggetto, evento);
}

// Each activation puts the focus on the members, or on the client box when there are none. The
// focus change then passes through eventFilter(), which brings the button's caption into line.
bool SchermoAbbinati::event(QEvent *evento)
{
    if (evento->type() == QEvent::WindowActivate) {
        if (List1->count() == 0)
            Combo1->setFocus(Qt::OtherFocusReason);
        else
            List1->setFocus(Qt::OtherFocusReason);
    }
    return Schermata::event(evento);
}

void SchermoAbbinati::showEvent(QShowEvent *evento)
{
    Schermata::showEvent(evento);
    // The window is placed at its first showing only; later showings keep the position the user
    // gave it.
    if (m_posizionata) return;
    m_posizionata = true;
    // 650 twips under the main window's top, centred on the display.
    const QWidget *principale = FinestraPrincipale();
    const QScreen *schermo = screen() ? screen() : QGuiApplication::primaryScreen();
    const int cima = (principale ? principale->frameGeometry().top() : schermo->availableGeometry().top()) +
                     forms::twipsToPixels(650, this);
    move(schermo->geometry().left() + (schermo->geometry().width() - frameGeometry().width()) / 2, cima);
}

// The height is free and the list takes up whatever is left below its top; the width is cut back
// to kLarghezza unless the window is maximized.
void SchermoAbbinati::resizeEvent(QResizeEvent *evento)
{
    Schermata::resizeEvent(evento);
    if (isMinimized() || !List1) return;
    const int larghezza = forms::twipsToPixels(kLarghezza, this);
    if (!isMaximized() && width() > larghezza) {
        // This brings another resize event with the allowed width, and that one fits the list, so
        // nothing more is done here.
        resize(larghezza, height());
        return;
    }
    // A window shorter than the list's top would give a negative height; it is held at 0.
    List1->setGeometry(List1->x(), List1->y(), List1->width(), std::max(0, height() - List1->y()));
}

} // namespace nivaro
