#pragma once
// Every column of the four files (schema/*.sql) that holds the code of a client, a mandate, a
// product or a product group, beside the tables that own those codes. A deletion takes every row
// that names what it deletes; the rows a deletion leaves on purpose say here why. A test checks the
// list against the schema's columns, so a new column that names a code cannot be forgotten.
#include <QString>
#include <vector>

namespace nivaro
{

enum class CodiceNominato { Cliente, Mandato, Prodotto, Gruppo };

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
};
const std::vector<RiferimentoCodice> &RiferimentiCodici();

// Columns whose names read like a code's but hold something else, with what they hold.
struct ColonnaNonCodice {
    const char *tabella;
    const char *colonna;
    const char *contenuto;
};
const std::vector<ColonnaNonCodice> &ColonneNonCodici();

// Whether a column's name follows the conventions of the columns that hold a client, mandate,
// product or group code (CliCodice, ...Cliente, ...Mandato, ...Prodotto, ...Gruppo, Codice, ...).
bool NomeDaCodice(const QString &colonna);

} // namespace nivaro
