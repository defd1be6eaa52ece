/*
 * Checks how a security's manual price is opened, saved and refused, running the real calls
 * against a small book in a database. The fixture fills the book with categories, products and
 * prices; each test then types a price through salva, which hands a request to SalvaPrezzoTitolo,
 * and reads the stored row back through manuale. Opening is checked through ApriPrezzoTitolo,
 * which also shows that a saved manual price replaces the dated one. Exchange rates are added only
 * by the tests that need them, before the save that has to use them.
 */
#include "LibroSituazione.h"
#include "support/QStringPrinter.h"

#include "data/ScritturaIndici.h"
#include "situation/engine/PrezzoTitolo.h"

#include <gtest/gtest.h>

using namespace nivaro;
using namespace testsituazione;

namespace
{

// googletest builds a new fixture for each test, so a price or rate stored by one test is not
// carried in libro to the next.
class PrezzoManuale : public ::testing::Test
{
  protected:
    PrezzoManuale()
    {
        // Written with plain SQL because the row needs Tipo 'T'; the products under this category
        // are the ones the panel is expected to open for.
        libro.db.esegui(
            QStringLiteral("INSERT INTO TabCategorie (Codice, Totale, Tipo) VALUES ('TITOLI', '1', 'T')"));
        libro.categoria(QStringLiteral("FONDI"), QStringLiteral("1"));
        libro.prodotto(QStringLiteral("BTP"), QStringLiteral("EUR"), QStringLiteral("TITOLI"));
        libro.prodotto(QStringLiteral("TBOND"), QStringLiteral("USD"), QStringLiteral("TITOLI"));
        libro.prodotto(QStringLiteral("FONDO"), QStringLiteral("EUR"), QStringLiteral("FONDI"));
        // The empty category gives a product that exists but cannot be recognised as a security.
        libro.prodotto(QStringLiteral("SENZA"), QStringLiteral("EUR"), QString());
        libro.indice(QStringLiteral("BTP"), D, 12.5);
        libro.indice(QStringLiteral("FONDO"), D, 7);
    }

    // Saves a typed price as the panel would. The manual row is read again on each call, so a
    // second save in the same test starts from the row the first one wrote. The end date is fixed
    // at D + 10, which decides the exchange rates that count.
    EsitoPrezzo salva(const QString &prodotto, const QString &moneta, const QString &testo,
                      double mostrato = 0)
    {
        RichiestaPrezzo r;
        r.dati = libro.db.dati();
        r.prodotto = prodotto;
        r.moneta = moneta;
        r.testo = testo;
        r.prezzoMostrato = mostrato;
        r.dataFine = D + 10;
        // The manual price row as the panel read it when it opened.
        r.letto = RigaIndiceLetta(r.dati, prodotto, kGiornoManuale);
        return SalvaPrezzoTitolo(r);
    }

    struct Riga {
        long long righe;
        double valore, valoreMon;
        QString moneta;
    };
    // Reads back the manual row straight from the table, not through the code under test. With no
    // row the values stay 0 and the currency empty, so righe is what tells a missing row from a
    // stored zero; it also exposes a save that adds a second row instead of editing the first.
    Riga manuale(const QString &prodotto)
    {
        Riga r{libro.conta(
                   QStringLiteral("SELECT Count(*) FROM Indici WHERE IndProdotto = ? AND IndData = 109574"),
                   {prodotto}),
               0, 0, QString()};
        if (const auto v = libro.db.dati().firstRow(
                QStringLiteral(
                    "SELECT IndValore, IndValoreMon, IndMoneta FROM Indici WHERE IndProdotto = ? AND "
                    "IndData = 109574"),
                {prodotto})) {
            r.valore = (*v)[0].toDouble();
            r.valoreMon = (*v)[1].toDouble();
            r.moneta = (*v)[2].toString();
        }
        return r;
    }

    LibroSituazione libro;
};

TEST_F(PrezzoManuale, OnlySecuritiesOpenThePanel)
{
    PrezzoTitolo p = ApriPrezzoTitolo(libro.db.dati(), QStringLiteral("BTP"), QStringLiteral("EUR"), 6);
    EXPECT_TRUE(p.apribile);
    EXPECT_EQ(p.moneta, QStringLiteral("EUR"));
    EXPECT_EQ(p.prezzo, 12.5);
    // TBOND has no price at all and still opens, and its own currency wins over the EUR passed in.
    p = ApriPrezzoTitolo(libro.db.dati(), QStringLiteral("TBOND"), QStringLiteral("EUR"), 6);
    EXPECT_TRUE(p.apribile);
    EXPECT_EQ(p.moneta, QStringLiteral("USD"));
    // Three ways of not being a security: a category of another type, no category, and a code that
    // is not in the products.
    for (const char *codice : {"FONDO", "SENZA", "NESSUNO"}) {
        SCOPED_TRACE(codice);
        EXPECT_FALSE(ApriPrezzoTitolo(libro.db.dati(), QString::fromLatin1(codice), QStringLiteral("EUR"), 6)
                         .apribile);
    }
    // With no product to take a currency from, the one passed in comes back.
    EXPECT_EQ(ApriPrezzoTitolo(libro.db.dati(), QStringLiteral("NESSUNO"), QStringLiteral("EUR"), 6).moneta,
              QStringLiteral("EUR"));
}

TEST_F(PrezzoManuale, EuroSecurityStoresTheTypedPriceTwiceAndOnce)
{
    EsitoPrezzo e = salva(QStringLiteral("BTP"), QStringLiteral("EUR"), QStringLiteral("12,5"), 12.5);
    ASSERT_EQ(e.stato, EsitoPrezzo::Stato::Salvato);
    EXPECT_FALSE(e.daRiempire); // the price shown: nothing to refill
    Riga r = manuale(QStringLiteral("BTP"));
    EXPECT_EQ(r.righe, 1);
    EXPECT_EQ(r.valore, 12.5);
    EXPECT_EQ(r.valoreMon, 12.5);
    EXPECT_EQ(r.moneta, QStringLiteral("EUR"));

    // 13 differs from the 12.5 shown, so the caller is told to refill.
    e = salva(QStringLiteral("BTP"), QStringLiteral("EUR"), QStringLiteral("13"), 12.5);
    EXPECT_TRUE(e.daRiempire);
    r = manuale(QStringLiteral("BTP"));
    EXPECT_EQ(r.righe, 1); // the same row, edited
    EXPECT_EQ(r.valore, 13);
    // Every valuation now takes it.
    EXPECT_EQ(ApriPrezzoTitolo(libro.db.dati(), QStringLiteral("BTP"), QStringLiteral("EUR"), 6).prezzo, 13);
}

TEST_F(PrezzoManuale, ForeignSecurityAtTheRateOfTheEndDate)
{
    // No rate: 1, the price rounded to six decimals.
    EsitoPrezzo e = salva(QStringLiteral("TBOND"), QStringLiteral("USD"), QStringLiteral("10,1234567"));
    ASSERT_EQ(e.stato, EsitoPrezzo::Stato::Salvato);
    Riga r = manuale(QStringLiteral("TBOND"));
    EXPECT_EQ(r.valoreMon, 10.1234567);
    // The typed figure keeps its seven decimals in IndValoreMon; only the euro value is rounded,
    // 10.1234567 to 10.123457.
    EXPECT_EQ(r.valore, 10.123457);
    EXPECT_EQ(r.moneta, QStringLiteral("USD"));

    // The end date is D + 10, so the rate 2 applies and 10 becomes 10 / 2 = 5; taking the later
    // rate 4 would give 2.5.
    libro.cambio(QStringLiteral("USD"), D, 2);
    libro.cambio(QStringLiteral("USD"), D + 20, 4); // after the end date
    e = salva(QStringLiteral("TBOND"), QStringLiteral("USD"), QStringLiteral("10"));
    r = manuale(QStringLiteral("TBOND"));
    EXPECT_EQ(r.valoreMon, 10);
    EXPECT_EQ(r.valore, 5);
    EXPECT_EQ(e.valore, 5);
}

TEST_F(PrezzoManuale, APriceThatIsNotAboveZeroIsRefusedAndNothingStored)
{
    // A good price goes in first, so the loop can tell a refusal that leaves the row alone from
    // one that clears or overwrites it.
    salva(QStringLiteral("BTP"), QStringLiteral("EUR"), QStringLiteral("12"));
    for (const char *testo : {"", "   ", "abc", "1-2", "0", "0,000", "-3"}) {
        SCOPED_TRACE(testo);
        const EsitoPrezzo e = salva(QStringLiteral("BTP"), QStringLiteral("EUR"), QString::fromLatin1(testo));
        EXPECT_EQ(e.stato, EsitoPrezzo::Stato::Rifiutato);
        EXPECT_EQ(e.messaggio, QStringLiteral("PREZZO NON VALIDO: DIGITARE UN PREZZO MAGGIORE DI ZERO"));
        EXPECT_EQ(manuale(QStringLiteral("BTP")).valore, 12);
        EXPECT_EQ(manuale(QStringLiteral("TBOND")).righe, 0);
    }
}

// The ranges of the price sheet: a size beyond them is refused with its message, and a price too
// small to leave a euro value is no price above zero.
TEST_F(PrezzoManuale, APriceOutOfThePriceSheetsRangeIsRefused)
{
    salva(QStringLiteral("BTP"), QStringLiteral("EUR"), QStringLiteral("12"));
    // At rate 2 a dollar price is halved before rounding, which puts the smallest accepted one at
    // a different figure from the euro case.
    libro.cambio(QStringLiteral("USD"), D, 2);
    // The size is judged before the sign: -1e13 gets the range message, not the one for prices not
    // above zero. The last row is above zero as typed, but 0.0000009 / 2 = 0.00000045 rounds to 0
    // at six decimals.
    const struct {
        const char *prodotto, *moneta, *testo, *messaggio;
    } casi[] = {
        {"BTP", "EUR", "1e308", "IL VALORE E' FUORI DAI LIMITI AMMESSI"},
        {"BTP", "EUR", "99999999999999999999999", "IL VALORE E' FUORI DAI LIMITI AMMESSI"},
        {"BTP", "EUR", "-1e13", "IL VALORE E' FUORI DAI LIMITI AMMESSI"},
        {"BTP", "EUR", "0,0000000001", "PREZZO NON VALIDO: DIGITARE UN PREZZO MAGGIORE DI ZERO"},
        {"TBOND", "USD", "0,0000009", "PREZZO NON VALIDO: DIGITARE UN PREZZO MAGGIORE DI ZERO"},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.testo);
        const EsitoPrezzo e = salva(QString::fromLatin1(c.prodotto), QString::fromLatin1(c.moneta),
                                    QString::fromLatin1(c.testo));
        EXPECT_EQ(e.stato, EsitoPrezzo::Stato::Rifiutato);
        EXPECT_EQ(e.messaggio, QString::fromLatin1(c.messaggio));
        EXPECT_EQ(manuale(QStringLiteral("BTP")).valore, 12);
        EXPECT_EQ(manuale(QStringLiteral("TBOND")).righe, 0);
    }
    // The largest price the sheet takes, and the smallest that still has a euro value, are stored.
    EXPECT_EQ(salva(QStringLiteral("BTP"), QStringLiteral("EUR"), QStringLiteral("1000000000000")).stato,
              EsitoPrezzo::Stato::Salvato);
    EXPECT_EQ(salva(QStringLiteral("TBOND"), QStringLiteral("USD"), QStringLiteral("0,000002")).stato,
              EsitoPrezzo::Stato::Salvato);
    // 0.000002 / 2 = 0.000001, the last step that six decimals can hold.
    EXPECT_EQ(manuale(QStringLiteral("TBOND")).valore, 0.000001);
}

} // namespace
