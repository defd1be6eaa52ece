#include "ui/PassaggioMovxProd.h"

#include "ui/GlobaliSchermo.h"
#include "ui/RegistroSchermi.h"

namespace nivaro
{

void ApriMovxProd(const PassaggioMovxProd &passaggio, QWidget *chiamante)
{
    gFormChiamante = chiamante;
    // The screen reads its two public values when it first shows.
    MostraModale(Schermo::MovxProd, chiamante, [&](Schermata &s) {
        s.setProperty("plCodice", passaggio.codice.trimmed());
        s.setProperty("plData2", int(passaggio.data2));
    });
}

} // namespace nivaro
