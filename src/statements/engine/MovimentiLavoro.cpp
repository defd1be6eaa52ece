/*
 * Fills a movement work table in two steps and reports how many rows went in. The first extracts
 * the client's movements; the second, run only on request, has calcolaSaldoCliente work on that
 * same table for the opening balances. A failure in either is returned as a phase and a message
 * instead of being thrown.
 */
#include "statements/engine/MovimentiLavoro.h"

#include "data/Transitorio.h"
#include "platform/vb/Error.h"
#include "valuation/SaldoCliente.h"

namespace nivaro
{

EsitoMovimentiLavoro CreaMovimentiLavoro(const RichiestaMovimentiLavoro &r)
{
    EsitoMovimentiLavoro e;
    try {
        RichiestaTransitorio t;
        t.tabella = r.tabella;
        t.tabMovimenti = r.tabMovimenti;
        t.cliente = r.cliente;
        t.marriage = r.marriage;
        t.dal = r.dal;
        t.al = r.al;
        t.tipoEC = r.tipoEC;
        e.righe = int(EstraiTransitorio(r.work, t, r.svuota).inserted);
    } catch (const vb::Error &) {
        // Returns here because the balance step needs the table this one fills.
        e.fase = EsitoMovimentiLavoro::Fase::Copia;
        e.messaggio = QStringLiteral("ERRORE NELLA GENERAZIONE DEL TRANSITORIO: ") + r.tabella;
        return e;
    }
    if (!r.saldiIniziali) return e;
    ParametriSaldoCliente p;
    p.dati = r.dati;
    p.work = r.work;
    p.tabMovimenti = r.tabMovimenti;
    p.tabMovTemp = r.tabella;
    p.codCliente = r.cliente;
    p.cointestati = r.marriage;
    // A zero saldiDal means the balances start with the movements' own period.
    p.dal = r.saldiDal != 0 ? r.saldiDal : r.dal;
    p.al = r.saldiAl;
    p.tipoElenco = r.tipoEstrattoSaldi;
    p.saldiIniOggi = r.saldiIniOggi;
    p.oggi = r.oggi;
    p.parametri = r.parametri;
    RisultatoSaldoCliente s;
    try {
        s = calcolaSaldoCliente(p);
    } catch (const vb::Error &errore) {
        // A thrown error is recorded like a returned one, so both reach the messages below.
        s.errore = RisultatoSaldoCliente::Errore::Apertura;
        s.numeroErrore = errore.number();
        s.testoErrore = errore.text();
    }
    // Added before the error test, so rows reported by a failed balance step are counted too.
    e.righe += s.righeAggiunte;
    if (s.errore == RisultatoSaldoCliente::Errore::Nessuno) return e;
    e.fase = EsitoMovimentiLavoro::Fase::SaldiIniziali;
    e.messaggio = s.errore == RisultatoSaldoCliente::Errore::Apertura
                      ? QStringLiteral("ERRORE IN APERTURA MOVIMENTI TEMPORANEI\n%1: %2")
                            .arg(s.numeroErrore)
                            .arg(s.testoErrore)
                      : QStringLiteral("ERRORE IN AGGIORNAMENTO SALDO CLIENTE\nErrore: %1-%2")
                            .arg(s.numeroErrore)
                            .arg(s.testoErrore);
    return e;
}

} // namespace nivaro
