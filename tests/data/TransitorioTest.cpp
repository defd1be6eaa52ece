/*
 * Runs the copy of a client's movements into a work table and checks which ones arrive. The
 * fixture seeds mandates whose holder rows differ, one movement or more for each, so the set of
 * movement codes read back tells which holder rule let a movement through. CreaTransitorio finds
 * its work table, source table and group in globals, which the tests set before the call, while
 * CopiaTransitorio gets them in a request and returns its counts. Further tests cover the category
 * filter, emptying against appending, the reporting of errors and the single commit.
 */
#include "data/Transitorio.h"
#include "AmbienteDati.h"
#include "ui/Avvisi.h"

#include <set>
#include <sqlite3.h>

using namespace nivaro;

namespace
{

using Codici = std::set<long long>;

// Client 1 and its mandates:
//   A  held in its own name                                   movements 1, 2 (2 on the last day), 7 (before)
//   B  held by client 2, linked through client 1             movement 3
//   D  client 1's own row linked through client 2            movement 4
//   E  held by client 1 and by client 3 linked through 1     movement 5 (reached twice)
//   G  held by client 1 and by the group's code 7            movement 6
//   H  client 1 and code 7, both rows linked through 2       movement 9
//   X  another client's mandate                              movement 8
// A and G hold a share product (category AZ), the others a bond product (OB).
class TransitorioTest : public testdati::AmbienteDati
{
  protected:
    void SetUp() override
    {
        AmbienteDati::SetUp();
        apri();
        esegui("INSERT INTO TabProdotti (Codice, Categoria) VALUES ('PA', 'AZ'), ('PB', 'OB')");
        esegui("INSERT INTO Mandati (ManMandato, ManProdotto) VALUES ('A', 'PA'), ('B', 'PB'), ('D', 'PB'), "
               "('E', 'PB'), ('G', 'PA'), ('H', 'PB'), ('X', 'PA')");
        // CoIntestato is 0 for a client holding in its own name, otherwise the code of the client
        // it is linked through: ('B', 2, 1) is client 2 linked through client 1.
        esegui(
            "INSERT INTO Cointestatari (CoMandato, CoCliente, CoIntestato) VALUES ('A', 1, 0), ('B', 2, 1), "
            "('D', 1, 2), ('D', 2, 0), ('E', 1, 0), ('E', 3, 1), ('G', 1, 0), ('G', 7, 0), ('H', 1, 2), "
            "('H', 7, 2), ('X', 5, 0)");
        // Movement 2 falls on the last day of the period and 7 on the day before the first, so a
        // wrong bound at either end changes the expected sets. Movement 8 has a good date and must
        // be left out by its holder alone.
        const struct {
            int codice;
            const char *mandato;
            long data;
        } movimenti[] = {
            {1, "A", testdati::giorno(10, 1, 2024)},  {2, "A", al},
            {3, "B", testdati::giorno(15, 1, 2024)},  {4, "D", testdati::giorno(15, 1, 2024)},
            {5, "E", testdati::giorno(15, 1, 2024)},  {6, "G", testdati::giorno(15, 1, 2024)},
            {7, "A", testdati::giorno(31, 12, 2023)}, {8, "X", testdati::giorno(15, 1, 2024)},
            {9, "H", testdati::giorno(15, 1, 2024)},
        };
        for (const auto &m : movimenti)
            esegui("INSERT INTO Movimenti (MovCodice, MovMandato, MovCausale, MovData, MovImporto) VALUES "
                   "(?, ?, "
                   "'VERS', ?, 100)",
                   {dao::Value(m.codice), dao::Value(m.mandato), dao::Value(m.data)});
        // Some tests point these globals at another table or group, and globals outlive a test, so
        // each test starts by setting them again.
        gTabMovTemp = "MovCliente";
        gCodCliente = 1;
        gCodSquadra = 0;
    }

    // A set hides order and repeats, so a movement present twice would look like one. Repeats are
    // checked through the insert counts instead. The table name is joined into the SQL because a
    // name cannot be bound as a parameter.
    Codici copiati(const QString &tabella = "MovCliente")
    {
        Codici c;
        dao::Recordset rs =
            gDbWork.openRecordset("SELECT MovCodice FROM " + tabella, dao::RecordsetType::Snapshot);
        for (; !rs.eof(); rs.moveNext())
            c.insert(rs.field(0).toLong());
        return c;
    }

    const long dal = testdati::giorno(1, 1, 2024);
    const long al = testdati::giorno(31, 3, 2024);
};

// Client 1 appears on D and H only in rows linked through client 2, so movements 4 and 9 need the
// marriage flag. With group 7 a mandate must also have a row for code 7, which leaves G and H:
// movement 6 without the flag, 6 and 9 with it.
TEST_F(TransitorioTest, GruppoEMarriage)
{
    const struct {
        const char *caso;
        std::int32_t squadra;
        std::uint8_t marriage;
        Codici attesi;
    } casi[] = {
        {"own and linked-holder mandates", 0, 0, {1, 2, 3, 5, 6}},
        {"marriage adds the client's linked rows", 0, 1, {1, 2, 3, 4, 5, 6, 9}},
        {"group: only mandates shared with its code", 7, 0, {6}},
        {"group with marriage", 7, 1, {6, 9}},
    };
    for (const auto &c : casi) {
        gCodSquadra = c.squadra;
        testsupport::ScriptedDialogs nessunBox;
        // The first argument, 1, empties the work table before copying, so no case sees the rows
        // of the one before.
        EXPECT_EQ(CreaTransitorio(1, c.marriage, dal, al, MostraAvviso), 0) << c.caso;
        EXPECT_EQ(copiati(), c.attesi) << c.caso;
        EXPECT_TRUE(nessunBox.boxes().empty()) << c.caso;
    }
}

// Movement 2 is dated on the last day of the period, so finding its row also shows that the upper
// bound is included.
TEST_F(TransitorioTest, RigheCopiateIntere)
{
    EXPECT_EQ(CreaTransitorio(1, 0, dal, al, MostraAvviso), 0);
    dao::Recordset rs =
        gDbWork.openRecordset("SELECT MovMandato, MovCausale, MovData, MovImporto FROM MovCliente "
                              "WHERE MovCodice = 2",
                              dao::RecordsetType::Snapshot);
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(rs.field(0), dao::Value("A"));
    EXPECT_EQ(rs.field(1), dao::Value("VERS"));
    EXPECT_EQ(rs.field(2).toLong(), al);
    EXPECT_EQ(rs.field(3).toDouble(), 100.0);
}

// The own-name rows bring 1, 2, 5 and 6, the linked-holder rows bring 3 and 5 again. Of six rows
// offered five go in, and the repeated 5 is counted as skipped instead of stopping the copy.
TEST_F(TransitorioTest, MovimentoRaggiuntoDueVolteCopiatoUnaVolta)
{
    RichiestaTransitorio r;
    r.tabella = "MovCliente";
    r.tabMovimenti = "Movimenti";
    r.cliente = 1;
    r.dal = dal;
    r.al = al;
    const dao::InsertCount n = CopiaTransitorio(gDbWork, r);
    EXPECT_EQ(n.inserted, 5);
    EXPECT_EQ(n.skipped, 1) << "movement 5 of E, once as holder and once as linked holder";
}

// The type is looked up in TabTipoEC and its category is compared with that of the mandate's
// product. AZ belongs to product PA, held by A and G, hence movements 1, 2 and 6. A type with no
// row, or whose category no product has, copies nothing and is no error. Lower-case "tutto" is not
// one of the free names, yet it finds the TUTTO row and so filters by AZ.
TEST_F(TransitorioTest, TipoEstrattoConto)
{
    esegui("INSERT INTO TabTipoEC (Codice, Categoria) VALUES ('L''AZIONARIO', 'AZ'), ('TUTTO', 'AZ'), "
           "('TUTTOX', 'AZ'), ('VUOTO', 'XX')");
    const Codici tutti{1, 2, 3, 5, 6};
    const struct {
        QString tipo;
        Codici attesi;
    } casi[] = {
        {"L'AZIONARIO", {1, 2, 6}},
        {"  L'AZIONARIO  ", {1, 2, 6}},
        {"", tutti},
        {"TUTTO", tutti},
        {"TUTTI", tutti},
        {"tutto", {1, 2, 6}},
        {"TUTTOX", {1, 2, 6}},
        {"TUTT", {}},
        {"VUOTO", {}},
    };
    for (const auto &c : casi) {
        // The other slots keep a free name, so reading the wrong index would copy every category
        // and fail the filtered cases.
        gTipoEC.fill("TUTTO");
        gTipoEC[4] = c.tipo;
        testsupport::ScriptedDialogs nessunBox;
        EXPECT_EQ(CreaTransitorio(1, 0, dal, al, MostraAvviso, 4), 0) << c.tipo.toStdString();
        EXPECT_EQ(copiati(), c.attesi) << c.tipo.toStdString();
        EXPECT_TRUE(nessunBox.boxes().empty());
    }
    gTipoEC[4] = "L'AZIONARIO";
    EXPECT_EQ(CreaTransitorio(1, 0, dal, al, MostraAvviso), 0) << "no index: every category";
    EXPECT_EQ(copiati(), tutti);
    // An index outside the array reaches the caller as an exception, not as a message box and a
    // return of 1.
    EXPECT_THROW(CreaTransitorio(1, 0, dal, al, MostraAvviso, 16), vb::RuntimeError);
}

TEST_F(TransitorioTest, SvuotamentoEPeriodoRovesciato)
{
    EXPECT_EQ(CreaTransitorio(1, 0, dal, al, MostraAvviso), 0);
    ASSERT_FALSE(copiati().empty());

    // The period is reversed, with its start one day after its end. That selects nothing and still
    // returns 0; the first argument alone decides whether the old rows go.
    EXPECT_EQ(CreaTransitorio(0, 0, al + 1, al, MostraAvviso), 0);
    EXPECT_EQ(copiati().size(), 5u) << "without emptying the table is left as it was";

    EXPECT_EQ(CreaTransitorio(1, 0, al + 1, al, MostraAvviso), 0);
    EXPECT_TRUE(copiati().empty());

    esegui("INSERT INTO MovCliente (MovCodice, MovMandato) VALUES (9000001, 'A')");
    // The period runs from 1 to 10 January, so movement 1, dated the 10th, is the only one of
    // client 1 inside it. Code 9000001 is not in Movimenti and can be there afterwards only if the
    // table was not emptied.
    EXPECT_EQ(CreaTransitorio(0, 0, dal, dal + 9, MostraAvviso), 0);
    EXPECT_EQ(copiati(), (Codici{1, 9000001})) << "appending keeps what the table holds";
}

TEST_F(TransitorioTest, TabellaDiLavoroScelta)
{
    gTabMovTemp = "MovCkPersCli";
    EXPECT_EQ(CreaTransitorio(1, 0, dal, al, MostraAvviso), 0);
    EXPECT_EQ(copiati("MovCkPersCli").size(), 5u);
    EXPECT_TRUE(copiati("MovCliente").empty());

    // The source table changes while the work table stays. Movement 50 is dated on the first day
    // of the period, so it also proves the lower bound is included, and its standing alone shows
    // that the earlier rows were emptied.
    gTabMovimenti = "Movimenti_AZ";
    esegui("INSERT INTO Movimenti_AZ (MovCodice, MovMandato, MovData) VALUES (50, 'A', ?)",
           {dao::Value(dal)});
    EXPECT_EQ(CreaTransitorio(1, 0, dal, al, MostraAvviso), 0);
    EXPECT_EQ(copiati("MovCkPersCli"), (Codici{50}));
}

TEST_F(TransitorioTest, ErroriSegnalatiConLaTabella)
{
    const struct {
        const char *caso;
        QString tabella;
        QString movimenti;
    } casi[] = {
        {"a table that is no movement work table", "Clienti", "Movimenti"},
        {"a movements table not in the list", "MovCliente", "Movimenti_XX"},
    };
    for (const auto &c : casi) {
        gTabMovTemp = c.tabella;
        gTabMovimenti = c.movimenti;
        testsupport::ScriptedDialogs box;
        box.answer(forms::vbOK);
        EXPECT_EQ(CreaTransitorio(1, 0, dal, al, MostraAvviso), 1) << c.caso;
        ASSERT_EQ(box.boxes().size(), 1u) << c.caso;
        // The message names the work table even when the movements table is the one refused.
        EXPECT_EQ(box.lastBox().prompt, "ERRORE NELLA GENERAZIONE DEL TRANSITORIO: " + c.tabella);
        EXPECT_EQ(box.lastBox().buttons, forms::vbOKOnly);
        EXPECT_EQ(box.lastBox().icon, 0);
        EXPECT_EQ(box.lastBox().title, forms::applicationTitle());
    }
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Clienti"), 0) << "nothing reached a table outside the list";

    // Here the name is accepted, as TabellaDiLavoroScelta shows, but the table is gone, so the
    // failure comes from the database and must be reported in the same way.
    gTabMovTemp = "MovCliente";
    gTabMovimenti = "Movimenti_AZ";
    esegui("DROP TABLE Movimenti_AZ");
    testsupport::ScriptedDialogs box;
    box.answer(forms::vbOK);
    EXPECT_EQ(CreaTransitorio(1, 0, dal, al, MostraAvviso), 1);
    EXPECT_EQ(box.lastBox().prompt, "ERRORE NELLA GENERAZIONE DEL TRANSITORIO: MovCliente");
}

// Only a repeated movement is skipped. Another refusal, here the trigger's, ends the run with a
// message and a return of 1, and movement 5, already copied by the first statement, stays.
TEST_F(TransitorioTest, UnRifiutoCheNonEChiaveFermaLaCopia)
{
    // Movement 3 reaches the table only through the second statement.
    esegui("CREATE TRIGGER MovCliente_rifiuto BEFORE INSERT ON MovCliente WHEN NEW.MovCodice = 3 BEGIN "
           "SELECT RAISE(ABORT, 'rifiutato'); END");
    testsupport::ScriptedDialogs box;
    box.answer(forms::vbOK);
    EXPECT_EQ(CreaTransitorio(1, 0, dal, al, MostraAvviso), 1);
    ASSERT_EQ(box.boxes().size(), 1u);
    EXPECT_EQ(box.lastBox().prompt, "ERRORE NELLA GENERAZIONE DEL TRANSITORIO: MovCliente");
    EXPECT_EQ(copiati(), (Codici{1, 2, 5, 6})) << "the first statement's rows stay, none of the second's";
}

TEST_F(TransitorioTest, EstrattoInUnaSolaScrittura)
{
    esegui("INSERT INTO MovCliente (MovCodice, MovMandato) VALUES (9000001, 'A')");
    int conferme = 0;
    sqlite3 *db = WorkspacePredefinito().handle();
    // The hook is set after the row above is inserted, so that commit is not counted. Its 0 lets
    // the commit go on; any other value would turn it into a rollback.
    sqlite3_commit_hook(
        db,
        [](void *n) {
            ++*static_cast<int *>(n);
            return 0;
        },
        &conferme);
    gCodSquadra = 0;
    EXPECT_EQ(CreaTransitorio(1, 1, dal, al, MostraAvviso), 0);
    // The hook holds the address of a local variable, so it must be removed before the test
    // returns.
    sqlite3_commit_hook(db, nullptr, nullptr);
    EXPECT_EQ(conferme, 1) << "emptying and both copies commit once";
    EXPECT_EQ(copiati().count(9000001), 0u);
    EXPECT_EQ(copiati(), (Codici{1, 2, 3, 4, 5, 6, 9}));
}

// The free names are compared whole and by case: "TUTT" is one character short, "TUTTOX" one too
// long, and "tutto" differs only in case.
TEST(TipoECTutto, Nomi)
{
    const struct {
        const char *nome;
        bool libero;
    } casi[] = {
        {"", true},      {"TUTTO", true},   {"TUTTI", true},   {"TUTT'", true}, {"tutto", false},
        {"TUTT", false}, {"TUTTOX", false}, {"AZIONI", false}, {"L'AZ", false},
    };
    for (const auto &c : casi)
        EXPECT_EQ(TipoECTutto(c.nome), c.libero) << c.nome;
}

} // namespace
