#include "situation/DueCaselleCliente.h"

#include <QLineEdit>

namespace nivaro
{

void CasellaClienteVicina(const std::array<QLineEdit *, 3> &txt, int da)
{
    QLineEdit *altra = txt[da == 1 ? 2 : 1];
    if (altra->isEnabled())
        altra->setFocus();
    else if (txt[std::size_t(da)]->isEnabled())
        txt[std::size_t(da)]->setFocus();
}

} // namespace nivaro
