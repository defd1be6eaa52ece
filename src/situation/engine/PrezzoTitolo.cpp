#include "situation/engine/PrezzoTitolo.h"

#include "data/LettoriCampi.h"
#include "data/ScritturaIndici.h"
#include "data/ValoreIndice.h"
#include "platform/dao/Error.h"
#include "platform/dao/Recordset.h"
#include "platform/vb/Date.h"
#include "platform/vb/Format.h"

namespace nivaro
{

PrezzoTitolo ApriPrezzoTitolo(const dao::Database &dati, const QString &prodotto, const QString &codEuro,
                              int decimali)
{
    PrezzoTitolo p;
    p.moneta = codEuro;
    const QString codice = prodotto.trimmed();
    if (codice.isEmpty()) return p;
    const auto riga = dati.firstRow(
        QStringLiteral("SELECT TabProdotti.Moneta, TabProdotti.Categoria, TabCategorie.Tipo FROM TabProdotti "
                       "LEFT JOIN TabCategorie ON TabCategorie.Codice = TabProdotti.Categoria "
                       "WHERE TabProdotti.Codice = ?"),
        {codice});
    if (!riga) return p;
    p.moneta = campi::testo((*riga)[0]);
    if (campi::testo((*riga)[1]).trimmed().isEmpty()) return p;
    if (campi::testo((*riga)[2]).trimmed() != QLatin1String("T")) return p;

    dao::Recordset indici = dati.openRecordset(QStringLiteral("Indici"), dao::RecordsetType::Table);
    indici.setIndex(QStringLiteral("primaria"));
    double euro = 0;
    p.prezzo = CalcolaValoreIndice(dati, indici, codice, vb::kLastDay, decimali, euro);
    indici.close();
    p.apribile = true;
    return p;
}

EsitoPrezzo SalvaPrezzoTitolo(const RichiestaPrezzo &r)
{
    EsitoPrezzo e;
    // The row is read by every operator's valuations: a price that is not above zero would value
    // the security at nothing, so it is refused rather than stored.
    double prezzo = 0;
    if (r.testo.trimmed().isEmpty() || !vb::TryCDbl(r.testo, prezzo) || !(prezzo > 0)) {
        e.messaggio = QStringLiteral("PREZZO NON VALIDO: DIGITARE UN PREZZO MAGGIORE DI ZERO");
        return e;
    }
    const QString codice = r.prodotto.trimmed();
    try {
        double cambio = 1;
        if (r.moneta != r.parametri.codEuro)
            cambio = CalcolaCambioValuta(r.dati, r.moneta, r.dataFine, CambioDi(r.parametri)).valore;
        const double valore = ValoreInEuro(prezzo, cambio);
        dao::Transaction tx(r.dati);
        dao::Recordset rs = r.dati.openRecordset(QStringLiteral("Indici"), dao::RecordsetType::Table);
        ScriviIndice(rs, codice, kGiornoManuale, r.moneta, prezzo, cambio);
        rs.close();
        tx.commit();
        e.stato = EsitoPrezzo::Stato::Salvato;
        e.valoreMon = prezzo;
        e.valore = valore;
        e.daRiempire = valore != r.prezzoMostrato;
    } catch (const vb::Error &err) {
        e.stato = EsitoPrezzo::Stato::Errore;
        e.messaggio = QStringLiteral("ERRORE IN AGGIORNAMENTO DELL'INDICE DEL TITOLO '") + codice +
                      QStringLiteral("'") + QChar(10) + QString::number(err.number()) + QStringLiteral(": ") +
                      err.text();
    }
    return e;
}

} // namespace nivaro
