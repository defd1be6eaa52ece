#include "statements/StampeSitCliente.h"

#include "common/Globali.h"
#include "data/CambioValuta.h"
#include "data/DataBase.h"
#include "data/GlobaliDati.h"
#include "data/ValoreIndice.h"
#include "platform/forms/Dialogs.h"
#include "situation/SitCliente.h"
#include "statements/EstrattoConto.h"
#include "statements/engine/CorpoEstratto.h"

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
    RichiestaEstratto r;
    r.sit = m_schermo.situazione();
    r.opzioni = opzioni;
    r.testa.nettoLordo = gNettoLordo.text();
    r.testa.rischio = gCliRischio.text();
    r.testa.rischioData = std::int32_t(gCliRischioData.day());
    r.testa.tipoEC = gTipoEC[0];
    r.testa.valuta = ValutaCorrente();
    ParametriCorpoEstratto corpo;
    corpo.dati = gDbDati;
    corpo.cliente = r.sit.codiceCliente.trimmed().toInt();
    corpo.dataAl = r.sit.mDataAl;
    corpo.lordo = r.sit.lordo;
    corpo.regola = RegolaPercentualeDi(gParametri);
    corpo.vitariv = gVitaRiv;
    corpo.valuta = r.testa.valuta;
    corpo.indice = [](const QString &prodotto, std::int32_t data) { return ValoreIndice(prodotto, data); };
    corpo.cambio = [](const QString &moneta, std::int32_t data) { return CambioValuta(moneta, data); };
    r.corpoMandati = [this, corpo](TemporaneiStampa &t, const StatoSituazione &sit) {
        return CorpoEstratto(corpo, sit, m_servizi, t.db(), t[QStringLiteral("PrtCorpo")]);
    };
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
