#include "situation/engine/ComponentiCliente.h"

#include "data/LettoriCampi.h"
#include "platform/dao/Recordset.h"

#include <cmath>
#include <limits>

namespace nivaro
{

namespace
{

QString campo(const QString &testo, int larghezza)
{
    return testo.left(larghezza).leftJustified(larghezza, u' ');
}

QStringList righeMembri(const dao::Database &dati, const QString &sql, std::int32_t numero)
{
    QStringList righe;
    dao::Recordset membri =
        dati.openRecordset(sql, dao::RecordsetType::Snapshot, {dao::Value(static_cast<long long>(numero))});
    for (; !membri.eof(); membri.moveNext()) {
        const long long codice = static_cast<long long>(campi::numero(membri.field(0)));
        QString nome = QStringLiteral("*** CODICE INESISTENTE ***");
        QString localita, indirizzo;
        if (const auto cliente = dati.firstRow(
                QStringLiteral(
                    "SELECT CliRagsoc, CliLocalita, CliIndirizzo FROM Clienti WHERE CliCodice = ?"),
                {dao::Value(codice)})) {
            nome = campi::testo((*cliente)[0]);
            localita = campi::testo((*cliente)[1]);
            indirizzo = campi::testo((*cliente)[2]);
        }
        righe << QString::number(codice).rightJustified(6, u' ') + u' ' + campo(nome, 30) + u' ' +
                     campo(localita, 22) + u' ' + campo(indirizzo, 22);
    }
    membri.close();
    return righe;
}

} // namespace

std::int32_t NumeroGruppo(const QString &ragsocEstesa)
{
    const QString testo = ragsocEstesa.trimmed();
    qsizetype cifre = 0;
    while (cifre < testo.size() && testo[cifre].isDigit() && testo[cifre].unicode() < 128)
        ++cifre;
    bool ok = false;
    const long long n = testo.left(cifre).toLongLong(&ok);
    if (!ok || n > std::numeric_limits<std::int32_t>::max()) return 0;
    return static_cast<std::int32_t>(n);
}

SceltaSquadra ScegliSquadra(const QString &riga, std::int32_t clienteCorrente)
{
    SceltaSquadra s;
    bool ok = false;
    const long long codice = riga.left(6).trimmed().toLongLong(&ok);
    if (!ok || codice <= 0 || codice > std::numeric_limits<std::int32_t>::max()) return s;
    s.valida = true;
    s.codice = static_cast<std::int32_t>(codice);
    s.nome = riga.mid(9);
    s.ricostruire = s.codice != clienteCorrente;
    return s;
}

ElencoMembri ComponentiGruppo(const dao::Database &dati, std::int32_t numero, const QString &ragsocEstesa)
{
    ElencoMembri e;
    e.righe = righeMembri(dati, QStringLiteral("SELECT Cliente FROM Squadre WHERE Squadra = ?"), numero);
    if (e.righe.isEmpty()) return e;
    e.titolo = QStringLiteral("ELENCO CLIENTI COMPONENTI IL GRUPPO N. ") + ragsocEstesa.trimmed();
    e.gruppo = true;
    return e;
}

ElencoMembri ComponentiAbbinamento(const dao::Database &dati, std::int32_t numero)
{
    ElencoMembri e;
    e.righe =
        righeMembri(dati, QStringLiteral("SELECT AbbCliente FROM AbbVisite WHERE Abbinamento = ?"), numero);
    if (e.righe.isEmpty()) return e;
    e.titolo = QStringLiteral("ELENCO CLIENTI ABBINATI PER LE VISITE: N. ") + QString::number(numero);
    return e;
}

} // namespace nivaro
