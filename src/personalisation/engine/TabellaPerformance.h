#pragma once
// The per-product default limits (Performance) and the copy the defaults screen takes of them
// when it opens (BkPerformance), so that the editor's own changes can be thrown away.
#include "platform/dao/Dao.h"

#include <QString>
#include <QStringList>
#include <map>
#include <optional>
#include <vector>

namespace nivaro::personalizzazione
{

// Adds a row with eight zero limits for every product that has none; the rows added.
long long AggiungiProdottiMancanti(const dao::Database &dati);

long long RighePerformance(const dao::Database &db, const QString &tabella);

// The rows the copy was taken of, by product code (upper case): their identities.
using IdentitaCopiate = std::map<QString, long long>;

// Takes the copy in one transaction and checks it holds as many rows as Performance; raises
// dao::Error (nothing changed) when it cannot be taken whole. The rows copied; `identita`, when
// given, receives the identity of each row copied.
long long CopiaPerformance(const dao::Database &dati, IdentitaCopiate *identita = nullptr);

// A limit this operator's editor wrote: the product, the field, the value stored by the write and
// the row it was written to (its identity, as the grid read it).
struct LimiteScritto {
    QString codice;
    QString campo; // one of the eight limit fields
    dao::Value valore;
    long long identita = 0;
};

struct EsitoRipristino {
    long long ripristinati = 0;
    long long cambiatiDaAltri = 0; // written since by someone else: left as they are
    // Rows deleted since (a row made again under the product's code is another): nothing put there.
    long long cancellati = 0;
    // Every value of its kind left was changed, or deleted, by this process itself (another screen
    // of the user).
    bool cambiatiPropri = true;
    bool cancellatiPropri = true;
};

// Puts back from the copy, in one transaction, only the limits this editor wrote, each onto the very
// row it wrote and only while it still holds what the editor wrote: a value another operator saved
// meanwhile stays, and a row deleted and made again under the code is not written. `copiate` are
// the rows the copy holds (CopiaPerformance): a write onto another row has nothing of it to put
// back. Nothing is written when nothing was. Raises dao::Error, changing nothing, when the copy no
// longer holds `righeCopia` rows or a statement fails.
EsitoRipristino RipristinaPerformance(const dao::Database &dati, long long righeCopia,
                                      const std::vector<LimiteScritto> &scritti,
                                      const IdentitaCopiate &copiate);

// The grid's query without its order clause: products of categories other than type "S".
QString SqlBasePerformance();
inline const QString kOrdinamentoIniziale = QStringLiteral(" ORDER BY PfCodice");
// The order clause of a click on the heading of a grid column; nothing outside columns 0 to 7.
std::optional<QString> OrdinamentoPerformance(int colonna, bool ascendente, bool modoRendimento);
// The four limit fields of the mode, in grid order (columns 4 to 7), and their captions.
QStringList CampiLimiti(bool modoRendimento);
QStringList TitoliLimiti(bool modoRendimento);

} // namespace nivaro::personalizzazione
