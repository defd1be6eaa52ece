/*
 * Edits the rows of TabTipiMand (code, description, type, map column) and, on a panel over the
 * form, the ten column headings kept under gPathIni. Txt[1] to Txt[3] are the row's boxes and
 * Txt[4] to Txt[13] the headings, so heading n sits in Txt[n + 3]. Focus changes reach
 * campoEntrato and campoLasciato through eventFilter, and the keys follow m_campi.CampoCorrente
 * rather than the focus. m_premuto, m_ricerca and gParametro tell the leaving check when to stand
 * aside, while m_riempie marks text set by code. The row and the headings are saved separately, by
 * conferma and confermaTitoli.
 */
#include "clients/AggTpMan.h"

#include "common/Globali.h"
#include "common/SubRoutines.h"
#include "data/DataBase.h"
#include "data/LettoriCampi.h"
#include "data/TabelleCondivise.h"
#include "platform/dao/Error.h"
#include "platform/dao/Workspace.h"
#include "platform/forms/Twips.h"
#include "platform/vb/Error.h"
#include "platform/vb/Format.h"
#include "platform/vb/Strings.h"
#include "ui/Avvisi.h"
#include "ui/CampoTesto.h"
#include "ui/DatiDigitati.h"
#include "ui/GlobaliSchermo.h"
#include "ui/PassaggioTabella.h"
#include "ui/TastiDelloSchermo.h"
#include "ui/TastiForm.h"
#include "ui/TipiMandato.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace nivaro
{

namespace
{

QLabel *etichetta(QWidget *genitore, const QString &testo, long x, long y, long larghezza)
{
    auto *l = new QLabel(testo, genitore);
    forms::placeTwips(*l, x, y, larghezza, 240);
    return l;
}

QString legenda(int colonna, const QString &intestazione)
{
    // Gives for example "3=" followed by the heading of column 3, the same form as the fixed type
    // legend.
    return QString::number(colonna) + QLatin1Char('=') + intestazione;
}

// A box's text as the table stores a small whole number: blank is 0.
int numeroBox(const QLineEdit *box)
{
    return vb::CInt(ValoreNumerico(vb::Variant(box->text())));
}

} // namespace

AggTpMan::AggTpMan(QWidget *parent) : EditorTabella(QStringLiteral("AggTpMan"), parent)
{
    m_conRicerca = true;
    // The boxes, buttons and panel must exist before the table is opened and the headings are
    // filled in below.
    costruisci();
    impostaTasti();
    impostaTitoli(QStringLiteral("GESTIONE DEI TIPI MANDATI"), QStringLiteral("INSERIMENTO TIPI MANDATI"),
                  QStringLiteral("VARIAZIONE TIPI MANDATI"));
    setWindowTitle(QStringLiteral("VARIAZIONE TIPOLOGIA MANDATI"));
    // Without the table the constructor stops here: no default types are created, no headings are
    // read and Mandati is not updated.
    if (!ApriTabella(gDbDati, QStringLiteral("TabTipiMand"),
                     QStringLiteral("ERRORE IN APERTURA TABELLA 'TIPI MANDATI'")))
        return;
    avvia();
    // -1 marks the code box as the current one, which is what ricerca and the Enter key test.
    m_campi.CampoCorrente = -1;
    PulisciCampi();
    // An empty table is given its starting types.
    if (righeTabella() < 1) CreaTipiMandato(gDbDati);
    for (int n = 1; n <= 10; ++n)
        Label1[std::size_t(n)]->setText(legenda(n, IntestazioneColonna(gPathIni, n)));
    aggiornaMandatiSenzaTipo();
}

AggTpMan::~AggTpMan() = default;

void AggTpMan::costruisci()
{
    const char *classi[6] = {"0=FONDO",    "1=TITOLO",         "2=PENSIONE",
                             "3=RENDIPAC", "4=CONTO CORRENTE", "5=SICAV"};
    // The type legend reads whole in the form's font: what it needs beyond its room widens the
    // frame and the form.
    long legenda = 1750;
    for (const char *c : classi)
        legenda = std::max(legenda, static_cast<long>(std::ceil(forms::pixelsToTwips(
                                        fontMetrics().horizontalAdvance(QString::fromLatin1(c)) + 2, this))));
    // Extra room beyond the normal 1750 twips, 0 when the legend fits. A widest line of 1900 gives
    // 150: the form grows from 5475 to 5625, the type frame from 2450 to 2600, and the column
    // frame moves from 2670 to 2820.
    const long oltre = legenda - 1750;
    impostaFinestra(5475 + oltre, 3960, true);
    costruisciBase();
    Txt[1] = Btxt[1];
    Txt[2] = Btxt[2];
    posaCaselle({{Cod1, "Codice", {120, 150, 900, 240}, {1200, 120, 360, 330}, 1},
                 {Txt[1], "Descrizione", {120, 600, 1050, 240}, {1200, 570, 3000, 330}, 20}});
    Cod1->setAlignment(Qt::AlignCenter);
    Cod1->setFont(CarattereFisso(true));

    auto *tipo = new QGroupBox(QStringLiteral("Tipo"), this);
    forms::placeTwips(*tipo, 120, 960, 2450 + oltre, 1800);
    // The base created this box on the form; once it belongs to the frame, the position below is
    // counted from the frame's corner.
    Txt[2]->setParent(tipo);
    forms::placeTwips(*Txt[2], 120, 300, 450, 330);
    for (int i = 0; i < 6; ++i)
        etichetta(tipo, QString::fromLatin1(classi[i]), 660, 270 + i * 240, legenda);

    auto *colonna = new QGroupBox(QStringLiteral("Colonna Mappa"), this);
    forms::placeTwips(*colonna, 2670 + oltre, 960, 2700, 2640);
    Txt[3] = new QLineEdit(colonna);
    forms::placeTwips(*Txt[3], 120, 300, 450, 330);
    // Row 0 has a fixed text; rows 1 to 10 start empty and get their headings in the constructor,
    // then again after confermaTitoli. The last row starts at 270 + 10 * 210 = 2370 and ends at
    // 2610, inside the frame's 2640.
    for (int i = 0; i <= 10; ++i)
        Label1[std::size_t(i)] = etichetta(colonna, i == 0 ? QStringLiteral("0=NON TOTALIZZARE") : QString(),
                                           660, 270 + i * 210, 1980);
    for (int i : {2, 3}) {
        // Two characters are needed because the columns go up to 10.
        Txt[std::size_t(i)]->setMaxLength(2);
        Txt[std::size_t(i)]->setAlignment(Qt::AlignCenter);
    }

    // From here on prima is the last widget placed in the Tab order, and each new one is chained
    // after it, so moving a block also changes the order of the Tab key.
    QWidget *prima = posaBottoni(Txt[3], {{1, "&CONFERMA", {120, 2880, 960, 345}},
                                          {2, "&ELIMINA", {1140, 2880, 960, 345}},
                                          {0, "&USCITA", {120, 3240, 960, 345}},
                                          {3, "&ANNULLA", {1740, 90, 1200, 345}}});
    prima = posaMuoviti(prima, {{1, nullptr, {2880, 90, 960, 345}}, {0, nullptr, {3900, 90, 960, 345}}});
    Command2 = new QPushButton(QStringLiteral("&TITOLI"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    forms::placeTwips(*Command2, 1140, 3240, 960, 345);
    registraBottone(Command2);
    setTabOrder(prima, Command2);
    prima = Command2;

    Picture1 = new QFrame(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setFrameShape(QFrame::Box);
    Picture1->setAutoFillBackground(true);
    forms::placeTwips(*Picture1, 60, 480, 4900, 2700);
    Label3 = new QLabel(QStringLiteral("DEFINIZIONE INTESTAZIONI IMPORTI MAPPA"), Picture1);
    Label3->setAlignment(Qt::AlignCenter);
    Label3->setAutoFillBackground(true);
    QPalette titolo = Label3->palette();
    titolo.setColor(QPalette::Window, QColor(0, 0, 128));
    titolo.setColor(QPalette::WindowText, QColor(255, 255, 0));
    Label3->setPalette(titolo);
    Label3->setCursor(Qt::SizeAllCursor);
    forms::placeTwips(*Label3, 0, 0, 4900, 300);
    for (int n = 1; n <= 10; ++n) {
        // Two columns of five: heading 7 goes to the right one, x = 2460, in its second row, y =
        // 420 + (6 % 5) * 390 = 810, and its box is Txt[10].
        const long x = n <= 5 ? 60 : 2460;
        const long y = 420 + ((n - 1) % 5) * 390;
        etichetta(Picture1, QStringLiteral("Colonna %1").arg(n), x, y + 45, 1020);
        auto *box = new QLineEdit(Picture1);
        box->setObjectName(QStringLiteral("Txt%1").arg(n + 3));
        box->setMaxLength(20);
        forms::placeTwips(*box, x + 1020, y, 1340, 330);
        Txt[std::size_t(n + 3)] = box;
        setTabOrder(prima, box);
        prima = box;
    }
    // Taken in the order 1, 0 so that Tab meets the confirm button before the exit button.
    for (int i : {1, 0}) {
        auto *p = new QPushButton(i == 1 ? QStringLiteral("&CONFERMA") : QStringLiteral("&USCITA"), Picture1);
        p->setObjectName(QStringLiteral("cmdTitoli%1").arg(i));
        forms::placeTwips(*p, i == 1 ? 1200 : 2700, 2280, 1000, 345);
        setTabOrder(prima, p);
        prima = p;
        cmdTitoli[std::size_t(i)] = p;
    }
    TrascinaPannello(Picture1, Label3);
    // The headings typed there are its own: its "&USCITA" asks about them, its "&CONFERMA" saves.
    RiquadroDigitato(Picture1, cmdTitoli[0], [this] { nascondiTitoli(); });
    Picture1->hide();

    for (int i = 1; i <= 13; ++i) {
        Txt[std::size_t(i)]->installEventFilter(this);
        connect(Txt[std::size_t(i)], &QLineEdit::textChanged, this, [this, i] {
            QLineEdit *box = Txt[std::size_t(i)];
            // A full box moves on by itself, but only for the user's own typing: text set by code
            // has m_riempie raised, and a box without the focus is ignored. The second character
            // in Txt[2], for instance, leads to the next box.
            if (!m_riempie && box->hasFocus() && box->text().size() >= box->maxLength()) AvanzaCampo(box);
        });
    }
    connect(Command2, &QPushButton::clicked, this, &AggTpMan::mostraTitoli);
    connect(cmdTitoli[1], &QPushButton::clicked, this, &AggTpMan::confermaTitoli);
    collegaBottoni();
    posaBarra(3630, 330);
}

void AggTpMan::aggiornaMandatiSenzaTipo()
{
    // Only a Null type is given the default: an empty text is a value the user stored.
    try {
        // Runs at each opening that gets the table open. A failure is reported and the editor
        // remains usable.
        gDbDati.execute(QStringLiteral("UPDATE Mandati SET ManMappa = 'F' WHERE ManMappa IS NULL"));
    } catch (const dao::Error &e) {
        MostraAvviso({QStringLiteral("IMPOSSIBILE ASSEGNARE IL TIPO F AI MANDATI SENZA TIPO") + QChar(10) +
                          QString::number(e.number()) + QStringLiteral(": ") + e.text(),
                      vb::vbExclamation, TitoloErrore()});
    }
}

void AggTpMan::PulisciCampi()
{
    // The previous value is put back rather than false, because MostraRiga calls this with the
    // flag already raised and goes on filling the boxes afterwards.
    const bool riempie = m_riempie;
    m_riempie = true;
    for (int i : {1, 2, 3})
        Txt[std::size_t(i)]->clear();
    m_riempie = riempie;
}

void AggTpMan::MostraRiga()
{
    m_riempie = true;
    PulisciCampi();
    Cod1->setText(m_rs.field(QStringLiteral("Codice")).toString());
    const dao::Value descrizione = m_rs.field(QStringLiteral("Descrizione"));
    Txt[1]->setText(descrizione.isNull() ? QString() : vb::Trim(descrizione.toString()));
    for (int i : {2, 3}) {
        const dao::Value v = m_rs.field(i == 2 ? QStringLiteral("Tipo") : QStringLiteral("Colonna"));
        Txt[std::size_t(i)]->setText(vb::CStr(campi::numero(v))); // Null shows 0
    }
    m_riempie = false;
    statoVariazione();
}

void AggTpMan::codiceEntrato()
{
    // Set before the base runs, so that the keys and the lookup already count the code box as
    // current.
    m_campi.CampoCorrente = -1;
    EditorTabella::codiceEntrato();
}

void AggTpMan::codiceLasciato()
{
    // The work below is for a code to be inserted; with false there is nothing more to prepare.
    if (!LasciaCodice(QStringLiteral("INDICARE UN TIPO MANDATO"),
                      QStringLiteral("TIPO INESISTENTE: INSERISCI")))
        return;
    statoInserimento();
    Txt[1]->clear();
}

void AggTpMan::ricerca()
{
    // The list looks up codes, so it opens from the code box alone; F4 is registered without a
    // condition and relies on this test.
    if (m_campi.CampoCorrente != -1) return;
    // While the list is up, campoLasciato sees this flag and leaves the boxes unchecked.
    m_ricerca = true;
    PassaggioTabella passaggio;
    passaggio.tabella = gNomeTabella; // as the opener set it
    passaggio.codice = vb::Trim(Cod1->text());
    try {
        ApriTabellaCodici(passaggio, this);
    } catch (const dao::Error &e) {
        MostraAvviso({e.text(), vb::vbExclamation, TitoloErrore()});
    }
    // Closed with nothing picked, the list leaves the boxes as the user typed them.
    if (!vb::Trim(passaggio.codiceScelto).isEmpty()) {
        Cod1->setText(passaggio.codiceScelto);
        Txt[1]->setText(passaggio.descrizioneScelta);
    }
    m_ricerca = false;
}

void AggTpMan::campoEntrato(int indice)
{
    // With the mark raised, a button press or a warning is moving the focus, and the current box
    // must not change because of it.
    if (m_premuto) return;
    lasciaRicerca();
    // A positive value left by an earlier refusal would make campoLasciato skip the check of this
    // box.
    gParametro = 0;
    m_campi.CampoCorrente = std::int16_t(indice);
    casellaScelta(Txt[std::size_t(indice)]);
}

bool AggTpMan::controllaBox(int indice)
{
    // The result is 0 for an accepted text, otherwise the number of the box to go back to, used
    // below as an index into Txt.
    gParametro = ControllaCampo(indice, Txt[std::size_t(indice)]->text());
    if (gParametro == 0) return true;
    // Raised around the message, so that focus changes it causes neither make another box current
    // nor start a second check.
    m_premuto = true;
    const Avviso avviso = SegnalaErrore(gParametro);
    gMessaggio = avviso.testo;
    gRisposta = std::int16_t(MostraAvviso(avviso));
    m_premuto = false;
    // gParametro is still positive here, so the box that loses the focus to this one is not
    // checked in its turn; campoEntrato then sets it back to 0.
    Txt[std::size_t(gParametro)]->setFocus(Qt::OtherFocusReason);
    return false;
}

void AggTpMan::campoLasciato(int indice)
{
    if (m_premuto) {
        // The mark is good for one departure: it is used up here, and the next box left is checked
        // as usual.
        m_premuto = false;
        return;
    }
    // A refusal still open or a lookup in progress already accounts for the focus change, and a
    // check now would raise a second message.
    if (gParametro > 0 || m_ricerca) return;
    controllaBox(indice);
}

void AggTpMan::muovi(int indice)
{
    nascondiTitoli();
    // Raised before the base moves to another row, so that a box losing the focus on the way is
    // not checked by campoLasciato.
    m_ricerca = true;
    EditorTabella::muovi(indice);
}

void AggTpMan::annulla()
{
    nascondiTitoli();
    tornaAlCodice(false);
}

void AggTpMan::esci()
{
    // The headings typed on the frame are asked about before the frame goes with the screen.
    if (!chiusuraConsentita()) return;
    nascondiTitoli();
    EditorTabella::esci();
}

void AggTpMan::conferma()
{
    nascondiTitoli();
    // A mouse click skips the check on leaving: a class or column no map holds is refused here.
    for (int i : {2, 3}) {
        gParametro = 0;
        if (!controllaBox(i)) return;
    }
    const QString codice = Cod1->text();
    try {
        const bool salvato = salvaComeLetto(codice, [&] {
            dao::Transaction transazione(gDbDati);
            // The row is looked up again by its code at the moment of saving, which decides
            // between insertion and change whatever row the recordset stood on.
            m_rs.seek(QStringLiteral("="), codice);
            if (m_rs.noMatch()) {
                m_rs.addNew();
                // The key is written for a new row only; an existing one keeps the code it was
                // found by.
                m_rs.setField(QStringLiteral("Codice"), codice);
            } else {
                m_rs.edit();
            }
            m_rs.setField(QStringLiteral("Descrizione"), Txt[1]->text());
            m_rs.setField(QStringLiteral("Tipo"), numeroBox(Txt[2]));
            m_rs.setField(QStringLiteral("Colonna"), numeroBox(Txt[3]));
            m_rs.update();
            // Reached only when the update has gone through, since a dao::Error raised before it
            // leaves the block.
            transazione.commit();
        });
        if (!salvato) return;
    } catch (const dao::Error &e) {
        // A failure after addNew or edit leaves a pending change on the shared m_rs, which has to
        // be dropped before the recordset is used again. With nothing pending, DAO reports
        // cancelUpdate itself as an error, hence the wrapper.
        vb::ResumeNext([this] { m_rs.cancelUpdate(); });
        m_premuto = false;
        MostraAvviso({QStringLiteral("IMPOSSIBILE SALVARE IL TIPO ") + codice + QChar(10) +
                          QString::number(e.number()) + QStringLiteral(": ") + e.text(),
                      vb::vbExclamation, TitoloErrore()});
        return;
    }
    tornaAlCodice(true);
}

void AggTpMan::elimina()
{
    nascondiTitoli();
    if (!EliminaCodice(m_rs, QStringLiteral("TabTipiMand"), Cod1->text(),
                       QStringLiteral("CONFERMI LA CANCELLAZIONE DEL TIPO"),
                       QStringLiteral("IL TIPO È USATO DA "),
                       QStringLiteral(" MANDATI: CANCELLO COMUNQUE?"))) {
        m_premuto = false;
        return;
    }
    tornaAlCodice(false);
}

void AggTpMan::nascondiTitoli()
{
    if (!Picture1->isVisible()) return;
    Picture1->hide();
    // Kept in step with the frame: raised when mostraTitoli shows it and lowered here.
    m_campi.pannello = false;
}

void AggTpMan::mostraTitoli()
{
    // Pressed again over headings typed on the open frame: they are read again only when the user
    // lets them go.
    RecordParte *titoli = RecordParte::di(Picture1);
    if (titoli && titoli->digitato() && !AbbandonoConsentito()) {
        m_premuto = false;
        return;
    }
    // Headings of the full 20 characters would otherwise look like a box just filled by typing.
    m_riempie = true;
    for (int n = 1; n <= 10; ++n)
        Txt[std::size_t(n + 3)]->setText(IntestazioneColonna(gPathIni, n));
    m_riempie = false;
    // The headings as stored are the frame's record.
    if (titoli) titoli->conferma();
    m_campi.pannello = true;
    Picture1->show();
    Picture1->raise();
    // Must be lowered before the focus moves: with the mark raised campoEntrato would return at
    // once, and Txt[4] would not become the current box for the keys.
    m_premuto = false;
    Txt[4]->setFocus(Qt::OtherFocusReason);
}

void AggTpMan::confermaTitoli()
{
    std::array<QString, 10> testi;
    for (int n = 1; n <= 10; ++n)
        testi[std::size_t(n - 1)] = vb::Trim(Txt[std::size_t(n + 3)]->text());
    // The legend on the form follows only a successful write, so it does not show headings that
    // were not stored.
    if (ScriviIntestazioni(gPathIni, testi))
        for (int n = 1; n <= 10; ++n)
            Label1[std::size_t(n)]->setText(legenda(n, testi[std::size_t(n - 1)]));
    nascondiTitoli();
}

void AggTpMan::impostaTasti()
{
    // The keys go by the box entered last, whatever has the focus (a button, the headings panel's
    // buttons): the lookup of the code box, on as Tab from it, round the ring of the other boxes.
    TastiDelloSchermo &t = tastiDelloSchermo();
    const QString corrente = QStringLiteral("la casella corrente");
    t.aggiungi(kTastoF4, corrente, {}, [this] { ricerca(); });
    // This condition and casella below exclude each other, 0 or less against 1 or more, so Enter
    // has a single meaning at a time: on from the code, or round the ring.
    const auto codice = [this] { return m_campi.CampoCorrente <= 0; };
    t.aggiungi(kTastoInvio, QStringLiteral("il codice"), codice,
               [this] { ProssimoCampo(QApplication::focusWidget() ? QApplication::focusWidget() : this); });
    const auto anello = [this](bool avanti) {
        if (avanti)
            CampoSuccessivo(m_campi);
        else
            CampoPrecedente(m_campi);
        // Cleared so that the focus change on the next line checks the box being left, which
        // campoLasciato skips while the value is positive.
        gParametro = 0;
        Txt[std::size_t(m_campi.CampoCorrente)]->setFocus(Qt::OtherFocusReason);
    };
    const auto casella = [this] { return m_campi.CampoCorrente >= 1; };
    t.aggiungi(kTastoInvio, corrente, casella, [anello] { anello(true); });
    t.aggiungi(kTastoGiu, corrente, casella, [anello] { anello(true); });
    t.aggiungi(kTastoSu, corrente, casella, [anello] { anello(false); });
}

bool AggTpMan::tastiSchermo(QKeyEvent *evento, int, int)
{
    int carattere = CodiceCarattere(*evento);
    // A negative value means the key carries no character, so it is left to the normal handling.
    if (carattere < 0) return false;
    auto *box = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    if (!box || !isAncestorOf(box)) return false;
    const int digitato = carattere;
    Maiuscole(carattere);
    if (box == Txt[2] || box == Txt[3]) SoloCifre(carattere);
    // A character the filters have turned to 0 is swallowed: true means that the key has been
    // dealt with.
    if (carattere == 0) return true;
    // A changed character is inserted by hand and the original key withheld: a typed "a" that
    // becomes "A" enters as "A" alone. An unchanged one returns false and Qt inserts it.
    // QLineEdit::insert replaces the selection and respects the maximum length, as normal typing
    // does.
    if (carattere != digitato) {
        box->insert(QString(QChar(carattere)));
        return true;
    }
    return false;
}

bool AggTpMan::eventFilter(QObject *oggetto, QEvent *evento)
{
    const QEvent::Type tipo = evento->type();
    int box = 0;
    for (int i = 1; i <= 13 && box == 0; ++i)
        if (oggetto == Txt[std::size_t(i)]) box = i;
    if (box > 0 && (tipo == QEvent::FocusIn || tipo == QEvent::FocusOut)) {
        const Qt::FocusReason motivo = static_cast<QFocusEvent *>(evento)->reason();
        // Switching to another window or opening a popup also moves the focus, but the user has
        // not left the box, so neither the check nor the change of current box takes place.
        const bool mossa = motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason;
        if (mossa && tipo == QEvent::FocusIn) campoEntrato(box);
        if (mossa && tipo == QEvent::FocusOut) {
            // Qt moves the focus before the press reaches the button.
            QWidget *verso = QApplication::focusWidget();
            // A click on a button raises the mark, which campoLasciato uses up at once instead of
            // checking, so that leaving or cancelling is not held back by a wrong value. The two
            // browse buttons are excepted: going to them still checks the box.
            if (motivo == Qt::MouseFocusReason && qobject_cast<QPushButton *>(verso) && verso != Muoviti[0] &&
                verso != Muoviti[1])
                m_premuto = true;
            campoLasciato(box);
        }
        // The boxes of this editor check themselves: the base's two-box ring is not theirs.
        return Schermata::eventFilter(oggetto, evento);
    }
    return EditorTabella::eventFilter(oggetto, evento);
}

} // namespace nivaro
