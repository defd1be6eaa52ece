// Deleting a client: its own mandates go with everything they hold, co-held mandates stay with
// their movements and the other holders, the pairings pointing at it are cleared, the visit history
// stays, and a failure at any step leaves every table as it was.
#include "clients/engine/CancellaCliente.h"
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
        libro.db.esegui(QStringLiteral("UPDATE Clienti SET CliAbbinamento = 1 WHERE CliCodice = 2"));
        libro.db.esegui(QStringLiteral("INSERT INTO ClientiNew (CliCodice) VALUES (1)"));
        libro.db.esegui(
            QStringLiteral("INSERT INTO Appuntamenti (ApCliente, ApData, ApAzione, ApDelete) VALUES "
                           "(1, 2, 'TEL', ' ')"));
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
              "SELECT Count(*) FROM Clienti WHERE CliAbbinamento = 1", "SELECT Count(*) FROM Appuntamenti"})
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
    // The co-held mandate stays whole for the other holder.
    EXPECT_EQ(libro.conta(QStringLiteral("SELECT Count(*) FROM Mandati WHERE ManMandato = 'M3'")), 1);
    EXPECT_EQ(libro.conta(QStringLiteral("SELECT Count(*) FROM Movimenti WHERE MovMandato = 'M3'")), 1);
    EXPECT_EQ(libro.conta(QStringLiteral("SELECT Count(*) FROM MandatiPac WHERE PacMandato = 'M3'")),
              pianoM3);
    EXPECT_EQ(libro.conta(QStringLiteral("SELECT CoCliente FROM Cointestatari")), 2);
    EXPECT_EQ(libro.conta(QStringLiteral("SELECT Count(*) FROM Cointestatari")), 1);
    // The client paired with it is paired with nobody; the visit history stays.
    EXPECT_EQ(libro.conta(QStringLiteral("SELECT CliAbbinamento FROM Clienti WHERE CliCodice = 2")), 0);
    EXPECT_EQ(libro.conta(QStringLiteral("SELECT Count(*) FROM Appuntamenti WHERE ApCliente = 1")), 1);

    // A client without mandates; a client that is not there deletes nothing and says so.
    EXPECT_TRUE(CancellaCliente(libro.db.dati(), 3).riuscita);
    const std::vector<long long> prima = stato();
    const EsitoCancellazioneCliente assente = CancellaCliente(libro.db.dati(), 99);
    EXPECT_FALSE(assente.riuscita);
    EXPECT_EQ(assente.passo, "cancellazione del cliente");
    EXPECT_EQ(stato(), prima);
}

TEST_F(CancellaClienteTest, UnGuastoInOgniPassoNonCancellaNulla)
{
    struct Guasto {
        const char *passo;
        const char *trigger;
    } guasti[] = {
        {"cancellazione del mandato M1", "BEFORE DELETE ON Mandati"},
        {"cancellazione dei cointestatari", "BEFORE DELETE ON Cointestatari WHEN OLD.CoMandato = 'M3'"},
        {"abbinamenti dei clienti", "BEFORE UPDATE ON Clienti"},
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
