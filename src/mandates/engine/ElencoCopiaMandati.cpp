/*
 * Builds the rows in two steps that meet in the work table named by tabMovTemp:
 * EstraiMovimentiCopia fills it, then CalcolaElencoCopia reads it, so both need the same options
 * and that order. The reader goes through the table once, with the rows of a mandate next to each
 * other, adds them up by sign and type, and closes a mandate when the code changes and once more
 * at the end. Shares are worked out last because they need the finished total.
 */
#include "mandates/engine/ElencoCopiaMandati.h"

#include "data/CambioValuta.h"
#include "data/LettoriCampi.h"
#include "data/TabelleMovimento.h"
#include "data/Transitorio.h"
#include "data/ValoreIndice.h"
#include "platform/dao/Cursor.h"
#include "platform/dao/Error.h"
#include "platform/dao/Recordset.h"
#include "platform/vb/Format.h"
#include "valuation/SaldoCliente.h"

#include <array>

namespace nivaro
{

namespace
{

// What one mandate's movements add up to.
struct Somme {
    // Net units: every "+" or "-" movement counts here whatever its type, while the amounts below
    // take only types V, P, S and T.
    double quote = 0;
    double versatoLordo = 0, versatoNetto = 0;
    double entrateLordo = 0, entrateNetto = 0;
    double prelevatoLordo = 0, prelevatoNetto = 0;
    double usciteLordo = 0, usciteNetto = 0;

    // V counts only with "+" and P only with "-"; S and T are entries or exits by their sign. Any
    // other sign changes nothing. Example: "+", "V", importo 1000, netto 980, q 10 adds 10 to
    // quote, 1000 to versatoLordo and 980 to versatoNetto.
    void aggiungi(const QString &segno, const QString &tipo, double importo, double netto, double q)
    {
        const bool trasferimento = tipo == QLatin1String("S") || tipo == QLatin1String("T");
        if (segno == QLatin1String("+")) {
            quote += q;
            if (tipo == QLatin1String("V")) {
                versatoLordo += importo;
                versatoNetto += netto;
            } else if (trasferimento) {
                entrateLordo += importo;
                entrateNetto += netto;
            }
        } else if (segno == QLatin1String("-")) {
            quote -= q;
            if (tipo == QLatin1String("P")) {
                prelevatoLordo += importo;
                prelevatoNetto += netto;
            } else if (trasferimento) {
                usciteLordo += importo;
                usciteNetto += netto;
            }
        }
    }
};

} // namespace

void EstraiMovimentiCopia(const dao::Database &dati, const dao::Database &work, const OpzioniElencoCopia &o)
{
    RichiestaTransitorio r;
    r.tabella = o.tabMovTemp;
    r.tabMovimenti = o.tabMovimenti;
    r.cliente = o.cliente;
    r.marriage = o.marriage;
    // The invested figure adds up the whole history, so it starts from 0; the balance asks only
    // for the end date's own movements.
    r.dal = o.investito ? 0 : o.fine;
    r.al = o.fine;
    EstraiTransitorio(work, r, true);
    // The invested mode needs no valuation: its sums come straight from the extracted movements.
    if (o.investito) return;

    ParametriSaldoCliente p;
    p.dati = dati;
    p.work = work;
    p.tabMovimenti = o.tabMovimenti;
    p.tabMovTemp = o.tabMovTemp;
    p.codCliente = o.cliente;
    p.cointestati = o.marriage;
    p.dal = static_cast<std::int32_t>(o.fine);
    p.al = static_cast<std::int32_t>(o.fine);
    p.oggi = static_cast<std::int32_t>(o.oggi);
    p.parametri = o.parametri;
    const RisultatoSaldoCliente s = calcolaSaldoCliente(p);
    // The valuation reports a failure in its result, so it is raised here as the same dao::Error a
    // caller already handles for the database.
    if (s.errore != RisultatoSaldoCliente::Errore::Nessuno) throw dao::Error(s.numeroErrore, s.testoErrore);
}

ElencoCopia CalcolaElencoCopia(const dao::Database &dati, const dao::Database &work,
                               const OpzioniElencoCopia &o)
{
    const QString t = TabellaLavoroAmmessa(o.tabMovTemp);
    // The inner joins drop a movement whose mandate, reason code or product is unknown, so
    // conMovimenti can be false with rows in the work table. The group comes from the mandate's
    // product, which keeps a mandate's rows together.
    dao::Cursor rs = work.openCursor(
        QStringLiteral(
            "SELECT w.MovMandato, w.MovImporto, w.MovQuote, w.MovSpese, w.MovCommissioni, "
            "w.MovMonetaInd, c.Segno, p.Codice, p.Descrizione, p.Gruppo, c.Tipo, p.Moneta, m.rowid, "
            "p.rowid FROM ") +
        t +
        QStringLiteral(" w INNER JOIN Mandati m ON m.ManMandato = w.MovMandato INNER JOIN TabCausali c ON "
                       "c.Codice = w.MovCausale INNER JOIN TabProdotti p ON p.Codice = m.ManProdotto "
                       "ORDER BY p.Gruppo, w.MovMandato, w.MovData"));
    dao::Recordset indici = dati.openRecordset(QStringLiteral("Indici"), dao::RecordsetType::Table);
    indici.setIndex(QStringLiteral("primaria"));

    ElencoCopia e;
    e.conMovimenti = !rs.eof();
    RigaElencoCopia riga;
    Somme s;
    // Works on riga and s as the loop left them, so it must run before they are reset for the next
    // mandate.
    auto chiudi = [&] {
        // Rounding first drops leftovers of the sums in both modes: 0.0004 units become 0 and the
        // mandate is not listed.
        const double u = vb::FormatRound(s.quote, 3);
        if (u <= 0) return;
        // The index is in the product's currency, the figures in euro: the rate of the index's day
        // joins them, as the valuation does.
        if (o.investito) {
            riga.importo = o.lordo ? s.entrateLordo + s.versatoLordo - s.usciteLordo - s.prelevatoNetto
                                   : s.entrateNetto + s.versatoNetto - s.usciteNetto - s.prelevatoLordo;
            // An index of 0 buys nothing: the row shows no units and the copy leaves it out.
            riga.quote = riga.indice == 0 ? 0 : riga.importo * riga.cambio / riga.indice;
        } else {
            // The reverse of the invested formula: 25 units at index 50 and rate 1.25 give 1000
            // euro, and 1000 euro give back 25 units.
            riga.importo = u * riga.indice / riga.cambio;
            riga.quote = u;
        }
        e.totale += riga.importo;
        e.righe.push_back(riga);
    };
    bool primo = true;
    for (; !rs.eof(); rs.moveNext()) {
        const QString mandato = campi::testo(rs.field(0));
        // The flag is needed beside the comparison: riga starts with an empty code, so an empty
        // first code would look like a mandate already open.
        if (primo || mandato != riga.mandato) {
            if (!primo) chiudi();
            primo = false;
            s = Somme{};
            riga = RigaElencoCopia{};
            riga.mandato = mandato;
            riga.prodotto = campi::testo(rs.field(7));
            riga.descrizione = campi::testo(rs.field(8));
            riga.gruppo = campi::testo(rs.field(9)).left(1);
            riga.monetaIndice = campi::testo(rs.field(5));
            riga.identitaMandato = static_cast<long long>(rs.field(12).toDouble());
            riga.identitaProdotto = static_cast<long long>(rs.field(13).toDouble());
            double euro = 0;
            const long giornoIndice = o.investito ? o.registrazione : o.fine;
            riga.indice =
                CalcolaValoreIndice(dati, indici, riga.prodotto, giornoIndice, o.parametri.decimali, euro);
            // A product valued at 1 keeps no price in any currency.
            if (riga.indice != 1) {
                const double cambio =
                    CalcolaCambioValuta(dati, campi::testo(rs.field(11)), static_cast<double>(giornoIndice),
                                        CambioDi(o.parametri))
                        .valore;
                // Without a positive rate the row keeps its initial 1, so the division in chiudi
                // never meets a 0.
                if (cambio > 0) riga.cambio = cambio;
            }
        }
        // Columns 1 to 4 in one read, so n[i] is column i + 1. The net takes off columns 3 and 4:
        // 1000 with 15 and 5 gives 980.
        std::array<dao::Cursor::Cell, 4> n{};
        rs.cells(1, n);
        const double importo = campi::numero(rs, n[0], 1);
        const double netto = importo - campi::numero(rs, n[2], 3) - campi::numero(rs, n[3], 4);
        s.aggiungi(campi::testo(rs.field(6)).trimmed(), campi::testo(rs.field(10)).trimmed(), importo, netto,
                   campi::numero(rs, n[1], 2));
    }
    // No change of code follows the last mandate, so it is closed here; with no rows there is
    // nothing to close.
    if (!primo) chiudi();
    rs.close();
    indici.close();
    // Shares of the figures in euro; with no total there is nothing to share.
    if (e.totale != 0)
        for (RigaElencoCopia &r : e.righe)
            r.percentuale = r.importo * 100 / e.totale;
    return e;
}

} // namespace nivaro
