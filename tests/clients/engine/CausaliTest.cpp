// The movement causals: the two causal-code lists of the shared settings as saves change them,
// the action a stored causal shows, the checks of the sign and liquidation boxes, the list's
// query, and the save and delete that a refused write leaves as they were.
#include "clients/engine/Causali.h"
#include "common/Impostazioni.h"
#include "platform/dao/Error.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Workspace.h"
#include "support/ComeLetti.h"
#include "support/Libro.h"
#include "support/QStringPrinter.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <string>

using namespace nivaro;
using namespace nivaro::clienti;

namespace
{

// Gives each test a settings file of its own in a temporary folder, with short helpers for the
// "PARAMETRI" section, so the lists can be set up, changed through the engine and read back from
// the file.
class ListeCausali : public ::testing::Test
{
  protected:
    // Goes to the file, so a test can tell what was saved from the copy it holds in a variable.
    QString leggi(const char *chiave) const
    {
        return LeggiIni(ini, QStringLiteral("PARAMETRI"), QLatin1String(chiave));
    }
    void scrivi(const char *chiave, const QString &valore) const
    {
        ScriviIni(ini, QStringLiteral("PARAMETRI"), QLatin1String(chiave), valore);
    }
    testsupport::TempDir dir;
    // Must stay declared after dir: members are initialised in the order of declaration, and this
    // path is asked of dir.
    QString ini = dir.file(QStringLiteral("server.ini"));
};

// The steps form a chain: each starts from the lists the one before left, so changing or moving a
// step changes what the later ones expect.
TEST_F(ListeCausali, OgniSalvataggioConUnAzioneAggiornaLeListe)
{
    scrivi("Causali0", QStringLiteral("017|"));
    scrivi("Causali1", QStringLiteral("006|"));
    // The held copy starts equal to the file. The engine takes it by reference and keeps it up to
    // date through the steps.
    QString causali0 = leggi("Causali0");
    struct Passo {
        const char *codice;
        int azione;
        const char *causali0, *causali1;
    };
    // Action 12 puts the code in "Causali0" and 13 in "Causali1"; 11 and 1 take it out of the list
    // that has it. So "020" with 13 moves across: "017|020|04|" becomes "017|04|" and "006|"
    // becomes "006|020|".
    const Passo passi[] = {
        {"004", 12, "017|004|", "006|"},     {"004", 12, "017|004|", "006|"},   // appended once
        {"020", 12, "017|004|020|", "006|"}, {"004", 11, "017|020|", "006|"},   // the others keep their order
        {"04", 11, "017|020|", "006|"},      {"04", 12, "017|020|04|", "006|"}, // 04 is not 004
        {"020", 13, "017|04|", "006|020|"},  {"006", 1, "017|04|", "020|"},
    };
    for (const Passo &p : passi) {
        SCOPED_TRACE(std::string(p.codice) + " " + std::to_string(p.azione));
        // True is expected also for the repeated "004", where neither list changes.
        EXPECT_TRUE(AggiornaListeCausali(ini, QString::fromLatin1(p.codice), p.azione, causali0));
        EXPECT_EQ(causali0, p.causali0);
        EXPECT_EQ(leggi("Causali0"), p.causali0);
        EXPECT_EQ(leggi("Causali1"), p.causali1);
    }

    // "Causali1" is read again from the file, "Causali0" is the copy held.
    scrivi("Causali1", QStringLiteral("030|"));
    // Sets the file apart from the held copy, which is "017|04|" after the last step, so the
    // checks below show which of the two was used.
    scrivi("Causali0", QStringLiteral("099|"));
    AggiornaListeCausali(ini, QStringLiteral("031"), 13, causali0);
    EXPECT_EQ(leggi("Causali1"), "030|031|");
    EXPECT_EQ(leggi("Causali0"), "099|") << "unchanged: 031 was not in the held copy";
    AggiornaListeCausali(ini, QStringLiteral("031"), 12, causali0);
    // The new code is added to the held "017|04|" and the result replaces the "099|" in the file.
    EXPECT_EQ(leggi("Causali0"), "017|04|031|");
}

TEST_F(ListeCausali, UnaListaLungaRestaIntera)
{
    QString lunga;
    // Forty codes of three digits, each with its bar, make a list of 160 characters.
    for (int i = 100; i < 140; ++i)
        lunga += QString::number(i) + QLatin1Char('|');
    scrivi("Causali1", lunga);
    // Starts empty, like the file, where this test writes no "Causali0".
    QString causali0;
    AggiornaListeCausali(ini, QStringLiteral("200"), 13, causali0);
    EXPECT_EQ(leggi("Causali1"), lunga + QStringLiteral("200|"));
    AggiornaListeCausali(ini, QStringLiteral("120"), 11, causali0);
    // Adding "200|" brings the list to 164 characters and taking out "120|" brings it back to 160.
    EXPECT_EQ(leggi("Causali1").size(), lunga.size()) << "one entry out, 200 in";
    EXPECT_FALSE(InListaCausali(leggi("Causali1"), QStringLiteral("120")));
    // The last of the original codes: it would be the first of them to go if the list were cut at
    // the end.
    EXPECT_TRUE(InListaCausali(leggi("Causali1"), QStringLiteral("139")));
}

// Outside the two lists, the position in these cases is the last digit of the action less one: 13
// gives 2, 2 gives 1, 21 gives 0, and 0 gives -1, the same as Null. For a "P" causal with action
// 11, being in a list moves the position from 0 to 1 or 2.
TEST(Causali, PosizioneDellAzione)
{
    struct Caso {
        // A variant, so that the table can hold Null beside the numbers.
        vb::Variant azione;
        const char *tipo, *codice, *causali0, *causali1;
        int posizione;
    };
    const Caso casi[] = {
        {vb::Variant(13.0), "P=PRELIEVO", "006", "", "", 2},
        {vb::Variant(11.0), "P=PRELIEVO", "005", "005|", "", 1},      // in "Causali0"
        {vb::Variant(11.0), "P=PRELIEVO", "005", "", "005|", 2},      // in "Causali1"
        {vb::Variant(11.0), "P=PRELIEVO", "005", "005|", "005|", 2},  // in both: the second wins
        {vb::Variant(11.0), "P=PRELIEVO", "05", "005|", "", 0},       // not the same code
        {vb::Variant(2.0), "V=VERSAMENTO", "002", "002|", "002|", 1}, // the lists count for "P" only
        {vb::Variant(21.0), "X=PLUS/MINUS", "012", "", "", 0},
        {vb::Variant(), "V=VERSAMENTO", "001", "", "", -1}, // Null: no entry
        {vb::Variant(0.0), "T=TRASFERIMENTO", "007", "", "", -1},
    };
    for (const Caso &c : casi)
        EXPECT_EQ(PosizioneAzione(c.azione, QString::fromLatin1(c.tipo), QString::fromLatin1(c.codice),
                                  QString::fromLatin1(c.causali0), QString::fromLatin1(c.causali1)),
                  c.posizione)
            << c.tipo << " " << c.codice;
}

// The result is 0 for a good text and otherwise the number of the box itself. Letters count in
// upper case: "S" passes in box 3 and "s" does not. Box 1 accepts even an empty text.
TEST(Causali, ControlliDelleCaselle)
{
    struct Caso {
        int casella;
        const char *testo;
        int errore;
    };
    const Caso casi[] = {{2, "+", 0}, {2, "-", 0}, {2, "N", 0}, {2, "x", 2}, {2, " ", 2}, {2, "", 2},
                         {3, "S", 0}, {3, "N", 0}, {3, "s", 3}, {3, "", 3},  {1, "", 0}};
    for (const Caso &c : casi)
        EXPECT_EQ(ControllaCampoCausale(c.casella, QString::fromLatin1(c.testo)), c.errore)
            << c.casella << " '" << c.testo << "'";
    // Takes the number the check returned, so an error leads straight to its message.
    EXPECT_EQ(MessaggioCampoCausale(2), "SEGNO ERRATO O ESISTENTE");
    EXPECT_EQ(MessaggioCampoCausale(3), "INDICAZIONE SE LIQUIDAZIONE ERRATA O NON INDICATA");
}

// Runs the engine on a ledger's database, with no rows set up here: the lists below rely on
// causals such as 001 to 009 and SI+ and SI- that come with it.
class CausaliDb : public ::testing::Test
{
  protected:
    // Returns the codes in the order the query gives them, so a wrong sort fails just as a wrong
    // filter does.
    std::string elenco(const QString &testo, ModoRicerca modo, int colonna = 0, bool crescente = true)
    {
        const Istruzione i = ComponiElencoCausali(testo, modo, colonna, crescente);
        dao::Recordset rs = libro.db.dati().openRecordset(i.sql, dao::RecordsetType::Snapshot, i.params);
        QStringList codici;
        for (; !rs.eof(); rs.moveNext())
            codici << rs.field(QStringLiteral("Codice")).toString();
        return codici.join(QLatin1Char('|')).toStdString();
    }
    // Keeps NULL apart from an empty text, and a missing row apart from both.
    std::string riga(const QString &codice)
    {
        const auto r = libro.db.dati().firstRow(
            QStringLiteral(
                "SELECT Descrizione, Segno, Liquidazione, Tipo, Azione FROM TabCausali WHERE Codice = ?"),
            {codice});
        if (!r) return "<nessuna>";
        QStringList v;
        for (const dao::Value &x : *r)
            v << (x.isNull() ? QStringLiteral("NULL") : x.toString());
        return v.join(QLatin1Char('|')).toStdString();
    }
    testsupport::Libro libro;
};

TEST_F(CausaliDb, ElencoPerCodiceOPerDescrizione)
{
    // The codes are patterns themselves: were "0%" taken as a wildcard, it would bring in 001 to
    // 009 beside "0%1". The doubled apostrophe is SQL quoting, and the text stored is PRE'ZZO.
    libro.db.esegui(
        QStringLiteral("INSERT INTO TabCausali (Codice, Descrizione, Segno) VALUES ('0%1', 'PRE''ZZO', "
                       "'+'), ('0_2', 'PRE\"LIEVO', '-')"));
    struct Caso {
        const char *testo;
        ModoRicerca modo;
        int colonna;
        bool crescente;
        const char *codici;
    };
    // "+" sorts before "-", so the descending list starts with "SI-". For "LIQ" column 1 sorts by
    // description, which puts 005 ahead of 004, the reverse of their codes.
    const Caso casi[] = {
        {"00", ModoRicerca::Codice, 0, true, "001|002|003|004|005|006|007|008|009"},
        {"0%", ModoRicerca::Codice, 0, true, "0%1"}, // typed wildcards are plain characters
        {"0_", ModoRicerca::Codice, 0, true, "0_2"},
        {"SI", ModoRicerca::Codice, 0, false, "SI-|SI+"},
        {"PRE'", ModoRicerca::Descrizione, 0, true, "0%1"},
        {"PRE\"", ModoRicerca::Descrizione, 0, true, "0_2"},
        {"LIQ", ModoRicerca::Descrizione, 1, true, "005|004"},
        {"LIQ", ModoRicerca::Descrizione, 1, false, "004|005"},
    };
    for (const Caso &c : casi)
        EXPECT_EQ(elenco(QString::fromUtf8(c.testo), c.modo, c.colonna, c.crescente), c.codici) << c.testo;
    // With no text to search for, the check is on the end of the statement alone: column 1 is the
    // description, and false gives the descending order.
    EXPECT_TRUE(ComponiElencoCausali(QString(), ModoRicerca::Codice, 1, false)
                    .sql.endsWith(QStringLiteral(" ORDER BY TabCausali.Descrizione DESC")));
}

TEST_F(CausaliDb, SalvataggioEdEliminazioneInUnaTransazione)
{
    const dao::Database db = libro.db.dati();
    // Written as the causals editor writes: the causal as it read it, compared in the transaction.
    const auto comeLetta = [&](const std::function<void()> &scrivi) {
        testsupport::ScriviComeLetti(db,
                                     {testsupport::Letto(db, QStringLiteral("TabCausali"),
                                                         QStringLiteral("Codice"), QStringLiteral("050"))},
                                     scrivi);
    };
    const auto salva = [&](const Causale &c) { comeLetta([&] { SalvaCausale(db, c); }); };
    // The callback returns nothing, so the outcome of the delete is carried out through the
    // captured variable.
    const auto elimina = [&] {
        bool eliminata = false;
        comeLetta([&] { eliminata = EliminaCausale(db, QStringLiteral("050")); });
        return eliminata;
    };
    salva({QStringLiteral("050"), QStringLiteral("NUOVA"), QStringLiteral("+"), QStringLiteral("N"),
           QStringLiteral("T"), 0});
    EXPECT_EQ(riga(QStringLiteral("050")), "NUOVA|+|N|T|0");
    // The same code again, so the stored row is changed and all five columns take new values.
    salva({QStringLiteral("050"), QStringLiteral("CAMBIATA"), QStringLiteral("-"), QStringLiteral("S"),
           QStringLiteral("P"), 12});
    EXPECT_EQ(riga(QStringLiteral("050")), "CAMBIATA|-|S|P|12");

    // The trigger covers updates alone: the save below is refused because "050" already has its
    // row, and the deletes further down need a trigger of their own.
    libro.db.esegui(
        QStringLiteral("CREATE TRIGGER rifiuta BEFORE UPDATE ON TabCausali BEGIN SELECT RAISE(ABORT, "
                       "'rifiutata'); END"));
    EXPECT_THROW(salva({QStringLiteral("050"), QStringLiteral("X"), QStringLiteral("+"), QStringLiteral("N"),
                        QStringLiteral("V"), 1}),
                 dao::Error);
    EXPECT_EQ(libro.db.workspace().transactionDepth(), 0);
    EXPECT_EQ(riga(QStringLiteral("050")), "CAMBIATA|-|S|P|12");

    libro.db.esegui(QStringLiteral("CREATE TRIGGER nonCancellare BEFORE DELETE ON TabCausali BEGIN SELECT "
                                   "RAISE(ABORT, 'rifiutata'); END"));
    EXPECT_THROW(elimina(), dao::Error);
    // The exception has to come out with the transaction already closed, or the next write would
    // start inside it.
    EXPECT_EQ(libro.db.workspace().transactionDepth(), 0);
    EXPECT_EQ(riga(QStringLiteral("050")), "CAMBIATA|-|S|P|12");
    // Has to go before the next call, which must be able to delete the row.
    libro.db.esegui(QStringLiteral("DROP TRIGGER nonCancellare"));
    EXPECT_TRUE(elimina());
    // With the row gone, a second delete is no error: it reports false and does not throw.
    EXPECT_FALSE(elimina());
    EXPECT_EQ(riga(QStringLiteral("050")), "<nessuna>");
}

} // namespace
