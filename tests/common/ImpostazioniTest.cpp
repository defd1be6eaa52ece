#include "common/Impostazioni.h"
#include "common/Ditta.h"
#include "platform/ini/IniFile.h"
#include "ui/GlobaliSchermo.h"

#include "support/Installazione.h"
#include "support/ScriptedDialogs.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace nivaro;

namespace
{

QString windows(QString path)
{
    return path.replace('/', '\\');
}

// A main INI file beside the program, the secondary one being the same file.
QString iniPrincipale(const testsupport::Installazione &inst, const QByteArray &testo)
{
    gPathIni = inst.scrivi("prog/Nivaro.ini", testo);
    gPathIniSvr = gPathIni;
    return gPathIni;
}

} // namespace

TEST(Impostazioni, LeggiIniCutsAndScriviIniRemoves)
{
    testsupport::Installazione inst(testsupport::OpzioniInstallazione::vuota());
    const QString ini = iniPrincipale(inst, "[PATH]\r\nfile=C:\\DATI ;base folder\r\nTEMP=C:\\T\tx\r\n");
    EXPECT_EQ(LeggiIni(ini, "path", "FILE"), "C:\\DATI");
    EXPECT_EQ(LeggiIni(ini, "PATH", "temp"), "C:\\T");
    EXPECT_EQ(LeggiIni(ini, "PATH", "WORK"), "");

    ScriviIni(ini, "Calcolat", "DITTA", "");
    EXPECT_TRUE(ini::rawValue(ini, "Calcolat", "DITTA").has_value());
    ScriviIni(ini, "Calcolat", "DITTA", std::nullopt);
    EXPECT_FALSE(ini::rawValue(ini, "Calcolat", "DITTA").has_value());
    EXPECT_EQ(LeggiIni(ini, "PATH", "FILE"), "C:\\DATI");
}

TEST(Impostazioni, FolderBlockSearchAndWriteBack)
{
    testsupport::Installazione inst(testsupport::OpzioniInstallazione::vuota());
    const QString base3 = inst.cartella() + "base3";
    QDir().mkpath(base3);
    const QString ini =
        iniPrincipale(inst, "[BASE]\r\nPOSIZ=\r\n[PATH]\r\nFILE=" + (inst.cartella() + "missing").toUtf8() +
                                "\r\n[PATH3]\r\nFILE=" + windows(base3).toUtf8() +
                                "\r\nWORK=" + windows(inst.cartella() + "work").toUtf8() +
                                "\r\n[REPORT3]\r\nMODULI=" + (inst.cartella() + "rep").toUtf8() + "\r\n");
    gUtenteWindows = "rossi";
    LeggiPercorsi();
    EXPECT_EQ(gPosiz, "3");
    EXPECT_EQ(ini::readString(ini, "BASE", "POSIZ"), "3");
    EXPECT_EQ(gSezPath, "PATH3");
    EXPECT_EQ(gPathBase, base3 + "/");
    EXPECT_EQ(gPathWork, inst.cartella() + "work/");
    EXPECT_EQ(gPathReport, inst.cartella() + "rep/");
    EXPECT_EQ(gOperatore, "ROSSI");
    EXPECT_EQ(gTabMovimenti, "Movimenti");
}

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
    const QByteArray testo = f.readAll();
    f.close();
    gPosiz = "2";
    LeggiPercorsi();
    EXPECT_EQ(gSezPath, "PATH2");
    EXPECT_EQ(gPathBase, inst.cartella() + "b2/");
    // No report block: the base folder.
    EXPECT_EQ(gPathReport, gPathBase);
    EXPECT_EQ(gOperatore, "OP1");
    EXPECT_EQ(gSuffissoSoc, "_AZ");
    EXPECT_EQ(gTabMovimenti, "Movimenti_AZ");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), testo);
}

// The read makes no folder and shows nothing: it says which operator code it refused and hands the
// folder settings as written to the start-up.
TEST(Impostazioni, LeggiParametriLeavesFoldersAndBoxesToTheStartUp)
{
    testsupport::Installazione inst(testsupport::OpzioniInstallazione::vuota());
    const QString base = inst.cartella() + "base/";
    QDir().mkpath(base);
    iniPrincipale(inst, "[PATH]\r\nFILE=" + base.toUtf8() + "\r\nTEMP=" +
                            windows(inst.cartella() + "TMP\\%").toUtf8() + "\r\nFOGLI=fogli\r\n");
    LeggiPercorsi();
    gOperatore = "../X";
    gNomeDbDati = "DezuVU.mdb";
    testsupport::ScriptedDialogs dialoghi; // any box fails the test
    const EsitoParametri esito = LeggiParametri(vb::DateSerial(2024, 5, 1));
    EXPECT_FALSE(esito.operatoreValido);
    EXPECT_EQ(esito.operatoreRifiutato, "../X");
    EXPECT_EQ(gOperatore, "");
    EXPECT_EQ(gPathDbDati, base + "/DezuVU.mdb");
    EXPECT_EQ(esito.cartelle.save, "");
    EXPECT_EQ(esito.cartelle.temp, inst.cartella() + "TMP/%");
    EXPECT_EQ(esito.cartelle.fogli, "fogli");
    EXPECT_EQ(QDir(inst.cartella()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList({"base", "config", "prog"}));
    EXPECT_TRUE(QDir(base).isEmpty());
}

TEST(Impostazioni, ParameterDefaultsFromAnEmptySecondaryFile)
{
    testsupport::Installazione inst(testsupport::OpzioniInstallazione::vuota());
    iniPrincipale(inst, "");
    gPathIniSvr = inst.scrivi("shared/Comune.ini", "");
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
    struct Caso {
        const char *nome;
        const char *principale; // [PARAMETRI], [STAMPA] and [EURO] of the main file
        const char *secondario; // [PARAMETRI] of the secondary file
        std::function<void()> verifica;
    };
    const Caso casi[] = {
        {"MANDATO 6-12", "", "MANDATO=6-12",
         [] {
             EXPECT_EQ(gLenMinMandato, 6);
             EXPECT_EQ(gLenMaxMandato, 12);
         }},
        {"MANDATO 12", "", "MANDATO=12",
         [] {
             EXPECT_EQ(gLenMinMandato, 9);
             EXPECT_EQ(gLenMaxMandato, 9);
         }},
        {"MANDATO -8", "", "MANDATO=-8",
         [] {
             EXPECT_EQ(gLenMinMandato, 9);
             EXPECT_EQ(gLenMaxMandato, 8);
         }},
        {"MANDATO 300-7", "", "MANDATO=300-7",
         [] {
             EXPECT_EQ(gLenMinMandato, 9);
             EXPECT_EQ(gLenMaxMandato, 7);
         }},
        {"MANDATO x-y", "", "MANDATO=x-y",
         [] {
             EXPECT_EQ(gLenMinMandato, 9);
             EXPECT_EQ(gLenMaxMandato, 9);
         }},
        {"cmmovpos s", "", "cmmovpos=s", [] { EXPECT_TRUE(gMovPosizione); }},
        {"cmmovpos Si", "", "cmmovpos=Si", [] { EXPECT_FALSE(gMovPosizione); }},
        {"PercAss v", "", "PercAss=v", [] { EXPECT_EQ(gPercAss, "I"); }},
        {"PercAss Valore", "", "PercAss=Valore", [] { EXPECT_EQ(gPercAss, "V"); }},
        {"PercMax 80", "", "PercMax=80,5", [] { EXPECT_FLOAT_EQ(gPercMax, 80.5f); }},
        {"PercMax 0", "", "PercMax=0", [] { EXPECT_FLOAT_EQ(gPercMax, 95); }},
        {"TIPO d", "[STAMPA]\nTIPO=d", "", [] { EXPECT_EQ(gTipoStampa, "V"); }},
        {"TIPO D", "[STAMPA]\nTIPO=Diretta", "", [] { EXPECT_EQ(gTipoStampa, "D"); }},
        {"TIPO P", "[STAMPA]\nTIPO=P", "", [] { EXPECT_EQ(gTipoStampa, "P"); }},
        {"PREVIEW and ZOOM", "[STAMPA]\nPREVIEW=1\nZOOM=75", "",
         [] {
             EXPECT_EQ(gPreview, 1);
             EXPECT_EQ(gZoom, 75);
         }},
        {"ZOOM beyond a byte", "[STAMPA]\nZOOM=300", "", [] { EXPECT_EQ(gZoom, 0); }},
        {"LIRE not numeric", "[EURO]\nLIRE=mille", "", [] { EXPECT_DOUBLE_EQ(gCambioLire, 1936.27); }},
        {"LIRE numeric", "[EURO]\nLIRE=2000,5", "", [] { EXPECT_DOUBLE_EQ(gCambioLire, 2000.5); }},
        {"CODBASE follows CODEUR", "[EURO]\nCODEUR=EURO", "", [] { EXPECT_EQ(gCodBase, "EURO"); }},
        {"CODBASE set", "[EURO]\nCODBASE=LIT\nCODLIT=ITL", "",
         [] {
             EXPECT_EQ(gCodBase, "LIT");
             EXPECT_EQ(gCodLire, "ITL");
         }},
        {"DECIMALI 0", "[PARAMETRI]\nDECIMALI=0", "",
         [] {
             EXPECT_EQ(gDecimali, 0);
             EXPECT_EQ(gFormatoImporto, "###,###,##0");
         }},
        {"DECIMALI 3", "[PARAMETRI]\nDECIMALI=3", "",
         [] { EXPECT_EQ(gFormatoImporto, "#,###,###,##0.000"); }},
        {"DECIMALI not numeric", "[PARAMETRI]\nDECIMALI=due", "", [] { EXPECT_EQ(gDecimali, 2); }},
        {"causal codes", "", "SaldoIni+=AP+\nSaldoIni-=AP-\nCauPlus=P+\nCauMinus=P-\nCauRateo=RAT",
         [] {
             EXPECT_EQ(gCauSaldoIniPiu, "AP+");
             EXPECT_EQ(gCauSaldoIniMeno, "AP-");
             EXPECT_EQ(gCauPlus, "P+");
             EXPECT_EQ(gCauMinus, "P-");
             EXPECT_EQ(gCauRateo, "RAT");
         }},
        {"datarendim", "[PARAMETRI]\ndatarendim=31/12/2023", "",
         [] { EXPECT_EQ(gDataRendim, "31/12/2023"); }},
        {"AnnoSolare", "[PARAMETRI]\nAnnoSolare=2019", "", [] { EXPECT_EQ(gAnnoRendimento, 2019); }},
        {"AnnoSolare not numeric", "[PARAMETRI]\nAnnoSolare=ieri", "",
         [] { EXPECT_EQ(gAnnoRendimento, 2023); }},
        {"product lists", "", "rasbank=A1|B2|\nvitariv=V9|",
         [] {
             EXPECT_EQ(gRasBank, "A1|B2|");
             EXPECT_EQ(gVitaRiv, "V9|");
         }},
        {"TIPOEC5 blank", "[PARAMETRI]\nTIPOEC4=SALDI\nTIPOEC5=\nTIPOEC15=FINE", "",
         [] {
             EXPECT_EQ(gTipoEC[4], "SALDI");
             EXPECT_EQ(gTipoEC[5], "TUTTO");
             EXPECT_EQ(gTipoEC[15], "FINE");
         }},
        {"PlusMinusUnica", "[PARAMETRI]\nPlusMinusUnica=1", "", [] { EXPECT_TRUE(gPlusMinusUnica); }},
        {"PlusMinusUnica text", "[PARAMETRI]\nPlusMinusUnica=si", "", [] { EXPECT_FALSE(gPlusMinusUnica); }},
        // Keys of the shared file are not taken from the main file.
        {"shared key in the main file", "[PARAMETRI]\nMANDATO=6-12", "",
         [] { EXPECT_EQ(gLenMinMandato, 9); }},
    };
    for (const Caso &c : casi) {
        testsupport::Installazione inst(testsupport::OpzioniInstallazione::vuota());
        SCOPED_TRACE(c.nome);
        iniPrincipale(inst, c.principale);
        gPathIniSvr = inst.scrivi("shared/Comune.ini", QByteArray("[PARAMETRI]\n") + c.secondario + "\n");
        gPathBase = inst.cartella();
        (void)LeggiParametri(vb::DateSerial(2024, 5, 1));
        c.verifica();
    }
}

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
        gSuffissoSoc = c.iniziale;
        CambiaDitta();
        EXPECT_EQ(gSuffissoSoc, c.dopoUno) << c.iniziale;
        EXPECT_EQ(gTabMovimenti, QString("Movimenti") + c.dopoUno) << c.iniziale;
        EXPECT_EQ(ini::readString(ini, "PARAMETRI", "SOC_ACTIV"), c.dopoUno) << c.iniziale;
        CambiaDitta();
        EXPECT_EQ(gSuffissoSoc, c.dopoDue) << c.iniziale;
        EXPECT_EQ(gTabMovimenti, QString("Movimenti") + c.dopoDue) << c.iniziale;
        EXPECT_EQ(ini::readString(ini, "PARAMETRI", "SOC_ACTIV"), c.dopoDue) << c.iniziale;
    }
}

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
