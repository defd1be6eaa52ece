// Two operators on a table shown in a data grid, as two processes: a row the other operator deleted
// and made again under the same key, with the same values, is not the row the grid read. An edit
// of it is refused as for a deleted row, a deletion leaves his row alone; alone, edits and
// deletions go through as they always did.
#include "platform/dao/Dao.h"
#include "platform/dao/Identita.h"
#include "platform/grid/DataGridModel.h"
#include "support/AltroOperatore.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using grid::DataGridModel;

namespace
{

std::vector<grid::GridColumn> colonne()
{
    std::vector<grid::GridColumn> c(3);
    const char *nomi[] = {"Codice", "Descrizione", "Importo"};
    for (size_t i = 0; i < c.size(); ++i) {
        c[i].caption = QString::fromLatin1(nomi[i]);
        c[i].field = c[i].caption;
        c[i].editable = i > 0;
    }
    return c;
}

// What the hook heard.
struct Conflitto {
    DataGridModel::RowConflict conflitto;
    bool proprio;
};

} // namespace

TEST(DataGridDueOperatori, UnaRigaRifattaSottoLaStessaChiaveNonELaRigaLetta)
{
    testsupport::TempDir dir;
    const QString path = dir.file(QStringLiteral("libro.mdb"));
    {
        dao::Workspace::createDatabase(path);
        dao::Workspace ws;
        dao::Database db = ws.open(dao::Role::Dati, path);
        db.execute(QStringLiteral("CREATE TABLE Prodotti (Codice INTEGER NOT NULL, Descrizione TEXT(20), "
                                  "Importo REAL)"));
        db.execute(QStringLiteral("CREATE UNIQUE INDEX Prodotti_primaria ON Prodotti(Codice)"));
        dao::garantisciIdentita(db, {QStringLiteral("Prodotti")});
    }
    // The other operator deletes product 2 and makes it again, just as it was.
    const auto rifaIl2 = [](dao::Workspace &ws) {
        dao::Transaction t(ws);
        const dao::Database d = ws.database(dao::Role::Dati);
        d.execute(QStringLiteral("DELETE FROM Prodotti WHERE Codice = 2"));
        d.execute(QStringLiteral("INSERT INTO Prodotti VALUES (2, 'Prodotto 2', 200)"));
        t.commit();
    };
    testsupport::AltroOperatore altro([path](dao::Workspace &ws) { ws.open(dao::Role::Dati, path); },
                                      {rifaIl2});

    dao::Workspace ws;
    dao::Database db = ws.open(dao::Role::Dati, path);
    const auto riga2 = [&]() -> std::optional<std::vector<vb::Variant>> {
        return db.firstRow(QStringLiteral("SELECT rowid, Descrizione FROM Prodotti WHERE Codice = 2"));
    };
    const auto righe = [&] {
        return db.firstRow(QStringLiteral("SELECT COUNT(*) FROM Prodotti"))->front().toLong();
    };

    struct Caso {
        const char *nome;
        bool query;    // the grid reads a SELECT and writes the table, as the screens' grids do
        bool cancella; // the user deletes product 2, else types a new description for it
        bool rifatta;  // the other operator makes product 2 again after the grid read it
        // Expected: the write done, what the hook heard, product 2's description after, rows after.
        bool fatto;
        std::optional<DataGridModel::RowConflict> conflitto;
        const char *descrizione;
        long righeDopo;
    };
    const DataGridModel::RowConflict cancellata = DataGridModel::RowConflict::Deleted;
    for (const Caso &k : {
             Caso{"edit, alone", false, false, false, true, std::nullopt, "Nuova", 3},
             Caso{"edit, alone, query", true, false, false, true, std::nullopt, "Nuova", 3},
             Caso{"deletion, alone", false, true, false, true, std::nullopt, nullptr, 2},
             Caso{"deletion, alone, query", true, true, false, true, std::nullopt, nullptr, 2},
             Caso{"edit of a row made again", false, false, true, false, cancellata, "Prodotto 2", 3},
             Caso{"edit of a row made again, query", true, false, true, false, cancellata, "Prodotto 2", 3},
             Caso{"deletion of a row made again", false, true, true, true, std::nullopt, "Prodotto 2", 3},
             Caso{"deletion of a row made again, query", true, true, true, true, std::nullopt, "Prodotto 2",
                  3},
         }) {
        SCOPED_TRACE(k.nome);
        {
            dao::Transaction t(ws);
            db.execute(QStringLiteral("DELETE FROM Prodotti"));
            for (int i = 1; i <= 3; ++i)
                db.execute(QStringLiteral("INSERT INTO Prodotti VALUES (?, ?, ?)"),
                           {i, QStringLiteral("Prodotto %1").arg(i), 100.0 * i});
            t.commit();
        }
        DataGridModel m(colonne());
        grid::DataSource s;
        s.db = db;
        if (k.query) {
            s.source = QStringLiteral("SELECT Codice, Descrizione, Importo FROM Prodotti ORDER BY Codice");
            s.writeTable = QStringLiteral("Prodotti");
        } else {
            s.source = QStringLiteral("Prodotti");
            s.index = QStringLiteral("Prodotti_primaria");
        }
        s.keyFields = {QStringLiteral("Codice")};
        m.open(s);
        ASSERT_EQ(m.value(1, 0).toLong(), 2);
        std::vector<Conflitto> sentiti;
        m.setConflictHook([&](int, DataGridModel::RowConflict c, bool, bool proprio) {
            sentiti.push_back({c, proprio});
            return false;
        });
        const long long letta = riga2()->front().toLong();
        if (k.rifatta) {
            ASSERT_EQ(altro.eseguiInPausa(0), QString());
            ASSERT_NE(riga2()->front().toLong(), letta);
        }

        const bool fatto = k.cancella ? m.deleteRow(1) : m.setData(m.index(1, 1), QStringLiteral("Nuova"));
        EXPECT_EQ(fatto, k.fatto);
        EXPECT_EQ(sentiti.size(), k.conflitto ? 1u : 0u);
        if (k.conflitto && !sentiti.empty()) {
            EXPECT_EQ(sentiti[0].conflitto, *k.conflitto);
            EXPECT_FALSE(sentiti[0].proprio);
        }
        const auto dopo = riga2();
        EXPECT_EQ(dopo.has_value(), k.descrizione != nullptr);
        if (dopo && k.descrizione) {
            EXPECT_EQ((*dopo)[1].toString(), QString::fromLatin1(k.descrizione));
        }
        EXPECT_EQ(righe(), k.righeDopo);
    }
}
