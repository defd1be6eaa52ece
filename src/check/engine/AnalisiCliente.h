#pragma once
// The analysis of one client's portfolio against his personalisation limits: mandate rows from
// his movements, then weights, compared percentages and limit tests, group rows, the total row,
// the breach counters and flags. Works on movements already read; writes nothing.
#include "check/engine/LeggiLimiti.h"
#include "check/engine/MovimentoControllo.h"
#include "check/engine/OpzioniControllo.h"
#include "check/engine/PercorsoPortafoglio.h"
#include "check/engine/RicercheControllo.h"
#include "data/RecordLetto.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace nivaro::check
{

// A row of WWkPersCli. Unset values stay Null in the table.
struct RigaLavoro : FigureRiga {
    std::optional<double> pesoInvEff;
    std::optional<double> tirx;
    std::optional<double> pesoSaldo;
    QString colore = QStringLiteral("0");
    std::optional<qint64> sfondo;
    double adeguaMin = 0;
    double adeguaMax = 0;
    double prfMin = 0;
    double prfMax = 0;
    double alcMin = 0;
    double alcMax = 0;
    std::optional<double> varSaldMin;
    std::optional<double> varSaldMax;

    bool marcata() const { return colore.startsWith(QLatin1Char('N')); }
};

// A row of ChkVarSaldi.
struct RigaVarSaldi {
    std::int32_t cliente = 0;
    QString nome;
    QString mandato;
    QString prodCod;
    QString prodDes;
    double saldo = 0;
    double saldoPerc = 0;
    std::optional<double> saldoTirx;
    double saldoTot = 0;
};

// The breach kinds, in the order of the counters and of CliOut0..CliOut4.
enum Fuori { MandatiPerformance, GruppiPerformance, SaldoPerformance, MandatiAllocation, GruppiAllocation };
inline constexpr std::array<char, 5> kLettereFuori{'M', 'G', 'S', 'M', 'G'};

struct RisultatoAnalisi {
    std::int32_t cliente = 0;
    std::vector<RigaLavoro> righe; // mandates, groups and the total, in key order
    std::vector<RigaVarSaldi> varSaldi;
    std::array<int, 5> contaFuori{};
    // Client totals (sums of the rounded mandate figures) and the total row's compared figure.
    double investito = 0;
    double versato = 0;
    double saldo = 0;
    double percentuale = 0;
    double limiteMin = 0; // the total row's bounds
    double limiteMax = 0;
    // Invested and balance of the rows not marked as within their limits.
    double investitoMostrato = 0;
    double saldoMostrato = 0;
    int righeGruppi = 0; // group rows the group grid shows
    bool conMovimenti = false;
    // Messages for the user: mandates whose rate could not be found, group codes refused.
    QStringList messaggi;
    // The client's limit rows as the one-client analysis read them: what a deletion of his
    // personalisation expects to find.
    RecordLetto limitiLetti;

    // CliOut0..CliOut4: the letter of each kind with a breach, else a blank.
    QString flag(int k) const
    {
        return contaFuori[std::size_t(k)] > 0 ? QString(QLatin1Char(kLettereFuori[std::size_t(k)]))
                                              : QStringLiteral(" ");
    }
};

// The movements of one client for the analysis.
struct DatiCliente {
    std::int32_t cliente = 0;
    QString nome; // as the screen shows it
    std::int32_t dal = 0;
    std::int32_t al = 0;
    // The extract: movements of the period with the opening positions, products of a risk
    // class above "0", in group, mandate, date and code order.
    std::vector<MovimentoControllo> estratto;
    // The mandates the client holds, every movement up to the end date, in mandate, date and
    // code order (the portfolio's rate of return).
    std::vector<MovimentoControllo> portafoglio;
};

// What the analysis looks up besides the movements.
struct ContestoAnalisi {
    const OpzioniControllo &opzioni;
    RicercheControllo &ricerche;
    const LettoreLimiti &limiti;                      // loaded with the client
    const QHash<QString, qint64> &coloriGruppi;       // ColoriGrp, by lower-case group code
    const QHash<QString, QString> &descrizioniGruppi; // TabGruppi, by lower-case group code
    bool analisiAutomatica = false;                   // the all-clients run marks every row
    // Asked only when the yield is scaled to the row's period ("Reale"): the first movement of a
    // mandate, and of the client in the check's list type.
    std::function<std::int32_t(const QString &mandato)> primaDataMandato;
    std::function<std::int32_t()> primaDataCliente;
    // Asked only in the balance-deviation analysis: the client's total for its list type.
    std::function<double()> totaleTipoElenco;
};

RisultatoAnalisi ElaboraControllo(const DatiCliente &dati, ContestoAnalisi &contesto);

} // namespace nivaro::check
