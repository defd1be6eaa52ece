/*
 * Turns the client's movement rows into balance figures in euro: per product, per mandate, per
 * category and from a given date. The queries join movements to mandates, causals and products,
 * and a causal's sign and type decide which total a row feeds. The category result and the totals
 * from a date read rows ordered by mandate, gather them in one Flussi and close it when the
 * mandate changes and once more after the last row. InEuro converts at the rate of dataAl, even
 * when the index applied belongs to another day. Nothing is kept between calls except the work
 * table that RiepilogoSaldiDal refills before it sums it.
 */
#include "statements/engine/SaldiProdotti.h"

#include "data/FiltroCliente.h"
#include "data/LettoriCampi.h"
#include "data/TabelleMovimento.h"
#include "platform/vb/Date.h"
#include "platform/vb/Error.h"
#include "platform/vb/Format.h"
#include "platform/vb/Strings.h"
#include "statements/engine/MovimentiLavoro.h"
#include "statements/engine/RegoleEstratto.h"
#include "valuation/RicercheValutazione.h"
#include "valuation/SaldoCliente.h"

#include <QHash>
#include <QStringList>
#include <cmath>
#include <vector>

namespace nivaro
{

namespace
{

const QString kImporto = QStringLiteral("#,###,###,##0.00");

dao::Value valore(long long v)
{
    return dao::Value(v);
}

RicercheValutazione ricerche(const ContestoSaldi &c)
{
    return RicercheValutazione(c.dati, c.parametri.decimali, CambioDi(c.parametri));
}

// The flows of one mandate, as the causal's sign and type sort them.
struct Flussi {
    // Signed units, moved by "+" and "-" whatever the causal's type, so a type without an amount
    // bucket still changes the units held.
    double quote = 0;
    double versG = 0, versN = 0;   // "+" V
    double trInG = 0, trInN = 0;   // "+" T or S
    double prelG = 0, prelN = 0;   // "-" P
    double trOutG = 0, trOutN = 0; // "-" T or S, negative
    void aggiungi(const QString &segno, const QString &tipo, double a, double n, double q)
    {
        if (segno == QLatin1String("+")) {
            if (tipo == QLatin1String("V")) {
                versG += a;
                versN += n;
            } else if (tipo == QLatin1String("T") || tipo == QLatin1String("S")) {
                trInG += a;
                trInN += n;
            }
        } else if (segno == QLatin1String("-")) {
            if (tipo == QLatin1String("P")) {
                prelG += a;
                prelN += n;
            } else if (tipo == QLatin1String("T") || tipo == QLatin1String("S")) {
                // Subtracting keeps outgoing transfers negative, so trIn plus trOut is the net
                // transfer. Withdrawals stay positive, and whoever uses them has to subtract them.
                trOutG -= a;
                trOutN -= n;
            }
        }
        aggiungiQuote(segno, q);
    }
    void aggiungiQuote(const QString &segno, double q)
    {
        if (segno == QLatin1String("+"))
            quote += q;
        else if (segno == QLatin1String("-"))
            quote -= q;
    }
};

// Amount, net amount and units of a movement row whose first fields are MovImporto, MovSpese,
// MovCommissioni and MovQuote at the given positions.
struct Importi {
    double a, n, q;
};
Importi importi(const dao::Recordset &rs, int importo, int spese, int commissioni, int quote)
{
    const double a = campi::numero(rs.field(importo));
    // Net is the amount less expenses and commissions: 1000 with 10 and 5 gives 985. The caller
    // passes the positions because each query selects its fields in its own order.
    return {a, a - campi::numero(rs.field(spese)) - campi::numero(rs.field(commissioni)),
            campi::numero(rs.field(quote))};
}

QString testoCampo(const dao::Recordset &rs, int i)
{
    // Null reads as empty and padding is cut, so signs, types and mandate codes can be compared
    // directly.
    return rs.field(i).isNull() ? QString() : rs.field(i).toString().trimmed();
}

} // namespace

Condizione MandatiDi(const ContestoSaldi &c, Intestazione intestazione, const QString &colonna)
{
    if (c.membri.empty()) return FiltroCliente::per(c.cliente, intestazione).mandatiDelCliente(colonna);
    // For a group the members' conditions become one "(A OR B)" term, whose brackets keep the ORs
    // together when it is joined to other conditions. Parameters are appended in the same order as
    // the conditions, since the placeholders are positional.
    Condizione u;
    for (const std::int32_t membro : c.membri) {
        const Condizione m = FiltroCliente::per(membro, intestazione).mandatiDelCliente(colonna);
        u.sql += (u.sql.isEmpty() ? QStringLiteral("(") : QStringLiteral(" OR ")) + m.sql;
        u.params.insert(u.params.end(), m.params.begin(), m.params.end());
    }
    u.sql += QLatin1Char(')');
    return u;
}

double InEuro(const ContestoSaldi &c, RicercheValutazione &r, double v, const QString &moneta)
{
    if (moneta.compare(c.parametri.codEuro, Qt::CaseInsensitive) == 0) return v;
    // The rate counts currency units per euro, hence the division: 110 at a rate of 1.10 gives
    // 100. A zero or negative rate leaves the value as it is, which also avoids dividing by zero.
    const double cambio = r.cambio(moneta, c.dataAl);
    return cambio > 0 ? v / cambio : v;
}

// ---- Per product ----

SaldiProdotti CaricaSaldiProdotti(const ContestoSaldi &c, const std::vector<RigaSaldi> &righe)
{
    RicercheValutazione r = ricerche(c);
    SaldiProdotti s;
    for (const RigaSaldi &riga : righe) {
        SaldoProdotto p;
        p.codice = riga.prodotto;
        double indice = r.indice(riga.prodotto, c.dataAl);
        // A product without an index is valued at 1, so its units count as an amount instead of
        // disappearing from the balance.
        if (indice == 0) indice = 1;
        // Only the value of the units is rounded; the plus/minus is added afterwards as it stands.
        // With 10.123 units at 12.5 the product is 126.5375, which becomes 126.54 before the
        // plus/minus joins it.
        p.saldo = vb::FormatRound(InEuro(c, r, riga.quote * indice, riga.moneta), 2) + riga.plusMinus;
        // A client who already had movements before the from-date opens with the row's own initial
        // balance. One who starts on that date or later has nothing earlier, so the first day's
        // units serve as the opening value. Int drops the time of day before the comparison.
        p.saldoIni =
            vb::Int(c.primoMovimento) < c.dataDal ? riga.saldoIni : ValorePrimoGiorno(c, riga.prodotto, r);
        s.totSaldoIni += p.saldoIni;
        p.investito = riga.invEff;
        p.versato = riga.versato + riga.trasferito;
        s.prodotti.push_back(std::move(p));
    }
    return s;
}

double ValorePrimoGiorno(const ContestoSaldi &c, const QString &prodotto)
{
    RicercheValutazione r = ricerche(c);
    return ValorePrimoGiorno(c, prodotto, r);
}

double ValorePrimoGiorno(const ContestoSaldi &c, const QString &prodotto, RicercheValutazione &r)
{
    const QString m = c.tabMovimenti;
    const long long giorno = static_cast<long long>(vb::Int(c.primoMovimento));
    QString sql = QStringLiteral(
                      "SELECT %1.MovQuote, TabCausali.Segno, TabProdotti.Moneta FROM ((%1 INNER JOIN Mandati "
                      "ON Mandati.ManMandato = %1.MovMandato) INNER JOIN TabCausali ON %1.MovCausale = "
                      "TabCausali.Codice) INNER JOIN TabProdotti ON Mandati.ManProdotto = TabProdotti.Codice "
                      "WHERE %1.MovData = ? AND Mandati.ManProdotto = ?")
                      .arg(m);
    dao::Params params{valore(giorno), dao::Value(prodotto)};
    // The condition's parameters follow the two already in the list, matching the order of the
    // placeholders in the finished SQL. Co-held mandates enter through the Marriage heading only
    // when the context asks for it.
    Aggiungi(sql, params,
             MandatiDi(c, c.marriage ? Intestazione::Marriage : Intestazione::Proprie,
                       m + QStringLiteral(".MovMandato")));
    dao::Recordset rs = c.dati.openRecordset(sql, dao::RecordsetType::Snapshot, params);
    Flussi f;
    // With no rows the currency stays euro and the result is 0. The rows all belong to one
    // product, so overwriting the currency on each pass changes nothing.
    QString moneta = c.parametri.codEuro;
    for (; !rs.eof(); rs.moveNext()) {
        f.aggiungiQuote(testoCampo(rs, 1), campi::numero(rs.field(0)));
        moneta = testoCampo(rs, 2);
    }
    rs.close();
    const double indice = r.indice(prodotto, std::int32_t(giorno));
    // At an index of exactly 1 units and amounts coincide, so two decimals are enough; otherwise
    // units keep three.
    const double quote = vb::FormatRound(f.quote, indice != 1 ? 3 : 2);
    return vb::FormatRound(InEuro(c, r, indice * quote, moneta), 2);
}

// Builds each segment from the days held, the rate, the average cost, the invested capital, the
// mandate, its first date and the index on that date. The mandates come from the situation's copy
// of the movements, while cost and invested capital are recomputed from the full movements table.
QString DatiMandatiProdotto(const ContestoSaldi &c, const QString &prodotto)
{
    RicercheValutazione r = ricerche(c);
    // Ordered by mandate so that the first three are always the same ones.
    dao::Recordset rs = c.work.openRecordset(
        QStringLiteral(
            "SELECT %1.MovMandato, Min(%1.MovData) AS Mdata1 FROM %1 INNER JOIN Mandati ON %1.MovMandato = "
            "Mandati.ManMandato WHERE Mandati.ManProdotto = ? GROUP BY %1.MovMandato ORDER BY %1.MovMandato")
            .arg(TabellaLavoroAmmessa(c.tabMovCliente)),
        dao::RecordsetType::Snapshot, {dao::Value(prodotto)});
    QString t = QStringLiteral(";");
    int j = 0;
    for (; !rs.eof(); rs.moveNext()) {
        const QString mandato = testoCampo(rs, 0);
        const double primo = campi::numero(rs.field(1));
        dao::Recordset fin =
            c.work.openRecordset(QStringLiteral("SELECT FinRLordo FROM MovimentiFinti WHERE FinMandato = ?"),
                                 dao::RecordsetType::Snapshot, {dao::Value(mandato)});
        // A mandate without a row in MovimentiFinti gets a rate of 0, so the next test drops it
        // unless closed mandates are wanted.
        const double tasso = fin.eof() ? 0 : campi::numero(fin.field(0));
        fin.close();
        // This comes before the counter so that a skipped mandate does not use up one of the three
        // segments.
        if (!c.mostraChiusi && vb::FormatRound(tasso, 2) == 0) continue;
        // Leaves at the fourth qualifying mandate with j at 4, which is why the padding below caps
        // j at 3.
        if (++j > 3) break;
        // Both ends count: from day 91 to day 100 is 10 days.
        t += QString::number(static_cast<long long>(c.dataAl - vb::Int(primo) + 1)) + QLatin1Char(';');
        t += vb::Format(tasso, QStringLiteral("#0.00")) + QLatin1Char(';');
        t += CostoMedioMandato(c, mandato) + QLatin1Char(';');
        // The invested capital belongs to the whole product, so it is written in the first segment
        // alone. The separator after it is still added for the others, which keeps their seven
        // fields aligned.
        if (j == 1) t += InvestitoProdotto(c, prodotto);
        t += QLatin1Char(';');
        t += mandato + QLatin1Char(';');
        t += vb::Format(vb::Date(primo), QStringLiteral("dd/mm/yy")) + QLatin1Char(';');
        t += vb::CStr(r.indice(prodotto, std::int32_t(vb::Int(primo)))) + QLatin1Char(';');
    }
    rs.close();
    // Each missing segment is filled with seven empty fields, so the text has the same 22
    // separators whatever the number of mandates. With one mandate, two blank segments are added.
    for (int k = std::min(j, 3); k < 3; ++k)
        t += QStringLiteral(";;;;;;;");
    return t;
}

QString CostoMedioMandato(const ContestoSaldi &c, const QString &mandato)
{
    // Every movement counts: two equal purchases are two purchases.
    dao::Recordset rs = c.dati.openRecordset(
        QStringLiteral("SELECT TabCausali.Segno, TabCausali.Tipo, %1.MovImporto, %1.MovQuote, %1.MovSpese, "
                       "%1.MovCommissioni FROM TabCausali INNER JOIN %1 ON TabCausali.Codice = %1.MovCausale "
                       "WHERE %1.MovMandato = ? AND %1.MovData < ?")
            .arg(c.tabMovimenti),
        dao::RecordsetType::Snapshot, {dao::Value(vb::Trim(mandato)), valore(c.dataAl)});
    double entrateG = 0, entrateN = 0, usciteG = 0, usciteN = 0, quote = 0, quoteEntrate = 0;
    for (; !rs.eof(); rs.moveNext()) {
        const QString segno = testoCampo(rs, 0), tipo = testoCampo(rs, 1);
        const Importi i = importi(rs, 2, 4, 5, 3);
        // T and S count as capital in both directions, whereas V counts only on the way in and P
        // only on the way out. Units are not filtered by type.
        const bool movimentoCapitale = tipo == QLatin1String("T") || tipo == QLatin1String("S");
        if (segno == QLatin1String("+")) {
            if (movimentoCapitale || tipo == QLatin1String("V")) {
                entrateG += i.a;
                entrateN += i.n;
            }
            quote += i.q;
            quoteEntrate += i.q;
        } else {
            if (movimentoCapitale || tipo == QLatin1String("P")) {
                usciteG += i.a;
                usciteN += i.n;
            }
            if (segno == QLatin1String("-")) quote -= i.q;
        }
    }
    rs.close();
    // Gross in against net out, or net in against gross out.
    const double investito = c.lordo ? entrateG - usciteN : entrateN - usciteG;
    double costo = 0;
    // Rounding first treats a tiny floating-point remainder as no units, giving a cost of 0
    // instead of a huge quotient.
    if (vb::FormatRound(quote, 3) != 0) {
        // With movPosizione the cost is the average entry price and sales do not affect it;
        // otherwise the net capital is spread over the units left. Buying 100 units for 1000 and
        // selling 50 for 600, without fees, gives 10 in the first case and (1000 - 600) / 50 = 8
        // in the second.
        if (c.parametri.movPosizione)
            costo = quoteEntrate > 0 ? (c.lordo ? entrateG : entrateN) / quoteEntrate : 0;
        else
            costo = investito / quote;
    }
    return vb::Format(costo, QStringLiteral("#0.000"));
}

QString InvestitoProdotto(const ContestoSaldi &c, const QString &prodotto)
{
    const QString m = c.tabMovimenti;
    QString sql =
        QStringLiteral("SELECT %1.MovImporto, %1.MovSpese, %1.MovCommissioni, TabCausali.Tipo, "
                       "TabCausali.Segno FROM (%1 INNER JOIN Mandati ON Mandati.ManMandato = %1.MovMandato) "
                       "INNER JOIN TabCausali ON %1.MovCausale = TabCausali.Codice "
                       "WHERE Mandati.ManProdotto = ? AND %1.MovData < ?")
            .arg(m);
    dao::Params params{dao::Value(vb::Trim(prodotto)), valore(c.dataAl)};
    // Covers the client's mandates in the product under the TutteSue heading, so the figure can
    // include mandates that have no segment in the export line. Amounts are summed as stored,
    // without conversion.
    Aggiungi(sql, params, MandatiDi(c, Intestazione::TutteSue, m + QStringLiteral(".MovMandato")));
    dao::Recordset rs = c.dati.openRecordset(sql, dao::RecordsetType::Snapshot, params);
    double entrateG = 0, entrateN = 0, usciteG = 0, usciteN = 0;
    for (; !rs.eof(); rs.moveNext()) {
        const QString tipo = testoCampo(rs, 3), segno = testoCampo(rs, 4);
        const double a = campi::numero(rs.field(0));
        const double n = a - campi::numero(rs.field(1)) - campi::numero(rs.field(2));
        const bool movimentoCapitale = tipo == QLatin1String("T") || tipo == QLatin1String("S");
        if (segno == QLatin1String("+") && (movimentoCapitale || tipo == QLatin1String("V"))) {
            entrateG += a;
            entrateN += n;
        } else if (segno == QLatin1String("-") && (movimentoCapitale || tipo == QLatin1String("P"))) {
            usciteG += a;
            usciteN += n;
        }
    }
    rs.close();
    return vb::Format(c.lordo ? entrateG - usciteN : entrateN - usciteG, QStringLiteral("#0.00"));
}

// ---- Category result ----

RendimentoCategoriaEsito RendimentoCategoria(const ContestoSaldi &c, const QString &categoria, std::int32_t a,
                                             std::int32_t b)
{
    // The defaults, text "0" and zero totals, are the answer on each early return below.
    RendimentoCategoriaEsito esito;
    const auto primo = std::int32_t(vb::Int(c.primoMovimento));
    if (b < primo) return esito;
    // The period is narrowed to the days that can be valued: it starts no earlier than the first
    // movement and ends no later than the last price date. The query and both index lookups below
    // use the narrowed dates.
    if (a < primo) a = primo;
    if (b > c.ultimaDataPrezzi) b = c.ultimaDataPrezzi;

    const QString m = c.tabMovimenti;
    QString sql =
        QStringLiteral(
            "SELECT %1.MovMandato, %1.MovData, %1.MovImporto, %1.MovQuote, %1.MovSpese, %1.MovCommissioni, "
            "TabCausali.Segno, TabCausali.Tipo, Mandati.ManProdotto, TabProdotti.Moneta "
            "FROM ((%1 INNER JOIN Mandati ON Mandati.ManMandato = %1.MovMandato) INNER JOIN TabCausali ON "
            "TabCausali.Codice = %1.MovCausale) INNER JOIN TabProdotti ON Mandati.ManProdotto = "
            "TabProdotti.Codice WHERE %1.MovData <= ? AND TabProdotti.BuoniCattivi > '0' AND "
            "TabProdotti.Categoria = ?")
            .arg(m);
    dao::Params params{valore(b), dao::Value(categoria)};
    Aggiungi(sql, params,
             MandatiDi(c, c.marriage ? Intestazione::Marriage : Intestazione::Collegate,
                       m + QStringLiteral(".MovMandato")));
    // The walk depends on this order. Grouping by mandate lets a change of mandate close the
    // previous one, and ascending dates put the movements before the period first, so the opening
    // units are complete when the period's own rows begin.
    sql += QStringLiteral(" ORDER BY %1.MovMandato, %1.MovData").arg(m);
    dao::Recordset rs;
    try {
        rs = c.dati.openRecordset(sql, dao::RecordsetType::Snapshot, params);
    } catch (const vb::Error &e) {
        // A query that cannot be opened is reported to the user and yields the default result, so
        // the caller gets no exception from it.
        Risposta(c.chiedi, {e.text(), vb::vbOKOnly, QString()});
        return esito;
    }
    if (rs.eof()) return esito;

    RicercheValutazione r = ricerche(c);
    QString mandato, prodotto, moneta;
    Flussi f;
    double quoteIniziali = 0;
    // Adds the finished mandate to the totals. It reads the walk's variables by reference, so it
    // has to run before they are reset for the next mandate.
    const auto chiudi = [&] {
        quoteIniziali = vb::FormatRound(quoteIniziali, 3);
        // Opening units are valued at the index of the day before the period, so movements on the
        // first day count as flows of the period.
        const double valoreIniziale =
            quoteIniziali != 0
                ? vb::FormatRound(InEuro(c, r, quoteIniziali * r.indice(prodotto, a - 1), moneta), 2)
                : 0;
        const double quote = vb::FormatRound(f.quote, 3);
        // A mandate with no units left is dropped whole, its flows included, unless closed
        // mandates are wanted.
        if (quote <= 0 && !c.mostraChiusi) return;
        double investito = 0, versato = 0;
        if (c.lordo) {
            // Outgoing transfers are already negative and are therefore added; withdrawals are
            // positive and subtracted. Gross inflows are set against net withdrawals, and the
            // other branch does the reverse.
            investito = f.versG + f.trInG + f.trOutG - f.prelN;
            // Net transfers count as paid in only when positive: 500 in and 200 out add 300, while
            // 200 in and 500 out add nothing.
            versato = f.versG + std::max(f.trInG + f.trOutG, 0.0);
        } else {
            investito = f.versN + f.trInN + f.trOutN - f.prelG;
            versato = f.versN + std::max(f.trInN + f.trOutN, 0.0);
        }
        esito.saldo += vb::FormatRound(InEuro(c, r, quote * r.indice(prodotto, b), moneta), 2);
        // The opening value joins both the invested and the paid-in totals, as if the position had
        // been bought when the period began.
        esito.investito += investito + valoreIniziale;
        esito.versato += versato + valoreIniziale;
    };
    // A failing row ends the walk with the totals reached, as reading went on regardless.
    vb::ResumeNext([&] {
        for (; !rs.eof(); rs.moveNext()) {
            const QString questo = testoCampo(rs, 0);
            if (questo != mandato) {
                if (!mandato.isEmpty()) chiudi();
                mandato = questo;
                prodotto = testoCampo(rs, 8);
                moneta = testoCampo(rs, 9);
                f = Flussi{};
                quoteIniziali = 0; // a mandate without earlier movements opens with none
            }
            const QString segno = testoCampo(rs, 6);
            const Importi i = importi(rs, 2, 4, 5, 3);
            if (campi::numero(rs.field(1)) >= a) {
                f.aggiungi(segno, testoCampo(rs, 7), i.a, i.n, i.q);
            } else {
                // Movements before the period change units but feed no amounts. The running units
                // are copied after each such row and then continue: 10 units before and 5 bought
                // during the period give 10 at the opening and 15 at the end.
                f.aggiungiQuote(segno, i.q);
                quoteIniziali = f.quote;
            }
        }
    });
    // The loop closes a mandate only when the next one appears, so the last is closed here. The
    // same call covers the mandate in progress when a row fails.
    if (!mandato.isEmpty()) chiudi();
    rs.close();

    const RegolaPercentuale regola{c.parametri.percAss.text() == QStringLiteral("I"), c.parametri.percMax};
    // When no percentage is returned the text stays "0", although the totals are still filled.
    if (const std::optional<double> p =
            RendimentoPeriodo(esito.saldo, esito.investito, esito.versato, regola))
        esito.testo = vb::Format(*p, kImporto);
    return esito;
}

// ---- Totals from a date ----

QString RiepilogoSaldi::testo() const
{
    // The transfer total is a plain sum because the outgoing part is negative: 500 and -200 give
    // 300.
    return QStringLiteral("Saldo Totale;;") + vb::Format(saldo, kImporto) + QStringLiteral(";Versato;") +
           vb::Format(versato, kImporto) + QStringLiteral(";Prelev.;") + vb::Format(prelevato, kImporto) +
           QStringLiteral(";Trasf. +;") + vb::Format(trasfEntrata, kImporto) + QStringLiteral(";Trasf. -;") +
           vb::Format(trasfUscita, kImporto) + QStringLiteral(";Trasf. Tot.;") +
           vb::Format(trasfEntrata + trasfUscita, kImporto);
}

RiepilogoSaldi RiepilogoSaldiDal(const ContestoSaldi &c, const QString &dal, const QString &tabella)
{
    RiepilogoSaldi s;
    RichiestaMovimentiLavoro rq;
    rq.dati = c.dati;
    rq.work = c.work;
    rq.tabella = tabella;
    rq.tabMovimenti = c.tabMovimenti;
    rq.cliente = c.cliente;
    rq.marriage = c.marriage;
    // Opening positions are requested unless the date is exactly the text "01/01/1900"; in that
    // case the copied movements already hold the whole history.
    rq.saldiIniziali = vb::Trim(dal) != QStringLiteral("01/01/1900");
    rq.saldiDal = std::int32_t(vb::CDate(dal).day());
    // Opening positions at the day's values hold that day's movements: the copy starts after
    // it, as the situation's own copy does, so that they are not counted twice.
    rq.dal = rq.saldiDal + (rq.saldiIniziali ? c.saldiIniOggi : 0);
    rq.al = c.dataAl;
    rq.tipoEC = c.tipoEC;
    rq.saldiIniOggi = c.saldiIniOggi;
    rq.oggi = c.oggi;
    rq.parametri = c.parametri;
    // The group view gathers every member's movements once, and one opening position per mandate.
    const std::vector<std::int32_t> clienti =
        c.membri.empty() ? std::vector<std::int32_t>{c.cliente} : c.membri;
    EsitoMovimentiLavoro e;
    // Stops at the first member whose copy fails, leaving in the table the rows of those before.
    for (std::size_t i = 0; i < clienti.size() && e.riuscito(); ++i) {
        rq.cliente = clienti[i];
        // Only the first member empties the table; the others append, so one set of totals covers
        // the group.
        rq.svuota = i == 0;
        // Has to be read before the member's rows are appended, because afterwards the last code
        // would already include them.
        const long long ultimoPrima = i > 0 && rq.saldiIniziali ? UltimoCodiceLavoro(c.work, tabella) : 0;
        e = CreaMovimentiLavoro(rq);
        if (i > 0 && rq.saldiIniziali && e.righe > 0) ScartaSaldiDoppi(c.work, tabella, ultimoPrima);
    }
    if (!e.riuscito()) Risposta(c.chiedi, {e.messaggio, vb::vbOKOnly, QString()});
    // A failure in the copy phase returns zero totals. After a failure in a later phase the sums
    // go on with what the table holds.
    if (e.fase == EsitoMovimentiLavoro::Fase::Copia) return s;

    RicercheValutazione r = ricerche(c);
    // The opening positions carry no units of the gain and loss entries (X) before the date: the
    // product lines beside this total count them, so they are read here, by mandate.
    struct QuoteX {
        double quote = 0;
        QString prodotto, moneta;
    };
    QHash<QString, QuoteX> xPrima;
    // Without opening positions the copy reaches back over the whole history and brings these
    // entries itself, so reading them here would count them twice.
    if (rq.saldiIniziali) {
        vb::ResumeNext([&] {
            const QString t = TabellaMovimentiAmmessa(c.tabMovimenti);
            QString sql =
                QStringLiteral("SELECT %1.MovMandato, %1.MovQuote, TabCausali.Segno, TabProdotti.Codice, "
                               "TabProdotti.Moneta FROM %1 INNER JOIN TabCausali ON TabCausali.Codice = "
                               "%1.MovCausale INNER JOIN Mandati ON Mandati.ManMandato = %1.MovMandato "
                               "INNER JOIN TabProdotti ON TabProdotti.Codice = Mandati.ManProdotto "
                               "WHERE %1.MovData < ? AND TabCausali.Tipo = 'X' AND "
                               "TabProdotti.BuoniCattivi > '0'")
                    .arg(t);
            // This bound equals the day on which the copied movements start. An X entry is
            // therefore found either here or in the work table, not in both.
            dao::Params params{dao::Value(rq.saldiDal + rq.saldiIniOggi)};
            Aggiungi(sql, params,
                     MandatiDi(c, c.marriage ? Intestazione::Marriage : Intestazione::Proprie,
                               QStringLiteral("Mandati.ManMandato")));
            dao::Recordset rs = c.dati.openRecordset(sql, dao::RecordsetType::Snapshot, params);
            for (; !rs.eof(); rs.moveNext()) {
                QuoteX &x = xPrima[testoCampo(rs, 0)];
                const QString segno = testoCampo(rs, 2);
                const double q = campi::numero(rs.field(1));
                x.quote += segno == QLatin1String("+") ? q : segno == QLatin1String("-") ? -q : 0;
                x.prodotto = testoCampo(rs, 3);
                x.moneta = testoCampo(rs, 4);
            }
            rs.close();
        });
    }
    // The accrued coupons the situation's valuation added, units by mandate: the product lines
    // carry them in their plus/minus when their causal is of type X.
    QHash<QString, double> ratei;
    vb::ResumeNext([&] {
        dao::Recordset rt = c.work.openRecordset(
            QStringLiteral(
                "SELECT %1.MovMandato, %1.MovQuote, TabCausali.Segno FROM %1 INNER JOIN TabCausali "
                "ON TabCausali.Codice = %1.MovCausale WHERE %1.MovCausale = ? AND %1.MovTipo = "
                "'R' AND TabCausali.Tipo = 'X'")
                .arg(TabellaLavoroAmmessa(c.tabMovCliente)),
            dao::RecordsetType::Snapshot, {dao::Value(c.parametri.cauRateo)});
        for (; !rt.eof(); rt.moveNext()) {
            const double q = campi::numero(rt.field(1));
            // Several accruals of one mandate add up, and a "-" causal turns the units negative.
            ratei[testoCampo(rt, 0)] += testoCampo(rt, 2) == QLatin1String("-") ? -q : q;
        }
        rt.close();
    });
    vb::ResumeNext([&] {
        dao::Recordset rs = c.work.openRecordset(
            QStringLiteral(
                "SELECT %1.MovMandato, %1.MovImporto, %1.MovQuote, %1.MovSpese, %1.MovCommissioni, "
                "TabCausali.Segno, TabCausali.Tipo, TabProdotti.Codice AS Merce, TabProdotti.Moneta "
                "FROM ((%1 INNER JOIN Mandati ON Mandati.ManMandato = %1.MovMandato) INNER JOIN "
                "TabCausali ON TabCausali.Codice = %1.MovCausale) INNER JOIN TabProdotti ON "
                "TabProdotti.Codice = Mandati.ManProdotto WHERE TabProdotti.BuoniCattivi > '0' "
                "ORDER BY %1.MovMandato, %1.MovData")
                .arg(tabella),
            dao::RecordsetType::Snapshot);
        QString mandato, moneta;
        double indice = 1;
        Flussi f;
        double quoteX = 0; // units of the plus/minus entries (X)
        const auto chiudi = [&] {
            // A mandate without accrued coupons gets 0 from the lookup.
            quoteX += ratei.value(mandato);
            const int decimali = indice != 1 ? 3 : 2;
            const double quote = vb::FormatRound(f.quote, decimali);
            // The test includes the plus/minus units, so a mandate with no ordinary units left
            // still counts if those units are positive.
            if (vb::FormatRound(f.quote + quoteX, decimali) <= 0 && !c.mostraChiusi) return;
            // As the product lines beside this total: the units held valued and rounded, the
            // plus/minus units valued apart.
            s.saldo += indice != 1 ? vb::FormatRound(InEuro(c, r, quote * indice, moneta), 2)
                                   : vb::FormatRound(InEuro(c, r, quote, moneta), 2);
            s.saldo += InEuro(c, r, quoteX * indice, moneta);
            s.versato += c.lordo ? f.versG : f.versN;
            s.prelevato += c.lordo ? f.prelG : f.prelN;
            s.trasfEntrata += c.lordo ? f.trInG : f.trInN;
            s.trasfUscita += c.lordo ? f.trOutG : f.trOutN;
        };
        for (; !rs.eof(); rs.moveNext()) {
            const QString questo = testoCampo(rs, 0);
            if (questo != mandato) {
                if (!mandato.isEmpty()) chiudi();
                mandato = questo;
                moneta = testoCampo(rs, 8);
                indice = r.indice(testoCampo(rs, 7), c.dataAl);
                f = Flussi{};
                // Taking the entry also removes it from the map. What remains after the loop is
                // exactly the mandates that had no row, which the last step depends on.
                quoteX = xPrima.take(mandato).quote;
            }
            const Importi i = importi(rs, 1, 3, 4, 2);
            // As in the valuation that gives the product lines beside this total their figures:
            // reinvestments (R) count no units, plus/minus entries (X) are valued apart.
            const QString tipo = testoCampo(rs, 6), segno = testoCampo(rs, 5);
            const bool x = tipo == QLatin1String("X");
            if (x) quoteX += segno == QLatin1String("+") ? i.q : segno == QLatin1String("-") ? -i.q : 0;
            // The units passed are 0 for X, already gathered in quoteX, and for R. Their amounts
            // reach no bucket either, since Flussi sorts only V, T, S and P.
            f.aggiungi(segno, tipo, i.a, i.n, x || tipo == QLatin1String("R") ? 0 : i.q);
        }
        if (!mandato.isEmpty()) chiudi();
        rs.close();
        // A mandate held before the date only through such entries has no row of its own.
        QStringList restanti = xPrima.keys();
        // A hash has no fixed key order; sorting makes the additions, and so their floating-point
        // result, repeatable.
        restanti.sort();
        for (const QString &m : restanti) {
            const QuoteX x = xPrima.take(m);
            mandato = m;
            moneta = x.moneta;
            indice = r.indice(x.prodotto, c.dataAl);
            // With the flows empty, closing adds only the value of the X units and of any accrued
            // coupons.
            f = Flussi{};
            quoteX = x.quote;
            chiudi();
        }
    });
    return s;
}

} // namespace nivaro
