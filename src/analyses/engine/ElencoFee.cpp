/*
 * Builds the fee rows and their grand totals in one transaction on the work database.
 * CaricaElencoFee settles the period and starts Costruzione, which opens a sorted cursor of
 * mandates joined to their holders and hands it to the loop for the chosen grouping. The loops
 * take a mandate's figures from valuta, which gathers movements, index and exchange rate, calls
 * CalcolaFeeMandato and keeps the result for further holders of that mandate; scrivi then inserts
 * the rows. PreparaElencoFee fills Null percentages in the catalogue and is a separate step that
 * CaricaElencoFee does not call.
 */
#include "analyses/engine/ElencoFee.h"

#include "common/DecimaleSingolo.h"
#include "data/CambioValuta.h"
#include "data/LettoriCampi.h"
#include "data/RicercheBrevi.h"
#include "data/TabelleMovimento.h"
#include "platform/vb/Format.h"
#include "valuation/RicercheValutazione.h"

#include <QHash>
#include <array>
#include <utility>
#include <vector>

namespace nivaro
{

namespace
{

// Amounts show 2 decimals and rates 4, which perMandato repeats when it rounds its figures; the
// two must change together.
const QString kFormatoImporto = QStringLiteral("#,###,###,##0.00");
const QString kFormatoTasso = QStringLiteral("#,###,##0.0000");
const QString kFormatoData = QStringLiteral("dd/mm/yyyy");

// The fee rate of a product's pair: the product of the two is rounded to 4 decimals.
double tassoFee(double a, double b)
{
    // Percentages of 1.25 and 33.333 give 0.4167, while a percentage that stands alone is passed
    // on unrounded.
    const double t = TassoCoppia(a, b);
    return a > 0 && b > 0 ? vb::FormatRound(t, 4) : t;
}

// The figures of one display row.
struct Cifre {
    double valore = 0;
    double fee1 = 0;
    double commissione = 0;
    double fee2 = 0;
    double perc1 = 0; // rates of a mandate, or the fee percentages of a group
    double perc2 = 0;

    // The two percentages are left out because rates do not add up; gruppo derives them from the
    // sums.
    void aggiungi(const RisultatoFee &r)
    {
        fee1 += r.fee1;
        commissione += r.commissione;
        valore += r.valore;
        fee2 += r.fee2;
    }
    bool daScrivere(bool chiusi) const { return valore > 0 || commissione > 0 || chiusi; }
    // A group's fee percentages: its fees over its value.
    Cifre gruppo() const
    {
        Cifre c = *this;
        // Fees of 15 on a value of 1000 give 1.5 percent; a group without value gets 0 instead of
        // a division by zero.
        c.perc1 = valore > 0 ? fee1 * 100 / valore : 0;
        c.perc2 = valore > 0 ? fee2 * 100 / valore : 0;
        return c;
    }
};

// One record of the source: a mandate and one of its holders.
struct Origine {
    QString mandato;
    std::int32_t cliente = 0;
    QString nome;
    QString prodotto;
    QString descrizione;
    PercentualiFee percentuali;
    QString moneta;
};

// Carries one build from the source records to the written rows. It holds references to the
// request and the result, so both must outlive it. Its caches are never cleared and hold figures
// for this request's dates, so another period needs a new object.
class Costruzione
{
  public:
    Costruzione(const RichiestaFee &r, EsitoFee &esito)
        : m_r(r), m_esito(esito), m_tabella(TabellaMovimentiAmmessa(r.tabMovimenti)),
          m_ricerche(r.dati, r.parametri.decimali, CambioDi(r.parametri))
    {
        // The text is built once and run for each mandate valued. The date limit is strict, so a
        // movement dated on the to-date itself stays out.
        m_sqlMovimenti =
            QStringLiteral("SELECT MovData, MovImporto, MovQuote, MovCommissioni, MovPerc1, MovPerc2, "
                           "Segno FROM %1 INNER JOIN TabCausali ON %1.MovCausale = TabCausali.Codice "
                           "WHERE %1.MovMandato = ? AND %1.MovData < ? ORDER BY %1.MovData, %1.MovCodice")
                .arg(m_tabella);
        m_dal = vb::Format(vb::Date(r.dal), kFormatoData);
        m_al = vb::Format(vb::Date(r.al), kFormatoData);
    }

    void esegui()
    {
        dao::Params params;
        dao::Cursor origini = r().dati.openCursor(sqlOrigini(params), params);
        // Without source records no row is written and the totals stay 0.
        if (origini.eof()) return;
        switch (r().raggruppamento) {
        case RaggruppamentoFee::PerProdotto:
            perProdotto(origini);
            break;
        case RaggruppamentoFee::PerMandato:
            perMandato(origini);
            break;
        case RaggruppamentoFee::PerCliente:
            perCliente(origini);
            break;
        }
    }

  private:
    const RichiestaFee &r() const { return m_r; }

    QString sqlOrigini(dao::Params &params) const
    {
        QString sql = QStringLiteral(
            "SELECT Mandati.ManMandato, Clienti.CliCodice, Clienti.CliRagsoc, TabProdotti.Codice, "
            "TabProdotti.Descrizione, TabProdotti.Perc1, TabProdotti.Perc2, TabProdotti.Perc3, "
            "TabProdotti.Perc4, "
            "TabProdotti.PercSpese, TabProdotti.Moneta FROM ((Clienti INNER JOIN Cointestatari ON "
            "Clienti.CliCodice "
            "= Cointestatari.CoCliente) INNER JOIN Mandati ON Cointestatari.CoMandato = Mandati.ManMandato) "
            "INNER JOIN TabProdotti ON Mandati.ManProdotto = TabProdotti.Codice");
        // Each condition is added together with its parameter, because the question marks are
        // matched by position.
        QStringList condizioni;
        const QString tipo = r().tipoEC.trimmed();
        if (!TipoECTutto(tipo)) {
            sql += QStringLiteral(" INNER JOIN TabCategorie ON TabProdotti.Categoria = TabCategorie.Codice");
            // Testing with IN keeps a mandate from appearing twice when its category is listed
            // more than once under the type, as a join on TabTipoEC would cause.
            condizioni << QStringLiteral(
                "TabCategorie.Codice IN (SELECT Categoria FROM TabTipoEC WHERE Codice = ?)");
            params.push_back(tipo);
        }
        if (r().cliente > 0) {
            condizioni << QStringLiteral("Clienti.CliCodice = ?");
            params.push_back(r().cliente);
        }
        if (!condizioni.isEmpty())
            sql += QStringLiteral(" WHERE ") + condizioni.join(QStringLiteral(" AND "));
        // The loops find the end of a group by comparing neighbouring records, so the sort has to
        // put the grouping key first.
        sql += r().raggruppamento == RaggruppamentoFee::PerProdotto
                   ? QStringLiteral(" ORDER BY TabProdotti.Codice, Mandati.ManMandato")
                   : QStringLiteral(" ORDER BY Clienti.CliCodice, Mandati.ManMandato");
        return sql;
    }

    // The field numbers follow the SELECT list of sqlOrigini; a column moved or inserted there has
    // to be moved here too.
    static Origine leggi(const dao::Cursor &c)
    {
        Origine o;
        o.mandato = campi::testo(c.field(0));
        o.cliente = static_cast<std::int32_t>(campi::numero(c.field(1)));
        o.nome = campi::testo(c.field(2));
        o.prodotto = campi::testo(c.field(3));
        o.descrizione = campi::testo(c.field(4));
        // Six decimals drop the tail of a widened single-precision number: 0.10000000149 becomes
        // 0.1.
        const auto perc = [&c](int i) { return vb::FormatRound(campi::numero(c.field(i)), 6); };
        o.percentuali = {perc(5), perc(6), perc(7), perc(8), perc(9)};
        o.moneta = campi::testo(c.field(10));
        return o;
    }

    void avanza()
    {
        // The callback is optional, and calling an empty std::function would throw.
        if (r().avanzamento) r().avanzamento();
    }

    // The mandate's result, computed once per build; `nuovo` says whether this call computed it,
    // so that a mandate with several holders adds to the totals once.
    const RisultatoFee &valuta(const Origine &o, bool &nuovo)
    {
        // Set before the lookup, so a mandate answered from the cache also counts as the last one.
        m_esito.ultimoMandato = o.mandato;
        m_esito.ultimoProdotto = o.prodotto;
        // Codes that differ only in case or outer blanks share one result, and so enter the totals
        // once.
        const QString chiave = o.mandato.trimmed().toUpper();
        auto it = m_valutati.constFind(chiave);
        nuovo = it == m_valutati.constEnd();
        if (!nuovo) return *it;

        const RisultatoFee ris =
            CalcolaFeeMandato(movimenti(o.mandato.trimmed()), r().dal, r().al, indice(o.prodotto),
                              cambio(o.moneta), o.percentuali, r().chiusi);
        m_esito.totaleValore += ris.valore;
        // The fees arrive unrounded, so the running total is brought back to 2 decimals at each
        // step: 10.00 plus 1.234 becomes 11.23. Value and commission arrive already rounded.
        m_esito.totaleFee1 = vb::FormatRound(m_esito.totaleFee1 + ris.fee1, 2);
        m_esito.totaleFee2 = vb::FormatRound(m_esito.totaleFee2 + ris.fee2, 2);
        m_esito.totaleCommissioni += ris.commissione;
        // The reference points into the hash and may not survive the next insertion, so callers
        // must finish with it before they call valuta again.
        return *m_valutati.insert(chiave, ris);
    }

    // Returns a buffer that the next call empties and refills, so the result has to be used up
    // before another mandate is read.
    const std::vector<MovimentoFee> &movimenti(const QString &mandato)
    {
        m_movimenti.clear();
        dao::Cursor c = r().dati.openCursor(m_sqlMovimenti, {mandato, r().al});
        std::array<dao::Cursor::Cell, 7> celle;
        for (; !c.eof(); c.moveNext()) {
            c.cells(0, celle);
            MovimentoFee m;
            m.data = campi::numero(c, celle[0], 0);
            m.importo = campi::numero(c, celle[1], 1);
            m.quote = campi::numero(c, celle[2], 2);
            m.commissioni = campi::numero(c, celle[3], 3);
            m.perc1 = campi::numero(c, celle[4], 4);
            m.perc2 = campi::numero(c, celle[5], 5);
            // Only the first character counts. A Null or empty sign leaves the null character,
            // which moves no units in CalcolaFeeMandato.
            if (celle[6].storage == dao::Cursor::Storage::Text && !celle[6].text.isEmpty())
                m.segno = QLatin1Char(celle[6].text.front());
            m_movimenti.push_back(m);
        }
        return m_movimenti;
    }

    double indice(const QString &prodotto)
    {
        // Mandates of one product share its index, since the whole build uses the same to-date;
        // the search runs once per product code.
        const QString chiave = prodotto.toUpper();
        auto it = m_indici.constFind(chiave);
        if (it == m_indici.constEnd()) it = m_indici.insert(chiave, m_ricerche.indice(prodotto, r().al));
        return *it;
    }

    // 0 for the euro: no division.
    double cambio(const QString &moneta)
    {
        const QString m = moneta.trimmed();
        // A blank currency is treated as the euro.
        if (m.isEmpty() || m == r().parametri.codEuro) return 0;
        auto it = m_cambi.constFind(m);
        if (it == m_cambi.constEnd()) it = m_cambi.insert(m, m_ricerche.cambio(m, r().al));
        return *it;
    }

    // Each figure goes in twice, as formatted text in a CCampo column and as a number in a CNumero
    // column. CNumero2 is the literal 0 in the statement, so the parameters pass from cliente
    // straight to the value.
    void scrivi(const QString &campo1, const QString &campo2, std::int32_t cliente, const Cifre &c)
    {
        const auto importo = [](double v) { return vb::Format(v, kFormatoImporto); };
        const auto tasso = [](double v) { return vb::Format(v, kFormatoTasso); };
        r().work.execute(
            QStringLiteral(
                "INSERT INTO PrtCorpo (CCampo1, CCampo2, CCampo3, CCampo4, CCampo5, CCampo6, CCampo7, "
                "CCampo8, CCampo9, CCampo10, CNumero1, CNumero2, CNumero3, CNumero4, CNumero5, "
                "CNumero6, CNumero7, CNumero8) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?, "
                "?, ?)"),
            {campo1, campo2, importo(c.valore), tasso(c.perc1), importo(c.fee1), importo(c.commissione),
             tasso(c.perc2), importo(c.fee2), m_dal, m_al, cliente, c.valore, c.perc1, c.fee1, c.commissione,
             c.perc2, c.fee2},
            true);
        ++m_esito.righe;
    }

    void perProdotto(dao::Cursor &origini)
    {
        QString prodotto;
        QString descrizione;
        QString mandato;
        Cifre gruppo;
        // The loop makes one more pass after the last record: with fine set it writes the group
        // still open and then leaves.
        for (;;) {
            const bool fine = origini.eof();
            Origine o;
            if (!fine) o = leggi(origini);
            // The product is still blank on the first pass, so nothing is closed then. With
            // esponiMandati a change of mandate ends the group as well, which gives one row per
            // product and mandate.
            if (!prodotto.trimmed().isEmpty() &&
                (fine || o.prodotto != prodotto || (r().esponiMandati && o.mandato != mandato))) {
                if (gruppo.daScrivere(r().chiusi))
                    scrivi(prodotto + QLatin1Char('-') + descrizione, mandato.trimmed(), 0, gruppo.gruppo());
                gruppo = Cifre();
            }
            if (fine) break;
            prodotto = o.prodotto;
            descrizione = o.descrizione;
            mandato = o.mandato;
            // The default percentage has to be in place before valuta runs, because a stored
            // result is not calculated again.
            if (o.percentuali.percSpese == 0) o.percentuali.percSpese = DecimaleSingolo(r().percCommissioni);
            bool nuovo = false;
            const RisultatoFee &ris = valuta(o, nuovo);
            // The holders of one mandate come one after the other: the mandate counts once.
            if (nuovo && (ris.valore > 0 || ris.commissione > 0 || r().chiusi)) gruppo.aggiungi(ris);
            origini.moveNext();
            avanza();
        }
    }

    void perMandato(dao::Cursor &origini)
    {
        for (; !origini.eof(); origini.moveNext()) {
            const Origine o = leggi(origini);
            // The flag is not consulted here: each holder gets a row with the mandate's full
            // figures, and valuta alone keeps the grand totals from counting it twice.
            bool nuovo = false;
            const RisultatoFee &ris = valuta(o, nuovo);
            if (ris.valore > 0 || ris.commissione > 0 || r().chiusi) {
                // The row holds the figures as its texts show them.
                Cifre c;
                c.valore = vb::FormatRound(ris.valore, 2);
                c.perc1 = vb::FormatRound(ris.tasso1, 4);
                c.fee1 = vb::FormatRound(ris.fee1, 2);
                c.commissione = vb::FormatRound(ris.commissione, 2);
                c.perc2 = vb::FormatRound(ris.tasso2, 4);
                c.fee2 = vb::FormatRound(ris.fee2, 2);
                scrivi(o.nome, o.mandato.trimmed(), o.cliente, c);
            }
            avanza();
        }
    }

    void perCliente(dao::Cursor &origini)
    {
        QString etichetta;
        std::int32_t cliente = 0;
        Cifre gruppo;
        for (;;) {
            const bool fine = origini.eof();
            Origine o;
            if (!fine) o = leggi(origini);
            // In the list of all clients the label is the client's name, so the group runs on
            // while the name repeats. With a single client it is a product description, which
            // normally differs from the name, so each record closes the group before it.
            if (!etichetta.trimmed().isEmpty() && (fine || etichetta != o.nome)) {
                if (gruppo.daScrivere(r().chiusi))
                    scrivi(etichetta, QStringLiteral(" "), cliente, gruppo.gruppo());
                gruppo = Cifre();
            }
            if (fine) break;
            cliente = o.cliente;
            etichetta = o.nome;
            // One client's list: every mandate is a row of its own, named by its product.
            if (r().cliente > 0) etichetta = CalcolaDescrizioneProdotto(r().dati, o.prodotto);
            bool nuovo = false;
            const RisultatoFee &ris = valuta(o, nuovo);
            // Added without looking at nuovo: two holders of a mandate worth 1000 each get 1000 in
            // their group, while the grand total takes it once.
            if (ris.valore > 0 || ris.commissione > 0 || r().chiusi) gruppo.aggiungi(ris);
            origini.moveNext();
            avanza();
        }
    }

    const RichiestaFee &m_r;
    EsitoFee &m_esito;
    QString m_tabella;
    RicercheValutazione m_ricerche;
    QString m_sqlMovimenti;
    QString m_dal;
    QString m_al;
    QHash<QString, RisultatoFee> m_valutati;
    QHash<QString, double> m_indici;
    QHash<QString, double> m_cambi;
    std::vector<MovimentoFee> m_movimenti;
};

} // namespace

double TassoCoppia(double a, double b)
{
    // This is a percentage of a percentage: 20 and 50 give 10.
    if (a > 0 && b > 0) return a * b / 100;
    if (a > 0) return a;
    if (b > 0) return b;
    // Neither is above 0 here, so the result can be 0 or negative; CalcolaFeeMandato tests a
    // movement's rate before using it.
    return a;
}

RisultatoFee CalcolaFeeMandato(std::span<const MovimentoFee> movimenti, double dal, double al, double indice,
                               double cambio, const PercentualiFee &p, bool chiusi)
{
    RisultatoFee r;
    double quote = 0;
    double baseCommissioni = 0;
    double importiPercentuale = 0;
    for (const MovimentoFee &m : movimenti) {
        // The limit is the same strict one as in the movement query, so a movement dated on al
        // does not count.
        if (m.data >= al) continue;
        if (m.segno == QLatin1Char('+'))
            quote += m.quote;
        else if (m.segno == QLatin1Char('-'))
            quote -= m.quote;
        // Units build up from every earlier movement, but the commission starts at dal: a purchase
        // before the period adds to the value and not to the commission.
        if (m.data >= dal) {
            baseCommissioni += m.commissioni;
            const double tasso = TassoCoppia(m.perc1, m.perc2);
            // Rounding is done for each movement and not on the sum: 333 at 1.25 percent is 4.1625
            // and adds 4.16. The movement's sign plays no part.
            if (tasso > 0) importiPercentuale += vb::FormatRound(m.importo / 100 * tasso, 2);
        }
    }
    // Rounded before the test, so a residue of 0.0003 units counts as a closed mandate.
    quote = vb::FormatRound(quote, 3);
    if (quote > 0 || chiusi) {
        double valore = indice * quote;
        if (cambio > 0) valore /= cambio;
        r.valore = vb::FormatRound(valore, 2);
        // Percentages of 20 and 5 make a rate of 1, which on a value of 10000 gives a fee of 100.
        // The rates stay 0 for a mandate that is not valued.
        r.tasso1 = tassoFee(p.perc1, p.perc2);
        r.tasso2 = tassoFee(p.perc3, p.perc4);
        r.fee1 = r.valore / 100 * r.tasso1;
        r.fee2 = r.valore / 100 * r.tasso2;
    }
    // Kept outside the valuation, because a mandate with no units left can still have commission
    // from the period. Commissions of 200 at 10 percent plus 4.16 from the movements' own rates
    // give 24.16.
    r.commissione = vb::FormatRound(baseCommissioni / 100 * p.percSpese + importiPercentuale, 2);
    return r;
}

void PreparaElencoFee(const dao::Database &dati, float percCommissioni)
{
    dao::Transaction t(dati);
    // Only a field still Null is filled: each statement compares it, and tells the guard over shared
    // rows the rows it compared (platform/dao/Guardia.h).
    for (const char *campo : {"Perc1", "Perc2", "Perc3", "Perc4"})
        dati.execute(QStringLiteral("UPDATE TabProdotti SET %1 = 0 WHERE %1 IS NULL AND "
                                    "dao_riga_letta('TabProdotti', rowid)")
                         .arg(QLatin1String(campo)));
    // A percentage already stored as 0 is not Null and keeps its 0; only a missing one takes the
    // default.
    dati.execute(QStringLiteral("UPDATE TabProdotti SET PercSpese = ? WHERE PercSpese IS NULL AND "
                                "dao_riga_letta('TabProdotti', rowid)"),
                 {DecimaleSingolo(percCommissioni)});
    dati.execute(QStringLiteral("DELETE FROM PrtCorpo"));
    t.commit();
}

EsitoFee CaricaElencoFee(const RichiestaFee &richiesta)
{
    // Works on a copy, since the dates are settled here and Costruzione keeps a reference to the
    // request.
    RichiestaFee r = richiesta;
    // The missing to-date is filled in before the comparison: with dal 500, al 0 and oggi 400, al
    // becomes 400 and the swap gives 400 to 500.
    if (r.al <= 0) r.al = r.oggi;
    if (r.al < r.dal) std::swap(r.dal, r.al);
    EsitoFee esito;
    esito.dal = r.dal;
    esito.al = r.al;
    try {
        dao::Transaction t(r.work, dao::workOnly);
        r.work.execute(QStringLiteral("DELETE FROM PrtCorpo"));
        r.work.execute(QStringLiteral("DELETE FROM PrtPiede"));
        // The object is also constructed inside the try, so a vb::Error from its set-up reaches
        // the result like one from the build.
        Costruzione(r, esito).esegui();
        t.commit();
    } catch (const vb::Error &e) {
        // Nothing of the build is left: neither its rows nor its totals.
        esito = EsitoFee();
        esito.riuscito = false;
        esito.numeroErrore = e.number();
        esito.testoErrore = e.text();
        // The reset has cleared the period too, so it is put back for the caller to see which
        // dates failed.
        esito.dal = r.dal;
        esito.al = r.al;
    }
    return esito;
}

} // namespace nivaro
