#pragma once
// The codes a save stores as the user typed them in a box (a movement's causal, an appointment's
// intervention, a price's product...). A box's check is no guard for the save: the user may get
// past it, or another operator may delete the code after it. So every save that stores such a code
// names here, under its own name, the codes it stores, the table that holds each and the message
// its box gives for a code that is not there; the save looks them up in its own write transaction
// (CodiceMancante), just before it writes, and a code missing refuses the whole save. The list of
// writes (data/ScrittureTabelle.h) names the check each write runs; a test holds the sources to both.
#include "platform/dao/Dao.h"

#include <QString>
#include <optional>
#include <vector>

namespace nivaro
{

struct CodiceDigitato {
    const char *scrittura; // the save's name, as its source gives it to CodiceMancante
    const char *tabella;   // the table that holds the code, and its column
    const char *colonna;
    const char *scritto;   // "Table.Column" the save stores the code in
    const char *messaggio; // the box's own message
};
const std::vector<CodiceDigitato> &CodiciDigitati();

// The codes of one save, in the order the list gives them for it. `identita` is the row the screen
// read the code from (0: the code was only typed, or its check read nothing of the row).
struct CodiceDaControllare {
    dao::Value codice;
    long long identita = 0;
};

struct CodiceAssente {
    int posizione = 0;       // which of the codes given
    QString messaggio;       // the box's message
    bool cancellato = false; // the row the screen read is gone: another operator's deletion, maybe
};

// Inside the save's write transaction: the first code of `scrittura` that its table does not hold
// (a blank or Null code is a box left empty, not looked up); nothing when all are there. A save
// whose name the list does not know, or given another number of codes, is refused.
std::optional<CodiceAssente> CodiceMancante(const dao::Database &db, const char *scrittura,
                                            const std::vector<CodiceDaControllare> &codici);

} // namespace nivaro
