#include "data/ValoreIndice.h"

#include "common/Globali.h"
#include "data/DataBase.h"
#include "data/LettoriCampi.h"
#include "data/TabelleCondivise.h"
#include "platform/dao/Workspace.h"
#include "platform/vb/Date.h"

#include <optional>

namespace nivaro
{

namespace
{

// Each turn of the purge deletes one zero-price row; the bound only guards against a table that
// refuses the deletion without an error.
constexpr int kGiriMassimi = 10000;

bool stessoProdotto(const dao::Recordset &indici, const QString &prodotto)
{
    return indici.field(QStringLiteral("IndProdotto"))
               .toString()
               .trimmed()
               .compare(prodotto, Qt::CaseInsensitive) == 0;
}

double dataRiga(const dao::Recordset &indici)
{
    return campi::diretto(indici.field(QStringLiteral("IndData")));
}

void indicePrimaria(dao::Recordset &indici)
{
    if (indici.index().compare(QStringLiteral("primaria"), Qt::CaseInsensitive) != 0)
        indici.setIndex(QStringLiteral("primaria"));
}

// A zero price is no price: the row the recordset stands on goes, in a transaction of its own (or
// as part of the caller's) that finds it still as read, since another operator may have priced
// that day meanwhile.
void togliPrezzoZero(const dao::Database &dati, const dao::Recordset &indici)
{
    const dao::Value prodotto = indici.field(QStringLiteral("IndProdotto"));
    const dao::Value data = indici.field(QStringLiteral("IndData"));
    const dao::Value valore = indici.field(QStringLiteral("IndValoreMon"));
    dao::Transaction t(dati);
    dati.execute(
        // The statement compares the price itself, and tells the guard over shared rows the row it
        // compared (platform/dao/Guardia.h).
        QStringLiteral("DELETE FROM Indici WHERE IndProdotto = ? AND IndData = ? AND IndValoreMon IS ? AND "
                       "dao_riga_letta('Indici', rowid)"),
        {prodotto, data, valore});
    t.commit();
}

} // namespace

double CalcolaIndiceManuale(dao::Recordset &indici, const QString &prodotto, int decimali, double &valoreEuro)
{
    valoreEuro = 0;
    const QString p = prodotto.trimmed();
    if (p.isEmpty()) return 0;
    indicePrimaria(indici);
    indici.seek(QStringLiteral("="), p, vb::kLastDay);
    if (indici.noMatch()) return 0;
    const double r = campi::arrotonda(campi::diretto(indici.field(QStringLiteral("IndValoreMon"))), decimali);
    valoreEuro = campi::arrotonda(campi::numero(indici.field(QStringLiteral("IndValore"))), decimali);
    return r;
}

namespace
{

// The product's first non-zero price after the day, rounded; nothing when it has none. A row
// priced 999999 is a price like any other here: only its absence is "no later price".
std::optional<double> indiceSuccessivo(const dao::Database &dati, dao::Recordset &indici, const QString &p,
                                       long data, int decimali, double &valoreEuro)
{
    const long d = data > vb::kFirstDay ? data : vb::kFirstDay;
    indicePrimaria(indici);
    for (int giro = 0; giro < kGiriMassimi; ++giro) {
        indici.seek(QStringLiteral(">"), p, d);
        if (indici.noMatch() || !stessoProdotto(indici, p) || dataRiga(indici) >= vb::kLastDay)
            return std::nullopt;
        const double v = campi::diretto(indici.field(QStringLiteral("IndValoreMon")));
        valoreEuro = campi::arrotonda(campi::numero(indici.field(QStringLiteral("IndValore"))), decimali);
        if (v != 0) return campi::arrotonda(v, decimali);
        togliPrezzoZero(dati, indici);
    }
    return std::nullopt;
}

} // namespace

double CalcolaIndiceSuccessivo(const dao::Database &dati, dao::Recordset &indici, const QString &prodotto,
                               long data, int decimali, double &valoreEuro)
{
    return indiceSuccessivo(dati, indici, prodotto.trimmed(), data, decimali, valoreEuro)
        .value_or(kNessunIndice);
}

namespace
{

// `giorno` receives the day of the row the price came from, 0 when none gave it.
double valoreIndice(const dao::Database &dati, dao::Recordset &indici, const QString &prodotto, long data,
                    int decimali, double &valoreEuro, long &giorno)
{
    giorno = 0;
    const QString p = prodotto.trimmed();
    if (p.isEmpty()) {
        valoreEuro = 0;
        return 0;
    }
    valoreEuro = 1;

    // The product and its category in one query: the lookup runs for every position of every
    // screen, and the category is read only when the product names one.
    if (const auto riga = dati.firstRow(
            QStringLiteral(
                "SELECT TabProdotti.NoIndici, TabProdotti.Categoria, TabCategorie.Tipo FROM TabProdotti"
                " LEFT JOIN TabCategorie ON TabCategorie.Codice = TabProdotti.Categoria"
                " WHERE TabProdotti.Codice=?"),
            {prodotto})) {
        if (campi::numero((*riga)[0]) == 1) return 1;
        const bool conCategoria = !campi::testo((*riga)[1]).trimmed().isEmpty();
        if (conCategoria && campi::testo((*riga)[2], QStringLiteral("N")) == QLatin1String("S")) return 1;
    }

    auto finale = [decimali](double v) { return campi::arrotonda(v == kNessunIndice ? 1 : v, decimali); };
    for (int giro = 0; giro < kGiriMassimi; ++giro) {
        const double manuale = CalcolaIndiceManuale(indici, p, decimali, valoreEuro);
        if (manuale != 0) {
            giorno = vb::kLastDay;
            return finale(manuale);
        }

        indici.seek(QStringLiteral("<="), p, data);
        if (indici.noMatch() || !stessoProdotto(indici, p) || dataRiga(indici) <= vb::kFirstDay) {
            // A later price that rounds to 0 is answered as 0: looking again would find it again.
            const std::optional<double> dopo = indiceSuccessivo(dati, indici, p, data, decimali, valoreEuro);
            if (!dopo) return 1;
            giorno = static_cast<long>(dataRiga(indici));
            return finale(*dopo);
        }
        const double v = campi::diretto(indici.field(QStringLiteral("IndValoreMon")));
        const double euro = campi::numero(indici.field(QStringLiteral("IndValore")));
        valoreEuro = campi::arrotonda(euro, decimali);
        // Prices in the base currency hold the same number twice: rounding it once will do.
        if (v != 0) {
            giorno = static_cast<long>(dataRiga(indici));
            return v == euro && v != kNessunIndice ? valoreEuro : finale(v);
        }
        // Without the zero the lookup runs again: it meets the price another operator gave the
        // day, if he did, or the one before.
        togliPrezzoZero(dati, indici);
    }
    return 1;
}

} // namespace

IndiceDatato CalcolaValoreIndiceDatato(const dao::Database &dati, dao::Recordset &indici,
                                       const QString &prodotto, long data, int decimali, double &valoreEuro)
{
    IndiceDatato r;
    r.valore = valoreIndice(dati, indici, prodotto, data, decimali, valoreEuro, r.giorno);
    return r;
}

double CalcolaValoreIndice(const dao::Database &dati, dao::Recordset &indici, const QString &prodotto,
                           long data, int decimali, double &valoreEuro)
{
    long giorno = 0;
    return valoreIndice(dati, indici, prodotto, data, decimali, valoreEuro, giorno);
}

double ValoreIndice(const QString &prodotto, long data)
{
    return CalcolaValoreIndice(gDbDati, gRsIndici, prodotto, data, gDecimali, gValoreIndice);
}

double IndiceManuale(const QString &prodotto)
{
    return CalcolaIndiceManuale(gRsIndici, prodotto, gDecimali, gValoreIndice);
}

double IndiceSuccessivo(const QString &prodotto, long data)
{
    return CalcolaIndiceSuccessivo(gDbDati, gRsIndici, prodotto, data, gDecimali, gValoreIndice);
}

} // namespace nivaro
