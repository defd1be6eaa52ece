#pragma once
// The recent-payment figures of the balance export, gathered while the valuation reads the
// movements of each mandate.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace nivaro
{

// A list of causal codes as the settings hold it: codes separated by "|". A code is in the list
// when it equals one of the trimmed items; an empty code is in no list.
bool CausaleInElenco(const QString &elenco, const QString &causale);

class ImportiCausali
{
  public:
    static constexpr int kMaxSerie = 255;

    struct Impostazioni {
        QStringList prodotti; // export products by row number; index 0 unused
        int giorni = 40;      // the window, and the longest gap inside a series
        QString causali1;     // recurring payments
        QString causali2;
        QString causali3;
        std::int32_t dataFine = 0;
    };

    // Clears the results and the pending figures; sized for the export list.
    void inizia(const Impostazioni &impostazioni);
    // A new mandate: its payment series start empty.
    void nuovoMandato() { m_serie.clear(); }
    // One movement of the current mandate. More series than kMaxSerie raise vb::RuntimeError 9.
    void movimento(const QString &causale, std::int32_t data, double importo, const QString &prodotto);
    // The mandate's row is written: the pending figures are added to the results.
    void versa();

    // Indexed like the export products, from 0.
    const std::vector<double> &importiCausali2() const { return m_causali2; }
    const std::vector<double> &importiCausali3() const { return m_causali3; }
    const std::vector<double> &importiRicorrenti() const { return m_ricorrenti; }

  private:
    struct Serie {
        double importo = 0;
        std::int32_t ultimaData = 0;
        int conta = 0;
    };
    int indiceProdotto(const QString &prodotto) const;

    Impostazioni m_imp;
    std::vector<double> m_causali2, m_causali3, m_ricorrenti;
    std::vector<double> m_inAttesaA, m_inAttesaB, m_inAttesaC;
    std::vector<Serie> m_serie;
};

} // namespace nivaro
