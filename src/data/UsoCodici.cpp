#include "data/UsoCodici.h"

#include "data/TabelleMovimento.h"
#include "platform/dao/Error.h"

#include <utility>
#include <vector>

namespace nivaro
{

namespace
{

using Colonne = std::vector<std::pair<QString, QString>>; // table, column

// Where each code table's codes are stored.
Colonne colonneDi(const QString &tabella)
{
    const auto e = [&](const char *nome) {
        return tabella.compare(QLatin1String(nome), Qt::CaseInsensitive) == 0;
    };
    const auto c = [](const char *t, const char *col) {
        return std::pair{QString::fromLatin1(t), QString::fromLatin1(col)};
    };
    if (e("TabProvincie")) return {c("Clienti", "CliProvincia")};
    if (e("TabModalita")) return {c("Mandati", "ManPiano")};
    if (e("TabNazioni"))
        return {c("Clienti", "CliNazione"), c("TabProdotti", "Moneta"), c("TabCambi", "CmbMoneta")};
    if (e("TabCliAttivita")) return {c("Clienti", "CliAttivita")};
    if (e("TabCliRelazioni")) return {c("Clienti", "CliRelazione")};
    if (e("TabCliReferenze")) return {c("Clienti", "CliReferenze")};
    if (e("TabCliRiconoscimenti")) return {c("Clienti", "CliRiconosci")};
    if (e("TabTipiMand")) return {c("Mandati", "ManMappa")}; // ManTipo holds the class, not the code
    if (e("TabCategorie"))
        return {c("TabProdotti", "Categoria"), c("TabMultiPartner", "MpCategoria"),
                c("TabTipoEC", "Categoria")};
    if (e("TabGruppi")) return {c("TabProdotti", "Gruppo")};
    if (e("Percorsi")) return {c("Mandati", "ManPercorso")};
    if (e("TabCausali")) {
        Colonne movimenti;
        for (const QString &m : TabelleMovimenti())
            movimenti.emplace_back(m, QStringLiteral("MovCausale"));
        return movimenti;
    }
    return {};
}

} // namespace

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
    long long righe = 0;
    for (const auto &[t, colonna] : colonneDi(tabella)) {
        const auto riga = db.firstRow(QStringLiteral("SELECT COUNT(*) FROM ") + t +
                                          QStringLiteral(" WHERE ") + colonna + QStringLiteral(" = ?"),
                                      {codice});
        if (riga && !riga->empty()) righe += riga->front().toLong();
    }
    return righe;
}

} // namespace nivaro
