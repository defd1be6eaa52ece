#include "data/ValoreIndice.h"
#include "AmbienteDati.h"

#include <vector>

using namespace nivaro;
using testdati::giorno;

namespace
{

struct Riga {
    const char *prodotto;
    long data;
    double valoreMon;
    double valoreEuro;
};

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

const long k1900 = 2;
const long k2199 = 109574;

class ValoreIndiceTest : public testdati::AmbienteDati
{
  protected:
    void SetUp() override
    {
        AmbienteDati::SetUp();
        esegui("INSERT INTO TabCategorie (Codice, Tipo) VALUES ('AZ', 'N'), ('IMM', 'S')");
        esegui(
            "INSERT INTO TabProdotti (Codice, Categoria, NoIndici) VALUES ('P0', 'AZ', 0), ('P1', 'AZ', 0),"
            " ('NOI', 'AZ', 1), ('CASA', 'IMM', 0)");
        apri();
    }

    void scrivi(const std::vector<Riga> &righe)
    {
        for (const Riga &r : righe)
            esegui("INSERT INTO Indici (IndProdotto, IndData, IndValore, IndValoreMon) VALUES (?, ?, ?, ?)",
                   {r.prodotto, dao::Value(static_cast<long long>(r.data)), r.valoreEuro, r.valoreMon});
    }
};

TEST_F(ValoreIndiceTest, RegolaDiPrecedenza)
{
    const std::vector<Caso> casi = {
        {"prodotto di soli blank", {}, "   ", giorno(1, 1, 2005), 2, 0, 0, 0},
        {"NoIndici 1 prima del prezzo manuale",
         {{"NOI", k2199, 5.25, 5.25}},
         "NOI",
         giorno(1, 1, 2005),
         2,
         1,
         1,
         0},
        {"categoria di Tipo S",
         {{"CASA", giorno(1, 1, 2005), 80, 80}},
         "CASA",
         giorno(1, 1, 2006),
         2,
         1,
         1,
         0},
        {"manuale del 31/12/2199 prima di tutto",
         {{"P1", k1900, 7, 7}, {"P1", giorno(10, 3, 2005), 2.5, 2.4}, {"P1", k2199, 3.1, 3.0}},
         "P1",
         giorno(15, 3, 2005),
         2,
         3.1,
         3.0,
         3},
        {"manuale anche prima di ogni riga datata",
         {{"P1", giorno(10, 3, 2005), 2.5, 2.4}, {"P1", k2199, 3.1, 3.0}},
         "P1",
         giorno(1, 1, 2004),
         2,
         3.1,
         3.0,
         2},
        {"prima riga dopo la data",
         {{"P1", k1900, 7, 7}, {"P1", giorno(10, 3, 2005), 2.5, 2.4}},
         "P1",
         giorno(1, 1, 2004),
         2,
         2.5,
         2.4,
         2},
        {"ultima riga fino alla data",
         {{"P1", k1900, 7, 7}, {"P1", giorno(10, 3, 2005), 2.5, 2.4}},
         "P1",
         giorno(15, 3, 2005),
         2,
         2.5,
         2.4,
         2},
        {"solo la riga d'ordine del 1900", {{"P1", k1900, 7, 7}}, "P1", giorno(1, 1, 2005), 2, 1, 0, 1},
        {"riga a zero eliminata, vale la precedente",
         {{"P1", giorno(1, 2, 2005), 0, 0}, {"P1", giorno(1, 1, 2005), 4, 3.9}},
         "P1",
         giorno(15, 2, 2005),
         2,
         4,
         3.9,
         1},
        {"riga successiva a zero eliminata, vale la seguente",
         {{"P1", giorno(1, 2, 2005), 0, 0}, {"P1", giorno(1, 3, 2005), 6, 5.5}},
         "P1",
         giorno(1, 1, 2005),
         2,
         6,
         5.5,
         1},
        {"arrotondamento a 2 decimali",
         {{"P1", giorno(1, 1, 2005), 12.3456, 12.3456}},
         "P1",
         giorno(1, 6, 2005),
         2,
         12.35,
         12.35,
         1},
        {"arrotondamento a 3 decimali",
         {{"P1", giorno(1, 1, 2005), 12.3456, 12.3456}},
         "P1",
         giorno(1, 6, 2005),
         3,
         12.346,
         12.346,
         1},
        {"999999 vale 1",
         {{"P1", giorno(1, 1, 2005), 999999, 999999}},
         "P1",
         giorno(1, 6, 2005),
         2,
         1,
         999999,
         1},
        {"prodotto vicino trovato dal Seek <=",
         {{"P0", giorno(1, 1, 2010), 9, 9}, {"P1", giorno(1, 1, 2011), 2.75, 2.7}},
         "P1",
         giorno(1, 6, 2010),
         2,
         2.75,
         2.7,
         1},
        {"successivo che arrotonda a 0: 0 senza ripetere",
         {{"P1", giorno(1, 1, 2011), 0.001, 0.001}},
         "P1",
         giorno(1, 6, 2010),
         2,
         0,
         0,
         1},
        {"manuale a 0: nessun prezzo, euro del manuale",
         {{"P1", k2199, 0, 5}},
         "P1",
         giorno(1, 6, 2010),
         2,
         1,
         5,
         1},
        {"nessuna riga", {}, "P1", giorno(1, 6, 2010), 2, 1, 0, 0},
        {"prodotto fuori catalogo cercato negli indici",
         {{"ZZ9", giorno(1, 1, 2005), 1.5, 1.5}},
         "ZZ9",
         giorno(1, 1, 2006),
         2,
         1.5,
         1.5,
         0},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        esegui("DELETE FROM Indici");
        scrivi(c.righe);
        gDecimali = static_cast<std::int16_t>(c.decimali);
        gValoreIndice = -7;
        EXPECT_DOUBLE_EQ(ValoreIndice(QString::fromUtf8(c.prodotto), c.data), c.atteso);
        EXPECT_DOUBLE_EQ(gValoreIndice, c.attesoEuro);
        EXPECT_EQ(conta("SELECT COUNT(*) FROM Indici WHERE IndProdotto = 'P1'"), c.righeRimaste);
    }
}

TEST_F(ValoreIndiceTest, LasciaIlRecordsetSullaRigaUsata)
{
    scrivi({{"P1", giorno(1, 1, 2005), 4, 4}, {"P1", giorno(1, 2, 2005), 5, 5}});
    EXPECT_DOUBLE_EQ(ValoreIndice("P1", giorno(15, 1, 2005)), 4);
    EXPECT_EQ(gRsIndici.field("IndData").toLong(), giorno(1, 1, 2005));
}

TEST_F(ValoreIndiceTest, IndiceManualeEIndiceSuccessivo)
{
    scrivi({{"P1", giorno(1, 1, 2005), 4, 3.5}, {"P1", k2199, 6.125, 6}});
    EXPECT_DOUBLE_EQ(IndiceManuale("P1"), 6.13);
    EXPECT_DOUBLE_EQ(gValoreIndice, 6);
    EXPECT_DOUBLE_EQ(IndiceManuale("  "), 0);
    EXPECT_DOUBLE_EQ(gValoreIndice, 0);

    // The manual row is never a later price.
    gValoreIndice = -1;
    EXPECT_DOUBLE_EQ(IndiceSuccessivo("P1", giorno(1, 6, 2005)), kNessunIndice);
    EXPECT_DOUBLE_EQ(gValoreIndice, -1);
    EXPECT_DOUBLE_EQ(IndiceSuccessivo("P1", 0), 4);
    EXPECT_DOUBLE_EQ(gValoreIndice, 3.5);
}

} // namespace
