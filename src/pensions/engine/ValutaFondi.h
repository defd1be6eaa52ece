#pragma once
// The valuation of a client's pension funds: one row of MovimentiFinti per pension mandate of the
// movement work table, with its units and balance at the end of the period, its opening balance,
// its payments (first, subsequent, additional), withdrawals, X movements and effective invested
// capital on the chosen basis.
#include "common/Avviso.h"
#include "common/ParametriProgramma.h"
#include "platform/dao/Dao.h"

#include <QChar>
#include <QString>
#include <cstdint>
#include <functional>
#include <span>

namespace nivaro
{

// One movement of a pension mandate with its causal.
struct MovimentoFondo {
    double importo = 0;
    double quote = 0;
    double spese = 0;
    double commissioni = 0;
    QString causale;
    int azione = 0; // 1 first payment, 2 subsequent, anything else additional
    QChar segno;
    QChar tipo;
};

// A mandate's figures, gross and net (net: the amount less fees and commissions).
struct ImportiFondo {
    double quote = 0;
    double primiLordi = 0, primiNetti = 0;           // FinVLordo, FinVNetto
    double successiviLordi = 0, successiviNetti = 0; // FinTLordP, FinTLordN
    double aggiuntiviLordi = 0, aggiuntiviNetti = 0; // FinTNettP, FinTNettN
    double prelieviLordi = 0, prelieviNetti = 0;     // FinPLordo, FinPNetto
    double movimentiX = 0;                           // FinRNetto, on the basis of the run
    double saldoIniziale = 0;                        // FinSaldoI: the last opening movement's amount
};

// Units by sign whatever the type; the opening balance from the opening causals; X movements on
// the gross (`lordo`) or net basis; payments ("+" and "V") by action; withdrawals ("-" and "P").
ImportiFondo AccumulaFondo(std::span<const MovimentoFondo> movimenti, bool lordo,
                           const QString &cauSaldoIniPiu, const QString &cauSaldoIniMeno);

struct ChiusuraFondo {
    double quote = 0;     // 2 decimals at an index of exactly 1, else 3
    double saldo = 0;     // units × index to 2 decimals; the units at an index of 1
    double effettivo = 0; // payments less withdrawals, each side on the Part's opposite basis
};
ChiusuraFondo ChiudiFondo(const ImportiFondo &importi, double indice, bool lordo);

struct RichiestaValutaFondi {
    dao::Database dati; // operational database (the indices file attached)
    dao::Database work; // work database: the movement work table and MovimentiFinti
    QString tabella = QStringLiteral("MovPensione");
    // The opening causals, the euro code, the price indices' decimals.
    ParametriProgramma parametri = ParametriPredefiniti();
    std::int32_t periodoAl = 0;
    std::int32_t dataInizioEffettiva = 0;
    bool lordo = false;  // the basis: gross, else net
    bool chiusi = false; // also mandates with no units left
    // "IL FONDO  <mandate>\nHA L'INDICE UGUALE A ZERO": the row is written all the same.
    std::function<void(const Avviso &)> avviso;
};

struct EsitoValutaFondi {
    enum class Fine {
        Completa,
        NessunMovimento, // no pension movement: the grid is not filled
        Pulizia,         // MovimentiFinti could not be emptied
        Apertura,        // MovimentiFinti could not be opened
        Aggiornamento,   // a failure while reading or writing: no row is left
    };
    Fine fine = Fine::Completa;
    Avviso messaggio; // the box of a failure
    int righe = 0;
    double totSaldo = 0;
    double totSaldoIniziale = 0;
    std::int32_t dataInizioEffettiva = 0; // lowered to the earliest movement read
    bool stampaPossibile = false;         // MovimentiFinti was opened for writing
};

// Empties MovimentiFinti and writes one row per pension mandate that has units left (every one with
// `chiusi`), in group, category and mandate order, all in one transaction.
EsitoValutaFondi ValutaFondi(const RichiestaValutaFondi &richiesta);

} // namespace nivaro
