/*
 * Exercises the global recordsets that the program's screens share, through nested openings and
 * closings and through openings that fail. The tests play several screens in turn by calling
 * openers and closers in the order such screens would, then read the open flag or mode, the index
 * and the current row. Dialog boxes are answered by ScriptedDialogs, whose answers are queued
 * before the call that shows the box. Since recordsets, flags, gSql and gRisposta are globals,
 * order matters: gSql is set before the opening that uses it, and an opened level needs its own
 * closer.
 */
#include "AmbienteDati.h"
#include "data/ClienteCorrente.h"
#include "ui/Avvisi.h"

#include <utility>

using namespace nivaro;

namespace
{

class TabelleCondiviseTest : public testdati::AmbienteDati
{
  protected:
    void SetUp() override
    {
        // The base runs first, then the rows go in, and apri() comes last. Tests count on codes 1
        // to 3 being ALFA, BETA and GAMMA, and on ALFA being the first row by "primaria".
        AmbienteDati::SetUp();
        esegui("INSERT INTO Clienti (CliCodice, CliRagsoc) VALUES (1, 'ALFA'), (2, 'BETA'), (3, 'GAMMA')");
        esegui("INSERT INTO Cointestatari (CoMandato, CoCliente, CoIntestato) VALUES ('M1', 1, 0), ('M2', 2, "
               "0)");
        apri();
    }
};

TEST_F(TabelleCondiviseTest, ApriCointestatariDueVolteTieneIlPrimo)
{
    ApriCointestatari();
    ASSERT_TRUE(gApertoCointestatari);
    gRsCointestatari.setIndex("CliMan");
    gRsCointestatari.seek("=", dao::Value(2LL));
    ASSERT_FALSE(gRsCointestatari.noMatch());

    ApriCointestatari();
    // The second opening adds a level but keeps the same cursor, so the index and the row chosen
    // before it are still there. Clienti behaves otherwise, as the next test shows.
    EXPECT_EQ(gRsCointestatari.index(), "CliMan");
    EXPECT_EQ(gRsCointestatari.field("CoMandato").toString(), "M2");

    // The inner user's closer leaves it open for the outer one.
    ChiudiCointestatari();
    EXPECT_TRUE(gApertoCointestatari);
    EXPECT_EQ(gRsCointestatari.field("CoMandato").toString(), "M2");
    ChiudiCointestatari();
    EXPECT_FALSE(gApertoCointestatari);
    EXPECT_FALSE(gRsCointestatari.isOpen());
}

TEST_F(TabelleCondiviseTest, UnoSchermoApertoSopraNonChiudeQuelloSotto)
{
    ApriClienti();
    gRsClienti.seek("=", dao::Value(3LL));
    ASSERT_EQ(gRsClienti.field("CliRagsoc").toString(), "GAMMA");

    // The called screen gets a cursor of its own on "primaria".
    ApriClienti();
    EXPECT_EQ(gRsClienti.index(), "primaria");
    EXPECT_EQ(gRsClienti.field("CliRagsoc").toString(), "ALFA");
    // Moves the inner cursor to BETA, so that GAMMA after the closing can only come from the outer
    // screen's own cursor.
    gRsClienti.seek("=", dao::Value(2LL));
    ChiudiClienti();

    EXPECT_TRUE(gApertoClienti);
    ASSERT_TRUE(gRsClienti.isOpen());
    EXPECT_EQ(gRsClienti.field("CliRagsoc").toString(), "GAMMA");
    ChiudiClienti();
    EXPECT_FALSE(gApertoClienti);
    ChiudiClienti(); // one closer too many changes nothing
    EXPECT_FALSE(gApertoClienti);
}

TEST_F(TabelleCondiviseTest, TabellaMancanteRipeteIlBoxAdOgniRiprova)
{
    esegui("DROP TABLE Squadre");
    testsupport::ScriptedDialogs box;
    // Two retries and a cancel make three attempts, and as the table stays missing, three boxes.
    // The last answer is what gRisposta holds at the end.
    box.answer(forms::vbRetry);
    box.answer(forms::vbRetry);
    box.answer(forms::vbCancel);
    ApriSquadre();
    EXPECT_FALSE(gApertoSquadre);
    ASSERT_EQ(box.boxes().size(), 3u);
    for (const auto &b : box.boxes()) {
        EXPECT_TRUE(b.prompt.startsWith("ERRORE IN APERTURA TABELLA 'SQUADRE'\n3078: "))
            << b.prompt.toStdString();
        EXPECT_EQ(b.title, "ERRORE APERTURA TABELLA");
        EXPECT_EQ(b.icon, forms::vbExclamation);
        EXPECT_EQ(b.buttons, forms::vbRetryCancel);
    }
    EXPECT_EQ(gRisposta, forms::vbCancel);
}

// The box is the application object's: with nobody to ask, an opening that fails gives up at once.
TEST_F(TabelleCondiviseTest, SenzaChiChiedeLaAperturaRinuncia)
{
    esegui("DROP TABLE Squadre");
    testsupport::ScriptedDialogs box;
    // The global is put back right after the call, before the checks, so that later tests still
    // get their box.
    const Chiedi primo = std::exchange(gChiediApertura, Chiedi());
    ApriSquadre();
    gChiediApertura = primo;
    EXPECT_FALSE(gApertoSquadre);
    EXPECT_TRUE(box.boxes().empty());
    EXPECT_EQ(gRisposta, forms::vbCancel);
}

// Restores a dropped table when the failure box is shown, as a user would before Retry.
class RipristinaSulBox : public testsupport::ScriptedDialogs
{
  public:
    std::function<void()> azione;
    int messageBox(const forms::MessageBoxInfo &info) override
    {
        // The exchange empties azione before running it, so the action happens at the first box
        // only. It runs ahead of the queued answer, so the table is back by the time Retry takes
        // effect.
        if (azione) std::exchange(azione, nullptr)();
        return ScriptedDialogs::messageBox(info);
    }
};

TEST_F(TabelleCondiviseTest, ApriTabAzioniDopoUnaRiprovaRiuscita)
{
    esegui("ALTER TABLE visite.TabAzioni RENAME TO TabAzioniVia");
    RipristinaSulBox box;
    box.azione = [this] { esegui("ALTER TABLE visite.TabAzioniVia RENAME TO TabAzioni"); };
    box.answer(forms::vbRetry);
    EXPECT_TRUE(ApriTabAzioni());
    EXPECT_EQ(box.boxes().size(), 1u);
    EXPECT_TRUE(gRsTabAzioni.isOpen());
}

TEST_F(TabelleCondiviseTest, ApriLayoutSenzaTabellaNonMostraNulla)
{
    esegui("DROP TABLE Layout");
    testsupport::ScriptedDialogs box;
    ApriLayout();
    EXPECT_FALSE(gApertoLayout);
    EXPECT_TRUE(box.boxes().empty());
}

TEST_F(TabelleCondiviseTest, ModiDiApriTabella)
{
    gNomeTabella = "Clienti";
    gSql = "SELECT CliRagsoc FROM Clienti WHERE CliCodice = 1";
    ApriTabella(2);
    ASSERT_EQ(gModoTabella, 2);
    EXPECT_EQ(gRsTabella.field("CliRagsoc").toString(), "ALFA");
    // Same mode: nothing is reopened, even with another text.
    gSql = "SELECT CliRagsoc FROM Clienti WHERE CliCodice = 2";
    ApriTabella(2);
    EXPECT_EQ(gRsTabella.field("CliRagsoc").toString(), "ALFA");

    ApriTabella(1);
    EXPECT_EQ(gModoTabella, 1);
    EXPECT_EQ(gRsTabella.type(), dao::RecordsetType::Table);
    // Sets a mode that differs from the one asked for while the recordset is still open: the next
    // call must not take it for already done, and has to end with mode 1 and an open recordset.
    gModoTabella = 9;
    ApriTabella(1);
    EXPECT_EQ(gModoTabella, 1);
    EXPECT_TRUE(gRsTabella.isOpen());
    ChiudiTabella();
    EXPECT_EQ(gModoTabella, 0);
    EXPECT_FALSE(gRsTabella.isOpen());
}

TEST_F(TabelleCondiviseTest, RecordsetSqlAnnidati)
{
    gSql = "SELECT CliRagsoc FROM Clienti WHERE CliCodice = 1";
    ApriRecordsetSql();
    gSql = "SELECT CliRagsoc FROM Clienti WHERE CliCodice = 3";
    ApriRecordsetSql();
    EXPECT_EQ(gRsSql.field(0).toString(), "GAMMA");
    // gSql still holds the query for code 3, so ALFA after this closing shows that the outer
    // recordset was kept aside and not opened again from gSql.
    ChiudiRecordsetSql();
    EXPECT_TRUE(gApertoSql);
    EXPECT_EQ(gRsSql.field(0).toString(), "ALFA");
    ChiudiRecordsetSql();
    EXPECT_FALSE(gApertoSql);
}

TEST_F(TabelleCondiviseTest, UnaAperturaFallitaTieneIlSuoLivelloSottoUnoSchermoChiamato)
{
    gSql = "SELECT CliRagsoc FROM Clienti WHERE CliCodice = 1";
    ApriRecordsetSql(); // the first screen
    ASSERT_TRUE(gApertoSql);

    testsupport::ScriptedDialogs box;
    box.answer(forms::vbCancel);
    gSql = "SELECT CliRagsoc FROM TabellaCheNonCe";
    ApriRecordsetSql(); // the screen it opens: the user gives up on the recordset
    ASSERT_FALSE(gApertoSql);

    gSql = "SELECT CliRagsoc FROM Clienti WHERE CliCodice = 3";
    ApriRecordsetSql(); // a third screen, opened by the second
    ASSERT_TRUE(gApertoSql);
    // The levels are now ALFA, the failed opening and GAMMA. This closer uncovers the failed one,
    // so the flag must be false; the next uncovers ALFA. A failure that took no level would bring
    // ALFA back here, one step early.
    ChiudiRecordsetSql();
    EXPECT_FALSE(gApertoSql) << "the second screen's recordset never opened";
    EXPECT_FALSE(gRsSql.isOpen());

    ChiudiRecordsetSql();
    EXPECT_TRUE(gApertoSql);
    ASSERT_TRUE(gRsSql.isOpen());
    EXPECT_EQ(gRsSql.field(0).toString(), "ALFA");
    ChiudiRecordsetSql();
    EXPECT_FALSE(gApertoSql);
}

TEST_F(TabelleCondiviseTest, LetturaDelClienteCheNonApreLaTabellaNonLasciaLivelli)
{
    ApriClienti(); // the first screen
    gRsClienti.seek("=", dao::Value(3LL));
    esegui("ALTER TABLE Clienti RENAME TO ClientiVia");
    testsupport::ScriptedDialogs box;
    box.answer(forms::vbCancel);
    ApriClienti(); // the screen it opens, whose opening the user gives up
    ASSERT_FALSE(gApertoClienti);

    box.answer(forms::vbCancel); // the opener's box
    box.answer(forms::vbOK);     // the reading's own
    EXPECT_FALSE(LeggiClienteRiuscito(1, MostraAvviso));
    esegui("ALTER TABLE ClientiVia RENAME TO Clienti");

    // One closer, for the screen whose opening failed, must be enough to reach GAMMA. A level left
    // behind by the failed reading would use it up and leave the flag false.
    ChiudiClienti();
    EXPECT_TRUE(gApertoClienti);
    ASSERT_TRUE(gRsClienti.isOpen());
    EXPECT_EQ(gRsClienti.field("CliRagsoc").toString(), "GAMMA");
    ChiudiClienti();
    EXPECT_FALSE(gApertoClienti);
    EXPECT_FALSE(gRsClienti.isOpen());
}

} // namespace
