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

} // namespace

const std::vector<ProprietarioCodice> &ProprietariCodici()
{
    static const std::vector<ProprietarioCodice> p = {
        {C::Cliente, "Clienti", "CliCodice"},
        {C::Mandato, "Mandati", "ManMandato"},
        {C::Prodotto, "TabProdotti", "Codice"},
        // The check builds a group's rows from the products that carry it, deleted or not.
        {C::Gruppo, "TabGruppi", "GrpCodice", "TabProdotti", "Gruppo"},
    };
    return p;
}

const std::vector<RiferimentoCodice> &RiferimentiCodici()
{
    static const std::vector<RiferimentoCodice> r = {
        // The book (DezuVU).
        {"ClientiNew", "CliCodice", C::Cliente, "", nullptr},
        {"ClientiMM", "CliCodice", C::Cliente, "", nullptr},
        {"Cointestatari", "CoCliente", C::Cliente, "", nullptr},
        // The client deletion unlinks another client's row that names him (CoIntestato 0).
        {"Cointestatari", "CoIntestato", C::Cliente, "", nullptr},
        {"Cointestatari", "CoMandato", C::Mandato, "", nullptr},
        {"Mandati", "ManProdotto", C::Prodotto, "", nullptr},
        {"MandatiPac", "PacMandato", C::Mandato, "", nullptr},
        {"Cedole", "CeMandato", C::Mandato, "", nullptr},
        {"Movimenti", "MovMandato", C::Mandato, "", nullptr},
        {"Movimenti_AZ", "MovMandato", C::Mandato, "", nullptr},
        {"FondiPensione", "FpMandato", C::Mandato, "", nullptr},
        {"TabProdotti", "Gruppo", C::Gruppo, "",
         "the group's deletion counts the products that name it and is confirmed over them: they keep "
         "the letter until the product detail changes it"},
        {"TabMultiPartner", "MpProdotto", C::Prodotto, "", nullptr},
        {"TabProdExpo", "Codice", C::Prodotto, "", nullptr},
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
        {"Azioni", "AzCliente", C::Cliente, "", nullptr},
        // The prices (IndiciDV), shared by every operator of the base folder.
        {"Indici", "IndProdotto", C::Prodotto, "",
         "the price file is shared by every operator, whose books may still hold the product: its dated "
         "prices stay (its order row goes with the product's deletion)"},
        // The operator's state (WorkDV).
        {"CliCkPersCli", "CliCodice", C::Cliente, "", nullptr},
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
    };
    return r;
}

const std::vector<ColonnaNonCodice> &ColonneNonCodici()
{
    static const char *const kCodiceTabella = "the key of a code table of its own";
    static const char *const kMovimento = "a movement's number";
    static const char *const kCompagno =
        "the key of a companion program's table, which this program never reads";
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
        {"TabNazioni", "Codice", kCodiceTabella},
        {"TabNazioni", "CodiceISO", "the country's ISO code"},
        {"TabNazioni", "CodiceISTAT", "the country's ISTAT code"},
        {"TabCategExpo", "Codice", "a product category"},
        {"TabCausali", "Codice", kCodiceTabella},
        {"TabCategorie", "Codice", kCodiceTabella},
        {"TabTipiMand", "Codice", kCodiceTabella},
        {"TabBuoCat", "Codice", kCodiceTabella},
        {"TabTipiPac", "Codice", kCodiceTabella},
        {"TabCliRelazioni", "Codice", kCodiceTabella},
        {"TabCliRiconoscimenti", "Codice", kCodiceTabella},
        {"TabCliReferenze", "Codice", kCodiceTabella},
        {"TabCliAttivita", "Codice", kCodiceTabella},
        {"TabProvincie", "Codice", kCodiceTabella},
        {"TabModalita", "Codice", kCodiceTabella},
        {"TabTipoEC", "Codice", "a list type of the statements"},
        {"Percorsi", "Codice", kCodiceTabella},
        {"TabEspApp", "Codice", "an appointment export's name"},
        {"tabStatiApp", "Codice", kCodiceTabella},
        {"DistCausali", "Codice", "a causal of the companion program's slips"},
        {"TabRurivevC", "Codice", "a causal code"},
        {"DistBanche", "Codice", kCompagno},
        {"Distinte", "Codice", kCompagno},
        {"ParamImp", "Codice", kCompagno},
        {"RelProd", "Codice", kCompagno},
        {"Societa", "Codice", kCompagno},
        {"Documenti", "Codice", kCompagno},
        {"DocumentiCli", "Codice", kCompagno},
        {"TabAzioni", "TbaCodice", "an intervention's code"},
        {"WkAzioni", "TbaCodice", "an intervention's code"},
        {"Azioni", "AzCodice", "an intervention's code"},
    };
    return n;
}

bool NomeDaCodice(const QString &colonna)
{
    static const QRegularExpression nome(
        QStringLiteral("cliente|clicodice|mandat|prodott|prodcod|grupp|grp|intestat|codice|fondo"),
        QRegularExpression::CaseInsensitiveOption);
    return nome.match(colonna).hasMatch();
}

} // namespace nivaro
