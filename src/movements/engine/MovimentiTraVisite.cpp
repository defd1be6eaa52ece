#include "movements/engine/MovimentiTraVisite.h"

#include "data/Transitorio.h"
#include "platform/dao/Workspace.h"

namespace nivaro::movimenti
{

QString QueryMovimentiTraVisite()
{
    return QStringLiteral(
        "SELECT MovCliInd.MovCodice, MovCliInd.MovMandato, TabProdotti.Descrizione AS Prodotto, "
        "MovCliInd.MovData, "
        "TabCausali.Segno, MovCliInd.MovImporto, MovCliInd.MovIndice, MovCliInd.MovQuote, "
        "TabCausali.Descrizione AS Causale, MovCliInd.MovSpese, MovCliInd.MovCommissioni, "
        "MovCliInd.MovMonetaImp, "
        "MovCliInd.MovImportoMon, MovCliInd.MovTipo FROM ((MovCliInd INNER JOIN Mandati ON "
        "MovCliInd.MovMandato = Mandati.ManMandato) INNER JOIN TabProdotti ON Mandati.ManProdotto = "
        "TabProdotti.Codice) INNER JOIN TabCausali ON MovCliInd.MovCausale = TabCausali.Codice ORDER BY "
        "MovCliInd.MovData");
}

dao::InsertCount GeneraElencoMovimenti(const dao::Database &work, const QString &tabMovimenti, long cliente,
                                       long dal, long al, const std::function<void()> &dopoSvuotato)
{
    RichiestaTransitorio r;
    r.tabella = QStringLiteral("MovCliInd");
    r.tabMovimenti = tabMovimenti;
    r.cliente = static_cast<std::int32_t>(cliente);
    // Every holder row of the client counts, his own and those linked through another holder.
    r.marriage = true;
    r.dal = dal;
    r.al = al;
    // Unlike the other extracts, a failure undoes the emptying too: the list keeps its last rows.
    dao::Transaction t(work, dao::workOnly);
    const dao::InsertCount n = EstraiTransitorio(work, r, true, dopoSvuotato);
    t.commit();
    return n;
}

} // namespace nivaro::movimenti
