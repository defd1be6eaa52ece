// The list of personalised clients: rebuild, filter, count, moves and positions.
#include "check/engine/ElencoClienti.h"
#include "LibroControllo.h"
#include "support/AltroOperatore.h"
#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

using namespace nivaro;
using namespace nivaro::check;

namespace
{

// A client enters the list when he has both a row in Clienti and limits, and several keys still
// make one client. A row already lying in the list does not keep him there.
TEST(ElencoClienti, RicreaUnaRigaPerClientePersonalizzato)
{
    testcheck::LibroControllo l;
    l.cliente(1, QStringLiteral("ROSSI"));
    l.cliente(2, QStringLiteral("BIANCHI"));
    l.cliente(3, QStringLiteral("VERDI"));
    l.limiti(1, QStringLiteral("MA1"), 0, 1);
    l.limiti(1, QStringLiteral("   z"), 0, 1);
    l.limiti(2, QStringLiteral("   z"), 0, 1);
    l.limiti(9, QStringLiteral("   z"), 0, 1); // no such client
    // Client 3 has no limits, so this row put straight into the list is stale and the rebuild has
    // to remove it.
    l.db.esegui(QStringLiteral("INSERT INTO CliCkPersCli (CliCodice, CliCheck) VALUES (3, 'C')"));
    RicreaElencoClienti(l.db.work());
    // The five flags and the check mark start as one blank each, not Null; the six totals start
    // without a value, so they print as dashes and not as 0.00.
    EXPECT_EQ(l.rigaElenco(1), " | | | | | |-|-|-|-|-|-");
    EXPECT_EQ(l.rigaElenco(2), " | | | | | |-|-|-|-|-|-");
    EXPECT_EQ(l.rigaElenco(3), "(assente)");
    EXPECT_EQ(l.rigaElenco(9), "(assente)");
}

// Another operator deletes client 5 and gives his code to a new client: this operator's list, in
// his own file, still holds the row it listed (old name, out of limits, old balance). That row is
// shown, moved through and counted nowhere; the rebuild lists the client as he is. Nor is a row an
// earlier version listed without the client's identity (client 7's): it names a code only.
TEST(ElencoClienti, UnClienteCancellatoDaUnAltroNonSiMostraSottoIlSuoCodice)
{
    testcheck::LibroControllo l;
    l.cliente(5, QStringLiteral("ROSSI"));
    l.cliente(6, QStringLiteral("BIANCHI"));
    l.cliente(7, QStringLiteral("VERDI"));
    for (long c : {5, 6, 7})
        l.limiti(c, QStringLiteral("   z"), 0, 1);
    // Built once, before the changes below, and not again: the rest of the test reads rows that
    // have gone stale on purpose.
    RicreaElencoClienti(l.db.work());
    // With the M, a stale row that slipped through would show in the filtered list and in the
    // count beyond limits too, not just in the plain list.
    l.db.esegui(QStringLiteral("UPDATE CliCkPersCli SET CliOut0 = 'M', CliSaldo = 1000 WHERE CliCodice = 5"));
    // CliRiga ties the list row to the client's rowid in Clienti, as the insert in the next test
    // fills it. With Null the code alone is left, and a matching code is not enough to show the
    // row.
    l.db.esegui(QStringLiteral("UPDATE CliCkPersCli SET CliOut0 = 'M', CliRiga = NULL WHERE CliCodice = 7"));
    auto altro = testsupport::AltroOperatoreSu(l.db, {[](dao::Workspace &ws) {
                                                   dao::Transaction t(ws);
                                                   // The old client's limits and his row go, and the
                                                   // new client 5 comes in, under one commit. He shares
                                                   // the code and nothing else, and he gets no limits.
                                                   for (const char *sql :
                                                        {"DELETE FROM PersPortafoglio WHERE PpCliente = 5",
                                                         "DELETE FROM Clienti WHERE CliCodice = 5",
                                                         "INSERT INTO Clienti (CliCodice, CliRagsoc) VALUES "
                                                         "(5, 'VERDI')"})
                                                       ws.dati().execute(QString::fromLatin1(sql));
                                                   t.commit();
                                               }});
    l.db.riapri();
    // An empty text means the other operator's job went through. ASSERT ends the test otherwise,
    // since the checks below would run on unchanged clients.
    ASSERT_EQ(altro->esegui(0), QString());
    // Place i of the array switches on the flag CliOut i: here the first three are looked at and
    // the last two ignored.
    const std::array<bool, 5> spunte{true, true, true, false, false};
    // Keeps the codes in the order read, so the comparisons below check the order as well.
    const auto codici = [&l](const QString &testo) {
        std::vector<int> c;
        for (const VoceElenco &v : leggiElenco(l.db.work(), testo))
            c.push_back(v.codice);
        return c;
    };
    EXPECT_EQ(codici(TestoElencoClienti()), std::vector<int>{6});
    EXPECT_EQ(codici(FiltraElencoClienti(false, spunte, "CliCodice", true)), std::vector<int>{6});
    // Client 6 has the one valid row and his flags are blank after the rebuild, so nothing is left
    // even though the rows of 5 and 7 carry an M.
    EXPECT_TRUE(codici(FiltraElencoClienti(true, spunte, "CliCodice", true)).empty());
    const ConteggioClienti conto = ContaClienti(l.db.work(), spunte);
    EXPECT_EQ(conto.numeroClienti, 1);
    EXPECT_EQ(conto.fuoriLimiti, 0);
}

// "Solo oltre i limiti" lists exactly the clients the count calls beyond limits.
TEST(ElencoClienti, SoloOltreILimitiComeIlConteggio)
{
    testcheck::LibroControllo l;
    // Client 1 has no flag set, the others one each: 2 in place 0, 3 in place 2, 4 in place 3, 5
    // in place 4. The empty text in client 5's place 0 has to read like a blank, or he would
    // appear in the first selection too.
    struct Riga {
        int codice;
        const char *fuori[5];
    } righe[] = {
        {1, {" ", " ", " ", " ", " "}}, {2, {"M", " ", " ", " ", " "}}, {3, {" ", " ", "S", " ", " "}},
        {4, {" ", " ", " ", "M", " "}}, {5, {"", " ", " ", " ", "G"}},
    };
    for (const Riga &r : righe) {
        l.cliente(r.codice, QStringLiteral("CLIENTE %1").arg(r.codice));
        // The SELECT supplies the rowid of the client just added, without which the list would not
        // show him. The code is passed twice, first as the value of CliCodice and last for the
        // WHERE.
        l.db.esegui(
            QStringLiteral(
                "INSERT INTO CliCkPersCli (CliCodice, CliOut0, CliOut1, CliOut2, CliOut3, CliOut4, "
                "CliCheck, CliRiga) SELECT ?, ?, ?, ?, ?, ?, 'C', rowid FROM Clienti WHERE CliCodice = ?"),
            {r.codice, r.fuori[0], r.fuori[1], r.fuori[2], r.fuori[3], r.fuori[4], r.codice});
    }
    const std::array<bool, 5> senzaAllocation{true, true, true, false, false};
    const std::array<bool, 5> conAllocation{true, true, true, true, true};
    const std::array<bool, 5> soloSaldo{false, false, true, false, false};
    // The same five rows under three selections: flags 0 to 2 catch clients 2 and 3, the last two
    // flags add 4 and 5, and flag 2 alone leaves 3.
    for (const auto &[spunte, attesi] : {std::pair{senzaAllocation, std::vector<int>{2, 3}},
                                         std::pair{conAllocation, std::vector<int>{2, 3, 4, 5}},
                                         std::pair{soloSaldo, std::vector<int>{3}}}) {
        const auto elenco = leggiElenco(l.db.work(), FiltraElencoClienti(true, spunte, "CliCodice", true));
        std::vector<int> codici;
        for (const VoceElenco &v : elenco)
            codici.push_back(v.codice);
        EXPECT_EQ(codici, attesi);
        EXPECT_EQ(ContaClienti(l.db.work(), spunte).fuoriLimiti, int(attesi.size()));
    }
    // With the filter off and the order descending the highest code comes first, although none of
    // the flags looked at is set for client 5.
    EXPECT_EQ(leggiElenco(l.db.work(), FiltraElencoClienti(false, senzaAllocation, "CliCodice", false))
                  .front()
                  .codice,
              5);
    // A sort field outside the grid's columns is not taken into the text.
    EXPECT_TRUE(FiltraElencoClienti(false, senzaAllocation, "1; DROP TABLE x", true)
                    .endsWith("ORDER BY CliCodice ASC"));
}

// Builds a list in memory, without a database: codes run from 10, the given text goes into flag 0
// and the other flags stay blank.
std::vector<VoceElenco> elenco(std::initializer_list<const char *> fuori)
{
    std::vector<VoceElenco> e;
    std::int32_t codice = 10;
    for (const char *f : fuori) {
        VoceElenco v;
        v.codice = codice++;
        for (auto &x : v.fuori)
            x = QStringLiteral(" ");
        v.fuori[0] = QString::fromLatin1(f);
        e.push_back(v);
    }
    return e;
}

TEST(ElencoClienti, MovimentiNellElenco)
{
    // These rules stop on clients with a flag set among the first three; tutti differs in
    // soloOltre alone and so stops on any row.
    RegoleSalto salta;
    salta.soloOltre = true;
    salta.modoElenco = true;
    salta.controllaSu = {true, true, true, false, false};
    RegoleSalto tutti = salta;
    tutti.soloOltre = false;
    // Places 1 and 3 are beyond limits; places given and expected below count from 0.
    const auto e = elenco({" ", "M", " ", "M", " "});
    // With nobody to stop on, the search ends after one round on the row it reached first: from 0,
    // + gives 1 and - wraps to 2.
    const auto nessuno = elenco({" ", " ", " "});
    // P goes to the first row, U to the last, + and - move one step and wrap around, = stays.
    // Under salta a blank row is passed over in the direction of travel: P goes on from 0 to 1, U
    // back from 4 to 3, and - from 1 goes by 0 and 4 to 3.
    struct Caso {
        const char *nome;
        // A reference, like regole: the lists and rules above have to outlive the table.
        const std::vector<VoceElenco> &elenco;
        std::size_t da;
        char direzione;
        // When false there is no client to step away from, so + from place 2 gives 2 itself, not
        // 3.
        bool corrente;
        const RegoleSalto &regole;
        std::size_t atteso;
    } casi[] = {
        {.nome = "primo",
         .elenco = e,
         .da = 3,
         .direzione = 'P',
         .corrente = true,
         .regole = tutti,
         .atteso = 0},
        {.nome = "ultimo",
         .elenco = e,
         .da = 0,
         .direzione = 'U',
         .corrente = true,
         .regole = tutti,
         .atteso = 4},
        {.nome = "successivo oltre l'ultimo",
         .elenco = e,
         .da = 4,
         .direzione = '+',
         .corrente = true,
         .regole = tutti,
         .atteso = 0},
        {.nome = "precedente prima del primo",
         .elenco = e,
         .da = 0,
         .direzione = '-',
         .corrente = true,
         .regole = tutti,
         .atteso = 4},
        {.nome = "successivo senza cliente corrente",
         .elenco = e,
         .da = 2,
         .direzione = '+',
         .corrente = false,
         .regole = tutti,
         .atteso = 2},
        {.nome = "primo saltando avanti",
         .elenco = e,
         .da = 3,
         .direzione = 'P',
         .corrente = true,
         .regole = salta,
         .atteso = 1},
        {.nome = "ultimo saltando indietro",
         .elenco = e,
         .da = 0,
         .direzione = 'U',
         .corrente = true,
         .regole = salta,
         .atteso = 3},
        {.nome = "successivo saltando",
         .elenco = e,
         .da = 1,
         .direzione = '+',
         .corrente = true,
         .regole = salta,
         .atteso = 3},
        {.nome = "precedente saltando",
         .elenco = e,
         .da = 1,
         .direzione = '-',
         .corrente = true,
         .regole = salta,
         .atteso = 3},
        {.nome = "uguale non salta",
         .elenco = e,
         .da = 2,
         .direzione = '=',
         .corrente = true,
         .regole = salta,
         .atteso = 2},
        {.nome = "nessuno da fermarsi: un giro e resta il primo raggiunto",
         .elenco = nessuno,
         .da = 0,
         .direzione = '+',
         .corrente = true,
         .regole = salta,
         .atteso = 1},
        {.nome = "nessuno, all'indietro",
         .elenco = nessuno,
         .da = 0,
         .direzione = '-',
         .corrente = true,
         .regole = salta,
         .atteso = 2},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        const auto p = MuoviElenco(c.elenco, c.da, QLatin1Char(c.direzione), c.corrente, c.regole);
        ASSERT_TRUE(p.has_value());
        EXPECT_EQ(*p, c.atteso);
    }
    // Changed data turn the skipping off: from 1 the move ends on 2, a blank row, where salta
    // alone goes on to 3.
    RegoleSalto modificati = salta;
    modificati.datiModificati = true;
    EXPECT_EQ(MuoviElenco(e, 1, QLatin1Char('+'), true, modificati), std::optional<std::size_t>(2));
    // An empty list gives an empty optional rather than 0, which would be a valid place.
    EXPECT_FALSE(MuoviElenco({}, 0, QLatin1Char('P'), false, salta).has_value());
}

// Places here count from 1, unlike those of MuoviElenco: code 11, at index 1, gives 2. Code 0
// gives 0, and an unknown code the place after the last row, 3 + 1 = 4.
TEST(ElencoClienti, PosizioneCliente)
{
    const auto e = elenco({" ", " ", " "}); // codes 10, 11, 12
    EXPECT_EQ(PosizioneCliente(e, 11, 3), 2);
    EXPECT_EQ(PosizioneCliente(e, 0, 3), 0);
    EXPECT_EQ(PosizioneCliente(e, 99, 3), 4);
    EXPECT_EQ(PosizioneCliente(e, 99, 5), 4); // the shown list is shorter than the table
    // A client found in the list keeps his own place even when the third argument is lower: index
    // 2 gives 3 with a count of 2.
    EXPECT_EQ(PosizioneCliente(e, 12, 2), 3);
}

} // namespace
