/*
 * Finds the rate of a currency in force on a day, and stores a day's rates, the currency order and
 * currency rows, the stores each inside one transaction. The seeks need a table recordset standing
 * on the index "primaria", which apriTabella sets. ScriviCambi does its checks before its first
 * write: limits, then currency rows, then the day's rates as read. The rows it returns in
 * `scritti` are what the caller passes as `letti` to the next save.
 */
#include "products/engine/Cambi.h"

#include "data/LettoriCampi.h"
#include "platform/dao/Guardia.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/ScrittureProprie.h"
#include "platform/dao/Workspace.h"
#include "platform/vb/Numbers.h"

namespace nivaro
{

namespace
{

dao::Recordset apriTabella(const dao::Database &dati, const QString &tabella)
{
    dao::Recordset rs = dati.openRecordset(tabella, dao::RecordsetType::Table);
    rs.setIndex(QStringLiteral("primaria"));
    return rs;
}

// Only a text that is empty or all spaces is replaced; any other comes back untrimmed, with its
// outer spaces.
QString oBlank(const QString &testo)
{
    return testo.trimmed().isEmpty() ? QStringLiteral(" ") : testo;
}

} // namespace

// The seek takes the last row at or before the pair currency and day. With rows of days 100 and
// 105, day 103 gives the row of 100 as Riportato, day 105 its own row as Datato, and day 99 gives
// Nessuno with valore 0.
CambioScheda CambioInVigore(dao::Recordset &cambi, const QString &moneta, long giorno)
{
    CambioScheda c;
    // The caller's recordset may stand on another index, where a seek by currency and day would
    // not fit the key.
    if (cambi.index().compare(QStringLiteral("primaria"), Qt::CaseInsensitive) != 0)
        cambi.setIndex(QStringLiteral("primaria"));
    cambi.seek(QStringLiteral("<="), moneta, static_cast<long long>(giorno));
    if (cambi.noMatch()) return c;
    // When the currency has no row up to the day, "<=" falls back on the last row of the currency
    // before it in the index; without this test that other currency's rate would be returned.
    if (cambi.field(QStringLiteral("CmbMoneta")).toString().compare(moneta, Qt::CaseInsensitive) != 0)
        return c;
    c.valore = campi::numero(cambi.field(QStringLiteral("CmbValore")));
    c.data = static_cast<long>(campi::diretto(cambi.field(QStringLiteral("CmbData"))));
    c.tipo = c.data == giorno ? CambioScheda::Tipo::Datato : CambioScheda::Tipo::Riportato;
    return c;
}

CambioScheda CambioInVigore(const dao::Database &dati, const QString &moneta, long giorno)
{
    dao::Recordset cambi = apriTabella(dati, QStringLiteral("TabCambi"));
    const CambioScheda c = CambioInVigore(cambi, moneta, giorno);
    cambi.close();
    return c;
}

RecordLetto CambioLetto(const dao::Database &dati, const QString &moneta, long giorno)
{
    return RecordLetto::leggi(dati, QStringLiteral("TabCambi"),
                              {QStringLiteral("CmbMoneta"), QStringLiteral("CmbData")},
                              {moneta, static_cast<long long>(giorno)});
}

// Zero and below pass because they ask for a deletion. 0.000001 passes, 0.0000005 gets the
// message, and so does a NaN, which fails each of these comparisons.
QString CambioFuoriLimiti(double valore)
{
    if (valore <= 0 || (valore >= kCambioMinimo && vb::SaneAmount(valore))) return {};
    return QStringLiteral("IL RAPPORTO E' FUORI DAI LIMITI AMMESSI (DA 0,000001 A 1.000.000.000.000)");
}

EsitoCambi ScriviCambi(const dao::Database &dati, long giorno, const std::vector<RigaCambio> &righe,
                       const std::vector<RecordLetto> &letti)
{
    // A row not typed is not held to the limits, so an odd rate already stored does not stop the
    // user from saving the others. The throw comes before the transaction is opened.
    for (const RigaCambio &r : righe)
        if (const QString fuori = CambioFuoriLimiti(r.valore); r.digitato && !fuori.isEmpty())
            throw dao::Error(6, r.moneta.trimmed() + QStringLiteral(": ") + fuori);
    dao::Transaction tx(dati);
    EsitoCambi e;
    for (std::size_t i = 0; i < righe.size(); ++i) {
        const RigaCambio &r = righe[i];
        // Rows not typed, and rows that name the currency by code alone, skip the check; the
        // others need TabNazioni to hold the same row under the code, not just the same code.
        if (!r.digitato || !r.valuta ||
            RigaEsiste(dati, QStringLiteral("TabNazioni"), QStringLiteral("Codice"), r.moneta, *r.valuta))
            continue;
        e.valuteCancellate.push_back(i);
        // Stays true only while each vanished currency row is one this process touched itself; a
        // single foreign one, or a row number not above 0, turns it false for good.
        e.valuteCancellatePropri = e.valuteCancellatePropri && *r.valuta > 0 &&
                                   dao::rigaPropria(dati, QStringLiteral("TabNazioni"), *r.valuta);
    }
    if (!e.valuteCancellate.empty()) return e;
    std::vector<bool> salta(righe.size(), false);
    // `letti` may be shorter than `righe`, or empty: the rows beyond its end are written without
    // comparison.
    for (std::size_t i = 0; i < righe.size() && i < letti.size(); ++i) {
        RecordLetto::Controllo c = letti[i].controlla(dati);
        if (c.stato == RecordLetto::Stato::Invariato) continue;
        // A deleted row is never the row read, whether or not another stands under its key now.
        if (righe[i].digitato && c.stato == RecordLetto::Stato::Cancellato) {
            e.sostituiti.push_back(i);
            e.sostituitiPropri = e.sostituitiPropri && c.proprio;
        } else if (righe[i].digitato) {
            e.proprio = e.proprio && c.proprio;
            e.cambiati.emplace_back(i, std::move(c.attuale));
        } else {
            salta[i] = true;
            e.lasciati.push_back(i);
        }
    }
    if (!e.cambiati.empty() || !e.sostituiti.empty()) {
        // Nothing is going to be written, so no row was passed over by a save; the list must not
        // report any.
        e.lasciati.clear();
        return e;
    }
    dao::Recordset cambi = apriTabella(dati, QStringLiteral("TabCambi"));
    const long long g = giorno;
    for (std::size_t i = 0; i < righe.size(); ++i) {
        if (salta[i]) continue;
        const RigaCambio &r = righe[i];
        // Rows not typed but unchanged since they were read are written here too, so their
        // `valore` has to hold the stored rate: a 0 there would delete the day's row.
        cambi.seek(QStringLiteral("="), r.moneta, g);
        if (r.valore > 0) {
            if (cambi.noMatch())
                cambi.addNew();
            else
                cambi.edit();
            cambi.setField(QStringLiteral("CmbMoneta"), r.moneta);
            cambi.setField(QStringLiteral("CmbData"), g);
            cambi.setField(QStringLiteral("CmbValore"), r.valore);
            cambi.update();
        } else if (!cambi.noMatch()) {
            cambi.remove();
        }
    }
    cambi.close();
    // Read back before the commit, so the rows hold this save's own result; whatever another
    // operator writes afterwards shows up as a change at the next save.
    for (const RigaCambio &r : righe)
        e.scritti.push_back(CambioLetto(dati, r.moneta, giorno));
    tx.commit();
    return e;
}

void SalvaOrdineValute(const dao::Database &dati, const QStringList &codici)
{
    dao::Transaction tx(dati);
    // The order the user dragged the columns into, saved whole: an arrangement, not data. The order
    // field also says whether the rates of the currency are kept at all: a currency another operator
    // took off the sheet meanwhile (0) stays off it.
    const dao::ScritturaDichiarata ordine("SalvaOrdineValute");
    // The number is the place in the list, so a currency that is skipped leaves a gap: with A, B,
    // C listed and B at 0, A gets 1 and C gets 3.
    for (int i = 0; i < codici.size(); ++i)
        dati.execute(QStringLiteral("UPDATE TabNazioni SET GesCmb = ? WHERE Codice = ? AND GesCmb > 0"),
                     {static_cast<long long>(i + 1), codici[i]}, true);
    tx.commit();
}

// " s " with 3 shown keeps 3, with 0 shown gives 999, and "N" or a blank gives 0. Since 999 is
// above 0, SalvaOrdineValute can later give the currency a real place.
int GesCmbDaSalvare(const QString &gestione, int gesCmbMostrato, bool nuovaRiga)
{
    if (gestione.trimmed().compare(QStringLiteral("S"), Qt::CaseInsensitive) != 0) return 0;
    return !nuovaRiga && gesCmbMostrato > 0 ? gesCmbMostrato : kGesCmbUltima;
}

// The code is set only on a new row; on an existing one it is the key that found the row and stays
// as stored. Changing a currency's code therefore adds a second row and leaves the old one.
void SalvaNazione(const dao::Database &dati, const Nazione &n)
{
    dao::Transaction tx(dati);
    dao::Recordset nazioni = apriTabella(dati, QStringLiteral("TabNazioni"));
    nazioni.seek(QStringLiteral("="), n.codice);
    if (nazioni.noMatch()) {
        nazioni.addNew();
        nazioni.setField(QStringLiteral("Codice"), n.codice);
    } else {
        nazioni.edit();
    }
    nazioni.setField(QStringLiteral("Descrizione"), oBlank(n.descrizione));
    nazioni.setField(QStringLiteral("CodiceISO"), oBlank(n.codiceIso));
    nazioni.setField(QStringLiteral("CodiceISTAT"), oBlank(n.codiceIstat));
    nazioni.setField(QStringLiteral("TipoNaz"), oBlank(n.tipoNaz));
    nazioni.setField(QStringLiteral("GesCmb"), n.gesCmb);
    nazioni.update();
    nazioni.close();
    tx.commit();
}

} // namespace nivaro
