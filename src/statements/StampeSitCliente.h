#pragma once
// The prints the client situation's panel hands its work to, run on the screen they print.
#include "statements/PannelloStampe.h"
#include "statements/ServiziSitCliente.h"
#include "statements/engine/BuoniCattivi.h"

namespace nivaro
{

class StampeSitCliente : public StampeSituazione
{
  public:
    explicit StampeSitCliente(SitCliente &schermo);

    void StampaEstrattoConto(const OpzioniEstratto &opzioni) override;
    void StampaEstrattiGruppo(const OpzioniEstratto &opzioni) override;
    void StampaBuoniCattivi(const OpzioniBuoniCattivi &opzioni) override;
    void StampaDifferenziale(const OpzioniBuoniCattivi &opzioni, std::int32_t dal, std::int32_t al) override;

    // The risk classes of the situation shown into BuoniCattivi; with `stampa`, of every member of
    // the client's group, with their visits and the print's fields. Its boxes shown.
    EsitoBuoniCattivi CalcolaBuoniCattivi(const OpzioniBuoniCattivi &opzioni, bool stampa);
    // The statement by category of the situation shown, on the report file already chosen.
    void StampaSituazioneCategorie();

  private:
    SitCliente &m_schermo;
    ServiziSitCliente m_servizi;
};

} // namespace nivaro
