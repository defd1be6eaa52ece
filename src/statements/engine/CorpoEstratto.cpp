/*
 * Turns the valuation rows of MovimentiFinti into print records, joining three sources: the row's
 * own amounts, the category, class and group totals held in StatoSituazione, and lookups through
 * the services, the main database and the price and rate callbacks. CorpoEstratto makes a single
 * pass in group order, so a group's figures are worked out when the group changes and carried
 * along from row to row, while category rates are kept in a map. The small helpers find an entry
 * in the totals or read one field. The totals must be filled before the call, as nothing here
 * computes them.
 */
#include "statements/engine/CorpoEstratto.h"

#include "data/LettoriCampi.h"
#include "platform/vb/Date.h"
#include "platform/vb/Format.h"

#include <map>
#include <utility>

namespace nivaro
{

namespace
{

// Searches by category alone, so when several groups share a category the first entry in the table
// decides. The pointer reaches into the vector of `sit` and lasts only while that vector is
// unchanged.
const SubtotaleCategoria *PrimaVoce(const StatoSituazione &sit, const QString &categoria)
{
    for (const SubtotaleCategoria &c : sit.mCategorieSituazione)
        if (c.categoria == categoria) return &c;
    return nullptr;
}

// The table holds one entry per category and group: a row takes its own group's.
const SubtotaleCategoria *VoceDelGruppo(const StatoSituazione &sit, const QString &categoria,
                                        const QString &gruppo)
{
    for (const SubtotaleCategoria &c : sit.mCategorieSituazione)
        if (c.categoria == categoria && c.gruppo == gruppo) return &c;
    return nullptr;
}

// A class that is not found gives 0, the same as the first class. An empty table gives 0 too, so
// the caller must check the result against the size before using it as an index.
int PosizioneClasse(const StatoSituazione &sit, const QString &classe)
{
    for (std::size_t i = 0; i < sit.mClassiSituazione.size(); ++i)
        if (sit.mClassiSituazione[i].classe == classe) return int(i);
    return 0;
}

// Takes the name from the first row alone; holders with a code of 0 or less are left out, and no
// match gives a single blank.
QString Titolare(const ParametriCorpoEstratto &p, const QString &mandato)
{
    dao::Recordset rs = p.dati.openRecordset(
        QStringLiteral(
            "SELECT Clienti.CliRagsoc FROM Cointestatari INNER JOIN Clienti ON Cointestatari.CoIntestato = "
            "Clienti.CliCodice WHERE Cointestatari.CoMandato = ? AND Cointestatari.CoCliente = ? AND "
            "Cointestatari.CoIntestato > 0"),
        dao::RecordsetType::Snapshot, {dao::Value(mandato), dao::Value(static_cast<long long>(p.cliente))});
    const QString nome = rs.eof() ? QStringLiteral(" ") : campi::testo(rs.field(0));
    rs.close();
    return nome;
}

// Field names come in as plain literals, which lets the table of flows further down hold them in
// pairs.
double f(const dao::Recordset &rs, const char *campo)
{
    return campi::numero(rs.field(QString::fromLatin1(campo)));
}

QString t(const dao::Recordset &rs, const char *campo)
{
    return campi::testo(rs.field(QString::fromLatin1(campo)));
}

} // namespace

// The date is held as a VB day count, so 36526 prints as 01/01/00. A count of zero or less is
// taken as no date.
QString ScadenzaMandato(const dao::Database &dati, const QString &mandato)
{
    dao::Recordset rs =
        dati.openRecordset(QStringLiteral("SELECT ManScadenza FROM Mandati WHERE ManMandato = ?"),
                           dao::RecordsetType::Snapshot, {dao::Value(mandato)});
    const double scadenza = rs.eof() ? 0 : campi::numero(rs.field(0));
    rs.close();
    return scadenza > 0 ? vb::Format(vb::Date(scadenza), QStringLiteral("dd/mm/yy")) : QStringLiteral(" ");
}

// The caller opens and closes `corpo`; only the recordset opened here is closed here. Rows skipped
// for their class are not in the count returned.
long CorpoEstratto(const ParametriCorpoEstratto &p, const StatoSituazione &sit, ServiziSituazione &servizi,
                   const dao::Database &work, dao::Recordset &corpo)
{
    // Amounts of money pass through this conversion to the statement's currency; percentages,
    // positions and rates are written without it.
    auto importo = [&](double v) { return dao::Value(ConvertiValuta(vb::Variant(v), p.valuta)); };
    const bool lire = p.valuta.codBase.compare(p.valuta.codLire, Qt::CaseInsensitive) == 0;
    // Keyed by category and group together, as the same category can stand in two groups with a
    // rate of its own in each.
    std::map<std::pair<QString, QString>, double> tirCategorie;
    QString gruppoPrecedente = QStringLiteral(" ");
    // These live outside the loop because each row repeats its group's figures, although they are
    // worked out only when the group changes.
    double scostamentoGruppo = 0, tirGruppo = 0;
    long righe = 0;

    // The order keeps the rows of a group together. Without it the group block below would run
    // again at each return to a group and ask its rate once more.
    dao::Recordset rs = work.openRecordset(
        QStringLiteral("SELECT * FROM MovimentiFinti ORDER BY FinGruppo, FinCategoria, FinMandato"),
        dao::RecordsetType::Snapshot);
    for (; !rs.eof(); rs.moveNext()) {
        const QString categoria = t(rs, "FinCategoria");
        // Classes compare by character code, so one that starts with a lowercase letter is left
        // out, while "A", a digit or a blank stays in. A category without any entry is kept. The
        // test stands before addNew, so no record is begun for a skipped row.
        if (const SubtotaleCategoria *prima = PrimaVoce(sit, categoria);
            prima && prima->classe >= QStringLiteral("a"))
            continue;
        const QString mandato = t(rs, "FinMandato");
        const QString prodotto = t(rs, "FinProdottoCod");
        const QString moneta = t(rs, "FinMoneta");
        // Cut to one character, or a blank when empty, to compare with the group keys of the
        // totals: "B12" becomes "B" and "" becomes " ".
        const QString gruppo = t(rs, "FinGruppo").left(1).leftJustified(1, QLatin1Char(' '));
        corpo.addNew();
        ++righe;

        corpo.setField(QStringLiteral("CCampo1"),
                       dao::Value(p.cliente > 0 ? Titolare(p, mandato) : QString()));
        const IdMandato id = servizi.LeggiUtenteMandato(mandato);
        corpo.setField(QStringLiteral("CCampo18"), dao::Value(id.identificativo));
        corpo.setField(QStringLiteral("CCampo16"),
                       dao::Value(id.das ? QStringLiteral("DAS") : QStringLiteral(" ")));
        corpo.setField(QStringLiteral("CCampo2"), dao::Value(mandato));
        corpo.setField(QStringLiteral("CCampo3"), rs.field(QStringLiteral("FinProdottoDes")));
        corpo.setField(QStringLiteral("CCampo4"), dao::Value(t(rs, "FinGruppo").left(1)));
        corpo.setField(QStringLiteral("CCampo5"), dao::Value(categoria));
        corpo.setField(QStringLiteral("CCampo7"), dao::Value(prodotto));
        corpo.setField(QStringLiteral("CCampo11"), dao::Value(servizi.DescrizioneGruppo(t(rs, "FinGruppo"))));
        // A plain search of the code and its separator: a tail of a longer code counts.
        const bool rivalutabile = p.vitariv.contains(prodotto + QLatin1Char('|'));
        corpo.setField(QStringLiteral("CCampo14"),
                       dao::Value(rivalutabile ? servizi.DataPrimoMovimento(mandato) : QStringLiteral(" ")));
        corpo.setField(QStringLiteral("CCampo17"),
                       dao::Value(rivalutabile ? ScadenzaMandato(p.dati, mandato) : QStringLiteral(" ")));

        corpo.setField(QStringLiteral("CNumero1"), importo(f(rs, "FinVLordo")));
        corpo.setField(QStringLiteral("CNumero2"), importo(f(rs, "FinVNetto")));
        // Without a price callback the price is 0: the units then count for nothing and the
        // balance below comes down to FinRNetto.
        const double indice = p.indice ? p.indice(prodotto, p.dataAl) : 0;
        corpo.setField(QStringLiteral("CNumero6"), importo(indice));
        corpo.setField(QStringLiteral("CNumero3"), importo(f(rs, "FinIndice")));
        // Units at the price, brought to euro when the product is in another currency: 100 units
        // at 12.5 make 1250, which at a rate of 1.25 becomes 1000.
        double valore = f(rs, "FinQuote") * indice;
        if (moneta.compare(p.valuta.codEuro, Qt::CaseInsensitive) != 0 && p.cambio) {
            const double cambio = p.cambio(moneta, p.dataAl);
            // A rate of zero or less leaves the value undivided, which also keeps out a division
            // by zero.
            if (cambio > 0) valore /= cambio;
        }
        valore = vb::FormatRound(valore, 2);
        // Must follow the two price fields above, since it overwrites them: a price of exactly 1
        // is printed as 1 and not as 1 run through the conversion.
        if (lire && indice == 1) {
            corpo.setField(QStringLiteral("CNumero3"), dao::Value(1.0));
            corpo.setField(QStringLiteral("CNumero6"), dao::Value(1.0));
        }
        // A euro product without prices (index exactly 1) counts what was paid in, as the situation's
        // grid and total count it; any other currency, "HEU" too, its units at that index.
        const bool euro = moneta.compare(p.valuta.codEuro, Qt::CaseInsensitive) == 0;
        const double effettivo = f(rs, "FinEffett");
        if (euro && indice == 1) valore = effettivo;
        // FinRNetto comes on top of the rounded value: 1000.00 and 25.50 give 1025.50, and with
        // 900 in FinEffett the difference written to CNumero17 is 125.50 before conversion.
        const double saldo = valore + f(rs, "FinRNetto");
        corpo.setField(QStringLiteral("CNumero4"), importo(saldo));
        corpo.setField(QStringLiteral("CNumero7"), importo(f(rs, "FinRNetto") + f(rs, "FinQuote")));
        // The target field comes first and its source second; the size 8 must change with the
        // number of pairs.
        const std::array<std::pair<const char *, const char *>, 8> flussi{{{"CNumero8", "FinPLordo"},
                                                                           {"CNumero9", "FinPNetto"},
                                                                           {"CNumero10", "FinTLordP"},
                                                                           {"CNumero11", "FinTNettP"},
                                                                           {"CNumero12", "FinTLordN"},
                                                                           {"CNumero13", "FinTNettN"},
                                                                           {"CNumero14", "FinRlordo"},
                                                                           {"CNumero15", "FinRNetto"}}};
        for (const auto &[campo, fonte] : flussi)
            corpo.setField(QString::fromLatin1(campo), importo(f(rs, fonte)));
        corpo.setField(QStringLiteral("CNumero16"), importo(effettivo));
        corpo.setField(QStringLiteral("CNumero17"), importo(saldo - effettivo));
        corpo.setField(QStringLiteral("CNumero18"), importo(f(rs, "FinSaldoI")));
        const double rendimento = f(rs, "FinRlordo");
        corpo.setField(QStringLiteral("CCampo9"),
                       dao::Value(rendimento != 0 ? TestoPercentuale(rendimento) : QString()));
        // `lordo` switches only the payments and transfers between gross and net; the balance and
        // FinEffett are the same either way. The inputs are the amounts before conversion to the
        // statement's currency.
        const double scostamento =
            ScostamentoEstratto(saldo, effettivo, p.lordo ? f(rs, "FinVLordo") : f(rs, "FinVNetto"),
                                p.lordo ? f(rs, "FinTLordP") : f(rs, "FinTNettP"),
                                p.lordo ? f(rs, "FinTLordN") : f(rs, "FinTNettN"), p.regola);
        corpo.setField(QStringLiteral("CCampo10"), dao::Value(TestoPercentuale(scostamento)));
        // Defaults for a row whose category has no entry in its group; the block below replaces
        // them when there is one.
        corpo.setField(QStringLiteral("CNumero5"), dao::Value(0.0));
        corpo.setField(QStringLiteral("CCampo19"), dao::Value(QStringLiteral(" ")));
        corpo.setField(QStringLiteral("CCampo20"), dao::Value(moneta));

        if (const SubtotaleCategoria *c = VoceDelGruppo(sit, categoria, gruppo)) {
            const int posizione = PosizioneClasse(sit, c->classe);
            // With no classes at all, position 0 is already out of range, so a default
            // ClasseTotale stands in.
            const ClasseTotale classe = posizione < int(sit.mClassiSituazione.size())
                                            ? sit.mClassiSituazione[std::size_t(posizione)]
                                            : ClasseTotale{};
            corpo.setField(QStringLiteral("CNumero5"), dao::Value(double(posizione)));
            corpo.setField(QStringLiteral("CCampo19"),
                           dao::Value(classe.classe.isEmpty() ? QStringLiteral(" ") : classe.classe));
            // Both shares are measured against the category's class, not the whole portfolio: the
            // balance here, the invested capital in CCampo6.
            corpo.setField(QStringLiteral("CCampo8"),
                           dao::Value(TestoQuotaPercentuale(c->saldo, classe.saldo)));
            corpo.setField(QStringLiteral("CCampo6"),
                           dao::Value(TestoQuotaPercentuale(c->investito, classe.investito)));
            const double scostCat =
                ScostamentoEstratto(c->saldo, c->investito, p.lordo ? c->versatoLordo : c->versatoNetto,
                                    p.lordo ? c->trasfPiuLordo : c->trasfPiuNetto,
                                    p.lordo ? c->trasfMenoLordo : c->trasfMenoNetto, p.regola);
            corpo.setField(QStringLiteral("CCampo12"), dao::Value(TestoPercentualeSpaziata(scostCat)));
            const auto chiave = std::make_pair(c->categoria, c->gruppo);
            // Ten mandates in one category and group cost one call: the first stores the rate,
            // already rounded to two decimals, and the others read it.
            auto it = tirCategorie.find(chiave);
            if (it == tirCategorie.end())
                it = tirCategorie
                         .emplace(chiave,
                                  vb::FormatRound(servizi.TirSubtotale(c->categoria, c->gruppo, 0).tir, 2))
                         .first;
            corpo.setField(QStringLiteral("CCampo13"), dao::Value(TestoPercentualeSpaziata(it->second)));
            // Two rates share one field at fixed widths. Each is padded or cut to 8 characters, so
            // the second starts at the ninth.
            corpo.setField(
                QStringLiteral("CCampo15"),
                dao::Value(
                    TestoPercentualeSpaziata(classe.percAssoluta).leftJustified(8, QLatin1Char(' '), true) +
                    TestoPercentualeSpaziata(classe.percTir).leftJustified(8, QLatin1Char(' '), true)));
        }

        // The group's figures change with the group (from " ": a blank first group carries 0) and
        // stay when the new group has no category entry.
        if (gruppo != gruppoPrecedente) {
            gruppoPrecedente = gruppo;
            bool conVoci = false;
            // One category entry with this group is enough to look for its totals. After a group
            // "A" at 5.00, a group "B" without entries still carries 5.00.
            for (const SubtotaleCategoria &c : sit.mCategorieSituazione)
                conVoci = conVoci || c.gruppo == gruppo;
            // The search starts at entry 1, so entry 0 is never taken as a group's total. If no
            // entry matches, the earlier figures stay here too.
            for (std::size_t g = 1; conVoci && g < sit.mGruppiSituazione.size(); ++g) {
                const TotaleGruppo &tg = sit.mGruppiSituazione[g];
                if (tg.gruppo != gruppo) continue;
                scostamentoGruppo = vb::FormatRound(
                    ScostamentoEstratto(tg.saldo, tg.investito, p.lordo ? tg.versatoLordo : tg.versatoNetto,
                                        p.lordo ? tg.trasfPiuLordo : tg.trasfPiuNetto,
                                        p.lordo ? tg.trasfMenoLordo : tg.trasfMenoNetto, p.regola),
                    2);
                // For a group, the group itself goes in first place with a blank after it and 2 as
                // the last argument, where the category call passes 0.
                tirGruppo = vb::FormatRound(servizi.TirSubtotale(gruppo, QStringLiteral(" "), 2).tir, 2);
                break;
            }
        }
        // Written after the block above, so the row that opens a group already shows the new
        // figures.
        corpo.setField(QStringLiteral("CNumero19"), dao::Value(scostamentoGruppo));
        corpo.setField(QStringLiteral("CNumero20"), dao::Value(tirGruppo));
        corpo.update();
    }
    rs.close();
    return righe;
}

} // namespace nivaro
