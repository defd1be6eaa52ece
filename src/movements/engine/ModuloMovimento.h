#pragma once
// The movement form of the entry screen (AggMovCl) and of the maintenance screen (GesMovim), without
// widgets: the texts of boxes 1-17, of the index (ValQuote) and units (NumQuote) boxes, the "Extra"
// tick, the labels the figures fill and the screen state the figures read. The screen binds its
// widgets to these members, runs an operation and then applies what it returns (a message to show,
// a box to focus) and the lock flags (`prodottoAperto`, `indiceAperto`).
//
// Operations: ProdottoMandato (the product of the mandate in box 2), LeggiProdotto (a product code),
// TipoCategoria (category type and product currency), CambioMovimento (a currency's rate at the
// movement date), CalcolaQuote (index and units), CalcolaFee (fee percentage), ControllaMonetaIndice
// (the check of box 14, which CalcolaQuote runs too) and MonetaInesistente.
//
// The two screens are twins; the variant decides where they differ:
//   - TipoCategoria fills the currency boxes of a new movement, and only the blank ones of an existing
//     movement: "existing" is a movement code above 0 (entry) or row mode 2 (maintenance);
//   - a blank box 10 at CalcolaQuote takes the euro code (entry) or the product currency (maintenance);
//   - LeggiProdotto fills box 14 on both, box 10 (not for a loaded row) and box 15 only in maintenance,
//     and maintenance then runs TipoCategoria and CalcolaQuote from ProdottoMandato;
//   - category "S" ticks "Extra" only in maintenance;
//   - CalcolaQuote makes non-numeric boxes numeric before (maintenance) or after (entry) the date test;
//   - the lire code needs no TabNazioni row only on the entry screen;
//   - the amount rate label after loading or the box-10 check reads "( rate )" on the entry screen and
//     bare in maintenance (MostraCambioImporto).
#include "common/Avviso.h"
#include "common/ParametriProgramma.h"
#include "data/RecordLetto.h"
#include "movements/engine/Movimento.h"
#include "platform/dao/Dao.h"
#include "platform/vb/Date.h"

#include <QString>
#include <array>
#include <cstdint>
#include <optional>

namespace nivaro::movimenti
{

// How many days past today a movement may be dated: funds and policies.
struct LimitiData {
    long fondi = 3;
    long polizze = 30;
};

enum class Variante { Inserimento, Manutenzione };

// What an operation leaves to the screen.
struct Esito {
    std::optional<Avviso> avviso; // a box to show (OK only)
    int fuoco = 0;                // the box (1-17) that takes the focus after it; 0 none
    int errore = 0;               // a check that failed without a message: the box at fault (gParametro)
};

class ModuloMovimento
{
  public:
    static constexpr int kCaselle = 17;

    // `cambio` answers the rates; by default the rate table of `dati`.
    ModuloMovimento(Variante variante, dao::Database dati, const ParametriProgramma &parametri, vb::Date oggi,
                    FonteCambi cambio = {});

    Variante variante() const { return m_variante; }
    const dao::Database &dati() const { return m_dati; }
    const ParametriProgramma &parametri() const { return m_parametri; }
    vb::Date oggi() const { return m_oggi; }
    const FonteCambi &cambio() const { return m_cambio; }

    // ---- Boxes and labels ----
    // Txt(1) to Txt(17) as numbered; element 0 is unused. Each starts as one blank.
    std::array<QString, kCaselle + 1> txt;
    QString valQuote;  // price index in the index currency
    QString numQuote;  // units
    bool extra = true; // "Extra" (Check1)
    QString merDes;    // product description
    // The product last looked up, and its row as found: a product missing when the movement is
    // saved was deleted only if it was found, else it never existed.
    QString prodottoLetto;
    long long identitaProdotto = 0;
    QString lbCmb;               // rate of the amount currency (lbCmb, lbCmbMon on the maintenance screen)
    QString lbFee;               // fee percentage
    QString cauDes;              // causal description
    QString modDes;              // modality description
    std::int32_t codCliente = 0; // the client code shown beside the name (LbCcli)
    QString codMandato;          // the mandate taken from the holders list (gCodMandato)

    // ---- Screen state ----
    QString segnoCausale;                        // "+" or "-" of the causal in box 5
    QString tipoCategoria = QStringLiteral(" "); // TabCategorie.Tipo of the product's category
    QString monetaProdotto;                      // maintenance: the current product's currency
    double quote = 0;                            // the units the save stores as MovQuote
    std::int32_t numMovimento = 0;               // entry: the code it was opened on (gNumMovimento)
    // Set by the screens: a save or a deletion touches no row but `numMovimento` (the one shown);
    // another code typed in box 1 that a row already has is refused.
    bool soloCodiceCaricato = false;
    int modoRiga = 0;                    // maintenance: 0 cleared, 1 new, 2 loaded
    std::optional<QString> tipoCaricato; // MovTipo of the row loaded (Ltipo); none when new
    // The real movement's row as loaded (nothing for a new one): a save checks it against the files.
    RecordLetto letto;
    // The boxes as the loaded row filled them (nothing for a new movement): the save's checks look
    // only at the boxes typed or changed since, so that a value another program stored, untouched,
    // never refuses the user's other changes.
    struct CaselleCaricate {
        std::array<QString, kCaselle + 1> txt;
        QString valQuote;
        QString numQuote;
    };
    std::optional<CaselleCaricate> caricate;
    // The row of the mandate in box 2 as its product and payment mode were read into the boxes
    // (`mandatoLetto` names it): the maintenance save writes them back only over that row.
    RecordLetto mandatoLetto;
    QString codiceMandatoLetto;
    // The row of the mandate typed in box 2 as it was when its holders were looked up (the list may
    // be left without a pick, and the mandate is then never read into the boxes): a save that finds
    // it naming another product than the one shown tells another operator's change from a product
    // the mandate simply does not have.
    RecordLetto mandatoDigitato;
    QString codiceMandatoDigitato;
    QString dataAlFuoco, prodottoAlFuoco; // remembered when a box took the focus
    QString valorePrecedente;             // trimmed text of that box (gValorePrecedente)
    bool prodottoAperto = true;           // Txt(4) can be typed
    bool indiceAperto = true;             // Txt(14), Txt(15), ValQuote, NumQuote can be typed

    // A number the program wrote into a box, whole: the box shows it rounded, and while it still
    // shows that text the figures and the save read the whole number, so that a price or an amount
    // nobody touched is stored as it was and units are never worked out from a rounded display.
    struct ValoreMostrato {
        QString testo;
        double valore = 0;
    };
    std::array<std::optional<ValoreMostrato>, kCaselle + 1> mostrati{}; // boxes 11-13 and 15-17
    std::optional<ValoreMostrato> indiceMostrato;                       // ValQuote
    QString quoteMostrate;                                              // NumQuote as `quote` wrote it
    // The date text the index in ValQuote belongs to (blank until one is looked up or loaded): a
    // date moved away from it looks the index up again, whichever box is left.
    QString dataIndice;

    // The index in ValQuote, the number in box `casella` (`letto` is the box's text as read):
    // the whole number the program wrote while the box still shows it.
    double Indice() const;
    double NumeroCasella(int casella, double letto) const;
    // The program writes the index, a box's number, the units.
    void MostraIndice(double valore, const QString &testo);
    void MostraNumero(int casella, double valore, const QString &testo);
    void MostraQuote(double valore, const QString &testo);
    // Forgets what the program wrote (a cleared screen).
    void DimenticaMostrati();
    // The date boxes hold a date other than the one of the index shown.
    bool DataDiversaDaIndice() const;

    // Reads the row of the mandate in box 2 as the boxes are filled from it.
    void LeggiMandato();

    // Box `indice` took the focus: remembers the date text, the product and the box's trimmed text.
    void EntraCampo(int indice);

    // The date of boxes 7-9, each trimmed, as day "/" month "/" year; its day, nullopt when it is no date.
    QString TestoData() const;
    std::optional<long> Data() const;
    // The date the checks and lookups use: the typed one, or today when it is none.
    vb::Date DataControllo() const;
    bool movimentoEsistente() const;
    bool categoriaS() const { return tipoCategoria == QLatin1String("S"); }

    // ---- Figures ----
    Esito ProdottoMandato();
    // True when the code is blank or no product has it (as the screens name it).
    bool LeggiProdotto(const QString &codice);
    void TipoCategoria();
    double CambioMovimento(const QString &moneta, bool mostra);
    Esito CalcolaQuote();
    void CalcolaFee();
    // The check of box 14: 0 when it passes, else 14.
    int ControllaMonetaIndice();
    bool MonetaInesistente(const QString &codice) const;
    // The amount rate label after a movement is loaded or box 10 is checked.
    void MostraCambioImporto(double cambio);

  private:
    void normalizza();
    QString monetaPredefinita() const;

    Variante m_variante;
    dao::Database m_dati;
    ParametriProgramma m_parametri;
    vb::Date m_oggi;
    FonteCambi m_cambio;
};

} // namespace nivaro::movimenti
