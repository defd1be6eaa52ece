/*
 * Saves the column widths of text and data grids in the table LayOutCol and loads them into other
 * grids, one row for each key. The cases set widths, save them, read the stored fields through
 * larghezza, then load them into a fresh grid and compare. They also fix what must not change: a
 * column without a usable stored width, one the user may not size, and the other split of a data
 * grid.
 */
#include "ui/LayoutColonne.h"
#include "data/AmbienteDati.h"
#include "platform/grid/ArrayGridModel.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/TextGrid.h"

using namespace nivaro;

namespace
{

class LayoutColonne : public testdati::AmbienteDati
{
  protected:
    // The key is field 0, so column n is in field n + 1. An empty Variant means that the key has
    // no row.
    vb::Variant larghezza(const QString &chiave, int col)
    {
        dao::Recordset rs =
            gDbDati.openRecordset(QStringLiteral("SELECT * FROM LayOutCol WHERE LcChiave = ?"),
                                  dao::RecordsetType::Snapshot, {chiave});
        return rs.eof() ? vb::Variant() : rs.field(col + 1);
    }
    long long righe() { return conta(QStringLiteral("SELECT COUNT(*) FROM LayOutCol")); }
};

// The widths differ, 1000 + i, so that a width left alone can be told from its neighbours: column
// 2 starts at 1002.
std::vector<grid::GridColumn> colonne(int n)
{
    std::vector<grid::GridColumn> c(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        c[static_cast<size_t>(i)].caption = QStringLiteral("C%1").arg(i);
        c[static_cast<size_t>(i)].width = 1000 + i;
    }
    return c;
}

} // namespace

TEST_F(LayoutColonne, TextGridFirstUseThenSavedWidthsComeBack)
{
    apri();
    grid::TextGrid g;
    g.setCols(4);
    g.setColWidth(0, 500);
    CaricaLayoutFlex(g, QStringLiteral("ChkCli"), 0);
    EXPECT_EQ(g.ColWidth(0), 500) << "no row yet: the grid stays as designed";
    EXPECT_EQ(righe(), 0);

    g.setColWidth(1, 2000);
    g.setColWidth(3, 1234);
    SalvaLayoutFlex(g, QStringLiteral("ChkCli"), 0);
    EXPECT_EQ(righe(), 1);
    EXPECT_EQ(larghezza(QStringLiteral("ChkCli"), 1).toLong(), 2000);

    // Hidden, then saved: the column keeps the width saved before.
    g.setColWidth(1, 0);
    SalvaLayoutFlex(g, QStringLiteral("ChkCli"), 0);
    EXPECT_EQ(larghezza(QStringLiteral("ChkCli"), 1).toLong(), 2000);
    // The second save rewrote the row of this key instead of adding another.
    EXPECT_EQ(righe(), 1);

    grid::TextGrid nuova;
    nuova.setCols(4);
    nuova.setColWidth(2, 777);
    // Two stored values that give no width, to show that loading skips them one by one and still
    // takes Col0 and Col1.
    esegui(QStringLiteral("UPDATE LayOutCol SET Col2 = 0, Col3 = NULL"));
    CaricaLayoutFlex(nuova, QStringLiteral("ChkCli"), 0);
    EXPECT_EQ(nuova.ColWidth(0), 500);
    EXPECT_EQ(nuova.ColWidth(1), 2000);
    EXPECT_EQ(nuova.ColWidth(2), 777) << "a stored 0 keeps the designed width";
    // 960 is the width of a text grid's column that nobody has set.
    EXPECT_EQ(nuova.ColWidth(3), 960) << "so does a Null";

    // lastCol limits the columns read.
    grid::TextGrid parziale;
    parziale.setCols(4);
    CaricaLayoutFlex(parziale, QStringLiteral("ChkCli"), 0 + 1);
    EXPECT_EQ(parziale.ColWidth(1), 2000);
    EXPECT_EQ(parziale.ColWidth(3), 960);
}

// A column widened only so that its figures read whole keeps, in the saved layout, the width the
// screen or the user gave it: the next list, with smaller figures, opens as the user left it.
TEST_F(LayoutColonne, TextGridSavesTheGivenWidthNotTheOneWidenedForFigures)
{
    apri();
    const QString cifra = QStringLiteral("-9.999.999.999,99");
    struct Caso {
        const char *nome;
        bool salvata;    // a width saved before, loaded over the designed one
        bool primaCifre; // the figures come before the layout is loaded
    };
    const Caso casi[] = {{"designed, figures after", false, false},
                         {"saved, figures after", true, false},
                         {"saved, figures before", true, true}};
    for (const Caso &k : casi) {
        SCOPED_TRACE(k.nome);
        // Each case starts without a row, or the width saved by the one before would be loaded.
        esegui(QStringLiteral("DELETE FROM LayOutCol"));
        if (k.salvata)
            esegui(QStringLiteral("INSERT INTO LayOutCol (LcChiave, Col1) VALUES ('EleVisit', 600)"));
        grid::TextGrid g;
        g.setRows(3);
        g.setCols(3);
        g.setColWidth(1, 500);
        // The figures widen column 1 by themselves, without a call to setColWidth.
        const auto cifre = [&] {
            for (int r = 0; r < 3; ++r)
                g.setTextMatrix(r, 1, cifra);
        };
        if (k.primaCifre) cifre();
        CaricaLayoutFlex(g, QStringLiteral("EleVisit"), 0);
        if (!k.primaCifre) cifre();
        EXPECT_GT(g.ColWidth(1), 600) << "shown whole";
        SalvaLayoutFlex(g, QStringLiteral("EleVisit"), 0);
        // The widened width never reaches the table: 600 returns where it had been saved, else the
        // designed 500.
        EXPECT_EQ(larghezza(QStringLiteral("EleVisit"), 1).toLong(), k.salvata ? 600 : 500);
    }
}

TEST_F(LayoutColonne, DataGridKeepsUnsizableColumnsAndUsesTheSplitAsked)
{
    apri();
    auto cols = colonne(3);
    cols[2].allowSizing = false;
    grid::VariantMatrix vuota;
    grid::ArrayGridModel m(cols, &vuota);
    grid::DataGrid g;
    g.setModel(&m);
    // Column 0 is in the first split, columns 1 and 2 in the second.
    g.setSplits({{0}, {1, 2}});
    // Split 1 does not show column 0 but still holds a width for it, which is saved with the
    // others.
    g.setColumnWidth(0, 1500, 1);
    g.setColumnWidth(1, 2500, 1);
    g.setColumnWidth(2, 3500, 1);
    SalvaLayoutTdb(g, QStringLiteral("tdbgAgenda"), 1);
    EXPECT_EQ(larghezza(QStringLiteral("tdbgAgenda"), 0).toLong(), 1500);
    EXPECT_EQ(larghezza(QStringLiteral("tdbgAgenda"), 2).toLong(), 3500) << "every column is saved";

    grid::DataGrid altra;
    altra.setModel(&m);
    altra.setSplits({{0}, {1, 2}});
    CaricaLayoutTdb(altra, QStringLiteral("tdbgAgenda"), 1);
    EXPECT_EQ(altra.columnWidth(1, 1), 2500);
    // 3500 was stored for it, yet it stays at the model's 1000 + 2.
    EXPECT_EQ(altra.columnWidth(2, 1), 1002) << "a column the user may not size keeps its width";
    EXPECT_EQ(altra.columnWidth(1, 0), 1001) << "the other split is untouched";

    // The row does not remember its split: widths saved from split 1 load into split 0.
    CaricaLayoutTdb(altra, QStringLiteral("tdbgAgenda"), 0);
    EXPECT_EQ(altra.columnWidth(0, 0), 1500);
}

TEST_F(LayoutColonne, AGridWiderThanTheTableRaisesOnSaveAndWritesNothing)
{
    apri();
    grid::TextGrid g;
    g.setCols(130);
    EXPECT_THROW(SalvaLayoutFlex(g, QStringLiteral("Largo"), 0), dao::Error);
    EXPECT_EQ(righe(), 0);
    // Loading ignores the missing fields.
    SalvaLayoutFlex(g, QStringLiteral("Giusto"), 126);
    grid::TextGrid h;
    h.setCols(130);
    h.setColWidth(128, 50);
    CaricaLayoutFlex(h, QStringLiteral("Giusto"), 0);
    EXPECT_EQ(h.ColWidth(0), 960);
    EXPECT_EQ(h.ColWidth(128), 50);
}

TEST_F(LayoutColonne, AMissingTableLeavesTheGridAndSavesNothing)
{
    apri();
    gDbDati.execute(QStringLiteral("DROP TABLE LayOutCol"));
    grid::TextGrid g;
    g.setCols(2);
    g.setColWidth(1, 1700);
    // Without the table both calls return quietly, unlike the grid that is too wide, whose save
    // throws.
    EXPECT_NO_THROW(CaricaLayoutFlex(g, QStringLiteral("ChkCli"), 0));
    EXPECT_NO_THROW(SalvaLayoutFlex(g, QStringLiteral("ChkCli"), 0));
    EXPECT_EQ(g.ColWidth(1), 1700);
}
