/*
 * Spreads the situation's gain evenly over the days of its period and lists the movements against
 * a running capital. CapitaleClassi supplies the invested amount and balance that the caller hands
 * to ScriviInteressiMedi, which derives the daily gain, writes the heading and then walks the
 * movements by date. The walk keeps one movement pending, because its days are known only when the
 * next row is read, and Percorso updates the capital and writes the report row.
 */
#include "statements/engine/InteressiMedi.h"

#include "data/LettoriCampi.h"
#include "data/TabelleMovimento.h"
#include "platform/vb/Date.h"
#include "platform/vb/Format.h"
#include "platform/vb/Strings.h"

namespace nivaro
{

namespace
{

const QString kImporto = QStringLiteral("#,###,###,##0.00");

QString data(std::int32_t giorno)
{
    return vb::Format(vb::Date(giorno), QStringLiteral("dd/mm/yyyy"));
}

bool pagamentoOPrelievo(const QString &tipo, const QString &segno)
{
    // Type and sign must both match: a type "P" with a blank sign does not count as a payment or a
    // withdrawal.
    return (tipo == QLatin1String("P") || tipo == QLatin1String("V") || tipo == QLatin1String("X")) &&
           (segno == QLatin1String("-") || segno == QLatin1String("+"));
}

// The walk's running capital and the rows it writes.
class Percorso
{
  public:
    Percorso(dao::Recordset &corpo, double g) : m_corpo(corpo), m_g(g) {}

    // The capital moves before anything is computed, so the row shows the capital after the
    // movement and the percentage is taken on it. With a daily gain of 2.5, a first "+" of 1000
    // and 10 days, the gain is 25 and the percentage 2.5. A segno that is neither sign leaves the
    // capital alone and writes both amounts as 0.
    void riga(std::int32_t giorno, const QString &segno, double importo, long giorni)
    {
        double prelievo = 0, versamento = 0;
        if (segno == QLatin1String("-")) {
            m_capitale -= importo;
            prelievo = importo;
        } else if (segno == QLatin1String("+")) {
            m_capitale += importo;
            versamento = importo;
        }
        const double guadagno = m_g * double(giorni);
        // An emptied capital has no percentage to give: 0, and the report goes on.
        const double percentuale = m_capitale == 0 ? 0 : campi::arrotonda(guadagno / m_capitale * 100, 2);
        m_corpo.addNew();
        m_corpo.setField(QStringLiteral("CCampo1"), data(giorno));
        m_corpo.setField(QStringLiteral("CNumero1"), prelievo);
        m_corpo.setField(QStringLiteral("CNumero2"), versamento);
        m_corpo.setField(QStringLiteral("CNumero3"), m_capitale);
        m_corpo.setField(QStringLiteral("CNumero4"), static_cast<long long>(giorni));
        m_corpo.setField(QStringLiteral("CNumero5"), campi::arrotonda(guadagno, 2));
        m_corpo.setField(QStringLiteral("CNumero6"), percentuale);
        m_corpo.update();
    }

  private:
    // Held by reference: the staging recordset must outlive the walk.
    dao::Recordset &m_corpo;
    double m_g;
    // Starts from zero, not from the invested capital of the heading, and is built up only by the
    // movements walked.
    double m_capitale = 0;
};

} // namespace

std::optional<CapitaleSituazione> CapitaleClassi(const StatoSituazione &sit)
{
    // The last slot is never summed. The size test also covers an empty list, and i + 1 in the
    // loop avoids subtracting from an unsigned size.
    if (sit.mClassiSituazione.size() < 2) return std::nullopt;
    CapitaleSituazione c;
    for (std::size_t i = 0; i + 1 < sit.mClassiSituazione.size(); ++i) {
        c.investito += sit.mClassiSituazione[i].investito;
        c.saldo += sit.mClassiSituazione[i].saldo;
    }
    return c;
}

double GuadagnoGiornaliero(double guadagno, long giorni)
{
    // A gain of 1000 over 365 days gives 2.739726. The test keeps a zero or reversed period from
    // dividing.
    return giorni <= 0 ? 0 : vb::FormatRound(guadagno / double(giorni), 6);
}

void ScriviInteressiMedi(TemporaneiStampa &t, const StatoSituazione &sit, const CapitaleSituazione &capitale,
                         const DatiInteressiMedi &d)
{
    auto converti = [&](double v) { return ConvertiValuta(vb::Variant(v), d.valuta); };
    const double guadagno = converti(capitale.saldo - capitale.investito);
    // Both end days count: the first to the 31st of a month is 31 days.
    const long giorni = long(sit.mDataSaldi) - long(sit.mDataInizioCalcolo) + 1;
    const double g = GuadagnoGiornaliero(guadagno, giorni);

    dao::Recordset &testa = t[QStringLiteral("PrtTesta")];
    testa.addNew();
    testa.setField(QStringLiteral("TCampo1"), sit.codiceCliente);
    testa.setField(QStringLiteral("TCampo2"), sit.nomeCliente);
    testa.setField(QStringLiteral("TCampo3"), data(sit.mDataInizioCalcolo));
    testa.setField(QStringLiteral("TCampo4"), data(sit.mDataSaldi));
    // A date below 1 means no visit, and one blank is stored instead of a formatted day.
    testa.setField(QStringLiteral("TCampo5"),
                   sit.mDataVisita < 1 ? QStringLiteral(" ") : data(sit.mDataVisita));
    testa.setField(QStringLiteral("TCampo6"), vb::Format(converti(capitale.investito), kImporto));
    testa.setField(QStringLiteral("TCampo7"), vb::Format(converti(capitale.saldo), kImporto));
    testa.setField(QStringLiteral("TCampo8"), vb::Format(guadagno, kImporto));
    testa.setField(QStringLiteral("TCampo9"), vb::Format(sit.mPercAssTotale, kImporto));
    testa.setField(QStringLiteral("TCampo10"), vb::Format(sit.mTirTotale, kImporto));
    testa.setField(QStringLiteral("TCampo11"), vb::CStr(g));
    testa.setField(QStringLiteral("TNumero1"), static_cast<long long>(giorni));
    testa.update();

    // A table name cannot be a bound parameter, so it goes into the text, and only after passing
    // through TabellaLavoroAmmessa. Each %1 takes the same name.
    const QString m = TabellaLavoroAmmessa(d.tabMovimenti);
    dao::Recordset rs = t.db().openRecordset(
        QStringLiteral("SELECT %1.MovCodice, %1.MovData, %1.MovImporto, TabCausali.Segno, TabCausali.Tipo "
                       "FROM %1 INNER JOIN TabCausali ON %1.MovCausale = TabCausali.Codice "
                       "ORDER BY %1.MovData, %1.MovCodice")
            .arg(m),
        dao::RecordsetType::Snapshot);
    Percorso percorso(t[QStringLiteral("PrtCorpo")], g);
    // Zero means none yet: in dataUltimo no payment or withdrawal met, in giorno no row read, in
    // which case no body row is written after the loop.
    std::int32_t dataUltimo = 0, giorno = 0;
    QString segno;
    bool ultimoMovimento = false; // the previous row was a payment or a withdrawal
    double importo = 0;
    for (; !rs.eof(); rs.moveNext()) {
        giorno = std::int32_t(campi::numero(rs.field(1)));
        // Writes the pending movement, so it must run before segno and importo are overwritten
        // with the current row's values.
        if (dataUltimo != 0 && ultimoMovimento)
            percorso.riga(dataUltimo, segno, importo, giorno - dataUltimo + 1);
        segno = vb::Trim(campi::testo(rs.field(3)));
        const QString tipo = vb::Trim(campi::testo(rs.field(4)));
        // Converted and rounded row by row, so the running capital is the sum of the amounts
        // printed.
        importo = campi::arrotonda(converti(campi::numero(rs.field(2))), 2);
        ultimoMovimento = pagamentoOPrelievo(tipo, segno);
        if (ultimoMovimento) dataUltimo = giorno;
    }
    rs.close();
    // The last row read closes the walk, whatever its type, so the days up to the valuation date
    // are all counted. Only a payment or a withdrawal moves the capital, there as in the rows
    // above: a trailing switch (both its legs fall on one day) leaves it as it was.
    if (giorno != 0)
        percorso.riga(giorno, ultimoMovimento ? segno : QString(), importo,
                      long(sit.mDataSaldi) - giorno + 1);
}

} // namespace nivaro
