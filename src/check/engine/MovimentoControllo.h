#pragma once
// A movement as the check reads it: the movement joined with its causal and its product.
#include <QString>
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

// Texts compared as the tables' collation compares them: blind to the case of ASCII letters.
int confrontaTesto(const QString &a, const QString &b);
inline bool stessoTesto(const QString &a, const QString &b)
{
    return confrontaTesto(a, b) == 0;
}

} // namespace nivaro::check
