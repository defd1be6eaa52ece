/*
 * Checks the editing of one client's visits through a work copy, against real tables. crea() fills
 * VisiteNBk from the client's rows of VisiteN, apri() takes one visit out of the copy, and
 * conferma() or elimina() writes the copy back to VisiteN. The same commit replays a list of day
 * changes on the clients paired with him. Copy, list and open-visit flag must agree at every
 * point, so the tests compare them after abandoned edits, repeated commits and refused statements.
 */
#include "support/Libro.h"
#include "support/QStringPrinter.h"

#include "platform/dao/Error.h"
#include "visits/engine/CopiaVisite.h"

#include <gtest/gtest.h>

using namespace nivaro;
using visite::CopiaVisite;
using visite::Spostamento;
using visite::Visita;

namespace
{

// The expected rows spell these days out as 40188, 40190 and 40198, so a changed constant needs
// its literals changed as well.
constexpr std::int32_t k10Gen = 40188; // 10/01/2010
constexpr std::int32_t k12Gen = 40190; // 12/01/2010
constexpr std::int32_t k20Gen = 40198; // 20/01/2010

TEST(FiguraDaCasella, BlankZeroHouseNumbersAndTwoDecimals)
{
    struct Caso {
        const char *testo;
        double atteso;
    };
    // The dot groups thousands and the comma marks decimals, so 25.300 is 25300 and not 25.3. The
    // half in 0,125 goes up to 0.13; rounding to the even digit would give 0.12.
    for (const Caso &c : {Caso{"", 0}, Caso{"   ", 0}, Caso{"1.234,56", 1234.56}, Caso{"1.000,50", 1000.5},
                          Caso{"25.300", 25300}, Caso{"3,25", 3.25}, Caso{"2,1", 2.1}, Caso{"-7,5", -7.5},
                          Caso{"0,125", 0.13}, Caso{" 12 ", 12}})
        EXPECT_DOUBLE_EQ(visite::FiguraDaCasella(QString::fromLatin1(c.testo)), c.atteso) << c.testo;
}

// Client 1 is the client of the log; 2 and 3 are visited with him when paired.
struct Archivio {
    testsupport::Libro libro;
    Archivio()
    {
        libro.cliente(1, QStringLiteral("ROSSI"));
        libro.cliente(2, QStringLiteral("BIANCHI"));
        libro.cliente(3, QStringLiteral("VERDI"));
    }
    // Builds the log of client 1 without filling it: the caller runs crea() before anything else.
    // With abbinamento 0 the client counts as unpaired, whatever the pair table holds.
    CopiaVisite copia(std::int32_t abbinamento = 0) const
    {
        return CopiaVisite(libro.db.visite(), libro.db.work(), 1, abbinamento);
    }
    // A client's visits: day, balance, balance date, paid in, percentages.
    QStringList visiteDi(long cliente, const QString &tabella = QStringLiteral("VisiteN")) const
    {
        // The table name cannot be a bound parameter, so it goes in by text while the client is
        // bound. Rows come oldest first, the reverse of CopiaVisite::righe().
        return libro.righe(
            QStringLiteral("SELECT VsData, VsSaldo, VsDataSaldo, VsVersato, VsPercAss, VsPercTir "
                           "FROM %1 WHERE VsCliente = ? ORDER BY VsData")
                .arg(tabella),
            {dao::Value(static_cast<long long>(cliente))});
    }
    QStringList tutte() const
    {
        // Every column of every client is read, so a change outside the figures listed by visiteDi
        // shows up too.
        return libro.righe(QStringLiteral("SELECT * FROM VisiteN ORDER BY VsCliente, VsData"));
    }
    static Visita visita(std::int32_t data, double saldo, std::int32_t dataSaldo = 0)
    {
        Visita v;
        v.data = data;
        v.saldo = saldo;
        v.dataSaldo = dataSaldo;
        return v;
    }
    // Pair 7: clients 1, 2 and 3.
    void abbina()
    {
        // These rows alone do not make a commit reach the partners; the log must also be opened
        // with copia(7).
        libro.abbinato(7, 1);
        libro.abbinato(7, 2);
        libro.abbinato(7, 3);
    }
};

struct Log : ::testing::Test, Archivio {
};

TEST_F(Log, TheExampleVisitIsStoredAsTyped)
{
    libro.cliente(1532, QStringLiteral("NERI"));
    CopiaVisite c(libro.db.visite(), libro.db.work(), 1532, 0);
    // The client has no visits, so the copy starts empty and conferma() below adds a visit without
    // any apri() before it.
    c.crea();
    Visita v;
    v.data = 40252;
    v.dataSaldo = 40249;
    v.versato = visite::FiguraDaCasella(QStringLiteral("1.000,50"));
    v.prelevato = visite::FiguraDaCasella(QString());
    v.trasferitoP = visite::FiguraDaCasella(QStringLiteral(" "));
    v.trasferitoN = visite::FiguraDaCasella(QString());
    v.saldo = visite::FiguraDaCasella(QStringLiteral("25.300"));
    v.percAss = visite::FiguraDaCasella(QStringLiteral("3,25"));
    v.percTir = visite::FiguraDaCasella(QStringLiteral("2,1"));
    EXPECT_EQ(c.conferma(v), 40252);
    // VsTipoElenco has no field set here and must stay NULL, which the final 1 of the expected row
    // stands for.
    EXPECT_EQ(libro.righe(QStringLiteral("SELECT VsCliente, VsData, VsVersato, VsPrelevato, VsTrasferitoP, "
                                         "VsTrasferitoN, VsSaldo, VsDataSaldo, VsPercAss, VsPercTir, "
                                         "VsTipoElenco IS NULL FROM VisiteN")),
              QStringList{QStringLiteral("1532|40252|1000,5|0|0|0|25300|40249|3,25|2,1|1")});
}

TEST_F(Log, AClientWithoutVisitsHasAnEmptyCopyAndCommitsNothing)
{
    libro.visita(2, k10Gen, 500);
    // A copy left by another client's log is not this client's.
    libro.db.esegui(
        QStringLiteral("INSERT INTO VisiteNBk (VsCliente, VsData, VsSaldo) VALUES (2, 40000, 9)"));
    CopiaVisite c = copia();
    c.crea();
    EXPECT_TRUE(c.righe().empty());
    EXPECT_EQ(libro.conta(QStringLiteral("SELECT COUNT(*) FROM VisiteNBk")), 0);
    // With no visit open and nothing in the copy the commit still goes through, and 0 is returned
    // as there is no latest day. Client 2's stored visit must survive it, although his stray row
    // in the copy was cleared.
    EXPECT_EQ(c.elimina(), 0);
    EXPECT_TRUE(visiteDi(1).isEmpty());
    EXPECT_EQ(visiteDi(2), QStringList{QStringLiteral("40188|500|0|0|0|0")});
}

TEST_F(Log, TheStoredVisitsAreReadOldestFirstNotTheCopy)
{
    libro.visita(1, k20Gen, 300, k12Gen, 50, 10, 1.5, 2.25);
    libro.visita(1, k10Gen, 100);
    libro.visita(2, k12Gen, 900);
    // The work copy is not what is stored.
    libro.db.esegui(
        QStringLiteral("INSERT INTO VisiteNBk (VsCliente, VsData, VsSaldo) VALUES (1, 40000, 9)"));
    const auto v = visite::VisiteRegistrate(libro.db.visite(), 1);
    ASSERT_EQ(v.size(), 2U);
    EXPECT_EQ(v[0].data, k10Gen);
    EXPECT_EQ(v[1].data, k20Gen);
    EXPECT_DOUBLE_EQ(v[1].saldo, 300);
    EXPECT_EQ(v[1].dataSaldo, k12Gen);
    EXPECT_DOUBLE_EQ(v[1].versato, 50);
    EXPECT_DOUBLE_EQ(v[1].prelevato, 10);
    EXPECT_FLOAT_EQ(float(v[1].percTir), 2.25F);
    EXPECT_TRUE(visite::VisiteRegistrate(libro.db.visite(), 3).empty());
}

TEST_F(Log, TheSameDayTwiceIsOneVisitAndTheLatestIsTheGreatestDay)
{
    libro.visita(1, k12Gen, 100);
    libro.visita(2, k12Gen, 900);
    CopiaVisite c = copia();
    c.crea();
    // Client 2's visit of the same day stays out of the copy, which holds the log's client alone.
    ASSERT_EQ(c.righe().size(), 1U);
    EXPECT_EQ(c.conferma(visita(k20Gen, 200)), k20Gen);
    // An older visit added later does not lower the latest.
    EXPECT_EQ(c.conferma(visita(k10Gen, 300)), k20Gen);
    // The day is already in the copy, so 301 replaces 300 instead of adding a second row; the
    // returned day is the greatest in the log, not the one just confirmed.
    EXPECT_EQ(c.conferma(visita(k10Gen, 301)), k20Gen);
    EXPECT_EQ(visiteDi(1),
              (QStringList{QStringLiteral("40188|301|0|0|0|0"), QStringLiteral("40190|100|0|0|0|0"),
                           QStringLiteral("40198|200|0|0|0|0")}));
    const auto righe = c.righe(); // newest first
    ASSERT_EQ(righe.size(), 3U);
    EXPECT_EQ(righe[0].data, k20Gen);
    EXPECT_EQ(righe[2].data, k10Gen);
    EXPECT_EQ(visiteDi(2), QStringList{QStringLiteral("40190|900|0|0|0|0")});
}

TEST_F(Log, AnOpenedVisitLeavesTheCopyOnlyAndOneAtATime)
{
    libro.visita(1, k10Gen, 100, k10Gen - 2, 50, 0, 1.5, 2.5);
    libro.visita(1, k12Gen, 110);
    CopiaVisite c = copia();
    c.crea();
    Visita v;
    // A day that is not in the copy opens nothing and leaves no entry in the list.
    EXPECT_EQ(c.apri(k20Gen, v), CopiaVisite::Apertura::Inesistente);
    EXPECT_TRUE(c.spostamenti().empty());
    ASSERT_EQ(c.apri(k10Gen, v), CopiaVisite::Apertura::Aperta);
    EXPECT_EQ(v.saldo, 100);
    EXPECT_EQ(v.dataSaldo, k10Gen - 2);
    EXPECT_EQ(v.versato, 50);
    EXPECT_FLOAT_EQ(static_cast<float>(v.percTir), 2.5F);
    Visita altra;
    // The refusal must come before the row is taken out: 12/01 is still in the copy afterwards,
    // and a later commit would otherwise lose it.
    EXPECT_EQ(c.apri(k12Gen, altra), CopiaVisite::Apertura::GiaAperta);
    EXPECT_EQ(visiteDi(1, QStringLiteral("VisiteNBk")), QStringList{QStringLiteral("40190|110|0|0|0|0")});
    EXPECT_EQ(visiteDi(1).size(), 2); // the screen left here: the log still holds it
    // An entry is the old day and the new one; the new day is 0 while the visit is open and not
    // yet confirmed.
    EXPECT_EQ(c.spostamenti(), (std::vector<Spostamento>{{k10Gen, 0}}));
    // Made again, the copy has it back and its pair is withdrawn.
    c.crea();
    EXPECT_EQ(c.righe().size(), 2U);
    EXPECT_TRUE(c.spostamenti().empty());
    EXPECT_FALSE(c.visitaAperta());
}

// Partners 2 and 3 of client 1; 10/01 is moved, changed or deleted.
TEST_F(Log, MovedAndDeletedDaysReachThePartners)
{
    struct Caso {
        const char *nome;
        // What the log does to client 1's visit of 10/01 once it is open.
        std::function<void(CopiaVisite &, const Visita &)> azione;
        QStringList partner2, partner3;
    };
    const Caso casi[] = {
        {"moved to 12/01",
         [](CopiaVisite &c, Visita v) {
             // The lambda takes the visit by value, so it can alter its own copy of the one apri()
             // returned.
             v.data = k12Gen;
             v.dataSaldo = k12Gen;
             c.conferma(v);
         },
         // his own figures and balance date; 3 keeps his own 12/01
         {QStringLiteral("40190|200|40180|20|0,5|1,25")},
         {QStringLiteral("40190|333|0|0|0|0")}},
        {"deleted",
         [](CopiaVisite &c, const Visita &) { c.elimina(); },
         {},
         {QStringLiteral("40190|333|0|0|0|0")}},
        {"only its figures changed",
         [](CopiaVisite &c, Visita v) {
             v.saldo = 999;
             v.dataSaldo = k20Gen;
             c.conferma(v);
         },
         {QStringLiteral("40188|200|40180|20|0,5|1,25")},
         {QStringLiteral("40188|300|0|0|0|0"), QStringLiteral("40190|333|0|0|0|0")}},
    };
    for (const Caso &caso : casi) {
        SCOPED_TRACE(caso.nome);
        // Each case gets its own database, since the commits of one would change the partners'
        // rows seen by the next.
        Archivio f;
        f.abbina();
        f.libro.visita(1, k10Gen, 100);
        // Partner 2 has a balance, a balance date and percentages unlike client 1's, so any figure
        // copied along with the day would show. Partner 3 already has a visit on 12/01: when 10/01
        // moves there, his 333 stays and his 300 goes.
        f.libro.visita(2, k10Gen, 200, 40180, 20, 0, 0.5, 1.25);
        f.libro.visita(3, k10Gen, 300);
        f.libro.visita(3, k12Gen, 333);
        CopiaVisite c = f.copia(7);
        c.crea();
        Visita v;
        ASSERT_EQ(c.apri(k10Gen, v), CopiaVisite::Apertura::Aperta);
        caso.azione(c, v);
        EXPECT_EQ(f.visiteDi(2), caso.partner2);
        EXPECT_EQ(f.visiteDi(3), caso.partner3);
        // Replayed by the next commit, the list moves nothing again.
        const QStringList prima = f.tutte();
        // The earlier entry is still in the list and is run again. Partner 2 no longer has a 10/01
        // after a move or a deletion, so nothing changes for him, and the one added row is client
        // 1's new 20/01, which the partners do not receive.
        c.conferma(visita(k20Gen, 1));
        EXPECT_EQ(f.visiteDi(2), caso.partner2);
        EXPECT_EQ(f.visiteDi(3), caso.partner3);
        EXPECT_EQ(f.tutte().size(), prima.size() + 1);
    }
}

// Partner 4 of pair 7 has visits but no client record: the client's own move is saved, and so is
// the move of partner 2; 4's rows are left as they are.
TEST_F(Log, APartnerWithNoClientRecordDoesNotStopTheMove)
{
    // Client 4 has pair and visit rows but no record in Clienti, so the test database is told to
    // accept them and given the reason.
    libro.db.ammettiOrfani("a pair partner whose client record is gone keeps his pair and visit rows");
    abbina();
    libro.abbinato(7, 4);
    libro.visita(1, k10Gen, 100);
    libro.visita(2, k10Gen, 200);
    libro.visita(4, k10Gen, 400);
    CopiaVisite c = copia(7);
    c.crea();
    Visita v;
    ASSERT_EQ(c.apri(k10Gen, v), CopiaVisite::Apertura::Aperta);
    v.data = k12Gen;
    // A failed commit is reported by throwing, so a partner without a record must be passed over
    // rather than treated as an error.
    EXPECT_NO_THROW(c.conferma(v));
    EXPECT_EQ(visiteDi(1), QStringList{QStringLiteral("40190|100|0|0|0|0")});
    EXPECT_EQ(visiteDi(2), QStringList{QStringLiteral("40190|200|0|0|0|0")});
    EXPECT_EQ(visiteDi(4), QStringList{QStringLiteral("40188|400|0|0|0|0")});
}

TEST_F(Log, AnAbandonedEditOrAnUnpairedClientLeavesThePartnersAlone)
{
    abbina();
    libro.visita(1, k10Gen, 100);
    libro.visita(2, k10Gen, 200);
    CopiaVisite c = copia(7);
    c.crea();
    Visita v;
    ASSERT_EQ(c.apri(k10Gen, v), CopiaVisite::Apertura::Aperta);
    // Making the copy again puts 10/01 back and withdraws its entry; with the entry left in the
    // list, the commit below could carry the abandoned edit to partner 2.
    c.crea(); // RIPRISTINA
    c.conferma(visita(k20Gen, 5));
    EXPECT_EQ(visiteDi(1).size(), 2);
    EXPECT_EQ(visiteDi(2), QStringList{QStringLiteral("40188|200|0|0|0|0")});

    // The same partner table, but the log's client has pair number 0.
    CopiaVisite solo = copia(0);
    // Both logs use the same work table, so crea() refills it from the stored visits, now 10/01
    // and 20/01, and c is not used again after this.
    solo.crea();
    ASSERT_EQ(solo.apri(k10Gen, v), CopiaVisite::Apertura::Aperta);
    solo.elimina();
    EXPECT_EQ(visiteDi(1), QStringList{QStringLiteral("40198|5|0|0|0|0")});
    EXPECT_EQ(visiteDi(2), QStringList{QStringLiteral("40188|200|0|0|0|0")});
}

// Each statement of a commit refused in turn: the log, the copy, the partners and the list stay.
TEST_F(Log, AFailingStepOfTheCommitChangesNothing)
{
    // The copy is a work table: its trigger goes in the work file.
    const std::pair<const char *, const char *> guasti[] = {
        {"work", "BEFORE INSERT ON VisiteNBk"},
        {"visite", "BEFORE DELETE ON VisiteN WHEN OLD.VsCliente = 1"},
        {"visite", "BEFORE INSERT ON VisiteN WHEN NEW.VsCliente = 1"},
        {"visite", "BEFORE DELETE ON VisiteN WHEN OLD.VsCliente = 2"},
        {"visite", "BEFORE INSERT ON VisiteN WHEN NEW.VsCliente = 2"},
    };
    for (const auto &[file, guasto] : guasti) {
        SCOPED_TRACE(guasto);
        Archivio f;
        f.abbina();
        f.libro.visita(1, k10Gen, 100);
        // This second visit stays in the copy while 10/01 is open, so there are rows to compare in
        // it, and it remains the latest day after the move.
        f.libro.visita(1, k20Gen, 150);
        f.libro.visita(2, k10Gen, 200);
        CopiaVisite c = f.copia(7);
        c.crea();
        Visita v;
        ASSERT_EQ(c.apri(k10Gen, v), CopiaVisite::Apertura::Aperta);
        const QStringList log = f.tutte();
        const QStringList copiaPrima = f.visiteDi(1, QStringLiteral("VisiteNBk"));
        // The trigger is created after crea() and apri(), because crea() itself inserts into the
        // copy and would be refused first. RAISE(ABORT) undoes just the statement that met it, so
        // the earlier steps of the commit go back only if the whole is one transaction.
        f.libro.db.esegui(
            QStringLiteral("CREATE TRIGGER %1.guasto %2 BEGIN SELECT RAISE(ABORT, 'disco'); END")
                .arg(QString::fromLatin1(file), QString::fromLatin1(guasto)));
        v.data = k12Gen;
        EXPECT_THROW(c.conferma(v), dao::Error);
        EXPECT_EQ(f.tutte(), log);
        EXPECT_EQ(f.visiteDi(1, QStringLiteral("VisiteNBk")), copiaPrima);
        // What is kept in memory must go back with the tables: the new day is still 0 and the
        // visit still open, which is what lets the same v be confirmed again.
        EXPECT_EQ(c.spostamenti(), (std::vector<Spostamento>{{k10Gen, 0}}));
        EXPECT_TRUE(c.visitaAperta());
        // Once the fault is gone the same confirmation goes through.
        f.libro.db.esegui(QStringLiteral("DROP TRIGGER %1.guasto").arg(QString::fromLatin1(file)));
        // The visit moved to 12/01, but the latest day is still 20/01.
        EXPECT_EQ(c.conferma(v), k20Gen);
        EXPECT_EQ(f.visiteDi(2), QStringList{QStringLiteral("40190|200|0|0|0|0")});
        // The new day enters the list once the commit has succeeded.
        EXPECT_EQ(c.spostamenti(), (std::vector<Spostamento>{{k10Gen, k12Gen}}));
    }
}

} // namespace
