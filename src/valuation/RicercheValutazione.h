#pragma once
#include "data/CambioValuta.h"
#include "platform/dao/Dao.h"

#include <QString>
#include <cstdint>

namespace nivaro
{

// The price-index and exchange-rate lookups of one engine run, on one operational database.
// The price table is opened on first use and kept for the run.
class RicercheValutazione
{
  public:
    RicercheValutazione(dao::Database dati, int decimali, ImpostazioniCambio valuta)
        : m_dati(std::move(dati)), m_decimali(decimali), m_valuta(std::move(valuta))
    {
    }

    double indice(const QString &prodotto, std::int32_t data);
    double cambio(const QString &moneta, double data);

  private:
    dao::Database m_dati;
    int m_decimali;
    ImpostazioniCambio m_valuta;
    dao::Recordset m_indici;
};

} // namespace nivaro
