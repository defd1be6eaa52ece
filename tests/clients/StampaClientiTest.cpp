// The prints of the client search: the list copies the clients found as they are, the labels one
// per cleaned name and address, the heading carries the criteria; both layouts paginate.
#include "clients/StampaClienti.h"
#include "platform/report/Engine.h"
#include "platform/report/Painter.h"
#include "support/CartellaSorgenti.h"
#include "support/Installazione.h"
#include "support/IstantaneaGlobali.h"
#include "support/QStringPrinter.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace nivaro;

namespace
{

// Runs the client prints in two stages, first filling the temporary tables and then laying them
// out in pages. Clients inserted in the main database are selected by the search in
// DatiStampaClienti, and stampa() copies them to PrtClienti and the criteria to PrtTesta in the
// work database. The tests read those tables directly or hand them to renderReport. A new print
// replaces the rows of the one before, so each result must be read before the next stampa().
class StampaClientiTest : public ::testing::Test
{
  protected:
    // Postcode, town, province, phone and category are the same for everyone, so only name and
    // address can decide whether two clients share a label.
    void cliente(int codice, const QString &ragsoc, const QString &indirizzo)
    {
        db.esegui(QStringLiteral(
                      "INSERT INTO Clienti (CliCodice, CliRagsoc, CliIndirizzo, CliCap, CliLocalita, "
                      "CliProvincia, CliTelefono, CliCategoria) VALUES (?, ?, ?, '20100', 'MILANO', 'MI', "
                      "'02 1234567', 'A')"),
                  {codice, ragsoc, indirizzo});
    }
    DatiStampaClienti dati(clienti::OrdineAnagrafiche ordine = {3, false})
    {
        DatiStampaClienti d;
        d.ricerca = clienti::ComponiRicerca({}, ordine);
        // Criteria boxes left unused hold one blank, which is how they show up in the heading.
        // Index 2 becomes TCampo3, since the heading fields count from 1.
        d.caselle.fill(QStringLiteral(" "));
        d.caselle[2] = QStringLiteral("ROSSI");
        d.azione = QStringLiteral(" ");
        return d;
    }
    void stampa(const QString &chiave, const DatiStampaClienti &d)
    {
        const RoutineStampa r = RoutineClienti(chiave, d);
        EXPECT_EQ(r.chiave, chiave);
        const EsitoTemporanei e = PreparaTemporanei(db.workspace(), db.work(), r.tabelle, r.riempi);
        // A fatal assertion inside a helper leaves only the helper: the calling test goes on and
        // may then fail on its own checks too.
        ASSERT_TRUE(e.riuscito()) << e.errore.toStdString();
    }
    QStringList stampati()
    {
        QStringList l;
        // Ordering by rowid gives the rows in the order the print inserted them, so the
        // comparisons also check the sort.
        dao::Recordset rs = db.work().openRecordset(
            QStringLiteral("SELECT CliCodice, CliRagsoc FROM PrtClienti ORDER BY rowid"),
            dao::RecordsetType::Snapshot);
        for (; !rs.eof(); rs.moveNext())
            l << rs[0].toString() + QLatin1Char(':') + rs[1].toString();
        return l;
    }
    // Members are built in declaration order and destroyed in reverse, so this snapshot is taken
    // before the installation exists and outlives it.
    testsupport::IstantaneaGlobali istantanea;
    testsupport::Installazione db{testsupport::OpzioniInstallazione::soloDatabase()};
};

TEST_F(StampaClientiTest, ElencoEtichetteETestata)
{
    cliente(1, QStringLiteral("ROSSI MARIO 2"), QStringLiteral("VIA ROMA 1"));
    cliente(2, QStringLiteral("ROSSI MARIO *"), QStringLiteral("VIA ROMA 1 "));
    cliente(3, QStringLiteral("ROSSI MARIO ="), QStringLiteral("VIA NIZZA 2"));
    cliente(4, QStringLiteral("ROSSI"), QStringLiteral("VIA NIZZA 2")); // the beginning of a name made
    cliente(5, QStringLiteral("12345"), QStringLiteral("VIA PO 3"));
    cliente(6, QStringLiteral("rossi mario"), QStringLiteral("VIA ROMA 1")); // letter case counts

    // The list does no cleaning or merging: all six clients appear, with the trailing digits and
    // signs of their names intact.
    stampa(QStringLiteral("CliTel"), dati({0, false}));
    EXPECT_EQ(stampati(), (QStringList{"1:ROSSI MARIO 2", "2:ROSSI MARIO *", "3:ROSSI MARIO =", "4:ROSSI",
                                       "5:12345", "6:rossi mario"}));

    DatiStampaClienti d = dati({0, false});
    // These two flags should reach the heading as CHIUSI in TCampo12 and IN GRUPPO in TCampo14,
    // with the field between them left blank.
    d.chiusi = true;
    d.gruppi = true;
    stampa(QStringLiteral("CliEtic"), d);
    // 2 lives where 1 does; 3 elsewhere; "ROSSI" begins a label at 4's address; digits clean to
    // nothing; a name in other letters is another name.
    EXPECT_EQ(stampati(), (QStringList{"1:ROSSI MARIO", "3:ROSSI MARIO", "5:", "6:rossi mario"}));

    dao::Recordset t =
        db.work().openRecordset(QStringLiteral("SELECT * FROM PrtTesta"), dao::RecordsetType::Snapshot);
    ASSERT_FALSE(t.eof());
    EXPECT_EQ(t.field(QStringLiteral("TCampo1")).toString(), " ");
    EXPECT_EQ(t.field(QStringLiteral("TCampo3")).toString(), "ROSSI");
    // This field stays Null, unlike the criteria boxes that carry a blank.
    EXPECT_TRUE(t.field(QStringLiteral("TCampo9")).isNull());
    EXPECT_EQ(t.field(QStringLiteral("TCampo12")).toString(), "CHIUSI");
    EXPECT_EQ(t.field(QStringLiteral("TCampo13")).toString(), " ");
    EXPECT_EQ(t.field(QStringLiteral("TCampo14")).toString(), "IN GRUPPO");
    t.moveNext();
    EXPECT_TRUE(t.eof()); // one heading row: the earlier print's went
}

TEST_F(StampaClientiTest, UnaSolaEtichettaPerNomeEIndirizzo)
{
    // A name cleaned to the beginning of a label already made, at the same address: no label.
    cliente(1, QStringLiteral("ROSSI MARIO"), QStringLiteral("VIA ROMA 1"));
    // Cleaned to "ROSSI", which begins "ROSSI MARIO" at the same address, so it gets no label.
    // Client 3 cleans to the full "ROSSI MARIO" but lives elsewhere and keeps its own.
    cliente(2, QStringLiteral("ROSSI 2"), QStringLiteral("VIA ROMA 1"));
    cliente(3, QStringLiteral("ROSSI MARIO 3"), QStringLiteral("VIA ROMA 9"));
    stampa(QStringLiteral("CliEtic"), dati({0, false}));
    EXPECT_EQ(stampati(), (QStringList{"1:ROSSI MARIO", "3:ROSSI MARIO"}));
}

TEST_F(StampaClientiTest, PagineDeiDueLayout)
{
    // The number in the address matters: label cleaning drops digits, so all fifty names become
    // "CLIENTE" and only the different addresses keep the labels from merging.
    for (int i = 1; i <= 50; ++i)
        cliente(i, QStringLiteral("CLIENTE %1").arg(i, 3, 10, QLatin1Char('0')),
                QStringLiteral("VIA %1").arg(i));
    stampa(QStringLiteral("CliTel"), dati({0, false}));
    const QString cartella = QStringLiteral(NIVARO_SOURCE_DIR "/layouts/");
    const report::PageModel elenco =
        report::renderReport(cartella + QStringLiteral("CliTel.json"), db.work(), {});
    ASSERT_EQ(elenco.pages.size(), 2u);
    EXPECT_TRUE(elenco.landscape);
    QStringList primo;
    for (const auto &t : elenco.pages.front().texts)
        primo << t.text;
    EXPECT_TRUE(primo.contains("ELENCO CLIENTI"));
    EXPECT_TRUE(primo.contains("ROSSI")); // the criterion typed
    EXPECT_TRUE(primo.contains("CLIENTE 001"));
    EXPECT_TRUE(primo.contains("Pagina 1 di 2"));

    // Refilling the tables doesn't disturb the list already rendered: its page model is still used
    // for the PDF at the end.
    stampa(QStringLiteral("CliEtic"), dati({0, false}));
    const report::PageModel etichette =
        report::renderReport(cartella + QStringLiteral("CliEtic.json"), db.work(), {});
    // 3 x 8 labels a page: 50 labels on three pages.
    ASSERT_EQ(etichette.pages.size(), 3u);
    // Collects the name rectangles of the first page in drawing order, leaving out the address
    // lines; a full page must give 24.
    std::vector<QRectF> nomi;
    for (const auto &t : etichette.pages.front().texts)
        if (t.text.startsWith(QLatin1String("CLIENTE"))) nomi.push_back(t.rect);
    ASSERT_EQ(nomi.size(), 24u);
    // Labels run across before going down: index 1 is the next column, 70 to the right, and index
    // 3 opens the second row, 37 lower at the same left edge.
    EXPECT_DOUBLE_EQ(nomi[1].left() - nomi[0].left(), 70);
    EXPECT_DOUBLE_EQ(nomi[3].top() - nomi[0].top(), 37);
    EXPECT_DOUBLE_EQ(nomi[3].left(), nomi[0].left());

    // Optional output for looking at the layouts by eye: the PDFs are written only when the
    // variable names a folder, and no check depends on them.
    const QString pdf = qEnvironmentVariable("NIVARO_FOTO");
    if (!pdf.isEmpty()) {
        report::writePdf(elenco, QDir(pdf).filePath(QStringLiteral("CliTel.pdf")));
        report::writePdf(etichette, QDir(pdf).filePath(QStringLiteral("CliEtic.pdf")));
    }
}

} // namespace
