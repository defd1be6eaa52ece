/*
 * Finds the next code by seeking the last row at or below a ceiling on the primary index and
 * adding 1. It reserves nothing: the number is taken only once the caller writes its row.
 */
#include "data/NumeroMovimento.h"

#include "common/Globali.h"
#include "data/DataBase.h"
#include "data/LettoriCampi.h"
#include "data/TabelleCondivise.h"

namespace nivaro
{

long CalcolaNuovoNumero(const dao::Database &db, const QString &tabella, const QString &messaggio)
{
    long n = 0;
    const bool letto = ApriConRiprova(messaggio, [&] {
        ControllaNomeTabella(tabella);
        dao::Recordset rs = db.openRecordset(tabella, dao::RecordsetType::Table);
        rs.setIndex(QStringLiteral("primaria"));
        // The ceiling keeps n + 1 within a signed 32-bit number: at most 2147483647.
        rs.seek(QStringLiteral("<="), dao::Value(2147483646LL));
        n = rs.noMatch() ? 0 : static_cast<long>(campi::diretto(rs.field(QStringLiteral("MovCodice"))));
        rs.close();
    });
    return letto ? n + 1 : 0;
}

long NuovoNumeroMovimento()
{
    return CalcolaNuovoNumero(gDbDati, gTabMovimenti,
                              QStringLiteral("ERRORE IN APERTURA ARCHIVIO 'MOVIMENTI'"));
}

long CalcolaNuovoNumeroLavoro(const dao::Database &work, const QString &tabella)
{
    const long n = CalcolaNuovoNumero(work, tabella,
                                      QStringLiteral("ERRORE IN APERTURA ARCHIVIO '") + tabella.toUpper() +
                                          QLatin1Char('\''));
    if (n == 0) return 0;
    // n - 1 is the highest code: 12 gives 9000013, an empty table 9000001, and 9000005 gives
    // 9000006.
    return n - 1 < kBaseNumeriLavoro ? n + kBaseNumeriLavoro : n;
}

long NuovoNumeroLavoro(const QString &tabella)
{
    return CalcolaNuovoNumeroLavoro(gDbWork, tabella);
}

} // namespace nivaro
