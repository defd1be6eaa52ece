/*
 * Edits a client's interventions, or his visit reasons of a month, through the work table
 * WkAzioni. A Carica function empties and fills that table and returns a ListaLetta: the codes and
 * row identities found, with the client's identity. Adding and removing then touch WkAzioni alone.
 * A Conferma function needs the ListaLetta of the same load: in one transaction it reads the live
 * rows again, refuses if they differ, checks that the client and the catalogue entries still
 * exist, and only then writes. WkAzioni holds one list at a time, so a second load replaces the
 * first.
 */
#include "agenda/engine/ListaAzioni.h"

#include "common/DaAltri.h"
#include "data/RecordLetto.h"
#include "data/RigaCliente.h"
#include "platform/dao/Dao.h"
#include "platform/dao/ScrittureProprie.h"
#include "platform/vb/Date.h"
#include "platform/vb/Strings.h"

#include <algorithm>

namespace nivaro
{

namespace
{

dao::Value lungo(long n)
{
    return dao::Value(static_cast<long long>(n));
}

// `sql` must select code, description and colour in that order, as the fields are taken by
// position. NULL texts become empty and a NULL colour becomes 0.
std::vector<TipoIntervento> leggiRighe(const dao::Database &visite, const QString &sql)
{
    std::vector<TipoIntervento> righe;
    for (dao::Cursor c = visite.openCursor(sql); !c.eof(); c.moveNext()) {
        const dao::Value colore = c.field(2);
        righe.push_back({c.field(0).isNull() ? QString() : c.field(0).toString(),
                         c.field(1).isNull() ? QString() : c.field(1).toString(),
                         colore.isNull() ? 0 : static_cast<qint64>(colore.toLong())});
    }
    return righe;
}

// The delete and the insert are committed together, so the table is not left empty between two
// lists. `params` belong to `sql` alone.
void riempi(const dao::Database &visite, const QString &sql, const dao::Params &params)
{
    dao::Transaction t(visite);
    visite.execute(QStringLiteral("DELETE FROM WkAzioni"));
    visite.execute(sql, params);
    t.commit();
}

// What the rows written hang on, found in the write's transaction: the client and each
// intervention may have been deleted by another operator since the list was read. The client is
// the row the list was loaded under, not another given his code since.
void controllaGenitori(const dao::Database &visite, long cliente, long long identitaCliente,
                       const std::vector<TipoIntervento> &righe)
{
    // `proprio`: the user himself deleted the row, through another screen. An intervention is
    // found by its code alone: no row of it was read to tell by.
    const auto manca = [](const QString &cosa, bool proprio) {
        // Thrown inside the confirm's transaction, this skips the commit; inTransazione then hands
        // the number and the text back to the caller as the outcome.
        throw dao::Error(kAzioniCambiate, cosa + QStringLiteral(" E' STATO CANCELLATO") +
                                              DaUnAltroUtente(proprio) + QChar(10) +
                                              QStringLiteral("NESSUNA MODIFICA SALVATA"));
    };
    if (!RigaEsiste(visite, QStringLiteral("Clienti"), QStringLiteral("CliCodice"), lungo(cliente),
                    identitaCliente))
        throw dao::Error(kAzioniCambiate, MessaggioClienteCancellato(
                                              visite, static_cast<std::int32_t>(cliente), identitaCliente) +
                                              QChar(10) + QStringLiteral("NESSUNA MODIFICA SALVATA"));
    // Stops at the first intervention missing from the catalogue, so the message names one code
    // even when several are gone.
    for (const TipoIntervento &r : righe)
        if (!RigaEsistePerCodice(visite, QStringLiteral("TabAzioni"), QStringLiteral("TbaCodice"),
                                 dao::Value(vb::Trim(r.codice)), "ListaInterventiCatalogo"))
            manca(QStringLiteral("L'INTERVENTO ") + vb::Trim(r.codice), false);
}

// The live rows of the codes the list showed, read again in the write's transaction as shown: only
// those may be written. They are the rows the list read, their identities compared just before.
void segnaComeMostrate(const dao::Database &visite, const QString &tabella, const QStringList &chiave,
                       const std::vector<dao::Value> &valori, const QStringList &colonne,
                       const AzioniLette &lette)
{
    // `colonne` starts with the code; any further entries are SQL conditions that must hold, and a
    // true condition reads as 1. For a reason the expected values are the code, 1 and 1: live, and
    // still in the catalogue. For an intervention there is the code alone.
    for (const QString &codice : lette) {
        std::vector<dao::Value> mostrati{dao::Value(codice)};
        for (int i = 1; i < colonne.size(); ++i)
            mostrati.push_back(dao::Value(1));
        RigaComeMostrata(visite, tabella, chiave, valori, colonne, mostrati);
    }
}

// The rows of the client's live interventions, or of his live reasons of a month, by code and
// identity.
std::set<std::pair<QString, long long>> righeVive(const dao::Database &visite, const QString &sql,
                                                  const dao::Params &params)
{
    // `sql` must select the code first and the rowid second. Codes are trimmed and put in upper
    // case, the form the confirm functions and DimenticaLetta also use, so blanks and case make no
    // difference. Two rows with the same code remain two entries because their rowids differ.
    std::set<std::pair<QString, long long>> righe;
    for (dao::Cursor c = visite.openCursor(sql, params); !c.eof(); c.moveNext())
        righe.emplace(vb::Trim(c.field(0).isNull() ? QString() : c.field(0).toString()).toUpper(),
                      static_cast<long long>(c.field(1).toDouble()));
    return righe;
}

// Whether the rows met (`ora`) differ from those read only by this process's own writes.
bool cambioProprio(const dao::Database &visite, const QString &tabella,
                   const std::set<std::pair<QString, long long>> &lette,
                   const std::set<std::pair<QString, long long>> &ora)
{
    // Collects the identities found on one side only. If A in row 1 and B in row 2 were read, and
    // A in row 1 and C in row 3 are met now, the list is 2 and 3. A row whose code changed is on
    // both sides with different pairs, so its identity is listed twice.
    std::vector<long long> diverse;
    for (const auto *a : {&lette, &ora})
        for (const auto &riga : *a)
            if (!(a == &lette ? ora : lette).count(riga)) diverse.push_back(riga.second);
    return DifferenzaPropria(visite, tabella, diverse);
}

// Several rows with the same code give one entry here; the row set keeps them apart.
AzioniLette codiciDi(const std::set<std::pair<QString, long long>> &righe)
{
    AzioniLette codici;
    for (const auto &r : righe)
        codici.insert(r.first);
    return codici;
}

// The list as read: its rows, and the codes they hold.
ListaLetta listaLetta(const dao::Database &visite, long cliente,
                      std::set<std::pair<QString, long long>> righe)
{
    ListaLetta l;
    // The codes are taken before `righe` is moved into the result, since the move may leave the
    // set empty.
    l.codici = codiciDi(righe);
    l.identitaCliente = IdentitaCliente(visite, static_cast<std::int32_t>(cliente));
    l.righe = std::move(righe);
    return l;
}

std::set<std::pair<QString, long long>> righeAzioni(const dao::Database &visite, long cliente)
{
    return righeVive(
        visite, QStringLiteral("SELECT AzCodice, rowid FROM Azioni WHERE AzCliente = ? AND AzDelete = ' '"),
        {lungo(cliente)});
}

// The join and the ApDelete test are those of the insert in CaricaMotiviMese, so the rows
// remembered match the list shown. Change them together. A row whose ApDelete is NULL fails the
// test and does not count as live.
std::set<std::pair<QString, long long>> righeMotivi(const dao::Database &visite, long cliente, int mese)
{
    return righeVive(visite,
                     QStringLiteral("SELECT ApAzione, Appuntamenti.rowid FROM Appuntamenti"
                                    " INNER JOIN TabAzioni ON TabAzioni.TbaCodice = Appuntamenti.ApAzione"
                                    " WHERE ApCliente = ? AND ApData = ? AND ApDelete < 'S'"),
                     {lungo(cliente), lungo(DataModelloMese(mese))});
}

// Only dao::Error becomes an outcome; other exceptions pass through. A `scrivi` that returns early
// is still committed and reported like a completed one, which is why the confirm functions signal
// a changed list through flags of their own.
template <typename Scrittura> EsitoScrittura inTransazione(const dao::Database &visite, Scrittura scrivi)
{
    try {
        dao::Transaction t(visite);
        scrivi();
        t.commit();
        return {};
    } catch (const dao::Error &e) {
        return {false, e.number(), e.text()};
    }
}

} // namespace

// Takes a code out of both the codes and the rows, which must stay in step: the rows decide
// whether the list has changed, the codes decide what is deleted or inserted. After this, a
// confirm passes the comparison only if the live rows no longer hold the code either.
void DimenticaLetta(ListaLetta &letta, const QString &codice)
{
    const QString c = vb::Trim(codice).toUpper();
    letta.codici.erase(c);
    for (auto it = letta.righe.begin(); it != letta.righe.end();)
        it = it->first == c ? letta.righe.erase(it) : std::next(it);
}

// The reasons of a month are rows of Appuntamenti dated the first of that month in 1900. Loading,
// comparing and confirming all take the date from here, and would miss each other's rows if one
// worked it out differently.
long DataModelloMese(int mese)
{
    return static_cast<long>(vb::DateSerial(1900, mese, 1).day());
}

// Leaves WkAzioni alone, so it can be called while a list is being edited there.
AzioniLette AzioniVive(const dao::Database &visite, long cliente)
{
    return codiciDi(righeAzioni(visite, cliente));
}

ListaLetta CaricaAzioniCliente(const dao::Database &visite, long cliente)
{
    // The list and the codes read at one moment.
    dao::Transaction t(visite);
    // The insert runs in code order, which gives rising rowids in WkAzioni; RigheListaAzioni uses
    // them to order interventions that share a description.
    riempi(visite,
           QStringLiteral("INSERT INTO WkAzioni (TbaCodice, TbaDescrizione, TbaColore)"
                          " SELECT TbaCodice, TbaDescrizione, TbaColore FROM Azioni"
                          " INNER JOIN TabAzioni ON Azioni.AzCodice = TabAzioni.TbaCodice"
                          " WHERE AzCliente = ? AND AzDelete = ' ' ORDER BY TbaCodice"),
           {lungo(cliente)});
    ListaLetta lette = listaLetta(visite, cliente, righeAzioni(visite, cliente));
    t.commit();
    return lette;
}

// Like AzioniVive, reads the live codes without disturbing the list in WkAzioni.
AzioniLette MotiviVivi(const dao::Database &visite, long cliente, int mese)
{
    return codiciDi(righeMotivi(visite, cliente, mese));
}

ListaLetta CaricaMotiviMese(const dao::Database &visite, long cliente, long long identitaCliente, int mese)
{
    // The list and the codes read at one moment, of the client the opener read.
    dao::Transaction t(visite);
    // Checked before riempi, so a client who is gone leaves the previous content of WkAzioni in
    // place. The error goes to the caller as an exception, not as an EsitoScrittura.
    if (!ClienteAncoraLetto(visite, static_cast<std::int32_t>(cliente), identitaCliente))
        throw dao::Error(
            kClienteNonPiuLetto,
            MessaggioClienteCancellato(visite, static_cast<std::int32_t>(cliente), identitaCliente));
    riempi(visite,
           QStringLiteral("INSERT INTO WkAzioni (TbaCodice, TbaDescrizione, TbaColore)"
                          " SELECT TbaCodice, TbaDescrizione, TbaColore FROM TabAzioni"
                          " INNER JOIN Appuntamenti ON TabAzioni.TbaCodice = Appuntamenti.ApAzione"
                          " WHERE Appuntamenti.ApCliente = ? AND Appuntamenti.ApData = ?"
                          " AND Appuntamenti.ApDelete < 'S'"),
           {lungo(cliente), lungo(DataModelloMese(mese))});
    ListaLetta lette = listaLetta(visite, cliente, righeMotivi(visite, cliente, mese));
    // Replaces the identity listaLetta has just read with the opener's, so that ConfermaMotiviMese
    // checks for the client the screen was opened on.
    lette.identitaCliente = identitaCliente;
    t.commit();
    return lette;
}

// Shows the list as edited so far, not what is stored for the client; the confirm functions read
// the rows to write from here as well.
std::vector<TipoIntervento> RigheListaAzioni(const dao::Database &visite)
{
    return leggiRighe(visite, QStringLiteral("SELECT TbaCodice, TbaDescrizione, TbaColore FROM WkAzioni"
                                             " ORDER BY TbaDescrizione, rowid"));
}

std::vector<TipoIntervento> RigheCatalogoInterventi(const dao::Database &visite)
{
    return leggiRighe(visite, QStringLiteral("SELECT TbaCodice, TbaDescrizione, TbaColore FROM TabAzioni"
                                             " ORDER BY TbaDescrizione, TbaCodice"));
}

// False means that nothing was added, either because the code was already listed or because the
// database raised an error; the two cases are not told apart.
bool AggiungiAllaLista(const dao::Database &visite, const TipoIntervento &intervento)
{
    const QString codice = vb::Trim(intervento.codice);
    try {
        // The check and the insert in one statement: a code already listed is not added again.
        return visite.execute(QStringLiteral("INSERT INTO WkAzioni (TbaCodice, TbaDescrizione, TbaColore)"
                                             " SELECT ?, ?, ? WHERE NOT EXISTS"
                                             " (SELECT 1 FROM WkAzioni WHERE TbaCodice = ?)"),
                              {dao::Value(codice), dao::Value(vb::Trim(intervento.descrizione)),
                               dao::Value(static_cast<long long>(intervento.colore)), dao::Value(codice)}) >
               0;
    } catch (const dao::Error &) {
        return false;
    }
}

// Removes the code from the work list only. The client's own row stays until a confirm finds the
// code missing from the list.
void TogliDallaLista(const dao::Database &visite, const QString &codice)
{
    visite.execute(QStringLiteral("DELETE FROM WkAzioni WHERE TbaCodice = ?"),
                   {dao::Value(vb::Trim(codice))});
}

EsitoScrittura ConfermaAzioniCliente(const dao::Database &visite, long cliente, const ListaLetta &letta)
{
    const AzioniLette &lette = letta.codici;
    bool cambiate = false;
    bool proprio = false;
    EsitoScrittura esito = inTransazione(visite, [&] {
        // The comparison covers codes and rowids, so an intervention deleted and entered again
        // under a new rowid counts as a change even though its code is the same. Nothing has been
        // written at this point, so the early return commits no change.
        if (const auto ora = righeAzioni(visite, cliente); ora != letta.righe) {
            cambiate = true;
            proprio = cambioProprio(visite, QStringLiteral("Azioni"), letta.righe, ora);
            return;
        }
        segnaComeMostrate(visite, QStringLiteral("Azioni"),
                          {QStringLiteral("AzCliente"), QStringLiteral("AzDelete")},
                          {lungo(cliente), dao::Value(QStringLiteral(" "))},
                          {QStringLiteral("UPPER(TRIM(AzCodice))")}, lette);
        const std::vector<TipoIntervento> righe = RigheListaAzioni(visite);
        // Must come before the writes: it throws when the client or a listed intervention no
        // longer exists.
        controllaGenitori(visite, cliente, letta.identitaCliente, righe);
        AzioniLette lista;
        // Brought to the same form as the codes in `lette`; otherwise a code differing only in
        // case would be deleted and inserted again.
        for (const TipoIntervento &r : righe)
            lista.insert(vb::Trim(r.codice).toUpper());
        // Only the differences are written. With A and B read and B and C now listed, A is
        // deleted, C is inserted and the row of B is not touched. The deletion removes the row
        // itself, while ConfermaMotiviMese only marks its rows.
        for (const QString &codice : lette)
            if (!lista.count(codice))
                visite.execute(QStringLiteral("DELETE FROM Azioni WHERE AzCliente = ? AND AzDelete = ' '"
                                              " AND UPPER(TRIM(AzCodice)) = ?"),
                               {lungo(cliente), dao::Value(codice)});
        for (const QString &codice : lista)
            if (!lette.count(codice))
                visite.execute(
                    QStringLiteral("INSERT INTO Azioni (AzCliente, AzCodice, AzDelete) VALUES (?, ?, ' ')"),
                    {lungo(cliente), dao::Value(codice)});
    });
    // Tested before `esito`, which reports no error after the early return. WkAzioni is left as it
    // was: the new reading that the message speaks of is up to the caller.
    if (cambiate)
        return {false, kAzioniCambiate,
                QStringLiteral("GLI INTERVENTI DEL CLIENTE SONO STATI MODIFICATI") +
                    DaUnAltroUtente(proprio) + QStringLiteral(" DOPO LA LETTURA") + QChar(10) +
                    QStringLiteral("L'ELENCO E' STATO RILETTO: NESSUNA MODIFICA SALVATA")};
    return esito;
}

EsitoScrittura ConfermaMotiviMese(const dao::Database &visite, long cliente, int mese,
                                  const ListaLetta &letta)
{
    const AzioniLette &lette = letta.codici;
    const dao::Value data = lungo(DataModelloMese(mese));
    bool cambiati = false;
    bool proprio = false;
    EsitoScrittura esito = inTransazione(visite, [&] {
        // The same comparison as for the interventions, here on the reasons of one month; a row
        // that has left the catalogue since the load also shows up as a difference, because of the
        // join.
        if (const auto ora = righeMotivi(visite, cliente, mese); ora != letta.righe) {
            proprio = cambioProprio(visite, QStringLiteral("Appuntamenti"), letta.righe, ora);
            cambiati = true;
            return;
        }
        segnaComeMostrate(visite, QStringLiteral("Appuntamenti"),
                          {QStringLiteral("ApCliente"), QStringLiteral("ApData")}, {lungo(cliente), data},
                          {QStringLiteral("UPPER(TRIM(ApAzione))"), QStringLiteral("ApDelete < 'S'"),
                           QStringLiteral("ApAzione IN (SELECT TbaCodice FROM TabAzioni)")},
                          lette);
        const std::vector<TipoIntervento> righe = RigheListaAzioni(visite);
        controllaGenitori(visite, cliente, letta.identitaCliente, righe);
        // The live reasons are those just compared. The others are no reason to the user: deleted
        // ones (one confirmed again brings its row back) and those of a code no longer in the
        // catalogue, which no list shows.
        visite.firstRow(QStringLiteral("SELECT count(dao_riga_letta('Appuntamenti', rowid)) FROM Appuntamenti"
                                       " WHERE ApCliente = ? AND ApData = ? AND (IFNULL(ApDelete, 'S') >= 'S'"
                                       " OR ApAzione NOT IN (SELECT TbaCodice FROM TabAzioni))"),
                        {lungo(cliente), data});
        // Marks every reason of the month as deleted, and the loop below then revives the
        // confirmed ones, so this must run first. With A and B live and B and C listed, A and B
        // become 'S', B returns to 'N', and C is revived if it has an old row or inserted if not.
        // Rows without a code are left alone.
        visite.execute(
            QStringLiteral("UPDATE Appuntamenti SET ApDelete = 'S' WHERE ApCliente = ? AND ApData = ?"
                           " AND TRIM(IFNULL(ApAzione, '')) <> ''"),
            {lungo(cliente), data});
        for (const TipoIntervento &r : righe) {
            const QString codice = vb::Trim(r.codice);
            // A confirmed reason is offered again by the agenda, whether it stays or is new.
            const long long cambiate = visite.execute(
                QStringLiteral(
                    "UPDATE Appuntamenti SET ApNote = ' ', ApStato = 'A', ApCausa = ' ', ApDelete = 'N',"
                    " ApAllarm = 0, ApAnno = 0,"
                    " ApDocumento = IFNULL(ApDocumento, ' '), ApDurata = IFNULL(ApDurata, 0)"
                    " WHERE ApCliente = ? AND ApData = ? AND ApAzione = ?"),
                {lungo(cliente), data, dao::Value(codice)});
            // The update also matches rows marked as deleted, so zero means that the client has no
            // row at all for this code and month. Inserting without this test would add a second
            // row beside the old one.
            if (cambiate == 0)
                // Document and length as every other writer of the table stores "none".
                visite.execute(
                    QStringLiteral("INSERT INTO Appuntamenti (ApCliente, ApData, ApAzione, ApNote,"
                                   " ApStato, ApCausa, ApDelete, ApAllarm, ApAnno, ApDocumento,"
                                   " ApDurata) VALUES (?, ?, ?, ' ', 'A', ' ', 'N', 0, 0, ' ', 0)"),
                    {lungo(cliente), data, dao::Value(codice)});
        }
    });
    // As in ConfermaAzioniCliente, the flag comes before `esito`, because the early return ends in
    // a normal commit.
    if (cambiati)
        return {false, kAzioniCambiate,
                QStringLiteral("I MOTIVI DELLE VISITE DEL CLIENTE SONO STATI MODIFICATI") +
                    DaUnAltroUtente(proprio) + QStringLiteral(" DOPO LA LETTURA") + QChar(10) +
                    QStringLiteral("L'ELENCO E' STATO RILETTO: NESSUNA MODIFICA SALVATA")};
    return esito;
}

// Allows one row more than `righe` plus 10, up to `massimo`. With rows of 20 and a limit of 200, 5
// rows give 20 * 6 + 10 = 130, while 12 rows would give 270 and are cut to 200. An empty list
// still gets 30.
int AltezzaGrigliaLista(int altezzaRiga, int righe, int massimo)
{
    return std::min(altezzaRiga * (righe + 1) + 10, massimo);
}

} // namespace nivaro
