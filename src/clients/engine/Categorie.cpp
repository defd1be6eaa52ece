/*
 * Holds the rules, queries and writes behind the category editor and its list. TipoDaVerificare
 * says whether a change of type needs the count that MovimentiDellaCategoria makes; neither blocks
 * anything, and SalvaCategoria does not call them, so the caller has to ask before saving. The
 * list functions only build SQL and button states.
 */
#include "clients/engine/Categorie.h"

#include "data/RicercaDigitata.h"
#include "data/TabelleMovimento.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Workspace.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"

namespace nivaro::clienti
{

// The product is 0 exactly when one of the two positions is 0. From 0 to 1 or from -1 to 0 gives
// true; from 1 to 2 the product is 2, so false; from 0 to 0 the second test gives false.
bool TipoDaVerificare(int posizione, int posizioneIniziale)
{
    return posizione * posizioneIniziale == 0 && posizione != posizioneIniziale;
}

long long MovimentiDellaCategoria(const dao::Database &db, const QString &codice)
{
    long long movimenti = 0;
    for (const QString &m : TabelleMovimenti()) {
        // The table name is joined into the text because SQL cannot bind one as a parameter; the
        // category's code is bound.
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
        // An error raised by cancelUpdate is swallowed here, so the caller receives the one that
        // stopped the write.
        vb::ResumeNext([&] { rs.cancelUpdate(); });
        throw; // the transaction rolls back as it goes
    }
    transazione.commit();
}

QString CampoColonnaCategorie(int colonna)
{
    static const char *const campi[kColonneCategorie] = {"Codice", "BuoniCattivi", "Totale", "Tipo",
                                                         "Colore"};
    return QLatin1String(campi[colonna >= 0 && colonna < kColonneCategorie ? colonna : 0]);
}

Istruzione ComponiElencoCategorie(const QString &testo, int colonna, bool crescente)
{
    const CondizioneDigitata codice = CondizioneRicercaDigitata(QStringLiteral("Codice"), testo);
    QString sql = QStringLiteral("SELECT * FROM TabCategorie WHERE ") + codice.sql +
                  QStringLiteral(" ORDER BY TabCategorie.") + CampoColonnaCategorie(colonna) +
                  (crescente ? QStringLiteral(" ASC") : QStringLiteral(" DESC"));
    // The code breaks ties between equal values. Column 0, and a number out of range, already sort
    // by Codice and need no second key.
    if (colonna > 0 && colonna < kColonneCategorie) sql += QStringLiteral(", Codice");
    return {sql, {codice.modello}};
}

PulsantiCategorie AggiornaPulsantiCategorie(long long righe, const QString &testo)
{
    const QString seleziona = QStringLiteral("&X SELEZIONA");
    // No rows and no text offers nothing; no rows for a typed text offers to insert it. A single
    // row enables the first button only if text was typed.
    if (righe == 0) {
        if (testo.isEmpty()) return {false, false, QString()};
        return {false, true, QStringLiteral("&INSERISCI")};
    }
    // One row of a typed search: the caption the others show, rather than one left from before.
    if (righe == 1) return {!testo.isEmpty(), true, seleziona};
    return {true, true, seleziona};
}

} // namespace nivaro::clienti
