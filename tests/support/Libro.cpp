/*
 * Fills a test's databases with small, readable rows and reads results back. Each Registro method
 * turns its arguments into one or two SQL statements with fixed values for the columns a test does
 * not choose, and sends them through esegui, which asks for the database handle anew. Rows that
 * belong together are not checked here, so a test writes the product, client or mandate before the
 * calls that update it. Libro adds an installation of its own, and its conta and righe query that
 * installation's work handle.
 */
#include "support/Libro.h"

#include "platform/vb/Date.h"

#include <cmath>

namespace testsupport
{

// The base is built before db, so it gets a function and not a handle. That function is first
// called in this body, when db is already open.
Libro::Libro() : Registro([this] { return db.work(); })
{
    esegui(QStringLiteral("INSERT INTO TabCausali (Codice, Descrizione, Segno, Liquidazione, Tipo, Azione) "
                          "VALUES ('ALT', 'ALTRO', '+', 'N', 'C', 0)"));
}

// The code doubles as the description, and the group is fixed at 'A'.
void Registro::prodotto(const QString &codice, const QString &moneta, const QString &categoria,
                        const QString &rischio)
{
    esegui(QStringLiteral(
               "INSERT INTO TabProdotti (Codice, Descrizione, Categoria, Gruppo, Moneta, BuoniCattivi) "
               "VALUES (?, ?, ?, 'A', ?, ?)"),
           {codice, codice, categoria, moneta, rischio});
}

void Registro::cliente(long codice, const QString &nome)
{
    esegui(QStringLiteral("INSERT INTO Clienti (CliCodice, CliRagsoc, CliIndirizzo, CliCap, CliLocalita, "
                          "CliProvincia) VALUES (?, ?, 'VIA ROMA 1', '20100', 'MILANO', 'MI')"),
           {dao::Value(static_cast<long long>(codice)), nome});
}

// Writes two rows, the mandate and its first holder. Further holders come from cointestatario,
// which leaves Mandati alone. An open mandate has a blank in ManChiuso but 'N' in CoChiuso.
void Registro::mandato(const QString &codice, const QString &prodotto, long cliente, long coIntestato)
{
    esegui(QStringLiteral("INSERT INTO Mandati (ManMandato, ManProdotto, ManPiano, ManTipo, ManChiuso) "
                          "VALUES (?, ?, '00', '0', ' ')"),
           {codice, prodotto});
    esegui(QStringLiteral("INSERT INTO Cointestatari (CoMandato, CoCliente, CoIntestato, CoChiuso) "
                          "VALUES (?, ?, ?, 'N')"),
           {codice, dao::Value(static_cast<long long>(cliente)),
            dao::Value(static_cast<long long>(coIntestato))});
}

void Registro::cointestatario(const QString &mandato, long cliente, long coIntestato)
{
    esegui(QStringLiteral("INSERT INTO Cointestatari (CoMandato, CoCliente, CoIntestato, CoChiuso) "
                          "VALUES (?, ?, ?, 'N')"),
           {mandato, dao::Value(static_cast<long long>(cliente)),
            dao::Value(static_cast<long long>(coIntestato))});
}

// This is an UPDATE, so prodotto must have written the product first; with an unknown code no row
// changes. All five fields are overwritten, so a NaN also wipes a percentage set earlier.
void Registro::feeProdotto(const QString &prodotto, double perc1, double perc2, double perc3, double perc4,
                           double percSpese)
{
    const auto nullo = [](double v) { return std::isnan(v) ? dao::Value::null() : dao::Value(v); };
    esegui(QStringLiteral("UPDATE TabProdotti SET Perc1 = ?, Perc2 = ?, Perc3 = ?, Perc4 = ?, PercSpese = ? "
                          "WHERE Codice = ?"),
           {nullo(perc1), nullo(perc2), nullo(perc3), nullo(perc4), nullo(percSpese), prodotto});
}

// The cast drops the time of day: 45000.75 is stored as 45000.
void Registro::distinta04(long cliente, double data, const QString &causale, double importo,
                          const QString &moneta)
{
    esegui(QStringLiteral("INSERT INTO Distinte04 (dstCliente, dstData, dstCausale, dstImporto, dstMoneta) "
                          "VALUES (?, ?, ?, ?, ?)"),
           {dao::Value(static_cast<long long>(cliente)), dao::Value(static_cast<long long>(data)), causale,
            importo, moneta});
}

// A null QString is stored as a database Null, so a causal without a sign can be tested too.
void Registro::causaleDistinta(const QString &codice, const QString &segno)
{
    esegui(QStringLiteral("INSERT INTO DistCausali (Codice, Segno) VALUES (?, ?)"),
           {codice, segno.isNull() ? dao::Value::null() : dao::Value(segno)});
}

void Registro::membroSquadra(long squadra, long cliente)
{
    esegui(QStringLiteral("INSERT INTO Squadre (Squadra, Cliente) VALUES (?, ?)"),
           {dao::Value(static_cast<long long>(squadra)), dao::Value(static_cast<long long>(cliente))});
}

// Call it once per member with the same number: abbinato(7, 1) and then abbinato(7, 2) pair
// clients 1 and 2. The client must already exist, or the pair row is written while the UPDATE
// finds nothing to change.
void Registro::abbinato(long abbinamento, long cliente)
{
    const dao::Value codice(static_cast<long long>(cliente));
    esegui(QStringLiteral("INSERT INTO AbbVisite (Abbinamento, AbbCliente) VALUES (?, ?)"),
           {dao::Value(static_cast<long long>(abbinamento)), codice});
    esegui(QStringLiteral("UPDATE Clienti SET CliAbbinamento = ? WHERE CliCodice = ?"),
           {dao::Value(static_cast<long long>(abbinamento)), codice});
}

// data keeps its time of day, while dataSaldo is cut to a whole day. The values are bound in
// column order, so versato and prelevato come before saldo, unlike in the parameter list.
void Registro::visita(long cliente, double data, double saldo, double dataSaldo, double versato,
                      double prelevato, double percAss, double percTir)
{
    esegui(QStringLiteral("INSERT INTO VisiteN (VsCliente, VsData, VsVersato, VsPrelevato, VsTrasferitoP, "
                          "VsTrasferitoN, VsSaldo, VsDataSaldo, VsPercAss, VsPercTir) "
                          "VALUES (?, ?, ?, ?, 0, 0, ?, ?, ?, ?)"),
           {dao::Value(static_cast<long long>(cliente)), data, versato, prelevato, saldo,
            dao::Value(static_cast<long long>(dataSaldo)), percAss, percTir});
}

// Unlike mandato, the holder is fixed as client 1. The coupon goes into ManRataImp, while ManRata
// is a constant 10. Left out, chiuso becomes Null and not the blank that mandato writes.
void Registro::mandatoCedola(const QString &codice, const QString &prodotto, double cedola, long periodo,
                             int tipoPeriodo, const QString &chiuso)
{
    esegui(QStringLiteral("INSERT INTO Mandati (ManMandato, ManProdotto, ManPiano, ManTipo, ManRata, "
                          "ManRataImp, ManPeriodo, ManTipoPeriodo, ManChiuso) "
                          "VALUES (?, ?, '00', '1', 10, ?, ?, ?, ?)"),
           {codice, prodotto, cedola, dao::Value(static_cast<long long>(periodo)), tipoPeriodo,
            chiuso.isNull() ? dao::Value::null() : dao::Value(chiuso)});
    esegui(QStringLiteral("INSERT INTO Cointestatari (CoMandato, CoCliente, CoIntestato, CoChiuso) "
                          "VALUES (?, 1, 0, 'N')"),
           {codice});
}

// The table name goes in with arg because SQL parameters can stand only for values; it must name a
// table with these same columns. The number comes from m_codice, one counter for whatever table is
// chosen: a first row in Movimenti gets 1 and a second in another table gets 2. A second Registro
// on the same database would start from 1 again.
void Registro::movimento(const QString &mandato, const QString &causale, double data, double importo,
                         double quote, const DettagliMovimento &d)
{
    const auto nullo = [](double v) { return std::isnan(v) ? dao::Value::null() : dao::Value(v); };
    esegui(QStringLiteral("INSERT INTO %1 (MovCodice, MovMandato, MovCausale, MovData, MovQuote, MovImporto, "
                          "MovIndice, MovSpese, MovCommissioni, MovMonetaImp, MovTipo, MovPerc1, MovPerc2) "
                          "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 'EUR', ' ', ?, ?)")
               .arg(d.tabella),
           {dao::Value(static_cast<long long>(++m_codice)), mandato, causale, data, nullo(quote), importo,
            nullo(d.indice), d.spese, d.commissioni, nullo(d.perc1), nullo(d.perc2)});
}

// valore is bound twice, to IndValore and to IndValoreMon, so no exchange rate is applied between
// them.
void Registro::indice(const QString &prodotto, double data, double valore, const QString &moneta)
{
    esegui(QStringLiteral("INSERT INTO Indici (IndProdotto, IndData, IndValore, IndMoneta, IndValoreMon) "
                          "VALUES (?, ?, ?, ?, ?)"),
           {prodotto, data, valore, moneta, valore});
}

void Registro::cambio(const QString &moneta, double data, double valore)
{
    esegui(QStringLiteral("INSERT INTO TabCambi (CmbMoneta, CmbData, CmbValore) VALUES (?, ?, ?)"),
           {moneta, data, valore});
}

// The amount is bound before the state, the reverse of the parameter order, and the date is cut to
// a whole day.
void Registro::cedola(const QString &mandato, double data, int stato, double importo)
{
    esegui(QStringLiteral("INSERT INTO Cedole (CeMandato, CeData, CeImporto, CeStato) VALUES (?, ?, ?, ?)"),
           {mandato, dao::Value(static_cast<long long>(data)), importo, stato});
}

void Registro::tipoElenco(const QString &codice, const QString &categoria)
{
    esegui(QStringLiteral("INSERT INTO TabTipoEC (Codice, Categoria) VALUES (?, ?)"), {codice, categoria});
}

// The columns take totale before tipo and rischio, so the bound list does not follow the parameter
// order.
void Registro::categoria(const QString &codice, const QString &tipo, const QString &rischio,
                         const QString &totale)
{
    esegui(
        QStringLiteral("INSERT INTO TabCategorie (Codice, Totale, Tipo, BuoniCattivi) VALUES (?, ?, ?, ?)"),
        {codice, totale, tipo, rischio});
}

void Registro::ripartizione(const QString &prodotto, const QString &categoria, double percentuale)
{
    esegui(QStringLiteral(
               "INSERT INTO TabMultiPartner (MpProdotto, MpCategoria, MpPercentuale) VALUES (?, ?, ?)"),
           {prodotto, categoria, percentuale});
}

// The type and period columns are constants; a test varies just the row's index, amount and
// starting day.
void Registro::rataPiano(const QString &mandato, int indice, double importo, double data)
{
    esegui(QStringLiteral("INSERT INTO MandatiPac (PacMandato, PacIndice, PacTipo, PacRata, PacPeriodo, "
                          "PacTipoPer, PacData) VALUES (?, ?, 1, ?, 1, 2, ?)"),
           {mandato, indice, importo, dao::Value(static_cast<long long>(data))});
}

// The plan is a string of 13 characters with month m at position m - 1. For {3, 9} positions 2 and
// 8 become 'S' and the rest stay blank. Months must lie in 1 to 12, since 0 would index before the
// string. The whole plan is replaced, so a second call does not add to the first.
void Registro::visiteNeiMesi(long cliente, std::initializer_list<int> mesi)
{
    QString piano(13, QLatin1Char(' '));
    for (int m : mesi)
        piano[m - 1] = QLatin1Char('S');
    esegui(QStringLiteral("UPDATE Clienti SET CliVisite = ? WHERE CliCodice = ?"),
           {piano, dao::Value(static_cast<long long>(cliente))});
}

void Registro::tipoIntervento(const QString &codice, const QString &descrizione, long long colore)
{
    esegui(QStringLiteral("INSERT INTO TabAzioni (TbaCodice, TbaDescrizione, TbaColore) VALUES (?, ?, ?)"),
           {codice, descrizione, dao::Value(colore)});
}

// ApData is derived from the first day of mese in the fixed year 1900, so a template carries a
// month and no real year. The year mark goes to ApAnno separately.
void Registro::modelloVisita(long cliente, int mese, const QString &intervento, int anno)
{
    esegui(QStringLiteral("INSERT INTO Appuntamenti (ApCliente, ApData, ApAzione, ApNote, ApStato, ApCausa, "
                          "ApDelete, ApAnno, ApAllarm, ApDocumento, ApDurata) "
                          "VALUES (?, ?, ?, ' ', 'A', ' ', 'N', ?, 0, ' ', 0)"),
           {dao::Value(static_cast<long long>(cliente)),
            dao::Value(static_cast<double>(vb::DateSerial(1900, mese, 1).day())), intervento, anno});
}

// The moment is rounded to a whole minute, a day having 1440 of them. The fraction .3756 is
// 540.864 minutes, which becomes 541, so .375694 is stored. ApAnno is fixed at 0 here, and note is
// bound before stato to match the columns.
void Registro::appuntamento(long cliente, double data, const QString &intervento, const QString &stato,
                            const QString &note)
{
    esegui(QStringLiteral("INSERT INTO Appuntamenti (ApCliente, ApData, ApAzione, ApNote, ApStato, ApCausa, "
                          "ApDelete, ApAnno, ApAllarm, ApDocumento, ApDurata) "
                          "VALUES (?, ?, ?, ?, ?, ' ', 'N', 0, 0, ' ', 0)"),
           {dao::Value(static_cast<long long>(cliente)), dao::Value(std::round(data * 1440.0) / 1440.0),
            intervento, note, stato});
}

// Writes the same pair row and client field as abbinato, so use one or the other for a member;
// calling both would insert the pair row twice.
void Registro::abbinamento(long numero, long cliente)
{
    esegui(QStringLiteral("INSERT INTO AbbVisite (Abbinamento, AbbCliente) VALUES (?, ?)"),
           {dao::Value(static_cast<long long>(numero)), dao::Value(static_cast<long long>(cliente))});
    esegui(QStringLiteral("UPDATE Clienti SET CliAbbinamento = ? WHERE CliCodice = ?"),
           {dao::Value(static_cast<long long>(numero)), dao::Value(static_cast<long long>(cliente))});
}

// The handle is fetched for each statement and not kept, so rows can still be written after the
// database has been closed and opened again.
void Registro::esegui(const QString &sql, const dao::Params &params) const
{
    m_database().execute(sql, params, true);
}

// A result of 0 can mean a stored zero or no row at all; use righe where the difference matters.
long long Libro::conta(const QString &sql, const dao::Params &params) const
{
    dao::Recordset rs = db.work().openRecordset(sql, dao::RecordsetType::Snapshot, params);
    const long long n = rs.eof() ? 0 : rs.field(0).toLong();
    rs.close();
    return n;
}

// Two columns holding 1 and ALT give "1|ALT", and a query without rows gives an empty list. The
// list keeps the order of the query, so a test comparing several rows needs an ORDER BY.
QStringList Libro::righe(const QString &sql, const dao::Params &params) const
{
    QStringList out;
    dao::Recordset rs = db.work().openRecordset(sql, dao::RecordsetType::Snapshot, params);
    for (; !rs.eof(); rs.moveNext()) {
        QStringList campi;
        for (int i = 0; i < rs.fieldCount(); ++i)
            campi << rs.field(i).toString();
        out << campi.join(QLatin1Char('|'));
    }
    return out;
}

} // namespace testsupport
