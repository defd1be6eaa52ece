#pragma once
// Every table of the four files by what its rows are to those who share them, where the files are
// opened (data/DataBase.cpp): a table added to a schema script is classed here, and lands where
// its class says.
#include <QString>
#include <vector>

namespace nivaro
{

enum class RuoloTabella {
    Libro,  // the book: shared by every operator and every copy of the program
    Stato,  // an operator's results kept between runs: shared by every copy of the program he runs
    Lavoro, // emptied and refilled by one screen for its own job: each running copy has its own
};

struct ClasseTabella {
    QString schema; // the script that defines it ("WorkDV.sql", ...), which names its file
    QString nome;
    RuoloTabella ruolo;
};

// Every table of the four schema scripts. The work tables (Lavoro) are made, empty, in each
// running copy's own work file when it starts, wherever the scripts put them; that file comes
// before the others in the order names resolve in, so the work tables an older file still holds
// are never reached.
const std::vector<ClasseTabella> &ClassiTabelle();

} // namespace nivaro
