/*
 * Drives FormStampe as a plain object through a check when a box is left, a check on confirm and
 * the option values handed to the prints. Text goes into btxt by index and flags into members;
 * ControllaUscita and valida answer with an empty optional when the input is accepted, or with the
 * box at fault and a message. Boxes 11 to 13 and 14 to 16 hold the two dates as day, month and
 * year, while 2, 5, 8 and 18 hold amounts.
 */
#include "support/QStringPrinter.h"

#include "platform/vb/Date.h"
#include "statements/engine/FormStampe.h"

#include <gtest/gtest.h>

using namespace nivaro;

namespace
{

// Fills day, month and year into three consecutive boxes, primo being the box of the day: 11 for
// the start date, 14 for the end date.
void date(FormStampe &f, int primo, const char *g, const char *m, const char *a)
{
    f.btxt[std::size_t(primo)] = QString::fromLatin1(g);
    f.btxt[std::size_t(primo + 1)] = QString::fromLatin1(m);
    f.btxt[std::size_t(primo + 2)] = QString::fromLatin1(a);
}

TEST(FormStampe, DateBoxesCheckedWhenLeft)
{
    struct Caso {
        const char *nome;
        int primo;
        const char *g, *m, *a;
        // The box being left, which may come after the one reported: leaving the year box 13 with
        // 31/04/2024 puts the fault on the day box 11.
        int lasciato;
        int colpevole; // 0: accepted
    };
    // The check widens as the user moves on. Leaving the day box with 31 passes even though the
    // month says 04; the combination is judged when the year box is left. Blanks around a number
    // are tolerated, while a wholly blank day is an error.
    const Caso casi[] = {
        {"blank day after a client never visited", 11, " ", " ", " ", 11, 11},
        {"day 0", 11, "0", "4", "2024", 11, 11},
        {"day 32", 14, "32", "4", "2024", 14, 14},
        {"31 passes the day box", 11, "31", "04", "2024", 11, 0},
        {"31/04 fails on the year, the day at fault", 11, "31", "04", "2024", 13, 11},
        {"31/02 at the end too", 14, "31", "02", "2024", 16, 14},
        {"month 13", 11, "15", "13", "2024", 12, 12},
        {"month 0", 14, "15", "0", "2024", 15, 15},
        {"a valid date", 11, "15", "04", "2024", 13, 0},
        {"a valid date with blanks around", 14, " 1", "3 ", "2024", 16, 0},
        {"a title box is never checked", 11, " ", " ", " ", 2, 0},
    };
    for (const Caso &c : casi) {
        FormStampe f;
        date(f, c.primo, c.g, c.m, c.a);
        const std::optional<ErroreStampe> e = f.ControllaUscita(c.lasciato);
        EXPECT_EQ(e ? e->box : 0, c.colpevole) << c.nome;
        if (e) {
            EXPECT_EQ(e->messaggio, QStringLiteral("DATA ERRATA")) << c.nome;
        }
    }
}

TEST(FormStampe, ConfirmChecksTheFirstAmountThenTheDifferentialDates)
{
    struct Caso {
        const char *nome;
        // Runs on a form that already has both titles and chkBCPir ticked, so a case states just
        // its difference from an acceptable form.
        std::function<void(FormStampe &)> prepara;
        int box; // 0: accepted
        const char *messaggio;
    };
    // The first amount, box 2, is required once box 5 is filled or chkSiTot or chk2Tot is ticked.
    // The dates count when chkMovBC is ticked. 1E308 is a finite double and is still refused, so
    // being readable as a double is not enough.
    const Caso casi[] = {
        {"everything blank", [](FormStampe &) {}, 0, ""},
        {"second amount without the first", [](FormStampe &f) { f.btxt[5] = QStringLiteral("50"); }, 2,
         "INDICARE L'IMPORTO POLIZZA VITA"},
        {"count it without the first", [](FormStampe &f) { f.chkSiTot = true; }, 2,
         "INDICARE L'IMPORTO POLIZZA VITA"},
        {"two totals without the first", [](FormStampe &f) { f.chk2Tot = true; }, 2,
         "INDICARE L'IMPORTO POLIZZA VITA"},
        {"first amount given",
         [](FormStampe &f) {
             f.btxt[2] = QStringLiteral("100");
             f.btxt[5] = QStringLiteral("50");
             f.chk2Tot = true;
         },
         0, ""},
        {"differential with a wrong start",
         [](FormStampe &f) {
             f.chkMovBC = true;
             date(f, 11, "31", "04", "2024");
             date(f, 14, "30", "06", "2024");
         },
         11, "Data iniziale ERRATA"},
        {"differential with a wrong end",
         [](FormStampe &f) {
             f.chkMovBC = true;
             date(f, 11, "01", "04", "2024");
             date(f, 14, " ", " ", " ");
         },
         14, "Data finale ERRATA"},
        {"dates not looked at without the differential", [](FormStampe &f) { date(f, 11, "x", "", ""); }, 0,
         ""},
        // An amount that is no number is said, never printed as 0 or as part of it.
        {"Saldo04 with letters", [](FormStampe &f) { f.btxt[18] = QStringLiteral("12A;5'X"); }, 18,
         "IMPORTO ERRATO"},
        {"Saldo04 beyond money", [](FormStampe &f) { f.btxt[18] = QStringLiteral("1E308"); }, 18,
         "IMPORTO ERRATO"},
        {"Saldo04 a number", [](FormStampe &f) { f.btxt[18] = QStringLiteral("-1234"); }, 0, ""},
        {"amount to add with two commas",
         [](FormStampe &f) {
             f.btxt[2] = QStringLiteral("100");
             f.btxt[8] = QStringLiteral("1,2,3");
         },
         8, "IMPORTO ERRATO"},
        {"neither print ticked", [](FormStampe &f) { f.chkBCPir = false; }, ErroreStampe::kSceltaStampa,
         "INDICARE LA STAMPA: Buoni/Cattivi O Differenziale"},
        {"the differential alone",
         [](FormStampe &f) {
             f.chkBCPir = false;
             f.chkMovBC = true;
             date(f, 11, "01", "04", "2024");
             date(f, 14, "30", "06", "2024");
         },
         0, ""},
    };
    for (const Caso &c : casi) {
        FormStampe f;
        f.btxt[0] = QStringLiteral(" POLIZZA ");
        f.btxt[1] = QStringLiteral("VITA ");
        f.chkBCPir = true;
        // Must come after the defaults: two cases clear chkBCPir, and setting it afterwards would
        // undo them.
        c.prepara(f);
        const std::optional<ErroreStampe> e = f.valida();
        EXPECT_EQ(e ? e->box : 0, c.box) << c.nome;
        // Compares the text on acceptance too: an error returned with box 0 could pass the line
        // above, but not this one, where an accepted case expects an empty message.
        EXPECT_EQ(e ? e->messaggio : QString(), QString::fromLatin1(c.messaggio)) << c.nome;
    }
}

TEST(FormStampe, ThePrintsTakeValuesNotWidgets)
{
    FormStampe f;
    f.mTipoStampa = 2;
    f.mPercAssoluta = true;
    f.mStampaNote = true;
    f.movimenti = true;
    f.mTipoMovStampa = 4;
    const OpzioniEstratto e = f.opzioniEstratto();
    EXPECT_EQ(e.tipoStampa, 2);
    EXPECT_TRUE(e.percAssoluta);
    EXPECT_FALSE(e.rendComposto);
    EXPECT_TRUE(e.stampaNote);
    EXPECT_TRUE(e.dettaglioMovimenti);
    EXPECT_EQ(e.tipoMovStampa, 4);

    f.btxt[0] = QStringLiteral(" FONDO ");
    f.btxt[2] = QStringLiteral("1500");
    f.btxt[8] = QStringLiteral("-1234,5");
    f.btxt[17] = QStringLiteral("SALDO 04 ");
    f.btxt[18] = QStringLiteral("301");
    f.chkPar = {false, true, false, true};
    f.chkMovBC = true;
    date(f, 11, "1", "4", "2024");
    date(f, 14, "30", "6", "2024");
    // Box 5 is left untouched and gives 0, box 8 uses the comma as decimal mark and gives -1234.5,
    // and the titles lose their outer blanks.
    const OpzioniBuoniCattivi b = f.opzioniBuoniCattivi();
    EXPECT_EQ(b.titolo1, QStringLiteral("FONDO"));
    EXPECT_EQ(b.titoloSaldo04, QStringLiteral("SALDO 04"));
    EXPECT_DOUBLE_EQ(b.importo1, 1500);
    EXPECT_DOUBLE_EQ(b.importo2, 0);
    EXPECT_DOUBLE_EQ(b.importoTotali, -1234.5);
    EXPECT_DOUBLE_EQ(b.saldo04, 301);
    EXPECT_TRUE(b.obbligazionario);
    EXPECT_FALSE(b.azionario);
    EXPECT_TRUE(b.previdenziale);
    EXPECT_TRUE(b.differenziale);
    EXPECT_EQ(b.dal, std::int32_t(vb::DateSerial(2024, 4, 1).day()));
    EXPECT_EQ(b.al, std::int32_t(vb::DateSerial(2024, 6, 30).day()));
}

} // namespace
