/*
 * Readies Indici for the price-index screen and answers whether a typed product code exists. The
 * preparation first inserts the order rows that are missing, then deletes manual prices, and
 * commits both together. ProdottoAssente shares nothing with it and only reads TabProdotti.
 */
#include "products/engine/PreparaIndici.h"

#include "data/LettoriCampi.h"
#include "platform/dao/Guardia.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Workspace.h"
#include "platform/vb/Date.h"
#include "products/engine/RigheIndici.h"

namespace nivaro
{

namespace
{

// Goes into IndValore, where SalvaOrdineIndici stores row numbers counted from 1, so a product
// never arranged sorts after the arranged ones in ascending order.
constexpr long long kPosizioneNuova = 999999999;

} // namespace

void PreparaRigheIndici(const dao::Database &work, int modo, const QString &codEuro)
{
    dao::Transaction tx(work);
    const dao::ScritturaDichiarata righeOrdine("PreparaRigheIndici");
    // The insert sees Indici before the delete below: a product whose only row is a manual price
    // counts as present and gets no order row in this call.
    work.execute(
        QStringLiteral(
            "INSERT INTO Indici (IndProdotto, IndData, IndValore, IndMoneta, IndValoreMon) "
            "SELECT TabProdotti.Codice, ?, ?, CASE WHEN Trim(Coalesce(TabProdotti.Moneta, '')) = '' "
            "THEN ? ELSE TabProdotti.Moneta END, 0 FROM TabCategorie INNER JOIN TabProdotti ON "
            "TabCategorie.Codice = TabProdotti.Categoria WHERE TabCategorie.Tipo = ? AND "
            "TabProdotti.NoIndici <> 1 AND TabProdotti.Codice NOT IN (SELECT IndProdotto FROM Indici)"),
        {static_cast<long long>(vb::kFirstDay), kPosizioneNuova, codEuro,
         modo == kModoTitoli ? QStringLiteral("T") : QStringLiteral("N")},
        true);
    work.execute(
        QStringLiteral("DELETE FROM Indici WHERE IndData = ? AND IndProdotto IN (SELECT TabProdotti.Codice "
                       "FROM TabProdotti INNER JOIN TabCategorie ON TabCategorie.Codice = "
                       "TabProdotti.Categoria WHERE TabCategorie.Tipo <> ?)"),
        {static_cast<long long>(vb::kLastDay), QStringLiteral("T")}, true);
    tx.commit();
}

bool ProdottoAssente(const dao::Database &dati, const QString &codice, QString &descrizione)
{
    const QString cercato = codice.trimmed();
    // A blank code returns before the table is opened and leaves `descrizione` untouched, as an
    // unknown code does.
    if (cercato.isEmpty()) return true;
    dao::Recordset rs = dati.openRecordset(QStringLiteral("TabProdotti"), dao::RecordsetType::Table);
    rs.setIndex(QStringLiteral("primaria"));
    rs.seek(QStringLiteral("="), cercato);
    const bool assente = rs.noMatch();
    if (!assente) descrizione = campi::testo(rs.field(QStringLiteral("Descrizione")), QString());
    rs.close();
    return assente;
}

} // namespace nivaro
