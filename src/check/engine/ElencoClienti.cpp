/*
 * Rebuilds, queries, counts and navigates the work table CliCkPersCli, which holds the
 * personalised clients with five out-of-limit flags and a check mark. Rows start with blank flags,
 * and the later queries read whatever has been written to them since. The list text, the filter
 * and the count share one condition that leaves out rows whose client record is no longer there.
 * Navigation works on a vector loaded from a query, so positions follow that query's order and
 * must be taken again once the list is reloaded.
 */
#include "check/engine/ElencoClienti.h"

#include "check/engine/LavoroControllo.h"
#include "platform/dao/Guardia.h"

namespace nivaro::check
{

void RicreaElencoClienti(const dao::Database &work, bool fallisceSuErrore)
{
    // The operator's own list, rebuilt whole from the book as it is.
    const dao::ScritturaDichiarata lavoro("RicreaElencoClienti");
    work.execute(QStringLiteral("DELETE FROM CliCkPersCli"));
    // The join gives one row per portfolio entry, and the GROUP BY folds them, so a client with
    // three entries is listed once. MIN(Clienti.rowid) stores in CliRiga the record the row came
    // from, which ClienteElencato later looks up. Flags and check mark start as one space, the
    // value the other queries treat as not set.
    work.execute(
        QStringLiteral(
            "INSERT INTO CliCkPersCli ( CliCodice, CliRagsoc, CliIndirizzo, CliCap, CliLocalita, "
            "CliProvincia, CliOut2, CliOut1, CliOut0, CliOut3, CliOut4, CliCheck, CliRiga ) SELECT "
            "CliCodice, "
            "CliRagsoc, CliIndirizzo, CliCap, CliLocalita, CliProvincia, ' ' AS Hout1, ' ' AS Hout2, "
            "' ' AS Hout3, ' ' AS Hout4, ' ' AS Hout5, ' ' AS Hcheck, MIN(Clienti.rowid) FROM "
            "PersPortafoglio INNER JOIN "
            "Clienti ON PersPortafoglio.PpCliente = Clienti.CliCodice GROUP BY Clienti.CliCodice, "
            "Clienti.CliRagsoc, Clienti.CliIndirizzo, Clienti.CliCap, Clienti.CliLocalita, "
            "Clienti.CliProvincia"),
        {}, fallisceSuErrore);
}

QString ClienteElencato()
{
    // Code and rowid must both match, so a client deleted and entered again under another rowid
    // drops out until the list is rebuilt.
    return QStringLiteral(
        "EXISTS (SELECT 1 FROM Clienti WHERE Clienti.CliCodice = CliCkPersCli.CliCodice AND "
        "Clienti.rowid = CliCkPersCli.CliRiga)");
}

QString TestoElencoClienti()
{
    return QStringLiteral("SELECT * FROM CliCkPersCli WHERE ") + ClienteElencato() +
           QStringLiteral(" ORDER BY CliRagsoc");
}

QString campoOrdineColonna(int colonna)
{
    // The index is the column number, so the order matters: columns 6 to 10 run from CliOut4 down
    // to CliOut0, and column 11 has no field to sort on.
    static const char *const campi[] = {"CliCodice",     "CliRagsoc",     "CliIndirizzo",  "CliCap",
                                        "CliProvincia",  "CliLocalita",   "CliOut4",       "CliOut3",
                                        "CliOut2",       "CliOut1",       "CliOut0",       "",
                                        "CliInvestito",  "CliSaldo",      "CliDifferenza", "CliDiffPerc",
                                        "CliPercPrfMin", "CliPercPrfMax", "CliCheck"};
    if (colonna < 0 || colonna >= int(std::size(campi))) return QString();
    return QString::fromLatin1(campi[colonna]);
}

QString FiltraElencoClienti(bool soloOltre, const std::array<bool, 5> &controllaSu,
                            const QString &campoOrdine, bool ascendente)
{
    QString sql = QStringLiteral("SELECT * FROM CliCkPersCli WHERE ") + ClienteElencato() + QLatin1Char(' ');
    if (soloOltre) {
        QStringList condizioni;
        for (int k = 0; k < 5; ++k)
            if (controllaSu[std::size_t(k)]) condizioni << QStringLiteral("CliOut%1 > ' '").arg(k);
        // With limits 0 and 2 chosen this gives AND (CliOut0 > ' ' OR CliOut2 > ' '). With none
        // chosen the condition is 0, which selects no client, where empty brackets would be a
        // syntax error.
        sql += QStringLiteral("AND (") +
               (condizioni.isEmpty() ? QStringLiteral("0") : condizioni.join(QStringLiteral(" OR "))) +
               QStringLiteral(") ");
    }
    // The sort field comes from the fixed column list; anything else sorts by code.
    QString campo = QStringLiteral("CliCodice");
    // The empty test is needed because column 11 also yields an empty name, which would match and
    // leave ORDER BY without a field.
    for (int c = 0; c <= 18; ++c)
        if (!campoOrdine.isEmpty() && campoOrdineColonna(c) == campoOrdine) campo = campoOrdine;
    return sql + QStringLiteral("ORDER BY ") + campo +
           (ascendente ? QStringLiteral(" ASC") : QStringLiteral(" DESC"));
}

ConteggioClienti ContaClienti(const dao::Database &work, const std::array<bool, 5> &controllaSu)
{
    ConteggioClienti c;
    // The flags are selected in index order so that field k lines up with controllaSu[k]; the
    // check mark follows as field 5.
    dao::Recordset rs = work.openRecordset(
        QStringLiteral(
            "SELECT CliOut0, CliOut1, CliOut2, CliOut3, CliOut4, CliCheck FROM CliCkPersCli WHERE ") +
            ClienteElencato(),
        dao::RecordsetType::Snapshot);
    for (; !rs.eof(); rs.moveNext()) {
        bool fuori = false;
        for (int k = 0; k < 5; ++k)
            if (controllaSu[std::size_t(k)] && testoCampo(rs.field(k)) > QLatin1String(" ")) fuori = true;
        // Counted once per client, however many limits are exceeded.
        if (fuori) ++c.fuoriLimiti;
        ++c.numeroClienti;
        if (testoCampo(rs.field(5)) == QLatin1String("C")) ++c.analizzati;
    }
    return c;
}

std::vector<VoceElenco> leggiElenco(const dao::Database &work, const QString &testoElenco)
{
    std::vector<VoceElenco> elenco;
    dao::Recordset rs = work.openRecordset(testoElenco, dao::RecordsetType::Snapshot);
    for (; !rs.eof(); rs.moveNext()) {
        VoceElenco v;
        v.codice = std::int32_t(rs.field(QStringLiteral("CliCodice")).toLong());
        for (int k = 0; k < 5; ++k)
            v.fuori[std::size_t(k)] = testoCampo(rs.field(QStringLiteral("CliOut%1").arg(k)));
        elenco.push_back(v);
    }
    return elenco;
}

std::optional<std::size_t> MuoviElenco(const std::vector<VoceElenco> &elenco, std::size_t posizione,
                                       QChar direzione, bool clienteCorrente, const RegoleSalto &regole)
{
    const std::size_t n = elenco.size();
    if (n == 0) return std::nullopt;
    // A position left over from a longer list falls back to the last client.
    if (posizione >= n) posizione = n - 1;
    auto avanti = [n](std::size_t p) { return p + 1 < n ? p + 1 : 0; };
    auto indietro = [n](std::size_t p) { return p > 0 ? p - 1 : n - 1; };

    bool versoAvanti = true;
    switch (direzione.unicode()) {
    case 'P':
        posizione = 0;
        break;
    case 'U':
        posizione = n - 1;
        versoAvanti = false;
        break;
    case '+':
        // Without a current client the position itself has not been shown yet, so it is the one to
        // stop on. With five clients, moving on from 4 wraps to 0.
        if (clienteCorrente) posizione = avanti(posizione);
        break;
    case '-':
        posizione = indietro(posizione);
        versoAvanti = false;
        break;
    default:
        break;
    }
    // '=' keeps the position even when the client there has no chosen flag.
    if (direzione == QLatin1Char('=') || !regole.soloOltre || !regole.modoElenco || regole.datiModificati)
        return posizione;

    auto conFuori = [&](const VoceElenco &v) {
        for (int k = 0; k < 5; ++k)
            if (regole.controllaSu[std::size_t(k)] && v.fuori[std::size_t(k)] > QLatin1String(" "))
                return true;
        return false;
    };
    // One full turn at most: with no client to stop on, the first one reached stands.
    std::size_t p = posizione;
    // The scan begins at the position already moved to and keeps the direction of the move, so 'U'
    // finds the last flagged client and 'P' the first.
    for (std::size_t passi = 0; passi < n; ++passi) {
        if (conFuori(elenco[p])) return p;
        p = versoAvanti ? avanti(p) : indietro(p);
    }
    return posizione;
}

// Positions here count from 1, unlike those of MuoviElenco, and 0 stands for no client. A code not
// found gives one past the last entry examined: 4 for a list of three.
int PosizioneCliente(const std::vector<VoceElenco> &elenco, std::int32_t cliente, int numeroClienti)
{
    if (cliente == 0) return 0;
    int posizione = 1;
    for (int i = 0; i < numeroClienti; ++i) {
        if (std::size_t(i) >= elenco.size()) break;
        if (elenco[std::size_t(i)].codice == cliente) return posizione;
        ++posizione;
    }
    return posizione;
}

} // namespace nivaro::check
