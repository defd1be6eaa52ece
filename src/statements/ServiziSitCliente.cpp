/*
 * Lets the statement engine drive the open client situation: calls that clear, load or value a
 * client go to the screen itself, the yield and the product filter go to its situation engine, and
 * mandate and group lookups go straight to the operational database. The client's name comes from
 * a global, so it is whatever that global holds at the moment of the call.
 */
#include "statements/ServiziSitCliente.h"

#include "common/Globali.h"
#include "data/DataBase.h"
#include "data/GlobaliDati.h"
#include "situation/PosizioniCliente.h"
#include "situation/SitCliente.h"

namespace nivaro
{

void ServiziSitCliente::PulisciVideo()
{
    m_schermo.PulisciVideo();
}

bool ServiziSitCliente::ValutaCliente(std::int32_t cliente, std::int32_t dal, std::int32_t al)
{
    return m_schermo.ValutaCliente(cliente, dal, al);
}

void ServiziSitCliente::MostraCliente(std::int32_t cliente)
{
    m_schermo.MostraCliente(cliente);
}

QString ServiziSitCliente::NomeCliente()
{
    return gCliRagsoc.text();
}

void ServiziSitCliente::MostraVisita(std::int32_t data)
{
    m_schermo.MostraVisita(data);
}

void ServiziSitCliente::RegistraVisita()
{
    m_schermo.RegistraVisita();
}

TirSubtotaleEsito ServiziSitCliente::TirSubtotale(const QString &codice, const QString &gruppo, int tipo)
{
    MotoreSituazione &motore = m_schermo.motore();
    // Must run before the reads below: the yield, the currencies and the rate date are picked up
    // from the engine afterwards, not returned by this call.
    motore.TirSubtotale(codice, gruppo, tipo);
    TirSubtotaleEsito e;
    e.tir = motore.tirCalcolato();
    // Currencies with a blank code are left out of the result.
    for (const MotoreSituazione::ValutaUsata &v : motore.valuteUsate())
        if (!v.moneta.trimmed().isEmpty()) e.cambiUsati.push_back({v.moneta, v.cambio});
    e.dataCambiUsati = motore.dataCambioMinima();
    return e;
}

QString ServiziSitCliente::FiltraProdottoTipoEC(const QString &prodotto)
{
    return m_schermo.motore().FiltraProdottoTipoEC(prodotto);
}

IdMandato ServiziSitCliente::LeggiUtenteMandato(const QString &mandato)
{
    return LeggiUIdMandato(gDbDati, mandato);
}

QString ServiziSitCliente::DataPrimoMovimento(const QString &mandato)
{
    return DataInizioMandato(gDbDati, gTabMovimenti, mandato);
}

QString ServiziSitCliente::DescrizioneGruppo(const QString &gruppo)
{
    return nivaro::DescrizioneGruppo(gDbDati, gruppo);
}

int ServiziSitCliente::CercaColonna(int codice)
{
    return m_schermo.posizioni().CercaColonna(codice);
}

} // namespace nivaro
