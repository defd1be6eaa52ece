/*
 * Saves products into a test database and then reads the tables back, to pin down what one save
 * writes, refuses or rolls back. A test builds a product with nuovo and passes it to salva, which
 * first reads any stored row as the detail screen would and then calls SalvaProdotto; tests about
 * concurrent changes call SalvaProdotto directly to skip that read. The result tells a refusal, a
 * conflict with a stored row and a completed save apart, while database failures arrive as
 * dao::Error. The product row, its price rows, its split and its place in the layout are checked
 * together because one save can touch them all.
 */
#include "support/Libro.h"
#include "support/QStringPrinter.h"

#include "platform/dao/Error.h"
#include "platform/dao/Recordset.h"
#include "products/engine/ScritturaProdotti.h"

#include <gtest/gtest.h>

using namespace nivaro;
using testsupport::D;

namespace
{

// Each test gets its own instance, so the tables start afresh and no test depends on rows left by
// another.
class SalvataggioProdotto : public ::testing::Test
{
  protected:
    // A save without a category is refused, so AZIONARI is stored up front for nuovo to use. The
    // price table is opened as a table recordset with its primary index selected, because
    // SalvaProdotto receives it ready for use instead of opening it.
    SalvataggioProdotto()
    {
        libro.categoria(QStringLiteral("AZIONARI"), QStringLiteral("N"), QStringLiteral("5"));
        indici = libro.db.indici().openRecordset(QStringLiteral("Indici"), dao::RecordsetType::Table);
        indici.setIndex(QStringLiteral("primaria"));
    }

    // Only code, description and category are filled in; the other fields keep the defaults of
    // Prodotto, which is what the test of the stored defaults relies on.
    static Prodotto nuovo(const QString &codice)
    {
        Prodotto p;
        p.codice = codice;
        p.descrizione = QStringLiteral("FONDO ") + codice;
        p.categoria = QStringLiteral("AZIONARI");
        return p;
    }

    // As the detail saves: a product it found is handed over as it read it.
    EsitoSalvataggioProdotto salva(const Prodotto &p, OpzioniSalvataggio o = {})
    {
        // The typed code is tried before its padded form, so a product stored as "55" is found as
        // "55" and not looked for as "0055". The loop stops at the first match to keep that
        // precedence. A caller's own read is left alone, and a duplicate is not read at all, since
        // finding its target taken is the save's job.
        if (!o.letto.letto() && o.duplicatoDa.isEmpty())
            for (const QString &codice : {p.codice.trimmed(), CodiceProdottoNuovo(p.codice)})
                if (libro.conta(QStringLiteral("SELECT Count(*) FROM TabProdotti WHERE Codice = ?"),
                                {codice}) > 0) {
                    o.letto = RecordLetto::leggi(libro.db.dati(), QStringLiteral("TabProdotti"),
                                                 {QStringLiteral("Codice")}, {codice});
                    break;
                }
        return SalvaProdotto(libro.db.dati(), indici, p, ParametriPredefiniti(), o);
    }

    std::vector<dao::Value> riga(const QString &sql, const dao::Params &params)
    {
        // No matching row gives an empty vector, so indexing the result directly is right only
        // where the row is known to exist.
        const auto r = libro.db.dati().firstRow(sql, params);
        return r ? *r : std::vector<dao::Value>{};
    }

    // The count takes in the order row dated 2 as well as the dated prices.
    long long righeIndici(const QString &prodotto)
    {
        return libro.conta(QStringLiteral("SELECT Count(*) FROM Indici WHERE IndProdotto = ?"), {prodotto});
    }

    // The recordset works on a database owned by libro. Members are destroyed in reverse order of
    // declaration, so indici must stay below libro to be closed first.
    testsupport::Libro libro;
    dao::Recordset indici;
};

TEST_F(SalvataggioProdotto, ANewProductWithOnlyCodeDescriptionAndCategoryGetsTheDefaultsAndAnOrderRow)
{
    const EsitoSalvataggioProdotto e = salva(nuovo(QStringLiteral("P1")));
    EXPECT_TRUE(e.rifiuto.isEmpty());
    EXPECT_TRUE(e.nuovo);
    EXPECT_TRUE(e.rigaOrdine);

    const auto p =
        riga(QStringLiteral("SELECT Finanziaria, Gruppo, Moneta, EmissioneDat, AcquistoDat, ScadenzaDat, "
                            "EmissioneImp, Tasso, PercSpese, TipoPeriodo, AcqInvEff, NoIndici, "
                            "BuoniCattivi FROM TabProdotti WHERE Codice = ?"),
             {QStringLiteral("P1")});
    // The size is asserted, not just expected, because the lines below index into the row and a
    // missing row would be read out of bounds.
    ASSERT_EQ(p.size(), 13u);
    EXPECT_EQ(p[0].toString(), QStringLiteral("R"));
    EXPECT_EQ(p[1].toString(), QStringLiteral(" "));
    EXPECT_EQ(p[2].toString(), QStringLiteral("EUR"));
    // Columns 3 to 11 are the numeric ones, from EmissioneDat to NoIndici. They are checked in one
    // loop, with the index traced to tell which one failed.
    for (int i = 3; i <= 11; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(p[i].toDouble(), 0);
    }
    EXPECT_EQ(p[12].toString(), QStringLiteral("0"));

    // The order row lives in the price table under day number 2, far before real prices. A new
    // product gets 999999999 there, in its own currency and with no currency value.
    const auto ordine = riga(QStringLiteral("SELECT IndValore, IndMoneta, IndValoreMon FROM Indici "
                                            "WHERE IndProdotto = ? AND IndData = 2"),
                             {QStringLiteral("P1")});
    ASSERT_EQ(ordine.size(), 3u);
    EXPECT_EQ(ordine[0].toDouble(), 999999999);
    EXPECT_EQ(ordine[1].toString(), QStringLiteral("EUR"));
    EXPECT_EQ(ordine[2].toDouble(), 0);
}

// A short numeric code is stored in the four-digit form the movement entry looks codes up in; a
// code stored short before stays the product it names; a duplicate onto a taken full code is refused.
TEST_F(SalvataggioProdotto, ShortNumericCodesAreStoredInTheirPaddedForm)
{
    // Blanks around the code are dropped before padding, so " 7 " becomes "0007". Codes of four
    // digits or more, and codes with letters, are stored as typed.
    const struct {
        const char *digitato, *memorizzato;
    } casi[] = {{"99", "0099"}, {" 7 ", "0007"}, {"1234", "1234"}, {"12345", "12345"}, {"AB", "AB"}};
    for (const auto &c : casi) {
        EXPECT_EQ(CodiceProdottoNuovo(QString::fromLatin1(c.digitato)), QString::fromLatin1(c.memorizzato));
        const EsitoSalvataggioProdotto e = salva(nuovo(QString::fromLatin1(c.digitato)));
        EXPECT_TRUE(e.rifiuto.isEmpty()) << c.digitato;
        EXPECT_TRUE(e.nuovo) << c.digitato;
        EXPECT_EQ(libro.conta(QStringLiteral("SELECT Count(*) FROM TabProdotti WHERE Codice = ?"),
                              {QString::fromLatin1(c.memorizzato)}),
                  1)
            << c.digitato;
    }
    // Neither short form may remain beside its padded one, or the same product would exist twice.
    EXPECT_EQ(libro.conta(QStringLiteral("SELECT Count(*) FROM TabProdotti WHERE Codice IN ('99', '7')")), 0);
    EXPECT_EQ(righeIndici(QStringLiteral("0099")), 1);

    // Saving "99" again edits 0099; a duplicate typed as "99" would overwrite it and is refused.
    EXPECT_FALSE(salva(nuovo(QStringLiteral("99"))).nuovo);
    // With duplicatoDa set, salva does not read the stored row, so SalvaProdotto itself has to
    // notice that "99" leads to the taken code 0099. The count of five shows that the refusal
    // added nothing to the five products saved above.
    OpzioniSalvataggio duplicato;
    duplicato.duplicatoDa = QStringLiteral("1234");
    EXPECT_EQ(salva(nuovo(QStringLiteral("99")), duplicato).rifiuto, "NUOVO CODICE GIA' ESISTENTE");
    EXPECT_EQ(libro.conta(QStringLiteral("SELECT Count(*) FROM TabProdotti")), 5);

    // A code stored short by an older version stays that product.
    libro.db.esegui(
        QStringLiteral("INSERT INTO TabProdotti (Codice, Descrizione, Categoria) VALUES ('55', 'X', "
                       "'AZIONARI')"));
    // salva finds the row under "55" and hands it over, so the save edits that row and creates no
    // "0055" beside it.
    EXPECT_FALSE(salva(nuovo(QStringLiteral("55"))).nuovo);
    EXPECT_EQ(libro.conta(QStringLiteral("SELECT Count(*) FROM TabProdotti WHERE Codice = '0055'")), 0);
}

// A code the detail showed as new that another operator stored meanwhile is not written over
// unasked: the row met comes back to confirm against.
TEST_F(SalvataggioProdotto, ACodeStoredMeanwhileByAnotherIsNotWrittenOver)
{
    // The row is stored as 0042 while the product below is typed as 42, so the conflict has to be
    // found on the padded code.
    libro.db.esegui(QStringLiteral(
        "INSERT INTO TabProdotti (Codice, Descrizione, Categoria) VALUES ('0042', 'SUO', 'AZIONARI')"));
    // This calls SalvaProdotto directly with empty options: going through salva would read the
    // stored row first and make the save an ordinary edit.
    const EsitoSalvataggioProdotto e =
        SalvaProdotto(libro.db.dati(), indici, nuovo(QStringLiteral("42")), ParametriPredefiniti(), {});
    // Cambiato reports the conflict, and attuale carries the row that was met, which the caller
    // can hand back as letto to confirm the overwrite.
    EXPECT_EQ(e.conflitto, RecordLetto::Stato::Cambiato);
    EXPECT_TRUE(e.attuale.trovato());
    EXPECT_EQ(
        riga(QStringLiteral("SELECT Descrizione FROM TabProdotti WHERE Codice = '0042'"), {})[0].toString(),
        QStringLiteral("SUO"));
}

// Written over once the user says so, the product keeps the whole split its detail showed: the
// other's rows under the code go, none merged with the ones shown.
TEST_F(SalvataggioProdotto, ANewSplitWrittenOverAProductStoredMeanwhileReplacesItsSplit)
{
    libro.categoria(QStringLiteral("LIQUIDITA"), QStringLiteral("N"), QStringLiteral("1"));
    const std::vector<std::pair<dao::Value, dao::Value>> liquidita{
        {dao::Value(QStringLiteral("LIQUIDITA")), dao::Value(100.0)}};
    // The split shown is once a single LIQUIDITA row and once empty. The empty one matters because
    // ripartizioneIntera makes it mean "no split", so the stored rows must go then too.
    for (const auto &mostrata : {liquidita, std::vector<std::pair<dao::Value, dao::Value>>{}}) {
        SCOPED_TRACE(mostrata.size());
        // The second pass starts from the same state as the first: only the other operator's
        // product, with 100% in AZIONARI.
        libro.db.esegui(QStringLiteral("DELETE FROM TabProdotti"));
        libro.db.esegui(QStringLiteral("DELETE FROM TabMultiPartner"));
        libro.db.esegui(QStringLiteral(
            "INSERT INTO TabProdotti (Codice, Descrizione, Categoria) VALUES ('0042', 'SUO', 'AZIONARI')"));
        libro.ripartizione(QStringLiteral("0042"), QStringLiteral("AZIONARI"), 100);
        OpzioniSalvataggio o{.duplicatoDa = {},
                             .copiaRipartizione = false,
                             .ripartizione = mostrata,
                             .ripartizioneIntera = true};
        const EsitoSalvataggioProdotto e =
            SalvaProdotto(libro.db.dati(), indici, nuovo(QStringLiteral("42")), ParametriPredefiniti(), o);
        // The unconfirmed attempt must leave the stored split as it was, still at 100.
        ASSERT_EQ(e.conflitto, RecordLetto::Stato::Cambiato);
        EXPECT_EQ(TotaleRipartizione(libro.db.dati(), QStringLiteral("0042")), 100);
        // Passing back the row just met is the confirmation. Since letto is now filled, salva does
        // not read again, and the save compares the stored row with this one and finds it
        // unchanged.
        o.letto = e.attuale;
        EXPECT_EQ(salva(nuovo(QStringLiteral("42")), o).conflitto, RecordLetto::Stato::Invariato);
        EXPECT_EQ(libro.conta(QStringLiteral("SELECT Count(*) FROM TabMultiPartner WHERE MpProdotto = '0042' "
                                             "AND MpCategoria = 'AZIONARI'")),
                  0);
        // What remains is exactly what was shown: one row in the first pass, none in the second.
        EXPECT_EQ(libro.conta(QStringLiteral("SELECT Count(*) FROM TabMultiPartner")),
                  static_cast<long long>(mostrata.size()));
    }
}

TEST_F(SalvataggioProdotto, ALaterSaveInAnotherCurrencyRelabelsEveryRowWithoutConvertingIt)
{
    // This first save adds the order row, so with the two prices below P1 has three price rows.
    salva(nuovo(QStringLiteral("P1")));
    libro.indice(QStringLiteral("P1"), D, 10.5);
    libro.indice(QStringLiteral("P1"), D + 1, 11);
    // A place of 7 stands for one the user chose. It differs from the default 999999999, so a save
    // that rewrote the order row would show.
    libro.db.esegui(
        QStringLiteral("UPDATE Indici SET IndValore = 7 WHERE IndProdotto = 'P1' AND IndData = 2"));

    Prodotto p = nuovo(QStringLiteral("P1"));
    p.moneta = QStringLiteral("USD");
    const EsitoSalvataggioProdotto e = salva(p);
    EXPECT_FALSE(e.nuovo);
    EXPECT_FALSE(e.rigaOrdine); // the user's place is kept
    EXPECT_EQ(righeIndici(QStringLiteral("P1")), 3);
    // All three rows, the order row included, take the new currency.
    EXPECT_EQ(libro.conta(QStringLiteral(
                  "SELECT Count(*) FROM Indici WHERE IndProdotto = 'P1' AND IndMoneta = 'USD'")),
              3);
    // The price at D keeps its 10.5: only the currency label changes, the amount is not
    // recalculated.
    EXPECT_EQ(riga(QStringLiteral(
                       "SELECT IndValore, IndValoreMon FROM Indici WHERE IndProdotto = ? AND IndData = ?"),
                   {QStringLiteral("P1"), D})[1]
                  .toDouble(),
              10.5);
    EXPECT_EQ(riga(QStringLiteral("SELECT IndValore FROM Indici WHERE IndProdotto = ? AND IndData = 2"),
                   {QStringLiteral("P1")})[0]
                  .toDouble(),
              7);
    EXPECT_EQ(
        riga(QStringLiteral("SELECT Moneta FROM TabProdotti WHERE Codice = ?"), {QStringLiteral("P1")})[0]
            .toString(),
        QStringLiteral("USD"));
}

TEST_F(SalvataggioProdotto, ProductsWithoutDatedPricesLeaveThePriceTableAlone)
{
    // P2 starts with one euro price and P1 with none, so the loop covers both a row that could be
    // relabelled and a product that could gain an order row.
    libro.indice(QStringLiteral("P2"), D, 4); // in euro
    // Both settings, No and Chiuso, must behave alike. The first pass creates the two products and
    // the second edits them, so new and existing products are both covered.
    for (const GestioneIndici g : {GestioneIndici::No, GestioneIndici::Chiuso}) {
        SCOPED_TRACE(static_cast<int>(g));
        for (const QString &codice : {QStringLiteral("P1"), QStringLiteral("P2")}) {
            Prodotto p = nuovo(codice);
            p.moneta = QStringLiteral("USD");
            p.noIndici = static_cast<int>(g);
            EXPECT_FALSE(salva(p).rigaOrdine);
        }
        EXPECT_EQ(righeIndici(QStringLiteral("P1")), 0);
        EXPECT_EQ(righeIndici(QStringLiteral("P2")), 1);
        // The EUR row survives although P2 is now in USD: without dated prices the relabelling is
        // skipped as well.
        EXPECT_EQ(libro.conta(QStringLiteral("SELECT Count(*) FROM Indici WHERE IndMoneta = 'EUR'")), 1);
    }
}

TEST_F(SalvataggioProdotto, AProductWithoutCategoryIsRefusedAndAFailingStepWritesNothing)
{
    // A category of blanks only counts as missing. The refusal comes back as a text in the result,
    // not as an exception.
    Prodotto p = nuovo(QStringLiteral("P1"));
    p.categoria = QStringLiteral("  ");
    EXPECT_EQ(salva(p).rifiuto, QStringLiteral("INDICARE LA CATEGORIA DI APPARTENENZA"));
    EXPECT_EQ(libro.conta(QStringLiteral("SELECT Count(*) FROM TabProdotti")), 0);

    // The order row cannot be added: the product row goes back too.
    libro.db.esegui(QStringLiteral("CREATE TRIGGER indici.guasto BEFORE INSERT ON Indici "
                                   "BEGIN SELECT RAISE(ABORT, 'disco pieno'); END"));
    // Here the failure is the database's own, so it comes out as an exception. The empty tables
    // afterwards show that the product row and the order row stand or fall together.
    EXPECT_THROW(salva(nuovo(QStringLiteral("P1"))), dao::Error);
    EXPECT_EQ(libro.conta(QStringLiteral("SELECT Count(*) FROM TabProdotti")), 0);
    EXPECT_EQ(righeIndici(QStringLiteral("P1")), 0);
}

// The split a new product or a duplicate brings to its save holds each category once: a category
// repeated, in either case of letters, refuses the whole save with the key's message, never merges
// its rows; the split stored is always the one shown.
TEST_F(SalvataggioProdotto, ASplitRepeatingACategoryIsRefusedWholeNotMerged)
{
    libro.categoria(QStringLiteral("LIQUIDITA"), QStringLiteral("N"), QStringLiteral("1"));
    // The second spelling shows that the key ignores case: "azionari" collides with "AZIONARI".
    const char *ripetute[] = {"AZIONARI", "azionari"};
    for (const char *ripetuta : ripetute) {
        SCOPED_TRACE(ripetuta);
        OpzioniSalvataggio o;
        o.copiaRipartizione = false;
        // The repeated category comes last, after two good rows. Merging it would give 60 + 10 =
        // 70 for AZIONARI; instead the rows before it must be undone too.
        o.ripartizione = {{dao::Value(QStringLiteral("AZIONARI")), dao::Value(60.0)},
                          {dao::Value(QStringLiteral("LIQUIDITA")), dao::Value(40.0)},
                          {dao::Value(QString::fromLatin1(ripetuta)), dao::Value(10.0)}};
        // A try block is used instead of EXPECT_THROW because the error's number and message are
        // checked as well. A save that goes through without throwing is reported by ADD_FAILURE.
        try {
            salva(nuovo(QStringLiteral("P1")), o);
            ADD_FAILURE() << "saved";
        } catch (const dao::Error &e) {
            EXPECT_EQ(e.number(), dao::err::DuplicateKey);
            EXPECT_EQ(e.text(), "Impossibile apportare le modifiche: si creerebbero valori duplicati "
                                "nell'indice o nella chiave primaria (TabMultiPartner.MpProdotto, "
                                "TabMultiPartner.MpCategoria)");
        }
        // The product is checked along with the split: the duplicate key shows up in the split
        // table, yet the product must not be left behind without its split.
        EXPECT_EQ(libro.conta(QStringLiteral("SELECT Count(*) FROM TabProdotti")), 0);
        EXPECT_EQ(libro.conta(QStringLiteral("SELECT Count(*) FROM TabMultiPartner")), 0);
    }
}

// A new product's split naming a category that is not stored (typed past the grid's check, or
// deleted since by another operator) refuses the whole save with the category's message.
TEST_F(SalvataggioProdotto, ASplitCategoryNotStoredRefusesTheSave)
{
    // With copiaRipartizione off and no source product, the split to store is the one given in
    // ripartizione.
    OpzioniSalvataggio o;
    o.copiaRipartizione = false;
    o.ripartizione = {{dao::Value(QStringLiteral("AZIONARI")), dao::Value(60.0)},
                      {dao::Value(QStringLiteral("NESSUNA")), dao::Value(40.0)}};
    // Unlike the repeated category, which throws, an unknown one is a refusal with its own
    // message. The valid AZIONARI row is not stored either.
    EXPECT_EQ(salva(nuovo(QStringLiteral("P1")), o).rifiuto, "CATEGORIA INESISTENTE");
    EXPECT_EQ(libro.conta(QStringLiteral("SELECT Count(*) FROM TabProdotti")), 0);
    EXPECT_EQ(libro.conta(QStringLiteral("SELECT Count(*) FROM TabMultiPartner")), 0);
}

// A group deleted while products still carry it keeps its colour and every client's limits: the
// check still builds its rows from those products. The last product moved off it, or deleted,
// takes them along; the whole portfolio's row "   z" is never a group's.
TEST_F(SalvataggioProdotto, TheLastProductOffADeletedGroupTakesItsColourAndLimitsAlong)
{
    // Two ways lead to the same end: the last product is saved with another group, or it is
    // deleted.
    for (const bool cancellato : {false, true}) {
        SCOPED_TRACE(cancellato ? "the last product deleted" : "the last product moved to another group");
        // Products and limits are cleared for the second pass. The group and its colour need no
        // clearing, because the first pass ends with both gone.
        libro.db.esegui(QStringLiteral("DELETE FROM TabProdotti"));
        libro.db.esegui(QStringLiteral("DELETE FROM PersPortafoglio"));
        libro.db.esegui(
            QStringLiteral("INSERT INTO TabGruppi (GrpCodice, GrpDescrizione) VALUES ('Q', 'Q')"));
        libro.db.esegui(QStringLiteral("INSERT INTO ColoriGrp (ColGrp, ColRgb) VALUES ('Q', 255)"));
        // Limits are keyed by three blanks and the group's code. One client's key is in lower
        // case, to show that the limits go whatever the case; "   z" is the row that has to
        // survive.
        libro.db.esegui(QStringLiteral("INSERT INTO PersPortafoglio (PpCliente, PpMandato, PpPercPrfMin) "
                                       "VALUES (1, '   Q', 5), (2, '   q', 6), (1, '   z', 7)"));
        for (const char *codice : {"P1", "P2"}) {
            Prodotto p = nuovo(QString::fromLatin1(codice));
            // The field carries code and description as shown to the user; the product is stored
            // under the code alone, which is what ties it to the colour and limits of Q.
            p.gruppo = QStringLiteral("Q - QUALITA'");
            ASSERT_TRUE(salva(p).rifiuto.isEmpty());
        }
        // Putting the three counts into one text makes a mismatch show the whole state at once.
        // The '   Q' count is expected to be 2, so it takes in '   q' too, while COLLATE BINARY
        // makes the '   z' count exact in case.
        const auto restano = [&] {
            return QStringLiteral("%1 colori, %2 limiti, %3 totali")
                .arg(libro.conta(QStringLiteral("SELECT Count(*) FROM ColoriGrp WHERE ColGrp = 'Q'")))
                .arg(libro.conta(
                    QStringLiteral("SELECT Count(*) FROM PersPortafoglio WHERE PpMandato = '   Q'")))
                .arg(libro.conta(
                    QStringLiteral("SELECT Count(*) FROM PersPortafoglio WHERE PpMandato = '   z' "
                                   "COLLATE BINARY")));
        };
        libro.db.esegui(QStringLiteral("DELETE FROM TabGruppi WHERE GrpCodice = 'Q'"));
        Prodotto primo = nuovo(QStringLiteral("P1"));
        primo.gruppo = QStringLiteral("R");
        ASSERT_TRUE(salva(primo).rifiuto.isEmpty());
        // With P1 moved and P2 still on Q, nothing may be removed yet: the cleanup depends on the
        // last product, not on the first one to leave.
        EXPECT_EQ(restano(), QStringLiteral("1 colori, 2 limiti, 1 totali")) << "P2 still carries Q";
        if (cancellato) {
            ASSERT_TRUE(
                CancellaProdotto(libro.db.dati(), indici, QStringLiteral("P2"), std::nullopt).trovato);
        } else {
            Prodotto secondo = nuovo(QStringLiteral("P2"));
            secondo.gruppo = QStringLiteral("R");
            ASSERT_TRUE(salva(secondo).rifiuto.isEmpty());
        }
        // Colour and both limits are gone in either case, and the row of the whole portfolio is
        // still there.
        EXPECT_EQ(restano(), QStringLiteral("0 colori, 0 limiti, 1 totali"));
    }
}

TEST_F(SalvataggioProdotto, ReadingAProductShowsTheDefaultChargePercentageForAStoredZero)
{
    // P1 is saved with no charge percentage, which stores 0; P2 is the same product with 2, so a
    // default applied to non-zero values would show.
    Prodotto p = nuovo(QStringLiteral("P1"));
    p.isin = QStringLiteral("IT0001234567");
    p.gruppo = QStringLiteral("B - BILANCIATI");
    p.finanziaria = FinanziariaDi(true);
    p.scadenzaDat = static_cast<std::int32_t>(D);
    p.tasso = 3.25;
    salva(p);
    p.codice = QStringLiteral("P2");
    p.percSpese = 2;
    salva(p);

    // The last argument is the default charge percentage. It replaces the stored 0 of P1 on
    // reading but not the 2 of P2. 1.5, 2 and 3.25 are exact in binary, so plain equality is
    // enough.
    const auto letto = LeggiProdotto(libro.db.dati(), QStringLiteral("P1"), 1.5f);
    ASSERT_TRUE(letto);
    EXPECT_EQ(letto->percSpese, 1.5f);
    EXPECT_EQ(letto->gruppo, QStringLiteral("B"));
    EXPECT_EQ(letto->finanziaria, QStringLiteral("A"));
    EXPECT_EQ(letto->isin, QStringLiteral("IT0001234567"));
    EXPECT_EQ(letto->scadenzaDat, D);
    EXPECT_EQ(letto->tasso, 3.25);
    EXPECT_EQ(LeggiProdotto(libro.db.dati(), QStringLiteral("P2"), 1.5f)->percSpese, 2.0f);
    // An unknown code gives no product, not an empty one filled with defaults.
    EXPECT_FALSE(LeggiProdotto(libro.db.dati(), QStringLiteral("P9"), 1.5f));

    // Shown as the default, stored as shown at the next save.
    salva(*letto);
    EXPECT_EQ(
        riga(QStringLiteral("SELECT PercSpese FROM TabProdotti WHERE Codice = ?"), {QStringLiteral("P1")})[0]
            .toDouble(),
        1.5);
}

TEST_F(SalvataggioProdotto, ChecksOfTheDetail)
{
    struct CasoValuta {
        const char *testo, *dopo;
        bool errore;
    };
    // The text is both input and output: an empty or blank box is filled with the euro code, other
    // texts stay as typed, even the unknown XYZ that is reported as an error.
    for (const CasoValuta c : {CasoValuta{"", "EUR", false},
                               {"  ", "EUR", false},
                               {"EUR", "EUR", false},
                               {"USD", "USD", false},
                               {"DEM", "DEM", false},
                               {"XYZ", "XYZ", true}}) {
        SCOPED_TRACE(c.testo);
        QString testo = QString::fromLatin1(c.testo);
        EXPECT_EQ(ValutaInesistente(libro.db.dati(), testo, ParametriPredefiniti()), c.errore);
        EXPECT_EQ(testo, QString::fromLatin1(c.dopo));
    }
    // The euro code filled into a blank box is looked up; a typed one is not.
    libro.db.esegui(QStringLiteral("DELETE FROM TabNazioni WHERE Codice = 'EUR'"));
    QString vuoto, euro = QStringLiteral("EUR");
    // With EUR removed from the table, the two paths differ: the blank box is still filled with
    // EUR but now reports an error, while a typed EUR passes without a lookup.
    EXPECT_TRUE(ValutaInesistente(libro.db.dati(), vuoto, ParametriPredefiniti()));
    EXPECT_EQ(vuoto, QStringLiteral("EUR"));
    EXPECT_FALSE(ValutaInesistente(libro.db.dati(), euro, ParametriPredefiniti()));

    libro.categoria(QStringLiteral("OBBLIG"), QStringLiteral("N"), QStringLiteral("2"));
    struct CasoClasse {
        const char *categoria;
        int posizione;
        std::optional<int> proposta;
    };
    // A proposal is the class of the category, 2 for OBBLIG and 5 for AZIONARI, whatever the
    // current position, except at 9, where nothing is proposed. A blank or unknown category
    // proposes nothing either.
    for (const CasoClasse c : {CasoClasse{"OBBLIG", 5, 2},
                               {"AZIONARI", 0, 5},
                               {"OBBLIG", 9, std::nullopt},
                               {"", 3, std::nullopt},
                               {"NESSUNA", 3, std::nullopt}}) {
        SCOPED_TRACE(c.categoria);
        EXPECT_EQ(ClasseProposta(libro.db.dati(), QString::fromLatin1(c.categoria), c.posizione), c.proposta);
    }

    libro.ripartizione(QStringLiteral("R1"), QStringLiteral("AZIONARI"), 60);
    libro.ripartizione(QStringLiteral("R1"), QStringLiteral("OBBLIG"), 40);
    libro.ripartizione(QStringLiteral("R3"), QStringLiteral("OBBLIG"), 33.333);
    libro.ripartizione(QStringLiteral("R3"), QStringLiteral("AZIONARI"), 66.667);
    EXPECT_EQ(TotaleRipartizione(libro.db.dati(), QStringLiteral("R1")), 100);
    // A product without split rows has no total, which is kept apart from a total of 0.
    EXPECT_FALSE(TotaleRipartizione(libro.db.dati(), QStringLiteral("R2")));
    const QString cento = QStringLiteral("PERCENTUALE RIPARTIZIONE NON = 100%");
    const QString zero = QStringLiteral("PERCENTUALE RIPARTIZIONE NON = 0%");
    struct CasoRipartizione {
        int posizione;
        std::optional<double> totale;
        QString messaggio;
    };
    // Position 9 needs a split adding up to 100, so both 60 and no split at all are refused.
    // Another position, here 3, must have no split or one totalling 0. The last case passes the
    // computed sum of 33.333 and 66.667, to show that fractional percentages are accepted as 100.
    for (const CasoRipartizione &c : {CasoRipartizione{9, 100, {}},
                                      {9, 60, cento},
                                      {9, std::nullopt, cento},
                                      {3, 100, zero},
                                      {3, std::nullopt, {}},
                                      {3, 0, {}},
                                      {9, TotaleRipartizione(libro.db.dati(), QStringLiteral("R3")), {}}}) {
        SCOPED_TRACE(c.posizione);
        EXPECT_EQ(ControllaRipartizione(c.posizione, c.totale), c.messaggio);
    }
}

TEST_F(SalvataggioProdotto, ADuplicateCopiesTheSplitAndTakesTheNextPlacementRow)
{
    libro.categoria(QStringLiteral("OBBLIG"), QStringLiteral("N"), QStringLiteral("2"));
    salva(nuovo(QStringLiteral("A")));
    libro.ripartizione(QStringLiteral("A"), QStringLiteral("AZIONARI"), 60);
    libro.ripartizione(QStringLiteral("A"), QStringLiteral("OBBLIG"), 40);
    // This row must be replaced, not kept: added to the copied 60 and 40 it would bring the total
    // to 110, and its category clashes with a copied one.
    libro.ripartizione(QStringLiteral("B"), QStringLiteral("OBBLIG"), 10); // left over under the new code
    libro.db.esegui(QStringLiteral("INSERT INTO TabProdExpo (Codice, Riga, Colonna) VALUES ('X', 150, 0)"));

    // Only the source is named; copying the split and placing the product are on by default, as
    // the counts below show.
    const OpzioniSalvataggio duplica{.duplicatoDa = QStringLiteral("A")};
    EsitoSalvataggioProdotto e = salva(nuovo(QStringLiteral("B")), duplica);
    EXPECT_TRUE(e.nuovo);
    EXPECT_EQ(e.righeCopiate, 2);
    EXPECT_EQ(TotaleRipartizione(libro.db.dati(), QStringLiteral("B")), 100);
    EXPECT_EQ(riga(QStringLiteral("SELECT MpPercentuale FROM TabMultiPartner WHERE MpProdotto = 'B' AND "
                                  "MpCategoria = 'OBBLIG'"),
                   {})[0]
                  .toDouble(),
              40);
    // The source keeps its own split: its rows are copied, not moved to the new code.
    EXPECT_EQ(TotaleRipartizione(libro.db.dati(), QStringLiteral("A")), 100);
    ASSERT_TRUE(e.collocazione);
    EXPECT_EQ(e.collocazione->esito, Collocazione::Esito::Aggiunta);
    // The highest row in use is 150, yet the duplicate goes to 201: added products start after row
    // 200. The next one, C, then follows at 202.
    EXPECT_EQ(e.collocazione->riga, 201);

    e = salva(nuovo(QStringLiteral("C")), duplica);
    EXPECT_EQ(e.collocazione->riga, 202);
    EXPECT_EQ(
        riga(QStringLiteral("SELECT Codice, Colonna FROM TabProdExpo WHERE Riga = 202"), {})[0].toString(),
        QStringLiteral("C"));
    // A duplicate onto a code now taken would overwrite that product: refused, nothing placed again.
    e = salva(nuovo(QStringLiteral("C")), duplica);
    // The refusal comes before any placement, so collocazione is empty and the layout still holds
    // C once.
    EXPECT_EQ(e.rifiuto, QStringLiteral("NUOVO CODICE GIA' ESISTENTE"));
    EXPECT_FALSE(e.collocazione);
    EXPECT_EQ(libro.conta(QStringLiteral("SELECT Count(*) FROM TabProdExpo WHERE Trim(Codice) = 'C'")), 1);
    // A new code the layout already holds keeps its place.
    libro.db.esegui(QStringLiteral("INSERT INTO TabProdExpo (Codice, Riga, Colonna) VALUES ('F', 160, 0)"));
    e = salva(nuovo(QStringLiteral("F")), duplica);
    // F already sits at row 160, so no row is added. This outcome has no message, as there is
    // nothing to tell the user.
    EXPECT_EQ(e.collocazione->esito, Collocazione::Esito::GiaCollocata);
    EXPECT_TRUE(e.collocazione->messaggio().isEmpty());

    // A plain save, or a screen that could not open the two tables, copies and places nothing.
    EXPECT_FALSE(salva(nuovo(QStringLiteral("D"))).collocazione);
    // Both steps are switched off although a source is given: the product is saved, but without
    // split rows or a place.
    e = salva(nuovo(QStringLiteral("E")),
              {.duplicatoDa = QStringLiteral("A"), .copiaRipartizione = false, .collocazione = false});
    EXPECT_EQ(e.righeCopiate, 0);
    EXPECT_FALSE(e.collocazione);
    EXPECT_FALSE(TotaleRipartizione(libro.db.dati(), QStringLiteral("E")));
}

TEST_F(SalvataggioProdotto, PlacementPastTheLastRowOrWithALongCodeAddsNothingAndSaysWhy)
{
    // Row 254 leaves exactly one free place, which Y takes at 255. The count is taken after that,
    // so it is the baseline for the attempts that must add nothing.
    libro.db.esegui(QStringLiteral("INSERT INTO TabProdExpo (Codice, Riga, Colonna) VALUES ('X', 254, 0)"));
    EXPECT_EQ(AggiungiProdExpo(libro.db.dati(), QStringLiteral("Y")).riga, 255);
    const long long prima = libro.conta(QStringLiteral("SELECT Count(*) FROM TabProdExpo"));

    struct Caso {
        const char *codice;
        Collocazione::Esito esito;
    };
    // LUNGO1 is reported as too long although the rows have run out as well, so the length of the
    // code takes precedence over the lack of room.
    for (const Caso c :
         {Caso{"Z", Collocazione::Esito::RigheFinite}, {"LUNGO1", Collocazione::Esito::CodiceLungo}}) {
        SCOPED_TRACE(c.codice);
        const Collocazione col = AggiungiProdExpo(libro.db.dati(), QString::fromLatin1(c.codice));
        EXPECT_EQ(col.esito, c.esito);
        EXPECT_FALSE(col.messaggio().isEmpty());
        // The product itself is saved all the same.
        const EsitoSalvataggioProdotto e =
            salva(nuovo(QString::fromLatin1(c.codice)), {.duplicatoDa = QStringLiteral("A")});
        // The source A is not stored in this test, so there is no split to copy. The failed
        // placement is only reported in the result and does not undo the product.
        EXPECT_TRUE(e.nuovo);
        EXPECT_EQ(e.collocazione->esito, c.esito);
    }
    // Four attempts, two direct and two through a save, have left the layout as it was.
    EXPECT_EQ(libro.conta(QStringLiteral("SELECT Count(*) FROM TabProdExpo")), prima);
}

} // namespace
