#include "data/ClienteCorrente.h"
#include "AmbienteDati.h"
#include "platform/shell/System.h"

using namespace nivaro;
using testdati::giorno;

namespace
{

class ClienteCorrenteTest : public testdati::AmbienteDati
{
  protected:
    void SetUp() override
    {
        AmbienteDati::SetUp();
        esegui(
            "INSERT INTO Clienti (CliCodice, CliRagsoc, CliRagsocEstesa, CliIndirizzo, CliCap, CliNote, "
            "CliEta,"
            " CliNatoIl, CliVisite, CliOraVisita, CliAbbinamento, CliUltimaVisita, CliCategoria)"
            " VALUES (7, 'UN NOME LUNGO QUARANTA CARATTERI ESATTI', 'FAMIGLIA', 'VIA ROMA 1', NULL, NULL, 3,"
            " ?, 'S  S        ', '9:30', 4, NULL, 'ABC')",
            {dao::Value(static_cast<long long>(giorno(2, 3, 1950)))});
        esegui("INSERT INTO Clienti (CliCodice, CliRagsoc, CliRagsocEstesa, CliUltimaVisita) VALUES"
               " (8, 'BIANCHI', '   ', 0), (9, '', 'SOLO ESTESA', 0), (10, 'ETA SBAGLIATA', NULL, 0)");
        esegui("UPDATE Clienti SET CliEta = 300 WHERE CliCodice = 10");
        esegui("INSERT INTO VisiteN (VsCliente, VsData) VALUES (8, ?), (8, ?)",
               {dao::Value(static_cast<long long>(giorno(1, 2, 2004))),
                dao::Value(static_cast<long long>(giorno(5, 5, 2006)))});
        apri();
    }
};

TEST_F(ClienteCorrenteTest, LarghezzeBlankENull)
{
    LeggiCliente(7);
    EXPECT_EQ(gCodCliente, 7);
    EXPECT_EQ(gCliRagsoc.text(), "UN NOME LUNGO QUARANTA CARATTERI ES");
    EXPECT_EQ(gNomeCliente, "UN NOME LUNGO QUARANTA CARATTERI ES >FAMIGLIA");
    EXPECT_EQ(gCliRagsocEstesa.text(), "FAMIGLIA" + QString(27, ' '));
    EXPECT_EQ(gCliCap.text(), "     ");
    EXPECT_EQ(gCliNote, " ");
    EXPECT_EQ(gCliEta, 3);
    EXPECT_EQ(gCliNatoIl.day(), giorno(2, 3, 1950));
    EXPECT_EQ(gCliVisite.text(), "S  S         ");
    EXPECT_EQ(gCliOraVisita.text(), "9:30 ");
    EXPECT_EQ(gCliAbbinamento, 4);
    EXPECT_EQ(gCliCategoria.text(), "ABC  ");
    // A Null last visit with no visit in VisiteN: nothing written.
    EXPECT_EQ(gCliUltimaVisita, 0);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Clienti WHERE CliCodice = 7 AND CliUltimaVisita IS NULL"), 1);

    LeggiCliente(9);
    EXPECT_EQ(gNomeCliente, " >SOLO ESTESA");
}

TEST_F(ClienteCorrenteTest, UltimaVisitaCorrettaDaVisiteN)
{
    LeggiCliente(8);
    EXPECT_EQ(gNomeCliente, "BIANCHI");
    EXPECT_EQ(gCliUltimaVisita, giorno(5, 5, 2006));
    EXPECT_EQ(conta("SELECT CliUltimaVisita FROM Clienti WHERE CliCodice = 8"), giorno(5, 5, 2006));
    // And set back to 0 when the visits are gone.
    esegui("DELETE FROM VisiteN");
    LeggiCliente(8);
    EXPECT_EQ(gCliUltimaVisita, 0);
    EXPECT_EQ(conta("SELECT CliUltimaVisita FROM Clienti WHERE CliCodice = 8"), 0);
}

TEST_F(ClienteCorrenteTest, LetturaSenzaRigaOFallitaSvuotaTutto)
{
    LeggiCliente(7);
    LeggiCliente(12345);
    EXPECT_EQ(gCodCliente, 0);
    EXPECT_EQ(gCliRagsoc.text(), QString(35, ' '));
    EXPECT_EQ(gCliAbbinamento, 0);
    EXPECT_EQ(gCliOraVisita.trimmed(), "0");
    EXPECT_TRUE(gNomeCliente.isEmpty());

    // An age class out of range fails the read: the message, and no mix of two clients.
    LeggiCliente(7);
    testsupport::ScriptedDialogs box;
    box.answer(forms::vbOK);
    LeggiCliente(10);
    ASSERT_EQ(box.boxes().size(), 1u);
    EXPECT_EQ(box.lastBox().prompt, "ERRORE NELLA TABELLA CLIENTI");
    EXPECT_EQ(gCodCliente, 0);
    EXPECT_EQ(gCliIndirizzo.trimmed(), "");
    EXPECT_EQ(gCliAbbinamento, 0);
}

TEST_F(ClienteCorrenteTest, RecordsetCondivisoLasciatoComeEra)
{
    LeggiCliente(8);
    EXPECT_FALSE(gApertoClienti);
    ApriClienti();
    LeggiCliente(7);
    EXPECT_TRUE(gApertoClienti);
    EXPECT_EQ(gRsClienti.field("CliCodice").toLong(), 7);
    ChiudiClienti();
}

TEST_F(ClienteCorrenteTest, LeggiTestataCliente)
{
    LeggiCliente(7);
    LeggiTestataCliente(8);
    EXPECT_EQ(gCodCliente, 8);
    EXPECT_EQ(gNomeCliente, "BIANCHI");
    EXPECT_EQ(gCliAbbinamento, 0);
    EXPECT_EQ(gCliIndirizzo.trimmed(), "VIA ROMA 1"); // the header read leaves the rest

    LeggiTestataCliente(999);
    EXPECT_EQ(gCodCliente, 0);
    EXPECT_EQ(gCliRagsoc.trimmed(), "???");
    EXPECT_TRUE(gNomeCliente.isEmpty());
}

class NuoviClientiTest : public ClienteCorrenteTest
{
  protected:
    void SetUp() override
    {
        ClienteCorrenteTest::SetUp();
        shell::setProgramName("NivaroPP");
    }
    void TearDown() override
    {
        shell::setProgramName(QString());
        ClienteCorrenteTest::TearDown();
    }
};

TEST_F(NuoviClientiTest, NumerazioneSottoIDueTetti)
{
    esegui("DELETE FROM Clienti");
    PulisciCliente();
    gCliRagsoc = "PRIMO";
    EXPECT_EQ(GeneraCliente(0), 1);
    esegui("INSERT INTO Clienti (CliCodice, CliRagsoc) VALUES (41, 'A'), (999999999, 'SEGNAPOSTO')");
    EXPECT_EQ(GeneraCliente(0), 42);
    esegui("INSERT INTO Clienti (CliCodice, CliRagsoc) VALUES (999999998, 'ALTRO')");
    gCodCliente = 41;
    EXPECT_EQ(DuplicaCliente("COPIA"), 43);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Clienti"), 6);
}

TEST_F(NuoviClientiTest, GeneraConCodiceDato)
{
    esegui("DELETE FROM Clienti WHERE CliCodice = 999999999");
    PulisciCliente();
    gCliRagsoc = "SEGNAPOSTO";
    gCliCap = "";
    gCliIndirizzo = "";
    EXPECT_EQ(GeneraCliente(999999999), 999999999);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Clienti WHERE CliCodice = 999999999 AND CliCap = '     '"
                    " AND CliIndirizzo = '' AND CliOraVisita = '0'"),
              1);
    gCliRagsoc = "ALTRO NOME";
    EXPECT_EQ(GeneraCliente(999999999), 999999999);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Clienti WHERE CliCodice = 999999999 AND CliRagsoc = 'SEGNAPOSTO'"),
              1);
}

TEST_F(NuoviClientiTest, DuplicaConNomeEsistente)
{
    gCodCliente = 7;
    const long long prima = conta("SELECT COUNT(*) FROM Clienti");
    testsupport::ScriptedDialogs box;
    box.answer(forms::vbCancel);
    EXPECT_EQ(DuplicaCliente("BIANCHI"), 0);
    EXPECT_EQ(box.lastBox().prompt, "Il cliente BIANCHI esiste già\nNe creo un'altro?");
    EXPECT_EQ(box.lastBox().title, "CREAZIONE CLIENTE POTENZIALE");
    EXPECT_EQ(box.lastBox().buttons, forms::vbYesNoCancel);
    EXPECT_EQ(box.lastBox().icon, forms::vbQuestion);
    box.answer(forms::vbNo);
    EXPECT_EQ(DuplicaCliente(vb::FixedString<35>("bianchi").text()), 8);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Clienti"), prima);

    box.answer(forms::vbYes);
    const long nuovo = DuplicaCliente("BIANCHI");
    EXPECT_EQ(nuovo, 11);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Clienti WHERE CliRagsoc = 'BIANCHI'"), 2);
    // The copy keeps the copied client's data but not its pairing or last visit.
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Clienti WHERE CliCodice = 11 AND CliIndirizzo = 'VIA ROMA 1'"
                    " AND CliCategoria = 'ABC' AND CliAbbinamento IS NULL AND CliUltimaVisita IS NULL"),
              1);
    EXPECT_EQ(gCodCliente, 7);
}

TEST_F(NuoviClientiTest, ScritturaFallitaTornaIndietro)
{
    esegui("CREATE TRIGGER dati.NoDuplicati AFTER INSERT ON Clienti WHEN NEW.CliRagsoc = 'BLOCCATO'"
           " BEGIN SELECT RAISE(ABORT, 'scrittura rifiutata'); END");
    const long long prima = conta("SELECT COUNT(*) FROM Clienti");
    testsupport::ScriptedDialogs box;
    box.answer(forms::vbOK);
    gCodCliente = 7;
    EXPECT_EQ(DuplicaCliente("BLOCCATO"), 0);
    ASSERT_EQ(box.boxes().size(), 1u);
    EXPECT_TRUE(box.lastBox().prompt.startsWith("Errore in scrittura: Cliente non Duplicato\n"));
    EXPECT_TRUE(box.lastBox().title.startsWith("NIVAROPP -ERRORE N. "));
    EXPECT_EQ(box.lastBox().icon, forms::vbCritical);

    box.answer(forms::vbOK);
    PulisciCliente();
    gCliRagsoc = "BLOCCATO";
    EXPECT_EQ(GeneraCliente(0), 0);
    box.answer(forms::vbOK);
    EXPECT_EQ(GeneraCliente(500), 500);
    EXPECT_TRUE(box.boxes().back().prompt.startsWith("Errore in scrittura: Cliente non generato\n"));
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Clienti"), prima);
    EXPECT_EQ(gWsDati->transactionDepth(), 0);
}

} // namespace
