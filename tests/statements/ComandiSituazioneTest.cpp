/*
 * Drives the extra commands of the client situation through its menu actions and panel: storing
 * the grid as a named snapshot, exporting it to a spreadsheet file, opening the client's sheet and
 * showing the printer settings. The fixture opens a real screen on a database prepared by the base
 * class, then triggers actions and types into widgets as a user would. Results are judged by three
 * traces: the files written into the test folders, the message boxes recorded by the scripted
 * dialogs, and the programs recorded by the fake launcher. Boxes and launches add up over a whole
 * test, so later counts include the earlier steps.
 */
#include "statements/AmbienteStampe.h"
#include "support/FakeLauncher.h"
#include "support/QStringPrinter.h"

#include "common/Globali.h"
#include "data/GlobaliDati.h"
#include "platform/grid/TextGrid.h"
#include "reports/SchermiReports.h"
#include "situation/SitCliente.h"
#include "statements/ComandiSituazione.h"
#include "ui/GlobaliSchermo.h"
#include "ui/PannelloFlottante.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest/QTest>

using namespace nivaro;

namespace
{

// Client 123 shown from 01/01/2024 to 14/06/2024 with the snapshot commands on the screen; the
// launcher recorded.
class ComandiSituazioneTest : public testestratti::AmbienteStampe
{
  protected:
    // The base set-up fills the database first, and both registrations come before the screen is
    // made, since the commands are looked up on that screen at the end.
    void SetUp() override
    {
        AmbienteStampe::SetUp();
        RegistraComandiSituazione();
        RegistraSchermiReports();
        gPathFogli = cartella.file(QStringLiteral("fogli")) + QLatin1Char('/');
        QDir().mkpath(gPathFogli);
        s = std::make_unique<SitCliente>();
        s->show();
        QApplication::processEvents();
        // Showing the screen may already have run its activation while events were processed; the
        // flag keeps it from running a second time.
        if (!s->stato().attivata) s->Attivazione();
        QApplication::processEvents();
        comandi = ComandiSituazione::di(*s);
        ASSERT_NE(comandi, nullptr);
    }
    // The screen goes first, while the sheet path and what the base class prepared still stand.
    // After the reset, comandi must not be used.
    void TearDown() override
    {
        s.reset();
        gPathFogli.clear();
        AmbienteStampe::TearDown();
    }

    // Gives bare file names without the folder, so a caller that reads or removes one puts
    // gPathWorkOper in front.
    QStringList snapshot() const
    {
        return QDir(gPathWorkOper).entryList({QStringLiteral("SxC*")}, QDir::Files);
    }
    // A file that cannot be opened reads as empty, so a missing file fails a content check and
    // does not stop the test.
    QByteArray leggi(const QString &file) const
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Built with the fixture, before SetUp runs, so boxes raised while the screen opens are
    // recorded too.
    testsupport::ScriptedDialogs box;
    testsupport::FakeLauncher launcher;
    std::unique_ptr<SitCliente> s;
    // Obtained from the screen in SetUp; the fixture never deletes it.
    ComandiSituazione *comandi = nullptr;
};

TEST_F(ComandiSituazioneTest, TheSnapshotPanelStoresTheGridUnderTheTypedName)
{
    s->Msc_Memo->trigger();
    ASSERT_TRUE(s->pctMemo->isVisible());
    EXPECT_EQ(comandi->Text1->text(), QStringLiteral(" "));
    EXPECT_TRUE(s->stato().saltaControllo);
    EXPECT_FALSE(s->Grid1->isEnabled()) << "the main area waits for the panel";
    comandi->Text1->setFocus();
    // The box opens holding one space. Selecting it lets the first key replace it; otherwise the
    // space would take one of the seven places.
    comandi->Text1->selectAll();
    // A character beyond the seventh is not taken, and the user is told: the box stays, so that the
    // name stored is never a shorter one without a word.
    for (int i = 0; i < 3; ++i)
        box.answer(forms::vbOK);
    // Ten keys are sent: the first seven fill the box, and 3, 4 and 5 are each refused with a
    // message, which uses up the three answers queued above.
    QTest::keyClicks(comandi->Text1, QStringLiteral("prova12345"));
    EXPECT_EQ(comandi->Text1->text(), QStringLiteral("PROVA12")) << "seven characters, upper case";
    ASSERT_EQ(box.boxes().size(), 3u);
    EXPECT_EQ(box.lastBox().prompt, QStringLiteral("IL NOME DEL FILE HA AL MASSIMO 7 CARATTERI"));
    EXPECT_TRUE(comandi->Text1->hasFocus()) << "the full box moved on";
    comandi->cmdMemo[0]->click();
    EXPECT_EQ(box.boxes().size(), 3u) << box.lastBox().prompt.toStdString();
    EXPECT_FALSE(s->pctMemo->isVisible());
    // The name is built from SxC, the client code padded to six digits (000123), the end date as
    // year, month and day (240614 for 14/06/2024) and the typed name.
    ASSERT_EQ(snapshot(), QStringList{QStringLiteral("SxC000123240614PROVA12.csv")});
    const QByteArray file = leggi(gPathWorkOper + snapshot().front());
    EXPECT_TRUE(
        file.startsWith(s->windowTitle().trimmed().toLatin1() + "\r\n123;ROSSI MARIO;01/01/2024;14/06/2024;"))
        << file.left(200).toStdString();
    EXPECT_TRUE(file.contains(";M1   ;0001-0001;1.000,00;")) << file.toStdString();

    // The exit writes nothing.
    s->Msc_Memo->trigger();
    // Another name is entered before leaving, so a snapshot stored by mistake would show up as a
    // second file.
    comandi->Text1->setText(QStringLiteral("ALTRO"));
    comandi->cmdMemo[1]->click();
    EXPECT_FALSE(s->pctMemo->isVisible());
    EXPECT_EQ(snapshot().size(), 1);
}

// A name that is no file name (one that could leave the folder) is refused and said; the panel
// stays with the name as typed, for the user to correct it, and the corrected name is stored.
TEST_F(ComandiSituazioneTest, ARefusedNameStaysOnThePanelToBeCorrected)
{
    const struct {
        const char *nome;
        int da, togli; // the correction: characters deleted from the position
        const char *corretto;
    } casi[] = {{"A/B", 1, 1, "AB"}, {"../X", 0, 3, "X"}};
    // The box record is not cleared between cases, so the expected total is carried along: 1 after
    // the first refusal, 2 after the second.
    std::size_t messaggi = 0;
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        s->Msc_Memo->trigger();
        ASSERT_TRUE(s->pctMemo->isVisible());
        comandi->Text1->setFocus();
        comandi->Text1->selectAll();
        QTest::keyClicks(comandi->Text1, QString::fromLatin1(c.nome));
        ASSERT_EQ(comandi->Text1->text(), c.nome);
        box.answer(forms::vbOK);
        QTest::mouseClick(comandi->cmdMemo[0], Qt::LeftButton);
        ASSERT_EQ(box.boxes().size(), ++messaggi);
        EXPECT_TRUE(box.lastBox().prompt.startsWith(QStringLiteral("NOME DEL FILE NON VALIDO")));
        EXPECT_TRUE(s->pctMemo->isVisible());
        EXPECT_EQ(comandi->Text1->text(), c.nome);
        EXPECT_FALSE(s->Grid1->isEnabled()) << "the main area waits for the panel";
        EXPECT_TRUE(snapshot().isEmpty());

        // Corrected where it stands, and stored under the corrected name.
        comandi->Text1->setFocus();
        // Delete removes the character after the cursor, which stays put. From position 1 one key
        // turns "A/B" into "AB"; from position 0 three keys turn "../X" into "X".
        comandi->Text1->setCursorPosition(c.da);
        for (int i = 0; i < c.togli; ++i)
            QTest::keyClick(comandi->Text1, Qt::Key_Delete);
        ASSERT_EQ(comandi->Text1->text(), c.corretto);
        QTest::mouseClick(comandi->cmdMemo[0], Qt::LeftButton);
        EXPECT_EQ(box.boxes().size(), messaggi) << box.lastBox().prompt.toStdString();
        EXPECT_FALSE(s->pctMemo->isVisible());
        EXPECT_TRUE(s->Grid1->isEnabled());
        ASSERT_EQ(snapshot().size(), 1);
        EXPECT_TRUE(snapshot().front().endsWith(QLatin1String(c.corretto) + QStringLiteral(".csv")));
        // The next case expects an empty folder after its refusal and exactly one file after its
        // correction.
        QFile::remove(gPathWorkOper + snapshot().front());
    }
}

TEST_F(ComandiSituazioneTest, NoClientOrNoMandateStoresNothing)
{
    s->Txt[1]->setText(QStringLiteral(" "));
    s->Msc_Memo->trigger();
    EXPECT_FALSE(s->pctMemo->isVisible()) << "no client: nothing happens";

    s->Txt[1]->setText(QStringLiteral("123"));
    // A period before the first movement: the grid holds only its total row.
    s->ValutaCliente(123, testestratti::giorno(2023, 1, 1), testestratti::giorno(2023, 12, 31));
    // Checks the premise of the test: beyond the fixed heading rows there is at most one row, the
    // total. The only payment is of 10/01/2024, after this period.
    ASSERT_LE(s->situazione().griglia.righe, s->situazione().griglia.righeFisse + 1);
    box.answer(forms::vbOK);
    s->Msc_Memo->trigger();
    // One box in all also proves that the earlier attempt without a client was silent.
    ASSERT_EQ(box.boxes().size(), 1u);
    EXPECT_EQ(box.lastBox().prompt, QStringLiteral("NESSUN MANDATO DA MEMORIZZARE"));
    EXPECT_FALSE(s->pctMemo->isVisible()) << "no name is asked for what cannot be stored";
    EXPECT_TRUE(snapshot().isEmpty());
}

TEST_F(ComandiSituazioneTest, TheGridGoesToTheSpreadsheet)
{
    gCodCliente = 123;
    s->Msc_Stampa[8]->trigger();
    EXPECT_TRUE(box.boxes().empty()) << box.lastBox().prompt.toStdString();
    const QString file = gPathTemp + QStringLiteral("expsxc123.csv");
    const QByteArray testo = leggi(file);
    const StatoSituazione &sit = s->situazione();
    // Each row ends with one line break, so counting them counts the rows, headings included.
    EXPECT_EQ(testo.count('\n'), sit.griglia.righe) << "every row, headings first";
    EXPECT_TRUE(testo.startsWith(sit.griglia.testi[0].join(QLatin1Char(';')).toLatin1() + ";\r\n"))
        << testo.left(300).toStdString();
    EXPECT_TRUE(testo.contains(";M1   ;0001-0001;1.000,00;")) << testo.toStdString();
    ASSERT_EQ(launcher.calls.size(), 1u);
    // The file may be launched directly or passed to a program as an argument; either is accepted.
    EXPECT_TRUE(launcher.calls[0].program == file || launcher.calls[0].arguments.contains(file));

    // A file that cannot be written (its name taken by a folder) is said and nothing is opened.
    ASSERT_TRUE(QFile::remove(file));
    // A folder of the same name makes opening the file for writing fail.
    ASSERT_TRUE(QDir().mkdir(file));
    box.answer(forms::vbOK);
    s->Msc_Stampa[8]->trigger();
    ASSERT_EQ(box.boxes().size(), 1u);
    EXPECT_TRUE(box.lastBox().prompt.startsWith(QStringLiteral("IMPOSSIBILE SCRIVERE IL FILE")));
    EXPECT_EQ(launcher.calls.size(), 1u);
}

// A name a spreadsheet would run as a formula and a character code page 1252 has no place for: the
// snapshot keeps the name as text, and both the snapshot and the grid export say once, after
// writing, how many characters went in as "?".
TEST_F(ComandiSituazioneTest, FormulasAndUnwritableCharactersInTheSnapshotAndTheGridExport)
{
    // This character takes two UTF-16 units in a QString, yet it must come out as a single "?" and
    // be reported as one character.
    gDbDati.execute(QStringLiteral("UPDATE TabProdotti SET Descrizione = ? WHERE Codice = '0001'"),
                    {QStringLiteral("F\U0001F600")});
    // The name as stored: a name typed over the box would first be checked against the client.
    gDbDati.execute(QStringLiteral("UPDATE Clienti SET CliRagsoc = ? WHERE CliCodice = 123"),
                    {QStringLiteral("=1+2*3")});
    // The screen was valued in SetUp with the old names; valuing again brings the changed ones
    // into the grid.
    s->ValutaCliente(123, testestratti::giorno(2024, 1, 1), testestratti::giorno(2024, 6, 14));
    s->Msc_Memo->trigger();
    comandi->Text1->setText(QStringLiteral("OSTILE"));
    box.answer(forms::vbOK);
    comandi->cmdMemo[0]->click();
    ASSERT_EQ(snapshot(), QStringList{QStringLiteral("SxC000123240614OSTILE.csv")});
    const QString memorizzato = gPathWorkOper + snapshot().front();
    ASSERT_EQ(box.boxes().size(), 1u);
    EXPECT_EQ(box.lastBox().prompt,
              QStringLiteral("NEL FILE\n") + QDir::toNativeSeparators(memorizzato) +
                  QStringLiteral(
                      "\nUN CARATTERE NON PREVISTO DALLA CODIFICA DEL FILE E' STATO SCRITTO COME \"?\""));
    const QByteArray file = leggi(memorizzato);
    // The apostrophe in front of the equals sign makes the name plain text.
    EXPECT_TRUE(file.contains("\r\n123;'=1+2*3;")) << file.left(300).toStdString();
    // The product column joins code and description, so 0001 and the changed description give
    // 0001-F?.
    EXPECT_TRUE(file.contains(";0001-F?;")) << file.toStdString();

    gCodCliente = 123;
    box.answer(forms::vbOK);
    s->Msc_Stampa[8]->trigger();
    const QString esportato = gPathTemp + QStringLiteral("expsxc123.csv");
    ASSERT_EQ(box.boxes().size(), 2u);
    EXPECT_EQ(box.lastBox().prompt,
              QStringLiteral("NEL FILE\n") + QDir::toNativeSeparators(esportato) +
                  QStringLiteral(
                      "\nUN CARATTERE NON PREVISTO DALLA CODIFICA DEL FILE E' STATO SCRITTO COME \"?\""));
    EXPECT_TRUE(leggi(esportato).contains(";0001-F?;"));
    // The single launch is the export's; storing the snapshot opened nothing.
    ASSERT_EQ(launcher.calls.size(), 1u) << "the file still opens";
}

TEST_F(ComandiSituazioneTest, TheClientSheetAndThePrinterSettings)
{
    gCodCliente = 123;
    const QString foglio = gPathFogli + QStringLiteral("XK000123.xls");
    // Refusing the question must leave no file and launch nothing; the same command is then
    // repeated with a yes.
    box.answer(forms::vbNo);
    s->MuSchXls->trigger();
    ASSERT_EQ(box.boxes().size(), 1u);
    EXPECT_EQ(box.lastBox().prompt, QStringLiteral("FOGLIO 'EXCEL' INESISTENTE\nLO VUOI CREARE?"));
    EXPECT_FALSE(QFile::exists(foglio));
    EXPECT_TRUE(launcher.calls.empty());

    box.answer(forms::vbYes);
    s->MuSchXls->trigger();
    EXPECT_EQ(leggi(foglio), QByteArray("\r\n")) << "one empty line";
    EXPECT_EQ(launcher.calls.size(), 1u);
    // No answer is queued here, because the sheet now exists. The two boxes counted below are the
    // earlier questions, and the two launches are the creation and this reopening.
    s->MuSchXls->trigger();
    EXPECT_EQ(box.boxes().size(), 2u) << "an existing sheet opens without a question";
    EXPECT_EQ(launcher.calls.size(), 2u);

    int stampanti = 0;
    // The handler counts how often the printer dialog is shown and closes it as cancelled, so the
    // trigger returns.
    box.onModal(QStringLiteral("frmPRT"), [&](QDialog &) {
        ++stampanti;
        return int(QDialog::Rejected);
    });
    s->Mui_prt->trigger();
    EXPECT_EQ(stampanti, 1);
}

} // namespace
