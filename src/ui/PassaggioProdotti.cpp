/*
 * Passes a caller's choices into the catalogue's run-long settings, shows the catalogue and copies
 * its outcome back into the same hand-over.
 */
#include "ui/PassaggioProdotti.h"

#include "common/Globali.h"
#include "ui/GlobaliSchermo.h"
#include "ui/RegistroSchermi.h"

namespace nivaro
{

ImpostazioniProdotti &StatoGesProd()
{
    static ImpostazioniProdotti stato;
    return stato;
}

void ApriProdotti(PassaggioProdotti &passaggio, QWidget *chiamante)
{
    ImpostazioniProdotti &stato = StatoGesProd();
    // The action is replaced at each opening; the three optional settings are overwritten only
    // when given, even if given empty.
    stato.azione = passaggio.azione;
    if (passaggio.ancheClose) stato.ancheClose = *passaggio.ancheClose;
    if (passaggio.codProd) stato.codProd = *passaggio.codProd;
    if (passaggio.desProd) stato.desProd = *passaggio.desProd;
    gFormChiamante = chiamante;
    MostraModale(Schermo::GesProd, chiamante);
    passaggio.cambiato = stato.cambiato;
    passaggio.codiceScelto = gCodiceScelto;
    passaggio.descrizioneScelta = gDescrizioneScelta;
}

} // namespace nivaro
