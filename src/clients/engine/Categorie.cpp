#include "clients/engine/Categorie.h"

#include "data/TabelleMovimento.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Workspace.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"

namespace nivaro::clienti
{

bool TipoDaVerificare(int posizione, int posizioneIniziale)
{
    return posizione * posizioneIniziale == 0 && posizione != posizioneIniziale;
}

long long MovimentiDellaCategoria(const dao::Database &db, const QString &codice)
{
    long long movimenti = 0;
    for (const QString &m : TabelleMovimenti()) {
        const auto riga = db.firstRow(
            QStringLiteral("SELECT COUNT(*) FROM (") + m + QStringLiteral(" INNER JOIN Mandati ON ") + m +
                QStringLiteral(".MovMandato = Mandati.ManMandato) INNER JOIN TabProdotti ON "
                               "Mandati.ManProdotto = TabProdotti.Codice WHERE "
                               "TabProdotti.Categoria = ?"),
            {vb::Trim(codice)});
        if (riga && !riga->empty()) movimenti += riga->front().toLong();
    }
    return movimenti;
}

void SalvaCategoria(const dao::Database &db, const Categoria &categoria)
{
    dao::Transaction transazione(db);
    dao::Recordset rs = db.openRecordset(QStringLiteral("TabCategorie"), dao::RecordsetType::Table);
    rs.setIndex(QStringLiteral("primaria"));
    rs.seek(QStringLiteral("="), categoria.codice);
    try {
        if (rs.noMatch()) {
            rs.addNew();
            rs.setField(QStringLiteral("Codice"), categoria.codice);
        } else {
            rs.edit();
        }
        rs.setField(QStringLiteral("Totale"), categoria.totale);
        rs.setField(QStringLiteral("Tipo"), categoria.tipo);
        rs.setField(QStringLiteral("BuoniCattivi"), QString::number(categoria.buoniCattivi));
        rs.setField(QStringLiteral("Colore"), static_cast<long long>(categoria.colore));
        rs.update();
    } catch (const dao::Error &) {
        vb::ResumeNext([&] { rs.cancelUpdate(); });
        throw; // the transaction rolls back as it goes
    }
    transazione.commit();
}

} // namespace nivaro::clienti
