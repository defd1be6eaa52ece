/*
 * Checks how a period preset turns into a start and an end date. Most tests fill a request with
 * its inputs, today's date included, and pass it to CalcolaPeriodo, which returns two
 * day-month-year triples, whether the boxes may be edited, and the chosen date. ImpostaPeriodo is
 * tested with real line edits: it draws its inputs from process-wide values, the ini file and a
 * replaceable clock, so those must be set before the call. DataRicordata, which picks one date out
 * of a remembered list, is tested alone as well.
 */
#include "ui/Periodi.h"
#include "common/Globali.h"

#include "platform/ini/IniFile.h"
#include "support/TempDir.h"

#include "support/QStringPrinter.h"
#include <QLineEdit>

#include <gtest/gtest.h>

using namespace nivaro;

namespace
{

// Takes day, month, year to read like the dates in the tables; DateSerial wants year, month, day.
vb::Date D(int d, int m, int y)
{
    return vb::DateSerial(y, m, d);
}
TriplaData T(const char *g, const char *m, const char *a)
{
    return {QString::fromLatin1(g), QString::fromLatin1(m), QString::fromLatin1(a)};
}
const TriplaData kVuota;

TEST(Periodi, EachPresetFillsFromAndTo)
{
    // A fixed today, so the results that fall back on it do not change from day to day.
    const vb::Date oggi = D(12, 12, 2026);
    // One request and its expected result; fields left out of a row keep their defaults. daPrima
    // and aPrima are the triples before the call, da and a those expected after it. The last
    // dataScelta is 0 when no start date was found.
    struct Case {
        const char *name;
        int tipo;
        vb::Date scelta;
        bool sceltaFine = false;
        long fine = 0;
        TriplaData daPrima = {}, aPrima = {};
        std::optional<vb::Date> primoMovimento; // nullopt = no current client
        const char *date = "", *tmp = "", *dflt = "", *rendim = "";
        int anno = 0;
        TriplaData da, a;
        bool abilitati = false;
        double dataScelta = 0;
    };
    // The end date as a whole day number. Rows that use it have 01/01/2004 as picked date, so an
    // end of 29/02/2004 can come only from this field.
    const long fine2004 = D(29, 2, 2004).day();
    // Type 1 goes back one year and adds a day: 29/02/2004 becomes 28/02/2003, then 01/03/2003.
    // Type 2 starts on 1 January of the end's year, and type 3 takes the whole of anno. Type 0
    // starts at the first movement but not after the end, so 03/03/2005 is brought back to
    // 29/02/2004. Types 4 and -99 keep one triple as it was and replace the other with the picked
    // date. Code 9 gives the same result as 6.
    const Case cases[] = {
        {.name = "0 with client",
         .tipo = 0,
         .scelta = D(1, 1, 2004),
         .fine = fine2004,
         .primoMovimento = D(15, 5, 2001),
         .da = T("15", "05", "2001"),
         .a = T("29", "02", "2004"),
         .dataScelta = D(15, 5, 2001).serial()},
        {.name = "0 without client",
         .tipo = 0,
         .scelta = D(1, 1, 2004),
         .fine = fine2004,
         .daPrima = T("01", "01", "1999"),
         .primoMovimento = std::nullopt,
         .da = kVuota,
         .a = T("29", "02", "2004")},
        {.name = "0 first movement after the end",
         .tipo = 0,
         .scelta = D(1, 1, 2004),
         .fine = fine2004,
         .primoMovimento = D(3, 3, 2005),
         .da = T("29", "02", "2004"),
         .a = T("29", "02", "2004"),
         .dataScelta = D(29, 2, 2004).serial()},
        {.name = "1 from a leap day",
         .tipo = 1,
         .scelta = D(1, 1, 2004),
         .fine = fine2004,
         .primoMovimento = std::nullopt,
         .da = T("01", "03", "2003"),
         .a = T("29", "02", "2004"),
         .dataScelta = D(1, 3, 2003).serial()},
        {.name = "1 picked date is the end",
         .tipo = 1,
         .scelta = D(10, 6, 2020),
         .sceltaFine = true,
         .primoMovimento = std::nullopt,
         .da = T("11", "06", "2019"),
         .a = T("10", "06", "2020"),
         .dataScelta = D(10, 6, 2020).serial()},
        {.name = "1 no picked date: today",
         .tipo = 1,
         .scelta = vb::Date(0),
         .sceltaFine = true,
         .primoMovimento = std::nullopt,
         .da = T("13", "12", "2025"),
         .a = T("12", "12", "2026"),
         .dataScelta = oggi.serial()},
        {.name = "2 from the to-triple",
         .tipo = 2,
         .scelta = D(1, 1, 2004),
         .aPrima = T("10", "06", "2005"),
         .primoMovimento = std::nullopt,
         .da = T("01", "01", "2005"),
         .a = T("10", "06", "2005"),
         .dataScelta = D(1, 1, 2005).serial()},
        {.name = "2 blank to-triple: today",
         .tipo = 2,
         .scelta = D(1, 1, 2004),
         .primoMovimento = std::nullopt,
         .da = T("01", "01", "2026"),
         .a = T("12", "12", "2026"),
         .dataScelta = D(1, 1, 2026).serial()},
        {.name = "3 whatever the end",
         .tipo = 3,
         .scelta = D(1, 1, 2004),
         .fine = fine2004,
         .primoMovimento = std::nullopt,
         .anno = 2002,
         .da = T("01", "01", "2002"),
         .a = T("31", "12", "2002"),
         .dataScelta = D(1, 1, 2002).serial()},
        {.name = "4 picked date is the start",
         .tipo = 4,
         .scelta = D(10, 1, 2024),
         .daPrima = T("x", "y", "z"),
         .aPrima = T("20", "01", "2024"),
         .primoMovimento = std::nullopt,
         .da = T("10", "01", "2024"),
         .a = T("20", "01", "2024"),
         .abilitati = true,
         .dataScelta = D(10, 1, 2024).serial()},
        {.name = "-99 picked date is the end",
         .tipo = -99,
         .scelta = D(5, 5, 2020),
         .sceltaFine = true,
         .daPrima = T("01", "02", "2019"),
         .primoMovimento = std::nullopt,
         .da = T("01", "02", "2019"),
         .a = T("05", "05", "2020"),
         .abilitati = true,
         .dataScelta = D(5, 5, 2020).serial()},
        {.name = "5 an entry that is no date keeps the previous",
         .tipo = 5,
         .scelta = D(1, 1, 2004),
         .fine = fine2004,
         .primoMovimento = std::nullopt,
         .date = "01/01/2003|nodate|",
         .tmp = "1",
         .da = T("01", "01", "2003"),
         .a = T("29", "02", "2004"),
         .dataScelta = D(1, 1, 2003).serial()},
        {.name = "5 negative tmp reads DataDefault",
         .tipo = 5,
         .scelta = D(1, 1, 2004),
         .fine = fine2004,
         .primoMovimento = std::nullopt,
         .date = "01/01/2003|15/06/2003",
         .tmp = "-1",
         .dflt = "1",
         .da = T("15", "06", "2003"),
         .a = T("29", "02", "2004"),
         .dataScelta = D(15, 6, 2003).serial()},
        {.name = "5 empty list",
         .tipo = 5,
         .scelta = D(1, 1, 2004),
         .fine = fine2004,
         .daPrima = T("01", "01", "2000"),
         .primoMovimento = std::nullopt,
         .da = kVuota,
         .a = T("29", "02", "2004")},
        {.name = "6 personalisation date",
         .tipo = 6,
         .scelta = D(1, 1, 2004),
         .fine = fine2004,
         .primoMovimento = std::nullopt,
         .rendim = "31/12/2002",
         .da = T("31", "12", "2002"),
         .a = T("29", "02", "2004"),
         .dataScelta = D(31, 12, 2002).serial()},
        {.name = "6 blank personalisation date",
         .tipo = 6,
         .scelta = D(1, 1, 2004),
         .fine = fine2004,
         .daPrima = T("01", "01", "2000"),
         .primoMovimento = std::nullopt,
         .rendim = " ",
         .da = kVuota,
         .a = T("29", "02", "2004")},
        {.name = "unknown code as 6",
         .tipo = 9,
         .scelta = D(1, 1, 2004),
         .fine = fine2004,
         .primoMovimento = std::nullopt,
         .rendim = "31/12/2002",
         .da = T("31", "12", "2002"),
         .a = T("29", "02", "2004"),
         .dataScelta = D(31, 12, 2002).serial()},
    };
    for (const Case &c : cases) {
        RichiestaPeriodo r;
        r.tipo = c.tipo;
        r.anno = c.anno;
        r.dataScelta = c.scelta;
        r.dataSceltaFine = c.sceltaFine;
        r.dataFine = c.fine;
        r.da = c.daPrima;
        r.a = c.aPrima;
        r.dateRicordate = QString::fromLatin1(c.date);
        r.dataDefaultTmp = QString::fromLatin1(c.tmp);
        r.dataDefault = QString::fromLatin1(c.dflt);
        r.dataRendim = QString::fromLatin1(c.rendim);
        r.oggi = oggi;
        const auto primo = c.primoMovimento;
        // The callback holds its own copy of the row's date. The expectation on 99 is checked only
        // when CalcolaPeriodo calls it.
        r.primoMovimento = [primo](int tipoEstratto) {
            EXPECT_EQ(tipoEstratto, 99);
            return primo;
        };
        const EsitoPeriodo e = CalcolaPeriodo(r);
        EXPECT_EQ(e.da, c.da) << c.name << ": from " << e.da.giorno.toStdString() << "/"
                              << e.da.mese.toStdString() << "/" << e.da.anno.toStdString();
        EXPECT_EQ(e.a, c.a) << c.name << ": to " << e.a.giorno.toStdString() << "/" << e.a.mese.toStdString()
                            << "/" << e.a.anno.toStdString();
        EXPECT_EQ(e.abilitati, c.abilitati) << c.name;
        // The chosen date comes back as the start, or as the end when dataSceltaFine is set: type
        // 1 with 10/06/2020 gives 10/06/2020, though the period starts on 11/06/2019. Comparing
        // serials lets 0 stand for no date.
        EXPECT_EQ(e.dataScelta.serial(), c.dataScelta) << c.name;
    }
}

TEST(Periodi, RememberedDateWalksUpToTheIndex)
{
    const QString list = QStringLiteral("01/01/2003|nodate|15/06/2003|");
    EXPECT_EQ(DataRicordata(list, 0), D(1, 1, 2003));
    // Position 1 holds no date, so the walk keeps the 01/01/2003 found at 0. Invalid entries still
    // take up a position: 15/06/2003 is at 2, not 1.
    EXPECT_EQ(DataRicordata(list, 1), D(1, 1, 2003));
    EXPECT_EQ(DataRicordata(list, 2), D(15, 6, 2003));
    EXPECT_EQ(DataRicordata(list, 9), D(15, 6, 2003)) << "an index past the end keeps the last date";
    // No date is met on the way, so there is nothing to keep and the result is empty.
    EXPECT_FALSE(DataRicordata(QStringLiteral("nodate|"), 0));
    EXPECT_FALSE(DataRicordata(QString(), 3));
}

// The index keys are edited by hand too: a number of any size means a position in the list, never
// an overflow out of the preset.
TEST(Periodi, RememberedDateIndexOfAnySize)
{
    // The first two go past the end of the two-entry list and give its last date. A negative tmp
    // hands over to dflt: -1e20 with "0" gives 01/01/2024, and -1 with a huge dflt gives the last
    // date again. When both are negative no date is chosen and the start is blank.
    const struct {
        const char *tmp, *dflt;
        std::optional<vb::Date> da;
    } cases[] = {
        {"1e20", "0", D(15, 3, 2024)},        {"99999999999", "", D(15, 3, 2024)},
        {"-1e20", "0", D(1, 1, 2024)},        {"-1", "99999999999", D(15, 3, 2024)},
        {"-1", "-99999999999", std::nullopt},
    };
    for (const auto &c : cases) {
        RichiestaPeriodo r;
        r.tipo = kDalRicordato;
        r.dataScelta = D(20, 9, 2024);
        r.dataSceltaFine = true;
        r.dateRicordate = QStringLiteral("01/01/24|15/03/24|");
        r.dataDefaultTmp = QString::fromLatin1(c.tmp);
        r.dataDefault = QString::fromLatin1(c.dflt);
        r.oggi = D(12, 12, 2026);
        EsitoPeriodo e;
        EXPECT_NO_THROW(e = CalcolaPeriodo(r)) << c.tmp << " " << c.dflt;
        EXPECT_EQ(e.da, c.da ? TriplaDi(*c.da) : kVuota) << c.tmp << " " << c.dflt;
    }
}

// The boxes of a screen: filled, locked or opened, and gDataScelta set.
TEST(Periodi, ImpostaPeriodoFillsTheBoxesFromTheProcessValues)
{
    testsupport::TempDir dir;
    gPathIni = dir.file(QStringLiteral("Nivaro.ini"));
    ini::writeString(gPathIni, QStringLiteral("PARAMETRI"), QStringLiteral("Date"),
                     QStringLiteral("01/01/24|15/03/24|30/06/24|"));
    // Index 1 in the list selects 15/03/24, which is shown with a four-digit year.
    ini::writeString(gPathIni, QStringLiteral("PARAMETRI"), QStringLiteral("DataDefaultTmp"),
                     QStringLiteral("1"));
    // Half a day is added so that the clock reads noon; the boxes must show the day without being
    // upset by the time.
    ImpostaOrologio([] { return vb::Date(D(12, 12, 2026).serial() + 0.5); });

    QLineEdit box[6];
    gTipoPeriodo = kDalRicordato;
    gDataScelta = D(20, 9, 2024);
    // With 1 as seventh argument the picked 20/09/2024 is the end, and the remembered date
    // supplies the start. With 0, as further down, the picked date is the start.
    ImpostaPeriodo(&box[0], &box[1], &box[2], &box[3], &box[4], &box[5], 1, 0);
    const QString shown[6] = {box[0].text(), box[1].text(), box[2].text(),
                              box[3].text(), box[4].text(), box[5].text()};
    EXPECT_EQ(QStringList(shown, shown + 6), (QStringList{"15", "03", "2024", "20", "09", "2024"}));
    for (QLineEdit &b : box)
        EXPECT_FALSE(b.isEnabled());
    EXPECT_EQ(gDataScelta, D(20, 9, 2024));

    gTipoPeriodo = kRangeDate;
    // No picked date and empty end boxes: the start falls back to the clock's date and must
    // overwrite the 15/03/2024 still in the first three boxes.
    gDataScelta = vb::Date(0);
    for (int i = 3; i < 6; ++i)
        box[i].clear();
    ImpostaPeriodo(&box[0], &box[1], &box[2], &box[3], &box[4], &box[5], 0, 0);
    EXPECT_EQ(box[0].text() + box[1].text() + box[2].text(), QStringLiteral("12122026"))
        << "today at the start";
    for (QLineEdit &b : box)
        EXPECT_TRUE(b.isEnabled());
    // The clock outlives this test, so the fixed time is taken out again before others run.
    ImpostaOrologio({});
}

} // namespace
