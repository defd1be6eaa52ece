#include "data/VisitePeriodiche.h"

#include "platform/dao/Cursor.h"
#include "platform/dao/Workspace.h"
#include "platform/vb/Date.h"

namespace nivaro
{

namespace
{

dao::Value giornoModello(int mese)
{
    return dao::Value(static_cast<long long>(vb::DateSerial(1900, mese, 1).day()));
}

} // namespace

std::set<QString> VisitePeriodicheVive(const dao::Database &visite, long cliente, int mese)
{
    std::set<QString> codici;
    for (dao::Cursor c = visite.openCursor(
             QStringLiteral("SELECT ApAzione, dao_riga_letta('Appuntamenti', rowid) FROM Appuntamenti WHERE "
                            "ApCliente = ? AND ApData = ? AND ApAzione > ' ' AND ApDelete < 'S'"),
             {dao::Value(static_cast<long long>(cliente)), giornoModello(mese)});
         !c.eof(); c.moveNext())
        codici.insert(c.field(0).toString().trimmed().toUpper());
    return codici;
}

std::set<QString> CancellaVisitePeriodiche(const dao::Database &visite, long cliente, int mese,
                                           const std::set<QString> &lette)
{
    std::set<QString> nuove;
    dao::Transaction t(visite);
    for (const QString &codice : VisitePeriodicheVive(visite, cliente, mese))
        if (!lette.count(codice)) nuove.insert(codice);
    // The reason as the question showed it, still live, is the comparison: the statement tells the
    // guard it read the rows it marks.
    for (const QString &codice : lette)
        visite.execute(QStringLiteral("UPDATE Appuntamenti SET ApDelete = 'S' WHERE ApCliente = ? AND "
                                      "ApData = ? AND ApAzione > ' ' AND ApDelete < 'S' AND "
                                      "UPPER(TRIM(ApAzione)) = ? AND dao_riga_letta('Appuntamenti', rowid)"),
                       {dao::Value(static_cast<long long>(cliente)), giornoModello(mese), codice});
    t.commit();
    return nuove;
}

} // namespace nivaro
