/*
 * Turns the date picker's choice into a from/to period. ImpostaPeriodo gathers the process-wide
 * values, the boxes and the INI keys into a request, CalcolaPeriodo works on that request alone,
 * and the result goes back to the boxes and gDataScelta. Dates travel as day/month/year texts and
 * are compared as day numbers, with 0 standing for a triple that is not a date.
 */
#include "ui/Periodi.h"

#include "common/Date.h"
#include "common/Globali.h"
#include "common/Impostazioni.h"
#include "data/DateMovimenti.h"
#include "data/GlobaliDati.h"
#include "platform/vb/Format.h"
#include "platform/vb/Strings.h"

#include <QLineEdit>
#include <algorithm>

namespace nivaro
{

namespace
{

Orologio g_orologio;
// The current client's first movement, for "Apertura rapporto".
std::optional<vb::Date> primoMovimentoCliente(int tipoEstratto)
{
    // Without a current client there is no start date, and the from-triple ends up blank.
    if (gCodCliente == 0) return std::nullopt;
    return DataMovimentiCliente(tipoEstratto, false);
}

} // namespace

long IndiceRicordato(const QString &testo)
{
    const QString t = vb::Trim(testo);
    if (t.isEmpty() || !vb::IsNumeric(t)) return 0;
    // Beyond the list either way means the same as its far end, not an overflow.
    constexpr double kMassimo = 2147483647.0;
    // Clamping comes before the conversion: "3000000000" becomes 2147483647 instead of overflowing
    // a 32-bit long.
    return vb::CLng(std::clamp(vb::CDbl(vb::Variant(t)), -kMassimo, kMassimo));
}

void ImpostaOrologio(Orologio orologio)
{
    g_orologio = std::move(orologio);
}

vb::Date OraCorrente()
{
    return g_orologio ? g_orologio() : vb::Now();
}

vb::Date Oggi()
{
    return OraCorrente().dateOnly();
}

TriplaData TriplaDi(vb::Date data)
{
    return {TestoGiorno(data), TestoMese(data), TestoAnno(data)};
}

QString TestoTripla(const TriplaData &tripla)
{
    return vb::Trim(tripla.giorno) + QLatin1Char('/') + vb::Trim(tripla.mese) + QLatin1Char('/') +
           vb::Trim(tripla.anno);
}

std::optional<std::int32_t> GiornoDiTripla(const TriplaData &tripla)
{
    const QString testo = TestoTripla(tripla);
    // Three empty boxes give "//", which is not a date, so blank triples need no test of their
    // own.
    if (!vb::IsDate(testo)) return std::nullopt;
    return static_cast<std::int32_t>(vb::CDate(testo).day());
}

double DataDiTripla(const TriplaData &tripla)
{
    return GiornoDiTripla(tripla).value_or(0);
}

// Walks the bar-separated entries from 0 through the index and keeps the last valid date met, so a
// blank or bad entry falls back to an earlier one. With "01/01/2023||15/02/2024", index 1 gives
// 01/01/2023 and index 2 gives 15/02/2024. An index past the end gives the last valid date; a
// negative one gives none.
std::optional<vb::Date> DataRicordata(const QString &dateRicordate, long indice)
{
    QString elenco = dateRicordate;
    // The closing bar lets the last entry be found like the others.
    if (!elenco.endsWith(QLatin1Char('|'))) elenco += QLatin1Char('|');
    std::optional<vb::Date> trovata;
    qsizetype da = 0;
    for (long i = 0; i <= indice; ++i) {
        const qsizetype barra = elenco.indexOf(QLatin1Char('|'), da);
        if (barra < 0) break;
        const QString voce = vb::Trim(elenco.mid(da, barra - da));
        if (vb::IsDate(voce)) trovata = vb::CDate(voce).dateOnly();
        da = barra + 1;
    }
    return trovata;
}

EsitoPeriodo CalcolaPeriodo(const RichiestaPeriodo &r)
{
    EsitoPeriodo e;
    e.da = r.da;
    e.a = r.a;
    vb::Date scelta = r.dataScelta;
    // A day number below 2 counts as no picked date, which covers the 0 stored when the previous
    // result was blank.
    if (scelta.day() < 2) scelta = r.oggi.dateOnly();

    vb::Date fine;
    // The end is settled before the presets because several count back from it. The caller's date
    // comes first, then the picked date if it is the end, then the to-boxes, and today when those
    // hold no date.
    if (r.dataFine >= 1) {
        fine = vb::Date(static_cast<double>(r.dataFine));
    } else if (r.dataSceltaFine) {
        fine = scelta;
    } else {
        const double a = DataDiTripla(r.a);
        fine = a != 0 ? vb::Date(a) : r.oggi.dateOnly();
    }
    e.a = TriplaDi(fine);

    switch (r.tipo) {
    case kAperturaRapporto: {
        const auto primo = r.primoMovimento ? r.primoMovimento(r.tipoEstratto) : std::nullopt;
        e.da = primo ? TriplaDi(*primo) : TriplaData{};
        break;
    }
    case kUltimi12Mesi:
        // One day is added so the period does not count the same day twice: an end of 15/03/2024
        // gives a start of 16/03/2023.
        e.da = TriplaDi(vb::Date(vb::DateAdd(vb::Interval::Year, -1, fine).serial() + 1));
        break;
    case kDalPrimoGennaio:
        e.da = {QStringLiteral("01"), QStringLiteral("01"), TestoAnno(fine)};
        break;
    case kAnno:
        e.da = {QStringLiteral("01"), QStringLiteral("01"), QString::number(r.anno)};
        // The whole calendar year replaces the end worked out above, even one given by the caller.
        e.a = {QStringLiteral("31"), QStringLiteral("12"), QString::number(r.anno)};
        break;
    case kRangeDate:
    case kDataSemplice:
        e.abilitati = true;
        // The picked date replaces just its own side; as the end, it also overrides a date given
        // by the caller.
        if (r.dataSceltaFine)
            e.a = TriplaDi(scelta);
        else
            e.da = TriplaDi(scelta);
        break;
    case kDalRicordato: {
        long n = IndiceRicordato(r.dataDefaultTmp);
        // A negative temporary index hands over to the permanent one; a blank one reads 0 and
        // selects the first entry.
        if (n < 0) n = IndiceRicordato(r.dataDefault);
        const auto data = DataRicordata(r.dateRicordate, n);
        e.da = data ? TriplaDi(*data) : TriplaData{};
        break;
    }
    // Other presets, kDataPersonalizza among them, start from the text in gDataRendim.
    default: {
        const QString testo = vb::Trim(r.dataRendim);
        e.da = vb::IsDate(testo) ? TriplaDi(vb::CDate(testo)) : TriplaData{};
        break;
    }
    }

    // A start after the end is pulled back to the end, leaving a one-day period. A blank start
    // counts as 0 and so stays blank.
    if (DataDiTripla(e.a) < DataDiTripla(e.da)) e.da = e.a;
    e.dataScelta = vb::Date(r.dataSceltaFine ? DataDiTripla(e.a) : DataDiTripla(e.da));
    return e;
}

void ImpostaPeriodo(QLineEdit *daGiorno, QLineEdit *daMese, QLineEdit *daAnno, QLineEdit *aGiorno,
                    QLineEdit *aMese, QLineEdit *aAnno, int dataSceltaFine, long dataFine, int tipoEstratto)
{
    RichiestaPeriodo r;
    r.tipo = gTipoPeriodo;
    r.anno = gAnnoPeriodo;
    r.dataScelta = gDataScelta;
    r.dataSceltaFine = dataSceltaFine != 0;
    r.dataFine = dataFine;
    r.da = {daGiorno->text(), daMese->text(), daAnno->text()};
    r.a = {aGiorno->text(), aMese->text(), aAnno->text()};
    const QString sezione = QStringLiteral("PARAMETRI");
    // The remembered dates matter to this preset alone, so the INI file is not read for the
    // others.
    if (r.tipo == kDalRicordato) {
        r.dateRicordate = LeggiIni(gPathIni, sezione, QStringLiteral("Date"));
        r.dataDefaultTmp = LeggiIni(gPathIni, sezione, QStringLiteral("DataDefaultTmp"));
        r.dataDefault = LeggiIni(gPathIni, sezione, QStringLiteral("DataDefault"));
    }
    r.dataRendim = gDataRendim;
    r.tipoEstratto = tipoEstratto;
    r.primoMovimento = primoMovimentoCliente;
    r.oggi = Oggi();

    const EsitoPeriodo e = CalcolaPeriodo(r);
    daGiorno->setText(e.da.giorno);
    daMese->setText(e.da.mese);
    daAnno->setText(e.da.anno);
    aGiorno->setText(e.a.giorno);
    aMese->setText(e.a.mese);
    aAnno->setText(e.a.anno);
    for (QLineEdit *box : {daGiorno, daMese, daAnno, aGiorno, aMese, aAnno})
        box->setEnabled(e.abilitati);
    // Stored for the next call, which takes it as its picked date.
    gDataScelta = e.dataScelta;
}

} // namespace nivaro
