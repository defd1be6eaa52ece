#pragma once
// A client's book for the situation engine: the valuation tests' builder plus product groups,
// categories with their total classes, groups of clients and the engine's options.
#include "situation/engine/MotoreSituazione.h"
#include "support/Libro.h"

#include <QString>
#include <vector>

namespace testsituazione
{

using testsupport::D;

// What the engine asked the screen to show.
class Avvisi : public nivaro::SegnalazioniSituazione
{
  public:
    void avviso(const nivaro::AvvisoSituazione &a) override { testi.push_back(a.testo); }
    void membroGruppo(std::int32_t cliente, std::int32_t, bool) override { membri.push_back(cliente); }
    std::vector<QString> testi;
    std::vector<std::int32_t> membri;
};

class LibroSituazione : public testsupport::Libro
{
  public:
    LibroSituazione();

    void prodottoGruppo(const QString &codice, const QString &moneta, const QString &categoria,
                        const QString &gruppo, const QString &rischio);
    void categoria(const QString &codice, const QString &totale);
    void chiudiMandato(const QString &mandato);
    void squadra(long gruppo, long cliente);
    // Also co-held by another client.
    void cointestatario(const QString &mandato, long cliente);

    // Options over this book for client 1 and the period D .. D + 365, today far after.
    nivaro::OpzioniSituazione opzioni() const;
};

// One row of MovimentiFinti, in the order the readers want it.
struct RigaFinta {
    QString mandato;
    long codice;
    double rendimento; // FinRlordo, NaN when Null
    double vLordo, vNetto, pLordo, pNetto, tLordP, tNettP, tLordN, tNettN;
    double saldoI, effett, indice, quote, rNetto;
    QString categoria, gruppo, moneta, rischio;
};
std::vector<RigaFinta> righeFinte(const LibroSituazione &libro);
void PrintTo(const RigaFinta &r, std::ostream *os);
bool operator==(const RigaFinta &a, const RigaFinta &b);

} // namespace testsituazione
