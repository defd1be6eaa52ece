// The client name search: prefix or whole name, closed clients, literal wildcards, sort choices.
#include "clients/engine/RicercaNomi.h"
#include "support/Installazione.h"
#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

using namespace nivaro::clienti;

namespace
{

// Runs the client name search on rows that each test inserts for itself. The helper cliente adds a
// client, and codici passes a typed name to CercaNomi and returns the codes in the order found, so
// the expected lists check match and sort together. A name shorter than kLarghezzaNome is searched
// as a prefix, one of full width must match whole, and closed clients are listed only on request.
// The last tests cover a search that fails and the cutting of a display name down to the part to
// search.
class RicercaNomiTest : public ::testing::Test
{
  protected:
    // The pairing is ten times the code, so a result that mixed up the two columns would show.
    void cliente(int codice, const QString &ragsoc, const QString &categoria = QStringLiteral("A"),
                 const QString &indirizzo = QStringLiteral("VIA ROMA"),
                 const QString &localita = QStringLiteral("MILANO"), const QString &estesa = QString())
    {
        db.esegui(QStringLiteral("INSERT INTO Clienti (CliCodice, CliRagsoc, CliRagsocEstesa, CliIndirizzo, "
                                 "CliLocalita, CliCategoria, CliAbbinamento) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                  {codice, ragsoc, estesa, indirizzo, localita, categoria, codice * 10});
    }
    std::vector<int> codici(const QString &nome, bool ancheChiusi = false, OrdineNomi ordine = {})
    {
        const EsitoRicercaNomi esito = CercaNomi(db.dati(), nome, ancheChiusi, ordine);
        EXPECT_TRUE(esito.riuscita) << esito.errore.toStdString();
        std::vector<int> r;
        for (const ClienteNome &c : esito.clienti)
            r.push_back(c.codice);
        return r;
    }
    testsupport::Installazione db{testsupport::OpzioniInstallazione::soloDatabase()};
};

const QString kNome35 = QStringLiteral("ROSSI MARIO E FIGLI SRL DI MILANO X"); // 35 characters

TEST_F(RicercaNomiTest, CasiDiRicerca)
{
    // The full-width cases rest on this length: with another width kNome35 would no longer sit
    // exactly on the limit between prefix and whole name.
    ASSERT_EQ(kNome35.size(), kLarghezzaNome);
    cliente(1, QStringLiteral("ROSSI MARIO"));
    cliente(2, QStringLiteral("ROSSINI LUCA"));
    cliente(3, QStringLiteral("ROSSO ANNA"));
    cliente(4, kNome35);
    // The first 34 characters end with the blank before the X, so this name is a prefix of client
    // 4's and sorts just ahead of it.
    cliente(5, kNome35.left(34));
    cliente(6, QStringLiteral("ROSSI CHIUSO"), kCategoriaChiuso);
    cliente(7, QStringLiteral("D'ANGELO PIA"));
    cliente(8, QStringLiteral("ÈRRE SNC"));
    cliente(9, QStringLiteral("NICOLÒ BRUNO"));
    cliente(10, QStringLiteral("50% SOCI"));
    cliente(11, QStringLiteral("500 SOCI"));
    cliente(12, QStringLiteral("A_B SPA"));
    cliente(13, QStringLiteral("AXB SPA"));
    cliente(14, QStringLiteral("NICOLOSI"), QString());
    // Makes the category a real NULL, however the null string above was bound. The "NICOL" case
    // then shows that such a client counts as open.
    db.esegui(QStringLiteral("UPDATE Clienti SET CliCategoria = NULL WHERE CliCodice = 14"));
    cliente(15, QStringLiteral("\"VIRGOLETTE\" SAS"));

    // Results come by name: for "ROSSI" the shorter ROSSI MARIO precedes the two long names, and
    // ROSSINI is last because a blank sorts before I. NICOLOSI precedes NICOLÒ since the accented
    // letter sorts after the plain O. A name of blanks finds nothing instead of everyone.
    struct Caso {
        const char *nome;
        bool ancheChiusi;
        std::vector<int> attesi;
    } casi[] = {
        {"ROSSI", false, {1, 5, 4, 2}},                        // prefix, closed hidden
        {"ROSSI", true, {6, 1, 5, 4, 2}},                      // closed shown
        {"rossi m", false, {1, 5, 4}},                         // letter case does not matter
        {"ROSSI MARIO E FIGLI SRL DI MILANO X", false, {4}},   // full width: that name alone
        {"ROSSI MARIO E FIGLI SRL DI MILANO ", false, {5, 4}}, // one short: still a prefix
        {"ROSSI MARIO >LA DITTA", false, {1, 5, 4}},           // display name: searched by the name
        {"D'ANGELO", false, {7}},                              // apostrophe
        {"ÈRRE", false, {8}},                                  // accented capital first
        {"NICOL", false, {14, 9}}, // accented letter after the prefix; no category
        {"50%", false, {10}},      // "%" typed is no wildcard
        {"A_B", false, {12}},      // "_" typed is no wildcard
        {"\"VIRG", false, {15}},   // a double quote is just a character
        {"ZETA", false, {}},
        {"   ", false, {}},
    };
    for (const Caso &c : casi)
        EXPECT_EQ(codici(QString::fromUtf8(c.nome), c.ancheChiusi), c.attesi) << c.nome;
}

TEST_F(RicercaNomiTest, UnPrefissoTrovaQualunqueCarattereLoSegua)
{
    // The names put unusual characters right after a prefix, where an upper bound chosen too low
    // would lose them. U+FFFD comes before the emoji in the results, which is code point order;
    // comparing UTF-16 units would swap them.
    cliente(1, QStringLiteral("ROSSI😀"));
    cliente(2, QStringLiteral("ROSSI\uFFFD"));
    cliente(3, QStringLiteral("ROSSZA"));
    cliente(4, QStringLiteral("ROSS{"));
    cliente(5, QStringLiteral("ROSSIA"));
    cliente(6, QStringLiteral("ROSSJ"));
    cliente(7, QStringLiteral("AB@X"));
    cliente(8, QStringLiteral("AB[X"));
    // The prefix must not reach its neighbours either: "{" directly follows "z" in ASCII, yet
    // "rossz" finds ROSSZA and not "ROSS{", and "AB@" leaves "AB[X" out.
    const struct {
        const char *nome;
        std::vector<int> attesi;
    } casi[] = {
        {"ROSSI", {5, 2, 1}}, {"rossz", {3}}, {"ROSS", {5, 2, 1, 6, 3, 4}}, {"ROSSI😀", {1}},
        {"ROSS{", {4}},       {"AB@", {7}}, // the character after "@" is a capital, which the index reads as
                                            // small
    };
    for (const auto &c : casi)
        EXPECT_EQ(codici(QString::fromUtf8(c.nome)), c.attesi) << c.nome;
}

TEST_F(RicercaNomiTest, RigheEOrdini)
{
    // Name, address, locality and extended name each put the three clients in a different order,
    // so a sort on the wrong column shows in the codes.
    cliente(1, QStringLiteral("BIANCHI ANNA"), QStringLiteral("A"), QStringLiteral("VIA C"),
            QStringLiteral("ROMA"), QStringLiteral("EREDI"));
    cliente(2, QStringLiteral("BIANCHI BRUNO"), kCategoriaChiuso, QStringLiteral("VIA A"),
            QStringLiteral("TORINO"));
    cliente(3, QStringLiteral("BIANCHI CARLO"), QStringLiteral("B"), QStringLiteral("VIA B"),
            QStringLiteral("BARI"), QStringLiteral("ZETA"));

    const EsitoRicercaNomi esito = CercaNomi(db.dati(), QStringLiteral("BIANCHI"), true, {});
    // Fatal on purpose, because the lines below index into the list.
    ASSERT_EQ(esito.clienti.size(), 3u);
    const ClienteNome &c = esito.clienti[0];
    EXPECT_EQ(c.codice, 1);
    EXPECT_EQ(c.ragsocEstesa, "EREDI");
    EXPECT_EQ(c.indirizzo, "VIA C");
    EXPECT_EQ(c.localita, "ROMA");
    EXPECT_EQ(c.abbinamento, 10);
    EXPECT_FALSE(c.chiuso());
    EXPECT_TRUE(esito.clienti[1].chiuso());

    // The first number picks the column, the second the direction, 1 ascending and 2 descending.
    // Column 2 is the address: VIA A, VIA B, VIA C gives 2, 3, 1. Column 4 descending gives ZETA,
    // EREDI, then the client with no extended name. With column 0 the direction has no effect and
    // the order is the default one.
    struct Caso {
        OrdineNomi ordine;
        std::vector<int> attesi;
    } casi[] = {
        {{1, 1}, {1, 2, 3}}, {{1, 2}, {3, 2, 1}}, {{2, 1}, {2, 3, 1}}, {{2, 2}, {1, 3, 2}},
        {{3, 1}, {3, 1, 2}}, {{3, 2}, {2, 1, 3}}, {{4, 2}, {3, 1, 2}}, {{5, 1}, {1, 3, 2}},
        {{5, 2}, {2, 3, 1}}, {{0, 2}, {1, 2, 3}},
    };
    for (const Caso &k : casi)
        EXPECT_EQ(codici(QStringLiteral("BIANCHI"), true, k.ordine), k.attesi)
            << int(k.ordine.colonna) << "/" << int(k.ordine.pulsante);
}

TEST_F(RicercaNomiTest, UnaRicercaCheNonRiesceLoDice)
{
    // The failed query must be reported in the result with its text and an empty list; an
    // exception leaving CercaNomi would fail the test.
    db.esegui(QStringLiteral("DROP TABLE Clienti"));
    const EsitoRicercaNomi esito = CercaNomi(db.dati(), QStringLiteral("ROSSI"), false, {});
    EXPECT_FALSE(esito.riuscita);
    EXPECT_FALSE(esito.errore.isEmpty());
    EXPECT_TRUE(esito.clienti.empty());
}

// The cut needs a blank before the ">", and that blank goes too. In "ROSSI>X" the sign is part of
// the name, which stays whole.
TEST(NomeDaCercare, TagliaIlNomeEsteso)
{
    EXPECT_EQ(NomeDaCercare(QStringLiteral("ROSSI >EREDI")), "ROSSI");
    EXPECT_EQ(NomeDaCercare(QStringLiteral("ROSSI>X")), "ROSSI>X");
    EXPECT_EQ(NomeDaCercare(QStringLiteral("ROSSI")), "ROSSI");
}

} // namespace
