/*
 * Scans the movements sorted by client and mandate, nets the quantities of each mandate, values
 * them for the chosen day and sums the values into a balance per client. A client whose balance
 * exceeds the minimum gets his limit rows in PersPortafoglio, in a transaction of his own, before
 * the scan goes on. Scan and writing share one result object, whose mandate counters move only
 * after a commit. A database error is recorded there with the client being handled and ends the
 * run, while earlier clients keep their rows.
 */
#include "personalisation/engine/PersonalizzazioneAutomatica.h"

#include "data/LettoriCampi.h"
#include "data/RecordLetto.h"
#include "data/TabelleLimiti.h"
#include "data/ValoreIndice.h"
#include "platform/dao/Guardia.h"
#include "platform/vb/Error.h"

namespace nivaro::personalizzazione
{

QString TestoRiepilogo(const EsitoPersonalizzazione &esito)
{
    if (esito.clienti == 0) return QStringLiteral("Personalizzato nessun Cliente");
    QString testo = QStringLiteral("Elaborati %1 Clienti\nNuovi Mandati personalizzati = %2")
                        .arg(esito.clienti)
                        .arg(esito.nuoviMandati);
    // Left out at zero, as in each run without the update option, since only that branch counts
    // updates.
    if (esito.mandatiAggiornati > 0)
        testo += QStringLiteral("\nMandati  esistenti  aggiornati = %1").arg(esito.mandatiAggiornati);
    return testo;
}

PersonalizzazioneAutomatica::PersonalizzazioneAutomatica(dao::Database dati, OpzioniPersonalizzazione opzioni)
    : m_dati(std::move(dati)), m_opzioni(std::move(opzioni))
{
}

// Multiplies the net quantity by the product's index value, converts and rounds, so the balance is
// a sum of amounts already rounded. Example: 100 units at 12.5 make 1250; a rate of 1.25 for the
// product's currency turns that into 1000.
double PersonalizzazioneAutomatica::valoreMandato(const QString &prodotto, const QString &moneta,
                                                  double quote)
{
    // Compared at three decimals, so a remainder such as 0.0004 counts as a closed position and
    // needs no price lookup.
    if (campi::arrotonda(quote, 3) == 0) return 0;
    // Opened at the first position that needs a price and kept in the member for the calls that
    // follow.
    if (!m_indici.isOpen()) {
        m_indici = m_dati.openRecordset(QStringLiteral("Indici"), dao::RecordsetType::Table);
        m_indici.setIndex(QStringLiteral("primaria"));
    }
    double euro = 0;
    double valore = quote * CalcolaValoreIndice(m_dati, m_indici, prodotto, m_opzioni.oggi,
                                                m_opzioni.parametri.decimali, euro);
    if (moneta != m_opzioni.parametri.codEuro) {
        const double cambio =
            CalcolaCambioValuta(m_dati, moneta, m_opzioni.oggi, CambioDi(m_opzioni.parametri)).valore;
        if (cambio > 0) valore /= cambio;
    }
    return campi::arrotonda(valore, 2);
}

// Control break over sorted rows: cliente, mandato, prodotto, moneta and quote describe the group
// being built, rigaCliente and rigaMandato the row just read. A change closes the group before the
// new row is taken in, so the ORDER BY is essential: unsorted rows would split a client into
// several partial balances.
EsitoPersonalizzazione PersonalizzazioneAutomatica::ElaboraClienti()
{
    EsitoPersonalizzazione esito;
    // Every holder row counts, linked or not, so a joint mandate counts in full for each holder;
    // and the book's own movements, whichever company the screens show.
    const QString sql = QStringLiteral(
        "SELECT CoCliente, TabProdotti.Moneta, MovMandato, ManProdotto, MovQuote, TabCausali.Segno, "
        "Clienti.rowid FROM Movimenti INNER JOIN TabCausali ON TabCausali.Codice = Movimenti.MovCausale "
        "INNER JOIN Cointestatari ON Cointestatari.CoMandato = Movimenti.MovMandato "
        "INNER JOIN Clienti ON Clienti.CliCodice = Cointestatari.CoCliente "
        "INNER JOIN Mandati ON Mandati.ManMandato = Movimenti.MovMandato "
        "INNER JOIN TabProdotti ON TabProdotti.Codice = Mandati.ManProdotto "
        "INNER JOIN TabCategorie ON TabCategorie.Codice = TabProdotti.Categoria "
        "ORDER BY Cointestatari.CoCliente, MovMandato, ManProdotto, Movimenti.MovData");

    std::int32_t cliente = 0;
    long long identita = 0; // the client's row as read here
    QString mandato;
    QString prodotto;
    QString moneta;
    double quote = 0;
    double saldo = 0;
    try {
        dao::Recordset rs = m_dati.openRecordset(sql, dao::RecordsetType::Snapshot);
        if (rs.eof()) {
            // Tells this case from a scan that met movements but no client above the minimum;
            // m_inizio is not called here.
            esito.nessunMovimento = true;
            return esito;
        }
        if (m_inizio) m_inizio();
        // One more pass after the last row closes the last mandate and client.
        for (bool fine = false; !fine;) {
            // At the end the row's client becomes 0 and its mandate empty, which differ from the
            // open group and trigger both closings below.
            fine = rs.eof();
            const std::int32_t rigaCliente = fine ? 0 : std::int32_t(campi::numero(rs.field(0)));
            const QString rigaMandato = fine ? QString() : campi::testo(rs.field(2), QString());
            // An empty mandato means no group is open yet. The client is compared too, because two
            // holders of a joint mandate can follow each other with the same mandate code.
            if (!mandato.isEmpty() && (rigaCliente != cliente || rigaMandato != mandato)) {
                const double valore = valoreMandato(prodotto, moneta, quote);
                // Values of 500 and -200 give a balance of 500, or 300 when mostraChiusi is set.
                if (valore > 0 || m_opzioni.mostraChiusi) saldo += valore;
                quote = 0;
            }
            // Must follow the mandate's closing, or the client's last mandate would be missing
            // from saldo. On the first row cliente is still 0 and there is nothing to close.
            if (rigaCliente != cliente && cliente > 0) {
                if (saldo > m_opzioni.saldoMinimo) {
                    if (m_avanzamento && !m_avanzamento(cliente, esito.clienti + 1)) {
                        esito.interrotto = true;
                        return esito;
                    }
                    // A retry runs the whole call again; its counts are local until the commit, so
                    // a failed attempt adds nothing to the totals.
                    try {
                        // Another operator saving limits meanwhile holds the file for a moment.
                        dao::retryWhileLocked([&] { PersonalizzaCliente(cliente, identita, esito); });
                    } catch (const vb::Error &e) {
                        esito.errore = ErrorePersonalizzazione{cliente, e.number(), e.text()};
                        return esito;
                    }
                    ++esito.clienti;
                }
                saldo = 0;
                quote = 0;
            }
            if (fine) break;
            cliente = rigaCliente;
            identita = static_cast<long long>(rs.field(6).toDouble());
            mandato = rigaMandato;
            prodotto = campi::testo(rs.field(3), QString());
            moneta = campi::testo(rs.field(1), QString());
            const dao::Value q = rs.field(4);
            const QString segno = campi::testo(rs.field(5), QString());
            // A missing quantity, or a sign other than + or -, leaves the net unchanged. Movements
            // of +10, +5 and -3 give 12.
            if (!q.isNull() && !q.isEmpty()) {
                if (segno == QLatin1String("+")) quote += q.toDouble();
                if (segno == QLatin1String("-")) quote -= q.toDouble();
            }
            rs.moveNext();
        }
    } catch (const vb::Error &e) {
        // Errors of the scan or of a valuation land here, with the last client taken in, or 0 if
        // the query itself failed.
        esito.errore = ErrorePersonalizzazione{cliente, e.number(), e.text()};
    }
    return esito;
}

void PersonalizzazioneAutomatica::PersonalizzaCliente(std::int32_t cliente, long long identita,
                                                      EsitoPersonalizzazione &esito)
{
    long long nuovi = 0;
    long long aggiornati = 0;
    dao::Transaction tr(m_dati);
    // A client deleted meanwhile (his code given to another, maybe) gets no limits again; his
    // limits are then rewritten from the products' defaults as a bulk job.
    if (!RigaEsiste(m_dati, QStringLiteral("Clienti"), QStringLiteral("CliCodice"),
                    dao::Value(static_cast<long long>(cliente)), identita))
        return;
    // Every mandate the client holds, through any of his holder rows, closed ones included: read
    // in the transaction, so that none another operator deleted while it waited gets a row.
    const QString sql = QStringLiteral(
        "SELECT DISTINCT Movimenti.MovMandato, Mandati.ManProdotto FROM (Movimenti INNER JOIN "
        "Cointestatari ON Movimenti.MovMandato = Cointestatari.CoMandato) INNER JOIN Mandati ON "
        "Movimenti.MovMandato = Mandati.ManMandato WHERE Cointestatari.CoCliente = ?");
    // DISTINCT matters for the counts: a mandate with several movements would otherwise come back,
    // find the row just added and, with the update option, count as updated too.
    dao::Recordset mandati = m_dati.openRecordset(sql, dao::RecordsetType::Snapshot,
                                                  {dao::Value(static_cast<long long>(cliente))});
    const dao::ScritturaDichiarata lavoro("PersonalizzazioneAutomatica");
    dao::Recordset pp = m_dati.openRecordset(QStringLiteral("PersPortafoglio"), dao::RecordsetType::Table);
    pp.setIndex(QStringLiteral("primaria"));
    const dao::Value codice(static_cast<long long>(cliente));
    auto imposta = [&pp](const char *campo, double v) { pp.setField(QLatin1String(campo), dao::Value(v)); };
    for (; !mandati.eof(); mandati.moveNext()) {
        const QString mandato = campi::testo(mandati.field(0), QString());
        const auto difetto = LimitiProdotto(m_dati, campi::testo(mandati.field(1), QString()));
        // A product without stored defaults gets a default-constructed set, so its mandate still
        // receives a row.
        const LimitiMemorizzati l = difetto.value_or(LimitiMemorizzati{});
        pp.seek(QStringLiteral("="), codice, dao::Value(mandato));
        if (pp.noMatch()) {
            pp.addNew();
            pp.setField(QStringLiteral("PpCliente"), codice);
            pp.setField(QStringLiteral("PpMandato"), dao::Value(mandato));
            imposta("PpPercPrfMin", l.prfMin);
            imposta("PpPercPrfMax", l.prfMax);
            imposta("PpPercAlcMin", l.alcMin);
            imposta("PpPercAlcMax", l.alcMax);
            imposta("PpPercRendim", l.rendimento);
            imposta("PpPercVarian", l.varianza);
            imposta("PpPercVarInf", l.varInf);
            imposta("PpPercVarSup", l.varSup);
            pp.setField(QStringLiteral("PpData"), dao::Value(static_cast<double>(m_opzioni.oggi)));
            pp.setField(QStringLiteral("PpOut"), dao::Value(QStringLiteral(" ")));
            pp.update();
            ++nuovi;
        } else if (m_opzioni.aggiorna) {
            // Only these four figures are replaced; the PpPercPrf and PpPercAlc limits and PpData
            // keep what is stored.
            pp.edit();
            imposta("PpPercRendim", l.rendimento);
            imposta("PpPercVarian", l.varianza);
            imposta("PpPercVarInf", l.varInf);
            imposta("PpPercVarSup", l.varSup);
            pp.update();
            ++aggiornati;
        }
    }
    tr.commit();
    // Counted only once the client's rows are stored.
    esito.nuoviMandati += nuovi;
    esito.mandatiAggiornati += aggiornati;
}

} // namespace nivaro::personalizzazione
