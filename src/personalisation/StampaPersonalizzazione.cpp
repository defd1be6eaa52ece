/*
 * Fills the print of the limits editor from two sources: the heading from the values passed in,
 * the body by an INSERT with SELECT straight from WkPersPortafoglio. RoutinePersonalizzazione
 * packs the tables, this filling step and the report key into a RoutineStampa.
 */
#include "personalisation/StampaPersonalizzazione.h"

namespace nivaro
{

void ScriviStampaPersonalizzazione(TemporaneiStampa &t, const DatiStampaPersonalizzazione &d)
{
    dao::Recordset &testa = t[QStringLiteral("PrtTesta")];
    testa.addNew();
    testa.setField(QStringLiteral("TCampo1"), d.codice);
    testa.setField(QStringLiteral("TCampo2"), d.nome);
    testa.setField(QStringLiteral("TCampo3"), d.dal);
    testa.setField(QStringLiteral("TCampo4"), d.al);
    testa.setField(QStringLiteral("TCampo5"), d.nettoLordo);
    testa.update();
    // Yield, variance and adjustments are not printed, whatever the mode.
    t.db().execute(QStringLiteral(
        "INSERT INTO PrtCorpo (Ccampo1, Ccampo2, Ccampo3, Ccampo4, Cnumero1, Cnumero2, Cnumero3, Cnumero4, "
        "Cnumero5, Cnumero6, Cnumero7, Cnumero8, Cnumero9, Cnumero10) SELECT WkGruppo, WkProdotto, "
        "WkMandato, "
        "WkProdDescr, WkInvEff, WkPesoInvEff, WkSaldo, WkDifferenza, WkDiffPerc, WkPercPrfMin, WkPercPrfMax, "
        "WkPesoSaldo, WkPercAlcMin, WkPercAlcMax FROM WkPersPortafoglio ORDER BY WkGruppo, WkProdotto, "
        "WkMandato"));
}

RoutineStampa RoutinePersonalizzazione(const DatiStampaPersonalizzazione &d)
{
    RoutineStampa r;
    r.tabelle = {QStringLiteral("PrtTesta"), QStringLiteral("PrtCorpo")};
    // The heading is copied here, but the body is read only when this runs: WkPersPortafoglio must
    // still hold the rows of the same client then.
    r.riempi = [d](TemporaneiStampa &t) { ScriviStampaPersonalizzazione(t, d); };
    r.chiave = QStringLiteral("PersClGS");
    return r;
}

} // namespace nivaro
