/*
 * Checks the lookup of a code in the table named by gNomeTabella, with results handed back in
 * globals. CercaCodice leaves its row open in gRsTabella and sets gModoTabella to 1 when the code
 * is found or 9 when it is not; ChiudiTabella brings it back to 0. CodiceSbagliato answers whether
 * gCodiceScelto is wrong and leaves the mode and any open row as it found them.
 */
#include "data/CodiciTabelle.h"
#include "AmbienteDati.h"

using namespace nivaro;

namespace
{

class CodiciTabelleTest : public testdati::AmbienteDati
{
  protected:
    void SetUp() override
    {
        AmbienteDati::SetUp();
        // Emptied first, so VER and PRE are the only rows a lookup can find here; PRE has a Null
        // description on purpose.
        esegui("DELETE FROM TabCausali");
        esegui("INSERT INTO TabCausali (Codice, Descrizione, Segno) VALUES ('VER', 'VERSAMENTO', '+'),"
               " ('PRE', NULL, '-')");
        esegui("INSERT INTO TabModalita (Codice, Descrizione) VALUES ('BON', 'BONIFICO')");
        apri();
        gNomeTabella = "TabCausali";
    }
};

// The obbligatorio flag matters only for a blank code; an unknown code is wrong even with 0. The
// code with an apostrophe must count as merely unknown, not upset the query.
TEST_F(CodiciTabelleTest, ControllaCodice)
{
    const struct {
        const char *nome;
        const char *codice;
        int obbligatorio;
        bool errato;
        const char *trovato;
        const char *descrizione;
    } casi[] = {
        {.nome = "blank non obbligatorio",
         .codice = "   ",
         .obbligatorio = 0,
         .errato = false,
         .trovato = "",
         .descrizione = ""},
        {.nome = "blank obbligatorio",
         .codice = "",
         .obbligatorio = 1,
         .errato = true,
         .trovato = "",
         .descrizione = ""},
        {.nome = "codice esistente",
         .codice = "VER",
         .obbligatorio = 1,
         .errato = false,
         .trovato = "VER",
         .descrizione = "VERSAMENTO"},
        {.nome = "descrizione vuota: un blank",
         .codice = "PRE",
         .obbligatorio = 0,
         .errato = false,
         .trovato = "PRE",
         .descrizione = " "},
        {.nome = "codice sconosciuto",
         .codice = "XYZ",
         .obbligatorio = 0,
         .errato = true,
         .trovato = "",
         .descrizione = ""},
        {.nome = "codice con apice",
         .codice = "V'R",
         .obbligatorio = 0,
         .errato = true,
         .trovato = "",
         .descrizione = ""},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        // Cleared for each case, so a code or description found by the previous one cannot pass
        // for this one's result.
        gCodiceTrovato.clear();
        gDescrizioneTrovata.clear();
        gCodiceScelto = c.codice;
        EXPECT_EQ(CodiceSbagliato(c.obbligatorio), c.errato);
        EXPECT_EQ(gCodiceTrovato, c.trovato);
        EXPECT_EQ(gDescrizioneTrovata, c.descrizione);
        EXPECT_EQ(gModoTabella, 0);
        EXPECT_FALSE(gRsTabella.isOpen());
    }
}

// The caller reads further columns, such as Segno, from the row left open, so it also has to call
// ChiudiTabella when done.
TEST_F(CodiciTabelleTest, CercaCodiceLasciaLaRigaAlChiamante)
{
    CercaCodice("PRE");
    EXPECT_EQ(gModoTabella, 1);
    EXPECT_EQ(gCodiceTrovato, "PRE");
    EXPECT_EQ(gRsTabella.field("Segno").toString(), "-");

    CercaCodice("NO");
    EXPECT_EQ(gModoTabella, 9);
    EXPECT_TRUE(gCodiceTrovato.isEmpty());
    // After a miss the next lookup reopens the table.
    CercaCodice("VER");
    EXPECT_EQ(gModoTabella, 1);
    EXPECT_EQ(gRsTabella.field("Segno").toString(), "+");

    // Another table in the same mode is another recordset.
    gNomeTabella = "TabModalita";
    // The mode is still 1 with TabCausali open; reusing that recordset would look for BON in the
    // wrong table.
    CercaCodice("BON");
    EXPECT_EQ(gDescrizioneTrovata, "BONIFICO");
    ChiudiTabella();
    EXPECT_EQ(gModoTabella, 0);
}

// A screen may stand on a row while another field is checked. The check on TabModalita must leave
// the screen's recordset on VER, even though gNomeTabella has changed.
TEST_F(CodiciTabelleTest, ControllaCodiceNonChiudeLaTabellaDelloSchermo)
{
    CercaCodice("VER");
    ASSERT_EQ(gModoTabella, 1);
    gNomeTabella = "TabModalita";
    gCodiceScelto = "BON";
    EXPECT_FALSE(CodiceSbagliato(1));
    EXPECT_EQ(gModoTabella, 1);
    ASSERT_TRUE(gRsTabella.isOpen());
    EXPECT_EQ(gRsTabella.field("Codice").toString(), "VER");
}

// When the table cannot be opened the code counts as wrong, even if not mandatory. CercaCodice
// then leaves the mode at 0, which tells a failed opening from the 9 of a missing code.
TEST_F(CodiciTabelleTest, TabellaMancante)
{
    gNomeTabella = "TabNonCe";
    gCodiceScelto = "A";
    testsupport::ScriptedDialogs box;
    box.answer(forms::vbCancel);
    EXPECT_TRUE(CodiceSbagliato(0));
    ASSERT_EQ(box.boxes().size(), 1u);
    EXPECT_TRUE(box.lastBox().prompt.startsWith("ERRORE IN APERTURA TABELLA TabNonCe\n"));

    box.answer(forms::vbCancel);
    CercaCodice("A");
    EXPECT_EQ(gModoTabella, 0);
    EXPECT_TRUE(gCodiceTrovato.isEmpty());
}

} // namespace
