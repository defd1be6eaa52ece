// The start of the statistics program: its one argument, where it is looked for, and what a
// missing program or product gives.
#include "support/FakeLauncher.h"
#include "support/QStringPrinter.h"

#include "products/engine/Statistiche.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace nivaro;

namespace
{

// Writes a small shell script and marks it runnable. The ASSERT needs a void function and leaves
// only this helper on failure, so the calling test would still go on.
void eseguibile(const QString &percorso)
{
    QFile f(percorso);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\n");
    f.close();
    // The execute bit is added to the permissions the file already has, so its read and write
    // rights stay. The last check below leaves this step out.
    f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
}

TEST(Statistiche, TheProgramOfTheProgramsFolderGetsOneArgument)
{
    QTemporaryDir cartella;
    eseguibile(cartella.filePath(kProgrammaStatistiche));
    testsupport::FakeLauncher avvio;
    // The launcher is not passed in, so it has to exist before the call. The blank after 0012 is
    // gone from the expected argument, whose five fields each end with a bar.
    EXPECT_EQ(AvviaStatistiche(cartella.path(), QStringLiteral("OPER1"), 1200, 800, QStringLiteral("0012 ")),
              EsitoStatistiche::Avviato);
    ASSERT_EQ(avvio.calls.size(), 1u);
    EXPECT_EQ(avvio.calls[0].kind, "start");
    EXPECT_EQ(avvio.calls[0].program, QDir(cartella.path()).filePath(kProgrammaStatistiche));
    EXPECT_EQ(avvio.calls[0].arguments, QStringList{"OPER1|0|1200|800|0012|"});
}

TEST(Statistiche, NothingStartsWithoutAProductOrAProgram)
{
    QTemporaryDir cartella;
    QTemporaryDir vuota;
    eseguibile(cartella.filePath(kProgrammaStatistiche));
    const struct {
        QString cartella;
        const char *codice;
        bool falliscePartenza;
        EsitoStatistiche esito;
    } casi[] = {
        {cartella.path(), " ", false, EsitoStatistiche::NessunProdotto},
        {vuota.path(), "0012", false, EsitoStatistiche::Assente},
        {QString(), "0012", false, EsitoStatistiche::Assente}, // never the current folder
        {cartella.path(), "0012", true, EsitoStatistiche::Assente},
    };
    for (const auto &c : casi) {
        // A new launcher for each case, so that no call recorded by an earlier case is counted.
        testsupport::FakeLauncher avvio;
        avvio.startFails = c.falliscePartenza;
        EXPECT_EQ(AvviaStatistiche(c.cartella, QStringLiteral("OPER1"), 0, 0, QString::fromLatin1(c.codice)),
                  c.esito)
            << c.cartella.toStdString() << " " << c.codice;
        // Where the start itself fails, an attempt may have been recorded, so only the other cases
        // demand an empty record.
        if (!c.falliscePartenza) {
            EXPECT_TRUE(avvio.calls.empty()) << c.codice;
        }
    }
    // A file of that name that may not be run is no program either.
    QFile f(vuota.filePath(kProgrammaStatistiche));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    testsupport::FakeLauncher avvio;
    EXPECT_EQ(AvviaStatistiche(vuota.path(), QStringLiteral("OPER1"), 0, 0, QStringLiteral("0012")),
              EsitoStatistiche::Assente);
    EXPECT_TRUE(avvio.calls.empty());
}

} // namespace
