#include "support/Libro.h"
#include "support/QStringPrinter.h"
#include "support/ServiziSituazioneFinti.h"

#include "platform/vb/Date.h"
#include "platform/vb/Format.h"
#include "statements/engine/CorpoEstratto.h"

#include <gtest/gtest.h>

using namespace nivaro;

namespace
{

SubtotaleCategoria voce(const char *categoria, const char *classe, const char *gruppo, double saldo,
                        double investito)
{
    SubtotaleCategoria c;
    c.categoria = QString::fromLatin1(categoria);
    c.classe = QString::fromLatin1(classe);
    c.gruppo = QString::fromLatin1(gruppo);
    c.saldo = saldo;
    c.investito = investito;
    c.versatoLordo = investito;
    return c;
}

TotaleGruppo gruppo(const char *codice, double saldo, double investito)
{
    TotaleGruppo g;
    g.gruppo = QString::fromLatin1(codice);
    g.saldo = saldo;
    g.investito = investito;
    g.versatoLordo = investito;
    return g;
}

// Six valuation rows over a blank group and the groups A, B and C: OBB in the blank group, AZI under
// A and under B, LOW of a lower-case class, NOC missing from the category table; a product in
// dollars without a rate, a euro product at index 1, a revaluing policy, a co-holder.
class CorpoEstrattoTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        libro.cliente(2, QStringLiteral("BIANCHI ANNA"));
        libro.mandato(QStringLiteral("M01"), QStringLiteral("P1"), 1);
        libro.mandato(QStringLiteral("M02"), QStringLiteral("P2"), 1, 2);
        libro.db.esegui(QStringLiteral("UPDATE Mandati SET ManScadenza = ? WHERE ManMandato = 'M01'"),
                        {dao::Value(vb::DateSerial(2030, 12, 31).serial())});
        riga(1, " ", "OBB", "M01", "P1", "EUR", 10, 100, 0, 0);
        riga(2, "A", "AZI", "M02", "P2", "USD", 10, 200, 0, 5.5);
        riga(3, "A", "LOW", "M03", "P1", "EUR", 10, 100, 0, 0);
        riga(4, "A", "NOC", "M04", "P1", "EUR", 10, 100, 0, 0);
        riga(5, "B", "AZI", "M05", "P3", "EUR", 10, 300, 7, 0);
        riga(6, "C", "NOC", "M06", "P4", "EUR", 10, 0, 0, 0);

        sit.mCategorieSituazione = {voce("OBB", "1", " ", 110, 100), voce("AZI", "2", "A", 220, 200),
                                    voce("LOW", "a", "A", 0, 0), voce("AZI", "2", "B", 307, 300)};
        ClasseTotale c1{QStringLiteral("1"), 110, 100, 0, 10, 0};
        ClasseTotale c2{QStringLiteral("2"), 527, 500, 0, 5.4, 3.25};
        sit.mClassiSituazione = {c1, c2, ClasseTotale{QStringLiteral("a")}, ClasseTotale{QString()}};
        sit.mGruppiSituazione = {TotaleGruppo{}, gruppo("A", 220, 200), gruppo("B", 307, 300)};

        p.dati = libro.db.dati();
        p.cliente = 1;
        p.dataAl = std::int32_t(vb::DateSerial(2024, 6, 14).day());
        p.lordo = true;
        p.vitariv = QStringLiteral("0007|XP1|");
        p.valuta.codBase = QStringLiteral("EUR");
        p.indice = [](const QString &prodotto, std::int32_t) {
            return prodotto == QLatin1String("P1")   ? 11.0
                   : prodotto == QLatin1String("P2") ? 22.0
                   : prodotto == QLatin1String("P4") ? 2.0
                                                     : 1.0;
        };
        p.cambio = [](const QString &, std::int32_t) { return 0.0; }; // no rate found
        servizi.primiMovimenti[QStringLiteral("M01")] = QStringLiteral("10/01/24");
        servizi.gruppi[QStringLiteral("A")] = QStringLiteral("FONDI");
        servizi.tir = [](const QString &codice, const QString &gruppo, int tipo) {
            TirSubtotaleEsito e;
            const QString k = codice + QLatin1Char('|') + gruppo + QLatin1Char('|') + QString::number(tipo);
            e.tir = k == QLatin1String("OBB| |0")   ? 1
                    : k == QLatin1String("AZI|A|0") ? 12.3
                    : k == QLatin1String("A| |2")   ? 4.4
                    : k == QLatin1String("B| |2")   ? 2
                                                    : 0;
            return e;
        };
    }

    void riga(int n, const char *gruppo, const char *categoria, const char *mandato, const char *prodotto,
              const char *moneta, double quote, double effettivo, double rNetto, double rLordo)
    {
        libro.db.esegui(
            QStringLiteral(
                "INSERT INTO MovimentiFinti (FinCodice, FinGruppo, FinCategoria, FinMandato, "
                "FinProdottoCod, FinProdottoDes, FinMoneta, FinQuote, FinEffett, FinRNetto, FinRlordo, "
                "FinVLordo, FinVNetto, FinIndice, FinSaldoI, FinBuoniCattivi) "
                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 10, 0, '1')"),
            {dao::Value(static_cast<long long>(n)), QString::fromLatin1(gruppo),
             QString::fromLatin1(categoria), QString::fromLatin1(mandato), QString::fromLatin1(prodotto),
             QStringLiteral("PRODOTTO ") + QString::fromLatin1(prodotto), QString::fromLatin1(moneta), quote,
             effettivo, rNetto, rLordo, effettivo == 0 ? 50.0 : effettivo, effettivo});
    }

    // The fields of the written rows, in order.
    QStringList corpo(const char *campi)
    {
        dao::Recordset rs = libro.db.work().openRecordset(QStringLiteral("PrtCorpo"));
        const long n = CorpoEstratto(p, sit, servizi, libro.db.work(), rs);
        rs.close();
        EXPECT_EQ(n, libro.conta(QStringLiteral("SELECT COUNT(*) FROM PrtCorpo")));
        return libro.righe(QStringLiteral("SELECT ") + QString::fromLatin1(campi) +
                           QStringLiteral(" FROM PrtCorpo ORDER BY rowid"));
    }

    testsupport::Libro libro;
    testsupport::ServiziSituazioneFinti servizi;
    StatoSituazione sit;
    ParametriCorpoEstratto p;
};

TEST_F(CorpoEstrattoTest, MandateFigures)
{
    // Mandate, holder, balance, plus/minus, rate, deviation, revaluing dates, group description.
    EXPECT_EQ(corpo("CCampo2, CCampo1, CNumero4, CNumero17, CCampo9, CCampo10, CCampo14, CCampo17, CCampo11"),
              (QStringList{
                  QStringLiteral("M01| |110|10||10,00%|10/01/24|31/12/30|"),        // a tail match in vitariv
                  QStringLiteral("M02|BIANCHI ANNA|220|20|5,50%|10,00%| | |FONDI"), // no dollar rate: rate 1
                  QStringLiteral("M04| |110|10||10,00%| | |FONDI"),
                  QStringLiteral("M05| |307|7||2,33%| | |"), // euro at index 1: invested plus RNetto
                  QStringLiteral("M06| |20|20||0,00%| | |"), // "I" on an invested 0
              }))
        << "M03 of a lower-case class is left out";
}

// Only a euro product at index exactly 1 counts what was paid in, as the situation's grid and its
// total count it: one in another currency, "HEU" too, counts its units at that index, so that the
// row and the total agree.
TEST_F(CorpoEstrattoTest, AtIndexOneOnlyAEuroProductCountsWhatWasPaidIn)
{
    const struct {
        const char *moneta;
        const char *saldo; // CNumero4: units 99.5 at index 1, or the 100 paid in
    } casi[] = {{"EUR", "100"}, {"HEU", "99,5"}, {"USD", "99,5"}};
    for (const auto &c : casi) {
        SCOPED_TRACE(c.moneta);
        libro.db.esegui(QStringLiteral("DELETE FROM MovimentiFinti WHERE FinMandato = 'M07'"));
        libro.db.esegui(QStringLiteral("DELETE FROM PrtCorpo"));
        riga(7, "B", "AZI", "M07", "P9", c.moneta, 99.5, 100, 0, 0);
        const QStringList r = corpo("CCampo2, CNumero4");
        const QStringList m07 = r.filter(QStringLiteral("M07|"));
        ASSERT_EQ(m07.size(), 1) << r.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(m07[0], QStringLiteral("M07|") + QString::fromLatin1(c.saldo));
    }
}

TEST_F(CorpoEstrattoTest, CategoryClassAndGroupColumns)
{
    EXPECT_EQ(corpo("CCampo2, CNumero5, CCampo19, CCampo8, CCampo6, CCampo12, CCampo13, CCampo15, CNumero19, "
                    "CNumero20"),
              (QStringList{
                  // A blank first group is not computed.
                  QStringLiteral("M01|0|1|100,00%|100,00%|10,00%|1,00%|10,00%     0,00%|0|0"),
                  QStringLiteral("M02|1|2|41,75%|40,00%|10,00%|12,30%|5,40%   3,25%   |10|4,4"),
                  // Missing from the category table: defaults, the group's figures all the same.
                  QStringLiteral("M04|0| ||||||10|4,4"),
                  // The category's entry of the row's own group.
                  QStringLiteral("M05|1|2|58,25%|60,00%|2,33%|   0,00%|5,40%   3,25%   |2,33|2"),
                  // A group without entries repeats the previous group's figures.
                  QStringLiteral("M06|0| ||||||2,33|2"),
              }));
    QStringList tir;
    for (const QString &c : servizi.chiamate)
        if (c.startsWith(QStringLiteral("TirSubtotale"))) tir << c;
    EXPECT_EQ(tir,
              (QStringList{QStringLiteral("TirSubtotale OBB| |0"), QStringLiteral("TirSubtotale AZI|A|0"),
                           QStringLiteral("TirSubtotale A| |2"), QStringLiteral("TirSubtotale AZI|B|0"),
                           QStringLiteral("TirSubtotale B| |2")}))
        << "once per category and per group";
}

TEST_F(CorpoEstrattoTest, LireDisplayAndTheGroupView)
{
    p.valuta.codBase = QStringLiteral("LIT");
    p.cliente = 0;
    const QStringList r = corpo("CCampo2, CCampo1, CNumero3, CNumero6, CNumero4, CNumero5, CNumero19");
    ASSERT_EQ(r.size(), 5);
    EXPECT_EQ(r[0], QStringLiteral("M01||19362,7|21298,97|212989,7|0|0")) << "no code shown: no holder";
    EXPECT_EQ(r[1].section(QLatin1Char('|'), 1, 1), QString());
    EXPECT_EQ(r[3], QStringLiteral("M05||1|1|594434,89|1|2,33")) << "index 1 stays 1; the position and the "
                                                                    "group deviation are not converted";
}

} // namespace
