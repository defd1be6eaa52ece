/*
 * Turns a client's movements into his holdings, initial against current, and into the texts the
 * grid shows. LeggiMovimentiPatrimonio reads the movements sorted so that those of one mandate
 * stand together; CalcolaPatrimonio relies on that order to build one row per mandate in a single
 * pass, then works out the shares once the totals are known. Prices and rates come through the
 * functions in FontiPatrimonio, so the computation itself opens no table. CellePatrimonio formats
 * a finished row, in the column order shared by the captions and the widths.
 */
#include "personalisation/engine/PatrimonioCliente.h"

#include "common/SubRoutines.h"
#include "data/FiltroCliente.h"
#include "data/LettoriCampi.h"
#include "data/TabelleMovimento.h"
#include "platform/vb/Format.h"
#include "platform/vb/Strings.h"

#include <cmath>

namespace nivaro
{

namespace
{

// Stands for the mandate after the last movement, so that the change of mandate closes the last
// row too.
const QString kFine = QStringLiteral("fine");
const QString kSenzaIndice = QStringLiteral("      --");

double Arrotonda(double valore, int decimali)
{
    const double f = std::pow(10.0, decimali);
    return std::round(valore * f) / f;
}

// The amount is rounded to whole units but the total is not: 333.40 of 1000 gives 33.3, not 33.34.
// The shares of a column therefore need not add up to exactly 100.
double Quota(double importo, double totale)
{
    // No share of a total of 0: every amount listed is 0 too.
    if (totale == 0) return 0;
    return ImportoIntero(importo) * 100 / totale;
}

} // namespace

std::vector<MovimentoPatrimonio> LeggiMovimentiPatrimonio(const dao::Database &work,
                                                          const QString &tabMovTemp, std::int32_t cliente)
{
    // A table name cannot be bound as a query parameter, so it goes through this call before it is
    // put into the SQL text.
    const QString t = TabellaLavoroAmmessa(tabMovTemp);
    QString sql =
        QStringLiteral("SELECT %1.MovMandato, %1.MovImporto, %1.MovIndice, %1.MovQuote, %1.MovSpese, "
                       "%1.MovCommissioni, TabCausali.Segno, TabProdotti.Codice, TabProdotti.Descrizione, "
                       "TabProdotti.Gruppo, TabProdotti.Moneta FROM %1 INNER JOIN Mandati ON "
                       "Mandati.ManMandato = %1.MovMandato INNER JOIN TabCausali ON TabCausali.Codice = "
                       "%1.MovCausale INNER JOIN TabProdotti ON TabProdotti.Codice = Mandati.ManProdotto "
                       "WHERE ")
            .arg(t);
    // Any holder row of the client ties the mandate to him, and each movement counts once however
    // many of his rows the mandate has.
    const Condizione delCliente =
        FiltroCliente(cliente).conMarriage(true).mandatiDelCliente(t + QStringLiteral(".MovMandato"));
    // CalcolaPatrimonio needs this order: a mandate's movements must be adjacent, and its earliest
    // one must come first because it supplies the initial figures. The arg call applies to the
    // ORDER BY text alone, so the client condition is appended untouched.
    sql += delCliente.sql + QStringLiteral(" ORDER BY TabProdotti.Gruppo, %1.MovMandato, %1.MovData").arg(t);
    dao::Recordset rs = work.openRecordset(sql, dao::RecordsetType::Snapshot, delCliente.params);
    std::vector<MovimentoPatrimonio> v;
    for (; !rs.eof(); rs.moveNext()) {
        MovimentoPatrimonio m;
        m.mandato = campi::testo(rs[0]);
        m.importo = campi::diretto(rs[1]);
        m.indice = campi::diretto(rs[2]);
        // A null stays an empty optional, which the computation tells apart from a movement of 0
        // units.
        if (!rs[3].isNull()) m.quote = campi::diretto(rs[3]);
        m.spese = campi::diretto(rs[4]);
        m.commissioni = campi::diretto(rs[5]);
        m.segno = campi::testo(rs[6]);
        m.codice = campi::testo(rs[7]);
        m.descrizione = campi::testo(rs[8]);
        m.gruppo = campi::testo(rs[9]);
        m.moneta = campi::testo(rs[10]);
        v.push_back(std::move(m));
    }
    rs.close();
    return v;
}

double ImportoIntero(double importo)
{
    return std::round(importo);
}

Patrimonio CalcolaPatrimonio(const std::vector<MovimentoPatrimonio> &movimenti, const FontiPatrimonio &fonti)
{
    Patrimonio p;
    p.movimentiTrovati = !movimenti.empty();
    if (movimenti.empty()) return p;

    QString precedente;
    RigaPatrimonio riga;
    QString moneta;
    double quote = 0;
    // One pass more than there are movements: on the last, m is null and the pass only closes the
    // open row, leaving the loop before m is read.
    for (std::size_t i = 0; i <= movimenti.size(); ++i) {
        const MovimentoPatrimonio *m = i < movimenti.size() ? &movimenti[i] : nullptr;
        const QString mandato = m ? m->mandato : kFine;
        if (mandato != precedente) {
            if (!precedente.isEmpty()) {
                // Rounding first clears what is left by adding and subtracting fractions: a
                // remainder of 0.0004 units becomes 0 and the mandate, fully sold, gets no row.
                // Its prg is not used up either, so the numbers stay consecutive.
                quote = Arrotonda(quote, 3);
                if (quote > 0) {
                    riga.prg = int(p.righe.size()) + 1;
                    riga.quoteAttuali = quote;
                    p.totIniziale += riga.importoIniziale;
                    double attuale = quote * riga.indiceAttuale;
                    // The rate is in units per euro, hence the division: 1100 at 1.1 gives 1000.
                    // The check on the rate keeps a 0 from being a divisor.
                    if (moneta != fonti.codEuro && fonti.cambioOggi) {
                        const double cambio = fonti.cambioOggi(moneta);
                        if (cambio > 0) attuale /= cambio;
                    }
                    riga.importoAttuale = attuale;
                    // The total adds amounts already rounded to cents, while the row keeps the
                    // unrounded amount.
                    p.totAttuale += Arrotonda(attuale, 2);
                    p.righe.push_back(riga);
                }
            }
            if (!m) break;
            riga = RigaPatrimonio{};
            riga.mandato = m->mandato;
            riga.codice = m->codice;
            riga.descrizione = m->descrizione;
            riga.gruppo = m->gruppo.left(1);
            riga.indiceIniziale = m->indice;
            // The initial figures come from the mandate's first movement alone, net of its
            // charges; later ones change only the units and the invested total.
            riga.importoIniziale = m->importo - m->spese - m->commissioni;
            riga.quoteIniziali = m->quote.value_or(0);
            riga.indiceAttuale = fonti.indiceOggi ? fonti.indiceOggi(m->codice) : 0;
            moneta = m->moneta;
            precedente = mandato;
            quote = 0;
        }
        if (m->quote) {
            if (m->segno == QLatin1String("+"))
                quote += *m->quote;
            else if (m->segno == QLatin1String("-"))
                quote -= *m->quote;
        }
        // This runs for every movement, also on mandates that end without a row, so the gain
        // against the current total includes what closed mandates brought. Charges lower the
        // invested total both ways: 1000 paid in with 10 of charges adds 990, 500 taken out with 5
        // takes off 505.
        if (m->segno == QLatin1String("+"))
            p.totInvestito += m->importo - m->spese - m->commissioni;
        else
            p.totInvestito -= m->importo + m->spese + m->commissioni;
    }
    // The shares need a second pass because both totals are complete only after the last mandate
    // is closed.
    for (RigaPatrimonio &r : p.righe) {
        r.quotaIniziale = Quota(r.importoIniziale, p.totIniziale);
        r.quotaAttuale = Quota(r.importoAttuale, p.totAttuale);
    }
    return p;
}

QString FormatoTotale(double importo)
{
    return vb::Format(importo, QStringLiteral("###,###,###,###"));
}

std::array<QString, 12> CellePatrimonio(const RigaPatrimonio &r, const QString &formatoImporto)
{
    const QString unita = QStringLiteral("#,###,###,##0.000");
    const bool senza = r.senzaIndice();
    std::array<QString, 12> c;
    c[0] = AllineaDestra(QString::number(r.prg), 3);
    c[1] = r.mandato;
    c[2] = r.gruppo;
    // The description is cut or padded to 22 characters, so its part of the cell has one width on
    // every row.
    c[3] = r.codice + QLatin1Char('-') + r.descrizione.left(22).leftJustified(22, QLatin1Char(' '));
    c[4] = AllineaDestra(vb::Format(r.quotaIniziale, QStringLiteral("#0.000")), 7);
    c[5] = AllineaDestra(vb::Format(r.quotaAttuale, QStringLiteral("#0.000")), 7);
    c[6] = AllineaDestra(FormatoTotale(r.importoIniziale), 14);
    c[7] = senza ? kSenzaIndice : AllineaDestra(vb::Format(r.quoteIniziali, unita), 13);
    c[8] = AllineaDestra(FormatoTotale(r.importoAttuale), 14);
    c[9] = senza ? kSenzaIndice : AllineaDestra(vb::Format(r.quoteAttuali, unita), 13);
    c[10] = senza ? kSenzaIndice : AllineaDestra(vb::Format(r.indiceIniziale, formatoImporto), 14);
    c[11] = senza ? kSenzaIndice : AllineaDestra(vb::Format(r.indiceAttuale, formatoImporto), 14);
    return c;
}

// The captions follow the cell order of CellePatrimonio, as do the widths below: a column moved in
// one must be moved in all three. The array is built on the first call and lasts until the program
// ends, so the reference may be kept.
const std::array<QString, 12> &TitoliPatrimonio()
{
    static const std::array<QString, 12> t{QStringLiteral("PRG"),
                                           QStringLiteral(" MANDATO "),
                                           QStringLiteral("GP"),
                                           QStringLiteral("       PRODOTTO"),
                                           QStringLiteral(" % INIZ"),
                                           QStringLiteral(" % ATT."),
                                           QStringLiteral(" IMPORTO INIZ"),
                                           QStringLiteral(" QUOTE INIZ."),
                                           QStringLiteral(" IMPORTO ATT."),
                                           QStringLiteral(" QUOTE ATT."),
                                           QStringLiteral(" INDICE INIZ"),
                                           QStringLiteral(" INDICE ATT.")};
    return t;
}

const std::array<int, 12> &LarghezzePatrimonio()
{
    static const std::array<int, 12> l{360, 1000, 260, 3000, 800, 800, 1520, 1400, 1520, 1400, 1400, 1400};
    return l;
}

} // namespace nivaro
