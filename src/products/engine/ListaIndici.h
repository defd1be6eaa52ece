#pragma once
// The product list of the price-index screen: which products it lists with the screen's filters,
// in which order, read into the price sheet, and the widths the list gives the screen. The
// filters' values reach the query as bound parameters; the order field comes from a fixed list.
#include "platform/dao/Database.h"
#include "products/engine/RigheIndici.h"

#include <QString>

namespace nivaro
{

enum class StatoListaIndici { Attivi, Chiusi, Svincolati };
// The fields a header press may order by: the custom order (the order row's position), the code,
// the description and the currency.
enum class CampoOrdineIndici { Posizione, Codice, Descrizione, Moneta };

struct FiltriListaIndici {
    int modo = kModoDatato;
    StatoListaIndici stato = StatoListaIndici::Attivi;
    bool euro = true;        // chkValuta(0)
    bool valuta = false;     // chkValuta(1)
    bool dittaAltre = true;  // chkDitta(0): products of other companies than "A"
    bool dittaA = true;      // chkDitta(1): products of company "A"
    bool profiloRud = false; // the company filter exists only for this profile
    QString codEuro;
    CampoOrdineIndici campo = CampoOrdineIndici::Posizione;
    bool crescente = true;
};

struct QueryIndici {
    QString sql;
    dao::Params params;
};
QueryIndici QueryListaIndici(const FiltriListaIndici &filtri);

// The lengths of the longest code (at least 2) and description (at least 20) listed.
struct LunghezzeLista {
    int codice = 2;
    int descrizione = 20;
};
// Empties `righe` and fills it from the query (codes and descriptions trimmed, the product's
// currency or the euro code, the type letter: the category's type, "N" when blank, "S" for a
// product without prices, "C" for a closed one). A failed query reaches the caller.
LunghezzeLista CaricaListaIndici(const dao::Database &work, const FiltriListaIndici &filtri,
                                 RigheIndici &righe);

// A list column's width in twips for a text of that length.
inline long LarghezzaTesto(int lunghezza)
{
    return 110L * lunghezza + 70;
}
// The screen's widths in twips: `fisse` the widths of the visible columns among "COD." to "DATA",
// `variazione` those of "VAR %", "VALORE ORIG." and "DEL".
struct LarghezzeSchermo {
    long larga = 0;
    long stretta = 0;
    long bloccata = 0;
};
LarghezzeSchermo CalcolaLarghezze(long sinistraGriglia, long fisse, long variazione, bool conVariazione);

// The lowest height of the screen, in twips.
inline constexpr long kAltezzaMinimaIndici = 6810;

} // namespace nivaro
