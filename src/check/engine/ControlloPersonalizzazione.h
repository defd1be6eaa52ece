#pragma once
// The personalisation check of one client, or of every personalised client in turn, on an open
// workspace: extract, analysis, and the work tables and client flags it leaves.
#include "check/engine/AnalisiCliente.h"
#include "check/engine/OpzioniControllo.h"
#include "platform/dao/Dao.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

namespace nivaro::check
{

// The first day of the all-clients run: the check's start date left blank.
inline constexpr std::int32_t kPrimoGiorno = 2;

struct AvanzamentoElenco {
    int numero = 0; // clients done, this one included
    int totale = 0;
    std::int32_t cliente = 0;
    const RisultatoAnalisi *risultato = nullptr; // null when the client's analysis failed
};

// A client the run could not analyse, with the message of his failure.
struct ClienteNonAnalizzato {
    std::int32_t cliente = 0;
    QString messaggio;
};

struct EsitoElenco {
    bool rifiutato = false; // a run was already working
    bool interrotto = false;
    int analizzati = 0;
    int falliti = 0;
    int numeroClienti = 0;
    std::vector<ClienteNonAnalizzato> nonAnalizzati; // in code order, one per failure
};

// The summary shown after a run with clients it could not analyse: how many, then the message of
// each (the first ten, and how many more); empty when every client was analysed.
QString RiepilogoNonAnalizzati(const EsitoElenco &esito);

class ControlloPersonalizzazione
{
  public:
    ControlloPersonalizzazione(dao::Workspace &ws, OpzioniControllo opzioni);

    const OpzioniControllo &opzioni() const { return m_opzioni; }
    void impostaOpzioni(const OpzioniControllo &o) { m_opzioni = o; }

    // EstraiMovimenti: the client's movements of the period, with the opening position of every
    // mandate held before it, into the check's movement work table.
    void EstraiMovimenti(std::int32_t cliente, std::int32_t dal, std::int32_t al);

    // ElaboraControllo on what EstraiMovimenti left: the result is written to WWkPersCli,
    // ChkVarSaldi and the client's row of CliCkPersCli, all or nothing. Raises dao::Error (or
    // vb::RuntimeError) with nothing of the client written.
    RisultatoAnalisi ElaboraControllo(std::int32_t cliente, const QString &nome, std::int32_t dal,
                                      std::int32_t al, bool analisiAutomatica = false);

    RisultatoAnalisi AnalizzaCliente(std::int32_t cliente, const QString &nome, std::int32_t dal,
                                     std::int32_t al, bool analisiAutomatica = false)
    {
        EstraiMovimenti(cliente, dal, al);
        return ElaboraControllo(cliente, nome, dal, al, analisiAutomatica);
    }

    // AnalisiAutomatica: rebuilds the client list and analyses every client in code order from
    // the earliest start to `al`. After each client `avanzamento` is told (false stops the run
    // before the next client); a client whose analysis fails has nothing written, is listed in the
    // result, and `errore` decides whether the run goes on (true) or stops. A client that met a
    // file another operator holds is tried again first. A call while a run works is refused.
    // The run writes the work file only.
    EsitoElenco
    AnalisiAutomatica(std::int32_t al, const std::function<bool(const AvanzamentoElenco &)> &avanzamento,
                      const std::function<bool(std::int32_t cliente, const QString &messaggio)> &errore);

  private:
    class Run;
    // A client's result of the run written in one transaction of its own: his flags and totals,
    // and his balance-deviation rows. Raises dao::Error with nothing of it written.
    void scriviCliente(const RisultatoAnalisi &r);
    dao::Workspace &m_ws;
    OpzioniControllo m_opzioni;
    bool m_inCorso = false;
};

} // namespace nivaro::check
