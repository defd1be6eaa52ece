/*
 * Builds the appointment list from small sets of clients, visits and appointments and checks the
 * rows that CostruisciElenco leaves in WprtAppunt. A test fills the store through libro, makes a
 * request with richiesta and runs it with elenco, which keeps the returned EsitoElenco in esito
 * and reads the table back as one string per row. The same table is rebuilt by each run, so a
 * later run in a test also shows that earlier rows are gone. The rows come from periodic visits,
 * real appointments and paired clients, told apart by PaOrigine. The last test needs no data: it
 * checks the tour of the form's fields.
 */
#include "agenda/engine/ElencoAppuntamenti.h"
#include "agenda/engine/StatiAppuntamento.h"
#include "data/AmbienteDati.h"
#include "platform/vb/Format.h"
#include "support/Libro.h"

#include <QStringList>
#include <set>

using namespace nivaro;
using testdati::giorno;

namespace
{

double alle(long g, int ore, int minuti)
{
    // The day is a whole number and the time its fraction, with 1440 minutes in a day: 10:00 adds
    // 600 / 1440, about 0.4167.
    return g + (ore * 60 + minuti) / 1440.0;
}

std::array<bool, 12> mesi(std::initializer_list<int> scelti)
{
    // Value-initialised, so months not named stay false. The index is the month less one and is
    // not checked: pass 1 to 12 only.
    std::array<bool, 12> m{};
    for (int x : scelti)
        m[x - 1] = true;
    return m;
}

// The dates are split into day, month and year texts and not parsed here, so a test can pass one
// that does not exist, such as 31/02/2026. Both texts need their two slashes. With no months
// given, no periodic visit is asked for.
RichiestaElenco richiesta(const QString &dal, const QString &al, std::initializer_list<int> scelti = {})
{
    RichiestaElenco r;
    const QStringList d = dal.split('/'), a = al.split('/');
    r.dal = {d[0], d[1], d[2]};
    r.al = {a[0], a[1], a[2]};
    r.mesi = mesi(scelti);
    return r;
}

class ElencoAppuntamentiTest : public testdati::AmbienteDati
{
  protected:
    void SetUp() override
    {
        AmbienteDati::SetUp();
        apri();
    }

    // Rows by PaPrg: "client|date[ time]|intervention|description|colour|origin|state|closed".
    QStringList righe()
    {
        QStringList r;
        dao::Cursor c =
            gDbWork.openCursor("SELECT PaCodice, PaData, PaCauCod, PaCauDescr, PaColore, PaOrigine, "
                               "PaStato, PaChiuso FROM WprtAppunt ORDER BY PaPrg");
        for (; !c.eof(); c.moveNext()) {
            // Only rows of origin S carry a meaningful time. Periodic and paired rows are dated to
            // the first of a month, so their time is left out of the text.
            const bool appuntamento = c.field(5).toString() == "S";
            const QString testo =
                vb::Format(vb::Date(c.field(1).toDouble()), appuntamento ? "dd/mm/yyyy hh:nn" : "dd/mm/yyyy");
            QStringList campi{c.field(0).toString(), testo};
            for (int i = 2; i < c.fieldCount(); ++i)
                campi << c.field(i).toString();
            r << campi.join('|');
        }
        return r;
    }

    // The result goes into esito before the rows are read back, so a test can check both after one
    // call. If the build throws, esito keeps the value of the run before.
    QStringList elenco(const RichiestaElenco &r)
    {
        esito = CostruisciElenco(gDbWork, r);
        return righe();
    }

    // Takes a function and not the handle itself, because this member is built with the fixture,
    // before SetUp has called apri().
    testsupport::Registro libro{[] { return gDbWork; }};
    EsitoElenco esito;
};

TEST_F(ElencoAppuntamentiTest, VisitePeriodicheDeiMesiScelti)
{
    libro.tipoIntervento("VIS", "VISITA", 255);
    libro.tipoIntervento("TEL", "TELEFONATA");
    libro.cliente(120, "ROSSI");
    // Visit months and templates are separate: a month set without a template still gives a row,
    // with a blank intervention, as for client 121 below. Client 122 has no months and never
    // appears.
    libro.visiteNeiMesi(120, {3, 5});
    libro.modelloVisita(120, 3, "VIS");
    libro.modelloVisita(120, 3, "TEL");
    libro.modelloVisita(120, 5, "VIS", 26);
    libro.modelloVisita(120, 5, "OLD"); // not in the catalogue
    libro.cliente(121, "BIANCHI");
    libro.visiteNeiMesi(121, {3});
    libro.cliente(122, "VERDI");
    // A deleted template is no template.
    libro.cliente(123, "NERI");
    libro.visiteNeiMesi(123, {3});
    libro.modelloVisita(123, 3, "VIS");
    // Only the template is marked deleted. The March visit of client 123 stays set, so its row is
    // still expected, blank like that of 121.
    esegui("UPDATE Appuntamenti SET ApDelete = 'S' WHERE ApCliente = 123");

    // Within one client and month the rows come in intervention code order: TEL before VIS, though
    // VIS was added first. A code missing from the catalogue shows asterisks and a blank colour.
    // The mark 26 gives C in state and closed when the visit falls in 2026, and nothing in 2027.
    const struct {
        const char *caso;
        RichiestaElenco r;
        QStringList attese;
    } casi[] = {
        {"no month", richiesta("01/03/2026", "31/05/2026"), {}},
        {"March: two templates, none, a deleted one",
         richiesta("01/03/2026", "31/03/2026", {3}),
         {"120|01/03/2026|TEL|TELEFONATA|0| | | ", "120|01/03/2026|VIS|VISITA|255| | | ",
          "121|01/03/2026| | | | | | ", "123|01/03/2026| | | | | | "}},
        {"May of 2026: the template marked 26 is done",
         richiesta("01/05/2026", "31/05/2026", {5}),
         {"120|01/05/2026|OLD|*******| | | | ", "120|01/05/2026|VIS|VISITA|255| |C|C"}},
        {"May of 2027: not done",
         richiesta("01/05/2027", "31/05/2027", {5}),
         {"120|01/05/2027|OLD|*******| | | | ", "120|01/05/2027|VIS|VISITA|255| | | "}},
        {"end year 2026 counts too",
         richiesta("01/12/2025", "31/05/2026", {5}),
         {"120|01/05/2026|OLD|*******| | | | ", "120|01/05/2026|VIS|VISITA|255| |C|C"}},
        {"month by month, clients within a month",
         richiesta("01/03/2027", "31/05/2027", {3, 5}),
         {"120|01/03/2027|TEL|TELEFONATA|0| | | ", "120|01/03/2027|VIS|VISITA|255| | | ",
          "121|01/03/2027| | | | | | ", "123|01/03/2027| | | | | | ", "120|01/05/2027|OLD|*******| | | | ",
          "120|01/05/2027|VIS|VISITA|255| | | "}},
    };
    for (const auto &c : casi) {
        EXPECT_EQ(elenco(c.r), c.attese) << c.caso;
        EXPECT_EQ(esito.numeroRighe, c.attese.size()) << c.caso;
        EXPECT_TRUE(esito.nonScritte.empty()) << c.caso;
    }
}

TEST_F(ElencoAppuntamentiTest, PeriodoAcavalloEDateInvertite)
{
    libro.cliente(120, "ROSSI");
    libro.visiteNeiMesi(120, {2, 11});
    // Written in calendar-month order, each month in the year it falls in within the period.
    EXPECT_EQ(elenco(richiesta("01/10/2024", "31/03/2025", {11, 2})),
              (QStringList{"120|01/02/2025| | | | | | ", "120|01/11/2024| | | | | | "}));
    EXPECT_EQ(esito.inizioPeriodo, giorno(1, 10, 2024));
    EXPECT_EQ(esito.finePeriodo, giorno(31, 3, 2025));

    // The end typed before the start: swapped for the queries.
    libro.appuntamento(120, alle(giorno(15, 3, 2026), 10, 0), "VIS");
    elenco(richiesta("31/03/2026", "01/03/2026"));
    EXPECT_EQ(esito.inizioPeriodo, giorno(1, 3, 2026));
    EXPECT_EQ(esito.finePeriodo, giorno(31, 3, 2026));
    // The one row is the appointment of 15 March. With the ends left as typed, no date could lie
    // between them and the list would be empty.
    EXPECT_EQ(righe().size(), 1);

    // A pair of boxes that is no date keeps the previous period.
    RichiestaElenco r = richiesta("31/02/2026", "xx/03/2026");
    // The end is the 20th and not the 31st of the run before, so the result can only come from
    // these two fields. The appointment of the 15th lies inside, which shows that the queries use
    // the kept period too.
    r.inizioPrecedente = giorno(1, 3, 2026);
    r.finePrecedente = giorno(20, 3, 2026);
    elenco(r);
    EXPECT_EQ(esito.inizioPeriodo, giorno(1, 3, 2026));
    EXPECT_EQ(esito.finePeriodo, giorno(20, 3, 2026));
    EXPECT_EQ(righe().size(), 1);
}

TEST_F(ElencoAppuntamentiTest, AppuntamentiDelPeriodo)
{
    libro.cliente(120, "ROSSI");
    libro.cliente(121, "BIANCHI");
    // The period runs from the first midnight up to, but not including, the midnight after the
    // last day: 31/03 at 23:50 is in, 01/04 at 00:00 and 28/02 at 23:59 are out. TARDI is stored
    // before QUASI so that the order by time is seen.
    const long inizio = giorno(1, 3, 2026), fine = giorno(31, 3, 2026);
    libro.appuntamento(120, alle(fine, 23, 50), "VIS", "A", "TARDI");
    libro.appuntamento(120, alle(fine, 23, 40), "VIS", "A", "QUASI");
    libro.appuntamento(120, alle(inizio, 0, 0), "VIS", "S", "MEZZANOTTE");
    libro.appuntamento(120, alle(fine + 1, 0, 0), "VIS", "A", "DOPO");
    libro.appuntamento(120, alle(inizio - 1, 23, 59), "VIS", "A", "PRIMA");
    libro.appuntamento(121, alle(inizio + 4, 9, 0), "TEL", "C", "CHIUSO");
    libro.appuntamento(121, alle(inizio + 5, 9, 0), "TEL", "Z", "STATO IGNOTO");
    libro.appuntamento(121, alle(inizio + 6, 9, 0), "TEL", "A", "CANCELLATO");
    esegui("UPDATE Appuntamenti SET ApDelete = 'S' WHERE ApNote = 'CANCELLATO'");

    RichiestaElenco r = richiesta("01/03/2026", "31/03/2026");
    EXPECT_EQ(elenco(r), (QStringList{"120|01/03/2026 00:00|VIS|MEZZANOTTE| |S|S|S",
                                      "120|31/03/2026 23:40|VIS|QUASI| |S|A|A",
                                      "120|31/03/2026 23:50|VIS|TARDI| |S|A|A"}));
    // The request keeps its earlier settings from here on. Closed appointments add only CHIUSO,
    // making four rows: the unknown state Z and the deleted row stay out even now.
    r.ancheDefiniti = true;
    EXPECT_EQ(elenco(r).size(), 4);
    EXPECT_TRUE(righe().contains("121|05/03/2026 09:00|TEL|CHIUSO| |S|C|C"));
    r.cliente = 121;
    EXPECT_EQ(elenco(r), (QStringList{"121|05/03/2026 09:00|TEL|CHIUSO| |S|C|C"}));
    // No months were chosen either, so nothing is left that could give a row.
    r.appuntamenti = false;
    EXPECT_TRUE(elenco(r).isEmpty());
}

TEST_F(ElencoAppuntamentiTest, ClientiAbbinatiUnaVoltaSola)
{
    for (long c : {120, 121, 130, 131, 140})
        libro.cliente(c, QString("CLIENTE %1").arg(c));
    libro.visiteNeiMesi(120, {3});
    libro.visiteNeiMesi(121, {4});
    libro.modelloVisita(120, 3, "VIS", 26);
    // One pairing holds both periodic clients, a client with an appointment and 130.
    for (long c : {120, 121, 130, 131})
        libro.abbinamento(7, c);
    // Client 140 is alone in pairing 8, and no periodic visit brings that pairing in, so 140 must
    // not appear.
    libro.abbinamento(8, 140);
    libro.appuntamento(131, alle(giorno(10, 3, 2026), 9, 0), "VIS");

    RichiestaElenco r = richiesta("01/03/2026", "30/04/2026", {3, 4});
    // Client 130 is the only one of pairing 7 without a row of its own, so it alone gets an A row,
    // written after the appointments. It takes March and the state C from 120. VIS shows asterisks
    // because this test adds no intervention types.
    EXPECT_EQ(elenco(r), (QStringList{"120|01/03/2026|VIS|*******| | |C|C", "121|01/04/2026| | | | | | ",
                                      "131|10/03/2026 09:00|VIS| | |S|A|A", "130|01/03/2026| | | |A|C|C"}));
    // Without the tick, or without periodic visits, no paired rows.
    r.abbinati = false;
    EXPECT_EQ(elenco(r).size(), 3);
    r.abbinati = true;
    r.visitePeriodiche = false;
    // The appointment of 131 does not bring in its paired clients: pairings are followed from
    // periodic visits only.
    EXPECT_EQ(elenco(r), (QStringList{"131|10/03/2026 09:00|VIS| | |S|A|A"}));
}

// The paired client takes the month and state of the first periodic row that brings it in, in the
// order the rows are written: month by month.
TEST_F(ElencoAppuntamentiTest, LAbbinatoPrendeLaPrimaVisitaDelMese)
{
    for (long c : {120, 121, 130})
        libro.cliente(c, QString("CLIENTE %1").arg(c));
    libro.visiteNeiMesi(120, {5});
    libro.modelloVisita(120, 5, "VIS", 27);
    libro.visiteNeiMesi(121, {3});
    for (long c : {120, 121, 130})
        libro.abbinamento(7, c);
    // Client 120 has the lower code, but its visit is in May. Client 121 comes first with March,
    // so 130 gets 01/03/2027 and a blank state, not the C of 120.
    EXPECT_EQ(elenco(richiesta("01/03/2027", "31/05/2027", {3, 5})),
              (QStringList{"121|01/03/2027| | | | | | ", "120|01/05/2027|VIS|*******| | |C|C",
                           "130|01/03/2027| | | |A| | "}));
}

TEST_F(ElencoAppuntamentiTest, FiltroDiZona)
{
    // The name has 34 characters and one X fills it to 35, the length at which the filter stops
    // being a prefix. Client 6 has the same 35 characters and a Y, so the full text finds only 5,
    // while SAN GIOVANNI finds both.
    const QString lunga = QString("SAN GIOVANNI IN PERSICETO DI SOPRA").leftJustified(35, 'X');
    const struct {
        long codice;
        const char *provincia;
        QString localita;
    } clienti[] = {
        {1, "MI", "MILANO"}, {2, "MB", "MONZA"},     {3, "TO", "TORINO"}, {4, "MI", "MILANO 2"},
        {5, "BO", lunga},    {6, "BO", lunga + "Y"}, {7, "MI", "M%LANO"},
    };
    for (const auto &c : clienti) {
        libro.cliente(c.codice, QString("CLIENTE %1").arg(c.codice));
        libro.visiteNeiMesi(c.codice, {6});
        esegui("UPDATE Clienti SET CliProvincia = ?, CliLocalita = ? WHERE CliCodice = ?",
               {c.provincia, c.localita, dao::Value(static_cast<long long>(c.codice))});
        // Each client has a periodic visit and an appointment in June, so one run tests the zone
        // filter on both kinds of row.
        libro.appuntamento(c.codice, alle(giorno(10, 6, 2026), 9, 0), "VIS");
    }
    const struct {
        const char *caso;
        QString provincia, localita;
        std::int32_t cliente;
        std::set<long long> codici;
    } casi[] = {
        {"province prefix", "M", "", 0, {1, 2, 4, 7}},
        {"province and locality prefix", "MI", "MILANO", 0, {1, 4}},
        {"35 characters: exact", "", lunga, 0, {5}},
        {"shorter: a prefix", "", "SAN GIOVANNI", 0, {5, 6}},
        {"a typed wildcard matches itself", "", "M%", 0, {7}},
        {"a quote is a character", "", "O'", 0, {}},
        {"one client ignores the zone", "TO", "TORINO", 2, {2}},
    };
    for (const auto &c : casi) {
        RichiestaElenco r = richiesta("01/06/2026", "30/06/2026", {6});
        r.provincia = c.provincia;
        r.localita = c.localita;
        r.cliente = c.cliente;
        CostruisciElenco(gDbWork, r);
        std::set<long long> periodici, appuntamenti;
        dao::Cursor cur = gDbWork.openCursor("SELECT PaCodice, PaOrigine FROM WprtAppunt");
        // Sets are enough here: who gets in matters, not the order or number of rows.
        for (; !cur.eof(); cur.moveNext())
            (cur.field(1).toString() == "S" ? appuntamenti : periodici).insert(cur.field(0).toLong());
        EXPECT_EQ(periodici, c.codici) << c.caso;
        EXPECT_EQ(appuntamenti, c.codici) << c.caso;
    }
}

TEST_F(ElencoAppuntamentiTest, TestiConVirgoletteScrittiComeSono)
{
    libro.cliente(120, "L'ALBERO \"VERDE\"");
    esegui("UPDATE Clienti SET CliIndirizzo = 'VIA \"ROMA\"; 1' WHERE CliCodice = 120");
    libro.visiteNeiMesi(120, {3});
    libro.appuntamento(120, alle(giorno(2, 3, 2026), 9, 0), "VIS", "A", "NOTA 'A'; \"B\"");
    elenco(richiesta("01/03/2026", "31/03/2026", {3}));
    EXPECT_EQ(esito.numeroRighe, 2);
    dao::Cursor c =
        gDbWork.openCursor("SELECT PaRagsoc, PaIndirizzo, PaCauDescr FROM WprtAppunt ORDER BY PaPrg");
    EXPECT_EQ(c.field(0).toString(), "L'ALBERO \"VERDE\"");
    EXPECT_EQ(c.field(1).toString(), "VIA \"ROMA\"; 1");
    // The first row is the periodic visit, read for the client's name and address. The second is
    // the appointment, whose PaCauDescr carries the note.
    c.moveNext();
    EXPECT_EQ(c.field(2).toString(), "NOTA 'A'; \"B\"");
}

TEST_F(ElencoAppuntamentiTest, UnaLetturaFallitaLasciaLElencoPrecedente)
{
    libro.cliente(120, "ROSSI");
    libro.visiteNeiMesi(120, {3});
    const RichiestaElenco r = richiesta("01/03/2026", "31/03/2026", {3});
    ASSERT_EQ(elenco(r).size(), 1);
    // Without the states table the build cannot finish its reading. The old list must survive, so
    // the reads have to succeed before the old rows are lost for good.
    esegui("ALTER TABLE tabStatiApp RENAME TO tabStatiAltrove");
    EXPECT_THROW(CostruisciElenco(gDbWork, r), dao::Error);
    EXPECT_EQ(righe().size(), 1);
    esegui("ALTER TABLE tabStatiAltrove RENAME TO tabStatiApp");
}

TEST(CampiElenco, IlGiroSaltaICampiNascostiODisabilitati)
{
    const std::set<int> disponibili{1, 2, 3, 7, 9, 18};
    const auto c = [&](int n) { return disponibili.contains(n); };
    // The tour wraps at both ends: after 18 comes 1, and before 1 comes 18. The start need not be
    // available itself: from 12 it goes on to 18 or back to 9.
    const struct {
        int da, avanti, indietro;
    } casi[] = {{1, 2, 18}, {3, 7, 2}, {7, 9, 3}, {9, 18, 7}, {18, 1, 9}, {12, 18, 9}};
    for (const auto &k : casi) {
        EXPECT_EQ(CampoSuccessivoElenco(k.da, c), k.avanti) << k.da;
        EXPECT_EQ(CampoPrecedenteElenco(k.da, c), k.indietro) << k.da;
    }
    // With no field available the start is returned, so the search must end after one full round.
    EXPECT_EQ(CampoSuccessivoElenco(5, [](int) { return false; }), 5);
}

} // namespace
