/*
 * Builds the rows of a position grid from the MovimentiFinti records and returns them with
 * subtotals, class and general totals and pie data. RiempiGriglia makes one Riempimento, whose
 * esegui reads the records sorted by group and category, writes a row per record and folds the
 * running sums into a subtotal at each change of category. Once reading ends, bloccoTotali turns
 * the subtotals into the closing rows, so it depends on every category having been closed first.
 * Column codes, not column positions, decide what goes into a cell. The free functions after the
 * class do the lookups and sums that the class calls, along with helpers that split a displayed
 * mandate code, describe a group or find an accrual slot.
 */
#include "situation/engine/GrigliaSituazione.h"

#include "data/LettoriCampi.h"
#include "data/TabelleMovimento.h"
#include "platform/dao/Error.h"
#include "platform/dao/Recordset.h"
#include "platform/vb/Date.h"
#include "platform/vb/Format.h"
#include "platform/vb/Strings.h"
#include "situation/engine/AzioniMandato.h"
#include "situation/engine/ColonneSituazione.h"
#include "valuation/RicercheValutazione.h"

#include <cmath>

namespace nivaro
{

namespace
{

double arrotonda2(double v)
{
    return vb::FormatRound(v, 2);
}

// Gives the plain number text without padding zeros, so 25 stays "25" here while perc always
// writes two decimals.
QString breve(double v)
{
    return vb::CStr(v);
}

QString perc(double v)
{
    return vb::Format(v, QStringLiteral("#0.00"));
}

// |parte x 100 / totale| in single precision is below the threshold (a total of 0 is below).
bool sottoSoglia(double parte, double totale, float percMax)
{
    return !SuperaSoglia(parte, totale, percMax);
}

// Writes `testo` over `campo` from the 1-based position, never past its end.
void scriviSopra(QString &campo, int posizione, const QString &testo)
{
    // The field keeps its length: with 10 characters, position 9 and a text of 3, `da` is 8, only
    // 2 characters fit and the third is dropped. A position below 1 or past the end changes
    // nothing.
    const int da = posizione - 1;
    if (da < 0 || da >= campo.size()) return;
    const int quanti = std::min(static_cast<int>(testo.size()), static_cast<int>(campo.size()) - da);
    campo.replace(da, quanti, testo.left(quanti));
}

// Pads or cuts to exactly kLarghezzaCampoDescrizione characters. The fixed width is what lets
// scriviSopra place signs and percentages at positions counted from the column length, however
// short the name is.
QString campoFisso(const QString &testo)
{
    return testo.leftJustified(kLarghezzaCampoDescrizione, QLatin1Char(' '), true);
}

// The running sums of one category within a group.
struct Somme {
    // Amounts of the category being read, cleared by chiudiCategoria. The trasfMeno values are
    // added to the trasfPiu ones wherever a net transfer is needed, so they have to arrive already
    // signed.
    double versatoLordo = 0, versatoNetto = 0;
    double prelevatoLordo = 0, prelevatoNetto = 0;
    double trasfPiuLordo = 0, trasfPiuNetto = 0;
    double trasfMenoLordo = 0, trasfMenoNetto = 0;
    double saldoIniziale = 0;
    double effettivo = 0;
    double saldo = 0;
};

// Holds the state of a single fill. The rows, the counter and the sums pile up in the members and
// are not reset, so each object serves one call of esegui, and the options it refers to must
// outlive it.
class Riempimento
{
  public:
    explicit Riempimento(const OpzioniGriglia &o)
        : m_o(o), m_codici(CodiciGriglia(o.codiciColonne)), m_pos(PosizioniDaCodici(o.codiciColonne)),
          m_lenDescr(LenColDescrizioneValida(o.lenColDescrizione)), m_valuta(ValutaDi(o.parametri)),
          m_ricerche(o.dati, o.parametri.decimali, CambioDi(o.parametri))
    {
        // Seeding the mandate and its signs from the options lets rigaMandato skip the lookup when
        // the first record belongs to that same mandate.
        m_r.codMandato = vb::Trim(o.codMandato);
        m_r.segni = o.segni;
    }

    RisultatoGriglia esegui();

  private:
    std::size_t colonne() const { return m_codici.size(); }
    // A zero amount becomes an empty text, and cellaImporto then also leaves `valore` unset, so
    // zero cells look blank in the grid.
    QString importo(double v) const { return v == 0 ? QString() : FormattaImporto(v, -1, m_valuta); }
    CellaGriglia cellaImporto(double v) const
    {
        CellaGriglia c;
        c.testo = importo(v);
        if (v != 0) c.valore = v;
        return c;
    }
    RigaGriglia rigaVuota(TipoRigaGriglia tipo) const;
    void rigaDescrizione(TipoRigaGriglia tipo, const QString &testo);
    // The callback is optional; without it the result is 0, which cellaBreve leaves as a blank
    // cell. The callers pass type 0 for a category subtotal, 1 for a class and 3 for the general
    // total.
    double tir(const QString &codice, const QString &gruppo, int tipo) const
    {
        return m_o.tirSubtotale ? m_o.tirSubtotale(codice, gruppo, tipo) : 0.0;
    }

    void rigaPercentuale();
    void chiudiCategoria(const QString &classe);
    void rigaMandato(const dao::Recordset &rs);
    void bloccoTotali();

    // Kept by reference, not copied.
    const OpzioniGriglia &m_o;
    std::vector<int> m_codici;
    PosizioniColonne m_pos;
    int m_lenDescr;
    ImpostazioniValuta m_valuta;
    RicercheValutazione m_ricerche;
    RisultatoGriglia m_r;

    Somme m_somme;
    // An empty m_catPrec means that no category is open yet, so the first record closes nothing.
    QString m_catPrec;
    // Starts as a single space, the same start value TotalizzaGruppi uses, so records whose group
    // is one space do not count as a new group in either place.
    QString m_grpPrec = QStringLiteral(" ");
    int m_contatore = 0;

    // Field positions in the recordset, looked up once so that each record is read by number. The
    // struct is filled by position in esegui, so the order of these names must match the
    // initializer list there.
    struct Indici {
        int mandato, prodCod, prodDes, categoria, gruppo, moneta, vLordo, vNetto, pLordo, pNetto, tLordP,
            tNettP, tLordN, tNettN, saldoI, effett, rNetto, quote, indice, rlordo, totale;
    } m_c{};
};

RigaGriglia Riempimento::rigaVuota(TipoRigaGriglia tipo) const
{
    RigaGriglia r;
    r.tipo = tipo;
    r.celle.resize(colonne());
    for (std::size_t m = 0; m < colonne(); ++m) {
        const int codice = m_codici[m];
        // The text columns (mandate, description, category, group) align left; the others keep
        // right alignment. Code that replaces a whole cell later has to save this flag and put it
        // back.
        r.celle[m].sinistra = codice == 1 || codice == 2 || codice == 16 || codice == 17;
    }
    return r;
}

void Riempimento::rigaDescrizione(TipoRigaGriglia tipo, const QString &testo)
{
    RigaGriglia r = rigaVuota(tipo);
    // With a negative position there is no description column to write in; the row is still added,
    // blank, so the row count does not depend on the chosen columns.
    if (m_pos.descrizione >= 0) r.celle[static_cast<std::size_t>(m_pos.descrizione)].testo = testo;
    m_r.righe.push_back(std::move(r));
}

// Writes the weight of the open category, so it must run before chiudiCategoria clears m_somme.
// Both figures are measured against the same total: with saldoTotale 10000, an effettivo of 2000
// and a saldo of 2500 give 20% and 25%.
void Riempimento::rigaPercentuale()
{
    double e = 0, s = 0;
    // A zero total would divide by zero; both weights then stay 0 and the row is still written.
    if (m_o.saldoTotale != 0) {
        e = arrotonda2(m_somme.effettivo * 100 / m_o.saldoTotale);
        s = arrotonda2(m_somme.saldo * 100 / m_o.saldoTotale);
    }
    rigaDescrizione(TipoRigaGriglia::Percentuale, breve(e).rightJustified(8) + QStringLiteral("%") +
                                                      vb::Space(13) + breve(s).rightJustified(8) +
                                                      QStringLiteral("%"));
}

// Folds the running sums into the subtotal of the previous category and group, creating it when
// needed. It relies on m_catPrec and m_grpPrec still naming the finished category, so esegui calls
// it before moving them on. It adds no grid row.
void Riempimento::chiudiCategoria(const QString &classe)
{
    // A pair can return after it was closed: the query may sort texts that differ only in letter
    // case as equal, while this comparison keeps them apart. Searching first makes the later run
    // add to the same subtotal.
    int i = CercaSubtotale(m_r.subtotali, m_catPrec, m_grpPrec);
    if (i < 0) {
        SubtotaleCategoria st;
        st.categoria = m_catPrec;
        st.classe = classe;
        st.gruppo = m_grpPrec;
        m_r.subtotali.push_back(st);
        i = static_cast<int>(m_r.subtotali.size()) - 1;
    }
    bool nota = false;
    for (const ClasseTotale &c : m_r.classi)
        nota = nota || c.classe == classe;
    // Classes are kept in the order they are first met, and bloccoTotali prints its blocks in that
    // order.
    if (!nota) m_r.classi.push_back(ClasseTotale{classe});

    SubtotaleCategoria &st = m_r.subtotali[static_cast<std::size_t>(i)];
    st.versatoLordo += m_somme.versatoLordo;
    st.versatoNetto += m_somme.versatoNetto;
    st.prelevatoLordo += m_somme.prelevatoLordo;
    st.prelevatoNetto += m_somme.prelevatoNetto;
    st.trasfPiuLordo += m_somme.trasfPiuLordo;
    st.trasfPiuNetto += m_somme.trasfPiuNetto;
    st.trasfMenoLordo += m_somme.trasfMenoLordo;
    st.trasfMenoNetto += m_somme.trasfMenoNetto;
    st.effettivo += m_somme.effettivo;
    st.saldo += m_somme.saldo;
    st.saldoIniziale += m_somme.saldoIniziale;
    // Only the transfers reach the general totals here. Paid-in, withdrawn and invested amounts
    // are added later by TotalizzaClasse; adding them here as well would count them twice.
    TotaliGenerali &g = m_r.totaliGenerali;
    g.trasfPiuLordo += m_somme.trasfPiuLordo;
    g.trasfMenoLordo += m_somme.trasfMenoLordo;
    g.trasfPiuNetto += m_somme.trasfPiuNetto;
    g.trasfMenoNetto += m_somme.trasfMenoNetto;
    m_somme = Somme{};
}

// Values one record, adds it to the running sums and writes its row. The amounts enter m_somme
// whatever columns the grid shows, so the totals do not depend on the layout.
void Riempimento::rigaMandato(const dao::Recordset &rs)
{
    auto num = [&](int i) { return campi::numero(rs.field(i)); };
    auto txt = [&](int i) { return campi::testo(rs.field(i)); };

    const QString mandato = vb::Trim(txt(m_c.mandato));
    const QString prodotto = txt(m_c.prodCod);
    const QString moneta = vb::Trim(txt(m_c.moneta));
    const QString categoria = txt(m_c.categoria);
    const QString gruppo = txt(m_c.gruppo);
    const double vLordo = num(m_c.vLordo), vNetto = num(m_c.vNetto);
    const double pLordo = num(m_c.pLordo), pNetto = num(m_c.pNetto);
    const double tLordP = num(m_c.tLordP), tNettP = num(m_c.tNettP);
    const double tLordN = num(m_c.tLordN), tNettN = num(m_c.tNettN);
    const double saldoI = num(m_c.saldoI);
    const double effettivo = num(m_c.effett);
    const double quote = num(m_c.quote);

    const double indice = m_ricerche.indice(prodotto, m_o.dataFine);
    const bool euro = moneta == m_o.parametri.codEuro;
    // The balance is shares times the index at the end date, divided by the exchange rate for a
    // foreign currency: 100 shares at 12 with a rate of 1.2 give 1200 / 1.2 = 1000. A rate that is
    // zero or negative skips the division.
    double saldo = quote * indice;
    if (!euro) {
        const double cambio = m_ricerche.cambio(moneta, m_o.dataFine);
        if (cambio > 0) saldo /= cambio;
    }
    saldo = arrotonda2(saldo);
    // For a euro product whose index is exactly 1 the balance is taken from the invested amount
    // instead of the shares, so its gain comes only from what the next line adds.
    if (euro && indice == 1) saldo = effettivo;
    // Added after the rounding and after the replacement above, so it counts in both cases and is
    // not itself rounded.
    saldo += num(m_c.rNetto);
    const double plusMinus = saldo - effettivo;

    m_somme.versatoLordo += vLordo;
    m_somme.versatoNetto += vNetto;
    m_somme.prelevatoLordo += pLordo;
    m_somme.prelevatoNetto += pNetto;
    m_somme.trasfPiuLordo += tLordP;
    m_somme.trasfPiuNetto += tNettP;
    m_somme.trasfMenoLordo += tLordN;
    m_somme.trasfMenoNetto += tNettN;
    m_somme.saldoIniziale += saldoI;
    m_somme.effettivo += effettivo;
    m_somme.saldo += saldo;

    QString descrizione = campoFisso(prodotto + QStringLiteral("-") + txt(m_c.prodDes));
    // The code is searched in upper case together with its closing bar, so code 12 does not match
    // an entry 123. The cut leaves room for what follows: with a length of 40 the name keeps 29
    // characters, the dot is the 30th, the 8-character date fills 31 to 38 and the last two stay
    // free for the sign below.
    if (m_o.parametri.vitaRiv.toUpper().contains((prodotto + QStringLiteral("|")).toUpper()))
        descrizione = campoFisso(descrizione.left(m_lenDescr - 11) + QStringLiteral(".") +
                                 DataInizioMandato(m_o.dati, m_o.tabMovimenti, mandato));
    const QString segnoCo = SegnoCointestazione(m_o.dati, mandato, m_o.cliente);
    if (segnoCo == QLatin1String(".M")) m_r.trovatoMarriage = true;
    // The two-character sign lands on the last two places of the visible column, 39 and 40 for a
    // length of 40, over whatever stands there.
    if (!segnoCo.isEmpty()) scriviSopra(descrizione, m_lenDescr - 1, segnoCo);

    // Signs are read again only when the mandate changes, which saves queries when consecutive
    // records share one. After the last record m_r keeps the mandate and signs of that record, and
    // they go back to the caller.
    if (mandato != m_r.codMandato) {
        m_r.codMandato = mandato;
        m_r.segni = m_o.segniMandato ? m_o.segniMandato(mandato) : LeggiSegniMandato(m_o.dati, mandato);
    }

    const bool lordo = m_o.lordo;
    const double tPiu = lordo ? tLordP : tNettP;
    const double tMeno = lordo ? tLordN : tNettN;
    // With an index of exactly 1 the share and index columns show "--" and carry no number.
    const bool senzaIndice = indice == 1;

    RigaGriglia riga = rigaVuota(TipoRigaGriglia::Mandato);
    riga.mandato = mandato;
    for (std::size_t m = 0; m < colonne(); ++m) {
        CellaGriglia &c = riga.celle[m];
        // cellaImporto returns a whole new cell, which would lose the alignment set by rigaVuota;
        // it is restored after the switch.
        const bool sinistra = c.sinistra;
        switch (m_codici[m]) {
        case 0:
            c.testo = QString::number(m_contatore).rightJustified(2);
            c.valore = m_contatore;
            break;
        case 1:
            // SeparaCodiceMandato takes this text apart by counting from the end, so each of the
            // three signs must be exactly one character long.
            c.testo = mandato + m_r.segni.note + m_r.segni.tipo + m_r.segni.chiuso;
            break;
        case 2:
            c.testo = vb::Trim(descrizione);
            break;
        case 3:
            c = cellaImporto(vLordo);
            break;
        case 4:
            c = cellaImporto(vNetto);
            break;
        case 5:
            c = cellaImporto(tPiu);
            break;
        case 6:
            c = cellaImporto(tMeno);
            break;
        case 7:
            c = cellaImporto(lordo ? pLordo : pNetto);
            break;
        case 8:
            c = cellaImporto(effettivo);
            break;
        case 9:
            c = cellaImporto(plusMinus);
            break;
        case 10:
            c = cellaImporto(saldo);
            break;
        case 11:
            if (senzaIndice) {
                c.testo = QStringLiteral("--");
            } else {
                c.testo =
                    quote == 0 ? QStringLiteral("0") : vb::Format(quote, QStringLiteral("#,###,###,##0.000"));
                c.valore = quote;
            }
            break;
        case 12:
        case 13:
            if (senzaIndice) {
                c.testo = QStringLiteral("--");
            } else {
                // Code 12 shows the index stored in the record, code 13 the one looked up for the
                // end date; both are converted to the display currency.
                const double v =
                    ConvertiValuta(vb::Variant(m_codici[m] == 12 ? num(m_c.indice) : indice), m_valuta);
                c.testo = vb::Format(v, m_o.parametri.formatoImporto);
                c.valore = v;
            }
            break;
        // Gain as a percentage of a base. In mode "I", while the gain stays within percMax of the
        // invested amount, that amount is the base. Otherwise it is the paid-in sum plus net
        // transfers when positive: 1000 paid in, 200 in and -50 out give 1150, so a gain of 115
        // shows 10%.
        case 14: {
            double base = 0;
            if (m_o.parametri.percAss.text() == QLatin1String("I") &&
                sottoSoglia(plusMinus, effettivo, m_o.parametri.percMax)) {
                base = effettivo;
            } else {
                const double v = lordo ? vLordo : vNetto;
                const double trasferimenti = tPiu + tMeno;
                base = v + (trasferimenti > 0 ? trasferimenti : 0);
                // With nothing paid in, the incoming transfers alone are the base, without the
                // outgoing ones: 200 in and -50 out give 200, not 150.
                if (v == 0) base = tPiu;
            }
            if (plusMinus != 0 && base != 0) {
                // The absolute value keeps the sign of the gain when the base is negative, so a
                // loss still shows as a negative percentage.
                const double p = plusMinus * 100 / std::fabs(base);
                c.testo = perc(p);
                c.valore = p;
            }
            break;
        }
        case 15: {
            const double rendimento = num(m_c.rlordo);
            const QString t = perc(rendimento);
            double letto = 0;
            // The test is on the formatted text, so a yield that would print as zero, such as
            // 0.004, leaves the cell blank.
            if (vb::TryCDbl(t, letto) && letto != 0) {
                c.testo = t;
                c.valore = rendimento;
            }
            break;
        }
        case 16:
            c.testo = categoria;
            break;
        case 17:
            c.testo = gruppo;
            break;
        case 18:
            c = cellaImporto(saldoI);
            break;
        default:
            break;
        }
        c.sinistra = sinistra;
    }
    m_r.righe.push_back(std::move(riga));
}

// Writes the closing rows class by class, then the general total. For each class TotalizzaClasse
// has to run first, since it sets the invested amount of each subtotal and the class sums that the
// rows below divide by.
void Riempimento::bloccoTotali()
{
    const bool lordo = m_o.lordo;
    const bool assoluta = m_o.parametri.percAss.text() == QLatin1String("I");
    auto separatore = [&](int tipo) {
        RigaGriglia r = rigaVuota(TipoRigaGriglia::Separatore);
        const std::vector<QString> testi =
            RigaSeparatore(tipo, static_cast<int>(colonne()), m_pos, m_o.pesoIEoGen, m_lenDescr);
        for (std::size_t m = 0; m < colonne(); ++m)
            r.celle[m].testo = testi[m];
        m_r.righe.push_back(std::move(r));
    };
    // Replaces text and number together but keeps the alignment, so no value from an earlier write
    // can stay behind in the cell.
    auto cellaTesto = [](CellaGriglia &c, const QString &testo, std::optional<double> valore = std::nullopt) {
        const bool sinistra = c.sinistra;
        c = CellaGriglia{};
        c.testo = testo;
        c.valore = valore;
        c.sinistra = sinistra;
    };
    auto cellaNumero = [&](CellaGriglia &c, double importoCella) {
        const bool sinistra = c.sinistra;
        c = cellaImporto(importoCella);
        c.sinistra = sinistra;
    };
    // Zero leaves the cell untouched, and therefore blank.
    auto cellaBreve = [&](CellaGriglia &c, double v) {
        if (v != 0) cellaTesto(c, breve(v), v);
    };

    separatore(0);
    const int nClassi = static_cast<int>(m_r.classi.size());
    for (int k = 0; k < nClassi; ++k) {
        ClasseTotale &classe = m_r.classi[static_cast<std::size_t>(k)];
        if (k > 0) {
            RigaGriglia vuota = rigaVuota(TipoRigaGriglia::Vuota);
            if (!vuota.celle.empty()) vuota.celle[0].testo = QStringLiteral(" ");
            m_r.righe.push_back(std::move(vuota));
        }
        // A reference into the result: each class overwrites it, and after the loop it holds the
        // figures of the last class.
        TotaliClasseCorrente &corrente = m_r.totaliClasseCorrente;
        TotalizzaClasse(m_r.subtotali, classe, lordo, corrente, m_r.totaliGenerali);

        double mostrato = 0;
        // The class balance is judged after formatting to three decimals. A leftover of
        // floating-point sums such as 0.0004 counts as zero, so no category share is computed by
        // dividing by it.
        const bool conSaldo =
            vb::TryCDbl(vb::Format(classe.saldo, QStringLiteral("#0.000")), mostrato) && mostrato != 0;
        ClasseTorta torta;
        torta.saldo = classe.saldo;
        for (std::size_t i = 0; i < m_r.subtotali.size(); ++i) {
            const SubtotaleCategoria &st = m_r.subtotali[i];
            if (st.classe != classe.classe) continue;
            // The slice keeps the position of its subtotal in m_r.subtotali, so that vector must
            // not be reordered afterwards.
            torta.voci.push_back(VoceTorta{static_cast<int>(i), st.categoria, st.saldo});
            const double plusMinus = st.saldo - st.investito;
            // TotalizzaClasse resets this sum, and the class row reads it after all subtotals of
            // the class have been added.
            corrente.plusMinus += plusMinus;

            RigaGriglia r = rigaVuota(TipoRigaGriglia::Subtotale);
            for (std::size_t m = 0; m < colonne(); ++m) {
                CellaGriglia &c = r.celle[m];
                switch (m_codici[m]) {
                case 1:
                    // The weight matches the heading written by RigaSeparatore: with pesoIEoGen
                    // set it is the balance over the grand total, otherwise the invested amount
                    // over that of the class. An invested 250 out of 1000 shows 25%.
                    if (m_o.pesoIEoGen != 0) {
                        if (m_o.saldoTotale == 0) {
                            cellaTesto(c, QStringLiteral("0%"), 0.0);
                        } else {
                            const double p = st.saldo * 100 / m_o.saldoTotale;
                            cellaTesto(c, perc(p).rightJustified(6) + QStringLiteral("%"), p);
                        }
                    } else if (classe.investito != 0) {
                        const double p = st.investito * 100 / classe.investito;
                        cellaTesto(c, perc(p).rightJustified(6) + QStringLiteral("%"), p);
                    }
                    break;
                case 2: {
                    QString campo = campoFisso(st.categoria);
                    if (conSaldo) {
                        const double s = arrotonda2(st.saldo * 100 / classe.saldo);
                        // The inserted text has 20 characters: a space, six for the number, the
                        // percent sign and 12 spaces. With a length of 40 it starts at 33 and puts
                        // the percent sign at 40; the trailing spaces wipe the rest of a long
                        // category name.
                        scriviSopra(campo, m_lenDescr - 7,
                                    QStringLiteral(" ") + breve(s).rightJustified(6) + QStringLiteral("%") +
                                        vb::Space(12));
                    }
                    cellaTesto(c, campo);
                    break;
                }
                case 3:
                    cellaNumero(c, st.versatoLordo);
                    break;
                case 4:
                    cellaNumero(c, st.versatoNetto);
                    break;
                case 5:
                    cellaNumero(c, lordo ? st.trasfPiuLordo : st.trasfPiuNetto);
                    break;
                case 6:
                    cellaNumero(c, lordo ? st.trasfMenoLordo : st.trasfMenoNetto);
                    break;
                case 7:
                    cellaNumero(c, lordo ? st.prelevatoLordo : st.prelevatoNetto);
                    break;
                case 8:
                    cellaNumero(c, st.effettivo);
                    break;
                case 9:
                    cellaNumero(c, plusMinus);
                    break;
                case 10:
                    cellaNumero(c, st.saldo);
                    break;
                case 14:
                    // Follows the rule of the mandate rows with the subtotal's invested amount as
                    // first base. Unlike there, a gain of zero is printed as long as the base is
                    // not zero.
                    if (assoluta && sottoSoglia(plusMinus, st.investito, m_o.parametri.percMax)) {
                        if (st.investito != 0) {
                            const double p = plusMinus * 100 / std::fabs(st.investito);
                            cellaTesto(c, perc(p), p);
                        }
                    } else {
                        const double versato = lordo ? st.versatoLordo : st.versatoNetto;
                        const double tPiu = lordo ? st.trasfPiuLordo : st.trasfPiuNetto;
                        const double trasferimenti = tPiu + (lordo ? st.trasfMenoLordo : st.trasfMenoNetto);
                        double base = versato + (trasferimenti > 0 ? trasferimenti : 0);
                        if (versato == 0) base = tPiu;
                        if (base != 0) {
                            const double p = plusMinus * 100 / std::fabs(base);
                            cellaTesto(c, perc(p), p);
                        }
                    }
                    break;
                case 15:
                    cellaBreve(c, arrotonda2(tir(st.categoria, st.gruppo, 0)));
                    break;
                case 18:
                    cellaNumero(c, st.saldoIniziale);
                    break;
                default:
                    break;
                }
            }
            m_r.righe.push_back(std::move(r));
        }
        m_r.classiTorta.push_back(std::move(torta));
        // Recomputed from all subtotals at each class. A group may span several classes, so its
        // invested total is complete only after the last pass, when every subtotal has been
        // through TotalizzaClasse.
        m_r.totaliGruppo = TotalizzaGruppi(m_r.subtotali, m_r.numeroGruppi);

        RigaGriglia r = rigaVuota(TipoRigaGriglia::TotaleClasse);
        for (std::size_t m = 0; m < colonne(); ++m) {
            CellaGriglia &c = r.celle[m];
            switch (m_codici[m]) {
            case 2:
                // The class name is added only when there is more than one class to tell apart.
                cellaTesto(c, nClassi == 1 ? QStringLiteral("         Totali generali")
                                           : QStringLiteral("      Totali generali (") + classe.classe +
                                                 QStringLiteral(")"));
                break;
            case 3:
                cellaNumero(c, corrente.versatoLordo);
                break;
            case 4:
                cellaNumero(c, corrente.versatoNetto);
                break;
            case 5:
                cellaNumero(c, corrente.trasfPiu);
                break;
            case 6:
                cellaNumero(c, corrente.trasfMeno);
                break;
            case 7:
                cellaNumero(c, corrente.prelevato);
                break;
            case 8:
                cellaNumero(c, classe.investito);
                break;
            case 9:
                cellaNumero(c, corrente.plusMinus);
                break;
            case 10:
                cellaNumero(c, classe.saldo);
                break;
            case 14: {
                // The percentage is stored in the class as well as shown, but only when the grid
                // has this column; percTir below depends on column 15 in the same way.
                classe.percAssoluta = 0;
                const double base =
                    assoluta && sottoSoglia(corrente.plusMinus, classe.investito, m_o.parametri.percMax)
                        ? classe.investito
                        : classe.baseAss;
                if (base != 0) classe.percAssoluta = arrotonda2(corrente.plusMinus * 100 / std::fabs(base));
                cellaBreve(c, classe.percAssoluta);
                break;
            }
            case 15:
                classe.percTir = arrotonda2(tir(classe.classe, QStringLiteral(" "), 1));
                cellaBreve(c, classe.percTir);
                break;
            case 18:
                cellaNumero(c, corrente.saldoIniziale);
                break;
            default:
                break;
            }
        }
        m_r.righe.push_back(std::move(r));
    }

    // The general figures are summed from the classes, so they must be read after the loop has
    // totalled each of them.
    double investito = 0, saldo = 0, base = 0;
    for (const ClasseTotale &c : m_r.classi) {
        investito += c.investito;
        saldo += c.saldo;
        base += c.baseAss;
    }
    separatore(1);
    TotaliGenerali &g = m_r.totaliGenerali;
    RigaGriglia r = rigaVuota(TipoRigaGriglia::TotaleGenerale);
    for (std::size_t m = 0; m < colonne(); ++m) {
        CellaGriglia &c = r.celle[m];
        switch (m_codici[m]) {
        case 2:
            cellaTesto(c, QStringLiteral("                     T O T A L I"));
            break;
        case 3:
            cellaNumero(c, g.versatoLordo);
            break;
        case 4:
            cellaNumero(c, g.versatoNetto);
            break;
        case 5:
            cellaNumero(c, lordo ? g.trasfPiuLordo : g.trasfPiuNetto);
            break;
        case 6:
            cellaNumero(c, lordo ? g.trasfMenoLordo : g.trasfMenoNetto);
            break;
        case 7:
            cellaNumero(c, g.prelevato);
            break;
        case 8:
            cellaNumero(c, investito);
            break;
        case 9:
            cellaNumero(c, saldo - investito);
            break;
        case 10:
            cellaNumero(c, saldo);
            break;
        case 14: {
            g.percAssoluta = 0;
            // Same choice of base as for a class, applied to the sums of all classes; the
            // threshold is tested again on the overall gain, so the general row may use a
            // different base from the class rows.
            const double b = assoluta && sottoSoglia(saldo - investito, investito, m_o.parametri.percMax)
                                 ? investito
                                 : base;
            if (b != 0) g.percAssoluta = arrotonda2((saldo - investito) * 100 / std::fabs(b));
            cellaBreve(c, g.percAssoluta);
            break;
        }
        case 15:
            g.percTir = arrotonda2(tir(QString(), QString(), 3));
            cellaBreve(c, g.percTir);
            break;
        case 18:
            // This figure comes from the options and is not the sum of the initial balances
            // printed above it.
            cellaNumero(c, m_o.saldoInizialeTotale);
            break;
        default:
            break;
        }
    }
    m_r.righe.push_back(std::move(r));
}

// Reads the records in one pass and detects changes of group or category by comparing each record
// with the previous one. The total rows and then the pies are built after the recordset is closed.
RisultatoGriglia Riempimento::esegui()
{
    // The order by group and category is what makes the change detection work. The inner join
    // supplies the class of each category and drops records whose category is not in TabCategorie.
    dao::Recordset rs = m_o.work.openRecordset(
        QStringLiteral(
            "SELECT MovimentiFinti.*, TabCategorie.Totale FROM MovimentiFinti INNER JOIN TabCategorie "
            "ON MovimentiFinti.FinCategoria = TabCategorie.Codice "
            "WHERE MovimentiFinti.FinBuoniCattivi > '0' "
            "ORDER BY MovimentiFinti.FinGruppo, MovimentiFinti.FinCategoria, MovimentiFinti.FinMandato"),
        dao::RecordsetType::Snapshot);
    // With no records the result goes back without rows or totals, still carrying the mandate and
    // signs given in the options.
    if (rs.eof()) {
        rs.close();
        return m_r;
    }
    m_r.vuota = false;
    auto campo = [&](const char *nome) { return rs.fieldIndex(QString::fromLatin1(nome)); };
    m_c = Indici{campo("FinMandato"), campo("FinProdottoCod"), campo("FinProdottoDes"), campo("FinCategoria"),
                 campo("FinGruppo"),  campo("FinMoneta"),      campo("FinVLordo"),      campo("FinVNetto"),
                 campo("FinPLordo"),  campo("FinPNetto"),      campo("FinTLordP"),      campo("FinTNettP"),
                 campo("FinTLordN"),  campo("FinTNettN"),      campo("FinSaldoI"),      campo("FinEffett"),
                 campo("FinRNetto"),  campo("FinQuote"),       campo("FinIndice"),      campo("FinRlordo"),
                 campo("Totale")};

    QString classe = QStringLiteral("0");
    // The loop makes one extra pass after the last record, with made-up category and group values,
    // so that the last category is closed by the same code as the others.
    for (;;) {
        const bool fine = rs.eof();
        const QString categoria = fine ? QStringLiteral("fine") : campi::testo(rs.field(m_c.categoria));
        const QString gruppo = fine ? QStringLiteral("#") : campi::testo(rs.field(m_c.gruppo));
        // The percentage row needs the sums before they are cleared, and closing needs the old
        // category, group and class, which are replaced only further down. With weights requested
        // through `pesi` the heading and percentage rows are left out, but the subtotals are still
        // built.
        if (gruppo != m_grpPrec || categoria != m_catPrec) {
            if (!m_catPrec.isEmpty() && m_o.pesi == 0) rigaPercentuale();
            if (m_o.pesi == 0 && !fine) rigaDescrizione(TipoRigaGriglia::Categoria, categoria);
            if (!m_catPrec.isEmpty()) chiudiCategoria(classe);
        }
        if (fine) break;

        // Numbers the records from 1 across the whole grid, without restarting at a new category.
        ++m_contatore;
        m_catPrec = categoria;
        classe = vb::Trim(campi::testo(rs.field(m_c.totale)));
        // A category without a total class falls into class "0", so its subtotal still belongs to
        // a block of totals.
        if (classe.isEmpty()) classe = QStringLiteral("0");
        if (gruppo != m_grpPrec) {
            ++m_r.numeroGruppi;
            m_grpPrec = gruppo;
        }
        rigaMandato(rs);
        rs.moveNext();
    }
    rs.close();
    // Taken before the totals are added: with 12 rows written so far it is 13, the place of the
    // first separator counting from 1.
    m_r.rigaFinePosizioni = static_cast<int>(m_r.righe.size()) + 1;

    bloccoTotali();
    // Needs the slices gathered by bloccoTotali. A colour lookup that fails is caught here, since
    // letting the error through would make RiempiGriglia discard the whole grid.
    m_r.torte = CalcolaTorte(m_r.classiTorta, [&](const QString &categoria) {
        try {
            return ColoreCategoria(m_o.dati, categoria);
        } catch (const vb::Error &) {
            return QString(); // the missing colour
        }
    });
    return m_r;
}

} // namespace

// Derives the one-character signs shown after a mandate code, from the mandate record and from its
// presence in MandatiPac. Each recordset lives in its own block, so the first is closed before the
// second is opened.
SegniMandato LeggiSegniMandato(const dao::Database &dati, const QString &mandato)
{
    SegniMandato s;
    int tipoMandato = 0;
    QString contraente;
    // Starts true and is only cleared by a record that has no ManChiuso text, so a mandate that is
    // not found also gets the "X".
    bool chiuso = true;
    {
        dao::Recordset rs = dati.openRecordset(QStringLiteral("Mandati"), dao::RecordsetType::Table);
        rs.setIndex(QStringLiteral("primaria"));
        rs.seek(QStringLiteral("="), dao::Value(mandato));
        if (!rs.noMatch()) {
            if (!vb::Trim(campi::testo(rs.field(QStringLiteral("ManNote")))).isEmpty())
                s.note = QStringLiteral("=");
            s.das = !vb::Trim(campi::testo(rs.field(QStringLiteral("ManDAS")))).isEmpty();
            tipoMandato = static_cast<int>(campi::numero(rs.field(QStringLiteral("ManTipo"))));
            contraente = vb::Trim(campi::testo(rs.field(QStringLiteral("ManContraente"))));
            chiuso = !vb::Trim(campi::testo(rs.field(QStringLiteral("ManChiuso")))).isEmpty();
        }
        rs.close();
    }
    {
        dao::Recordset rs =
            dati.openRecordset(QStringLiteral("SELECT PacMandato FROM MandatiPac WHERE PacMandato = ?"),
                               dao::RecordsetType::Snapshot, {mandato});
        // One matching record is enough; its content is not used.
        s.pac = !rs.eof();
        rs.close();
    }
    s.tipo = SegnoTipoMandato(s.pac, s.das, tipoMandato, contraente);
    if (chiuso) s.chiuso = QStringLiteral("X");
    return s;
}

// Reverses the text of column 1. "12345=pX" gives closed sign "X", type "p", note "=" and mandate
// "12345". The three signs are expected to be there, since three characters are taken off the end
// in any case.
CodiceMandatoSeparato SeparaCodiceMandato(const QString &cella)
{
    CodiceMandatoSeparato r;
    QString testo = cella;
    r.segni.tipo = testo.size() >= 2 ? testo.mid(testo.size() - 2, 1) : QStringLiteral(" ");
    // The type sign "*" stands for both flags at once, so it sets das as well as pac.
    r.segni.das = r.segni.tipo == QLatin1String("d") || r.segni.tipo == QLatin1String("*");
    r.segni.pac = r.segni.tipo == QLatin1String("p") || r.segni.tipo == QLatin1String("*");
    r.segni.chiuso = testo.size() >= 1 ? testo.right(1) : QStringLiteral(" ");
    // From here on the text ends with the note sign. Chopping more characters than there are
    // simply leaves an empty text, so a short cell yields spaces for the missing signs and an
    // empty mandate.
    testo.chop(2);
    r.segni.note = testo.isEmpty() ? QStringLiteral(" ") : testo.right(1);
    testo.chop(1);
    r.mandato = testo;
    return r;
}

// Finds the earliest movement date of a mandate, as the 8 characters that rigaMandato reserves for
// it, or a single space when there is none.
QString DataInizioMandato(const dao::Database &dati, const QString &tabMovimenti, const QString &mandato)
{
    // A table name cannot be bound as a query parameter and has to be pasted into the SQL text, so
    // it passes through this function first; the mandate code is bound.
    const QString t = TabellaMovimentiAmmessa(tabMovimenti);
    dao::Recordset rs = dati.openRecordset(
        QStringLiteral(
            "SELECT Min(%1.MovData) AS DataIni FROM %1 GROUP BY %1.MovMandato HAVING %1.MovMandato = ?")
            .arg(t),
        dao::RecordsetType::Snapshot, {mandato});
    QString risultato = QStringLiteral(" ");
    if (!rs.eof()) {
        const double data = campi::numero(rs.field(0));
        // A zero or empty minimum date keeps the space instead of printing the day that number
        // zero stands for.
        if (data > 0) risultato = vb::Format(vb::Date(data), QStringLiteral("dd/mm/yy"));
    }
    rs.close();
    return risultato;
}

// Looks for the client among the records of one mandate and returns ".I", ".M", ".E" or an empty
// text. The first record that names the client on either side decides, and the search stops there.
QString SegnoCointestazione(const dao::Database &dati, const QString &mandato, std::int32_t cliente)
{
    dao::Recordset rs;
    try {
        rs = dati.openRecordset(QStringLiteral("Cointestatari"), dao::RecordsetType::Table);
    } catch (const vb::Error &) {
        // A table that cannot be opened gives a visible sign in the description instead of an
        // error that would stop the whole grid.
        return QStringLiteral(".E");
    }
    rs.setIndex(QStringLiteral("ManCli"));
    const QString codice = vb::Trim(mandato);
    // Seeking from client 0 lands on the first record at or after the start of this mandate in the
    // ManCli index. It may already belong to the next mandate, which the first check in the loop
    // catches.
    rs.seek(QStringLiteral(">="), dao::Value(mandato), dao::Value(0LL));
    QString segno;
    if (!rs.noMatch()) {
        for (; !rs.eof(); rs.moveNext()) {
            if (vb::Trim(campi::testo(rs.field(QStringLiteral("CoMandato")))) != codice) break;
            const double coCliente = campi::numero(rs.field(QStringLiteral("CoCliente")));
            const double intestato = campi::numero(rs.field(QStringLiteral("CoIntestato")));
            // A record of the client ends the search even when CoIntestato is zero, in which case
            // the sign stays empty.
            if (coCliente == cliente) {
                if (intestato > 0) segno = QStringLiteral(".I");
                break;
            }
            // Here the client appears only as the CoIntestato of someone else's record;
            // rigaMandato reacts to this sign by setting trovatoMarriage.
            if (intestato == cliente) {
                segno = QStringLiteral(".M");
                break;
            }
        }
    }
    rs.close();
    return segno;
}

// A group that is not found, a null description and a database error all give an empty text, so
// the caller cannot tell them apart.
QString DescrizioneGruppo(const dao::Database &dati, const QString &gruppo)
{
    try {
        dao::Recordset rs = dati.openRecordset(QStringLiteral("TabGruppi"), dao::RecordsetType::Table);
        rs.setIndex(QStringLiteral("primaria"));
        rs.seek(QStringLiteral("="), dao::Value(gruppo));
        QString d;
        if (!rs.noMatch()) {
            const dao::Value v = rs.field(QStringLiteral("GrpDescrizione"));
            d = v.isNull() ? QString() : v.toString();
        }
        rs.close();
        return d;
    } catch (const vb::Error &) {
        return QString();
    }
}

// Returns the slot of a mandate, taking the first empty one or adding a new one at the end. The
// caller's vectors are changed, and the index is meant for both of them.
std::size_t IndiceRateoMandato(std::vector<QString> &mandatiRateo, std::vector<std::int32_t> &movimentiRateo,
                               const QString &mandato)
{
    const QString codice = vb::Trim(mandato);
    for (std::size_t i = 0; i < mandatiRateo.size(); ++i) {
        // An empty slot is claimed as soon as it is reached, before later slots are looked at, so
        // used slots must come before the empty ones or a mandate could end up with two.
        if (mandatiRateo[i].isEmpty()) mandatiRateo[i] = codice;
        if (mandatiRateo[i] == codice) return i;
    }
    mandatiRateo.push_back(codice);
    // Keeps the two vectors the same length; the counter of the new slot starts at 0.
    movimentiRateo.resize(mandatiRateo.size(), 0);
    return mandatiRateo.size() - 1;
}

// Both texts must match exactly, letter case included. Returns -1 when the pair is absent, which
// chiudiCategoria takes as the order to create it.
int CercaSubtotale(const std::vector<SubtotaleCategoria> &subtotali, const QString &categoria,
                   const QString &gruppo)
{
    for (std::size_t i = 0; i < subtotali.size(); ++i)
        if (subtotali[i].categoria == categoria && subtotali[i].gruppo == gruppo) return static_cast<int>(i);
    return -1;
}

// Restarts the class and current sums but adds to the general ones, so it must run once per class
// in a fill; a second call for the same class would double the general totals. It also writes
// `investito` into each subtotal of the class, which later rows and TotalizzaGruppi read.
void TotalizzaClasse(std::vector<SubtotaleCategoria> &subtotali, ClasseTotale &classe, bool lordo,
                     TotaliClasseCorrente &corrente, TotaliGenerali &generali)
{
    classe.saldo = classe.investito = classe.baseAss = 0;
    corrente = TotaliClasseCorrente{};
    for (SubtotaleCategoria &st : subtotali) {
        if (st.classe != classe.classe) continue;
        classe.saldo += st.saldo;
        corrente.saldoIniziale += st.saldoIniziale;
        corrente.versatoNetto += st.versatoNetto;
        corrente.versatoLordo += st.versatoLordo;
        // Gross invested subtracts the net withdrawals, net invested the gross ones.
        const double netto = st.versatoNetto - st.prelevatoLordo + st.trasfPiuNetto + st.trasfMenoNetto;
        // Both forms are computed whatever `lordo` says, because the general totals keep both.
        // With 1000 paid in, 200 withdrawn, 100 in and -50 out the result is 1000 - 200 + 100 - 50
        // = 850.
        const double lordoInv = st.versatoLordo - st.prelevatoNetto + st.trasfPiuLordo + st.trasfMenoLordo;
        generali.investitoNetto += netto;
        generali.investitoLordo += lordoInv;
        generali.versatoLordo += st.versatoLordo;
        generali.versatoNetto += st.versatoNetto;
        if (lordo) {
            st.investito = lordoInv;
            const double trasferimenti = st.trasfPiuLordo + st.trasfMenoLordo;
            // Negative net transfers are cut to zero for each category, not for the class. If one
            // category has +100 and another -100, the base grows by 100; summing first would give
            // 0.
            classe.baseAss += st.versatoLordo + (trasferimenti > 0 ? trasferimenti : 0);
            corrente.prelevato += st.prelevatoLordo;
            corrente.trasfPiu += st.trasfPiuLordo;
            corrente.trasfMeno += st.trasfMenoLordo;
            generali.prelevato += st.prelevatoLordo;
        } else {
            st.investito = netto;
            const double trasferimenti = st.trasfPiuNetto + st.trasfMenoNetto;
            classe.baseAss += st.versatoNetto + (trasferimenti > 0 ? trasferimenti : 0);
            corrente.prelevato += st.prelevatoNetto;
            corrente.trasfPiu += st.trasfPiuNetto;
            corrente.trasfMeno += st.trasfMenoNetto;
            generali.prelevato += st.prelevatoNetto;
        }
        classe.investito += st.investito;
    }
}

// Sums the subtotals of each group, starting a new entry whenever the group differs from the
// previous subtotal. It therefore needs subtotals of one group next to each other, as the sorted
// reading produces them.
std::vector<TotaleGruppo> TotalizzaGruppi(const std::vector<SubtotaleCategoria> &subtotali, int numeroGruppi)
{
    // Entry 0 is kept for subtotals whose group is a single space, so three groups need four
    // entries and use 1 to 3.
    std::vector<TotaleGruppo> gruppi(static_cast<std::size_t>(std::max(0, numeroGruppi) + 1));
    std::size_t i = 0;
    QString corrente = QStringLiteral(" ");
    for (const SubtotaleCategoria &st : subtotali) {
        if (st.gruppo != corrente) {
            ++i;
            // Groups told apart by letter case alone sort together but count twice.
            if (i >= gruppi.size()) gruppi.resize(i + 1);
            gruppi[i] = TotaleGruppo{};
            gruppi[i].gruppo = st.gruppo;
            corrente = st.gruppo;
        }
        TotaleGruppo &g = gruppi[i];
        g.versatoNetto += st.versatoNetto;
        g.versatoLordo += st.versatoLordo;
        g.trasfPiuLordo += st.trasfPiuLordo;
        g.trasfMenoLordo += st.trasfMenoLordo;
        g.trasfPiuNetto += st.trasfPiuNetto;
        g.trasfMenoNetto += st.trasfMenoNetto;
        g.investito += st.investito;
        g.saldo += st.saldo;
    }
    return gruppi;
}

PosizioniColonne PosizioniDaCodici(const QString &codiciGriglia)
{
    PosizioniColonne p;
    const std::vector<int> codici = CodiciGriglia(codiciGriglia);
    // Walking backwards makes the leftmost column win when a code is repeated: code 2 in columns 1
    // and 4 sets 4 first and then 1.
    for (int m = static_cast<int>(codici.size()) - 1; m >= 0; --m) {
        switch (codici[static_cast<std::size_t>(m)]) {
        case 0:
            p.progressivo = m;
            break;
        case 1:
            p.mandato = m;
            break;
        case 2:
            p.descrizione = m;
            break;
        case 16:
            p.categoria = m;
            break;
        default:
            break;
        }
    }
    return p;
}

// Returns one run of equal signs per column, sized by what the column holds. Type 0 puts the
// heading of the weight figures in the mandate column; other types leave it plain. A negative
// column count gives an empty list.
std::vector<QString> RigaSeparatore(int tipo, int colonne, const PosizioniColonne &pos, int pesoIEoGen,
                                    int lenColDescrizione)
{
    std::vector<QString> celle;
    const QChar uguale = QLatin1Char('=');
    for (int m = 0; m < std::max(0, colonne); ++m) {
        if (m == pos.mandato) {
            if (tipo == 0)
                celle.push_back(pesoIEoGen != 0 ? QStringLiteral("==%saldo=================")
                                                : QStringLiteral("===%inv.================="));
            else
                celle.push_back(QString(25, uguale));
        } else if (m == pos.descrizione) {
            // The length is validated again here because callers may pass a raw setting. The line
            // is five characters wider than the column: 45 for a length of 40.
            celle.push_back(QString(LenColDescrizioneValida(lenColDescrizione) + 5, uguale));
        } else if (m == pos.progressivo) {
            celle.push_back(QString(5, uguale));
        } else if (m == pos.categoria) {
            celle.push_back(QString(45, uguale));
        } else {
            celle.push_back(QString(20, uguale));
        }
    }
    return celle;
}

// Entry point for a fill. A vb::Error raised while building or reading becomes a message in a
// fresh result, so no half-filled rows reach the caller; other kinds of exception pass through.
RisultatoGriglia RiempiGriglia(const OpzioniGriglia &o)
{
    try {
        Riempimento r(o);
        return r.esegui();
    } catch (const vb::Error &e) {
        RisultatoGriglia vuoto;
        vuoto.errore =
            QStringLiteral("ERRORE IN LETTURA DELLA SITUAZIONE\n%1: %2").arg(e.number()).arg(e.text());
        return vuoto;
    }
}

} // namespace nivaro
