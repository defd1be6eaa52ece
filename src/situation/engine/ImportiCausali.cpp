/*
 * Sorts each movement by its causal code into pending amounts per export product, and adds them to
 * the results only when versa runs. The calls go inizia, then for each mandate nuovoMandato, its
 * movements in date order, and versa. nuovoMandato clears the series but not the pending amounts,
 * so a mandate not followed by versa passes them on to the next.
 */
#include "situation/engine/ImportiCausali.h"

#include "platform/vb/Variant.h"

#include <algorithm>

namespace nivaro
{

bool CausaleInElenco(const QString &elenco, const QString &causale)
{
    const QString codice = causale.trimmed();
    if (codice.isEmpty()) return false;
    const QStringList voci = elenco.split(QLatin1Char('|'));
    for (const QString &voce : voci)
        if (voce.trimmed() == codice) return true;
    return false;
}

void ImportiCausali::inizia(const Impostazioni &impostazioni)
{
    m_imp = impostazioni;
    // At least one entry, so slot 0 exists even with an empty product list.
    const std::size_t n = std::size_t(std::max<qsizetype>(m_imp.prodotti.size(), 1));
    for (auto *v : {&m_causali2, &m_causali3, &m_ricorrenti, &m_inAttesaA, &m_inAttesaB, &m_inAttesaC})
        v->assign(n, 0.0);
    m_serie.clear();
}

int ImportiCausali::indiceProdotto(const QString &prodotto) const
{
    for (qsizetype i = 1; i < m_imp.prodotti.size(); ++i)
        if (m_imp.prodotti[i] == prodotto) return int(i);
    return -1;
}

void ImportiCausali::movimento(const QString &causale, std::int32_t data, double importo,
                               const QString &prodotto)
{
    const bool recente = data >= m_imp.dataFine - m_imp.giorni;
    if (CausaleInElenco(m_imp.causali2, causale) && recente) {
        const int i = indiceProdotto(prodotto);
        // Assigned, not added: of several recent payments in one mandate the last one read counts.
        if (i > 0) m_inAttesaA[std::size_t(i)] = importo;
    }
    if (CausaleInElenco(m_imp.causali3, causale) && recente) {
        const int i = indiceProdotto(prodotto);
        if (i > 0) m_inAttesaB[std::size_t(i)] = importo;
    }
    if (!CausaleInElenco(m_imp.causali1, causale)) return;

    int conta = 0;
    auto trovata =
        std::find_if(m_serie.begin(), m_serie.end(), [&](const Serie &s) { return s.importo == importo; });
    if (trovata != m_serie.end()) {
        // With a window of 40, payments on days 100, 130 and 160 count 1, 2 and 3; one on day 200
        // comes 40 days later and ends the series.
        if (data - trovata->ultimaData < m_imp.giorni) {
            trovata->ultimaData = data;
            ++trovata->conta;
        } else {
            // A gap of the window or more ends the series; this payment starts none.
            *trovata = Serie{};
        }
        conta = trovata->conta;
    } else {
        // Ended series keep their blanked place in the list, so they count towards the limit too.
        if (int(m_serie.size()) >= kMaxSerie)
            throw vb::RuntimeError{9, QStringLiteral("Subscript out of range")};
        m_serie.push_back({importo, data, 1});
        conta = 1;
    }
    if (!recente || conta <= 2) return;
    const int i = indiceProdotto(prodotto);
    if (i <= 0) return;
    // Recurring "002" payments share the pending slot of causali3, where the later of the two
    // overwrites the other.
    if (causale.trimmed() == QLatin1String("002"))
        m_inAttesaB[std::size_t(i)] = importo;
    else
        m_inAttesaC[std::size_t(i)] = importo;
}

void ImportiCausali::versa()
{
    for (std::size_t i = 0; i < m_causali2.size(); ++i) {
        m_causali2[i] += m_inAttesaA[i];
        m_causali3[i] += m_inAttesaB[i];
        m_ricorrenti[i] += m_inAttesaC[i];
        m_inAttesaA[i] = m_inAttesaB[i] = m_inAttesaC[i] = 0;
    }
}

} // namespace nivaro
