/*
 * Builds a small test book row by row and reads tables back as text for comparison. The
 * constructor puts in the categories and movement causes that later rows refer to; after that a
 * test adds products, mandates and movements, each insert going straight to the database. Between
 * calls only the database and the movement counter carry state.
 */
#include "LibroLimiti.h"

#include "platform/dao/Dao.h"

#include <QVariant>

namespace testlimiti
{

namespace
{

// The null test comes first so that an empty value is stored as null and not as "" or 0. Whatever
// is not a string goes in as a double, so a date given as 38000 is bound as 38000.0.
dao::Value valore(const QVariant &v)
{
    if (v.isNull()) return dao::Value::null();
    if (v.typeId() == QMetaType::QString) return dao::Value(v.toString());
    return dao::Value(v.toDouble());
}

} // namespace

Libro::Libro()
{
    db.esegui(QStringLiteral(
        "INSERT INTO TabCategorie (Codice, Totale, Tipo) VALUES ('AZ', '1', 'N'), ('SS', '1', 'S')"));
    db.esegui(QStringLiteral("INSERT INTO TabCausali (Codice, Descrizione, Segno, Tipo) VALUES "
                             "('VER', 'Versamento', '+', 'V'), ('RIS', 'Riscatto', '-', 'P')"));
}

void Libro::prodotto(const QString &codice, const QString &gruppo, double prezzo, const QString &categoria)
{
    db.esegui(
        QStringLiteral("INSERT INTO TabProdotti (Codice, Descrizione, Categoria, Gruppo, Moneta) VALUES "
                       "(?, ?, ?, ?, 'EUR')"),
        {codice, QStringLiteral("Prodotto ") + codice, categoria, gruppo});
    db.esegui(
        QStringLiteral("INSERT INTO Indici (IndProdotto, IndData, IndValore, IndMoneta, IndValoreMon) VALUES "
                       "(?, 44000, ?, 'EUR', ?)"),
        {codice, prezzo, prezzo});
}

void Libro::mandato(const QString &mandato, const QString &prodotto,
                    std::initializer_list<std::pair<int, int>> intestatari)
{
    db.esegui(QStringLiteral("INSERT INTO Mandati (ManMandato, ManProdotto) VALUES (?, ?)"),
              {mandato, prodotto});
    for (const auto &[cliente, intestato] : intestatari)
        db.esegui(
            QStringLiteral("INSERT INTO Cointestatari (CoMandato, CoCliente, CoIntestato) VALUES (?, ?, ?)"),
            {mandato, cliente, intestato});
}

void Libro::movimento(const QString &mandato, const QString &causale, double quote, const QString &tabella)
{
    // Raised before use, so the first movement has code 1 and date 43001. Codes do not repeat
    // within one book, even across movement tables.
    ++m_movimento;
    // A table name cannot be a bound parameter, so it is joined into the text and must name a
    // table with these columns.
    db.esegui(QStringLiteral("INSERT INTO ") + tabella +
                  QStringLiteral(
                      " (MovCodice, MovMandato, MovCausale, MovData, MovQuote, MovImporto) VALUES (?, ?, "
                      "?, ?, ?, 0)"),
              {m_movimento, mandato, causale, 43000 + m_movimento, quote});
}

void Libro::cliente(int codice)
{
    db.esegui(QStringLiteral("INSERT INTO Clienti (CliCodice, CliRagsoc) VALUES (?, ?)"),
              {codice, QStringLiteral("CLIENTE %1").arg(codice)});
}

void Libro::difetti(const QString &prodotto, std::initializer_list<double> otto)
{
    // With the code these fill nine placeholders, so `otto` must hold exactly eight values, in
    // column order.
    dao::Params p{prodotto};
    for (double v : otto)
        p.push_back(v);
    db.esegui(
        QStringLiteral("INSERT INTO Performance (PfCodice, PfPrfMin, PfPrfMax, PfAlcMin, PfAlcMax, PfRendim, "
                       "PfVarian, PfVarInf, PfVarSup) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        p);
}

void Libro::riga(int cliente, const QString &chiave, std::initializer_list<QVariant> valori,
                 const QVariant &data)
{
    dao::Params p{cliente, chiave};
    for (const QVariant &v : valori)
        p.push_back(valore(v));
    // Client and key plus ten values make 12. Values left off the end become 0, while a null
    // passed in `valori` stays null. The date must come after this padding to land in PpData.
    while (p.size() < 12)
        p.push_back(dao::Value(0.0));
    p.push_back(valore(data));
    db.esegui(
        QStringLiteral("INSERT INTO PersPortafoglio (PpCliente, PpMandato, PpPercPrfMin, PpPercPrfMax, "
                       "PpPercAlcMin, PpPercAlcMax, PpPercRendim, PpPercVarian, PpPercVarInf, PpPercVarSup, "
                       "PpAdeguaMin, PpAdeguaMax, PpData) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        p);
}

QStringList Libro::tabella(const QString &sql) const
{
    QStringList righe;
    dao::Recordset rs = db.dati().openRecordset(sql, dao::RecordsetType::Snapshot);
    for (; !rs.eof(); rs.moveNext()) {
        QStringList campi;
        for (int i = 0; i < rs.fieldCount(); ++i)
            campi << rs.field(i).toString();
        // A row becomes one string such as "1|M1|-5". Rows keep the order of the query, so a
        // comparison of several rows needs an ORDER BY.
        righe << campi.join(QLatin1Char('|'));
    }
    return righe;
}

} // namespace testlimiti
