// The core of the code-table pickers: what a search lists (bounds, apostrophes, case), the
// long-list question once per opening, the widths from the field sizes, the buttons a search
// leaves and the code read back from a row; and the count of stored rows that use a code.
#include "clients/engine/RicercaTabella.h"
#include "data/UsoCodici.h"
#include "platform/dao/Error.h"
#include "support/Installazione.h"
#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

using namespace nivaro;
using namespace nivaro::clienti;

namespace
{

// Google Test builds a new fixture for each test, so every test starts with its own database-only
// installation and with no question counted. Rows, answers and counts cannot pass from one test to
// another; within a test, a loop over cases has to reset them itself.
class RicercaTabellaTest : public ::testing::Test
{
  protected:
    // The schema ships the provinces: each test states its own.
    void SetUp() override { db.esegui(QStringLiteral("DELETE FROM TabProvincie")); }
    // The values are bound and not pasted into the statement, so codes such as L'A or L'' reach
    // the table with their apostrophes unchanged. The search cases below depend on that.
    void provincia(const QString &codice, const QString &descrizione)
    {
        db.esegui(QStringLiteral("INSERT INTO TabProvincie (Codice, Descrizione) VALUES (?, ?)"),
                  {codice, descrizione});
    }
    // Adds numbered rows in one statement. The recursive query starts at 0 and stops before
    // quante, so 301 gives the codes 000 to 300. The starting row is made before the bound is
    // looked at, so at least one row comes out even for 0. Three digits keep text order equal to
    // number order up to 999.
    void province(int quante)
    {
        db.esegui(
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < ?) "
                           "INSERT INTO TabProvincie (Codice, Descrizione) "
                           "SELECT printf('%03d', i), 'PROVINCIA ' || i FROM n"),
            {quante});
    }
    // Answers the long-list question and counts how often it came.
    Chiedi risponde(int risposta)
    {
        // The handler captures the fixture by pointer and must not outlive the test. Its checks on
        // text, title and buttons run only if the question is put, so each test also has to
        // compare domande to learn whether it came.
        return [this, risposta](const Avviso &a) {
            ++domande;
            EXPECT_EQ(a.testo, "OLTRE 300 ELEMENTI: ESTRAGGO TUTTO?");
            EXPECT_EQ(a.titolo, "ELENCO LUNGO");
            EXPECT_EQ(a.pulsanti, vb::vbQuestion + vb::vbYesNo);
            return risposta;
        };
    }
    // One ElencoTabella stands for one opening of the picker: it remembers the answer to the
    // long-list question. A test that wants the question to be possible again has to call this
    // again.
    ElencoTabella apertura() const { return ElencoTabella(QStringLiteral("TabProvincie"), Larghezze(3, 35)); }

    testsupport::Installazione db{testsupport::OpzioniInstallazione::soloDatabase()};
    int domande = 0;
};

// Pins the limit on both sides: 300 rows are listed without asking, 301 rows ask once. No cuts the
// list to 300, Yes gives all 301.
TEST_F(RicercaTabellaTest, LaDomandaSullElencoLungoVieneUnaVoltaPerApertura)
{
    struct Caso {
        const char *nome;
        int righe;
        int risposta;
        int elencate;
        int domande;
    };
    const Caso casi[] = {
        {"300 righe: nessuna domanda", 300, vb::vbNo, 300, 0},
        {"301 righe, No: le prime 300", 301, vb::vbNo, 300, 1},
        {"301 righe, Si: tutte", 301, vb::vbYes, 301, 1},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        // All cases share the fixture's database, so the rows of the case before must go first;
        // otherwise they would mix with the new ones and the row counts would mean nothing.
        db.esegui(QStringLiteral("DELETE FROM TabProvincie"));
        province(c.righe);
        // The counter belongs to the fixture, not to the case, and has to return to zero before
        // the handler is used again.
        domande = 0;
        ElencoTabella elenco = apertura();
        // The search text is empty, so nothing narrows the list and its size depends only on the
        // number of rows and on the answer.
        EXPECT_EQ(elenco.CaricaLista(db.dati(), QString(), ModoRicerca::Codice, risponde(c.risposta)).size(),
                  c.elencate);
        EXPECT_EQ(domande, c.domande);
        // Where the question never came the stored answer stays 0, so 0 can be read as not yet
        // asked.
        EXPECT_EQ(elenco.rispostaConferma(), c.domande ? c.risposta : 0);
    }
}

// The answer belongs to the opening. After a No the later searches of the same object are cut to
// 300 without a question, and only a new object asks again. The later handlers would answer Yes,
// so a repeated question would show both in the count and in a longer list.
TEST_F(RicercaTabellaTest, DopoIlNoLaStessaAperturaNonChiedePiuUnaNuovaSi)
{
    // The codes run from 000 to 319. The search for "0" further down therefore matches 000 to 099,
    // which is the 100 rows expected there and well under the limit.
    province(320);
    ElencoTabella elenco = apertura();
    EXPECT_EQ(elenco.CaricaLista(db.dati(), QString(), ModoRicerca::Codice, risponde(vb::vbNo)).size(), 300);
    // Another search of the same opening: no question, at most 300 rows.
    EXPECT_EQ(
        elenco.CaricaLista(db.dati(), QStringLiteral("0"), ModoRicerca::Codice, risponde(vb::vbYes)).size(),
        100);
    // Back to the blank search, which matches all 320 rows. Getting 300 although this handler says
    // Yes shows that the first No still holds.
    EXPECT_EQ(elenco.CaricaLista(db.dati(), QString(), ModoRicerca::Codice, risponde(vb::vbYes)).size(), 300);
    EXPECT_EQ(domande, 1);
    // The next opening asks again.
    ElencoTabella nuova = apertura();
    // The new object has no stored answer, so its handler is called and the Yes lets all 320 rows
    // through.
    EXPECT_EQ(nuova.CaricaLista(db.dati(), QString(), ModoRicerca::Codice, risponde(vb::vbYes)).size(), 320);
    EXPECT_EQ(domande, 2);
}

// Each case searches by code or by description and compares the codes read back from the listed
// rows, so the search and CodiceDellaRiga are exercised together.
TEST_F(RicercaTabellaTest, CosaElencaUnaRicerca)
{
    provincia(QStringLiteral("MI"), QStringLiteral("MILANO"));
    provincia(QStringLiteral("MN"), QStringLiteral("MANTOVA"));
    provincia(QStringLiteral("L'A"), QStringLiteral("L'AQUILA"));
    // Two real apostrophes, beside the single one of L'A, show whether the search text is taken
    // literally. "L'" has to find both rows and "L''" only this one; a doubling of apostrophes
    // that leaked into the comparison would upset one of the two.
    provincia(QStringLiteral("L''"), QStringLiteral("L''ISOLA"));
    provincia(QStringLiteral(" BL"), QStringLiteral("BELLUNO"));
    // The tilde sorts after the letter z, so this code lies above the upper bound "zzz" and must
    // be missing from the blank search.
    provincia(QStringLiteral("~~"), QStringLiteral("OLTRE"));
    struct Caso {
        const char *testo;
        ModoRicerca modo;
        QStringList codici; // of the rows listed, sorted
    };
    // "MI" and "mi" give the same row, so case does not matter. The row stored as " BL" is
    // expected as "BL", because reading a code back from a row drops the blanks around it.
    const Caso casi[] = {
        {"MI", ModoRicerca::Codice, {"MI"}},
        {"mi", ModoRicerca::Codice, {"MI"}},
        {"L'", ModoRicerca::Codice, {"L''", "L'A"}},
        {"L''", ModoRicerca::Codice, {"L''"}},
        {"L'AQ", ModoRicerca::Descrizione, {"L'A"}},
        {"L''", ModoRicerca::Descrizione, {"L''"}},
        // Untrimmed: a leading blank searches the codes that begin with one.
        {" B", ModoRicerca::Codice, {"BL"}},
        // A row taken from the list keeps its filler blanks and still finds its own row only.
        {"MI ", ModoRicerca::Codice, {"MI"}},
        {"MILANO                             ", ModoRicerca::Descrizione, {"MI"}},
        // Up to "zzz": a code beyond it is not listed by a blank search.
        {"", ModoRicerca::Codice, {"BL", "L''", "L'A", "MI", "MN"}},
        {"Q", ModoRicerca::Codice, {}},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.testo);
        // A new opening for each case, so that no state of the previous search can influence this
        // one.
        ElencoTabella elenco = apertura();
        QStringList codici;
        for (const QString &riga :
             elenco.CaricaLista(db.dati(), QString::fromUtf8(c.testo), c.modo, risponde(vb::vbYes)))
            codici << CodiceDellaRiga(riga, c.modo, elenco.larghezze());
        // Only the set of codes is compared, not the order in which the list shows them. The
        // expected lists are written in sorted order, where the apostrophe comes before the
        // letters: L'' before L'A.
        codici.sort();
        EXPECT_EQ(codici, c.codici);
    }
}

// Checks the widths, then a row built in both layouts and read back. A row holds its two parts at
// fixed widths, so RigaElenco and CodiceDellaRiga must be given the same widths and the same mode;
// otherwise the code would be cut out at the wrong place.
TEST_F(RicercaTabellaTest, LarghezzeERighe)
{
    struct Caso {
        int codice, descrizione;
        LarghezzeTabella attese;
    };
    // The shown code stops at 10 characters and the shown description at 40, while the length
    // allowed for a description search keeps the full field size. Sizes 15 and 50 therefore give
    // 10, 40 and 50.
    const Caso casi[] = {{3, 35, {3, 35, 35}}, {15, 50, {10, 40, 50}}, {10, 40, {10, 40, 40}}};
    for (const Caso &c : casi) {
        const LarghezzeTabella l = Larghezze(c.codice, c.descrizione);
        EXPECT_EQ(l.lenCodice, c.attese.lenCodice) << c.codice;
        EXPECT_EQ(l.lenDescrizione, c.attese.lenDescrizione) << c.descrizione;
        EXPECT_EQ(l.maxRicercaDescrizione, c.attese.maxRicercaDescrizione) << c.descrizione;
    }
    const LarghezzeTabella l = Larghezze(15, 50);
    const QString lunga = QStringLiteral("DESCRIZIONE DI CINQUANTA CARATTERI...............X");
    const QString riga = RigaElenco(QStringLiteral("CODICEQUINDICI1"), lunga, ModoRicerca::Codice, l);
    // The 15-character code is cut to its first 10 and the description to 40, with " - " between
    // them.
    EXPECT_EQ(riga, "CODICEQUIN - " + lunga.left(40));
    // Reading back returns what the row shows, here the ten characters CODICEQUIN and not the
    // whole code that went in.
    EXPECT_EQ(CodiceDellaRiga(riga, ModoRicerca::Codice, l), "CODICEQUIN");
    const QString inversa =
        RigaElenco(QStringLiteral("AB"), QStringLiteral("BREVE"), ModoRicerca::Descrizione, l);
    // In description mode the description comes first, filled up to 40 (5 letters and 35 blanks),
    // and the code follows the separator filled up to 10. The filler keeps the code at a fixed
    // position.
    EXPECT_EQ(inversa, "BREVE" + QString(35, ' ') + " - AB        ");
    EXPECT_EQ(CodiceDellaRiga(inversa, ModoRicerca::Descrizione, l), "AB");
}

// The buttons depend on the number of rows, the mode and whether a text was typed. No rows for a
// typed code offers an insertion, while no rows for a description offers nothing. One row found by
// a typed text can be confirmed or managed. A blank search or several rows leave only the
// selection.
TEST_F(RicercaTabellaTest, PulsantiDopoUnaRicerca)
{
    struct Caso {
        int righe;
        ModoRicerca modo;
        const char *testo;
        // The initialisers below follow the field order: conferma, secondo, testoSecondo, scopo.
        // In these cases scopo is 2 with the insertion, 1 with the management and 0 otherwise.
        PulsantiRicerca attesi;
    };
    const Caso casi[] = {
        {0, ModoRicerca::Codice, "B", {false, true, "&INSERISCI", 2}},
        {0, ModoRicerca::Descrizione, "B", {false, false, "", 0}},
        {0, ModoRicerca::Codice, "", {false, false, "", 0}},
        {1, ModoRicerca::Codice, "MI", {true, true, "&GESTISCI", 1}},
        {1, ModoRicerca::Descrizione, "MILANO", {true, true, "&GESTISCI", 1}},
        {1, ModoRicerca::Codice, "", {false, true, "&X SELEZIONA", 0}},
        {2, ModoRicerca::Codice, "M", {false, true, "&X SELEZIONA", 0}},
        {2, ModoRicerca::Descrizione, "", {false, true, "&X SELEZIONA", 0}},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(std::to_string(c.righe) + " " + c.testo);
        const PulsantiRicerca p = AggiornaPulsanti(c.righe, c.modo, QString::fromUtf8(c.testo));
        EXPECT_EQ(p.conferma, c.attesi.conferma);
        EXPECT_EQ(p.secondo, c.attesi.secondo);
        // The caption is compared only when the second button is on, so what it holds while the
        // button is off is left open.
        if (p.secondo) {
            EXPECT_EQ(p.testoSecondo, c.attesi.testoSecondo);
        }
        EXPECT_EQ(p.scopo, c.attesi.scopo);
    }
}

// Counts the stored rows that refer to a code, adding up the columns that belong to its table. The
// counts below show that case is ignored and that a NULL column does not count.
TEST_F(RicercaTabellaTest, RigheCheUsanoUnCodice)
{
    // 'MI' and 'mi' together make the 2 expected for TabProvincie, and the two 'COM' rows make the
    // 2 for TabCliAttivita. TabCliReferenze expects 0 for the same COM, since a code counts only
    // in the columns of its own table.
    db.esegui(QStringLiteral("INSERT INTO Clienti (CliCodice, CliRagsoc, CliProvincia, CliAttivita) VALUES "
                             "(1, 'A', 'MI', 'COM'), (2, 'B', 'mi', NULL), (3, 'C', 'RM', 'COM')"));
    db.esegui(QStringLiteral("INSERT INTO Movimenti (MovCodice, MovCausale) VALUES (1, 'VER'), (2, 'VER')"));
    // The movements of both tables count: two rows in Movimenti and one here give the 3 expected
    // for VER.
    db.esegui(QStringLiteral("INSERT INTO Movimenti_AZ (MovCodice, MovCausale) VALUES (1, 'VER')"));
    // A mandate's type code is in ManMappa; ManTipo holds the type's class digit.
    db.esegui(QStringLiteral("INSERT INTO Mandati (ManMandato, ManMappa, ManTipo) VALUES ('M1', 'T', '1'), "
                             "('M2', 't', '0'), ('M3', NULL, '1')"));
    // Every column the table of references names for a code table counts, the export layout's too.
    db.esegui(QStringLiteral("INSERT INTO TabProdotti (Codice, Categoria) VALUES ('P1', 'BOND')"));
    db.esegui(QStringLiteral("INSERT INTO TabCategExpo (Codice, Riga) VALUES ('BOND', 401)"));
    struct Caso {
        const char *tabella;
        const char *codice;
        long long righe;
    };
    // The code M' has an apostrophe and must give a plain count of 0, not an SQL error. BOND
    // counts one product row and one export row, so 2.
    const Caso casi[] = {
        {"TabProvincie", "MI", 2}, {"TabProvincie", "TO", 0},     {"TabCliAttivita", "COM", 2},
        {"TabCausali", "VER", 3},  {"TabCliReferenze", "COM", 0}, {"TabProvincie", "M'", 0},
        {"TabTipiMand", "T", 2},   {"TabTipiMand", "1", 0},       {"TabCategorie", "BOND", 2},
    };
    for (const Caso &c : casi)
        EXPECT_EQ(RigheConCodice(db.dati(), QString::fromUtf8(c.tabella), QString::fromUtf8(c.codice)),
                  c.righe)
            << c.tabella << " " << c.codice;
    // The table name is matched without regard to case and comes back in its own spelling. A text
    // that is not one of the known table names throws.
    EXPECT_EQ(TabellaCodiciAmmessa(QStringLiteral("tabprovincie")), "TabProvincie");
    EXPECT_THROW(TabellaCodiciAmmessa(QStringLiteral("Clienti; DROP TABLE Clienti")), dao::Error);
}

} // namespace
