#pragma once
// Every column of the four files (schema/*.sql) that holds the code of another table's row (a
// client, a mandate, a product, a group, or a code of a code table: a province, a causal, a
// currency...), beside the tables that own those codes. A deletion takes every row that names what
// it deletes; the rows a deletion leaves on purpose say here why. Every write that stores such a
// code from a box, one the row did not hold, has it looked up in its own transaction and is refused
// with the box's message given here (data/GuardiaLibro.h). A test checks the list against the schema's
// columns, so a new column that names a code cannot be forgotten.
#include <QString>
#include <vector>

namespace nivaro
{

enum class CodiceNominato {
    Cliente,
    Mandato,
    Prodotto,
    Gruppo,
    Provincia,
    Valuta,
    Relazione,
    Riconoscimento,
    Referenza,
    Attivita,
    Causale,
    Categoria,
    TipoMandato,
    ClasseRischio,
    TipoPrelievo,
    Modalita,
    Percorso,
    Intervento,
    StatoAppuntamento,
};

// The kind's name in a message ("provincia").
const char *NomeCodice(CodiceNominato codice);

// The table and column that own the codes of one kind: a code is there while that row is. A code
// some rows still carry (a product's group) is still named by them, and what hangs on it stays.
struct ProprietarioCodice {
    CodiceNominato codice;
    const char *tabella;
    const char *colonna;
    const char *portatore = nullptr; // the table whose rows carry the code, and its column
    const char *colonnaPortatore = nullptr;
};
const std::vector<ProprietarioCodice> &ProprietariCodici();

struct RiferimentoCodice {
    const char *tabella;
    const char *colonna;
    CodiceNominato codice;
    // What stands before the code in the column: a group's limits row is keyed "   " and the group.
    const char *prefisso;
    // Null: a deletion of the code takes the row. Otherwise why the row may outlive the code.
    const char *lasciato;
    // The message of the box the code is typed or chosen in: a write storing a code the user typed
    // or changed looks it up in its transaction and refuses with it. Null: see `senzaControllo`.
    const char *messaggio = nullptr;
    // Of a code-table code no write looks up: why (a fixed list of the box, a copy the program
    // makes, a code found in the write's transaction as its parent...).
    const char *senzaControllo = nullptr;
};
const std::vector<RiferimentoCodice> &RiferimentiCodici();

// The reference of "Table.Column", or null when the list has none.
const RiferimentoCodice *RiferimentoDi(const QString &colonna);
// The owner of a kind's codes.
const ProprietarioCodice &ProprietarioDi(CodiceNominato codice);
// Whether the reason a row outlives its code says it is only a copy (a work table, a list rebuilt
// from the book, another program's table): such rows are not counted as uses of the code.
bool SoloCopia(const RiferimentoCodice &r);

// Columns whose names read like a code's but hold something else, with what they hold.
struct ColonnaNonCodice {
    const char *tabella;
    const char *colonna;
    const char *contenuto;
};
const std::vector<ColonnaNonCodice> &ColonneNonCodici();

// Whether a column's name follows the conventions of the columns that hold a client, mandate,
// product or group code (CliCodice, ...Cliente, ...Mandato, ...Prodotto, ...Gruppo, Codice, ...)
// or a code table's (...Provincia, ...Causale, ...Moneta, ...Categoria, ...Tipo, ...Stato, ...).
bool NomeDaCodice(const QString &colonna);

} // namespace nivaro
