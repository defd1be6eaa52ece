/*
 * Turns a table name into the spelling kept in one of two fixed lists, and tells which statement
 * types cover every category. Both name checks share one case-blind search.
 */
#include "data/TabelleMovimento.h"

#include "platform/dao/Error.h"

namespace nivaro
{

namespace
{

// Gives back the list's entry, not the argument: "movcliente" returns "MovCliente", so two results
// can be compared with ==. Blanks around a name make it a miss, which throws.
QString nomeDaElenco(const QStringList &elenco, const QString &nome, const QString &cosa)
{
    for (const QString &voce : elenco)
        if (voce.compare(nome, Qt::CaseInsensitive) == 0) return voce;
    throw dao::Error(dao::err::InvalidArgument,
                     cosa + QStringLiteral(" non prevista: '") + nome + QLatin1Char('\''));
}

} // namespace

const QStringList &TabelleMovimentiLavoro()
{
    static const QStringList elenco{
        QStringLiteral("MovCliente"),  QStringLiteral("MovCliBC"),   QStringLiteral("MovMovBC"),
        QStringLiteral("MovCliSaldo"), QStringLiteral("MovPersCli"), QStringLiteral("MovCkPersCli"),
        QStringLiteral("MovPensione"), QStringLiteral("MovCliInd"),  QStringLiteral("MovPersPort"),
    };
    return elenco;
}

const QStringList &TabelleMovimenti()
{
    static const QStringList elenco{QStringLiteral("Movimenti"), QStringLiteral("Movimenti_AZ")};
    return elenco;
}

QString TabellaLavoroAmmessa(const QString &nome)
{
    return nomeDaElenco(TabelleMovimentiLavoro(), nome, QStringLiteral("Tabella di lavoro"));
}

QString TabellaMovimentiAmmessa(const QString &nome)
{
    return nomeDaElenco(TabelleMovimenti(), nome, QStringLiteral("Tabella movimenti"));
}

bool TipoECTutto(const QString &tipoEC)
{
    // Nothing is trimmed here: "TUTTI" passes, while "tutti", "TUTT" and a string of blanks do
    // not.
    return tipoEC.isEmpty() || (tipoEC.size() == 5 && tipoEC.startsWith(QLatin1String("TUTT")));
}

} // namespace nivaro
