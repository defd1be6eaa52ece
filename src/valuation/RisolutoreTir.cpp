#include "valuation/RisolutoreTir.h"

#include "platform/forms/Dialogs.h"
#include "platform/vb/Format.h"

#include <cmath>

namespace nivaro
{

int segnoSeiDecimali(double valore)
{
    const double arrotondato = vb::FormatRound(valore, 6);
    return (arrotondato > 0) - (arrotondato < 0);
}

namespace
{

int segnoGrezzo(double valore)
{
    return (valore > 0) - (valore < 0);
}

enum class Somma { Valida, UnSoloSegno, Errore };

// The discounted sum at a rate; a rate of -100 % or below has no meaning as a discount.
Somma sommaScontata(std::span<const double> importi, const std::vector<double> &giorni, double tasso,
                    const OpzioniTir &o, double &somma)
{
    if (tasso <= -1) return Somma::Errore;
    somma = 0;
    int positivi = 0;
    int negativi = 0;
    for (std::size_t k = 0; k < importi.size(); ++k) {
        const double t = giorni[k];
        const double f =
            t > o.giorniAnno ? std::pow(1 + tasso, t / o.giorniAnno) : 1 + tasso * t / o.giorniAnno;
        if (f == 0 || !std::isfinite(f)) return Somma::Errore;
        somma += importi[k] / f;
        if (importi[k] >= 0)
            ++positivi;
        else
            ++negativi;
    }
    if (positivi == 0 || negativi == 0) return Somma::UnSoloSegno;
    return std::isfinite(somma) ? Somma::Valida : Somma::Errore;
}

} // namespace

RisultatoTir risolviTir(std::span<const double> importi, std::span<const double> giorni, int segno,
                        const OpzioniTir &o)
{
    RisultatoTir r;
    const std::size_t n = importi.size();
    if (n == 0 || giorni.size() < n) {
        r.esito = EsitoTir::NessunFlusso;
        return r;
    }
    std::vector<double> t(giorni.begin(), giorni.begin() + n);
    if (t[n - 1] < o.sogliaPrimoGiorno) t[0] = 0;

    auto segnoDi = [&](double v) { return o.segnoArrotondato ? segnoSeiDecimali(v) : segnoGrezzo(v); };

    double passoIniziale = o.primoPasso;
    double partenza = o.partenza;
    double somma = 1;
    double tasso = 0;
    while (std::fabs(somma) >= o.tolleranza && r.passate < o.maxPassate) {
        ++r.passate;
        tasso = segno * partenza;
        double migliore = tasso;
        double passo = 0;
        double precedente = 0;
        int s0 = 0;
        int peggioramenti = 0;
        somma = 1;
        r.iterazioni = 0;
        while (std::fabs(somma) >= o.tolleranza) {
            if (r.iterazioni + 1 > o.maxIterazioni) break;
            ++r.iterazioni;
            tasso -= passo;
            switch (sommaScontata(importi.first(n), t, tasso, o, somma)) {
            case Somma::UnSoloSegno:
                r.esito = EsitoTir::UnSoloSegno;
                return r;
            case Somma::Errore:
                r.esito = EsitoTir::ErroreAritmetico;
                return r;
            case Somma::Valida:
                break;
            }
            if (o.maxPeggioramenti > 0 && peggioramenti >= o.maxPeggioramenti) break;
            if (r.iterazioni == 1) {
                precedente = somma;
                s0 = segnoDi(somma);
                passo = s0 * passoIniziale;
            } else if (std::fabs(precedente) < std::fabs(somma) || segnoDi(somma) != s0) {
                tasso = migliore;
                passo /= o.divisorePasso;
                ++peggioramenti;
            } else {
                precedente = somma;
                migliore = tasso;
                s0 = segnoDi(somma);
                peggioramenti = 0;
            }
        }
        if (std::fabs(somma) < o.tolleranza) break;
        if (passoIniziale > 0) {
            passoIniziale -= o.decrementoPasso;
        } else {
            passoIniziale = o.primoPasso;
            partenza *= o.crescitaPartenza;
        }
    }
    r.esito = std::fabs(somma) < o.tolleranza ? EsitoTir::Risolto : EsitoTir::NonConvergente;
    r.tasso = tasso * 100;
    return r;
}

void ListaFlussi::aggiungi()
{
    ++num;
    if (num > dim) {
        dim = num;
        importi.resize(std::size_t(dim) + 1, 0.0);
        giorni.resize(std::size_t(dim) + 1, 0.0);
    }
}

void ListaFlussi::aggiungi(double importo, double giorno)
{
    aggiungi();
    importi[std::size_t(num)] = importo;
    giorni[std::size_t(num)] = giorno;
}

void ListaFlussi::tronca(int n)
{
    num = n;
    dim = n;
    importi.resize(std::size_t(n) + 1);
    giorni.resize(std::size_t(n) + 1);
}

double tassoDaMostrare(const RisultatoTir &risultato, const QString &etichetta, const QString &titoloErrore,
                       int *risposta)
{
    switch (risultato.esito) {
    case EsitoTir::Risolto:
    case EsitoTir::NonConvergente:
        return risultato.tasso;
    case EsitoTir::UnSoloSegno:
        return 0;
    case EsitoTir::NessunFlusso:
    case EsitoTir::ErroreAritmetico:
        break;
    }
    if (etichetta == QLatin1String("!")) return 0;
    const int r = forms::MsgBox(QStringLiteral("MANDATO ") + etichetta + QStringLiteral(": OLTRE IL 100%"),
                                forms::vbExclamation, titoloErrore);
    if (risposta) *risposta = r;
    return 100;
}

} // namespace nivaro
