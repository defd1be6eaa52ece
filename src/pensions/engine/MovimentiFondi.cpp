/*
 * Turns the date boxes into a period and fills a work table with one client's movements for it.
 * LeggiPeriodoFondi and ProponiPeriodo work on the box texts in place, while EstraiMovimentiFondi
 * runs the extraction through an Estrazione object inside one transaction. The copy has to come
 * first because it empties the table; the opening positions are then added to what it left. Errors
 * inside the two steps travel as Fallimento, which carries the text to show, and are turned into a
 * result instead of reaching the caller.
 */
#include "pensions/engine/MovimentiFondi.h"

#include "common/Date.h"
#include "data/LettoriCampi.h"
#include "data/NumeroMovimento.h"
#include "data/TabelleMovimento.h"
#include "platform/vb/Format.h"
#include "valuation/RicercheValutazione.h"

#include <algorithm>

namespace nivaro
{

namespace
{

void scriviData(QString &giorno, QString &mese, QString &anno, std::int32_t data)
{
    const vb::Date d(data);
    giorno = TestoGiorno(d);
    mese = TestoMese(d);
    anno = TestoAnno(d);
}

// Used twice in the same statement: as it stands for the INSERT columns and, with the table name
// in front of each, for the SELECT. The separator must stay a comma and one space, because
// qualificate splits on exactly that.
const QString kColonne = QStringLiteral("MovCodice, MovMandato, MovCausale, MovData, MovQuote, MovMonetaImp, "
                                        "MovImportoMon, MovSpese, MovCommissioni, "
                                        "MovMonetaInd, MovIndiceMon, MovIndiceCmb, MovImporto, MovIndice, "
                                        "MovTipo, MovPerc1, MovPerc2, MovDataBc");

// A failure of one step, with the box the screen shows for it.
struct Fallimento {
    QString messaggio;
    vb::Error errore;
};

// The opening position of one mandate: its units before the period at the index of the day before.
struct Apertura {
    QString mandato;
    double indice = 0;
    double quote = 0;
};

// Runs the two steps of one extraction on the caller's request and result, both held by reference,
// so they must outlive it. The table names are checked in the constructor, before any of them is
// put into a statement; a name that is refused raises there and neither step runs.
class Estrazione
{
  public:
    Estrazione(const RichiestaMovimentiFondi &r, EsitoMovimentiFondi &esito)
        : m_r(r), m_esito(esito), m_tabella(TabellaLavoroAmmessa(r.tabella)),
          m_movimenti(TabellaMovimentiAmmessa(r.tabMovimenti))
    {
    }

    // Empties the work table and refills it in a single INSERT ... SELECT. BETWEEN takes both ends
    // of the period, so movements dated periodoDal are copied here and are not part of the opening
    // position.
    void copia()
    {
        try {
            m_r.work.execute(QStringLiteral("DELETE FROM %1").arg(m_tabella));
            m_esito.copiati = int(m_r.work.execute(
                QStringLiteral(
                    "INSERT INTO %1 (%3) SELECT %4 FROM Cointestatari INNER JOIN (%2 INNER JOIN "
                    "Mandati ON %2.MovMandato = Mandati.ManMandato) ON Cointestatari.CoMandato = "
                    "%2.MovMandato WHERE %2.MovData BETWEEN ? AND ? AND Cointestatari.CoCliente = ?")
                    .arg(m_tabella, m_movimenti, kColonne, qualificate()),
                {m_r.periodoDal, m_r.periodoAl, m_r.cliente}));
        } catch (const vb::Error &e) {
            throw Fallimento{QStringLiteral("ERRORE NELLA GENERAZIONE DEL TRANSITORIO: ") + m_tabella, e};
        }
    }

    // Sums the units of the movements strictly before periodoDal, the complement of what copia
    // takes, so no movement counts in both. The statement sorts by mandate, which lets the loop
    // start a new Apertura whenever the mandate differs from the last one; without that order a
    // mandate could get several opening rows.
    void aperture()
    {
        try {
            dao::Cursor c = m_r.dati.openCursor(
                QStringLiteral(
                    "SELECT %1.MovMandato, %1.MovQuote, TabCausali.Segno, TabProdotti.Codice FROM "
                    "((TabProdotti INNER JOIN Mandati ON TabProdotti.Codice = Mandati.ManProdotto) "
                    "INNER JOIN (TabCausali INNER JOIN %1 ON TabCausali.Codice = %1.MovCausale) ON "
                    "Mandati.ManMandato = %1.MovMandato) INNER JOIN Cointestatari ON Mandati.ManMandato "
                    "= Cointestatari.CoMandato WHERE %1.MovData < ? AND TabProdotti.BuoniCattivi = '8' "
                    "AND Cointestatari.CoCliente = ? ORDER BY %1.MovMandato, %1.MovData")
                    .arg(m_movimenti),
                {m_r.periodoDal, m_r.cliente});
            RicercheValutazione ricerche(m_r.dati, m_r.parametri.decimali, CambioDi(m_r.parametri));
            // Read whole before writing: the work table may share the query's files.
            std::vector<Apertura> aperture;
            for (; !c.eof(); c.moveNext()) {
                const QString mandato = campi::testo(c.field(0));
                // The index is looked up once per mandate, on its first row, at the day before the
                // period.
                if (aperture.empty() || mandato != aperture.back().mandato)
                    aperture.push_back(
                        {mandato, ricerche.indice(campi::testo(c.field(3)), m_r.periodoDal - 1), 0});
                const dao::Value quote = c.field(1);
                // Skipped only after the mandate has its entry: a mandate whose earlier movements
                // all lack units still gets an opening row, with 0 units.
                if (quote.isNull()) continue;
                const QString segno = campi::testo(c.field(2));
                // A sign other than "+" or "-" leaves the units as they are.
                if (segno == QLatin1String("+"))
                    aperture.back().quote += campi::numero(quote);
                else if (segno == QLatin1String("-"))
                    aperture.back().quote -= campi::numero(quote);
            }
            c.close();
            for (const Apertura &a : aperture)
                scrivi(a);
        } catch (const Fallimento &) {
            throw;
        } catch (const vb::Error &e) {
            throw Fallimento{QStringLiteral("ERRORE IN AGGIORNAMENTO SALDO CLIENTE\nErrore: %1-%2")
                                 .arg(e.number())
                                 .arg(e.text()),
                             e};
        }
    }

  private:
    // Puts the movements table in front of every column, as in "Movimenti.MovCodice", because the
    // SELECT joins it with other tables.
    QString qualificate() const
    {
        QStringList c = kColonne.split(QStringLiteral(", "));
        for (QString &nome : c)
            nome.prepend(m_movimenti + QLatin1Char('.'));
        return c.join(QStringLiteral(", "));
    }

    void scrivi(const Apertura &a)
    {
        // Asked for again before each insert, since every row written changes which number is
        // free. A 0 means no number could be obtained and ends the extraction with an error.
        const long codice = CalcolaNuovoNumeroLavoro(m_r.work, m_tabella);
        if (codice == 0) {
            const vb::Error e(dao::err::CantOpenFile, m_tabella);
            throw Fallimento{QStringLiteral("ERRORE IN APERTURA MOVIMENTI TEMPORANEI\n%1: %2")
                                 .arg(e.number())
                                 .arg(e.text()),
                             e};
        }
        // The units are rounded first and the amount comes from the rounded units, so the stored
        // row agrees with itself: 10.1236 units at 100 become 10.124 and 1012.40, not 1012.36.
        const double quote = vb::FormatRound(a.quote, 3);
        const double importo = vb::FormatRound(quote * a.indice, 2);
        const QString &euro = m_r.parametri.codEuro;
        // The row is dated on the first day of the period, with type S, no expenses or commissions
        // and an exchange rate of 1. The amount's sign picks the opening causal, and an amount of
        // 0 takes the plus one.
        m_r.work.execute(
            QStringLiteral(
                "INSERT INTO %1 (MovCodice, MovMandato, MovCausale, MovData, MovQuote, MovMonetaImp, "
                "MovImportoMon, MovSpese, MovCommissioni, MovMonetaInd, MovIndiceMon, MovIndiceCmb, "
                "MovImporto, MovIndice, MovTipo) VALUES (?, ?, ?, ?, ?, ?, ?, 0, 0, ?, ?, 1, ?, ?, 'S')")
                .arg(m_tabella),
            {static_cast<long long>(codice), a.mandato,
             importo >= 0 ? m_r.parametri.cauSaldoIniPiu : m_r.parametri.cauSaldoIniMeno, m_r.periodoDal,
             quote, euro, importo, euro, a.indice, importo, a.indice});
        ++m_esito.aperture;
    }

    const RichiestaMovimentiFondi &m_r;
    EsitoMovimentiFondi &m_esito;
    QString m_tabella;
    QString m_movimenti;
};

} // namespace

// The boxes are both input and output, so after the call they show the period actually used.
// GiornoDaTripla gives 0 for a side that is no date, and that is the value tested here.
PeriodoFondi LeggiPeriodoFondi(CaselleFondi &c, std::int32_t dataUltimiPrezzi)
{
    PeriodoFondi p;
    p.periodoDal = GiornoDaTripla(c.dalGiorno, c.dalMese, c.dalAnno);
    if (p.periodoDal == 0) {
        p.periodoDal = vb::kFirstDay;
        c.dalGiorno.clear();
        c.dalMese.clear();
        c.dalAnno.clear();
    }
    // Starts equal to the from-date; only the end is limited by the latest prices, and periodoAl
    // itself keeps the date asked for even when it is later.
    p.dataInizioEffettiva = p.periodoDal;
    p.periodoAl = GiornoDaTripla(c.alGiorno, c.alMese, c.alAnno);
    if (p.periodoAl == 0) {
        p.periodoAl = dataUltimiPrezzi;
        scriviData(c.alGiorno, c.alMese, c.alAnno, dataUltimiPrezzi);
    }
    p.dataFineEffettiva = std::min(dataUltimiPrezzi, p.periodoAl);
    return p;
}

bool ProponiPeriodo(CaselleFondi &c, std::int32_t dataPrimoMovimento, std::int32_t dataUltimiPrezzi,
                    int tipoPeriodo)
{
    if (tipoPeriodo > 0) return false;
    scriviData(c.dalGiorno, c.dalMese, c.dalAnno, dataPrimoMovimento);
    scriviData(c.alGiorno, c.alMese, c.alAnno, dataUltimiPrezzi);
    return true;
}

// Both steps share one transaction on the work database, and commit is reached only when neither
// has thrown; otherwise leaving the block undoes the emptying too.
EsitoMovimentiFondi EstraiMovimentiFondi(const RichiestaMovimentiFondi &richiesta)
{
    EsitoMovimentiFondi esito;
    try {
        dao::Transaction t(richiesta.work, dao::workOnly);
        Estrazione e(richiesta, esito);
        e.copia();
        // With a first movement on or after periodoDal there is nothing to open, so the query is
        // spared.
        if (richiesta.dataPrimoMovimento < richiesta.periodoDal) e.aperture();
        t.commit();
    } catch (const Fallimento &f) {
        // The result is rebuilt from scratch because copiati and aperture may already count rows
        // that the rollback has removed.
        esito = EsitoMovimentiFondi();
        esito.riuscito = false;
        esito.messaggio = f.messaggio;
        esito.numeroErrore = f.errore.number();
        esito.testoErrore = f.errore.text();
    } catch (const vb::Error &e) {
        // A table name outside the lists.
        esito = EsitoMovimentiFondi();
        esito.riuscito = false;
        esito.messaggio = e.text();
        esito.numeroErrore = e.number();
        esito.testoErrore = e.text();
    }
    return esito;
}

} // namespace nivaro
