#include "visits/engine/Abbinamenti.h"

#include "common/DaAltri.h"
#include "common/SubRoutines.h"
#include "data/LettoriCampi.h"
#include "data/RecordLetto.h"
#include "data/RigaCliente.h"
#include "platform/dao/Cursor.h"
#include "platform/dao/Error.h"
#include "platform/dao/Guardia.h"
#include "platform/dao/ScrittureProprie.h"
#include "platform/dao/Workspace.h"
#include "platform/shell/System.h"

#include <cmath>
#include <limits>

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
        QStringLiteral(
            "SELECT CliCodice, CliRagsoc, CliIndirizzo, CliLocalita, rowid FROM Clienti ORDER BY %1")
            .arg(ordine));
    for (; !c.eof(); c.moveNext()) {
        const std::int32_t cod = numero(c.field(0));
        const QString luogo = indirizzoPrima
                                  ? campo(c.field(2), 23) + QLatin1Char(' ') + campo(c.field(3), 20)
                                  : campo(c.field(3), 20) + QLatin1Char(' ') + campo(c.field(2), 23);
        r.push_back({campo(c.field(1), 22) + QLatin1Char(' ') + luogo + QLatin1Char(' ') + codice(cod), cod,
                     c.field(4).toLong()});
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
        r.push_back({testo, cod, 0, c.field(5).toLong()});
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

// The client's pairing and group fields are the pairing's and the groups' own: written as the
// pairing and group rows now say, whoever wrote the rest of his record.
void scriviCampiCliente(const dao::Database &dati, const QString &sql, const dao::Params &parametri)
{
    const dao::ScritturaDichiarata campi("CampiAbbinamentoCliente");
    dati.execute(sql, parametri);
}

// The client record the pairing is written on, found again as the screen read it: the same record,
// not another client given his code since.
void clienteRiletto(const dao::Database &dati, const ClienteLetto &cliente)
{
    if (cliente.riga <= 0 ||
        !RigaComeMostrata(dati, QStringLiteral("Clienti"), {QStringLiteral("CliCodice")},
                          {intero(cliente.codice)}, {QStringLiteral("rowid")}, {dao::Value(cliente.riga)}))
        throw vb::Error(3197, MessaggioClienteCancellato(dati, cliente.codice, cliente.riga));
}

// The client's row of `tabella` (his pair or group) is no longer the one read (`riga`; 0: none was).
vb::Error modificato(const dao::Database &dati, const QString &tabella, const QString &colonnaCliente,
                     std::int32_t cliente, long long riga)
{
    std::vector<long long> diverse;
    if (riga > 0) diverse.push_back(riga);
    for (dao::Cursor c =
             dati.openCursor(QStringLiteral("SELECT rowid FROM %1 WHERE %2 = ?").arg(tabella, colonnaCliente),
                             {intero(cliente)});
         !c.eof(); c.moveNext())
        if (const auto id = static_cast<long long>(c.field(0).toDouble()); id != riga) diverse.push_back(id);
    return vb::Error(3197, QStringLiteral("IL CLIENTE %1 E' STATO MODIFICATO").arg(cliente) +
                               DaUnAltroUtente(DifferenzaPropria(dati, tabella, diverse)) +
                               QStringLiteral(" DOPO LA LETTURA"));
}

// A pair's or group's table, with its number and client columns, and how a client's row of it is
// written: its number changed in place, or the row added.
struct Tabella {
    QString nome, numero, cliente;
    std::int32_t massimo; // the highest number a new one is counted from
    QString cambia, aggiunge;
};
const Tabella kAbbinamenti{QStringLiteral("AbbVisite"),
                           QStringLiteral("Abbinamento"),
                           QStringLiteral("AbbCliente"),
                           999999998,
                           QStringLiteral("UPDATE AbbVisite SET Abbinamento = ? WHERE AbbCliente = ?"),
                           QStringLiteral("INSERT INTO AbbVisite (Abbinamento, AbbCliente) VALUES (?, ?)")};
const Tabella kSquadre{QStringLiteral("Squadre"),
                       QStringLiteral("Squadra"),
                       QStringLiteral("Cliente"),
                       std::numeric_limits<std::int32_t>::max() - 1,
                       QStringLiteral("UPDATE Squadre SET Squadra = ? WHERE Cliente = ?"),
                       QStringLiteral("INSERT INTO Squadre (Squadra, Cliente) VALUES (?, ?)")};

// In the write's transaction: the current client in the pair or group the screen read him in, by
// his very row, or in none when it read him in none.
void correnteComeLetto(const dao::Database &dati, const Tabella &t, const NumeroLetto &letto,
                       std::int32_t corrente)
{
    if (letto.riga > 0) {
        if (!RigaComeMostrata(dati, t.nome, {t.cliente}, {intero(corrente)},
                              {QStringLiteral("rowid"), QStringLiteral("IFNULL(%1, 0)").arg(t.numero)},
                              {dao::Value(letto.riga), intero(letto.numero)}))
            throw modificato(dati, t.nome, t.cliente, corrente, letto.riga);
        return;
    }
    const auto ora = riletto(dati, t.nome, t.numero, t.cliente, corrente);
    if (ora && *ora > 0) throw modificato(dati, t.nome, t.cliente, corrente, 0);
    comeMostrato(dati, t.nome, t.numero, t.cliente, corrente, 0);
}

// In the write's transaction: the pair or group of a member taken out, his row as the list showed
// it (`riga`, in `mostrato`), or none when he has none any more. A row of his made again since, in
// the same pair or group too, is another operator's.
std::optional<std::int32_t> membroComeLetto(const dao::Database &dati, const Tabella &t,
                                            std::int32_t mostrato, std::int32_t cliente, long long riga)
{
    const auto ora = riletto(dati, t.nome, t.numero, t.cliente, cliente);
    if (!ora) return std::nullopt;
    if (riga <= 0 ||
        !RigaComeMostrata(dati, t.nome, {t.cliente}, {intero(cliente)},
                          {QStringLiteral("rowid"), QStringLiteral("IFNULL(%1, 0)").arg(t.numero)},
                          {dao::Value(riga), intero(mostrato)}))
        throw modificato(dati, t.nome, t.cliente, cliente, riga);
    return ora;
}

// The number the write uses: the current client's as read or, for a new one, the number offered
// taken again now: held meanwhile by another operator's pair or group, it is not joined, and the
// next free number is taken instead.
std::int32_t numeroPreso(const dao::Database &dati, const Tabella &t, const NumeroLetto &letto,
                         std::int32_t corrente)
{
    if (!letto.nuovo) return letto.numero;
    const bool occupato = dati.firstRow(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? AND %3 <> ? LIMIT 1")
                                            .arg(t.nome, t.numero, t.cliente),
                                        {intero(letto.numero), intero(corrente)})
                              .has_value();
    if (!occupato) return letto.numero;
    const auto r = dati.firstRow(QStringLiteral("SELECT MAX(%2) FROM %1 WHERE %2 <= ?").arg(t.nome, t.numero),
                                 {intero(t.massimo)});
    return (r ? numero((*r)[0]) : 0) + 1;
}

// The current client's row as the write left it: what the screen reads next.
NumeroLetto numeroScritto(const dao::Database &dati, const Tabella &t, std::int32_t numeroUsato,
                          std::int32_t corrente)
{
    const auto r = dati.firstRow(QStringLiteral("SELECT rowid FROM %1 WHERE %2 = ?").arg(t.nome, t.cliente),
                                 {intero(corrente)});
    return {numeroUsato, r ? (*r)[0].toLong() : 0, false};
}

void errore(const Chiedi &chiedi, const QString &operazione, const vb::Error &e)
{
    Risposta(chiedi, {QStringLiteral("%1: NESSUNA MODIFICA E' STATA REGISTRATA").arg(operazione) + QChar(10) +
                          QString::number(e.number()) + QStringLiteral(": ") + e.text(),
                      vb::vbOKOnly + vb::vbExclamation, TitoloErrore()});
}

// The client's row of the pair or group, read as shown before: changed in place, so that it stays
// the row other screens read him by.
void scriviNumero(const dao::Database &dati, const Tabella &t, std::int32_t numeroGruppo,
                  std::int32_t cliente)
{
    if (dati.execute(t.cambia, {intero(numeroGruppo), intero(cliente)}) == 0)
        dati.execute(t.aggiunge, {intero(numeroGruppo), intero(cliente)});
}

// The group label on the record of a client put in a group, found again as read (clienteRiletto).
void scriviEtichetta(const dao::Database &dati, const ClienteLetto &cliente, std::int32_t squadra)
{
    scriviCampiCliente(
        dati, QStringLiteral("UPDATE Clienti SET CliRagsocEstesa = ? WHERE CliCodice = ? AND rowid = ?"),
        {QString::number(squadra), intero(cliente.codice), dao::Value(cliente.riga)});
}

// The label of a client taken out (or left alone in a dissolved group) is blanked; one whose
// record is gone has none.
void togliEtichetta(const dao::Database &dati, std::int32_t cliente)
{
    scriviCampiCliente(dati, QStringLiteral("UPDATE Clienti SET CliRagsocEstesa = ' ' WHERE CliCodice = ?"),
                       {intero(cliente)});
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
    togliEtichetta(dati, numero((*r)[1]));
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

ClienteLetto LeggiCliente(const dao::Database &dati, std::int32_t codice)
{
    const auto r =
        dati.firstRow(QStringLiteral("SELECT rowid FROM Clienti WHERE CliCodice = ?"), {intero(codice)});
    return {codice, r ? (*r)[0].toLong() : 0};
}

namespace
{

NumeroLetto numeroDi(const dao::Database &dati, const Tabella &t, std::int32_t cliente)
{
    if (const auto r = dati.firstRow(
            QStringLiteral("SELECT %2, rowid FROM %1 WHERE %3 = ?").arg(t.nome, t.numero, t.cliente),
            {intero(cliente)}))
        return {numero((*r)[0]), (*r)[1].toLong(), false};
    const auto r = dati.firstRow(QStringLiteral("SELECT MAX(%2) FROM %1 WHERE %2 <= ?").arg(t.nome, t.numero),
                                 {intero(t.massimo)});
    return {(r ? numero((*r)[0]) : 0) + 1, 0, true};
}

} // namespace

NumeroLetto NumeroAbbinamento(const dao::Database &dati, std::int32_t cliente)
{
    return numeroDi(dati, kAbbinamenti, cliente);
}

std::vector<RigaCliente> Abbinati(const dao::Database &dati, std::int32_t abbinamento)
{
    return membri(dati,
                  QStringLiteral(
                      "SELECT a.AbbCliente, c.CliCodice, c.CliRagsoc, c.CliIndirizzo, c.CliLocalita, a.rowid "
                      "FROM AbbVisite a LEFT JOIN Clienti c ON c.CliCodice = a.AbbCliente "
                      "WHERE a.Abbinamento = ? ORDER BY a.AbbCliente"),
                  abbinamento);
}

Esito AbbinaCliente(const dao::Database &dati, NumeroLetto &abbinamento, const ClienteLetto &corrente,
                    const ClienteLetto &cliente, const QString &visite, const QString &oraVisita,
                    const Chiedi &chiedi)
{
    if (cliente.codice == 0) return Esito::Annullato;
    const QString abbinamentoDi = QStringLiteral("SELECT Abbinamento FROM AbbVisite WHERE AbbCliente = ?");
    const bool altro = cliente.codice != corrente.codice;
    try {
        std::int32_t chiesto = 0; // the other pair the user said Yes to
        for (;;) {
            // Asked with nothing held: the other operators' writes go on meanwhile.
            const std::int32_t prima = altro ? valoreDi(dati, abbinamentoDi, cliente.codice).value_or(0) : 0;
            if (prima > 0 && prima != chiesto) {
                if (!conferma(chiedi,
                              QStringLiteral("CLIENTE GIA' ABBINATO (%1)").arg(prima) + QChar(10) +
                                  QStringLiteral("CONFERMI IL NUOVO ABBINAMENTO?"),
                              QStringLiteral("ABBINAMENTI VISITE")))
                    return Esito::Annullato;
                chiesto = prima;
            }
            dao::Transaction tx(dati);
            correnteComeLetto(dati, kAbbinamenti, abbinamento, corrente.codice);
            clienteRiletto(dati, corrente);
            const std::int32_t numeroUsato = numeroPreso(dati, kAbbinamenti, abbinamento, corrente.codice);
            if (altro) {
                // Paired elsewhere by another operator since the question: asked about that pair.
                const std::int32_t ora = abbinamentoRiletto(dati, cliente.codice).value_or(0);
                if (ora > 0 && ora != chiesto) continue;
                abbinamentoComeMostrato(dati, cliente.codice, ora);
                clienteRiletto(dati, cliente);
                scriviNumero(dati, kAbbinamenti, numeroUsato, cliente.codice);
                scriviCampiCliente(
                    dati,
                    QStringLiteral("UPDATE Clienti SET CliAbbinamento = ?, CliOraVisita = ?, CliVisite = ? "
                                   "WHERE CliCodice = ? AND rowid = ?"),
                    {intero(numeroUsato), oraVisita.left(5), visite.left(13), intero(cliente.codice),
                     dao::Value(cliente.riga)});
            }
            scriviNumero(dati, kAbbinamenti, numeroUsato, corrente.codice);
            scriviCampiCliente(
                dati,
                QStringLiteral("UPDATE Clienti SET CliAbbinamento = ? WHERE CliCodice = ? AND rowid = ?"),
                {intero(numeroUsato), intero(corrente.codice), dao::Value(corrente.riga)});
            const NumeroLetto scritto = numeroScritto(dati, kAbbinamenti, numeroUsato, corrente.codice);
            tx.commit();
            abbinamento = scritto;
            return Esito::Fatto;
        }
    } catch (const vb::Error &e) {
        errore(chiedi, QStringLiteral("ABBINAMENTO NON RIUSCITO"), e);
        return Esito::Errore;
    }
}

Esito DisabbinaCliente(const dao::Database &dati, std::int32_t abbinamento, std::int32_t cliente,
                       long long rigaMembro, const Chiedi &chiedi)
{
    if (!conferma(chiedi, QStringLiteral("CONFERMI IL DISABBINAMENTO DEL CLIENTE %1?").arg(cliente),
                  shell::programName().toUpper() + QStringLiteral(" -DISABBINAMENTO")))
        return Esito::Annullato;
    try {
        dao::Transaction tx(dati);
        if (!membroComeLetto(dati, kAbbinamenti, abbinamento, cliente, rigaMembro)) return Esito::Annullato;
        dati.execute(QStringLiteral("DELETE FROM AbbVisite WHERE AbbCliente = ?"), {intero(cliente)});
        // Rows naming a client are taken away whether or not his record is still there.
        scriviCampiCliente(dati, QStringLiteral("UPDATE Clienti SET CliAbbinamento = 0 WHERE CliCodice = ?"),
                           {intero(cliente)});
        tx.commit();
    } catch (const vb::Error &e) {
        errore(chiedi, QStringLiteral("DISABBINAMENTO NON RIUSCITO"), e);
        return Esito::Errore;
    }
    return Esito::Fatto;
}

NumeroLetto NumeroGruppo(const dao::Database &dati, std::int32_t cliente)
{
    return numeroDi(dati, kSquadre, cliente);
}

std::vector<RigaCliente> Associati(const dao::Database &dati, std::int32_t squadra)
{
    return membri(dati,
                  QStringLiteral("SELECT s.Cliente, c.CliCodice, c.CliRagsoc, c.CliIndirizzo, c.CliLocalita, "
                                 "s.rowid FROM Squadre s LEFT JOIN Clienti c ON c.CliCodice = s.Cliente "
                                 "WHERE s.Squadra = ? ORDER BY s.Cliente"),
                  squadra);
}

EsitoGruppo AssociaCliente(const dao::Database &dati, NumeroLetto &squadra, const ClienteLetto &corrente,
                           const ClienteLetto &cliente, const Chiedi &chiedi)
{
    EsitoGruppo esito;
    if (cliente.codice == 0) {
        esito.esito = Esito::Annullato;
        return esito;
    }
    const QString squadraDi = QStringLiteral("SELECT Squadra FROM Squadre WHERE Cliente = ?");
    const bool altro = cliente.codice != corrente.codice;
    std::int32_t numeroUsato = 0;
    try {
        std::int32_t chiesta = 0; // the other group the user said Yes to
        for (;;) {
            // Asked with nothing held: the other operators' writes go on meanwhile.
            const std::int32_t prima = altro ? valoreDi(dati, squadraDi, cliente.codice).value_or(0) : 0;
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
            correnteComeLetto(dati, kSquadre, squadra, corrente.codice);
            clienteRiletto(dati, corrente);
            numeroUsato = numeroPreso(dati, kSquadre, squadra, corrente.codice);
            if (altro) {
                // Moved by another operator since the question: asked about that group.
                const std::int32_t ora = squadraRiletta(dati, cliente.codice).value_or(0);
                if (ora > 0 && ora != chiesta) continue;
                squadraComeMostrata(dati, cliente.codice, ora);
                clienteRiletto(dati, cliente);
                scriviNumero(dati, kSquadre, numeroUsato, cliente.codice);
                scriviEtichetta(dati, cliente, numeroUsato);
                if (ora != numeroUsato) eliminaGruppoSingolo(dati, ora);
            }
            scriviNumero(dati, kSquadre, numeroUsato, corrente.codice);
            scriviEtichetta(dati, corrente, numeroUsato);
            const NumeroLetto scritto = numeroScritto(dati, kSquadre, numeroUsato, corrente.codice);
            tx.commit();
            squadra = scritto;
            break;
        }
    } catch (const vb::Error &e) {
        errore(chiedi, QStringLiteral("ASSOCIAZIONE NON RIUSCITA"), e);
        esito.esito = Esito::Errore;
        return esito;
    }
    esito.etichettaCorrente = QString::number(numeroUsato);
    return esito;
}

EsitoGruppo DissociaCliente(const dao::Database &dati, std::int32_t squadraMostrata, std::int32_t corrente,
                            std::int32_t cliente, long long rigaMembro, const Chiedi &chiedi)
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
        const std::int32_t squadra =
            membroComeLetto(dati, kSquadre, squadraMostrata, cliente, rigaMembro).value_or(0);
        if (squadra == 0) squadraComeMostrata(dati, cliente, 0);
        dati.execute(QStringLiteral("DELETE FROM Squadre WHERE Cliente = ?"), {intero(cliente)});
        togliEtichetta(dati, cliente);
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
