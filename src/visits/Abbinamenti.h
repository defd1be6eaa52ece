#pragma once
// The pairing of clients visited together "ABBINAMENTI PER LE VISITE", for the current client
// (gCodCliente): adding a client copies the visit plan gCliVisite and gCliOraVisita to him; the
// current client's pair number is handed back in gCliAbbinamento.
#include "visits/SchermoAbbinati.h"

namespace nivaro
{

class Abbinamenti : public SchermoAbbinati
{
    Q_OBJECT
  public:
    explicit Abbinamenti(QWidget *parent = nullptr);

  protected:
    visite::NumeroLetto leggiNumero() override;
    std::vector<visite::RigaCliente> clienti() override;
    std::vector<visite::RigaCliente> membri() override;
    void aggiungi(const visite::ClienteLetto &cliente) override;
    void togli(std::int32_t cliente, long long rigaMembro) override;
};

} // namespace nivaro
