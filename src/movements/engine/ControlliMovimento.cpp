/*
 * Checks and completes the boxes of a movement form, one box as it is left and again as a group
 * before a save. ControllaCampo sends a box number to its check, which may rewrite the form;
 * ControlliConferma reads the form without changing it, through the same predicates and
 * ControllaNumero. Either way 0 means passed, and another number names the error that
 * MessaggioErrore words. Loading in maintenance runs from box 1 through LeggiMovimentoCodice and
 * CaricaManutenzione to caricaComune, then keeps the box texts in `caricate`, by which
 * ControlliConferma later tells a changed box from a loaded one.
 */
#include "movements/engine/ControlliMovimento.h"

#include "common/Date.h"
#include "common/Formati.h"
#include "common/SubRoutines.h"
#include "data/LettoriCampi.h"
#include "data/TabelleMovimento.h"
#include "platform/shell/System.h"
#include "platform/vb/Format.h"
#include "platform/vb/Numbers.h"

#include <algorithm>
#include <cmath>

namespace nivaro::movimenti
{

namespace
{

// 20/12/1962: no movement is dated before it.
constexpr long kPrimoGiorno = 23000;
constexpr long kGiorniVecchia = 180;

QString modelloPrefisso(const QString &testo)
{
    QString m;
    for (const QChar c : testo) {
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('\\')) m += QLatin1Char('\\');
        m += c;
    }
    return m + QLatin1Char('%');
}

QString nomeCliente(const dao::Value &v)
{
    return v.isNull() ? QStringLiteral("???") : v.toString().trimmed();
}

// n starts at 0 so that a text whose conversion fails inside ResumeNext reads as 0; callers cannot
// tell it from a typed zero.
double numeroTesto(const QString &testo)
{
    double n = 0;
    vb::ResumeNext([&] { n = ValoreNumerico(vb::Variant(testo.trimmed())).toDouble(); });
    return n;
}

// Counts runs of equal neighbours, ignoring case, so rows of one mandate must stand together: A,
// a, B gives 2, but A, B, A gives 3. It adds to r.mandati, which must start at 0. The `primo` flag
// makes a first row with an empty code count too, as that code equals the empty `ultimo`.
void contaMandati(Intestatari &r)
{
    QString ultimo;
    bool primo = true;
    for (const Intestatario &i : r.righe) {
        if (primo || i.mandato.compare(ultimo, Qt::CaseInsensitive) != 0) ++r.mandati;
        ultimo = i.mandato;
        primo = false;
    }
}

Avviso domandaData(const char *testo, const char *suffisso)
{
    return Avviso{QString::fromLatin1(testo), vb::vbYesNo + vb::vbQuestion,
                  shell::programName().toUpper() + QString::fromLatin1(suffisso)};
}

// The movement date (today when the boxes hold none) lies from the first allowed day up to today
// plus the product's limit.
bool dataNellaFinestra(const ModuloMovimento &m, const LimitiData &limiti)
{
    const long giorni = ProdottoPolizza(m.parametri(), m.txt[4]) ? limiti.polizze : limiti.fondi;
    const long d = m.DataControllo().day();
    // Both ends are included: with today at day 45000 and a limit of 3, day 45003 passes and 45004
    // does not.
    return d >= kPrimoGiorno && d <= m.oggi().day() + giorni;
}

// A typed amount currency other than the euro must be in the currency table: an unknown code would
// read rate 1 and be saved as if it were euro.
bool monetaImportoSconosciuta(const ModuloMovimento &m)
{
    const QString codice = m.txt[10].trimmed();
    // A blank box passes, and the euro and lira codes pass without a lookup in the table.
    return !codice.isEmpty() && codice != m.parametri().codEuro && codice != m.parametri().codLire &&
           m.MonetaInesistente(codice);
}

// The amount is a number of a size money can have ("1.000" and "12,5" are; blank, "1,2,3" and
// 999999999999999 are not).
bool importoAccettabile(const ModuloMovimento &m)
{
    const QString t = m.txt[11].trimmed();
    double v = 0;
    return !t.isEmpty() && vb::TryCDbl(t, v) && vb::SaneAmount(v);
}

// The lower bound serves the index and the rate alike. Zero lies below it and is let through
// separately in ControllaNumero, where it stands for no figure.
constexpr double kMinIndice = 0.0001;
constexpr double kMaxIndice = 1e9;
constexpr double kMaxCambio = 1e6;
constexpr double kMaxQuote = 1e10;

// The number a box holds: nullopt when its text is none; a blank text is 0.
std::optional<double> numeroBox(const QString &testo)
{
    const QString t = testo.trimmed();
    if (t.isEmpty()) return 0.0;
    double v = 0;
    if (!vb::TryCDbl(t, v) || !std::isfinite(v)) return std::nullopt;
    return v;
}

// The bound is on the absolute value, so negative units pass as well.
bool quoteAccettabili(double quote)
{
    return std::isfinite(quote) && std::fabs(quote) <= kMaxQuote;
}

} // namespace

int ControllaNumero(const ModuloMovimento &m, int casella)
{
    // The index and the units have fields of their own outside txt, so 18 and 19 must be picked
    // out before the number is used as a position in txt.
    const QString &testo = casella == kErroreValQuote   ? m.valQuote
                           : casella == kErroreNumQuote ? m.numQuote
                                                        : m.txt[std::size_t(casella)];
    const std::optional<double> letto = numeroBox(testo);
    if (!letto) return casella;
    switch (casella) {
    case 12:
    case 13: {
        const double v = m.NumeroCasella(casella, *letto);
        if (!vb::SaneAmount(v)) return casella;
        // Fees a causal takes off the amount never go past it: the units would turn negative.
        if (m.segnoCausale.trimmed() != QLatin1String("+")) return 0;
        const double importo = m.NumeroCasella(11, numeroBox(m.txt[11]).value_or(0));
        // With an amount of 0 or less there is no ceiling to hold the fees to, so the box passes.
        if (importo <= 0) return 0;
        // Box 12 is weighed alone, box 13 together with box 12. On an amount of 100, fees of 30
        // pass; commissions of 80 then bring the sum to 110 and give error 13. A negative figure
        // counts as 0, so it cannot make room for the other one.
        double tolte = 0;
        for (int i = 12; i <= casella; ++i)
            tolte += std::max(0.0, m.NumeroCasella(i, numeroBox(m.txt[std::size_t(i)]).value_or(0)));
        return tolte > importo ? casella : 0;
    }
    case 15: {
        const double v = m.NumeroCasella(15, *letto);
        return v == 0 || (v >= kMinIndice && v <= kMaxCambio) ? 0 : 15;
    }
    case 16:
    case 17:
        return *letto >= 0 && *letto <= 100 ? 0 : casella;
    case kErroreValQuote: {
        // The text only had to be a number; the range is judged on the figure Indice() gives, not
        // on the text just read.
        const double v = m.Indice();
        return v == 0 || (v >= kMinIndice && v <= kMaxIndice) ? 0 : casella;
    }
    case kErroreNumQuote:
        return quoteAccettabili(*letto) ? 0 : casella;
    default:
        return 0;
    }
}

int ControlliConferma(const ModuloMovimento &modulo, const LimitiData &limiti)
{
    const auto &caricate = modulo.caricate;
    // Text of a box, trimmed: from the form when `c` is null, otherwise from the copy taken at
    // loading. Trimming keeps an added blank from counting as a change.
    const auto testo = [&modulo](int casella, const ModuloMovimento::CaselleCaricate *c) {
        const auto &txt = c ? c->txt : modulo.txt;
        const QString &t = casella == kErroreValQuote   ? (c ? c->valQuote : modulo.valQuote)
                           : casella == kErroreNumQuote ? (c ? c->numQuote : modulo.numQuote)
                                                        : txt[std::size_t(casella)];
        return t.trimmed();
    };
    const auto cambiata = [&](std::initializer_list<int> caselle) {
        // Without a loaded copy each box counts as changed, so a new movement goes through all the
        // checks.
        if (!caricate) return true;
        for (int c : caselle)
            if (testo(c, nullptr) != testo(c, &*caricate)) return true;
        return false;
    };
    // Box 4 belongs here with the date boxes because the product decides which day limit applies:
    // a date 20 days ahead can pass for a policy and fail once the product is changed to a fund.
    if (cambiata({4, 7, 8, 9}) && !dataNellaFinestra(modulo, limiti)) return 9;
    if (cambiata({10}) && monetaImportoSconosciuta(modulo)) return 10;
    if (cambiata({11}) && !importoAccettabile(modulo)) return 11;
    for (int casella : {12, 13, 15, 16, 17, kErroreValQuote, kErroreNumQuote})
        if (cambiata({casella}))
            if (const int errore = ControllaNumero(modulo, casella)) return errore;
    // The units worked out from the figures, which the save stores.
    if (cambiata({11, 14, 15, kErroreValQuote, kErroreNumQuote}) && !quoteAccettabili(modulo.quote))
        return kErroreNumQuote;
    return 0;
}

// With default 3 and cap 10: "0" and "abc" give 3, "7" stays 7, "25" gives 10 and "-2" stays -2. A
// number such as 5000000000 does not fit the 32-bit range and gives 10 because it is positive; an
// equally large negative one gives 3.
long LimiteGiorni(const QString &valore, long predefinito, long tetto)
{
    const double letto = numeroTesto(valore);
    const std::optional<long long> intero = vb::WholeInRange(letto, INT32_MIN, INT32_MAX);
    // A limit past any sensible day count is the ceiling; one that is no number, the default.
    if (!intero) return letto > 0 ? tetto : predefinito;
    const long n = static_cast<long>(*intero);
    if (n == 0) return predefinito;
    return std::min(n, tetto);
}

LimitiData LimitiDaImpostazioni(const QString &ggFondi, const QString &ggPolizze)
{
    return {LimiteGiorni(ggFondi, 3, 10), LimiteGiorni(ggPolizze, 30, 45)};
}

bool ProdottoPolizza(const ParametriProgramma &parametri, const QString &prodotto)
{
    // The closing "|" keeps 0012 from matching inside "00123|". The two lists are joined with
    // nothing between them, so the last code of vitaRiv needs its own "|" to be found.
    return (parametri.vitaRiv + parametri.rasBank).contains(prodotto.trimmed() + QLatin1Char('|'));
}

Intestatari CercaIntestatari(const dao::Database &dati, Variante variante, const QString &testo,
                             std::int32_t cliente)
{
    Intestatari r;
    const QString mandato = testo.trimmed();
    // In maintenance a search with neither mandate nor client would carry no condition and bring
    // back every holder, so it stops here with an empty list.
    if (mandato.isEmpty() && cliente == 0 && variante == Variante::Manutenzione) return r;
    QString sql = QStringLiteral("SELECT Cointestatari.CoMandato, Cointestatari.CoCliente, Clienti.CliRagsoc "
                                 "FROM Cointestatari LEFT JOIN Clienti ON Clienti.CliCodice = "
                                 "Cointestatari.CoCliente WHERE 1 = 1");
    dao::Params params;
    if (!mandato.isEmpty()) {
        sql += QStringLiteral(" AND Cointestatari.CoMandato LIKE ? ESCAPE '\\'");
        params.push_back(dao::Value(modelloPrefisso(mandato)));
    }
    if (cliente > 0) {
        sql += QStringLiteral(" AND Cointestatari.CoCliente = ?");
        params.push_back(dao::Value(static_cast<long long>(cliente)));
    }
    // Ordering by mandate first puts the holders of one mandate next to each other, which
    // contaMandati needs to count them once.
    sql += QStringLiteral(" ORDER BY Cointestatari.CoMandato, Cointestatari.CoCliente");
    dao::Recordset rs = dati.openRecordset(sql, dao::RecordsetType::Snapshot, params);
    for (; !rs.eof(); rs.moveNext())
        r.righe.push_back({campi::testo(rs.field(0)).trimmed(),
                           static_cast<std::int32_t>(campi::numero(rs.field(1))), nomeCliente(rs.field(2))});
    rs.close();
    contaMandati(r);
    return r;
}

Intestatari MandatiCliente(const dao::Database &dati, const std::vector<ClienteTrovato> &clienti,
                           const QString &testoMandato, const QString &mandato)
{
    Intestatari r;
    // The box text only decides whether to filter; the comparison itself is with `mandato`, as a
    // whole code and ignoring case, not as a prefix.
    const bool tutti = testoMandato.trimmed().isEmpty();
    for (const ClienteTrovato &c : clienti) {
        dao::Recordset rs = dati.openRecordset(
            QStringLiteral("SELECT CoMandato FROM Cointestatari WHERE CoCliente = ? ORDER BY CoMandato"),
            dao::RecordsetType::Snapshot, {dao::Value(static_cast<long long>(c.codice))});
        for (; !rs.eof(); rs.moveNext()) {
            const QString m = campi::testo(rs.field(0)).trimmed();
            if (!tutti && m.compare(mandato.trimmed(), Qt::CaseInsensitive) != 0) continue;
            r.righe.push_back({m, c.codice, c.nome.trimmed()});
        }
        rs.close();
    }
    // Counted in the order they were read, listed in the list's own order.
    contaMandati(r);
    std::stable_sort(r.righe.begin(), r.righe.end(), [](const Intestatario &a, const Intestatario &b) {
        const int m = a.mandato.compare(b.mandato, Qt::CaseInsensitive);
        return m != 0 ? m < 0 : a.cliente < b.cliente;
    });
    return r;
}

// With lunghezzaMandato 6, "AB12" takes two blanks and "AB123456" is cut to "AB1234". The name is
// cut at 35 as well as padded, so the columns line up. Since the mandate may be shortened here,
// the text cannot serve to find the row again.
QString TestoIntestatario(const Intestatario &riga, int lunghezzaMandato, int larghezzaCodice)
{
    return riga.mandato.left(lunghezzaMandato).leftJustified(lunghezzaMandato) + QLatin1Char(' ') +
           AllineaDestra(vb::Variant(QString::number(riga.cliente)), larghezzaCodice) +
           riga.nome.left(35).leftJustified(35);
}

// The numbers are the ones the checks return, so a check that gives back a new number needs a case
// here, or its message comes out empty.
QString MessaggioErrore(int numero)
{
    switch (numero) {
    case 1:
        return QStringLiteral("MOVIMENTO INESISTENTE");
    case 2:
        return QStringLiteral("MANDATO INESISTENTE!\nCrearlo con la 'Gestione Mandati'");
    case 3:
        return QStringLiteral("CLIENTE NON ABBINATO AL MANDATO");
    case 4:
        return QStringLiteral("PRODOTTO NON CODIFICATO");
    case 5:
        return QStringLiteral("CAUSALE NON CODIFICATA");
    case 6:
        return QStringLiteral("MODALITA' NON CODIFICATA");
    case 7:
        return QStringLiteral("GIORNO ERRATO");
    case 8:
        return QStringLiteral("MESE ERRATO");
    case 9:
        return QStringLiteral("DATA MOVIMENTO ERRATA");
    case 10:
        return QStringLiteral("MONETA DELL'IMPORTO ERRATA O SENZA CAMBIO");
    case 11:
        return QStringLiteral("IMPORTO ERRATO O NON INDICATO");
    case 12:
        return QStringLiteral("SPESE ERRATE O SUPERIORI ALL'IMPORTO");
    case 13:
        return QStringLiteral("COMMISSIONI ERRATE O SUPERIORI ALL'IMPORTO");
    case 14:
        return QStringLiteral("MONETA DELL'INDICE ERRATA O SENZA CAMBIO");
    case 15:
        return QStringLiteral("CAMBIO DELL'INDICE ERRATO");
    case 16:
        return QStringLiteral("PERCENTUALE ALLA DITTA ERRATA");
    case 17:
        return QStringLiteral("PERCENTUALE AL PROMOTORE ERRATA");
    case kErroreValQuote:
        return QStringLiteral("VALORE DELL'INDICE ERRATO");
    case kErroreNumQuote:
        return QStringLiteral("NUMERO DI QUOTE ERRATO");
    default:
        return QString();
    }
}

std::optional<Movimento> LeggiMovimentoCodice(const dao::Database &db, const QString &tabella,
                                              std::int32_t codice)
{
    // Seek works only on a table-type recordset with its index chosen first, so `tabella` must
    // name a table that has an index "primaria", not a query. The row is read before the recordset
    // is closed.
    dao::Recordset rs = db.openRecordset(tabella, dao::RecordsetType::Table);
    rs.setIndex(QStringLiteral("primaria"));
    rs.seek(QStringLiteral("="), dao::Value(static_cast<long long>(codice)));
    std::optional<Movimento> m;
    if (!rs.noMatch()) m = LeggiMovimento(rs);
    rs.close();
    return m;
}

// The form is kept by reference and must outlive this object; the checks write their results
// straight into it.
ControlliMovimento::ControlliMovimento(ModuloMovimento &modulo, LimitiData limiti, QString tabellaMovimenti)
    : m_modulo(modulo), m_limiti(limiti), m_tabellaMovimenti(std::move(tabellaMovimenti))
{
}

bool ControlliMovimento::DataNellaFinestra() const
{
    return dataNellaFinestra(m_modulo, m_limiti);
}

EsitoControllo ControlliMovimento::ControllaCampo(int casella)
{
    EsitoControllo esito;
    const bool manutenzione = m_modulo.variante() == Variante::Manutenzione;
    switch (casella) {
    case 1:
        if (manutenzione) esito.errore = controllaMovimento(esito);
        break;
    case 2:
        esito.errore = controllaMandato(esito);
        break;
    case 3:
        if (manutenzione) esito.errore = controllaCliente();
        break;
    case 4:
        esito.errore = controllaProdotto();
        break;
    case 5:
        esito.errore = controllaCausale();
        break;
    case 6:
        if (manutenzione) esito.errore = controllaModalita();
        break;
    case 7:
    case 8: {
        // Day and month are tested apart, each against its own range: 31 passes here whatever the
        // month box holds. The date as a whole is judged when box 9 is left.
        const double n = numeroTesto(m_modulo.txt[casella]);
        const double massimo = casella == 7 ? 31 : 12;
        if (n < 1 || n > massimo) esito.errore = casella;
        break;
    }
    case 9:
        esito.errore = controllaData(esito);
        break;
    case 10:
        esito.errore = controllaMoneta();
        break;
    case 11:
        if (!importoAccettabile(m_modulo)) esito.errore = 11;
        break;
    case 14:
        esito.errore = m_modulo.ControllaMonetaIndice();
        break;
    case 12:
    case 13:
    case 15:
    case 16:
    case 17:
        esito.errore = ControllaNumero(m_modulo, casella);
        break;
    default:
        break;
    }
    return esito;
}

int ControlliMovimento::controllaMovimento(EsitoControllo &esito)
{
    if (m_modulo.txt[1].trimmed().isEmpty()) m_modulo.txt[1] = QStringLiteral("0");
    const double codice = numeroTesto(m_modulo.txt[1]);
    // Blank, 0, a negative number and a text that is no number all end here as a new movement, not
    // as an error.
    if (codice < 1) {
        m_modulo.modoRiga = 1;
        m_modulo.letto = {};
        // Dropping the copy of an earlier load makes ControlliConferma check the new movement in
        // full.
        m_modulo.caricate.reset();
        m_modulo.extra = true;
        esito.nuovo = true;
        return 0;
    }
    const std::optional<long long> numero = vb::WholeInRange(codice, 1, INT32_MAX);
    // A code too large for 32 bits is reported as not found; the cast below would otherwise turn
    // it into some other movement's code.
    if (!numero) return 1;
    const auto mov = LeggiMovimentoCodice(m_modulo.dati(), TabellaMovimentiAmmessa(m_tabellaMovimenti),
                                          static_cast<std::int32_t>(*numero));
    if (!mov) return 1;
    m_modulo.modoRiga = 2;
    m_modulo.numMovimento = mov->codice;
    m_modulo.letto =
        RecordLetto::leggi(m_modulo.dati(), TabellaMovimentiAmmessa(m_tabellaMovimenti),
                           {QStringLiteral("MovCodice")}, {dao::Value(static_cast<long long>(mov->codice))});
    CaricaManutenzione(*mov);
    // Taken after the load, because it must hold the texts the load wrote. Taken earlier, the
    // boxes filled by the load would look typed and be checked at the save.
    m_modulo.caricate = ModuloMovimento::CaselleCaricate{m_modulo.txt, m_modulo.valQuote, m_modulo.numQuote};
    esito.caricato = true;
    return 0;
}

// The result replaces m_intestatari, and the reference returned points to it, so the next search
// changes what a caller still holds.
const Intestatari &ControlliMovimento::CercaIntestatari()
{
    m_intestatari = movimenti::CercaIntestatari(m_modulo.dati(), m_modulo.variante(), m_modulo.txt[2],
                                                m_modulo.codCliente);
    // These two record the text as typed, which may be only the beginning of the mandate found;
    // codMandato is the one that holds the mandate actually taken.
    m_modulo.codiceMandatoDigitato = m_modulo.txt[2].trimmed();
    m_modulo.mandatoDigitato =
        RecordLetto::leggi(m_modulo.dati(), QStringLiteral("Mandati"), {QStringLiteral("ManMandato")},
                           {m_modulo.codiceMandatoDigitato});
    return m_intestatari;
}

Esito ControlliMovimento::PrendiIntestatario(const Intestatario &riga)
{
    m_modulo.codMandato = riga.mandato;
    m_modulo.txt[2] = riga.mandato;
    m_modulo.txt[3] = riga.nome;
    // Once a client is set, controllaCliente lets box 3 pass without a search.
    m_modulo.codCliente = riga.cliente;
    return m_modulo.ProdottoMandato();
}

int ControlliMovimento::controllaMandato(EsitoControllo &esito)
{
    // Passed over with the mandate whose holder is already taken: its product, index currency and
    // rate stay as the movement has them.
    const QString mandato = m_modulo.txt[2].trimmed();
    if (!mandato.isEmpty() && mandato == m_modulo.valorePrecedente &&
        mandato == m_modulo.codMandato.trimmed())
        return 0;
    // Cleared before the search, so that a blank box, a refusal or a choice still open in the list
    // leaves no mandate taken. PrendiIntestatario fills it again.
    m_modulo.codMandato.clear();
    if (m_modulo.txt[2].trimmed().isEmpty()) return 0;
    const Intestatari &trovati = CercaIntestatari();
    if (trovati.mandati == 0) return 2;
    if (trovati.mandati > 1) {
        esito.lista = true;
        return 0;
    }
    // A single mandate can still have several holders; the first row in the query's order is
    // taken, without showing the list.
    const Esito figure = PrendiIntestatario(trovati.righe.front());
    esito.avviso = figure.avviso;
    if (m_modulo.variante() == Variante::Manutenzione) esito.fuoco = m_modulo.prodottoAperto ? 4 : 3;
    return 0;
}

const Intestatari &ControlliMovimento::CercaMandatiCliente()
{
    // Emptied first, so that a blank name or a missing client lookup gives an empty list rather
    // than the rows of an earlier search.
    m_intestatari = {};
    if (!m_modulo.txt[3].trimmed().isEmpty() && m_cercaClienti)
        m_intestatari = MandatiCliente(m_modulo.dati(), m_cercaClienti(m_modulo.txt[3].trimmed()),
                                       m_modulo.txt[2], m_modulo.codMandato);
    return m_intestatari;
}

int ControlliMovimento::controllaCliente()
{
    if (m_modulo.codCliente != 0) return 0;
    const Intestatari trovati = CercaMandatiCliente();
    if (!m_modulo.txt[2].trimmed().isEmpty() && trovati.mandati != 1) return 3;
    // With box 2 blank, finding nothing is no error: the default row then empties the mandate and
    // the name and sets the client to 0. When box 2 holds a text, exactly one mandate was counted
    // above, so there is a row to take.
    const Intestatario primo = trovati.righe.empty() ? Intestatario{} : trovati.righe.front();
    m_modulo.codMandato = primo.mandato;
    m_modulo.txt[3] = primo.nome;
    m_modulo.codCliente = primo.cliente;
    return 0;
}

int ControlliMovimento::controllaProdotto()
{
    // Padded to four places before the lookups and written back to the box: "12" becomes "0012". A
    // blank box passes and keeps the product data as it is.
    const QString codice = ZeriSinistra(vb::Variant(m_modulo.txt[4]), 4);
    if (codice.isEmpty()) return 0;
    m_modulo.txt[4] = codice;
    // The product the box held when it took the focus was read then: passed over, it keeps the index
    // currency and rate of the movement, which may have been typed.
    if (codice == ZeriSinistra(vb::Variant(m_modulo.prodottoAlFuoco), 4))
        return m_modulo.dati().firstRow(QStringLiteral("SELECT Codice FROM TabProdotti WHERE Codice = ?"),
                                        {codice})
                   ? 0
                   : 4;
    // A true answer from LeggiProdotto is a refusal, and TipoCategoria runs only after a product
    // has been read.
    if (m_modulo.LeggiProdotto(codice)) return 4;
    m_modulo.TipoCategoria();
    return 0;
}

bool ControlliMovimento::LeggiCausale(const QString &codice)
{
    const auto riga = m_modulo.dati().firstRow(
        QStringLiteral("SELECT Descrizione, Segno FROM TabCausali WHERE Codice = ?"), {codice.trimmed()});
    // On an unknown code the description and the sign stay as they were, so both callers clear the
    // description themselves.
    if (!riga) return false;
    m_modulo.cauDes = campi::testo((*riga)[0]);
    m_modulo.segnoCausale = ValoreTesto((*riga)[1]).left(1);
    return true;
}

int ControlliMovimento::controllaCausale()
{
    const QString codice = ZeriSinistra(vb::Variant(m_modulo.txt[5]), 3);
    // A blank causal is kept as one blank, as caricaComune does, so tests on this box trim it
    // first.
    m_modulo.txt[5] = codice.isEmpty() ? QStringLiteral(" ") : codice;
    if (codice.isEmpty()) return m_modulo.variante() == Variante::Inserimento ? 5 : 0;
    if (LeggiCausale(codice)) return 0;
    // The refused code is not shown beside the description of the causal it replaced.
    m_modulo.cauDes.clear();
    return 5;
}

int ControlliMovimento::controllaModalita()
{
    const QString codice = ZeriSinistra(vb::Variant(m_modulo.txt[6]), 2);
    if (codice.isEmpty()) {
        m_modulo.modDes.clear();
        return 0;
    }
    m_modulo.txt[6] = codice;
    const auto riga = m_modulo.dati().firstRow(
        QStringLiteral("SELECT Descrizione FROM TabModalita WHERE Codice = ?"), {codice});
    if (!riga) return 6;
    m_modulo.modDes = campi::testo((*riga)[0]);
    return 0;
}

// Outside the window the date is an error. Inside it, a question may still be raised, and the
// method then returns 0 with `domanda` set: the caller has to look at both. With today at day
// 45000 and a limit of 3, 45002 asks about a future date, 44820 passes silently and 44819 asks
// about an old one.
int ControlliMovimento::controllaData(EsitoControllo &esito)
{
    if (!dataNellaFinestra(m_modulo, m_limiti)) return 9;
    const long d = m_modulo.DataControllo().day();
    const long oggi = m_modulo.oggi().day();
    if (d > oggi)
        esito.domanda = domandaData("DATA OLTRE L'ODIERNA: CONFERMI?", " -DATA FUTURA");
    else if (oggi - d > kGiorniVecchia)
        esito.domanda = domandaData("DATA DI OLTRE 6 MESI: CONFERMI?", " -DATA VECCHIA");
    return 0;
}

int ControlliMovimento::controllaMoneta()
{
    const QString euro = m_modulo.parametri().codEuro;
    if (m_modulo.txt[10].trimmed().isEmpty()) m_modulo.txt[10] = euro;
    const QString codice = m_modulo.txt[10].trimmed();
    // Has to come before the rate is looked up: the tests below refuse only a rate of 0, and an
    // unknown code may read as 1.
    if (monetaImportoSconosciuta(m_modulo)) return 10;
    if (m_modulo.variante() == Variante::Manutenzione)
        return m_modulo.CambioMovimento(codice, true) == 0 ? 10 : 0;
    // On the entry screen the euro takes rate 1 without a lookup, and the rate found is shown;
    // maintenance returned above after only testing it.
    const double cambio = codice == euro ? 1 : m_modulo.CambioMovimento(codice, false);
    if (cambio == 0) return 10;
    m_modulo.MostraCambioImporto(cambio);
    return 0;
}

void ControlliMovimento::caricaComune(const Movimento &mov)
{
    ModuloMovimento &m = m_modulo;
    const ParametriProgramma &p = m.parametri();
    const QString lettera = ValoreTesto(mov.tipo ? vb::Variant(*mov.tipo) : vb::Variant());
    m.tipoCaricato = lettera.left(1);
    m.extra = !lettera.trimmed().isEmpty();

    m.txt[5] = mov.causale ? mov.causale->trimmed() : QString();
    if (m.txt[5].isEmpty()) m.txt[5] = QStringLiteral(" ");
    m.cauDes.clear();
    if (!m.txt[5].trimmed().isEmpty()) LeggiCausale(m.txt[5]);

    // A movement without a date leaves the three boxes blank; for the rate of the amount currency,
    // today's date is used in its place further down.
    if (mov.data) {
        const vb::Date data(*mov.data);
        m.txt[7] = TestoGiorno(data);
        m.txt[8] = TestoMese(data);
        m.txt[9] = TestoAnno(data);
    } else {
        m.txt[7] = m.txt[8] = m.txt[9] = QString();
    }

    auto numero = [&](const QString &moneta, const std::optional<double> &v) {
        return FormattaNumero(moneta, vb::Variant(v.value_or(0)), false, p.codLire);
    };
    m.DimenticaMostrati();
    // The currency goes in before the figures because `numero` formats them by what box 10 holds;
    // set later, they would be shown by the previous movement's currency. Box 14 precedes the
    // units and the index for the same reason.
    m.txt[10] = mov.monetaImp ? *mov.monetaImp : p.codEuro;
    // A Null amount shows blank on the maintenance screen, where the amount box asks for one.
    if (!mov.importoMon && m.variante() == Variante::Manutenzione)
        m.txt[11] = QStringLiteral(" ");
    else
        m.MostraNumero(11, mov.importoMon.value_or(0), numero(m.txt[10], mov.importoMon));
    m.MostraNumero(12, mov.spese.value_or(0), numero(m.txt[10], mov.spese));
    m.MostraNumero(13, mov.commissioni.value_or(0), numero(m.txt[10], mov.commissioni));
    m.txt[14] = mov.monetaInd ? *mov.monetaInd : p.codEuro;
    // A Null rate loads as 1, not 0, while the other figures fall back to 0.
    m.MostraNumero(15, mov.indiceCmb.value_or(1),
                   mov.indiceCmb ? vb::CStr(*mov.indiceCmb) : QStringLiteral("1"));
    m.MostraNumero(16, mov.perc1.value_or(0), vb::CStr(mov.perc1.value_or(0)));
    m.MostraNumero(17, mov.perc2.value_or(0), vb::CStr(mov.perc2.value_or(0)));
    m.CalcolaFee();

    const double quote = mov.quote.value_or(0);
    // The whole value is handed over along with its shortened text, so rounding for display does
    // not touch the units themselves.
    m.MostraQuote(quote,
                  m.indiceAperto ? vb::Format(quote, QStringLiteral("#0.000")) : numero(m.txt[14], quote));
    // The index in `indiceMon` is preferred; `indice` serves only when that is Null, and 0 when
    // both are.
    const double indice = mov.indiceMon ? *mov.indiceMon : mov.indice.value_or(0);
    m.MostraIndice(indice, m.indiceAperto ? vb::Format(indice, p.formatoImporto) : numero(m.txt[14], indice));
    m.dataIndice = m.Data() ? m.TestoData() : QString();
    const double giorno = mov.data ? *mov.data : static_cast<double>(m.oggi().day());
    m.MostraCambioImporto(m.cambio()(m.txt[10].trimmed(), giorno));
}

void ControlliMovimento::CaricaInserimento(const Movimento &mov)
{
    caricaComune(mov);
}

void ControlliMovimento::CaricaManutenzione(const Movimento &mov)
{
    ModuloMovimento &m = m_modulo;
    m.txt[1] = QString::number(mov.codice);
    m.txt[2] = mov.mandato ? mov.mandato->trimmed() : QString();
    if (m.txt[2].isEmpty()) m.txt[2] = QStringLiteral(" ");
    const Intestatari &trovati = CercaIntestatari();
    if (trovati.mandati > 0) {
        const Intestatario &primo = trovati.righe.front();
        m.codMandato = primo.mandato;
        m.txt[3] = primo.nome;
        m.codCliente = primo.cliente;
    }
    m.LeggiMandato();
    // Product and modality are taken from the mandate's row, not from the movement. They must be
    // in boxes 4 and 6 before the product and modality are read below.
    const auto mandato =
        m.dati().firstRow(QStringLiteral("SELECT ManProdotto, ManPiano FROM Mandati WHERE ManMandato = ?"),
                          {m.txt[2].trimmed()});
    if (mandato) {
        m.txt[4] = ValoreTesto((*mandato)[0]);
        m.txt[6] = ValoreTesto((*mandato)[1]);
    }
    m.merDes.clear();
    // The answer is not used, nor is that of controllaModalita: a movement whose product or
    // modality is not in its table is still loaded.
    m.LeggiProdotto(m.txt[4]);
    m.TipoCategoria();
    // Cleared first because controllaModalita leaves the description alone when the code is
    // unknown, and the previous movement's would stay on show.
    m.modDes.clear();
    if (!m.txt[6].trimmed().isEmpty()) controllaModalita();
    // Comes last so that the movement's own index currency and rate prevail over any that reading
    // the product put in boxes 14 and 15.
    caricaComune(mov);
}

// Units of 1.23456 shown as 1.235 and left untouched stay 1.23456; reading the box back would cut
// them to 1.235. When no shown text is remembered the shortcut is skipped, so a blank box does not
// pass for an untouched one.
void ControlliMovimento::QuoteDigitate()
{
    // Units nobody retyped stay whole: the box shows them to three decimals.
    if (!m_modulo.quoteMostrate.isEmpty() && m_modulo.numQuote.trimmed() == m_modulo.quoteMostrate.trimmed())
        return;
    if (!vb::IsNumeric(m_modulo.numQuote)) m_modulo.numQuote = QStringLiteral("0");
    m_modulo.quote = TestoInDouble(m_modulo.numQuote.trimmed());
}

bool ControlliMovimento::AggiornaCambioIndice(Esito &esito)
{
    const double r = m_modulo.cambio()(m_modulo.txt[14].trimmed(), m_modulo.DataControllo().serial());
    // Without a usable rate the box and the units stay as they are, and false tells the caller so.
    if (r <= 0) return false;
    const QString maschera = QStringLiteral("#0.000000");
    m_modulo.MostraNumero(15, r, vb::Format(r, maschera));
    // Both sides go through the same mask, so 1.1 and 1.100000 count as the same rate and the
    // units are not worked out again. The result is true even then, because the box was rewritten.
    if (m_modulo.txt[15] != vb::Format(vb::Variant(m_modulo.valorePrecedente), maschera))
        esito = m_modulo.CalcolaQuote();
    return true;
}

} // namespace nivaro::movimenti
