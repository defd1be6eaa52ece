#pragma once
// The index variation list: each listed product's price at two dates, the days the prices really
// come from, the change in per cent, the order of the list, the widths of its first columns and
// the colours of its rows and cells. The list lives in the work table WVarIndici.
#include "common/ParametriProgramma.h"
#include "platform/dao/Dao.h"

#include <QString>
#include <array>
#include <optional>
#include <span>

namespace nivaro
{

// What the screen asks for; the list type is slot 10 of the statement types.
struct RichiestaVariazioni {
    bool chiusi = false;         // "Chiusi": closed products, otherwise the active ones
    bool valuta = false;         // "Valuta": only products not in euro
    std::optional<long> dal, al; // the days the date boxes form; none when they form no date
};

struct EsitoVariazioni {
    bool mostra = false; // the values are in place: the grid is shown
    QString errore;      // for a box titled "ERRORE" with an OK button; empty when all went well
    // The days of this computation, which the date colours compare with. A start that the
    // boxes do not form is 01/01/1900; `al` is none when the end boxes form no date.
    long dal = 0;
    std::optional<long> al;
    int lunghezzaCodice = 2, lunghezzaDescrizione = 20, lunghezzaCategoria = 20;
    std::array<int, 3> larghezze{}; // twips of the code, description and category columns
};

// Empties and refills WVarIndici and computes each row. `db` is the work database (it reaches
// every table), `indici` the shared table recordset of Indici in the same workspace. Everything
// happens in one transaction: a failure leaves the previous list as it was and is reported.
EsitoVariazioni CaricaVariazioni(const dao::Database &db, dao::Recordset &indici, const ParametriProgramma &p,
                                 const RichiestaVariazioni &richiesta);

// The width of the code (no cap), description (3800) or category (3500) column.
int LarghezzaColonnaVariazioni(int lunghezza, int tetto = 0);
// The grid's left edge, a margin and the widths of its visible columns.
int LarghezzaElencoVariazioni(int sinistra, std::span<const int> larghezzeVisibili);

// The latest day not after today on which a product has a price; today when there is none.
long UltimaDataIndici(const dao::Database &db, long oggi);

// The sortable fields, by grid column 0 to 8.
const std::array<QString, 9> &CampiOrdineVariazioni();
// The statement that reads the list in the order of `campo` (ascending when `verso` is 1); none
// for a field that is not one of the sortable ones.
std::optional<QString> OrdinaVariazioni(const QString &campo, int verso);

// Colours as the grid takes them (0x00BBGGRR).
inline constexpr long kColoreNonIndicizzato = 0x0000C00C;
inline constexpr long kColoreChiuso = 0x00C000C0;
inline constexpr long kColoreNero = 0x00000000;
inline constexpr long kColoreAumento = 0x00008000;
inline constexpr long kColoreCalo = 0x000000FF;
inline constexpr long kColoreAltraData = 0x000040C0;
inline constexpr long kColoreColonneFisse = 0x00F2F5FD;

// What a rule asks of the text of a row or cell: nothing, a colour, or hidden (the text takes
// the cell's background colour).
struct StileVariazione {
    enum class Tipo { Invariato, Colore, Nascosto };
    Tipo tipo = Tipo::Invariato;
    long colore = 0;
    bool operator==(const StileVariazione &) const = default;
};

// The texts of a row as the grid shows them, columns 0 to 11.
using RigaVariazione = std::array<QString, 12>;

StileVariazione StileRigaVariazione(const RigaVariazione &riga);
// Columns 3 to 8; the others are left unchanged. `dal` and `al` are the days of the last
// computation, not what the boxes hold now.
StileVariazione StileCellaVariazione(int colonna, const RigaVariazione &riga, const QString &codEuro,
                                     long dal, long al);

} // namespace nivaro
