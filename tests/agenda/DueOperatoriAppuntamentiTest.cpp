// Two operators on one appointment book, as two processes: what one changes or deletes while the
// other holds the appointment on his list or planner is never written over or brought back unseen.
#include "agenda/EleAppun.h"
#include "agenda/GAgenda.h"
#include "agenda/InsAssis.h"
#include "agenda/InsAzion.h"
#include "agenda/ModelloElencoAppuntamenti.h"
#include "agenda/SchermiAgenda.h"
#include "agenda/engine/ArchivioAppuntamenti.h"
#include "agenda/engine/GrigliaAgenda.h"
#include "common/Date.h"
#include "data/AmbienteDati.h"
#include "data/GlobaliDati.h"
#include "data/RecordLetto.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/DataGridModel.h"
#include "support/AltroOperatore.h"
#include "support/Eventi.h"
#include "support/Libro.h"
#include "support/QStringPrinter.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"
#include "ui/PannelloFlottante.h"
#include "ui/Periodi.h"
#include "ui/RegistroSchermi.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <functional>
#include <ostream>
#include <utility>

using namespace nivaro;
using testdati::giorno;

namespace
{

constexpr long kMartedi = 46154; // 12/05/2026, the day the planner opens on

// The other operator's steps: client 130's December appointment is on the list, client 120's
// Tuesday one on the planner.
enum Passo {
    NotaDel130,
    Cancella130,
    StatoDel120,
    Cancella120,
    NotaDel120,
    MotivoDel120,
    CambiaLayoutVisite,
    InserisceLayoutNuovo,
    StatoDel130,
    GeneraDicembre120,
    CancellaMotivoDicembre120,
    RifaCliente130,
    RifaCliente120,
    CancellaCliente130,
    CreaCliente130,
    RifaRiga130,
    RifaMarcato130,
    RifaConCliente130,
    RifaRiga120,
    RifaMarcato120,
    RifaConCliente120,
    CancellaInterventoRV
};

// How the other operator deletes a client's appointment and makes it again with the very values it
// held: the row deleted, the program's deletion mark and its revival, or the client himself
// deleted and his code given to a new client, who gets it.
enum class Rifatto { Riga, Marcato, Cliente };

testsupport::AltroOperatore::Passo rifaAppuntamento(std::int32_t cliente, Rifatto come)
{
    return [cliente, come](dao::Workspace &ws) {
        const dao::Database &v = ws.database(dao::Role::Visite);
        const dao::Value codice(static_cast<long long>(cliente));
        if (come == Rifatto::Marcato) {
            ArchivioAppuntamenti archivio;
            if (!archivio.apri(v, [](const Avviso &) { return vb::vbCancel; }))
                throw dao::Error(0, QStringLiteral("Appuntamenti non aperti"));
            const auto r =
                v.firstRow("SELECT ApData, ApAzione FROM Appuntamenti WHERE ApCliente = ?", {codice});
            const ChiaveAppuntamento chiave{cliente, (*r)[0].toDouble(), (*r)[1].toString()};
            std::optional<Appuntamento> a = archivio.trova(chiave);
            if (const EsitoScrittura e = archivio.cancella(chiave); !e) throw dao::Error(e.numero, e.testo);
            a->identitaCliente = IdentitaCliente(ws.dati(), cliente);
            // The program writes an appointment only under an intervention of the catalogue.
            ws.dati().execute(
                "INSERT INTO TabAzioni (TbaCodice, TbaDescrizione, TbaColore) SELECT ?, 'VISITA', 0 "
                "WHERE NOT EXISTS (SELECT 1 FROM TabAzioni WHERE TbaCodice = ?)",
                {dao::Value(a->azione), dao::Value(a->azione)});
            if (const EsitoScrittura e = archivio.scrivi(*a); !e) throw dao::Error(e.numero, e.testo);
            return;
        }
        dao::Transaction t(ws);
        ws.dati().execute("CREATE TEMP TABLE Rifatto AS SELECT * FROM Appuntamenti WHERE ApCliente = ?",
                          {codice});
        ws.dati().execute("DELETE FROM Appuntamenti WHERE ApCliente = ?", {codice});
        if (come == Rifatto::Cliente) {
            ws.dati().execute("DELETE FROM Clienti WHERE CliCodice = ?", {codice});
            ws.dati().execute("INSERT INTO Clienti (CliCodice, CliRagsoc) VALUES (?, 'NUOVO CLIENTE')",
                              {codice});
        }
        ws.dati().execute("INSERT INTO Appuntamenti SELECT * FROM temp.Rifatto");
        ws.dati().execute("DROP TABLE temp.Rifatto");
        t.commit();
    };
}

using testsupport::AzioneSulBox;

class DueOperatoriAppuntamentiTest : public testdati::AmbienteDati
{
  protected:
    void SetUp() override
    {
        AmbienteDati::SetUp();
        // The other operator is forked before this process opens the files.
        const auto scrive = [](const char *sql) { return testsupport::ScriveSql(dao::Role::Visite, sql); };
        altro = testsupport::AltroOperatoreSu(
            *fx,
            {
                scrive("UPDATE Appuntamenti SET ApNote = 'DALL''ALTRO' WHERE ApCliente = 130"),
                scrive("UPDATE Appuntamenti SET ApDelete = 'S' WHERE ApCliente = 130"),
                scrive("UPDATE Appuntamenti SET ApStato = 'S' WHERE ApCliente = 120"),
                scrive("UPDATE Appuntamenti SET ApDelete = 'S' WHERE ApCliente = 120"),
                scrive("UPDATE Appuntamenti SET ApNote = 'DALL''ALTRO' WHERE ApCliente = 120"),
                // September's reason of his periodic visit.
                scrive("INSERT INTO Appuntamenti (ApCliente, ApData, ApAzione, ApNote, ApStato, ApCausa, "
                       "ApDelete, ApAllarm, ApAnno, ApDocumento, ApDurata) VALUES (120, 245, 'RV', ' ', 'A', "
                       "' ', 'N', 0, 0, ' ', 0)"),
                testsupport::ScriveSql(dao::Role::Dati,
                                       "UPDATE TabEspApp SET Colonne = '00001' WHERE Codice = 'VISITE'"),
                testsupport::ScriveSql(
                    dao::Role::Dati,
                    "INSERT INTO TabEspApp (Codice, Colonne, Quali) VALUES ('NUOVO', '00002', '0111')"),
                scrive("UPDATE Appuntamenti SET ApStato = 'S' WHERE ApCliente = 130"),
                // He generates client 120's December visit on the 15th, marking its template.
                [](dao::Workspace &ws) {
                    dao::Transaction t(ws);
                    const dao::Database &v = ws.database(dao::Role::Visite);
                    v.execute(
                        "INSERT INTO Appuntamenti (ApCliente, ApData, ApAzione, ApNote, ApStato, ApCausa, "
                        "ApDelete, ApAllarm, ApAnno, ApDocumento, ApDurata) VALUES (120, ?, 'RV', 'SUA', "
                        "'A', ' ', 'N', 0, 26, ' ', 0)",
                        {dao::Value(DataOraAppuntamento(giorno(15, 12, 2026), 9, 0))});
                    v.execute("UPDATE Appuntamenti SET ApAnno = 26 WHERE ApCliente = 120 AND ApData = 336");
                    t.commit();
                },
                scrive("UPDATE Appuntamenti SET ApDelete = 'S' WHERE ApCliente = 120 AND ApData = 336"),
                // He deletes client 130 and gives his code to a new client.
                [](dao::Workspace &ws) {
                    dao::Transaction t(ws);
                    ws.dati().execute("DELETE FROM Clienti WHERE CliCodice = 130");
                    ws.dati().execute(
                        "INSERT INTO Clienti (CliCodice, CliRagsoc) VALUES (130, 'VERDI LUCA')");
                    t.commit();
                },
                // The same for client 120.
                [](dao::Workspace &ws) {
                    dao::Transaction t(ws);
                    ws.dati().execute("DELETE FROM Clienti WHERE CliCodice = 120");
                    ws.dati().execute("INSERT INTO Clienti (CliCodice, CliRagsoc) VALUES (120, 'NERI PIA')");
                    t.commit();
                },
                // Client 130 deleted, and later his code given to a new client.
                testsupport::ScriveSql(dao::Role::Dati, "DELETE FROM Clienti WHERE CliCodice = 130"),
                testsupport::ScriveSql(
                    dao::Role::Dati, "INSERT INTO Clienti (CliCodice, CliRagsoc) VALUES (130, 'VERDI LUCA')"),
                rifaAppuntamento(130, Rifatto::Riga),
                rifaAppuntamento(130, Rifatto::Marcato),
                rifaAppuntamento(130, Rifatto::Cliente),
                rifaAppuntamento(120, Rifatto::Riga),
                rifaAppuntamento(120, Rifatto::Marcato),
                rifaAppuntamento(120, Rifatto::Cliente),
                testsupport::ScriveSql(dao::Role::Dati, "DELETE FROM TabAzioni WHERE TbaCodice = 'RV'"),
            });
        apri();
        gPathIni = cartella.file("NivaroPP.ini");
        ImpostaOrologio([] { return vb::Date(double(giorno(11, 12, 2026))); });
        RegistraSchermiAgenda();
        libro.cliente(120, "ROSSI MARIO");
        libro.cliente(130, "BIANCHI ANNA");
        libro.tipoIntervento("RV", "REVISIONE", 255);
        libro.appuntamento(130, dicembre, "RV");
        libro.appuntamento(120, DataOraAppuntamento(kMartedi, 10, 0), "VIS");
    }
    void TearDown() override
    {
        // What a case left on the list goes with it, unasked.
        if (elenco) {
            elenco->confermaDigitato();
            elenco->reject();
        }
        elenco.reset();
        agenda.reset();
        altro.reset();
        ImpostaOrologio({});
        AmbienteDati::TearDown();
        gPathIni.clear();
    }

    // "state|note|reason|deleted" of a client's stored appointment.
    static QString memorizzato(std::int32_t cliente)
    {
        dao::Cursor c = gDbVisite.openCursor("SELECT ApStato, ApNote, ApCausa, ApDelete FROM Appuntamenti "
                                             "WHERE ApCliente = ?",
                                             {dao::Value(static_cast<long long>(cliente))});
        if (c.eof()) return {};
        QStringList r;
        for (int i = 0; i < 4; ++i)
            r << c.field(i).toString().trimmed();
        return r.join('|');
    }
    // The stored columns of a named layout of the list.
    static QString colonne(const char *codice)
    {
        const auto r = gDbDati.firstRow("SELECT Colonne FROM TabEspApp WHERE Codice = ?", {QString(codice)});
        return r ? (*r)[0].toString() : QStringLiteral("<nessuno>");
    }
    static void premi(QWidget *w, QPoint p, Qt::MouseButton b, bool doppio = false)
    {
        QMouseEvent e(QEvent::MouseButtonPress, p, w->mapToGlobal(p), b, b, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
        QMouseEvent r(QEvent::MouseButtonRelease, p, w->mapToGlobal(p), b, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w, &r);
        if (doppio) QTest::mouseDClick(w, b, {}, p);
        QApplication::processEvents();
    }

    // The appointment list over all clients, built.
    void apriElenco()
    {
        gCodCliente = 0;
        elenco.reset(static_cast<EleAppun *>(Schermi().crea(Schermo::EleAppun)));
        testapp::attiva(*elenco);
        elenco->chkQuali[0]->click();
        elenco->chkQuali[1]->setChecked(true);
        elenco->CmdR[1]->click();
    }
    // Client 130's row of the list, pressed with `b` (twice on the date: the entry panel).
    void premiRiga130(Qt::MouseButton b, bool doppio = false)
    {
        int riga = -1;
        for (int i = 0; i < elenco->modello()->rowCount(); ++i)
            if (elenco->modello()->testo(i, ModelloElencoAppuntamenti::CODICE) == "130") riga = i;
        ASSERT_GE(riga, 0);
        // The date lies in the split on the right.
        QTableView *v = elenco->TDBGrid1->splitView(0);
        for (int s = 0; s < elenco->TDBGrid1->splitCount(); ++s)
            if (!elenco->TDBGrid1->splitView(s)->isColumnHidden(ModelloElencoAppuntamenti::DATA))
                v = elenco->TDBGrid1->splitView(s);
        const QModelIndex i = elenco->modello()->index(riga, ModelloElencoAppuntamenti::DATA);
        v->scrollTo(i);
        premi(v->viewport(), v->visualRect(i).center(), b, doppio);
        if (b == Qt::RightButton) elenco->MuS_Base->hide();
    }
    bool elenca130() const
    {
        for (int i = 0; i < elenco->modello()->rowCount(); ++i)
            if (elenco->modello()->testo(i, ModelloElencoAppuntamenti::CODICE) == "130") return true;
        return false;
    }

    // The planner on Tuesday 12/05/2026 in its week view; client 120's 10:00 appointment pressed.
    void apriAgendaEPremi120(bool doppio)
    {
        gDataDal = kMartedi;
        agenda.reset(static_cast<GAgenda *>(Schermi().crea(Schermo::GAgenda)));
        ASSERT_TRUE(agenda->tabellaAperta());
        testapp::attiva(*agenda);
        agenda->resize(1200, 800);
        QTableView *v = agenda->tdbgWeek->splitView(agenda->tdbgWeek->splitCount() - 1);
        premi(v->viewport(), v->visualRect(v->model()->index(4, 2)).center(), Qt::LeftButton, doppio);
        ASSERT_EQ(agenda->appuntamentoCorrente().dati.cliente, 120);
    }

    // Client 120's December visits and his December template (the periodic fixtures below).
    static long long visite120()
    {
        const auto r = gDbVisite.firstRow(
            "SELECT COUNT(*) FROM Appuntamenti WHERE ApCliente = 120 AND ApAzione = 'RV' AND ApData > 400");
        return r ? (*r)[0].toLong() : -1;
    }
    static QString modello120()
    {
        const auto r = gDbVisite.firstRow(
            "SELECT ApAnno, ApDelete FROM Appuntamenti WHERE ApCliente = 120 AND ApData = 336");
        return r ? (*r)[0].toString() + '|' + (*r)[1].toString() : QStringLiteral("<nessuna riga>");
    }
    void apriAgendaDiDicembre()
    {
        gDataDal = giorno(15, 12, 2026);
        agenda.reset(static_cast<GAgenda *>(Schermi().crea(Schermo::GAgenda)));
        ASSERT_TRUE(agenda->tabellaAperta());
        testapp::attiva(*agenda);
        agenda->resize(1200, 800);
        testapp::clicca(agenda->cmdWekDay);
        testapp::clicca(agenda->chkQuali[0]);
    }
    // Client 120's December visit in the planner's periodic pane, pressed with the right button.
    void premiNelRiquadro()
    {
        QTableView *riquadro = agenda->tdbgExtra[0]->splitView(0);
        ASSERT_EQ(riquadro->model()->rowCount(), 1);
        premi(riquadro->viewport(), riquadro->visualRect(riquadro->model()->index(0, PerNome)).center(),
              Qt::RightButton);
        agenda->MuA_Extra->hide();
    }
    // "&Imposta Appuntamento" on client 120's periodic row of the list.
    void impostaSulla120()
    {
        int riga = -1;
        for (int i = 0; i < elenco->modello()->rowCount(); ++i)
            if (elenco->modello()->testo(i, ModelloElencoAppuntamenti::CODICE) == "120" &&
                elenco->modello()->testo(i, ModelloElencoAppuntamenti::T).trimmed().isEmpty())
                riga = i;
        ASSERT_GE(riga, 0);
        QTableView *v = elenco->TDBGrid1->splitView(0);
        for (int s = 0; s < elenco->TDBGrid1->splitCount(); ++s)
            if (!elenco->TDBGrid1->splitView(s)->isColumnHidden(ModelloElencoAppuntamenti::DATA))
                v = elenco->TDBGrid1->splitView(s);
        const QModelIndex i = elenco->modello()->index(riga, ModelloElencoAppuntamenti::DATA);
        v->scrollTo(i);
        premi(v->viewport(), v->visualRect(i).center(), Qt::RightButton);
        ASSERT_TRUE(elenco->MuA_Base->isVisible());
        elenco->MuA_Base->hide();
        elenco->MuA_Base->findChild<QAction *>("MuA_Imposta")->trigger();
    }

    const double dicembre = giorno(20, 12, 2026) + 0.5;
    testsupport::TempDir cartella;
    testsupport::Registro libro{[] { return gDbWork; }};
    AzioneSulBox box;
    std::unique_ptr<testsupport::AltroOperatore> altro;
    std::unique_ptr<EleAppun> elenco;
    std::unique_ptr<GAgenda> agenda;
};

const QString kCambiato = "L'APPUNTAMENTO E' STATO MODIFICATO DA UN ALTRO UTENTE DOPO LA LETTURA\n";

// The planner's panel shows client 130 for a new appointment; he is deleted and his code given to
// a new client, by the other operator or by the user himself through another screen: the
// confirmation writes no appointment under the new one, and names another operator only for his.
TEST_F(DueOperatoriAppuntamentiTest, IlPannelloNonScriveSottoUnClienteRifattoSottoIlSuoCodice)
{
    for (const bool proprio : {false, true}) {
        SCOPED_TRACE(proprio ? "the user's own" : "the other operator's");
        gDataDal = kMartedi;
        agenda.reset(static_cast<GAgenda *>(Schermi().crea(Schermo::GAgenda)));
        ASSERT_TRUE(agenda->tabellaAperta());
        testapp::attiva(*agenda);
        agenda->resize(1200, 800);
        QTableView *v = agenda->tdbgWeek->splitView(agenda->tdbgWeek->splitCount() - 1);
        premi(v->viewport(), v->visualRect(v->model()->index(6, 3)).center(), Qt::LeftButton, true);
        ASSERT_TRUE(agenda->pctGest->isVisible());
        agenda->Txt[6]->setFocus();
        testapp::digita("130");
        testapp::premi(agenda->Txt[6], Qt::Key_Tab);
        QApplication::processEvents();
        ASSERT_EQ(agenda->Txt[7]->text().trimmed(), proprio ? "VERDI LUCA" : "BIANCHI ANNA");
        if (proprio) {
            dao::Transaction t(gDbDati);
            gDbDati.execute("SELECT dao_riga_letta('Clienti', rowid) FROM Clienti WHERE CliCodice = 130");
            gDbDati.execute("DELETE FROM Clienti WHERE CliCodice = 130");
            gDbDati.execute("INSERT INTO Clienti (CliCodice, CliRagsoc) VALUES (130, 'NERI PIA')");
            t.commit();
        } else {
            ASSERT_EQ(altro->esegui(RifaCliente130), QString());
        }

        box.answer(forms::vbOK);
        const std::size_t prima = box.boxes().size();
        testapp::clicca(agenda->cmdCli[0]);
        ASSERT_GT(box.boxes().size(), prima);
        const QString messaggio = box.lastBox().prompt;
        EXPECT_TRUE(messaggio.contains("IL CLIENTE 130 E' STATO CANCELLATO")) << messaggio.toStdString();
        EXPECT_EQ(messaggio.contains("ALTRO UTENTE"), !proprio) << messaggio.toStdString();
        EXPECT_EQ(
            gDbVisite.firstRow("SELECT count(*) FROM Appuntamenti WHERE ApCliente = 130")->front().toLong(),
            1);
        agenda.reset();
    }
}
const QString kCancellato = "L'APPUNTAMENTO E' STATO CANCELLATO DA UN ALTRO UTENTE\n";

// A new appointment's intervention, or its client, deleted by the other operator after the panel's
// confirmation checked its boxes, just before the write: the write looks them up in its own
// transaction and stores nothing. The intervention, known by its code alone, is refused with its
// box's own message; the client the panel showed, by his row, is said deleted by another operator.
TEST_F(DueOperatoriAppuntamentiTest, IlPannelloNonScriveUnCodiceTolto)
{
    const struct {
        const char *cliente;
        Passo passo;
        const char *messaggio;
        const char *titolo;
    } casi[] = {
        {"130", CancellaCliente130, "IL CLIENTE 130 E' STATO CANCELLATO DA UN ALTRO UTENTE", nullptr},
        {"120", CancellaInterventoRV, "AZIONE NON CODIFICATA", "ERRORE"},
    };
    fx->ammettiOrfani("the other operator deletes client 130 alone, leaving his appointments");
    for (const auto &caso : casi) {
        SCOPED_TRACE(caso.messaggio);
        const dao::Value cliente(QString::fromLatin1(caso.cliente).toLongLong());
        const auto appuntamenti = [&] {
            return gDbVisite.firstRow("SELECT count(*) FROM Appuntamenti WHERE ApCliente = ?", {cliente})
                ->front()
                .toLong();
        };
        const long prima = appuntamenti();
        const std::size_t domande = box.boxes().size();
        gDataDal = kMartedi;
        agenda.reset(static_cast<GAgenda *>(Schermi().crea(Schermo::GAgenda)));
        ASSERT_TRUE(agenda->tabellaAperta());
        testapp::attiva(*agenda);
        agenda->resize(1200, 800);
        QTableView *v = agenda->tdbgWeek->splitView(agenda->tdbgWeek->splitCount() - 1);
        premi(v->viewport(), v->visualRect(v->model()->index(6, 3)).center(), Qt::LeftButton, true);
        ASSERT_TRUE(agenda->pctGest->isVisible());
        agenda->Txt[6]->setFocus();
        testapp::digita(QString::fromLatin1(caso.cliente));
        testapp::premi(agenda->Txt[6], Qt::Key_Tab);
        agenda->Txt[8]->setFocus();
        testapp::digita("RV");
        testapp::premi(agenda->Txt[8], Qt::Key_Tab);
        QApplication::processEvents();
        ASSERT_EQ(box.boxes().size(), domande) << box.lastBox().prompt.toStdString();

        // The other operator deletes it once the confirmation's checks are done: when the write
        // first looks for the appointment's key.
        QString esito = QStringLiteral("<not run>");
        gDbVisite.deferUntilUsed(QStringLiteral("Appuntamenti"),
                                 [&](const dao::Database &) { esito = altro->esegui(caso.passo); });
        box.answer(forms::vbOK);
        testapp::clicca(agenda->cmdCli[0]);
        EXPECT_EQ(esito, QString());
        ASSERT_EQ(box.boxes().size(), domande + 1);
        EXPECT_TRUE(box.lastBox().prompt.contains(QLatin1String(caso.messaggio)))
            << box.lastBox().prompt.toStdString();
        if (caso.titolo) {
            EXPECT_EQ(box.lastBox().prompt, caso.messaggio);
            EXPECT_EQ(box.lastBox().title, caso.titolo);
        }
        EXPECT_TRUE(agenda->pctGest->isVisible());
        EXPECT_EQ(appuntamenti(), prima);
        agenda.reset();
    }
}

TEST_F(DueOperatoriAppuntamentiTest, IlPannelloDellElencoNonScriveSopraIlCambioDiUnAltro)
{
    apriElenco();
    premiRiga130(Qt::LeftButton, true);
    ASSERT_TRUE(elenco->pctGest->isVisible());
    elenco->Txt[18]->setText("MIA CAUSA");
    ASSERT_EQ(altro->eseguiInPausa(NotaDel130), QString());

    // Asked, No by default: No keeps the other's note and the panel with what was typed.
    box.answer(vb::vbNo);
    elenco->cmdCli[1]->click();
    ASSERT_EQ(box.boxes().size(), 1u);
    EXPECT_EQ(box.lastBox().prompt, kCambiato + "SALVO COMUNQUE I DATI DI QUESTO APPUNTAMENTO?");
    EXPECT_EQ(box.lastBox().defaultButton, 2);
    EXPECT_EQ(memorizzato(130), "A|DALL'ALTRO||N");
    EXPECT_TRUE(elenco->pctGest->isVisible());

    // Yes writes the panel.
    box.answer(vb::vbYes);
    elenco->cmdCli[1]->click();
    EXPECT_EQ(memorizzato(130), "A|REVISIONE|MIA CAUSA|N");
    EXPECT_FALSE(elenco->pctGest->isVisible());
}

TEST_F(DueOperatoriAppuntamentiTest, IlSiAlCambioDiUnAltroNonScriveSopraCioCheFaMentreIlBoxAttende)
{
    apriElenco();
    premiRiga130(Qt::LeftButton, true);
    ASSERT_TRUE(elenco->pctGest->isVisible());
    elenco->Txt[18]->setText("MIA CAUSA");
    ASSERT_EQ(altro->eseguiInPausa(NotaDel130), QString());

    // He changes the state while this one is asked about his note: the Yes is asked again.
    box.azione = [this] { EXPECT_EQ(altro->eseguiInPausa(StatoDel130), QString()); };
    box.answer(vb::vbYes);
    box.answer(vb::vbNo);
    elenco->cmdCli[1]->click();
    ASSERT_EQ(box.boxes().size(), 2u);
    EXPECT_EQ(box.boxes()[0].prompt, kCambiato + "SALVO COMUNQUE I DATI DI QUESTO APPUNTAMENTO?");
    EXPECT_EQ(box.boxes()[1].prompt, kCambiato + "SALVO COMUNQUE I DATI DI QUESTO APPUNTAMENTO?");
    EXPECT_EQ(memorizzato(130), "S|DALL'ALTRO||N");
    EXPECT_TRUE(elenco->pctGest->isVisible());

    // He deletes it while the box waits: the Yes writes nothing and says so.
    box.azione = [this] { EXPECT_EQ(altro->eseguiInPausa(Cancella130), QString()); };
    box.answer(vb::vbYes);
    box.answer(vb::vbOK);
    elenco->cmdCli[1]->click();
    ASSERT_EQ(box.boxes().size(), 4u);
    EXPECT_EQ(box.lastBox().prompt, kCancellato + "MODIFICHE NON SALVATE");
    EXPECT_EQ(memorizzato(130), "S|DALL'ALTRO||S") << "not brought back";
    EXPECT_FALSE(elenco->pctGest->isVisible());
}

TEST_F(DueOperatoriAppuntamentiTest, UnAppuntamentoCancellatoDaUnAltroNonRitornaNeLoCambiaUnElencoVecchio)
{
    apriElenco();
    premiRiga130(Qt::LeftButton, true);
    ASSERT_TRUE(elenco->pctGest->isVisible());
    elenco->Txt[18]->setText("MIA CAUSA");
    ASSERT_EQ(altro->eseguiInPausa(Cancella130), QString());
    box.answer(vb::vbOK);
    elenco->cmdCli[1]->click();
    ASSERT_EQ(box.boxes().size(), 1u);
    EXPECT_EQ(box.lastBox().prompt, kCancellato + "MODIFICHE NON SALVATE");
    EXPECT_EQ(memorizzato(130), "A|||S") << "not brought back";
    EXPECT_FALSE(elenco->pctGest->isVisible());
    EXPECT_FALSE(elenca130());

    // A state chosen on a row changed after the list was built (the last change by this program
    // itself, so nobody else is named): the list is built again first, and the state goes only on
    // the row as it is now.
    ASSERT_EQ(altro->eseguiInPausa(NotaDel130), QString());
    gDbVisite.execute("UPDATE Appuntamenti SET ApDelete = 'N' WHERE ApCliente = 130");
    elenco->CmdR[1]->click();
    ASSERT_TRUE(elenca130());
    gDbVisite.execute("UPDATE Appuntamenti SET ApNote = 'ANCORA' WHERE ApCliente = 130");
    premiRiga130(Qt::RightButton);
    box.answer(vb::vbOK);
    elenco->MuS_Stato[1]->trigger();
    ASSERT_EQ(box.boxes().size(), 2u);
    EXPECT_EQ(box.lastBox().prompt,
              "L'APPUNTAMENTO E' STATO MODIFICATO DOPO LA LETTURA\nL'ELENCO VIENE AGGIORNATO");
    EXPECT_EQ(memorizzato(130), "A|ANCORA||N");
    premiRiga130(Qt::RightButton);
    elenco->MuS_Stato[1]->trigger();
    EXPECT_EQ(box.boxes().size(), 2u);
    EXPECT_EQ(memorizzato(130), elenco->MuS_Stato[1]->text().mid(1, 1) + "|ANCORA||N");
}

// The appointment the list or the planner shows is deleted by the other operator and made again
// under its key with the very values it held (or its client deleted and his code given to a new
// client who gets it): a state or a deletion chosen on it is not written on the new one.
TEST_F(DueOperatoriAppuntamentiTest, StatoECancellazioneNonToccanoLAppuntamentoRifatto)
{
    const struct {
        const char *nome;
        Passo elenco; // the list's client 130
        Passo agenda; // the planner's client 120
    } rifatti[] = {
        {"row deleted and made again", RifaRiga130, RifaRiga120},
        {"marked deleted and revived", RifaMarcato130, RifaMarcato120},
        {"client deleted, code given to a new one", RifaConCliente130, RifaConCliente120},
    };
    for (const auto &r : rifatti) {
        for (const bool cancella : {false, true}) {
            SCOPED_TRACE(std::string(r.nome) + (cancella ? ", deletion" : ", state"));
            // The list.
            const QString prima130 = memorizzato(130);
            apriElenco();
            premiRiga130(Qt::RightButton);
            ASSERT_EQ(altro->eseguiInPausa(r.elenco), QString());
            const std::size_t primi = box.boxes().size();
            if (cancella) box.answer(vb::vbYes); // "Confermi la cancellazione dell'appuntamento"
            box.answer(vb::vbOK);
            if (cancella)
                elenco->MuS_Base->findChild<QAction *>("MuS_Cancella")->trigger();
            else
                elenco->MuS_Stato[1]->trigger();
            ASSERT_EQ(box.boxes().size(), primi + (cancella ? 2 : 1));
            EXPECT_EQ(box.lastBox().prompt, kCancellato + "L'ELENCO VIENE AGGIORNATO");
            EXPECT_EQ(memorizzato(130), prima130);
            elenco->reject();
            elenco.reset();

            // The planner.
            const QString prima120 = memorizzato(120);
            apriAgendaEPremi120(false);
            ASSERT_EQ(altro->eseguiInPausa(r.agenda), QString());
            const std::size_t dopo = box.boxes().size();
            if (cancella) box.answer(vb::vbYes);
            box.answer(vb::vbOK);
            if (cancella)
                agenda->MuA_Elimina->trigger();
            else
                agenda->Mua_Stato[1]->trigger();
            ASSERT_EQ(box.boxes().size(), dopo + (cancella ? 2 : 1));
            EXPECT_EQ(box.lastBox().prompt, kCancellato + "NESSUNA MODIFICA SALVATA");
            EXPECT_EQ(memorizzato(120), prima120);
            agenda.reset();
        }
    }
}

TEST_F(DueOperatoriAppuntamentiTest, LAgendaNonScriveSopraNeRiportaLAppuntamentoDiUnAltro)
{
    // A state changed by the other after the press: this one's is not written.
    apriAgendaEPremi120(false);
    ASSERT_EQ(altro->eseguiInPausa(StatoDel120), QString());
    ASSERT_GE(agenda->Mua_Stato.size(), 2u);
    box.answer(vb::vbOK);
    agenda->Mua_Stato[1]->trigger();
    ASSERT_EQ(box.boxes().size(), 1u);
    EXPECT_EQ(box.lastBox().prompt, kCambiato + "NESSUNA MODIFICA SALVATA");
    EXPECT_EQ(memorizzato(120), "S|||N");
    EXPECT_EQ(agenda->appuntamentoCorrente().dati.cliente, 0);

    // Deleted by the other after the press: the panel does not open on it, nor brings it back.
    QTableView *v = agenda->tdbgWeek->splitView(agenda->tdbgWeek->splitCount() - 1);
    premi(v->viewport(), v->visualRect(v->model()->index(4, 2)).center(), Qt::LeftButton);
    ASSERT_EQ(agenda->appuntamentoCorrente().dati.cliente, 120);
    ASSERT_EQ(altro->eseguiInPausa(Cancella120), QString());
    box.answer(vb::vbOK);
    premi(v->viewport(), v->visualRect(v->model()->index(4, 2)).center(), Qt::LeftButton, true);
    ASSERT_EQ(box.boxes().size(), 2u);
    EXPECT_EQ(box.lastBox().prompt, kCancellato + "NESSUNA MODIFICA SALVATA");
    EXPECT_FALSE(agenda->pctGest->isVisible());
    EXPECT_EQ(memorizzato(120), "S|||S");
}

TEST_F(DueOperatoriAppuntamentiTest, LaNotaNellaGrigliaNonScriveSopraNeRiportaLAppuntamentoDiUnAltro)
{
    gDataDal = kMartedi;
    agenda.reset(static_cast<GAgenda *>(Schermi().crea(Schermo::GAgenda)));
    ASSERT_TRUE(agenda->tabellaAperta());
    testapp::attiva(*agenda);
    agenda->cmdWekDay->click();
    QApplication::processEvents();
    QAbstractItemModel *m = agenda->tdbgAgenda->model();
    ASSERT_EQ(m->data(m->index(4, GioOra)).toString(), "10:00");

    // The other's note since the grid showed it: asked, No the default keeps his and shows it.
    ASSERT_EQ(altro->eseguiInPausa(NotaDel120), QString());
    box.answer(vb::vbNo);
    EXPECT_FALSE(m->setData(m->index(4, GioNote), "DI QUESTO"));
    ASSERT_EQ(box.boxes().size(), 1u);
    EXPECT_EQ(box.lastBox().prompt, kCambiato + "SALVO COMUNQUE I DATI DI QUESTO APPUNTAMENTO?");
    EXPECT_EQ(box.lastBox().defaultButton, 2);
    EXPECT_EQ(memorizzato(120), "A|DALL'ALTRO||N");
    QApplication::processEvents();
    EXPECT_EQ(m->data(m->index(4, GioNote)).toString(), "DALL'ALTRO");
    // The reason, which nobody changed, is written beside his note without a question.
    EXPECT_TRUE(m->setData(m->index(4, GioMotivo), "MOTIVO"));
    EXPECT_EQ(box.boxes().size(), 1u);
    EXPECT_EQ(memorizzato(120), "A|DALL'ALTRO|MOTIVO|N");

    // Deleted by the other: nothing written, the appointment not brought back.
    ASSERT_EQ(altro->eseguiInPausa(Cancella120), QString());
    box.answer(vb::vbOK);
    EXPECT_FALSE(m->setData(m->index(4, GioNote), "DI QUESTO"));
    ASSERT_EQ(box.boxes().size(), 2u);
    EXPECT_EQ(box.lastBox().prompt, kCancellato + "NESSUNA MODIFICA SALVATA");
    EXPECT_EQ(memorizzato(120), "A|DALL'ALTRO|MOTIVO|S");
}

TEST_F(DueOperatoriAppuntamentiTest, IMotiviDelMeseNonCancellanoQuelloAggiuntoDaUnAltro)
{
    gCodCliente = 120;
    gCliIdentita = IdentitaCliente(gDbDati, 120);
    gParametro = 9;
    std::unique_ptr<InsAssis> motivi(static_cast<InsAssis *>(Schermi().crea(Schermo::InsAssis)));
    testapp::attiva(*motivi);
    QApplication::processEvents();
    ASSERT_EQ(motivi->Data1->rowCount(), 0);

    // The other adds a reason to the same month: this one's confirm of the empty list does not
    // remove it, and shows it.
    ASSERT_EQ(altro->eseguiInPausa(MotivoDel120), QString());
    box.answer(vb::vbOK);
    motivi->cmdCli[1]->click();
    ASSERT_EQ(box.boxes().size(), 1u);
    EXPECT_EQ(box.lastBox().prompt,
              "Motivi non registrati: I MOTIVI DELLE VISITE DEL CLIENTE SONO STATI "
              "MODIFICATI DA UN ALTRO UTENTE DOPO LA LETTURA\nL'ELENCO E' STATO RILETTO: "
              "NESSUNA MODIFICA SALVATA");
    EXPECT_EQ(
        conta("SELECT COUNT(*) FROM Appuntamenti WHERE ApCliente = 120 AND ApData = 245 AND ApDelete = 'N'"),
        1);
    EXPECT_TRUE(motivi->isVisible());
    ASSERT_EQ(motivi->Data1->rowCount(), 1);
    EXPECT_EQ(motivi->Data1->value(0, 0).toString().trimmed(), "RV");

    // Confirmed again on the list read again: written.
    motivi->cmdCli[1]->click();
    EXPECT_EQ(box.boxes().size(), 1u);
    EXPECT_EQ(motivi->result(), QDialog::Accepted);
    gCodCliente = 0;
}

// The month's reasons opened by the client record on its client as it read him, whom the other
// operator deleted (and perhaps gave his code to a new client, who holds a month's visit under
// it): said once, the screen closes with nothing listed, and the new client's visit stays as is.
TEST_F(DueOperatoriAppuntamentiTest, IMotiviDelMeseSonoDelClienteLettoDallaScheda)
{
    libro.modelloVisita(120, 9, "RV", 26);
    libro.modelloVisita(130, 9, "RV", 26);
    const struct {
        const char *nome;
        Passo passo;
        int cliente;
    } casi[] = {{"deleted and made again", RifaCliente120, 120}, {"deleted", CancellaCliente130, 130}};
    for (const auto &caso : casi) {
        SCOPED_TRACE(caso.nome);
        gCodCliente = caso.cliente;
        gCliIdentita = IdentitaCliente(gDbDati, caso.cliente);
        ASSERT_GT(gCliIdentita, 0);
        ASSERT_EQ(altro->eseguiInPausa(caso.passo), QString());
        const QString righe = QStringLiteral("SELECT COUNT(*) FROM Appuntamenti WHERE ApCliente = %1 AND "
                                             "ApData = 245 AND ApDelete = 'N' AND ApAnno = 26")
                                  .arg(caso.cliente);
        ASSERT_EQ(conta(righe), 1);
        const std::size_t prima = box.boxes().size();
        box.answer(vb::vbOK);
        gParametro = 9;
        std::unique_ptr<InsAssis> motivi(static_cast<InsAssis *>(Schermi().crea(Schermo::InsAssis)));
        testapp::attiva(*motivi);
        QApplication::processEvents();
        ASSERT_EQ(box.boxes().size(), prima + 1);
        EXPECT_EQ(box.lastBox().prompt,
                  QStringLiteral("IL CLIENTE %1 E' STATO CANCELLATO DA UN ALTRO UTENTE").arg(caso.cliente));
        EXPECT_FALSE(motivi->isVisible());
        EXPECT_EQ(motivi->Data1->rowCount(), 0);
        EXPECT_EQ(conta(righe), 1);
        motivi.reset();
        // The deleted client's rows go, as his deletion takes them.
        if (caso.passo == CancellaCliente130) esegui("DELETE FROM visite.Appuntamenti WHERE ApCliente = 130");
    }
    gCodCliente = 0;
    gCliIdentita = 0;
}

// The client's interventions, open when the other operator deletes client 130 and gives his code
// to a new client: neither the confirm nor one after the list is read again writes under the new
// client.
TEST_F(DueOperatoriAppuntamentiTest, GliInterventiNonSiScrivonoSottoUnClienteRifattoSottoIlSuoCodice)
{
    gCodCliente = 130;
    std::unique_ptr<InsAzion> interventi(static_cast<InsAzion *>(Schermi().crea(Schermo::InsAzion)));
    testapp::attiva(*interventi);
    QApplication::processEvents();
    ASSERT_TRUE(AggiungiAllaLista(gDbVisite, {QStringLiteral("RV"), QStringLiteral("REVISIONE"), 255}));
    ASSERT_EQ(altro->eseguiInPausa(RifaCliente130), QString());
    for (int volta = 1; volta <= 2; ++volta) {
        SCOPED_TRACE(volta);
        AggiungiAllaLista(gDbVisite, {QStringLiteral("RV"), QStringLiteral("REVISIONE"), 255});
        box.answer(vb::vbOK);
        interventi->cmdCli[1]->click();
        ASSERT_EQ(box.boxes().size(), std::size_t(volta));
        EXPECT_TRUE(box.lastBox().prompt.startsWith(
            "Interventi non registrati: IL CLIENTE 130 E' STATO CANCELLATO DA UN ALTRO UTENTE"))
            << box.lastBox().prompt.toStdString();
        EXPECT_EQ(conta("SELECT COUNT(*) FROM Azioni WHERE AzCliente = 130"), 0);
        EXPECT_TRUE(interventi->isVisible());
    }
    gCodCliente = 0;
}

TEST_F(DueOperatoriAppuntamentiTest, IlLayoutDellElencoNonScriveSopraQuelloDiUnAltro)
{
    esegui("INSERT INTO TabEspApp (Codice, Colonne, Quali) VALUES ('VISITE', '11111111111111111', '0111')");
    apriElenco();

    // A layout chosen, changed by the other before this one's confirm: asked, No keeps his.
    elenco->Mu_lay->trigger();
    elenco->cmbTipo->setCurrentIndex(elenco->cmbTipo->findText("VISITE"));
    emit elenco->cmbTipo->activated(elenco->cmbTipo->currentIndex());
    elenco->chkColonna[2]->setChecked(false);
    ASSERT_EQ(altro->eseguiInPausa(CambiaLayoutVisite), QString());
    box.answer(vb::vbNo);
    elenco->Command1[0]->click();
    ASSERT_EQ(box.boxes().size(), 1u);
    EXPECT_EQ(box.lastBox().prompt,
              "IL LAYOUT VISITE E' STATO MODIFICATO DA UN ALTRO UTENTE DOPO LA LETTURA\n"
              "SALVO COMUNQUE QUESTO LAYOUT?");
    EXPECT_EQ(box.lastBox().defaultButton, 2);
    EXPECT_EQ(colonne("VISITE"), "00001");
    EXPECT_TRUE(elenco->pctColonne->isVisible());
    // Yes writes this one's; a confirm after it asks nothing.
    box.answer(vb::vbYes);
    elenco->Command1[0]->click();
    EXPECT_EQ(box.boxes().size(), 2u);
    EXPECT_EQ(colonne("VISITE").left(4), "1101");
    EXPECT_FALSE(elenco->pctColonne->isVisible());
    elenco->Mu_lay->trigger();
    elenco->Command1[0]->click();
    EXPECT_EQ(box.boxes().size(), 2u);

    // A new name the other took meanwhile.
    elenco->Mu_lay->trigger();
    elenco->cmbTipo->setEditText("NUOVO");
    ASSERT_EQ(altro->eseguiInPausa(InserisceLayoutNuovo), QString());
    box.answer(vb::vbNo);
    elenco->Command1[0]->click();
    ASSERT_EQ(box.boxes().size(), 3u);
    EXPECT_EQ(box.lastBox().prompt, "IL LAYOUT NUOVO E' STATO INSERITO NEL FRATTEMPO DA UN ALTRO UTENTE\n"
                                    "SALVO COMUNQUE QUESTO LAYOUT?");
    EXPECT_EQ(colonne("NUOVO"), "00002");
}

TEST_F(DueOperatoriAppuntamentiTest, IlLayoutCambiatoDaUnAltroSiCancellaSoloSeLUtenteLoDice)
{
    esegui("INSERT INTO TabEspApp (Codice, Colonne, Quali) VALUES ('VISITE', '11111111111111111', '0111')");
    apriElenco();
    elenco->Mu_lay->trigger();
    elenco->cmbTipo->setCurrentIndex(elenco->cmbTipo->findText("VISITE"));
    emit elenco->cmbTipo->activated(elenco->cmbTipo->currentIndex());

    // Changed by the other after the panel read it: asked, No the default keeps his.
    ASSERT_EQ(altro->eseguiInPausa(CambiaLayoutVisite), QString());
    box.answer(vb::vbYes);
    box.answer(vb::vbNo);
    testapp::premi(elenco->cmbTipo->lineEdit(), Qt::Key_Delete);
    ASSERT_EQ(box.boxes().size(), 2u);
    EXPECT_EQ(box.lastBox().prompt,
              "IL LAYOUT VISITE E' STATO MODIFICATO DA UN ALTRO UTENTE DOPO LA LETTURA\n"
              "CANCELLO COMUNQUE QUESTO LAYOUT?");
    EXPECT_EQ(box.lastBox().defaultButton, 2);
    EXPECT_EQ(colonne("VISITE"), "00001");

    // Yes deletes it.
    box.answer(vb::vbYes);
    box.answer(vb::vbYes);
    testapp::premi(elenco->cmbTipo->lineEdit(), Qt::Key_Delete);
    EXPECT_EQ(box.boxes().size(), 4u);
    EXPECT_EQ(colonne("VISITE"), "<nessuno>");
}

// Client 120's December visit, generated by this operator while the other generates it or deletes
// its reason: nothing is written, the template keeps what the other left, and the user is told.
struct CasoVisita {
    const char *nome;
    Passo passo;
    const char *fatto;      // the box's first line
    long long appuntamenti; // client 120's December visits afterwards
    const char *modello;    // "ApAnno|ApDelete" of the template afterwards
};

class VisitaPeriodicaDueOperatori : public DueOperatoriAppuntamentiTest,
                                    public ::testing::WithParamInterface<CasoVisita>
{
  protected:
    void SetUp() override
    {
        DueOperatoriAppuntamentiTest::SetUp();
        libro.visiteNeiMesi(120, {12});
        libro.modelloVisita(120, 12, "RV");
    }
    void controllaEsito(const QString &seguito)
    {
        const CasoVisita &c = GetParam();
        EXPECT_EQ(visite120(), c.appuntamenti);
        EXPECT_EQ(modello120(), QString::fromLatin1(c.modello));
        ASSERT_EQ(box.boxes().size(), 1u);
        EXPECT_EQ(box.lastBox().prompt, QString::fromLatin1(c.fatto) + '\n' + seguito);
    }
};

TEST_P(VisitaPeriodicaDueOperatori, LIncollaDellAgendaNonLaGeneraDiNuovo)
{
    apriAgendaDiDicembre();
    premiNelRiquadro();
    agenda->MuA_Nuovo->trigger();
    ASSERT_EQ(agenda->modoIncolla(), 2);

    ASSERT_EQ(altro->eseguiInPausa(GetParam().passo), QString());
    box.answer(vb::vbOK);
    QTableView *giorno = agenda->tdbgAgenda->splitView(agenda->tdbgAgenda->splitCount() - 1);
    premi(giorno->viewport(), giorno->visualRect(giorno->model()->index(6, GioNome)).center(),
          Qt::RightButton);
    agenda->MuA_Base->hide();
    agenda->MuA_Incolla->trigger();
    controllaEsito("NESSUNA MODIFICA SALVATA");
    EXPECT_EQ(agenda->modoIncolla(), 0);
}

// The pane was shown before the other operator's change: the visit is not taken.
TEST_P(VisitaPeriodicaDueOperatori, LAgendaNonPrendeUnaVisitaCambiataDopoIlRiquadro)
{
    apriAgendaDiDicembre();
    premiNelRiquadro();
    ASSERT_EQ(altro->eseguiInPausa(GetParam().passo), QString());
    box.answer(vb::vbOK);
    agenda->MuA_Nuovo->trigger();
    controllaEsito("NESSUNA MODIFICA SALVATA");
    EXPECT_EQ(agenda->modoIncolla(), 0);
}

TEST_P(VisitaPeriodicaDueOperatori, LImpostaDellElencoNonLaGeneraDiNuovo)
{
    apriElenco();
    impostaSulla120();
    ASSERT_TRUE(elenco->pctGest->isVisible());
    ASSERT_EQ(elenco->Txt[9]->text(), "120");

    ASSERT_EQ(altro->eseguiInPausa(GetParam().passo), QString());
    box.answer(vb::vbOK);
    elenco->cmdCli[1]->click();
    controllaEsito("MODIFICHE NON SALVATE");
    EXPECT_FALSE(elenco->pctGest->isVisible());
}

// The list was built before the other operator's change: the panel does not open on it.
TEST_P(VisitaPeriodicaDueOperatori, LElencoNonApreIlPannelloSuUnaVisitaCambiataDopoDiEsso)
{
    apriElenco();
    ASSERT_EQ(altro->eseguiInPausa(GetParam().passo), QString());
    box.answer(vb::vbOK);
    impostaSulla120();
    controllaEsito("L'ELENCO VIENE AGGIORNATO");
    EXPECT_FALSE(elenco->pctGest->isVisible());
}

INSTANTIATE_TEST_SUITE_P(
    DueOperatori, VisitaPeriodicaDueOperatori,
    ::testing::Values(CasoVisita{"LAltroLaGenera", GeneraDicembre120,
                                 "L'APPUNTAMENTO E' STATO MODIFICATO DA UN ALTRO UTENTE DOPO LA LETTURA", 1,
                                 "26|N"},
                      CasoVisita{"LAltroNeCancellaIlMotivo", CancellaMotivoDicembre120,
                                 "L'APPUNTAMENTO E' STATO CANCELLATO DA UN ALTRO UTENTE", 0, "0|S"}),
    [](const ::testing::TestParamInfo<CasoVisita> &info) { return std::string(info.param.nome); });

// The other operator deletes a client and gives his code to a new one between the screen's read
// of the client and its write: no appointment is written under the new client, whichever screen
// writes it, and the user is told with the message of a client gone.
enum class Percorso {
    ElencoSpostaAppuntamento, // the list's panel on client 130's appointment, moved to 15:00
    ElencoNuovoConCodice,     // the list's new appointment, client 130 typed in the code box
    ElencoImpostaVisita,      // "&Imposta Appuntamento" on client 120's periodic row
    AgendaSposta,             // the planner's move of client 120's appointment
    AgendaCopia,              // the planner's copy of it
    AgendaCopiaSuCancellato,  // the copy onto the key of an appointment of his deleted before
    AgendaVisitaPresa,        // the planner's periodic visit of client 120, taken then pasted
    AgendaVisitaDelRiquadro   // the same, the client replaced after the pane showed it
};

struct CasoClienteRifatto {
    const char *nome;
    Percorso percorso;
    std::int32_t cliente;
    const char *messaggio; // what the box says
};

void PrintTo(const CasoClienteRifatto &c, std::ostream *os)
{
    *os << c.nome;
}

class ClienteRifattoDueOperatori : public DueOperatoriAppuntamentiTest,
                                   public ::testing::WithParamInterface<CasoClienteRifatto>
{
  protected:
    void SetUp() override
    {
        DueOperatoriAppuntamentiTest::SetUp();
        libro.visiteNeiMesi(120, {12});
        libro.modelloVisita(120, 12, "RV");
        libro.tipoIntervento("VIS", "VISITA", 0);
    }
    // Every stored row of the client, deleted ones too.
    static QString righeDi(std::int32_t cliente)
    {
        QStringList r;
        for (dao::Cursor c =
                 gDbVisite.openCursor("SELECT ApData, ApAzione, ApStato, ApNote, ApDelete, ApAnno "
                                      "FROM Appuntamenti WHERE ApCliente = ? ORDER BY ApData, ApAzione",
                                      {dao::Value(static_cast<long long>(cliente))});
             !c.eof(); c.moveNext()) {
            QStringList campi;
            for (int i = 0; i < c.fieldCount(); ++i)
                campi << c.field(i).toString().trimmed();
            r << campi.join('|');
        }
        return r.join(';');
    }
    Passo rifacimento() const { return GetParam().cliente == 130 ? RifaCliente130 : RifaCliente120; }
    // The other operator's replacement, with the client's rows as they stand just before it.
    void rifaIlCliente()
    {
        prima = righeDi(GetParam().cliente);
        ASSERT_EQ(altro->eseguiInPausa(rifacimento()), QString());
        box.answer(vb::vbOK);
    }
    // The planner's week cell of row `riga`, column `colonna`, pressed.
    void premiCella(int riga, int colonna)
    {
        QTableView *v = agenda->tdbgWeek->splitView(agenda->tdbgWeek->splitCount() - 1);
        premi(v->viewport(), v->visualRect(v->model()->index(riga, colonna)).center(), Qt::LeftButton);
    }
    // The planner's day grid: its row 6 pressed with the right button, and "&Incolla".
    void incollaNelGiorno()
    {
        QTableView *g = agenda->tdbgAgenda->splitView(agenda->tdbgAgenda->splitCount() - 1);
        premi(g->viewport(), g->visualRect(g->model()->index(6, GioNome)).center(), Qt::RightButton);
        agenda->MuA_Base->hide();
        agenda->MuA_Incolla->trigger();
    }
    QString prima;
};

TEST_P(ClienteRifattoDueOperatori, NessunAppuntamentoVaSottoIlNuovoCliente)
{
    const CasoClienteRifatto &c = GetParam();
    switch (c.percorso) {
    case Percorso::ElencoSpostaAppuntamento:
        apriElenco();
        premiRiga130(Qt::LeftButton, true);
        ASSERT_TRUE(elenco->pctGest->isVisible());
        elenco->Txt[14]->setText("15");
        rifaIlCliente();
        elenco->cmdCli[1]->click();
        break;
    case Percorso::ElencoNuovoConCodice:
        apriElenco();
        elenco->Mu_new->trigger();
        ASSERT_TRUE(elenco->pctGest->isVisible());
        elenco->Txt[9]->setFocus();
        testapp::digita("130");
        testapp::premi(elenco->Txt[9], Qt::Key_Tab);
        QApplication::processEvents();
        ASSERT_EQ(elenco->Txt[10]->text().trimmed(), "BIANCHI ANNA");
        rifaIlCliente();
        elenco->cmdCli[1]->click();
        break;
    case Percorso::ElencoImpostaVisita:
        apriElenco();
        impostaSulla120();
        ASSERT_TRUE(elenco->pctGest->isVisible());
        rifaIlCliente();
        elenco->cmdCli[1]->click();
        break;
    case Percorso::AgendaSposta:
    case Percorso::AgendaCopia:
    case Percorso::AgendaCopiaSuCancellato:
        if (c.percorso == Percorso::AgendaCopiaSuCancellato) {
            libro.appuntamento(120, DataOraAppuntamento(kMartedi + 1, 11, 0), "VIS");
            esegui("UPDATE visite.Appuntamenti SET ApDelete = 'S' WHERE ApCliente = 120 AND ApData > ?",
                   {DataOraAppuntamento(kMartedi + 1, 0, 0)});
        }
        apriAgendaEPremi120(false);
        (c.percorso == Percorso::AgendaSposta ? agenda->MuA_Sposta : agenda->MuA_Copia)->trigger();
        ASSERT_NE(agenda->modoIncolla(), 0);
        premiCella(6, 3);
        rifaIlCliente();
        agenda->MuA_Incolla->trigger();
        break;
    case Percorso::AgendaVisitaPresa:
        apriAgendaDiDicembre();
        premiNelRiquadro();
        agenda->MuA_Nuovo->trigger();
        ASSERT_EQ(agenda->modoIncolla(), 2);
        rifaIlCliente();
        incollaNelGiorno();
        break;
    case Percorso::AgendaVisitaDelRiquadro:
        apriAgendaDiDicembre();
        premiNelRiquadro();
        rifaIlCliente();
        agenda->MuA_Nuovo->trigger();
        ASSERT_EQ(agenda->modoIncolla(), 2);
        incollaNelGiorno();
        break;
    }
    EXPECT_EQ(righeDi(c.cliente), prima) << "nothing written";
    ASSERT_EQ(box.boxes().size(), 1u);
    EXPECT_TRUE(box.lastBox().prompt.contains(QString::fromLatin1(c.messaggio)))
        << box.lastBox().prompt.toStdString();
}

const char *const kCliente130Cancellato =
    "IL CLIENTE 130 E' STATO CANCELLATO DA UN ALTRO UTENTE\nNESSUNA MODIFICA SALVATA";
const char *const kCliente120Cancellato =
    "IL CLIENTE 120 E' STATO CANCELLATO DA UN ALTRO UTENTE\nNESSUNA MODIFICA SALVATA";
const char *const kModelloCancellato = "L'APPUNTAMENTO E' STATO CANCELLATO DA UN ALTRO UTENTE\n";

INSTANTIATE_TEST_SUITE_P(
    DueOperatori, ClienteRifattoDueOperatori,
    ::testing::Values(
        CasoClienteRifatto{"ElencoSpostaAppuntamento", Percorso::ElencoSpostaAppuntamento, 130,
                           kCliente130Cancellato},
        CasoClienteRifatto{"ElencoNuovoConCodice", Percorso::ElencoNuovoConCodice, 130,
                           kCliente130Cancellato},
        CasoClienteRifatto{"ElencoImpostaVisita", Percorso::ElencoImpostaVisita, 120, kModelloCancellato},
        CasoClienteRifatto{"AgendaSposta", Percorso::AgendaSposta, 120, kCliente120Cancellato},
        CasoClienteRifatto{"AgendaCopia", Percorso::AgendaCopia, 120, kCliente120Cancellato},
        CasoClienteRifatto{"AgendaCopiaSuCancellato", Percorso::AgendaCopiaSuCancellato, 120,
                           kCliente120Cancellato},
        CasoClienteRifatto{"AgendaVisitaPresa", Percorso::AgendaVisitaPresa, 120, kModelloCancellato},
        CasoClienteRifatto{"AgendaVisitaDelRiquadro", Percorso::AgendaVisitaDelRiquadro, 120,
                           kModelloCancellato}),
    [](const ::testing::TestParamInfo<CasoClienteRifatto> &info) { return std::string(info.param.nome); });

// The client's interventions refused because the other operator deleted the client: the heading
// shows what the code names now (no one, then the new client he gave it to), the list goes on
// being refused.
TEST_F(DueOperatoriAppuntamentiTest, LIntestazioneDegliInterventiMostraChiHaIlCodiceDopoIlRifiuto)
{
    gCodCliente = 130;
    std::unique_ptr<InsAzion> interventi(static_cast<InsAzion *>(Schermi().crea(Schermo::InsAzion)));
    testapp::attiva(*interventi);
    QApplication::processEvents();
    ASSERT_EQ(interventi->LbNome->text().trimmed(), "BIANCHI ANNA");
    ASSERT_TRUE(AggiungiAllaLista(gDbVisite, {QStringLiteral("RV"), QStringLiteral("REVISIONE"), 255}));
    const struct {
        Passo passo;
        const char *intestazione;
    } casi[] = {{CancellaCliente130, ""}, {CreaCliente130, "VERDI LUCA"}};
    for (const auto &caso : casi) {
        SCOPED_TRACE(caso.intestazione);
        ASSERT_EQ(altro->eseguiInPausa(caso.passo), QString());
        AggiungiAllaLista(gDbVisite, {QStringLiteral("RV"), QStringLiteral("REVISIONE"), 255});
        box.answer(vb::vbOK);
        interventi->cmdCli[1]->click();
        ASSERT_FALSE(box.boxes().empty());
        EXPECT_TRUE(box.lastBox().prompt.startsWith(
            "Interventi non registrati: IL CLIENTE 130 E' STATO CANCELLATO DA UN ALTRO UTENTE"))
            << box.lastBox().prompt.toStdString();
        EXPECT_EQ(interventi->LbCod->text().trimmed(), "130");
        EXPECT_EQ(interventi->LbNome->text().trimmed(), QString::fromLatin1(caso.intestazione));
        EXPECT_EQ(conta("SELECT COUNT(*) FROM Azioni WHERE AzCliente = 130"), 0);
        EXPECT_TRUE(interventi->isVisible());
    }
    gCodCliente = 0;
}

} // namespace
