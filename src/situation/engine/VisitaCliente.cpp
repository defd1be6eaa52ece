/*
 * Works out the valuation date and the percentage of a visit, and records the visit in the
 * client's record and in the visit log. RegistraVisita checks the client, has the return computed,
 * and only then opens the transaction in which it compares the fingerprint, looks the client up
 * again and writes. Because the figures are computed before the transaction, the fingerprint
 * comparison inside it is what ties them to the data being written. A caller that passes a
 * fingerprint must take it before reading its own figures.
 */
#include "situation/engine/VisitaCliente.h"

#include "common/Date.h"
#include "common/Formati.h"
#include "data/LettoriCampi.h"
#include "data/RecordLetto.h"
#include "data/TabelleMovimento.h"
#include "platform/dao/Cursor.h"
#include "platform/dao/Error.h"
#include "platform/dao/Guardia.h"
#include "platform/dao/Recordset.h"
#include "platform/vb/Date.h"
#include "platform/vb/Format.h"

#include <QCryptographicHash>

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace nivaro
{

DataIndici CalcolaDataIndici(const dao::Database &dati, std::int32_t data, const QString &opzioneUltIndOggi)
{
    DataIndici r;
    // Rows on or before 01/01/1900 only order the products: they are no price.
    const auto riga = dati.firstRow(
        QStringLiteral("SELECT MAX(IndData) FROM Indici WHERE IndData <= ? AND IndData > ?"),
        {dao::Value(static_cast<long long>(data)), dao::Value(static_cast<long long>(vb::kFirstDay))});
    // MAX over no matching rows still returns one row, holding Null, so the presence of a row
    // alone does not prove that a price date exists.
    const bool trovato = riga && !(*riga)[0].isNull();
    // Rounding down drops a time of day: 45000.75 becomes day 45000.
    r.dataUltimoIndice = trovato ? static_cast<std::int32_t>(std::floor(campi::diretto((*riga)[0]))) : data;
    r.dataIndici = opzioneUltIndOggi.trimmed() == QLatin1String("N") ? data : r.dataUltimoIndice;
    return r;
}

std::int32_t DataVisitaDaCaselle(const QString &giorno, const QString &mese, const QString &anno)
{
    return GiornoDaTripla(giorno, mese, anno);
}

double PercentualeVisita(const TotaliTir &t, const QString &percAss, float percMax)
{
    const double plusMinus = t.saldoFinale - t.investito;
    // With "I", a closing balance of 1100, 1000 invested and 800 paid in, the gain of 100 gives 10
    // percent on the invested capital; once SuperaSoglia reports the threshold as passed, the base
    // becomes the 800 and the result 12.5.
    const bool sulInvestito = percAss.trimmed().compare(QLatin1String("I"), Qt::CaseInsensitive) == 0 &&
                              !SuperaSoglia(plusMinus, t.investito, percMax);
    const double base = sulInvestito ? t.investito : t.versato;
    if (base == 0) return 0;
    // Dividing by the absolute base keeps the sign of the gain or loss: a gain of 50 on a base of
    // -200 gives 25, not -25.
    return vb::FormatRound(plusMinus * 100 / std::fabs(base), 2);
}

// Feeds the rows of four reads, in a fixed order, into one SHA-256 hash. Ordering by rowid makes
// unchanged data give the same bytes each time, which the comparison in RegistraVisita depends on;
// changing the reads, their order or the markers makes fingerprints already held by callers stop
// matching.
QByteArray ImprontaCliente(const dao::Database &dati, const QString &tabMovimenti, std::int32_t cliente)
{
    const dao::Value codice(static_cast<long long>(cliente));
    // This subquery carries two placeholders, which is why the reads built on it bind the client
    // code twice.
    const QString mandati =
        QStringLiteral("SELECT CoMandato FROM Cointestatari WHERE CoCliente = ? OR CoIntestato = ?");
    // A table name cannot be bound as a parameter, so tabMovimenti goes through
    // TabellaMovimentiAmmessa before it enters the SQL text. Selecting rowid beside the columns
    // makes a row written again under a new rowid count as a change, even with the same contents.
    const struct {
        QString sql;
        dao::Params parametri;
    } letture[] = {
        {QStringLiteral("SELECT rowid, * FROM Clienti WHERE CliCodice = ?"), {codice}},
        {QStringLiteral("SELECT rowid, * FROM Cointestatari WHERE CoCliente = ? OR CoIntestato = ? ORDER BY "
                        "rowid"),
         {codice, codice}},
        {QStringLiteral("SELECT rowid, * FROM Mandati WHERE ManMandato IN (%1) ORDER BY rowid").arg(mandati),
         {codice, codice}},
        {QStringLiteral("SELECT rowid, * FROM %1 WHERE MovMandato IN (%2) ORDER BY rowid")
             .arg(TabellaMovimentiAmmessa(tabMovimenti), mandati),
         {codice, codice}},
    };
    QCryptographicHash h(QCryptographicHash::Sha256);
    for (const auto &l : letture) {
        // Written even when the read finds no rows, so each read keeps its place in the hash. With
        // the row and field markers below it keeps "ab", "c" apart from "a", "bc".
        h.addData(QByteArrayView("\x1e"));
        for (dao::Cursor c = dati.openCursor(l.sql, l.parametri); !c.eof(); c.moveNext()) {
            h.addData(QByteArrayView("\x1d"));
            for (int i = 0; i < c.fieldCount(); ++i) {
                const dao::Value v = c.field(i);
                // The kind of each value counts too: a Null is not an empty text.
                h.addData(v.isNull() ? QByteArray("\x1f-") : "\x1f+" + v.toString().toUtf8());
            }
        }
    }
    return h.result();
}

EsitoVisita RegistraVisita(const DatiVisita &d)
{
    EsitoVisita e;
    // The outcome still has its initial state, DataNonValida, with no message.
    if (d.dataVisita < 1) return e;
    const QString cliente = QString::number(d.cliente);
    auto errore = [&](const vb::Error &err) {
        e.stato = EsitoVisita::Stato::Errore;
        e.messaggio = QStringLiteral("ERRORE NELLA REGISTRAZIONE DELLA VISITA DEL CLIENTE N. ") + cliente +
                      QChar(10) + QString::number(err.number()) + QStringLiteral(": ") + err.text();
        return e;
    };
    const dao::Value codice(static_cast<long long>(d.cliente));
    const dao::Value data(static_cast<long long>(d.dataVisita));

    auto inesistente = [&] {
        e.stato = EsitoVisita::Stato::ClienteInesistente;
        e.messaggio = QStringLiteral("CLIENTE N. ") + cliente +
                      QStringLiteral(" INESISTENTE: LA VISITA NON E' STATA REGISTRATA");
        return e;
    };

    // Spares the return computation when the client is already gone. Matching rowid as well as the
    // code rejects a code since given to another record. The check is repeated inside the
    // transaction, because the record can disappear in the meantime.
    try {
        if (!d.dati.firstRow(
                QStringLiteral("SELECT CliCodice FROM Clienti WHERE CliCodice = ? AND rowid = ?"),
                {codice, dao::Value(d.rigaCliente)}))
            return inesistente();
    } catch (const vb::Error &err) {
        return errore(err);
    }

    const RisultatoTirCliente tir = calcolaTirCliente(d.tir);
    // Leaves before the transaction is opened, so neither table has been touched.
    if (tir.errore) {
        e.stato = EsitoVisita::Stato::Errore;
        e.messaggio = QStringLiteral("ERRORE NELLA REGISTRAZIONE DELLA VISITA DEL CLIENTE N. ") + cliente +
                      QChar(10) + *tir.errore;
        return e;
    }
    // Set before anything is written: a FigureSuperate outcome, or an error raised in the
    // transaction, carries these two figures too. Only the state Registrata means they were
    // stored.
    e.tasso = tir.tasso;
    e.percAss = PercentualeVisita(tir.totali, d.tir.parametri.percAss, d.tir.parametri.percMax);

    try {
        // One transaction over both files: the last visit and its row are written together, and
        // only for a client still there (another operator may have deleted him since the check).
        dao::Transaction tx(d.dati);
        // The transaction holds the files: what is compared now stays so until the commit.
        if (!d.impronta.isEmpty() && ImprontaCliente(d.dati, d.tir.tabMovimenti, d.cliente) != d.impronta) {
            tx.rollback();
            e.stato = EsitoVisita::Stato::FigureSuperate;
            e.messaggio = QStringLiteral("I DATI DEL CLIENTE N. ") + cliente +
                          QStringLiteral(" SONO STATI MODIFICATI DA UN ALTRO UTENTE: LA VISITA NON E' STATA "
                                         "REGISTRATA");
            return e;
        }
        dao::Recordset clienti = d.dati.openRecordset(QStringLiteral("Clienti"), dao::RecordsetType::Table);
        clienti.setIndex(QStringLiteral("primaria"));
        // Places the recordset on the record that edit changes further down. The seek goes by code
        // alone, so RigaEsiste is also asked whether that code still belongs to the rowid the
        // caller read.
        clienti.seek(QStringLiteral("="), codice);
        // Found in the transaction as the record read: the client, and his visit under him, may be
        // written.
        if (clienti.noMatch() || !RigaEsiste(d.dati, QStringLiteral("Clienti"), QStringLiteral("CliCodice"),
                                             codice, d.rigaCliente)) {
            clienti.close();
            tx.rollback();
            return inesistente();
        }
        // The client's data are as the figures were worked out from: the last visit and the day's
        // row are this registration's own, written from those figures.
        const dao::ScritturaDichiarata registrata("VisitaRegistrata");
        clienti.edit();
        clienti.setField(QStringLiteral("CliUltimaVisita"), data);
        clienti.update();
        clienti.close();

        // The day's visit row, when there is one, is written whole from these figures, this
        // registration's own.
        dao::Recordset visite = d.visite.openRecordset(QStringLiteral("VisiteN"), dao::RecordsetType::Table);
        visite.setIndex(QStringLiteral("primaria"));
        visite.seek(QStringLiteral("="), codice, data);
        // The key fields are set only on a new row; an existing one was found by those same two
        // values.
        if (visite.noMatch()) {
            visite.addNew();
            visite.setField(QStringLiteral("VsCliente"), codice);
            visite.setField(QStringLiteral("VsData"), data);
        } else {
            visite.edit();
        }
        const TotaliTir &t = tir.totali;
        // Only the balance can come from the caller; the other amounts are taken from the return
        // computation in both cases.
        visite.setField(QStringLiteral("VsSaldo"), d.saldoDalTir ? t.saldoFinale : d.saldoTotale);
        visite.setField(QStringLiteral("VsVersato"), t.versamenti);
        visite.setField(QStringLiteral("VsPrelevato"), t.prelievi);
        visite.setField(QStringLiteral("VsTrasferitoP"), t.trasfEntrata);
        visite.setField(QStringLiteral("VsTrasferitoN"), t.trasfUscita);
        visite.setField(QStringLiteral("VsPercAss"), e.percAss);
        visite.setField(QStringLiteral("VsPercTir"), e.tasso);
        visite.setField(QStringLiteral("VsDataSaldo"), static_cast<long long>(d.dataSaldo));
        visite.setField(QStringLiteral("VsTipoElenco"), d.tipoElenco);
        visite.update();
        visite.close();
        // Taken after the writes, because setting CliUltimaVisita changes a row the fingerprint
        // covers and the caller's earlier value may no longer match. Taken before the commit, so
        // that no other operator's save can slip into it.
        e.impronta = ImprontaCliente(d.dati, d.tir.tabMovimenti, d.cliente);
        tx.commit();
    } catch (const vb::Error &err) {
        // Reached with tx uncommitted. If the commit itself fails, e.impronta is already filled,
        // so it has meaning only together with Registrata.
        return errore(err);
    }
    e.stato = EsitoVisita::Stato::Registrata;
    return e;
}

} // namespace nivaro
