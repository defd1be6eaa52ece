/*
 * Tests the period typed for the pension movements and the extraction that fills the work table
 * MovPensione. LeggiPeriodoFondi turns the date boxes into day numbers and corrects the boxes, and
 * ProponiPeriodo fills them with a default period. EstraiMovimentiFondi then copies the client's
 * movements within the period and adds one opening row for each pension mandate, holding the units
 * reached before the first day. Copies and openings share the table and are told apart by code,
 * with openings above 9000000. A failed run must leave the previous contents in place.
 */
#include "pensions/engine/MovimentiFondi.h"
#include "support/Libro.h"
#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace nivaro;
using testsupport::D;

namespace
{

constexpr std::int32_t kUltimiPrezzi = 45291; // 31/12/2023

TEST(LeggiPeriodoFondi, DateCorretteNelleCaselle)
{
    struct Caso {
        const char *nome;
        CaselleFondi caselle;
        PeriodoFondi atteso;
        CaselleFondi dopo;
    };
    // A missing or impossible start becomes day 2, which is 01/01/1900, and its boxes end up
    // blank. An impossible end such as 31/04 is replaced by the date of the last prices, in the
    // boxes too. An end after the last prices stays as typed, 45306, and only the effective end is
    // held at 45291.
    const Caso casi[] = {
        {"date valide",
         {"01", "02", "2023", "30", "06", "2023"},
         {44958, 45107, 44958, 45107},
         {"01", "02", "2023", "30", "06", "2023"}},
        {"senza inizio",
         {"", "", "", "30", "06", "2023"},
         {2, 45107, 2, 45107},
         {"", "", "", "30", "06", "2023"}},
        {"inizio impossibile",
         {"00", "13", "2023", "30", "06", "2023"},
         {2, 45107, 2, 45107},
         {"", "", "", "30", "06", "2023"}},
        {"fine impossibile",
         {"01", "02", "2023", "31", "04", "2023"},
         {44958, kUltimiPrezzi, 44958, kUltimiPrezzi},
         {"01", "02", "2023", "31", "12", "2023"}},
        {"fine dopo gli ultimi prezzi",
         {"01", "02", "2023", "15", "01", "2024"},
         {44958, 45306, 44958, kUltimiPrezzi},
         {"01", "02", "2023", "15", "01", "2024"}},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        // Works on a copy because the function rewrites the boxes it is given, and both the dates
        // and the corrected boxes are checked.
        CaselleFondi caselle = c.caselle;
        const PeriodoFondi p = LeggiPeriodoFondi(caselle, kUltimiPrezzi);
        EXPECT_EQ(p.periodoDal, c.atteso.periodoDal);
        EXPECT_EQ(p.periodoAl, c.atteso.periodoAl);
        EXPECT_EQ(p.dataInizioEffettiva, c.atteso.dataInizioEffettiva);
        EXPECT_EQ(p.dataFineEffettiva, c.atteso.dataFineEffettiva);
        const auto testi = [](const CaselleFondi &x) {
            return QStringList{x.dalGiorno, x.dalMese, x.dalAnno, x.alGiorno, x.alMese, x.alAnno};
        };
        EXPECT_EQ(testi(caselle), testi(c.dopo));
    }
}

TEST(ProponiPeriodo, PrimoMovimentoEUltimiPrezzi)
{
    CaselleFondi c{"01", "02", "2023", "30", "06", "2023"};
    EXPECT_FALSE(ProponiPeriodo(c, 44000, kUltimiPrezzi, 3)); // a period chosen in the date picker holds
    EXPECT_EQ(c.dalGiorno + c.dalMese + c.dalAnno, QStringLiteral("01022023"));
    // With 0 as the last argument the boxes are overwritten: day 44000 is 18/06/2020, the first
    // movement, and the end is the date of the last prices.
    EXPECT_TRUE(ProponiPeriodo(c, 44000, kUltimiPrezzi, 0));
    EXPECT_EQ(QStringList({c.dalGiorno, c.dalMese, c.dalAnno, c.alGiorno, c.alMese, c.alAnno}),
              QStringList({"18", "06", "2020", "31", "12", "2023"}));
}

// Client 1's pension mandates: P1 with 70 units before the period, P2 below zero, P3 on a fund
// without prices, P4 emptied, P5 in dollars; A1 of a share fund; X1 held by client 2 with client 1
// named only as his linked holder.
class MovimentiFondi : public ::testing::Test
{
  protected:
    MovimentiFondi()
    {
        libro.prodotto(QStringLiteral("PENS"), QStringLiteral("EUR"), QStringLiteral("PREVIDENZA"),
                       QStringLiteral("8"));
        libro.prodotto(QStringLiteral("NOIND"), QStringLiteral("EUR"), QStringLiteral("PREVIDENZA"),
                       QStringLiteral("8"));
        libro.prodotto(QStringLiteral("PENSUSD"), QStringLiteral("USD"), QStringLiteral("PREVIDENZA"),
                       QStringLiteral("8"));
        libro.prodotto(QStringLiteral("AZ"));
        // Prices are set for the day before D, the day on which an opening at D is valued. NOIND
        // gets none, so its units must be valued at 1.
        libro.indice(QStringLiteral("PENS"), D - 1, 5.5);
        libro.indice(QStringLiteral("PENSUSD"), D - 1, 20, QStringLiteral("USD"));
        // A rate of 2 is on file so that using it would show: the opening of P5 must stay at 2
        // units x 20 = 40, with a rate of 1.
        libro.cambio(QStringLiteral("USD"), D - 1, 2);

        libro.mandato(QStringLiteral("A1"), QStringLiteral("AZ"));
        libro.versamento(QStringLiteral("A1"), D - 100, 1000, 100);
        libro.versamentoSuccessivo(QStringLiteral("A1"), D + 5, 100, 10);
        libro.mandato(QStringLiteral("P1"), QStringLiteral("PENS"));
        libro.versamento(QStringLiteral("P1"), D - 90, 500, 100);
        libro.prelievo(QStringLiteral("P1"), D - 50, 150, 30);
        // Dated on the first day, so it belongs to the copied movements and not to the opening,
        // which stays at 100 - 30 = 70 units.
        libro.versamentoSuccessivo(QStringLiteral("P1"), D, 55, 10);
        libro.mandato(QStringLiteral("P2"), QStringLiteral("PENS"));
        libro.versamento(QStringLiteral("P2"), D - 80, 50, 10);
        libro.prelievo(QStringLiteral("P2"), D - 40, 75, 15);
        // The sum must treat this movement as zero units, so P2 opens at 10 - 15 = -5.
        libro.trasferimentoEntrata(QStringLiteral("P2"), D - 30, 0, std::nan("")); // no units
        libro.mandato(QStringLiteral("P3"), QStringLiteral("NOIND"));
        libro.versamento(QStringLiteral("P3"), D - 30, 12.3456, 12.3456);
        libro.mandato(QStringLiteral("P4"), QStringLiteral("PENS"));
        libro.versamento(QStringLiteral("P4"), D - 20, 55, 10);
        libro.switchUscita(QStringLiteral("P4"), D - 10, 55, 10);
        libro.mandato(QStringLiteral("P5"), QStringLiteral("PENSUSD"));
        libro.versamento(QStringLiteral("P5"), D - 10, 20, 2);
        libro.mandato(QStringLiteral("X1"), QStringLiteral("PENS"), 2, 1);
        libro.versamento(QStringLiteral("X1"), D - 10, 100, 10);
        // This one falls within the period, so it would appear among the copies if a linked holder
        // counted as the owner.
        libro.versamento(QStringLiteral("X1"), D + 1, 100, 10);
    }

    // Asks for client 1 from the given day to D + 100. The date of the first movement, D - 100, is
    // supplied by the caller, and whether openings are made depends on how the start compares with
    // it.
    RichiestaMovimentiFondi richiesta(std::int32_t dal) const
    {
        RichiestaMovimentiFondi r;
        r.dati = libro.db.dati();
        r.work = libro.db.work();
        r.cliente = 1;
        r.periodoDal = dal;
        r.periodoAl = D + 100;
        r.dataPrimoMovimento = D - 100;
        return r;
    }

    // Lists the copied rows only, each as mandate and days from D, so "A1@5" is a movement of A1
    // five days after the period starts.
    QStringList copiati() const
    {
        QStringList out;
        dao::Recordset rs = libro.db.work().openRecordset(
            QStringLiteral(
                "SELECT MovMandato, MovData FROM MovPensione WHERE MovCodice < 9000000 ORDER BY MovCodice"),
            dao::RecordsetType::Snapshot);
        for (; !rs.eof(); rs.moveNext())
            out << rs.field(0).toString() + QLatin1Char('@') + QString::number(rs.field(1).toDouble() - D);
        return out;
    }

    // Code, mandate, causal, date, units, currencies, amounts, index, rate and type of the added rows.
    QStringList aperture() const
    {
        return libro.righe(
            QStringLiteral(
                "SELECT MovCodice, MovMandato, MovCausale, MovData - ?, MovQuote, MovMonetaImp, "
                "MovImportoMon, MovSpese, MovCommissioni, MovMonetaInd, MovIndiceMon, MovIndiceCmb, "
                "MovImporto, MovIndice, MovTipo FROM MovPensione WHERE MovCodice > 9000000 ORDER BY "
                "MovCodice"),
            {double(D)});
    }

    testsupport::Libro libro;
};

TEST_F(MovimentiFondi, CopiaEPosizioniIniziali)
{
    const EsitoMovimentiFondi e = EstraiMovimentiFondi(richiesta(D));
    ASSERT_TRUE(e.riuscito) << e.messaggio.toStdString();
    // Every product, the movement of the first day included; not X1, where client 1 is only linked.
    EXPECT_EQ(copiati(), QStringList({"A1@5", "P1@0"}));
    EXPECT_EQ(e.copiati, 2);
    // Codes after the highest copied one (5, P1's of the first day), raised above 9000000. Units and
    // amount by sign whatever the type, valued the day before; no exchange rate for the dollars.
    EXPECT_EQ(aperture(), QStringList({
                              "9000006|P1|SI+|0|70|EUR|385|0|0|EUR|5,5|1|385|5,5|S",
                              "9000007|P2|SI-|0|-5|EUR|-27,5|0|0|EUR|5,5|1|-27,5|5,5|S",
                              "9000008|P3|SI+|0|12,346|EUR|12,35|0|0|EUR|1|1|12,35|1|S",
                              "9000009|P4|SI+|0|0|EUR|0|0|0|EUR|5,5|1|0|5,5|S",
                              "9000010|P5|SI+|0|2|EUR|40|0|0|EUR|20|1|40|20|S",
                          }));
    // A1 also holds units before D, but its fund is not a pension product, so it gets no opening.
    // P4 gets one although its units come to 0.
    EXPECT_EQ(e.aperture, 5);
}

TEST_F(MovimentiFondi, NessunaAperturaSeIlPeriodoNonSegueIlPrimoMovimento)
{
    // A start on the day of the first movement or earlier leaves nothing before the period to
    // carry forward.
    for (std::int32_t dal : {D - 100, D - 200}) {
        SCOPED_TRACE(dal - D);
        const EsitoMovimentiFondi e = EstraiMovimentiFondi(richiesta(dal));
        ASSERT_TRUE(e.riuscito);
        EXPECT_EQ(e.aperture, 0);
        EXPECT_TRUE(aperture().isEmpty());
        // The whole history of client 1: two movements of A1, three each of P1 and P2, one of P3,
        // two of P4 and one of P5. The two of X1 are left out.
        EXPECT_EQ(e.copiati, 12);
    }
}

TEST_F(MovimentiFondi, UnaRigaRifiutataLasciaLaTabellaComEra)
{
    // A successful run first, so that the table holds rows which the failing runs could lose.
    ASSERT_TRUE(EstraiMovimentiFondi(richiesta(D)).riuscito);
    const QStringList prima = copiati() + aperture();
    struct Caso {
        const char *mandato; // whose row the table refuses
        const char *messaggio;
    };
    // P1 has a movement on day D, so the refusal comes during the copy. P3 has only an earlier
    // one, so its sole row here is its opening, refused after the copies are in. The rollback must
    // cover both stages.
    const Caso casi[] = {
        {"P1", "ERRORE NELLA GENERAZIONE DEL TRANSITORIO: MovPensione"}, // a copied movement
        {"P3", "ERRORE IN AGGIORNAMENTO SALDO CLIENTE\nErrore: "},       // an opening row
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.mandato);
        libro.db.esegui(
            QStringLiteral("CREATE TRIGGER rifiuta BEFORE INSERT ON MovPensione WHEN NEW.MovMandato "
                           "= '%1' BEGIN SELECT RAISE(ABORT, 'riga rifiutata'); END")
                .arg(QLatin1String(c.mandato)));
        const EsitoMovimentiFondi e = EstraiMovimentiFondi(richiesta(D));
        EXPECT_FALSE(e.riuscito);
        EXPECT_TRUE(e.messaggio.startsWith(QString::fromLatin1(c.messaggio))) << e.messaggio.toStdString();
        EXPECT_TRUE(e.testoErrore.contains(QStringLiteral("riga rifiutata")));
        EXPECT_EQ(copiati() + aperture(), prima);
        // Removed so that the next case can create its own trigger under the same name and meets
        // only that refusal.
        libro.db.esegui(QStringLiteral("DROP TRIGGER rifiuta"));
    }
}

} // namespace
