/*
 * Keeps the Performance table and its copy BkPerformance in step, and builds the SQL pieces a grid
 * over them needs. CopiaPerformance returns a row count and can fill a map of rowids; both go back
 * into RipristinaPerformance, which checks the count first and then uses the map to decide, limit
 * by limit, whether the row written is the row copied. Copy and restore each run in one
 * transaction committed at the very end, so an exception leaves before the commit. CampiLimiti
 * supplies the field names to both the restore and the sort clause, and its order ties them to
 * grid columns 4 to 7.
 */
#include "personalisation/engine/TabellaPerformance.h"

#include "platform/dao/Cursor.h"
#include "platform/dao/Error.h"
#include "platform/dao/ScrittureProprie.h"
#include "platform/dao/Workspace.h"

namespace nivaro::personalizzazione
{

long long AggiungiProdottiMancanti(const dao::Database &dati)
{
    // The inner IS NOT NULL matters: a single NULL in the list makes NOT IN yield NULL for every
    // code not found, and no row would be added.
    return dati.execute(
        QStringLiteral("INSERT INTO Performance (PfCodice, PfPrfMin, PfPrfMax, PfAlcMin, PfAlcMax, PfRendim, "
                       "PfVarian, PfVarInf, PfVarSup) SELECT Codice, 0, 0, 0, 0, 0, 0, 0, 0 FROM TabProdotti "
                       "WHERE Codice IS NOT NULL AND Codice NOT IN (SELECT PfCodice FROM Performance WHERE "
                       "PfCodice IS NOT NULL)"));
}

// A name other than BkPerformance counts Performance; an unknown one raises no error.
long long RighePerformance(const dao::Database &db, const QString &tabella)
{
    // Only the two fixed names reach the statement.
    const QString nome = tabella == QLatin1String("BkPerformance") ? QStringLiteral("BkPerformance")
                                                                   : QStringLiteral("Performance");
    const auto r = db.firstRow(QStringLiteral("SELECT COUNT(*) FROM ") + nome);
    return r ? (*r)[0].toLong() : 0;
}

long long CopiaPerformance(const dao::Database &dati, IdentitaCopiate *identita)
{
    dao::Transaction t(dati);
    // Read inside the same transaction as the copy, so the rowids belong to the rows copied. Keys
    // are upper case because the restore looks codes up with toUpper().
    if (identita) {
        identita->clear();
        for (dao::Cursor r = dati.openCursor(QStringLiteral("SELECT PfCodice, rowid FROM Performance"));
             !r.eof(); r.moveNext())
            (*identita)[r.field(0).toString().toUpper()] = static_cast<long long>(r.field(1).toDouble());
    }
    dati.execute(QStringLiteral("DELETE FROM BkPerformance"));
    // SELECT * fills BkPerformance by position: a column added to or moved in one table must be
    // added or moved in the other.
    const long long copiate =
        dati.execute(QStringLiteral("INSERT INTO BkPerformance SELECT * FROM Performance"));
    const long long righe = RighePerformance(dati, QStringLiteral("Performance"));
    // Both the rows reported as inserted and the rows counted in the copy must equal Performance's
    // count.
    if (copiate != righe || RighePerformance(dati, QStringLiteral("BkPerformance")) != righe)
        throw dao::Error(3022, QStringLiteral("Copia incompleta: %1 righe su %2").arg(copiate).arg(righe));
    t.commit();
    return copiate;
}

EsitoRipristino RipristinaPerformance(const dao::Database &dati, long long righeCopia,
                                      const std::vector<LimiteScritto> &scritti,
                                      const IdentitaCopiate &copiate)
{
    EsitoRipristino esito;
    if (scritti.empty()) return esito;
    const QStringList campi = CampiLimiti(false) + CampiLimiti(true);
    dao::Transaction t(dati);
    const long long righe = RighePerformance(dati, QStringLiteral("BkPerformance"));
    if (righe != righeCopia)
        throw dao::Error(
            3022, QStringLiteral("La copia contiene %1 righe invece di %2").arg(righe).arg(righeCopia));
    for (const LimiteScritto &l : scritti) {
        // Only the eight limit fields reach the statement. The statement compares the field itself
        // (still what this user wrote), and tells the guard over shared rows the row it compared.
        const int i = campi.indexOf(l.campo, 0);
        // A field outside the eight is passed over and enters none of the totals in the result.
        if (i < 0) continue;
        const QString &campo = campi[i];
        // The copy holds the values of the row it was taken of: only that row gets them back.
        const auto copiata = copiate.find(l.codice.toUpper());
        // An identity of 0 means the row is not known. If code A was copied as rowid 12 and the
        // limit was written to a later row 30 with the same code, 12 and 30 differ and nothing is
        // restored.
        const bool stessaRiga = l.identita > 0 && copiata != copiate.end() && copiata->second == l.identita;
        // IS rather than = lets a stored Null match a Null. EXISTS keeps the subquery from putting
        // Null in the field when the copy has no row for the code. The code is bound three times:
        // for the copy, for the row and for EXISTS.
        const long long fatti =
            stessaRiga
                ? dati.execute(QStringLiteral("UPDATE Performance SET %1 = (SELECT %1 FROM BkPerformance "
                                              "WHERE BkPerformance.PfCodice = ?) WHERE rowid = ? AND "
                                              "PfCodice = ? AND %1 IS ? AND EXISTS (SELECT 1 FROM "
                                              "BkPerformance WHERE BkPerformance.PfCodice = ?) AND "
                                              "dao_riga_letta('Performance', rowid)")
                                   .arg(campo),
                               {l.codice, dao::Value(l.identita), l.codice, l.valore, l.codice})
                : 0;
        if (fatti > 0) {
            esito.ripristinati += fatti;
            continue;
        }
        // The row written is there (another value) or gone: gone also when the code holds another.
        const bool presente =
            stessaRiga &&
            dati.firstRow(QStringLiteral("SELECT 1 FROM Performance WHERE rowid = ? AND PfCodice = ?"),
                          {dao::Value(l.identita), l.codice})
                .has_value();
        ++(presente ? esito.cambiatiDaAltri : esito.cancellati);
        bool &propri = presente ? esito.cambiatiPropri : esito.cancellatiPropri;
        // Starts true and stays false after the first row that is not this process's own, so the
        // flag means something only when its counter is above zero.
        propri =
            propri && l.identita > 0 && dao::rigaPropria(dati, QStringLiteral("Performance"), l.identita);
    }
    t.commit();
    return esito;
}

QString SqlBasePerformance()
{
    // The inner joins leave out products without a matching category, and <> also drops categories
    // whose Tipo is Null.
    return QStringLiteral(
        "SELECT Performance.*, Descrizione, Categoria, Gruppo FROM (Performance INNER JOIN TabProdotti ON "
        "Performance.PfCodice = TabProdotti.Codice) INNER JOIN TabCategorie ON TabProdotti.Categoria = "
        "TabCategorie.Codice WHERE (((TabCategorie.Tipo)<>'S'))");
}

QStringList CampiLimiti(bool modoRendimento)
{
    if (modoRendimento)
        return {QStringLiteral("PfRendim"), QStringLiteral("PfVarian"), QStringLiteral("PfVarInf"),
                QStringLiteral("PfVarSup")};
    return {QStringLiteral("PfPrfMin"), QStringLiteral("PfPrfMax"), QStringLiteral("PfAlcMin"),
            QStringLiteral("PfAlcMax")};
}

// Same order as CampiLimiti: caption i stands over field i.
QStringList TitoliLimiti(bool modoRendimento)
{
    if (modoRendimento)
        return {QStringLiteral("RENDIM"), QStringLiteral("VARIAN"), QStringLiteral("INF."),
                QStringLiteral("SUP.")};
    return {QStringLiteral("LOSE"), QStringLiteral("EARN"), QStringLiteral("Min"), QStringLiteral("MAX")};
}

std::optional<QString> OrdinamentoPerformance(int colonna, bool ascendente, bool modoRendimento)
{
    const QString verso = ascendente ? QStringLiteral(" ASC") : QStringLiteral(" DESC");
    switch (colonna) {
    case 0:
        return QStringLiteral(" ORDER BY PfCodice") + verso;
    case 1:
        return QStringLiteral(" ORDER BY Descrizione") + verso;
    case 2:
        // PfCodice settles ties, so rows of one group keep a fixed order in either direction.
        return QStringLiteral(" ORDER BY Gruppo ") + verso + QStringLiteral(", PfCodice");
    case 3:
        return QStringLiteral(" ORDER BY Categoria ") + verso + QStringLiteral(", PfCodice");
    case 4:
    case 5:
    case 6:
    case 7:
        // Columns 4 to 7 become indexes 0 to 3: column 5 sorts by PfVarian in the yield mode and
        // by PfPrfMax in the other.
        return QStringLiteral(" ORDER BY ") + CampiLimiti(modoRendimento)[colonna - 4] + QLatin1Char(' ') +
               verso + QStringLiteral(", PfCodice");
    default:
        return std::nullopt;
    }
}

} // namespace nivaro::personalizzazione
