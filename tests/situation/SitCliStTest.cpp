/*
 * Checks the viewer of stored situations, SitCliSt, against files written into the operator's work
 * folder. scrivi() stores a sample for client 123, the viewer is given a client code and a file
 * prefix, and on opening it lists that client's files in cmbNome and shows the newest in its grid.
 * A file names the client's database record in identita, so several tests delete the client and
 * give his code to someone else, some through a second operator, to see that files follow the
 * record and not the code. Others cover deletion, broken or oversized files and texts that look
 * like formulas.
 */
#include "AmbienteSituazione.h"

#include "clients/CkDelCli.h"
#include "clients/GesCliC.h"
#include "clients/SchermiClienti.h"
#include "data/RecordLetto.h"
#include "platform/dao/Workspace.h"
#include "platform/grid/TextGrid.h"
#include "platform/vb/Error.h"
#include "situation/SitCliSt.h"
#include "situation/SitCliente.h"
#include "situation/engine/FileSituazione.h"
#include "support/AltroOperatore.h"
#include "support/DiscoPieno.h"
#include "support/Eventi.h"
#include "support/FakeLauncher.h"
#include "support/QStringPrinter.h"
#include "support/ScriptedDialogs.h"
#include "ui/FileCliente.h"
#include "ui/RegistroSchermi.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>
#include <optional>
#include <string>

using namespace nivaro;
using namespace testsituazione;

namespace
{

// Day number of a date in the 32-bit form that ScriviSituazione takes as the situation's final
// day.
std::int32_t giorno(int anno, int mese, int g)
{
    return static_cast<std::int32_t>(vb::DateSerial(anno, mese, g).day());
}

// Sample situation whose cells tell their own row: row 3 holds M3, Fondo 3 and 3.000,00. It names
// no client record, as identita is left unset; scrivi() fills it in, and tests of older files
// store it as it is.
SituazioneSalvata situazione(const QString &titolo, int righeDati)
{
    SituazioneSalvata s;
    s.titolo = titolo;
    // Fields go by position. After the code, the name and the two dates comes a blank one, then
    // the marriage flag, here on, the closed products flag, here off, and the net or gross label.
    s.testata = {QStringLiteral("123"),
                 QStringLiteral("ROSSI MARIO"),
                 QStringLiteral("1/1/2005"),
                 QStringLiteral("31/12/2005"),
                 QString(),
                 QStringLiteral("1"),
                 QStringLiteral("0"),
                 QStringLiteral("Lordo")};
    s.colonne = 3;
    s.colonneFisse = 1;
    s.larghezze = {1000, 2500, 1400};
    // One code for each column that is not fixed, so columns 1 and 2 get 1 and 7. The value is
    // optional because pension files have no such line.
    s.allineamenti = std::vector<int>{1, 7};
    // The captions are the first row, so a grid showing this sample has one row more than
    // righeDati.
    s.righe.push_back({QStringLiteral("MANDATO"), QStringLiteral("PRODOTTO"), QStringLiteral("SALDO")});
    for (int r = 1; r <= righeDati; ++r)
        s.righe.push_back({QStringLiteral("M%1").arg(r), QStringLiteral("Fondo %1").arg(r),
                           QStringLiteral("%1.000,00").arg(r)});
    return s;
}

class SitCliStTest : public AmbienteSituazione
{
  protected:
    // Client 123's file, naming his record unless it names another.
    QString scrivi(const QString &nome, std::int32_t fine, SituazioneSalvata s,
                   TipoSituazione tipo = TipoSituazione::Cliente)
    {
        // 0 means that no record is named. The record is looked up at this moment, so the file
        // belongs to whoever holds code 123 when it is written.
        if (s.identita == 0) s.identita = IdentitaCliente(gDbDati, 123);
        const RisultatoScrittura w = ScriviSituazione(gPathWorkOper, tipo, 123, fine, nome, s);
        // An EXPECT and not an ASSERT, because gtest's ASSERT macros can be used only in functions
        // that return void.
        EXPECT_EQ(w.esito, EsitoFileSituazione::Scritto);
        return w.percorso;
    }
};

TEST_F(SitCliStTest, ListsTheClientsFilesNewestFirstAndShowsTheFirst)
{
    // The older file is written first, so a list in the order of writing would fail the checks
    // below.
    scrivi(QStringLiteral("A1"), giorno(2005, 12, 31), situazione(QStringLiteral("VECCHIA"), 2));
    scrivi(QString(), giorno(2006, 1, 15), situazione(QStringLiteral("NUOVA"), 3));
    gCodCliente = 123;
    testsupport::ScriptedDialogs box;
    SitCliSt s;
    s.setTipo(QStringLiteral("SxC"));
    s.show();

    EXPECT_FALSE(s.Txt[1]->isEnabled());
    EXPECT_EQ(s.Txt[2]->text(), QStringLiteral("ROSSI MARIO"));
    ASSERT_EQ(s.cmbNome->count(), 2);
    // An entry is the final day with a two-digit year, a dash and the name. A file stored without
    // a name keeps the dash with nothing after it.
    EXPECT_EQ(s.cmbNome->itemText(0), QStringLiteral("15/01/06 - "));
    EXPECT_EQ(s.cmbNome->itemText(1), QStringLiteral("31/12/05 - A1"));

    EXPECT_EQ(s.windowTitle(), QStringLiteral("NUOVA"));
    EXPECT_EQ(s.lbTxt[0]->text(), QStringLiteral("1/1/2005"));
    EXPECT_EQ(s.lbTxt[1]->text(), QStringLiteral("31/12/2005"));
    EXPECT_EQ(s.lbTxt[2]->text(), QStringLiteral("Lordo"));
    EXPECT_EQ(s.lbChk[0]->text(), QStringLiteral("Married"));
    EXPECT_EQ(s.lbChk[1]->text(), QString());
    EXPECT_EQ(s.Grid1->Cols(), 3);
    EXPECT_EQ(s.Grid1->FixedCols(), 1);
    EXPECT_EQ(s.Grid1->ColWidth(1), 2500);
    // The caption row and the three data rows of NUOVA.
    EXPECT_EQ(s.Grid1->Rows(), 4);
    EXPECT_EQ(s.Grid1->TextMatrix(0, 2), QStringLiteral("SALDO"));
    EXPECT_EQ(s.Grid1->TextMatrix(1, 0), QStringLiteral("M1"));
    EXPECT_EQ(s.Grid1->TextMatrix(3, 2), QStringLiteral("3.000,00"));
    // The stored codes hold: 1 left, 7 right.
    EXPECT_EQ(s.Grid1->ColAlignment(1), 1);
    EXPECT_EQ(s.Grid1->ColAlignment(2), 7);
    EXPECT_TRUE(box.boxes().empty());

    // Choosing the other entry reads it.
    s.cmbNome->setCurrentIndex(1);
    // setCurrentIndex alone does not make QComboBox emit activated, the signal of a user's choice,
    // so it is emitted here.
    emit s.cmbNome->activated(1);
    EXPECT_EQ(s.windowTitle(), QStringLiteral("VECCHIA"));
    EXPECT_EQ(s.Grid1->Rows(), 3);
}

TEST_F(SitCliStTest, PensionFilesWithoutAlignmentLine)
{
    SituazioneSalvata f = situazione(QStringLiteral("FONDI"), 2);
    // Leaves the alignment line out of the file. The reader has to notice that and not take the
    // captions for it.
    f.allineamenti.reset();
    f.testata[kTestataMarriage].clear();
    f.testata[kTestataChiusi] = QStringLiteral("1");
    scrivi(QString(), giorno(2007, 3, 31), f, TipoSituazione::FondiPensione);
    // A client situation of the same client and the same day. With the prefix SfP the viewer must
    // leave it out, so the list has one entry.
    scrivi(QString(), giorno(2007, 3, 31), situazione(QStringLiteral("CLIENTE"), 2));
    gCodCliente = 123;
    testsupport::ScriptedDialogs box;
    SitCliSt s;
    s.setTipo(QStringLiteral("SfP"));
    s.show();
    ASSERT_EQ(s.cmbNome->count(), 1);
    EXPECT_EQ(s.windowTitle(), QStringLiteral("FONDI"));
    EXPECT_EQ(s.lbChk[0]->text(), QString());
    EXPECT_EQ(s.lbChk[1]->text(), QStringLiteral("Chiusi"));
}

TEST_F(SitCliStTest, DeletesAfterConfirmation)
{
    const QString vecchia =
        scrivi(QStringLiteral("A1"), giorno(2005, 12, 31), situazione(QStringLiteral("VECCHIA"), 2));
    const QString nuova = scrivi(QString(), giorno(2006, 1, 15), situazione(QStringLiteral("NUOVA"), 2));
    gCodCliente = 123;
    testsupport::ScriptedDialogs box;
    SitCliSt s;
    s.setTipo(QStringLiteral("SxC"));
    s.show();
    // Moves the list to the older file without reading it, so NUOVA is still on show. The question
    // and the deletion must go by the entry chosen in the list, not by the situation shown.
    s.cmbNome->setCurrentIndex(1);

    // First the refusal: the file must still be there, and the question must name the entry and
    // its date.
    box.answer(forms::vbNo);
    s.CmdRp[1]->click();
    EXPECT_TRUE(QFile::exists(vecchia));
    ASSERT_EQ(box.boxes().size(), 1u);
    EXPECT_EQ(box.lastBox().title, QStringLiteral("ELIMINAZIONE"));
    EXPECT_EQ(box.lastBox().prompt,
              QStringLiteral("CONFERMI LA CANCELLAZIONE DELLO STORICO\n\n              'A1'  del  31/12/05"));
    EXPECT_EQ(box.lastBox().icon, forms::vbQuestion);
    EXPECT_EQ(box.lastBox().defaultButton, 1);

    box.answer(forms::vbYes);
    s.CmdRp[1]->click();
    EXPECT_FALSE(QFile::exists(vecchia));
    // After the deletion the list is read again and the file that remains is shown without a
    // further choice.
    ASSERT_EQ(s.cmbNome->count(), 1);
    EXPECT_EQ(s.windowTitle(), QStringLiteral("NUOVA"));

    // The last file: the list empties, and the situation deleted is no longer shown.
    box.answer(forms::vbYes);
    s.CmdRp[1]->click();
    EXPECT_FALSE(QFile::exists(nuova));
    EXPECT_EQ(s.cmbNome->count(), 0);
    EXPECT_EQ(s.windowTitle(), QStringLiteral("SITUAZIONE PER CLIENTE MEMORIZZATA"));
    EXPECT_EQ(s.lbTxt[0]->text(), QString());
    // How many rows an emptied grid keeps is left open. What counts is that no cell still holds
    // text of the deleted situation.
    for (int r = 0; r < s.Grid1->Rows(); ++r)
        for (int c = 0; c < s.Grid1->Cols(); ++c)
            EXPECT_EQ(s.Grid1->TextMatrix(r, c), QString()) << r << "," << c;
}

TEST_F(SitCliStTest, ATypedClientIsListedBeforeAChoiceAndNoneOfThePreviousClientsFilesStays)
{
    scrivi(QStringLiteral("A1"), giorno(2005, 12, 31), situazione(QStringLiteral("VECCHIA"), 2));
    scrivi(QString(), giorno(2006, 1, 15), situazione(QStringLiteral("NUOVA"), 3));
    SituazioneSalvata paola = situazione(QStringLiteral("PAOLA"), 2);
    // Set by hand, because scrivi() would name client 123's record and use his code.
    paola.identita = IdentitaCliente(gDbDati, 124);
    ASSERT_EQ(
        ScriviSituazione(gPathWorkOper, TipoSituazione::Cliente, 124, giorno(2007, 3, 31), QString(), paola)
            .esito,
        EsitoFileSituazione::Scritto);
    // Without a code the screen opens with the code box free to type in.
    gCodCliente = 0;
    testsupport::ScriptedDialogs box;
    SitCliSt s;
    s.setTipo(QStringLiteral("SxC"));
    testapp::attiva(s);
    // Types as an operator does. Selecting the old code first makes the new one replace it instead
    // of being added to it.
    const auto digita = [&](const QString &codice) {
        s.Txt[1]->setFocus(Qt::MouseFocusReason);
        s.Txt[1]->selectAll();
        testapp::digita(codice);
    };
    digita(QStringLiteral("123"));
    // Tab leaves the box, and leaving it is what looks the client up and lists his files.
    QTest::keyClick(s.Txt[1], Qt::Key_Tab);
    QApplication::processEvents();
    ASSERT_EQ(s.cmbNome->count(), 2);
    EXPECT_EQ(s.windowTitle(), QStringLiteral("NUOVA"));

    // 124 typed and not left: the wheel over the list first lists his files and shows his newest.
    digita(QStringLiteral("124"));
    const QPointF punto = QRectF(s.cmbNome->rect()).center();
    // One notch down, sent straight to the list while 124 is still only typed. Were the lookup not
    // done first, the notch would move from 123's first file to his second and show it.
    QWheelEvent rotella(punto, s.cmbNome->mapToGlobal(punto), QPoint(), QPoint(0, -120), Qt::NoButton,
                        Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(s.cmbNome, &rotella);
    QApplication::processEvents();
    EXPECT_EQ(s.Txt[2]->text(), QStringLiteral("ROSSI PAOLA"));
    // One entry: client 123's two files have left the list together with him.
    EXPECT_EQ(s.cmbNome->count(), 1);
    EXPECT_EQ(s.windowTitle(), QStringLiteral("PAOLA"));

    // A client without saved files: nothing of the file shown before stays under his name.
    digita(QStringLiteral("200"));
    QTest::keyClick(s.Txt[1], Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(s.Txt[2]->text(), QStringLiteral("BIANCHI ANNA"));
    EXPECT_EQ(s.cmbNome->count(), 0);
    EXPECT_EQ(s.windowTitle(), QStringLiteral("SITUAZIONE PER CLIENTE MEMORIZZATA"));
    EXPECT_EQ(s.lbTxt[0]->text(), QString());
    for (int r = 0; r < s.Grid1->Rows(); ++r)
        for (int c = 0; c < s.Grid1->Cols(); ++c)
            EXPECT_EQ(s.Grid1->TextMatrix(r, c), QString()) << r << "," << c;
    // A client typed in who has no files gets an empty list and no message. Opening the screen for
    // such a client does show one, as a later test checks.
    EXPECT_TRUE(box.boxes().empty());
}

// A code typed and left for an exit by a press the mouse slid off (the box unchecked): Enter goes
// on from the code box to the name box, whichever of the two exits the press was on; it asks about
// no deletion and closes nothing.
TEST_F(SitCliStTest, EnterAfterAPressSlidOffAnExitGoesOnFromTheCodeBox)
{
    const QString file = scrivi(QString(), giorno(2006, 1, 15), situazione(QStringLiteral("NUOVA"), 2));
    // CmdRp[1] is the deletion and CmdRp[0] closes the screen. Each round uses a new screen, so
    // focus and typed code start afresh.
    for (int uscita : {1, 0}) {
        SCOPED_TRACE(uscita);
        gCodCliente = 0;
        testsupport::ScriptedDialogs box;
        SitCliSt s;
        s.setTipo(QStringLiteral("SxC"));
        testapp::attiva(s);
        s.Txt[1]->setFocus(Qt::MouseFocusReason);
        s.Txt[1]->selectAll();
        testapp::digita(QStringLiteral("123"));
        QPushButton *b = s.CmdRp[std::size_t(uscita)];
        // Press, slide off, release outside: Qt does not count this as a click, but the press has
        // already moved the focus to the button.
        QTest::mousePress(b, Qt::LeftButton);
        QTest::mouseMove(b, QPoint(-20, -20));
        QTest::mouseRelease(b, Qt::LeftButton, Qt::NoModifier, QPoint(-20, -20));
        QApplication::processEvents();
        // The point of the test: the button really has the focus, so Enter could set it off if the
        // screen did not send the key elsewhere.
        ASSERT_TRUE(b->hasFocus());
        QTest::keyClick(b, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_TRUE(s.isVisible());
        EXPECT_TRUE(s.Txt[2]->hasFocus());
        EXPECT_TRUE(box.boxes().empty());
        EXPECT_TRUE(QFile::exists(file));
    }
}

// Client 123 deleted: his saved situations of both kinds go with him, another client's stay.
TEST_F(SitCliStTest, TheClientsSavedSituationsGoWithHisDeletion)
{
    RegistraSchermiSituazione();
    const QStringList suoi = {
        scrivi(QStringLiteral("A1"), giorno(2005, 12, 31), situazione(QStringLiteral("VECCHIA"), 2)),
        scrivi(QString(), giorno(2006, 1, 15), situazione(QStringLiteral("FONDI"), 2),
               TipoSituazione::FondiPensione)};
    SituazioneSalvata altra = situazione(QStringLiteral("ALTRO"), 2);
    // 1234 begins with 123, so a deletion that compared just the start of the code would take this
    // file too.
    altra.testata[kTestataCodice] = QStringLiteral("1234");
    const RisultatoScrittura w =
        ScriviSituazione(gPathWorkOper, TipoSituazione::Cliente, 1234, giorno(2006, 1, 15), QString(), altra);
    ASSERT_EQ(w.esito, EsitoFileSituazione::Scritto);
    // A situation another client given code 123 since has stored is his, and stays.
    SituazioneSalvata nuovo = situazione(QStringLiteral("NUOVO"), 2);
    // A record number that is not client 123's current one, so this file counts as another
    // client's even though it has the same code in its name.
    nuovo.identita = IdentitaCliente(gDbDati, 123) + 1000;
    const QString delNuovo = scrivi(QStringLiteral("N1"), giorno(2006, 2, 1), nuovo);
    // The deletion is given both the code and the record: the code finds the files, the record
    // decides which of them are his.
    EXPECT_EQ(TogliFileCliente(123, IdentitaCliente(gDbDati, 123), QString()), QStringList());
    for (const QString &f : suoi)
        EXPECT_FALSE(QFileInfo::exists(f)) << f.toStdString();
    EXPECT_TRUE(QFileInfo::exists(w.percorso));
    EXPECT_TRUE(QFileInfo::exists(delNuovo));
    // One file is left under code 123, the one of the other record. The file of 1234 does not
    // count here.
    EXPECT_EQ(ElencaSituazioni(gPathWorkOper, TipoSituazione::Cliente, 123).size(), 1u);
}

// Files saved before they named the client's record: after the client's rename, and one saved under
// a group's label, both viewers list them; from their first listing they name his record, so a
// client given his code later does not get them.
TEST_F(SitCliStTest, OlderFilesStayListedAfterTheClientsRename)
{
    const long long suo = IdentitaCliente(gDbDati, 123);
    ASSERT_GT(suo, 0);
    for (const TipoSituazione tipo : {TipoSituazione::Cliente, TipoSituazione::FondiPensione}) {
        const QString prefisso = PrefissoSituazione(tipo);
        SCOPED_TRACE(prefisso.toStdString());
        // The first round leaves the client renamed, so his old name is put back before the second
        // writes its files.
        gDbDati.execute(QStringLiteral("UPDATE Clienti SET CliRagsoc = 'ROSSI MARIO' WHERE CliCodice = 123"),
                        {}, true);
        QStringList percorsi;
        for (const char *nome : {"ROSSI MARIO", "GRUPPO 3"}) {
            SituazioneSalvata v = situazione(QString::fromLatin1(nome), 2);
            v.testata[kTestataNome] = QString::fromLatin1(nome);
            if (tipo == TipoSituazione::FondiPensione) v.allineamenti.reset();
            // Written without scrivi(), which would name the record. The day grows with the files
            // already made, so ROSSI gets January 2nd and GRUPP January 3rd, and the newest comes
            // first in the list.
            const RisultatoScrittura w =
                ScriviSituazione(gPathWorkOper, tipo, 123, giorno(2006, 1, 2 + int(percorsi.size())),
                                 QString::fromLatin1(nome).left(5), v);
            ASSERT_EQ(w.esito, EsitoFileSituazione::Scritto);
            percorsi << w.percorso;
        }
        // From here on neither file carries the client's present name: one has the old one, the
        // other a group's label.
        gDbDati.execute(
            QStringLiteral("UPDATE Clienti SET CliRagsoc = 'ROSSI MARIO SPA' WHERE CliCodice = 123"), {},
            true);
        gCodCliente = 123;
        testsupport::ScriptedDialogs box;
        {
            SitCliSt s;
            s.setTipo(prefisso);
            s.show();
            QApplication::processEvents();
            EXPECT_TRUE(box.boxes().empty()) << box.lastBox().prompt.toStdString();
            ASSERT_EQ(s.cmbNome->count(), 2);
            EXPECT_EQ(s.cmbNome->itemText(0), QStringLiteral("03/01/06 - GRUPP"));
            EXPECT_EQ(s.cmbNome->itemText(1), QStringLiteral("02/01/06 - ROSSI"));
            EXPECT_EQ(s.windowTitle(), QStringLiteral("GRUPPO 3"));
            EXPECT_EQ(s.Grid1->TextMatrix(2, 1), QStringLiteral("Fondo 2"));
        }
        // Listing the files has written to them. Each must now name the client's record and still
        // be complete, with its caption and two data rows.
        for (const QString &f : percorsi) {
            const FileSituazioneLetto letto = LeggiFileSituazione(f);
            ASSERT_TRUE(letto.aperto);
            EXPECT_TRUE(letto.lettura.completa) << f.toStdString();
            EXPECT_EQ(letto.lettura.situazione.identita, suo) << f.toStdString();
            EXPECT_EQ(letto.lettura.situazione.righe.size(), 3u);
        }
        // Files left behind would join the list of the next part, which expects a single entry.
        for (const QString &f : percorsi)
            QFile::remove(f);
    }
    // A client given the code after the first listing does not get them.
    SituazioneSalvata v = situazione(QStringLiteral("VECCHIA"), 2);
    const RisultatoScrittura w = ScriviSituazione(gPathWorkOper, TipoSituazione::Cliente, 123,
                                                  giorno(2006, 1, 2), QStringLiteral("V"), v);
    ASSERT_EQ(w.esito, EsitoFileSituazione::Scritto);
    gCodCliente = 123;
    testsupport::ScriptedDialogs box;
    {
        // Opening the viewer is enough: this first listing writes the client's record into the
        // file.
        SitCliSt s;
        s.setTipo(QStringLiteral("SxC"));
        s.show();
        QApplication::processEvents();
        ASSERT_EQ(s.cmbNome->count(), 1);
    }
    gDbDati.execute(QStringLiteral("DELETE FROM Clienti WHERE CliCodice = 123"), {}, true);
    // Same code and same name as the client just deleted. Only the record number is different, so
    // it alone can keep the file away from the new client.
    gDbDati.execute(QStringLiteral("INSERT INTO Clienti (CliCodice, CliRagsoc) VALUES (123, 'ROSSI MARIO')"),
                    {}, true);
    box.answer(forms::vbOK);
    SitCliSt s;
    s.setTipo(QStringLiteral("SxC"));
    s.show();
    QApplication::processEvents();
    EXPECT_EQ(s.cmbNome->count(), 0);
    ASSERT_EQ(box.boxes().size(), 1u);
    EXPECT_EQ(box.lastBox().prompt, QStringLiteral("NESSUNA SITUAZIONE MEMORIZZATA"));
}

// The operator's saved situations of client 123; another operator deletes him and gives code 123 to
// a new client: a file naming a client's record is listed only for that record, an older file
// (naming none) for the client under its code when it was first listed, whatever its name.
class SitCliStDueOperatoriTest : public SitCliStTest
{
  protected:
    void primaDiAprire() override
    {
        // Prepares the second operator and what he will do. Nothing is deleted yet: the change
        // happens when a test calls eseguiInPausa(0), the 0 picking the first action of this list.
        altro = testsupport::AltroOperatoreSu(*fx, {[](dao::Workspace &ws) {
            // Deletion and new client are committed together, so no one sees the book without a
            // client 123 in between.
            dao::Transaction t(ws);
            ws.dati().execute(QStringLiteral("DELETE FROM Clienti WHERE CliCodice = 123"));
            ws.dati().execute(QStringLiteral("INSERT INTO Clienti (CliCodice, CliRagsoc) VALUES "
                                             "(123, 'NERI PIO')"));
            t.commit();
        }});
    }
    void TearDown() override
    {
        // The second operator ends before the fixture he was started from is taken down.
        altro.reset();
        SitCliStTest::TearDown();
    }
    // The entries the viewer lists for client 123.
    static QStringList voci()
    {
        // A new viewer is opened on each call, so the folder is read again and the result shows
        // the state of the book at that moment.
        gCodCliente = 123;
        SitCliSt s;
        s.setTipo(QStringLiteral("SxC"));
        s.show();
        QApplication::processEvents();
        QStringList v;
        for (int i = 0; i < s.cmbNome->count(); ++i)
            v << s.cmbNome->itemText(i);
        return v;
    }
    // Made before the fixture opens and released in TearDown, hence a pointer and not a plain
    // member.
    std::unique_ptr<testsupport::AltroOperatore> altro;
};

TEST_F(SitCliStDueOperatoriTest, ASavedSituationIsListedOnlyForTheClientItWasSavedFor)
{
    const long long suo = IdentitaCliente(gDbDati, 123);
    ASSERT_GT(suo, 0);
    SituazioneSalvata sua = situazione(QStringLiteral("SUA"), 2);
    sua.identita = suo;
    scrivi(QStringLiteral("SUA"), giorno(2006, 1, 4), sua);
    // Of a client deleted before, under the same code.
    SituazioneSalvata altrui = situazione(QStringLiteral("ALTRUI"), 2);
    // Belongs to no present client, as the number is not that of the record now under code 123.
    altrui.identita = suo + 1000;
    scrivi(QStringLiteral("ALTRUI"), giorno(2006, 1, 3), altrui);
    // Older files, naming no record: his name, and another's.
    const auto vecchio = [](const QString &nome, std::int32_t fine, const SituazioneSalvata &v) {
        // Stores the situation as it is, with no record named, which scrivi() would have added.
        EXPECT_EQ(ScriviSituazione(gPathWorkOper, TipoSituazione::Cliente, 123, fine, nome, v).esito,
                  EsitoFileSituazione::Scritto);
    };
    vecchio(QStringLiteral("VECCHIA"), giorno(2006, 1, 2), situazione(QStringLiteral("VECCHIA"), 2));
    // Saved under his name, naming a record in a form that is none: nobody's.
    SituazioneSalvata storpiata = situazione(QStringLiteral("STORTA"), 2);
    // A number that is easy to find again in the bytes of the file, where it is spoilt below.
    storpiata.identita = 987654321;
    const QString fileStorpiato = scrivi(QStringLiteral("STORTA"), giorno(2006, 1, 5), storpiata);
    {
        QFile f(fileStorpiato);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QByteArray testo = f.readAll();
        f.close();
        ASSERT_TRUE(testo.contains("987654321"));
        // One digit becomes a letter and the length stays the same, so the field is filled but is
        // no number. Such a file must not pass for an older one with the field missing, which
        // would be listed.
        testo.replace("987654321", "98765x321");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(testo);
    }
    SituazioneSalvata omonima = situazione(QStringLiteral("VERDI"), 2);
    omonima.testata[kTestataNome] = QStringLiteral("VERDI LUCA");
    vecchio(QStringLiteral("VERDI"), giorno(2006, 1, 1), omonima);
    testsupport::ScriptedDialogs box;
    // Of the five files three are listed, newest first. STORTA of January 5th and ALTRUI of
    // January 3rd are missing, one for its unreadable record and one for another client's. VERDI
    // shows although it was saved under a different name.
    EXPECT_EQ(voci(), (QStringList{QStringLiteral("04/01/06 - SUA"), QStringLiteral("02/01/06 - VECCHIA"),
                                   QStringLiteral("01/01/06 - VERDI")}));

    // The second operator now deletes the client and gives his code away. An empty text means that
    // it went through.
    ASSERT_EQ(altro->eseguiInPausa(0), QString());
    box.answer(forms::vbOK);
    // The two older files are gone from the list as well: the first listing wrote the deleted
    // client's record into them, so they cannot pass to the new one.
    EXPECT_EQ(voci(), QStringList());
    ASSERT_EQ(box.boxes().size(), 1u);
    EXPECT_EQ(box.lastBox().prompt, QStringLiteral("NESSUNA SITUAZIONE MEMORIZZATA"));
}

// An older file (naming no record) under code 123 in this operator's folder: it can only be of a
// client who was in the book before it named records. Another operator deletes ROSSI MARIO and
// gives 123 to VERDI LUCA: VERDI's list does not show it and it is not marked as his, whatever
// name it was saved under and whether the folder can be written.
class SitCliStVecchiTest : public SitCliStDueOperatoriTest
{
  protected:
    void primaDiAprire() override
    {
        // The same exchange as in the base class, but the new client is VERDI LUCA.
        altro = testsupport::AltroOperatoreSu(*fx, {[](dao::Workspace &ws) {
            dao::Transaction t(ws);
            ws.dati().execute(QStringLiteral("DELETE FROM Clienti WHERE CliCodice = 123"));
            ws.dati().execute(QStringLiteral("INSERT INTO Clienti (CliCodice, CliRagsoc) VALUES "
                                             "(123, 'VERDI LUCA')"));
            t.commit();
        }});
    }
};

TEST_F(SitCliStVecchiTest, AnOlderFileGoesOnlyToAClientOfTheBookBeforeItNamedRecords)
{
    const long long rossi = IdentitaCliente(gDbDati, 123);
    ASSERT_GT(rossi, 0);
    struct Caso {
        const char *nome; // the name the file was saved under
        // Whether the viewer can write into the folder while it lists, and so record whose file it
        // is.
        bool scrivibile;
    };
    const Caso casi[] = {
        {"ROSSI MARIO", true}, {"ROSSI MARIO", false}, {"GRUPPO 3", true}, {"GRUPPO 3", false}};
    // Plays one case with a freshly written file, so the cases do not affect one another. The same
    // four are played with the client living and again after his code has passed to someone else.
    const auto prova = [&](const Caso &c, bool cancellato) {
        SCOPED_TRACE(std::string(c.nome) + (c.scrivibile ? " writable" : " not writable") +
                     (cancellato ? ", deleted and made again" : ", living"));
        SituazioneSalvata v = situazione(QStringLiteral("VECCHIA"), 2);
        v.testata[kTestataNome] = QString::fromLatin1(c.nome);
        const RisultatoScrittura w = ScriviSituazione(gPathWorkOper, TipoSituazione::Cliente, 123,
                                                      giorno(2006, 1, 2), QStringLiteral("V"), v);
        ASSERT_EQ(w.esito, EsitoFileSituazione::Scritto);
        QFile f(w.percorso);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // The file's bytes before the viewer sees it, to prove later that it was not touched.
        const QByteArray prima = f.readAll();
        f.close();
        testsupport::ScriptedDialogs box;
        if (cancellato) box.answer(forms::vbOK); // nothing to list
        QStringList elencate;
        {
            // The full disk lasts just for this block. The reading and the removal that follow
            // find the folder as usual.
            std::optional<testsupport::DiscoPieno> pieno;
            if (!c.scrivibile) pieno.emplace(gPathWorkOper);
            elencate = voci();
        }
        const FileSituazioneLetto letto = LeggiFileSituazione(w.percorso);
        ASSERT_TRUE(letto.aperto);
        // Under the new client the file is neither listed nor changed by a single byte, and it
        // still names no record, whether or not the folder could be written.
        if (cancellato) {
            EXPECT_EQ(elencate, QStringList());
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), prima);
            f.close();
            EXPECT_EQ(letto.lettura.situazione.identita, 0);
        } else {
            EXPECT_EQ(elencate, QStringList{QStringLiteral("02/01/06 - V")});
            // For the living client the file is listed in either case. His record gets into it
            // only if the folder can be written, otherwise it stays at 0 and the listing goes on
            // without it.
            EXPECT_EQ(letto.lettura.situazione.identita, c.scrivibile ? rossi : 0);
        }
        QFile::remove(w.percorso);
    };
    for (const Caso &c : casi)
        prova(c, false);
    ASSERT_EQ(altro->eseguiInPausa(0), QString());
    // Makes sure that the new client has a record number of his own. With the same number the
    // second half would prove nothing.
    ASSERT_NE(IdentitaCliente(gDbDati, 123), rossi);
    for (const Caso &c : casi)
        prova(c, true);
}

TEST_F(SitCliStTest, MessagesForNoFileAndAMissingFile)
{
    gCodCliente = 123;
    testsupport::ScriptedDialogs box;
    {
        // Queued before show(), because the message comes up while the screen is opening.
        box.answer(forms::vbOK);
        SitCliSt s;
        s.setTipo(QStringLiteral("SxC"));
        s.show();
        ASSERT_EQ(box.boxes().size(), 1u);
        EXPECT_EQ(box.lastBox().prompt, QStringLiteral("NESSUNA SITUAZIONE MEMORIZZATA"));
    }

    const QString percorso =
        scrivi(QStringLiteral("X"), giorno(2006, 1, 15), situazione(QStringLiteral("T"), 2));
    gCodCliente = 123;
    SitCliSt s;
    s.setTipo(QStringLiteral("SxC"));
    s.show();
    // Removed after the viewer has listed it, so the list still offers an entry whose file is
    // gone.
    QFile::remove(percorso);
    box.answer(forms::vbOK);
    // Choosing the entry already on show reads the file again, which is how the viewer finds out
    // that it is missing.
    emit s.cmbNome->activated(0);
    EXPECT_EQ(box.lastBox().prompt,
              QStringLiteral("IL FILE \n") + percorso.toUpper() + QStringLiteral("\nNON ESISTE!"));
    box.answer(forms::vbOK);
    s.CmdRp[1]->click();
    // The three messages are no stored situation, a missing file on choosing and a missing file on
    // deleting. A question before the deletion would have been an extra one.
    EXPECT_EQ(box.boxes().size(), 3u) << "no question for a missing file";
}

TEST_F(SitCliStTest, ABrokenFileShowsWhatCameBeforeTheBreak)
{
    const QString percorso = scrivi(QString(), giorno(2006, 1, 15), situazione(QStringLiteral("T"), 2));
    QFile f(percorso);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Title and heading are whole, and the heading names client 123's record so that the file is
    // listed. The next line announces zero columns, and there the reading has to stop.
    f.write("ROTTO\r\n1;X;2/2/2006;3/3/2006;;0;1;Netto;" + QByteArray::number(IdentitaCliente(gDbDati, 123)) +
            ";\r\n0;0;\r\n");
    f.close();
    gCodCliente = 123;
    testsupport::ScriptedDialogs box;
    SitCliSt s;
    s.setTipo(QStringLiteral("SxC"));
    s.show();
    EXPECT_TRUE(box.boxes().empty());
    EXPECT_EQ(s.windowTitle(), QStringLiteral("ROTTO"));
    EXPECT_EQ(s.lbTxt[0]->text(), QStringLiteral("2/2/2006"));
    // The seventh field of the heading is 1, so even the flags before the break are shown.
    EXPECT_EQ(s.lbChk[1]->text(), QStringLiteral("Chiusi"));
}

TEST_F(SitCliStTest, SpreadsheetOpensTheShownFile)
{
    const QString percorso = scrivi(QString(), giorno(2006, 1, 15), situazione(QStringLiteral("T"), 2));
    gCodCliente = 123;
    testsupport::ScriptedDialogs box;
    testsupport::FakeLauncher launcher;
    SitCliSt s;
    s.setTipo(QStringLiteral("SxC"));
    s.show();
    s.cmdExcel->click();
    ASSERT_EQ(launcher.calls.size(), 1u);
    // The file itself is handed over to be opened, not a copy or an export made for the purpose.
    EXPECT_EQ(launcher.calls[0].program, percorso);
}

// The spreadsheet button with no file to open: a client with none saved, or the shown one removed
// meanwhile. The box says the file is not there; nothing is started and nothing is written.
TEST_F(SitCliStTest, SpreadsheetWithNoFileSaysItIsNotThereAndWritesNothing)
{
    for (const bool salvato : {false, true}) {
        SCOPED_TRACE(salvato ? "the shown file removed" : "no file saved");
        const QString percorso =
            salvato ? scrivi(QString(), giorno(2006, 1, 15), situazione(QStringLiteral("T"), 2)) : QString();
        gCodCliente = 123;
        testsupport::ScriptedDialogs box;
        testsupport::FakeLauncher launcher;
        // Only the client without files gets a message on opening, and only then is an answer
        // waiting for it.
        if (!salvato) box.answer(forms::vbOK); // "NESSUNA SITUAZIONE MEMORIZZATA"
        SitCliSt s;
        s.setTipo(QStringLiteral("SxC"));
        s.show();
        // With nothing listed there is no file name to give, so the message names the path up to
        // the client's code: the prefix and the code in six digits, SxC000123.
        const QString atteso = salvato ? percorso : gPathWorkOper + QStringLiteral("SxC000123");
        if (salvato) QFile::remove(percorso);
        // Taken after the removal and before the click, so any file the button created would show
        // up as a difference.
        const QStringList prima = QDir(gPathWorkOper).entryList(QDir::Files);
        box.answer(forms::vbOK);
        s.cmdExcel->click();
        EXPECT_TRUE(launcher.calls.empty());
        EXPECT_EQ(box.lastBox().prompt,
                  QStringLiteral("IL FILE \n") + atteso.toUpper() + QStringLiteral("\nNON ESISTE!"));
        EXPECT_FALSE(box.lastBox().prompt.contains(QStringLiteral("SCRITTO")));
        EXPECT_EQ(QDir(gPathWorkOper).entryList(QDir::Files), prima);
    }
}

// Texts a spreadsheet would run as formulas (or read as quoted), stored by the situation: the
// file opens in LibreOffice with no formula in it, and the viewer shows each text as it was.
const QString kOstili[] = {
    QStringLiteral("=1+2*3"),
    QStringLiteral("+1+1"),
    QStringLiteral("-1+1"),
    QStringLiteral("@SUM(A1:A2)"),
    QStringLiteral("=HYPERLINK(\"http://x.invalid/\",\"clic\")"),
    QStringLiteral("\"=1+1\""),
    QStringLiteral("'=1+1"),
    QStringLiteral("''-2+2"),
    QStringLiteral("'"),
    QStringLiteral("'ABC"),
    QStringLiteral("-5"),
    QStringLiteral("-1.234,56"),
    QStringLiteral("+3%"),
    QStringLiteral("="),
    QStringLiteral("-"),
};

// The files converted by LibreOffice headless as the spreadsheet opens them, in one start of it (its
// first start on a new profile is most of the time); empty when LibreOffice is not installed.
QList<QByteArray> ComeLiApreLibreOffice(const testsupport::TempDir &dir, const QStringList &csv)
{
    const QString soffice = QStringLiteral("/usr/lib/libreoffice/program/soffice");
    // No program, no result: the caller takes the empty list as the sign to skip.
    if (!QFileInfo(soffice).isExecutable()) return {};
    QProcess office;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Home folder and user profile both lie in the test's own folder, so the conversion neither
    // reads nor changes the settings of whoever runs the test.
    env.insert(QStringLiteral("HOME"), dir.path());
    office.setProcessEnvironment(env);
    office.setProcessChannelMode(QProcess::MergedChannels);
    // The import filter is told the semicolon, character 59, as the separator and the double
    // quote, 34, as the text delimiter. All files go on one command line, so a single start
    // converts them.
    office.start(
        soffice,
        QStringList{QStringLiteral("-env:UserInstallation=file://") + dir.file(QStringLiteral("profilo")),
                    QStringLiteral("--headless"), QStringLiteral("--infilter=CSV:59,34,1,1"),
                    QStringLiteral("--convert-to"), QStringLiteral("fods"), QStringLiteral("--outdir"),
                    dir.path()} +
            csv);
    EXPECT_TRUE(office.waitForFinished(600000)) << "a loaded machine starting its first office";
    const QByteArray uscita = office.readAll();
    QList<QByteArray> risultati;
    for (const QString &file : csv) {
        // The converted file takes the base name of its source, so two sources with the same base
        // name would end up in the same file.
        QFile fods(dir.file(QFileInfo(file).completeBaseName() + QStringLiteral(".fods")));
        EXPECT_TRUE(fods.open(QIODevice::ReadOnly)) << uscita.toStdString();
        risultati.push_back(fods.readAll());
    }
    return risultati;
}

TEST_F(SitCliStTest, TextsThatLookLikeFormulasAreStoredAsTextAndShownAsTheyWere)
{
    SituazioneSalvata s = situazione(QStringLiteral("=TITOLO()"), 0);
    s.testata[kTestataNome] = QStringLiteral("=1+2*3");
    s.testata[kTestataNettoLordo] = QStringLiteral("@Netto");
    // Each text stands once in the fixed column and once in an ordinary one, as both must be
    // protected. The x closes the row with something harmless.
    for (const QString &testo : kOstili)
        s.righe.push_back({testo, testo, QStringLiteral("x")});
    const QString percorso = scrivi(QStringLiteral("OSTILE"), giorno(2006, 1, 15), s);

    QFile f(percorso);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Kept in memory because the file is overwritten further down, while the spreadsheet check
    // still needs this version.
    const QByteArray dati = f.readAll();
    // The protection is an apostrophe put in front, and title and heading get it as well as the
    // cells.
    EXPECT_TRUE(dati.startsWith("'=TITOLO()\r\n123;'=1+2*3;")) << dati.left(100).toStdString();
    EXPECT_TRUE(dati.contains("\r\n'=1+2*3;'=1+2*3;x;\r\n"));
    EXPECT_TRUE(dati.contains("\r\n'\"=1+1\";"));
    EXPECT_TRUE(dati.contains("\r\n''=1+1;")) << "an apostrophe already there is kept behind another";
    // Here the apostrophe stands before a harmless text and no second one is added. The reader
    // therefore cannot take off every leading apostrophe: this one belongs to the text and has to
    // come back.
    EXPECT_TRUE(dati.contains("\r\n'ABC;'ABC;x;\r\n"));
    EXPECT_TRUE(dati.contains("\r\n-1.234,56;-1.234,56;x;\r\n")) << "numbers stay numbers";

    gCodCliente = 123;
    testsupport::ScriptedDialogs box;
    SitCliSt v;
    v.setTipo(QStringLiteral("SxC"));
    v.show();
    EXPECT_TRUE(box.boxes().empty());
    EXPECT_EQ(v.windowTitle(), QStringLiteral("=TITOLO()"));
    EXPECT_EQ(v.lbTxt[2]->text(), QStringLiteral("@Netto"));
    ASSERT_EQ(v.Grid1->Rows(), int(std::size(kOstili)) + 1);
    for (int r = 1; r < v.Grid1->Rows(); ++r) {
        // Row 0 holds the captions, so row r shows text r - 1.
        SCOPED_TRACE(kOstili[r - 1].toStdString());
        EXPECT_EQ(v.Grid1->TextMatrix(r, 0), kOstili[r - 1]);
        EXPECT_EQ(v.Grid1->TextMatrix(r, 1), kOstili[r - 1]);
    }

    // A file written before the texts were protected reads as it always did.
    QFile vecchio(percorso);
    ASSERT_TRUE(vecchio.open(QIODevice::WriteOnly));
    // An older file of two columns, with no record in the heading, no alignment line and nothing
    // protected. Its texts must be shown just as they stand, apostrophes included.
    vecchio.write("VECCHIA\r\n123;ROSSI;1/1/2005;31/12/2005;;0;0;Netto;\r\n2;0;900;900;\r\n"
                  "A;B;\r\n=1+2*3;'ABC;\r\n'x;-5;\r\n");
    vecchio.close();
    emit v.cmbNome->activated(0);
    ASSERT_EQ(v.Grid1->Rows(), 3);
    EXPECT_EQ(v.Grid1->TextMatrix(1, 0), QStringLiteral("=1+2*3"));
    EXPECT_EQ(v.Grid1->TextMatrix(1, 1), QStringLiteral("'ABC"));
    EXPECT_EQ(v.Grid1->TextMatrix(2, 0), QStringLiteral("'x"));

    // LibreOffice, where installed, evaluates the old file and takes the new one as text.
    testsupport::TempDir dir;
    const QString nuovo = dir.file(QStringLiteral("nuovo.csv"));
    const QString prima = dir.file(QStringLiteral("prima.csv"));
    // By now percorso holds the older file, so this copy is the unprotected one. The protected
    // version is written from the bytes kept in dati.
    ASSERT_TRUE(QFile::copy(percorso, prima));
    {
        QFile n(nuovo);
        ASSERT_TRUE(n.open(QIODevice::WriteOnly));
        n.write(dati);
    }
    const QList<QByteArray> xml = ComeLiApreLibreOffice(dir, {nuovo, prima});
    // The checks above have already run at this point. Only the comparison with the spreadsheet is
    // left out.
    if (xml.isEmpty()) GTEST_SKIP() << "LibreOffice is not installed";
    const QByteArray &xmlNuovo = xml[0];
    const QByteArray &xmlPrima = xml[1];
    EXPECT_FALSE(xmlNuovo.contains("table:formula")) << xmlNuovo.toStdString();
    EXPECT_TRUE(xmlNuovo.contains("<text:p>&apos;=1+2*3</text:p>"));
    // A negative number has to stay a number in the spreadsheet. Protecting whatever starts with a
    // minus would turn it into text.
    EXPECT_TRUE(xmlNuovo.contains("office:value-type=\"float\" office:value=\"-5\""));
    // The counter-check: the unprotected file does give a formula, so finding none in the other
    // one means something.
    EXPECT_TRUE(xmlPrima.contains("table:formula")) << "the check can see a formula";
}

// A file under the size cap makes the viewer hold no more than a bounded grid: blank lines are
// no rows, and a grid too large for any situation is refused with a message.
TEST_F(SitCliStTest, BlankLinesAreSkippedAndAGridTooLargeIsRefused)
{
    // Start of a file with 255 columns, none of them fixed, followed by 255 widths and a caption
    // row. It names the client's record, so the viewer lists it whatever rows are added.
    QByteArray testa("TROPPE\r\n123;ROSSI;1/1/2005;31/12/2005;;0;0;Netto;" +
                     QByteArray::number(IdentitaCliente(gDbDati, 123)) + ";\r\n255;0;");
    for (int c = 0; c < 255; ++c)
        testa += "100;";
    testa += "\r\nH1;H2;\r\n";
    const QString percorso = scrivi(QString(), giorno(2006, 1, 15), situazione(QStringLiteral("T"), 2));
    // Replaces the whole content under the same path, so the entry in the viewer's list stays
    // valid and choosing it again reads the new bytes.
    const auto riscrivi = [&](const QByteArray &dati) {
        QFile f(percorso);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(dati);
    };
    // 1.9 million blank lines: 3.8 MB, under the byte cap.
    riscrivi(testa + QByteArray(1900000, '\n').replace("\n", "\r\n").left(3800000) + "a;b;\r\n\r\nc;\r\n");
    // Keeps the case honest: over the byte cap the file would be refused for its size and the
    // blank lines would never be tried.
    ASSERT_LT(QFileInfo(percorso).size(), kMaxByteSituazione);
    gCodCliente = 123;
    testsupport::ScriptedDialogs box;
    SitCliSt v;
    v.setTipo(QStringLiteral("SxC"));
    v.show();
    EXPECT_TRUE(box.boxes().empty()) << box.lastBox().prompt.toStdString();
    EXPECT_EQ(v.windowTitle(), QStringLiteral("TROPPE"));
    EXPECT_EQ(v.Grid1->Cols(), 255);
    ASSERT_EQ(v.Grid1->Rows(), 3);
    EXPECT_EQ(v.Grid1->TextMatrix(1, 1), QStringLiteral("b"));
    EXPECT_EQ(v.Grid1->TextMatrix(2, 0), QStringLiteral("c"));

    // Rows of empty cells: as many as the grid may hold are read, one more is refused.
    const std::int64_t righe = kMaxCelleSituazione / 255;
    QByteArray piena = testa;
    // Starts from 1 because the caption row counts as a row of the grid. With righe rows of 255
    // cells the total is the largest that fits under the cell cap.
    for (std::int64_t r = 1; r < righe; ++r)
        piena += ";\r\n";
    riscrivi(piena);
    emit v.cmbNome->activated(0);
    EXPECT_TRUE(box.boxes().empty()) << box.lastBox().prompt.toStdString();
    // The largest grid allowed is read in full and without a message.
    EXPECT_EQ(v.Grid1->Rows(), int(righe));

    riscrivi(piena + ";\r\n");
    // Put there by hand, so that a refused file which still set its own title would be noticed.
    v.setWindowTitle(QStringLiteral("PRIMA"));
    box.answer(forms::vbOK);
    emit v.cmbNome->activated(0);
    ASSERT_EQ(box.boxes().size(), 1u);
    EXPECT_EQ(box.lastBox().prompt, MessaggioTroppoGrande(percorso));
    EXPECT_EQ(box.lastBox().prompt,
              QStringLiteral("IL FILE \n") + percorso.toUpper() + QStringLiteral("\nE' TROPPO GRANDE!"));
    EXPECT_EQ(v.windowTitle(), QStringLiteral("PRIMA")) << "nothing of the file is shown";
    // The rows of the grid read before are gone too, so the refusal does not leave the earlier
    // figures on show.
    EXPECT_EQ(v.Grid1->Rows(), 2);

    // Over the byte cap: the same message.
    riscrivi(testa + QByteArray(kMaxByteSituazione, ' '));
    // The blanks alone come to the byte cap, and the opening lines before them push the file over
    // it.
    box.answer(forms::vbOK);
    emit v.cmbNome->activated(0);
    ASSERT_EQ(box.boxes().size(), 2u);
    EXPECT_EQ(box.lastBox().prompt, MessaggioTroppoGrande(percorso));
}

} // namespace

namespace
{

// Client 123's deletion on his record, and another copy that, while the deletion says his sheet
// could not be moved, gives code 123 to a new client and stores that client's situation: the
// deletion removes only the deleted client's stored situations.
class SitCliStCancellazioneTest : public SitCliStTest
{
  protected:
    void primaDiAprire() override
    {
        // Forked before the work folder is set: his is the same.
        altro = testsupport::AltroOperatoreSu(*fx, {[this](dao::Workspace &ws) {
            // The new client is committed before his situation is stored, since the situation
            // needs the number of his record.
            dao::Transaction t(ws);
            ws.dati().execute(
                QStringLiteral("INSERT INTO Clienti (CliCodice, CliRagsoc) VALUES (123, 'NERI PIO')"));
            t.commit();
            SituazioneSalvata s = situazione(QStringLiteral("NERI"), 2);
            s.testata[kTestataNome] = QStringLiteral("NERI PIO");
            s.identita = IdentitaCliente(ws.dati(), 123);
            // A failed write is thrown and not checked with a gtest macro: this runs in the forked
            // copy, whose failed checks would not reach the test.
            if (ScriviSituazione(cartella.file(QStringLiteral("work")) + QLatin1Char('/'),
                                 TipoSituazione::Cliente, 123, giorno(2006, 2, 1), QStringLiteral("NERI"), s)
                    .esito != EsitoFileSituazione::Scritto)
                throw vb::RuntimeError{75, QStringLiteral("situazione non scritta")};
        }});
    }
    void TearDown() override
    {
        // The screen goes first, while the other operator and the fixture it works on are still
        // there.
        schermo.reset();
        altro.reset();
        SitCliStTest::TearDown();
    }
    std::unique_ptr<testsupport::AltroOperatore> altro;
    // Held by the fixture and not by the test body, so TearDown releases it in the right order
    // even when an ASSERT ends the test early.
    std::unique_ptr<GesCliC> schermo;
};

TEST_F(SitCliStCancellazioneTest, LaCancellazioneTogliSoloLeSituazioniDelClienteCancellato)
{
    RegistraSchermiSituazione();
    RegistraSchermiClienti();
    const QString sua =
        scrivi(QStringLiteral("SUA"), giorno(2006, 1, 4), situazione(QStringLiteral("SUA"), 2));
    // His sheet cannot be moved aside (the place it goes is taken by a folder).
    gPathFogli = cartella.file(QStringLiteral("fogli/"));
    QDir().mkpath(gPathFogli);
    // An empty file where the client's sheet is expected, so that the deletion has something to
    // move.
    QFile foglio(PercorsoFoglioCliente(123));
    ASSERT_TRUE(foglio.open(QIODevice::WriteOnly));
    foglio.close();
    // A folder already standing under the target name makes the move fail, which brings up the
    // message the test needs as its moment to step in.
    QDir().mkpath(DocumentoCancellato(foglio.fileName(), IdentitaCliente(gDbDati, 123)));

    gCodCliente = 123;
    schermo.reset(static_cast<GesCliC *>(Schermi().crea(Schermo::GesCliC)));
    schermo->show();
    QApplication::processEvents();
    testsupport::AzioneSulBox box;
    // Boxes are counted from 0: the action runs at the second one, the message about the sheet,
    // when the client has been confirmed for deletion and his files are still to be dealt with.
    box.prima = 1;
    box.azione = [&] { EXPECT_EQ(altro->esegui(0), QString()); };
    // The answers are used in order, Yes to the deletion and then OK to the message.
    box.answer(forms::vbYes);
    box.answer(forms::vbOK);
    // Presses the first button of the check dialog and passes on the result the dialog gives
    // itself.
    box.onModal(QStringLiteral("CkDelCli"), [](QDialog &d) {
        static_cast<CkDelCli &>(d).Command1[0]->click();
        return d.result();
    });
    schermo->CmdI[2]->click();
    // Two boxes and no more: the new client's arrival in the middle raises no message of its own.
    ASSERT_EQ(box.boxes().size(), 2u);
    EXPECT_TRUE(
        box.boxes()[1].prompt.startsWith(QStringLiteral("IMPOSSIBILE SPOSTARE I DOCUMENTI DEL CLIENTE 123")))
        << box.boxes()[1].prompt.toStdString();
    EXPECT_FALSE(QFileInfo::exists(sua));
    const auto voci = ElencaSituazioni(gPathWorkOper, TipoSituazione::Cliente, 123);
    // What is left under code 123 is the file stored by the new client while the deletion was
    // still running. Removing by code alone would have taken it along with the old one.
    ASSERT_EQ(voci.size(), 1u);
    EXPECT_EQ(voci[0].voce, QStringLiteral("01/02/06 - NERI"));
}

} // namespace
