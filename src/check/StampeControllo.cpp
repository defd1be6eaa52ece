/*
 * Describes two printouts as RoutineStampa values: the check of one client and the list of
 * clients. Building a routine touches no database; the copying and filling sit in lambdas that
 * hold their own copies of the data, so they can run after the caller's arguments are gone. The
 * first copies the work table and writes one header row, while the second fills its table with a
 * single SQL statement composed beforehand.
 */
#include "check/StampeControllo.h"

#include "check/engine/ElencoClienti.h"
#include "check/engine/LavoroControllo.h"
#include "platform/vb/Strings.h"
#include "ui/Periodi.h"

namespace nivaro::check
{

QString TestoPeriodo(const QString &giorno, const QString &mese, const QString &anno)
{
    return TestoTripla({giorno, mese, anno});
}

RoutineStampa RoutinePersonalizzazione(const TestataControllo &t)
{
    // The copy's name is the work table's without its first letter.
    const QString copia = kTabellaLavoro.mid(1);
    RoutineStampa r;
    r.tabelle = {QStringLiteral("PrtTesta"), copia};
    r.copia = [copia](const dao::Database &db) {
        db.execute(QStringLiteral("INSERT INTO ") + copia + QStringLiteral(" SELECT ") + kTabellaLavoro +
                       QStringLiteral(".* FROM ") + kTabellaLavoro,
                   {}, true);
    };
    r.riempi = [t](TemporaneiStampa &st) {
        dao::Recordset &testa = st[QStringLiteral("PrtTesta")];
        testa.addNew();
        const std::array<QString, 5> campi{t.codice, t.nome, t.dal, t.al, t.nettoLordo};
        for (std::size_t i = 0; i < campi.size(); ++i)
            testa.setField(QStringLiteral("TCampo%1").arg(i + 1), campi[i]);
        // The totals follow the five header texts, so totali[0] goes to TCampo6; more than eight
        // of them would run into TCampo14, set below.
        for (std::size_t i = 0; i < t.totali.size(); ++i)
            testa.setField(QStringLiteral("TCampo%1").arg(i + 6), t.totali[i]);
        testa.setField(QStringLiteral("TCampo14"),
                       t.soloOltre ? QStringLiteral("FONDI OLTRE I LIMITI") : QString());
        testa.update();
    };
    r.chiave = QStringLiteral("PersClCK");
    // Leaves out the rows whose WkColore begins with N, matching the heading set in TCampo14.
    if (t.soloOltre) r.formula = QStringLiteral("{WkPersCli.WkColore}[1]<>'N'");
    return r;
}

RoutineStampa RoutineElencoClienti(bool soloOltre, const std::array<bool, 5> &controllaSu,
                                   const QString &campoOrdine, bool ascendente)
{
    // Fields and values pair by position, so both lists must change together: Ccampo9 stands last
    // because it takes CliCheck.
    QString sql = QStringLiteral(
        "INSERT INTO PrtCorpo (Cnumero1, Ccampo1, Ccampo2, Ccampo3, Ccampo4, Ccampo5, Ccampo6, Ccampo7, "
        "Ccampo8, "
        "Ccampo10, Ccampo11, Cnumero2, Cnumero3, Cnumero4, Cnumero5, Cnumero6, Cnumero7, Ccampo9 ) SELECT "
        "CliCodice, CliRagsoc, CliIndirizzo, CliCap, CliProvincia, CliLocalita, CliOut2, CliOut1, CliOut0, "
        "CliOut3, CliOut4, CliInvestito, CliSaldo, CliDifferenza, CliDiffPerc, CliPercPrfMin, CliPercPrfMax, "
        "CliCheck FROM CliCkPersCli WHERE ");
    sql += ClienteElencato();
    if (soloOltre) {
        QStringList condizioni;
        // One flagged check is enough to list a client: flags 0 and 2 give AND (CliOut0 > ' ' OR
        // CliOut2 > ' '). With no flag set nothing is added, and soloOltre then filters nothing.
        for (int k = 0; k < 5; ++k)
            if (controllaSu[std::size_t(k)]) condizioni << QStringLiteral("CliOut%1 > ' '").arg(k);
        if (!condizioni.isEmpty())
            sql += QStringLiteral(" AND (") + condizioni.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    }
    // The sort field comes from the grid's fixed column list, never from elsewhere.
    QString campo = QStringLiteral("CliRagsoc");
    // An empty or unknown field leaves the order on CliRagsoc.
    for (int c = 0; c <= 18; ++c)
        if (!campoOrdine.isEmpty() && campoOrdineColonna(c) == campoOrdine) campo = campoOrdine;
    sql += QStringLiteral(" ORDER BY ") + campo +
           (ascendente ? QStringLiteral(" ASC") : QStringLiteral(" DESC"));

    RoutineStampa r;
    r.tabelle = {QStringLiteral("PrtCorpo")};
    r.modo = ModoRiempimento::Sql;
    r.riempi = [sql](TemporaneiStampa &st) { st.db().execute(sql, {}, true); };
    r.chiave = QStringLiteral("PersELEN");
    return r;
}

} // namespace nivaro::check
