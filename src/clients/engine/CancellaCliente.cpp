/*
 * Deletes a client and the rows filed under its code, in one transaction. The three public
 * overloads differ only in how many checks they hand to cancella, which runs in a fixed order:
 * compare the client's row, compare the mandates, call the caller's hook, then delete. The checks
 * come first so that a refusal leaves before any deletion. The variable passo follows the current
 * step, so a caught error can say where it happened.
 */
#include "clients/engine/CancellaCliente.h"

#include "data/CancellaMandati.h"
#include "data/RecordLetto.h"
#include "platform/vb/Error.h"

namespace nivaro::clienti
{

// Runs two queries, one for the client's own holder rows and one for other clients' rows that link
// to him, then counts the movements of every entry found. A mandate can appear twice: if 7 and 9
// both hold M and 9's row names 7 as linked holder, the list for 7 has M once as condiviso and
// once as collegato. The fixed order matters, because cancella compares two such lists element by
// element.
std::vector<MandatoCliente> MandatiDelCliente(const dao::Database &dati, std::int32_t cliente)
{
    std::vector<MandatoCliente> mandati;
    dao::Recordset rs = dati.openRecordset(
        QStringLiteral(
            "SELECT CoMandato, (SELECT COUNT(*) FROM Cointestatari AS Altri WHERE Altri.CoMandato = "
            "Cointestatari.CoMandato AND Altri.CoCliente <> ?) AS Altri FROM Cointestatari WHERE "
            "CoCliente = ? ORDER BY CoMandato"),
        dao::RecordsetType::Snapshot, {dao::Value(cliente), dao::Value(cliente)});
    for (; !rs.eof(); rs.moveNext()) {
        MandatoCliente m;
        m.mandato = rs.field(QStringLiteral("CoMandato")).toString();
        // Altri counts the holder rows of the same mandate under other clients: 0 means he is the
        // only holder and the mandate may go with him.
        m.condiviso = rs.field(QStringLiteral("Altri")).toLong() > 0;
        mandati.push_back(m);
    }
    rs.close();
    // His code would pass those mandates to whoever takes it next, through every filter on the
    // holder or the linked holder.
    dao::Recordset collegati =
        dati.openRecordset(QStringLiteral("SELECT CoMandato FROM Cointestatari WHERE CoIntestato = ? AND "
                                          "CoCliente <> ? ORDER BY CoMandato, CoCliente"),
                           dao::RecordsetType::Snapshot, {dao::Value(cliente), dao::Value(cliente)});
    for (; !collegati.eof(); collegati.moveNext()) {
        MandatoCliente m;
        m.mandato = collegati.field(QStringLiteral("CoMandato")).toString();
        m.collegato = true;
        mandati.push_back(m);
    }
    collegati.close();
    for (MandatoCliente &m : mandati)
        m.movimenti = ContaMandati(dati, SceltaMandati::mandato(m.mandato)).movimentiTotali();
    return mandati;
}

namespace
{

// Tells the guard the client's row is read again only when every column still holds what the screen
// showed: a renamed client is another one.
bool rigaComeMostrata(const dao::Database &dati, std::int32_t cliente, const std::vector<dao::Value> &letta)
{
    QStringList colonne;
    for (const dao::FieldInfo &campo : dati.fields(QStringLiteral("Clienti")))
        colonne << campo.name;
    // The rowid comes last, so letta has to hold the table's columns in their own order followed
    // by the rowid.
    colonne << QStringLiteral("rowid");
    // A different number of values cannot be matched column by column, so it counts as a changed
    // row.
    if (std::size_t(colonne.size()) != letta.size()) return false;
    return RigaComeMostrata(dati, QStringLiteral("Clienti"), {QStringLiteral("CliCodice")},
                            {dao::Value(cliente)}, colonne, letta);
}

// Does the work for all the overloads. A null rivisti, an empty letta or an empty trovata each
// skips its own check. Each early return leaves the transaction without a commit, so it is rolled
// back, including what trovata may have written through it.
EsitoCancellazioneCliente cancella(const dao::Database &dati, std::int32_t cliente,
                                   const std::vector<MandatoCliente> *rivisti, const RigaCliente &letta,
                                   const AllaRigaTrovata &trovata)
{
    EsitoCancellazioneCliente esito;
    QString passo;
    try {
        dao::Transaction tx(dati);
        if (letta) {
            passo = QStringLiteral("lettura del cliente");
            if (!rigaComeMostrata(dati, cliente, *letta)) {
                esito.attuale = LeggiRigaCliente(dati, cliente);
                // Tells a changed row from a missing one by setting the row shown against the row
                // as it is now.
                esito.conflitto = ConflittoRigaLetta(letta, esito.attuale);
                // Nothing the user might confirm: another client under the code is not his.
                if (esito.conflitto != ConflittoSalvataggio::Cambiato) esito.attuale.reset();
                esito.proprio = CambioProprioCliente(dati, letta, esito.attuale);
                return esito;
            }
        }
        passo = QStringLiteral("lettura dei mandati");
        const std::vector<MandatoCliente> mandati = MandatiDelCliente(dati, cliente);
        // The comparison covers the movement counts as well as the mandates: a mandate reviewed
        // with 12 movements that now has 13 stops the deletion, even if the list is otherwise the
        // same.
        if (rivisti && mandati != *rivisti) {
            esito.cambiati = true;
            esito.errore = QStringLiteral("I MANDATI DEL CLIENTE %1 SONO STATI MODIFICATI DA UN ALTRO UTENTE "
                                          "DOPO LA LETTURA")
                               .arg(cliente);
            return esito;
        }
        if (trovata) {
            passo = QStringLiteral("lettura del cliente");
            // An identity below 1 means there is no row under the code. This is settled before the
            // hook runs, so the hook is not called for a client that does not exist.
            const long long identita = IdentitaCliente(dati, cliente);
            if (identita < 1)
                throw vb::RuntimeError{3021, QStringLiteral("Cliente %1 inesistente").arg(cliente)};
            passo = QStringLiteral("preparazione dei documenti");
            // Called after the row and mandate checks, so a deletion they refuse never reaches the
            // hook.
            if (const QString errore = trovata(identita); !errore.isEmpty()) {
                esito.errore = errore;
                return esito;
            }
        }
        for (const MandatoCliente &m : mandati) {
            // Must be tested before the deletion below: a linked entry has condiviso false, so
            // without this branch it would fall through and another client's mandate would be
            // deleted.
            if (m.collegato) {
                ++esito.collegamentiTolti;
                continue;
            }
            // Only the count changes here; the client's own holder row on a shared mandate goes
            // with the DELETE after the loop.
            if (m.condiviso) {
                ++esito.mandatiTenuti;
                continue;
            }
            passo = QStringLiteral("cancellazione del mandato ") + m.mandato;
            CancellaMandati(dati, SceltaMandati::mandato(m.mandato));
            ++esito.mandatiCancellati;
        }
        // Takes every holder row still under the client, including those on the mandates just
        // kept.
        passo = QStringLiteral("cancellazione dei cointestatari");
        dati.execute(
            QStringLiteral(
                "DELETE FROM Cointestatari WHERE CoCliente = ? AND dao_riga_letta('Cointestatari', rowid)"),
            {dao::Value(cliente)}, true);
        // The rows reviewed as linked to him stay with their holders, without the link.
        passo = QStringLiteral("scollegamento dei cointestatari");
        // The client's own holder rows are already gone, so this touches only rows of other
        // clients. A CoIntestato of 0 stands for no linked holder.
        dati.execute(QStringLiteral("UPDATE Cointestatari SET CoIntestato = 0 WHERE CoIntestato = ? AND "
                                    "dao_riga_letta('Cointestatari', rowid)"),
                     {dao::Value(cliente)}, true);
        // Only the client's own pairing row goes: the other members stay paired under the number,
        // as when a member is taken out of a pair.
        passo = QStringLiteral("cancellazione dagli abbinamenti");
        dati.execute(QStringLiteral(
                         "DELETE FROM AbbVisite WHERE AbbCliente = ? AND dao_riga_letta('AbbVisite', rowid)"),
                     {dao::Value(cliente)}, true);
        // Each statement below reads again, in this transaction, every row it takes (the guard over
        // shared rows, platform/dao/Guardia.h): what goes is what is under the client now.
        // A new client may take the code again (the next code is the highest plus one): nothing of
        // this client may stay under it, in any file.
        // A group left with him and one other member is dissolved: that member's row goes and his
        // label is blanked, while it still names the group.
        passo = QStringLiteral("cancellazione dalle squadre");
        // Read before the table of deletions below removes his Squadre row, which is where the
        // group number comes from.
        const auto squadra = dati.firstRow(
            QStringLiteral(
                "SELECT Squadra FROM Squadre WHERE Cliente = ? AND dao_riga_letta('Squadre', rowid)"),
            {dao::Value(cliente)});
        if (squadra && !(*squadra)[0].isNull()) {
            const dao::Value numero = (*squadra)[0];
            // MAX(Cliente) is used only when the count is 1, when it is simply the code of the one
            // other member. With members 7 and 9, deleting 7 gives a count of 1 and a maximum of
            // 9, so the group is dissolved; with 7, 9 and 12 the count is 2 and the group stays.
            // The SUM is there to pass each of those rows to dao_riga_letta; its result is not
            // used.
            const auto altri = dati.firstRow(
                QStringLiteral(
                    "SELECT COUNT(*), MAX(Cliente), SUM(dao_riga_letta('Squadre', rowid)) FROM Squadre "
                    "WHERE Squadra = ? AND Cliente <> ?"),
                {numero, dao::Value(cliente)});
            if (altri && (*altri)[0].toLong() == 1) {
                const dao::Value rimasto = (*altri)[1];
                // The label is blanked only if, once trimmed, it is the group's number as text:
                // for group 15 a label "15" goes, while any other text stays.
                dati.execute(
                    QStringLiteral("UPDATE Clienti SET CliRagsocEstesa = ' ' WHERE CliCodice = ? AND "
                                   "Trim(CliRagsocEstesa) = ? AND dao_riga_letta('Clienti', rowid)"),
                    {rimasto, QString::number(numero.toLong())}, true);
                // Removes the other member's row only; the client's own row goes with the first
                // entry of kRighe.
                dati.execute(QStringLiteral("DELETE FROM Squadre WHERE Squadra = ? AND Cliente <> ? AND "
                                            "dao_riga_letta('Squadre', rowid)"),
                             {numero, dao::Value(cliente)}, true);
            }
        }
        struct Righe {
            const char *passo;
            const char *sql;
        };
        // Each statement takes exactly one parameter, the client's code, because the loop binds
        // nothing else. A new table that holds client codes can be added here, with the step name
        // to show if it fails.
        static const Righe kRighe[] = {
            {"cancellazione dalle squadre",
             "DELETE FROM Squadre WHERE Cliente = ? AND dao_riga_letta('Squadre', rowid)"},
            {"cancellazione da ClientiMM",
             "DELETE FROM ClientiMM WHERE CliCodice = ? AND dao_riga_letta('ClientiMM', rowid)"},
            {"cancellazione dall'elenco del controllo",
             "DELETE FROM CliCkPersCli WHERE CliCodice = ? AND dao_riga_letta('CliCkPersCli', rowid)"},
            {"cancellazione dei limiti di portafoglio",
             "DELETE FROM PersPortafoglio WHERE PpCliente = ? AND dao_riga_letta('PersPortafoglio', rowid)"},
            {"cancellazione delle distinte",
             "DELETE FROM Distinte04 WHERE dstCliente = ? AND dao_riga_letta('Distinte04', rowid)"},
            {"cancellazione delle visite",
             "DELETE FROM VisiteN WHERE VsCliente = ? AND dao_riga_letta('VisiteN', rowid)"},
            {"cancellazione delle visite",
             "DELETE FROM VisiteNBk WHERE VsCliente = ? AND dao_riga_letta('VisiteNBk', rowid)"},
            {"cancellazione degli appuntamenti",
             "DELETE FROM Appuntamenti WHERE ApCliente = ? AND dao_riga_letta('Appuntamenti', rowid)"},
            {"cancellazione degli interventi",
             "DELETE FROM Azioni WHERE AzCliente = ? AND dao_riga_letta('Azioni', rowid)"},
        };
        for (const Righe &r : kRighe) {
            passo = QString::fromLatin1(r.passo);
            dati.execute(QString::fromLatin1(r.sql), {dao::Value(cliente)}, true);
        }
        passo = QStringLiteral("cancellazione del cliente");
        // Exactly one row has to go. If none does, the throw abandons the transaction and the
        // deletions above are undone with it.
        if (dati.execute(QStringLiteral(
                             "DELETE FROM Clienti WHERE CliCodice = ? AND dao_riga_letta('Clienti', rowid)"),
                         {dao::Value(cliente)}, true) != 1)
            throw vb::RuntimeError{3021, QStringLiteral("Cliente %1 inesistente").arg(cliente)};
        // The number of rows is not checked here, unlike for Clienti: a client without a
        // ClientiNew row is deleted all the same.
        passo = QStringLiteral("cancellazione da ClientiNew");
        dati.execute(
            QStringLiteral(
                "DELETE FROM ClientiNew WHERE CliCodice = ? AND dao_riga_letta('ClientiNew', rowid)"),
            {dao::Value(cliente)}, true);
        passo = QStringLiteral("conferma della transazione");
        tx.commit();
    } catch (const vb::Error &e) {
        // Drops the counts gathered so far, since the rollback means that none of those mandates
        // was really deleted; only the step and the error text are reported.
        esito = {};
        esito.passo = passo;
        esito.errore = e.text();
        return esito;
    }
    // Reached only after the commit, so riuscita is never true for a deletion that was not made
    // permanent.
    esito.riuscita = true;
    return esito;
}

} // namespace

// Deletes with no comparison at all: whatever is under the code when the transaction runs is what
// goes.
EsitoCancellazioneCliente CancellaCliente(const dao::Database &dati, std::int32_t cliente)
{
    return cancella(dati, cliente, nullptr, std::nullopt, {});
}

EsitoCancellazioneCliente CancellaCliente(const dao::Database &dati, std::int32_t cliente,
                                          const std::vector<MandatoCliente> &rivisti,
                                          const RigaCliente &letta)
{
    return cancella(dati, cliente, &rivisti, letta, {});
}

EsitoCancellazioneCliente CancellaCliente(const dao::Database &dati, std::int32_t cliente,
                                          const std::vector<MandatoCliente> &rivisti,
                                          const RigaCliente &letta, const AllaRigaTrovata &trovata)
{
    return cancella(dati, cliente, &rivisti, letta, trovata);
}

} // namespace nivaro::clienti
