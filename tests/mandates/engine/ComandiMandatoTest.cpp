/*
 * Runs the confirm, delete and unlink commands of the mandate detail against a seeded database and
 * checks three things: the outcome returned, the notices shown and the rows left behind. A test
 * first arranges the stored rows, then builds a form, which photographs those rows, and a context,
 * which counts the holders; the command compares the photograph with the database, so this order
 * matters. Questions go through a callback that logs each notice in one shared list and takes its
 * reply from a shared queue. Failures are provoked by SQLite triggers, to show what is rolled back
 * and what stays.
 */
#include "AmbienteMandati.h"

#include "mandates/engine/ComandiMandato.h"
#include "mandates/engine/RigheMandato.h"
#include "platform/shell/System.h"

#include <deque>
#include <functional>

using namespace nivaro;
using namespace testmandati;

namespace
{

// Shared state is the notice log and the reply queue below, both reached through the context's
// callback, which captures this fixture; a context must therefore not outlive the test that built
// it.
class ComandiMandato : public AmbienteMandati
{
  protected:
    ComandiMandato()
    {
        // FONDO has risk class 3 and PENS 8. The class that the commands check is not read from
        // here but passed through contesto(), so a test can vary it without touching the product.
        libro.prodotto(QStringLiteral("FONDO"), QStringLiteral("EUR"), QStringLiteral("AZIONARI"),
                       QStringLiteral("3"));
        libro.prodotto(QStringLiteral("PENS"), QStringLiteral("EUR"), QStringLiteral("AZIONARI"),
                       QStringLiteral("8"));
        // Gives M1 its first holder row as well, read by the tests as "5:0:N": client 5, linked to
        // nobody, closed flag N. The failure tests expect exactly this row to survive.
        libro.mandato(QStringLiteral("M1"), QStringLiteral("FONDO"), 5);
        // The detail screen opens for a client of the book.
        libro.cliente(5, QStringLiteral("ROSSI MARIO"));
        // Client 12 exists but has no holder row on M1, so confirming on his behalf takes the path
        // that inserts a row instead of updating one.
        libro.cliente(12, QStringLiteral("BIANCHI ANNA"));
        // The client box 2 links as the holder's linked holder.
        libro.cliente(40, QStringLiteral("VERDI LUCA"));
    }

    // Both defaults describe the plain case: client 5, who holds M1, and risk class 3, which suits
    // the default type F of form().
    ContestoComandi contesto(std::int32_t cliente = 5, const QString &rischio = QStringLiteral("3"))
    {
        ContestoComandi c;
        c.dati = dati();
        c.indici = libro.db.indici();
        c.tabMovimenti = QStringLiteral("Movimenti");
        c.cliente = cliente;
        // The client's row as the detail screen loads it.
        c.identitaCliente = IdentitaRiga(dati(), QStringLiteral("Clienti"), QStringLiteral("CliCodice"),
                                         dao::Value(static_cast<long long>(cliente)));
        // Counted at this moment, so a test that adds a second holder must insert the row before
        // asking for the context.
        c.cointestatari = ContaCointestatari(dati(), QStringLiteral("M1"));
        c.rischio = rischio;
        // The notice is logged before the reply is chosen, so even an unexpected one is seen. With
        // the queue empty the reply is Cancel, hence a question that a test did not foresee is
        // never answered Yes.
        c.chiedi = [this](const Avviso &a) {
            avvisi.push_back(a);
            if (risposte.empty()) return static_cast<int>(vb::vbCancel);
            const int r = risposte.front();
            risposte.pop_front();
            return r;
        };
        return c;
    }

    // Builds the screen's boxes and then the photographs of the stored rows. Call it after the SQL
    // that prepares a case: rows changed later would no longer be those the form has read.
    ModuloMandato form(const QString &tipo = QStringLiteral("F"), std::int32_t cliente = 5)
    {
        ModuloMandato m = modulo(QStringLiteral("M1"), tipo);
        m.txt(1) = QStringLiteral("FONDO");
        // Box 4 is saved as ManISIN, which is null in the seeded mandate. The tests use it as a
        // marker: IT0001 means that the mandate was written, null that it was not.
        m.txt(4) = QStringLiteral("IT0001");
        // The rows the detail screen reads on opening for `cliente`, which its commands compare.
        m.letto = RecordLetto::leggi(dati(), QStringLiteral("Mandati"), {QStringLiteral("ManMandato")},
                                     {m.mandato});
        m.pianoLetto = RecordLetto::leggi(dati(), QStringLiteral("MandatiPac"),
                                          {QStringLiteral("PacMandato")}, {m.mandato});
        // Keyed by mandate and client, so this is the holder row of the person whose screen is
        // open; for client 12 the seed has none.
        m.intestatarioLetto = RecordLetto::leggi(dati(), QStringLiteral("Cointestatari"),
                                                 {QStringLiteral("CoMandato"), QStringLiteral("CoCliente")},
                                                 {m.mandato, dao::Value(static_cast<long long>(cliente))});
        // Keyed by the mandate alone, which covers the holders that other clients have on it too.
        m.intestatariLetti = RecordLetto::leggi(dati(), QStringLiteral("Cointestatari"),
                                                {QStringLiteral("CoMandato")}, {m.mandato});
        return m;
    }

    // Box 2 as the detail shows a linked holder: his code, and his row as the name was shown.
    void marriage(ModuloMandato &m, const QString &codice) const
    {
        m.txt(2) = codice;
        // toInt() yields 0 for text that is no whole number, so "4A" and a blank box both count as
        // no linked holder, while " 40 " gives 40.
        m.marriageMostrato = codice.trimmed().toInt();
        m.identitaMarriage = IdentitaRiga(dati(), QStringLiteral("Clienti"), QStringLiteral("CliCodice"),
                                          dao::Value(static_cast<long long>(m.marriageMostrato)));
    }

    // Returning all the texts lets a test compare the whole list at once, which also catches a
    // notice too many.
    QStringList testi() const
    {
        QStringList t;
        for (const Avviso &a : avvisi)
            t << a.testo;
        return t;
    }
    // The holder rows of M1, "client:linked:closed" each.
    QStringList intestatari(const QString &mandato = QStringLiteral("M1")) const
    {
        QStringList righe;
        // Sorted by client so that the result can be compared as a list. A null closed flag is
        // spelled out because it must differ from the blank that a confirmation stores:
        // "12:0:<null>" is a row never confirmed, "12:0: " a confirmed one.
        dao::Recordset rs = dati().openRecordset(
            QStringLiteral("SELECT CoCliente, CoIntestato, CoChiuso FROM Cointestatari WHERE CoMandato = ? "
                           "ORDER BY CoCliente"),
            dao::RecordsetType::Snapshot, {mandato});
        for (; !rs.eof(); rs.moveNext())
            righe << QStringLiteral("%1:%2:%3")
                         .arg(rs.field(0).toString(), rs.field(1).toString(),
                              rs.field(2).isNull() ? QStringLiteral("<null>") : rs.field(2).toString());
        rs.close();
        return righe;
    }
    // Makes the given kind of write on one table fail. RAISE(ABORT) undoes just the statement that
    // hit it and leaves the transaction open, so undoing the earlier writes is left to the command
    // under test. The trigger's name is fixed: drop it before installing another. It fires per
    // row, so a statement that touches no row does not fail.
    void guasto(const QString &quando, const QString &tabella)
    {
        libro.db.esegui(QStringLiteral("CREATE TRIGGER guasto BEFORE %1 ON %2 BEGIN SELECT RAISE(ABORT, "
                                       "'disco pieno'); END")
                            .arg(quando, tabella));
    }
    // The suffix carries its own leading space, as in " -CANCELLAZIONE"; nothing is inserted
    // between it and the program's name.
    static QString titolo(const char *suffisso)
    {
        return shell::programName().toUpper() + QLatin1String(suffisso);
    }

    // Notices in the order shown. Nothing empties the list between two commands of one test, so
    // loops that count notices clear it themselves.
    std::vector<Avviso> avvisi;
    // Replies to come, first in first out; each notice takes one, including those with just an OK
    // button.
    std::deque<int> risposte;
};

// Confirming must update the holder's own row or insert it if missing, and leave other holders'
// rows alone.
TEST_F(ComandiMandato, ConfirmWritesTheHolderRowAndTheMandate)
{
    struct Caso {
        const char *nome;
        std::int32_t cliente;
        const char *marriage;
        QStringList righe;
    };
    // The expected rows read client:linked:closed. In the last case client 5 keeps 7 and N because
    // the confirmation is for client 12, who gets a new row with link 0 and a blank flag.
    const std::vector<Caso> casi = {
        {"existing row, no link", 5, " ", {"5:0: "}},
        {"existing row linked", 5, " 40 ", {"5:40: "}},
        {"not a number", 5, "4A", {"5:0: "}},
        {"new row for another holder", 12, "", {"5:7:N", "12:0: "}},
    };
    for (const Caso &c : casi) {
        // 7 and N are values that no confirmation here would store, so finding "5:0: " afterwards
        // proves that both columns were rewritten. It also undoes the previous case.
        libro.db.esegui(QStringLiteral("UPDATE Cointestatari SET CoIntestato = 7, CoChiuso = 'N'"));
        libro.db.esegui(QStringLiteral("DELETE FROM Cointestatari WHERE CoCliente <> 5"));
        // Comes after the two resets because it reads the rows that the command will compare.
        ModuloMandato m = form(QStringLiteral("F"), c.cliente);
        marriage(m, QString::fromLatin1(c.marriage));
        const EsitoComando e = ConfermaMandato(m, contesto(c.cliente));
        EXPECT_TRUE(e.chiudi) << c.nome;
        EXPECT_TRUE(e.modificato) << c.nome;
        EXPECT_EQ(intestatari(), c.righe) << c.nome;
        EXPECT_EQ(campo(QStringLiteral("M1"), "ManISIN"), "IT0001") << c.nome;
        EXPECT_EQ(campo(QStringLiteral("M1"), "ManMappa"), "F") << c.nome;
        EXPECT_TRUE(avvisi.empty()) << c.nome;
    }
}

// Whichever write fails, the whole confirmation is undone, one critical notice is shown and the
// screen stays open with the focus on the confirm button.
TEST_F(ComandiMandato, FailingWriteRollsEverythingBackAndKeepsTheScreen)
{
    struct Caso {
        const char *quando, *tabella;
        std::int32_t cliente;
    };
    // Each case breaks another of the writes, so the rollback is tried at different depths. The
    // database is not reset between cases: a correct rollback leaves the seeded rows, which the
    // checks at the end of each round verify for the next.
    const std::vector<Caso> casi = {
        {"UPDATE", "Cointestatari", 5},
        {"INSERT", "Cointestatari", 12},
        {"UPDATE", "Mandati", 5},
        {"INSERT", "MandatiPac", 5},
    };
    for (const Caso &c : casi) {
        const QString nome = QLatin1String(c.quando) + QLatin1Char(' ') + QLatin1String(c.tabella);
        // The trigger's name is the same in every round, so the one of the previous case has to go
        // before guasto() creates the next.
        libro.db.esegui(QStringLiteral("DROP TRIGGER IF EXISTS guasto"));
        guasto(QLatin1String(c.quando), QLatin1String(c.tabella));
        avvisi.clear();
        ModuloMandato m = form();
        marriage(m, QStringLiteral("40"));
        // Without a plan row there would be nothing to insert in MandatiPac, and the trigger of
        // the last case would not fire.
        rigaPac(m, 0, QStringLiteral("MENSILE"), QStringLiteral("100"), QStringLiteral("1"), 2, "01", "02",
                "2024");
        const EsitoComando e = ConfermaMandato(m, contesto(c.cliente));
        EXPECT_FALSE(e.chiudi) << nome;
        EXPECT_FALSE(e.modificato) << nome;
        EXPECT_EQ(e.fuoco, EsitoComando::Fuoco::Conferma) << nome;
        // An ASSERT, since the lines below index the first notice and would read past the end of
        // an empty list.
        ASSERT_EQ(avvisi.size(), 1u) << nome;
        EXPECT_TRUE(avvisi[0].testo.startsWith(QStringLiteral("Errore in scrittura: operazione impossibile")))
            << nome;
        EXPECT_EQ(avvisi[0].pulsanti, vb::vbOKOnly + vb::vbCritical) << nome;
        EXPECT_EQ(avvisi[0].titolo, titolo(" -ERRORE N. 0")) << nome;
        // Neither the link to 40 nor, in the second case, a row for client 12 may be left behind.
        EXPECT_EQ(intestatari(), QStringList{"5:0:N"}) << nome;
        EXPECT_EQ(campo(QStringLiteral("M1"), "ManISIN"), "<null>") << nome;
        EXPECT_TRUE(piano(QStringLiteral("M1")).isEmpty()) << nome;
    }
}

// A pension mandate needs risk class 8 and the other types must not have it; a mismatch is told
// with a plain OK notice and nothing is saved.
TEST_F(ComandiMandato, TypeMustSuitTheProductRiskClass)
{
    struct Caso {
        const char *tipo, *rischio, *messaggio;
    };
    // Traced: P with 3 is refused and P with 8 passes; F or T with 8 is refused and F with 3
    // passes. A null message marks the cases that must be saved.
    const std::vector<Caso> casi = {
        {"P", "3", "PENSIONE, MA IL PRODOTTO NON HA '8' COME BUONICATTIVI"},
        {"P", "", "PENSIONE, MA IL PRODOTTO NON HA '8' COME BUONICATTIVI"},
        {"F", "8", "NON PENSIONE, MA IL PRODOTTO HA '8' COME BUONICATTIVI"},
        {"T", "8", "NON PENSIONE, MA IL PRODOTTO HA '8' COME BUONICATTIVI"},
        {"F", "3", nullptr},
        {"F", "", nullptr},
        {"P", "8", nullptr},
    };
    for (const Caso &c : casi) {
        const QString nome = QLatin1String(c.tipo) + QLatin1Char('/') + QLatin1String(c.rischio);
        // Clears the marker, which a case that passed would otherwise leave at IT0001 for the next
        // one.
        libro.db.esegui(QStringLiteral("UPDATE Mandati SET ManISIN = NULL"));
        avvisi.clear();
        ModuloMandato m = form(QLatin1String(c.tipo));
        const EsitoComando e = ConfermaMandato(m, contesto(5, QLatin1String(c.rischio)));
        EXPECT_EQ(e.chiudi, c.messaggio == nullptr) << nome;
        if (c.messaggio) {
            EXPECT_EQ(testi(), QStringList{QLatin1String(c.messaggio)}) << nome;
            EXPECT_EQ(avvisi[0].pulsanti, vb::vbOKOnly) << nome;
            EXPECT_EQ(campo(QStringLiteral("M1"), "ManISIN"), "<null>") << nome;
        } else {
            EXPECT_TRUE(avvisi.empty()) << nome;
            EXPECT_EQ(campo(QStringLiteral("M1"), "ManISIN"), "IT0001") << nome;
        }
    }
}

// A period needs both its count and its unit, and a field error still pending blocks the
// confirmation by itself.
TEST_F(ComandiMandato, PeriodCheckAndPendingErrorStopTheConfirmation)
{
    struct Caso {
        const char *nome, *tipo, *periodo;
        int unita;
        bool sospeso;
        const char *messaggio;
        EsitoComando::Fuoco fuoco;
    };
    // The focus goes to the missing half: the count when just the unit is set, the unit when just
    // the count is. A pending error stops silently, without notice or focus, even though 3 with
    // unit 2 is a complete period. Type C passes with a unit and no count.
    const std::vector<Caso> casi = {
        {"unit without count", "F", " ", 2, false, "Indicare quanti mesi", EsitoComando::Fuoco::Periodo},
        {"count without unit", "F", "3", 0, false, "Indicare il tipo periodo",
         EsitoComando::Fuoco::UnitaPeriodo},
        {"pending field error", "F", "3", 2, true, nullptr, EsitoComando::Fuoco::Nessuno},
        {"current account has no period", "C", " ", 3, false, nullptr, EsitoComando::Fuoco::Nessuno},
    };
    // ManISIN is not reset between rounds: it stays null because the passing case is the last one.
    // A case added after it would need the column cleared first.
    for (const Caso &c : casi) {
        avvisi.clear();
        ModuloMandato m = form(QLatin1String(c.tipo));
        m.txt(9) = QLatin1String(c.periodo);
        m.periodo.indice = c.unita;
        ContestoComandi ctx = contesto();
        ctx.erroreInSospeso = c.sospeso;
        const EsitoComando e = ConfermaMandato(m, ctx);
        // What lets a case through is the absence of both a pending error and an expected message;
        // the outcome and the stored marker are then checked against the same flag.
        const bool passa = !c.sospeso && !c.messaggio;
        EXPECT_EQ(e.chiudi, passa) << c.nome;
        EXPECT_EQ(e.fuoco, c.fuoco) << c.nome;
        EXPECT_EQ(testi(), c.messaggio ? QStringList{QLatin1String(c.messaggio)} : QStringList{}) << c.nome;
        EXPECT_EQ(campo(QStringLiteral("M1"), "ManISIN"), passa ? "IT0001" : "<null>") << c.nome;
    }
}

// The same form is confirmed three times: with no schedule stored, with a partial one, and with
// one that cannot be written.
TEST_F(ComandiMandato, ConfirmWritesTheCouponScheduleOnce)
{
    ModuloMandato m = form(QStringLiteral("T"));
    // Six with unit 2 means every six months. The box triples below hold day, month and year: 10
    // to 12 the purchase, 16 to 18 the first coupon, 21 to 23 the maturity; box 19 is the amount.
    m.txt(9) = QStringLiteral("6");
    m.periodo.indice = 2;
    for (const auto &[i, t] : std::vector<std::pair<int, const char *>>{{10, "01"},
                                                                        {11, "01"},
                                                                        {12, "2024"},
                                                                        {16, "01"},
                                                                        {17, "07"},
                                                                        {18, "2024"},
                                                                        {19, "50"},
                                                                        {21, "01"},
                                                                        {22, "01"},
                                                                        {23, "2026"}})
        m.txt(i) = QLatin1String(t);
    ASSERT_TRUE(ConfermaMandato(m, contesto()).chiudi);
    // Four coupons: 01/07/2024, 01/01/2025, 01/07/2025 and 01/01/2026, so the maturity date itself
    // is paid.
    EXPECT_EQ(libro.conta(QStringLiteral("SELECT COUNT(*) FROM Cedole WHERE CeMandato = 'M1'")), 4);

    // A schedule that exists is left alone, however short.
    libro.db.esegui(QStringLiteral("DELETE FROM Cedole WHERE CeData > %1").arg(giorno(1, 7, 2024)));
    // The screen closed: opened again, it reads the mandate and its holder row as the save left them.
    m.letto =
        RecordLetto::leggi(dati(), QStringLiteral("Mandati"), {QStringLiteral("ManMandato")}, {m.mandato});
    // The first save changed the holder row's closed flag from N to blank, so the old photograph
    // no longer matches. Just this part of a new form is taken, and the boxes of m stay as typed.
    m.intestatarioLetto = form(QStringLiteral("T")).intestatarioLetto;
    ASSERT_TRUE(ConfermaMandato(m, contesto()).chiudi);
    // The coupon of 01/07/2024 is the one left by the deletion; the three later ones are not
    // generated again.
    EXPECT_EQ(libro.conta(QStringLiteral("SELECT COUNT(*) FROM Cedole WHERE CeMandato = 'M1'")), 1);

    // A schedule that cannot be written is told; the mandate stays saved and the screen closes.
    libro.db.esegui(QStringLiteral("DELETE FROM Cedole"));
    // With the table emptied the confirmation tries to generate the schedule again, and its insert
    // meets the trigger.
    guasto(QStringLiteral("INSERT"), QStringLiteral("Cedole"));
    // A new code tells this save from the earlier two, which both stored IT0001.
    m.txt(4) = QStringLiteral("IT0002");
    const EsitoComando e = ConfermaMandato(m, contesto());
    EXPECT_TRUE(e.chiudi);
    EXPECT_TRUE(e.modificato);
    ASSERT_EQ(avvisi.size(), 1u);
    // Unlike a failure on the holder, mandate or plan tables, this one has a notice of its own and
    // does not undo the mandate.
    EXPECT_TRUE(avvisi[0].testo.startsWith(QStringLiteral("ERRORE NELLA CREAZIONE DELLE CEDOLE")));
    EXPECT_EQ(campo(QStringLiteral("M1"), "ManISIN"), "IT0002");
    EXPECT_EQ(libro.conta(QStringLiteral("SELECT COUNT(*) FROM Cedole")), 0);
}

// The question counts the movements in both companies' tables, not just in the one that the
// context names.
TEST_F(ComandiMandato, DeletionQuestionNamesTheMovementsOfBothCompanies)
{
    struct Caso {
        const char *nome;
        int movimenti, altraDitta;
        const char *testo;
    };
    // The number in brackets is a part of the total, and it appears just when the other company
    // has movements. With none anywhere the text has neither the movements nor a question mark.
    const std::vector<Caso> casi = {
        {"no movements", 0, 0, "CONFERMI LA CANCELLAZIONE DEL MANDATO  M1"},
        {"active company's", 2, 0, "CONFERMI LA CANCELLAZIONE DEL MANDATO  M1 E DEI SUOI MOVIMENTI?"},
        {"both", 1, 2,
         "CONFERMI LA CANCELLAZIONE DEL MANDATO  M1 E DEI SUOI MOVIMENTI?\n(DI CUI 2 DELL'ALTRA DITTA)"},
        {"other company's only", 0, 1,
         "CONFERMI LA CANCELLAZIONE DEL MANDATO  M1 E DEI SUOI MOVIMENTI?\n(DI CUI 1 DELL'ALTRA DITTA)"},
    };
    for (const Caso &c : casi) {
        libro.db.esegui(QStringLiteral("DELETE FROM Movimenti"));
        libro.db.esegui(QStringLiteral("DELETE FROM Movimenti_AZ"));
        for (int i = 0; i < c.movimenti; ++i)
            libro.versamento(QStringLiteral("M1"), testsupport::D + i, 100, 1);
        // The context works on Movimenti, which makes Movimenti_AZ the other company's table.
        testsupport::DettagliMovimento az;
        az.tabella = QStringLiteral("Movimenti_AZ");
        for (int i = 0; i < c.altraDitta; ++i)
            libro.versamento(QStringLiteral("M1"), testsupport::D + i, 100, 1, az);
        avvisi.clear();
        // One reply is enough: after a No the command must not go on to ask about the product,
        // which the count of one notice confirms.
        risposte = {vb::vbNo};
        const EsitoComando e = EliminaMandato(form(), contesto());
        // No deletes nothing, but the caller reloads.
        EXPECT_TRUE(e.chiudi) << c.nome;
        EXPECT_TRUE(e.modificato) << c.nome;
        ASSERT_EQ(avvisi.size(), 1u) << c.nome;
        EXPECT_EQ(avvisi[0].testo, QString::fromUtf8(c.testo)) << c.nome;
        // The second button is the default, so pressing Enter at once answers No.
        EXPECT_EQ(avvisi[0].pulsanti, vb::vbYesNo + vb::vbQuestion + vb::vbDefaultButton2) << c.nome;
        EXPECT_EQ(avvisi[0].titolo, titolo(" -CANCELLAZIONE")) << c.nome;
        EXPECT_EQ(libro.conta(QStringLiteral("SELECT COUNT(*) FROM Mandati")), 1) << c.nome;
    }
}

// M2 is a control: same client, same product and the same kinds of rows, so a deletion with too
// wide a condition would show up in its counts.
TEST_F(ComandiMandato, DeletionTakesEverythingOfTheMandateFromBothCompanies)
{
    libro.mandato(QStringLiteral("M2"), QStringLiteral("FONDO"), 5);
    testsupport::DettagliMovimento az;
    az.tabella = QStringLiteral("Movimenti_AZ");
    for (const QString &man : {QStringLiteral("M1"), QStringLiteral("M2")}) {
        libro.versamento(man, testsupport::D, 100, 1);
        libro.versamento(man, testsupport::D, 100, 1, az);
        libro.rataPiano(man, 0, 50, testsupport::D);
        libro.cedola(man, testsupport::D, 1, 10);
    }
    // Just one Yes is queued. A question about the product would be answered Cancel and raise the
    // count of notices to two.
    risposte = {vb::vbYes};
    const EsitoComando e = EliminaMandato(form(), contesto());
    EXPECT_TRUE(e.chiudi);
    EXPECT_TRUE(e.modificato);
    // FONDO is still M2's: no question about it.
    EXPECT_EQ(avvisi.size(), 1u);
    for (const char *tabella : {"Movimenti", "Movimenti_AZ"})
        EXPECT_EQ(libro.conta(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE MovMandato = 'M1'")
                                  .arg(QLatin1String(tabella))),
                  0)
            << tabella;
    for (const auto &[tabella, colonna] :
         std::vector<std::pair<const char *, const char *>>{{"Mandati", "ManMandato"},
                                                            {"Cointestatari", "CoMandato"},
                                                            {"MandatiPac", "PacMandato"},
                                                            {"Cedole", "CeMandato"}}) {
        EXPECT_EQ(libro.conta(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = 'M1'")
                                  .arg(QLatin1String(tabella), QLatin1String(colonna))),
                  0)
            << tabella;
        // One row for M2 in each table, its holder row included, as the seeding of a mandate
        // creates that too.
        EXPECT_EQ(libro.conta(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = 'M2'")
                                  .arg(QLatin1String(tabella), QLatin1String(colonna))),
                  1)
            << tabella;
    }
    EXPECT_EQ(libro.conta(QStringLiteral("SELECT COUNT(*) FROM Movimenti_AZ WHERE MovMandato = 'M2'")), 1);
    EXPECT_EQ(libro.conta(QStringLiteral("SELECT COUNT(*) FROM TabProdotti WHERE Codice = 'FONDO'")), 1);
}

// After the mandate's own question comes a second one about the product, but just if no other
// mandate uses it.
TEST_F(ComandiMandato, ProductIsOfferedOnlyWhenNoOtherMandateNamesIt)
{
    struct Caso {
        const char *nome, *prodotto;
        bool altroMandato;
        int rispostaProdotto; // 0: no question expected
        bool prodottoResta;
    };
    // A reply of 0 means that the product question must not appear, so the product is expected to
    // stay in those cases.
    const std::vector<Caso> casi = {
        {"blank product", " ", false, 0, true},
        {"product of another mandate", "FONDO", true, 0, true},
        {"unused product, No", "FONDO", false, vb::vbNo, true},
        {"unused product, Yes", "FONDO", false, vb::vbYes, false},
    };
    for (const Caso &c : casi) {
        // Rebuilds mandate, holder and product from nothing, since each round deletes the mandate
        // and the last one the product as well.
        libro.db.esegui(QStringLiteral("DELETE FROM Mandati"));
        libro.db.esegui(QStringLiteral("DELETE FROM Cointestatari"));
        libro.db.esegui(QStringLiteral("DELETE FROM TabProdotti WHERE Codice = 'FONDO'"));
        libro.prodotto(QStringLiteral("FONDO"));
        // form() puts FONDO in box 1 in every case, so the blank product shows that the stored
        // mandate decides about the question, not the box.
        libro.mandato(QStringLiteral("M1"), QLatin1String(c.prodotto), 5);
        if (c.altroMandato) libro.mandato(QStringLiteral("M9"), QStringLiteral("FONDO"), 6);
        avvisi.clear();
        risposte = {vb::vbYes};
        if (c.rispostaProdotto) risposte.push_back(c.rispostaProdotto);
        EXPECT_TRUE(EliminaMandato(form(), contesto()).chiudi) << c.nome;
        ASSERT_EQ(avvisi.size(), c.rispostaProdotto ? 2u : 1u) << c.nome;
        if (c.rispostaProdotto) {
            EXPECT_EQ(avvisi[1].testo, "CONFERMI ANCHE LA CANCELLAZIONE DEL PRODOTTO  FONDO") << c.nome;
            EXPECT_EQ(avvisi[1].pulsanti, vb::vbYesNo + vb::vbQuestion + vb::vbDefaultButton2) << c.nome;
        }
        EXPECT_EQ(libro.conta(QStringLiteral("SELECT COUNT(*) FROM TabProdotti WHERE Codice = 'FONDO'")),
                  c.prodottoResta ? 1 : 0)
            << c.nome;
        // The mandate goes whichever reply the product question gets: a No there spares the
        // product alone.
        EXPECT_EQ(libro.conta(QStringLiteral("SELECT COUNT(*) FROM Mandati WHERE ManMandato = 'M1'")), 0)
            << c.nome;
    }
}

// The trigger stops the removal of the mandate row itself; movements, coupons, holder and product
// must all still be there afterwards.
TEST_F(ComandiMandato, FailedDeletionLeavesEverythingAndKeepsTheScreen)
{
    libro.versamento(QStringLiteral("M1"), testsupport::D, 100, 1);
    libro.cedola(QStringLiteral("M1"), testsupport::D, 1, 10);
    guasto(QStringLiteral("DELETE"), QStringLiteral("Mandati"));
    // Both questions come before the deletion, which takes the product with it in one transaction.
    risposte = {vb::vbYes, vb::vbYes};
    const EsitoComando e = EliminaMandato(form(), contesto());
    EXPECT_FALSE(e.chiudi);
    EXPECT_FALSE(e.modificato);
    // Two questions and then the write error. The third notice finds the queue empty and gets
    // Cancel, which does no harm as it only informs.
    ASSERT_EQ(avvisi.size(), 3u);
    EXPECT_EQ(avvisi[1].testo, "CONFERMI ANCHE LA CANCELLAZIONE DEL PRODOTTO  FONDO");
    EXPECT_TRUE(avvisi[2].testo.startsWith(QStringLiteral("Errore in scrittura: operazione impossibile")));
    EXPECT_EQ(libro.conta(QStringLiteral("SELECT COUNT(*) FROM TabProdotti WHERE Codice = 'FONDO'")), 1);
    EXPECT_EQ(libro.conta(QStringLiteral("SELECT COUNT(*) FROM Movimenti")), 1);
    EXPECT_EQ(libro.conta(QStringLiteral("SELECT COUNT(*) FROM Cedole")), 1);
    EXPECT_EQ(intestatari(), QStringList{"5:0:N"});
}

// With two holders on the mandate, deleting from client 12's screen detaches him and leaves the
// mandate to client 5.
TEST_F(ComandiMandato, UnlinkingRemovesOnlyThisHolder)
{
    // Inserted before form() and contesto(), which read and count the holders. The closed flag is
    // left out, so the row reads "12:0:<null>".
    libro.db.esegui(
        QStringLiteral("INSERT INTO Cointestatari (CoMandato, CoCliente, CoIntestato) VALUES ('M1', 12, 0)"));
    libro.versamento(QStringLiteral("M1"), testsupport::D, 100, 1);
    libro.rataPiano(QStringLiteral("M1"), 0, 50, testsupport::D);
    libro.cedola(QStringLiteral("M1"), testsupport::D, 1, 10);

    risposte = {vb::vbNo};
    const EsitoComando no = EliminaMandato(form(QStringLiteral("F"), 12), contesto(12));
    // A No here keeps the screen open and reports no change, whereas a No to deleting the whole
    // mandate closes it and asks for a reload.
    EXPECT_FALSE(no.chiudi);
    EXPECT_FALSE(no.modificato);
    ASSERT_EQ(avvisi.size(), 1u);
    EXPECT_EQ(avvisi[0].testo, "CONFERMI IL DISABBINAMENTO DEL COINTESTATARIO 12\nDEL MANDATO 'M1'");
    EXPECT_EQ(avvisi[0].pulsanti, vb::vbYesNo + vb::vbQuestion + vb::vbDefaultButton2);
    EXPECT_EQ(intestatari(), (QStringList{"5:0:N", "12:0:<null>"}));

    risposte = {vb::vbYes};
    const EsitoComando si = EliminaMandato(form(QStringLiteral("F"), 12), contesto(12));
    EXPECT_TRUE(si.chiudi);
    EXPECT_TRUE(si.modificato);
    // The N of client 5 is untouched, so his row was neither rewritten nor confirmed along the
    // way.
    EXPECT_EQ(intestatari(), QStringList{"5:0:N"});
    for (const char *tabella : {"Mandati", "MandatiPac", "Cedole", "Movimenti"})
        EXPECT_EQ(libro.conta(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(tabella))), 1)
            << tabella;
}

// Removing the link empties boxes 2 and 3 and then goes through the normal confirmation, with all
// its checks.
TEST_F(ComandiMandato, RemovingTheLinkConfirmsWithoutIt)
{
    libro.db.esegui(QStringLiteral("UPDATE Cointestatari SET CoIntestato = 40"));
    ModuloMandato m = form();
    m.txt(2) = QStringLiteral("40");
    m.txt(3) = QStringLiteral("VERDI");
    const EsitoComando e = EliminaMarriage(m, contesto());
    EXPECT_TRUE(e.chiudi);
    EXPECT_TRUE(e.modificato);
    // The blank closed flag, N in the seed, shows that the row was written by a confirmation.
    EXPECT_EQ(intestatari(), QStringList{"5:0: "});

    // A confirmation that stops keeps the link, on screen and stored, and closes all the same.
    libro.db.esegui(QStringLiteral("UPDATE Cointestatari SET CoIntestato = 40"));
    // Type P with risk class 3 fails the product check, which stops the confirmation before it
    // writes anything.
    ModuloMandato p = form(QStringLiteral("P"));
    p.txt(2) = QStringLiteral("40");
    p.txt(3) = QStringLiteral("VERDI");
    const EsitoComando fermo = EliminaMarriage(p, contesto(5, QStringLiteral("3")));
    EXPECT_TRUE(fermo.chiudi);
    // Reported as modified though nothing was saved.
    EXPECT_TRUE(fermo.modificato);
    EXPECT_EQ(p.txt(2), "40");
    EXPECT_EQ(p.txt(3), "VERDI");
    // 40 comes from the update just above; the blank flag is what the first, successful
    // confirmation left.
    EXPECT_EQ(intestatari(), QStringList{"5:40: "});
}

} // namespace
