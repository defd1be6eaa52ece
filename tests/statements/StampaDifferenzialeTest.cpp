/*
 * Prints the differential statement of a period by risk class and checks both its figures and the
 * ways out that print nothing. The fixture shows the screen on client 123 and gathers the
 * preview's texts in stampa; stampaDifferenziale() runs the print and checks that the work table's
 * name and the current client are as before. One test looks for the amounts, the other takes the
 * classes away and then makes the copy of the data fail.
 */
#include "statements/AmbienteStampe.h"
#include "support/CartellaSorgenti.h"
#include "support/QStringPrinter.h"

#include "common/Globali.h"
#include "data/GlobaliDati.h"
#include "platform/forms/Dialogs.h"
#include "platform/report/PreviewWindow.h"
#include "situation/SitCliente.h"
#include "statements/StampeSitCliente.h"

#include <QApplication>
#include <QDir>
#include <QFile>

using namespace nivaro;

namespace
{

using testestratti::giorno;

// Client 123 with 100 units of M1 bought on 10/01/2024, at 12 from 01/06/2024; the differential
// layout in the common report folder, the preview's texts caught.
class StampaDifferenzialeTest : public testestratti::AmbienteStampe
{
  protected:
    void SetUp() override
    {
        AmbienteStampe::SetUp();
        gPathReport = cartella.file(QStringLiteral("report")) + QLatin1Char('/');
        gPathReportOper = gPathReport + QStringLiteral("PROVA/");
        QDir().mkpath(gPathReportOper);
        ASSERT_TRUE(QFile::copy(QStringLiteral(NIVARO_SOURCE_DIR "/layouts/MovMovBC.json"),
                                gPathReport + QStringLiteral("MovMovBC.rpt")));
        gTipoStampa = QStringLiteral("V");
        // Set before anything is printed; the texts of all pages end in one list, so the checks
        // don't depend on the page a text falls on.
        box.onModal(QStringLiteral("PreviewWindow"), [this](QDialog &d) {
            for (const auto &pagina : static_cast<report::PreviewWindow &>(d).model().pages)
                for (const auto &testo : pagina.texts)
                    stampa << testo.text;
            return int(QDialog::Accepted);
        });
        s.show();
        QApplication::processEvents();
        if (!s.stato().attivata) s.Attivazione();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        gPathReport.clear();
        gPathReportOper.clear();
        AmbienteStampe::TearDown();
    }
    void stampaDifferenziale()
    {
        // The period takes in the purchase of 10/01/2024: 1.000,00 paid, 1.200,00 at the end (100
        // units at 12) and 200,00 between them.
        StampeSitCliente(s).StampaDifferenziale(OpzioniBuoniCattivi{}, giorno(2024, 1, 1),
                                                giorno(2024, 6, 14));
        // Whatever the way out, the screen keeps its own work table and client.
        EXPECT_EQ(gTabMovTemp, QStringLiteral("MovCliente"));
        EXPECT_EQ(gCodCliente, 123);
    }

    testsupport::ScriptedDialogs box;
    SitCliente s;
    QStringList stampa;
};

TEST_F(StampaDifferenzialeTest, PrintsTheClassesOfThePeriod)
{
    stampaDifferenziale();
    EXPECT_TRUE(box.boxes().empty()) << box.lastBox().prompt.toStdString();
    for (const char *atteso : {"MOVIMENTI PER CLASSI DI RISCHIO", "123", "01/01/2024", "14/06/2024",
                               "1.000,00", "1.200,00", "200,00"})
        EXPECT_TRUE(stampa.contains(QString::fromLatin1(atteso)))
            << atteso << " in " << stampa.join('|').toStdString();
    // A second 1.200,00 would mean that the same mandate was counted in another class or the
    // amount repeated.
    EXPECT_EQ(stampa.count(QStringLiteral("1.200,00")), 1) << "one class holds the mandate";
}

TEST_F(StampaDifferenzialeTest, NothingClassedAndAFailedCopyPrintNothing)
{
    // With class '0' on the products no movement belongs to a class, and the print ends without a
    // preview or a message.
    gDbDati.execute(QStringLiteral("UPDATE TabProdotti SET BuoniCattivi = '0'"));
    stampaDifferenziale();
    EXPECT_TRUE(box.boxes().empty()) << box.lastBox().prompt.toStdString();
    EXPECT_TRUE(stampa.isEmpty());

    gDbDati.execute(QStringLiteral("UPDATE TabProdotti SET BuoniCattivi = '5'"));
    // Renaming the table makes the copy fail with the classes back in place, so the message
    // checked below comes from the failure and not from a lack of data.
    gDbDati.execute(QStringLiteral("ALTER TABLE Cointestatari RENAME TO CointestatariVia"));
    box.answer(forms::vbOK);
    stampaDifferenziale();
    ASSERT_EQ(box.boxes().size(), 1u);
    EXPECT_EQ(box.lastBox().prompt, QStringLiteral("ERRORE NELLA GENERAZIONE DEL TRANSITORIO: MovMovBC"));
    // stampa is not emptied between the two runs, so this covers both.
    EXPECT_TRUE(stampa.isEmpty());
    // The table gets its name back, so whatever uses the archive after this finds it as it was.
    gDbDati.execute(QStringLiteral("ALTER TABLE CointestatariVia RENAME TO Cointestatari"));
}

} // namespace
