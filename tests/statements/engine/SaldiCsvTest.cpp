/*
 * Checks the semicolon-separated balance text that ScriviSaldiCsv builds from a client's book, a
 * sheet layout and product balances worked out beforehand. SetUp fills the book through Libro,
 * then gives its database handles, the layout and the balances to d; a test adjusts d or sit,
 * calls the writer and compares the lines split out by righe. Since d points at sit, a change made
 * to sit after SetUp still reaches the writer. Product rows keep their sheet position, so row 5 is
 * found at index 4 of the split text.
 */
#include "support/Libro.h"
#include "support/QStringPrinter.h"

#include "platform/vb/Date.h"
#include "statements/engine/SaldiCsv.h"

#include <gtest/gtest.h>

using namespace nivaro;

namespace
{

// Cuts the date to its whole day number, the form the context's date fields are filled with here.
std::int32_t giorno(int anno, int mese, int g)
{
    return std::int32_t(vb::DateSerial(anno, mese, g).day());
}

// Client 1 holding P1, P2 (kept in money, index 1) and P4, with two co-holders and two open
// interventions; the layout places P1 on row 5, P2 on rows 6 and 9, P3 (not held) on row 8 and P4 on
// row 3, and starts the categories at row 401.
class SaldiCsvTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        libro.categoria(QStringLiteral("AZIONARI"));
        libro.categoria(QStringLiteral("LIQUIDITA"));
        for (const char *p : {"P1", "P2", "P3", "P4"})
            libro.prodotto(QString::fromLatin1(p));
        libro.cliente(1, QStringLiteral("ROSSI MARIO"));
        libro.cliente(2, QStringLiteral("ROSSI ANNA"));
        // The semicolon inside this name makes the writer put quotes around the whole co-holders
        // field.
        libro.cliente(3, QStringLiteral("VERDI; LUCA"));
        libro.mandato(QStringLiteral("M1"), QStringLiteral("P1"));
        libro.cointestatario(QStringLiteral("M1"), 2);
        libro.cointestatario(QStringLiteral("M1"), 3);
        libro.mandato(QStringLiteral("M2"), QStringLiteral("P2"));
        libro.mandato(QStringLiteral("M4"), QStringLiteral("P4"));
        libro.versamento(QStringLiteral("M1"), giorno(2004, 6, 1), 1000, 100);
        libro.versamento(QStringLiteral("M2"), giorno(2004, 6, 1), 500, 500);
        libro.versamento(QStringLiteral("M4"), giorno(2005, 3, 1), 300, 30);
        libro.indice(QStringLiteral("P1"), giorno(2004, 6, 1), 10);
        libro.indice(QStringLiteral("P1"), giorno(2005, 12, 31), 12);
        libro.indice(QStringLiteral("P2"), giorno(2004, 6, 1), 1);
        libro.indice(QStringLiteral("P4"), giorno(2005, 3, 1), 10);
        libro.db.visite().execute(
            QStringLiteral("INSERT INTO TabAzioni (TbaCodice, TbaDescrizione) VALUES "
                           "('A', 'TELEFONARE'), ('B', 'RINNOVO; POLIZZA'), ('C', 'FATTO')"));
        // Only A and B of client 1 may reach the first line: C is marked S in AzDelete, and the
        // last row belongs to client 2.
        libro.db.visite().execute(
            QStringLiteral("INSERT INTO Azioni (AzCliente, AzCodice, AzDelete) VALUES "
                           "(1, 'A', ' '), (1, 'B', ' '), (1, 'C', 'S'), (2, 'A', ' ')"));

        d.contesto.dati = libro.db.dati();
        d.contesto.work = libro.db.work();
        d.contesto.cliente = 1;
        d.contesto.dataDal = giorno(2005, 1, 1);
        d.contesto.dataAl = giorno(2005, 12, 31);
        // The first movement lies before dataDal, so the period opens on holdings that already
        // exist.
        d.contesto.primoMovimento = giorno(2004, 6, 1);
        d.contesto.ultimaDataPrezzi = giorno(2005, 12, 31);
        d.contesto.lordo = true;
        d.contesto.parametri.decimali = 6;
        d.contesto.parametri.codEuro = QStringLiteral("EUR");
        d.contesto.parametri.formatoImporto = QStringLiteral("#,###,###,##0.00");
        d.visite = libro.db.visite();
        sit.mDataDal = d.contesto.dataDal;
        sit.mDataAl = d.contesto.dataAl;
        sit.mSaldoTotale = 2000;
        // The index is the sheet row itself, so entry 0 stays unused and a blank name means a row
        // without a product.
        sit.mProdottiRiga = QStringList(10, QString());
        sit.mProdottiRiga[3] = QStringLiteral("P4");
        sit.mProdottiRiga[5] = QStringLiteral("P1");
        sit.mProdottiRiga[6] = QStringLiteral("P2");
        sit.mProdottiRiga[8] = QStringLiteral("P3");
        sit.mProdottiRiga[9] = QStringLiteral("P2");
        // These vectors run parallel to mProdottiRiga and need the same length, since the row
        // number indexes them all.
        sit.mPacRiga = std::vector<double>(10, 0.0);
        sit.mRidRiga = sit.mPacRiga;
        sit.mTrasfRiga = sit.mPacRiga;
        sit.mPacRiga[5] = 50;
        sit.mRidRiga[6] = 25.5;
        sit.mCategorieExpo = {QStringLiteral("AZIONARI"), QStringLiteral("LIQUIDITA")};
        sit.mRigaCategorie = 401;
        // Only AZIONARI is among the categories of the situation, while mCategorieExpo lists both;
        // the two category lines end differently.
        SubtotaleCategoria azionari;
        azionari.categoria = QStringLiteral("AZIONARI");
        sit.mCategorieSituazione = {azionari};
        d.situazione = &sit;
        d.righe = {{.prodotto = QStringLiteral("P4"), .descrizione = QStringLiteral("FONDO QUATTRO")},
                   {.prodotto = QStringLiteral("P1"), .descrizione = QStringLiteral("P1")},
                   {.prodotto = QStringLiteral("P2"), .descrizione = QStringLiteral("P2")}};
        // After the code come the final balance, the opening balance, the invested and the paid-in
        // amount. P4 was bought within the period, so its opening balance is 0.
        d.saldi.prodotti = {{QStringLiteral("P4"), 300, 0, 300, 300},
                            {QStringLiteral("P1"), 1200, 1000, 1000, 1000},
                            {QStringLiteral("P2"), 500, 500, 500, 500}};
        // The opening balances of P1 and P2, 1000 + 500; the last column divides by this total.
        d.saldi.totSaldoIni = 1500;
        d.nomeCliente = QStringLiteral("ROSSI MARIO");
        d.annoCorrente = 2006;
    }
    static QStringList righe(const sheet::CountedLines &l)
    {
        // Each line ends with CR LF, so the split leaves one empty piece after the last line,
        // which is dropped to keep the size equal to the number of lines.
        QStringList t = QString::fromLatin1(l.bytes()).split(QStringLiteral("\r\n"));
        t.removeLast();
        return t;
    }
    testsupport::Libro libro;
    StatoSituazione sit;
    DatiSaldiCsv d;
};

// The 21 separators of the columns left empty here: with 9 before them and 3 after, a product line
// reaches the 33 of the heading.
const QString kVuoti21 = QStringLiteral(";;;;;;;;;;;;;;;;;;;;;");

TEST_F(SaldiCsvTest, TheLinesFollowTheSheetRows)
{
    d.espSaldiDate = QStringLiteral("31/12/2004|30/06/2005|");
    const sheet::CountedLines l = ScriviSaldiCsv(d);
    const QStringList t = righe(l);
    ASSERT_EQ(t.size(), 402);
    EXPECT_EQ(l.count(), 402);
    // The co-holders share one field, joined by a comma, while each open intervention has its own.
    // Quotes appear just where a value contains the separator.
    EXPECT_EQ(
        t[0],
        QStringLiteral("Cliente;1;ROSSI MARIO;\"ROSSI ANNA, VERDI; LUCA\";TELEFONARE;\"RINNOVO; POLIZZA\";"));
    // The balance is 1200 + 500 + 300 and the paid-in 1000 + 500 + 300. Each date in espSaldiDate
    // adds another block of totals, all valued at the end date.
    EXPECT_EQ(t[1], QStringLiteral(
                        "Saldo Totale;;2.000,00;Versato;1.800,00;Prelev.;0,00;Trasf. +;0,00;Trasf. -;0,00;"
                        "Trasf. Tot.;0,00; ;31/12/2004: Saldo Totale;;2.000,00;Versato;1.800,00;Prelev.;0,00;"
                        "Trasf. +;0,00;Trasf. -;0,00;Trasf. Tot.;0,00; ;30/06/2005: Saldo Totale;;2.000,00;"
                        "Versato;1.800,00;Prelev.;0,00;Trasf. +;0,00;Trasf. -;0,00;Trasf. Tot.;0,00"));
    EXPECT_EQ(t[2], QStringLiteral("dal;01/01/2005;al;31/12/2005"));
    EXPECT_EQ(t[3], IntestazioneSaldiCsv());
    EXPECT_EQ(t[3].count(QLatin1Char(';')), 33);
    // 60 is the share of the total balance, 1200 / 2000, and 66,67 the share of the opening total,
    // 1000 / 1500. The automatic 50,00 comes from mPacRiga[5].
    EXPECT_EQ(t[4], QStringLiteral("P1;60;1.200,00;1.000,00;1.000,00;50,00;0,00;0,00;10,00;12,00") +
                        kVuoti21 + QStringLiteral(";;1.000,00;66,67"));
    EXPECT_EQ(t[4].count(QLatin1Char(';')), 33);
    // Index 1 at both dates leaves columns 9 and 10 empty.
    EXPECT_EQ(t[5], QStringLiteral("P2;25;500,00;500,00;500,00;0,00;25,50;0,00;;") + kVuoti21 +
                        QStringLiteral(";;500,00;33,33"));
    EXPECT_EQ(t[6], QString());
    EXPECT_EQ(t[7], QStringLiteral("P3;0;0;0;0;0;0;0;;")); // no price reads as 1
    // P2 already gave its figures on row 6; the second row shows zeros, so its balance is not
    // counted twice.
    EXPECT_EQ(t[8], QStringLiteral("P2;0;0;0;0;0;0;0;;"));
    EXPECT_EQ(t[9], QString()); // the end of the layout rows: a line with nothing on it
    // The product on row 3 comes among the others, without automatic movements.
    EXPECT_EQ(t[10], QStringLiteral("FONDO QUATTRO;15;300,00;0,00;300,00;;;;10,00;10,00") + kVuoti21 +
                         QStringLiteral(";;300,00;0,00"));
    // Empty lines fill the gap so that the first category lands on row 401, index 400, with the
    // year heading just above it.
    for (int i = 11; i < 399; ++i)
        ASSERT_EQ(t[i], QString()) << i;
    QString anni = QStringLiteral("Categorie;");
    QString zeri;
    for (int a = 1990; a <= 2006; ++a) {
        anni += QString::number(a) + QLatin1Char(';');
        zeri += QStringLiteral("0;");
    }
    EXPECT_EQ(t[399], anni);
    EXPECT_EQ(t[401], QStringLiteral("LIQUIDITA;") + zeri + QStringLiteral("NC"));
    // AZIONARI (every product): nothing before 2004, then the years of the holdings.
    const QStringList azionari = t[400].split(QLatin1Char(';'));
    ASSERT_EQ(azionari.size(), 19);
    EXPECT_EQ(azionari[0], QStringLiteral("AZIONARI"));
    EXPECT_EQ(azionari[14], QStringLiteral("0"));     // 2003
    // The index is the year less 1989, so 2005 is at 16: a gain of 200 on 1800 gives 11,11.
    EXPECT_EQ(azionari[16], QStringLiteral("11,11")); // 2005: 1800 invested, 2000 at the end
    EXPECT_EQ(azionari[18], QString());
}

TEST_F(SaldiCsvTest, TheTotalsLineTakesOnlyDatesFollowedByABar)
{
    // The middle piece is no date and the last one has no bar after it, so a single block is
    // added.
    d.espSaldiDate = QStringLiteral("31/12/2004|nodate|30/06/2005");
    sit.mRigaCategorie = 5; // the block follows at once
    const QStringList t = righe(ScriviSaldiCsv(d));
    EXPECT_EQ(t[1].count(QStringLiteral(": Saldo Totale")), 1);
    EXPECT_TRUE(t[1].contains(QStringLiteral("; ;31/12/2004: Saldo Totale")));
    // Row 5 is already taken by products, so no filler is written: 11 lines up to P4, then the
    // year heading and two categories.
    ASSERT_EQ(t.size(), 14);
    EXPECT_TRUE(t[11].startsWith(QStringLiteral("Categorie;1990;")));
}

} // namespace
