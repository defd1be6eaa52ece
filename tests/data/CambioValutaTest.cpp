/*
 * Checks the exchange rate found for a currency on a given day. Each test starts from a fresh
 * installation opened the program's way, adds its own rows to TabCambi, and calls CambioValuta.
 * The call answers twice: it returns the rate and leaves in gDataCambio the day of the row used,
 * or 99999 when no row supplied it. It can also change the table, since rows with a zero rate are
 * deleted during the lookup.
 */
#include "data/CambioValuta.h"
#include "AmbienteDati.h"

#include <vector>

using namespace nivaro;
using testdati::giorno;

namespace
{

class CambioValutaTest : public testdati::AmbienteDati
{
  protected:
    void SetUp() override
    {
        // The base set-up must come first: it creates the installation that apri opens.
        AmbienteDati::SetUp();
        apri();
    }
    void cambio(const char *moneta, long data, double valore)
    {
        esegui("INSERT INTO TabCambi (CmbMoneta, CmbData, CmbValore) VALUES (?, ?, ?)",
               {moneta, dao::Value(static_cast<long long>(data)), valore});
    }
};

TEST_F(CambioValutaTest, CodiciSenzaTabella)
{
    cambio("EUR", giorno(1, 1, 2001), 3); // never read for the euro
    const struct {
        const char *moneta;
        // The lire value is the one the base set-up puts in gCambioLire, not a row of the table.
        double atteso;
    } casi[] = {{"EUR", 1}, {"HEU", 1}, {" HEU ", 1}, {"", 1}, {"   ", 1}, {"LIT", 1936.27}};
    for (const auto &c : casi) {
        SCOPED_TRACE(c.moneta);
        // Reset before each call, so the 99999 checked below must have been written by this call
        // and not left by the one before.
        gDataCambio = 0;
        EXPECT_DOUBLE_EQ(CambioValuta(c.moneta, giorno(1, 6, 2001)), c.atteso);
        EXPECT_EQ(gDataCambio, 99999);
    }
}

TEST_F(CambioValutaTest, UltimoCambioFinoAllaData)
{
    cambio("USD", giorno(1, 1, 2001), 0.95);
    cambio("USD", giorno(1, 6, 2001), 0.88);
    // Day 2 is 1 January 1900. Such a row counts as no rate at all, so the case below expects 1
    // and not 1.6.
    cambio("CHF", 2, 1.6);
    const struct {
        const char *nome;
        const char *moneta;
        // A double, because the date may carry a time: noon on 1 June still takes that day's row,
        // 0.88.
        double data;
        double atteso;
        long dataCambio;
    } casi[] = {
        {.nome = "tra due righe",
         .moneta = "USD",
         .data = static_cast<double>(giorno(15, 3, 2001)),
         .atteso = 0.95,
         .dataCambio = giorno(1, 1, 2001)},
        {.nome = "il giorno stesso, con l'ora",
         .moneta = "USD",
         .data = giorno(1, 6, 2001) + 0.5,
         .atteso = 0.88,
         .dataCambio = giorno(1, 6, 2001)},
        {.nome = "prima della prima riga",
         .moneta = "USD",
         .data = static_cast<double>(giorno(31, 12, 2000)),
         .atteso = 1,
         .dataCambio = 99999},
        {.nome = "solo la riga del 1900",
         .moneta = "CHF",
         .data = static_cast<double>(giorno(1, 1, 2005)),
         .atteso = 1,
         .dataCambio = 99999},
        {.nome = "moneta senza righe",
         .moneta = "GBP",
         .data = static_cast<double>(giorno(1, 1, 2005)),
         .atteso = 1,
         .dataCambio = 99999},
        {.nome = "euro seguito da un blank",
         .moneta = "EUR ",
         .data = static_cast<double>(giorno(1, 1, 2005)),
         .atteso = 1,
         .dataCambio = 99999},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        EXPECT_DOUBLE_EQ(CambioValuta(c.moneta, c.data), c.atteso);
        EXPECT_EQ(gDataCambio, c.dataCambio);
    }
}

TEST_F(CambioValutaTest, CambioAZeroEliminato)
{
    cambio("USD", giorno(1, 1, 2001), 0.95);
    cambio("USD", giorno(1, 3, 2001), 0);
    // The zero of 1 March is the nearest row before 15 March. It is deleted and the search goes
    // back to 1 January, which leaves one row of the two.
    EXPECT_DOUBLE_EQ(CambioValuta("USD", giorno(15, 3, 2001)), 0.95);
    EXPECT_EQ(gDataCambio, giorno(1, 1, 2001));
    EXPECT_EQ(conta("SELECT COUNT(*) FROM TabCambi WHERE CmbMoneta = 'USD'"), 1);

    // Only zero rates: all go, and the answer is 1.
    cambio("JPY", giorno(1, 1, 2001), 0);
    cambio("JPY", giorno(1, 2, 2001), 0);
    EXPECT_DOUBLE_EQ(CambioValuta("JPY", giorno(15, 3, 2001)), 1);
    EXPECT_EQ(gDataCambio, 99999);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM TabCambi WHERE CmbMoneta = 'JPY'"), 0);
}

TEST_F(CambioValutaTest, TabellaMancanteMostraIlBoxEPoiErrore)
{
    esegui("DROP TABLE TabCambi");
    // The scripted answer must be in place before the call, which opens a box. After Cancel the
    // database error still reaches the caller.
    testsupport::ScriptedDialogs box;
    box.answer(forms::vbCancel);
    EXPECT_THROW(CambioValuta("USD", giorno(1, 1, 2005)), dao::Error);
    // ASSERT stops the test here if there is no box, since the lines below read the last one.
    ASSERT_EQ(box.boxes().size(), 1u);
    EXPECT_TRUE(box.lastBox().prompt.startsWith("ERRORE IN APERTURA ARCHIVIO CAMBI\n"));
    EXPECT_EQ(box.lastBox().title, "ERRORE APERTURA TABELLA");
}

} // namespace
