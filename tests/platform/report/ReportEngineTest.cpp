/*
 * Builds reports from rows placed in a fresh test database and checks what comes out at successive
 * stages. A layout is parsed, its query is run and the bands are laid out into a PageModel, either
 * in one go through renderReport or step by step through parseLayout, fetchData and buildPages.
 * Most checks read that model directly, by text and by position in millimetres from the top left
 * of the page. Others go on to the PDF writer, the text fitting and the preview window. Selection
 * formulas are also checked on their own, as the SQL predicate and bound values they turn into.
 */
#include "platform/report/Engine.h"
#include "platform/report/Painter.h"
#include "platform/report/PreviewWindow.h"
#include "platform/vb/Format.h"
#include "support/CartellaSorgenti.h"
#include "support/DiscoPieno.h"
#include "support/Installazione.h"
#include "support/QStringPrinter.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFileDialog>
#include <QFontMetricsF>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <gtest/gtest.h>

using namespace report;

namespace
{

QString layoutCampione()
{
    return QStringLiteral(NIVARO_SOURCE_DIR "/layouts/ProvaStampa.json");
}

// Keeps the order in which the engine put the texts on the page, not their position. Tests that
// compare the whole list therefore also fix the order in which bands and elements are laid out.
QStringList testi(const Page &p)
{
    QStringList t;
    for (const TextItem &i : p.texts)
        t << i.text;
    return t;
}

// Where the sample's page footer begins.
constexpr double kPiede = 297 - 12 - 10;

// The text printed at the left edge of a column above the page footer, top to bottom.
QStringList colonna(const Page &p, double x)
{
    // The pointers refer into p.texts, so they hold only while the page is unchanged. The footer
    // limit kPiede is 297 - 12 - 10 = 275: texts whose top is at 275 or lower on the page are left
    // out.
    std::vector<const TextItem *> v;
    for (const TextItem &i : p.texts)
        if (std::abs(i.rect.left() - x) < 0.01 && i.rect.top() < kPiede) v.push_back(&i);
    // A stable sort keeps texts with the same top in the engine's own order, so the result does
    // not vary between runs.
    std::stable_sort(v.begin(), v.end(), [](auto a, auto b) { return a->rect.top() < b->rect.top(); });
    QStringList t;
    for (auto *i : v)
        t << i->text;
    return t;
}

// GoogleTest makes a new fixture object for each test, so the database member is built afresh and
// rows added by one test never reach another. SetUp fills only the heading and closing tables; a
// test that wants detail rows calls righe before it renders.
class ReportEngineTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // Dates are stored as day serials in a numeric column: 40543 is the one printed as
        // 31/12/2010. TCampo6 and TCampo7 are left out here, and the test on conditional bands
        // sets them itself.
        db.esegui("INSERT INTO PrtTesta (TCampo1, TCampo2, TCampo3, TNumero1) VALUES (?, ?, ?, ?)",
                  {"Elenco di prova", "Movimenti per categoria", "ROSSI MARIO", 40543.0});
        db.esegui("INSERT INTO PrtPiede (PCampo1) VALUES (?)", {"Fine dell'elenco"});
    }
    // `n` rows of category `cat`, amounts 1, 2, ... n, units 0.5 each.
    void righe(const QString &cat, int n)
    {
        dao::Transaction t(db.workspace());
        // Codes are the first three letters of the category plus a number padded to three digits,
        // so sorting them as text follows the numbers: AZI002 comes before AZI010. Two categories
        // with the same first three letters would share codes. A category's amounts add up to
        // n(n+1)/2 and its units to n/2, which is where the expected totals come from.
        for (int i = 1; i <= n; ++i)
            db.esegui("INSERT INTO PrtCorpo (CCampo1, CCampo2, CCampo3, CNumero1, CNumero2, CNumero3) "
                      "VALUES (?, ?, ?, ?, ?, ?)",
                      {cat, QStringLiteral("%1%2").arg(cat.left(3)).arg(i, 3, 10, QLatin1Char('0')),
                       QStringLiteral("Prodotto %1 numero %2").arg(cat).arg(i), double(i), 0.5, 40179.0 + i});
        t.commit();
    }
    // Renders the sample layout over whatever rows the database holds at the time of the call, so
    // rows have to be inserted first. The default selection is empty and keeps them all.
    PageModel stampa(const Selection &s = {}) { return renderReport(layoutCampione(), db.work(), s); }

    testsupport::Installazione db{testsupport::OpzioniInstallazione::soloDatabase()};
};

// Reads the page column by column: 15 is the left margin and the number added to it is the
// element's x in the layout. A band that is missing, repeated or out of order changes at least one
// of the expected lists.
TEST_F(ReportEngineTest, OnePageShowsEveryBandInOrderWithGroupAndReportTotals)
{
    righe("AZIONARI", 3);
    righe("OBBLIGAZIONARI", 2);
    const PageModel m = stampa();
    // ASSERT leaves the test on failure, which keeps the indexing below from reading a page that
    // does not exist.
    ASSERT_EQ(m.pages.size(), 1u);
    const Page &p = m.pages[0];
    // Left column: report header, page header, then each group heading, its rows and its total.
    EXPECT_EQ(colonna(p, 15 + 2), (QStringList{"Categoria:", "Totale categoria", "Categoria:",
                                               "Totale categoria", "TOTALE GENERALE", "Fine dell'elenco"}));
    EXPECT_EQ(colonna(p, 15 + 0), (QStringList{"Codice", "AZI001", "AZI002", "AZI003", "OBB001", "OBB002"}));
    // The amounts of the first group, 1 + 2 + 3, give 6,00 and those of the second, 1 + 2, give
    // 3,00. The report total is 9,00, so the group sum must start again from zero while the report
    // sum runs on.
    EXPECT_EQ(colonna(p, 15 + 145),
              (QStringList{"Importo", "1,00", "2,00", "3,00", "6,00", "1,00", "2,00", "3,00", "9,00"}));
    EXPECT_EQ(colonna(p, 15 + 117),
              (QStringList{"Quote", "0,500", "0,500", "0,500", "1,500", "0,500", "0,500", "1,000", "2,500"}));
    // Only the count elements start at this x, which leaves the two group counts and the report
    // count.
    EXPECT_EQ(colonna(p, 15 + 42), (QStringList{"3 righe", "2 righe", "5 righe"}));
    const QStringList t = testi(p);
    EXPECT_TRUE(t.contains("Elenco di prova"));
    EXPECT_TRUE(t.contains("ROSSI MARIO"));
    EXPECT_TRUE(t.contains("31/12/2010"));
    EXPECT_TRUE(t.contains("02/01/2010")); // first row's date
    EXPECT_TRUE(t.contains("Pagina 1 di 1"));
    // Pictures are placements on a page, while the image data is held once by the model.
    EXPECT_EQ(p.pictures.size(), 1u);
    EXPECT_EQ(m.images.size(), 1u);
    // The page footer sits at the foot of the page, whatever the rows left free.
    const auto piede =
        std::find_if(p.texts.begin(), p.texts.end(), [](auto &i) { return i.text == "Pagina 1 di 1"; });
    // The footer's lower edge must be at 297 - 12 = 285, the bottom margin, although five rows
    // fill only part of the page.
    EXPECT_NEAR(piede->rect.bottom(), 297 - 12, 0.01);
}

// Uses 140 rows in three groups, enough for page breaks to fall inside groups and near their
// edges. Checks made on each page are combined with sums over the whole run, so a row lost or
// printed twice at a break shows up even if each page looks right.
TEST_F(ReportEngineTest, LongTablesBreakAcrossPagesRepeatingThePageHeading)
{
    righe("AZIONARI", 70);
    righe("BILANCIATI", 40);
    righe("LIQUIDITA", 30);
    const PageModel m = stampa();
    ASSERT_GE(m.pages.size(), 3u);
    // Collects the sums printed in the page footers. If every row is counted on exactly one page,
    // they add up to the report total.
    double riporti = 0;
    int dettagli = 0;
    const int n = int(m.pages.size());
    for (int i = 0; i < n; ++i) {
        const Page &p = m.pages[i];
        SCOPED_TRACE(i);
        const QStringList sinistra = colonna(p, 15);
        EXPECT_EQ(sinistra.value(0), "Codice");
        EXPECT_EQ(testi(p).count("Codice"), 1);
        EXPECT_TRUE(testi(p).contains(QStringLiteral("Pagina %1 di %2").arg(i + 1).arg(n)));
        // The report heading belongs to the first page alone, unlike the column headings, which
        // must appear once on each page.
        EXPECT_EQ(testi(p).contains("Elenco di prova"), i == 0);
        // The column at x = 15 holds the heading "Codice" followed by one code per row, so the
        // rows on this page are its size less one.
        dettagli += int(sinistra.size()) - 1;
        // No text runs into the page footer or off the page.
        for (const TextItem &t : p.texts)
            EXPECT_LE(t.rect.bottom(), 297 - 12 + 0.01) << t.text.toStdString();
        // A group heading is never the last thing above the page footer.
        double fondo = 0;
        // Finds the lowest text above the footer. With >= the later of two texts at the same
        // height wins, so a heading line may end in its label or in the category name beside it;
        // that is why both are tested below.
        QString ultimo;
        for (const TextItem &t : p.texts)
            if (t.rect.top() < kPiede && t.rect.top() >= fondo) {
                fondo = t.rect.top();
                ultimo = t.text;
            }
        EXPECT_FALSE(ultimo.startsWith("Categoria:") || ultimo == "AZIONARI" || ultimo == "BILANCIATI" ||
                     ultimo == "LIQUIDITA")
            << ultimo.toStdString();
        // The page footer adds up the rows of its own page.
        for (const TextItem &t : p.texts)
            if (t.rect.top() >= kPiede && t.rect.left() == 160) riporti += vb::CDbl(t.text);
    }
    // 70 + 40 + 30 rows, each of them printed on one page only.
    EXPECT_EQ(dettagli, 140);
    // Sum of 1..70, 1..40, 1..30.
    const double totale = 70 * 71 / 2 + 40 * 41 / 2 + 30 * 31 / 2;
    // The three sums are 2485, 820 and 465, together 3770. The footer amounts are read back from
    // their printed form, so this also depends on vb::CDbl understanding the format used on the
    // page.
    EXPECT_DOUBLE_EQ(riporti, totale);
    EXPECT_TRUE(testi(m.pages.back()).contains(QStringLiteral("3.770,00")));
    EXPECT_TRUE(testi(m.pages.back()).contains("140 righe"));
}

// With no rows there is no group to open, so no "Categoria:" line may appear, yet the report bands
// are still printed with a count and a sum of zero.
TEST_F(ReportEngineTest, EmptyStagingGivesOnePageWithHeadingsAndZeroTotals)
{
    const PageModel m = stampa();
    ASSERT_EQ(m.pages.size(), 1u);
    EXPECT_TRUE(testi(m.pages[0]).contains("0 righe"));
    EXPECT_TRUE(testi(m.pages[0]).contains("0,00"));
    EXPECT_FALSE(testi(m.pages[0]).contains("Categoria:"));
}

// Runs formulas against real rows, to show that the translated predicate is valid SQL for the
// query of the layout and that its values reach the right placeholders.
TEST_F(ReportEngineTest, SelectionFormulaFiltersTheRowsWithBoundValues)
{
    righe("AZIONARI", 2);
    righe("NEUTRI", 2);
    // A quote inside the value stays a value.
    db.esegui("INSERT INTO PrtCorpo (CCampo1, CCampo2, CNumero1) VALUES ('X''Y', 'Q1', 100)");
    const PageModel m = stampa(selectionFromFormula("{PrtCorpo.CCampo1}[1]<>'N'"));
    // The NEUTRI rows fall out because their first character is N. The row added by hand stays,
    // under its code Q1.
    EXPECT_EQ(colonna(m.pages[0], 15), (QStringList{"Codice", "AZI001", "AZI002", "Q1"}));
    const PageModel x = stampa(selectionFromFormula(
        "{PrtCorpo.CCampo1} = 'X''Y' or {CNumero1} >= 2 and not ({CCampo1}[1 to 2] = 'NE')"));
    // Q1 passes by the equality, where the doubled quote stands for a single one. AZI001 fails
    // because 1 is below 2, AZI002 passes, and NEU002 is large enough but is dropped for starting
    // with NE.
    EXPECT_EQ(colonna(x.pages[0], 15), (QStringList{"Codice", "AZI002", "Q1"}));
}

// The predicate must hold only quoted column names, operators and placeholders, with constants
// kept apart in values. Anything the grammar does not cover has to throw, since a formula that was
// half understood would silently select the wrong rows.
TEST(SelectionFormula, TranslatesToBoundSqlOrRefuses)
{
    const Selection s = selectionFromFormula("{WkPersCli.WkColore}[1]<>'N'");
    // The table name before the dot is dropped and [1] becomes substr(..., 1, 1): positions count
    // from one in both notations, which is why [0] is among the refused formulas below.
    EXPECT_EQ(s.predicate, "(substr(\"WkColore\", 1, 1) <> ?)");
    ASSERT_EQ(s.values.size(), 1u);
    EXPECT_EQ(s.values[0].toString(), "N");
    // A formula of blanks means no filter and is not an error.
    EXPECT_TRUE(selectionFromFormula("  ").empty());
    for (const char *bad : {"{a.b} = ", "{x\"; DROP TABLE t; --} = 1", "{a} = 'x", "{a} ! 3", "{a}[0] = 'x'",
                            "({a} = 1", "{a} = 1 xor {b} = 2", "{a}"})
        EXPECT_THROW(selectionFromFormula(bad), Error) << bad;

    // Deep nesting is refused with the usual message instead of exhausting the stack.
    const auto annidata = [](const QString &apre, int livelli) {
        // Opens and closes the same number of parentheses, so the formula is well formed and depth
        // is the only ground for refusing it.
        return apre.repeated(livelli) + QStringLiteral("{a} = 1") + QStringLiteral(")").repeated(livelli);
    };
    // One hundred levels are still accepted, and redundant parentheses leave no trace in the
    // predicate.
    EXPECT_EQ(selectionFromFormula(annidata("(", 100)).predicate, "(\"a\" = ?)");
    // These nest by parentheses, by "not" alone and by both together, so the limit has to cover
    // each way the parser can recurse. The last one has 101 parentheses, one more than the depth
    // accepted above.
    for (const QString &troppo :
         {annidata("(", 20000), QStringLiteral("not ").repeated(20000) + "{a} = 1", annidata("(not ", 101)}) {
        try {
            selectionFromFormula(troppo);
            ADD_FAILURE() << "accepted";
        } catch (const Error &e) {
            EXPECT_TRUE(
                e.text().startsWith(QStringLiteral("FORMULA DI SELEZIONE NON VALIDA (troppi livelli")))
                << e.text().left(80).toStdString();
        }
    }
}

// Each case has one fault, and the message must contain the fragment that tells the layout's
// writer what to look for: the wrong name, the band or the rule that was broken.
TEST_F(ReportEngineTest, LayoutFaultsAreReportedWithTheirReason)
{
    struct Caso {
        // The case's name in failure messages, then the layout text, then the part of the error
        // message that must be found.
        const char *nome;
        QByteArray json;
        const char *parte;
    };
    // A valid query shared by the cases, so that what fails is the fault in the bands and not a
    // missing query.
    const QByteArray dati = R"("data": {"sql": "SELECT * FROM PrtCorpo"})";
    // Some cases turn on their numbers. An element at y 2 with height 5 ends at 7, outside a band
    // of 5. A column count of 1e300 fits no int, and C++ leaves that conversion undefined, so the
    // range must be checked on the double. A count of 0.5 would become zero columns if it were cut
    // to an int.
    const Caso casi[] = {
        {"not JSON", "{", "testo non valido"},
        {"no query", "{}", "manca la query"},
        {"not a SELECT", R"({"data": {"sql": "DELETE FROM PrtCorpo"}})", "SELECT"},
        {"unknown element",
         "{" + dati + R"(, "bands": {"detail": {"height": 5, "elements": [{"type": "chart"}]}}})", "chart"},
        {"element outside its band", "{" + dati + R"(, "bands": {"detail": {"height": 5, "elements": [
            {"type": "text", "text": "x", "x": 0, "y": 2, "w": 10, "h": 5}]}}})",
         "esce dalla banda"},
        {"unknown font", "{" + dati + R"(, "bands": {"detail": {"height": 5, "elements": [
            {"type": "text", "text": "x", "w": 10, "h": 5, "font": "grande"}]}}})",
         "grande"},
        {"unknown field", "{" + dati + R"(, "bands": {"detail": {"height": 5, "elements": [
            {"type": "field", "field": "CCampo99", "w": 10, "h": 5}]}}})",
         "CCampo99"},
        {"group total outside a group", "{" + dati + R"(, "bands": {"detail": {"height": 5, "elements": [
            {"type": "count", "over": "group", "w": 10, "h": 5}]}}})",
         "fuori da un gruppo"},
        {"missing picture", "{" + dati + R"(, "bands": {"detail": {"height": 5, "elements": [
            {"type": "picture", "file": "manca.png", "w": 10, "h": 5}]}}})",
         "manca.png"},
        {"unknown table", R"({"data": {"sql": "SELECT * FROM Inesistente"}})", "Inesistente"},
        {"columns beyond any int", "{" + dati + R"(, "bands": {"detail": {"height": 5, "columns": 1e300,
            "columnWidth": 1}}})",
         "colonne della banda detail non valide"},
        {"no columns", "{" + dati + R"(, "bands": {"detail": {"height": 5, "columns": 0.5}}})",
         "colonne della banda detail non valide"},
        {"condition without its value", "{" + dati + R"(, "bands": {"detail": {"height": 5,
            "when": {"field": "CCampo1"}}}})",
         "condizione \"when\" non valida in detail"},
        {"condition that is no object", "{" + dati + R"(, "bands": {"detail": {"height": 5, "elements": [
            {"type": "text", "text": "x", "w": 10, "h": 5, "when": "S"}]}}})",
         "condizione \"when\" non valida"},
        {"condition on an unknown field", "{" + dati + R"(, "bands": {"detail": {"height": 5,
            "when": {"field": "testa.TCampo1", "equals": "S"}}}})",
         "testa"},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        try {
            const Layout l = parseLayout(c.json, NIVARO_SOURCE_DIR "/layouts", "prova");
            // Parsing, fetching and building share one try block because a fault may come to light
            // at any of these steps; an unknown table, for example, is known only to the database.
            buildPages(l, fetchData(l, db.work()));
            ADD_FAILURE() << "accepted";
        } catch (const Error &e) {
            EXPECT_TRUE(e.text().contains(QString::fromUtf8(c.parte))) << e.text().toStdString();
        }
    }
}

// A total with no scope adds up its own group in a group's band and the whole report elsewhere:
// two categories give their own subtotals, not the grand total twice.
TEST_F(ReportEngineTest, ATotalWithoutScopeAddsUpItsOwnBand)
{
    righe("AZIONARI", 3);
    righe("OBBLIGAZIONARI", 2);
    // Neither sum has an "over" key, and the detail band has no elements, so the totals are the
    // only texts on the page.
    const QByteArray json = R"({"data": {"sql": "SELECT * FROM PrtCorpo", "orderBy": "CCampo2"},
      "groups": [{"name": "categoria", "field": "CCampo1", "footer": {"height": 5, "elements": [
          {"type": "sum", "field": "CNumero1", "format": "#0.00", "w": 20, "h": 5}]}}],
      "bands": {"detail": {"height": 5}, "reportFooter": {"height": 5, "elements": [
          {"type": "sum", "field": "CNumero1", "format": "#0.00", "x": 30, "w": 20, "h": 5}]}}})";
    const Layout l = parseLayout(json, NIVARO_SOURCE_DIR "/layouts", "prova");
    const PageModel m = buildPages(l, fetchData(l, db.work()));
    ASSERT_EQ(m.pages.size(), 1u);
    // 1 + 2 + 3, then 1 + 2, then the sum of both groups, in the order the bands are laid out.
    EXPECT_EQ(testi(m.pages[0]), (QStringList{"6,00", "3,00", "9,00"}));
}

// The heading's "S"/"N" flags switch bands and elements; a band not shown takes no room; an element
// can also wait for a field that is not empty.
TEST_F(ReportEngineTest, BandsAndElementsShownOnlyWhenAFieldHoldsTheValue)
{
    righe("AZIONARI", 2);
    righe("OBBLIGAZIONARI", 1);
    // The page header puts "equals" and "differs" on the same field, to tell a given value from
    // any value that is not empty. In the detail band the condition on the band drops whole rows,
    // while the one on "primo" affects a single element.
    const QByteArray json = R"({"data": {"sql": "SELECT * FROM PrtCorpo", "orderBy": "CCampo2",
        "lookups": {"testa": "SELECT * FROM PrtTesta"}},
      "bands": {
        "reportHeader": {"height": 10, "when": {"field": "testa.TCampo6", "equals": "S"}, "elements": [
          {"type": "text", "text": "RENDIMENTO", "w": 40, "h": 5}]},
        "pageHeader": {"height": 6, "elements": [
          {"type": "text", "text": "NOTE", "w": 20, "h": 5, "when": {"field": "testa.TCampo7", "equals": "S"}},
          {"type": "text", "text": "SEMPRE", "x": 30, "w": 20, "h": 5},
          {"type": "text", "text": "CAMBI", "x": 60, "w": 20, "h": 5, "when": {"field": "testa.TCampo7", "differs": ""}}]},
        "detail": {"height": 5, "when": {"field": "CCampo1", "equals": "AZIONARI"}, "elements": [
          {"type": "field", "field": "CCampo2", "w": 30, "h": 5},
          {"type": "text", "text": "primo", "x": 40, "w": 20, "h": 5, "when": {"field": "CNumero1", "equals": "1"}}]}}})";
    struct Caso {
        const char *rendimento, *note;
        QStringList attesi;
        // Expected top of the first detail row: the margin of 12, plus 10 if the report header is
        // shown, plus 6 for the page header. It is 28 with the header and 18 without.
        double cimaPrimaRiga;
    };
    // " S " counts as S, so blanks around the value are ignored. "n" hides NOTE but still shows
    // CAMBI, because the field is not empty. The element "primo" shows that the number 1.0 in the
    // row matches the text "1" in the layout.
    const Caso casi[] = {
        {"S", "S", {"RENDIMENTO", "NOTE", "SEMPRE", "CAMBI", "AZI001", "primo", "AZI002"}, 12 + 10 + 6},
        {"N", "S", {"NOTE", "SEMPRE", "CAMBI", "AZI001", "primo", "AZI002"}, 12 + 6},
        {" S ", "n", {"RENDIMENTO", "SEMPRE", "CAMBI", "AZI001", "primo", "AZI002"}, 12 + 10 + 6},
        {"", "", {"SEMPRE", "AZI001", "primo", "AZI002"}, 12 + 6},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.rendimento);
        db.esegui("UPDATE PrtTesta SET TCampo6 = ?, TCampo7 = ?", {c.rendimento, c.note});
        const Layout l = parseLayout(json, NIVARO_SOURCE_DIR "/layouts", "prova");
        // The data is fetched again for each case, since the flags come from the lookup on
        // PrtTesta that was just updated.
        const PageModel m = buildPages(l, fetchData(l, db.work()));
        ASSERT_EQ(m.pages.size(), 1u);
        EXPECT_EQ(testi(m.pages[0]), c.attesi);
        for (const TextItem &t : m.pages[0].texts) {
            if (t.text == QLatin1String("AZI001")) {
                EXPECT_NEAR(t.rect.top(), c.cimaPrimaRiga, 0.001);
            }
            if (t.text == QLatin1String("AZI002")) {
                // The second row lies exactly one band height below the first.
                EXPECT_NEAR(t.rect.top(), c.cimaPrimaRiga + 5, 0.001);
            }
        }
    }
}

// Reads the file back with an external tool, so the text must be real text that can be extracted
// and not just drawn shapes. It then checks that a failed write leaves the folder as it was.
TEST_F(ReportEngineTest, PdfHoldsTheReportText)
{
    righe("AZIONARI", 60);
    righe("OBBLIGAZIONARI", 5);
    const PageModel m = stampa();
    testsupport::TempDir dir;
    const QString pdf = dir.file("prova.pdf");
    writePdf(m, pdf);
    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    ASSERT_FALSE(pdftotext.isEmpty()) << "pdftotext is missing: run scripts/setup.sh";
    QProcess p;
    // The final "-" sends the text to standard output, where it is read once the process has
    // ended.
    p.start(pdftotext, {"-layout", pdf, "-"});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString testo = QString::fromUtf8(p.readAllStandardOutput());
    // 60 rows add up to 1830 and 5 rows to 15, which gives the total of 1.845,00 over 65 rows.
    for (const char *atteso : {"Elenco di prova", "ROSSI MARIO", "AZIONARI", "AZI060", "Pagina 1 di 2",
                               "Pagina 2 di 2", "TOTALE GENERALE", "65 righe", "1.845,00"})
        EXPECT_TRUE(testo.contains(QString::fromUtf8(atteso))) << atteso;
    // The column heading appears once on each of the two pages.
    EXPECT_EQ(testo.count(QStringLiteral("Descrizione")), 2);
    // A PDF that cannot be written leaves nothing behind.
    EXPECT_THROW(writePdf(m, dir.file("manca/prova.pdf")), Error);
    EXPECT_FALSE(QFile::exists(dir.file("manca/prova.pdf")));

    // Nor does a full disk, midway through the pages: the older PDF stays whole.
    const QByteArray prima = [&] {
        QFile f(pdf);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    {
        // The full disk lasts as long as this object, so the block ends before the folder is
        // examined again.
        testsupport::DiscoPieno pieno(dir.path(), 4096);
        try {
            writePdf(m, pdf);
            ADD_FAILURE() << "a PDF written on a full disk was reported as written";
        } catch (const Error &e) {
            EXPECT_TRUE(e.text().startsWith(QStringLiteral("IMPOSSIBILE SCRIVERE IL FILE")))
                << e.text().toStdString();
        }
    }
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), prima);
    // Hidden files are listed too, so a temporary file left behind by the failed write would be
    // found.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"prova.pdf"});
}

// A ruled line drawn with characters can lose its end without misleading anyone, while a shortened
// name or number must show that something is missing.
TEST(FittedText, RulesAreCutCleanAndOtherTextWithAnEllipsis)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(40);
    const QFontMetricsF m(font);
    // The available width is that of eleven dashes, so thirty dashes must be cut whatever the
    // metrics of the font in use.
    const double stretta = m.horizontalAdvance(QStringLiteral("-----------"));
    struct Caso {
        QString testo;
        bool regola; // cut clean, no ellipsis
    };
    // Leading blanks do not stop a line from being a rule. Repetition alone does not make one, as
    // the thirty nines show, and neither do dashes around a word.
    const Caso casi[] = {
        {QString(30, QLatin1Char('-')), true},
        {QString(30, QLatin1Char('=')), true},
        {QStringLiteral("  ") + QString(30, QLatin1Char('_')), true},
        {QStringLiteral("FONDO AZIONARIO AMERICA LARGE CAP"), false},
        {QString(30, QLatin1Char('9')), false},
        {QStringLiteral("---- TOTALE ----------------"), false},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.testo.toStdString());
        const QString t = fittedText(m, c.testo, stretta);
        EXPECT_LE(m.horizontalAdvance(t), stretta);
        EXPECT_FALSE(t.isEmpty());
        // 0x2026 is the single ellipsis character. The width check above includes it, so room for
        // it must be taken from the text.
        EXPECT_EQ(t.endsWith(QChar(0x2026)), !c.regola);
        if (c.regola) {
            // A clean cut only removes characters from the end; the leading blanks stay.
            EXPECT_TRUE(c.testo.startsWith(t));
        }
    }
    // What fits stays whole.
    EXPECT_EQ(fittedText(m, QStringLiteral("----"), stretta), QStringLiteral("----"));
    EXPECT_EQ(fittedText(m, QStringLiteral("ANNO"), stretta), QStringLiteral("ANNO"));
}

TEST_F(ReportEngineTest, PreviewNavigatesAndZoomsWithoutAPrinter)
{
    righe("AZIONARI", 120);
    PreviewWindow w(stampa(), "Modulo:  'ProvaStampa'", 2);
    w.resize(800, 600);
    w.show();
    EXPECT_EQ(w.windowTitle(), "Modulo:  'ProvaStampa'");
    EXPECT_GE(w.pageCount(), 3);
    // The scale when the window opens, with the whole page in view. It is the reference for the
    // wider setting below.
    const double intera = w.scale();
    w.setZoom(1);
    EXPECT_GT(w.scale(), intera); // page width is larger than the whole page
    w.setZoom(75);
    // The scale is in pixels per millimetre: dots per inch divided by 25.4, times the zoom. At 96
    // dpi, 75 per cent gives about 2.83. The value 1 used above is a mode and not a percentage.
    EXPECT_NEAR(w.scale(), 0.75 * w.logicalDpiX() / 25.4, 1e-9);
    // Page numbers count from zero, and a number out of range is brought to the nearest end
    // instead of being refused.
    w.showPage(99);
    EXPECT_EQ(w.currentPage(), w.pageCount() - 1);
    w.showPage(-3);
    EXPECT_EQ(w.currentPage(), 0);
    // Grabbing the widget makes it paint its contents, so the drawing code runs as well.
    const QImage img = w.grab().toImage();
    EXPECT_FALSE(img.isNull());
}

// The PDF dialog opens in the user's documents (never where the program runs from), then in the
// folder of the last PDF saved.
TEST_F(ReportEngineTest, ThePdfDialogOpensInTheDocumentsThenInTheFolderLastUsed)
{
    testsupport::TempDir dir;
    testsupport::ScriptedDialogs box;
    righe("AZIONARI", 3);
    PreviewWindow w(stampa(), "Modulo:  'ProvaStampa'", 2);
    // The folder is set through the class and not through a window, so a value left by an earlier
    // test would still apply. It is cleared here and again at the end.
    PreviewWindow::setPdfFolder(QString());
    QStringList aperte;
    // Queues the answer for the next PDF dialog and then presses the export button. The answer
    // must be queued first, since the click opens the dialog. An empty name cancels; any other is
    // chosen and accepted. Either way the folder the dialog opened in is noted.
    const auto salva = [&](const QString &nome) {
        box.onModal(QStringLiteral("dialogoPdf"), [&, nome](QDialog &d) {
            auto &f = static_cast<QFileDialog &>(d);
            aperte << f.directory().absolutePath();
            if (nome.isEmpty()) return int(QDialog::Rejected);
            f.selectFile(nome);
            return int(QDialog::Accepted);
        });
        w.findChild<QPushButton *>(QStringLiteral("esportaPdf"))->click();
    };
    QDir().mkpath(dir.file(QStringLiteral("uscita")));
    salva(QString());
    salva(dir.file(QStringLiteral("uscita/estratto.pdf")));
    salva(QString());
    const QString documenti = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    ASSERT_EQ(aperte.size(), 3);
    // Falls back to the home folder where the documents folder does not exist, as on a machine
    // without a desktop.
    EXPECT_EQ(aperte[0], QDir(QFileInfo(documenti).isDir() ? documenti : QDir::homePath()).absolutePath());
    EXPECT_NE(aperte[0], QDir::currentPath());
    EXPECT_TRUE(QFileInfo(dir.file(QStringLiteral("uscita/estratto.pdf"))).size() > 0);
    // The third dialog is the one that shows the effect of the save, as it opens in the folder
    // that received the file.
    EXPECT_EQ(aperte[2], QDir(dir.file(QStringLiteral("uscita"))).absolutePath());
    PreviewWindow::setPdfFolder(QString());
}

} // namespace

namespace
{

// Only Fam.rpt is on disk. The other names are resolved by taking the leading letters off as
// flags, provided the layout declares them under "prefixes".
TEST_F(ReportEngineTest, AVariantNameLoadsItsLayoutWithTheLettersAsFlags)
{
    testsupport::TempDir dir;
    dir.write(QStringLiteral("Fam.rpt"), R"({"prefixes": "ZPD", "data": {"sql": "SELECT * FROM PrtTesta"},
      "bands": {"reportHeader": {"height": 20, "elements": [
        {"type": "text", "text": "SEMPRE", "w": 20, "h": 5},
        {"type": "text", "text": "ZETA", "y": 5, "w": 20, "h": 5, "when": {"flag": "Z"}},
        {"type": "text", "text": "TUTTI", "y": 10, "w": 20, "h": 5, "when": {"noFlag": "P"}}]}}})");
    struct Caso {
        const char *nome;
        bool trovato;
        QStringList attesi;
    };
    // The letters may come in any order, as DPZFam.rpt shows. Z adds ZETA and P takes TUTTI away,
    // while D is declared but changes nothing in this layout.
    const Caso casi[] = {
        {"Fam.rpt", true, {"SEMPRE", "TUTTI"}},
        {"ZFam.rpt", true, {"SEMPRE", "ZETA", "TUTTI"}},
        {"DPZFam.rpt", true, {"SEMPRE", "ZETA"}},
        {"PFam.rpt", true, {"SEMPRE"}},
        {"XFam.rpt", false, {}},  // not a declared letter
        {"ZZFam.rpt", false, {}}, // a letter twice
        {"Fam2.rpt", false, {}},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        const QString path = dir.file(QString::fromLatin1(c.nome));
        // The existence check and the loader must agree: a name reported as missing also has to
        // throw when it is loaded.
        EXPECT_EQ(layoutExists(path), c.trovato);
        if (!c.trovato) {
            EXPECT_THROW(loadLayout(path), Error);
            continue;
        }
        const PageModel m = renderReport(path, db.work());
        ASSERT_EQ(m.pages.size(), 1u);
        EXPECT_EQ(testi(m.pages[0]), c.attesi);
    }
    // A flag the layout does not declare is a fault of the layout.
    EXPECT_THROW(
        parseLayout(R"({"prefixes": "Z", "data": {"sql": "SELECT * FROM PrtTesta"}, "bands": {"detail":
        {"height": 5, "elements": [{"type": "text", "text": "X", "w": 5, "h": 5, "when": {"flag": "Q"}}]}}})",
                    dir.path(), QStringLiteral("prova")),
        Error);
}

// Goes through the layouts folder itself, so a layout added there is covered without touching the
// test. It checks only that rendering does not throw, not what is printed.
TEST_F(ReportEngineTest, EveryShippedLayoutRendersOverTheStagingTables)
{
    righe("AZIONARI", 3);
    const QStringList files = QDir(NIVARO_SOURCE_DIR "/layouts").entryList({"*.json"}, QDir::Files);
    // Without this an empty or misplaced folder would let the loop run zero times and the test
    // pass.
    ASSERT_FALSE(files.isEmpty());
    for (const QString &f : files) {
        SCOPED_TRACE(f.toStdString());
        EXPECT_NO_THROW(renderReport(NIVARO_SOURCE_DIR "/layouts/" + f, db.work()));
    }
}

} // namespace
