#include "clients/engine/RicercaNomi.h"

#include "data/LettoriCampi.h"
#include "platform/dao/Recordset.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"

#include <optional>

namespace nivaro::clienti
{

namespace
{

QString testoVuoto(const dao::Value &v)
{
    return v.isNull() ? QString() : v.toString();
}

// The first text after every name that begins with `prefisso`, as the name index compares them
// (ASCII letters without regard to case, then code point by code point); nullopt when no text
// comes after them all. Appending a high character instead would miss a name whose next
// character lies above it, such as an emoji.
std::optional<QString> FineIntervallo(const QString &prefisso)
{
    QList<uint> punti = prefisso.toUcs4();
    for (uint &p : punti)
        if (p >= 'A' && p <= 'Z') p += 'a' - 'A';
    while (!punti.isEmpty()) {
        uint &ultimo = punti.last();
        if (ultimo < 0x10FFFF) {
            ++ultimo;
            // After "@" come the capitals, which the index reads as small letters: "[" follows.
            if (ultimo >= 'A' && ultimo <= 'Z') ultimo = '[';
            if (ultimo >= 0xD800 && ultimo <= 0xDFFF) ultimo = 0xE000;
            return QString::fromUcs4(reinterpret_cast<const char32_t *>(punti.constData()), punti.size());
        }
        punti.removeLast();
    }
    return std::nullopt;
}

} // namespace

bool ClienteNome::chiuso() const
{
    return categoria == kCategoriaChiuso;
}

QString NomeDaCercare(const QString &nome)
{
    const qsizetype taglio = nome.indexOf(QLatin1String(" >"));
    return taglio < 0 ? nome : nome.left(taglio);
}

QString ClausolaOrdine(OrdineNomi ordine)
{
    const QString verso = ordine.pulsante == 1 ? QStringLiteral(" ASC") : QStringLiteral(" DESC");
    switch (ordine.colonna) {
    case 2:
        return QStringLiteral("ORDER BY CliIndirizzo") + verso;
    case 3:
        return QStringLiteral("ORDER BY CliLocalita") + verso;
    case 4:
        return QStringLiteral("ORDER BY CliRagSocEstesa") + verso;
    case 5:
        return QStringLiteral("ORDER BY CliCategoria") + verso + QStringLiteral(", CliRagSoc");
    case 0:
        return QStringLiteral("ORDER BY CliRagSoc");
    default:
        return QStringLiteral("ORDER BY CliRagSoc") + verso;
    }
}

EsitoRicercaNomi CercaNomi(const dao::Database &db, const QString &nome, bool ancheChiusi, OrdineNomi ordine)
{
    EsitoRicercaNomi esito;
    const QString cercato = NomeDaCercare(nome);
    if (vb::Trim(cercato).isEmpty()) return esito;
    QString sql = QStringLiteral("SELECT CliCodice, CliRagSoc, CliRagSocEstesa, CliIndirizzo, CliLocalita, "
                                 "CliCategoria, CliAbbinamento FROM Clienti WHERE ");
    dao::Params params;
    if (cercato.size() < kLarghezzaNome) {
        // A prefix as a range on the name index, so every typed character counts as itself ("%"
        // and "_" too). A bound LIKE would have the statement prepared again at every search.
        sql += QStringLiteral("CliRagSoc >= ? ");
        params.push_back(dao::Value(cercato));
        if (const std::optional<QString> fine = FineIntervallo(cercato)) {
            sql += QStringLiteral("AND CliRagSoc < ? ");
            params.push_back(dao::Value(*fine));
        }
    } else {
        sql += QStringLiteral("CliRagSoc = ? ");
        params.push_back(dao::Value(cercato));
    }
    if (!ancheChiusi) {
        sql += QStringLiteral("AND IFNULL(CliCategoria, '') <> ? ");
        params.push_back(dao::Value(kCategoriaChiuso));
    }
    sql += ClausolaOrdine(ordine);
    try {
        dao::Recordset rs = db.openRecordset(sql, dao::RecordsetType::Snapshot, params);
        for (; !rs.eof(); rs.moveNext()) {
            ClienteNome c;
            c.codice = static_cast<std::int32_t>(campi::numero(rs.field(0)));
            c.ragsoc = testoVuoto(rs.field(1));
            c.ragsocEstesa = testoVuoto(rs.field(2));
            c.indirizzo = testoVuoto(rs.field(3));
            c.localita = testoVuoto(rs.field(4));
            c.categoria = testoVuoto(rs.field(5));
            c.abbinamento = static_cast<std::int32_t>(campi::numero(rs.field(6)));
            esito.clienti.push_back(std::move(c));
        }
        rs.close();
    } catch (const vb::Error &e) {
        esito.clienti.clear();
        esito.riuscita = false;
        esito.errore = e.text();
    }
    return esito;
}

} // namespace nivaro::clienti
