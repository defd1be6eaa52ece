#pragma once
// List types: named sets of product categories kept in TabTipoEC, and what the list-type screen
// reads and writes of them. Names and categories always reach SQL as bound parameters, so any
// name (apostrophes, double quotes, a name that is also a column's) works.
#include "platform/dao/Dao.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace nivaro
{

// The longest list-type name stored.
constexpr int kLunghezzaNomeTipo = 30;
// Numbers of the lists that can be restricted (0 to 13 carry a title).
constexpr int kElenchiConTitolo = 14;
// The list whose list type offers only categories of kind "N".
constexpr int kElencoIndici = 10;

// The title of list number n; blank for a number without one.
QString TitoloElenco(int numero);

// A name as the name box keeps it: upper case, cut at 30 characters.
QString NomeTipoDigitato(const QString &testo);
// The name stored and chosen: the first 30 characters, trimmed.
QString NomeTipoNormale(const QString &testo);

// Sort of the selectable categories: column 1 Codice, 2 Tipo, 3 Totale, 4 BuoniCattivi.
struct OrdineCategorie {
    int colonna = 1;
    bool ascendente = false;
};
// The ORDER BY text; columns other than Codice are followed by Codice ascending.
QString TestoOrdine(const OrdineCategorie &ordine);
// A press on heading column `colonna` with the left button or another one: the new order, or
// nothing when the column does not sort (column 0, outside 1..4).
bool OrdinePerIntestazione(int colonna, bool tastoSinistro, OrdineCategorie &ordine);

struct Categoria {
    QString codice;
    QString tipo;
    QString totale;
    QString buoniCattivi;
};

// The stored list-type names, in name order.
QStringList NomiTipiElenco(const dao::Database &db);
// The categories of a list type, as stored.
QStringList CategorieDelTipo(const dao::Database &db, const QString &nome);
// Categories not yet in the list type, in the order asked; list 10 only those of kind "N".
std::vector<Categoria> CategorieSelezionabili(const dao::Database &db, const QString &nome, int numeroElenco,
                                              const OrdineCategorie &ordine);

// What an addition of categories left out: those another operator gave the list type meanwhile,
// and those he deleted from the categories.
struct CategorieEscluse {
    QStringList presenti;
    QStringList cancellate;
    // Every row in `presenti` was written by this process itself (the user, through another screen).
    bool presentiProprie = true;
    bool vuoto() const { return presenti.isEmpty() && cancellate.isEmpty(); }
};

// Adds to the list type, in one transaction, the categories it does not have yet and that still
// exist; the others are handed back. On an error nothing is written and dao::Error is raised. A
// blank name adds nothing.
CategorieEscluse AggiungiCategorie(const dao::Database &db, const QString &nome,
                                   const QStringList &categorie);

// The box's text about what an addition left out; empty when nothing was.
QString TestoCategorieEscluse(const CategorieEscluse &escluse);
// Removes one category; errors are ignored, as the screen refreshes all the same.
void RimuoviCategoria(const dao::Database &db, const QString &nome, const QString &categoria) noexcept;
// Deletes every row of the list type in one transaction; raises dao::Error and writes nothing
// on an error. Returns the rows deleted.
long long EliminaTipoElenco(const dao::Database &db, const QString &nome);

// The mark of a selectable category after a click: blank becomes "S", anything else blank.
QString MarcaCliccata(const QString &marca);

// The tooltip of the selectable-category grid for a pointer at `xTwips` from its left edge:
// that of the column whose left edge lies strictly left of it and right edge strictly right.
QString SuggerimentoColonna(int xTwips, const std::vector<int> &larghezze, const QStringList &suggerimenti);

} // namespace nivaro
