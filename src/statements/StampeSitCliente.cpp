#include "statements/StampeSitCliente.h"

#include "common/Globali.h"
#include "data/GlobaliDati.h"
#include "platform/forms/Dialogs.h"
#include "situation/SitCliente.h"
#include "statements/EstrattoConto.h"

namespace nivaro
{

namespace
{

// The prints still to come say so.
void NonRealizzata()
{
    forms::MsgBox(QStringLiteral("Stampa non ancora realizzata in questa versione."), forms::vbInformation);
}

} // namespace

StampeSitCliente::StampeSitCliente(SitCliente &schermo) : m_schermo(schermo), m_servizi(schermo) {}

void StampeSitCliente::StampaEstrattoConto(const OpzioniEstratto &opzioni)
{
    // The statement per mandate waits for its body rows.
    if (!opzioni.dettaglioMovimenti) {
        NonRealizzata();
        return;
    }
    RichiestaEstratto r;
    r.sit = m_schermo.situazione();
    r.opzioni = opzioni;
    r.testa.nettoLordo = gNettoLordo.text();
    r.testa.rischio = gCliRischio.text();
    r.testa.rischioData = std::int32_t(gCliRischioData.day());
    r.testa.tipoEC = gTipoEC[0];
    r.testa.valuta = ValutaCorrente();
    m_schermo.stato().campoCorrente = 0;
    nivaro::StampaEstrattoConto(r, m_servizi, &m_schermo);
}

void StampeSitCliente::StampaEstrattiGruppo(const OpzioniEstratto &)
{
    NonRealizzata();
}

void StampeSitCliente::StampaBuoniCattivi(const OpzioniBuoniCattivi &)
{
    NonRealizzata();
}

void StampeSitCliente::StampaDifferenziale(const OpzioniBuoniCattivi &, std::int32_t, std::int32_t)
{
    NonRealizzata();
}

} // namespace nivaro
