/*
 * Covers the short notice that shows the base currency: it reads gCodBase afresh each time it is
 * shown, and it closes as accepted with no user action. The first test steps in through a scripted
 * modal handler, the second opens the notice and waits in its own event loop.
 */
#include "reports/EspMonB.h"
#include "common/Globali.h"
#include "support/ScriptedDialogs.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGroupBox>
#include <QLabel>
#include <QTimer>
#include <gtest/gtest.h>

using namespace nivaro;

TEST(EspMonB, ShowsTheDisplayCurrencyEachTime)
{
    testsupport::ScriptedDialogs script;
    QStringList visti;
    for (const QString &codice : {QStringLiteral("LIT"), QStringLiteral("EUR"), QString()}) {
        gCodBase = codice;
        script.onModal(QStringLiteral("EspMonB"), [&](QDialog &d) {
            auto &notice = static_cast<EspMonB &>(d);
            visti << notice.LbMonBase->text();
            EXPECT_EQ(notice.FrameMonBase->title(), QStringLiteral("Moneta base"));
            EXPECT_TRUE(notice.windowFlags() & Qt::FramelessWindowHint);
            return int(QDialog::Accepted);
        });
        MostraEspMonB();
    }
    EXPECT_EQ(visti, (QStringList{"LIT", "EUR", ""}));
    gCodBase.clear();
}

TEST(EspMonB, ClosesItselfAfterOneSecond)
{
    gCodBase = QStringLiteral("EUR");
    EspMonB notice;
    QElapsedTimer clock;
    clock.start();
    notice.open();
    // Its own one-second timer closes it; a loaded machine may deliver the timeout late, never early.
    auto *timer = notice.findChild<QTimer *>(QStringLiteral("Timer1"));
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->interval(), 1000);
    EXPECT_TRUE(timer->isActive());
    QEventLoop loop;
    QObject::connect(&notice, &QDialog::finished, &loop, &QEventLoop::quit);
    // Ends the wait after two minutes if the notice never finishes, so the test fails rather than
    // hangs.
    QTimer::singleShot(120000, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_FALSE(notice.isVisible());
    EXPECT_EQ(notice.result(), QDialog::Accepted);
    // The clock starts before open(), and 900 leaves 100 ms of slack below the interval.
    EXPECT_GE(clock.elapsed(), 900);
    gCodBase.clear();
}
