/*
 * Runs the start-up's settings step on a scratch installation and checks the folders it prepares
 * and the warnings it shows. A typical case writes an INI text, queues the answers to the expected
 * boxes, calls LeggiPercorsiAvvio and then LeggiParametriAvvio, and compares the global paths, the
 * box texts and the disk. The order of the two calls matters: the first settles the base folder
 * and the operator, and the second builds the other folders from them. Some cases set those
 * globals by hand instead, or call PreparaCartella or PreparaCartelle directly.
 */
#include "app/ImpostazioniAvvio.h"
#include "common/Globali.h"
#include "common/Impostazioni.h"
#include "platform/ini/IniFile.h"

#include "support/Installazione.h"
#include "support/ScriptedDialogs.h"
#include "support/SenzaRoot.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace nivaro;

// The settings step of start-up: what the settings read leaves missing is said, and the folders
// are made, by the start-up.
namespace
{

// Takes its path by value, so the replacement works on a copy and the caller's string keeps its
// forward slashes for the later comparisons.
QString windows(QString path)
{
    return path.replace('/', '\\');
}

// A main INI file beside the program, the secondary one being the same file.
QString iniPrincipale(const testsupport::Installazione &inst, const QByteArray &testo)
{
    gPathIni = inst.scrivi("prog/Nivaro.ini", testo);
    // Both globals name one INI, so a setting reads the same whichever of the two is consulted.
    gPathIniSvr = gPathIni;
    return gPathIni;
}

} // namespace

// Neither block gives a base folder: [PATH] has an empty FILE, and [PATH1] names a folder that is
// never created. The search reports this with -1 and the start-up turns it into one critical box.
TEST(ImpostazioniAvvio, NoUsableFolderBlock)
{
    testsupport::Installazione inst(testsupport::OpzioniInstallazione::vuota());
    const QString ini = iniPrincipale(inst, "[BASE]\r\nPOSIZ=\r\n[PATH]\r\nFILE=\r\n[PATH1]\r\nFILE=" +
                                                (inst.cartella() + "none").toUtf8() + "\r\n");
    testsupport::ScriptedDialogs dialoghi;
    dialoghi.answer(forms::vbOK);
    gOperatore = "PRIMA";
    EXPECT_EQ(CercaPosizione(), -1);
    // The search itself is silent, so the single box counted below can come from
    // LeggiPercorsiAvvio alone.
    ASSERT_TRUE(dialoghi.boxes().empty());
    LeggiPercorsiAvvio();
    ASSERT_EQ(dialoghi.boxes().size(), 1u);
    EXPECT_EQ(dialoghi.lastBox().prompt, "CARTELLA BASE DI NIVARO INESISTENTE");
    EXPECT_EQ(dialoghi.lastBox().title, "NIVARO -ERRORE");
    EXPECT_EQ(dialoghi.lastBox().icon, forms::vbCritical);
    EXPECT_EQ(gRisposta, forms::vbOK);
    EXPECT_EQ(gPathBase, "");
    // The failure leaves the operator set beforehand as it was, and the next check shows that no
    // position is written back to the INI.
    EXPECT_EQ(gOperatore, "PRIMA");
    EXPECT_EQ(ini::readString(ini, "BASE", "POSIZ"), "");
}

// A "%" in a folder setting stands for the operator's own folder: with OP1, "TMP\%" gives
// "TMP/OP1/". The result has forward slashes and a closing one, however the setting was written.
TEST(ImpostazioniAvvio, PreparaCartellaAddsTheOperatorFolder)
{
    testsupport::Installazione inst(testsupport::OpzioniInstallazione::vuota());
    gOperatore = "OP1";
    const QString tmp = inst.cartella() + "TMP";
    EXPECT_EQ(PreparaCartella("TEMP", windows(tmp) + "\\%"), tmp + "/OP1/");
    EXPECT_TRUE(QFileInfo(tmp + "/OP1").isDir());
    // Without the "%" the same setting yields the shared folder itself, even with an operator in
    // use.
    EXPECT_EQ(PreparaCartella("TEMP", windows(tmp)), tmp + "/");
    // What follows the "%" is dropped.
    EXPECT_EQ(PreparaCartella("TESTI", tmp + "/%ignored"), tmp + "/OP1/");

    testsupport::ScriptedDialogs dialoghi;
    dialoghi.answer(forms::vbOK);
    // The parent "no" does not exist either. TMP above could be made because its parent was there;
    // here nothing is created, the result is empty and the box carries error 76.
    const QString lontana = inst.cartella() + "no/such/";
    EXPECT_EQ(PreparaCartella("FOGLI", lontana), "");
    ASSERT_EQ(dialoghi.boxes().size(), 1u);
    EXPECT_EQ(dialoghi.lastBox().prompt, "ERRORE FOGLI\n" + lontana + "\n76-Impossibile trovare il percorso");
    EXPECT_FALSE(QFileInfo(lontana).exists());
}

// Follows one INI through both reading steps, with WORK, TEMP and TESTI set and SAVE, FOGLI and
// IMPEXP left out, to pin down which folders get the operator's level and which defaults apply.
TEST(ImpostazioniAvvio, LeggiParametriFolders)
{
    testsupport::Installazione inst(testsupport::OpzioniInstallazione::vuota());
    const QString base = inst.cartella() + "base/";
    QDir().mkpath(base);
    iniPrincipale(inst, "[PATH]\r\nFILE=" + base.toUtf8() +
                            "\r\nWORK=" + (inst.cartella() + "work").toUtf8() +
                            "\r\nTEMP=" + windows(inst.cartella() + "TMP\\%").toUtf8() +
                            "\r\nTESTI=" + windows(inst.cartella() + "TXT\\%").toUtf8() + "\r\n");
    // The INI names no operator, so the Windows user serves, in capitals: "op1" becomes the OP1
    // seen in the paths below.
    gUtenteWindows = "op1";
    LeggiPercorsiAvvio();
    // The database names must be in place before LeggiParametriAvvio, which joins them to the
    // folders it works out.
    gNomeDbDati = "DezuVU.mdb";
    gNomeDbVisite = "VisiteDV.mdb";
    gNomeDbWork = "WorkDV.mdb";
    LeggiParametriAvvio(vb::DateSerial(2024, 5, 1));

    EXPECT_EQ(gPathDbDati, base + "OP1/DezuVU.mdb");
    EXPECT_EQ(gPathDbVisite, base + "OP1/VisiteDV.mdb");
    // WORK gets the operator's level without any "%" in its setting, unlike TEMP and TESTI, which
    // have it because they ask for it.
    EXPECT_EQ(gPathWorkOper, inst.cartella() + "work/OP1/");
    EXPECT_EQ(gPathDbWork, inst.cartella() + "work/OP1/WorkDV.mdb");
    EXPECT_EQ(gPathReportOper, base + "OP1/");
    // With no SAVE setting the folder is "save" under the base, again with the operator's level,
    // and it is created.
    EXPECT_EQ(gPathSave, base + "save/OP1/");
    EXPECT_TRUE(QFileInfo(gPathSave).isDir());
    EXPECT_EQ(gPathTemp, inst.cartella() + "TMP/OP1/");
    EXPECT_EQ(gPathTesti, inst.cartella() + "TXT/OP1/");
    // Blank FOGLI and IMPEXP take the prepared TESTI and TEMP.
    EXPECT_EQ(gPathFogli, inst.cartella() + "TXT/OP1/");
    EXPECT_EQ(gPathImpExp, inst.cartella() + "TMP/OP1/");
    for (const QString &c : {gPathTemp, gPathTesti})
        EXPECT_TRUE(QFileInfo(c).isDir()) << c.toStdString();
}

// With neither an INI operator nor a Windows user the operator stays blank, and the folders come
// out without an operator's level.
TEST(ImpostazioniAvvio, BlankOperatorLeavesTheReportFolderUnset)
{
    testsupport::Installazione inst(testsupport::OpzioniInstallazione::vuota());
    const QString base = inst.cartella() + "base/";
    QDir().mkpath(base);
    iniPrincipale(inst, "[PATH]\r\nFILE=" + base.toUtf8() + "\r\n");
    LeggiPercorsiAvvio();
    EXPECT_EQ(gOperatore, "");
    // A marker value tells a path that was never assigned from one that was assigned an empty
    // string.
    gPathReportOper = "untouched";
    LeggiParametriAvvio(vb::DateSerial(2024, 5, 1));
    EXPECT_EQ(gPathReportOper, "untouched");
    // The defaults differ: a TEMP left out becomes "temp" under the base, a TESTI left out becomes
    // the base itself.
    EXPECT_EQ(gPathTemp, base + "temp/");
    EXPECT_EQ(gPathTesti, base);
}

// A folder that cannot be made costs a warning, not the start: each failure is shown in turn and
// the reading goes on to the remaining folders and parameters.
TEST(ImpostazioniAvvio, FolderErrorsAreShownAndStartUpGoesOn)
{
    testsupport::Installazione inst(testsupport::OpzioniInstallazione::vuota());
    // Two levels are missing, "gone" and "base", so whatever defaults to a place under the base
    // fails, while TEMP, set elsewhere, can still be made.
    const QString base = inst.cartella() + "gone/base/";
    iniPrincipale(inst, "[PATH]\r\nTEMP=" + (inst.cartella() + "tmp").toUtf8() +
                            "\r\n[PARAMETRI]\r\nDECIMALI=3\r\n");
    // These three globals are set by hand in place of LeggiPercorsiAvvio, since a base folder that
    // does not exist has to reach the parameters step.
    gSezPath = "PATH";
    gPathBase = base;
    gOperatore = "OP1";
    testsupport::ScriptedDialogs dialoghi;
    for (int i = 0; i < 4; ++i)
        dialoghi.answer(forms::vbOK);
    LeggiParametriAvvio(vb::DateSerial(2024, 5, 1));
    // SAVE accounts for two boxes, one for the folder and one for the operator's level in it;
    // TESTI and FOGLI add one each. TEMP succeeds, and IMPEXP, which takes it, raises none.
    ASSERT_EQ(dialoghi.boxes().size(), 4u);
    EXPECT_EQ(dialoghi.boxes()[0].prompt,
              "ERRORE SAVE\n" + base + "save/\n76-Impossibile trovare il percorso");
    EXPECT_EQ(dialoghi.boxes()[1].prompt,
              "ERRORE SAVE\n" + base + "save/OP1/\n76-Impossibile trovare il percorso");
    EXPECT_EQ(dialoghi.boxes()[2].prompt, "ERRORE TESTI\n" + base + "\n76-Impossibile trovare il percorso");
    // FOGLI falls back to the TESTI folder that could not be made, and names it.
    EXPECT_EQ(dialoghi.boxes()[3].prompt, "ERRORE FOGLI\n" + base + "\n76-Impossibile trovare il percorso");
    // A plain box, unlike the critical one shown when no base folder is found.
    EXPECT_EQ(dialoghi.boxes()[0].icon, 0);
    // The folders that could be made are, the others are empty, and the parameters are read.
    EXPECT_EQ(gPathTemp, inst.cartella() + "tmp/");
    EXPECT_EQ(gPathImpExp, gPathTemp);
    EXPECT_EQ(gPathTesti, "");
    // Kept as set, so that a deletion knows of the folder it cannot reach.
    EXPECT_EQ(gImpostazioneTesti, base);
    EXPECT_EQ(gImpostazioneFogli, base);
    EXPECT_EQ(gDecimali, 3);
    EXPECT_FALSE(QFileInfo(inst.cartella() + "gone").exists());
}

// A blank FOGLI takes the TESTI folder, a blank IMPEXP the TEMP one: when that one could not be
// prepared (a share down at the start), the blank one's warning names it as it is set, and the
// folder stays unset; what the user is told of it later names it too.
TEST(ImpostazioniAvvio, ABlankFolderAfterOneThatFailedNamesThatOnesFolder)
{
    // Each row pairs the folder that fails with the blank one that falls back on it. The member
    // pointer picks the field to fill, and the enumerator is the blank folder asked about
    // afterwards.
    const struct {
        const char *giu, *vuota;
        QString ImpostazioniCartelle::*campo;
        CartellaLavoro cartella;
    } casi[] = {{"TESTI", "FOGLI", &ImpostazioniCartelle::testi, CartellaLavoro::Fogli},
                {"TEMP", "IMPEXP", &ImpostazioniCartelle::temp, CartellaLavoro::ImpExp}};
    for (const auto &caso : casi) {
        SCOPED_TRACE(caso.giu);
        testsupport::Installazione inst(testsupport::OpzioniInstallazione::vuota());
        gPathBase = inst.cartella() + "base/";
        QDir().mkpath(gPathBase);
        gOperatore = "OP1";
        // "condivisa" is never created, so the folder under it has no parent and cannot be made.
        const QString condivisa = inst.cartella() + "condivisa/" + QString::fromLatin1(caso.giu) + "/";
        ImpostazioniCartelle c;
        c.*caso.campo = condivisa + "%";
        testsupport::ScriptedDialogs dialoghi;
        for (int i = 0; i < 2; ++i)
            dialoghi.answer(forms::vbOK);
        PreparaCartelle(c);
        QStringList messaggi;
        for (const auto &b : dialoghi.boxes())
            messaggi << b.prompt;
        // The warning stops at the configured folder, without the "%" or the operator; the later
        // notice checked below names the full path down to OP1, in native separators.
        const QString errore = "\n" + condivisa + "\n76-Impossibile trovare il percorso";
        EXPECT_EQ(messaggi, QStringList({"ERRORE " + QString::fromLatin1(caso.giu) + errore,
                                         "ERRORE " + QString::fromLatin1(caso.vuota) + errore}));
        EXPECT_EQ(CartellaPreparata(caso.cartella), "");
        EXPECT_TRUE(AvvisoCartellaNonPreparata(caso.cartella)
                        .testo.startsWith(
                            "CARTELLA " + QString::fromLatin1(caso.vuota) +
                            " NON RAGGIUNGIBILE: " + QDir::toNativeSeparators(condivisa + "OP1/") + "\n"));
        EXPECT_FALSE(QFileInfo::exists(inst.cartella() + "condivisa"));
    }
}

// The command line's operator stays in use when no folder block is found; a code that could climb
// out of its folder ends the start there: no folder is prepared, neither under it nor relative to
// the program's folder.
TEST(ImpostazioniAvvio, HostileOperatorAndRelativeFoldersMakeNoFolder)
{
    testsupport::Installazione inst(testsupport::OpzioniInstallazione::vuota());
    QDir().mkpath(inst.programma());
    const QString prima = QDir::currentPath();
    // With the program's folder as the current one, a relative path taken by mistake would leave
    // its folder where the listings below look for it.
    QDir::setCurrent(inst.programma());
    iniPrincipale(inst, "[PATH]\r\nFILE=base\r\nTEMP=tmp\\%\r\nTESTI=..\\testi\r\n");
    // The folder "base" does exist from here, so it is refused for being relative and not for
    // being absent.
    QDir().mkpath(inst.programma() + "base");
    gPosiz = "";
    gPathBase.clear();
    gOperatore = "../../X";
    testsupport::ScriptedDialogs dialoghi;
    for (int i = 0; i < 2; ++i)
        dialoghi.answer(forms::vbOK);
    LeggiPercorsiAvvio();
    EXPECT_FALSE(LeggiParametriAvvio(vb::DateSerial(2024, 5, 1)));
    // Put back before the first ASSERT, which would leave the test at once and keep the later ones
    // in this directory.
    QDir::setCurrent(prima);

    ASSERT_EQ(dialoghi.boxes().size(), 2u);
    // A relative base folder is no base folder.
    EXPECT_EQ(dialoghi.boxes()[0].prompt, "CARTELLA BASE DI NIVARO INESISTENTE");
    EXPECT_EQ(dialoghi.boxes()[1].prompt, "CODICE OPERATORE NON VALIDO: ../../X\n"
                                          "Il codice operatore può contenere solo lettere, cifre e \"_\"\n"
                                          "Indicarlo nella voce OPERATORE della sezione [BASE] di " +
                                              QDir::toNativeSeparators(gPathIni) + "\nIl programma termina.");
    EXPECT_EQ(dialoghi.boxes()[1].title, "NIVARO -ERRORE");
    EXPECT_EQ(dialoghi.boxes()[1].icon, forms::vbCritical);
    EXPECT_EQ(gOperatore, "");
    for (const QString &p : {gPathDbDati, gPathDbVisite, gPathDbWork, gPathSave, gPathTemp, gPathTesti})
        EXPECT_EQ(p, "");
    // The listing sorts without regard to case, hence "base" ahead of "Nivaro.ini"; a "tmp" here
    // would betray a folder made from TEMP.
    EXPECT_EQ(QDir(inst.programma()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList({"base", "Nivaro.ini"}));
    // "..\testi" would have landed here, beside "prog".
    EXPECT_EQ(QDir(inst.cartella()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList({"config", "prog"}));
}

// A relative value is never resolved against the current directory: it is reported with error 76
// like a folder that is not there, and its path stays empty. The absolute TESTI among them is
// still accepted.
TEST(ImpostazioniAvvio, RelativeFolderValuesAreReportedAsMissing)
{
    testsupport::Installazione inst(testsupport::OpzioniInstallazione::vuota());
    const QString base = inst.cartella() + "base/";
    QDir().mkpath(base);
    QDir().mkpath(inst.programma());
    const QString prima = QDir::currentPath();
    QDir::setCurrent(inst.programma());
    // "C:\FOGLI" counts as relative too, having no leading slash on a Unix system, and "." is
    // reported as "./". SAVE warns twice, for itself and for the operator's level, which makes
    // five boxes.
    iniPrincipale(inst, "[PATH]\r\nFILE=" + base.toUtf8() + "\r\nSAVE=salva\r\nTEMP=tmp\\%\r\nTESTI=" +
                            base.toUtf8() + "\r\nFOGLI=C:\\FOGLI\r\nIMPEXP=.\r\n");
    gUtenteWindows = "op1";
    testsupport::ScriptedDialogs dialoghi;
    for (int i = 0; i < 5; ++i)
        dialoghi.answer(forms::vbOK);
    LeggiPercorsiAvvio();
    LeggiParametriAvvio(vb::DateSerial(2024, 5, 1));
    QDir::setCurrent(prima);

    QStringList messaggi;
    for (const auto &b : dialoghi.boxes())
        messaggi << b.prompt;
    EXPECT_EQ(messaggi, QStringList({"ERRORE SAVE\nsalva/\n76-Impossibile trovare il percorso",
                                     "ERRORE SAVE\nsalva/OP1/\n76-Impossibile trovare il percorso",
                                     "ERRORE TEMP\ntmp/\n76-Impossibile trovare il percorso",
                                     "ERRORE FOGLI\nC:/FOGLI/\n76-Impossibile trovare il percorso",
                                     "ERRORE IMPEXP\n./\n76-Impossibile trovare il percorso"}));
    EXPECT_EQ(gPathTesti, base);
    EXPECT_EQ(gPathFogli, "");
    EXPECT_EQ(QDir(inst.programma()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{"Nivaro.ini"});
}

// An operator's folder that is there but that the user may not enter or list holds what cannot be
// told: the start-up does not take it, and says so under its setting.
TEST(ImpostazioniAvvio, AFolderTheUserMayNotEnterOrListIsNotPrepared)
{
    // Root passes over permission bits, so the folder must be tried as another user, and only root
    // can switch to one.
    if (::geteuid() != 0) GTEST_SKIP() << "the cases change to another user: root is needed";
    auto opzioni = testsupport::OpzioniInstallazione::vuota();
    opzioni.altriUtenti = true;
    testsupport::Installazione inst(opzioni);
    gOperatore = "OP1";
    const QString fogli = inst.cartella() + "FOGLI";
    const QString suo = fogli + "/OP1";
    ASSERT_TRUE(QDir().mkpath(suo));
    ASSERT_TRUE(testsupport::AdUtenteNessuno(QDir::cleanPath(inst.cartella())));
    const QFileDevice::Permissions x = QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    const QFileDevice::Permissions r =
        QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    // Three ways to be shut out: no rights at all, listing without entering, and entering without
    // listing. Each must be refused, so one right alone is not enough.
    for (const QFileDevice::Permissions modo : {QFileDevice::Permissions{}, r | QFileDevice::WriteOwner, x}) {
        SCOPED_TRACE(int(modo));
        ASSERT_TRUE(QFile::setPermissions(suo, modo));
        const QString esito = testsupport::ComeUtenteNessuno([&] {
            testsupport::ScriptedDialogs dialoghi;
            dialoghi.answer(forms::vbOK);
            const QString preparata = PreparaCartella("FOGLI", fogli + "/%");
            // Folder and warning travel back as one string, split by "|", because the dialogs end
            // with the lambda. A refusal therefore starts with "|", the folder being empty.
            return preparata + "|" + (dialoghi.boxes().empty() ? QString() : dialoghi.lastBox().prompt);
        });
        ASSERT_TRUE(QFile::setPermissions(suo, r | x | QFileDevice::WriteOwner));
        // Error 75 and not 76, since the folder exists but is closed; the text names the OP1
        // level, the one that refused.
        EXPECT_EQ(esito, "|ERRORE FOGLI\n" + suo + "/\n75-Errore di accesso al percorso/file");
    }
}
