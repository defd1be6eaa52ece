// "&ELIMINA" on the client record: the question with No as default, the review of the mandates
// only when the client holds some, the answers that keep the client, the screen that closes or
// clears afterwards, and the client search that closes or shows again.
#include "AmbienteScheda.h"
#include "Fotografia.h"
#include "clients/CkDelCli.h"
#include "clients/GesCliC.h"
#include "clients/SchermiClienti.h"
#include "clients/engine/CancellaCliente.h"
#include "common/Impostazioni.h"
#include "data/AmbienteDati.h"
#include "data/ClienteCorrente.h"
#include "data/DataBase.h"
#include "data/GlobaliDati.h"
#include "data/RecordLetto.h"
#include "platform/dao/Workspace.h"
#include "platform/grid/TextGrid.h"
#include "platform/shell/System.h"
#include "platform/vb/Error.h"
#include "platform/vb/MsgBox.h"
#include "reports/EsportaExcel.h"
#include "support/AltroOperatore.h"
#include "support/FakeLauncher.h"
#include "support/QStringPrinter.h"
#include "support/ScriptedDialogs.h"
#include "support/SenzaRoot.h"
#include "ui/FileCliente.h"
#include "ui/RegistroSchermi.h"
#include "ui/SegniCartelleDocumenti.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <sqlite3.h>

#include <csignal>
#include <grp.h>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>

using namespace nivaro;

namespace eliminacliente
{

// The client as a screen showing him now read him: his code and his row's identity.
inline ClienteSchermo ComeLetto(std::int32_t codice)
{
    ClienteSchermo c;
    c.codice = codice;
    c.identita = IdentitaCliente(gDbDati, codice);
    return c;
}

} // namespace eliminacliente

namespace
{

class EliminaClienteTest : public testclienti::AmbienteScheda
{
  protected:
    void SetUp() override
    {
        AmbienteScheda::SetUp();
        apriPerLaScheda();
        gLenMaxMandato = 6;
        for (int c : {1, 2, 3})
            esegui(QStringLiteral("INSERT INTO Clienti (CliCodice, CliRagsoc) VALUES (?, ?)"),
                   {c, QStringLiteral("CLIENTE %1").arg(c)});
        // Client 1 holds M1 (3 movements), M2 (none) and M3 with client 2.
        for (const char *m : {"M1", "M2", "M3"})
            esegui(QStringLiteral("INSERT INTO Mandati (ManMandato, ManProdotto) VALUES (?, 'P1')"),
                   {QString::fromLatin1(m)});
        for (const auto &[m, c] :
             {std::pair{"M1", 1}, std::pair{"M2", 1}, std::pair{"M3", 1}, std::pair{"M3", 2}})
            esegui(QStringLiteral(
                       "INSERT INTO Cointestatari (CoMandato, CoCliente, CoIntestato) VALUES (?, ?, 0)"),
                   {QString::fromLatin1(m), c});
        for (int i = 1; i <= 3; ++i)
            esegui(QStringLiteral("INSERT INTO Movimenti (MovCodice, MovMandato) VALUES (?, 'M1')"), {i});
        esegui(QStringLiteral("INSERT INTO Movimenti (MovCodice, MovMandato) VALUES (4, 'M3')"));
    }
    long long clienti(int codice)
    {
        return conta(QStringLiteral("SELECT COUNT(*) FROM Clienti WHERE CliCodice = ?"), {codice});
    }
};

TEST_F(EliminaClienteTest, SenzaMandatiUnaDomandaEBasta)
{
    apriSchermo(3);
    {
        testsupport::ScriptedDialogs box;
        box.answer(forms::vbNo);
        schermo->CmdI[2]->click();
        ASSERT_EQ(box.boxes().size(), 1u);
        EXPECT_EQ(box.lastBox().prompt, "CONFERMI LA CANCELLAZIONE DEL CLIENTE 3");
        EXPECT_TRUE(box.lastBox().title.endsWith(" -CANCELLAZIONE"));
        EXPECT_EQ(box.lastBox().defaultButton, 2);
        EXPECT_EQ(clienti(3), 1);
    }
    testsupport::ScriptedDialogs box;
    box.answer(forms::vbYes);
    schermo->CmdI[2]->click();
    EXPECT_EQ(box.boxes().size(), 1u);
    EXPECT_TRUE(box.modalsShown().empty());
    EXPECT_EQ(clienti(3), 0);
    // Opened for that client: it closes and tells its caller.
    EXPECT_FALSE(schermo->isVisible());
    EXPECT_EQ(gDatiModificati, 1);
    EXPECT_TRUE(gClienteSalvato);
}

// The client's sheet and cards, the adviser's own documents, are kept aside under his identity and
// the question says where; the program's files a subsystem keeps under his code go with him; the
// next client given code 3 opens none of them. Another client's files, and anything that is not a
// file, stay.
TEST_F(EliminaClienteTest, IDocumentiDelClienteSonoMessiDaParte)
{
    gPathFogli = fx->cartella() + QStringLiteral("fogli/");
    gPathTesti = fx->cartella() + QStringLiteral("testi/");
    const QStringList suoi = {fx->scrivi(QStringLiteral("fogli/XK000003.xls"), "x"),
                              fx->scrivi(QStringLiteral("testi/SK000003.txt"), "x"),
                              fx->scrivi(QStringLiteral("testi/SK000003.doc"), "x")};
    const QString proprio = fx->scrivi(QStringLiteral("altro/PROPRIO3.csv"), "x");
    const QStringList altrui = {fx->scrivi(QStringLiteral("fogli/XK000030.xls"), "x"),
                                fx->scrivi(QStringLiteral("testi/SK000033.txt"), "x"),
                                fx->scrivi(QStringLiteral("altro/PROPRIO30.csv"), "x")};
    QDir().mkpath(gPathTesti + QStringLiteral("SK000003.xls"));
    RegistraFileDelCliente(QStringLiteral("prova"), [this](long codice, long long, const QString &) {
        return QStringList{fx->cartella() + QStringLiteral("altro/PROPRIO%1.csv").arg(codice)};
    });
    const long long identita = conta(QStringLiteral("SELECT rowid FROM Clienti WHERE CliCodice = 3"));
    const auto messo = [&](const QString &f) {
        const QFileInfo i(f);
        return i.absolutePath() + QStringLiteral("/ClientiCancellati/") + i.completeBaseName() +
               QLatin1Char('_') + QString::number(identita) + QLatin1Char('.') + i.suffix();
    };
    apriSchermo(3);
    testsupport::ScriptedDialogs box;
    box.answer(forms::vbYes);
    schermo->CmdI[2]->click();
    RegistraFileDelCliente(QStringLiteral("prova"), {});
    EXPECT_EQ(clienti(3), 0);
    ASSERT_EQ(box.boxes().size(), 1u);
    QString domanda = QStringLiteral(
        "CONFERMI LA CANCELLAZIONE DEL CLIENTE 3\n\nI SUOI DOCUMENTI SARANNO SPOSTATI NELLA CARTELLA "
        "CLIENTICANCELLATI:");
    for (const QString &f : {suoi[0], suoi[2], suoi[1]})
        domanda += QChar(10) + QDir::toNativeSeparators(f) + QStringLiteral(" IN ") +
                   QDir::toNativeSeparators(messo(f));
    EXPECT_EQ(box.lastBox().prompt, domanda);
    for (const QString &f : suoi) {
        EXPECT_FALSE(QFileInfo::exists(f)) << f.toStdString();
        EXPECT_TRUE(QFileInfo::exists(messo(f))) << messo(f).toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(proprio));
    for (const QString &f : altrui)
        EXPECT_TRUE(QFileInfo::exists(f)) << f.toStdString();
    EXPECT_TRUE(QFileInfo(gPathTesti + QStringLiteral("SK000003.xls")).isDir());
    // Nothing is left that a later use would act on.
    EXPECT_EQ(QDir(gPathFogli + QStringLiteral("ClientiCancellati")).entryList(QDir::Files),
              QStringList{QStringLiteral("XK000003_%1.xls").arg(identita)});
}

TEST_F(EliminaClienteTest, RevisioneDeiMandatiEdEsiti)
{
    struct Caso {
        const char *nome;
        int bottone; // 0 CANCELLA, 1 NON CANCELLARE, 2 "&U"
        bool cancellato;
    } casi[] = {{"non cancellare", 1, false}, {"U", 2, false}, {"cancella", 0, true}};
    for (const Caso &c : casi) {
        apriSchermo(1);
        testsupport::ScriptedDialogs box;
        box.answer(forms::vbYes);
        if (!c.cancellato) box.answer(forms::vbOK);
        box.onModal(QStringLiteral("CkDelCli"), [&](QDialog &d) {
            auto &r = static_cast<CkDelCli &>(d);
            EXPECT_EQ(r.lbCod->text(), "1");
            EXPECT_EQ(r.lbNome->text(), "CLIENTE 1");
            EXPECT_EQ(r.Label5->text(), "MANDATI  MOVIM.");
            QStringList righe;
            for (int i = 0; i < r.List1->count(); ++i)
                righe << r.List1->item(i)->text();
            EXPECT_EQ(righe, (QStringList{"M1 = 3", "M2 = ", "M3 = 1  (RESTA)"}));
            EXPECT_EQ(gParametro, 3);
            if (c.bottone == 2)
                r.Command2->click();
            else
                r.Command1[std::size_t(c.bottone)]->click();
            testclienti::fotografa(d, QStringLiteral("CkDelCli"));
            return d.result();
        });
        schermo->CmdI[2]->click();
        EXPECT_EQ(box.modalsShown().size(), 1u) << c.nome;
        EXPECT_EQ(clienti(1), c.cancellato ? 0 : 1) << c.nome;
        if (!c.cancellato) {
            ASSERT_EQ(box.boxes().size(), 2u) << c.nome;
            EXPECT_EQ(box.lastBox().prompt, "Cancellazione non effettuata");
            EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Mandati")), 3);
            EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Movimenti")), 4);
            EXPECT_EQ(gParametro, 0);
            EXPECT_TRUE(schermo->isVisible());
        }
    }
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Mandati")), 1);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Movimenti")), 1);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Cointestatari")), 1);
}

// Client 3 holds nothing himself, but client 2's rows of M3 and M5 name him as the linked holder: the
// review lists them as staying, and they stay with client 2 without the link, so that nobody who
// takes code 3 later finds them in his file.
TEST_F(EliminaClienteTest, IMandatiDiAltriCollegatiAlClienteRestanoSenzaCollegamento)
{
    esegui(QStringLiteral("INSERT INTO Mandati (ManMandato, ManProdotto) VALUES ('M5', 'P1')"));
    esegui(
        QStringLiteral("INSERT INTO Cointestatari (CoMandato, CoCliente, CoIntestato) VALUES ('M5', 2, 3)"));
    esegui(QStringLiteral("INSERT INTO Movimenti (MovCodice, MovMandato) VALUES (5, 'M5')"));
    esegui(
        QStringLiteral("UPDATE Cointestatari SET CoIntestato = 3 WHERE CoMandato = 'M3' AND CoCliente = 2"));
    const auto collegati = [&] {
        return conta(QStringLiteral("SELECT COUNT(*) FROM Cointestatari WHERE CoIntestato = 3"));
    };
    for (const int bottone : {1, 0}) {
        apriSchermo(3);
        testsupport::ScriptedDialogs box;
        box.answer(forms::vbYes);
        if (bottone == 1) box.answer(forms::vbOK);
        QStringList righe;
        box.onModal(QStringLiteral("CkDelCli"), [&](QDialog &d) {
            auto &r = static_cast<CkDelCli &>(d);
            for (int i = 0; i < r.List1->count(); ++i)
                righe << r.List1->item(i)->text();
            r.Command1[std::size_t(bottone)]->click();
            return d.result();
        });
        schermo->CmdI[2]->click();
        EXPECT_EQ(righe, (QStringList{"M3 = 1  (RESTA SENZA MARRIAGE)", "M5 = 1  (RESTA SENZA MARRIAGE)"}))
            << bottone;
        EXPECT_EQ(clienti(3), bottone);
        EXPECT_EQ(collegati(), bottone == 1 ? 2 : 0);
    }
    EXPECT_EQ(
        conta(QStringLiteral("SELECT COUNT(*) FROM Cointestatari WHERE CoCliente = 2 AND CoIntestato = 0")),
        2);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Mandati")), 4);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Movimenti")), 5);
}

TEST_F(EliminaClienteTest, DopoLAbbinamentoCancellaIlClienteMostrato)
{
    nessunBox->onModal(QStringLiteral("Abbinamenti"), [](QDialog &) {
        gCliAbbinamento = 2;
        return int(QDialog::Accepted);
    });
    apriSchermo(3);
    schermo->cmdAbbin->click();
    testsupport::ScriptedDialogs box;
    box.answer(forms::vbYes);
    schermo->CmdI[2]->click();
    EXPECT_EQ(clienti(3), 0);
    EXPECT_EQ(clienti(2), 1);
    EXPECT_EQ(clienti(1), 1);
}

TEST_F(EliminaClienteTest, LaRicercaSiChiudeOTornaSecondoLeRighe)
{
    for (const int righe : {3, 5}) {
        gCodCliente = 0;
        schermo.reset(static_cast<GesCliC *>(Schermi().crea(Schermo::GesCliC)));
        schermo->show();
        schermo->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(schermo.get()));
        QApplication::processEvents();
        const int codice = righe == 3 ? 3 : 2;
        nessunBox->onModal(QStringLiteral("ChkCli"), [codice, righe](QDialog &d) {
            d.findChild<grid::TextGrid *>()->setRows(righe);
            gCodCliente = codice;
            LeggiCliente(codice, MostraAvviso);
            d.hide();
            return int(QDialog::Accepted);
        });
        bool mostrataDiNuovo = false;
        QTest::keyClick(schermo->Txt[0], Qt::Key_F4);
        ASSERT_EQ(schermo->Txt[0]->text(), QString::number(codice));
        testsupport::ScriptedDialogs box;
        box.answer(forms::vbYes);
        box.onModal(QStringLiteral("CkDelCli"), [](QDialog &d) {
            static_cast<CkDelCli &>(d).Command1[0]->click();
            return int(QDialog::Accepted);
        });
        if (righe > 3)
            box.onModal(QStringLiteral("ChkCli"), [&](QDialog &d) {
                mostrataDiNuovo = true;
                EXPECT_TRUE(gClienteSalvato);
                gCodCliente = 0;
                d.hide();
                return int(QDialog::Rejected);
            });
        schermo->CmdI[2]->click();
        EXPECT_EQ(clienti(codice), 0) << righe;
        EXPECT_EQ(schermo->stato(), clienti::StatoCliente::Eliminato);
        EXPECT_EQ(gDaGesCliC, righe > 3) << righe;
        EXPECT_EQ(mostrataDiNuovo, righe > 3) << righe;
        EXPECT_EQ(schermo->Txt[0]->text(), "0");
        EXPECT_EQ(schermo->findChildren<QDialog *>(QStringLiteral("ChkCli")).size(), righe > 3 ? 1 : 0);
    }
}

} // namespace

namespace
{

// A client's deletion killed, as another copy of the program, before its commit or between its commit
// and the move of his documents: whatever the moment, the next client given his code never opens
// a document of the deleted client, and a client not deleted keeps his.
enum class Uccisa { AlCommit, DopoIlCommit };

// The other copy's step: the deletion as the client record makes it, killed by kill -9 as the
// commit begins or once it has returned, before the documents are moved.
testsupport::AltroOperatore::Passo cancellaFinoA(long long identita, Uccisa quando)
{
    return [identita, quando](dao::Workspace &ws) {
        if (quando == Uccisa::AlCommit)
            sqlite3_commit_hook(
                ws.handle(),
                [](void *) -> int {
                    ::kill(::getpid(), SIGKILL);
                    return 0;
                },
                nullptr);
        DocumentiInCancellazione documenti(3, identita);
        if (clienti::CancellaCliente(ws.dati(), 3, clienti::MandatiDelCliente(ws.dati(), 3), std::nullopt,
                                     [&](long long trovata) { return documenti.segna(trovata); })
                .riuscita)
            ::kill(::getpid(), SIGKILL);
    };
}

class CancellazioneInterrottaTest : public testdati::AmbienteDati
{
  protected:
    void SetUp() override
    {
        AmbienteDati::SetUp();
        prima = QDir::currentPath();
        gPathFogli = fx->cartella() + QStringLiteral("fogli/");
        gPathTesti = fx->cartella() + QStringLiteral("testi/");
        QDir().mkpath(fx->cartella() + QStringLiteral("prog"));
        shell::setProgramFolder(fx->cartella() + QStringLiteral("prog"));
        shell::setProgramName(QStringLiteral("NivaroPP"));
        // A document a subsystem registers (the balance workbook) goes the same way.
        RegistraDocumentiDelCliente(QStringLiteral("prova"), [this](long codice, const QString &) {
            return QStringList{fx->cartella() + QStringLiteral("altro/DOC%1.csv").arg(codice)};
        });
        documenti = {fx->scrivi(QStringLiteral("fogli/XK000003.xls"), "SUO"),
                     fx->scrivi(QStringLiteral("testi/SK000003.txt"), "SUO"),
                     fx->scrivi(QStringLiteral("altro/DOC3.csv"), "SUO")};
        fx->esegui(QStringLiteral("INSERT INTO Clienti (CliCodice, CliRagsoc) VALUES (3, 'CLIENTE 3')"));
        identita = static_cast<long long>(
            fx->dati()
                .firstRow(QStringLiteral("SELECT rowid FROM Clienti WHERE CliCodice = 3"))
                .value()[0]
                .toDouble());
    }
    void TearDown() override
    {
        RegistraDocumentiDelCliente(QStringLiteral("prova"), {});
        QDir::setCurrent(prima);
        shell::setProgramFolder(QString());
        shell::setProgramName(QString());
        AmbienteDati::TearDown();
    }

    // Another copy of the program deletes client 3 and is killed `quando`; this one opens the
    // files afterwards, as the program does.
    void cancellazioneUccisa(Uccisa quando)
    {
        // Telling a dead process to end would end this one.
        struct sigaction ignora {
        }, prima{};
        ignora.sa_handler = SIG_IGN;
        sigaction(SIGPIPE, &ignora, &prima);
        {
            const auto altro = testsupport::AltroOperatoreSu(*fx, {cancellaFinoA(identita, quando)});
            EXPECT_EQ(altro->esegui(0), QStringLiteral("processo terminato"));
        }
        sigaction(SIGPIPE, &prima, nullptr);
        apri();
    }

    static QString messo(const QString &f, long long id)
    {
        const QFileInfo i(f);
        return i.absolutePath() + QStringLiteral("/ClientiCancellati/") + i.completeBaseName() +
               QLatin1Char('_') + QString::number(id) + QLatin1Char('.') + i.suffix();
    }

    QString prima;
    QStringList documenti;
    long long identita = 0;
};

TEST_F(CancellazioneInterrottaTest, UccisaDopoIlCommitIDocumentiNonVannoAlProssimoCliente)
{
    cancellazioneUccisa(Uccisa::DopoIlCommit);
    ASSERT_EQ(conta(QStringLiteral("SELECT Count(*) FROM Clienti WHERE CliCodice = 3")), 0);
    // The kill left the documents under the code.
    for (const QString &f : documenti)
        ASSERT_TRUE(QFileInfo::exists(f)) << f.toStdString();
    esegui(QStringLiteral("INSERT INTO Clienti (CliCodice, CliRagsoc) VALUES (3, 'NUOVO CLIENTE')"));

    testsupport::FakeLauncher launcher;
    testsupport::ScriptedDialogs box;
    box.answer(forms::vbNo);
    box.answer(forms::vbNo);
    ApriFoglioCliente(eliminacliente::ComeLetto(3), QStringLiteral("FOGLIO 'EXCEL' INESISTENTE"));
    ApriSchedaCliente(eliminacliente::ComeLetto(3));
    EXPECT_TRUE(launcher.calls.empty()) << "nothing of the deleted client is opened";
    ASSERT_EQ(box.boxes().size(), 2u);
    EXPECT_EQ(box.boxes()[0].prompt, QStringLiteral("FOGLIO 'EXCEL' INESISTENTE\nLO VUOI CREARE?"));
    EXPECT_EQ(box.boxes()[1].prompt, QStringLiteral("SCHEDA TESTO INESISTENTE\nLA VUOI CREARE?"));
    // Kept aside as the deleted client's, the marks gone.
    for (const QString &f : documenti) {
        EXPECT_FALSE(QFileInfo::exists(f)) << f.toStdString();
        QFile suo(messo(f, identita));
        ASSERT_TRUE(suo.open(QIODevice::ReadOnly)) << suo.fileName().toStdString();
        EXPECT_EQ(suo.readAll(), QByteArray("SUO"));
    }
    for (const char *cartella : {"fogli", "testi", "altro"})
        EXPECT_EQ(QDir(fx->cartella() + QLatin1String(cartella) + QStringLiteral("/ClientiCancellati"))
                      .entryList({QStringLiteral("*.cancellazione")}, QDir::Files),
                  QStringList())
            << cartella;
}

TEST_F(CancellazioneInterrottaTest, UccisaAlCommitIlClienteTieneISuoiDocumenti)
{
    cancellazioneUccisa(Uccisa::AlCommit);
    ASSERT_EQ(conta(QStringLiteral("SELECT rowid FROM Clienti WHERE CliCodice = 3")), identita);
    testsupport::FakeLauncher launcher;
    testsupport::ScriptedDialogs box;
    ApriFoglioCliente(eliminacliente::ComeLetto(3), QStringLiteral("FOGLIO 'EXCEL' INESISTENTE"));
    ApriSchedaCliente(eliminacliente::ComeLetto(3));
    EXPECT_TRUE(box.boxes().empty()) << box.lastBox().prompt;
    ASSERT_EQ(launcher.calls.size(), 2u);
    EXPECT_EQ(launcher.calls[0].program, documenti[0]);
    for (const QString &f : documenti)
        EXPECT_TRUE(QFileInfo::exists(f)) << f.toStdString();
}

// A mark moves a client's documents aside only when its client may have held the code and is gone:
// one naming an identity never given, or given after the living client 3's (who held the code
// before it), or a living client's under another code, is let be, and client 3 opens his sheet;
// one naming the client 3 deleted before the living one moves the sheet aside as his.
TEST_F(CancellazioneInterrottaTest, UnSegnoSpostaIDocumentiSoloDiUnClienteCheEbbeIlCodice)
{
    const auto rowid = [&](const char *sql) { return conta(QString::fromLatin1(sql)); };
    struct Caso {
        const char *nome;
        bool spostato;
    } casi[] = {{"mai data", false},
                {"data dopo il cliente 3", false},
                {"cliente vivo", false},
                {"cliente 3 di prima", true}};
    apri();
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        fx->scrivi(QStringLiteral("fogli/XK000003.xls"), "SUO");
        long long segnata = 0;
        const QString nome = QString::fromLatin1(c.nome);
        if (nome == QLatin1String("mai data")) {
            segnata = rowid("SELECT MAX(rowid) FROM Clienti") + 1000;
        } else if (nome == QLatin1String("data dopo il cliente 3")) {
            esegui(QStringLiteral("INSERT INTO Clienti (CliCodice, CliRagsoc) VALUES (4, 'QUATTRO')"));
            segnata = rowid("SELECT rowid FROM Clienti WHERE CliCodice = 4");
            esegui(QStringLiteral("DELETE FROM Clienti WHERE CliCodice = 4"));
        } else if (nome == QLatin1String("cliente vivo")) {
            esegui(QStringLiteral("INSERT INTO Clienti (CliCodice, CliRagsoc) VALUES (6, 'SEI')"));
            segnata = rowid("SELECT rowid FROM Clienti WHERE CliCodice = 6");
        } else {
            segnata = rowid("SELECT rowid FROM Clienti WHERE CliCodice = 3");
            esegui(QStringLiteral("DELETE FROM Clienti WHERE CliCodice = 3"));
            esegui(QStringLiteral("INSERT INTO Clienti (CliCodice, CliRagsoc) VALUES (3, 'NUOVO')"));
        }
        const QString segno = fx->scrivi(
            QStringLiteral("fogli/ClientiCancellati/000003_%1_altro.cancellazione").arg(segnata), "");
        testsupport::FakeLauncher launcher;
        testsupport::ScriptedDialogs box;
        if (c.spostato) box.answer(forms::vbNo);
        ApriFoglioCliente(eliminacliente::ComeLetto(3), QStringLiteral("FOGLIO 'EXCEL' INESISTENTE"));
        EXPECT_EQ(QFileInfo::exists(documenti[0]), !c.spostato);
        EXPECT_EQ(QFileInfo::exists(messo(documenti[0], segnata)), c.spostato);
        EXPECT_EQ(launcher.calls.size(), c.spostato ? 0u : 1u);
        EXPECT_EQ(QFileInfo::exists(segno), !c.spostato);
        QFile::remove(segno);
    }
}

} // namespace

namespace
{

// Client 5, ROSSI, with his sheet and his card, and another copy of the program on the same book:
// what the deletions of client 5 (his, or of the client given the code after him) do with the
// documents named by the code, and what the next client given it may open.
class DocumentiDelCodiceTest : public testclienti::AmbienteScheda
{
  protected:
    void SetUp() override
    {
        AmbienteScheda::SetUp();
        prima = QDir::currentPath();
        gPathFogli = fx->cartella() + QStringLiteral("fogli/");
        gPathTesti = fx->cartella() + QStringLiteral("testi/");
        QDir().mkpath(fx->cartella() + QStringLiteral("prog"));
        shell::setProgramFolder(fx->cartella() + QStringLiteral("prog"));
        shell::setProgramName(QStringLiteral("NivaroPP"));
        foglio = fx->scrivi(QStringLiteral("fogli/XK000005.xls"), "ROSSI");
        scheda = fx->scrivi(QStringLiteral("testi/SK000005.txt"), "ROSSI");
        fx->esegui(QStringLiteral("INSERT INTO Clienti (CliCodice, CliRagsoc) VALUES (5, 'ROSSI')"));
        rossi = static_cast<long long>(
            fx->dati()
                .firstRow(QStringLiteral("SELECT rowid FROM Clienti WHERE CliCodice = 5"))
                .value()[0]
                .toDouble());
    }
    void TearDown() override
    {
        altro.reset();
        QDir::setCurrent(prima);
        shell::setProgramFolder(QString());
        shell::setProgramName(QString());
        AmbienteScheda::TearDown();
    }

    // The other copy, forked before this one opens the book.
    void conAltraCopia(std::vector<testsupport::AltroOperatore::Passo> passi)
    {
        altro = testsupport::AltroOperatoreSu(*fx, std::move(passi));
        apriPerLaScheda();
    }

    // There, the record's deletion of ROSSI, killed once committed when `uccisa`.
    static testsupport::AltroOperatore::Passo cancellaRossi(long long identita, bool uccisa)
    {
        return [identita, uccisa](dao::Workspace &ws) {
            gDbDati = ws.dati();
            DocumentiInCancellazione documenti(5, identita);
            (void)documenti.spostamenti();
            (void)documenti.segna();
            if (!clienti::CancellaCliente(ws.dati(), 5).riuscita)
                throw vb::RuntimeError{3021, QStringLiteral("!")};
            if (uccisa) ::kill(::getpid(), SIGKILL);
            (void)documenti.sposta();
        };
    }
    // There, a new client 5, with a sheet of his own when `conFoglio`.
    static testsupport::AltroOperatore::Passo nuovoCliente(bool conFoglio)
    {
        return [conFoglio](dao::Workspace &ws) {
            dao::Transaction t(ws);
            ws.dati().execute(
                QStringLiteral("INSERT INTO Clienti (CliCodice, CliRagsoc) VALUES (5, 'NUOVO')"));
            t.commit();
            if (!conFoglio) return;
            QFile f(PercorsoFoglioCliente(5));
            if (!f.open(QIODevice::WriteOnly) || f.write("NUOVO") != 5)
                throw vb::RuntimeError{75, f.fileName()};
        };
    }

    static QString messo(const QString &f, long long id, const QString &coda = QString())
    {
        const QFileInfo i(f);
        return i.absolutePath() + QStringLiteral("/ClientiCancellati/") + i.completeBaseName() +
               QLatin1Char('_') + QString::number(id) + coda + QLatin1Char('.') + i.suffix();
    }
    static QByteArray contenuto(const QString &f)
    {
        QFile file(f);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<nessuno>");
    }
    QStringList segni() const
    {
        QStringList s;
        for (const char *cartella : {"fogli", "testi"})
            s << QDir(fx->cartella() + QLatin1String(cartella) + QStringLiteral("/ClientiCancellati"))
                     .entryList({QStringLiteral("*.cancellazione")}, QDir::Files);
        return s;
    }
    long long identitaOra()
    {
        return conta(QStringLiteral("SELECT COALESCE(MAX(rowid), 0) FROM Clienti WHERE CliCodice = 5"));
    }

    // ROSSI's deletion in the other copy killed once committed, his documents and marks left; then
    // ELIMINA on ROSSI's record shown here before (`suRossi`), or on the new client 5 made after.
    void dopoLaCancellazioneUccisa(bool suRossi)
    {
        struct sigaction ignora {
        }, sigpipe{};
        ignora.sa_handler = SIG_IGN;
        sigaction(SIGPIPE, &ignora, &sigpipe);
        conAltraCopia({cancellaRossi(rossi, true)});
        if (suRossi) apriSchermo(5);
        EXPECT_EQ(altro->eseguiInPausa(0), QStringLiteral("processo terminato"));
        altro.reset();
        sigaction(SIGPIPE, &sigpipe, nullptr);
        ASSERT_EQ(contenuto(foglio), "ROSSI");
        ASSERT_FALSE(segni().isEmpty());

        testsupport::ScriptedDialogs box;
        box.answer(forms::vbYes);
        if (suRossi) {
            box.answer(forms::vbOK);
            schermo->CmdI[2]->click();
            ASSERT_EQ(box.boxes().size(), 2u);
            EXPECT_TRUE(box.boxes()[1].prompt.startsWith(QStringLiteral("IL CLIENTE 5 E' STATO CANCELLATO")))
                << box.boxes()[1].prompt.toStdString();
            esegui(QStringLiteral("INSERT INTO Clienti (CliCodice, CliRagsoc) VALUES (5, 'NUOVO')"));
        } else {
            esegui(QStringLiteral("INSERT INTO Clienti (CliCodice, CliRagsoc) VALUES (5, 'NUOVO')"));
            apriSchermo(5);
            schermo->CmdI[2]->click();
            ASSERT_EQ(box.boxes().size(), 1u);
            EXPECT_EQ(identitaOra(), 0);
        }
        // The new client's deletion names nothing of ROSSI's as his.
        EXPECT_EQ(box.boxes()[0].prompt, QStringLiteral("CONFERMI LA CANCELLAZIONE DEL CLIENTE 5"));
        for (const QString &f : {foglio, scheda}) {
            EXPECT_FALSE(QFileInfo::exists(f)) << f.toStdString();
            EXPECT_EQ(contenuto(messo(f, rossi)), "ROSSI") << f.toStdString();
        }
        EXPECT_EQ(segni(), QStringList());
        if (!suRossi) return;
        // The next client 5 opens nothing of ROSSI's: his sheet and card are offered to be made.
        testsupport::FakeLauncher launcher;
        testsupport::ScriptedDialogs apertura;
        apertura.answer(forms::vbNo);
        apertura.answer(forms::vbNo);
        ApriFoglioCliente(eliminacliente::ComeLetto(5), QStringLiteral("FOGLIO 'EXCEL' INESISTENTE"));
        ApriSchedaCliente(eliminacliente::ComeLetto(5));
        EXPECT_TRUE(launcher.calls.empty());
        ASSERT_EQ(apertura.boxes().size(), 2u);
        EXPECT_EQ(apertura.boxes()[0].prompt, QStringLiteral("FOGLIO 'EXCEL' INESISTENTE\nLO VUOI CREARE?"));
        EXPECT_EQ(apertura.boxes()[1].prompt, QStringLiteral("SCHEDA TESTO INESISTENTE\nLA VUOI CREARE?"));
    }

    // ELIMINA on ROSSI's record shown here, its boxes answered in turn: their texts.
    QStringList eliminaRossi(std::initializer_list<int> risposte)
    {
        apriSchermo(5);
        testsupport::ScriptedDialogs box;
        for (int r : risposte)
            box.answer(r);
        schermo->CmdI[2]->click();
        QStringList testi;
        for (const auto &b : box.boxes())
            testi << b.prompt;
        return testi;
    }

    void unaSolaCartellaClientiCancellati(bool uccisa, bool comuneFatta = true);
    void foglioTenutoDa(const char *nome, const char *documento = "fogli/XK000005.xls");

    QString prima, foglio, scheda;
    long long rossi = 0;
    std::unique_ptr<testsupport::AltroOperatore> altro;
};

// The other copy deleted ROSSI and gave code 5 to a new client with a sheet of his own; ELIMINA on
// ROSSI's record, still shown here, names none of the new client's documents, leaves no mark while
// it says ROSSI was deleted, and the new client keeps his sheet.
TEST_F(DocumentiDelCodiceTest, UnaCancellazioneGiaFattaNonNominaNeSegnaIDocumentiDelNuovoCliente)
{
    conAltraCopia({cancellaRossi(rossi, false), nuovoCliente(true)});
    apriSchermo(5);
    ASSERT_EQ(altro->eseguiInPausa(0), QString());
    ASSERT_EQ(altro->eseguiInPausa(1), QString());
    ASSERT_GT(identitaOra(), rossi);
    testsupport::AzioneSulBox box;
    QStringList segniAlBox{QStringLiteral("<box non mostrato>")};
    box.prima = 1;
    box.azione = [&] { segniAlBox = segni(); };
    box.answer(forms::vbYes);
    box.answer(forms::vbOK);
    schermo->CmdI[2]->click();
    ASSERT_EQ(box.boxes().size(), 2u);
    EXPECT_EQ(box.boxes()[0].prompt, QStringLiteral("CONFERMI LA CANCELLAZIONE DEL CLIENTE 5"));
    EXPECT_TRUE(box.boxes()[1].prompt.startsWith(QStringLiteral("IL CLIENTE 5 E' STATO CANCELLATO")))
        << box.boxes()[1].prompt.toStdString();
    EXPECT_EQ(segniAlBox, QStringList());
    EXPECT_EQ(segni(), QStringList());
    EXPECT_EQ(contenuto(foglio), "NUOVO");
    EXPECT_EQ(contenuto(messo(foglio, rossi)), "ROSSI");
    EXPECT_EQ(QDir(gPathFogli + QStringLiteral("ClientiCancellati")).entryList(QDir::Files),
              QStringList{QFileInfo(messo(foglio, rossi)).fileName()});
}

// A deletion killed once committed: whoever deletes next under code 5, the record still showing
// ROSSI or the new client's, first moves ROSSI's documents aside as his, and lists none as another's.
TEST_F(DocumentiDelCodiceTest, UccisaDopoIlCommitLaSchedaCheLoMostravaLaChiudeSenzaDarlaAlNuovo)
{
    dopoLaCancellazioneUccisa(true);
}

TEST_F(DocumentiDelCodiceTest, UccisaDopoIlCommitLaCancellazioneDelNuovoClienteNonPrendeIDocumentiDelVecchio)
{
    dopoLaCancellazioneUccisa(false);
}

// ROSSI's sheet cannot be moved aside (the place it goes is taken by a folder): his mark stays, and
// the new client 5 the other copy makes meanwhile is not given the sheet; the card, moved, leaves
// its folder free.
TEST_F(DocumentiDelCodiceTest, UnDocumentoNonSpostatoNonSiApreAlClienteSuccessivo)
{
    conAltraCopia({nuovoCliente(false)});
    QDir().mkpath(messo(foglio, rossi));
    apriSchermo(5);
    testsupport::AzioneSulBox box;
    box.prima = 1;
    box.azione = [&] { EXPECT_EQ(altro->esegui(0), QString()); };
    box.answer(forms::vbYes);
    box.answer(forms::vbOK);
    schermo->CmdI[2]->click();
    ASSERT_EQ(box.boxes().size(), 2u);
    EXPECT_TRUE(
        box.boxes()[1].prompt.startsWith(QStringLiteral("IMPOSSIBILE SPOSTARE I DOCUMENTI DEL CLIENTE 5")))
        << box.boxes()[1].prompt.toStdString();
    // Why, so that the user can free the way.
    const QString perche =
        QDir::toNativeSeparators(messo(foglio, rossi)) + QStringLiteral(" E' PRESO DA UNA CARTELLA");
    EXPECT_TRUE(box.boxes()[1].prompt.contains(perche)) << box.boxes()[1].prompt.toStdString();
    ASSERT_GT(identitaOra(), rossi);
    EXPECT_EQ(contenuto(foglio), "ROSSI");
    EXPECT_EQ(contenuto(messo(scheda, rossi)), "ROSSI");

    testsupport::FakeLauncher launcher;
    testsupport::ScriptedDialogs apertura;
    apertura.answer(forms::vbOK);
    apertura.answer(forms::vbNo);
    ApriFoglioCliente(eliminacliente::ComeLetto(5), QStringLiteral("FOGLIO 'EXCEL' INESISTENTE"));
    ApriSchedaCliente(eliminacliente::ComeLetto(5));
    EXPECT_TRUE(launcher.calls.empty());
    ASSERT_EQ(apertura.boxes().size(), 2u);
    EXPECT_TRUE(apertura.boxes()[0].prompt.startsWith(QStringLiteral(
        "I DOCUMENTI DI UN CLIENTE CANCELLATO CON IL CODICE 5 NON SONO ANCORA STATI SPOSTATI")))
        << apertura.boxes()[0].prompt.toStdString();
    EXPECT_TRUE(apertura.boxes()[0].prompt.contains(QDir::toNativeSeparators(foglio)));
    EXPECT_TRUE(apertura.boxes()[0].prompt.contains(perche)) << apertura.boxes()[0].prompt.toStdString();
    EXPECT_EQ(apertura.boxes()[1].prompt, QStringLiteral("SCHEDA TESTO INESISTENTE\nLA VUOI CREARE?"));
    EXPECT_EQ(contenuto(foglio), "ROSSI");

    // Once the way is free, the next use moves it aside as ROSSI's and the new client may have his own.
    QDir().rmdir(messo(foglio, rossi));
    apertura.answer(forms::vbNo);
    ApriFoglioCliente(eliminacliente::ComeLetto(5), QStringLiteral("FOGLIO 'EXCEL' INESISTENTE"));
    EXPECT_EQ(contenuto(messo(foglio, rossi)), "ROSSI");
    EXPECT_EQ(apertura.lastBox().prompt, QStringLiteral("FOGLIO 'EXCEL' INESISTENTE\nLO VUOI CREARE?"));
    EXPECT_EQ(segni(), QStringList());
}

// ROSSI, deleted under code 5 before the ROSSI shown, left a sheet that could not be moved aside:
// the deletion's question finds the sheets' folder still his. While it is up, the way is freed and
// the other copy opens the sheet of the client shown, which moves the old one aside and makes his.
// Yes then moves that sheet aside too: the next client 5 never meets it.
TEST_F(DocumentiDelCodiceTest, UnFoglioFattoMentreLaDomandaEApertaVaConIlCliente)
{
    conAltraCopia({[](dao::Workspace &ws) {
        gDbDati = ws.dati();
        SistemaDocumentiCancellati(5);
        QFile f(PercorsoFoglioCliente(5));
        if (QFileInfo::exists(f.fileName()) || !f.open(QIODevice::WriteOnly) || f.write("SECONDO") != 7)
            throw vb::RuntimeError{75, f.fileName()};
    }});
    const long long primo = rossi;
    esegui(QStringLiteral("DELETE FROM Clienti WHERE CliCodice = 5"));
    esegui(QStringLiteral("INSERT INTO Clienti (CliCodice, CliRagsoc) VALUES (5, 'ROSSI')"));
    const long long secondo = identitaOra();
    ASSERT_GT(secondo, primo);
    QDir().mkpath(messo(foglio, primo));
    fx->scrivi(QStringLiteral("fogli/ClientiCancellati/000005_%1_altro.cancellazione").arg(primo), "");
    QFile::remove(scheda);
    apriSchermo(5);
    testsupport::AzioneSulBox box;
    box.azione = [&] {
        QDir().rmdir(messo(foglio, primo));
        EXPECT_EQ(altro->esegui(0), QString());
    };
    box.answer(forms::vbYes);
    schermo->CmdI[2]->click();
    ASSERT_EQ(box.boxes().size(), 1u) << box.lastBox().prompt.toStdString();
    EXPECT_EQ(identitaOra(), 0);
    EXPECT_FALSE(QFileInfo::exists(foglio));
    EXPECT_EQ(contenuto(messo(foglio, primo)), "ROSSI");
    EXPECT_EQ(contenuto(messo(foglio, secondo)), "SECONDO");
    EXPECT_EQ(segni(), QStringList());
}

// ROSSI's deletion killed once committed; his marks cannot be removed (the file system refuses it)
// once his documents are moved aside: the folder stays his, said so with the mark in the way, and
// the new client 5 makes no sheet there that the mark would later move aside as ROSSI's.
TEST_F(DocumentiDelCodiceTest, UnSegnoCheNonSiPuoTogliereNonLasciaFareDocumentiAlClienteSuccessivo)
{
    struct sigaction ignora {
    }, sigpipe{};
    ignora.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignora, &sigpipe);
    conAltraCopia({cancellaRossi(rossi, true)});
    EXPECT_EQ(altro->eseguiInPausa(0), QStringLiteral("processo terminato"));
    altro.reset();
    sigaction(SIGPIPE, &sigpipe, nullptr);
    const QString segno = gPathFogli + QStringLiteral("ClientiCancellati/") + segni().value(0);
    ASSERT_TRUE(segni().value(0).startsWith(QStringLiteral("000005_%1_").arg(rossi)))
        << segni().join(' ').toStdString();
    const auto immutabile = [&](bool si) {
        return QProcess::execute(QStringLiteral("chattr"),
                                 {si ? QStringLiteral("+i") : QStringLiteral("-i"), segno}) == 0;
    };
    if (!immutabile(true) || QFile(segno).remove()) {
        immutabile(false);
        GTEST_SKIP() << "no file the file system keeps from removal here";
    }
    esegui(QStringLiteral("INSERT INTO Clienti (CliCodice, CliRagsoc) VALUES (5, 'NUOVO')"));
    testsupport::FakeLauncher launcher;
    testsupport::ScriptedDialogs box;
    box.answer(forms::vbOK);
    ApriFoglioCliente(eliminacliente::ComeLetto(5), QStringLiteral("FOGLIO 'EXCEL' INESISTENTE"));
    immutabile(false);
    ASSERT_EQ(box.boxes().size(), 1u);
    EXPECT_TRUE(box.lastBox().prompt.startsWith(QStringLiteral(
        "I DOCUMENTI DI UN CLIENTE CANCELLATO CON IL CODICE 5 NON SONO ANCORA STATI SPOSTATI")))
        << box.lastBox().prompt.toStdString();
    EXPECT_TRUE(box.lastBox().prompt.contains(QDir::toNativeSeparators(segno)));
    EXPECT_FALSE(QFileInfo::exists(foglio));
    EXPECT_EQ(contenuto(messo(foglio, rossi)), "ROSSI");
    EXPECT_TRUE(launcher.calls.empty());

    // The mark removable again: the next use takes it away, and the new client may make his sheet.
    box.answer(forms::vbNo);
    ApriFoglioCliente(eliminacliente::ComeLetto(5), QStringLiteral("FOGLIO 'EXCEL' INESISTENTE"));
    EXPECT_EQ(box.lastBox().prompt, QStringLiteral("FOGLIO 'EXCEL' INESISTENTE\nLO VUOI CREARE?"));
    EXPECT_EQ(segni(), QStringList());
}

// The sheets' folder set as a link to the cards' folder: one folder, whichever name reaches it. The
// deletion goes, his sheet and card both moved aside, no mark left.
TEST_F(DocumentiDelCodiceTest, UnaCartellaCollegataAllAltraELaStessa)
{
    conAltraCopia({});
    ASSERT_TRUE(QDir(fx->cartella() + QStringLiteral("fogli")).removeRecursively());
    ASSERT_TRUE(
        QFile::link(fx->cartella() + QStringLiteral("testi"), fx->cartella() + QStringLiteral("fogli")));
    fx->scrivi(QStringLiteral("testi/XK000005.xls"), "ROSSI");
    apriSchermo(5);
    testsupport::ScriptedDialogs box;
    box.answer(forms::vbYes);
    schermo->CmdI[2]->click();
    ASSERT_EQ(box.boxes().size(), 1u) << box.lastBox().prompt.toStdString();
    EXPECT_EQ(identitaOra(), 0);
    for (const QString &f : {foglio, scheda}) {
        EXPECT_FALSE(QFileInfo::exists(f)) << f.toStdString();
        EXPECT_EQ(contenuto(messo(f, rossi)), "ROSSI") << f.toStdString();
    }
    EXPECT_EQ(
        QDir(gPathTesti + QStringLiteral("ClientiCancellati")).entryList({QStringLiteral("*.cancellazione")}),
        QStringList());
}

// ROSSI deleted, his mark and sheet left under code 5, a new client 5 made; the other copy holds the
// book so that it cannot be read: whose the sheet is cannot be told, and the new client is not given
// it. Once the book is free, the sheet goes aside as ROSSI's.
TEST_F(DocumentiDelCodiceTest, ConIlLibroIllegibileUnDocumentoSegnatoNonSiApre)
{
    const QByteArray libro = fx->pathDati().toUtf8();
    static sqlite3 *tenuto = nullptr;
    conAltraCopia({[libro](dao::Workspace &) {
                       if (sqlite3_open_v2(libro.constData(), &tenuto, SQLITE_OPEN_READWRITE, nullptr) !=
                               SQLITE_OK ||
                           sqlite3_busy_timeout(tenuto, 5000) != SQLITE_OK ||
                           sqlite3_exec(tenuto, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK)
                           throw vb::RuntimeError{3218, QString::fromUtf8(sqlite3_errmsg(tenuto))};
                   },
                   [](dao::Workspace &) {
                       sqlite3_exec(tenuto, "ROLLBACK", nullptr, nullptr, nullptr);
                       sqlite3_close(tenuto);
                   }});
    esegui(QStringLiteral("DELETE FROM Clienti WHERE CliCodice = 5"));
    esegui(QStringLiteral("INSERT INTO Clienti (CliCodice, CliRagsoc) VALUES (5, 'NUOVO')"));
    fx->scrivi(QStringLiteral("fogli/ClientiCancellati/000005_%1_altro.cancellazione").arg(rossi), "");
    const ClienteSchermo nuovo = eliminacliente::ComeLetto(5);
    ASSERT_EQ(altro->eseguiInPausa(0), QString());
    testsupport::FakeLauncher launcher;
    testsupport::ScriptedDialogs box;
    box.answer(forms::vbOK);
    ApriFoglioCliente(nuovo, QStringLiteral("FOGLIO 'EXCEL' INESISTENTE"));
    EXPECT_EQ(altro->esegui(1), QString());
    EXPECT_TRUE(launcher.calls.empty());
    ASSERT_EQ(box.boxes().size(), 1u);
    EXPECT_TRUE(box.lastBox().prompt.startsWith(QStringLiteral(
        "I DOCUMENTI DI UN CLIENTE CANCELLATO CON IL CODICE 5 NON SONO ANCORA STATI SPOSTATI")))
        << box.lastBox().prompt.toStdString();
    EXPECT_EQ(contenuto(foglio), "ROSSI");

    box.answer(forms::vbNo);
    ApriFoglioCliente(eliminacliente::ComeLetto(5), QStringLiteral("FOGLIO 'EXCEL' INESISTENTE"));
    EXPECT_EQ(box.lastBox().prompt, QStringLiteral("FOGLIO 'EXCEL' INESISTENTE\nLO VUOI CREARE?"));
    EXPECT_EQ(contenuto(messo(foglio, rossi)), "ROSSI");
    EXPECT_TRUE(launcher.calls.empty());
    EXPECT_EQ(segni(), QStringList());
}

// The cards' "ClientiCancellati" is a link to the sheets' one: one folder, one mark. The deletion
// goes, here or in the other copy killed once committed; either way ROSSI's sheet and card go
// aside as his, no mark is left, and the next client 5 meets neither. The folder the link names
// may not be made yet (`comuneFatta` false): the first deletion makes it.
void DocumentiDelCodiceTest::unaSolaCartellaClientiCancellati(bool uccisa, bool comuneFatta)
{
    struct sigaction ignora {
    }, sigpipe{};
    ignora.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignora, &sigpipe);
    conAltraCopia({uccisa ? cancellaRossi(rossi, true) : nuovoCliente(false)});
    const QString comune = gPathFogli + QStringLiteral("ClientiCancellati");
    if (comuneFatta) {
        ASSERT_TRUE(QDir().mkpath(comune));
    }
    ASSERT_TRUE(QFile::link(comune, gPathTesti + QStringLiteral("ClientiCancellati")));
    if (uccisa) {
        EXPECT_EQ(altro->eseguiInPausa(0), QStringLiteral("processo terminato"));
        altro.reset();
        ASSERT_EQ(identitaOra(), 0);
        esegui(QStringLiteral("INSERT INTO Clienti (CliCodice, CliRagsoc) VALUES (5, 'NUOVO')"));
    } else {
        apriSchermo(5);
        testsupport::ScriptedDialogs box;
        box.answer(forms::vbYes);
        schermo->CmdI[2]->click();
        ASSERT_EQ(box.boxes().size(), 1u) << box.lastBox().prompt.toStdString();
        ASSERT_EQ(identitaOra(), 0);
        ASSERT_EQ(altro->esegui(0), QString());
    }
    sigaction(SIGPIPE, &sigpipe, nullptr);
    testsupport::FakeLauncher launcher;
    testsupport::ScriptedDialogs apertura;
    apertura.answer(forms::vbNo);
    apertura.answer(forms::vbNo);
    ApriFoglioCliente(eliminacliente::ComeLetto(5), QStringLiteral("FOGLIO 'EXCEL' INESISTENTE"));
    ApriSchedaCliente(eliminacliente::ComeLetto(5));
    EXPECT_TRUE(launcher.calls.empty()) << "a document of ROSSI's opened for the next client";
    ASSERT_EQ(apertura.boxes().size(), 2u);
    EXPECT_EQ(apertura.boxes()[1].prompt, QStringLiteral("SCHEDA TESTO INESISTENTE\nLA VUOI CREARE?"));
    for (const QString &f : {foglio, scheda}) {
        EXPECT_FALSE(QFileInfo::exists(f)) << f.toStdString();
        EXPECT_EQ(contenuto(messo(f, rossi)), "ROSSI") << f.toStdString();
    }
    EXPECT_EQ(QDir(comune).entryList({QStringLiteral("*.cancellazione")}, QDir::Files), QStringList());
}

TEST_F(DocumentiDelCodiceTest, UnaSolaCartellaClientiCancellatiLaCancellazioneVa)
{
    unaSolaCartellaClientiCancellati(false);
}

TEST_F(DocumentiDelCodiceTest, UnaSolaCartellaClientiCancellatiUccisaDopoIlCommitNonDaLaSchedaAlNuovo)
{
    unaSolaCartellaClientiCancellati(true);
}

TEST_F(DocumentiDelCodiceTest, UnaSolaCartellaClientiCancellatiNonAncoraFattaLaCancellazioneVa)
{
    unaSolaCartellaClientiCancellati(false, false);
}

TEST_F(DocumentiDelCodiceTest, UnaSolaCartellaClientiCancellatiNonAncoraFattaUccisaDopoIlCommit)
{
    unaSolaCartellaClientiCancellati(true, false);
}

// ROSSI's sheet is open in the spreadsheet program (its lock file beside it) as he is deleted: it
// is not moved (the program's save would put it back under the code), the message names it and
// why, his mark stays, and the new client 5 the other copy makes is refused the code's sheets until
// it is closed; then it goes aside as ROSSI's.
TEST_F(DocumentiDelCodiceTest, UnFoglioApertoNelSuoProgrammaNonESpostato)
{
    conAltraCopia({nuovoCliente(false)});
    const QString blocco = fx->scrivi(QStringLiteral("fogli/.~lock.XK000005.xls#"), "utente");
    apriSchermo(5);
    testsupport::ScriptedDialogs box;
    box.answer(forms::vbYes);
    box.answer(forms::vbOK);
    schermo->CmdI[2]->click();
    ASSERT_EQ(box.boxes().size(), 2u) << box.lastBox().prompt.toStdString();
    EXPECT_EQ(identitaOra(), 0);
    const QString aperto = QDir::toNativeSeparators(foglio) + QStringLiteral(" (APERTO IN UN PROGRAMMA");
    EXPECT_TRUE(
        box.boxes()[1].prompt.startsWith(QStringLiteral("IMPOSSIBILE SPOSTARE I DOCUMENTI DEL CLIENTE 5")))
        << box.boxes()[1].prompt.toStdString();
    EXPECT_TRUE(box.boxes()[1].prompt.contains(aperto)) << box.boxes()[1].prompt.toStdString();
    EXPECT_EQ(contenuto(foglio), "ROSSI");
    EXPECT_EQ(contenuto(messo(scheda, rossi)), "ROSSI");
    EXPECT_FALSE(segni().isEmpty());

    ASSERT_EQ(altro->esegui(0), QString());
    testsupport::FakeLauncher launcher;
    testsupport::ScriptedDialogs apertura;
    apertura.answer(forms::vbOK);
    ApriFoglioCliente(eliminacliente::ComeLetto(5), QStringLiteral("FOGLIO 'EXCEL' INESISTENTE"));
    EXPECT_TRUE(launcher.calls.empty());
    ASSERT_EQ(apertura.boxes().size(), 1u);
    EXPECT_TRUE(apertura.lastBox().prompt.startsWith(QStringLiteral(
        "I DOCUMENTI DI UN CLIENTE CANCELLATO CON IL CODICE 5 NON SONO ANCORA STATI SPOSTATI")))
        << apertura.lastBox().prompt.toStdString();
    EXPECT_TRUE(apertura.lastBox().prompt.contains(aperto)) << apertura.lastBox().prompt.toStdString();

    // Closed in its program: the next use moves it aside as ROSSI's.
    QFile::remove(blocco);
    apertura.answer(forms::vbNo);
    ApriFoglioCliente(eliminacliente::ComeLetto(5), QStringLiteral("FOGLIO 'EXCEL' INESISTENTE"));
    EXPECT_EQ(apertura.lastBox().prompt, QStringLiteral("FOGLIO 'EXCEL' INESISTENTE\nLO VUOI CREARE?"));
    EXPECT_EQ(contenuto(messo(foglio, rossi)), "ROSSI");
    EXPECT_TRUE(launcher.calls.empty());
    EXPECT_EQ(segni(), QStringList());
}

// The cards' folder cannot be reached (a share dropped): what it holds of ROSSI's could neither be
// moved nor told, so the deletion does not happen and says why. With the folder back, the deletion
// in the other copy moves his sheet and card aside.
TEST_F(DocumentiDelCodiceTest, UnaCartellaDeiDocumentiIrraggiungibileFermaLaCancellazione)
{
    conAltraCopia({cancellaRossi(rossi, false)});
    const QString testi = QDir::cleanPath(gPathTesti);
    ASSERT_TRUE(QDir().rename(testi, testi + QStringLiteral(".staccata")));
    apriSchermo(5);
    testsupport::ScriptedDialogs box;
    box.answer(forms::vbOK);
    schermo->CmdI[2]->click();
    // Said before the question: nothing is asked that cannot be done.
    ASSERT_EQ(box.boxes().size(), 1u) << box.lastBox().prompt.toStdString();
    EXPECT_EQ(box.boxes()[0].prompt,
              QStringLiteral("Cancellazione non effettuata\nCARTELLA DEI DOCUMENTI NON "
                             "RAGGIUNGIBILE: ") +
                  QDir::toNativeSeparators(testi));
    EXPECT_EQ(identitaOra(), rossi);
    EXPECT_EQ(segni(), QStringList());
    EXPECT_EQ(contenuto(foglio), "ROSSI");

    ASSERT_TRUE(QDir().rename(testi + QStringLiteral(".staccata"), testi));
    // Once this user sits between two actions: the refusal read the book and wrote nothing.
    ASSERT_EQ(altro->eseguiInPausa(0), QString());
    EXPECT_EQ(identitaOra(), 0);
    for (const QString &f : {foglio, scheda}) {
        EXPECT_FALSE(QFileInfo::exists(f)) << f.toStdString();
        EXPECT_EQ(contenuto(messo(f, rossi)), "ROSSI") << f.toStdString();
    }
    EXPECT_EQ(segni(), QStringList());
}

// A sheet that is a link goes aside still leading to what it named: written relative to its folder
// (beside it, or above it) or in full; its "ClientiCancellati" a folder of its own, or a link to
// a folder elsewhere (a share). What it names stays where it is.
TEST_F(DocumentiDelCodiceTest, UnFoglioCollegatoVaDaParteSenzaPerdereCioCheNomina)
{
    apriPerLaScheda();
    const struct {
        const char *nome;
        QString scritto;  // the link as written
        const char *vero; // what it names, under the installation's folder
    } casi[] = {
        {"accanto", QStringLiteral("veri/XK000005-vero.xls"), "fogli/veri/XK000005-vero.xls"},
        {"sopra", QStringLiteral("../altrove/XK000005-vero.xls"), "altrove/XK000005-vero.xls"},
        {"intero", fx->cartella() + QStringLiteral("intero/XK000005-vero.xls"), "intero/XK000005-vero.xls"}};
    const QString cancellati = QFileInfo(foglio).absolutePath() + QStringLiteral("/ClientiCancellati");
    for (const char *posto : {"", "condivisa/lontana/ClientiCancellati"})
        for (const auto &caso : casi) {
            SCOPED_TRACE(std::string(caso.nome) + " " + posto);
            if (*posto && !QFileInfo(cancellati).isSymLink()) {
                ASSERT_TRUE(QDir(cancellati).removeRecursively());
                ASSERT_TRUE(QDir().mkpath(fx->cartella() + QLatin1String(posto)));
                ASSERT_TRUE(QFile::link(fx->cartella() + QLatin1String(posto), cancellati));
            }
            QFile::remove(foglio);
            const QString vero = fx->scrivi(QLatin1String(caso.vero), caso.nome);
            ASSERT_TRUE(QFile::link(caso.scritto, foglio));
            ASSERT_EQ(contenuto(foglio), caso.nome);
            const QStringList boxes = eliminaRossi({forms::vbYes});
            ASSERT_EQ(boxes.size(), 1) << boxes.join('|').toStdString();
            ASSERT_EQ(identitaOra(), 0);
            EXPECT_FALSE(QFileInfo(foglio).isSymLink());
            EXPECT_TRUE(QFileInfo(messo(foglio, rossi)).isSymLink());
            EXPECT_EQ(contenuto(messo(foglio, rossi)), caso.nome);
            EXPECT_EQ(contenuto(vero), caso.nome);
            esegui(QStringLiteral("INSERT INTO Clienti (CliCodice, CliRagsoc) VALUES (5, 'ROSSI')"));
            rossi = identitaOra();
        }
}

// A document that is a relative link to another of ROSSI's documents (beside it, or in the other
// folder) goes aside leading to where that one is kept: never to the name under the code, which the
// next client's card takes.
TEST_F(DocumentiDelCodiceTest, UnCollegamentoAUnSuoDocumentoVaDoveQuelloEMesso)
{
    apriPerLaScheda();
    QFile::remove(foglio);
    const QString doc = QFileInfo(scheda).absolutePath() + QStringLiteral("/SK000005.doc");
    ASSERT_TRUE(QFile::link(QStringLiteral("SK000005.txt"), doc));
    ASSERT_TRUE(QFile::link(QStringLiteral("../testi/SK000005.txt"), foglio));
    ASSERT_EQ(contenuto(foglio), "ROSSI");
    const QStringList boxes = eliminaRossi({forms::vbYes});
    ASSERT_EQ(boxes.size(), 1) << boxes.join('|').toStdString();
    ASSERT_EQ(identitaOra(), 0);
    esegui(QStringLiteral("INSERT INTO Clienti (CliCodice, CliRagsoc) VALUES (5, 'NUOVO')"));
    fx->scrivi(QStringLiteral("testi/SK000005.txt"), "NUOVO");
    for (const QString &f : {doc, foglio}) {
        EXPECT_TRUE(QFileInfo(messo(f, rossi)).isSymLink()) << f.toStdString();
        EXPECT_EQ(contenuto(messo(f, rossi)), "ROSSI") << f.toStdString();
    }
    EXPECT_EQ(contenuto(messo(scheda, rossi)), "ROSSI");
}

// A name already taken in ClientiCancellati: the question names the place the document then goes to.
TEST_F(DocumentiDelCodiceTest, LaDomandaNominaIlPostoDoveIlDocumentoVa)
{
    conAltraCopia({});
    const QString preso = fx->scrivi(
        QStringLiteral("fogli/ClientiCancellati/") + QFileInfo(messo(foglio, rossi)).fileName(), "PRIMA");
    apriSchermo(5);
    testsupport::ScriptedDialogs box;
    box.answer(forms::vbYes);
    schermo->CmdI[2]->click();
    ASSERT_EQ(box.boxes().size(), 1u);
    const QString va = messo(foglio, rossi, QStringLiteral("_2"));
    EXPECT_TRUE(box.lastBox().prompt.contains(QDir::toNativeSeparators(foglio) + QStringLiteral(" IN ") +
                                              QDir::toNativeSeparators(va)))
        << box.lastBox().prompt.toStdString();
    EXPECT_EQ(contenuto(va), "ROSSI");
    EXPECT_EQ(contenuto(preso), "PRIMA");
}

// The cards' "ClientiCancellati" a link to a share that is away, no client ever deleted: ROSSI's
// card is not opened, and the box says why (the place cannot be read), not that a deleted client's
// documents wait there.
TEST_F(DocumentiDelCodiceTest, UnPostoStaccatoNonParlaDiUnClienteCancellato)
{
    const QString condivisa = fx->cartella() + QStringLiteral("share");
    ASSERT_TRUE(QDir().mkpath(condivisa + QStringLiteral("/ClientiCancellati")));
    ASSERT_TRUE(QFile::link(condivisa + QStringLiteral("/ClientiCancellati"),
                            gPathTesti + QStringLiteral("ClientiCancellati")));
    ASSERT_TRUE(QDir().rename(condivisa, condivisa + QStringLiteral(".staccata")));
    apriPerLaScheda();
    testsupport::FakeLauncher launcher;
    testsupport::ScriptedDialogs box;
    box.answer(forms::vbOK);
    ApriSchedaCliente(eliminacliente::ComeLetto(5));
    EXPECT_TRUE(launcher.calls.empty());
    ASSERT_EQ(box.boxes().size(), 1u);
    const QString &testo = box.boxes()[0].prompt;
    EXPECT_FALSE(testo.contains(QStringLiteral("NON SONO ANCORA STATI SPOSTATI"))) << testo.toStdString();
    EXPECT_TRUE(testo.startsWith(QStringLiteral("CARTELLA CLIENTICANCELLATI NON RAGGIUNGIBILE: ") +
                                 QDir::toNativeSeparators(gPathTesti + QStringLiteral("ClientiCancellati")) +
                                 QStringLiteral(" -> ") +
                                 QDir::toNativeSeparators(condivisa + QStringLiteral("/ClientiCancellati"))))
        << testo.toStdString();
    EXPECT_EQ(contenuto(scheda), "ROSSI");
}

// ROSSI's sheet held by the file an office program keeps beside a sheet it has open (or left there
// when it stopped): the sheet is not moved (its save would put it back under the code), and the
// message names that file and what to do with it when no program has the sheet open.
void DocumentiDelCodiceTest::foglioTenutoDa(const char *nome, const char *documento)
{
    apriPerLaScheda();
    const QString tenuto = fx->scrivi(QString::fromLatin1(documento), "ROSSI");
    const QString blocco = fx->scrivi(QFileInfo(QString::fromLatin1(documento)).path() + QLatin1Char('/') +
                                          QString::fromLatin1(nome),
                                      "utente");
    const QStringList boxes = eliminaRossi({forms::vbYes, forms::vbOK});
    ASSERT_EQ(boxes.size(), 2) << boxes.join('|').toStdString();
    const QString &testo = boxes[1];
    EXPECT_TRUE(testo.contains(QDir::toNativeSeparators(tenuto) + QStringLiteral(" (APERTO IN UN PROGRAMMA")))
        << testo.toStdString();
    EXPECT_TRUE(testo.contains(QStringLiteral("SE NESSUN PROGRAMMA LO HA APERTO, IL FILE ") +
                               QDir::toNativeSeparators(blocco) +
                               QStringLiteral(" E' RIMASTO DA UN PROGRAMMA INTERROTTO E VA CANCELLATO")))
        << testo.toStdString();
    EXPECT_EQ(contenuto(tenuto), "ROSSI");
}

TEST_F(DocumentiDelCodiceTest, IlFileProprietarioDellAltroProgrammaTieneIlFoglioAperto)
{
    foglioTenutoDa("~$XK000005.xls");
}

TEST_F(DocumentiDelCodiceTest, UnBloccoRimastoENominatoConCosaFarne)
{
    foglioTenutoDa(".~lock.XK000005.xls#");
}

// The word processor names the owner file of a document with a name of eight characters or more
// after the name without its first two ("SK000005.doc" -> "~$000005.doc"): the card is open.
TEST_F(DocumentiDelCodiceTest, IlFileProprietarioDiUnaSchedaNelProgrammaDiTesti)
{
    foglioTenutoDa("~$000005.doc", "testi/SK000005.doc");
}

// One "ClientiCancellati" for the sheets' and the cards' folders (a link): ROSSI's sheet and the
// balance workbook of the cards' folder share a name there. The question promises each the place
// it then really gets, the second the next free name.
TEST_F(DocumentiDelCodiceTest, LaDomandaDaADueDocumentiLoStessoPostoUnaVolta)
{
    RegistraDocumentiDelCliente(QStringLiteral("prova"), [](long codice, const QString &testi) {
        return QStringList{testi + QStringLiteral("XK%1.xls").arg(codice, 6, 10, QLatin1Char('0'))};
    });
    apriPerLaScheda();
    const QString cartella = fx->scrivi(QStringLiteral("testi/XK000005.xls"), "SALDI");
    ASSERT_TRUE(QDir().mkpath(gPathFogli + QStringLiteral("ClientiCancellati")));
    ASSERT_TRUE(QFile::link(gPathFogli + QStringLiteral("ClientiCancellati"),
                            gPathTesti + QStringLiteral("ClientiCancellati")));
    const QStringList boxes = eliminaRossi({forms::vbYes});
    RegistraDocumentiDelCliente(QStringLiteral("prova"), {});
    ASSERT_EQ(boxes.size(), 1) << boxes.join('|').toStdString();
    const QString &domanda = boxes[0];
    const QString primo = messo(foglio, rossi), secondo = messo(cartella, rossi, QStringLiteral("_2"));
    EXPECT_TRUE(domanda.contains(QDir::toNativeSeparators(foglio) + QStringLiteral(" IN ") +
                                 QDir::toNativeSeparators(primo)))
        << domanda.toStdString();
    EXPECT_TRUE(domanda.contains(QDir::toNativeSeparators(cartella) + QStringLiteral(" IN ") +
                                 QDir::toNativeSeparators(secondo)))
        << domanda.toStdString();
    EXPECT_EQ(contenuto(primo), "ROSSI");
    EXPECT_EQ(contenuto(secondo), "SALDI");
}

// Every place a folder setting can put ROSSI's documents, by its deletion here or by one in the
// other copy killed once committed, then the next client 5's sheet and card keys: no document of
// ROSSI's is ever opened for him, and nothing is made or moved outside a folder that is there.
// - this operator's folder of TESTI set with "%" (FOGLI blank takes it);
// - another operator's, OP2, whose book is this one (his folder of the base a link to this
//   operator's): his copies are ROSSI's too; OP3 keeps a book of his own, and his client 5's
//   sheet is his;
// - another operator's, OP2, whose book is a link made on his own machine that this one cannot
//   follow: whether his folder holds this book's documents cannot be told, and the deletion stops;
// - TESTI on a share that was down when the start-up ran, so left unset: the deletion stops;
// - the cards' "ClientiCancellati" a link to a share, there or away (an empty mount point in its
//   place): away, a deletion stops, and a mark left there blocks the code's cards until it is back.
enum class Luogo {
    QuestoOperatore,
    AltroOperatore,
    LibroIgnoto,
    NonPreparata,
    CancellatiCollegati,
    CancellatiStaccati
};

struct CasoDocumenti {
    const char *nome;
    Luogo luogo;
    bool uccisa;
};

void PrintTo(const CasoDocumenti &c, std::ostream *os)
{
    *os << c.nome;
}

class DocumentiDovunqueTest : public DocumentiDelCodiceTest,
                              public ::testing::WithParamInterface<CasoDocumenti>
{
  protected:
    void SetUp() override
    {
        DocumentiDelCodiceTest::SetUp();
        QFile::remove(foglio);
        QFile::remove(scheda);
        const QString c = fx->cartella();
        condivisa = c + QStringLiteral("share");
        switch (GetParam().luogo) {
        case Luogo::QuestoOperatore:
        case Luogo::AltroOperatore:
        case Luogo::LibroIgnoto: {
            gImpostazioneTesti = c + QStringLiteral("testi/%");
            gImpostazioneFogli = gImpostazioneTesti;
            gPathTesti = gPathFogli = c + QStringLiteral("testi/PROVA/");
            QDir().mkpath(gPathTesti);
            QString dove = QStringLiteral("testi/PROVA/");
            if (GetParam().luogo == Luogo::AltroOperatore) {
                ASSERT_TRUE(QFile::link(fx->pathBase() + QStringLiteral("PROVA"),
                                        fx->pathBase() + QStringLiteral("OP2")));
                dove = QStringLiteral("testi/OP2/");
                QDir().mkpath(fx->pathBase() + QStringLiteral("OP3"));
                QFile::copy(fx->pathDati(), fx->pathBase() + QStringLiteral("OP3/DezuVU.mdb"));
                altroLibro = fx->scrivi(QStringLiteral("testi/OP3/XK000005.xls"), "OP3");
            }
            if (GetParam().luogo == Luogo::LibroIgnoto) {
                ASSERT_TRUE(QDir().mkpath(fx->pathBase() + QStringLiteral("OP2")));
                ASSERT_TRUE(QFile::link(QStringLiteral("/nessuna-unita/OP2/DezuVU.mdb"),
                                        fx->pathBase() + QStringLiteral("OP2/DezuVU.mdb")));
                dove = QStringLiteral("testi/OP2/");
            }
            foglio = fx->scrivi(dove + QStringLiteral("XK000005.xls"), "ROSSI");
            scheda = fx->scrivi(dove + QStringLiteral("SK000005.txt"), "ROSSI");
            break;
        }
        case Luogo::NonPreparata:
            gImpostazioneTesti = condivisa + QStringLiteral("/testi");
            gImpostazioneFogli = gPathFogli;
            gPathTesti.clear();
            foglio = fx->scrivi(QStringLiteral("fogli/XK000005.xls"), "ROSSI");
            scheda = condivisa + QStringLiteral("/testi/SK000005.txt");
            break;
        case Luogo::CancellatiCollegati:
        case Luogo::CancellatiStaccati:
            gImpostazioneTesti = gPathTesti;
            gImpostazioneFogli = gPathFogli;
            foglio = fx->scrivi(QStringLiteral("fogli/XK000005.xls"), "ROSSI");
            scheda = fx->scrivi(QStringLiteral("testi/SK000005.txt"), "ROSSI");
            ASSERT_TRUE(QDir().mkpath(condivisa + QStringLiteral("/ClientiCancellati")));
            ASSERT_TRUE(QFile::link(condivisa + QStringLiteral("/ClientiCancellati"),
                                    gPathTesti + QStringLiteral("ClientiCancellati")));
            break;
        }
    }

    // The share goes away, an empty mount point left in its place; and comes back.
    void staccaCondivisa()
    {
        ASSERT_TRUE(QDir().rename(condivisa, condivisa + QStringLiteral(".staccata")));
        ASSERT_TRUE(QDir().mkdir(condivisa));
    }
    void riattaccaCondivisa()
    {
        ASSERT_TRUE(QDir().rmdir(condivisa)) << "something was made on the mount point";
        ASSERT_TRUE(QDir().rename(condivisa + QStringLiteral(".staccata"), condivisa));
    }
    // ROSSI's card kept aside as his: on the share when the cards' "ClientiCancellati" leads there.
    QString schedaMessa() const
    {
        const bool collegata =
            GetParam().luogo == Luogo::CancellatiCollegati || GetParam().luogo == Luogo::CancellatiStaccati;
        return collegata ? condivisa + QStringLiteral("/ClientiCancellati/SK000005_%1.txt").arg(rossi)
                         : messo(scheda, rossi);
    }
    // There, ROSSI's deletion as the record makes it, its marks through the deletion's own check,
    // killed once committed.
    static testsupport::AltroOperatore::Passo cancellaRossiUccisa(long long identita)
    {
        return [identita](dao::Workspace &ws) {
            gDbDati = ws.dati();
            DocumentiInCancellazione documenti(5, identita);
            (void)documenti.spostamenti();
            const auto esito =
                clienti::CancellaCliente(ws.dati(), 5, clienti::MandatiDelCliente(ws.dati(), 5), std::nullopt,
                                         [&](long long trovata) { return documenti.segna(trovata); });
            if (!esito.riuscita) throw vb::RuntimeError{3021, esito.errore};
            ::kill(::getpid(), SIGKILL);
        };
    }
    // The next client 5's sheet and card keys, as the operator whose folders hold ROSSI's
    // documents: nothing is opened (each creation offered is refused). The boxes' texts.
    QStringList tastiDelProssimo()
    {
        if (GetParam().luogo == Luogo::AltroOperatore) {
            gOperatore = QStringLiteral("OP2");
            gPathTesti = gPathFogli = fx->cartella() + QStringLiteral("testi/OP2/");
            gPathDbDati = fx->pathBase() + QStringLiteral("OP2/DezuVU.mdb");
        }
        testsupport::FakeLauncher launcher;
        testsupport::ScriptedDialogs box;
        box.answer(forms::vbNo);
        box.answer(forms::vbNo);
        ApriFoglioCliente(eliminacliente::ComeLetto(5), QStringLiteral("FOGLIO 'EXCEL' INESISTENTE"));
        ApriSchedaCliente(eliminacliente::ComeLetto(5));
        EXPECT_TRUE(launcher.calls.empty())
            << "a document opened for the next client 5: " << launcher.calls.front().program.toStdString();
        QStringList testi;
        for (const auto &b : box.boxes())
            testi << b.prompt;
        return testi;
    }

    QString condivisa, altroLibro;
};

TEST_P(DocumentiDovunqueTest, NessunDocumentoDelClienteCancellatoVaAlProssimo)
{
    const CasoDocumenti &caso = GetParam();
    const QString sheetQuestion = QStringLiteral("FOGLIO 'EXCEL' INESISTENTE\nLO VUOI CREARE?");
    const QString cardQuestion = QStringLiteral("SCHEDA TESTO INESISTENTE\nLA VUOI CREARE?");
    // Where the deletion must stop, and what it says.
    QString ferma;
    if (caso.luogo == Luogo::NonPreparata)
        ferma = QStringLiteral("CARTELLA DEI DOCUMENTI NON RAGGIUNGIBILE: ") +
                QDir::toNativeSeparators(gImpostazioneTesti);
    if (caso.luogo == Luogo::LibroIgnoto)
        ferma =
            QStringLiteral("CARTELLA DI UN OPERATORE DI CUI NON SI PUO' DIRE SE TIENE DOCUMENTI DI QUESTO "
                           "ARCHIVIO: ") +
            QDir::toNativeSeparators(fx->cartella() + QStringLiteral("testi/OP2/")) +
            QStringLiteral(" (ARCHIVIO ") +
            QDir::toNativeSeparators(fx->pathBase() + QStringLiteral("OP2/DezuVU.mdb")) +
            QStringLiteral(" -> /nessuna-unita/OP2/DezuVU.mdb)");
    if (caso.luogo == Luogo::CancellatiStaccati && !caso.uccisa)
        ferma = QStringLiteral("CARTELLA CLIENTICANCELLATI NON RAGGIUNGIBILE: ") +
                QDir::toNativeSeparators(gPathTesti + QStringLiteral("ClientiCancellati")) +
                QStringLiteral(" -> ") +
                QDir::toNativeSeparators(condivisa + QStringLiteral("/ClientiCancellati"));

    struct sigaction ignora {
    }, sigpipe{};
    ignora.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignora, &sigpipe);
    if (caso.uccisa) {
        conAltraCopia({cancellaRossiUccisa(rossi)});
        const QString esito = altro->eseguiInPausa(0);
        altro.reset();
        sigaction(SIGPIPE, &sigpipe, nullptr);
        if (!ferma.isEmpty()) {
            EXPECT_TRUE(esito.contains(ferma)) << esito.toStdString();
            EXPECT_EQ(identitaOra(), rossi);
            EXPECT_EQ(contenuto(foglio), "ROSSI");
            return;
        }
        ASSERT_EQ(esito, QStringLiteral("processo terminato"));
        ASSERT_EQ(identitaOra(), 0);
    } else {
        sigaction(SIGPIPE, &sigpipe, nullptr);
        apriPerLaScheda();
        if (caso.luogo == Luogo::CancellatiStaccati) staccaCondivisa();
        const QStringList boxes = eliminaRossi({ferma.isEmpty() ? forms::vbYes : forms::vbOK});
        if (!ferma.isEmpty()) {
            // Said before the question: nothing is asked that cannot be done.
            ASSERT_EQ(boxes.size(), 1) << boxes.join('|').toStdString();
            EXPECT_EQ(boxes[0], QStringLiteral("Cancellazione non effettuata\n") + ferma);
            EXPECT_EQ(identitaOra(), rossi);
            EXPECT_EQ(contenuto(foglio), "ROSSI");
            if (caso.luogo == Luogo::CancellatiStaccati) {
                EXPECT_EQ(contenuto(scheda), "ROSSI");
                EXPECT_EQ(QDir(condivisa).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                          QStringList());
            }
            return;
        }
        ASSERT_EQ(boxes.size(), 1) << boxes.join('|').toStdString();
        // The question names every copy of his, wherever it is.
        for (const QString &f : {foglio, scheda})
            EXPECT_TRUE(boxes[0].contains(QDir::toNativeSeparators(f) + QStringLiteral(" IN ")))
                << boxes[0].toStdString();
        ASSERT_EQ(identitaOra(), 0);
    }
    esegui(QStringLiteral("INSERT INTO Clienti (CliCodice, CliRagsoc) VALUES (5, 'NUOVO')"));

    if (caso.luogo == Luogo::CancellatiStaccati) {
        // The mark on the share is out of sight: the cards of code 5 wait for it.
        staccaCondivisa();
        const QStringList prima = tastiDelProssimo();
        ASSERT_EQ(prima.size(), 2);
        EXPECT_EQ(prima[0], sheetQuestion);
        EXPECT_TRUE(prima[1].startsWith(QStringLiteral("CARTELLA CLIENTICANCELLATI NON RAGGIUNGIBILE: ")))
            << prima[1].toStdString();
        EXPECT_TRUE(
            prima[1].contains(QStringLiteral("NESSUN DOCUMENTO DELLA CARTELLA E' USATO PER IL CLIENTE 5")))
            << prima[1].toStdString();
        EXPECT_EQ(contenuto(scheda), "ROSSI");
        riattaccaCondivisa();
    }
    EXPECT_EQ(tastiDelProssimo(), (QStringList{sheetQuestion, cardQuestion}));
    EXPECT_EQ(contenuto(messo(foglio, rossi)), "ROSSI");
    EXPECT_EQ(contenuto(schedaMessa()), "ROSSI");
    EXPECT_FALSE(QFileInfo::exists(foglio));
    EXPECT_FALSE(QFileInfo::exists(scheda));
    if (!altroLibro.isEmpty()) {
        EXPECT_EQ(contenuto(altroLibro), "OP3") << "another book's client 5 keeps his sheet";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Luoghi, DocumentiDovunqueTest,
    ::testing::Values(CasoDocumenti{"QuestoOperatore", Luogo::QuestoOperatore, false},
                      CasoDocumenti{"QuestoOperatoreUccisa", Luogo::QuestoOperatore, true},
                      CasoDocumenti{"AltroOperatore", Luogo::AltroOperatore, false},
                      CasoDocumenti{"AltroOperatoreUccisa", Luogo::AltroOperatore, true},
                      CasoDocumenti{"LibroIgnoto", Luogo::LibroIgnoto, false},
                      CasoDocumenti{"LibroIgnotoUccisa", Luogo::LibroIgnoto, true},
                      CasoDocumenti{"NonPreparata", Luogo::NonPreparata, false},
                      CasoDocumenti{"NonPreparataUccisa", Luogo::NonPreparata, true},
                      CasoDocumenti{"CancellatiCollegati", Luogo::CancellatiCollegati, false},
                      CasoDocumenti{"CancellatiCollegatiUccisa", Luogo::CancellatiCollegati, true},
                      CasoDocumenti{"CancellatiStaccati", Luogo::CancellatiStaccati, false},
                      CasoDocumenti{"CancellatiStaccatiUccisa", Luogo::CancellatiStaccati, true}),
    [](const ::testing::TestParamInfo<CasoDocumenti> &i) { return std::string(i.param.nome); });

} // namespace

namespace
{

// Where a folder the client's documents need stands out of this user's reach.
enum class Dove {
    Fogli,          // this operator's sheets' folder
    Testi,          // this operator's cards' folder
    AltroOperatore, // the other operator's "%" sheets' folder on this book
    Base            // the base folder, whose entries are the operators
};
enum class Come {
    Illeggibile,       // mode 0000
    NonAttraversabile, // 0644: listed, not entered
    NonElencabile,     // 0111: entered, not listed
    Sostituita         // another folder at its path (the empty mount point of a share dropped)
};

struct CasoCartella {
    const char *nome;
    Dove dove;
    Come come;
    bool foglioRifiutato; // this copy's sheet key and sheets' export refuse, naming the folder
    bool schedaRifiutata; // the same for the card key and the cards' export
};

void PrintTo(const CasoCartella &c, std::ostream *os)
{
    *os << c.nome;
}

constexpr uid_t kNessuno = testsupport::kUtenteNessuno;

// What another copy, run as the user without root's rights, does and sees.
struct AltraCopiaSenzaRoot {
    // The installation where that user may reach it.
    static testsupport::OpzioniInstallazione installazioneRaggiungibile()
    {
        auto opzioni = testsupport::OpzioniInstallazione::soloDatabase();
        opzioni.altriUtenti = true;
        return opzioni;
    }
    // There, as the user without root's rights, from here on.
    static testsupport::AltroOperatore::Passo senzaRoot()
    {
        return [](dao::Workspace &) {
            if (::setgroups(0, nullptr) != 0 || ::setgid(kNessuno) != 0 || ::setuid(kNessuno) != 0)
                throw vb::RuntimeError{70, QStringLiteral("setuid")};
        };
    }
    // The boxes' texts and the documents opened, when `fai` runs.
    struct Esito {
        QStringList box;
        QStringList aperti;
    };
    template <typename F> static Esito prova(F fai, const std::vector<int> &risposte)
    {
        testsupport::FakeLauncher launcher;
        testsupport::ScriptedDialogs dialogs;
        for (int r : risposte)
            dialogs.answer(r);
        fai();
        Esito e;
        for (const auto &b : dialogs.boxes())
            e.box << b.prompt;
        for (const auto &chiamata : launcher.calls)
            e.aperti << QFileInfo(chiamata.program).fileName();
        return e;
    }
    static void controlla(QStringList &guasti, bool ok, const QString &cosa)
    {
        if (!ok) guasti << cosa;
    }
    static void fine(const QStringList &guasti)
    {
        if (!guasti.isEmpty()) throw vb::RuntimeError{5, guasti.join(QStringLiteral(" | "))};
    }
};

// ROSSI (client 5) has his sheet and card in this operator's "%" folders and in the other
// operator's (OP2, on this book); one folder is then put out of reach, and another copy, run as a
// user without root's rights, uses the keys, the exports and the deletion of ROSSI. Whatever the
// folder, nothing of ROSSI's reaches the next client given code 5, and no deletion goes on
// without the folders it needs.
class CartellaFuoriPortataTest : public DocumentiDelCodiceTest,
                                 public ::testing::WithParamInterface<CasoCartella>,
                                 protected AltraCopiaSenzaRoot
{
  protected:
    testsupport::OpzioniInstallazione opzioniInstallazione() const override
    {
        return installazioneRaggiungibile();
    }
    void SetUp() override
    {
        DocumentiDelCodiceTest::SetUp();
        if (::geteuid() != 0) GTEST_SKIP() << "the cases change to another user: root is needed";
        QFile::remove(foglio);
        QFile::remove(scheda);
        c = fx->cartella();
        // The other user reaches the installation only through folders anyone may cross.
        for (QString sopra = QFileInfo(QDir::cleanPath(c)).absolutePath(); sopra != QLatin1String("/");
             sopra = QFileInfo(sopra).absolutePath())
            ASSERT_TRUE(QFile::permissions(sopra) & QFileDevice::ExeOther) << sopra.toStdString();
        gImpostazioneFogli = c + QStringLiteral("fogli/%");
        gImpostazioneTesti = c + QStringLiteral("testi/%");
        gPathFogli = c + QStringLiteral("fogli/") + gOperatore + QLatin1Char('/');
        gPathTesti = c + QStringLiteral("testi/") + gOperatore + QLatin1Char('/');
        ASSERT_TRUE(QFile::link(gPathBase + gOperatore, gPathBase + QStringLiteral("OP2")));
        foglio = fx->scrivi(QStringLiteral("fogli/") + gOperatore + QStringLiteral("/XK000005.xls"), "ROSSI");
        scheda = fx->scrivi(QStringLiteral("testi/") + gOperatore + QStringLiteral("/SK000005.txt"), "ROSSI");
        foglioOp2 = fx->scrivi(QStringLiteral("fogli/OP2/XK000005.xls"), "ROSSI");
        schedaOp2 = fx->scrivi(QStringLiteral("testi/OP2/SK000005.txt"), "ROSSI");
        // What the start-up prepared, known as the folders they are.
        for (const QString &cartella :
             {gPathFogli, gPathTesti, c + QStringLiteral("fogli/"), c + QStringLiteral("testi/"), gPathBase})
            RicordaCartellaAvvio(cartella);
        ASSERT_TRUE(testsupport::AdUtenteNessuno(QDir::cleanPath(c)));
        switch (GetParam().dove) {
        case Dove::Fogli:
            fuori = gPathFogli;
            break;
        case Dove::Testi:
            fuori = gPathTesti;
            break;
        // Another operator's folder is known as the folder it is only to his own copy's start-up:
        // this copy knows the "%" folder above it, which its start-up prepared; that one is the
        // folder a share dropped would replace.
        case Dove::AltroOperatore:
            fuori = GetParam().come == Come::Sostituita ? c + QStringLiteral("fogli/")
                                                        : c + QStringLiteral("fogli/OP2/");
            break;
        case Dove::Base:
            fuori = gPathBase;
            break;
        }
        fuori = QDir::cleanPath(fuori);
    }
    void TearDown() override
    {
        rimetti();
        DocumentiDelCodiceTest::TearDown();
    }

    void metteFuori()
    {
        const auto modo = [this](QFileDevice::Permissions p) {
            ASSERT_TRUE(QFile::setPermissions(fuori, p));
        };
        switch (GetParam().come) {
        case Come::Illeggibile:
            modo({});
            break;
        case Come::NonAttraversabile:
            modo(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                 QFileDevice::ReadOther);
            break;
        case Come::NonElencabile:
            modo(QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther);
            break;
        case Come::Sostituita:
            ASSERT_TRUE(QDir().rename(fuori, fuori + QStringLiteral(".staccata")));
            ASSERT_TRUE(QDir().mkdir(fuori));
            ASSERT_EQ(::chown(QFile::encodeName(fuori).constData(), kNessuno, kNessuno), 0);
            break;
        }
        messaFuori = true;
    }
    // The folder back as it was; the replacement must have stayed empty.
    void rimetti()
    {
        if (!messaFuori) return;
        messaFuori = false;
        if (GetParam().come == Come::Sostituita) {
            EXPECT_EQ(QDir(fuori).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                      QStringList())
                << "something was made in the folder standing in for " << fuori.toStdString();
            QDir(fuori).removeRecursively();
            ASSERT_TRUE(QDir().rename(fuori + QStringLiteral(".staccata"), fuori));
        } else {
            ASSERT_TRUE(QFile::setPermissions(fuori, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                         QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                                         QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                                         QFileDevice::ExeOther));
        }
    }

    // There, with the folder out of reach: ROSSI's keys, the exports named after him, his deletion.
    static testsupport::AltroOperatore::Passo fuoriPortata(CasoCartella caso, QString fuori, long long rossi)
    {
        return [caso, fuori, rossi](dao::Workspace &ws) {
            gDbDati = ws.dati();
            QStringList guasti;
            const QString nome = QDir::toNativeSeparators(fuori);
            ClienteSchermo lui;
            lui.codice = 5;
            lui.identita = rossi;
            // The keys: a folder that cannot be told is named; nothing is offered to be made.
            const auto ok = [](bool rifiutato) {
                return rifiutato ? std::vector<int>{forms::vbOK} : std::vector<int>{};
            };
            const Esito foglio =
                prova([&] { ApriFoglioCliente(lui, QStringLiteral("FOGLIO 'EXCEL' INESISTENTE")); },
                      ok(caso.foglioRifiutato));
            const Esito scheda = prova([&] { ApriSchedaCliente(lui); }, ok(caso.schedaRifiutata));
            for (const auto &[esito, rifiutato, cartella, documento] :
                 {std::tuple{foglio, caso.foglioRifiutato, "FOGLI", "XK000005.xls"},
                  std::tuple{scheda, caso.schedaRifiutata, "TESTI", "SK000005.txt"}}) {
                const QString atteso = QStringLiteral("CARTELLA ") + QLatin1String(cartella) +
                                       QStringLiteral(" NON RAGGIUNGIBILE: ");
                if (rifiutato)
                    controlla(guasti,
                              esito.aperti.isEmpty() && esito.box.size() == 1 &&
                                  esito.box[0].startsWith(atteso) && esito.box[0].contains(nome),
                              QStringLiteral("key ") + QLatin1String(cartella) + QStringLiteral(": ") +
                                  esito.box.join(QLatin1Char('/')) + QStringLiteral(" opened ") +
                                  esito.aperti.join(QLatin1Char(',')));
                else
                    controlla(guasti,
                              esito.box.isEmpty() && esito.aperti == QStringList{QLatin1String(documento)},
                              QStringLiteral("key ") + QLatin1String(cartella) + QStringLiteral(" boxes ") +
                                  esito.box.join(QLatin1Char('/')) + QStringLiteral(" opened ") +
                                  esito.aperti.join(QLatin1Char(',')));
            }
            // The exports named after him go only where the start-up's folder still is.
            for (const auto &[lavoro, rifiutato] : {std::pair{CartellaLavoro::Fogli, caso.foglioRifiutato},
                                                    std::pair{CartellaLavoro::Testi, caso.schedaRifiutata}}) {
                const Esito e =
                    prova([&] { ScriviEApriCsv(lavoro, QStringLiteral("XK000005.csv"), {{"ROSSI"}}); },
                          ok(rifiutato));
                controlla(guasti,
                          rifiutato ? e.aperti.isEmpty() && e.box.size() == 1 && e.box[0].contains(nome)
                                    : e.aperti == QStringList{QStringLiteral("XK000005.csv")},
                          QStringLiteral("export: ") + e.box.join(QLatin1Char('/')));
            }
            // The deletion: said before its question, and stopped in its transaction all the same.
            DocumentiInCancellazione documenti(5, rossi);
            (void)documenti.spostamenti();
            const QString impedimenti = documenti.impedimenti();
            controlla(guasti, impedimenti.contains(nome),
                      QStringLiteral("before the question: ") + impedimenti);
            QString errore;
            try {
                const auto esito = clienti::CancellaCliente(
                    ws.dati(), 5, clienti::MandatiDelCliente(ws.dati(), 5), std::nullopt,
                    [&](long long trovata) { return errore = documenti.segna(trovata); });
                controlla(guasti, !esito.riuscita, QStringLiteral("the deletion went on"));
            } catch (const vb::Error &e) {
                errore = e.text();
            }
            controlla(guasti, !errore.isEmpty(), QStringLiteral("no reason to stop"));
            fine(guasti);
        };
    }

    // There, the folder back: ROSSI deleted, a new client 5, whose keys open nothing of ROSSI's in
    // this copy and in the other operator's.
    static testsupport::AltroOperatore::Passo dopoLaCancellazione(long long rossi, QString c)
    {
        return [rossi, c](dao::Workspace &ws) {
            gDbDati = ws.dati();
            QStringList guasti;
            DocumentiInCancellazione documenti(5, rossi);
            (void)documenti.spostamenti();
            controlla(guasti, documenti.impedimenti().isEmpty(), documenti.impedimenti());
            const auto esito =
                clienti::CancellaCliente(ws.dati(), 5, clienti::MandatiDelCliente(ws.dati(), 5), std::nullopt,
                                         [&](long long trovata) { return documenti.segna(trovata); });
            controlla(guasti, esito.riuscita, QStringLiteral("deletion: ") + esito.errore);
            controlla(guasti, documenti.sposta().isEmpty(), QStringLiteral("not moved"));
            {
                dao::Transaction t(ws);
                ws.dati().execute(
                    QStringLiteral("INSERT INTO Clienti (CliCodice, CliRagsoc) VALUES (5, 'NUOVO')"));
                t.commit();
            }
            for (const QString &operatore : {gOperatore, QStringLiteral("OP2")}) {
                gPathFogli = c + QStringLiteral("fogli/") + operatore + QLatin1Char('/');
                gPathTesti = c + QStringLiteral("testi/") + operatore + QLatin1Char('/');
                gOperatore = operatore;
                const ClienteSchermo nuovo = eliminacliente::ComeLetto(5);
                const Esito e = prova(
                    [&] {
                        ApriFoglioCliente(nuovo, QStringLiteral("FOGLIO 'EXCEL' INESISTENTE"));
                        ApriSchedaCliente(nuovo);
                    },
                    {forms::vbNo, forms::vbNo});
                controlla(guasti,
                          e.aperti.isEmpty() &&
                              e.box ==
                                  QStringList{QStringLiteral("FOGLIO 'EXCEL' INESISTENTE\nLO VUOI CREARE?"),
                                              QStringLiteral("SCHEDA TESTO INESISTENTE\nLA VUOI CREARE?")},
                          operatore + QStringLiteral(": ") + e.box.join(QLatin1Char('/')) +
                              QStringLiteral(" opened ") + e.aperti.join(QLatin1Char(',')));
            }
            fine(guasti);
        };
    }

    QString c, fuori, foglioOp2, schedaOp2;
    bool messaFuori = false;
};

TEST_P(CartellaFuoriPortataTest, NienteDelClienteCancellatoArrivaAlProssimo)
{
    const CasoCartella &caso = GetParam();
    conAltraCopia({senzaRoot(), fuoriPortata(caso, fuori, rossi), dopoLaCancellazione(rossi, c)});
    ASSERT_EQ(altro->esegui(0), QString());
    metteFuori();
    EXPECT_EQ(altro->esegui(1), QString());
    rimetti();
    // Nothing was deleted, moved or marked.
    EXPECT_EQ(identitaOra(), rossi);
    for (const QString &f : {foglio, scheda, foglioOp2, schedaOp2})
        EXPECT_EQ(contenuto(f), "ROSSI") << f.toStdString();
    for (const char *cartella : {"fogli/", "testi/"})
        for (const QString &op : {gOperatore, QStringLiteral("OP2")})
            EXPECT_EQ(QDir(c + QLatin1String(cartella) + op + QStringLiteral("/ClientiCancellati"))
                          .entryList({QStringLiteral("*.cancellazione")}, QDir::Files),
                      QStringList());

    EXPECT_EQ(altro->esegui(2), QString());
    for (const QString &f : {foglio, scheda, foglioOp2, schedaOp2}) {
        EXPECT_FALSE(QFileInfo::exists(f)) << f.toStdString();
        EXPECT_EQ(contenuto(messo(f, rossi)), "ROSSI") << f.toStdString();
    }
}

// A folder replaced, or one this user may neither enter nor list, is refused by the keys and
// exports that use it; each stops the deletion. The base folder and the other operator's folder
// are not where this copy's keys and exports go: they work on, and only the deletion stops.
INSTANTIATE_TEST_SUITE_P(
    Cartelle, CartellaFuoriPortataTest,
    ::testing::Values(
        CasoCartella{"FogliIlleggibile", Dove::Fogli, Come::Illeggibile, true, false},
        CasoCartella{"FogliNonAttraversabile", Dove::Fogli, Come::NonAttraversabile, true, false},
        CasoCartella{"FogliNonElencabile", Dove::Fogli, Come::NonElencabile, true, false},
        CasoCartella{"FogliSostituita", Dove::Fogli, Come::Sostituita, true, false},
        CasoCartella{"TestiIlleggibile", Dove::Testi, Come::Illeggibile, false, true},
        CasoCartella{"TestiNonAttraversabile", Dove::Testi, Come::NonAttraversabile, false, true},
        CasoCartella{"TestiNonElencabile", Dove::Testi, Come::NonElencabile, false, true},
        CasoCartella{"TestiSostituita", Dove::Testi, Come::Sostituita, false, true},
        CasoCartella{"AltroOperatoreIlleggibile", Dove::AltroOperatore, Come::Illeggibile, false, false},
        CasoCartella{"AltroOperatoreNonAttraversabile", Dove::AltroOperatore, Come::NonAttraversabile, false,
                     false},
        CasoCartella{"AltroOperatoreNonElencabile", Dove::AltroOperatore, Come::NonElencabile, false, false},
        // The "%" folder above both operators' sheets: this operator's go with it.
        CasoCartella{"AltroOperatoreSostituita", Dove::AltroOperatore, Come::Sostituita, true, false},
        CasoCartella{"BaseIlleggibile", Dove::Base, Come::Illeggibile, false, false},
        CasoCartella{"BaseNonAttraversabile", Dove::Base, Come::NonAttraversabile, false, false},
        CasoCartella{"BaseNonElencabile", Dove::Base, Come::NonElencabile, false, false},
        CasoCartella{"BaseSostituita", Dove::Base, Come::Sostituita, false, false}),
    [](const ::testing::TestParamInfo<CasoCartella> &i) { return std::string(i.param.nome); });

} // namespace

namespace
{

struct CasoCollegamento {
    const char *nome;
    bool assoluto; // the link names the card by its whole path
    bool aperto;   // the sheet is held open in its program at the deletion: it goes aside later
};

void PrintTo(const CasoCollegamento &c, std::ostream *os)
{
    *os << c.nome;
}

class CollegamentoAUnSuoDocumentoTest : public DocumentiDelCodiceTest,
                                        public ::testing::WithParamInterface<CasoCollegamento>
{
};

// ROSSI's sheet is a link to his own card. Aside, it leads to where his card is kept, written
// relative or not, and also when it goes aside only after the card (it was held open in its
// program), once the next client's card is under the code: never to the name under the code.
TEST_P(CollegamentoAUnSuoDocumentoTest, NonPortaMaiAlDocumentoDelProssimoCliente)
{
    const CasoCollegamento &caso = GetParam();
    apriPerLaScheda();
    QFile::remove(foglio);
    ASSERT_TRUE(QFile::link(caso.assoluto ? scheda : QStringLiteral("../testi/SK000005.txt"), foglio));
    ASSERT_EQ(contenuto(foglio), "ROSSI");
    const QString blocco =
        caso.aperto ? fx->scrivi(QStringLiteral("fogli/.~lock.XK000005.xls#"), "utente") : QString();
    const QStringList boxes =
        caso.aperto ? eliminaRossi({forms::vbYes, forms::vbOK}) : eliminaRossi({forms::vbYes});
    ASSERT_EQ(boxes.size(), caso.aperto ? 2 : 1) << boxes.join('|').toStdString();
    ASSERT_EQ(identitaOra(), 0);
    ASSERT_EQ(QFileInfo(foglio).isSymLink(), caso.aperto);
    ASSERT_EQ(contenuto(messo(scheda, rossi)), "ROSSI");

    esegui(QStringLiteral("INSERT INTO Clienti (CliCodice, CliRagsoc) VALUES (5, 'NUOVO')"));
    fx->scrivi(QStringLiteral("testi/SK000005.txt"), "NUOVO");
    if (caso.aperto) {
        // Closed in its program: the next use of the code moves it aside as ROSSI's.
        ASSERT_TRUE(QFile::remove(blocco));
        SistemaDocumentiCancellati(5);
        ASSERT_FALSE(QFileInfo(foglio).isSymLink());
    }
    EXPECT_TRUE(QFileInfo(messo(foglio, rossi)).isSymLink());
    EXPECT_EQ(contenuto(messo(foglio, rossi)), "ROSSI");
    EXPECT_EQ(contenuto(messo(scheda, rossi)), "ROSSI");
    EXPECT_EQ(contenuto(scheda), "NUOVO");
}

INSTANTIATE_TEST_SUITE_P(Collegamenti, CollegamentoAUnSuoDocumentoTest,
                         ::testing::Values(CasoCollegamento{"Relativo", false, false},
                                           CasoCollegamento{"Assoluto", true, false},
                                           CasoCollegamento{"RelativoApertoNelSuoProgramma", false, true},
                                           CasoCollegamento{"AssolutoApertoNelSuoProgramma", true, true}),
                         [](const ::testing::TestParamInfo<CasoCollegamento> &i) {
                             return std::string(i.param.nome);
                         });

} // namespace

namespace
{

// What keeps ROSSI's sheet, in a folder this user can read, from being moved aside by him.
enum class Inamovibile {
    CartellaDiSolaLettura,     // the sheets' folder may be read, not written (another operator's)
    CancellatiDiSolaLettura,   // its "ClientiCancellati" may be read, not written
    FileAlPostoDeiCancellati,  // a file named "ClientiCancellati" stands in its place
    DiUnAltroInCartellaComune, // the sheets' folder is shared (mode 1777) and the sheet another user's
};
struct CasoInamovibile {
    const char *nome;
    Inamovibile come;
};

void PrintTo(const CasoInamovibile &c, std::ostream *os)
{
    *os << c.nome;
}

class DocumentoInamovibileTest : public DocumentiDelCodiceTest,
                                 public ::testing::WithParamInterface<CasoInamovibile>
{
  protected:
    testsupport::OpzioniInstallazione opzioniInstallazione() const override
    {
        return AltraCopiaSenzaRoot::installazioneRaggiungibile();
    }
};

// ROSSI's sheet could be marked but never moved, or not even marked: his deletion, by a user
// without root's rights, says so naming the sheets' folder (or the sheet) before its question, and stops
// before anything is deleted or marked.
TEST_P(DocumentoInamovibileTest, LaCancellazioneSiFermaPrimaDiCancellare)
{
    if (::geteuid() != 0) GTEST_SKIP() << "the case changes to another user: root is needed";
    const QString c = fx->cartella();
    for (QString sopra = QFileInfo(QDir::cleanPath(c)).absolutePath(); sopra != QLatin1String("/");
         sopra = QFileInfo(sopra).absolutePath())
        ASSERT_TRUE(QFile::permissions(sopra) & QFileDevice::ExeOther) << sopra.toStdString();
    const QString fogli = QFileInfo(foglio).absolutePath();
    const QString cancellati = fogli + QStringLiteral("/ClientiCancellati");
    if (GetParam().come == Inamovibile::FileAlPostoDeiCancellati)
        fx->scrivi(QStringLiteral("fogli/ClientiCancellati"), "altro");
    else
        ASSERT_TRUE(QDir().mkpath(cancellati));
    ASSERT_TRUE(testsupport::AdUtenteNessuno(QDir::cleanPath(c)));
    // A shared folder anyone may write, where each may take out only what is his: the sheet is not.
    const bool comune = GetParam().come == Inamovibile::DiUnAltroInCartellaComune;
    if (comune) {
        for (const QString &f : {fogli, foglio})
            ASSERT_EQ(::chown(QFile::encodeName(f).constData(), 0, 0), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(fogli).constData(), 01777), 0);
    }
    // What the messages name: the sheet itself where only it is in the way.
    const QString nominato = comune ? foglio : fogli;
    const long long suo = rossi;
    conAltraCopia({[suo, nominato](dao::Workspace &ws) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(testsupport::kUtenteNessuno) != 0 ||
            ::setuid(testsupport::kUtenteNessuno) != 0)
            throw vb::RuntimeError{70, QStringLiteral("setuid")};
        gDbDati = ws.dati();
        DocumentiInCancellazione documenti(5, suo);
        (void)documenti.spostamenti();
        const QString prima = documenti.impedimenti();
        QString errore;
        const auto esito =
            clienti::CancellaCliente(ws.dati(), 5, clienti::MandatiDelCliente(ws.dati(), 5), std::nullopt,
                                     [&](long long trovata) { return errore = documenti.segna(trovata); });
        if (esito.riuscita) (void)documenti.sposta();
        QStringList guasti;
        if (!prima.contains(QDir::toNativeSeparators(nominato))) guasti << QStringLiteral("before: ") + prima;
        if (esito.riuscita) guasti << QStringLiteral("the deletion went on");
        if (!errore.contains(QDir::toNativeSeparators(nominato)))
            guasti << QStringLiteral("stopped: ") + errore;
        if (!guasti.isEmpty()) throw vb::RuntimeError{5, guasti.join(QStringLiteral(" | "))};
    }});
    const QFileDevice::Permissions lettura = QFileDevice::ReadOwner | QFileDevice::ExeOwner |
                                             QFileDevice::ReadGroup | QFileDevice::ExeGroup |
                                             QFileDevice::ReadOther | QFileDevice::ExeOther;
    const QString soloLettura = GetParam().come == Inamovibile::CartellaDiSolaLettura     ? fogli
                                : GetParam().come == Inamovibile::CancellatiDiSolaLettura ? cancellati
                                                                                          : QString();
    if (!soloLettura.isEmpty()) {
        ASSERT_TRUE(QFile::setPermissions(soloLettura, lettura));
    }
    const QString esito = altro->esegui(0);
    if (!soloLettura.isEmpty()) {
        ASSERT_TRUE(QFile::setPermissions(soloLettura, lettura | QFileDevice::WriteOwner));
    }
    EXPECT_EQ(esito, QString());
    EXPECT_EQ(identitaOra(), rossi);
    EXPECT_EQ(contenuto(foglio), "ROSSI");
    EXPECT_EQ(contenuto(scheda), "ROSSI");
    EXPECT_EQ(segni(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(
    Documenti, DocumentoInamovibileTest,
    ::testing::Values(CasoInamovibile{"CartellaDiSolaLettura", Inamovibile::CartellaDiSolaLettura},
                      CasoInamovibile{"CancellatiDiSolaLettura", Inamovibile::CancellatiDiSolaLettura},
                      CasoInamovibile{"FileAlPostoDeiCancellati", Inamovibile::FileAlPostoDeiCancellati},
                      CasoInamovibile{"DiUnAltroInCartellaComune", Inamovibile::DiUnAltroInCartellaComune}),
    [](const ::testing::TestParamInfo<CasoInamovibile> &i) { return std::string(i.param.nome); });

} // namespace

namespace
{

// The marks the start writes into a documents folder.
QStringList segniDellaCartella(const QString &cartella)
{
    return QDir(cartella).entryList({QStringLiteral(".NivaroPP-*.segno")}, QDir::Files | QDir::Hidden);
}

// TESTI holds ROSSI's sheet and card (the sheets go with the cards); the start marks it, and the
// book records the mark. Then the share TESTI is drops (an empty folder at its path) and comes back.
class SegnoDellaCartellaTest : public DocumentiDelCodiceTest, protected AltraCopiaSenzaRoot
{
  protected:
    testsupport::OpzioniInstallazione opzioniInstallazione() const override
    {
        return installazioneRaggiungibile();
    }
    void SetUp() override
    {
        DocumentiDelCodiceTest::SetUp();
        c = fx->cartella();
        testi = c + QStringLiteral("testi/");
        QFile::remove(foglio);
        foglio = fx->scrivi(QStringLiteral("testi/XK000005.xls"), "ROSSI");
        gImpostazioneTesti = gImpostazioneFogli = testi;
        gPathTesti = gPathFogli = testi;
    }
    void TearDown() override
    {
        riattacca();
        RicordaSegnoCartella(testi, QString());
        RicordaCartellaIncerta(testi, QString());
        DocumentiDelCodiceTest::TearDown();
    }

    // The start, once the book is open: the folder prepared, then known by the book's mark.
    static void avvio(const QString &cartella)
    {
        RicordaCartellaAvvio(cartella);
        SegnaCartelleDocumenti();
    }
    // The share drops: an empty folder, the user's, stands at its path.
    void stacca()
    {
        const QString percorso = QDir::cleanPath(testi);
        ASSERT_TRUE(QDir().rename(percorso, percorso + QStringLiteral(".staccata")));
        ASSERT_TRUE(QDir().mkdir(percorso));
        ASSERT_EQ(::chown(QFile::encodeName(percorso).constData(), kNessuno, kNessuno), 0);
        staccata = true;
    }
    // The share back at its path: another folder than the one the drop left, holding what it held.
    void riattacca()
    {
        if (!staccata) return;
        staccata = false;
        const QString percorso = QDir::cleanPath(testi);
        EXPECT_EQ(QDir(percorso).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                  QStringList())
            << "something was made in the folder standing in for the share";
        ASSERT_TRUE(QDir(percorso).removeRecursively());
        ASSERT_TRUE(QDir().rename(percorso + QStringLiteral(".staccata"), percorso));
    }

    // There, started while the share is down: said at the start, answered No; ROSSI's deletion
    // stops, and his keys say what brings the folder back.
    static testsupport::AltroOperatore::Passo avvioSenzaSegno(long long rossi, QString testi)
    {
        return [rossi, testi](dao::Workspace &ws) {
            gDbDati = ws.dati();
            QStringList guasti;
            const QString nome = QDir::toNativeSeparators(QDir::cleanPath(testi));
            const Esito avviato = prova([&] { avvio(testi); }, {forms::vbNo});
            controlla(guasti,
                      avviato.box.size() == 1 &&
                          avviato.box[0].startsWith(QStringLiteral("LA CARTELLA TESTI E FOGLI: ") + nome +
                                                    QLatin1Char('\n')) &&
                          avviato.box[0].contains(QStringLiteral("NON HA IL SUO SEGNO")) &&
                          avviato.box[0].contains(QStringLiteral("UNA CONDIVISIONE NON COLLEGATA?")),
                      QStringLiteral("start: ") + avviato.box.join(QLatin1Char('/')));
            DocumentiInCancellazione documenti(5, rossi);
            (void)documenti.spostamenti();
            const QString impedimenti = documenti.impedimenti();
            controlla(guasti, impedimenti.contains(nome),
                      QStringLiteral("before the question: ") + impedimenti);
            QString errore;
            try {
                const auto esito = clienti::CancellaCliente(
                    ws.dati(), 5, clienti::MandatiDelCliente(ws.dati(), 5), std::nullopt,
                    [&](long long trovata) { return errore = documenti.segna(trovata); });
                controlla(guasti, !esito.riuscita, QStringLiteral("the deletion went on"));
            } catch (const vb::Error &e) {
                errore = e.text();
            }
            controlla(guasti, errore.contains(nome), QStringLiteral("stopped: ") + errore);
            ClienteSchermo lui;
            lui.codice = 5;
            lui.identita = rossi;
            for (const auto &[cartella, apri] :
                 {std::pair<QString, std::function<void()>>{
                      QStringLiteral("FOGLI"),
                      [&] { ApriFoglioCliente(lui, QStringLiteral("FOGLIO 'EXCEL' INESISTENTE")); }},
                  std::pair<QString, std::function<void()>>{QStringLiteral("TESTI"),
                                                            [&] { ApriSchedaCliente(lui); }}}) {
                const Esito e = prova(apri, {forms::vbOK});
                controlla(
                    guasti,
                    e.aperti.isEmpty() && e.box.size() == 1 &&
                        e.box[0].startsWith(QStringLiteral("CARTELLA ") + cartella +
                                            QStringLiteral(" NON RAGGIUNGIBILE: ") + nome) &&
                        e.box[0].contains(QStringLiteral("FINCHE' NON TORNA AL SUO POSTO LA CARTELLA CHE "
                                                         "HA IL SEGNO, O FINO AL PROSSIMO AVVIO")) &&
                        !e.box[0].contains(QStringLiteral("FINCHE' NON TORNA RAGGIUNGIBILE")),
                    QStringLiteral("key ") + cartella + QStringLiteral(": ") + e.box.join(QLatin1Char('/')) +
                        QStringLiteral(" opened ") + e.aperti.join(QLatin1Char(',')));
            }
            fine(guasti);
        };
    }

    // There, the share back in the same session: ROSSI's sheet opens at once, his deletion moves
    // his documents aside, and the next client given code 5 opens none of them.
    static testsupport::AltroOperatore::Passo quandoTorna(long long rossi)
    {
        return [rossi](dao::Workspace &ws) {
            gDbDati = ws.dati();
            QStringList guasti;
            ClienteSchermo lui;
            lui.codice = 5;
            lui.identita = rossi;
            const Esito aperto =
                prova([&] { ApriFoglioCliente(lui, QStringLiteral("FOGLIO 'EXCEL' INESISTENTE")); }, {});
            controlla(guasti,
                      aperto.box.isEmpty() && aperto.aperti == QStringList{QStringLiteral("XK000005.xls")},
                      QStringLiteral("key: ") + aperto.box.join(QLatin1Char('/')));
            DocumentiInCancellazione documenti(5, rossi);
            (void)documenti.spostamenti();
            controlla(guasti, documenti.impedimenti().isEmpty(), documenti.impedimenti());
            const auto esito =
                clienti::CancellaCliente(ws.dati(), 5, clienti::MandatiDelCliente(ws.dati(), 5), std::nullopt,
                                         [&](long long trovata) { return documenti.segna(trovata); });
            controlla(guasti, esito.riuscita, QStringLiteral("deletion: ") + esito.errore);
            controlla(guasti, documenti.sposta().isEmpty(), QStringLiteral("not moved"));
            {
                dao::Transaction t(ws);
                ws.dati().execute(
                    QStringLiteral("INSERT INTO Clienti (CliCodice, CliRagsoc) VALUES (5, 'VERDI')"));
                t.commit();
            }
            const ClienteSchermo verdi = eliminacliente::ComeLetto(5);
            const Esito e = prova(
                [&] {
                    ApriFoglioCliente(verdi, QStringLiteral("FOGLIO 'EXCEL' INESISTENTE"));
                    ApriSchedaCliente(verdi);
                },
                {forms::vbNo, forms::vbNo});
            controlla(guasti,
                      e.aperti.isEmpty() &&
                          e.box == QStringList{QStringLiteral("FOGLIO 'EXCEL' INESISTENTE\nLO VUOI CREARE?"),
                                               QStringLiteral("SCHEDA TESTO INESISTENTE\nLA VUOI CREARE?")},
                      QStringLiteral("VERDI: ") + e.box.join(QLatin1Char('/')) + QStringLiteral(" opened ") +
                          e.aperti.join(QLatin1Char(',')));
            fine(guasti);
        };
    }

    QString c, testi;
    bool staccata = false;
};

// A folder used for the first time is marked and recorded, asking nothing; the next start finds
// the mark and writes nothing again.
TEST_F(SegnoDellaCartellaTest, AlPrimoUsoLaCartellaESegnataSenzaDomande)
{
    apriPerLaScheda();
    testsupport::ScriptedDialogs box;
    avvio(testi);
    EXPECT_TRUE(box.boxes().empty());
    const QStringList segno = segniDellaCartella(testi);
    ASSERT_EQ(segno.size(), 1);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM SegniCartelle WHERE ScCartella = ? AND ScSegno = ?"),
                    {QDir::cleanPath(testi), segno[0]}),
              1);
    avvio(testi);
    EXPECT_TRUE(box.boxes().empty());
    EXPECT_EQ(segniDellaCartella(testi), segno);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM SegniCartelle")), 1);
}

// A book made before the folders' marks gets their table at the first start that marks a folder.
TEST_F(SegnoDellaCartellaTest, UnArchivioPiuVecchioRiceveLaTabellaDeiSegni)
{
    esegui(QStringLiteral("DROP TABLE SegniCartelle"));
    apriPerLaScheda();
    avvio(testi);
    const QStringList segno = segniDellaCartella(testi);
    ASSERT_EQ(segno.size(), 1);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM SegniCartelle WHERE ScSegno = ?"), {segno[0]}), 1);
}

// The user's word takes a folder without the mark as the book's: Yes marks it, and the keys use it.
TEST_F(SegnoDellaCartellaTest, SiPrendeLaCartellaSenzaSegnoELaSegna)
{
    apriPerLaScheda();
    avvio(testi);
    const QStringList segno = segniDellaCartella(testi);
    ASSERT_EQ(segno.size(), 1);
    stacca();
    {
        testsupport::ScriptedDialogs box;
        box.answer(forms::vbYes);
        avvio(testi);
        ASSERT_EQ(box.boxes().size(), 1u);
        EXPECT_EQ(box.lastBox().defaultButton, 2);
        EXPECT_EQ(box.lastBox().buttons, forms::vbYesNo);
    }
    EXPECT_EQ(segniDellaCartella(testi), segno);
    testsupport::FakeLauncher launcher;
    testsupport::ScriptedDialogs chiavi;
    chiavi.answer(forms::vbNo);
    ApriFoglioCliente(eliminacliente::ComeLetto(5), QStringLiteral("FOGLIO 'EXCEL' INESISTENTE"));
    ASSERT_EQ(chiavi.boxes().size(), 1u);
    EXPECT_EQ(chiavi.lastBox().prompt, QStringLiteral("FOGLIO 'EXCEL' INESISTENTE\nLO VUOI CREARE?"));
    EXPECT_TRUE(launcher.calls.empty());
    // The share itself, back at its path, holds the mark too.
    QFile::remove(QDir(testi).filePath(segno[0]));
    riattacca();
}

// A mark's name the book holds that is not a hidden mark file right in the folder (one leading
// elsewhere, the folder itself, a client's document, a folder or a link of a mark's name) is never
// the folder's mark: the start asks, and the user's Yes writes nothing outside the folder, and the
// keys stay stopped. A folder used for the first time never takes such a name as its mark.
TEST_F(SegnoDellaCartellaTest, UnNomeDiSegnoCheNonEUnFileNellaCartellaNonLaFaPrendere)
{
    apriPerLaScheda();
    ASSERT_TRUE(QDir().mkpath(testi + QStringLiteral("ClientiCancellati")));
    ASSERT_TRUE(QDir().mkpath(testi + QStringLiteral(".NivaroPP-cartella.segno")));
    ASSERT_TRUE(QFile::link(foglio, testi + QStringLiteral(".NivaroPP-collegamento.segno")));
    const QString fuori = c + QStringLiteral("fuori.segno");
    const QStringList prima = segniDellaCartella(testi);
    for (const QString &nome :
         {QStringLiteral("."), QStringLiteral(".."), QStringLiteral("../fuori.segno"),
          QStringLiteral("ClientiCancellati"), QStringLiteral("XK000005.xls"), fuori,
          QStringLiteral(".NivaroPP-cartella.segno"), QStringLiteral(".NivaroPP-collegamento.segno")}) {
        SCOPED_TRACE(nome.toStdString());
        esegui(QStringLiteral("DELETE FROM SegniCartelle"));
        esegui(QStringLiteral("INSERT INTO SegniCartelle (ScCartella, ScSegno) VALUES (?, ?)"),
               {QDir::cleanPath(testi), nome});
        RicordaSegnoCartella(testi, QString());
        testsupport::ScriptedDialogs box;
        box.answer(forms::vbYes);
        box.answer(forms::vbOK);
        avvio(testi);
        ASSERT_EQ(box.boxes().size(), 2u);
        EXPECT_TRUE(box.boxes()[0].prompt.contains(QStringLiteral("NON HA IL SUO SEGNO")));
        EXPECT_TRUE(box.boxes()[1].prompt.contains(QStringLiteral("IMPOSSIBILE SCRIVERVI IL SEGNO")));
        EXPECT_FALSE(QFileInfo::exists(fuori));
        EXPECT_EQ(ComeAllAvvio(testi), StatoCartellaAvvio::Cambiata);
        EXPECT_EQ(segniDellaCartella(testi), prima);
    }
    // Such a name another folder of the book holds is no mark this one has already.
    for (const QString &nome : {QStringLiteral("."), QStringLiteral("XK000005.xls")}) {
        SCOPED_TRACE(nome.toStdString());
        esegui(QStringLiteral("DELETE FROM SegniCartelle"));
        esegui(QStringLiteral("INSERT INTO SegniCartelle (ScCartella, ScSegno) VALUES (?, ?)"),
               {c + QStringLiteral("altra"), nome});
        RicordaSegnoCartella(testi, QString());
        testsupport::ScriptedDialogs box;
        avvio(testi);
        QStringList segno = segniDellaCartella(testi);
        for (const QString &p : prima)
            segno.removeOne(p);
        ASSERT_EQ(segno.size(), 1);
        EXPECT_EQ(SegnoDellaCartella(testi), segno[0]);
        RicordaSegnoCartella(c + QStringLiteral("altra"), QString());
        QFile::remove(QDir(testi).filePath(segno[0]));
    }
}

// A folder the book has used, found at its path without the book's mark but with another book's (a
// drive letter now leading to another office's share): the question names that book, and No leaves
// the folder untaken and unwritten.
TEST_F(SegnoDellaCartellaTest, UnaCartellaGiaUsataColSegnoDiUnAltroArchivioLoNomina)
{
    apriPerLaScheda();
    avvio(testi);
    const QStringList segno = segniDellaCartella(testi);
    ASSERT_EQ(segno.size(), 1);
    ASSERT_TRUE(QFile::remove(QDir(testi).filePath(segno[0])));
    fx->scrivi(QStringLiteral("testi/.NivaroPP-altroarchivio.segno"),
               "Cartella dei documenti dei clienti dell'archivio /altro/DezuVU.mdb\r\n");
    testsupport::ScriptedDialogs box;
    box.answer(forms::vbNo);
    avvio(testi);
    ASSERT_EQ(box.boxes().size(), 1u);
    EXPECT_TRUE(box.lastBox().prompt.contains(QStringLiteral("NON HA IL SUO SEGNO (") + segno[0]));
    EXPECT_TRUE(box.lastBox().prompt.contains(QStringLiteral(
        "HA IL SEGNO DI UN ALTRO ARCHIVIO (.NivaroPP-altroarchivio.segno, DELL'ARCHIVIO /altro/DezuVU.mdb)")))
        << box.lastBox().prompt.toStdString();
    EXPECT_EQ(box.lastBox().defaultButton, 2);
    EXPECT_EQ(segniDellaCartella(testi), QStringList{QStringLiteral(".NivaroPP-altroarchivio.segno")});
    EXPECT_EQ(ComeAllAvvio(testi), StatoCartellaAvvio::Cambiata);
}

// Another book's first start on TESTI runs at once with this one's: each looked for another book's
// mark before the other wrote its own (here the other's is written as this book records its mark).
class GaraDiSegniTest : public SegnoDellaCartellaTest
{
  protected:
    // There, a start while the racing mark naming `archivio` is written; `chiesto`: it is asked
    // about, answered No, and ROSSI's sheet key refuses; otherwise nothing is asked and it opens.
    static testsupport::AltroOperatore::Passo avvioInGara(QString testi, QString archivio, bool inGara,
                                                          bool chiesto)
    {
        return [testi, archivio, inGara, chiesto](dao::Workspace &ws) {
            gDbDati = ws.dati();
            QStringList guasti;
            static std::pair<QByteArray, QByteArray> gara;
            gara = {QFile::encodeName(testi + QStringLiteral(".NivaroPP-altroarchivio.segno")),
                    (QStringLiteral("Cartella dei documenti dei clienti dell'archivio ") + archivio +
                     QStringLiteral("\r\n"))
                        .toLocal8Bit()};
            if (inGara)
                sqlite3_commit_hook(
                    ws.handle(),
                    [](void *dati) -> int {
                        const auto *g = static_cast<std::pair<QByteArray, QByteArray> *>(dati);
                        QFile f(QFile::decodeName(g->first));
                        if (f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) f.write(g->second);
                        return 0;
                    },
                    &gara);
            const Esito avviato =
                prova([&] { avvio(testi); }, chiesto ? std::vector<int>{forms::vbNo} : std::vector<int>{});
            sqlite3_commit_hook(ws.handle(), nullptr, nullptr);
            controlla(guasti,
                      chiesto ? avviato.box.size() == 1 &&
                                    avviato.box[0].contains(
                                        QStringLiteral("HA IL SEGNO DI UN ALTRO ARCHIVIO "
                                                       "(.NivaroPP-altroarchivio.segno, DELL'ARCHIVIO ") +
                                        archivio + QLatin1Char(')'))
                              : avviato.box.isEmpty(),
                      QStringLiteral("start: ") + avviato.box.join(QLatin1Char('/')));
            ClienteSchermo lui = eliminacliente::ComeLetto(5);
            const Esito chiave =
                prova([&] { ApriFoglioCliente(lui, QStringLiteral("FOGLIO 'EXCEL' INESISTENTE")); },
                      chiesto ? std::vector<int>{forms::vbOK} : std::vector<int>{});
            controlla(guasti,
                      chiesto
                          ? chiave.aperti.isEmpty() && chiave.box.size() == 1 &&
                                chiave.box[0].startsWith(QStringLiteral("CARTELLA FOGLI NON RAGGIUNGIBILE"))
                          : chiave.box.isEmpty() &&
                                chiave.aperti == QStringList{QStringLiteral("XK000005.xls")},
                      QStringLiteral("key: ") + chiave.box.join(QLatin1Char('/')) +
                          QStringLiteral(" opened ") + chiave.aperti.join(QLatin1Char(',')));
            fine(guasti);
        };
    }
    const QString altrui = QStringLiteral(".NivaroPP-altroarchivio.segno");
};

// This start still finds the other book's mark and asks, naming that book; on No the folder is not
// taken, its own mark is taken away, and the next start asks again.
TEST_F(GaraDiSegniTest, UnAltroArchivioCheSegnaNelloStessoIstanteEChiesto)
{
    const QString archivio = QStringLiteral("/altro/DezuVU.mdb");
    conAltraCopia({avvioInGara(testi, archivio, true, true), avvioInGara(testi, archivio, false, true)});
    ASSERT_EQ(altro->esegui(0), QString());
    EXPECT_EQ(segniDellaCartella(testi), QStringList{altrui});
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM SegniCartelle")), 1);
    EXPECT_EQ(altro->esegui(1), QString());
    EXPECT_EQ(segniDellaCartella(testi), QStringList{altrui});
    EXPECT_EQ(contenuto(foglio), "ROSSI");
}

// A mark naming this very book is another copy of it starting at once: nothing is asked.
TEST_F(GaraDiSegniTest, UnaCopiaDelloStessoArchivioNonEChiesta)
{
    conAltraCopia({avvioInGara(testi, QDir::toNativeSeparators(gPathDbDati), true, false)});
    ASSERT_EQ(altro->esegui(0), QString());
    EXPECT_EQ(segniDellaCartella(testi).size(), 2);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM SegniCartelle")), 1);
}

// Another copy starting at once records another folder at the same path first (the book's insert
// is raced by a trigger): this start's folder lacks the mark the book now holds, so it is said and
// asked about at once, and the mark this start wrote is taken away.
TEST_F(SegnoDellaCartellaTest, UnaCopiaCheRegistraPrimaUnAltraCartellaLaFaChiedereSubito)
{
    apriPerLaScheda();
    esegui(QStringLiteral(
        "CREATE TRIGGER prima BEFORE INSERT ON SegniCartelle WHEN NEW.ScSegno <> "
        "'.NivaroPP-altracopia.segno' BEGIN INSERT INTO SegniCartelle (ScCartella, "
        "ScSegno) VALUES (NEW.ScCartella, '.NivaroPP-altracopia.segno'); SELECT RAISE(IGNORE); END"));
    testsupport::ScriptedDialogs box;
    box.answer(forms::vbNo);
    avvio(testi);
    ASSERT_EQ(box.boxes().size(), 1u);
    EXPECT_TRUE(
        box.lastBox().prompt.contains(QStringLiteral("NON HA IL SUO SEGNO (.NivaroPP-altracopia.segno)")));
    EXPECT_EQ(segniDellaCartella(testi), QStringList());
    EXPECT_EQ(ComeAllAvvio(testi), StatoCartellaAvvio::Cambiata);
}

// The share TESTI dropped before another copy, run as a user without root's rights, starts: the
// start says so naming the folder, ROSSI's deletion and keys stop as "cannot tell"; the share back
// at its path (another folder than the mount point was) is used again at once, ROSSI's deletion
// moves his documents aside and VERDI, given code 5, opens none of them.
TEST_F(SegnoDellaCartellaTest, UnaCondivisioneStaccataAllAvvioNonEPresaPerLaCartella)
{
    if (::geteuid() != 0) GTEST_SKIP() << "the case changes to another user: root is needed";
    for (QString sopra = QFileInfo(QDir::cleanPath(c)).absolutePath(); sopra != QLatin1String("/");
         sopra = QFileInfo(sopra).absolutePath())
        ASSERT_TRUE(QFile::permissions(sopra) & QFileDevice::ExeOther) << sopra.toStdString();
    conAltraCopia({senzaRoot(), avvioSenzaSegno(rossi, testi), quandoTorna(rossi)});
    avvio(testi);
    ASSERT_EQ(segniDellaCartella(testi).size(), 1);
    ASSERT_TRUE(testsupport::AdUtenteNessuno(QDir::cleanPath(c)));
    ASSERT_EQ(altro->esegui(0), QString());
    stacca();
    EXPECT_EQ(altro->esegui(1), QString());
    EXPECT_EQ(identitaOra(), rossi);
    riattacca();
    EXPECT_EQ(segni(), QStringList());
    EXPECT_EQ(altro->esegui(2), QString());
    for (const QString &f : {foglio, scheda}) {
        EXPECT_FALSE(QFileInfo::exists(f)) << f.toStdString();
        EXPECT_EQ(contenuto(messo(f, rossi)), "ROSSI") << f.toStdString();
    }
}

// TESTI as another copy of the program, run as a user without root's rights, finds it at its first
// start on this book: holding another book's mark, or one this user may read but not write. Neither
// is taken as the book's without a word: the start names it, and until the folder is the book's the
// keys refuse naming it and ROSSI's deletion stops saying why.
class CartellaNonSegnataTest : public SegnoDellaCartellaTest
{
  protected:
    void SetUp() override
    {
        // The other user reaches the installation: it goes where anyone may cross, not under a
        // private temporary folder.
        const bool aveva = qEnvironmentVariableIsSet("TMPDIR");
        const QByteArray prima = qgetenv("TMPDIR");
        qputenv("TMPDIR", "/tmp");
        SegnoDellaCartellaTest::SetUp();
        if (aveva)
            qputenv("TMPDIR", prima);
        else
            qunsetenv("TMPDIR");
        if (::geteuid() != 0) GTEST_SKIP() << "the cases change to another user: root is needed";
        for (QString sopra = QFileInfo(QDir::cleanPath(c)).absolutePath(); sopra != QLatin1String("/");
             sopra = QFileInfo(sopra).absolutePath())
            ASSERT_TRUE(QFile::permissions(sopra) & QFileDevice::ExeOther) << sopra.toStdString();
    }
    void TearDown() override
    {
        RicordaCartellaIncerta(testi, QString());
        SegnoDellaCartellaTest::TearDown();
    }

    // What a start there must show.
    struct Atteso {
        int risposta;   // the answer to the start's one box
        QString avvio;  // what that box says after naming the folder
        QString motivo; // why the keys and ROSSI's deletion refuse; empty: his sheet opens
        QString poi;    // what a second box of the start says, answered OK; empty: there is none
    };
    // There, a start: its box, then ROSSI's sheet key and, while the folder is not the book's, his
    // deletion.
    static testsupport::AltroOperatore::Passo avvioCon(long long rossi, QString testi, Atteso a)
    {
        return [rossi, testi, a](dao::Workspace &ws) {
            gDbDati = ws.dati();
            QStringList guasti;
            const QString nome = QDir::toNativeSeparators(QDir::cleanPath(testi));
            const Esito avviato =
                prova([&] { avvio(testi); }, a.poi.isEmpty() ? std::vector<int>{a.risposta}
                                                             : std::vector<int>{a.risposta, forms::vbOK});
            controlla(guasti,
                      avviato.box.size() == (a.poi.isEmpty() ? 1u : 2u) &&
                          avviato.box[0].startsWith(QStringLiteral("LA CARTELLA TESTI E FOGLI: ") + nome +
                                                    QLatin1Char('\n') + a.avvio) &&
                          (a.poi.isEmpty() || avviato.box[1].contains(a.poi)),
                      QStringLiteral("start: ") + avviato.box.join(QLatin1Char('/')));
            ClienteSchermo lui;
            lui.codice = 5;
            lui.identita = rossi;
            const Esito chiave =
                prova([&] { ApriFoglioCliente(lui, QStringLiteral("FOGLIO 'EXCEL' INESISTENTE")); },
                      a.motivo.isEmpty() ? std::vector<int>{} : std::vector<int>{forms::vbOK});
            if (a.motivo.isEmpty()) {
                controlla(guasti,
                          chiave.box.isEmpty() &&
                              chiave.aperti == QStringList{QStringLiteral("XK000005.xls")},
                          QStringLiteral("key: ") + chiave.box.join(QLatin1Char('/')));
                fine(guasti);
                return;
            }
            controlla(
                guasti,
                chiave.aperti.isEmpty() && chiave.box.size() == 1 &&
                    chiave.box[0].startsWith(QStringLiteral("CARTELLA FOGLI NON RAGGIUNGIBILE: ") + nome) &&
                    chiave.box[0].contains(QLatin1Char('\n') + a.motivo),
                QStringLiteral("key: ") + chiave.box.join(QLatin1Char('/')) + QStringLiteral(" opened ") +
                    chiave.aperti.join(QLatin1Char(',')));
            const QString perche = QStringLiteral("CARTELLA DEI DOCUMENTI NON RAGGIUNGIBILE: ") + nome +
                                   QLatin1Char('\n') + a.motivo;
            DocumentiInCancellazione documenti(5, rossi);
            (void)documenti.spostamenti();
            controlla(guasti, documenti.impedimenti().contains(perche),
                      QStringLiteral("before the question: ") + documenti.impedimenti());
            QString errore;
            try {
                const auto esito = clienti::CancellaCliente(
                    ws.dati(), 5, clienti::MandatiDelCliente(ws.dati(), 5), std::nullopt,
                    [&](long long trovata) { return errore = documenti.segna(trovata); });
                controlla(guasti, !esito.riuscita, QStringLiteral("the deletion went on"));
            } catch (const vb::Error &e) {
                errore = e.text();
            }
            controlla(guasti, errore.contains(perche), QStringLiteral("stopped: ") + errore);
            fine(guasti);
        };
    }

    long long segniRegistrati() { return conta(QStringLiteral("SELECT COUNT(*) FROM SegniCartelle")); }
};

// Another book, at another path, used TESTI first and marked it; there, this book's first start
// names that book and asks. No: ROSSI's keys refuse and his deletion stops, saying why, and nothing
// is written in the folder or the book. The next start, Yes: the folder is the book's, marked.
TEST_F(CartellaNonSegnataTest, UnaCartellaConIlSegnoDiUnAltroArchivioEChiesta)
{
    const QString altroLibro = c + QStringLiteral("altro/DezuVU.mdb");
    ASSERT_TRUE(QDir().mkpath(c + QStringLiteral("altro")));
    dao::Workspace::createDatabase(altroLibro);
    {
        dao::Workspace ws;
        const QString percorso = gPathDbDati;
        const auto libro = gDbDati;
        gDbDati = ws.open(dao::Role::Dati, altroLibro);
        gPathDbDati = altroLibro;
        testsupport::ScriptedDialogs box;
        avvio(testi);
        EXPECT_TRUE(box.boxes().empty());
        gDbDati = libro;
        gPathDbDati = percorso;
        RicordaSegnoCartella(testi, QString());
    }
    const QStringList suo = segniDellaCartella(testi);
    ASSERT_EQ(suo.size(), 1);
    const QString altrui = QStringLiteral("HA IL SEGNO DI UN ALTRO ARCHIVIO (") + suo[0] +
                           QStringLiteral(", DELL'ARCHIVIO ") + QDir::toNativeSeparators(altroLibro) +
                           QStringLiteral("), NON QUELLO DI QUESTO");
    conAltraCopia({senzaRoot(), avvioCon(rossi, testi, {forms::vbNo, altrui, altrui, {}}),
                   avvioCon(rossi, testi, {forms::vbYes, altrui, QString(), {}})});
    ASSERT_TRUE(testsupport::AdUtenteNessuno(QDir::cleanPath(c)));
    ASSERT_EQ(altro->esegui(0), QString());
    EXPECT_EQ(altro->esegui(1), QString());
    EXPECT_EQ(identitaOra(), rossi);
    EXPECT_EQ(segniDellaCartella(testi), suo);
    EXPECT_EQ(segniRegistrati(), 0);
    EXPECT_EQ(altro->esegui(2), QString());
    QStringList nostro = segniDellaCartella(testi);
    nostro.removeOne(suo[0]);
    ASSERT_EQ(nostro.size(), 1);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM SegniCartelle WHERE ScCartella = ? AND ScSegno = ?"),
                    {QDir::cleanPath(testi), nostro[0]}),
              1);
    EXPECT_EQ(contenuto(foglio), "ROSSI");
}

// TESTI, which this user may read but not write, cannot be marked at his first start: said naming
// it, and recorded as used by the book. Then his start while the share is down (an empty folder,
// not his, at its path) cannot take that folder for it: ROSSI's deletion stops, saying why, and his
// documents stay with him.
TEST_F(CartellaNonSegnataTest, UnaCartellaCheNonSiPuoSegnareNonEPresaACondivisioneStaccata)
{
    const QString nonScritto = QStringLiteral("NON SI PUO' SCRIVERVI IL SEGNO DI QUESTO ARCHIVIO (");
    // The mark the book records is known once the first start has run: the second start's step
    // reads it there.
    conAltraCopia({senzaRoot(), avvioCon(rossi, testi, {forms::vbOK, nonScritto, nonScritto, {}}),
                   [rossi = rossi, testi = testi](dao::Workspace &ws) {
                       const QString segno = SegnoDellaCartella(testi);
                       avvioCon(rossi, testi,
                                {forms::vbNo,
                                 QStringLiteral("E' GIA' STATA USATA DA QUESTO ARCHIVIO"),
                                 QStringLiteral("NON HA IL SEGNO DI QUESTO ARCHIVIO (") + segno +
                                     QStringLiteral("): NON E' LA CARTELLA DEI SUOI DOCUMENTI"),
                                 {}})(ws);
                   }});
    ASSERT_TRUE(testsupport::AdUtenteNessuno(QDir::cleanPath(c)));
    const QByteArray cartella = QFile::encodeName(QDir::cleanPath(testi));
    const auto diRoot = [&cartella] {
        ASSERT_EQ(::chown(cartella.constData(), 0, 0), 0);
        ASSERT_EQ(::chmod(cartella.constData(), 0755), 0);
    };
    diRoot();
    ASSERT_EQ(altro->esegui(0), QString());
    EXPECT_EQ(altro->esegui(1), QString());
    EXPECT_EQ(segniDellaCartella(testi), QStringList());
    EXPECT_EQ(segniRegistrati(), 1);
    // His next start, with the share down.
    stacca();
    diRoot();
    EXPECT_EQ(altro->esegui(2), QString());
    EXPECT_EQ(identitaOra(), rossi);
    riattacca();
    for (const QString &f : {foglio, scheda})
        EXPECT_EQ(contenuto(f), "ROSSI") << f.toStdString();
    EXPECT_EQ(segni(), QStringList());
}

// TESTI, which this user may only read, cannot be marked at his first start; then a user who may
// write there marks it (his start's Yes) and the folder is given to this user too: in the same
// session the folder holding the book's mark is the book's, ROSSI's sheet opens and his deletion moves
// his documents aside, as the first start's box said.
TEST_F(CartellaNonSegnataTest, UnaCartellaCheNonSiPuoSegnareEPresaQuandoHaIlSegno)
{
    const QString nonScritto = QStringLiteral("NON SI PUO' SCRIVERVI IL SEGNO DI QUESTO ARCHIVIO (");
    conAltraCopia(
        {senzaRoot(), avvioCon(rossi, testi, {forms::vbOK, nonScritto, nonScritto, {}}), quandoTorna(rossi)});
    ASSERT_TRUE(testsupport::AdUtenteNessuno(QDir::cleanPath(c)));
    const QByteArray cartella = QFile::encodeName(QDir::cleanPath(testi));
    ASSERT_EQ(::chown(cartella.constData(), 0, 0), 0);
    ASSERT_EQ(::chmod(cartella.constData(), 0755), 0);
    ASSERT_EQ(altro->esegui(0), QString());
    ASSERT_EQ(altro->esegui(1), QString());
    const dao::Database db = gDbWork.isValid() ? gDbWork : fx->work();
    dao::Recordset registrato = db.openRecordset(QStringLiteral("SELECT ScSegno FROM SegniCartelle"),
                                                 dao::RecordsetType::Snapshot, {});
    ASSERT_FALSE(registrato.eof());
    fx->scrivi(QStringLiteral("testi/") + registrato.field(0).toString(), "");
    ASSERT_TRUE(testsupport::AdUtenteNessuno(QDir::cleanPath(c)));
    EXPECT_EQ(altro->esegui(2), QString());
    for (const QString &f : {foglio, scheda}) {
        EXPECT_FALSE(QFileInfo::exists(f)) << f.toStdString();
        EXPECT_EQ(contenuto(messo(f, rossi)), "ROSSI") << f.toStdString();
    }
}

// TESTI stays a folder this user may only read: at his next start he says it is the book's, the
// mark still cannot be written, and the keys and ROSSI's deletion say so, never that the folder is
// not the book's (his word was that it is, and no other folder holds the mark).
TEST_F(CartellaNonSegnataTest, UnaCartellaCheNonSiPuoSegnareLoDiceAncheDopoIlSi)
{
    const QString nonScritto = QStringLiteral("NON SI PUO' SCRIVERVI IL SEGNO DI QUESTO ARCHIVIO (");
    conAltraCopia(
        {senzaRoot(), avvioCon(rossi, testi, {forms::vbOK, nonScritto, nonScritto, {}}),
         avvioCon(rossi, testi,
                  {forms::vbYes, QStringLiteral("E' GIA' STATA USATA DA QUESTO ARCHIVIO"), nonScritto,
                   QStringLiteral("IMPOSSIBILE SCRIVERVI IL SEGNO DI QUESTO ARCHIVIO")})});
    ASSERT_TRUE(testsupport::AdUtenteNessuno(QDir::cleanPath(c)));
    const QByteArray cartella = QFile::encodeName(QDir::cleanPath(testi));
    ASSERT_EQ(::chown(cartella.constData(), 0, 0), 0);
    ASSERT_EQ(::chmod(cartella.constData(), 0755), 0);
    ASSERT_EQ(altro->esegui(0), QString());
    EXPECT_EQ(altro->esegui(1), QString());
    EXPECT_EQ(altro->esegui(2), QString());
    EXPECT_EQ(identitaOra(), rossi);
    EXPECT_EQ(segniDellaCartella(testi), QStringList());
    for (const QString &f : {foglio, scheda})
        EXPECT_EQ(contenuto(f), "ROSSI") << f.toStdString();
}

} // namespace

namespace
{

// What the base folder and the operators' entries in it are to a deletion of ROSSI by a user
// without root's rights.
enum class Base {
    SoloAttraversabile, // the base folder traverse-only (mode 0711), an administrator's
    OperatoreIgnoto,    // an operator entry that is a link to a mount that is gone
    SenzaSegno,         // another operator on this book, whose sheets' folder lacks the book's mark
    SegnoAltrui,        // another operator on this book, whose sheets' folder holds only another book's mark
};
struct CasoBase {
    const char *nome;
    Base base;
    bool percento;      // the sheets' and the cards' folder give each operator his own ("%")
    bool suoDocumento;  // the unknown operator's sheets' folder holds a sheet under ROSSI's code
    bool ferma;         // the deletion stops before its question
    const char *motivo; // what it names then
};

void PrintTo(const CasoBase &c, std::ostream *os)
{
    *os << c.nome;
}

class BaseEOperatoriTest : public DocumentiDelCodiceTest,
                           public ::testing::WithParamInterface<CasoBase>,
                           protected AltraCopiaSenzaRoot
{
  protected:
    testsupport::OpzioniInstallazione opzioniInstallazione() const override
    {
        return installazioneRaggiungibile();
    }
};

// The base folder is listed only to find the operators' "%" folders, and an operator whose book
// cannot be told stops a deletion only where his folders cannot be listed or hold something under
// the code.
TEST_P(BaseEOperatoriTest, SoloCioCheTieneDocumentiDelClienteFermaLaCancellazione)
{
    const CasoBase &caso = GetParam();
    if (::geteuid() != 0) GTEST_SKIP() << "the case changes to another user: root is needed";
    const QString c = fx->cartella();
    for (QString sopra = QFileInfo(QDir::cleanPath(c)).absolutePath(); sopra != QLatin1String("/");
         sopra = QFileInfo(sopra).absolutePath())
        ASSERT_TRUE(QFile::permissions(sopra) & QFileDevice::ExeOther) << sopra.toStdString();
    const QString coda = caso.percento ? QStringLiteral("%") : QString();
    gImpostazioneFogli = c + QStringLiteral("fogli/") + coda;
    gImpostazioneTesti = c + QStringLiteral("testi/") + coda;
    gPathFogli = CartellaDellOperatore(gImpostazioneFogli, gOperatore);
    gPathTesti = CartellaDellOperatore(gImpostazioneTesti, gOperatore);
    QFile::remove(foglio);
    QFile::remove(scheda);
    if (caso.percento) {
        foglio = fx->scrivi(QStringLiteral("fogli/") + gOperatore + QStringLiteral("/XK000005.xls"), "ROSSI");
        scheda = fx->scrivi(QStringLiteral("testi/") + gOperatore + QStringLiteral("/SK000005.txt"), "ROSSI");
    } else {
        foglio = fx->scrivi(QStringLiteral("fogli/XK000005.xls"), "ROSSI");
        scheda = fx->scrivi(QStringLiteral("testi/SK000005.txt"), "ROSSI");
    }
    // OP3's folders can be listed: his sheets' holds another client's sheet, or one under code 5.
    const QString suo =
        fx->scrivi(QStringLiteral("fogli/OP3/XK00000%1.xls").arg(caso.suoDocumento ? 5 : 6), "OP3");
    fx->scrivi(QStringLiteral("testi/OP3/SK000006.txt"), "OP3");
    if (caso.base == Base::OperatoreIgnoto) {
        ASSERT_TRUE(
            QFile::link(c + QStringLiteral("supporto-staccato/OP3"), gPathBase + QStringLiteral("OP3")));
    }
    if (caso.base == Base::SenzaSegno) {
        // OP2's share dropped where this copy sees it: the folder there is not the one the book marked.
        ASSERT_TRUE(QFile::link(gPathBase + gOperatore, gPathBase + QStringLiteral("OP2")));
        fx->scrivi(QStringLiteral("fogli/OP2/XK000006.xls"), "OP2");
        fx->esegui(QStringLiteral("INSERT INTO SegniCartelle (ScCartella, ScSegno) VALUES (?, ?)"),
                   {c + QStringLiteral("fogli/OP2"), QStringLiteral(".NivaroPP-op2.segno")});
    }
    // OP2 never took his sheets' folder as this book's: what it holds under code 5 is the other book's.
    QString altrui;
    if (caso.base == Base::SegnoAltrui) {
        ASSERT_TRUE(QFile::link(gPathBase + gOperatore, gPathBase + QStringLiteral("OP2")));
        altrui = fx->scrivi(QStringLiteral("fogli/OP2/XK000005.xls"), "ALTRO");
        fx->scrivi(QStringLiteral("fogli/OP2/.NivaroPP-altroarchivio.segno"),
                   "Cartella dei documenti dei clienti dell'archivio /altro/DezuVU.mdb\r\n");
    }
    for (const QString &cartella :
         {gPathFogli, gPathTesti, c + QStringLiteral("fogli/"), c + QStringLiteral("testi/"), gPathBase})
        RicordaCartellaAvvio(cartella);
    ASSERT_TRUE(testsupport::AdUtenteNessuno(QDir::cleanPath(c)));
    const long long suoId = rossi;
    const bool ferma = caso.ferma;
    const QString motivo =
        QString::fromUtf8(caso.motivo).replace(QStringLiteral("<c>"), QDir::toNativeSeparators(c));
    conAltraCopia({senzaRoot(), [suoId, ferma, motivo](dao::Workspace &ws) {
                       gDbDati = ws.dati();
                       QStringList guasti;
                       DocumentiInCancellazione documenti(5, suoId);
                       (void)documenti.spostamenti();
                       const QString prima = documenti.impedimenti();
                       controlla(guasti, ferma ? prima.contains(motivo) : prima.isEmpty(),
                                 QStringLiteral("before the question: ") + prima);
                       QString errore;
                       const auto esito = clienti::CancellaCliente(
                           ws.dati(), 5, clienti::MandatiDelCliente(ws.dati(), 5), std::nullopt,
                           [&](long long trovata) { return errore = documenti.segna(trovata); });
                       controlla(guasti, esito.riuscita != ferma, QStringLiteral("deletion: ") + errore);
                       if (esito.riuscita)
                           controlla(guasti, documenti.sposta().isEmpty(), QStringLiteral("not moved"));
                       fine(guasti);
                   }});
    ASSERT_EQ(altro->esegui(0), QString());
    const QString base = QDir::cleanPath(gPathBase);
    if (caso.base == Base::SoloAttraversabile) {
        ASSERT_EQ(::chown(QFile::encodeName(base).constData(), 0, 0), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(base).constData(), 0711), 0);
    }
    EXPECT_EQ(altro->esegui(1), QString());
    ASSERT_EQ(::chmod(QFile::encodeName(base).constData(), 0755), 0);
    EXPECT_EQ(identitaOra(), caso.ferma ? rossi : 0);
    for (const QString &f : {foglio, scheda})
        EXPECT_EQ(contenuto(caso.ferma ? f : messo(f, rossi)), "ROSSI") << f.toStdString();
    EXPECT_EQ(contenuto(suo), "OP3");
    if (!altrui.isEmpty()) {
        EXPECT_EQ(contenuto(altrui), "ALTRO");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cartelle, BaseEOperatoriTest,
    ::testing::Values(
        CasoBase{"BaseSoloAttraversabileSenzaPercento", Base::SoloAttraversabile, false, false, false, ""},
        CasoBase{"BaseSoloAttraversabileConPercento", Base::SoloAttraversabile, true, false, true,
                 "CARTELLA BASE NON RAGGIUNGIBILE"},
        CasoBase{"OperatoreIgnotoSenzaDocumentiDelCodice", Base::OperatoreIgnoto, true, false, false, ""},
        CasoBase{"OperatoreIgnotoConUnDocumentoDelCodice", Base::OperatoreIgnoto, true, true, true,
                 "<c>fogli/OP3"},
        CasoBase{"AltroOperatoreSenzaSegno", Base::SenzaSegno, true, false, true, "<c>fogli/OP2"},
        CasoBase{
            "AltroOperatoreColSegnoDiUnAltroArchivio", Base::SegnoAltrui, true, false, true,
            "<c>fogli/OP2\nHA IL SEGNO DI UN ALTRO ARCHIVIO (.NivaroPP-altroarchivio.segno, DELL'ARCHIVIO "
            "/altro/DezuVU.mdb), NON QUELLO DI QUESTO"}),
    [](const ::testing::TestParamInfo<CasoBase> &i) { return std::string(i.param.nome); });

} // namespace
