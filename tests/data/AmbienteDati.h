#pragma once
// A fresh installation per test, opened the way the program opens it, with the process-wide
// values the lookups read set to their defaults and everything released afterwards.
#include "common/Globali.h"
#include "data/DataBase.h"
#include "data/GlobaliDati.h"
#include "data/TabelleCondivise.h"
#include "platform/vb/Date.h"
#include "support/Installazione.h"
#include "support/IstantaneaGlobali.h"
#include "support/ScriptedDialogs.h"
#include "ui/Avvisi.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <memory>

namespace testdati
{

inline long giorno(int g, int m, int a)
{
    return vb::DateSerial(a, m, g).day();
}

class AmbienteDati : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        fx = std::make_unique<testsupport::Installazione>(opzioniInstallazione());
        fx->impostaPercorsiGlobali();
        // Exports and other files the screens write go to the installation's own temporary folder,
        // never to the folder the tests run from.
        nivaro::gPathTemp = fx->cartella() + QStringLiteral("temp/");
        QDir().mkpath(nivaro::gPathTemp);
        nivaro::gTabMovimenti = QStringLiteral("Movimenti");
        nivaro::gDecimali = 2;
        nivaro::gCodEuro = QStringLiteral("EUR");
        nivaro::gCodLire = QStringLiteral("LIT");
        nivaro::gCambioLire = 1936.27;
        nivaro::gCodCliente = 0;
        nivaro::gMarriage = false;
        nivaro::gCodSquadra = 0;
        nivaro::gTabMovTemp.clear();
        nivaro::gModoTabella = 0;
        nivaro::gTipoEC.fill(QString());
    }

    // The installation's options; a fixture whose cases hand it to another user says so here.
    virtual testsupport::OpzioniInstallazione opzioniInstallazione() const
    {
        return testsupport::OpzioniInstallazione::soloDatabase();
    }

    void TearDown() override
    {
        nivaro::ChiudiTabelleCondivise();
        nivaro::ChiudiDataBase();
        fx.reset();
    }

    // Opens the installation through the program's own opening (no box expected).
    void apri()
    {
        fx->chiudi();
        testsupport::ScriptedDialogs nessunBox;
        ASSERT_TRUE(nivaro::ApriDataBase(nivaro::MostraAvviso));
        ASSERT_TRUE(nessunBox.boxes().empty());
    }

    // A statement through the handle in use (the program's once it is open).
    void esegui(const QString &sql, const dao::Params &params = {})
    {
        if (nivaro::gDbWork.isValid())
            nivaro::gDbWork.execute(sql, params, true);
        else
            fx->esegui(sql, params);
    }

    long long conta(const QString &sql, const dao::Params &params = {})
    {
        const dao::Database db = nivaro::gDbWork.isValid() ? nivaro::gDbWork : fx->work();
        dao::Recordset rs = db.openRecordset(sql, dao::RecordsetType::Snapshot, params);
        return rs.eof() ? 0 : rs.field(0).toLong();
    }

    // A file a screen wrote lies in this test's installation, not in the folder the tests run from.
    ::testing::AssertionResult nellaProva(const QFile &file) const
    {
        const QString dove = QFileInfo(file).absoluteFilePath();
        if (dove.startsWith(fx->cartella())) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << dove.toStdString() << " is not under " << fx->cartella().toStdString();
    }

    // The process-wide values the test changes come back when it ends.
    testsupport::IstantaneaGlobali globali;
    std::unique_ptr<testsupport::Installazione> fx;
};

} // namespace testdati
