// What is typed on a floating panel or a frame of its own stays its work while its screen is
// minimised or hidden: restored or not, F2 and the program's end ask before it goes, No keeps the
// text, the panel, and the screen's other controls waiting behind it.
#include "app/SchermiSulLibro.h"
#include "support/Eventi.h"
#include "support/FakeLauncher.h"
#include "ui/PannelloFlottante.h"
#include "ui/RegistroSchermi.h"
#include "ui/Schermata.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStringList>
#include <QTest>
#include <gtest/gtest.h>
#include <string>

using namespace nivaro;

namespace pannellinascosti
{

using testapp::kDomanda;
using testapp::Risposte;

// Handles the two kinds of box that DigitaNellaParte types into. Another widget, or null, gives an
// empty text.
QString TestoCasella(const QWidget *w)
{
    if (const auto *box = qobject_cast<const QLineEdit *>(w)) return box->text();
    if (const auto *righe = qobject_cast<const QPlainTextEdit *>(w)) return righe->toPlainText();
    return {};
}

// Types into the first box of the part that takes a digit or a letter; null when none does.
QWidget *DigitaNellaParte(QWidget &parte)
{
    // Goes through the nested children too, and returns the first box whose text really changed,
    // so the caller can rely on there being work to lose.
    for (QWidget *w : parte.findChildren<QWidget *>()) {
        const auto *box = qobject_cast<QLineEdit *>(w);
        const auto *righe = qobject_cast<QPlainTextEdit *>(w);
        if (!w->isVisible() || !w->isEnabled()) continue;
        // The line edit inside a spin box is passed over, because it is a part of another control
        // and not a box of its own.
        if (box && (box->isReadOnly() || qobject_cast<QAbstractSpinBox *>(box->parentWidget()))) continue;
        if ((!box && !righe) || (righe && righe->isReadOnly())) continue;
        w->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        // A box may hand the focus on or not take it at all. Typing into it would then not be what
        // a user can do, so the next one is tried.
        if (QApplication::focusWidget() != w) continue;
        // The digit goes first and the letter is for boxes that refuse digits. A key that leaves
        // the text as it was counts as refused.
        for (const char c : {'7', 'A'}) {
            const QString prima = TestoCasella(w);
            QTest::keyClick(w, c);
            if (TestoCasella(w) != prima) return w;
        }
    }
    return nullptr;
}

enum class Modo { Ridotta, Nascosta };
// F2 is pressed on the screen as a key; FineProgramma calls Schermata::lasciaModificheAperte
// directly, so it needs no visible window.
enum class Via { F2, FineProgramma };

class PannelliConLoSchermoNascostoTest : public testapp::SchermiSulLibro
{
};

// For each part the screen is opened, the part shown and typed into, the screen minimised or
// hidden, perhaps brought back, and then left by F2 or by the program's end. The question must
// come up, and answering it with No must leave everything as it was.
TEST_F(PannelliConLoSchermoNascostoTest, IlLavoroDiUnPannelloFinisceSoloConLaSuaChiusura)
{
    // The parts and the button are looked up by object name, so these strings must match the names
    // the screens give them.
    const struct {
        Schermo schermo;
        const char *parte;
        const char *apre; // the button that shows the frame; none: a floating panel, opened
    } parti[] = {
        {Schermo::SitCliente, "pctNoteMand", nullptr}, {Schermo::SitCliente, "pctMemo", nullptr},
        {Schermo::SitCliente, "pctNumeCC", nullptr},   {Schermo::Pensioni, "pctMemo", nullptr},
        {Schermo::Pensioni, "pctNoteMand", nullptr},   {Schermo::EleAppun, "pctGest", nullptr},
        {Schermo::GAgenda, "pctGest", nullptr},        {Schermo::AggTpMan, "Picture1", "Command2"},
    };
    const QList<QPointer<QWidget>> aperte = testapp::GiaAperte();
    testsupport::FakeLauncher lanciatore;
    int casi = 0;
    for (const auto &p : parti)
        for (const Modo modo : {Modo::Ridotta, Modo::Nascosta})
            for (const bool ripristinata : {true, false})
                for (const Via via : {Via::F2, Via::FineProgramma}) {
                    // F2 reaches only a screen the user sees.
                    if (via == Via::F2 && !ripristinata) continue;
                    const std::string caso = NomeSchermo(p.schermo).toStdString() + " " + p.parte +
                                             (modo == Modo::Ridotta ? ", minimised" : ", hidden") +
                                             (ripristinata ? " and shown again" : "") +
                                             (via == Via::F2 ? ", F2" : ", program end");
                    SCOPED_TRACE(caso);
                    Risposte risposte;
                    Record r = apriRecord(p.schermo, -1);
                    ASSERT_TRUE(r.s);
                    auto *parte = r.s->findChild<QWidget *>(QString::fromLatin1(p.parte));
                    ASSERT_TRUE(parte);
                    if (p.apre)
                        QTest::mouseClick(r.s->findChild<QAbstractButton *>(QString::fromLatin1(p.apre)),
                                          Qt::LeftButton);
                    else
                        qobject_cast<PannelloFlottante *>(parte)->apri();
                    QApplication::processEvents();
                    ASSERT_TRUE(parte->isVisible());
                    // What the panel keeps waiting while it is shown.
                    QList<QPointer<QWidget>> ferme;
                    // Collects the part's siblings that are shown but disabled while it is open,
                    // leaving out separate windows. They are held by QPointer, so one destroyed in
                    // the meantime is skipped when they are checked again.
                    for (QObject *o : parte->parentWidget()->children())
                        if (auto *w = qobject_cast<QWidget *>(o);
                            w && w != parte && !w->isWindow() && !w->isHidden() && !w->isEnabled())
                            ferme << w;
                    QWidget *box = DigitaNellaParte(*parte);
                    ASSERT_TRUE(box) << "nothing on it takes typing";
                    const QString digitato = TestoCasella(box);

                    if (modo == Modo::Ridotta)
                        r.s->showMinimized();
                    else
                        r.s->hide();
                    QApplication::processEvents();
                    if (ripristinata) {
                        // A minimised window needs showNormal() first; a hidden one is left to
                        // attiva.
                        if (modo == Modo::Ridotta) r.s->showNormal();
                        testapp::attiva(*r.s);
                    }
                    // Messages from opening, typing, hiding and showing are dropped, so the
                    // question looked for below can come only from the attempt to leave.
                    risposte.messaggi.clear();
                    if (via == Via::F2) {
                        // Pressed where the focus is: back where the user typed.
                        QWidget *fuoco = QApplication::focusWidget();
                        EXPECT_EQ(fuoco, box)
                            << "the focus went to " << (fuoco ? fuoco->objectName().toStdString() : "none");
                        // If the focus is in another window or nowhere, the key goes to the screen
                        // itself, so the rest of the case still runs after the failed focus check.
                        QTest::keyClick(fuoco && fuoco->window() == r.s->window() ? fuoco : r.s.data(),
                                        Qt::Key_F2);
                    } else {
                        // False means that the program has to stay open, as the question was not
                        // answered with leave to go on.
                        EXPECT_FALSE(Schermata::lasciaModificheAperte()) << "the program ended";
                    }
                    QApplication::processEvents();
                    ++casi;
                    // The question itself is looked for, so some other message does not count as
                    // having asked.
                    EXPECT_TRUE(risposte.messaggi.contains(kDomanda))
                        << "the typed text went unasked; boxes: "
                        << risposte.messaggi.join(QStringLiteral(" | ")).toStdString();
                    // The box is a child of the screen and is held by a plain pointer, so the
                    // screen must be known to be alive before the box is read.
                    ASSERT_TRUE(r.s);
                    EXPECT_EQ(TestoCasella(box), digitato);
                    // While the screen is still minimised or hidden its panel is not on view, so
                    // the panel and the controls behind it are checked after a restore only.
                    if (ripristinata) {
                        EXPECT_TRUE(parte->isVisible());
                        QStringList riattivati;
                        for (const QPointer<QWidget> &w : ferme)
                            if (w && w->isEnabled()) riattivati << w->objectName();
                        EXPECT_TRUE(riattivati.isEmpty())
                            << "usable behind the panel: " << riattivati.join(QLatin1Char(' ')).toStdString();
                    }
                    chiudi(r, aperte);
                }
    // Eight parts with six cases each: two ways of hiding, each with F2 and program end after a
    // restore and program end alone without one, 2 * (2 + 1). A row added to the table changes the
    // 8.
    EXPECT_EQ(casi, 8 * 6);
}

} // namespace pannellinascosti
