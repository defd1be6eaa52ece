#pragma once
// The holders of one product with each mandate's value at the start and at the end of a period and
// the fees and commissions of the period: the valuation basis (the product's index and the rates of
// its currency) and the extraction into WMovXprod.
#include "common/ParametriProgramma.h"
#include "platform/dao/Dao.h"

#include <QChar>
#include <QString>
#include <cstdint>
#include <span>

namespace nivaro
{

// The period of the six date boxes: from 0 (no start) and to `oggi` when a side is no date.
struct PeriodoProdotto {
    std::int32_t dal = 0;
    std::int32_t al = 0;
};
PeriodoProdotto LeggiPeriodoProdotto(const QString &dalGiorno, const QString &dalMese, const QString &dalAnno,
                                     const QString &alGiorno, const QString &alMese, const QString &alAnno,
                                     std::int32_t oggi);

// The rates of the product's currency at the day before the start and at the end; 0 (no
// conversion) for a product in the display currency. `etichetta` is what the rate label shows.
struct CambiProdotto {
    double iniziale = 0;
    double finale = 0;
    QString etichetta;
};
CambiProdotto LeggiCambi(const dao::Database &dati, const QString &moneta, std::int32_t dal, std::int32_t al,
                         const ParametriProgramma &parametri);

// The product box checked: a numeric code padded with zeros to 4. A blank code is no error and
// leaves everything but the rates (0) and their label (empty) as it was; an unknown one is error 1
// ("PRODOTTO NON CODIFICATO") and changes nothing.
struct ControlloProdotto {
    int errore = 0;
    QString codice; // to write back into the box
    bool vuoto = false;
    QString descrizione;
    double indiceAttuale = 0; // at the end date, in the product's currency
    QString testoIndice;      // the index in the amount format
    QString moneta;
    CambiProdotto cambi;
};
ControlloProdotto ControllaProdotto(const dao::Database &dati, const QString &testo, std::int32_t dal,
                                    std::int32_t al, const ParametriProgramma &parametri);

// One movement of a mandate with its causal.
struct MovimentoProdotto {
    double data = 0;
    double quote = 0;
    double spese = 0;
    double commissioni = 0;
    QString causale;
    QChar tipo;
    QChar segno;
};

// Units before the period and in it, the period's fees and commissions, and the last two causals
// counted. Type "R" counts nowhere; type "X" counts in the period whatever its date.
struct SaldiProdotto {
    double quoteIniziali = 0;
    double quotePeriodo = 0;
    double spese = 0;
    QString causalePrecedente;
    QString ultimaCausale;
};
SaldiProdotto CalcolaSaldiProdotto(std::span<const MovimentoProdotto> movimenti, std::int32_t dal,
                                   std::int32_t al);

// Whether a mandate whose closing value is `saldoFinale` is closed: its value to three decimals is
// 0 or below and, for a product of the vitariv/rasbank lists, one of its last two causals is among
// the closing causals (an empty causal is among any closing causals that are not empty).
bool MandatoChiuso(double saldoFinale, const SaldiProdotto &saldi, bool prodottoInElenco,
                   const QString &causaliChiusura);

struct RichiestaMovimentiProdotto {
    dao::Database dati; // operational database (the indices file attached)
    dao::Database work; // work database: WMovXprod
    QString tabMovimenti = QStringLiteral("Movimenti");
    // Display currency, lire rate, vitariv and rasbank lists, the price indices' decimals.
    ParametriProgramma parametri = ParametriPredefiniti();
    QString prodotto;     // blank: nothing to do
    std::int32_t dal = 0; // 0: no start
    std::int32_t al = 0;
    double indiceAttuale = 0;
    double cambioIniziale = 0; // 0: no conversion
    double cambioFinale = 0;
    QString causaliChiusura; // Causali0
    bool chiusi = false;     // closed clients and mandates stay
};

struct EsitoMovimentiProdotto {
    bool eseguita = false; // false for a blank product
    bool riuscito = true;
    int numeroErrore = 0;
    QString testoErrore; // the database's text when it failed
    int righe = 0;
};

// Rebuilds WMovXprod in one transaction: one row per mandate of the product and holder, each
// mandate computed once and its three figures written on all its rows, closed mandates removed. A
// failure leaves the table as it was and comes back in the result.
EsitoMovimentiProdotto EstraiMovimentiProdotto(const RichiestaMovimentiProdotto &richiesta);

} // namespace nivaro
