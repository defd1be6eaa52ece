/*
 * Walks the members of a group or pairing, values each on the situation and prints the statement
 * of those the user accepts. MembriEstratti reads the codes and StampaEstrattiGruppo does the rest
 * through the shared ServiziSituazione, so the order matters: a member must be valued before his
 * name is asked for or his statement printed.
 */
#include "statements/engine/EstrattiGruppo.h"

#include "data/LettoriCampi.h"
#include "platform/vb/Error.h"
#include "platform/vb/Format.h"

namespace nivaro
{

std::vector<std::int32_t> MembriEstratti(const dao::Database &dati, int tipoStampa, std::int32_t numero)
{
    const QString sql = tipoStampa == 1
                            ? QStringLiteral("SELECT Cliente FROM Squadre WHERE Squadra = ?")
                            : QStringLiteral("SELECT AbbCliente FROM AbbVisite WHERE Abbinamento = ?");
    std::vector<std::int32_t> membri;
    dao::Recordset rs =
        dati.openRecordset(sql, dao::RecordsetType::Snapshot, {dao::Value(static_cast<long long>(numero))});
    for (; !rs.eof(); rs.moveNext())
        membri.push_back(std::int32_t(campi::numero(rs.field(0))));
    rs.close();
    return membri;
}

bool StampaEstrattiGruppo(const RichiestaEstrattiGruppo &r, ServiziSituazione &servizi)
{
    if (r.tipoStampa != 1 && r.tipoStampa != 2) return false;
    // Val reads the leading number, so a caption "12 abc" gives 12. The range is checked before
    // the cast, since converting a double too large for the integer is undefined in C++.
    const double valore = vb::Val(r.etichetta.trimmed());
    const std::int32_t numero = valore >= 1 && valore <= 2147483647.0 ? std::int32_t(valore) : 0;
    if (numero == 0) return false;
    const QString titolo = r.tipoStampa == 1 ? QStringLiteral("Stampa EC del Gruppo")
                                             : QStringLiteral("Stampa EC clienti abbinati");
    // The list is complete and its recordset closed before the first member is loaded.
    const std::vector<std::int32_t> membri = MembriEstratti(r.dati, r.tipoStampa, numero);

    servizi.PulisciVideo();
    for (const std::int32_t membro : membri) {
        // A code of 0 or less is passed to the display, but neither valued nor printed.
        if (membro <= 0) {
            servizi.MostraCliente(membro);
            continue;
        }
        // A member that could not be valued is skipped without a question.
        if (!servizi.ValutaCliente(membro, r.dal, r.al)) continue;
        const QString domanda = QStringLiteral("Stampo Estratto Conto del Cliente\n") +
                                QString::number(membro) + QStringLiteral(" - ") +
                                servizi.NomeCliente().leftJustified(35, QLatin1Char(' '), true);
        // The question comes before the test on r.stampa, so it is asked even when no print
        // function was given.
        if (Risposta(r.chiedi, {domanda, vb::vbYesNo + vb::vbQuestion, titolo}) != vb::vbYes || !r.stampa)
            continue;
        // A member's failed statement is said and the next member comes.
        try {
            r.stampa();
        } catch (const vb::Error &e) {
            Risposta(r.chiedi, {e.text(), vb::vbOKOnly + vb::vbCritical, titolo});
        }
    }
    // No visit is left pending: the earlier date, or blank boxes without one.
    servizi.MostraVisita(r.dataVisita);
    return true;
}

} // namespace nivaro
