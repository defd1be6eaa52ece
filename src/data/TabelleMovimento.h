#pragma once
// The movements tables and the work tables with the movement layout. Their names reach SQL text
// only through these lists, never from input.
#include <QString>
#include <QStringList>

namespace nivaro
{

const QStringList &TabelleMovimentiLavoro();
const QStringList &TabelleMovimenti(); // "Movimenti" and the companies' variants

// The list's own spelling of the name; dao::Error (InvalidArgument) for a name not in the list.
QString TabellaLavoroAmmessa(const QString &nome);
QString TabellaMovimentiAmmessa(const QString &nome);

// A statement type that takes every category: blank, or "TUTT" followed by one character
// (compared with case).
bool TipoECTutto(const QString &tipoEC);

} // namespace nivaro
