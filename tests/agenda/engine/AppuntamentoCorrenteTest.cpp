#include "agenda/engine/AppuntamentoCorrente.h"
#include "agenda/engine/ComeLettiAgenda.h"
#include "agenda/engine/GrigliaAgenda.h"
#include "data/AmbienteDati.h"

#include "support/Libro.h"
#include <QStringList>
#include <functional>

using namespace nivaro;
using testdati::giorno;

namespace
{

class AppuntamentoCorrenteTest : public testdati::AmbienteDati
{
  protected:
    void SetUp() override
    {
        AmbienteDati::SetUp();
        apri();
        // What the appointments hang on, as the book holds them.
        libro.cliente(120, "ROSSI MARIO");
        libro.tipoIntervento("VIS", "VISITA");
        libro.tipoIntervento("TEL", "TELEFONATA");
        ASSERT_TRUE(archivio.apri(gDbVisite, nullptr));
    }
    void TearDown() override
    {
        archivio.chiudi();
        AmbienteDati::TearDown();
    }

    // The stored rows, each "client|hh:mm|intervention|note|state|year", by key.
    QStringList righe()
    {
        QStringList r;
        dao::Cursor c = gDbVisite.openCursor("SELECT ApCliente, ApData, ApAzione, ApNote, ApStato, ApAnno "
                                             "FROM Appuntamenti ORDER BY ApCliente, ApData, ApAzione");
        for (; !c.eof(); c.moveNext()) {
            const double data = c.field(1).toDouble();
            const int minuti = qRound((data - static_cast<long>(data)) * 1440);
            r << QStringLiteral("%1|%2:%3|%4|%5|%6|%7")
                     .arg(c.field(0).toString())
                     .arg(minuti / 60, 2, 10, QLatin1Char('0'))
                     .arg(minuti % 60, 2, 10, QLatin1Char('0'))
                     .arg(c.field(2).toString(), c.field(3).toString(), c.field(4).toString(),
                          c.field(5).toString());
        }
        return r;
    }

    Appuntamento registrato(int ore, int minuti, const QString &stato = "A", int anno = 0)
    {
        Appuntamento a;
        a.cliente = 120;
        a.data = DataOraAppuntamento(d, ore, minuti);
        a.azione = "VIS";
        a.note = "VISITA";
        a.stato = stato;
        a.anno = anno;
        a.identitaCliente = IdentitaCliente(gDbDati, a.cliente);
        EXPECT_TRUE(archivio.scrivi(a));
        return a;
    }

    // As a screen writes: the live rows of `chiavi` as read before the write, compared in its
    // transaction.
    EsitoScrittura comeLetti(std::vector<ChiaveAppuntamento> chiavi, const std::function<EsitoScrittura()> &f)
    {
        return testagenda::ComeLetti(archivio, std::move(chiavi), f);
    }

    testsupport::Registro libro{[] { return gDbWork; }};
    ArchivioAppuntamenti archivio;
    const long d = giorno(10, 5, 2026);
};

TEST(OraDellaLista, PrimaVoceCheCorrispondeAltrimentiLaPrima)
{
    const QStringList ore{"08:00", "08:30", "09:00", "09:30", "23:00"};
    const struct {
        const char *ora;
        int indice;
    } casi[] = {
        {"08:00", 0}, {"09:30", 3}, {"23:00", 4}, {"09.30", 3}, // the separator is free
        {"07:00", 0}, {"08:15", 0}, {"09:15", 0}, {"", 0},      // not a slot of the list
    };
    for (const auto &c : casi)
        EXPECT_EQ(IndiceOra(ore, c.ora), c.indice) << c.ora;
    EXPECT_EQ(IndiceOra({}, "08:00"), 0);
}

TEST_F(AppuntamentoCorrenteTest, TrattenutoAlProprioMomentoNonAllOraDellaRiga)
{
    const Appuntamento a = registrato(9, 15, "A", 26);
    const AppuntamentoCorrente c = Trattieni(a, "09:00", 0xFF00, 3);
    EXPECT_EQ(c.dati.data, a.data);
    EXPECT_EQ(c.dati.anno, 26);
    EXPECT_EQ(c.ora, "09:00");
    EXPECT_FALSE(c.vuoto());
    EXPECT_TRUE(AppuntamentoCorrente{}.vuoto());

    // Leaving it writes nothing: no blank row at the row's slot, the stored one unchanged.
    const QStringList prima = righe();
    EXPECT_TRUE(RiscriviAppuntamento(archivio, c));
    EXPECT_EQ(righe(), prima);
    EXPECT_EQ(prima, QStringList{"120|09:15|VIS|VISITA|A|26"});
}

TEST_F(AppuntamentoCorrenteTest, RiscritturaSoloDiUnaRigaInSpostamento)
{
    // Held as stored, then marked as moving in the table: the exit gives it its state back.
    AppuntamentoCorrente c = Trattieni(registrato(10, 0, "S", 26), "10:00", 0, 0);
    Appuntamento marcato = c.dati;
    marcato.stato = kStatoInSpostamento;
    const auto marca = [&] {
        return comeLetti({marcato.chiave()}, [&] { return archivio.scrivi(marcato); });
    };
    ASSERT_TRUE(marca());
    EXPECT_TRUE(RiscriviAppuntamento(archivio, c));
    EXPECT_EQ(righe(), QStringList{"120|10:00|VIS|VISITA|S|26"});

    // A selected appointment whose held copy lost its year mark, or a proposal drawn from a
    // template with another note, state and reason: the stored row stays as it is.
    AppuntamentoCorrente proposta = c;
    proposta.dati.anno = 0;
    proposta.dati.note = "PROPOSTA";
    proposta.dati.stato = "A";
    proposta.dati.causa = "DA VISITE PERIODICHE";
    EXPECT_TRUE(RiscriviAppuntamento(archivio, proposta));
    EXPECT_EQ(righe(), QStringList{"120|10:00|VIS|VISITA|S|26"});

    // A row already pasted elsewhere is not brought back, nor is anything written for no client.
    ASSERT_TRUE(marca());
    const Appuntamento undici = registrato(11, 0);
    ASSERT_TRUE(comeLetti({marcato.chiave(), undici.chiave()},
                          [&] { return archivio.sposta(marcato.chiave(), undici); }));
    EXPECT_TRUE(RiscriviAppuntamento(archivio, AppuntamentoCorrente{}));
    EXPECT_EQ(righe(), QStringList{"120|11:00|VIS|VISITA|A|0"});
}

TEST_F(AppuntamentoCorrenteTest, LaConfermaAggiornaOSpostaTuttoONulla)
{
    const Appuntamento a = registrato(9, 15, "A", 26);
    // As the panel confirms an appointment it opened on: the row held compared in the write.
    const auto conferma = [&](const Appuntamento &pannello) {
        return comeLetti({a.chiave()}, [&] { return ConfermaAppuntamento(archivio, a.chiave(), pannello); });
    };

    // Same key: the row is updated in place and keeps its year mark.
    Appuntamento pannello = a;
    pannello.note = "NUOVA NOTA";
    pannello.anno = 0;
    ASSERT_TRUE(conferma(pannello));
    EXPECT_EQ(righe(), QStringList{"120|09:15|VIS|NUOVA NOTA|A|26"});

    // A changed time moves the row; under a failure both moments stay as they were.
    pannello.data = DataOraAppuntamento(d, 10, 30);
    pannello.anno = 26;
    esegui("CREATE TRIGGER visite.guasto BEFORE INSERT ON Appuntamenti BEGIN SELECT RAISE(ABORT, 'disco "
           "pieno'); END");
    const EsitoScrittura fallito = conferma(pannello);
    EXPECT_FALSE(fallito);
    EXPECT_TRUE(fallito.testo.contains("disco pieno"));
    EXPECT_EQ(righe(), QStringList{"120|09:15|VIS|NUOVA NOTA|A|26"});
    esegui("DROP TRIGGER visite.guasto");
    ASSERT_TRUE(conferma(pannello));
    EXPECT_EQ(righe(), QStringList{"120|10:30|VIS|NUOVA NOTA|A|26"});

    // A new appointment onto the key of a stored one overwrites it but keeps that row's year mark.
    Appuntamento nuovo = pannello;
    nuovo.note = "ALTRA";
    nuovo.anno = 0;
    ASSERT_TRUE(ConfermaAppuntamento(archivio, std::nullopt, nuovo));
    // A new one on a free key takes the held year mark.
    nuovo.data = DataOraAppuntamento(d, 16, 0);
    nuovo.anno = 5;
    ASSERT_TRUE(ConfermaAppuntamento(archivio, std::nullopt, nuovo));
    EXPECT_EQ(righe(), (QStringList{"120|10:30|VIS|ALTRA|A|26", "120|16:00|VIS|ALTRA|A|5"}));
}

TEST(ConfermaDelPannello, RecordDalleCaselle)
{
    ModuloAppuntamento m;
    m.codice = " 120";
    m.intervento = " VIS ";
    m.note = " VISITA ANNUALE ";
    const double momento = DataOraAppuntamento(giorno(10, 5, 2026), 9, 15);

    const struct {
        const char *stato;
        int durata;
        double quantita;
        int unita;
        const char *attesoStato;
        int attesaDurata;
        float minuti;
    } casi[] = {
        {"S=SOSPESO", 3, 1.5, AllarmeOre, "S", 3, 90},
        {"  ", -1, 2, AllarmeGiorni, "A", 0, 2880},
        {"", 0, 59, AllarmeMinuti, "A", 0, 59},
    };
    for (const auto &c : casi) {
        SceltePannello s;
        s.stato = c.stato;
        s.durata = c.durata;
        s.quantitaAllarme = c.quantita;
        s.unitaAllarme = c.unita;
        s.causa = " MOTIVO ";
        s.documento = " /doc/a.pdf ";
        const Appuntamento a = DaConfermare(m, s, momento, 26);
        EXPECT_EQ(a.chiave().cliente, 120);
        EXPECT_EQ(a.data, momento);
        EXPECT_EQ(a.azione, "VIS");
        EXPECT_EQ(a.note, "VISITA ANNUALE");
        EXPECT_EQ(a.causa, "MOTIVO");
        EXPECT_EQ(a.documento, "/doc/a.pdf");
        EXPECT_EQ(a.anno, 26);
        EXPECT_EQ(a.stato, c.attesoStato) << c.stato;
        EXPECT_EQ(a.durata, c.attesaDurata) << c.durata;
        EXPECT_FLOAT_EQ(a.allarme, c.minuti) << c.quantita;
    }
    // Without an intervention the key holds a blank, as every other writer of the table stores it.
    m.intervento = "   ";
    EXPECT_EQ(DaConfermare(m, {}, momento, 0).azione, " ");
}

} // namespace
