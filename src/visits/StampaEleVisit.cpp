/*
 * Fills the staging tables for the printed list of clients by last visit. RoutineEleVisit() only
 * describes the job: the tables, the report key and a function that calls riempi() when the print
 * is run. riempi() writes one heading row, then copies UltVisite row by row into the body in the
 * order asked for.
 */
#include "visits/StampaEleVisit.h"

#include "data/LettoriCampi.h"
#include "platform/dao/Cursor.h"
#include "platform/vb/Date.h"
#include "platform/vb/Format.h"

#include <cmath>

namespace nivaro
{

namespace
{

QString dataStampa(std::int32_t giorno, const QString &maschera)
{
    return vb::Format(vb::Date(static_cast<double>(giorno)), maschera);
}

QString testo(const dao::Value &v)
{
    return v.isNull() ? QString() : v.toString();
}

// The order clause is appended straight after the table name, so a non-blank one must begin with a
// space. With an empty UltVisite the heading row is still written, and the body gets no rows.
void riempi(TemporaneiStampa &st, const DatiStampaEleVisit &d)
{
    const bool visitati = !d.opzioni.nonVisitati;
    dao::Recordset &t = st[QStringLiteral("PrtTesta")];
    t.addNew();
    t.setField(QStringLiteral("TCampo1"),
               d.dal > 0 ? dataStampa(d.dal, QStringLiteral("dd/mm/yyyy")) : QStringLiteral(" "));
    t.setField(QStringLiteral("TCampo2"),
               d.al > 0 ? dataStampa(d.al, QStringLiteral("dd/mm/yyyy")) : QStringLiteral(" "));
    t.setField(QStringLiteral("TCampo3"), visitati ? QStringLiteral("0") : QStringLiteral("1"));
    t.setField(QStringLiteral("TCampo4"), d.opzioni.saldoAttuale ? QStringLiteral("1") : QStringLiteral("0"));
    t.update();

    // The order is one of the list's own fixed clauses, never typed by the user.
    dao::Cursor r = d.work.openCursor(QStringLiteral("SELECT * FROM UltVisite") + d.ordine);
    dao::Recordset &c = st[QStringLiteral("PrtCorpo")];
    for (; !r.eof(); r.moveNext()) {
        const auto campo = [&r](const QString &nome) { return r.field(r.fieldIndex(nome)); };
        const auto numero = [&campo](const QString &nome) { return campi::numero(campo(nome)); };
        c.addNew();
        c.setField(QStringLiteral("CCampo1"),
                   QString::number(static_cast<long long>(std::floor(numero(QStringLiteral("UvCodice"))))));
        c.setField(QStringLiteral("CCampo2"), testo(campo(QStringLiteral("UvNome"))));
        c.setField(QStringLiteral("CCampo3"), testo(campo(QStringLiteral("UvIndirizzo"))));
        c.setField(QStringLiteral("CCampo4"), testo(campo(QStringLiteral("UvLocalita"))));
        // For clients never visited, the date and CNumero1 to CNumero4 are left unset; only the
        // identity fields and the total balance are filled.
        if (visitati) {
            const auto ultima = static_cast<std::int32_t>(numero(QStringLiteral("UvData1")));
            c.setField(QStringLiteral("CCampo5"),
                       ultima > 0 ? dataStampa(ultima, QStringLiteral("dd/mm/yy")) : QString());
            c.setField(QStringLiteral("CNumero1"), numero(QStringLiteral("UvSaldo1")));
            // The percentages are kept in single precision, as the report always had them.
            const float ass = static_cast<float>(numero(QStringLiteral("UvAss1")));
            // UvAss2 is read only when the list holds at least two groups. With UvAss1 at 12.5 and
            // UvAss2 at 10, CNumero4 becomes 2.5; with a single group the earlier figure counts as
            // 0 and CNumero4 repeats CNumero2, 12.5.
            const float assPrima =
                d.opzioni.gruppi >= 2 ? static_cast<float>(numero(QStringLiteral("UvAss2"))) : 0.0f;
            c.setField(QStringLiteral("CNumero2"), static_cast<double>(ass));
            c.setField(QStringLiteral("CNumero3"), vb::FormatRound(numero(QStringLiteral("UvTir1")), 2));
            c.setField(QStringLiteral("CNumero4"), static_cast<double>(ass - assPrima));
        }
        c.setField(QStringLiteral("CNumero5"), numero(QStringLiteral("UvSaldoTot")));
        c.update();
    }
}

} // namespace

RoutineStampa RoutineEleVisit(const DatiStampaEleVisit &d)
{
    RoutineStampa r;
    r.tabelle = {QStringLiteral("PrtTesta"), QStringLiteral("PrtCorpo")};
    // The data is captured by value, because the function runs later, when the caller's structure
    // may be gone.
    r.riempi = [d](TemporaneiStampa &st) { riempi(st, d); };
    r.chiave = d.opzioni.nonVisitati ? QStringLiteral("UltVisiN") : QStringLiteral("UltVisit");
    return r;
}

} // namespace nivaro
