#pragma once
// The hand-over to the movements-per-product screen, for the price-index screen that opens it.
#include <QString>
#include <cstdint>

class QWidget;

namespace nivaro
{

struct PassaggioMovxProd {
    QString codice;         // plCodice: the product, trimmed; blank opens the screen unlocked
    std::int32_t data2 = 0; // plData2: the to-date, used when above 0 and a product is given
};

// Shows MovxProd modally over `chiamante`; nothing is read back.
void ApriMovxProd(const PassaggioMovxProd &passaggio, QWidget *chiamante);

} // namespace nivaro
