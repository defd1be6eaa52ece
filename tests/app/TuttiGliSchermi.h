#pragma once
// Every screen of the program for one suite: the tests that follow in the same process find the
// registry, the situation's extensions and the client services as they left them.
#include "app/SchermiProgramma.h"
#include "common/Globali.h"
#include "data/DataBase.h"
#include "data/GlobaliDati.h"
#include "data/TabelleCondivise.h"
#include "data/TimbriLavoro.h"
#include "platform/forms/Dialogs.h"
#include "situation/SitCliente.h"
#include "support/Installazione.h"
#include "support/IstantaneaGlobali.h"
#include "support/Libro.h"
#include "support/TempDir.h"
#include "ui/CaselleCliente.h"
#include "ui/GlobaliSchermo.h"
#include "ui/RegistroSchermi.h"

#include <gtest/gtest.h>
#include <map>
#include <memory>

namespace testapp
{

// The answer that goes nowhere for a box with these buttons: Cancel, No, Abort, or OK alone. A sweep
// that presses everything answers each box so.
inline int RispostaCheNonProcede(int pulsanti)
{
    switch (pulsanti & 0xF) {
    case forms::vbOKCancel:
    case forms::vbRetryCancel:
    case forms::vbYesNoCancel:
        return forms::vbCancel;
    case forms::vbYesNo:
        return forms::vbNo;
    case forms::vbAbortRetryIgnore:
        return forms::vbAbort;
    default:
        return forms::vbOK;
    }
}

// The answer that goes ahead for a box with these buttons: Yes, OK, Retry, Ignore.
inline int RispostaCheProcede(int pulsanti)
{
    switch (pulsanti & 0xF) {
    case forms::vbOKCancel:
        return forms::vbOK;
    case forms::vbRetryCancel:
        return forms::vbRetry;
    case forms::vbYesNoCancel:
    case forms::vbYesNo:
        return forms::vbYes;
    case forms::vbAbortRetryIgnore:
        return forms::vbIgnore;
    default:
        return forms::vbOK;
    }
}

class TuttiGliSchermi : public ::testing::Test
{
  protected:
    // The process-wide values every screen reads: euro book, screen size, the INI file and work
    // folder of this test's installation.
    static void ImpostaGlobaliSchermi(const QString &ini, const QString &lavoro)
    {
        using namespace nivaro;
        gTabMovimenti = QStringLiteral("Movimenti");
        gDecimali = 2;
        gCodEuro = gCodBase = QStringLiteral("EUR");
        gCodLire = QStringLiteral("LIT");
        gCambioLire = 1936.27;
        gLarghezzaSchermo = 15480;
        gAltezzaSchermo = 11640;
        gPercMax = 95;
        gPathIni = ini;
        gPathWorkOper = lavoro;
        gPathTemp = gPathWorkOper;
        gTipoStampa = QStringLiteral("V");
    }
    static void SetUpTestSuite()
    {
        prima() = {nivaro::Schermi(), nivaro::SitCliente::Estensioni(), nivaro::ServiziCliente()};
        nivaro::RegistraSchermiProgramma();
    }
    static void TearDownTestSuite()
    {
        nivaro::Schermi() = prima().schermi;
        nivaro::SitCliente::ImpostaEstensioni(prima().estensioni);
        nivaro::ServiziCliente() = prima().servizi;
        prima() = {};
    }

  private:
    struct Registrazioni {
        nivaro::RegistroSchermi schermi;
        std::map<QString, nivaro::SitCliente::Estensione> estensioni;
        nivaro::ServiziClienti servizi;
    };
    static Registrazioni &prima()
    {
        static Registrazioni registrazioni;
        return registrazioni;
    }
};

// Every screen over an installation of the test's own, only its databases: the test fills it
// between `installa()` and `preparaSchermi()`, then opens the databases as the program does.
class SchermiInstallati : public TuttiGliSchermi
{
  protected:
    // A fresh installation, whose paths the program reads.
    void installa()
    {
        fx = std::make_unique<testsupport::Installazione>(testsupport::OpzioniInstallazione::soloDatabase());
        fx->impostaPercorsiGlobali();
    }
    // The installation closed as filled; the screens' values on this test's INI file and work folder.
    void preparaSchermi()
    {
        fx->chiudi();
        ImpostaGlobaliSchermi(cartella.file(QStringLiteral("NivaroPP.ini")),
                              cartella.file(QStringLiteral("work")) + QLatin1Char('/'));
    }
    void TearDown() override
    {
        nivaro::ChiudiTabelleCondivise();
        nivaro::ChiudiDataBase();
        fx.reset();
        nivaro::ImpostaTimbriLavoro(timbri);
    }

    // The work tables' stamps as the tests before left them.
    const QHash<QString, nivaro::TimbroLavoro> timbri = nivaro::TimbriLavoro();
    std::unique_ptr<testsupport::Installazione> fx;
    testsupport::Registro libro{[this] { return nivaro::gDbDati.isValid() ? nivaro::gDbDati : fx->work(); }};
    testsupport::TempDir cartella;
    testsupport::IstantaneaGlobali globali;
};

} // namespace testapp
