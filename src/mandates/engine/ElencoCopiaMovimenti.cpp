#include "mandates/engine/ElencoCopiaMovimenti.h"

#include "data/LettoriCampi.h"
#include "data/TabelleCondivise.h"
#include "platform/dao/Cursor.h"
#include "platform/dao/Recordset.h"

namespace nivaro
{

std::vector<MovimentoElencato> ElencoCopiaMovimenti(const dao::Database &dati, const CriteriCopiaMovimenti &c)
{
    ControllaNomeTabella(c.tabMovimenti);
    const QString t = c.tabMovimenti;
    const QString mandato = c.mandato.trimmed();
    dao::Params params{dao::Value(static_cast<long long>(c.cliente)), dao::Value(static_cast<double>(c.dal)),
                       dao::Value(static_cast<double>(c.al))};
    QString sql = QStringLiteral("SELECT w.MovMandato, w.MovData, w.MovCausale, w.MovImporto, w.MovIndice, "
                                 "w.MovQuote, w.MovSpese, w.MovCommissioni, w.MovMonetaImp, w.MovImportoMon, "
                                 "w.MovMonetaInd, w.MovIndiceMon, w.MovIndiceCmb, p.Codice, p.Descrizione, "
                                 "p.Gruppo FROM Cointestatari co INNER JOIN Mandati m ON m.ManMandato = "
                                 "co.CoMandato INNER JOIN ") +
                  t +
                  QStringLiteral(" w ON w.MovMandato = m.ManMandato INNER JOIN TabProdotti p ON p.Codice = "
                                 "m.ManProdotto WHERE co.CoCliente = ? AND w.MovData BETWEEN ? AND ? AND "
                                 "co.CoIntestato < 1");
    if (!mandato.isEmpty()) {
        sql += QStringLiteral(" AND w.MovMandato = ?");
        params.push_back(mandato);
    }
    sql += QStringLiteral(" ORDER BY p.Gruppo, w.MovMandato, w.MovData");

    std::vector<MovimentoElencato> righe;
    dao::Cursor rs = dati.openCursor(sql, params);
    for (; !rs.eof(); rs.moveNext()) {
        MovimentoElencato r;
        MovimentoDaCopiare &m = r.movimento;
        m.mandato = campi::testo(rs.field(0));
        m.data = rs.field(1);
        m.causale = rs.field(2);
        m.importo = rs.field(3);
        m.indice = rs.field(4);
        m.quote = rs.field(5);
        m.spese = rs.field(6);
        m.commissioni = rs.field(7);
        m.monetaImp = rs.field(8);
        m.importoMon = rs.field(9);
        m.monetaInd = rs.field(10);
        m.indiceMon = rs.field(11);
        m.indiceCmb = rs.field(12);
        m.prodotto = campi::testo(rs.field(13));
        r.descrizione = campi::testo(rs.field(14));
        r.gruppo = campi::testo(rs.field(15));
        righe.push_back(std::move(r));
    }
    rs.close();
    return righe;
}

std::vector<MandatoCliente> MandatiCliente(const dao::Database &dati, std::int32_t cliente)
{
    std::vector<MandatoCliente> v;
    dao::Recordset rs = dati.openRecordset(
        QStringLiteral("SELECT m.ManMandato, m.ManProdotto FROM Mandati m INNER JOIN Cointestatari co ON "
                       "m.ManMandato = co.CoMandato WHERE co.CoCliente = ? ORDER BY m.ManMandato"),
        dao::RecordsetType::Snapshot, {dao::Value(static_cast<long long>(cliente))});
    for (; !rs.eof(); rs.moveNext())
        v.push_back({campi::testo(rs.field(0)), campi::testo(rs.field(1))});
    rs.close();
    return v;
}

} // namespace nivaro
