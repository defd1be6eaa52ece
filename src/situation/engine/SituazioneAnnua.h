#pragma once
// The year-by-year situation of a client: one portfolio-return call per calendar year from the
// year of the first movement to this year, plus the one from the first movement to each year's
// end, as the rows of the print staging table PrtCorpo.
#include "platform/dao/Dao.h"
#include "situation/engine/ImportiVideo.h"
#include "valuation/TirCliente.h"

#include <QString>
#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace nivaro
{

// The staging fields CCampo1..CCampo14; a null text is a Null field.
inline constexpr int kCampiAnnua = 14;
using RigaAnnua = std::array<QString, kCampiAnnua>;

// The grid's columns in order, with the staging field each shows (1-based CCampo number).
struct ColonnaAnnua {
    const char *titolo;
    int campo;
    const char *suggerimento; // empty: the tooltip stays as it was
};
inline constexpr std::array<ColonnaAnnua, 13> kColonneAnnua{{
    {"ANNO", 1, "Anno"},
    {"SALDO INIZ.", 2, "Saldo all'inizio dell'anno"},
    {"VERSAM.", 3, "Versamenti effettuati nell'anno"},
    {"TRASFER. +", 13, "Trasferimenti positivi effettuati nell'anno"},
    {"TRASFER. -", 14, "Trasferimenti negativi effettuati nell'anno"},
    {"PRELIEVI", 4, "Prelievi effettuati nell'anno"},
    {"INV. EFFETT.", 5, "Investito effettivo dell'anno"},
    {"SALDO FIN.", 6, "Saldo a fine anno"},
    {"PLUS/MINUS", 9, ""},
    {"% ASS.", 7, "Plus/minus in percentuale dell'anno"},
    {"%ASS>", 12, "Plus/minus % da inizio rapporto a fine anno"},
    {"% TIR", 8, "Rendita annua dell'anno"},
    {"%TIR >", 11, "Percentuale annua da inizio rapporto a fine anno"},
}};

// The portfolio return between two dates; the real one is calcolaTirCliente, tests give a fake.
using FunzioneTirCliente = std::function<RisultatoTirCliente(const ParametriTirCliente &)>;

struct ParametriSituazioneAnnua {
    // Client, list type, net/gross, marriage, closed positions, dates of the valuation; the
    // period is set per call. Its program parameters also give the percentages on the invested
    // capital ("I") while below percMax and the display currency of the amounts.
    ParametriTirCliente tir;
    std::int32_t primoMovimento = 0; // the client's first movement of the list type
    std::int32_t oggi = 0;
    bool totali = false;
};

struct RisultatoSituazioneAnnua {
    std::vector<RigaAnnua> righe; // year rows, then the separator and totals when asked
    int righeAnno = 0;
    std::optional<QString> errore; // a return call could not read the client's movements
};

RisultatoSituazioneAnnua CalcolaSituazioneAnnua(const ParametriSituazioneAnnua &p,
                                                const FunzioneTirCliente &tir);

// Empties PrtCorpo and writes the rows, and PrtTesta with the client's code and name for the
// print's heading, all in one transaction of the workspace.
void ScriviPrtCorpo(dao::Workspace &ws, const dao::Database &work, const std::vector<RigaAnnua> &righe,
                    const QString &codice, const QString &nome);

} // namespace nivaro
