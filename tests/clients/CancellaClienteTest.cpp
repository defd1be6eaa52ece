// Deleting a client: its own mandates go with everything they hold, co-held mandates stay with
// their movements and the other holders, it leaves its pair for joint visits while the other pairs and
// members stay as they are, every other row of the client in any file goes (a new client may take the
// code again), and a failure at any step leaves every table as it was.
#include "clients/engine/CancellaCliente.h"
#include "clients/engine/SchedaCliente.h"
#include "support/Libro.h"
#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

using namespace nivaro;
using namespace nivaro::clienti;
using testsupport::D;

namespace
{

class CancellaClienteTest : public ::testing::Test
{
  protected:
    CancellaClienteTest()
    {
        libro.cliente(1, QStringLiteral("ROSSI MARIO"));
        libro.cliente(2, QStringLiteral("BIANCHI ANNA"));
        libro.cliente(3, QStringLiteral("SENZA MANDATI"));
        libro.cliente(5, QStringLiteral("VERDI LUCA"));
        libro.prodotto(QStringLiteral("P1"));
        const testsupport::DettagliMovimento az{.tabella = QStringLiteral("Movimenti_AZ")};
        // M1: three movements in two companies' tables; M2: none; M3: held by 1 and 2.
        libro.mandato(QStringLiteral("M1"), QStringLiteral("P1"), 1);
        libro.versamento(QStringLiteral("M1"), D, 1000, 100);
        libro.versamento(QStringLiteral("M1"), D + 1, 500, 50);
        libro.versamento(QStringLiteral("M1"), D + 2, 500, 50, az);
        libro.rataPiano(QStringLiteral("M1"), 3, 100, D);
        libro.cedola(QStringLiteral("M1"), D + 90, 2, 10);
        libro.mandato(QStringLiteral("M2"), QStringLiteral("P1"), 1);
        libro.mandato(QStringLiteral("M3"), QStringLiteral("P1"), 2);
        libro.db.esegui(
            QStringLiteral("INSERT INTO Cointestatari (CoMandato, CoCliente, CoIntestato, CoChiuso) "
                           "VALUES ('M3', 1, 0, ' ')"));
        libro.versamento(QStringLiteral("M3"), D, 700, 70);
        libro.rataPiano(QStringLiteral("M3"), 2, 100, D);
        // Pair numbers are not client codes: pair 7 holds clients 1 and 2, pair 1 clients 3 and 5.
        libro.abbinato(7, 1);
        libro.abbinato(7, 2);
        libro.abbinato(1, 3);
        libro.abbinato(1, 5);
        libro.db.esegui(QStringLiteral("INSERT INTO ClientiNew (CliCodice) VALUES (1)"));
        // Pension payouts of the mandate only he holds and of the co-held one.
        libro.db.esegui(QStringLiteral("INSERT INTO FondiPensione (FpMandato, FpImporto1) VALUES ('M1', 10), "
                                       "('M3', 30)"));
        // Rows of clients 1 and 2 in the other tables keyed by client.
        for (int c : {1, 2}) {
            for (const char *sql : kRigheAltrui)
                libro.db.esegui(QString::fromLatin1(sql), {c});
        }
    }

    static constexpr const char *kRigheAltrui[] = {
        "INSERT INTO Appuntamenti (ApCliente, ApData, ApAzione, ApDelete) VALUES (?, 2, 'TEL', ' ')",
        "INSERT INTO VisiteN (VsCliente, VsData, VsSaldo) VALUES (?, 45000, 10)",
        "INSERT INTO VisiteNBk (VsCliente, VsData, VsSaldo) VALUES (?, 45000, 10)",
        "INSERT INTO Azioni (AzCliente, AzCodice, AzDelete) VALUES (?, 'TEL', ' ')",
        "INSERT INTO PersPortafoglio (PpCliente, PpMandato, PpOut) VALUES (?, '   z', ' ')",
        "INSERT INTO Squadre (Squadra, Cliente) VALUES (1, ?)",
        "INSERT INTO Distinte04 (dstCliente, dstData, dstCausale, dstImporto) VALUES (?, 45000, 'X', 1)",
        "INSERT INTO ClientiMM (CliCodice) VALUES (?)",
        "INSERT INTO CliCkPersCli (CliCodice, CliRagsoc) VALUES (?, 'ROSSI MARIO')",
    };
    // How many rows of `cliente` each client-keyed table holds, the table named.
    QStringList righeDi(long cliente)
    {
        QStringList r;
        const struct {
            const char *tabella, *colonna;
        } tabelle[] = {
            {"Clienti", "CliCodice"},     {"ClientiNew", "CliCodice"},   {"Cointestatari", "CoCliente"},
            {"AbbVisite", "AbbCliente"},  {"Appuntamenti", "ApCliente"}, {"VisiteN", "VsCliente"},
            {"VisiteNBk", "VsCliente"},   {"Azioni", "AzCliente"},       {"PersPortafoglio", "PpCliente"},
            {"Squadre", "Cliente"},       {"Distinte04", "dstCliente"},  {"ClientiMM", "CliCodice"},
            {"CliCkPersCli", "CliCodice"}};
        for (const auto &t : tabelle)
            r << QStringLiteral("%1 %2")
                     .arg(QLatin1String(t.tabella))
                     .arg(libro.conta(QStringLiteral("SELECT Count(*) FROM %1 WHERE %2 = ?")
                                          .arg(QLatin1String(t.tabella), QLatin1String(t.colonna)),
                                      {cliente}));
        return r;
    }

    // Rows of each table the deletion may touch.
    std::vector<long long> stato()
    {
        std::vector<long long> r;
        for (const char *sql :
             {"SELECT Count(*) FROM Clienti", "SELECT Count(*) FROM ClientiNew",
              "SELECT Count(*) FROM Cointestatari", "SELECT Count(*) FROM Mandati",
              "SELECT Count(*) FROM Movimenti", "SELECT Count(*) FROM Movimenti_AZ",
              "SELECT Count(*) FROM MandatiPac", "SELECT Count(*) FROM Cedole",
              "SELECT Count(*) FROM AbbVisite", "SELECT Count(*) FROM Clienti WHERE CliAbbinamento > 0",
              "SELECT Count(*) FROM Appuntamenti", "SELECT Count(*) FROM VisiteN",
              "SELECT Count(*) FROM Azioni", "SELECT Count(*) FROM PersPortafoglio",
              "SELECT Count(*) FROM Squadre"})
            r.push_back(libro.conta(QString::fromLatin1(sql)));
        return r;
    }

    testsupport::Libro libro;
};

TEST_F(CancellaClienteTest, MandatiDelClienteConIMovimenti)
{
    const std::vector<MandatoCliente> m = MandatiDelCliente(libro.db.dati(), 1);
    ASSERT_EQ(m.size(), 3u);
    EXPECT_EQ(m[0].mandato, "M1");
    EXPECT_EQ(m[0].movimenti, 3); // both companies' tables
    EXPECT_FALSE(m[0].condiviso);
    EXPECT_EQ(m[1].mandato, "M2");
    EXPECT_EQ(m[1].movimenti, 0);
    EXPECT_EQ(m[2].mandato, "M3");
    EXPECT_TRUE(m[2].condiviso);
    EXPECT_TRUE(MandatiDelCliente(libro.db.dati(), 3).empty());
}

TEST_F(CancellaClienteTest, CancellaQuelloCheTieneSoloLui)
{
    const long long pianoM3 =
        libro.conta(QStringLiteral("SELECT Count(*) FROM MandatiPac WHERE PacMandato = 'M3'"));
    ASSERT_GT(pianoM3, 0);
    const EsitoCancellazioneCliente e = CancellaCliente(libro.db.dati(), 1);
    ASSERT_TRUE(e.riuscita) << e.passo.toStdString() << ": " << e.errore.toStdString();
    EXPECT_EQ(e.mandatiCancellati, 2);
    EXPECT_EQ(e.mandatiTenuti, 1);
    EXPECT_EQ(libro.conta(QStringLiteral("SELECT Count(*) FROM Clienti WHERE CliCodice = 1")), 0);
    EXPECT_EQ(libro.conta(QStringLiteral("SELECT Count(*) FROM ClientiNew")), 0);
    for (const char *m : {"M1", "M2"}) {
        EXPECT_EQ(libro.conta(QStringLiteral("SELECT Count(*) FROM Mandati WHERE ManMandato = ?"),
                              {QString::fromLatin1(m)}),
                  0)
            << m;
        EXPECT_EQ(libro.conta(QStringLiteral("SELECT Count(*) FROM MandatiPac WHERE PacMandato = ?"),
                              {QString::fromLatin1(m)}),
                  0)
            << m;
    }
    EXPECT_EQ(libro.conta(QStringLiteral("SELECT Count(*) FROM Movimenti WHERE MovMandato = 'M1'")), 0);
    EXPECT_EQ(libro.conta(QStringLiteral("SELECT Count(*) FROM Movimenti_AZ")), 0);
    EXPECT_EQ(libro.conta(QStringLiteral("SELECT Count(*) FROM Cedole")), 0);
    EXPECT_EQ(libro.conta(QStringLiteral("SELECT Count(*) FROM FondiPensione WHERE FpMandato = 'M1'")), 0);
    // The co-held mandate stays whole for the other holder.
    EXPECT_EQ(libro.conta(QStringLiteral("SELECT Count(*) FROM FondiPensione WHERE FpMandato = 'M3'")), 1);
    EXPECT_EQ(libro.conta(QStringLiteral("SELECT Count(*) FROM Mandati WHERE ManMandato = 'M3'")), 1);
    EXPECT_EQ(libro.conta(QStringLiteral("SELECT Count(*) FROM Movimenti WHERE MovMandato = 'M3'")), 1);
    EXPECT_EQ(libro.conta(QStringLiteral("SELECT Count(*) FROM MandatiPac WHERE PacMandato = 'M3'")),
              pianoM3);
    EXPECT_EQ(libro.conta(QStringLiteral("SELECT CoCliente FROM Cointestatari")), 2);
    EXPECT_EQ(libro.conta(QStringLiteral("SELECT Count(*) FROM Cointestatari")), 1);
    // Its own pairing row goes; its partner stays in pair 7, and pair 1 (numbered as the deleted
    // client's code) keeps both members.
    const struct {
        const char *sql;
        long long atteso;
    } abbinamenti[] = {
        {"SELECT Count(*) FROM AbbVisite WHERE AbbCliente = 1", 0},
        {"SELECT Abbinamento FROM AbbVisite WHERE AbbCliente = 2", 7},
        {"SELECT CliAbbinamento FROM Clienti WHERE CliCodice = 2", 7},
        {"SELECT Count(*) FROM AbbVisite WHERE Abbinamento = 1 AND AbbCliente IN (3, 5)", 2},
        {"SELECT Count(*) FROM Clienti WHERE CliAbbinamento = 1 AND CliCodice IN (3, 5)", 2},
    };
    for (const auto &a : abbinamenti)
        EXPECT_EQ(libro.conta(QString::fromLatin1(a.sql)), a.atteso) << a.sql;
    // Nothing of client 1 stays in any file; client 2 keeps all of his, but for his group: left its
    // only member, it is dissolved.
    for (const QString &r : righeDi(1))
        EXPECT_TRUE(r.endsWith(QStringLiteral(" 0"))) << r.toStdString();
    const QStringList altrui = righeDi(2);
    for (const QString &r : altrui)
        EXPECT_FALSE(r.endsWith(QStringLiteral(" 0")) && !r.startsWith(QStringLiteral("ClientiNew")) &&
                     !r.startsWith(QStringLiteral("AbbVisite")) &&
                     !r.startsWith(QStringLiteral("Cointestatari")) &&
                     !r.startsWith(QStringLiteral("Squadre")))
            << r.toStdString();

    // A client without mandates; a client that is not there deletes nothing and says so.
    EXPECT_TRUE(CancellaCliente(libro.db.dati(), 3).riuscita);
    const std::vector<long long> prima = stato();
    const EsitoCancellazioneCliente assente = CancellaCliente(libro.db.dati(), 99);
    EXPECT_FALSE(assente.riuscita);
    EXPECT_EQ(assente.passo, "cancellazione del cliente");
    EXPECT_EQ(stato(), prima);
}

TEST_F(CancellaClienteTest, UnNuovoClienteSulCodiceDiUnCancellatoNonNeEreditaNulla)
{
    // Client 5, the highest code, with visits, appointments, interventions and the rest.
    libro.cliente(4, QStringLiteral("QUATTRO"));
    for (const char *sql : kRigheAltrui)
        libro.db.esegui(QString::fromLatin1(sql), {5});
    ASSERT_TRUE(CancellaCliente(libro.db.dati(), 5).riuscita);
    // The next new client takes code 5 again and finds nothing under it.
    ASSERT_EQ(clienti::ProssimoCodiceCliente(libro.db.dati()), std::optional<std::int32_t>(5));
    for (const QString &r : righeDi(5))
        EXPECT_TRUE(r.endsWith(QStringLiteral(" 0"))) << r.toStdString();
}

// Client 5 is the linked holder of client 2's row of M3; another operator links client 2's row of M1
// to him after the review: the deletion finds the links other than reviewed and deletes nothing;
// reviewed again, both links go and client 2 keeps his rows.
TEST_F(CancellaClienteTest, ICollegamentiSonoQuelliRivisti)
{
    libro.db.esegui(
        QStringLiteral("UPDATE Cointestatari SET CoIntestato = 5 WHERE CoMandato = 'M3' AND CoCliente = 2"));
    const auto collegati = [&] {
        return libro.conta(QStringLiteral("SELECT COUNT(*) FROM Cointestatari WHERE CoIntestato = 5"));
    };
    const std::vector<MandatoCliente> rivisti = MandatiDelCliente(libro.db.dati(), 5);
    ASSERT_EQ(rivisti.size(), 1u);
    EXPECT_EQ(rivisti[0].mandato, "M3");
    EXPECT_EQ(rivisti[0].movimenti, 1);
    libro.db.esegui(QStringLiteral(
        "INSERT INTO Cointestatari (CoMandato, CoCliente, CoIntestato, CoChiuso) VALUES ('M1', 2, 5, ' ')"));
    const EsitoCancellazioneCliente cambiati = CancellaCliente(libro.db.dati(), 5, rivisti);
    EXPECT_TRUE(cambiati.cambiati);
    EXPECT_FALSE(cambiati.riuscita);
    EXPECT_EQ(collegati(), 2);
    EXPECT_EQ(libro.conta(QStringLiteral("SELECT COUNT(*) FROM Clienti WHERE CliCodice = 5")), 1);

    const EsitoCancellazioneCliente e =
        CancellaCliente(libro.db.dati(), 5, MandatiDelCliente(libro.db.dati(), 5));
    ASSERT_TRUE(e.riuscita) << e.passo.toStdString() << ": " << e.errore.toStdString();
    EXPECT_EQ(collegati(), 0);
    EXPECT_EQ(libro.conta(QStringLiteral("SELECT COUNT(*) FROM Cointestatari WHERE CoCliente = 2")), 2);
    EXPECT_EQ(libro.conta(QStringLiteral("SELECT COUNT(*) FROM Mandati")), 3);
}

// The deleted client's group: left with one member, it is dissolved and that member loses the label
// (only while it still names the group); with two or more left, it stays as it is.
TEST_F(CancellaClienteTest, IlGruppoRimastoConUnSoloMembroESciolto)
{
    const struct {
        const char *caso;
        std::vector<int> altri; // the other members of client 1's group 9
        const char *etichetta;  // the label of client 2 before
        long long righe;        // the group's rows after
        const char *dopo;       // the label of client 2 after
    } casi[] = {
        {"un altro membro", {2}, "9", 0, ""},
        {"un altro membro con un'altra etichetta", {2}, "RAGIONE ESTESA", 0, "RAGIONE ESTESA"},
        {"due altri membri", {2, 3}, "9", 2, "9"},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.caso);
        if (libro.conta(QStringLiteral("SELECT Count(*) FROM Clienti WHERE CliCodice = 1")) == 0)
            libro.cliente(1, QStringLiteral("ROSSI MARIO"));
        libro.db.esegui(QStringLiteral("DELETE FROM Squadre"));
        libro.db.esegui(QStringLiteral("INSERT INTO Squadre (Squadra, Cliente) VALUES (9, 1)"));
        for (int a : c.altri) {
            libro.db.esegui(QStringLiteral("INSERT INTO Squadre (Squadra, Cliente) VALUES (9, ?)"), {a});
            libro.db.esegui(QStringLiteral("UPDATE Clienti SET CliRagsocEstesa = '9' WHERE CliCodice = ?"),
                            {a});
        }
        libro.db.esegui(QStringLiteral("UPDATE Clienti SET CliRagsocEstesa = ? WHERE CliCodice = 2"),
                        {QString::fromLatin1(c.etichetta)});
        libro.db.esegui(QStringLiteral("INSERT INTO Squadre (Squadra, Cliente) VALUES (4, 5)"));
        const EsitoCancellazioneCliente e = CancellaCliente(libro.db.dati(), 1);
        ASSERT_TRUE(e.riuscita) << e.passo.toStdString() << ": " << e.errore.toStdString();
        EXPECT_EQ(libro.conta(QStringLiteral("SELECT Count(*) FROM Squadre WHERE Squadra = 9")), c.righe);
        const auto etichetta = libro.db.dati().firstRow(
            QStringLiteral("SELECT CliRagsocEstesa FROM Clienti WHERE CliCodice = 2"));
        ASSERT_TRUE(etichetta.has_value());
        EXPECT_EQ((*etichetta)[0].toString().trimmed(), QString::fromLatin1(c.dopo));
        // Another group of one stays.
        EXPECT_EQ(libro.conta(QStringLiteral("SELECT Count(*) FROM Squadre WHERE Squadra = 4")), 1);
    }
}

// The row the screen showed: renamed, or deleted with the code given to a new client, the client
// is not deleted and the row met is handed back; gone, nothing is deleted and it says so.
TEST_F(CancellaClienteTest, SoloLaRigaMostrataVieneCancellata)
{
    const struct {
        const char *caso;
        const char *altro; // what the other operator did
        ConflittoSalvataggio conflitto;
        const char *nome; // the name met
    } casi[] = {
        {"rinominato", "UPDATE Clienti SET CliRagsoc = 'ROSSI MARIA' WHERE CliCodice = 3",
         ConflittoSalvataggio::Cambiato, "ROSSI MARIA"},
        {"solo le maiuscole", "UPDATE Clienti SET CliRagsoc = 'Senza Mandati' WHERE CliCodice = 3",
         ConflittoSalvataggio::Cambiato, "Senza Mandati"},
        {"sostituito",
         "DELETE FROM Clienti WHERE CliCodice = 3; INSERT INTO Clienti (CliCodice, CliRagsoc) VALUES "
         "(3, 'BIANCHI ANNA')",
         ConflittoSalvataggio::Cancellato, "BIANCHI ANNA"},
        {"cancellato", "DELETE FROM Clienti WHERE CliCodice = 3", ConflittoSalvataggio::Cancellato, ""},
        // Created again under the code with the very same values: another client all the same, and
        // the one shown is gone: nothing to confirm the deletion against.
        {"rifatto uguale",
         "CREATE TABLE Uguale AS SELECT * FROM Clienti WHERE CliCodice = 3; DELETE FROM Clienti WHERE "
         "CliCodice = 3; INSERT INTO Clienti SELECT * FROM Uguale; DROP TABLE Uguale",
         ConflittoSalvataggio::Cancellato, "SENZA MANDATI"},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.caso);
        libro.db.esegui(QStringLiteral("DELETE FROM Clienti WHERE CliCodice = 3"));
        libro.cliente(3, QStringLiteral("SENZA MANDATI"));
        const RigaCliente letta = LeggiRigaCliente(libro.db.dati(), 3);
        ASSERT_TRUE(letta.has_value());
        for (const QString &sql : QString::fromLatin1(c.altro).split(QStringLiteral("; ")))
            libro.db.esegui(sql);
        const long long clienti = libro.conta(QStringLiteral("SELECT Count(*) FROM Clienti"));
        const EsitoCancellazioneCliente e = CancellaCliente(libro.db.dati(), 3, {}, letta);
        EXPECT_FALSE(e.riuscita);
        EXPECT_EQ(e.conflitto, c.conflitto);
        EXPECT_EQ(libro.conta(QStringLiteral("SELECT Count(*) FROM Clienti")), clienti);
        EXPECT_EQ(e.attuale.has_value(), c.conflitto == ConflittoSalvataggio::Cambiato);
        if (e.attuale) {
            // Confirmed against the row met, it goes.
            const EsitoCancellazioneCliente confermata = CancellaCliente(libro.db.dati(), 3, {}, e.attuale);
            EXPECT_TRUE(confermata.riuscita) << confermata.passo.toStdString();
            EXPECT_EQ(libro.conta(QStringLiteral("SELECT Count(*) FROM Clienti WHERE CliCodice = 3")), 0);
        }
    }
    // Unchanged, it goes at once.
    libro.db.esegui(QStringLiteral("DELETE FROM Clienti WHERE CliCodice = 3"));
    libro.cliente(3, QStringLiteral("SENZA MANDATI"));
    const EsitoCancellazioneCliente e =
        CancellaCliente(libro.db.dati(), 3, {}, LeggiRigaCliente(libro.db.dati(), 3));
    EXPECT_TRUE(e.riuscita);
    EXPECT_EQ(e.conflitto, ConflittoSalvataggio::Nessuno);
}

TEST_F(CancellaClienteTest, UnGuastoInOgniPassoNonCancellaNulla)
{
    struct Guasto {
        const char *passo;
        const char *trigger;
    } guasti[] = {
        {"cancellazione del mandato M1", "BEFORE DELETE ON Mandati"},
        {"cancellazione dei cointestatari", "BEFORE DELETE ON Cointestatari WHEN OLD.CoMandato = 'M3'"},
        {"cancellazione dagli abbinamenti", "BEFORE DELETE ON AbbVisite"},
        {"cancellazione delle visite", "BEFORE DELETE ON VisiteNBk"},
        {"cancellazione degli interventi", "BEFORE DELETE ON Azioni"},
        {"cancellazione del cliente", "BEFORE DELETE ON Clienti"},
        {"cancellazione da ClientiNew", "BEFORE DELETE ON ClientiNew"},
    };
    const std::vector<long long> prima = stato();
    for (const Guasto &g : guasti) {
        libro.db.esegui(QStringLiteral("CREATE TRIGGER Guasto %1 BEGIN SELECT RAISE(ABORT, 'guasto'); END")
                            .arg(QString::fromLatin1(g.trigger)));
        const EsitoCancellazioneCliente e = CancellaCliente(libro.db.dati(), 1);
        EXPECT_FALSE(e.riuscita) << g.passo;
        EXPECT_EQ(e.passo, QString::fromLatin1(g.passo));
        EXPECT_TRUE(e.errore.contains("guasto")) << e.errore.toStdString();
        EXPECT_EQ(stato(), prima) << g.passo;
        libro.db.esegui(QStringLiteral("DROP TRIGGER Guasto"));
    }
}

} // namespace
