/*
 * Checks three things the mandate form asks of the book: filling its boxes from a product, listing
 * and saving its routes, and telling whether a mandate has movements. The fixture puts one fully
 * described product in the book, and each test changes the book by SQL and calls the engine on it
 * through dati(). The form is a plain value, so a test can copy it beforehand and compare the
 * boxes afterwards.
 */
#include "AmbienteMandati.h"

#include "mandates/engine/RigheMandato.h"
#include "platform/dao/Error.h"

using namespace nivaro;
using namespace testmandati;

namespace
{

class DatiMandato : public AmbienteMandati
{
  protected:
    DatiMandato()
    {
        libro.prodotto(QStringLiteral("BTP"));
        // The row must exist before this UPDATE fills it. Rate, tax and the two amounts all
        // differ, so a box filled from the wrong column shows up.
        libro.db.esegui(
            QStringLiteral(
                "UPDATE TabProdotti SET ISIN = 'IT0005', Periodo = 6, TipoPeriodo = 2, EmissioneDat = ?, "
                "EmissioneImp = 99.5, Tasso = 2.5, Tassazione = 12.5, ScadenzaDat = ?, ScadenzaImp = 100 "
                "WHERE Codice = 'BTP'"),
            {dao::Value(giorno(1, 3, 2020)), dao::Value(giorno(1, 3, 2030))});
    }
};

TEST_F(DatiMandato, ProductDataCopiedOnlyWithoutAnEmissionDay)
{
    ModuloMandato m = modulo(QStringLiteral("M1"));
    // The trailing blank is deliberate: the second call below must still find 'BTP'.
    m.ultimoProdotto = QStringLiteral("BTP ");
    const ModuloMandato prima = m;

    // A filled third argument, here "15", stops the whole copy, not just the date boxes.
    CopiaDatiProdotto(m, dati(), QStringLiteral("15"));
    for (int i = 1; i <= ModuloMandato::kCaselle; ++i)
        EXPECT_EQ(m.txt(i), prima.txt(i)) << i;
    EXPECT_EQ(m.periodo.indice, 0);

    // Blanks alone count as no emission day, so this call copies.
    CopiaDatiProdotto(m, dati(), QStringLiteral("  "));
    EXPECT_EQ(m.txt(4), "IT0005");
    EXPECT_EQ(m.txt(9), "6");
    EXPECT_EQ(m.periodo.indice, 2);
    // A date is spread over three boxes, the day and month padded to two digits: 1 March 2020
    // gives 01, 03, 2020.
    EXPECT_EQ(QStringList({m.txt(5), m.txt(6), m.txt(7)}), QStringList({"01", "03", "2020"}));
    // Amounts use the decimal comma and drop empty decimals: 99.5 becomes 99,5 and 100 stays 100.
    EXPECT_EQ(m.txt(8), "99,5");
    EXPECT_EQ(m.txt(14), "2,5");
    EXPECT_EQ(m.txt(15), "12,5");
    EXPECT_EQ(QStringList({m.txt(21), m.txt(22), m.txt(23)}), QStringList({"01", "03", "2030"}));
    EXPECT_EQ(m.txt(24), "100");

    // Dates the product lacks leave the boxes as they are; other fields are copied as they stand.
    libro.db.esegui(
        QStringLiteral("UPDATE TabProdotti SET ISIN = NULL, EmissioneDat = 0, ScadenzaDat = NULL"));
    // The same form is used again, so 01 and 2030 below are left over from the previous copy,
    // while the NULL ISIN overwrites IT0005 with a blank.
    CopiaDatiProdotto(m, dati(), QString());
    EXPECT_EQ(m.txt(4), " ");
    EXPECT_EQ(m.txt(5), "01");
    EXPECT_EQ(m.txt(23), "2030");

    // An unknown product changes nothing.
    ModuloMandato altro = modulo(QStringLiteral("M1"));
    altro.ultimoProdotto = QStringLiteral("NESSUNO");
    CopiaDatiProdotto(altro, dati(), QString());
    EXPECT_EQ(altro.txt(4), " ");
    EXPECT_EQ(altro.txt(9), " ");
}

TEST_F(DatiMandato, RoutesListedAfterABlankWithNoneSelected)
{
    libro.db.esegui(QStringLiteral("INSERT INTO Percorsi (Codice) VALUES ('PRUDENTE'), ('DINAMICO')"));
    ModuloMandato m = modulo(QStringLiteral("M1"));
    // A choice made beforehand, so that the -1 below proves that loading clears it.
    m.percorso.indice = 1;
    CaricaPercorsi(m, dati());
    ASSERT_EQ(m.percorso.voci.size(), 3u);
    EXPECT_EQ(m.percorso.voci[0].testo, " ");
    // The order of the routes is not part of the check, so the codes are sorted before comparing.
    QStringList codici = {m.percorso.voci[1].testo, m.percorso.voci[2].testo};
    codici.sort();
    EXPECT_EQ(codici, QStringList({"DINAMICO", "PRUDENTE"}));
    EXPECT_EQ(m.percorso.indice, -1);

    // The chosen route is stored as its code, the blank item as one blank.
    m.percorso.indice = 2;
    ASSERT_EQ(SalvaMandato(m, dati()).stato, EsitoSalvaMandato::Stato::Salvato);
    EXPECT_EQ(campo("M1", "ManPercorso"), m.percorso.voci[2].testo);
}

TEST_F(DatiMandato, MovementsOfTheMandateAreCounted)
{
    libro.prodotto(QStringLiteral("FONDO"));
    libro.mandato(QStringLiteral("CON"), QStringLiteral("FONDO"));
    libro.mandato(QStringLiteral("SENZA"), QStringLiteral("FONDO"));
    libro.versamento(QStringLiteral("CON"), testsupport::D, 1000, 10);
    libro.versamento(QStringLiteral("CON"), testsupport::D + 30, 500, 5);
    libro.prelievo(QStringLiteral("CON"), testsupport::D + 60, 200, 2);
    // A movement of the other company's table is not the active table's.
    libro.versamento(QStringLiteral("SENZA"), testsupport::D, 100, 1,
                     {.tabella = QStringLiteral("Movimenti_AZ")});

    // The mandate has three movements and the answer is 1: the result says whether there are any,
    // not how many.
    EXPECT_EQ(EsistonoMovimenti(dati(), QStringLiteral("Movimenti"), QStringLiteral("CON")), 1);
    // The code matches whatever its case and with a trailing blank.
    EXPECT_EQ(EsistonoMovimenti(dati(), QStringLiteral("Movimenti"), QStringLiteral("con ")), 1);
    EXPECT_EQ(EsistonoMovimenti(dati(), QStringLiteral("Movimenti"), QStringLiteral("SENZA")), 0);
    EXPECT_EQ(EsistonoMovimenti(dati(), QStringLiteral("Movimenti_AZ"), QStringLiteral("SENZA")), 1);

    // A query that fails is no answer: the deletion question must not leave the movements out.
    libro.db.esegui(QStringLiteral("ALTER TABLE Movimenti RENAME TO MovimentiAltrove"));
    EXPECT_THROW(EsistonoMovimenti(dati(), QStringLiteral("Movimenti"), QStringLiteral("CON")), dao::Error);
}

} // namespace
