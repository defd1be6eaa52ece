/*
 * Works out a movement's price index, rates and units from the texts of the form's boxes, and
 * writes the results back as texts. A mandate leads to its product, the product to its category
 * and currency, and these with the date to the index, the rates and last the units. The operations
 * share the boxes and the screen state: EntraCampo has to run when a box takes the focus, since
 * CalcolaQuote and ControllaMonetaIndice compare against what it remembered. A number written
 * through MostraIndice or MostraNumero is kept whole beside its text and stands in for it while
 * the text is unchanged.
 */
#include "movements/engine/ModuloMovimento.h"

#include "common/SubRoutines.h"
#include "movements/engine/IndiceMovimento.h"
#include "platform/vb/Format.h"

namespace nivaro::movimenti
{

namespace
{

bool vuoto(const QString &testo)
{
    return testo.trimmed().isEmpty();
}

QString testoCampo(const dao::Value &v, const QString &predefinito = QString())
{
    return ValoreTesto(v, predefinito);
}

// A box read as the figures read it; a text that gives no number reads 0.
double numeroCampo(const QString &testo)
{
    double n = 0;
    vb::ResumeNext([&] { n = ValoreNumerico(vb::Variant(testo)).toDouble(); });
    return n;
}

} // namespace

// The default rate source is built from m_dati and m_parametri because `dati` has already been
// moved from by then. Both members must stay declared ahead of m_cambio, as members are
// initialised in declaration order.
ModuloMovimento::ModuloMovimento(Variante variante, dao::Database dati, const ParametriProgramma &parametri,
                                 vb::Date oggi, FonteCambi cambio)
    : m_variante(variante), m_dati(std::move(dati)), m_parametri(parametri), m_oggi(oggi),
      m_cambio(cambio ? std::move(cambio) : CambioDaTabella(m_dati, m_parametri))
{
    txt.fill(QStringLiteral(" "));
    monetaProdotto = m_parametri.codEuro;
}

void ModuloMovimento::EntraCampo(int indice)
{
    dataAlFuoco = TestoData();
    prodottoAlFuoco = txt[4].trimmed();
    // An index outside 1-17 still refreshes the date and product, but keeps the text remembered
    // for the last numbered box.
    if (indice >= 1 && indice <= kCaselle) valorePrecedente = txt[indice].trimmed();
}

QString ModuloMovimento::TestoData() const
{
    return txt[7].trimmed() + QLatin1Char('/') + txt[8].trimmed() + QLatin1Char('/') + txt[9].trimmed();
}

std::optional<long> ModuloMovimento::Data() const
{
    const QString testo = TestoData();
    if (!vb::IsDate(testo)) return std::nullopt;
    return vb::CDate(testo).day();
}

vb::Date ModuloMovimento::DataControllo() const
{
    const auto giorno = Data();
    return giorno ? vb::Date(static_cast<double>(*giorno)) : m_oggi.dateOnly();
}

// With 12.3456 written as "12.35" this gives 12.3456; once the user types "12.40" the texts differ
// and the box itself is converted.
double ModuloMovimento::Indice() const
{
    if (indiceMostrato && indiceMostrato->testo.trimmed() == valQuote.trimmed())
        return indiceMostrato->valore;
    return TestoInDouble(valQuote);
}

double ModuloMovimento::NumeroCasella(int casella, double letto) const
{
    const auto &m = mostrati[std::size_t(casella)];
    return m && m->testo.trimmed() == txt[std::size_t(casella)].trimmed() ? m->valore : letto;
}

void ModuloMovimento::MostraIndice(double valore, const QString &testo)
{
    valQuote = testo;
    indiceMostrato = ValoreMostrato{testo, valore};
}

void ModuloMovimento::MostraNumero(int casella, double valore, const QString &testo)
{
    txt[std::size_t(casella)] = testo;
    mostrati[std::size_t(casella)] = ValoreMostrato{testo, valore};
}

void ModuloMovimento::MostraQuote(double valore, const QString &testo)
{
    quote = valore;
    numQuote = testo;
    quoteMostrate = testo;
}

// The boxes keep their texts; only the link to the whole numbers goes, so Indice and NumeroCasella
// read the texts from here on.
void ModuloMovimento::DimenticaMostrati()
{
    mostrati.fill(std::nullopt);
    indiceMostrato.reset();
    quoteMostrate.clear();
    dataIndice.clear();
}

bool ModuloMovimento::DataDiversaDaIndice() const
{
    // An unfinished or impossible date does not count as different, so it never forces a lookup by
    // itself.
    return !dataIndice.isEmpty() && Data().has_value() && TestoData() != dataIndice;
}

bool ModuloMovimento::movimentoEsistente() const
{
    return m_variante == Variante::Inserimento ? numMovimento > 0 : modoRiga == 2;
}

QString ModuloMovimento::monetaPredefinita() const
{
    return m_variante == Variante::Inserimento ? m_parametri.codEuro : monetaProdotto;
}

void ModuloMovimento::LeggiMandato()
{
    codiceMandatoLetto = txt[2].trimmed();
    mandatoLetto = RecordLetto::leggi(m_dati, QStringLiteral("Mandati"), {QStringLiteral("ManMandato")},
                                      {codiceMandatoLetto});
}

Esito ModuloMovimento::ProdottoMandato()
{
    Esito esito;
    txt[4] = QStringLiteral(" ");
    // Box 4 starts blank and open, and stays so when the mandate has no row or no product.
    prodottoAperto = true;
    LeggiMandato();
    const auto riga = m_dati.firstRow(QStringLiteral("SELECT ManProdotto FROM Mandati WHERE ManMandato = ?"),
                                      {txt[2].trimmed()});
    if (!riga) return esito;
    txt[4] = testoCampo((*riga)[0]);
    // The lock depends on the mandate naming a product, not on TabProdotti having it: an unknown
    // code is locked too.
    if (!vuoto(txt[4])) prodottoAperto = false;
    // False means the product was found. TipoCategoria goes before CalcolaQuote, which needs the
    // category type and the currencies it sets.
    if (!LeggiProdotto(txt[4])) {
        TipoCategoria();
        if (m_variante == Variante::Manutenzione) esito = CalcolaQuote();
    }
    return esito;
}

bool ModuloMovimento::LeggiProdotto(const QString &codice)
{
    const QString c = codice.trimmed();
    if (c.isEmpty()) return true;
    const auto riga = m_dati.firstRow(
        QStringLiteral("SELECT Descrizione, Moneta, rowid FROM TabProdotti WHERE Codice = ?"), {c});
    // A blank or unknown code leaves before anything is assigned, so the description and identity
    // of the last product found remain.
    if (!riga) return true;
    prodottoLetto = c;
    identitaProdotto = static_cast<long long>((*riga)[2].toDouble());
    merDes = (*riga)[0].isNull() ? QString() : (*riga)[0].toString();
    if (m_variante == Variante::Inserimento) {
        txt[14] = (*riga)[1].isNull() ? QString() : (*riga)[1].toString();
        return false;
    }
    monetaProdotto = (*riga)[1].isNull() ? m_parametri.codEuro : (*riga)[1].toString().trimmed();
    if (modoRiga != 2) {
        txt[10] = monetaProdotto;
        CambioMovimento(monetaProdotto, true);
    }
    txt[14] = monetaProdotto;
    // The rate is asked for without showing it, because lbCmb belongs to the amount's currency in
    // box 10.
    txt[15] = vb::CStr(CambioMovimento(monetaProdotto, false));
    return false;
}

void ModuloMovimento::TipoCategoria()
{
    const bool manutenzione = m_variante == Variante::Manutenzione;
    tipoCategoria = QStringLiteral(" ");
    QString moneta = m_parametri.codEuro;
    const auto riga = m_dati.firstRow(
        QStringLiteral("SELECT TabCategorie.Tipo, TabProdotti.Moneta FROM TabProdotti "
                       "INNER JOIN TabCategorie ON TabProdotti.Categoria = TabCategorie.Codice "
                       "WHERE TabProdotti.Codice = ?"),
        {txt[4].trimmed()});
    // The inner join also drops a product whose category has no row: the type is then blank, the
    // currency euro, and indiceAperto keeps its earlier value.
    if (riga) {
        tipoCategoria = testoCampo((*riga)[0]);
        moneta = testoCampo((*riga)[1], m_parametri.codEuro);
        indiceAperto = !categoriaS();
        if (categoriaS()) {
            numQuote = QStringLiteral("1");
            MostraIndice(1, QStringLiteral("1"));
            if (manutenzione) extra = true;
        }
    }
    if (manutenzione) monetaProdotto = moneta;
    if (!movimentoEsistente()) {
        txt[10] = moneta;
        txt[14] = moneta;
    } else {
        if (vuoto(txt[10])) txt[10] = moneta;
        if (vuoto(txt[14])) txt[14] = moneta;
    }
    // Uses box 10 rather than `moneta`, since an existing movement may have kept another currency.
    if (manutenzione) CambioMovimento(txt[10], true);
}

double ModuloMovimento::CambioMovimento(const QString &moneta, bool mostra)
{
    const double r = m_cambio(moneta.trimmed(), DataControllo().serial());
    // A rate of 0 blanks the label, yet 0 is still returned for the caller to handle.
    if (mostra) lbCmb = r != 0 ? vb::CStr(r) : QString();
    return r;
}

// A rate of 1.25 reads "( 1.25 )" on entry; a rate of 0 still shows there as "( 0 )", while
// maintenance blanks it.
void ModuloMovimento::MostraCambioImporto(double cambio)
{
    if (m_variante == Variante::Inserimento)
        lbCmb = QStringLiteral("( ") + vb::CStr(cambio) + QStringLiteral(" )");
    else
        lbCmb = cambio != 0 ? vb::CStr(cambio) : QString();
}

void ModuloMovimento::normalizza()
{
    for (int i : {11, 12, 13})
        if (!vb::IsNumeric(txt[i])) txt[i] = QStringLiteral("0");
    // Box 15 falls back to 1, not 0, because it is a multiplier: 1 leaves the amount as it is.
    if (!vb::IsNumeric(txt[15])) txt[15] = QStringLiteral("1");
    if (!vb::IsNumeric(valQuote)) valQuote = QStringLiteral("0");
}

Esito ModuloMovimento::CalcolaQuote()
{
    Esito esito;
    const bool manutenzione = m_variante == Variante::Manutenzione;
    if (manutenzione) normalizza();
    const std::optional<long> giorno = Data();
    if (!giorno) return esito;
    if (!manutenzione) normalizza();

    const QString prodotto = txt[4].trimmed();
    // No product yet: no price to look for, and nothing to say about one.
    if (prodotto.isEmpty()) return esito;
    double indice = 0;
    if (categoriaS()) {
        MostraIndice(1, QStringLiteral("1"));
        indice = 1;
    }
    // A date other than the index's own also counts: a date box may have been left without this
    // running (a date question), and the next box must not keep the old date's price.
    if (Indice() == 0 || TestoData() != dataAlFuoco || DataDiversaDaIndice() || prodotto != prodottoAlFuoco) {
        if (const auto trovato = IndiceDelMovimento(m_dati, prodotto, *giorno)) {
            txt[14] = trovato->moneta;
            indice = trovato->valore;
            const bool senzaMoneta = vuoto(txt[10]);
            if (senzaMoneta) txt[10] = txt[14];
            // The entry screen shows the amount's rate whenever a price is found.
            if (senzaMoneta || !manutenzione) CambioMovimento(txt[10], true);
        }
        // Written even when no price was found, so the price of an earlier date or product does
        // not linger.
        MostraIndice(indice, vb::Format(indice, m_parametri.formatoImporto));
        // Runs after box 14 has received the index currency, as it fills box 15 with that
        // currency's rate, used below. A failure is only recorded in `errore`; the calculation
        // goes on.
        esito.errore = ControllaMonetaIndice();
    } else {
        indice = Indice();
    }
    // Set also when nothing was found, so the date now counts as looked up; an index of 0 still
    // causes a new lookup next time.
    dataIndice = TestoData();

    // Stops before the division by the index. The units already shown are left alone, and the
    // focus goes to box 4 only if it can be typed in.
    if (indice == 0) {
        esito.avviso =
            Avviso{QStringLiteral("AL PRODOTTO '") + prodotto + QStringLiteral("' MANCANO GLI INDICI"),
                   vb::vbOKOnly, QString()};
        esito.fuoco = prodottoAperto ? 4 : 0;
        return esito;
    }

    if (vuoto(txt[10])) {
        txt[10] = monetaPredefinita();
        CambioMovimento(txt[10], true);
    }
    if (vuoto(txt[14])) txt[14] = monetaPredefinita();

    // Example with sign "+", amount 1010, one fee of 10, amount rate 1.25, index rate 0.8 and
    // index 12: 1010 - 10 = 1000, / 1.25 = 800, * 0.8 = 640, / 12 = 53.333 units. With another
    // sign the fees are not taken off.
    double netto = NumeroCasella(11, TestoInDouble(txt[11].trimmed()));
    // Fees count when they are above 0, whatever their text looks like (",50" is half a euro).
    if (segnoCausale.trimmed() == QLatin1String("+")) {
        for (int i : {12, 13}) {
            const double spesa = NumeroCasella(i, TestoInDouble(txt[i].trimmed()));
            if (spesa > 0) netto -= spesa;
        }
    }
    // Into euro at the amount's rate, then into the index currency at the index rate. A lire amount
    // goes the same way once: the lire rate is its rate.
    if (txt[14].trimmed() != txt[10].trimmed() && !categoriaS()) {
        // A rate of 0 on either side skips that step instead of dividing by zero or wiping out the
        // amount.
        const double r = m_cambio(txt[10].trimmed(), static_cast<double>(*giorno));
        if (r != 0) netto /= r;
        const double c = NumeroCasella(15, TestoInDouble(txt[15]));
        if (c != 0) netto *= c;
    }
    // The rounded figure goes both into `quote` and into the box, so the two agree.
    const double quoteNuove = vb::FormatRound(netto / indice, 3);
    MostraQuote(quoteNuove, vb::CStr(quoteNuove));
    return esito;
}

void ModuloMovimento::CalcolaFee()
{
    const float ditta = vb::CSng(numeroCampo(txt[16]));
    const float promotore = vb::CSng(numeroCampo(txt[17]));
    // With box 16 at 50 and box 17 at 3 the fee is 3 * 0.5 = 1.5; with box 17 at 0 or below, box
    // 16 is the fee itself.
    const float fee = promotore > 0 ? promotore * (ditta / 100) : ditta;
    lbFee = vb::Format(static_cast<double>(fee), QStringLiteral("#0.000"));
}

// A blank code is not an error: it becomes euro at rate 1. An unknown code returns before box 15
// is touched.
int ModuloMovimento::ControllaMonetaIndice()
{
    const QString codice = txt[14].trimmed();
    if (codice.isEmpty()) {
        txt[14] = m_parametri.codEuro;
        txt[15] = QStringLiteral("1");
        return 0;
    }
    if (MonetaInesistente(codice)) return 14;
    // valorePrecedente is the text of whichever box last took the focus. Leaving box 14 unchanged
    // keeps a rate typed by hand, while coming from a box with other text reads the rate again.
    if (vuoto(txt[15]) || codice != valorePrecedente) {
        const double r = m_cambio(codice, DataControllo().serial());
        const bool valido = m_variante == Variante::Inserimento ? r > 0 : r != 0;
        // The box shows six decimals but the whole rate is kept for CalcolaQuote. Without a usable
        // rate it falls back to 1.
        if (valido)
            MostraNumero(15, r, vb::Format(r, QStringLiteral("#0.000000")));
        else
            MostraNumero(15, 1, QStringLiteral("1"));
    }
    return 0;
}

bool ModuloMovimento::MonetaInesistente(const QString &codice) const
{
    const QString c = codice.trimmed();
    if (c == m_parametri.codEuro) return false;
    if (m_variante == Variante::Inserimento && c == m_parametri.codLire) return false;
    return !m_dati.firstRow(QStringLiteral("SELECT Codice FROM TabNazioni WHERE Codice = ?"), {c});
}

} // namespace nivaro::movimenti
