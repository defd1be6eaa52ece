// The base-data panel of a pension fund over a stand-in screen body: what it shows (the password
// masked until its button is held), confirming notes and amounts (checked, stored together or not
// at all), discarding what was typed, and the mandate editor with the refresh it hands back.
#include "../data/AmbienteDati.h"
#include "support/AltroOperatore.h"
#include "support/QStringPrinter.h"

#include "common/Globali.h"
#include "data/CancellaMandati.h"
#include "pensions/PannelloDatiBase.h"
#include "platform/vb/MsgBox.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

using namespace nivaro;

namespace
{

// Puts the panel into a plain dialog, with one line edit standing where the grid would be. Its two
// callbacks are wired in SetUp: one records gDatiModificati each time the panel reports a change,
// the other gives the focus back to the line edit. A test opens the panel on a mandate with
// apriSu, edits it, presses a button and reads the stored rows back with riga and note. M1 has
// notes and amounts; M2 has no notes and no row in FondiPensione, and covers the empty case.
class PannelloDatiBaseTest : public testdati::AmbienteDati
{
  protected:
    void SetUp() override
    {
        AmbienteDati::SetUp();
        // Called after the base fixture is ready and before apri, so that a derived fixture can
        // start its second operator while this process has no database file open; an SQLite
        // connection must not be carried across a fork.
        primaDiAprire();
        apri();
        esegui(QStringLiteral(
            "INSERT INTO Mandati (ManMandato, ManPercorso, ManSito, ManUId, ManPassWd, ManPeriodo, "
            "ManTipoPeriodo, ManNote) VALUES ('M1', 'AZIONARIO', 'www.fondo.it', 'mario', 'segreta', 6, 2, "
            "'NOTA'), ('M2', NULL, NULL, NULL, NULL, 0, 0, NULL)"));
        esegui(QStringLiteral("INSERT INTO FondiPensione (FpMandato, FpImporto1, FpImporto2, FpImporto3, "
                              "FpImporto4, FpImporto5, FpImporto6, FpImporto7, FpImporto8) VALUES "
                              "('M1', 1200.5, 0, 0, 0, 30000, 0, 0, 0)"));
        schermo = std::make_unique<QDialog>();
        schermo->resize(900, 700);
        griglia = new QLineEdit(schermo.get());
        pannello = new PannelloDatiBase(schermo.get());
        // Keeps the value of the flag at the moment of the call, so the vector shows how often the
        // screen was told and that the flag was already set.
        pannello->riceviModifiche = [this] { modifiche.push_back(gDatiModificati); };
        pannello->dopoChiusura = [this] { griglia->setFocus(); };
        schermo->show();
        QApplication::processEvents();
    }
    // Runs before this process opens the files.
    virtual void primaDiAprire() {}
    void TearDown() override
    {
        // The dialog goes before the base fixture's own clean-up. It owns griglia and pannello as
        // their parent, so neither pointer may be used after this.
        schermo.reset();
        AmbienteDati::TearDown();
    }
    void apriSu(const char *mandato)
    {
        // The code must be set first: LeggiDatiBase takes no argument and reads the mandate named
        // in gCodMandato. The panel's own apriSu then shows what was read.
        gCodMandato = QString::fromLatin1(mandato);
        pannello->LeggiDatiBase();
        pannello->apriSu(QStringLiteral("Fondo  ") + gCodMandato + QStringLiteral("  FONDO ALFA"),
                         QStringLiteral("01/02/2020"), 120, 100, 0);
        QApplication::processEvents();
    }
    QStringList importi() const
    {
        QStringList c;
        for (QLineEdit *b : pannello->TxtImporti)
            c << b->text();
        return c;
    }
    QString riga(const QString &mandato)
    {
        dao::Recordset rs = gDbWork.openRecordset(
            QStringLiteral("SELECT FpImporto1, FpImporto2, FpImporto3, FpImporto4, FpImporto5, FpImporto6, "
                           "FpImporto7, FpImporto8 FROM FondiPensione WHERE FpMandato = ?"),
            dao::RecordsetType::Snapshot, {mandato});
        // A missing row is told apart from a row of zeros, which reads 0 0 0 0 0 0 0 0; the tests
        // on M2 depend on the difference.
        if (rs.eof()) return QStringLiteral("(nessuna)");
        QStringList c;
        for (int i = 0; i < 8; ++i)
            c << QString::number(rs.field(i).toDouble());
        return c.join(QLatin1Char(' '));
    }
    QString note(const QString &mandato)
    {
        dao::Recordset rs =
            gDbWork.openRecordset(QStringLiteral("SELECT ManNote FROM Mandati WHERE ManMandato = ?"),
                                  dao::RecordsetType::Snapshot, {mandato});
        // NULL is told apart from an empty text. The mandate must exist, as the field is read
        // without testing eof.
        return rs.field(0).isNull() ? QStringLiteral("NULL") : rs.field(0).toString();
    }
    static void premi(QAbstractButton *b)
    {
        QTest::mouseClick(b, Qt::LeftButton);
        QApplication::processEvents();
    }

    testsupport::ScriptedDialogs dialoghi;
    std::unique_ptr<QDialog> schermo;
    QLineEdit *griglia = nullptr;
    PannelloDatiBase *pannello = nullptr;
    std::vector<int> modifiche;
};

TEST_F(PannelloDatiBaseTest, ShowsTheBaseDataWithThePasswordMasked)
{
    apriSu("M1");
    EXPECT_TRUE(pannello->isVisible());
    EXPECT_FALSE(griglia->isEnabled()) << "the screen body takes no input meanwhile";
    EXPECT_TRUE(pannello->TxtNote->hasFocus());
    EXPECT_EQ(pannello->lbNoteTit->text(), "Fondo  M1  FONDO ALFA");
    QStringList etichette;
    for (QLabel *l : pannello->lbBase)
        etichette << l->text();
    // The labels in order: site, user, password, start date, path, frequency. The date is the
    // argument given to apriSu; the others come from Mandati, where period 6 with type 2 gives 6
    // MESI.
    EXPECT_EQ(etichette, (QStringList{"www.fondo.it", "mario", PannelloDatiBase::kMaschera, "01/02/2020",
                                      "AZIONARIO", "6 MESI"}));
    EXPECT_EQ(importi(), (QStringList{"1200,5", "0", "0", "0", "30000", "0", "0", "0"}));
    EXPECT_EQ(pannello->TxtNote->toPlainText(), "NOTA");

    QTest::mousePress(pannello->cmdMostra, Qt::LeftButton);
    EXPECT_EQ(pannello->lbBase[2]->text(), "segreta") << "shown while held";
    const QImage visibile = pannello->grab().toImage();
    QTest::mouseRelease(pannello->cmdMostra, Qt::LeftButton);
    EXPECT_EQ(pannello->lbBase[2]->text(), PannelloDatiBase::kMaschera);
    EXPECT_NE(pannello->grab().toImage(), visibile) << "the grab changes back to the mask";

    // A mandate without a row: blank boxes; no frequency although the previous one had one.
    apriSu("M2");
    // A blank, not 0, marks amounts never stored. The panel was still open on M1, so this also
    // shows that nothing of M1 is left in the boxes.
    EXPECT_EQ(importi(), QStringList(8, QStringLiteral(" ")));
    EXPECT_EQ(pannello->lbBase[5]->text(), QString());
    EXPECT_EQ(pannello->lbBase[2]->text(), " ") << "no password: nothing to mask";

    premi(pannello->cmdNoteMand[3]);
    EXPECT_FALSE(pannello->isVisible());
    EXPECT_TRUE(griglia->isEnabled());
    EXPECT_TRUE(griglia->hasFocus());
    EXPECT_EQ(riga(QStringLiteral("M2")), "(nessuna)") << "USCITA stores nothing";
    EXPECT_TRUE(modifiche.empty());
}

TEST_F(PannelloDatiBaseTest, ConfirmStoresNotesAndAmountsAndHandsTheRefreshOver)
{
    apriSu("M2");
    // The box of empty notes holds one blank and the typing goes in before it, hence the stored
    // text with a blank at its end.
    QTest::keyClicks(pannello->TxtNote, QStringLiteral("da rivedere"));
    premi(pannello->cmdNoteMand[0]);
    EXPECT_EQ(riga(QStringLiteral("M2")), "0 0 0 0 0 0 0 0") << "a row of zeros from blank boxes";
    EXPECT_EQ(note(QStringLiteral("M2")), "DA RIVEDERE ")
        << "typed in upper case before the blank of empty notes";
    EXPECT_EQ(modifiche, (std::vector<int>{1}));
    EXPECT_FALSE(pannello->isVisible());
    EXPECT_TRUE(griglia->hasFocus());

    apriSu("M1");
    pannello->TxtImporti[1]->setText(QStringLiteral("250,75"));
    // An emptied box counts as 0. The second amount becomes 250.75, typed with a comma, and the
    // others keep what was read.
    pannello->TxtImporti[6]->setText(QString());
    premi(pannello->cmdNoteMand[0]);
    EXPECT_EQ(riga(QStringLiteral("M1")), "1200.5 250.75 0 0 30000 0 0 0");
    EXPECT_EQ(modifiche.size(), 2u);
}

TEST_F(PannelloDatiBaseTest, ANonNumberOrAFailedWriteStoresNothing)
{
    apriSu("M1");
    pannello->TxtNote->setPlainText(QStringLiteral("CAMBIATA"));
    // The minus sign in the middle makes it no number. One wrong amount stops the whole save, so
    // the changed notes are not stored either.
    pannello->TxtImporti[5]->setText(QStringLiteral("12-3"));
    dialoghi.answer(vb::vbOK);
    premi(pannello->cmdNoteMand[0]);
    ASSERT_EQ(dialoghi.boxes().size(), 1u);
    EXPECT_EQ(dialoghi.lastBox().prompt, "IMPORTO NON VALIDO");
    EXPECT_TRUE(pannello->TxtImporti[5]->hasFocus());
    EXPECT_TRUE(pannello->isVisible()) << "what was typed stays to be mended";
    EXPECT_EQ(note(QStringLiteral("M1")), "NOTA");

    pannello->TxtImporti[5]->setText(QStringLiteral("7"));
    // M1 already has a row, so its amounts are saved by an UPDATE and the trigger refuses it. The
    // notes are in another table that would accept the write; finding them unchanged proves that
    // the two stand or fall together.
    esegui(QStringLiteral("CREATE TRIGGER rifiuta BEFORE UPDATE ON FondiPensione BEGIN "
                          "SELECT RAISE(ABORT, 'scrittura rifiutata'); END"));
    dialoghi.answer(vb::vbOK);
    premi(pannello->cmdNoteMand[0]);
    ASSERT_EQ(dialoghi.boxes().size(), 2u);
    EXPECT_TRUE(dialoghi.lastBox().prompt.startsWith("DATI DEL FONDO NON MEMORIZZATI\n"));
    EXPECT_EQ(note(QStringLiteral("M1")), "NOTA") << "the notes are not stored without the amounts";
    EXPECT_EQ(riga(QStringLiteral("M1")), "1200.5 0 0 0 30000 0 0 0");
    EXPECT_TRUE(pannello->isVisible());
    EXPECT_TRUE(modifiche.empty());

    // The mandate deleted meanwhile, as every mandate deletion does it.
    CancellaMandati(gDbDati, SceltaMandati::mandato(QStringLiteral("M1")));
    // The panel is still open with its data, but the mandate is gone: the confirm says so and
    // reports no change to the screen.
    dialoghi.answer(vb::vbOK);
    premi(pannello->cmdNoteMand[0]);
    EXPECT_EQ(dialoghi.lastBox().prompt, "MANDATO M1 INESISTENTE: DATI NON MEMORIZZATI");
    EXPECT_TRUE(modifiche.empty());
}

TEST_F(PannelloDatiBaseTest, RestoreDiscardsWhatWasTyped)
{
    apriSu("M1");
    pannello->TxtNote->setPlainText(QStringLiteral("ALTRO"));
    pannello->TxtImporti[0]->setText(QStringLiteral("9"));
    premi(pannello->cmdNoteMand[1]);
    EXPECT_EQ(pannello->TxtNote->toPlainText(), "NOTA");
    EXPECT_EQ(importi()[0], "1200,5");
    EXPECT_TRUE(pannello->isVisible());
    EXPECT_TRUE(pannello->TxtNote->hasFocus());
}

TEST_F(PannelloDatiBaseTest, TheMandateEditorsSavedChangeShowsAtOnce)
{
    apriSu("M1");
    // A leftover date, to see that the panel clears it before the editor opens.
    gDataDal = 12345;
    // This function stands for the editor and runs inside the click below, so it must be
    // registered first. It changes the path, moves gCodMandato to another mandate and raises the
    // flag; the panel has to put its own code back and read M1 again, or the label would keep
    // AZIONARIO.
    dialoghi.onModal(QStringLiteral("GesMand1"), [&](QDialog &) {
        EXPECT_EQ(gCodMandato, "M1");
        EXPECT_EQ(gDataDal, 0) << "no proposed purchase date";
        esegui(QStringLiteral("UPDATE Mandati SET ManPercorso = 'PRUDENTE' WHERE ManMandato = 'M1'"));
        gCodMandato = QStringLiteral("ALTRO");
        gDatiModificati = 1;
        return int(QDialog::Accepted);
    });
    premi(pannello->cmdNoteMand[2]);
    EXPECT_EQ(dialoghi.modalsShown().size(), 1u);
    EXPECT_EQ(modifiche, (std::vector<int>{1})) << "the screen revalues and rebuilds its grid";
    EXPECT_EQ(gCodMandato, "M1");
    EXPECT_EQ(pannello->lbBase[4]->text(), "PRUDENTE");
    EXPECT_TRUE(pannello->isVisible());
}

TEST_F(PannelloDatiBaseTest, PlacedUnderTheRowOrAboveWhenThereIsNoRoom)
{
    gCodMandato = QStringLiteral("M1");
    pannello->LeggiDatiBase();
    // The first number is the top wanted below the row, the second the line the panel must end at
    // when it goes above. At 120 it fits in the 700-pixel screen. At 670 only 30 pixels remain, so
    // the bottom is set at 650 and y is 650 less the height.
    pannello->apriSu(QStringLiteral("T"), QString(), 120, 100, 0);
    EXPECT_EQ(pannello->y(), 120);
    pannello->apriSu(QStringLiteral("T"), QString(), 670, 650, 0);
    EXPECT_EQ(pannello->y(), 650 - pannello->height());
}

// Each value is the index of a step in the list given to AltroOperatoreSu, so the order here and
// there must stay the same.
enum PassoFondo { CambiaNote, CambiaImporti, InserisceImporti, SostituisceM2 };

// Another operator, as a process of his own, on the notes and amounts of M1 and M2.
class DueOperatoriDatiBaseTest : public PannelloDatiBaseTest
{
  protected:
    void primaDiAprire() override
    {
        const auto scrive = [](const char *sql) { return testsupport::ScriveSql(dao::Role::Dati, sql); };
        altro = testsupport::AltroOperatoreSu(
            *fx,
            {scrive("UPDATE Mandati SET ManNote = 'NOTA DI B' WHERE ManMandato = 'M1'"),
             scrive("UPDATE FondiPensione SET FpImporto1 = 999 WHERE FpMandato = 'M1'"),
             scrive("INSERT INTO FondiPensione (FpMandato, FpImporto1, FpImporto2, FpImporto3, FpImporto4, "
                    "FpImporto5, FpImporto6, FpImporto7, FpImporto8) VALUES ('M2', 5, 0, 0, 0, 0, 0, 0, 0)"),
             // M2 deleted and made again under its code, as it was: another mandate.
             [](dao::Workspace &ws) {
                 // One transaction, so nobody sees a moment when M2 does not exist: the old
                 // mandate is replaced at once.
                 dao::Transaction t(ws);
                 ws.dati().execute(QStringLiteral("DELETE FROM Mandati WHERE ManMandato = 'M2'"));
                 ws.dati().execute(QStringLiteral("INSERT INTO Mandati (ManMandato, ManProdotto, ManPeriodo, "
                                                  "ManTipoPeriodo) VALUES ('M2', 'ALTRO', 0, 0)"));
                 t.commit();
             }});
    }
    void TearDown() override
    {
        altro.reset();
        PannelloDatiBaseTest::TearDown();
    }
    std::unique_ptr<testsupport::AltroOperatore> altro;
};

// The confirm after the other operator changed the notes or the amounts since the panel read them
// asks before writing over his change (No the default, the panel staying open).
TEST_F(DueOperatoriDatiBaseTest, LaConfermaChiedePrimaDiScrivereSopraIDatiDiUnAltro)
{
    // The cases build on one another because each ends by saving. The first one's Yes puts NOTA
    // back over NOTA DI B and stores 250.75, so in the second the other operator's 999 joins a
    // 250.75 that is already there. In the third M2 has no row until he inserts one starting with
    // 5.
    const struct {
        const char *mandato;
        PassoFondo passo;
        const char *note;    // stored after No
        const char *importi; // stored after No
    } casi[] = {
        {"M1", CambiaNote, "NOTA DI B", "1200.5 0 0 0 30000 0 0 0"},
        {"M1", CambiaImporti, "NOTA", "999 250.75 0 0 30000 0 0 0"},
        {"M2", InserisceImporti, "NULL", "5 0 0 0 0 0 0 0"},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.passo);
        apriSu(c.mandato);
        pannello->TxtImporti[1]->setText(QStringLiteral("250,75"));
        // Runs after the panel has read the data and before the confirm, which is the gap being
        // tested; an empty string means that the step succeeded.
        ASSERT_EQ(altro->eseguiInPausa(c.passo), QString());
        const std::size_t prima = dialoghi.boxes().size();
        dialoghi.answer(vb::vbNo);
        premi(pannello->cmdNoteMand[0]);
        ASSERT_EQ(dialoghi.boxes().size(), prima + 1);
        EXPECT_EQ(dialoghi.lastBox().prompt, QStringLiteral("I DATI DEL FONDO ") + c.mandato +
                                                 " SONO STATI MODIFICATI DA UN ALTRO UTENTE DOPO LA "
                                                 "LETTURA\nSALVO COMUNQUE I DATI DI QUESTA SCHEDA?");
        EXPECT_EQ(dialoghi.lastBox().defaultButton, 2);
        EXPECT_EQ(note(c.mandato), c.note);
        EXPECT_EQ(riga(c.mandato), c.importi);
        EXPECT_TRUE(pannello->isVisible());
        EXPECT_TRUE(modifiche.empty());

        // Yes writes the panel's data over his.
        dialoghi.answer(vb::vbYes);
        // No left the panel on the data it first read, so the second confirm asks again; that
        // makes two boxes for the case.
        premi(pannello->cmdNoteMand[0]);
        EXPECT_EQ(dialoghi.boxes().size(), prima + 2);
        EXPECT_EQ(riga(c.mandato).section(' ', 1, 1), "250.75");
        EXPECT_FALSE(pannello->isVisible());
        EXPECT_EQ(modifiche, (std::vector<int>{1}));
        modifiche.clear();
    }
}

// The same changes made by the user himself, through the mandate detail, while the panel is open:
// asked about alike, without naming anyone; mixed with the other operator's, he is named.
TEST_F(DueOperatoriDatiBaseTest, LaDomandaNominaLAltroUtenteSoloPerLaSuaModifica)
{
    // Writes on this process's own connection, in one transaction; that is what makes the change
    // the user's and not the other operator's.
    const auto qui = [](const char *tabella, const char *sql) {
        dao::Transaction t(gDbDati);
        gDbDati.execute(
            QStringLiteral("SELECT dao_riga_letta('%1', rowid) FROM %1").arg(QLatin1String(tabella)));
        gDbDati.execute(QString::fromLatin1(sql));
        t.commit();
    };
    const struct {
        const char *nome;
        std::function<void()> cambia;
        bool altroOperatore;
    } casi[] = {
        {"the notes",
         [&] { qui("Mandati", "UPDATE Mandati SET ManNote = 'NOTA DI A' WHERE ManMandato = 'M1'"); }, false},
        {"the amounts",
         [&] { qui("FondiPensione", "UPDATE FondiPensione SET FpImporto1 = 998 WHERE FpMandato = 'M1'"); },
         false},
        {"his amounts, the user's notes",
         [&] {
             qui("Mandati", "UPDATE Mandati SET ManNote = 'NOTA DI A2' WHERE ManMandato = 'M1'");
             ASSERT_EQ(altro->eseguiInPausa(CambiaImporti), QString());
         },
         true},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        // Read afresh for each case, so the change settled in the one before is not asked about
        // again.
        apriSu("M1");
        pannello->TxtImporti[1]->setText(QStringLiteral("250,75"));
        c.cambia();
        const std::size_t prima = dialoghi.boxes().size();
        dialoghi.answer(vb::vbNo);
        premi(pannello->cmdNoteMand[0]);
        ASSERT_EQ(dialoghi.boxes().size(), prima + 1);
        EXPECT_EQ(dialoghi.lastBox().prompt, QStringLiteral("I DATI DEL FONDO M1 SONO STATI MODIFICATI") +
                                                 (c.altroOperatore ? " DA UN ALTRO UTENTE" : "") +
                                                 " DOPO LA LETTURA\nSALVO COMUNQUE I DATI DI QUESTA SCHEDA?");
        EXPECT_TRUE(pannello->isVisible());
        // Yes writes the panel's data, and closes it for the next case.
        dialoghi.answer(vb::vbYes);
        premi(pannello->cmdNoteMand[0]);
        EXPECT_FALSE(pannello->isVisible());
    }
}

// The mandate the panel read, deleted and made again under its code by the other operator, is
// not the one the notes and amounts were typed for: nothing goes onto the new one.
TEST_F(DueOperatoriDatiBaseTest, LaConfermaNonScriveSulMandatoRifattoSottoLoStessoCodice)
{
    apriSu("M2");
    pannello->TxtImporti[1]->setText(QStringLiteral("250,75"));
    pannello->TxtNote->setPlainText(QStringLiteral("NOTA DI A"));
    ASSERT_EQ(altro->eseguiInPausa(SostituisceM2), QString());
    const std::size_t prima = dialoghi.boxes().size();
    // Only OK is queued: unlike a changed mandate, a replaced one offers no choice to write over
    // it. The code M2 exists again, so a check by code alone would have found it; the panel has to
    // recognise the mandate it read.
    dialoghi.answer(vb::vbOK);
    premi(pannello->cmdNoteMand[0]);
    ASSERT_EQ(dialoghi.boxes().size(), prima + 1);
    EXPECT_EQ(dialoghi.lastBox().prompt, "MANDATO M2 INESISTENTE: DATI NON MEMORIZZATI");
    EXPECT_EQ(note("M2"), "NULL");
    EXPECT_EQ(riga("M2"), "(nessuna)");
    EXPECT_TRUE(modifiche.empty());
}

} // namespace
