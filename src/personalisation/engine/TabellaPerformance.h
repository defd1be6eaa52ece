#pragma once
// The per-product default limits (Performance) and the copy the defaults screen takes of them
// when it opens (BkPerformance), so that every change can be thrown away.
#include "platform/dao/Dao.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace nivaro::personalizzazione
{

// Adds a row with eight zero limits for every product that has none; the rows added.
long long AggiungiProdottiMancanti(const dao::Database &dati);

long long RighePerformance(const dao::Database &db, const QString &tabella);

// Takes the copy in one transaction and checks it holds as many rows as Performance; raises
// dao::Error (nothing changed) when it cannot be taken whole. The rows copied.
long long CopiaPerformance(const dao::Database &dati);

// Puts the copy back in one transaction (Performance is never left empty or half-written). Raises
// dao::Error, changing nothing, when the copy no longer holds `righeCopia` rows or a statement
// fails.
void RipristinaPerformance(const dao::Database &dati, long long righeCopia);

// The grid's query without its order clause: products of categories other than type "S".
QString SqlBasePerformance();
inline const QString kOrdinamentoIniziale = QStringLiteral(" ORDER BY PfCodice");
// The order clause of a click on the heading of a grid column; nothing outside columns 0 to 7.
std::optional<QString> OrdinamentoPerformance(int colonna, bool ascendente, bool modoRendimento);
// The four limit fields of the mode, in grid order (columns 4 to 7), and their captions.
QStringList CampiLimiti(bool modoRendimento);
QStringList TitoliLimiti(bool modoRendimento);

} // namespace nivaro::personalizzazione
