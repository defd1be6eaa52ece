/*
 * Makes a write conditional on the row still being as read, by looping over short transactions.
 * Each turn checks the row and, if it is unchanged, writes and commits under that same
 * transaction. Otherwise the turn leaves the transaction before any box appears, and only a Yes
 * starts another.
 */
#include "data/CodiceComeLetto.h"

#include "common/DaAltri.h"
#include "platform/dao/Workspace.h"

namespace nivaro
{

EsitoComeLetto ScriviComeLetto(const dao::Database &db, RecordLetto &letto, const ScritturaComeLetta &s,
                               const std::function<void()> &scrivi, const Chiedi &chiedi)
{
    // Fixed before the loop because a Yes replaces `letto` with the row met. An insertion of 001
    // that met another 001 therefore stays an insertion: if that row is then gone, the next turn
    // writes instead of reporting a deletion.
    const bool nuovo = !letto.trovato();
    const QString &cosa = s.cosa;
    for (;;) {
        RecordLetto::Controllo c;
        {
            dao::Transaction t(db);
            c = letto.controlla(db);
            // A code being inserted found missing again is what its insertion expects.
            if (c.stato == RecordLetto::Stato::Invariato ||
                (nuovo && c.stato == RecordLetto::Stato::Cancellato)) {
                scrivi();
                t.commit();
                return EsitoComeLetto::Scritto;
            }
        }
        if (c.stato == RecordLetto::Stato::Cancellato) {
            if (!s.seCancellato.isEmpty())
                Risposta(chiedi, {cosa + QStringLiteral(" E' STATO CANCELLATO") + DaUnAltroUtente(c.proprio) +
                                      QChar(10) + s.seCancellato,
                                  vb::vbOKOnly + vb::vbExclamation, TitoloErrore()});
            return EsitoComeLetto::Cancellato;
        }
        const QString fatto =
            nuovo ? QStringLiteral(" E' STATO INSERITO NEL FRATTEMPO") + DaUnAltroUtente(c.proprio)
                  : QStringLiteral(" E' STATO MODIFICATO") + DaUnAltroUtente(c.proprio) +
                        QStringLiteral(" DOPO LA LETTURA");
        if (Risposta(chiedi, {cosa + fatto + QChar(10) + s.domanda,
                              vb::vbYesNo + vb::vbExclamation + vb::vbDefaultButton2, TitoloErrore()}) !=
            vb::vbYes)
            return EsitoComeLetto::NonScritto;
        // The accepted row is the new term of comparison, so a further change made while the box
        // was open is asked about again, not overwritten.
        letto = std::move(c.attuale);
    }
}

} // namespace nivaro
