#pragma once
// A save called the way its editor calls it: the rows the editor showed, read when it showed them,
// compared again inside the write's own transaction. A routine that writes shared rows is only
// ever handed that transaction by its screen; a test that drives the routine alone does the same.
#include "data/RecordLetto.h"
#include "platform/dao/Workspace.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace testsupport
{

// The record of `tabella` whose `colonna` holds `chiave`, as an editor reads it when it shows it
// (no row: the code is new).
inline nivaro::RecordLetto Letto(const dao::Database &db, const QString &tabella, const QString &colonna,
                                 const dao::Value &chiave)
{
    return nivaro::RecordLetto::leggi(db, tabella, {colonna}, {chiave});
}

// Runs `scrivi` in one transaction that first finds every record of `letti` as it was read; a
// dao::Error from `scrivi` undoes the transaction and goes on to the caller.
inline void ScriviComeLetti(const dao::Database &db, const std::vector<nivaro::RecordLetto> &letti,
                            const std::function<void()> &scrivi)
{
    dao::Transaction t(db);
    for (const nivaro::RecordLetto &r : letti)
        EXPECT_EQ(r.controlla(db).stato, nivaro::RecordLetto::Stato::Invariato);
    scrivi();
    t.commit();
}

} // namespace testsupport
