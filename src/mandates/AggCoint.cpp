/*
 * Builds and runs the screen on which two clients exchange mandates. The codes in Txt[1] and
 * Txt[3] choose what CaricaListe reads into the two lists, and m_lette keeps what was read. Sposta
 * and Striscia change only the lists on screen; Conferma then passes both lists, with m_lette, to
 * SpostaMandati, which does the writing. Leaving a box runs controllaCampo, which checks it, asks
 * about exchanges not yet confirmed and reloads the lists. The boxes and the lists are used in
 * turn: while a list has the focus, abilitaPannello keeps the boxes disabled.
 */
#include "mandates/AggCoint.h"

#include "common/Globali.h"
#include "data/ClienteCorrente.h"
#include "data/DataBase.h"
#include "data/GlobaliDati.h"
#include "mandates/CaselleCopia.h"
#include "mandates/engine/SpostaMandati.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Twips.h"
#include "platform/vb/Format.h"
#include "platform/vb/Numbers.h"
#include "platform/vb/Strings.h"
#include "ui/CampoTesto.h"
#include "ui/CaselleCliente.h"
#include "ui/DatiDigitati.h"
#include "ui/GlobaliSchermo.h"
#include "ui/TastiDelloSchermo.h"
#include "ui/TastiForm.h"

#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace nivaro
{

namespace
{

// Indexed by the box number erroreDi returns; 0 means no error, so the first entry only fills the
// place. A wrong box 3 gives "CODICE CLIENTE 2 INESISTENTE".
const char *const kErrori[] = {"", "CODICE CLIENTE 1 INESISTENTE", "CLIENTE 1 NON CODIFICATO",
                               "CODICE CLIENTE 2 INESISTENTE", "CLIENTE 2 NON CODIFICATO"};

// Indexed from 1 by the strip's action, (i - 1) % 3 + 1: strip 5 gives 2, "Inverti Selezione".
const char *const kSuggerimenti[] = {"", "Seleziona tutto", "Inverti Selezione", "Libera tutto"};

} // namespace

AggCoint::AggCoint(QWidget *parent) : Schermata(QStringLiteral("AggCoint"), parent)
{
    setWindowTitle(QStringLiteral("Aggiornamento rapido Intestatario"));
    impostaPiazzamento(Piazzamento::Centrata);
    setFixedSize(forms::twipsToPixels(9525, this), forms::twipsToPixels(6075, this));
    QFont fisso(QStringLiteral("Courier New"));
    fisso.setStyleHint(QFont::TypeWriter);

    Picture1 = new QWidget(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    auto *clienti = new QHBoxLayout(Picture1);
    clienti->setContentsMargins(0, 0, 0, 0);
    const char *cornici[] = {"Primo Cliente", "Secondo Cliente"};
    for (int k = 0; k < 2; ++k) {
        auto *cornice = new QGroupBox(QString::fromLatin1(cornici[k]), Picture1);
        auto *riga = new QHBoxLayout(cornice);
        for (int j = 0; j < 2; ++j) {
            // Odd numbers are codes and even ones names: the second client (k = 1) gets boxes 3
            // and 4. The other methods count on this layout, reaching a code's name at i + 1.
            const int i = 2 * k + 1 + j;
            auto *box = new QLineEdit(cornice);
            box->setObjectName(QStringLiteral("Txt%1").arg(i));
            box->setMaxLength(j == 0 ? kCifreCodiceCliente : 35);
            box->setFont(fisso);
            if (j == 0)
                box->setFixedWidth(
                    box->fontMetrics().horizontalAdvance(QString(kCifreCodiceCliente + 2, QLatin1Char('0'))));
            Txt[std::size_t(i)] = box;
            // The boxes only find the two clients: the work is the mandates moved between the lists.
            SoloRicerca(box);
            CampoTesto *campo = CampoTesto::applica(box, j == 0 ? Filtro::Cifre : Filtro::Maiuscole);
            campo->impostaInvioAvanza(false);
            // The number is captured by value because the check runs long after this loop has
            // ended.
            campo->impostaControlloUscita([this, i] { controllaCampo(i); });
            riga->addWidget(box, j);
        }
        clienti->addWidget(cornice);
    }
    for (int i : {1, 3}) {
        const int altro = i == 1 ? 3 : 1;
        CampoTesto::di(Txt[std::size_t(i)])->impostaRicerca([this, i, altro] {
            if (ClienteDaRicerca(this, Txt[std::size_t(i)], Txt[std::size_t(i + 1)]) == EsitoCliente::Preso) {
                mostraNome(i + 1, gNomeCliente);
                Riattiva();
            }
            // On to the other client whether or not one was picked.
            Txt[std::size_t(altro)]->setFocus();
        });
    }
    abilitaPannello(true);
    impostaTasti();

    auto *liste = new QHBoxLayout;
    const char *colori[] = {"rgb(0,0,128)", "rgb(192,192,192)", "rgb(255,255,255)"};
    for (int l = 1; l <= 2; ++l) {
        auto *strisce = new QVBoxLayout;
        for (int s = 0; s < 3; ++s) {
            // Strips are numbered through both lists: l = 2, s = 0 gives 4, the first strip of the
            // second list. The position s is also the action Striscia works out again from the
            // number, so the order of the colours goes with that of the actions.
            const int i = 3 * (l - 1) + s + 1;
            auto *striscia = new QFrame(this);
            striscia->setObjectName(QStringLiteral("Picture2_%1").arg(i));
            striscia->setFrameShape(QFrame::Box);
            striscia->setFixedWidth(forms::twipsToPixels(180, this));
            striscia->setStyleSheet(
                QStringLiteral("QFrame { background: %1; }").arg(QLatin1String(colori[s])));
            striscia->setMouseTracking(true);
            // A plain frame has no click signal: its presses and the hover hints are picked up in
            // eventFilter.
            striscia->installEventFilter(this);
            Picture2[std::size_t(i)] = striscia;
            strisce->addWidget(striscia, 1);
        }
        auto *lista = new QListWidget(this);
        lista->setObjectName(QStringLiteral("List1_%1").arg(l));
        lista->setFont(fisso);
        // Sorting stays on, so a row that arrives from the other list goes to its sorted place and
        // not to the end; row numbers are not stable across an insertion.
        lista->setSortingEnabled(true);
        lista->setSelectionMode(QAbstractItemView::ExtendedSelection);
        lista->installEventFilter(this);
        // The rows exchanged and not yet confirmed are the screen's work.
        DelRecord(lista);
        List1[std::size_t(l)] = lista;
        liste->addLayout(strisce);
        liste->addWidget(lista, 1);
        if (l == 1) {
            SpostaGrp = new QPushButton(QStringLiteral("<-->"), this);
            SpostaGrp->setObjectName(QStringLiteral("SpostaGrp"));
            SpostaGrp->installEventFilter(this);
            liste->addWidget(SpostaGrp);
        }
    }
    connect(SpostaGrp, &QPushButton::clicked, this, &AggCoint::Sposta);

    const char *titoli[] = {"&CONFERMA", "&RIPRISTINA", "&USCITA"};
    for (int i = 0; i < 3; ++i) {
        Command1[std::size_t(i)] = new QPushButton(QString::fromLatin1(titoli[i]), this);
        Command1[std::size_t(i)]->setObjectName(QStringLiteral("Command1_%1").arg(i));
    }
    SegnaSenzaControllo(Command1[2]);
    impostaBottoneUscita(Command1[2]);
    connect(Command1[0], &QPushButton::clicked, this, &AggCoint::Conferma);
    connect(Command1[1], &QPushButton::clicked, this, &AggCoint::Ripristina);
    // Leaving this way clears gDatiModificati before closing; only a successful Conferma sets it
    // to 1.
    connect(Command1[2], &QPushButton::clicked, this, [this] {
        gDatiModificati = 0;
        reject();
    });
    lbHelp = new QLabel(this);
    lbHelp->setObjectName(QStringLiteral("lbHelp"));
    lbHelp->hide();

    auto *righe = new QVBoxLayout(this);
    righe->addWidget(Picture1);
    righe->addLayout(liste, 1);
    auto *fondo = new QHBoxLayout;
    fondo->addWidget(lbHelp);
    fondo->addStretch(1);
    for (QPushButton *b : Command1)
        fondo->addWidget(b);
    righe->addLayout(fondo);
    QWidget::setTabOrder(Txt[1], Txt[2]);
    QWidget::setTabOrder(Txt[2], Txt[3]);
    QWidget::setTabOrder(Txt[3], Txt[4]);
}

// For the code boxes only, so i is 1 or 3.
std::int32_t AggCoint::codice(int i) const
{
    return vb::ValOrZero<std::int32_t>(vb::Trim(Txt[std::size_t(i)]->text()));
}

// Looks only for text in both code boxes, not for clients that exist. Sposta and Striscia do
// nothing until it holds.
bool AggCoint::coppiaIndicata() const
{
    return !vb::Trim(Txt[1]->text()).isEmpty() && !vb::Trim(Txt[3]->text()).isEmpty();
}

// Takes the codes from the item data and not from the row text, which is laid out for display.
// Conferma relies on this to know where each mandate ended up.
QStringList AggCoint::mandati(int lista) const
{
    QStringList codici;
    const QListWidget *l = List1[std::size_t(lista)];
    for (int r = 0; r < l->count(); ++r)
        codici << l->item(r)->data(kRuoloMandato).toString();
    return codici;
}

// The base class handles the activation first; Riattiva then adds to it without changing the
// answer returned.
bool AggCoint::event(QEvent *evento)
{
    const bool r = Schermata::event(evento);
    if (evento->type() == QEvent::WindowActivate) Riattiva();
    return r;
}

// Here gDataDal and gDataAl carry client codes, not dates: with 12 and 40 the boxes show clients
// 12 and 40. A gDataDal of 0 or less means no pair was handed over, and the screen is left as it
// is.
void AggCoint::Riattiva()
{
    // Coming back to the window (after a message, a question) does not drop the rows exchanged.
    if (gDataDal <= 0 || digitato()) return;
    Txt[1]->setText(QString::number(gDataDal));
    Txt[3]->setText(QString::number(gDataAl));
    // The handed-over codes fill their names; a code that names nobody is left as it is.
    for (int i : {1, 3}) {
        // The result comes back in globals: gCodCliente is 0 when the client was not found, and
        // gCliRagsoc holds the name otherwise.
        LeggiTestataCliente(codice(i));
        if (gCodCliente != 0) Txt[std::size_t(i + 1)]->setText(vb::RTrim(gCliRagsoc.text()));
    }
    CaricaListe();
    // The focus on the list also disables the client boxes, through eventFilter.
    List1[1]->setFocus();
}

// Fills both lists from the codes now in the boxes and renews m_lette and m_nomi, which Conferma,
// rimettiClienti and controllaCampo use. Exchanges still on screen are lost, so a caller that must
// keep them has to ask first.
void AggCoint::CaricaListe()
{
    for (int l = 1; l <= 2; ++l) {
        QListWidget *lista = List1[std::size_t(l)];
        // Clearing deletes the items: no item pointer may be kept across a reload, only mandate
        // codes.
        lista->clear();
        // Each list has its own try, so an error on the first client is shown and the second is
        // still loaded.
        try {
            m_lette[std::size_t(l - 1)] = IntestazioniLette(gDbDati, codice(l == 1 ? 1 : 3));
            for (const MandatoDelCliente &m : MandatiDelCliente(gDbDati, codice(l == 1 ? 1 : 3))) {
                auto *item = new QListWidgetItem(TestoRigaSpostamento(m, gLenMaxMandato));
                item->setData(kRuoloMandato, m.mandato);
                lista->addItem(item);
            }
        } catch (const vb::Error &e) {
            forms::MsgBox(e.text(), forms::vbOKOnly + forms::vbCritical);
        }
        m_nomi[std::size_t(l - 1)] = Txt[std::size_t(l == 1 ? 2 : 4)]->text();
    }
    // The lists as the book holds them: nothing exchanged yet.
    recordCaricato();
}

// Undoes a change of client the user gave up: codes and names return to those the lists were
// filled for, while the lists and their exchanged rows are not touched.
void AggCoint::rimettiClienti()
{
    // Lasts to the end of the method, so that writing the boxes does not set off their own checks.
    CampoTesto::SospendiControlli sospesi;
    for (int l = 1; l <= 2; ++l) {
        const std::int32_t cliente = m_lette[std::size_t(l - 1)].cliente;
        // List l belongs to boxes 2 * l - 1 and 2 * l: list 2 goes with code box 3 and name box 4.
        QLineEdit *codiceBox = Txt[std::size_t(2 * l - 1)];
        codiceBox->setText(cliente > 0 ? QString::number(cliente) : QString());
        mostraNome(2 * l, m_nomi[std::size_t(l - 1)]);
        // The restored texts become the values to compare with: erroreDi looks up no name that
        // equals the remembered one.
        CampoTesto::di(codiceBox)->ricordaValore();
        CampoTesto::di(Txt[std::size_t(2 * l)])->ricordaValore();
    }
}

// Works in two passes, first taking the selected rows out of both lists and then adding them to
// the opposite ones, so selections on both sides swap in one click. Nothing is written until
// Conferma.
void AggCoint::Sposta()
{
    if (!coppiaIndicata()) return;
    // Rows arriving are not selected, so each row moves once.
    std::array<std::vector<QListWidgetItem *>, 3> presi;
    for (int l = 1; l <= 2; ++l) {
        QListWidget *lista = List1[std::size_t(l)];
        // Goes backwards because takeItem shifts the rows below: with rows 1 and 3 selected,
        // taking 3 first leaves 1 where it was. The taken items belong to this method until
        // addItem hands them to the other list.
        for (int r = lista->count() - 1; r >= 0; --r)
            if (lista->item(r)->isSelected()) presi[std::size_t(l)].push_back(lista->takeItem(r));
    }
    for (int l = 1; l <= 2; ++l)
        for (QListWidgetItem *item : presi[std::size_t(l)]) {
            item->setSelected(false);
            List1[std::size_t(l == 1 ? 2 : 1)]->addItem(item);
        }
}

// Strips 1 to 3 act on the first list and 4 to 6 on the second. Strip 5 gives action (5 - 1) % 3 =
// 1, which inverts the second list's selection.
void AggCoint::Striscia(int i)
{
    if (!coppiaIndicata()) return;
    QListWidget *lista = List1[std::size_t(i <= 3 ? 1 : 2)];
    const int azione = (i - 1) % 3;
    for (int r = 0; r < lista->count(); ++r) {
        QListWidgetItem *item = lista->item(r);
        item->setSelected(azione == 0 ? true : azione == 1 ? !item->isSelected() : false);
    }
    // A click on a strip does not give the list the focus, so the boxes are disabled here as they
    // are when the list is entered.
    abilitaPannello(false);
}

// The first list goes with the code in box 1 and the second with that in box 3, whichever list a
// mandate started from. The flag is cleared before the attempt, so after a failure it still says
// nothing was changed.
void AggCoint::Conferma()
{
    gDatiModificati = 0;
    const EsitoSpostamento e =
        SpostaMandati(gDbDati, codice(1), mandati(1), codice(3), mandati(2), m_lette[0], m_lette[1]);
    if (!e.riuscito) {
        forms::MsgBox(e.messaggio, forms::vbOKOnly);
        // After a refusal the lists are read again: the exchanges are dropped and m_lette is
        // renewed, so the next attempt starts from the current data.
        CaricaListe();
        return;
    }
    gDatiModificati = 1;
    // Opened on a pair handed over, the screen closes once that pair is done; otherwise it is
    // emptied for another pair.
    if (gDataDal > 0) {
        accept();
        return;
    }
    pulisci();
}

void AggCoint::pulisci()
{
    {
        // The inner block limits the suspension: emptying the boxes and moving the focus must not
        // run controllaCampo, while checks are back on once the block closes.
        CampoTesto::SospendiControlli sospesi;
        for (int i = 1; i <= 4; ++i)
            Txt[std::size_t(i)]->clear();
        List1[1]->clear();
        List1[2]->clear();
        abilitaPannello(true);
        Txt[1]->setFocus();
    }
    m_campoAttivo = 1;
    // The empty screen becomes the new starting point, so the next change of client does not ask
    // about exchanges already confirmed.
    recordCaricato();
}

// Drops the exchanges without asking, by reading again the clients whose codes are in the boxes,
// and gives the boxes back to the user.
void AggCoint::Ripristina()
{
    gDatiModificati = 0;
    CaricaListe();
    abilitaPannello(true);
}

// Disabling Picture1 disables the four boxes inside it as well. The style sheets only show the
// state: all grey when disabled, otherwise gColoreFocus for codes and white for names.
void AggCoint::abilitaPannello(bool abilitato)
{
    Picture1->setEnabled(abilitato);
    const QString grigio = QStringLiteral("rgb(224,224,224)");
    for (int i = 1; i <= 4; ++i) {
        const bool codiceBox = i % 2 == 1;
        const QString sfondo = !abilitato  ? grigio
                               : codiceBox ? gColoreFocus.name()
                                           : QStringLiteral("white");
        Txt[std::size_t(i)]->setStyleSheet(
            QStringLiteral("QLineEdit { background: %1; color: %2; }")
                .arg(sfondo, codiceBox ? QStringLiteral("darkblue") : QStringLiteral("black")));
    }
}

void AggCoint::mostraNome(int n, const QString &nome)
{
    // The display name (name, " >", extended name) may pass the 35 characters typing allows.
    QLineEdit *box = Txt[std::size_t(n)];
    // The limit has to grow before the text is set, since a line edit cuts text at its maximum
    // length. A name of 50 characters raises it to 50, and a later one of 20 brings it back to 35.
    box->setMaxLength(std::max(35, int(nome.size())));
    box->setText(nome);
}

// Returns the number of the box in error, or 0. It also has side effects: a good code fills the
// name beside it, and a name looked up can fill the code box and move the focus.
int AggCoint::erroreDi(int n)
{
    const QString testo = vb::Trim(Txt[std::size_t(n)]->text());
    if (n == 1 || n == 3) {
        // A blank or non-numeric code is not reported as an error.
        if (testo.isEmpty() || !vb::IsNumeric(testo)) return 0;
        if (!CodiceValido(testo)) return n;
        LeggiTestataCliente(codice(n));
        if (gCodCliente == 0) return n;
        mostraNome(n + 1, gNomeCliente);
        return 0;
    }
    // A name left as it was is not searched again, so merely passing through the box cannot change
    // the client.
    if (testo.isEmpty() || testo == CampoTesto::di(Txt[std::size_t(n)])->valorePrecedente()) return 0;
    int trovati = 0;
    const EsitoCliente esito =
        ClienteDaNome(testo, Txt[std::size_t(n - 1)], Txt[std::size_t(n)], {}, &trovati);
    if (esito == EsitoCliente::NonTrovato) return n;
    // Leaving the choice open is no error: no message is shown, and the focus goes back to the
    // name.
    if (esito == EsitoCliente::NonScelto) {
        Txt[std::size_t(n)]->setFocus();
        return 0;
    }
    if (esito == EsitoCliente::Preso) {
        mostraNome(n, trovati == 1 ? vb::RTrim(gCliRagsoc.text()) : gNomeCliente);
        // After a choice among several matches the focus goes on to the other client's name: from
        // box 2 to 4, from 4 to 2.
        if (trovati > 1) Txt[std::size_t(n == 2 ? 4 : 2)]->setFocus();
    }
    return 0;
}

// Runs when box n is left. The order matters: the box is checked first, then the user is asked
// about pending exchanges, and only then are the lists reloaded, with their selection put back.
void AggCoint::controllaCampo(int n)
{
    // m_dopoErrore stays set until the event loop runs again after an error, so the focus changes
    // caused by the message do not report a second one.
    if (gParametro > 0 || gInRicerca || m_dopoErrore) return;
    const int errore = erroreDi(n);
    if (errore > 0) {
        gParametro = 0;
        // The focus may have gone on to a list, which greys the boxes.
        abilitaPannello(true);
        ErroreCampoCopia(*this, errore, QString::fromLatin1(kErrori[errore]), Txt[std::size_t(errore)],
                         m_dopoErrore);
        return;
    }
    // Every exchange not yet confirmed goes with the reload: asked about first; kept, the boxes name
    // again the clients whose lists they are.
    if (!abbandonaDigitato()) {
        rimettiClienti();
        return;
    }
    // The box is left by a click on a row of a list: the row stays picked through the reload, in
    // the list of the same client.
    struct Scelta {
        std::int32_t cliente = 0;
        QStringList mandati;
        QString corrente;
    };
    // Codes are saved instead of items because CaricaListe deletes the items.
    std::array<Scelta, 2> scelte;
    for (int l = 1; l <= 2; ++l) {
        const QListWidget *lista = List1[std::size_t(l)];
        Scelta &s = scelte[std::size_t(l - 1)];
        s.cliente = m_lette[std::size_t(l - 1)].cliente;
        for (const QListWidgetItem *item : lista->selectedItems())
            s.mandati << item->data(kRuoloMandato).toString();
        if (const QListWidgetItem *item = lista->currentItem())
            s.corrente = item->data(kRuoloMandato).toString();
    }
    CaricaListe();
    for (int l = 1; l <= 2; ++l) {
        const Scelta &s = scelte[std::size_t(l - 1)];
        // Compared list by list: if box 1 changes from client 5 to 8, the first list loses its
        // selection and the second keeps its own. A 0 means no client had been read.
        if (s.cliente == 0 || s.cliente != m_lette[std::size_t(l - 1)].cliente) continue;
        QListWidget *lista = List1[std::size_t(l)];
        for (int r = 0; r < lista->count(); ++r) {
            QListWidgetItem *item = lista->item(r);
            const QString mandato = item->data(kRuoloMandato).toString();
            // NoUpdate moves the current row without touching the selection, which is restored
            // separately from the saved codes.
            if (mandato == s.corrente) lista->setCurrentItem(item, QItemSelectionModel::NoUpdate);
            if (s.mandati.contains(mandato)) item->setSelected(true);
        }
    }
}

// Watches the lists, the strips and the exchange button. Only a press on a strip is consumed; the
// other events go on to the base class.
bool AggCoint::eventFilter(QObject *oggetto, QEvent *evento)
{
    for (int l = 1; l <= 2; ++l)
        if (oggetto == List1[std::size_t(l)]) {
            // The boxes are disabled just while a list has the focus, and come back as soon as it
            // loses it.
            if (evento->type() == QEvent::FocusIn) abilitaPannello(false);
            if (evento->type() == QEvent::FocusOut) abilitaPannello(true);
        }
    for (int i = 1; i <= 6; ++i)
        if (oggetto == Picture2[std::size_t(i)]) {
            if (evento->type() == QEvent::Enter) {
                lbHelp->setText(QString::fromLatin1(kSuggerimenti[(i - 1) % 3 + 1]));
                lbHelp->show();
            } else if (evento->type() == QEvent::MouseButtonPress) {
                Striscia(i);
                return true;
            }
        }
    if (oggetto == SpostaGrp && evento->type() == QEvent::Enter) {
        lbHelp->setText(QStringLiteral("Sposta i mandati selezionati"));
        lbHelp->show();
    }
    if (evento->type() == QEvent::Leave) lbHelp->hide();
    return Schermata::eventFilter(oggetto, evento);
}

int AggCoint::casellaColFuoco() const
{
    for (int i = 1; i <= 4; ++i)
        if (Txt[std::size_t(i)]->hasFocus()) return i;
    return 0;
}

void AggCoint::impostaTasti()
{
    // Only in a text box: Enter acts as Down, the arrows go round the four boxes (the focus follows
    // while the panel is enabled), F4 looks up a client from a code box.
    TastiDelloSchermo &t = tastiDelloSchermo();
    const QString inCasella = QStringLiteral("una casella di testo");
    const auto inUna = [this] { return casellaColFuoco() > 0; };
    // Wraps round at both ends: down from 4 gives 1, up from 1 gives 4. It needs a box with the
    // focus, which the inUna condition of each key ensures.
    const auto sposta = [this](int verso) {
        const int corrente = casellaColFuoco();
        m_campoAttivo = verso < 0 ? (corrente == 1 ? 4 : corrente - 1) : (corrente == 4 ? 1 : corrente + 1);
        if (Picture1->isEnabled()) Txt[std::size_t(m_campoAttivo)]->setFocus();
    };
    t.aggiungi(kTastoInvio, inCasella, inUna, [sposta] { sposta(1); });
    t.aggiungi(kTastoGiu, inCasella, inUna, [sposta] { sposta(1); });
    t.aggiungi(kTastoSu, inCasella, inUna, [sposta] { sposta(-1); });
    t.aggiungi(
        kTastoF4, QStringLiteral("una casella del codice"),
        [this] { return casellaColFuoco() == 1 || casellaColFuoco() == 3; },
        [this] {
            m_campoAttivo = casellaColFuoco();
            CampoTesto::di(Txt[std::size_t(m_campoAttivo)])->apriRicerca();
        });
}

} // namespace nivaro
