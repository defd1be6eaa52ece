/*
 * Runs the mandate readings, saves and display texts against a small book database and compares
 * them with fixed expectations. The fixture inserts mandate rows with plain SQL, the helpers call
 * the functions under test, and `campo` reads the column back by its own query, so a save is not
 * judged by its own report alone. A save takes the record that `LeggiCampoMandato` returned for
 * the same column, so that reading has to come first. The later tests need no mandate rows of the
 * fixture: they build menu items, detail lines and settlement texts from arguments, and the coupon
 * tests set up a book of their own.
 */
#include "LibroSituazione.h"
#include "support/QStringPrinter.h"

#include "situation/engine/AzioniMandato.h"

#include <gtest/gtest.h>

using namespace nivaro;
using namespace testsituazione;

namespace
{

// Gives a test its own book, holding the product FONDO and no mandates until the test adds them.
// GoogleTest builds a new fixture object for each test, so a dropped table or column here does not
// reach the next one.
class Mandati : public ::testing::Test
{
  protected:
    Mandati() { libro.prodotto(QStringLiteral("FONDO")); }

    // A mandate of the type, with the fields given ("" leaves a field Null).
    void mandato(const QString &codice, const QString &tipo, const QString &das, const QString &contraente,
                 const QString &chiuso, const QString &note = QString())
    {
        // The check is isNull, not isEmpty: a default QString() is written as SQL Null, while a
        // blank such as " " goes in as text. The tests rely on the difference, because Null and
        // blank are separate cases in the state table.
        auto valore = [](const QString &t) { return t.isNull() ? dao::Value::null() : dao::Value(t); };
        // The product is fixed to FONDO, the one the constructor has put in the book. ManUId is
        // not in the list, so a test that needs an identifier sets it with an UPDATE afterwards.
        libro.db.esegui(
            QStringLiteral("INSERT INTO Mandati (ManMandato, ManProdotto, ManTipo, ManDAS, "
                           "ManContraente, ManChiuso, ManNote) VALUES (?, 'FONDO', ?, ?, ?, ?, ?)"),
            {codice, tipo, valore(das), valore(contraente), valore(chiuso), valore(note)});
    }
    void pac(const QString &codice)
    {
        // One row is enough for the mandate to count as having periodic payments; the index is
        // fixed at 1 because no test here needs a second one.
        libro.db.esegui(QStringLiteral("INSERT INTO MandatiPac (PacMandato, PacIndice) VALUES (?, 1)"),
                        {codice});
    }
    // Reads the column straight from the table, past the functions under test.
    QString campo(const QString &mandato, const char *nome) const
    {
        // A placeholder cannot stand for a column name, so the name is put into the SQL text and
        // has to be a literal from the test; the mandate code is bound as a parameter.
        const auto r = libro.db.dati().firstRow(
            QStringLiteral("SELECT %1 FROM Mandati WHERE ManMandato = ?").arg(QString::fromLatin1(nome)),
            {mandato});
        // A Null field and a missing row both come back as "<null>", which keeps them apart from a
        // stored blank. A test that cares whether the row exists must check that in another way.
        return r && !(*r)[0].isNull() ? (*r)[0].toString() : QStringLiteral("<null>");
    }

    // The saves as the panels and the pop-up make them: the field read first, then written while
    // it is unchanged. Alone on the book, nothing is ever asked.
    static int nessunaDomanda(const Avviso &a)
    {
        // ADD_FAILURE marks the test as failed but lets it run on, so the function can still
        // return an answer to the save that asked.
        ADD_FAILURE() << "domanda inattesa: " << a.testo.toStdString();
        return vb::vbNo;
    }
    // The column read here must be the one the save writes, since the record is what the save
    // compares with before writing.
    EsitoMandato salvaNote(const QString &mandato, const QString &note)
    {
        RecordLetto letto = LeggiCampoMandato(libro.db.dati(), mandato, QStringLiteral("ManNote"));
        return SalvaNoteMandato(libro.db.dati(), mandato, note, letto, QStringLiteral("SALVO COMUNQUE?"),
                                nessunaDomanda);
    }
    EsitoMandato das(const QString &mandato, bool das)
    {
        RecordLetto letto = LeggiCampoMandato(libro.db.dati(), mandato, QStringLiteral("ManDAS"));
        return ImpostaDasMandato(libro.db.dati(), mandato, das, letto, nessunaDomanda);
    }
    EsitoMandato chiuso(const QString &mandato, bool chiuso)
    {
        RecordLetto letto = LeggiCampoMandato(libro.db.dati(), mandato, QStringLiteral("ManChiuso"));
        return ImpostaChiusoMandato(libro.db.dati(), mandato, chiuso, letto, nessunaDomanda);
    }
    // The account number has no column of its own: it is stored in ManContraente, which for other
    // mandate types holds a name, as in the MARIO case below.
    EsitoMandato numeroCC(const QString &mandato, const QString &numero)
    {
        RecordLetto letto = LeggiCampoMandato(libro.db.dati(), mandato, QStringLiteral("ManContraente"));
        return SalvaNumeroCC(libro.db.dati(), mandato, numero, letto, nessunaDomanda);
    }

    LibroSituazione libro;
};

// Joins the marks in the fixed order note, type, closed. Each takes one character, a blank when it
// is off, so the position tells them apart: "=* " is a note, DAS together with periodic payments,
// and an open mandate.
QString segni(const StatoMandato &s)
{
    return s.segni.note + s.segni.tipo + s.segni.chiuso;
}

TEST_F(Mandati, MarksOfTheState)
{
    // One row of the table: the fields to store, whether a periodic payment is added, then the
    // three joined marks and the DAS visibility expected back.
    struct Caso {
        const char *codice, *tipo, *das, *contraente, *chiuso, *note;
        bool pac;
        const char *segni;
        bool dasVisibile;
    };
    // The cases pair Null with blank on purpose: a note of " " gives no "=", a closed field that
    // is Null or " " counts as open, and a number of two blanks gives no "c" even for type 1.
    // ALTROTIPO has a filled ManContraente but type 2, so it gets no "c" either, and being closed
    // it hides the DAS.
    const Caso casi[] = {
        {.codice = "NIENTE",
         .tipo = "0",
         .das = nullptr,
         .contraente = nullptr,
         .chiuso = " ",
         .note = nullptr,
         .pac = false,
         .segni = "   ",
         .dasVisibile = true},
        {.codice = "PAC",
         .tipo = "0",
         .das = " ",
         .contraente = nullptr,
         .chiuso = " ",
         .note = " ",
         .pac = true,
         .segni = " p ",
         .dasVisibile = true},
        {.codice = "DAS",
         .tipo = "2",
         .das = "S",
         .contraente = nullptr,
         .chiuso = " ",
         .note = nullptr,
         .pac = false,
         .segni = " d ",
         .dasVisibile = true},
        {.codice = "ENTRAMBI",
         .tipo = "2",
         .das = "S",
         .contraente = nullptr,
         .chiuso = " ",
         .note = "nota",
         .pac = true,
         .segni = "=* ",
         .dasVisibile = true},
        // The current-account number of types 1 and 4 wins over DAS and periodic payments.
        {.codice = "CONTO",
         .tipo = "4",
         .das = "S",
         .contraente = "IT60X0542811101000000123456",
         .chiuso = " ",
         .note = nullptr,
         .pac = true,
         .segni = " c ",
         .dasVisibile = true},
        {.codice = "TITOLI",
         .tipo = "1",
         .das = nullptr,
         .contraente = "  ",
         .chiuso = nullptr,
         .note = nullptr,
         .pac = false,
         .segni = "   ",
         .dasVisibile = true},
        {.codice = "ALTROTIPO",
         .tipo = "2",
         .das = nullptr,
         .contraente = "MARIO",
         .chiuso = "S",
         .note = nullptr,
         .pac = false,
         .segni = "  X",
         .dasVisibile = false},
    };
    // The whole table is stored before the first reading, so each reading has to pick its own
    // mandate out of seven rows.
    for (const Caso &c : casi) {
        // A nullptr in the table becomes a null QString, which `mandato` then stores as SQL Null;
        // a " " stays a blank.
        auto t = [](const char *s) { return s ? QString::fromLatin1(s) : QString(); };
        mandato(t(c.codice), t(c.tipo), t(c.das), t(c.contraente), t(c.chiuso), t(c.note));
        if (c.pac) pac(t(c.codice));
    }
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.codice);
        const StatoMandato s = LeggiStatoMandato(libro.db.dati(), QString::fromLatin1(c.codice));
        EXPECT_TRUE(s.trovato);
        EXPECT_EQ(segni(s), QString::fromLatin1(c.segni));
        EXPECT_EQ(s.dasVisibile, c.dasVisibile);
        EXPECT_TRUE(s.errore.isEmpty());
    }
    // Read as closed, with nothing else.
    const StatoMandato s = LeggiStatoMandato(libro.db.dati(), QStringLiteral("NESSUNO"));
    // For a code that is not in the table the closed mark is set and the note is a single blank,
    // so a caller gets usable texts but has to look at `trovato` to know there was no row.
    EXPECT_FALSE(s.trovato);
    EXPECT_EQ(segni(s), QStringLiteral("  X"));
    EXPECT_EQ(s.note, QStringLiteral(" "));
}

TEST_F(Mandati, TypeMarkAfterADasToggleAndTheRowCell)
{
    // The first flag is the periodic payment and the second the DAS. With type 0 and no number
    // they alone decide: both give "*", one gives its letter, none gives a blank rather than an
    // empty string, which keeps the column width.
    EXPECT_EQ(SegnoTipoMandato(true, true, 0, {}), QStringLiteral("*"));
    EXPECT_EQ(SegnoTipoMandato(false, true, 0, {}), QStringLiteral("d"));
    EXPECT_EQ(SegnoTipoMandato(true, false, 0, {}), QStringLiteral("p"));
    EXPECT_EQ(SegnoTipoMandato(false, false, 0, {}), QStringLiteral(" "));
    // The code is trimmed and the three marks follow it with no separator, so " M1 " with "=", "c"
    // and "X" becomes "M1=cX".
    EXPECT_EQ(CellaMandato(QStringLiteral(" M1 "),
                           SegniMandato{QStringLiteral("="), QStringLiteral("c"), QStringLiteral("X")}),
              QStringLiteral("M1=cX"));
}

TEST_F(Mandati, WithoutThePeriodicPaymentsTableNoMandateIsMarkedP)
{
    mandato(QStringLiteral("M1"), QStringLiteral("0"), QStringLiteral("S"), QString(), QStringLiteral(" "));
    pac(QStringLiteral("M1"));
    // The payment row is stored first and the whole table dropped afterwards, so the missing "p"
    // comes from the absent table. The reading must go on past it: the DAS mark "d" is still
    // expected.
    libro.db.esegui(QStringLiteral("DROP TABLE MandatiPac"));
    const StatoMandato s = LeggiStatoMandato(libro.db.dati(), QStringLiteral("M1"));
    EXPECT_FALSE(s.pac);
    EXPECT_EQ(segni(s), QStringLiteral(" d "));
}

TEST_F(Mandati, AFieldMissingEndsTheReadingQuietlyAndHidesTheDas)
{
    mandato(QStringLiteral("M1"), QStringLiteral("0"), QString(), QString(), QStringLiteral(" "),
            QStringLiteral("n"));
    // The column can go only after the insert, because `mandato` names ManDAS in its statement.
    libro.db.esegui(QStringLiteral("ALTER TABLE Mandati DROP COLUMN ManDAS"));
    const StatoMandato s = LeggiStatoMandato(libro.db.dati(), QStringLiteral("M1"));
    EXPECT_FALSE(s.dasVisibile);
    EXPECT_TRUE(s.errore.isEmpty());
    // What was read before the missing field is kept: the note "n" still gives its "=", while the
    // type mark stays blank.
    EXPECT_EQ(s.segni.note, QStringLiteral("="));
    EXPECT_EQ(s.segni.tipo, QStringLiteral(" "));
}

// The reading is tried again a bounded number of times, then the failure is reported.
TEST_F(Mandati, AReadingThatKeepsFailingIsReported)
{
    // This record has to be taken while the table still exists; the save further down needs one to
    // start from. M1 is never inserted, as the failure wanted here is that of the table and not of
    // the row.
    RecordLetto letto = LeggiCampoMandato(libro.db.dati(), QStringLiteral("M1"), QStringLiteral("ManNote"));
    libro.db.esegui(QStringLiteral("ALTER TABLE Mandati RENAME TO MandatiVecchi"));
    const StatoMandato s = LeggiStatoMandato(libro.db.dati(), QStringLiteral("M1"));
    // Only the start is compared: the heading with the mandate code, then the error number on the
    // next line. The engine's own wording after it is left open.
    EXPECT_TRUE(s.errore.startsWith(QStringLiteral("ERRORE IN LETTURA DEL MANDATO 'M1'\n3078: ")));
    EXPECT_FALSE(s.dasVisibile);
    EXPECT_FALSE(LeggiUIdMandato(libro.db.dati(), QStringLiteral("M1")).errore.isEmpty());
    const EsitoMandato e = SalvaNoteMandato(libro.db.dati(), QStringLiteral("M1"), QStringLiteral("x"), letto,
                                            QStringLiteral("SALVO COMUNQUE?"), nessunaDomanda);
    EXPECT_FALSE(e.riuscito);
    // A failed save has its own heading, distinct from that of a failed reading, and comes back in
    // the result instead of as an exception.
    EXPECT_TRUE(e.errore.startsWith(QStringLiteral("ERRORE IN AGGIORNAMENTO DEL MANDATO 'M1'")));
}

// The panel keeps the code of its own mandate: whatever was read in between (a grid refill reads
// every mandate), the notes go to that one.
TEST_F(Mandati, NotesLandOnTheirOwnMandateAfterOtherReadings)
{
    mandato(QStringLiteral("M1"), QStringLiteral("0"), QString(), QString(), QStringLiteral(" "));
    mandato(QStringLiteral("M2"), QStringLiteral("0"), QString(), QString(), QStringLiteral(" "));
    // The code is kept only if the mandate was found; otherwise it would be empty and the save
    // below would fail the test.
    const QString pannello =
        LeggiStatoMandato(libro.db.dati(), QStringLiteral("M1")).trovato ? QStringLiteral("M1") : QString();
    // The result is dropped on purpose. This reading is here to show that no "last mandate read"
    // is remembered and used by the save.
    LeggiStatoMandato(libro.db.dati(), QStringLiteral("M2"));
    const EsitoMandato e = salvaNote(pannello, QStringLiteral("  da richiamare "));
    EXPECT_TRUE(e.riuscito);
    // Notes are stored as typed, outer blanks included, unlike the account number, which is
    // trimmed.
    EXPECT_EQ(campo(QStringLiteral("M1"), "ManNote"), QStringLiteral("  da richiamare "));
    EXPECT_EQ(campo(QStringLiteral("M2"), "ManNote"), QStringLiteral("<null>"));

    // Deleting stores a single blank.
    EXPECT_TRUE(salvaNote(QStringLiteral("M1"), QString()).riuscito);
    // A null text is stored as " ", not as Null or an empty string, and the next reading shows no
    // note mark for it.
    EXPECT_EQ(campo(QStringLiteral("M1"), "ManNote"), QStringLiteral(" "));
    EXPECT_EQ(LeggiStatoMandato(libro.db.dati(), QStringLiteral("M1")).segni.note, QStringLiteral(" "));
}

TEST_F(Mandati, DasCloseAndNumberWriteTheNamedMandate)
{
    // M1 starts open and M2 starts closed, so both directions of the closing are tried on a row
    // where they change something. M2 has type 4, which the "c" mark further down needs.
    mandato(QStringLiteral("M1"), QStringLiteral("0"), QString(), QString(), QStringLiteral(" "));
    mandato(QStringLiteral("M2"), QStringLiteral("4"), QString(), QString(), QStringLiteral("S"));

    EsitoMandato e = das(QStringLiteral("M1"), true);
    EXPECT_TRUE(e.riuscito);
    EXPECT_FALSE(e.chiuso);
    // Switching on writes "S" and switching off writes a blank; the field does not go back to the
    // Null it had at the start. ManChiuso follows the same pattern.
    EXPECT_EQ(campo(QStringLiteral("M1"), "ManDAS"), QStringLiteral("S"));
    EXPECT_TRUE(das(QStringLiteral("M1"), false).riuscito);
    EXPECT_EQ(campo(QStringLiteral("M1"), "ManDAS"), QStringLiteral(" "));

    // The result carries the new state, so the caller need not read the mandate again to show it.
    EXPECT_TRUE(chiuso(QStringLiteral("M1"), true).chiuso);
    EXPECT_EQ(campo(QStringLiteral("M1"), "ManChiuso"), QStringLiteral("S"));
    EXPECT_FALSE(chiuso(QStringLiteral("M2"), false).chiuso);
    EXPECT_EQ(campo(QStringLiteral("M2"), "ManChiuso"), QStringLiteral(" "));

    EXPECT_TRUE(numeroCC(QStringLiteral("M2"), QStringLiteral(" 12345 ")).riuscito);
    // The outer blanks are removed before storing: " 12345 " becomes "12345".
    EXPECT_EQ(campo(QStringLiteral("M2"), "ManContraente"), QStringLiteral("12345"));
    EXPECT_EQ(LeggiStatoMandato(libro.db.dati(), QStringLiteral("M2")).segni.tipo, QStringLiteral("c"));

    // Too long for the field: reported, nothing written.
    e = numeroCC(QStringLiteral("M2"), QString(40, u'9'));
    EXPECT_FALSE(e.riuscito);
    EXPECT_FALSE(e.errore.isEmpty());
    EXPECT_EQ(campo(QStringLiteral("M2"), "ManContraente"), QStringLiteral("12345"));

    // A mandate that does not exist is an error with its own message, not a save that quietly
    // touches no row.
    e = das(QStringLiteral("MX"), true);
    EXPECT_FALSE(e.riuscito);
    EXPECT_EQ(e.errore, QStringLiteral("MANDATO 'MX' INESISTENTE"));
}

TEST_F(Mandati, IdentifierAndDasForTheStatement)
{
    mandato(QStringLiteral("M1"), QStringLiteral("0"), QStringLiteral("S"), QString(), QStringLiteral(" "));
    // ManUId is set for M1 alone. M2 keeps it unset, and the reading turns that into a single
    // blank.
    libro.db.esegui(QStringLiteral("UPDATE Mandati SET ManUId = 'UTENTE7' WHERE ManMandato = 'M1'"));
    mandato(QStringLiteral("M2"), QStringLiteral("0"), QStringLiteral(" "), QString(), QStringLiteral(" "));
    IdMandato id = LeggiUIdMandato(libro.db.dati(), QStringLiteral("M1"));
    // The DAS comes back as a number here, 1 for "S" and 0 for a blank, not as the letter stored
    // in the table.
    EXPECT_EQ(id.das, 1);
    EXPECT_EQ(id.identificativo, QStringLiteral("UTENTE7"));
    id = LeggiUIdMandato(libro.db.dati(), QStringLiteral("M2"));
    EXPECT_EQ(id.das, 0);
    EXPECT_EQ(id.identificativo, QStringLiteral(" "));
}

TEST(PopupMandato, ItemsAndCaptionsByTypeAndState)
{
    // The arguments are type, closed state, product and two product lists. Type 4 offers the
    // account number in place of the DAS and changes both captions to match.
    VociPopup v = PreparaPopup(4, false, QStringLiteral("CC"), QString(), QString());
    EXPECT_FALSE(v.das);
    EXPECT_TRUE(v.numeroCC);
    EXPECT_EQ(v.didascalia0, QStringLiteral("mand. C/C"));
    EXPECT_EQ(v.didascalia1, QStringLiteral("Varie/IBAN"));
    EXPECT_EQ(v.chiudi, QStringLiteral("&Chiudi il mandato"));

    // Type 2 and closed: the DAS item is gone and the closing item turns into the opening one. The
    // same call with an open mandate, a few lines below, brings the DAS back, so here it is the
    // state that hides it.
    v = PreparaPopup(2, true, QStringLiteral("F"), QString(), QString());
    EXPECT_FALSE(v.das);
    EXPECT_FALSE(v.numeroCC);
    EXPECT_EQ(v.chiudi, QStringLiteral("&Apri il mandato"));
    EXPECT_EQ(v.didascalia0, QStringLiteral("Contraente"));
    EXPECT_TRUE(PreparaPopup(2, false, QStringLiteral("F"), QString(), QString()).das);

    struct Caso {
        const char *prodotto;
        bool liquidazione;
    };
    // Each list entry ends with a bar and has to match whole: VIT and ITA are pieces of VITA and
    // do not count. VITA is found although XVITA comes before it, and RAS comes from the second
    // list, so a match in either one is enough.
    for (const Caso &c : {Caso{"VITA", true}, Caso{"RAS", true}, Caso{"VIT", false}, Caso{"ITA", false},
                          Caso{"ALTRO", false}}) {
        SCOPED_TRACE(c.prodotto);
        EXPECT_EQ(PreparaPopup(2, false, QString::fromLatin1(c.prodotto), QStringLiteral("XVITA|VITA|"),
                               QStringLiteral("RAS|"))
                      .liquidazione,
                  c.liquidazione);
    }
}

TEST(DettagliMandato, HeightAndPlaceOfTheCouponLine)
{
    struct Caso {
        const char *note, *cedola;
        int altezza;
        bool cedolaSulleNote;
    };
    // The base height is 520 and each line shown adds 210: note and coupon give 940, one of them
    // 730. A blank counts as no line. With a coupon but no note, the coupon line moves up to the
    // place of the notes.
    for (const Caso &c : {Caso{"nota", "Rateo", 940, false}, Caso{" ", "Rateo", 730, true},
                          Caso{"nota", "", 730, false}, Caso{"", " ", 520, false}}) {
        SCOPED_TRACE(std::string(c.note) + "/" + c.cedola);
        const DettagliMandato d = PreparaDettagli(QString(), QStringLiteral("X"), false, false,
                                                  QString::fromLatin1(c.note), QString::fromLatin1(c.cedola));
        EXPECT_EQ(d.altezza, c.altezza);
        EXPECT_EQ(d.cedolaSulleNote, c.cedolaSulleNote);
        EXPECT_EQ(d.contraente, QStringLiteral(" "));
    }
    // The two flags are DAS and PAC, and each adds its own piece. The blank belongs to "DAS ", so
    // it stays at the end when PAC is off.
    EXPECT_EQ(PreparaDettagli({}, {}, true, true, {}, {}).extra, QStringLiteral("DAS PAC"));
    EXPECT_EQ(PreparaDettagli({}, {}, false, true, {}, {}).extra, QStringLiteral("PAC"));
    EXPECT_EQ(PreparaDettagli({}, {}, true, false, {}, {}).extra, QStringLiteral("DAS "));
}

// A coupon mandate of 100 every 6 months, its last coupon 30 days before the end date.
TEST(Cedole, CouponLineCases)
{
    LibroSituazione libro;
    libro.prodotto(QStringLiteral("BOND"));
    libro.mandatoCedola(QStringLiteral("B1"), QStringLiteral("BOND"), 100, 6, 2);
    const std::int32_t fine = D + 365;
    libro.cedola(QStringLiteral("B1"), fine - 30, 2, 100);
    // The one coupon stored so far lies before the end date, so there is no next coupon and the
    // line is empty.
    EXPECT_EQ(TestoCedola(libro.db.dati(), QStringLiteral("BOND"), QStringLiteral("B1"), D, fine), QString());

    libro.cedola(QStringLiteral("B1"), fine + 150, 1, 0); // no amount: no line
    EXPECT_EQ(TestoCedola(libro.db.dati(), QStringLiteral("BOND"), QStringLiteral("B1"), D, fine), QString());

    libro.cedola(QStringLiteral("B1"), fine + 151, 1, 100);
    libro.cedola(QStringLiteral("B1"), fine + 400, 1, 90); // a later one is not the next
    // After the end date there are coupons at +150, +151 and +400 days. The nearest is taken even
    // though its amount is 0, which is why the line above was empty; the search does not skip
    // ahead to one that pays.
    const Cedola c = ProssimaCedola(libro.db.dati(), QStringLiteral("B1"), fine);
    EXPECT_EQ(c.data, fine + 150);
    EXPECT_EQ(c.importo, 0);
    // With the zero coupon gone the next one is at +151 days, 12/08/24. The accrued part is 100 *
    // 30 / 180 = 16,67: six months count as 180 days, as the real distance of 181 days would give
    // 16,57.
    libro.db.esegui(QStringLiteral("DELETE FROM Cedole WHERE CeImporto = 0"));
    // 30 days of a 180-day coupon of 100.
    EXPECT_EQ(TestoCedola(libro.db.dati(), QStringLiteral("BOND"), QStringLiteral("B1"), D, fine),
              QStringLiteral("Rateo:  16,67   Prossima cedola:  12/08/24   importo:  100,00"));
    // The same mandate and dates with a blank product give no line at all.
    EXPECT_EQ(TestoCedola(libro.db.dati(), QStringLiteral(" "), QStringLiteral("B1"), D, fine), QString());
}

TEST(Liquidazione, DefaultCausalAndSummary)
{
    struct Caso {
        const char *causali0, *causale;
    };
    // The first entry before a bar is taken and trimmed, so " 006|007|" gives 006, and a text
    // without a bar is taken whole. When that entry is empty the default 004 applies: "|005|" does
    // not fall through to 005.
    for (const Caso &c : {Caso{"", "004"}, Caso{"  ", "004"}, Caso{"|005|", "004"}, Caso{" 006|007|", "006"},
                          Caso{"008", "008"}}) {
        SCOPED_TRACE(c.causali0);
        EXPECT_EQ(CausaleLiquidazione(QString::fromLatin1(c.causali0)), QString::fromLatin1(c.causale));
    }
    // The amount is added as it comes, with its leading blanks, after one separating blank.
    // Without an amount that separator remains at the end, as the second check shows.
    EXPECT_EQ(ConfermaLiquidazione(QStringLiteral("M1"), QStringLiteral("31/12/2024"), QStringLiteral("004"),
                                   QStringLiteral("  1.234,50")),
              QStringLiteral("saldo: M1 il>31/12/2024 004   1.234,50"));
    EXPECT_EQ(ConfermaLiquidazione(QStringLiteral("M1"), QStringLiteral("31/12/2024"), QStringLiteral("004"),
                                   QString()),
              QStringLiteral("saldo: M1 il>31/12/2024 004 "));
}

} // namespace
