/*
 * Tests the export of grids to semicolon-separated files, checking the bytes written, the message
 * boxes and the program launch. EsportaExcel takes a grid bound to a query, EsportaFlexExcel a
 * text grid and EsportaMatriceExcel an array shown in a grid. The fixture supplies a small
 * database and stands in for both the launcher and the dialogs, so an expected box needs its
 * answer queued before the export is called.
 */
#include "reports/EsportaExcel.h"
#include "common/Globali.h"
#include "platform/dao/Dao.h"
#include "platform/grid/ArrayGridModel.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/DataGridModel.h"
#include "platform/grid/TextGrid.h"
#include "support/FakeLauncher.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace nivaro;

namespace
{

class Esporta : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // The trailing slash matters: a file name is appended to gPathTemp as it is.
        gPathTemp = dir.path() + QLatin1Char('/');
        // No file of this name is created, so the export runs without an INI file.
        gPathIni = dir.file(QStringLiteral("manca.ini"));
        const QString path = dir.file(QStringLiteral("prova.mdb"));
        dao::Workspace::createDatabase(path);
        db = ws.openWork(path);
        db.execute(QStringLiteral("CREATE TABLE Causali (Id INTEGER NOT NULL, Codice TEXT(5) COLLATE NOCASE, "
                                  "Descrizione TEXT(40) COLLATE NOCASE, Dal DATE, Importo REAL, Note TEXT)"));
    }
    void TearDown() override { gPathTemp.clear(); }

    // A file that cannot be opened and an empty one both give an empty array, which differs from
    // the contents expected below.
    QByteArray file(const QString &nome)
    {
        QFile f(FileEsportazione(nome));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Id is a hidden key; the rest are shown.
    std::unique_ptr<grid::DataGridModel> modello()
    {
        std::vector<grid::GridColumn> c(6);
        const char *nomi[] = {"Id", "Codice", "Descrizione", "Dal", "Importo", "Note"};
        for (int i = 0; i < 6; ++i) {
            c[size_t(i)].caption = QString::fromLatin1(nomi[i]);
            c[size_t(i)].field = QString::fromLatin1(nomi[i]);
        }
        // Visibility decides what is exported: Id has no column in the expected file.
        c[0].visible = false;
        c[4].format = QStringLiteral("Standard");
        auto m = std::make_unique<grid::DataGridModel>(c);
        grid::DataSource s;
        s.db = db;
        s.source = QStringLiteral("SELECT * FROM Causali ORDER BY Id");
        // With batches of 2 and three rows in the first test, the export has to fetch beyond what
        // the grid has loaded.
        m->setBatchSize(2);
        m->open(s);
        return m;
    }

    testsupport::TempDir dir;
    dao::Workspace ws;
    dao::Database db;
    testsupport::FakeLauncher launcher;
    testsupport::ScriptedDialogs script;
};

} // namespace

TEST_F(Esporta, BoundGridWritesEveryRowOfItsSourceInCp1252AndOpensIt)
{
    const double dal = vb::DateSerial(2001, 1, 31).serial();
    db.execute(QStringLiteral("INSERT INTO Causali VALUES (1, ' VER ', 'Versamento è', ?, 1234.5, 'a;b')"),
               {dal});
    db.execute(
        QStringLiteral("INSERT INTO Causali VALUES (2, 'PRE', 'Prelievo €', NULL, NULL, 'riga\r\ndue')"));
    db.execute(QStringLiteral("INSERT INTO Causali VALUES (3, 'X\"Y', NULL, 0, -2, NULL)"));
    auto m = modello();
    EXPECT_EQ(m->rowCount(), 2) << "the grid had read only part of its source";
    grid::DataGrid g;
    g.setModel(m.get());
    g.show();
    EsportaExcel(g, QStringLiteral("Causali"));
    EXPECT_TRUE(script.boxes().empty());
    EXPECT_TRUE(g.isVisible());
    // Cells are trimmed (' VER ' becomes VER) and each line ends in a semicolon. A Null or 0 date
    // and a Null text come out empty, while a Null Importo comes out as 0. The Standard format
    // adds no thousands separator here: 1234.5 is written 1234,5. A semicolon, quote or line break
    // puts the cell in quotes, an inner quote is doubled, and CR LF shrinks to CR. In code page
    // 1252 è and € are the single bytes e8 and 80.
    EXPECT_EQ(file(QStringLiteral("Causali")).toStdString(),
              std::string("Codice;Descrizione;Dal;Importo;Note;\r\n"
                          "VER;Versamento \xe8;31/01/2001;1234,5;\"a;b\";\r\n"
                          "PRE;Prelievo \x80;;0;\"riga\rdue\";\r\n"
                          "\"X\"\"Y\";;;-2;;\r\n"));
    ASSERT_EQ(launcher.calls.size(), 1u);
    EXPECT_EQ(QFileInfo(launcher.calls[0].program).fileName(), QStringLiteral("EXPCausali.csv"));
    // Reading to the end of the source must not move the grid's current row.
    EXPECT_EQ(g.row(), 0);
}

TEST_F(Esporta, NothingToExportSaysSoAndWritesNoFile)
{
    auto m = modello();
    grid::DataGrid g;
    g.setModel(m.get());
    script.answer(forms::vbOK);
    EsportaExcel(g, QStringLiteral("Causali"));
    EXPECT_EQ(script.lastBox().prompt, QStringLiteral("NESSUN DATO DA ESPORTARE"));
    EXPECT_FALSE(QFileInfo::exists(FileEsportazione(QStringLiteral("Causali"))));
    EXPECT_TRUE(launcher.calls.empty());

    grid::TextGrid t;
    // Row 0 is the heading and row 1 stays blank, which counts as nothing to export.
    t.setRows(2);
    t.setCols(2);
    t.setTextMatrix(0, 0, QStringLiteral("Cliente"));
    script.answer(forms::vbOK);
    EsportaFlexExcel(t, QStringLiteral("ChkCli"));
    EXPECT_EQ(script.boxes().size(), 2u);
    EXPECT_FALSE(QFileInfo::exists(FileEsportazione(QStringLiteral("ChkCli"))));

    // A matrix with bounds but no cell filled is treated the same way.
    grid::VariantMatrix a(0, 0, 0, 1);
    script.answer(forms::vbOK);
    EsportaMatriceExcel(g, a, QStringLiteral("GesCambi"));
    EXPECT_EQ(script.boxes().size(), 3u);
    EXPECT_TRUE(launcher.calls.empty());
}

TEST_F(Esporta, TextAndArrayGridsExportTheirCells)
{
    grid::TextGrid t;
    t.setRows(2);
    t.setCols(3);
    t.setTextMatrix(0, 0, QStringLiteral("Cliente"));
    t.setTextMatrix(0, 1, QStringLiteral("Codice"));
    t.setTextMatrix(0, 2, QStringLiteral("Saldo"));
    t.setTextMatrix(1, 0, QStringLiteral("Società Rossi"));
    t.setTextMatrix(1, 2, QStringLiteral("  1.000,00"));
    // A width of 0 hides Codice, so its heading and its cell both drop out of the file.
    t.setColWidth(1, 0);
    EsportaFlexExcel(t, QStringLiteral("EleMovCl"));
    EXPECT_EQ(file(QStringLiteral("EleMovCl")),
              QByteArray("Cliente;Saldo;\r\nSociet\xe0 Rossi;1.000,00;\r\n"));

    grid::VariantMatrix a(1, 1, 1, 2);
    a.at(1, 1) = QStringLiteral("EUR");
    a.at(1, 2) = 1.5;
    std::vector<grid::GridColumn> c(2);
    c[0].caption = QStringLiteral("Valuta");
    c[1].caption = QStringLiteral("Cambio");
    // The model takes the matrix by address, so a has to outlive m. The captions come from c, the
    // values from a.
    grid::ArrayGridModel m(c, &a);
    grid::DataGrid g;
    g.setModel(&m);
    EsportaMatriceExcel(g, a, QStringLiteral("GesCambi"));
    EXPECT_EQ(file(QStringLiteral("GesCambi")), QByteArray("Valuta;Cambio;\r\nEUR;1,5;\r\n"));
    EXPECT_EQ(launcher.calls.size(), 2u);
}

TEST_F(Esporta, AFileThatCannotBeWrittenIsNamedWithTheReason)
{
    db.execute(QStringLiteral("INSERT INTO Causali (Id, Codice) VALUES (1, 'A')"));
    auto m = modello();
    grid::DataGrid g;
    g.setModel(m.get());
    // The prepared folder holds a folder under the file's name: the write itself fails.
    gPathTemp = dir.file(QStringLiteral("temp/"));
    ASSERT_TRUE(QDir().mkpath(gPathTemp + QStringLiteral("EXPCausali.csv")));
    script.answer(forms::vbOK);
    EsportaExcel(g, QStringLiteral("Causali"));
    ASSERT_EQ(script.boxes().size(), 1u);
    EXPECT_TRUE(script.lastBox().prompt.startsWith(QStringLiteral("IMPOSSIBILE SCRIVERE IL FILE")));
    EXPECT_TRUE(script.lastBox().prompt.contains(QStringLiteral("EXPCausali.csv")));
    EXPECT_TRUE(launcher.calls.empty()) << "nothing is opened";
    // Looks in the parent of gPathTemp: no file was written there instead.
    EXPECT_TRUE(QDir(dir.path()).entryList({QStringLiteral("*.csv")}, QDir::Files).isEmpty());
}
