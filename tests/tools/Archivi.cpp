/*
 * Opens the four SQLite files of an installation on one connection and turns their tables and rows
 * into lists of strings that tests can compare or print. The attached files get fixed schema
 * names, which the width check walks, taking its tables from the catalogue reader and running its
 * queries through the row reader. The consistency queries at the end need that joint connection
 * too, since they relate tables of different files.
 */
#include "Archivi.h"

#include <QRegularExpression>

namespace testtools
{

using namespace nivaro::tools;

// A missing file makes the constructor or allega throw ErroreStrumenti; if an attach fails, the
// unique_ptr closes the connection already open.
std::unique_ptr<FileDb> apriInsieme(const PercorsiInstallazione &p)
{
    auto db = std::make_unique<FileDb>(p.dbWork(), false);
    // SQLite looks a bare table name up in main first and then in the attached files in the order
    // of attaching, so a name held by two files resolves to the earlier one.
    db->allega(p.dbDati(), "dati");
    db->allega(p.dbVisite(), "visite");
    db->allega(p.dbIndici(), "indici");
    return db;
}

QStringList colonne(FileDb &db, const QString &schema, const QString &tabella)
{
    Istruzione q(db, "SELECT name FROM pragma_table_info(?, ?) ORDER BY cid");
    q.apri({tabella, schema});
    QStringList out;
    while (q.prossima())
        out << q.colonna(0).toString();
    return out;
}

// SQLite does not enforce the width in a declared type, so a longer text is stored whole and has
// to be searched for, here with one query per column that declares a width.
QStringList testiOltreLaLarghezza(FileDb &db)
{
    // Anchored at both ends: TEXT(30) matches and captures 30, while a plain TEXT or a numeric
    // type does not and its column is skipped.
    const QRegularExpression testo("^TEXT\\((\\d+)\\)$");
    QStringList out;
    for (const char *schema : {"main", "dati", "visite", "indici"})
        for (const QString &t : tabelle(db, schema)) {
            Istruzione q(db, "SELECT name, type FROM pragma_table_info(?, ?) ORDER BY cid");
            q.apri({t, QString(schema)});
            while (q.prossima()) {
                const QString c = q.colonna(0).toString();
                const auto m = testo.match(q.colonna(1).toString());
                if (!m.hasMatch()) continue;
                // For TEXT(30) on column C of table T in dati this asks for the values of "C" in
                // "dati"."T" with length("C") > 30, three at most. The single arg call fills the
                // markers in one pass, so a percent sign in a name is not expanded again. length()
                // counts characters, not bytes, and a NULL does not pass the comparison.
                for (const QString &r :
                     righe(db, QString("SELECT \"%3\" FROM \"%1\".\"%2\" WHERE length(\"%3\") > %4 LIMIT 3")
                                   .arg(schema, t, c, m.captured(1))))
                    out << QString("%1.%2: %3").arg(t, c, r);
            }
        }
    return out;
}

// The schema name is spliced into the SQL because an identifier cannot be bound, so it has to be a
// known schema name. The LIKE drops SQLite's own tables, such as sqlite_sequence, and the type
// condition leaves out views and indexes.
QStringList tabelle(FileDb &db, const QString &schema)
{
    // The rows' identities the data layer keeps in each file (IdentitaRighe) are no table of the
    // program's.
    Istruzione q(db, "SELECT name FROM " + schema +
                         ".sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%' AND name <> "
                         "'IdentitaRighe'");
    q.apri();
    QStringList out;
    while (q.prossima())
        out << q.colonna(0).toString();
    return out;
}

// A row with 014, - and P becomes "014|-|P". Rows keep the order the query gives, so a comparison
// between databases needs an ORDER BY in the SQL.
QStringList righe(FileDb &db, const QString &sql)
{
    Istruzione q(db, sql);
    q.apri();
    QStringList out;
    const int n = q.numeroColonne();
    while (q.prossima()) {
        QStringList campi;
        for (int i = 0; i < n; ++i) {
            // SQL NULL arrives as an invalid QVariant and an empty text as a valid one; the marker
            // keeps the two apart in the output.
            const QVariant v = q.colonna(i);
            campi << (v.isValid() ? v.toString() : QStringLiteral("<null>"));
        }
        out << campi.join('|');
    }
    return out;
}

// Each query returns the rows that break its rule. The tests append " LIMIT 5" to the text, so an
// entry must end where a LIMIT can follow. Computed amounts are compared with a tolerance: 100 in
// currency at a rate of 1.25 must give 80.00 within 0.005. The running balance takes movements by
// date and then code, so +10, -4, -7 gives 10, 6, -1 and the last row is reported. For a closed
// mandate without movements TOTAL yields 0.0, where SUM would give NULL.
const std::vector<Controllo> kControlliLibro = {
    {"movimento senza mandato", "SELECT MovCodice FROM Movimenti m WHERE NOT EXISTS (SELECT 1 FROM Mandati "
                                "WHERE ManMandato = m.MovMandato)"},
    {"movimento con causale inesistente", "SELECT MovCodice FROM Movimenti m WHERE NOT EXISTS (SELECT 1 FROM "
                                          "TabCausali WHERE Codice = m.MovCausale)"},
    {"codice di movimento fuori dai reali",
     "SELECT MovCodice FROM Movimenti WHERE MovCodice < 1 OR MovCodice > 9000000"},
    {"mandato senza prodotto", "SELECT ManMandato FROM Mandati m WHERE NOT EXISTS (SELECT 1 FROM TabProdotti "
                               "WHERE Codice = m.ManProdotto)"},
    {"mandato senza titolare", "SELECT ManMandato FROM Mandati m WHERE NOT EXISTS (SELECT 1 FROM "
                               "Cointestatari WHERE CoMandato = m.ManMandato)"},
    {"titolare di mandato inesistente", "SELECT CoMandato FROM Cointestatari c WHERE NOT EXISTS (SELECT 1 "
                                        "FROM Mandati WHERE ManMandato = c.CoMandato)"},
    {"titolare che non e' un cliente", "SELECT CoCliente FROM Cointestatari c WHERE NOT EXISTS (SELECT 1 "
                                       "FROM Clienti WHERE CliCodice = c.CoCliente)"},
    {"mandato con tipo inesistente o incoerente",
     "SELECT ManMandato FROM Mandati m WHERE NOT EXISTS (SELECT 1 FROM dati.TabTipiMand t WHERE t.Codice = "
     "m.ManMappa AND CAST(t.Tipo AS TEXT) = m.ManTipo)"},
    {"mandato con piano inesistente", "SELECT ManMandato FROM Mandati m WHERE NOT EXISTS (SELECT 1 FROM "
                                      "TabModalita WHERE Codice = m.ManPiano)"},
    {"prodotto con valuta inesistente",
     "SELECT Codice FROM TabProdotti p WHERE NOT EXISTS (SELECT 1 FROM TabNazioni WHERE Codice = p.Moneta)"},
    {"prodotto con categoria inesistente", "SELECT Codice FROM TabProdotti p WHERE NOT EXISTS (SELECT 1 FROM "
                                           "TabCategorie WHERE Codice = p.Categoria)"},
    {"prodotto con gruppo inesistente", "SELECT Codice FROM TabProdotti p WHERE TRIM(Gruppo) <> '' AND NOT "
                                        "EXISTS (SELECT 1 FROM TabGruppi WHERE "
                                        "GrpCodice = p.Gruppo)"},
    {"prodotto indicizzato senza riga d'ordine", "SELECT Codice FROM TabProdotti p WHERE NoIndici = 0 AND "
                                                 "NOT EXISTS (SELECT 1 FROM Indici WHERE IndProdotto "
                                                 "= p.Codice AND IndData = 2)"},
    {"prezzo di prodotto inesistente", "SELECT IndProdotto FROM Indici i WHERE NOT EXISTS (SELECT 1 FROM "
                                       "TabProdotti WHERE Codice = i.IndProdotto)"},
    {"prezzo in euro che non segue il cambio del giorno",
     "SELECT IndProdotto, IndData FROM Indici i WHERE IndData > 2 AND IndMoneta <> 'EUR' AND NOT EXISTS "
     "(SELECT 1 "
     "FROM TabCambi WHERE CmbMoneta = i.IndMoneta AND CmbData = i.IndData AND ABS(i.IndValore - "
     "ROUND(i.IndValoreMon / CmbValore, 6)) < 1e-6)"},
    {"movimento in valuta diversa da quella del prodotto",
     "SELECT MovCodice FROM Movimenti m JOIN Mandati ON ManMandato = MovMandato JOIN TabProdotti p ON "
     "p.Codice = "
     "ManProdotto WHERE m.MovMonetaImp <> p.Moneta OR m.MovMonetaInd <> p.Moneta"},
    {"movimento in valuta senza il cambio del giorno",
     "SELECT MovCodice FROM Movimenti m WHERE MovMonetaImp <> 'EUR' AND NOT EXISTS (SELECT 1 FROM TabCambi "
     "WHERE "
     "CmbMoneta = m.MovMonetaImp AND CmbData = m.MovData AND CmbValore = m.MovIndiceCmb)"},
    {"movimento in euro con cambio diverso da 1",
     "SELECT MovCodice FROM Movimenti WHERE MovMonetaImp = 'EUR' AND MovIndiceCmb <> 1"},
    {"controvalore in euro errato", "SELECT MovCodice FROM Movimenti WHERE ABS(MovImporto - "
                                    "ROUND(MovImportoMon / MovIndiceCmb, 2)) > 0.005"},
    {"movimento a un prezzo diverso da quello del giorno",
     "SELECT MovCodice FROM Movimenti m JOIN Mandati ON ManMandato = MovMandato JOIN TabProdotti p ON "
     "p.Codice = "
     "ManProdotto WHERE p.NoIndici = 0 AND NOT EXISTS (SELECT 1 FROM Indici WHERE IndProdotto = p.Codice AND "
     "IndData = m.MovData AND IndValoreMon = m.MovIndiceMon)"},
    {"quote che diventano negative", "SELECT MovMandato FROM (SELECT MovMandato, SUM(CASE c.Segno WHEN '+' "
                                     "THEN MovQuote ELSE -MovQuote END) OVER "
                                     "(PARTITION BY MovMandato ORDER BY MovData, MovCodice) AS saldo FROM "
                                     "Movimenti JOIN TabCausali c ON c.Codice "
                                     "= MovCausale) WHERE saldo < -0.01"},
    {"mandato chiuso con quote residue",
     "SELECT ManMandato FROM Mandati WHERE ManChiuso = 'S' AND ABS((SELECT TOTAL(CASE c.Segno WHEN '+' THEN "
     "MovQuote ELSE -MovQuote END) FROM Movimenti JOIN TabCausali c ON c.Codice = MovCausale WHERE "
     "MovMandato = "
     "ManMandato)) > 0.01"},
    {"cedola di mandato inesistente", "SELECT CeMandato FROM Cedole c WHERE NOT EXISTS (SELECT 1 FROM "
                                      "Mandati WHERE ManMandato = c.CeMandato)"},
    {"visita di cliente inesistente", "SELECT VsCliente FROM VisiteN v WHERE NOT EXISTS (SELECT 1 FROM "
                                      "Clienti WHERE CliCodice = v.VsCliente)"},
    {"appuntamento con stato inesistente", "SELECT ApCliente FROM Appuntamenti a WHERE NOT EXISTS (SELECT 1 "
                                           "FROM tabStatiApp WHERE Codice = a.ApStato)"},
    {"cliente con localita' inesistente", "SELECT CliCodice FROM Clienti c WHERE NOT EXISTS (SELECT 1 FROM "
                                          "LOCALITA WHERE LocLocalita = c.CliLocalita "
                                          "AND LocCAP = c.CliCap)"},
};

} // namespace testtools
