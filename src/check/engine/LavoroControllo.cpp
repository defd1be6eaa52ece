/*
 * Moves a check's data between the databases and the analysis. Two joined movement queries pass
 * through one row mapper into vectors, the group tables become hashes, and a finished result is
 * written back in two halves, first the work rows, then the client's deviations and flags.
 * Movement table names are put into the SQL text after going through the Ammessa functions, while
 * dates, client codes and list types are bound as parameters. The list-type total is computed
 * apart, in one pass over rows that must arrive sorted by mandate.
 */
#include "check/engine/LavoroControllo.h"

#include "check/engine/Arrotonda.h"
#include "data/LettoriCampi.h"
#include "data/TabelleMovimento.h"
#include "platform/dao/Guardia.h"
#include "platform/vb/Strings.h"

namespace nivaro::check
{

// An Empty value is handled like Null: neither reaches toString, and both give a QString for which
// isEmpty() is true.
QString testoCampo(const dao::Value &v)
{
    return v.isNull() || v.isEmpty() ? QString() : v.toString();
}

namespace
{

// An absent figure is stored as Null and not as 0, so a rate that could not be given stays
// distinct from a rate of zero.
dao::Value opzionale(const std::optional<double> &v)
{
    return v ? dao::Value(*v) : dao::Value::null();
}

// Rows of the two movement queries share one column order.
MovimentoControllo movimentoDa(const dao::Recordset &rs)
{
    // Fields are read by position, not by name, so both SELECT lists must keep these fourteen
    // columns in this order; a column added to one has to be added to the other.
    MovimentoControllo m;
    m.codice = rs.field(0).isNull() ? 0 : rs.field(0).toLong();
    m.mandato = testoCampo(rs.field(1));
    m.data = campi::diretto(rs.field(2));
    m.importo = campi::numero(rs.field(3));
    m.quote = campi::numero(rs.field(4));
    m.spese = campi::numero(rs.field(5));
    m.commissioni = campi::numero(rs.field(6));
    m.causale = testoCampo(rs.field(7));
    m.segno = testoCampo(rs.field(8));
    m.tipo = testoCampo(rs.field(9));
    m.prodotto = testoCampo(rs.field(10));
    m.descrizione = testoCampo(rs.field(11));
    m.gruppo = testoCampo(rs.field(12));
    m.moneta = testoCampo(rs.field(13));
    return m;
}

} // namespace

// The inner joins drop a movement whose mandate, causal or product has no matching row, so the
// extract can hold more movements than the vector returned.
std::vector<MovimentoControllo> leggiEstratto(const dao::Database &work, const QString &tabMovTemp)
{
    // A table name cannot be bound as a parameter, so it is checked here before it becomes part of
    // the SQL text.
    const QString t = TabellaLavoroAmmessa(tabMovTemp);
    const QString sql =
        QStringLiteral(
            "SELECT %1.MovCodice, MovMandato, MovData, MovImporto, MovQuote, MovSpese, MovCommissioni, "
            "TabCausali.Codice AS Causale, Segno, TabCausali.Tipo, TabProdotti.Codice, "
            "TabProdotti.Descrizione, TabProdotti.Gruppo, TabProdotti.Moneta "
            "FROM TabProdotti INNER JOIN (TabCausali INNER JOIN (Mandati INNER JOIN %1 ON "
            "Mandati.ManMandato = %1.MovMandato) ON TabCausali.Codice = %1.MovCausale) ON "
            "TabProdotti.Codice = Mandati.ManProdotto WHERE TabProdotti.BuoniCattivi > '0' "
            "ORDER BY Gruppo, MovMandato, MovData, %1.MovCodice")
            .arg(t);
    std::vector<MovimentoControllo> righe;
    dao::Recordset rs = work.openRecordset(sql, dao::RecordsetType::Snapshot);
    // The count only sizes the vector; the loop runs to the end of the recordset whatever it says.
    righe.reserve(std::size_t(rs.recordCount()));
    for (; !rs.eof(); rs.moveNext())
        righe.push_back(movimentoDa(rs));
    return righe;
}

// Unlike leggiEstratto this reads the movements table directly and sets no condition on the risk
// class, so products that the extract leaves out are included here.
std::vector<MovimentoControllo> leggiPortafoglio(const dao::Database &dati, const QString &tabMovimenti,
                                                 std::int32_t cliente, std::int32_t al)
{
    const QString m = TabellaMovimentiAmmessa(tabMovimenti);
    const QString sql =
        QStringLiteral(
            "SELECT %1.MovCodice, %1.MovMandato, %1.MovData, %1.MovImporto, %1.MovQuote, %1.MovSpese, "
            "%1.MovCommissioni, TabCausali.Codice, TabCausali.Segno, TabCausali.Tipo, "
            "Mandati.ManProdotto, TabProdotti.Descrizione, TabProdotti.Gruppo, TabProdotti.Moneta "
            "FROM ((TabCausali INNER JOIN (Mandati INNER JOIN %1 ON Mandati.ManMandato = %1.MovMandato) "
            "ON TabCausali.Codice = %1.MovCausale) INNER JOIN Cointestatari ON %1.MovMandato = "
            "Cointestatari.CoMandato) INNER JOIN TabProdotti ON Mandati.ManProdotto = TabProdotti.Codice "
            "WHERE %1.MovData <= ? AND Cointestatari.CoCliente = ? AND Cointestatari.CoIntestato < 1 "
            "ORDER BY %1.MovMandato, %1.MovData, %1.MovCodice")
            .arg(m);
    std::vector<MovimentoControllo> righe;
    // The values follow the order of the question marks: the end date first, then the client.
    dao::Recordset rs = dati.openRecordset(sql, dao::RecordsetType::Snapshot,
                                           {dao::Value(al), dao::Value(static_cast<long long>(cliente))});
    righe.reserve(std::size_t(rs.recordCount()));
    for (; !rs.eof(); rs.moveNext())
        righe.push_back(movimentoDa(rs));
    return righe;
}

QHash<QString, qint64> leggiColoriGruppi(const dao::Database &dati)
{
    QHash<QString, qint64> colori;
    dao::Recordset rs = dati.openRecordset(QStringLiteral("SELECT ColGrp, ColRgb FROM ColoriGrp"),
                                           dao::RecordsetType::Snapshot);
    // Keys go through codiceGruppo, so a lookup must use the same form. If two rows give the same
    // key, the one read last stays.
    for (; !rs.eof(); rs.moveNext())
        colori.insert(codiceGruppo(testoCampo(rs.field(0))), qint64(campi::numero(rs.field(1))));
    return colori;
}

QHash<QString, QString> leggiDescrizioniGruppi(const dao::Database &dati)
{
    QHash<QString, QString> descrizioni;
    dao::Recordset rs = dati.openRecordset(QStringLiteral("SELECT GrpCodice, GrpDescrizione FROM TabGruppi"),
                                           dao::RecordsetType::Snapshot);
    // A missing description is kept as one blank, but a group without a row has no entry at all.
    for (; !rs.eof(); rs.moveNext())
        descrizioni.insert(codiceGruppo(testoCampo(rs.field(0))),
                           campi::testo(rs.field(1), QStringLiteral(" ")));
    return descrizioni;
}

QString DescrizioneGruppo(const dao::Database &dati, const QString &gruppo)
{
    // The database compares the code as given; it is not passed through codiceGruppo as the keys
    // of the two hashes are.
    dao::Recordset rs =
        dati.openRecordset(QStringLiteral("SELECT GrpDescrizione FROM TabGruppi WHERE GrpCodice = ?"),
                           dao::RecordsetType::Snapshot, {gruppo});
    if (rs.eof()) return QStringLiteral(" ");
    return campi::testo(rs.field(0), QStringLiteral(" "));
}

// The rows are inserted without a client code, so the table can serve one client at a time and
// must be emptied before the next one is written.
void SvuotaLavoro(const dao::Database &work)
{
    work.execute(QStringLiteral("DELETE FROM WWkPersCli"));
}

bool scriviRisultato(const dao::Database &work, const RisultatoAnalisi &r, bool scostamentoSaldo)
{
    // The result returned comes from the second half alone: when it is false, the work rows have
    // already been replaced.
    scriviRigheLavoro(work, r);
    return scriviEsitoCliente(work, r, scostamentoSaldo);
}

void scriviRigheLavoro(const dao::Database &work, const RisultatoAnalisi &r)
{
    // Emptying comes before the loop, so a result without rows leaves an empty table and not the
    // previous client's rows.
    SvuotaLavoro(work);
    const QString inserisci = QStringLiteral(
        "INSERT INTO WWkPersCli (WkMandato, WkGruppo, WkProdotto, WkProdDescr, WkVersato, WkInvEff, "
        "WkPesoInvEff, WkSaldo, WkDifferenza, WkDiffPerc, WkTirx, WkPesoSaldo, WkColore, WkSfondo, "
        "WkAdeguaMin, "
        "WkAdeguaMax, WkPercPrfMin, WkPercPrfMax, WkPercAlcMin, WkPercAlcMax, WkvarSaldMin, WkvarSaldMax) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // Values are bound by position: a new column needs its name, its question mark and its value
    // at the same place in the three lists.
    for (const RigaLavoro &w : r.righe) {
        work.execute(inserisci, {w.mandato,
                                 w.gruppo,
                                 w.prodotto,
                                 w.descrizione,
                                 w.versato,
                                 w.invEff,
                                 opzionale(w.pesoInvEff),
                                 w.saldo,
                                 w.differenza,
                                 opzionale(w.diffPerc),
                                 opzionale(w.tirx),
                                 opzionale(w.pesoSaldo),
                                 w.colore,
                                 w.sfondo ? dao::Value(*w.sfondo) : dao::Value::null(),
                                 w.adeguaMin,
                                 w.adeguaMax,
                                 w.prfMin,
                                 w.prfMax,
                                 w.alcMin,
                                 w.alcMax,
                                 opzionale(w.varSaldMin),
                                 opzionale(w.varSaldMax)});
    }
}

bool scriviEsitoCliente(const dao::Database &work, const RisultatoAnalisi &r, bool scostamentoSaldo)
{
    // The operator's own result for the client, recomputed from the book.
    const dao::ScritturaDichiarata lavoro("EsitoControlloCliente");
    // Outside the balance-deviation analysis the client's stored deviations are left as they are.
    // Within it they are deleted first, so a client with no deviations now ends with none, and
    // other clients' rows are not touched.
    if (scostamentoSaldo) {
        const dao::Value cliente(static_cast<long long>(r.cliente));
        work.execute(QStringLiteral("DELETE FROM ChkVarSaldi WHERE Cliente = ?"), {cliente});
        for (const RigaVarSaldi &v : r.varSaldi)
            work.execute(
                QStringLiteral("INSERT INTO ChkVarSaldi (Cliente, Nome, Mandato, ProdCod, ProdDes, Saldo, "
                               "SaldoPerc, SaldoTirx, SaldoTot) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {cliente, v.nome, v.mandato, v.prodCod, v.prodDes, v.saldo, v.saldoPerc,
                 opzionale(v.saldoTirx), v.saldoTot});
    }
    // This only updates, it never adds the client to the list. The difference is derived here as
    // balance less invested: 10500 against 10000 stores 500.
    const long long scritte = work.execute(
        QStringLiteral(
            "UPDATE CliCkPersCli SET CliOut0 = ?, CliOut1 = ?, CliOut2 = ?, CliOut3 = ?, CliOut4 = ?, "
            "CliCheck = 'C', CliInvestito = ?, CliSaldo = ?, CliDifferenza = ?, CliDiffPerc = ?, "
            "CliPercPrfMin = ?, CliPercPrfMax = ? WHERE CliCodice = ?"),
        {r.flag(0), r.flag(1), r.flag(2), r.flag(3), r.flag(4), r.investito, r.saldo, r.saldo - r.investito,
         due(r.percentuale), r.limiteMin, r.limiteMax, dao::Value(static_cast<long long>(r.cliente))});
    // No row updated means the client is not in the list; any deviations written above remain.
    return scritte > 0;
}

double TotaleTipoElenco(const dao::Database &dati, const QString &tabMovimenti, std::int32_t cliente,
                        std::int32_t al, const QString &tipoElenco, RicercheControllo &ricerche)
{
    const QString m = TabellaMovimentiAmmessa(tabMovimenti);
    const QString tipo = vb::Trim(tipoElenco);
    // Each movement once, however many holder rows link the client to its mandate.
    QString sql = QStringLiteral("SELECT %1.MovData, %1.MovMandato, %1.MovQuote, TabCausali.Segno, "
                                 "TabProdotti.Codice, TabProdotti.Moneta FROM ((%1 INNER JOIN Mandati ON "
                                 "Mandati.ManMandato = %1.MovMandato) INNER JOIN TabProdotti ON "
                                 "Mandati.ManProdotto = TabProdotti.Codice) INNER JOIN TabCausali ON "
                                 "%1.MovCausale = TabCausali.Codice WHERE %1.MovData <= ? AND "
                                 "TabProdotti.BuoniCattivi > '0'")
                      .arg(m);
    // The parameters are appended in step with the SQL pieces: end date, list type if there is
    // one, then the client twice, once for each side of the OR.
    dao::Params parametri{dao::Value(al)};
    // The category condition and its parameter are added or left out together, otherwise the later
    // values would shift to the wrong question marks.
    if (!TipoECTutto(tipo)) {
        sql += QStringLiteral(
            " AND TabProdotti.Categoria IN (SELECT Categoria FROM TabTipoEC WHERE Codice = ?)");
        parametri.push_back(tipo);
    }
    // Sorting by mandate first is what lets the loop below close a mandate as soon as its code
    // changes.
    sql += QStringLiteral(" AND %1.MovMandato IN (SELECT CoMandato FROM Cointestatari WHERE CoCliente = ? OR "
                          "CoIntestato = ?) ORDER BY %1.MovMandato, %1.MovData, %1.MovCodice")
               .arg(m);
    parametri.push_back(dao::Value(static_cast<long long>(cliente)));
    parametri.push_back(dao::Value(static_cast<long long>(cliente)));

    double totale = 0;
    QString mandato, prodotto, moneta;
    double quote = 0;
    bool inCorso = false;
    // Values the mandate just finished and adds it to the total. With 100 units, an index of 12.5
    // and a rate of 1.25 for a foreign currency, 1250 becomes 1000.
    auto chiudi = [&] {
        // Nothing is open before the first row, and a mandate whose rounded units are zero or
        // negative adds nothing and needs no price.
        if (!inCorso || tre(quote) <= 0) return;
        double valore = due(ricerche.indice(prodotto, al) * quote);
        if (moneta != ricerche.valuta().codEuro) {
            const double c = ricerche.cambio(moneta, al);
            // The rate is a divisor, so one that is not positive is not applied.
            if (c > 0) valore /= c;
        }
        totale += valore;
    };
    dao::Recordset rs = dati.openRecordset(sql, dao::RecordsetType::Snapshot, parametri);
    for (; !rs.eof(); rs.moveNext()) {
        const QString questo = testoCampo(rs.field(1));
        // The comparison ignores ASCII case, so codes differing only in case continue the same
        // mandate. The inCorso test makes the first row open a mandate even when its code is
        // empty.
        if (!inCorso || !stessoTesto(questo, mandato)) {
            chiudi();
            mandato = questo;
            prodotto = testoCampo(rs.field(4));
            moneta = testoCampo(rs.field(5));
            quote = 0;
            inCorso = true;
        }
        // Only plus and minus causals move the units; a movement with another sign leaves them
        // unchanged.
        const QString segno = testoCampo(rs.field(3));
        if (segno == QLatin1String("+"))
            quote += campi::numero(rs.field(2));
        else if (segno == QLatin1String("-"))
            quote -= campi::numero(rs.field(2));
    }
    // The last mandate has no following row to close it. With no rows at all this does nothing and
    // the total stays 0.
    chiudi();
    return totale;
}

} // namespace nivaro::check
