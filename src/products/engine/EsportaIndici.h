#pragma once
// The price export of the price-index screen: the prices of a period, of one product or of all,
// as a ";"-separated file.
#include "platform/dao/Database.h"

#include <QString>

namespace nivaro
{

inline const QString kNessunIndiceDaEsportare = QStringLiteral("Nessun Indice da esportare");

struct EsitoEsportaIndici {
    long long righe = 0;   // price rows written; 0: no file was touched
    QString errore;        // why the file could not be written (an earlier file is kept)
    int nonScrivibili = 0; // characters written as "?", code page 1252 having no place for them
    bool riuscito() const { return righe > 0 && errore.isEmpty(); }
};

// The Indici rows dated from `dal` to `al` (day numbers, both included), of the product when its
// trimmed code is not blank, by code and day: a header line, then code, description, day (short
// date), price in euro, currency and price in the currency (numbers in their plain form with the
// decimal comma, Null as nothing), ";" between fields, CR LF, code page 1252; a field holding
// ";", a double quote, CR or LF is quoted. The file is written under a temporary name and renamed,
// only when there is a row. A failing query raises dao::Error.
EsitoEsportaIndici EsportaIndici(const dao::Database &work, long dal, long al, const QString &prodotto,
                                 const QString &percorso);

} // namespace nivaro
