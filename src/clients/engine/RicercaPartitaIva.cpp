/*
 * Finds the clients whose VAT number or tax code equals or begins with a typed text and lays each
 * out as a line of text. CercaPartitaIva trims the text through TestoPartitaIva, lets its form
 * choose the field and its length choose between equality and a range, then builds the lines with
 * RigaPartitaIva. During the reading a callback can stop a long list.
 */
#include "clients/engine/RicercaPartitaIva.h"

#include "data/LettoriCampi.h"
#include "platform/dao/Recordset.h"
#include "platform/vb/Error.h"
#include "platform/vb/Format.h"
#include "platform/vb/Strings.h"

namespace nivaro::clienti
{

namespace
{

// Null becomes all blanks, and the final true cuts longer text, so the width is exact.
QString fissa(const dao::Value &v, int larghezza)
{
    return (v.isNull() ? QString() : v.toString()).leftJustified(larghezza, QLatin1Char(' '), true);
}

} // namespace

// The number is neither padded nor cut, so the columns after it line up only between numbers of
// equal length.
QString RigaPartitaIva(std::int32_t codice, const QString &numero, const QString &ragsoc,
                       const QString &indirizzo, const QString &localita, const QString &provincia)
{
    const auto parte = [](const QString &t, int n) { return t.leftJustified(n, QLatin1Char(' '), true); };
    return QString::number(codice).rightJustified(6) + QLatin1Char('-') + numero + QLatin1Char('-') +
           parte(ragsoc, 30) + QLatin1Char(' ') + parte(indirizzo, 20) + QLatin1Char(' ') +
           parte(localita, 30) + QLatin1Char(' ') + parte(provincia, 2);
}

// "ABC DEF" gives "ABC " with its blank, which then counts in the length that CercaPartitaIva
// tests.
QString TestoPartitaIva(const QString &testo)
{
    const QString t = vb::Trim(testo);
    const qsizetype blank = t.indexOf(QLatin1Char(' '));
    return blank < 0 ? t : t.left(blank + 1);
}

EsitoPartitaIva CercaPartitaIva(const dao::Database &db, const QString &testo, std::int32_t codiceCorrente,
                                const std::function<bool()> &chiediTutto)
{
    EsitoPartitaIva esito;
    const QString cercato = TestoPartitaIva(testo);
    esito.perPartitaIva = vb::IsNumeric(cercato);
    const QString campo =
        esito.perPartitaIva ? QStringLiteral("CliPartitaIva") : QStringLiteral("CliCodiceFiscale");
    // A full-length number is looked up by equality; other lengths go through the range below.
    const bool uguale = esito.perPartitaIva ? cercato.size() == 11 : cercato.size() >= 16;
    QString sql = QStringLiteral("SELECT CliCodice, CliRagSoc, CliIndirizzo, CliLocalita, CliProvincia, "
                                 "CliPartitaIva, CliCodiceFiscale FROM Clienti WHERE ") +
                  campo;
    dao::Params params;
    if (uguale) {
        sql += QStringLiteral(" = ?");
        params.push_back(dao::Value(cercato));
    } else {
        // From the text and a blank up to the text and "zzz": the numbers that begin with it.
        sql += QStringLiteral(" BETWEEN ? AND ?");
        // Searching "0123" takes in "01234567890", because "4" sorts after the blank and before
        // "z".
        params.push_back(dao::Value(cercato + QLatin1Char(' ')));
        params.push_back(dao::Value(cercato + QStringLiteral("zzz")));
    }
    sql += QStringLiteral(" ORDER BY ") + campo;
    try {
        dao::Recordset rs = db.openRecordset(sql, dao::RecordsetType::Snapshot, params);
        bool chiesto = false;
        for (; !rs.eof(); rs.moveNext()) {
            const auto codice = static_cast<std::int32_t>(campi::numero(rs.field(0)));
            if (codice != codiceCorrente) ++esito.conta;
            // With the limit at 200 the question comes at the 201st client other than the current
            // one, before its line is added. A refusal, or an empty callback, keeps the lines
            // gathered so far and leaves conta at 201.
            if (!chiesto && esito.conta > kLimiteElencoLungo) {
                chiesto = true;
                if (!chiediTutto || !chiediTutto()) break;
            }
            // Positions 5 and 6 of the SELECT are the two searched fields, so the line shows the
            // one that matched.
            const dao::Value &numero = rs.field(esito.perPartitaIva ? 5 : 6);
            esito.righe << RigaPartitaIva(codice, numero.isNull() ? QString() : numero.toString(),
                                          fissa(rs.field(1), 30), fissa(rs.field(2), 20),
                                          fissa(rs.field(3), 30), fissa(rs.field(4), 2));
            esito.codici.push_back(codice);
        }
        rs.close();
    } catch (const vb::Error &e) {
        // The reset also clears perPartitaIva and conta, so after a failure only riuscita and
        // errore carry meaning.
        esito = EsitoPartitaIva{};
        esito.riuscita = false;
        esito.errore = e.text();
    }
    return esito;
}

} // namespace nivaro::clienti
