/*
 * Keeps list types as rows of TabTipoEC, each pairing a type name with a category, and supplies
 * the screen that edits them. The categories on offer are those of TabCategorie minus those the
 * type already has. Because that offer can be out of date when the user confirms,
 * AggiungiCategorie checks both tables again inside its transaction and returns what it skipped,
 * which TestoCategorieEscluse puts into words. The remaining functions are small rules on names,
 * titles, sorting, marks and tooltips, and no state is kept between calls.
 */
#include "reports/engine/TipiElenco.h"

#include "common/DaAltri.h"
#include "data/RecordLetto.h"
#include "platform/dao/Guardia.h"
#include "platform/dao/ScrittureProprie.h"

#include <QSet>

namespace nivaro
{

namespace
{
// The position is the list number, so the order must not change: entry 10, VARIAZIONE DEGLI
// INDICI, is the one kElencoIndici refers to.
const char *const kTitoli[kElenchiConTitolo] = {
    "SITUAZIONE CLIENTE PER MANDATO",
    "VISITE AI CLIENTI",
    "ELENCO CLIENTI PER VARIAZIONE SALDO",
    "SITUAZIONE ANNUALE",
    "PERSONALIZZ. PORTAF.",
    "SCOSTAMENTO SALDO",
    "CONFRONTO PLUS/MINUS PER IL PESO (parziale)",
    "CONFRONTO PLUS/MINUS PER IL PESO (totale)",
    "CONFRONTO PLUS/MINUS PER IL CONFRONTO",
    "CLASSIFICA DEL PORTAFOGLIO",
    "VARIAZIONE DEGLI INDICI",
    "SCADENZE E RATE DEI MANDATI",
    "MANAGEMENT FEE",
    "ELENCO MANDATI",
};

QString Testo(const dao::Value &v)
{
    return v.isNull() ? QString() : v.toString();
}
} // namespace

QString TitoloElenco(int numero)
{
    if (numero < 0 || numero >= kElenchiConTitolo) return QString();
    return QString::fromUtf8(kTitoli[numero]);
}

QString NomeTipoDigitato(const QString &testo)
{
    // Upper case comes before the cut because it can lengthen a text ("ß" becomes "SS"); the other
    // way round the result could exceed the limit. Blanks at the ends are kept here, unlike in
    // NomeTipoNormale.
    return testo.toUpper().left(kLunghezzaNomeTipo);
}

QString NomeTipoNormale(const QString &testo)
{
    // The cut comes before the trim, so leading blanks use up part of the 30: two blanks followed
    // by 30 letters leave 28 letters.
    return testo.left(kLunghezzaNomeTipo).trimmed();
}

QString TestoOrdine(const OrdineCategorie &ordine)
{
    const QString verso = ordine.ascendente ? QStringLiteral(" ASC") : QStringLiteral(" DESC");
    // Column names and directions cannot be bound as parameters, so the text is put together from
    // fixed words only. The direction applies to the first column alone: column 3 descending gives
    // "Totale DESC, Codice". An unknown column number sorts by Codice.
    switch (ordine.colonna) {
    case 2:
        return QStringLiteral("Tipo") + verso + QStringLiteral(", Codice");
    case 3:
        return QStringLiteral("Totale") + verso + QStringLiteral(", Codice");
    case 4:
        return QStringLiteral("BuoniCattivi") + verso + QStringLiteral(", Codice");
    default:
        return QStringLiteral("Codice") + verso;
    }
}

bool OrdinePerIntestazione(int colonna, bool tastoSinistro, OrdineCategorie &ordine)
{
    // A refused column leaves the current order untouched. Otherwise the left button sorts
    // ascending and another button descending.
    if (colonna < 1 || colonna > 4) return false;
    ordine.colonna = colonna;
    ordine.ascendente = tastoSinistro;
    return true;
}

QStringList NomiTipiElenco(const dao::Database &db)
{
    QStringList nomi;
    // A type has one row for each of its categories, so without DISTINCT its name would be
    // repeated.
    dao::Recordset rs =
        db.openRecordset(QStringLiteral("SELECT DISTINCT Codice FROM TabTipoEC ORDER BY Codice"),
                         dao::RecordsetType::Snapshot);
    for (; !rs.eof(); rs.moveNext())
        nomi << Testo(rs.field(0));
    return nomi;
}

QStringList CategorieDelTipo(const dao::Database &db, const QString &nome)
{
    QStringList categorie;
    dao::Recordset rs = db.openRecordset(QStringLiteral("SELECT Categoria FROM TabTipoEC WHERE Codice = ?"),
                                         dao::RecordsetType::Snapshot, {nome});
    for (; !rs.eof(); rs.moveNext())
        categorie << Testo(rs.field(0));
    return categorie;
}

std::vector<Categoria> CategorieSelezionabili(const dao::Database &db, const QString &nome, int numeroElenco,
                                              const OrdineCategorie &ordine)
{
    // Both sides are compared in upper case, so a category stored as "Az" in the type also hides
    // "AZ" from the offer.
    QSet<QString> presenti;
    for (const QString &c : CategorieDelTipo(db, nome))
        presenti.insert(c.toUpper());
    const QString filtro = numeroElenco == kElencoIndici ? QStringLiteral(" WHERE Tipo = 'N'") : QString();
    dao::Recordset rs =
        db.openRecordset(QStringLiteral("SELECT Codice, Tipo, Totale, BuoniCattivi FROM TabCategorie") +
                             filtro + QStringLiteral(" ORDER BY ") + TestoOrdine(ordine),
                         dao::RecordsetType::Snapshot);
    std::vector<Categoria> righe;
    for (; !rs.eof(); rs.moveNext()) {
        Categoria c{Testo(rs.field(0)), Testo(rs.field(1)), Testo(rs.field(2)), Testo(rs.field(3))};
        if (!presenti.contains(c.codice.toUpper())) righe.push_back(c);
    }
    return righe;
}

CategorieEscluse AggiungiCategorie(const dao::Database &db, const QString &nome, const QStringList &categorie)
{
    CategorieEscluse escluse;
    // Nothing to add returns before a transaction is opened, with a result whose vuoto() is true.
    if (nome.trimmed().isEmpty() || categorie.isEmpty()) return escluse;
    dao::Transaction t(db);
    // A category already in the type goes to presenti, one no longer in TabCategorie goes to
    // cancellate, and the rest are inserted. A skipped category does not stop the others: with A
    // present, B deleted and C free, only C is written and A and B are reported.
    for (const QString &c : categorie) {
        // The list the user marked from may be older than the table.
        if (const RecordLetto presente =
                RecordLetto::leggi(db, QStringLiteral("TabTipoEC"),
                                   {QStringLiteral("Codice"), QStringLiteral("Categoria")}, {nome, c});
            presente.trovato()) {
            escluse.presenti << c;
            // The flag starts true and one row written by someone else turns it false for good,
            // since && then no longer asks about later rows.
            escluse.presentiProprie = escluse.presentiProprie &&
                                      dao::rigaPropria(db, QStringLiteral("TabTipoEC"), presente.identita());
            continue;
        }
        if (!RigaEsistePerCodice(db, QStringLiteral("TabCategorie"), QStringLiteral("Codice"), c,
                                 "TipoElencoCategoria")) {
            escluse.cancellate << c;
            continue;
        }
        db.execute(QStringLiteral("INSERT INTO TabTipoEC (Codice, Categoria) VALUES (?, ?)"), {nome, c},
                   true);
    }
    t.commit();
    return escluse;
}

QString TestoCategorieEscluse(const CategorieEscluse &escluse)
{
    // Builds one sentence for a list, in the singular or the plural: one category X gives "LA
    // CATEGORIA X E' STATA CANCELLATA", two give "LE CATEGORIE X, Y SONO STATE CANCELLATE", each
    // followed by the text in chi. An empty list gives an empty string.
    const auto riga = [](const QStringList &categorie, const char *una, const char *piu,
                         const QString &chi = DaUnAltroUtente(false)) {
        if (categorie.isEmpty()) return QString();
        return categorie.size() == 1
                   ? QStringLiteral("LA CATEGORIA ") + categorie.constFirst() + QString::fromLatin1(una) + chi
                   : QStringLiteral("LE CATEGORIE ") + categorie.join(QStringLiteral(", ")) +
                         QString::fromLatin1(piu) + chi;
    };
    QStringList righe;
    righe << riga(escluse.presenti, " E' STATA INSERITA NEL FRATTEMPO", " SONO STATE INSERITE NEL FRATTEMPO",
                  DaUnAltroUtente(escluse.presentiProprie));
    // A category found by its code alone leaves no row to tell whose deletion it was: named as ever.
    righe << riga(escluse.cancellate, " E' STATA CANCELLATA", " SONO STATE CANCELLATE");
    // Drops the empty string of a list with no categories, so the joined text has no blank line.
    // Character 10 is the line feed between the sentences.
    righe.removeAll(QString());
    return righe.join(QChar(10));
}

void RimuoviCategoria(const dao::Database &db, const QString &nome, const QString &categoria) noexcept
{
    // Only dao::Error is swallowed. The function is noexcept, so an exception of another type
    // leaving this block would end the program.
    try {
        db.execute(QStringLiteral("DELETE FROM TabTipoEC WHERE Codice = ? AND Categoria = ?"),
                   {nome, categoria}, true);
    } catch (const dao::Error &) {
        // The list is read again whatever happened, and shows what is stored.
    }
}

long long EliminaTipoElenco(const dao::Database &db, const QString &nome)
{
    dao::Transaction t(db);
    // The whole type goes, whatever categories it holds now: the user confirmed the type by name.
    const dao::ScritturaDichiarata tipo("EliminaTipoElenco");
    const long long righe =
        db.execute(QStringLiteral("DELETE FROM TabTipoEC WHERE Codice = ?"), {nome}, true);
    // Without this call the deletion would not be kept; an error thrown above skips it.
    t.commit();
    return righe;
}

QString MarcaCliccata(const QString &marca)
{
    // A mark made only of blanks counts as unmarked, and removing the mark writes one blank, not
    // an empty string.
    return marca.trimmed().isEmpty() ? QStringLiteral("S") : QStringLiteral(" ");
}

QString SuggerimentoColonna(int xTwips, const std::vector<int> &larghezze, const QStringList &suggerimenti)
{
    // Adds up the widths to find each column's edges. With widths 100 and 200, the second column
    // runs from 100 to 300: a pointer at 150 gets its tooltip, while one at exactly 100 gets none
    // because both comparisons are strict. A column without a tooltip in the list gives an empty
    // text.
    int sinistra = 0;
    for (size_t i = 0; i < larghezze.size(); ++i) {
        const int destra = sinistra + larghezze[i];
        if (sinistra < xTwips && destra > xTwips)
            return int(i) < suggerimenti.size() ? suggerimenti[int(i)] : QString();
        sinistra = destra;
    }
    return QString();
}

} // namespace nivaro
