/*
 * Checks the lines that RigheTorteCsv builds from a situation, its grid and the pie shares, and
 * the product field that ProdottoTorte cuts from a name. The fixture fills one StatoSituazione and
 * DatiTorteCsv points at it, so a test changes either object and then builds the lines from both.
 * The first test compares the whole output byte by byte. The other fixture tests split it at the
 * line feed and look at single lines, so their expected values still end in a carriage return.
 */
#include "support/QStringPrinter.h"

#include "platform/vb/Date.h"
#include "statements/engine/TorteCsv.h"

#include <gtest/gtest.h>

using namespace nivaro;

namespace
{

// Three categories, one of them holding ";", and a grid whose product column is 1, balance column 2.
class TorteCsvTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        for (const char *c : {"AZIONARI", "OBBL;BREVE", "LIQUIDITA"}) {
            SubtotaleCategoria s;
            s.categoria = QString::fromLatin1(c);
            sit.mCategorieSituazione.push_back(s);
        }
        // Expected as 1.234.567,89: dots between thousands, a comma and two decimals.
        sit.mSaldoTotale = 1234567.891;
        sit.totali.versatoLordo = 2000;
        sit.totali.versatoNetto = 1900;
        sit.totali.prelevato = 100;
        sit.totali.trasfPiuLordo = 300;
        // Outgoing transfers are negative, so the expected total is a plain sum: 300 + -50 = 250
        // gross, 290 + -40 = 250 net.
        sit.totali.trasfMenoLordo = -50;
        sit.totali.trasfPiuNetto = 290;
        sit.totali.trasfMenoNetto = -40;
        sit.lordo = true;
        // VB dates count days from 30/12/1899, so day 2 is the 01/01/1900 of the expected heading.
        sit.mDataDal = 2;
        sit.mDataAl = std::int32_t(vb::DateSerial(2005, 12, 31).day());
        riga({"N", "PRODOTTO", "SALDO", "CAT"});
        riga({"1", "ABCD-EFGHIJKLMNOPQRSTUVWXYZ", "1.000,00", "AZIONARI"});
        // A blank first cell keeps the row out of the expected lines.
        riga({" ", "SALTATA", "9,00", "X"});
        riga({"2", "SENZA TRATTINO LUNGHISSIMO", "20,00", "LIQUIDITA"});
        riga({"3", "PRODOTTO CON NOME LUNGO-X", "", "AZIONARI"});
        riga({"4", "AB-C;D", "5,00", "OBBL;BREVE"});
        // This row ends the list: the numbered row after it is not expected in the output.
        riga({"=====", "===========", "====", "===="});
        riga({"5", "DOPO IL SEPARATORE", "1,00", "X"});
        sit.griglia.colonne = 4;
        sit.griglia.colonneFisse = 1;
        sit.griglia.righeFisse = 1;
        d.situazione = &sit;
        d.cliente = 123;
        d.nomeCliente = QStringLiteral("  ROSSI MARIO ");
        d.quote = {QStringLiteral("50"), QStringLiteral("30,5"), QStringLiteral("19,5")};
        sit.torte = {{0, QStringLiteral("AZIONARI"), {}},
                     {1, QStringLiteral("OBBL;BREVE"), {}},
                     {2, QStringLiteral("LIQUIDITA"), {}}};
        d.colonnaProdotto = 1;
        d.colonnaSaldo = 2;
    }
    // Adds a row and keeps righe equal to the number of rows in testi.
    void riga(std::initializer_list<const char *> celle)
    {
        QStringList r;
        for (const char *c : celle)
            r << QString::fromLatin1(c);
        sit.griglia.testi.push_back(r);
        sit.griglia.righe = int(sit.griglia.testi.size());
    }

    StatoSituazione sit;
    DatiTorteCsv d;
};

TEST_F(TorteCsvTest, TheFileHoldsTotalsCategoriesPaddedToLine30AndTheGridRowsUpToTheTotals)
{
    QByteArray atteso = "  Cliente    ;  123   ;ROSSI MARIO\r\n"
                        "Saldo Totale;1.234.567,89\r\n"
                        "VERSATO;2.000,00\r\n"
                        "PRELEVATO ;100,00\r\n"
                        "TRASFERITO + ;300,00\r\n"
                        "TRASFERITO - ;-50,00\r\n"
                        "TRASFERITO TOT.;250,00\r\n"
                        "           dal ;01/01/1900;   al ;31/12/2005\r\n"
                        "Categoria;colore;%\r\n"
                        "AZIONARI;;50\r\n"
                        "\"OBBL;BREVE\";;30,5\r\n"
                        "LIQUIDITA;;19,5\r\n";
    // Nine heading lines and three categories make 12; these 18 lines of one space bring them to
    // 30, so the grid starts on the 31st.
    for (int i = 0; i < 18; ++i)
        atteso += " \r\n";
    atteso += "EFGHIJKLMNOPQRSTUV;1.000,00;ABCD-EFGHIJKLMNOPQRSTUVWXYZ;1.000,00;AZIONARI;\r\n"
              "SENZA TRATTINO LUNGHISS;20,00;SENZA TRATTINO LUNGHISSIMO;20,00;LIQUIDITA;\r\n"
              ";;PRODOTTO CON NOME LUNGO-X;;AZIONARI;\r\n"
              "\"C;D\";5,00;\"AB-C;D\";5,00;\"OBBL;BREVE\";\r\n";
    const sheet::CountedLines righe = RigheTorteCsv(d);
    EXPECT_EQ(righe.bytes(), atteso);
    EXPECT_EQ(righe.count(), 34);
}

TEST_F(TorteCsvTest, TheNetChoiceAndCategoriesBeyondTheLabels)
{
    sit.lordo = false;
    // The three named categories stay and 28 unnamed ones follow. After nine heading lines, index
    // 30 falls on linee[39] and the first grid row on linee[40]. The shares below stop at index
    // 29.
    sit.mCategorieSituazione.resize(31);
    sit.mCategorieSituazione[30].categoria = QStringLiteral("ULTIMA");
    d.quote = QStringList(30, QStringLiteral("1"));
    const QList<QByteArray> linee = RigheTorteCsv(d).bytes().split('\n');
    EXPECT_EQ(linee[2], QByteArray("VERSATO;1.900,00\r"));
    EXPECT_EQ(linee[4], QByteArray("TRASFERITO + ;290,00\r"));
    EXPECT_EQ(linee[6], QByteArray("TRASFERITO TOT.;250,00\r"));
    // 31 categories run past line 30 with no blank line; the last has no label to take its share from.
    EXPECT_EQ(linee[39], QByteArray("ULTIMA;;\r"));
    EXPECT_TRUE(linee[40].startsWith("EFGHIJKLMNOPQRSTUV;")) << linee[40].toStdString();
}

// The second pie's labels start at 10: a category shown there takes the share its label shows,
// never the caption of the label with its list position.
TEST_F(TorteCsvTest, EachCategoryHasTheShareOfTheLabelThatShowsItInWhicheverPie)
{
    d.quote = QStringList(30, QString());
    d.quote[0] = QStringLiteral("62,5");
    d.quote[1] = QStringLiteral("37,5");
    // LIQUIDITA is third in the list but its pie entry names label 12. Share 2 stays empty, so a
    // lookup by list position would give an empty field instead of 100.
    d.quote[12] = QStringLiteral("100");
    sit.torte = {{0, QStringLiteral("AZIONARI"), {}},
                 {1, QStringLiteral("OBBL;BREVE"), {}},
                 {12, QStringLiteral("LIQUIDITA"), {}}};
    const QList<QByteArray> linee = RigheTorteCsv(d).bytes().split('\n');
    EXPECT_EQ(linee[9], QByteArray("AZIONARI;;62,5\r"));
    EXPECT_EQ(linee[10], QByteArray("\"OBBL;BREVE\";;37,5\r"));
    EXPECT_EQ(linee[11], QByteArray("LIQUIDITA;;100\r"));
}

TEST(ProdottoTorteTest, TheProductFieldFollowsTheFirstDash)
{
    // These cases fit one rule: take what follows the first dash, up to the 23rd character of the
    // whole name. A dash at 5 leaves 23 - 5 = 18 characters, no dash leaves the first 23, and a
    // dash at 24 leaves nothing.
    const std::vector<std::pair<const char *, const char *>> casi{
        {"ABCD-EFGHIJKLMNOPQRSTUVWXYZ", "EFGHIJKLMNOPQRSTUV"},
        {"SENZA TRATTINO LUNGHISSIMO", "SENZA TRATTINO LUNGHISS"},
        {"PRODOTTO CON NOME LUNGO-X", ""},
        {"-INIZIO", "INIZIO"},
        {"", ""},
    };
    for (const auto &[testo, atteso] : casi)
        EXPECT_EQ(ProdottoTorte(QString::fromLatin1(testo)), QString::fromLatin1(atteso)) << testo;
}

} // namespace
