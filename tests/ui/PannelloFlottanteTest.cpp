/*
 * Checks a floating panel laid over a screen's base area: where it is placed, how it locks the
 * controls beneath it while open, how it is dragged, and which exit F2 and Escape reach. The panel
 * is placed with colloca(), shown with apri() and hidden with chiudi(), with positions given in
 * twips and compared in pixels. While it is open the screen's own controls are disabled, so keys
 * and focus belong to the panel until it closes.
 */
#include "ui/PannelloFlottante.h"
#include "platform/forms/Twips.h"
#include "ui/Schermata.h"

#include "support/Eventi.h"
#include "support/Installazione.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace nivaro;
using testapp::premi;

namespace
{

// A screen whose main area holds a box, a disabled box, the screen's exit and a floating panel
// with its title, a box and its own exit.
class ProvaPannello : public Schermata
{
  public:
    ProvaPannello() : Schermata(QStringLiteral("ProvaPannello"))
    {
        impostaPiazzamento(Piazzamento::Libera);
        auto *l = new QVBoxLayout(this);
        l->setContentsMargins(0, 0, 0, 0);
        base = new QWidget(this);
        base->setObjectName(QStringLiteral("pctBase"));
        // A fixed size gives the placement tests known edges: 9000 by 6000 twips.
        base->setFixedSize(forms::twipsToPixels(9000, this), forms::twipsToPixels(6000, this));
        l->addWidget(base);
        box = new QLineEdit(base);
        spento = new QLineEdit(base);
        spento->move(0, 40);
        // Disabled before the panel opens, so that closing it can be seen to restore earlier
        // states and not simply enable everything.
        spento->setEnabled(false);
        esci = new QPushButton(QStringLiteral("&USCITA"), base);
        esci->move(200, 0);
        impostaBottoneUscita(esci);
        // Counts the clicks, which lets a test tell whether a key reached this exit or the
        // panel's.
        connect(esci, &QPushButton::clicked, this, [this] { ++usciteSchermo; });

        pannello = new PannelloFlottante(QStringLiteral("pctStampe"), base);
        titolo = new QLabel(QStringLiteral("Estratto conto"), pannello);
        forms::placeTwips(*titolo, -15, 0, 5385, 240);
        pannello->impostaTitolo(titolo);
        campo = new QLineEdit(pannello);
        forms::placeTwips(*campo, 100, 400, 1500, 330);
        uscitaPannello = new QPushButton(QStringLiteral("&USCITA"), pannello);
        forms::placeTwips(*uscitaPannello, 3750, 885, 1545, 375);
        pannello->impostaUscita(uscitaPannello, [this] { pannello->chiudi(); });
    }
    QWidget *base = nullptr;
    QLineEdit *box = nullptr, *spento = nullptr, *campo = nullptr;
    QPushButton *esci = nullptr, *uscitaPannello = nullptr;
    PannelloFlottante *pannello = nullptr;
    QLabel *titolo = nullptr;
    int usciteSchermo = 0;
};

class PannelloFlottanteTest : public ::testing::Test
{
  protected:
    void SetUp() override { testapp::attiva(p); }
    QRect twips(double l, double t, double w, double h) const { return forms::twipsRect(l, t, w, h, &p); }
    // The global position is worked out from where the widget is at the moment of the call, so
    // after a drag step the next local point is relative to the moved title. sendEvent() delivers
    // the event before the function returns.
    void mouse(QWidget *w, QEvent::Type tipo, QPoint locale, Qt::MouseButtons tasti)
    {
        QMouseEvent e(tipo, QPointF(locale), QPointF(w->mapToGlobal(locale)), Qt::LeftButton, tasti,
                      Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }

    // Declared before the screen, so it is set up first and torn down last.
    testsupport::Installazione inst;
    ProvaPannello p;
};

TEST_F(PannelloFlottanteTest, PlacedInTwipsWithTheBaseDisabledWhileShown)
{
    p.pannello->colloca(2775, 270, 5445, 1500);
    EXPECT_EQ(p.pannello->geometry(), twips(2775, 270, 5445, 1500));
    EXPECT_TRUE(p.pannello->isHidden());
    p.pannello->apri();
    EXPECT_TRUE(p.pannello->isVisible());
    EXPECT_EQ(p.pannello->geometry(), twips(2775, 270, 5445, 1500)) << "inside the base: not moved";
    EXPECT_FALSE(p.box->isEnabled());
    EXPECT_FALSE(p.esci->isEnabled());
    EXPECT_TRUE(p.campo->isEnabled());
    EXPECT_TRUE(p.uscitaPannello->isEnabled());
    // 270 + 6770 twips reaches past the base's 6000, yet the height is taken as given.
    p.pannello->impostaAltezza(6770);
    EXPECT_EQ(p.pannello->height(), forms::twipsToPixels(6770, &p));
    p.pannello->apri(); // a second opening changes nothing
    // Were the second apri() to save the states again, it would find the controls already disabled
    // and this close would leave them so.
    p.pannello->chiudi();
    EXPECT_TRUE(p.pannello->isHidden());
    EXPECT_TRUE(p.box->isEnabled());
    EXPECT_TRUE(p.esci->isEnabled());
    EXPECT_FALSE(p.spento->isEnabled()) << "a control disabled before stays disabled";
    // Hidden by other means, the base comes back all the same.
    p.pannello->apri();
    p.pannello->hide();
    EXPECT_TRUE(p.box->isEnabled());
}

// Opening takes the focus off the screen's controls at once: it passes through none of them on
// its way out, where a box would take it for the user entering it.
TEST_F(PannelloFlottanteTest, OpeningPassesTheFocusThroughNoControlOfTheScreen)
{
    // Counts focus arrivals and returns false, so the events still reach the control being
    // watched.
    struct Entrate : QObject {
        int n = 0;
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::FocusIn) ++n;
            return false;
        }
    } entrate;
    p.box->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(p.box->hasFocus());
    p.esci->installEventFilter(&entrate);
    p.pannello->apri();
    // Lets any queued focus change arrive before the count is read.
    QApplication::processEvents();
    EXPECT_EQ(entrate.n, 0) << "the focus went through the screen's exit";
    EXPECT_FALSE(p.box->hasFocus());
    EXPECT_FALSE(p.esci->hasFocus());
    p.esci->removeEventFilter(&entrate);
}

TEST_F(PannelloFlottanteTest, CentredOrClampedToTheBase)
{
    const QSize base = p.base->size();
    p.pannello->colloca(8000, 5500, 3000, 1500); // past the right and bottom edges
    p.pannello->apri();
    // 8000 + 3000 and 5500 + 1500 twips exceed 9000 and 6000, so the panel shifts back by 2000 and
    // 1000. QRect::right() and bottom() give the last pixel inside, hence the - 1.
    EXPECT_EQ(p.pannello->geometry().right(), base.width() - 1);
    EXPECT_EQ(p.pannello->geometry().bottom(), base.height() - 1);
    p.pannello->chiudi();
    p.pannello->colloca(0, 0, 3000, 1500);
    // Works on a closed panel: 3000 by 1500 in 9000 by 6000 leaves about 3000 twips on the left
    // and 2250 above.
    p.pannello->centra();
    EXPECT_EQ(p.pannello->pos(),
              QPoint((base.width() - p.pannello->width()) / 2, (base.height() - p.pannello->height()) / 2));
    p.pannello->colloca(500, 500, 12000, 9000); // larger than the base: its top-left corner
    p.pannello->apri();
    EXPECT_EQ(p.pannello->pos(), QPoint(0, 0));
    p.pannello->chiudi();
}

TEST_F(PannelloFlottanteTest, DraggedByItsTitleInsideTheBase)
{
    p.pannello->colloca(1000, 1000, 4000, 1500);
    p.pannello->apri();
    const QPoint partenza = p.pannello->pos();
    mouse(p.titolo, QEvent::MouseButtonPress, QPoint(5, 5), Qt::LeftButton);
    // The pointer goes from (5, 5) to (45, 35), so the panel follows by (40, 30).
    mouse(p.titolo, QEvent::MouseMove, QPoint(45, 35), Qt::LeftButton);
    EXPECT_EQ(p.pannello->pos(), partenza + QPoint(40, 30));
    mouse(p.titolo, QEvent::MouseMove, QPoint(-5000, -5000), Qt::LeftButton);
    EXPECT_EQ(p.pannello->pos(), QPoint(0, 0)) << "not past the base's edges";
    mouse(p.titolo, QEvent::MouseButtonRelease, QPoint(0, 0), Qt::NoButton);
    mouse(p.titolo, QEvent::MouseMove, QPoint(80, 80), Qt::NoButton);
    EXPECT_EQ(p.pannello->pos(), QPoint(0, 0)) << "released: it stays";
    p.pannello->chiudi();
}

TEST_F(PannelloFlottanteTest, F2PressesThePanelsExitThenTheScreens)
{
    p.pannello->colloca(1000, 1000, 5445, 1500);
    p.pannello->apri();
    p.campo->setFocus();
    // The panel's exit runs chiudi(), which hides the panel and enables the screen's exit again;
    // the second F2 needs that to reach it.
    premi(p.campo, Qt::Key_F2);
    EXPECT_TRUE(p.pannello->isHidden());
    EXPECT_EQ(p.usciteSchermo, 0);
    EXPECT_TRUE(p.esci->isEnabled());
    p.box->setFocus();
    premi(p.box, Qt::Key_F2);
    EXPECT_EQ(p.usciteSchermo, 1);
}

// Escape closes the panel as its exit does; with no panel open it leaves the screen open.
TEST_F(PannelloFlottanteTest, EscapeClosesThePanelNotTheScreen)
{
    p.pannello->colloca(1000, 1000, 5445, 1500);
    p.pannello->apri();
    p.campo->setFocus();
    premi(p.campo, Qt::Key_Escape);
    EXPECT_TRUE(p.pannello->isHidden());
    EXPECT_TRUE(p.esci->isEnabled());
    // With the panel closed, Escape must not count as a click on the screen's exit, unlike F2.
    p.box->setFocus();
    premi(p.box, Qt::Key_Escape);
    EXPECT_EQ(p.usciteSchermo, 0);
}

} // namespace
