#pragma once
// The average cost per unit of every holder's mandate in one product, from all of the mandate's
// movements, with the mandates whose cost lies in a band around a reference cost listed.
#include "common/Formati.h"
#include "common/ParametriProgramma.h"
#include "platform/dao/Dao.h"

#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace nivaro
{

// One movement with its causal's sign and type.
struct MovimentoCostoMedio {
    double importo = 0;
    double quote = 0;
    double spese = 0;
    double commissioni = 0;
    QString tipo;
    QString segno;
};

// The sums of one holder's mandate.
struct TotaliCostoMedio {
    double investitoLordo = 0;
    double investitoNetto = 0;
    double versatoLordo = 0;
    double versatoNetto = 0;
    double quote = 0;
    double quoteAcquistate = 0;
};
void AggiungiMovimento(TotaliCostoMedio &totali, const MovimentoCostoMedio &m);
TotaliCostoMedio SommaMovimenti(std::span<const MovimentoCostoMedio> movimenti);

// The average cost on the basis in force (`lordo`): paid in over units bought with `movPosizione`,
// else invested over units held; a negative cost is 0. Nullopt when the units held, to 3
// decimals, are not above 0, or with `movPosizione` when no unit was bought.
std::optional<double> CalcolaCostoMedio(const TotaliCostoMedio &totali, bool lordo, bool movPosizione);

// The band from the reference and the deviation (a percentage of the reference with `percento`),
// low end first; both ends belong to it.
struct BandaCosto {
    double da = 0;
    double a = 0;
    bool contiene(double costo) const { return costo >= da && costo <= a; }
};
BandaCosto CalcolaBanda(double riferimento, double scostamento, bool percento);

struct RichiestaCostoMedio {
    dao::Database dati;
    QString tabMovimenti = QStringLiteral("Movimenti");
    ParametriProgramma parametri = ParametriPredefiniti(); // gLordo's basis comes separately
    QString prodotto;
    bool lordo = false;
    double indiceAttuale = 0;
    double riferimento = 0;
    double scostamento = 0;
    bool percento = false;
};

// A listed row: the figures as the grid's cells show them (amounts in the display currency, to
// its decimals), and the cells' texts.
struct RigaCostoMedio {
    int numero = 0;
    QString mandato;
    std::int32_t cliente = 0;
    QString nome;
    double costoMedio = 0;
    double differenza = 0;
    double percentuale = 0;
    double saldo = 0;
    double lordo = 0;
    double netto = 0;
    double quote = 0;
    std::array<QString, 10> celle;
};

// Every holder of every mandate of the product, by client name and mandate, with its average cost
// in the band. Raises dao::Error when the movements cannot be read.
std::vector<RigaCostoMedio> ElencoCostoMedio(const RichiestaCostoMedio &richiesta);

// A box's number as the user types it, with a comma or a point; 0 for anything else.
double NumeroDigitato(const QString &testo);
// The same, but nothing for a text that is not blank and is no number, or no number of a size an
// index, cost or deviation can have: such a text is refused, never read as 0 or as part of it.
std::optional<double> NumeroDigitatoValido(const QString &testo);

} // namespace nivaro
