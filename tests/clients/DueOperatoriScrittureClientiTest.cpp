// Two operators on one book, as two processes: the client deletion deletes only the mandates and
// movements its user reviewed, the group editor does not write back a colour over the other
// operator's, and the client record's month box deletes only the periodic visits its question was
// about.
#include "AmbienteScheda.h"
#include "clients/AggGruppi.h"
#include "clients/CkDelCli.h"
#include "clients/engine/SchedaCliente.h"
#include "platform/vb/Date.h"
#include "support/AlProssimoBox.h"
#include "support/AltroOperatore.h"
#include "support/Eventi.h"
#include "support/QStringPrinter.h"

#include <QColorDialog>
#include <QListWidget>
#include <QPushButton>

using namespace nivaro;

namespace
{

// The other operator's steps.
enum Passo {
    NuovoMandato,
    NuovoMovimentoM1,
    ColoreB,
    AltroColoreB,
    VisitaDiMaggio,
    CancellaColoreB,
    RifaColoreB,
    RinominaCliente2,
    CancellaCliente2,
    RifaCliente2
};

long long giornoModello(int mese)
{
    return static_cast<long long>(vb::DateSerial(1900, mese, 1).day());
}

class DueOperatoriScrittureClientiTest : public testclienti::AmbienteScheda
{
  protected:
    void SetUp() override
    {
        AmbienteScheda::SetUp();
        for (int c : {1, 2})
            fx->esegui(QStringLiteral("INSERT INTO Clienti (CliCodice, CliRagsoc) VALUES (?, ?)"),
                       {c, QStringLiteral("CLIENTE %1").arg(c)});
        // Client 1 holds M1 with two movements.
        fx->esegui(QStringLiteral("INSERT INTO Mandati (ManMandato, ManProdotto) VALUES ('M1', 'P1')"));
        fx->esegui(QStringLiteral(
            "INSERT INTO Cointestatari (CoMandato, CoCliente, CoIntestato) VALUES ('M1', 1, 0)"));
        for (int i : {1, 2})
            fx->esegui(QStringLiteral("INSERT INTO Movimenti (MovCodice, MovMandato) VALUES (?, 'M1')"), {i});
        fx->esegui(QStringLiteral("DELETE FROM TabGruppi"));
        fx->esegui(QStringLiteral("DELETE FROM ColoriGrp"));
        fx->esegui(
            QStringLiteral("INSERT INTO TabGruppi (GrpCodice, GrpDescrizione) VALUES ('B', 'BILANCIATI')"));
        fx->esegui(QStringLiteral("INSERT INTO ColoriGrp (ColGrp, ColRgb) VALUES ('B', 255)"));
        const auto dati = [](const char *sql) { return testsupport::ScriveSql(dao::Role::Dati, sql); };
        // Forked before this process opens the files.
        altro = testsupport::AltroOperatoreSu(
            *fx,
            {
                [](dao::Workspace &ws) {
                    dao::Transaction t(ws);
                    ws.dati().execute(
                        QStringLiteral("INSERT INTO Mandati (ManMandato, ManProdotto) VALUES ('MB', 'P1')"));
                    ws.dati().execute(QStringLiteral(
                        "INSERT INTO Cointestatari (CoMandato, CoCliente, CoIntestato) VALUES ('MB', 1, 0)"));
                    ws.dati().execute(
                        QStringLiteral("INSERT INTO Movimenti (MovCodice, MovMandato) VALUES (10, 'MB')"));
                    t.commit();
                },
                dati("INSERT INTO Movimenti (MovCodice, MovMandato) VALUES (11, 'M1')"),
                dati("UPDATE ColoriGrp SET ColRgb = 65280 WHERE ColGrp = 'B'"),
                dati("UPDATE ColoriGrp SET ColRgb = 16711680 WHERE ColGrp = 'B'"),
                [](dao::Workspace &ws) {
                    dao::Transaction t(ws);
                    ws.visite().execute(
                        QStringLiteral("INSERT INTO Appuntamenti (ApCliente, ApData, ApAzione, "
                                       "ApDelete) VALUES (1, ?, 'VIS', ' ')"),
                        {giornoModello(5)});
                    t.commit();
                },
                dati("DELETE FROM ColoriGrp WHERE ColGrp = 'B'"),
                // B's colour deleted and entered again, with the very value it had.
                [](dao::Workspace &ws) {
                    dao::Transaction t(ws);
                    ws.dati().execute(
                        "CREATE TEMP TABLE Rifatto AS SELECT * FROM ColoriGrp WHERE ColGrp = 'B'");
                    ws.dati().execute("DELETE FROM ColoriGrp WHERE ColGrp = 'B'");
                    ws.dati().execute("INSERT INTO ColoriGrp SELECT * FROM temp.Rifatto");
                    ws.dati().execute("DROP TABLE temp.Rifatto");
                    t.commit();
                },
                dati("UPDATE Clienti SET CliRagsoc = 'CLIENTE DUE' WHERE CliCodice = 2"),
                // Client 2 deleted with his visits; then also his code given to a new client with a
                // May visit of the same reason.
                [](dao::Workspace &ws) {
                    dao::Transaction t(ws);
                    ws.visite().execute(QStringLiteral("DELETE FROM Appuntamenti WHERE ApCliente = 2"));
                    ws.dati().execute(QStringLiteral("DELETE FROM Clienti WHERE CliCodice = 2"));
                    t.commit();
                },
                [](dao::Workspace &ws) {
                    dao::Transaction t(ws);
                    ws.visite().execute(QStringLiteral("DELETE FROM Appuntamenti WHERE ApCliente = 2"));
                    ws.dati().execute(QStringLiteral("DELETE FROM Clienti WHERE CliCodice = 2"));
                    ws.dati().execute(QStringLiteral(
                        "INSERT INTO Clienti (CliCodice, CliRagsoc) VALUES (2, 'VERDI LUCA')"));
                    ws.visite().execute(
                        QStringLiteral("INSERT INTO Appuntamenti (ApCliente, ApData, ApAzione, "
                                       "ApDelete) VALUES (2, ?, 'TEL', ' ')"),
                        {giornoModello(5)});
                    t.commit();
                },
            });
        apriPerLaScheda();
    }
    void TearDown() override
    {
        gruppi.reset();
        altro.reset();
        AmbienteScheda::TearDown();
    }

    // The group editor on group B, its description changed.
    void apriGruppoB()
    {
        gruppi.reset(static_cast<AggGruppi *>(Schermi().crea(Schermo::AggGruppi)));
        ASSERT_TRUE(gruppi->tabellaAperta());
        testapp::attiva(*gruppi);
        ASSERT_TRUE(QTest::qWaitForWindowActive(gruppi.get()));
        gruppi->Cod1->setFocus();
        QApplication::processEvents();
        gruppi->Cod1->selectAll();
        testapp::premi(gruppi->Cod1, Qt::Key_Backspace);
        testapp::digita(QStringLiteral("B"));
        testapp::premi(gruppi->Cod1, Qt::Key_Return);
        QApplication::processEvents();
        ASSERT_EQ(gruppi->Btxt[1]->text(), "BILANCIATI");
        gruppi->Btxt[1]->setText(QStringLiteral("BILANCIATI DI A"));
    }
    QString gruppoB()
    {
        const auto g =
            gDbDati.firstRow(QStringLiteral("SELECT GrpDescrizione FROM TabGruppi WHERE GrpCodice = 'B'"));
        const auto c = gDbDati.firstRow(QStringLiteral("SELECT ColRgb FROM ColoriGrp WHERE ColGrp = 'B'"));
        return (g ? g->front().toString() : QStringLiteral("-")) + QLatin1Char('/') +
               (c ? c->front().toString() : QStringLiteral("-"));
    }
    QString visita(int cliente, long long data, const char *azione)
    {
        const auto r =
            gDbVisite.firstRow(QStringLiteral("SELECT ApDelete FROM Appuntamenti WHERE ApCliente = ? "
                                              "AND ApData = ? AND ApAzione = ?"),
                               {cliente, dao::Value(data), QString::fromLatin1(azione)});
        return r ? r->front().toString() : QStringLiteral("<nessuna>");
    }

    std::unique_ptr<testsupport::AltroOperatore> altro;
    std::unique_ptr<AggGruppi> gruppi;
};

// The other operator adds a mandate, or a movement to a listed mandate, while the review is on
// screen: "CANCELLA" deletes nothing and says why.
TEST_F(DueOperatoriScrittureClientiTest, LaCancellazioneDelClienteTogliSoloCioCheHaRivisto)
{
    const struct {
        Passo passo;
        QStringList lista; // the review as shown
    } casi[] = {
        {NuovoMandato, {"M1 = 2"}},
        {NuovoMovimentoM1, {"M1 = 2", "MB = 1"}},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.passo);
        const long long mandati = conta(QStringLiteral("SELECT COUNT(*) FROM Mandati"));
        const long long movimenti = conta(QStringLiteral("SELECT COUNT(*) FROM Movimenti"));
        apriSchermo(1);
        testsupport::ScriptedDialogs box;
        box.answer(forms::vbYes);
        box.answer(forms::vbOK);
        box.onModal(QStringLiteral("CkDelCli"), [&](QDialog &d) {
            auto &r = static_cast<CkDelCli &>(d);
            QStringList righe;
            for (int i = 0; i < r.List1->count(); ++i)
                righe << r.List1->item(i)->text();
            EXPECT_EQ(righe, c.lista);
            EXPECT_EQ(altro->eseguiInPausa(c.passo), QString());
            r.Command1[0]->click();
            return d.result();
        });
        schermo->CmdI[2]->click();
        ASSERT_EQ(box.boxes().size(), 2u);
        EXPECT_EQ(box.lastBox().prompt, "Cancellazione non effettuata\nI MANDATI DEL CLIENTE 1 SONO STATI "
                                        "MODIFICATI DA UN ALTRO UTENTE DOPO LA LETTURA");
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Clienti WHERE CliCodice = 1")), 1);
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Mandati")), mandati + (c.passo == NuovoMandato));
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Movimenti")), movimenti + 1);
        EXPECT_TRUE(schermo->isVisible());
    }

    // Reviewed again as it stands, the deletion goes through.
    apriSchermo(1);
    testsupport::ScriptedDialogs box;
    box.answer(forms::vbYes);
    box.onModal(QStringLiteral("CkDelCli"), [](QDialog &d) {
        static_cast<CkDelCli &>(d).Command1[0]->click();
        return d.result();
    });
    schermo->CmdI[2]->click();
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Clienti WHERE CliCodice = 1")), 0);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Movimenti")), 0);
}

// A colour left as shown is not written back over the other operator's; a colour changed by both
// is written over only when the user says so.
TEST_F(DueOperatoriScrittureClientiTest, IlGruppoNonRiscriveIlColoreDiUnAltro)
{
    apriGruppoB();
    ASSERT_EQ(gruppi->colore(), 255);
    ASSERT_EQ(altro->eseguiInPausa(ColoreB), QString());
    testsupport::ScriptedDialogs box;
    gruppi->Cmdv[1]->click();
    EXPECT_TRUE(box.boxes().empty());
    EXPECT_EQ(gruppoB(), "BILANCIATI DI A/65280");

    // The user picks a colour, the other operator another one.
    esegui(QStringLiteral("UPDATE TabGruppi SET GrpDescrizione = 'BILANCIATI' WHERE GrpCodice = 'B'"));
    apriGruppoB();
    ASSERT_EQ(gruppi->colore(), 65280);
    gruppi->Btxt[2]->setFocus();
    QApplication::processEvents();
    box.onModal(QStringLiteral("QColorDialog"), [](QDialog &d) {
        static_cast<QColorDialog &>(d).setCurrentColor(QColor(0, 0, 128));
        return int(QDialog::Accepted);
    });
    testapp::premi(gruppi->Btxt[2], Qt::Key_Return);
    ASSERT_EQ(gruppi->colore(), 128 * 65536);
    ASSERT_EQ(altro->eseguiInPausa(AltroColoreB), QString());
    box.answer(forms::vbNo);
    gruppi->Cmdv[1]->click();
    ASSERT_EQ(box.boxes().size(), 1u);
    EXPECT_EQ(box.lastBox().prompt, "IL COLORE DEL GRUPPO B E' STATO MODIFICATO DA UN ALTRO UTENTE DOPO LA "
                                    "LETTURA\nSALVO COMUNQUE I DATI DI QUESTA SCHEDA?");
    EXPECT_EQ(box.lastBox().defaultButton, 2);
    EXPECT_EQ(gruppoB(), "BILANCIATI/16711680");
    EXPECT_EQ(gWsDati->transactionDepth(), 0);

    box.answer(forms::vbYes);
    gruppi->Cmdv[1]->click();
    EXPECT_EQ(box.boxes().size(), 2u);
    EXPECT_EQ(gruppoB(), QStringLiteral("BILANCIATI DI A/%1").arg(128 * 65536));
}

// A colour picked over one the other operator deleted since the editor read it, whether or not he
// entered it again: said deleted, never offered to write over nor made again, and nothing of the
// group is written, whatever the user answers.
TEST_F(DueOperatoriScrittureClientiTest, IlGruppoNonRifaIlColoreCancellatoDaUnAltro)
{
    const struct {
        Passo passo;
        const char *dopo;
    } casi[] = {{RifaColoreB, "BILANCIATI/255"}, {CancellaColoreB, "BILANCIATI/-"}};
    for (const auto &c : casi) {
        SCOPED_TRACE(c.dopo);
        apriGruppoB();
        ASSERT_EQ(gruppi->colore(), 255);
        testsupport::ScriptedDialogs box;
        gruppi->Btxt[2]->setFocus();
        QApplication::processEvents();
        box.onModal(QStringLiteral("QColorDialog"), [](QDialog &d) {
            static_cast<QColorDialog &>(d).setCurrentColor(QColor(0, 0, 128));
            return int(QDialog::Accepted);
        });
        testapp::premi(gruppi->Btxt[2], Qt::Key_Return);
        ASSERT_EQ(gruppi->colore(), 128 * 65536);
        ASSERT_EQ(altro->eseguiInPausa(c.passo), QString());
        // A Yes to a question, were one asked, would write the colour picked.
        box.answer(forms::vbYes);
        gruppi->Cmdv[1]->click();
        ASSERT_EQ(box.boxes().size(), 1u);
        EXPECT_EQ(box.lastBox().prompt,
                  "IL COLORE DEL GRUPPO B E' STATO CANCELLATO DA UN ALTRO UTENTE\nMODIFICHE NON SALVATE");
        EXPECT_EQ(gruppoB(), c.dopo);
        EXPECT_EQ(gWsDati->transactionDepth(), 0);
        gruppi.reset();
    }
}

// The periodic visit the other operator adds while the question waits stays, and the user is told.
TEST_F(DueOperatoriScrittureClientiTest, IlMeseCancellaSoloLeVisitePeriodicheLette)
{
    gDbVisite.execute(
        QStringLiteral("INSERT INTO Appuntamenti (ApCliente, ApData, ApAzione, ApDelete) VALUES "
                       "(1, ?, 'TEL', ' ')"),
        {giornoModello(5)}, true);
    apriPerModificare(1);
    ASSERT_TRUE(schermo->mesePianificato(5));
    ASSERT_EQ(schermo->cmdCau[5]->text(), "TEL");
    testsupport::ScriptedDialogs box;
    box.answer(forms::vbYes);
    box.answer(forms::vbOK);
    {
        testsupport::AlProssimoBox durante(
            [&] { EXPECT_EQ(altro->eseguiInPausa(VisitaDiMaggio), QString()); });
        QTest::mouseClick(schermo->Txt[std::size_t(clienti::kPrimoMese + 4)], Qt::LeftButton);
    }
    ASSERT_EQ(box.boxes().size(), 2u);
    EXPECT_EQ(box.boxes()[0].prompt,
              "ESISTONO DELLE VISITE PROGRAMMATE PER MAGGIO\nCANCELLO LE VISITE PERIODICHE DEL MESE?");
    EXPECT_EQ(box.lastBox().prompt, "LA VISITA PERIODICA VIS DI MAGGIO E' STATA INSERITA NEL FRATTEMPO DA UN "
                                    "ALTRO UTENTE: NON E' STATA CANCELLATA");
    EXPECT_EQ(visita(1, giornoModello(5), "TEL"), "S");
    EXPECT_EQ(visita(1, giornoModello(5), "VIS"), " ");
    EXPECT_TRUE(schermo->mesePianificato(5));
    EXPECT_EQ(schermo->cmdCau[5]->text(), "VIS");
}

// The record opened for changes on client 2, who has a May periodic visit; the other operator
// renames him, deletes him, or deletes him and gives his code to a new client with a May visit of
// the same reason: before the month box is clicked, or while its question waits. The month's
// deletion goes only to the record's client as read; gone, it is said and nothing is deleted.
TEST_F(DueOperatoriScrittureClientiTest, IlMeseCancellaSoloLeVisiteDelClienteLetto)
{
    const struct {
        const char *nome;
        Passo passo;
        bool durante; // while the question waits, else before the click
    } casi[] = {
        {"renamed, before", RinominaCliente2, false}, {"renamed, during", RinominaCliente2, true},
        {"deleted, before", CancellaCliente2, false}, {"deleted, during", CancellaCliente2, true},
        {"made again, before", RifaCliente2, false},  {"made again, during", RifaCliente2, true},
    };
    const QString domanda = QStringLiteral(
        "ESISTONO DELLE VISITE PROGRAMMATE PER MAGGIO\nCANCELLO LE VISITE PERIODICHE DEL MESE?");
    const QString andato = QStringLiteral("IL CLIENTE 2 E' STATO CANCELLATO DA UN ALTRO UTENTE");
    for (const auto &caso : casi) {
        SCOPED_TRACE(caso.nome);
        // Client 2 as the case starts, with his May visit.
        gDbVisite.execute(QStringLiteral("DELETE FROM Appuntamenti WHERE ApCliente = 2"), {}, true);
        gDbDati.execute(QStringLiteral("DELETE FROM Clienti WHERE CliCodice = 2"), {}, true);
        gDbDati.execute(QStringLiteral("INSERT INTO Clienti (CliCodice, CliRagsoc) VALUES (2, 'CLIENTE 2')"),
                        {}, true);
        gDbVisite.execute(QStringLiteral("INSERT INTO Appuntamenti (ApCliente, ApData, ApAzione, ApDelete) "
                                         "VALUES (2, ?, 'TEL', ' ')"),
                          {giornoModello(5)}, true);
        apriPerModificare(2);
        ASSERT_TRUE(schermo->mesePianificato(5));
        ASSERT_EQ(schermo->cmdCau[5]->text(), "TEL");
        testsupport::ScriptedDialogs box;
        // Yes to the question, OK to what follows; none asked when the client is gone first.
        if (caso.durante || caso.passo == RinominaCliente2) box.answer(forms::vbYes);
        if (caso.passo != RinominaCliente2) box.answer(forms::vbOK);
        if (!caso.durante) {
            ASSERT_EQ(altro->eseguiInPausa(caso.passo), QString());
        }
        {
            testsupport::AlProssimoBox durante([&] {
                if (caso.durante) {
                    EXPECT_EQ(altro->eseguiInPausa(caso.passo), QString());
                }
            });
            QTest::mouseClick(schermo->Txt[std::size_t(clienti::kPrimoMese + 4)], Qt::LeftButton);
        }
        QApplication::processEvents();
        QStringList detti;
        for (const auto &b : box.boxes())
            detti << b.prompt;
        if (caso.passo == RinominaCliente2) {
            EXPECT_EQ(detti, QStringList{domanda});
            EXPECT_EQ(visita(2, giornoModello(5), "TEL"), "S");
            EXPECT_FALSE(schermo->mesePianificato(5));
        } else {
            QStringList attesi{andato};
            if (caso.durante)
                attesi = QStringList{domanda, QStringLiteral("CANCELLAZIONE NON RIUSCITA\n") + andato};
            EXPECT_EQ(detti, attesi);
            // The new client's visit stays as he made it.
            EXPECT_EQ(visita(2, giornoModello(5), "TEL"), caso.passo == RifaCliente2 ? " " : "<nessuna>");
        }
        schermo.reset();
    }
}

// The record's print stages the row the record read: renamed by the other operator, it prints the
// row as stored now; deleted, or deleted and his code given to a new client, it says so once and
// stages nothing.
TEST_F(DueOperatoriScrittureClientiTest, LaStampaDellaSchedaEDelClienteLetto)
{
    const struct {
        const char *nome;
        Passo passo;
    } casi[] = {{"renamed", RinominaCliente2}, {"deleted", CancellaCliente2}, {"made again", RifaCliente2}};
    for (const auto &caso : casi) {
        SCOPED_TRACE(caso.nome);
        gDbVisite.execute(QStringLiteral("DELETE FROM Appuntamenti WHERE ApCliente = 2"), {}, true);
        gDbDati.execute(QStringLiteral("DELETE FROM Clienti WHERE CliCodice = 2"), {}, true);
        gDbDati.execute(QStringLiteral("INSERT INTO Clienti (CliCodice, CliRagsoc) VALUES (2, 'CLIENTE 2')"),
                        {}, true);
        gDbWork.execute(QStringLiteral("DELETE FROM PrtClienti"), {}, true);
        apriPerModificare(2);
        ASSERT_EQ(schermo->Txt[3]->text(), "CLIENTE 2");
        ASSERT_EQ(altro->eseguiInPausa(caso.passo), QString());
        testsupport::ScriptedDialogs box;
        box.answer(forms::vbOK);
        QTest::mouseClick(schermo->CmdI[4], Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_EQ(box.boxes().size(), 1u);
        const auto stampato =
            gDbWork.firstRow(QStringLiteral("SELECT group_concat(CliRagsoc) FROM PrtClienti"));
        const QString nomi = stampato ? stampato->front().toString() : QString();
        if (caso.passo == RinominaCliente2) {
            EXPECT_EQ(box.lastBox().prompt, "GESTORE REPORT Cliente1.rpt INESISTENTE");
            EXPECT_EQ(nomi, "CLIENTE DUE");
        } else {
            EXPECT_EQ(box.lastBox().prompt, "IL CLIENTE 2 E' STATO CANCELLATO DA UN ALTRO UTENTE");
            EXPECT_EQ(nomi, QString());
        }
        schermo.reset();
    }
}

} // namespace
