#include "platform/grid/GridExport.h"
#include "platform/grid/ArrayGridModel.h"
#include "platform/grid/GridRoles.h"
#include "platform/grid/TextGrid.h"
#include "platform/vb/Date.h"

#include <QStandardItemModel>
#include <gtest/gtest.h>
#include <memory>

using grid::ColumnKind;

namespace
{

// A bound grid's model as the export sees it: typed values and column kinds only.
std::unique_ptr<QStandardItemModel> modello(const std::vector<std::pair<QString, ColumnKind>> &colonne,
                                            const std::vector<std::vector<vb::Variant>> &righe)
{
    // The model gets its final size first, since QStandardItemModel refuses header and cell data
    // outside its bounds. The rows are indexed unchecked, so a row needs as many values as there
    // are columns.
    auto p = std::make_unique<QStandardItemModel>(static_cast<int>(righe.size()),
                                                  static_cast<int>(colonne.size()));
    QStandardItemModel &m = *p;
    for (size_t c = 0; c < colonne.size(); ++c) {
        m.setHeaderData(int(c), Qt::Horizontal, colonne[c].first);
        // The kind belongs to the column and is stored in its header, next to the heading text.
        m.setHeaderData(int(c), Qt::Horizontal, int(colonne[c].second), grid::ColumnKindRole);
    }
    for (size_t r = 0; r < righe.size(); ++r)
        for (size_t c = 0; c < colonne.size(); ++c) {
            m.setData(m.index(int(r), int(c)), righe[r][c].toString());
            // The typed value goes in beside its display text under a role of its own.
            m.setData(m.index(int(r), int(c)), QVariant::fromValue(righe[r][c]), grid::RawValueRole);
        }
    return p;
}

} // namespace

TEST(GridExport, BoundGridWritesTypedValuesOfTheListedColumns)
{
    const vb::Variant null = vb::Variant::null();
    const auto colonne =
        std::vector<std::pair<QString, ColumnKind>>{{QStringLiteral("Chiave"), ColumnKind::Number},
                                                    {QStringLiteral("Descri\r\nzione"), ColumnKind::Text},
                                                    {QStringLiteral("Data"), ColumnKind::Date},
                                                    {QStringLiteral("Importo"), ColumnKind::Number},
                                                    {QStringLiteral("Attivo"), ColumnKind::Text}};
    // The serial counts whole days, with the time as fraction: adding 0.75 below means 18:00,
    // which rounds up to the next day, 06/03/2024.
    const double giorno = vb::DateSerial(2024, 3, 5).serial();
    // Row 2 is Null beyond its key, row 3 holds the zero date, which exports as blank, and row 4
    // puts a text into a number column.
    const auto righe = std::vector<std::vector<vb::Variant>>{
        {1, QStringLiteral("  Rossi  "), vb::Variant::date(giorno), 1234.5, QStringLiteral("S")},
        {2, null, null, null, null},
        {3, QStringLiteral("a\r\nb"), vb::Variant::date(0), -0.25, QStringLiteral("N")},
        {4, QStringLiteral("x"), vb::Variant::date(giorno + 0.75), QStringLiteral("S"), QString()},
    };
    auto built = modello(colonne, righe);
    // The list holds model column numbers; column 0, the key, is not in it.
    const QList<QStringList> lines = grid::exportBoundLines(*built, {1, 2, 3, 4});
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[0], (QStringList{"Descrizione", "Data", "Importo", "Attivo"}))
        << "the key column is left out";
    EXPECT_EQ(lines[1], (QStringList{"Rossi", "05/03/2024", "1234,5", "S"}));
    EXPECT_EQ(lines[2], (QStringList{"", "", "0", ""})) << "Null: blank, but 0 for a number";
    EXPECT_EQ(lines[3], (QStringList{"a\rb", "", "-0,25", "N"})) << "line feeds go, carriage returns stay";
    // A date with a time rounds to its day; a text in a number column stays text.
    EXPECT_EQ(lines[4], (QStringList{"x", "06/03/2024", "S", ""}));
}

TEST(GridExport, TextGridLeavesOutHiddenColumnsAndLineBreaks)
{
    grid::TextGrid g;
    g.setRows(3);
    g.setCols(3);
    g.setTextMatrix(0, 0, QStringLiteral("Nome"));
    g.setTextMatrix(0, 1, QStringLiteral("Chiave"));
    g.setTextMatrix(0, 2, QStringLiteral("Saldo\r\nfinale"));
    g.setTextMatrix(1, 0, QStringLiteral(" Bianchi "));
    g.setTextMatrix(1, 2, QStringLiteral("   1.234,50"));
    g.setTextMatrix(2, 0, QStringLiteral("Verdi"));
    g.setColWidth(1, 0);
    const QList<QStringList> lines = grid::exportTextLines(g);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], (QStringList{"Nome", "Saldofinale"}));
    EXPECT_EQ(lines[1], (QStringList{"Bianchi", "1.234,50"}));
    // Cell (2,2) was never set and still yields an empty field, which keeps the row as long as the
    // headings.
    EXPECT_EQ(lines[2], (QStringList{"Verdi", ""}));
}

TEST(GridExport, ArrayGridWritesItsCellsByTheArrayBounds)
{
    grid::VariantMatrix a(1, 2, 0, 1);
    a.at(1, 0) = QStringLiteral(" Lunedì ");
    a.at(1, 1) = 2.5;
    a.at(2, 0) = vb::Variant::null();
    const QList<QStringList> lines =
        grid::exportMatrixLines({QStringLiteral("Giorno\r\nsettimana"), "Ore"}, a);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], (QStringList{"Giorno\nsettimana", "Ore"})) << "only the carriage return goes";
    EXPECT_EQ(lines[1], (QStringList{QStringLiteral("Lunedì"), "2,5"}));
    EXPECT_EQ(lines[2], (QStringList{"", ""}));
}
