#include "movements/PassaggiEleMovCl.h"

#include "common/Globali.h"
#include "data/GlobaliDati.h"
#include "ui/RegistroSchermi.h"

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
    MostraModale(Schermo::GesMand, chiamante);
    gCodMandato = p.mandato;
    gCodCliente = p.clienteLista;
    p.salvato = gDatiModificati != 0;
}

} // namespace nivaro
