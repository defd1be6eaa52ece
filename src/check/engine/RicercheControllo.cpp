/*
 * Answers price and exchange-rate questions from hash tables, reading the database only the first
 * time a key and date are asked for; valoreEuro combines the two lookups. Answers stay for the
 * object's life, so a later change to the tables is not seen. Solved rates are kept apart, under a
 * key the caller builds.
 */
#include "check/engine/RicercheControllo.h"

#include "check/engine/Arrotonda.h"
#include "data/ValoreIndice.h"

namespace nivaro::check
{

double RicercheControllo::indice(const QString &prodotto, std::int32_t data)
{
    const QPair<QString, std::int32_t> chiave(prodotto, data);
    const auto it = m_cacheIndici.constFind(chiave);
    if (it != m_cacheIndici.constEnd()) return it.value();
    // Opened at the first miss and kept open for the later ones.
    if (!m_indici.isOpen()) {
        m_indici = m_dati.openRecordset(QStringLiteral("Indici"), dao::RecordsetType::Table);
        m_indici.setIndex(QStringLiteral("primaria"));
    }
    double euro = 0;
    const double v = CalcolaValoreIndice(m_dati, m_indici, prodotto, data, m_decimali, euro);
    m_cacheIndici.insert(chiave, v);
    return v;
}

double RicercheControllo::cambio(const QString &moneta, std::int32_t data)
{
    const QPair<QString, std::int32_t> chiave(moneta, data);
    const auto it = m_cacheCambi.constFind(chiave);
    if (it != m_cacheCambi.constEnd()) return it.value();
    const double v = CalcolaCambioValuta(m_dati, moneta, data, m_valuta).valore;
    m_cacheCambi.insert(chiave, v);
    return v;
}

double RicercheControllo::valoreEuro(const QString &prodotto, const QString &moneta, double quote,
                                     std::int32_t data)
{
    double valore = quote * indice(prodotto, data);
    if (moneta != m_valuta.codEuro) {
        const double c = cambio(moneta, data);
        // 100 units at 12.5 make 1250, and at 1.25 to the euro 1000.
        if (c > 0) valore /= c;
    }
    return due(valore);
}

const RisultatoTir *RicercheControllo::tassoNoto(const QByteArray &chiave) const
{
    const auto it = m_tassi.constFind(chiave);
    // The pointer leads into the hash: use it before the next ricordaTasso, which may move or
    // clear the entries.
    return it == m_tassi.constEnd() ? nullptr : &it.value();
}

void RicercheControllo::ricordaTasso(const QByteArray &chiave, const RisultatoTir &soluzione)
{
    // Bounded: a run over every client keeps the recent solves, where the repeats are.
    constexpr qsizetype kMassimo = 4096;
    if (m_tassi.size() >= kMassimo) m_tassi.clear();
    m_tassi.insert(chiave, soluzione);
}

} // namespace nivaro::check
