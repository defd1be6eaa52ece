// Two operators, as two processes: the situation shows client 123 ROSSI MARIO; the other operator
// deletes him and makes NUOVO under his code, with a risk profile of his own. The situation's next
// action says ROSSI was deleted and does nothing for NUOVO: no file named by the code is written or
// opened, no record of his is opened, read or written.
#include "statements/AmbienteStampe.h"
#include "support/AltroOperatore.h"
#include "support/FakeLauncher.h"
#include "support/FakeSheetBridge.h"
#include "support/QStringPrinter.h"

#include "common/Impostazioni.h"
#include "data/GlobaliDati.h"
#include "platform/dao/Cursor.h"
#include "platform/dao/Workspace.h"
#include "platform/forms/Dialogs.h"
#include "platform/vb/Strings.h"
#include "statements/ComandiSituazione.h"
#include "statements/EsportazioneSaldi.h"
#include "ui/GlobaliSchermo.h"
#include "ui/PannelloFlottante.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

using namespace nivaro;

namespace clientecancellato
{

const QString kCancellato = QStringLiteral("IL CLIENTE 123 E' STATO CANCELLATO DA UN ALTRO UTENTE");

QByteArray leggi(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList righe(const dao::Database &db, const char *sql)
{
    QStringList r;
    for (dao::Cursor c = db.openCursor(QLatin1String(sql), {}); !c.eof(); c.moveNext()) {
        QStringList campi;
        for (int i = 0; i < c.fieldCount(); ++i)
            campi << c.field(i).toString();
        r << campi.join(QLatin1Char('|'));
    }
    return r;
}

class ClienteCancellato : public testestratti::AmbienteStampe
{
  protected:
    void primaDiAprire() override
    {
        fx->ammettiOrfani("the other operator deletes clients alone, and makes a new one under a code, "
                          "to show that the situation acts for nobody else");
        altro = testsupport::AltroOperatoreSu(
            *fx,
            {[](dao::Workspace &ws) {
                 dao::Transaction t(ws);
                 ws.dati().execute(QStringLiteral("DELETE FROM Clienti WHERE CliCodice = 123"));
                 ws.dati().execute(QStringLiteral("INSERT INTO Clienti (CliCodice, CliRagsoc, CliRischio) "
                                                  "VALUES (123, 'NUOVO', 'Z')"));
                 t.commit();
             },
             [](dao::Workspace &ws) {
                 dao::Transaction t(ws);
                 ws.dati().execute(QStringLiteral("DELETE FROM Clienti WHERE CliCodice = 124"));
                 t.commit();
             },
             [](dao::Workspace &ws) {
                 dao::Transaction t(ws);
                 ws.dati().execute(QStringLiteral("UPDATE Clienti SET CliRagsoc = 'ROSSI MARIO ANTONIO', "
                                                  "CliRischio = 'C' WHERE CliCodice = 123"));
                 t.commit();
             }});
    }
    void SetUp() override
    {
        AmbienteStampe::SetUp();
        gPathBase = cartella.file(QStringLiteral("base"));
        gPathTesti = cartella.file(QStringLiteral("testi")) + QLatin1Char('/');
        gPathFogli = cartella.file(QStringLiteral("fogli")) + QLatin1Char('/');
        QDir().mkpath(gPathTesti);
        QDir().mkpath(gPathFogli);
        RegistraComandiSituazione();
        RegistraSchermiEsportazioni();
        // The balances go into a file named by the client's code.
        ScriviIni(gPathIni, QStringLiteral("ESPSALDI"), QStringLiteral("NOMEXCLI"), QStringLiteral("1"));
        gDbDati.execute(QStringLiteral("UPDATE Clienti SET CliRischio = 'B' WHERE CliCodice = 123"));
    }
    void TearDown() override
    {
        altro.reset();
        gPathBase.clear();
        gPathTesti.clear();
        gPathFogli.clear();
        AmbienteStampe::TearDown();
    }

  public:
    // What NUOVO has: his record, his visits, the stored situations of the code.
    static QStringList delNuovo()
    {
        return righe(gDbDati, "SELECT CliRagsoc, IFNULL(CliUltimaVisita, 0), CliRischio FROM Clienti "
                              "WHERE CliCodice = 123") +
               righe(gDbVisite, "SELECT 'visita', VsData FROM VisiteN WHERE VsCliente = 123") +
               QDir(gPathWorkOper).entryList({QStringLiteral("SxC*")}, QDir::Files);
    }

    // Whatever a box asks, the user says yes.
    struct SempreSi : testsupport::ScriptedDialogs {
        int messageBox(const forms::MessageBoxInfo &info) override
        {
            answer(forms::vbYes);
            return ScriptedDialogs::messageBox(info);
        }
    };

    std::unique_ptr<testsupport::AltroOperatore> altro;
    SempreSi box;
    testsupport::FakeLauncher launcher;
    testsupport::FakeSheetBridge ponte;
};

class DueOperatoriClienteCancellato;

// One action of the situation after the deletion, as the user does it.
struct Azione {
    const char *nome;
    std::function<void(DueOperatoriClienteCancellato &f, SitCliente &s)> azione;
};

void PrintTo(const Azione &caso, std::ostream *os)
{
    *os << caso.nome;
}

class DueOperatoriClienteCancellato : public ClienteCancellato, public ::testing::WithParamInterface<Azione>
{
};

TEST_P(DueOperatoriClienteCancellato, LAzioneSuccessivaLoDiceENonFaNullaPerIlNuovo)
{
    const Azione &caso = GetParam();
    const QString csv = gPathTesti + QStringLiteral("XK000123.csv");
    const QString xls = gPathTesti + QStringLiteral("XK000123.xls");
    SitCliente s;
    testestratti::MostraSituazione(s);
    ASSERT_EQ(vb::Trim(s.Txt[2]->text()), QStringLiteral("ROSSI MARIO"));
    s.Txt[9]->setText(QStringLiteral("14"));
    s.Txt[10]->setText(QStringLiteral("06"));
    s.Txt[11]->setText(QStringLiteral("2024"));
    ASSERT_EQ(altro->eseguiInPausa(0), QString());
    // NUOVO's own balance files.
    for (const QString &f : {csv, xls}) {
        QFile file(f);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("DI NUOVO");
    }
    const QStringList prima = delNuovo();
    ASSERT_EQ(prima, QStringList{QStringLiteral("NUOVO|0|Z")});

    caso.azione(*this, s);
    QApplication::processEvents();
    EXPECT_EQ(box.boxes().empty() ? QString() : box.boxes().front().prompt, kCancellato);
    EXPECT_EQ(delNuovo(), prima) << "written for the client made again";
    EXPECT_EQ(leggi(csv), QByteArray("DI NUOVO"));
    EXPECT_EQ(leggi(xls), QByteArray("DI NUOVO"));
    EXPECT_TRUE(ponte.jobs.empty()) << "the workbook filled";
    EXPECT_FALSE(QFile::exists(gPathFogli + QStringLiteral("XK000123.xls"))) << "his sheet made";
    EXPECT_TRUE(launcher.calls.empty()) << "a file of the code opened";
    EXPECT_TRUE(box.modalsShown().empty()) << "a screen opened for the code";
    EXPECT_TRUE(QDir(gPathTesti).entryList({QStringLiteral("SK000123*")}, QDir::Files).isEmpty())
        << "his card made";
}

const Azione kAzioni[] = {
    {"foglio", [](DueOperatoriClienteCancellato &, SitCliente &s) { s.MuSchXls->trigger(); }},
    {"scheda", [](DueOperatoriClienteCancellato &, SitCliente &s) { s.Msc_scheda->trigger(); }},
    {"memorizza",
     [](DueOperatoriClienteCancellato &, SitCliente &s) {
         s.Msc_Memo->trigger();
         // Had the panel opened, the user names the situation and stores it.
         ComandiSituazione *c = ComandiSituazione::di(s);
         if (!s.pctMemo->isHidden()) {
             c->Text1->setText(QStringLiteral("PROVA"));
             c->cmdMemo[0]->click();
         }
     }},
    {"anagrafica",
     [](DueOperatoriClienteCancellato &f, SitCliente &s) {
         f.box.onModal(QStringLiteral("GesCliC"), [](QDialog &) { return int(QDialog::Rejected); });
         s.Msc_gesCli->trigger();
     }},
    {"visita", [](DueOperatoriClienteCancellato &, SitCliente &s) { s.Msc_Visita->trigger(); }},
    {"esporta csv",
     [](DueOperatoriClienteCancellato &, SitCliente &s) {
         ScriviIni(gPathIni, QStringLiteral("ESPSALDI"), QStringLiteral("EXT"), QStringLiteral("csv"));
         // The panel's own button, whatever the screen's gate did before it.
         s.MuEspSaldi->trigger();
         EsportazioneSaldi::di(s)->CmdExcel[1]->click();
     }},
    {"esporta xls",
     [](DueOperatoriClienteCancellato &, SitCliente &s) {
         ScriviIni(gPathIni, QStringLiteral("ESPSALDI"), QStringLiteral("EXT"), QStringLiteral("xls"));
         s.MuEspSaldi->trigger();
         EsportazioneSaldi::di(s)->CmdExcel[1]->click();
     }},
};

INSTANTIATE_TEST_SUITE_P(Azioni, DueOperatoriClienteCancellato, ::testing::ValuesIn(kAzioni),
                         [](const ::testing::TestParamInfo<Azione> &i) {
                             std::string n = i.param.nome;
                             for (char &c : n)
                                 if (c == ' ') c = '_';
                             return n;
                         });

// Back on the situation after the deletion, its read of the client finds another row under his
// code: it says so, once, and the record holds nothing of NUOVO (his risk profile, his visit).
TEST_F(ClienteCancellato, LaRiattivazioneNonLeggeIlNuovoSottoIlCodice)
{
    SitCliente s;
    testestratti::MostraSituazione(s);
    ASSERT_EQ(gCliRischio.text(), QStringLiteral("B"));
    ASSERT_EQ(altro->eseguiInPausa(0), QString());

    s.Attivazione();
    EXPECT_EQ(box.boxes().empty() ? QString() : box.lastBox().prompt, kCancellato);
    EXPECT_EQ(gCodCliente, 123);
    EXPECT_NE(gCliRischio.text(), QStringLiteral("Z"))
        << "the new client's risk profile under ROSSI's figures";
    EXPECT_NE(vb::Trim(gCliRagsoc.text()), QStringLiteral("NUOVO"));
    s.Attivazione();
    EXPECT_EQ(box.boxes().size(), 1u) << "told at every activation";
    EXPECT_EQ(delNuovo(), QStringList{QStringLiteral("NUOVO|0|Z")});
}

// The co-holder picked from the list was deleted by the other operator: the screen stays on ROSSI
// as the very row it read, and what it writes for him still goes to him (the visit).
TEST_F(ClienteCancellato, UnCointestatarioCancellatoLasciaIlClienteComeLetto)
{
    gDbDati.execute(QStringLiteral("UPDATE Clienti SET CliRagsoc = 'VERDI LUCA' WHERE CliCodice = 124"));
    gDbDati.execute(QStringLiteral(
        "INSERT INTO Cointestatari (CoMandato, CoCliente, CoIntestato) VALUES ('M1', 124, 0)"));
    SitCliente s;
    testestratti::MostraSituazione(s);
    s.cmdSquad->click();
    const QList<QListWidgetItem *> verdi = s.ListSquad->findItems(QStringLiteral("VERDI"), Qt::MatchContains);
    ASSERT_EQ(verdi.size(), 1);
    ASSERT_EQ(altro->eseguiInPausa(1), QString());
    emit s.ListSquad->itemClicked(verdi[0]);
    QApplication::processEvents();
    ASSERT_EQ(s.Txt[1]->text(), QStringLiteral("123"));
    ASSERT_EQ(vb::Trim(s.Txt[2]->text()), QStringLiteral("ROSSI MARIO"));

    s.Txt[9]->setText(QStringLiteral("14"));
    s.Txt[10]->setText(QStringLiteral("06"));
    s.Txt[11]->setText(QStringLiteral("2024"));
    s.Msc_Visita->trigger();
    QApplication::processEvents();
    for (const forms::MessageBoxInfo &b : box.boxes())
        EXPECT_FALSE(b.prompt.contains(QStringLiteral("INESISTENTE"))) << b.prompt.toStdString();
    EXPECT_EQ(righe(gDbVisite, "SELECT VsCliente FROM VisiteN WHERE VsCliente = 123"),
              QStringList{QStringLiteral("123")});
}

// Back on the situation after the deletion: told once, at the activation, and nothing of ROSSI stays
// on the screen for the next action to tell again.
TEST_F(ClienteCancellato, TornandoAllaSituazioneLaCancellazioneSiDiceUnaVoltaSola)
{
    SitCliente s;
    testestratti::MostraSituazione(s);
    ASSERT_EQ(altro->eseguiInPausa(0), QString());
    s.Attivazione();
    QApplication::processEvents();
    if (s.isVisible()) {
        s.Txt[9]->setText(QStringLiteral("14"));
        s.Txt[10]->setText(QStringLiteral("06"));
        s.Txt[11]->setText(QStringLiteral("2024"));
        s.Msc_Visita->trigger();
        QApplication::processEvents();
    }
    QStringList detti;
    for (const forms::MessageBoxInfo &b : box.boxes())
        detti << b.prompt;
    EXPECT_EQ(detti.count(kCancellato), 1) << detti.join(QStringLiteral(" | ")).toStdString();
    EXPECT_FALSE(s.isVisible() && vb::Trim(s.Txt[2]->text()) == QStringLiteral("ROSSI MARIO"))
        << "the deleted client still shown";
    EXPECT_EQ(delNuovo(), QStringList{QStringLiteral("NUOVO|0|Z")});
}

// The other operator only edits ROSSI (his name, his risk): the same row, and the situation's
// actions go on for him.
TEST_F(ClienteCancellato, UnClienteSoloModificatoNonFermaLeAzioni)
{
    SitCliente s;
    testestratti::MostraSituazione(s);
    ASSERT_EQ(altro->eseguiInPausa(2), QString());
    s.Attivazione();
    QApplication::processEvents();
    s.Txt[9]->setText(QStringLiteral("14"));
    s.Txt[10]->setText(QStringLiteral("06"));
    s.Txt[11]->setText(QStringLiteral("2024"));
    s.Msc_Visita->trigger();
    QApplication::processEvents();
    for (const forms::MessageBoxInfo &b : box.boxes())
        EXPECT_FALSE(b.prompt.contains(QStringLiteral("CANCELLATO"))) << b.prompt.toStdString();
    EXPECT_EQ(righe(gDbVisite, "SELECT VsCliente FROM VisiteN WHERE VsCliente = 123"),
              QStringList{QStringLiteral("123")});
}

} // namespace clientecancellato
