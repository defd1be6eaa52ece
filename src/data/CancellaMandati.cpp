#include "data/CancellaMandati.h"

#include "data/TabelleMovimento.h"

namespace nivaro
{

namespace
{

// The condition on a mandate-code column that selects the chosen mandates; the code is bound.
QString condizione(const SceltaMandati &scelta, const QString &colonna)
{
    if (scelta.per == SceltaMandati::Per::Mandato) return colonna + QStringLiteral(" = ?");
    return colonna + QStringLiteral(" IN (SELECT ManMandato FROM Mandati WHERE ManProdotto = ?)");
}

long long conta(const dao::Database &dati, const QString &tabella, const QString &colonna,
                const SceltaMandati &scelta)
{
    const auto riga = dati.firstRow(
        QStringLiteral("SELECT Count(*) FROM %1 WHERE %2").arg(tabella, condizione(scelta, colonna)),
        {scelta.codice});
    return riga ? (*riga)[0].toLong() : 0;
}

long long cancella(const dao::Database &dati, const QString &tabella, const QString &colonna,
                   const SceltaMandati &scelta)
{
    // The statement reads again each row it takes, in the deletion's own transaction (the guard
    // over shared rows, platform/dao/Guardia.h): what goes is what is there now, nothing else.
    return dati.execute(QStringLiteral("DELETE FROM %1 WHERE %2 AND dao_riga_letta('%1', rowid)")
                            .arg(tabella, condizione(scelta, colonna)),
                        {scelta.codice}, true);
}

QString colonnaMandati(const SceltaMandati &scelta)
{
    return scelta.per == SceltaMandati::Per::Mandato ? QStringLiteral("ManMandato")
                                                     : QStringLiteral("ManProdotto");
}

} // namespace

long long ContoMandati::movimentiTotali() const
{
    long long n = 0;
    for (const auto &[tabella, righe] : movimenti)
        n += righe;
    return n;
}

long long ContoMandati::movimentiDi(const QString &tabella) const
{
    for (const auto &[nome, righe] : movimenti)
        if (nome.compare(tabella, Qt::CaseInsensitive) == 0) return righe;
    return 0;
}

ContoMandati ContaMandati(const dao::Database &dati, const SceltaMandati &scelta)
{
    ContoMandati c;
    for (const QString &tabella : TabelleMovimenti())
        c.movimenti.emplace_back(tabella, conta(dati, tabella, QStringLiteral("MovMandato"), scelta));
    dao::Recordset rs = dati.openRecordset(
        QStringLiteral(
            "SELECT M.ManMandato, (SELECT group_concat(CoCliente, ' ') FROM (SELECT CoCliente FROM "
            "Cointestatari WHERE CoMandato = M.ManMandato ORDER BY CoCliente)) AS Intestatari FROM "
            "Mandati AS M WHERE M.%1 = ? ORDER BY M.ManMandato")
            .arg(colonnaMandati(scelta)),
        dao::RecordsetType::Snapshot, {scelta.codice});
    for (; !rs.eof(); rs.moveNext())
        c.elenco << rs.field(0).toString() + QStringLiteral(": ") + rs.field(1).toString();
    rs.close();
    c.mandati = c.elenco.size();
    return c;
}

ContoMandati CancellaMandati(const dao::Database &dati, const SceltaMandati &scelta)
{
    ContoMandati c;
    dao::Transaction tx(dati);
    // The rows that name the mandates go first: the product's selection reads Mandati.
    for (const QString &tabella : TabelleMovimenti())
        c.movimenti.emplace_back(tabella, cancella(dati, tabella, QStringLiteral("MovMandato"), scelta));
    cancella(dati, QStringLiteral("Cointestatari"), QStringLiteral("CoMandato"), scelta);
    cancella(dati, QStringLiteral("MandatiPac"), QStringLiteral("PacMandato"), scelta);
    cancella(dati, QStringLiteral("Cedole"), QStringLiteral("CeMandato"), scelta);
    // A mandate's own limits and pension payouts: a new mandate under the code would find them.
    cancella(dati, QStringLiteral("PersPortafoglio"), QStringLiteral("PpMandato"), scelta);
    cancella(dati, QStringLiteral("FondiPensione"), QStringLiteral("FpMandato"), scelta);
    c.mandati =
        dati.execute(QStringLiteral("DELETE FROM Mandati WHERE %1 = ? AND dao_riga_letta('Mandati', rowid)")
                         .arg(colonnaMandati(scelta)),
                     {scelta.codice}, true);
    tx.commit();
    return c;
}

} // namespace nivaro
