#pragma once
// The lines of the balance CSV export: line n is meant for row n of the adviser's balance sheet.
// The client and its totals, the period, the headings, the products the layout places on rows 5
// onwards, the products it does not place, and the category block with each year's result.
#include "platform/sheet/CsvFile.h"
#include "situation/engine/StatoSituazione.h"
#include "statements/engine/SaldiProdotti.h"

#include <QString>
#include <vector>

namespace nivaro
{

struct DatiSaldiCsv {
    ContestoSaldi contesto;
    dao::Database visite;
    const StatoSituazione *situazione = nullptr;
    std::vector<RigaSaldi> righe;
    SaldiProdotti saldi;
    QString nomeCliente;  // the client name box, trimmed
    QString espSaldiDate; // dates, each followed by "|", whose totals join line 2
    int annoCorrente = 0; // the category block runs from 1990 to it
};

// The 34-column heading of line 4.
QString IntestazioneSaldiCsv();
// ";", the product's index at the from-date, ";", its index at the end date; an index of exactly 1
// is left out.
QString IndiciInizioFine(const ContestoSaldi &c, const QString &prodotto);
// Lines 1 onwards up to the category block. Raises vb::Error when a table cannot be read.
sheet::CountedLines ScriviSaldiCsv(const DatiSaldiCsv &d);

} // namespace nivaro
