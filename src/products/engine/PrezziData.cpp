/*
 * Shows, for each product of the sheet, the price in force at the screen day, and writes back the
 * prices the user typed. MostraIndiciData settles the day and calls CaricaRigaIndice for each row,
 * which also keeps the Indici row as it was read at that day; SalvaPrezzi later compares that
 * reading with the table before writing. The sheet must therefore be shown before it is saved. The
 * arrows change the date boxes and then show again. Seeks and row writes share one recordset,
 * while the other lookups go through the database object.
 */
#include "products/engine/PrezziData.h"

#include "data/CambioValuta.h"
#include "data/LettoriCampi.h"
#include "data/ScritturaIndici.h"
#include "platform/dao/Guardia.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/ScrittureProprie.h"
#include "platform/dao/Workspace.h"
#include "platform/vb/Format.h"

#include <map>

namespace nivaro
{

namespace
{

// A jump that would land this many days after today or later is refused.
constexpr long kGiorniOltreOggi = 30;

// Cleared cells hold one blank, not an empty string; prezzoDigitato trims it, so a cleared price
// still reads as 0.
const QString kVuoto = QStringLiteral(" ");

QString dataBreve(long giorno)
{
    return vb::Format(vb::Date(static_cast<double>(giorno)), QStringLiteral("dd/mm/yy"));
}

// A typed price as the runtime reads it: blank is 0, text that is no number
// raises error 13.
double prezzoDigitato(const QString &testo)
{
    if (testo.trimmed().isEmpty()) return 0;
    return vb::CDbl(vb::Variant(testo));
}

} // namespace

// Takes the latest row strictly before the day. With rows at the order day, the 10th and the 12th,
// asking for the 12th gives the 10th; asking for the 10th meets the order row and gives 0 and 0.
PrezzoPrecedente IndicePrecedente(const dao::Database &db, const QString &codice, long giorno)
{
    PrezzoPrecedente p;
    const auto riga =
        db.firstRow(QStringLiteral("SELECT IndData, IndValoreMon FROM Indici WHERE IndProdotto = ? "
                                   "AND IndData < ? ORDER BY IndData DESC LIMIT 1"),
                    {codice.trimmed(), static_cast<long long>(giorno)});
    if (!riga) return p;
    const double data = campi::numero((*riga)[0]);
    if (data <= vb::kFirstDay) return p;
    p.valore = campi::numero((*riga)[1]);
    p.giorno = static_cast<long>(data);
    return p;
}

long CercaDataIndici(const dao::Database &db, long giorno, bool avanti)
{
    const auto riga =
        db.firstRow(avanti ? QStringLiteral("SELECT Min(IndData) FROM Indici WHERE IndData >= ?")
                           : QStringLiteral("SELECT Max(IndData) FROM Indici WHERE IndData <= ?"),
                    {static_cast<long long>(giorno)});
    // Min and Max return a row even when nothing matches, holding Null, which reads as 0 and so
    // falls through to the day asked.
    const double trovata = riga ? campi::numero((*riga)[0]) : 0;
    // Order rows and manual prices sit on the two limit days, which are excluded here because they
    // are not real price dates.
    if (trovata > vb::kFirstDay && trovata < vb::kLastDay) return static_cast<long>(trovata);
    return giorno;
}

// `indici` is held by reference and must outlive this object; the seeks here move its current
// record and may change its index. The parameters are copied.
PrezziIndici::PrezziIndici(dao::Database db, dao::Recordset &indici, const ParametriProgramma &parametri)
    : m_db(std::move(db)), m_indici(indici), m_parametri(parametri)
{
}

void PrezziIndici::CaricaRigaIndice(RigheIndici &righe, int r)
{
    // Cleared before the lookup because each early return below must leave a row without old
    // prices. The currency cell is not in the list and keeps its text when no price is found.
    for (const int c :
         {kColValore, kColModifica, kColAnteriore, kColData, kColVariazione, kColPrecedente, kColDel})
        righe.imposta(r, c, kVuoto);
    const QString codice = righe.cella(r, kColCodice).trimmed();
    // Read at exactly the screen day, even when an older price is shown below: a save writes at
    // the screen day, so that is the row it must find unchanged, or still absent.
    righe.impostaLetto(r, rigaAlGiorno(codice, righe.giorno));
    if (m_indici.index().compare(QStringLiteral("primaria"), Qt::CaseInsensitive) != 0)
        m_indici.setIndex(QStringLiteral("primaria"));
    // Securities take only the row at the manual-price day. Other products take the last index
    // entry at or before code and day, which gives the latest price not after the screen day.
    m_indici.seek(righe.modo == kModoTitoli ? QStringLiteral("=") : QStringLiteral("<="), codice,
                  static_cast<long long>(righe.giorno));
    if (m_indici.noMatch()) return;
    // A "<=" seek can run past the start of the product's entries and stop on the last row of the
    // product before it, so the code found must be checked.
    if (m_indici.field(QStringLiteral("IndProdotto"))
            .toString()
            .trimmed()
            .compare(codice, Qt::CaseInsensitive) != 0)
        return;
    const long giornoPrezzo = static_cast<long>(campi::diretto(m_indici.field(QStringLiteral("IndData"))));
    // Only the order row lies at or before the day: the product has no price yet and its cells
    // stay blank.
    if (giornoPrezzo <= vb::kFirstDay) return;
    const double prezzo = campi::diretto(m_indici.field(QStringLiteral("IndValoreMon")));
    const QString moneta = m_indici.field(QStringLiteral("IndMoneta")).toString();

    const QString &formato = m_parametri.formatoImporto;
    if (giornoPrezzo == righe.giorno) {
        righe.imposta(r, kColMoneta, moneta);
        righe.impostaPrezzo(r, prezzo, vb::Format(prezzo, formato));
    } else {
        // An older price in another currency than the product's is no price in its
        // currency.
        const QString &propria = righe.monetaProdotto(r);
        // For a product now in EUR whose last price was 12.5 USD, the cell shows 0 in EUR, not
        // 12.5.
        const double mostrato = moneta != propria ? 0.0 : prezzo;
        righe.impostaPrezzo(r, mostrato, vb::Format(mostrato, formato));
        righe.imposta(r, kColMoneta, propria);
        righe.imposta(r, kColAnteriore, kMarcaAnteriore);
    }
    righe.imposta(r, kColData, dataBreve(giornoPrezzo));

    if (!righe.variazione) return;
    // Searches back from the day of the price found, not from the screen day: a price of the 10th
    // shown on the 12th is compared with the one before the 10th, never with itself.
    const PrezzoPrecedente p = IndicePrecedente(m_db, codice, giornoPrezzo);
    // A previous value of 0 means there is none, and it would also be the divisor below.
    if (!(p.valore > 0 && prezzo > 0)) return;
    // From 100 to 105 gives (105 - 100) * 100 / 100, shown as 5.00.
    righe.imposta(r, kColVariazione,
                  vb::Format((prezzo - p.valore) * 100 / p.valore, QStringLiteral("#0.00")));
    righe.imposta(r, kColPrecedente, vb::Format(p.valore, formato));
    righe.imposta(r, kColDel, dataBreve(p.giorno));
}

EsitoMostra PrezziIndici::MostraIndiciData(RigheIndici &righe, long oggi)
{
    EsitoMostra e;
    dao::ReadScope lettura(m_db);
    if (righe.modo == kModoTitoli) {
        righe.giorno = vb::kLastDay;
    } else {
        righe.giorno = righe.giornoDeiBox().value_or(oggi);
        // The sheet keeps `salto` and `avanti` after an arrow, so a later showing repeats the jump
        // in the same direction until an arrow of pair 0 sets it to 0.
        if (righe.salto != 0) {
            const long j = CercaDataIndici(m_db, righe.giorno, righe.avanti);
            // With today at day 1000, a jump to 1029 is taken and one to 1030 is refused; the day
            // in the boxes then stays and only the notice is set.
            if (j < oggi + kGiorniOltreOggi) {
                righe.impostaBox(j);
                righe.giorno = j;
            } else {
                e.avviso = QStringLiteral("Non ci sono INDICI oltre questa data");
            }
        }
    }
    for (int r = 1; r <= righe.righe(); ++r)
        CaricaRigaIndice(righe, r);
    // Looks at all products, not just those listed. The label stays empty when a price exists at
    // the screen day or no dated price comes before it.
    const long ultima = CercaDataIndici(m_db, righe.giorno, false);
    if (ultima != righe.giorno)
        e.labData = QStringLiteral("del ") +
                    vb::Format(vb::Date(static_cast<double>(ultima)), QStringLiteral("dd/mm/yyyy"));
    return e;
}

// The boxes must move first, since MostraIndiciData takes the day from them. With pair 1 from the
// 10th, they go to the 9th and the search may then settle on the 6th. Boxes that form no date
// leave everything as it is.
EsitoFreccia PrezziIndici::FrecciaIndietro(RigheIndici &righe, int coppia, long oggi)
{
    EsitoFreccia e;
    const auto giorno = righe.giornoDeiBox();
    if (!giorno) return e;
    righe.impostaBox(*giorno - 1);
    righe.salto = coppia;
    righe.avanti = false;
    e.azione = EsitoFreccia::Azione::Mostrato;
    e.mostra = MostraIndiciData(righe, oggi);
    return e;
}

EsitoFreccia PrezziIndici::FrecciaAvanti(RigheIndici &righe, int coppia, long oggi)
{
    EsitoFreccia e;
    const auto giorno = righe.giornoDeiBox();
    if (!giorno) {
        e.azione = EsitoFreccia::Azione::Beep;
        return e;
    }
    // Today stops the step before the boxes or the jump settings change; only equality is tested,
    // so a day already beyond today still moves forward.
    if (*giorno == oggi) return e;
    righe.impostaBox(*giorno + 1);
    righe.salto = coppia;
    righe.avanti = true;
    e.azione = EsitoFreccia::Azione::Mostrato;
    e.mostra = MostraIndiciData(righe, oggi);
    return e;
}

RecordLetto PrezziIndici::rigaAlGiorno(const QString &codice, long giorno) const
{
    return RigaIndiceLetta(m_db, codice, giorno);
}

// Works in three stages: check each row to be written, write them all, then update the sheet. A
// single conflict stops the save before the first write, so the caller gets the full list of
// conflicts and no partial save.
EsitoPrezzi PrezziIndici::SalvaPrezzi(RigheIndici &righe, long oggi)
{
    // A manual current price has no day of its own to take the rate at: today's
    // rate is the one in force for it.
    const long giornoCambio = righe.modo == kModoTitoli ? oggi : righe.giorno;
    std::vector<int> gestite;
    std::vector<std::pair<int, double>> scritte;
    EsitoPrezzi esito;
    std::vector<std::pair<int, RecordLetto>> lette;

    dao::Transaction tx(m_db);
    for (int r = 1; r <= righe.righe(); ++r) {
        if (!daScrivere(righe, r)) continue;
        const long long prodotto = righe.identitaProdotto(r);
        // Code and identity must both match, so a product deleted and made again under the same
        // code counts as gone.
        if (!RigaEsiste(m_db, QStringLiteral("TabProdotti"), QStringLiteral("Codice"),
                        righe.cella(r, kColCodice).trimmed(), prodotto)) {
            esito.prodottiCancellati.push_back(r);
            // One change that is not this process's own turns the flag false for good; a product
            // without a positive identity counts as not its own.
            esito.prodottiCancellatiPropri = esito.prodottiCancellatiPropri && prodotto > 0 &&
                                             dao::rigaPropria(m_db, QStringLiteral("TabProdotti"), prodotto);
            continue;
        }
        RecordLetto::Controllo c = righe.letto(r).controlla(m_db);
        if (c.stato == RecordLetto::Stato::Invariato) continue;
        // A deleted row is never the row read, whether or not another stands at its day now.
        if (c.stato == RecordLetto::Stato::Cancellato) {
            esito.sostituite.push_back(r);
            esito.sostituitePropri = esito.sostituitePropri && c.proprio;
            continue;
        }
        esito.proprio = esito.proprio && c.proprio;
        esito.cambiate.emplace_back(r, std::move(c.attuale));
    }
    if (!esito.prodottiCancellati.empty() || !esito.cambiate.empty() || !esito.sostituite.empty())
        return esito;
    try {
        scriviMarcate(righe, giornoCambio, gestite, scritte);
        // Read again inside the transaction so that the next save compares with the rows just
        // written; held in `lette` until the commit, because a failure must leave the sheet's old
        // readings in place.
        for (const auto &[r, prezzo] : scritte)
            lette.emplace_back(r, rigaAlGiorno(righe.cella(r, kColCodice).trimmed(), righe.giorno));
    } catch (const vb::Error &) {
        // The row being written is dropped with the transaction; the recordset must
        // not keep it.
        if (m_indici.editMode() != dao::EditMode::None) m_indici.cancelUpdate();
        throw;
    }
    tx.commit();

    for (const auto &[r, prezzo] : scritte)
        righe.impostaPrezzo(r, prezzo, vb::CStr(prezzo));
    for (auto &[r, letto] : lette)
        righe.impostaLetto(r, std::move(letto));
    // Covers marked rows that were skipped too: in mode 10, if rows 2 and 5 are marked and 5 holds
    // 0, only 2 is written but both lose their marks.
    for (const int r : gestite) {
        righe.imposta(r, kColModifica, kVuoto);
        righe.imposta(r, kColAnteriore, kVuoto);
    }
    esito.scritta = !scritte.empty();
    return esito;
}

// Both the checks and the writes of SalvaPrezzi use this test, so the rows written are the rows
// checked. In the securities' mode a 0 is written as well.
bool PrezziIndici::daScrivere(const RigheIndici &righe, int r) const
{
    if (!righe.marcata(r)) return false;
    if (righe.modo == kModoTitoli) return true;
    const std::optional<double> esatto = righe.prezzo(r);
    // The number kept with the row wins over its text, which is parsed only when there is none.
    // Text that is no number raises an error here, during the checks and before any write.
    return (esatto ? *esatto : prezzoDigitato(righe.cella(r, kColValore))) > 0;
}

void PrezziIndici::scriviMarcate(const RigheIndici &righe, long giornoCambio, std::vector<int> &gestite,
                                 std::vector<std::pair<int, double>> &scritte)
{
    // One rate lookup per currency and save: all rows in the same currency are converted at the
    // same rate.
    std::map<QString, double> cambi;
    for (int r = 1; r <= righe.righe(); ++r) {
        if (!righe.marcata(r)) continue;
        gestite.push_back(r);
        if (!daScrivere(righe, r)) continue;
        const std::optional<double> esatto = righe.prezzo(r);
        // In the securities' mode daScrivere does not parse the text, so a bad number first raises
        // here, perhaps after other rows were written; SalvaPrezzi's transaction is then left
        // uncommitted.
        const double prezzo = esatto ? *esatto : prezzoDigitato(righe.cella(r, kColValore));
        const QString moneta = righe.cella(r, kColMoneta);
        auto cambio = cambi.find(moneta);
        if (cambio == cambi.end())
            cambio =
                cambi
                    .emplace(moneta,
                             CalcolaCambioValuta(m_db, moneta, giornoCambio, CambioDi(m_parametri)).valore)
                    .first;
        ScriviIndice(m_indici, righe.cella(r, kColCodice), righe.giorno, moneta, prezzo, cambio->second);
        scritte.emplace_back(r, prezzo);
    }
}

void PrezziIndici::SalvaOrdineIndici(const RigheIndici &righe)
{
    dao::Transaction tx(m_db);
    // The whole order the user arranged, saved at once: an arrangement of the ordering rows, no price.
    const dao::ScritturaDichiarata ordine("SalvaOrdineIndici");
    if (m_indici.index().compare(QStringLiteral("primaria"), Qt::CaseInsensitive) != 0)
        m_indici.setIndex(QStringLiteral("primaria"));
    for (int r = 1; r <= righe.righe(); ++r) {
        // The order row is the product's row at the first day. A product on sheet row 3 gets
        // IndValore 3; one without an order row is passed over and its number stays unused.
        m_indici.seek(QStringLiteral("="), righe.cella(r, kColCodice).trimmed(),
                      static_cast<long long>(vb::kFirstDay));
        if (m_indici.noMatch()) continue;
        m_indici.edit();
        m_indici.setField(QStringLiteral("IndValore"), r);
        m_indici.update();
    }
    tx.commit();
}

// The closing words, that no price was updated, rest on SalvaPrezzi committing only after all its
// rows are written.
QString MessaggioErroreIndici(const vb::Error &errore)
{
    return QStringLiteral("Errore in aggiornamento indici:") + QChar(10) + QString::number(errore.number()) +
           QStringLiteral(": ") + errore.text() + QChar(10) + QStringLiteral("nessun indice aggiornato!");
}

} // namespace nivaro
