#pragma once
// The limits editor's computation: one client's mandates, product groups and whole portfolio over
// a period, with the limits of each row, from the editor's own movement extract into the rows of
// WkPersPortafoglio; the extract itself; the storing of the limits typed in those rows; the list
// of personalised clients.
#include "check/engine/MovimentoControllo.h"
#include "check/engine/PercorsoPortafoglio.h"
#include "check/engine/RicercheControllo.h"
#include "data/CambioValuta.h"
#include "data/RecordLetto.h"
#include "data/TabelleLimiti.h"
#include "platform/dao/Dao.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

namespace nivaro::personalizzazione
{

// The editor's movement work table, apart from the check's MovCkPersCli.
inline const QString kTabMovEditore = QStringLiteral("MovPersPort");
inline const QString kTabLavoroEditore = QStringLiteral("WkPersPortafoglio");

struct OpzioniPortafoglio {
    bool modoRendimento = false; // "%" is the rate of return (mode 1), else the difference percent
    bool netto = true;           // mNettoLordo "N"
    bool percSuInvestito = true; // mPercAss "I"; "V" takes the paid in as the base (below percMax)
    bool marriage = false;       // chkMarry
    QString tipoElenco;          // list type of the extract (TIPOEC4)
    QString tabMovimenti = QStringLiteral("Movimenti"); // the active company's movements
    QString tabMovTemp = kTabMovEditore;
    int saldiIniOggi = 0;
    // Causals, the plus/minus split, the percentage threshold, the price indices' decimals and
    // the currencies.
    ParametriProgramma parametri = ParametriPredefiniti();
    std::int32_t oggi = 0;
};

// A row of WkPersPortafoglio.
struct RigaPortafoglio : check::FigureRiga {
    double pesoInvEff = 0;
    double pesoSaldo = 0;
    std::optional<QString> colore; // the total row has none
    LimitiMemorizzati limiti;
};

struct RisultatoPortafoglio {
    std::int32_t cliente = 0;
    std::vector<RigaPortafoglio> righe; // mandates in key order, then groups, then the total
    bool conMovimenti = false;
    int numGruppi = 0;
    bool nonPersonalizzato = true;       // no stored row met
    std::int32_t ultimaImpostazione = 0; // latest PpData met
    QStringList messaggi;                // rows the computation had to leave out
    RecordLetto limitiLetti;             // the client's stored rows as the limits were read
    GenitoriLimiti genitori;             // the client and his mandates as they were read
};

struct DatiPortafoglio {
    std::int32_t cliente = 0;
    std::int32_t dal = 0;
    std::int32_t al = 0;
    // The extract with the opening positions, products of a risk class above "0", in group,
    // mandate and date order.
    std::vector<check::MovimentoControllo> estratto;
    // Every movement of the client's mandates up to the end date (the portfolio's rate; read only
    // in mode 1).
    std::vector<check::MovimentoControllo> portafoglio;
};

struct ContestoPortafoglio {
    const OpzioniPortafoglio &opzioni;
    check::RicercheControllo &ricerche;
    LeggiLimiti &limiti;                              // loaded with the client
    const QHash<QString, qint64> &coloriGruppi;       // ColoriGrp, by lower-case group code
    const QHash<QString, QString> &descrizioniGruppi; // TabGruppi, by lower-case group code
};

// The rows of the computation; writes nothing.
RisultatoPortafoglio CalcolaPortafoglio(const DatiPortafoglio &dati, ContestoPortafoglio &contesto);

// ElaboraPortafoglio: reads the extract, computes, and replaces the rows of WkPersPortafoglio, all
// or nothing. Raises dao::Error (or vb::RuntimeError) with the work table as it was.
RisultatoPortafoglio ElaboraPortafoglio(dao::Workspace &ws, const OpzioniPortafoglio &opzioni,
                                        std::int32_t cliente, std::int32_t dal, std::int32_t al);

// EstraiMovimenti: the client's movements of the period, with one opening position per mandate
// held before it, into the editor's own work table (created when an older work file lacks it).
void EstraiMovimenti(dao::Workspace &ws, const OpzioniPortafoglio &opzioni, std::int32_t cliente,
                     std::int32_t dal, std::int32_t al);

// SvuotaLavoro: every row of WkPersPortafoglio goes.
void SvuotaLavoro(const dao::Database &work);

// The rows of WkPersPortafoglio as the screen left them: key and the ten limits.
std::vector<std::pair<QString, LimitiMemorizzati>> LeggiLimitiLavoro(const dao::Database &work);

struct EsitoSalvaLimiti {
    bool salvato = false;
    // Not Invariato: the client's stored rows are no longer those `letti` holds and nothing was
    // written; `attuale` is what the save met, to compare against when the user says to write over
    // (after a save: the rows as written).
    RecordLetto::Stato conflitto = RecordLetto::Stato::Invariato;
    RecordLetto attuale;
    bool clienteCancellato = false; // another operator deleted the client: nothing was written
    QString mandatoCancellato;      // or a mandate a row names (code): nothing was written
    // What stopped the save (the change or deletion of the rows, the client's or the mandate's
    // deletion) is this process's own write: the user's, through another screen.
    bool proprio = false;
};

// SalvaPersonalizzazione: every row of the work table (mandates, groups and the total, all ten
// limits whatever the mode) stored for `cliente` with PpData `oggi`, in one transaction that first
// checks that the client and the mandates the rows name are still those read (`genitori`), and
// that his stored rows are still those read with the
// limits the screen shows (`letti`): the client's deletion, or another operator's change or
// removal of the rows meanwhile, stops it. Nothing is stored for client 0. Raises dao::Error with
// PersPortafoglio unchanged.
EsitoSalvaLimiti SalvaPersonalizzazione(const dao::Database &dati, const dao::Database &work,
                                        std::int32_t cliente, std::int32_t oggi, const RecordLetto &letti,
                                        const GenitoriLimiti &genitori);

// An entry of the personalised-clients list: code right-aligned in 6, "-", name in 35, "-",
// address, "-", locality, ">", extended name in 3.
struct VoceCliente {
    std::int32_t codice = 0;
    QString voce;
};
// CaricaClientiPersonalizzati: every client with at least one row of limits, by name.
std::vector<VoceCliente> ClientiPersonalizzati(const dao::Database &dati);

// What a list entry gives back: the code the entry carries, the name (the 35 characters after the
// code's "-") and the extended part (the last three characters).
struct SceltaElenco {
    std::int32_t codice = 0;
    QString ragsoc;
    QString estesa;
    QString nome() const; // the trimmed name, " >" and the extended part when not blank
};
SceltaElenco LeggiVoceElenco(std::int32_t codice, const QString &voce);

} // namespace nivaro::personalizzazione
