// The bounds a row is compared with, from its stored limits and the check's options.
#include "check/engine/LeggiLimiti.h"
#include "support/Installazione.h"

#include <QStringList>

#include <cmath>
#include <gtest/gtest.h>

using namespace nivaro::check;

namespace
{

// One case of the table below. An empty riga stands for a key without stored limits, which still
// has to give a full set of bounds.
struct CasoLimiti {
    const char *nome;
    std::optional<LimitiMemorizzati> riga;
    ParametriLimiti p;
    Limiti atteso;
};

// inf and sup are the row's own deviations in percent; 0 in them means that the general ones set
// by modo apply.
LimitiMemorizzati rendimento(double r, double v, double inf, double sup)
{
    LimitiMemorizzati l;
    l.rendimento = r;
    l.varianza = v;
    l.varInf = inf;
    l.varSup = sup;
    return l;
}

LimitiMemorizzati performance(double min, double max, double alcMin, double alcMax, double adMin,
                              double adMax)
{
    LimitiMemorizzati l;
    l.prfMin = min;
    l.prfMax = max;
    l.alcMin = alcMin;
    l.alcMax = alcMax;
    l.adeguaMin = adMin;
    l.adeguaMax = adMax;
    return l;
}

// Both general deviations are 10 percent. The period counts both its ends: 365 days run from 49636
// to 50000, and a single day begins and ends on 50000.
ParametriLimiti modo(bool rendimento, bool reale = false, std::int32_t giorni = 1, bool adeguamento = true)
{
    ParametriLimiti p;
    p.modoRendimento = rendimento;
    p.rendimentoReale = reale;
    p.conAdeguamento = adeguamento;
    p.scostVarInf = 10;
    p.scostVarSup = 10;
    p.dataAl = 50000;
    p.dataInizioRiga = 50000 - giorni + 1;
    return p;
}

TEST(LeggiLimiti, Tabella)
{
    // With scostamentoSaldo on, the fixed pair -3 and 4 takes the place of the band worked out
    // from yield and variance, which for the same row would be 2.80 to 7.20.
    ParametriLimiti saldo = modo(true);
    saldo.scostamentoSaldo = true;
    saldo.scostSaldoMin = -3;
    saldo.scostSaldoMax = 4;
    // For a yield, the variance is widened by the deviation, then taken from and added to the
    // yield: 5, 2 and 10 percent give 5 - 2.2 and 5 + 2.2, own deviations of 50 and 100 give 5 - 3
    // and 5 + 4. Over 730 days the yield itself doubles to 10. For a performance the adjustments
    // are added, -5 + 1 and 10 + 2, unless conAdeguamento is off. There, allocation limits of 0
    // and 0 open to -99999 and 99999, while yield cases leave them at 0.
    const CasoLimiti casi[] = {
        {"rendimento 5 / 2 / 10 (deviazione generale)",
         rendimento(5, 2, 0, 0),
         modo(true),
         {0, 0, 0, 0, 0, 0, 2.80, 7.20}},
        {"rendimento con deviazioni proprie",
         rendimento(5, 2, 50, 100),
         modo(true),
         {0, 0, 0, 0, 0, 0, 2, 9}},
        {"reale su 365 giorni",
         rendimento(5, 2, 10, 10),
         modo(true, true, 365),
         {0, 0, 0, 0, 0, 0, 2.80, 7.20}},
        // 10 - 1.1 x 2.83 and 1.1 x 2.83 + 10: the variance scaled by the square root of 2.
        {"reale su 730 giorni",
         rendimento(5, 2, 10, 10),
         modo(true, true, 730),
         {0, 0, 0, 0, 0, 0, 6.89, 13.11}},
        {"performance con adeguamento",
         performance(-5, 10, 5, 30, 1, 2),
         modo(false),
         {-4, 12, 5, 30, 1, 2, -4, 12}},
        {"performance sui limiti base",
         performance(-5, 10, 5, 30, 1, 2),
         modo(false, false, 1, false),
         {-5, 10, 5, 30, 1, 2, -5, 10}},
        {"allocazione 0 e 0 senza limite",
         performance(-5, 10, 0, 0, 0, 0),
         modo(false),
         {-5, 10, -99999, 99999, 0, 0, -5, 10}},
        {"riga mancante, performance", std::nullopt, modo(false), {0, 0, -99999, 99999, 0, 0, 0, 0}},
        {"riga mancante, rendimento", std::nullopt, modo(true), {0, 0, 0, 0, 0, 0, 0, 0}},
        {"fascia dello scostamento saldo", rendimento(5, 2, 0, 0), saldo, {0, 0, 0, 0, 0, 0, -3, 4}},
    };
    for (const CasoLimiti &c : casi) {
        SCOPED_TRACE(c.nome);
        const Limiti l = calcolaLimiti(c.riga, c.p);
        // The tolerance is far below two decimals, so a result such as 6.89 has to come out
        // rounded, not merely close.
        EXPECT_NEAR(l.prfMin, c.atteso.prfMin, 1e-9);
        EXPECT_NEAR(l.prfMax, c.atteso.prfMax, 1e-9);
        EXPECT_NEAR(l.alcMin, c.atteso.alcMin, 1e-9);
        EXPECT_NEAR(l.alcMax, c.atteso.alcMax, 1e-9);
        EXPECT_NEAR(l.adeguaMin, c.atteso.adeguaMin, 1e-9);
        EXPECT_NEAR(l.adeguaMax, c.atteso.adeguaMax, 1e-9);
        EXPECT_NEAR(l.limiteMin, c.atteso.limiteMin, 1e-9);
        EXPECT_NEAR(l.limiteMax, c.atteso.limiteMax, 1e-9);
    }
}

// The reader finds a client's rows by key without regard to case, Nulls reading 0.
TEST(LeggiLimiti, LetturaDaPersPortafoglio)
{
    testsupport::Installazione db{testsupport::OpzioniInstallazione::soloDatabase()};
    // Both clients have the same key apart from its case, so a reader that mixed clients up could
    // return 7 below instead of -5.
    db.esegui(QStringLiteral(
        "INSERT INTO PersPortafoglio (PpCliente, PpMandato, PpPercPrfMin, PpPercPrfMax, "
        "PpPercAlcMin, PpAdeguaMin) VALUES (1, 'ma1', -5, 10, NULL, 1), (2, 'MA1', 7, 8, 0, 0)"));
    LettoreLimiti lettore(db.dati());
    lettore.caricaCliente(1);
    const auto riga = lettore.riga(QStringLiteral("MA1"));
    ASSERT_TRUE(riga.has_value());
    EXPECT_EQ(riga->prfMin, -5);
    EXPECT_EQ(riga->alcMin, 0);
    EXPECT_FALSE(lettore.riga(QStringLiteral("   z")).has_value());
    // The stored -5 plus its adjustment of 1, the same sum the table above expects from
    // calcolaLimiti.
    EXPECT_EQ(lettore.leggi(QStringLiteral("MA1"), modo(false)).limiteMin, -4);
}

// Read once for a whole run, every client's rows are those his own query finds: codes that are
// no whole number belong to nobody, and a client without rows has none.
TEST(LeggiLimiti, TuttiIClientiComeUnoAllaVolta)
{
    testsupport::Installazione db{testsupport::OpzioniInstallazione::soloDatabase()};
    // 3.5, 'tre' and NULL are the codes that belong to nobody. Clients 3, 4 and 0 are asked for
    // below because rounding, or turning the code into a number, would hand them those rows; -7 is
    // a whole number and keeps its own.
    db.esegui(QStringLiteral(
        "INSERT INTO PersPortafoglio (PpCliente, PpMandato, PpPercPrfMin, PpPercPrfMax, PpData) VALUES "
        "(1, 'ma1', -5, 10, 45000), (1, '   z', -1, 1, NULL), (2, 'MA1', 7, 8, 44000), (3.5, 'ma1', 1, 2, "
        "0), "
        "('tre', 'ma1', 3, 4, 0), (NULL, 'ma1', 5, 6, 0), (-7, 'ma2', -9, 9, 0)"));
    LettoreLimiti uno(db.dati());
    LettoreLimiti tutti(db.dati());
    // Reads the whole table here, so that caricaCliente on this reader selects among rows already
    // held, while the other reader queries for one client at a time.
    tutti.caricaTutti();
    for (const std::int32_t cliente : {1, 2, 3, 4, 0, -7}) {
        SCOPED_TRACE(cliente);
        uno.caricaCliente(cliente);
        tutti.caricaCliente(cliente);
        // Holds for clients without rows as well: the selection moves on to them, and nothing of
        // the client before may remain.
        EXPECT_EQ(tutti.cliente(), cliente);
        EXPECT_EQ(tutti.personalizzato(), uno.personalizzato());
        for (const QString &chiave : {QStringLiteral("MA1"), QStringLiteral("ma2"), QStringLiteral("   z")}) {
            const auto a = uno.riga(chiave), b = tutti.riga(chiave);
            // ASSERT, because the comparison below reads both optionals after testing one of them.
            ASSERT_EQ(a.has_value(), b.has_value()) << chiave.toStdString();
            if (a) {
                EXPECT_EQ(std::pair(a->prfMin, a->prfMax), std::pair(b->prfMin, b->prfMax));
            }
            // Compared for missing rows too, where both readers have to agree on the date; one row
            // of client 1 has a Null date.
            EXPECT_EQ(uno.limitiRiga(chiave).data, tutti.limitiRiga(chiave).data);
        }
    }
    // The rows stay those read at the start of the run.
    db.esegui(QStringLiteral("DELETE FROM PersPortafoglio WHERE PpCliente = 2"));
    // Selecting the client again after the DELETE still finds his row, which shows that no new
    // query is made.
    tutti.caricaCliente(2);
    EXPECT_TRUE(tutti.riga(QStringLiteral("ma1")).has_value());
}

// A client with many rows: each key is found however its letters are cased, by either reading,
// and a key nobody stored is not, however near the stored ones it sorts (the signs between the
// upper and the lower case letters among them).
TEST(LeggiLimiti, MolteRigheDiUnCliente)
{
    testsupport::Installazione db{testsupport::OpzioniInstallazione::soloDatabase()};
    // The fixed keys are not in sorted order. In ASCII the [ lies between Z and a, so it sorts
    // after letters folded to upper case and before letters folded to lower: a search has to fold
    // the way its order was made.
    QStringList chiavi{QStringLiteral("   z"), QStringLiteral("   A"), QStringLiteral("   b"),
                       QStringLiteral("m[1"),  QStringLiteral("mZ1"),  QStringLiteral("ma1")};
    // Adds MA_0 to MZ_25, then MA_26 to MN_39: 40 keys, 46 rows with those above.
    for (int i = 0; i < 40; ++i)
        chiavi << QStringLiteral("M%1_%2").arg(QChar(u'A' + i % 26)).arg(i);
    // The value stored is the key's own index, so finding the wrong row shows up as a wrong
    // number.
    for (int i = 0; i < chiavi.size(); ++i)
        db.esegui(QStringLiteral(
                      "INSERT INTO PersPortafoglio (PpCliente, PpMandato, PpPercPrfMin) VALUES (1, ?, ?)"),
                  {chiavi[i], dao::Value(double(i))});
    LettoreLimiti uno(db.dati());
    uno.caricaCliente(1);
    LettoreLimiti tutti(db.dati());
    tutti.caricaTutti();
    tutti.caricaCliente(1);
    for (const LettoreLimiti *lettore : {&uno, &tutti}) {
        for (int i = 0; i < chiavi.size(); ++i)
            for (const QString &chiave : {chiavi[i], chiavi[i].toLower(), chiavi[i].toUpper()}) {
                const auto riga = lettore->riga(chiave);
                ASSERT_TRUE(riga.has_value()) << chiave.toStdString();
                EXPECT_EQ(riga->prfMin, i) << chiave.toStdString();
            }
        // Near misses: M, MA_ and mz are beginnings of stored keys, MA_00 is MA_0 with one more
        // figure, and the z with a blank after it differs from a stored key by that blank, which
        // has to count. The empty text and zz fall before and after the stored keys.
        for (const char *assente : {"M", "MA_", "MA_00", "m\\1", "m^1", "mz", "   y", "   z ", "zz", ""})
            EXPECT_FALSE(lettore->riga(QString::fromLatin1(assente)).has_value()) << assente;
    }
}

} // namespace
