// The rows this process wrote, told apart from another operator's writes of the same rows: a
// committed write is this process's own while the row stays as it left it; a rolled back one never
// is; another operator's later write of the row (even of the same values) takes it back. The same
// with the guard over shared rows on and off, and through the record check a save makes.
#include "AmbienteDati.h"
#include "data/CodiceComeLetto.h"
#include "data/GuardiaLibro.h"
#include "data/RecordLetto.h"

#include "platform/dao/Guardia.h"
#include "platform/dao/ScrittureProprie.h"
#include "support/AltroOperatore.h"
#include "support/QStringPrinter.h"

using namespace nivaro;

namespace
{

// The other operator's steps, by number.
enum Passo { AltroColore8, AltroColore9, AltroCancella, AltroInserisce };

class ScrittureProprieTest : public testdati::AmbienteDati
{
  protected:
    void SetUp() override
    {
        AmbienteDati::SetUp();
        const auto sql = [](const char *testo) { return testsupport::ScriveSql(dao::Role::Dati, testo); };
        altro = testsupport::AltroOperatoreSu(
            *fx,
            {sql("UPDATE TabCategorie SET Colore = 8 WHERE Codice = 'A'"),
             sql("UPDATE TabCategorie SET Colore = 9 WHERE Codice = 'A'"),
             sql("DELETE FROM TabCategorie WHERE Codice = 'A'"),
             sql("INSERT INTO TabCategorie (Codice, Tipo, BuoniCattivi, Colore) VALUES ('N', 'N', '1', 5)")});
        fx->riapri();
    }
    void TearDown() override
    {
        altro.reset();
        AmbienteDati::TearDown();
    }

    dao::Database dati() const { return fx->dati(); }

    long long rowid(const char *codice) const
    {
        const auto r = dati().firstRow(QStringLiteral("SELECT rowid FROM TabCategorie WHERE Codice = ?"),
                                       {QString::fromLatin1(codice)});
        return r ? static_cast<long long>((*r)[0].toDouble()) : -1;
    }

    // One statement in a transaction of this process, on rows it read again first.
    void scrivi(const char *sql, bool conferma = true)
    {
        dao::Transaction t(dati());
        dati().execute(QStringLiteral("SELECT dao_riga_letta('TabCategorie', rowid) FROM TabCategorie"));
        dati().execute(QString::fromLatin1(sql));
        if (conferma) t.commit();
    }

    bool propria(long long id) const { return dao::rigaPropria(dati(), QStringLiteral("TabCategorie"), id); }

    void daCapo()
    {
        fx->esegui(QStringLiteral("DELETE FROM TabCategorie WHERE Codice IN ('A', 'N')"));
        fx->esegui(QStringLiteral("INSERT INTO TabCategorie (Codice, Tipo, BuoniCattivi, Colore) VALUES "
                                  "('A', 'N', '1', 1)"));
    }

    void altroEsegue(Passo p) { ASSERT_EQ(altro->esegui(p), QString()); }

    std::unique_ptr<testsupport::AltroOperatore> altro;
};

TEST_F(ScrittureProprieTest, OwnCommittedWritesAgainstRollbacksAndAnotherOperatorsWrites)
{
    for (const bool guardia : {true, false}) {
        SCOPED_TRACE(guardia ? "guard on" : "guard off");
        dao::impostaGuardia(fx->workspace(), guardia ? RegoleGuardiaLibro() : dao::RegoleGuardia{});
        ASSERT_EQ(dao::guardiaAttiva(fx->workspace()), guardia);

        daCapo();
        long long a = rowid("A");
        EXPECT_TRUE(propria(a)) << "inserted by this process, outside a transaction";
        altroEsegue(AltroCancella);
        EXPECT_FALSE(propria(a)) << "deleted by the other operator since";

        daCapo();
        a = rowid("A");
        altroEsegue(AltroColore9);
        EXPECT_FALSE(propria(a)) << "changed by the other operator since";
        scrivi("UPDATE TabCategorie SET Colore = 7 WHERE Codice = 'A'");
        EXPECT_TRUE(propria(a)) << "changed and committed here";
        altroEsegue(AltroColore9);
        EXPECT_FALSE(propria(a)) << "written again by the other operator";

        scrivi("UPDATE TabCategorie SET Colore = 8 WHERE Codice = 'A'", false);
        EXPECT_FALSE(propria(a)) << "a rolled back change is not this process's";
        scrivi("DELETE FROM TabCategorie WHERE Codice = 'N'");
        altroEsegue(AltroColore8);
        EXPECT_FALSE(propria(a)) << "the values of the rolled back change, written by the other operator";
        {
            // A savepoint undone inside a transaction that commits: only the outer write holds.
            dao::Transaction t(dati());
            dati().execute(QStringLiteral("SELECT dao_riga_letta('TabCategorie', rowid) FROM TabCategorie"));
            dati().execute(QStringLiteral("UPDATE TabCategorie SET Colore = 9 WHERE Codice = 'A'"));
            {
                dao::Transaction interna(dati());
                dati().execute(QStringLiteral("UPDATE TabCategorie SET Colore = 8 WHERE Codice = 'A'"));
            }
            EXPECT_FALSE(propria(a)) << "not committed yet";
            t.commit();
        }
        EXPECT_TRUE(propria(a));
        altroEsegue(AltroColore8);
        EXPECT_FALSE(propria(a)) << "the undone savepoint's values, written by the other operator";

        scrivi("DELETE FROM TabCategorie WHERE Codice = 'A'");
        EXPECT_TRUE(propria(a)) << "deleted here, and not there";
        scrivi("INSERT INTO TabCategorie (Codice, Tipo, BuoniCattivi, Colore) VALUES ('A', 'N', '1', 1)",
               false);
        EXPECT_TRUE(propria(a)) << "a rolled back insert leaves the deletion this process's";

        altroEsegue(AltroInserisce);
        EXPECT_FALSE(propria(rowid("N"))) << "inserted by the other operator, never touched here";
    }
}

// The save's check tells a record changed only by this process's own committed writes from one
// another operator changed too.
TEST_F(ScrittureProprieTest, TheRecordCheckTellsTheOwnChange)
{
    const auto leggi = [this] {
        return RecordLetto::leggi(dati(), QStringLiteral("TabCategorie"), {QStringLiteral("Codice")},
                                  {QStringLiteral("A")});
    };
    const auto controlla = [this](const RecordLetto &r) {
        dao::Transaction t(dati());
        return r.controlla(dati());
    };
    daCapo();
    RecordLetto letto = leggi();
    RecordLetto::Controllo c = controlla(letto);
    EXPECT_EQ(c.stato, RecordLetto::Stato::Invariato);
    EXPECT_FALSE(c.proprio);

    scrivi("UPDATE TabCategorie SET Colore = 4 WHERE Codice = 'A'");
    c = controlla(letto);
    EXPECT_EQ(c.stato, RecordLetto::Stato::Cambiato);
    EXPECT_TRUE(c.proprio) << "changed by this process only";

    letto = leggi();
    altroEsegue(AltroColore9);
    c = controlla(letto);
    EXPECT_EQ(c.stato, RecordLetto::Stato::Cambiato);
    EXPECT_FALSE(c.proprio) << "changed by the other operator";
    c = controlla(c.attuale);
    EXPECT_EQ(c.stato, RecordLetto::Stato::Invariato) << "the record as met is what the next check compares";

    letto = leggi();
    scrivi("DELETE FROM TabCategorie WHERE Codice = 'A'");
    c = controlla(letto);
    EXPECT_EQ(c.stato, RecordLetto::Stato::Cancellato);
    EXPECT_TRUE(c.proprio) << "deleted by this process";

    // Expected missing, then inserted: by this process, or by the other operator.
    const RecordLetto mancante = RecordLetto::mancante(QStringLiteral("TabCategorie"),
                                                       {QStringLiteral("Codice")}, {QStringLiteral("N")});
    altroEsegue(AltroInserisce);
    c = controlla(mancante);
    EXPECT_EQ(c.stato, RecordLetto::Stato::Cambiato);
    EXPECT_FALSE(c.proprio);
    scrivi("DELETE FROM TabCategorie WHERE Codice = 'N'");
    scrivi("INSERT INTO TabCategorie (Codice, Tipo, BuoniCattivi, Colore) VALUES "
           "('N', 'N', '1', 5)");
    c = controlla(mancante);
    EXPECT_EQ(c.stato, RecordLetto::Stato::Cambiato);
    EXPECT_TRUE(c.proprio);
}

// A code-table save that meets its row changed, gone or inserted since the read still asks or
// stops, but names another operator only for his own change: the user's, made through another
// screen of the program, is told without blaming anyone.
TEST_F(ScrittureProprieTest, TheCodeSaveNamesAnotherOperatorOnlyForHisChange)
{
    struct Caso {
        const char *nome;
        const char *qui; // this process's own write, or none: the other operator's step
        Passo altrove;
        const char *codice; // read as found ("A"), or expected missing ("N")
        const char *atteso;
    };
    const Caso casi[] = {
        {"changed here", "UPDATE TabCategorie SET Colore = 4 WHERE Codice = 'A'", AltroColore9, "A",
         "IL CODICE A E' STATO MODIFICATO DOPO LA LETTURA\nSALVO COMUNQUE?"},
        {"changed by the other operator", nullptr, AltroColore9, "A",
         "IL CODICE A E' STATO MODIFICATO DA UN ALTRO UTENTE DOPO LA LETTURA\nSALVO COMUNQUE?"},
        {"deleted here", "DELETE FROM TabCategorie WHERE Codice = 'A'", AltroCancella, "A",
         "IL CODICE A E' STATO CANCELLATO\nNESSUNA MODIFICA SALVATA"},
        {"deleted by the other operator", nullptr, AltroCancella, "A",
         "IL CODICE A E' STATO CANCELLATO DA UN ALTRO UTENTE\nNESSUNA MODIFICA SALVATA"},
        {"inserted here",
         "INSERT INTO TabCategorie (Codice, Tipo, BuoniCattivi, Colore) VALUES ('N', 'N', '1', 5)",
         AltroInserisce, "N", "IL CODICE N E' STATO INSERITO NEL FRATTEMPO\nSALVO COMUNQUE?"},
        {"inserted by the other operator", nullptr, AltroInserisce, "N",
         "IL CODICE N E' STATO INSERITO NEL FRATTEMPO DA UN ALTRO UTENTE\nSALVO COMUNQUE?"},
    };
    for (const Caso &caso : casi) {
        SCOPED_TRACE(caso.nome);
        daCapo();
        const QString codice = QString::fromLatin1(caso.codice);
        RecordLetto letto =
            codice == QLatin1String("N")
                ? RecordLetto::mancante(QStringLiteral("TabCategorie"), {QStringLiteral("Codice")}, {codice})
                : RecordLetto::leggi(dati(), QStringLiteral("TabCategorie"), {QStringLiteral("Codice")},
                                     {codice});
        if (caso.qui)
            scrivi(caso.qui);
        else
            altroEsegue(caso.altrove);
        QStringList chiesti;
        bool scritto = false;
        ScriviComeLetto(
            dati(), letto,
            {QStringLiteral("IL CODICE ") + codice, QStringLiteral("SALVO COMUNQUE?"),
             QStringLiteral("NESSUNA MODIFICA SALVATA")},
            [&] { scritto = true; },
            [&](const Avviso &a) {
                chiesti << a.testo;
                return vb::vbNo;
            });
        EXPECT_FALSE(scritto);
        EXPECT_EQ(chiesti, QStringList{QString::fromLatin1(caso.atteso)});
    }
}

// A statement outside a transaction that SQLite undoes (a later row meets the unique index) wrote
// nothing: the count of the book's writes stays, and the statement that went through before it
// stays this process's.
TEST_F(ScrittureProprieTest, AStatementUndoneOutsideATransactionWroteNothing)
{
    ContaScrittureLibro();
    for (const bool guardia : {true, false}) {
        SCOPED_TRACE(guardia ? "guard on" : "guard off");
        dao::impostaGuardia(fx->workspace(), guardia ? RegoleGuardiaLibro() : dao::RegoleGuardia{});
        daCapo();
        fx->esegui(QStringLiteral("INSERT INTO TabCategorie (Codice, Tipo, BuoniCattivi, Colore) VALUES "
                                  "('N', 'N', '1', 5)"));
        long long prima = dao::scrittureConfermate();
        dati().execute(QStringLiteral("UPDATE TabCategorie SET Colore = 3 WHERE Codice = 'N'"));
        EXPECT_NE(dao::scrittureConfermate(), prima) << "a change that went through";
        const long long n = rowid("N");
        EXPECT_TRUE(propria(n));

        prima = dao::scrittureConfermate();
        EXPECT_THROW(dati().execute(QStringLiteral("UPDATE TabCategorie SET Codice = 'Z' "
                                                   "WHERE Codice IN ('A', 'N')")),
                     vb::Error);
        EXPECT_EQ(dao::scrittureConfermate(), prima) << "the undone statement counted as a write";
        EXPECT_TRUE(propria(n)) << "the change before it forgotten";
        EXPECT_EQ(rowid("Z"), -1);
    }
}

} // namespace
