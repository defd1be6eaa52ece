// The export panel of the price-index screen as its user drives it: the file it shows and the
// settings it keeps, the scripted file dialog, the export button, "&Per Prodotto" and
// "&Statistiche".
#include "AmbienteProdotti.h"
#include "support/FakeLauncher.h"
#include "support/QStringPrinter.h"

#include "common/Formati.h"
#include "common/Globali.h"
#include "common/Impostazioni.h"
#include "platform/forms/Twips.h"
#include "platform/shell/System.h"
#include "platform/vb/Date.h"
#include "products/GesIndici.h"
#include "products/engine/Statistiche.h"
#include "reports/EsportaExcel.h"
#include "ui/Periodi.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace nivaro;

namespace
{

// Days are whole serial numbers, as the IndData column holds them, so tests reach other days by
// plain subtraction: D - 65 = 45301 is 10/01/2024.
constexpr long D = 45366; // 15/03/2024, "today"

// Each test gets a fixed "today", a settings file of its own and one product, ABC, priced today.
// The usual path is apri(), then premi() or sceglie() to act as the user would, then checks on the
// widgets, the settings (ini) and the written file (contenuto). The replies to modal dialogs have
// to be queued in `dialoghi` before the action that opens them, because that action returns only
// once the dialog is answered.
class GesIndiciEsportaTest : public AmbienteProdotti
{
  protected:
    void SetUp() override
    {
        AmbienteProdotti::SetUp();
        // With the real clock, "today" would drift away from the row stored for day D, and an
        // export with blank dates would no longer find it.
        ImpostaOrologio([] { return vb::Date(double(D)); });
        gFormatoImporto = kFormatoImportoEuro;
        // The folder is new for each test, so no setting is present until the test or the screen
        // writes it; the default file name can be checked only for that reason.
        gPathIniSvr = cartella.filePath(QStringLiteral("svr.ini"));
        // Day 2 is no price: that row's IndValore holds ABC's place in the user's order. The
        // second row is the real price, 10.5 on day D.
        esegui(QStringLiteral("INSERT INTO Indici (IndProdotto, IndData, IndValore, IndMoneta, IndValoreMon) "
                              "VALUES ('ABC', 2, 1, 'EUR', 0), ('ABC', ?, 10.5, 'EUR', 10.5)"),
               {static_cast<long long>(D)});
    }
    void TearDown() override
    {
        // The clock is global to the process, so the fixed one is taken out before another test
        // runs.
        ImpostaOrologio({});
        AmbienteProdotti::TearDown();
    }

    std::unique_ptr<GesIndici> apri()
    {
        // The constructor takes no mode; the screen learns it from this global, which therefore
        // has to be set first.
        gProvenienza = std::uint8_t(kModoDatato);
        auto g = std::make_unique<GesIndici>();
        g->show();
        g->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(g.get()));
        QApplication::processEvents();
        return g;
    }
    static void premi(QAbstractButton *b)
    {
        QTest::mouseClick(b, Qt::LeftButton);
        QApplication::processEvents();
    }
    // The file dialog answers with the file, or is cancelled (an empty name).
    void sceglie(GesIndici &g, const QString &file)
    {
        // The handler is registered before the click, since the click does not return until the
        // dialog is closed. The name is captured by value, so the handler does not depend on the
        // caller's string.
        dialoghi.onModal(QStringLiteral("CommonDialog1"), [file](QDialog &d) {
            auto &f = static_cast<QFileDialog &>(d);
            EXPECT_EQ(f.windowTitle(), "FILE CON GLI INDICI DA ESPORTARE");
            if (file.isEmpty()) return int(QDialog::Rejected);
            f.selectFile(file);
            return int(QDialog::Accepted);
        });
        // The file name is a label, not a button, so premi() cannot be used here.
        QTest::mouseClick(g.lbFilExp, Qt::LeftButton);
        QApplication::processEvents();
    }
    static QString ini(const char *chiave)
    {
        return LeggiIni(gPathIniSvr, QStringLiteral("PARAMETRI"), QString::fromLatin1(chiave));
    }
    static QByteArray contenuto(const QString &percorso)
    {
        QFile f(percorso);
        // A file that cannot be opened reads as empty. It is opened without text mode, so "\r\n"
        // stays visible to the comparisons.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir cartella;
};

// A choice is stored as a folder and a name without its last extension, and the next opening adds
// ".csv" to them. "Listino.prezzi.dat" is thus kept as "Listino.prezzi" and comes back as
// "Listino.prezzi.csv".
TEST_F(GesIndiciEsportaTest, TheChosenFileIsKeptInTheSettingsAsFolderAndName)
{
    // cleanPath drops a final separator, so joining "/ExpIndici.csv" does not double it.
    const QString base = QDir::cleanPath(gPathBase.trimmed());
    auto g = apri();
    premi(g->CmdExp);
    ASSERT_TRUE(g->pctExport->isVisible());
    EXPECT_FALSE(g->pctConsole->isEnabled());
    EXPECT_FALSE(g->pctData->isVisible());
    EXPECT_EQ(g->lbFilExp->text(), base + "/ExpIndici.csv") << "the base folder and the default name";

    // Cancel writes the values back as they were.
    sceglie(*g, QString());
    EXPECT_EQ(ini("EXPINDICIPATH"), base);
    EXPECT_EQ(ini("EXPINDICIFILE"), "ExpIndici");

    const QString dati = cartella.filePath(QStringLiteral("Dati"));
    ASSERT_TRUE(QDir().mkpath(dati));
    const struct {
        const char *scelto;
        const char *etichetta; // the label right after the choice
        const char *nome;      // the stored name, and so the next opening's file
    } casi[] = {
        {"Prezzi.csv", "Prezzi.csv", "Prezzi"},
        {"Prezzi.txt", "Prezzi.txt", "Prezzi"}, // written to as chosen, once
        {"Listino.prezzi.dat", "Listino.prezzi.dat", "Listino.prezzi"},
    };
    for (const auto &c : casi) {
        sceglie(*g, dati + QLatin1Char('/') + QString::fromLatin1(c.scelto));
        EXPECT_EQ(g->lbFilExp->text(), dati + QLatin1Char('/') + QString::fromLatin1(c.etichetta));
        EXPECT_EQ(ini("EXPINDICIPATH"), dati) << c.scelto;
        EXPECT_EQ(ini("EXPINDICIFILE"), QString::fromLatin1(c.nome)) << c.scelto;
        if (QString::fromLatin1(c.scelto).endsWith(".txt")) {
            premi(g->CmdExport[0]);
            EXPECT_TRUE(QFile::exists(dati + "/Prezzi.txt"));
            EXPECT_FALSE(g->pctExport->isVisible());
            EXPECT_TRUE(g->pctConsole->isEnabled());
        }
        premi(g->CmdExport[1]);
        // Opening the panel again rebuilds the label from the settings, so a choice of
        // "Prezzi.txt" is shown as "Prezzi.csv" from here on.
        premi(g->CmdExp);
        EXPECT_EQ(g->lbFilExp->text(), dati + QLatin1Char('/') + QString::fromLatin1(c.nome) + ".csv");
    }
    g->reject();
}

// Three exports run on one screen: one that writes, one with nothing to write and one whose folder
// is missing. The recorded message boxes add up over the test, hence the expected sizes 0, 1 and
// 2.
TEST_F(GesIndiciEsportaTest, TheExportButtonWritesTheFileOrSaysWhyNot)
{
    // Stored before the panel opens, with a final "/" on purpose: the label must still show a
    // single separator.
    ScriviIni(gPathIniSvr, QStringLiteral("PARAMETRI"), QStringLiteral("EXPINDICIPATH"),
              cartella.path() + "/");
    auto g = apri();
    premi(g->CmdExp);
    const QString file = cartella.filePath(QStringLiteral("ExpIndici.csv"));
    EXPECT_EQ(g->lbFilExp->text(), file) << "the final separator dropped";

    // Blank boxes: today's prices.
    premi(g->CmdExport[0]);
    EXPECT_TRUE(dialoghi.boxes().empty());
    // Only the day D price appears, not the order row of day 2. The value is written without
    // padding, "10,5", where the grid format would show "10,50".
    EXPECT_EQ(contenuto(file),
              "Codice;Descrizione;Data;Indice;Mon;Valore\r\nABC;FONDO ALFA;15/03/2024;10,5;EUR;10,5\r\n");
    EXPECT_FALSE(g->pctExport->isVisible());
    EXPECT_TRUE(g->pctData->isVisible());

    // A period without prices: the message, the earlier file untouched.
    premi(g->CmdExp);
    // Boxes 4 to 6 are the first day and 7 to 9 the last, here 01/02/2024 to 02/02/2024; ABC's
    // only price is of 15/03/2024, so the period is empty.
    for (auto [box, testo] : {std::pair{4, "01"}, {5, "02"}, {6, "2024"}, {7, "02"}, {8, "02"}, {9, "2024"}})
        g->Txt[std::size_t(box)]->setText(QString::fromLatin1(testo));
    dialoghi.answer(vb::vbOK);
    premi(g->CmdExport[0]);
    ASSERT_EQ(dialoghi.boxes().size(), 1u);
    EXPECT_EQ(dialoghi.boxes()[0].prompt, "Nessun Indice da esportare");
    // Two line ends are the heading and the one price of the first export; an emptied or rewritten
    // file would give another count.
    EXPECT_EQ(contenuto(file).count('\n'), 2);

    // A folder that is not there: the file name and the reason.
    for (int box = 4; box <= 9; ++box)
        g->Txt[std::size_t(box)]->clear();
    premi(g->CmdExp);
    const QString manca = cartella.filePath(QStringLiteral("manca/ExpIndici.csv"));
    // The label's text is the path the export writes to, so setting it directly is enough to aim
    // at a missing folder.
    g->lbFilExp->setText(manca);
    dialoghi.answer(vb::vbOK);
    premi(g->CmdExport[0]);
    ASSERT_EQ(dialoghi.boxes().size(), 2u);
    // Only the beginning is compared, because the reason that follows the file name is not fixed
    // by the test.
    EXPECT_TRUE(
        dialoghi.boxes()[1].prompt.startsWith("IMPOSSIBILE ESPORTARE GLI INDICI NEL FILE\n" + manca + "\n"))
        << dialoghi.boxes()[1].prompt;
    g->reject();
}

// The same menu entry is triggered three times: with no current product it does nothing, without
// the program file it shows a message, and with the file it launches once.
TEST_F(GesIndiciEsportaTest, StatisticsStartForTheCurrentProductOrSayTheProgramIsMissing)
{
    QTemporaryDir programma;
    // The program folder is shared by the whole process, so the earlier value is kept to be put
    // back at the end.
    const QString primaCartella = shell::programFolder();
    shell::setProgramFolder(programma.path());
    gOperatore = QStringLiteral("OPER1");
    auto g = apri();
    // Launches are recorded here instead of started, so the empty file made below is never run.
    testsupport::FakeLauncher avvio;
    g->Mu_StatProd->trigger();
    EXPECT_TRUE(avvio.calls.empty()) << "no current product";
    EXPECT_TRUE(dialoghi.boxes().empty());

    QTableView *vista = g->tdbgCambi->splitView(0);
    // The click on the first row is what makes ABC current; the menu entry works on that product.
    QTest::mouseClick(vista->viewport(), Qt::LeftButton, Qt::NoModifier,
                      vista->visualRect(vista->model()->index(0, 0)).center());
    ASSERT_EQ(g->prodottoCorrente(), "ABC");
    dialoghi.answer(vb::vbOK);
    g->Mu_StatProd->trigger();
    ASSERT_EQ(dialoghi.boxes().size(), 1u);
    EXPECT_EQ(dialoghi.boxes()[0].prompt, "Il programma delle STATISTICHE non esiste");
    EXPECT_TRUE(avvio.calls.empty());

    QFile eseguibile(QDir(programma.path()).filePath(kProgrammaStatistiche));
    ASSERT_TRUE(eseguibile.open(QIODevice::WriteOnly));
    eseguibile.close();
    // An empty file is enough to be found, but the owner's execute permission is added so that it
    // also passes as a program where the system looks at that bit.
    eseguibile.setPermissions(eseguibile.permissions() | QFileDevice::ExeOwner);
    g->Mu_StatProd->trigger();
    ASSERT_EQ(avvio.calls.size(), 1u);
    EXPECT_EQ(avvio.calls[0].program, eseguibile.fileName());
    // Everything travels as one argument with "|" between the fields: operator, 0, window
    // position, product. The position is in twips, 1440 to the inch, so at 96 dpi a window at x =
    // 100 gives 1500.
    const QString atteso = QStringLiteral("OPER1|0|%1|%2|ABC|")
                               .arg(qRound64(forms::pixelsToTwips(g->x(), g.get())))
                               .arg(qRound64(forms::pixelsToTwips(g->y(), g.get())));
    EXPECT_EQ(avvio.calls[0].arguments, QStringList{atteso});
    g->reject();
    shell::setProgramFolder(primaCartella);
}

// The history is checked as shown, as sorted and as exported. ABC has four rows in the table by
// then, but only the two dated prices count: day 2 is its order row and kLastDay its manual price.
TEST_F(GesIndiciEsportaTest, PerProdottoShowsTheCurrentProductsDatedPricesNewestFirstAndExportsThem)
{
    // ABC also has a January price and a manual price; ABCD prices today.
    esegui(QStringLiteral("INSERT INTO Indici (IndProdotto, IndData, IndValore, IndMoneta, IndValoreMon) "
                          "VALUES ('ABC', ?, 9.75, 'USD', 10.125), ('ABC', ?, 13, 'EUR', 13), "
                          "('ABCD', ?, 5, 'EUR', 5)"),
           {static_cast<long long>(D - 65), static_cast<long long>(vb::kLastDay), static_cast<long long>(D)});
    testsupport::FakeLauncher avvio;
    auto g = apri();
    g->Mu_PerProd->trigger();
    EXPECT_FALSE(g->Picture2->isVisible()) << "no current product";
    EXPECT_TRUE(g->pctConsole->isEnabled());

    QTableView *vista = g->tdbgCambi->splitView(0);
    QTest::mouseClick(vista->viewport(), Qt::LeftButton, Qt::NoModifier,
                      vista->visualRect(vista->model()->index(0, 0)).center());
    ASSERT_EQ(g->prodottoCorrente(), "ABC");
    g->Mu_PerProd->trigger();
    QApplication::processEvents();
    ASSERT_TRUE(g->Picture2->isVisible());
    EXPECT_TRUE(g->Picture2->geometry().intersects(g->tdbgCambi->geometry())) << "over the grid";
    EXPECT_EQ(g->Picture2->lbProdDes->text(), " ABC - FONDO ALFA");
    // The grid rounds to two decimals, so the stored 10.125 reads 10,13 here, while the export
    // below keeps 10,125.
    const QStringList recenti{"15/03/2024 10,50 EUR 10,50", "10/01/2024 9,75 USD 10,13"};
    EXPECT_EQ(righeStoria(*g->Picture2), recenti) << "neither the order row nor the manual price";
    EXPECT_FALSE(g->pctData->isEnabled());
    EXPECT_FALSE(g->pctConsole->isEnabled());

    intestazioneStoria(*g->Picture2, 1, Qt::LeftButton);
    EXPECT_EQ(righeStoria(*g->Picture2), (QStringList{recenti[1], recenti[0]}));
    // The right button sorts downwards, and "USD" comes after "EUR", so the January row stays
    // first and the list looks the same as after the date sort.
    intestazioneStoria(*g->Picture2, 3, Qt::RightButton);
    EXPECT_EQ(righeStoria(*g->Picture2), (QStringList{recenti[1], recenti[0]})) << "USD before EUR";

    premi(g->Picture2->cmdExcel);
    QFile f(FileEsportazione(QStringLiteral("IndXProd")));
    EXPECT_TRUE(nellaProva(f));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The export follows the order left on screen by the last sort, January first, not the
    // newest-first order of the opening.
    EXPECT_EQ(QString::fromLatin1(f.readAll()),
              "DATA;INDICE;MON;INDICE MON;\r\n10/01/2024;9,75;USD;10,125;\r\n"
              "15/03/2024;10,5;EUR;10,5;\r\n");
    EXPECT_EQ(avvio.calls.size(), 1u) << "opened in the spreadsheet program";

    // Closing the history has to enable both panels again, since opening it had disabled them.
    premi(g->Picture2->CmdT);
    EXPECT_FALSE(g->Picture2->isVisible());
    EXPECT_TRUE(g->pctData->isEnabled());
    EXPECT_TRUE(g->pctConsole->isEnabled());
    g->reject();
}

} // namespace
