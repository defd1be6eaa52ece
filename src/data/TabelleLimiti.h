#pragma once
// The limit tables of the personalisation: a client's rows of PersPortafoglio (one per mandate,
// product group and whole portfolio) and the per-product defaults of Performance. The check, the
// limits editor and the set-up screens read and write them only through here, so they sit below
// both engines, as the tables' own rules.
#include "data/RecordLetto.h"
#include "platform/dao/Dao.h"

#include <QHash>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace nivaro::personalizzazione
{

// Row keys: a mandate code, three blanks and a group code, or "   z" for the whole portfolio.
inline const QString kChiaveTotale = QStringLiteral("   z");
QString ChiaveGruppo(const QString &gruppo);

enum class TipoChiave { Gruppo, Totale, Mandato };
TipoChiave tipoChiave(const QString &chiave);
// The order the keys sort in: groups, then the total, then the mandates.
bool chiavePrecede(const QString &a, const QString &b);

// The eight limits and the two adjustments of a row, every field read null-safe.
struct LimitiMemorizzati {
    double prfMin = 0;
    double prfMax = 0;
    double alcMin = 0;
    double alcMax = 0;
    double rendimento = 0;
    double varianza = 0;
    double varInf = 0; // 0: the general deviation applies
    double varSup = 0;
    double adeguaMin = 0;
    double adeguaMax = 0;
};

// The ten limits of a row whose fields are named prefix + "PrfMin" ... "VarSup" and, when an
// adjustment prefix is given, that prefix + "Min"/"Max".
LimitiMemorizzati LeggiLimitiRiga(const dao::Recordset &rs, const QString &prefisso,
                                  const QString &prefissoAdegua = {});

// The default limits of a product (Performance); nothing when it has no row.
std::optional<LimitiMemorizzati> LimitiProdotto(const dao::Database &dati, const QString &prodotto);

// What the limits editor takes for one row: the stored row, else the defaults of the mandate's
// product (adjustments 0), else zeros.
struct LimitiRiga {
    LimitiMemorizzati limiti;
    bool memorizzata = false;
    std::int32_t data = 0; // PpData of the stored row, 0 when none or Null
};

// Reads one client's PersPortafoglio rows at once and answers by key (compared without regard to
// case, as the table does).
class LettoreLimiti
{
  public:
    explicit LettoreLimiti(dao::Database dati) : m_dati(std::move(dati)) {}

    void caricaCliente(std::int32_t cliente);
    // Every client's rows at once, for a run over all clients: caricaCliente then takes the
    // client's rows from them, without a query, until the reader is loaded again this way.
    void caricaTutti();
    std::int32_t cliente() const { return m_cliente; }
    bool personalizzato() const { return m_fine > m_inizio; }

    // The stored row of the loaded client.
    std::optional<LimitiMemorizzati> riga(const QString &chiave) const;
    // The stored row, else the defaults of the product of the mandate `chiave`.
    LimitiRiga limitiRiga(const QString &chiave) const;

  protected:
    dao::Database m_dati;

  private:
    struct Riga {
        QString chiave; // as the table compares it: ASCII letters in lower case
        LimitiMemorizzati limiti;
        std::int32_t data = 0;
    };
    // A client's rows in key order, each key once: the last row read of it, as the query returns
    // them. A few rows each, so a sorted list answers faster than a hash and costs less to fill.
    using Righe = std::vector<Riga>;
    struct Colonne {
        explicit Colonne(const dao::Recordset &rs);
        int mandato;
        int data;
        std::array<int, 10> limiti{};
    };
    static void aggiungiRiga(Righe &righe, const dao::Recordset &rs, const Colonne &c);
    // Rows [inizio, fine) put in key order, each key once; returns their new end.
    static std::size_t ordina(Righe &righe, std::size_t inizio, std::size_t fine);
    const Riga *trova(const QString &chiave) const;

    std::int32_t m_cliente = 0;
    Righe m_proprie; // the rows of the client's own query
    // Every client's rows, client after client, with each client's range.
    std::optional<std::pair<Righe, QHash<std::int32_t, std::pair<std::size_t, std::size_t>>>> m_tutti;
    // The loaded client's rows: a range of m_tutti once every client is loaded, else of m_proprie.
    std::size_t m_inizio = 0;
    std::size_t m_fine = 0;
};

// LeggiLimiti of the limits editor, one row after another of a computation: the latest stored
// date met and whether any stored row was found.
class LeggiLimiti
{
  public:
    LeggiLimiti(dao::Database dati, std::int32_t cliente);
    LimitiMemorizzati operator()(const QString &chiave);
    std::int32_t ultimaImpostazione() const { return m_ultima; }
    bool nonPersonalizzato() const { return m_nonPersonalizzato; }

  private:
    LettoreLimiti m_lettore;
    std::int32_t m_ultima = 0;
    bool m_nonPersonalizzato = true;
};

// The client and the mandates he holds as a screen loaded them: the rows his limits rows are written
// under, by their identities (a code may be given meanwhile to a row made again).
struct GenitoriLimiti {
    long long cliente = 0;
    QHash<QString, long long> mandati; // by upper-case code
};
GenitoriLimiti LeggiGenitoriLimiti(const dao::Database &dati, std::int32_t cliente);

// Writes the rows of one client, all or none: a row found by (client, key) is edited, else added;
// PpData becomes `oggi` and PpOut one blank on every row written. Inside the caller's transaction,
// the client and each mandate a row names must be those of `genitori`, found again: else nothing is
// written and the code of the one missing is returned ("" for the client). Raises dao::Error.
std::optional<QString> ScriviLimitiCliente(const dao::Database &dati, std::int32_t cliente,
                                           const std::vector<std::pair<QString, LimitiMemorizzati>> &righe,
                                           std::int32_t oggi, const GenitoriLimiti &genitori);
// The yield and variance of the client's whole portfolio (the kChiaveTotale row), in one
// transaction: a stored row changes in these two fields alone; a new one gets zero limits, PpOut
// one blank and PpData 0. False, with nothing written, when the client is no longer the record
// `identita` (the rowid the screen loaded him with: deleted, or another made under his code since).
// Raises dao::Error.
bool ScriviRendimentoTotale(const dao::Database &dati, std::int32_t cliente, long long identita,
                            double rendimento, double varianza);
// Every stored row of the client as it is now: what a save of his limits expects to find.
RecordLetto LimitiLettiCliente(const dao::Database &dati, std::int32_t cliente);
// Removes every row of the client while his rows are still those `letti` holds (or already gone),
// the only way they go besides his own deletion; after another
// operator's change it removes nothing and answers Cambiato with the rows it met, and rows made
// under the client's code since those read went (Controllo::sostituito) are not removed either.
RecordLetto::Controllo CancellaLimitiComeLetti(const dao::Database &dati, std::int32_t cliente,
                                               const RecordLetto &letti);
bool ClientePersonalizzato(const dao::Database &dati, std::int32_t cliente);
// The message when the limits read are gone and others stand under the client's code (a deletion
// that removes nothing of them).
QString AvvisoLimitiSostituiti(std::int32_t cliente, bool proprio);
// The question after another operator changed the client's limits since `letti` (or gave him
// limits when `letti` found none), ending with `domanda`.
QString DomandaLimitiCambiati(std::int32_t cliente, const RecordLetto &letti, const QString &domanda,
                              bool proprio);

} // namespace nivaro::personalizzazione
