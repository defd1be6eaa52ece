/*
 * Builds the movement search from a filter to the finished texts of the screen. StatementRicerca
 * turns the filter into SQL with bound values, and CercaMovimenti runs it, passing each row it
 * keeps through CelleRiga for the grid texts and Accumula for the running totals. PannelliRicerca
 * then formats those totals, so it is meant to run on the result of a reading. The SELECT order,
 * the field positions read and the grid column numbers are tied together only by position. The
 * pick lists are a separate path: both public functions fetch holders and hand them to one helper
 * that filters, formats, sorts and counts.
 */
#include "movements/engine/RicercaMovimenti.h"

#include "common/SubRoutines.h"
#include "data/TabelleMovimento.h"
#include "movements/engine/CampiMovimento.h"
#include "movements/engine/ElencoMovimenti.h"
#include "platform/dao/Error.h"
#include "platform/vb/Date.h"
#include "platform/vb/Format.h"

#include <algorithm>

namespace nivaro::movimenti
{

namespace
{

const QString kDueDecimali = QStringLiteral("#,###,###,##0.00");
const QString kTreDecimali = QStringLiteral("#,###,###,##0.000");
const QString kInteri = QStringLiteral("#,###,###,###");

// The sort key of a grid column; empty for the columns that do not sort.
QString chiaveOrdine(int colonna, const QString &t)
{
    switch (colonna) {
    case 1:
        return t + QStringLiteral(".MovCodice");
    case 2:
        return t + QStringLiteral(".MovMandato");
    case 3:
        return t + QStringLiteral(".MovData");
    case 4:
        return QStringLiteral("Clienti.CliRagsoc");
    case 5:
        return QStringLiteral("Mandati.ManProdotto");
    case 6:
        return QStringLiteral("TabCausali.Descrizione");
    case 7:
        return QStringLiteral("TabCausali.Segno");
    case 8:
        return t + QStringLiteral(".MovImporto");
    case 9:
        return t + QStringLiteral(".MovIndice");
    case 10:
        return t + QStringLiteral(".MovQuote");
    case 11:
        return t + QStringLiteral(".MovSpese");
    case 12:
        return t + QStringLiteral(".MovCommissioni");
    default:
        return QString();
    }
}

// Shared by both pick lists. An empty prefix keeps every holder, since any text starts with the
// empty one.
ListaRicerca lista(const Intestatari &trovati, const QString &prefisso, int lunghezzaMandato)
{
    ListaRicerca l;
    const QString p = prefisso.trimmed();
    for (const Intestatario &i : trovati.righe) {
        if (!i.mandato.startsWith(p, Qt::CaseInsensitive)) continue;
        // Cutting and then padding gives the mandate a fixed width, so the columns line up and the
        // sort below compares like with like: mandate first, then client code, then name.
        l.righe.push_back({i, i.mandato.left(lunghezzaMandato).leftJustified(lunghezzaMandato) +
                                  QLatin1Char(' ') +
                                  AllineaDestra(vb::Variant(QString::number(i.cliente)), 6) +
                                  QLatin1Char(' ') + i.nome.left(35).leftJustified(35)});
    }
    std::stable_sort(l.righe.begin(), l.righe.end(),
                     [](const RigaLista &a, const RigaLista &b) { return a.testo < b.testo; });
    QStringList mandati;
    // The count uses the whole mandate, not the cut text: two codes that differ only beyond the
    // shown length count as two, while "ab1" and "AB1" count as one.
    for (const RigaLista &r : l.righe)
        mandati << r.intestatario.mandato.toUpper();
    mandati.removeDuplicates();
    l.mandati = int(mandati.size());
    return l;
}

} // namespace

ListaRicerca ListaMandati(const dao::Database &dati, const QString &prefisso, long cliente,
                          int lunghezzaMandato)
{
    return lista(CercaIntestatari(dati, Variante::Manutenzione, prefisso, std::int32_t(cliente)), prefisso,
                 lunghezzaMandato);
}

ListaRicerca ListaMandatiCliente(const dao::Database &dati, const std::vector<ClienteTrovato> &clienti,
                                 const QString &prefisso, int lunghezzaMandato)
{
    // The mandates are fetched without the prefix, which is applied afterwards by the helper.
    return lista(MandatiCliente(dati, clienti, QString(), QString()), prefisso, lunghezzaMandato);
}

std::optional<long> DataCaselle(const QString &giorno, const QString &mese, const QString &anno)
{
    const QString t =
        giorno.trimmed() + QLatin1Char('/') + mese.trimmed() + QLatin1Char('/') + anno.trimmed();
    // Checked before converting, so CDate only receives text that IsDate has accepted.
    if (!vb::IsDate(t)) return std::nullopt;
    return long(vb::CDate(t).day());
}

Statement StatementRicerca(const FiltroRicerca &f)
{
    // A table name cannot be a bound parameter and is joined into the text, so it must pass this
    // check before any SQL is built.
    const QString t = TabellaMovimentiAmmessa(f.tabella);
    Statement s;
    // The thirteen columns are read by position in CercaMovimenti, so a change of order here must
    // be repeated there. The joins are all inner: a movement whose mandate has two holders gives
    // two rows, and one without a holder or a matching causal gives none.
    s.sql =
        QStringLiteral("SELECT ") + t + QStringLiteral(".MovCodice, ") + t +
        QStringLiteral(".MovMandato, Clienti.CliRagsoc, Mandati.ManProdotto, TabCausali.Tipo, "
                       "TabCausali.Descrizione AS CauDescrizione, TabCausali.Segno, ") +
        t + QStringLiteral(".MovImporto, ") + t + QStringLiteral(".MovQuote, ") + t +
        QStringLiteral(".MovData, ") + t + QStringLiteral(".MovIndice, ") + t +
        QStringLiteral(".MovSpese, ") + t + QStringLiteral(".MovCommissioni") +
        QStringLiteral(" FROM TabCausali INNER JOIN ((Mandati INNER JOIN (Clienti INNER JOIN Cointestatari "
                       "ON Clienti.CliCodice = Cointestatari.CoCliente) ON Mandati.ManMandato = "
                       "Cointestatari.CoMandato) INNER JOIN ") +
        t + QStringLiteral(" ON Mandati.ManMandato = ") + t +
        QStringLiteral(".MovMandato) ON TabCausali.Codice = ") + t + QStringLiteral(".MovCausale WHERE (") +
        t + QStringLiteral(".MovData BETWEEN ? AND ?)");
    // Values are matched to the question marks by position: each condition added below must append
    // its values in the same order as its marks.
    s.valori = {vb::Variant(double(f.dal)), vb::Variant(double(f.al))};

    const QString mandato = f.mandato.trimmed();
    // The length is taken after trimming: 10 characters still search by prefix, 11 must match the
    // whole code.
    if (mandato.size() > kPrefissoMandato) {
        s.sql += QStringLiteral(" AND (") + t + QStringLiteral(".MovMandato = ?)");
        s.valori.emplace_back(mandato);
    } else if (!mandato.isEmpty()) {
        // Every code that begins with the text, in the column's case-insensitive order, lies between
        // the text and the text followed by the highest character; no character is a wildcard.
        s.sql += QStringLiteral(" AND (") + t + QStringLiteral(".MovMandato BETWEEN ? AND ?)");
        s.valori.emplace_back(mandato);
        s.valori.emplace_back(mandato + QString::fromUcs4(U"\U0010FFFF", 1));
    }
    if (f.cliente > 0) {
        s.sql += QStringLiteral(" AND (Clienti.CliCodice = ?)");
        s.valori.emplace_back(vb::Variant(double(f.cliente)));
    }
    if (const QString p = f.prodotto.trimmed(); !p.isEmpty()) {
        s.sql += QStringLiteral(" AND (Mandati.ManProdotto = ?)");
        s.valori.emplace_back(p);
    }
    if (const QString c = f.causale.trimmed(); !c.isEmpty()) {
        s.sql += QStringLiteral(" AND (") + t + QStringLiteral(".MovCausale = ?)");
        s.valori.emplace_back(c);
    }
    // The key comes from a fixed list, never from typed text, so it can be joined into the SQL.
    // DESC applies to the first key only: column 8 descending gives "MovImporto DESC, MovData",
    // with equal amounts in ascending date order. Columns without a key leave the order to the
    // database.
    if (const QString chiave = chiaveOrdine(f.colonnaOrdine, t); !chiave.isEmpty()) {
        const QString seconda =
            f.colonnaOrdine == 3 ? t + QStringLiteral(".MovMandato") : t + QStringLiteral(".MovData");
        s.sql += QStringLiteral(" ORDER BY ") + chiave +
                 (f.discendente ? QStringLiteral(" DESC") : QStringLiteral(" ASC")) + QStringLiteral(", ") +
                 seconda;
    }
    return s;
}

void CelleRiga(RigaRicerca &r, long long posizione, const QString &formatoImporto)
{
    auto &c = r.celle;
    c[0] = AllineaDestra(vb::Variant(double(posizione)), 4);
    c[1] = AllineaDestra(vb::Variant(double(r.codice)), 6);
    c[2] = r.mandato;
    c[3] = vb::Format(vb::Date(r.data), QStringLiteral("dd/mm/yy"));
    c[4] = r.ragioneSociale;
    c[5] = r.prodotto;
    c[6] = r.descrizioneCausale;
    c[7] = r.segno;
    c[8] = AllineaDestra(vb::Variant(vb::Format(r.importo, kDueDecimali)), 15);
    // An index of exactly 1 shows "=" in place of both index and units. Only the cells change: the
    // units stay in the row and still reach the totals.
    if (r.indice == 1) {
        c[9] = AllineaDestra(vb::Variant(QStringLiteral("=")), 7);
        c[10] = AllineaDestra(vb::Variant(QStringLiteral("=")), 6);
    } else {
        // The caller's format is used for the index alone; the amount in column 8 has a fixed
        // two-decimal format.
        c[9] = AllineaDestra(vb::Variant(vb::Format(r.indice, formatoImporto)), 13);
        c[10] = AllineaDestra(vb::Variant(vb::Format(r.quote, kTreDecimali)), 10);
    }
    c[11] = AllineaDestra(vb::Variant(vb::Format(r.spese, kDueDecimali)), 13);
    c[12] = AllineaDestra(vb::Variant(vb::Format(r.commissioni, kDueDecimali)), 13);
    c[13].clear();
}

void Accumula(const RigaRicerca &r, TotaliRicerca &t)
{
    // Done before the sign and type are tested, so a row left out of the sums below still counts
    // towards whether there is more than one product.
    if (!t.prodottoLetto) {
        t.primoProdotto = r.prodotto;
        t.prodottoLetto = true;
    } else if (r.prodotto != t.primoProdotto) {
        t.piuProdotti = true;
    }
    // Amounts are netted by sign, and only for the types accepted on that side. An accepted plus
    // row of 1000 with 10 units and an accepted minus row of 300 with 3 units leave 700 and 7. Any
    // other pairing returns before the commissions and expenses, which are added on both sides and
    // never netted.
    if (r.segno == QLatin1String("-") && TipoTra(r.tipoCausale, "PTS")) {
        t.importo -= r.importo;
        t.quote -= r.quote;
    } else if (r.segno != QLatin1String("-") && TipoTra(r.tipoCausale, "VTS")) {
        t.importo += r.importo;
        t.quote += r.quote;
    } else {
        return;
    }
    t.commissioni += r.commissioni;
    t.spese += r.spese;
}

RisultatoRicerca CercaMovimenti(const dao::Database &dati, const FiltroRicerca &filtro,
                                const QString &formatoImporto, const Chiedi &chiedi)
{
    const Statement s = StatementRicerca(filtro);
    RisultatoRicerca r;
    dao::Cursor c = dati.openCursor(s.sql, s.valori);
    for (; !c.eof(); c.moveNext()) {
        ++r.totali.letti;
        // The row is counted before the question: a stop at the 1000th leaves `letti` at 1000 with
        // 999 lines in `righe`.
        if (r.totali.letti % 1000 == 0 &&
            Risposta(chiedi, DomandaContinua(QStringLiteral("MOVIMENTI"), r.totali.letti)) != vb::vbYes) {
            r.interrotto = true;
            break;
        }
        // The reference is valid only until the next emplace_back, which may move the vector's
        // storage. As the line is already in the vector, its size below is the line's number,
        // starting from 1.
        RigaRicerca &riga = r.righe.emplace_back();
        riga.codice = long(NumeroCampo(c, 0));
        riga.mandato = TestoCampo(c, 1);
        riga.ragioneSociale = TestoCampo(c, 2);
        riga.prodotto = TestoCampo(c, 3);
        riga.tipoCausale = TestoCampo(c, 4);
        riga.descrizioneCausale = TestoCampo(c, 5);
        riga.segno = TestoCampo(c, 6);
        riga.importo = NumeroCampo(c, 7);
        riga.quote = NumeroCampo(c, 8);
        riga.data = NumeroCampo(c, 9);
        riga.indice = NumeroCampo(c, 10);
        riga.spese = NumeroCampo(c, 11);
        riga.commissioni = NumeroCampo(c, 12);
        CelleRiga(riga, qsizetype(r.righe.size()), formatoImporto);
        Accumula(riga, r.totali);
    }
    c.close();
    return r;
}

std::array<QString, 5> PannelliRicerca(const TotaliRicerca &t)
{
    std::array<QString, 5> p;
    p[0] = QStringLiteral("Mov.  ") + QString::number(t.letti);
    p[1] = QStringLiteral("Imp.  ") + vb::Format(t.importo, kInteri);
    p[2] = QStringLiteral("Quote  ") + vb::Format(t.quote, kTreDecimali);
    // An average cost makes sense only for a single product; otherwise the panel text stays empty.
    // With no rows at all it shows a cost of zero.
    if (!t.piuProdotti) {
        // For example, a net amount of 1000 with 20 of commissions, 30 of expenses and 10 units
        // gives 95. Zero units give 0 instead of a division by zero, and a negative result is
        // raised to 0.
        double costo = t.quote != 0 ? (t.importo - t.commissioni - t.spese) / t.quote : 0;
        if (costo < 0) costo = 0;
        p[3] = QStringLiteral("Cst medio  ") + vb::Format(costo, kTreDecimali);
    }
    p[4] = QStringLiteral("Comm.  ") + vb::Format(t.commissioni, kInteri);
    return p;
}

} // namespace nivaro::movimenti
