#pragma once
// The client record screen without its widgets: what each box holds, the boxes filled from the
// current-client record and the record filled from the boxes, the row of Clienti written from the
// record, the next free client code, the pick-list matching and the ring of boxes the arrows walk.
#include "platform/dao/Dao.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>

namespace nivaro::clienti
{

// Txt(0)-Txt(37) hold the record; Txt(38)-Txt(49) are the twelve month boxes.
inline constexpr int kCaselleRecord = 38;
inline constexpr int kCaselleScheda = 50;
inline constexpr int kPrimoMese = 38;
inline constexpr int kUltimaCasella = 49;

// The highest code a new client can take: the codes above are reserved.
inline constexpr std::int32_t kUltimoCodiceNuovo = 999999997;
// The highest code the code box takes (999999999 is the agenda's placeholder client).
inline constexpr std::int32_t kUltimoCodiceDigitato = 999999998;

// The code typed in the code box: 0 for an empty box (a new client), the code when it is a whole
// number of 1..kUltimoCodiceDigitato, nothing for any other text.
std::optional<std::int32_t> CodiceDigitato(const QString &testo);

// Where the screen stands: nothing loaded, a new client under the next free code, a client
// shown (or a new one under a typed code), a client just deleted.
enum class StatoCliente : std::uint8_t { Vuoto = 0, Nuovo = 1, Esistente = 2, Eliminato = 3 };

enum class TipoCampo : std::uint8_t { Maiuscole = 0, Cifre = 1, Decimali = 2 };

// The lookup a box offers with F4 or a double click.
enum class Ricerca : std::uint8_t { Nessuna, Clienti, Lista, Localita, Tabella };

struct CasellaCliente {
    const char *etichetta;
    int lunghezza;
    TipoCampo tipo;
    Ricerca ricerca;
    int lista = -1;           // Lista(n) of a pick-list box
    const char *tabella = ""; // code table of a picker box
};
// The box `i` (0-37).
const CasellaCliente &Casella(int i);

// The entries of the fixed pick list Lista(n), without the empty first line: 0 identity documents,
// 1 nations, 2 subject kinds, 3 short codes.
const QStringList &VociLista(int n);

// The four client code tables of boxes 29-32, in box order.
inline const std::array<QString, 4> kTabelleCliente = {
    QStringLiteral("TabCliRelazioni"), QStringLiteral("TabCliRiconoscimenti"),
    QStringLiteral("TabCliReferenze"), QStringLiteral("TabCliAttivita")};

// What the screen shows of a client beside its month boxes.
struct SchedaCliente {
    std::array<QString, kCaselleRecord> txt;
    bool finto = false;                 // chkFinto
    bool agevolazione = false;          // chkVovovu
    bool chiuso = false;                // chkChiuso
    int posizioneEta = 0;               // cmbEta: 0 the blank entry, 1-26 the ages 50-75
    QString abbinamento;                // LabAbb
    std::array<QString, 4> descrizioni; // lbCliTab(0-3)
};

// The position in cmbEta of a stored retirement age: 0 (rows written elsewhere), 49 and any age
// outside 50-75 show the blank entry.
int PosizioneEta(int eta);
// The age a position stores: 49 for the blank entry.
int EtaDaPosizione(int posizione);

// The boxes of the current-client record (gCodCliente, gCliRagsoc, ...): texts trimmed, dates
// in their day, month and year boxes or empty when 0. `descrizione` gives the description of a
// code of a client code table (empty when unknown).
SchedaCliente
SchedaDalRecord(const std::function<QString(const QString &tabella, const QString &codice)> &descrizione);

// The current-client record from the boxes: each text cut to its field's width, dates from their
// three boxes (0 when they do not make a date), the flags and the age converted; the pairing from
// LabAbb when it is a number. `piano` is the visit plan, 13 characters.
void RecordDallaScheda(const SchedaCliente &scheda, const QString &piano);

// Columns 2 to 35 of the row the recordset is adding or editing, from the current-client record:
// free texts trimmed, or one blank when empty; sex, document type, issue date, visit plan and
// risk profile at their fixed widths; dates and numbers as they are. CliAbbinamento is not written.
void ScriviRigaCliente(dao::Recordset &rs);

// The visit plan of twelve months (January first): "S" for a planned month; with `perSalvare`,
// no month at all gives twelve blanks and "S", otherwise the 13th character is a blank.
QString PianoVisite(const std::array<bool, 12> &mesi, bool perSalvare);

// The code a new client takes: the highest below the reserved codes plus 1, 1 on an empty table;
// nothing when that would pass kUltimoCodiceNuovo. dao::Error when the table cannot be read.
std::optional<std::int32_t> ProssimoCodiceCliente(const dao::Database &dati);

// The entry of a pick list a box's text selects: the first whose first `lunghezza` characters,
// trimmed, equal the trimmed text; else the first beginning with it; -1 for none or an empty text.
int VoceLista(const QStringList &voci, const QString &testo, int lunghezza);

// The box the Down (avanti) or Up arrow reaches from `da`: the next index with 49 wrapping to 1,
// or the previous with 1 and 0 wrapping to 49, skipping every box `raggiungibile` refuses.
int CasellaVicina(int da, bool avanti, const std::function<bool(int)> &raggiungibile);

} // namespace nivaro::clienti
