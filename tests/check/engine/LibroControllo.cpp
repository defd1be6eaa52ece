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

QString testo(const dao::Value &v)
{
    return v.isNull() ? QStringLiteral("-") : v.toString();
}

} // namespace

LibroControllo::LibroControllo() = default;

void LibroControllo::cliente(long codice, const QString &nome)
{
    db.esegui(QStringLiteral("INSERT INTO Clienti (CliCodice, CliRagsoc, CliIndirizzo, CliCap, CliLocalita, "
                             "CliProvincia) VALUES (?, ?, 'VIA ROMA 1', '20100', 'MILANO', 'MI')"),
              {dao::Value(static_cast<long long>(codice)), nome});
}

void LibroControllo::gruppo(const QString &codice, const QString &descrizione, std::optional<qint64> colore)
{
    db.esegui(QStringLiteral("INSERT INTO TabGruppi (GrpCodice, GrpDescrizione) VALUES (?, ?)"),
              {codice, descrizione});
    if (colore)
        db.esegui(QStringLiteral("INSERT INTO ColoriGrp (ColGrp, ColRgb) VALUES (?, ?)"),
                  {codice, dao::Value(static_cast<long long>(*colore))});
}

void LibroControllo::prodotto(const QString &codice, const QString &gruppo, const QString &rischio,
                              const QString &moneta)
{
    db.esegui(QStringLiteral(
                  "INSERT INTO TabProdotti (Codice, Descrizione, Categoria, Gruppo, Moneta, BuoniCattivi) "
                  "VALUES (?, ?, 'AZIONARI', ?, ?, ?)"),
              {codice, QStringLiteral("FONDO ") + codice, gruppo, moneta, rischio});
}

void LibroControllo::mandato(const QString &codice, const QString &prodotto, long cliente, long coIntestato)
{
    db.esegui(QStringLiteral("INSERT INTO Mandati (ManMandato, ManProdotto, ManPiano, ManTipo, ManChiuso) "
                             "VALUES (?, ?, '00', '0', ' ')"),
              {codice, prodotto});
    db.esegui(QStringLiteral("INSERT INTO Cointestatari (CoMandato, CoCliente, CoIntestato, CoChiuso) "
                             "VALUES (?, ?, ?, 'N')"),
              {codice, dao::Value(static_cast<long long>(cliente)),
               dao::Value(static_cast<long long>(coIntestato))});
}

void LibroControllo::movimento(const QString &mandato, const QString &causale, double data, double quote,
                               double importo, double spese, double commissioni)
{
    db.esegui(QStringLiteral("INSERT INTO Movimenti (MovCodice, MovMandato, MovCausale, MovData, MovQuote, "
                             "MovImporto, MovSpese, MovCommissioni, MovMonetaImp, MovTipo) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 'EUR', ' ')"),
              {dao::Value(static_cast<long long>(++m_codice)), mandato, causale, data, quote, importo, spese,
               commissioni});
}

void LibroControllo::indice(const QString &prodotto, double data, double valore)
{
    db.esegui(QStringLiteral("INSERT INTO Indici (IndProdotto, IndData, IndValore, IndMoneta, IndValoreMon) "
                             "VALUES (?, ?, ?, 'EUR', ?)"),
              {prodotto, data, valore, valore});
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
