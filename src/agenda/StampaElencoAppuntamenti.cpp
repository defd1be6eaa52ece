/*
 * Fills the print's temporary tables, one heading row and a copy of the list's work table, and
 * wraps that step in a routine naming the tables and the report's key.
 */
#include "agenda/StampaElencoAppuntamenti.h"

#include "common/SubRoutines.h"
#include "platform/dao/Recordset.h"
#include "platform/vb/Date.h"
#include "platform/vb/Format.h"

namespace nivaro
{

void ScriviStampaAppuntamenti(TemporaneiStampa &t, const DatiStampaAppuntamenti &d)
{
    dao::Recordset &testa = t[QStringLiteral("PrtTesta")];
    testa.addNew();
    testa.setField(QStringLiteral("TCampo1"),
                   vb::Format(vb::Date(double(d.inizio)), QStringLiteral("dd/mm/yyyy")));
    testa.setField(QStringLiteral("TCampo2"),
                   vb::Format(vb::Date(double(d.fine)), QStringLiteral("dd/mm/yyyy")));
    // The boxes cross over: box 8 goes to the third field, box 7 to the fourth.
    testa.setField(QStringLiteral("TCampo3"), ValoreTesto(vb::Variant(d.casella8.trimmed())));
    testa.setField(QStringLiteral("TCampo4"), ValoreTesto(vb::Variant(d.casella7.trimmed())));
    testa.update();
    // The columns are matched by position, so both tables must keep the same ones in the same
    // order. The clause is appended as it stands and must bring its own ORDER BY.
    t.db().execute(QStringLiteral("INSERT INTO PrtAppunt SELECT WprtAppunt.* FROM WprtAppunt ") +
                       d.clausolaOrdine,
                   {}, true);
}

RoutineStampa RoutineElencoAppuntamenti(const DatiStampaAppuntamenti &d)
{
    RoutineStampa r;
    r.tabelle = {QStringLiteral("PrtTesta"), QStringLiteral("PrtAppunt")};
    // The routine holds its own copy of the data, so it can run after the caller's is gone.
    r.riempi = [d](TemporaneiStampa &t) { ScriviStampaAppuntamenti(t, d); };
    r.chiave = QStringLiteral("Appuntam");
    return r;
}

} // namespace nivaro
