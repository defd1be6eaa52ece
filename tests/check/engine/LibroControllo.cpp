/*
 * Fills the check's tables with test data and reads the results back as text that a test can
 * compare whole. The writers insert groups, products and limits straight into the tables through
 * db. The readers open a snapshot on the work database and join the columns of a row with bars,
 * passing texts through testo and figures through cifra, so that Null prints as a dash in both.
 * They show the tables as they are at the call, so the code under test has to run first.
 */
#include "LibroControllo.h"

namespace testcheck
{

namespace
{

QString cifra(const dao::Value &v)
{
    if (v.isNull() || v.isEmpty()) return QStringLiteral("-");
    return QString::number(v.toDouble(), 'f', 2);
}

// Unlike cifra, an empty text stays empty and leaves nothing between two bars.
QString testo(const dao::Value &v)
{
    return v.isNull() ? QStringLiteral("-") : v.toString();
}

} // namespace

void LibroControllo::gruppo(const QString &codice, const QString &descrizione, std::optional<qint64> colore)
{
    db.esegui(QStringLiteral("INSERT INTO TabGruppi (GrpCodice, GrpDescrizione) VALUES (?, ?)"),
              {codice, descrizione});
    // Tests whether a colour was passed, not whether it differs from zero: colour 0 is stored too,
    // and without one the group gets no row in ColoriGrp.
    if (colore)
        db.esegui(QStringLiteral("INSERT INTO ColoriGrp (ColGrp, ColRgb) VALUES (?, ?)"),
                  {codice, dao::Value(static_cast<long long>(*colore))});
}

void LibroControllo::prodotto(const QString &codice, const QString &gruppo, const QString &rischio,
                              const QString &moneta)
{
    // The values follow the column list, where Moneta comes before BuoniCattivi, so moneta is
    // passed before rischio, the reverse of the parameters.
    db.esegui(QStringLiteral(
                  "INSERT INTO TabProdotti (Codice, Descrizione, Categoria, Gruppo, Moneta, BuoniCattivi) "
                  "VALUES (?, ?, 'AZIONARI', ?, ?, ?)"),
              {codice, QStringLiteral("FONDO ") + codice, gruppo, moneta, rischio});
}

void LibroControllo::limiti(long cliente, const QString &chiave, double prfMin, double prfMax, double alcMin,
                            double alcMax, double adeguaMin, double adeguaMax)
{
    db.esegui(QStringLiteral("INSERT INTO PersPortafoglio (PpCliente, PpMandato, PpPercPrfMin, PpPercPrfMax, "
                             "PpPercAlcMin, PpPercAlcMax, PpAdeguaMin, PpAdeguaMax, PpOut) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ' ')"),
              {dao::Value(static_cast<long long>(cliente)), chiave, prfMin, prfMax, alcMin, alcMax, adeguaMin,
               adeguaMax});
}

nivaro::check::OpzioniControllo LibroControllo::opzioni() const
{
    // Today becomes day 45400, 400 days after the fixture's start; the other options keep their
    // defaults.
    nivaro::check::OpzioniControllo o;
    o.oggi = D + 400;
    return o;
}

QStringList LibroControllo::righeLavoro() const
{
    QStringList righe;
    dao::Recordset rs = db.work().openRecordset(QStringLiteral("SELECT * FROM WWkPersCli ORDER BY WkMandato"),
                                                dao::RecordsetType::Snapshot);
    for (; !rs.eof(); rs.moveNext()) {
        QStringList c;
        for (const char *campo : {"WkMandato", "WkGruppo", "WkProdotto", "WkProdDescr"})
            c << testo(rs.field(QString::fromLatin1(campo)));
        for (const char *campo : {"WkVersato", "WkInvEff", "WkPesoInvEff", "WkSaldo", "WkDifferenza",
                                  "WkDiffPerc", "WkTirx", "WkPesoSaldo"})
            c << cifra(rs.field(QString::fromLatin1(campo)));
        c << testo(rs.field(QStringLiteral("WkColore"))) << testo(rs.field(QStringLiteral("WkSfondo")));
        // Eight bounds close the line after the two colours: 4 texts, 8 figures, 2 colours and 8
        // bounds make 22 fields.
        for (const char *campo : {"WkAdeguaMin", "WkAdeguaMax", "WkPercPrfMin", "WkPercPrfMax",
                                  "WkPercAlcMin", "WkPercAlcMax", "WkvarSaldMin", "WkvarSaldMax"})
            c << cifra(rs.field(QString::fromLatin1(campo)));
        righe << c.join(QLatin1Char('|'));
    }
    return righe;
}

QString LibroControllo::rigaElenco(long cliente) const
{
    dao::Recordset rs =
        db.work().openRecordset(QStringLiteral("SELECT * FROM CliCkPersCli WHERE CliCodice = ?"),
                                dao::RecordsetType::Snapshot, {dao::Value(static_cast<long long>(cliente))});
    // Keeps a missing client distinct from a row of blanks. The lookup goes by code alone,
    // whatever CliRiga holds.
    if (rs.eof()) return QStringLiteral("(assente)");
    QStringList c;
    for (const char *campo : {"CliOut0", "CliOut1", "CliOut2", "CliOut3", "CliOut4", "CliCheck"})
        c << testo(rs.field(QString::fromLatin1(campo)));
    for (const char *campo :
         {"CliInvestito", "CliSaldo", "CliDifferenza", "CliDiffPerc", "CliPercPrfMin", "CliPercPrfMax"})
        c << cifra(rs.field(QString::fromLatin1(campo)));
    return c.join(QLatin1Char('|'));
}

QStringList LibroControllo::righeVarSaldi() const
{
    QStringList righe;
    // Ordering by client and then key gives the lines a fixed place, whatever order the rows were
    // written in.
    dao::Recordset rs = db.work().openRecordset(
        QStringLiteral("SELECT * FROM ChkVarSaldi ORDER BY Cliente, Mandato"), dao::RecordsetType::Snapshot);
    for (; !rs.eof(); rs.moveNext()) {
        QStringList c;
        for (const char *campo : {"Cliente", "Nome", "Mandato", "ProdCod", "ProdDes"})
            c << testo(rs.field(QString::fromLatin1(campo)));
        for (const char *campo : {"Saldo", "SaldoPerc", "SaldoTirx", "SaldoTot"})
            c << cifra(rs.field(QString::fromLatin1(campo)));
        righe << c.join(QLatin1Char('|'));
    }
    return righe;
}

} // namespace testcheck
