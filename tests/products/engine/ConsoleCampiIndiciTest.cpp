/*
 * Checks the two parts behind the price-entry screen without opening a window. The console is
 * driven through its button presses and row marks, and after each step a fresh copy of its state
 * is compared with what the buttons should show. The numbered text boxes are filled and then
 * checked one at a time, with today's date, the product lookup and the question to the user passed
 * in, so the results depend on neither the clock nor a database. The error number a check gives is
 * then turned into the box that takes the focus and the message shown.
 */
#include "support/QStringPrinter.h"

#include "platform/vb/MsgBox.h"
#include "products/engine/CampiIndici.h"
#include "products/engine/ConsoleIndici.h"
#include "products/engine/RigheIndici.h"

#include <gtest/gtest.h>

using namespace nivaro;

namespace
{

// One console goes through every step, so each block starts from the state the one before it left.
// Inserting or moving a call changes what the later expectations mean.
TEST(ConsoleIndici, ConfirmAndRestoreFollowTheMarksAndOrderingHidesTheSaveButtons)
{
    ConsoleIndici console(kModoDatato);
    const StatoConsole normale = console.stato();
    EXPECT_TRUE(normale.confermaVisibile);
    EXPECT_FALSE(normale.confermaAbilitata);
    EXPECT_FALSE(normale.ripristinaAbilitato);
    EXPECT_TRUE(normale.ordinaAbilitato);
    EXPECT_EQ(normale.didascaliaOrdina, QStringLiteral("&ORDINA"));
    EXPECT_TRUE(normale.dataVisibile);
    // The date box depends only on the mode given at construction: shown for kModoDatato, hidden
    // for kModoTitoli.
    EXPECT_FALSE(ConsoleIndici(kModoTitoli).stato().dataVisibile);

    // Marked rows and ordering exclude each other: while there are marks to confirm or restore,
    // the order button and the menu are off, and clearing the marks brings them back.
    console.righeMarcate(true);
    EXPECT_TRUE(console.stato().confermaAbilitata);
    EXPECT_TRUE(console.stato().ripristinaAbilitato);
    EXPECT_FALSE(console.stato().ordinaAbilitato);
    EXPECT_FALSE(console.stato().menuVarieAbilitato);
    console.righeMarcate(false);
    EXPECT_FALSE(console.stato().confermaAbilitata);
    EXPECT_TRUE(console.stato().ordinaAbilitato);
    EXPECT_TRUE(console.stato().menuVarieAbilitato);
    // Confirm and restore become available here although righeMarcate(false) was the last word on
    // the marks.
    console.modificaTutti();
    EXPECT_TRUE(console.stato().confermaAbilitata);
    EXPECT_TRUE(console.stato().ripristinaAbilitato);
    console.ImpostaConsole(); // after a save
    EXPECT_FALSE(console.stato().confermaAbilitata);

    // The return value tells the caller whether to save. The first press only enters ordering and
    // gives false.
    EXPECT_FALSE(console.ordina());
    StatoConsole s = console.stato();
    EXPECT_TRUE(s.ordinamento);
    EXPECT_EQ(s.didascaliaOrdina, QStringLiteral("&SALVA ORDINE"));
    EXPECT_FALSE(s.filtriVisibili);
    EXPECT_FALSE(s.confermaVisibile);
    EXPECT_FALSE(s.modificaTuttiVisibile);
    // Restore is enabled here with no row marked, because during an ordering it is the way out
    // without saving.
    EXPECT_TRUE(s.ripristinaAbilitato);
    EXPECT_TRUE(s.etichettaOrdinaVisibile);
    EXPECT_TRUE(console.ordina()); // "&SALVA ORDINE": the caller saves
    // The second press asks for the save but does not leave ordering. Only ordineSalvato() does,
    // so a caller whose save fails can stay in ordering by not calling it.
    EXPECT_TRUE(console.stato().ordinamento);
    console.ordineSalvato();
    s = console.stato();
    EXPECT_FALSE(s.ordinamento);
    EXPECT_EQ(s.didascaliaOrdina, QStringLiteral("&ORDINA"));
    EXPECT_TRUE(s.filtriVisibili);
    EXPECT_TRUE(s.confermaVisibile);
    EXPECT_TRUE(s.modificaTuttiVisibile);
    EXPECT_FALSE(s.ripristinaAbilitato);
    EXPECT_FALSE(s.etichettaOrdinaVisibile);

    // "&RIPRISTINA" ends an ordering without saving it.
    console.ordina();
    console.ripristina();
    EXPECT_FALSE(console.stato().ordinamento);
    EXPECT_EQ(console.stato().didascaliaOrdina, QStringLiteral("&ORDINA"));
}

// Holds one set of boxes with a fixed today and a one-product lookup. GoogleTest builds a new
// fixture for each test, but the cases looped inside one test share the same boxes.
class CampiData : public ::testing::Test
{
  protected:
    // The default leaves chiedi empty, so it suits only checks that put no question to the user. A
    // test of an old screen date has to pass its own answer.
    CampiIndici::Esito controlla(int box, const Chiedi &chiedi = {})
    {
        return campi.ControllaCampo(box, oggi, cerca, chiedi);
    }
    // Fills three boxes in a row with day, month and year. The dates start at boxes 1, 4 and 7, so
    // the year box, where the whole date is checked, is primo + 2.
    void data(int primo, const char *g, const char *m, const char *a)
    {
        campi.txt[primo] = QString::fromLatin1(g);
        campi.txt[primo + 1] = QString::fromLatin1(m);
        campi.txt[primo + 2] = QString::fromLatin1(a);
    }

    // Fixed at 15/06/2024, so that the upper limit and the six-month limit fall on known days.
    const long oggi = vb::DateSerial(2024, 6, 15).day();
    CampiIndici campi;
    // Knows the padded code 0012 alone. A lookup made with "12" as typed would find nothing.
    CampiIndici::CercaProdotto cerca = [](const QString &codice) -> std::optional<QString> {
        if (codice == QLatin1String("0012")) return QStringLiteral("FONDO DODICI");
        return std::nullopt;
    };
};

TEST_F(CampiData, EachBoxAcceptsItsRange)
{
    struct Caso {
        int box;
        const char *testo;
        int errore;
    };
    // The error number is the number of the box itself. Day and month of the first date must be
    // filled and in range, while those of the other two dates also accept a blank or 0. Each case
    // fills one box only: day 31 passes with no month beside it, since the whole date is judged at
    // the year box.
    for (const Caso c : {Caso{1, "0", 1},
                         {1, "1", 0},
                         {1, "31", 0},
                         {1, "32", 1},
                         {1, "", 1},
                         {1, "x", 1},
                         {2, "12", 0},
                         {2, "13", 2},
                         {2, "0", 2},
                         {4, "0", 0},
                         {4, "", 0},
                         {4, "31", 0},
                         {4, "32", 4},
                         {5, "0", 0},
                         {5, "13", 5},
                         {7, "", 0},
                         {7, "32", 7},
                         {8, "0", 0},
                         {8, "13", 8}}) {
        SCOPED_TRACE(QStringLiteral("%1 '%2'").arg(c.box).arg(QLatin1String(c.testo)));
        campi.txt[c.box] = QString::fromLatin1(c.testo);
        EXPECT_EQ(controlla(c.box).errore, c.errore);
    }
}

TEST_F(CampiData, DatesMustFormADayAndTheScreenDateLiesBetween1949AndToday)
{
    struct Caso {
        int primo;
        const char *g, *m, *a;
        int errore;
    };
    // The first date may not be blank, nor later than today: 16/06/2024 is one day too far. Its
    // lower limit is 12/04/1949, itself accepted. The other two dates may be blank, spaces
    // included, and may lie in the future, but a date filled in part is refused: day 1 and year
    // 2024 without a month give error 9.
    for (const Caso c : {Caso{1, "15", "06", "2024", 0},
                         {1, "16", "06", "2024", 3},
                         {1, "31", "02", "2024", 3},
                         {1, "11", "04", "1949", 3},
                         {1, "12", "04", "1949", 0},
                         {1, "", "", "", 3},
                         {4, "", "", "", 0},
                         {4, "01", "02", "2030", 0},
                         {4, "31", "02", "2024", 6},
                         {7, " ", " ", " ", 0},
                         {7, "1", "", "2024", 9}}) {
        SCOPED_TRACE(
            QStringLiteral("%1/%2/%3").arg(QLatin1String(c.g), QLatin1String(c.m), QLatin1String(c.a)));
        data(c.primo, c.g, c.m, c.a);
        // Answered Yes when the date is old enough to ask.
        EXPECT_EQ(controlla(c.primo + 2, [](const Avviso &) { return vb::vbYes; }).errore, c.errore);
    }
}

TEST_F(CampiData, AScreenDateOlderThanSixMonthsIsConfirmedFirst)
{
    // Both variables are captured by reference, so changing risposta below changes the answer of
    // the same callback, and chieste collects each question put.
    std::vector<Avviso> chieste;
    int risposta = vb::vbYes;
    const Chiedi chiedi = [&](const Avviso &a) {
        chieste.push_back(a);
        return risposta;
    };
    data(1, "15", "06", "2023");
    CampiIndici::Esito e = controlla(3, chiedi);
    EXPECT_EQ(e.errore, 0);
    // Neither answer is an error. What the screen does next comes back in dopo: after Yes the date
    // is shown, after No the focus returns to the day.
    EXPECT_EQ(e.dopo, CampiIndici::Esito::Dopo::MostraData);
    ASSERT_EQ(chieste.size(), 1u);
    EXPECT_EQ(chieste[0].testo, QStringLiteral("DATA DI OLTRE 6 MESI: CONFERMI?"));
    EXPECT_EQ(chieste[0].pulsanti, vb::vbYesNo | vb::vbQuestion);
    EXPECT_TRUE(chieste[0].titolo.endsWith(QStringLiteral(" -DATA VECCHIA")));

    risposta = vb::vbNo;
    e = controlla(3, chiedi);
    EXPECT_EQ(e.errore, 0);
    EXPECT_EQ(e.dopo, CampiIndici::Esito::Dopo::TornaAlGiorno);

    data(1, "17", "12", "2023"); // 181 days
    // The answer is still No, so TornaAlGiorno shows that the question was put at 181 days. Up to
    // 180 days nothing is asked.
    EXPECT_EQ(controlla(3, chiedi).dopo, CampiIndici::Esito::Dopo::TornaAlGiorno);
    data(1, "18", "12", "2023"); // 180 days: no question
    // Emptied first, or the questions of the earlier dates would hide whether this one asked.
    chieste.clear();
    EXPECT_EQ(controlla(3, chiedi).dopo, CampiIndici::Esito::Dopo::Niente);
    EXPECT_TRUE(chieste.empty());
}

TEST_F(CampiData, TheExportProductIsPaddedAndLookedUp)
{
    struct Caso {
        const char *testo, *dopo;
        int errore;
        const char *descrizione;
    };
    // Blanks are trimmed and a numeric code is padded with zeros to four digits, while "ABC" stays
    // as typed. The box keeps the padded code even when the product is unknown: "99" becomes
    // "0099" and gives error 10. A blank box passes without a description.
    for (const Caso c : {Caso{"12", "0012", 0, "FONDO DODICI"},
                         {" 12 ", "0012", 0, "FONDO DODICI"},
                         {"ABC", "ABC", 10, ""},
                         {"", "", 0, ""},
                         {"99", "0099", 10, ""}}) {
        SCOPED_TRACE(c.testo);
        // Cleared for each case, so a description found earlier cannot pass for the result of this
        // one.
        campi.descrizioneProdotto.clear();
        campi.txt[10] = QString::fromLatin1(c.testo);
        EXPECT_EQ(controlla(10).errore, c.errore);
        EXPECT_EQ(campi.txt[10], QString::fromLatin1(c.dopo));
        EXPECT_EQ(campi.descrizioneProdotto, QString::fromLatin1(c.descrizione));
    }
}

TEST(CampiIndici, AWrongDateSendsTheFocusToItsDayBox)
{
    struct Caso {
        int errore, box;
        const char *messaggio;
    };
    // Errors of a whole date (3, 6, 9) go back to its day box (1, 4, 7), the error number less
    // two. The other errors listed go to the box with their own number.
    for (const Caso c : {Caso{1, 1, "GIORNO DATA INDICE ERRATO"},
                         {3, 1, "DATA INDICE ERRATA"},
                         {5, 5, "MESE INIZIALE ERRATO"},
                         {6, 4, "DATA INIZIALE ERRATA"},
                         {9, 7, "DATA FINALE ERRATA"},
                         {10, 10, "PRODOTTO INESISTENTE"}}) {
        SCOPED_TRACE(c.errore);
        EXPECT_EQ(CampiIndici::BoxDellErrore(c.errore), c.box);
        const Avviso a = CampiIndici::SegnalaErrore(c.errore);
        EXPECT_EQ(a.testo, QString::fromLatin1(c.messaggio));
        EXPECT_EQ(a.pulsanti, vb::vbOKOnly | vb::vbCritical);
        EXPECT_TRUE(a.titolo.endsWith(QStringLiteral(" -ERRORE N. ") + QString::number(c.errore)));
    }
}

} // namespace
