/*
 * Checks which price the index lookups choose for a product on a date. Each case of the main test
 * fills Indici with a few rows, calls ValoreIndice and compares three results: the value returned,
 * the euro value left in gValoreIndice, and the number of rows remaining, since a lookup deletes
 * the zero rows it meets. The other tests cover the position of the shared recordset after a
 * lookup and the two narrower functions, for the manual price and for the next later one.
 */
#include "data/ValoreIndice.h"
#include "AmbienteDati.h"

#include <vector>

using namespace nivaro;
using testdati::giorno;

namespace
{

// The returned value comes from valoreMon and gValoreIndice from valoreEuro. Most cases that find
// a price make the two differ, so that swapping them would show.
struct Riga {
    const char *prodotto;
    long data;
    double valoreMon;
    double valoreEuro;
};

// righeRimaste counts P1 alone, so cases about other products expect 0 even though their own rows
// are still in the table.
struct Caso {
    const char *nome;
    std::vector<Riga> righe;
    const char *prodotto;
    long data;
    int decimali;
    double atteso;
    double attesoEuro;      // gValoreIndice afterwards
    long long righeRimaste; // rows of P1 left in Indici
};

// Days are counted from 30/12/1899, so 2 is 1/1/1900 and 109574 is 31/12/2199. A row on the first
// date never serves as a price here; a row on the second is the manual price, which goes before
// the dated ones.
const long k1900 = 2;
const long k2199 = 109574;

class ValoreIndiceTest : public testdati::AmbienteDati
{
  protected:
    void SetUp() override
    {
        AmbienteDati::SetUp();
        esegui("INSERT INTO TabCategorie (Codice, Tipo) VALUES ('AZ', 'N'), ('IMM', 'S')");
        // P0 and P1 are ordinary products. NOI, through its own flag, and CASA, through the Tipo
        // of its category, are worth 1 whatever Indici holds.
        esegui(
            "INSERT INTO TabProdotti (Codice, Categoria, NoIndici) VALUES ('P0', 'AZ', 0), ('P1', 'AZ', 0),"
            " ('NOI', 'AZ', 1), ('CASA', 'IMM', 0)");
        apri();
    }

    // The INSERT names IndValore, the euro value, before IndValoreMon, the reverse of the order in
    // Riga, so the last two values are crossed on purpose.
    void scrivi(const std::vector<Riga> &righe)
    {
        for (const Riga &r : righe)
            esegui("INSERT INTO Indici (IndProdotto, IndData, IndValore, IndValoreMon) VALUES (?, ?, ?, ?)",
                   {r.prodotto, dao::Value(static_cast<long long>(r.data)), r.valoreEuro, r.valoreMon});
    }
};

// The cases fix the order of choice. A blank product gives 0 and a product without indices gives
// 1. Then come the manual row, the latest row up to the date, the first row after it, and finally
// 1 when none serves. With 2.5 on 10/3/2005 and a manual 3.1, the answer is 3.1 for 15/3/2005 and
// for 1/1/2004 alike.
TEST_F(ValoreIndiceTest, RegolaDiPrecedenza)
{
    // Some cases part the two values or the rows from the plain rule. A stored 999999 is returned
    // as 1 while the euro value stays 999999. A manual row at 0 gives 1 but leaves its euro value,
    // 5. A later price of 0.001 rounds to 0 and is returned as 0, and its row stays, because only
    // a stored zero is deleted. In the P0 case the nearest earlier row belongs to another product
    // and must not be taken.
    const std::vector<Caso> casi = {
        {.nome = "prodotto di soli blank",
         .righe = {},
         .prodotto = "   ",
         .data = giorno(1, 1, 2005),
         .decimali = 2,
         .atteso = 0,
         .attesoEuro = 0,
         .righeRimaste = 0},
        {.nome = "NoIndici 1 prima del prezzo manuale",
         .righe = {{"NOI", k2199, 5.25, 5.25}},
         .prodotto = "NOI",
         .data = giorno(1, 1, 2005),
         .decimali = 2,
         .atteso = 1,
         .attesoEuro = 1,
         .righeRimaste = 0},
        {.nome = "categoria di Tipo S",
         .righe = {{"CASA", giorno(1, 1, 2005), 80, 80}},
         .prodotto = "CASA",
         .data = giorno(1, 1, 2006),
         .decimali = 2,
         .atteso = 1,
         .attesoEuro = 1,
         .righeRimaste = 0},
        {.nome = "manuale del 31/12/2199 prima di tutto",
         .righe = {{"P1", k1900, 7, 7}, {"P1", giorno(10, 3, 2005), 2.5, 2.4}, {"P1", k2199, 3.1, 3.0}},
         .prodotto = "P1",
         .data = giorno(15, 3, 2005),
         .decimali = 2,
         .atteso = 3.1,
         .attesoEuro = 3.0,
         .righeRimaste = 3},
        {.nome = "manuale anche prima di ogni riga datata",
         .righe = {{"P1", giorno(10, 3, 2005), 2.5, 2.4}, {"P1", k2199, 3.1, 3.0}},
         .prodotto = "P1",
         .data = giorno(1, 1, 2004),
         .decimali = 2,
         .atteso = 3.1,
         .attesoEuro = 3.0,
         .righeRimaste = 2},
        {.nome = "prima riga dopo la data",
         .righe = {{"P1", k1900, 7, 7}, {"P1", giorno(10, 3, 2005), 2.5, 2.4}},
         .prodotto = "P1",
         .data = giorno(1, 1, 2004),
         .decimali = 2,
         .atteso = 2.5,
         .attesoEuro = 2.4,
         .righeRimaste = 2},
        {.nome = "ultima riga fino alla data",
         .righe = {{"P1", k1900, 7, 7}, {"P1", giorno(10, 3, 2005), 2.5, 2.4}},
         .prodotto = "P1",
         .data = giorno(15, 3, 2005),
         .decimali = 2,
         .atteso = 2.5,
         .attesoEuro = 2.4,
         .righeRimaste = 2},
        {.nome = "solo la riga d'ordine del 1900",
         .righe = {{"P1", k1900, 7, 7}},
         .prodotto = "P1",
         .data = giorno(1, 1, 2005),
         .decimali = 2,
         .atteso = 1,
         .attesoEuro = 0,
         .righeRimaste = 1},
        {.nome = "riga a zero eliminata, vale la precedente",
         .righe = {{"P1", giorno(1, 2, 2005), 0, 0}, {"P1", giorno(1, 1, 2005), 4, 3.9}},
         .prodotto = "P1",
         .data = giorno(15, 2, 2005),
         .decimali = 2,
         .atteso = 4,
         .attesoEuro = 3.9,
         .righeRimaste = 1},
        {.nome = "riga successiva a zero eliminata, vale la seguente",
         .righe = {{"P1", giorno(1, 2, 2005), 0, 0}, {"P1", giorno(1, 3, 2005), 6, 5.5}},
         .prodotto = "P1",
         .data = giorno(1, 1, 2005),
         .decimali = 2,
         .atteso = 6,
         .attesoEuro = 5.5,
         .righeRimaste = 1},
        {.nome = "arrotondamento a 2 decimali",
         .righe = {{"P1", giorno(1, 1, 2005), 12.3456, 12.3456}},
         .prodotto = "P1",
         .data = giorno(1, 6, 2005),
         .decimali = 2,
         .atteso = 12.35,
         .attesoEuro = 12.35,
         .righeRimaste = 1},
        {.nome = "arrotondamento a 3 decimali",
         .righe = {{"P1", giorno(1, 1, 2005), 12.3456, 12.3456}},
         .prodotto = "P1",
         .data = giorno(1, 6, 2005),
         .decimali = 3,
         .atteso = 12.346,
         .attesoEuro = 12.346,
         .righeRimaste = 1},
        {.nome = "999999 vale 1",
         .righe = {{"P1", giorno(1, 1, 2005), 999999, 999999}},
         .prodotto = "P1",
         .data = giorno(1, 6, 2005),
         .decimali = 2,
         .atteso = 1,
         .attesoEuro = 999999,
         .righeRimaste = 1},
        {.nome = "prodotto vicino trovato dal Seek <=",
         .righe = {{"P0", giorno(1, 1, 2010), 9, 9}, {"P1", giorno(1, 1, 2011), 2.75, 2.7}},
         .prodotto = "P1",
         .data = giorno(1, 6, 2010),
         .decimali = 2,
         .atteso = 2.75,
         .attesoEuro = 2.7,
         .righeRimaste = 1},
        {.nome = "successivo che arrotonda a 0: 0 senza ripetere",
         .righe = {{"P1", giorno(1, 1, 2011), 0.001, 0.001}},
         .prodotto = "P1",
         .data = giorno(1, 6, 2010),
         .decimali = 2,
         .atteso = 0,
         .attesoEuro = 0,
         .righeRimaste = 1},
        {.nome = "manuale a 0: nessun prezzo, euro del manuale",
         .righe = {{"P1", k2199, 0, 5}},
         .prodotto = "P1",
         .data = giorno(1, 6, 2010),
         .decimali = 2,
         .atteso = 1,
         .attesoEuro = 5,
         .righeRimaste = 1},
        {.nome = "nessuna riga",
         .righe = {},
         .prodotto = "P1",
         .data = giorno(1, 6, 2010),
         .decimali = 2,
         .atteso = 1,
         .attesoEuro = 0,
         .righeRimaste = 0},
        {.nome = "prodotto fuori catalogo cercato negli indici",
         .righe = {{"ZZ9", giorno(1, 1, 2005), 1.5, 1.5}},
         .prodotto = "ZZ9",
         .data = giorno(1, 1, 2006),
         .decimali = 2,
         .atteso = 1.5,
         .attesoEuro = 1.5,
         .righeRimaste = 0},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        // Rows left by one case, a manual price above all, would decide the next one.
        esegui("DELETE FROM Indici");
        scrivi(c.righe);
        gDecimali = static_cast<std::int16_t>(c.decimali);
        // No case expects -7, so a path that forgets to set gValoreIndice fails even where 0 is
        // expected.
        gValoreIndice = -7;
        EXPECT_DOUBLE_EQ(ValoreIndice(QString::fromUtf8(c.prodotto), c.data), c.atteso);
        EXPECT_DOUBLE_EQ(gValoreIndice, c.attesoEuro);
        EXPECT_EQ(conta("SELECT COUNT(*) FROM Indici WHERE IndProdotto = 'P1'"), c.righeRimaste);
    }
}

// The date lies between the two rows, so the earlier one gives the price. The recordset must still
// stand on it afterwards, so that its other fields can be read without a new search.
TEST_F(ValoreIndiceTest, LasciaIlRecordsetSullaRigaUsata)
{
    scrivi({{"P1", giorno(1, 1, 2005), 4, 4}, {"P1", giorno(1, 2, 2005), 5, 5}});
    EXPECT_DOUBLE_EQ(ValoreIndice("P1", giorno(15, 1, 2005)), 4);
    EXPECT_EQ(gRsIndici.field("IndData").toLong(), giorno(1, 1, 2005));
}

TEST_F(ValoreIndiceTest, IndiceManualeEIndiceSuccessivo)
{
    scrivi({{"P1", giorno(1, 1, 2005), 4, 3.5}, {"P1", k2199, 6.125, 6}});
    // 6.125 is exact in binary, so this pins the rounding of halves: away from zero to 6.13, where
    // rounding to even would give 6.12.
    EXPECT_DOUBLE_EQ(IndiceManuale("P1"), 6.13);
    EXPECT_DOUBLE_EQ(gValoreIndice, 6);
    EXPECT_DOUBLE_EQ(IndiceManuale("  "), 0);
    EXPECT_DOUBLE_EQ(gValoreIndice, 0);

    // The manual row is never a later price.
    gValoreIndice = -1;
    // With no later row the function returns kNessunIndice and leaves gValoreIndice alone, unlike
    // IndiceManuale, which sets it to 0 for a blank product.
    EXPECT_DOUBLE_EQ(IndiceSuccessivo("P1", giorno(1, 6, 2005)), kNessunIndice);
    EXPECT_DOUBLE_EQ(gValoreIndice, -1);
    // Day 0 comes before every row, so the first dated one, of 1/1/2005, is the answer.
    EXPECT_DOUBLE_EQ(IndiceSuccessivo("P1", 0), 4);
    EXPECT_DOUBLE_EQ(gValoreIndice, 3.5);
}

} // namespace
