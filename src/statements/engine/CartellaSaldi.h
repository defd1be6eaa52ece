#pragma once
// The balance export into the adviser's own workbook and the average-yield run on it: the cells
// both fill (the client's name, and per layout row the product's description and three figures),
// the spreadsheet bridge they run through, and what its outcome tells the user.
#include "common/Avviso.h"
#include "platform/dao/Database.h"
#include "platform/sheet/SheetBridge.h"
#include "statements/engine/ImpostazioniEsportazione.h"
#include "statements/engine/SaldiProdotti.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace nivaro
{

// The cells of the balances: the name in row 1 at the column of field 2 (26 when 0); on each row
// of the layout that holds a product, its description (field 1) and its value, initial balance
// and invested capital (fields 2 to 4), or zeros for a product not held; a field of 0 is not
// written. Later cells of the list win over earlier ones on the same cell, as the writes follow
// each other.
std::vector<sheet::CellWrite> CelleSaldi(const dao::Database &dati, const QString &colonne,
                                         const QString &nomeCliente, const QStringList &prodottiRiga,
                                         const SaldiProdotti &saldi);

// Runs a job on the bridge the tests put in, or on LibreOffice as the main INI file `ini` sets it
// (key LibreOffice of APPLICATIVI names its program; LibreOfficeAttesa, in seconds, may lengthen
// the wait of 60 seconds), in the temporary folder `temp`.
sheet::SheetJobResult EseguiLavoroFoglio(const sheet::SheetJob &lavoro, const QString &ini,
                                         const QString &temp);

// What the user reads of a job that did not end well (empty when it did): `file` is the workbook,
// `foglio` the setting that named the sheet looked for.
QString MessaggioFoglio(const sheet::SheetJobResult &esito, const QString &file);

inline const QString kMessaggioLibreOffice =
    QStringLiteral("PER QUESTA FUNZIONE SERVE LIBREOFFICE CALC (PACCHETTI libreoffice-calc-nogui E "
                   "python3-uno), CHE NON RISULTA INSTALLATO");

// The workbook route.
struct DatiCartella {
    dao::Database dati;
    QString file;     // the export workbook, trimmed here
    QString cartella; // where the template XK000000.xls lies
    QString foglio;   // the sheet to fill; blank for the first
    QString colonne;  // the four two-digit columns
    QString nomeCliente;
    QStringList prodottiRiga;
    SaldiProdotti saldi;
    QString ini;
    QString temp;
    Chiedi chiedi; // the messages and the question whether to keep the figures
    // After the question, before a file is written: the figures' client is still the row read and
    // nothing of a deleted client holds the workbook's name (it tells the user why not); null:
    // nothing to check (a group's figures).
    std::function<bool()> ancoraSuo;
};
// Fills a complete copy of the workbook (copying the template first when the workbook is missing)
// and, when the user says so, puts it in the workbook's place: the workbook is never left half
// filled. True when the workbook is there to be opened (replaced or left as it was).
bool EsportaSaldiCartella(const DatiCartella &d);

// The average-yield route: the portfolio filled into the yield workbook's portfolio sheet, the
// workbook recalculated, the yield and, below it, the variance read from the result sheet, the
// workbook closed unsaved; both figures, rounded to two decimals, stored as the client's
// whole-portfolio limits.
struct DatiRendimento {
    dao::Database dati;
    ParametriRendimento rendimento; // the workbook, the result sheet and the yield's cell
    QString foglio;                 // the portfolio sheet; blank for the first
    QString colonne;
    QString nomeCliente;
    std::int32_t cliente = 0;
    // His record (rowid) as the screen loaded him: the figures go to no client given his code since.
    long long rigaCliente = 0;
    QStringList prodottiRiga;
    SaldiProdotti saldi;
    QString ini;
    QString temp;
};
struct EsitoRendimento {
    QString messaggio; // what stopped the route; empty when the figures were stored
    double rendimento = 0;
    double varianza = 0;
};
EsitoRendimento RendimentoDaCartella(const DatiRendimento &d);

} // namespace nivaro
