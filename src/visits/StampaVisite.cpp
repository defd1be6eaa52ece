/*
 * Fills the staging tables for the print of one client's visits. RoutineVisite() describes the
 * job, and its filling function writes the heading from Clienti, then one of two bodies: the
 * stored visits read again from the database, or the rows of the relative view handed over by the
 * caller. Both bodies share the same tables, but the relative one selects another report file.
 */
#include "visits/StampaVisite.h"

#include "common/SubRoutines.h"
#include "platform/vb/Date.h"
#include "platform/vb/Format.h"
#include "visits/engine/CopiaVisite.h"

#include <algorithm>

namespace nivaro
{

namespace
{

QString giornoBreve(std::int32_t giorno)
{
    return vb::Format(vb::Date(static_cast<double>(giorno)), QStringLiteral("dd/mm/yy"));
}

// The client's fields as the current-client record holds them, read without touching the shared
// client table the record screen keeps open; blanks for a code without a client.
void testata(TemporaneiStampa &st, const DatiStampaVisite &d)
{
    const auto r =
        d.dati.firstRow(QStringLiteral("SELECT CliRagsoc, CliIndirizzo, CliCap, CliLocalita, "
                                       "CliProvincia, CliTelefono FROM Clienti WHERE CliCodice = ?"),
                        {dao::Value(static_cast<long long>(d.cliente))});
    // Widths in the order of the columns selected above, which go to TCampo2 through TCampo7; the
    // three must change together. Values are padded or cut to exactly these lengths: a
    // 40-character name keeps its first 35, and a null or a missing client gives 35 blanks.
    const int larghezze[] = {35, 35, 5, 35, 3, 14};
    dao::Recordset &t = st[QStringLiteral("PrtTesta")];
    t.addNew();
    t.setField(QStringLiteral("TCampo1"), AllineaDestra(vb::Variant(d.cliente), 7));
    for (int i = 0; i < 6; ++i) {
        const QString valore =
            r && !(*r)[std::size_t(i)].isNull() ? (*r)[std::size_t(i)].toString() : QString();
        t.setField(QStringLiteral("TCampo%1").arg(i + 2),
                   valore.leftJustified(larghezze[i], QLatin1Char(' '), true));
    }
    t.update();
}

// Reads the visits when the print runs, not when it is requested, and stages them in the reverse
// of the order VisiteRegistrate() returns.
void corpoAssoluto(TemporaneiStampa &st, const DatiStampaVisite &d)
{
    auto visite = visite::VisiteRegistrate(d.visite, d.cliente);
    std::reverse(visite.begin(), visite.end());
    dao::Recordset &c = st[QStringLiteral("PrtCorpo")];
    // The local vector shares its name with the namespace; before "::" only namespaces and types
    // are looked up, so visite::Visita still resolves.
    for (const visite::Visita &v : visite) {
        c.addNew();
        c.setField(QStringLiteral("CCampo1"), giornoBreve(v.data));
        c.setField(QStringLiteral("CNumero1"), v.versato);
        c.setField(QStringLiteral("CNumero2"), v.trasferitoP);
        c.setField(QStringLiteral("CNumero3"), v.trasferitoN);
        c.setField(QStringLiteral("CNumero4"), v.prelevato);
        c.setField(QStringLiteral("CNumero5"), v.saldo);
        c.setField(QStringLiteral("CCampo2"), giornoBreve(v.dataSaldo));
        c.setField(QStringLiteral("CNumero6"), v.percAss);
        c.setField(QStringLiteral("CNumero7"), v.percTir);
        c.update();
    }
}

// Takes the rows in the order given, with the date cells as already formatted text. CNumero7 is
// not filled here, unlike in the absolute body.
void corpoRelativo(TemporaneiStampa &st, const DatiStampaVisite &d)
{
    // The figures as the view shows them: whole numbers in any currency but the euro.
    const int decimali = d.valuta.codBase == d.valuta.codEuro ? 2 : 0;
    // With no decimals 1234.56 is staged as 1235; with two it stays 1234.56.
    const auto cifra = [decimali](double v) { return vb::FormatRound(v, decimali); };
    dao::Recordset &c = st[QStringLiteral("PrtCorpo")];
    for (const visite::RigaRelativa &r : d.righe) {
        c.addNew();
        c.setField(QStringLiteral("CCampo1"), r.celle[visite::RelData]);
        c.setField(QStringLiteral("CNumero1"), cifra(r.versato));
        c.setField(QStringLiteral("CNumero2"), cifra(r.trasferitoP));
        c.setField(QStringLiteral("CNumero3"), cifra(r.trasferitoN));
        c.setField(QStringLiteral("CNumero4"), cifra(r.prelevato));
        c.setField(QStringLiteral("CNumero5"), cifra(r.saldo));
        c.setField(QStringLiteral("CCampo2"), r.celle[visite::RelDel]);
        // A row without a percentage is staged as 0.
        c.setField(QStringLiteral("CNumero6"), vb::FormatRound(r.percentuale.value_or(0), 2));
        c.update();
    }
}

} // namespace

QString FileVisiteRelative(const QString &file)
{
    QString base = file;
    const qsizetype punto = base.lastIndexOf(QLatin1Char('.'));
    const qsizetype barra = std::max(base.lastIndexOf(QLatin1Char('/')), base.lastIndexOf(QLatin1Char('\\')));
    // A dot counts as the start of an extension only after the last separator. In "rep.v2/Visite"
    // the dot is at 3 and the slash at 6, so nothing is cut and the result is
    // "rep.v2/VisiteR.rpt". Without a dot the position is -1 and the name is kept whole.
    if (punto > barra) base.truncate(punto);
    return base + QStringLiteral("R.rpt");
}

RoutineStampa RoutineVisite(const DatiStampaVisite &d)
{
    RoutineStampa r;
    r.tabelle = {QStringLiteral("PrtTesta"), QStringLiteral("PrtCorpo")};
    // The copy held here includes the relative rows, so the print shows the view as it was when
    // requested, even if the screen changes before it runs.
    r.riempi = [d](TemporaneiStampa &st) {
        testata(st, d);
        if (d.relativa)
            corpoRelativo(st, d);
        else
            corpoAssoluto(st, d);
    };
    r.chiave = QStringLiteral("Visite");
    // The key is the same for both prints; only this function, which derives the file name from
    // the absolute report's, tells them apart.
    if (d.relativa) r.variante = FileVisiteRelative;
    return r;
}

} // namespace nivaro
