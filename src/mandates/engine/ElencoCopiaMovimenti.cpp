/*
 * Reads a client's movements through one shared query, in two shapes: light rows for the list and
 * whole field values for the copy. The product rows travel beside them: ProdottiElencati takes
 * them from the list, and ProdottiComeElencati puts them on the movements that MovimentiDaCopiare
 * reads later, which leave it with that identity at 0. MandatiCliente is a separate query that
 * takes no part in this path.
 */
#include "mandates/engine/ElencoCopiaMovimenti.h"

#include "data/LettoriCampi.h"
#include "data/TabelleCondivise.h"
#include "platform/dao/Cursor.h"
#include "platform/dao/Recordset.h"

#include <array>

namespace nivaro
{

namespace
{

// The list's query: the client's own holder rows, the period, all mandates or one.
dao::Cursor apriMovimenti(const dao::Database &dati, const CriteriCopiaMovimenti &c)
{
    // A table name cannot be a bound parameter and is joined into the SQL text, so it is checked
    // first.
    ControllaNomeTabella(c.tabMovimenti);
    const QString t = c.tabMovimenti;
    const QString mandato = c.mandato.trimmed();
    // The values follow the order of the question marks: client, first day, last day, then the
    // mandate if one is given. BETWEEN takes in both end days.
    dao::Params params{dao::Value(static_cast<long long>(c.cliente)), dao::Value(static_cast<double>(c.dal)),
                       dao::Value(static_cast<double>(c.al))};
    // A holder row with a Null CoIntestato fails the "< 1" test too. A movement comes out once per
    // holder row that passes.
    QString sql =
        QStringLiteral("SELECT w.MovMandato, w.MovData, w.MovCausale, w.MovImporto, w.MovIndice, "
                       "w.MovQuote, w.MovSpese, w.MovCommissioni, w.MovMonetaImp, w.MovImportoMon, "
                       "w.MovMonetaInd, w.MovIndiceMon, w.MovIndiceCmb, p.Codice, p.Descrizione, "
                       "p.Gruppo, p.rowid FROM Cointestatari co INNER JOIN Mandati m ON m.ManMandato = "
                       "co.CoMandato INNER JOIN ") +
        t +
        QStringLiteral(" w ON w.MovMandato = m.ManMandato INNER JOIN TabProdotti p ON p.Codice = "
                       "m.ManProdotto WHERE co.CoCliente = ? AND w.MovData BETWEEN ? AND ? AND "
                       "co.CoIntestato < 1");
    if (!mandato.isEmpty()) {
        sql += QStringLiteral(" AND w.MovMandato = ?");
        params.push_back(mandato);
    }
    // Keeps the rows of a mandate together, which ProdottiElencati relies on.
    sql += QStringLiteral(" ORDER BY p.Gruppo, w.MovMandato, w.MovData");
    return dati.openCursor(sql, params);
}

// Positions in the SELECT of apriMovimenti, so a column added there shifts them. The jump to 13
// passes over columns 6 to 12, which MovimentiDaCopiare reads by number.
enum Colonna {
    Mandato,
    Data,
    Causale,
    Importo,
    Indice,
    Quote,
    Prodotto = 13,
    Descrizione,
    Gruppo,
    RigaProdotto
};

QString testoElenco(const dao::Cursor &rs, int i)
{
    return campi::testo(rs.field(i));
}

} // namespace

std::vector<MovimentoElencato> ElencoCopiaMovimenti(const dao::Database &dati, const CriteriCopiaMovimenti &c)
{
    std::vector<MovimentoElencato> righe;
    dao::Cursor rs = apriMovimenti(dati, c);
    // Quote - Importo + 1 is 5 - 3 + 1 = 3 cells: amount, index and units, each found at its
    // column less Importo.
    std::array<dao::Cursor::Cell, Quote - Importo + 1> numeri;
    // The rows of one mandate share their texts.
    campi::TestoCondiviso mandato, prodotto, descrizione, gruppo;
    // One row is reused for the whole list; each pass sets every field, so nothing carries over
    // from the movement before.
    MovimentoElencato r;
    for (; !rs.eof(); rs.moveNext()) {
        r.mandato = mandato.leggi(rs, Mandato, testoElenco);
        r.prodotto = prodotto.leggi(rs, Prodotto, testoElenco);
        r.descrizione = descrizione.leggi(rs, Descrizione, testoElenco);
        r.gruppo = gruppo.leggi(rs, Gruppo, testoElenco);
        rs.cells(Importo, numeri);
        r.importo = campi::numero(rs, numeri[0], Importo);
        r.indice = campi::numero(rs, numeri[Indice - Importo], Indice);
        r.quote = campi::numero(rs, numeri[Quote - Importo], Quote);
        r.identitaProdotto = static_cast<long long>(rs.field(RigaProdotto).toDouble());
        righe.push_back(r);
    }
    rs.close();
    return righe;
}

// Fields are kept as dao::Value, not turned into numbers, so a Null is still Null when the copy
// writes it.
std::vector<MovimentoDaCopiare> MovimentiDaCopiare(const dao::Database &dati, const CriteriCopiaMovimenti &c)
{
    std::vector<MovimentoDaCopiare> righe;
    dao::Cursor rs = apriMovimenti(dati, c);
    for (; !rs.eof(); rs.moveNext()) {
        MovimentoDaCopiare m;
        m.mandato = campi::testo(rs.field(Mandato));
        m.data = rs.field(Data);
        m.causale = rs.field(Causale);
        m.importo = rs.field(Importo);
        m.indice = rs.field(Indice);
        m.quote = rs.field(Quote);
        m.spese = rs.field(6);
        m.commissioni = rs.field(7);
        m.monetaImp = rs.field(8);
        m.importoMon = rs.field(9);
        m.monetaInd = rs.field(10);
        m.indiceMon = rs.field(11);
        m.indiceCmb = rs.field(12);
        m.prodotto = campi::testo(rs.field(Prodotto));
        righe.push_back(std::move(m));
    }
    rs.close();
    return righe;
}

std::vector<ProdottoElencato> ProdottiElencati(const std::vector<MovimentoElencato> &righe)
{
    std::vector<ProdottoElencato> v;
    // Compares with the last entry only, which is enough for grouped rows: A, A, B gives two
    // entries, but A, B, A would give three.
    for (const MovimentoElencato &r : righe)
        if (v.empty() || v.back().mandato != r.mandato) v.push_back({r.mandato, r.identitaProdotto});
    return v;
}

void ProdottiComeElencati(std::vector<MovimentoDaCopiare> &movimenti,
                          const std::vector<ProdottoElencato> &elencati)
{
    for (MovimentoDaCopiare &m : movimenti) {
        // Cleared first, so a mandate missing from the list ends with 0 whatever the movement held
        // before.
        m.identitaProdotto = 0;
        for (const ProdottoElencato &p : elencati)
            if (p.mandato == m.mandato) m.identitaProdotto = p.identita;
    }
}

// Unlike the movement query, this one does not test CoIntestato, so it can return mandates whose
// movements are not listed.
std::vector<MandatoCliente> MandatiCliente(const dao::Database &dati, std::int32_t cliente)
{
    std::vector<MandatoCliente> v;
    dao::Recordset rs = dati.openRecordset(
        QStringLiteral(
            "SELECT m.ManMandato, m.ManProdotto, m.rowid FROM Mandati m INNER JOIN Cointestatari co ON "
            "m.ManMandato = co.CoMandato WHERE co.CoCliente = ? ORDER BY m.ManMandato"),
        dao::RecordsetType::Snapshot, {dao::Value(static_cast<long long>(cliente))});
    for (; !rs.eof(); rs.moveNext())
        v.push_back({campi::testo(rs.field(0)), campi::testo(rs.field(1)),
                     static_cast<long long>(rs.field(2).toDouble())});
    rs.close();
    return v;
}

} // namespace nivaro
