// The demo book and the large book: consistent data, every kind shown, the same seed giving the
// same files.
#include "Archivi.h"

#include "tools/lib/Libro.h"

#include <QCryptographicHash>
#include <cmath>
#include <gtest/gtest.h>

using namespace nivaro::tools;
using namespace testtools;

namespace
{

void verificaCoerenza(FileDb &db)
{
    for (const Controllo &c : kControlliLibro) {
        const QStringList trovate = righe(db, QString(c.sql) + " LIMIT 5");
        EXPECT_TRUE(trovate.isEmpty()) << c.nome << ": " << qPrintable(trovate.join("; "));
    }
    // A text longer than its field would be cut by the screens that size their boxes on it.
    EXPECT_EQ(testiOltreLaLarghezza(db), QStringList{});
}

class Demo : public ::testing::Test
{
  protected:
    static constexpr long kOggi = 46300; // 06/10/2026
    static void SetUpTestSuite()
    {
        s_dir = new testsupport::TempDir;
        s_p = new PercorsiInstallazione(percorsiInstallazione(s_dir->path(), "DEMO"));
        creaDatabaseOperatore(cartellaSchema(), *s_p);
        s_riepilogo = caricaDemo(*s_p, kOggi);
    }
    static void TearDownTestSuite()
    {
        delete s_p;
        delete s_dir;
    }
    void SetUp() override { db = apriInsieme(*s_p); }
    int conta(const QString &sql) { return db->valore(sql).toInt(); }

    static testsupport::TempDir *s_dir;
    static PercorsiInstallazione *s_p;
    static RiepilogoLibro s_riepilogo;
    std::unique_ptr<FileDb> db;
};
testsupport::TempDir *Demo::s_dir = nullptr;
PercorsiInstallazione *Demo::s_p = nullptr;
RiepilogoLibro Demo::s_riepilogo;

TEST_F(Demo, DatiCoerenti)
{
    verificaCoerenza(*db);
}

TEST_F(Demo, MostraOgniGenereDiDato)
{
    EXPECT_EQ(s_riepilogo.clienti, conta("SELECT COUNT(*) FROM Clienti"));
    EXPECT_EQ(s_riepilogo.movimenti, conta("SELECT COUNT(*) FROM Movimenti"));
    EXPECT_GE(s_riepilogo.clienti, 5);

    // Every causal kind among the real movements but the reinvestment (R), which the screens do not
    // all value alike: a reinvested coupon is the net coupon taken out and paid back in.
    EXPECT_EQ(
        righe(*db,
              "SELECT DISTINCT c.Tipo FROM Movimenti JOIN TabCausali c ON c.Codice = MovCausale ORDER BY 1"),
        (QStringList{"P", "S", "T", "V", "X"}));
    EXPECT_EQ(
        righe(*db, "SELECT Codice, Segno, Tipo FROM TabCausali WHERE Codice IN ('014', '015') ORDER BY 1"),
        (QStringList{"014|-|P", "015|+|V"}));
    const int reinvestite = conta("SELECT COUNT(*) FROM Cedole WHERE CeStato = 3");
    EXPECT_GT(reinvestite, 0);
    EXPECT_EQ(
        conta("SELECT COUNT(*) FROM Cedole c WHERE CeStato = 3 AND EXISTS (SELECT 1 FROM Movimenti i WHERE "
              "i.MovMandato = c.CeMandato AND i.MovData = c.CeData AND i.MovCausale = '014' AND "
              "i.MovQuote = 0 AND EXISTS (SELECT 1 FROM Movimenti r WHERE r.MovMandato = c.CeMandato AND "
              "r.MovData = c.CeData AND r.MovCausale = '015' AND r.MovQuote > 0 AND r.MovImporto = "
              "i.MovImporto))"),
        reinvestite);
    for (const char *causale :
         {"001", "002", "004", "005", "006", "007", "008", "009", "010", "012", "013", "014", "015"})
        EXPECT_GT(conta(QString("SELECT COUNT(*) FROM Movimenti WHERE MovCausale = '%1'").arg(causale)), 0)
            << causale;

    // Co-held and single mandates.
    EXPECT_GT(conta("SELECT COUNT(*) FROM (SELECT CoMandato FROM Cointestatari GROUP BY CoMandato HAVING "
                    "COUNT(*) > 1)"),
              0);
    EXPECT_GT(conta("SELECT COUNT(*) FROM (SELECT CoMandato FROM Cointestatari GROUP BY CoMandato HAVING "
                    "COUNT(*) = 1)"),
              0);
    EXPECT_GT(conta("SELECT COUNT(*) FROM Mandati WHERE ManChiuso = 'S'"), 0);
    // Every kind of mandate of the map in use, except external resources.
    EXPECT_EQ(conta("SELECT COUNT(DISTINCT ManMappa) FROM Mandati"), 7);

    // Products in euro and in other currencies, with daily prices and daily rates over years.
    EXPECT_GT(conta("SELECT COUNT(*) FROM TabProdotti WHERE Moneta = 'EUR' AND NoIndici = 0"), 0);
    EXPECT_GT(conta("SELECT COUNT(*) FROM TabProdotti WHERE Moneta <> 'EUR' AND NoIndici = 0"), 0);
    EXPECT_GT(conta("SELECT COUNT(*) FROM TabProdotti WHERE NoIndici = 1"), 0);
    const int giorni = conta("SELECT COUNT(DISTINCT IndData) FROM Indici WHERE IndData > 2");
    EXPECT_GT(giorni, 3 * 250);
    EXPECT_EQ(conta("SELECT MAX(IndData) FROM Indici WHERE IndData < 109574"),
              kOggi - (kOggi % 7 < 2 ? kOggi % 7 + 1 : 0));
    EXPECT_EQ(conta("SELECT COUNT(*) FROM TabCambi WHERE CmbMoneta = 'USD'"), giorni);
    EXPECT_GE(conta("SELECT MAX(MovData) - MIN(MovData) FROM Movimenti"), 3 * 365);
    EXPECT_LE(conta("SELECT MAX(MovData) FROM Movimenti"), kOggi);

    // Code tables and the rest of what the screens show.
    for (const char *t :
         {"TabCategorie", "TabGruppi", "ColoriGrp", "Percorsi", "TabTipiPac", "TabCliRelazioni",
          "TabCliRiconoscimenti", "TabCliReferenze", "TabCliAttivita", "TabAzioni", "Cedole", "MandatiPac",
          "FondiPensione", "VisiteN", "Appuntamenti", "Azioni", "AbbVisite", "Performance"})
        EXPECT_GT(conta(QString("SELECT COUNT(*) FROM %1").arg(t)), 0) << t;
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Performance"), conta("SELECT COUNT(*) FROM TabProdotti"));
    // The group's members show their group; securities have coupons to come; periodic visit
    // reasons in many months, each month marked on its client.
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Clienti JOIN Squadre ON Cliente = CliCodice WHERE "
                    "TRIM(CliRagsocEstesa) = CAST(Squadra AS TEXT)"),
              conta("SELECT COUNT(*) FROM Squadre"));
    EXPECT_GT(conta(QString("SELECT COUNT(*) FROM Cedole WHERE CeStato = 1 AND CeData > %1").arg(kOggi)), 0);
    EXPECT_GE(conta("SELECT COUNT(DISTINCT ApData) FROM Appuntamenti WHERE ApData < 400"), 6);
    EXPECT_EQ(
        conta("SELECT COUNT(*) FROM Appuntamenti JOIN Clienti ON CliCodice = ApCliente WHERE ApData < 400 "
              "AND SUBSTR(CliVisite, CAST(STRFTIME('%m', ApData + 2415018.5) AS INTEGER), 1) <> 'S'"),
        0);
    EXPECT_EQ(
        conta("SELECT COUNT(*) FROM Clienti WHERE CliUltimaVisita <> (SELECT MAX(VsData) FROM VisiteN WHERE "
              "VsCliente = CliCodice)"),
        0);
}

// Group colours are drawn as text on the white rows of the check and of the limits editor, category
// colours as the text of the category list and of the product list: each stands out from white at
// least as large text must (contrast ratio 3), and a category as plain text must (4.5).
TEST_F(Demo, IColoriDiGruppiECategorieSiLeggonoSulBianco)
{
    const auto lineare = [](int c) {
        const double v = c / 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    const struct {
        const char *colori;
        const char *righe;
        double contrasto;
    } casi[] = {{"SELECT ColRgb FROM ColoriGrp", "SELECT COUNT(*) FROM TabGruppi", 3.0},
                {"SELECT Colore FROM TabCategorie", "SELECT COUNT(*) FROM TabCategorie", 4.5}};
    for (const auto &caso : casi) {
        const QStringList colori = righe(*db, caso.colori);
        ASSERT_EQ(colori.size(), conta(caso.righe)) << caso.colori;
        for (const QString &testo : colori) {
            const long bgr = testo.toLong();
            const double luce = 0.2126 * lineare(bgr & 0xFF) + 0.7152 * lineare((bgr >> 8) & 0xFF) +
                                0.0722 * lineare((bgr >> 16) & 0xFF);
            EXPECT_GE(1.05 / (luce + 0.05), caso.contrasto) << caso.colori << ": " << testo.toStdString();
        }
    }
}

// What a first look at every screen meets: products and mandates with a period have its unit,
// some clients are personalised with limits, the balance export places only the demo's products,
// and each visit records what the client had paid in by then, which only grows.
TEST_F(Demo, SenzaIncoerenzeAlPrimoSguardo)
{
    EXPECT_EQ(conta("SELECT COUNT(*) FROM TabProdotti WHERE Periodo > 0 AND TipoPeriodo NOT BETWEEN 1 AND 3"),
              0);
    EXPECT_EQ(
        conta("SELECT COUNT(*) FROM Mandati WHERE ManPeriodo > 0 AND ManTipoPeriodo NOT BETWEEN 1 AND 3"), 0);
    EXPECT_GT(conta("SELECT COUNT(*) FROM TabProdotti WHERE Periodo > 0"), 0);

    EXPECT_GE(conta("SELECT COUNT(DISTINCT PpCliente) FROM PersPortafoglio"), 3);
    EXPECT_LT(conta("SELECT COUNT(DISTINCT PpCliente) FROM PersPortafoglio"),
              conta("SELECT COUNT(*) FROM Clienti"));
    EXPECT_EQ(
        conta("SELECT COUNT(*) FROM PersPortafoglio WHERE PpPercPrfMax <= PpPercPrfMin OR PpPercAlcMax <= 0"),
        0);
    EXPECT_EQ(
        conta("SELECT COUNT(*) FROM PersPortafoglio p WHERE NOT EXISTS (SELECT 1 FROM Cointestatari WHERE "
              "CoMandato = p.PpMandato AND CoCliente = p.PpCliente)"),
        0);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Performance WHERE PfPrfMax <= PfPrfMin"), 0);

    EXPECT_EQ(conta("SELECT COUNT(*) FROM TabProdExpo WHERE Codice NOT IN (SELECT Codice FROM TabProdotti)"),
              0);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM TabProdExpo"), conta("SELECT COUNT(*) FROM TabProdotti"));

    EXPECT_EQ(conta("SELECT COUNT(*) FROM VisiteN a JOIN VisiteN b ON a.VsCliente = b.VsCliente AND "
                    "a.VsData < b.VsData WHERE a.VsVersato > b.VsVersato + 0.005"),
              0);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM VisiteN WHERE VsVersato <= 0 OR VsSaldo <= 0"), 0);
}

TEST_F(Demo, NonSiCaricaDueVolte)
{
    const int prima = conta("SELECT COUNT(*) FROM Movimenti");
    EXPECT_THROW(caricaDemo(*s_p, kOggi), ErroreStrumenti);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Movimenti"), prima);
}

// The whole content of the operator's files, table by table.
QByteArray impronta(const PercorsiInstallazione &p)
{
    auto db = apriInsieme(p);
    QCryptographicHash h(QCryptographicHash::Sha256);
    for (const char *schema : {"dati", "visite", "indici"})
        for (const QString &t : tabelle(*db, schema)) {
            h.addData(t.toUtf8());
            for (const QString &r : righe(*db, QString("SELECT * FROM %1.%2 ORDER BY rowid").arg(schema, t)))
                h.addData(r.toUtf8());
        }
    return h.result();
}

PercorsiInstallazione libro(const testsupport::TempDir &dir, const QString &nome, int clienti, quint64 seme)
{
    const PercorsiInstallazione p = percorsiInstallazione(dir.file(nome), "BENCH");
    creaDatabaseOperatore(cartellaSchema(), p);
    OpzioniLibro o;
    o.clienti = clienti;
    o.seme = seme;
    o.anni = 2;
    generaLibro(p, o);
    return p;
}

TEST(Libro, StessoSemeStessiDati)
{
    testsupport::TempDir dir;
    const QByteArray a = impronta(libro(dir, "a", 120, 42));
    EXPECT_EQ(impronta(libro(dir, "b", 120, 42)), a);
    EXPECT_NE(impronta(libro(dir, "c", 120, 43)), a);
}

TEST(Libro, GrandezzaECoerenza)
{
    testsupport::TempDir dir;
    const PercorsiInstallazione p = libro(dir, "l", 300, 7);
    auto db = apriInsieme(p);
    verificaCoerenza(*db);
    EXPECT_EQ(db->valore("SELECT COUNT(*) FROM Clienti").toInt(), 300);
    // Every client holds at least one mandate; some share one.
    EXPECT_EQ(
        db->valore(
              "SELECT COUNT(*) FROM Clienti WHERE CliCodice NOT IN (SELECT CoCliente FROM Cointestatari)")
            .toInt(),
        0);
    EXPECT_GT(
        db->valore("SELECT COUNT(*) FROM (SELECT CoMandato FROM Cointestatari GROUP BY CoMandato HAVING "
                   "COUNT(*) > 1)")
            .toInt(),
        0);
    EXPECT_GT(db->valore("SELECT COUNT(*) FROM Movimenti").toInt(), 300 * 3);
    EXPECT_GT(db->valore("SELECT COUNT(*) FROM TabProdotti").toInt(), 11);
}

TEST(Libro, OpzioniDiGrandezza)
{
    testsupport::TempDir dir;
    OpzioniLibro o;
    o.clienti = 30;
    o.seme = 5;
    o.anni = 2;
    o.prodotti = 5;
    o.mandatiPerCliente = 3;
    const PercorsiInstallazione senzaPiani = creaLibroGrande(cartellaSchema(), dir.file("a"), o);
    o.anniPianoMensile = 1;
    const PercorsiInstallazione conPiani = creaLibroGrande(cartellaSchema(), dir.file("b"), o);
    auto a = apriInsieme(senzaPiani);
    auto b = apriInsieme(conPiani);
    verificaCoerenza(*b);
    for (auto *db : {a.get(), b.get()}) {
        EXPECT_EQ(db->valore("SELECT COUNT(*) FROM Mandati").toInt(), 90);
        EXPECT_EQ(db->valore("SELECT COUNT(*) FROM TabProdotti").toInt(), 16);
    }
    // A year of monthly instalments on the funds: about a dozen movements more per fund mandate.
    const int fondi = b->valore("SELECT COUNT(*) FROM Mandati WHERE ManMappa IN ('F', 'S')").toInt();
    ASSERT_GT(fondi, 30);
    EXPECT_GT(b->valore("SELECT COUNT(*) FROM Movimenti").toInt(),
              a->valore("SELECT COUNT(*) FROM Movimenti").toInt() + fondi * 6);
}

TEST(Libro, OpzioniNonValide)
{
    testsupport::TempDir dir;
    const PercorsiInstallazione p = percorsiInstallazione(dir.path(), "X");
    creaDatabaseOperatore(cartellaSchema(), p);
    OpzioniLibro o;
    o.clienti = 0;
    EXPECT_THROW(generaLibro(p, o), ErroreStrumenti);
    o.clienti = 5;
    o.anni = 0;
    EXPECT_THROW(generaLibro(p, o), ErroreStrumenti);
    EXPECT_EQ(apriInsieme(p)->valore("SELECT COUNT(*) FROM Clienti").toInt(), 0);
}

} // namespace
