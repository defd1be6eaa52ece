/*
 * Holds a register of the database columns that carry codes, and the lookups over it. One table
 * says where each kind of code is owned, one lists the columns that refer to a code and what
 * becomes of them when it is deleted, and one lists columns that could pass for codes and says
 * what they are instead. The tables are built at first use and stay unchanged until the program
 * ends, so the references and pointers handed out remain valid. The lookups scan them from the
 * top, and SoloCopia relies on the very text constants the rows were built with.
 */
#include "data/RiferimentiCodici.h"

#include <QRegularExpression>

namespace nivaro
{

namespace
{

using C = CodiceNominato;

// Work tables belong to one running copy and are emptied and refilled by their screen for each job:
// a row of a code deleted since is never shown again, and the next job's rows replace it.
constexpr const char *kLavoro = "work table: emptied and refilled by its screen at each job";
// The code-table editors count the rows that name a code before deleting it, and the deletion is
// confirmed over them ("... elimino comunque ?"): the rows keep the code as text.
constexpr const char *kConfermato =
    "the code-table editor's deletion counts the rows that name the code and is confirmed over them: "
    "they keep it";
// Goes with CliCkPersCli.CliProvincia, both as the reason the rows stay and as the note in the
// last field. SoloCopia recognises the row by this constant's address, so the row must name the
// constant and not repeat its text.
constexpr const char *kCopiaElenco =
    "the check's list of this operator, rebuilt from the clients' records as they are";
// For Appuntamenti.ApAzione and Azioni.AzCodice, whose rows are history and not copies: SoloCopia
// answers false for them, unlike the rows that carry kLavoro or kCopiaElenco.
constexpr const char *kInterventoSegnato =
    "the intervention's deletion marks the rows that name it deleted: the history keeps the code";

} // namespace

// Gives the Italian words for a kind of code, in lower case so they can stand inside a sentence;
// some are phrases with spaces, so they are no use as identifiers. The result is a string literal:
// it is never null and the caller must not free it.
const char *NomeCodice(CodiceNominato codice)
{
    // There is no default branch, so a compiler that warns about unhandled enumerators can point
    // here when a kind is added. A new kind needs its case here and its row in ProprietariCodici,
    // which today list the same kinds.
    switch (codice) {
    case C::Cliente:
        return "cliente";
    case C::Mandato:
        return "mandato";
    case C::Prodotto:
        return "prodotto";
    // The only kind whose owner row names a second table and column, because products can carry a
    // group letter of their own.
    case C::Gruppo:
        return "gruppo";
    case C::Provincia:
        return "provincia";
    // Currencies are owned by TabNazioni, the table that also holds the countries' ISO and ISTAT
    // codes; that is why the client's nationality, CliNazione, is listed as a reference of this
    // kind.
    case C::Valuta:
        return "valuta";
    case C::Relazione:
        return "relazione";
    case C::Riconoscimento:
        return "riconoscimento";
    case C::Referenza:
        return "referenza";
    // Written without its accent, like "modalita" below, so the text is plain ASCII and reads the
    // same whichever 8-bit encoding the caller assumes.
    case C::Attivita:
        return "attivita";
    case C::Causale:
        return "causale";
    case C::Categoria:
        return "categoria";
    case C::TipoMandato:
        return "tipo di mandato";
    // The columns that hold this kind are named BuoniCattivi, in products and in categories, and
    // the owner is TabBuoCat; nothing in those names says risk class.
    case C::ClasseRischio:
        return "classe di rischio";
    // Not to be confused with TipoMandato: this one is the kind of a plan row (MandatiPac.PacTipo,
    // owned by TabTipiPac), the other the type of the mandate itself (Mandati.ManMappa, owned by
    // TabTipiMand).
    case C::TipoPrelievo:
        return "tipo di prelievo";
    case C::Modalita:
        return "modalita";
    case C::Percorso:
        return "percorso";
    // In the database the same thing is called an action: the owner is TabAzioni, and the columns
    // that refer to it are ApAzione and AzCodice.
    case C::Intervento:
        return "intervento";
    case C::StatoAppuntamento:
        return "stato di appuntamento";
    }
    // Reached only by a value that no case names, such as a number cast to the enum; the caller
    // then gets an empty text and not a null pointer.
    return "";
}

// The owner of a kind is the table and key column where its codes are defined, and each kind has
// one row. Most keys are called Codice, but clients, mandates, groups and interventions use names
// of their own, so take the column from here and do not assume it. The Cliente row must stay
// first, because ProprietarioDi falls back on the front of the list.
const std::vector<ProprietarioCodice> &ProprietariCodici()
{
    static const std::vector<ProprietarioCodice> p = {
        {C::Cliente, "Clienti", "CliCodice"},
        {C::Mandato, "Mandati", "ManMandato"},
        {C::Prodotto, "TabProdotti", "Codice"},
        // The check builds a group's rows from the products that carry it, deleted or not.
        {C::Gruppo, "TabGruppi", "GrpCodice", "TabProdotti", "Gruppo"},
        {C::Provincia, "TabProvincie", "Codice"},
        {C::Valuta, "TabNazioni", "Codice"},
        {C::Relazione, "TabCliRelazioni", "Codice"},
        {C::Riconoscimento, "TabCliRiconoscimenti", "Codice"},
        {C::Referenza, "TabCliReferenze", "Codice"},
        {C::Attivita, "TabCliAttivita", "Codice"},
        {C::Causale, "TabCausali", "Codice"},
        {C::Categoria, "TabCategorie", "Codice"},
        {C::TipoMandato, "TabTipiMand", "Codice"},
        {C::ClasseRischio, "TabBuoCat", "Codice"},
        {C::TipoPrelievo, "TabTipiPac", "Codice"},
        {C::Modalita, "TabModalita", "Codice"},
        {C::Percorso, "Percorsi", "Codice"},
        {C::Intervento, "TabAzioni", "TbaCodice"},
        {C::StatoAppuntamento, "tabStatiApp", "Codice"},
    };
    return p;
}

// A row gives the table, the column, the kind of code, a prefix, why the rows stay when the code
// is deleted, the message shown for a wrong code, and a note. The fifth field is null where no
// reason for staying is recorded, as for a client's visits. The note stands in for the message:
// rows that have one have a null sixth field. In work tables, the rows for clients, mandates,
// products and groups stop at the fifth field, while those for the other kinds repeat kLavoro as
// the note.
const std::vector<RiferimentoCodice> &RiferimentiCodici()
{
    // The part written by hand; callers receive `tutti`, which adds to it.
    // PersPortafoglio.PpMandato appears twice because the column holds two kinds of value: a
    // mandate, or a group marked by three leading spaces. The prefix field tells the two rows
    // apart, and RiferimentoDi answers only with the one whose prefix is empty.
    static const std::vector<RiferimentoCodice> r = {
        // The book (DezuVU).
        {"ClientiNew", "CliCodice", C::Cliente, "", nullptr},
        {"ClientiMM", "CliCodice", C::Cliente, "", nullptr},
        {"Cointestatari", "CoCliente", C::Cliente, "", nullptr, "CODICE CLIENTE INESISTENTE"},
        // The client deletion unlinks another client's row that names him (CoIntestato 0).
        {"Cointestatari", "CoIntestato", C::Cliente, "", nullptr, "CODICE MARRIAGE INESISTENTE"},
        {"Cointestatari", "CoMandato", C::Mandato, "", nullptr},
        {"Clienti", "CliProvincia", C::Provincia, "", kConfermato, "PROVINCIA ERRATA"},
        {"Clienti", "CliNazione", C::Valuta, "", kConfermato, nullptr,
         "the nationality box checks it against its own fixed list, not the currencies"},
        {"Clienti", "CliRelazione", C::Relazione, "", kConfermato, "CODICE ERRATO"},
        {"Clienti", "CliRiconosci", C::Riconoscimento, "", kConfermato, "CODICE ERRATO"},
        {"Clienti", "CliReferenze", C::Referenza, "", kConfermato, "CODICE ERRATO"},
        {"Clienti", "CliAttivita", C::Attivita, "", kConfermato, "CODICE ERRATO"},
        {"Mandati", "ManProdotto", C::Prodotto, "", nullptr, "PRODOTTO NON CODIFICATO"},
        {"Mandati", "ManPiano", C::Modalita, "", kConfermato, "MODALITA' NON CODIFICATA"},
        {"Mandati", "ManPercorso", C::Percorso, "", kConfermato, nullptr,
         "chosen on the routes' list, which the route editor alone changes; the mandate keeps the text "
         "of the route as it was chosen"},
        {"Mandati", "ManMappa", C::TipoMandato, "", kConfermato, "Indicare il tipo del mandato"},
        {"MandatiPac", "PacMandato", C::Mandato, "", nullptr},
        // The plan kinds' editor deletes the plan rows of a kind with it.
        {"MandatiPac", "PacTipo", C::TipoPrelievo, "", nullptr, "TIPO DI PRELIEVO INESISTENTE"},
        {"Cedole", "CeMandato", C::Mandato, "", nullptr},
        {"Movimenti", "MovMandato", C::Mandato, "", nullptr,
         "MANDATO INESISTENTE!\nCrearlo con la 'Gestione Mandati'"},
        {"Movimenti", "MovCausale", C::Causale, "", kConfermato, "CAUSALE NON CODIFICATA"},
        {"Movimenti", "MovMonetaImp", C::Valuta, "", kConfermato,
         "MONETA DELL'IMPORTO ERRATA O SENZA CAMBIO"},
        {"Movimenti", "MovMonetaInd", C::Valuta, "", kConfermato, "MONETA DELL'INDICE ERRATA O SENZA CAMBIO"},
        {"Movimenti_AZ", "MovMandato", C::Mandato, "", nullptr,
         "MANDATO INESISTENTE!\nCrearlo con la 'Gestione Mandati'"},
        {"Movimenti_AZ", "MovCausale", C::Causale, "", kConfermato, "CAUSALE NON CODIFICATA"},
        {"Movimenti_AZ", "MovMonetaImp", C::Valuta, "", kConfermato,
         "MONETA DELL'IMPORTO ERRATA O SENZA CAMBIO"},
        {"Movimenti_AZ", "MovMonetaInd", C::Valuta, "", kConfermato,
         "MONETA DELL'INDICE ERRATA O SENZA CAMBIO"},
        {"FondiPensione", "FpMandato", C::Mandato, "", nullptr},
        {"TabProdotti", "Gruppo", C::Gruppo, "",
         "the group's deletion counts the products that name it and is confirmed over them: they keep "
         "the letter until the product detail changes it"},
        {"TabProdotti", "Categoria", C::Categoria, "", kConfermato, "CATEGORIA INESISTENTE"},
        {"TabProdotti", "Moneta", C::Valuta, "", kConfermato, "VALUTA INESISTENTE"},
        {"TabProdotti", "BuoniCattivi", C::ClasseRischio, "", kConfermato, nullptr,
         "chosen on the list of the risk classes, a fixed set the program writes into an empty table"},
        {"TabMultiPartner", "MpProdotto", C::Prodotto, "", nullptr},
        {"TabMultiPartner", "MpCategoria", C::Categoria, "", kConfermato, "CATEGORIA INESISTENTE"},
        {"TabCambi", "CmbMoneta", C::Valuta, "", kConfermato, nullptr,
         "the rates are entered under the currency the rate screen shows, read with its row"},
        {"TabProdExpo", "Codice", C::Prodotto, "", nullptr, "PRODOTTO NON CODIFICATO"},
        {"TabCategExpo", "Codice", C::Categoria, "", kConfermato, "CATEGORIA INESISTENTE"},
        {"TabCategorie", "BuoniCattivi", C::ClasseRischio, "", kConfermato, nullptr,
         "chosen on the list of the risk classes, a fixed set the program writes into an empty table"},
        {"TabTipoEC", "Categoria", C::Categoria, "", kConfermato, nullptr,
         "ticked on the categories' list and found in the write's transaction (TipoElencoCategoria)"},
        {"ColoriGrp", "ColGrp", C::Gruppo, "", nullptr},
        {"PersPortafoglio", "PpCliente", C::Cliente, "", nullptr},
        {"PersPortafoglio", "PpMandato", C::Mandato, "", nullptr},
        {"PersPortafoglio", "PpMandato", C::Gruppo, "   ", nullptr},
        {"Performance", "PfCodice", C::Prodotto, "", nullptr},
        {"AbbVisite", "AbbCliente", C::Cliente, "", nullptr},
        {"Squadre", "Cliente", C::Cliente, "", nullptr},
        {"Distinte04", "dstCliente", C::Cliente, "", nullptr},
        {"TabRurivev", "Codice", C::Prodotto, "",
         "the companion program's list of reference products: this program only reads it"},
        // The visits (VisiteDV).
        {"VisiteN", "VsCliente", C::Cliente, "", nullptr},
        {"VisiteNBk", "VsCliente", C::Cliente, "", nullptr},
        {"Appuntamenti", "ApCliente", C::Cliente, "", nullptr},
        {"Appuntamenti", "ApAzione", C::Intervento, "", kInterventoSegnato, "AZIONE NON CODIFICATA"},
        {"Appuntamenti", "ApStato", C::StatoAppuntamento, "", kConfermato, nullptr,
         "set by the program from the states it knows (A, C, S, #), never typed"},
        {"Azioni", "AzCliente", C::Cliente, "", nullptr},
        {"Azioni", "AzCodice", C::Intervento, "", kInterventoSegnato, nullptr,
         "ticked on the catalogue's list and found in the write's transaction (ListaInterventiCatalogo)"},
        // The prices (IndiciDV), shared by every operator of the base folder.
        {"Indici", "IndProdotto", C::Prodotto, "",
         "the price file is shared by every operator, whose books may still hold the product: its dated "
         "prices stay (its order row goes with the product's deletion)"},
        {"Indici", "IndMoneta", C::Valuta, "", kConfermato, nullptr,
         "the currency of the product, which the price is written with"},
        // The operator's state (WorkDV).
        {"CliCkPersCli", "CliCodice", C::Cliente, "", nullptr},
        {"CliCkPersCli", "CliProvincia", C::Provincia, "", kCopiaElenco, nullptr, kCopiaElenco},
        // Work tables (WorkDV).
        {"PrtClienti", "CliCodice", C::Cliente, "", kLavoro},
        {"WPrtClienti", "CliCodice", C::Cliente, "", kLavoro},
        {"PrtPensioni", "Mandato", C::Mandato, "", kLavoro},
        {"PrtPensioni", "ProdottoCod", C::Prodotto, "", kLavoro},
        {"PrtPensioni", "Gruppo", C::Gruppo, "", kLavoro},
        {"WprtAppunt", "PaCodice", C::Cliente, "", kLavoro},
        {"PrtAppunt", "PaCodice", C::Cliente, "", kLavoro},
        {"MovimentiFinti", "FinMandato", C::Mandato, "", kLavoro},
        {"MovimentiFinti", "FinProdottoCod", C::Prodotto, "", kLavoro},
        {"MovimentiFinti", "FinGruppo", C::Gruppo, "", kLavoro},
        {"WWkPersCli", "WkMandato", C::Mandato, "", kLavoro},
        {"WWkPersCli", "WkGruppo", C::Gruppo, "", kLavoro},
        {"WWkPersCli", "WkProdotto", C::Prodotto, "", kLavoro},
        {"WkPersCli", "WkMandato", C::Mandato, "", kLavoro},
        {"WkPersCli", "WkGruppo", C::Gruppo, "", kLavoro},
        {"WkPersCli", "WkProdotto", C::Prodotto, "", kLavoro},
        {"ChkVarSaldi", "Cliente", C::Cliente, "", kLavoro},
        {"ChkVarSaldi", "Mandato", C::Mandato, "", kLavoro},
        {"ChkVarSaldi", "ProdCod", C::Prodotto, "", kLavoro},
        {"WkPersPortafoglio", "WkMandato", C::Mandato, "", kLavoro},
        {"WkPersPortafoglio", "WkGruppo", C::Gruppo, "", kLavoro},
        {"WkPersPortafoglio", "WkProdotto", C::Prodotto, "", kLavoro},
        {"BkPerformance", "PfCodice", C::Prodotto, "", kLavoro},
        {"MovCliente", "MovMandato", C::Mandato, "", kLavoro},
        {"MovCliBC", "MovMandato", C::Mandato, "", kLavoro},
        {"MovMovBC", "MovMandato", C::Mandato, "", kLavoro},
        {"MovCliSaldo", "MovMandato", C::Mandato, "", kLavoro},
        {"MovPersCli", "MovMandato", C::Mandato, "", kLavoro},
        {"MovCkPersCli", "MovMandato", C::Mandato, "", kLavoro},
        {"MovPersPort", "MovMandato", C::Mandato, "", kLavoro},
        {"MovPensione", "MovMandato", C::Mandato, "", kLavoro},
        {"MovCliInd", "MovMandato", C::Mandato, "", kLavoro},
        {"WCedole", "CeMandato", C::Mandato, "", kLavoro},
        {"QMandati", "ManMandato", C::Mandato, "", kLavoro},
        {"Liquidazioni", "Mandato", C::Mandato, "", kLavoro},
        {"Liquidazioni", "Codice", C::Cliente, "", kLavoro},
        {"MovWeek", "ProdCodice", C::Prodotto, "", kLavoro},
        {"WVarIndici", "VCodice", C::Prodotto, "", kLavoro},
        {"WMovXprod", "MovMandato", C::Mandato, "", kLavoro},
        {"WMovXprod", "CliCodice", C::Cliente, "", kLavoro},
        {"SWMovXprod", "MovMandato", C::Mandato, "", kLavoro},
        {"SWMovXprod", "CliCodice", C::Cliente, "", kLavoro},
        {"UltVisite", "UvCodice", C::Cliente, "", kLavoro},
        {"PrtClienti", "CliProvincia", C::Provincia, "", kLavoro, nullptr, kLavoro},
        {"PrtClienti", "CliNazione", C::Valuta, "", kLavoro, nullptr, kLavoro},
        {"PrtClienti", "CliRelazione", C::Relazione, "", kLavoro, nullptr, kLavoro},
        {"PrtClienti", "CliRiconosci", C::Riconoscimento, "", kLavoro, nullptr, kLavoro},
        {"PrtClienti", "CliReferenze", C::Referenza, "", kLavoro, nullptr, kLavoro},
        {"PrtClienti", "CliAttivita", C::Attivita, "", kLavoro, nullptr, kLavoro},
        {"WPrtClienti", "CliProvincia", C::Provincia, "", kLavoro, nullptr, kLavoro},
        {"WPrtClienti", "CliNazione", C::Valuta, "", kLavoro, nullptr, kLavoro},
        {"WPrtClienti", "CliRelazione", C::Relazione, "", kLavoro, nullptr, kLavoro},
        {"WPrtClienti", "CliRiconosci", C::Riconoscimento, "", kLavoro, nullptr, kLavoro},
        {"WPrtClienti", "CliReferenze", C::Referenza, "", kLavoro, nullptr, kLavoro},
        {"WPrtClienti", "CliAttivita", C::Attivita, "", kLavoro, nullptr, kLavoro},
        {"PrtPensioni", "Categoria", C::Categoria, "", kLavoro, nullptr, kLavoro},
        {"PrtPensioni", "Percorso", C::Percorso, "", kLavoro, nullptr, kLavoro},
        {"WprtAppunt", "PaProvincia", C::Provincia, "", kLavoro, nullptr, kLavoro},
        {"WprtAppunt", "PaStato", C::StatoAppuntamento, "", kLavoro, nullptr, kLavoro},
        {"PrtAppunt", "PaProvincia", C::Provincia, "", kLavoro, nullptr, kLavoro},
        {"PrtAppunt", "PaStato", C::StatoAppuntamento, "", kLavoro, nullptr, kLavoro},
        {"MovimentiFinti", "FinBuoniCattivi", C::ClasseRischio, "", kLavoro, nullptr, kLavoro},
        {"MovimentiFinti", "FinCategoria", C::Categoria, "", kLavoro, nullptr, kLavoro},
        {"MovimentiFinti", "FinMoneta", C::Valuta, "", kLavoro, nullptr, kLavoro},
        {"WVarIndici", "VCategoria", C::Categoria, "", kLavoro, nullptr, kLavoro},
        {"WVarIndici", "VMoneta", C::Valuta, "", kLavoro, nullptr, kLavoro},
        {"WMovXprod", "CliProvincia", C::Provincia, "", kLavoro, nullptr, kLavoro},
        {"SWMovXprod", "CliProvincia", C::Provincia, "", kLavoro, nullptr, kLavoro},
        {"MovDezeza", "MovCausale", C::Causale, "", kLavoro, nullptr, kLavoro},
    };
    // The movements' work copies carry the movement's codes as the book's rows hold them.
    static const std::vector<RiferimentoCodice> tutti = [] {
        // Starts from a copy of `r`, which must therefore be declared above. It needs no capture,
        // being static, and the whole lambda runs once, at the first call.
        std::vector<RiferimentoCodice> v = r;
        // These nine tables have their MovMandato row in the list above; the loop adds the three
        // other codes of a movement to each, 27 rows in all. A new work copy of the movements
        // needs its mandate row above, its name here, and its name and MovCodice row in
        // ColonneNonCodici. MovDezeza is left out because only its causal is listed.
        for (const char *t : {"MovCliente", "MovCliBC", "MovMovBC", "MovCliSaldo", "MovPersCli",
                              "MovCkPersCli", "MovPersPort", "MovPensione", "MovCliInd"}) {
            // `t` points to a string literal, so the pointer stored in the row outlives the loop.
            // kLavoro is given twice, as the reason the rows stay and as the note, in the same
            // form as the hand-written work rows of this kind.
            v.push_back({t, "MovCausale", C::Causale, "", kLavoro, nullptr, kLavoro});
            // Amount and index each have a currency of their own, so a movement refers to Valuta
            // twice and both columns need a row.
            v.push_back({t, "MovMonetaImp", C::Valuta, "", kLavoro, nullptr, kLavoro});
            v.push_back({t, "MovMonetaInd", C::Valuta, "", kLavoro, nullptr, kLavoro});
        }
        return v;
    }();
    return tutti;
}

// The counterpart of RiferimentiCodici: columns that hold no reference to an owned code, each with
// a few words on what it holds. Many are here because NomeDaCodice accepts their names by
// accident: CliAgevolazione, ManTassazione and Liquidazione all contain "azion", and WkSfondo
// contains "fondo". Others, such as CliAbbinamento, do not match it and are listed all the same. A
// column that becomes a real reference must move from this list to the other, or the two would
// contradict each other.
const std::vector<ColonnaNonCodice> &ColonneNonCodici()
{
    // Movements are numbered, and MovCodice is that number in the two movement tables and in their
    // nine work copies; despite the name it refers to no code table.
    static const char *const kMovimento = "a movement's number";
    // Shared by the tables whose own key is called Codice but which define none of the kinds in
    // ProprietariCodici.
    static const char *const kCompagno =
        "the key of a companion program's table, which this program never reads";
    // The hand-written part, extended below into `tutte`. Tables are repeated in several groups,
    // so look for a table's other rows before adding one: PrtClienti, for instance, has its tax
    // code near the top and its document fields much further down.
    static const std::vector<ColonnaNonCodice> n = {
        {"Clienti", "CliCodiceFiscale", "the tax code"},
        {"Clienti", "CliAbbinamento", "the number of a pair for joint visits"},
        {"PrtClienti", "CliCodiceFiscale", "the tax code"},
        {"PrtClienti", "CliAbbinamento", "the number of a pair for joint visits"},
        {"WPrtClienti", "CliCodiceFiscale", "the tax code"},
        {"WPrtClienti", "CliAbbinamento", "the number of a pair for joint visits"},
        {"WprtAppunt", "PaAbbinamento", "the number of a pair for joint visits"},
        {"PrtAppunt", "PaAbbinamento", "the number of a pair for joint visits"},
        {"Movimenti", "MovCodice", kMovimento},
        {"Movimenti_AZ", "MovCodice", kMovimento},
        {"MovCliente", "MovCodice", kMovimento},
        {"MovCliBC", "MovCodice", kMovimento},
        {"MovMovBC", "MovCodice", kMovimento},
        {"MovCliSaldo", "MovCodice", kMovimento},
        {"MovPersCli", "MovCodice", kMovimento},
        {"MovCkPersCli", "MovCodice", kMovimento},
        {"MovPersPort", "MovCodice", kMovimento},
        {"MovPensione", "MovCodice", kMovimento},
        {"MovCliInd", "MovCodice", kMovimento},
        {"MovimentiFinti", "FinCodice", "the row's number"},
        {"MovimentiFinti", "FinProdottoDes", "the product's description"},
        {"PrtPensioni", "ProdottoDes", "the product's description"},
        {"Liquidazioni", "Fondo", "the product's description"},
        {"WWkPersCli", "WkSfondo", "a background colour"},
        {"WkPersCli", "WkSfondo", "a background colour"},
        {"TabGruppi", "GrpDescrizione", "the group's description"},
        {"TabNazioni", "CodiceISO", "the country's ISO code"},
        {"TabNazioni", "CodiceISTAT", "the country's ISTAT code"},
        {"TabTipoEC", "Codice", "a list type of the statements"},
        {"TabEspApp", "Codice", "an appointment export's name"},
        {"DistCausali", "Codice", "a causal of the companion program's slips"},
        {"TabRurivevC", "Codice", "a causal code"},
        {"DistBanche", "Codice", kCompagno},
        {"Distinte", "Codice", kCompagno},
        {"ParamImp", "Codice", kCompagno},
        {"RelProd", "Codice", kCompagno},
        {"Societa", "Codice", kCompagno},
        {"Documenti", "Codice", kCompagno},
        {"DocumentiCli", "Codice", kCompagno},
        {"WkAzioni", "TbaCodice", "the list's copy of the catalogue's own key"},
        {"Clienti", "CliAgevolazione", "a letter of the box's fixed list"},
        {"Clienti", "CliDocumTipo", "a letter of the box's fixed list"},
        {"Clienti", "CliDocumento", "the number of an identity document"},
        {"Clienti", "CliCategoria", "the closed mark (ZZZZZ) of a client with no open mandate"},
        {"Clienti", "CliRischio", "the letter of the client's risk profile"},
        {"Clienti", "CliRischioData", "a date"},
        {"Mandati", "ManTipo", "the class of the mandate's type, a number"},
        {"Mandati", "ManTipoPeriodo", "an entry of the period's fixed list"},
        {"Mandati", "ManStato", "an entry of the state's fixed list"},
        {"Mandati", "ManTassazione", "a tax rate"},
        {"Mandati", "ManFrazionamento", "a text no screen writes"},
        {"MandatiPac", "PacTipoPer", "an entry of the unit's fixed list"},
        {"Cedole", "CeStato", "the coupon's state, a number"},
        {"Movimenti", "MovTipo", "the movement's kind, a letter the program sets"},
        {"Movimenti_AZ", "MovTipo", "the movement's kind, a letter the program sets"},
        {"TabProdotti", "TipoPeriodo", "an entry of the period's fixed list"},
        {"TabProdotti", "Tassazione", "a tax rate"},
        {"TabNazioni", "TipoNaz", "whether the currency is of the euro area"},
        {"TabCausali", "Liquidazione", "a yes/no flag"},
        {"TabCausali", "Tipo", "the causal's kind, a letter of a fixed list"},
        {"TabCausali", "Azione", "the causal's action in the valuation, a number"},
        {"TabCategorie", "Tipo", "a letter of a fixed list"},
        {"TabTipiMand", "Tipo", "the type's class, a number"},
        {"LOCALITA", "LocProvincia", "the province of a place of the installation's list, loaded whole"},
        {"tabStatiApp", "Tipo", "the state's kind, a letter of a fixed list"},
        {"Distinte04", "dstCausale", "a causal of the companion program's slips"},
        {"Distinte04", "dstMoneta", "a currency of the companion program's slips"},
        {"VisiteN", "VsTipoElenco", "the name of the list type the visit's figures were printed with"},
        {"VisiteNBk", "VsTipoElenco", "the name of the list type the visit's figures were printed with"},
        {"Appuntamenti", "ApDocumento", "the path of a linked document"},
        {"PrtClienti", "CliAgevolazione", "a letter of the box's fixed list"},
        {"PrtClienti", "CliDocumTipo", "a letter of the box's fixed list"},
        {"PrtClienti", "CliDocumento", "the number of an identity document"},
        {"PrtClienti", "CliCategoria", "the closed mark"},
        {"PrtClienti", "CliRischio", "the letter of the client's risk profile"},
        {"PrtClienti", "CliRischioData", "a date"},
        {"WPrtClienti", "CliAgevolazione", "a letter of the box's fixed list"},
        {"WPrtClienti", "CliDocumTipo", "a letter of the box's fixed list"},
        {"WPrtClienti", "CliDocumento", "the number of an identity document"},
        {"WPrtClienti", "CliCategoria", "the closed mark"},
        {"WPrtClienti", "CliRischio", "the letter of the client's risk profile"},
        {"WPrtClienti", "CliRischioData", "a date"},
        {"PrtPensioni", "Frazionamento", "a text no screen writes"},
        {"WprtAppunt", "PaTipo", "the row's kind in the print"},
        {"PrtAppunt", "PaTipo", "the row's kind in the print"},
        {"WCedole", "CeStato", "the coupon's state, a number"},
        {"QMandati", "ManTipo", "the class of the mandate's type, a number"},
        {"MovWeek", "CauTipo", "the causal's kind, a letter of a fixed list"},
    };
    static const std::vector<ColonnaNonCodice> tutte = [] {
        // A copy again, so `n` stays as written and must be declared before this lambda runs.
        std::vector<ColonnaNonCodice> v = n;
        // The same nine work copies as in RiferimentiCodici, each given the MovTipo row that
        // Movimenti and Movimenti_AZ have in the list above. The two lists of names are separate,
        // so a table added to one must be added to the other; otherwise its causal and currencies
        // would be registered without its kind, or the reverse.
        for (const char *t : {"MovCliente", "MovCliBC", "MovMovBC", "MovCliSaldo", "MovPersCli",
                              "MovCkPersCli", "MovPersPort", "MovPensione", "MovCliInd"})
            v.push_back({t, "MovTipo", "the movement's kind, a letter the program sets"});
        return v;
    }();
    return tutte;
}

// Finds the reference row of a column given as "table.column", whatever the case:
// "clienti.cliprovincia" finds Clienti.CliProvincia, while the bare "CliProvincia" finds nothing.
// The pointer leads into the static list, so it stays valid and is not the caller's to delete.
const RiferimentoCodice *RiferimentoDi(const QString &colonna)
{
    // Rows with a prefix are passed over, since they describe only some of a column's values:
    // PersPortafoglio.PpMandato gives the mandate row and never the group row. The prefix is
    // tested through its first character, so it must be an empty string and never null in a row
    // that has none.
    for (const RiferimentoCodice &r : RiferimentiCodici())
        if (colonna.compare(QLatin1String(r.tabella) + QLatin1Char('.') + QLatin1String(r.colonna),
                            Qt::CaseInsensitive) == 0 &&
            !*r.prefisso)
            return &r;
    // Null covers a column listed in ColonneNonCodici, an owner's key and a name found nowhere
    // alike; the caller must test for it and look in the other lists to tell them apart.
    return nullptr;
}

// Returns a reference and so has no way to say "not found". It relies on ProprietariCodici having
// a row for each kind, which holds for all the kinds named in NomeCodice.
const ProprietarioCodice &ProprietarioDi(CodiceNominato codice)
{
    for (const ProprietarioCodice &p : ProprietariCodici())
        if (p.codice == codice) return p;
    // With a row for each kind this is not reached; a kind added without one would be answered
    // here with the client's row, Clienti.CliCodice, and no sign of the mismatch.
    return ProprietariCodici().front();
}

// True for rows that are only a copy, refilled or rebuilt from other records, so a deleted code
// left in them does not last. PrtClienti.CliCodice is one; Clienti.CliProvincia, kept under
// kConfermato, is not, and neither is a row with no reason at all, such as VisiteN.VsCliente.
bool SoloCopia(const RiferimentoCodice &r)
{
    // Compares addresses and not text, which works because the rows store these same constants. A
    // row built with an equal sentence typed out again could be answered false, and a null reason
    // is simply unequal to both.
    return r.lasciato == kLavoro || r.lasciato == kCopiaElenco;
}

// Tells whether a column's name suggests that it holds a code. It is a guess from the name alone
// and errs on the side of yes: MovTipo and CliRischioData match although neither refers to a code.
// What a column really holds is settled by the lists above.
bool NomeDaCodice(const QString &colonna)
{
    // Compiled once and kept. The pieces are mostly stems, so one covers several endings: "mandat"
    // finds both Mandato and ManMandato, and "referen" finds CliReferenze. A new kind of code
    // whose columns use another word needs its stem added here, or their names go unnoticed.
    static const QRegularExpression nome(
        QStringLiteral("cliente|clicodice|mandat|prodott|prodcod|grupp|grp|intestat|codice|fondo|provinc|"
                       "nazion|relazion|riconosc|referen|attivit|causal|monet|valut|categ|azion|tipo|"
                       "mappa|stato|modalit|piano|percors|fraziona|buoni|rischio|docum"),
        QRegularExpression::CaseInsensitiveOption);
    // The pattern is not anchored, so a stem counts anywhere in the text. Pass the bare column
    // name and not the "table.column" form RiferimentoDi takes: with "Mandati." in front, any
    // column would match through the table's name.
    return nome.match(colonna).hasMatch();
}

} // namespace nivaro
