#include "mandates/engine/SpostaMandati.h"

#include "data/LettoriCampi.h"
#include "platform/dao/Error.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Workspace.h"

namespace nivaro
{

namespace
{

bool ClienteEsiste(const dao::Database &dati, std::int32_t cliente)
{
    return cliente > 0 && dati.firstRow(QStringLiteral("SELECT 1 FROM Clienti WHERE CliCodice = ?"),
                                        {dao::Value(static_cast<long long>(cliente))})
                              .has_value();
}

void ScriviLista(const dao::Database &dati, const QStringList &mandati, std::int32_t cliente,
                 std::int32_t altro)
{
    const dao::Value chi(static_cast<long long>(cliente)), lui(static_cast<long long>(altro));
    for (const QString &m : mandati) {
        const QString codice = m.trimmed();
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
}

void SegnaChiuso(const dao::Database &dati, std::int32_t cliente)
{
    // Closed only with no holder row at all: mandates the lists do not show still count.
    const dao::Value chi(static_cast<long long>(cliente));
    const bool haMandati =
        dati.firstRow(QStringLiteral("SELECT 1 FROM Cointestatari WHERE CoCliente = ?"), {chi}).has_value();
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

QString TestoRigaSpostamento(const MandatoDelCliente &m, int l)
{
    return m.mandato.leftJustified(l, QLatin1Char(' ')) + QLatin1Char('-') +
           m.prodotto.leftJustified(9, QLatin1Char(' ')) + QLatin1Char('-') + m.descrizione;
}

EsitoSpostamento SpostaMandati(const dao::Database &dati, std::int32_t primo, const QStringList &mandatiPrimo,
                               std::int32_t secondo, const QStringList &mandatiSecondo)
{
    EsitoSpostamento e;
    try {
        // A blank box is no client, and a client moved onto himself would lose his marriage links.
        if (primo == secondo || !ClienteEsiste(dati, primo) || !ClienteEsiste(dati, secondo)) {
            e.messaggio = QStringLiteral("INDICARE DUE CLIENTI ESISTENTI E DIVERSI");
            return e;
        }
        dao::Transaction t(dati);
        ScriviLista(dati, mandatiSecondo, secondo, primo);
        ScriviLista(dati, mandatiPrimo, primo, secondo);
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
