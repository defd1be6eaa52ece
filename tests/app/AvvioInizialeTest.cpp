#include "app/AvvioIniziale.h"
#include "common/Globali.h"

#include "support/Installazione.h"
#include "support/ScriptedDialogs.h"

#include <gtest/gtest.h>

using namespace nivaro;

namespace
{

struct RigaCaso {
    const char *nome;
    const char *riga;
    int schermo;
    const char *operatore;
    int left = 0, top = 0, cliente = 0;
    bool diagnostica = false;
};

} // namespace

TEST(AvvioIniziale, CommandLineFields)
{
    testsupport::Installazione inst(testsupport::OpzioniInstallazione::vuota());
    inst.scrivi("prog/Nivaro.ini", "[PATH]\r\n");
    const RigaCaso casi[] = {
        {.nome = "empty line", .riga = "", .schermo = 9, .operatore = ""},
        {.nome = "one field takes nothing", .riga = "op1", .schermo = 9, .operatore = ""},
        {.nome = "screen 0", .riga = "op1|0", .schermo = 0, .operatore = "OP1"},
        {.nome = "empty screen reads 0", .riga = "op1|", .schermo = 0, .operatore = "OP1"},
        {.nome = "non-numeric screen reads 0", .riga = "op1|abc", .schermo = 0, .operatore = "OP1"},
        {.nome = "leading number of the screen field", .riga = "op1| 3xyz", .schermo = 3, .operatore = "OP1"},
        {.nome = "screen rounded", .riga = "op1|2.6", .schermo = 3, .operatore = "OP1"},
        {.nome = "negative screen is diagnostic menu",
         .riga = "op1|-1",
         .schermo = 9,
         .operatore = "OP1",
         .diagnostica = true},
        {.nome = "three fields", .riga = "op1|4|100", .schermo = 4, .operatore = "OP1", .left = 100},
        {.nome = "five fields",
         .riga = "op1|4|100|200|1234",
         .schermo = 4,
         .operatore = "OP1",
         .left = 100,
         .top = 200,
         .cliente = 1234},
        {.nome = "fields after the fifth ignored",
         .riga = "op1|4|100|200|1234|9|9",
         .schermo = 4,
         .operatore = "OP1",
         .left = 100,
         .top = 200,
         .cliente = 1234},
        {.nome = "non-numeric left and top", .riga = "op1|4|x|y", .schermo = 4, .operatore = "OP1"},
        {.nome = "Italian decimals in a position",
         .riga = "op1|4|100,6",
         .schermo = 4,
         .operatore = "OP1",
         .left = 101},
        {.nome = "quoted fields",
         .riga = "\"op1\"|\"4\"|\"100\"|\"200\"|\"1234\"",
         .schermo = 4,
         .operatore = "OP1",
         .left = 100,
         .top = 200,
         .cliente = 1234},
        {.nome = "screen too large is any other",
         .riga = "op1|99999",
         .schermo = kSchermoFuoriScala,
         .operatore = "OP1"},
        {.nome = "negative screen too large is any other",
         .riga = "op1|-99999",
         .schermo = kSchermoFuoriScala,
         .operatore = "OP1"},
        {.nome = "left, top and client too large read 0",
         .riga = "op1|4|40000|-40000|9999999999",
         .schermo = 4,
         .operatore = "OP1"},
        {.nome = "largest values that fit",
         .riga = "op1|4|32767|-32768|2147483647",
         .schermo = 4,
         .operatore = "OP1",
         .left = 32767,
         .top = -32768,
         .cliente = 2147483647},
    };
    for (const RigaCaso &c : casi) {
        testsupport::azzeraImpostazioni();
        testsupport::ScriptedDialogs dialoghi;
        if (c.diagnostica) {
            dialoghi.answer(forms::vbOK);
            dialoghi.answer(forms::vbOK);
        }
        const EsitoAvvio esito = InizializzaAvvio(QString::fromUtf8(c.riga), 12000, 9000);
        EXPECT_EQ(esito.schermoIniziale, c.schermo) << c.nome;
        EXPECT_EQ(gOperatore, QString::fromUtf8(c.operatore)) << c.nome;
        EXPECT_EQ(gLeftMdi, c.left) << c.nome;
        EXPECT_EQ(gTopMdi, c.top) << c.nome;
        EXPECT_EQ(gCodClienteCmd, c.cliente) << c.nome;
        EXPECT_EQ(gDiagnostica, c.diagnostica) << c.nome;
        EXPECT_FALSE(esito.rigaComando.contains('"')) << c.nome;
    }
}

TEST(AvvioIniziale, ThreeFieldsLeaveTheTopAsItWas)
{
    testsupport::Installazione inst(testsupport::OpzioniInstallazione::vuota());
    gTopMdi = 77;
    EXPECT_EQ(LeggiRigaComando("op|4|100"), 4);
    EXPECT_EQ(gLeftMdi, 100);
    EXPECT_EQ(gTopMdi, 77);
}

TEST(AvvioIniziale, ArgumentsMakeOneLineWithoutQuotes)
{
    EXPECT_EQ(RigaComandoDaArgomenti({"/opt/NivaroPP", "\"OP1|4|100|200|1234\""}), "OP1|4|100|200|1234");
    EXPECT_EQ(RigaComandoDaArgomenti({"/opt/NivaroPP"}), "");
}

TEST(AvvioIniziale, DiagnosticModeShowsTheIniFiles)
{
    testsupport::Installazione inst(testsupport::OpzioniInstallazione::vuota());
    const QString ini = inst.scrivi("prog/Nivaro.ini", "[PATH]\r\n");
    testsupport::ScriptedDialogs dialoghi;
    dialoghi.answer(forms::vbOK);
    dialoghi.answer(forms::vbOK);
    InizializzaAvvio("OP|-5", 12000, 9000);
    ASSERT_EQ(dialoghi.boxes().size(), 2u);
    EXPECT_EQ(dialoghi.boxes()[0].prompt, "file INI>" + ini + "< ");
    EXPECT_EQ(dialoghi.boxes()[1].prompt, "file INIsvr>" + ini + "< ");
    EXPECT_EQ(dialoghi.boxes()[0].icon, 0);
}

TEST(AvvioIniziale, ScreenValues)
{
    struct Caso {
        int w, h, larghezzaSchermo, altezzaSchermo, larghezzaMdi, altezzaMdi;
    };
    const Caso casi[] = {
        {.w = 14400,
         .h = 10800,
         .larghezzaSchermo = 14520,
         .altezzaSchermo = 10920,
         .larghezzaMdi = 12120,
         .altezzaMdi = 9120},
        {.w = 12000,
         .h = 9000,
         .larghezzaSchermo = 12120,
         .altezzaSchermo = 9120,
         .larghezzaMdi = 12000,
         .altezzaMdi = 9000},
        {.w = 13000,
         .h = 9750,
         .larghezzaSchermo = 13120,
         .altezzaSchermo = 9870,
         .larghezzaMdi = 13000,
         .altezzaMdi = 9750},
        // A screen beyond the 16-bit range is held at its top.
        {.w = 57600,
         .h = 32400,
         .larghezzaSchermo = 32767,
         .altezzaSchermo = 32520,
         .larghezzaMdi = 12120,
         .altezzaMdi = 9120},
    };
    for (const Caso &c : casi) {
        ImpostaValoriSchermo(c.w, c.h);
        EXPECT_EQ(gLarghezzaSchermo, c.larghezzaSchermo) << c.w;
        EXPECT_EQ(gAltezzaSchermo, c.altezzaSchermo) << c.w;
        EXPECT_EQ(gLarghezzaMdi, c.larghezzaMdi) << c.w;
        EXPECT_EQ(gAltezzaMdi, c.altezzaMdi) << c.w;
    }
}

TEST(AvvioIniziale, MainIniDiscoveryOrder)
{
    struct Caso {
        const char *nome;
        std::vector<const char *> file; // relative to the temporary folder
        const char *atteso;
    };
    const Caso casi[] = {
        {"beside the program wins", {"prog/Nivaro.ini", "config/Nivaro.ini"}, "prog/Nivaro.ini"},
        {"folder before name", {"prog/NivaroPP.ini", "config/Nivaro.ini"}, "prog/NivaroPP.ini"},
        {"executable name before product name", {"prog/NivaroPP.ini", "prog/Nivaro.ini"}, "prog/Nivaro.ini"},
        {"configuration folder, executable name",
         {"config/NivaroPP.ini", "config/Nivaro.ini"},
         "config/Nivaro.ini"},
        {"configuration folder, product name", {"config/NivaroPP.ini"}, "config/NivaroPP.ini"},
    };
    for (const Caso &c : casi) {
        testsupport::Installazione inst(testsupport::OpzioniInstallazione::vuota());
        for (const char *f : c.file)
            inst.scrivi(QString::fromUtf8(f), "[PATH]\r\n");
        testsupport::ScriptedDialogs dialoghi;
        const EsitoAvvio esito = InizializzaAvvio("", 12000, 9000);
        EXPECT_FALSE(esito.avvioFallito) << c.nome;
        EXPECT_EQ(gPathIni, inst.cartella() + QString::fromUtf8(c.atteso)) << c.nome;
        EXPECT_TRUE(dialoghi.boxes().empty()) << c.nome;
    }
}

TEST(AvvioIniziale, NoMainIniFails)
{
    testsupport::Installazione inst(testsupport::OpzioniInstallazione::vuota());
    testsupport::ScriptedDialogs dialoghi;
    dialoghi.answer(forms::vbOK);
    const EsitoAvvio esito = InizializzaAvvio("OP|0", 12000, 9000);
    EXPECT_TRUE(esito.avvioFallito);
    ASSERT_EQ(dialoghi.boxes().size(), 1u);
    EXPECT_EQ(dialoghi.lastBox().prompt, "File di configurazione inesistente");
    EXPECT_EQ(dialoghi.lastBox().title, "NIVARO - ERRORE");
    EXPECT_EQ(dialoghi.lastBox().icon, forms::vbCritical);
    EXPECT_EQ(gMessaggio, "File di configurazione inesistente");
    EXPECT_EQ(gRisposta, forms::vbOK);
    EXPECT_EQ(gPathIni, inst.configurazione() + "NivaroPP.ini");
    // The remaining steps still ran with empty values.
    EXPECT_EQ(gPathIniSvr, gPathIni);
    EXPECT_EQ(gFinanziaria, "RAS");
    EXPECT_EQ(gNomeDbDati, "DezuVU.mdb");
}

TEST(AvvioIniziale, SecondaryIniFile)
{
    testsupport::Installazione inst(testsupport::OpzioniInstallazione::vuota());
    const QString svr = inst.scrivi("shared/Comune.ini", "[PARAMETRI]\r\n");
    QString windows = svr;
    windows.replace('/', '\\');
    struct Caso {
        QString valore;
        QString atteso; // "" = the main file
    };
    const Caso casi[] = {
        {"", ""},
        {inst.cartella() + "shared/Missing.ini", ""},
        {svr, svr},
        {windows + " ;shared settings", svr},
    };
    for (const Caso &c : casi) {
        const QString ini = inst.scrivi("prog/Nivaro.ini", "[PATH]\r\nFileini=" + c.valore.toUtf8() + "\r\n");
        InizializzaAvvio("", 12000, 9000);
        EXPECT_EQ(gPathIniSvr, c.atteso.isEmpty() ? ini : c.atteso) << c.valore.toStdString();
    }
}

TEST(AvvioIniziale, ProfileAndDatabaseNames)
{
    struct Caso {
        const char *nome;
        const char *ini;
        const char *profilo, *dati, *visite, *indici;
    };
    const Caso casi[] = {
        {.nome = "profile 2 with DATI 05",
         .ini = "[PARAMETRI]\nFinanziaria=2\n[RUD]\nDATI=05\n",
         .profilo = "RUD",
         .dati = "Dati05.mdb",
         .visite = "VisiteDV.mdb",
         .indici = "IndiciDV.mdb"},
        {.nome = "DATI 0 keeps the default",
         .ini = "[PARAMETRI]\nFinanziaria=2\n[RUD]\nDATI=0\n",
         .profilo = "RUD",
         .dati = "DezuVU.mdb",
         .visite = "VisiteDV.mdb",
         .indici = "IndiciDV.mdb"},
        {.nome = "profile 1 reads its own section",
         .ini = "[PARAMETRI]\nFinanziaria=1\n[RUD]\nDATI=05\n[voz]\nVISITE= 7 \nINDICI=X\n",
         .profilo = "VOZ",
         .dati = "DezuVU.mdb",
         .visite = "Visite7.mdb",
         .indici = "IndiciX.mdb"},
        {.nome = "missing profile",
         .ini = "[RAS]\nDATI=\n",
         .profilo = "RAS",
         .dati = "DezuVU.mdb",
         .visite = "VisiteDV.mdb",
         .indici = "IndiciDV.mdb"},
        {.nome = "other number",
         .ini = "[PARAMETRI]\nFinanziaria=3\n[RAS]\nDATI=9\n",
         .profilo = "RAS",
         .dati = "Dati9.mdb",
         .visite = "VisiteDV.mdb",
         .indici = "IndiciDV.mdb"},
        {.nome = "number beyond a byte",
         .ini = "[PARAMETRI]\nFinanziaria=258\n",
         .profilo = "RAS",
         .dati = "DezuVU.mdb",
         .visite = "VisiteDV.mdb",
         .indici = "IndiciDV.mdb"},
    };
    for (const Caso &c : casi) {
        testsupport::Installazione inst(testsupport::OpzioniInstallazione::vuota());
        inst.scrivi("prog/Nivaro.ini", c.ini);
        InizializzaAvvio("", 12000, 9000);
        EXPECT_EQ(gFinanziaria, c.profilo) << c.nome;
        EXPECT_EQ(gNomeDbDati, c.dati) << c.nome;
        EXPECT_EQ(gNomeDbVisite, c.visite) << c.nome;
        EXPECT_EQ(gNomeDbIndici, c.indici) << c.nome;
        EXPECT_EQ(gNomeDbWork, "WorkDV.mdb") << c.nome;
    }
}
