#pragma once
// The current-client record kept aside and put back: a screen whose lookups make other clients
// current gives its caller back the client it had.
#include "data/GlobaliDati.h"

#include <tuple>

namespace nivaro
{

class ClienteSalvato
{
  public:
    // Takes the record as it is now.
    ClienteSalvato();
    // Puts the record back as it was taken.
    void ripristina() const;

  private:
    decltype(std::tuple(gCodCliente, gCliRagsoc, gCliRagsocEstesa, gCliIndirizzo, gCliLocalita, gCliCap,
                        gCliProvincia, gCliNazione, gCliPartitaIva, gCliCodiceFiscale, gCliCategoria,
                        gCliAgevolazione, gCliSesso, gCliTelefono, gCliNatoA, gCliNatoIl, gCliDocumTipo,
                        gCliDocumento, gCliDocRilascA, gCliDocRilascIl, gCliContoCo, gCliAbbinamento,
                        gCliVisite, gCliUltimaVisita, gCliOraVisita, gNomeCliente, gCliTelefono1,
                        gCliTelefono2, gCliTelefono3, gCliNote, gCliEta, gCliRischio, gCliRischioData,
                        gCliRelazione, gCliRiconosci, gCliReferenze, gCliAttivita)) m_valori;
};

} // namespace nivaro
