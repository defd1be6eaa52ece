#include "common/Globali.h"
#include "platform/ini/IniFile.h"
#include "ui/FileCliente.h"

#include "support/QStringPrinter.h"
#include "support/ScriptedDialogs.h"
#include "support/ScrivaniaFinta.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QUrl>
#include <gtest/gtest.h>

using namespace nivaro;

namespace aperturadesktop
{

// A file the program wrote, handed to the desktop with no spreadsheet program set, or to the
// program set: the real launcher, with the desktop's registry and opener replaced by scripts.
class AperturaDesktopTest : public ::testing::Test
{
  protected:
    testsupport::TempDir dir;
    testsupport::ScrivaniaFinta desktop;
    testsupport::ScriptedDialogs dialogs;
    QString csv;

    void SetUp() override
    {
        gPathIni = dir.file(QStringLiteral("NivaroPP.ini"));
        csv = dir.write(QStringLiteral("work/Saldi.csv"), "Cliente;10;\r\n");
    }
    void excel(const QString &programma)
    {
        ini::writeString(gPathIni, QStringLiteral("APPLICATIVI"), QStringLiteral("Excel"), programma);
    }
    QString voceExcel() const
    {
        return QStringLiteral(
                   "\nIL PROGRAMMA CHE APRE QUESTI FILE SI INDICA NELLA VOCE 'Excel' DELLA SEZIONE "
                   "[APPLICATIVI] DEL FILE ") +
               QDir::toNativeSeparators(gPathIni);
    }
    QString scritto(const QString &file) const
    {
        return QStringLiteral("IL FILE  ") + QDir::toNativeSeparators(file) +
               QStringLiteral("  È STATO SCRITTO, MA NESSUN PROGRAMMA LO HA APERTO.");
    }
};

// What the user is told, and when: the box at once when nothing can open the file, when the
// opener says so however late, never when it opened.
TEST_F(AperturaDesktopTest, AFileNothingOpensIsAlwaysSaidWhereItIs)
{
    const QString nonParte = dir.write(QStringLiteral("bin/calc"), "#!/bin/sh\n"); // not executable
    struct Caso {
        const char *nome;
        QString impostato; // [APPLICATIVI] Excel
        QByteArray voce;   // the desktop's program for the type
        int esitoOpener;   // the opener's exit code
        bool lento;        // the opener ends only after the call returned
        bool alDesktop;    // the file reaches the opener
        QString box;       // empty: none
    };
    const Caso casi[] = {
        {"no setting, no program for the type", QString(), "", 0, false, false, scritto(csv) + voceExcel()},
        {"no setting, an opener that fails late", QString(), "calc.desktop", 3, true, true,
         scritto(csv) + voceExcel()},
        {"no setting, an opener that opens it", QString(), "calc.desktop", 0, true, true, QString()},
        {"a program set that cannot start", nonParte, "calc.desktop", 0, false, false,
         nonParte + QStringLiteral("  NON TROVATO\n\n") + scritto(csv) + voceExcel()},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        const std::size_t prima = dialogs.boxes().size();
        const qsizetype consegnati = desktop.aperti().size();
        excel(c.impostato);
        desktop.programmaDelTipo(c.voce);
        desktop.opener(c.esitoOpener, c.lento);
        if (!c.box.isEmpty()) dialogs.answer(forms::vbOK);
        QString tipo = QStringLiteral("Excel");
        ApriConApplicativo(tipo, csv, QStringList{});
        // A refusal known before anything runs is said at once; an opener's verdict only when it ends.
        EXPECT_EQ(dialogs.boxes().size(), prima + (!c.box.isEmpty() && !c.lento ? 1 : 0));
        desktop.rilascia();
        ASSERT_TRUE(desktop.attendiVerdetti());
        ASSERT_EQ(dialogs.boxes().size(), prima + (c.box.isEmpty() ? 0 : 1));
        if (!c.box.isEmpty()) {
            EXPECT_EQ(dialogs.lastBox().prompt, c.box);
        }
        EXPECT_EQ(desktop.aperti().size(), consegnati + (c.alDesktop ? 1 : 0));
        if (c.alDesktop) {
            EXPECT_EQ(desktop.aperti().constLast(), QUrl::fromLocalFile(csv).toString());
        }
    }
    EXPECT_EQ(dialogs.pendingAnswers(), 0);
}

// A card is opened by its bare name from the texts folder, and the folder current again is the
// program's own long before a slow opener fails: the box names the card where it is.
TEST_F(AperturaDesktopTest, AVerdictThatComesAfterTheFolderChangedNamesTheFileWhereItIs)
{
    const QString testi = dir.file(QStringLiteral("testi"));
    const QString scheda = dir.write(QStringLiteral("testi/SK000042.txt"), " \r\n");
    const QString prima = QDir::currentPath();
    desktop.opener(3, true);
    QDir::setCurrent(testi);
    QString tipo = QStringLiteral("Schede");
    ApriConApplicativo(tipo, QStringLiteral("SK000042.txt"), QStringList{});
    QDir::setCurrent(prima);
    EXPECT_TRUE(dialogs.boxes().empty());
    dialogs.answer(forms::vbOK);
    desktop.rilascia();
    ASSERT_TRUE(desktop.attendiVerdetti());
    ASSERT_EQ(dialogs.boxes().size(), 1u);
    EXPECT_TRUE(dialogs.lastBox().prompt.startsWith(scritto(scheda)))
        << dialogs.lastBox().prompt.toStdString();
    EXPECT_TRUE(dialogs.lastBox().prompt.contains(QStringLiteral("'Schede'")));
}

} // namespace aperturadesktop
