/*
 * Checks that IstantaneaGlobali keeps the program's global values when it is built and puts them
 * back when its scope ends.
 */
#include "support/IstantaneaGlobali.h"

#include "common/Globali.h"
#include "data/GlobaliDati.h"
#include "support/QStringPrinter.h"
#include "ui/GlobaliSchermo.h"

#include <gtest/gtest.h>

using namespace nivaro;

namespace
{

TEST(IstantaneaGlobali, RimetteOgniValoreDeiTreFileComEra)
{
    gOperatore = QStringLiteral("OP1");
    gCodCliente = 12;
    gTipoEC[3] = QStringLiteral("AZION");
    gColoreFocus = QColor(255, 255, 192);
    {
        // Built after the globals got their values, so these are what it must restore.
        testsupport::IstantaneaGlobali istantanea;
        EXPECT_GT(istantanea.valori(), 150u) << "every value of the three headers";
        gOperatore = QStringLiteral("ALTRO");
        gCodCliente = 99;
        gTipoEC[3].clear();
        gColoreFocus = Qt::red;
        gCliRagsoc = QStringLiteral("ROSSI");
    }
    EXPECT_EQ(gOperatore, QStringLiteral("OP1"));
    EXPECT_EQ(gCodCliente, 12);
    EXPECT_EQ(gTipoEC[3], QStringLiteral("AZION"));
    EXPECT_EQ(gColoreFocus, QColor(255, 255, 192));
    EXPECT_EQ(gCliRagsoc.trimmed(), QString());
    // Cleared by hand, since they were set outside the snapshot and would reach later tests.
    gOperatore.clear();
    gCodCliente = 0;
    gTipoEC[3].clear();
}

} // namespace
