/*
 * Turns one client and a few options into pieces of WHERE text with their bound values, for
 * callers to put into their own queries. The options are set first, by chained calls; the
 * condition methods then read them without changing the filter. Text and values are appended
 * together, so each question mark keeps its value by position.
 */
#include "data/FiltroCliente.h"

#include "data/TabelleMovimento.h"

namespace nivaro
{

void Aggiungi(QString &sql, dao::Params &params, const Condizione &c, const QString &congiunzione)
{
    if (c.vuota()) return;
    // The joining word is added even when `sql` is still empty, so a caller starting from nothing
    // passes an empty one, as categorie() does.
    sql += congiunzione + c.sql;
    params.insert(params.end(), c.params.begin(), c.params.end());
}

FiltroCliente FiltroCliente::per(long cliente, Intestazione intestazione)
{
    FiltroCliente f(cliente);
    switch (intestazione) {
    case Intestazione::Proprie:
        break;
    case Intestazione::Marriage:
        f.conMarriage(true).conCollegati(true);
        break;
    case Intestazione::Collegate:
        f.conCollegati(true);
        break;
    case Intestazione::TutteSue:
        f.conMarriage(true);
        break;
    }
    return f;
}

FiltroCliente &FiltroCliente::perTipoEstratto(const QString &tipoEC)
{
    m_tipoEC = TipoECTutto(tipoEC) ? QString() : tipoEC;
    return *this;
}

Condizione FiltroCliente::righeProprie() const
{
    if (m_marriage) return {};
    return {QStringLiteral("Cointestatari.CoIntestato < 1"), {}};
}

Condizione FiltroCliente::comeIntestatario() const
{
    Condizione c{QStringLiteral("Cointestatari.CoCliente = ?"),
                 {dao::Value(static_cast<long long>(m_cliente))}};
    Aggiungi(c.sql, c.params, righeProprie());
    return c;
}

Condizione FiltroCliente::comeCollegato() const
{
    return {QStringLiteral("Cointestatari.CoIntestato = ?"), {dao::Value(static_cast<long long>(m_cliente))}};
}

Condizione FiltroCliente::mandatiDelCliente(const QString &colonnaMandato) const
{
    Condizione intestatario = comeIntestatario();
    if (m_collegati && !m_marriage) intestatario.sql = QLatin1Char('(') + intestatario.sql + QLatin1Char(')');
    Condizione c{colonnaMandato + QStringLiteral(" IN (SELECT CoMandato FROM Cointestatari WHERE ") +
                     intestatario.sql,
                 intestatario.params};
    // The OR must go in before the subquery is closed. For Intestazione::Collegate and client 42
    // the inner test is (CoCliente = ? AND CoIntestato < 1) OR CoIntestato = ?, with the values 42
    // and 42.
    if (m_collegati) Aggiungi(c.sql, c.params, comeCollegato(), QStringLiteral(" OR "));
    c.sql += QLatin1Char(')');
    return c;
}

Condizione FiltroCliente::categorie() const
{
    Condizione c;
    // Compared as text, and a Null class fails the test too. The query using this condition must
    // have TabProdotti in its FROM.
    if (m_soloConClasse) c.sql = QStringLiteral("TabProdotti.BuoniCattivi > '0'");
    if (perTipo())
        Aggiungi(
            c.sql, c.params,
            {QStringLiteral("TabProdotti.Categoria IN (SELECT Categoria FROM TabTipoEC WHERE Codice = ?)"),
             {dao::Value(m_tipoEC)}},
            c.sql.isEmpty() ? QString() : QStringLiteral(" AND "));
    return c;
}

Condizione FiltroCliente::mandatiInComuneCon(long squadra) const
{
    // The first value is the client and the second the group's code, in question-mark order; the
    // marriage and linked-holder options play no part.
    return {
        QStringLiteral("Cointestatari.CoMandato IN (SELECT CoMandato FROM Cointestatari WHERE CoCliente = ? "
                       "AND CoMandato IN (SELECT CoMandato FROM Cointestatari WHERE CoCliente = ?))"),
        {dao::Value(static_cast<long long>(m_cliente)), dao::Value(static_cast<long long>(squadra))}};
}

FiltroCliente FiltroRendimento(long cliente, bool marriage, const QString &tipoEC)
{
    return FiltroCliente(cliente)
        .conMarriage(marriage)
        .conCollegati(true)
        .perTipoEstratto(tipoEC)
        .conClasseDiRischio(true);
}

} // namespace nivaro
