/*
 * Checks the balance that CalcolaSaldoCliente works out for a client from holder rows, movements,
 * prices and exchange rates. A test fills a book, saldoDi asks for client 1 at D, and the state,
 * amount or message that comes back is compared. FONDO is priced 10, so a balance is mostly ten
 * times the units left at D. The book must be filled before saldoDi is called. Broken causals and
 * a refused query are covered as well, and these must end in the Errore state, not in a partial
 * sum.
 */
#include "support/Libro.h"
#include "support/QStringPrinter.h"

#include "visits/engine/SaldoVisita.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

using namespace nivaro;
using testsupport::D;

namespace
{

// Passed as the units of a payment to stand for Null. If such a row entered the sum, the total
// would be NaN and no longer equal the expected 20.
constexpr double kNulle = std::numeric_limits<double>::quiet_NaN();

// Client 1's balance at D in the book.
visite::SaldoVisita saldoDi(const testsupport::Libro &l, bool marriage = false)
{
    visite::ParametriSaldoVisita p;
    p.dati = l.db.dati();
    // Names the one movements table to be read; rows written to another table must stay out of the
    // sum.
    p.tabMovimenti = QStringLiteral("Movimenti");
    p.cliente = 1;
    p.data = static_cast<std::int32_t>(D);
    p.marriage = marriage;
    return visite::CalcolaSaldoCliente(p);
}

// A book whose product FONDO is priced 10.
struct LibroFondo : testsupport::Libro {
    LibroFondo()
    {
        prodotto(QStringLiteral("FONDO"));
        indice(QStringLiteral("FONDO"), D - 100, 10);
    }
};

TEST(SaldoVisitaTest, CasesOfTheBalance)
{
    struct Caso {
        const char *nome;
        std::function<void(testsupport::Libro &)> libro;
        // Expected balances of the same book with the flag off and on. They differ only in the two
        // linked-holder cases, 0 against 30.
        double senzaMarriage, conMarriage;
    };
    const Caso casi[] = {
        {"no holder rows", [](testsupport::Libro &) {}, 0, 0},
        {"no movements",
         [](testsupport::Libro &l) { l.mandato(QStringLiteral("M1"), QStringLiteral("FONDO")); }, 0, 0},
        {"payments and withdrawals by sign",
         [](testsupport::Libro &l) {
             l.mandato(QStringLiteral("M1"), QStringLiteral("FONDO"));
             // Units left are 10 + 4 - 3 - 1 = 10, worth 100 at price 10. The amounts paid play no
             // part: they would sum to 1100.
             l.versamento(QStringLiteral("M1"), D - 50, 1000, 10);
             l.switchEntrata(QStringLiteral("M1"), D - 40, 500, 4);
             l.prelievo(QStringLiteral("M1"), D - 30, 300, 3);
             l.switchUscita(QStringLiteral("M1"), D - 20, 100, 1);
         },
         100, 100},
        {"only reinvestments",
         [](testsupport::Libro &l) {
             l.mandato(QStringLiteral("M1"), QStringLiteral("FONDO"));
             // The 10 reinvested units would be worth 100 if they counted; the expected 0 shows
             // that they don't.
             l.reinvestimento(QStringLiteral("M1"), D - 50, 100, 10);
         },
         0, 0},
        {"Null units skipped",
         [](testsupport::Libro &l) {
             l.mandato(QStringLiteral("M1"), QStringLiteral("FONDO"));
             l.versamento(QStringLiteral("M1"), D - 50, 1000, kNulle);
             l.versamento(QStringLiteral("M1"), D - 40, 1000, 2);
         },
         20, 20},
        {"the date included, the next day not",
         [](testsupport::Libro &l) {
             l.mandato(QStringLiteral("M1"), QStringLiteral("FONDO"));
             l.versamento(QStringLiteral("M1"), D, 1000, 2);
             // One day too late: these 5 units would turn the expected 20 into 70.
             l.versamento(QStringLiteral("M1"), D + 1, 1000, 5);
         },
         20, 20},
        {"a linked holder's mandate only with Marriage",
         [](testsupport::Libro &l) {
             // Client 1 holds the row with 7 as linked holder. A link other than 0 keeps the row
             // out unless the flag is set, then 3 units give 30.
             l.mandato(QStringLiteral("M1"), QStringLiteral("FONDO"), 1, 7);
             l.versamento(QStringLiteral("M1"), D - 50, 1000, 3);
         },
         0, 30},
        {"the client as linked holder of another's row, only with Marriage",
         [](testsupport::Libro &l) {
             // The mirror of the case before: client 1 appears only as the linked holder of client
             // 9's row.
             l.mandato(QStringLiteral("M1"), QStringLiteral("FONDO"), 9, 1);
             l.versamento(QStringLiteral("M1"), D - 50, 1000, 3);
         },
         0, 30},
        {"a mandate reached through two holder rows counts once",
         [](testsupport::Libro &l) {
             l.mandato(QStringLiteral("M1"), QStringLiteral("FONDO"), 1, 0);
             // With the flag set, M1 is found both through client 1's own row and through this
             // one. Summing over holder rows without removing duplicates would give 60.
             l.db.esegui(QStringLiteral(
                 "INSERT INTO Cointestatari (CoMandato, CoCliente, CoIntestato) VALUES ('M1', 9, 1)"));
             l.versamento(QStringLiteral("M1"), D - 50, 1000, 3);
         },
         30, 30},
        {"units to three decimals first",
         [](testsupport::Libro &l) {
             l.prodotto(QStringLiteral("CENTO"));
             l.indice(QStringLiteral("CENTO"), D - 100, 100);
             l.mandato(QStringLiteral("M1"), QStringLiteral("CENTO"));
             // 1.0004 - 1 leaves 0.0004 units, which become 0.000 before the price is applied.
             // Unrounded they would be worth 0.04 at price 100.
             l.versamento(QStringLiteral("M1"), D - 50, 1000, 1.0004);
             l.prelievo(QStringLiteral("M1"), D - 40, 1000, 1);
         },
         0, 0},
        {"then each mandate's value to two decimals",
         [](testsupport::Libro &l) {
             l.prodotto(QStringLiteral("TRE"));
             l.indice(QStringLiteral("TRE"), D - 100, 3);
             l.mandato(QStringLiteral("M1"), QStringLiteral("TRE"));
             // 1.2344 units become 1.234, times 3 is 3.702, kept as 3.70. Two such mandates give
             // 7.40, where unrounded values would give 7.404.
             l.versamento(QStringLiteral("M1"), D - 50, 1000, 1.2344);
             l.mandato(QStringLiteral("M2"), QStringLiteral("TRE"));
             l.versamento(QStringLiteral("M2"), D - 50, 1000, 1.2344);
         },
         7.40, 7.40},
        {"a foreign product in euro at the date's rate",
         [](testsupport::Libro &l) {
             l.prodotto(QStringLiteral("ESTERO"), QStringLiteral("USD"));
             l.indice(QStringLiteral("ESTERO"), D - 100, 10);
             l.cambio(QStringLiteral("USD"), D - 100, 3);
             // The latest rate not after D applies: 3 units x 10 = 30 dollars, divided by 1.5 is
             // 20 euro, plus 10 from M2. The older rate 3 would give 10 for M1 and the later rate
             // 2 would give 15.
             l.cambio(QStringLiteral("USD"), D - 1, 1.5);
             l.cambio(QStringLiteral("USD"), D + 1, 2);
             l.mandato(QStringLiteral("M1"), QStringLiteral("ESTERO"));
             l.versamento(QStringLiteral("M1"), D - 50, 1000, 3);
             l.mandato(QStringLiteral("M2"), QStringLiteral("FONDO"));
             l.versamento(QStringLiteral("M2"), D - 50, 1000, 1);
         },
         30, 30},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        // A new book for each case, so that one case's M1 can't leak into the next. Both values of
        // the flag then read the same book.
        LibroFondo l;
        c.libro(l);
        for (const bool marriage : {false, true}) {
            const visite::SaldoVisita s = saldoDi(l, marriage);
            EXPECT_EQ(s.stato, visite::SaldoVisita::Stato::Calcolato) << s.messaggio.toStdString();
            EXPECT_DOUBLE_EQ(s.saldo, marriage ? c.conMarriage : c.senzaMarriage) << "marriage " << marriage;
        }
    }
}

TEST(SaldoVisitaTest, MovementsOfTheOtherCompanyAreNotCounted)
{
    LibroFondo libro;
    libro.mandato(QStringLiteral("M1"), QStringLiteral("FONDO"));
    libro.versamento(QStringLiteral("M1"), D - 50, 1000, 2);
    // Same mandate and day, so only the table tells the two payments apart. Counting both would
    // give 70.
    libro.versamento(QStringLiteral("M1"), D - 50, 1000, 5, {.tabella = QStringLiteral("Movimenti_AZ")});
    EXPECT_DOUBLE_EQ(saldoDi(libro).saldo, 20);
}

TEST(SaldoVisitaTest, FailureIsNoBalance)
{
    struct Caso {
        const char *nome;
        const char *causale; // a causal whose sign or type is missing
        const char *testo;
    };
    const Caso casi[] = {
        {"Null sign",
         "INSERT INTO TabCausali (Codice, Descrizione, Segno, Tipo) VALUES ('NS', 'X', NULL, 'V')",
         "Invalid use of Null"},
        {"Null type",
         "INSERT INTO TabCausali (Codice, Descrizione, Segno, Tipo) VALUES ('NS', 'X', '+', NULL)",
         "Invalid use of Null"},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        LibroFondo l;
        l.db.esegui(QString::fromLatin1(c.causale));
        l.mandato(QStringLiteral("M1"), QStringLiteral("FONDO"));
        // Good units worth 40, dated before the broken movement. They make the zero below
        // meaningful: a sum that stopped halfway could have returned 40.
        l.versamento(QStringLiteral("M1"), D - 60, 1000, 4);
        l.movimento(QStringLiteral("M1"), QStringLiteral("NS"), D - 50, 1000, 3);
        const visite::SaldoVisita s = saldoDi(l);
        EXPECT_EQ(s.stato, visite::SaldoVisita::Stato::Errore);
        EXPECT_EQ(s.saldo, 0);
        // 94 is the Visual Basic error number for "Invalid use of Null"; number and text are both
        // part of the message.
        EXPECT_TRUE(s.messaggio.startsWith(QStringLiteral("ERRORE IN CALCOLO SALDO CLIENTE\nErrore: 94-")))
            << s.messaggio.toStdString();
        EXPECT_TRUE(s.messaggio.contains(QString::fromLatin1(c.testo)));
    }

    // A query the database refuses is reported the same way, with the database's text.
    LibroFondo libro;
    libro.mandato(QStringLiteral("M1"), QStringLiteral("FONDO"));
    libro.db.esegui(QStringLiteral("ALTER TABLE Cointestatari RENAME TO Altrove"));
    const visite::SaldoVisita s = saldoDi(libro);
    EXPECT_EQ(s.stato, visite::SaldoVisita::Stato::Errore);
    // Only the fixed beginning is compared, since what follows comes from the database.
    EXPECT_TRUE(s.messaggio.startsWith(QStringLiteral("ERRORE IN CALCOLO SALDO CLIENTE\nErrore: ")));
}

} // namespace
