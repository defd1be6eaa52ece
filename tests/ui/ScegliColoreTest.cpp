/*
 * Checks the colour choice together with the table that keeps the user's custom colours.
 * ScegliColore reaches the table only through the hooks given to ImpostaAperturaColori, loads 64
 * bytes into the dialog's 16 custom colours, and on acceptance writes them back and returns the
 * chosen colour as a decimal number in text. The fixture builds fresh databases for each test and
 * counts how often the table is opened and closed. The custom colours are also held in a global,
 * gColoriPersonali, which outlives a single test.
 */
#include "ui/ScegliColore.h"
#include "common/Globali.h"
#include "support/CartellaSorgenti.h"

#include "platform/dao/Dao.h"
#include "support/QStringPrinter.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"

#include <QColorDialog>
#include <gtest/gtest.h>

using namespace nivaro;

namespace
{

class ScegliColoreTest : public ::testing::Test
{
  protected:
    // Members are destroyed in reverse order, so the recordset goes before the workspace and the
    // workspace before the folder holding its files.
    testsupport::TempDir dir;
    testsupport::ScriptedDialogs dialogs;
    dao::Workspace ws;
    std::optional<dao::Recordset> colori;
    int opened = 0, closed = 0;

    void SetUp() override
    {
        dao::Workspace::createDatabase(dir.file(QStringLiteral("WorkDV.mdb")));
        dao::Workspace::createDatabase(dir.file(QStringLiteral("DezuVU.mdb")));
        ws.openWork(dir.file(QStringLiteral("WorkDV.mdb")));
        ws.attach(dao::Role::Dati, dir.file(QStringLiteral("DezuVU.mdb")));
        ws.dati().createTable(QStringLiteral("Colori"),
                              QStringLiteral(NIVARO_SOURCE_DIR "/schema/DezuVU.sql"));
        // The three hooks open the table, close it, and run the saving inside a transaction. They
        // capture the fixture, which is why TearDown must replace them with empty ones.
        ImpostaAperturaColori({[this] {
                                   ++opened;
                                   colori = ws.dati().openRecordset(QStringLiteral("Colori"));
                                   // The caller gets a bare pointer into the optional, valid only
                                   // until the closing hook resets it.
                                   return &*colori;
                               },
                               [this] {
                                   ++closed;
                                   colori.reset();
                               },
                               [this](const std::function<void()> &body) {
                                   dao::Transaction t(ws);
                                   body();
                                   t.commit();
                               }});
    }
    void TearDown() override { ImpostaAperturaColori({}); }

    std::vector<std::pair<long long, long long>> rows()
    {
        std::vector<std::pair<long long, long long>> out;
        dao::Recordset rs =
            ws.dati().openRecordset(QStringLiteral("SELECT ColInd, ColRgb FROM Colori ORDER BY ColInd"),
                                    dao::RecordsetType::Snapshot);
        for (; !rs.eof(); rs.moveNext())
            out.emplace_back(rs.field(0).toLong(), rs.field(1).toLong());
        return out;
    }
    // The user picks a colour and sets custom colour k.
    void userPicks(QColor colour, int k, QColor custom)
    {
        // Captured by value because the handler runs later, after userPicks has returned.
        dialogs.onModal(QStringLiteral("QColorDialog"), [=](QDialog &d) {
            auto &dialog = static_cast<QColorDialog &>(d);
            dialog.setCurrentColor(colour);
            QColorDialog::setCustomColor(k, custom);
            return int(QDialog::Accepted);
        });
    }
};

TEST_F(ScegliColoreTest, EmptyTableGetsAll64RowsAndTheColourNumber)
{
    userPicks(QColor(255, 0, 0), 2, QColor(10, 20, 30));
    EXPECT_EQ(ScegliColore(nullptr), QStringLiteral("255"));
    const auto stored = rows();
    ASSERT_EQ(stored.size(), 64u);
    for (long long i = 0; i < 64; ++i) {
        // Each custom colour takes four bytes, so number 2 starts at 4 * 2 = 8: red in 8, green in
        // 9, blue in 10, and 11 stays zero.
        const long long expected = i == 8 ? 10 : i == 9 ? 20 : i == 10 ? 30 : 0;
        EXPECT_EQ(stored[i], std::make_pair(i, expected)) << i;
    }
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(closed, 1);

    userPicks(QColor(0, 0, 255), 15, QColor(1, 2, 3));
    // Red is the lowest byte and blue the third: 255 * 65536 = 16711680, whereas pure red above is
    // just 255.
    EXPECT_EQ(ScegliColore(nullptr), QStringLiteral("16711680"));
    EXPECT_EQ(rows().size(), 64u) << "existing rows are edited, not added";
}

TEST_F(ScegliColoreTest, StoredColoursReachTheDialogAndRoundTrip)
{
    std::array<std::uint8_t, 64> bytes{};
    for (int i = 0; i < 64; ++i)
        bytes[i] = static_cast<std::uint8_t>(i % 4 == 3 ? 0 : 200 - i);
    {
        dao::Transaction t(ws);
        dao::Recordset rs = ws.dati().openRecordset(QStringLiteral("Colori"));
        SalvaColori(rs, bytes);
        t.commit();
    }
    dialogs.onModal(QStringLiteral("QColorDialog"), [&](QDialog &) {
        for (int k = 0; k < 16; ++k)
            EXPECT_EQ(QColorDialog::customColor(k), QColor(bytes[4 * k], bytes[4 * k + 1], bytes[4 * k + 2]))
                << k;
        return int(QDialog::Accepted);
    });
    EXPECT_EQ(ScegliColore(nullptr), QStringLiteral("0"));
    EXPECT_EQ(gColoriPersonali, bytes);
    std::array<std::uint8_t, 64> back{};
    dao::Recordset rs = ws.dati().openRecordset(QStringLiteral("Colori"));
    CaricaColori(rs, back);
    EXPECT_EQ(back, bytes);
}

TEST_F(ScegliColoreTest, CancelSavesNothing)
{
    dialogs.onModal(QStringLiteral("QColorDialog"), [](QDialog &) {
        QColorDialog::setCustomColor(0, QColor(9, 9, 9));
        return int(QDialog::Rejected);
    });
    // An empty text means cancelled, which keeps it apart from "0", the answer for black.
    EXPECT_EQ(ScegliColore(nullptr), QString());
    EXPECT_TRUE(rows().empty());
    EXPECT_EQ(closed, 1);
}

TEST_F(ScegliColoreTest, UnopenedTableStillShowsBlackColours)
{
    // The opening hook gives no table: nothing may then be closed or saved, and the 7s put in the
    // global must not show up as colours.
    ImpostaAperturaColori({[] { return nullptr; }, [] { ADD_FAILURE() << "nothing to close"; }, {}});
    gColoriPersonali.fill(7);
    dialogs.onModal(QStringLiteral("QColorDialog"), [](QDialog &) {
        for (int k = 0; k < 16; ++k)
            EXPECT_EQ(QColorDialog::customColor(k), QColor(0, 0, 0));
        return int(QDialog::Accepted);
    });
    EXPECT_EQ(ScegliColore(nullptr), QStringLiteral("0"));
    EXPECT_TRUE(rows().empty());
}

} // namespace
