/*
 * Builds a client's year-by-year table as text and stores it for printing. CalcolaSituazioneAnnua
 * walks the years from the first movement to today, calling the supplied `tir` function for each
 * calendar year and, after the first, again for the whole span up to that year's end. Yearly
 * amounts are summed in Progressivi, while the cumulative rate and closing balance come from the
 * latest call. ScriviPrtCorpo then replaces the contents of the print tables with the rows it is
 * given.
 */
#include "situation/engine/SituazioneAnnua.h"

#include "platform/vb/Date.h"
#include "platform/vb/Format.h"
#include "platform/vb/Strings.h"

#include <cmath>

namespace nivaro
{

namespace
{

const QString kFormatoPercento = QStringLiteral("#,###,###,##0.00");

// Fields are numbered from 1, like the CCampo columns, while the row is indexed from 0: field 7 is
// `riga[6]`. A number below 1 or above kCampiAnnua would fall outside the row.
QString &campo(RigaAnnua &riga, int numero)
{
    return riga[std::size_t(numero - 1)];
}

QString percento(double v)
{
    return vb::Format(v, kFormatoPercento);
}

std::int32_t giorno(int anno, int mese, int g)
{
    return static_cast<std::int32_t>(vb::DateSerial(anno, mese, g).day());
}

// The invested capital is the base while the gain stays below the threshold; otherwise, or with
// percentages on the payments, the payments are.
double base(const ParametriSituazioneAnnua &p, double plusMinus, double investito, double versato)
{
    const ParametriProgramma &parametri = p.tir.parametri;
    // The setting is trimmed and compared without regard to case, so " i " counts as "I".
    const bool suInvestito =
        vb::Trim(parametri.percAss.text()).compare(QLatin1String("I"), Qt::CaseInsensitive) == 0;
    return suInvestito && !SopraSoglia(plusMinus, investito, parametri.percMax) ? investito : versato;
}

// Running sums over the years that get a row. Balances are left out because one year's closing
// balance carries into the next and cannot be added up.
struct Progressivi {
    double versamenti = 0;
    double prelievi = 0;
    double trasfEntrata = 0;
    double trasfUscita = 0;
    double investitoNetto = 0;
    double plusMinus = 0;
};

} // namespace

RisultatoSituazioneAnnua CalcolaSituazioneAnnua(const ParametriSituazioneAnnua &p,
                                                const FunzioneTirCliente &tir)
{
    RisultatoSituazioneAnnua r;
    // Client code 0 gives an empty result, with neither rows nor an error.
    if (p.tir.codCliente == 0) return r;
    const ValutaVideo valuta{p.tir.parametri.codBase, p.tir.parametri.codLire, p.tir.parametri.codEuro,
                             p.tir.parametri.cambioLire};
    const auto importo = [&](double v) { return ImportoVideo(v, 12, valuta); };
    // A year that cannot be read leaves no rows: half a table would pass for the whole.
    const auto fallita = [](const QString &errore) {
        RisultatoSituazioneAnnua f;
        f.errore = errore;
        return f;
    };

    const int primoAnno = vb::Year(vb::Date(p.primoMovimento));
    const int ultimoAnno = vb::Year(vb::Date(p.oggi));
    bool trovati = false;
    Progressivi prog;
    double ultimoTasso = 0;
    double ultimoSaldoFinale = 0;
    QString ultimoAssProgressivo = QStringLiteral("0");

    for (int anno = primoAnno; anno <= ultimoAnno; ++anno) {
        // A fresh copy of the caller's parameters each year, so only the dates change. The period
        // runs to 31 December even in the current year, not to `oggi`.
        ParametriTirCliente q = p.tir;
        q.dal = giorno(anno, 1, 1);
        q.al = giorno(anno, 12, 31);
        const RisultatoTirCliente a = tir(q);
        if (a.errore) return fallita(*a.errore);
        // These hold for the first year, whose own figures serve as the cumulative ones; later
        // years with a row overwrite them below.
        ultimoTasso = a.tasso;
        ultimoSaldoFinale = a.totali.saldoFinale;
        // Once a call has found movements every later year gets its row.
        trovati = trovati || a.movimentiTrovati;
        // Years before the first movements add nothing to the sums and skip the second call.
        if (!trovati) continue;

        const TotaliTir &t = a.totali;
        prog.versamenti += t.versamenti;
        prog.prelievi += t.prelievi;
        prog.trasfEntrata += t.trasfEntrata;
        prog.trasfUscita += t.trasfUscita;
        // The opening balance is taken off so that capital carried over is not counted again. With
        // 1000 invested from a balance of 0, then 1300 invested from a balance of 1100, the sum is
        // 1000 + 200 = 1200.
        prog.investitoNetto += t.investito - t.saldoIniziale;
        prog.plusMinus += t.saldoFinale - t.investito;

        RigaAnnua riga;
        campo(riga, 1) = QString::number(anno);
        campo(riga, 2) = importo(t.saldoIniziale);
        campo(riga, 3) = importo(t.saldoIniziale + t.versamenti);
        campo(riga, 4) = importo(t.prelievi);
        campo(riga, 5) = importo(t.investito);
        campo(riga, 6) = importo(t.saldoFinale);

        const double plusMinus = t.saldoFinale - t.investito;
        const double baseAnno = base(p, plusMinus, t.investito, t.versato);
        // The absolute value keeps the sign of the gain when the base is negative: 50 on a base of
        // -200 gives 25, not -25. A zero base gives "0" instead of a division by zero.
        campo(riga, 7) =
            baseAnno != 0 ? percento(plusMinus * 100 / std::fabs(baseAnno)) : QStringLiteral("0");
        campo(riga, 8) = percento(a.tasso);
        campo(riga, 9) = percento(plusMinus);
        campo(riga, 13) = importo(t.trasfEntrata);
        campo(riga, 14) = importo(t.trasfUscita);

        // The base is chosen again from the running sums, so it can differ from the one used for
        // the year alone. A total gain of 150 on a base of 1200 gives 12.5.
        const double baseProg = base(p, prog.plusMinus, prog.investitoNetto, prog.versamenti);
        campo(riga, 12) = baseProg != 0
                              ? vb::CStr(vb::FormatRound(prog.plusMinus * 100 / std::fabs(baseProg), 2))
                              : QStringLiteral("0");
        ultimoAssProgressivo = campo(riga, 12);

        // The second call starts from day 0 instead of 1 January, so it covers all the years so
        // far. A compound rate cannot be had by adding the yearly ones, hence the new calculation.
        if (anno > primoAnno) {
            ParametriTirCliente c = p.tir;
            c.dal = 0;
            c.al = giorno(anno, 12, 31);
            const RisultatoTirCliente cumulato = tir(c);
            if (cumulato.errore) return fallita(*cumulato.errore);
            ultimoTasso = cumulato.tasso;
            ultimoSaldoFinale = cumulato.totali.saldoFinale;
        }
        campo(riga, 11) = percento(ultimoTasso);
        r.righe.push_back(riga);
        // Counts year rows only, so the separator and totals added below stay out of `righeAnno`.
        ++r.righeAnno;
    }

    if (p.totali) {
        RigaAnnua separatore;
        campo(separatore, 1) = campo(separatore, 2) = QStringLiteral(" ");
        for (int n = 3; n <= kCampiAnnua; ++n)
            campo(separatore, n) = QString(30, QLatin1Char('-'));
        r.righe.push_back(separatore);

        RigaAnnua totali;
        campo(totali, 1) = QStringLiteral(" ");
        campo(totali, 2) = QStringLiteral("Totali: ");
        campo(totali, 3) = importo(prog.versamenti);
        campo(totali, 4) = importo(prog.prelievi);
        campo(totali, 5) = importo(prog.investitoNetto);
        // The closing balance is the latest one, not a sum. Rate and percentage likewise repeat
        // the last cumulative values, and the fields for yearly percentages stay blank.
        campo(totali, 6) = importo(ultimoSaldoFinale);
        campo(totali, 7) = campo(totali, 8) = campo(totali, 10) = QStringLiteral(" ");
        campo(totali, 9) = importo(prog.plusMinus);
        campo(totali, 11) = percento(ultimoTasso);
        campo(totali, 12) = ultimoAssProgressivo;
        campo(totali, 13) = importo(prog.trasfEntrata);
        campo(totali, 14) = importo(prog.trasfUscita);
        r.righe.push_back(totali);
    }
    return r;
}

void ScriviPrtCorpo(dao::Workspace &ws, const dao::Database &work, const std::vector<RigaAnnua> &righe,
                    const QString &codice, const QString &nome)
{
    // The column list and the placeholders grow together, giving "CCampo1,CCampo2" beside "?,?",
    // so each row must supply exactly kCampiAnnua values in field order.
    QString sql = QStringLiteral("INSERT INTO PrtCorpo (");
    QString segnaposti;
    for (int n = 1; n <= kCampiAnnua; ++n) {
        if (n > 1) {
            sql += QLatin1Char(',');
            segnaposti += QLatin1Char(',');
        }
        sql += QStringLiteral("CCampo%1").arg(n);
        segnaposti += QLatin1Char('?');
    }
    sql += QStringLiteral(") VALUES (") + segnaposti + QLatin1Char(')');

    // The commit comes after the last insert, so clearing the old report and writing the new one
    // take effect together.
    dao::Transaction tr(ws);
    work.execute(QStringLiteral("DELETE FROM PrtCorpo"));
    work.execute(QStringLiteral("DELETE FROM PrtTesta"));
    work.execute(QStringLiteral("INSERT INTO PrtTesta (TCampo1, TCampo2) VALUES (?, ?)"), {codice, nome});
    for (const RigaAnnua &riga : righe) {
        // A field never assigned, such as field 10 in the year rows, is a null string and is
        // stored as a database null; a blank " " is stored as text.
        dao::Params valori;
        for (const QString &testo : riga)
            valori.push_back(testo.isNull() ? dao::Value::null() : dao::Value(testo));
        work.execute(sql, valori);
    }
    tr.commit();
}

} // namespace nivaro
