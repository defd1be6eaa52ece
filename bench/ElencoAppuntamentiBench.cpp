// The appointment list for all clients over the twelve months of a year, on the heavy book's
// clients (2,000, seed 42, one year of history) with their visit plans, periodic templates,
// pairings and a year of appointments. Its floor: one bare SQLite pass over the same clients,
// templates, appointments and pairings, each row read into strings and written into the work table
// with one prepared insert, in one transaction.
#include "ApriLibro.h"
#include "agenda/engine/ElencoAppuntamenti.h"
#include "platform/dao/Dao.h"
#include "tools/lib/Installazione.h"
#include "tools/lib/Libro.h"

#include <QDate>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>

using namespace nivaro;

namespace
{

class Libro
{
  public:
    Libro()
    {
        // The options have to be final before creaLibroGrande() builds the book from them. They
        // stay in o because the bare benchmark takes its closing date from there.
        o = tools::opzioniLibroPesante(42);
        o.anni = 1;
        o.anniPianoMensile = 0;
        const auto p = tools::creaLibroGrande(tools::cartellaSchemaPredefinita(), m_dir.path(), o);
        bench::apriDaiDati(m_ws, p);
    }
    dao::Workspace &ws() { return m_ws; }
    tools::OpzioniLibro o;

    RichiestaElenco richiesta() const
    {
        // Dates are day numbers counted from 30 December 1899, so 2 stands for 1 January 1900.
        const QDate fine = QDate(1899, 12, 30).addDays(o.dataFine);
        // 364 days back gives 365 days with both ends included: a closing date of 31 December 2023
        // starts on 1 January 2023.
        const QDate inizio = fine.addDays(-364);
        RichiestaElenco r;
        r.dal = {QString::number(inizio.day()), QString::number(inizio.month()),
                 QString::number(inizio.year())};
        r.al = {QString::number(fine.day()), QString::number(fine.month()), QString::number(fine.year())};
        r.mesi.fill(true);
        return r;
    }

  private:
    // Declared before m_ws, so the workspace is destroyed before the directory is removed.
    QTemporaryDir m_dir;
    dao::Workspace m_ws;
};

Libro &libro()
{
    static std::unique_ptr<Libro> l = std::make_unique<Libro>();
    return *l;
}

void BM_CostruisciElenco(benchmark::State &state)
{
    // The first call to libro() builds the book, here and in the bare benchmark ahead of the loop
    // and so outside the timing.
    const dao::Database work = libro().ws().work();
    const RichiestaElenco r = libro().richiesta();
    long long righe = 0;
    for (auto _ : state)
        righe += CostruisciElenco(work, r).numeroRighe;
    state.counters["righe"] = benchmark::Counter(double(righe), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_CostruisciElenco)->Unit(benchmark::kMillisecond);

// These eleven columns open each of the three SELECTs, and passa copies them by position into ?2
// to ?12 of the INSERT. Adding or moving one means changing that statement and the loop bound of
// 11 as well.
const char *const kCliente =
    "c.CliCodice, c.CliRagsoc, c.CliIndirizzo, c.CliLocalita, c.CliCap, c.CliProvincia, "
    "c.CliTelefono, c.CliTelefono1, c.CliTelefono2, c.CliAbbinamento, c.CliUltimaVisita";

void BM_ElencoSQLite(benchmark::State &state)
{
    sqlite3 *db = libro().ws().handle();
    // The same 365 days as richiesta(), so both benchmarks cover one period.
    const long fine = long(libro().o.dataFine), inizio = fine - 364;
    sqlite3_stmt *periodiche = nullptr, *appuntamenti = nullptr, *abbinati = nullptr, *scrivi = nullptr;
    // ?1 picks the month's character in CliVisite. The appointment conditions sit in the ON
    // clause, so a client due that month without a template still yields a row, with NULLs; in the
    // WHERE clause they would remove it.
    sqlite3_prepare_v2(db,
                       (std::string("SELECT ") + kCliente +
                        ", a.ApAzione, a.ApAnno, t.TbaDescrizione, t.TbaColore FROM Clienti c LEFT JOIN "
                        "Appuntamenti a ON a.ApCliente = c.CliCodice AND a.ApData BETWEEN ?2 AND ?3 AND "
                        "a.ApDelete < 'S' LEFT JOIN TabAzioni t ON t.TbaCodice = a.ApAzione "
                        "WHERE substr(c.CliVisite, ?1, 1) = 'S'")
                           .c_str(),
                       -1, &periodiche, nullptr);
    // The upper limit is exclusive, which is why the loop binds fine + 1 to keep the last day.
    sqlite3_prepare_v2(
        db,
        (std::string("SELECT ") + kCliente +
         ", a.ApData, a.ApAzione, a.ApNote, a.ApStato, s.Tipo FROM (Appuntamenti a INNER JOIN "
         "tabStatiApp s ON a.ApStato = s.Codice) INNER JOIN Clienti c ON a.ApCliente = c.CliCodice "
         "WHERE a.ApData >= ?1 AND a.ApData < ?2 AND a.ApDelete < 'S' AND s.Tipo <> 'C'")
            .c_str(),
        -1, &appuntamenti, nullptr);
    sqlite3_prepare_v2(
        db,
        (std::string("SELECT ") + kCliente +
         ", v.AbbCliente FROM Clienti c INNER JOIN AbbVisite v ON c.CliAbbinamento = v.Abbinamento")
            .c_str(),
        -1, &abbinati, nullptr);
    sqlite3_prepare_v2(
        db,
        "INSERT INTO WprtAppunt (PaPrg, PaCodice, PaRagsoc, PaIndirizzo, PaLocalita, PaCap, "
        "PaProvincia, PaTelefono, PaTelefono1, PaTelefono2, PaAbbinamento, PaUltimaVisita, PaTipo, "
        "PaData, PaCauCod, PaCauDescr, PaColore, PaOrigine, PaStato, PaChiuso) VALUES (?1, ?2, ?3, "
        "?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ' ', 0, ' ', ' ', ' ', ' ', ' ', ' ')",
        -1, &scrivi, nullptr);
    long long righe = 0;
    // Reads each row's columns as strings and writes its client part.
    const auto passa = [&](sqlite3_stmt *s) {
        while (sqlite3_step(s) == SQLITE_ROW) {
            ++righe;
            const int colonne = sqlite3_column_count(s);
            for (int k = 0; k < colonne; ++k) {
                if (sqlite3_column_type(s, k) == SQLITE_TEXT)
                    benchmark::DoNotOptimize(
                        QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, k)),
                                          sqlite3_column_bytes(s, k)));
                else
                    benchmark::DoNotOptimize(sqlite3_column_double(s, k));
            }
            // The running number becomes PaPrg. It goes on rising from one iteration to the next,
            // so it does not repeat within a run.
            sqlite3_bind_int64(scrivi, 1, righe);
            // Column 0 goes to parameter 2 and column 10 to parameter 12. The columns after the
            // client part are read above but not written.
            for (int k = 0; k < 11; ++k)
                sqlite3_bind_value(scrivi, k + 2, sqlite3_column_value(s, k));
            sqlite3_step(scrivi);
            // Makes the INSERT ready for the next row; its bindings stay until overwritten, and
            // all twelve are set again each time.
            sqlite3_reset(scrivi);
        }
        // Needed before the next month can be bound, as SQLite rejects bindings on a statement
        // that has not been reset.
        sqlite3_reset(s);
    };
    for (auto _ : state) {
        // The emptying and the inserts share one transaction, so an iteration pays for one commit.
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        // Each iteration starts from an empty work table, otherwise later ones would write into a
        // growing one.
        sqlite3_exec(db, "DELETE FROM WprtAppunt", nullptr, nullptr, nullptr);
        for (int m = 1; m <= 12; ++m) {
            sqlite3_bind_int(periodiche, 1, m);
            // Templates are looked up in the year 1900, one month at a time. January runs from 2
            // to 32: the first of February is day 33, less one. For December, addMonths(1) moves
            // into 1901.
            sqlite3_bind_double(periodiche, 2, double(QDate(1899, 12, 30).daysTo(QDate(1900, m, 1))));
            sqlite3_bind_double(periodiche, 3,
                                double(QDate(1899, 12, 30).daysTo(QDate(1900, m, 1).addMonths(1))) - 1);
            passa(periodiche);
        }
        sqlite3_bind_double(appuntamenti, 1, double(inizio));
        sqlite3_bind_double(appuntamenti, 2, double(fine + 1));
        passa(appuntamenti);
        passa(abbinati);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    for (sqlite3_stmt *s : {periodiche, appuntamenti, abbinati, scrivi})
        sqlite3_finalize(s);
    state.counters["righe"] = benchmark::Counter(double(righe), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ElencoSQLite)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
