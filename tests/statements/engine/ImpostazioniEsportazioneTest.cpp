/*
 * Pins how the balance export reads its settings from the ini file, chooses its target and route,
 * checks the average-yield workbook and collects its rows. The settings tests write a small ini
 * into a temporary folder and read it back, so defaults and parsing are tested together.
 * ScriviFileScelto stores a split path that LeggiParametriEsportazione must then return. The last
 * test works on a database instead and sums valuation rows per product with LeggiRigheSaldi.
 */
#include "support/Libro.h"
#include "support/QStringPrinter.h"
#include "support/TempDir.h"

#include "common/Impostazioni.h"
#include "statements/engine/ImpostazioniEsportazione.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

using namespace nivaro;

namespace
{

// Values the reader needs from outside the ini: the folder used when PATH is missing, the texts
// folder for files named after the client, and the client code, which appears in the name padded
// to six digits as 000123.
const CartelleEsportazione kCartelle{QStringLiteral("/base"), QStringLiteral("/testi/"), 123};

struct CasoImpostazioni {
    const char *nome;
    QByteArray ini;
    QString percorso;
    int giorni;
    QString colonne;
    QString testi = QStringLiteral("/testi/");
};

TEST(ImpostazioniEsportazione, EachKeyTakesItsDefaultOrItsRule)
{
    // NOMEXCLI=1 overrides PATH but keeps EXT, giving /testi/XK000123.xls; without a texts folder
    // the path comes back empty and does not fall back to PATH. Columns have a fixed width of
    // eight characters: 0126 is padded with four blanks and 012603040506 is cut to 01260304. Days
    // must be a number that fits a byte, so abc, blank and 300 give 40, while 0 is a valid value
    // and stays 0.
    const std::vector<CasoImpostazioni> casi{
        {"no keys", "", QStringLiteral("/base/Saldi.csv"), 40, QStringLiteral("00260000")},
        {"named after the client", "[ESPSALDI]\nNOMEXCLI=1\nPATH=/altrove\nFILE=Mio\nEXT=xls\n",
         QStringLiteral("/testi/XK000123.xls"), 40, QStringLiteral("00260000")},
        {"named after the client, no texts folder", "[ESPSALDI]\nNOMEXCLI=1\nPATH=/altrove\n", QString(), 40,
         QStringLiteral("00260000"), QString()},
        {"folder ending in a separator", "[ESPSALDI]\nPATH=/dati/\nFILE=Conti\n",
         QStringLiteral("/dati/Conti.csv"), 40, QStringLiteral("00260000")},
        {"upper-case extension", "[ESPSALDI]\nEXT=XLS\n", QStringLiteral("/base/Saldi.XLS"), 40,
         QStringLiteral("00260000")},
        {"days and columns", "[PARAMETRI]\nEspSaldiG=12\nEspSaldiC=0126\n", QStringLiteral("/base/Saldi.csv"),
         12, QStringLiteral("0126    ")},
        {"days not a number", "[PARAMETRI]\nEspSaldiG=abc\nEspSaldiC=012603040506\n",
         QStringLiteral("/base/Saldi.csv"), 40, QStringLiteral("01260304")},
        {"days blank", "[PARAMETRI]\nEspSaldiG=\n", QStringLiteral("/base/Saldi.csv"), 40,
         QStringLiteral("00260000")},
        {"days above a byte", "[PARAMETRI]\nEspSaldiG=300\n", QStringLiteral("/base/Saldi.csv"), 40,
         QStringLiteral("00260000")},
        {"days zero", "[PARAMETRI]\nEspSaldiG=0\n", QStringLiteral("/base/Saldi.csv"), 0,
         QStringLiteral("00260000")},
    };
    for (const CasoImpostazioni &c : casi) {
        SCOPED_TRACE(c.nome);
        testsupport::TempDir dir;
        const QString ini = dir.write(QStringLiteral("Nivaro.ini"), c.ini);
        CartelleEsportazione cartelle = kCartelle;
        cartelle.testi = c.testi;
        const ImpostazioniEsportazione s = LeggiParametriEsportazione(ini, cartelle);
        EXPECT_EQ(s.percorso(), c.percorso);
        EXPECT_EQ(s.giorni, c.giorni);
        EXPECT_EQ(s.colonne, c.colonne);
    }
}

TEST(ImpostazioniEsportazione, AChosenFileSplitsAtItsLastDotAndIsWrittenBack)
{
    struct Caso {
        QString scelto, cartella, file, estensione;
    };
    // The last dot separates name and extension, so saldi.2024.ods gives saldi.2024 and ods;
    // without a dot the whole name stays and the extension is empty.
    const std::vector<Caso> casi{
        {QStringLiteral("/dati/Saldi.csv"), QStringLiteral("/dati"), QStringLiteral("Saldi"),
         QStringLiteral("csv")},
        {QStringLiteral("/dati/Saldi.xlsx"), QStringLiteral("/dati"), QStringLiteral("Saldi"),
         QStringLiteral("xlsx")},
        {QStringLiteral("/dati/SaldiCliente"), QStringLiteral("/dati"), QStringLiteral("SaldiCliente"),
         QString()},
        {QStringLiteral("/dati/saldi.2024.ods"), QStringLiteral("/dati"), QStringLiteral("saldi.2024"),
         QStringLiteral("ods")},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.scelto);
        const FileScelto f = DividiFileScelto(c.scelto);
        EXPECT_EQ(f.cartella, c.cartella);
        EXPECT_EQ(f.file, c.file);
        EXPECT_EQ(f.estensione, c.estensione);

        testsupport::TempDir dir;
        const QString ini = dir.write(QStringLiteral("Nivaro.ini"), "");
        ScriviFileScelto(ini, f);
        const ImpostazioniEsportazione s = LeggiParametriEsportazione(ini, kCartelle);
        EXPECT_EQ(s.cartella, c.cartella);
        EXPECT_EQ(s.file, c.file);
        // An empty extension does not survive the round trip: the reader treats it like a missing
        // one and gives csv.
        EXPECT_EQ(s.estensione, c.estensione.isEmpty() ? QStringLiteral("csv") : c.estensione);
    }
}

TEST(ImpostazioniEsportazione, TheExtensionPicksTheRouteWithoutRegardToCase)
{
    // The three spreadsheet extensions share one route. An extension without a route, such as txt,
    // and an empty one both yield an empty string.
    const std::vector<std::pair<QString, QString>> casi{
        {QStringLiteral("xls"), QStringLiteral("XLS")},
        {QStringLiteral("Xlsx"), QStringLiteral("XLS")},
        {QStringLiteral("ods"), QStringLiteral("XLS")},
        {QStringLiteral("CSV"), QStringLiteral("CSV")},
        {QStringLiteral("Rdm"), QStringLiteral("RDM")},
        {QStringLiteral("txt"), QString()},
        {QString(), QString()},
    };
    for (const auto &[estensione, rotta] : casi)
        EXPECT_EQ(RottaEsportazione(estensione), rotta) << estensione;
}

TEST(ImpostazioniEsportazione, TheYieldChecksRunInOrderAndTheAutomaticRunSkipsABlankWorkbookSilently)
{
    testsupport::TempDir dir;
    // Holds the path of a file, not a folder. Its content is the single letter x, so the checks
    // below pass on existence and do not depend on a readable workbook.
    const QString cartella = dir.write(QStringLiteral("Rendimento.xlsx"), "x");
    struct Caso {
        const char *nome;
        QByteArray ini;
        // Three outcomes are told apart: nullopt means the checks passed, a text is the message to
        // show, and an empty string in a filled optional means stop without a message.
        // std::optional compares the last as different from nullopt.
        std::optional<QString> manuale, automatico;
    };
    const QString manca = dir.file(QStringLiteral("Manca.xlsx"));
    // Each failing case spoils one checked setting and leaves the others usable, so its message
    // has a single cause. EspSaldRmY is the row and EspSaldRmX the column. Manual and automatic
    // runs differ in the blank workbook alone; a path that was given but does not exist is
    // reported in both.
    const std::vector<Caso> casi{
        {"blank workbook", "[PARAMETRI]\nEspSaldRmY=5\nEspSaldRmX=3\n",
         QStringLiteral("Indicare il file Excel con il calcolo del Rendimento Medio"), QString()},
        {"missing workbook", "[PARAMETRI]\nEspSaldRmP=" + manca.toUtf8() + "\nEspSaldRmY=5\nEspSaldRmX=3\n",
         QStringLiteral("Il file Excel con il calcolo del Rendimento Medio\n") + manca +
             QStringLiteral("\nnon esiste"),
         QStringLiteral("Il file Excel con il calcolo del Rendimento Medio\n") + manca +
             QStringLiteral("\nnon esiste")},
        {"row 0", "[PARAMETRI]\nEspSaldRmP=" + cartella.toUtf8() + "\nEspSaldRmY=0\nEspSaldRmX=3\n",
         QStringLiteral("Indicare la riga del foglio Excel con il calcolo del Rendimento Medio"),
         QStringLiteral("Indicare la riga del foglio Excel con il calcolo del Rendimento Medio")},
        {"column blank", "[PARAMETRI]\nEspSaldRmP=" + cartella.toUtf8() + "\nEspSaldRmY=5\n",
         QStringLiteral("Indicare la colonna del foglio Excel con il calcolo del Rendimento Medio"),
         QStringLiteral("Indicare la colonna del foglio Excel con il calcolo del Rendimento Medio")},
        {"column x", "[PARAMETRI]\nEspSaldRmP=" + cartella.toUtf8() + "\nEspSaldRmY=5\nEspSaldRmX=x\n",
         QStringLiteral("Indicare la colonna del foglio Excel con il calcolo del Rendimento Medio"),
         QStringLiteral("Indicare la colonna del foglio Excel con il calcolo del Rendimento Medio")},
        {"all set",
         "[PARAMETRI]\nEspSaldRmP=" + cartella.toUtf8() +
             "\nEspSaldRmF=Risultati\nEspSaldRmY=5\nEspSaldRmX=3\n",
         std::nullopt, std::nullopt},
    };
    for (const Caso &k : casi) {
        SCOPED_TRACE(k.nome);
        const QString ini = dir.write(QStringLiteral("Nivaro.ini"), k.ini);
        const ParametriRendimento p = LeggiParametriRendimento(ini);
        EXPECT_EQ(ControllaRendimento(p, false), k.manuale);
        EXPECT_EQ(ControllaRendimento(p, true), k.automatico);
    }
    // Reads the ini left by the last turn of the loop, so the complete case must remain last in
    // the list.
    const ParametriRendimento p = LeggiParametriRendimento(dir.file(QStringLiteral("Nivaro.ini")));
    EXPECT_EQ(p.foglio, QStringLiteral("Risultati"));
    EXPECT_EQ(p.riga, 5);
    EXPECT_EQ(p.colonna, 3);
}

// Two valuation rows of one product and one of another, gross and net amounts apart.
TEST(ImpostazioniEsportazione, TheValuationRowsAreSummedPerProductGrossOrNet)
{
    testsupport::Libro libro;
    libro.prodotto(QStringLiteral("0001"));
    libro.prodotto(QStringLiteral("0002"), QStringLiteral("USD"));
    // Writes base to base + 7 into the eight amount columns, so that a swapped column shows in the
    // sums. With 10 and 100 the quotes give 110, FinRNetto gives 11 + 101 = 112, and FinVLordo
    // gives 14 + 104 = 118.
    const auto riga = [&](const QString &prodotto, const QString &moneta, double base) {
        libro.db.work().execute(
            QStringLiteral(
                "INSERT INTO MovimentiFinti (FinProdottoCod, FinMoneta, FinQuote, FinRNetto, FinSaldoI, "
                "FinEffett, FinVLordo, FinVNetto, FinTLordP, FinTNettP) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, "
                "?)"),
            {dao::Value(prodotto), dao::Value(moneta), dao::Value(base), dao::Value(base + 1),
             dao::Value(base + 2), dao::Value(base + 3), dao::Value(base + 4), dao::Value(base + 5),
             dao::Value(base + 6), dao::Value(base + 7)});
    };
    riga(QStringLiteral("0001"), QStringLiteral("EUR"), 10);
    riga(QStringLiteral("0001"), QStringLiteral("EUR"), 100);
    riga(QStringLiteral("0002"), QStringLiteral("USD"), 1000);

    for (const bool lordo : {true, false}) {
        SCOPED_TRACE(lordo ? "gross" : "net");
        // The flag selects FinVLordo and FinTLordP for gross, FinVNetto and FinTNettP for net; the
        // other four amounts do not depend on it.
        std::vector<RigaSaldi> righe = LeggiRigheSaldi(libro.db.work(), lordo);
        ASSERT_EQ(righe.size(), 2u);
        // Sorted here so that the test does not rely on the order in which the rows come back.
        std::sort(righe.begin(), righe.end(),
                  [](const RigaSaldi &a, const RigaSaldi &b) { return a.prodotto < b.prodotto; });
        const RigaSaldi &a = righe[0];
        EXPECT_EQ(a.prodotto, QStringLiteral("0001"));
        EXPECT_EQ(a.moneta, QStringLiteral("EUR"));
        EXPECT_DOUBLE_EQ(a.quote, 110);
        EXPECT_DOUBLE_EQ(a.plusMinus, 112);
        EXPECT_DOUBLE_EQ(a.saldoIni, 114);
        EXPECT_DOUBLE_EQ(a.invEff, 116);
        EXPECT_DOUBLE_EQ(a.versato, lordo ? 118 : 120);
        EXPECT_DOUBLE_EQ(a.trasferito, lordo ? 122 : 124);
        EXPECT_FALSE(a.descrizione.trimmed().isEmpty());
        EXPECT_EQ(righe[1].moneta, QStringLiteral("USD"));
        EXPECT_DOUBLE_EQ(righe[1].quote, 1000);
    }
    // The products are still there, so an empty result shows that the rows come from the
    // valuations and not from the product list.
    libro.db.work().execute(QStringLiteral("DELETE FROM MovimentiFinti"));
    EXPECT_TRUE(LeggiRigheSaldi(libro.db.work(), true).empty());
}

} // namespace
