// Two operators on one book, as two processes: the client record shown by one holds no lock that
// keeps the other from saving, two new clients made at once both exist, and a save over a row the
// other changed meanwhile is refused with its message unless confirmed.
#include "AmbienteScheda.h"
#include "clients/GesCliC.h"
#include "clients/SchermiClienti.h"
#include "clients/engine/ControlliCliente.h"
#include "data/AmbienteDati.h"
#include "data/ClienteCorrente.h"
#include "data/GlobaliDati.h"
#include "data/RecordLetto.h"
#include "support/AltroOperatore.h"
#include "support/QStringPrinter.h"
#include "support/ScriptedDialogs.h"
#include "ui/RegistroSchermi.h"

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstring>
#include <ostream>

using namespace nivaro;
using namespace nivaro::clienti;

namespace
{

// The other operator's steps.
enum Passo {
    Movimento,
    Cliente,
    Prezzo,
    IndirizzoDi1,
    NuovoClienteB,
    RiapreCliente1,
    RifaCliente1,
    RifaUguale1,
    NuovoClienteConCodici,
    CancellaProvincia,
    CancellaRelazione,
    NuovoOmonimo
};

// What the movement entry writes to its client's record when it takes a movement.
constexpr const char *kRiapreCliente1 =
    "UPDATE Clienti SET CliCategoria = '' WHERE CliCodice = 1 AND dao_riga_letta('Clienti', rowid)";

testsupport::AltroOperatore::Passo rifaCliente1(const char *valori)
{
    return [valori](dao::Workspace &ws) {
        dao::Transaction t(ws);
        ws.dati().execute(QStringLiteral("DELETE FROM Clienti WHERE CliCodice = 1"));
        ws.dati().execute(
            QStringLiteral("INSERT INTO Clienti (CliCodice, CliRagsoc, CliIndirizzo, CliTelefono, "
                           "CliVisite, CliEta) VALUES (1, %1, ?, 49)")
                .arg(QString::fromLatin1(valori)),
            {QString(12, QLatin1Char(' ')) + "S"});
        t.commit();
    };
}

class DueOperatoriClienteTest : public testclienti::AmbienteScheda
{
  protected:
    void SetUp() override
    {
        AmbienteScheda::SetUp();
        for (int c = 1; c <= 8; ++c)
            fx->esegui(QStringLiteral("INSERT INTO Clienti (CliCodice, CliRagsoc, CliIndirizzo, CliTelefono, "
                                      "CliVisite, CliEta) VALUES (?, ?, 'VIA VECCHIA', '111', ?, 49)"),
                       {c, QStringLiteral("CLIENTE %1").arg(c), QString(12, QLatin1Char(' ')) + "S"});
        // Forked before this process opens the files.
        altro = testsupport::AltroOperatoreSu(
            *fx,
            {
                [](dao::Workspace &ws) {
                    static long long codice = 900000000;
                    ++codice;
                    dao::Transaction t(ws);
                    ws.dati().execute(
                        QStringLiteral("INSERT INTO Movimenti (MovCodice, MovMandato, MovCausale, "
                                       "MovData, MovImporto, MovTipo) VALUES (?, 'M1', 'VER', "
                                       "45000, 100, 'M')"),
                        {codice});
                    ws.work().execute(
                        QStringLiteral("INSERT INTO MovCliente (MovCodice, MovData) VALUES (?, 45000)"),
                        {codice});
                    t.commit();
                },
                testsupport::ScriveSql(
                    dao::Role::Dati, "INSERT INTO Clienti (CliCodice, CliRagsoc) VALUES (500, 'CLIENTE B')"),
                [](dao::Workspace &ws) {
                    dao::Transaction t(ws);
                    ws.indici().execute(QStringLiteral("INSERT INTO Indici (IndProdotto, IndData, IndValore) "
                                                       "VALUES ('P1', 45000, 10.5)"));
                    t.commit();
                },
                testsupport::ScriveSql(dao::Role::Dati,
                                       "UPDATE Clienti SET CliIndirizzo = 'VIA DI B' WHERE CliCodice = 1"),
                // A new client as the record screen saves it, under the free code it was shown.
                [](dao::Workspace &ws) {
                    PulisciCliente();
                    gCodCliente = 9;
                    gCliRagsoc = QStringLiteral("CLIENTE B");
                    const EsitoSalvataggio e =
                        SalvaCliente(ws.dati(), {AttesaSalvataggio::CodiceLibero, std::nullopt});
                    if (!e.riuscito) throw dao::Error(e.numero, e.testo);
                    if (gCodCliente != 9) throw dao::Error(0, QStringLiteral("codice %1").arg(gCodCliente));
                },
                testsupport::ScriveSql(dao::Role::Dati, kRiapreCliente1),
                // Client 1 deleted and his code given to a new client: another one, and one that
                // holds the very values the screen read.
                rifaCliente1("'CLIENTE NUOVO', 'VIA NUOVA', '999'"),
                rifaCliente1("'CLIENTE 1', 'VIA VECCHIA', '111'"),
                // A new client with his tax code and VAT number, under the free code shown.
                testsupport::ScriveSql(dao::Role::Dati,
                                       "INSERT INTO Clienti (CliCodice, CliRagsoc, CliCodiceFiscale, "
                                       "CliPartitaIva) VALUES (9, 'CLIENTE C', 'RSSMRA70A01F205X', "
                                       "'01234567890')"),
                testsupport::ScriveSql(dao::Role::Dati, "DELETE FROM TabProvincie WHERE Codice = 'ZZ'"),
                testsupport::ScriveSql(dao::Role::Dati, "DELETE FROM TabCliRelazioni WHERE Codice = 'R9'"),
                testsupport::ScriveSql(
                    dao::Role::Dati,
                    "INSERT INTO Clienti (CliCodice, CliRagsoc) VALUES (600, 'ROSSI MARIO')"),
            },
            1000);
        apriPerLaScheda();
    }
    void TearDown() override
    {
        schermo.reset();
        nessunBox.reset();
        altro.reset();
        AmbienteScheda::TearDown();
    }

    // The screen waits for the user: the event loop goes idle, as between two keys.
    static void attendiUtente()
    {
        QEventLoop attesa;
        QTimer::singleShot(30, &attesa, &QEventLoop::quit);
        attesa.exec();
    }
    // Client 1 shown as the user reaches him: opened for him (to delete him), or typed in the
    // code box of the record opened for changes (to save him).
    void mostraCliente1(bool perEliminarlo)
    {
        if (perEliminarlo) {
            apriSchermo(1);
        } else {
            apriSchermo();
            scriviELascia(0, QStringLiteral("1"));
        }
        ASSERT_EQ(txt(3)->text(), "CLIENTE 1");
        attendiUtente();
    }
    void conferma()
    {
        QTest::mouseClick(schermo->CmdI[0], Qt::LeftButton);
        QApplication::processEvents();
    }
    QString campo(std::int32_t codice, const QString &nome)
    {
        dao::Recordset rs = gDbDati.openRecordset(QStringLiteral("SELECT * FROM Clienti WHERE CliCodice = ?"),
                                                  dao::RecordsetType::Snapshot, {dao::Value(codice)});
        if (rs.eof()) return QStringLiteral("<nessuna riga>");
        return vb::Variant(rs.field(nome)).toString().trimmed();
    }

    std::unique_ptr<testsupport::AltroOperatore> altro;
};

TEST_F(DueOperatoriClienteTest, LaSchedaApertaNonBloccaLAltroOperatore)
{
    apriSchermo();
    scriviELascia(0, QStringLiteral("1"));
    ASSERT_EQ(txt(3)->text(), "CLIENTE 1");
    attendiUtente();
    // The other operator saves a movement, a client and a price while the record is shown.
    EXPECT_EQ(altro->esegui(Movimento), QString());
    EXPECT_EQ(altro->esegui(Cliente), QString());
    EXPECT_EQ(altro->esegui(Prezzo), QString());
    // Typing on, the screen still holds nothing.
    txt(12)->setFocus();
    QApplication::processEvents();
    txt(12)->setText(QStringLiteral("222"));
    attendiUtente();
    EXPECT_EQ(altro->esegui(Movimento), QString());
    // Its own save afterwards works: the other operator did not touch client 1.
    conferma();
    EXPECT_TRUE(nessunBox->boxes().empty());
    EXPECT_EQ(campo(1, QStringLiteral("CliTelefono")), "222");
    EXPECT_EQ(campo(500, QStringLiteral("CliRagsoc")), "CLIENTE B");
    EXPECT_EQ(conta(QStringLiteral("SELECT Count(*) FROM Indici WHERE IndProdotto = 'P1'")), 1);
    EXPECT_EQ(conta(QStringLiteral("SELECT Count(*) FROM Movimenti WHERE MovCodice > 900000000")), 2);
}

TEST_F(DueOperatoriClienteTest, DueNuoviClientiInsiemeEsistonoEntrambi)
{
    apriSchermo();
    scriviELascia(0, QString());
    ASSERT_EQ(txt(0)->text(), "9");
    attendiUtente();
    // The other operator, shown code 9 too, saves first.
    ASSERT_EQ(altro->esegui(NuovoClienteB), QString());
    txt(3)->setText(QStringLiteral("CLIENTE A"));
    nessunBox->answer(forms::vbOK);
    conferma();
    ASSERT_EQ(nessunBox->boxes().size(), 1u);
    EXPECT_EQ(nessunBox->lastBox().prompt, "IL CODICE 9 E' STATO USATO NEL FRATTEMPO DA UN ALTRO UTENTE\n"
                                           "IL CLIENTE E' STATO INSERITO CON IL CODICE 10");
    EXPECT_EQ(campo(9, QStringLiteral("CliRagsoc")), "CLIENTE B");
    EXPECT_EQ(campo(10, QStringLiteral("CliRagsoc")), "CLIENTE A");
    EXPECT_EQ(schermo->stato(), StatoCliente::Vuoto);
}

// The code a new record shows is not its client's yet: the other operator, shown it too, stores his
// client under it first. The name, the tax code and the VAT number typed then are his client's, and
// each is told as another client's before anything is stored.
TEST_F(DueOperatoriClienteTest, UnNuovoClienteSalvatoNelFrattempoSottoIlCodiceMostrato)
{
    const struct {
        const char *caso;
        Passo passo;
        int casella;
        const char *testo;
        const char *messaggio; // empty: the namesakes' question
    } casi[] = {
        {"namesake", NuovoClienteB, 3, "CLIENTE B", ""},
        {"tax code", NuovoClienteConCodici, 1, "RSSMRA70A01F205X", "CODICE FISCALE ERRATO O ESISTENTE"},
        {"VAT number", NuovoClienteConCodici, 2, "01234567890", "PARTITA IVA ERRATA O ESISTENTE"},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.caso);
        gDbDati.execute(QStringLiteral("DELETE FROM Clienti WHERE CliCodice >= 9"));
        apriSchermo();
        scriviELascia(0, QString());
        ASSERT_EQ(txt(0)->text(), "9");
        attendiUtente();
        ASSERT_EQ(altro->esegui(c.passo), QString());
        testsupport::ScriptedDialogs box;
        int liste = 0;
        box.onModal(QStringLiteral("EleCli"), [&liste](QDialog &) {
            ++liste;
            return int(QDialog::Rejected);
        });
        box.answer(std::strlen(c.messaggio) ? forms::vbOK : forms::vbNo);
        scriviELascia(c.casella, QString::fromLatin1(c.testo));
        ASSERT_EQ(box.boxes().size(), 1u);
        if (std::strlen(c.messaggio)) {
            EXPECT_EQ(box.lastBox().prompt, c.messaggio);
            EXPECT_EQ(liste, 1);
        } else {
            EXPECT_EQ(box.lastBox().title, "Clienti omonimi");
            EXPECT_TRUE(box.lastBox().prompt.contains("codice = 9 ")) << box.lastBox().prompt.toStdString();
        }
        // Refused: the box goes back to what it held, and stays to be typed again.
        EXPECT_EQ(txt(c.casella)->text(), QString());
        EXPECT_TRUE(txt(c.casella)->hasFocus());
        EXPECT_EQ(conta(QStringLiteral("SELECT Count(*) FROM Clienti WHERE CliCodice >= 9")), 1);
        schermo.reset();
    }
}

TEST_F(DueOperatoriClienteTest, SalvataggioSuUnaSchedaCambiataNelFrattempo)
{
    apriSchermo();
    scriviELascia(0, QStringLiteral("1"));
    ASSERT_EQ(txt(5)->text(), "VIA VECCHIA");
    attendiUtente();
    ASSERT_EQ(altro->esegui(IndirizzoDi1), QString());
    txt(12)->setText(QStringLiteral("222"));

    // Refused: the other operator's address stays, nothing of this screen is written.
    nessunBox->answer(forms::vbNo);
    conferma();
    ASSERT_EQ(nessunBox->boxes().size(), 1u);
    EXPECT_EQ(nessunBox->lastBox().prompt,
              "IL CLIENTE 1 E' STATO MODIFICATO DA UN ALTRO UTENTE DOPO LA LETTURA\n"
              "SALVO COMUNQUE I DATI DI QUESTA SCHEDA?");
    EXPECT_EQ(nessunBox->lastBox().defaultButton, 2);
    EXPECT_EQ(campo(1, QStringLiteral("CliIndirizzo")), "VIA DI B");
    EXPECT_EQ(campo(1, QStringLiteral("CliTelefono")), "111");
    EXPECT_EQ(schermo->stato(), StatoCliente::Esistente);
    EXPECT_EQ(txt(12)->text(), "222");

    // Confirmed: the screen's boxes are written.
    nessunBox->answer(forms::vbYes);
    conferma();
    EXPECT_EQ(nessunBox->boxes().size(), 2u);
    EXPECT_EQ(campo(1, QStringLiteral("CliTelefono")), "222");
    EXPECT_EQ(campo(1, QStringLiteral("CliIndirizzo")), "VIA VECCHIA");
    EXPECT_EQ(schermo->stato(), StatoCliente::Vuoto);
}

// The record meets its row changed since it was shown: by the user himself through another screen
// of the program (the movement entry reopening the client), or by the other operator. Either way
// the save and the deletion ask; only the other operator's change is said to be his.
TEST_F(DueOperatoriClienteTest, LaDomandaNominaLAltroUtenteSoloPerLaSuaModifica)
{
    const struct {
        const char *nome;
        bool altroOperatore;
        bool elimina; // ELIMINA, else CONFERMA after a box typed
        const char *attesa;
    } casi[] = {
        {"own change, save", false, false,
         "IL CLIENTE 1 E' STATO MODIFICATO DOPO LA LETTURA\nSALVO COMUNQUE I DATI DI QUESTA SCHEDA?"},
        {"other operator's change, save", true, false,
         "IL CLIENTE 1 E' STATO MODIFICATO DA UN ALTRO UTENTE DOPO LA LETTURA\n"
         "SALVO COMUNQUE I DATI DI QUESTA SCHEDA?"},
        {"own change, deletion", false, true,
         "IL CLIENTE 1 E' STATO MODIFICATO DOPO LA LETTURA\nCANCELLO COMUNQUE?"},
        {"other operator's change, deletion", true, true,
         "IL CLIENTE 1 E' STATO MODIFICATO DA UN ALTRO UTENTE DOPO LA LETTURA\nCANCELLO COMUNQUE?"},
    };
    for (const auto &caso : casi) {
        SCOPED_TRACE(caso.nome);
        gDbDati.execute(QStringLiteral("UPDATE Clienti SET CliCategoria = NULL, CliTelefono = '111' "
                                       "WHERE CliCodice = 1"));
        mostraCliente1(caso.elimina);
        if (HasFatalFailure()) return;
        if (caso.altroOperatore) {
            ASSERT_EQ(altro->esegui(RiapreCliente1), QString());
        } else {
            dao::Transaction t(gDbDati);
            gDbDati.execute(QString::fromLatin1(kRiapreCliente1));
            t.commit();
        }
        if (caso.elimina) {
            nessunBox->answer(forms::vbYes); // "CONFERMI LA CANCELLAZIONE DEL CLIENTE 1"
            nessunBox->answer(forms::vbNo);
            schermo->CmdI[2]->click();
            QApplication::processEvents();
            ASSERT_EQ(nessunBox->boxes().size(), 2u);
        } else {
            txt(12)->setText(QStringLiteral("222"));
            nessunBox->answer(forms::vbNo);
            conferma();
            ASSERT_EQ(nessunBox->boxes().size(), 1u);
        }
        EXPECT_EQ(nessunBox->lastBox().prompt, QString::fromLatin1(caso.attesa));
        EXPECT_EQ(campo(1, QStringLiteral("CliTelefono")), "111");
        schermo.reset();
        nessunBox.reset();
        nessunBox = std::make_unique<testsupport::ScriptedDialogs>();
    }
}

// Client 1 shown, then deleted by the other operator and his code given to a new client: the save
// and the deletion meet another client, not a change of the one shown. Nothing is offered over him
// and nothing is written, even when he holds every value the screen read.
TEST_F(DueOperatoriClienteTest, UnClienteRifattoSottoIlCodiceNonESovrascritto)
{
    const struct {
        const char *nome;
        Passo rifatto;
        bool elimina;
        const char *attesa;
        const char *nomeDopo;
    } casi[] = {
        {"save over another client", RifaCliente1, false,
         "IL CLIENTE 1 E' STATO CANCELLATO DA UN ALTRO UTENTE\nMODIFICHE NON SALVATE", "CLIENTE NUOVO"},
        {"save over the same values", RifaUguale1, false,
         "IL CLIENTE 1 E' STATO CANCELLATO DA UN ALTRO UTENTE\nMODIFICHE NON SALVATE", "CLIENTE 1"},
        {"deletion of another client", RifaCliente1, true,
         "IL CLIENTE 1 E' STATO CANCELLATO DA UN ALTRO UTENTE", "CLIENTE NUOVO"},
        {"deletion of the same values", RifaUguale1, true,
         "IL CLIENTE 1 E' STATO CANCELLATO DA UN ALTRO UTENTE", "CLIENTE 1"},
    };
    for (const auto &caso : casi) {
        SCOPED_TRACE(caso.nome);
        gDbDati.execute(
            QStringLiteral("UPDATE Clienti SET CliRagsoc = 'CLIENTE 1', CliIndirizzo = 'VIA VECCHIA', "
                           "CliTelefono = '111' WHERE CliCodice = 1"));
        mostraCliente1(caso.elimina);
        if (HasFatalFailure()) return;
        ASSERT_EQ(altro->esegui(caso.rifatto), QString());
        const long long nuovo = IdentitaCliente(gDbDati, 1);
        // Whatever the user answers, no question may write over the new client.
        nessunBox->answer(forms::vbYes);
        if (caso.elimina) nessunBox->answer(forms::vbYes);
        if (caso.elimina) {
            schermo->CmdI[2]->click(); // "CONFERMI LA CANCELLAZIONE DEL CLIENTE 1": Yes
            QApplication::processEvents();
            ASSERT_EQ(nessunBox->boxes().size(), 2u);
        } else {
            txt(5)->setText(QStringLiteral("VIA DI A"));
            conferma();
            ASSERT_EQ(nessunBox->boxes().size(), 1u);
        }
        EXPECT_EQ(nessunBox->lastBox().prompt, QString::fromLatin1(caso.attesa));
        EXPECT_EQ(IdentitaCliente(gDbDati, 1), nuovo);
        EXPECT_EQ(campo(1, QStringLiteral("CliRagsoc")), caso.nomeDopo);
        EXPECT_NE(campo(1, QStringLiteral("CliIndirizzo")), "VIA DI A");
        schermo.reset();
        nessunBox.reset();
        nessunBox = std::make_unique<testsupport::ScriptedDialogs>();
    }
}

// The record opened for client 1 writes a month's plan with its visits at once: client 1 deleted
// meanwhile (his code given to a new client by the other operator, or deleted by the user himself
// through another screen), the click writes nothing under the code and leaves the month grey, and
// the one message names the other operator only when he did it.
TEST_F(DueOperatoriClienteTest, IlMeseNonSiScriveSulClienteRifattoSottoIlCodice)
{
    const struct {
        const char *nome;
        bool dallAltro;
        const char *attesa;
    } casi[] = {
        {"made again by the other operator", true, "IL CLIENTE 1 E' STATO CANCELLATO DA UN ALTRO UTENTE"},
        {"deleted by the user himself", false, "IL CLIENTE 1 E' STATO CANCELLATO"},
    };
    for (const auto &caso : casi) {
        SCOPED_TRACE(caso.nome);
        mostraCliente1(true);
        if (HasFatalFailure()) return;
        if (caso.dallAltro)
            ASSERT_EQ(altro->esegui(RifaCliente1), QString());
        else
            gDbDati.execute(QStringLiteral("DELETE FROM Clienti WHERE CliCodice = 1"));
        const QString pianoPrima = campo(1, QStringLiteral("CliVisite"));
        nessunBox->answer(forms::vbOK);
        QTest::mouseClick(txt(kPrimoMese + 2), Qt::LeftButton); // March
        QApplication::processEvents();
        ASSERT_EQ(nessunBox->boxes().size(), 1u);
        EXPECT_EQ(nessunBox->lastBox().prompt, QString::fromLatin1(caso.attesa));
        EXPECT_FALSE(schermo->mesePianificato(3));
        EXPECT_EQ(campo(1, QStringLiteral("CliVisite")), pianoPrima);
        schermo.reset();
        nessunBox.reset();
        nessunBox = std::make_unique<testsupport::ScriptedDialogs>();
        // Client 1 as the next case starts.
        gDbDati.execute(QStringLiteral("DELETE FROM Clienti WHERE CliCodice = 1"));
        gDbDati.execute(
            QStringLiteral("INSERT INTO Clienti (CliCodice, CliRagsoc, CliIndirizzo, CliTelefono, "
                           "CliVisite, CliEta) VALUES (1, 'CLIENTE 1', 'VIA VECCHIA', '111', ?, 49)"),
            {QString(12, QLatin1Char(' ')) + "S"});
    }
}

// A new client's code taken since it was shown, by a client the user himself made through another
// screen (the mandates' copy makes one under the next free code): said without naming another
// operator, who is named when the client is his (DueNuoviClientiInsiemeEsistonoEntrambi).
TEST_F(DueOperatoriClienteTest, IlCodiceUsatoDallUtenteStessoNonNominaAltri)
{
    const struct {
        const char *codice; // typed; blank: the next free one
        int risposta;
        const char *attesa;
    } casi[] = {
        {"", forms::vbOK,
         "IL CODICE 9 E' STATO USATO NEL FRATTEMPO\nIL CLIENTE E' STATO INSERITO CON IL CODICE 10"},
        {"20", forms::vbOK, "IL CODICE 20 E' STATO USATO NEL FRATTEMPO\nCLIENTE NON INSERITO"},
    };
    for (const auto &caso : casi) {
        SCOPED_TRACE(caso.attesa);
        apriSchermo();
        const QString codice = QString::fromLatin1(caso.codice);
        if (!codice.isEmpty()) nessunBox->answer(forms::vbYes); // "CODICE 20 INESISTENTE: LO VUOI INSERIRE"
        scriviELascia(0, codice);
        const QString preso = codice.isEmpty() ? QStringLiteral("9") : codice;
        ASSERT_EQ(txt(0)->text(), preso);
        gDbDati.execute(QStringLiteral("INSERT INTO Clienti (CliCodice, CliRagsoc) VALUES (?, 'COPIA')"),
                        {preso.toLongLong()});
        txt(3)->setText(QStringLiteral("CLIENTE A"));
        const std::size_t prima = nessunBox->boxes().size();
        nessunBox->answer(caso.risposta);
        conferma();
        ASSERT_EQ(nessunBox->boxes().size(), prima + 1);
        EXPECT_EQ(nessunBox->lastBox().prompt, QString::fromLatin1(caso.attesa));
        EXPECT_EQ(campo(preso.toInt(), QStringLiteral("CliRagsoc")), "COPIA");
        schermo.reset();
        nessunBox.reset();
        nessunBox = std::make_unique<testsupport::ScriptedDialogs>();
    }
}

// A code typed in a box is stored only when it is there as the save writes it. The other operator
// changes the client, then deletes the code while the save asks about his change: confirmed, the
// save refuses with the box's own message and writes nothing.
struct CodiceTolto {
    const char *nome;
    int casella;
    const char *codice;
    Passo passo;
    const char *colonna;
    const char *messaggio;
};

void PrintTo(const CodiceTolto &c, std::ostream *os)
{
    *os << c.nome;
}

class CodiceDellaSchedaTolto : public DueOperatoriClienteTest,
                               public ::testing::WithParamInterface<CodiceTolto>
{
};

TEST_P(CodiceDellaSchedaTolto, IlSalvataggioLoRifiutaColMessaggioDellaCasella)
{
    const CodiceTolto &c = GetParam();
    gDbDati.execute(QStringLiteral("INSERT INTO TabProvincie (Codice, Descrizione) VALUES ('ZZ', 'PROVA')"));
    gDbDati.execute(
        QStringLiteral("INSERT INTO TabCliRelazioni (Codice, Descrizione) VALUES ('R9', 'PROVA')"));
    nessunBox.reset();
    auto box = std::make_unique<testsupport::AzioneSulBox>();
    testsupport::AzioneSulBox &domande = *box;
    nessunBox = std::move(box);
    mostraCliente1(false);
    scriviELascia(c.casella, QString::fromLatin1(c.codice));
    txt(12)->setText(QStringLiteral("222"));
    ASSERT_TRUE(nessunBox->boxes().empty()) << nessunBox->lastBox().prompt.toStdString();
    const QString prima = campo(1, QString::fromLatin1(c.colonna));
    ASSERT_EQ(altro->esegui(IndirizzoDi1), QString());
    domande.azione = [&] { EXPECT_EQ(altro->esegui(c.passo), QString()); };
    nessunBox->answer(forms::vbYes); // "SALVO COMUNQUE I DATI DI QUESTA SCHEDA?"
    nessunBox->answer(forms::vbOK);
    conferma();
    ASSERT_EQ(nessunBox->boxes().size(), 2u);
    EXPECT_EQ(nessunBox->lastBox().prompt, QString::fromLatin1(c.messaggio));
    EXPECT_TRUE(txt(c.casella)->hasFocus());
    EXPECT_EQ(campo(1, QString::fromLatin1(c.colonna)), prima);
    EXPECT_EQ(campo(1, QStringLiteral("CliTelefono")), "111");
    EXPECT_EQ(campo(1, QStringLiteral("CliIndirizzo")), "VIA DI B");
}

INSTANTIATE_TEST_SUITE_P(
    Casi, CodiceDellaSchedaTolto,
    ::testing::Values(CodiceTolto{"Province", 9, "ZZ", CancellaProvincia, "CliProvincia", "PROVINCIA ERRATA"},
                      CodiceTolto{"Relation", 29, "R9", CancellaRelazione, "CliRelazione", "CODICE ERRATO"}),
    [](const ::testing::TestParamInfo<CodiceTolto> &i) { return std::string(i.param.nome); });

// A code the client's row held when the record read it is his: deleted since in the code-table
// editor (by the user himself, alone on the book), it refuses none of his other changes.
TEST_F(DueOperatoriClienteTest, UnCodiceGiaTenutoECancellatoNonRifiutaLeAltreModifiche)
{
    const struct {
        const char *tabella;
        const char *colonna;
        const char *codice;
    } casi[] = {
        {"TabProvincie", "CliProvincia", "ZZ"},
        {"TabCliRelazioni", "CliRelazione", "R9"},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.colonna);
        const QString tabella = QLatin1String(c.tabella), colonna = QLatin1String(c.colonna);
        const QString codice = QLatin1String(c.codice);
        gDbDati.execute(
            QStringLiteral("INSERT INTO %1 (Codice, Descrizione) VALUES (?, 'PROVA')").arg(tabella),
            {codice});
        gDbDati.execute(QStringLiteral("UPDATE Clienti SET %1 = ? WHERE CliCodice = 1").arg(colonna),
                        {codice});
        mostraCliente1(false);
        gDbDati.execute(QStringLiteral("DELETE FROM %1 WHERE Codice = ?").arg(tabella), {codice});
        const QString indirizzo = txt(5)->text() + QStringLiteral(" BIS");
        txt(5)->setText(indirizzo);
        conferma();
        EXPECT_TRUE(nessunBox->boxes().empty()) << nessunBox->lastBox().prompt.toStdString();
        EXPECT_EQ(campo(1, QStringLiteral("CliIndirizzo")), indirizzo);
        EXPECT_EQ(campo(1, colonna), codice);
        schermo.reset();
    }
}

// The namesakes' question comes when the name box is left; a namesake the other operator stores
// after it is asked about again by the save, with nothing written before the answer: No keeps the
// record on the name box, Yes stores it.
TEST_F(DueOperatoriClienteTest, UnOmonimoSalvatoDopoLaDomandaSiChiedeDiNuovo)
{
    mostraCliente1(false);
    scriviELascia(3, QStringLiteral("ROSSI MARIO"));
    ASSERT_TRUE(nessunBox->boxes().empty()) << nessunBox->lastBox().prompt.toStdString();
    ASSERT_EQ(altro->esegui(NuovoOmonimo), QString());
    const struct {
        int risposta;
        const char *nome; // stored after the answer
    } casi[] = {
        {forms::vbNo, "CLIENTE 1"},
        {forms::vbYes, "ROSSI MARIO"},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        const std::size_t prima = nessunBox->boxes().size();
        nessunBox->answer(c.risposta);
        conferma();
        ASSERT_EQ(nessunBox->boxes().size(), prima + 1);
        EXPECT_TRUE(
            nessunBox->lastBox().prompt.startsWith(QStringLiteral("CLIENTE GIA' ESISTENTE!\ncodice = 600")))
            << nessunBox->lastBox().prompt.toStdString();
        EXPECT_EQ(nessunBox->lastBox().title, "Clienti omonimi");
        EXPECT_EQ(campo(1, QStringLiteral("CliRagsoc")), c.nome);
        if (c.risposta == forms::vbNo) {
            EXPECT_TRUE(txt(3)->hasFocus());
        }
    }
}

} // namespace
