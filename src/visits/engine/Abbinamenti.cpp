#include "visits/engine/Abbinamenti.h"

#include "common/SubRoutines.h"
#include "data/LettoriCampi.h"
#include "data/RecordLetto.h"
#include "platform/dao/Cursor.h"
#include "platform/dao/Error.h"
#include "platform/dao/Guardia.h"
#include "platform/dao/Workspace.h"
#include "platform/shell/System.h"

#include <cmath>

namespace nivaro::visite
{

namespace
{

dao::Value intero(long long n)
{
    return dao::Value(n);
}

std::int32_t numero(const dao::Value &v)
{
    return static_cast<std::int32_t>(std::floor(campi::numero(v)));
}

QString campo(const dao::Value &v, int larghezza)
{
    return ValoreTesto(v).left(larghezza).leftJustified(larghezza);
}

QString codice(std::int32_t c)
{
    return AllineaDestra(vb::Variant(QString::number(c)), 6);
}

std::vector<RigaCliente> clienti(const dao::Database &dati, const QString &ordine, bool indirizzoPrima)
{
    std::vector<RigaCliente> r;
    dao::Cursor c = dati.openCursor(
        QStringLiteral("SELECT CliCodice, CliRagsoc, CliIndirizzo, CliLocalita FROM Clienti ORDER BY %1")
            .arg(ordine));
    for (; !c.eof(); c.moveNext()) {
        const std::int32_t cod = numero(c.field(0));
        const QString luogo = indirizzoPrima
                                  ? campo(c.field(2), 23) + QLatin1Char(' ') + campo(c.field(3), 20)
                                  : campo(c.field(3), 20) + QLatin1Char(' ') + campo(c.field(2), 23);
        r.push_back({campo(c.field(1), 22) + QLatin1Char(' ') + luogo + QLatin1Char(' ') + codice(cod), cod});
    }
    return r;
}

// The member rows of a pair or group, by client code.
std::vector<RigaCliente> membri(const dao::Database &dati, const QString &sql, std::int32_t numeroGruppo)
{
    std::vector<RigaCliente> r;
    dao::Cursor c = dati.openCursor(sql, {intero(numeroGruppo)});
    for (; !c.eof(); c.moveNext()) {
        const std::int32_t cod = numero(c.field(0));
        QString testo;
        if (c.field(1).isNull()) {
            testo = QStringLiteral("*** CODICE INESISTENTE ***").leftJustified(22) + QLatin1Char(' ') +
                    QString(20, QLatin1Char(' ')) + QLatin1Char(' ') + QString(23, QLatin1Char(' '));
        } else {
            testo = campo(c.field(2), 22) + QLatin1Char(' ') + campo(c.field(4), 20) + QLatin1Char(' ') +
                    campo(c.field(3), 23);
        }
        testo += QLatin1Char(' ') + codice(cod) + QLatin1Char(' ') +
                 QString::number(numeroGruppo).leftJustified(6);
        r.push_back({testo, cod});
    }
    return r;
}

bool conferma(const Chiedi &chiedi, const QString &testo, const QString &titolo)
{
    return Risposta(chiedi, {testo, vb::vbYesNo + vb::vbQuestion + vb::vbDefaultButton2, titolo}) ==
           vb::vbYes;
}

// Inside the write's transaction: the client's pair (AbbVisite) or group (Squadre) as stored
// now, for the comparison that decides the write.
std::optional<std::int32_t> riletto(const dao::Database &dati, const QString &tabella, const QString &campo,
                                    const QString &colonnaCliente, std::int32_t cliente)
{
    const auto r = dati.firstRow(
        QStringLiteral("SELECT MAX(%2) FROM %1 WHERE %3 = ?").arg(tabella, campo, colonnaCliente),
        {intero(cliente)});
    if (!r || (*r)[0].isNull()) return std::nullopt;
    return numero((*r)[0]);
}

// The client's rows of the pair or group the user saw him in (`mostrato`; 0: in none), read again
// as such: only those may be written over.
void comeMostrato(const dao::Database &dati, const QString &tabella, const QString &campo,
                  const QString &colonnaCliente, std::int32_t cliente, std::int32_t mostrato)
{
    RigaComeMostrata(dati, tabella, {colonnaCliente}, {intero(cliente)},
                     {QStringLiteral("IFNULL(%1, 0)").arg(campo)}, {intero(mostrato)});
}

std::optional<std::int32_t> abbinamentoRiletto(const dao::Database &dati, std::int32_t cliente)
{
    return riletto(dati, QStringLiteral("AbbVisite"), QStringLiteral("Abbinamento"),
                   QStringLiteral("AbbCliente"), cliente);
}

void abbinamentoComeMostrato(const dao::Database &dati, std::int32_t cliente, std::int32_t mostrato)
{
    comeMostrato(dati, QStringLiteral("AbbVisite"), QStringLiteral("Abbinamento"),
                 QStringLiteral("AbbCliente"), cliente, mostrato);
}

std::optional<std::int32_t> squadraRiletta(const dao::Database &dati, std::int32_t cliente)
{
    return riletto(dati, QStringLiteral("Squadre"), QStringLiteral("Squadra"), QStringLiteral("Cliente"),
                   cliente);
}

void squadraComeMostrata(const dao::Database &dati, std::int32_t cliente, std::int32_t mostrata)
{
    comeMostrato(dati, QStringLiteral("Squadre"), QStringLiteral("Squadra"), QStringLiteral("Cliente"),
                 cliente, mostrata);
}

bool clienteEsiste(const dao::Database &dati, std::int32_t cliente)
{
    return RigaEsistePerCodice(dati, QStringLiteral("Clienti"), QStringLiteral("CliCodice"), intero(cliente),
                               "AbbinamentoCliente");
}

// The client's pairing and group fields are the pairing's and the groups' own: written as the
// pairing and group rows now say, whoever wrote the rest of his record.
void scriviCampiCliente(const dao::Database &dati, const QString &sql, const dao::Params &parametri)
{
    const dao::ScritturaDichiarata campi("CampiAbbinamentoCliente");
    dati.execute(sql, parametri);
}

// The client record the pairing is written on, still there.
void clienteRiletto(const dao::Database &dati, std::int32_t cliente)
{
    if (!clienteEsiste(dati, cliente))
        throw vb::Error(3197,
                        QStringLiteral("IL CLIENTE %1 E' STATO CANCELLATO DA UN ALTRO UTENTE").arg(cliente));
}

// The current client's pair or group as the screen showed it: `atteso`, or none yet.
void correnteComeMostrato(std::optional<std::int32_t> ora, std::int32_t atteso, std::int32_t cliente)
{
    if (ora && *ora > 0 && *ora != atteso)
        throw vb::Error(3197, QStringLiteral("IL CLIENTE %1 E' STATO MODIFICATO DA UN ALTRO UTENTE DOPO LA "
                                             "LETTURA")
                                  .arg(cliente));
}

void errore(const Chiedi &chiedi, const QString &operazione, const vb::Error &e)
{
    Risposta(chiedi, {QStringLiteral("%1: NESSUNA MODIFICA E' STATA REGISTRATA").arg(operazione) + QChar(10) +
                          QString::number(e.number()) + QStringLiteral(": ") + e.text(),
                      vb::vbOKOnly + vb::vbExclamation, TitoloErrore()});
}

void scriviAbbinamento(const dao::Database &dati, std::int32_t abbinamento, std::int32_t cliente)
{
    dati.execute(QStringLiteral("DELETE FROM AbbVisite WHERE AbbCliente = ?"), {intero(cliente)});
    dati.execute(QStringLiteral("INSERT INTO AbbVisite (Abbinamento, AbbCliente) VALUES (?, ?)"),
                 {intero(abbinamento), intero(cliente)});
}

// The group label on the client's record: required for a client put in a group; a client taken out
// (or left alone in a dissolved group) may have been deleted, and then has no label to blank.
void scriviEtichetta(const dao::Database &dati, std::int32_t cliente, std::int32_t squadra)
{
    if (squadra != 0)
        clienteRiletto(dati, cliente);
    else if (!clienteEsiste(dati, cliente))
        return;
    scriviCampiCliente(dati, QStringLiteral("UPDATE Clienti SET CliRagsocEstesa = ? WHERE CliCodice = ?"),
                       {squadra != 0 ? QString::number(squadra) : QStringLiteral(" "), intero(cliente)});
}

void scriviSquadra(const dao::Database &dati, std::int32_t squadra, std::int32_t cliente)
{
    dati.execute(QStringLiteral("DELETE FROM Squadre WHERE Cliente = ?"), {intero(cliente)});
    dati.execute(QStringLiteral("INSERT INTO Squadre (Squadra, Cliente) VALUES (?, ?)"),
                 {intero(squadra), intero(cliente)});
}

// Dissolves a group left with one member; true when it did.
bool eliminaGruppoSingolo(const dao::Database &dati, std::int32_t squadra)
{
    if (squadra == 0) return false;
    const auto r = dati.firstRow(
        QStringLiteral("SELECT COUNT(*), MAX(Cliente), SUM(dao_riga_letta('Squadre', rowid)) FROM Squadre "
                       "WHERE Squadra = ?"),
        {intero(squadra)});
    if (!r || numero((*r)[0]) != 1) return false;
    scriviEtichetta(dati, numero((*r)[1]), 0);
    dati.execute(QStringLiteral("DELETE FROM Squadre WHERE Squadra = ?"), {intero(squadra)});
    return true;
}

std::optional<std::int32_t> valoreDi(const dao::Database &dati, const QString &sql, std::int32_t cliente)
{
    const auto r = dati.firstRow(sql, {intero(cliente)});
    if (!r) return std::nullopt;
    return numero((*r)[0]);
}

} // namespace

std::vector<RigaCliente> ClientiAbbinamento(const dao::Database &dati)
{
    return clienti(dati, QStringLiteral("CliLocalita, CliIndirizzo, CliRagsoc"), true);
}

std::vector<RigaCliente> ClientiGruppo(const dao::Database &dati)
{
    return clienti(dati, QStringLiteral("CliRagsoc"), false);
}

std::int32_t NumeroAbbinamento(const dao::Database &dati, std::int32_t cliente)
{
    if (const auto n =
            valoreDi(dati, QStringLiteral("SELECT Abbinamento FROM AbbVisite WHERE AbbCliente = ?"), cliente))
        return *n;
    const auto r = dati.firstRow(
        QStringLiteral("SELECT MAX(Abbinamento) FROM AbbVisite WHERE Abbinamento <= ?"), {intero(999999998)});
    return (r ? numero((*r)[0]) : 0) + 1;
}

std::vector<RigaCliente> Abbinati(const dao::Database &dati, std::int32_t abbinamento)
{
    return membri(
        dati,
        QStringLiteral("SELECT a.AbbCliente, c.CliCodice, c.CliRagsoc, c.CliIndirizzo, c.CliLocalita "
                       "FROM AbbVisite a LEFT JOIN Clienti c ON c.CliCodice = a.AbbCliente "
                       "WHERE a.Abbinamento = ? ORDER BY a.AbbCliente"),
        abbinamento);
}

Esito AbbinaCliente(const dao::Database &dati, std::int32_t abbinamento, std::int32_t corrente,
                    std::int32_t cliente, const QString &visite, const QString &oraVisita,
                    const Chiedi &chiedi)
{
    if (cliente == 0) return Esito::Annullato;
    const QString abbinamentoDi = QStringLiteral("SELECT Abbinamento FROM AbbVisite WHERE AbbCliente = ?");
    try {
        std::int32_t chiesto = 0; // the other pair the user said Yes to
        for (;;) {
            // Asked with nothing held: the other operators' writes go on meanwhile.
            const std::int32_t prima =
                cliente != corrente ? valoreDi(dati, abbinamentoDi, cliente).value_or(0) : 0;
            if (prima > 0 && prima != chiesto) {
                if (!conferma(chiedi,
                              QStringLiteral("CLIENTE GIA' ABBINATO (%1)").arg(prima) + QChar(10) +
                                  QStringLiteral("CONFERMI IL NUOVO ABBINAMENTO?"),
                              QStringLiteral("ABBINAMENTI VISITE")))
                    return Esito::Annullato;
                chiesto = prima;
            }
            dao::Transaction tx(dati);
            if (cliente != corrente) {
                // Paired elsewhere by another operator since the question: asked about that pair.
                const std::int32_t ora = abbinamentoRiletto(dati, cliente).value_or(0);
                if (ora > 0 && ora != chiesto) continue;
                abbinamentoComeMostrato(dati, cliente, ora);
                clienteRiletto(dati, cliente);
                scriviAbbinamento(dati, abbinamento, cliente);
                scriviCampiCliente(
                    dati,
                    QStringLiteral("UPDATE Clienti SET CliAbbinamento = ?, CliOraVisita = ?, CliVisite = ? "
                                   "WHERE CliCodice = ?"),
                    {intero(abbinamento), oraVisita.left(5), visite.left(13), intero(cliente)});
            }
            const auto oraCorrente = abbinamentoRiletto(dati, corrente);
            correnteComeMostrato(oraCorrente, abbinamento, corrente);
            abbinamentoComeMostrato(dati, corrente, oraCorrente.value_or(0));
            clienteRiletto(dati, corrente);
            scriviAbbinamento(dati, abbinamento, corrente);
            scriviCampiCliente(dati,
                               QStringLiteral("UPDATE Clienti SET CliAbbinamento = ? WHERE CliCodice = ?"),
                               {intero(abbinamento), intero(corrente)});
            tx.commit();
            return Esito::Fatto;
        }
    } catch (const vb::Error &e) {
        errore(chiedi, QStringLiteral("ABBINAMENTO NON RIUSCITO"), e);
        return Esito::Errore;
    }
}

Esito DisabbinaCliente(const dao::Database &dati, std::int32_t abbinamento, std::int32_t cliente,
                       const Chiedi &chiedi)
{
    if (!conferma(chiedi, QStringLiteral("CONFERMI IL DISABBINAMENTO DEL CLIENTE %1?").arg(cliente),
                  shell::programName().toUpper() + QStringLiteral(" -DISABBINAMENTO")))
        return Esito::Annullato;
    try {
        dao::Transaction tx(dati);
        const auto ora = abbinamentoRiletto(dati, cliente);
        if (!ora) return Esito::Annullato;
        correnteComeMostrato(ora, abbinamento, cliente);
        abbinamentoComeMostrato(dati, cliente, *ora);
        dati.execute(QStringLiteral("DELETE FROM AbbVisite WHERE AbbCliente = ?"), {intero(cliente)});
        // Rows naming a client are taken away whether or not his record is still there.
        if (clienteEsiste(dati, cliente))
            scriviCampiCliente(dati,
                               QStringLiteral("UPDATE Clienti SET CliAbbinamento = 0 WHERE CliCodice = ?"),
                               {intero(cliente)});
        tx.commit();
    } catch (const vb::Error &e) {
        errore(chiedi, QStringLiteral("DISABBINAMENTO NON RIUSCITO"), e);
        return Esito::Errore;
    }
    return Esito::Fatto;
}

std::int32_t NumeroGruppo(const dao::Database &dati, std::int32_t cliente)
{
    if (const auto n =
            valoreDi(dati, QStringLiteral("SELECT Squadra FROM Squadre WHERE Cliente = ?"), cliente))
        return *n;
    const auto r = dati.firstRow(QStringLiteral("SELECT MAX(Squadra) FROM Squadre"));
    return (r ? numero((*r)[0]) : 0) + 1;
}

std::vector<RigaCliente> Associati(const dao::Database &dati, std::int32_t squadra)
{
    return membri(dati,
                  QStringLiteral("SELECT s.Cliente, c.CliCodice, c.CliRagsoc, c.CliIndirizzo, c.CliLocalita "
                                 "FROM Squadre s LEFT JOIN Clienti c ON c.CliCodice = s.Cliente "
                                 "WHERE s.Squadra = ? ORDER BY s.Cliente"),
                  squadra);
}

EsitoGruppo AssociaCliente(const dao::Database &dati, std::int32_t squadra, std::int32_t corrente,
                           std::int32_t cliente, const Chiedi &chiedi)
{
    EsitoGruppo esito;
    if (cliente == 0) {
        esito.esito = Esito::Annullato;
        return esito;
    }
    const QString squadraDi = QStringLiteral("SELECT Squadra FROM Squadre WHERE Cliente = ?");
    try {
        std::int32_t chiesta = 0; // the other group the user said Yes to
        for (;;) {
            // Asked with nothing held: the other operators' writes go on meanwhile.
            const std::int32_t prima =
                cliente != corrente ? valoreDi(dati, squadraDi, cliente).value_or(0) : 0;
            if (prima > 0 && prima != chiesta) {
                if (!conferma(chiedi,
                              QStringLiteral("CLIENTE GIA' CON LA SQUADRA (%1)").arg(prima) + QChar(10) +
                                  QStringLiteral("CONFERMI LA NUOVA ASSOCIAZIONE?"),
                              QStringLiteral("ASSOCIAZIONE SQUADRE"))) {
                    esito.esito = Esito::Annullato;
                    return esito;
                }
                chiesta = prima;
            }
            dao::Transaction tx(dati);
            if (cliente != corrente) {
                // Moved by another operator since the question: asked about that group.
                const std::int32_t ora = squadraRiletta(dati, cliente).value_or(0);
                if (ora > 0 && ora != chiesta) continue;
                squadraComeMostrata(dati, cliente, ora);
                scriviSquadra(dati, squadra, cliente);
                scriviEtichetta(dati, cliente, squadra);
                if (ora != squadra) eliminaGruppoSingolo(dati, ora);
            }
            const auto oraCorrente = squadraRiletta(dati, corrente);
            correnteComeMostrato(oraCorrente, squadra, corrente);
            squadraComeMostrata(dati, corrente, oraCorrente.value_or(0));
            scriviSquadra(dati, squadra, corrente);
            scriviEtichetta(dati, corrente, squadra);
            tx.commit();
            break;
        }
    } catch (const vb::Error &e) {
        errore(chiedi, QStringLiteral("ASSOCIAZIONE NON RIUSCITA"), e);
        esito.esito = Esito::Errore;
        return esito;
    }
    esito.etichettaCorrente = QString::number(squadra);
    return esito;
}

EsitoGruppo DissociaCliente(const dao::Database &dati, std::int32_t squadraMostrata, std::int32_t corrente,
                            std::int32_t cliente, const Chiedi &chiedi)
{
    EsitoGruppo esito;
    if (!conferma(chiedi, QStringLiteral("CONFERMI IL DISABBINAMENTO DEL CLIENTE %1?").arg(cliente),
                  shell::programName().toUpper() + QStringLiteral(" -DISABBINAMENTO"))) {
        esito.esito = Esito::Annullato;
        return esito;
    }
    bool sciolto = false;
    try {
        dao::Transaction tx(dati);
        const auto ora = squadraRiletta(dati, cliente);
        correnteComeMostrato(ora, squadraMostrata, cliente);
        const std::int32_t squadra = ora.value_or(0);
        squadraComeMostrata(dati, cliente, squadra);
        dati.execute(QStringLiteral("DELETE FROM Squadre WHERE Cliente = ?"), {intero(cliente)});
        scriviEtichetta(dati, cliente, 0);
        sciolto = eliminaGruppoSingolo(dati, squadra);
        tx.commit();
    } catch (const vb::Error &e) {
        errore(chiedi, QStringLiteral("DISABBINAMENTO NON RIUSCITO"), e);
        esito.esito = Esito::Errore;
        return esito;
    }
    // The current client's record follows his stored label.
    if (sciolto || cliente == corrente) esito.etichettaCorrente = QStringLiteral(" ");
    return esito;
}

} // namespace nivaro::visite
