#include "mandates/engine/SpostaMandati.h"

#include "common/DaAltri.h"
#include "data/LettoriCampi.h"
#include "data/RigaCliente.h"
#include "platform/dao/Error.h"
#include "platform/dao/Guardia.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/ScrittureProprie.h"
#include "platform/dao/Workspace.h"

namespace nivaro
{

namespace
{

// The client's row as his list was filled. Found inside the move's transaction, the client is the
// parent its new holder rows hang on.
bool ClienteEsiste(const dao::Database &dati, std::int32_t cliente, const ElencoLetto &letto)
{
    return RigaEsiste(dati, QStringLiteral("Clienti"), QStringLiteral("CliCodice"),
                      dao::Value(static_cast<long long>(cliente)), letto.identita);
}

// The identity of the mandate's row as one of the lists read it; 0 when neither did.
long long IdentitaMandato(const QString &codice, const ElencoLetto &a, const ElencoLetto &b)
{
    for (const ElencoLetto *l : {&a, &b})
        for (const auto &[mandato, identita] : l->mandati)
            if (mandato == codice) return identita;
    return 0;
}

// False, writing nothing more, at a mandate another operator deleted.
bool ScriviLista(const dao::Database &dati, const QStringList &mandati, std::int32_t cliente,
                 std::int32_t altro, const ElencoLetto &a, const ElencoLetto &b)
{
    const dao::Value chi(static_cast<long long>(cliente)), lui(static_cast<long long>(altro));
    for (const QString &m : mandati) {
        const QString codice = m.trimmed();
        if (!RigaEsiste(dati, QStringLiteral("Mandati"), QStringLiteral("ManMandato"), codice,
                        IdentitaMandato(codice, a, b)))
            return false;
        dati.execute(QStringLiteral("DELETE FROM Cointestatari WHERE CoMandato = ? AND CoCliente = ?"),
                     {codice, lui});
        if (!dati.firstRow(
                QStringLiteral("SELECT 1 FROM Cointestatari WHERE CoMandato = ? AND CoCliente = ?"),
                {codice, chi}))
            dati.execute(
                QStringLiteral("INSERT INTO Cointestatari (CoMandato, CoCliente, CoIntestato, CoChiuso) "
                               "VALUES (?, ?, 0, ' ')"),
                {codice, chi});
    }
    return true;
}

void SegnaChiuso(const dao::Database &dati, std::int32_t cliente)
{
    // Closed only with no holder row at all: mandates the lists do not show still count.
    const dao::Value chi(static_cast<long long>(cliente));
    const bool haMandati =
        dati.firstRow(QStringLiteral("SELECT 1 FROM Cointestatari WHERE CoCliente = ?"), {chi}).has_value();
    // Nothing of the client's record was shown by the move: the closed mark is the move's own field,
    // and it follows his holder rows, whoever wrote the rest of the record.
    const dao::ScritturaDichiarata segno("SegnoClienteChiuso");
    dati.execute(QStringLiteral("UPDATE Clienti SET CliCategoria = ? WHERE CliCodice = ?"),
                 {haMandati ? QString() : QStringLiteral("ZZZZZ"), chi});
}

} // namespace

std::vector<MandatoDelCliente> MandatiDelCliente(const dao::Database &dati, std::int32_t cliente)
{
    std::vector<MandatoDelCliente> righe;
    dao::Recordset rs = dati.openRecordset(
        QStringLiteral("SELECT co.CoMandato, p.Codice, p.Descrizione FROM Cointestatari co "
                       "INNER JOIN Mandati m ON co.CoMandato = m.ManMandato "
                       "INNER JOIN TabProdotti p ON p.Codice = m.ManProdotto WHERE co.CoCliente = ? "
                       "ORDER BY co.CoMandato"),
        dao::RecordsetType::Snapshot, {dao::Value(static_cast<long long>(cliente))});
    for (; !rs.eof(); rs.moveNext())
        righe.push_back(
            {campi::testo(rs.field(0)).trimmed(), campi::testo(rs.field(1)), campi::testo(rs.field(2))});
    rs.close();
    return righe;
}

ElencoLetto IntestazioniLette(const dao::Database &dati, std::int32_t cliente)
{
    ElencoLetto l;
    const dao::Value chi(static_cast<long long>(cliente));
    l.cliente = cliente;
    l.identita = IdentitaRiga(dati, QStringLiteral("Clienti"), QStringLiteral("CliCodice"), chi);
    l.intestazioni =
        RecordLetto::leggi(dati, QStringLiteral("Cointestatari"), {QStringLiteral("CoCliente")}, {chi});
    dao::Recordset rs = dati.openRecordset(
        QStringLiteral("SELECT m.ManMandato, m.rowid FROM Cointestatari co "
                       "INNER JOIN Mandati m ON co.CoMandato = m.ManMandato WHERE co.CoCliente = ?"),
        dao::RecordsetType::Snapshot, {chi});
    for (; !rs.eof(); rs.moveNext())
        l.mandati.emplace_back(campi::testo(rs.field(0)).trimmed(),
                               static_cast<long long>(rs.field(1).toDouble()));
    rs.close();
    return l;
}

QString TestoRigaSpostamento(const MandatoDelCliente &m, int l)
{
    return m.mandato.leftJustified(l, QLatin1Char(' ')) + QLatin1Char('-') +
           m.prodotto.leftJustified(9, QLatin1Char(' ')) + QLatin1Char('-') + m.descrizione;
}

EsitoSpostamento SpostaMandati(const dao::Database &dati, std::int32_t primo, const QStringList &mandatiPrimo,
                               std::int32_t secondo, const QStringList &mandatiSecondo,
                               const ElencoLetto &lettePrimo, const ElencoLetto &letteSecondo)
{
    EsitoSpostamento e;
    try {
        // A blank box is no client, and a client moved onto himself would lose his marriage links:
        // the lists were filled for two clients who were there.
        const auto mostrato = [](std::int32_t cliente, const ElencoLetto &l) {
            return cliente > 0 && l.cliente == cliente && l.identita > 0;
        };
        if (primo == secondo || !mostrato(primo, lettePrimo) || !mostrato(secondo, letteSecondo)) {
            e.messaggio = QStringLiteral("INDICARE DUE CLIENTI ESISTENTI E DIVERSI");
            return e;
        }
        dao::Transaction t(dati);
        // The lists show the holder rows as they were read: a mandate another operator deleted or
        // moved since would otherwise get a holder row again, or two holders.
        const auto rifiuto = [&](std::int32_t cliente, const ElencoLetto &lette) -> QString {
            if (!ClienteEsiste(dati, cliente, lette))
                return MessaggioClienteCancellato(dati, cliente, lette.identita);
            if (const RecordLetto::Controllo k = lette.intestazioni.controlla(dati);
                k.stato != RecordLetto::Stato::Invariato)
                return QStringLiteral("I MANDATI DEL CLIENTE %1 SONO STATI MODIFICATI").arg(cliente) +
                       DaUnAltroUtente(k.proprio) + QStringLiteral(" DOPO LA LETTURA");
            return QString();
        };
        QString motivo = rifiuto(primo, lettePrimo);
        if (motivo.isEmpty()) motivo = rifiuto(secondo, letteSecondo);
        // A mandate gone had a holder row one of the lists read: met above, unless a list was not read.
        if (motivo.isEmpty() &&
            !(ScriviLista(dati, mandatiSecondo, secondo, primo, lettePrimo, letteSecondo) &&
              ScriviLista(dati, mandatiPrimo, primo, secondo, lettePrimo, letteSecondo)))
            motivo = QStringLiteral("UN MANDATO DEGLI ELENCHI E' STATO CANCELLATO DA UN ALTRO UTENTE");
        if (!motivo.isEmpty()) {
            e.messaggio = motivo + QChar(10) + QStringLiteral("MODIFICHE NON SALVATE");
            return e;
        }
        // After both lists: the first list may take rows the second just wrote.
        SegnaChiuso(dati, secondo);
        SegnaChiuso(dati, primo);
        t.commit();
        e.riuscito = true;
    } catch (const vb::Error &err) {
        e.messaggio = QStringLiteral("ERRORI IN FASE DI AGGIORNAMENTO") + QChar(10) + err.text();
    }
    return e;
}

} // namespace nivaro
