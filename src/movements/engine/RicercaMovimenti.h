#pragma once
// The search of movements across all clients of the active company: the filters become one statement
// with bound values, the rows come back one per movement and holder, and the totals of the status bar
// are worked out as the rows are read.
//
//   DataCaselle           the day serial of three date boxes, nullopt when they form no date
//   StatementRicerca      the SQL text and its values for a filter
//   CercaMovimenti        the whole reading, with the 1000-row question
//   PannelliRicerca       the five status bar texts of a reading
//   ListaMandati          the pick list of the holders of the mandates beginning with a text
//   ListaMandatiCliente   the pick list of the mandates of clients found by name
#include "common/Avviso.h"
#include "movements/engine/ControlliMovimento.h"
#include "platform/dao/Dao.h"

#include <QString>
#include <array>
#include <optional>
#include <vector>

namespace nivaro::movimenti
{

// The grid's columns; 0 and 13 do not sort.
inline constexpr int kColonneRicerca = 14;

// A mandate text up to this length is a prefix, a longer one must match whole.
inline constexpr int kPrefissoMandato = 10;

struct FiltroRicerca {
    QString tabella = QStringLiteral("Movimenti"); // one of TabelleMovimenti()
    QString mandato;                               // blank: any
    long cliente = 0;                              // 0: any
    QString prodotto;                              // blank: any
    QString causale;                               // blank: any
    long dal = 0;                                  // day serials, both included
    long al = 0;
    int colonnaOrdine = 0;    // 0 to 13
    bool discendente = false; // any button but the left
};

// Day, month and year texts joined with "/" as a day serial; nullopt when they do not form a date.
std::optional<long> DataCaselle(const QString &giorno, const QString &mese, const QString &anno);

struct Statement {
    QString sql;
    dao::Params valori;
};
// dao::Error (InvalidArgument) for a table that is not a movements table.
Statement StatementRicerca(const FiltroRicerca &filtro);

// One line of the result: a movement and one of its holders.
struct RigaRicerca {
    long codice = 0;
    QString mandato;
    double data = 0;
    QString ragioneSociale;
    QString prodotto;
    QString tipoCausale;
    QString descrizioneCausale;
    QString segno;
    double importo = 0;
    double indice = 0;
    double quote = 0;
    double spese = 0;
    double commissioni = 0;
    // The grid's cells, column 0 holding the line's number.
    std::array<QString, kColonneRicerca> celle;
};

struct TotaliRicerca {
    long long letti = 0; // counts a row the user stopped at
    double importo = 0;  // net
    double quote = 0;    // net
    double spese = 0;
    double commissioni = 0;
    QString primoProdotto;
    bool prodottoLetto = false;
    bool piuProdotti = false;
};

struct RisultatoRicerca {
    std::vector<RigaRicerca> righe;
    TotaliRicerca totali;
    bool interrotto = false;
};

// The cells of a line at position n (1, 2, ...); `formatoImporto` is the program's amount format.
void CelleRiga(RigaRicerca &riga, long long posizione, const QString &formatoImporto);
// Adds a line's figures to the totals.
void Accumula(const RigaRicerca &riga, TotaliRicerca &totali);

// Reads the statement of the filter. At every thousandth row `chiedi` is asked whether to go on;
// any answer but Yes ends the reading without that row. Database errors reach the caller.
RisultatoRicerca CercaMovimenti(const dao::Database &dati, const FiltroRicerca &filtro,
                                const QString &formatoImporto, const Chiedi &chiedi);

// Panels 1 to 5; panel 4 is empty when the lines belong to more than one product.
std::array<QString, 5> PannelliRicerca(const TotaliRicerca &totali);

// A line of the pick list: what a choice takes, and the text shown (the mandate cut or padded to
// the program's mandate length, a blank, the client code right-aligned in 6 and a blank, the name
// in 35).
struct RigaLista {
    Intestatario intestatario;
    QString testo;
};
struct ListaRicerca {
    std::vector<RigaLista> righe; // in the order of their texts
    int mandati = 0;              // distinct mandates listed
};

// The holders of the mandates that begin with `prefisso` (only the holder `cliente` when it is above
// 0); nothing when both are blank.
ListaRicerca ListaMandati(const dao::Database &dati, const QString &prefisso, long cliente,
                          int lunghezzaMandato);
// The mandates of the clients, those that begin with `prefisso` when it is not blank.
ListaRicerca ListaMandatiCliente(const dao::Database &dati, const std::vector<ClienteTrovato> &clienti,
                                 const QString &prefisso, int lunghezzaMandato);

} // namespace nivaro::movimenti
