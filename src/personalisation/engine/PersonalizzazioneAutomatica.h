#pragma once
// The automatic personalisation: values every client's holdings today and gives each mandate of
// the clients above a minimum balance the defaults of its product, mandate rows only.
#include "data/CambioValuta.h"
#include "platform/dao/Dao.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

namespace nivaro::personalizzazione
{

struct OpzioniPersonalizzazione {
    double saldoMinimo = 0;    // a client qualifies with a balance strictly above it
    bool aggiorna = false;     // existing rows get the product's yield and variance again (mode 1)
    std::int32_t oggi = 0;     // valuation day and PpData of the rows added
    bool mostraChiusi = false; // positions of zero or negative value count in the balance
    // The price indices' decimals and the currencies.
    ParametriProgramma parametri = ParametriPredefiniti();
};

struct ErrorePersonalizzazione {
    std::int32_t cliente = 0;
    int numero = 0;
    QString testo;
};

struct EsitoPersonalizzazione {
    bool nessunMovimento = false; // the scan found no movement: nothing to say
    long long clienti = 0;        // clients personalised
    long long nuoviMandati = 0;
    long long mandatiAggiornati = 0;
    bool interrotto = false;
    std::optional<ErrorePersonalizzazione> errore; // the client whose rows were rolled back
};

// The summary box's text ("Personalizzato nessun Cliente" when no client was counted).
QString TestoRiepilogo(const EsitoPersonalizzazione &esito);

class PersonalizzazioneAutomatica
{
  public:
    PersonalizzazioneAutomatica(dao::Database dati, OpzioniPersonalizzazione opzioni);

    // Called with each qualifying client before his rows are written and his number in the run;
    // false stops the run there (the clients before keep their rows).
    void impostaAvanzamento(std::function<bool(std::int32_t cliente, long long numero)> f)
    {
        m_avanzamento = std::move(f);
    }

    // Called once when the scan of the movements starts, before any client is valued.
    void impostaInizioScansione(std::function<void()> f) { m_inizio = std::move(f); }

    // ElaboraClienti. Each client's rows are written in one transaction; an error rolls that
    // client back and stops the run, and is returned, not raised.
    EsitoPersonalizzazione ElaboraClienti();
    // PersonalizzaCliente: one client's mandate rows, all or none. Raises dao::Error.
    // `identita`: the client's row as the list read it.
    void PersonalizzaCliente(std::int32_t cliente, long long identita, EsitoPersonalizzazione &esito);

  private:
    double valoreMandato(const QString &prodotto, const QString &moneta, double quote);

    dao::Database m_dati;
    OpzioniPersonalizzazione m_opzioni;
    std::function<bool(std::int32_t, long long)> m_avanzamento;
    std::function<void()> m_inizio;
    dao::Recordset m_indici;
};

} // namespace nivaro::personalizzazione
