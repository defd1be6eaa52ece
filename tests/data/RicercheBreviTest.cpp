/*
 * Checks short lookups over appointments, visits, products, index dates and coupons against rows
 * inserted by the same test. The client is no argument of AzioneMese or DataUltimaVisita: they
 * depend on gCodCliente, so a test sets it before the call. DataUltimiIndici likewise takes a
 * setting from the file gPathIniSvr names.
 */
#include "data/RicercheBrevi.h"
#include "AmbienteDati.h"

using namespace nivaro;
using testdati::giorno;

namespace
{

class RicercheBreviTest : public testdati::AmbienteDati
{
  protected:
    void SetUp() override
    {
        AmbienteDati::SetUp();
        apri();
    }
    // Day and year are fixed, so month 3 is stored as 1/3/1900 and AzioneMese(3) has to find it by
    // month.
    void appuntamento(long cliente, int mese, const char *azione, const char *cancellato)
    {
        esegui("INSERT INTO Appuntamenti (ApCliente, ApData, ApAzione, ApDelete) VALUES (?, ?, ?, ?)",
               {dao::Value(static_cast<long long>(cliente)),
                dao::Value(static_cast<long long>(giorno(1, mese, 1900))), azione, cancellato});
    }
    void indice(const char *prodotto, long data)
    {
        esegui("INSERT INTO Indici (IndProdotto, IndData, IndValore, IndValoreMon) VALUES (?, ?, 1, 1)",
               {prodotto, dao::Value(static_cast<long long>(data))});
    }
};

TEST_F(RicercheBreviTest, AzioneMese)
{
    appuntamento(5, 3, "ZZ", "N");
    appuntamento(5, 3, "BB  ", "N");
    appuntamento(5, 3, "AA", "S");
    appuntamento(5, 4, " ", "N");
    appuntamento(6, 5, "CC", "N");
    gCodCliente = 5;
    // ZZ, inserted first, and AA, marked S, are both passed over; BB keeps its trailing blanks,
    // while April's lone blank reads as empty.
    EXPECT_EQ(AzioneMese(3), "BB  ");
    EXPECT_EQ(AzioneMese(4), "");
    EXPECT_EQ(AzioneMese(5), "");
    gCodCliente = 6;
    EXPECT_EQ(AzioneMese(5), "CC");
}

TEST_F(RicercheBreviTest, DataUltimaVisita)
{
    for (long d : {giorno(1, 2, 2004), giorno(1, 9, 2005)})
        esegui("INSERT INTO VisiteN (VsCliente, VsData) VALUES (5, ?)",
               {dao::Value(static_cast<long long>(d))});
    gCodCliente = 5;
    // Zero sets no upper limit. No visit by the date, no client or a missing table all give 0, not
    // an exception.
    EXPECT_EQ(DataUltimaVisita(0), giorno(1, 9, 2005));
    EXPECT_EQ(DataUltimaVisita(giorno(31, 12, 2004)), giorno(1, 2, 2004));
    EXPECT_EQ(DataUltimaVisita(giorno(31, 12, 2003)), 0);
    gCodCliente = 0;
    EXPECT_EQ(DataUltimaVisita(0), 0);
    gCodCliente = 5;
    esegui("DROP TABLE visite.VisiteN");
    EXPECT_EQ(DataUltimaVisita(0), 0);
}

TEST_F(RicercheBreviTest, DescrizioneEMonetaDelProdotto)
{
    // The quote of P'2 is doubled for SQL alone; the lookups take it plain, and NULL columns read
    // as empty.
    esegui("INSERT INTO TabProdotti (Codice, Descrizione, Moneta) VALUES ('P1', 'FONDO UNO', 'USD'), "
           "('P''2', NULL, NULL)");
    EXPECT_EQ(DescrizioneProdotto("P1"), "FONDO UNO");
    EXPECT_EQ(MonetaProdotto("P1"), "USD");
    EXPECT_EQ(DescrizioneProdotto("P'2"), "");
    EXPECT_EQ(MonetaProdotto("P'2"), "");
    EXPECT_EQ(DescrizioneProdotto("NOPE"), "");
}

TEST_F(RicercheBreviTest, DataUltimiIndici)
{
    indice("P1", 2);
    indice("P1", giorno(31, 3, 2006));
    indice("P2", giorno(30, 6, 2006));
    indice("P3", giorno(30, 9, 2006));
    indice("P1", 109574);
    esegui("INSERT INTO Mandati (ManMandato, ManProdotto) VALUES ('A', 'P1'), ('B', 'P2')");
    esegui("INSERT INTO Cointestatari (CoMandato, CoCliente, CoIntestato) VALUES ('A', 5, 0), ('B', 5, 0)");
    const long oggi = giorno(1, 1, 2011);
    const long data = giorno(31, 8, 2006);
    // At 31/8/2006 P3's 30/9 is too late, which leaves P2's 30/6. At day 1 no row qualifies, and
    // the answer is 2, the oldest date in the table.
    const struct {
        const char *nome;
        const char *valore;
        long cliente;
        long data;
        long atteso;
    } casi[] = {
        {.nome = "N: oggi", .valore = "N", .cliente = 5, .data = data, .atteso = oggi},
        {.nome = "vuoto: l'ultima data fino alla data",
         .valore = "",
         .cliente = 5,
         .data = data,
         .atteso = giorno(30, 6, 2006)},
        {.nome = "nessuna riga prima della data", .valore = "", .cliente = 5, .data = 1, .atteso = 2},
        {.nome = "T senza cliente", .valore = "T", .cliente = 0, .data = data, .atteso = giorno(30, 6, 2006)},
        {.nome = "T con cliente: nessuna riga prima", .valore = "T", .cliente = 5, .data = 1, .atteso = 2},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(CalcolaDataUltimiIndici(gDbWork, gDbIndici, c.valore, c.cliente, c.data, oggi), c.atteso);
    }
    // With "T" the oldest of the latest dates of the client's mandates, when earlier. P1 carries a
    // manual row, so its latest date is 31/12/2199 and P2's 30/06 is the one that counts.
    esegui("DELETE FROM Indici WHERE IndData = 109574");
    // P1 now ends at 31/3 and P2 at 30/6, so the older, 31/3, wins; P3's 30/9 belongs to no
    // mandate of the client.
    EXPECT_EQ(CalcolaDataUltimiIndici(gDbWork, gDbIndici, "T", 5, giorno(31, 12, 2006), oggi),
              giorno(31, 3, 2006));
    // The shared recordset keeps its index.
    EXPECT_EQ(gRsIndici.index(), "primaria");
}

TEST_F(RicercheBreviTest, DataUltimiIndiciDalFileIni)
{
    indice("P1", giorno(31, 3, 2006));
    // The text after the semicolon is dropped, so N gives today; the empty setting gives the last
    // date up to the one passed.
    gPathIniSvr = fx->dir.write("svr.ini", "[PARAMETRI]\r\nUltIndOggi=N ; oggi\r\n");
    EXPECT_EQ(DataUltimiIndici(giorno(31, 8, 2006)), vb::Today().day());
    gPathIniSvr = fx->dir.write("svr.ini", "[PARAMETRI]\r\nUltIndOggi=\r\n");
    EXPECT_EQ(DataUltimiIndici(giorno(31, 8, 2006)), giorno(31, 3, 2006));
    gPathIniSvr.clear();
}

TEST_F(RicercheBreviTest, ContaCedole)
{
    EXPECT_EQ(ContaCedole("M'1"), 0);
    esegui("INSERT INTO Cedole (CeMandato, CeData) VALUES ('M''1', 1), ('M''1', 2)");
    // Two rows match, but only a result above zero is required, not the exact number.
    EXPECT_GT(ContaCedole("M'1"), 0);
}

} // namespace
