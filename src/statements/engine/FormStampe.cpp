/*
 * Checks the boxes and ticks of the print panel and turns them into the options of the two prints.
 * Boxes 11 to 13 and 14 to 16 are the day, month and year of the first and last date; boxes 2, 5,
 * 8 and 18 hold amounts. ControllaUscita tests one box as it is left, valida the whole panel. Run
 * valida before opzioniBuoniCattivi, which reports no errors and turns an unreadable date into 0.
 */
#include "statements/engine/FormStampe.h"

#include "common/SubRoutines.h"
#include "platform/vb/Date.h"
#include "platform/vb/Format.h"
#include "platform/vb/Numbers.h"

namespace nivaro
{

namespace
{

const QString kDataErrata = QStringLiteral("DATA ERRATA");

int intero(const QString &testo)
{
    return vb::ValOrZero<int>(testo.trimmed());
}

} // namespace

double FormStampe::importo(int indice) const
{
    return TestoInDouble(vb::Variant(btxt[std::size_t(indice)].trimmed()));
}

// `primo` is the day box; the month and the year are the two after it. Nothing is returned when
// the three together are no date.
std::optional<std::int32_t> FormStampe::data(int primo) const
{
    const QString testo = btxt[std::size_t(primo)].trimmed() + QLatin1Char('/') +
                          btxt[std::size_t(primo + 1)].trimmed() + QLatin1Char('/') +
                          btxt[std::size_t(primo + 2)].trimmed();
    if (!vb::IsDate(testo)) return std::nullopt;
    return std::int32_t(vb::CDate(testo).day());
}

std::optional<ErroreStampe> FormStampe::ControllaUscita(int indice) const
{
    if (indice < 11 || indice > 16) return std::nullopt;
    const int valore = intero(btxt[std::size_t(indice)]);
    // Day and month are tested alone, so 31/02 passes here and is caught only at the year box.
    switch (indice) {
    case 11:
    case 14:
        if (valore <= 0 || valore > 31) return ErroreStampe{indice, kDataErrata};
        break;
    case 12:
    case 15:
        if (valore <= 0 || valore > 12) return ErroreStampe{indice, kDataErrata};
        break;
    default: // the year: the three boxes together
        // The year box is two after its day box, so 13 checks the date from 11 and 16 the one from
        // 14; the error points back to the day.
        if (!data(indice - 2)) return ErroreStampe{indice - 2, kDataErrata};
        break;
    }
    return std::nullopt;
}

std::optional<ErroreStampe> FormStampe::valida() const
{
    // The risk-class amounts print as numbers: a text that is none (or no amount at all) is said,
    // never printed as 0.
    for (int i : {2, 5, 8, 18}) {
        // A blank amount is accepted and counts as 0.
        const QString t = btxt[std::size_t(i)].trimmed();
        double v = 0;
        if (!t.isEmpty() && (!vb::TryCDbl(t, v) || !vb::SaneAmount(v)))
            return ErroreStampe{i, QStringLiteral("IMPORTO ERRATO")};
    }
    // Follows the check on the texts, so a 0 in box 2 really means blank or zero. A second amount
    // of 500 or either total tick then needs a first amount.
    if (importo(2) == 0 && (importo(5) > 0 || chkSiTot || chk2Tot))
        return ErroreStampe{2, QStringLiteral("INDICARE L'IMPORTO ") + btxt[0].trimmed() + QLatin1Char(' ') +
                                   btxt[1].trimmed()};
    // The dates matter only to the differential print; without its tick they may stay blank or
    // wrong.
    if (chkMovBC) {
        if (!data(11)) return ErroreStampe{11, QStringLiteral("Data iniziale ERRATA")};
        if (!data(14)) return ErroreStampe{14, QStringLiteral("Data finale ERRATA")};
    }
    // Nothing to print: say what to tick rather than close on nothing.
    if (!chkBCPir && !chkMovBC)
        return ErroreStampe{ErroreStampe::kSceltaStampa,
                            QStringLiteral("INDICARE LA STAMPA: Buoni/Cattivi O Differenziale")};
    return std::nullopt;
}

OpzioniEstratto FormStampe::opzioniEstratto() const
{
    OpzioniEstratto o;
    o.tipoStampa = mTipoStampa;
    o.percAssoluta = mPercAssoluta;
    o.rendComposto = mRendComposto;
    o.stampaNote = mStampaNote;
    o.dettaglioMovimenti = movimenti;
    o.tipoMovStampa = mTipoMovStampa;
    return o;
}

OpzioniBuoniCattivi FormStampe::opzioniBuoniCattivi() const
{
    OpzioniBuoniCattivi o;
    o.titolo1 = btxt[0].trimmed();
    o.titolo2 = btxt[1].trimmed();
    o.titolo3 = btxt[3].trimmed();
    o.titolo4 = btxt[4].trimmed();
    o.titolo5 = btxt[6].trimmed();
    o.titolo6 = btxt[7].trimmed();
    o.titoloTotale1 = btxt[9].trimmed();
    o.titoloTotale2 = btxt[10].trimmed();
    o.titoloSaldo04 = btxt[17].trimmed();
    o.importo1 = importo(2);
    o.importo2 = importo(5);
    o.importoTotali = importo(8);
    o.saldo04 = importo(18);
    o.obbligazionario = chkPar[1];
    o.azionario = chkPar[2];
    o.previdenziale = chkPar[3];
    o.piramide = chkBCPir;
    o.totalizza = chkSiTot;
    o.dueTotali = chk2Tot;
    o.conSaldo04 = chk04;
    o.differenziale = chkMovBC;
    // Without the tick dal and al keep the defaults of OpzioniBuoniCattivi, whatever the date
    // boxes hold.
    if (chkMovBC) {
        o.dal = data(11).value_or(0);
        o.al = data(14).value_or(0);
    }
    return o;
}

} // namespace nivaro
