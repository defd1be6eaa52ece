/*
 * Prints the client statement of a situation in two stages: the rows are first written to the work
 * tables inside PreparaTemporanei, then the report file is chosen and Gstampe prints it. The
 * staging callback hands its findings out through two captured locals, a flag for no mandates and
 * the count of body rows, which are read only once the staging has succeeded. After that come the
 * pending visit, the list of mandates for gCodCliente and the report name in gFileReport, in that
 * order and all before Gstampe runs.
 */
#include "statements/EstrattoConto.h"

#include "common/Globali.h"
#include "data/DataBase.h"
#include "data/DateMovimenti.h"
#include "data/GlobaliDati.h"
#include "data/LettoriCampi.h"
#include "platform/forms/Dialogs.h"
#include "platform/vb/Error.h"
#include "reports/Gstampe.h"
#include "statements/engine/DettaglioMovimenti.h"
#include "statements/engine/RegoleEstratto.h"
#include "ui/Avvisi.h"
#include "ui/Clessidra.h"

#include <cmath>

namespace nivaro
{

namespace
{

// One entry per row of MovimentiFinti, repeats included, in the order of group, category and
// mandate; DettaglioMovimenti receives the list in this order.
QStringList MandatiValutati(const dao::Database &work)
{
    QStringList mandati;
    dao::Recordset rs = work.openRecordset(
        QStringLiteral("SELECT FinMandato FROM MovimentiFinti ORDER BY FinGruppo, FinCategoria, FinMandato"),
        dao::RecordsetType::Snapshot);
    for (; !rs.eof(); rs.moveNext())
        mandati << campi::testo(rs.field(0));
    rs.close();
    return mandati;
}

// The whole trimmed text must be a number: " 125 " gives 125, while "GRUPPO 7" or a blank gives 0.
// The upper bound keeps the narrowing to 32 bits exact, so 2147483648 also gives 0.
std::int32_t CodiceMostrato(const QString &testo)
{
    const QString t = testo.trimmed();
    bool ok = false;
    const long long v = t.toLongLong(&ok);
    return ok && v > 0 && v <= 2147483647LL ? std::int32_t(v) : 0;
}

} // namespace

QString FileReportEstratto(const StatoSituazione &sit, bool dettaglioMovimenti)
{
    if (dettaglioMovimenti) return FileModulo(QStringLiteral("sitxclid"), MostraAvviso);
    // Strictly before: with a first movement of 45000 a period from 45001 has an opening balance,
    // a period from 45000 has none.
    const bool conSaldoIniziale = std::round(double(sit.mPrimoMovimento)) < double(sit.mDataDal);
    return NomeReportEstratto(FileModulo(gChiaveLayout, MostraAvviso), conSaldoIniziale);
}

EsitoEstratto StampaEstrattoConto(const RichiestaEstratto &r, ServiziSituazione &servizi, QWidget *parent)
{
    gParametro = 0;
    const StatoSituazione &sit = r.sit;
    // With one fixed row the grid needs at least three rows in all; two are turned away before any
    // table is touched.
    if (sit.griglia.righe < sit.griglia.righeFisse + 2) return EsitoEstratto::NienteDaStampare;
    ClessidraAttiva clessidra;

    bool senzaRighe = false;
    long righe = 0;
    const EsitoTemporanei esito = PreparaTemporanei(
        *gWsWork, gDbWork,
        {QStringLiteral("PrtTesta"), QStringLiteral("PrtCorpo"), QStringLiteral("PrtPiede")},
        [&](TemporaneiStampa &t) {
            ScriviRiga(t[QStringLiteral("PrtTesta")], RigaTestaEstratto(sit, r.opzioni, r.testa));
            const QStringList mandati = MandatiValutati(t.db());
            if (mandati.isEmpty()) {
                // Leaving the callback here is not a failed step, so riuscito() cannot tell this
                // case and the flag has to.
                senzaRighe = true;
                return;
            }
            // Without movement detail and without a corpoMandati function the count stays 0, and
            // the call ends as NessunMovimento.
            if (r.opzioni.dettaglioMovimenti)
                righe = DettaglioMovimenti(t.db(), t[QStringLiteral("PrtCorpo")], r.tabMovTemp, mandati,
                                           TipoCausaleStampa(r.opzioni.tipoMovStampa));
            else if (r.corpoMandati)
                righe = r.corpoMandati(t, sit);
            ScriviRiga(t[QStringLiteral("PrtPiede")], RigaPiedeEstratto(sit, sit.lordo, r.testa.valuta));
        });
    if (!esito.riuscito()) {
        const QString messaggio = MessaggioTemporanei(esito.passo, ModoRiempimento::Recordset);
        if (!messaggio.isEmpty()) forms::MsgBox(messaggio, forms::vbOKOnly);
        return EsitoEstratto::Errore;
    }
    if (senzaRighe) return EsitoEstratto::NienteDaStampare;
    // A visit pending on the screen is recorded by the print, once.
    if (sit.visitaInSospeso) servizi.RegistraVisita();
    // Tested after the visit, so a statement without movements still records a pending one.
    if (righe == 0) {
        forms::MsgBox(QStringLiteral("NESSUN MOVIMENTO PER I DATI IMPOSTATI"), forms::vbOKOnly);
        return EsitoEstratto::NessunMovimento;
    }

    gCodCliente = CodiceMostrato(sit.codiceCliente);
    try {
        RiempiQMandati(gDbWork, gCodCliente);
    } catch (const vb::Error &) {
        forms::MsgBox(MessaggioTemporanei(3, ModoRiempimento::Recordset), forms::vbOKOnly);
        return EsitoEstratto::Errore;
    }
    gFileReport = FileReportEstratto(sit, r.opzioni.dettaglioMovimenti);
    Gstampe(parent);
    if (!r.opzioni.dettaglioMovimenti && r.dopoEstratto) {
        try {
            r.dopoEstratto();
        } catch (const vb::Error &e) {
            forms::MsgBox(e.text(), forms::vbCritical);
        }
    }
    return EsitoEstratto::Stampato;
}

} // namespace nivaro
