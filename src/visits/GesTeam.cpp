#include "visits/GesTeam.h"

#include "data/DataBase.h"
#include "data/GlobaliDati.h"
#include "ui/Avvisi.h"

namespace nivaro
{

GesTeam::GesTeam(QWidget *parent)
    : SchermoAbbinati(QStringLiteral("GesTeam"),
                      {QStringLiteral("GESTIONE DI GRUPPI"), QStringLiteral("&ASSOCIA"),
                       QStringLiteral("CLIENTI ASSOCIATI AL GRUPPO"),
                       QStringLiteral("ERRORE IN APERTURA TABELLA 'SQUADRE'"), 3420},
                      parent)
{
    carica();
}

std::int32_t GesTeam::leggiNumero()
{
    return visite::NumeroGruppo(gDbDati, gCodCliente);
}

std::vector<visite::RigaCliente> GesTeam::clienti()
{
    return visite::ClientiGruppo(gDbDati);
}

std::vector<visite::RigaCliente> GesTeam::membri()
{
    // An empty group leaves the client's extended name alone: it is his name until he joins.
    return visite::Associati(gDbDati, numero());
}

void GesTeam::esito(const visite::EsitoGruppo &e)
{
    if (e.esito != visite::Esito::Fatto) return;
    if (e.etichettaCorrente) gCliRagsocEstesa = *e.etichettaCorrente;
    caricaMembri();
}

void GesTeam::aggiungi(std::int32_t cliente)
{
    esito(visite::AssociaCliente(gDbDati, numero(), corrente(), cliente, MostraAvviso));
}

void GesTeam::togli(std::int32_t cliente)
{
    esito(visite::DissociaCliente(gDbDati, numero(), corrente(), cliente, MostraAvviso));
}

} // namespace nivaro
