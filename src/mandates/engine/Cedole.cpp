/*
 * Turns the coupon terms on a mandate's form into dated coupons, stores them in Cedole and copies
 * them to WCedole for the preview. The boxes are read into DatiCedole, DateCedole steps the dates
 * up to the end date, and ScriviCedole replaces the stored coupons from a given day on. The dates
 * are worked out before a transaction opens, so a schedule refused as too long changes nothing.
 * One GeneraCedole writes at once; the other first compares the stored coupons with a set read
 * earlier, such as the one AnteprimaCedole returns, and asks before replacing changed ones.
 */
#include "mandates/engine/Cedole.h"

#include "common/DaAltri.h"
#include "common/Date.h"
#include "data/RecordLetto.h"
#include "movements/engine/ScritturaMovimento.h"
#include "platform/dao/Error.h"
#include "platform/dao/ScrittureProprie.h"
#include "platform/dao/Workspace.h"
#include "platform/vb/Format.h"

namespace nivaro
{

namespace
{

std::int32_t DataDaCaselle(const ModuloMandato &m, int giorno)
{
    // Day, month and year sit in three boxes in a row: 10 reads boxes 10, 11 and 12.
    return GiornoDaTripla(m.txt(giorno), m.txt(giorno + 1), m.txt(giorno + 2));
}

} // namespace

DatiCedole LeggiDatiCedole(const ModuloMandato &m)
{
    DatiCedole d;
    d.periodo = vb::CLng(NumeroCasella(m.txt(9)));
    // No choice (a negative index) becomes 0, which the checks below treat as a missing unit.
    d.unita = m.periodo.indice < 0 ? 0 : m.periodo.indice;
    d.acquisto = DataDaCaselle(m, 10);
    d.primaCedola = DataDaCaselle(m, 16);
    d.scadenza = DataDaCaselle(m, 21);
    d.importo = NumeroCasella(m.txt(19));
    d.tassazione = NumeroCasella(m.txt(15));
    d.commissioni = NumeroCasella(m.txt(20));
    return d;
}

bool DatiCedoleCompleti(const ModuloMandato &m)
{
    const DatiCedole d = LeggiDatiCedole(m);
    // The first coupon's date is not required here; DataPrimaCedola can work it out from the
    // purchase date.
    return d.periodo != 0 && d.unita != 0 && d.importo != 0 && d.acquisto > 0 && d.scadenza > 0;
}

bool DataPrimaCedola(ModuloMandato &m)
{
    const DatiCedole d = LeggiDatiCedole(m);
    if (d.periodo == 0 || d.unita == 0 || d.acquisto <= 0) return false;
    const auto prima = movimenti::PassoPeriodo(vb::Date(static_cast<double>(d.acquisto)), d.periodo, d.unita);
    // The boxes are written only after the step has succeeded, so a false result leaves the form
    // as it was.
    if (!prima) return false;
    m.txt(16) = TestoGiorno(*prima);
    m.txt(17) = TestoMese(*prima);
    m.txt(18) = TestoAnno(*prima);
    return true;
}

double TrattenutaCedola(double importo, double tassazione)
{
    // A rate that is not above 0 withholds nothing: a negative rate is no negative tax.
    if (tassazione <= 0) return 0;
    // An amount of 250 at a rate of 12.5 withholds 31.25.
    return vb::FormatRound(importo / 100 * tassazione, 2);
}

namespace
{

// The schedule's dates, before the files are locked: a schedule of absurd length is refused whole.
std::vector<long long> DateCedole(const DatiCedole &d, std::int32_t daGiorno)
{
    std::vector<long long> date;
    const bool completi =
        d.periodo != 0 && d.unita != 0 && d.primaCedola > 0 && d.scadenza > 0 && d.importo != 0;
    // An incomplete form gives an empty list, not an error.
    if (!completi) return date;
    // Each date steps from the previous one, a clamped month end included, as the schedules
    // already stored (and the states collected on them) were made.
    std::optional<vb::Date> data = vb::Date(static_cast<double>(d.primaCedola));
    // The end date itself can carry a coupon. Stepping by a month, 31 January leads to 28 February
    // and then to 28 March, not 31. The loop also ends when a step gives no date.
    for (; data && data->day() <= d.scadenza; data = movimenti::PassoPeriodo(*data, d.periodo, d.unita)) {
        // Skipped but still stepped through, so the dates do not depend on the day the
        // regeneration starts from, and skipped ones do not count towards the limit.
        if (data->day() < daGiorno) continue;
        // Tested before adding: exactly kMassimoCedole coupons are accepted and the next one
        // throws.
        if (date.size() >= static_cast<std::size_t>(kMassimoCedole))
            throw dao::Error(
                dao::err::InvalidArgument,
                QStringLiteral("PIANO DELLE CEDOLE TROPPO LUNGO: OLTRE %1 CEDOLE").arg(kMassimoCedole) +
                    QChar(10) + QStringLiteral("CONTROLLARE PERIODO E SCADENZA"));
        date.push_back(data->day());
    }
    return date;
}

// The coupons from the day on replaced by those of the dates, inside the caller's transaction.
void ScriviCedole(const QString &mandato, const DatiCedole &d, const std::vector<long long> &date,
                  const dao::Database &dati, std::int32_t daGiorno)
{
    const double importo = vb::FormatRound(d.importo, 2);
    // Worked out from the amount as typed, not from the rounded one above.
    const double spese = TrattenutaCedola(d.importo, d.tassazione);
    const double commissioni = vb::FormatRound(d.commissioni, 2);
    // The statement reads again each coupon it replaces.
    dati.execute(QStringLiteral("DELETE FROM Cedole WHERE CeMandato = ? AND CeData >= ? AND "
                                "dao_riga_letta('Cedole', rowid)"),
                 {mandato, dao::Value(static_cast<long long>(daGiorno))});
    // The deletion above goes by date alone, whatever the state of a coupon, and the new ones all
    // start at state 1, "Da staccare". With no dates, only the deletion takes place.
    for (const long long giorno : date)
        dati.execute(
            QStringLiteral("INSERT INTO Cedole (CeMandato, CeData, CeImporto, CeSpese, CeCommissioni, "
                           "CeStato, CeMovPlus, CeMovPrel) VALUES (?, ?, ?, ?, ?, 1, 0, 0)"),
            {mandato, dao::Value(giorno), importo, spese, commissioni});
}

RecordLetto LeggiCedole(const dao::Database &db, const QString &mandato)
{
    return RecordLetto::leggi(db, QStringLiteral("Cedole"), {QStringLiteral("CeMandato")},
                              {mandato.trimmed()});
}

} // namespace

int GeneraCedole(const ModuloMandato &m, const dao::Database &dati, std::int32_t daGiorno, long long identita)
{
    const QString mandato = m.mandato.trimmed();
    const DatiCedole d = LeggiDatiCedole(m);
    const std::vector<long long> date = DateCedole(d, daGiorno);
    // The mandate's check and the writing share this transaction; the throw below leaves it before
    // the commit.
    dao::Transaction t(dati);
    // Coupons under a code that no longer exists would go to the next mandate given it.
    if (!RigaEsiste(dati, QStringLiteral("Mandati"), QStringLiteral("ManMandato"), dao::Value(mandato),
                    identita))
        throw dao::Error(dao::err::InvalidArgument,
                         QStringLiteral("IL MANDATO ") + mandato + QStringLiteral(" E' STATO CANCELLATO") +
                             DaUnAltroUtente(dao::rigaPropria(dati, QStringLiteral("Mandati"), identita)));
    ScriviCedole(mandato, d, date, dati, daGiorno);
    t.commit();
    // Counts the coupons written from the day on, not the whole schedule.
    return static_cast<int>(date.size());
}

EsitoCedole GeneraCedole(const ModuloMandato &m, const dao::Database &dati, std::int32_t daGiorno,
                         RecordLetto &lette, const Chiedi &chiedi)
{
    EsitoCedole e;
    const QString mandato = m.mandato.trimmed();
    const DatiCedole d = LeggiDatiCedole(m);
    const std::vector<long long> date = DateCedole(d, daGiorno);
    // Each pass opens its own transaction and ends as written, mandate deleted, or coupons changed
    // since they were read. Only a Yes to the question starts another pass.
    for (;;) {
        RecordLetto::Controllo c;
        {
            dao::Transaction t(dati);
            // Coupons under a code that no longer exists would go to the next mandate given it: the
            // mandate is the row the screen read.
            if (!RigaEsiste(dati, QStringLiteral("Mandati"), QStringLiteral("ManMandato"),
                            dao::Value(mandato), m.letto.identita())) {
                e.esito = EsitoComeLetto::Cancellato;
            } else {
                // Compared in the transaction that writes, so what is replaced is what was
                // compared.
                c = lette.controlla(dati);
                if (c.stato == RecordLetto::Stato::Invariato) {
                    ScriviCedole(mandato, d, date, dati, daGiorno);
                    t.commit();
                    e.scritte = static_cast<int>(date.size());
                    return e;
                }
            }
        }
        // The transaction is over: no box is shown while the files are locked.
        if (e.esito == EsitoComeLetto::Cancellato) {
            Risposta(
                chiedi,
                {QStringLiteral("IL MANDATO ") + mandato + QStringLiteral(" E' STATO CANCELLATO") +
                     DaUnAltroUtente(dao::rigaPropria(dati, QStringLiteral("Mandati"), m.letto.identita())) +
                     QChar(10) + QStringLiteral("MODIFICHE NON SALVATE"),
                 vb::vbOKOnly + vb::vbCritical, TitoloErrore()});
            return e;
        }
        // Anything but Yes writes nothing, and the default button is the second one, No.
        if (Risposta(chiedi, {QStringLiteral("LE CEDOLE DEL MANDATO ") + mandato +
                                  QStringLiteral(" SONO STATE MODIFICATE") + DaUnAltroUtente(c.proprio) +
                                  QStringLiteral(" DOPO LA LETTURA") + QChar(10) +
                                  QStringLiteral("SALVO COMUNQUE LE CEDOLE RIGENERATE?"),
                              vb::vbYesNo + vb::vbExclamation + vb::vbDefaultButton2, TitoloErrore()}) !=
            vb::vbYes) {
            e.esito = EsitoComeLetto::NonScritto;
            return e;
        }
        // The coupons just found become the new basis of comparison, so the next pass writes
        // unless they changed again while the question was open; in that case it is asked again.
        // This is the caller's own record, updated even if a later answer is No.
        lette = std::move(c.attuale);
    }
}

RecordLetto AnteprimaCedole(const dao::Database &work, const QString &mandato, std::int32_t data)
{
    dao::Transaction t(work, dao::workOnly);
    // Read in the preview's transaction: the coupons the grid shows.
    RecordLetto lette = LeggiCedole(work, mandato);
    // Emptied whatever the mandate, so the preview table holds one mandate's coupons at a time.
    work.execute(QStringLiteral("DELETE FROM WCedole"));
    work.execute(
        QStringLiteral("INSERT INTO WCedole (CeMandato, CeData, CeImporto, CeSpese, CeCommissioni, "
                       "CeStato, CeMovPlus, CeMovPrel) SELECT CeMandato, CeData, CeImporto, CeSpese, "
                       "CeCommissioni, CeStato, CeMovPlus, CeMovPrel FROM Cedole WHERE CeMandato = ?"),
        {mandato.trimmed()});
    // Adding 5 marks the coupons after the date: 1, 2 and 3 become 6, 7 and 8, and a coupon on the
    // date itself keeps its state. The record returned was read from Cedole, so it carries the
    // states without the mark and can be compared with the stored rows.
    work.execute(QStringLiteral("UPDATE WCedole SET CeStato = CeStato + 5 WHERE CeData > ?"),
                 {dao::Value(static_cast<long long>(data))});
    t.commit();
    return lette;
}

QString TestoStatoCedola(long long stato)
{
    // States 6 to 8 are the marked forms of 1 to 3 and differ in the text by a final full stop;
    // any other state shows as blank.
    switch (stato) {
    case 1:
        return QStringLiteral("Da staccare");
    case 2:
        return QStringLiteral("Incassata");
    case 3:
        return QStringLiteral("Reinvestita");
    case 6:
        return QStringLiteral("Da staccare.");
    case 7:
        return QStringLiteral("Incassata.");
    case 8:
        return QStringLiteral("Reinvestita.");
    default:
        return QString();
    }
}

QString ControllaDataCedole(int casella, const QString &giorno, const QString &mese, const QString &anno)
{
    // Day and month are held only to an upper limit on their own; whether they form a date is
    // decided at box 3, so 31 and 02 pass until the year is checked.
    switch (casella) {
    case 1:
        return vb::Val(giorno.trimmed()) > 31 ? QStringLiteral("GIORNO INIZIALE ERRATO") : QString();
    case 2:
        return vb::Val(mese.trimmed()) > 12 ? QStringLiteral("MESE INIZIALE ERRATO") : QString();
    case 3: {
        const QString testo =
            giorno.trimmed() + QLatin1Char('/') + mese.trimmed() + QLatin1Char('/') + anno.trimmed();
        // All zeros or all blank means that no date was given, which is accepted.
        if (testo == QLatin1String("00/00/0000") || testo == QLatin1String("//")) return QString();
        return GiornoDaTripla(giorno, mese, anno) > 0 ? QString() : QStringLiteral("DATA INIZIALE ERRATA");
    }
    default:
        return QString();
    }
}

} // namespace nivaro
