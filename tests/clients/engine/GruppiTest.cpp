// The category groups: the code kept for the check's totals, the picker's search with quotes taken
// as typed and the typed wildcards with their meaning, and the save of a group with its colour in
// one transaction.
#include "clients/engine/Gruppi.h"
#include "platform/dao/Error.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Workspace.h"
#include "support/ComeLetti.h"
#include "support/Libro.h"
#include "support/QStringPrinter.h"

#include <gtest/gtest.h>
#include <string>

using namespace nivaro;
using namespace nivaro::clienti;

namespace
{

// Runs the reserved-code check, the group search and the group save, the last two on a database
// whose two tables are reset before each test. SetUp leaves five known groups and no colours. From
// there elenco turns a typed text into the codes that the composed statement finds, and riga reads
// one group back from both tables as a single string. The save test writes through
// ScriviComeLetti, so SalvaGruppo runs on rows read just before it, and riga then shows what was
// stored.
class GruppiTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        libro.db.esegui(QStringLiteral("DELETE FROM TabGruppi"));
        libro.db.esegui(QStringLiteral("DELETE FROM ColoriGrp"));
        // Each entry is split at the bar into code and description, so a description cannot
        // contain one. Between them the descriptions hold an apostrophe, double quotes, "%" and
        // "_", which SQL or LIKE could read as syntax. D and E both begin with 5, so "5" finds two
        // groups while "50%" and "5_" must find one each.
        for (const char *r : {"A|AZIONI", "B|OBBLIG'NI", "C|\"CASSA\"", "D|50% MISTO", "E|5_0 ALTRO"}) {
            const QStringList v = QString::fromUtf8(r).split(QLatin1Char('|'));
            libro.db.esegui(QStringLiteral("INSERT INTO TabGruppi (GrpCodice, GrpDescrizione) VALUES (?, ?)"),
                            {v[0], v[1]});
        }
    }
    // The ordering is appended to the composed text, so ComponiRicercaGruppi must return a
    // statement that has no ORDER BY of its own. No match gives an empty string.
    std::string elenco(const QString &testo, ModoRicerca modo)
    {
        const Istruzione i = ComponiRicercaGruppi(testo, modo);
        dao::Recordset rs = libro.db.dati().openRecordset(i.sql + QStringLiteral(" ORDER BY GrpCodice"),
                                                          dao::RecordsetType::Snapshot, i.params);
        QStringList codici;
        for (; !rs.eof(); rs.moveNext())
            codici << rs.field(QStringLiteral("GrpCodice")).toString();
        return codici.join(QLatin1Char('|')).toStdString();
    }
    // A missing row shows as a dash, which keeps a group without a colour ("/-") apart from one
    // whose colour is 0 ("/0"). The quotes around the description make a single blank visible.
    std::string riga(const QString &codice)
    {
        const auto g = libro.db.dati().firstRow(
            QStringLiteral("SELECT GrpDescrizione FROM TabGruppi WHERE GrpCodice = ?"), {codice});
        const auto c = libro.db.dati().firstRow(
            QStringLiteral("SELECT ColRgb FROM ColoriGrp WHERE ColGrp = ?"), {codice});
        return ((g ? "'" + g->front().toString() + "'" : QStringLiteral("-")) + QLatin1Char('/') +
                (c ? c->front().toString() : QStringLiteral("-")))
            .toStdString();
    }
    testsupport::Libro libro;
};

TEST_F(GruppiTest, CodiceDeiTotaliRiservato)
{
    for (const char *c : {"Z", "z"})
        EXPECT_TRUE(CodiceGruppoRiservato(QString::fromLatin1(c))) << c;
    for (const char *c : {"A", "Y", " ", ""})
        EXPECT_FALSE(CodiceGruppoRiservato(QString::fromLatin1(c))) << c;
}

TEST_F(GruppiTest, RicercaPerCodiceOPerDescrizione)
{
    struct Caso {
        const char *testo;
        ModoRicerca modo;
        const char *codici;
    };
    // A text is a prefix even when it holds wildcards: "*MIS" finds "50% MISTO" although "TO"
    // follows. "#0" takes D but not E, whose second character is "_" and not 0.
    const Caso casi[] = {
        {"", ModoRicerca::Codice, "A|B|C|D|E"},
        {"b", ModoRicerca::Codice, "B"},
        {"'", ModoRicerca::Codice, ""},
        {"OBBLIG'", ModoRicerca::Descrizione, "B"},
        {"\"CA", ModoRicerca::Descrizione, "C"},
        {"50%", ModoRicerca::Descrizione, "D"},
        {"5_", ModoRicerca::Descrizione, "E"},
        {"5", ModoRicerca::Descrizione, "D|E"},
        {"%", ModoRicerca::Descrizione, ""},
        // Typed wildcards keep their meaning: any run, one character, one digit, a set.
        {"*", ModoRicerca::Codice, "A|B|C|D|E"},
        {"?", ModoRicerca::Codice, "A|B|C|D|E"},
        {"[B-D]", ModoRicerca::Codice, "B|C|D"},
        {"[!AB]", ModoRicerca::Codice, "C|D|E"},
        {"O*'", ModoRicerca::Descrizione, "B"},
        {"az*", ModoRicerca::Descrizione, "A"},
        {"*MIS", ModoRicerca::Descrizione, "D"},
        {"#0", ModoRicerca::Descrizione, "D"},
        {"?_", ModoRicerca::Descrizione, "E"},
        {"\"?A", ModoRicerca::Descrizione, "C"},
    };
    for (const Caso &c : casi)
        EXPECT_EQ(elenco(QString::fromUtf8(c.testo), c.modo), c.codici) << c.testo;
}

TEST_F(GruppiTest, SalvataggioConIlColoreInUnaTransazione)
{
    const dao::Database db = libro.db.dati();
    // Saved as the editor saves: the group and its colour row as it read them, compared in the
    // write's transaction.
    const auto salva = [&](const QString &codice, const QString &descrizione,
                           std::optional<long long> colore) {
        // Both Letto calls are arguments, so they read their rows before ScriviComeLetti starts
        // and before SalvaGruppo can change them.
        testsupport::ScriviComeLetti(
            db,
            {testsupport::Letto(db, QStringLiteral("TabGruppi"), QStringLiteral("GrpCodice"), codice),
             testsupport::Letto(db, QStringLiteral("ColoriGrp"), QStringLiteral("ColGrp"), codice)},
            [&] { SalvaGruppo(db, codice, descrizione, colore); });
    };
    // F is in neither table yet, so both rows are new. Colour 0 is a real value and gets its row,
    // unlike std::nullopt below.
    salva(QStringLiteral("F"), QStringLiteral(" "), 0);
    EXPECT_EQ(riga(QStringLiteral("F")), "' '/0");
    // A exists without a colour, so this changes one row and adds the other. The trigger below
    // needs that colour row, since it fires on UPDATE and not on INSERT.
    salva(QStringLiteral("A"), QStringLiteral("AZIONI ITALIA"), 255);
    EXPECT_EQ(riga(QStringLiteral("A")), "'AZIONI ITALIA'/255");
    // Without the colours table only the group is written.
    salva(QStringLiteral("G"), QStringLiteral("SENZA COLORE"), std::nullopt);
    EXPECT_EQ(riga(QStringLiteral("G")), "'SENZA COLORE'/-");

    // A colour write the database refuses: neither table changes, no transaction stays open.
    libro.db.esegui(
        QStringLiteral("CREATE TRIGGER rifiuta BEFORE UPDATE ON ColoriGrp BEGIN SELECT RAISE(ABORT, "
                       "'rifiutata'); END"));
    EXPECT_THROW(salva(QStringLiteral("A"), QStringLiteral("CAMBIATA"), 65280), dao::Error);
    EXPECT_EQ(libro.db.workspace().transactionDepth(), 0);
    // The old description shows that the group's own write was undone together with the refused
    // colour.
    EXPECT_EQ(riga(QStringLiteral("A")), "'AZIONI ITALIA'/255");
}

} // namespace
