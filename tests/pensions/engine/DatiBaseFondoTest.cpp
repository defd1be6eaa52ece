#include "pensions/engine/DatiBaseFondo.h"
#include "support/Libro.h"
#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

using namespace nivaro;

namespace
{

TEST(TestoFrazionamento, NumberAndUnit)
{
    struct Caso {
        double periodo, tipo;
        const char *testo;
    };
    const Caso casi[] = {{6, 2, "6 MESI"}, {30, 1, "30 GIORNI"}, {1, 3, "1 ANNI"}, {6, 4, "6 "},
                         {0, 2, ""},       {6, 0, ""},           {-1, 2, ""}};
    for (const Caso &c : casi)
        EXPECT_EQ(TestoFrazionamento(c.periodo, c.tipo), QLatin1String(c.testo))
            << c.periodo << " " << c.tipo;
}

TEST(LeggiDatiBase, AMandatesBaseDataAndAmounts)
{
    testsupport::Libro libro;
    libro.cliente(1, QStringLiteral("ROSSI"));
    libro.prodotto(QStringLiteral("FONDO"));
    libro.mandato(QStringLiteral("M1"), QStringLiteral("FONDO"), 1);
    libro.mandato(QStringLiteral("M2"), QStringLiteral("FONDO"), 1);
    libro.db.esegui(
        QStringLiteral("UPDATE Mandati SET ManPercorso = 'AZIONARIO', ManSito = 'www.fondo.it', "
                       "ManUId = 'mario', ManPassWd = 'segreta', ManPeriodo = 6, ManTipoPeriodo = 2, "
                       "ManNote = 'nota' WHERE ManMandato = 'M1'"));
    libro.db.esegui(
        QStringLiteral("INSERT INTO FondiPensione (FpMandato, FpImporto1, FpImporto6, FpImporto8) "
                       "VALUES ('M1', 100, 50.5, NULL), ('M9', 7, 0, 0)"));

    const DatiBaseFondo m1 = LeggiDatiBase(libro.db.dati(), QStringLiteral(" M1 "));
    EXPECT_TRUE(m1.trovato);
    EXPECT_EQ(m1.percorso, QStringLiteral("AZIONARIO"));
    EXPECT_EQ(m1.frazionamento, QStringLiteral("6 MESI"));
    EXPECT_EQ(m1.sito, QStringLiteral("www.fondo.it"));
    EXPECT_EQ(m1.utente, QStringLiteral("mario"));
    EXPECT_EQ(m1.password, QStringLiteral("segreta"));
    EXPECT_EQ(m1.note, QStringLiteral("nota"));
    EXPECT_EQ(m1.importi, (std::array<double, 8>{100, 0, 0, 0, 0, 50.5, 0, 0}));

    // Read after M1, M2 has no frequency of its own: nothing carries over.
    const DatiBaseFondo m2 = LeggiDatiBase(libro.db.dati(), QStringLiteral("M2"));
    EXPECT_TRUE(m2.trovato);
    EXPECT_EQ(m2.frazionamento, QString());
    EXPECT_EQ(m2.percorso, QStringLiteral(" "));
    EXPECT_EQ(m2.note, QStringLiteral(" "));
    EXPECT_EQ(m2.importi, (std::array<double, 8>{}));

    const DatiBaseFondo assente = LeggiDatiBase(libro.db.dati(), QStringLiteral("M9"));
    EXPECT_FALSE(assente.trovato);
    EXPECT_EQ(assente.percorso, QString());
    EXPECT_EQ(assente.sito, QString());
    EXPECT_EQ(assente.note, QStringLiteral(" "));
    EXPECT_EQ(assente.importi[0], 7) << "the amounts of a row without its mandate are still read";
}

} // namespace
