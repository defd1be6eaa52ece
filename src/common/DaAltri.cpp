#include "common/DaAltri.h"

namespace nivaro
{

QString DaUnAltroUtente(bool proprio)
{
    return proprio ? QString() : QStringLiteral(" DA UN ALTRO UTENTE");
}

} // namespace nivaro
