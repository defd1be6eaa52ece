#pragma once
// The walk of one client's portfolio over a period that the check and the limits editor share:
// from an extract (the opening positions and the period's movements, in group, mandate and date
// order) each mandate's paid in, invested capital, balance and rate, the client's totals, the
// weights and the group rows' sums. Each caller gives the rows what its own screen adds.
#include "check/engine/MovimentoControllo.h"
#include "check/engine/RicercheControllo.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace nivaro::check
{

// What a mandate, group or total row of the check's and of the editor's work table both hold.
struct FigureRiga {
    QString mandato; // the key
    QString gruppo;
    QString prodotto;
    QString descrizione;
    double versato = 0;
    double invEff = 0;
    double saldo = 0;
    double differenza = 0;
    std::optional<double> diffPerc; // Null: the rate of return could not be found
};

struct RegolePercorso {
    Importi importi;
    QString cauPlus; // adjustments: balance only
    QString cauMinus;
    bool tassiMandati = true;          // each mandate's rate, to two decimals, in diffPerc (else 0)
    bool gruppoPrimoCarattere = false; // groups by the first character of the product's group
};

// A mandate or group row of the walk, with its weights in the client's totals and its colour.
struct RigaPercorso : FigureRiga {
    double pesoInvEff = 0;
    double pesoSaldo = 0;
    QString colore = QStringLiteral("0"); // ColoriGrp of the group; a group's is its first mandate's
};

struct MandatoPercorso : RigaPercorso {
    std::int32_t primaData = 0; // day of its first row
};

struct GruppoPercorso : RigaPercorso {
    bool conFlussi = false;           // a group of TabGruppi: only those have a rate
    std::vector<std::size_t> mandati; // its mandates, in `Percorso::mandati`
};

struct Percorso {
    std::vector<MandatoPercorso> mandati; // in key order
    std::vector<GruppoPercorso> gruppi;   // in the order of their first mandate
    QStringList senzaTasso;               // mandates whose rate could not be found, in extract order
    QStringList messaggi;                 // group rows left out
    // Sums of the rounded mandate figures.
    double investito = 0;
    double versato = 0;
    double saldo = 0;

    // The total row's figures; its rate is the caller's.
    FigureRiga totale(const QString &descrizione) const;
};

Percorso PercorriPortafoglio(std::span<const MovimentoControllo> estratto, std::int32_t al,
                             const RegolePercorso &regole, RicercheControllo &ricerche,
                             const QHash<QString, qint64> &coloriGruppi,        // by lower-case code
                             const QHash<QString, QString> &descrizioniGruppi); // TabGruppi, likewise

// The difference in per cent of its base: the invested when asked for and the difference is not
// too large a share of it, else the paid in; 0 on a base of 0.
double percentualeSuBase(double differenza, double investito, double versato, bool suInvestito,
                         float percMax);

// The lower-case form the group tables are keyed by.
QString codiceGruppo(const QString &gruppo);

} // namespace nivaro::check
