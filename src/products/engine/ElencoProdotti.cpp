/*
 * Composes the query of the product list and decides what the screen offers for its result. The
 * column table kCampi ties a grid column to its field, and both CambiaOrdine and
 * ComponiElencoProdotti consult it through ColonnaOrdinabile before they accept a sort.
 * AggiornaPulsanti then works from the number of products listed. NormalizzaFinanziaria, which
 * rewrites the company flag that the query filters on, and IndirizzoScheda, which builds a web
 * address from an ISIN, are called on their own.
 */
#include "products/engine/ElencoProdotti.h"

#include "common/IndirizziWeb.h"
#include "data/RicercaDigitata.h"
#include "platform/dao/Workspace.h"
#include "platform/vb/Strings.h"

#include <array>

namespace nivaro
{

namespace
{

// Indexed by ColonnaProdotti, so the entries must keep the order of that enum. The empty names at
// 10 and 13 are the two computed totals, and being empty is what makes them unsortable.
const std::array<const char *, kColonneProdotti> kCampi = {
    "Codice", "Descrizione", "Categoria", "NoIndici", "Tipo",  "Gruppo", "Moneta",    "BuoniCattivi",
    "Perc1",  "Perc2",       "",          "Perc3",    "Perc4", "",       "PercSpese", "Colore"};

// Codice and BuoniCattivi are fields of both joined tables.
QString campoOrdine(int colonna)
{
    const QString campo = CampoColonnaProdotti(colonna);
    if (colonna == ColCodice || colonna == ColBuoniCattivi) return QStringLiteral("TabProdotti.") + campo;
    return campo;
}

} // namespace

QString CampoColonnaProdotti(int colonna)
{
    if (colonna < 0 || colonna >= kColonneProdotti) return {};
    return QLatin1String(kCampi[std::size_t(colonna)]);
}

bool ColonnaOrdinabile(int colonna)
{
    return !CampoColonnaProdotti(colonna).isEmpty();
}

bool CambiaOrdine(OrdineProdotti &ordine, int colonna, bool ascendente)
{
    if (!ColonnaOrdinabile(colonna)) return false;
    ordine.colonna = colonna;
    ordine.ascendente = ascendente;
    return true;
}

IstruzioneProdotti ComponiElencoProdotti(const FiltriProdotti &filtri, const OrdineProdotti &ordine)
{
    IstruzioneProdotti i;
    i.sql = QStringLiteral(
        "SELECT TabProdotti.Codice, TabProdotti.Descrizione, TabProdotti.Categoria, TabProdotti.Gruppo, "
        "TabProdotti.Moneta, TabProdotti.BuoniCattivi, TabProdotti.NoIndici, TabProdotti.Perc1, "
        "TabProdotti.Perc2, "
        "TabProdotti.Perc3, TabProdotti.Perc4, TabProdotti.PercSpese, TabCategorie.Colore, TabCategorie.Tipo "
        "FROM TabProdotti INNER JOIN TabCategorie ON TabProdotti.Categoria = TabCategorie.Codice");
    const bool codice = filtri.ricerca == RicercaProdotti::Codice;
    // The last argument is true for a search by description, which matches anywhere in the text,
    // and false for one by code, which matches from the start.
    const CondizioneDigitata c = CondizioneRicercaDigitata(codice ? QStringLiteral("TabProdotti.Codice")
                                                                  : QStringLiteral("TabProdotti.Descrizione"),
                                                           filtri.testo, !codice);
    i.sql += QStringLiteral(" WHERE ") + c.sql;
    // The typed text reaches the database only as a bound value. The filters added below are fixed
    // text and bring no parameter; one that used a placeholder would have to push its value after
    // this one.
    i.params.push_back(dao::Value(c.modello));
    // Keeps the values 0 and 1. A Null NoIndici also fails the comparison, so such a product is
    // listed only together with the closed ones.
    if (!filtri.chiusi) i.sql += QStringLiteral(" AND TabProdotti.NoIndici < 2");
    // Two equal ticks, both on or both off, set no company filter. A Null Finanziaria does not
    // satisfy <> 'A', so such a product is missing from the other companies' list until
    // NormalizzaFinanziaria has written 'R' in it.
    if (filtri.profiloRud && filtri.vovovu != filtri.alliianz)
        i.sql += filtri.vovovu ? QStringLiteral(" AND TabProdotti.Finanziaria = 'A'")
                               : QStringLiteral(" AND TabProdotti.Finanziaria <> 'A'");
    // The sort field is pasted into the SQL text, so it must come from the table. An order on an
    // unsortable column is replaced whole, direction included, by code ascending.
    const OrdineProdotti o = ColonnaOrdinabile(ordine.colonna) ? ordine : OrdineProdotti{};
    i.sql += QStringLiteral(" ORDER BY ") + campoOrdine(o.colonna) +
             (o.ascendente ? QStringLiteral(" ASC") : QStringLiteral(" DESC"));
    return i;
}

dao::Value PercentualeTotale(const dao::Value &a, const dao::Value &b)
{
    // A missing factor gives Null rather than 0, so an unknown total is not shown as a real zero.
    // With 2 and 50 the result is 1.
    if (a.isNull() || a.isEmpty() || b.isNull() || b.isEmpty()) return dao::Value::null();
    return dao::Value(a.toDouble() * b.toDouble() / 100.0);
}

PulsantiProdotti AggiornaPulsanti(int elencati, RicercaProdotti ricerca, const QString &testo, int modo)
{
    PulsantiProdotti p;
    // Only trailing blanks are stripped, which is enough for a text made of spaces alone to count
    // as empty.
    const bool vuoto = vb::RTrim(testo).isEmpty();
    if (elencati <= 0) {
        // Nothing found can lead to a new product only when the search was by code, since the
        // typed text then serves as the new code. Searching "AB" by code offers "&INSERISCI"; by
        // description the second button stays hidden.
        if (!vuoto && ricerca == RicercaProdotti::Codice) {
            p.secondo = QStringLiteral("&INSERISCI");
            p.nuovo = true;
        }
        return p;
    }
    // A single product found by a typed text can be acted on at once: mode 0 offers the
    // confirmation, the other modes set the management tick. With no text typed, the product is
    // merely offered for selection.
    if (elencati == 1) {
        p.tieniDiretto = true;
        if (vuoto) {
            p.secondo = QStringLiteral("&X SELEZIONA");
            return p;
        }
        p.secondo = QStringLiteral("&GESTISCI");
        p.conferma = modo == 0;
        p.gestione = modo != 0;
        return p;
    }
    p.secondo = QStringLiteral("&X SELEZIONA");
    p.gestione = true;
    return p;
}

long long NormalizzaFinanziaria(const dao::Database &dati)
{
    // Both updates belong to one transaction, so a failure in the second also undoes the first.
    dao::Transaction t(dati);
    // Each statement compares the field itself, and tells the guard over shared rows the rows it
    // compared (platform/dao/Guardia.h).
    long long n =
        dati.execute(QStringLiteral("UPDATE TabProdotti SET Finanziaria = 'R' WHERE Finanziaria IS NULL "
                                    "AND dao_riga_letta('TabProdotti', rowid)"));
    // A Null compared with <> 'A' is not true in SQL, so this statement alone would pass over the
    // Null rows; the one before it handles them.
    n += dati.execute(QStringLiteral("UPDATE TabProdotti SET Finanziaria = 'R' WHERE Finanziaria <> 'A' AND "
                                     "dao_riga_letta('TabProdotti', rowid)"));
    t.commit();
    return n;
}

QString SchedaProdotto::messaggio() const
{
    switch (esito) {
    case Esito::IsinErrato:
        return QStringLiteral("CODICE ISIN NON VALIDO: DEVE AVERE 12 LETTERE O CIFRE");
    case Esito::IndirizzoErrato:
        return QStringLiteral("INDIRIZZO DELLA SCHEDA PRODOTTO NON VALIDO: ") + indirizzo.toString();
    default:
        return {};
    }
}

SchedaProdotto IndirizzoScheda(const QString &isin, const QString &base)
{
    SchedaProdotto s;
    const QString codice = vb::Trim(isin);
    if (codice.isEmpty()) return s;
    // The test covers length and characters, not the ISIN's check digit. The limit of 128 is
    // needed because isLetterOrNumber also accepts accented letters and digits of other scripts.
    bool valido = codice.size() == 12;
    for (const QChar c : codice)
        valido = valido && c.unicode() < 128 && c.isLetterOrNumber();
    if (!valido) {
        s.esito = SchedaProdotto::Esito::IsinErrato;
        return s;
    }
    const QString radice = vb::Trim(base);
    const QString coda = QString::fromLatin1(QUrl::toPercentEncoding(codice));
    // The ISIN is appended directly to a given base, so the base must already end in its own
    // separator, such as "/" or "=".
    const QString testo =
        radice.isEmpty() ? kSchedaProdottoPredefinita + coda + QStringLiteral(".html") : radice + coda;
    s.indirizzo = QUrl(testo, QUrl::StrictMode);
    const QString schema = s.indirizzo.scheme().toLower();
    // A host is required as well as the scheme, so a text with "http:" but no host after it is
    // refused.
    const bool web = s.indirizzo.isValid() && !s.indirizzo.host().isEmpty() &&
                     (schema == QStringLiteral("http") || schema == QStringLiteral("https"));
    // A failed strict parse leaves no text to show, so the address is parsed again tolerantly for
    // messaggio() to quote. The outcome remains IndirizzoErrato whatever this second parse gives.
    if (!web) s.indirizzo = QUrl(testo, QUrl::TolerantMode);
    s.esito = web ? SchedaProdotto::Esito::Indirizzo : SchedaProdotto::Esito::IndirizzoErrato;
    return s;
}

} // namespace nivaro
