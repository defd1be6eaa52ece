#pragma once
// Every screen of the program for one suite: the tests that follow in the same process find the
// registry, the situation's extensions and the client services as they left them.
#include "app/SchermiProgramma.h"
#include "platform/forms/Dialogs.h"
#include "situation/SitCliente.h"
#include "ui/CaselleCliente.h"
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
