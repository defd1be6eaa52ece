/*
 * Builds the heading and footer rows of the client statement as lists of fields, and writes such
 * lists to a table. RigaTestaEstratto and RigaPiedeEstratto only read the situation and convert
 * amounts to the chosen currency; ScriviRiga then stores a finished list as one record. Heading
 * fields go by name, while the footer's category block goes by column position, so it depends on
 * the column order of the table. RiempiQMandati works apart from the rows and refills the client's
 * mandates in the work database.
 */
#include "statements/engine/RigheEstratto.h"

#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/vb/Date.h"
#include "platform/vb/Format.h"
#include "statements/engine/RegoleEstratto.h"

namespace nivaro
{

namespace
{

// Categories of the footer's block: its number fields end at PNumero60.
constexpr int kCategoriePiede = 7;
// Counts the entries looked at, not those printed: an entry skipped among the first eight still
// uses up one of them, and later entries are not reached.
constexpr int kCategorieLette = 8;
// Position of PNumero1 in PrtPiede (PCampo1 to PCampo20 come first).
constexpr int kPosizionePNumero1 = 20;
constexpr int kCambiLegenda = 10;

// Days travel as date serial numbers and become text only here, in the format each field asks for.
QString data(std::int32_t giorno, const char *formato)
{
    return vb::Format(vb::Date(double(giorno)), QString::fromLatin1(formato));
}

QString siNo(bool valore)
{
    return valore ? QStringLiteral("S") : QStringLiteral("N");
}

} // namespace

CampiRiga RigaTestaEstratto(const StatoSituazione &sit, const OpzioniEstratto &o, const DatiTestaEstratto &d)
{
    auto importo = [&](double v) { return vb::Variant(ConvertiValuta(vb::Variant(v), d.valuta)); };
    // Only N, in any letter case, selects the reference date; any other text, a blank included,
    // selects the date of the latest indices.
    const std::int32_t dataSaldi = sit.mUltIndOggi.trimmed().toUpper() != QLatin1String("N")
                                       ? sit.mDataUltimiIndici
                                       : sit.mDataRiferimento;
    const TotaliGenerali &t = sit.totali;
    // The outgoing transfer totals change sign on the way to TNumero6 and TNumero8. A visit date
    // below 1 is written as one blank, a missing risk date as an empty text. TCampo17 is the day
    // before the initial balance date, so a balance from the 1st of a month shows the last day of
    // the month before.
    return {
        {QStringLiteral("TCampo1"), -1, sit.codiceCliente},
        {QStringLiteral("TCampo2"), -1, sit.nomeCliente},
        {QStringLiteral("TCampo3"), -1, data(sit.mDataDal, "dd/mm/yyyy")},
        {QStringLiteral("TCampo4"), -1, data(sit.mDataAl, "dd/mm/yyyy")},
        {QStringLiteral("TCampo5"), -1, d.nettoLordo},
        {QStringLiteral("TCampo8"), -1, siNo(o.percAssoluta)},
        {QStringLiteral("TCampo6"), -1, siNo(o.rendComposto)},
        {QStringLiteral("TCampo7"), -1, siNo(o.stampaNote)},
        {QStringLiteral("TCampo9"), -1, QString::number(o.dettaglioMovimenti ? 1 : 0)},
        {QStringLiteral("TCampo10"), -1,
         sit.mDataVisita < 1 ? QStringLiteral(" ") : data(sit.mDataVisita, "dd/mm/yyyy")},
        {QStringLiteral("TCampo11"), -1, TestoPercentualeSpaziata(sit.mPercAssTotale)},
        {QStringLiteral("TCampo12"), -1, TestoPercentualeSpaziata(sit.mTirTotale)},
        {QStringLiteral("TCampo13"), -1, data(dataSaldi, "dd/mm/yy")},
        {QStringLiteral("TCampo14"), -1, d.rischio},
        {QStringLiteral("TCampo15"), -1, d.rischioData > 0 ? data(d.rischioData, "dd/mm/yyyy") : QString()},
        {QStringLiteral("TNumero1"), -1, importo(t.versatoLordo)},
        {QStringLiteral("TNumero2"), -1, importo(t.versatoNetto)},
        {QStringLiteral("TNumero3"), -1, importo(t.prelevato)},
        {QStringLiteral("TNumero4"), -1, importo(sit.mSaldoTotale)},
        {QStringLiteral("TNumero5"), -1, importo(t.trasfPiuLordo)},
        {QStringLiteral("TNumero6"), -1, importo(-t.trasfMenoLordo)},
        {QStringLiteral("TNumero7"), -1, importo(t.trasfPiuNetto)},
        {QStringLiteral("TNumero8"), -1, importo(-t.trasfMenoNetto)},
        {QStringLiteral("TNumero9"), -1, importo(t.investitoLordo)},
        {QStringLiteral("TNumero10"), -1, importo(t.investitoNetto)},
        {QStringLiteral("TCampo16"), -1, d.tipoEC.trimmed().isEmpty() ? QStringLiteral("TUTTO") : d.tipoEC},
        {QStringLiteral("TCampo17"), -1, data(sit.mDataSaldoIniziale - 1, "dd/mm/yyyy")},
    };
}

QString LegendaCambi(const std::vector<CambioUsato> &cambi)
{
    // Two currencies A at 2 and B at 3 read "A = 2  -  B = 3". The chop of 5 below is the length
    // of the separator, so the two have to change together; an empty list gives an empty text.
    QString legenda;
    for (std::size_t i = 0; i < cambi.size() && i < std::size_t(kCambiLegenda); ++i)
        legenda +=
            cambi[i].moneta + QStringLiteral(" = ") + vb::CStr(cambi[i].cambio) + QStringLiteral("  -  ");
    // The separator after the last currency goes.
    if (legenda.endsWith(QStringLiteral("  -  "))) legenda.chop(5);
    return legenda;
}

CampiRiga RigaPiedeEstratto(const StatoSituazione &sit, bool lordo, const ImpostazioniValuta &valuta)
{
    // The switch sums go in as they are, without the conversion applied to the category amounts
    // below.
    CampiRiga campi{
        {QStringLiteral("PCampo19"), -1, data(sit.mDataCambiUsati, "dd/mm/yyyy")},
        {QStringLiteral("PCampo20"), -1, LegendaCambi(sit.cambiUsati)},
        {QStringLiteral("PNumero1"), -1, sit.mSwitchNetto},
        {QStringLiteral("PNumero2"), -1, sit.mSwitchLordo},
    };
    // Counts the categories written, so a skipped one leaves no gap in the block.
    int k = 0;
    const std::size_t lette = std::min(sit.mCategorieSituazione.size(), std::size_t(kCategorieLette));
    for (std::size_t i = 0; i < lette && k < kCategoriePiede; ++i) {
        const SubtotaleCategoria &c = sit.mCategorieSituazione[i];
        // The comparison is by character code: an empty class, a digit or a capital such as "B"
        // sorts before "a" and is left out, while "b" is kept.
        if (c.classe < QStringLiteral("a")) continue;
        ++k;
        // The name takes positions 0 to 6, that is PCampo1 to PCampo7.
        campi.push_back({QString(), k - 1, c.categoria});
        const std::array<double, 8> importi{lordo ? c.versatoLordo : c.versatoNetto,
                                            lordo ? c.trasfPiuLordo : c.trasfPiuNetto,
                                            lordo ? c.trasfMenoLordo : c.trasfMenoNetto,
                                            lordo ? c.prelevatoLordo : c.prelevatoNetto,
                                            c.effettivo,
                                            c.saldo - c.investito,
                                            c.saldo,
                                            c.saldoIniziale};
        // Eight amounts per category, in the order of the array. The first category (k = 1) fills
        // positions 20 + 8 - 5 - 1 = 22 to 29, that is PNumero3 to PNumero10, right after the two
        // switch sums; the seventh ends at position 77, PNumero58.
        for (int j = 0; j < 8; ++j)
            campi.push_back({QString(), kPosizionePNumero1 + 8 * k - 5 + j - 1,
                             ConvertiValuta(vb::Variant(importi[std::size_t(j)]), valuta)});
    }
    return campi;
}

void RiempiQMandati(const dao::Database &work, std::int32_t cliente)
{
    // Emptying comes before the client test, so the group view does not keep the mandates of the
    // client shown before.
    work.execute(QStringLiteral("DELETE FROM QMandati"));
    if (cliente <= 0) return;
    // The join on the holders brings in co-held mandates too. Comparing with a blank drops both
    // Null and blank names, and one filled name out of the two is enough.
    work.execute(
        QStringLiteral("INSERT INTO QMandati (ManMandato, ManContraente, ManAssicurato, ManTipo) "
                       "SELECT Mandati.ManMandato, Mandati.ManContraente, Mandati.ManAssicurato, "
                       "Mandati.ManTipo FROM Mandati INNER JOIN Cointestatari ON Mandati.ManMandato = "
                       "Cointestatari.CoMandato WHERE (Mandati.ManContraente > ' ' OR "
                       "Mandati.ManAssicurato > ' ') AND Cointestatari.CoCliente = ?"),
        {dao::Value(static_cast<long long>(cliente))});
}

void ScriviRiga(dao::Recordset &rs, const CampiRiga &campi)
{
    rs.addNew();
    for (const CampoRiga &c : campi) {
        // A position wins over the name; the fields of the category block carry an empty name and
        // can only be reached this way.
        if (c.posizione >= 0)
            rs.setField(c.posizione, c.valore);
        else
            rs.setField(c.nome, c.valore);
    }
    rs.update();
}

} // namespace nivaro
