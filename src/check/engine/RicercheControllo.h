#pragma once
// Price-index and exchange-rate lookups of one check, each answered once per product (currency)
// and date: a run over every client asks for the same few dates again and again.
#include "data/CambioValuta.h"
#include "platform/dao/Dao.h"
#include "valuation/RisolutoreTir.h"

#include <QByteArray>

#include <QHash>
#include <QString>
#include <cstdint>

namespace nivaro::check
{

class RicercheControllo
{
  public:
    RicercheControllo(dao::Database dati, int decimali, ImpostazioniCambio valuta)
        : m_dati(std::move(dati)), m_decimali(decimali), m_valuta(std::move(valuta))
    {
    }

    // ValoreIndice: the price of one unit in the product's currency.
    double indice(const QString &prodotto, std::int32_t data);
    // CambioValuta: units of the currency for one euro (1 when there is none).
    double cambio(const QString &moneta, std::int32_t data);
    // The value of units at a date in euro, converted when the currency is not the euro and its
    // rate is positive, rounded to two decimals.
    double valoreEuro(const QString &prodotto, const QString &moneta, double quote, std::int32_t data);

    const ImpostazioniCambio &valuta() const { return m_valuta; }

    // The solve of the flows and sign `chiave` (their bytes) made before, else nullptr: a client's
    // mandate, his group and his portfolio often give the solver the very same flows.
    const RisultatoTir *tassoNoto(const QByteArray &chiave) const;
    void ricordaTasso(const QByteArray &chiave, const RisultatoTir &soluzione);

  private:
    dao::Database m_dati;
    int m_decimali;
    ImpostazioniCambio m_valuta;
    dao::Recordset m_indici;
    QHash<QPair<QString, std::int32_t>, double> m_cacheIndici;
    QHash<QPair<QString, std::int32_t>, double> m_cacheCambi;
    QHash<QByteArray, RisultatoTir> m_tassi;
};

} // namespace nivaro::check
