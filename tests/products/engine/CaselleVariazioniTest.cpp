/*
 * Tests the date boxes, the resulting request and the skip flag of the variations dialogs, with no
 * database or window. A helper turns two dates written with slashes into the six boxes, which are
 * then checked one at a time, as when the user leaves them, or read together as a period. The rest
 * are tables of cases, on error numbers with their message and box, and on the flag before and
 * after a dialog.
 */
#include "support/QStringPrinter.h"

#include "platform/vb/Date.h"
#include "products/engine/CaselleVariazioni.h"

#include <gtest/gtest.h>

using namespace nivaro;

namespace
{

// Passed in as today, so the results do not depend on the clock.
constexpr long kOggi = 45427; // 15/05/2024

// Boxes 1 to 3 take day, month and year of the start, 4 to 6 those of the end: an end of
// 15/05/2024 puts 15 in box 4. The text "//" splits into three empty parts, which leaves the boxes
// blank.
CaselleVariazioni caselle(const char *dal, const char *al)
{
    CaselleVariazioni c;
    const QStringList d = QString::fromLatin1(dal).split(QLatin1Char('/'));
    const QStringList a = QString::fromLatin1(al).split(QLatin1Char('/'));
    for (int i = 0; i < 3; ++i) {
        c.txt[std::size_t(i + 1)] = d.value(i);
        c.txt[std::size_t(i + 4)] = a.value(i);
    }
    return c;
}

// The number returned is 0 or that of the box left. Boxes 3 and 6 check the whole date. The two
// dates differ: the start refuses day 0, blanks and days after today, while the end takes 0 in day
// or month, a future day, or all three boxes blank.
TEST(CaselleVariazioni, EachBoxIsCheckedAsItIsLeft)
{
    struct Caso {
        const char *nome;
        const char *dal, *al;
        int box, errore;
    } casi[] = {
        {"a good start day", "15/03/2024", "15/05/2024", 1, 0},
        {"day 32", "32/03/2024", "15/05/2024", 1, 1},
        {"day 0 of the start", "0/03/2024", "15/05/2024", 1, 1},
        {"a blank start day", " /03/2024", "15/05/2024", 1, 1},
        {"a four-digit day is a whole number, not a wrapped byte", "2024/03/2024", "15/05/2024", 1, 1},
        {"month 13", "15/13/2024", "15/05/2024", 2, 2},
        {"month 0 of the start", "15/00/2024", "15/05/2024", 2, 2},
        {"today itself", "15/05/2024", "15/05/2024", 3, 0},
        {"a start after today", "16/05/2024", "15/05/2024", 3, 3},
        {"31 February", "31/02/2024", "15/05/2024", 3, 3},
        {"12/04/1949, the first day allowed", "12/04/1949", "15/05/2024", 3, 0},
        {"the day before it", "11/04/1949", "15/05/2024", 3, 3},
        {"end day 0 is allowed", "15/03/2024", "0/05/2024", 4, 0},
        {"end day 32", "15/03/2024", "32/05/2024", 4, 4},
        {"end month 0 is allowed", "15/03/2024", "15/0/2024", 5, 0},
        {"end month 13", "15/03/2024", "15/13/2024", 5, 5},
        {"an end in the future", "15/03/2024", "31/12/2030", 6, 0},
        {"all three end boxes blank", "15/03/2024", "//", 6, 0},
        {"blanks around the end boxes", "15/03/2024", " / / ", 6, 0},
        {"an end with its year only", "15/03/2024", "//2024", 6, 6},
        {"30 February at the end", "15/03/2024", "30/02/2024", 6, 6},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(caselle(c.dal, c.al).ControllaCasellaData(c.box, kOggi), c.errore);
    }
}

// Errors 3 and 6 concern a whole date, so the focus goes back to its day box, 1 or 4, and not to
// the year just left.
TEST(CaselleVariazioni, AnErrorNamesItsDateAndSendsTheFocusToItsDayBox)
{
    struct Caso {
        int errore;
        const char *messaggio;
        int casella;
    } casi[] = {
        {1, "GIORNO DATA INDICE ERRATO", 1}, {2, "MESE DATA INDICE ERRATO", 2}, {3, "DATA INDICE ERRATA", 1},
        {4, "GIORNO FINALE ERRATO", 4},      {5, "MESE FINALE ERRATO", 5},      {6, "DATA FINALE ERRATA", 4},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.errore);
        EXPECT_EQ(CaselleVariazioni::MessaggioErrore(c.errore), QString::fromLatin1(c.messaggio));
        EXPECT_EQ(CaselleVariazioni::CasellaDellErrore(c.errore), c.casella);
    }
}

TEST(CaselleVariazioni, ThePeriodAskedForTakesWhatTheBoxesForm)
{
    const RichiestaVariazioni r = caselle("01/03/2024", "15/05/2024").richiesta(true, false);
    EXPECT_TRUE(r.chiusi);
    EXPECT_FALSE(r.valuta);
    EXPECT_EQ(r.dal, vb::DateSerial(2024, 3, 1).day());
    EXPECT_EQ(r.al, kOggi);
    EXPECT_EQ(CaselleVariazioni::MessaggioErrore(0), QString());

    // Blank boxes give a date without a value, not day 0.
    const RichiestaVariazioni vuota = caselle("//", "//").richiesta(false, true);
    EXPECT_TRUE(vuota.valuta);
    EXPECT_FALSE(vuota.dal.has_value());
    EXPECT_FALSE(vuota.al.has_value());
}

// The flag is true before and after most dialogs. For the two product dialogs it is false before,
// and afterwards true with 0 but still false with -1.
TEST(CaselleVariazioni, TheSkipFlagFollowsEachDialog)
{
    struct Caso {
        ModaleVariazioni modale;
        int pgChange;
        bool prima, dopo;
    } casi[] = {
        {ModaleVariazioni::Apertura, 0, true, true},
        {ModaleVariazioni::Data, 0, true, true},
        {ModaleVariazioni::Categorie, 0, true, true},
        {ModaleVariazioni::Valute, 0, true, true},
        {ModaleVariazioni::Prodotti, 0, false, true},
        {ModaleVariazioni::Prodotti, -1, false, false},
        {ModaleVariazioni::DoppioClicProdotto, 0, false, true},
        {ModaleVariazioni::DoppioClicProdotto, -1, false, false},
        // The rates screen never answers for the catalogue.
        {ModaleVariazioni::Valute, -1, true, true},
    };
    for (const Caso &c : casi) {
        // Dialogs lie ten apart and the second value is 0 or -1, so each case gets its own number
        // in the trace.
        SCOPED_TRACE(int(c.modale) * 10 + c.pgChange);
        EXPECT_EQ(SaltoPrimaModale(c.modale), c.prima);
        EXPECT_EQ(SaltoDopoModale(c.modale, c.pgChange), c.dopo);
    }
}

} // namespace
