/*
 * Answers small questions about clients, products, prices and coupons with short queries, in two
 * layers. The Calcola functions hold the queries and take the databases, the client and the
 * settings as arguments; the functions at the end pass them the open global databases and, where
 * one is needed, gCodCliente. Dates go in and out as day numbers, and each recordset is local to
 * its call, so no shared cursor moves.
 */
#include "data/RicercheBrevi.h"

#include "common/Globali.h"
#include "data/DataBase.h"
#include "data/GlobaliDati.h"
#include "data/LettoriCampi.h"
#include "platform/ini/IniFile.h"
#include "platform/vb/Date.h"
#include "platform/vb/Format.h"

namespace nivaro
{

namespace
{

// Shared by the product lookups. `sql` must have a single `?`, bound to the product code, and its
// first column is the answer; a product with no row gives an empty string, just as an empty field
// does.
QString campoProdotto(const dao::Database &dati, const QString &sql, const QString &prodotto)
{
    dao::Recordset rs = dati.openRecordset(sql, dao::RecordsetType::Snapshot, {prodotto});
    if (rs.eof()) return QString();
    return rs.field(0).toString();
}

} // namespace

QString CalcolaAzioneMese(const dao::Database &visite, long cliente, int mese)
{
    // A periodic reason is stored under the first day of its month in the year 1900, so the month
    // becomes a day number: 1 gives 2 and 2 gives 33.
    const long giorno = vb::DateSerial(1900, mese, 1).day();
    dao::Recordset rs = visite.openRecordset(
        QStringLiteral("SELECT ApData, ApAzione FROM Appuntamenti WHERE ApCliente = ? AND ApData = ?"
                       " AND ApAzione > ' ' AND ApDelete < 'S' ORDER BY ApAzione"),
        dao::RecordsetType::Snapshot,
        {dao::Value(static_cast<long long>(cliente)), dao::Value(static_cast<long long>(giorno))});
    // The rows come in order of ApAzione, so with several reasons for the month the lowest code
    // wins. The month is checked again because an argument outside 1 to 12 can land on a day of
    // another month, and then no row is accepted.
    for (; !rs.eof(); rs.moveNext()) {
        if (vb::Month(vb::Date(campi::diretto(rs.field(QStringLiteral("ApData"))))) == mese)
            return campi::testo(rs.field(QStringLiteral("ApAzione")));
    }
    return QString();
}

long CalcolaDataUltimaVisita(const dao::Database &visite, long cliente, long limite)
{
    try {
        QString sql = QStringLiteral("SELECT MAX(VsData) as Ultima FROM VisiteN WHERE VsCliente = ?");
        dao::Params p{dao::Value(static_cast<long long>(cliente))};
        // The condition and its value are added together, so the count of `?` and of bound values
        // stays equal in both forms of the query.
        if (limite > 0) {
            sql += QStringLiteral(" AND VsData <= ?");
            p.push_back(dao::Value(static_cast<long long>(limite)));
        }
        dao::Recordset rs = visite.openRecordset(sql, dao::RecordsetType::Snapshot, p);
        // MAX without GROUP BY gives one row even for a client with no visits, its value null;
        // that case is settled by the conversion below and not by this test.
        if (rs.eof()) return 0;
        return vb::CLng(campi::numero(rs.field(QStringLiteral("Ultima"))));
    } catch (const vb::Error &) {
        return 0;
    }
}

QString CalcolaDescrizioneProdotto(const dao::Database &dati, const QString &prodotto)
{
    return campoProdotto(dati, QStringLiteral("SELECT Descrizione FROM TabProdotti WHERE Codice=?"),
                         prodotto);
}

QString CalcolaMonetaProdotto(const dao::Database &dati, const QString &prodotto)
{
    return campoProdotto(dati, QStringLiteral("SELECT Moneta FROM TabProdotti WHERE Codice=?"), prodotto);
}

long CalcolaDataUltimiIndici(const dao::Database &work, const dao::Database &indici,
                             const QString &ultIndOggi, long cliente, long data, long oggi)
{
    // Answered before either database is touched.
    if (ultIndOggi == QLatin1String("N")) return oggi;

    // A cursor of its own, so the shared Indici recordset keeps its index and position.
    long r = vb::kFirstDay;
    {
        dao::Recordset rs = indici.openRecordset(QStringLiteral("Indici"), dao::RecordsetType::Table);
        rs.setIndex(QStringLiteral("perdata"));
        // The seek stops at the last price date not after `data`; when every price is later there
        // is no match and `r` keeps kFirstDay.
        rs.seek(QStringLiteral("<="), dao::Value(static_cast<long long>(data)));
        if (!rs.noMatch()) r = vb::Date(campi::diretto(rs.field(QStringLiteral("IndData")))).day();
    }

    if (ultIndOggi == QLatin1String("T") && cliente != 0) {
        dao::Recordset rs = work.openRecordset(
            QStringLiteral(
                "SELECT Max(Indici.IndData) AS MaxInd, Mandati.ManMandato"
                " FROM (Cointestatari INNER JOIN Mandati ON Cointestatari.CoMandato = Mandati.ManMandato)"
                " INNER JOIN Indici ON Mandati.ManProdotto = Indici.IndProdotto"
                " GROUP BY Cointestatari.CoCliente, Mandati.ManMandato"
                " Having (((Cointestatari.CoCliente) = ?))"),
            dao::RecordsetType::Snapshot, {dao::Value(static_cast<long long>(cliente))});
        // Each row is the latest price date of one mandate, and the result can only move back:
        // with `r` 45000 and mandates at 44990 and 45010, 44990 is returned. The query has no
        // upper date, so a mandate priced after `data` simply changes nothing.
        for (; !rs.eof(); rs.moveNext()) {
            const dao::Value v = rs.field(QStringLiteral("MaxInd"));
            if (v.isNull()) continue;
            const long d = vb::Date(v.toDouble()).day();
            if (d < r) r = d;
        }
    }
    return r;
}

int CalcolaContaCedole(const dao::Database &dati, const QString &mandato)
{
    dao::Recordset rs =
        dati.openRecordset(QStringLiteral("SELECT COUNT(*) AS Quante FROM Cedole WHERE CeMandato = ?"),
                           dao::RecordsetType::Snapshot, {mandato});
    return rs.eof() ? 0 : static_cast<int>(campi::diretto(rs.field(0)));
}

QString AzioneMese(int mese)
{
    return CalcolaAzioneMese(gDbVisite, gCodCliente, mese);
}

long DataUltimaVisita(long limite)
{
    return CalcolaDataUltimaVisita(gDbVisite, gCodCliente, limite);
}

QString DescrizioneProdotto(const QString &prodotto)
{
    return CalcolaDescrizioneProdotto(gDbDati, prodotto);
}

QString MonetaProdotto(const QString &prodotto)
{
    return CalcolaMonetaProdotto(gDbDati, prodotto);
}

long DataUltimiIndici(long data)
{
    // The setting is asked for at each call and not kept here.
    const QString valore =
        ini::readString(gPathIniSvr, QStringLiteral("PARAMETRI"), QStringLiteral("UltIndOggi"));
    return CalcolaDataUltimiIndici(gDbWork, gDbIndici, valore, gCodCliente, data, vb::Today().day());
}

int ContaCedole(const QString &mandato)
{
    return CalcolaContaCedole(gDbDati, mandato);
}

} // namespace nivaro
