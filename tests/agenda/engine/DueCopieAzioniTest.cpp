// A client's interventions edited in two copies of the program (or by two operators) on one visits
// file, as two processes: each copy's work list is its own, and a confirm writes only what its
// list changed, refusing when the other changed the client's interventions meanwhile.
#include "agenda/engine/ListaAzioni.h"
#include "data/AmbienteDati.h"
#include "data/RecordLetto.h"
#include "support/AltroOperatore.h"
#include "support/QStringPrinter.h"

using namespace nivaro;

namespace
{

class DueCopieAzioniTest : public testdati::AmbienteDati
{
  protected:
    // The client's live interventions, in code order.
    static QString azioni(long cliente)
    {
        QStringList r;
        for (const QString &c : AzioniVive(gDbVisite, cliente))
            r << c;
        return r.join(QLatin1Char(' '));
    }
    static QString lista()
    {
        QStringList r;
        for (const TipoIntervento &t : RigheListaAzioni(gDbVisite))
            r << t.codice;
        r.sort();
        return r.join(QLatin1Char(' '));
    }
};

TEST_F(DueCopieAzioniTest, OgniClienteTieneLaSuaListaEUnCambioDAltriNonVaPerso)
{
    fx->riapri();
    fx->esegui(QStringLiteral("INSERT INTO TabAzioni (TbaCodice, TbaDescrizione, TbaColore) VALUES "
                              "('INV', 'INVESTIMENTO', 0), ('TEL', 'TELEFONATA', 0), ('PEN', 'PENSIONE', 0), "
                              "('RIB', 'RIBILANCIAMENTO', 0)"));
    fx->esegui(
        QStringLiteral("INSERT INTO Clienti (CliCodice, CliRagsoc) VALUES (1, 'ROSSI'), (2, 'VERDI')"));
    fx->esegui(QStringLiteral("INSERT INTO Azioni (AzCliente, AzCodice, AzDelete) VALUES (1, 'INV', ' '), "
                              "(1, 'TEL', ' '), (2, 'PEN', ' ')"));
    fx->chiudi();
    testsupport::AltroOperatore altra(
        [](dao::Workspace &) {
            testsupport::ScriptedDialogs nessunBox;
            if (!ApriDataBase(MostraAvviso)) throw dao::Error(0, QStringLiteral("apertura non riuscita"));
        },
        {
            [](dao::Workspace &) { CaricaAzioniCliente(gDbVisite, 2); },
            [](dao::Workspace &) {
                const ListaLetta lette = CaricaAzioniCliente(gDbVisite, 1);
                AggiungiAllaLista(gDbVisite, {QStringLiteral("RIB"), QStringLiteral("RIBILANCIAMENTO"), 0});
                const EsitoScrittura e = ConfermaAzioniCliente(gDbVisite, 1, lette);
                if (!e) throw dao::Error(e.numero, e.testo);
            },
        });
    apri();
    ListaLetta lette = CaricaAzioniCliente(gDbVisite, 1);
    // The other copy opens client 2's interventions: this copy's list stays client 1's.
    ASSERT_EQ(altra.esegui(0), QString());
    EXPECT_EQ(lista(), "INV TEL");
    ASSERT_TRUE(ConfermaAzioniCliente(gDbVisite, 1, lette));
    EXPECT_EQ(azioni(1), "INV TEL");
    EXPECT_EQ(azioni(2), "PEN");

    // Client 1's list changed by the other meanwhile: this confirm writes nothing and says so.
    lette = CaricaAzioniCliente(gDbVisite, 1);
    TogliDallaLista(gDbVisite, QStringLiteral("TEL"));
    ASSERT_EQ(altra.esegui(1), QString());
    const EsitoScrittura e = ConfermaAzioniCliente(gDbVisite, 1, lette);
    EXPECT_FALSE(e);
    EXPECT_EQ(e.numero, kAzioniCambiate);
    EXPECT_TRUE(e.testo.startsWith(QStringLiteral(
        "GLI INTERVENTI DEL CLIENTE SONO STATI MODIFICATI DA UN ALTRO UTENTE DOPO LA LETTURA")))
        << e.testo.toStdString();
    EXPECT_EQ(azioni(1), "INV RIB TEL");
    EXPECT_EQ(azioni(2), "PEN");

    // Read again, only what this list changes is written.
    lette = CaricaAzioniCliente(gDbVisite, 1);
    TogliDallaLista(gDbVisite, QStringLiteral("TEL"));
    ASSERT_TRUE(ConfermaAzioniCliente(gDbVisite, 1, lette));
    EXPECT_EQ(azioni(1), "INV RIB");
}

// The other operator removed TEL and added it again (two confirmations): the same codes, but TEL is
// his new row, which this list never showed. Removing TEL here writes nothing and says so.
TEST_F(DueCopieAzioniTest, UnInterventoToltoERimessoDaUnAltroEUnAltraRiga)
{
    fx->riapri();
    fx->esegui(QStringLiteral("INSERT INTO TabAzioni (TbaCodice, TbaDescrizione, TbaColore) VALUES "
                              "('INV', 'INVESTIMENTO', 0), ('TEL', 'TELEFONATA', 0)"));
    fx->esegui(QStringLiteral("INSERT INTO Clienti (CliCodice, CliRagsoc) VALUES (1, 'ROSSI')"));
    fx->esegui(QStringLiteral(
        "INSERT INTO Azioni (AzCliente, AzCodice, AzDelete) VALUES (1, 'INV', ' '), (1, 'TEL', ' ')"));
    fx->chiudi();
    const auto conferma = [](const std::function<void()> &cambia) {
        const ListaLetta lette = CaricaAzioniCliente(gDbVisite, 1);
        cambia();
        const EsitoScrittura e = ConfermaAzioniCliente(gDbVisite, 1, lette);
        if (!e) throw dao::Error(e.numero, e.testo);
    };
    testsupport::AltroOperatore altra(
        [](dao::Workspace &) {
            testsupport::ScriptedDialogs nessunBox;
            if (!ApriDataBase(MostraAvviso)) throw dao::Error(0, QStringLiteral("apertura non riuscita"));
        },
        {[conferma](dao::Workspace &) {
            conferma([] { TogliDallaLista(gDbVisite, QStringLiteral("TEL")); });
            conferma([] {
                AggiungiAllaLista(gDbVisite, {QStringLiteral("TEL"), QStringLiteral("TELEFONATA"), 0});
            });
        }});
    apri();
    const ListaLetta lette = CaricaAzioniCliente(gDbVisite, 1);
    const auto tel = [] {
        return gDbVisite.firstRow(QStringLiteral("SELECT rowid FROM Azioni WHERE AzCodice = 'TEL'"))
            ->front()
            .toLong();
    };
    const long prima = tel();
    TogliDallaLista(gDbVisite, QStringLiteral("TEL"));
    ASSERT_EQ(altra.esegui(0), QString());
    ASSERT_NE(tel(), prima);
    const EsitoScrittura e = ConfermaAzioniCliente(gDbVisite, 1, lette);
    EXPECT_FALSE(e);
    EXPECT_EQ(e.numero, kAzioniCambiate);
    EXPECT_EQ(azioni(1), "INV TEL");
}

// A list confirmed after another operator deleted its client and gave the code to a new client:
// the list was the old client's, and nothing of it goes to the new one. The same done by the user
// himself is refused alike, without naming another operator.
struct ListaDelCliente {
    const char *nome;
    ListaLetta (*carica)();
    EsitoScrittura (*conferma)(const ListaLetta &);
    const char *righe; // the client's rows of the list's table
};

class ListaDelClienteRifatto : public DueCopieAzioniTest,
                               public ::testing::WithParamInterface<ListaDelCliente>
{
};

TEST_P(ListaDelClienteRifatto, NonScriveSottoIlNuovoClienteDelCodice)
{
    const ListaDelCliente &caso = GetParam();
    fx->riapri();
    fx->esegui(QStringLiteral("INSERT INTO TabAzioni (TbaCodice, TbaDescrizione, TbaColore) VALUES "
                              "('TEL', 'TELEFONATA', 0)"));
    fx->esegui(QStringLiteral("INSERT INTO Clienti (CliCodice, CliRagsoc) VALUES (1, 'ROSSI')"));
    // He deletes client 1 and gives his code to a new client.
    const auto altra = testsupport::AltroOperatoreSu(*fx, {[](dao::Workspace &ws) {
        dao::Transaction t(ws);
        ws.dati().execute(QStringLiteral("DELETE FROM Clienti WHERE CliCodice = 1"));
        ws.dati().execute(QStringLiteral("INSERT INTO Clienti (CliCodice, CliRagsoc) VALUES (1, 'VERDI')"));
        t.commit();
    }});
    apri();
    const ListaLetta letta = caso.carica();
    AggiungiAllaLista(gDbVisite, {QStringLiteral("TEL"), QStringLiteral("TELEFONATA"), 0});
    ASSERT_EQ(altra->esegui(0), QString());
    const EsitoScrittura e = caso.conferma(letta);
    EXPECT_FALSE(e);
    EXPECT_TRUE(e.testo.startsWith(QStringLiteral("IL CLIENTE 1 E' STATO CANCELLATO DA UN ALTRO UTENTE")))
        << e.testo.toStdString();
    const auto righe = gDbVisite.firstRow(QString::fromLatin1(caso.righe));
    ASSERT_TRUE(righe);
    EXPECT_EQ((*righe)[0].toDouble(), 0);

    // The user himself does the same through the client record: refused alike, nobody else named.
    const ListaLetta dellUtente = caso.carica();
    AggiungiAllaLista(gDbVisite, {QStringLiteral("TEL"), QStringLiteral("TELEFONATA"), 0});
    {
        dao::Transaction t(gDbDati);
        gDbDati.execute(QStringLiteral("SELECT dao_riga_letta('Clienti', rowid) FROM Clienti"));
        gDbDati.execute(QStringLiteral("DELETE FROM Clienti WHERE CliCodice = 1"));
        gDbDati.execute(QStringLiteral("INSERT INTO Clienti (CliCodice, CliRagsoc) VALUES (1, 'BIANCHI')"));
        t.commit();
    }
    const EsitoScrittura suo = caso.conferma(dellUtente);
    EXPECT_FALSE(suo);
    EXPECT_TRUE(suo.testo.startsWith(QStringLiteral("IL CLIENTE 1 E' STATO CANCELLATO\n")))
        << suo.testo.toStdString();
    const auto ancora = gDbVisite.firstRow(QString::fromLatin1(caso.righe));
    ASSERT_TRUE(ancora);
    EXPECT_EQ((*ancora)[0].toDouble(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Liste, ListaDelClienteRifatto,
    ::testing::Values(
        ListaDelCliente{"Interventi", [] { return CaricaAzioniCliente(gDbVisite, 1); },
                        [](const ListaLetta &l) { return ConfermaAzioniCliente(gDbVisite, 1, l); },
                        "SELECT count(*) FROM Azioni WHERE AzCliente = 1"},
        ListaDelCliente{"MotiviDelMese",
                        [] { return CaricaMotiviMese(gDbVisite, 1, IdentitaCliente(gDbVisite, 1), 3); },
                        [](const ListaLetta &l) { return ConfermaMotiviMese(gDbVisite, 1, 3, l); },
                        "SELECT count(*) FROM Appuntamenti WHERE ApCliente = 1"}),
    [](const ::testing::TestParamInfo<ListaDelCliente> &i) { return std::string(i.param.nome); });

} // namespace
