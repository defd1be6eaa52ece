/*
 * Exercises the settings layer against real INI files in temporary installations: single keys, the
 * choice of the folder block, the parameters with their defaults, and the switch between the two
 * firms. The functions deliver their results mostly through global variables, which these tests
 * set before a call and compare after it. The globals are not restored, so each test has to state
 * the ones it depends on. LeggiPercorsi finds the folders first, and LeggiParametri then builds on
 * the base folder.
 */
#include "common/Impostazioni.h"
#include "common/Ditta.h"
#include "platform/ini/IniFile.h"
#include "ui/GlobaliSchermo.h"

#include "support/DiscoPieno.h"
#include "support/Installazione.h"
#include "support/ScriptedDialogs.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace nivaro;

namespace
{

// Gives a path the backslashes an INI file may hold. The expected values keep forward slashes, so
// the tests using this also check that the separators are converted. The argument is a copy, and
// the caller's path stays as it was.
QString windows(QString path)
{
    return path.replace('/', '\\');
}

// A main INI file beside the program, the secondary one being the same file.
QString iniPrincipale(const testsupport::Installazione &inst, const QByteArray &testo)
{
    // Both globals now name the same file. A test that wants a separate shared file has to set
    // gPathIniSvr after this call, because the call overwrites it.
    gPathIni = inst.scrivi("prog/Nivaro.ini", testo);
    gPathIniSvr = gPathIni;
    return gPathIni;
}

} // namespace

// Reading ignores the case of sections and keys and cuts the value at a semicolon or a tab, so
// "C:\DATI ;base folder" gives "C:\DATI". A missing key reads as empty text.
TEST(Impostazioni, LeggiIniCutsAndScriviIniRemoves)
{
    testsupport::Installazione inst(testsupport::OpzioniInstallazione::vuota());
    const QString ini = iniPrincipale(inst, "[PATH]\r\nfile=C:\\DATI ;base folder\r\nTEMP=C:\\T\tx\r\n");
    EXPECT_EQ(LeggiIni(ini, "path", "FILE"), "C:\\DATI");
    EXPECT_EQ(LeggiIni(ini, "PATH", "temp"), "C:\\T");
    EXPECT_EQ(LeggiIni(ini, "PATH", "WORK"), "");

    // An empty text and std::nullopt are different orders: the first leaves a key without a value,
    // the second removes the key. LeggiIni would return the same for both, so the raw value is
    // asked for.
    ScriviIni(ini, "Calcolat", "DITTA", "");
    EXPECT_TRUE(ini::rawValue(ini, "Calcolat", "DITTA").has_value());
    ScriviIni(ini, "Calcolat", "DITTA", std::nullopt);
    EXPECT_FALSE(ini::rawValue(ini, "Calcolat", "DITTA").has_value());
    // Removing a key must leave the other sections of the file alone.
    EXPECT_EQ(LeggiIni(ini, "PATH", "FILE"), "C:\\DATI");
}

TEST(Impostazioni, ASettingThatCannotBeWrittenIsReportedWithThePath)
{
    testsupport::Installazione inst(testsupport::OpzioniInstallazione::vuota());
    const QString ini = iniPrincipale(inst, "[PARAMETRI]\r\nvarmin=1\r\n");
    std::vector<Avviso> detti;
    // The hook is called when a write fails. It is a global that refers to a local vector here, so
    // it has to be cleared before the test ends, or a later failure would write into a vector that
    // is gone.
    gChiediScrittura = [&](const Avviso &a) {
        detti.push_back(a);
        return vb::vbOK;
    };
    // Both start as true so that only a false returned by ScriviIni can satisfy the checks below.
    bool scritto = true, tolto = true;
    {
        // Writes to the folder fail only while this object lives. The inner block ends it before
        // the file is read back and before the write that must work.
        testsupport::DiscoPieno pieno(QFileInfo(ini).path());
        scritto = ScriviIni(ini, "PARAMETRI", "varmin", "2");
        tolto = ScriviIni(ini, "PARAMETRI", "varmin", std::nullopt);
    }
    gChiediScrittura = nullptr;
    EXPECT_FALSE(scritto);
    EXPECT_FALSE(tolto);
    // A failed write or removal leaves the old value readable; the file is neither emptied nor
    // half written.
    EXPECT_EQ(LeggiIni(ini, "PARAMETRI", "varmin"), "1");
    ASSERT_EQ(detti.size(), 2u);
    EXPECT_TRUE(detti[0].testo.startsWith(QStringLiteral("IMPOSSIBILE SCRIVERE IL FILE\n") +
                                          QDir::toNativeSeparators(ini) + QLatin1Char('\n')))
        << detti[0].testo.toStdString();
    // The fixed text with its two line breaks plus the path is the shortest possible message, so a
    // longer one must carry a reason after the path. The wording is not compared because it comes
    // from the system.
    EXPECT_GT(detti[0].testo.size(), QStringLiteral("IMPOSSIBILE SCRIVERE IL FILE\n\n").size() + ini.size())
        << "the system's reason follows the path";
    EXPECT_EQ(detti[0].pulsanti, vb::vbOKOnly + vb::vbExclamation);

    // A write that works asks nobody.
    gChiediScrittura = [&](const Avviso &a) {
        // This hook records as well, so an unwanted box would raise the count above 2.
        detti.push_back(a);
        return vb::vbOK;
    };
    EXPECT_TRUE(ScriviIni(ini, "PARAMETRI", "varmin", "3"));
    gChiediScrittura = nullptr;
    EXPECT_EQ(detti.size(), 2u);
    EXPECT_EQ(LeggiIni(ini, "PARAMETRI", "varmin"), "3");
}

// With no block in use, the numbered PATH blocks are tried until one names an existing folder.
// [PATH] points to a missing folder and [PATH3] to a real one, so 3 is chosen, kept in gPosiz and
// written back to the file.
TEST(Impostazioni, FolderBlockSearchAndWriteBack)
{
    testsupport::Installazione inst(testsupport::OpzioniInstallazione::vuota());
    const QString base3 = inst.cartella() + "base3";
    // The folder must exist before the search, because existence is what makes the block
    // acceptable.
    QDir().mkpath(base3);
    const QString ini =
        iniPrincipale(inst, "[BASE]\r\nPOSIZ=\r\n[PATH]\r\nFILE=" + (inst.cartella() + "missing").toUtf8() +
                                "\r\n[PATH3]\r\nFILE=" + windows(base3).toUtf8() +
                                "\r\nWORK=" + windows(inst.cartella() + "work").toUtf8() +
                                "\r\n[REPORT3]\r\nMODULI=" + (inst.cartella() + "rep").toUtf8() + "\r\n");
    // The file has no OPERATORE key, so the operator comes from the Windows user name in capitals.
    gUtenteWindows = "rossi";
    LeggiPercorsi();
    EXPECT_EQ(gPosiz, "3");
    EXPECT_EQ(ini::readString(ini, "BASE", "POSIZ"), "3");
    EXPECT_EQ(gSezPath, "PATH3");
    // The base folder comes back with forward slashes and a closing slash, whatever the file
    // holds. Code that appends file names relies on that slash.
    EXPECT_EQ(gPathBase, base3 + "/");
    EXPECT_EQ(gPathWork, inst.cartella() + "work/");
    // The report folder comes from the block with the same number as the path block, here
    // [REPORT3].
    EXPECT_EQ(gPathReport, inst.cartella() + "rep/");
    EXPECT_EQ(gOperatore, "ROSSI");
    // No SOC_ACTIV is set, so the movements table keeps its plain name.
    EXPECT_EQ(gTabMovimenti, "Movimenti");
}

// Both folders exist, so a search from the start would accept [PATH] first. Landing on PATH2 shows
// that the stored position is respected.
TEST(Impostazioni, FolderBlockInUseIsNotSearched)
{
    testsupport::Installazione inst(testsupport::OpzioniInstallazione::vuota());
    QDir().mkpath(inst.cartella() + "b0");
    QDir().mkpath(inst.cartella() + "b2");
    const QString ini = iniPrincipale(
        inst, "[BASE]\r\nPOSIZ=2\r\nOPERATORE= op1 \r\n[PATH]\r\nFILE=" + (inst.cartella() + "b0").toUtf8() +
                  "\r\n[PATH2]\r\nFILE=" + (inst.cartella() + "b2/").toUtf8() +
                  "\r\n[PARAMETRI]\r\nSOC_ACTIV=_AZ\r\n");
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The bytes are kept for comparison after the read: when the position is already known,
    // LeggiPercorsi must not rewrite the file.
    const QByteArray testo = f.readAll();
    f.close();
    gPosiz = "2";
    LeggiPercorsi();
    EXPECT_EQ(gSezPath, "PATH2");
    // The setting already ends with a slash, and no second one is added.
    EXPECT_EQ(gPathBase, inst.cartella() + "b2/");
    // No report block: the base folder.
    EXPECT_EQ(gPathReport, gPathBase);
    // The code is trimmed and put in capitals: " op1 " becomes OP1.
    EXPECT_EQ(gOperatore, "OP1");
    EXPECT_EQ(gSuffissoSoc, "_AZ");
    // The suffix of the active firm is appended to the table name, so a wrong suffix would send
    // the movements to another table.
    EXPECT_EQ(gTabMovimenti, "Movimenti_AZ");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), testo);
}

// The read makes no folder and shows nothing: it says which operator code it refused, leaving every
// path of the operator's blank, and hands the folder settings as written to the start-up.
TEST(Impostazioni, LeggiParametriLeavesFoldersAndBoxesToTheStartUp)
{
    testsupport::Installazione inst(testsupport::OpzioniInstallazione::vuota());
    const QString base = inst.cartella() + "base/";
    QDir().mkpath(base);
    iniPrincipale(inst, "[PATH]\r\nFILE=" + base.toUtf8() + "\r\nTEMP=" +
                            windows(inst.cartella() + "TMP\\%").toUtf8() + "\r\nFOGLI=fogli\r\n");
    // LeggiPercorsi has to come first: it sets the base folder and also the operator. The operator
    // is replaced only afterwards, otherwise the test value would be overwritten.
    LeggiPercorsi();
    gOperatore = "../X";
    gNomeDbDati = "DezuVU.mdb";
    testsupport::ScriptedDialogs dialoghi; // any box fails the test
    const EsitoParametri esito = LeggiParametri(vb::DateSerial(2024, 5, 1));
    // A refused code is handed back in the result and the global is emptied, so the caller can
    // name it in a message while nothing goes on using it.
    EXPECT_FALSE(esito.operatoreValido);
    EXPECT_EQ(esito.operatoreRifiutato, "../X");
    EXPECT_EQ(gOperatore, "");
    // No path of the base folder's own files stands in for his.
    for (const QString &p : {gPathDbDati, gPathDbVisite, gPathWorkOper, gPathDbWork, gPathReportOper})
        EXPECT_EQ(p, "");
    EXPECT_EQ(esito.cartelle.temp, "") << "nothing to prepare";

    // A valid code: his paths, and the folder settings as written.
    gOperatore = "OP_1";
    const EsitoParametri valido = LeggiParametri(vb::DateSerial(2024, 5, 1));
    EXPECT_TRUE(valido.operatoreValido);
    // The operator's data live in a folder named after the code, below the base folder. That is
    // why a code must be usable as a folder name.
    EXPECT_EQ(gPathDbDati, base + "OP_1/DezuVU.mdb");
    EXPECT_EQ(valido.cartelle.save, "");
    // Only the separators change; the percent sign is passed on as it stands. The relative "fogli"
    // below is not joined to a folder either, since preparing these settings is left to the
    // start-up.
    EXPECT_EQ(valido.cartelle.temp, inst.cartella() + "TMP/%");
    EXPECT_EQ(valido.cartelle.fogli, "fogli");
    // Neither the TMP folder nor fogli may appear here, and the check after it shows that the
    // operator's folder was not created in the base folder either.
    EXPECT_EQ(QDir(inst.cartella()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList({"base", "config", "prog"}));
    EXPECT_TRUE(QDir(base).isEmpty());
}

// With both files empty, every value checked here has to come from a default in the code.
TEST(Impostazioni, ParameterDefaultsFromAnEmptySecondaryFile)
{
    testsupport::Installazione inst(testsupport::OpzioniInstallazione::vuota());
    iniPrincipale(inst, "");
    gPathIniSvr = inst.scrivi("shared/Comune.ini", "");
    // Filled with a wrong value so that "TUTTO" can come only from this read and not from an
    // earlier test in the same process.
    gTipoEC.fill("x");
    testsupport::ScriptedDialogs dialoghi; // no folder messages expected
    gPathBase = inst.cartella();
    (void)LeggiParametri(vb::DateSerial(2024, 5, 1));
    EXPECT_FALSE(gMovPosizione);
    EXPECT_EQ(gPercAss, "I");
    EXPECT_FLOAT_EQ(gPercMax, 95);
    EXPECT_EQ(gTipoStampa, "V");
    EXPECT_EQ(gPreview, 0);
    EXPECT_EQ(gZoom, 0);
    EXPECT_EQ(gCodLire, "LIT");
    EXPECT_EQ(gCodEuro, "EUR");
    EXPECT_DOUBLE_EQ(gCambioLire, 1936.27);
    EXPECT_EQ(gCodBase, "EUR");
    EXPECT_EQ(gDecimali, 2);
    EXPECT_EQ(gFormatoImporto, "#,###,###,##0.00");
    EXPECT_EQ(gLenMinMandato, 9);
    EXPECT_EQ(gLenMaxMandato, 9);
    EXPECT_EQ(gCauSaldoIniPiu, "SI+");
    EXPECT_EQ(gCauSaldoIniMeno, "SI-");
    EXPECT_EQ(gCauPlus, "PM+");
    EXPECT_EQ(gCauMinus, "PM-");
    EXPECT_EQ(gCauRateo, "RTT");
    EXPECT_EQ(gDataRendim, " ");
    // The default is the year before the date passed in: 2024 gives 2023. The date is an argument,
    // so the result does not depend on the day the test is run.
    EXPECT_EQ(gAnnoRendimento, 2023);
    EXPECT_EQ(gRasBank, "");
    EXPECT_EQ(gVitaRiv, "");
    for (const QString &t : gTipoEC)
        EXPECT_EQ(t, "TUTTO");
    EXPECT_FALSE(gPlusMinusUnica);
    EXPECT_EQ(gColoreFocus, QColor(255, 255, 192));
    EXPECT_TRUE(dialoghi.boxes().empty());
}

TEST(Impostazioni, ParameterConversions)
{
    // The text for the main file brings its own section headings, while the text for the secondary
    // file is keys only, because the loop puts [PARAMETRI] in front. Checks are functions because
    // the results lie in globals of different types.
    struct Caso {
        const char *nome;
        const char *principale = ""; // [PARAMETRI], [STAMPA] and [EURO] of the main file
        const char *secondario = ""; // [PARAMETRI] of the secondary file
        std::function<void()> verifica;
    };
    // MANDATO holds a minimum and a maximum around a dash, and each half falls back to 9 by
    // itself. "6-12" gives 6 and 12, "-8" gives 9 and 8, "300-7" gives 9 and 7, and "12" without a
    // dash gives 9 and 9.
    const Caso casi[] = {
        {.nome = "MANDATO 6-12",
         .secondario = "MANDATO=6-12",
         .verifica =
             [] {
                 EXPECT_EQ(gLenMinMandato, 6);
                 EXPECT_EQ(gLenMaxMandato, 12);
             }},
        {.nome = "MANDATO 12",
         .secondario = "MANDATO=12",
         .verifica =
             [] {
                 // Without a dash the single number is used for neither end, so both keep the
                 // default.
                 EXPECT_EQ(gLenMinMandato, 9);
                 EXPECT_EQ(gLenMaxMandato, 9);
             }},
        {.nome = "MANDATO -8",
         .secondario = "MANDATO=-8",
         .verifica =
             [] {
                 EXPECT_EQ(gLenMinMandato, 9);
                 EXPECT_EQ(gLenMaxMandato, 8);
             }},
        {.nome = "MANDATO 300-7",
         .secondario = "MANDATO=300-7",
         .verifica =
             [] {
                 // The minimum of 300 is not accepted, yet the 7 after the dash still is: one bad
                 // half does not discard the other.
                 EXPECT_EQ(gLenMinMandato, 9);
                 EXPECT_EQ(gLenMaxMandato, 7);
             }},
        {.nome = "MANDATO x-y",
         .secondario = "MANDATO=x-y",
         .verifica =
             [] {
                 EXPECT_EQ(gLenMinMandato, 9);
                 EXPECT_EQ(gLenMaxMandato, 9);
             }},
        {.nome = "cmmovpos s", .secondario = "cmmovpos=s", .verifica = [] { EXPECT_TRUE(gMovPosizione); }},
        {.nome = "cmmovpos Si", .secondario = "cmmovpos=Si", .verifica = [] { EXPECT_FALSE(gMovPosizione); }},
        {.nome = "PercAss v", .secondario = "PercAss=v", .verifica = [] { EXPECT_EQ(gPercAss, "I"); }},
        {.nome = "PercAss Valore",
         .secondario = "PercAss=Valore",
         .verifica = [] { EXPECT_EQ(gPercAss, "V"); }},
        {.nome = "PercMax 80",
         .secondario = "PercMax=80,5",
         .verifica = [] { EXPECT_FLOAT_EQ(gPercMax, 80.5f); }},
        {.nome = "PercMax 0", .secondario = "PercMax=0", .verifica = [] { EXPECT_FLOAT_EQ(gPercMax, 95); }},
        {.nome = "TIPO d", .principale = "[STAMPA]\nTIPO=d", .verifica = [] { EXPECT_EQ(gTipoStampa, "V"); }},
        {.nome = "TIPO D",
         .principale = "[STAMPA]\nTIPO=Diretta",
         .verifica = [] { EXPECT_EQ(gTipoStampa, "D"); }},
        {.nome = "TIPO P", .principale = "[STAMPA]\nTIPO=P", .verifica = [] { EXPECT_EQ(gTipoStampa, "P"); }},
        {.nome = "PREVIEW and ZOOM",
         .principale = "[STAMPA]\nPREVIEW=1\nZOOM=75",
         .verifica =
             [] {
                 EXPECT_EQ(gPreview, 1);
                 EXPECT_EQ(gZoom, 75);
             }},
        {.nome = "ZOOM beyond a byte",
         .principale = "[STAMPA]\nZOOM=300",
         .verifica = [] { EXPECT_EQ(gZoom, 0); }},
        {.nome = "LIRE not numeric",
         .principale = "[EURO]\nLIRE=mille",
         .verifica = [] { EXPECT_DOUBLE_EQ(gCambioLire, 1936.27); }},
        {.nome = "LIRE numeric",
         .principale = "[EURO]\nLIRE=2000,5",
         .verifica = [] { EXPECT_DOUBLE_EQ(gCambioLire, 2000.5); }},
        {.nome = "CODBASE follows CODEUR",
         .principale = "[EURO]\nCODEUR=EURO",
         .verifica = [] { EXPECT_EQ(gCodBase, "EURO"); }},
        {.nome = "CODBASE set",
         .principale = "[EURO]\nCODBASE=LIT\nCODLIT=ITL",
         .verifica =
             [] {
                 // An explicit display currency wins over the euro code, and the lira code is read
                 // from its own key.
                 EXPECT_EQ(gCodBase, "LIT");
                 EXPECT_EQ(gCodLire, "ITL");
             }},
        {.nome = "DECIMALI 0",
         .principale = "[PARAMETRI]\nDECIMALI=0",
         .verifica =
             [] {
                 // Without decimals the format has no decimal point, and its groups are also fewer
                 // than in the form used for 2 or 3 decimals.
                 EXPECT_EQ(gDecimali, 0);
                 EXPECT_EQ(gFormatoImporto, "###,###,##0");
             }},
        {.nome = "DECIMALI 3",
         .principale = "[PARAMETRI]\nDECIMALI=3",
         .verifica = [] { EXPECT_EQ(gFormatoImporto, "#,###,###,##0.000"); }},
        {.nome = "DECIMALI not numeric",
         .principale = "[PARAMETRI]\nDECIMALI=due",
         .verifica = [] { EXPECT_EQ(gDecimali, 2); }},
        {.nome = "causal codes",
         .secondario = "SaldoIni+=AP+\nSaldoIni-=AP-\nCauPlus=P+\nCauMinus=P-\nCauRateo=RAT",
         .verifica =
             [] {
                 EXPECT_EQ(gCauSaldoIniPiu, "AP+");
                 EXPECT_EQ(gCauSaldoIniMeno, "AP-");
                 EXPECT_EQ(gCauPlus, "P+");
                 EXPECT_EQ(gCauMinus, "P-");
                 EXPECT_EQ(gCauRateo, "RAT");
             }},
        {.nome = "datarendim",
         .principale = "[PARAMETRI]\ndatarendim=31/12/2023",
         .verifica = [] { EXPECT_EQ(gDataRendim, "31/12/2023"); }},
        {.nome = "AnnoSolare",
         .principale = "[PARAMETRI]\nAnnoSolare=2019",
         .verifica = [] { EXPECT_EQ(gAnnoRendimento, 2019); }},
        {.nome = "AnnoSolare not numeric",
         .principale = "[PARAMETRI]\nAnnoSolare=ieri",
         .verifica = [] { EXPECT_EQ(gAnnoRendimento, 2023); }},
        {.nome = "product lists",
         .secondario = "rasbank=A1|B2|\nvitariv=V9|",
         .verifica =
             [] {
                 EXPECT_EQ(gRasBank, "A1|B2|");
                 EXPECT_EQ(gVitaRiv, "V9|");
             }},
        {.nome = "TIPOEC5 blank",
         .principale = "[PARAMETRI]\nTIPOEC4=SALDI\nTIPOEC5=\nTIPOEC15=FINE",
         .verifica =
             [] {
                 // Each TIPOEC key fills the element with its own number. A key that is present
                 // but empty gets the default "TUTTO", like a missing one.
                 EXPECT_EQ(gTipoEC[4], "SALDI");
                 EXPECT_EQ(gTipoEC[5], "TUTTO");
                 EXPECT_EQ(gTipoEC[15], "FINE");
             }},
        {.nome = "PlusMinusUnica",
         .principale = "[PARAMETRI]\nPlusMinusUnica=1",
         .verifica = [] { EXPECT_TRUE(gPlusMinusUnica); }},
        {.nome = "PlusMinusUnica text",
         .principale = "[PARAMETRI]\nPlusMinusUnica=si",
         .verifica = [] { EXPECT_FALSE(gPlusMinusUnica); }},
        // Keys of the shared file are not taken from the main file.
        {.nome = "shared key in the main file",
         .principale = "[PARAMETRI]\nMANDATO=6-12",
         .verifica = [] { EXPECT_EQ(gLenMinMandato, 9); }},
    };
    for (const Caso &c : casi) {
        // A new installation for each case, so no key written for one case is found by the next.
        // Each read sets the globals again, defaults included, which keeps the cases independent.
        testsupport::Installazione inst(testsupport::OpzioniInstallazione::vuota());
        SCOPED_TRACE(c.nome);
        iniPrincipale(inst, c.principale);
        // Must follow iniPrincipale, which points both globals at the main file. With the two
        // files apart, the last case can show that MANDATO in the main file is ignored.
        gPathIniSvr = inst.scrivi("shared/Comune.ini", QByteArray("[PARAMETRI]\n") + c.secondario + "\n");
        gPathBase = inst.cartella();
        (void)LeggiParametri(vb::DateSerial(2024, 5, 1));
        c.verifica();
    }
}

// The switch knows two states: with any suffix it goes to none, and from none it goes to "_AZ".
// Starting from "" or "_AZ", two switches lead back; from "_XX" they end at "_AZ", since the old
// suffix is not remembered.
TEST(Impostazioni, CambiaDittaTwiceReturnsToTheStart)
{
    struct Caso {
        const char *iniziale;
        const char *dopoUno;
        const char *dopoDue;
    };
    const Caso casi[] = {{"", "_AZ", ""}, {"_AZ", "", "_AZ"}, {"_XX", "", "_AZ"}};
    for (const Caso &c : casi) {
        testsupport::Installazione inst(testsupport::OpzioniInstallazione::vuota());
        const QString ini =
            iniPrincipale(inst, "[PARAMETRI]\r\nSOC_ACTIV=" + QByteArray(c.iniziale) + "\r\n");
        // The file and the global start with the same suffix, as they would after a normal read.
        gSuffissoSoc = c.iniziale;
        CambiaDitta();
        EXPECT_EQ(gSuffissoSoc, c.dopoUno) << c.iniziale;
        EXPECT_EQ(gTabMovimenti, QString("Movimenti") + c.dopoUno) << c.iniziale;
        // Each switch is also written to the file, so the choice lasts until the next start.
        // Global, table name and file have to change together.
        EXPECT_EQ(ini::readString(ini, "PARAMETRI", "SOC_ACTIV"), c.dopoUno) << c.iniziale;
        CambiaDitta();
        EXPECT_EQ(gSuffissoSoc, c.dopoDue) << c.iniziale;
        EXPECT_EQ(gTabMovimenti, QString("Movimenti") + c.dopoDue) << c.iniziale;
        EXPECT_EQ(ini::readString(ini, "PARAMETRI", "SOC_ACTIV"), c.dopoDue) << c.iniziale;
    }
}

// The code becomes a folder name, so separators, dots, a drive colon, blanks and the percent sign
// are refused. Letters are not limited to ASCII, as "ÀNNA" shows, and the empty code is valid.
TEST(Impostazioni, OperatorCodesAreLettersDigitsAndUnderscore)
{
    const struct {
        const char *codice;
        bool valido;
    } casi[] = {{"OP1", true},    {"OP_2", true},  {"", true},     {"ÀNNA", true}, {"../../X", false},
                {"A/B", false},   {"A\\B", false}, {"A B", false}, {"A.B", false}, {"..", false},
                {"OP1|4", false}, {"C:", false},   {"OP%", false}, {"A\tB", false}};
    for (const auto &c : casi)
        EXPECT_EQ(CodiceOperatoreValido(QString::fromUtf8(c.codice)), c.valido) << c.codice;
}
