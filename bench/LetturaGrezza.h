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
// Each column is fetched once and read through its value: asking the statement for the type and
// then for the value costs two lookups of the column, which a reader need not pay.
inline void leggiRiga(sqlite3_stmt *st, LettiGrezzi &l)
{
    ++l.righe;
    const int colonne = sqlite3_column_count(st);
    for (int i = 0; i < colonne; ++i) {
        sqlite3_value *v = sqlite3_column_value(st, i);
        switch (sqlite3_value_type(v)) {
        case SQLITE_INTEGER:
            l.interi += sqlite3_value_int64(v);
            break;
        case SQLITE_FLOAT:
            l.numeri += sqlite3_value_double(v);
            break;
        case SQLITE_TEXT: {
            const unsigned char *t = sqlite3_value_text(v);
            const int n = sqlite3_value_bytes(v);
            l.byte += std::size_t(n) + (n > 0 ? t[n - 1] : 0);
            break;
        }
        case SQLITE_BLOB:
            benchmark::DoNotOptimize(sqlite3_value_blob(v));
            l.byte += std::size_t(sqlite3_value_bytes(v));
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
