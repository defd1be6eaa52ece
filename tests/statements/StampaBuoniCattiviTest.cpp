/*
 * Prints the risk-class statement from an open situation and checks the texts of its previews, the
 * marks left on the movements and the work table the classes are read from. Each test shows a
 * SitCliente, hands it to StampeSitCliente and then looks at what the preview handlers gathered in
 * stampe, the pyramid first and the risk classes second. The screen has to be activated and valued
 * before printing, because the statement works on the situation held there. The folders and the
 * work table's name are globals shared with the code under test.
 */
#include "statements/AmbienteStampe.h"
#include "support/CartellaSorgenti.h"
#include "support/QStringPrinter.h"

#include "common/Globali.h"
#include "data/DataBase.h"
#include "data/GlobaliDati.h"
#include "platform/report/PreviewWindow.h"
#include "situation/PassaggiSitCliente.h"
#include "situation/SitCliente.h"
#include "statements/StampeSitCliente.h"
#include "ui/GlobaliSchermo.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>

using namespace nivaro;

namespace
{

using testestratti::giorno;

// Client 123 valued up to 14/06/2024 with 100 units of M1 (class 5) and a later payment of 5 units
// on 20/06/2024; both risk-class layouts in the common report folder, each preview's texts caught.
class StampaBuoniCattiviTest : public testestratti::AmbienteStampe
{
  protected:
    void SetUp() override
    {
        AmbienteStampe::SetUp();
        // 60 is 5 units at index 12. The date lies after the situation's end, so the payment
        // counts only where later movements are let in.
        libro.versamento(QStringLiteral("M1"), giorno(2024, 6, 20), 60, 5, {.indice = 12});
        gPathReport = cartella.file(QStringLiteral("report")) + QLatin1Char('/');
        gPathReportOper = gPathReport + QStringLiteral("PROVA/");
        QDir().mkpath(gPathReportOper);
        // The layouts are copied from the sources under the .rpt names; a failed copy ends the
        // set-up at once.
        for (const char *nome : {"BuonCatt", "Piramide"})
            ASSERT_TRUE(
                QFile::copy(QStringLiteral(NIVARO_SOURCE_DIR "/layouts/%1.json").arg(QLatin1String(nome)),
                            gPathReport + QStringLiteral("%1.rpt").arg(QLatin1String(nome))));
        gTipoStampa = QStringLiteral("V");
        // Two previews: the pyramid's and the risk classes'.
        testestratti::CatturaAnteprime(box, stampe, 2);
    }
    void TearDown() override
    {
        // These globals outlive the test: gVitaRiv left filled would let later movements into the
        // next test's situation.
        gPathReport.clear();
        gPathReportOper.clear();
        gVitaRiv.clear();
        AmbienteStampe::TearDown();
    }
    void mostra(SitCliente &s)
    {
        s.show();
        QApplication::processEvents();
        if (!s.stato().attivata) s.Attivazione();
        QApplication::processEvents();
    }
    // The movements' marks in order of code, with a missing mark read as 0, so that unmarked
    // movements still take their place in the list compared.
    QList<long long> marche() const
    {
        QList<long long> t;
        dao::Recordset rs = gDbDati.openRecordset(
            QStringLiteral("SELECT Coalesce(MovDataBc, 0) FROM Movimenti ORDER BY MovCodice"),
            dao::RecordsetType::Snapshot);
        for (; !rs.eof(); rs.moveNext())
            t << rs.field(0).toLong();
        rs.close();
        return t;
    }

    testsupport::ScriptedDialogs box;
    QList<QStringList> stampe;
};

TEST_F(StampaBuoniCattiviTest, EveryVariantPrintsTheOneLayoutWithItsParts)
{
    SitCliente s;
    mostra(s);
    // Each variant has a text or amount of its own, so a part missing from the print can be told
    // from the others by the text that isn't found.
    OpzioniBuoniCattivi o;
    o.titolo1 = QStringLiteral("FONDO");
    o.titolo2 = QStringLiteral("PENSIONE");
    o.importo1 = 400;
    o.importo2 = 70;
    o.titolo5 = QStringLiteral("LIQUIDITA'");
    o.importoTotali = 250;
    o.conSaldo04 = true;
    o.titoloSaldo04 = QStringLiteral("SALDO CONTO 04");
    o.saldo04 = 33;
    o.previdenziale = false;
    o.dueTotali = true;
    StampeSitCliente(s).StampaBuoniCattivi(o);
    EXPECT_TRUE(box.boxes().empty()) << box.lastBox().prompt.toStdString();
    ASSERT_EQ(stampe.size(), 2);
    EXPECT_TRUE(stampe[0].contains(QStringLiteral("PIRAMIDE DEL PORTAFOGLIO")));
    const QStringList &bc = stampe[1];
    EXPECT_TRUE(bc.contains(QStringLiteral("SITUAZIONE PER CLASSI DI RISCHIO")));
    // contains() on a list wants a whole text, not a piece of one. 1.200,00 is 100 units at 12;
    // with the 5 later units it would be 1.260,00, so they are not counted here.
    for (const char *atteso : {"SALDO CONTO 04", "(pesi dei soli gruppi indicati)", "FONDO", "LIQUIDITA'",
                               "RASBANK", "ST. VAL. A SCAD.", "Redd.Var.: Azionario", "1.200,00", "123"})
        EXPECT_TRUE(bc.contains(QString::fromLatin1(atteso)))
            << atteso << " in " << bc.join('|').toStdString();
    // Only a text that is exactly "TOTALE" counts: longer texts that include the word would not
    // make this fail.
    EXPECT_FALSE(bc.contains(QStringLiteral("TOTALE")));
    // Without the visit marking the movements keep their marks.
    EXPECT_EQ(marche(), (QList<long long>{0, 0}));
}

TEST_F(StampaBuoniCattiviTest, WithoutVariantsAndWithTheVisitMarkingTheLaterMovementsAreStamped)
{
    // A revaluing product: its later movements join the situation's copy.
    gVitaRiv = QStringLiteral("0001|");
    SitCliente s;
    mostra(s);
    // The visit is dated 10/06/2024. The valuation below has to follow these lines, as it is what
    // leaves the visit pending for the print to complete.
    s.Txt[9]->setText(QStringLiteral("10"));
    s.Txt[10]->setText(QStringLiteral("06"));
    s.Txt[11]->setText(QStringLiteral("2024"));
    s.EvidenziaVisita(QStringLiteral("S"));
    s.passi().valutazione();
    ASSERT_TRUE(s.situazione().visitaInSospeso);
    StampeSitCliente(s).StampaBuoniCattivi(OpzioniBuoniCattivi{});
    EXPECT_TRUE(box.boxes().empty()) << box.lastBox().prompt.toStdString();
    ASSERT_EQ(stampe.size(), 2);
    const QStringList &bc = stampe[1];
    EXPECT_TRUE(bc.contains(QStringLiteral("TOTALE")));
    for (const char *assente : {"(pesi dei soli gruppi indicati)", "RASBANK", "FONDO"})
        EXPECT_FALSE(bc.contains(QString::fromLatin1(assente))) << assente;
    // The payment of 20/06 lies after the end date.
    EXPECT_EQ(marche(), (QList<long long>{0, giorno(2024, 6, 14)}));
}

} // namespace

// Opened from the check, the situation values the check's copy of the movements and leaves
// "MovCliente" alone: the risk classes come from that copy.
TEST_F(StampaBuoniCattiviTest, OpenedFromTheCheckTheClassesComeFromTheSituationsOwnTable)
{
    {
        // A first screen is opened in the usual way and destroyed before the second one, so
        // "MovCliente" has been through a normal opening by the time the check's table takes its
        // place.
        SitCliente estrazione;
        mostra(estrazione);
    }
    testsituazione::ComeApertaDalControllo();
    SitCliente s;
    mostra(s);
    StampeSitCliente(s).CalcolaBuoniCattivi(OpzioniBuoniCattivi{}, false);
    // The table's name is a global, so it is set back before the checks, and a failed one can't
    // leave the other table's name behind.
    gTabMovTemp = QStringLiteral("MovCliente");
    EXPECT_TRUE(box.boxes().empty()) << box.lastBox().prompt.toStdString();
    dao::Recordset rs =
        gDbWork.openRecordset(QStringLiteral("SELECT Count(*) FROM MovCliBC"), dao::RecordsetType::Snapshot);
    // Rows in MovCliBC show that the classes found movements to work on; their number is not fixed
    // here.
    EXPECT_GT(rs.field(0).toLong(), 0);
    rs.close();
}
