/*
 * Tests for the saves and deletions behind the two movement screens: they fill a form as a user
 * would, run one action of ScritturaMovimento and read the tables back. The entry variant works on
 * the real movements in Movimenti and on the archive MovCliente, which also holds simulated rows;
 * the maintenance variant gets no archive table. The Scrittura fixture builds a small data set,
 * modulo makes the form, and scrittura joins it to a context and to scripted answers. The returned
 * EsitoScrittura tells the screen whether to stay, close or clear, where the focus goes and what
 * message to show. Several case tables run their rows on one database without a reset, so the
 * order of those rows matters.
 */
#include "movements/engine/ScritturaMovimento.h"
#include "movements/engine/ControlliMovimento.h"
#include "support/Libro.h"
#include "support/QStringPrinter.h"

#include "common/Date.h"
#include "platform/shell/System.h"
#include "platform/vb/Format.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <deque>
#include <functional>

using namespace nivaro;
using namespace nivaro::movimenti;
using testsupport::D;

namespace
{

// The answers a test gives to the writer's questions, in order; a question nobody expected fails.
struct Risposte {
    // Answers are taken from the front and removed, so a test can check at the end that the queue
    // is empty, which proves that the expected questions were really asked. Leftover answers are
    // not a failure by themselves.
    std::deque<int> risposte;
    std::vector<Avviso> domande;

    // The returned function keeps a pointer to this object, so a Risposte must outlive the writer
    // it is given to and must stay where it is while that writer can still ask.
    Chiedi chiedi()
    {
        return [this](const Avviso &a) {
            // Recorded before the answer is looked up, so an unexpected question also appears in
            // domande and in the counts checked later.
            domande.push_back(a);
            if (risposte.empty()) {
                ADD_FAILURE() << "unexpected question: " << a.testo.toStdString();
                // Answering No lets the test run on to its other checks; calling front() on an
                // empty deque would be undefined behaviour.
                return int(vb::vbNo);
            }
            const int r = risposte.front();
            risposte.pop_front();
            return r;
        };
    }
    QStringList testi() const
    {
        QStringList t;
        for (const Avviso &a : domande)
            t << a.testo;
        return t;
    }
};

constexpr int Si = vb::vbYes;
constexpr int No = vb::vbNo;

// Client 1 (closed) holds mandate M1 on the euro fund, M2 on a policy listed in vitariv, M3 on a current
// account of category "S", and M4 on the fund with a coupon schedule and periodic payments.
class Scrittura : public ::testing::Test
{
  protected:
    Scrittura()
    {
        // The titles expected below start with this name in upper case, as in "NIVAROPP -DATI
        // ASSENTI", so changing it breaks those checks.
        shell::setProgramName(QStringLiteral("NivaroPP"));
        parametri = ParametriPredefiniti();
        // A bar closes the product code in this list. Being listed is what makes POLIZZA a policy
        // here: a second movement on the same day then needs a confirmation, while FONDO asks
        // nothing.
        parametri.vitaRiv = QStringLiteral("POLIZZA|");
        libro.categoria(QStringLiteral("AZIONARI"), QStringLiteral("N"));
        libro.categoria(QStringLiteral("LIQUIDITA"), QStringLiteral("S"));
        libro.prodotto(QStringLiteral("FONDO"));
        libro.prodotto(QStringLiteral("POLIZZA"));
        libro.prodotto(QStringLiteral("CONTO"), QStringLiteral("EUR"), QStringLiteral("LIQUIDITA"));
        libro.cliente(1, QStringLiteral("ROSSI MARIO"));
        // A marker value: a save made with a current client overwrites it, so the tests can tell
        // whether the client was reopened by looking for ZZZZZ.
        libro.db.esegui(QStringLiteral("UPDATE Clienti SET CliCategoria = 'ZZZZZ'"));
        for (const char *m : {"M1", "M2", "M3", "M4"})
            libro.mandato(QString::fromLatin1(m), QStringLiteral("FONDO"));
        // The four mandates are created on FONDO in the loop above; M2 and M3 are then moved to
        // their own products.
        libro.db.esegui(QStringLiteral("UPDATE Mandati SET ManProdotto = 'POLIZZA' WHERE ManMandato = 'M2'"));
        libro.db.esegui(QStringLiteral("UPDATE Mandati SET ManProdotto = 'CONTO' WHERE ManMandato = 'M3'"));
        // The trailing numbers are the movement codes. Four real movements exist after the setup,
        // so the first new real save gets code 5, and many tests below count on that.
        libro.versamento(QStringLiteral("M1"), D - 20, 1000, 100); // 1
        libro.versamento(QStringLiteral("M1"), D - 10, 500, 50);   // 2
        libro.versamento(QStringLiteral("M2"), D, 2000, 200);      // 3
        libro.versamento(QStringLiteral("M4"), D - 30, 800, 80);   // 4
        libro.cedola(QStringLiteral("M4"), D + 60, 1, 16);
        libro.db.esegui(QStringLiteral("INSERT INTO MandatiPac (PacMandato, PacIndice) VALUES ('M4', 1)"));
        // M1 gets a periodic-payment row but no coupon. The deletion test sees this in the state
        // "11012" that it expects for M1.
        libro.db.esegui(QStringLiteral("INSERT INTO MandatiPac (PacMandato, PacIndice) VALUES ('M1', 1)"));
    }

    // The form of a movement as typed: code, mandate, product, date, amount; Extra as given.
    ModuloMovimento modulo(Variante v, const QString &codice, const QString &mandato, const QString &prodotto,
                           long data = D, bool extra = true)
    {
        // The form's current day is D + 5, so the default movement date D lies five days in the
        // past, and a date limit is counted from D + 5, not from D.
        ModuloMovimento m(v, libro.db.dati(), parametri, vb::Date(D + 5));
        m.txt[1] = codice;
        m.txt[2] = mandato;
        m.txt[3] = QStringLiteral("ROSSI MARIO");
        m.txt[4] = prodotto;
        m.txt[5] = QStringLiteral("001");
        // The date is typed in three boxes, day, month and year, so a test can make an impossible
        // date by changing only some of them.
        m.txt[7] = TestoGiorno(vb::Date(data));
        m.txt[8] = TestoMese(vb::Date(data));
        m.txt[9] = TestoAnno(vb::Date(data));
        m.txt[10] = QStringLiteral("EUR");
        // The dot groups thousands in the Italian notation, so this amount is 1000. With the price
        // of 10 set below it agrees with the 100 quotes.
        m.txt[11] = QStringLiteral("1.000");
        m.txt[12] = QStringLiteral("0");
        m.txt[13] = QStringLiteral("0");
        m.txt[14] = QStringLiteral("EUR");
        m.txt[15] = QStringLiteral("1");
        m.valQuote = QStringLiteral("10");
        m.quote = 100;
        m.segnoCausale = QStringLiteral("+");
        // With Extra ticked the writer does not ask the extra question, so tests that pass false
        // must supply an answer for it, except on products of category "S".
        m.extra = extra;
        if (prodotto == QLatin1String("CONTO")) m.tipoCategoria = QStringLiteral("S");
        // The real row the screen shows is the one it read on opening, as the entry screen keeps it.
        RecordLetto reale = RecordLetto::leggi(libro.db.dati(), QStringLiteral("Movimenti"),
                                               {QStringLiteral("MovCodice")}, {codice.toLongLong()});
        // Code 0, a text that is not a number (toLongLong gives 0) and a code without a row all
        // leave letto as the form made it. The row is read at this moment, so a test that changes
        // it must do so before calling modulo, and must call modulo again after a save that
        // rewrote the row.
        if (codice.toLongLong() > 0 && reale.trovato()) m.letto = reale;
        return m;
    }

    ScritturaMovimento scrittura(ModuloMovimento &m, Risposte &r, ContestoScrittura contesto = {})
    {
        // The writer works on the caller's form: after a save the new code can be read from
        // m.txt[1]. An empty archive name is what maintenance passes, and its tests therefore make
        // no claim about copies in MovCliente.
        return ScritturaMovimento(
            m,
            {libro.db.dati(), libro.db.work(), QStringLiteral("Movimenti"),
             m.variante() == Variante::Inserimento ? QStringLiteral("MovCliente") : QString()},
            contesto, r.chiedi());
    }

    // A copy of a real movement, or a row of the archive's own, in the entry screen's work table.
    void archivio(long long codice, const QString &mandato, const QString &tipo)
    {
        // Only the key, mandate, cause, date, an amount of 1 and the type are filled; the type is
        // what the tests look at, and the date is the same day that modulo uses by default.
        libro.db.esegui(QStringLiteral("INSERT INTO MovCliente (MovCodice, MovMandato, MovCausale, MovData, "
                                       "MovImporto, MovTipo) VALUES (?, ?, '001', ?, 1, ?)"),
                        {dao::Value(codice), mandato, D, tipo});
    }

    long long conta(const QString &sql, const dao::Params &p = {}) const { return libro.conta(sql, p); }
    QString campo(const QString &sql, const dao::Params &p = {}) const
    {
        const auto r = libro.db.dati().firstRow(sql, p);
        return !r                 ? QStringLiteral("<none>")
               : (*r)[0].isNull() ? QStringLiteral("<null>")
                                  : (*r)[0].toString();
    }

    // The program name is shared by the whole process, so it goes back to what it was; otherwise
    // later tests would see NivaroPP in their titles.
    ~Scrittura() override { shell::setProgramName(m_nome); }

    ParametriProgramma parametri;
    testsupport::Libro libro;

  private:
    // This initialiser runs before the body of the constructor, so it still reads the name in
    // force before setProgramName is called there. Moving the read into the body after that call
    // would lose the old name.
    QString m_nome = shell::programName();
};

// Spoils one box at a time and expects the save to stop on that box, before it asks anything and
// before it writes anything.
TEST_F(Scrittura, PresenceChecks)
{
    struct Caso {
        int casella;
        const char *testo, *titolo;
        int fuoco;
    };
    const Caso casi[] = {
        {2, "INDICARE IL MANDATO ", "NIVAROPP -DATI ASSENTI", 2},
        {3, "INDICARE IL CLIENTE", "NIVAROPP -DATI ASSENTI", 3},
        {4, "INDICARE IL PRODOTTO", "NIVAROPP -DATI ASSENTI", 4},
        {5, "INDICARE LA CAUSALE", "NIVAROPP -DATI ASSENTI", 5},
        {7, "DATA MOVIMENTO ERRATA", "NIVAROPP -DATI ERRATI", 7},
    };
    for (Variante v : {Variante::Inserimento, Variante::Manutenzione})
        for (const Caso &caso : casi) {
            ModuloMovimento m = modulo(v, QStringLiteral("0"), QStringLiteral("M1"), QStringLiteral("FONDO"));
            // A single space counts as empty. For the date case the day becomes 31 and the month
            // 02, which is no date in any year, while the year box keeps its value.
            m.txt[caso.casella] = caso.casella == 7 ? QStringLiteral("31") : QStringLiteral(" ");
            m.txt[8] = caso.casella == 7 ? QStringLiteral("02") : m.txt[8];
            Risposte r;
            auto s = scrittura(m, r);
            const EsitoScrittura e = v == Variante::Inserimento ? s.ConfermaReali() : s.Conferma();
            ASSERT_TRUE(e.avviso) << caso.testo;
            EXPECT_EQ(e.avviso->testo, QString::fromLatin1(caso.testo));
            EXPECT_EQ(e.avviso->titolo, QString::fromLatin1(caso.titolo));
            EXPECT_EQ(e.avviso->pulsanti, vb::vbOKOnly + vb::vbExclamation);
            EXPECT_EQ(e.fuoco, caso.fuoco);
            EXPECT_EQ(e.passo, Passo::Resta);
            // No answers are queued, and none may be needed: the presence checks come before the
            // confirmation question.
            EXPECT_TRUE(r.domande.empty());
            if (v == Variante::Inserimento) {
                // The simulated save must stop on the same box as the real one, and it would write
                // to the archive, so that is the table counted here.
                EXPECT_EQ(s.ConfermaSimulati().fuoco, caso.fuoco);
                EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM MovCliente")), 0);
            }
            EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Movimenti")), 4);
        }
}

// The save checks the date window, the amount currency and the amount again, whatever box was left
// last: a date beyond today plus the limit or before the first allowed day, an unknown currency or
// an amount that is no sum of money writes nothing, in both screens and both saves of the entry
// screen.
TEST_F(Scrittura, SaveChecksTheDateWindowAndTheCurrencyAgain)
{
    // The row "dollaro" needs USD in this table, or it would end as an unknown currency. OR IGNORE
    // keeps the statement valid if the code is already there.
    libro.db.esegui(QStringLiteral(
        "INSERT OR IGNORE INTO TabNazioni (Codice, Descrizione) VALUES ('USD', 'STATI UNITI')"));
    ContestoScrittura contesto;
    // The first number is how many days after the form's current day a movement may be dated: with
    // D + 5 as today, D + 8 is still allowed and D + 9 is not.
    contesto.limiti = LimitiData{3, 30};
    const struct {
        const char *nome;
        // Three meanings: a null day asks for a date computed just past the limit, an empty day
        // keeps the date D that modulo typed, and any other text is typed as it stands.
        const char *giorno, *mese, *anno;
        // "E'R" holds a quote on purpose: it must come back as an unknown currency like "USX", not
        // as an error from the SQL used to look it up.
        const char *moneta;
        // Fifteen nines is more than the VB Currency type can hold, whose top is about 922 337 203
        // 685 477, and "1,2,3" has two decimal commas. Both must be refused as amounts with the
        // focus on box 11.
        const char *importo;
        int fuoco; // 0: saved
    } casi[] = {
        {"31/12/9999", "31", "12", "9999", "EUR", "1.000", 7},
        {"01/01/2150", "01", "01", "2150", "EUR", "1.000", 7},
        {"01/01/1899", "01", "01", "1899", "EUR", "1.000", 7},
        {"oltre il limite", nullptr, nullptr, nullptr, "EUR", "1.000", 7},
        {"moneta sconosciuta", "", "", "", "USX", "1.000", 10},
        {"moneta col quote", "", "", "", "E'R", "1.000", 10},
        {"importo oltre il denaro", "", "", "", "EUR", "999999999999999", 11},
        {"importo con due virgole", "", "", "", "EUR", "1,2,3", 11},
        {"dollaro", "", "", "", "USD", "12,5", 0},
    };
    for (Variante v : {Variante::Inserimento, Variante::Manutenzione})
        for (const auto &c : casi) {
            ModuloMovimento m = modulo(v, QStringLiteral("0"), QStringLiteral("M1"), QStringLiteral("FONDO"));
            if (!c.giorno) {
                const vb::Date troppo(static_cast<double>(D + 5 + 4)); // today + 4, the limit is 3
                m.txt[7] = TestoGiorno(troppo);
                m.txt[8] = TestoMese(troppo);
                m.txt[9] = TestoAnno(troppo);
            } else if (*c.giorno) {
                m.txt[7] = QString::fromLatin1(c.giorno);
                m.txt[8] = QString::fromLatin1(c.mese);
                m.txt[9] = QString::fromLatin1(c.anno);
            }
            m.txt[10] = QString::fromLatin1(c.moneta);
            m.txt[11] = QString::fromLatin1(c.importo);
            // The check returns the number of the box at fault. A wrong date is reported as 9, the
            // last of its three boxes, while the focus goes to 7, the first; for the currency and
            // the amount both numbers are the same.
            EXPECT_EQ(ControlliConferma(m, *contesto.limiti), c.fuoco == 7 ? 9 : c.fuoco) << c.nome;
            // For the valid row only the result 0 of the check is tested; the loop goes on before
            // a writer is made.
            if (c.fuoco == 0) continue;
            Risposte r;
            auto s = scrittura(m, r, contesto);
            // Counted afresh for each row, so the comparison says only that this attempt added
            // nothing.
            const long long prima = conta(QStringLiteral("SELECT COUNT(*) FROM Movimenti"));
            const EsitoScrittura e = v == Variante::Inserimento ? s.ConfermaReali() : s.Conferma();
            ASSERT_TRUE(e.avviso) << c.nome;
            EXPECT_EQ(e.avviso->testo, MessaggioErrore(c.fuoco == 7 ? 9 : c.fuoco)) << c.nome;
            EXPECT_EQ(e.fuoco, c.fuoco) << c.nome;
            EXPECT_EQ(e.passo, Passo::Resta) << c.nome;
            EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Movimenti")), prima) << c.nome;
            if (v == Variante::Inserimento) {
                EXPECT_EQ(s.ConfermaSimulati().fuoco, c.fuoco) << c.nome;
                EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM MovCliente")), 0) << c.nome;
            }
        }
}

TEST_F(Scrittura, LeavingHandsBackTheTypedCode)
{
    // A code that is not a number, or a blank one, is handed back as 0; "12" comes back as 12
    // although no such movement exists, so leaving does not look the code up.
    for (const auto &[testo, codice] : {std::pair{"12", 12}, std::pair{"AB", 0}, std::pair{" ", 0}}) {
        ModuloMovimento m = modulo(Variante::Inserimento, QString::fromLatin1(testo), QStringLiteral("M1"),
                                   QStringLiteral("FONDO"));
        Risposte r;
        const EsitoScrittura e = scrittura(m, r).Uscita();
        EXPECT_EQ(e.codice, codice) << testo;
        EXPECT_EQ(e.passo, Passo::Chiudi);
        EXPECT_FALSE(e.modificato);
    }
}

// The MovTipo an entry save writes into the movements table and into the archive.
TEST_F(Scrittura, EntryTypes)
{
    struct Caso {
        const char *nome;
        const char *codice;
        // The type held by the movement when the screen opened; no value stands for a new
        // movement, while a single space is the type of an ordinary stored one.
        std::optional<QString> tipoCaricato;
        const char *archivioPrima; // nullptr: no archive row
        bool extra;
        std::vector<int> risposte;
        // The type expected in Movimenti and the one expected in MovCliente. They are decided
        // apart and can differ for the same save.
        const char *reale, *copia;
    };
    const Caso casi[] = {
        {"new, Extra ticked", "0", std::nullopt, nullptr, true, {Si}, "I", "I"},
        {"new, Extra refused", "0", std::nullopt, nullptr, false, {Si, No}, " ", " "},
        {"new, Extra accepted", "0", std::nullopt, nullptr, false, {Si, Si}, "I", "I"},
        {"an I saved again stays I, its copy becomes M", "1", QStringLiteral("I"), "I", true, {Si}, "I", "M"},
        {"an ordinary one ticked becomes M, a new copy I",
         "1",
         QStringLiteral(" "),
         nullptr,
         true,
         {Si},
         "M",
         "I"},
        {"a copy of a simulated-new row", "1", QStringLiteral(" "), "X", true, {Si}, "M", "I"},
        {"an opening row's copy", "1", QStringLiteral(" "), "S", true, {Si}, "M", "M"},
    };
    for (const Caso &caso : casi) {
        // The archive is emptied for each row because the type of the copy depends on whether a
        // row for that code is already there.
        libro.db.esegui(QStringLiteral("DELETE FROM MovCliente"));
        // Must run before modulo, which reads movement 1 into the form: the row as read then has
        // the same type as the one put in tipoCaricato.
        libro.db.esegui(QStringLiteral("UPDATE Movimenti SET MovTipo = ? WHERE MovCodice = 1"),
                        {caso.tipoCaricato.value_or(QStringLiteral(" "))});
        if (caso.archivioPrima) archivio(1, QStringLiteral("M1"), QString::fromLatin1(caso.archivioPrima));
        ModuloMovimento m = modulo(Variante::Inserimento, QString::fromLatin1(caso.codice),
                                   QStringLiteral("M1"), QStringLiteral("FONDO"), D, caso.extra);
        m.tipoCaricato = caso.tipoCaricato;
        Risposte r;
        r.risposte.assign(caso.risposte.begin(), caso.risposte.end());
        // The movement is dated D and the period ends on D, so a copy goes to the archive and its
        // type can be checked. One day less would leave no copy for a fund.
        const EsitoScrittura e = scrittura(m, r, {.codCliente = 0, .dataAl = D}).ConfermaReali();
        ASSERT_EQ(e.passo, Passo::Chiudi) << caso.nome;
        EXPECT_EQ(campo(QStringLiteral("SELECT MovTipo FROM Movimenti WHERE MovCodice = ?"), {e.codice}),
                  QString::fromLatin1(caso.reale))
            << caso.nome;
        EXPECT_EQ(campo(QStringLiteral("SELECT MovTipo FROM MovCliente WHERE MovCodice = ?"), {e.codice}),
                  QString::fromLatin1(caso.copia))
            << caso.nome;
        // Together with the failure raised on an unexpected question, this fixes the exact number
        // of questions: one when Extra is ticked, two when it is not.
        EXPECT_TRUE(r.risposte.empty()) << caso.nome;
    }
}

TEST_F(Scrittura, SimulatedTypes)
{
    struct Caso {
        const char *prima; // nullptr: a new row
        const char *dopo;
    };
    const Caso casi[] = {{nullptr, "X"}, {"X", "X"}, {"S", "S"}, {" ", "V"}, {"M", "V"}, {"I", "V"}};
    for (const Caso &caso : casi) {
        libro.db.esegui(QStringLiteral("DELETE FROM MovCliente"));
        if (caso.prima) archivio(9000003, QStringLiteral("M1"), QString::fromLatin1(caso.prima));
        // This row decides the next simulated code. The new one expected is 9001235, which is
        // 9000000 + 1234 + 1; saving over 9000003 keeps its code.
        archivio(1234, QStringLiteral("M1"), QStringLiteral(" "));
        ModuloMovimento m =
            modulo(Variante::Inserimento, caso.prima ? QStringLiteral("9000003") : QStringLiteral("0"),
                   QStringLiteral("M1"), QStringLiteral("FONDO"), D, false);
        Risposte r;
        const EsitoScrittura e = scrittura(m, r).ConfermaSimulati();
        EXPECT_EQ(e.passo, Passo::Chiudi);
        EXPECT_TRUE(e.modificato);
        EXPECT_EQ(e.codice, caso.prima ? 9000003 : 9001235) << (caso.prima ? caso.prima : "new");
        EXPECT_EQ(m.txt[1], QString::number(e.codice));
        EXPECT_EQ(campo(QStringLiteral("SELECT MovTipo FROM MovCliente WHERE MovCodice = ?"), {e.codice}),
                  QString::fromLatin1(caso.dopo))
            << (caso.prima ? caso.prima : "new");
        // The simulated save asks nothing, not even the extra question, although the form was made
        // with Extra off.
        EXPECT_TRUE(r.domande.empty());
    }
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Movimenti")), 4);
}

// The MovTipo the maintenance save writes: "I" and "Y" are kept as the stored type says.
TEST_F(Scrittura, MaintenanceTypes)
{
    struct Caso {
        const char *nome, *codice, *caricato;
        bool extra;
        std::vector<int> risposte;
        const char *tipo;
    };
    const Caso casi[] = {
        {"new with Extra", "0", " ", true, {}, "I"},
        {"new, Extra refused", "0", " ", false, {No}, " "},
        {"an I with Extra stays I", "1", "I", true, {}, "I"},
        {"an ordinary one with Extra becomes M", "1", " ", true, {}, "M"},
        {"a Y without Extra stays Y", "1", "Y", false, {No}, "Y"},
        {"an I without Extra becomes blank", "1", "I", false, {No}, " "},
        {"an M with Extra accepted stays M", "1", "M", false, {Si}, "M"},
    };
    for (const Caso &caso : casi) {
        // Sets the stored type before modulo reads the row, so the form and the table agree. For
        // the rows with code 0 it changes movement 1, which they do not save.
        libro.db.esegui(QStringLiteral("UPDATE Movimenti SET MovTipo = ? WHERE MovCodice = 1"),
                        {QString::fromLatin1(caso.caricato)});
        ModuloMovimento m = modulo(Variante::Manutenzione, QString::fromLatin1(caso.codice),
                                   QStringLiteral("M1"), QStringLiteral("FONDO"), D, caso.extra);
        m.tipoCaricato = QString::fromLatin1(caso.caricato);
        Risposte r;
        r.risposte.assign(caso.risposte.begin(), caso.risposte.end());
        // Maintenance asks for no general confirmation, so the answer lists above hold at most the
        // extra question. Opening on a movement makes a good save close the screen; without that
        // flag the screen is cleared for the next code.
        const EsitoScrittura e = scrittura(m, r, {.apertoSuMovimento = true}).Conferma();
        ASSERT_EQ(e.passo, Passo::Chiudi) << caso.nome;
        EXPECT_TRUE(e.modificato);
        EXPECT_EQ(campo(QStringLiteral("SELECT MovTipo FROM Movimenti WHERE MovCodice = ?"),
                        {m.txt[1].toLongLong()}),
                  QString::fromLatin1(caso.tipo))
            << caso.nome;
        EXPECT_TRUE(r.risposte.empty()) << caso.nome;
    }
}

TEST_F(Scrittura, RealSaveWritesTheRecordAndReopensTheClient)
{
    ModuloMovimento m =
        modulo(Variante::Inserimento, QStringLiteral("0"), QStringLiteral("M1"), QStringLiteral("FONDO"));
    // An amount in lire is stored in euro at the fixed rate of 1936.27 lire: 1.936.270 / 1936.27 =
    // 1000. The currency typed, LIT, is kept next to it.
    m.txt[10] = QStringLiteral("LIT");
    m.txt[11] = QStringLiteral("1.936.270");
    m.txt[12] = QStringLiteral("5");
    m.txt[15] = QStringLiteral("0");
    m.txt[16] = QStringLiteral("2");
    m.txt[17] = QStringLiteral("50");
    Risposte r;
    r.risposte = {Si};
    // The period ends the day before the movement and FONDO is not in the policy list, so neither
    // reason for an archive copy holds; this is what the last check of the test relies on.
    const EsitoScrittura e =
        scrittura(m, r, {.codCliente = 1, .dataAl = D - 1, .codProdotto = QStringLiteral("FONDO")})
            .ConfermaReali();
    ASSERT_EQ(e.passo, Passo::Chiudi);
    // The highest real code after the setup is 4, so the new movement takes 5.
    EXPECT_EQ(e.codice, 5);
    EXPECT_EQ(r.testi(), QStringList{QStringLiteral("CONFERMI IL MOVIMENTO REALE")});
    EXPECT_EQ(r.domande[0].titolo, QStringLiteral("NIVAROPP -MOV. REALE"));
    EXPECT_EQ(r.domande[0].pulsanti, vb::vbYesNo + vb::vbQuestion + vb::vbDefaultButton1);
    dao::Recordset rs = libro.db.dati().openRecordset(
        QStringLiteral("SELECT * FROM Movimenti WHERE MovCodice = 5"), dao::RecordsetType::Snapshot);
    ASSERT_FALSE(rs.eof());
    // Reads the row through the program's own reader, so these checks also cover how the stored
    // columns map back to the fields of a movement.
    const Movimento mov = LeggiMovimento(rs);
    EXPECT_EQ(mov.mandato, QStringLiteral("M1"));
    EXPECT_EQ(mov.data, double(D));
    EXPECT_EQ(mov.monetaImp, QStringLiteral("LIT"));
    EXPECT_DOUBLE_EQ(*mov.importo, 1000);
    EXPECT_DOUBLE_EQ(*mov.spese, 5);
    EXPECT_DOUBLE_EQ(*mov.indiceCmb, 1); // "0" typed: no rate
    EXPECT_DOUBLE_EQ(*mov.indice, 10);
    EXPECT_DOUBLE_EQ(*mov.quote, 100);
    EXPECT_DOUBLE_EQ(*mov.perc2, 50);
    EXPECT_FALSE(mov.dataBc);
    // The marker ZZZZZ is gone because the context names client 1 as the current one.
    EXPECT_EQ(campo(QStringLiteral("SELECT CliCategoria FROM Clienti WHERE CliCodice = 1")), QString());
    // Dated after the caller's period and in no list: not copied.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM MovCliente")), 0);
}

TEST_F(Scrittura, NoClientReopenedWithoutACurrentClient)
{
    ModuloMovimento m =
        modulo(Variante::Manutenzione, QStringLiteral("1"), QStringLiteral("M1"), QStringLiteral("FONDO"));
    Risposte r;
    // Client 0 means there is no current client: the movement is saved but the client's row keeps
    // its marker. No answers are queued, since Extra is ticked and FONDO is not a policy.
    scrittura(m, r, {.codCliente = 0}).Conferma();
    EXPECT_EQ(campo(QStringLiteral("SELECT CliCategoria FROM Clienti WHERE CliCodice = 1")),
              QStringLiteral("ZZZZZ"));
    // Opened again on the movement as it is now stored.
    m = modulo(Variante::Manutenzione, QStringLiteral("1"), QStringLiteral("M1"), QStringLiteral("FONDO"));
    scrittura(m, r, {.codCliente = 1}).Conferma();
    EXPECT_EQ(campo(QStringLiteral("SELECT CliCategoria FROM Clienti WHERE CliCodice = 1")), QString());
}

TEST_F(Scrittura, ArchiveCopyByDateAndLists)
{
    struct Caso {
        const char *nome;
        long dataAl;
        // The code looked up in the two lists is the caller's codProdotto. The form holds FONDO in
        // these rows, yet the row that passes POLIZZA is copied.
        const char *codProdotto, *vitaRiv, *rasBank;
        bool copiato;
    };
    // A movement is copied if its date is not after dataAl or if the caller's product is found in
    // one of the two lists. The last two rows fix a corner of that search: an empty code is found
    // in "ALTRO|" but not in an empty list, which is also how the VB function InStr behaves.
    const Caso casi[] = {
        {"dated within the period", D, "FONDO", "", "", true},
        {"dated after the period", D - 1, "FONDO", "", "", false},
        {"a policy in rasbank", D - 1, "POLIZZA", "", "POLIZZA|", true},
        {"no product counts as listed", D - 1, "", "ALTRO|", "", true},
        {"no product and empty lists", D - 1, "", "", "", false},
    };
    for (const Caso &caso : casi) {
        libro.db.esegui(QStringLiteral("DELETE FROM MovCliente"));
        // The lists must be set before modulo is called, because the form is built from parametri.
        parametri.vitaRiv = QString::fromLatin1(caso.vitaRiv);
        parametri.rasBank = QString::fromLatin1(caso.rasBank);
        ModuloMovimento m =
            modulo(Variante::Inserimento, QStringLiteral("2"), QStringLiteral("M1"), QStringLiteral("FONDO"));
        Risposte r;
        r.risposte = {Si};
        const EsitoScrittura e = scrittura(m, r,
                                           {.dataAl = std::int32_t(caso.dataAl),
                                            .codProdotto = QString::fromLatin1(caso.codProdotto)})
                                     .ConfermaReali();
        EXPECT_EQ(e.codice, 2);
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM MovCliente WHERE MovCodice = 2")),
                  caso.copiato ? 1 : 0)
            << caso.nome;
    }
}

TEST_F(Scrittura, SecondMovementOfADayOnlyForPolicies)
{
    // Maintenance asks before writing, also for an existing movement, but not about the movement itself.
    ModuloMovimento stesso =
        modulo(Variante::Manutenzione, QStringLiteral("3"), QStringLiteral("M2"), QStringLiteral("POLIZZA"));
    Risposte nessuna;
    // M2 already has movement 3 on day D, but that is the very movement being saved, so the search
    // must leave it out and ask nothing.
    EXPECT_EQ(scrittura(stesso, nessuna, {.apertoSuMovimento = true}).Conferma().passo, Passo::Chiudi);
    EXPECT_TRUE(nessuna.domande.empty());
    ModuloMovimento altro =
        modulo(Variante::Manutenzione, QStringLiteral("0"), QStringLiteral("M2"), QStringLiteral("POLIZZA"));
    Risposte rifiuto;
    rifiuto.risposte = {No};
    // The answer No stops the save before anything is stored: the focus returns to the day and M2
    // still has its single movement.
    EsitoScrittura e = scrittura(altro, rifiuto).Conferma();
    EXPECT_EQ(rifiuto.testi(),
              QStringList{QStringLiteral("MOVIMENTO GIA' ESISTENTE\nCONFERMI L'INSERIMENTO")});
    EXPECT_EQ(e.fuoco, 7);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Movimenti WHERE MovMandato = 'M2'")), 1);

    // A new policy movement on a day that has one: No writes nothing and goes back to the day.
    ModuloMovimento m =
        modulo(Variante::Inserimento, QStringLiteral("0"), QStringLiteral("M2"), QStringLiteral("POLIZZA"));
    Risposte r;
    // Two questions in a fixed order: first the confirmation of the real save, then the one about
    // the second movement of the day. The refusal is given to the second.
    r.risposte = {Si, No};
    e = scrittura(m, r, {.dataAl = D}).ConfermaReali();
    EXPECT_EQ(r.testi().value(1), QStringLiteral("MOVIMENTO GIA' ESISTENTE\nCONFERMI L'INSERIMENTO"));
    ASSERT_EQ(r.domande.size(), 2u);
    EXPECT_EQ(r.domande[1].titolo, QStringLiteral("NIVAROPP -DATI ERRATI"));
    EXPECT_EQ(e.passo, Passo::Resta);
    EXPECT_EQ(e.fuoco, 7);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Movimenti")), 4);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM MovCliente")), 0);

    // The same form is used again after the refusal. It must still count as a new movement, since
    // this time M2 has to end up with two rows.
    r.risposte = {Si, Si};
    e = scrittura(m, r, {.dataAl = D}).ConfermaReali();
    EXPECT_EQ(e.passo, Passo::Chiudi);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Movimenti WHERE MovMandato = 'M2'")), 2);

    // A fund on a day that has a movement asks nothing.
    ModuloMovimento fondo = modulo(Variante::Inserimento, QStringLiteral("0"), QStringLiteral("M1"),
                                   QStringLiteral("FONDO"), D - 10);
    Risposte sola;
    // Movement 2 of M1 is dated D - 10 too, but FONDO is not in the policy list, so one answer,
    // for the confirmation, is enough.
    sola.risposte = {Si};
    EXPECT_EQ(scrittura(fondo, sola).ConfermaReali().passo, Passo::Chiudi);
    EXPECT_EQ(sola.domande.size(), 1u);
}

TEST_F(Scrittura, RealSaveOfASimulatedRow)
{
    // The form carries a code that exists in the archive and not in Movimenti, so this is a
    // simulated row that the user turns into a real movement.
    archivio(9000001, QStringLiteral("M1"), QStringLiteral("X"));
    ModuloMovimento m = modulo(Variante::Inserimento, QStringLiteral("9000001"), QStringLiteral("M1"),
                               QStringLiteral("FONDO"));
    Risposte r;
    r.risposte = {Si};
    const EsitoScrittura e = scrittura(m, r, {.dataAl = D}).ConfermaReali();
    EXPECT_EQ(r.testi(), QStringList{QStringLiteral("CONFERMI IL MOVIMENTO REALE DAL SIMULATO")});
    // The real movement does not keep the simulated code: it takes the next real one, 5, and box 1
    // of the form shows it after the save.
    EXPECT_EQ(e.codice, 5);
    EXPECT_EQ(m.txt[1], QStringLiteral("5"));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Movimenti WHERE MovCodice = 5")), 1);
    // The date is within the period, yet no row for code 5 is added to the archive: the simulated
    // row stays alone, with its type X.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM MovCliente")), 1);
    EXPECT_EQ(campo(QStringLiteral("SELECT MovTipo FROM MovCliente WHERE MovCodice = 9000001")),
              QStringLiteral("X"));
}

// Extra is off, but on a product of category "S" the extra question is skipped and the type stays
// blank, so one answer is enough.
TEST_F(Scrittura, NoExtraQuestionForCategoryS)
{
    ModuloMovimento m = modulo(Variante::Inserimento, QStringLiteral("0"), QStringLiteral("M3"),
                               QStringLiteral("CONTO"), D, false);
    Risposte r;
    r.risposte = {Si};
    const EsitoScrittura e = scrittura(m, r).ConfermaReali();
    EXPECT_EQ(r.domande.size(), 1u);
    EXPECT_EQ(campo(QStringLiteral("SELECT MovTipo FROM Movimenti WHERE MovCodice = ?"), {e.codice}),
              QStringLiteral(" "));
    // The form holds a price of 10, but a movement of this category is stored with a price of 1.
    EXPECT_EQ(campo(QStringLiteral("SELECT MovIndice FROM Movimenti WHERE MovCodice = ?"), {e.codice}),
              QStringLiteral("1"));
}

// Holder, mandate, coupon and periodic-payment rows of a mandate, and the movements of the books.
QString statoMandato(const testsupport::Libro &l, const QString &mandato)
{
    QString s;
    // Each query adds its count to the text, in the order of this list, so "11110" is a mandate
    // with holder, coupon and plan but no movements. The digits can be told apart only while the
    // counts stay below ten.
    for (const char *sql : {"SELECT COUNT(*) FROM Cointestatari WHERE CoMandato = ?",
                            "SELECT COUNT(*) FROM Mandati WHERE ManMandato = ?",
                            "SELECT COUNT(*) FROM Cedole WHERE CeMandato = ?",
                            "SELECT COUNT(*) FROM MandatiPac WHERE PacMandato = ?",
                            "SELECT COUNT(*) FROM Movimenti WHERE MovMandato = ?"})
        s += QString::number(l.conta(QString::fromLatin1(sql), {mandato}));
    return s;
}

TEST_F(Scrittura, DeletingTheLastMovementOfAMandate)
{
    struct Caso {
        Variante variante;
        int risposta;
        const char *stato;
    };
    const Caso casi[] = {
        {Variante::Inserimento, Si, "00000"},
        {Variante::Inserimento, No, "11110"},
        {Variante::Manutenzione, Si, "00000"},
        {Variante::Manutenzione, No, "11110"},
    };
    // A row that answers Yes removes the mandate with all that hangs on it, so M4 is cleared and
    // built again for each row. The first clearing also removes movement 4 of the fixture, leaving
    // movement 40 as the only one of M4.
    for (const Caso &caso : casi) {
        testsupport::Libro &l = libro;
        l.db.esegui(QStringLiteral("DELETE FROM Movimenti WHERE MovMandato = 'M4'"));
        l.db.esegui(QStringLiteral("DELETE FROM Mandati WHERE ManMandato = 'M4'"));
        l.db.esegui(QStringLiteral("DELETE FROM Cointestatari WHERE CoMandato = 'M4'"));
        l.db.esegui(QStringLiteral("DELETE FROM Cedole"));
        l.db.esegui(QStringLiteral("DELETE FROM MandatiPac WHERE PacMandato = 'M4'"));
        l.db.esegui(QStringLiteral("DELETE FROM MovCliente"));
        l.mandato(QStringLiteral("M4"), QStringLiteral("FONDO"));
        l.cedola(QStringLiteral("M4"), D + 60, 1, 16);
        l.db.esegui(QStringLiteral("INSERT INTO MandatiPac (PacMandato, PacIndice) VALUES ('M4', 1)"));
        l.db.esegui(QStringLiteral("DELETE FROM PersPortafoglio"));
        // This row and the one in FondiPensione also belong to the mandate: they must go when the
        // mandate is deleted and stay when the user keeps it. They are counted apart from
        // statoMandato.
        l.db.esegui(QStringLiteral("INSERT INTO PersPortafoglio (PpCliente, PpMandato) VALUES (1, 'M4')"));
        l.db.esegui(QStringLiteral("DELETE FROM FondiPensione"));
        l.db.esegui(QStringLiteral("INSERT INTO FondiPensione (FpMandato, FpImporto1) VALUES ('M4', 500)"));
        l.db.esegui(
            QStringLiteral("INSERT INTO Movimenti (MovCodice, MovMandato, MovData) VALUES (40, 'M4', ?)"),
            {D});
        archivio(40, QStringLiteral("M4"), QStringLiteral(" "));

        // Box 2 shows another mandate: the deleted movement's own is the one offered.
        ModuloMovimento m =
            modulo(caso.variante, QStringLiteral("40"), QStringLiteral("M1"), QStringLiteral("FONDO"));
        Risposte r;
        // The first answer confirms the deletion of the movement. The second decides about the
        // mandate, and a No there does not bring the movement back: the state is then "11110",
        // with the last digit 0.
        r.risposte = {Si, caso.risposta};
        auto s = scrittura(m, r, {.apertoSuMovimento = true});
        const EsitoScrittura e = caso.variante == Variante::Inserimento ? s.EliminaReali() : s.Elimina();
        EXPECT_EQ(e.passo, Passo::Chiudi);
        EXPECT_TRUE(e.modificato);
        ASSERT_EQ(r.domande.size(), 2u);
        EXPECT_EQ(r.domande[1].testo,
                  QStringLiteral("NON CI SONO PIU' MOVIMENTI PER IL MANDATO\nCANCELLO ANCHE IL MANDATO  M4"));
        EXPECT_EQ(r.domande[1].titolo, QStringLiteral("NIVAROPP -ELIMINAZIONE"));
        EXPECT_EQ(statoMandato(libro, QStringLiteral("M4")), QString::fromLatin1(caso.stato));
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM PersPortafoglio WHERE PpMandato = 'M4'")),
                  caso.risposta == Si ? 0 : 1);
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM FondiPensione WHERE FpMandato = 'M4'")),
                  caso.risposta == Si ? 0 : 1);
        // M1, shown in box 2, must be untouched: one holder, one mandate, no coupon, one plan row
        // and movements 1 and 2.
        EXPECT_EQ(statoMandato(libro, QStringLiteral("M1")), QStringLiteral("11012"));
        // Only the entry variant was given the archive table, so only there is the copy of
        // movement 40 expected to go as well.
        if (caso.variante == Variante::Inserimento) {
            EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM MovCliente WHERE MovCodice = 40")), 0);
        }
    }
}

// M4's last movement of the active company goes while the other company still has one: the mandate
// is not offered for deletion, and it keeps its holder, coupons, plan and the other movement.
TEST_F(Scrittura, TheOtherCompanysMovementKeepsTheMandate)
{
    // Sends the payments below to the movement table of the other company, so M4 and M1 each have
    // one movement there besides those in Movimenti.
    const testsupport::DettagliMovimento az{.tabella = QStringLiteral("Movimenti_AZ")};
    libro.versamento(QStringLiteral("M4"), D - 5, 300, 30, az); // 5
    libro.versamento(QStringLiteral("M1"), D - 5, 300, 30, az); // 6
    struct Caso {
        Variante variante;
        const char *codice;
        const char *mandato;
    };
    // The rows build on each other. Movement 1 is removed by the second row, so in the third row
    // movement 2 is the last one M1 has in Movimenti, and only the row in Movimenti_AZ keeps the
    // mandate.
    const Caso casi[] = {
        {Variante::Inserimento, "4", "M4"},
        {Variante::Manutenzione, "1", "M1"}, // M1 keeps movement 2 here
        {Variante::Manutenzione, "2", "M1"},
    };
    for (const Caso &caso : casi) {
        SCOPED_TRACE(caso.codice);
        const QString mandato = QString::fromLatin1(caso.mandato);
        archivio(QString::fromLatin1(caso.codice).toLongLong(), mandato, QStringLiteral(" "));
        ModuloMovimento m =
            modulo(caso.variante, QString::fromLatin1(caso.codice), mandato, QStringLiteral("FONDO"));
        // A question about the mandate would be answered Yes.
        Risposte r;
        // The second answer must stay unused. If the mandate were offered, this Yes would delete
        // it, and both the count of questions and the checks on its rows would fail.
        r.risposte = {Si, Si};
        auto s = scrittura(m, r, {.apertoSuMovimento = true});
        const EsitoScrittura e = caso.variante == Variante::Inserimento ? s.EliminaReali() : s.Elimina();
        // The next step depends on more than this test is about; all that matters here is that the
        // deletion was carried out and did not leave the screen waiting on the movement.
        EXPECT_NE(e.passo, Passo::Resta);
        EXPECT_EQ(r.domande.size(), 1u) << r.testi().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Movimenti WHERE MovCodice = ?"),
                        {QString::fromLatin1(caso.codice).toLongLong()}),
                  0);
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Movimenti_AZ WHERE MovMandato = ?"), {mandato}),
                  1);
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Mandati WHERE ManMandato = ?"), {mandato}), 1);
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Cointestatari WHERE CoMandato = ?"), {mandato}),
                  1);
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM MandatiPac WHERE PacMandato = ?"), {mandato}),
                  1);
    }
    // Checked once after the loop, because of the mandates used here only M4 has a coupon.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Cedole WHERE CeMandato = 'M4'")), 1);
}

TEST_F(Scrittura, DeletionsThatFindNothingOrAreRefused)
{
    // One simulated row and one copy of real movement 1: the archive starts with two rows, and the
    // last column of the table counts down from there.
    archivio(9000002, QStringLiteral("M1"), QStringLiteral("X"));
    archivio(1, QStringLiteral("M1"), QStringLiteral(" "));
    struct Caso {
        const char *nome;
        Variante variante;
        bool reale;
        const char *codice;
        int risposta;
        Passo passo;
        bool modificato;
        long long movimenti, archivio;
    };
    // The rows share one database, so the expected archive count falls from 2 to 1 to 0 as they
    // go. Movimenti stays at 4 throughout: a simulated code on the real button removes only the
    // archive row, and deleting the copy of movement 1 leaves the real one. A refused entry
    // deletion still reports modificato as true, a refused maintenance deletion as false.
    const Caso casi[] = {
        {"refused", Variante::Inserimento, true, "1", No, Passo::Resta, true, 4, 2},
        {"refused simulated", Variante::Inserimento, false, "9000002", No, Passo::Resta, true, 4, 2},
        {"refused maintenance", Variante::Manutenzione, true, "1", No, Passo::Resta, false, 4, 2},
        {"a new movement", Variante::Inserimento, true, "0", Si, Passo::Chiudi, true, 4, 2},
        {"a simulated code on the real button", Variante::Inserimento, true, "9000002", Si, Passo::Chiudi,
         true, 4, 1},
        {"an unknown code in maintenance", Variante::Manutenzione, true, "77", Si, Passo::Pulisci, false, 4,
         1},
        {"a copy of a real movement", Variante::Inserimento, false, "1", Si, Passo::Chiudi, true, 4, 0},
    };
    for (const Caso &caso : casi) {
        ModuloMovimento m = modulo(caso.variante, QString::fromLatin1(caso.codice), QStringLiteral("M1"),
                                   QStringLiteral("FONDO"));
        Risposte r;
        // One answer for one question: no deletion in this table takes the last real movement of a
        // mandate, so the mandate is not offered.
        r.risposte = {caso.risposta};
        auto s = scrittura(m, r);
        const EsitoScrittura e = caso.variante == Variante::Manutenzione ? s.Elimina()
                                 : caso.reale                            ? s.EliminaReali()
                                                                         : s.EliminaSimulati();
        EXPECT_EQ(e.passo, caso.passo) << caso.nome;
        EXPECT_EQ(e.modificato, caso.modificato) << caso.nome;
        EXPECT_EQ(r.domande.size(), 1u) << caso.nome;
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Movimenti")), caso.movimenti) << caso.nome;
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM MovCliente")), caso.archivio) << caso.nome;
    }
}

TEST_F(Scrittura, MaintenanceSaveOfATypedCode)
{
    // A code that matches no movement saves under the next one, on a mandate nobody has yet.
    ModuloMovimento m = modulo(Variante::Manutenzione, QStringLiteral("77"), QStringLiteral("NUOVO"),
                               QStringLiteral("FONDO"));
    // With a blank modality the new mandate gets plan "00", as the check on ManPiano below shows.
    m.txt[6] = QStringLiteral(" ");
    Risposte r;
    const EsitoScrittura e = scrittura(m, r, {.codCliente = 1}).Conferma();
    // Code 77 is not kept: the highest stored code is 4, so the movement is saved as 5, the form
    // shows that number and the message tells the user.
    EXPECT_EQ(m.txt[1], QStringLiteral("5"));
    // modoRiga is 1 when the save added a movement and 2 when it changed one that was found, as
    // the second save below shows.
    EXPECT_EQ(m.modoRiga, 1);
    // The screen was not opened on a movement, so after the save it is cleared and the focus
    // returns to the code box for the next one.
    EXPECT_EQ(e.passo, Passo::Pulisci);
    EXPECT_EQ(e.fuoco, 1);
    EXPECT_FALSE(e.modificato);
    ASSERT_TRUE(e.avviso);
    EXPECT_EQ(e.avviso->testo, QStringLiteral("MOVIMENTO INSERITO COL CODICE 5"));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Movimenti WHERE MovCodice = 77")), 0);
    EXPECT_EQ(campo(QStringLiteral("SELECT ManProdotto || '|' || ManPiano || '|' || IFNULL(ManTipo, 'null') "
                                   "FROM Mandati WHERE ManMandato = 'NUOVO'")),
              QStringLiteral("FONDO|00|null"));
    // The mandate is created on the fly but no holder is added, even though the context names
    // client 1.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Cointestatari WHERE CoMandato = 'NUOVO'")), 0);

    // Saved again: found, no message; the modality typed (one of the table) reaches the mandate.
    libro.db.esegui(QStringLiteral("INSERT INTO TabModalita (Codice, Descrizione) VALUES ('03', 'RATE')"));
    m.txt[6] = QStringLiteral("03");
    // The form now holds code 5, so this save finds the movement and updates it; the total stays
    // at five.
    const EsitoScrittura ancora = scrittura(m, r).Conferma();
    EXPECT_EQ(m.modoRiga, 2);
    EXPECT_FALSE(ancora.avviso);
    EXPECT_EQ(campo(QStringLiteral("SELECT ManPiano FROM Mandati WHERE ManMandato = 'NUOVO'")),
              QStringLiteral("03"));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Movimenti")), 5);
}

// The coupon rebuild of a maintenance save.
class Cedole : public Scrittura
{
  protected:
    // Mandate "C" of type `tipo`, period and coupon rate, expiring `scadenza`, no purchase date.
    void mandato(const QString &tipo, double periodo, int tipoPeriodo, double cedola, long scadenza)
    {
        // The mandate has no purchase date yet, and that is the state in which a maintenance save
        // sets it and may build the schedule.
        libro.mandato(QStringLiteral("C"), QStringLiteral("FONDO"));
        libro.db.esegui(QStringLiteral("UPDATE Mandati SET ManTipo = ?, ManPeriodo = ?, ManTipoPeriodo = ?, "
                                       "ManCedola = ?, ManScadenza = ? WHERE ManMandato = 'C'"),
                        {tipo, periodo, tipoPeriodo, cedola, dao::Value(static_cast<long long>(scadenza))});
    }
    // Saves one movement on "C" in maintenance; code "0" adds a new one. No answers are queued, so
    // a question during these saves fails the test.
    EsitoScrittura salva(const QString &codice, long data, const QString &importo)
    {
        ModuloMovimento m =
            modulo(Variante::Manutenzione, codice, QStringLiteral("C"), QStringLiteral("FONDO"), data);
        m.txt[11] = importo;
        Risposte r;
        return scrittura(m, r, {.apertoSuMovimento = true}).Conferma();
    }
    // One text for the whole schedule, sorted by date: date, amount and state of each coupon, as
    // in "15/03/2023 200,00 1;". An empty text means that no coupon is left.
    QString cedole() const
    {
        QString s;
        dao::Recordset rs = libro.db.dati().openRecordset(
            QStringLiteral(
                "SELECT CeData, CeImporto, CeStato FROM Cedole WHERE CeMandato = 'C' ORDER BY CeData"),
            dao::RecordsetType::Snapshot);
        for (; !rs.eof(); rs.moveNext())
            s += vb::Format(vb::Date(rs.field(0).toDouble()), QStringLiteral("dd/mm/yyyy")) +
                 QLatin1Char(' ') + vb::Format(rs.field(1).toDouble(), QStringLiteral("0.00")) +
                 QLatin1Char(' ') + rs.field(2).toString() + QLatin1Char(';');
        return s;
    }
    // Next instalment, purchase date and purchase amount, joined by bars. Null is written out as
    // "null", because in SQL joining a Null would make the whole text Null.
    QString mandatoC() const
    {
        return campo(
            QStringLiteral("SELECT IFNULL(ManRata, 'null') || '|' || IFNULL(ManAcquistoDat, 'null') || '|' "
                           "|| IFNULL(ManAcquistoImp, 'null') FROM Mandati WHERE ManMandato = 'C'"));
    }
};

TEST_F(Cedole, FirstMovementBuildsTheSchedule)
{
    const vb::Date primo = vb::DateSerial(2023, 3, 15);
    // Every 3 months (period type 2 counts months) at 2 per cent, ending on 15/03/2024. On 10 000
    // each coupon is 10 000 * 2 / 100 = 200, and the dates run from the purchase day to the
    // expiry, both included, which makes five.
    mandato(QStringLiteral("1"), 3, 2, 2, vb::DateSerial(2024, 3, 15).day());
    // An old coupon on another day with state 0 and amount 99. It must be gone from the result,
    // which shows that the schedule is replaced and not just added to.
    libro.cedola(QStringLiteral("C"), 40000, 0, 99);
    salva(QStringLiteral("0"), primo.day(), QStringLiteral("10.000"));
    EXPECT_EQ(cedole(), QStringLiteral("15/03/2023 200,00 1;15/06/2023 200,00 1;15/09/2023 200,00 1;"
                                       "15/12/2023 200,00 1;15/03/2024 200,00 1;"));
    // The next instalment is one period after the movement, 15/06/2023. The purchase date and
    // amount are those of the movement just saved, the first one of the mandate.
    EXPECT_EQ(mandatoC(), QString::number(vb::DateSerial(2023, 6, 15).day()) + QLatin1Char('|') +
                              QString::number(primo.day()) + QStringLiteral("|10000.0"));

    // With a purchase date the schedule stays as it is.
    libro.db.esegui(QStringLiteral("UPDATE Cedole SET CeStato = 2"));
    salva(QStringLiteral("0"), primo.day() + 40, QStringLiteral("5.000"));
    EXPECT_EQ(cedole().count(QStringLiteral(" 2;")), 5);
}

TEST_F(Cedole, WhenTheScheduleIsNotRebuilt)
{
    struct Caso {
        const char *nome;
        const char *tipo;
        double periodo;
        int tipoPeriodo;
        double cedola;
        long scadenza;
        const char *cedoleDopo;
        bool acquisto; // the purchase date is set
    };
    const long scade = D + 400;
    // Three outcomes: a mandate of type 4 or without a period gets neither schedule nor purchase
    // date; one without a rate, or whose period cannot step forward, gets the purchase date but
    // keeps its old coupon; an expiry before the purchase removes the old coupon and adds none.
    const Caso casi[] = {
        {"a current-account mandate", "4", 3, 2, 2, scade, "01/01/2000 99,00 0;", false},
        {"no period", "1", 0, 2, 2, scade, "01/01/2000 99,00 0;", false},
        {"no coupon rate", "1", 3, 2, 0, scade, "01/01/2000 99,00 0;", true},
        {"an expiry before the purchase", "1", 3, 2, 2, D - 1, "", true},
        {"a negative period", "1", -3, 2, 2, scade, "01/01/2000 99,00 0;", true},
        {"an unknown period type", "1", 3, 7, 2, scade, "01/01/2000 99,00 0;", true},
    };
    for (const Caso &caso : casi) {
        // The mandate is built from nothing for each row, since a purchase date or a movement left
        // by the row before would change what the save does.
        libro.db.esegui(QStringLiteral("DELETE FROM Mandati WHERE ManMandato = 'C'"));
        libro.db.esegui(QStringLiteral("DELETE FROM Movimenti WHERE MovMandato = 'C'"));
        libro.db.esegui(QStringLiteral("DELETE FROM Cedole WHERE CeMandato = 'C'"));
        libro.db.esegui(QStringLiteral("DELETE FROM Cointestatari WHERE CoMandato = 'C'"));
        mandato(QString::fromLatin1(caso.tipo), caso.periodo, caso.tipoPeriodo, caso.cedola, caso.scadenza);
        // The coupon to watch: if it is still there after the save, with amount 99 and state 0,
        // the schedule was not touched.
        libro.cedola(QStringLiteral("C"), vb::DateSerial(2000, 1, 1).day(), 0, 99);
        const EsitoScrittura e = salva(QStringLiteral("0"), D, QStringLiteral("1.000"));
        EXPECT_EQ(e.passo, Passo::Chiudi) << caso.nome;
        EXPECT_EQ(cedole(), QString::fromLatin1(caso.cedoleDopo)) << caso.nome;
        EXPECT_EQ(
            campo(QStringLiteral("SELECT IFNULL(ManAcquistoDat, 0) FROM Mandati WHERE ManMandato = 'C'")),
            QString::number(caso.acquisto ? D : 0))
            << caso.nome;
    }
    // The unknown type's next instalment is the movement date itself.
    EXPECT_EQ(campo(QStringLiteral("SELECT ManRata FROM Mandati WHERE ManMandato = 'C'")),
              QString::number(D));
}

TEST_F(Cedole, KeptAsTheStoredSchedulesWereMade)
{
    // Dates step from the previous, clamped one: 31/01 gives 28/02, then 28/03.
    mandato(QStringLiteral("1"), 1, 2, 1, vb::DateSerial(2023, 4, 30).day());
    // An earlier movement put straight into the table, so that no save has set the purchase date
    // from it. The save below then finds it as the first movement of the mandate.
    libro.db.esegui(QStringLiteral("INSERT INTO Movimenti (MovCodice, MovMandato, MovData, MovImportoMon) "
                                   "VALUES (50, 'C', ?, 3000)"),
                    {double(vb::DateSerial(2023, 1, 31).day())});
    // The period was set after a first movement: the purchase date is that one's, the amount this one's.
    salva(QStringLiteral("0"), vb::DateSerial(2023, 2, 10).day(), QStringLiteral("1.000"));
    // The dates start from the earlier movement of 31/01 and stop at 28/04, as 28/05 is past the
    // expiry of 30/04. The amount comes from the movement being saved: 1 per cent of 1000 is 10,
    // where the earlier 3000 would have given 30.
    EXPECT_EQ(cedole(),
              QStringLiteral("31/01/2023 10,00 1;28/02/2023 10,00 1;28/03/2023 10,00 1;28/04/2023 10,00 1;"));
    // The next instalment is counted from the movement just saved, 10/02 plus one month, and not
    // from the purchase date of 31/01. The purchase amount stays Null.
    EXPECT_EQ(mandatoC(), QString::number(vb::DateSerial(2023, 3, 10).day()) + QLatin1Char('|') +
                              QString::number(vb::DateSerial(2023, 1, 31).day()) + QStringLiteral("|null"));
}

TEST_F(Cedole, AFirstMovementOfNothingStillGivesThePurchaseAmount)
{
    // Zero is a purchase amount like any other; a mandate that gets none keeps Null.
    mandato(QStringLiteral("1"), 3, 2, 0, 0);
    // Rate and expiry are 0, so this test looks only at the purchase fields and not at coupons.
    salva(QStringLiteral("0"), D, QStringLiteral("0"));
    // section leaves out the first field, the next instalment, and compares the date and the
    // amount. "0.0" is a stored zero; a missing amount would read "null".
    EXPECT_EQ(mandatoC().section(QLatin1Char('|'), 1), QString::number(D) + QStringLiteral("|0.0"));

    // Set once, it stays when a later save finds the purchase date already there.
    libro.db.esegui(QStringLiteral("UPDATE Mandati SET ManAcquistoDat = NULL WHERE ManMandato = 'C'"));
    // With the purchase date cleared, the save looks for it again and finds the movement on D,
    // earlier than the one on D + 10. The amount is not worked out again, so the 500 typed here is
    // not taken over.
    salva(QStringLiteral("0"), D + 10, QStringLiteral("500"));
    EXPECT_EQ(mandatoC().section(QLatin1Char('|'), 1), QString::number(D) + QStringLiteral("|0.0"))
        << "the earlier movement gives the date, and the amount held stays";
}

// Type 1 steps by days, 2 by months and 3 by years. A day that the target month lacks is moved
// back to its last one: 31/01/2024 gives 29/02/2024, and 29/02/2024 plus a year gives 28/02/2025.
TEST(PassoPeriodo, StepsForwardOrNotAtAll)
{
    const vb::Date fine = vb::DateSerial(2024, 1, 31);
    EXPECT_EQ(PassoPeriodo(fine, 1, 2), vb::DateSerial(2024, 2, 29));
    EXPECT_EQ(PassoPeriodo(fine, 10, 1), vb::DateSerial(2024, 2, 10));
    EXPECT_EQ(PassoPeriodo(vb::DateSerial(2024, 2, 29), 1, 3), vb::DateSerial(2025, 2, 28));
    // A zero or negative period, or a type outside 1 to 3, gives no date at all. A caller that
    // walks from date to date must stop there, since it would never get past its end date.
    EXPECT_FALSE(PassoPeriodo(fine, 0, 2));
    EXPECT_FALSE(PassoPeriodo(fine, -1, 2));
    EXPECT_FALSE(PassoPeriodo(fine, 1, 0));
    EXPECT_FALSE(PassoPeriodo(fine, 1, 4));
}

// Every table an action may write, as text.
QString fotografia(const testsupport::Libro &l)
{
    // Joins the rows of the tables into one text, so two states of the books can be compared with
    // a single check. The order by rowid makes equal contents give equal texts.
    QString s;
    for (const char *t :
         {"Movimenti", "MovCliente", "Mandati", "Cointestatari", "Cedole", "MandatiPac", "Clienti"}) {
        dao::Recordset rs = l.db.work().openRecordset(
            QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(QString::fromLatin1(t)),
            dao::RecordsetType::Snapshot);
        s += QString::fromLatin1(t) + QLatin1Char(':');
        for (; !rs.eof(); rs.moveNext()) {
            for (int i = 0; i < rs.fieldCount(); ++i)
                s += rs.field(i).toString() + QLatin1Char(',');
            s += QLatin1Char(';');
        }
    }
    return s;
}

// A failure at any write step of an action leaves every file as it was and tells the user.
TEST_F(Scrittura, AFailureAtAnyStepWritesNothing)
{
    struct Caso {
        // The action to run, the table that will fail and the kind of write that fails on it.
        const char *azione, *tabella, *evento;
    };
    // A trigger fires only when a row is really written, so each pair needs data that brings the
    // action to that write. The setup below provides them, and a row whose write never happened
    // would fail because no error message comes back.
    const Caso casi[] = {
        {"real save", "Movimenti", "INSERT"},           {"real save", "Clienti", "UPDATE"},
        {"real save", "MovCliente", "INSERT"},          {"real re-save", "Movimenti", "UPDATE"},
        {"real re-save", "MovCliente", "UPDATE"},       {"simulated save", "MovCliente", "INSERT"},
        {"real deletion", "Movimenti", "DELETE"},       {"real deletion", "Cointestatari", "DELETE"},
        {"real deletion", "Mandati", "DELETE"},         {"real deletion", "Cedole", "DELETE"},
        {"real deletion", "MandatiPac", "DELETE"},      {"real deletion", "MovCliente", "DELETE"},
        {"simulated deletion", "MovCliente", "DELETE"}, {"maintenance save", "Movimenti", "INSERT"},
        {"maintenance save", "Mandati", "UPDATE"},      {"maintenance save", "Cedole", "DELETE"},
        {"maintenance save", "Cedole", "INSERT"},       {"maintenance save", "Clienti", "UPDATE"},
        {"maintenance save", "Mandati", "INSERT"},      {"maintenance deletion", "Movimenti", "DELETE"},
        {"maintenance deletion", "Mandati", "DELETE"},
    };
    // Gives M4 a quarterly plan of coupons and takes away its movements. The maintenance save is
    // then its first movement, so it updates the mandate, deletes the old coupon and inserts the
    // new ones.
    libro.db.esegui(QStringLiteral("UPDATE Mandati SET ManTipo = '1', ManPeriodo = 3, ManTipoPeriodo = 2, "
                                   "ManCedola = 2, ManScadenza = ? WHERE ManMandato = 'M4'"),
                    {dao::Value(static_cast<long long>(D + 400))});
    libro.db.esegui(QStringLiteral("DELETE FROM Movimenti WHERE MovMandato = 'M4'"));
    archivio(1, QStringLiteral("M1"), QStringLiteral(" "));
    // Movement 3 is the only one of M2. With its archive copy here and the coupon and plan row
    // added below, deleting it as real touches all six tables that the rows for "real deletion"
    // name.
    archivio(3, QStringLiteral("M2"), QStringLiteral(" "));
    archivio(9000001, QStringLiteral("M1"), QStringLiteral("X"));
    libro.cedola(QStringLiteral("M2"), D + 60, 1, 16);
    libro.db.esegui(QStringLiteral("INSERT INTO MandatiPac (PacMandato, PacIndice) VALUES ('M2', 1)"));
    for (const Caso &caso : casi) {
        const QString tabella = QString::fromLatin1(caso.tabella);
        const QString azione = QString::fromLatin1(caso.azione);
        // The tables are spread over several attached files, and SQLite wants a trigger in the
        // same schema as its table.
        const QString schema = libro.db.dati().locate(tabella).schema();
        // RAISE(ABORT) undoes only the statement that failed and leaves the transaction open with
        // its earlier writes. The tables can be unchanged afterwards only if the writer rolls the
        // rest back itself.
        libro.db.esegui(
            QStringLiteral("CREATE TRIGGER %1.guasto BEFORE %2 ON %3 BEGIN SELECT RAISE(ABORT, 'disco "
                           "guasto'); END")
                .arg(schema, QString::fromLatin1(caso.evento), tabella));
        // Taken for each row just before the action. As a failed action must change nothing, the
        // rows can share the data without a reset.
        const QString prima = fotografia(libro);

        const bool manutenzione = azione.startsWith(QLatin1String("maintenance"));
        const QString codice = azione == QLatin1String("real re-save")           ? QStringLiteral("1")
                               : azione == QLatin1String("real deletion")        ? QStringLiteral("3")
                               : azione == QLatin1String("simulated deletion")   ? QStringLiteral("9000001")
                               : azione == QLatin1String("maintenance deletion") ? QStringLiteral("3")
                                                                                 : QStringLiteral("0");
        // Only a mandate that does not exist yet makes the maintenance save insert into Mandati;
        // the other maintenance saves go to M4 for its coupons. For the deletions the form shows
        // M1, but the movement's own mandate, M2, is the one that counts.
        const QString mandato = azione == QLatin1String("maintenance save") &&
                                        tabella == QLatin1String("Mandati") &&
                                        QString::fromLatin1(caso.evento) == QLatin1String("INSERT")
                                    ? QStringLiteral("NUOVO")
                                : azione.startsWith(QLatin1String("maintenance save")) ? QStringLiteral("M4")
                                                                                       : QStringLiteral("M1");
        ModuloMovimento m = modulo(manutenzione ? Variante::Manutenzione : Variante::Inserimento, codice,
                                   mandato, QStringLiteral("FONDO"));
        Risposte r;
        // Enough Yes answers for the longest chain of questions; the ones left over are not
        // checked.
        r.risposte = {Si, Si, Si};
        // Client 1 makes the save update Clienti, and a period ending on D makes the real save
        // write its archive copy. Without them those two writes would not take place.
        auto s = scrittura(m, r, {.codCliente = 1, .dataAl = D, .apertoSuMovimento = true});
        EsitoScrittura e;
        if (azione == QLatin1String("real save") || azione == QLatin1String("real re-save"))
            e = s.ConfermaReali();
        if (azione == QLatin1String("simulated save")) e = s.ConfermaSimulati();
        if (azione == QLatin1String("real deletion")) e = s.EliminaReali();
        if (azione == QLatin1String("simulated deletion")) e = s.EliminaSimulati();
        if (azione == QLatin1String("maintenance save")) e = s.Conferma();
        if (azione == QLatin1String("maintenance deletion")) e = s.Elimina();

        const QString nome =
            azione + QLatin1Char(' ') + tabella + QLatin1Char(' ') + QString::fromLatin1(caso.evento);
        EXPECT_EQ(e.passo, Passo::Resta) << nome.toStdString();
        EXPECT_TRUE(e.avviso && e.avviso->testo.contains(QLatin1String("disco guasto")))
            << nome.toStdString();
        // The code may not change in the form either: a save that failed after choosing the next
        // number must leave 0 in the box, or the next try would take the movement for an existing
        // one.
        EXPECT_EQ(m.txt[1], codice) << nome.toStdString();
        EXPECT_EQ(fotografia(libro), prima) << nome.toStdString();
        // The name is used again by the next row, and a trigger left behind would break the wrong
        // step there.
        libro.db.esegui(QStringLiteral("DROP TRIGGER %1.guasto").arg(schema));
    }
}

} // namespace

// While the writer waits for an answer another operator can still write the shared data file:
// an open box must not hold its write lock.
TEST_F(Scrittura, QuestionsLeaveTheDataFileFreeForOthers)
{
    libro.versamento(QStringLiteral("M3"), D, 100, 1); // 5
    // Kept in a variable because constData points into it, and the lambda below uses that pointer
    // each time it is called.
    const QByteArray file = libro.db.pathDati().toUtf8();
    // Tries to take the write lock from a second connection, as another operator's program would,
    // and gives it back at once. It returns false if the file cannot be opened or the lock is
    // held.
    const auto scrivibile = [&] {
        sqlite3 *altro = nullptr;
        bool libero = false;
        if (sqlite3_open_v2(file.constData(), &altro, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
            // With no waiting time a held lock is reported at once. The holder here is the same
            // thread, so waiting could not help.
            sqlite3_busy_timeout(altro, 0);
            // BEGIN IMMEDIATE asks for the write lock straight away; a plain BEGIN would succeed
            // even while another connection is writing.
            libero = sqlite3_exec(altro, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
            if (libero) sqlite3_exec(altro, "ROLLBACK", nullptr, nullptr, nullptr);
        }
        // SQLite hands out a handle even when opening fails, and it has to be closed as well;
        // closing a null one does nothing.
        sqlite3_close(altro);
        return libero;
    };
    struct Caso {
        const char *nome;
        std::function<EsitoScrittura(ScritturaMovimento &)> azione;
        Variante variante;
        const char *codice, *mandato, *prodotto;
        std::size_t domande;
    };
    // The rows are chosen for their number of questions, so that the lock is tried at each stage.
    // The form is made with Extra off, which is what adds the third question to the save.
    const Caso casi[] = {
        // Confirmation, second movement of the day on a listed policy, then the extra question.
        {"real save", [](ScritturaMovimento &s) { return s.ConfermaReali(); }, Variante::Inserimento, "0",
         "M2", "POLIZZA", 3},
        {"real deletion", [](ScritturaMovimento &s) { return s.EliminaReali(); }, Variante::Inserimento, "4",
         "M4", "FONDO", 2},
        {"maintenance deletion", [](ScritturaMovimento &s) { return s.Elimina(); }, Variante::Manutenzione,
         "5", "M3", "CONTO", 2},
    };
    for (const Caso &caso : casi) {
        ModuloMovimento m =
            modulo(caso.variante, QString::fromLatin1(caso.codice), QString::fromLatin1(caso.mandato),
                   QString::fromLatin1(caso.prodotto), D, false);
        std::vector<bool> liberi;
        Risposte r;
        r.risposte = {Si, Si, Si};
        Chiedi risposta = r.chiedi();
        // Built here and not through scrittura, because the callback must try the lock at the
        // moment of the question, before the scripted answer is given.
        ScritturaMovimento s(
            m,
            {libro.db.dati(), libro.db.work(), QStringLiteral("Movimenti"),
             caso.variante == Variante::Inserimento ? QStringLiteral("MovCliente") : QString()},
            {}, [&](const Avviso &a) {
                liberi.push_back(scrivibile());
                return risposta(a);
            });
        const EsitoScrittura e = caso.azione(s);
        // A message would mean that the action was stopped, by a check or a failed write, and the
        // questions counted below would then prove little.
        EXPECT_FALSE(e.avviso) << caso.nome;
        ASSERT_EQ(r.domande.size(), caso.domande) << caso.nome;
        // Each call of the callback adds one entry to liberi and one to domande, so the same index
        // names the question during which the file was locked.
        for (std::size_t i = 0; i < liberi.size(); ++i)
            EXPECT_TRUE(liberi[i]) << caso.nome << ": " << r.domande[i].testo.toStdString();
    }
    // The answers were Yes, so the writes must have happened after the questions: M2 has its
    // second movement, and M3 and M4, which lost their last one, are gone.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Movimenti WHERE MovMandato = 'M2'")), 2);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Mandati WHERE ManMandato IN ('M3', 'M4')")), 0);
}
