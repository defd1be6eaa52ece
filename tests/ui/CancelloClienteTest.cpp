// The client gate as every screen's default: a screen with client boxes runs each button, menu
// item, shortcut, function key, double click and choice (drop-down list, radio buttons) only after
// the typed client was analysed, or not at all when the box is refused; the look-up and the exit
// pass as they are.
#include "ui/CancelloCliente.h"
#include "ui/Schermata.h"

#include "support/Eventi.h"
#include "support/Installazione.h"
#include "support/QStringPrinter.h"
#include "support/ScriptedDialogs.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>

using namespace nivaro;

namespace
{

// A screen whose client is what its code box held at the last analysis; code 999 is refused.
class SchermoCliente : public Schermata
{
  public:
    // Builds the screen and wires each way of acting to a handler that logs it, so a test can read
    // from fatte which ways ran and for which client. The constructor checks neither radio button
    // and loads no client; the tests that need these set them first.
    SchermoCliente() : Schermata(QStringLiteral("SchermoCliente"))
    {
        impostaPiazzamento(Piazzamento::Libera);
        auto *l = new QVBoxLayout(this);
        barra = new QMenuBar(this);
        l->setMenuBar(barra);
        menu = barra->addMenu(QStringLiteral("&Stampe"));
        stampa = menu->addAction(QStringLiteral("&Situazione"));
        // The shortcut belongs to the whole window and the action is added to the screen itself,
        // so F12 fires while the focus is still in the code box, which is where the tests press
        // it.
        tasto = new QAction(QStringLiteral("Scheda"), this);
        tasto->setShortcut(QKeySequence(Qt::Key_F12));
        tasto->setShortcutContext(Qt::WindowShortcut);
        addAction(tasto);
        codice = new QLineEdit(this);
        nome = new QLineEdit(this);
        bottone = new QPushButton(QStringLiteral("&ESPORTA"), this);
        ricerca = new QPushButton(QStringLiteral("?"), this);
        uscita = new QPushButton(QStringLiteral("&USCITA"), this);
        figure = new QLabel(this);
        lista = new QComboBox(this);
        lista->addItems({QStringLiteral("Netto"), QStringLiteral("Lordo")});
        netto = new QRadioButton(QStringLiteral("Netto"), this);
        lordo = new QRadioButton(QStringLiteral("Lordo"), this);
        righe = new QListWidget(this);
        for (QWidget *w : std::initializer_list<QWidget *>{codice, nome, bottone, ricerca, uscita, figure,
                                                           lista, netto, lordo, righe})
            l->addWidget(w);
        // Only the look-up button is marked here. The exit button gets no mark, yet
        // RicercaEUscitaPassanoSenzaAnalisi expects it to pass as well.
        FuoriDalCancello(ricerca);
        // The text comes from figure and not from the code box, because figure changes only in
        // carica. With 200 loaded and 300 just typed, a handler that runs too early logs "bottone
        // 200", and one that runs after the analysis logs "bottone 300".
        const auto registra = [this](const QString &come) {
            fatte << come + QLatin1Char(' ') + figure->text();
        };
        connect(stampa, &QAction::triggered, this, [=] { registra(QStringLiteral("menu")); });
        connect(tasto, &QAction::triggered, this, [=] { registra(QStringLiteral("F12")); });
        connect(bottone, &QPushButton::clicked, this, [=] { registra(QStringLiteral("bottone")); });
        connect(ricerca, &QPushButton::clicked, this, [=] { registra(QStringLiteral("ricerca")); });
        connect(uscita, &QPushButton::clicked, this, [=] { registra(QStringLiteral("uscita")); });
        // Qt emits activated, like clicked on the radio button below, for a user's choice and not
        // for setCurrentIndex or setChecked. The tests can therefore reset the choices without
        // adding entries to fatte.
        connect(lista, &QComboBox::activated, this, [=] { registra(QStringLiteral("lista")); });
        connect(lordo, &QRadioButton::clicked, this, [=] { registra(QStringLiteral("scelta")); });
        // A label has no signal for a double click, so the screen watches its events and logs them
        // in eventFilter.
        figure->installEventFilter(this);
        // A row acts for the client it belongs to: pressed (either button) or double-clicked.
        righe->viewport()->installEventFilter(this);
    }

    // Puts one client on the whole screen: boxes, figure, rows and the client number must change
    // together, or the boxes would no longer match the client. It serves both as the tests'
    // starting state and as the accepted end of an analysis. For "200" the rows become "mandato
    // M200" and "mandato N200"; the old rows are deleted by clear.
    void carica(const QString &testo)
    {
        codice->setText(testo);
        nome->setText(QStringLiteral("CLIENTE ") + testo);
        figure->setText(testo);
        righe->clear();
        righe->addItems({QStringLiteral("mandato M") + testo, QStringLiteral("mandato N") + testo});
        fissaClienteSchermo(testo.toInt());
    }

    // Only logs what reaches the label and the list's viewport, then hands the event to the base
    // class, so logging does not consume it.
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (o == figure && e->type() == QEvent::MouseButtonDblClick)
            fatte << QStringLiteral("doppio ") + figure->text();
        if (o == righe->viewport() &&
            (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick)) {
            const auto *m = static_cast<QMouseEvent *>(e);
            // The event was sent to the viewport, so its position is already in the coordinates
            // itemAt expects. A press below the last row gives null and is logged with an empty
            // row text.
            const QListWidgetItem *riga = righe->itemAt(m->position().toPoint());
            // The event type is tested before the button, so a double click with either button is
            // "doppio". Any single press that is not the right button counts as "sinistra".
            fatte << (e->type() == QEvent::MouseButtonDblClick ? QStringLiteral("doppio ")
                      : m->button() == Qt::RightButton         ? QStringLiteral("destra ")
                                                               : QStringLiteral("sinistra ")) +
                         (riga ? riga->text() : QString());
        }
        return Schermata::eventFilter(o, e);
    }

    QMenuBar *barra = nullptr;
    QMenu *menu = nullptr;
    QAction *stampa = nullptr;
    QAction *tasto = nullptr;
    QLineEdit *codice = nullptr;
    QLineEdit *nome = nullptr;
    QPushButton *bottone = nullptr;
    QPushButton *ricerca = nullptr;
    QPushButton *uscita = nullptr;
    QLabel *figure = nullptr;
    QComboBox *lista = nullptr;
    QRadioButton *netto = nullptr;
    QRadioButton *lordo = nullptr;
    QListWidget *righe = nullptr;
    // Log of the actions that ran, in order, each written as the way followed by the client or row
    // text it acted on.
    QStringList fatte;
    // Number of analyses started, refused ones included.
    int analisi = 0;

  protected:
    QLineEdit *casellaCodice() const override { return codice; }
    QLineEdit *casellaNome() const override { return nome; }
    // Counts the call before looking at the text, so a refusal counts too. For 999 it shows a box
    // and returns before carica, leaving figure, rows and client number on the previous client;
    // other text is loaded without surrounding blanks.
    bool analizzaClienteCasella() override
    {
        ++analisi;
        const QString testo = codice->text().trimmed();
        if (testo == QLatin1String("999")) {
            forms::MsgBox(QStringLiteral("CODICE CLIENTE INESISTENTE"));
            return false;
        }
        carica(testo);
        return true;
    }
    bool tastiSchermo(QKeyEvent *evento, int codiceTasto, int) override
    {
        if (codiceTasto == 120) fatte << QStringLiteral("F9 ") + figure->text(); // F9
        (void)evento;
        return false;
    }
};

// Sends press and release straight to the widget, bypassing the window's own dispatch. Both are
// needed, since a button emits clicked on the release; the release reports no buttons held because
// the left one is already up.
void Clicca(QWidget *w, QPoint punto)
{
    const QPointF globale = w->mapToGlobal(QPointF(punto));
    QMouseEvent giu(QEvent::MouseButtonPress, QPointF(punto), globale, Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
    QApplication::sendEvent(w, &giu);
    QMouseEvent su(QEvent::MouseButtonRelease, QPointF(punto), globale, Qt::LeftButton, Qt::NoButton,
                   Qt::NoModifier);
    QApplication::sendEvent(w, &su);
}

// An angle delta of -120 is one wheel notch downwards, which moves a combo box to its next entry,
// here from index 0 to 1.
void Rotella(QWidget *w)
{
    const QPointF punto = QRectF(w->rect()).center();
    QWheelEvent e(punto, w->mapToGlobal(punto), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
}

// The focus a click leaves on a control, then a key.
void TastoSu(QWidget *w, Qt::Key tasto)
{
    w->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(w, tasto);
}

class CancelloTest : public ::testing::Test
{
  protected:
    // Each test starts with client 200 loaded, so boxes and client agree until a test types
    // something else.
    void SetUp() override
    {
        s.carica(QStringLiteral("200"));
        testapp::attiva(s);
    }
    // Typed over the code box, not left.
    void digita(const QString &testo)
    {
        s.codice->setFocus(Qt::MouseFocusReason);
        // Focus given by the mouse does not select the text. Without selectAll the typed digits
        // would be inserted into "200" instead of replacing it.
        s.codice->selectAll();
        testapp::digita(testo);
    }
    // Declared before the screen so that it is built first and destroyed last.
    testsupport::Installazione inst;
    SchermoCliente s;
};

TEST_F(CancelloTest, OgniViaAnalizzaPrimaIlClienteDigitato)
{
    // One row for each way of acting, with the single log entry it must leave. All start from
    // client 200 with 300 typed, so an entry ending in 200 would mean the action ran before the
    // analysis.
    const struct {
        const char *via;
        std::function<void(SchermoCliente &)> fai;
        QString fatto;
    } casi[] = {
        {"bottone", [](SchermoCliente &s) { Clicca(s.bottone, s.bottone->rect().center()); },
         QStringLiteral("bottone 300")},
        {"spazio sul bottone",
         [](SchermoCliente &s) {
             s.bottone->setFocus();
             QTest::keyClick(s.bottone, Qt::Key_Space);
         },
         QStringLiteral("bottone 300")},
        {"voce di menu",
         [](SchermoCliente &s) {
             // popup returns at once, unlike exec, so the test can go on to drive the open menu.
             // Events are processed before the action's position is asked for and clicked.
             s.menu->popup(s.mapToGlobal(QPoint(10, 10)));
             QApplication::processEvents();
             Clicca(s.menu, s.menu->actionGeometry(s.stampa).center());
         },
         QStringLiteral("menu 300")},
        {"lettera nel menu",
         [](SchermoCliente &s) {
             s.menu->popup(s.mapToGlobal(QPoint(10, 10)));
             QApplication::processEvents();
             // S is the mnemonic of "&Situazione", so the letter alone triggers the entry.
             QTest::keyClick(s.menu, Qt::Key_S);
         },
         QStringLiteral("menu 300")},
        {"scorciatoia", [](SchermoCliente &s) { QTest::keyClick(s.codice, Qt::Key_F12); },
         QStringLiteral("F12 300")},
        {"tasto dello schermo", [](SchermoCliente &s) { QTest::keyClick(s.codice, Qt::Key_F9); },
         QStringLiteral("F9 300")},
        {"doppio clic",
         [](SchermoCliente &s) {
             const QPointF p(s.figure->rect().center());
             QMouseEvent d(QEvent::MouseButtonDblClick, p, s.figure->mapToGlobal(p), Qt::LeftButton,
                           Qt::LeftButton, Qt::NoModifier);
             QApplication::sendEvent(s.figure, &d);
         },
         QStringLiteral("doppio 300")},
        {"lista aperta dal mouse",
         [](SchermoCliente &s) {
             s.lista->setFocus(Qt::MouseFocusReason);
             QMouseEvent giu(QEvent::MouseButtonPress, QPointF(5, 5), s.lista->mapToGlobal(QPointF(5, 5)),
                             Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
             QApplication::sendEvent(s.lista, &giu);
             QApplication::processEvents();
             // Opened only past the gate: the entry is picked with the keys.
             if (!s.lista->view()->isVisible()) return;
             // Row 1 is "Lordo"; Return in the view confirms it and makes the combo box emit
             // activated. If the list did not open, the return above leaves fatte empty and the
             // comparison fails.
             s.lista->view()->setCurrentIndex(s.lista->model()->index(1, 0));
             QTest::keyClick(s.lista->view(), Qt::Key_Return);
         },
         QStringLiteral("lista 300")},
        {"rotella sulla lista", [](SchermoCliente &s) { Rotella(s.lista); }, QStringLiteral("lista 300")},
        {"freccia nella lista", [](SchermoCliente &s) { TastoSu(s.lista, Qt::Key_Down); },
         QStringLiteral("lista 300")},
        {"lettera nella lista", [](SchermoCliente &s) { TastoSu(s.lista, Qt::Key_L); },
         QStringLiteral("lista 300")},
        {"clic sulla scelta", [](SchermoCliente &s) { Clicca(s.lordo, QPoint(5, s.lordo->height() / 2)); },
         QStringLiteral("scelta 300")},
        {"freccia fra le scelte", [](SchermoCliente &s) { TastoSu(s.netto, Qt::Key_Down); },
         QStringLiteral("scelta 300")},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.via);
        s.carica(QStringLiteral("200"));
        // The cases for the list and the radio buttons end on "Lordo". Without going back to index
        // 0 and to netto, the next wheel notch or arrow would find no further entry and log
        // nothing.
        s.lista->setCurrentIndex(0);
        s.netto->setChecked(true);
        s.fatte.clear();
        s.analisi = 0;
        // Typing comes last, after carica has rewritten the code box and the counters are cleared.
        digita(QStringLiteral("300"));
        c.fai(s);
        QApplication::processEvents();
        // Closes popups a case left open, so they can't catch the next case's input. The limit of
        // 8 stops the loop if a popup refuses to close.
        for (int i = 0; i < 8 && QApplication::activePopupWidget(); ++i)
            QApplication::activePopupWidget()->close();
        EXPECT_EQ(s.analisi, 1);
        // Compares the whole list, so an action that ran twice fails as well as one that did not
        // run.
        EXPECT_EQ(s.fatte, QStringList{c.fatto});
        EXPECT_EQ(s.clienteSchermo().codice, 300);
    }
}

// A gesture of the mouse on a row, as the window system gives it: the row was the old client's, so
// once the gate has taken the typed one the whole gesture acts on none of the rows, its double
// click included (the second press of a double click reaches the window only). With the boxes
// showing the client, the same gesture acts on the row.
TEST_F(CancelloTest, UnGestoSuUnaRigaDelClientePrecedenteNonAgisceSuQuelloDigitato)
{
    // The gestures take the window and not the list, so that Qt itself finds the widget under the
    // pointer. senzaDigitare is what they log when nothing was typed; a double click logs its
    // first press too.
    const struct {
        const char *gesto;
        std::function<void(QWindow *, QPoint)> fai;
        QStringList senzaDigitare;
    } casi[] = {
        {"sinistra",
         [](QWindow *w, QPoint p) { QTest::mouseClick(w, Qt::LeftButton, {}, p); },
         {QStringLiteral("sinistra mandato M200")}},
        {"destra",
         [](QWindow *w, QPoint p) { QTest::mouseClick(w, Qt::RightButton, {}, p); },
         {QStringLiteral("destra mandato M200")}},
        {"doppio clic",
         [](QWindow *w, QPoint p) { QTest::mouseDClick(w, Qt::LeftButton, {}, p); },
         {QStringLiteral("sinistra mandato M200"), QStringLiteral("doppio mandato M200")}},
    };
    for (const auto &c : casi)
        for (const bool digitato : {true, false}) {
            SCOPED_TRACE(std::string(c.gesto) + (digitato ? ", 300 typed" : ", nothing typed"));
            s.carica(QStringLiteral("200"));
            testapp::attiva(s);
            s.fatte.clear();
            s.analisi = 0;
            if (digitato) digita(QStringLiteral("300"));
            const QRect riga = s.righe->visualItemRect(s.righe->item(0));
            // An empty rectangle would mean the row is not laid out, and the click would then miss
            // it and prove nothing.
            ASSERT_FALSE(riga.isEmpty());
            QWindow *finestra = s.windowHandle();
            // The row's centre is in viewport coordinates, so it goes through global coordinates
            // to reach those of the window.
            c.fai(finestra, finestra->mapFromGlobal(s.righe->viewport()->mapToGlobal(riga.center())));
            QApplication::processEvents();
            for (int i = 0; i < 8 && QApplication::activePopupWidget(); ++i)
                QApplication::activePopupWidget()->close();
            EXPECT_EQ(s.analisi, digitato ? 1 : 0);
            EXPECT_EQ(s.fatte, digitato ? QStringList() : c.senzaDigitare);
            EXPECT_EQ(s.clienteSchermo().codice, digitato ? 300 : 200);
        }
}

TEST_F(CancelloTest, UnBoxRifiutatoFermaLAzione)
{
    testsupport::ScriptedDialogs box;
    // Six answers for the six gestures below: button, F12, menu entry, wheel, arrow in the list
    // and arrow between the radio buttons. Each must raise its own refusal box, which the count of
    // 6 checks.
    for (int i = 0; i < 6; ++i)
        box.answer(forms::vbOK);
    // Neither radio button is checked at first, so one is set here for the last check to have
    // something to preserve.
    s.netto->setChecked(true);
    digita(QStringLiteral("999"));
    Clicca(s.bottone, s.bottone->rect().center());
    QTest::keyClick(s.codice, Qt::Key_F12);
    s.menu->popup(s.mapToGlobal(QPoint(10, 10)));
    QApplication::processEvents();
    Clicca(s.menu, s.menu->actionGeometry(s.stampa).center());
    QApplication::processEvents();
    Rotella(s.lista);
    TastoSu(s.lista, Qt::Key_Down);
    TastoSu(s.netto, Qt::Key_Down);
    QApplication::processEvents();
    EXPECT_TRUE(s.fatte.isEmpty()) << s.fatte.join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(box.boxes().size(), 6u);
    // The refusal returns before carica, so the screen still holds 200 while 999 is what was
    // typed.
    EXPECT_EQ(s.clienteSchermo().codice, 200);
    // The press was stopped at the gate and must not leave the button drawn as held down.
    EXPECT_FALSE(s.bottone->isDown());
    // The choices stay as they were.
    EXPECT_EQ(s.lista->currentIndex(), 0);
    EXPECT_TRUE(s.netto->isChecked());
}

TEST_F(CancelloTest, RicercaEUscitaPassanoSenzaAnalisi)
{
    // The box says 300 but no analysis follows, so both actions are logged with 200, the client
    // still on screen.
    digita(QStringLiteral("300"));
    Clicca(s.ricerca, s.ricerca->rect().center());
    Clicca(s.uscita, s.uscita->rect().center());
    // F4 has no handler that logs in this screen, so what it adds to the test is that analisi
    // stays at 0.
    QTest::keyClick(s.codice, Qt::Key_F4);
    EXPECT_EQ(s.analisi, 0);
    EXPECT_EQ(s.fatte, (QStringList{QStringLiteral("ricerca 200"), QStringLiteral("uscita 200")}));
}

// SetUp loaded 200 and nothing is typed, so the code box already matches the screen's client. The
// button and F12 must still act, each once and for 200, without starting an analysis.
TEST_F(CancelloTest, BoxCheMostranoIlClienteNonAnalizzanoDiNuovo)
{
    Clicca(s.bottone, s.bottone->rect().center());
    QTest::keyClick(s.codice, Qt::Key_F12);
    EXPECT_EQ(s.analisi, 0);
    EXPECT_EQ(s.fatte, (QStringList{QStringLiteral("bottone 200"), QStringLiteral("F12 200")}));
}

} // namespace
