#include "support/Libro.h"

#include <cmath>

namespace testsupport
{

Libro::Libro()
{
    db.esegui(
        QStringLiteral("INSERT INTO TabCausali (Codice, Descrizione, Segno, Liquidazione, Tipo, Azione) "
                       "VALUES ('ALT', 'ALTRO', '+', 'N', 'C', 0)"));
}

void Libro::prodotto(const QString &codice, const QString &moneta, const QString &categoria,
                     const QString &rischio)
{
    db.esegui(QStringLiteral(
                  "INSERT INTO TabProdotti (Codice, Descrizione, Categoria, Gruppo, Moneta, BuoniCattivi) "
                  "VALUES (?, ?, ?, 'A', ?, ?)"),
              {codice, codice, categoria, moneta, rischio});
}

void Libro::cliente(long codice, const QString &nome)
{
    db.esegui(QStringLiteral("INSERT INTO Clienti (CliCodice, CliRagsoc, CliIndirizzo, CliCap, CliLocalita, "
                             "CliProvincia) VALUES (?, ?, 'VIA ROMA 1', '20100', 'MILANO', 'MI')"),
              {dao::Value(static_cast<long long>(codice)), nome});
}

void Libro::mandato(const QString &codice, const QString &prodotto, long cliente, long coIntestato)
{
    db.esegui(QStringLiteral("INSERT INTO Mandati (ManMandato, ManProdotto, ManPiano, ManTipo, ManChiuso) "
                             "VALUES (?, ?, '00', '0', ' ')"),
              {codice, prodotto});
    db.esegui(QStringLiteral("INSERT INTO Cointestatari (CoMandato, CoCliente, CoIntestato, CoChiuso) "
                             "VALUES (?, ?, ?, 'N')"),
              {codice, dao::Value(static_cast<long long>(cliente)),
               dao::Value(static_cast<long long>(coIntestato))});
}

void Libro::mandatoCedola(const QString &codice, const QString &prodotto, double cedola, long periodo,
                          int tipoPeriodo, const QString &chiuso)
{
    db.esegui(QStringLiteral("INSERT INTO Mandati (ManMandato, ManProdotto, ManPiano, ManTipo, ManRata, "
                             "ManRataImp, ManPeriodo, ManTipoPeriodo, ManChiuso) "
                             "VALUES (?, ?, '00', '1', 10, ?, ?, ?, ?)"),
              {codice, prodotto, cedola, dao::Value(static_cast<long long>(periodo)), tipoPeriodo,
               chiuso.isNull() ? dao::Value::null() : dao::Value(chiuso)});
    db.esegui(QStringLiteral("INSERT INTO Cointestatari (CoMandato, CoCliente, CoIntestato, CoChiuso) "
                             "VALUES (?, 1, 0, 'N')"),
              {codice});
}

void Libro::movimento(const QString &mandato, const QString &causale, double data, double quote,
                      double importo, double spese, double commissioni, const QString &tabella)
{
    db.esegui(
        QStringLiteral(
            "INSERT INTO %1 (MovCodice, MovMandato, MovCausale, MovData, MovQuote, MovImporto, "
            "MovSpese, MovCommissioni, MovMonetaImp, MovTipo) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 'EUR', ' ')")
            .arg(tabella),
        {dao::Value(static_cast<long long>(++m_codice)), mandato, causale, data,
         std::isnan(quote) ? dao::Value::null() : dao::Value(quote), importo, spese, commissioni});
}

void Libro::indice(const QString &prodotto, double data, double valore)
{
    db.esegui(QStringLiteral("INSERT INTO Indici (IndProdotto, IndData, IndValore, IndMoneta, IndValoreMon) "
                             "VALUES (?, ?, ?, 'EUR', ?)"),
              {prodotto, data, valore, valore});
}

void Libro::cambio(const QString &moneta, double data, double valore)
{
    db.esegui(QStringLiteral("INSERT INTO TabCambi (CmbMoneta, CmbData, CmbValore) VALUES (?, ?, ?)"),
              {moneta, data, valore});
}

void Libro::cedola(const QString &mandato, double data, int stato, double importo)
{
    db.esegui(
        QStringLiteral("INSERT INTO Cedole (CeMandato, CeData, CeImporto, CeStato) VALUES (?, ?, ?, ?)"),
        {mandato, dao::Value(static_cast<long long>(data)), importo, stato});
}

void Libro::tipoElenco(const QString &codice, const QString &categoria)
{
    db.esegui(QStringLiteral("INSERT INTO TabTipoEC (Codice, Categoria) VALUES (?, ?)"), {codice, categoria});
}

long long Libro::conta(const QString &sql, const dao::Params &params) const
{
    dao::Recordset rs = db.work().openRecordset(sql, dao::RecordsetType::Snapshot, params);
    const long long n = rs.eof() ? 0 : rs.field(0).toLong();
    rs.close();
    return n;
}

} // namespace testsupport
