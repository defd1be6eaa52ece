#include "data/CodiciDigitati.h"

#include "platform/dao/Database.h"
#include "platform/dao/Error.h"

#include <cstring>

namespace nivaro
{

const std::vector<CodiceDigitato> &CodiciDigitati()
{
    static const std::vector<CodiceDigitato> c = {
        // The movement entry: a mandate is taken from its holders' list, never made here.
        {"MovimentoNuovo", "Mandati", "ManMandato", "Movimenti.MovMandato",
         "MANDATO INESISTENTE!\nCrearlo con la 'Gestione Mandati'"},
        {"MovimentoNuovo", "TabProdotti", "Codice", "Mandati.ManProdotto", "PRODOTTO NON CODIFICATO"},
        {"MovimentoNuovo", "TabCausali", "Codice", "Movimenti.MovCausale", "CAUSALE NON CODIFICATA"},
        // The maintenance: the mandate typed, which only the mandate screens make.
        {"MovimentoManutenzione", "Mandati", "ManMandato", "Movimenti.MovMandato",
         "MANDATO INESISTENTE!\nCrearlo con la 'Gestione Mandati'"},
        {"MovimentoManutenzione", "TabProdotti", "Codice", "Mandati.ManProdotto", "PRODOTTO NON CODIFICATO"},
        {"MovimentoManutenzione", "TabCausali", "Codice", "Movimenti.MovCausale", "CAUSALE NON CODIFICATA"},
        // ... and the modality it writes back to the mandate.
        {"MovimentoManutenzione", "TabModalita", "Codice", "Mandati.ManPiano", "MODALITA' NON CODIFICATA"},
        // The mandate detail: a product given to the mandate (a new one, or one it did not name).
        {"Mandato", "TabProdotti", "Codice", "Mandati.ManProdotto", "PRODOTTO NON CODIFICATO"},
        // ... and the type chosen on its list, which another operator may have deleted since.
        {"Mandato", "TabTipiMand", "Codice", "Mandati.ManMappa", "Indicare il tipo del mandato"},
        // The mandate detail's holder row: the client it opened on, and the linked holder of box 2.
        {"MandatoIntestatario", "Clienti", "CliCodice", "Cointestatari.CoCliente",
         "CODICE CLIENTE INESISTENTE"},
        {"MandatoIntestatario", "Clienti", "CliCodice", "Cointestatari.CoIntestato",
         "CODICE MARRIAGE INESISTENTE"},
        // A new appointment (the planner's and the list's panels): its intervention. Its client is
        // found by the row the screen showed (RigaEsiste), whose message tells a deleted client
        // from one not stored yet.
        {"Appuntamento", "TabAzioni", "TbaCodice", "Appuntamenti.ApAzione", "AZIONE NON CODIFICATA"},
        // The product detail: its category, chosen on the list, and its currency, typed.
        {"Prodotto", "TabCategorie", "Codice", "TabProdotti.Categoria", "CATEGORIA INESISTENTE"},
        {"Prodotto", "TabNazioni", "Codice", "TabProdotti.Moneta", "VALUTA INESISTENTE"},
        // A split row's category, typed in the product detail's grid.
        {"Ripartizione", "TabCategorie", "Codice", "TabMultiPartner.MpCategoria", "CATEGORIA INESISTENTE"},
        // The client record: its province and the codes of its four tables.
        {"Cliente", "TabProvincie", "Codice", "Clienti.CliProvincia", "PROVINCIA ERRATA"},
        {"Cliente", "TabCliRelazioni", "Codice", "Clienti.CliRelazione", "CODICE ERRATO"},
        {"Cliente", "TabCliRiconoscimenti", "Codice", "Clienti.CliRiconosci", "CODICE ERRATO"},
        {"Cliente", "TabCliReferenze", "Codice", "Clienti.CliReferenze", "CODICE ERRATO"},
        {"Cliente", "TabCliAttivita", "Codice", "Clienti.CliAttivita", "CODICE ERRATO"},
    };
    return c;
}

std::optional<CodiceAssente> CodiceMancante(const dao::Database &db, const char *scrittura,
                                            const std::vector<CodiceDaControllare> &codici)
{
    std::vector<const CodiceDigitato *> propri;
    for (const CodiceDigitato &c : CodiciDigitati())
        if (std::strcmp(c.scrittura, scrittura) == 0) propri.push_back(&c);
    if (propri.empty() || propri.size() != codici.size())
        throw dao::Error(
            dao::err::InvalidArgument,
            QStringLiteral("Controllo dei codici di %1 non previsto").arg(QLatin1String(scrittura)));
    for (std::size_t i = 0; i < propri.size(); ++i) {
        const dao::Value &v = codici[i].codice;
        if (v.isNull() || v.isEmpty() || v.toString().trimmed().isEmpty()) continue;
        const dao::Value codice = v.isText() ? dao::Value(v.toString().trimmed()) : v;
        // Table and column come from the list above, never from input.
        if (db.firstRow(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? LIMIT 1")
                            .arg(QLatin1String(propri[i]->tabella), QLatin1String(propri[i]->colonna)),
                        {codice}))
            continue;
        return CodiceAssente{int(i), QString::fromUtf8(propri[i]->messaggio), codici[i].identita > 0};
    }
    return std::nullopt;
}

} // namespace nivaro
