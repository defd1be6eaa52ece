/*
 * Writes the rows of Indici through a recordset the caller holds, apart from the currency change,
 * which is one SQL statement on the database. The recordset writers share one path: seek the
 * product and day, look at noMatch, then edit, add or remove, so the recordset's current row is
 * state they move. Prices and order rows live in the same table and differ only by their day. The
 * product is trimmed wherever it serves as a key, so that a row written here is found again here.
 */
#include "data/ScritturaIndici.h"

#include "platform/dao/Guardia.h"
#include "platform/vb/Format.h"
#include "platform/vb/Numbers.h"

namespace nivaro
{

namespace
{

void cercaRiga(dao::Recordset &indici, const QString &prodotto, long giorno)
{
    // The recordset is shared with other code that may have left another index on it; the index is
    // set only when it differs, and the comparison ignores case.
    if (indici.index().compare(QStringLiteral("primaria"), Qt::CaseInsensitive) != 0)
        indici.setIndex(QStringLiteral("primaria"));
    // The values follow the key's order, product then day. The result is left in noMatch, which
    // the caller must read before it touches the current row.
    indici.seek(QStringLiteral("="), prodotto.trimmed(), static_cast<long long>(giorno));
}

// Leaves the new row open with only its key filled: nothing is stored until the caller sets the
// other fields and calls update().
void nuovaRiga(dao::Recordset &indici, const QString &prodotto, long giorno)
{
    indici.addNew();
    indici.setField(QStringLiteral("IndProdotto"), prodotto.trimmed());
    indici.setField(QStringLiteral("IndData"), static_cast<long long>(giorno));
}

} // namespace

QString PrezzoFuoriLimiti(double valore)
{
    return vb::SaneAmount(valore) ? QString() : QStringLiteral("IL VALORE E' FUORI DAI LIMITI AMMESSI");
}

RecordLetto RigaIndiceLetta(const dao::Database &db, const QString &prodotto, long giorno)
{
    return RecordLetto::leggi(db, QStringLiteral("Indici"),
                              {QStringLiteral("IndProdotto"), QStringLiteral("IndData")},
                              {prodotto.trimmed(), static_cast<long long>(giorno)});
}

double ValoreInEuro(double valoreMon, double cambio)
{
    // A rate of 0 or less would divide by zero or turn the sign, so the price is kept as it is.
    // With a price of 10 and a rate of 4 the result is 2.5; with a rate of 3 it is 3.333333.
    return cambio > 0 ? vb::FormatRound(valoreMon / cambio, 6) : valoreMon;
}

void ScriviIndice(dao::Recordset &indici, const QString &prodotto, long giorno, const QString &moneta,
                  double valoreMon, double cambio)
{
    cercaRiga(indici, prodotto, giorno);
    // One row for each product and day: a second price for the same day goes over the first
    // instead of adding a row. Both branches leave the row open for the fields set below.
    if (indici.noMatch())
        nuovaRiga(indici, prodotto, giorno);
    else
        indici.edit();
    indici.setField(QStringLiteral("IndMoneta"), moneta);
    indici.setField(QStringLiteral("IndValoreMon"), valoreMon);
    // Derived here from the two figures given, so that the euro value cannot drift from the price
    // it comes from.
    indici.setField(QStringLiteral("IndValore"), ValoreInEuro(valoreMon, cambio));
    indici.update();
}

bool CreaRigaOrdine(dao::Recordset &indici, const QString &prodotto, const QString &moneta)
{
    cercaRiga(indici, prodotto, kGiornoOrdine);
    // A product already placed keeps its row untouched, the position the user gave it included.
    if (!indici.noMatch()) return false;
    nuovaRiga(indici, prodotto, kGiornoOrdine);
    indici.setField(QStringLiteral("IndValore"), kPosizioneNuova);
    indici.setField(QStringLiteral("IndMoneta"), moneta);
    indici.setField(QStringLiteral("IndValoreMon"), 0.0);
    indici.update();
    return true;
}

bool CancellaRigaOrdine(dao::Recordset &indici, const QString &prodotto)
{
    cercaRiga(indici, prodotto, kGiornoOrdine);
    // remove() takes the current row, which is the right one only after a seek that matched.
    if (indici.noMatch()) return false;
    indici.remove();
    return true;
}

long long AllineaMonetaIndici(const dao::Database &db, const QString &prodotto, const QString &moneta)
{
    // Every price of the product follows its currency, whoever wrote the price: relabelled, never
    // converted.
    const dao::ScritturaDichiarata prezzi("MonetaPrezziProdotto");
    return db.execute(QStringLiteral("UPDATE Indici SET IndMoneta = ? WHERE IndProdotto = ?"),
                      {moneta, prodotto.trimmed()}, true);
}

} // namespace nivaro
