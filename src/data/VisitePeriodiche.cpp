#include "data/VisitePeriodiche.h"

#include "data/RecordLetto.h"
#include "data/RigaCliente.h"

#include "platform/dao/Cursor.h"
#include "platform/dao/ScrittureProprie.h"
#include "platform/dao/Workspace.h"
#include "platform/vb/Date.h"
#include "platform/vb/Error.h"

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

namespace
{

// The deletion of CancellaVisitePeriodiche, inside the caller's transaction.
std::set<QString> cancellaLette(const dao::Database &visite, long cliente, int mese,
                                const std::set<QString> &lette)
{
    std::set<QString> nuove;
    for (const QString &codice : VisitePeriodicheVive(visite, cliente, mese))
        if (!lette.count(codice)) nuove.insert(codice);
    // The reason as the question showed it, still live, is the comparison: the statement tells the
    // guard it read the rows it marks.
    for (const QString &codice : lette)
        visite.execute(QStringLiteral("UPDATE Appuntamenti SET ApDelete = 'S' WHERE ApCliente = ? AND "
                                      "ApData = ? AND ApAzione > ' ' AND ApDelete < 'S' AND "
                                      "UPPER(TRIM(ApAzione)) = ? AND dao_riga_letta('Appuntamenti', rowid)"),
                       {dao::Value(static_cast<long long>(cliente)), giornoModello(mese), codice});
    return nuove;
}

// The client under the code is still the record read, checked in the caller's transaction.
void clienteLetto(const dao::Database &dati, std::int32_t cliente, long long identita)
{
    const dao::Value codice(static_cast<long long>(cliente));
    if (identita <= 0 || !RigaComeMostrata(dati, QStringLiteral("Clienti"), {QStringLiteral("CliCodice")},
                                           {codice}, {QStringLiteral("rowid")}, {dao::Value(identita)}))
        throw vb::Error(3197, MessaggioClienteCancellato(dati, cliente, identita));
}

} // namespace

std::set<QString> CancellaVisitePeriodiche(const dao::Database &dati, const dao::Database &visite,
                                           std::int32_t cliente, long long identita, int mese,
                                           const std::set<QString> &lette)
{
    // One connection holds every file: the transaction covers the visits and the record's check.
    dao::Transaction t(dati);
    clienteLetto(dati, cliente, identita);
    std::set<QString> nuove = cancellaLette(visite, cliente, mese, lette);
    t.commit();
    return nuove;
}

std::set<QString> ScriviMeseVisite(const dao::Database &dati, const dao::Database &visite,
                                   std::int32_t cliente, long long identita, int mese, bool pianificato,
                                   const std::set<QString> &lette, QString *piano)
{
    // One connection holds every file: the transaction covers the visits and the record.
    dao::Transaction t(dati);
    clienteLetto(dati, cliente, identita);
    const std::set<QString> nuove =
        pianificato ? std::set<QString>{} : cancellaLette(visite, cliente, mese, lette);
    const auto letto = dati.firstRow(QStringLiteral("SELECT CliVisite FROM Clienti WHERE rowid = ?"),
                                     {dao::Value(identita)});
    // Only this month's letter: the others stay as whoever wrote them last.
    QString mesi = (letto ? (*letto)[0].toString() : QString()).left(12).leftJustified(12, QLatin1Char(' '));
    mesi[mese - 1] = pianificato || !nuove.empty() ? QLatin1Char('S') : QLatin1Char(' ');
    const QString scritto = mesi + (mesi.trimmed().isEmpty() ? QLatin1Char('S') : QLatin1Char(' '));
    dati.execute(QStringLiteral("UPDATE Clienti SET CliVisite = ? WHERE rowid = ?"),
                 {scritto, dao::Value(identita)});
    t.commit();
    if (piano) *piano = scritto;
    return nuove;
}

} // namespace nivaro
