// The price export: which rows reach the file, how each value is written, and that nothing is
// written, or lost, when there is nothing to export or the file cannot be made.
#include "support/CartellaSorgenti.h"
#include "support/Libro.h"
#include "support/QStringPrinter.h"

#include "platform/vb/Date.h"
#include "products/engine/EsportaIndici.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace nivaro;
using testsupport::D;

namespace
{

// Five days after D, which leaves D + 1 to D + 4 without prices for the test of an empty period.
constexpr long D2 = D + 5;

// Prepares products, prices and a temporary folder for each test. The folder and whatever was
// exported into it are removed when the fixture is destroyed.
class EsportazioneIndici : public ::testing::Test
{
  protected:
    EsportazioneIndici()
    {
        prodotto("ALFA", "FONDO ALFA");
        prodotto("BETA", "FONDO BETA");
        prodotto("BTP", "BUONO DEL TESORO");
        // The rows on the first day hold a product's position in the list instead of a price. They
        // share the table with the prices, so a period reaching back that far exports them as
        // well.
        prezzo("ALFA", vb::kFirstDay, 1, "EUR", 0);
        prezzo("BETA", vb::kFirstDay, 999999999, "USD", 0);
        prezzo("ALFA", D, 10.5, "EUR", 10.5);
        prezzo("ALFA", D2, 11, "EUR", 11);
        // The two amounts differ here, unlike in the other price rows, so a mix-up of the columns
        // "Indice" and "Valore" would show.
        prezzo("BETA", D, 9.25, "USD", 10.125);
        prezzo("BTP", vb::kLastDay, 99.875, "EUR", 99.875);
        percorso = cartella.filePath(QStringLiteral("ExpIndici.csv"));
    }

    void prodotto(const char *codice, const char *descrizione)
    {
        libro.db.esegui(QStringLiteral("INSERT INTO TabProdotti (Codice, Descrizione, Categoria, Moneta) "
                                       "VALUES (?, ?, 'AZIONARI', 'EUR')"),
                        {QString::fromLatin1(codice), QString::fromUtf8(descrizione)});
    }
    void prezzo(const char *codice, long giorno, double valore, const char *moneta, double valoreMon)
    {
        libro.db.esegui(QStringLiteral("INSERT INTO Indici (IndProdotto, IndData, IndValore, IndMoneta, "
                                       "IndValoreMon) VALUES (?, ?, ?, ?, ?)"),
                        {QString::fromLatin1(codice), static_cast<long long>(giorno), valore,
                         QString::fromLatin1(moneta), valoreMon});
    }
    // A missing file gives a text no export can produce, so a comparison fails with a readable
    // reason instead of taking the file for an empty one.
    QByteArray letto() const
    {
        QFile f(percorso);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(nessun file)");
    }

    testsupport::Libro libro;
    QTemporaryDir cartella;
    QString percorso;
};

// Written once at the top of every exported file. Lines end with CR LF, the last one included.
const QByteArray kIntestazione = "Codice;Descrizione;Data;Indice;Mon;Valore\r\n";

TEST_F(EsportazioneIndici, ThePeriodAndTheProductChooseTheRows)
{
    const QString d = vb::Date(double(D)).toQDate().toString(QStringLiteral("dd/MM/yyyy"));
    const QString d2 = vb::Date(double(D2)).toQDate().toString(QStringLiteral("dd/MM/yyyy"));
    // Both ends of the period belong to it, and a blank product means all of them. The code is
    // trimmed, so " ALFA " finds ALFA. Decimals use a comma with no padding: 11 stays "11" and
    // 10.125 becomes "10,125".
    const struct {
        long dal, al;
        const char *prodotto;
        QStringList righe;
    } casi[] = {
        // Both boxes blank: today to today.
        {D, D, "", {"ALFA;FONDO ALFA;" + d + ";10,5;EUR;10,5", "BETA;FONDO BETA;" + d + ";9,25;USD;10,125"}},
        {D,
         D2,
         " ALFA ",
         {"ALFA;FONDO ALFA;" + d + ";10,5;EUR;10,5", "ALFA;FONDO ALFA;" + d2 + ";11;EUR;11"}},
        // The securities' manual prices carry their own day.
        {D2,
         vb::kLastDay,
         "",
         {"ALFA;FONDO ALFA;" + d2 + ";11;EUR;11", "BTP;BUONO DEL TESORO;31/12/2199;99,875;EUR;99,875"}},
        // The order rows: the position in "Indice", 0 in "Valore".
        {vb::kFirstDay,
         D - 1,
         "",
         {"ALFA;FONDO ALFA;01/01/1900;1;EUR;0", "BETA;FONDO BETA;01/01/1900;999999999;USD;0"}},
    };
    for (const auto &c : casi) {
        // All cases write to the same path, so each export must replace the file of the one
        // before. Rows left over would break the comparison of the whole content.
        const EsitoEsportaIndici esito =
            EsportaIndici(libro.db.work(), c.dal, c.al, QString::fromLatin1(c.prodotto), percorso);
        EXPECT_TRUE(esito.riuscito()) << esito.errore;
        EXPECT_EQ(esito.righe, c.righe.size());
        EXPECT_EQ(letto(),
                  kIntestazione + (c.righe.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1())
            << c.dal << " " << c.al << " " << c.prodotto;
    }
}

TEST_F(EsportazioneIndici, NothingToExportLeavesAnEarlierFileAsItWas)
{
    QFile vecchio(percorso);
    ASSERT_TRUE(vecchio.open(QIODevice::WriteOnly));
    vecchio.write("vecchio\r\n");
    vecchio.close();
    const struct {
        long dal, al;
        const char *prodotto;
    } casi[] = {{D + 1, D + 4, ""}, {D2, D, ""}, {D, D2, "NESSUNO"}};
    // Three ways to find nothing: days without prices, a period whose end comes before its start,
    // and an unknown product. None of them is reported as a success, and the file must not be
    // opened for writing before a row is known to exist.
    for (const auto &c : casi) {
        const EsitoEsportaIndici esito =
            EsportaIndici(libro.db.work(), c.dal, c.al, QString::fromLatin1(c.prodotto), percorso);
        EXPECT_EQ(esito.righe, 0);
        EXPECT_FALSE(esito.riuscito());
        EXPECT_EQ(letto(), "vecchio\r\n") << c.dal << " " << c.al;
    }
}

TEST_F(EsportazioneIndici, AFileThatCannotBeWrittenSaysWhyAndKeepsTheEarlierOne)
{
    // The folder "manca" does not exist, so the file cannot be created. The export must report
    // this and not make the folder.
    const QString nonCartella = cartella.filePath(QStringLiteral("manca/ExpIndici.csv"));
    const EsitoEsportaIndici esito = EsportaIndici(libro.db.work(), D, D, QString(), nonCartella);
    EXPECT_FALSE(esito.riuscito());
    EXPECT_FALSE(esito.errore.isEmpty());
    EXPECT_FALSE(QFile::exists(nonCartella));
    // Hidden files are listed too, so that a temporary file left behind by the failed export would
    // be found.
    EXPECT_EQ(QDir(cartella.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

TEST_F(EsportazioneIndici, AwkwardDescriptionsStayOneFieldInCodePage1252)
{
    // Puts the separator, quotes, a line break and two accented letters into one description. The
    // source text is UTF-8, so the letters take two bytes each here but one in code page 1252.
    prodotto("GAMMA", "OBBLIGAZIONI; \"CEDOLA\" PIÙ ALTA\r\nè");
    prezzo("GAMMA", D, 1234567.5, "EUR", 1234567.5);
    // Asks for GAMMA alone, since ALFA and BETA also have prices on this day.
    const EsitoEsportaIndici esito = EsportaIndici(libro.db.work(), D, D, QStringLiteral("GAMMA"), percorso);
    ASSERT_TRUE(esito.riuscito()) << esito.errore;
    QFile atteso(QStringLiteral(NIVARO_SOURCE_DIR "/tests/products/engine/golden/ExpIndici.csv"));
    // Stops the test if the expected file cannot be opened. The comparison is made on raw bytes,
    // so quoting, line ends and encoding must all agree.
    ASSERT_TRUE(atteso.open(QIODevice::ReadOnly));
    EXPECT_EQ(letto(), atteso.readAll());
}

} // namespace
