#include "app/Aggiorna.h"

#include "support/FakeLauncher.h"
#include "support/LocalHttpServer.h"
#include "support/QStringPrinter.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace nivaro;

namespace
{

const QString kMain = QStringLiteral("/Aggiornamenti/Versione_NivaroPP.htm");
const QString kUpdater = QStringLiteral("/Programmi/VeltaSWAgg.exe");
const QByteArray kUpdaterBody = "#!/bin/sh\nexit 0\n";

QString sha(const QByteArray &b)
{
    return QString::fromLatin1(QCryptographicHash::hash(b, QCryptographicHash::Sha256).toHex());
}

class AggiornaTest : public ::testing::Test
{
  protected:
    testsupport::TempDir dir;
    testsupport::LocalHttpServer server;
    testsupport::FakeLauncher launcher;
    testsupport::ScriptedDialogs dialogs;
    int ended = 0;

    Aggiorna::Opzioni options()
    {
        Aggiorna::Opzioni o;
        o.dati.nomeFile = QStringLiteral("NivaroPP");
        o.dati.versione = 20503;
        o.dati.server = server.address();
        o.leggi = [](const QUrl &url) { return LeggiPaginaWeb(url, 5000); };
        o.cartellaProgramma = dir.path() + QLatin1Char('/');
        o.attesaMs = 5000;
        o.schemaScaricamento = QStringLiteral("http"); // the loopback server has no TLS
        o.fineProgramma = [this] { ++ended; };
        return o;
    }
    QString updater() const { return dir.file(QStringLiteral("VeltaSWAgg.exe")); }
    static bool shown(QWidget &w, const char *name)
    {
        QWidget *c = w.findChild<QWidget *>(QString::fromLatin1(name));
        return c && !c->isHidden();
    }
};

TEST_F(AggiornaTest, WindowShowsTheOutcomeOfTheCheck)
{
    server.serve(kMain, "<P>NIVAROPP=2.5.10#nivaro.htm</P><P>NIVAROPP:01/02/2024#2.5.10#Report#Nuovi</P>");
    Aggiorna w(options());
    w.carica();
    EXPECT_EQ(w.windowTitle(), QStringLiteral(" DISPONIBILE NUOVO AGGIORNAMENTO"));
    EXPECT_EQ(w.findChild<QLabel *>(QStringLiteral("lbExe"))->text(), QStringLiteral("NIVAROPP"));
    EXPECT_EQ(w.findChild<QLabel *>(QStringLiteral("lbVersion_0"))->text(), QStringLiteral("02.05.03"));
    EXPECT_EQ(w.findChild<QLabel *>(QStringLiteral("lbVersion_1"))->text(), QStringLiteral("2.5.10"));
    EXPECT_TRUE(shown(w, "Picture1_0"));
    EXPECT_FALSE(shown(w, "Picture1_1"));
    EXPECT_FALSE(shown(w, "Picture1_2"));
    EXPECT_TRUE(shown(w, "Picture1_3"));
    EXPECT_TRUE(shown(w, "cmdAggiorna_1"));
    EXPECT_TRUE(shown(w, "lbAgg_1"));
    EXPECT_FALSE(shown(w, "lbAgg_2"));
    EXPECT_EQ(w.findChild<QLabel *>(QStringLiteral("lbAgg_1"))->text(),
              QStringLiteral("Report - Nuovi (2.5.10)"));

    w.findChild<QPushButton *>(QStringLiteral("cmdAggiorna_0"))->click();
    ASSERT_EQ(launcher.calls.size(), 1u);
    EXPECT_EQ(launcher.calls[0].kind, QStringLiteral("url"));
    EXPECT_EQ(launcher.calls[0].program, QStringLiteral("http://%1/nivaro.htm").arg(server.address()));

    w.scaricaVoce(1);
    EXPECT_EQ(launcher.calls.back().program, QStringLiteral("http://%1/01/02/2024").arg(server.address()));
}

TEST_F(AggiornaTest, NewerVersionWithoutNewsOffersOnlyTheSite)
{
    server.serve(kMain, "<P>NIVAROPP=3.0.0#n.htm</P>");
    Aggiorna w(options());
    w.carica();
    EXPECT_TRUE(shown(w, "Picture1_0"));
    EXPECT_FALSE(shown(w, "Picture1_3"));
    EXPECT_FALSE(shown(w, "cmdAggiorna_1"));
}

TEST_F(AggiornaTest, UpToDateAndErrorPanels)
{
    server.serve(kMain, "<P>NIVAROPP=2.4.99#n.htm</P>");
    {
        Aggiorna w(options());
        w.carica();
        EXPECT_EQ(w.windowTitle(), QStringLiteral(" IL PROGRAMMA E' AGGIORNATO"));
        EXPECT_TRUE(shown(w, "Picture1_1"));
        EXPECT_FALSE(shown(w, "Picture1_0"));
    }
    Aggiorna::Opzioni o = options();
    o.dati.nomeFile = QStringLiteral("Altro"); // neither page exists
    Aggiorna w(o);
    w.carica();
    EXPECT_EQ(w.windowTitle(), QStringLiteral(" ERRORE IN CONNESSIONE"));
    EXPECT_TRUE(shown(w, "Picture1_2"));
    EXPECT_EQ(w.findChild<QLabel *>(QStringLiteral("lbMessErr"))->text(), QStringLiteral("Errore HTTP 404"));
}

TEST_F(AggiornaTest, UpdaterStartsOnlyWhenItsChecksumMatches)
{
    server.serve(kMain, "<P>NIVAROPP=3.0.0#n.htm</P><P>NIVAROPP:01/02/2024#a#b#c</P>");
    server.serve(kUpdater, kUpdaterBody);
    Aggiorna::Opzioni o = options();
    o.soloHttps = false;
    o.impronta = QString(64, QLatin1Char('a'));
    {
        Aggiorna w(o);
        w.carica();
        dialogs.answer(forms::vbOK);
        w.aggiorna();
        EXPECT_TRUE(server.requested.contains(kUpdater));
        EXPECT_TRUE(QFile::exists(updater()));
        EXPECT_TRUE(launcher.callsOf(QStringLiteral("start")).empty()) << "a mismatching download is not run";
        EXPECT_EQ(ended, 0);
        EXPECT_TRUE(dialogs.lastBox().prompt.contains(updater())) << "the user is told where the file is";
        EXPECT_TRUE(dialogs.lastBox().prompt.contains(QStringLiteral("NON CORRISPONDE")));
    }
    {
        o.impronta = QString();
        Aggiorna w(o);
        w.carica();
        dialogs.answer(forms::vbOK);
        w.aggiorna(); // the file already present is not run unchecked either
        EXPECT_TRUE(launcher.callsOf(QStringLiteral("start")).empty());
        EXPECT_TRUE(dialogs.lastBox().prompt.contains(QStringLiteral("NESSUNA IMPRONTA")));
    }
    o.impronta = sha(kUpdaterBody).toUpper();
    Aggiorna w(o);
    w.carica();
    const int requestsBefore = server.requested.count(kUpdater);
    w.aggiorna();
    EXPECT_EQ(server.requested.count(kUpdater), requestsBefore) << "a file in place is not downloaded again";
    const auto starts = launcher.callsOf(QStringLiteral("start"));
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].program, updater());
    EXPECT_EQ(starts[0].arguments, QStringList{QStringLiteral("NIVAROPP")});
    EXPECT_EQ(ended, 1);
}

TEST_F(AggiornaTest, TheUpdaterStartedIsTheVeryFileHashed)
{
    // A folder whose name holds a backslash: read as a Windows separator it would name another
    // folder, holding another program.
    const QByteArray altro = "#!/bin/sh\necho altro\n";
    const QString verificato = dir.write(QStringLiteral("a\\b/VeltaSWAgg.exe"), kUpdaterBody);
    const QString scambiato = dir.write(QStringLiteral("a/b/VeltaSWAgg.exe"), altro);
    for (const QString &f : {verificato, scambiato})
        QFile::setPermissions(f, QFile::permissions(f) | QFileDevice::ExeOwner);

    server.serve(kMain, "<P>NIVAROPP=3.0.0#n.htm</P><P>NIVAROPP:01/02/2024#a#b#c</P>");
    Aggiorna::Opzioni o = options();
    o.cartellaProgramma = dir.path() + QStringLiteral("/a\\b/");
    o.impronta = sha(kUpdaterBody);
    Aggiorna w(o);
    w.carica();
    w.aggiorna();
    const auto starts = launcher.callsOf(QStringLiteral("start"));
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].program, verificato);
    EXPECT_EQ(starts[0].arguments, QStringList{QStringLiteral("NIVAROPP")});
    EXPECT_EQ(ended, 1);

    launcher.startFails = true;
    dialogs.answer(forms::vbOK);
    w.aggiorna();
    EXPECT_EQ(dialogs.lastBox().title, QStringLiteral("RunFile: Errore di esecuzione"));
    EXPECT_TRUE(dialogs.lastBox().prompt.contains(verificato)) << "a failed start names the file";
    EXPECT_EQ(ended, 2);
}

TEST_F(AggiornaTest, PlainHttpDownloadIsRefusedAndTheBrowserOffered)
{
    server.serve(kMain, "<P>NIVAROPP=3.0.0#n.htm</P><P>NIVAROPP:01/02/2024#a#b#c</P>");
    server.serve(kUpdater, kUpdaterBody);
    Aggiorna::Opzioni o = options();
    o.impronta = sha(kUpdaterBody);
    Aggiorna w(o);
    w.carica();
    w.aggiorna();
    EXPECT_FALSE(server.requested.contains(kUpdater));
    EXPECT_FALSE(QFile::exists(updater()));
    ASSERT_EQ(launcher.calls.size(), 1u);
    EXPECT_EQ(launcher.calls[0].kind, QStringLiteral("url"));
    EXPECT_EQ(launcher.calls[0].program,
              QStringLiteral("http://%1/Programmi/VeltaSWAgg.exe").arg(server.address()));
    EXPECT_EQ(ended, 1);
}

TEST(ScaricaFile, OnlyHttpAddressesGoToTheBrowser)
{
    testsupport::FakeLauncher launcher;
    testsupport::ScriptedDialogs dialogs;
    ScaricaFile(QStringLiteral("  "));
    dialogs.answer(forms::vbOK);
    ScaricaFile(QStringLiteral("ftp://x/y"));
    EXPECT_EQ(dialogs.lastBox().prompt, QStringLiteral("indirizzo errato"));
    ScaricaFile(QStringLiteral("http://x/y"));
    ASSERT_EQ(launcher.calls.size(), 1u);
    EXPECT_EQ(launcher.calls[0].program, QStringLiteral("http://x/y"));
}

} // namespace
