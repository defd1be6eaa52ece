#pragma once
// The lines of "torta.csv", which the pies workbook reads: the client and the situation's totals,
// the period, the categories with the share each pie label shows, and the positions grid's rows.
#include "platform/sheet/CsvFile.h"
#include "situation/engine/StatoSituazione.h"

#include <QString>
#include <QStringList>

namespace nivaro
{

struct DatiTorteCsv {
    const StatoSituazione *situazione = nullptr; // totals, period, categories, grid
    long cliente = 0;
    QString nomeCliente;     // the name box, trimmed here
    QStringList quote;       // the captions of the pies' share labels, by label (the situation's
                             // label list says which category each shows)
    int colonnaProdotto = 0; // CercaColonna of 02 and 10: 0 when absent
    int colonnaSaldo = 0;
};

// The line block from the client line to the last grid row before the totals separator.
sheet::CountedLines RigheTorteCsv(const DatiTorteCsv &d);

// The grid row's first field: of the product text's first 23 characters, what follows the first
// "-" of the whole text.
QString ProdottoTorte(const QString &testo);

} // namespace nivaro
