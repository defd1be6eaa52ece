/*
 * Supplies the pairing screen with its texts, its data and its two changes, while the base class
 * runs the screen. Reads and writes go through the visite functions on gDbDati. A change that does
 * not end in Fatto leaves the display and gCliAbbinamento as they were.
 */
#include "visits/Abbinamenti.h"

#include "data/DataBase.h"
#include "data/GlobaliDati.h"
#include "ui/Avvisi.h"

namespace nivaro
{

Abbinamenti::Abbinamenti(QWidget *parent)
    : SchermoAbbinati(QStringLiteral("Abbinamenti"),
                      {QStringLiteral("ABBINAMENTI PER LE VISITE"), QStringLiteral("&ABBINA"),
                       QStringLiteral("CLIENTI ABBINATI "),
                       QStringLiteral("ERRORE IN APERTURA TABELLA ABBINAMENTI VISITE"), 3800},
                      parent)
{
    // Called from this constructor because, during the base one, virtual calls would not reach
    // these overrides.
    carica();
}

visite::NumeroLetto Abbinamenti::leggiNumero()
{
    return visite::NumeroAbbinamento(gDbDati, gCodCliente);
}

std::vector<visite::RigaCliente> Abbinamenti::clienti()
{
    return visite::ClientiAbbinamento(gDbDati);
}

std::vector<visite::RigaCliente> Abbinamenti::membri()
{
    return visite::Abbinati(gDbDati, numero());
}

void Abbinamenti::aggiungi(const visite::ClienteLetto &cliente)
{
    if (visite::AbbinaCliente(gDbDati, numeroLetto(), clienteCorrente(), cliente, gCliVisite, gCliOraVisita,
                              MostraAvviso) != visite::Esito::Fatto)
        return;
    mostraNumero();
    gCliAbbinamento = numero();
    caricaMembri();
}

void Abbinamenti::togli(std::int32_t cliente, long long rigaMembro)
{
    if (visite::DisabbinaCliente(gDbDati, numero(), cliente, rigaMembro, MostraAvviso) !=
        visite::Esito::Fatto)
        return;
    // Removing the current client himself leaves him without a pair, so the number handed back
    // becomes 0.
    if (cliente == corrente()) gCliAbbinamento = 0;
    caricaMembri();
    rileggiNumero();
}

} // namespace nivaro
