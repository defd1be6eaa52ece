// The product detail as a form: the boxes of a product and the record they give back, the checks
// of the boxes as they are left with their numbers, messages and focus, the period check and the
// fee labels.
#include "support/Libro.h"
#include "support/QStringPrinter.h"

#include "platform/vb/Date.h"
#include "products/engine/DettaglioProdotto.h"

#include <gtest/gtest.h>

using namespace nivaro;

namespace
{

// Goes both ways: a record is turned into box texts, then the texts, some of them spoiled on
// purpose, are turned back into a record.
TEST(ModuloProdotto, BoxesOfAProductAndTheRecordTheyGiveBack)
{
    Prodotto p;
    p.codice = QStringLiteral("P1");
    p.descrizione = QStringLiteral("FONDO");
    p.moneta = QStringLiteral("USD");
    p.isin = QStringLiteral("IT0001234567");
    p.scadenzaDat = vb::DateSerial(2030, 6, 5).day();
    p.scadenzaImp = 101.25;
    p.periodo = 6;
    p.tipoPeriodo = 2;
    p.perc1 = 1.5;
    p.percSpese = 0.75f;
    // Each date takes four boxes in a row: day, month, year and amount. A date of 0 leaves its day
    // box blank, whereas an amount of 0 is written "0". Day and month have two digits and decimals
    // use a comma.
    const TestiDettaglio t = TestiDaProdotto(p);
    EXPECT_EQ(t[TxtValuta], "USD");
    EXPECT_EQ(t[TxtEmissione], "");
    EXPECT_EQ(t[TxtEmissione + 3], "0");
    EXPECT_EQ(t[TxtScadenza] + "/" + t[TxtScadenza + 1] + "/" + t[TxtScadenza + 2], "05/06/2030");
    EXPECT_EQ(t[TxtScadenza + 3], "101,25");
    EXPECT_EQ(t[TxtPeriodo], "6");
    EXPECT_EQ(t[TxtPerc1], "1,5");
    EXPECT_EQ(t[TxtPercSpese], "0,75");

    ModuloProdotto m;
    m.codice = p.codice;
    m.descrizione = p.descrizione;
    m.categoria = QStringLiteral("AZIONARI");
    m.gruppo = QStringLiteral("O - OBBLIGAZIONARIO");
    m.classe = 9;
    m.indici = 1;
    m.tipoPeriodo = 2;
    m.txt = t;
    // Zeros typed in place of a date, a day that does not exist and a rate that is no number. The
    // conversion refuses none of them: each comes back as 0, so it cannot be relied on to report a
    // wrong box.
    m.txt[TxtEmissione] = QStringLiteral("00");
    m.txt[TxtEmissione + 1] = QStringLiteral("00");
    m.txt[TxtEmissione + 2] = QStringLiteral("0000");
    m.txt[TxtAcquisto] = QStringLiteral("31");
    m.txt[TxtAcquisto + 1] = QStringLiteral("02");
    m.txt[TxtAcquisto + 2] = QStringLiteral("2024");
    m.txt[TxtTasso] = QStringLiteral("abc");
    const Prodotto r = ProdottoDaModulo(m);
    // The company mark follows vovovu alone: "R" while it is off, "A" once it is set below.
    EXPECT_EQ(r.finanziaria, "R");
    // Only the letter before the dash of the group's text is stored. With no group chosen the
    // record gets one blank, not an empty string.
    EXPECT_EQ(r.gruppo, "O");
    EXPECT_EQ(r.buoniCattivi, "9");
    EXPECT_EQ(r.noIndici, 1);
    EXPECT_EQ(r.emissioneDat, 0);
    EXPECT_EQ(r.acquistoDat, 0) << "31/02 is no date";
    EXPECT_EQ(r.scadenzaDat, p.scadenzaDat);
    EXPECT_DOUBLE_EQ(r.scadenzaImp, 101.25);
    EXPECT_DOUBLE_EQ(r.periodo, 6);
    EXPECT_DOUBLE_EQ(r.perc1, 1.5);
    EXPECT_DOUBLE_EQ(r.tasso, 0);
    EXPECT_FLOAT_EQ(r.percSpese, 0.75f);
    m.gruppo.clear();
    m.vovovu = true;
    EXPECT_EQ(ProdottoDaModulo(m).gruppo, " ");
    EXPECT_EQ(ProdottoDaModulo(m).finanziaria, "A");
}

TEST(ModuloProdotto, ChecksOfTheBoxesAsTheyAreLeft)
{
    testsupport::Libro libro;
    const ParametriProgramma parametri = ParametriPredefiniti();
    // One box left by the user: its number, the texts around it and the outcome expected. The
    // fields data and valuta are set for every case, though a check may read only one of them.
    struct Caso {
        const char *nome;
        int campo;
        std::array<const char *, 3> data; // day, month, year of the box's date
        const char *valuta;
        int numero; // 0: passes
        const char *messaggio;
        int fuoco;
    };
    // A day or month out of range keeps the focus on its own box, while an impossible date sends
    // it to the day: box 9 to 7, box 13 to 11. The error number stays that of the box that was
    // left. A date that is all blank or all zeros passes, but one without its year does not.
    const Caso casi[] = {
        {"day 32", 3, {"32", "", ""}, "", 3, "GIORNO EMISSIONE ERRATO", 3},
        {"day 31", 3, {"31", "", ""}, "", 0, "", 0},
        {"month 13", 8, {"", "13", ""}, "", 8, "MESE ACQUISTO ERRATO", 8},
        {"31/02/2024 on the year box", 5, {"31", "02", "2024"}, "", 5, "DATA EMISSIONE ERRATA", 3},
        {"a purchase date without its year", 9, {"1", "2", ""}, "", 9, "DATA ACQUISTO ERRATA", 7},
        {"a wrong maturity", 13, {"30", "02", "2025"}, "", 13, "DATA SCADENZA ERRATA", 11},
        {"00/00/0000 is no date", 13, {"00", "00", "0000"}, "", 0, "", 0},
        {"empty boxes are no date", 5, {"", "", ""}, "", 0, "", 0},
        {"a good date", 9, {"29", "02", "2024"}, "", 0, "", 0},
        {"a known currency", 1, {}, "USD", 0, "", 0},
        {"an unknown currency", 1, {}, "XYZ", 1, "VALUTA INESISTENTE", 1},
        {"a box without a check", 16, {}, "", 0, "", 0},
    };
    for (const Caso &c : casi) {
        TestiDettaglio t;
        // Finds the day box of the date that campo belongs to, with dates starting every four
        // boxes from 3. For box 8, (8 - 3) % 4 is 1, so the base is 7; for box 13 the remainder is
        // 2 and the base 11. Boxes outside the dates use 3, where their blank data does no harm.
        const int base = c.campo <= 2 || c.campo > 13 ? 3 : c.campo - (c.campo - 3) % 4;
        // A case written with {} has null pointers for its data, which are turned into empty texts
        // here.
        for (int k = 0; k < 3; ++k)
            t[std::size_t(base + k)] =
                QString::fromLatin1(c.data[std::size_t(k)] ? c.data[std::size_t(k)] : "");
        t[TxtValuta] = QString::fromLatin1(c.valuta);
        const auto e = ControllaCampo(c.campo, t, libro.db.dati(), parametri);
        EXPECT_EQ(e ? e->numero : 0, c.numero) << c.nome;
        if (e) {
            EXPECT_EQ(e->messaggio, QString::fromLatin1(c.messaggio)) << c.nome;
            EXPECT_EQ(e->campo, c.fuoco) << c.nome;
            EXPECT_TRUE(e->critico) << c.nome;
        }
    }
}

// The check writes into the texts it is given, so the caller must show the boxes again after it. A
// currency of spaces counts as blank.
TEST(ModuloProdotto, ABlankCurrencyIsFilledWithTheEuroCodeAndLookedUpATypedOneIsNot)
{
    testsupport::Libro libro;
    const ParametriProgramma parametri = ParametriPredefiniti();
    TestiDettaglio t;
    t[TxtValuta] = QStringLiteral("  ");
    EXPECT_FALSE(ControllaCampo(TxtValuta, t, libro.db.dati(), parametri));
    EXPECT_EQ(t[TxtValuta], parametri.codEuro);
    // Without the euro row the filled code is looked up and not found; typed, it is taken as it is.
    libro.db.dati().execute(QStringLiteral("DELETE FROM TabNazioni WHERE Codice = ?"), {parametri.codEuro});
    // The same code gives two results once its row is gone. Filled in by the check it is looked up
    // and fails; typed by the user it passes without a row.
    t[TxtValuta].clear();
    EXPECT_TRUE(ControllaCampo(TxtValuta, t, libro.db.dati(), parametri));
    t[TxtValuta] = parametri.codEuro;
    EXPECT_FALSE(ControllaCampo(TxtValuta, t, libro.db.dati(), parametri));
}

// A period needs both its number and its unit, or neither.
TEST(ModuloProdotto, PeriodCheck)
{
    struct Caso {
        const char *periodo;
        int unita;
        const char *testoUnita;
        const char *messaggio; // empty: passes
        int fuoco;
    };
    // Unit 0 means none chosen, and a number of "0" counts as missing just like a blank. The
    // unit's own text goes into the message, as in "quanti mesi". A missing unit reports box 0, a
    // missing number TxtPeriodo.
    const Caso casi[] = {
        {"6", 0, " ", "Indicare il tipo periodo", 0},
        {"", 2, "mesi", "Indicare quanti mesi", TxtPeriodo},
        {"0", 3, "anni", "Indicare quanti anni", TxtPeriodo},
        {"6", 2, "mesi", "", 0},
        {"", 0, " ", "", 0},
    };
    for (const Caso &c : casi) {
        const auto e =
            ControllaPeriodo(QString::fromLatin1(c.periodo), c.unita, QString::fromLatin1(c.testoUnita));
        EXPECT_EQ(e ? e->messaggio : QString(), QString::fromLatin1(c.messaggio)) << c.periodo << c.unita;
        if (e) {
            // Every failure has number 9 and is not critical, unlike the box checks above, whose
            // errors all are.
            EXPECT_EQ(e->numero, 9);
            EXPECT_EQ(e->campo, c.fuoco);
            EXPECT_FALSE(e->critico);
        }
    }
}

// The second percentage is taken of the first: 1,5 at 50 gives 0,750. Zero or blank in the second
// leaves the first whole, as 100 would. The result is rounded to three decimals: 2,2 x 33,3 / 100
// = 0,7326 becomes 0,733.
TEST(ModuloProdotto, FeeLabels)
{
    EXPECT_EQ(CalcolaFee("1,5", "50"), "0,750");
    EXPECT_EQ(CalcolaFee("1,5", "0"), "1,500");
    EXPECT_EQ(CalcolaFee("1,5", ""), "1,500");
    EXPECT_EQ(CalcolaFee("", ""), "0,000");
    EXPECT_EQ(CalcolaFee("2,2", "33,3"), "0,733");
}

} // namespace
