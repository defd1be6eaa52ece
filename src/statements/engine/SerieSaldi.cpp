/*
 * Copies the client's movements into two work tables and turns them into the closing lines of the
 * balance file. ScriviSerieSaldi drives it: with a reference product it empties and fills
 * MovDezeza, reads it back as four columns and writes them side by side, then does the weekly
 * series; without one it does the weekly series alone. MovWeek is refilled before each weekly
 * series, because its readers take whatever rows it holds. SaldoSettimanale and
 * MovimentatoSettimanale query a single week, while SerieSettimanale reads the table once and must
 * give the same figures, so a change of rule belongs in both.
 */
#include "statements/engine/SerieSaldi.h"

#include "data/LettoriCampi.h"
#include "platform/vb/Date.h"
#include "platform/vb/Format.h"
#include "platform/vb/Strings.h"
#include "valuation/RicercheValutazione.h"

#include <algorithm>
#include <array>
#include <map>

namespace nivaro
{

namespace
{

dao::Value numero(long long v)
{
    return dao::Value(v);
}

QString data(std::int32_t giorno)
{
    return vb::Format(vb::Date(giorno), QStringLiteral("dd/mm/yyyy"));
}

RicercheValutazione ricerche(const ContestoSaldi &c)
{
    return RicercheValutazione(c.dati, c.parametri.decimali, CambioDi(c.parametri));
}

// The currency of each product, read once.
class Monete
{
  public:
    // Only a reference is kept, so the context must outlive this object.
    explicit Monete(const ContestoSaldi &c) : m_c(c) {}
    const QString &di(const QString &prodotto)
    {
        // Entries of a std::map do not move when others are added, so a reference returned earlier
        // stays valid as long as this object.
        auto it = m_monete.find(prodotto);
        if (it != m_monete.end()) return it->second;
        dao::Recordset rs =
            m_c.dati.openRecordset(QStringLiteral("SELECT Moneta FROM TabProdotti WHERE Codice = ?"),
                                   dao::RecordsetType::Snapshot, {dao::Value(prodotto)});
        // A code not found in TabProdotti counts as euro, and that answer is remembered too; a
        // product found with a blank currency keeps the blank.
        const QString moneta = rs.eof() ? m_c.parametri.codEuro : vb::Trim(campi::testo(rs.field(0)));
        rs.close();
        return m_monete.emplace(prodotto, moneta).first->second;
    }

  private:
    const ContestoSaldi &m_c;
    std::map<QString, QString> m_monete;
};

// The value of a product's units at the week's index, as each week adds it.
double valoreProdotto(const ContestoSaldi &c, RicercheValutazione &r, Monete &monete, const QString &prodotto,
                      double quote, std::int32_t giorno)
{
    // With saldiIniOggi at 1 the index is that of the week's first day, otherwise that of the day
    // before: for day 100, the index of 100 or of 99. The units passed in are the same in both
    // cases, those moved before day 100.
    const double indice = r.indice(prodotto, c.saldiIniOggi == 1 ? giorno : giorno - 1);
    // Units are rounded to 3 decimals before the multiplication and the euro value to 2 after it,
    // product by product. Rounding only the week's total would change the figures: two products
    // worth 0.004 each add 0 here, not 0.01.
    return vb::FormatRound(InEuro(c, r, vb::FormatRound(quote, 3) * indice, monete.di(prodotto)), 2);
}

// Any other text, a blank included, gives 0, so such a movement changes neither the units nor the
// money.
double segno(const QString &s)
{
    return s == QLatin1String("-") ? -1 : (s == QLatin1String("+") ? 1 : 0);
}

// The money a MovWeek row brings: payments and withdrawals only, gross or net.
double versato(const ContestoSaldi &c, const dao::Recordset &rs, int importo, int tipo, int segnoCampo)
{
    const QString t = vb::UCase(campi::testo(rs.field(tipo)));
    if (t != QLatin1String("V") && t != QLatin1String("P")) return 0;
    double v = campi::numero(rs.field(importo));
    // The net amount takes the two fields right after `importo`, so a query feeding this must
    // select MovSpese and MovCommissioni directly behind MovImporto. An amount of 1000 with 10 and
    // 5 in them and sign "-" gives -985 net and -1000 gross.
    if (!c.lordo) v -= campi::numero(rs.field(importo + 1)) + campi::numero(rs.field(importo + 2));
    return segno(campi::testo(rs.field(segnoCampo))) * v;
}

// MovWeek in the order each week walks it: product, date, then as stored.
const QString kOrdine = QStringLiteral(" ORDER BY ProdCodice, MovData, rowid");

// ---- Reference series ----

struct Cella {
    QString data;
    double somma = 0;
    double indice = 0;
};

// The text is split again at ";" by scriviRiferimento, so each cell becomes three fields of the
// line: date, sum and index.
QString testoCella(const Cella &c)
{
    return c.data + QLatin1Char(';') + vb::CStr(c.somma) + QLatin1Char(';') + vb::CStr(c.indice);
}

void riempiMovDezeza(const DatiSerieSaldi &d, std::int32_t inizio)
{
    const ContestoSaldi &c = d.contesto;
    // Every holder row names the client (or, in the group view, a member): linked or not.
    const Condizione mandati =
        MandatiDi(c, Intestazione::TutteSue, c.tabMovimenti + QStringLiteral(".MovMandato"));
    // The parameters follow the order of the question marks: the date comes first because the
    // mandate condition is appended at the end of the statement.
    dao::Params params{numero(inizio)};
    params.insert(params.end(), mandati.params.begin(), mandati.params.end());
    // The inner joins also select: a movement whose product is not in TabRurivev is left out. The
    // table name is put in before the mandate condition is appended, so arg() never touches that
    // condition's text.
    c.work.execute(
        QStringLiteral("INSERT INTO MovDezeza SELECT %1.MovData, %1.MovImporto, %1.MovCausale FROM "
                       "(%1 INNER JOIN Mandati ON %1.MovMandato = Mandati.ManMandato) INNER JOIN "
                       "TabRurivev ON Mandati.ManProdotto = TabRurivev.Codice WHERE %1.MovData >= ? "
                       "AND ")
                .arg(c.tabMovimenti) +
            mandati.sql,
        params);
}

std::vector<std::vector<Cella>> colonneRiferimento(const DatiSerieSaldi &d)
{
    const ContestoSaldi &c = d.contesto;
    const QString base =
        QStringLiteral("SELECT MovDezeza.MovData, Sum(MovDezeza.MovImporto) AS SommaDiMovImporto "
                       "FROM MovDezeza INNER JOIN TabCausali ON MovDezeza.MovCausale = "
                       "TabCausali.Codice");
    const QString perGiorno =
        QStringLiteral(" GROUP BY MovDezeza.MovData, TabCausali.Segno HAVING Segno = ?");
    const QString perCausale = QStringLiteral(
        " GROUP BY MovDezeza.MovData, TabCausali.Segno, TabCausali.Codice HAVING TabCausali.Segno "
        "= ? AND TabCausali.Codice NOT IN (SELECT Codice FROM TabRurivevC)");
    // The order here is the order of the columns in the file. The first two have one cell per day;
    // the last two leave out the codes of TabRurivevC and have one cell per day and code, so a day
    // with two codes fills two cells with the same date. Sums are not negated in the "-" columns:
    // the column itself tells the direction.
    const std::array<std::pair<QString, QString>, 4> gruppi{{{perGiorno, QStringLiteral("+")},
                                                             {perGiorno, QStringLiteral("-")},
                                                             {perCausale, QStringLiteral("+")},
                                                             {perCausale, QStringLiteral("-")}}};
    RicercheValutazione r = ricerche(c);
    std::vector<std::vector<Cella>> colonne;
    for (const auto &[gruppo, s] : gruppi) {
        dao::Recordset rs =
            c.work.openRecordset(base + gruppo + QStringLiteral(" ORDER BY MovDezeza.MovData"),
                                 dao::RecordsetType::Snapshot, {dao::Value(s)});
        std::vector<Cella> colonna;
        for (; !rs.eof(); rs.moveNext()) {
            const auto giorno = std::int32_t(campi::numero(rs.field(0)));
            colonna.push_back({data(giorno), campi::numero(rs.field(1)), r.indice(d.riferimento, giorno)});
        }
        rs.close();
        colonne.push_back(std::move(colonna));
    }
    return colonne;
}

void scriviRiferimento(const DatiSerieSaldi &d, sheet::CountedLines &righe)
{
    const std::vector<std::vector<Cella>> colonne = colonneRiferimento(d);
    std::size_t n = 0;
    for (const auto &col : colonne)
        n = std::max(n, col.size());
    // Rows pair the columns by position, not by date. With columns of 3, 1, 2 and 0 cells there
    // are three lines, and the third takes cells 3, 1 and 2 and an empty one. When all are empty,
    // no line is written.
    for (std::size_t i = 0; i < n; ++i) {
        QStringList campiRiga;
        for (const auto &col : colonne) {
            // A short column repeats its last cell; an empty one has no date and zeros.
            const Cella cella = col.empty() ? Cella{} : col[std::min(i, col.size() - 1)];
            campiRiga << testoCella(cella).split(QLatin1Char(';'));
        }
        righe.add(campiRiga);
    }
}

void scriviSettimane(const ContestoSaldi &c, sheet::CountedLines &righe)
{
    // The fill must come first, as SerieSettimanale only reads the table. All weeks are computed
    // before the first line is added, so an error in either step leaves no partial series.
    RiempiMovWeek(c);
    for (const SettimanaSaldi &s : SerieSettimanale(c))
        righe.add({data(s.giorno), vb::CStr(s.saldo), vb::CStr(s.movimentato), QString()});
}

} // namespace

void RiempiMovWeek(const ContestoSaldi &c)
{
    // Rows left from an earlier run would otherwise be counted again, or mixed into another
    // client's figures.
    c.work.execute(QStringLiteral("DELETE FROM MovWeek"));
    // One statement over the mandates the client holds (as holder, or co-held with marriage) and
    // those linked to the client, or in the group view to any member: a mandate in both sets still
    // brings each movement once.
    const Condizione mandati = MandatiDi(c, c.marriage ? Intestazione::Marriage : Intestazione::Collegate,
                                         c.tabMovimenti + QStringLiteral(".MovMandato"));
    // The date limit is the first question mark of the statement, ahead of those in the mandate
    // condition. The comparison is strict: with dataAl at 110 the last movements taken are those
    // of day 109.
    dao::Params params{numero(c.dataAl)};
    params.insert(params.end(), mandati.params.begin(), mandati.params.end());
    // Inserting by date matters beyond this statement, since the readers break ties on product and
    // date by rowid, the order of insertion.
    c.work.execute(
        QStringLiteral(
            "INSERT INTO MovWeek (MovData, MovImporto, MovQuote, MovSpese, MovCommissioni, ProdCodice, "
            "CauTipo, CauSegno) SELECT %1.MovData, %1.MovImporto, %1.MovQuote, %1.MovSpese, "
            "%1.MovCommissioni, TabProdotti.Codice, TabCausali.Tipo, TabCausali.Segno FROM (((%1 "
            "INNER JOIN Mandati ON %1.MovMandato = Mandati.ManMandato) INNER JOIN TabProdotti ON "
            "Mandati.ManProdotto = TabProdotti.Codice) INNER JOIN TabCausali ON %1.MovCausale = "
            "TabCausali.Codice) INNER JOIN TabCategorie ON TabProdotti.Categoria = TabCategorie.Codice "
            "WHERE TabCategorie.Tipo = 'N' AND %1.MovData < ? AND ")
                .arg(c.tabMovimenti) +
            mandati.sql + QStringLiteral(" ORDER BY %1.MovData").arg(c.tabMovimenti),
        params);
}

double SaldoSettimanale(const ContestoSaldi &c, std::int32_t giorno)
{
    dao::Recordset rs = c.work.openRecordset(
        QStringLiteral("SELECT MovQuote, CauSegno, ProdCodice FROM MovWeek WHERE MovData < ?") + kOrdine,
        dao::RecordsetType::Snapshot, {numero(giorno)});
    RicercheValutazione r = ricerche(c);
    Monete monete(c);
    double saldo = 0;
    QString prodotto;
    double quote = 0;
    bool primo = true;
    for (; !rs.eof(); rs.moveNext()) {
        const QString codice = vb::Trim(campi::testo(rs.field(2)));
        // A change of code closes the product before it, which works only because the rows come
        // sorted by product. With A +10, A -4, B +3, the row of B values A at 6 units. `primo`
        // keeps the first row from closing a product that does not exist yet.
        if (primo || codice != prodotto) {
            if (!primo) saldo += valoreProdotto(c, r, monete, prodotto, quote, giorno);
            prodotto = codice;
            quote = 0;
            primo = false;
        }
        quote += segno(campi::testo(rs.field(1))) * campi::numero(rs.field(0));
    }
    rs.close();
    // No later row closes the last product, so it is valued here; with no rows at all the balance
    // stays 0.
    if (!primo) saldo += valoreProdotto(c, r, monete, prodotto, quote, giorno);
    return saldo;
}

double MovimentatoSettimanale(const ContestoSaldi &c, std::int32_t giorno)
{
    // BETWEEN includes both ends: from day 100 it takes 100 to 106, and the next week starts at
    // 107 without overlap.
    dao::Recordset rs = c.work.openRecordset(
        QStringLiteral("SELECT MovImporto, MovSpese, MovCommissioni, CauTipo, CauSegno FROM MovWeek WHERE "
                       "MovData BETWEEN ? AND ?") +
            kOrdine,
        dao::RecordsetType::Snapshot, {numero(giorno), numero(giorno + 6)});
    double totale = 0;
    for (; !rs.eof(); rs.moveNext())
        totale += versato(c, rs, 0, 3, 4);
    rs.close();
    return totale;
}

// Each product keeps its movements and a position in them that only moves forward as the weeks
// advance, so the units before each week are carried on instead of being summed again from the
// start.
std::vector<SettimanaSaldi> SerieSettimanale(const ContestoSaldi &c)
{
    struct Movimento {
        double data;
        double quote;
        double soldi;
    };
    struct Prodotto {
        QString codice;
        std::vector<Movimento> movimenti; // by date
        std::size_t letti = 0;            // movements before the current week
        double quote = 0;
    };
    std::vector<Prodotto> prodotti;
    dao::Recordset rs = c.work.openRecordset(
        QStringLiteral(
            "SELECT MovQuote, CauSegno, ProdCodice, MovData, MovImporto, MovSpese, MovCommissioni, "
            "CauTipo FROM MovWeek") +
            kOrdine,
        dao::RecordsetType::Snapshot);
    for (; !rs.eof(); rs.moveNext()) {
        const QString codice = vb::Trim(campi::testo(rs.field(2)));
        // Comparing with the last product alone is enough because the query sorts by product;
        // within each one the movements are then in date order, which the week loop relies on.
        if (prodotti.empty() || prodotti.back().codice != codice) prodotti.push_back({codice, {}, 0, 0});
        prodotti.back().movimenti.push_back({campi::numero(rs.field(3)),
                                             segno(campi::testo(rs.field(1))) * campi::numero(rs.field(0)),
                                             versato(c, rs, 4, 7, 1)});
    }
    rs.close();

    RicercheValutazione r = ricerche(c);
    Monete monete(c);
    std::vector<SettimanaSaldi> settimane;
    // A week may start on the last day itself and reach past it: from 100 to 114 the weeks start
    // at 100, 107 and 114. A from-date after the end gives an empty series.
    for (std::int32_t giorno = c.dataDal; giorno <= c.dataAl; giorno += 7) {
        SettimanaSaldi s{giorno, 0, 0};
        for (Prodotto &p : prodotti) {
            // The week's value counts the movements before its first day; its money those of its
            // seven days, summed in the order the product and date order gives them.
            while (p.letti < p.movimenti.size() && p.movimenti[p.letti].data < giorno)
                p.quote += p.movimenti[p.letti++].quote;
            // A product with no movement before the week is not valued, just as SaldoSettimanale
            // meets no row for it.
            if (p.letti > 0) s.saldo += valoreProdotto(c, r, monete, p.codice, p.quote, giorno);
            // The scan leaves `letti` where it is, because these movements enter the units only
            // when the next week begins.
            for (std::size_t j = p.letti; j < p.movimenti.size() && p.movimenti[j].data <= giorno + 6; ++j)
                s.movimentato += p.movimenti[j].soldi;
        }
        settimane.push_back(s);
    }
    return settimane;
}

bool ScriviSerieSaldi(const DatiSerieSaldi &d, sheet::CountedLines &righe)
{
    const ContestoSaldi &c = d.contesto;
    if (vb::Trim(d.riferimento).isEmpty()) {
        try {
            righe.padEmptyTo(599);
            righe.add({QStringLiteral("DATA"), QStringLiteral("SALDO"), QStringLiteral("MOVIMENTATO")});
            scriviSettimane(c, righe);
        } catch (const vb::Error &e) {
            throw ErroreSerieSettimanale(e);
        }
        return true;
    }
    const QString testoInizio = vb::Trim(d.inizioRiferimento);
    // The date is converted before any line is added, so a text that is no date raises with
    // `righe` untouched. A blank gives 0 as the lower limit.
    const std::int32_t inizio = testoInizio.isEmpty() ? 0 : std::int32_t(vb::CDate(testoInizio).day()) - 1;
    righe.padEmptyTo(500);
    try {
        // This has its own handler because going on with old rows would mix them into the new
        // series; a failure here ends the work before the weekly series as well.
        c.work.execute(QStringLiteral("DELETE FROM MovDezeza"));
    } catch (const vb::Error &) {
        Risposta(c.chiedi, {QStringLiteral("ERRORE NELLA PULIZIA DEL TRANSITORIO"),
                            vb::vbOKOnly + vb::vbExclamation, TitoloErrore()});
        return false;
    }
    // From here a failing step leaves its part out and the export goes on.
    try {
        // The columns are all read before a line is added, so a failed query writes none of them,
        // and the padding below still brings the weekly heading to its place.
        riempiMovDezeza(d, inizio);
        scriviRiferimento(d, righe);
    } catch (const vb::Error &) {
    }
    try {
        righe.padEmptyTo(599);
        // The heading goes in before MovWeek is filled, so a failure after this leaves it without
        // rows under it.
        righe.add({QStringLiteral("DATA"), QStringLiteral("SALDO"), QStringLiteral("MOVIMENTATO")});
        scriviSettimane(c, righe);
    } catch (const vb::Error &) {
    }
    return true;
}

} // namespace nivaro
