/*
 * Empties a report's staging tables, opens them when the caller fills through recordsets, and runs
 * the caller's fill in a transaction. A step number moves forward with the phases; a caught error
 * returns it with the text and number, and MessaggioTemporanei turns it into a message for the
 * same filling mode.
 */
#include "reports/engine/TemporaneiStampa.h"

#include "platform/vb/Variant.h"

namespace nivaro
{

dao::Recordset &TemporaneiStampa::operator[](const QString &tabella)
{
    const auto it = m_rs.find(tabella.toUpper());
    if (it == m_rs.end())
        throw dao::Error(dao::err::ItemNotFound,
                         QStringLiteral("Tabella di stampa %1 non aperta").arg(tabella));
    return it->second;
}

void TemporaneiStampa::apri(const QString &tabella)
{
    m_rs[tabella.toUpper()] = m_db.openRecordset(tabella, dao::RecordsetType::Table);
}

void TemporaneiStampa::chiudi()
{
    for (auto &[nome, rs] : m_rs)
        rs.close();
    m_rs.clear();
}

EsitoTemporanei PreparaTemporanei(dao::Workspace &ws, const dao::Database &work, const QStringList &tabelle,
                                  const std::function<void(TemporaneiStampa &)> &riempi, ModoRiempimento modo,
                                  const std::function<void(const dao::Database &)> &copia)
{
    int passo = 1;
    // Declared outside the try block so that the handler can still close the recordsets.
    TemporaneiStampa t(work);
    try {
        for (const QString &tabella : tabelle)
            work.execute(QStringLiteral("DELETE FROM ") + tabella, {}, true);
        if (copia) copia(work);
        // In Sql mode the step stays at 2 during the fill, which is why message 2 depends on the
        // mode.
        passo = 2;
        if (modo == ModoRiempimento::Recordset) {
            for (const QString &tabella : tabelle)
                t.apri(tabella);
            passo = 3;
        }
        // The emptying above ran before this transaction, so a failed fill does not bring the old
        // rows back. The transaction object is destroyed before the handler runs, and therefore
        // before the recordsets are closed there.
        dao::Transaction tr(ws);
        if (riempi) riempi(t);
        tr.commit();
        t.chiudi();
        return {};
    } catch (const vb::Error &e) {
        t.chiudi();
        return {passo, e.text(), e.number()};
    }
}

QString MessaggioTemporanei(int passo, ModoRiempimento modo)
{
    switch (passo) {
    case 1:
        return QStringLiteral("ERRORE 1: PULIZIA TEMPORANEI DI STAMPA");
    case 2:
        return modo == ModoRiempimento::Sql ? QStringLiteral("ERRORE 2: AGGIORNAMENTO TEMPORANEI DI STAMPA")
                                            : QStringLiteral("ERRORE 2: APERTURA TEMPORANEI DI STAMPA");
    case 3:
        return modo == ModoRiempimento::Sql ? QString()
                                            : QStringLiteral("ERRORE 3: AGGIORNAMENTO TEMPORANEI DI STAMPA");
    default:
        return {};
    }
}

} // namespace nivaro
