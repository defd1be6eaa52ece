/*
 * Writes the movements of a list of mandates as print records, all of them or those of one type.
 * TipoCausaleStampa turns a numeric choice into a type letter of the kind DettaglioMovimenti
 * filters on, where an empty text means no filter. The query text is built once and run for each
 * mandate, so the records follow the order of the list and, within a mandate, the date.
 */
#include "statements/engine/DettaglioMovimenti.h"

#include "data/LettoriCampi.h"
#include "data/TabelleMovimento.h"
#include "platform/vb/Date.h"
#include "platform/vb/Format.h"

#include <array>

namespace nivaro
{

// The number is a position in the table: 1 gives "V" and 5 gives "T". Zero, a negative number or 6
// and above gives an empty text, so the index stays inside the table.
QString TipoCausaleStampa(int tipoMovStampa)
{
    static const std::array<const char *, 6> kTipi{"", "V", "P", "R", "S", "T"};
    if (tipoMovStampa <= 0 || tipoMovStampa >= int(kTipi.size())) return QString();
    return QString::fromLatin1(kTipi[std::size_t(tipoMovStampa)]);
}

long DettaglioMovimenti(const dao::Database &work, dao::Recordset &corpo, const QString &tabMovimenti,
                        const QStringList &mandati, const QString &tipoCausale)
{
    // Every holder row of the mandate joins in; DISTINCT folds the repeated movements back to one.
    const QString base =
        QStringLiteral(
            "SELECT DISTINCT MovCodice, MovMandato, MovTipo, TabProdotti.Descrizione AS MerDescrizione, "
            "TabCausali.Tipo, TabCausali.Descrizione AS CauDescrizione, TabCausali.Segno, %1.MovImporto, "
            "%1.MovQuote, %1.MovData, %1.MovIndice, %1.MovSpese, %1.MovCommissioni, %1.MovMonetaInd, "
            "%1.MovIndiceCmb "
            "FROM TabProdotti INNER JOIN (TabCausali INNER JOIN ((Mandati INNER JOIN Cointestatari ON "
            "Mandati.ManMandato = Cointestatari.CoMandato) INNER JOIN %1 ON Mandati.ManMandato = "
            "%1.MovMandato) ON TabCausali.Codice = %1.MovCausale) ON TabProdotti.Codice = "
            "Mandati.ManProdotto WHERE MovMandato = ?")
            .arg(TabellaLavoroAmmessa(tabMovimenti));
    // The placeholders and the values bound below must stay in step: the mandate first, then the
    // type when there is one.
    const QString sql = base +
                        (tipoCausale.isEmpty() ? QString() : QStringLiteral(" AND TabCausali.Tipo = ?")) +
                        QStringLiteral(" ORDER BY MovData");
    long righe = 0;
    // A mandate listed twice has its movements written twice. The joins are inner, so a mandate
    // without a holder row or with an unknown product adds nothing.
    for (const QString &mandato : mandati) {
        std::vector<dao::Value> parametri{dao::Value(mandato)};
        if (!tipoCausale.isEmpty()) parametri.emplace_back(tipoCausale);
        dao::Recordset rs = work.openRecordset(sql, dao::RecordsetType::Snapshot, parametri);
        for (; !rs.eof(); rs.moveNext()) {
            // Only "-" makes a movement negative; a blank or any other sign counts as plus. An
            // amount of 500 with "-" is written as -500, and the units follow the same sign.
            const double segno =
                campi::testo(rs.field(QStringLiteral("Segno"))).trimmed() == QLatin1String("-") ? -1 : 1;
            const double cambio = campi::numero(rs.field(QStringLiteral("MovIndiceCmb")));
            corpo.addNew();
            ++righe;
            corpo.setField(QStringLiteral("CCampo1"),
                           dao::Value(campi::testo(rs.field(QStringLiteral("MovCodice"))).trimmed()));
            corpo.setField(QStringLiteral("CCampo2"), rs.field(QStringLiteral("MovMandato")));
            corpo.setField(QStringLiteral("CCampo3"), rs.field(QStringLiteral("MerDescrizione")));
            corpo.setField(QStringLiteral("CCampo4"),
                           dao::Value(vb::Format(vb::Date(campi::numero(rs.field(QStringLiteral("MovData")))),
                                                 QStringLiteral("dd/mm/yy"))));
            corpo.setField(QStringLiteral("CCampo5"), rs.field(QStringLiteral("CauDescrizione")));
            corpo.setField(QStringLiteral("CCampo6"), rs.field(QStringLiteral("MovMonetaInd")));
            corpo.setField(QStringLiteral("CCampo7"), rs.field(QStringLiteral("MovTipo")));
            corpo.setField(QStringLiteral("CNumero1"),
                           dao::Value(campi::numero(rs.field(QStringLiteral("MovImporto"))) * segno));
            corpo.setField(QStringLiteral("CNumero2"), rs.field(QStringLiteral("MovIndice")));
            corpo.setField(QStringLiteral("CNumero3"),
                           dao::Value(campi::numero(rs.field(QStringLiteral("MovQuote"))) * segno));
            // Expenses and commissions are copied as stored, without the sign given to the amount
            // and the units.
            corpo.setField(QStringLiteral("CNumero4"), rs.field(QStringLiteral("MovSpese")));
            corpo.setField(QStringLiteral("CNumero5"), rs.field(QStringLiteral("MovCommissioni")));
            // A rate of exactly 1 is written as 0, while 1.25 stays 1.25.
            corpo.setField(QStringLiteral("CNumero6"), dao::Value(cambio == 1 ? 0.0 : cambio));
            corpo.update();
        }
        rs.close();
    }
    return righe;
}

} // namespace nivaro
