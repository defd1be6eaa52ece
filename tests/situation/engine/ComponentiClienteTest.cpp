/*
 * Checks how the members of a client group, of a visit pairing and of a set of co-holders are
 * found and turned into list lines. The group number is read from the front of the client's
 * extended name and then used to look up the members; a pairing starts from its number directly. A
 * chosen co-holder line yields a client code, which goes into the options of the extraction as a
 * filter. The last test follows that path to the end by counting the movement rows the extraction
 * leaves.
 */
#include "LibroSituazione.h"
#include "support/QStringPrinter.h"

#include "situation/engine/ComponentiCliente.h"
#include "situation/engine/MotoreSituazione.h"

#include <gtest/gtest.h>

using namespace nivaro;
using namespace testsituazione;

namespace
{

// Zero stands for "no group", so whatever does not give a positive number ends there.
TEST(Gruppo, NumberIsTheLeadingWholeNumberOfTheExtendedName)
{
    struct Caso {
        const char *nome;
        std::int32_t numero;
    };
    // Leading blanks are skipped and reading stops at the first character that is not a digit, so
    // "12'ROSSI" gives 12 and "1.5" gives 1. A number further along the name is not looked for. A
    // minus sign gives 0, and so does 99999999999, which does not fit 32 bits and is not cut down
    // to a number that would name another group.
    for (const Caso &c : {Caso{"12 ROSSI", 12}, Caso{"  12", 12}, Caso{"7", 7}, Caso{"12'ROSSI", 12},
                          Caso{"ROSSI 12", 0}, Caso{"D'ANGELO", 0}, Caso{"", 0}, Caso{"0 ROSSI", 0},
                          Caso{"-3 ROSSI", 0}, Caso{"99999999999", 0}, Caso{"1.5", 1}}) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(NumeroGruppo(QString::fromLatin1(c.nome)), c.numero);
    }
}

// Holds two clients and four membership rows. Group 12 has clients 2, 1 and 99, the last without a
// client record; group 3 has a member that must stay out of the lists of group 12.
class Membri : public ::testing::Test
{
  protected:
    Membri()
    {
        cliente(1, "ROSSI MARIO", "12 ROSSI", "MILANO", "VIA ROMA 1");
        // Name and town are longer than their list columns, and both contain an apostrophe.
        cliente(2, "D'ANGELO ANNA CON UN NOME MOLTO LUNGO", "12 ROSSI", "REGGIO NELL'EMILIA MOLTO LUNGA", "");
        libro.squadra(12, 2);
        libro.squadra(12, 1);
        libro.squadra(12, 99);
        libro.squadra(3, 4);
    }
    void cliente(long codice, const char *nome, const char *esteso, const char *localita,
                 const char *indirizzo)
    {
        // The values are bound as parameters, so the apostrophes need no doubling.
        libro.db.esegui(
            QStringLiteral("INSERT INTO Clienti (CliCodice, CliRagsoc, CliRagsocEstesa, CliLocalita, "
                           "CliIndirizzo) VALUES (?, ?, ?, ?, ?)"),
            {dao::Value(static_cast<long long>(codice)), QString::fromLatin1(nome),
             QString::fromLatin1(esteso), QString::fromLatin1(localita), QString::fromLatin1(indirizzo)});
    }
    LibroSituazione libro;
};

TEST_F(Membri, GroupListOfTheNumberReadFromTheName)
{
    // The number selects the members, while the text serves the title alone, where it appears
    // trimmed.
    const ElencoMembri e = ComponentiGruppo(libro.db.dati(), NumeroGruppo(QStringLiteral("12 ROSSI")),
                                            QStringLiteral(" 12 ROSSI "));
    EXPECT_TRUE(e.gruppo);
    EXPECT_EQ(e.titolo, QStringLiteral("ELENCO CLIENTI COMPONENTI IL GRUPPO N. 12 ROSSI"));
    // The lines have fixed columns: the code right-aligned in 6 characters, the name cut or padded
    // to 30, then town and address at 22 each. A member without a client record keeps its line,
    // with a notice in the name column, so the list still shows the stored code.
    EXPECT_EQ(
        e.righe,
        (QStringList{
            QStringLiteral(
                "     2 D'ANGELO ANNA CON UN NOME MOLT REGGIO NELL'EMILIA MOL                       "),
            QStringLiteral(
                "     1 ROSSI MARIO                    MILANO                 VIA ROMA 1            "),
            QStringLiteral(
                "    99 *** CODICE INESISTENTE ***                                                  ")}));
    EXPECT_TRUE(ComponentiGruppo(libro.db.dati(), 5, QStringLiteral("5 NESSUNO")).righe.isEmpty());
    // A name with an apostrophe reaches no SQL text.
    EXPECT_TRUE(ComponentiGruppo(libro.db.dati(), NumeroGruppo(QStringLiteral("D'ANGELO")),
                                 QStringLiteral("D'ANGELO"))
                    .righe.isEmpty());
    // Listing must leave the memberships as they were: the four rows of the fixture.
    EXPECT_EQ(libro.conta(QStringLiteral("SELECT Count(*) FROM Squadre")), 4);
}

TEST_F(Membri, VisitPairing)
{
    libro.db.esegui(QStringLiteral("INSERT INTO AbbVisite (Abbinamento, AbbCliente) VALUES (5, 1)"));
    const ElencoMembri e = ComponentiAbbinamento(libro.db.dati(), 5);
    // The same list type serves both kinds; this flag and the title tell a pairing from a group.
    EXPECT_FALSE(e.gruppo);
    EXPECT_EQ(e.titolo, QStringLiteral("ELENCO CLIENTI ABBINATI PER LE VISITE: N. 5"));
    // A fatal check, because the next line reads element 0.
    ASSERT_EQ(e.righe.size(), 1);
    EXPECT_TRUE(e.righe[0].startsWith(QStringLiteral(
        "     1 ROSSI MARIO                    MILANO                 VIA ROMA 1            ")));
    EXPECT_TRUE(ComponentiAbbinamento(libro.db.dati(), 6).righe.isEmpty());
}

TEST(Cointestatari, ALineSetsTheFilterAndRebuildsOnlyForAnotherClient)
{
    // The code comes with the line, whole: the text only shows it, cut to nothing.
    struct Caso {
        std::int32_t codiceRiga;
        const char *riga;
        bool valida;
        const char *nome;
        bool ricostruire;
    };
    for (const Caso &c : {Caso{2, "     2 - BIANCHI LUCA", true, "BIANCHI LUCA", true},
                          Caso{1, "     1 - ROSSI MARIO", true, "ROSSI MARIO", false},
                          Caso{123456, "123456 - VERDI", true, "VERDI", true},
                          Caso{1234567, "1234567 - VERDI SECONDO", true, "VERDI SECONDO", true},
                          Caso{999999998, "999999998 - NERI", true, "NERI", true},
                          Caso{0, "       ", false, "", false}, Caso{0, "", false, "", false}}) {
        SCOPED_TRACE(c.riga);
        const SceltaSquadra s = ScegliSquadra(c.codiceRiga, QString::fromLatin1(c.riga), 1);
        EXPECT_EQ(s.valida, c.valida);
        EXPECT_EQ(s.codice, c.valida ? c.codiceRiga : 0);
        EXPECT_EQ(s.nome, QString::fromLatin1(c.nome));
        EXPECT_EQ(s.ricostruire, c.ricostruire);
    }
}

// With the co-holder chosen, the extraction keeps only the mandates both clients hold.
TEST(Cointestatari, FilterKeepsTheMandatesHeldByBoth)
{
    // Both mandates have the same product and one payment each. The second holder on INSIEME is
    // the difference that matters, so the filter alone can explain why SOLO is missing.
    LibroSituazione libro;
    libro.categoria(QStringLiteral("AZIONARI"), QStringLiteral("1"));
    libro.prodotto(QStringLiteral("FONDO"));
    libro.indice(QStringLiteral("FONDO"), D, 10);
    libro.mandato(QStringLiteral("SOLO"), QStringLiteral("FONDO"));
    libro.mandato(QStringLiteral("INSIEME"), QStringLiteral("FONDO"));
    libro.cointestatario(QStringLiteral("INSIEME"), 2);
    libro.versamento(QStringLiteral("SOLO"), D + 1, 10, 1);
    libro.versamento(QStringLiteral("INSIEME"), D + 2, 10, 1);
    OpzioniSituazione o = libro.opzioni();
    const SceltaSquadra s = ScegliSquadra(2, QStringLiteral("     2 - BIANCHI"), 1);
    // The filter has to be in the options before the engine is built from them.
    o.filtroSquadra = s.codice;
    MotoreSituazione m(o);
    ASSERT_TRUE(m.EstraiMovimentiCliente());
    EXPECT_EQ(libro.conta(QStringLiteral("SELECT Count(*) FROM MovCliente WHERE MovMandato = 'INSIEME'")), 1);
    EXPECT_EQ(libro.conta(QStringLiteral("SELECT Count(*) FROM MovCliente WHERE MovMandato = 'SOLO'")), 0);
}

} // namespace
