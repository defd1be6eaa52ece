// The client statement per mandate printed from the situation after F7: its amounts read back
// from the PDF as the screens show lire, whole.
#include "statements/AmbienteStampe.h"
#include "support/Eventi.h"
#include "support/QStringPrinter.h"
#include "support/TempDir.h"

#include "common/Formati.h"
#include "common/Globali.h"
#include "common/Impostazioni.h"
#include "data/GlobaliDati.h"
#include "platform/report/Painter.h"
#include "platform/report/PreviewWindow.h"
#include "situation/SitCliente.h"
#include "statements/PannelloStampe.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

using namespace nivaro;

namespace
{

using testestratti::giorno;

// Client 123 with three funds of AZIONARI: 1.000,00 paid into M1 for 100 units, 10.000,00 into M2
// and M3 for 1.000 units each, all valued at 12 (1.200,00 and 12.000,00).
class EstrattoInLireTest : public testestratti::AmbienteStampe
{
  protected:
    void SetUp() override
    {
        AmbienteStampe::SetUp();
        for (const char *m : {"M2", "M3"}) {
            libro.mandato(QString::fromLatin1(m), QStringLiteral("0001"), 123);
            libro.versamento(QString::fromLatin1(m), giorno(2024, 1, 10), 10000, 1000, {.indice = 10});
        }
        preparaReportEstratto();
        RegistraStampeSituazione();
    }
    void TearDown() override
    {
        gCodBase = gCodEuro;
        AmbienteStampe::TearDown();
    }

    // The words of the preview's pages as poppler reads them from the PDF the preview writes.
    QStringList paroleDellaStampa(const report::PageModel &m)
    {
        const QString pdf = cartella.file(QStringLiteral("estratto.pdf"));
        report::writePdf(m, pdf);
        const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        if (pdftotext.isEmpty()) {
            ADD_FAILURE() << "pdftotext is missing: run scripts/setup.sh";
            return {};
        }
        QProcess p;
        p.start(pdftotext, {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
        EXPECT_TRUE(p.waitForFinished(120000));
        static const QRegularExpression parola(QStringLiteral("<word [^>]*>([^<]*)</word>"));
        QStringList parole;
        for (auto it = parola.globalMatch(QString::fromUtf8(p.readAllStandardOutput())); it.hasNext();)
            parole << it.next().captured(1);
        return parole;
    }

    testsupport::ScriptedDialogs box;
};

TEST_F(EstrattoInLireTest, TheStatementAfterF7PrintsEveryAmountWholeInLireWithoutDecimals)
{
    SitCliente s;
    testapp::attiva(s);
    if (!s.stato().attivata) s.Attivazione();
    QApplication::processEvents();
    // F7 says which currency the screens now show.
    box.onModal(QStringLiteral("EspMonB"), [](QDialog &) { return int(QDialog::Accepted); });
    QTest::keyClick(&s, Qt::Key_F7);
    QApplication::processEvents();
    ASSERT_EQ(gCodBase, gCodLire) << "F7 did not switch the display to lire";

    report::PageModel stampa;
    box.onModal(QStringLiteral("PreviewWindow"), [&stampa](QDialog &d) {
        stampa = static_cast<report::PreviewWindow &>(d).model();
        return int(QDialog::Accepted);
    });
    // "Stampe", the statement per mandate, confirmed.
    s.Msc_Stampa[0]->trigger();
    QApplication::processEvents();
    PannelloStampe *pannello = PannelloStampe::di(s);
    ASSERT_NE(pannello, nullptr);
    testapp::clicca(pannello->PrtSI);
    QApplication::processEvents();
    EXPECT_TRUE(box.boxes().empty()) << box.lastBox().prompt.toStdString();
    ASSERT_FALSE(stampa.pages.empty()) << "no preview";

    const QStringList parole = paroleDellaStampa(stampa);
    ASSERT_TRUE(parole.contains(QStringLiteral("ESTRATTO"))) << parole.join(' ').toStdString();
    // What the screens show in lire: the lines, and the category's and the group's totals.
    const struct {
        const char *cosa;
        double euro;
        int volte; // lines and totals showing it
    } importi[] = {
        {"paid into M1", 1000, 1},      {"paid into M2 and M3", 10000, 2}, {"M1 worth", 1200, 1},
        {"M2 and M3 worth", 12000, 2},  {"M2 and M3 plus", 2000, 2},       {"paid in, all three", 21000, 2},
        {"worth, all three", 25200, 2}, {"plus, all three", 4200, 2},
    };
    for (const auto &i : importi) {
        const QString lire = FormattaImporto(i.euro, -1);
        SCOPED_TRACE(QStringLiteral("%1: %2").arg(QString::fromLatin1(i.cosa), lire).toStdString());
        EXPECT_FALSE(lire.contains(',')) << "lire show no decimals";
        EXPECT_GE(parole.count(lire), i.volte) << parole.join(' ').toStdString();
    }
    // Nothing cut, no amount with decimals.
    static const QRegularExpression decimali(QStringLiteral("^-?[0-9.]+,[0-9]{2}$"));
    for (const QString &p : parole) {
        EXPECT_FALSE(p.contains(QChar(0x2026))) << p.toStdString();
        EXPECT_FALSE(decimali.match(p).hasMatch() && p.size() > 7) << p.toStdString();
    }
}

// The statement by category that follows holds its amounts as the situation keeps them, in euro:
// printed while lire are displayed it shows them in euro with their cents, not rounded as lire.
TEST_F(EstrattoInLireTest, TheCategoryStatementAfterF7KeepsItsEuroAmountsWithCents)
{
    ASSERT_TRUE(QFile::copy(QStringLiteral(NIVARO_SOURCE_DIR "/layouts/SitxCat.json"),
                            gPathReport + QStringLiteral("SitxCat.rpt")));
    SitCliente s;
    testapp::attiva(s);
    if (!s.stato().attivata) s.Attivazione();
    QApplication::processEvents();
    box.onModal(QStringLiteral("EspMonB"), [](QDialog &) { return int(QDialog::Accepted); });
    QTest::keyClick(&s, Qt::Key_F7);
    QApplication::processEvents();
    ASSERT_EQ(gCodBase, gCodLire);

    std::vector<report::PageModel> stampe;
    for (int i = 0; i < 2; ++i)
        box.onModal(QStringLiteral("PreviewWindow"), [&stampe](QDialog &d) {
            stampe.push_back(static_cast<report::PreviewWindow &>(d).model());
            return int(QDialog::Accepted);
        });
    s.Msc_Stampa[0]->trigger();
    QApplication::processEvents();
    PannelloStampe *pannello = PannelloStampe::di(s);
    ASSERT_NE(pannello, nullptr);
    testapp::clicca(pannello->PrtSI);
    QApplication::processEvents();
    ASSERT_EQ(stampe.size(), 2u) << "the statement and the statement by category";

    const QStringList parole = paroleDellaStampa(stampe[1]);
    ASSERT_TRUE(parole.contains(QStringLiteral("CATEGORIA"))) << parole.join(' ').toStdString();
    // Paid in 21.000,00, worth 25.200,00, plus 4.200,00: in euro, on the category's line, its
    // class's and the portfolio's.
    for (const char *euro : {"21.000,00", "25.200,00", "4.200,00"}) {
        SCOPED_TRACE(euro);
        EXPECT_GE(parole.count(QString::fromLatin1(euro)), 3) << parole.join(' ').toStdString();
    }
    for (const double euro : {21000.0, 25200.0, 4200.0}) {
        EXPECT_FALSE(parole.contains(FormattaImporto(euro, -1))) << "an amount in lire";
        EXPECT_FALSE(parole.contains(QLocale(QLocale::Italian).toString(euro, 'f', 0)));
    }
}

} // namespace
