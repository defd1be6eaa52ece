#pragma once
// The management fees and the commission on expenses of a period: each mandate valued at the
// to-date, its two fees from the fee percentages of its product, its commission from the period's
// movements; the results grouped per product, per client with each mandate, or per client into the
// display rows of PrtCorpo, with four grand totals.
#include "common/ParametriProgramma.h"
#include "platform/dao/Dao.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <span>

namespace nivaro
{

// The rate of a pair of percentages (a, b): a × b / 100 when both are above 0, else the one that
// is above 0, else a. Not rounded.
double TassoCoppia(double a, double b);

// One movement of a mandate, with its causal's sign.
struct MovimentoFee {
    QChar segno; // '+' adds the units, '-' removes them, anything else leaves them
    double data = 0;
    double quote = 0;
    double commissioni = 0;
    double perc1 = 0; // MovPerc1, MovPerc2
    double perc2 = 0;
    double importo = 0;
};

// A product's fee percentages: fee 1 from (perc1, perc2), fee 2 from (perc3, perc4), percSpese on
// the commissions paid.
struct PercentualiFee {
    double perc1 = 0;
    double perc2 = 0;
    double perc3 = 0;
    double perc4 = 0;
    double percSpese = 0;
};

struct RisultatoFee {
    double valore = 0; // rounded to 2 decimals
    double tasso1 = 0; // 0 when the mandate is not valued
    double tasso2 = 0;
    double fee1 = 0; // not rounded
    double fee2 = 0;
    double commissione = 0; // rounded to 2 decimals
};

// One mandate: units of the movements dated before `al` (3 decimals) × `indice`, divided by
// `cambio` when it is above 0; the commission on the movements dated from `dal`. A mandate whose
// units are 0 or below is valued only with `chiusi`.
RisultatoFee CalcolaFeeMandato(std::span<const MovimentoFee> movimenti, double dal, double al, double indice,
                               double cambio, const PercentualiFee &percentuali, bool chiusi);

enum class RaggruppamentoFee {
    PerProdotto, // one row per product, or per product and mandate with esponiMandati
    PerMandato,  // one row per client and mandate
    PerCliente,  // one row per client; with a current client one per mandate, by product
};

struct RichiestaFee {
    dao::Database dati; // operational database (the indices file attached)
    dao::Database work; // work database: PrtCorpo, PrtPiede
    QString tabMovimenti = QStringLiteral("Movimenti");
    // Euro code, the lire rate and the price indices' decimals.
    ParametriProgramma parametri = ParametriPredefiniti();
    std::int32_t dal = 0; // 0: no from-date
    std::int32_t al = 0;  // 0: no to-date, `oggi` is taken; the two are swapped when reversed
    RaggruppamentoFee raggruppamento = RaggruppamentoFee::PerProdotto;
    bool esponiMandati = false;
    bool chiusi = false;
    QString tipoEC;           // the list type: blank or "TUTT?" takes every category
    std::int32_t cliente = 0; // 0: every client
    float percCommissioni = 0;
    std::int32_t oggi = 0;
    std::function<void()> avanzamento; // after every source record
};

struct EsitoFee {
    bool riuscito = true;
    int numeroErrore = 0;
    QString testoErrore; // the database's text when the build failed
    std::int32_t dal = 0;
    std::int32_t al = 0;
    double totaleValore = 0;
    double totaleFee1 = 0;
    double totaleFee2 = 0;
    double totaleCommissioni = 0;
    int righe = 0;
    QString ultimoMandato; // the last mandate and product valued
    QString ultimoProdotto;
};

// The preparation at load, in one transaction: empty fee percentages of the catalogue become 0,
// an empty PercSpese the default percentage (kept for good), and PrtCorpo is emptied. Raises
// dao::Error with nothing changed.
void PreparaElencoFee(const dao::Database &dati, float percCommissioni);

// Empties PrtCorpo and PrtPiede and writes the rows of the grouping, all in one transaction of the
// work tables. A mandate held by several clients is counted once in the grand totals and in a
// product's row; the per-client lists give each holder his row. A failure rolls everything back
// (PrtCorpo keeps its earlier rows) and comes back in the result.
EsitoFee CaricaElencoFee(const RichiestaFee &richiesta);

} // namespace nivaro
