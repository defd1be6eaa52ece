// Every shipped layout printed with the largest figures a book reaches, in euro and in lire, and
// read back from the PDF by a reader we did not write: every figure whole, inside its frame, over
// no other text, and not smaller than 4 points.
#include "platform/report/Engine.h"
#include "platform/report/Painter.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <set>

using namespace report;

namespace
{

constexpr double kLire = 1936.27;
constexpr double kPunti = 72.0 / 25.4; // PDF points per millimetre

// The figure a number mask is given: what a client's line reaches for its kind of figure.
struct Estremo {
    double valore = 0;
    bool importo = false; // an amount in the display currency: converted into lire with it
};

int decimali(const QString &mask)
{
    const qsizetype punto = mask.indexOf('.');
    return punto < 0 ? 0 : int(mask.size() - punto - 1);
}

Estremo estremoDi(const QString &mask)
{
    if (mask == QLatin1String("importo")) return {-9999999.99, true};
    const int d = decimali(mask);
    if (mask.contains(QLatin1String("#,###,###"))) {
        if (d == 3) return {-9999999.999}; // units
        if (d <= 2) return {-9999999.99};  // an amount always in euro
    }
    if (d >= 4) return {1936.27};      // an exchange rate
    if (d == 3) return {-9999999.999}; // units
    if (d == 2) return {9999.99};      // a rate: -100,00 is narrower
    return {999999};                   // codes and counts
}

std::vector<const Band *> bande(const Layout &l)
{
    std::vector<const Band *> b{&l.reportHeader, &l.pageHeader, &l.detail, &l.pageFooter, &l.reportFooter};
    for (const Group &g : l.groups) {
        b.push_back(&g.header);
        b.push_back(&g.footer);
    }
    return b;
}

// One row for the detail and for each lookup, every column the layout reads filled: figures with
// their extremes, the fields that switch bands on with the value that shows them, texts with a word.
DataSet datiEstremi(const Layout &l, bool lire)
{
    std::map<QString, std::map<QString, dao::Value>> colonne; // "" the detail, else the lookup
    auto metti = [&](const QString &campo, const dao::Value &v, bool sovrascrivi) {
        const qsizetype punto = campo.indexOf('.');
        const QString tabella = punto < 0 ? QString() : campo.left(punto).toLower();
        const QString nome = (punto < 0 ? campo : campo.mid(punto + 1)).toLower();
        auto &t = colonne[tabella];
        if (sovrascrivi || !t.count(nome)) t[nome] = v;
    };
    for (const auto &[nome, sql] : l.lookups)
        colonne[nome.toLower()];
    for (const Group &g : l.groups)
        metti(g.field, QStringLiteral("GRUPPO"), false);
    for (const Band *b : bande(l)) {
        const auto condizione = [&](const Condition &c) {
            if (!c.field.isEmpty()) metti(c.field, c.differs ? QStringLiteral("X") : c.value, false);
        };
        condizione(b->when);
        for (const Element &e : b->elements) {
            condizione(e.when);
            if (e.type != ElementType::Field && e.type != ElementType::Sum) continue;
            if (!isNumberMask(e.format)) {
                metti(e.field,
                      e.format.contains('y') ? dao::Value(46000.0) : dao::Value(QStringLiteral("Testo")),
                      false);
                continue;
            }
            const Estremo x = estremoDi(e.format);
            metti(e.field, x.importo && lire ? std::round(x.valore * kLire) : x.valore, true);
        }
    }
    DataSet d;
    for (const auto &[tabella, campi] : colonne) {
        Rows r;
        std::vector<dao::Value> riga;
        for (const auto &[nome, v] : campi) {
            r.columns << nome;
            riga.push_back(v);
        }
        r.values.push_back(std::move(riga));
        if (tabella.isEmpty())
            d.detail = std::move(r);
        else
            for (const auto &[nome, sql] : l.lookups)
                if (nome.toLower() == tabella) d.lookups[nome] = r;
    }
    return d;
}

struct Parola {
    QString testo;
    QRectF box; // points
};

// The words of each page as poppler reads them.
std::vector<std::vector<Parola>> paroleDelPdf(const QString &pdf)
{
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty()) throw std::runtime_error("pdftotext is missing: run scripts/setup.sh");
    QProcess p;
    p.start(pdftotext, {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(120000)) throw std::runtime_error("pdftotext did not finish");
    const QString xml = QString::fromUtf8(p.readAllStandardOutput());
    std::vector<std::vector<Parola>> pagine;
    static const QRegularExpression tag(
        QStringLiteral("<page |<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" "
                       "yMax=\"([0-9.]+)\">([^<]*)</word>"));
    for (auto it = tag.globalMatch(xml); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(0).startsWith(QLatin1String("<page"))) {
            pagine.emplace_back();
            continue;
        }
        if (pagine.empty()) continue;
        QString t = m.captured(5);
        t.replace(QLatin1String("&amp;"), QLatin1String("&"))
            .replace(QLatin1String("&lt;"), QLatin1String("<"))
            .replace(QLatin1String("&gt;"), QLatin1String(">"))
            .replace(QLatin1String("&quot;"), QLatin1String("\""))
            .replace(QLatin1String("&apos;"), QLatin1String("'"));
        const double x1 = m.captured(1).toDouble(), y1 = m.captured(2).toDouble();
        pagine.back().push_back(
            {t, QRectF(QPointF(x1, y1), QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()))});
    }
    return pagine;
}

bool sovrapposte(const QRectF &a, const QRectF &b)
{
    constexpr double tolleranza = 0.2; // points: glyph boxes of neighbours may touch
    return a.left() + tolleranza < b.right() && b.left() + tolleranza < a.right() &&
           a.top() + tolleranza < b.bottom() && b.top() + tolleranza < a.bottom();
}

// Word boxes span the font's ascent and descent: 1.16 times the size for DejaVu Sans.
constexpr double kAltezzaMinima = 4.0 * 1.1;

// What went wrong with the figures of one printed layout, one line each.
QStringList difetti(const PageModel &m, const QString &pdf)
{
    QStringList d;
    const auto pagine = paroleDelPdf(pdf);
    if (pagine.size() != m.pages.size())
        return {QStringLiteral("%1 pagine lette, %2 stampate").arg(pagine.size()).arg(m.pages.size())};
    for (size_t n = 0; n < m.pages.size(); ++n) {
        const auto &parole = pagine[n];
        std::set<size_t> usate;

        for (const TextItem &t : m.pages[n].texts) {
            if (!t.figure || t.text.trimmed().isEmpty()) continue;
            // Alternatives showing the same figure in the same frame print as one.
            if (std::any_of(m.pages[n].texts.data(), &t,
                            [&](const TextItem &u) { return u.rect == t.rect && u.text == t.text; }))
                continue;
            const QRectF cornice(t.rect.x() * kPunti, t.rect.y() * kPunti, t.rect.width() * kPunti,
                                 t.rect.height() * kPunti);
            // The figure's word: the same text whose middle lies in the frame. A count's words
            // after the figure ("12 righe") and a sign printed right after it ("12,50%") are the
            // layout's own.
            const QString cifra = t.text.section(' ', 0, 0);
            const auto suo = [&](const QString &parola) {
                return parola == cifra ||
                       (parola.startsWith(cifra) && parola.mid(cifra.size()) == QLatin1String("%"));
            };
            size_t trovata = parole.size();
            for (size_t i = 0; i < parole.size(); ++i)
                if (!usate.count(i) && suo(parole[i].testo) &&
                    cornice.adjusted(-1, -1, 1, 1).contains(parole[i].box.center())) {
                    trovata = i;
                    break;
                }
            const QString dove = QStringLiteral("pagina %1, \"%2\" a x=%3 mm")
                                     .arg(n + 1)
                                     .arg(t.text)
                                     .arg(t.rect.x(), 0, 'f', 1);
            if (trovata == parole.size()) {
                d << dove + QStringLiteral(": non stampata intera");
                continue;
            }
            usate.insert(trovata);
            const QRectF &b = parole[trovata].box;
            // A sign printed right after the figure is read as part of its word: its right edge
            // is the sign's.
            const bool segno = parole[trovata].testo.size() > cifra.size();
            if (b.left() < cornice.left() - 0.5 || (!segno && b.right() > cornice.right() + 0.5))
                d << dove + QStringLiteral(": esce dalla sua cornice");
            if (b.height() < kAltezzaMinima)
                d << dove + QStringLiteral(": alta %1 punti").arg(b.height(), 0, 'f', 2);
            // Elements in the same frame are alternatives that the layout shows one at a time, by
            // the values of their fields; the sweep fills those fields so that all of them print.
            const bool alternative = std::count_if(m.pages[n].texts.begin(), m.pages[n].texts.end(),
                                                   [&](const TextItem &u) { return u.rect == t.rect; }) > 1;
            for (size_t i = 0; i < parole.size(); ++i)
                if (i != trovata && sovrapposte(b, parole[i].box) &&
                    !(alternative && cornice.contains(parole[i].box.center())))
                    d << dove + QStringLiteral(": sopra \"%1\"").arg(parole[i].testo);
        }
    }
    return d;
}

// Keeps a print to look at, over the one of an earlier run.
void copia(const QString &da, const QString &a)
{
    QFile::remove(a);
    QFile::copy(da, a);
}

TEST(WholeFigures, EveryLayoutPrintsTheLargestFiguresWholeInEuroAndInLire)
{
    const QDir cartella(QStringLiteral(NIVARO_SOURCE_DIR "/layouts"));
    const QStringList files = cartella.entryList({QStringLiteral("*.json")}, QDir::Files);
    ASSERT_GT(files.size(), 20);
    testsupport::TempDir dir;
    int figure = 0;
    for (const QString &f : files) {
        const Layout base = loadLayout(cartella.filePath(f));
        // A family of variants prints its flagged parts too.
        for (const QString &flags : {QString(), base.prefixes}) {
            if (!flags.isEmpty() && flags == base.flags) continue;
            if (flags.isEmpty() && !base.flags.isEmpty()) continue;
            Layout l = base;
            l.flags = flags;
            for (const bool lire : {false, true}) {
                SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(f, flags, lire ? "lire" : "euro").toStdString());
                Options o;
                if (lire) o.amountMask = QStringLiteral("#,###,###,##0");
                const PageModel m = buildPages(l, datiEstremi(l, lire), o);
                for (const Page &p : m.pages)
                    for (const TextItem &t : p.texts)
                        figure += t.figure && !t.text.isEmpty();
                const QString pdf = dir.file(QStringLiteral("stampa.pdf"));
                writePdf(m, pdf);
                const QStringList d = difetti(m, pdf);
                EXPECT_TRUE(d.isEmpty()) << d.join('\n').toStdString();
                if (!qEnvironmentVariableIsEmpty("NIVARO_STAMPE_ESTREME"))
                    copia(pdf, QStringLiteral("%1/%2%3-%4.pdf")
                                   .arg(qEnvironmentVariable("NIVARO_STAMPE_ESTREME"), flags,
                                        QFileInfo(f).baseName(), lire ? "lire" : "euro"));
            }
        }
    }
    // The sweep did read figures: every layout but the labels has some.
    EXPECT_GT(figure, 500);
}

// The prints whose rows hold amounts as stored, in euro whatever the display: the movement detail
// of the statement, the statement by category, the visit log with its stored figures and the
// movements per product. Printed while lire are displayed they still show euro with their cents,
// not the euro figure rounded as if it were lire.
TEST(WholeFigures, AmountsStagedInEuroPrintInEuroWhileLireAreDisplayed)
{
    const struct {
        const char *file;
        QStringList campi; // the amount fields of the rows
    } casi[] = {
        {"sitxclid.json", {"CNumero1", "CNumero4", "CNumero5"}},
        {"SitxCat.json",
         {"PNumero3",  "PNumero4",  "PNumero5",  "PNumero6",  "PNumero7",  "PNumero8",  "PNumero9",
          "PNumero10", "PNumero13", "PNumero23", "PNumero24", "PNumero25", "PNumero26", "PNumero27",
          "PNumero28", "PNumero29", "PNumero30", "PNumero33", "PNumero43", "PNumero44", "PNumero45",
          "PNumero46", "PNumero47", "PNumero48", "PNumero49", "PNumero50", "PNumero53"}},
        {"Visite.json", {"CNumero1", "CNumero2", "CNumero3", "CNumero4", "CNumero5"}},
        {"MovxProd.json", {"CNumero3", "CNumero4", "CNumero5"}},
    };
    const QDir cartella(QStringLiteral(NIVARO_SOURCE_DIR "/layouts"));
    for (const auto &c : casi) {
        SCOPED_TRACE(c.file);
        const Layout l = loadLayout(cartella.filePath(QString::fromLatin1(c.file)));
        DataSet d = datiEstremi(l, true);
        int scritti = 0;
        for (const QString &campo : c.campi) {
            const qsizetype i = d.detail.columns.indexOf(campo.toLower());
            if (i < 0) continue;
            d.detail.values[0][std::size_t(i)] = 12345.67;
            ++scritti;
        }
        ASSERT_GT(scritti, 0);
        Options o;
        o.amountMask = QStringLiteral("#,###,###,##0");
        const PageModel m = buildPages(l, d, o);
        QStringList testi;
        for (const Page &p : m.pages)
            for (const TextItem &t : p.texts)
                testi << t.text;
        EXPECT_FALSE(testi.contains(QStringLiteral("12.346"))) << testi.join(' ').toStdString();
        EXPECT_GE(testi.count(QStringLiteral("12.345,67")), scritti);
    }
}

// Every mask that prints a number makes a figure, whatever its sections, signs and literal text;
// dates and plain texts stay texts. A narrow frame shows which: a figure prints whole.
TEST(WholeFigures, EveryNumberMaskMakesAFigure)
{
    const struct {
        const char *maschera;
        QString stampato;
        bool figura;
    } casi[] = {
        {"#,##0.00;(#,##0.00)", QStringLiteral("(1.234.567,89)"), true},
        {"#,##0.00 \"EUR\"", QStringLiteral("-1.234.567,89 EUR"), true},
        {"\"L.\" #,##0", QStringLiteral("-L. 1.234.568"), true},
        {"€ #,##0.00", QStringLiteral("-€ 1.234.567,89"), true},
        {"0.00%", QStringLiteral("-123456789,10%"), true},
        {"Standard", QStringLiteral("-1.234.567,89"), true},
        {"Fixed", QStringLiteral("-1234567,89"), true},
        {"General Number", QStringLiteral("-1234567,891"), true},
        {"dd/mm/yyyy", QStringLiteral("15/03/2023"), false},
        {"Short Date", QStringLiteral("15/03/2023"), false},
    };
    testsupport::TempDir dir;
    for (const auto &c : casi) {
        SCOPED_TRACE(c.maschera);
        Layout l = parseLayout(
            R"({"title": "prova", "page": {"size": "A4"}, "fonts": {"default": {"size": 9}},
            "data": {"sql": "SELECT 1"},
            "bands": {"detail": {"height": 6, "elements": [
                {"type": "field", "x": 100, "y": 0, "w": 10, "h": 5, "field": "Cifra", "align": "right"}]}}})",
            NIVARO_SOURCE_DIR "/layouts", "prova");
        l.detail.elements[0].format = QString::fromUtf8(c.maschera);
        DataSet d;
        d.detail.columns = {"Cifra"};
        d.detail.values.push_back({c.figura ? -1234567.891 : 45000.0});
        const PageModel m = buildPages(l, d);
        ASSERT_EQ(m.pages.size(), 1u);
        ASSERT_EQ(m.pages[0].texts.size(), 1u);
        const TextItem &t = m.pages[0].texts[0];
        EXPECT_EQ(t.text, c.stampato);
        EXPECT_EQ(t.figure, c.figura) << t.text.toStdString();
        if (!c.figura) continue;
        const QString pdf = dir.file(QStringLiteral("cifra.pdf"));
        writePdf(m, pdf);
        const auto pagine = paroleDelPdf(pdf);
        ASSERT_EQ(pagine.size(), 1u);
        QStringList parole;
        for (const Parola &p : pagine[0])
            parole << p.testo;
        EXPECT_EQ(parole.join(' '), c.stampato);
    }
}

// One line: a name and a date in frames too narrow for them, and figures: an amount in the
// display currency, its sum, a rate that fits, and one far too wide even for the smallest size.
TEST(WholeFigures, FiguresPrintWholeAndSmallerNamesKeepTheEllipsis)
{
    const Layout l =
        parseLayout(R"({"title": "prova", "page": {"size": "A4"}, "fonts": {"default": {"size": 9}},
        "data": {"sql": "SELECT 1"},
        "bands": {"detail": {"height": 6, "elements": [
            {"type": "field", "x": 0, "y": 0, "w": 12, "h": 5, "field": "Nome"},
            {"type": "field", "x": 14, "y": 0, "w": 8, "h": 5, "field": "Data", "format": "dd/mm/yyyy"},
            {"type": "field", "x": 30, "y": 0, "w": 12, "h": 5, "field": "Importo", "format": "importo", "align": "right"},
            {"type": "sum", "x": 44, "y": 0, "w": 40, "h": 5, "field": "Importo", "format": "importo", "align": "right"},
            {"type": "field", "x": 90, "y": 0, "w": 20, "h": 5, "field": "Tasso", "format": "#0.00", "align": "right"},
            {"type": "field", "x": 120, "y": 0, "w": 6, "h": 5, "field": "Enorme", "format": "#,##0", "align": "left"}]}}})",
                    NIVARO_SOURCE_DIR "/layouts", "prova");
    DataSet d;
    d.detail.columns = {"Nome", "Data", "Importo", "Tasso", "Enorme"};
    d.detail.values.push_back(
        {QStringLiteral("FONDO AZIONARIO AMERICA"), 45000.0, -1234567.891, -12.345, 1e15});
    struct Caso {
        const char *valuta;
        QString maschera;
        QString importo;
    };
    const Caso casi[] = {{"euro", Options{}.amountMask, QStringLiteral("-1.234.567,89")},
                         {"lire", QStringLiteral("#,###,###,##0"), QStringLiteral("-1.234.568")}};
    testsupport::TempDir dir;
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.valuta);
        Options o;
        o.amountMask = c.maschera;
        const PageModel m = buildPages(l, d, o);
        ASSERT_EQ(m.pages.size(), 1u);
        std::vector<std::pair<QString, bool>> stampati;
        for (const TextItem &t : m.pages[0].texts)
            stampati.emplace_back(t.text, t.figure);
        const std::vector<std::pair<QString, bool>> attesi{{QStringLiteral("FONDO AZIONARIO AMERICA"), false},
                                                           {QStringLiteral("15/03/2023"), false},
                                                           {c.importo, true},
                                                           {c.importo, true},
                                                           {QStringLiteral("-12,35"), true},
                                                           {QStringLiteral("1.000.000.000.000.000"), true}};
        EXPECT_EQ(stampati, attesi);

        const QString pdf = dir.file(QStringLiteral("riga.pdf"));
        writePdf(m, pdf);
        const auto pagine = paroleDelPdf(pdf);
        ASSERT_EQ(pagine.size(), 1u);
        std::map<QString, std::vector<QRectF>> parole;
        for (const Parola &p : pagine[0])
            parole[p.testo].push_back(p.box);
        // The name is cut with an ellipsis, the figures print whole.
        EXPECT_EQ(parole.count(QStringLiteral("FON") + QChar(0x2026)), 1u);
        EXPECT_EQ(parole.count(QStringLiteral("AMERICA")), 0u);
        EXPECT_EQ(parole.count(QStringLiteral("15/03/2023")), 0u);
        ASSERT_EQ(parole[c.importo].size(), 2u);
        ASSERT_EQ(parole[QStringLiteral("-12,35")].size(), 1u);
        ASSERT_EQ(parole[QStringLiteral("1.000.000.000.000.000")].size(), 1u);
        // The amount too wide for its frame is smaller than its sum, which fits, and stays in
        // its frame; the rate keeps the full size.
        const QRectF stretto = parole[c.importo][0], largo = parole[c.importo][1];
        EXPECT_LT(stretto.height(), largo.height() * 0.95);
        EXPECT_GE(stretto.left(), 30 * kPunti + 15 * kPunti - 0.5);
        EXPECT_LE(stretto.right(), 42 * kPunti + 15 * kPunti + 0.5);
        EXPECT_NEAR(parole[QStringLiteral("-12,35")][0].height(), largo.height(), 0.01);
        // What does not fit even at the smallest size prints at that size, whole.
        const QRectF enorme = parole[QStringLiteral("1.000.000.000.000.000")][0];
        EXPECT_GE(enorme.height(), kAltezzaMinima);
        EXPECT_LT(enorme.height(), largo.height() * 0.6);
        EXPECT_NEAR(enorme.left(), 120 * kPunti + 15 * kPunti, 0.5);
    }
}

} // namespace
