#include "platform/forms/Dialogs.h"
#include "support/BoxVeri.h"
#include "support/ScriptedDialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

using namespace forms;

TEST(Dialogs, MessageBoxSplitsButtonsIconAndDefault)
{
    testsupport::ScriptedDialogs script;
    script.answer(vbNo);
    setApplicationTitle(QStringLiteral("NIVARO"));
    EXPECT_EQ(MsgBox(QStringLiteral("FINE DI NIVARO?"), vbYesNo + vbQuestion + vbDefaultButton2), vbNo);
    const MessageBoxInfo &box = script.lastBox();
    EXPECT_EQ(box.prompt, QStringLiteral("FINE DI NIVARO?"));
    EXPECT_EQ(box.title, QStringLiteral("NIVARO"));
    EXPECT_EQ(box.buttons, vbYesNo);
    EXPECT_EQ(box.icon, vbQuestion);
    EXPECT_EQ(box.defaultButton, 2);
}

TEST(Dialogs, ModalHandlerDrivesTheDialog)
{
    testsupport::ScriptedDialogs script;
    QDialog dialog;
    dialog.setObjectName(QStringLiteral("Prova"));
    script.onModal(QStringLiteral("Prova"), [](QDialog &d) {
        d.setWindowTitle(QStringLiteral("visto"));
        return int(QDialog::Accepted);
    });
    EXPECT_EQ(ShowModal(dialog), QDialog::Accepted);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("visto"));
}

// Nobody sits at a test process's screen: a box no script answers fails the test and is cancelled
// at once, instead of waiting for a user.
TEST(Dialogs, ABoxNoTestAnswersFailsTheTestAtOnce)
{
    int risposta = 0;
    EXPECT_NONFATAL_FAILURE(risposta = MsgBox(QStringLiteral("SCRITTURA NON RIUSCITA"), vbOKCancel),
                            "SCRITTURA NON RIUSCITA");
    EXPECT_EQ(risposta, vbCancel);
    std::optional<QString> testo = QStringLiteral("X");
    EXPECT_NONFATAL_FAILURE(testo = InputBox(QStringLiteral("Codice prodotto")), "Codice prodotto");
    EXPECT_EQ(testo, std::nullopt);
    QDialog dialog;
    dialog.setObjectName(QStringLiteral("Prova"));
    int esito = -1;
    EXPECT_NONFATAL_FAILURE(esito = ShowModal(dialog), "Prova");
    EXPECT_EQ(esito, QDialog::Rejected);
}

namespace
{

// Reads the buttons of the box the real service shows, then presses the one with `press`.
struct BoxVisto {
    QStringList buttons;
    QString pressed;
};
void premiAllApertura(BoxVisto &visto, const QString &press)
{
    QTimer::singleShot(0, [&visto, press] {
        auto *box = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        for (QAbstractButton *b : box->findChildren<QAbstractButton *>()) {
            visto.buttons << b->text();
            if (b->text() == press) {
                visto.pressed = press;
                b->click();
            }
        }
    });
}

} // namespace

TEST(Dialogs, StandardButtonsSpeakItalian)
{
    const struct {
        int buttons;
        QStringList texts;
        QString press;
        int answer;
    } cases[] = {
        {vbRetryCancel, {"&Riprova", "Annulla"}, "Annulla", vbCancel},
        {vbRetryCancel, {"&Riprova", "Annulla"}, "&Riprova", vbRetry},
        {vbYesNo, {"&Sì", "&No"}, "&Sì", vbYes},
        {vbYesNoCancel, {"&Sì", "&No", "Annulla"}, "&No", vbNo},
        {vbOKCancel, {"OK", "Annulla"}, "OK", vbOK},
        {vbAbortRetryIgnore, {"&Interrompi", "&Riprova", "&Ignora"}, "&Ignora", vbIgnore},
    };
    testsupport::BoxVeri veri;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.texts.join(QLatin1Char(' ')).toStdString() + " -> " + c.press.toStdString());
        BoxVisto visto;
        premiAllApertura(visto, c.press);
        EXPECT_EQ(MsgBox(QStringLiteral("DATABASE INESISTENTE"), c.buttons + vbCritical), c.answer);
        visto.buttons.sort();
        QStringList attesi = c.texts;
        attesi.sort();
        EXPECT_EQ(visto.buttons, attesi);
        EXPECT_EQ(visto.pressed, c.press);
    }

    BoxVisto visto;
    premiAllApertura(visto, QStringLiteral("Annulla"));
    EXPECT_EQ(InputBox(QStringLiteral("Codice"), QStringLiteral("NIVARO"), QStringLiteral("X")),
              std::nullopt);
    visto.buttons.sort();
    EXPECT_EQ(visto.buttons, QStringList({"Annulla", "OK"}));
}

// A short message under a long title: the box is wide enough for the title as a window manager
// draws it, bold and between its buttons.
TEST(Dialogs, ABoxIsAsWideAsItsTitle)
{
    testsupport::BoxVeri veri;
    int larghezza = 0, serve = 0;
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        QFont grassetto = box->font();
        grassetto.setBold(true);
        serve = QFontMetrics(grassetto).horizontalAdvance(box->windowTitle()) + 100;
        larghezza = box->width();
        box->accept();
    });
    MsgBox(QStringLiteral("DATA ERRATA"), vbOKOnly + vbExclamation,
           QStringLiteral("NIVAROPP -DATI ERRATI NEL MOVIMENTO DEL MANDATO"));
    ASSERT_GT(serve, 0);
    EXPECT_GE(larghezza, serve);
}

// Two boxes one after the other, as a check that finds a fault and then asks a question: the
// second belongs to the window as the first did (between them no window is active yet), and once
// both are closed the window is active again, so its keys work without a click.
TEST(Dialogs, BoxesHandTheKeysBackToTheirWindow)
{
    testsupport::BoxVeri veri;
    QWidget finestra;
    finestra.resize(300, 200);
    finestra.show();
    finestra.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&finestra));

    QList<QWidget *> proprietari;
    const auto chiudiAllApertura = [&proprietari] {
        QTimer::singleShot(0, [&proprietari] {
            auto *box = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            proprietari << box->parentWidget();
            box->reject();
        });
    };
    chiudiAllApertura();
    MsgBox(QStringLiteral("CLIENTE CON SALDO A ZERO"));
    chiudiAllApertura();
    MsgBox(QStringLiteral("CONFERMI?"), vbYesNo + vbDefaultButton2);
    EXPECT_EQ(proprietari, (QList<QWidget *>{&finestra, &finestra}));
    EXPECT_TRUE(QTest::qWaitForWindowActive(&finestra));
}

// The activation that brings a window back after a box is told apart once; after another window
// took the focus, the window's next activation is a return from that one.
TEST(Dialogs, TheActivationAfterABoxIsToldApartOnce)
{
    testsupport::BoxVeri veri;
    QWidget finestra;
    finestra.resize(300, 200);
    finestra.show();
    finestra.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&finestra));
    const auto chiudiAllApertura = [] {
        QTimer::singleShot(0, [] {
            if (auto *box = qobject_cast<QDialog *>(QApplication::activeModalWidget())) box->reject();
        });
    };
    EXPECT_FALSE(activationFollowsBox(&finestra)) << "no box yet";
    chiudiAllApertura();
    MsgBox(QStringLiteral("PROVA"));
    QWidget altra;
    EXPECT_FALSE(activationFollowsBox(&altra));
    EXPECT_TRUE(activationFollowsBox(&finestra));
    EXPECT_FALSE(activationFollowsBox(&finestra)) << "once";

    chiudiAllApertura();
    InputBox(QStringLiteral("CODICE"));
    altra.resize(300, 200);
    altra.show();
    altra.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&altra));
    EXPECT_FALSE(activationFollowsBox(&finestra)) << "another window took the focus in between";
}

// Escape on a real box gives its Cancel, else its No (Abort where it offers neither, as Qt's own
// boxes do).
TEST(Dialogs, EscapeAnswersCancelOrNo)
{
    testsupport::BoxVeri veri;
    const struct {
        int buttons;
        int answer;
    } cases[] = {
        {vbYesNo, vbNo},           {vbYesNoCancel, vbCancel}, {vbOKCancel, vbCancel},
        {vbRetryCancel, vbCancel}, {vbOKOnly, vbOK},          {vbAbortRetryIgnore, vbAbort},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.buttons);
        bool aperta = false;
        QTimer::singleShot(0, [&aperta] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            QTest::keyClick(box, Qt::Key_Escape);
            QApplication::processEvents();
            aperta = box->isVisible();
            if (aperta) box->buttons().first()->click();
        });
        EXPECT_EQ(MsgBox(QStringLiteral("CONFERMI LA CANCELLAZIONE?"), c.buttons + vbDefaultButton1),
                  c.answer);
        EXPECT_FALSE(aperta);
    }
}

// Enter held on the button that asked: its repeats reach the box, and answer nothing; the box
// waits for a key pressed while it shows. A held Enter on "&ELIMINA" must not confirm the deletion.
TEST(Dialogs, AHeldEnterAnswersNoBox)
{
    testsupport::BoxVeri veri;
    bool aperta = false;
    QTimer::singleShot(0, [&aperta] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        QWidget *fuoco = QApplication::focusWidget();
        QWidget *dove = fuoco && box->isAncestorOf(fuoco) ? fuoco : box;
        for (int i = 0; i < 3; ++i) {
            QKeyEvent ripetuto(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), true);
            QApplication::sendEvent(dove, &ripetuto);
            QApplication::processEvents();
        }
        aperta = box->isVisible();
        if (aperta) QTest::keyClick(box, Qt::Key_Escape);
    });
    EXPECT_EQ(MsgBox(QStringLiteral("CONFERMI LA CANCELLAZIONE?"), vbYesNo + vbDefaultButton1), vbNo);
    EXPECT_TRUE(aperta) << "the held key answered the box";
}

// A fresh Enter in the box still answers it with its default button.
TEST(Dialogs, EnterPressedInTheBoxAnswersIt)
{
    testsupport::BoxVeri veri;
    QTimer::singleShot(0, [] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        QWidget *fuoco = QApplication::focusWidget();
        QTest::keyClick(fuoco && box->isAncestorOf(fuoco) ? fuoco : box, Qt::Key_Return);
    });
    EXPECT_EQ(MsgBox(QStringLiteral("CONFERMI LA CANCELLAZIONE?"), vbYesNo + vbDefaultButton1), vbYes);
}

namespace
{

// Asks, from its own show, as a screen whose opening finds a fault does.
class ChiedeAllApertura : public QObject
{
  public:
    bool eventFilter(QObject *, QEvent *evento) override
    {
        if (evento->type() == QEvent::Show && !chiesto) {
            chiesto = true;
            MsgBox(QStringLiteral("IL CLIENTE 12 E' STATO CANCELLATO DA UN ALTRO UTENTE"));
        }
        return false;
    }
    bool chiesto = false;
};

} // namespace

// A box belongs to the modal screen the user works in, and stands in front of it: when the window
// manager activated the screen's opener behind it (as it does between two boxes), and when the box
// comes from the screen's own opening, before the screen is active. Once answered, the screen is
// the active window again, not its opener.
TEST(Dialogs, ABoxStandsInFrontOfTheModalScreenItSpeaksFor)
{
    for (const bool dallApertura : {false, true}) {
        SCOPED_TRACE(dallApertura ? "asked as the screen opens" : "its opener activated behind it");
        testsupport::BoxVeri veri;
        QWidget opener;
        opener.resize(400, 300);
        opener.show();
        opener.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&opener));
        QDialog schermo(&opener);
        schermo.resize(300, 200);
        schermo.setWindowModality(Qt::ApplicationModal);
        QList<QWidget *> proprietari;
        QTimer::singleShot(0, [&proprietari] {
            auto *box = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            proprietari << box->parentWidget();
            box->reject();
        });
        ChiedeAllApertura chiede;
        if (dallApertura) {
            schermo.installEventFilter(&chiede);
            schermo.show();
        } else {
            schermo.show();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&schermo));
            opener.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&opener));
            MsgBox(QStringLiteral("I DATI DIGITATI NON SONO STATI CONFERMATI: LI ABBANDONI?"), vbYesNo);
        }
        EXPECT_EQ(proprietari, QList<QWidget *>{&schermo});
        EXPECT_TRUE(QTest::qWaitForWindowActive(&schermo));
        schermo.hide();
    }
}
