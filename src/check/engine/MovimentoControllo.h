#pragma once
// A movement as the check reads it: the movement joined with its causal and its product.
#include <QString>
#include <cmath>
#include <cstdint>

namespace nivaro::check
{

struct MovimentoControllo {
    qint64 codice = 0;
    QString mandato;
    double data = 0;
    double importo = 0; // Null reads 0
    double quote = 0;
    double spese = 0;
    double commissioni = 0;
    QString causale;
    QString segno;
    QString tipo;
    QString prodotto;
    QString descrizione;
    QString gruppo;
    QString moneta;

    // Amount net of fees and commissions, or gross.
    double valore(bool netto) const { return netto ? importo - spese - commissioni : importo; }
};

// Which amount of a movement the flows and the invested capital take.
struct Importi {
    bool netto = false; // amounts net of fees and commissions, else gross
    // Withdrawals leave the invested capital with the other amount (gross in net mode, net in
    // gross mode), as the limits editor takes them; the check takes the amount of the flows.
    bool prelieviAltraBase = false;

    double flusso(const MovimentoControllo &m) const { return m.valore(netto); }
    double prelievo(const MovimentoControllo &m) const { return m.valore(prelieviAltraBase != netto); }
};

// The sign the solver starts from: that of the gain (saldo - invested).
inline int segnoDi(double v)
{
    return (v > 0) - (v < 0);
}

// The day of a movement date (dates may carry a time of day).
inline std::int32_t giorno(double data)
{
    return static_cast<std::int32_t>(std::floor(data));
}

// A one-letter code (a causal's sign or type) is `c`: compared inline, as it is on every movement.
inline bool codiceBreve(const QString &testo, char16_t c)
{
    return testo.size() == 1 && testo.front().unicode() == c;
}

// Balance rows ("R") and opening positions ("X") are no cash flows of the rate.
inline bool conFlusso(const QString &tipo)
{
    return !codiceBreve(tipo, u'R') && !codiceBreve(tipo, u'X');
}

// Texts compared as the tables' collation compares them: blind to the case of ASCII letters.
int confrontaTesto(const QString &a, const QString &b);
inline bool stessoTesto(const QString &a, const QString &b)
{
    return confrontaTesto(a, b) == 0;
}
// The order of map keys compared that way.
struct PerChiave {
    bool operator()(const QString &a, const QString &b) const { return confrontaTesto(a, b) < 0; }
};

// The part is below the threshold per cent of the total (a total of 0 counts 0), in single
// precision.
inline bool superaSoglia(double parte, double totale, float percMax)
{
    const float p = totale == 0 ? 0.0f : float(std::fabs(parte * 100 / totale));
    return p < percMax;
}

} // namespace nivaro::check
