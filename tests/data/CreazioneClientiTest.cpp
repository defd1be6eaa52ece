/*
 * Drives GeneraCliente and DuplicaCliente against a real Clienti table and checks the returned
 * code, the stored row, the row count and the message boxes. The two functions take their input
 * from globals (gCodCliente and the gCli fields) as well as from arguments, so each test sets
 * those before the call. Answers to the expected boxes are scripted beforehand too, on an object
 * that then records what was shown. Results are read back with SQL rather than from the globals,
 * so a value left in memory cannot pass for a saved one.
 */
#include "data/CreazioneClienti.h"
#include "AmbienteDati.h"
#include "data/ClienteCorrente.h"
#include "platform/shell/System.h"
#include "ui/Avvisi.h"

#include <functional>
#include <initializer_list>

using namespace nivaro;

namespace
{

class CreazioneClientiTest : public testdati::AmbienteDati
{
  protected:
    // The globals outlive a single test, so they are reset here once the base fixture is ready and
    // the database open. gMessaggio and gRisposta are both compared later, and a value from an
    // earlier test could satisfy those checks.
    void SetUp() override
    {
        AmbienteDati::SetUp();
        apri();
        PulisciCliente();
        gMessaggio.clear();
        gRisposta = 0;
    }

    // Fills in only the code and a name built from it, such as "CLIENTE 41" for 41; the other
    // columns are left to the table.
    void codici(std::initializer_list<long long> elenco)
    {
        for (long long c : elenco)
            esegui("INSERT INTO Clienti (CliCodice, CliRagsoc) VALUES (?, ?)",
                   {dao::Value(c), dao::Value(QString("CLIENTE %1").arg(c))});
    }

    long long righe() { return conta("SELECT COUNT(*) FROM Clienti"); }

    // A column name cannot be bound as an SQL parameter, so nome is joined into the text and must
    // come from the test itself. When no row has the code, the result is a default Value, not an
    // error.
    dao::Value campo(long long codice, const QString &nome)
    {
        dao::Recordset rs = gDbWork.openRecordset("SELECT " + nome + " FROM Clienti WHERE CliCodice = ?",
                                                  dao::RecordsetType::Snapshot, {dao::Value(codice)});
        return rs.eof() ? dao::Value() : rs.field(0);
    }

    // Any write into Clienti fails from now on.
    void bloccaScritture()
    {
        // The trigger also stops the test's own inserts, so rows a test needs must go in before
        // this call. Its text, bloccato, is later looked for in the error box.
        esegui("CREATE TRIGGER Clienti_blocco BEFORE INSERT ON Clienti BEGIN SELECT RAISE(ABORT, "
               "'bloccato'); "
               "END");
    }
};

TEST_F(CreazioneClientiTest, NumerazioneSottoIDueTetti)
{
    // Both functions take the highest code in use plus one, but ignore different reserved codes.
    // With 41, 999999998 and 999999999 present, GeneraCliente skips only the last, reaches
    // 999999998 + 1 = 999999999, finds it taken and returns 0. DuplicaCliente skips both and
    // returns 41 + 1 = 42.
    const struct {
        const char *caso;
        std::initializer_list<long long> presenti;
        std::int32_t generato;  // GeneraCliente(0); 0 when the number it takes is in use
        std::int32_t duplicato; // DuplicaCliente
    } casi[] = {
        {"empty table", {}, 1, 1},
        {"placeholder only", {999999999}, 1, 1},
        {"placeholder above 41", {41, 3, 999999999}, 42, 42},
        {"both reserved codes above 41", {41, 999999998, 999999999}, 0, 42},
    };
    for (const auto &c : casi) {
        esegui("DELETE FROM Clienti");
        codici(c.presenti);
        const long long prima = righe();
        testsupport::ScriptedDialogs box;
        // Only the refused number brings up a box, so an answer is queued for that case alone.
        if (c.generato == 0) box.answer(forms::vbOK);
        EXPECT_EQ(GeneraCliente(0, MostraAvviso), c.generato) << c.caso;
        EXPECT_EQ(righe(), c.generato == 0 ? prima : prima + 1) << c.caso;
        EXPECT_EQ(box.boxes().size(), c.generato == 0 ? 1u : 0u) << c.caso;
        // Takes the generated row away so that DuplicaCliente starts from the same codes. With 42
        // left in the third case it would number its row 43.
        if (c.generato != 0) esegui("DELETE FROM Clienti WHERE CliCodice = ?", {dao::Value(c.generato)});

        // With no current client there is nothing to copy, and the new row is still created with
        // the given name.
        gCodCliente = 0;
        EXPECT_EQ(DuplicaCliente("NUOVO POTENZIALE", MostraAvviso), c.duplicato) << c.caso;
        EXPECT_EQ(righe(), prima + 1) << c.caso;
        EXPECT_EQ(campo(c.duplicato, "CliRagsoc"), dao::Value("NUOVO POTENZIALE")) << c.caso;
    }
}

// A given code is used as it is, even the reserved 999999999. The second call finds the row and
// returns the same code without writing, so the return value does not tell a new client from an
// existing one.
TEST_F(CreazioneClientiTest, GeneraConCodiceDato)
{
    testsupport::ScriptedDialogs nessunBox;
    PulisciCliente();
    gCliRagsoc = ".";
    gCliSesso = "X";
    EXPECT_EQ(GeneraCliente(999999999, MostraAvviso), 999999999);
    EXPECT_EQ(campo(999999999, "CliRagsoc"), dao::Value("."));
    EXPECT_EQ(campo(999999999, "CliSesso"), dao::Value("X"));

    gCliRagsoc = "ALTRO";
    EXPECT_EQ(GeneraCliente(999999999, MostraAvviso), 999999999);
    EXPECT_EQ(righe(), 1);
    EXPECT_EQ(campo(999999999, "CliRagsoc"), dao::Value(".")) << "an existing client is left alone";
    EXPECT_TRUE(nessunBox.boxes().empty());
}

TEST_F(CreazioneClientiTest, ColonneScritteDalRecord)
{
    PulisciCliente();
    gCliRagsoc = "  ROSSI MARIO";
    gCliRagsocEstesa = "E FIGLI";
    gCliProvincia = "MI";
    gCliVisite = "S";
    gCliRischio = "A";
    gCliNote = "  nota  ";
    gCliEta = 4;
    gCliNatoIl = vb::Date(testdati::giorno(3, 4, 1960));
    gCliAbbinamento = 12;
    gCliUltimaVisita = testdati::giorno(1, 1, 2024);
    const std::int32_t codice = GeneraCliente(0, MostraAvviso);
    ASSERT_EQ(codice, 1);

    // Text is stored trimmed, while some columns are padded with blanks to a fixed width: "MI"
    // becomes "MI " and an empty CliCap becomes five blanks. CliAbbinamento and CliUltimaVisita
    // were given values above, yet a new client gets null in both.
    const struct {
        const char *colonna;
        dao::Value atteso;
    } attesi[] = {
        {"CliRagsoc", "ROSSI MARIO"},
        {"CliRagsocEstesa", "E FIGLI"},
        {"CliIndirizzo", ""},
        {"CliCap", "     "},
        {"CliProvincia", "MI "},
        {"CliNazione", "   "},
        {"CliVisite", "S            "},
        {"CliRischio", "A"},
        {"CliOraVisita", "0"},
        {"CliCategoria", ""},
        {"CliNote", "nota"},
        {"CliEta", 4},
        {"CliAbbinamento", dao::Value::null()},
        {"CliUltimaVisita", dao::Value::null()},
    };
    for (const auto &a : attesi)
        EXPECT_EQ(campo(codice, a.colonna), a.atteso) << a.colonna;
    EXPECT_EQ(vb::Date(campo(codice, "CliNatoIl").toDouble()).day(), testdati::giorno(3, 4, 1960));
}

TEST_F(CreazioneClientiTest, DuplicaCopiaIlClienteRiletto)
{
    esegui("INSERT INTO Clienti (CliCodice, CliRagsoc, CliIndirizzo, CliCategoria, CliAbbinamento, "
           "CliUltimaVisita) VALUES (7, 'VERDI', 'VIA PO 1', 'PRIV', 3, ?)",
           {dao::Value(testdati::giorno(1, 1, 2024))});
    esegui("INSERT INTO VisiteN (VsCliente, VsData) VALUES (7, ?)",
           {dao::Value(testdati::giorno(1, 1, 2024))});
    PulisciCliente();
    gCodCliente = 7;
    gCliIndirizzo = "VIA CAMBIATA"; // an unsaved edit is not what the copy takes

    testsupport::ScriptedDialogs nessunBox;
    const std::int32_t nuovo = DuplicaCliente("VERDI POTENZIALE", MostraAvviso);
    // The highest code present is 7, so the copy becomes 8.
    EXPECT_EQ(nuovo, 8);
    EXPECT_TRUE(nessunBox.boxes().empty());
    EXPECT_EQ(campo(8, "CliRagsoc"), dao::Value("VERDI POTENZIALE"));
    EXPECT_EQ(campo(8, "CliIndirizzo"), dao::Value("VIA PO 1"));
    EXPECT_EQ(campo(8, "CliCategoria"), dao::Value("PRIV"));
    EXPECT_EQ(campo(8, "CliAbbinamento"), dao::Value::null());
    EXPECT_EQ(campo(8, "CliUltimaVisita"), dao::Value::null());
    EXPECT_EQ(gCodCliente, 7) << "the caller sets the new code itself";
}

// The answer decides the result: Cancel returns 0, No returns the code of the client already
// holding the name, Yes creates another. Yes must stay last, because its row remains in the table
// and would change the counts of a case after it.
TEST_F(CreazioneClientiTest, DuplicaConNomeGiaPresente)
{
    esegui("INSERT INTO Clienti (CliCodice, CliRagsoc) VALUES (4, 'BIANCHI \"ANNA\"'), (7, 'VERDI')");
    const struct {
        const char *caso;
        int risposta;
        std::int32_t atteso;
        long long righeDopo;
    } casi[] = {
        {"Cancel", forms::vbCancel, 0, 2},
        {"No", forms::vbNo, 4, 2},
        {"Yes", forms::vbYes, 8, 3},
    };
    for (const auto &c : casi) {
        gCodCliente = 7;
        testsupport::ScriptedDialogs box;
        box.answer(c.risposta);
        // Case and trailing blanks do not make another name; the quote reaches SQL as a value.
        EXPECT_EQ(DuplicaCliente("bianchi \"anna\"   ", MostraAvviso), c.atteso) << c.caso;
        ASSERT_EQ(box.boxes().size(), 1u) << c.caso;
        const auto &b = box.lastBox();
        EXPECT_EQ(b.prompt, "Il cliente bianchi \"anna\" esiste già\nNe creo un'altro?") << c.caso;
        EXPECT_EQ(b.title, "CREAZIONE CLIENTE POTENZIALE");
        EXPECT_EQ(b.buttons, forms::vbYesNoCancel);
        EXPECT_EQ(b.icon, forms::vbQuestion);
        EXPECT_EQ(b.defaultButton, 1);
        EXPECT_EQ(gRisposta, c.risposta);
        EXPECT_EQ(righe(), c.righeDopo) << c.caso;
    }
    // The name keeps the case it was typed in and loses only its trailing blanks.
    EXPECT_EQ(campo(8, "CliRagsoc"), dao::Value("bianchi \"anna\""));
}

TEST_F(CreazioneClientiTest, ScritturaFallitaNonLasciaNulla)
{
    // These two rows go in before the trigger, and are the 2 every case must still count after its
    // failed write.
    codici({3});
    esegui("INSERT INTO Clienti (CliCodice, CliRagsoc) VALUES (5, 'DA COPIARE')");
    bloccaScritture();
    const QString titolo = shell::programName().toUpper() + " -ERRORE N. ";

    const struct {
        const char *caso;
        // The call is stored and made inside the loop, after the globals are reset and the box is
        // ready.
        std::function<std::int32_t()> esegui;
        // With a given code, GeneraCliente returns 40 even though nothing was written; only the
        // box and gMessaggio reveal the failure.
        std::int32_t atteso;
        const char *messaggio;
    } casi[] = {
        {"new number", [] { return GeneraCliente(0, MostraAvviso); }, 0,
         "Errore in scrittura: Cliente non generato\n"},
        {"given code", [] { return GeneraCliente(40, MostraAvviso); }, 40,
         "Errore in scrittura: Cliente non generato\n"},
        {"copy",
         [] {
             // Set here and not before the loop, so that it comes after the PulisciCliente call of
             // each round.
             gCodCliente = 5;
             return DuplicaCliente("COPIA", MostraAvviso);
         },
         0, "Errore in scrittura: Cliente non Duplicato\n"},
    };
    for (const auto &c : casi) {
        PulisciCliente();
        gCliRagsoc = "NUOVO";
        testsupport::ScriptedDialogs box;
        box.answer(forms::vbOK);
        EXPECT_EQ(c.esegui(), c.atteso) << c.caso;
        ASSERT_EQ(box.boxes().size(), 1u) << c.caso;
        EXPECT_TRUE(box.lastBox().prompt.startsWith(c.messaggio)) << c.caso;
        EXPECT_TRUE(box.lastBox().prompt.contains("bloccato")) << c.caso;
        EXPECT_EQ(box.lastBox().prompt, gMessaggio);
        EXPECT_TRUE(box.lastBox().title.startsWith(titolo)) << box.lastBox().title.toStdString();
        EXPECT_EQ(box.lastBox().icon, forms::vbCritical);
        EXPECT_EQ(box.lastBox().buttons, forms::vbOKOnly);
        EXPECT_EQ(righe(), 2) << c.caso;
        // A depth of 0 shows that the failed write left no transaction open.
        EXPECT_EQ(gWsDati->transactionDepth(), 0) << c.caso;
    }
}

TEST_F(CreazioneClientiTest, UnaTransazioneDelChiamanteRestaSua)
{
    // A failed write rolls back its own work only; the caller's pending rows are its to keep.
    dao::Transaction esterna(*gWsDati);
    // Row 3 and the trigger both belong to the outer transaction. If the failure rolled back
    // everything, the depth would not stay at 1 and the final count would be 0 instead of 1.
    codici({3});
    bloccaScritture();
    testsupport::ScriptedDialogs box;
    box.answer(forms::vbOK);
    EXPECT_EQ(GeneraCliente(0, MostraAvviso), 0);
    EXPECT_EQ(gWsDati->transactionDepth(), 1);
    esterna.commit();
    EXPECT_EQ(righe(), 1);
}

TEST_F(CreazioneClientiTest, DuplicaNonCopiaUnClienteIllegibile)
{
    // The 300 in CliEta makes the row fail to load. DuplicaCliente then stops with its own message
    // before writing, so no partly filled copy appears.
    esegui("INSERT INTO Clienti (CliCodice, CliRagsoc, CliEta) VALUES (7, 'VERDI', 300)");
    gCodCliente = 7;
    testsupport::ScriptedDialogs box;
    box.answer(forms::vbOK);
    EXPECT_EQ(DuplicaCliente("VERDI POTENZIALE", MostraAvviso), 0);
    ASSERT_EQ(box.boxes().size(), 1u);
    EXPECT_EQ(box.lastBox().prompt, "ERRORE NELLA TABELLA CLIENTI");
    EXPECT_EQ(righe(), 1);
}

} // namespace
