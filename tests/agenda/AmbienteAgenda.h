#pragma once
// The planner opened on a fresh installation on Tuesday 12/05/2026, with an INI file of its own
// and the scripted answers of its message boxes.
#include "agenda/GAgenda.h"
#include "agenda/SchermiAgenda.h"
#include "common/Globali.h"
#include "data/AmbienteDati.h"
#include "data/DataBase.h"
#include "data/GlobaliDati.h"
#include "support/Eventi.h"
#include "support/Libro.h"
#include "support/ScriptedDialogs.h"
#include "ui/CampoData.h"
#include "ui/Periodi.h"
#include "ui/RegistroSchermi.h"

#include <QLineEdit>
#include <memory>

namespace testagenda
{

inline constexpr long kMartedi = 46154; // 12/05/2026, a Tuesday

class AmbienteAgenda : public testdati::AmbienteDati
{
  protected:
    void SetUp() override
    {
        AmbienteDati::SetUp();
        apri();
        nivaro::gPathIni = fx->scrivi("NivaroPP.ini", "[BASE]\nOPERATORE=op1\n");
        nivaro::RegistraSchermiAgenda();
        nivaro::gDataDal = kMartedi;
    }
    void TearDown() override
    {
        schermo.reset();
        nivaro::ImpostaOrologio({});
        AmbienteDati::TearDown();
        nivaro::gPathIni.clear();
    }
    void apriSchermo()
    {
        schermo.reset(static_cast<nivaro::GAgenda *>(nivaro::Schermi().crea(nivaro::Schermo::GAgenda)));
        ASSERT_TRUE(schermo->tabellaAperta());
        testapp::attiva(*schermo);
    }
    // The shown day as the three date boxes hold it.
    QString dataMostrata() const
    {
        return schermo->dataMostrata->giorno()->text() + "/" + schermo->dataMostrata->mese()->text() + "/" +
               schermo->dataMostrata->anno()->text();
    }

    testsupport::Registro libro{[] { return nivaro::gDbWork; }};
    testsupport::ScriptedDialogs dialoghi;
    std::unique_ptr<nivaro::GAgenda> schermo;
};

} // namespace testagenda
