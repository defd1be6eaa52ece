/*
 * Checks the date helpers behind the day, month and year boxes, the month-end calculation and the
 * stepping of an agenda time. The helpers are called directly with literal inputs and share no
 * state, so the tests can run in any order. Bad input is treated in different ways: an impossible
 * day, month and year gives 0, an impossible month for the month end throws, and an unreadable
 * time counts as blank.
 */
#include "common/Date.h"

#include "platform/vb/Format.h"
#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

using namespace nivaro;

namespace
{

TEST(DateBoxTexts, TwoDigitDayAndMonthFourDigitYear)
{
    const vb::Date d = vb::DateSerial(2003, 1, 5);
    EXPECT_EQ(TestoGiorno(d), "05");
    EXPECT_EQ(TestoMese(d), "01");
    EXPECT_EQ(TestoAnno(d), "2003");
    // Serial 0 is 30 December 1899, so serial 2 is 1 January 1900.
    EXPECT_EQ(TestoAnno(vb::Date(2)), "1900");
    // The fraction is the time of day and must be dropped, not rounded: 37980.9 is late on the
    // 25th, and rounding up would show 26.
    EXPECT_EQ(TestoGiorno(vb::Date(37980.9)), "25");
}

TEST(DateBoxTexts, TripleReadsAsADayOrZero)
{
    // Blanks around a part are ignored, so " 1" and "3 " still make 1 March. A day that its month
    // does not have gives 0 and does not roll over into the next month.
    const struct {
        const char *g, *m, *a;
        long giorno;
    } casi[] = {
        {"15", "03", "2021", vb::DateSerial(2021, 3, 15).day()},
        {" 1", "3 ", "2021", vb::DateSerial(2021, 3, 1).day()},
        {"31", "02", "2021", 0},
        {"15", "03", "", 0},
        {"", "", "", 0},
        {"00", "00", "0000", 0},
        {"32", "01", "2021", 0},
        {"29", "12", "1899", 0}, // before the serials begin
    };
    for (const auto &c : casi)
        EXPECT_EQ(
            GiornoDaTripla(QString::fromLatin1(c.g), QString::fromLatin1(c.m), QString::fromLatin1(c.a)),
            c.giorno)
            << c.g << "/" << c.m << "/" << c.a;
}

TEST(FineMeseTest, LastDayFromTheDate)
{
    // The month may be a number or a text such as "02", hence the Variant. 1900 is not a leap year
    // while 2000 is, and the short year 3 is read as 2003.
    struct Case {
        vb::Variant mese;
        int anno;
        const char *atteso;
    } cases[] = {
        {2, 2004, "29/02/2004"},           {2, 2003, "28/02/2003"},  {2, 1900, "28/02/1900"},
        {2, 2000, "29/02/2000"},           {12, 2003, "31/12/2003"}, {12, 2199, "31/12/2199"},
        {4, 2004, "30/04/2004"},           {1, 2004, "31/01/2004"},  {vb::Variant("02"), 2004, "29/02/2004"},
        {vb::Variant(11), 3, "30/11/2003"}};
    for (const Case &c : cases)
        EXPECT_EQ(vb::Format(vb::Date(FineMese(c.mese, c.anno)), "dd/mm/yyyy"), c.atteso)
            << c.mese.toString() << '/' << c.anno;
    EXPECT_THROW(FineMese(13, 2004), vb::RuntimeError);
    EXPECT_THROW(FineMese(0, 2004), vb::RuntimeError);
}

// The times run from 08:00 to 22:30 and wrap at both ends. A step of 30 is half an hour and a step
// of 100 is one hour, as in the hhmm form. So 2200 plus 100 passes the end and gives 08:00, while
// 0815 minus 30 would be 07:45 and gives 22:30. A blank time going forward starts from 08:00.
TEST(SpostaOrarioTest, StepsWithinTheAgendaDay)
{
    struct Case {
        const char *orario;
        bool avanti;
        int passo;
        const char *atteso;
    } cases[] = {
        {"", true, 30, "08:30"},
        {"", false, 30, "22:30"},
        {"abc", true, 30, "08:30"},
        {"2230", true, 30, "08:00"},
        {"0800", false, 30, "22:30"},
        {"0830", true, 100, "09:30"},
        {"0830", true, 30, "09:00"},
        {"0900", false, 30, "08:30"},
        {"2200", true, 30, "22:30"},
        {"2230", false, 100, "21:30"},
        {"2200", true, 100, "08:00"},
        {"0900", false, 100, "08:00"},
        // real minute arithmetic
        {"0845", true, 30, "09:15"},
        {"0915", false, 30, "08:45"},
        {"0815", false, 30, "22:30"},
        {"1245", true, 100, "13:45"},
        {"", false, 100, "22:00"},
        // only a plain number is a time: anything else counts as blank
        {"1e3", true, 30, "08:30"},
        {"9,5", true, 30, "08:30"},
        {"-100", true, 30, "08:30"},
        {"&H3E8", false, 30, "22:30"},
        {"99999999999", true, 30, "08:30"},
        {" 0830 ", true, 30, "09:00"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SpostaOrario(c.orario, c.avanti, c.passo), c.atteso)
            << c.orario << (c.avanti ? " + " : " - ") << c.passo;
}

} // namespace
