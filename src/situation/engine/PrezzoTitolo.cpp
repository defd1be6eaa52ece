/*
 * Opens and saves the manual price of one security. ApriPrezzoTitolo looks the product up, works
 * out the price in force and hands back the index row as it stood at that moment.
 * SalvaPrezzoTitolo takes that row in `r.letto`, checks the typed text, converts it to euro and
 * writes only through ScriviComeLetto, which compares the row first. The row read on opening must
 * therefore reach the save unchanged, or the comparison loses its meaning.
 */
#include "situation/engine/PrezzoTitolo.h"

#include "data/CodiceComeLetto.h"
#include "data/LettoriCampi.h"
#include "data/ScritturaIndici.h"
#include "data/ValoreIndice.h"
#include "platform/dao/Error.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Workspace.h"
#include "platform/vb/Date.h"
#include "platform/vb/Format.h"

namespace nivaro
{

// Every early return leaves `apribile` false, so the caller must test it before using the price.
// The currency starts as the euro code and is replaced once the product is found, even when the
// product turns out not to be a security.
PrezzoTitolo ApriPrezzoTitolo(const dao::Database &dati, const QString &prodotto, const QString &codEuro,
                              int decimali)
{
    PrezzoTitolo p;
    p.moneta = codEuro;
    const QString codice = prodotto.trimmed();
    if (codice.isEmpty()) return p;
    // The LEFT JOIN keeps a product whose category has no row in TabCategorie, so its currency can
    // still be read.
    const auto riga = dati.firstRow(
        QStringLiteral("SELECT TabProdotti.Moneta, TabProdotti.Categoria, TabCategorie.Tipo FROM TabProdotti "
                       "LEFT JOIN TabCategorie ON TabCategorie.Codice = TabProdotti.Categoria "
                       "WHERE TabProdotti.Codice = ?"),
        {codice});
    if (!riga) return p;
    // The price shown and the row a save compares with, read at one moment.
    dao::ReadScope lettura(dati);
    p.moneta = campi::testo((*riga)[0]);
    if (campi::testo((*riga)[1]).trimmed().isEmpty()) return p;
    if (campi::testo((*riga)[2]).trimmed() != QLatin1String("T")) return p;

    dao::Recordset indici = dati.openRecordset(QStringLiteral("Indici"), dao::RecordsetType::Table);
    indici.setIndex(QStringLiteral("primaria"));
    double euro = 0;
    p.prezzo = CalcolaValoreIndice(dati, indici, codice, vb::kLastDay, decimali, euro);
    indici.close();
    // Read while `lettura` is still in scope, so it matches the price just computed.
    p.letto = RigaIndiceLetta(dati, codice, kGiornoManuale);
    p.apribile = true;
    return p;
}

EsitoPrezzo SalvaPrezzoTitolo(RichiestaPrezzo &r, const Chiedi &chiedi)
{
    EsitoPrezzo e;
    // The row is read by every operator's valuations: a price that is not above zero would value
    // the security at nothing, so it is refused rather than stored.
    const QString nonValido = QStringLiteral("PREZZO NON VALIDO: DIGITARE UN PREZZO MAGGIORE DI ZERO");
    // Text that is blank or not a number stops here; `stato` keeps its default, Rifiutato, on each
    // of these early returns.
    double prezzo = 0;
    if (r.testo.trimmed().isEmpty() || !vb::TryCDbl(r.testo, prezzo)) {
        e.messaggio = nonValido;
        return e;
    }
    e.messaggio = PrezzoFuoriLimiti(prezzo);
    if (!e.messaggio.isEmpty()) return e;
    // Written as a negated comparison so that a NaN is refused too, which `prezzo <= 0` would let
    // through.
    if (!(prezzo > 0)) {
        e.messaggio = nonValido;
        return e;
    }
    const QString codice = r.prodotto.trimmed();
    try {
        // A price already in euro keeps a rate of 1 and needs no rate lookup.
        double cambio = 1;
        if (r.moneta != r.parametri.codEuro)
            cambio = CalcolaCambioValuta(r.dati, r.moneta, r.dataFine, CambioDi(r.parametri)).valore;
        const double valore = ValoreInEuro(prezzo, cambio);
        // A price too small for the euro value's decimals would be stored as a price of nothing.
        if (!(valore > 0)) {
            e.messaggio = nonValido;
            return e;
        }
        const ScritturaComeLetta s{QStringLiteral("IL PREZZO DEL TITOLO ") + codice,
                                   QStringLiteral("SALVO COMUNQUE IL PREZZO?"),
                                   QStringLiteral("MODIFICHE NON SALVATE")};
        const EsitoComeLetto scritto = ScriviComeLetto(
            r.dati, r.letto, s,
            [&] {
                dao::Recordset rs = r.dati.openRecordset(QStringLiteral("Indici"), dao::RecordsetType::Table);
                ScriviIndice(rs, codice, kGiornoManuale, r.moneta, prezzo, cambio);
                rs.close();
            },
            chiedi);
        if (scritto != EsitoComeLetto::Scritto) {
            // Any outcome other than Scritto or Cancellato is reported as NonScritto, and
            // `r.letto` is not read again here.
            e.stato = scritto == EsitoComeLetto::Cancellato ? EsitoPrezzo::Stato::Cancellato
                                                            : EsitoPrezzo::Stato::NonScritto;
            return e;
        }
        // A second save from the same panel expects the row it wrote.
        r.letto = RigaIndiceLetta(r.dati, codice, kGiornoManuale);
        e.stato = EsitoPrezzo::Stato::Salvato;
        e.valoreMon = prezzo;
        e.valore = valore;
        e.daRiempire = valore != r.prezzoMostrato;
    } catch (const vb::Error &err) {
        // Only vb::Error becomes a message; other exceptions pass on to the caller.
        e.stato = EsitoPrezzo::Stato::Errore;
        e.messaggio = QStringLiteral("ERRORE IN AGGIORNAMENTO DELL'INDICE DEL TITOLO '") + codice +
                      QStringLiteral("'") + QChar(10) + QString::number(err.number()) + QStringLiteral(": ") +
                      err.text();
    }
    return e;
}

} // namespace nivaro
