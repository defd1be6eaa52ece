#pragma once
// The client lookups of the situation screens' code and name boxes.
#include <QString>

class QWidget;
#include <cstdint>
#include <functional>
#include <vector>

namespace nivaro
{

struct ClienteTrovato {
    std::int32_t codice = 0;
    QString ragsoc;
};

// The clients whose name starts with the text (case-insensitive), in name order; on gDbDati.
std::vector<ClienteTrovato> CercaNomiClienti(const QString &nome);

// Picks one of several matches; 0 when none is chosen. The client list pop-up
// fills it in; until then no choice is made and the name box asks for a longer name.
using SceltaCliente = std::function<std::int32_t(const std::vector<ClienteTrovato> &, QWidget *sotto)>;
SceltaCliente &SceltaClienteDaLista();

} // namespace nivaro
