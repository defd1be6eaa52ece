#pragma once
// A fresh installation opened the way the program opens it, a work folder and an INI file of its
// own, and one client, for the situation screens.
#include "common/Globali.h"
#include "data/DataBase.h"
#include "data/GlobaliDati.h"
#include "data/TabelleCondivise.h"
#include "data/TimbriLavoro.h"
#include "platform/vb/Date.h"
#include "situation/SitCliente.h"
#include "support/Installazione.h"
#include "support/Libro.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"
#include "ui/GlobaliSchermo.h"
#include "ui/Periodi.h"

#include <QDir>
#include <gtest/gtest.h>
#include <memory>

namespace testsituazione
{

// What the check leaves for a situation it opens: its copy of the client's movements in
// "MovCkPersCli", stamped as the extract of that client, "MovCliente" empty, and the hand-over
// naming that copy.
inline void ComeApertaDalControllo()
{
    nivaro::gDbWork.execute(QStringLiteral("DELETE FROM MovCkPersCli"));
    nivaro::gDbWork.execute(QStringLiteral("INSERT INTO MovCkPersCli SELECT * FROM MovCliente"));
    const nivaro::TimbroLavoro t = nivaro::TimbroLavoroDi(QStringLiteral("MovCliente"));
    nivaro::TimbraLavoro(QStringLiteral("MovCkPersCli"), t.cliente, t.dal, t.al, QStringLiteral("CkPersCl"));
    nivaro::gDbWork.execute(QStringLiteral("DELETE FROM MovCliente"));
    nivaro::gProvenienza = 50;
    nivaro::gTabMovTemp = QStringLiteral("MovCkPersCli");
}

class AmbienteSituazione : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        fx = std::make_unique<testsupport::Installazione>(testsupport::OpzioniInstallazione::soloDatabase());
        fx->impostaPercorsiGlobali();
        fx->esegui(QStringLiteral("INSERT INTO Clienti (CliCodice, CliRagsoc) VALUES (123, 'ROSSI MARIO')"));
        fx->esegui(QStringLiteral("INSERT INTO Clienti (CliCodice, CliRagsoc) VALUES (124, 'ROSSI PAOLA')"));
        fx->esegui(QStringLiteral("INSERT INTO Clienti (CliCodice, CliRagsoc) VALUES (200, 'BIANCHI ANNA')"));
        // A book whose clients were there before it kept its identities, as the opening finds one
        // an earlier version made: it records the highest client then given.
        fx->esegui(QStringLiteral("DELETE FROM IdentitaRighe WHERE Tabella = 'Clienti'"));
        fx->chiudi();
        primaDiAprire();
        // What a start-up reads from INI files that set no parameter (the accrued-coupon causal
        // among them); the values set below differ from those.
        nivaro::gParametri = nivaro::ParametriPredefiniti();
        nivaro::gTabMovimenti = QStringLiteral("Movimenti");
        nivaro::gDecimali = 2;
        nivaro::gCodEuro = QStringLiteral("EUR");
        nivaro::gCodBase = QStringLiteral("EUR");
        nivaro::gCodLire = QStringLiteral("LIT");
        nivaro::gCambioLire = 1936.27;
        nivaro::gCodCliente = 0;
        nivaro::gMarriage = false;
        nivaro::gMostraChiusi = 0;
        nivaro::gCodSquadra = 0;
        nivaro::gParametro = 0;
        nivaro::gTipoEC.fill(QString());
        nivaro::gTipoEC[0] = QStringLiteral("TUTTI");
        nivaro::gNettoLordo = QStringLiteral("L");
        nivaro::gPercAss = QStringLiteral("V");
        nivaro::gPercMax = 95;
        nivaro::gAltezzaSchermo = 15000;
        QDir().mkpath(cartella.file(QStringLiteral("work")));
        nivaro::gPathWorkOper = cartella.file(QStringLiteral("work")) + QLatin1Char('/');
        nivaro::gPathTemp = nivaro::gPathWorkOper;
        nivaro::gPathIni = cartella.file(QStringLiteral("Nivaro.ini"));
        testsupport::ScriptedDialogs nessunBox;
        ASSERT_TRUE(nivaro::ApriDataBase(nullptr));
        ASSERT_TRUE(nessunBox.boxes().empty());
    }

    // Runs with the installation's files closed, before this process opens them (another process
    // that is to share them is forked here).
    virtual void primaDiAprire() {}

    // What the main menu hands the situation over for client 123: today 14/06/2024, the period
    // from 01/01/2024 as a date range, "MovCliente" as its movement table, the situation's screens
    // registered.
    void comeDalMenu()
    {
        nivaro::gPathIniSvr = cartella.file(QStringLiteral("NivaroSvr.ini"));
        nivaro::gTabMovTemp = QStringLiteral("MovCliente");
        nivaro::gTipoPeriodoUltimo = nivaro::kRangeDate;
        nivaro::gTipoPeriodo = nivaro::kRangeDate;
        nivaro::gSaldiIniOggi = 0;
        nivaro::gProvenienza = 10;
        nivaro::gDatiModificati = 0;
        nivaro::ImpostaOrologio([] { return vb::DateSerial(2024, 6, 14); });
        nivaro::RegistraSchermiSituazione();
        nivaro::gCodCliente = 123;
        nivaro::gDataDal = std::int32_t(vb::DateSerial(2024, 1, 1).day());
        nivaro::gDataAl = std::int32_t(vb::DateSerial(2024, 6, 14).day());
    }

    void TearDown() override
    {
        nivaro::ImpostaOrologio({});
        nivaro::gPathIniSvr.clear();
        nivaro::ChiudiTabelleCondivise();
        nivaro::ChiudiDataBase();
        fx.reset();
        nivaro::gCodCliente = 0;
        nivaro::gPathWorkOper.clear();
        nivaro::gPathTemp.clear();
        nivaro::gPathIni.clear();
    }

    std::unique_ptr<testsupport::Installazione> fx;
    // The book written through the program's own handle, once SetUp has opened the databases.
    testsupport::Registro libro{[] { return nivaro::gDbDati; }};
    testsupport::TempDir cartella;
};

} // namespace testsituazione
