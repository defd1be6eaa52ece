/*
 * Finds the report file of a key, and the first or last movement date of a client or of a mandate.
 * The functions that take a database do the work; FileModulo and the short ones at the end feed
 * them from the globals. The date queries go through dataDaQuery, whose empty result becomes the
 * given `oggi`, so a returned date equal to today does not tell whether a movement exists.
 */
#include "data/DateMovimenti.h"

#include "common/Globali.h"
#include "data/DataBase.h"
#include "data/FiltroCliente.h"
#include "data/GlobaliDati.h"
#include "data/LettoriCampi.h"
#include "data/TabelleCondivise.h"

#include <optional>
#include <stdexcept>

namespace nivaro
{

namespace
{

// The single date of a MIN/MAX query; nothing when it returned no row or Null.
std::optional<double> dataDaQuery(const dao::Database &db, const QString &sql, const dao::Params &params,
                                  const QString &campo)
{
    dao::Recordset rs = db.openRecordset(sql, dao::RecordsetType::Snapshot, params);
    if (rs.eof()) return std::nullopt;
    const dao::Value v = rs.field(campo);
    // MIN or MAX without GROUP BY gives one row even when nothing matches, holding Null, so this
    // test rather than eof() catches a client or mandate with no movements.
    if (v.isNull() || v.isEmpty()) return std::nullopt;
    return v.toDouble();
}

} // namespace

FileDiModulo CercaFileModulo(const dao::Database &dati, const QString &chiave)
{
    // The default stands unless a non-Null MdFile replaces it: key "ABC" with no row gives
    // "ABC.rpt" and the flag false; with a Null MdFile, the same name and the flag true.
    FileDiModulo r{chiave + QStringLiteral(".rpt"), false};
    try {
        dao::Recordset rs = dati.openRecordset(QStringLiteral("SELECT MdFile FROM Moduli WHERE MdKey=?"),
                                               dao::RecordsetType::Snapshot, {chiave});
        if (!rs.eof()) {
            const dao::Value v = rs.field(QStringLiteral("MdFile"));
            if (v.isNull())
                r.tabellaNonAggiornata = true;
            else
                r.file = v.toString();
        }
    } catch (const dao::Error &) {
        // A database error becomes the flag instead of leaving the function, and r.file still
        // holds the default.
        r.tabellaNonAggiornata = true;
    }
    return r;
}

QString FileModulo(const QString &chiave, const Chiedi &chiedi)
{
    const FileDiModulo r = CercaFileModulo(gDbDati, chiave);
    if (r.tabellaNonAggiornata)
        Risposta(chiedi, {QStringLiteral("Tabella dei moduli non aggiornata!"), vb::vbOKOnly, {}});
    return r.file;
}

vb::Date CalcolaDataMovimentiCliente(const dao::Database &dati, const QString &tabMovimenti, long cliente,
                                     bool marriage, const QString &tipoEC, bool ultima, vb::Date oggi)
{
    // conCollegati is not set because the other overload runs the linked-holder query itself,
    // without reading that option.
    return CalcolaDataMovimentiCliente(dati, tabMovimenti,
                                       FiltroCliente(cliente).conMarriage(marriage).perTipoEstratto(tipoEC),
                                       ultima, oggi);
}

vb::Date CalcolaDataMovimentiCliente(const dao::Database &dati, const QString &tabMovimenti,
                                     const FiltroCliente &filtro, bool ultima, vb::Date oggi)
{
    if (filtro.cliente() == 0) return oggi;
    // A table name cannot be a bound value, so what TabellaMovimentiAmmessa returns goes into the
    // SQL text.
    const QString m = TabellaMovimentiAmmessa(tabMovimenti);
    // The short query uses the word twice: the inner one reduces a mandate to one date, the outer
    // one the holder rows to one, skipping the Null of mandates without movements.
    const QString aggregato = ultima ? QStringLiteral("Max") : QStringLiteral("Min");
    // Over every product, each holder row's mandate gives its first (last) date in one step along
    // the index of its movements, instead of a walk over all of them.
    const QString query =
        !filtro.perProdotto()
            ? QStringLiteral("SELECT %1((SELECT %1(%2.MovData) FROM %2 WHERE %2.MovMandato = "
                             "Cointestatari.CoMandato)) AS PrimaData FROM Cointestatari")
                  .arg(aggregato, m)
            : QStringLiteral("SELECT %1(%2.MovData) AS PrimaData FROM ((%2 INNER JOIN Cointestatari ON "
                             "%2.MovMandato = Cointestatari.CoMandato) INNER JOIN Mandati ON "
                             "Cointestatari.CoMandato = Mandati.ManMandato) INNER JOIN TabProdotti ON "
                             "Mandati.ManProdotto = TabProdotti.Codice")
                  .arg(aggregato, m);
    // The client as holder, then as linked holder.
    auto data = [&](const Condizione &righe) {
        QString sql = query + QStringLiteral(" WHERE ") + righe.sql;
        dao::Params parametri = righe.params;
        // The short query does not join TabProdotti. This works because perProdotto() is false
        // exactly when categorie() is empty, so a new product condition in FiltroCliente must be
        // counted in both.
        Aggiungi(sql, parametri, filtro.categorie());
        return dataDaQuery(dati, sql, parametri, QStringLiteral("PrimaData"));
    };
    const std::optional<double> comeIntestatario = data(filtro.comeIntestatario());
    const std::optional<double> comeCollegato = data(filtro.comeCollegato());

    if (!comeIntestatario && !comeCollegato) return oggi;
    if (!comeIntestatario) return vb::Date(*comeCollegato);
    if (!comeCollegato) return vb::Date(*comeIntestatario);
    // Serials compare as dates do: with 45000 as holder and 44990 as linked holder, `ultima` gives
    // 45000, otherwise 44990.
    return vb::Date(ultima ? std::max(*comeIntestatario, *comeCollegato)
                           : std::min(*comeIntestatario, *comeCollegato));
}

namespace
{

// The first (Min) or last (Max) movement date of a mandate; `oggi` when it has none.
vb::Date dataMandato(const dao::Database &dati, const QString &tabMovimenti, const QString &mandato,
                     const QString &aggregato, vb::Date oggi)
{
    const QString m = TabellaMovimentiAmmessa(tabMovimenti);
    // `aggregato` is joined into the text, so it must be a fixed word such as Min or Max; the
    // mandate is bound.
    const auto d = dataDaQuery(dati,
                               QStringLiteral("SELECT ") + aggregato + QLatin1Char('(') + m +
                                   QStringLiteral(".MovData) AS Data FROM ") + m +
                                   QStringLiteral(" WHERE ((") + m + QStringLiteral(".MovMandato) = ?)"),
                               {mandato}, QStringLiteral("Data"));
    return d ? vb::Date(*d) : oggi;
}

} // namespace

vb::Date CalcolaPrimaDataMandato(const dao::Database &dati, const QString &tabMovimenti, long cliente,
                                 const QString &mandato, vb::Date oggi)
{
    // The client only decides whether to look at all; the query is by mandate alone.
    if (cliente <= 0) return oggi;
    return dataMandato(dati, tabMovimenti, mandato, QStringLiteral("Min"), oggi);
}

vb::Date CalcolaUltimaDataMandato(const dao::Database &dati, const QString &tabMovimenti,
                                  const QString &mandato, vb::Date oggi)
{
    return dataMandato(dati, tabMovimenti, mandato, QStringLiteral("Max"), oggi);
}

namespace
{

// Element `tipoEC` of gTipoEC, trimmed; blank for every category.
QString tipoEstratto(int tipoEC)
{
    // Tested first so that 99 and above mean every category instead of reaching the range check.
    // With 16 elements in gTipoEC, 15 is the last valid index and 16 to 98 throw.
    if (tipoEC >= kTuttiITipiEC) return {};
    if (tipoEC < 0 || tipoEC >= static_cast<int>(gTipoEC.size()))
        throw std::out_of_range("DataMovimentiCliente: tipo di estratto conto fuori dai limiti");
    return gTipoEC[static_cast<std::size_t>(tipoEC)].trimmed();
}

} // namespace

vb::Date DataMovimentiCliente(int tipoEC, bool ultima)
{
    // tipoEstratto runs before the client test, so an index out of range throws even when
    // gCodCliente is 0.
    return CalcolaDataMovimentiCliente(gDbDati, gTabMovimenti, gCodCliente, gMarriage, tipoEstratto(tipoEC),
                                       ultima, vb::Today().dateOnly());
}

vb::Date PrimaDataMandato(const QString &mandato)
{
    return CalcolaPrimaDataMandato(gDbDati, gTabMovimenti, gCodCliente, mandato, vb::Today().dateOnly());
}

vb::Date UltimaDataMandato(const QString &mandato)
{
    return CalcolaUltimaDataMandato(gDbDati, gTabMovimenti, mandato, vb::Today().dateOnly());
}

} // namespace nivaro
