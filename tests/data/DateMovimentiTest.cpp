/*
 * Checks the first and last movement dates worked out for a client or for one mandate, and the
 * file name found for a print form. SetUp opens the databases before each test, which then inserts
 * just the rows it needs and calls the functions under test. The client dates depend on three
 * things traced here: which holder rows count, which product categories a statement type admits,
 * and what is returned when nothing matches. Dates are compared as day numbers.
 */
#include "data/DateMovimenti.h"
#include "AmbienteDati.h"
#include "ui/Avvisi.h"

using namespace nivaro;
using testdati::giorno;

namespace
{

class DateMovimentiTest : public testdati::AmbienteDati
{
  protected:
    void SetUp() override
    {
        AmbienteDati::SetUp();
        apri();
    }
    // The product is only a code here: no TabProdotti row is added, so a test that filters by
    // statement type must insert the categories itself.
    void mandato(const char *codice, const char *prodotto)
    {
        esegui("INSERT INTO Mandati (ManMandato, ManProdotto) VALUES (?, ?)", {codice, prodotto});
    }
    // An intestato of 0 marks a holder's own row; any other value here is the client the row is
    // linked to, so ("B", 6, 5) ties client 5 to B through client 6.
    void intestatario(const char *mandato, long cliente, long intestato)
    {
        esegui("INSERT INTO Cointestatari (CoMandato, CoCliente, CoIntestato) VALUES (?, ?, ?)",
               {mandato, dao::Value(static_cast<long long>(cliente)),
                dao::Value(static_cast<long long>(intestato))});
    }
    void movimento(long codice, const char *mandato, long data)
    {
        esegui(
            "INSERT INTO Movimenti (MovCodice, MovMandato, MovData) VALUES (?, ?, ?)",
            {dao::Value(static_cast<long long>(codice)), mandato, dao::Value(static_cast<long long>(data))});
    }
    // Fixes the table and the reference day, leaving the client's choices to vary; ultima asks for
    // the latest date instead of the earliest.
    long data(long cliente, bool marriage, const QString &tipoEC, bool ultima)
    {
        return CalcolaDataMovimentiCliente(gDbDati, "Movimenti", cliente, marriage, tipoEC, ultima, oggi)
            .day();
    }
    // A fixed day keeps the fallback result the same whenever the tests run, and lets a movement
    // be dated after it.
    const vb::Date oggi = vb::Date(giorno(20, 6, 2010));
};

TEST_F(DateMovimentiTest, FileModulo)
{
    // Stands in for the user, so that calls that must stay silent can be told from those that
    // warn.
    testsupport::ScriptedDialogs box;
    EXPECT_EQ(FileModulo("PersClCK", MostraAvviso), "PersClCK.rpt");
    esegui("INSERT INTO Moduli (MdKey, MdFile) VALUES ('PersClCK', 'PersClCK2.rep'), ('Vuoto', NULL)");
    EXPECT_EQ(FileModulo("PersClCK", MostraAvviso), "PersClCK2.rep");
    EXPECT_EQ(FileModulo("L'altro", MostraAvviso), "L'altro.rpt");
    EXPECT_TRUE(box.boxes().empty());

    // A row with a NULL file falls back to the default name as a missing row does, but with a
    // warning; the missing "L'altro" above gave none.
    box.answer(forms::vbOK);
    EXPECT_EQ(FileModulo("Vuoto", MostraAvviso), "Vuoto.rpt");
    box.answer(forms::vbOK);
    // With the table gone the lookup itself fails, and the caller must still get a usable name.
    esegui("DROP TABLE Moduli");
    EXPECT_EQ(FileModulo("PersClCK", MostraAvviso), "PersClCK.rpt");
    ASSERT_EQ(box.boxes().size(), 2u);
    EXPECT_EQ(box.lastBox().prompt, "Tabella dei moduli non aggiornata!");
    EXPECT_EQ(box.lastBox().buttons, forms::vbOKOnly);
}

TEST_F(DateMovimentiTest, IntestatarioECollegato)
{
    // Client 5 holds A from 10/01/2003; he is the linked holder of B (through client 6) from
    // 05/05/2001; his own row of C carries a link, so it counts only with the marriage flag.
    mandato("A", "P1");
    mandato("B", "P2");
    mandato("C", "P1");
    intestatario("A", 5, 0);
    intestatario("B", 6, 5);
    intestatario("C", 5, 6);
    movimento(1, "A", giorno(10, 1, 2003));
    movimento(2, "A", giorno(1, 2, 2004));
    movimento(3, "B", giorno(5, 5, 2001));
    movimento(4, "B", giorno(1, 7, 2003));
    movimento(5, "C", giorno(1, 1, 2000));
    movimento(6, "C", giorno(1, 1, 2009));

    EXPECT_EQ(data(5, false, "", false), giorno(5, 5, 2001));
    // A's 1/2/2004 is later than B's 1/7/2003, so the latest date comes from the own mandate while
    // the earliest came from the linked one.
    EXPECT_EQ(data(5, false, "", true), giorno(1, 2, 2004));
    EXPECT_EQ(data(5, true, "", false), giorno(1, 1, 2000));
    EXPECT_EQ(data(5, true, "", true), giorno(1, 1, 2009));
    EXPECT_EQ(data(5, false, "TUTTO", false), giorno(5, 5, 2001));
    // No movements at all, and no client: today.
    EXPECT_EQ(data(77, false, "", false), oggi.day());
    EXPECT_EQ(data(77, true, "", true), oggi.day());
    // A's holder row has a link of 0, which a search for links to client 0 would match; the answer
    // must still be today.
    EXPECT_EQ(data(0, true, "", true), oggi.day());
}

TEST_F(DateMovimentiTest, SoloCollegatoEDopoOggi)
{
    mandato("B", "P2");
    intestatario("B", 6, 5);
    // Dated after the reference day: starting the search for the minimum from today would wrongly
    // return today.
    movimento(1, "B", giorno(1, 1, 2012));
    // Today is the answer only when neither query finds a date.
    EXPECT_EQ(data(5, false, "", false), giorno(1, 1, 2012));
    // A first movement dated exactly today is a date like any other.
    mandato("A", "P1");
    intestatario("A", 5, 0);
    // If today were read as "nothing found", the linked date in 2012 would win here.
    movimento(2, "A", oggi.day());
    EXPECT_EQ(data(5, false, "", false), oggi.day());
    EXPECT_EQ(data(5, false, "", true), giorno(1, 1, 2012));
}

TEST_F(DateMovimentiTest, TipoDiEstrattoConto)
{
    // D'ORO admits only OBBLIG, hence product P2 and mandate B: the answer is 2002 although A
    // starts in 2001.
    esegui("INSERT INTO TabProdotti (Codice, Categoria) VALUES ('P1', 'AZIONARI'), ('P2', 'OBBLIG')");
    esegui("INSERT INTO TabTipoEC (Codice, Categoria) VALUES ('D''ORO', 'OBBLIG')");
    mandato("A", "P1");
    mandato("B", "P2");
    intestatario("A", 5, 0);
    intestatario("B", 5, 0);
    movimento(1, "A", giorno(1, 1, 2001));
    movimento(2, "B", giorno(1, 1, 2002));
    EXPECT_EQ(data(5, false, "D'ORO", false), giorno(1, 1, 2002));
    // A type with no categories matches no mandate, unlike an empty type, which restricts nothing.
    EXPECT_EQ(data(5, false, "ALTRO", false), oggi.day());

    // DataMovimentiCliente takes the client and the statement type from these globals, so both are
    // set before the call.
    gCodCliente = 5;
    // The spaces must be trimmed before the lookup, or the type would match no category.
    gTipoEC[3] = " D'ORO ";
    EXPECT_EQ(DataMovimentiCliente(3, false).day(), giorno(1, 1, 2002));
    EXPECT_EQ(DataMovimentiCliente(kTuttiITipiEC, false).day(), giorno(1, 1, 2001));
    EXPECT_THROW(DataMovimentiCliente(40, false), std::out_of_range);
}

TEST_F(DateMovimentiTest, DateDelMandato)
{
    // No holder rows are inserted: the mandate's dates come from its movements alone.
    movimento(1, "A'1", giorno(3, 3, 2003));
    movimento(2, "A'1", giorno(4, 4, 2004));
    EXPECT_EQ(CalcolaPrimaDataMandato(gDbDati, "Movimenti", 5, "A'1", oggi).day(), giorno(3, 3, 2003));
    EXPECT_EQ(CalcolaUltimaDataMandato(gDbDati, "Movimenti", "A'1", oggi).day(), giorno(4, 4, 2004));
    EXPECT_EQ(CalcolaPrimaDataMandato(gDbDati, "Movimenti", 5, "VUOTO", oggi).day(), oggi.day());
    EXPECT_EQ(CalcolaUltimaDataMandato(gDbDati, "Movimenti", "VUOTO", oggi).day(), oggi.day());
    // No current client: today without asking.
    EXPECT_EQ(CalcolaPrimaDataMandato(gDbDati, "Movimenti", 0, "A'1", oggi).day(), oggi.day());
    EXPECT_EQ(CalcolaUltimaDataMandato(gDbDati, "Movimenti", "VUOTO", oggi).day(), oggi.day());
    // A table name cannot be bound as a value the way the mandate is, so text that is not a table
    // name must end in an error.
    EXPECT_THROW(CalcolaUltimaDataMandato(gDbDati, "Movimenti; DROP TABLE x", "A", oggi), dao::Error);
}

} // namespace
