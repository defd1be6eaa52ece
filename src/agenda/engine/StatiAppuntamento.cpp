/*
 * Reads the appointment states and intervention types into plain structures, turns states into
 * list entries and back, and makes sure the generic client exists. Database values pass through
 * two small converters, so a null text becomes an empty string and an unreadable colour 0. The
 * last function works through the global client fields, which it borrows and then gives back.
 */
#include "agenda/engine/StatiAppuntamento.h"

#include "agenda/engine/ArchivioAppuntamenti.h"
#include "data/ClienteCorrente.h"
#include "data/ClienteSalvato.h"
#include "data/CreazioneClienti.h"
#include "data/GlobaliDati.h"
#include "platform/dao/Cursor.h"

namespace nivaro
{

namespace
{

// A colour number held as a number or as its text; 0 when neither.
qint64 colore(const dao::Value &v)
{
    if (v.isNull() || v.isEmpty()) return 0;
    if (v.isNumber()) return v.toLong();
    bool ok = false;
    const qint64 n = v.toString().trimmed().toLongLong(&ok);
    return ok ? n : 0;
}

QString testo(const dao::Value &v)
{
    return v.isNull() ? QString() : v.toString();
}

bool esisteCliente(const dao::Database &dati, std::int32_t codice)
{
    return dati
        .firstRow(QStringLiteral("SELECT CliCodice FROM Clienti WHERE CliCodice = ?"),
                  {dao::Value(static_cast<long long>(codice))})
        .has_value();
}

} // namespace

std::vector<StatoAppuntamento> LeggiStati(const dao::Database &dati)
{
    std::vector<StatoAppuntamento> stati;
    dao::Cursor rs = dati.openCursor(QStringLiteral(
        "SELECT Codice, Descrizione, Colore, Tipo FROM tabStatiApp ORDER BY tabStatiApp.Codice"));
    for (; !rs.eof(); rs.moveNext()) {
        StatoAppuntamento s{testo(rs.field(0)), testo(rs.field(1)), colore(rs.field(2)), testo(rs.field(3))};
        // Skipped here rather than in the query, so VociStati never sees it in the list this
        // returns.
        if (s.codice == QLatin1String("#")) continue;
        stati.push_back(std::move(s));
    }
    return stati;
}

QStringList VociStati(const std::vector<StatoAppuntamento> &stati)
{
    QStringList voci;
    for (const StatoAppuntamento &s : stati)
        voci << s.voce();
    return voci;
}

QString StatoDaVoce(const QString &voce)
{
    // The entry is cut by position, so this relies on codes of one character: "C=Chiuso" gives
    // "C". An empty or blank entry gives "A".
    const QString stato = voce.left(1);
    return stato.trimmed().isEmpty() ? QStringLiteral("A") : stato;
}

std::optional<TipoIntervento> CercaTipoIntervento(const dao::Database &visite, const QString &codice)
{
    const auto riga = visite.firstRow(
        QStringLiteral("SELECT TbaCodice, TbaDescrizione, TbaColore FROM TabAzioni WHERE TbaCodice = ?"),
        {dao::Value(codice)});
    if (!riga) return std::nullopt;
    return TipoIntervento{testo((*riga)[0]), testo((*riga)[1]), colore((*riga)[2])};
}

bool AssicuraClienteGenerico(const dao::Database &dati, const Chiedi &chiedi)
{
    if (esisteCliente(dati, kClienteGenerico)) return true;
    // Taken before PulisciCliente touches the global fields, so that ripristina can put the user's
    // client back once the generic one has been written.
    const ClienteSalvato corrente;
    PulisciCliente();
    gCliRagsoc = QStringLiteral(".");
    gCliSesso = QStringLiteral("X");
    GeneraCliente(kClienteGenerico, chiedi);
    corrente.ripristina();
    // The outcome is judged by looking the row up again, not by anything GeneraCliente reports.
    return esisteCliente(dati, kClienteGenerico);
}

} // namespace nivaro
