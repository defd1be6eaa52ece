#include "analyses/engine/StampaMovimentiProdotto.h"
#include "support/Libro.h"
#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

using namespace nivaro;
using testsupport::D;

namespace
{

TEST(ControllaDataProdotto, DayMonthAndDateChecksWithTheirFocus)
{
    struct Caso {
        const char *nome;
        int n;
        std::array<const char *, 3> dal;
        std::array<const char *, 3> al;
        int numero, casella;
    };
    const Caso casi[] = {
        {"giorno 32", 2, {"32", "", ""}, {"", "", ""}, 2, 2},
        {"giorno 31", 2, {"31", "", ""}, {"", "", ""}, 0, 0},
        {"mese 13", 3, {"01", "13", ""}, {"", "", ""}, 3, 3},
        {"mese 12", 3, {"01", "12", ""}, {"", "", ""}, 0, 0},
        {"data parziale al suo anno", 4, {"01", "02", ""}, {"", "", ""}, 4, 2},
        {"tutto vuoto", 4, {" ", "", " "}, {"", "", ""}, 0, 0},
        {"data valida", 4, {"29", "02", "2024"}, {"", "", ""}, 0, 0},
        {"29 febbraio non bisestile", 4, {"29", "02", "2023"}, {"", "", ""}, 4, 2},
        // A pasted negative day passes its own box and fails the date.
        {"giorno negativo", 2, {"-1", "02", "2024"}, {"", "", ""}, 0, 0},
        {"giorno negativo alla data", 4, {"-1", "02", "2024"}, {"", "", ""}, 4, 2},
        {"giorno finale 32", 5, {"", "", ""}, {"32", "01", "2024"}, 5, 5},
        {"mese finale 13", 6, {"", "", ""}, {"01", "13", "2024"}, 6, 6},
        {"data finale errata", 7, {"", "", ""}, {"31", "04", "2024"}, 7, 5},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        std::array<QString, 8> testi;
        for (int i = 0; i < 3; ++i) {
            testi[std::size_t(2 + i)] = QString::fromLatin1(c.dal[std::size_t(i)]);
            testi[std::size_t(5 + i)] = QString::fromLatin1(c.al[std::size_t(i)]);
        }
        const ErroreCampoProdotto e = ControllaDataProdotto(c.n, testi);
        EXPECT_EQ(e.numero, c.numero);
        EXPECT_EQ(e.casella, c.casella);
    }
    EXPECT_EQ(MessaggioCampoProdotto(4), QStringLiteral("DATA INIZIALE ERRATA"));
    EXPECT_EQ(MessaggioCampoProdotto(5), QStringLiteral("GIORNO FINALE ERRATO"));
}

TEST(FileStampaMovimentiProdotto, TheKeysFileCutAtItsExtension)
{
    struct Caso {
        const char *modulo;
        const char *dettaglio;
        const char *totali;
    };
    const Caso casi[] = {
        {"MovxProd.rpt", "MovxProd.rpt", "MovxProdT.rpt"},
        {"MOVXPROD.RPT", "MOVXPROD.rpt", "MOVXPRODT.rpt"},
        {"MovxProd.Rpt.old", "MovxProd.rpt", "MovxProdT.rpt"},
        {"Nuovo", "Nuovo.rpt", "NuovoT.rpt"},
    };
    for (const Caso &c : casi) {
        EXPECT_EQ(FileStampaMovimentiProdotto(QLatin1String(c.modulo), false), QLatin1String(c.dettaglio));
        EXPECT_EQ(FileStampaMovimentiProdotto(QLatin1String(c.modulo), true), QLatin1String(c.totali));
    }
}

TEST(RigheDettaglio, SignsAndAmountsNetOrGross)
{
    const std::vector<MovimentoDettaglio> movimenti = {
        {double(D), "005", 100, 2, 1, "LIQUIDAZIONE PARZIALE", "P", "-"},
        {double(D + 1), "012", 50, 0, 0, "PLUSVALENZA", "X", "+"},
        {double(D + 2), "013", 30, 0, 0, "MINUSVALENZA", "X", "-"},
        {double(D + 3), "001", 200, 5, 0, "VERSAMENTO INIZIALE", "V", "+"},
    };
    struct Atteso {
        const char *segno;
        double netto, lordo;
    };
    const Atteso attesi[] = {{"-", -97, -100}, {"P", 50, 50}, {"P", -30, -30}, {"+", 195, 200}};
    const auto netto = RigheDettaglio(7, "ROSSI", "M1", movimenti, false);
    const auto lordo = RigheDettaglio(7, "ROSSI", "M1", movimenti, true);
    ASSERT_EQ(netto.size(), 4u);
    for (std::size_t i = 0; i < netto.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(netto[i].numero, int(i) + 1);
        EXPECT_EQ(netto[i].segno, QLatin1String(attesi[i].segno));
        EXPECT_DOUBLE_EQ(netto[i].importo, attesi[i].netto);
        EXPECT_DOUBLE_EQ(lordo[i].importo, attesi[i].lordo);
    }
    EXPECT_EQ(netto[0].data, QStringLiteral("15/03/23"));
    EXPECT_DOUBLE_EQ(netto[0].spese, 2);
    EXPECT_DOUBLE_EQ(netto[0].commissioni, 1);
}

TEST(LeggiMovimentiDettaglio, EveryMovementOfThePeriodOnceWithItsCausal)
{
    testsupport::Libro libro;
    libro.cliente(1, QStringLiteral("ROSSI"));
    libro.cliente(2, QStringLiteral("BIANCHI"));
    libro.prodotto(QStringLiteral("FONDO"));
    libro.mandato(QStringLiteral("M1"), QStringLiteral("FONDO"), 1);
    libro.cointestatario(QStringLiteral("M1"), 2);
    libro.versamento(QStringLiteral("M1"), D - 1, 10, 1);
    libro.versamento(QStringLiteral("M1"), D, 100, 10);
    libro.reinvestimento(QStringLiteral("M1"), D + 5, 20, 2);
    libro.plusvalenza(QStringLiteral("M1"), D + 10, 30, 0);
    libro.plusvalenza(QStringLiteral("M1"), D + 11, 40, 0);
    // A quote in the code would have ended the statement.
    const auto movimenti = LeggiMovimentiDettaglio(libro.db.dati(), QStringLiteral("Movimenti"),
                                                   QStringLiteral("M1"), D, D + 10);
    ASSERT_EQ(movimenti.size(), 3u) << "each once, though two clients hold the mandate";
    EXPECT_EQ(movimenti[0].causale, QStringLiteral("001"));
    EXPECT_EQ(movimenti[1].tipo, QStringLiteral("R"));
    EXPECT_EQ(movimenti[2].tipo, QStringLiteral("X"));
    EXPECT_EQ(movimenti[2].descrizione, QStringLiteral("PLUSVALENZA"));
    EXPECT_TRUE(LeggiMovimentiDettaglio(libro.db.dati(), QStringLiteral("Movimenti"),
                                        QStringLiteral("M1' OR '1'='1"), D, D + 10)
                    .empty());
    EXPECT_THROW(
        LeggiMovimentiDettaglio(libro.db.dati(), QStringLiteral("Clienti"), QStringLiteral("M1"), D, D),
        dao::Error);
}

} // namespace
