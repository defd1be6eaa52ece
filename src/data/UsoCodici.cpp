#include "data/UsoCodici.h"

#include "data/RiferimentiCodici.h"
#include "platform/dao/Error.h"

namespace nivaro
{

const QStringList &TabelleCodici()
{
    static const QStringList elenco{
        QStringLiteral("TabProvincie"),         QStringLiteral("TabModalita"),
        QStringLiteral("TabNazioni"),           QStringLiteral("TabCliAttivita"),
        QStringLiteral("TabCliRelazioni"),      QStringLiteral("TabCliReferenze"),
        QStringLiteral("TabCliRiconoscimenti"), QStringLiteral("TabTipiMand"),
        QStringLiteral("TabCausali"),
    };
    return elenco;
}

QString TabellaCodiciAmmessa(const QString &nome)
{
    for (const QString &voce : TabelleCodici())
        if (voce.compare(nome, Qt::CaseInsensitive) == 0) return voce;
    throw dao::Error(dao::err::InvalidArgument,
                     QStringLiteral("Tabella di codici non prevista: '") + nome + QLatin1Char('\''));
}

long long RigheConCodice(const dao::Database &db, const QString &tabella, const QString &codice)
{
    // The stored rows the table of references says name the table's codes and outlive them; a copy
    // (a work table, a list rebuilt from the book) is no use of the code.
    long long righe = 0;
    for (const RiferimentoCodice &r : RiferimentiCodici()) {
        if (*r.prefisso || !r.lasciato || SoloCopia(r)) continue;
        if (tabella.compare(QLatin1String(ProprietarioDi(r.codice).tabella), Qt::CaseInsensitive) != 0)
            continue;
        const auto riga = db.firstRow(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?")
                                          .arg(QLatin1String(r.tabella), QLatin1String(r.colonna)),
                                      {codice});
        if (riga && !riga->empty()) righe += riga->front().toLong();
    }
    return righe;
}

} // namespace nivaro
