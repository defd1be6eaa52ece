/*
 * Turns the categories and classes held by the situation into the PrtPiede rows of the statement
 * by category. Each row repeats the figures of its class and of the whole portfolio, so
 * RigheCategorie sums these before it writes. PreparaCategorie wraps it in a transaction and
 * reports the step that failed. The situation itself is only read: new percentages and rates go
 * into the class list copied to the result.
 */
#include "statements/engine/EstrattoCategorie.h"

#include "platform/vb/Error.h"
#include "platform/vb/Format.h"

#include <map>
#include <optional>

namespace nivaro
{

namespace
{

// The terms of a category by the gross/net choice.
struct Termini {
    double versato = 0, versatoAltro = 0, trasfEntrata = 0, trasfUscita = 0, prelevato = 0;

    Termini &operator+=(const Termini &o)
    {
        versato += o.versato;
        versatoAltro += o.versatoAltro;
        trasfEntrata += o.trasfEntrata;
        trasfUscita += o.trasfUscita;
        prelevato += o.prelevato;
        return *this;
    }
};

// versatoAltro carries the paid-in amount of the choice not made: on a gross statement PNumero3 is
// the gross amount and PNumero4 the net one, on a net statement the reverse. The other terms
// follow the choice.
Termini TerminiDi(const SubtotaleCategoria &c, bool lordo)
{
    if (lordo) return {c.versatoLordo, c.versatoNetto, c.trasfPiuLordo, c.trasfMenoLordo, c.prelevatoLordo};
    return {c.versatoNetto, c.versatoLordo, c.trasfPiuNetto, c.trasfMenoNetto, c.prelevatoNetto};
}

// Fills five fields in a row from `primo`: 3 to 7 for the category, 23 to 27 for the class, 43 to
// 47 for the portfolio. The order of the array is the order of the fields.
void ScriviTermini(dao::Recordset &rs, int primo, const Termini &t)
{
    const double valori[] = {t.versato, t.versatoAltro, t.trasfEntrata, t.trasfUscita, t.prelevato};
    for (int i = 0; i < 5; ++i)
        rs.setField(QStringLiteral("PNumero%1").arg(primo + i), dao::Value(valori[i]));
}

void Numero(dao::Recordset &rs, int n, double valore)
{
    rs.setField(QStringLiteral("PNumero%1").arg(n), dao::Value(valore));
}

// A whole of 0 gives 0 instead of a division by zero; 25 out of 200 gives 12.5.
double Percentuale(double parte, double totale)
{
    return totale == 0 ? 0 : vb::FormatRound(parte * 100 / totale, 2);
}

// The closing blank entry of the class list is no class.
bool ClasseVera(const ClasseTotale &c)
{
    return !c.classe.isEmpty();
}

} // namespace

EsitoCategorie RigheCategorie(const StatoSituazione &sit, bool lordo, const RegolaPercentuale &regola,
                              ServiziSituazione &servizi, dao::Recordset &piede)
{
    EsitoCategorie e;
    e.classi = sit.mClassiSituazione;
    e.percAssTotale = sit.mPercAssTotale;
    e.tirTotale = sit.mTirTotale;

    // The portfolio totals are needed complete by the first row, so they are summed in a pass of
    // their own.
    double investitoTotale = 0, saldoTotale = 0, baseTotale = 0;
    int classiVere = 0;
    for (const ClasseTotale &c : sit.mClassiSituazione) {
        if (!ClasseVera(c)) continue;
        ++classiVere;
        investitoTotale += c.investito;
        saldoTotale += c.saldo;
        baseTotale += c.baseAss;
    }
    const double plusMinusTotale = saldoTotale - investitoTotale;
    Termini terminiTotali;
    for (const SubtotaleCategoria &c : sit.mCategorieSituazione)
        terminiTotali += TerminiDi(c, lordo);

    // Both outlive the class loop, so a rate already asked for is used again in later classes;
    // tirClasse starts anew with each class.
    std::map<QString, double> tirCategorie;
    std::optional<double> tirPortafoglio;
    int numero = 0;
    for (ClasseTotale &classe : e.classi) {
        if (!ClasseVera(classe)) continue;
        Termini terminiClasse;
        double saldoInizialeClasse = 0;
        // A first pass over the categories of the class: its terms and opening balance must be
        // whole before the second pass writes its first row.
        for (const SubtotaleCategoria &c : sit.mCategorieSituazione) {
            if (c.classe != classe.classe) continue;
            terminiClasse += TerminiDi(c, lordo);
            saldoInizialeClasse += c.saldoIniziale;
        }
        const double saldoClasse = classe.saldo;
        std::optional<double> tirClasse;
        // Unlike the other class figures this one grows row by row: categories with +50 and -20
        // write 50 and then 30, so only the last row of the class holds its full plus/minus.
        double plusMinusClasse = 0;
        for (const SubtotaleCategoria &c : sit.mCategorieSituazione) {
            if (c.classe != classe.classe) continue;
            const Termini t = TerminiDi(c, lordo);
            const double plusMinus = c.saldo - c.investito;
            piede.addNew();
            Numero(piede, 60, ++numero);
            piede.setField(QStringLiteral("PCampo20"), dao::Value(c.classe));
            piede.setField(QStringLiteral("PCampo1"), dao::Value(c.categoria));
            // PCampo2 shows the class only when there is more than one to tell apart; PCampo20
            // holds it in either case.
            piede.setField(QStringLiteral("PCampo2"),
                           dao::Value(classiVere <= 1 ? QStringLiteral(" ") : c.classe));
            // PesoIEoGen picks the measure: when not 0, the category's balance against the whole
            // portfolio, otherwise its invested amount against that of its class.
            Numero(piede, 1,
                   sit.PesoIEoGen != 0 ? Percentuale(c.saldo, sit.mSaldoTotale)
                                       : Percentuale(c.investito, classe.investito));
            // A class balance that reads 0 to three decimals gives no share.
            Numero(piede, 2,
                   vb::FormatRound(saldoClasse, 3) == 0 ? 0
                                                        : vb::FormatRound(c.saldo * 100 / saldoClasse, 2));
            ScriviTermini(piede, 3, t);
            Numero(piede, 8, c.effettivo);
            Numero(piede, 9, plusMinus);
            Numero(piede, 10, c.saldo);
            Numero(piede, 11,
                   PercentualeAssoluta(plusMinus, c.investito,
                                       BaseVersato(t.versato, t.trasfEntrata, t.trasfUscita), regola));
            // The map is searched by category name alone, so a category found under two classes
            // gets the same rate in both, asked for once.
            auto tir = tirCategorie.find(c.categoria);
            if (tir == tirCategorie.end())
                tir = tirCategorie
                          .emplace(c.categoria,
                                   vb::FormatRound(
                                       servizi.TirSubtotale(c.categoria, QStringLiteral(" "), 0).tir, 2))
                          .first;
            Numero(piede, 12, tir->second);
            Numero(piede, 13, c.saldoIniziale);

            ScriviTermini(piede, 23, terminiClasse);
            Numero(piede, 28, classe.investito);
            plusMinusClasse += plusMinus;
            Numero(piede, 29, plusMinusClasse);
            Numero(piede, 30, saldoClasse);
            // Follows the running plus/minus, so each row overwrites the value and the one of the
            // last row stays in the class list returned.
            classe.percAssoluta =
                PercentualeAssoluta(plusMinusClasse, classe.investito, classe.baseAss, regola);
            Numero(piede, 31, classe.percAssoluta);
            if (!tirClasse)
                tirClasse =
                    vb::FormatRound(servizi.TirSubtotale(classe.classe, QStringLiteral(" "), 1).tir, 2);
            classe.percTir = *tirClasse;
            Numero(piede, 32, classe.percTir);
            Numero(piede, 33, saldoInizialeClasse);

            ScriviTermini(piede, 43, terminiTotali);
            Numero(piede, 48, investitoTotale);
            Numero(piede, 49, plusMinusTotale);
            Numero(piede, 50, saldoTotale);
            // Set inside the loop on purpose: when no row is written, the totals keep the values
            // taken from the situation at the start.
            e.percAssTotale = PercentualeAssoluta(plusMinusTotale, investitoTotale, baseTotale, regola);
            Numero(piede, 51, e.percAssTotale);
            if (!tirPortafoglio)
                tirPortafoglio = vb::FormatRound(servizi.TirSubtotale(QString(), QString(), 3).tir, 2);
            e.tirTotale = *tirPortafoglio;
            Numero(piede, 52, e.tirTotale);
            Numero(piede, 53, sit.mTotSaldoIni);
            piede.update();
            ++e.righe;
        }
    }
    return e;
}

// Returns a step number instead of raising. `passo` moves on only after a step has succeeded, so
// on an error it names the step that failed; an error in the commit counts as step 3.
EsitoCategorie PreparaCategorie(dao::Workspace &ws, const dao::Database &work, const StatoSituazione &sit,
                                bool lordo, const RegolaPercentuale &regola, ServiziSituazione &servizi)
{
    EsitoCategorie e;
    int passo = 1;
    std::optional<dao::Recordset> piede;
    try {
        dao::Transaction tr(ws);
        work.execute(QStringLiteral("DELETE FROM PrtPiede"));
        passo = 2;
        piede.emplace(work.openRecordset(QStringLiteral("PrtPiede"), dao::RecordsetType::Table));
        passo = 3;
        e = RigheCategorie(sit, lordo, regola, servizi, *piede);
        // Closed and released before the commit, so that the handler finds nothing to close if the
        // commit itself fails.
        piede->close();
        piede.reset();
        tr.commit();
    } catch (const vb::Error &) {
        // The transaction has already left its scope uncommitted here. A second error while
        // closing is passed over, so that the step of the first one is still reported.
        if (piede) (void)vb::ResumeNext([&] { piede->close(); });
        // Drops whatever was gathered before the error: the caller gets no rows and no classes,
        // only the step.
        e = EsitoCategorie{};
        e.passo = passo;
    }
    return e;
}

} // namespace nivaro
