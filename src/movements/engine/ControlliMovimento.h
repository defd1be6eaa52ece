#pragma once
// The box checks of the two movement screens, their holder lists and the loading of a movement into
// the form, without widgets. A check runs when a box is left: it completes the box (zeros on the
// left, descriptions, the causal sign, the currencies and rates), and gives back the error number
// (the box at fault), the date question to ask, or that the holders list is to be shown. The
// screen shows the message of the number (MessaggioErrore) and moves the focus.
//
// Where the twins differ, the form's variant decides:
//   - the entry screen checks boxes 2, 4, 5, 7-11 and 14; maintenance also 1 (the movement is found
//     and loaded), 3 (the client's mandates) and 6 (the modality);
//   - a blank causal is an error on the entry screen only;
//   - a single mandate found in box 2 sends the focus on (box 4 or 3) in maintenance only;
//   - CercaIntestatari with a blank mandate lists every holder on the entry screen, the client's
//     mandates in maintenance (nothing without a client).
#include "movements/engine/ModuloMovimento.h"
#include "movements/engine/Movimento.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace nivaro::movimenti
{

// How many days after today a movement date may lie: funds and, for the products of the policy
// lists, policies.
// A setting's text as a limit: 0, blank or no number gives the default, above the cap the cap; a
// negative value stays.
long LimiteGiorni(const QString &valore, long predefinito, long tetto);
// GGFONDI (default 3, cap 10) and GGPOLIZZE (default 30, cap 45).
LimitiData LimitiDaImpostazioni(const QString &ggFondi, const QString &ggPolizze);

// The errors of the index box (ValQuote) and of the units box (NumQuote), after the seventeen.
constexpr int kErroreValQuote = 18;
constexpr int kErroreNumQuote = 19;

// The range of a number box: fees (12) and commissions (13) a sum of money that, on a causal that
// takes them off, the amount covers; the index rate (15) from 0,0001 to 1.000.000; the two
// percentages (16, 17) from 0 to 100; the index (kErroreValQuote) from 0,0001 to 1.000.000.000;
// the units (kErroreNumQuote) up to 10.000.000.000 either way. A blank box (or 0 in the rate and
// index boxes: none) passes. The box's number, or 0 when it passes.
int ControllaNumero(const ModuloMovimento &modulo, int casella);

// The checks a save repeats whatever box was left last: the movement date within its window
// (error 9), an amount currency the currency table knows (error 10), an amount that is a number
// of a size money can have (error 11), then the ranges of ControllaNumero and the units the save
// stores; 0 when all pass. A movement loaded (`caricate`) has only the boxes typed or changed since
// checked: what its row held stays as it was.
int ControlliConferma(const ModuloMovimento &modulo, const LimitiData &limiti);
// A product whose code followed by "|" occurs in vitariv followed by rasbank.
bool ProdottoPolizza(const ParametriProgramma &parametri, const QString &prodotto);

// One row of the holders list.
struct Intestatario {
    QString mandato;          // CoMandato, whole
    std::int32_t cliente = 0; // CoCliente
    QString nome;             // the client's name ("???" for a code without a client), trimmed
};
struct Intestatari {
    std::vector<Intestatario> righe; // in the list's order
    int mandati = 0;                 // distinct mandates among them
};

// The holders of the mandates that begin with `testo` (the holders that are `cliente` when it is
// above 0); with a blank text see the variants above.
Intestatari CercaIntestatari(const dao::Database &dati, Variante variante, const QString &testo,
                             std::int32_t cliente);
// A client found by name, for the maintenance screen's client box.
struct ClienteTrovato {
    std::int32_t codice = 0;
    QString nome;
};
// The mandates of those clients: all of them when `testoMandato` is blank, else only `mandato`.
Intestatari MandatiCliente(const dao::Database &dati, const std::vector<ClienteTrovato> &clienti,
                           const QString &testoMandato, const QString &mandato);
// The text of a list row: the mandate cut or padded to `lunghezzaMandato`, a blank, the client code
// right-aligned in `larghezzaCodice`, the name padded to 35. The list shows it; a pick reads the row.
QString TestoIntestatario(const Intestatario &riga, int lunghezzaMandato, int larghezzaCodice);

// The message of a field error; "" for a number without one.
QString MessaggioErrore(int numero);

struct EsitoControllo {
    int errore = 0;                // the box at fault (9 sends the focus to the day box)
    std::optional<Avviso> domanda; // a date question: Yes goes on to box 10, No back to box 7
    bool lista = false;            // several mandates: the list shows them and takes the focus
    int fuoco = 0;                 // after a pass, the box that takes the focus; 0 the screen's way
    bool nuovo = false;            // maintenance, box 1: a new movement
    bool caricato = false;         // maintenance, box 1: a movement was loaded
    std::optional<Avviso> avviso;  // a figure's message (missing prices)
};

// The movement of `codice` in `tabella` (a movements table or a movement work table); nothing when
// the table has no such row.
std::optional<Movimento> LeggiMovimentoCodice(const dao::Database &db, const QString &tabella,
                                              std::int32_t codice);

class ControlliMovimento
{
  public:
    // `tabellaMovimenti` is the active movements table (the maintenance box 1 reads it).
    ControlliMovimento(ModuloMovimento &modulo, LimitiData limiti, QString tabellaMovimenti);

    // Maintenance, box 3: the clients whose name begins with a text, closed ones included.
    using CercaClienti = std::function<std::vector<ClienteTrovato>(const QString &nome)>;
    void impostaCercaClienti(CercaClienti cerca) { m_cercaClienti = std::move(cerca); }

    EsitoControllo ControllaCampo(int casella);
    // Whether the date the boxes hold is one the year box's check lets pass.
    bool DataNellaFinestra() const;

    // The holders list as the last search left it.
    const Intestatari &intestatari() const { return m_intestatari; }
    // The lookup of box 2 (maintenance: of box 3 through MandatiCliente, by the screen).
    const Intestatari &CercaIntestatari();
    // Maintenance, the lookup of box 3: the mandates of the clients named there.
    const Intestatari &CercaMandatiCliente();
    // A row taken from the list: mandate, client and name into the form, then the mandate's product.
    Esito PrendiIntestatario(const Intestatario &riga);

    // The movement into the form: the entry screen's load (the caller has put the code, mandate,
    // client and product in) and the maintenance load (mandate, holder, product and modality found).
    void CaricaInserimento(const Movimento &mov);
    void CaricaManutenzione(const Movimento &mov);

    // The units box left: a text that is no number reads "0"; the units are what it says.
    void QuoteDigitate();
    // The rate lookup of box 15: the index currency's rate at the movement date when above 0; the
    // units again when the rate changed. True when the box was written.
    bool AggiornaCambioIndice(Esito &esito);

    // True when the causal is in TabCausali (its description and sign then fill the form).
    bool LeggiCausale(const QString &codice);

  private:
    int controllaMovimento(EsitoControllo &esito);
    int controllaMandato(EsitoControllo &esito);
    int controllaCliente();
    int controllaProdotto();
    int controllaCausale();
    int controllaModalita();
    int controllaData(EsitoControllo &esito);
    int controllaMoneta();

  public:
    const LimitiData &limiti() const { return m_limiti; }

  private:
    void caricaComune(const Movimento &mov);

    ModuloMovimento &m_modulo;
    LimitiData m_limiti;
    QString m_tabellaMovimenti;
    Intestatari m_intestatari;
    CercaClienti m_cercaClienti;
};

} // namespace nivaro::movimenti
