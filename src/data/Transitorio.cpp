#include "data/Transitorio.h"

#include "common/Globali.h"
#include "data/DataBase.h"
#include "data/GlobaliDati.h"
#include "platform/dao/Workspace.h"
#include "platform/forms/Dialogs.h"
#include "platform/vb/Strings.h"

#include <QCoreApplication>
#include <QEventLoop>

namespace nivaro
{

namespace
{

std::int16_t segnalaErrore()
{
    forms::MsgBox(QStringLiteral("ERRORE NELLA GENERAZIONE DEL TRANSITORIO: ") + gTabMovTemp,
                  forms::vbOKOnly);
    return 1;
}

// Runs the steps of one operation as a single write: one commit instead of one per statement. What
// the steps wrote before a failure is kept, as when each statement committed on its own.
void conservaSeFallisce(const dao::Database &work, const std::function<void()> &passi)
{
    dao::Transaction t(work);
    try {
        passi();
    } catch (...) {
        try {
            t.commit();
        } catch (const dao::Error &) {
            // The engine already undid the transaction after its own failure.
        }
        throw;
    }
    t.commit();
}

} // namespace

void SvuotaTransitorio(const dao::Database &work, const QString &tabella)
{
    work.execute(QStringLiteral("DELETE FROM ") + TabellaLavoroAmmessa(tabella));
}

dao::InsertCount CopiaTransitorio(const dao::Database &work, const RichiestaTransitorio &r)
{
    const QString t = TabellaLavoroAmmessa(r.tabella);
    const QString m = TabellaMovimentiAmmessa(r.tabMovimenti);
    if (r.dal > r.al) return {};

    const bool perTipo = !TipoECTutto(r.tipoEC);
    QString corpo = QStringLiteral("INSERT INTO ") + t + QStringLiteral(" SELECT ") + m +
                    QStringLiteral(".* FROM ") + m + QStringLiteral(" INNER JOIN Mandati ON ") + m +
                    QStringLiteral(".MovMandato = Mandati.ManMandato INNER JOIN Cointestatari ON "
                                   "Cointestatari.CoMandato = ") +
                    m + QStringLiteral(".MovMandato");
    dao::Params parametri;
    if (perTipo) {
        corpo +=
            QStringLiteral(" INNER JOIN TabProdotti ON Mandati.ManProdotto = TabProdotti.Codice WHERE "
                           "TabProdotti.Categoria IN (SELECT Categoria FROM TabTipoEC WHERE Codice = ?) AND");
        parametri.push_back(dao::Value(r.tipoEC));
    } else {
        corpo += QStringLiteral(" WHERE");
    }
    corpo += QStringLiteral(" ") + m + QStringLiteral(".MovData BETWEEN ? AND ?");
    parametri.push_back(dao::Value(r.dal));
    parametri.push_back(dao::Value(r.al));
    const bool gruppo = r.squadra > 0;
    if (gruppo) {
        // Only the mandates held both by the client and by the group's code.
        corpo += QStringLiteral(" AND Cointestatari.CoMandato IN (SELECT CoMandato FROM Cointestatari WHERE "
                                "CoCliente = ? AND CoMandato IN (SELECT CoMandato FROM Cointestatari WHERE "
                                "CoCliente = ?))");
        parametri.push_back(dao::Value(r.cliente));
        parametri.push_back(dao::Value(r.squadra));
    }

    QString primo = corpo;
    dao::Params parametriPrimo = parametri;
    if (!gruppo) {
        primo += QStringLiteral(" AND Cointestatari.CoCliente = ?");
        parametriPrimo.push_back(dao::Value(r.cliente));
    }
    if (!r.marriage) primo += QStringLiteral(" AND Cointestatari.CoIntestato < 1");

    dao::Params parametriSecondo = parametri;
    parametriSecondo.push_back(dao::Value(r.cliente));
    const QString secondo = corpo + QStringLiteral(" AND Cointestatari.CoIntestato = ?");

    dao::InsertCount totale;
    conservaSeFallisce(work, [&] {
        totale = work.executeSkippingDuplicates(primo, parametriPrimo);
        const dao::InsertCount altri = work.executeSkippingDuplicates(secondo, parametriSecondo);
        totale.inserted += altri.inserted;
        totale.skipped += altri.skipped;
    });
    return totale;
}

dao::InsertCount EstraiTransitorio(const dao::Database &work, const RichiestaTransitorio &richiesta,
                                   bool svuota, const std::function<void()> &dopoSvuotato)
{
    dao::InsertCount totale;
    conservaSeFallisce(work, [&] {
        if (svuota) {
            SvuotaTransitorio(work, richiesta.tabella);
            if (dopoSvuotato) dopoSvuotato();
        }
        totale = CopiaTransitorio(work, richiesta);
    });
    return totale;
}

std::int16_t CreaTransitorio(std::uint8_t svuota, std::uint8_t marriage, long dal, long al,
                             std::optional<int> tipoEC)
{
    QString tipo;
    if (tipoEC) {
        if (*tipoEC < 0 || *tipoEC >= static_cast<int>(gTipoEC.size()))
            throw vb::RuntimeError{9, QStringLiteral("Subscript out of range")};
        tipo = vb::Trim(gTipoEC[static_cast<std::size_t>(*tipoEC)]);
    }
    try {
        RichiestaTransitorio richiesta;
        richiesta.tabella = gTabMovTemp;
        richiesta.tabMovimenti = gTabMovimenti;
        richiesta.cliente = gCodCliente;
        richiesta.squadra = gCodSquadra;
        richiesta.marriage = marriage != 0;
        richiesta.dal = dal;
        richiesta.al = al;
        richiesta.tipoEC = tipo;
        // Lets the screen repaint; the user's clicks wait until the copy is done.
        EstraiTransitorio(gDbWork, richiesta, svuota != 0,
                          [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); });
        return 0;
    } catch (const vb::Error &) {
        return segnalaErrore();
    }
}

} // namespace nivaro
