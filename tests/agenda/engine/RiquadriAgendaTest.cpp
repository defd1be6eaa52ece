// The planner's side panes over a small store: which templates and which open appointments each
// lists, to which limit day, in which order; the proposal of a periodic row; closing every listed
// appointment at once, all or nothing.
#include "agenda/engine/RiquadriAgenda.h"
#include "agenda/engine/GrigliaAgenda.h"
#include "data/AmbienteDati.h"
#include "data/DataBase.h"
#include "data/GlobaliDati.h"
#include "platform/vb/Date.h"
#include "support/Libro.h"
#include "support/QStringPrinter.h"

#include <QStringList>

using namespace nivaro;
using testdati::giorno;

namespace
{

// Appointments and templates are written through the book and the panes read back from gDbWork;
// direct updates on gDbVisite then set the deleted flag or the reason. The static helpers reduce
// the rows read to texts, days or clients, so that each test compares only the part it is about,
// in the order the pane gives.
class RiquadriAgendaTest : public testdati::AmbienteDati
{
  protected:
    void SetUp() override
    {
        AmbienteDati::SetUp();
        apri();
        libro.cliente(120, "ROSSI MARIO");
        libro.cliente(130, "BIANCHI ANNA");
        libro.cliente(140, "VERDI LUCA");
        // The last argument is the intervention's colour. The periodic pane shows it, while the
        // pane of open appointments takes its colour from the state.
        libro.tipoIntervento("VIS", "VISITA", 255);
        libro.tipoIntervento("TEL", "TELEFONATA", 65280);
    }
    // Each row as "client|intervention|note|state|hh:mm" (the day in `giorni`).
    static QStringList testi(const std::vector<RigaRiquadro> &righe)
    {
        QStringList t;
        // The four texts go in with a single arg call, which replaces all their markers in one
        // pass, so a percent sign in a note could not be taken for a marker.
        for (const RigaRiquadro &r : righe)
            t << QStringLiteral("%1|%2|%3|%4|%5")
                     .arg(r.cliente)
                     .arg(r.azione, r.note, r.stato, OraDi(r.data));
        return t;
    }
    static QList<long> giorni(const std::vector<RigaRiquadro> &righe)
    {
        QList<long> g;
        // Floor drops the time of day and leaves the day's serial, comparable with oggi.
        for (const RigaRiquadro &r : righe)
            g << static_cast<long>(std::floor(r.data));
        return g;
    }
    static QStringList clienti(const std::vector<RigaRiquadro> &righe)
    {
        QStringList t;
        for (const RigaRiquadro &r : righe)
            t << QString::number(r.cliente);
        return t;
    }
    // The default note is one blank, which is why rows written without a note read "120|VIS|
    // |A|18:30" in the expected texts.
    void appuntamento(long cliente, long giorno, int ore, int minuti, const char *azione,
                      const char *stato = "A", const char *note = " ")
    {
        libro.appuntamento(cliente, DataOraAppuntamento(giorno, ore, minuti), azione, stato, note);
    }

    testsupport::Registro libro{[] { return gDbWork; }};
    // A fixed day, so the limits and the expected lists do not depend on the clock.
    const long oggi = giorno(12, 5, 2026);
};

// Only equality with the year counts: 26 leaves out client 120, 25 leaves out client 140, and 27
// leaves out nobody. The unmarked TEL template of client 130 is listed in all three cases.
TEST_F(RiquadriAgendaTest, PeriodiciDelMeseNonAncoraPresiNellAnno)
{
    libro.modelloVisita(120, 3, "VIS", 26); // taken in 2026
    libro.modelloVisita(130, 3, "TEL");
    libro.modelloVisita(140, 3, "VIS", 25);
    libro.modelloVisita(140, 4, "TEL"); // another month
    libro.modelloVisita(150, 3, "VIS"); // no such client
    libro.modelloVisita(130, 3, "VIS"); // deleted, never listed
    // The intervention is in the condition so that client 130's TEL template stays listed.
    gDbVisite.execute("UPDATE Appuntamenti SET ApDelete = 'S' WHERE ApCliente = 130 AND ApAzione = 'VIS'");

    // By name (BIANCHI, ROSSI, VERDI), as ticking the pane sorts it.
    const struct {
        int anno;
        QStringList attesi;
    } casi[] = {
        // The year of the template's mark leaves it out; any other year lists it again.
        {26, {"130|TEL|TELEFONATA|A|00:00", "140|VIS|VISITA|A|00:00"}},
        {27, {"130|TEL|TELEFONATA|A|00:00", "120|VIS|VISITA|A|00:00", "140|VIS|VISITA|A|00:00"}},
        {25, {"130|TEL|TELEFONATA|A|00:00", "120|VIS|VISITA|A|00:00"}},
    };
    for (const auto &c : casi) {
        const std::vector<RigaRiquadro> righe = LeggiPeriodici(gDbWork, 3, c.anno, {1, false});
        EXPECT_EQ(testi(righe), c.attesi) << c.anno;
        for (const RigaRiquadro &r : righe)
            EXPECT_EQ(r.data, SerialeModello(3)) << c.anno;
    }
    const std::vector<RigaRiquadro> righe = LeggiPeriodici(gDbWork, 3, 26, {1, false});
    // Fatal on purpose: the lines below index the first row.
    ASSERT_EQ(righe.size(), 2u);
    EXPECT_EQ(righe[0].nome.trimmed(), "BIANCHI ANNA");
    EXPECT_EQ(righe[0].colore, 65280);
    // The cells form one vector as long as the pane has columns, and the Per constants are the
    // positions in it. Numbers are compared as doubles after conversion from the variant.
    EXPECT_EQ(CelleRiquadro(RiquadroPeriodici, righe[0]).size(), std::size_t(PerColonne));
    EXPECT_EQ(CelleRiquadro(RiquadroPeriodici, righe[0])[PerCodice].toDouble(), 130);
    EXPECT_EQ(CelleRiquadro(RiquadroPeriodici, righe[0])[PerColore].toDouble(), 65280);
    EXPECT_EQ(TitoloPeriodici(3), QString(23, ' ') + "APPUNTAMENTI PERIODICI DI MARZO");
    EXPECT_EQ(TitoloPeriodici(12), QString(23, ' ') + "APPUNTAMENTI PERIODICI DI DICEMBRE");
}

TEST_F(RiquadriAgendaTest, SospesiFinoAllaFineDelGiornoLimite)
{
    // With a time, the serial is larger than the day's whole number: 18:30 on 12/05/2026 is about
    // 46154.77 against 46154. A limit compared with the bare day would lose this row and the next.
    appuntamento(120, oggi, 18, 30, "VIS");
    appuntamento(120, oggi, 23, 50, "TEL", "S"); // the last minutes of the limit day
    appuntamento(130, oggi + 1, 9, 0, "VIS");
    appuntamento(130, oggi - 3, 9, 0, "TEL", "C"); // closed
    // Held for a move: "#" keeps a row out of the pane as "C" does, so the day before oggi appears
    // in none of the expected lists.
    appuntamento(140, oggi - 1, 10, 0, "VIS", "#");
    appuntamento(140, oggi - 2, 10, 0, "TEL");
    // Runs before the 1902 TEL row of the same client is written. Later it would flag that row
    // too, and its absence would no longer prove anything about the date.
    gDbVisite.execute("UPDATE Appuntamenti SET ApDelete = 'S' WHERE ApCliente = 140 AND ApAzione = 'TEL'");
    appuntamento(140, giorno(26, 9, 1902), 8, 0, "VIS");
    // One day below the earliest day the pane accepts: the 26th is in every expected list, the
    // 25th in none, not even with every appointment asked for.
    appuntamento(140, giorno(25, 9, 1902), 8, 0, "TEL");
    libro.modelloVisita(120, 5, "VIS"); // a template is no appointment
    appuntamento(120, giorno(1, 1, 2030), 8, 0, "VIS", "S");

    const QList<long> adOggi{giorno(26, 9, 1902), oggi, oggi};
    // The day shown counts only for the choice by date: today's choice ignores oggi + 5, and the
    // choice of all ignores oggi - 1. A shown day of 0 means no date and falls back to today. With
    // yesterday as the limit both rows of 12/05 drop out and just the one of 1902 is left.
    const struct {
        const char *nome;
        int scelta;
        long mostrato;
        QList<long> attesi;
    } casi[] = {
        {"ad OGGI", SospesiAdOggi, oggi + 5, adOggi},
        {"alla Data: ieri", SospesiAllaData, oggi - 1, {giorno(26, 9, 1902)}},
        {"alla Data: domani", SospesiAllaData, oggi + 1, adOggi + QList<long>{oggi + 1}},
        {"alla Data senza data", SospesiAllaData, 0, adOggi},
        {"Tutti", SospesiTutti, oggi - 1, adOggi + QList<long>{oggi + 1, giorno(1, 1, 2030)}},
    };
    for (const auto &c : casi) {
        const long limite = GiornoLimiteSospesi(c.scelta, oggi, c.mostrato);
        EXPECT_EQ(giorni(LeggiSospesi(gDbWork, limite, {})), c.attesi) << c.nome;
    }
    EXPECT_EQ(GiornoLimiteSospesi(SospesiTutti, oggi, oggi), kGiornoTutti);

    const std::vector<RigaRiquadro> righe = LeggiSospesi(gDbWork, oggi, {});
    ASSERT_EQ(righe.size(), 3u);
    // The first row, the one of 1902, is skipped; the other two come in order of time.
    EXPECT_EQ(testi(righe).mid(1), (QStringList{"120|VIS| |A|18:30", "120|TEL| |S|23:50"}));
    // The state's colour and every column of the pane.
    EXPECT_EQ(righe[2].colore, 33023);
    const std::vector<vb::Variant> celle = CelleRiquadro(RiquadroSospesi, righe[2]);
    ASSERT_EQ(celle.size(), std::size_t(SosColonne));
    EXPECT_EQ(celle[SosNome].toString().trimmed(), "ROSSI MARIO");
    EXPECT_EQ(celle[SosCodice].toDouble(), 120);
    EXPECT_EQ(celle[SosColore].toDouble(), 33023);
}

TEST_F(RiquadriAgendaTest, OrdinePerColonnaEVerso)
{
    appuntamento(130, oggi - 2, 9, 0, "VIS", "A", "BETA");
    appuntamento(120, oggi - 1, 9, 0, "TEL", "S", "ALFA");
    // ZZZ is not among the interventions in the book, yet the row must still be listed, and sorts
    // last by intervention.
    appuntamento(140, oggi - 3, 9, 0, "ZZZ", "A", "GAMMA");
    // The reasons are chosen so that their order, 130, 140, 120, matches no other expected order
    // in the table; sorting by a wrong column would show.
    gDbVisite.execute("UPDATE Appuntamenti SET ApCausa = 'Z' WHERE ApCliente = 120");
    gDbVisite.execute("UPDATE Appuntamenti SET ApCausa = 'M' WHERE ApCliente = 140");
    gDbVisite.execute("UPDATE Appuntamenti SET ApCausa = 'A' WHERE ApCliente = 130");
    const struct {
        int colonna;
        bool discendente;
        QStringList attesi;
    } casi[] = {
        {SosData, false, {"140", "130", "120"}}, {SosData, true, {"120", "130", "140"}},
        {SosNome, false, {"130", "120", "140"}}, {SosIntervento, false, {"120", "130", "140"}},
        {SosNote, true, {"140", "130", "120"}},  {SosMotivo, false, {"130", "140", "120"}},
    };
    for (const auto &c : casi)
        EXPECT_EQ(clienti(LeggiSospesi(gDbWork, oggi, {c.colonna, c.discendente})), c.attesi)
            << c.colonna << c.discendente;
    // Only the first row is checked, because clients 130 and 140 share the state "A" and their
    // order between themselves is not settled by it.
    EXPECT_EQ(clienti(LeggiSospesi(gDbWork, oggi, {SosStato, true})).first(), "120"); // S before A

    // The code and colour columns have no order of their own: the same rows, as the database gives
    // them, whatever the direction.
    const QStringList codice = clienti(LeggiSospesi(gDbWork, oggi, {SosCodice, false}));
    EXPECT_EQ(clienti(LeggiSospesi(gDbWork, oggi, {SosColore, true})), codice);
    EXPECT_EQ(clienti(LeggiSospesi(gDbWork, oggi, {SosCodice, true})), codice);
    // A sorted copy checks that all three clients are there without fixing the order in which the
    // database returned them.
    QStringList ordinati = codice;
    ordinati.sort();
    EXPECT_EQ(ordinati, (QStringList{"120", "130", "140"}));

    // The periodic pane's column 3 is the intervention's description.
    libro.modelloVisita(120, 3, "VIS");
    libro.modelloVisita(130, 3, "TEL");
    // By description TELEFONATA comes before VISITA, so client 130 precedes 120, and the reverse
    // when descending.
    EXPECT_EQ(clienti(LeggiPeriodici(gDbWork, 3, 26, {PerNote, false})), (QStringList{"130", "120"}));
    EXPECT_EQ(clienti(LeggiPeriodici(gDbWork, 3, 26, {PerNote, true})), (QStringList{"120", "130"}));
    // Colour gives no order here either, so only the number of rows is compared.
    EXPECT_EQ(LeggiPeriodici(gDbWork, 3, 26, {PerColore, false}).size(), 2u);
}

TEST_F(RiquadriAgendaTest, PropostaDaUnaRigaPeriodica)
{
    libro.modelloVisita(130, 3, "TEL");
    const std::vector<RigaRiquadro> righe = LeggiPeriodici(gDbWork, 3, 26, {});
    ASSERT_EQ(righe.size(), 1u);
    // The month gives the date, the template's serial, and the last argument the duration. The
    // description becomes the note. The year stays 0 although the row was read for 26.
    const Appuntamento a = PropostaPeriodica(righe[0], 3, 2);
    EXPECT_EQ(a.cliente, 130);
    EXPECT_EQ(a.data, SerialeModello(3));
    EXPECT_EQ(a.azione, "TEL");
    EXPECT_EQ(a.note, "TELEFONATA");
    EXPECT_EQ(a.stato, "A");
    EXPECT_EQ(a.causa, "DA VISITE PERIODICHE");
    EXPECT_EQ(a.allarme, 0);
    EXPECT_EQ(a.documento, "");
    EXPECT_EQ(a.anno, 0);
    EXPECT_EQ(a.durata, 2);
}

TEST_F(RiquadriAgendaTest, ChiudiliTuttiTuttoONiente)
{
    appuntamento(120, oggi - 1, 9, 0, "VIS", "A", "PRIMO");
    appuntamento(130, oggi - 1, 10, 0, "TEL", "S", "SECONDO");
    appuntamento(140, oggi, 11, 0, "VIS", "A", "TERZO");
    appuntamento(140, oggi + 1, 11, 0, "VIS", "A", "DOPO");
    ArchivioAppuntamenti archivio;
    ASSERT_TRUE(archivio.apri(gDbVisite, nullptr));
    // Read once and used for both attempts. In the second it is out of date on purpose, since it
    // still names a row deleted in between.
    const std::vector<RigaRiquadro> elencati = LeggiSospesi(gDbWork, oggi, {});
    ASSERT_EQ(elencati.size(), 3u);

    // A failure on the last row: the first ones stay open.
    gDbVisite.execute("CREATE TRIGGER guasto BEFORE UPDATE ON Appuntamenti WHEN NEW.ApCliente = 140 BEGIN "
                      "SELECT RAISE(ABORT, 'disco pieno'); END");
    const EsitoScrittura fallito = ChiudiTutti(archivio, elencati);
    EXPECT_FALSE(fallito);
    EXPECT_TRUE(fallito.testo.contains("disco pieno")) << fallito.testo;
    // Still three: had the first two closings been kept, only the row of client 140 would be left
    // in the pane.
    EXPECT_EQ(LeggiSospesi(gDbWork, oggi, {}).size(), 3u);
    // Must go before the second attempt, which updates client 140 again.
    gDbVisite.execute("DROP TRIGGER guasto");

    // One gone meanwhile is skipped; the others close and leave the pane, nothing else changes.
    gDbVisite.execute("DELETE FROM Appuntamenti WHERE ApCliente = 130");
    EXPECT_TRUE(ChiudiTutti(archivio, elencati));
    EXPECT_TRUE(LeggiSospesi(gDbWork, oggi, {}).empty());
    // Reading without a day limit brings in tomorrow's appointment, which was not in the list
    // passed and so must still be open.
    const std::vector<RigaRiquadro> tutti = LeggiSospesi(gDbWork, kGiornoTutti, {});
    EXPECT_EQ(testi(tutti), QStringList{"140|VIS|DOPO|A|11:00"});
    // The table itself is read because closed rows no longer show in the pane. It proves that
    // closing sets the state to "C" and leaves the deleted flag at "N".
    dao::Recordset rs = gDbVisite.openRecordset(
        "SELECT ApCliente, ApStato, ApNote, ApDelete FROM Appuntamenti ORDER BY ApData",
        dao::RecordsetType::Snapshot);
    QStringList stati;
    for (; !rs.eof(); rs.moveNext())
        stati << rs.field("ApCliente").toString() + "|" + rs.field("ApStato").toString() + "|" +
                     rs.field("ApNote").toString() + "|" + rs.field("ApDelete").toString();
    EXPECT_EQ(stati, (QStringList{"120|C|PRIMO|N", "140|C|TERZO|N", "140|A|DOPO|N"}));
    archivio.chiudi();
}

} // namespace
