/*
 * Writes the rows that a situation test needs into the test database, prepares the engine's
 * options over it, and reads the engine's result back from MovimentiFinti. The builders insert or
 * update through bound parameters, so a test calls them before it runs the engine. righeFinte then
 * turns the work table into RigaFinta values, which the comparison and PrintTo below let
 * GoogleTest check and show.
 */
#include "LibroSituazione.h"

#include "data/LettoriCampi.h"
#include "platform/dao/Recordset.h"

#include <cmath>
#include <ostream>

namespace testsituazione
{

LibroSituazione::LibroSituazione() = default;

// The values are bound in the order of the columns, which is not that of the parameters: moneta
// comes second here but fifth in the statement. rischio is stored in BuoniCattivi.
void LibroSituazione::prodottoGruppo(const QString &codice, const QString &moneta, const QString &categoria,
                                     const QString &gruppo, const QString &rischio)
{
    db.esegui(QStringLiteral(
                  "INSERT INTO TabProdotti (Codice, Descrizione, Categoria, Gruppo, Moneta, BuoniCattivi) "
                  "VALUES (?, ?, ?, ?, ?, ?)"),
              {codice, QStringLiteral("PRODOTTO ") + codice, categoria, gruppo, moneta, rischio});
}

void LibroSituazione::categoria(const QString &codice, const QString &totale)
{
    db.esegui(QStringLiteral("INSERT INTO TabCategorie (Codice, Totale, Tipo) VALUES (?, ?, 'N')"),
              {codice, totale});
}

// Updates an existing row, so the mandate has to be inserted first; with an unknown code nothing
// changes.
void LibroSituazione::chiudiMandato(const QString &mandato)
{
    db.esegui(QStringLiteral("UPDATE Mandati SET ManChiuso = 'S' WHERE ManMandato = ?"), {mandato});
}

void LibroSituazione::squadra(long gruppo, long cliente)
{
    // The casts give the values one fixed width, whatever the size of long on the platform.
    db.esegui(QStringLiteral("INSERT INTO Squadre (Squadra, Cliente) VALUES (?, ?)"),
              {dao::Value(static_cast<long long>(gruppo)), dao::Value(static_cast<long long>(cliente))});
}

// This overload hides the base class's function of the same name, so a test that wants the one
// with three arguments has to qualify the call.
void LibroSituazione::cointestatario(const QString &mandato, long cliente)
{
    db.esegui(QStringLiteral("INSERT INTO Cointestatari (CoMandato, CoCliente, CoIntestato, CoChiuso) "
                             "VALUES (?, ?, 0, 'N')"),
              {mandato, dao::Value(static_cast<long long>(cliente))});
}

nivaro::OpzioniSituazione LibroSituazione::opzioni() const
{
    nivaro::OpzioniSituazione o;
    o.dati = db.dati();
    o.work = db.work();
    o.cliente = 1;
    // Both start dates are set together; a test that moves the period sets both again.
    o.dataInizio = o.dataInizioCopia = D;
    o.dataFine = D + 365;
    o.tipoEC = QStringLiteral("TUTTO");
    // 1635 days after the end date. The engine takes in later movements only when today is near
    // the end, so by default they stay out.
    o.oggi = D + 2000;
    o.tipoPeriodo = 1;
    return o;
}

// The sort fixes the index of each row for the tests: M3 in group A comes before M2 in group B,
// despite the mandate codes.
std::vector<RigaFinta> righeFinte(const LibroSituazione &libro)
{
    std::vector<RigaFinta> v;
    dao::Recordset rs = libro.db.work().openRecordset(
        QStringLiteral("SELECT * FROM MovimentiFinti ORDER BY FinGruppo, FinCategoria, FinMandato"),
        dao::RecordsetType::Snapshot);
    using nivaro::campi::numero;
    using nivaro::campi::testo;
    for (; !rs.eof(); rs.moveNext()) {
        auto n = [&](const char *f) { return numero(rs.field(QString::fromLatin1(f))); };
        auto t = [&](const char *f) { return testo(rs.field(QString::fromLatin1(f))); };
        // Read without numero so that a Null rate can be told from a rate of 0; it becomes NaN.
        const dao::Value rendimento = rs.field(QStringLiteral("FinRlordo"));
        // The values fill RigaFinta by position. Most are doubles, so two swapped columns would
        // still compile; keep this order equal to the declaration.
        v.push_back({t("FinMandato"),
                     long(n("FinCodice")),
                     rendimento.isNull() ? std::nan("") : std::round(rendimento.toDouble() * 100) / 100,
                     n("FinVLordo"),
                     n("FinVNetto"),
                     n("FinPLordo"),
                     n("FinPNetto"),
                     n("FinTLordP"),
                     n("FinTNettP"),
                     n("FinTLordN"),
                     n("FinTNettN"),
                     n("FinSaldoI"),
                     n("FinEffett"),
                     std::round(n("FinIndice") * 10000) / 10000,
                     n("FinQuote"),
                     n("FinRNetto"),
                     t("FinCategoria"),
                     t("FinGruppo"),
                     t("FinMoneta"),
                     t("FinBuoniCattivi")});
    }
    rs.close();
    return v;
}

namespace
{

bool uguale(double a, double b)
{
    // NaN never equals itself, so two Null rates need their own test; NaN against a number fails
    // both conditions. The tolerance absorbs binary residue such as that of 100 - 99.9544.
    return (std::isnan(a) && std::isnan(b)) || std::fabs(a - b) < 1e-6;
}

} // namespace

// A field added to RigaFinta has to be added here too, or a difference in it goes unnoticed.
bool operator==(const RigaFinta &a, const RigaFinta &b)
{
    return a.mandato == b.mandato && a.codice == b.codice && uguale(a.rendimento, b.rendimento) &&
           uguale(a.vLordo, b.vLordo) && uguale(a.vNetto, b.vNetto) && uguale(a.pLordo, b.pLordo) &&
           uguale(a.pNetto, b.pNetto) && uguale(a.tLordP, b.tLordP) && uguale(a.tNettP, b.tNettP) &&
           uguale(a.tLordN, b.tLordN) && uguale(a.tNettN, b.tNettN) && uguale(a.saldoI, b.saldoI) &&
           uguale(a.effett, b.effett) && uguale(a.indice, b.indice) && uguale(a.quote, b.quote) &&
           uguale(a.rNetto, b.rNetto) && a.categoria == b.categoria && a.gruppo == b.gruppo &&
           a.moneta == b.moneta && a.rischio == b.rischio;
}

// GoogleTest finds this by its name and namespace. Fields come out in the layout of the expected
// rows, at the stream's default of six significant digits, so a million prints as 1e+06.
void PrintTo(const RigaFinta &r, std::ostream *os)
{
    *os << "{\"" << r.mandato.toStdString() << "\", " << r.codice << ", " << r.rendimento << ", " << r.vLordo
        << ", " << r.vNetto << ", " << r.pLordo << ", " << r.pNetto << ", " << r.tLordP << ", " << r.tNettP
        << ", " << r.tLordN << ", " << r.tNettN << ", " << r.saldoI << ", " << r.effett << ", " << r.indice
        << ", " << r.quote << ", " << r.rNetto << ", \"" << r.categoria.toStdString() << "\", \""
        << r.gruppo.toStdString() << "\", \"" << r.moneta.toStdString() << "\", \"" << r.rischio.toStdString()
        << "\"}";
}

} // namespace testsituazione
