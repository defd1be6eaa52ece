/*
 * Checks the settings value that LeggiParametriProgramma builds from a main file, a server file
 * and a date. The fixture writes both texts into its own folder and reads them back, so each case
 * is just two strings: empty ones show the defaults, the others show which texts are taken and
 * which fall back. Two tests stand apart: one changes the shared gParametri to show that the
 * global names and its fields are the same storage, the other reads with null paths and collects
 * Qt's messages meanwhile.
 */
#include "common/ParametriProgramma.h"
#include "common/Formati.h"
#include "common/Globali.h"

#include "support/QStringPrinter.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace nivaro;

namespace
{

class ParametriProgrammaTest : public ::testing::Test
{
  protected:
    // Both texts go to the same two file names on each call, so a test that calls this in a loop
    // relies on the new text replacing the old. The date is fixed at 1 May 2024 to keep the
    // expected year independent of the day the tests run.
    ParametriProgramma leggi(const QByteArray &principale, const QByteArray &server)
    {
        return LeggiParametriProgramma(dir.write(QStringLiteral("main.ini"), principale),
                                       dir.write(QStringLiteral("svr.ini"), server),
                                       vb::DateSerial(2024, 5, 1));
    }
    testsupport::TempDir dir;
};

TEST_F(ParametriProgrammaTest, FileVuotiDannoIValoriPredefiniti)
{
    const ParametriProgramma p = leggi("", "");
    EXPECT_FALSE(p.movPosizione);
    EXPECT_EQ(QString(p.percAss), QStringLiteral("I"));
    EXPECT_EQ(p.percMax, 95.0f);
    EXPECT_EQ(QString(p.tipoStampa), QStringLiteral("V"));
    EXPECT_EQ(p.codLire, QStringLiteral("LIT"));
    EXPECT_EQ(p.codEuro, QStringLiteral("EUR"));
    EXPECT_EQ(p.codBase, QStringLiteral("EUR"));
    EXPECT_DOUBLE_EQ(p.cambioLire, 1936.27);
    EXPECT_EQ(p.decimali, 2);
    EXPECT_EQ(p.formatoImporto, QStringLiteral("#,###,###,##0.00"));
    EXPECT_EQ(p.lenMinMandato, 9);
    EXPECT_EQ(p.lenMaxMandato, 9);
    EXPECT_EQ(p.cauRateo, QStringLiteral("RTT"));
    // The default is one blank, not an empty string.
    EXPECT_EQ(p.dataRendim, QStringLiteral(" "));
    // This is the year before the date passed by leggi: 2024 gives 2023. Changing that date means
    // changing this value too.
    EXPECT_EQ(p.annoRendimento, 2023);
    EXPECT_EQ(p.tipoEC[15], QStringLiteral("TUTTO"));
    EXPECT_FALSE(p.plusMinusUnica);
}

TEST_F(ParametriProgrammaTest, ValoriLettiEFuoriIntervallo)
{
    // The adjacent literals join into one text, so the line reads DECIMALI=abc. The first argument
    // is the main file and the second the server file; a key moved to the other one is no longer
    // the same case.
    const ParametriProgramma p =
        leggi("[STAMPA]\nTIPO=Pdf\nPREVIEW=300\nZOOM=2\n[EURO]\nCODEUR=EU\n[PARAMETRI]\nDECIMALI="
              "abc\nAnnoSolare=99999\n"
              "TIPOEC3=AZION\nPlusMinusUnica=1\n",
              "[PARAMETRI]\ncmmovpos=s\nPercAss=Valore\nPercMax=0\nMANDATO=6-12\nCauPlus=P+\n");
    EXPECT_TRUE(p.movPosizione);
    // Just the first letter of the word is kept: Valore gives V here, and Pdf gives P below.
    EXPECT_EQ(QString(p.percAss), QStringLiteral("V"));
    EXPECT_EQ(p.percMax, 95.0f) << "0 takes the default";
    EXPECT_EQ(QString(p.tipoStampa), QStringLiteral("P"));
    EXPECT_EQ(p.preview, 0) << "beyond a byte takes the default";
    EXPECT_EQ(p.zoom, 2);
    EXPECT_EQ(p.codBase, QStringLiteral("EU")) << "the base currency follows the euro code";
    // The text abc is no number, so the default of 2 stays; likewise 99999 is not taken as a year
    // and 2023 remains.
    EXPECT_EQ(p.decimali, 2);
    EXPECT_EQ(p.annoRendimento, 2023);
    // One key fills both limits: 6-12 splits at the dash into 6 and 12, where a missing key leaves
    // 9 and 9.
    EXPECT_EQ(p.lenMinMandato, 6);
    EXPECT_EQ(p.lenMaxMandato, 12);
    EXPECT_EQ(p.cauPlus, QStringLiteral("P+"));
    EXPECT_EQ(p.tipoEC[3], QStringLiteral("AZION"));
    EXPECT_TRUE(p.plusMinusUnica);
}

// A number in a settings file reads the same with a decimal point or a decimal comma, whatever the
// locale: the lire rate as the demo writes it shows 10.000 euro as 19.362.700 lire.
TEST_F(ParametriProgrammaTest, UnNumeroSiLeggeUgualeConPuntoOVirgola)
{
    const struct {
        const char *principale;
        const char *server;
        // A lambda without captures converts to this plain function pointer. Each one widens its
        // field to double, so a single comparison serves fields of different types; 90.5 has an
        // exact binary form, so the cast loses nothing.
        double (*campo)(const ParametriProgramma &);
        double atteso;
    } casi[] = {
        {"[EURO]\nLIRE=1936.27\n", "", [](const ParametriProgramma &p) { return p.cambioLire; }, 1936.27},
        {"[EURO]\nLIRE=1936,27\n", "", [](const ParametriProgramma &p) { return p.cambioLire; }, 1936.27},
        {"[EURO]\nLIRE=1.936.270\n", "", [](const ParametriProgramma &p) { return p.cambioLire; }, 1936.27},
        {"", "[PARAMETRI]\nPercMax=90.5\n", [](const ParametriProgramma &p) { return double(p.percMax); },
         90.5},
        {"", "[PARAMETRI]\nPercMax=90,5\n", [](const ParametriProgramma &p) { return double(p.percMax); },
         90.5},
        {"[PARAMETRI]\nDECIMALI=3.0\n", "", [](const ParametriProgramma &p) { return double(p.decimali); },
         3},
        {"[PARAMETRI]\nDECIMALI=3,0\n", "", [](const ParametriProgramma &p) { return double(p.decimali); },
         3},
        {"[STAMPA]\nZOOM=2.0\n", "", [](const ParametriProgramma &p) { return double(p.zoom); }, 2},
        {"[PARAMETRI]\nAnnoSolare=2020.0\n", "",
         [](const ParametriProgramma &p) { return double(p.annoRendimento); }, 2020},
    };
    for (const auto &c : casi) {
        const ParametriProgramma p = leggi(c.principale, c.server);
        EXPECT_DOUBLE_EQ(c.campo(p), c.atteso) << c.principale << c.server;
    }
    // CODBASE must be given here, because the base currency otherwise follows the euro code and no
    // lire amount would be shown.
    ParametriProgramma lire = leggi("[EURO]\nLIRE=1936.27\nCODBASE=LIT\n", "");
    EXPECT_EQ(FormattaImporto(10000, -1, ValutaDi(lire)), "19.362.700");
}

TEST_F(ParametriProgrammaTest, INomiDelProgrammaSonoICampiDelValore)
{
    // A copy of the whole value is kept because gParametri is shared by every test in the process.
    const ParametriProgramma prima = gParametri;
    gParametri.codEuro = QStringLiteral("XEU");
    EXPECT_EQ(gCodEuro, QStringLiteral("XEU"));
    gDecimali = 4;
    EXPECT_EQ(gParametri.decimali, 4);
    // EXPECT checks continue after a failure, so this line is reached either way. An ASSERT above
    // it would return early and leave XEU and 4 to later tests.
    gParametri = prima;
}

} // namespace

namespace
{
// Qt takes a plain function as message handler, which can capture nothing, so the texts are
// gathered in a variable at file level.
QStringList avvisiQt;
void raccogliAvvisi(QtMsgType, const QMessageLogContext &, const QString &testo)
{
    avvisiQt << testo;
}
} // namespace

// The defaults every engine input starts from are read from no file: nothing may try to open one.
TEST(ParametriPredefinitiTest, NessunFileDaAprire)
{
    avvisiQt.clear();
    // The handler is replaced around the one call only, and the previous one is back before the
    // checks run, so their own output is not collected.
    const QtMessageHandler prima = qInstallMessageHandler(raccogliAvvisi);
    const ParametriProgramma p = LeggiParametriProgramma(QString(), QString(), vb::DateSerial(2024, 5, 1));
    qInstallMessageHandler(prima);
    EXPECT_TRUE(avvisiQt.isEmpty()) << avvisiQt.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(QString(p.percAss), QStringLiteral("I"));
}
