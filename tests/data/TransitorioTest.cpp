#include "data/Transitorio.h"
#include "AmbienteDati.h"

#include <set>

using namespace nivaro;
using testdati::giorno;

namespace
{

// Client 5 holds A and D (own rows) and C (his own row carries a link to 6); he is the linked
// holder of B, held by 6. Client 6 holds A too, so A is the one mandate client 5 shares with the
// group code 6, and A's movements are reached through two holder rows.
class TransitorioTest : public testdati::AmbienteDati
{
  protected:
    void SetUp() override
    {
        AmbienteDati::SetUp();
        esegui("INSERT INTO TabProdotti (Codice, Categoria) VALUES ('P1', 'AZIONARI'), ('P2', 'OBBLIG')");
        esegui("INSERT INTO TabTipoEC (Codice, Categoria) VALUES ('L''ORO', 'OBBLIG')");
        esegui("INSERT INTO Mandati (ManMandato, ManProdotto) VALUES ('A', 'P1'), ('B', 'P2'), ('C', 'P2'), "
               "('D', 'P1')");
        esegui("INSERT INTO Cointestatari (CoMandato, CoCliente, CoIntestato) VALUES"
               " ('A', 5, 0), ('A', 6, 0), ('B', 6, 5), ('C', 5, 6), ('D', 5, 0)");
        int codice = 1;
        for (const char *m : {"A", "B", "C", "D"})
            for (long d : {giorno(1, 1, 2005), giorno(31, 12, 2005), giorno(1, 1, 2006)})
                esegui(
                    "INSERT INTO Movimenti (MovCodice, MovMandato, MovData, MovImporto) VALUES (?, ?, ?, "
                    "100)",
                    {dao::Value(static_cast<long long>(codice++)), m, dao::Value(static_cast<long long>(d))});
        apri();
        gTabMovTemp = "MovCliente";
        gCodCliente = 5;
        gTipoEC[2] = "L'ORO";
        gTipoEC[3] = "TUTTO";
    }

    // The mandates of the copied movements, one letter per row.
    QString mandati()
    {
        QString s;
        dao::Recordset rs = gDbWork.openRecordset(
            "SELECT MovMandato FROM MovCliente ORDER BY MovMandato, MovCodice", dao::RecordsetType::Snapshot);
        for (; !rs.eof(); rs.moveNext())
            s += rs.field(0).toString();
        return s;
    }
};

TEST_F(TransitorioTest, GruppoEMarriage)
{
    esegui("INSERT INTO Cointestatari (CoMandato, CoCliente, CoIntestato) VALUES ('D', 7, 0)");
    const struct {
        const char *nome;
        long squadra;
        int marriage;
        const char *atteso;
    } casi[] = {
        // Two movements of 2005 per mandate; D is held by 5 but not by the group 6.
        {"senza gruppo, senza marriage", 0, 0, "AABBDD"},
        {"senza gruppo, con marriage", 0, 1, "AABBCCDD"},
        {"gruppo, senza marriage", 6, 0, "AA"},
        {"gruppo, con marriage", 6, 1, "AA"},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        gCodSquadra = c.squadra;
        EXPECT_EQ(CreaTransitorio(1, c.marriage, giorno(1, 1, 2005), giorno(31, 12, 2005)), 0);
        EXPECT_EQ(mandati(), c.atteso);
    }
}

TEST_F(TransitorioTest, TipoDiEstrattoContoConApostrofo)
{
    EXPECT_EQ(CreaTransitorio(1, 1, giorno(1, 1, 2005), giorno(1, 1, 2006), 2), 0);
    EXPECT_EQ(mandati(), "BBBCCC");
    EXPECT_EQ(CreaTransitorio(1, 0, giorno(1, 1, 2005), giorno(1, 1, 2006), 3), 0);
    EXPECT_EQ(mandati(), "AAABBBDDD");
    EXPECT_THROW(CreaTransitorio(1, 0, 1, 2, 16), std::out_of_range);
}

TEST_F(TransitorioTest, MovimentoRaggiuntoDueVolteEAccodamento)
{
    // With the group, A's movement comes through both holder rows of A: it is copied once.
    RichiestaTransitorio r{"MovCliente",       "Movimenti",        5, 6, true, true,
                           giorno(1, 1, 2005), giorno(1, 1, 2005), ""};
    const EsitoTransitorio e = CalcolaTransitorio(gDbWork, r);
    EXPECT_EQ(mandati(), "A");
    EXPECT_EQ(e.copiati, 1);
    EXPECT_EQ(e.saltati, 1);

    // Without emptying, a later call adds to what is there.
    EXPECT_EQ(CreaTransitorio(0, 0, giorno(1, 1, 2006), giorno(1, 1, 2006)), 0);
    EXPECT_EQ(mandati(), "AABD");
}

TEST_F(TransitorioTest, DalDopoAlSvuotaSoltanto)
{
    EXPECT_EQ(CreaTransitorio(1, 0, giorno(1, 1, 2005), giorno(1, 1, 2006)), 0);
    ASSERT_FALSE(mandati().isEmpty());
    EXPECT_EQ(CreaTransitorio(1, 0, giorno(1, 1, 2006), giorno(1, 1, 2005)), 0);
    EXPECT_TRUE(mandati().isEmpty());
}

TEST_F(TransitorioTest, ErroreRiportatoConIlNomeDellaTabella)
{
    testsupport::ScriptedDialogs box;
    box.answer(forms::vbOK);
    esegui("DROP TABLE dati.Movimenti_AZ");
    gTabMovimenti = "Movimenti_AZ";
    EXPECT_EQ(CreaTransitorio(1, 0, 1, 99999), 1);
    ASSERT_EQ(box.boxes().size(), 1u);
    EXPECT_EQ(box.lastBox().prompt, "ERRORE NELLA GENERAZIONE DEL TRANSITORIO: MovCliente");
    EXPECT_EQ(box.lastBox().buttons, forms::vbOKOnly);

    // A work table outside the fixed list is refused before any SQL runs.
    box.answer(forms::vbOK);
    gTabMovimenti = "Movimenti";
    gTabMovTemp = "Clienti";
    EXPECT_EQ(CreaTransitorio(1, 0, 1, 99999), 1);
    EXPECT_EQ(box.lastBox().prompt, "ERRORE NELLA GENERAZIONE DEL TRANSITORIO: Clienti");
    EXPECT_GT(conta("SELECT COUNT(*) FROM Clienti") + 1, 0);
}

} // namespace
