/*
 * Builds the query of the products shown in the price grid and loads its result into the rows.
 * QueryListaIndici turns the filters into SQL with bound values, and CaricaListaIndici runs it,
 * works out each row's type letter and measures the longest code and description. CalcolaLarghezze
 * is separate arithmetic for the screen's widths.
 */
#include "products/engine/ListaIndici.h"

#include "data/LettoriCampi.h"
#include "platform/dao/Recordset.h"

namespace nivaro
{

QueryIndici QueryListaIndici(const FiltriListaIndici &f)
{
    QueryIndici q;
    // CaricaListaIndici reads these fields by position, 0 to 5, so a field added or moved here
    // must be matched there.
    q.sql = QStringLiteral(
        "SELECT TabProdotti.Codice, TabProdotti.Descrizione, TabProdotti.Moneta, TabProdotti.NoIndici, "
        "TabCategorie.Tipo, TabProdotti.rowid FROM (TabProdotti INNER JOIN Indici ON TabProdotti.Codice = "
        "Indici.IndProdotto) "
        "INNER JOIN TabCategorie ON TabProdotti.Categoria = TabCategorie.Codice");
    // The titles mode takes type "T" alone. Outside it, the Svincolati state admits the types
    // other than "T", while the remaining states admit just "N".
    if (f.modo == kModoTitoli) {
        q.sql += QStringLiteral(" WHERE TabCategorie.Tipo = ?");
        q.params.push_back(QStringLiteral("T"));
    } else if (f.stato == StatoListaIndici::Svincolati) {
        q.sql += QStringLiteral(" WHERE TabCategorie.Tipo <> ?");
        q.params.push_back(QStringLiteral("T"));
    } else {
        q.sql += QStringLiteral(" WHERE TabCategorie.Tipo = ?");
        q.params.push_back(QStringLiteral("N"));
    }
    // Only the order row lists a product, once.
    q.sql += QStringLiteral(" AND Indici.IndData = ? AND TabProdotti.NoIndici = ?");
    // Each condition pushes its value as soon as its placeholder is added, because the values are
    // bound by position. The row dated kFirstDay is the one that holds a product's place in the
    // list.
    q.params.push_back(static_cast<long long>(vb::kFirstDay));
    q.params.push_back(f.stato == StatoListaIndici::Svincolati ? 1
                       : f.stato == StatoListaIndici::Chiusi   ? 2
                                                               : 0);
    // Two equal ticks mean no currency filter. With only valuta ticked, the products whose
    // currency differs from codEuro remain.
    if (f.euro != f.valuta) {
        q.sql += f.valuta ? QStringLiteral(" AND TabProdotti.Moneta <> ?")
                          : QStringLiteral(" AND TabProdotti.Moneta = ?");
        q.params.push_back(f.codEuro);
    }
    // The company ticks count only under this profile, and again only when they differ.
    if (f.profiloRud && f.dittaA != f.dittaAltre) {
        q.sql += f.dittaA ? QStringLiteral(" AND TabProdotti.Finanziaria = ?")
                          : QStringLiteral(" AND TabProdotti.Finanziaria <> ?");
        q.params.push_back(QStringLiteral("A"));
    }
    QString campo;
    switch (f.campo) {
    case CampoOrdineIndici::Codice:
        campo = QStringLiteral("Indici.IndProdotto");
        break;
    case CampoOrdineIndici::Descrizione:
        campo = QStringLiteral("TabProdotti.Descrizione");
        break;
    case CampoOrdineIndici::Moneta:
        campo = QStringLiteral("TabProdotti.Moneta");
        break;
    case CampoOrdineIndici::Posizione:
        // On the row dated kFirstDay, IndValore is the product's position and not a price, so this
        // gives the manual order.
        campo = QStringLiteral("Indici.IndValore");
        break;
    }
    q.sql += QStringLiteral(" ORDER BY ") + campo +
             (f.crescente ? QStringLiteral(" ASC") : QStringLiteral(" DESC"));
    return q;
}

LunghezzeLista CaricaListaIndici(const dao::Database &work, const FiltriListaIndici &filtri,
                                 RigheIndici &righe)
{
    // Emptied before the query runs, so a query that raises an error does not leave the rows of
    // the previous filters on show.
    righe.svuota();
    const QueryIndici q = QueryListaIndici(filtri);
    dao::Recordset rs = work.openRecordset(q.sql, dao::RecordsetType::Snapshot, q.params);
    LunghezzeLista l;
    for (; !rs.eof(); rs.moveNext()) {
        const QString codice = campi::testo(rs.field(0)).trimmed();
        const QString descrizione = campi::testo(rs.field(1)).trimmed();
        const QString moneta = campi::testo(rs.field(2), filtri.codEuro);
        const double noIndici = campi::numero(rs.field(3));
        QString tipo = campi::testo(rs.field(4)).trimmed();
        // The order of these tests matters: the category's type comes first, "N" replaces a blank
        // one, and NoIndici then overrides both. The resulting "S" and "C" are the letters
        // ColoreRigaIndici colours.
        if (tipo.isEmpty()) tipo = QStringLiteral("N");
        if (noIndici == 1) tipo = QStringLiteral("S");
        if (noIndici == 2) tipo = QStringLiteral("C");
        righe.aggiungi(codice, descrizione, moneta, tipo, static_cast<long long>(campi::numero(rs.field(5))));
        // Lengths are counted in characters after trimming, so padding in the stored fields does
        // not widen the columns.
        l.codice = std::max(l.codice, int(codice.size()));
        l.descrizione = std::max(l.descrizione, int(descrizione.size()));
    }
    rs.close();
    return l;
}

LarghezzeSchermo CalcolaLarghezze(long sinistraGriglia, long fisse, long variazione, bool conVariazione)
{
    LarghezzeSchermo l;
    // With a left edge of 100, fixed columns of 5000 and a change column of 800, larga is 6360 and
    // stretta 5540. The change column cancels out of stretta, which depends only on the first two.
    l.larga = sinistraGriglia + 460 + fisse + variazione;
    l.stretta = l.larga - 20 - variazione;
    l.bloccata = conVariazione ? l.larga : l.stretta;
    return l;
}

} // namespace nivaro
