#pragma once
// The "Saldo04" balance of the risk-class print: the client's entries of Distinte04, kept by
// another program, up to the end date, in euro; lire before 2002, euro from it.
#include "platform/dao/Database.h"

#include <QString>
#include <cstdint>

namespace nivaro
{

struct ParametriSaldo04 {
    dao::Database dati;
    std::int32_t dataFine = 0; // entries on it count
    double cambioLire = 1936.27;
    QString codEuro = QStringLiteral("EUR");
    QString codLire = QStringLiteral("LIT");
};

// One client's balance in euro, rounded to cents. Raises dao::Error when the tables cannot be read.
double CalcolaSaldo04(const ParametriSaldo04 &p, std::int32_t cliente);

// The client's balance, or with a group (above 0) the sum over its members, rounded to whole
// units. 0 when the tables cannot be read: the other program is not in use.
double Saldo04(const ParametriSaldo04 &p, std::int32_t cliente, std::int32_t gruppo);

} // namespace nivaro
