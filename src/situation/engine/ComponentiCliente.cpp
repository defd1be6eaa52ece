/*
 * Builds the lists of clients tied to one client through a group or a visit pairing, and
 * interprets the texts and clicks that lead to them. Both lists run their own query through one
 * shared helper, which adds a display line and a code per member. The caption is set only once a
 * member has been found, so an empty result keeps its defaults.
 */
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

// Appends to `righe` and `codici` together, so the same index names the same client in both.
void righeMembri(ElencoMembri &e, const dao::Database &dati, const QString &sql, std::int32_t numero)
{
    dao::Recordset membri =
        dati.openRecordset(sql, dao::RecordsetType::Snapshot, {dao::Value(static_cast<long long>(numero))});
    for (; !membri.eof(); membri.moveNext()) {
        const long long codice = static_cast<long long>(campi::numero(membri.field(0)));
        // Stays as the name when no client record matches, so the member still gets its line and
        // code.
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
        // Codes over six digits are not cut and shift the columns after them.
        e.righe << QString::number(codice).rightJustified(6, u' ') + u' ' + campo(nome, 30) + u' ' +
                       campo(localita, 22) + u' ' + campo(indirizzo, 22);
        e.codici.push_back(static_cast<std::int32_t>(codice));
    }
    membri.close();
}

} // namespace

std::int32_t NumeroGruppo(const QString &ragsocEstesa)
{
    const QString testo = ragsocEstesa.trimmed();
    qsizetype cifre = 0;
    // isDigit also accepts digits of other scripts, hence the ASCII bound.
    while (cifre < testo.size() && testo[cifre].isDigit() && testo[cifre].unicode() < 128)
        ++cifre;
    bool ok = false;
    const long long n = testo.left(cifre).toLongLong(&ok);
    // No leading digits makes the conversion fail; "3000000000 X" converts but exceeds 32 bits.
    // Both give 0.
    if (!ok || n > std::numeric_limits<std::int32_t>::max()) return 0;
    return static_cast<std::int32_t>(n);
}

SceltaSquadra ScegliSquadra(std::int32_t codice, const QString &riga, std::int32_t clienteCorrente)
{
    SceltaSquadra s;
    if (codice <= 0) return s;
    s.valida = true;
    s.codice = codice;
    // Only the first separator splits: "    12 - ROSSI - MILANO" gives "ROSSI - MILANO".
    const qsizetype trattino = riga.indexOf(QStringLiteral(" - "));
    s.nome = trattino < 0 ? QString() : riga.mid(trattino + 3);
    s.ricostruire = s.codice != clienteCorrente;
    return s;
}

ElencoMembri ComponentiGruppo(const dao::Database &dati, std::int32_t numero, const QString &ragsocEstesa)
{
    ElencoMembri e;
    righeMembri(e, dati, QStringLiteral("SELECT Cliente FROM Squadre WHERE Squadra = ?"), numero);
    if (e.righe.isEmpty()) return e;
    e.titolo = QStringLiteral("ELENCO CLIENTI COMPONENTI IL GRUPPO N. ") + ragsocEstesa.trimmed();
    e.gruppo = true;
    return e;
}

ElencoMembri ComponentiAbbinamento(const dao::Database &dati, std::int32_t numero)
{
    ElencoMembri e;
    righeMembri(e, dati, QStringLiteral("SELECT AbbCliente FROM AbbVisite WHERE Abbinamento = ?"), numero);
    if (e.righe.isEmpty()) return e;
    e.titolo = QStringLiteral("ELENCO CLIENTI ABBINATI PER LE VISITE: N. ") + QString::number(numero);
    return e;
}

} // namespace nivaro
