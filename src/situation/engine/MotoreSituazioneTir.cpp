/*
 * Solves the rates of return from a list of dated cash flows, for a single mandate or for a
 * subtotal of the situation. A subtotal first gathers its mandates, from the rows kept from a
 * valuation while the data version still matches, else from a fresh read in the same form, else
 * from its own query. It then lines up their flows, adds the end-date value of those that still
 * hold units, and hands the list to the solver. The flow list, the sign and the resulting rate are
 * members shared with the valuation and the screen, so each solve overwrites the result before it.
 */
#include "situation/engine/MotoreSituazioneInterno.h"

#include "common/Globali.h"
#include "data/DateMovimenti.h"
#include "data/LettoriCampi.h"
#include "data/NumeroMovimento.h"
#include "data/TabelleMovimento.h"
#include "data/TimbriLavoro.h"
#include "data/Transitorio.h"
#include "platform/dao/Error.h"
#include "platform/dao/Recordset.h"
#include "platform/vb/Format.h"
#include "platform/vb/Strings.h"
#include "situation/engine/GrigliaSituazione.h"
#include "valuation/RateoCedola.h"
#include "valuation/RicercheValutazione.h"
#include "valuation/SaldoCliente.h"
#include <QSet>
#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <exception>
#include <initializer_list>
#include <optional>

namespace nivaro
{

using namespace motore_situazione;

// Solves on whatever m_flussi and m_segnoTir hold at the call, so both must be filled first. The
// result goes to m_tirCalcolato, with m_tirNonCalcolato telling a real zero from a rate that could
// not be found.
void MotoreSituazione::TirSituazione(const QString &etichetta)
{
    const RisultatoTir r =
        risolviTir(m_flussi.importiUsati(), m_flussi.giorniUsati(), m_segnoTir, OpzioniTir::situazione());
    m_tirNonCalcolato = false;
    switch (r.esito) {
    case EsitoTir::Risolto:
        m_tirCalcolato = r.tasso;
        return;
    // With no flows, or flows of one sign only, the rate is 0 and counts as a result: no notice is
    // given and the mandate is not listed.
    case EsitoTir::NessunFlusso:
    case EsitoTir::UnSoloSegno:
        m_tirCalcolato = 0;
        return;
    case EsitoTir::NonConvergente:
    case EsitoTir::NessunTassoValido:
        break;
    }
    // No rate brings the sum within the tolerance: there is no figure to show or store.
    m_tirCalcolato = 0;
    m_tirNonCalcolato = true;
    // "!" is the label TirSubtotale passes: a failed subtotal only raises the flag, while a
    // mandate is also listed and announced.
    if (etichetta == QLatin1String("!")) return;
    m_mandatiSenzaTir << etichetta;
    avvisa(QStringLiteral("MANDATO ") + etichetta + QStringLiteral(": TIR NON CALCOLABILE"),
           AvvisoSituazione::Titolo::ErroreProgramma, true);
}

// The work database's version followed by the operational one's. Kept rows are compared with the
// whole vector, so a difference in either part makes them stale.
std::vector<long long> MotoreSituazione::versioneDati() const
{
    std::vector<long long> v = m_o.work.dataVersion();
    const std::vector<long long> dati = m_o.dati.dataVersion();
    v.insert(v.end(), dati.begin(), dati.end());
    return v;
}

namespace
{

// The conditions of a subtotal's kind on the product and its category.
void condizioniSubtotale(QString &sql, dao::Params &params, const QString &codice, const QString &gruppo,
                         int tipo)
{
    // Each condition is appended to a WHERE already begun, and its value is added in the same step
    // so that the parameters keep the order of the question marks. A kind other than 0, 1 or 2
    // adds nothing and takes the whole portfolio.
    if (tipo == 0) {
        sql += QStringLiteral(" AND TabCategorie.Codice = ?");
        params.emplace_back(codice);
        if (!gruppo.trimmed().isEmpty()) {
            sql += QStringLiteral(" AND TabProdotti.Gruppo = ?");
            params.emplace_back(gruppo);
        }
    } else if (tipo == 1) {
        sql += QStringLiteral(" AND TabCategorie.Totale = ?");
        params.emplace_back(codice);
    } else if (tipo == 2) {
        sql += QStringLiteral(" AND TabProdotti.Gruppo = ?");
        params.emplace_back(codice);
    }
}

} // namespace

std::vector<MotoreSituazione::MandatoTir>
MotoreSituazione::leggiMandatiTir(const QString &codice, const QString &gruppo, int tipo) const
{
    // A table name cannot be a bound parameter, so it is written into the statement's text after
    // passing through TabellaLavoroAmmessa.
    const QString t = TabellaLavoroAmmessa(m_o.tabMovTemp);
    QString sql =
        QStringLiteral(
            "SELECT %1.MovMandato, %1.MovData, %1.MovImporto, %1.MovQuote, %1.MovSpese, %1.MovCommissioni, "
            "TabCausali.Codice AS Causale, TabCausali.Segno, TabCausali.Tipo, TabProdotti.Codice, "
            "TabProdotti.BuoniCattivi, TabProdotti.Categoria, TabProdotti.Gruppo, TabProdotti.Moneta "
            "FROM %1 INNER JOIN Mandati ON %1.MovMandato = Mandati.ManMandato INNER JOIN TabCausali ON "
            "%1.MovCausale = TabCausali.Codice INNER JOIN TabProdotti ON Mandati.ManProdotto = "
            "TabProdotti.Codice INNER JOIN TabCategorie ON TabProdotti.Categoria = TabCategorie.Codice "
            "WHERE TabProdotti.BuoniCattivi > '0'")
            .arg(t);
    dao::Params params;
    condizioniSubtotale(sql, params, codice, gruppo, tipo);
    // The movement code settles the order of a mandate's movements of one day.
    sql += QStringLiteral(" ORDER BY MovMandato, MovData, MovCodice");
    dao::Cursor rs = m_o.work.openCursor(sql, params);

    // The names must stay in the order of the enum, which indexes them. The causal's code has an
    // alias in the query, so "Codice" here is the product's.
    enum { cMandato, cData, cImporto, cQuote, cSpese, cCommissioni, cSegno, cTipo, cProdotto, cMoneta };
    const Campi c(rs, {"MovMandato", "MovData", "MovImporto", "MovQuote", "MovSpese", "MovCommissioni",
                       "Segno", "Tipo", "Codice", "Moneta"});
    const bool lordo = m_o.lordo;
    const QString &euro = m_o.parametri.codEuro;
    std::vector<MandatoTir> mandati;
    for (; !rs.eof(); rs.moveNext()) {
        const QString questo = vb::Trim(campi::testo(rs.field(c[cMandato])));
        const std::int32_t data = giorno(rs.field(c[cData]));
        // A change of code opens a new mandate, which works only because the rows come sorted by
        // mandate. The first row's date must be set before aggiungi, which counts the flow days
        // from it: that row falls on day 1.
        if (mandati.empty() || questo != mandati.back().mandato) {
            MandatoTir &nuovo = mandati.emplace_back();
            nuovo.mandato = questo;
            nuovo.prodotto = campi::testo(rs.field(c[cProdotto]));
            nuovo.primaData = data;
        }
        const double l = campi::numero(rs.field(c[cImporto]));
        // Net is gross less expenses and commissions: 1000 with 10 and 5 gives 985.
        const double n = l - campi::numero(rs.field(c[cSpese])) - campi::numero(rs.field(c[cCommissioni]));
        mandati.back().aggiungi(SensoCausale::da(vb::Left(vb::Trim(campi::testo(rs.field(c[cSegno]))), 1),
                                                 vb::Trim(campi::testo(rs.field(c[cTipo])))),
                                campi::numero(rs.field(c[cQuote])), data, l, n,
                                campi::testo(rs.field(c[cMoneta])), lordo, euro);
    }
    return mandati;
}

// Fills `mandati` with pointers into m_righeTir, valid only until that is replaced. False means
// the kept rows cannot serve and leaves the list untouched; true with an empty list means that no
// mandate belongs to the subtotal.
bool MotoreSituazione::mandatiTirDallaValutazione(const QString &codice, const QString &gruppo, int tipo,
                                                  std::vector<const MandatoTir *> &mandati,
                                                  const std::vector<long long> *versione) const
{
    const RigheTir *righe = m_righeTir.get();
    // The gross or net mode and the euro code count too, because the kept flows are already in one
    // mode and the kept currency lists already leave the euro out.
    if (!righe || righe->file != m_o.work.path() || righe->tabella != m_o.tabMovTemp ||
        righe->euro != m_o.parametri.codEuro || righe->lordo != m_o.lordo ||
        righe->versione != (versione ? *versione : versioneDati()))
        return false;
    // The products the subtotal takes, asked of the tables as its query would ask them.
    QString sql = QStringLiteral(
        "SELECT TabProdotti.Codice FROM TabProdotti INNER JOIN TabCategorie ON TabProdotti.Categoria = "
        "TabCategorie.Codice WHERE TabProdotti.BuoniCattivi > '0'");
    dao::Params params;
    condizioniSubtotale(sql, params, codice, gruppo, tipo);
    QSet<QString> prodotti;
    for (dao::Cursor rs = m_o.work.openCursor(sql, params); !rs.eof(); rs.moveNext()) {
        const dao::Value p = rs.field(0);
        // A product met twice would bring its movements twice: the query says what then.
        if (!p.isText() || prodotti.contains(p.toString())) return false;
        prodotti.insert(p.toString());
    }
    for (const MandatoTir &m : righe->mandati)
        if (prodotti.contains(m.codiceProdotto)) mandati.push_back(&m);
    return true;
}

bool MotoreSituazione::ordinaMandatiTir(std::vector<MandatoTir> &mandati)
{
    std::vector<QByteArray> codici;
    codici.reserve(mandati.size());
    for (const MandatoTir &x : mandati)
        codici.push_back(x.codice.toUtf8());
    // Positions are sorted instead of the mandates, so a refusal below leaves the caller's vector
    // as it was.
    std::vector<std::size_t> ordine(mandati.size());
    for (std::size_t i = 0; i < ordine.size(); ++i)
        ordine[i] = i;
    std::stable_sort(ordine.begin(), ordine.end(),
                     [&](std::size_t a, std::size_t b) { return confrontoNocase(codici[a], codici[b]) < 0; });
    // Codes the order cannot tell apart would mix their rows by date; codes equal once trimmed
    // would make one mandate of the subtotal.
    QSet<QString> visti;
    for (std::size_t i = 0; i < ordine.size(); ++i) {
        // "ab1" and "AB1" compare equal here, so the sort alone would leave their order to chance
        // of arrival.
        if (i > 0 && confrontoNocase(codici[ordine[i - 1]], codici[ordine[i]]) == 0) return false;
        // " A1" and "A1" sort apart but trim to the same code, which the query's reading would
        // treat as one mandate if adjacent.
        if (visti.contains(mandati[ordine[i]].mandato)) return false;
        visti.insert(mandati[ordine[i]].mandato);
    }
    std::vector<MandatoTir> ordinati;
    ordinati.reserve(mandati.size());
    for (const std::size_t i : ordine)
        ordinati.push_back(std::move(mandati[i]));
    mandati = std::move(ordinati);
    return true;
}

void MotoreSituazione::TirSubtotale(const QString &codice, const QString &gruppo, int tipo)
{
    // Cleared before the early returns, so a subtotal with no client or no mandates reads as 0 and
    // not as a failed solve.
    m_tirCalcolato = 0;
    m_tirNonCalcolato = false;
    if (m_o.cliente == 0) return;
    m_flussi.svuota();

    // The mandates as the last valuation read them while nothing has changed since; else read.
    std::vector<MandatoTir> letti;
    std::vector<const MandatoTir *> mandati;
    bool trovati = mandatiTirDallaValutazione(codice, gruppo, tipo, mandati);
    if (!trovati) {
        // The work table read as the valuation reads it, kept for the next subtotals.
        if (std::shared_ptr<const RigheTir> righe = leggiRigheTir()) {
            // Stored before the lookup, since the pointers collected must refer to rows that the
            // member keeps alive. Passing their own version spares a second reading of it.
            m_righeTir = std::move(righe);
            trovati = mandatiTirDallaValutazione(codice, gruppo, tipo, mandati, &m_righeTir->versione);
        }
    }
    if (!trovati) {
        // `letti` is declared outside this block and no longer grows once its addresses are taken,
        // so the pointers last to the end of the method.
        letti = leggiMandatiTir(codice, gruppo, tipo);
        for (const MandatoTir &m : letti)
            mandati.push_back(&m);
    }
    if (mandati.empty()) return;

    const bool lordo = m_o.lordo;
    const QString euro = m_o.parametri.codEuro;
    const ImpostazioniCambio valuta = CambioDi(m_o.parametri);
    RicercheValutazione ricerche(m_o.dati, m_o.parametri.decimali, valuta);
    PrezziFinali finali(ricerche, m_o.dataFine);
    // Where the flow list stood after the last mandate with units; the flows of a closed mandate
    // are cut back to here.
    int taglio = 0;
    for (const MandatoTir *m : mandati) {
        for (const QString &moneta : m->monete) {
            // Slots fill from the front, so the first empty one proves the currency is new. When
            // all are taken the currency is not recorded, but the valuation below is unaffected,
            // as it takes its rate from `finali`.
            for (ValutaUsata &slot : m_valute) {
                if (slot.moneta == moneta) break;
                if (slot.moneta.isEmpty()) {
                    const Cambio cambio = CalcolaCambioValuta(m_o.dati, moneta, m_o.dataFine, valuta);
                    slot.moneta = moneta;
                    slot.cambio = cambio.valore;
                    if (cambio.data < m_dataCambioMinima) m_dataCambioMinima = std::int32_t(cambio.data);
                    break;
                }
            }
        }
        for (std::size_t k = 0; k < m->importi.size(); ++k)
            m_flussi.aggiungi(m->importi[k], m->giorni[k]);

        // Units are rounded to three decimals first, so a residue such as 0.0004 counts as closed.
        const bool conQuote = arrotonda(m->quote, 3) > 0;
        double valore = 0;
        double plusMinus = 0;
        if (m_o.mostraChiusi || conQuote) {
            m_indiceFinale = finali.indice(m->prodotto);
            valore = m_indiceFinale * m->quote;
            if (m->moneta != euro) {
                const double cambio = finali.cambio(m->moneta);
                // The rate is currency per euro: 100 units at 12.5 make 1250, and at 1.25 they are
                // worth 1000 euro. A rate of zero or less leaves the value undivided.
                if (cambio > 0) valore /= cambio;
            }
            valore = arrotonda(valore, 2);
            const Importo &v = m->versamenti, &p = m->prelievi, &tp = m->trasfEntrata, &tn = m->trasfUscita;
            const double effettivo =
                lordo ? v.lordo + tp.lordo + tn.lordo - p.netto : v.netto + tp.netto + tn.netto - p.lordo;
            plusMinus = valore - effettivo;
        } else {
            // With closed mandates hidden, this one's flows, just added, come out again: after an
            // open mandate with three flows and its final value, a closed one with two leaves four
            // in the list.
            m_flussi.tronca(taglio);
        }
        if (conQuote) {
            m_segnoTir = segnoSeiDecimali(plusMinus);
            // The end value enters as if withdrawn, hence the minus, on the same day count as the
            // mandate's flows: first movement on 45000 and end on 45364 give day 365.
            m_flussi.aggiungi(-valore, double(m_o.dataFine) - m->primaData + 1);
            taglio = m_flussi.num;
        }
    }
    TirSituazione(QStringLiteral("!"));
}

} // namespace nivaro
