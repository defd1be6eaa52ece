/*
 * Reads the code in a client box and compares the boxes with the client a screen holds, to tell
 * whether and where they differ.
 */
#include "ui/ClienteSchermo.h"

#include "platform/vb/Format.h"
#include "platform/vb/Strings.h"

#include <QLineEdit>

namespace nivaro
{

std::int32_t CodiceNellaCasella(const QLineEdit *box)
{
    const QString testo = vb::Trim(box->text());
    if (testo.isEmpty()) return 0;
    if (!vb::IsNumeric(testo)) return -1;
    const double v = vb::Val(testo);
    // The bounds are tested before the cast: a value of 12.7 gives 12, while 0.5 and 3000000000
    // give -1.
    return v >= 1 && v <= 2147483647.0 ? std::int32_t(v) : -1;
}

bool CaselleMostrano(const QLineEdit *codice, const QLineEdit *nome, const ClienteSchermo &cliente)
{
    if (CodiceNellaCasella(codice) != cliente.codice) return false;
    // With no client only the code counts.
    return !nome || cliente.codice <= 0 || vb::Trim(nome->text()) == cliente.nome;
}

int CasellaClienteCambiata(const QLineEdit *codice, const QLineEdit *nome, const ClienteSchermo &cliente)
{
    const bool soloNome = cliente.codice > 0 && CodiceNellaCasella(codice) == cliente.codice &&
                          vb::Trim(nome->text()) != cliente.nome;
    return soloNome ? 2 : 1;
}

} // namespace nivaro
