// The limit tables: what the limits editor reads for a row, the key order, writing a client's rows
// and the defaults' copy and restore.
#include "data/TabelleLimiti.h"
#include "LibroLimiti.h"
#include "data/RecordLetto.h"
#include "personalisation/engine/TabellaPerformance.h"

#include <gtest/gtest.h>

using namespace nivaro::personalizzazione;
using testlimiti::Libro;

namespace
{

// Sets up two products and three mandates for each test: P1 with A carries M1 and M2, P2 with B
// carries M3. The product defaults are given for P1 alone, so M3 shows what happens without any.
// No limit row is stored here; each test adds the rows it needs to its own Libro.
class Limiti : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        libro.prodotto(QStringLiteral("P1"), QStringLiteral("A"), 10);
        libro.prodotto(QStringLiteral("P2"), QStringLiteral("B"), 5);
        libro.mandato(QStringLiteral("M1"), QStringLiteral("P1"), {{1, 0}});
        libro.mandato(QStringLiteral("M2"), QStringLiteral("P1"), {{1, 0}});
        libro.mandato(QStringLiteral("M3"), QStringLiteral("P2"), {{1, 0}});
        // The values follow the column order of Performance after the code. The first two and the
        // fifth come back for M2, which has no row of its own, as prfMin -5, prfMax 15 and
        // rendimento 6.
        libro.difetti(QStringLiteral("P1"), {-5, 15, 10, 40, 6, 3, 20, 30});
    }
    Libro libro;
};

// LeggiLimiti of the editor, rows read in the order a computation writes them.
TEST_F(Limiti, LeggiLimitiTabella)
{
    // 10/03/05 is 38421, 02/07/06 is 38900.
    libro.riga(1, QStringLiteral("M1"), {-2, 8, 5, 50, 4, 2, 0, 0, 1.5, 2.5}, 38900);
    // Three leading blanks and a letter make a group key. The Nulls must read as 0, so of the five
    // values checked for this row just the second, 7, and the last, 3, are not zero.
    libro.riga(1, QStringLiteral("   A"), {QVariant(), 7, QVariant(), 0, QVariant(), 1, 0, 0, QVariant(), 3},
               38421);
    libro.riga(1, QStringLiteral("M9"), {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, QVariant());
    // A row of another client, dated later than the rest. If the reader mixed clients, M2 would
    // read 9 instead of the default -5, and the latest date would come out as 40000 instead of
    // 38900.
    libro.riga(2, QStringLiteral("M2"), {9, 9, 9, 9, 9, 9, 9, 9, 9, 9}, 40000);

    // The members default to 0, so a case names just the values it expects to differ from zero;
    // {.chiave = "M3"} alone means that all five limits read 0.
    const struct {
        const char *chiave;
        double prfMin = 0, prfMax = 0, rendimento = 0, adeguaMin = 0, adeguaMax = 0;
    } casi[] = {
        // stored row, though the product has defaults
        {.chiave = "M1", .prfMin = -2, .prfMax = 8, .rendimento = 4, .adeguaMin = 1.5, .adeguaMax = 2.5},
        // the key compares without regard to case
        {.chiave = "m1", .prfMin = -2, .prfMax = 8, .rendimento = 4, .adeguaMin = 1.5, .adeguaMax = 2.5},
        // product default; adjustments 0 after a stored row
        {.chiave = "M2", .prfMin = -5, .prfMax = 15, .rendimento = 6, .adeguaMin = 0, .adeguaMax = 0},
        // product without defaults
        {.chiave = "M3"},
        // group row with Nulls
        {.chiave = "   A", .prfMax = 7, .adeguaMax = 3},
        // group without a row
        {.chiave = "   B"},
        // total without a row
        {.chiave = "   z"},
        // stored row with a Null date
        {.chiave = "M9", .prfMin = 1, .prfMax = 1, .rendimento = 1, .adeguaMin = 1, .adeguaMax = 1},
        // unknown mandate
        {.chiave = "MX"},
    };
    // One reader serves the whole table of cases, because it keeps state between calls: the flag
    // and the latest date build up over the keys read. Before the first key the flag still says
    // that nothing is personalised.
    LeggiLimiti leggi(libro.db.dati(), 1);
    EXPECT_TRUE(leggi.nonPersonalizzato());
    // The order of the cases matters. M2 follows M1, whose adjustments are 1.5 and 2.5, and must
    // return 0 for both, so nothing of one key may linger in the answer for the next.
    for (const auto &c : casi) {
        const LimitiMemorizzati l = leggi(QString::fromLatin1(c.chiave));
        SCOPED_TRACE(c.chiave);
        EXPECT_EQ(l.prfMin, c.prfMin);
        EXPECT_EQ(l.prfMax, c.prfMax);
        EXPECT_EQ(l.rendimento, c.rendimento);
        EXPECT_EQ(l.adeguaMin, c.adeguaMin);
        EXPECT_EQ(l.adeguaMax, c.adeguaMax);
    }
    EXPECT_FALSE(leggi.nonPersonalizzato());
    // The latest PpData, whatever the order the rows were read in; a Null date changes nothing.
    EXPECT_EQ(leggi.ultimaImpostazione(), 38900);

    // Client 3 has no rows. M1 belongs to P1, which has defaults, yet reading it leaves the flag
    // set and the date at 0: a product default does not count as a personalisation.
    LeggiLimiti altro(libro.db.dati(), 3);
    altro(QStringLiteral("M1"));
    EXPECT_TRUE(altro.nonPersonalizzato());
    EXPECT_EQ(altro.ultimaImpostazione(), 0);
}

// Groups come first in letter order, then the total, then the mandates. The leading blanks of the
// group and total keys put them ahead of a code such as M1. A key and its other-case twin are
// tried too, and "   z" does not precede "   Z".
TEST(ChiaviLimiti, Ordine)
{
    const struct {
        const char *a, *b;
        bool precede;
    } casi[] = {
        {"   A", "   z", true}, {"   z", "M1", true},    {"   B", "M1", true}, {"   A", "   B", true},
        {"M1", "   z", false},  {"   z", "   Z", false}, {"M1", "M2", true},   {"   z", "   A", false},
    };
    for (const auto &c : casi)
        EXPECT_EQ(chiavePrecede(QString::fromLatin1(c.a), QString::fromLatin1(c.b)), c.precede)
            << c.a << " < " << c.b;
    // The kind is worked out from the text of the key alone, without a database, so the key
    // builders and this function have to agree on the blanks.
    EXPECT_EQ(tipoChiave(kChiaveTotale), TipoChiave::Totale);
    EXPECT_EQ(tipoChiave(ChiaveGruppo(QStringLiteral("A"))), TipoChiave::Gruppo);
    EXPECT_EQ(tipoChiave(QStringLiteral("M1")), TipoChiave::Mandato);
}

TEST_F(Limiti, ScriveLeRigheDelClienteTutteONessuna)
{
    // An older row with every value filled, so that the write has something to replace. Its fifth
    // value, 5, must end as 0 because the new limits for M1 leave rendimento unset: a write
    // replaces the row and does not merge into it.
    libro.riga(1, QStringLiteral("M1"), {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 38000);
    LimitiMemorizzati a;
    a.prfMin = -3;
    a.adeguaMax = 2;
    LimitiMemorizzati b;
    b.rendimento = 7;
    libro.cliente(1);
    const dao::Database dati = libro.db.dati();
    // The rows as read are an argument of the call, so they are taken before anything is written.
    // The day passed in is what ends up in PpData, 45000 here.
    EXPECT_TRUE(testlimiti::ScriviComeLEditore(dati, 1, LimitiLettiCliente(dati, 1),
                                               {{QStringLiteral("M1"), a}, {kChiaveTotale, b}},
                                               testlimiti::kOggi));
    EXPECT_EQ(
        libro.tabella(QStringLiteral("SELECT PpMandato, PpPercPrfMin, PpPercRendim, PpAdeguaMax, PpData, "
                                     "PpOut FROM PersPortafoglio ORDER BY PpMandato")),
        (QStringList{QStringLiteral("   z|0|7|0|45000| "), QStringLiteral("M1|-3|0|2|45000| ")}));
    EXPECT_TRUE(ClientePersonalizzato(libro.db.dati(), 1));

    // A row refused half-way leaves every row as it was.
    const QStringList prima =
        libro.tabella(QStringLiteral("SELECT * FROM PersPortafoglio ORDER BY PpMandato"));
    // The trigger refuses inserts for M3 alone, so the row for M1 is acceptable by itself. The
    // second write also uses other limits and the next day, hence any part of it that stayed would
    // show in the comparison of all columns.
    libro.db.esegui(
        QStringLiteral("CREATE TRIGGER rifiuta BEFORE INSERT ON PersPortafoglio WHEN NEW.PpMandato = "
                       "'M3' BEGIN SELECT RAISE(ABORT, 'rifiutata'); END"));
    EXPECT_THROW(testlimiti::ScriviComeLEditore(dati, 1, LimitiLettiCliente(dati, 1),
                                                {{QStringLiteral("M1"), b}, {QStringLiteral("M3"), a}},
                                                testlimiti::kOggi + 1),
                 dao::Error);
    EXPECT_EQ(libro.tabella(QStringLiteral("SELECT * FROM PersPortafoglio ORDER BY PpMandato")), prima);

    // The rows are read again for the delete, which expects the client's present rows; those read
    // before the first write still held the old M1.
    CancellaLimitiComeLetti(libro.db.dati(), 1, LimitiLettiCliente(libro.db.dati(), 1));
    EXPECT_FALSE(ClientePersonalizzato(libro.db.dati(), 1));
}

// Adds what the copy and restore tests share. CopiaPerformance fills copiate with the identities
// of the rows it copied, and RipristinaPerformance takes them back together with the row count and
// the list of limits written.
class Difetti : public Limiti
{
  protected:
    QStringList performance() const
    {
        return libro.tabella(QStringLiteral("SELECT * FROM Performance ORDER BY PfCodice"));
    }
    // A limit written by the editor onto the row now under the code.
    LimiteScritto scritto(const char *codice, const char *campo, dao::Value valore) const
    {
        // The identity is looked up at the moment of the call, so call this while the row the
        // editor wrote is still the one under that code.
        return {QString::fromLatin1(codice), QString::fromLatin1(campo), std::move(valore),
                nivaro::IdentitaRiga(libro.db.dati(), QStringLiteral("Performance"),
                                     QStringLiteral("PfCodice"), QString::fromLatin1(codice))};
    }
    IdentitaCopiate copiate;
};

TEST_F(Difetti, IlRipristinoRimetteSoloIValoriScrittiDallEditorEAncoraSuoi)
{
    libro.prodotto(QStringLiteral("S1"), QStringLiteral("C"), 1, QStringLiteral("SS"));
    // P1 already has its defaults, so just P2 and S1 are added, with zeros in every limit. The
    // second call finds no product without a row and adds none.
    EXPECT_EQ(AggiungiProdottiMancanti(libro.db.dati()), 2);
    EXPECT_EQ(AggiungiProdottiMancanti(libro.db.dati()), 0);
    const QStringList apertura = performance();
    ASSERT_EQ(apertura.size(), 3);
    EXPECT_EQ(apertura[1], QStringLiteral("P2|0|0|0|0|0|0|0|0"));
    const long long righe = CopiaPerformance(libro.db.dati(), &copiate);
    EXPECT_EQ(righe, 3);

    // This editor wrote P1 and P2; another operator then wrote P2 again, and S1.
    libro.db.esegui(QStringLiteral("UPDATE Performance SET PfRendim = 99 WHERE PfCodice IN ('P1', 'P2')"));
    // Leaves three situations: P1 still holds the editor's 99, P2 held it but now reads 55, and S1
    // reads 55 without the editor having touched it.
    libro.db.esegui(QStringLiteral("UPDATE Performance SET PfRendim = 55 WHERE PfCodice IN ('P2', 'S1')"));
    const EsitoRipristino esito = RipristinaPerformance(
        libro.db.dati(), righe,
        {scritto("P1", "PfRendim", dao::Value(99.0)), scritto("P2", "PfRendim", dao::Value(99.0))}, copiate);
    // P1 goes back to its 6. P2 no longer holds the value listed for it, so it is counted as
    // changed by others and left at 55. S1 is not in the list and enters neither count.
    EXPECT_EQ(esito.ripristinati, 1);
    EXPECT_EQ(esito.cambiatiDaAltri, 1);
    QStringList attesa = apertura;
    attesa[1] = QStringLiteral("P2|0|0|0|0|55|0|0|0");
    attesa[2] = QStringLiteral("S1|0|0|0|0|55|0|0|0");
    EXPECT_EQ(performance(), attesa);

    // Nothing written by the editor: nothing put back, even with the copy gone.
    libro.db.esegui(QStringLiteral("DELETE FROM BkPerformance"));
    EXPECT_EQ(RipristinaPerformance(libro.db.dati(), righe, {}, copiate).ripristinati, 0);
    EXPECT_EQ(performance(), attesa);
}

TEST_F(Difetti, UnaCopiaFallitaONonIntegraNonSiRipristina)
{
    // Stands for an earlier copy. It must survive when a new copy fails, so whatever the attempt
    // did to the table has to be undone.
    libro.db.esegui(QStringLiteral("INSERT INTO BkPerformance (PfCodice) VALUES ('VECCHIO')"));
    libro.db.esegui(
        QStringLiteral("CREATE TRIGGER guasto BEFORE INSERT ON BkPerformance WHEN NEW.PfCodice = 'P1' "
                       "BEGIN SELECT RAISE(ABORT, 'disco pieno'); END"));
    EXPECT_THROW(CopiaPerformance(libro.db.dati()), dao::Error);
    // Nothing of the failed copy stays.
    EXPECT_EQ(libro.tabella(QStringLiteral("SELECT PfCodice FROM BkPerformance")), QStringList{"VECCHIO"});

    // A copy that no longer holds the rows taken: Performance stays as it is.
    libro.db.esegui(QStringLiteral("DROP TRIGGER guasto"));
    const long long righe = CopiaPerformance(libro.db.dati(), &copiate);
    libro.db.esegui(QStringLiteral("DELETE FROM BkPerformance"));
    // Performance now holds the very value listed as written, 42, so the restore has a row to put
    // back. It must then stop at the emptied copy, which no longer matches the count taken.
    libro.db.esegui(QStringLiteral("UPDATE Performance SET PfRendim = 42"));
    const QStringList modificata = performance();
    const std::vector<LimiteScritto> unoScritto = {scritto("P1", "PfRendim", dao::Value(42))};
    EXPECT_THROW(RipristinaPerformance(libro.db.dati(), righe, unoScritto, copiate), dao::Error);
    EXPECT_EQ(performance(), modificata);

    // A restore failing between its statements leaves Performance whole: P2, put back first, too.
    libro.difetti(QStringLiteral("P2"), {0, 0, 0, 0, 0, 0, 0, 0});
    const long long due = CopiaPerformance(libro.db.dati(), &copiate);
    libro.db.esegui(QStringLiteral("UPDATE Performance SET PfRendim = 42"));
    const QStringList scritta = performance();
    // Created after the UPDATE above, which it would otherwise refuse as well. P2 is listed first
    // below, so its limit is put back before the update of P1 aborts, and has to be undone with
    // it.
    libro.db.esegui(
        QStringLiteral("CREATE TRIGGER guasto2 BEFORE UPDATE ON Performance WHEN NEW.PfCodice = 'P1' BEGIN "
                       "SELECT RAISE(ABORT, 'guasto'); END"));
    EXPECT_THROW(RipristinaPerformance(libro.db.dati(), due,
                                       {scritto("P2", "PfRendim", dao::Value(42)), unoScritto[0]}, copiate),
                 dao::Error);
    EXPECT_EQ(performance(), scritta);
}

TEST(OrdinePerformance, Tabella)
{
    // Column 4 is tried with both values of rendimento, which picks PfRendim instead of PfPrfMin.
    // From column 2 on, PfCodice follows as a second key, so rows with equal values keep a fixed
    // order. The double blanks are part of the expected text.
    const struct {
        int colonna;
        bool ascendente, rendimento;
        const char *atteso;
    } casi[] = {
        {0, true, false, " ORDER BY PfCodice ASC"},
        {1, false, false, " ORDER BY Descrizione DESC"},
        {2, true, false, " ORDER BY Gruppo  ASC, PfCodice"},
        {3, false, true, " ORDER BY Categoria  DESC, PfCodice"},
        {4, false, false, " ORDER BY PfPrfMin  DESC, PfCodice"},
        {4, false, true, " ORDER BY PfRendim  DESC, PfCodice"},
        {5, true, true, " ORDER BY PfVarian  ASC, PfCodice"},
        {6, true, false, " ORDER BY PfAlcMin  ASC, PfCodice"},
        {7, true, true, " ORDER BY PfVarSup  ASC, PfCodice"},
    };
    // A missing result becomes an empty string, so a column wrongly refused shows as a failed
    // comparison instead of an exception.
    for (const auto &c : casi)
        EXPECT_EQ(OrdinamentoPerformance(c.colonna, c.ascendente, c.rendimento).value_or(QString()),
                  QString::fromLatin1(c.atteso))
            << c.colonna;
    // Columns just outside 0 to 7 give no ordering at all, which a caller can tell from any real
    // clause.
    EXPECT_FALSE(OrdinamentoPerformance(8, true, false).has_value());
    EXPECT_FALSE(OrdinamentoPerformance(-1, true, false).has_value());
}

} // namespace
