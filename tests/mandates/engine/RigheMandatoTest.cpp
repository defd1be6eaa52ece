/*
 * Checks the rows that stand behind a mandate: the bare row written for a new code, its removal
 * when nobody used it, the holder pairs, the closed flag and the saved type. A bare mandate is
 * created, read into a RecordLetto and later offered for removal together with that reading, so
 * what happens between reading and removal decides the outcome. The tests start from a book
 * without mandates and look at the tables directly after each call.
 */
#include "AmbienteMandati.h"

#include "data/Mandato.h"
#include "data/RecordLetto.h"
#include "mandates/engine/RigheMandato.h"

#include <functional>
#include <string>

using namespace nivaro;
using namespace testmandati;

namespace
{

// Adds nothing to the shared environment; it gives these tests a suite name of their own.
class RigheMandato : public AmbienteMandati
{
};

TEST_F(RigheMandato, NewMandateKeepsTheBlankRowUntilSaved)
{
    // The code is passed with blanks around it and found below without them.
    ASSERT_TRUE(CreaMandatoVuoto(dati(), QStringLiteral(" NUOVO1 ")));

    EXPECT_EQ(campo("NUOVO1", "ManPiano"), "00");
    EXPECT_EQ(campo("NUOVO1", "ManTipo"), "0");
    EXPECT_EQ(campo("NUOVO1", "ManMappa"), "F");
    // Text columns hold one blank rather than NULL, and the numbers and dates further down hold 0.
    for (const char *f : {"ManProdotto", "ManISIN", "ManContraente", "ManAssicurato", "ManNote", "ManSito",
                          "ManUId", "ManPassWd", "ManFrazionamento", "ManPercorso", "ManDAS"})
        EXPECT_EQ(campo("NUOVO1", f), " ") << f;
    for (const char *f : {"ManScadenza", "ManScadenzaImp", "ManRata", "ManRataImp", "ManPeriodo",
                          "ManTipoPeriodo", "ManStato", "ManEmissioneDat", "ManEmissioneImp",
                          "ManAcquistoDat", "ManAcquistoImp", "ManCedola", "ManCommissioni", "ManTassazione"})
        EXPECT_EQ(numero("NUOVO1", f), 0) << f;
    // ManChiuso is the exception: it stays NULL, and the check after it shows that NULL reads as
    // open.
    EXPECT_EQ(campo("NUOVO1", "ManChiuso"), "<null>");
    const auto chiuso =
        dati().firstRow(QStringLiteral("SELECT ManChiuso FROM Mandati WHERE ManMandato = 'NUOVO1'"));
    EXPECT_FALSE(MandatoChiuso((*chiuso)[0]));

    // A code that has its row already is left alone, whatever its case.
    libro.db.esegui(QStringLiteral("UPDATE Mandati SET ManProdotto = 'FONDO' WHERE ManMandato = 'NUOVO1'"));
    // False means that no row was written. The product set just before must survive, and the count
    // must stay at 1.
    EXPECT_FALSE(CreaMandatoVuoto(dati(), QStringLiteral("nuovo1")));
    EXPECT_EQ(campo("NUOVO1", "ManProdotto"), "FONDO");
    EXPECT_EQ(libro.conta(QStringLiteral("SELECT COUNT(*) FROM Mandati")), 1);

    // The movement copy starts its mandate from the same row, with the product named.
    ASSERT_TRUE(CreaMandatoVuoto(dati(), QStringLiteral("NUOVO1A"), QStringLiteral("FONDO")));
    EXPECT_EQ(campo("NUOVO1A", "ManProdotto"), "FONDO");
    EXPECT_EQ(campo("NUOVO1A", "ManMappa"), "F");
}

// A new mandate left unconfirmed goes back only while nobody gave it anything: another operator's
// product, movement, coupon, plan row or second holder keeps it.
TEST_F(RigheMandato, BareNewMandateIsTakenBackOnlyWhileStillBare)
{
    // Each case is a change made by someone else after the mandate was read, with the expected
    // answer to whether the mandate may still be removed.
    const struct {
        const char *caso;
        std::function<void()> frattempo;
        bool tolto;
    } casi[] = {
        {"bare", [] {}, true},
        {"product",
         [this] {
             libro.db.esegui(
                 QStringLiteral("UPDATE Mandati SET ManProdotto = 'FONDO' WHERE ManMandato = 'NU1'"));
         },
         false},
        {"movement", [this] { libro.versamento(QStringLiteral("NU1"), 45000, 1000, 10); }, false},
        {"coupon",
         [this] {
             // A coupon lives in its own table and leaves the Mandati row as it was, so comparing
             // that row alone would not notice it.
             libro.db.esegui(
                 QStringLiteral("INSERT INTO Cedole (CeMandato, CeData, CeStato) VALUES ('NU1', 45000, 1)"));
         },
         false},
        {"second holder", [this] { AggiungiIntestatario(dati(), QStringLiteral("NU1"), 12); }, false},
        {"note",
         [this] {
             libro.db.esegui(QStringLiteral("UPDATE Mandati SET ManNote = 'NOTA' WHERE ManMandato = 'NU1'"));
         },
         false},
    };
    // The detail read the row (or, its reading failed, it read nothing and was shown the bare row).
    for (const bool caricato : {true, false})
        for (const auto &c : casi) {
            SCOPED_TRACE(std::string(c.caso) + (caricato ? ", read" : ", not read"));
            // All four tables are emptied because the same code NU1 serves every case; a movement
            // or coupon left over would keep the next mandate alive.
            for (const char *t : {"Mandati", "Cointestatari", "Movimenti", "Cedole"})
                libro.db.esegui(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
            // The holder pair goes in first: it does not need the mandate's row to exist.
            ASSERT_TRUE(AggiungiIntestatario(dati(), QStringLiteral("NU1"), 7));
            ASSERT_TRUE(CreaMandatoVuoto(dati(), QStringLiteral("NU1")));
            // The reading has to come after the row is created and before the change below,
            // otherwise there would be nothing in between to detect. The empty RecordLetto stands
            // for a reading that failed, and the outcome must be the same.
            const RecordLetto letto =
                caricato ? RecordLetto::leggi(dati(), QStringLiteral("Mandati"),
                                              {QStringLiteral("ManMandato")}, {QStringLiteral("NU1")})
                         : RecordLetto();
            c.frattempo();
            EXPECT_EQ(TogliMandatoVuoto(dati(), QStringLiteral("NU1"), letto).tolto, c.tolto);
            EXPECT_EQ(libro.conta(QStringLiteral("SELECT COUNT(*) FROM Mandati WHERE ManMandato = 'NU1'")),
                      c.tolto ? 0 : 1);
            // Removal takes the holder rows along with the mandate. A kept mandate may have one
            // holder or two, depending on the case, so the test asks just whether any are left.
            EXPECT_EQ(
                libro.conta(QStringLiteral("SELECT COUNT(*) FROM Cointestatari WHERE CoMandato = 'NU1'")) > 0,
                !c.tolto);
        }
    // A mandate that is not there is no fault.
    EXPECT_FALSE(TogliMandatoVuoto(dati(), QStringLiteral("NU9")).tolto);
}

TEST_F(RigheMandato, HolderPairIsAddedOnlyWhenMissing)
{
    EXPECT_TRUE(AggiungiIntestatario(dati(), QStringLiteral("M1"), 7));
    // The pair is recognised whatever the case of the code, so "m1" with client 7 adds nothing.
    EXPECT_FALSE(AggiungiIntestatario(dati(), QStringLiteral("m1"), 7));
    // The last argument is what goes into CoChiuso; without it the column stays NULL.
    EXPECT_TRUE(AggiungiIntestatario(dati(), QStringLiteral("M1"), 12, QStringLiteral(" ")));
    EXPECT_TRUE(AggiungiIntestatario(dati(), QStringLiteral("M2"), 7));

    EXPECT_EQ(libro.conta(QStringLiteral("SELECT COUNT(*) FROM Cointestatari WHERE CoMandato = 'M1'")), 2);
    // Three of the four calls added a row, two for M1 and one for M2, and each starts with
    // CoIntestato at 0.
    EXPECT_EQ(libro.conta(QStringLiteral("SELECT COUNT(*) FROM Cointestatari WHERE CoIntestato = 0")), 3);
    // The mandate list leaves CoChiuso unset; the copies write a blank.
    EXPECT_EQ(libro.conta(QStringLiteral(
                  "SELECT COUNT(*) FROM Cointestatari WHERE CoCliente = 7 AND CoChiuso IS NULL")),
              2);
    EXPECT_EQ(libro.conta(QStringLiteral(
                  "SELECT COUNT(*) FROM Cointestatari WHERE CoCliente = 12 AND CoChiuso = ' '")),
              1);
    EXPECT_EQ(ContaCointestatari(dati(), QStringLiteral("M1")), 2);
    // A code without holder rows counts 0 and is not an error.
    EXPECT_EQ(ContaCointestatari(dati(), QStringLiteral("M3")), 0);
}

TEST_F(RigheMandato, ClosedFlagReadsClosedForAnyNonBlankValue)
{
    // Any text other than blanks means closed, even "N", so the flag must not be read as a yes or
    // no letter. Blank, empty and NULL mean open.
    const struct {
        dao::Value valore;
        bool chiuso;
    } casi[] = {
        {dao::Value(QStringLiteral("S")), true}, {dao::Value(QStringLiteral("N")), true},
        {dao::Value(QStringLiteral("x")), true}, {dao::Value(QStringLiteral(" ")), false},
        {dao::Value(QString()), false},          {dao::Value::null(), false},
    };
    for (const auto &c : casi) {
        // The table is emptied each time because the query below has no condition and takes the
        // first row it meets.
        libro.db.esegui(QStringLiteral("DELETE FROM Mandati"));
        libro.db.esegui(QStringLiteral("INSERT INTO Mandati (ManMandato, ManChiuso) VALUES ('M', ?)"),
                        {c.valore});
        const auto riga = dati().firstRow(QStringLiteral("SELECT ManChiuso FROM Mandati"));
        EXPECT_EQ(MandatoChiuso((*riga)[0]), c.chiuso) << c.valore.toString().toStdString();
    }
}

TEST_F(RigheMandato, SavedTypeIsFoundByATextQuery)
{
    ModuloMandato titolo = modulo(QStringLiteral("TIT1"), QStringLiteral("T"));
    ModuloMandato fondo = modulo(QStringLiteral("FON1"), QStringLiteral("F"));
    ASSERT_EQ(SalvaMandato(titolo, dati()).stato, EsitoSalvaMandato::Stato::Salvato);
    ASSERT_EQ(SalvaMandato(fondo, dati()).stato, EsitoSalvaMandato::Stato::Salvato);

    // The 1 is quoted on purpose. SQLite does not treat the number 1 and the text '1' as equal
    // unless the column's type converts one of them, so this query depends on how saving writes
    // the type.
    dao::Recordset rs = dati().openRecordset(
        QStringLiteral("SELECT ManMandato FROM Mandati WHERE ManTipo = '1'"), dao::RecordsetType::Snapshot);
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(rs.field(0).toString(), "TIT1");
    rs.moveNext();
    // FON1 was saved with type F and must not match, so TIT1 is the one row found.
    EXPECT_TRUE(rs.eof());
}

} // namespace
