// The period boxes' checks of the pension screen and where the focus goes after each error.
#include "pensions/engine/CampiFondi.h"
#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

using namespace nivaro;

namespace
{

// Each row overwrites one box of a valid period, checks that box alone and expects 0 or the box's
// own number as the error.
TEST(ControllaDataFondi, EachBoxAndItsError)
{
    // Day 31 is deliberate: it fits December, but stops making a date once the month becomes 2.
    const CaselleFondi buone{QStringLiteral("31"), QStringLiteral("12"), QStringLiteral("2023"),
                             QStringLiteral("1"),  QStringLiteral("1"),  QStringLiteral("2024")};
    const struct {
        const char *nome;
        int casella;
        QString testo;
        int errore;
    } casi[] = {
        {"day 31", 3, QStringLiteral("31"), 0},
        {"day 32", 3, QStringLiteral("32"), 3},
        {"empty day", 3, QStringLiteral(" "), 0},
        {"pasted negative day", 3, QStringLiteral("-1"), 3},
        {"pasted day beyond a byte", 6, QStringLiteral("300"), 6},
        {"to-day 32", 6, QStringLiteral("32"), 6},
        {"month 13", 4, QStringLiteral("13"), 4},
        {"to-month 13", 7, QStringLiteral("13"), 7},
        {"empty month", 7, QString(), 0},
        {"31/02 is no date", 5, QStringLiteral("2023"), 5},
        {"a year that makes no date", 8, QStringLiteral("x"), 8},
    };
    // Every row starts from a fresh copy, so one row's bad text cannot reach the next.
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        CaselleFondi caselle = buone;
        // The index is the box number, 3 to 5 for the start date and 6 to 8 for the end. Slots 0
        // to 2 are null, so a row numbered below 3 would write through a null pointer.
        QString *box[9] = {nullptr,          nullptr,          nullptr,           &caselle.dalGiorno,
                           &caselle.dalMese, &caselle.dalAnno, &caselle.alGiorno, &caselle.alMese,
                           &caselle.alAnno};
        *box[c.casella] = c.testo;
        // The year text stays 2023, so the error 5 comes from 31/2/2023 as a whole: the date is
        // judged at its year box.
        if (c.casella == 5) caselle.dalMese = QStringLiteral("2");
        EXPECT_EQ(ControllaDataFondi(c.casella, caselle), c.errore);
    }
    CaselleFondi vuote;
    EXPECT_EQ(ControllaDataFondi(5, vuote), 0) << "a date all empty passes";
    // A year without day and month is no longer an empty date, so it fails.
    vuote.alAnno = QStringLiteral("2024");
    EXPECT_EQ(ControllaDataFondi(8, vuote), 8);
}

// Errors 3 to 5 send the focus to box 3 and errors 6 to 8 to box 6, the day of the date concerned,
// even when month or year is wrong.
TEST(ErroriFondi, MessageAndFocus)
{
    const struct {
        int errore;
        const char *messaggio;
        int casella;
    } casi[] = {{1, "CODICE CLIENTE INESISTENTE", 1}, {2, "CLIENTE NON CODIFICATO", 2},
                {3, "GIORNO INIZIALE ERRATO", 3},     {4, "MESE INIZIALE ERRATO", 3},
                {5, "DATA INIZIALE ERRATA", 3},       {6, "GIORNO FINALE ERRATO", 6},
                {7, "MESE FINALE ERRATO", 6},         {8, "DATA FINALE ERRATA", 6}};
    for (const auto &c : casi) {
        EXPECT_EQ(MessaggioErroreFondi(c.errore), QLatin1String(c.messaggio));
        EXPECT_EQ(CasellaErroreFondi(c.errore), c.casella) << c.errore;
    }
}

} // namespace
