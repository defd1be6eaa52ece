/*
 * Adds movements into running totals, divides those into a cost per unit and lists the mandates
 * whose cost falls in a band. ElencoCostoMedio drives the work: it reads one recordset sorted by
 * client name and mandate, feeds each record to AggiungiMovimento, and closes the group when the
 * name or mandate changes. Closing asks CalcolaCostoMedio for the cost and builds a row if the
 * band holds it. The grouping depends on the sort, since only the current group's key is kept. The
 * two readers of typed numbers stand apart from that path.
 */
#include "analyses/engine/CostoMedio.h"

#include "data/TabelleMovimento.h"
#include "platform/vb/Format.h"
#include "platform/vb/Numbers.h"

#include <cmath>

namespace nivaro
{

namespace
{

// Matches a type of exactly one character, so an empty or longer type belongs to no list.
bool tipoIn(const QString &tipo, const char *tipi)
{
    return tipo.size() == 1 && QByteArray(tipi).contains(char(tipo.front().toLatin1()));
}

QString destra(const QString &testo, int larghezza)
{
    return testo.rightJustified(larghezza, QLatin1Char(' '));
}

// The figure an amount cell shows: in the display currency, to its decimals.
double importoMostrato(double importo, const ImpostazioniValuta &valuta)
{
    if (importo == 0) return 0;
    // Two decimals when the base currency is the euro, none otherwise: a converted 1234.56 then
    // shows as 1235.
    return vb::FormatRound(ConvertiValuta(vb::Variant(importo), valuta),
                           valuta.codBase == valuta.codEuro ? 2 : 0);
}

} // namespace

void AggiungiMovimento(TotaliCostoMedio &t, const MovimentoCostoMedio &m)
{
    // An amount of 1000 with expenses of 10 and commissions of 5 is 985 net.
    const double netto = m.importo - m.spese - m.commissioni;
    if (m.segno == QStringLiteral("+")) {
        // A plus movement of another type adds units but no money.
        if (tipoIn(m.tipo, "TVS")) {
            t.investitoLordo += m.importo;
            t.investitoNetto += netto;
            t.versatoLordo += m.importo;
            t.versatoNetto += netto;
        }
        t.quote += m.quote;
        t.quoteAcquistate += m.quote;
    } else if (m.segno == QStringLiteral("-")) {
        // A minus movement leaves the paid-in sums and the units bought alone, so the cost with
        // movPosizione does not change when units go out.
        if (tipoIn(m.tipo, "PTS")) {
            t.investitoLordo -= m.importo;
            t.investitoNetto -= netto;
        }
        t.quote -= m.quote;
    }
}

TotaliCostoMedio SommaMovimenti(std::span<const MovimentoCostoMedio> movimenti)
{
    TotaliCostoMedio t;
    for (const MovimentoCostoMedio &m : movimenti)
        AggiungiMovimento(t, m);
    return t;
}

std::optional<double> CalcolaCostoMedio(const TotaliCostoMedio &t, bool lordo, bool movPosizione)
{
    // Rounding comes before the test, so a residue such as 0.0004 units counts as nothing held.
    const double quote = vb::FormatRound(t.quote, 3);
    if (quote <= 0) return std::nullopt;
    double costo = 0;
    if (movPosizione) {
        // No unit bought leaves the cost undefined: the mandate is not listed.
        if (t.quoteAcquistate == 0) return std::nullopt;
        // With 1000 paid in for 100 units and 40 of them gone since, the cost stays 10; the other
        // branch divides what is still invested by the 60 left.
        costo = (lordo ? t.versatoLordo : t.versatoNetto) / t.quoteAcquistate;
    } else {
        costo = (lordo ? t.investitoLordo : t.investitoNetto) / quote;
    }
    return costo < 0 ? 0 : costo;
}

BandaCosto CalcolaBanda(double riferimento, double scostamento, bool percento)
{
    const double s = percento ? riferimento * scostamento / 100 : scostamento;
    // The band extends to one side only, following the sign of the deviation: 50 with 5 gives 50
    // to 55, 50 with -5 gives 45 to 50.
    return {std::min(riferimento, riferimento + s), std::max(riferimento, riferimento + s)};
}

std::vector<RigaCostoMedio> ElencoCostoMedio(const RichiestaCostoMedio &r)
{
    // A query parameter cannot stand for a table name, so the name is spliced into the SQL and
    // goes through this function first.
    const QString t = TabellaMovimentiAmmessa(r.tabMovimenti);
    // The join with Cointestatari repeats a movement for each holder of the mandate, so every
    // holder gets the full totals and not a share.
    dao::Recordset rs = r.dati.openRecordset(
        QStringLiteral(
            "SELECT MovMandato, MovImporto, MovQuote, MovSpese, MovCommissioni, Clienti.CliRagsoc, "
            "Clienti.CliCodice, TabCausali.Tipo, TabCausali.Segno FROM Clienti INNER JOIN ((TabCausali "
            "INNER JOIN (Mandati INNER JOIN %1 ON Mandati.ManMandato = %1.MovMandato) ON "
            "TabCausali.Codice = %1.MovCausale) INNER JOIN Cointestatari ON Mandati.ManMandato = "
            "Cointestatari.CoMandato) ON Clienti.CliCodice = Cointestatari.CoCliente WHERE "
            "Mandati.ManProdotto = ? ORDER BY Clienti.CliRagsoc, %1.MovMandato")
            .arg(t),
        dao::RecordsetType::Snapshot, {r.prodotto});
    const ImpostazioniValuta valuta = ValutaDi(r.parametri);
    const BandaCosto banda = CalcolaBanda(r.riferimento, r.scostamento, r.percento);
    const auto numero = [&](int i) {
        const vb::Variant v = rs.field(i);
        return v.isNull() || v.isEmpty() ? 0.0 : v.toDouble();
    };

    std::vector<RigaCostoMedio> righe;
    bool aperto = false;
    QString nome;
    QString mandato;
    std::int32_t cliente = 0;
    TotaliCostoMedio totali;
    // Closes the group described by nome, mandato, cliente and totali, so it must run before they
    // are overwritten. Numbers come from the rows already listed, so a mandate left out makes no
    // gap.
    const auto chiudi = [&] {
        const std::optional<double> costo = CalcolaCostoMedio(totali, r.lordo, r.parametri.movPosizione);
        if (!costo || !banda.contiene(*costo)) return;
        const double quote = vb::FormatRound(totali.quote, 3);
        const double investito = r.lordo ? totali.investitoLordo : totali.investitoNetto;
        RigaCostoMedio g;
        g.numero = int(righe.size()) + 1;
        g.mandato = mandato;
        g.cliente = cliente;
        g.nome = nome;
        g.costoMedio = *costo;
        // An index of 12 against a cost of 10 on 100 units gives 200, or 20 percent of 1000
        // invested. Dividing by the absolute value keeps the sign of the difference.
        const double differenza = (r.indiceAttuale - *costo) * quote;
        const double percentuale = investito == 0 ? 0 : differenza * 100 / std::abs(investito);
        g.differenza = importoMostrato(differenza, valuta);
        g.percentuale = vb::FormatRound(percentuale, 2);
        g.saldo = importoMostrato(r.riferimento * quote, valuta);
        g.lordo = importoMostrato(totali.investitoLordo, valuta);
        g.netto = importoMostrato(totali.investitoNetto, valuta);
        g.quote = quote;
        // The amounts are passed unconverted together with valuta; the fields above already hold
        // converted figures and would be converted twice.
        g.celle = {destra(QString::number(g.numero), 3),
                   mandato,
                   destra(vb::Format(double(cliente), QStringLiteral("#####0")), 6) + QLatin1Char('-') +
                       nome.leftJustified(35, QLatin1Char(' '), true),
                   destra(vb::Format(*costo, QStringLiteral("#,###,###,##0.000")), 14),
                   FormattaImporto(differenza, 0, valuta),
                   destra(vb::Format(percentuale, QStringLiteral("#0.00")), 7),
                   FormattaImporto(r.riferimento * quote, 0, valuta),
                   FormattaImporto(totali.investitoLordo, 0, valuta),
                   FormattaImporto(totali.investitoNetto, 0, valuta),
                   destra(vb::Format(quote, QStringLiteral("#,###,###,##0.000")), 14)};
        righe.push_back(g);
    };
    for (; !rs.eof(); rs.moveNext()) {
        const QString nomeRiga = rs.field(5).toString();
        const QString mandatoRiga = rs.field(0).toString();
        // The first record opens a group without closing one, which is what aperto tells apart.
        if (!aperto || nomeRiga != nome || mandatoRiga != mandato) {
            if (aperto) chiudi();
            aperto = true;
            nome = nomeRiga;
            mandato = mandatoRiga;
            cliente = std::int32_t(numero(6));
            totali = {};
        }
        AggiungiMovimento(totali, {numero(1), numero(2), numero(3), numero(4),
                                   rs.field(7).toString().trimmed(), rs.field(8).toString().trimmed()});
    }
    // No later record closes the last group, so it is closed here; with no records the list stays
    // empty.
    if (aperto) chiudi();
    return righe;
}

double NumeroDigitato(const QString &testo)
{
    QString t = testo.trimmed();
    // "1,5" reads as 1.5, while "1.234,5" turns into "1.234.5", which is no number and gives 0.
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok && vb::SaneAmount(v) ? v : 0;
}

std::optional<double> NumeroDigitatoValido(const QString &testo)
{
    QString t = testo.trimmed();
    if (t.isEmpty()) return 0.0;
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !vb::SaneAmount(v)) return std::nullopt;
    return v;
}

} // namespace nivaro
