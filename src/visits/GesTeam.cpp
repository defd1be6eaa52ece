/*
 * Supplies the group-specific steps of the paired-clients screen: where the number, the candidate
 * clients and the members come from, and how a client joins or leaves. Adding and removing go
 * through the visite engine on gDbDati, and esito then applies the outcome to the current client's
 * label and the member list.
 */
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

visite::NumeroLetto GesTeam::leggiNumero()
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

// Any outcome but Fatto changes nothing here. etichettaCorrente is optional: when it is empty,
// gCliRagsocEstesa keeps its text.
void GesTeam::esito(const visite::EsitoGruppo &e)
{
    if (e.esito != visite::Esito::Fatto) return;
    if (e.etichettaCorrente) gCliRagsocEstesa = *e.etichettaCorrente;
    caricaMembri();
}

void GesTeam::aggiungi(const visite::ClienteLetto &cliente)
{
    const visite::EsitoGruppo e =
        visite::AssociaCliente(gDbDati, numeroLetto(), clienteCorrente(), cliente, MostraAvviso);
    if (e.esito == visite::Esito::Fatto) mostraNumero();
    esito(e);
}

void GesTeam::togli(std::int32_t cliente, long long rigaMembro)
{
    const visite::EsitoGruppo e =
        visite::DissociaCliente(gDbDati, numero(), corrente(), cliente, rigaMembro, MostraAvviso);
    esito(e);
    // The number is read again only after a removal that went through.
    if (e.esito == visite::Esito::Fatto) rileggiNumero();
}

} // namespace nivaro
