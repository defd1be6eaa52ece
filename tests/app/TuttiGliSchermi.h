#pragma once
// Every screen of the program for one suite: the tests that follow in the same process find the
// registry, the situation's extensions and the client services as they left them.
#include "app/SchermiProgramma.h"
#include "common/Globali.h"
#include "data/GlobaliDati.h"
#include "platform/forms/Dialogs.h"
#include "situation/SitCliente.h"
#include "ui/CaselleCliente.h"
#include "ui/GlobaliSchermo.h"
#include "ui/RegistroSchermi.h"

#include <gtest/gtest.h>
#include <map>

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

} // namespace testapp
