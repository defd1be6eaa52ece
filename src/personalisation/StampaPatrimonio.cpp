/*
 * Fills the staging tables of the holdings print and describes that print as a RoutineStampa.
 * RoutinePatrimonio names the tables and the report key and wraps ScriviStampaPatrimonio as the
 * filling step, which writes one header row, one body row per holding and one footer row.
 */
#include "personalisation/StampaPatrimonio.h"

namespace nivaro
{

void ScriviStampaPatrimonio(TemporaneiStampa &t, const DatiStampaPatrimonio &d)
{
    dao::Recordset &testa = t[QStringLiteral("PrtTesta")];
    testa.addNew();
    testa.setField(QStringLiteral("TCampo1"), d.codice);
    testa.setField(QStringLiteral("TCampo2"), d.nome);
    testa.update();

    dao::Recordset &corpo = t[QStringLiteral("PrtCorpo")];
    for (std::size_t r = 0; r < d.celle.size(); ++r) {
        corpo.addNew();
        // Columns 0 to 7, 9 and 10 as shown; the current amount as a number; not the current index.
        int campo = 1;
        for (int c = 0; c <= 10; ++c) {
            // Skipping column 8 does not advance campo: column 7 goes to CCampo8 and column 9 to
            // CCampo9, without a gap.
            if (c == 8) continue;
            corpo.setField(QStringLiteral("CCampo%1").arg(campo++), d.celle[r][std::size_t(c)]);
        }
        corpo.setField(QStringLiteral("CNumero1"), r < d.importiAttuali.size() ? d.importiAttuali[r] : 0.0);
        corpo.update();
    }

    dao::Recordset &piede = t[QStringLiteral("PrtPiede")];
    piede.addNew();
    piede.setField(QStringLiteral("PNumero1"), d.totIniziale);
    piede.setField(QStringLiteral("PNumero2"), d.totInvestito);
    piede.setField(QStringLiteral("PNumero3"), d.totAttuale);
    piede.setField(QStringLiteral("PNumero4"), d.totAttuale - d.totInvestito);
    piede.update();
}

RoutineStampa RoutinePatrimonio(const DatiStampaPatrimonio &d)
{
    RoutineStampa r;
    r.tabelle = {QStringLiteral("PrtTesta"), QStringLiteral("PrtCorpo"), QStringLiteral("PrtPiede")};
    // The data is captured by copy, so the caller's d may be gone when the tables are filled.
    r.riempi = [d](TemporaneiStampa &t) { ScriviStampaPatrimonio(t, d); };
    r.chiave = QStringLiteral("PersCli");
    return r;
}

} // namespace nivaro
