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

enum Passo {
    CambiaNome,
    Abbina2Al9,
    RaggruppaI2Nel9,
    Cancella4,
    NuovaCoppia6,
    NuovaSquadra6,
    Sostituisce3,
    RifaCoppia4,
    RifaSquadra4,
};

class DueOperatoriAbbinamentiTest : public testdati::AmbienteDati
{
  protected:
    void SetUp() override
    {
        AmbienteDati::SetUp();
        const auto scrive = [](const char *sql) { return testsupport::ScriveSql(dao::Role::Dati, sql); };
        altro = testsupport::AltroOperatoreSu(
            *fx,
            {
                scrive("UPDATE Clienti SET CliRagsoc = 'DALL''ALTRO' WHERE CliCodice = 3"),
                scrive("UPDATE AbbVisite SET Abbinamento = 9 WHERE AbbCliente = 2"),
                scrive("UPDATE Squadre SET Squadra = 9 WHERE Cliente = 2"),
                scrive("DELETE FROM Clienti WHERE CliCodice = 4"),
                // The other operator's screen offered the same new number, and his pair or
                // group is stored first.
                scrive("INSERT INTO AbbVisite (Abbinamento, AbbCliente) VALUES (6, 3)"),
                scrive("INSERT INTO Squadre (Squadra, Cliente) VALUES (6, 3)"),
                // Client 3 deleted, and a new client given his code (a record of its own).
                [](dao::Workspace &ws) {
                    dao::Transaction t(ws);
                    ws.dati().execute(QStringLiteral("DELETE FROM Clienti WHERE CliCodice = 3"));
                    ws.dati().execute(
                        QStringLiteral("INSERT INTO Clienti (CliCodice, CliRagsoc) VALUES (3, 'NUOVO')"));
                    t.commit();
                },
                // Client 4 taken out of pair 5, or group 5, and put back in: a row of its own.
                [](dao::Workspace &ws) {
                    dao::Transaction t(ws);
                    ws.dati().execute(QStringLiteral("DELETE FROM AbbVisite WHERE AbbCliente = 4"));
                    ws.dati().execute(
                        QStringLiteral("INSERT INTO AbbVisite (Abbinamento, AbbCliente) VALUES (5, 4)"));
                    t.commit();
                },
                [](dao::Workspace &ws) {
                    dao::Transaction t(ws);
                    ws.dati().execute(QStringLiteral("DELETE FROM Squadre WHERE Cliente = 4"));
                    ws.dati().execute(QStringLiteral("INSERT INTO Squadre (Squadra, Cliente) VALUES (5, 4)"));
                    t.commit();
                },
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
    static visite::ClienteLetto letto(std::int32_t codice) { return visite::LeggiCliente(gDbDati, codice); }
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
    visite::NumeroLetto sette{7, 0, true};
    EXPECT_EQ(visite::AbbinaCliente(gDbDati, sette, letto(1), letto(2), "S", "10:00",
                                    chiedi({CambiaNome, Abbina2Al9})),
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
    visite::NumeroLetto sette{7, 0, true};
    const visite::EsitoGruppo e =
        visite::AssociaCliente(gDbDati, sette, letto(1), letto(2), chiedi({CambiaNome, RaggruppaI2Nel9}));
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
    const long long coppia = visite::Abbinati(gDbDati, 5)[1].rigaMembro;
    const long long squadra = visite::Associati(gDbDati, 5)[1].rigaMembro;
    const struct {
        const char *nome;
        std::function<Esito()> togli;
        const char *resto; // the rows left
    } casi[] = {
        {"pair", [&] { return visite::DisabbinaCliente(gDbDati, 5, 4, coppia, chiedi({})); },
         "SELECT group_concat(AbbCliente) FROM AbbVisite"},
        {"group", [&] { return visite::DissociaCliente(gDbDati, 5, 2, 4, squadra, chiedi({})).esito; },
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

// While the question waits, the other operator takes client 4 out of pair 5 (or group 5) and puts
// him back in: a row the list did not show, under the same number. It is not taken out: the
// removal says the client was changed, and nothing is written.
TEST_F(DueOperatoriAbbinamentiTest, UnMembroRimessoNelloStessoNumeroNonSiTogliePerQuelloMostrato)
{
    const struct {
        const char *nome;
        Passo altro;
        std::function<long long()> listato; // the member's row as the screen's list shows it
        std::function<Esito(long long riga, const Chiedi &chiedi)> togli;
        const char *righe;
    } casi[] = {
        {"pair", RifaCoppia4, [] { return visite::Abbinati(gDbDati, 5)[1].rigaMembro; },
         [](long long riga, const Chiedi &c) { return visite::DisabbinaCliente(gDbDati, 5, 4, riga, c); },
         "SELECT group_concat(AbbCliente || ':' || Abbinamento) FROM (SELECT * FROM AbbVisite ORDER BY "
         "AbbCliente)"},
        {"group", RifaSquadra4, [] { return visite::Associati(gDbDati, 5)[1].rigaMembro; },
         [](long long riga, const Chiedi &c) {
             return visite::DissociaCliente(gDbDati, 5, 2, 4, riga, c).esito;
         },
         "SELECT group_concat(Cliente || ':' || Squadra) FROM (SELECT * FROM Squadre ORDER BY Cliente)"},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        domande.clear();
        esiti.clear();
        const long long riga = c.listato();
        ASSERT_GT(riga, 0);
        EXPECT_EQ(c.togli(riga, chiedi({c.altro})), Esito::Errore);
        EXPECT_EQ(esiti, QStringList{QString()});
        EXPECT_EQ(domande,
                  (QStringList{QStringLiteral("CONFERMI IL DISABBINAMENTO DEL CLIENTE 4?"),
                               QStringLiteral("DISABBINAMENTO NON RIUSCITO: NESSUNA MODIFICA E' STATA "
                                              "REGISTRATA\n3197: IL CLIENTE 4 E' STATO MODIFICATO DA UN "
                                              "ALTRO UTENTE DOPO LA LETTURA")}));
        EXPECT_EQ(valore(c.righe), "2:5,4:5");
    }
}

// The same done by the user himself, through another screen of the program, while the question
// waits: nothing is written all the same, and nobody else is named.
TEST_F(DueOperatoriAbbinamentiTest, UnMembroRimessoDallUtenteStessoNonNominaAltri)
{
    const struct {
        const char *nome;
        const char *tabella, *cliente, *numero;
        std::function<long long()> listato;
        std::function<Esito(long long riga, const Chiedi &chiedi)> togli;
    } casi[] = {
        {"pair", "AbbVisite", "AbbCliente", "Abbinamento",
         [] { return visite::Abbinati(gDbDati, 5)[1].rigaMembro; },
         [](long long riga, const Chiedi &c) { return visite::DisabbinaCliente(gDbDati, 5, 4, riga, c); }},
        {"group", "Squadre", "Cliente", "Squadra", [] { return visite::Associati(gDbDati, 5)[1].rigaMembro; },
         [](long long riga, const Chiedi &c) {
             return visite::DissociaCliente(gDbDati, 5, 2, 4, riga, c).esito;
         }},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        domande.clear();
        const long long riga = c.listato();
        ASSERT_GT(riga, 0);
        const auto rifai = [&](const Avviso &a) {
            domande << a.testo;
            if (domande.size() == 1) {
                dao::Transaction t(gDbDati);
                gDbDati.execute(QStringLiteral("SELECT dao_riga_letta('%1', rowid) FROM %1").arg(c.tabella));
                gDbDati.execute(
                    QStringLiteral("SELECT dao_genitore_letto('Clienti', rowid, 'CliCodice', CliCodice) "
                                   "FROM Clienti WHERE CliCodice = 4"));
                gDbDati.execute(QStringLiteral("DELETE FROM %1 WHERE %2 = 4").arg(c.tabella, c.cliente));
                gDbDati.execute(QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (5, 4)")
                                    .arg(c.tabella, c.numero, c.cliente));
                t.commit();
            }
            return int(vb::vbYes);
        };
        EXPECT_EQ(c.togli(riga, rifai), Esito::Errore);
        ASSERT_EQ(domande.size(), 2);
        EXPECT_EQ(domande[1],
                  QStringLiteral("DISABBINAMENTO NON RIUSCITO: NESSUNA MODIFICA E' STATA "
                                 "REGISTRATA\n3197: IL CLIENTE 4 E' STATO MODIFICATO DOPO LA LETTURA"));
    }
}

// Both operators' screens offered client 1 the same new number, 6; the other's pair or group is
// stored first. This one's is not joined to it: the next free number is taken, and shown.
TEST_F(DueOperatoriAbbinamentiTest, UnNumeroNuovoPresoDaUnAltroNonSiUnisceAlSuo)
{
    libro.cliente(6, QStringLiteral("CLIENTE 6"));
    const struct {
        const char *nome;
        Passo altro;
        std::function<visite::NumeroLetto(std::int32_t)> numero;
        std::function<Esito(visite::NumeroLetto &)> aggiungi;
        const char *righe;
    } casi[] = {
        {"pair", NuovaCoppia6, [](std::int32_t c) { return visite::NumeroAbbinamento(gDbDati, c); },
         [this](visite::NumeroLetto &n) {
             return visite::AbbinaCliente(gDbDati, n, letto(1), letto(6), "S", "10:00", chiedi({}));
         },
         "SELECT group_concat(r) FROM (SELECT AbbCliente || ':' || Abbinamento AS r FROM AbbVisite ORDER BY "
         "AbbCliente)"},
        {"group", NuovaSquadra6, [](std::int32_t c) { return visite::NumeroGruppo(gDbDati, c); },
         [this](visite::NumeroLetto &n) {
             return visite::AssociaCliente(gDbDati, n, letto(1), letto(6), chiedi({})).esito;
         },
         "SELECT group_concat(r) FROM (SELECT Cliente || ':' || Squadra AS r FROM Squadre ORDER BY Cliente)"},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        visite::NumeroLetto numero = c.numero(1);
        ASSERT_EQ(numero.numero, 6);
        ASSERT_EQ(altro->esegui(c.altro), QString());
        EXPECT_EQ(c.aggiungi(numero), Esito::Fatto);
        EXPECT_TRUE(domande.isEmpty()) << domande.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(numero.numero, 7);
        EXPECT_EQ(valore(c.righe), "1:7,2:5,3:6,4:5,6:7");
    }
    EXPECT_EQ(valore("SELECT CliRagsocEstesa FROM Clienti WHERE CliCodice = 6"), "7");
}

// Client 3, read by the screen, is deleted and his code given to a new client, by the other
// operator or by the user himself through another screen: neither a pair nor a group is written
// onto the new client, and the user is told, another operator named only for his.
TEST_F(DueOperatoriAbbinamentiTest, UnClienteRicreatoSottoLoStessoCodiceNonSiAbbina)
{
    for (const bool proprio : {false, true}) {
        SCOPED_TRACE(proprio ? "the user's own" : "the other operator's");
        domande.clear();
        const visite::ClienteLetto tre = letto(3);
        if (proprio) {
            dao::Transaction t(gDbDati);
            gDbDati.execute(
                QStringLiteral("SELECT dao_riga_letta('Clienti', rowid) FROM Clienti WHERE CliCodice = 3"));
            gDbDati.execute(QStringLiteral("DELETE FROM Clienti WHERE CliCodice = 3"));
            gDbDati.execute(
                QStringLiteral("INSERT INTO Clienti (CliCodice, CliRagsoc) VALUES (3, 'NERI PIA')"));
            t.commit();
        } else {
            ASSERT_EQ(altro->esegui(Sostituisce3), QString());
        }
        visite::NumeroLetto coppia = visite::NumeroAbbinamento(gDbDati, 1);
        visite::NumeroLetto squadra = visite::NumeroGruppo(gDbDati, 1);
        EXPECT_EQ(visite::AbbinaCliente(gDbDati, coppia, letto(1), tre, "S", "10:00", chiedi({})),
                  Esito::Errore);
        EXPECT_EQ(visite::AssociaCliente(gDbDati, squadra, letto(1), tre, chiedi({})).esito, Esito::Errore);
        ASSERT_EQ(domande.size(), 2);
        for (const QString &d : domande) {
            EXPECT_TRUE(d.contains(QStringLiteral("IL CLIENTE 3 E' STATO CANCELLATO"))) << d.toStdString();
            EXPECT_EQ(d.contains(QStringLiteral("ALTRO UTENTE")), !proprio) << d.toStdString();
        }
        EXPECT_EQ(valore("SELECT COUNT(*) FROM AbbVisite WHERE AbbCliente IN (1, 3)"), "0");
        EXPECT_EQ(valore("SELECT COUNT(*) FROM Squadre WHERE Cliente IN (1, 3)"), "0");
        EXPECT_EQ(
            valore("SELECT IFNULL(CliAbbinamento, 0) || '|' || IFNULL(CliRagsocEstesa, '') FROM Clienti "
                   "WHERE CliCodice = 3"),
            "0|");
    }
}

} // namespace
