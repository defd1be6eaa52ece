#pragma once
// Which movements are a client's: the holder rows (Cointestatari) that tie the client to a
// mandate, the statement type's product categories and the group. The one place the four
// client-movement queries (balances, return, first and last movement dates, work copy) build it.
#include "platform/dao/Dao.h"

#include <QString>

namespace nivaro
{

// A piece of SQL text with its bound values, in order.
struct Condizione {
    QString sql;
    dao::Params params;
    bool vuota() const { return sql.isEmpty(); }
};

// Appends `c` to a WHERE text after `congiunzione` (nothing for an empty condition).
void Aggiungi(QString &sql, dao::Params &params, const Condizione &c,
              const QString &congiunzione = QStringLiteral(" AND "));

// The holder rows that make a mandate the client's, by the name the prints and exports use.
enum class Intestazione {
    Proprie,   // his own rows only (CoIntestato below 1)
    Marriage,  // his rows and the rows linked to him: co-held mandates count as his own
    Collegate, // his own rows and the rows linked to him, without his linked rows
    TutteSue,  // every row naming him, linked or not
};

class FiltroCliente
{
  public:
    explicit FiltroCliente(long cliente) : m_cliente(cliente) {}
    // The filter of one holder variant.
    static FiltroCliente per(long cliente, Intestazione intestazione);

    // The client's holder rows count even when they are rows of a linked holder (the marriage
    // option); otherwise only his own rows (CoIntestato < 1).
    FiltroCliente &conMarriage(bool marriage)
    {
        m_marriage = marriage;
        return *this;
    }
    // Mandates where the client is the linked holder count as well.
    FiltroCliente &conCollegati(bool collegati)
    {
        m_collegati = collegati;
        return *this;
    }
    // Only products of the statement type's categories; blank or "TUTTO" means every product.
    FiltroCliente &perTipoEstratto(const QString &tipoEC);
    // Only products with a risk class above "0", the ones the return is computed on.
    FiltroCliente &conClasseDiRischio(bool soloConClasse)
    {
        m_soloConClasse = soloConClasse;
        return *this;
    }

    long cliente() const { return m_cliente; }
    bool perTipo() const { return !m_tipoEC.isEmpty(); }
    // Whether the products must be read: a statement type or the risk class limits them.
    bool perProdotto() const { return perTipo() || m_soloConClasse; }

    // "Cointestatari.CoIntestato < 1" without the marriage option; empty with it.
    Condizione righeProprie() const;
    // The client as holder: "Cointestatari.CoCliente = ?" and his own rows.
    Condizione comeIntestatario() const;
    // The client as linked holder: "Cointestatari.CoIntestato = ?".
    Condizione comeCollegato() const;
    // "<colonnaMandato> IN (SELECT CoMandato FROM Cointestatari WHERE ...)": the mandates the
    // client holds (and, with the linked holders, those he is linked to). Each movement counts once
    // however many of its holder rows qualify.
    Condizione mandatiDelCliente(const QString &colonnaMandato) const;
    // "TabProdotti.Categoria IN (...)" for the statement type, and the risk class when asked;
    // empty for every product.
    Condizione categorie() const;
    // The mandates held both by the client and by the group's code.
    Condizione mandatiInComuneCon(long squadra) const;

  private:
    long m_cliente;
    bool m_marriage = false;
    bool m_collegati = false;
    QString m_tipoEC;
    bool m_soloConClasse = false;
};

// The client's movements the money-weighted return reads: as holder and as linked holder, of
// products with a risk class, within the statement type.
FiltroCliente FiltroRendimento(long cliente, bool marriage, const QString &tipoEC);

} // namespace nivaro
