/*
 * Checks how two combo boxes are filled from TabTipiMand and TabBuoCat. A table found empty yields
 * a default list, while a table with rows of its own is listed as it stands. The fixture empties
 * both tables before apri(), so each test starts from the defaults or inserts the rows it needs.
 */
#include "ui/TipiMandato.h"
#include "data/AmbienteDati.h"

#include <QComboBox>

using namespace nivaro;

namespace
{

class TipiMandatoTest : public testdati::AmbienteDati
{
  protected:
    void SetUp() override
    {
        AmbienteDati::SetUp();
        esegui("DELETE FROM TabTipiMand");
        esegui("DELETE FROM TabBuoCat");
        apri();
    }
};

TEST_F(TipiMandatoTest, TipiPredefinitiInTabellaVuota)
{
    QComboBox combo;
    CaricaTipiMandato(combo);
    ASSERT_EQ(combo.count(), 9);
    EXPECT_EQ(combo.itemText(0), "");
    EXPECT_EQ(combo.itemData(0).toInt(), -1);
    QStringList testi;
    for (int i = 1; i < combo.count(); ++i)
        testi << combo.itemText(i);
    // The description is padded to 20 characters, here 5 plus 15, and two numbers follow. The item
    // data repeats the first of them, so this row carries 0 and the next one 3.
    EXPECT_TRUE(testi.contains("F-FONDO" + QString(15, ' ') + " 0 10"));
    EXPECT_TRUE(testi.contains("R-VUDUDODI" + QString(12, ' ') + " 3 7"));
    for (int i = 1; i < combo.count(); ++i)
        EXPECT_EQ(combo.itemData(i).toInt(), combo.itemText(i).section(' ', -2, -2).toInt()) << i;

    // A second load replaces the entries and adds no further default rows to the table.
    CaricaTipiMandato(combo);
    EXPECT_EQ(combo.count(), 9);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM TabTipiMand"), 8);
}

TEST_F(TipiMandatoTest, UnaRigaBastaENullValeZero)
{
    esegui("INSERT INTO TabTipiMand (Codice, Descrizione, Tipo, Colonna) VALUES"
           " ('Q', 'UNA DESCRIZIONE PIU LUNGA DI VENTI', NULL, NULL)");
    QComboBox combo;
    CaricaTipiMandato(combo);
    ASSERT_EQ(combo.count(), 2);
    // The cut at 20 characters falls just after the space following PIU, which is why two spaces
    // precede the first 0.
    EXPECT_EQ(combo.itemText(1), "Q-UNA DESCRIZIONE PIU  0 0");
    EXPECT_EQ(combo.itemData(1).toInt(), 0);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM TabTipiMand"), 1);
}

TEST_F(TipiMandatoTest, ClassiDiRischio)
{
    QComboBox combo;
    CaricaBuoniCattivi(combo);
    ASSERT_EQ(combo.count(), 10);
    EXPECT_EQ(combo.itemText(0), "0-DA ESCLUDERE");
    EXPECT_EQ(combo.itemText(9), "9-Ripartito");
    CaricaBuoniCattivi(combo);
    EXPECT_EQ(combo.count(), 10);

    esegui("DELETE FROM TabBuoCat");
    esegui("INSERT INTO TabBuoCat (Codice, Descrizione) VALUES ('4', 'Polizze vita rivalutabili oltre')");
    CaricaBuoniCattivi(combo);
    ASSERT_EQ(combo.count(), 1);
    // Here the description is cut at 25 characters, and no blank entry comes first.
    EXPECT_EQ(combo.itemText(0), "4-Polizze vita rivalutabili");
}

TEST_F(TipiMandatoTest, TabellaMancante)
{
    esegui("DROP TABLE TabTipiMand");
    testsupport::ScriptedDialogs box;
    box.onModal("nivaro::InfVelta", [](QDialog &) { return 0; });
    box.answer(forms::vbOK);
    QComboBox combo;
    CaricaTipiMandato(combo);
    // Only the blank first entry is left.
    EXPECT_EQ(combo.count(), 1);
    ASSERT_EQ(box.boxes().size(), 1u);
    EXPECT_EQ(box.lastBox().prompt,
              "ATTENZIONE: non esiste la tabella dei Tipi Mandato\nContattare VELTA sas");
    EXPECT_EQ(box.modalsShown(), std::vector<QString>{"nivaro::InfVelta"});
    EXPECT_FALSE(gDbDati.tableExists("TabTipiMand"));
}

} // namespace
