/*
 * Carries movement rows between a recordset and the Movimento record, and turns amounts and
 * indices into euro. Reading keeps a Null column apart from 0 or "", and writing puts the Null
 * back, so the two directions match for the columns that are written. The euro rules do not touch
 * the database themselves: they ask the FonteCambi passed to them, which CambioDaTabella builds
 * over the rate table.
 */
#include "movements/engine/Movimento.h"

#include "data/CambioValuta.h"

namespace nivaro::movimenti
{

namespace
{

// Null and Empty both become nullopt; an empty string is a value and stays one.
std::optional<QString> testo(const dao::Value &v)
{
    if (v.isNull() || v.isEmpty()) return std::nullopt;
    return v.toString();
}

std::optional<double> numero(const dao::Value &v)
{
    if (v.isNull() || v.isEmpty()) return std::nullopt;
    return v.toDouble();
}

template <class T> dao::Value valore(const std::optional<T> &v)
{
    if (!v) return dao::Value::null();
    if constexpr (std::is_same_v<T, std::int32_t>)
        return dao::Value(static_cast<long long>(*v));
    else
        return dao::Value(*v);
}

} // namespace

// The list is built on the first call and then shared, so the reference stays valid. The order is
// part of the contract: positional copies would put values in the wrong columns if a name moved.
const QStringList &CampiMovimento()
{
    static const QStringList campi{
        QStringLiteral("MovCodice"),     QStringLiteral("MovMandato"),   QStringLiteral("MovCausale"),
        QStringLiteral("MovData"),       QStringLiteral("MovQuote"),     QStringLiteral("MovMonetaImp"),
        QStringLiteral("MovImportoMon"), QStringLiteral("MovSpese"),     QStringLiteral("MovCommissioni"),
        QStringLiteral("MovMonetaInd"),  QStringLiteral("MovIndiceMon"), QStringLiteral("MovIndiceCmb"),
        QStringLiteral("MovImporto"),    QStringLiteral("MovIndice"),    QStringLiteral("MovTipo"),
        QStringLiteral("MovPerc1"),      QStringLiteral("MovPerc2"),     QStringLiteral("MovDataBc"),
    };
    return campi;
}

Movimento LeggiMovimento(const dao::Recordset &rs)
{
    Movimento m;
    // The code is the one field without a Null state in the record.
    m.codice = static_cast<std::int32_t>(rs.field(QStringLiteral("MovCodice")).toLong());
    m.mandato = testo(rs.field(QStringLiteral("MovMandato")));
    m.causale = testo(rs.field(QStringLiteral("MovCausale")));
    m.data = numero(rs.field(QStringLiteral("MovData")));
    m.quote = numero(rs.field(QStringLiteral("MovQuote")));
    m.monetaImp = testo(rs.field(QStringLiteral("MovMonetaImp")));
    m.importoMon = numero(rs.field(QStringLiteral("MovImportoMon")));
    m.spese = numero(rs.field(QStringLiteral("MovSpese")));
    m.commissioni = numero(rs.field(QStringLiteral("MovCommissioni")));
    m.monetaInd = testo(rs.field(QStringLiteral("MovMonetaInd")));
    m.indiceMon = numero(rs.field(QStringLiteral("MovIndiceMon")));
    m.indiceCmb = numero(rs.field(QStringLiteral("MovIndiceCmb")));
    m.importo = numero(rs.field(QStringLiteral("MovImporto")));
    m.indice = numero(rs.field(QStringLiteral("MovIndice")));
    m.tipo = testo(rs.field(QStringLiteral("MovTipo")));
    m.perc1 = numero(rs.field(QStringLiteral("MovPerc1")));
    m.perc2 = numero(rs.field(QStringLiteral("MovPerc2")));
    // The number is read as a double and cut to a whole one; a Null leaves dataBc unset.
    if (const auto bc = numero(rs.field(QStringLiteral("MovDataBc"))))
        m.dataBc = static_cast<std::int32_t>(*bc);
    return m;
}

// Writes all sixteen columns, unset ones included: editing with a half-filled Movimento blanks the
// rest, so begin from LeggiMovimento to change a few. The row must already be open for adding or
// editing, and the update is left to the caller.
void ScriviCampiMovimento(dao::Recordset &rs, const Movimento &m)
{
    rs.setField(QStringLiteral("MovMandato"), valore(m.mandato));
    rs.setField(QStringLiteral("MovCausale"), valore(m.causale));
    rs.setField(QStringLiteral("MovData"), valore(m.data));
    rs.setField(QStringLiteral("MovQuote"), valore(m.quote));
    rs.setField(QStringLiteral("MovMonetaImp"), valore(m.monetaImp));
    rs.setField(QStringLiteral("MovImportoMon"), valore(m.importoMon));
    rs.setField(QStringLiteral("MovSpese"), valore(m.spese));
    rs.setField(QStringLiteral("MovCommissioni"), valore(m.commissioni));
    rs.setField(QStringLiteral("MovMonetaInd"), valore(m.monetaInd));
    rs.setField(QStringLiteral("MovIndiceMon"), valore(m.indiceMon));
    rs.setField(QStringLiteral("MovIndiceCmb"), valore(m.indiceCmb));
    rs.setField(QStringLiteral("MovImporto"), valore(m.importo));
    rs.setField(QStringLiteral("MovIndice"), valore(m.indice));
    rs.setField(QStringLiteral("MovTipo"), valore(m.tipo));
    rs.setField(QStringLiteral("MovPerc1"), valore(m.perc1));
    rs.setField(QStringLiteral("MovPerc2"), valore(m.perc2));
}

FonteCambi CambioDaTabella(const dao::Database &dati, const ParametriProgramma &parametri)
{
    // The function holds its own copies of the database object and of the settings worked out
    // here, so it does not depend on the lifetime of the arguments, and later changes to
    // `parametri` do not reach it.
    return [dati, impostazioni = CambioDi(parametri)](const QString &moneta, double data) {
        return CalcolaCambioValuta(dati, moneta, data, impostazioni).valore;
    };
}

// At a rate of 1.25, an amount of 500 gives 500 / 1.25 = 400; at a rate of 0 it stays 500. Only
// the currency is trimmed before the comparison, so `codEuro` must come without blanks.
double CalcolaMovImporto(const QString &monetaImp, double importoMon, double data, const QString &codEuro,
                         const FonteCambi &cambio)
{
    const QString moneta = monetaImp.trimmed();
    if (moneta == codEuro) return importoMon;
    const double r = cambio(moneta, data);
    return r > 0 ? importoMon / r : importoMon;
}

double CalcolaMovIndice(bool categoriaS, const QString &monetaInd, double indiceMon, double indiceCmb,
                        double data, const QString &codEuro, const FonteCambi &cambio)
{
    if (categoriaS) return 1;
    const QString moneta = monetaInd.trimmed();
    if (moneta == codEuro) return indiceMon;
    // An index of 12.5 with a typed rate of 1.25 gives 10, and the rate source is not asked. A
    // negative typed rate is not 0, so it also bypasses the source, and the index is then returned
    // undivided.
    const double r = indiceCmb != 0 ? indiceCmb : cambio(moneta, data);
    return r > 0 ? indiceMon / r : indiceMon;
}

} // namespace nivaro::movimenti
