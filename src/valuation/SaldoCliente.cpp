/*
 * Works out what a client held just before a cut-off day and writes it as opening rows in a work
 * table. SaldoCliente copies the global state into a parameter block and shows any error.
 * calcolaSaldoCliente reads the movements sorted by mandate, adds them up in one PosizioneMandato
 * at a time and hands it to Scrittura when the mandate changes. UltimoCodiceLavoro and
 * ScartaSaldiDoppi work on the row numbers: the highest number, read before new rows are added,
 * lets the second tell them from older ones.
 */
#include "valuation/SaldoCliente.h"

#include "common/Avviso.h"
#include "common/Globali.h"
#include "data/DataBase.h"
#include "data/DateMovimenti.h"
#include "data/FiltroCliente.h"
#include "data/GlobaliDati.h"
#include "data/LettoriCampi.h"
#include "data/NumeroMovimento.h"
#include "data/TabelleMovimento.h"
#include "platform/dao/Error.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Workspace.h"
#include "platform/vb/Date.h"
#include "platform/vb/Format.h"
#include "platform/vb/Strings.h"
#include "valuation/RateoCedola.h"
#include "valuation/RicercheValutazione.h"

#include <cmath>

namespace nivaro
{

namespace
{

double arrotonda(double v, int decimali)
{
    return vb::FormatRound(v, decimali);
}

// The name t goes into the SQL as text, so it must be checked beforehand. The caller has already
// put the cut-off in params for the first placeholder; each Aggiungi call then adds to the text
// and the values together, and that order must hold.
QString selezione(const QString &t, const FiltroCliente &filtro, dao::Params &params)
{
    // CauCodice is an alias because both TabCausali and TabProdotti have a Codice; the reading
    // loop takes the plain name as the product's.
    QString sql = QStringLiteral("SELECT %1.MovMandato, %1.MovQuote, TabCausali.Segno, TabCausali.Tipo, "
                                 "TabCausali.Codice AS CauCodice, TabProdotti.Codice, TabProdotti.Moneta "
                                 "FROM %1 INNER JOIN TabCausali ON TabCausali.Codice = %1.MovCausale "
                                 "INNER JOIN Mandati ON Mandati.ManMandato = %1.MovMandato "
                                 "INNER JOIN TabProdotti ON TabProdotti.Codice = Mandati.ManProdotto "
                                 "WHERE %1.MovData < ?")
                      .arg(t);
    Aggiungi(sql, params, filtro.categorie());
    Aggiungi(sql, params, filtro.mandatiDelCliente(QStringLiteral("Mandati.ManMandato")));
    // The reading loop closes a mandate as soon as the code changes, so without this order one
    // mandate would be written several times with partial totals.
    sql += QStringLiteral(" ORDER BY MovMandato, MovData");
    return sql;
}

// Running totals of the mandate being read. They stay unrounded until a row is written; plusMinus
// carries a sign, above 0 for a net gain.
struct PosizioneMandato {
    QString mandato;
    QString prodotto;
    QString moneta;
    double indice = 0;
    double quote = 0;
    double plusMinus = 0;
};

// Holds references only, so the parameters, lookups, open table, table name and result must
// outlive it.
class Scrittura
{
  public:
    Scrittura(const ParametriSaldoCliente &p, RicercheValutazione &ricerche, dao::Recordset &tabella,
              const QString &nomeTabella, RisultatoSaldoCliente &r)
        : p(p), ricerche(ricerche), tabella(tabella), nomeTabella(nomeTabella), r(r)
    {
    }

    void chiudi(PosizioneMandato &m);

  private:
    void aggiungi(const PosizioneMandato &m, double quote, const QString &causale, const QString &tipo);

    std::int32_t nuovoCodice();

    const ParametriSaldoCliente &p;
    RicercheValutazione &ricerche;
    dao::Recordset &tabella;
    const QString &nomeTabella;
    RisultatoSaldoCliente &r;
};

// Rows added to a work table are numbered clear of the copied movements.
std::int32_t Scrittura::nuovoCodice()
{
    const long n = CalcolaNuovoNumeroLavoro(p.work, nomeTabella);
    // A 0 stands for a failed numbering, so the row is given up before addNew.
    if (n == 0)
        throw dao::Error(dao::err::CantOpenFile, QStringLiteral("Tabella %1 non leggibile").arg(nomeTabella));
    return static_cast<std::int32_t>(n);
}

void Scrittura::aggiungi(const PosizioneMandato &m, double quote, const QString &causale, const QString &tipo)
{
    // The last day the query counts. With dal 45000 and saldiIniOggi 0, movements up to 44999
    // count and the row is dated 44999; with 1 both move to 45000.
    const std::int32_t dataValore = p.dal + p.saldiIniOggi - 1;
    // A rate of 0 means no conversion and also keeps the divisions below from running. Otherwise
    // the rate divides: 100 quotes at index 12 and rate 1.2 give 1200 in the mandate's currency,
    // stored as 1000.00 with index 10.000.
    const double cambio = m.moneta == p.parametri.codEuro ? 0 : ricerche.cambio(m.moneta, dataValore);
    // Taken from the unrounded quotes, so it can differ from the stored figures multiplied:
    // 10.0004 quotes at 1000 give 10000.40, while MovQuote holds 10.000.
    const double valore = quote * m.indice;
    const std::int32_t codice = nuovoCodice();
    tabella.addNew();
    tabella.setField(QStringLiteral("MovCodice"), codice);
    tabella.setField(QStringLiteral("MovMandato"), m.mandato);
    tabella.setField(QStringLiteral("MovData"), dataValore);
    tabella.setField(QStringLiteral("MovCausale"), causale);
    tabella.setField(QStringLiteral("MovImporto"), arrotonda(cambio == 0 ? valore : valore / cambio, 2));
    tabella.setField(QStringLiteral("MovIndice"), cambio == 0 ? m.indice : arrotonda(m.indice / cambio, 3));
    tabella.setField(QStringLiteral("MovQuote"), arrotonda(quote, 3));
    tabella.setField(QStringLiteral("MovSpese"), 0);
    tabella.setField(QStringLiteral("MovCommissioni"), 0);
    tabella.setField(QStringLiteral("MovTipo"), tipo);
    tabella.setField(QStringLiteral("MovMonetaImp"), p.parametri.codEuro);
    tabella.setField(QStringLiteral("MovImportoMon"), valore);
    tabella.setField(QStringLiteral("MovMonetaInd"), m.moneta);
    tabella.setField(QStringLiteral("MovIndiceMon"), m.indice);
    tabella.setField(QStringLiteral("MovIndiceCmb"), cambio);
    tabella.update();
    ++r.righeAggiunte;
}

// Turns the finished totals into no row, one balance row, or a balance row and a gain or loss row.
// It changes m, so it must run once per mandate.
void Scrittura::chiudi(PosizioneMandato &m)
{
    const double rateo = calcolaRateoCedola(p.dati, m.mandato, p.dal, p.al, 0);
    if (rateo > 0) {
        // The accrued coupon is added as quotes, 25 at index 10 becoming 2.5, which an index of 0
        // cannot give.
        if (m.indice == 0) throw vb::RuntimeError{11, QStringLiteral("Division by zero")};
        m.quote += arrotonda(rateo / m.indice, 3);
    }
    bool tieni = true;
    // Here the gain or loss is taken out of the balance to get its own row: 100 quotes with
    // plusMinus 5 become 95 and 5, with -5 they become 105 and a loss of 5. In the other branch it
    // stays inside the balance and plusMinus is cleared, so no second row follows.
    if (p.al > 0 && p.parametri.plusMinusUnica) {
        const std::int32_t taglio = p.dal + p.saldiIniOggi;
        // An empty mandate is dropped only if its last movement also lies before the cut-off.
        if (arrotonda(m.quote, 2) == 0 &&
            CalcolaUltimaDataMandato(p.dati, p.tabMovimenti, m.mandato, vb::Date(p.oggi)).serial() < taglio)
            tieni = false;
        else
            m.quote -= m.plusMinus;
    } else {
        m.plusMinus = 0;
    }
    // Two decimals decide whether a balance exists, though three are stored: 0.004 quotes count as
    // none.
    if (arrotonda(m.quote, 2) == 0 || !tieni) return;
    aggiungi(m, m.quote, p.parametri.cauSaldoIniPiu, QStringLiteral("S"));
    // The quantity is written without a sign; the causale tells gain from loss.
    if (arrotonda(m.plusMinus, 2) != 0)
        aggiungi(m, std::fabs(m.plusMinus), m.plusMinus > 0 ? p.parametri.cauPlus : p.parametri.cauMinus,
                 QStringLiteral("M"));
}

} // namespace

// Gives 0 when the query returns no row. The table name is checked because it becomes part of the
// SQL.
long long UltimoCodiceLavoro(const dao::Database &work, const QString &tabella)
{
    dao::Recordset rs =
        work.openRecordset(QStringLiteral("SELECT Max(MovCodice) FROM ") + TabellaLavoroAmmessa(tabella),
                           dao::RecordsetType::Snapshot);
    const long long ultimo = rs.eof() ? 0 : static_cast<long long>(campi::numero(rs.field(0)));
    rs.close();
    return ultimo;
}

// Removes balance rows numbered above ultimoPrima whose mandate already had one, so the older row
// wins. With ultimoPrima 520, row 521 goes if its mandate has an S or M row numbered above
// kBaseNumeriLavoro and up to 520. The three values follow the order of the placeholders.
void ScartaSaldiDoppi(const dao::Database &work, const QString &tabella, long long ultimoPrima)
{
    work.execute(QStringLiteral("DELETE FROM %1 WHERE MovCodice > ? AND MovTipo IN ('S', 'M') AND "
                                "MovMandato IN (SELECT MovMandato FROM %1 WHERE MovCodice > ? AND "
                                "MovCodice <= ? AND MovTipo IN ('S', 'M'))")
                     .arg(TabellaLavoroAmmessa(tabella)),
                 {dao::Value(ultimoPrima), dao::Value(static_cast<long long>(kBaseNumeriLavoro)),
                  dao::Value(ultimoPrima)});
}

// Failures to open the work table, and those caught while rows are written, come back in the
// result instead of being thrown. With no movements it returns before the work table is opened,
// leaving tabellaAperta as it was.
RisultatoSaldoCliente calcolaSaldoCliente(const ParametriSaldoCliente &p)
{
    RisultatoSaldoCliente r;
    const QString t = TabellaMovimentiAmmessa(p.tabMovimenti);
    // With the linked holders the client's rows of a linked holder count as well.
    const FiltroCliente filtro = FiltroCliente(p.codCliente)
                                     .conMarriage(p.cointestati)
                                     .conCollegati(p.cointestati)
                                     .perTipoEstratto(vb::Trim(p.tipoElenco));
    const std::int32_t taglio = p.dal + p.saldiIniOggi;
    dao::Params params{dao::Value(taglio)};
    const QString sql = selezione(t, filtro, params);
    dao::Recordset rs = p.dati.openRecordset(sql, dao::RecordsetType::Snapshot, params);
    if (rs.eof()) {
        rs.close();
        return r;
    }

    dao::Recordset tabella;
    QString nomeTabella;
    try {
        nomeTabella = TabellaLavoroAmmessa(p.tabMovTemp);
        tabella = p.work.openRecordset(nomeTabella, dao::RecordsetType::Table);
        tabella.setIndex(QStringLiteral("primaria"));
    } catch (const dao::Error &e) {
        r.errore = RisultatoSaldoCliente::Errore::Apertura;
        r.numeroErrore = e.number();
        r.testoErrore = e.text();
        rs.close();
        return r;
    }
    r.tabellaAperta = true;

    // The rows go in as one write; those written before a failure stay, as they did one by one.
    dao::Transaction scritture(p.work, dao::workOnly);
    // Must match the date Scrittura::aggiungi works out, so that index, exchange rate and row
    // belong to the same day.
    const std::int32_t dataValore = taglio - 1;
    RicercheValutazione ricerche(p.dati, p.parametri.decimali, CambioDi(p.parametri));
    Scrittura scrittura(p, ricerche, tabella, nomeTabella, r);
    PosizioneMandato m;
    // Needed beside the code comparison: a blank mandate code on the first row would equal the
    // empty m.mandato, and its index would not be looked up.
    bool inCorso = false;
    try {
        for (; !rs.eof(); rs.moveNext()) {
            const QString mandato = vb::Trim(campi::testo(rs[QStringLiteral("MovMandato")]));
            if (!inCorso || mandato != m.mandato) {
                if (inCorso) scrittura.chiudi(m);
                m = PosizioneMandato{};
                m.mandato = mandato;
                m.prodotto = campi::testo(rs[QStringLiteral("Codice")]);
                m.moneta = campi::testo(rs[QStringLiteral("Moneta")]);
                m.indice = ricerche.indice(m.prodotto, dataValore);
                inCorso = true;
            }
            const dao::Value quote = rs[QStringLiteral("MovQuote")];
            const QString causale = campi::testo(rs[QStringLiteral("CauCodice")]);
            // Gains and losses are tallied apart from the quotes, and the same row can count in
            // both. Rows of +100, -30 and a gain of +5 leave 75 quotes and plusMinus 5.
            if (causale == p.parametri.cauPlus)
                m.plusMinus += quote.toDouble();
            else if (causale == p.parametri.cauMinus)
                m.plusMinus -= quote.toDouble();
            const QString tipo = campi::testo(rs[QStringLiteral("Tipo")]);
            // Types R and X leave the quotes alone, as does a row with no quantity.
            if (tipo != QLatin1String("R") && tipo != QLatin1String("X") && !quote.isNull() &&
                !quote.isEmpty()) {
                const QString segno = vb::Left(campi::testo(rs[QStringLiteral("Segno")]), 1);
                if (segno == QLatin1String("+"))
                    m.quote += quote.toDouble();
                else if (segno == QLatin1String("-"))
                    m.quote -= quote.toDouble();
            }
        }
        // No later row announces the end of the last mandate, so it is closed here; the early
        // return above ensures there is one.
        scrittura.chiudi(m);
    } catch (const vb::Error &e) {
        // The loop stops at the first error, and the mandates after it get no rows.
        r.errore = RisultatoSaldoCliente::Errore::Aggiornamento;
        r.numeroErrore = e.number();
        r.testoErrore = e.text();
    }
    if (tabella.isOpen()) tabella.close();
    rs.close();
    try {
        // Runs after a caught error too, which is what keeps the rows already written.
        scritture.commit();
    } catch (const dao::Error &e) {
        // The engine undid the rows after a failure of its own: nothing was kept.
        if (r.errore == RisultatoSaldoCliente::Errore::Nessuno) {
            r.errore = RisultatoSaldoCliente::Errore::Aggiornamento;
            r.numeroErrore = e.number();
            r.testoErrore = e.text();
        }
    }
    return r;
}

void SaldoCliente(bool coHeld, std::int32_t fromDate, std::int32_t toDate, std::uint8_t &statementType,
                  const Chiedi &chiedi)
{
    ParametriSaldoCliente p;
    p.dati = gDbDati;
    p.work = gDbWork;
    p.tabMovimenti = gTabMovimenti;
    p.tabMovTemp = gTabMovTemp;
    p.codCliente = gCodCliente;
    p.cointestati = coHeld;
    p.dal = fromDate;
    p.al = toDate;
    // From 99 up no statement type applies and tipoElenco keeps its initial value; below that the
    // number must be a valid position in gTipoEC.
    if (statementType < 99) {
        if (statementType >= gTipoEC.size())
            throw vb::RuntimeError{9, QStringLiteral("Subscript out of range")};
        p.tipoElenco = gTipoEC[statementType];
    }
    p.saldiIniOggi = gSaldiIniOggi;
    p.parametri = gParametri;
    p.oggi = static_cast<std::int32_t>(vb::Today().day());

    const RisultatoSaldoCliente r = calcolaSaldoCliente(p);
    switch (r.errore) {
    case RisultatoSaldoCliente::Errore::Nessuno:
        break;
    case RisultatoSaldoCliente::Errore::Apertura:
        gRisposta = static_cast<std::int16_t>(
            Risposta(chiedi, {QStringLiteral("ERRORE IN APERTURA MOVIMENTI TEMPORANEI\n%1: %2")
                                  .arg(r.numeroErrore)
                                  .arg(r.testoErrore),
                              vb::vbExclamation,
                              {}}));
        break;
    case RisultatoSaldoCliente::Errore::Aggiornamento:
        Risposta(chiedi, {QStringLiteral("ERRORE IN AGGIORNAMENTO SALDO CLIENTE\nErrore: %1-%2")
                              .arg(r.numeroErrore)
                              .arg(r.testoErrore),
                          vb::vbExclamation, TitoloErrore()});
        break;
    }
}

} // namespace nivaro
