#pragma once
// How each risk class of a client (or of his group) moved over a period: the period's movements and
// the opening positions gathered into MovMovBC, with the movements some products book in the 30
// days after the period, walked mandate by mandate into six amounts per class, and one heading and
// one footer row staged for the "MovMovBC" report. It touches no widget and no process-wide value.
#include "common/ParametriProgramma.h"
#include "platform/dao/Database.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>

namespace nivaro
{

// The six amounts of one risk class over the period.
struct MovimentiClasse {
    double saldo = 0, iniziale = 0, versato = 0, prelevato = 0, trasfEntrata = 0, trasfUscita = 0;
};

struct RichiestaDifferenziale {
    dao::Database dati; // Squadre, Mandati, Cointestatari, TabProdotti, the movements, the indices
    dao::Database work; // MovMovBC, PrtTesta, PrtPiede
    QString tabMovimenti = QStringLiteral("Movimenti");
    std::int32_t dal = 0, al = 0;
    std::int32_t gruppo = 0;  // the members of the group, or the client alone when 0
    std::int32_t cliente = 0; // the client shown
    bool marriage = false;    // co-held mandates count as the client's own
    bool netto = false;       // the flows lose fees and commissions
    QString tipoEC;           // the statement type of the copies and of the later products
    QStringList testa;        // TCampo1 to TCampo16 of the heading row
    std::int32_t oggi = 0;
    ParametriProgramma parametri = ParametriPredefiniti();
    // The product when it belongs to the statement type, else "" (every product when not given).
    std::function<QString(const QString &prodotto)> filtraProdotto;
    // Both default to the operational database's own tables.
    std::function<double(const QString &prodotto, std::int32_t data)> indice;
    std::function<double(const QString &moneta, std::int32_t data)> cambio;
};

struct EsitoDifferenziale {
    enum class Fine {
        Pulizia,         // MovMovBC could not be emptied
        Membro,          // a member's movements could not be copied: its own message
        NessunMovimento, // no movement of a classed product: nothing to print, no box
        Aggiornamento,   // the later movements, the walk or the staging failed
        Stampa,          // the rows are staged: print "MovMovBC"
    };
    Fine fine = Fine::Stampa;
    QString messaggio; // the box to show, "" for none
    QString titolo;    // its title: "" for the program's default
    QString clienti;   // the codes processed, joined by ", "
    std::array<MovimentiClasse, 10> classi{};
};

// The later movements of the listed products of `cliente` (dated from the day after `al` to 30 days
// after it) added to the work table; a movement already there is skipped, any other failure raises.
// The rows added.
long long AggiungiMovimentiSuccessivi(const RichiestaDifferenziale &r, const QString &tabella,
                                      std::int32_t cliente);

EsitoDifferenziale StampaDifferenziale(const RichiestaDifferenziale &r);

} // namespace nivaro
