// The schema as the program sees it through the database layer: the fifty linked names reached
// from the work database handle, field types and widths, named indexes and the mandate seek.
#include "Archivi.h"

#include "platform/dao/Dao.h"

#include <gtest/gtest.h>

using namespace nivaro::tools;
using namespace testtools;

namespace
{

// Checks that the work database alone is enough to reach the tables of the other three files
// through the DAO layer. For each test SetUp opens the work database in a workspace and attaches
// the other files there under their roles. The tests then go through work only: they ask locate
// for the database that holds a table, or open a recordset or run a statement on the plain table
// name.
class SchemaDao : public InstallazioneDiSuite
{
  protected:
    void SetUp() override
    {
        work = ws.openWork(s_p->dbWork());
        ws.attach(dao::Role::Dati, s_p->dbDati());
        ws.attach(dao::Role::Visite, s_p->dbVisite());
        ws.attach(dao::Role::Indici, s_p->dbIndici());
    }

    dao::Workspace ws;
    // Declared after ws and so destroyed before it: the handle goes while its workspace still
    // exists.
    dao::Database work;
};

TEST_F(SchemaDao, OgniNomeCollegatoDalDatabaseDiLavoro)
{
    std::vector<std::pair<QString, dao::Role>> collegati;
    for (const QString &t : kCollegateOperativo)
        collegati.emplace_back(t, dao::Role::Dati);
    for (const QString &t : kCollegateVisite)
        collegati.emplace_back(t, dao::Role::Visite);
    collegati.emplace_back("Indici", dao::Role::Indici);
    ASSERT_EQ(collegati.size(), 50u);

    for (const auto &[nome, ruolo] : collegati) {
        SCOPED_TRACE(nome.toStdString());
        const dao::Database dove = work.locate(nome);
        ASSERT_TRUE(dove.isValid());
        EXPECT_EQ(dove.role(), ruolo);
        dao::Recordset rs = work.openRecordset(nome);
        EXPECT_GT(rs.fieldCount(), 0);
    }
}

TEST_F(SchemaDao, TipiELarghezzeLetti)
{
    const struct {
        const char *tabella, *campo;
        dao::FieldType tipo;
        int larghezza; // text only
    } casi[] = {
        {"Clienti", "CliCodice", dao::FieldType::Long, 0},
        {"Clienti", "CliRagsoc", dao::FieldType::Text, 35},
        {"Clienti", "CliNote", dao::FieldType::Memo, 0},
        {"Clienti", "CliNatoIl", dao::FieldType::Double, 0},
        {"Mandati", "ManMandato", dao::FieldType::Text, 21},
        {"Movimenti", "MovData", dao::FieldType::Double, 0},
        {"TabCausali", "Codice", dao::FieldType::Text, 5},
        {"TabProdExpo", "Codice", dao::FieldType::Text, 4},
        {"Indici", "IndMoneta", dao::FieldType::Text, 3},
        {"VisiteN", "VsTipoElenco", dao::FieldType::Text, 30},
        {"PrtTesta", "TCampo17", dao::FieldType::Text, 255},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(QString("%1.%2").arg(c.tabella, c.campo).toStdString());
        const std::vector<dao::FieldInfo> campi = work.locate(c.tabella).fields(c.tabella);
        const auto it = std::find_if(campi.begin(), campi.end(),
                                     [&](const dao::FieldInfo &f) { return f.name == c.campo; });
        // A missing field ends the test here, before the end iterator could be read.
        ASSERT_NE(it, campi.end());
        EXPECT_EQ(it->type, c.tipo);
        if (c.tipo == dao::FieldType::Text) {
            EXPECT_EQ(it->size, c.larghezza);
        }
    }
    const auto movimenti = work.locate("Movimenti").indexes("Movimenti");
    QStringList nomi;
    for (const dao::IndexInfo &i : movimenti)
        nomi << i.name;
    // Sorted, so that the order in which the layer lists the indexes does not matter. The names
    // come bare here, while in the file they carry the table name, as in Movimenti_PerMandato.
    nomi.sort();
    EXPECT_EQ(nomi, (QStringList{"PerMandato", "primaria"}));
}

// The first movement of a mandate is reached with the key (mandate, 0, " ", 0) and ">=".
TEST_F(SchemaDao, PrimoMovimentoDiUnMandato)
{
    work.execute(
        "INSERT INTO Movimenti (MovCodice, MovMandato, MovCausale, MovData) VALUES "
        "(1, 'A1', '001', 45000), (2, 'B2', '002', 45100), (3, 'B2', '001', 45050), (4, 'C3', '001', 44000)");
    dao::Recordset rs = work.openRecordset("Movimenti");
    rs.setIndex("PerMandato");
    // PerMandato orders by mandate, date, causal and code, so B2 holds movement 3 (45050) before
    // movement 2 (45100). Date 0 sorts before both and the seek stops on 3, although 2 was
    // inserted first. The lower-case b2 must find B2.
    rs.seek(">=", {dao::Value("b2"), dao::Value(0), dao::Value(" "), dao::Value(0)});
    ASSERT_FALSE(rs.noMatch());
    EXPECT_EQ(rs.field("MovCodice").toLong(), 3);
    // No mandate B3 exists: ">=" goes on to the next key, C3, and still counts as a match. A
    // caller must therefore compare the mandate of the row it lands on.
    rs.seek(">=", {dao::Value("B3"), dao::Value(0), dao::Value(" "), dao::Value(0)});
    ASSERT_FALSE(rs.noMatch());
    EXPECT_EQ(rs.field("MovMandato").toString(), "C3");
}

} // namespace
