#include "situation/DueCaselleCliente.h"

#include "ui/TastiForm.h"

#include <QAbstractButton>
#include <QApplication>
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

bool FrecciaTraCaselleCliente(const std::array<QLineEdit *, 3> &txt, int corrente, int codiceTasto)
{
    if (codiceTasto != kTastoSu && codiceTasto != kTastoGiu) return false;
    const int da = txt[1]->hasFocus()                                             ? 1
                   : txt[2]->hasFocus()                                           ? 2
                   : qobject_cast<QAbstractButton *>(QApplication::focusWidget()) ? corrente
                                                                                  : 0;
    if (da == 0) return false;
    CasellaClienteVicina(txt, da);
    return true;
}

} // namespace nivaro
