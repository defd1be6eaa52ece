// The product categories: when a type change needs the movements looked at, the movements of a
// category's products in either company's table, the code box's exact and prefix finds, and the
// save in one transaction that a refused write leaves as it was; the list's query and buttons.
#include "clients/engine/Categorie.h"
#include "data/CodiciTabelle.h"
#include "platform/dao/Error.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Workspace.h"
#include "support/ComeLetti.h"
#include "support/Libro.h"
#include "support/QStringPrinter.h"

#include <gtest/gtest.h>
#include <string>

using namespace nivaro;
using namespace nivaro::clienti;

namespace
{

// Seeds a ledger with three categories and four products, each with a mandate and at least one
// movement, so the tests can set the engine's counts, finds and lists against known rows. SetUp
// runs before each test, so a test may delete, add or change categories without touching what the
// next one starts from.
class CategorieTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // Leaves the three categories below as the table's whole content; the finds depend on it,
        // as any further code starting with "AZ" could become the row a prefix lands on.
        libro.db.esegui(QStringLiteral("DELETE FROM TabCategorie"));
        categoria(QStringLiteral("AZIONARI"), QStringLiteral("S"));
        categoria(QStringLiteral("OBBLIG'NI"), QStringLiteral("N"));
        categoria(QStringLiteral("ALTRI"), QStringLiteral("N"));
        libro.cliente(1, QStringLiteral("ROSSI MARIO"));
        libro.prodotto(QStringLiteral("AZ1"), QStringLiteral("EUR"), QStringLiteral("AZIONARI"));
        libro.prodotto(QStringLiteral("OB1"), QStringLiteral("EUR"), QStringLiteral("OBBLIG'NI"));
        // No categoria() call matches this product's category, so its movement can be reached
        // through the product alone.
        libro.prodotto(QStringLiteral("VEC"), QStringLiteral("EUR"), QStringLiteral("CANCELLATA"));
        libro.prodotto(QStringLiteral("AL1"), QStringLiteral("EUR"), QStringLiteral("ALTRI"));
        libro.mandato(QStringLiteral("M1"), QStringLiteral("AZ1"));
        libro.mandato(QStringLiteral("M2"), QStringLiteral("OB1"));
        libro.mandato(QStringLiteral("M3"), QStringLiteral("VEC"));
        libro.mandato(QStringLiteral("M4"), QStringLiteral("AL1"));
        libro.versamento(QStringLiteral("M1"), testsupport::D, 1000, 10);
        libro.versamento(QStringLiteral("M2"), testsupport::D, 1000, 10);
        // Gives "OBBLIG'NI" a withdrawal beside its deposit: the expected 2 holds when both kinds
        // of movement are counted.
        libro.prelievo(QStringLiteral("M2"), testsupport::D + 30, 500, 5);
        libro.versamento(QStringLiteral("M3"), testsupport::D, 1000, 10);
        // The other company's movements only.
        testsupport::DettagliMovimento altra;
        // Sends M4's deposit to this table instead of the default one, so a count that read a
        // single table would give 0 for "ALTRI".
        altra.tabella = QStringLiteral("Movimenti_AZ");
        libro.versamento(QStringLiteral("M4"), testsupport::D, 1000, 10, altra);
    }
    // Total '1', class '2' and colour 255 are the same for every row; code and type are bound as
    // parameters, so the apostrophe in "OBBLIG'NI" needs no doubling.
    void categoria(const QString &codice, const QString &tipo)
    {
        libro.db.esegui(
            QStringLiteral("INSERT INTO TabCategorie (Codice, Totale, Tipo, BuoniCattivi, Colore) VALUES "
                           "(?, '1', ?, '2', 255)"),
            {codice, tipo});
    }
    testsupport::Libro libro;
};

// Position 0 stands for "S". A check is due when exactly one side of the change is 0: 0 to -1
// leaves "S" and needs it, 1 to 2 does not involve it, and 0 to 0 stays on it.
TEST_F(CategorieTest, QuandoUnCambioDiTipoGuardaIMovimenti)
{
    struct Caso {
        int da, a;
        bool verifica;
    };
    const Caso casi[] = {
        {0, 1, true},  {0, 2, true},  {0, -1, true}, // leaving "S", no choice included
        {1, 0, true},  {2, 0, true},                 // coming to "S"
        {1, 2, false}, {2, 1, false}, {1, -1, false}, {0, 0, false}, {1, 1, false},
    };
    // The new type is passed first and the old one second, the reverse of the order in the table
    // above.
    for (const Caso &c : casi)
        EXPECT_EQ(TipoDaVerificare(c.a, c.da), c.verifica) << c.da << " -> " << c.a;
}

// A category has no movements of its own: "AZIONARI" leads to product AZ1, that to mandate M1, and
// M1 has one deposit, hence 1.
TEST_F(CategorieTest, MovimentiDeiProdottiDellaCategoria)
{
    struct Caso {
        const char *codice;
        long long movimenti;
    };
    const Caso casi[] = {
        {"AZIONARI", 1},   {"OBBLIG'NI", 2}, // an apostrophe in the code
        {"CANCELLATA", 1},                   // no row in TabCategorie: products with movements still name it
        {"ALTRI", 1},                        // the other company's table only
        {" AZIONARI ", 1},                   // the code trimmed
        {"AZ", 0},                           // no prefix match
        {"NESSUNA", 0},
    };
    for (const Caso &c : casi)
        EXPECT_EQ(MovimentiDellaCategoria(libro.db.dati(), QString::fromUtf8(c.codice)), c.movimenti)
            << c.codice;
}

TEST_F(CategorieTest, CodiceEsattoPrefissoOAssente)
{
    // Gives the prefix "AZ" two candidates. The blank sorts before the "I", so "AZ EURO" comes
    // ahead of "AZIONARI" and is the row expected.
    categoria(QStringLiteral("AZ EURO"), QStringLiteral("N"));
    struct Caso {
        const char *codice;
        EsitoCodice esito;
        const char *riga; // the row left current
    };
    // In code order the table holds ALTRI, AZ EURO, AZIONARI, OBBLIG'NI. "B" and "AZZ" both fall
    // just before OBBLIG'NI, which starts with neither, so they are absent; "ZZZ" falls past the
    // last row. Lower case still counts as an exact match.
    const Caso casi[] = {
        {"AZIONARI", EsitoCodice::Esatto, "AZIONARI"}, {"azionari", EsitoCodice::Esatto, "AZIONARI"},
        {"AZI", EsitoCodice::Prefisso, "AZIONARI"},    {"AZ", EsitoCodice::Prefisso, "AZ EURO"},
        {"AZZ", EsitoCodice::Assente, nullptr},        {"B", EsitoCodice::Assente, nullptr},
        {"ZZZ", EsitoCodice::Assente, nullptr},        {"OBBLIG'", EsitoCodice::Prefisso, "OBBLIG'NI"},
    };
    // One recordset serves all the cases, so a find must not depend on where the last one stopped:
    // "OBBLIG'" has to succeed right after "ZZZ" has failed.
    dao::Recordset rs =
        libro.db.dati().openRecordset(QStringLiteral("TabCategorie"), dao::RecordsetType::Table);
    rs.setIndex(QStringLiteral("primaria"));
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.codice);
        EXPECT_EQ(CercaCodiceOPrefisso(rs, QString::fromUtf8(c.codice)), c.esito);
        // After an absent code the current row is left unchecked, as there is no row to expect.
        if (c.riga) {
            EXPECT_EQ(rs.field(QStringLiteral("Codice")).toString(), c.riga);
        }
    }
}

TEST_F(CategorieTest, SalvataggioInUnaTransazione)
{
    const dao::Database db = libro.db.dati();
    // Reads the row back as one text, with NULL spelled out so that it differs from an empty text,
    // and a marker when the code has no row.
    auto riga = [&](const QString &codice) {
        const auto r = db.firstRow(
            QStringLiteral("SELECT Totale, Tipo, BuoniCattivi, Colore FROM TabCategorie WHERE Codice = ?"),
            {codice});
        if (!r) return std::string("<nessuna>");
        QStringList v;
        for (const dao::Value &x : *r)
            v << (x.isNull() ? QStringLiteral("NULL") : x.toString());
        return v.join(QLatin1Char('|')).toStdString();
    };
    // Saved as the editor saves: the code as it read it, compared in the write's transaction.
    const auto salva = [&](const Categoria &c) {
        // The row is read anew at each call, before the write starts, so every save is compared
        // with what the previous one left.
        testsupport::ScriviComeLetti(
            db, {testsupport::Letto(db, QStringLiteral("TabCategorie"), QStringLiteral("Codice"), c.codice)},
            [&] { SalvaCategoria(db, c); });
    };
    // A new category without type, class or colour; a change of a stored one.
    salva({QStringLiteral("NUOVA'"), QString(), QString(), 0, 0});
    // The null strings for total and type come back as empty texts; stored as NULL they would read
    // "NULL|NULL|0|0".
    EXPECT_EQ(riga(QStringLiteral("NUOVA'")), "||0|0");
    // The row was "1|N|2|255" from SetUp, so each of the four columns has to change.
    salva({QStringLiteral("ALTRI"), QStringLiteral("3"), QStringLiteral("T"), 9, 65280});
    EXPECT_EQ(riga(QStringLiteral("ALTRI")), "3|T|9|65280");

    // A write the database refuses: nothing changes and no transaction is left open.
    libro.db.esegui(QStringLiteral("CREATE TRIGGER rifiuta BEFORE UPDATE ON TabCategorie BEGIN SELECT "
                                   "RAISE(ABORT, 'rifiutata'); END"));
    // "ALTRI" already has a row, so saving it is an update and sets off the trigger.
    EXPECT_THROW(salva({QStringLiteral("ALTRI"), QStringLiteral("5"), QStringLiteral("S"), 1, 1}),
                 dao::Error);
    EXPECT_EQ(libro.db.workspace().transactionDepth(), 0);
    // These are the values of the last good save, not those of SetUp, and none of the refused 5,
    // S, 1, 1 may show.
    EXPECT_EQ(riga(QStringLiteral("ALTRI")), "3|T|9|65280");
    // A text longer than the field: refused the same way.
    EXPECT_THROW(salva({QStringLiteral("LUNGA"), QStringLiteral("12"), QString(), 0, 0}), dao::Error);
    EXPECT_EQ(libro.db.workspace().transactionDepth(), 0);
    // The new code must have no row at all, not one with a shortened total.
    EXPECT_EQ(riga(QStringLiteral("LUNGA")), "<nessuna>");
}

TEST_F(CategorieTest, ElencoPerPrefissoEOrdine)
{
    // The expected lists name every match, so the categories from SetUp would spoil them.
    libro.db.esegui(QStringLiteral("DELETE FROM TabCategorie"));
    const struct {
        const char *codice, *totale;
    } righe[] = {{"AZIONARI", "2"}, {"AZ'ON'E", "1"}, {"AZ%X", "2"},
                 {"AB_C", "1"},     {" BIANCA", "3"}, {"BIANCA", "3"}};
    for (const auto &r : righe)
        libro.db.esegui(QStringLiteral("INSERT INTO TabCategorie (Codice, Totale) VALUES (?, ?)"),
                        {QString::fromUtf8(r.codice), QString::fromUtf8(r.totale)});
    // Runs the composed statement with its parameters and compares the codes in the order they
    // come, so the test is tied to the result and not to the SQL text.
    auto elenco = [&](const QString &testo, int colonna, bool crescente) {
        const Istruzione i = ComponiElencoCategorie(testo, colonna, crescente);
        dao::Recordset rs = libro.db.dati().openRecordset(i.sql, dao::RecordsetType::Snapshot, i.params);
        QStringList codici;
        for (; !rs.eof(); rs.moveNext())
            codici << rs.field(QStringLiteral("Codice")).toString();
        return codici.join(QLatin1Char('|')).toStdString();
    };
    struct Caso {
        const char *testo;
        int colonna;
        bool crescente;
        const char *codici;
    };
    // Column 0 sorts by code, column 2 by total. Sorted by total downwards the rows fall into
    // groups 3, 2 and 1, and inside a group the codes still go upwards: AZ%X before AZIONARI. As a
    // wildcard "A_" would match AB_C and the AZ codes; as plain text it matches nothing.
    const Caso casi[] = {
        {"AZ", 0, true, "AZ%X|AZ'ON'E|AZIONARI"},
        {"az", 0, false, "AZIONARI|AZ'ON'E|AZ%X"},
        {"AZ'ON'", 0, true, "AZ'ON'E"}, // apostrophes
        {"AZ%", 0, true, "AZ%X"},       // typed wildcards are plain characters
        {"A_", 0, true, ""},
        {"AB_", 0, true, "AB_C"},
        {" B", 0, true, " BIANCA"}, // a leading blank counts
        {"", 0, true, " BIANCA|AB_C|AZ%X|AZ'ON'E|AZIONARI|BIANCA"},
        {"", 2, false, " BIANCA|BIANCA|AZ%X|AZIONARI|AB_C|AZ'ON'E"}, // by total down, then by code
        {"A", 2, true, "AB_C|AZ'ON'E|AZ%X|AZIONARI"},
    };
    for (const Caso &c : casi)
        EXPECT_EQ(elenco(QString::fromUtf8(c.testo), c.colonna, c.crescente), c.codici)
            << "'" << c.testo << "' " << c.colonna << (c.crescente ? " su" : " giu");
}

TEST(PulsantiCategorie, PerRigheETesto)
{
    struct Caso {
        long long righe;
        const char *testo;
        bool conferma, secondo;
        const char *testoSecondo; // "" leaves the caption
    };
    // With no rows, a typed text offers the insert and an empty one turns both buttons off. With
    // one row the confirm button needs a text as well, while with two it is on even without.
    const Caso casi[] = {
        {0, "NUOVA", false, true, "&INSERISCI"}, {0, "", false, false, ""},
        {1, "AZ", true, true, "&X SELEZIONA"},   {1, "", false, true, "&X SELEZIONA"},
        {2, "", true, true, "&X SELEZIONA"},     {5, "A", true, true, "&X SELEZIONA"},
    };
    for (const Caso &c : casi) {
        // Names the case in a failure message, since three separate checks follow for each.
        SCOPED_TRACE(std::to_string(c.righe) + " '" + c.testo + "'");
        const PulsantiCategorie p = AggiornaPulsantiCategorie(c.righe, QString::fromUtf8(c.testo));
        EXPECT_EQ(p.conferma, c.conferma);
        EXPECT_EQ(p.secondo, c.secondo);
        EXPECT_EQ(p.testoSecondo, QString::fromUtf8(c.testoSecondo));
    }
}

} // namespace
