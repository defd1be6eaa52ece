/*
 * Builds a mandate's movement list: reads its movements joined with causals and product, turns
 * each into figures and ready-made cell texts, and closes with the summary texts.
 * RiempiElencoMovimenti drives a fill from the database and FigureElenco takes movements already
 * in memory; both end in calcolaFigure. There each row passes through figureRiga, accumula,
 * costoMedioDopo and celleRiga in that order, sharing one set of running totals. Since the totals
 * run from row to row, the sort order changes the average cost shown on a row. Currency, rate and
 * index must be settled before that loop starts.
 */
#include "movements/engine/ElencoMovimenti.h"

#include "common/Formati.h"
#include "common/SubRoutines.h"
#include "data/CambioValuta.h"
#include "data/LettoriCampi.h"
#include "data/Mandato.h"
#include "data/TabelleMovimento.h"
#include "data/ValoreIndice.h"
#include "movements/engine/CampiMovimento.h"
#include "platform/shell/System.h"
#include "platform/vb/Format.h"

#include <bit>
#include <cstdint>

namespace nivaro::movimenti
{

namespace
{

// Three decimals, the same precision at which costoMedioDopo decides that no units are left.
const QString kFormatoQuote = QStringLiteral("#,###,###,##0.000");
const QString kFormatoDueDecimali = QStringLiteral("#,###,###,##0.00");
const QString kHeu = QStringLiteral("HEU");

// The options with the display currency they imply, worked out once per fill.
struct Contesto {
    // Held by reference, so the options must outlive the Contesto; calcolaFigure keeps one only
    // for the length of its own call.
    const OpzioniElenco &o;
    ImpostazioniValuta video;
    // The currency settings are filled by position: base, lire, euro, rate. The three codes share
    // one type, so a swap would still compile.
    explicit Contesto(const OpzioniElenco &opzioni)
        : o(opzioni), video{opzioni.codBase, opzioni.codLire, opzioni.codEuro, opzioni.cambioLire}
    {
    }
};

QString importo(double valore, const Contesto &k)
{
    return FormattaImporto(valore, -1, k.video);
}

// Unlike importo, the caller picks the format here: prices take the configured one, present value
// and plus/minus a fixed two decimals.
QString convertito(double valore, const QString &formato, const Contesto &k)
{
    return vb::Format(ConvertiValuta(vb::Variant(valore), k.video), formato);
}

// The sign decides whether units come in or go out; the causal's type decides whether the amount
// also counts as money paid in or withdrawn. A row can therefore move units without touching the
// payments, and a row with neither sign adds only its fees and commissions.
void accumula(const MovimentoElenco &m, float commissionePercentuale, bool lordo, TotaliElenco &t)
{
    const double a = m.importo, f = m.spese, c = m.commissioni, q = m.quote, i = m.indiceMon;
    if (m.segno == QLatin1String("+")) {
        if (TipoTra(m.tipoCausale, "TVS")) {
            t.costoMoneta += i * q;
            t.versamentiLordi += a;
            // Net means less fees and fixed commissions: 1000 paid with 10 of fees and 20 of
            // commissions adds 1000 gross and 970 net.
            t.versamentiNetti += a - f - c;
        }
        t.quoteDetenute += q;
        // Units bought only ever grow, while units held fall again with each "-" row;
        // costoMedioDopo divides by one or the other.
        t.quoteAcquistate += q;
    } else if (m.segno == QLatin1String("-")) {
        if (TipoTra(m.tipoCausale, "PTS")) {
            t.costoMoneta -= i * q;
            t.prelieviLordi += a;
            t.prelieviNetti += a - f - c;
        }
        t.quoteDetenute -= q;
    }
    t.spese += f;
    // The percentage commission enters this total alone; the net payments above subtract only the
    // fixed one.
    t.commissioni += c + double(commissionePercentuale);
    // The two views cross gross and net. After that payment, a withdrawal of 200 with 5 of fees
    // gives 1000 - 195 = 805 in the gross view and 970 - 200 = 770 in the net one.
    t.investito = lordo ? t.versamentiLordi - t.prelieviNetti : t.versamentiNetti - t.prelieviLordi;
}

// Must run after accumula has added the row, and while t.costoMedio still holds the previous row's
// cost, which one branch hands back unchanged.
double costoMedioDopo(const TotaliElenco &t, double cambio, const OpzioniElenco &o)
{
    // Units that print as 0,000 hold no cost, whatever was paid in.
    if (vb::FormatRound(t.quoteDetenute, 3) == 0) return 0;
    if (o.movPosizione) {
        double divisore = t.quoteAcquistate;
        if (cambio > 0) divisore /= cambio;
        // With nothing bought yet there is no divisor, so the cost of the previous row stands.
        if (divisore <= 0) return t.costoMedio;
        return (o.lordo ? t.versamentiLordi : t.versamentiNetti) / divisore;
    }
    double divisore = t.quoteDetenute;
    // Dividing the units by the rate turns a euro amount into a unit cost in the product's
    // currency: 805 invested, 70 units and a rate of 2 give 805 / 35 = 23, against 11.5 without
    // conversion.
    if (cambio > 0) divisore /= cambio;
    return t.investito / divisore;
}

// Fills the figures that depend on this row alone. It has to come first, since accumula and
// celleRiga both read the percentage commission set here.
void figureRiga(RigaElenco &r, const ValutaElenco &v, const OpzioniElenco &o)
{
    const MovimentoElenco &m = r.movimento;
    // A positive second percentage is taken as a share of the first: 3 and 50 give 1.5, which on
    // an amount of 1000 makes a commission of 15.00. Zero or less leaves the first percentage as
    // it is.
    const double p = m.perc2 > 0 ? m.perc1 * m.perc2 / 100 : m.perc1;
    r.commissionePercentuale = vb::CSng(vb::FormatRound(p * m.importo / 100, 2));
    r.valoreAttuale = m.quote * v.indice;
    // The index is in the product's currency, so the value is brought to euro by the rate.
    // Rounding to two decimals happens only on this path; without a rate the product stays
    // unrounded.
    if (v.cambio > 0) r.valoreAttuale = vb::FormatRound(r.valoreAttuale / v.cambio, 2);
    r.plusMinus = o.nettoLordo == QLatin1String("N") ? r.valoreAttuale - (m.importo - m.spese - m.commissioni)
                                                     : r.valoreAttuale - m.importo;
    // For units that left, a later fall in value is a gain: 200 withdrawn for units now worth 180
    // gives -20, shown as +20.
    if (m.segno == QLatin1String("-")) r.plusMinus = -r.plusMinus;
    // The divisor is the full amount even when the plus/minus is net. A zero amount leaves the
    // percentage unset and its cell blank.
    if (m.importo != 0) r.diffPerc = r.plusMinus * 100 / m.importo;
    // This looks at the index stored with the movement, not at the valuation index that hides the
    // units in the summary.
    r.indiceUno = m.indice == 1;
}

// The last value of each figure column and its text. Neighbouring rows often repeat a date, a
// rate, the fees or a price, and a cell depends only on its value for the whole fill: the text of
// a repeated value is taken again rather than formatted again. Values match by their bits, so a
// negative zero is never taken for a zero.
class CelleRipetute
{
  public:
    // The key is the column and the value, never the formatter, so a column must be given the same
    // formatting throughout a fill. The returned reference is overwritten by the column's next
    // different value; celleRiga copies it at once.
    template <class Formatta> const QString &testo(ColonnaElenco c, double valore, Formatta &&formatta)
    {
        Ultima &u = m_ultime[std::size_t(c)];
        const auto bit = std::bit_cast<std::uint64_t>(valore);
        // The flag is needed because 0.0 has all its bits clear, like a fresh slot: without it a
        // first value of zero would match and come out as an empty text.
        if (!u.presente || u.bit != bit) {
            u.testo = formatta(valore);
            u.bit = bit;
            u.presente = true;
        }
        return u.testo;
    }

  private:
    struct Ultima {
        bool presente = false;
        std::uint64_t bit = 0;
        QString testo;
    };
    std::array<Ultima, kColonneElenco> m_ultime;
};

// Expects the row's figures and average cost to be set already. Cells left unwritten, such as a
// missing date or a rate that does not apply, stay empty but still take their place in the joined
// text.
void celleRiga(RigaElenco &r, long long posizione, const ValutaElenco &v, const Contesto &k,
               CelleRipetute &ripetute)
{
    const OpzioniElenco &o = k.o;
    const MovimentoElenco &m = r.movimento;
    std::array<QString, kColonneElenco> celle;
    auto cella = [&celle](ColonnaElenco c) -> QString & { return celle[std::size_t(c)]; };
    // Joined once the cells are written, whichever way the row ends.
    struct Unisci {
        // The destructor does the joining, so the early return for products valued at 1 is covered
        // too. The object is declared after the cells it refers to and is therefore destroyed
        // before them.
        RigaElenco &r;
        std::array<QString, kColonneElenco> &celle;
        ~Unisci()
        {
            qsizetype lunghezza = 0;
            for (const QString &c : celle)
                lunghezza += c.size() + 1;
            r.testo.reserve(lunghezza);
            for (std::size_t i = 0; i < celle.size(); ++i) {
                r.inizi[i] = std::uint16_t(r.testo.size());
                r.testo += celle[i];
                r.testo += QLatin1Char('\t');
            }
            // One offset past the last cell lets RigaElenco::cella find every length by
            // subtraction. With "  1" and "25" first, the offsets begin 0, 4, 7, and the second
            // cell is 7 - 4 - 1 = 2 characters long, its tab left out.
            r.inizi[celle.size()] = std::uint16_t(r.testo.size());
        }
    } unisci{r, celle};
    const auto comeImporto = [&k](double x) { return importo(x, k); };
    const auto ripetuta = [&](ColonnaElenco c, double valore, auto &&formatta) {
        cella(c) = ripetute.testo(c, valore, formatta);
    };
    cella(ColonnaElenco::Prg) = QString::number(posizione).rightJustified(3);
    cella(ColonnaElenco::Codice) = QString::number(m.codice);
    cella(ColonnaElenco::Tipo) = m.tipoMovimento;
    if (m.data)
        ripetuta(ColonnaElenco::Data, *m.data,
                 [](double d) { return vb::Format(vb::Date(d), QStringLiteral("dd/mm/yy")); });
    cella(ColonnaElenco::Causale) = m.causale;
    cella(ColonnaElenco::Segno) = m.segno;
    ripetuta(ColonnaElenco::Importo, m.importo, comeImporto);
    if (v.fuoriEuro)
        ripetuta(ColonnaElenco::Cambio, m.indiceCmb,
                 [](double x) { return vb::Format(x, QStringLiteral("#0.000000")); });
    ripetuta(ColonnaElenco::Spese, m.spese, comeImporto);
    ripetuta(ColonnaElenco::Commissioni, m.commissioni + double(r.commissionePercentuale), comeImporto);
    // The gross view shows the currency amount stored with the movement; the other one rebuilds it
    // from index times units.
    ripetuta(ColonnaElenco::ImportoMoneta, o.lordo ? m.importoMon : m.indiceMon * m.quote, comeImporto);
    // Amount, fees, commissions and currency amount are written above this test so that these rows
    // show them as well; a cell written below it is missing from them.
    if (r.indiceUno) {
        // A product valued at 1 has no price to show; its figures still count.
        static const QString uguale7 = QStringLiteral("      =");
        static const QString uguale6 = QStringLiteral("     =");
        static const QString uguale4 = QStringLiteral("   =");
        cella(ColonnaElenco::CostoMedio) = uguale7;
        cella(ColonnaElenco::Indice) = uguale7;
        cella(ColonnaElenco::Quote) = uguale6;
        cella(ColonnaElenco::ValoreAttuale) = uguale7;
        cella(ColonnaElenco::PlusMinus) = uguale6;
        cella(ColonnaElenco::DiffPerc) = uguale4;
        return;
    }
    // The inner function keeps a reference to the format, so the string passed must outlive it. A
    // field of the options and a file constant both do.
    const auto comeConvertito = [&k](const QString &formato) {
        return [&k, &formato](double x) { return convertito(x, formato, k); };
    };
    ripetuta(ColonnaElenco::CostoMedio, r.costoMedio, comeConvertito(o.formatoImporto));
    ripetuta(ColonnaElenco::Indice, m.indiceMon, comeConvertito(o.formatoImporto));
    ripetuta(ColonnaElenco::Quote, m.quote, [](double x) { return vb::Format(x, kFormatoQuote); });
    ripetuta(ColonnaElenco::ValoreAttuale, r.valoreAttuale, comeConvertito(kFormatoDueDecimali));
    ripetuta(ColonnaElenco::PlusMinus, r.plusMinus, comeConvertito(kFormatoDueDecimali));
    if (r.diffPerc)
        ripetuta(ColonnaElenco::DiffPerc, *r.diffPerc,
                 [](double x) { return vb::Format(x, kFormatoDueDecimali); });
}

// Reads the totals as they stand after the last row, and f.valore, which calcolaFigure must have
// set beforehand.
RiepilogoElenco riepilogo(const FigureElencoRisultato &f, const ValutaElenco &v, const Contesto &k)
{
    const OpzioniElenco &o = k.o;
    RiepilogoElenco r;
    r.conteggio = QString::number(f.righe.size());
    r.investito = importo(f.totali.investito, k);
    // Any currency but the euro, lire included, gets its own cost after the invested amount,
    // whether or not a rate was found.
    if (v.moneta != o.codEuro)
        r.investito +=
            QStringLiteral(" = ") + v.moneta + QStringLiteral(" ") + importo(f.totali.costoMoneta, k);
    // The value is held in the product's currency, so it is divided to reach euro: 500 at a rate
    // of 2 shows 250 first, then the currency and 500.
    if (v.cambio > 0)
        r.saldo = importo(f.valore / v.cambio, k) + QStringLiteral(" = ") + v.moneta + QStringLiteral(" ") +
                  importo(f.valore, k);
    else
        r.saldo = importo(f.valore, k);
    r.costoMedio = vb::Format(f.totali.costoMedio, kFormatoQuote);
    // Left empty at an index of 1, the same test by which TestiBarraStato hides the units panel.
    if (v.indice != 1) r.quote = vb::Format(f.totali.quoteDetenute, kFormatoQuote);
    return r;
}

QString testoCondiviso(campi::TestoCondiviso &t, const dao::Cursor &c, int campo)
{
    // A column absent from the result has a negative position and reads as an empty text.
    return campo < 0 ? QString() : t.leggi(c, campo, TestoCampo);
}

// The figures of rows already holding their movements, in list order.
FigureElencoRisultato calcolaFigure(std::vector<RigaElenco> righe, const ValutaElenco &valuta,
                                    const OpzioniElenco &opzioni)
{
    const Contesto k(opzioni);
    FigureElencoRisultato f;
    f.righe = std::move(righe);
    long long posizione = 0;
    CelleRipetute ripetute;
    for (RigaElenco &r : f.righe) {
        figureRiga(r, valuta, opzioni);
        // The order of these steps matters: the totals take the commission just worked out, the
        // average cost needs the totals with this row in them, and the cells print that cost.
        accumula(r.movimento, r.commissionePercentuale, opzioni.lordo, f.totali);
        f.totali.costoMedio = costoMedioDopo(f.totali, valuta.cambio, opzioni);
        r.costoMedio = f.totali.costoMedio;
        celleRiga(r, ++posizione, valuta, k, ripetute);
    }
    f.valore = valuta.indice * f.totali.quoteDetenute;
    f.riepilogo = riepilogo(f, valuta, k);
    return f;
}

} // namespace

// A right click reverses the text, code and date columns. Amounts differ on the middle button,
// which sorts them descending while the other columns stay ascending.
std::optional<QString> ClausolaOrdineElenco(int colonna, int bottone)
{
    const QString verso = bottone == kBottoneDestro ? QStringLiteral(" DESC") : QString();
    // Amounts read largest first with any button but the left.
    const QString versoImporti =
        bottone == kBottoneSinistro ? QStringLiteral(" ASC") : QStringLiteral(" DESC");
    // The tie-break stays ascending even under DESC, so equal keys still run by date and code. The
    // amount columns go without it, and their ties have no defined order.
    const QString coda = QStringLiteral(", MovData, MovCodice");
    switch (ColonnaElenco(colonna)) {
    case ColonnaElenco::Codice:
        return QStringLiteral(" ORDER BY MovCodice") + verso;
    case ColonnaElenco::Tipo:
        return QStringLiteral(" ORDER BY MovTipo") + verso + coda;
    case ColonnaElenco::Data:
        return QStringLiteral(" ORDER BY MovData") + verso + QStringLiteral(", MovCodice");
    case ColonnaElenco::Segno:
        return QStringLiteral(" ORDER BY Segno") + verso + coda;
    case ColonnaElenco::Cambio:
        return QStringLiteral(" ORDER BY MovIndiceCmb") + verso + coda;
    case ColonnaElenco::Importo:
        return QStringLiteral(" ORDER BY MovImporto") + versoImporti;
    case ColonnaElenco::Indice:
        return QStringLiteral(" ORDER BY MovIndiceMon") + versoImporti;
    case ColonnaElenco::Quote:
        return QStringLiteral(" ORDER BY MovQuote") + versoImporti;
    case ColonnaElenco::Spese:
        return QStringLiteral(" ORDER BY MovSpese") + versoImporti;
    case ColonnaElenco::Commissioni:
        return QStringLiteral(" ORDER BY MovCommissioni") + versoImporti;
    default:
        return std::nullopt;
    }
}

// The table name cannot be a bound parameter and is joined into the text, hence the check on it
// first. The inner joins drop a movement whose causal, mandate or product is not found, and a
// column without a sort simply adds no ORDER BY.
QString QueryElenco(const QString &tabella, int colonna, int bottone)
{
    const QString t = TabellaLavoroAmmessa(tabella);
    return QStringLiteral("SELECT DISTINCT ") + t +
           QStringLiteral(".*, TabProdotti.Descrizione AS MerDescrizione, TabProdotti.Moneta, "
                          "TabCausali.Descrizione AS CauDescrizione, TabCausali.Tipo, TabCausali.Segno"
                          " FROM ((TabCausali INNER JOIN ") +
           t + QStringLiteral(" ON TabCausali.Codice = ") + t +
           QStringLiteral(".MovCausale) INNER JOIN Mandati ON ") + t +
           QStringLiteral(".MovMandato = Mandati.ManMandato) INNER JOIN TabProdotti ON "
                          "Mandati.ManProdotto = TabProdotti.Codice WHERE MovMandato = ?1") +
           ClausolaOrdineElenco(colonna, bottone).value_or(QString());
}

// The two view choices act separately: lordo steers the totals and the average cost, nettoLordo
// the plus/minus of each row.
OpzioniElenco OpzioniDi(const ParametriProgramma &parametri, bool lordo, const QString &nettoLordo)
{
    OpzioniElenco o;
    o.lordo = lordo;
    o.nettoLordo = nettoLordo;
    o.movPosizione = parametri.movPosizione;
    o.codEuro = parametri.codEuro;
    o.codLire = parametri.codLire;
    o.codBase = parametri.codBase;
    o.cambioLire = parametri.cambioLire;
    o.formatoImporto = parametri.formatoImporto;
    return o;
}

FigureElencoRisultato FigureElenco(std::vector<MovimentoElenco> movimenti, const ValutaElenco &valuta,
                                   const OpzioniElenco &opzioni)
{
    std::vector<RigaElenco> righe(movimenti.size());
    for (std::size_t i = 0; i < movimenti.size(); ++i)
        righe[i].movimento = std::move(movimenti[i]);
    return calcolaFigure(std::move(righe), valuta, opzioni);
}

TestataMandato LeggiTestataMandato(const dao::Database &dati, const QString &mandato)
{
    // The key goes in before the read, and the three getters are meaningful only after it.
    Mandato m(dati);
    m.plManMandato(vb::Variant(mandato.trimmed()));
    m.ClsManLeggiMandato();
    return {m.pgManContraente(), m.pgManAssicurato(), m.pgManProdotto()};
}

Avviso DomandaContinua(const QString &tabella, long long conteggio)
{
    // The second button, No, is the default, so confirming without choosing stops the reading.
    return {QStringLiteral("ESTRATTI %1 %2: CONTINUO").arg(conteggio).arg(tabella),
            vb::vbYesNo + vb::vbQuestion + vb::vbDefaultButton2,
            shell::programName().toUpper() + QStringLiteral(" -") + tabella};
}

ElencoMovimenti RiempiElencoMovimenti(const dao::Database &dati, const RichiestaElenco &richiesta,
                                      const OpzioniElenco &opzioni, const Chiedi &chiedi)
{
    ElencoMovimenti e;
    const QString tabella = TabellaLavoroAmmessa(richiesta.tabella);
    const QString mandato = richiesta.mandato.trimmed();
    e.testata = LeggiTestataMandato(dati, mandato);
    // Starting from the previous fill's values means that a mandate without rows keeps the last
    // currency, rate and index.
    e.valuta = richiesta.valutaPrecedente;

    // The rows are read straight into the list, sized at once from the mandate's count in the work
    // table: grown by doubling, it moved and touched its rows' memory again at every step. The
    // texts of the causals repeat and are shared.
    std::vector<RigaElenco> righe;
    // The count only sizes the vector. It ignores the joins of the real query, so it may differ
    // from the rows read without harm to the result.
    if (const auto n = dati.firstRow(QStringLiteral("SELECT Count(*) FROM ") + tabella +
                                         QStringLiteral(" WHERE MovMandato = ?"),
                                     {vb::Variant(mandato)}))
        righe.reserve(std::size_t(n->front().toDouble()));
    campi::TestoCondiviso tipo, causale, tipoCausale, segno;
    dao::Cursor c = dati.openCursor(QueryElenco(tabella, richiesta.colonnaOrdine, richiesta.bottoneOrdine),
                                    {vb::Variant(mandato)});
    const int fCodice = c.fieldIndex(QStringLiteral("MovCodice")),
              fTipo = c.fieldIndex(QStringLiteral("MovTipo")),
              fData = c.fieldIndex(QStringLiteral("MovData")),
              fCausale = c.fieldIndex(QStringLiteral("CauDescrizione")),
              fTipoCau = c.fieldIndex(QStringLiteral("Tipo")), fSegno = c.fieldIndex(QStringLiteral("Segno")),
              fImporto = c.fieldIndex(QStringLiteral("MovImporto")),
              fSpese = c.fieldIndex(QStringLiteral("MovSpese")),
              fComm = c.fieldIndex(QStringLiteral("MovCommissioni")),
              fQuote = c.fieldIndex(QStringLiteral("MovQuote")),
              fIndMon = c.fieldIndex(QStringLiteral("MovIndiceMon")),
              fIndCmb = c.fieldIndex(QStringLiteral("MovIndiceCmb")),
              fImpMon = c.fieldIndex(QStringLiteral("MovImportoMon")),
              fIndice = c.fieldIndex(QStringLiteral("MovIndice")),
              fPerc1 = c.fieldIndex(QStringLiteral("MovPerc1")),
              fPerc2 = c.fieldIndex(QStringLiteral("MovPerc2")),
              fMoneta = c.fieldIndex(QStringLiteral("Moneta")),
              fDescr = c.fieldIndex(QStringLiteral("MerDescrizione"));
    // Only code, amount, units and currency index are indispensable; a missing date column leaves
    // the date unset, and missing shared texts come out empty.
    if (fCodice < 0 || fImporto < 0 || fQuote < 0 || fIndMon < 0)
        throw dao::Error(3265, QStringLiteral("La tabella %1 non ha i campi dei movimenti").arg(tabella));
    long long conteggio = 0;
    for (; !c.eof(); c.moveNext()) {
        ++conteggio;
        // The row is counted before the question and stored after it, so a refusal at 1000 leaves
        // 999 rows. Their figures are still worked out, and the flag tells the caller that the
        // list is partial.
        if (conteggio % 1000 == 0 && Risposta(chiedi, DomandaContinua(tabella, conteggio)) != vb::vbYes) {
            e.interrotto = true;
            break;
        }
        // This reference holds only until the next emplace_back, which may move the rows.
        MovimentoElenco &m = righe.emplace_back().movimento;
        m.codice = std::int32_t(NumeroCampo(c, fCodice));
        m.tipoMovimento = testoCondiviso(tipo, c, fTipo);
        // A null date stays unset, so its cell is blank instead of showing day 0.
        if (fData >= 0 && c.storage(fData) != dao::Cursor::Storage::Null) m.data = NumeroCampo(c, fData);
        m.causale = testoCondiviso(causale, c, fCausale);
        m.tipoCausale = testoCondiviso(tipoCausale, c, fTipoCau);
        m.segno = testoCondiviso(segno, c, fSegno);
        m.importo = NumeroCampo(c, fImporto);
        m.spese = NumeroCampo(c, fSpese);
        m.commissioni = NumeroCampo(c, fComm);
        m.quote = NumeroCampo(c, fQuote);
        m.indiceMon = NumeroCampo(c, fIndMon);
        m.indiceCmb = NumeroCampo(c, fIndCmb);
        m.importoMon = NumeroCampo(c, fImpMon);
        m.indice = NumeroCampo(c, fIndice);
        m.perc1 = NumeroCampo(c, fPerc1);
        m.perc2 = NumeroCampo(c, fPerc2);
        // Only the first row's product counts: every row is of the one mandate.
        if (righe.size() == 1) {
            m.moneta = ValoreTesto(vb::Variant(TestoCampo(c, fMoneta)));
            m.descrizioneProdotto = TestoCampo(c, fDescr);
        }
    }
    c.close();

    if (!righe.empty()) {
        const MovimentoElenco &primo = righe.front().movimento;
        ValutaElenco &v = e.valuta;
        // Cleared first so that nothing of the previous product survives, above all its rate: for
        // lire, euro and "HEU" the rate then stays 0, which switches off each division by it.
        v = ValutaElenco{};
        v.letta = true;
        v.moneta = primo.moneta;
        v.fuoriEuro = v.moneta != opzioni.codLire && v.moneta != opzioni.codEuro && v.moneta != kHeu;
        if (v.fuoriEuro)
            v.cambio = CalcolaCambioValuta(dati, v.moneta, double(richiesta.dataValutazione),
                                           {opzioni.codEuro, opzioni.codLire, opzioni.cambioLire})
                           .valore;
        v.descrizione = primo.descrizioneProdotto;
        dao::Recordset indici = dati.openRecordset(QStringLiteral("Indici"), dao::RecordsetType::Table);
        indici.setIndex(QStringLiteral("primaria"));
        v.indice = CalcolaValoreIndice(dati, indici, e.testata.prodotto, richiesta.dataValutazione,
                                       richiesta.decimali, v.indiceEuro);
    }
    // The rows are moved away here, so anything needed from the first one has to be copied out
    // before.
    e.figure = calcolaFigure(std::move(righe), e.valuta, opzioni);
    return e;
}

BarraStatoElenco TestiBarraStato(const RiepilogoElenco &riepilogo, const ValutaElenco &valuta,
                                 const OpzioniElenco &opzioni, bool massimizzata)
{
    // Other currencies put two amounts in the invested panel, so a window that is not maximised
    // gets shorter separators to make room.
    const bool stretta = !massimizzata && valuta.moneta != opzioni.codEuro && valuta.moneta != kHeu;
    const QString sep = stretta ? QStringLiteral(" ") : QStringLiteral(":  ");
    BarraStatoElenco b;
    b.pannelli[0] = QStringLiteral("Mov. ") + riepilogo.conteggio;
    b.pannelli[1] = QStringLiteral("Inv.Eff.") + sep + riepilogo.investito;
    b.pannelli[2] = QStringLiteral("Saldo") + sep + riepilogo.saldo;
    b.pannelli[3] = (massimizzata ? QStringLiteral("Costo Medio") : QStringLiteral("Costo M.")) + sep +
                    riepilogo.costoMedio;
    b.quoteVisibili = valuta.indice != 1;
    // Panel five keeps an empty text when hidden.
    if (b.quoteVisibili) b.pannelli[4] = QStringLiteral("Quote") + sep + riepilogo.quote;
    return b;
}

} // namespace nivaro::movimenti
