/*
 * Checks the program's information box, the mail and web link box it opens, and the deletion of a
 * recordset's current row. The tests that open a box set up an installation first, then drive the
 * box with clicks or keys and read the outcome from its labels, the fake launcher's recorded calls
 * or the scripted dialogs. Servizi() and gParametro are global and outlive a test, so the tests
 * that change them put them back before ending.
 */
#include "app/Servizi.h"
#include "app/frmNivaro.h"
#include "common/Versione.h"
#include "platform/dao/Dao.h"
#include "platform/ini/IniFile.h"
#include "support/FakeLauncher.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"
#include "ui/Clessidra.h"
#include "ui/InfVelta.h"

#include "support/Eventi.h"
#include "support/Installazione.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace nivaro;

namespace
{

// The minor and revision numbers are padded to two digits, the major is not: 3, 5, 7 gives
// 3.05.07. The date argument carries its own trailing blank, which with the line's two fixed ones
// makes three before "ore".
TEST(frmNivaro, RigaDellaVersione)
{
    EXPECT_EQ(frmNivaro::RigaVersione(3, 5, 7, QStringLiteral("15/01/2008 "), QStringLiteral("10.30.00")),
              QStringLiteral("Versione:  3.05.07  del  15/01/2008   ore  10.30.00"));
    // With no date or time the fixed text stays whole: two blanks after "del" and two before "ore"
    // leave four in a row.
    EXPECT_EQ(frmNivaro::RigaVersione(12, 10, 0, QString(), QString()),
              QStringLiteral("Versione:  12.10.00  del    ore  "));
}

// The version line dates the program by its file's last change: a program rebuilt in part, or
// copied over, shows when its file was written; a file that is not there leaves both blank.
TEST(frmNivaro, LaVersioneHaLaDataDelFileDelProgramma)
{
    testsupport::Installazione inst;
    // The running program here is the test executable, so the expected date has to come from that
    // file.
    const QDateTime quando = QFileInfo(QCoreApplication::applicationFilePath()).lastModified();
    frmNivaro box;
    EXPECT_TRUE(box.Versione->text().endsWith(
        QStringLiteral("  del  ") + quando.toString(QStringLiteral("dd/MM/yyyy")) +
        QStringLiteral("   ore  ") + quando.toString(QStringLiteral("HH.mm.ss"))))
        << box.Versione->text().toStdString();

    testsupport::TempDir dir;
    const QString file = dir.file(QStringLiteral("NivaroPP"));
    {
        // setFileTime needs the file open, and the inner scope closes it before its date is read
        // back.
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.setFileTime(QDateTime(QDate(2008, 1, 15), QTime(10, 30, 0)),
                                  QFileDevice::FileModificationTime));
    }
    const DataOraFile d = UltimaModificaFile(file);
    EXPECT_EQ(d.data, QStringLiteral("15/01/2008 "));
    EXPECT_EQ(d.ora, QStringLiteral("10.30.00"));
    const DataOraFile mancante = UltimaModificaFile(dir.file(QStringLiteral("altro")));
    EXPECT_TRUE(mancante.data.isEmpty());
    EXPECT_TRUE(mancante.ora.isEmpty());
}

TEST(frmNivaro, MostraProgrammaEVersioneEApreIlProduttore)
{
    testsupport::Installazione inst;
    frmNivaro box;
    EXPECT_EQ(box.windowTitle(), QStringLiteral("NIVARO - CONTROLLO ATTIVITA' CLIENTI"));
    EXPECT_EQ(box.Nome->text(), (shell::programFolder() + QStringLiteral("NivaroPP")).toLower());
    EXPECT_TRUE(
        box.Versione->text().startsWith(QStringLiteral("Versione:  %1.%2.%3  del  ")
                                            .arg(NIVARO_VERSIONE_MAGGIORE)
                                            .arg(NIVARO_VERSIONE_MINORE, 2, 10, QLatin1Char('0'))
                                            .arg(NIVARO_VERSIONE_REVISIONE, 2, 10, QLatin1Char('0'))));
    EXPECT_TRUE(box.Produttore->text().endsWith(QStringLiteral("    ")));

    testsupport::ScriptedDialogs d;
    // The reply is registered before the click because the modal box runs inside the click's
    // handler.
    d.onModal(QStringLiteral("InfVelta"), [](QDialog &) { return QDialog::Accepted; });
    testapp::attiva(box);
    testapp::clicca(box.Produttore);
    EXPECT_EQ(d.modalsShown(), std::vector<QString>{QStringLiteral("nivaro::InfVelta")});

    int verifiche = 0;
    Servizi().verificaAggiornamenti = [&](QWidget *) { ++verifiche; };
    testapp::clicca(box.Versione);
    EXPECT_EQ(verifiche, 1);
    // The replacement service holds a reference to the local counter, so it must be gone before
    // the test returns.
    Servizi() = ServiziProgramma::programma();

    box.Command1->setFocus();
    testapp::premi(box.Command1, Qt::Key_F2);
    EXPECT_FALSE(box.isVisible()) << "F2 presses &USCITA";
}

TEST(InfVelta, ILinkVannoAlDesktopComeIndirizziWebEMail)
{
    testsupport::Installazione inst;
    testsupport::FakeLauncher lanciatore;
    InfVelta box;
    testapp::attiva(box);
    testapp::clicca(box.lbMail);
    testapp::clicca(box.lbSito);
    const auto url = lanciatore.callsOf(QStringLiteral("url"));
    // An ASSERT, since the lines below index both entries; their order is that of the clicks, mail
    // first.
    ASSERT_EQ(url.size(), 2u);
    EXPECT_EQ(url[0].program, QStringLiteral("mailto:") + InfVelta::IndirizzoMail());
    EXPECT_EQ(url[1].program, InfVelta::IndirizzoSito());
    EXPECT_TRUE(lanciatore.callsOf(QStringLiteral("start")).empty());
}

TEST(InfVelta, InfoSistemaNascostoSenzaProgrammaConfigurato)
{
    testsupport::Installazione inst;
    testsupport::FakeLauncher lanciatore;
    {
        // This box is gone before the setting is written; a second one, built afterwards, has to
        // pick it up. The box is not shown at this point, so isVisibleTo asks whether the button
        // would appear with it, where isVisible would be false in either case.
        InfVelta box;
        EXPECT_FALSE(box.cmdInfoSys->isVisibleTo(&box));
    }
    ini::writeString(inst.ini, QStringLiteral("APPLICATIVI"), QStringLiteral("InfoSistema"),
                     QStringLiteral("/usr/bin/infosistema"));
    InfVelta box;
    EXPECT_TRUE(box.cmdInfoSys->isVisibleTo(&box));
    box.cmdInfoSys->click();
    const auto avvii = lanciatore.callsOf(QStringLiteral("start"));
    ASSERT_EQ(avvii.size(), 1u);
    EXPECT_EQ(avvii[0].program, QStringLiteral("/usr/bin/infosistema"));
    EXPECT_TRUE(avvii[0].arguments.isEmpty());

    lanciatore.startFails = true;
    testsupport::ScriptedDialogs d;
    // The answer is queued before the click, as the failed start raises its message during it.
    d.answer(forms::vbOK);
    box.cmdInfoSys->click();
    EXPECT_EQ(d.lastBox().prompt, QStringLiteral("/usr/bin/infosistema  NON TROVATO"));
    EXPECT_EQ(gParametro, 1);
    // Reset so that the 1 left by the failed start does not reach later tests.
    gParametro = 0;
}

TEST(EliminaRecord, ZeroQuandoCancellatoNumeroDellErroreAltrimenti)
{
    testsupport::TempDir dir;
    dao::Workspace ws;
    dao::Workspace::createDatabase(dir.file(QStringLiteral("WorkDV.mdb")));
    ws.openWork(dir.file(QStringLiteral("WorkDV.mdb")));
    ws.work().runScript(QStringLiteral("CREATE TABLE Prove (Codice INTEGER);"
                                       "CREATE UNIQUE INDEX Prove_primaria ON Prove (Codice);"
                                       "INSERT INTO Prove VALUES (1);"));
    dao::Recordset rs = ws.work().openRecordset(QStringLiteral("Prove"));
    EXPECT_EQ(EliminaRecord(rs), 0);
    // Moving on from the deleted row, the table's only one, reaches the end, so the second call
    // finds no current record and returns that error's number instead of 0.
    rs.moveNext();
    ASSERT_TRUE(rs.eof());
    EXPECT_EQ(EliminaRecord(rs), dao::err::NoCurrentRecord);
}

} // namespace
