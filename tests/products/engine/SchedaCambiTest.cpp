// The rate screen's rules without the screen: which currencies it lists in which order, the texts
// of a rate in force, the change of a typed rate and the checks of the date boxes.
#include "support/Libro.h"
#include "support/QStringPrinter.h"

#include "products/engine/SchedaCambi.h"

#include <gtest/gtest.h>

using namespace nivaro;

namespace
{

using Tipo = CambioScheda::Tipo;

TEST(SchedaCambi, ListedCurrenciesFollowTheModeAndTheirPlace)
{
    // The test database brings currencies of its own, so the table is emptied first and the exact
    // lists below depend only on the five rows inserted here.
    testsupport::Libro libro;
    libro.db.esegui(QStringLiteral("DELETE FROM TabNazioni"));
    libro.db.esegui(QStringLiteral(
        "INSERT INTO TabNazioni (Codice, Descrizione, TipoNaz, GesCmb) VALUES ('USD', 'DOLLARO', 'N', 3), "
        "('DEM', 'MARCO', 'S', 1), ('CHF', NULL, 'N', 2), ('JPY', 'YEN', 'N', 0), ('XX', 'BLANK', ' ', 5)"));
    // Joining code and description into one string lets a single list comparison check both the
    // order and the text. A NULL description comes back as one blank, hence "CHF= ".
    const auto codici = [&](bool soloExtraEuro) {
        QStringList c;
        for (const ValutaElencata &v : ValuteElencate(libro.db.dati(), soloExtraEuro))
            c << v.codice + QLatin1Char('=') + v.descrizione;
        return c;
    };
    // Not managed (GesCmb 0) is never listed; a blank TipoNaz is no currency outside the euro.
    EXPECT_EQ(codici(true), (QStringList{"CHF= ", "USD=DOLLARO"}));
    // The order is that of GesCmb, not of insertion or code: DEM 1, CHF 2, USD 3, XX 5.
    EXPECT_EQ(codici(false), (QStringList{"DEM=MARCO", "CHF= ", "USD=DOLLARO", "XX=BLANK"}));
}

TEST(SchedaCambi, TextsOfTheRateInForce)
{
    struct Caso {
        const char *nome;
        CambioScheda cambio;
        TestiCambio atteso;
    };
    // Rates are shown with six decimals, a comma before them and dots between thousands, so 1234.5
    // becomes "1.234,500000". "N" marks both a missing rate and a carried one; only the dated rate
    // leaves that box blank. With no rate, originale stays blank although rapporto shows "0".
    const Caso casi[] = {
        {"none", {Tipo::Nessuno, 0, 0}, {"0", "N", " ", " "}},
        {"dated", {Tipo::Datato, 1234.5, 45000}, {"1.234,500000", " ", " ", "1.234,500000"}},
        {"carried", {Tipo::Riportato, 1.1, 44990}, {"1,100000", "N", " ", "1,100000"}},
    };
    for (const Caso &c : casi) {
        const TestiCambio t = TestiDelCambio(c.cambio);
        EXPECT_EQ(QStringList({t.rapporto, t.segno, t.variazione, t.originale}),
                  QStringList({c.atteso.rapporto, c.atteso.segno, c.atteso.variazione, c.atteso.originale}))
            << c.nome;
    }
}

TEST(SchedaCambi, TypedRateAndItsChange)
{
    struct Caso {
        const char *digitato;
        const char *originale;
        std::optional<QString> variazione; // nothing: the typed text is refused or VAR. % is kept
        bool numero;
    };
    // The change is measured against the loaded rate: 1,21 on 1,10 is 0,11 / 1,10 = 10%, and -1 on
    // 2 is -3 / 2 = -150%.
    const Caso casi[] = {
        {"1,21", "1,100000", QStringLiteral("10,000"), true},
        {"0", "1,100000", QStringLiteral("-100,000"), true},
        {"-1", "2,000000", QStringLiteral("-150,000"), true},
        {"1,21", " ", std::nullopt, true}, // no rate at load: VAR. % stays blank
        {"1,21", "0", std::nullopt, true}, // nor with a loaded 0
        {"-", "1,100000", std::nullopt, false},
        {"abc", "1,100000", std::nullopt, false},
        {"", "1,100000", std::nullopt, false},
        {"1.234,5", "1.234,500000", QStringLiteral("0,000"), true},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.digitato);
        const std::optional<double> d = LeggiCambio(QString::fromLatin1(c.digitato));
        ASSERT_EQ(d.has_value(), c.numero);
        // A refused text has no number to compare, so VariazioneCambio is asked only about
        // accepted ones.
        if (d) {
            EXPECT_EQ(VariazioneCambio(*d, QString::fromLatin1(c.originale)), c.variazione);
        }
    }
}

TEST(SchedaCambi, DateBoxChecks)
{
    struct Caso {
        int box;
        const char *g, *m, *a;
        int errore;
    };
    // The box number chooses the check and is also the error returned: 1 looks at the day alone, 2
    // at the month alone, 3 at the whole date. 31/02 therefore passes box 1 and fails only at box
    // 3, and 29/02 depends on the year being a leap year.
    const Caso casi[] = {
        {1, "32", "01", "2024", 1}, {1, "0", "01", "2024", 1},  {1, "x", "01", "2024", 1},
        {1, "31", "02", "2024", 0}, // the day alone is in range
        {2, "15", "13", "2024", 2}, {2, "15", "", "2024", 2},   {2, "15", "12", "2024", 0},
        {3, "31", "02", "2024", 3}, {3, "29", "02", "2024", 0}, {3, "29", "02", "2023", 3},
        {3, " 5", " 3", "2024", 0},
    };
    for (const Caso &c : casi)
        EXPECT_EQ(ControllaDataCambi(c.box, QString::fromLatin1(c.g), QString::fromLatin1(c.m),
                                     QString::fromLatin1(c.a)),
                  c.errore)
            << c.box << " " << c.g << "/" << c.m << "/" << c.a;
    EXPECT_EQ(MessaggioDataCambi(1), "GIORNO DATA INDICE ERRATO");
    EXPECT_EQ(MessaggioDataCambi(2), "MESE DATA INDICE ERRATO");
    EXPECT_EQ(MessaggioDataCambi(3), "DATA INDICE ERRATA");
    // Day numbers count from 30 December 1899 as day 0, which makes 1 January 1900 day 2. Blank
    // boxes give no day at all, not day 0.
    EXPECT_EQ(GiornoDelleCaselle(QStringLiteral("01"), QStringLiteral("01"), QStringLiteral("1900")), 2);
    EXPECT_FALSE(GiornoDelleCaselle(QStringLiteral(" "), QStringLiteral(" "), QStringLiteral(" ")));
}

} // namespace
