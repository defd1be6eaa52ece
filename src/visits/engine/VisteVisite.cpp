/*
 * Turns a client's visits, whose amounts are running totals, into rows that show what moved in
 * each interval. One pass subtracts the previous visit from the current one, works out the balance
 * those movements alone would give, and sets the difference against a base picked by the settings.
 * The last visit handled is the state carried from one step to the next.
 */
#include "visits/engine/VisteVisite.h"

#include "common/SubRoutines.h"
#include "platform/vb/Date.h"
#include "platform/vb/Format.h"

#include <cmath>

namespace nivaro::visite
{

namespace
{

// Day numbers count as VB dates do: 46154 gives 12/05/26.
QString giornoBreve(std::int32_t d)
{
    return vb::Format(vb::Date(static_cast<double>(d)), QStringLiteral("dd/mm/yy"));
}

} // namespace

std::vector<RigaRelativa> CaricaRelativi(const std::vector<Visita> &visite,
                                         const ParametriProgramma &parametri,
                                         const ImpostazioniValuta &valuta)
{
    std::vector<RigaRelativa> righe;
    if (visite.empty()) {
        RigaRelativa vuota;
        vuota.celle = QStringList(RelColonne, QString());
        vuota.celle[RelData] = QStringLiteral(" ");
        righe.push_back(vuota);
        return righe;
    }
    const bool sulleAttese = parametri.percAss.trimmed() == QLatin1String("I");
    Visita prima; // zeros before the first visit
    for (std::size_t i = 0; i < visite.size(); ++i) {
        const Visita &v = visite[i];
        const double versato = v.versato - prima.versato;
        const double trasfP = v.trasferitoP - prima.trasferitoP;
        const double trasfN = v.trasferitoN - prima.trasferitoN;
        const double prelevato = v.prelevato - prima.prelevato;
        // Transfers out are stored negative: both transfers enter with their sign.
        const double attesa = prima.saldo + versato + trasfP + trasfN - prelevato;
        // With a previous balance of 1000, 200 paid in and 50 withdrawn, 1150 is expected; a
        // balance of 1207.5 leaves 57.5.
        const double risultato = v.saldo - attesa;
        double base = 0;
        if (sulleAttese && !SuperaSoglia(risultato, attesa, parametri.percMax)) {
            base = attesa;
        } else {
            // Withdrawals do not lower this base and a net transfer out counts as 0: the same
            // figures give 1200, so 4.79 percent against 5.00 on the expected balance. When p is 0
            // only trasfP counts.
            const double p = versato + prima.saldo;
            base = p == 0 ? trasfP : std::max(trasfP + trasfN, 0.0) + p;
        }

        RigaRelativa r;
        r.data = v.data;
        r.versato = ConvertiValuta(vb::Variant(versato), valuta);
        r.trasferitoP = ConvertiValuta(vb::Variant(trasfP), valuta);
        r.trasferitoN = ConvertiValuta(vb::Variant(trasfN), valuta);
        r.prelevato = ConvertiValuta(vb::Variant(prelevato), valuta);
        r.saldo = ConvertiValuta(vb::Variant(v.saldo), valuta);
        r.dataSaldo = v.dataSaldo;
        r.celle = QStringList(RelColonne, QString());
        r.celle[RelData] = giornoBreve(v.data);
        r.celle[RelVersato] = FormattaImporto(versato, 0, valuta);
        r.celle[RelTrasfP] = FormattaImporto(trasfP, 0, valuta);
        r.celle[RelTrasfN] = FormattaImporto(trasfN, 0, valuta);
        r.celle[RelPrelevato] = FormattaImporto(prelevato, 0, valuta);
        r.celle[RelSaldo] = FormattaImporto(v.saldo, 0, valuta);
        r.celle[RelDel] = v.dataSaldo > 0 ? giornoBreve(v.dataSaldo) : QStringLiteral(" ");
        if (i > 0) {
            if (base == 0) {
                r.celle[RelDiff] = QStringLiteral(" ");
            } else {
                // Dividing by the absolute base keeps the sign of the result: -50 on a base of
                // -1000 shows -5.00.
                r.percentuale = risultato * 100 / std::fabs(base);
                r.celle[RelDiff] = AllineaDestra(vb::Format(*r.percentuale, QStringLiteral("#0.00")), 8);
            }
        }
        righe.insert(righe.begin(), r);
        // Must stay last, since every difference above is taken against the visit before.
        prima = v;
    }
    return righe;
}

} // namespace nivaro::visite
