// The client form without widgets: boxes to record to row and back (the blank rule, the
// fixed-width columns, dates, the retirement age, the visit plan, Nulls), the next free code, the
// pick-list matching and the ring of boxes.
#include "clients/engine/SchedaCliente.h"
#include "data/AmbienteDati.h"
#include "data/ClienteCorrente.h"
#include "data/GlobaliDati.h"
#include "data/TabelleCondivise.h"
#include "support/QStringPrinter.h"

#include <set>

using namespace nivaro;
using namespace nivaro::clienti;

namespace
{

// Checks the client form's logic against a real Clienti table, by writing rows, reading them back
// and comparing both ends. A save goes from the SchedaCliente boxes through a record held in
// globals to a new row; a reload takes the row back through the same globals to a fresh
// SchedaCliente. campo() looks at the stored column on its own, so a mistake in writing can't be
// hidden by a matching one in reading. The two suites at the end need no database: they test
// pick-list matching and box navigation as plain functions.
class SchedaClienteTest : public testdati::AmbienteDati
{
  protected:
    void SetUp() override
    {
        AmbienteDati::SetUp();
        apri();
    }

    // The record from the boxes, written as a new row under `codice`.
    void salva(const SchedaCliente &s, const QString &piano, std::int32_t codice)
    {
        // The record is passed on through globals, not as an argument: this call must come before
        // ScriviRigaCliente, which is given only the row to fill.
        RecordDallaScheda(s, piano);
        dao::Recordset rs = gDbDati.openRecordset(QStringLiteral("Clienti"), dao::RecordsetType::Table);
        rs.addNew();
        rs.setField(QStringLiteral("CliCodice"), dao::Value(codice));
        ScriviRigaCliente(rs);
        rs.update();
        rs.close();
    }
    // Reads one stored column directly, past the form. Null comes back as the text "<null>", so a
    // test can tell it from a blank or an empty string.
    QString campo(std::int32_t codice, const QString &nome)
    {
        dao::Recordset rs = gDbDati.openRecordset(QStringLiteral("SELECT * FROM Clienti WHERE CliCodice = ?"),
                                                  dao::RecordsetType::Snapshot, {dao::Value(codice)});
        const vb::Variant v = rs.field(nome);
        return v.isNull() ? QStringLiteral("<null>") : v.toString();
    }
    // Loads the row into the globals, then builds the boxes from them. The lookup knows a single
    // code, PEN in TabCliAttivita; any other table or code gets an empty description.
    SchedaCliente rileggi(std::int32_t codice)
    {
        LeggiCliente(codice, MostraAvviso);
        return SchedaDalRecord([](const QString &tabella, const QString &codice) {
            return tabella == QLatin1String("TabCliAttivita") && codice == QLatin1String("PEN")
                       ? QStringLiteral("PENSIONATO")
                       : QString();
        });
    }
};

// The columns where an empty box must be stored as exactly one blank, neither Null nor an empty
// string.
const QStringList kTesti = {
    "CliRagsoc",    "CliRagsocEstesa", "CliIndirizzo",     "CliLocalita",     "CliCap",
    "CliProvincia", "CliNazione",      "CliTelefono",      "CliTelefono1",    "CliTelefono2",
    "CliTelefono3", "CliPartitaIva",   "CliCodiceFiscale", "CliAgevolazione", "CliNatoA",
    "CliDocumento", "CliDocRilascA",   "CliContoCo",       "CliOraVisita",    "CliCategoria",
    "CliNote",      "CliRelazione",    "CliRiconosci",     "CliReferenze",    "CliAttivita"};

TEST_F(SchedaClienteTest, RegolaDelVuotoELarghezzeFisse)
{
    // Every box empty: free texts are one blank, the fixed-width columns keep their width.
    salva(SchedaCliente{}, PianoVisite({}, true), 10);
    for (const QString &c : kTesti)
        EXPECT_EQ(campo(10, c), " ") << c;
    EXPECT_EQ(campo(10, "CliSesso"), " ");
    EXPECT_EQ(campo(10, "CliDocumTipo"), " ");
    EXPECT_EQ(campo(10, "CliDocRilascIl"), QString(10, ' '));
    // Twelve month positions plus a thirteenth: with no month chosen and the flag true, the "S"
    // goes in the last one.
    EXPECT_EQ(campo(10, "CliVisite"), QString(12, ' ') + "S");
    EXPECT_EQ(campo(10, "CliRischio"), " ");
    EXPECT_EQ(campo(10, "CliNatoIl").toDouble(), 0);
    EXPECT_EQ(campo(10, "CliRischioData").toDouble(), 0);
    EXPECT_EQ(campo(10, "CliEta"), "49");
    EXPECT_EQ(campo(10, "CliAbbinamento"), "<null>"); // never written by the form

    const SchedaCliente letta = rileggi(10);
    // Starts at 1 because box 0 holds the client code, checked apart. The stored blanks must come
    // back as empty boxes.
    for (int i = 1; i < kCaselleRecord; ++i)
        EXPECT_EQ(letta.txt[std::size_t(i)], QString()) << "box " << i;
    EXPECT_EQ(letta.txt[0], "10");
    EXPECT_EQ(letta.posizioneEta, 0);
    EXPECT_FALSE(letta.chiuso || letta.finto || letta.agevolazione);
}

TEST_F(SchedaClienteTest, ValoriAndataERitorno)
{
    SchedaCliente s;
    s.txt[1] = "RSSMRA70A01F205X";
    s.txt[3] = "  ROSSI MARIO  ";
    s.txt[5] = "VIA ROMA 1";
    s.txt[6] = "X";
    s.txt[7] = "20100";
    s.txt[8] = "MILANO";
    s.txt[9] = "MI";
    s.txt[10] = "IT";
    s.txt[13] = "PAVIA";
    s.txt[14] = "31";
    s.txt[15] = "12";
    s.txt[16] = "1970";
    s.txt[17] = "AB123";
    s.txt[18] = "C";
    s.txt[20] = "1/2/99";
    s.txt[22] = "5";
    s.txt[23] = "3";
    s.txt[24] = "2020";
    s.txt[32] = "PEN";
    s.txt[33] = "A";
    s.txt[34] = "31";
    s.txt[35] = "02";
    s.txt[36] = "2020"; // no such day: no date
    s.txt[37] = "BUONO";
    s.finto = true;
    s.chiuso = true;
    s.agevolazione = true;
    // Position 26 of the age list stands for 75, that is 49 + 26, the value expected in CliEta
    // below.
    s.posizioneEta = 26;
    s.abbinamento = "7";
    std::array<bool, 12> mesi{};
    mesi[0] = mesi[4] = true;
    salva(s, PianoVisite(mesi, true), 11);

    EXPECT_EQ(campo(11, "CliRagsoc"), "ROSSI MARIO");
    // Six characters typed, so four blanks are added to reach the fixed width of ten; the reload
    // below strips them again.
    EXPECT_EQ(campo(11, "CliDocRilascIl"), "1/2/99    ");
    // January and May fall at indexes 0 and 4. Although the flag passed was true, the thirteenth
    // position stays blank because a month is chosen.
    EXPECT_EQ(campo(11, "CliVisite"), "S   S        ");
    // None of the boxes filled above contains ZZZZZ, so this value is set by the conversion; the
    // empty form stored a single blank here.
    EXPECT_EQ(campo(11, "CliCategoria"), "ZZZZZ");
    EXPECT_EQ(campo(11, "CliAgevolazione"), "A");
    EXPECT_EQ(campo(11, "CliEta"), "75");
    EXPECT_EQ(campo(11, "CliNatoIl").toDouble(), testdati::giorno(31, 12, 1970));
    EXPECT_EQ(campo(11, "CliUltimaVisita").toLong(), testdati::giorno(5, 3, 2020));
    EXPECT_EQ(campo(11, "CliRischioData").toDouble(), 0);
    // The pairing reaches the global as a number even though the form never writes its column.
    EXPECT_EQ(gCliAbbinamento, 7);

    const SchedaCliente letta = rileggi(11);
    EXPECT_EQ(letta.txt[3], "ROSSI MARIO");
    EXPECT_EQ(letta.txt[14] + letta.txt[15] + letta.txt[16], "31121970");
    EXPECT_EQ(letta.txt[20], "1/2/99");
    // The impossible 31/02/2020 was stored as 0, so all three boxes return empty instead of
    // showing what was typed.
    EXPECT_EQ(letta.txt[34] + letta.txt[35] + letta.txt[36], QString());
    EXPECT_EQ(letta.txt[32], "PEN");
    EXPECT_EQ(letta.descrizioni[3], "PENSIONATO");
    EXPECT_EQ(letta.descrizioni[0], QString());
    EXPECT_TRUE(letta.finto && letta.chiuso && letta.agevolazione);
    EXPECT_EQ(letta.posizioneEta, 26);
    EXPECT_EQ(gCliVisite.text(), "S   S        ");
}

TEST_F(SchedaClienteTest, TestiTagliatiAllaLarghezzaDelCampo)
{
    SchedaCliente s;
    // Six characters fit this column, so it's the control case: the text must arrive uncut beside
    // the two that are shortened.
    s.txt[4] = "123456";
    s.txt[9] = "MILANO"; // the province field holds three characters
    s.txt[17] = QString(25, 'D');
    salva(s, PianoVisite({}, true), 12);
    EXPECT_EQ(campo(12, "CliProvincia"), "MIL");
    EXPECT_EQ(campo(12, "CliDocumento"), QString(20, 'D'));
    EXPECT_EQ(campo(12, "CliRagsocEstesa"), "123456");
}

TEST_F(SchedaClienteTest, EtaPensionabileSullaLista)
{
    // Ages 50 to 75 take positions 1 to 26, so 63 gives 63 - 49 = 14. Everything outside that
    // range, on either side, falls back to position 0.
    struct Caso {
        int eta;
        int posizione;
    } casi[] = {{0, 0}, {49, 0}, {50, 1}, {63, 14}, {75, 26}, {76, 0}, {12, 0}};
    for (const Caso &c : casi) {
        // Plain SQL skips the form, which lets ages the list can't offer, such as 12 or 76, reach
        // the reading code.
        esegui(QStringLiteral("INSERT INTO Clienti (CliCodice, CliRagsoc, CliEta) VALUES (?, 'X', ?)"),
               {100 + c.eta, c.eta});
        EXPECT_EQ(rileggi(100 + c.eta).posizioneEta, c.posizione) << c.eta;
    }
    // Position 0 converts back to 49, so the trip isn't exact for ages off the list: 12 is read as
    // position 0, and that position yields 49.
    EXPECT_EQ(EtaDaPosizione(0), 49);
    EXPECT_EQ(EtaDaPosizione(1), 50);
}

TEST_F(SchedaClienteTest, NullInOgniTipoDiColonna)
{
    // Only the code is given; reading the other columns must produce empty boxes and false flags
    // without failing.
    esegui(QStringLiteral("INSERT INTO Clienti (CliCodice) VALUES (20)"));
    const SchedaCliente letta = rileggi(20);
    EXPECT_EQ(gCodCliente, 20);
    for (int i = 1; i < kCaselleRecord; ++i)
        EXPECT_EQ(letta.txt[std::size_t(i)], QString()) << "box " << i;
    EXPECT_EQ(letta.posizioneEta, 0);
    // The pairing is the exception among the texts: a missing value reads as "0", not as an empty
    // string.
    EXPECT_EQ(letta.abbinamento, "0");
    EXPECT_FALSE(letta.chiuso || letta.finto || letta.agevolazione);
}

TEST_F(SchedaClienteTest, PianoDelleVisite)
{
    std::array<bool, 12> gennaio{};
    gennaio[0] = true;
    EXPECT_EQ(PianoVisite({}, true), QString(12, ' ') + "S");
    EXPECT_EQ(PianoVisite({}, false), QString(13, ' '));
    EXPECT_EQ(PianoVisite(gennaio, true), "S" + QString(12, ' '));
}

TEST_F(SchedaClienteTest, ProssimoCodiceLibero)
{
    // The next code is the highest one in use plus one, and gaps aren't filled: 3, 41, 7 gives 42.
    // Codes from 999999998 up are left out of that maximum, so 999999997 is the last that can be
    // assigned; once it's taken the result is nullopt.
    struct Caso {
        const char *nome;
        std::vector<std::int32_t> codici;
        std::optional<std::int32_t> atteso;
    } casi[] = {
        {"vuota", {}, 1},
        {"fino a 41", {3, 41, 7}, 42},
        {"riservati ignorati", {5, 999999998, 999999999}, 6},
        {"solo riservati", {999999998}, 1},
        {"ultimo libero", {999999996}, 999999997},
        {"nessuno libero", {999999997, 999999998}, std::nullopt},
    };
    for (const Caso &c : casi) {
        // Each case needs an empty table, otherwise codes from the earlier cases would raise the
        // maximum.
        esegui(QStringLiteral("DELETE FROM Clienti"));
        for (std::int32_t codice : c.codici)
            esegui(QStringLiteral("INSERT INTO Clienti (CliCodice) VALUES (?)"), {codice});
        EXPECT_EQ(ProssimoCodiceCliente(gDbDati), c.atteso) << c.nome;
    }
}

TEST(SchedaClienteListe, VoceDellaLista)
{
    // The typed text matches an entry that begins with it, so "I" finds "IT =Italia" at index 1.
    // Lower case doesn't match. Blank text gives -1, not 0, even though entry 0 is empty.
    const QStringList nazioni = {"", "IT =Italia", "AT =Austria", "CH =Svizzera"};
    const QStringList sessi = {"", "F=Femmina", "M=Maschio"};
    const QStringList brevi = {"", "D ", "IB", "P "};
    struct Caso {
        const QStringList *voci;
        const char *testo;
        int lunghezza;
        int attesa;
    } casi[] = {
        {&nazioni, "I", 3, 1}, {&nazioni, "CH", 3, 3},  {&nazioni, "ch ", 3, -1},
        {&nazioni, "", 3, -1}, {&nazioni, "  ", 3, -1}, {&nazioni, "XX", 3, -1},
        {&sessi, "M", 1, 2},   {&brevi, "D", 2, 1},     {&brevi, "I", 2, 2},
    };
    for (const Caso &c : casi)
        EXPECT_EQ(VoceLista(*c.voci, QString::fromUtf8(c.testo), c.lunghezza), c.attesa) << c.testo;
}

TEST(SchedaClienteListe, GiroDelleCaselle)
{
    // Boxes that can't take the focus must be jumped in both directions: from 21 forward the next
    // is 25, and from 25 back it's 21. The ring runs from 1 to 49, and box 0 may be a starting
    // point but is not reached from 1 going back.
    const std::set<int> fuori = {11, 22, 23, 24};
    auto raggiungibile = [&](int i) { return fuori.count(i) == 0; };
    struct Caso {
        int da;
        bool avanti;
        int attesa;
    } casi[] = {{1, false, 49}, {0, false, 49},  {49, true, 1}, {10, true, 12}, {12, false, 10},
                {21, true, 25}, {25, false, 21}, {5, true, 6},  {0, true, 1}};
    for (const Caso &c : casi)
        EXPECT_EQ(CasellaVicina(c.da, c.avanti, raggiungibile), c.attesa)
            << c.da << (c.avanti ? " giu" : " su");
    // With no box reachable the search must still end, returning the box it started from.
    EXPECT_EQ(CasellaVicina(7, true, [](int) { return false; }), 7);
}

} // namespace
