// The planner's day and week arrays from a few appointments, the slot helpers, the remembered
// dates, and the read of a day's appointments from the store.
#include "agenda/engine/GrigliaAgenda.h"
#include "data/AmbienteDati.h"
#include "support/Libro.h"
#include "support/QStringPrinter.h"

#include <QStringList>

using namespace nivaro;
using testdati::giorno;

namespace
{

constexpr long kMartedi = 46154; // 12/05/2026, a Tuesday
// The first day of the week used below, 11/05/2026. Day offsets in the week tests count from here
// or from the Tuesday.
constexpr long kLunedi = kMartedi - 1;

// The duration is a position in DurateAgenda, not a number of hours: 0 is half an hour and fills
// one slot, 1 is an hour and fills two, 3 is two hours and fills four. A blank document and a zero
// alarm mean none.
VoceAgenda voce(std::int32_t cliente, double data, int durata = 0, const QString &doc = " ",
                const QString &note = "NOTA", float allarme = 0)
{
    VoceAgenda v;
    v.appuntamento.cliente = cliente;
    v.appuntamento.data = data;
    v.appuntamento.azione = "VIS";
    v.appuntamento.note = note;
    v.appuntamento.stato = "A";
    v.appuntamento.causa = "M";
    v.appuntamento.documento = doc;
    v.appuntamento.durata = durata;
    v.appuntamento.allarme = allarme;
    v.coloreStato = 255;
    return v;
}

double alle(long g, int ore, int minuti)
{
    // Uses the planner's own function, so the times carry the same fractions that the code under
    // test has to turn back into text.
    return DataOraAppuntamento(g, ore, minuti);
}

QString nomeDi(std::int32_t cliente)
{
    return cliente == 120 ? QStringLiteral("ROSSI MARIO") : QStringLiteral("???");
}

// Each day row as "time client document": the layout without the repeated fields.
QStringList traccia(const std::vector<RigaGiorno> &righe)
{
    // The document cell also carries the continuation mark: a row that prolongs an appointment
    // shows = and the starting time, such as =09:00. Blank documents are trimmed, so those rows
    // end in a space.
    QStringList t;
    for (const RigaGiorno &r : righe)
        t << r[GioOra].toString() + " " + r[GioCliente].toString() + " " +
                 r[GioDocumento].toString().trimmed();
    return t;
}

// The 30 empty slots from `da` (inclusive) to 22:30, as traccia writes them.
QStringList vuote(const QString &da)
{
    QStringList t;
    // The times are compared as text, which works because hours and minutes have two digits. Steps
    // are taken from the given start, so an odd start such as 21:45 would keep its quarter hour.
    for (QString o = da; o < "23:00"; o = OraSuccessiva(o))
        t << o + " 0 ";
    return t;
}

TEST(OreAgenda, SlotEListe)
{
    // An empty time and 00:00 both lead to 08:00, the start of the day. Other times gain thirty
    // minutes and keep their offset, and 23:30 goes to 24:00 instead of wrapping to 00:00.
    const struct {
        const char *ora, *dopo;
    } casi[] = {{"08:00", "08:30"}, {"08:30", "09:00"}, {"23:30", "24:00"}, {"24:00", "24:30"},
                {"", "08:00"},      {"00:00", "08:00"}, {"09:15", "09:45"}, {"00:30", "01:00"}};
    for (const auto &c : casi)
        EXPECT_EQ(OraSuccessiva(c.ora), c.dopo) << c.ora;

    const QStringList ore = OreAgenda();
    // From 08:00 to 23:00 inclusive there are 31 half hours. An empty day has one fewer, since its
    // rows stop at 22:30.
    ASSERT_EQ(ore.size(), 31);
    EXPECT_EQ(ore.front(), "08:00");
    EXPECT_EQ(ore.back(), "23:00");
    const QStringList durate = DurateAgenda();
    ASSERT_EQ(durate.size(), 16);
    EXPECT_EQ(durate.front(), "0,5");
    EXPECT_EQ(durate[1], "1,0");
    EXPECT_EQ(durate.back(), "8,0");

    // "&OGGI": minute 14 keeps the hour, minute 15 goes to half past; 07:30 is not listed.
    const struct {
        int ore, minuti;
        const char *slot;
        int indice;
    } oggi[] = {{10, 14, "10:00", 4}, {10, 15, "10:30", 5}, {7, 40, "07:30", 0}, {23, 0, "23:00", 30}};
    for (const auto &c : oggi) {
        EXPECT_EQ(OraDiOggi(c.ore, c.minuti), c.slot) << c.ore << ":" << c.minuti;
        // The position counts half hours from 08:00, so 10:00 is 4 and 23:00 is 30. A slot that is
        // not in the list, such as 07:30, falls back to 0.
        EXPECT_EQ(IndiceOra(ore, OraDiOggi(c.ore, c.minuti)), c.indice) << c.slot;
    }
    EXPECT_EQ(OraDi(alle(kMartedi, 10, 0)), "10:00");
    // The minute is kept as it is, not rounded to a slot, and must survive the trip through a
    // fraction of a day.
    EXPECT_EQ(OraDi(alle(kMartedi, 23, 59)), "23:59");
}

TEST(CostruisciGiorno, CasiDellaGiornata)
{
    const auto prima = [](const QString &fino) {
        QStringList t = vuote("08:00");
        // Cuts the empty day just before the given slot. The slot must be one of the listed ones:
        // for a missing one indexOf gives -1, and mid would then return the whole list.
        return t.mid(0, static_cast<int>(t.indexOf(fino + " 0 ")));
    };
    // Empty slots restart from the end of the last appointment: after 21:15 they run 21:45, 22:15,
    // 22:45. An overlapping appointment goes back to its own time, so 10:30 follows 11:00. Nothing
    // passes 24:00: two hours from 23:30 give two rows instead of four, and 23:50 gives one. Late
    // appointments also make the empty rows go on past 22:30.
    const struct {
        const char *caso;
        std::vector<VoceAgenda> voci;
        QStringList attese;
    } casi[] = {
        {"giornata vuota", {}, vuote("08:00")},
        {"09:00 per un'ora",
         {voce(120, alle(kMartedi, 9, 0), 1, "c:/doc.pdf")},
         prima("09:00") + QStringList{"09:00 120 c:/doc.pdf", "09:30 120 =09:00"} + vuote("10:00")},
        {"due alle 10:00",
         {voce(120, alle(kMartedi, 10, 0)), voce(130, alle(kMartedi, 10, 0))},
         prima("10:00") + QStringList{"10:00 120 ", "10:00 130 "} + vuote("10:30")},
        {"sovrapposti: il secondo riparte dalla sua ora",
         {voce(120, alle(kMartedi, 10, 0), 2), voce(130, alle(kMartedi, 10, 30))},
         prima("10:00") + QStringList{"10:00 120 ", "10:30 120 =10:00", "11:00 120 =10:00", "10:30 130 "} +
             vuote("11:00")},
        {"fuori dalla mezz'ora: lo scarto resta",
         {voce(120, alle(kMartedi, 21, 15))},
         prima("21:00") + QStringList{"21:00 0 ", "21:15 120 ", "21:45 0 ", "22:15 0 ", "22:45 0 "}},
        {"23:30 per due ore: fino a 24:00",
         {voce(120, alle(kMartedi, 23, 30), 3)},
         vuote("08:00") + QStringList{"23:00 0 ", "23:30 120 ", "24:00 120 =23:30"}},
        {"01:00 e 23:50 mostrati",
         {voce(120, alle(kMartedi, 1, 0)), voce(130, alle(kMartedi, 23, 50), 2)},
         QStringList{"01:00 120 "} + vuote("01:30") + QStringList{"23:00 0 ", "23:30 0 ", "23:50 130 "}},
    };
    for (const auto &c : casi) {
        const std::vector<RigaGiorno> righe = CostruisciGiorno(c.voci, nomeDi);
        EXPECT_EQ(traccia(righe), c.attese) << c.caso;
        // The row number starts at 1 and counts empty and continuation rows too, without gaps.
        for (std::size_t i = 0; i < righe.size(); ++i)
            EXPECT_EQ(righe[i][GioPrg].toString(), QString::number(i + 1)) << c.caso;
    }
}

TEST(CostruisciGiorno, CelleDiUnAppuntamento)
{
    const std::vector<RigaGiorno> righe = CostruisciGiorno(
        {voce(120, alle(kMartedi, 8, 0), 1, " ", "NOTA", 15), voce(555, alle(kMartedi, 9, 0))}, nomeDi);
    // Rows 0 and 1 are the hour from 08:00, row 2 is the 09:00 appointment and row 3 the empty
    // 09:30. The check stops the test before an index past the end.
    ASSERT_GE(righe.size(), 4u);
    // Every row of an appointment repeats its cells; the alarm mark only when one is set.
    for (int i : {0, 1}) {
        EXPECT_EQ(righe[i][GioAllarme].toString(), "!! 15") << i;
        EXPECT_EQ(righe[i][GioNome].toString(), "ROSSI MARIO") << i;
        EXPECT_EQ(righe[i][GioIntervento].toString(), "VIS") << i;
        EXPECT_EQ(righe[i][GioNote].toString(), "NOTA") << i;
        EXPECT_EQ(righe[i][GioStato].toString(), "A") << i;
        EXPECT_EQ(righe[i][GioMotivo].toString(), "M") << i;
        EXPECT_EQ(righe[i][GioColore].toString(), "255") << i;
    }
    EXPECT_EQ(righe[2][GioAllarme].toString(), "");
    EXPECT_EQ(righe[2][GioNome].toString(), "???");
    // An empty slot: blanks and zeros.
    EXPECT_EQ(righe[3][GioNome].toString(), " ");
    EXPECT_EQ(righe[3][GioColore].toDouble(), 0);
}

TEST(CostruisciGiorno, TrecentoAppuntamentiInUnGiorno)
{
    std::vector<VoceAgenda> voci;
    for (int i = 0; i < 300; ++i)
        voci.push_back(voce(1000 + i, alle(kMartedi, 9, 0)));
    const std::vector<RigaGiorno> righe = CostruisciGiorno(voci, nomeDi);
    // Two empty slots come before 09:00, then one row per appointment, then the 27 slots from
    // 09:30 to 22:30. Row 301 is therefore the last appointment, client 1000 + 299, with number
    // 302.
    ASSERT_EQ(righe.size(), 2u + 300u + 27u);
    EXPECT_EQ(righe[301][GioCliente].toDouble(), 1299);
    EXPECT_EQ(righe[301][GioPrg].toString(), "302");
    EXPECT_EQ(righe.back()[GioOra].toString(), "22:30");
}

// The week as "time|Mon|Tue|...|Sun" per row, names or notes trimmed.
QStringList tracciaSettimana(const Settimana &s)
{
    QStringList t;
    for (const RigaSettimana &r : s.righe) {
        QStringList campi;
        // Column 0 is the time and 1 to 7 are the days. Column 8 holds the row number, which the
        // test checks on its own.
        for (int c = 0; c < 8; ++c)
            campi << r[c].toString().trimmed();
        t << campi.join('|');
    }
    return t;
}

TEST(CostruisciSettimana, CasiDellaSettimana)
{
    const Settimana vuota = CostruisciSettimana(kLunedi, {}, nomeDi);
    ASSERT_EQ(vuota.righe.size(), 30u);
    EXPECT_EQ(tracciaSettimana(vuota).front(), "08:00|||||||");
    EXPECT_EQ(vuota.righe.back()[0].toString(), "22:30");

    // Two on Tuesday at 10:00, one on Wednesday at 10:00, the generic client's note on Friday
    // lasting an hour, a client without a record on Sunday at 23:30.
    const Settimana s =
        CostruisciSettimana(kLunedi,
                            {voce(120, alle(kMartedi, 10, 0), 0, "d.pdf"), voce(555, alle(kMartedi, 10, 0)),
                             voce(120, alle(kMartedi + 1, 10, 0)),
                             voce(kClienteGenerico, alle(kMartedi + 3, 9, 0), 1, " ", "TELEFONARE"),
                             voce(777, alle(kMartedi + 5, 23, 30), 2)},
                            nomeDi);
    const QStringList t = tracciaSettimana(s);
    // The 30 usual slots, one more row for the second 10:00 on Tuesday, and 23:30 and 24:00 for
    // Sunday. Unlike the day view, no empty 23:00 row is put in between. The generic client shows
    // its note where others show a name.
    ASSERT_EQ(t.size(), 33);
    EXPECT_EQ(t[2], "09:00|||||TELEFONARE||");
    EXPECT_EQ(t[3], "09:30|||||TELEFONARE||");
    EXPECT_EQ(t[4], "10:00||ROSSI MARIO|ROSSI MARIO||||");
    EXPECT_EQ(t[5], "10:00||???|||||");
    EXPECT_EQ(t[6], "10:30|||||||");
    EXPECT_EQ(t[31], "23:30|||||||???");
    EXPECT_EQ(t[32], "24:00|||||||???");
    for (std::size_t i = 0; i < s.righe.size(); ++i)
        EXPECT_EQ(s.righe[i][8].toString(), QString::number(i + 1));

    // The slot table behind the rows: the group of Tuesday (1) on the first 10:00 row, the
    // continuation mark of Friday's second row.
    const RigaCelle &martedi = s.celle[4];
    // The cells of a row lie in groups of six, one group per day from Monday at 0: Tuesday starts
    // at 6 and Friday at 24. The row index is the same as in righe.
    EXPECT_EQ(martedi[6 + CelCliente], "120");
    EXPECT_EQ(martedi[6 + CelIntervento], "VIS");
    EXPECT_EQ(martedi[6 + CelStato], "A");
    EXPECT_EQ(martedi[6 + CelColore], "255");
    EXPECT_EQ(martedi[6 + CelNote], "NOTA");
    EXPECT_EQ(martedi[6 + CelDocumento], "d.pdf");
    EXPECT_EQ(s.celle[3][24 + CelDocumento], "=09:00");
    // Row 6 is 10:30, free on Tuesday: an unused cell is an empty text, not a space.
    EXPECT_EQ(s.celle[6][6 + CelCliente], "");
}

TEST(CostruisciSettimana, SettimanaDaLunediConNomiItaliani)
{
    // Whatever the machine's locale, weeks start on Monday.
    for (long g = kLunedi; g < kLunedi + 7; ++g)
        EXPECT_EQ(InizioSettimana(g), kLunedi) << g;
    EXPECT_EQ(InizioSettimana(kLunedi + 7), kLunedi + 7);
    EXPECT_EQ(TitoloGiornoSettimana(kLunedi), QString::fromUtf8("LUNEDÌ  11.05"));
    EXPECT_EQ(TitoloGiornoSettimana(kLunedi + 6), "DOMENICA  17.05");
}

TEST(DateMemorizzate, LetturaEScrittura)
{
    EXPECT_EQ(LeggiDateMemorizzate(""), QStringList{});
    // A bar closes each date, so the last one must not produce an extra empty entry.
    EXPECT_EQ(LeggiDateMemorizzate("01/02/2024|15/03/2024|"), (QStringList{"01/02/2024", "15/03/2024"}));
    // The blank first entry and a text that is no date are not written back.
    EXPECT_EQ(ScriviDateMemorizzate({" ", "01/02/2024", "31/02/2024", "15/03/2024"}),
              "01/02/2024|15/03/2024|");
    // With nothing valid to write the text is empty, without a lone bar, and so reads back as an
    // empty list.
    EXPECT_EQ(ScriviDateMemorizzate({" "}), "");
}

class LeggiVociAgendaTest : public testdati::AmbienteDati
{
  protected:
    void SetUp() override
    {
        AmbienteDati::SetUp();
        apri();
        // The client can be added only once apri() has run, since libro writes through the open
        // database.
        libro.cliente(120, "ROSSI MARIO");
    }
    testsupport::Registro libro{[] { return gDbWork; }};
};

TEST_F(LeggiVociAgendaTest, IlGiornoDallaMezzanotte)
{
    libro.appuntamento(120, alle(kMartedi, 0, 0), "A1");
    libro.appuntamento(120, alle(kMartedi, 1, 0), "A2", "C");
    libro.appuntamento(120, alle(kMartedi, 23, 59), "A3");
    libro.appuntamento(120, alle(kMartedi + 1, 0, 0), "DOPO");
    libro.appuntamento(120, alle(kMartedi - 1, 23, 59), "PRIMA");
    libro.appuntamento(120, alle(kMartedi, 12, 0), "SENZA", "Z"); // no such state
    libro.appuntamento(120, alle(kMartedi, 13, 0), "CANC");
    gDbVisite.execute("UPDATE Appuntamenti SET ApDelete = 'S' WHERE ApAzione = 'CANC'");

    // The end is exclusive: A1 at midnight belongs to the day, while DOPO at the next midnight
    // does not. The state of each appointment supplies its colour, 32768 for C and 0 for the
    // default one, so SENZA, whose state does not exist, is left out.
    const std::vector<VoceAgenda> voci = LeggiVociAgenda(gDbWork, kMartedi, kMartedi + 1);
    QStringList lette;
    for (const VoceAgenda &v : voci)
        lette << v.appuntamento.azione + " " + OraDi(v.appuntamento.data) + " " +
                     QString::number(v.coloreStato);
    EXPECT_EQ(lette, (QStringList{"A1 00:00 0", "A2 01:00 32768", "A3 23:59 0"}));

    const NomeClienteFn nome = NomiClienti(gDbWork);
    EXPECT_EQ(nome(120), "ROSSI MARIO");
    EXPECT_EQ(nome(121), "???");
}

} // namespace
