#pragma once
// One client's visit log while the visit log screen edits it: a work copy of his rows of VisiteN
// in VisiteNBk (a work table of this running copy of the program), visits put into it and taken
// out of it, and the commit that writes back the days that changed and carries moved or deleted
// days over to the clients visited with him.
#include "platform/dao/Database.h"
#include "platform/vb/Error.h"

#include <QString>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace nivaro::visite
{

// A row of VisiteN.
struct Visita {
    std::int32_t data = 0;
    double versato = 0;
    double prelevato = 0;
    double trasferitoP = 0;
    double trasferitoN = 0;
    double saldo = 0;
    std::int32_t dataSaldo = 0;
    double percAss = 0;
    double percTir = 0;
    QString tipoElenco; // empty for a visit typed on the log
    bool operator==(const Visita &) const = default;
};

// A commit refused because someone else changed, since the copy was made, a day of the log this
// commit would write: nothing was written.
class VisiteCambiate : public vb::Error
{
  public:
    // `proprio`: the change is this process's own (the user's, through another screen).
    VisiteCambiate(std::int32_t giorno, bool proprio);
    std::int32_t giorno;
};

// A visit taken out of the log for editing: its original day and the day it was confirmed at (0
// while it is deleted).
struct Spostamento {
    std::int32_t originale = 0;
    std::int32_t nuova = 0;
    bool operator==(const Spostamento &) const = default;
};

// A figure typed in the entry panel: blank reads 0, the rest by the house's number rules
// ("1.234,56" is 1234.56), rounded to two decimals.
double FiguraDaCasella(const QString &testo);

// The client's visits as stored in VisiteN, oldest first.
std::vector<Visita> VisiteRegistrate(const dao::Database &visite, std::int32_t cliente);

class CopiaVisite
{
  public:
    // `visite`: the visits file of the workspace (the operational file attached); `lavoro`: the
    // file of the work tables, where the copy lives; `abbinamento`: the client's pair number, 0
    // when he is visited alone.
    CopiaVisite(dao::Database visite, dao::Database lavoro, std::int32_t cliente, std::int32_t abbinamento);

    // Makes the work copy again from the client's stored visits: everything not committed is
    // dropped, and so is the pair of a visit still open in the panel. The first copy also takes the
    // client's record and his pair as they are then: the log writes only under that client, and
    // moves only those partners' visits. Raises dao::Error when the copy cannot be made; the copy
    // then holds no rows.
    void crea();

    // The work copy, newest first.
    std::vector<Visita> righe() const;

    enum class Apertura {
        Aperta,
        GiaAperta,   // the panel holds a visit already
        Inesistente, // no visit on that day in the copy
    };
    // Reads the visit of `data` and takes it out of the work copy in one step, and remembers it in
    // the moved-visits list as (data, 0). Raises dao::Error, nothing changed, when it fails.
    Apertura apri(std::int32_t data, Visita &visita);
    bool visitaAperta() const { return m_aperta.has_value(); }

    // Puts the panel's visit into the work copy (a visit of the same day is replaced) and commits
    // the days that differ from the log as the copy was made; the visit open in the panel, if any,
    // takes its new day. The copy then holds the log as stored, other operators' visits included.
    // Returns the client's latest visit day. Raises VisiteCambiate when another operator changed
    // one of those days meanwhile, dao::Error when a step fails or the client's record is no longer
    // the one the log was opened on (deleted, or another client under his code); either way
    // nothing changed (copy, log, partners, list).
    std::int32_t conferma(const Visita &visita);
    // Commits the work copy as it is: the visit open in the panel stays deleted.
    std::int32_t elimina();

    const std::vector<Spostamento> &spostamenti() const { return m_spostamenti; }

  private:
    // A partner of the pair as the log read him: his pairing row and his client record.
    struct Abbinato {
        std::int32_t codice = 0;
        long long rigaAbbinamento = 0;
        long long rigaCliente = 0;
    };

    std::int32_t scrivi(const Visita *visita);
    void ricopia();
    void leggiIdentita();
    void aggiornaAbbinati() const;

    dao::Database m_visite;
    dao::Database m_lavoro;
    QString m_tabCopia;          // the copy's table, named in its file
    std::vector<Visita> m_letti; // the client's log as the copy was made
    // Each day's row of the log then, by its identity: a visit deleted and made again since, even
    // with the same figures, is another operator's visit and is not written over.
    std::map<std::int32_t, long long> m_righeLette;
    std::int32_t m_cliente = 0;
    std::int32_t m_abbinamento = 0;
    std::vector<Spostamento> m_spostamenti;
    std::optional<std::size_t> m_aperta; // the pair of the visit in the panel
    bool m_identitaLetta = false;
    long long m_rigaCliente = 0;      // the client's record when the log opened (0: none)
    long long m_rigaAbbinamento = 0;  // his pairing row then (0: none)
    std::vector<Abbinato> m_abbinati; // the partners then
};

} // namespace nivaro::visite
