/*
 * Checks the functions that lay out and sort the visit list and those that read the six boxes of
 * its period. The same options decide the columns, the text of the figures cells and the sort
 * clause, so a column index means something only together with the options that built the list.
 * Boxes are numbered from 1, start date before end date and day, month, year within each, with 0
 * standing for no box or no error. The tests open no database: they compare returned values only.
 */
#include "support/QStringPrinter.h"

#include "platform/vb/Date.h"
#include "visits/engine/ElencoVisite.h"

#include <gtest/gtest.h>

using namespace nivaro;
using visite::OpzioniElenco;

namespace
{

// Flattens the headings into one list, so that a single comparison covers their number, order and
// text, spaces included.
QStringList titoli(const std::vector<visite::ColonnaElenco> &c)
{
    QStringList t;
    for (const auto &x : c)
        t << x.titolo;
    return t;
}

std::vector<int> larghezze(const std::vector<visite::ColonnaElenco> &c)
{
    std::vector<int> l;
    for (const auto &x : c)
        l.push_back(x.larghezza);
    return l;
}

// The count follows from the groups: five client columns, a date and figures pair for each group,
// then the visit count and the balance. Three groups give 5 + 2 * 3 + 2 = 13. CAP and LOCALITA',
// not ticked here, shrink to width 1 instead of being dropped, so the indexes after them hold.
TEST(ElencoVisite, VisitedListHasTwoColumnsPerGroup)
{
    const OpzioniElenco o{.indirizzo = true, .ass = true, .tir = true, .gruppi = 3};
    const auto c = visite::ColonneElenco(o);
    const QString cifre = QStringLiteral("     SALDO        %ASS    %TIR");
    EXPECT_EQ(titoli(c), (QStringList{"CODICE", "  NOMINATIVO", "  INDIRIZZO", " CAP", "  LOCALITA'",
                                      " ULTIMA", cifre, QStringLiteral("2°"), cifre, QStringLiteral("3°"),
                                      cifre, "N.VIS", "SALDO ULT.VIS."}));
    EXPECT_EQ(larghezze(c),
              (std::vector<int>{700, 2860, 2860, 1, 1, 950, 3320, 950, 3320, 950, 3320, 570, 1580}));
    EXPECT_EQ(c[0].allineamento, visite::AllineaDestraCentro);
    EXPECT_EQ(c[5].allineamento, visite::AllineaCentro);
    EXPECT_EQ(c[7].allineamento, visite::AllineaCentro);
    EXPECT_EQ(c[6].allineamento, visite::AllineaPredefinito);
    EXPECT_EQ(visite::TitoloElenco(o), QStringLiteral(" ELENCO DELLE VISITE AI CLIENTI "));
}

// The four groups asked for add no columns here, and the address columns get their full width
// although no option ticks them. The title gains one suffix for each of the two options set.
TEST(ElencoVisite, NotVisitedListShowsEveryClientColumnAndTheCurrentBalance)
{
    const OpzioniElenco o{.nonVisitati = true, .chiusi = true, .gruppi = 4};
    const auto c = visite::ColonneElenco(o);
    EXPECT_EQ(titoli(c),
              (QStringList{"CODICE", "  NOMINATIVO", "  INDIRIZZO", " CAP", "  LOCALITA'", "SALDO ATTUALE"}));
    EXPECT_EQ(larghezze(c), (std::vector<int>{700, 2860, 2860, 650, 2860, 1580}));
    EXPECT_EQ(visite::TitoloElenco(o),
              QStringLiteral(" ELENCO DELLE VISITE AI CLIENTI   NON VISITATI  CHIUSI"));
}

// Each percentage ticked widens the figures column by 870: 1580, then 2450, then 3320.
TEST(ElencoVisite, FiguresColumnFollowsThePercentagesTicked)
{
    struct Caso {
        bool ass, tir;
        int larghezza;
        QString titolo;
    };
    const Caso casi[] = {
        {false, false, 1580, QStringLiteral("     SALDO    ")},
        {false, true, 2450, QStringLiteral("     SALDO        %TIR")},
        {true, false, 2450, QStringLiteral("     SALDO        %ASS")},
        {true, true, 3320, QStringLiteral("     SALDO        %ASS    %TIR")},
    };
    for (const Caso &k : casi) {
        const auto c = visite::ColonneElenco({.ass = k.ass, .tir = k.tir, .saldoAttuale = true, .gruppi = 1});
        // One group gives 5 + 2 + 2 columns: index 6 holds the figures and index 8 the balance.
        ASSERT_EQ(c.size(), 9u);
        EXPECT_EQ(c[6].larghezza, k.larghezza) << k.titolo;
        EXPECT_EQ(c[6].titolo, k.titolo);
        EXPECT_EQ(c[8].titolo, QStringLiteral("SALDO ATTUALE"));
    }
}

// The balance is padded on the left to 14 characters and each ticked percentage to 8, the same
// widths as the pieces of the heading. An unticked percentage takes no room, whatever its value.
TEST(ElencoVisite, FiguresCellKeepsEveryPieceInItsPlace)
{
    const OpzioniElenco tutte{.ass = true, .tir = true};
    // Zero and negative pieces stay where they are, so the pieces after them do not move.
    EXPECT_EQ(visite::CellaCifre(tutte, 1234.5, 0, -2.25), QStringLiteral("      1.234,50    0,00   -2,25"));
    EXPECT_EQ(visite::CellaCifre(tutte, -10, 3.1, 4), QStringLiteral("        -10,00    3,10    4,00"));
    // % TIR alone is the piece under its own heading.
    EXPECT_EQ(visite::CellaCifre({.tir = true}, 0, 3.1, 4), QStringLiteral("          0,00    4,00"));
    EXPECT_EQ(visite::CellaCifre({}, 1000000, 3.1, 4), QStringLiteral("  1.000.000,00"));
}

// Two groups give 11 columns, so 9 is the count and 10 the balance. Sorting by CAP, place or
// balance breaks ties by name, ascending even when the column itself descends. Sorting by date
// uses the balance shown in the last column as its second key.
TEST(ElencoVisite, SortTable)
{
    const OpzioniElenco v{.gruppi = 2};
    const OpzioniElenco attuale{.saldoAttuale = true, .gruppi = 2};
    const OpzioniElenco nonVisitati{.nonVisitati = true, .gruppi = 2};
    struct Caso {
        OpzioniElenco o;
        int colonna;
        bool crescente;
        QString ordine;
    };
    const Caso casi[] = {
        {v, 0, true, " ORDER BY UvCodice ASC"},
        {v, 1, false, " ORDER BY UvNome DESC"},
        {v, 2, true, " ORDER BY UvIndirizzo ASC"},
        {v, 3, false, " ORDER BY UvCAP DESC, UvNome ASC"},
        {v, 4, true, " ORDER BY UvLocalita ASC, UvNome ASC"},
        {v, 5, false, " ORDER BY UvData1 DESC, UvSaldo1 DESC"},
        {attuale, 5, false, " ORDER BY UvData1 DESC, UvSaldoTot DESC"},
        {v, 6, true, ""},
        {v, 9, true, ""}, // the count column
        {v, 10, false, " ORDER BY UvSaldoTot DESC, UvNome ASC"},
        // The not-visited list's last column is column 5: by balance, highest first, either way.
        {nonVisitati, 5, true, " ORDER BY UvData1 ASC, UvSaldoTot DESC"},
    };
    for (const Caso &k : casi)
        EXPECT_EQ(visite::OrdineElenco(k.o, k.colonna, k.crescente), k.ordine) << k.colonna;
}

TEST(ElencoVisite, HeadingClicksSortOnTheFirstSixColumnsAndTheLastTwo)
{
    // 13 columns: 0-5 and the last two sort.
    for (int col = 0; col < 13; ++col)
        EXPECT_EQ(visite::ColonnaOrdinabile(col, 13), col <= 5 || col >= 11) << col;
    // One past the end is refused, although it also lies beyond the last two columns.
    EXPECT_FALSE(visite::ColonnaOrdinabile(13, 13));
}

visite::CasellePeriodo caselle(const char *g1, const char *m1, const char *a1, const char *g2, const char *m2,
                               const char *a2)
{
    return {QString::fromUtf8(g1), QString::fromUtf8(m1), QString::fromUtf8(a1),
            QString::fromUtf8(g2), QString::fromUtf8(m2), QString::fromUtf8(a2)};
}

// Takes year, month, day, the reverse of the boxes' order, and gives the day number that the
// period's ends are compared with.
std::int32_t giorno(int a, int m, int g)
{
    return static_cast<std::int32_t>(vb::DateSerial(a, m, g).day());
}

TEST(ElencoVisite, PeriodBoxChecks)
{
    struct Caso {
        visite::CasellePeriodo c;
        // The box being checked, and the box whose error is expected, or 0.
        int indice, errore;
    };
    const Caso casi[] = {
        {caselle("32", "", "", "", "", ""), 1, 1},
        {caselle("31", "", "", "", "", ""), 1, 0}, // a day alone passes whatever the month
        {caselle("", "", "", "1", "13", "2026"), 5, 5},
        {caselle("", "", "", "1", "12", ""), 5, 0},
        {caselle("31", "04", "2026", "", "", ""), 3, 3},
        {caselle("30", "04", "2026", "", "", ""), 3, 0},
        {caselle("", "", "", "", "", ""), 3, 0}, // blank dates are no error
        {caselle("", "", "", "", "", ""), 6, 0},
        {caselle("", "", "", "29", "02", "2025"), 6, 6},
        {caselle("", "04", "", "", "", ""), 3, 3},
        // Pasted texts that are no number from 0 to 255 are their box's error.
        {caselle("1x", "", "", "", "", ""), 1, 1},
        {caselle("", "", "", "", "300", ""), 5, 5},
        {caselle("", "-1", "", "", "", ""), 2, 2},
    };
    for (const Caso &k : casi)
        EXPECT_EQ(visite::ControllaCampo(k.c, k.indice), k.errore) << k.indice << " " << k.c[0].toStdString();
}

// A wrong day or month keeps the focus on its own box; a wrong date, found at box 3 or 6, sends it
// back to the day of that date, box 1 or 4.
TEST(ElencoVisite, MessagesAndTheBoxTheFocusGoesBackTo)
{
    const QString attesi[] = {"GIORNO INIZIALE ERRATO", "MESE INIZIALE ERRATO", "DATA INIZIALE ERRATA",
                              "GIORNO FINALE ERRATO",   "MESE FINALE ERRATO",   "DATA FINALE ERRATA"};
    const int fuoco[] = {1, 2, 1, 4, 5, 4};
    for (int i = 1; i <= 6; ++i) {
        EXPECT_EQ(visite::MessaggioCampo(i), attesi[i - 1]);
        EXPECT_EQ(visite::CampoDopoErrore(i), fuoco[i - 1]);
    }
}

// A blank start reads as 0 and a blank end as today; spaces around a number are ignored. An
// impossible date such as 31 April gives the same ends as a blank one, so the result alone does
// not reveal the error: ControllaCampo does.
TEST(ElencoVisite, PeriodReadsBlanksAsTheOpenEnds)
{
    const std::int32_t oggi = giorno(2026, 12, 13);
    const auto vuoto = visite::LeggiPeriodo(caselle("", "", "", "", "", ""), oggi);
    EXPECT_EQ(vuoto.dal, 0);
    EXPECT_EQ(vuoto.al, oggi);
    const auto pieno = visite::LeggiPeriodo(caselle(" 1", "2 ", "2025", "31", "3", "2026"), oggi);
    EXPECT_EQ(pieno.dal, giorno(2025, 2, 1));
    EXPECT_EQ(pieno.al, giorno(2026, 3, 31));
    const auto errato = visite::LeggiPeriodo(caselle("31", "04", "2026", "31", "04", "2026"), oggi);
    EXPECT_EQ(errato.dal, 0);
    EXPECT_EQ(errato.al, oggi);
}

// Box 6 leads on to 1 and box 1 back to 6, while 0 stays 0 and never enters the ring.
TEST(ElencoVisite, BoxesMoveInARing)
{
    EXPECT_EQ(visite::CampoPrecedente(1), 6);
    EXPECT_EQ(visite::CampoPrecedente(4), 3);
    EXPECT_EQ(visite::CampoSuccessivo(6), 1);
    EXPECT_EQ(visite::CampoSuccessivo(2), 3);
    EXPECT_EQ(visite::CampoPrecedente(0), 0);
    EXPECT_EQ(visite::CampoSuccessivo(0), 0);
}

} // namespace
