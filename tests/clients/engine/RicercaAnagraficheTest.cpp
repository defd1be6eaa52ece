// The client search by criteria: each criterion alone, two together, the visit month, the
// intervention, closed clients, typed wildcards and quotes, the sort, the header click and the
// cleaning of label names.
#include "clients/engine/RicercaAnagrafiche.h"
#include "support/Installazione.h"
#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

using namespace nivaro::clienti;

namespace
{

// Checks the client search from criteria to displayed rows, on five clients inserted before each
// test. ComponiRicerca turns the criteria and a sort choice into a statement with parameters, and
// EseguiRicerca runs it and returns codes and rows, or an error text. The helper codici chains the
// two, and since it keeps the result order, the expected lists check the sort as well as the
// match. The header click and the name cleaning are tested as plain functions on their own tables
// of cases.
class RicercaAnagraficheTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // code, name, VAT, tax code, postcode, province, nation, sex, phone, activity, relation,
        // reference, acknowledgement, visits, pairing, extended name, category
        cliente({"1", "ROSSI MARIO", "01234567890", "RSSMRA", "20100", "MI", "IT", "M", "02123", "COM", "AMI",
                 "BAN", "CI", "  S          ", "0", "", "A"});
        // The extended name holds "12", which the search treats as a group number: it fills the
        // third column of the row and makes this the one client the group box keeps.
        cliente({"2", "ROSSINI ANNA", "01299999999", "RSSNNA", "00100", "RM", "IT", "F", "06555", "IND",
                 "PAR", "BAN", "PA", "      S      ", "5", "12", "A"});
        cliente({"3", "BIANCHI 50% SRL", "98765432100", "BNCSRL", "20121", "MI", "CH", "G", "02999", "COM",
                 "AMI", "NOT", "CI", "  S          ", "5", "", "A"});
        // Category ZZZZZ marks a closed client, so this one appears only when closed clients are
        // asked for. Its S is the 13th character of the visits, past the twelve months.
        cliente({"4", "D'ANGELO PIA", "", "DNGPIA", "80100", "NA", "IT", "F", "", "", "", "", "",
                 "            S", "0", "", "ZZZZZ"});
        cliente(
            {"5", "BIANCHI X SRL", "", "", "20100", "MI", "IT", "G", "", "", "", "", "", "", "0", "", ""});
        // The helper binds every value as text and cannot insert a NULL, so the category is
        // cleared afterwards. A client with a NULL category must still count as open.
        db.esegui(QStringLiteral("UPDATE Clienti SET CliCategoria = NULL WHERE CliCodice = 5"));
        db.esegui(QStringLiteral("INSERT INTO Azioni (AzCliente, AzCodice, AzDelete) VALUES (1, 'TEL', ' '), "
                                 "(2, 'TEL', 'S'), (3, 'VIS', ' ')"));
    }
    // The values must follow the column order of the INSERT and be exactly 17, one for each
    // placeholder.
    void cliente(const std::vector<const char *> &v)
    {
        dao::Params p;
        for (const char *x : v)
            p.push_back(dao::Value(QString::fromUtf8(x)));
        db.esegui(QStringLiteral(
                      "INSERT INTO Clienti (CliCodice, CliRagsoc, CliPartitaIva, CliCodiceFiscale, CliCap, "
                      "CliProvincia, CliNazione, CliSesso, CliTelefono, CliAttivita, CliRelazione, "
                      "CliReferenze, CliRiconosci, CliVisite, CliAbbinamento, CliRagsocEstesa, "
                      "CliCategoria) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                  p);
    }
    std::vector<std::int32_t> codici(const CriteriAnagrafiche &c, OrdineAnagrafiche o = {})
    {
        const EsitoAnagrafiche e = EseguiRicerca(db.dati(), ComponiRicerca(c, o));
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(e.riuscita) << e.errore.toStdString();
        return e.codici;
    }
    // Fills one box and leaves the other criteria at their defaults, so a test can add more to the
    // returned object.
    static CriteriAnagrafiche testo(int box, const char *t)
    {
        CriteriAnagrafiche c;
        c.testi[std::size_t(box)] = QString::fromUtf8(t);
        return c;
    }
    testsupport::Installazione db{testsupport::OpzioniInstallazione::soloDatabase()};
};

TEST_F(RicercaAnagraficheTest, OgniCriterioDaSolo)
{
    // Texts match from the start of the field: "20" takes the postcodes 20100, 20121 and 20100 of
    // clients 1, 3 and 5, while "2012" leaves only client 3. Lower case "rss" finds the tax codes
    // stored in capitals.
    struct Caso {
        int box;
        const char *testo;
        std::vector<std::int32_t> attesi;
    } casi[] = {
        {kCritPartitaIva, "012", {1, 2}},
        {kCritCodiceFiscale, "rss", {1, 2}},
        {kCritNome, "ROSSI", {1, 2}},
        {kCritNome, "ROSSI ", {1, 2}},   // trimmed
        {kCritNome, "BIANCHI 50%", {3}}, // "%" typed is itself
        {kCritNome, "BIANCHI 5_", {}},   // and so is "_"
        {kCritNome, "D'ANGELO", {}},     // a quote is a character; the client is closed
        {kCritNome, "\"X", {}},
        {kCritCap, "2012", {3}},
        {kCritCap, "20", {1, 3, 5}},
        {kCritProvincia, "MI", {1, 3, 5}},
        {kCritNazione, "CH", {3}},
        {kCritSesso, "F", {2}},
        {kCritSesso, "G", {3, 5}},
        {kCritTelefono, "02", {1, 3}},
        {kCritAttivita, "COM", {1, 3}},
        {kCritRelazioni, "PAR", {2}},
        {kCritReferenze, "BAN", {1, 2}},
        {kCritRiconoscimenti, "PA", {2}},
        {kCritRiconoscimenti, "   ", {1, 2, 3, 5}}, // blank: no criterion; no category is open
    };
    for (const Caso &k : casi)
        EXPECT_EQ(codici(testo(k.box, k.testo)), k.attesi) << k.box << " " << k.testo;
}

TEST_F(RicercaAnagraficheTest, CriteriInsiemeMesiAzioniCaselle)
{
    // Criteria narrow each other: MI alone gives 1, 3 and 5, COM drops 5, and M then leaves 1.
    CriteriAnagrafiche due = testo(kCritProvincia, "MI");
    due.testi[kCritAttivita] = QStringLiteral("COM");
    EXPECT_EQ(codici(due), (std::vector<std::int32_t>{1, 3}));
    due.testi[kCritSesso] = QStringLiteral("M");
    EXPECT_EQ(codici(due), (std::vector<std::int32_t>{1}));

    CriteriAnagrafiche mese;
    // Month 3 looks for an S in the third character of the visits, which clients 1 and 3 have
    // after two blanks.
    mese.mese = 3;
    EXPECT_EQ(codici(mese), (std::vector<std::int32_t>{1, 3}));
    mese.mese = 7;
    EXPECT_EQ(codici(mese), (std::vector<std::int32_t>{2}));
    mese.mese = 12; // the 13th character is not the month
    EXPECT_EQ(codici(mese), (std::vector<std::int32_t>{}));

    CriteriAnagrafiche azione;
    azione.azione = QStringLiteral("TEL"); // client 2's row is deleted
    EXPECT_EQ(codici(azione), (std::vector<std::int32_t>{1}));
    azione.azione = QStringLiteral("VIS");
    azione.testi[kCritNome] = QStringLiteral("BIANCHI");
    EXPECT_EQ(codici(azione), (std::vector<std::int32_t>{3}));

    // The boxes combine as well: a pairing other than 0 keeps 2 and 3, then the group box keeps 2.
    CriteriAnagrafiche caselle;
    caselle.abbinati = true;
    EXPECT_EQ(codici(caselle), (std::vector<std::int32_t>{2, 3}));
    caselle.gruppi = true;
    EXPECT_EQ(codici(caselle), (std::vector<std::int32_t>{2}));
    // This box reverses the category condition: it lists closed clients instead of open ones, not
    // in addition to them.
    CriteriAnagrafiche chiusi;
    chiusi.chiusi = true;
    EXPECT_EQ(codici(chiusi), (std::vector<std::int32_t>{4}));
}

TEST_F(RicercaAnagraficheTest, IstruzioneEOrdine)
{
    // Even with no criteria the category condition stays. IFNULL is needed because a NULL compared
    // with <> is not true, and client 5 would drop out.
    const Istruzione vuota = ComponiRicerca({}, {});
    EXPECT_EQ(vuota.sql,
              "SELECT Clienti.* FROM Clienti WHERE (IFNULL(CliCategoria, '') <> ?) ORDER BY CliCodice ASC");
    CriteriAnagrafiche c = testo(kCritNome, "ROSSI");
    c.mese = 3;
    // Column 5 is the postcode and true means descending. Only the chosen column is reversed; the
    // pairing and the name that break ties stay ascending.
    const Istruzione i = ComponiRicerca(c, {5, true});
    EXPECT_EQ(i.sql,
              "SELECT Clienti.* FROM Clienti WHERE (upper(CliRagSoc) GLOB ?) AND (CliVisite LIKE ?) AND "
              "(IFNULL(CliCategoria, '') <> ?) ORDER BY CliCap DESC, CliAbbinamento ASC, CliRagSoc");
    // The parameters follow the order of the question marks: name, month, then the closed
    // category.
    ASSERT_EQ(i.params.size(), 3u);
    // The typed text gets a trailing "*" to become a prefix. GLOB is case-sensitive, hence the
    // upper() around the column.
    EXPECT_EQ(i.params[0].toString(), "ROSSI*");
    // Twelve places for the months, with the S in the third, then a blank that the 13th character
    // must match.
    EXPECT_EQ(i.params[1].toString(), "__S_________ ");
    EXPECT_EQ(ParteOrdine(i.sql), " ORDER BY CliCap DESC, CliAbbinamento ASC, CliRagSoc");

    // Client 3 has the highest postcode, 20121. Clients 5 and 1 share 20100 and pairing 0, so
    // BIANCHI comes before ROSSI; 00100 is last.
    EXPECT_EQ(codici({}, {5, true}), (std::vector<std::int32_t>{3, 5, 1, 2})); // ties: pairing, then name
    EXPECT_EQ(codici({}, {3, false}), (std::vector<std::int32_t>{3, 5, 1, 2}));
}

TEST_F(RicercaAnagraficheTest, RigheDelleVentiColonne)
{
    const EsitoAnagrafiche e = EseguiRicerca(db.dati(), ComponiRicerca(testo(kCritNome, "ROSSINI"), {}));
    ASSERT_EQ(e.righe.size(), 1u);
    const auto &r = e.righe[0];
    // The first three columns are numbers aligned right in six characters.
    EXPECT_EQ(r[0], "     2");
    EXPECT_EQ(r[1], "     5");
    EXPECT_EQ(r[2], "    12");
    EXPECT_EQ(r[3], "ROSSINI ANNA");
    EXPECT_EQ(r[5], "00100");
    EXPECT_EQ(r[14], "RSSNNA");
    EXPECT_EQ(r[19], "PA");
    // "ROSSI M" leaves ROSSINI out. A pairing of 0 and an empty extended name show as empty text,
    // without padding.
    const EsitoAnagrafiche m = EseguiRicerca(db.dati(), ComponiRicerca(testo(kCritNome, "ROSSI M"), {}));
    ASSERT_EQ(m.righe.size(), 1u);
    EXPECT_EQ(m.righe[0][1], ""); // no pairing
    EXPECT_EQ(m.righe[0][2], ""); // no group

    // Without the table the intervention search cannot run, and the failure must come back in the
    // result, not as an exception.
    db.esegui(QStringLiteral("DROP TABLE Azioni"));
    CriteriAnagrafiche a;
    a.azione = QStringLiteral("TEL");
    const EsitoAnagrafiche f = EseguiRicerca(db.dati(), ComponiRicerca(a, {}));
    EXPECT_FALSE(f.riuscita);
    EXPECT_FALSE(f.errore.isEmpty());
}

TEST_F(RicercaAnagraficheTest, ClickSullIntestazione)
{
    // Left edges of columns 1 to 19.
    std::vector<int> bordi;
    // The code column has no entry, so bordi[0] is the left edge of column 1. A click at 1500
    // falls between bordi[0] and bordi[1], which gives column 1.
    for (int c = 1; c <= 19; ++c)
        bordi.push_back(c * 1000);
    struct Caso {
        int x;
        std::optional<int> colonna;
    } casi[] = {
        {500, std::nullopt},   // on the code column
        {1500, 1},             // inside "ABBIN."
        {1040, std::nullopt},  // within 50 of the left border
        {1960, std::nullopt},  // within 50 of the right border
        {5500, 5},             // " CAP"
        {18500, 18},           // "REF."
        {19500, std::nullopt}, // "RIC." finds none
    };
    for (const Caso &k : casi)
        EXPECT_EQ(ColonnaOrdine(bordi, k.x), k.colonna) << k.x;
}

TEST_F(RicercaAnagraficheTest, PuliziaDelNome)
{
    // Only the end of the name is cleaned, so the 3 of "3M ITALIA" stays. The asterisk goes before
    // the digits and is not looked for again: "NERI 2*" loses both, while "GIALLI * 2" loses the 2
    // and keeps its asterisk.
    struct Caso {
        const char *nome;
        const char *pulito;
    } casi[] = {
        {"BIANCHI*", "BIANCHI"},
        {"ROSSI MARIO 2", "ROSSI MARIO"},
        {"ROSSI MARIO * ", "ROSSI MARIO"},
        {"VERDI =*", "VERDI"},
        {"ANNA 1 2 3", "ANNA"},
        {"12345", ""},
        {"3M ITALIA", "3M ITALIA"},
        {"NERI 2*", "NERI"},
        {"  ", ""},
        {"GIALLI * 2", "GIALLI *"},
    };
    for (const Caso &k : casi)
        EXPECT_EQ(PulisciNome(QString::fromUtf8(k.nome)), QString::fromUtf8(k.pulito)) << k.nome;
}

} // namespace
