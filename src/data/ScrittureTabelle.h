#pragma once
// Every place of the program that writes a book or state table (see ClassiTabelle), with how it
// notices another operator who wrote the same rows meanwhile. A test reads the sources and fails on
// a write this list does not name, so a new write has to say here how it keeps the other
// operator's rows. The scan reads the usual shapes of a write only (not lower-case SQL, quoted
// names, a recordset opened through a helper, a new caller of a write helper...): what proves the
// claim is the guard over shared rows (data/GuardiaLibro.h), which sees every row any statement
// writes in a transaction, whatever its route, and refuses those the transaction did not read again.
#include <vector>

namespace nivaro
{

enum class OperazioneScrittura {
    Inserisce, // INSERT / REPLACE, a recordset's addNew
    Modifica,  // UPDATE, a recordset's edit
    Cancella,  // DELETE, a recordset's remove
    Griglia,   // the edits of a grid bound to the table (cells, new row, deleted row)
};

// What identity each write checks (a row deleted and created again under its code is another row:
// data/IdentitaRighe.h): RecordLetto compares the rows' identities with those loaded, besides their
// values; the parents a Genitore write (or any other) writes under are found by the identity the
// screen loaded (RigaEsiste with it, a RecordLetto of the parent, dao_genitore_letto), which the
// guard over shared rows requires, except the finds by code alone GenitoriPerCodice lists.
enum class Avvedimento {
    RecordLetto,    // the save's transaction compares the rows the screen read (RecordLetto or its like)
    Genitore,       // the client, mandate or product the rows hang on must still be there, in the transaction
    ChiaveNuova,    // an insert of a key nobody else has: a taken key is refused, nothing is overwritten
    LavoroInBlocco, // a bulk job in its own transaction, on rows it reads and writes at once
    NessunoServe,   // no other operator's rows can be met: the note says why
};

struct ScritturaTabella {
    const char *file;    // the source, from the repository's root ("src/clients/engine/Gruppi.cpp")
    const char *tabella; // as ClassiTabelle names it; "*" for a recordset or a name the code composes
    OperazioneScrittura operazione;
    Avvedimento avvedimento;
    const char *nota; // the routine or screen, and how (or why not) it meets another operator
    // The name of the dao::ScritturaDichiarata the write runs in, for a bulk job or a write no
    // other operator can meet (LavoroInBlocco, NessunoServe): inside it the guard over shared rows
    // (data/GuardiaLibro.h) lets it through. Every other write in a transaction is refused unless
    // it read its rows again; a test checks that each name the sources declare is here.
    const char *dichiarata = nullptr;
    // The codes a write stores in the columns the table of references (data/RiferimentiCodici.h)
    // lists with a box's message are looked up by the write itself, in its transaction, whatever
    // its route (the guard over shared rows: data/GuardiaLibro.h): no write names them here.
};

const std::vector<ScritturaTabella> &ScrittureTabelle();

// A parent found by its code alone (RigaEsistePerCodice), which the guard over shared rows accepts
// for the rows written under it because the find names itself here; a test checks each name the
// sources give is here and each one here is given where it says.
struct GenitorePerCodice {
    const char *file;   // from the repository's root
    const char *nome;   // the name the find gives
    const char *perche; // why the code alone is taken as the parent there
};

const std::vector<GenitorePerCodice> &GenitoriPerCodice();

} // namespace nivaro
