// Pairing and grouping clients while another operator works on the same book, as two processes:
// the question about a client already paired or grouped holds no file, so the other operator's
// saves go on while it waits, and a pair or group he gave the client meanwhile is asked about
// before it is left.
#include "data/AmbienteDati.h"
#include "support/AltroOperatore.h"
#include "support/Libro.h"
#include "support/QStringPrinter.h"
#include "visits/engine/Abbinamenti.h"

#include <functional>
#include <memory>

using namespace nivaro;
using visite::Esito;

namespace
{

enum Passo { CambiaNome, Abbina2Al9, RaggruppaI2Nel9, Cancella4 };

class DueOperatoriAbbinamentiTest : public testdati::AmbienteDati
{
  protected:
    void SetUp() override
    {
        AmbienteDati::SetUp();
        const auto scrive = [](const char *sql) { return testsupport::ScriveSql(dao::Role::Dati, sql); };
        altro = testsupport::AltroOperatoreSu(
            *fx, {
                     scrive("UPDATE Clienti SET CliRagsoc = 'DALL''ALTRO' WHERE CliCodice = 3"),
                     scrive("UPDATE AbbVisite SET Abbinamento = 9 WHERE AbbCliente = 2"),
                     scrive("UPDATE Squadre SET Squadra = 9 WHERE Cliente = 2"),
                     scrive("DELETE FROM Clienti WHERE CliCodice = 4"),
                 });
        apri();
        for (long c : {1L, 2L, 3L, 4L})
            libro.cliente(c, QStringLiteral("CLIENTE %1").arg(c));
        esegui("INSERT INTO AbbVisite (Abbinamento, AbbCliente) VALUES (5, 2), (5, 4)");
        esegui("INSERT INTO Squadre (Squadra, Cliente) VALUES (5, 2), (5, 4)");
    }
    void TearDown() override
    {
        altro.reset();
        AmbienteDati::TearDown();
    }
    // Each box recorded, the other operator's steps run while the first is shown (the box's own
    // event loop idle); Yes to each.
    Chiedi chiedi(std::vector<Passo> passi)
    {
        return [this, passi](const Avviso &a) {
            domande << a.testo;
            if (domande.size() == 1)
                for (Passo p : passi)
                    esiti << altro->eseguiInPausa(p);
            return int(vb::vbYes);
        };
    }
    static QString valore(const char *sql)
    {
        const auto r = gDbDati.firstRow(QLatin1String(sql));
        return r ? (*r)[0].toString() : QStringLiteral("<nessuno>");
    }
    testsupport::Registro libro{[] { return gDbWork; }};
    std::unique_ptr<testsupport::AltroOperatore> altro;
    QStringList domande;
    QStringList esiti;
};

TEST_F(DueOperatoriAbbinamentiTest, LaDomandaSullAbbinamentoNonFermaLAltroOperatore)
{
    // While the question waits, the other saves a client and then pairs client 2 elsewhere: his saves
    // go through, and the new pair is asked about before client 2 leaves it.
    EXPECT_EQ(visite::AbbinaCliente(gDbDati, 7, 1, 2, "S", "10:00", chiedi({CambiaNome, Abbina2Al9})),
              Esito::Fatto);
    EXPECT_EQ(esiti, (QStringList{QString(), QString()}));
    ASSERT_EQ(domande.size(), 2);
    EXPECT_EQ(domande[0], "CLIENTE GIA' ABBINATO (5)\nCONFERMI IL NUOVO ABBINAMENTO?");
    EXPECT_EQ(domande[1], "CLIENTE GIA' ABBINATO (9)\nCONFERMI IL NUOVO ABBINAMENTO?");
    EXPECT_EQ(valore("SELECT CliRagsoc FROM Clienti WHERE CliCodice = 3"), "DALL'ALTRO");
    EXPECT_EQ(valore("SELECT Abbinamento FROM AbbVisite WHERE AbbCliente = 2"), "7");
}

TEST_F(DueOperatoriAbbinamentiTest, LaDomandaSullaSquadraNonFermaLAltroOperatore)
{
    const visite::EsitoGruppo e =
        visite::AssociaCliente(gDbDati, 7, 1, 2, chiedi({CambiaNome, RaggruppaI2Nel9}));
    EXPECT_EQ(e.esito, Esito::Fatto);
    EXPECT_EQ(esiti, (QStringList{QString(), QString()}));
    ASSERT_EQ(domande.size(), 2);
    EXPECT_EQ(domande[0], "CLIENTE GIA' CON LA SQUADRA (5)\nCONFERMI LA NUOVA ASSOCIAZIONE?");
    EXPECT_EQ(domande[1], "CLIENTE GIA' CON LA SQUADRA (9)\nCONFERMI LA NUOVA ASSOCIAZIONE?");
    EXPECT_EQ(valore("SELECT CliRagsoc FROM Clienti WHERE CliCodice = 3"), "DALL'ALTRO");
    EXPECT_EQ(valore("SELECT Squadra FROM Squadre WHERE Cliente = 2"), "7");
}

// The other operator deletes client 4, who is then listed "*** CODICE INESISTENTE ***" in pair 5
// and group 5: the user takes him out of both, and only the rows naming him go, with no message;
// the group left with one member is dissolved.
TEST_F(DueOperatoriAbbinamentiTest, UnMembroSenzaClienteSiTogliePerSemprePiuSenzaErrori)
{
    ASSERT_EQ(altro->esegui(Cancella4), QString());
    const auto inesistente = [](const std::vector<visite::RigaCliente> &membri) {
        return membri.size() == 2 && membri[1].codice == 4 &&
               membri[1].testo.startsWith(QStringLiteral("*** CODICE INESISTENTE ***"));
    };
    ASSERT_TRUE(inesistente(visite::Abbinati(gDbDati, 5)));
    ASSERT_TRUE(inesistente(visite::Associati(gDbDati, 5)));
    const struct {
        const char *nome;
        std::function<Esito()> togli;
        const char *resto; // the rows left
    } casi[] = {
        {"pair", [this] { return visite::DisabbinaCliente(gDbDati, 5, 4, chiedi({})); },
         "SELECT group_concat(AbbCliente) FROM AbbVisite"},
        {"group", [this] { return visite::DissociaCliente(gDbDati, 5, 2, 4, chiedi({})).esito; },
         "SELECT IFNULL(group_concat(Cliente), '-') FROM Squadre"},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        domande.clear();
        EXPECT_EQ(c.togli(), Esito::Fatto);
        EXPECT_EQ(domande, QStringList{QStringLiteral("CONFERMI IL DISABBINAMENTO DEL CLIENTE 4?")});
    }
    EXPECT_EQ(valore(casi[0].resto), "2");
    EXPECT_EQ(valore(casi[1].resto), "-");
    EXPECT_EQ(valore("SELECT CliRagsocEstesa FROM Clienti WHERE CliCodice = 2"), " ");
}

} // namespace
