// Shows both grids with sample data, so anyone can look at them and try them by hand.
// "--shot <folder>" saves a picture of the window there and ends.
#include "platform/dao/Dao.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/DataGridModel.h"
#include "platform/grid/TextGrid.h"
#include "platform/vb/Date.h"
#include "platform/vb/Format.h"

#include <QApplication>
#include <QFontDatabase>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

namespace
{

// A zero amount comes back as an empty string, so its cell stays blank. Other amounts are padded
// on the left to at least 14 characters: 1500 formats to eight characters and gets six blanks,
// while a longer text is kept whole.
QString importo(double v)
{
    return v == 0 ? QString() : vb::Format(v, QStringLiteral("#,##0.00")).rightJustified(14);
}

// Every figure is computed from the row number alone, with no random source or clock, so each run
// fills the grid with the same data and pictures can be compared.
void riempiTesto(grid::TextGrid &g)
{
    const QStringList titoli = {"Mandato", "Prodotto", "Data iniz.", "Versato",    "Prelevato",
                                "Saldo",   "Quote",    "Prezzo",     "Controval.", "Diff.",
                                "Diff. %", "Rend.",    "Cat.",       "Chiave"};
    // The amounts are lined up with leading blanks, which works only in a font whose characters
    // all have the same width.
    QFont fisso = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    g.setFont(fisso);
    // Switched back on after the last row. A return added in between would leave redrawing off.
    g.setRedraw(false);
    g.setCols(titoli.size());
    // One heading row plus 60 data rows, which makes six blocks of ten, each ending in a total
    // row.
    g.setRows(61);
    g.setFixedRows(1);
    g.setFixedCols(2);
    for (int c = 0; c < titoli.size(); ++c) {
        g.setTextMatrix(0, c, titoli[c]);
        g.setColAlignment(c, c < 3 || c == 12 ? grid::AlignLeftCenter : grid::AlignRightCenter);
        // Widths are in twips. Column 13 gets 1500 here like the other figures, so the line that
        // sets it to zero has to come after this loop.
        g.setColWidth(c, c == 1 ? 2600 : (c < 3 ? 1200 : 1500));
    }
    g.setColWidth(13, 0); // a key the screen needs but the user does not see
    for (int r = 1; r < g.Rows(); ++r) {
        // Rows 10, 20 and so on up to 60 are dressed as totals. Only their labels and style
        // differ: their figures come from the same formulas as any row and are not sums of the
        // rows above.
        const bool totale = r % 10 == 0;
        // The remainder plus one runs from 1 to 13, so the amount lies between 10000 and 130000.
        // It is never zero, which the percentages below rely on when they divide by it.
        const double versato = 10000.0 * ((r * 7) % 13 + 1);
        // The factor runs from 0.85 to 1.24, so there are both gains and losses. Row 10 has 60000
        // paid in and a factor of 0.95, which gives 57000, a difference of -3000 and red figures.
        const double saldo = versato * (0.85 + ((r * 37) % 40) / 100.0);
        const double diff = saldo - versato;
        g.setTextMatrix(r, 0,
                        totale ? QStringLiteral("TOTALE")
                               : QStringLiteral("%1").arg(100 + r, 6, 10, QLatin1Char('0')));
        g.setTextMatrix(r, 1,
                        totale ? QStringLiteral("Categoria %1").arg(r / 10)
                               : QStringLiteral("Fondo Bilanciato %1").arg(r));
        // The day runs from 1 to 28, so it exists in every month, February included. Row 12 gives
        // 13 January 2019.
        g.setTextMatrix(
            r, 2, vb::Format(vb::DateSerial(2019, 1 + r % 12, 1 + r % 28), QStringLiteral("dd/mm/yyyy")));
        g.setTextMatrix(r, 3, importo(versato));
        g.setTextMatrix(r, 4, importo(r % 4 == 0 ? 1500 : 0));
        g.setTextMatrix(r, 5, importo(saldo));
        g.setTextMatrix(r, 6, vb::Format(saldo / 7.31, QStringLiteral("#,##0.000")).rightJustified(12));
        g.setTextMatrix(r, 7, vb::Format(7.31 + r / 100.0, QStringLiteral("#,##0.0000")).rightJustified(10));
        g.setTextMatrix(r, 8, importo(saldo));
        g.setTextMatrix(r, 9, importo(diff));
        g.setTextMatrix(r, 10, vb::Format(diff * 100 / versato, QStringLiteral("0.00")).rightJustified(8));
        // Half the percentage of the column before: row 10 shows -5 there and -2.5 here.
        g.setTextMatrix(r, 11, vb::Format(diff * 50 / versato, QStringLiteral("0.00")).rightJustified(8));
        g.setTextMatrix(r, 12, QStringLiteral("AZ%1").arg(r % 3));
        g.setTextMatrix(r, 13, QString::number(r));
        if (diff < 0)
            for (int c : {9, 10, 11})
                g.setCellForeColor(r, c, QColor(0xc0, 0, 0));
        if (totale)
            for (int c = 0; c < g.Cols(); ++c) {
                g.setCellFontBold(r, c, true);
                g.setCellBackColor(r, c, QColor(0xff, 0xff, 0xc0));
            }
        // Rows 7, 14 and so on up to 56. The first multiple of both 7 and 10 is 70, so with 60
        // data rows this blue never replaces the yellow of a total.
        if (r % 7 == 0) {
            g.setCellBackColor(r, 5, QColor(0xc0, 0xe0, 0xff));
            g.setCellHidden(r, 11, true); // present for the code, not shown
            g.setCellToolTip(r, 5, QStringLiteral("Saldo alla data di fine periodo"));
        }
    }
    g.setRedraw(true);
    g.setSelectionMode(grid::TextGrid::SelectionByRow);
    g.setRow(3);
}

void creaArchivio(dao::Workspace &ws, const QString &path)
{
    dao::Workspace::createDatabase(path);
    dao::Database db = ws.openWork(path);
    db.execute(
        QStringLiteral("CREATE TABLE Prodotti (Codice INTEGER NOT NULL, Descrizione TEXT(40) COLLATE NOCASE, "
                       "Categoria TEXT(4) COLLATE NOCASE, Valuta TEXT(3) COLLATE NOCASE, Prezzo REAL, "
                       "DataPrezzo DATE, Attivo TEXT(1) COLLATE NOCASE)"));
    // The data source in main asks for this index as "primaria", without the table name, so a
    // change of name must be made in both places.
    db.execute(QStringLiteral("CREATE UNIQUE INDEX Prodotti_primaria ON Prodotti(Codice)"));
    const QStringList cat = {"AZ", "OBB", "BIL", "MON"};
    const QStringList val = {"EUR", "USD", "CHF"};
    // A single transaction holds the 500 inserts, which otherwise would each be committed on their
    // own.
    ws.beginTrans();
    // Remainders of the row number spread the values. Row 9 gets category OBB, currency EUR, price
    // 17.33 and, like every ninth row, N as its active flag.
    for (int i = 1; i <= 500; ++i)
        db.execute(QStringLiteral("INSERT INTO Prodotti VALUES (?, ?, ?, ?, ?, ?, ?)"),
                   {i, QStringLiteral("Prodotto d'esempio n. %1").arg(i), cat[i % 4], val[i % 3],
                    5 + i * 1.37, vb::Variant::date(vb::DateSerial(2024, 1 + i % 12, 1 + i % 28).serial()),
                    i % 9 == 0 ? QStringLiteral("N") : QStringLiteral("S")});
    ws.commitTrans();
}

// The order of the columns matters: the indexes below, the splits and the cell style in main all
// address them by position.
std::vector<grid::GridColumn> colonneProdotti()
{
    auto col = [](const char *caption, int width, const char *format = "", bool edit = false) {
        grid::GridColumn c;
        c.caption = QString::fromUtf8(caption);
        // The caption doubles as the field name, so it must match the table's column name. A
        // friendlier heading would need a separate field argument.
        c.field = c.caption;
        c.width = width;
        c.format = QString::fromUtf8(format);
        c.editable = edit;
        return c;
    };
    std::vector<grid::GridColumn> c{col("Codice", 800),
                                    col("Descrizione", 3200, "", true),
                                    col("Categoria", 1000, "", true),
                                    col("Valuta", 800, "", true),
                                    col("Prezzo", 1400, "Standard", true),
                                    col("DataPrezzo", 1300, "", true),
                                    col("Attivo", 700, "", true)};
    c[0].allowSizing = false;
    // The same four codes that creaArchivio stores, so each sample row holds a value found in its
    // list.
    c[2].choices = {"AZ", "OBB", "BIL", "MON"};
    c[6].choices = {"S", "N"};
    return c;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QString cartellaFoto;
    const QStringList args = app.arguments();
    const int i = args.indexOf(QStringLiteral("--shot"));
    // With "--shot" as the last argument there is no folder to take, so the option is ignored and
    // the window stays open for use by hand.
    if (i >= 0 && i + 1 < args.size()) cartellaFoto = args[i + 1];

    // Declared before the workspace and so destroyed after it: the folder with the database is
    // deleted only once the workspace is gone.
    QTemporaryDir temp;
    dao::Workspace ws;
    creaArchivio(ws, temp.filePath(QStringLiteral("galleria.mdb")));

    QWidget finestra;
    finestra.setWindowTitle(QStringLiteral("Griglie"));
    auto *layout = new QVBoxLayout(&finestra);
    layout->addWidget(new QLabel(QStringLiteral("Griglia di testo: righe e colonne fisse, stili per cella")));
    auto *testo = new grid::TextGrid(&finestra);
    riempiTesto(*testo);
    layout->addWidget(testo, 1);
    layout->addWidget(
        new QLabel(QStringLiteral("Griglia dati: due split, elenchi a discesa, stili per riga")));

    grid::DataGridModel modello(colonneProdotti());
    grid::DataSource sorgente;
    sorgente.db = ws.work();
    sorgente.source = QStringLiteral("Prodotti");
    sorgente.index = QStringLiteral("primaria");
    sorgente.keyFields = {QStringLiteral("Codice")};
    modello.open(sorgente);
    modello.setRowStyle([&modello](int row) {
        grid::CellStyle s;
        if (modello.field(row, QStringLiteral("Attivo")).toString() == QLatin1String("N")) {
            s.fore = QColor(0x80, 0x80, 0x80);
            s.back = QColor(0xf0, 0xf0, 0xf0);
        }
        return s;
    });
    modello.setCellStyle([&modello](int row, int col) {
        grid::CellStyle s;
        // Column 4 is the price. Row by row the currency decides: product 1 is in USD and gets a
        // bold blue price, product 3 is in EUR and keeps the plain style.
        if (col == 4 && modello.field(row, QStringLiteral("Valuta")).toString() != QLatin1String("EUR")) {
            s.fore = QColor(0, 0, 0xa0);
            s.bold = true;
        }
        return s;
    });
    auto *dati = new grid::DataGrid(&finestra);
    dati->setModel(&modello);
    // Each of the seven columns appears in exactly one split: code and description in the first,
    // the rest in the second.
    dati->setSplits({{0, 1}, {2, 3, 4, 5, 6}});
    dati->setCurrentCell(2, 1);
    layout->addWidget(dati, 1);

    finestra.resize(1200, 900);
    finestra.show();
    if (!cartellaFoto.isEmpty()) {
        // The timer fires only once the event loop runs, which gives the window time to be laid
        // out and painted. Capturing by reference works because main's variables live until exec
        // returns, and quit is what makes it return.
        QTimer::singleShot(300, &finestra, [&] {
            // Scrolled away from the origin so that the picture shows the fixed heading row and
            // the two fixed columns next to a body that starts further on.
            testo->setLeftCol(6);
            testo->setTopRow(12);
            finestra.grab().save(cartellaFoto + QStringLiteral("/galleria.png"));
            app.quit();
        });
    }
    return app.exec();
}
