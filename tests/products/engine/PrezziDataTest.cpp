/*
 * Checks how the price sheet shows stored prices for a day, moves that day with the arrows, and
 * saves typed prices and the row order. The fixture shares one book, an open Indici recordset and
 * a set of rows, on which PrezziIndici works. A test usually stores prices, lists products, sets
 * the screen day and mode, and then calls the operation. Results are read back from the cells or
 * straight from the table, and triggers force failures midway to prove that a save is all or
 * nothing.
 */
#include "support/Libro.h"
#include "support/QStringPrinter.h"

#include "common/Formati.h"
#include "platform/dao/Error.h"
#include "platform/dao/Recordset.h"
#include "platform/vb/Format.h"
#include "products/engine/PrezziData.h"

#include <gtest/gtest.h>

using namespace nivaro;
using testsupport::D;

namespace
{

// Turns a day number into the text expected on screen. The default is the two-digit year of the
// cells; the label tests ask for four digits.
QString data(long giorno, const char *formato = "dd/mm/yy")
{
    return vb::Format(vb::Date(static_cast<double>(giorno)), QString::fromLatin1(formato));
}

// Stored prices and listed rows are separate here: prezzo writes to the table alone, riga adds the
// product to the catalogue and the sheet. A test can therefore have prices for a product that is
// not listed, or a listed product without prices.
class FoglioPrezzi : public ::testing::Test
{
  protected:
    FoglioPrezzi()
    {
        parametri.formatoImporto = kFormatoImportoEuro;
        // The type matters: in DAO an index can be selected, and Seek used, only on a table-type
        // recordset.
        indici = libro.db.indici().openRecordset(QStringLiteral("Indici"), dao::RecordsetType::Table);
        indici.setIndex(QStringLiteral("primaria"));
    }

    // A price row in any currency.
    void prezzo(const QString &prodotto, long giorno, double valore,
                const QString &moneta = QStringLiteral("EUR"))
    {
        // The same number goes into the euro and the currency column, whatever the currency, so
        // rows made here carry no conversion.
        libro.db.esegui(QStringLiteral("INSERT INTO Indici (IndProdotto, IndData, IndValore, IndMoneta, "
                                       "IndValoreMon) VALUES (?, ?, ?, ?, ?)"),
                        {prodotto, static_cast<long long>(giorno), valore, moneta, valore});
    }

    // A product of the catalogue listed on the sheet, as the list reads it.
    void riga(const QString &codice, const QString &moneta = QStringLiteral("EUR"))
    {
        // The product has to be in the catalogue first, since IdentitaRiga looks its row up by
        // code.
        libro.prodotto(codice, moneta);
        righe.aggiungi(
            codice, QStringLiteral("PRODOTTO ") + codice, moneta, QStringLiteral("N"),
            IdentitaRiga(libro.db.dati(), QStringLiteral("TabProdotti"), QStringLiteral("Codice"), codice));
    }

    // Returns 0 when the code is not listed, which is no valid row because rows start at 1.
    int rigaDi(const QString &codice)
    {
        for (int r = 1; r <= righe.righe(); ++r)
            if (righe.cella(r, kColCodice) == codice) return r;
        return 0;
    }

    // Gives the euro value first and the currency value second. An empty result means no row on
    // that day, which keeps "not stored" apart from a stored 0.
    std::optional<std::pair<double, double>> memorizzato(const QString &prodotto, long giorno)
    {
        const auto r =
            libro.db.dati().firstRow(QStringLiteral("SELECT IndValore, IndValoreMon FROM Indici WHERE "
                                                    "IndProdotto = ? AND IndData = ?"),
                                     {prodotto, static_cast<long long>(giorno)});
        if (!r) return std::nullopt;
        return std::pair{(*r)[0].toDouble(), (*r)[1].toDouble()};
    }

    testsupport::Libro libro;
    ParametriProgramma parametri = ParametriPredefiniti();
    dao::Recordset indici;
    RigheIndici righe;
    // Declared last because members are built in this order and it needs the book, the recordset
    // and the parameters.
    PrezziIndici prezzi{libro.db.work(), indici, parametri};
};

// The order rows on the first day hold 999999999 in the price column. A search back from the
// screen day can reach them, as for D and T2, and must then show a blank instead of that number.
TEST_F(FoglioPrezzi, EachRowShowsThePriceItsProductHasAtTheScreenDay)
{
    // N2 has no row at all: its seek lands on N1's last row.
    for (const char *p : {"A", "B", "C", "D", "N1", "T", "T2"})
        prezzo(QString::fromLatin1(p), vb::kFirstDay, 999999999);
    // A has a price on the screen day itself, so the older 8 is ignored and no carried mark is
    // set. B has only the older one and shows it with "#".
    prezzo(QStringLiteral("A"), D - 5, 8);
    prezzo(QStringLiteral("A"), D, 10);
    prezzo(QStringLiteral("B"), D - 5, 8);
    prezzo(QStringLiteral("C"), D - 5, 7,
           QStringLiteral("EUR")); // stored before C turned to dollars
    prezzo(QStringLiteral("C2"), D, 7,
           QStringLiteral("GBP")); // dated the screen day: its own currency
    prezzo(QStringLiteral("N1"), D - 3, 4);
    prezzo(QStringLiteral("T"), D - 1, 40);
    prezzo(QStringLiteral("T"), vb::kLastDay, 50);
    for (const char *p : {"A", "B", "D", "N1", "N2", "T", "T2"})
        riga(QString::fromLatin1(p));
    // Both are listed in dollars while their stored rows are in another currency. The carried
    // price of C is shown as "0,00" in dollars; the price of C2, dated the screen day, keeps its
    // pounds and its 7.
    riga(QStringLiteral("C"), QStringLiteral("USD"));
    riga(QStringLiteral("C2"), QStringLiteral("USD"));
    righe.imposta(rigaDi(QStringLiteral("D")), kColModifica,
                  kMarcaModifica); // dropped by the showing
    righe.giorno = D;

    struct Caso {
        const char *codice;
        const char *moneta, *valore, *anteriore;
        long giorno; // 0: no date
    };
    // T shows 40 from the day before, not the 50 stored on the last day, because the dated mode
    // does not look past the screen day.
    const std::vector<Caso> datato{{"A", "EUR", "10,00", " ", D},     {"B", "EUR", "8,00", "#", D - 5},
                                   {"C", "USD", "0,00", "#", D - 5},  {"C2", "GBP", "7,00", " ", D},
                                   {"D", "EUR", " ", " ", 0},         {"N2", "EUR", " ", " ", 0},
                                   {"N1", "EUR", "4,00", "#", D - 3}, {"T", "EUR", "40,00", "#", D - 1}};
    // The securities mode takes the row of the last day and carries nothing forward: A has dated
    // prices and still shows blanks.
    const std::vector<Caso> titoli{
        {"T", "EUR", "50,00", " ", vb::kLastDay}, {"T2", "EUR", " ", " ", 0}, {"A", "EUR", " ", " ", 0}};
    // Both modes load into the same rows, so the second pass also proves that old cells are
    // cleared: A goes from "10,00" to a blank.
    for (const auto &[modo, casi] : {std::pair{kModoDatato, datato}, std::pair{kModoTitoli, titoli}}) {
        righe.modo = modo;
        righe.giorno = modo == kModoTitoli ? vb::kLastDay : D;
        for (const Caso &c : casi) {
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(modo).arg(QLatin1String(c.codice)));
            const int r = rigaDi(QString::fromLatin1(c.codice));
            prezzi.CaricaRigaIndice(righe, r);
            EXPECT_EQ(righe.cella(r, kColMoneta), QString::fromLatin1(c.moneta));
            EXPECT_EQ(righe.cella(r, kColValore), QString::fromLatin1(c.valore));
            EXPECT_EQ(righe.cella(r, kColAnteriore), QString::fromLatin1(c.anteriore));
            EXPECT_EQ(righe.cella(r, kColData), c.giorno ? data(c.giorno) : QStringLiteral(" "));
            EXPECT_EQ(righe.cella(r, kColModifica), QStringLiteral(" "));
            EXPECT_EQ(righe.cella(r, kColVariazione), QStringLiteral(" "));
        }
    }
}

TEST_F(FoglioPrezzi, TheChangeIsShownOnlyAgainstAPreviousPriceAboveZero)
{
    prezzo(QStringLiteral("V1"), D - 10, 0);
    prezzo(QStringLiteral("V1"), D, 10);
    prezzo(QStringLiteral("V2"), D - 10, 5);
    prezzo(QStringLiteral("V2"), D, 0);
    prezzo(QStringLiteral("V3"), vb::kFirstDay, 999999999);
    prezzo(QStringLiteral("V3"), D, 10);
    prezzo(QStringLiteral("V4"), D - 10, 10);
    prezzo(QStringLiteral("V4"), D, 12);
    prezzo(QStringLiteral("V5"), D - 10, 10);
    prezzo(QStringLiteral("V5"), D - 5,
           11); // in euro, for a dollar product: shown as 0
    for (const char *p : {"V1", "V2", "V3", "V4"})
        riga(QString::fromLatin1(p));
    riga(QStringLiteral("V5"), QStringLiteral("USD"));
    righe.giorno = D;
    // Without this switch the change stays blank, as the previous test expects.
    righe.variazione = true;

    struct Caso {
        const char *codice, *valore, *variazione, *precedente;
        long del;
    };
    // V4 gives (12 - 10) / 10, so "20,00". V3 has only its order row before D, which is no price.
    // V5 shows "0,00" because of its currency, yet its change comes from the stored numbers: (11 -
    // 10) / 10 gives "10,00", against the price before the carried one.
    for (const Caso c : {Caso{"V1", "10,00", " ", " ", 0},
                         {"V2", "0,00", " ", " ", 0},
                         {"V3", "10,00", " ", " ", 0},
                         {"V4", "12,00", "20,00", "10,00", D - 10},
                         {"V5", "0,00", "10,00", "10,00", D - 10}}) {
        SCOPED_TRACE(c.codice);
        const int r = rigaDi(QString::fromLatin1(c.codice));
        prezzi.CaricaRigaIndice(righe, r);
        EXPECT_EQ(righe.cella(r, kColValore), QString::fromLatin1(c.valore));
        EXPECT_EQ(righe.cella(r, kColVariazione), QString::fromLatin1(c.variazione));
        EXPECT_EQ(righe.cella(r, kColPrecedente), QString::fromLatin1(c.precedente));
        EXPECT_EQ(righe.cella(r, kColDel), c.del ? data(c.del) : QStringLiteral(" "));
    }
}

TEST_F(FoglioPrezzi, TheNearestDateWithPricesIsSearchedOverEveryProduct)
{
    // The rows on the first and last day are not dated prices, and the search must pass over them.
    prezzo(QStringLiteral("X"), vb::kFirstDay, 1);
    prezzo(QStringLiteral("X"), D - 5, 1);
    prezzo(QStringLiteral("Y"), D + 3, 1); // not listed
    prezzo(QStringLiteral("Y"), vb::kLastDay, 1);
    struct Caso {
        long giorno;
        bool avanti;
        long atteso;
    };
    // The starting day counts, so D + 3 forward stays there. When nothing is found the starting
    // day comes back: D + 4 forward does not run to the last day, nor D - 6 backward to the first.
    for (const Caso c : {Caso{D, true, D + 3},
                         {D, false, D - 5},
                         {D + 3, true, D + 3},
                         {D + 4, true, D + 4},
                         {D - 6, false, D - 6},
                         {10, false, 10}}) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.giorno).arg(c.avanti));
        EXPECT_EQ(CercaDataIndici(libro.db.work(), c.giorno, c.avanti), c.atteso);
    }
    EXPECT_EQ(IndicePrecedente(libro.db.work(), QStringLiteral("X"), D).valore, 1);
    // The search is strictly before the given day. Before D - 5 there is only the first-day row,
    // so the day is 0, meaning no previous price.
    EXPECT_EQ(IndicePrecedente(libro.db.work(), QStringLiteral("X"), D - 5).giorno, 0);
}

TEST_F(FoglioPrezzi, ArrowsAndJumpsMoveTheScreenDay)
{
    const long oggi = D;
    prezzo(QStringLiteral("A"), D - 20, 5);
    prezzo(QStringLiteral("A"), D - 10, 6);
    riga(QStringLiteral("A"));
    using Azione = EsitoFreccia::Azione;

    struct Caso {
        const char *nome;
        long da; // the date boxes before the arrow
        bool avanti;
        int coppia;
        Azione azione;
        long giorno; // the boxes and the screen day after it
        QString avviso, labData;
    };
    const QString oltre = QStringLiteral("Non ci sono INDICI oltre questa data");
    // An arrow first steps one day; with coppia 1 it then goes on to the nearest day with prices.
    // Back from D - 8 steps to D - 9 and lands on D - 10; forward from D - 5 finds nothing and
    // stays on D - 4. The label names the day of the carried prices and is empty when the day has
    // its own.
    for (const Caso &c : {
             Caso{"one day back",
                  D - 8,
                  false,
                  0,
                  Azione::Mostrato,
                  D - 9,
                  {},
                  QStringLiteral("del ") + data(D - 10, "dd/mm/yyyy")},
             Caso{"back to the nearest prices", D - 8, false, 1, Azione::Mostrato, D - 10, {}, {}},
             Caso{"forward on today", oggi, true, 0, Azione::Niente, oggi, {}, {}},
             Caso{"forward with no later prices",
                  D - 5,
                  true,
                  1,
                  Azione::Mostrato,
                  D - 4,
                  {},
                  QStringLiteral("del ") + data(D - 10, "dd/mm/yyyy")},
             Caso{"forward to the nearest prices", D - 12, true, 1, Azione::Mostrato, D - 10, {}, {}},
         }) {
        SCOPED_TRACE(c.nome);
        righe.impostaBox(c.da);
        righe.giorno = c.da;
        const EsitoFreccia e = c.avanti ? prezzi.FrecciaAvanti(righe, c.coppia, oggi)
                                        : prezzi.FrecciaIndietro(righe, c.coppia, oggi);
        EXPECT_EQ(e.azione, c.azione);
        EXPECT_EQ(righe.giornoDeiBox(), c.giorno);
        // When the arrow does nothing no showing took place, so the results of a showing are not
        // compared.
        if (e.azione != Azione::Mostrato) continue;
        EXPECT_EQ(righe.giorno, c.giorno);
        EXPECT_EQ(e.mostra.avviso, c.avviso);
        EXPECT_EQ(e.mostra.labData, c.labData);
        // The rows remember the direction and the kind of the last move.
        EXPECT_EQ(righe.avanti, c.avanti);
        EXPECT_EQ(righe.salto, c.coppia);
    }

    // A jump that would land 30 days or more after today keeps the stepped day.
    prezzo(QStringLiteral("A"), oggi + 30, 7);
    // The step leads to D - 4 and the next prices are on D + 30, which is already too far. The day
    // stays at D - 4 and the notice explains why.
    righe.impostaBox(D - 5);
    EsitoFreccia e = prezzi.FrecciaAvanti(righe, 1, oggi);
    EXPECT_EQ(e.mostra.avviso, oltre);
    EXPECT_EQ(righe.giorno, D - 4);
    EXPECT_EQ(righe.giornoDeiBox(), D - 4);

    // Boxes that form no date: backward nothing, forward a beep; a showing takes
    // today.
    righe.testoGiorno = QStringLiteral("31");
    // 31 February is no date, so there is no day to step from.
    righe.testoMese = QStringLiteral("02");
    EXPECT_EQ(prezzi.FrecciaIndietro(righe, 0, oggi).azione, Azione::Niente);
    EXPECT_EQ(prezzi.FrecciaAvanti(righe, 0, oggi).azione, Azione::Beep);
    // The jump above left this at 1; with 0 the showing is not asked to look for the nearest
    // prices.
    righe.salto = 0;
    prezzi.MostraIndiciData(righe, oggi);
    EXPECT_EQ(righe.giorno, oggi);
    // The price stored 30 days ahead is later than today, so the row carries the one of D - 10.
    EXPECT_EQ(righe.cella(1, kColData), data(D - 10));
}

TEST_F(FoglioPrezzi, SavingWritesTheMarkedRowsOnceAndOnlyPricesAboveZeroByDate)
{
    // The rate is dated the day before and still applies on D: 10 dollars at 1.25 are stored as 8
    // euro. The yen has no rate at all and is divided by 1.
    libro.cambio(QStringLiteral("USD"), D - 1, 1.25);
    for (const char *p : {"P1", "P2", "P3", "P4", "P5"})
        riga(QString::fromLatin1(p));
    riga(QStringLiteral("P6"), QStringLiteral("USD"));
    riga(QStringLiteral("P7"), QStringLiteral("JPY"));
    righe.giorno = D;
    // One text for each row, P1 to P7. The last shows that the euro value is rounded, to 7, while
    // the currency value keeps what was typed.
    const std::vector<const char *> testi{"12,5", "0", "-3", "", "1.234,5", "10", "7,0000004"};
    for (int r = 1; r <= 7; ++r) {
        righe.imposta(r, kColValore, QString::fromLatin1(testi[r - 1]));
        righe.imposta(r, kColModifica, kMarcaModifica);
    }
    righe.imposta(5, kColModifica, QStringLiteral(" ")); // typed but not marked

    EXPECT_TRUE(prezzi.SalvaPrezzi(righe, D + 10));
    EXPECT_EQ(memorizzato(QStringLiteral("P1"), D), (std::pair{12.5, 12.5}));
    // Zero, a negative number and an empty cell are skipped although marked, and P5 is skipped
    // because its mark was removed.
    for (const char *p : {"P2", "P3", "P4", "P5"})
        EXPECT_FALSE(memorizzato(QString::fromLatin1(p), D)) << p;
    EXPECT_EQ(memorizzato(QStringLiteral("P6"), D), (std::pair{8.0, 10.0}));
    EXPECT_EQ(memorizzato(QStringLiteral("P7"), D), (std::pair{7.0, 7.0000004})); // no rate: 1
    // A successful save clears the marks of the skipped rows too, and leaves the typed texts as
    // they are: "12,5" does not become "12,50".
    EXPECT_FALSE(righe.qualcunaMarcata());
    EXPECT_EQ(righe.cella(1, kColValore), QStringLiteral("12,5"));
    EXPECT_EQ(righe.cella(5, kColValore), QStringLiteral("1.234,5"));

    // The same day again: the row is overwritten.
    righe.imposta(1, kColValore, QStringLiteral("13"));
    righe.imposta(1, kColModifica, kMarcaModifica);
    EXPECT_TRUE(prezzi.SalvaPrezzi(righe, D + 10));
    // One row for P1 proves that the second save updated the existing row instead of adding
    // another for the same day.
    EXPECT_EQ(libro.conta(QStringLiteral("SELECT Count(*) FROM Indici WHERE IndProdotto = 'P1'")), 1);
    EXPECT_EQ(memorizzato(QStringLiteral("P1"), D), (std::pair{13.0, 13.0}));

    // Only rows not above 0 marked: nothing written.
    righe.imposta(2, kColModifica, kMarcaModifica);
    // The result tells whether something was stored. With P2 at 0 nothing was, yet its mark is
    // cleared all the same.
    EXPECT_FALSE(prezzi.SalvaPrezzi(righe, D + 10));
    EXPECT_FALSE(righe.marcata(2));
}

TEST_F(FoglioPrezzi, ManualPricesStoreAnyPriceAtTodaysRate)
{
    libro.cambio(QStringLiteral("USD"), D - 1, 2);
    // The screen day of this mode is the last day, so a rate chosen by it would be 4 and give 2.5.
    // The rate of today is 2, hence the expected 5.
    libro.cambio(QStringLiteral("USD"), D + 100, 4); // dated after today
    riga(QStringLiteral("T1"), QStringLiteral("USD"));
    riga(QStringLiteral("T2"));
    righe.modo = kModoTitoli;
    righe.giorno = vb::kLastDay;
    righe.imposta(1, kColValore, QStringLiteral("10"));
    righe.imposta(2, kColValore, QStringLiteral("0"));
    righe.MarcaTutti();
    // MarcaTutti passes over a price of 0, so T2 is marked by hand. Unlike the dated mode, this
    // one stores the 0.
    righe.imposta(2, kColModifica, kMarcaModifica);
    EXPECT_TRUE(prezzi.SalvaPrezzi(righe, D));
    EXPECT_EQ(memorizzato(QStringLiteral("T1"), vb::kLastDay), (std::pair{5.0, 10.0}));
    EXPECT_EQ(memorizzato(QStringLiteral("T2"), vb::kLastDay), (std::pair{0.0, 0.0}));
}

TEST_F(FoglioPrezzi, MarkingAllTakesEveryRowWithAPrice)
{
    for (const char *p : {"A", "B", "C", "D"})
        riga(QString::fromLatin1(p));
    // A price below 1 is still above zero and must be marked. The "0,00" and the blank of the next
    // rows must not.
    righe.imposta(1, kColValore, QStringLiteral("0,75"));
    righe.imposta(2, kColValore, QStringLiteral("0,00"));
    righe.imposta(3, kColValore, QStringLiteral(" "));
    // Grouped thousands have to be read correctly here too, as 1250.
    righe.imposta(4, kColValore, QStringLiteral("1.250,00"));
    EXPECT_TRUE(righe.MarcaTutti());
    EXPECT_TRUE(righe.marcata(1));
    EXPECT_FALSE(righe.marcata(2));
    EXPECT_FALSE(righe.marcata(3));
    EXPECT_TRUE(righe.marcata(4));
}

TEST_F(FoglioPrezzi, AFailedSaveStoresNothingAndLeavesTheSheetAsTyped)
{
    for (const char *p : {"P1", "P2", "P3", "P4", "P5", "P6"})
        riga(QString::fromLatin1(p));
    righe.giorno = D;
    // Row 3 stays unmarked and every row gets a carried mark, so the comparison after the failure
    // covers marked and unmarked rows and would notice a cleared cell.
    for (int r = 1; r <= 6; ++r) {
        righe.imposta(r, kColValore, QString::number(r) + QStringLiteral(",5"));
        righe.imposta(r, kColAnteriore, kMarcaAnteriore);
        if (r != 3) righe.imposta(r, kColModifica, kMarcaModifica);
    }
    const RigheIndici prima = righe;
    // The failure comes at P6, the last row, when the earlier marked rows have already been
    // written. An empty table afterwards proves that those were rolled back.
    libro.db.esegui(QStringLiteral("CREATE TRIGGER indici.guasto BEFORE INSERT ON Indici "
                                   "WHEN NEW.IndProdotto = 'P6' "
                                   "BEGIN SELECT RAISE(ABORT, 'disco pieno'); END"));
    try {
        prezzi.SalvaPrezzi(righe, D);
        FAIL() << "the save went through";
    } catch (const vb::Error &e) {
        // The message wraps the error between a heading and a closing line saying that no price
        // was updated.
        EXPECT_TRUE(MessaggioErroreIndici(e).startsWith(QStringLiteral("Errore in aggiornamento indici:\n")));
        EXPECT_TRUE(MessaggioErroreIndici(e).endsWith(QStringLiteral("\nnessun indice aggiornato!")));
    }
    EXPECT_EQ(libro.conta(QStringLiteral("SELECT Count(*) FROM Indici")), 0);
    for (int r = 1; r <= 6; ++r)
        for (int c = 1; c <= kColonneIndici; ++c)
            EXPECT_EQ(righe.cella(r, c), prima.cella(r, c)) << r << " " << c;

    // A price that is no number fails the same way.
    libro.db.esegui(QStringLiteral("DROP TRIGGER indici.guasto"));
    // Rows 1 and 2 hold valid prices before this one, so here too a part of the work must be
    // undone. The marks stay, and the user can correct the cell and save again.
    righe.imposta(4, kColValore, QStringLiteral("1,2,3"));
    EXPECT_THROW(prezzi.SalvaPrezzi(righe, D), vb::Error);
    EXPECT_EQ(libro.conta(QStringLiteral("SELECT Count(*) FROM Indici")), 0);
    EXPECT_TRUE(righe.marcata(1));
}

TEST_F(FoglioPrezzi, TheOrderSaveNumbersTheListedProducts)
{
    // Listed as B, A, C so that the numbering follows the rows and not the codes. All three begin
    // with the unplaced value 999999999.
    for (const char *p : {"B", "A", "C"}) {
        prezzo(QString::fromLatin1(p), vb::kFirstDay, 999999999);
        riga(QString::fromLatin1(p));
    }
    riga(QStringLiteral("Z")); // no order row: skipped
    // A dated price of the same product: the order save must change the first-day row and leave
    // this 3 alone.
    prezzo(QStringLiteral("A"), D, 3);
    prezzi.SalvaOrdineIndici(righe);
    for (const auto &[codice, posto] : {std::pair{"B", 1.0}, {"A", 2.0}, {"C", 3.0}})
        EXPECT_EQ(memorizzato(QString::fromLatin1(codice), vb::kFirstDay)->first, posto) << codice;
    EXPECT_FALSE(memorizzato(QStringLiteral("Z"), vb::kFirstDay));
    EXPECT_EQ(memorizzato(QStringLiteral("A"), D)->first, 3);
}

TEST_F(FoglioPrezzi, AnOrderSaveFailingOnTheTenthRowLeavesEveryPositionAsItWas)
{
    QStringList codici;
    for (int i = 1; i <= 12; ++i) {
        const QString codice = QStringLiteral("P%1").arg(i, 2, 10, QLatin1Char('0'));
        codici << codice;
        // P01 starts at 12 and P12 at 1. Since i and 13 - i are never equal, every position
        // differs from its new one, and a single update that was not undone would show.
        prezzo(codice, vb::kFirstDay, 13 - i); // stored in the reverse order
    }
    for (const QString &codice : codici)
        riga(codice);
    // The new position 10 goes to P10, so nine rows are already renumbered when the update fails.
    libro.db.esegui(QStringLiteral("CREATE TRIGGER indici.guasto BEFORE UPDATE ON Indici "
                                   "WHEN NEW.IndData = 2 AND NEW.IndValore = 10 "
                                   "BEGIN SELECT RAISE(ABORT, 'disco pieno'); END"));
    EXPECT_THROW(prezzi.SalvaOrdineIndici(righe), vb::Error);
    for (int i = 1; i <= 12; ++i)
        EXPECT_EQ(memorizzato(codici[i - 1], vb::kFirstDay)->first, 13 - i) << codici[i - 1].toStdString();

    // The transaction was closed: once the fault is gone the same save goes through.
    libro.db.esegui(QStringLiteral("DROP TRIGGER indici.guasto"));
    // A transaction left open by the failure would get in the way of this second save.
    prezzi.SalvaOrdineIndici(righe);
    for (int i = 1; i <= 12; ++i)
        EXPECT_EQ(memorizzato(codici[i - 1], vb::kFirstDay)->first, i) << codici[i - 1].toStdString();
}

} // namespace
