/*
 * Reads and writes the appointments, each found by client, minute and intervention. apri must
 * succeed first: it sets the table recordset that seeks and edits rows, and the database that the
 * checks query. Writes run inside inTransazione, which turns an error into an outcome; incolla is
 * the shared path for moving a row and for writing a visit from a periodic template. seComeAtteso
 * puts a comparison with the row the user saw around such a write. Deleting only marks a row: it
 * leaves the table when its key is written again or when it moves.
 */
#include "agenda/engine/ArchivioAppuntamenti.h"

#include "common/DaAltri.h"
#include "common/SubRoutines.h"
#include "data/CodiciDigitati.h"
#include "data/RigaCliente.h"
#include "platform/dao/Guardia.h"
#include "platform/dao/ScrittureProprie.h"
#include "platform/vb/Date.h"

#include <cmath>

namespace nivaro
{

namespace
{

const QString kTabella = QStringLiteral("Appuntamenti");

// The values follow the order of the "?" in the queries by key; conditions added to a query append
// theirs after these three. The date is rounded just as scriviRiga stores it, or the equality on a
// fractional number could miss the row.
dao::Params parametriChiave(const ChiaveAppuntamento &chiave)
{
    return {dao::Value(static_cast<long long>(chiave.cliente)), dao::Value(ArrotondaMinuto(chiave.data)),
            dao::Value(chiave.azione)};
}

// A new row hangs on its client and its intervention: either may have been deleted by another
// operator since the screen showed it, and the write's transaction finds them still there.
void controllaGenitori(const dao::Database &db, const Appuntamento &a, const QString &tenuta)
{
    // The throw passes through inTransazione, which then does not commit: that is what makes the
    // message's last line true.
    const auto manca = [](const QString &cosa, bool proprio) {
        throw vb::Error(dao::err::UncheckedWrite, cosa + QStringLiteral(" E' STATO CANCELLATO") +
                                                      DaUnAltroUtente(proprio) + QChar(10) +
                                                      QStringLiteral("NESSUNA MODIFICA SALVATA"));
    };
    // An intervention not in the catalogue is refused as its box refuses it. The client is found
    // below by the row the panel showed.
    if (const auto assente =
            CodiceMancante(db, {{"Appuntamenti.ApAzione",
                                 dao::Value(SenzaIntervento(a.azione) ? QString() : a.azione.trimmed()),
                                 tenuta.trimmed().isEmpty() ? dao::Value::null() : dao::Value(tenuta)}});
        assente && !assente->cancellato)
        throw vb::Error(kCodiceNonCodificato, assente->messaggio);
    // The client the screen showed, by his row: not another given his code since. A client no
    // screen found (identity 0) is no client. The user may have deleted him himself.
    if (!RigaEsiste(db, QStringLiteral("Clienti"), QStringLiteral("CliCodice"),
                    dao::Value(static_cast<long long>(a.cliente)), a.identitaCliente))
        throw vb::Error(
            dao::err::UncheckedWrite,
            MessaggioClienteCancellato(db, static_cast<std::int32_t>(a.cliente), a.identitaCliente) +
                QChar(10) + QStringLiteral("NESSUNA MODIFICA SALVATA"));
    // Found by its code alone, the intervention has no row to tell whose deletion it was.
    if (!SenzaIntervento(a.azione) &&
        !RigaEsistePerCodice(db, QStringLiteral("TabAzioni"), QStringLiteral("TbaCodice"),
                             dao::Value(a.azione), "AppuntamentoIntervento"))
        manca(QStringLiteral("L'INTERVENTO ") + a.azione.trimmed(), false);
}

} // namespace

// Blank and "." both mean no intervention here, but they remain two different keys: StessaChiave
// and the searches compare the text as it is.
bool SenzaIntervento(const QString &azione)
{
    const QString a = azione.trimmed();
    return a.isEmpty() || a == QLatin1String(".");
}

QString TestoAppuntamento(const dao::Recordset &rs, const char *campo)
{
    const dao::Value v = rs.field(QLatin1String(campo));
    return v.isNull() ? QString() : v.toString();
}

// Null and empty read as 0, so a caller cannot tell a missing number from a stored zero.
double NumeroAppuntamento(const dao::Recordset &rs, const char *campo)
{
    const dao::Value v = rs.field(QLatin1String(campo));
    return v.isNull() || v.isEmpty() ? 0.0 : ValoreNumerico(v).toDouble();
}

// A day has 1440 minutes. 45000.39583 times 1440 is about 64800569.995, rounds to 64800570 and
// comes back as 45000 days and 570 minutes, 09:30. Two values meant for the same minute thus
// become the same number and can be compared with "=".
double ArrotondaMinuto(double data)
{
    return std::round(data * 1440.0) / 1440.0;
}

// 9 hours and 30 minutes add 570 / 1440 to the day; the rounding makes the result equal to the key
// as stored.
double DataOraAppuntamento(long giorno, int ore, int minuti)
{
    return ArrotondaMinuto(static_cast<double>(giorno) + (ore * 60 + minuti) / 1440.0);
}

// Periodic templates are kept on the days of the year 1900. Day 0 is 30 December 1899, so January
// starts at 2 and December at 336.
long SerialeModello(int mese)
{
    return vb::DateSerial(1900, mese, 1).day();
}

// Day 0 of the following month is the last of this one: for February it is 28 February 1900,
// number 60. Month 12 asks for month 13, which rolls over into 1901 and back to 31 December,
// number 366.
long FineMeseModello(int mese)
{
    return vb::DateSerial(1900, mese + 1, 0).day();
}

// The time is dropped first, so that only the day decides the month.
int MeseModello(double data)
{
    return vb::Month(vb::Date(std::floor(data)));
}

// Real appointments start at day 367, 1 January 1901, just after the last template day: one date
// cannot be both.
bool GiornoAppuntamento(long giorno)
{
    return giorno > FineMeseModello(12) && giorno <= vb::kLastDay;
}

// The upper limit is 336 + 31 = 367, excluded, so a template on 31 December at 23:59 still counts
// although its number is above 366.
bool EModello(double data)
{
    return data >= SerialeModello(1) && data < SerialeModello(12) + 31;
}

// The result lies between 0 and 99 even for a negative year: 2024 gives 24, and -1 gives 99
// because 100 is added to the remainder before the second one is taken.
int AnnoBreve(int anno)
{
    return ((anno % 100) + 100) % 100;
}

Appuntamento LeggiAppuntamento(const dao::Recordset &rs)
{
    Appuntamento a;
    a.cliente = static_cast<std::int32_t>(NumeroAppuntamento(rs, "ApCliente"));
    a.data = NumeroAppuntamento(rs, "ApData");
    a.azione = TestoAppuntamento(rs, "ApAzione");
    a.note = TestoAppuntamento(rs, "ApNote");
    a.stato = TestoAppuntamento(rs, "ApStato");
    a.causa = TestoAppuntamento(rs, "ApCausa");
    a.cancellato = TestoAppuntamento(rs, "ApDelete");
    a.anno = static_cast<int>(NumeroAppuntamento(rs, "ApAnno"));
    a.allarme = static_cast<float>(NumeroAppuntamento(rs, "ApAllarm"));
    a.documento = TestoAppuntamento(rs, "ApDocumento");
    a.durata = static_cast<int>(NumeroAppuntamento(rs, "ApDurata"));
    // Only a query that names the rowid so has this column, as in rileggi. Read from the table
    // recordset the identity stays unset, and trova fetches it separately.
    if (rs.fieldIndex(QStringLiteral("IdAppuntamento")) >= 0)
        a.identita = static_cast<long long>(NumeroAppuntamento(rs, "IdAppuntamento"));
    return a;
}

// The dates are compared by the minute, the intervention exactly, blanks included.
bool StessaChiave(const ChiaveAppuntamento &a, const ChiaveAppuntamento &b)
{
    return a.cliente == b.cliente && ArrotondaMinuto(a.data) == ArrotondaMinuto(b.data) &&
           a.azione == b.azione;
}

// The row's identity is not compared: a row made again with the same contents passes here, and
// seComeAtteso tells it apart on its own. The deletion mark counts only as deleted or not,
// whatever its text.
bool StessoAppuntamento(const Appuntamento &a, const Appuntamento &b)
{
    return StessaChiave(a.chiave(), b.chiave()) && a.note == b.note && a.stato == b.stato &&
           a.causa == b.causa && a.cancellatoS() == b.cancellatoS() && a.anno == b.anno &&
           a.allarme == b.allarme && a.documento == b.documento && a.durata == b.durata;
}

// To be called with a conflict actually found: whatever is not Cancellato is worded as a change.
// `seguito` becomes the second line, what happens next or the question to answer.
Avviso AvvisoConflitto(Conflitto conflitto, const QString &seguito, int pulsanti, bool proprio)
{
    const QString chi = DaUnAltroUtente(proprio);
    const QString fatto =
        conflitto == Conflitto::Cancellato
            ? QStringLiteral("L'APPUNTAMENTO E' STATO CANCELLATO") + chi
            : QStringLiteral("L'APPUNTAMENTO E' STATO MODIFICATO") + chi + QStringLiteral(" DOPO LA LETTURA");
    return {fatto + QChar(10) + seguito, pulsanti, TitoloErrore()};
}

// Tries until the table opens or the user gives up: any answer but Retry returns false, with the
// archive closed.
bool ArchivioAppuntamenti::apri(const dao::Database &visite, const Chiedi &chiedi)
{
    chiudi();
    for (;;) {
        try {
            dao::Recordset rs = visite.openRecordset(kTabella, dao::RecordsetType::Table);
            // cerca seeks on this index, so its values must come in the index's order: client,
            // date, intervention.
            rs.setIndex(QStringLiteral("primaria"));
            // The members are set only once the table and its index are both ready, so a failed
            // attempt leaves no half-opened recordset behind.
            m_db = visite;
            m_rs = std::move(rs);
            return true;
        } catch (const dao::Error &e) {
            const QString messaggio = QStringLiteral("ERRORE IN APERTURA TABELLA 'APPUNTAMENTI'") +
                                      QChar(10) + QString::number(e.number()) + QStringLiteral(": ") +
                                      e.text();
            if (Risposta(chiedi, {messaggio, vb::vbExclamation + vb::vbRetryCancel,
                                  QStringLiteral("ERRORE")}) != vb::vbRetry)
                return false;
        }
    }
}

void ArchivioAppuntamenti::chiudi()
{
    // An error while closing is passed over: the recordset is replaced by a fresh one in any case.
    if (m_rs.isOpen()) vb::ResumeNext([this] { m_rs.close(); });
    m_rs = dao::Recordset();
}

// On success the recordset stands on the row found, and the callers read, edit or remove that
// current row. Another seek in between, trova's included, moves it.
bool ArchivioAppuntamenti::cerca(const ChiaveAppuntamento &chiave)
{
    m_rs.seek(QStringLiteral("="), {dao::Value(static_cast<long long>(chiave.cliente)),
                                    dao::Value(ArrotondaMinuto(chiave.data)), dao::Value(chiave.azione)});
    return !m_rs.noMatch();
}

// Returns rows marked deleted as well: the caller has to ask cancellatoS. The identity needs a
// query of its own, as the table recordset does not carry the rowid.
std::optional<Appuntamento> ArchivioAppuntamenti::trova(const ChiaveAppuntamento &chiave)
{
    if (!cerca(chiave)) return std::nullopt;
    Appuntamento a = LeggiAppuntamento(m_rs);
    const auto id =
        m_db.firstRow(QStringLiteral("SELECT rowid FROM Appuntamenti WHERE ApCliente = ? AND ApData = ? AND "
                                     "ApAzione = ?"),
                      parametriChiave(chiave));
    if (id) a.identita = static_cast<long long>((*id)[0].toDouble());
    return a;
}

void ArchivioAppuntamenti::scriviRiga(const Appuntamento &a, const QString &tenuta)
{
    // `nuova` decides what follows: a live row is edited in place and keeps its key and identity,
    // otherwise a row is added and its parents are checked first.
    bool nuova = !cerca(a.chiave());
    // A deleted row is no appointment: the write of its key makes a new one, whoever marked it,
    // under the client the screen showed, and with an identity of its own, so that a screen still
    // holding the deleted one never writes onto it. A live one is written only once its
    // transaction compared it (seComeLetto).
    if (!nuova && LeggiAppuntamento(m_rs).cancellatoS()) {
        // Must come before the removal: afterwards the query would no longer find the row.
        segnaCancellata(a.chiave());
        m_rs.remove();
        nuova = true;
    }
    if (!nuova) {
        m_rs.edit();
    } else {
        // Checked before addNew, so a refusal leaves no half-filled record pending. `tenuta` is
        // the intervention a moved row already had, empty for a plain write.
        controllaGenitori(m_db, a, tenuta);
        m_rs.addNew();
        m_rs.setField(QStringLiteral("ApCliente"), dao::Value(static_cast<long long>(a.cliente)));
        m_rs.setField(QStringLiteral("ApData"), dao::Value(ArrotondaMinuto(a.data)));
        m_rs.setField(QStringLiteral("ApAzione"), dao::Value(a.azione));
    }
    m_rs.setField(QStringLiteral("ApNote"), dao::Value(a.note));
    m_rs.setField(QStringLiteral("ApStato"), dao::Value(a.stato));
    m_rs.setField(QStringLiteral("ApCausa"), dao::Value(a.causa));
    // Whatever is written here is live, even if the record passed in carried a deletion mark.
    m_rs.setField(QStringLiteral("ApDelete"), dao::Value(QStringLiteral("N")));
    m_rs.setField(QStringLiteral("ApAnno"), dao::Value(a.anno));
    m_rs.setField(QStringLiteral("ApAllarm"), dao::Value(static_cast<double>(a.allarme)));
    m_rs.setField(QStringLiteral("ApDocumento"), dao::Value(a.documento));
    m_rs.setField(QStringLiteral("ApDurata"), dao::Value(a.durata));
    // "." stands for no intervention: no row of the catalogue that another operator could delete.
    if (nuova && SenzaIntervento(a.azione)) {
        // Lives to the end of this block, so the update inside it still runs under the
        // declaration; that is why the block does its own update and returns.
        const dao::ScritturaDichiarata senzaIntervento("AppuntamentoSenzaIntervento");
        // Its client was found as any new row's; "." names no parent to find.
        m_db.firstRow(QStringLiteral("SELECT dao_chiave_letta('TabAzioni', 'TbaCodice', ?, "
                                     "'AppuntamentoSenzaIntervento')"),
                      {dao::Value(a.azione)});
        m_rs.update();
        return;
    }
    m_rs.update();
}

// Runs the steps as one unit: they are committed if they return, and a vb::Error from any of them
// becomes a failed outcome with its number and text. A plain early return from the steps still
// commits, so steps that stop on a conflict must not have written anything yet, and must report it
// by themselves.
EsitoScrittura ArchivioAppuntamenti::inTransazione(const std::function<void()> &passi)
{
    try {
        dao::Transaction t(m_db);
        try {
            passi();
        } catch (const vb::Error &) {
            // An edit refused by the database stays pending on the recordset: drop it with the rest.
            if (m_rs.isOpen() && m_rs.editMode() != dao::EditMode::None) m_rs.cancelUpdate();
            // Thrown on so that the commit below is skipped; the outer handler turns it into the
            // outcome.
            throw;
        }
        t.commit();
        return {};
    } catch (const vb::Error &e) {
        return {false, e.number(), e.text()};
    }
}

EsitoScrittura ArchivioAppuntamenti::scrivi(const Appuntamento &a)
{
    return inTransazione([&] { scriviRiga(a); });
}

EsitoScrittura ArchivioAppuntamenti::cancella(const ChiaveAppuntamento &chiave)
{
    // Without a template only the row itself is marked.
    return cancellaEAzzera(chiave, std::nullopt);
}

EsitoScrittura ArchivioAppuntamenti::sposta(const ChiaveAppuntamento &da, const Appuntamento &a)
{
    // No template, so the year passed is not used.
    return incolla(da, a, std::nullopt, 0);
}

// Keeps the template's row as it is now, for conflittoModello to compare when the visit is
// written. The client's identity is not filled in here, yet that check looks the client up by it.
ModelloLetto ArchivioAppuntamenti::leggiModello(const ChiaveAppuntamento &chiave) const
{
    return {chiave, RecordLetto::leggi(
                        m_db, kTabella,
                        {QStringLiteral("ApCliente"), QStringLiteral("ApData"), QStringLiteral("ApAzione")},
                        {dao::Value(static_cast<long long>(chiave.cliente)),
                         dao::Value(ArrotondaMinuto(chiave.data)), dao::Value(chiave.azione)})};
}

// Tells whether the last change to the row counts as this operator's own; with no row under the
// key the answer is false.
bool ArchivioAppuntamenti::cambioProprio(const ChiaveAppuntamento &chiave) const
{
    const auto r =
        m_db.firstRow(QStringLiteral("SELECT dao_riga_propria('Appuntamenti', rowid) FROM Appuntamenti "
                                     "WHERE ApCliente = ? AND ApData = ? AND ApAzione = ?"),
                      parametriChiave(chiave));
    return r && (*r)[0].toDouble() != 0;
}

Conflitto ArchivioAppuntamenti::conflittoModello(const ModelloLetto &modello, bool &proprio)
{
    // The visit is written under the template's client, the row the screen showed with it.
    if (!RigaEsiste(m_db, QStringLiteral("Clienti"), QStringLiteral("CliCodice"),
                    dao::Value(static_cast<long long>(modello.chiave.cliente)), modello.identitaCliente))
        return Conflitto::Cancellato;
    // `proprio` is set only when the template itself changed. When the client is gone it keeps the
    // caller's value.
    const RecordLetto::Controllo c = modello.letto.controlla(m_db);
    if (c.stato == RecordLetto::Stato::Invariato) return Conflitto::Nessuno;
    proprio = c.proprio;
    // The row differs from the one read; a second look tells a template gone or marked deleted
    // from one merely changed.
    const std::optional<Appuntamento> ora = trova(modello.chiave);
    return !ora || ora->cancellatoS() ? Conflitto::Cancellato : Conflitto::Cambiato;
}

EsitoScrittura ArchivioAppuntamenti::scriviEMarcaAnno(const Appuntamento &a, const ModelloLetto &modello,
                                                      int anno)
{
    // No row to move: the visit and the template's year mark are written in one transaction, so
    // neither is stored without the other.
    return incolla(std::nullopt, a, modello, anno);
}

// True only when the key holds a row marked deleted; a live one is not touched.
bool ArchivioAppuntamenti::segnaCancellata(const ChiaveAppuntamento &chiave)
{
    return m_db
        .firstRow(QStringLiteral("SELECT dao_riga_letta('Appuntamenti', rowid) FROM Appuntamenti WHERE "
                                 "ApCliente = ? AND ApData = ? AND ApAzione = ? AND ApDelete = 'S'"),
                  parametriChiave(chiave))
        .has_value();
}

bool ArchivioAppuntamenti::segnaAnno(const ChiaveAppuntamento &chiave, int anno)
{
    dao::Params p = parametriChiave(chiave);
    // The year comes fourth, after the key's three values, as the query expects. The row is found
    // only while it still carries that year, which is how cancellaEAzzera knows the template still
    // belongs to the visit.
    p.push_back(dao::Value(anno));
    return m_db
        .firstRow(QStringLiteral("SELECT dao_riga_letta('Appuntamenti', rowid) FROM Appuntamenti WHERE "
                                 "ApCliente = ? AND ApData = ? AND ApAzione = ? AND ApAnno = ?"),
                  p)
        .has_value();
}

std::optional<Appuntamento> ArchivioAppuntamenti::rileggi(const ChiaveAppuntamento &chiave)
{
    // The alias IdAppuntamento lets LeggiAppuntamento fill the identity too. Being a snapshot of
    // its own, it does not move the table recordset. A row marked deleted is returned like any
    // other.
    dao::Recordset rs = m_db.openRecordset(
        QStringLiteral(
            "SELECT dao_riga_letta('Appuntamenti', rowid) AS Letta, rowid AS IdAppuntamento, * FROM "
            "Appuntamenti WHERE ApCliente = ? AND ApData = ? AND ApAzione = ?"),
        dao::RecordsetType::Snapshot, parametriChiave(chiave));
    std::optional<Appuntamento> a;
    if (!rs.eof()) a = LeggiAppuntamento(rs);
    rs.close();
    return a;
}

void ArchivioAppuntamenti::impostaAnno(const ChiaveAppuntamento &chiave, int anno)
{
    // A template no longer there is passed over without an error.
    if (!cerca(chiave)) return;
    m_rs.edit();
    m_rs.setField(QStringLiteral("ApAnno"), dao::Value(anno));
    m_rs.update();
}

// The steps have a fixed order: check the template, take the old row away, write the new one, mark
// the template's year. A failure at any of them undoes the earlier ones, so a move refused at its
// new key leaves the old row where it was.
EsitoScrittura ArchivioAppuntamenti::incolla(const std::optional<ChiaveAppuntamento> &da,
                                             const Appuntamento &a,
                                             const std::optional<ModelloLetto> &modello, int anno)
{
    // Kept outside the steps because returning early from them counts as success; the conflict is
    // turned into a failed outcome after the transaction.
    Conflitto conflitto = Conflitto::Nessuno;
    bool proprio = false;
    EsitoScrittura esito = inTransazione([&] {
        if (modello) {
            conflitto = conflittoModello(*modello, proprio);
            if (conflitto != Conflitto::Nessuno) return;
        }
        // The row moved keeps its intervention: one the catalogue no longer holds is still its own.
        // Left under its own key it is written where it is, as it hangs on what it always did.
        QString tenuta;
        if (da && cerca(*da)) {
            // Read before the removal, while the record is still there. Moving a visit from 09:30
            // to 10:00 removes the old row and adds a new one; with the key unchanged the row
            // stays and scriviRiga edits it. If the old row is not found, `tenuta` stays empty and
            // the write goes on as for a new appointment.
            tenuta = LeggiAppuntamento(m_rs).azione;
            if (!StessaChiave(*da, a.chiave())) m_rs.remove();
        }
        scriviRiga(a, tenuta);
        if (modello) impostaAnno(modello->chiave, anno);
    });
    if (conflitto != Conflitto::Nessuno) {
        esito.riuscita = false;
        esito.conflitto = conflitto;
        esito.proprio = proprio;
    }
    return esito;
}

EsitoScrittura ArchivioAppuntamenti::cancellaEAzzera(const ChiaveAppuntamento &chiave,
                                                     const std::optional<ChiaveAppuntamento> &modello)
{
    return inTransazione([&] {
        // No row under the key: nothing is written and the outcome is still a success.
        if (!cerca(chiave)) return;
        // The visit's year mark is what ties it to its template: a visit marked 24 frees the
        // template only if that one is marked 24 as well. Zero means no mark, so nothing is given
        // back.
        const int anno = LeggiAppuntamento(m_rs).anno;
        m_rs.edit();
        m_rs.setField(QStringLiteral("ApDelete"), dao::Value(QStringLiteral("S")));
        m_rs.update();
        // The template is given back only while it still carries this visit's year: another
        // operator may have generated it again since.
        if (modello && anno != 0 && segnaAnno(*modello, anno)) impostaAnno(*modello, 0);
    });
}

// A row that no longer matches is skipped and does not make the outcome a failure, while an error
// on one row undoes the change on all of them.
EsitoScrittura ArchivioAppuntamenti::impostaStato(const std::vector<StatoLetto> &righe, const QString &stato)
{
    return inTransazione([&] {
        for (const StatoLetto &r : righe) {
            const ChiaveAppuntamento &chiave = r.chiave;
            // Only the row shown, still live in the state the user was shown: one another operator
            // deleted (and made again) or moved on meanwhile is left as he made it.
            dao::Params p = parametriChiave(chiave);
            // State and identity follow the key, in the order of the query. The state is trimmed
            // on both sides and a null one counts as blank, so a blank state shown matches a null
            // one stored.
            p.push_back(dao::Value(r.stato.trimmed()));
            p.push_back(dao::Value(r.identita));
            if (!m_db.firstRow(
                    QStringLiteral("SELECT dao_riga_letta('Appuntamenti', rowid) FROM Appuntamenti "
                                   "WHERE ApCliente = ? AND ApData = ? AND ApAzione = ? AND "
                                   "ApDelete < 'S' AND TRIM(IFNULL(ApStato, '')) = ? AND rowid = ?"),
                    p))
                continue;
            // The query above does not move the table recordset, so the row has to be sought again
            // before the edit.
            if (!cerca(chiave)) continue;
            m_rs.edit();
            m_rs.setField(QStringLiteral("ApStato"), dao::Value(stato));
            m_rs.update();
        }
    });
}

// Puts `stato` back on a row still in the state `tenuto`; for RiscriviAppuntamento that is a row
// held as "#" going back to, say, "A". If the row has another state by now, nothing is written and
// the outcome is a success.
EsitoScrittura ArchivioAppuntamenti::ripristinaStato(const ChiaveAppuntamento &chiave, long long identita,
                                                     const QString &tenuto, const QString &stato)
{
    return inTransazione([&] {
        // The very row marked, when its identity is known: one made again under the key since holds
        // no mark of this operator.
        QStringList colonne{QStringLiteral("ApStato")};
        // Names and values run in parallel: each column added needs its value at the same place.
        std::vector<dao::Value> mostrati{dao::Value(tenuto)};
        if (identita > 0) {
            colonne << QStringLiteral("rowid");
            mostrati.push_back(dao::Value(identita));
        }
        const CondizioneLetta tenuta = ComeMostrata(kTabella, colonne, mostrati);
        dao::Params p = parametriChiave(chiave);
        // The condition's own parameters come after the key's, as its text is appended at the end
        // of the query.
        p.insert(p.end(), tenuta.parametri.begin(), tenuta.parametri.end());
        if (!m_db.firstRow(QStringLiteral("SELECT 1 FROM Appuntamenti WHERE ApCliente = ? AND ApData = ? AND "
                                          "ApAzione = ? AND ") +
                               tenuta.sql,
                           p))
            return;
        // The new state comes first here, then the key. The update names only the key, because the
        // condition was checked just above in the same transaction.
        dao::Params q{dao::Value(stato)};
        const dao::Params k = parametriChiave(chiave);
        q.insert(q.end(), k.begin(), k.end());
        m_db.execute(
            QStringLiteral("UPDATE Appuntamenti SET ApStato = ? WHERE ApCliente = ? AND ApData = ? AND "
                           "ApAzione = ?"),
            q);
    });
}

EsitoScrittura ArchivioAppuntamenti::seComeLetto(const Appuntamento &letto,
                                                 const std::function<EsitoScrittura()> &scrittura)
{
    // The caller does not ask for the row found, only for the outcome.
    return seComeAtteso(letto, scrittura, nullptr);
}

// Compares the stored row with `atteso` and runs the write only if they agree, all within one
// transaction, so that no change can slip in between the check and the write. The write opens a
// transaction of its own inside this one.
EsitoScrittura ArchivioAppuntamenti::seComeAtteso(const Appuntamento &atteso,
                                                  const std::function<EsitoScrittura()> &scrittura,
                                                  std::optional<Appuntamento> *trovato)
{
    try {
        dao::Transaction t(m_db);
        const std::optional<Appuntamento> ora = rileggi(atteso.chiave());
        // Given back before the comparison, so that in a conflict the caller has the row that
        // caused it; it is empty when no row is left.
        if (trovato) *trovato = ora;
        // Deletion is tested before change. A row marked deleted is a conflict only if the one
        // expected was live, and a different identity counts as deleted even when the contents are
        // equal.
        Conflitto conflitto = Conflitto::Nessuno;
        // Another row under the key is not the one read: the appointment read was deleted.
        if (!ora || (ora->cancellatoS() && !atteso.cancellatoS()) ||
            StatoRigaLetta(atteso.identita, ora->identita, true) == RecordLetto::Stato::Cancellato)
            conflitto = Conflitto::Cancellato;
        else if (!StessoAppuntamento(*ora, atteso))
            conflitto = Conflitto::Cambiato;
        if (conflitto != Conflitto::Nessuno) {
            EsitoScrittura esito;
            esito.riuscita = false;
            esito.conflitto = conflitto;
            // Returning without the commit is enough, since nothing has been written. The outcome
            // carries the conflict and no database error.
            return esito;
        }
        const EsitoScrittura esito = scrittura();
        // A failed write is returned as it is, with this transaction not committed either.
        if (esito) t.commit();
        return esito;
    } catch (const vb::Error &e) {
        return {false, e.number(), e.text()};
    }
}

EsitoScrittura ArchivioAppuntamenti::seComeLettoOConfermato(const Appuntamento &letto,
                                                            const std::function<EsitoScrittura()> &scrittura,
                                                            const Chiedi &chiedi)
{
    // A Yes stands for the row the user was told of: whatever happens to it while the box waits
    // is found by the write's own check and asked about (or told) again.
    Appuntamento atteso = letto;
    // Each round is a whole comparison and write. Say the note was read as "x" and is now "y": the
    // user is asked, and a Yes makes "y" the expected row. If it has become "z" meanwhile, the
    // next round finds that and asks again.
    for (;;) {
        std::optional<Appuntamento> trovato;
        const EsitoScrittura esito = seComeAtteso(atteso, scrittura, &trovato);
        // Only a changed row is worth a question: a success, a deletion or a database error goes
        // back to the caller at once.
        if (esito.conflitto != Conflitto::Cambiato || !trovato) return esito;
        // The transaction has ended by now, so none stays open while the box waits. "No" is the
        // default button, and any answer but Yes returns the conflict with nothing written.
        if (Risposta(chiedi, AvvisoConflitto(Conflitto::Cambiato,
                                             QStringLiteral("SALVO COMUNQUE I DATI DI QUESTO APPUNTAMENTO?"),
                                             vb::vbYesNo + vb::vbExclamation + vb::vbDefaultButton2)) !=
            vb::vbYes)
            return esito;
        atteso = *trovato;
    }
}

} // namespace nivaro
