// The per-client work must not grow with the book: every statement the data layer and the engines
// run for one client is planned without a full scan of a table that grows with the book.
#include "support/Libro.h"

#include "data/CambioValuta.h"
#include "data/DateMovimenti.h"
#include "data/RicercheBrevi.h"
#include "data/Transitorio.h"
#include "valuation/RateoCedola.h"
#include "valuation/SaldoCliente.h"
#include "valuation/TirCliente.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QRegularExpression>
#include <QSet>

using namespace nivaro;
using namespace testsupport;

namespace
{

// The statements a connection runs, by their text, as they start.
class Registro
{
  public:
    // The trace holds the address of this object, so the object must stay where it is until its
    // destructor runs. A connection has one trace callback at a time, so a second Registro on the
    // same connection would take over from the first.
    explicit Registro(sqlite3 *db) : m_db(db)
    {
        sqlite3_trace_v2(db, SQLITE_TRACE_STMT, &Registro::traccia, this);
    }
    // An empty mask and a null callback switch tracing off. Without this the connection would go
    // on calling into a destroyed object, so a Registro must end before its connection closes.
    ~Registro() { sqlite3_trace_v2(m_db, 0, nullptr, nullptr); }
    const QSet<QString> &istruzioni() const { return m_sql; }

  private:
    // For a statement event `p` is the prepared statement. Its text is taken with the placeholders
    // unexpanded, so runs that differ only in their bound values give the same string.
    static int traccia(unsigned, void *ctx, void *p, void *)
    {
        const char *sql = sqlite3_sql(static_cast<sqlite3_stmt *>(p));
        if (sql) static_cast<Registro *>(ctx)->m_sql.insert(QString::fromUtf8(sql));
        return 0;
    }
    sqlite3 *m_db;
    // A set, so repeated runs collapse into one entry and the counts taken from it are of distinct
    // texts.
    QSet<QString> m_sql;
};

// The plan's lines that read a whole table of the book (its rows or one of its indexes end to end).
QStringList scansioni(sqlite3 *db, const QString &sql)
{
    // A plan line that starts with SEARCH goes through a key or an index range and does not match.
    // The word boundary makes the whole name count: "SCAN Movimenti_AZ" matches through its own
    // entry, not through Movimenti.
    static const QRegularExpression crescono(
        QStringLiteral(R"(^SCAN (Cointestatari|Mandati|Movimenti|Movimenti_AZ|Indici|TabCambi|Cedole)\b)"));
    QStringList out;
    // With this prefix SQLite returns the plan instead of running the statement, so an INSERT
    // explained here writes nothing and its parameters can stay unbound.
    const QByteArray testo = (QStringLiteral("EXPLAIN QUERY PLAN ") + sql).toUtf8();
    sqlite3_stmt *s = nullptr;
    // A statement that cannot be prepared comes back as an entry of the list. An empty list would
    // read as a plan without scans and let the test pass.
    if (sqlite3_prepare_v2(db, testo.constData(), -1, &s, nullptr) != SQLITE_OK) {
        out << QStringLiteral("non preparata: ") + QString::fromUtf8(sqlite3_errmsg(db));
        return out;
    }
    while (sqlite3_step(s) == SQLITE_ROW) {
        // Column 3 of a plan row holds the readable detail, after the row's id, its parent and an
        // unused column.
        const QString riga = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, 3)));
        if (crescono.match(riga).hasMatch()) out << riga;
    }
    sqlite3_finalize(s);
    return out;
}

class PianiQuery : public ::testing::Test
{
  protected:
    // Three mandates bring in different tables: M1 a plain product, M2 one in dollars that needs
    // an exchange rate, M3 one with a coupon. Each has a payment at D - 5, before the period the
    // test asks for, and a withdrawal at D + 50, inside it.
    PianiQuery()
    {
        libro.prodotto(QStringLiteral("FONDO"));
        libro.prodotto(QStringLiteral("USA"), QStringLiteral("USD"), QStringLiteral("OBBLIGAZIONARI"));
        libro.tipoElenco(QStringLiteral("OBBL"), QStringLiteral("OBBLIGAZIONARI"));
        for (const char *p : {"FONDO", "USA"}) {
            libro.indice(QString::fromLatin1(p), D - 10, 10);
            libro.indice(QString::fromLatin1(p), D + 100, 11);
        }
        libro.cambio(QStringLiteral("USD"), D - 20, 1.1);
        libro.mandato(QStringLiteral("M1"), QStringLiteral("FONDO"));
        libro.mandato(QStringLiteral("M2"), QStringLiteral("USA"), 2, 1);
        libro.mandatoCedola(QStringLiteral("M3"), QStringLiteral("FONDO"), 4, 6, 1);
        libro.cedola(QStringLiteral("M3"), D - 5, 2, 40);
        for (const char *m : {"M1", "M2", "M3"}) {
            libro.versamento(QString::fromLatin1(m), D - 5, 100, 10);
            libro.prelievo(QString::fromLatin1(m), D + 50, 22, 2);
        }
    }

    Libro libro;
};

TEST_F(PianiQuery, PerClientStatementsReadNoWholeTableOfTheBook)
{
    const dao::Database dati = libro.db.dati();
    const dao::Database work = libro.db.work();
    sqlite3 *db = libro.db.workspace().handle();
    // Declared outside the block so that the texts outlive the recorder. Tracing has ended by the
    // time the plans are read, so the EXPLAIN statements are not recorded.
    QSet<QString> eseguite;
    {
        const Registro registro(db);
        // The options can change the SQL text, so the engines run for all 2 x 2 pairs of couple
        // flag and list type. The inner loops double that to eight copies and eight date lookups.
        for (const bool coppia : {false, true}) {
            for (const char *tipo : {"TUTTO", "OBBL"}) {
                ParametriTirCliente t;
                t.dati = dati;
                t.tabMovimenti = QStringLiteral("Movimenti");
                t.codCliente = 1;
                t.dal = D;
                t.al = D + 100;
                t.tipoElenco = QString::fromLatin1(tipo);
                t.marriage = coppia;
                t.oggi = D + 200;
                EXPECT_TRUE(calcolaTirCliente(t).movimentiTrovati);

                ParametriSaldoCliente s;
                s.dati = dati;
                s.work = work;
                s.tabMovimenti = QStringLiteral("Movimenti");
                s.tabMovTemp = QStringLiteral("MovCliSaldo");
                s.codCliente = 1;
                s.cointestati = coppia;
                s.dal = D;
                s.al = D + 100;
                s.tipoElenco = QString::fromLatin1(tipo);
                s.oggi = D + 200;
                calcolaSaldoCliente(s);

                for (const int squadra : {0, 2}) {
                    RichiestaTransitorio r;
                    r.tabella = QStringLiteral("MovCliente");
                    r.tabMovimenti = QStringLiteral("Movimenti");
                    r.cliente = 1;
                    r.squadra = squadra;
                    r.marriage = coppia;
                    r.dal = D - 100;
                    r.al = D + 100;
                    r.tipoEC = QString::fromLatin1(tipo);
                    // All eight passes use the same table name, so the clearing comes before each
                    // copy.
                    SvuotaTransitorio(work, r.tabella);
                    CopiaTransitorio(work, r);
                }
                for (const bool ultima : {false, true})
                    CalcolaDataMovimentiCliente(dati, QStringLiteral("Movimenti"), 1, coppia,
                                                QString::fromLatin1(tipo), ultima, vb::Date(D + 200));
            }
        }
        // These lookups take neither the couple flag nor the list type, so one run of each is
        // enough. The coupon ones use M3, the mandate that has a coupon row.
        CalcolaPrimaDataMandato(dati, QStringLiteral("Movimenti"), 1, QStringLiteral("M1"), vb::Date(D));
        CalcolaUltimaDataMandato(dati, QStringLiteral("Movimenti"), QStringLiteral("M1"), vb::Date(D));
        CalcolaCambioValuta(dati, QStringLiteral("USD"), D, {});
        CalcolaDataUltimiIndici(work, libro.db.indici(), QStringLiteral("T"), 1, D + 100, D + 200);
        CalcolaContaCedole(dati, QStringLiteral("M3"));
        calcolaRateoCedola(dati, QStringLiteral("M3"), D, D + 10, 0);
        eseguite = registro.istruzioni();
    }
    // The lookups above must have run the statements this test is about.
    auto ne = [&](const char *testo) {
        return std::count_if(eseguite.begin(), eseguite.end(),
                             [&](const QString &s) { return s.contains(QLatin1String(testo)); });
    };
    // Guards against an empty pass: had the recorder caught nothing, the loop below would check
    // nothing and succeed.
    EXPECT_GE(ne("CoIntestato"), 4);
    EXPECT_GE(ne("\"Indici\""), 1);
    EXPECT_GE(ne("\"TabCambi\""), 1);
    for (const QString &sql : std::as_const(eseguite)) {
        // Texts that begin with neither SELECT nor INSERT are skipped.
        if (!sql.trimmed().startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive) &&
            !sql.trimmed().startsWith(QLatin1String("INSERT"), Qt::CaseInsensitive))
            continue;
        // Comparing the joined lines with an empty string makes a failure print the offending plan
        // lines next to the SQL. The tables the statements name must still exist here, or the
        // entry is a prepare error.
        EXPECT_EQ(scansioni(db, sql).join(QStringLiteral("; ")).toStdString(), "") << qPrintable(sql);
    }
}

} // namespace
