/*
 * Copies one client's movements of a period into a work table. CreaTransitorio fills a request
 * from the global values and hands it to EstraiTransitorio, which may empty the table and then
 * calls CopiaTransitorio; that runs the two statements built by SelezioniTransitorio. Failures
 * travel up as exceptions until CreaTransitorio turns a vb::Error into a message and the result 1.
 * CopiaEstrattoLavoro instead copies one work table onto another.
 */
#include "data/Transitorio.h"

#include "common/Globali.h"
#include "data/DataBase.h"
#include "data/FiltroCliente.h"
#include "data/GlobaliDati.h"
#include "data/TimbriLavoro.h"
#include "platform/dao/Workspace.h"
#include "platform/vb/Strings.h"

#include <QCoreApplication>
#include <QEventLoop>

namespace nivaro
{

namespace
{

std::int16_t segnalaErrore(const Chiedi &chiedi)
{
    Risposta(chiedi,
             {QStringLiteral("ERRORE NELLA GENERAZIONE DEL TRANSITORIO: ") + gTabMovTemp, vb::vbOKOnly, {}});
    return 1;
}

// Runs the steps of one operation as a single write: one commit instead of one per statement. What
// the steps wrote before a failure is kept, as when each statement committed on its own.
void conservaSeFallisce(const dao::Database &work, const std::function<void()> &passi)
{
    dao::Transaction t(work, dao::workOnly);
    try {
        passi();
    } catch (...) {
        // Keeps what the steps wrote before the failure. A dao::Error from this commit is dropped,
        // so the throw below still hands on the step's own exception. When CopiaTransitorio runs
        // within EstraiTransitorio, the failure passes here at both levels.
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
    const QString t = TabellaLavoroAmmessa(tabella);
    TimbraLavoro(t, 0, 0, 0);
    work.execute(QStringLiteral("DELETE FROM ") + t);
}

std::vector<SelezioneEstratto> SelezioniTransitorio(const RichiestaTransitorio &r)
{
    const QString m = TabellaMovimentiAmmessa(r.tabMovimenti);
    if (r.dal > r.al) return {};
    const FiltroCliente filtro = FiltroCliente(r.cliente).conMarriage(r.marriage).perTipoEstratto(r.tipoEC);
    QString corpo = QStringLiteral(" FROM ") + m + QStringLiteral(" INNER JOIN Mandati ON ") + m +
                    QStringLiteral(".MovMandato = Mandati.ManMandato INNER JOIN Cointestatari ON "
                                   "Cointestatari.CoMandato = ") +
                    m + QStringLiteral(".MovMandato");
    if (filtro.perProdotto())
        corpo += QStringLiteral(" INNER JOIN TabProdotti ON Mandati.ManProdotto = TabProdotti.Codice");
    // Text and parameters grow in step: the two days fill the first two "?", so a condition added
    // later must append its values in the order of its marks.
    corpo += QStringLiteral(" WHERE ") + m + QStringLiteral(".MovData BETWEEN ? AND ?");
    dao::Params parametri{dao::Value(r.dal), dao::Value(r.al)};
    Aggiungi(corpo, parametri, filtro.categorie());
    // With a group, only the mandates held both by the client and by the group's code.
    const bool gruppo = r.squadra > 0;
    if (gruppo) Aggiungi(corpo, parametri, filtro.mandatiInComuneCon(r.squadra));

    // The mandates the client holds (with a group, any of their holder rows), then those where he
    // is the linked holder.
    std::vector<SelezioneEstratto> selezioni(2, SelezioneEstratto{m, corpo, parametri});
    Aggiungi(selezioni[0].da, selezioni[0].parametri,
             gruppo ? filtro.righeProprie() : filtro.comeIntestatario());
    Aggiungi(selezioni[1].da, selezioni[1].parametri, filtro.comeCollegato());
    return selezioni;
}

dao::InsertCount CopiaTransitorio(const dao::Database &work, const RichiestaTransitorio &r)
{
    const QString t = TabellaLavoroAmmessa(r.tabella);
    // Called only for its exception: an unlisted movements table must stop here, before the stamp
    // below changes.
    TabellaMovimentiAmmessa(r.tabMovimenti);
    if (r.dal > r.al) return {};
    TimbraLavoro(t, r.cliente, r.dal, r.al, r.schermo);

    const std::vector<SelezioneEstratto> selezioni = SelezioniTransitorio(r);
    dao::InsertCount totale;
    conservaSeFallisce(work, [&] {
        for (const SelezioneEstratto &s : selezioni) {
            // No column list is given, so values land by position and both tables need the same
            // column order. If the first statement adds 10 rows and the second selects 4, of which
            // 1 is already there, the totals are 13 inserted and 1 skipped.
            const dao::InsertCount n = work.executeSkippingDuplicates(
                QStringLiteral("INSERT INTO ") + t + QLatin1Char(' ') + s.sql(QStringLiteral("%1.*")),
                s.parametri);
            totale.inserted += n.inserted;
            totale.skipped += n.skipped;
        }
    });
    return totale;
}

void CopiaEstrattoLavoro(const dao::Database &work, const QString &da, const QString &a)
{
    const QString sorgente = TabellaLavoroAmmessa(da);
    const QString t = TabellaLavoroAmmessa(a);
    // Copying a table onto itself would delete the rows before reading them. Comparing with == is
    // enough because both names carry the list's spelling.
    if (sorgente == t) return;
    const TimbroLavoro timbro = TimbroLavoroDi(sorgente);
    // Until the copy is whole the table is nobody's extract.
    TimbraLavoro(t, 0, 0, 0);
    dao::Transaction scrittura(work, dao::workOnly);
    work.execute(QStringLiteral("DELETE FROM ") + t);
    work.execute(QStringLiteral("INSERT INTO ") + t + QStringLiteral(" SELECT * FROM ") + sorgente);
    scrittura.commit();
    // With the last serial at 7, the blank stamp above took 8 and this one takes 9. A source never
    // stamped passes on client 0 and no period.
    TimbraLavoro(t, timbro.cliente, timbro.dal, timbro.al, timbro.schermo);
}

dao::InsertCount EstraiTransitorio(const dao::Database &work, const RichiestaTransitorio &richiesta,
                                   bool svuota, const std::function<void()> &dopoSvuotato)
{
    dao::InsertCount totale;
    conservaSeFallisce(work, [&] {
        if (svuota) {
            SvuotaTransitorio(work, richiesta.tabella);
            // Runs inside the open transaction, between the delete and the copy, so the callback
            // must not count on the table's rows.
            if (dopoSvuotato) dopoSvuotato();
        }
        totale = CopiaTransitorio(work, richiesta);
    });
    return totale;
}

std::int16_t CreaTransitorio(std::uint8_t svuota, std::uint8_t marriage, long dal, long al,
                             const Chiedi &chiedi, std::optional<int> tipoEC, const QString &schermo)
{
    QString tipo;
    if (tipoEC) {
        // Checked outside the try, so a bad index reaches the caller instead of ending in the
        // error box.
        if (*tipoEC < 0 || *tipoEC >= static_cast<int>(gTipoEC.size()))
            throw vb::RuntimeError{9, QStringLiteral("Subscript out of range")};
        tipo = vb::Trim(gTipoEC[static_cast<std::size_t>(*tipoEC)]);
    }
    try {
        // The request holds its own copies of the globals: events handled during the callback may
        // change gCodCliente without altering the copy under way.
        RichiestaTransitorio richiesta;
        richiesta.tabella = gTabMovTemp;
        richiesta.tabMovimenti = gTabMovimenti;
        richiesta.cliente = gCodCliente;
        richiesta.squadra = gCodSquadra;
        richiesta.marriage = marriage != 0;
        richiesta.dal = dal;
        richiesta.al = al;
        richiesta.tipoEC = tipo;
        richiesta.schermo = schermo;
        // Lets the screen repaint; the user's clicks wait until the copy is done.
        EstraiTransitorio(gDbWork, richiesta, svuota != 0,
                          [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); });
        return 0;
    } catch (const vb::Error &) {
        return segnalaErrore(chiedi);
    }
}

} // namespace nivaro
