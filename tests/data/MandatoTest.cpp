/*
 * Checks that a Mandato loads one row of Mandati by its code, and that CreaTabProdExpo makes its
 * table when it is missing and leaves it alone when present. The code is set first with
 * plManMandato; ClsManLeggiMandato then fills what the getters return.
 */
#include "data/Mandato.h"
#include "AmbienteDati.h"
#include "data/TabProdExpo.h"

using namespace nivaro;
using testdati::giorno;

namespace
{

class MandatoTest : public testdati::AmbienteDati
{
  protected:
    void SetUp() override
    {
        AmbienteDati::SetUp();
        // M1 fills nearly every column and M2 has nulls after the product, so one insert serves
        // both halves of the reading test.
        esegui("INSERT INTO Mandati (ManMandato, ManProdotto, ManTipo, ManRata, ManRataImp, ManPeriodo,"
               " ManTipoPeriodo, ManNote, ManContraente, ManMappa, ManScadenza, ManChiuso)"
               " VALUES ('M1', ' P1 ', 'F', 12, 150.5, 3, 2, 'nota', 'ROSSI', 'R', ?, 'S'),"
               " ('M2', 'P2', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL)",
               {dao::Value(static_cast<long long>(giorno(31, 12, 2030)))});
        apri();
    }
};

TEST_F(MandatoTest, LetturaDellaRiga)
{
    Mandato m;
    // Spaces are dropped on both sides: this code finds M1, and the stored ' P1 ' comes back as
    // P1.
    m.plManMandato("  M1 ");
    m.ClsManLeggiMandato();
    EXPECT_EQ(m.pgManProdotto(), "P1");
    EXPECT_EQ(m.pgManTipo(), "F");
    EXPECT_EQ(m.pgManRata(), 12);
    EXPECT_DOUBLE_EQ(m.pgManRataImp(), 150.5);
    EXPECT_EQ(m.pgManPeriodo(), 3);
    EXPECT_EQ(m.pgManTipoPeriodo(), 2);
    EXPECT_EQ(m.pgManNote(), "nota");
    EXPECT_EQ(m.pgManContraente(), "ROSSI");
    EXPECT_EQ(m.pgManAssicurato(), "");
    EXPECT_EQ(m.pgManMappa(), "R");
    EXPECT_EQ(m.pgManScadenza(), giorno(31, 12, 2030));
    EXPECT_EQ(m.pgManChiuso(), "S");

    // Nulls: empty texts, zeros, and one blank for the closed flag.
    m.plManMandato("M2");
    m.ClsManLeggiMandato();
    EXPECT_EQ(m.pgManTipo(), "");
    EXPECT_EQ(m.pgManScadenza(), 0);
    EXPECT_EQ(m.pgManChiuso(), " ");

    // A code without a row after one with a row: everything empty.
    m.plManMandato("M1");
    // M1 is loaded again so that the object holds values the failed reading has to clear.
    m.ClsManLeggiMandato();
    m.plManMandato("NOPE");
    m.ClsManLeggiMandato();
    EXPECT_EQ(m.pgManProdotto(), "");
    EXPECT_EQ(m.pgManRata(), 0);
    EXPECT_DOUBLE_EQ(m.pgManRataImp(), 0);
    EXPECT_EQ(m.pgManScadenza(), 0);
    // A missing row gives an empty flag, while a null in a row that exists gives one blank.
    EXPECT_EQ(m.pgManChiuso(), "");
}

TEST_F(MandatoTest, CreaTabProdExpo)
{
    // Dropped first, so that the call really has to create it.
    esegui("DROP TABLE TabProdExpo");
    CreaTabProdExpo();
    ASSERT_TRUE(gDbDati.tableExists("TabProdExpo"));
    const auto campi = gDbDati.fields("TabProdExpo");
    ASSERT_EQ(campi.size(), 3u);
    EXPECT_EQ(campi[0].name, "Codice");
    EXPECT_EQ(campi[0].size, 4);
    EXPECT_EQ(campi[1].name, "Riga");
    EXPECT_TRUE(campi[1].required);
    EXPECT_EQ(campi[2].name, "Colonna");
    bool primaria = false;
    for (const auto &i : gDbDati.indexes("TabProdExpo"))
        primaria = primaria || (i.name == "primaria" && i.unique && i.fields == QStringList{"Riga"});
    EXPECT_TRUE(primaria);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM TabProdExpo"), 0);

    // Already there: nothing changes, nothing is shown.
    esegui("INSERT INTO TabProdExpo (Codice, Riga, Colonna) VALUES ('P1', 3, 4)");
    testsupport::ScriptedDialogs box;
    CreaTabProdExpo();
    EXPECT_EQ(conta("SELECT COUNT(*) FROM TabProdExpo"), 1);
    EXPECT_TRUE(box.boxes().empty());
}

} // namespace
