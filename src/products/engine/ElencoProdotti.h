#pragma once
// The product catalogue's list: the query of a search under the filters and the sort, the
// buttons the number of listed products offers, the company-flag normalisation and the address
// of a product's web sheet.
#include "platform/dao/Dao.h"

#include <QString>
#include <QUrl>

namespace nivaro
{

enum class RicercaProdotti { Codice, Descrizione };

// The list's columns, in the grid's order.
enum ColonnaProdotti : int {
    ColCodice,
    ColDescrizione,
    ColCategoria,
    ColIp,
    ColIc,
    ColGruppo,
    ColMoneta,
    ColBuoniCattivi,
    ColPerc1,
    ColPerc2,
    ColTotale12,
    ColPerc3,
    ColPerc4,
    ColTotale34,
    ColPercSpese,
    ColColore,
    kColonneProdotti
};

// The field a column shows; the two "Tot. %" columns name no field of the query.
QString CampoColonnaProdotti(int colonna);
// False for the computed "Tot. %" columns, which never order the list.
bool ColonnaOrdinabile(int colonna);

struct FiltriProdotti {
    QString testo;
    RicercaProdotti ricerca = RicercaProdotti::Codice;
    bool chiusi = false; // closed products listed too
    // The company boxes count only in the "RUD" profile.
    bool profiloRud = false;
    bool alliianz = true;
    bool vovovu = true;
};

struct OrdineProdotti {
    int colonna = ColCodice;
    bool ascendente = true;
};

// A header press: the column orders the list, the left button upwards; a column that cannot order
// it leaves the order as it was (false).
bool CambiaOrdine(OrdineProdotti &ordine, int colonna, bool ascendente);

struct IstruzioneProdotti {
    QString sql;
    dao::Params params;
};

// The list query: the products whose category exists, by code prefix or description substring,
// closed ones only with "Chiusi", one company's only when a single box is ticked in "RUD".
IstruzioneProdotti ComponiElencoProdotti(const FiltriProdotti &filtri, const OrdineProdotti &ordine);

// "Tot. %": a x b / 100, shown at three decimals; Null when either is Null.
dao::Value PercentualeTotale(const dao::Value &a, const dao::Value &b);
// The mask the "Tot. %" columns are shown with.
inline const QString kFormatoTotale = QStringLiteral("0.000");

// What the list buttons show for the products listed.
struct PulsantiProdotti {
    bool conferma = false;     // "&CONFERMA"
    QString secondo;           // caption of the second button; empty when hidden
    bool gestione = false;     // the "Gestione" tick
    bool nuovo = false;        // the second button inserts the typed code
    bool tieniDiretto = false; // a direct opening may go on
};
PulsantiProdotti AggiornaPulsanti(int elencati, RicercaProdotti ricerca, const QString &testo, int modo);

// F9: every product not marked "A" (Null included) marked "R", in one transaction; dao::Error
// when the database refuses, with nothing changed.
long long NormalizzaFinanziaria(const dao::Database &dati);

// The address of a product's web sheet: the base address followed by the ISIN, or, with no base,
// the built-in page followed by the ISIN and ".html".
struct SchedaProdotto {
    enum class Esito {
        Nessuna,         // no ISIN: nothing to open
        IsinErrato,      // not twelve letters and digits
        IndirizzoErrato, // the address is not an http or https one
        Indirizzo,
    };
    Esito esito = Esito::Nessuna;
    QUrl indirizzo;
    QString messaggio() const;
};
SchedaProdotto IndirizzoScheda(const QString &isin, const QString &base);

} // namespace nivaro
