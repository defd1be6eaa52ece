/*
 * Turns a computed movement list into the records of two temporary print tables: one PrtTesta
 * record with the heading and totals, and one PrtCorpo record per movement. RoutineElencoMovimenti
 * names the tables and wraps ScriviStampaElenco in a callback, to be run once the tables exist.
 * Figure converts and rounds most of the money, so the paper follows the display currency.
 */
#include "movements/StampaElencoMovimenti.h"

#include "platform/dao/Recordset.h"
#include "platform/vb/Format.h"

namespace nivaro
{

using movimenti::ColonnaElenco;

namespace
{

// Decimal places of a numeric mask ("#,###,###,##0.00" has 2).
int decimali(const QString &maschera)
{
    // With no point indexOf gives -1 and the answer is 0. For "0.00" the size is 4 and the point
    // is at 1, so 4 - 1 - 1 = 2.
    const qsizetype punto = maschera.indexOf(QLatin1Char('.'));
    return punto < 0 ? 0 : int(maschera.size() - punto - 1);
}

// What the figure reads on the list: converted to the display currency, rounded to its places.
struct Figure {
    // Only a reference, so a Figure must not outlive the data it was made from.
    const DatiStampaElenco &d;
    int importi = 2; // FormattaImporto's places: 2 in euro, none otherwise
    int indici = 2;
    // Conversion comes first and rounding last, so the places are those of the currency shown.
    double importo(double v) const
    {
        return vb::FormatRound(ConvertiValuta(vb::Variant(v), d.video), importi);
    }
    double indice(double v) const { return vb::FormatRound(ConvertiValuta(vb::Variant(v), d.video), indici); }
    // Keeps 2 places even when importi is 0, for the current value and the gain or loss of a row.
    double dueDecimali(double v) const { return vb::FormatRound(ConvertiValuta(vb::Variant(v), d.video), 2); }
};

} // namespace

// d.elenco must point to a list, and t must already hold both tables.
void ScriviStampaElenco(TemporaneiStampa &t, const DatiStampaElenco &d)
{
    const movimenti::ElencoMovimenti &e = *d.elenco;
    const movimenti::ValutaElenco &v = e.valuta;
    const movimenti::TotaliElenco &tot = e.figure.totali;
    // Amounts get 2 places when the display currency is the euro and 0 otherwise; the places of
    // prices come from the mask.
    const Figure f{d, d.video.codBase == d.video.codEuro ? 2 : 0, decimali(d.formatoImporto)};

    dao::Recordset &testa = t[QStringLiteral("PrtTesta")];
    testa.addNew();
    testa.setField(QStringLiteral("TCampo1"), QString::number(d.cliente));
    testa.setField(QStringLiteral("TCampo2"), d.nome);
    testa.setField(QStringLiteral("TCampo3"), d.mandato);
    testa.setField(QStringLiteral("TCampo4"), e.testata.prodotto);
    testa.setField(QStringLiteral("TCampo5"), v.descrizione);
    testa.setField(QStringLiteral("TCampo6"), QString());
    // Currency and rate are filled only for a product outside the euro, and are blank otherwise.
    testa.setField(QStringLiteral("TCampo7"), v.fuoriEuro ? v.moneta : QString());
    testa.setField(QStringLiteral("TCampo8"), v.fuoriEuro ? vb::CStr(v.cambio) : QString());
    testa.setField(QStringLiteral("TCampo9"), vb::Format(v.indice, d.formatoImporto));
    testa.setField(QStringLiteral("TCampo10"),
                   vb::Format(vb::Date(double(d.dataValutazione)), QStringLiteral("dd/mm/yy")));
    // The value in euro, as the balance shows it, so that it and the invested capital subtract.
    const double valore = v.cambio > 0 ? e.figure.valore / v.cambio : e.figure.valore;
    // Both figures are rounded before TNumero7 subtracts them, so the printed difference agrees
    // with the printed terms. With 0 places, 100.4 and 50.6 print as 100 and 51 and differ by 49,
    // while the unrounded difference of 49.8 would print as 50.
    const double t1 = f.importo(valore);
    const double t6 = f.importo(tot.investito);
    testa.setField(QStringLiteral("TNumero1"), t1);
    testa.setField(QStringLiteral("TNumero2"),
                   vb::FormatRound(ConvertiValuta(vb::Variant(tot.costoMedio), d.video), 3));
    testa.setField(QStringLiteral("TNumero3"), vb::FormatRound(tot.quoteDetenute, 3));
    testa.setField(QStringLiteral("TNumero4"), f.importo(tot.spese));
    testa.setField(QStringLiteral("TNumero5"), f.importo(tot.commissioni));
    testa.setField(QStringLiteral("TNumero6"), t6);
    testa.setField(QStringLiteral("TNumero7"), t1 - t6);
    testa.update();

    dao::Recordset &corpo = t[QStringLiteral("PrtCorpo")];
    for (const movimenti::RigaElenco &r : e.figure.righe) {
        const movimenti::MovimentoElenco &m = r.movimento;
        corpo.addNew();
        corpo.setField(QStringLiteral("CCampo1"), QString::number(m.codice));
        // The date is the list's own cell text, so paper and screen read alike.
        corpo.setField(QStringLiteral("CCampo2"), r.cella(ColonnaElenco::Data).toString());
        corpo.setField(QStringLiteral("CCampo3"), m.causale);
        corpo.setField(QStringLiteral("CCampo4"), m.segno);
        // A blank type is stored as one space, never as an empty string.
        corpo.setField(QStringLiteral("CCampo5"),
                       m.tipoMovimento.trimmed().isEmpty() ? QStringLiteral(" ") : m.tipoMovimento);
        corpo.setField(QStringLiteral("CNumero1"), f.importo(m.importo));
        // A product valued at 1 shows "=" for these figures, and prints 0.
        const bool uno = r.indiceUno;
        corpo.setField(QStringLiteral("CNumero2"), uno ? 0.0 : f.indice(r.costoMedio));
        corpo.setField(QStringLiteral("CNumero3"), uno ? 0.0 : f.indice(m.indiceMon));
        corpo.setField(QStringLiteral("CNumero4"), uno ? 0.0 : vb::FormatRound(m.quote, 3));
        corpo.setField(QStringLiteral("CNumero5"), f.importo(m.spese));
        // The same sum as the commission column of the list model; change the two together.
        corpo.setField(QStringLiteral("CNumero6"),
                       f.importo(m.commissioni + double(r.commissionePercentuale)));
        // Exchange rates keep 6 places and are not converted; a product in euro prints 0.
        corpo.setField(QStringLiteral("CNumero7"), v.fuoriEuro ? vb::FormatRound(m.indiceCmb, 6) : 0.0);
        corpo.setField(QStringLiteral("CNumero8"), uno ? 0.0 : f.dueDecimali(r.valoreAttuale));
        corpo.setField(QStringLiteral("CNumero9"), uno ? 0.0 : f.dueDecimali(r.plusMinus));
        // A row with no percentage also prints 0, where the list model gives a null.
        corpo.setField(QStringLiteral("CNumero10"),
                       uno || !r.diffPerc ? 0.0 : vb::FormatRound(*r.diffPerc, 2));
        corpo.update();
    }
}

RoutineStampa RoutineElencoMovimenti(const DatiStampaElenco &d)
{
    RoutineStampa r;
    // These names must match the ones ScriviStampaElenco looks up.
    r.tabelle = {QStringLiteral("PrtTesta"), QStringLiteral("PrtCorpo")};
    // Captured by copy, because the callback runs after this function has returned and the
    // caller's d may be gone.
    r.riempi = [d](TemporaneiStampa &t) { ScriviStampaElenco(t, d); };
    r.chiave = QStringLiteral("Elemov");
    return r;
}

} // namespace nivaro
