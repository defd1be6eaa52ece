#pragma once
// The raw side of a benchmark: a row read straight from SQLite, every column in the type SQLite
// stores it in (numbers as numbers, texts as texts), as little as any reader of that row must do.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstddef>

namespace bench
{

struct LettiGrezzi {
    long long righe = 0;
    long long interi = 0;
    double numeri = 0;
    std::size_t byte = 0;
};

// Reads every column of the current row in its stored type; a text's bytes are touched once.
inline void leggiRiga(sqlite3_stmt *st, LettiGrezzi &l)
{
    ++l.righe;
    const int colonne = sqlite3_column_count(st);
    for (int i = 0; i < colonne; ++i) {
        switch (sqlite3_column_type(st, i)) {
        case SQLITE_INTEGER:
            l.interi += sqlite3_column_int64(st, i);
            break;
        case SQLITE_FLOAT:
            l.numeri += sqlite3_column_double(st, i);
            break;
        case SQLITE_TEXT: {
            const unsigned char *t = sqlite3_column_text(st, i);
            const int n = sqlite3_column_bytes(st, i);
            l.byte += std::size_t(n) + (n > 0 ? t[n - 1] : 0);
            break;
        }
        case SQLITE_BLOB:
            benchmark::DoNotOptimize(sqlite3_column_blob(st, i));
            l.byte += std::size_t(sqlite3_column_bytes(st, i));
            break;
        default:
            break;
        }
    }
}

// Every row of a prepared statement, its parameters bound; the statement is reset after.
inline void leggiTutto(sqlite3_stmt *st, LettiGrezzi &l)
{
    while (sqlite3_step(st) == SQLITE_ROW)
        leggiRiga(st, l);
    sqlite3_reset(st);
    benchmark::DoNotOptimize(l);
}

} // namespace bench
