// One client's analysis on a small book: two product groups and four mandates, tested against
// limits on both sides of each figure.
#include "LibroControllo.h"
#include "check/engine/ControlloPersonalizzazione.h"
#include "check/engine/ElencoClienti.h"
#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

using namespace nivaro::check;
using testcheck::D;

namespace
{

constexpr std::int32_t AL = D + 364;

class AnalisiCliente : public ::testing::Test
{
  protected:
    AnalisiCliente()
    {
        l.cliente(1, QStringLiteral("ROSSI MARIO"));
        l.gruppo(QStringLiteral("A"), QStringLiteral("AZIONARIO"), 255);
        l.gruppo(QStringLiteral("O"), QStringLiteral("OBBLIGAZIONARIO"));
        for (const char *p : {"PA1", "PA2"})
            l.prodotto(QString::fromLatin1(p), QStringLiteral("A"));
        for (const char *p : {"PO1", "PO2"})
            l.prodotto(QString::fromLatin1(p), QStringLiteral("O"));
        l.mandato(QStringLiteral("MA1"), QStringLiteral("PA1"));
        l.mandato(QStringLiteral("MA2"), QStringLiteral("PA2"));
        l.mandato(QStringLiteral("MO1"), QStringLiteral("PO1"));
        l.mandato(QStringLiteral("MO2"), QStringLiteral("PO2"));
        l.versamento(QStringLiteral("MA1"), D, 1000, 100, {.spese = 10});
        l.versamento(QStringLiteral("MA2"), D + 100, 2000, 100);
        l.prelievo(QStringLiteral("MA2"), D + 200, 1200, 50);
        l.trasferimentoEntrata(QStringLiteral("MO1"), D + 10, 2000, 200);
        l.versamento(QStringLiteral("MO2"), D + 20, 500, 10, {.commissioni = 5});
        l.plusDelPeriodo(QStringLiteral("MO2"), D + 300, 30, 0);
        l.indice(QStringLiteral("PA1"), AL, 11);
        l.indice(QStringLiteral("PA2"), AL, 21);
        l.indice(QStringLiteral("PO1"), AL, 9.5);
        l.indice(QStringLiteral("PO2"), AL, 52);
        // MA1 on its maximum, MO1 on its minimum, MO2 without limits; MA2 beyond both; group A
        // 19.444 against 19.44; group O on its minimum through the adjustment.
        l.limiti(1, QStringLiteral("MA1"), -5, 10);
        l.limiti(1, QStringLiteral("MA2"), 0, 30, 10, 20);
        l.limiti(1, QStringLiteral("MO1"), -5, 5, 30, 50);
        l.limiti(1, QStringLiteral("   A"), 0, 19.44, 40, 50);
        l.limiti(1, QStringLiteral("   O"), -3, 0, 0, 0, 1, 0);
        l.limiti(1, QStringLiteral("   z"), 5, 7);
        RicreaElencoClienti(l.db.work());
    }

    RisultatoAnalisi analizza(const OpzioniControllo &o, long cliente = 1, std::int32_t dal = D)
    {
        ControlloPersonalizzazione c(l.db.workspace(), o);
        return c.AnalizzaCliente(std::int32_t(cliente), QStringLiteral("ROSSI MARIO"), dal, AL);
    }

    testcheck::LibroControllo l;
};

// Golden rows for both amount modes: group A (19.444) breaks the 19.44 its stored 19.44 meets,
// MA1 stands on its maximum and MO1 on its minimum (within), MO2 has no limits (any figure
// other than 0.00 is a breach) and the net fees push MA1, the groups and the total across.
struct CasoAureo {
    const char *nome;
    bool netto;
    QStringList righe;
    QString elenco;
};

TEST_F(AnalisiCliente, RigheEFlagNettoELordo)
{
    const CasoAureo casi[] = {
        {"lordo",
         false,
         {"   "
          "A|.|A|AZIONARIO|3000.00|1800.00|41.86|2150.00|350.00|19.44|18.29|46.74|255|-|0.00|0.00|0.00|19.44|"
          "40.00|50.00|-|-",
          "   "
          "O|.|O|OBBLIGAZIONARIO|2500.00|2500.00|58.14|2450.00|-50.00|-2.00|-3.31|53.26|0|-|1.00|0.00|-2.00|"
          "0.00|-99999.00|99999.00|-|-",
          "   z|.|.|               "
          "TOTALE|5500.00|4300.00|-|4600.00|300.00|6.98|6.30|-|0|-|0.00|0.00|5.00|7.00|"
          "-99999.00|99999.00|-|-",
          "MA1|A|PA1|FONDO PA1|1000.00|1000.00|23.26|1100.00|100.00|10.00|10.03|23.91|255|16777215|0.00|0.00|"
          "-5.00|10.00|-99999.00|99999.00|0.00|0.00",
          "MA2|A|PA2|FONDO "
          "PA2|2000.00|800.00|18.60|1050.00|250.00|31.25|26.33|22.83|255|16777215|0.00|0.00|0.00|"
          "30.00|10.00|20.00|0.00|0.00",
          "MO1|O|PO1|FONDO PO1|2000.00|2000.00|46.51|1900.00|-100.00|-5.00|-5.14|41.30|0|16777215|0.00|0.00|"
          "-5.00|5.00|30.00|50.00|0.00|0.00",
          "MO2|O|PO2|FONDO "
          "PO2|500.00|500.00|11.63|550.00|50.00|10.00|10.58|11.96|0|16777215|0.00|0.00|0.00|0.00|"
          "-99999.00|99999.00|0.00|0.00"},
         "M|G| |M| |C|4300.00|4600.00|300.00|6.98|5.00|7.00"},
        {"netto",
         true,
         {"   "
          "A|.|A|AZIONARIO|2990.00|1790.00|41.77|2150.00|360.00|20.11|18.89|46.74|255|-|0.00|0.00|0.00|19.44|"
          "40.00|50.00|-|-",
          "   "
          "O|.|O|OBBLIGAZIONARIO|2495.00|2495.00|58.23|2450.00|-45.00|-1.80|-3.11|53.26|0|-|1.00|0.00|-2.00|"
          "0.00|-99999.00|99999.00|-|-",
          "   z|.|.|               "
          "TOTALE|5485.00|4285.00|-|4600.00|315.00|7.35|6.67|-|0|-|0.00|0.00|5.00|7.00|"
          "-99999.00|99999.00|-|-",
          "MA1|A|PA1|FONDO "
          "PA1|990.00|990.00|23.10|1100.00|110.00|11.11|11.14|23.91|255|16777215|0.00|0.00|-5.00|"
          "10.00|-99999.00|99999.00|0.00|0.00",
          "MA2|A|PA2|FONDO "
          "PA2|2000.00|800.00|18.67|1050.00|250.00|31.25|26.33|22.83|255|16777215|0.00|0.00|0.00|"
          "30.00|10.00|20.00|0.00|0.00",
          "MO1|O|PO1|FONDO PO1|2000.00|2000.00|46.67|1900.00|-100.00|-5.00|-5.14|41.30|0|16777215|0.00|0.00|"
          "-5.00|5.00|30.00|50.00|0.00|0.00",
          "MO2|O|PO2|FONDO "
          "PO2|495.00|495.00|11.55|550.00|55.00|11.11|11.75|11.96|0|16777215|0.00|0.00|0.00|0.00|"
          "-99999.00|99999.00|0.00|0.00"},
         "M|G|S|M| |C|4285.00|4600.00|315.00|7.35|5.00|7.00"},
    };
    for (const CasoAureo &caso : casi) {
        SCOPED_TRACE(caso.nome);
        OpzioniControllo o = l.opzioni();
        o.netto = caso.netto;
        const RisultatoAnalisi r = analizza(o);
        EXPECT_EQ(l.righeLavoro(), caso.righe);
        EXPECT_EQ(l.rigaElenco(1), caso.elenco);
        EXPECT_TRUE(r.messaggi.isEmpty()) << r.messaggi.join('\n').toStdString();
        EXPECT_EQ(r.righeGruppi, 2);
        EXPECT_DOUBLE_EQ(r.investitoMostrato, r.investito);
    }
}

// With "Solo oltre i limiti" the rows within every limit get "N" before their colour code and
// leave the shown totals; allocation counts only while it is shown.
TEST_F(AnalisiCliente, MarcaturaDelleRigheNeiLimiti)
{
    OpzioniControllo o = l.opzioni();
    o.netto = false;
    o.soloOltreMandati = true;
    struct Caso {
        bool allocation;
        QStringList colori; // in key order: A, O, z, MA1, MA2, MO1, MO2
        double investitoMostrato;
    } casi[] = {
        {false, {"255", "N0", "N0", "N255", "255", "N0", "0"}, 800 + 500},
        {true, {"255", "N0", "N0", "N255", "255", "N0", "0"}, 800 + 500},
    };
    for (const Caso &caso : casi) {
        o.esponiAllocation = caso.allocation;
        const RisultatoAnalisi r = analizza(o);
        QStringList colori;
        for (const QString &riga : l.righeLavoro())
            colori << riga.section(QLatin1Char('|'), 12, 12);
        EXPECT_EQ(colori, caso.colori);
        EXPECT_DOUBLE_EQ(r.investitoMostrato, caso.investitoMostrato);
        EXPECT_EQ(r.righeGruppi, 1);
    }
    // MO1 outside its allocation band only: hidden while allocation is hidden, shown with it, and
    // its allocation breach counted either way.
    l.db.esegui(QStringLiteral("UPDATE PersPortafoglio SET PpPercAlcMin = 42 WHERE PpMandato = 'MO1'"));
    for (bool allocation : {false, true}) {
        o.esponiAllocation = allocation;
        const RisultatoAnalisi r = analizza(o);
        EXPECT_EQ(l.righeLavoro()[5].section(QLatin1Char('|'), 12, 12), allocation ? "0" : "N0");
        EXPECT_EQ(r.contaFuori[MandatiAllocation], 2);
    }
}

// A mandate is recent when its first movement lies less than the recent days before the end.
TEST_F(AnalisiCliente, MandatiRecenti)
{
    OpzioniControllo o = l.opzioni();
    o.coloreRecentiSfondo = 12345;
    for (const auto &[giorni, sfondo] : {std::pair{264, "16777215"}, std::pair{265, "12345"}}) {
        o.giorniRecenti = giorni;
        analizza(o);
        EXPECT_EQ(l.righeLavoro()[4].section(QLatin1Char('|'), 13, 13), sfondo)
            << giorni;                                                               // MA2, first day D+100
        EXPECT_EQ(l.righeLavoro()[3].section(QLatin1Char('|'), 13, 13), "16777215"); // MA1, first day D
    }
}

TEST_F(AnalisiCliente, ClienteSenzaMovimenti)
{
    l.cliente(2, QStringLiteral("BIANCHI LUCA"));
    l.limiti(2, QStringLiteral("   z"), 1, 2);
    RicreaElencoClienti(l.db.work());
    const RisultatoAnalisi r = analizza(l.opzioni(), 2);
    EXPECT_FALSE(r.conMovimenti);
    EXPECT_TRUE(l.righeLavoro().isEmpty());
    EXPECT_EQ(l.rigaElenco(2), " | | | | |C|0.00|0.00|0.00|0.00|0.00|0.00");
}

// A mandate of another client on which client 1 is the linked holder is in his analysis; the
// portfolio's rate takes only the mandates he holds himself.
TEST_F(AnalisiCliente, MandatoCointestato)
{
    l.cliente(2, QStringLiteral("ROSSI ANNA"));
    l.prodotto(QStringLiteral("PC"), QStringLiteral("O"));
    l.mandato(QStringLiteral("MC"), QStringLiteral("PC"), 2, 1);
    l.versamento(QStringLiteral("MC"), D + 50, 100, 10);
    l.indice(QStringLiteral("PC"), AL, 5);
    OpzioniControllo o = l.opzioni();
    o.netto = false;
    const RisultatoAnalisi r = analizza(o);
    const QStringList righe = l.righeLavoro();
    ASSERT_EQ(righe.size(), 8);
    EXPECT_TRUE(righe[5].startsWith("MC|O|PC|FONDO PC|100.00|100.00|")) << righe[5].toStdString();
    EXPECT_DOUBLE_EQ(r.saldo, 4650);
    // The total row's rate is that of his own four mandates.
    EXPECT_EQ(righe[2].section(QLatin1Char('|'), 10, 10), "6.30");
}

// A product group coded "z" would take the total row's key: its row is refused with a message,
// and the total row stays whole.
TEST_F(AnalisiCliente, GruppoZNonSovrascriveIlTotale)
{
    l.gruppo(QStringLiteral("z"), QStringLiteral("ZETA"));
    l.prodotto(QStringLiteral("PZ"), QStringLiteral("Z"));
    l.mandato(QStringLiteral("MZ"), QStringLiteral("PZ"));
    l.versamento(QStringLiteral("MZ"), D, 100, 10);
    l.indice(QStringLiteral("PZ"), AL, 10);
    const RisultatoAnalisi r = analizza(l.opzioni());
    ASSERT_EQ(r.messaggi.size(), 1);
    EXPECT_TRUE(r.messaggi[0].contains("GRUPPO Z")) << r.messaggi[0].toStdString();
    const QStringList righe = l.righeLavoro();
    ASSERT_EQ(righe.size(), 8);
    EXPECT_TRUE(righe[2].startsWith("   z|.|.|               TOTALE|5585.00|4385.00|"))
        << righe[2].toStdString();
}

// Null texts in the product read as blanks instead of ending the analysis.
TEST_F(AnalisiCliente, TestiNulliLettiComeVuoti)
{
    l.db.esegui(
        QStringLiteral("UPDATE TabProdotti SET Descrizione = NULL, Moneta = NULL WHERE Codice = 'PA1'"));
    analizza(l.opzioni());
    EXPECT_TRUE(l.righeLavoro()[3].startsWith("MA1|A|PA1||990.00|")) << l.righeLavoro()[3].toStdString();
}

// The balance-deviation analysis tests every row against its band and lists the mandates inside
// it with the client's total value.
TEST_F(AnalisiCliente, ScostamentoSaldo)
{
    OpzioniControllo o = l.opzioni();
    o.netto = false;
    o.scostamentoSaldo = true;
    o.scostSaldoMin = -5;
    o.scostSaldoMax = 10;
    l.db.esegui(
        QStringLiteral("INSERT INTO ChkVarSaldi (Cliente, Mandato) VALUES (1, 'VECCHIO'), (7, 'ALTRO')"));
    const RisultatoAnalisi r = analizza(o);
    EXPECT_EQ(l.righeVarSaldi(), QStringList({"1|ROSSI MARIO|MA1|PA1|FONDO PA1|1100.00|10.00|10.03|4570.00",
                                              "1|ROSSI MARIO|MO1|PO1|FONDO PO1|1900.00|-5.00|-5.14|4570.00",
                                              "1|ROSSI MARIO|MO2|PO2|FONDO PO2|550.00|10.00|10.58|4570.00",
                                              "7|-|ALTRO|-|-|-|-|-|-"}));
    EXPECT_EQ(r.contaFuori[MandatiPerformance], 1);
    EXPECT_EQ(r.contaFuori[GruppiPerformance], 1); // A at 19.44 over 10
    EXPECT_EQ(l.rigaElenco(1), "M|G| |M| |C|4300.00|4600.00|300.00|6.98|-5.00|10.00");
}

// The portfolio's rate and the balance-deviation total read the active company's movements.
TEST_F(AnalisiCliente, MovimentiDellaDittaAttiva)
{
    l.db.esegui(QStringLiteral("INSERT INTO Movimenti_AZ SELECT * FROM Movimenti"));
    l.db.esegui(QStringLiteral("DELETE FROM Movimenti"));
    OpzioniControllo o = l.opzioni();
    o.netto = false;
    o.tabMovimenti = QStringLiteral("Movimenti_AZ");
    o.scostamentoSaldo = true;
    o.scostSaldoMin = -5;
    o.scostSaldoMax = 10;
    analizza(o);
    const QStringList righe = l.righeLavoro();
    ASSERT_EQ(righe.size(), 7);
    EXPECT_EQ(righe[2].section(QLatin1Char('|'), 10, 10), "6.30");
    ASSERT_FALSE(l.righeVarSaldi().isEmpty());
    EXPECT_TRUE(l.righeVarSaldi()[0].endsWith("|4570.00")) << l.righeVarSaldi()[0].toStdString();
}

// The mandate test compares the stored two-decimal figure with the rounded limit, the group test
// the unrounded one: 4.996 against a minimum of 5 passes for the mandate and breaks for its group.
TEST_F(AnalisiCliente, ArrotondatoPerIMandatiNonPerIGruppi)
{
    l.cliente(2, QStringLiteral("NERI"));
    l.gruppo(QStringLiteral("B"), QStringLiteral("BILANCIATO"));
    l.prodotto(QStringLiteral("PB"), QStringLiteral("B"));
    l.mandato(QStringLiteral("MB"), QStringLiteral("PB"), 2);
    l.versamento(QStringLiteral("MB"), D, 1000, 100);
    l.plusDelPeriodo(QStringLiteral("MB"), D + 10, 49.96, 0);
    l.indice(QStringLiteral("PB"), AL, 10);
    l.limiti(2, QStringLiteral("MB"), 5, 6);
    l.limiti(2, QStringLiteral("   B"), 5, 6);
    l.limiti(2, QStringLiteral("   z"), 4, 6);
    RicreaElencoClienti(l.db.work());
    const RisultatoAnalisi r = analizza(l.opzioni(), 2);
    EXPECT_EQ(r.contaFuori[MandatiPerformance], 0);
    EXPECT_EQ(r.contaFuori[GruppiPerformance], 1);
    EXPECT_EQ(l.rigaElenco(2).left(11), " |G| | | |C");
}

// Over a period longer than a year each mandate's closing flow stands at the end of the period in
// the portfolio's rate as in the mandate's own: one mandate gives both the same rate.
TEST_F(AnalisiCliente, TassoDelPortafoglioOltreLAnno)
{
    l.cliente(2, QStringLiteral("NERI"));
    l.prodotto(QStringLiteral("PL"), QStringLiteral("O"));
    l.mandato(QStringLiteral("ML"), QStringLiteral("PL"), 2);
    l.versamento(QStringLiteral("ML"), D, 1000, 100);
    l.versamento(QStringLiteral("ML"), D + 500, 600, 50);
    l.indice(QStringLiteral("PL"), D + 729, 13);
    l.limiti(2, QStringLiteral("   z"), 0, 1);
    RicreaElencoClienti(l.db.work());
    ControlloPersonalizzazione c(l.db.workspace(), l.opzioni());
    c.AnalizzaCliente(2, QStringLiteral("NERI"), D, D + 729);
    const QStringList righe = l.righeLavoro();
    ASSERT_EQ(righe.size(), 3);
    const QString tassoMandato = righe[2].section(QLatin1Char('|'), 10, 10);
    EXPECT_NE(tassoMandato, "0.00");
    EXPECT_EQ(righe[1].section(QLatin1Char('|'), 10, 10), tassoMandato); // the total row
    EXPECT_EQ(righe[0].section(QLatin1Char('|'), 10, 10), tassoMandato); // the group row
}

// In Rendimento mode with "Reale" each row's yield limit is scaled to its own period: a mandate's
// from its first movement, a group's from the earliest of its mandates (not the first by key), the
// total's from the client's first movement. With "Medio" every row compares its rate.
TEST_F(AnalisiCliente, RendimentoRealeEMedio)
{
    l.cliente(2, QStringLiteral("NERI"));
    l.gruppo(QStringLiteral("B"), QStringLiteral("BILANCIATO"));
    l.prodotto(QStringLiteral("PB"), QStringLiteral("B"));
    l.mandato(QStringLiteral("MB1"), QStringLiteral("PB"), 2);
    l.mandato(QStringLiteral("MB2"), QStringLiteral("PB"), 2);
    l.versamento(QStringLiteral("MB1"), D + 100, 1000, 100);
    l.versamento(QStringLiteral("MB2"), D + 50, 1000, 100);
    l.indice(QStringLiteral("PB"), AL, 11);
    for (const char *chiave : {"MB1", "MB2", "   B", "   z"})
        l.limiti(2, QString::fromLatin1(chiave), 0, 0);
    l.db.esegui(QStringLiteral("UPDATE PersPortafoglio SET PpPercRendim = 10 WHERE PpCliente = 2"));
    RicreaElencoClienti(l.db.work());
    OpzioniControllo o = l.opzioni();
    o.modoRendimento = true;
    o.rendimentoReale = true;
    analizza(o, 2);
    QStringList limiti; // "   B", "   z", MB1, MB2: 315, 315, 265 and 315 days of 10 % a year
    for (const QString &riga : l.righeLavoro())
        limiti << riga.section(QLatin1Char('|'), 16, 17);
    EXPECT_EQ(limiti, QStringList({"8.63|8.63", "8.63|8.63", "7.26|7.26", "8.63|8.63"}));

    o.rendimentoReale = false;
    analizza(o, 2);
    const QStringList righe = l.righeLavoro();
    ASSERT_EQ(righe.size(), 4);
    for (const QString &riga : righe) {
        SCOPED_TRACE(riga.toStdString());
        EXPECT_NE(riga.section(QLatin1Char('|'), 9, 9), "10.00"); // not the difference per cent
        EXPECT_EQ(riga.section(QLatin1Char('|'), 9, 9), riga.section(QLatin1Char('|'), 10, 10));
    }
}

// Products of risk class "0" (or blank) take no part: no row, and no flow in their group's rate.
TEST_F(AnalisiCliente, ClasseDiRischioZeroEsclusa)
{
    OpzioniControllo o = l.opzioni();
    o.netto = false;
    analizza(o);
    const QStringList prima = l.righeLavoro();
    l.prodotto(QStringLiteral("PA0"), QStringLiteral("A"), QStringLiteral("0"));
    l.mandato(QStringLiteral("MA0"), QStringLiteral("PA0"));
    l.versamento(QStringLiteral("MA0"), D + 5, 1000, 10);
    l.indice(QStringLiteral("PA0"), AL, 300);
    analizza(o);
    EXPECT_EQ(l.righeLavoro().mid(0, 2), prima.mid(0, 2)); // the two group rows, their rates included
    EXPECT_EQ(l.righeLavoro().size(), prima.size());
}

// A client's rows go together: when writing fails, nothing of the client is left written.
TEST_F(AnalisiCliente, ErroreNonLasciaRigheAMeta)
{
    OpzioniControllo o = l.opzioni();
    analizza(o);
    const QStringList prima = l.righeLavoro();
    l.db.esegui(
        QStringLiteral("CREATE TRIGGER rifiuta BEFORE INSERT ON WWkPersCli WHEN NEW.WkMandato = 'MO1' "
                       "BEGIN SELECT RAISE(ABORT, 'rifiutato'); END"));
    o.netto = false;
    EXPECT_THROW(analizza(o), dao::Error);
    EXPECT_EQ(l.righeLavoro(), prima);
    EXPECT_EQ(l.rigaElenco(1), "M|G|S|M| |C|4285.00|4600.00|315.00|7.35|5.00|7.00");
}

} // namespace
