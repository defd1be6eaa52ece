#pragma once
// The writers of the product detail: saving a product (with its order row and currency in the
// price-index table), duplicating its split and placement, and deleting it with its mandates.
#include "common/ParametriProgramma.h"
#include "data/CancellaMandati.h"
#include "data/RecordLetto.h"
#include "platform/dao/Dao.h"
#include "products/engine/Prodotto.h"

#include <QString>
#include <optional>
#include <utility>
#include <vector>

namespace nivaro
{

// Where a duplicated product was placed in the balance export's sheet (TabProdExpo).
struct Collocazione {
    enum class Esito {
        Aggiunta,     // a row was added at `riga`
        GiaCollocata, // the code has a row already: nothing done
        RigheFinite,  // the next row would pass 255, the highest a row number holds: nothing done
        CodiceLungo,  // the code is longer than the table's code: nothing done
    };
    Esito esito = Esito::GiaCollocata;
    int riga = 0;
    // What the user is told when the product could not be placed; empty otherwise.
    QString messaggio() const;
};

// Places a product: nothing when its code has a row already; else row 201 when the highest row is
// below 200, otherwise the highest row plus 1.
Collocazione AggiungiProdExpo(const dao::Database &dati, const QString &codice);

// Copies the split rows of `da` to `a`; a row `a` already has for the same category takes the
// copied percentage. Returns the rows copied.
int CopiaRipartizione(const dao::Database &dati, const QString &da, const QString &a);

// A split holds one row per category, as the unique key of the stored rows keeps it: a category
// repeated among `righe` (category, percentage) raises that key's refusal (dao::Error, DuplicateKey).
void CategorieUniche(const std::vector<std::pair<dao::Value, dao::Value>> &righe);

struct OpzioniSalvataggio {
    QString duplicatoDa; // the product duplicated; empty when this is not a duplication
    // Off when the split table could not be opened, or when `ripartizione` holds the whole split.
    bool copiaRipartizione = true;
    bool collocazione = true; // off when the placement table could not be opened
    RecordLetto letto{};      // the product's row as the detail loaded it; nothing for a new one
    // The split rows (category, percentage) the detail holds for a product not stored before (a new
    // one, or a duplicate): stored with it; a repeated category refuses the whole save.
    std::vector<std::pair<dao::Value, dao::Value>> ripartizione{};
    // `ripartizione` is the whole split shown: a save over a product stored meanwhile (the user said
    // to write anyway) stores it in place of that product's split, not merged with it.
    bool ripartizioneIntera = false;
};

struct EsitoSalvataggioProdotto {
    QString rifiuto;                          // why nothing was written; empty when the product was saved
    bool nuovo = false;                       // the row was added
    bool rigaOrdine = false;                  // an order row was added to Indici
    int righeCopiate = 0;                     // split rows copied by a duplication
    std::optional<Collocazione> collocazione; // a duplication's placement
    // Not Invariato: the row is no longer the one read, and nothing was written; `attuale` is the
    // row met, to confirm an overwrite against.
    RecordLetto::Stato conflitto = RecordLetto::Stato::Invariato;
    RecordLetto attuale;
    bool proprio = false; // the conflict is this process's own write: the user's, through another screen
};

// The code under which a new product is stored: a numeric code with zeros in front up to four
// digits, the form the movement entry and the price screen look codes up in ("99" is "0099").
QString CodiceProdottoNuovo(const QString &codice);

// Saves the product in one transaction: the TabProdotti row (added or edited; Moneta the euro code
// when blank, Gruppo a blank when empty), for a duplication the split copy and the placement, and,
// when its prices are kept by date (NoIndici 0), its order row when missing and the currency of
// all its Indici rows. `indici` is a table recordset of Indici in the same workspace. A product
// without a category is refused; a code not yet stored is stored as CodiceProdottoNuovo gives it (a
// duplicate onto a stored code is refused); a row changed or deleted by another operator since
// `opzioni.letto` was read writes nothing and says so; a failure rolls everything back and reaches
// the caller.
EsitoSalvataggioProdotto SalvaProdotto(const dao::Database &dati, dao::Recordset &indici,
                                       const Prodotto &prodotto, const ParametriProgramma &parametri,
                                       const OpzioniSalvataggio &opzioni = {});

struct EsitoCancellazione {
    bool trovato = false; // the product existed (nothing is deleted otherwise)
    ContoMandati mandati; // mandates and movements deleted with it
    long long righeRipartizione = 0;
    bool rigaOrdine = false; // its order row was deleted from Indici
    // What the question counted is no longer so: nothing deleted, `mandati` holds the count now.
    bool cambiato = false;
};

// What deleting the product would take with it, for the question asked first.
ContoMandati ContaCancellazioneProdotto(const dao::Database &dati, const QString &codice);

// Deletes the product in one transaction over the operational and price-index files: the
// movements (of every company's table), holders, plan rows, coupons and rows of its mandates, its
// split rows, default limits and export placement, its row and, when its prices are kept by date,
// its order row. Dated prices stay: the price file is shared by operators whose books may still
// hold the product. A failure leaves every table as it was and reaches the caller. With `contati`
// (what the question asked about counted) the transaction counts again and deletes nothing when
// the count, or the mandates counted and their holders, differ. With `identita` (the product's row
// as the screen loaded it, RecordLetto::identita) only that row is the product: one made again
// under its code is not found, and nothing is deleted.
EsitoCancellazione CancellaProdotto(const dao::Database &dati, dao::Recordset &indici, const QString &codice,
                                    const std::optional<ContoMandati> &contati = std::nullopt,
                                    long long identita = 0);

} // namespace nivaro
