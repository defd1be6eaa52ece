/*
 * Looks up, writes and deletes the intervention codes of TabAzioni, and builds the texts that ask
 * before a deletion. The lookups and the write open their own recordset on the table's index, so
 * no position is kept between calls. A deletion takes three steps driven by the caller: count the
 * uses, ask with the matching question, then delete. The deletion itself neither counts nor asks.
 */
#include "agenda/engine/CatalogoInterventi.h"

#include "data/RicercaDigitata.h"
#include "platform/dao/Dao.h"
#include "platform/dao/Guardia.h"
#include "platform/vb/Strings.h"

namespace nivaro
{

namespace
{

// Seek works on the current index, so it is set here and callers can seek at once.
dao::Recordset catalogo(const dao::Database &visite)
{
    dao::Recordset rs = visite.openRecordset(QStringLiteral("TabAzioni"), dao::RecordsetType::Table);
    rs.setIndex(QStringLiteral("primaria"));
    return rs;
}

TipoIntervento leggi(const dao::Recordset &rs)
{
    const auto testo = [&](const char *campo) {
        const dao::Value v = rs.field(QLatin1String(campo));
        return v.isNull() ? QString() : v.toString();
    };
    const dao::Value c = rs.field(QStringLiteral("TbaColore"));
    bool ok = false;
    // The colour is read through its text: " 255 " gives 255, while Null, blank or non-numeric
    // text leaves `ok` false and gives 0.
    const qint64 colore = c.isNull() || c.isEmpty() ? 0 : c.toString().trimmed().toLongLong(&ok);
    return {testo("TbaCodice"), testo("TbaDescrizione"), ok ? colore : 0};
}

long long conta(const dao::Database &db, const QString &sql, const QString &codice)
{
    const auto riga = db.firstRow(sql, {dao::Value(codice)});
    return riga && !(*riga)[0].isNull() ? (*riga)[0].toLong() : 0;
}

// The typed pattern travels as a parameter; only the condition around it joins the SQL.
clienti::Istruzione componiRicerca(const QString &testo, clienti::ModoRicerca modo)
{
    const QString campo =
        modo == clienti::ModoRicerca::Codice ? QStringLiteral("TbaCodice") : QStringLiteral("TbaDescrizione");
    const CondizioneDigitata c = CondizioneRicercaDigitata(campo, testo);
    return {QStringLiteral("SELECT * FROM TabAzioni WHERE ") + c.sql, {c.modello}};
}

} // namespace

// The seek lands on the first code not below the prefix, which may not start with it: "VI" over
// "VA" and "VO" lands on "VO", which the prefix test then rejects. That test respects case.
std::optional<TipoIntervento> InterventoConPrefisso(const dao::Database &visite, const QString &testo)
{
    const QString prefisso = vb::Trim(testo);
    dao::Recordset rs = catalogo(visite);
    rs.seek(QStringLiteral(">="), dao::Value(prefisso));
    if (rs.noMatch()) return std::nullopt;
    TipoIntervento t = leggi(rs);
    if (!t.codice.startsWith(prefisso, Qt::CaseSensitive)) return std::nullopt;
    return t;
}

// Strict comparisons let `codice` be absent from the table: among A, C and E, both C and D lead
// forward to E, while backward C gives A and D gives C. Past either end there is no result.
std::optional<TipoIntervento> InterventoVicino(const dao::Database &visite, const QString &codice,
                                               bool successivo)
{
    dao::Recordset rs = catalogo(visite);
    rs.seek(successivo ? QStringLiteral(">") : QStringLiteral("<"), dao::Value(codice));
    if (rs.noMatch()) return std::nullopt;
    return leggi(rs);
}

// The key is set only on a new row; an existing one keeps its code. Errors reach the caller as
// exceptions, unlike in EliminaIntervento.
void ScriviIntervento(const dao::Database &visite, const QString &codice, const QString &descrizione,
                      qint64 colore)
{
    const QString chiave = vb::Trim(codice);
    dao::Transaction t(visite);
    dao::Recordset rs = catalogo(visite);
    rs.seek(QStringLiteral("="), dao::Value(chiave));
    try {
        if (rs.noMatch()) {
            rs.addNew();
            rs.setField(QStringLiteral("TbaCodice"), dao::Value(chiave));
        } else {
            rs.edit();
        }
        rs.setField(QStringLiteral("TbaDescrizione"), dao::Value(descrizione));
        rs.setField(QStringLiteral("TbaColore"), dao::Value(colore));
        rs.update();
    } catch (const dao::Error &) {
        // The pending edit is dropped first, then the original error goes on and the commit is
        // never reached.
        vb::ResumeNext([&] { rs.cancelUpdate(); });
        throw;
    }
    t.commit();
}

// The units differ: three rows of one client count 3 in Azioni but 1 in Appuntamenti.
UsoIntervento ContaUsoIntervento(const dao::Database &visite, const QString &codice)
{
    return {conta(visite, QStringLiteral("SELECT COUNT(AzCliente) FROM Azioni WHERE AzCodice = ?"), codice),
            conta(visite,
                  QStringLiteral("SELECT COUNT(DISTINCT ApCliente) FROM Appuntamenti WHERE ApAzione = ?"),
                  codice)};
}

// Only 1 takes the singular; 0 would read "Esistono 0 Clienti", so the question suits counts above
// zero.
QString DomandaUsoAzioni(long long righe)
{
    return (righe == 1 ? QStringLiteral("Esiste un Cliente ")
                       : QStringLiteral("Esistono ") + QString::number(righe) + QStringLiteral(" Clienti ")) +
           QStringLiteral("con questa Azione\n\nCONFERMI LA CANCELLAZIONE");
}

QString DomandaUsoAppuntamenti(long long clienti)
{
    return (clienti == 1
                ? QStringLiteral("Esiste un Cliente ")
                : QStringLiteral("Esistono  ") + QString::number(clienti) + QStringLiteral("  Clienti ")) +
           QStringLiteral("con Appuntamenti per questa Azione\nSe cancello l'Azione Cancello anche gli "
                          "Appuntamenti\n\nCONFERMI LA CANCELLAZIONE");
}

// The code's own row is removed, while its uses stay in their tables marked 'S'; one transaction
// holds all three statements. A code without rows still succeeds.
EsitoScrittura EliminaIntervento(const dao::Database &visite, const QString &codice)
{
    try {
        dao::Transaction t(visite);
        visite.execute(QStringLiteral("DELETE FROM TabAzioni WHERE TbaCodice = ?"), {dao::Value(codice)});
        // Every use of the code goes with it, whoever wrote it: the rows are read and marked at once.
        const dao::ScritturaDichiarata usi("UsiInterventoCancellato");
        visite.execute(QStringLiteral("UPDATE Azioni SET AzDelete = 'S' WHERE AzCodice = ?"),
                       {dao::Value(codice)});
        visite.execute(QStringLiteral("UPDATE Appuntamenti SET ApDelete = 'S' WHERE ApAzione = ?"),
                       {dao::Value(codice)});
        t.commit();
        return {};
    } catch (const dao::Error &e) {
        return {false, e.number(), e.text()};
    }
}

clienti::FontePicker FonteInterventi()
{
    return {QStringLiteral("TbaCodice"), QStringLiteral("TbaDescrizione"), &componiRicerca};
}

} // namespace nivaro
