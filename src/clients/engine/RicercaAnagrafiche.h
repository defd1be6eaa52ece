#pragma once
// The client search by criteria behind the client search screen: the statement from the typed
// criteria (every text bound, typed wildcards keeping their meaning), its rows as the grid's twenty
// columns, the header click that changes the sort, and the cleaning of names for labels.
#include "platform/dao/Database.h"
#include "platform/dao/Types.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace nivaro::clienti
{

// Criterion boxes 1 to 12, by their index.
enum CriterioRicerca {
    kCritPartitaIva = 1,
    kCritCodiceFiscale,
    kCritNome,
    kCritCap,
    kCritProvincia,
    kCritNazione,
    kCritSesso,
    kCritTelefono,
    kCritAttivita,
    kCritRelazioni,
    kCritReferenze,
    kCritRiconoscimenti,
};
constexpr int kCriteriTesto = 12;
constexpr int kColonneRicerca = 20;

struct CriteriAnagrafiche {
    std::array<QString, kCriteriTesto + 1> testi; // [1..12] as typed; [0] unused
    int mese = 0;                                 // 1-12 the visit month chosen, 0 none
    QString azione;                               // intervention code, blank for none
    bool abbinati = false;
    bool gruppi = false;
    bool chiusi = false;

    bool operator==(const CriteriAnagrafiche &) const = default;
};

struct OrdineAnagrafiche {
    int colonna = 0; // 0-18
    bool discendente = false;
};

struct Istruzione {
    QString sql;
    dao::Params params;
};

// SELECT Clienti.* with the criteria and the ORDER BY of the sort.
Istruzione ComponiRicerca(const CriteriAnagrafiche &criteri, OrdineAnagrafiche ordine);
// The ORDER BY part of a statement of ComponiRicerca (from " ORDER " to the end).
QString ParteOrdine(const QString &sql);
// A LIKE pattern (with ESCAPE '\') that matches the text literally as a prefix.
QString ModelloPrefisso(const QString &testo);

struct EsitoAnagrafiche {
    std::vector<std::array<QString, kColonneRicerca>> righe;
    std::vector<std::int32_t> codici;
    bool riuscita = true;
    QString errore;
};

EsitoAnagrafiche EseguiRicerca(const dao::Database &db, const Istruzione &istruzione);

// The column a header click at `x` falls on, from the left edges of columns 1 to 19 (twips); none
// when it is within 50 twips of a border, left of column 1 or on the last column.
std::optional<int> ColonnaOrdine(const std::vector<int> &bordiSinistri, int x);

// The name a label carries: trailing "*" and "=" dropped, then trailing digits, trimming between.
QString PulisciNome(const QString &ragsoc);

struct ClienteEtichetta {
    std::int32_t codice = 0;
    QString ragsoc;
    QString indirizzo;
};
struct Etichetta {
    std::size_t cliente = 0; // index into the clients given
    QString nome;            // the cleaned name
};
// One label per cleaned name and address, the clients taken in order: a client gets none when a
// label already made has a name beginning with his cleaned name (letter case counts) and the same
// trimmed address; the labels made are walked in name order from his name on, as far as their
// names begin with it.
std::vector<Etichetta> ScegliEtichette(const std::vector<ClienteEtichetta> &clienti);

} // namespace nivaro::clienti
