#include "data/TimbriLavoro.h"

#include <QHash>

namespace nivaro
{

namespace
{

// Work files are the operator's own and opened by one program at a time: the stamps live with
// the process. Table names are case-blind, as the database's are.
QHash<QString, TimbroLavoro> &timbri()
{
    static QHash<QString, TimbroLavoro> t;
    return t;
}

std::uint64_t &ultimoSeriale()
{
    static std::uint64_t s = 0;
    return s;
}

} // namespace

TimbroLavoro TimbraLavoro(const QString &tabella, long cliente, long dal, long al, const QString &schermo)
{
    TimbroLavoro t{cliente, dal, al, schermo, ++ultimoSeriale()};
    timbri().insert(tabella.toUpper(), t);
    return t;
}

TimbroLavoro TimbroLavoroDi(const QString &tabella)
{
    return timbri().value(tabella.toUpper());
}

QHash<QString, TimbroLavoro> TimbriLavoro()
{
    return timbri();
}

void ImpostaTimbriLavoro(const QHash<QString, TimbroLavoro> &elenco)
{
    timbri() = elenco;
}

} // namespace nivaro
