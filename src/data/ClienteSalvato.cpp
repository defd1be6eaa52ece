/*
 * Copies the listed client globals into a tuple at construction and writes them back on request,
 * as often as asked.
 */
#include "data/ClienteSalvato.h"

namespace nivaro
{

namespace
{

// Yields references, not copies: reading them takes the values, assigning to them changes the
// globals. Types must match m_valori position by position.
auto Record()
{
    return std::tie(gCodCliente, gCliRagsoc, gCliRagsocEstesa, gCliIndirizzo, gCliLocalita, gCliCap,
                    gCliProvincia, gCliNazione, gCliPartitaIva, gCliCodiceFiscale, gCliCategoria,
                    gCliAgevolazione, gCliSesso, gCliTelefono, gCliNatoA, gCliNatoIl, gCliDocumTipo,
                    gCliDocumento, gCliDocRilascA, gCliDocRilascIl, gCliContoCo, gCliAbbinamento, gCliVisite,
                    gCliUltimaVisita, gCliOraVisita, gNomeCliente, gCliTelefono1, gCliTelefono2,
                    gCliTelefono3, gCliNote, gCliEta, gCliRischio, gCliRischioData, gCliRelazione,
                    gCliRiconosci, gCliReferenze, gCliAttivita);
}

} // namespace

ClienteSalvato::ClienteSalvato() : m_valori(Record()) {}

void ClienteSalvato::ripristina() const
{
    Record() = m_valori;
}

} // namespace nivaro
