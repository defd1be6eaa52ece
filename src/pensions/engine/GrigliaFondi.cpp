/*
 * Builds the rows of the pension situation grid from valued mandates, and reads those mandates
 * from the work database in the order the grid needs. One pass writes a heading for each category,
 * its mandates with their partial payout rows, and a percentage row, while the sums gather in a
 * Categoria. The closed categories are kept and then regrouped by total code for the totals at the
 * bottom. Category changes are found by comparing neighbouring rows, so the rows must arrive with
 * each category's mandates together. Cells are filled by column code, so the same steps serve
 * whatever layout is in use.
 */
#include "pensions/engine/GrigliaFondi.h"
#include "common/SubRoutines.h"
#include "data/LettoriCampi.h"
#include "platform/dao/Recordset.h"
#include "platform/vb/Format.h"

#include <algorithm>
#include <cmath>

namespace nivaro
{

namespace
{

const QString kUguali = QString(40, QLatin1Char('='));

QString perc(double v)
{
    return vb::Format(v, QStringLiteral("#0.00"));
}

double arrotonda2(double v)
{
    return vb::FormatRound(v, 2);
}

// % ASS: on the invested capital when asked and the plus/minus stays below the threshold,
// otherwise on the payments; nothing on a base of 0.
double BaseAss(const OpzioniGrigliaFondi &o, double plusMinus, double investito, double versato)
{
    // The base may come back as 0 or negative; callers test for 0 before dividing and divide by
    // its absolute value.
    if (o.percAss == QLatin1Char('I') && !SuperaSoglia(plusMinus, investito, o.percMax)) return investito;
    return versato;
}

// The running sums of one category. `effettivo` grows with the mandate rows, while `investito`
// stays 0 until totali() works it out from the payments and withdrawals.
struct Categoria {
    QString codice;
    QString totale;
    double vLordo = 0, vNetto = 0, tLordP = 0, tLordN = 0, tNettP = 0, tNettN = 0, pLordo = 0, pNetto = 0;
    double saldo = 0, saldoIniziale = 0, effettivo = 0;
    double investito = 0;

    double primo(bool lordo) const { return lordo ? vLordo : vNetto; }
    // In both the tLord and the tNett pair the P field goes with the gross view and the N field
    // with the net one; the pair itself separates subsequent from additional payments.
    double succ(bool lordo) const { return lordo ? tLordP : tLordN; }
    double agg(bool lordo) const { return lordo ? tNettP : tNettN; }
    double prelievi(bool lordo) const { return lordo ? pLordo : pNetto; }
    double versato(bool lordo) const { return primo(lordo) + succ(lordo) + agg(lordo); }
};

// Good for a single run: the counter, categories and groups only grow and are not reset. The
// options are held by reference, so they must outlive the builder.
class Costruttore
{
  public:
    Costruttore(const OpzioniGrigliaFondi &o) : m_o(o) {}
    GrigliaFondi esegui(const std::vector<RigaValutazioneFondo> &righe);

  private:
    RigaGrigliaFondi nuova(TipoRigaFondi tipo, const QString &mandato = QString()) const
    {
        RigaGrigliaFondi r;
        r.tipo = tipo;
        // One cell for each layout code plus a last one for the mandate code: 24 codes give 25
        // cells. Even an empty layout leaves one cell, so back() and cell 0 exist.
        r.celle = QStringList(int(m_o.codici.size()) + 1, QString());
        r.celle.back() = mandato;
        r.mandato = mandato;
        return r;
    }
    void poni(RigaGrigliaFondi &r, int codice, const QString &testo) const
    {
        // The loop does not stop at the first match, so a code repeated in the layout is filled in
        // each of its columns, and a code that is absent writes nothing.
        for (std::size_t i = 0; i < m_o.codici.size(); ++i)
            if (m_o.codici[i] == codice) r.celle[int(i)] = testo;
    }
    QString importo(double v) const { return FormattaImporto(v, 0, m_o.valuta); }
    void aggiungi(RigaGrigliaFondi r) { m_g.righe.push_back(std::move(r)); }

    void rigaMandato(const RigaValutazioneFondo &f, double indice, double saldo, const DatiBaseFondo &base);
    void righeRenditaCapitale(const RigaValutazioneFondo &f, const DatiBaseFondo &base);
    void rigaPercentuale(const Categoria &c);
    void separatore();
    void totali();

    const OpzioniGrigliaFondi &m_o;
    GrigliaFondi m_g;
    std::vector<Categoria> m_categorie;
    std::vector<QString> m_gruppi;
    int m_progressivo = 0;
};

void Costruttore::rigaMandato(const RigaValutazioneFondo &f, double indice, double saldo,
                              const DatiBaseFondo &base)
{
    const bool lordo = m_o.lordo;
    const double plusMinus = saldo - f.effettivo;
    const double versato = lordo ? f.vLordo + f.tLordP + f.tNettP : f.vNetto + f.tLordN + f.tNettN;
    const double baseAss = BaseAss(m_o, plusMinus, f.effettivo, versato);
    // An index of exactly 1 means the balance was not worked out from quotes (see esegui), so the
    // quote and index columns show dashes.
    const bool indiceUno = indice == 1;
    RigaGrigliaFondi r = nuova(TipoRigaFondi::Mandato, f.mandato);
    r.saldo = saldo;
    r.plusMinus = plusMinus;
    for (const int codice : m_o.codici) {
        QString t;
        switch (codice) {
        case 0:
            t = AllineaDestra(m_progressivo, 2);
            break;
        case 1:
            // The asterisk marks a mandate with notes. It belongs to the displayed text only: the
            // plain code stays in the row's last cell and in `mandato`, which are the ones to use
            // for lookups.
            t = f.mandato + (base.note.trimmed().isEmpty() ? QString() : QStringLiteral("*"));
            break;
        case 2:
            t = f.prodottoCod + QStringLiteral("-") + f.prodottoDes;
            break;
        case 3:
            t = importo(lordo ? f.vLordo : f.vNetto);
            break;
        case 4:
            t = importo(lordo ? f.tLordP : f.tLordN);
            break;
        case 5:
            t = importo(lordo ? f.tNettP : f.tNettN);
            break;
        case 6:
            t = importo(lordo ? f.pLordo : f.pNetto);
            break;
        case 7:
            t = importo(f.effettivo);
            break;
        case 8:
            t = importo(plusMinus);
            break;
        case 9:
            t = importo(saldo);
            break;
        case 10:
            t = base.percorso;
            break;
        case 11:
            t = base.frazionamento;
            break;
        case 12:
            // Tested before the zero quotes, so a fund with index 1 shows dashes even when it
            // holds no quotes.
            if (indiceUno)
                t = AllineaDestra(QStringLiteral("--"), 10);
            else if (f.quote == 0)
                t = AllineaDestra(QStringLiteral("0"), 10);
            else
                t = AllineaDestra(vb::Format(f.quote, QStringLiteral("#,###,###,##0.000")), 14);
            break;
        case 13:
            t = indiceUno
                    ? AllineaDestra(QStringLiteral("--"), 10)
                    : AllineaDestra(vb::Format(ConvertiValuta(indice, m_o.valuta), m_o.formatoImporto), 10);
            break;
        case 14:
            // A plus/minus of -50 on a base of 1000 gives -5.00. The absolute value keeps the sign
            // of the result that of the plus/minus: 50 on a base of -200 gives 25.00.
            if (baseAss != 0) t = AllineaDestra(perc(plusMinus * 100 / std::abs(baseAss)), 7);
            break;
        case 15:
            t = base.sito;
            break;
        case 16:
            t = base.utente;
            break;
        // The password is kept for the adviser, never shown on screen.
        case 17:
            t = base.password.trimmed().isEmpty() ? QString() : kMascheraPassword;
            break;
        case 18:
            t = f.categoria;
            break;
        case 19:
            t = f.gruppo;
            break;
        case 20:
            t = importo(f.saldoIniziale);
            break;
        case 21:
            t = m_o.dataInizio ? m_o.dataInizio(f.mandato) : QString();
            break;
        case 22:
            // Index 0 is the annuity for TOTALE and index 4 its capital; the fractions get rows of
            // their own from righeRenditaCapitale.
            t = importo(base.importi[0]);
            break;
        case 23:
            t = importo(base.importi[4]);
            break;
        default:
            break;
        }
        poni(r, codice, t);
    }
    aggiungi(std::move(r));
}

void Costruttore::righeRenditaCapitale(const RigaValutazioneFondo &f, const DatiBaseFondo &base)
{
    static const char *const frazioni[] = {"1/3", "1/2", "2/3"};
    // k is the place of the annuity and k + 4 that of the matching capital: for k = 2 the label is
    // 1/2 and the amounts are importi[2] and importi[6].
    for (std::size_t k = 1; k <= 3; ++k) {
        const double rendita = base.importi[k];
        const double capitale = base.importi[k + 4];
        // One amount above 0 is enough for a row, and the other is then written as it is; a
        // fraction with neither has no row.
        if (!(rendita > 0 || capitale > 0)) continue;
        RigaGrigliaFondi r = nuova(TipoRigaFondi::RenditaCapitale, f.mandato);
        poni(r, 2, QString(13, QLatin1Char(' ')) + QLatin1String(frazioni[k - 1]));
        poni(r, 22, importo(rendita));
        poni(r, 23, importo(capitale));
        aggiungi(std::move(r));
    }
}

void Costruttore::rigaPercentuale(const Categoria &c)
{
    auto quota = [&](double v) {
        // The total balance comes with the options, because this row is written while later
        // categories are still unread. A total of 0 gives 0% instead of a division by zero.
        const double p = m_o.totSaldo != 0 ? arrotonda2(v * 100 / m_o.totSaldo) : 0;
        return AllineaDestra(vb::CStr(p), 6) + QStringLiteral("%");
    };
    RigaGrigliaFondi r = nuova(TipoRigaFondi::Percentuale);
    poni(r, 2, quota(c.effettivo) + QString(16, QLatin1Char(' ')) + quota(c.saldo));
    aggiungi(std::move(r));
}

void Costruttore::separatore()
{
    RigaGrigliaFondi r = nuova(TipoRigaFondi::Separatore);
    for (QString &c : r.celle)
        c = kUguali;
    // Placed after the fill, which would otherwise overwrite it. The label names the weight that
    // totali() puts in this column for the rows below.
    poni(r, 1, (m_o.pesoSuSaldo ? QStringLiteral("==%saldo") : QStringLiteral("===%inv.")) + kUguali);
    aggiungi(std::move(r));
}

// For each total group the categories are scanned twice: first to sum the group, then to write
// their rows, because the weights need the finished sums. Groups follow the order in which esegui
// first met them.
void Costruttore::totali()
{
    const bool lordo = m_o.lordo;
    const bool piuGruppi = m_gruppi.size() >= 2;
    double sommaInvestito = 0, sommaSaldo = 0, sommaVersato = 0;
    for (std::size_t g = 0; g < m_gruppi.size(); ++g) {
        if (g > 0) {
            RigaGrigliaFondi vuota = nuova(TipoRigaFondi::Vuota);
            vuota.celle[0] = QStringLiteral(" ");
            aggiungi(std::move(vuota));
        }
        const QString &codice = m_gruppi[g];
        double grpSaldo = 0, grpInvestito = 0, grpVersato = 0, primoLordo = 0, primoNetto = 0, prelievi = 0;
        double investitoLordo = 0, investitoNetto = 0, succ = 0, agg = 0, saldoIniziale = 0;
        // Taken by reference because the invested capital worked out here is stored in the
        // category and read again by the second loop and by BaseAss.
        for (Categoria &c : m_categorie) {
            if (c.totale != codice) continue;
            grpSaldo += c.saldo;
            primoNetto += c.vNetto;
            primoLordo += c.vLordo;
            investitoLordo += c.vLordo + c.tLordP + c.tNettP - c.pNetto;
            investitoNetto += c.vNetto + c.tLordN + c.tNettN - c.pLordo;
            c.investito =
                lordo ? c.vLordo + c.tLordP + c.tNettP - c.pNetto : c.vNetto + c.tLordN + c.tNettN - c.pLordo;
            grpVersato += c.versato(lordo);
            prelievi += c.prelievi(lordo);
            grpInvestito += c.investito;
            succ += c.succ(lordo);
            agg += c.agg(lordo);
            saldoIniziale += c.saldoIniziale;
        }
        double totPlusMinus = 0;
        for (const Categoria &c : m_categorie) {
            if (c.totale != codice) continue;
            const double plusMinus = c.saldo - c.investito;
            totPlusMinus += plusMinus;
            RigaGrigliaFondi r = nuova(TipoRigaFondi::CategoriaTotale);
            QString peso;
            // On the balance the weight is a share of the whole situation: 250 of 1000 gives
            // 25.00%. On the invested capital it is a share of this group only, and the cell stays
            // blank when the group has none invested.
            if (m_o.pesoSuSaldo)
                peso = m_o.totSaldo != 0
                           ? AllineaDestra(perc(c.saldo * 100 / m_o.totSaldo), 8) + QStringLiteral("%")
                           : AllineaDestra(QStringLiteral("0%"), 8);
            else if (grpInvestito != 0)
                peso = AllineaDestra(perc(c.investito * 100 / grpInvestito), 8) + QStringLiteral("%");
            poni(r, 1, peso);
            // Padded or cut to exactly 22 characters so that the percentages after it line up.
            // That percentage is the category's share of its group's balance: 500 of 2000 gives
            // 25%.
            QString nome = c.codice.leftJustified(22, QLatin1Char(' '), true) + QStringLiteral(" ");
            if (grpSaldo != 0)
                nome +=
                    AllineaDestra(vb::CStr(arrotonda2(c.saldo * 100 / grpSaldo)), 6) + QStringLiteral("%");
            poni(r, 2, nome);
            poni(r, 3, importo(c.primo(lordo)));
            poni(r, 4, importo(c.succ(lordo)));
            poni(r, 5, importo(c.agg(lordo)));
            poni(r, 6, importo(c.prelievi(lordo)));
            poni(r, 7, importo(c.investito));
            poni(r, 8, importo(plusMinus));
            poni(r, 9, importo(c.saldo));
            const double base = BaseAss(m_o, plusMinus, c.investito, c.versato(lordo));
            if (base != 0) poni(r, 14, AllineaDestra(perc(plusMinus * 100 / std::abs(base)), 7));
            poni(r, 20, importo(c.saldoIniziale));
            aggiungi(std::move(r));
        }
        RigaGrigliaFondi r = nuova(TipoRigaFondi::Gruppo);
        // The group's code is named only when there are several groups to tell apart.
        poni(r, 2,
             piuGruppi ? QStringLiteral("      Totali generali (") + codice + QStringLiteral(")")
                       : QStringLiteral("         Totali generali"));
        poni(r, 3, importo(lordo ? primoLordo : primoNetto));
        // Each group shows its own subsequent and additional payments and opening balance.
        poni(r, 4, importo(succ));
        poni(r, 5, importo(agg));
        poni(r, 6, importo(prelievi));
        poni(r, 7, importo(grpInvestito));
        poni(r, 8, importo(totPlusMinus));
        poni(r, 9, importo(grpSaldo));
        const double base = BaseAss(m_o, totPlusMinus, grpInvestito, grpVersato);
        const double grpPercAss = base != 0 ? arrotonda2(totPlusMinus * 100 / std::abs(base)) : 0;
        // The test is on the rounded figure, so 0.004 becomes 0 and leaves the cell blank.
        if (grpPercAss != 0) poni(r, 14, AllineaDestra(vb::CStr(grpPercAss), 7));
        poni(r, 20, importo(saldoIniziale));
        aggiungi(std::move(r));

        m_g.totPrimoVersLordo = primoLordo;
        m_g.totPrimoVersNetto = primoNetto;
        m_g.totPrelievi = prelievi;
        m_g.totInvestitoLordo = investitoLordo;
        m_g.totInvestitoNetto = investitoNetto;
        sommaInvestito += grpInvestito;
        sommaSaldo += grpSaldo;
        sommaVersato += grpVersato;
    }
    m_g.gruppi = int(m_gruppi.size());
    // With a single group its own row is already the grand total, so the closing rows would only
    // repeat it.
    if (!piuGruppi) return;

    // Built here and not through separatore(), which would put the weight label in the position
    // column.
    RigaGrigliaFondi uguali = nuova(TipoRigaFondi::Separatore);
    for (QString &c : uguali.celle)
        c = kUguali;
    aggiungi(std::move(uguali));
    RigaGrigliaFondi r = nuova(TipoRigaFondi::Totale);
    // Worked out from the sums over the groups, so it agrees with the two amounts shown on either
    // side of it.
    const double plusMinus = sommaSaldo - sommaInvestito;
    poni(r, 2, QStringLiteral("                 T O T A L I"));
    poni(r, 7, importo(sommaInvestito));
    poni(r, 8, importo(plusMinus));
    poni(r, 9, importo(sommaSaldo));
    const double base = BaseAss(m_o, plusMinus, sommaInvestito, sommaVersato);
    const double percTotale = base != 0 ? arrotonda2(plusMinus * 100 / std::abs(base)) : 0;
    if (percTotale != 0) poni(r, 14, AllineaDestra(vb::CStr(percTotale), 7));
    // The opening balance is taken from the options, unlike the other amounts of this row, which
    // are summed over the groups.
    poni(r, 20, importo(m_o.totSaldoIniziale));
    aggiungi(std::move(r));
}

GrigliaFondi Costruttore::esegui(const std::vector<RigaValutazioneFondo> &righe)
{
    // Without this return the closing steps below would store an empty category and write
    // separator and total rows for no mandates.
    if (righe.empty()) return m_g;
    QString mandatoCaricato;
    bool caricato = false;
    DatiBaseFondo base;
    Categoria corrente;
    bool inCategoria = false;
    // Runs when the category changes and once more after the last row. It must come before
    // `corrente` is reset, since it writes the percentage row from those sums and keeps a copy for
    // totali().
    auto chiudiCategoria = [&] {
        rigaPercentuale(corrente);
        m_g.totVersSuccLordo += corrente.tLordP;
        m_g.totVersSuccNetto += corrente.tLordN;
        m_g.totVersAggLordo += corrente.tNettP;
        m_g.totVersAggNetto += corrente.tNettN;
        // A blank total-group code is a group of its own, like any other.
        if (std::find(m_gruppi.begin(), m_gruppi.end(), corrente.totale) == m_gruppi.end())
            m_gruppi.push_back(corrente.totale);
        m_categorie.push_back(corrente);
    };
    for (const RigaValutazioneFondo &f : righe) {
        // The flag is needed for a first row whose category is blank: it would equal the empty
        // initial code and get no heading.
        if (!inCategoria || f.categoria != corrente.codice) {
            if (inCategoria) chiudiCategoria();
            RigaGrigliaFondi intestazione = nuova(TipoRigaFondi::Categoria);
            poni(intestazione, 2, f.categoria);
            aggiungi(std::move(intestazione));
            corrente = Categoria{};
            corrente.codice = f.categoria;
            inCategoria = true;
        }
        ++m_progressivo;
        // Without an index function each fund counts as index 1, and its balance is the effective
        // investment plus rNetto.
        const double indice = m_o.indice ? m_o.indice(f.prodottoCod) : 1;
        // Only the product is rounded, before rNetto is added: 100.5 quotes at 12.345 make
        // 1240.6725, rounded to 1240.67, and an rNetto of 10 gives 1250.67.
        const double saldo = f.rNetto + (indice == 1 ? f.effettivo : arrotonda2(f.quote * indice));
        const QString totale = f.totale.trimmed();
        // Only the first character groups the totals, so "AB" and "AC" fall together under "A".
        // Each row sets it again, so the last row of the category decides.
        corrente.totale = totale.isEmpty() ? QStringLiteral(" ") : totale.left(1);
        corrente.vLordo += f.vLordo;
        corrente.vNetto += f.vNetto;
        corrente.tLordP += f.tLordP;
        corrente.tLordN += f.tLordN;
        corrente.tNettP += f.tNettP;
        corrente.tNettN += f.tNettN;
        corrente.pLordo += f.pLordo;
        corrente.pNetto += f.pNetto;
        corrente.saldoIniziale += f.saldoIniziale;
        corrente.effettivo += f.effettivo;
        corrente.saldo += saldo;
        // Consecutive rows of one mandate share a single read of the base data. The flag makes the
        // first row load it even when its mandate code is empty.
        if (!caricato || f.mandato != mandatoCaricato) {
            mandatoCaricato = f.mandato;
            caricato = true;
            base = m_o.datiBase ? m_o.datiBase(f.mandato) : DatiBaseFondo{};
        }
        rigaMandato(f, indice, saldo, base);
        righeRenditaCapitale(f, base);
    }
    // No further row announces the end of the last category, so it is closed here, before totali()
    // reads the stored categories.
    chiudiCategoria();
    separatore();
    totali();
    return m_g;
}

} // namespace

GrigliaFondi CostruisciGrigliaFondi(const std::vector<RigaValutazioneFondo> &righe,
                                    const OpzioniGrigliaFondi &o)
{
    return Costruttore(o).esegui(righe);
}

std::vector<RigaValutazioneFondo> LeggiRigheFondi(const dao::Database &work)
{
    std::vector<RigaValutazioneFondo> righe;
    // The inner join leaves out movements whose category is not in TabCategorie. The order keeps a
    // category's rows together within each FinGruppo, as the category breaks in esegui require,
    // and the rows of a mandate next to each other.
    dao::Recordset rs = work.openRecordset(
        QStringLiteral(
            "SELECT MovimentiFinti.*, TabCategorie.Totale FROM MovimentiFinti INNER JOIN TabCategorie "
            "ON MovimentiFinti.FinCategoria = TabCategorie.Codice "
            "ORDER BY MovimentiFinti.FinGruppo, MovimentiFinti.FinCategoria, MovimentiFinti.FinMandato"),
        dao::RecordsetType::Snapshot);
    // Fields are fetched by name, so the column order behind the asterisk in the query does not
    // matter.
    auto t = [&](const char *nome) { return campi::testo(rs.field(QString::fromLatin1(nome))); };
    auto n = [&](const char *nome) { return campi::numero(rs.field(QString::fromLatin1(nome))); };
    for (; !rs.eof(); rs.moveNext()) {
        RigaValutazioneFondo f;
        f.mandato = t("FinMandato");
        f.categoria = t("FinCategoria");
        f.gruppo = t("FinGruppo");
        f.prodottoCod = t("FinProdottoCod");
        f.prodottoDes = t("FinProdottoDes");
        f.totale = t("Totale").left(1);
        f.rNetto = n("FinRNetto");
        f.effettivo = n("FinEffett");
        f.quote = n("FinQuote");
        f.saldoIniziale = n("FinSaldoI");
        f.vLordo = n("FinVLordo");
        f.vNetto = n("FinVNetto");
        f.tLordP = n("FinTLordP");
        f.tLordN = n("FinTLordN");
        f.tNettP = n("FinTNettP");
        f.tNettN = n("FinTNettN");
        f.pLordo = n("FinPLordo");
        f.pNetto = n("FinPNetto");
        righe.push_back(std::move(f));
    }
    rs.close();
    return righe;
}

} // namespace nivaro
