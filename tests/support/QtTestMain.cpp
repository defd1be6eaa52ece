#include "support/BoxVeri.h"
#include "support/DaCapo.h"
#include "ui/Applicazione.h"

#include <gtest/gtest.h>

// Every test executable runs with the program's application object on the offscreen platform, so
// widgets can be built and driven without a display; a box no test answers fails the test, and
// each case starts from the process-wide state the one before it found.
int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    nivaro::Applicazione app(argc, argv);
    testsupport::rifiutaBoxSenzaRisposta();
    ::testing::InitGoogleTest(&argc, argv);
    testsupport::ogniTestDaCapo();
    return RUN_ALL_TESTS();
}
