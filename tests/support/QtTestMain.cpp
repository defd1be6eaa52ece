#include "ui/Applicazione.h"

#include <gtest/gtest.h>

// Every test executable runs with the program's application object on the offscreen platform, so
// widgets can be built and driven without a display.
int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    nivaro::Applicazione app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
