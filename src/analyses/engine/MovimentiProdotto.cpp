/*
 * Values the holdings of one product over a period and stores the result per mandate in the work
 * table. The period, the product's index and its two rates are worked out by separate functions,
 * and the request struct has fields for the same figures. The extraction then runs inside one
 * transaction: it inserts a row per mandate and holder, reads the movements of one mandate at a
 * time, sums them into units and fees, and turns the units into values. Those values decide
 * whether the mandate's rows are deleted as closed or updated.
 */
#include "analyses/engine/MovimentiProdotto.h"

#include "common/Date.h"
#include "common/Formati.h"
#include "common/SubRoutines.h"
#include "data/CambioValuta.h"
#include "data/LettoriCampi.h"
#include "data/RicercheBrevi.h"
#include "data/TabelleMovimento.h"
#include "platform/vb/Format.h"
#include "valuation/RicercheValutazione.h"

#include <array>
#include <optional>
#include <vector>

namespace nivaro
{

PeriodoProdotto LeggiPeriodoProdotto(const QString &dalGiorno, const QString &dalMese, const QString &dalAnno,
                                     const QString &alGiorno, const QString &alMese, const QString &alAnno,
                                     std::int32_t oggi)
{
    PeriodoProdotto p;
    p.dal = GiornoDaTripla(dalGiorno, dalMese, dalAnno);
    p.al = GiornoDaTripla(alGiorno, alMese, alAnno);
    if (p.al == 0) p.al = oggi;
    return p;
}

CambiProdotto LeggiCambi(const dao::Database &dati, const QString &moneta, std::int32_t dal, std::int32_t al,
                         const ParametriProgramma &parametri)
{
    CambiProdotto c;
    // Both rates stay 0 here, and the extraction divides only by a rate above 0, so values already
    // in the display currency are left alone.
    if (moneta == parametri.codBase) return c;
    const ImpostazioniCambio valuta = CambioDi(parametri);
    // The opening rate is that of the day before the start, the same day on which indiceIniziale
    // reads the index; the two must move together.
    c.iniziale = CalcolaCambioValuta(dati, moneta, dal - 1, valuta).valore;
    c.finale = CalcolaCambioValuta(dati, moneta, al, valuta).valore;
    if (c.finale > 0)
        c.etichetta = moneta + QLatin1Char(' ') + vb::Format(c.finale, QStringLiteral("#0.000000"));
    return c;
}

ControlloProdotto ControllaProdotto(const dao::Database &dati, const QString &testo, std::int32_t dal,
                                    std::int32_t al, const ParametriProgramma &parametri)
{
    ControlloProdotto c;
    // The second trim makes a padded result of blanks count as empty in the test below.
    c.codice = ZeriSinistra(testo.trimmed(), 4).trimmed();
    if (c.codice.isEmpty()) {
        c.vuoto = true;
        return c;
    }
    c.descrizione = CalcolaDescrizioneProdotto(dati, c.codice);
    // An empty description is the only sign of an unknown code. Returning here leaves index,
    // currency and rates at their defaults, while codice already holds the padded text.
    if (c.descrizione.isEmpty()) {
        c.errore = 1;
        return c;
    }
    c.indiceAttuale = RicercheValutazione(dati, parametri.decimali, CambioDi(parametri)).indice(c.codice, al);
    c.testoIndice = vb::Format(c.indiceAttuale, parametri.formatoImporto);
    c.moneta = CalcolaMonetaProdotto(dati, c.codice).trimmed();
    // This has to follow the currency lookup, because the currency decides whether rates are
    // needed at all.
    c.cambi = LeggiCambi(dati, c.moneta, dal, al, parametri);
    return c;
}

// Adds up signed units on either side of the start date. With +100 before dal and -30 inside the
// period, quoteIniziali is 100 and quotePeriodo is -30, so the caller values 100 units at the
// start and 70 at the end. The movements must come in date order, or the last two causals mean
// nothing.
SaldiProdotto CalcolaSaldiProdotto(std::span<const MovimentoProdotto> movimenti, std::int32_t dal,
                                   std::int32_t al)
{
    SaldiProdotto s;
    const auto segnate = [](const MovimentoProdotto &m) {
        if (m.segno == QLatin1Char('+')) return m.quote;
        if (m.segno == QLatin1Char('-')) return -m.quote;
        // A movement with any other sign moves no units, yet its fees and its causal still count.
        return 0.0;
    };
    for (const MovimentoProdotto &m : movimenti) {
        // Skipped before the causals shift, so a type R movement does not push out an earlier
        // causal.
        if (m.tipo == QLatin1Char('R')) continue;
        // The start date is tested first, so type X makes a difference only after al: before dal
        // it goes into the opening units like the others. With dal at 0, no movement with a
        // positive date is an opening one.
        if (m.data < dal) {
            s.quoteIniziali += segnate(m);
        } else if (m.data <= al || m.tipo == QLatin1Char('X')) {
            s.quotePeriodo += segnate(m);
            s.spese += m.spese + m.commissioni;
        }
        // Outside the date tests on purpose of order: a movement after al adds no units but still
        // becomes the last causal.
        s.causalePrecedente = s.ultimaCausale;
        s.ultimaCausale = m.causale;
    }
    return s;
}

bool MandatoChiuso(double saldoFinale, const SaldiProdotto &saldi, bool prodottoInElenco,
                   const QString &causaliChiusura)
{
    // As a search of the closing causals' text reads it: an empty causal is found in any text but
    // an empty one.
    const auto tra = [&causaliChiusura](const QString &causale) {
        return causale.isEmpty() ? !causaliChiusura.isEmpty() : causaliChiusura.contains(causale);
    };
    // A mandate with a single movement has an empty previous causal, which passes this test
    // whenever closing causals are configured.
    const bool causale = !prodottoInElenco || tra(saldi.causalePrecedente) || tra(saldi.ultimaCausale);
    // Rounding comes before the comparison: 0.0004 becomes 0 and can be closed, 0.001 stays open,
    // and a negative value can be closed too.
    return vb::FormatRound(saldoFinale, 3) <= 0 && causale;
}

namespace
{

// One run of the extraction. It keeps references to the request and the result, so both must
// outlive it, and it writes the row count straight into the result.
class Estrazione
{
  public:
    // The table name becomes part of the SQL text, where a bound parameter cannot stand for it, so
    // it is taken from TabellaMovimentiAmmessa and not directly from the request.
    Estrazione(const RichiestaMovimentiProdotto &r, EsitoMovimentiProdotto &esito)
        : m_r(r), m_esito(esito), m_tabella(TabellaMovimentiAmmessa(r.tabMovimenti)),
          m_ricerche(r.dati, r.parametri.decimali, CambioDi(r.parametri))
    {
    }

    void esegui()
    {
        const dao::Database &work = m_r.work;
        work.execute(QStringLiteral("DELETE FROM WMovXprod"));
        // A client without a category is not a closed one.
        const QString soloAperti = m_r.chiusi ? QString()
                                              : QStringLiteral(" AND (Clienti.CliCategoria IS NULL OR "
                                                               "Clienti.CliCategoria <> 'ZZZZZ')");
        // DISTINCT folds the many movements of a mandate into one row per holder. The joins leave
        // out mandates with no movement or no holder. The three figures start at 0 and are filled
        // in below.
        m_esito.righe = int(work.execute(
            QStringLiteral(
                "INSERT INTO WMovXprod (Qsel, QSaldoIni, QSaldo, QSpese, MovMandato, CliCodice, "
                "CliRagsoc, CliRagsocEstesa, CliIndirizzo, CliLocalita, CliCap, CliProvincia) "
                "SELECT DISTINCT ' ', 0, 0, 0, %1.MovMandato, CliCodice, CliRagsoc, CliRagsocEstesa, "
                "CliIndirizzo, CliLocalita, CliCap, CliProvincia FROM ((%1 INNER JOIN Mandati ON "
                "%1.MovMandato = Mandati.ManMandato) INNER JOIN Cointestatari ON %1.MovMandato = "
                "Cointestatari.CoMandato) INNER JOIN Clienti ON Cointestatari.CoCliente = "
                "Clienti.CliCodice WHERE Mandati.ManProdotto = ?%2")
                .arg(m_tabella, soloAperti),
            {m_r.prodotto}));

        // The list is read to its end and the cursor closed before the loop changes the same
        // table. DISTINCT keeps a mandate with two holders from being computed twice.
        std::vector<QString> mandati;
        {
            dao::Cursor c = work.openCursor(QStringLiteral("SELECT DISTINCT MovMandato FROM WMovXprod"));
            for (; !c.eof(); c.moveNext())
                mandati.push_back(c.field(0).toString());
        }
        // The bar after the code stops 0012 from matching the beginning of a longer entry such as
        // 00123|.
        const bool inElenco =
            (m_r.parametri.vitaRiv + m_r.parametri.rasBank).contains(m_r.prodotto + QLatin1Char('|'));
        const ImpostazioniValuta valuta = ValutaDi(m_r.parametri);
        for (const QString &mandato : mandati) {
            const SaldiProdotto s = CalcolaSaldiProdotto(movimenti(mandato), m_r.dal, m_r.al);
            double saldoIniziale = s.quoteIniziali * indiceIniziale();
            if (m_r.cambioIniziale > 0) saldoIniziale /= m_r.cambioIniziale;
            // With 100 opening units, -40 in the period and an index of 5, the value is 60 * 5 =
            // 300; a closing rate of 2 makes it 150.
            double saldoFinale = (s.quoteIniziali + s.quotePeriodo) * m_r.indiceAttuale;
            if (m_r.cambioFinale > 0) saldoFinale /= m_r.cambioFinale;
            saldoIniziale = ConvertiValuta(saldoIniziale, valuta);
            saldoFinale = ConvertiValuta(saldoFinale, valuta);
            const double spese = ConvertiValuta(s.spese, valuta);
            // The test sees the value before it is rounded for storing: 0.004 is still above 0 at
            // three decimals, so the mandate stays although its stored balance is 0.
            if (!m_r.chiusi && MandatoChiuso(saldoFinale, s, inElenco, m_r.causaliChiusura)) {
                // The delete takes the rows of all the mandate's holders, so the count drops by as
                // many: 10 rows less a mandate with two holders leaves 8.
                m_esito.righe -= int(
                    work.execute(QStringLiteral("DELETE FROM WMovXprod WHERE MovMandato = ?"), {mandato}));
            } else {
                work.execute(QStringLiteral("UPDATE WMovXprod SET QSaldoIni = ?, QSaldo = ?, QSpese = ? "
                                            "WHERE MovMandato = ?"),
                             {vb::FormatRound(saldoIniziale, 2), vb::FormatRound(saldoFinale, 2),
                              vb::FormatRound(spese, 2), mandato});
            }
        }
    }

  private:
    // The product's index the day before the start, the same for every mandate.
    double indiceIniziale()
    {
        // Looked up when the first mandate needs it and then kept, so an extraction without
        // mandates makes no lookup.
        if (!m_indiceIniziale) m_indiceIniziale = m_ricerche.indice(m_r.prodotto, m_r.dal - 1);
        return *m_indiceIniziale;
    }

    // In date order, then by code: the closed test reads the last two causals.
    const std::vector<MovimentoProdotto> &movimenti(const QString &mandato)
    {
        // The buffer is reused, so the returned reference holds one mandate's movements only until
        // the next call.
        m_movimenti.clear();
        // No date limit here: the opening units need all that precedes the period. The inner join
        // drops movements whose causal is not in TabCausali.
        dao::Cursor c = m_r.dati.openCursor(
            QStringLiteral(
                "SELECT MovData, MovQuote, MovSpese, MovCommissioni, TabCausali.Codice, Tipo, Segno "
                "FROM (%1 INNER JOIN Mandati ON %1.MovMandato = Mandati.ManMandato) INNER JOIN "
                "TabCausali ON %1.MovCausale = TabCausali.Codice WHERE %1.MovMandato = ? "
                "ORDER BY %1.MovData, %1.MovCodice")
                .arg(m_tabella),
            {mandato});
        std::array<dao::Cursor::Cell, 7> celle;
        // A null or empty cell gives a null character, which equals none of the letters and signs
        // tested later: the movement counts as an ordinary one that moves no units.
        const auto lettera = [&celle](int i) {
            return celle[i].storage == dao::Cursor::Storage::Text && !celle[i].text.isEmpty()
                       ? QChar(QLatin1Char(celle[i].text.front()))
                       : QChar();
        };
        for (; !c.eof(); c.moveNext()) {
            c.cells(0, celle);
            MovimentoProdotto m;
            // Empty figures read as 0.
            m.data = campi::numero(c, celle[0], 0);
            m.quote = campi::numero(c, celle[1], 1);
            m.spese = campi::numero(c, celle[2], 2);
            m.commissioni = campi::numero(c, celle[3], 3);
            m.causale = c.field(4).toString();
            m.tipo = lettera(5);
            m.segno = lettera(6);
            m_movimenti.push_back(m);
        }
        return m_movimenti;
    }

    const RichiestaMovimentiProdotto &m_r;
    EsitoMovimentiProdotto &m_esito;
    QString m_tabella;
    RicercheValutazione m_ricerche;
    std::optional<double> m_indiceIniziale;
    std::vector<MovimentoProdotto> m_movimenti;
};

} // namespace

EsitoMovimentiProdotto EstraiMovimentiProdotto(const RichiestaMovimentiProdotto &richiesta)
{
    EsitoMovimentiProdotto esito;
    // Leaves before the transaction opens, so a blank product does not empty the table.
    if (richiesta.prodotto.trimmed().isEmpty()) return esito;
    esito.eseguita = true;
    try {
        dao::Transaction t(richiesta.work, dao::workOnly);
        Estrazione(richiesta, esito).esegui();
        t.commit();
    } catch (const vb::Error &e) {
        esito.riuscito = false;
        esito.numeroErrore = e.number();
        esito.testoErrore = e.text();
        // The insert may already have set the count when a later statement failed, and those rows
        // are undone.
        esito.righe = 0;
    }
    return esito;
}

} // namespace nivaro
