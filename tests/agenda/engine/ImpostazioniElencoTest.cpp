#include "agenda/engine/ImpostazioniElenco.h"
#include "common/Impostazioni.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace nivaro;

namespace
{

TEST(OrdineElenco, OgniColonnaEIDuePulsanti)
{
    // Only the primary field takes the direction; the further ones stay ascending.
    const struct {
        int colonna;
        const char *clausola;
    } casi[] = {
        {0, "PaPrg %1"},
        {1, "PaOrigine %1, PaAbbinamento, PaData, PaRagsoc"},
        {2, "PaAbbinamento %1, PaData, PaRagsoc"},
        {3, "PaCodice %1, PaData"},
        {4, "PaRagsoc %1, PaData"},
        {5, "PaIndirizzo %1, PaData"},
        {6, "PaCap %1, PaAbbinamento, PaData, PaRagsoc "},
        {7, "PaLocalita %1, PaAbbinamento, PaData, PaRagsoc"},
        {8, "PaProvincia %1, PaAbbinamento, PaData, PaRagsoc"},
        {9, "PaTelefono %1"},
        {10, "PaTelefono1 %1"},
        {11, "PaTelefono2 %1"},
        {12, "PaUltimaVisita %1, PaAbbinamento, PaData, PaLocalita"},
        {13, "PaData %1, PaAbbinamento, PaLocalita, PaRagsoc"},
        {14, "PaCauCod %1, PaAbbinamento, PaData, PaRagsoc"},
        {15, "PaCauDescr %1, PaAbbinamento, PaData, PaRagsoc"},
        {16, "PaStato %1, PaAbbinamento, PaData, PaOrigine, PaRagsoc"},
        {17, "PaTipo %1, PaAbbinamento, PaData, PaOrigine, PaRagsoc"},
        // Out of range (a hand-edited key): ordered as PRG rather than a clause with no field.
        {18, "PaPrg %1"},
        {-1, "PaPrg %1"},
    };
    for (const auto &c : casi) {
        const QString attesa = QStringLiteral("ORDER BY ") + QString::fromLatin1(c.clausola);
        EXPECT_EQ(ClausolaOrdine(c.colonna, true), attesa.arg("ASC")) << c.colonna;
        EXPECT_EQ(ClausolaOrdine(c.colonna, false), attesa.arg("DESC")) << c.colonna;
    }
    EXPECT_EQ(TestoElenco(false) + ClausolaOrdine(4, false),
              "SELECT * FROM WprtAppunt WHERE PaChiuso <> 'C' ORDER BY PaRagsoc DESC, PaData");
    EXPECT_EQ(TestoElenco(true), "SELECT * FROM WprtAppunt ");
}

TEST(ImpostazioniElenco, ChiaviDelFileIniEPredefinite)
{
    testsupport::TempDir dir;
    const QString ini = dir.path() + "/NivaroPP.ini";

    // No keys at all: the four colours, every column, "0111", no layout, order 0.
    ImpostazioniElenco s = LeggiImpostazioniElenco(ini, PrefissoIni(true));
    EXPECT_EQ(s.colori, (std::array<QString, 4>{"16777215", "14745599", "16777184", "9474303"}));
    EXPECT_EQ(s.colonne, QString(17, '1'));
    EXPECT_EQ(s.quali, "0111");
    EXPECT_TRUE(s.layout.isEmpty());
    EXPECT_EQ(s.ordine, 0);

    // Each mode reads its own layout and order; a column key gives its first character.
    ScriviIni(ini, "APPUNTAMENTI", "Colore2", "255");
    ScriviIni(ini, "APPUNTAMENTI", "Colonna3", "0 nascosta");
    ScriviIni(ini, "APPUNTAMENTI", "TIPOCLI", " VISITE ");
    ScriviIni(ini, "APPUNTAMENTI", "ORDINECLI", "4");
    ScriviIni(ini, "APPUNTAMENTI", "ORDINEALL", "13");
    s = LeggiImpostazioniElenco(ini, PrefissoIni(true));
    EXPECT_EQ(s.colori[2], "255");
    EXPECT_EQ(s.colori[0], "16777215");
    EXPECT_EQ(s.colonne, "11101111111111111");
    EXPECT_EQ(s.layout, "VISITE");
    EXPECT_EQ(s.ordine, 4);
    s = LeggiImpostazioniElenco(ini, PrefissoIni(false));
    EXPECT_TRUE(s.layout.isEmpty());
    EXPECT_EQ(s.ordine, 13);

    // An order no column has reads as PRG.
    for (const char *fuori : {"25", "-3", "4.5", "X"}) {
        ScriviIni(ini, "APPUNTAMENTI", "ORDINEALL", fuori);
        EXPECT_EQ(LeggiImpostazioniElenco(ini, "ALL").ordine, 0) << fuori;
    }
}

} // namespace
