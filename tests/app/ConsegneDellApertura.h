#pragma once
// What the opener of a screen hands over besides the defaults, for the key sweeps' states.
#include "common/Globali.h"
#include "support/Libro.h"
#include "ui/RegistroSchermi.h"

namespace testapp
{

// No client handed over.
inline void SenzaCliente(nivaro::Schermo)
{
    nivaro::gCodCliente = 0;
}

// The copies list the book's payment, valued at the index after it.
inline void PeriodoCopia(nivaro::Schermo)
{
    nivaro::gDataDal = testsupport::D - 10;
    nivaro::gDataAl = testsupport::D + 200;
}

// The mandate copy in invested mode, on the copies' period.
inline void Investito(nivaro::Schermo quale)
{
    PeriodoCopia(quale);
    nivaro::gParametro = 1;
}

} // namespace testapp
