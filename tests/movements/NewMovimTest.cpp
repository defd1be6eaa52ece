// The movements between two visits as the visit log's user sees them, offscreen: the heading, the
// rows by date and their colours, the round trip through the maintenance screen, the error of a
// failed copy, and what closing hands back.
#include "movements/NewMovim.h"
#include "movements/SchermiMovimenti.h"
#include "platform/forms/Twips.h"

#include "data/AmbienteDati.h"
#include "support/Libro.h"
#include "support/QStringPrinter.h"
#include "support/TempDir.h"
#include "ui/RegistroSchermi.h"

#include "platform/grid/DataGrid.h"
#include "platform/grid/DataGridModel.h"

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace nivaro;

namespace
{

// A day serial on the VB date scale; the heading test shows D as 15/03/2023, so D + 10 reads
// 25/03/2023.
constexpr long D = 45000;

// Client 1 holds M1; movements on D - 1 (before the visit), D and D + 10 (the visit dates, a
// withdrawal on the second), and D + 5 on M1 linked through client 2.
class NewMovimTest : public testdati::AmbienteDati
{
  protected:
    void SetUp() override
    {
        AmbienteDati::SetUp();
        gPathIni = cartella.file(QStringLiteral("NivaroPP.ini"));
        gPathIniSvr = cartella.file(QStringLiteral("Server.ini"));
        apri();
        esegui(
            QStringLiteral("INSERT INTO TabCausali (Codice, Descrizione, Segno, Liquidazione, Tipo, Azione) "
                           "VALUES ('VER', 'VERSAMENTO', '+', 'N', 'V', 0), "
                           "('PRE', 'PRELIEVO', '-', 'N', 'P', 0)"));
        registro.prodotto(QStringLiteral("FONDO"));
        registro.mandato(QStringLiteral("M1"), QStringLiteral("FONDO"));
        registro.mandato(QStringLiteral("M2"), QStringLiteral("FONDO"), 2, 1);
        registro.movimento(QStringLiteral("M1"), QStringLiteral("VER"), D - 1, 100, 10);
        registro.movimento(QStringLiteral("M1"), QStringLiteral("VER"), D, 200, 20);
        registro.movimento(QStringLiteral("M1"), QStringLiteral("PRE"), D + 10, 300, 30);
        // Booked last but dated between the two visits, and on M2, not M1: client 1's list is
        // still expected to show it, as code 4 in the second row. The booking order gives the
        // codes, so a movement added above would shift the numbers the tests compare.
        registro.movimento(QStringLiteral("M2"), QStringLiteral("VER"), D + 5, 400, 40);
        RegistraSchermiMovimenti();
        // The visit log's hand-over.
        gCodCliente = 1;
        gDataDal = D;
        gDataAl = D + 10;
        gDatiModificati = 0;
    }
    void TearDown() override
    {
        // The screen goes before the base is torn down, so no window outlives the environment it
        // was opened in.
        schermo.reset();
        AmbienteDati::TearDown();
    }

    void apriSchermo()
    {
        // The registry hands out the screen by key and schermo takes ownership. The cast is
        // unchecked, so the key must stay registered to a NewMovim.
        schermo.reset(static_cast<NewMovim *>(Schermi().crea(Schermo::NewMovim)));
        schermo->show();
        QApplication::processEvents();
    }
    QTableView *vista() const { return schermo->TDBGrid1->splitView(0); }
    // Reads column 0 from the grid's model in row order, so one comparison checks both which
    // movements are listed and how they are sorted.
    QStringList codici() const
    {
        QStringList c;
        for (int r = 0; r < schermo->modello()->rowCount(); ++r)
            c << schermo->modello()->value(r, 0).toString();
        return c;
    }
    void doppioClic(int riga)
    {
        // visualRect answers in viewport coordinates, hence the click on the viewport and not on
        // the view. The row must be in sight for the click to reach it.
        const QRect cella = vista()->visualRect(vista()->model()->index(riga, 0));
        QTest::mouseDClick(vista()->viewport(), Qt::LeftButton, Qt::NoModifier, cella.center());
        QApplication::processEvents();
    }

    testsupport::TempDir cartella;
    // The lambda looks gDbWork up when called; a value taken here would date from before SetUp,
    // since members are built first.
    testsupport::Registro registro{[] { return gDbWork; }};
    testsupport::ScriptedDialogs box;
    std::unique_ptr<NewMovim> schermo;
};

TEST_F(NewMovimTest, ListsTheMovementsBetweenTheVisitsByDate)
{
    apriSchermo();
    EXPECT_EQ(schermo->windowTitle(), "ELENCO MOVIMENTI");
    EXPECT_EQ(schermo->Label1->text() + ' ' + schermo->Label2Dal->text() + ' ' + schermo->Label3->text() +
                  ' ' + schermo->Label2Al->text(),
              "Movimenti effettuati tra la visita del 15/03/2023 ed il 25/03/2023");
    // Both visit dates belong to the range: code 2 lies on D and code 3 on D + 10, while code 1 on
    // D - 1 is left out. Code 4 on D + 5 falls between them.
    EXPECT_EQ(codici(), (QStringList{"2", "4", "3"}));
    const auto *m = vista()->model();
    EXPECT_EQ(m->headerData(2, Qt::Horizontal).toString(), "Prodotto");
    EXPECT_EQ(m->headerData(12, Qt::Horizontal).toString(), "Importo");
    EXPECT_EQ(m->index(0, 3).data().toString(), "15/03/2023");
    EXPECT_EQ(m->index(2, 8).data().toString(), "PRELIEVO");
    EXPECT_EQ(m->index(2, 4).data().toString(), "-");
    EXPECT_EQ(m->index(0, 5).data().toString(), "200,00"); // an amount, as every grid shows it
    // Codes, dates and names read whole.
    const QFontMetrics metriche(schermo->TDBGrid1->font());
    // Column widths are kept in twips, so they are converted to pixels before being held against
    // the text's width in the grid's own font.
    for (int c : {1, 2, 3, 8})
        for (int r = 0; r < m->rowCount(); ++r)
            EXPECT_GE(forms::twipsToPixels(schermo->TDBGrid1->columnWidth(c), schermo->TDBGrid1),
                      metriche.horizontalAdvance(m->index(r, c).data().toString().trimmed()))
                << c << ' ' << m->index(r, c).data().toString().toStdString();
    EXPECT_TRUE(box.boxes().empty());
}

TEST_F(NewMovimTest, AWithdrawalRowIsRedTheOthersBlack)
{
    apriSchermo();
    schermo->resize(1200, 600);
    // A selected or current cell could be drawn in highlight colours, which would spoil the pixels
    // read below.
    vista()->clearSelection();
    vista()->setCurrentIndex({});
    QApplication::processEvents();
    const QImage img = vista()->viewport()->grab().toImage();
    // Whether any pixel of the row's code cell is red, and whether any is dark.
    const auto colori = [&](int riga) {
        const QRect cella = vista()->visualRect(vista()->model()->index(riga, 0));
        bool rosso = false, nero = false;
        for (int y = cella.top(); y <= cella.bottom(); ++y)
            for (int x = cella.left(); x <= cella.right(); ++x) {
                const QColor c = img.pixelColor(x, y);
                // The thresholds leave room for smoothed glyph edges: pure red passes the first
                // test alone, black the second alone, and a light background neither.
                rosso |= c.red() > 150 && c.green() < 90 && c.blue() < 90;
                nero |= c.red() < 90 && c.green() < 90 && c.blue() < 90;
            }
        return std::pair{rosso, nero};
    };
    EXPECT_EQ(colori(2), std::pair(true, false)) << "the withdrawal";
    EXPECT_EQ(colori(1), std::pair(false, true)) << "a payment";
}

TEST_F(NewMovimTest, TheMaintenanceScreenRoundTrip)
{
    apriSchermo();
    std::int32_t aperto = 0;
    // Left with "&USCITA": nothing rebuilt, even when MovCliInd changed meanwhile.
    box.onModal(QStringLiteral("nivaro::GesMovim"), [&](QDialog &) {
        aperto = gNumMovimento;
        // Stands for a maintenance screen that left another client behind; the caller has to put 1
        // back.
        gCodCliente = 0;
        esegui(QStringLiteral("DELETE FROM MovCliInd WHERE MovCodice = 4"));
        return 0;
    });
    doppioClic(1);
    EXPECT_EQ(aperto, 4);
    EXPECT_EQ(gCodCliente, 1) << "the visit log's client again";
    EXPECT_EQ(codici(), (QStringList{"2", "4", "3"}));

    // A deletion there: the list is copied and read again.
    box.onModal(QStringLiteral("nivaro::GesMovim"), [&](QDialog &) {
        gCodCliente = 0;
        esegui(QStringLiteral("DELETE FROM Movimenti WHERE MovCodice = ?"), {dao::Value(gNumMovimento)});
        // This flag, not the handler's return value, tells the list to rebuild: both handlers
        // return 0.
        gDatiModificati = 1;
        return 0;
    });
    doppioClic(2);
    // Code 4 is still listed although its row was deleted from MovCliInd above, because the
    // rebuild copies from Movimenti again; code 3, deleted there, is gone.
    EXPECT_EQ(codici(), (QStringList{"2", "4"}));
    EXPECT_EQ(gCodCliente, 1);
    EXPECT_EQ(box.modalsShown().size(), 2u);

    // A row whose code cell is blank opens nothing.
    esegui(QStringLiteral("UPDATE MovCliInd SET MovCodice = 0 WHERE MovCodice = 2"));
    gDatiModificati = 0;
    // modello() gives a const pointer, and the changed row must be read in without a rebuild,
    // which would restore its code.
    const_cast<grid::DataGridModel *>(schermo->modello())->refresh();
    doppioClic(0);
    EXPECT_EQ(box.modalsShown().size(), 2u);

    // Closing hands the dates back as 0.
    schermo->Command1->click();
    QApplication::processEvents();
    EXPECT_FALSE(schermo->isVisible());
    EXPECT_EQ(gDataDal, 0);
    EXPECT_EQ(gDataAl, 0);
}

TEST_F(NewMovimTest, AFailedCopyKeepsTheListAndSaysSo)
{
    apriSchermo();
    esegui(QStringLiteral("ALTER TABLE Movimenti RENAME TO MovimentiAltrove"));
    // The answer is queued before the call because the box opens inside it.
    box.answer(vb::vbOK);
    schermo->GeneraElencoMovimenti();
    ASSERT_EQ(box.boxes().size(), 1u);
    EXPECT_EQ(box.lastBox().prompt, "ERRORE NELLA GENERAZIONE DEL TRANSITORIO: MovCliInd");
    EXPECT_EQ(codici(), (QStringList{"2", "4", "3"}));
    // The three rows of the earlier copy are still in the table, so a failure does not leave it
    // emptied.
    EXPECT_EQ(conta(QStringLiteral("SELECT Count(*) FROM MovCliInd")), 3);
}

} // namespace
