/*
 * Price-index and exchange-rate lookups that add the run's own database, decimals and currency
 * settings, so a caller passes only a code and a date.
 */
#include "valuation/RicercheValutazione.h"

#include "data/ValoreIndice.h"

namespace nivaro
{

double RicercheValutazione::indice(const QString &prodotto, std::int32_t data)
{
    if (!m_indici.isOpen()) {
        m_indici = m_dati.openRecordset(QStringLiteral("Indici"), dao::RecordsetType::Table);
        m_indici.setIndex(QStringLiteral("primaria"));
    }
    double valoreEuro = 0;
    // The euro value that comes back through the last argument is dropped.
    return CalcolaValoreIndice(m_dati, m_indici, prodotto, data, m_decimali, valoreEuro);
}

double RicercheValutazione::cambio(const QString &moneta, double data)
{
    return CalcolaCambioValuta(m_dati, moneta, data, m_valuta).valore;
}

} // namespace nivaro
