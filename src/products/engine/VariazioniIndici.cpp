/*
 * Rebuilds the work table WVarIndici with each selected product's price at two dates, and decides
 * how the list is sized, sorted and coloured. CaricaVariazioni drives the rebuild inside one
 * transaction: it empties the table, inserts the products, then calcola reads them back, looks up
 * both prices and passes the results to scrivi. The days it returns in EsitoVariazioni are the
 * ones StileCellaVariazione later compares with. The sort and style functions work from their
 * arguments and fixed tables alone, so they can be called per row or cell.
 */
#include "products/engine/VariazioniIndici.h"

#include "common/SubRoutines.h"
#include "data/LettoriCampi.h"
#include "data/TabelleMovimento.h"
#include "data/ValoreIndice.h"
#include "platform/dao/Cursor.h"
#include "platform/dao/Error.h"
#include "platform/dao/Workspace.h"
#include "platform/vb/Date.h"
#include "platform/vb/Format.h"
#include "products/engine/PrezziData.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace nivaro
{

namespace
{

constexpr int kTettoDescrizione = 3800;
constexpr int kTettoCategoria = 3500;
constexpr int kSlotTipoEC = 10;

// Puts the failed action and the table on the first line, the error number and text on the second.
QString messaggio(const QString &azione, const vb::Error &e)
{
    return azione + QStringLiteral(" TABELLA 'WVARINDICI'") + QChar(10) + QString::number(e.number()) +
           QStringLiteral(": ") + e.text();
}

// A number as the text of `formato` shows it, read back: the stored value is the shown one.
double comeMostrato(double valore, const QString &formato)
{
    // With "#0.00" a value of 12.346 is kept as 12.35. If the formatted text does not read back as
    // a number, the unrounded value is returned.
    double letto = valore;
    return vb::TryCDbl(vb::Format(valore, formato), letto) ? letto : valore;
}

// Returns the statement and fills `parametri` alongside it. Each "?" is added together with its
// value, and that pairing must hold because the values are bound by position.
QString inserimento(const ParametriProgramma &p, const RichiestaVariazioni &r, dao::Params &parametri)
{
    QString sql = QStringLiteral(
        "INSERT INTO WVarIndici (VCodice, VDescrizione, VCategoria, VMoneta, VOldVal, VNewVal, VPercento, "
        "VOldData, VNewData, VNoIndici, VNoOldData, VNoNewData)"
        " SELECT DISTINCT TabProdotti.Codice, TabProdotti.Descrizione, TabProdotti.Categoria, "
        "TabProdotti.Moneta,"
        " 0, 0, 0, 0, 0, TabProdotti.NoIndici, ' ', ' '"
        " FROM TabProdotti INNER JOIN TabCategorie ON TabProdotti.Categoria = TabCategorie.Codice"
        // A product with any Indici row; asked per product, not by joining every price row.
        " WHERE EXISTS (SELECT 1 FROM Indici WHERE Indici.IndProdotto = TabProdotti.Codice)");
    // A type that stands for everything selects the categories of Tipo 'N'. Any other type selects
    // the categories TabTipoEC lists for it, whatever their Tipo.
    const QString tipo = p.tipoEC[kSlotTipoEC].trimmed();
    if (TipoECTutto(tipo)) {
        sql += QStringLiteral(" AND TabCategorie.Tipo = 'N'");
    } else {
        sql +=
            QStringLiteral(" AND TabCategorie.Codice IN (SELECT Categoria FROM TabTipoEC WHERE Codice = ?)");
        parametri.push_back(tipo);
    }
    // The two lists do not overlap, and a product whose NoIndici is 1 enters neither.
    sql += r.chiusi ? QStringLiteral(" AND TabProdotti.NoIndici = 2")
                    : QStringLiteral(" AND TabProdotti.NoIndici = 0");
    if (r.valuta) {
        // A product with a null Moneta is left out as well, since in SQL a comparison with null is
        // not true.
        sql += QStringLiteral(" AND TabProdotti.Moneta <> ?");
        parametri.push_back(p.codEuro);
    }
    return sql;
}

// One listed product between the reading pass and the writing pass: `codice` serves the price
// lookups, and `valori` stays empty until they are done.
struct Riga {
    long long id = 0;
    QString codice;
    dao::Params valori; // rowid then the seven computed fields, in the order of the update
};

// Rows written by one update: eight parameters each, well under SQLite's limit.
constexpr std::size_t kRighePerScrittura = 500;

// Writes the computed rows with one statement per batch. The lookups all run before it: a write
// between two lookups would put the shared Indici recordset back to the start each time.
void scrivi(const dao::Database &db, const std::vector<Riga> &righe)
{
    // 1200 rows go out as batches of 500, 500 and 200. With no rows the loop does not run and no
    // statement is sent.
    for (std::size_t inizio = 0; inizio < righe.size(); inizio += kRighePerScrittura) {
        const std::size_t fine = std::min(righe.size(), inizio + kRighePerScrittura);
        QString valori;
        dao::Params parametri;
        parametri.reserve((fine - inizio) * 8);
        for (std::size_t i = inizio; i < fine; ++i) {
            // The first group of a batch has no comma before it. Each group has eight marks,
            // matching the eight values appended below.
            valori +=
                i == inizio ? QStringLiteral("(?,?,?,?,?,?,?,?)") : QStringLiteral(",(?,?,?,?,?,?,?,?)");
            parametri.insert(parametri.end(), righe[i].valori.begin(), righe[i].valori.end());
        }
        // The column names of v follow the order in which calcola fills Riga::valori. A change to
        // one needs the same change in the other, or values land in the wrong fields without an
        // error.
        db.execute(QStringLiteral("WITH v(id, oldval, olddata, nooldd, newval, newdata, nonewd, percento) AS "
                                  "(VALUES ") +
                       valori +
                       QStringLiteral(
                           ") UPDATE WVarIndici SET VOldVal = v.oldval, VOldData = v.olddata, VNoOldData = "
                           "v.nooldd, VNewVal = v.newval, VNewData = v.newdata, VNoNewData = v.nonewd, "
                           "VPercento = v.percento FROM v WHERE WVarIndici.rowid = v.id"),
                   parametri);
    }
}

// Reads every row, widening the counters, computes each row's values, then writes them.
void calcola(const dao::Database &db, dao::Recordset &indici, const ParametriProgramma &p, long dal, long al,
             EsitoVariazioni &e)
{
    std::vector<Riga> righe;
    // The whole table is read into memory first, so the cursor is finished before the lookups and
    // the update begin. The rowid is kept because the update finds its rows by it.
    for (dao::Cursor c = db.openCursor(QStringLiteral(
             "SELECT rowid, VCodice, VDescrizione, VCategoria FROM WVarIndici ORDER BY rowid"));
         !c.eof(); c.moveNext()) {
        Riga r{c.integer(0), campi::testo(c.field(1)).trimmed(), {}};
        // The counters start from the defaults in EsitoVariazioni (2, 20 and 20), so short texts
        // never make a column narrower than those lengths give.
        e.lunghezzaDescrizione =
            std::max(e.lunghezzaDescrizione, int(campi::testo(c.field(2)).trimmed().size()));
        e.lunghezzaCategoria = std::max(e.lunghezzaCategoria, int(campi::testo(c.field(3)).trimmed().size()));
        e.lunghezzaCodice = std::max(e.lunghezzaCodice, int(r.codice.size()));
        righe.push_back(std::move(r));
    }
    for (Riga &r : righe) {
        double euro = 0;
        const IndiceDatato inizio = CalcolaValoreIndiceDatato(db, indici, r.codice, dal, p.decimali, euro);
        const IndiceDatato fine = CalcolaValoreIndiceDatato(db, indici, r.codice, al, p.decimali, euro);
        // A price no row gave (a product valued at 1) belongs to the day asked for.
        const long giornoInizio = inizio.giorno > vb::kFirstDay ? inizio.giorno : dal;
        const long giornoFine = fine.giorno > vb::kFirstDay ? fine.giorno : al;
        // From a start of 0 there is no change to speak of: it stays blank.
        const dao::Value percento =
            inizio.valore == 0 ? dao::Value()
                               : dao::Value(comeMostrato((fine.valore - inizio.valore) * 100 / inizio.valore,
                                                         QStringLiteral("#0.00")));
        // The eight values in the order scrivi binds them. "#" marks a price that comes from
        // another day: asked for 45000 and found at 44990, the row stores 44990 with "#". The
        // percentage was worked out from the unrounded prices, so 80 to 100 gives 20 * 100 / 80 =
        // 25, and it can differ slightly from one recalculated from the stored prices.
        r.valori = {r.id,
                    comeMostrato(inizio.valore, p.formatoImporto),
                    static_cast<double>(giornoInizio),
                    giornoInizio != dal ? QStringLiteral("#") : QStringLiteral(" "),
                    comeMostrato(fine.valore, p.formatoImporto),
                    static_cast<double>(giornoFine),
                    giornoFine != al ? QStringLiteral("#") : QStringLiteral(" "),
                    percento};
    }
    scrivi(db, righe);
}

} // namespace

int LarghezzaColonnaVariazioni(int lunghezza, int tetto)
{
    // A length of 20 gives 110 * 20 + 70 = 2270. A length of 40 gives 4470, which a cap of 3800
    // cuts to 3800; a cap of 0 means no limit.
    const int l = 110 * lunghezza + 70;
    return tetto > 0 && l > tetto ? tetto : l;
}

int LarghezzaElencoVariazioni(int sinistra, std::span<const int> larghezzeVisibili)
{
    // A left edge of 120 with widths 290 and 2270 gives 120 + 380 + 2560 = 3060. With no visible
    // column the result is the left edge plus 380.
    return sinistra + 380 + std::accumulate(larghezzeVisibili.begin(), larghezzeVisibili.end(), 0);
}

EsitoVariazioni CaricaVariazioni(const dao::Database &db, dao::Recordset &indici, const ParametriProgramma &p,
                                 const RichiestaVariazioni &richiesta)
{
    EsitoVariazioni e;
    e.dal = richiesta.dal.value_or(vb::kFirstDay);
    e.al = richiesta.al;
    // Opened before the DELETE so that the emptying belongs to the same unit. The error returns
    // below leave without a commit, which is how the previous list survives.
    dao::Transaction tx(db);
    try {
        db.execute(QStringLiteral("DELETE FROM WVarIndici"));
    } catch (const vb::Error &errore) {
        e.errore = messaggio(QStringLiteral("ERRORE IN CANCELLAZIONE"), errore);
        return e;
    }
    try {
        dao::Params parametri;
        const QString sql = inserimento(p, richiesta, parametri);
        db.execute(sql, parametri);
    } catch (const vb::Error &errore) {
        e.errore = messaggio(QStringLiteral("ERRORE IN INSERIMENTO"), errore);
        return e;
    }
    // Without an end day the products are still inserted and committed, but no prices are computed
    // and `mostra` stays false. The widths then come from the default lengths: 290, 2270 and 2270.
    if (richiesta.al) {
        try {
            calcola(db, indici, p, e.dal, *richiesta.al, e);
        } catch (const vb::Error &errore) {
            // The recordset is shared and outlives this call, so an edit left open by the failure
            // is dropped before returning.
            if (indici.editMode() != dao::EditMode::None) indici.cancelUpdate();
            e.errore = messaggio(QStringLiteral("ERRORE IN APERTURA"), errore);
            return e;
        }
        e.mostra = true;
    }
    // Reached only when every step succeeded; the widths below need no database.
    tx.commit();
    e.larghezze = {LarghezzaColonnaVariazioni(e.lunghezzaCodice),
                   LarghezzaColonnaVariazioni(e.lunghezzaDescrizione, kTettoDescrizione),
                   LarghezzaColonnaVariazioni(e.lunghezzaCategoria, kTettoCategoria)};
    return e;
}

long UltimaDataIndici(const dao::Database &db, long oggi)
{
    return CercaDataIndici(db, oggi, false);
}

const std::array<QString, 9> &CampiOrdineVariazioni()
{
    // The position is the grid column, which is not the field order of the INSERT: VPercento comes
    // before the two values. The array is built once, so the returned reference stays valid.
    static const std::array<QString, 9> campi{
        QStringLiteral("VCodice"), QStringLiteral("VDescrizione"), QStringLiteral("VCategoria"),
        QStringLiteral("VMoneta"), QStringLiteral("VPercento"),    QStringLiteral("VOldVal"),
        QStringLiteral("VNewVal"), QStringLiteral("VOldData"),     QStringLiteral("VNewData")};
    return campi;
}

std::optional<QString> OrdinaVariazioni(const QString &campo, int verso)
{
    const auto &campi = CampiOrdineVariazioni();
    // Case is ignored, so "vpercento" finds VPercento, but spaces around the name are not.
    const auto it = std::find_if(campi.begin(), campi.end(), [&](const QString &c) {
        return c.compare(campo, Qt::CaseInsensitive) == 0;
    });
    if (it == campi.end()) return std::nullopt;
    // The field's text is the list's own, never the caller's.
    return QStringLiteral("SELECT * FROM WVarIndici ORDER BY ") + *it +
           (verso == 1 ? QStringLiteral(" ASC") : QStringLiteral(" DESC"));
}

StileVariazione StileRigaVariazione(const RigaVariazione &riga)
{
    // Column 9 carries NoIndici. Any value other than 1 or 2 leaves the row's colour unchanged.
    const QString no = riga[9].trimmed();
    if (no == QLatin1String("1")) return {StileVariazione::Tipo::Colore, kColoreNonIndicizzato};
    if (no == QLatin1String("2")) return {StileVariazione::Tipo::Colore, kColoreChiuso};
    return {};
}

namespace
{

long giornoCella(const QString &testo)
{
    // Text that is no date counts as the first day, the same value CaricaVariazioni uses for a
    // missing start.
    return vb::IsDate(testo) ? vb::CDate(testo).day() : vb::kFirstDay;
}

StileVariazione nero()
{
    return {StileVariazione::Tipo::Colore, kColoreNero};
}

StileVariazione nascosto()
{
    // The colour is only a filler here. It equals kColoreNero, so hidden and black differ by
    // `tipo` alone and a caller must look at that first.
    return {StileVariazione::Tipo::Nascosto, 0};
}

} // namespace

StileVariazione StileCellaVariazione(int colonna, const RigaVariazione &riga, const QString &codEuro,
                                     long dal, long al)
{
    switch (colonna) {
    case 3:
        // The currency is shown only when it differs from the euro code; the comparison is exact,
        // with no trimming.
        return riga[3] != codEuro ? nero() : nascosto();
    case 4: {
        // A rise and a fall get their own colours, and a change of exactly 0 is hidden.
        const double v = vb::CDbl(ValoreNumerico(vb::Variant(riga[4])));
        if (v > 0) return {StileVariazione::Tipo::Colore, kColoreAumento};
        if (v < 0) return {StileVariazione::Tipo::Colore, kColoreCalo};
        return nascosto();
    }
    case 5:
    case 6:
        // The marks written by calcola sit five columns to the right: price column 5 reads column
        // 10, and 6 reads 11.
        if (riga[colonna + 5] == QLatin1String("#")) return {StileVariazione::Tipo::Colore, kColoreAltraData};
        return {};
    case 7:
    case 8:
        // A date is shown only when it tells something new. With `dal` at 45000, a start price
        // from 44990 appears in black and one from 45000 is hidden.
        return giornoCella(riga[colonna]) == (colonna == 7 ? dal : al) ? nascosto() : nero();
    default:
        return {};
    }
}

} // namespace nivaro
