// Two operators on one book, as two processes: the writes of holder rows (the mandate detail's
// confirmation, deletion and unlinking, the holder move, the list's linking, a new mandate left
// unconfirmed) check what the screen showed in their own transaction; when the other operator
// changed or removed it meanwhile they write nothing and say so.
#include "AmbienteSchermiMandati.h"
#include "engine/ModuloAperto.h"

#include "data/CancellaMandati.h"
#include "data/ClienteCorrente.h"
#include "data/GlobaliDati.h"
#include "data/RecordLetto.h"
#include "mandates/AggCoint.h"
#include "mandates/GesMand.h"
#include "mandates/GesMand1.h"
#include "mandates/SchermiMandati.h"
#include "mandates/engine/ComandiMandato.h"
#include "support/AltroOperatore.h"
#include "support/ScriptedDialogs.h"
#include "ui/Avvisi.h"
#include "ui/RegistroSchermi.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

using namespace nivaro;
using namespace testmandati;

namespace
{

// The other operator's steps.
enum PassoIntestatari {
    Sposta5A40,  // moves M1 from client 5 to 40, as the holder move does
    Lega40,      // links client 40 to M1
    MovimentoM1, // gives M1 a movement
    Togli12,     // unlinks client 12 from M1
    CancellaM1,  // deletes M1 with what hangs on it
    SpostaB1A5,  // moves B1 from client 40 to 5
    CancellaA1,  // deletes A1 with what hangs on it
    Cancella7,   // deletes client 7
    NotaNuovo,   // writes a note on the new mandate NU0000001
    Scollega7,   // deletes client 7 and unlinks him where he is the linked holder
    Lega12A7,    // links client 12 to M1, with client 7 as his linked holder
};

using testsupport::AzioneSulBox;

class DueOperatoriIntestatariTest : public AmbienteSchermiMandati
{
  protected:
    void primaDiAprire() override
    {
        const auto scrive = [](const char *sql) { return testsupport::ScriveSql(dao::Role::Dati, sql); };
        const auto cancella = [](const char *mandato) {
            return [mandato](dao::Workspace &ws) {
                gTabMovimenti = QStringLiteral("Movimenti");
                CancellaMandati(ws.dati(), SceltaMandati::mandato(QString::fromLatin1(mandato)));
            };
        };
        altro = testsupport::AltroOperatoreSu(
            *fx,
            {
                scrive("UPDATE Cointestatari SET CoCliente = 40 WHERE CoMandato = 'M1' AND CoCliente = 5"),
                scrive("INSERT INTO Cointestatari (CoMandato, CoCliente, CoIntestato, CoChiuso) "
                       "VALUES ('M1', 40, 0, ' ')"),
                scrive("INSERT INTO Movimenti (MovCodice, MovMandato, MovCausale, MovData, MovQuote, "
                       "MovImporto, MovIndice, MovSpese, MovCommissioni, MovMonetaImp, MovTipo) "
                       "VALUES (900, 'M1', '1', 45000, 10, 1000, 100, 0, 0, 'EUR', ' ')"),
                scrive("DELETE FROM Cointestatari WHERE CoMandato = 'M1' AND CoCliente = 12"),
                cancella("M1"),
                scrive("UPDATE Cointestatari SET CoCliente = 5 WHERE CoMandato = 'B1' AND CoCliente = 40"),
                cancella("A1"),
                scrive("DELETE FROM Clienti WHERE CliCodice = 7"),
                scrive("UPDATE Mandati SET ManNote = 'NOTA DI B' WHERE ManMandato = 'NU0000001'"),
                [](dao::Workspace &ws) {
                    dao::Transaction t(ws);
                    ws.dati().execute(
                        QStringLiteral("UPDATE Cointestatari SET CoIntestato = 0 WHERE CoIntestato = 7"));
                    ws.dati().execute(QStringLiteral("DELETE FROM Clienti WHERE CliCodice = 7"));
                    t.commit();
                },
                scrive("INSERT INTO Cointestatari (CoMandato, CoCliente, CoIntestato, CoChiuso) "
                       "VALUES ('M1', 12, 7, ' ')"),
            });
    }
    void SetUp() override
    {
        AmbienteSchermiMandati::SetUp();
        RegistraSchermiMandati();
        registro.cliente(7, QStringLiteral("NERI PAOLO"));
        // Another mandate of the product: deleting M1 asks nothing about the product.
        registro.mandato(QStringLiteral("M2"), QStringLiteral("FONDO"), 12);
        gLenMinMandato = 9;
        gLenMaxMandato = 9;
        gDataDal = 0;
        gDataAl = 0;
        gDatiModificati = 0;
    }
    void TearDown() override
    {
        dettaglio.reset();
        elenco.reset();
        spostamento.reset();
        altro.reset();
        AmbienteSchermiMandati::TearDown();
    }

    // M1 of product FONDO, written anew, held by `intestatari` (the first its holder).
    void mettiM1(std::initializer_list<long> intestatari)
    {
        esegui(QStringLiteral("DELETE FROM Cointestatari WHERE CoMandato = 'M1'"));
        esegui(QStringLiteral("DELETE FROM Mandati WHERE ManMandato = 'M1'"));
        bool primo = true;
        for (long cliente : intestatari) {
            if (primo)
                registro.mandato(QStringLiteral("M1"), QStringLiteral("FONDO"), cliente);
            else
                registro.cointestatario(QStringLiteral("M1"), cliente);
            primo = false;
        }
    }
    // M1 of product FONDO held by `intestatari`, no movement; the detail open on it for client 5.
    void apriDettaglioM1(std::initializer_list<long> intestatari)
    {
        dettaglio.reset();
        esegui(QStringLiteral("DELETE FROM Movimenti"));
        mettiM1(intestatari);
        gCodMandato = QStringLiteral("M1");
        LeggiTestataCliente(5);
        dettaglio.reset(static_cast<GesMand1 *>(Schermi().crea(Schermo::GesMand1)));
        mostra(*dettaglio);
    }
    // The holders of a mandate, by code.
    QString intestatari(const char *mandato)
    {
        QStringList t;
        dao::Recordset rs = gDbDati.openRecordset(
            QStringLiteral("SELECT CoCliente FROM Cointestatari WHERE CoMandato = ? ORDER BY CoCliente"),
            dao::RecordsetType::Snapshot, {QString::fromLatin1(mandato)});
        for (; !rs.eof(); rs.moveNext())
            t << rs.field(0).toString();
        rs.close();
        return t.join(QLatin1Char(','));
    }

    std::unique_ptr<testsupport::AltroOperatore> altro;
    std::unique_ptr<GesMand1> dettaglio;
    std::unique_ptr<GesMand> elenco;
    std::unique_ptr<AggCoint> spostamento;
};

// M1 held by 5 and 12, the detail open for 5; the other operator moves M1 from 5 to 40. The
// confirmation does not bring 5's holder row back.
TEST_F(DueOperatoriIntestatariTest, LaConfermaNonRiportaUnIntestatarioTolto)
{
    apriDettaglioM1({5, 12});
    ASSERT_EQ(altro->esegui(Sposta5A40), QString());
    AzioneSulBox box;
    box.answer(vb::vbOK);
    dettaglio->CmdI[0]->click();
    eventi();
    ASSERT_EQ(box.boxes().size(), 1u);
    EXPECT_EQ(
        box.lastBox().prompt,
        "IL COINTESTATARIO 5 DEL MANDATO M1 E' STATO CANCELLATO DA UN ALTRO UTENTE\nMODIFICHE NON SALVATE");
    EXPECT_FALSE(dettaglio->isVisible());
    EXPECT_EQ(intestatari("M1"), "12,40");
}

// The third button deletes the mandate (one holder when the detail opened) or unlinks client 5 (two):
// whatever the other operator gave or took from the mandate since the detail opened, or while the
// question was up, stops it and is said.
TEST_F(DueOperatoriIntestatariTest, EliminaEDisabbinaNonToccanoCioCheLAltroHaCambiato)
{
    const QString cambiato = QStringLiteral(
        "IL MANDATO M1 E' STATO MODIFICATO DA UN ALTRO UTENTE DOPO LA LETTURA\nNON CANCELLATO");
    const QString cointestatari = QStringLiteral(
        "I COINTESTATARI DEL MANDATO M1 SONO STATI MODIFICATI DA UN ALTRO UTENTE DOPO LA LETTURA\n"
        "MODIFICHE NON SALVATE");
    const struct {
        const char *nome;
        std::initializer_list<long> intestatari; // when the detail opens
        PassoIntestatari passo;
        bool durante; // while the question is up, else before the button
        QString messaggio;
        const char *dopo; // M1's holders afterwards
        long long movimenti;
        bool qui = false; // the same change made by the user himself, through another screen
    } casi[] = {
        {"a movement while the question is up", {5}, MovimentoM1, true, cambiato, "5", 1},
        {"a co-holder while the question is up", {5}, Lega40, true, cambiato, "5,40", 0},
        {"a co-holder since the detail opened", {5}, Lega40, false, cambiato, "5,40", 0},
        {"the other holder gone since the detail opened", {5, 12}, Togli12, false, cointestatari, "5", 0},
        {"the other holder gone while the question is up", {5, 12}, Togli12, true, cointestatari, "5", 0},
        {"a co-holder since the detail opened, by the user",
         {5},
         Lega40,
         false,
         QString(cambiato).remove(QStringLiteral(" DA UN ALTRO UTENTE")),
         "5,40",
         0,
         true},
        {"the other holder gone since the detail opened, by the user",
         {5, 12},
         Togli12,
         false,
         QString(cointestatari).remove(QStringLiteral(" DA UN ALTRO UTENTE")),
         "5",
         0,
         true},
    };
    const auto qui = [](PassoIntestatari passo) {
        dao::Transaction t(gDbDati);
        gDbDati.execute(QStringLiteral("SELECT dao_riga_letta('Cointestatari', rowid) FROM Cointestatari"));
        if (passo == Togli12) {
            gDbDati.execute(
                QStringLiteral("DELETE FROM Cointestatari WHERE CoMandato = 'M1' AND CoCliente = 12"));
        } else {
            // The mandate and the client the holder row hangs on, found as the screens find them.
            RigaEsiste(gDbDati, QStringLiteral("Mandati"), QStringLiteral("ManMandato"), QStringLiteral("M1"),
                       IdentitaRiga(gDbDati, QStringLiteral("Mandati"), QStringLiteral("ManMandato"),
                                    QStringLiteral("M1")));
            RigaEsiste(gDbDati, QStringLiteral("Clienti"), QStringLiteral("CliCodice"), 40LL,
                       IdentitaRiga(gDbDati, QStringLiteral("Clienti"), QStringLiteral("CliCodice"), 40LL));
            gDbDati.execute(
                QStringLiteral("INSERT INTO Cointestatari (CoMandato, CoCliente, CoIntestato, CoChiuso) "
                               "VALUES ('M1', 40, 0, ' ')"));
        }
        t.commit();
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        apriDettaglioM1(c.intestatari);
        AzioneSulBox box;
        if (c.durante)
            box.azione = [&] { EXPECT_EQ(altro->eseguiInPausa(c.passo), QString()); };
        else if (c.qui)
            qui(c.passo);
        else
            ASSERT_EQ(altro->esegui(c.passo), QString());
        box.answer(vb::vbYes);
        box.answer(vb::vbOK);
        dettaglio->CmdI[2]->click();
        eventi();
        EXPECT_EQ(box.boxes().size(), 2u);
        EXPECT_EQ(box.lastBox().prompt, c.messaggio);
        EXPECT_FALSE(dettaglio->isVisible());
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Mandati WHERE ManMandato = 'M1'")), 1);
        EXPECT_EQ(intestatari("M1"), c.dopo);
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Movimenti WHERE MovMandato = 'M1'")),
                  c.movimenti);
    }
}

// The holder move's lists were filled before the other operator deleted a mandate of them or moved
// one: the confirmation writes no holder row of a mandate that is gone, and no second holder.
TEST_F(DueOperatoriIntestatariTest, LoSpostamentoNonScriveSuElenchiVecchi)
{
    const struct {
        PassoIntestatari passo;
        const char *messaggio;
        const char *a1, *b1; // holders afterwards
        const char *categoria40;
    } casi[] = {
        {CancellaA1,
         "I MANDATI DEL CLIENTE 5 SONO STATI MODIFICATI DA UN ALTRO UTENTE DOPO LA LETTURA\nMODIFICHE NON "
         "SALVATE",
         "", "40", "A"},
        {SpostaB1A5,
         "I MANDATI DEL CLIENTE 5 SONO STATI MODIFICATI DA UN ALTRO UTENTE DOPO LA LETTURA\nMODIFICHE NON "
         "SALVATE",
         "5", "5", "A"},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.messaggio);
        spostamento.reset();
        esegui(QStringLiteral("DELETE FROM Cointestatari WHERE CoMandato IN ('A1', 'B1')"));
        esegui(QStringLiteral("DELETE FROM Mandati WHERE ManMandato IN ('A1', 'B1')"));
        registro.mandato(QStringLiteral("A1"), QStringLiteral("FONDO"), 5);
        registro.mandato(QStringLiteral("B1"), QStringLiteral("FONDO"), 40);
        esegui(QStringLiteral("UPDATE Clienti SET CliCategoria = 'A'"));
        gDataDal = 5;
        gDataAl = 40;
        spostamento.reset(static_cast<AggCoint *>(Schermi().crea(Schermo::AggCoint)));
        mostra(*spostamento);
        ASSERT_EQ(spostamento->mandati(1), QStringList{"A1"});
        ASSERT_EQ(spostamento->mandati(2), QStringList{"B1"});
        // Everything of the first client to the second.
        spostamento->List1[1]->item(0)->setSelected(true);
        spostamento->SpostaGrp->click();
        ASSERT_EQ(altro->esegui(c.passo), QString());

        testsupport::ScriptedDialogs box;
        box.answer(vb::vbOK);
        spostamento->Command1[0]->click();
        EXPECT_EQ(box.boxes().size(), 1u);
        EXPECT_EQ(box.lastBox().prompt, c.messaggio);
        EXPECT_EQ(intestatari("A1"), c.a1);
        EXPECT_EQ(intestatari("B1"), c.b1);
        const auto categoria =
            gDbDati.firstRow(QStringLiteral("SELECT CliCategoria FROM Clienti WHERE CliCodice = 40"));
        ASSERT_TRUE(categoria);
        EXPECT_EQ((*categoria)[0].toString(), c.categoria40);
    }
}

// The mandate list links client 7, whom the other operator deleted after the list showed him: no
// holder row and no bare mandate of a client who is gone.
TEST_F(DueOperatoriIntestatariTest, IlCollegamentoNonScriveSottoUnClienteCancellato)
{
    registro.mandato(QStringLiteral("AC0000001"), QStringLiteral("FONDO"), 12);
    const struct {
        const char *nome, *mandato;
        int bottone;
        bool durante; // deleted while the question is up, else before the button
        std::vector<int> risposte;
        const char *messaggio; // before the button the screen's gate says it, else the save
    } casi[] = {
        {"INSERISCI on a new code",
         "NU0000001",
         0,
         false,
         {vb::vbOK},
         "IL CLIENTE 7 E' STATO CANCELLATO DA UN ALTRO UTENTE"},
        {"COLLEGA to a held mandate",
         "AC0000001",
         3,
         true,
         {vb::vbYes, vb::vbOK},
         "IL CLIENTE 7 E' STATO CANCELLATO DA UN ALTRO UTENTE\nMODIFICHE NON SALVATE"},
    };
    elenco.reset(static_cast<GesMand *>(Schermi().crea(Schermo::GesMand)));
    mostra(*elenco);
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        if (conta(QStringLiteral("SELECT COUNT(*) FROM Clienti WHERE CliCodice = 7")) == 0)
            registro.cliente(7, QStringLiteral("NERI PAOLO"));
        elenco->Txt[1]->setFocus();
        elenco->Txt[1]->selectAll();
        QTest::keyClicks(elenco->Txt[1], QString::fromLatin1(c.mandato));
        digitaIn(elenco->Txt[2], QStringLiteral("7"));
        ASSERT_EQ(elenco->Txt[3]->text(), "NERI PAOLO");
        ASSERT_EQ(elenco->cmdRt[0]->text(), "&INSERISCI");

        AzioneSulBox box;
        if (c.durante)
            box.azione = [&] { EXPECT_EQ(altro->eseguiInPausa(Cancella7), QString()); };
        else
            ASSERT_EQ(altro->esegui(Cancella7), QString());
        for (int r : c.risposte)
            box.answer(r);
        QTest::mouseClick(elenco->cmdRt[std::size_t(c.bottone)], Qt::LeftButton);
        eventi();
        EXPECT_EQ(box.boxes().size(), c.risposte.size());
        EXPECT_EQ(box.lastBox().prompt, QString::fromLatin1(c.messaggio));
        EXPECT_TRUE(box.modalsShown().empty());
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Cointestatari WHERE CoCliente = 7")), 0);
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Mandati WHERE ManMandato = 'NU0000001'")), 0);
        EXPECT_EQ(intestatari("AC0000001"), "12");
    }
}

// Says Yes to every question and OK to every message: a question that should not be asked shows
// what its Yes would write.
class SiATutto : public testsupport::ScriptedDialogs
{
  public:
    int messageBox(const forms::MessageBoxInfo &info) override
    {
        answer(vb::vbYes);
        return ScriptedDialogs::messageBox(info);
    }
};

// M1 held by 5 with client 7 as his linked holder; the other operator deletes 7, unlinking him. The
// confirmation does not write 7 back as the linked holder, even on a Yes: it says 7 is gone and
// stays on the box.
TEST_F(DueOperatoriIntestatariTest, LaConfermaNonRiportaUnCollegatoCancellato)
{
    esegui(QStringLiteral("DELETE FROM Cointestatari WHERE CoMandato = 'M1'"));
    esegui(QStringLiteral("DELETE FROM Mandati WHERE ManMandato = 'M1'"));
    registro.mandato(QStringLiteral("M1"), QStringLiteral("FONDO"), 5, 7);
    gCodMandato = QStringLiteral("M1");
    LeggiTestataCliente(5);
    dettaglio.reset(static_cast<GesMand1 *>(Schermi().crea(Schermo::GesMand1)));
    mostra(*dettaglio);
    auto *collegato = qobject_cast<QLineEdit *>(dettaglio->Txt(2));
    ASSERT_NE(collegato, nullptr);
    ASSERT_EQ(collegato->text().trimmed(), "7");
    ASSERT_EQ(altro->esegui(Scollega7), QString());
    SiATutto box;
    dettaglio->CmdI[0]->click();
    eventi();
    ASSERT_FALSE(box.boxes().empty());
    EXPECT_EQ(box.boxes().front().prompt,
              "IL CLIENTE 7 E' STATO CANCELLATO DA UN ALTRO UTENTE\nMODIFICHE NON SALVATE");
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Cointestatari WHERE CoIntestato = 7")), 0);
    EXPECT_TRUE(dettaglio->isVisible());
}

// A new mandate's detail left unconfirmed takes its bare row back, but not once a note was written
// on it, by the other operator or by the user himself through another screen: the mandate stays,
// and the user is told, another operator named only for his note.
TEST_F(DueOperatoriIntestatariTest, UnMandatoNuovoConUnaNotaNonVieneTolto)
{
    for (const bool proprio : {false, true}) {
        SCOPED_TRACE(proprio ? "the user's own" : "the other operator's");
        const QString mandato = proprio ? QStringLiteral("NU0000002") : QStringLiteral("NU0000001");
        elenco.reset(static_cast<GesMand *>(Schermi().crea(Schermo::GesMand)));
        mostra(*elenco);
        testsupport::ScriptedDialogs box;
        box.onModal(QStringLiteral("GesMand1"), [&](QDialog &d) {
            auto &nuovo = static_cast<GesMand1 &>(d);
            mostra(nuovo);
            if (proprio) {
                dao::Transaction t(gDbDati);
                gDbDati.execute(QStringLiteral("SELECT dao_riga_letta('Mandati', rowid) FROM Mandati"));
                gDbDati.execute(
                    QStringLiteral("UPDATE Mandati SET ManNote = 'NOTA DI A' WHERE ManMandato = ?"),
                    {mandato});
                t.commit();
            } else {
                EXPECT_EQ(altro->eseguiInPausa(NotaNuovo), QString());
            }
            box.answer(vb::vbYes); // abandon what was not confirmed
            box.answer(vb::vbOK);
            nuovo.CmdI[1]->click();
            eventi();
            EXPECT_FALSE(nuovo.isVisible());
            return nuovo.result();
        });
        elenco->Txt[1]->setFocus();
        QTest::keyClicks(elenco->Txt[1], mandato);
        digitaIn(elenco->Txt[2], QStringLiteral("7"));
        ASSERT_EQ(elenco->cmdRt[0]->text(), "&INSERISCI");
        QTest::mouseClick(elenco->cmdRt[0], Qt::LeftButton);
        eventi();
        ASSERT_EQ(box.modalsShown().size(), 1u);
        ASSERT_EQ(box.boxes().size(), 2u);
        EXPECT_EQ(box.lastBox().prompt,
                  QStringLiteral("IL MANDATO ") + mandato +
                      (proprio ? QStringLiteral(" E' STATO MODIFICATO")
                               : QStringLiteral(" E' STATO MODIFICATO DA UN ALTRO UTENTE")) +
                      QStringLiteral(" DOPO LA LETTURA\nNON CANCELLATO"));
        const auto nota =
            gDbDati.firstRow(QStringLiteral("SELECT ManNote FROM Mandati WHERE ManMandato = ?"), {mandato});
        ASSERT_TRUE(nota);
        EXPECT_EQ((*nota)[0].toString(), proprio ? "NOTA DI A" : "NOTA DI B");
        EXPECT_EQ(intestatari(qPrintable(mandato)), "7");
        elenco.reset();
    }
}

// The detail's commands on a form built by its caller, not loaded from the book: the mandate's
// row read, its holder rows not. What it was given is what it compares: no holder row for the
// client (the confirmation asks before writing over one met), the number of holders (unlinking
// writes nothing when another holder went meanwhile).
class ModuloNonCaricato : public DueOperatoriIntestatariTest
{
  protected:
    ModuloMandato modulo(std::initializer_list<long> intestatari)
    {
        mettiM1(intestatari);
        ModuloMandato m = ModuloAperto(QStringLiteral("M1"), gDbDati, QStringLiteral("F"));
        m.txt(1) = QStringLiteral("FONDO");
        m.letto = RecordLetto::leggi(gDbDati, QStringLiteral("Mandati"), {QStringLiteral("ManMandato")},
                                     {m.mandato});
        m.pianoLetto = RecordLetto::leggi(gDbDati, QStringLiteral("MandatiPac"),
                                          {QStringLiteral("PacMandato")}, {m.mandato});
        return m;
    }
    static ContestoComandi contesto(std::int32_t cliente, int cointestatari)
    {
        ContestoComandi c;
        c.dati = gDbDati;
        c.indici = gDbIndici;
        c.tabMovimenti = QStringLiteral("Movimenti");
        c.cliente = cliente;
        c.identitaCliente = IdentitaRiga(gDbDati, QStringLiteral("Clienti"), QStringLiteral("CliCodice"),
                                         dao::Value(static_cast<long long>(cliente)));
        c.cointestatari = cointestatari;
        c.rischio = QStringLiteral("3");
        c.chiedi = MostraAvviso;
        return c;
    }
    // CoCliente:CoIntestato of M1's holder rows.
    QString righeM1()
    {
        QStringList t;
        dao::Recordset rs = gDbDati.openRecordset(
            QStringLiteral("SELECT CoCliente, CoIntestato FROM Cointestatari WHERE CoMandato = 'M1' "
                           "ORDER BY CoCliente"),
            dao::RecordsetType::Snapshot);
        for (; !rs.eof(); rs.moveNext())
            t << rs.field(0).toString() + QLatin1Char(':') + rs.field(1).toString();
        rs.close();
        return t.join(QLatin1Char(','));
    }
};

// Client 12 confirms M1 (held by 5) with no linked holder; the other operator has linked 12 to M1
// with 7 meanwhile: his row is not written over unseen.
TEST_F(ModuloNonCaricato, LaConfermaNonScriveSenzaChiedereUnaRigaMessaDaUnAltro)
{
    ModuloMandato m = modulo({5});
    ASSERT_EQ(altro->esegui(Lega12A7), QString());
    testsupport::ScriptedDialogs box;
    box.answer(vb::vbNo);
    const EsitoComando no = ConfermaMandato(m, contesto(12, 1));
    EXPECT_EQ(righeM1(), "5:0,12:7");
    EXPECT_FALSE(no.chiudi);
    ASSERT_EQ(box.boxes().size(), 1u);
    EXPECT_EQ(box.lastBox().prompt, "IL COINTESTATARIO 12 DEL MANDATO M1 E' STATO INSERITO NEL FRATTEMPO DA "
                                    "UN ALTRO UTENTE\nSALVO COMUNQUE I DATI DI QUESTA SCHEDA?");
    EXPECT_EQ(box.lastBox().defaultButton, 2);

    // Confirmed: written over the row just met.
    box.answer(vb::vbYes);
    EXPECT_TRUE(ConfermaMandato(m, contesto(12, 1)).chiudi);
    EXPECT_EQ(box.boxes().size(), 2u);
    EXPECT_EQ(righeM1(), "5:0,12:0");
}

// M1 held by 5 and 12, the form given two holders; the other operator unlinks 12 before 5 is
// unlinked: M1 is not left held by nobody.
TEST_F(ModuloNonCaricato, IlDisabbinamentoNonLasciaIlMandatoSenzaIntestatari)
{
    const struct {
        bool altro;
        const char *dopo;
    } casi[] = {{false, "12:0"}, {true, "5:0"}};
    for (const auto &c : casi) {
        SCOPED_TRACE(c.altro ? "the other holder gone" : "as given");
        const ModuloMandato m = modulo({5, 12});
        if (c.altro) {
            ASSERT_EQ(altro->esegui(Togli12), QString());
        }
        testsupport::ScriptedDialogs box;
        box.answer(vb::vbYes); // "CONFERMI IL DISABBINAMENTO ..."
        if (c.altro) box.answer(vb::vbOK);
        EXPECT_TRUE(EliminaMandato(m, contesto(5, 2)).chiudi);
        EXPECT_EQ(righeM1(), c.dopo);
        ASSERT_EQ(box.boxes().size(), c.altro ? 2u : 1u);
        if (c.altro) {
            EXPECT_EQ(box.lastBox().prompt,
                      "I COINTESTATARI DEL MANDATO M1 SONO STATI MODIFICATI DA UN ALTRO "
                      "UTENTE DOPO LA LETTURA\nMODIFICHE NON SALVATE");
        }
    }
}

} // namespace
