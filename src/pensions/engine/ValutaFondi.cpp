/*
 * Values the pension mandates found in the movement work table and writes one MovimentiFinti row
 * for each fund kept. ValutaFondi empties that table, opens the sorted movements and hands them to
 * Valutazione, which collects the movements of one mandate at a time. At each change of mandate
 * AccumulaFondo sums them and ChiudiFondo turns the sums into units, invested capital and balance.
 * Totals build up in the result while rows are written, so a failure has to clear them as well.
 * Each way of stopping early has its own Fine value.
 */
#include "pensions/engine/ValutaFondi.h"

#include "data/LettoriCampi.h"
#include "data/TabelleMovimento.h"
#include "platform/vb/Format.h"
#include "valuation/RicercheValutazione.h"

#include <limits>

namespace nivaro
{

// Sums one mandate's movements without rounding. Payments and withdrawals are kept both gross and
// net, whatever the basis; lordo only affects the type X sum.
ImportiFondo AccumulaFondo(std::span<const MovimentoFondo> movimenti, bool lordo,
                           const QString &cauSaldoIniPiu, const QString &cauSaldoIniMeno)
{
    ImportiFondo f;
    for (const MovimentoFondo &m : movimenti) {
        const bool piu = m.segno == QLatin1Char('+');
        const bool meno = m.segno == QLatin1Char('-');
        // Net of costs: 1000 with expenses 10 and commissions 5 gives 985.
        const double netto = m.importo - m.spese - m.commissioni;
        if (piu)
            f.quote += m.quote;
        else if (meno)
            f.quote -= m.quote;
        // Assigned, not added: if several movements carry an opening causal, the last one gives
        // the balance. It is the gross amount, whatever the sign.
        if (m.causale == cauSaldoIniPiu || m.causale == cauSaldoIniMeno) f.saldoIniziale = m.importo;
        // Type X movements also count in the units above, but not in payments or withdrawals.
        if (m.tipo == QLatin1Char('X')) {
            const double x = lordo ? m.importo : netto;
            if (piu)
                f.movimentiX += x;
            else if (meno)
                f.movimentiX -= x;
        }
        // The action splits the payments: 1 is a first payment, 2 a subsequent one and any other
        // value, 0 included, an additional one. A type V movement without a plus sign is no
        // payment.
        if (piu && m.tipo == QLatin1Char('V')) {
            if (m.azione == 1) {
                f.primiLordi += m.importo;
                f.primiNetti += netto;
            } else if (m.azione == 2) {
                f.successiviLordi += m.importo;
                f.successiviNetti += netto;
            } else {
                f.aggiuntiviLordi += m.importo;
                f.aggiuntiviNetti += netto;
            }
        }
        if (meno && m.tipo == QLatin1Char('P')) {
            f.prelieviLordi += m.importo;
            f.prelieviNetti += netto;
        }
    }
    return f;
}

// Rounds the units and derives the balance from them. On the gross basis, first payments of 1000,
// subsequent ones of 200 and withdrawals of 100 gross and 95 net give an invested capital of 1000
// + 200 - 95 = 1105.
ChiusuraFondo ChiudiFondo(const ImportiFondo &f, double indice, bool lordo)
{
    ChiusuraFondo c;
    // An index of exactly 1 makes the units an amount: 1234.567 units are rounded to 1234.57,
    // which is also the balance. With an index of 10.5, 12.3456 units become 12.346 and the
    // balance 129.63.
    const bool senzaIndice = indice == 1;
    c.quote = vb::FormatRound(f.quote, senzaIndice ? 2 : 3);
    // Payments on the basis, withdrawals on the other one.
    c.effettivo = lordo ? f.primiLordi + f.successiviLordi + f.aggiuntiviLordi - f.prelieviNetti
                        : f.primiNetti + f.successiviNetti + f.aggiuntiviNetti - f.prelieviLordi;
    c.saldo = senzaIndice ? vb::FormatRound(c.quote, 3) : vb::FormatRound(c.quote * indice, 2);
    return c;
}

namespace
{

// What a movement row says of its mandate and product.
struct Mandato {
    // Empty until the first row is read, which is how chiudi recognises that there is nothing to
    // write yet.
    QString codice;
    QString prodotto;
    QString descrizione;
    QString classe;
    QString categoria;
    QString gruppo;
    double indice = 0;
    std::vector<MovimentoFondo> movimenti;
};

// A Null where the valuation cannot do without a value.
vb::Variant richiesto(const dao::Cursor &c, int i)
{
    const dao::Value v = c.field(i);
    // Raised as a runtime error so that ValutaFondi's handler undoes the whole run; a single
    // faulty row is not skipped.
    if (v.isNull()) throw vb::RuntimeError(94, QStringLiteral("Uso non valido di Null"));
    return v;
}

// Carries one valuation run. It updates the caller's result directly and keeps one
// RicercheValutazione for the index lookups of every mandate.
class Valutazione
{
  public:
    Valutazione(const RichiestaValutaFondi &r, EsitoValutaFondi &esito)
        : m_r(r), m_esito(esito), m_ricerche(r.dati, r.parametri.decimali, CambioDi(r.parametri))
    {
    }

    // Reads the rows and writes MovimentiFinti through `tabella`.
    void esegui(dao::Cursor &c, dao::Recordset &tabella)
    {
        Mandato m;
        // The end of the cursor is handled as one more change of mandate, so the last fund is
        // closed by the same code as the others. No field is read once eof is reached.
        for (;; c.moveNext()) {
            const bool fine = c.eof();
            QString mandato;
            if (!fine) {
                mandato = richiesto(c, 0).toString();
                const double data = richiesto(c, 1).toDouble();
                // The effective start can only move back, to the earliest movement date met.
                if (data < m_esito.dataInizioEffettiva) m_esito.dataInizioEffettiva = std::int32_t(data);
            }
            // Relies on the query's ORDER BY keeping the rows of a mandate together; otherwise one
            // fund would be split over several rows. The first pass closes the empty Mandato,
            // which does nothing.
            if (fine || mandato != m.codice) {
                chiudi(m, tabella);
                if (fine) break;
                m = Mandato();
                m.codice = mandato;
                // Product data come from the mandate's first row only. Fields are read by
                // position, so these numbers must follow the order of the SELECT list in
                // ValutaFondi.
                m.prodotto = richiesto(c, 11).toString();
                m.descrizione = campi::testo(c.field(12));
                m.classe = campi::testo(c.field(13), QStringLiteral("0"));
                m.categoria = richiesto(c, 14).toString();
                // Only the first character of the group is kept, and a blank stands in for an
                // empty one.
                m.gruppo = campi::testo(c.field(15)).left(1);
                if (m.gruppo.isEmpty()) m.gruppo = QStringLiteral(" ");
                m.indice = m_ricerche.indice(m.prodotto, m_r.periodoAl);
            }
            MovimentoFondo f;
            f.importo = campi::numero(c.field(2));
            f.quote = campi::numero(c.field(4));
            f.spese = campi::numero(c.field(5));
            f.commissioni = campi::numero(c.field(6));
            f.causale = richiesto(c, 7).toString();
            const double azione = campi::numero(c.field(8));
            // The action must fit a Visual Basic Byte; a value outside 0 to 255 stops the run with
            // the overflow error.
            if (azione < 0 || azione > 255) throw vb::RuntimeError(6, QStringLiteral("Overflow"));
            f.azione = int(azione);
            f.segno = testoRichiesto(c, 9);
            f.tipo = testoRichiesto(c, 10);
            m.movimenti.push_back(f);
        }
    }

  private:
    // An empty text gives a null character, which equals none of the letters or signs tested in
    // AccumulaFondo, so such a movement adds nothing to the sums that depend on it.
    static QChar testoRichiesto(const dao::Cursor &c, int i)
    {
        const QString t = richiesto(c, i).toString();
        return t.isEmpty() ? QChar() : t.front();
    }

    void chiudi(const Mandato &m, dao::Recordset &tabella)
    {
        if (m.codice.trimmed().isEmpty()) return;
        const ImportiFondo f = AccumulaFondo(m.movimenti, m_r.lordo, m_r.parametri.cauSaldoIniPiu,
                                             m_r.parametri.cauSaldoIniMeno);
        const ChiusuraFondo c = ChiudiFondo(f, m.indice, m_r.lordo);
        // Without the closed funds, only positive units pass. The test is on the rounded figure,
        // so 0.0004 units at an index of 5 count as closed. It precedes the totals, which
        // therefore cover just the funds written.
        if (!m_r.chiusi && !(c.quote > 0)) return;
        m_esito.totSaldo += c.saldo;
        m_esito.totSaldoIniziale += f.saldoIniziale;
        // A warning only, and only if a callback was given: the fund is still written, with a
        // balance of 0.
        if (m.indice == 0 && m_r.avviso)
            m_r.avviso(
                {QStringLiteral("IL FONDO  ") + m.codice + QStringLiteral("\nHA L'INDICE UGUALE A ZERO"),
                 vb::vbOKOnly + vb::vbExclamation, QStringLiteral("ATTENZIONE")});
        // Checked before the increment, so row 32767 is still written and the next one raises the
        // overflow error.
        if (m_esito.righe >= std::numeric_limits<std::int16_t>::max())
            throw vb::RuntimeError(6, QStringLiteral("Overflow"));
        ++m_esito.righe;
        tabella.addNew();
        // Numbers the rows from 1 in the order they are written.
        tabella.setField(QStringLiteral("FinCodice"), m_esito.righe);
        // Field names do not tell the content: FinRlordo takes the balance and FinRNetto the type
        // X sum. Below, FinTNettP takes the additional payments gross, not a net figure.
        tabella.setField(QStringLiteral("FinRlordo"), c.saldo);
        tabella.setField(QStringLiteral("FinRNetto"), f.movimentiX);
        tabella.setField(QStringLiteral("FinMandato"), m.codice);
        tabella.setField(QStringLiteral("FinProdottoCod"), m.prodotto);
        tabella.setField(QStringLiteral("FinProdottoDes"), m.descrizione);
        tabella.setField(QStringLiteral("FinBuoniCattivi"), m.classe);
        tabella.setField(QStringLiteral("FinVLordo"), f.primiLordi);
        tabella.setField(QStringLiteral("FinVNetto"), f.primiNetti);
        tabella.setField(QStringLiteral("FinPLordo"), f.prelieviLordi);
        tabella.setField(QStringLiteral("FinPNetto"), f.prelieviNetti);
        tabella.setField(QStringLiteral("FinTLordP"), f.successiviLordi);
        tabella.setField(QStringLiteral("FinTNettP"), f.aggiuntiviLordi);
        tabella.setField(QStringLiteral("FinTLordN"), f.successiviNetti);
        tabella.setField(QStringLiteral("FinTNettN"), f.aggiuntiviNetti);
        tabella.setField(QStringLiteral("FinSaldoI"), f.saldoIniziale);
        tabella.setField(QStringLiteral("FinEffett"), c.effettivo);
        tabella.setField(QStringLiteral("FinIndice"), 0);
        tabella.setField(QStringLiteral("FinQuote"), c.quote);
        tabella.setField(QStringLiteral("FinCategoria"), m.categoria);
        tabella.setField(QStringLiteral("FinGruppo"), m.gruppo);
        tabella.setField(QStringLiteral("FinMoneta"), m_r.parametri.codEuro);
        tabella.update();
    }

    const RichiestaValutaFondi &m_r;
    EsitoValutaFondi &m_esito;
    RicercheValutazione m_ricerche;
};

// Works on a copy, so whatever the result already held is passed on with the outcome and its
// message.
EsitoValutaFondi fallita(EsitoValutaFondi e, EsitoValutaFondi::Fine fine, const Avviso &messaggio)
{
    e.fine = fine;
    e.messaggio = messaggio;
    return e;
}

} // namespace

// Goes through four stages in order: emptying, query, opening the table, writing. The effective
// start begins at the caller's date and may be moved back by the rows.
EsitoValutaFondi ValutaFondi(const RichiestaValutaFondi &r)
{
    EsitoValutaFondi esito;
    esito.dataInizioEffettiva = r.dataInizioEffettiva;
    const int esclamazione = vb::vbOKOnly + vb::vbExclamation;
    try {
        // Done before the transaction below is opened, so the rollback of a failed update does not
        // bring the previous rows back.
        r.work.execute(QStringLiteral("DELETE FROM MovimentiFinti"));
    } catch (const vb::Error &) {
        return fallita(
            esito, EsitoValutaFondi::Fine::Pulizia,
            {QStringLiteral("ERRORE NELLA PULIZIA DEL TRANSITORIO"), esclamazione, TitoloErrore()});
    }

    dao::Cursor c;
    try {
        // The name check sits inside the try, so a refused name ends like a failed query: with a
        // closed cursor and the outcome NessunMovimento.
        const QString w = TabellaLavoroAmmessa(r.tabella);
        c = r.work.openCursor(
            QStringLiteral(
                "SELECT MovMandato, MovData, MovImporto, MovIndice, MovQuote, MovSpese, MovCommissioni, "
                "TabCausali.Codice AS Causale, TabCausali.Azione, Segno, TabCausali.Tipo, "
                "TabProdotti.Codice, TabProdotti.Descrizione, TabProdotti.BuoniCattivi, Categoria, Gruppo "
                "FROM TabProdotti INNER JOIN (TabCausali INNER JOIN (Mandati INNER JOIN %1 ON "
                "Mandati.ManMandato = %1.MovMandato) ON TabCausali.Codice = %1.MovCausale) ON "
                "TabProdotti.Codice = Mandati.ManProdotto WHERE TabProdotti.BuoniCattivi = '8' "
                "ORDER BY Gruppo, Categoria, MovMandato, MovData")
                .arg(w));
    } catch (const vb::Error &) {
        c = dao::Cursor();
    }
    // isOpen must be tested first, since after a failure the cursor is an empty one.
    if (!c.isOpen() || c.eof()) {
        esito.fine = EsitoValutaFondi::Fine::NessunMovimento;
        return esito;
    }

    dao::Recordset tabella;
    try {
        tabella = r.work.openRecordset(QStringLiteral("MovimentiFinti"), dao::RecordsetType::Table);
        tabella.setIndex(QStringLiteral("primaria"));
    } catch (const vb::Error &e) {
        return fallita(esito, EsitoValutaFondi::Fine::Apertura,
                       {e.text(), esclamazione, QStringLiteral("ERRORE IN APERTURA ARCHIVIO TEMPORANEO")});
    }
    esito.stampaPossibile = true;

    try {
        // Covers the fund rows only. An error on any of them leaves the block before commit, so
        // none of the rows remains.
        dao::Transaction t(r.work, dao::workOnly);
        Valutazione(r, esito).esegui(c, tabella);
        t.commit();
    } catch (const vb::Error &e) {
        tabella.close();
        // These were counted while writing and would otherwise describe rows that the rollback
        // removed.
        esito.righe = 0;
        esito.totSaldo = 0;
        esito.totSaldoIniziale = 0;
        return fallita(esito, EsitoValutaFondi::Fine::Aggiornamento,
                       {QStringLiteral("ERRORE IN AGGIORNAMENTO ARCHIVIO TEMPORANEO\nErrore: %1-%2")
                            .arg(e.number())
                            .arg(e.text()),
                        esclamazione, TitoloErrore()});
    }
    return esito;
}

} // namespace nivaro
