/*
 * Fills the temporary tables behind the client prints from the last search. RoutineClienti packs
 * the table names, the key and a filling callback; when the callback runs, ScriviStampaClienti
 * loads PrtClienti by one of two paths and then writes the heading row. The list goes straight
 * from the search into PrtClienti, while labels pass through memory and WPrtClienti first.
 */
#include "clients/StampaClienti.h"

#include "platform/dao/Recordset.h"

namespace nivaro
{

namespace
{

void scriviTesta(TemporaneiStampa &t, const DatiStampaClienti &d)
{
    dao::Recordset &testa = t[QStringLiteral("PrtTesta")];
    testa.addNew();
    // The boxes count from 0 and the fields from 1: caselle[0] goes to TCampo1 and caselle[7] to
    // TCampo8.
    for (int i = 0; i < 8; ++i)
        testa.setField(QStringLiteral("TCampo%1").arg(i + 1), d.caselle[std::size_t(i)]);
    testa.setField(QStringLiteral("TCampo10"), QStringLiteral(" "));
    testa.setField(QStringLiteral("TCampo11"), d.azione);
    testa.setField(QStringLiteral("TCampo12"), d.chiusi ? QStringLiteral("CHIUSI") : QStringLiteral(" "));
    testa.setField(QStringLiteral("TCampo13"), d.abbinati ? QStringLiteral("ABBINATI") : QStringLiteral(" "));
    testa.setField(QStringLiteral("TCampo14"), d.gruppi ? QStringLiteral("IN GRUPPO") : QStringLiteral(" "));
    testa.update();
}

void scriviEtichette(TemporaneiStampa &t, const DatiStampaClienti &d)
{
    dao::Recordset trovati =
        t.db().openRecordset(d.ricerca.sql, dao::RecordsetType::Snapshot, d.ricerca.params);
    std::vector<std::vector<dao::Value>> righe;
    std::vector<clienti::ClienteEtichetta> clienti;
    const int campi = trovati.fieldCount();
    for (; !trovati.eof(); trovati.moveNext()) {
        std::vector<dao::Value> r;
        for (int k = 0; k < campi; ++k)
            r.push_back(trovati.field(k));
        const auto testo = [&](const char *nome) {
            const dao::Value &v = trovati.field(QLatin1String(nome));
            return v.isNull() ? QString() : v.toString();
        };
        // Filled in step with righe, one entry per row found, so the index that ScegliEtichette
        // returns in e.cliente also finds the full row in righe.
        clienti.push_back({std::int32_t(trovati.field(QStringLiteral("CliCodice")).toLong()),
                           testo("CliRagsoc"), testo("CliIndirizzo")});
        righe.push_back(std::move(r));
    }
    trovati.close();

    dao::Recordset &etichette = t[QStringLiteral("WPrtClienti")];
    const int colonne = etichette.fieldCount();
    for (const clienti::Etichetta &e : clienti::ScegliEtichette(clienti)) {
        etichette.addNew();
        // Field by field by position: the work table has the client table's columns in order.
        for (int k = 0; k < colonne && k < campi; ++k)
            etichette.setField(k, righe[e.cliente][std::size_t(k)]);
        // Has to follow the copy by position, which has just put the name as stored into this same
        // field.
        etichette.setField(QStringLiteral("CliRagsoc"), e.nome);
        etichette.update();
    }
    // The search's own ORDER BY is applied again here, because the work table was filled in the
    // order of the labels chosen.
    t.db().execute(QStringLiteral("INSERT INTO PrtClienti SELECT WPrtClienti.* FROM WPrtClienti") +
                       clienti::ParteOrdine(d.ricerca.sql),
                   {}, true);
}

} // namespace

void ScriviStampaClienti(TemporaneiStampa &t, const QString &chiave, const DatiStampaClienti &d)
{
    // The search's SELECT becomes the source of the INSERT, with its own parameters. A key other
    // than CliTel gives labels.
    if (chiave == QLatin1String("CliTel"))
        t.db().execute(QStringLiteral("INSERT INTO PrtClienti ") + d.ricerca.sql, d.ricerca.params, true);
    else
        scriviEtichette(t, d);
    scriviTesta(t, d);
}

RoutineStampa RoutineClienti(const QString &chiave, const DatiStampaClienti &d)
{
    RoutineStampa r;
    r.tabelle = {QStringLiteral("PrtTesta"), QStringLiteral("PrtClienti"), QStringLiteral("WPrtClienti")};
    // Key and data are captured by value, so the routine can run after the caller's own copies are
    // gone.
    r.riempi = [chiave, d](TemporaneiStampa &t) { ScriviStampaClienti(t, chiave, d); };
    r.chiave = chiave;
    return r;
}

} // namespace nivaro
