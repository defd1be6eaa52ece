// The other operator's process as the tests drive it: killed in the middle of his work, this
// process is told so at each step it sends him and goes on, his end included.
#include "support/AltroOperatore.h"
#include "support/QStringPrinter.h"

#include <csignal>
#include <gtest/gtest.h>
#include <unistd.h>

namespace
{

TEST(AltroOperatoreTest, UccisoNonFermaChiGliScrive)
{
    {
        testsupport::AltroOperatore altro(
            [](dao::Workspace &) {},
            {[](dao::Workspace &) {}, [](dao::Workspace &) { kill(getpid(), SIGKILL); }});
        EXPECT_EQ(altro.esegui(0), QString());
        EXPECT_EQ(altro.esegui(1), QStringLiteral("processo terminato"));
        // His end of the pipe is closed now: the next step and the end write to nobody.
        EXPECT_EQ(altro.esegui(0), QStringLiteral("processo terminato"));
    }
    SUCCEED() << "still running after the helper's end";
}

} // namespace
