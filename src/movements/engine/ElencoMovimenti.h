#pragma once
// The movement list of one mandate, as a caller extracted its movements into a movement work table:
// the query in the order the user picked, and for every row, in list order, the running totals, the
// average cost of a unit after the row, the row's present value, plus/minus and difference in per
// cent, and the cells the grid shows; at the end the five summary texts.
//
//   ClausolaOrdineElenco  the ORDER BY of a heading and a mouse button (none for the other columns)
//   QueryElenco           the statement over a work table, the mandate bound as ?1
//   FigureElenco          the figures of rows already read: a pure function of the rows in list order
//   RiempiElencoMovimenti the mandate's header, the query, the 1000-row question and the figures
//   TestiBarraStato       the status bar's five panels from the summary texts
#include "common/Avviso.h"
#include "common/ParametriProgramma.h"
#include "platform/dao/Dao.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace nivaro::movimenti
{

// The list's columns, in grid order.
enum class ColonnaElenco : int {
    Prg,
    Codice,
    Tipo,
    Data,
    Causale,
    Segno,
    Importo,
    CostoMedio,
    Indice,
    Quote,
    Cambio,
    ValoreAttuale,
    PlusMinus,
    DiffPerc,
    Spese,
    Commissioni,
    ImportoMoneta,
    Conta
};
inline constexpr int kColonneElenco = int(ColonnaElenco::Conta);

// Mouse buttons of a heading click, as the list keeps them.
inline constexpr int kBottoneSinistro = 1;
inline constexpr int kBottoneDestro = 2;
inline constexpr int kBottoneCentrale = 4;

// The ORDER BY text of a sort column and button; nullopt for a column the list does not sort by.
std::optional<QString> ClausolaOrdineElenco(int colonna, int bottone);
// The statement over the work table (one of TabelleMovimentiLavoro(), checked), mandate bound as ?1.
QString QueryElenco(const QString &tabella, int colonna, int bottone);

// One movement as the query reads it; empty fields read 0 or "".
struct MovimentoElenco {
    std::int32_t codice = 0;              // MovCodice
    QString tipoMovimento;                // MovTipo
    std::optional<double> data;           // MovData
    QString causale;                      // CauDescrizione
    QString tipoCausale;                  // TabCausali.Tipo
    QString segno;                        // TabCausali.Segno
    double importo = 0;                   // A: MovImporto
    double spese = 0;                     // F: MovSpese
    double commissioni = 0;               // C: MovCommissioni
    double quote = 0;                     // Q: MovQuote
    double indiceMon = 0;                 // I: MovIndiceMon
    double indiceCmb = 0;                 // MovIndiceCmb
    double importoMon = 0;                // MovImportoMon
    double indice = 0;                    // MovIndice (1: a product valued at 1)
    double perc1 = 0;                     // MovPerc1
    double perc2 = 0;                     // MovPerc2
    QString moneta = QStringLiteral(" "); // TabProdotti.Moneta, one blank when empty
    QString descrizioneProdotto;          // MerDescrizione
};

// What the first row of a fill sets, kept until a later fill reads a first row.
struct ValutaElenco {
    QString moneta;         // the product's currency
    bool fuoriEuro = false; // none of the lire, the euro and "HEU"
    double cambio = 0;      // units of the currency for one euro; 0: no conversion
    QString descrizione;    // the product's description
    double indice = 0;      // the product's index at the valuation date, in its currency
    double indiceEuro = 0;  // the same in euro
    bool letta = false;     // a fill has read a first row
};

// The choices of the calling screen and the settings the figures depend on.
struct OpzioniElenco {
    bool lordo = false;        // gLordo not 0: the gross view
    QString nettoLordo;        // gNettoLordo: "N" nets the plus/minus
    bool movPosizione = false; // gMovPosizione: the average cost over the units bought
    QString codEuro = QStringLiteral("EUR");
    QString codLire = QStringLiteral("LIT");
    QString codBase = QStringLiteral("EUR"); // the display currency
    double cambioLire = 1936.27;
    QString formatoImporto = QStringLiteral("#,###,###,##0.00");
};
OpzioniElenco OpzioniDi(const ParametriProgramma &parametri, bool lordo, const QString &nettoLordo);

// A listed row: what was read, its figures and its cells.
struct RigaElenco {
    MovimentoElenco movimento;
    double costoMedio = 0;            // after this row, in list order
    float commissionePercentuale = 0; // column 15's addition to MovCommissioni
    double valoreAttuale = 0;         // in euro
    double plusMinus = 0;
    std::optional<double> diffPerc; // none when MovImporto is 0
    bool indiceUno = false;         // MovIndice 1: "=" in the figure cells
    // The cells joined by tabs, as the grid takes a row: one block per row, not one per cell.
    QString testo;
    std::array<std::uint16_t, kColonneElenco + 1> inizi{}; // where each cell begins in testo
    QStringView cella(ColonnaElenco c) const
    {
        const auto i = std::size_t(c);
        return QStringView(testo).mid(inizi[i], inizi[i + 1] - inizi[i] - 1);
    }
};

struct TotaliElenco {
    double quoteDetenute = 0;
    double quoteAcquistate = 0;
    double costoMoneta = 0; // in the product's currency
    double versamentiLordi = 0;
    double versamentiNetti = 0;
    double prelieviLordi = 0;
    double prelieviNetti = 0;
    double investito = 0;
    double spese = 0;
    double commissioni = 0;
    double costoMedio = 0; // after the last row
};

struct RiepilogoElenco {
    QString conteggio;
    QString investito;
    QString saldo;
    QString costoMedio;
    QString quote;
};

struct FigureElencoRisultato {
    std::vector<RigaElenco> righe;
    TotaliElenco totali;
    RiepilogoElenco riepilogo;
    double valore = 0; // index × units held, in the product's currency
};

// The figures of rows in list order, with the currency values of the fill.
FigureElencoRisultato FigureElenco(std::vector<MovimentoElenco> movimenti, const ValutaElenco &valuta,
                                   const OpzioniElenco &opzioni);

struct RichiestaElenco {
    QString tabella;          // one of TabelleMovimentiLavoro()
    QString mandato;          // taken whole, trimmed
    long dataValutazione = 0; // a day serial (never 0: the caller puts today)
    int colonnaOrdine = int(ColonnaElenco::Data);
    int bottoneOrdine = kBottoneSinistro;
    int decimali = 2;              // gDecimali, for the index lookup
    ValutaElenco valutaPrecedente; // what the last fill read
};

// The mandate's header: empty texts when it is not in Mandati.
struct TestataMandato {
    QString contraente;
    QString assicurato;
    QString prodotto;
};
TestataMandato LeggiTestataMandato(const dao::Database &dati, const QString &mandato);

struct ElencoMovimenti {
    TestataMandato testata;
    ValutaElenco valuta;
    FigureElencoRisultato figure;
    bool interrotto = false; // No at the 1000-row question
};

// The 1000-row question of a work table after n rows.
Avviso DomandaContinua(const QString &tabella, long long conteggio);

// The whole fill on the operational database (the work tables are reached through it). Before the
// 1000th, 2000th, ... row `chiedi` is asked DomandaContinua; any answer but Yes ends the reading
// without that row. Database errors (a missing or mis-shaped work table) reach the caller.
ElencoMovimenti RiempiElencoMovimenti(const dao::Database &dati, const RichiestaElenco &richiesta,
                                      const OpzioniElenco &opzioni, const Chiedi &chiedi);

// The status bar: panels 1 to 5, and whether panel 5 shows (the index is not 1).
struct BarraStatoElenco {
    std::array<QString, 5> pannelli;
    bool quoteVisibili = true;
};
BarraStatoElenco TestiBarraStato(const RiepilogoElenco &riepilogo, const ValutaElenco &valuta,
                                 const OpzioniElenco &opzioni, bool massimizzata);

} // namespace nivaro::movimenti
