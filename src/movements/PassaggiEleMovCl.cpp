/*
 * Each function loads its struct into the globals, runs the screen modally and reads the outcome
 * back. gDatiModificati is cleared before the show, so salvato tells only of this call and not of
 * an earlier save.
 */
#include "movements/PassaggiEleMovCl.h"

#include "common/Globali.h"
#include "data/GlobaliDati.h"
#include "ui/RegistroSchermi.h"
#include "ui/Schermata.h"

namespace nivaro
{

void ApriAggMovCl(PassaggioAggMovCl &p, QWidget *chiamante)
{
    gNumMovimento = p.movimento;
    gCodCliente = p.clienteIngresso;
    gCodMandato = p.mandato;
    gCodProdotto = p.prodotto;
    gTabMovTemp = p.tabella;
    gDatiModificati = 0;
    MostraModale(Schermo::AggMovCl, chiamante);
    gCodCliente = p.clienteLista;
    p.salvato = gDatiModificati != 0;
}

void ApriGesMand(PassaggioGesMand &p, QWidget *chiamante)
{
    gCodMandato = p.mandato;
    gDatiModificati = 0;
    // With no mandate listed, the screen opens on the list's client, ready for his new mandate.
    MostraModale(Schermo::GesMand, chiamante, [&](Schermata &s) {
        if (p.mandato.trimmed().isEmpty() && p.clienteLista > 0)
            s.setProperty("plCliente", int(p.clienteLista));
    });
    // Must be read before the next line puts the list's mandate back over it.
    p.mandatoLasciato = gCodMandato.trimmed();
    gCodMandato = p.mandato;
    gCodCliente = p.clienteLista;
    p.salvato = gDatiModificati != 0;
}

} // namespace nivaro
