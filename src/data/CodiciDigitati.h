#pragma once
// The codes a save stores as the user typed or chose them in a box (a movement's causal, an
// appointment's intervention, a client's province...). A box's check is no guard for the save: the
// user may get past it, or another operator may delete the code after it. So a save looks up, in its
// own write transaction and just before it writes, the codes it stores in the columns the table of
// references (data/RiferimentiCodici.h) lists with a box's message; a code missing refuses the whole
// save with that message. Only a code the user typed or changed since the row was read is looked up:
// one the row already held (a province deleted since in the code-table editor) never refuses his
// other changes. The write itself looks up again, in its transaction, every such column it stores
// (the guard over shared rows, data/GuardiaLibro.h): this look-up, made first, puts the focus on
// the box whose code is missing.
#include "platform/dao/Dao.h"

#include <QString>
#include <optional>
#include <vector>

namespace nivaro
{

struct CodiceDaControllare {
    const char *colonna; // "Table.Column" the save stores the code in, as the references list it
    dao::Value codice;   // the code as it is stored
    // What the row held in that column when it was read (Null for a row not read, a new one): a code
    // the same as it is not looked up.
    dao::Value letto = dao::Value::null();
    // The row the screen read the code from (0: the code was only typed, or its check read nothing).
    long long identita = 0;
};

struct CodiceAssente {
    int posizione = 0;       // which of the codes given
    QString messaggio;       // the box's message
    bool cancellato = false; // the row the screen read is gone: another operator's deletion, maybe
};

// Inside the save's write transaction: the first code given that its table does not hold (a blank
// or Null code is a box left empty, and a code the row held when read is the user's own no more than
// before: neither is looked up); nothing when all are there. A column the references do not list
// with a message is refused.
std::optional<CodiceAssente> CodiceMancante(const dao::Database &db,
                                            const std::vector<CodiceDaControllare> &codici);

// Whether `codice` is what the row held (`letto`), as the columns compare: trimmed, without regard
// to case, a number as its digits.
bool CodiceGiaTenuto(const dao::Value &codice, const dao::Value &letto);

} // namespace nivaro
