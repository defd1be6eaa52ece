#pragma once
// The current client's group "GESTIONE DI GRUPPI" (gCodCliente): members added and removed, the
// group number written as each member's label; the current client's label is handed back in
// gCliRagsocEstesa when it changed.
#include "visits/SchermoAbbinati.h"

namespace nivaro
{

class GesTeam : public SchermoAbbinati
{
    Q_OBJECT
  public:
    explicit GesTeam(QWidget *parent = nullptr);

  protected:
    visite::NumeroLetto leggiNumero() override;
    std::vector<visite::RigaCliente> clienti() override;
    std::vector<visite::RigaCliente> membri() override;
    void aggiungi(const visite::ClienteLetto &cliente) override;
    void togli(std::int32_t cliente, long long rigaMembro) override;

  private:
    void esito(const visite::EsitoGruppo &e);
};

} // namespace nivaro
