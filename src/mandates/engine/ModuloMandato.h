#pragma once
// The mandate detail as values, without widgets: boxes 1 to 84, the combos (items with their
// item data and the selected index), the two ticks. The detail screen binds its widgets to it;
// the save, the product data copy and the loaders of the route, kind and plan lists work on it.
#include "data/RecordLetto.h"
#include "platform/dao/Database.h"

#include <QString>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <vector>

namespace nivaro
{

// A combo as the form holds it.
struct ComboModulo {
    struct Voce {
        QString testo;
        long long dato = 0;
    };
    std::vector<Voce> voci;
    int indice = -1; // -1: nothing selected

    void svuota()
    {
        voci.clear();
        indice = -1;
    }
    void aggiungi(const QString &testo, long long dato = 0) { voci.push_back({testo, dato}); }
    // The item data of the selection; the index itself (-1) when nothing is selected.
    long long datoSelezionato() const;
    QString testoSelezionato() const;    // empty when nothing is selected
    int trovaDato(long long dato) const; // the first item with that data, or -1
    // Selects the index when the list has it; otherwise nothing changes. True when selected.
    bool seleziona(long long indice);
};

class ModuloMandato
{
  public:
    static constexpr int kCaselle = 84;
    static constexpr int kRighePac = 10;
    static constexpr int kTipoPac = 3;    // the mandate-type kind of a periodic plan
    static constexpr int kTipoTitolo = 1; // the kind of a security with coupons

    // The unit and state combos filled as the screen lists them, item 0 selected.
    ModuloMandato();

    QString mandato;        // the trimmed mandate code
    QString ultimoProdotto; // the product code the data copy reads
    // Its row as the look-up found it: a product missing at the save was deleted only if found.
    long long identitaUltimoProdotto = 0;
    // The mandate's row and plan rows as the screen loaded them: the save checks them against the
    // files, so that another operator's change or deletion is not written over unseen.
    RecordLetto letto;
    RecordLetto pianoLetto;
    // The row of the holder shown as the screen loaded it (0: none), which the save writes under.
    long long identitaCliente = 0;
    // The linked holder box 2 showed with his name, and his row as shown (0: none).
    std::int32_t marriageMostrato = 0;
    long long identitaMarriage = 0;
    // The holder row of the client shown, which the save writes, and every holder row of the
    // mandate, whose count chose between deleting the mandate and unlinking the client.
    RecordLetto intestatarioLetto;
    RecordLetto intestatariLetti;

    QString &txt(int i) { return m_txt.at(static_cast<std::size_t>(i)); }
    const QString &txt(int i) const { return m_txt.at(static_cast<std::size_t>(i)); }

    // The boxes as the stored row filled them (nothing for a new mandate): the save's checks look
    // only at the boxes typed or changed since, so that what another program stored, untouched,
    // never refuses the user's other changes.
    std::optional<std::array<QString, kCaselle + 1>> caricate;
    void ricordaCaricate() { caricate = m_txt; }
    // Whether the user typed or changed any of `caselle` since the row filled them (always for a
    // new mandate).
    bool cambiata(std::initializer_list<int> caselle) const
    {
        if (!caricate) return true;
        for (int i : caselle)
            if (m_txt.at(std::size_t(i)).trimmed() != caricate->at(std::size_t(i)).trimmed()) return true;
        return false;
    }

    // The boxes of plan row r.
    static int casellaImporto(int r) { return 5 * r + 33; }
    static int casellaPeriodo(int r) { return 5 * r + 34; }
    static int casellaGiorno(int r) { return 5 * r + 35; }

    ComboModulo tipoMand; // cmbTipoMand: a blank item with data -1, then the mandate types by kind
    ComboModulo periodo;  // cmbPeriodo: " ", "giorni", "mesi", "anni"
    ComboModulo stato;    // cmbStato
    ComboModulo percorso; // cmbPercor
    std::array<ComboModulo, kRighePac> tipoPac; // cmbTipo(r): " " (data 0), then the kinds by code
    std::array<ComboModulo, kRighePac> pac;     // cmbPac(r): " ", "giorni", "mesi", "anno"
    bool chiuso = false;
    bool das = false;
    bool creaCedoleVisibile = false; // "Crea Cedole" is shown

    // The description each plan row last selected by description.
    std::array<QString, kRighePac> tipoPacRicordato;
    // A stored kind that TabTipiPac does not hold, listed in its row as an extra item; 0: none.
    std::array<long long, kRighePac> tipoPacSenzaTabella{};

  private:
    std::array<QString, kCaselle + 1> m_txt; // index 0 unused
};

// The number in a box as the locale reads it ("1.250,00" is 1250); 0 for blank or no number.
double NumeroCasella(const QString &testo);

// ---- Saving ----

struct EsitoSalvaMandato {
    enum class Stato {
        Salvato,
        TipoMancante,     // nothing written: the type combo takes the focus
        ProdottoMancante, // nothing written: a product the book does not hold, its box's message
        PrelievoMancante, // nothing written: a plan row's kind the book no longer holds
        Errore,           // stopped at the failing write: the caller rolls back
    };
    Stato stato = Stato::Salvato;
    QString messaggio;
    long long identita = 0; // Salvato: the mandate's row as written
};

// Writes the plan rows and then the Mandati row of the form's mandate, all or nothing (a savepoint
// inside the caller's transaction). Row r of the plan is stored as PacIndice r; a row whose kind is blank
// loses its stored row; rows are never renumbered. The type follows the plan and the coupons first (a
// complete plan row selects the periodic plan, a visible "Crea Cedole" the security, which wins);
// a save left on the blank type item is refused before anything is written. ManFrazionamento is
// never written. The first failing write stops the save.
[[nodiscard]] EsitoSalvaMandato SalvaMandato(ModuloMandato &m, const dao::Database &dati);

// ---- Product data, lists and counts ----

// Copies the data of the form's last product into the boxes when the emission-day text is blank;
// a product code TabProdotti lacks changes nothing. With SoloVuote only the boxes that hold nothing
// (a blank text, a 0, a date with no day) take the product's value: a stored mandate keeps its own.
enum class CopiaProdotto { Tutto, SoloVuote };
void CopiaDatiProdotto(ModuloMandato &m, const dao::Database &dati, const QString &giornoEmissione,
                       CopiaProdotto modo = CopiaProdotto::Tutto);

// Refills the route combo: a blank item, then every route code. No route is selected.
void CaricaPercorsi(ModuloMandato &m, const dao::Database &dati);
// Refills the ten kind combos: " " (data 0), then every kind's description with its code; a stored
// kind missing from the table keeps its extra item. Nothing is selected.
void CaricaTipiPac(ModuloMandato &m, const dao::Database &dati);
// Selects in row r the first kind whose trimmed text is the trimmed description (none: no
// selection) and remembers the description.
void SelezionaTipoPac(ModuloMandato &m, int r, const QString &descrizione);
// After the kind editor: refills the kinds and selects again in every row the kind it last
// selected by description (a stored kind the editor has now described, by its code).
void RicaricaTipiPac(ModuloMandato &m, const dao::Database &dati);
// Loads the stored plan rows into their rows of the panel.
void CaricaPac(ModuloMandato &m, const dao::Database &dati);

// The holder rows of the mandate.
int ContaCointestatari(const dao::Database &dati, const QString &mandato);
// 1 when the movements table (one of the movements tables) holds a movement of the mandate, else
// 0. A failing query raises dao::Error: it is not an answer.
int EsistonoMovimenti(const dao::Database &dati, const QString &tabMovimenti, const QString &mandato);

} // namespace nivaro
