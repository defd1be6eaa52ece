#include "products/engine/ScritturaProdotti.h"

#include "common/SubRoutines.h"
#include "data/CodiciDigitati.h"
#include "data/LettoriCampi.h"
#include "data/RigheGruppo.h"
#include "data/ScritturaIndici.h"
#include "platform/dao/Guardia.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/ScrittureProprie.h"
#include "platform/dao/Workspace.h"

#include <QStringList>

namespace nivaro
{

namespace
{

constexpr int kPrimaRigaDuplicati = 201;
constexpr int kSogliaDuplicati = 200;
constexpr int kUltimaRiga = 255; // Riga is a byte

void scriviCampi(dao::Recordset &rs, const Prodotto &p, const QString &codice, const QString &moneta)
{
    rs.setField(QStringLiteral("Codice"), codice);
    rs.setField(QStringLiteral("Descrizione"), p.descrizione);
    rs.setField(QStringLiteral("Finanziaria"), p.finanziaria);
    rs.setField(QStringLiteral("Categoria"), p.categoria);
    rs.setField(QStringLiteral("Gruppo"), GruppoDaVoce(p.gruppo));
    rs.setField(QStringLiteral("Moneta"), moneta);
    rs.setField(QStringLiteral("ISIN"), p.isin);
    rs.setField(QStringLiteral("Periodo"), p.periodo);
    rs.setField(QStringLiteral("TipoPeriodo"), p.tipoPeriodo);
    rs.setField(QStringLiteral("AcqInvEff"), p.acqInvEff);
    rs.setField(QStringLiteral("BuoniCattivi"), p.buoniCattivi);
    rs.setField(QStringLiteral("NoIndici"), p.noIndici);
    rs.setField(QStringLiteral("EmissioneDat"), static_cast<long long>(p.emissioneDat));
    rs.setField(QStringLiteral("EmissioneImp"), p.emissioneImp);
    rs.setField(QStringLiteral("AcquistoDat"), static_cast<long long>(p.acquistoDat));
    rs.setField(QStringLiteral("AcquistoImp"), p.acquistoImp);
    rs.setField(QStringLiteral("ScadenzaDat"), static_cast<long long>(p.scadenzaDat));
    rs.setField(QStringLiteral("ScadenzaImp"), p.scadenzaImp);
    rs.setField(QStringLiteral("Tasso"), p.tasso);
    rs.setField(QStringLiteral("Tassazione"), p.tassazione);
    rs.setField(QStringLiteral("Perc1"), p.perc1);
    rs.setField(QStringLiteral("Perc2"), p.perc2);
    rs.setField(QStringLiteral("PercSpese"), static_cast<double>(p.percSpese));
    rs.setField(QStringLiteral("Perc3"), p.perc3);
    rs.setField(QStringLiteral("Perc4"), p.perc4);
}

} // namespace

QString Collocazione::messaggio() const
{
    switch (esito) {
    case Esito::RigheFinite:
        return QStringLiteral("PRODOTTO NON COLLOCATO NEL PROSPETTO DI ESPORTAZIONE: RIGHE ESAURITE");
    case Esito::CodiceLungo:
        return QStringLiteral("PRODOTTO NON COLLOCATO NEL PROSPETTO DI ESPORTAZIONE: CODICE TROPPO LUNGO");
    case Esito::Aggiunta:
    case Esito::GiaCollocata:
        break;
    }
    return QString();
}

Collocazione AggiungiProdExpo(const dao::Database &dati, const QString &codice)
{
    Collocazione c;
    const QString nuovo = codice.trimmed();
    if (dati.firstRow(QStringLiteral("SELECT Riga FROM TabProdExpo WHERE Riga > 0 AND Trim(Codice) = ?"),
                      {nuovo}))
        return c;
    dao::Recordset rs = dati.openRecordset(QStringLiteral("TabProdExpo"), dao::RecordsetType::Table);
    if (nuovo.size() > rs.fieldInfo(QStringLiteral("Codice")).size) {
        c.esito = Collocazione::Esito::CodiceLungo;
        return c;
    }
    const auto massima = dati.firstRow(QStringLiteral("SELECT Max(Riga) FROM TabProdExpo WHERE Riga > 0"));
    const double alta = massima ? campi::numero((*massima)[0]) : 0;
    const long long riga = alta < kSogliaDuplicati ? kPrimaRigaDuplicati : static_cast<long long>(alta) + 1;
    if (riga > kUltimaRiga) {
        c.esito = Collocazione::Esito::RigheFinite;
        return c;
    }
    rs.addNew();
    rs.setField(QStringLiteral("Riga"), riga);
    rs.setField(QStringLiteral("Codice"), nuovo);
    rs.setField(QStringLiteral("Colonna"), 0);
    rs.update();
    rs.close();
    c.esito = Collocazione::Esito::Aggiunta;
    c.riga = static_cast<int>(riga);
    return c;
}

namespace
{

using RigheRipartizione = std::vector<std::pair<dao::Value, dao::Value>>;

// Writes split rows (category, percentage) under the product just stored; a row left under the
// code for a category takes the new percentage. Rows repeating a category are refused, not merged:
// the split stored is the one shown. `sostituisce`: `righe` is the whole split shown, written over a
// product the screen did not read, so its rows under the code go first.
int scriviRipartizione(const dao::Database &dati, const QString &codice, const RigheRipartizione &righe,
                       bool sostituisce = false)
{
    CategorieUniche(righe);
    // Split rows left under the new code belong to no product (the save has just added it, or the
    // user has just chosen to write over the one met there): nobody else can be editing them.
    const dao::ScritturaDichiarata nuovaRipartizione("CopiaRipartizione");
    if (sostituisce)
        dati.execute(QStringLiteral("DELETE FROM TabMultiPartner WHERE MpProdotto = ?"), {codice}, true);
    if (righe.empty()) return 0;
    dao::Recordset tabella = dati.openRecordset(QStringLiteral("TabMultiPartner"), dao::RecordsetType::Table);
    tabella.setIndex(QStringLiteral("primaria"));
    int scritte = 0;
    for (const auto &[categoria, percentuale] : righe) {
        tabella.seek(QStringLiteral("="), codice, categoria);
        if (tabella.noMatch()) {
            tabella.addNew();
            tabella.setField(QStringLiteral("MpProdotto"), codice);
            tabella.setField(QStringLiteral("MpCategoria"), categoria);
        } else {
            tabella.edit();
        }
        tabella.setField(QStringLiteral("MpPercentuale"), percentuale);
        tabella.update();
        ++scritte;
    }
    tabella.close();
    return scritte;
}

} // namespace

void CategorieUniche(const RigheRipartizione &righe)
{
    // The key's text comparison ignores the case of letters only.
    QStringList viste;
    for (const auto &riga : righe) {
        const QString categoria = riga.first.toString();
        if (viste.contains(categoria, Qt::CaseInsensitive))
            throw dao::duplicateKey(
                QStringLiteral("TabMultiPartner.MpProdotto, TabMultiPartner.MpCategoria"));
        viste << categoria;
    }
}

int CopiaRipartizione(const dao::Database &dati, const QString &da, const QString &a)
{
    dao::Recordset origine = dati.openRecordset(
        QStringLiteral("SELECT MpCategoria, MpPercentuale FROM TabMultiPartner WHERE MpProdotto = ?"),
        dao::RecordsetType::Snapshot, {da.trimmed()});
    RigheRipartizione righe;
    for (; !origine.eof(); origine.moveNext())
        righe.emplace_back(origine.field(0), origine.field(1));
    origine.close();
    return scriviRipartizione(dati, a.trimmed(), righe);
}

QString CodiceProdottoNuovo(const QString &codice)
{
    return ZeriSinistra(vb::Variant(codice.trimmed()), 4);
}

EsitoSalvataggioProdotto SalvaProdotto(const dao::Database &dati, dao::Recordset &indici,
                                       const Prodotto &prodotto, const ParametriProgramma &parametri,
                                       const OpzioniSalvataggio &opzioni)
{
    EsitoSalvataggioProdotto e;
    if (prodotto.categoria.trimmed().isEmpty()) {
        e.rifiuto = QStringLiteral("INDICARE LA CATEGORIA DI APPARTENENZA");
        return e;
    }
    QString codice = prodotto.codice.trimmed();
    const QString moneta = MonetaDaTesto(prodotto.moneta, parametri);

    dao::Transaction tx(dati);
    const RecordLetto::Controllo controllo = opzioni.letto.controlla(dati);
    if (controllo.stato != RecordLetto::Stato::Invariato) {
        e.conflitto = controllo.stato;
        e.attuale = controllo.attuale;
        e.proprio = controllo.proprio;
        return e;
    }
    // The category and the currency as they are stored, which another operator may have deleted
    // since the boxes were checked (those the product held when read stay); the euro code is taken
    // without looking, as its box takes it.
    if (const auto assente = CodiceMancante(
            dati, {{"TabProdotti.Categoria", dao::Value(prodotto.categoria.trimmed()),
                    opzioni.letto.valore(QStringLiteral("Categoria"))},
                   {"TabProdotti.Moneta",
                    dao::Value(moneta.trimmed() == parametri.codEuro ? QString() : moneta.trimmed()),
                    opzioni.letto.valore(QStringLiteral("Moneta"))}})) {
        e.rifiuto = assente->messaggio;
        return e;
    }
    // So are the categories of the split the detail holds for a product not stored before.
    for (const auto &riga : opzioni.ripartizione)
        if (const auto assente = CodiceMancante(dati, {{"TabMultiPartner.MpCategoria", riga.first}})) {
            e.rifiuto = assente->messaggio;
            return e;
        }
    dao::Recordset rs = dati.openRecordset(QStringLiteral("TabProdotti"), dao::RecordsetType::Table);
    rs.setIndex(QStringLiteral("primaria"));
    rs.seek(QStringLiteral("="), codice);
    if (rs.noMatch() && CodiceProdottoNuovo(codice) != codice) {
        // A short numeric code already stored in full is that product; otherwise it is stored in full.
        codice = CodiceProdottoNuovo(codice);
        rs.seek(QStringLiteral("="), codice);
    }
    if (!rs.noMatch() && !opzioni.duplicatoDa.trimmed().isEmpty()) {
        e.rifiuto = QStringLiteral("NUOVO CODICE GIA' ESISTENTE");
        return e;
    }
    e.nuovo = rs.noMatch();
    if (!e.nuovo && !opzioni.letto.letto()) {
        // The detail showed no such product (another operator stored this code meanwhile): written over
        // only once the user, shown that it is there, says so.
        rs.close();
        e.conflitto = RecordLetto::Stato::Cambiato;
        e.attuale =
            RecordLetto::leggi(dati, QStringLiteral("TabProdotti"), {QStringLiteral("Codice")}, {codice});
        e.proprio = dao::rigaPropria(dati, QStringLiteral("TabProdotti"), e.attuale.identita());
        return e;
    }
    const QString gruppoPrima = e.nuovo ? QString() : campi::testo(rs.field(QStringLiteral("Gruppo")));
    if (e.nuovo)
        rs.addNew();
    else
        rs.edit();
    scriviCampi(rs, prodotto, codice, moneta);
    rs.update();
    rs.close();
    // A new product or a duplicate written over one stored meanwhile keeps only the split shown.
    scriviRipartizione(dati, codice, opzioni.ripartizione, opzioni.ripartizioneIntera && !e.nuovo);
    // The last product off a group already deleted takes its colour and limits along.
    LiberaRigheGruppo(dati, gruppoPrima);

    if (!opzioni.duplicatoDa.trimmed().isEmpty()) {
        if (opzioni.copiaRipartizione) e.righeCopiate = CopiaRipartizione(dati, opzioni.duplicatoDa, codice);
        if (opzioni.collocazione) e.collocazione = AggiungiProdExpo(dati, codice);
    }
    if (prodotto.noIndici == static_cast<int>(GestioneIndici::Si)) {
        e.rigaOrdine = CreaRigaOrdine(indici, codice, moneta);
        AllineaMonetaIndici(dati, codice, moneta);
    }
    tx.commit();
    return e;
}

ContoMandati ContaCancellazioneProdotto(const dao::Database &dati, const QString &codice)
{
    return ContaMandati(dati, SceltaMandati::prodotto(codice));
}

namespace
{

bool stessoConto(const ContoMandati &a, const ContoMandati &b)
{
    return a.mandati == b.mandati && a.movimenti == b.movimenti && a.elenco == b.elenco;
}

} // namespace

EsitoCancellazione CancellaProdotto(const dao::Database &dati, dao::Recordset &indici, const QString &codice,
                                    const std::optional<ContoMandati> &contati, long long identita)
{
    EsitoCancellazione e;
    const QString c = codice.trimmed();
    dao::Transaction tx(dati);
    const auto riga =
        dati.firstRow(QStringLiteral("SELECT NoIndici, dao_riga_letta('TabProdotti', rowid), "
                                     "Gruppo FROM TabProdotti WHERE Codice = ? AND (? = 0 OR rowid = ?)"),
                      {c, dao::Value(identita), dao::Value(identita)});
    if (!riga) return e;
    e.trovato = true;
    const bool conIndici = campi::numero((*riga)[0]) == static_cast<int>(GestioneIndici::Si);
    if (contati) {
        // A mandate or a movement another operator added, removed or moved to another product since
        // the question: the user agreed to lose other ones.
        const ContoMandati ora = ContaCancellazioneProdotto(dati, c);
        if (!stessoConto(ora, *contati)) {
            e.cambiato = true;
            e.mandati = ora;
            return e;
        }
    }
    {
        // Everything under the product goes with it, as counted again just above.
        const dao::ScritturaDichiarata sottoProdotto("CancellaProdotto");
        e.mandati = CancellaMandati(dati, SceltaMandati::prodotto(c));
        e.righeRipartizione =
            dati.execute(QStringLiteral("DELETE FROM TabMultiPartner WHERE MpProdotto = ?"), {c}, true);
        // Its default limits and its place in the balance export: P1 made again starts without them.
        dati.execute(QStringLiteral("DELETE FROM Performance WHERE PfCodice = ?"), {c}, true);
        dati.execute(QStringLiteral("DELETE FROM TabProdExpo WHERE Codice = ?"), {c}, true);
        if (conIndici) e.rigaOrdine = CancellaRigaOrdine(indici, c);
    }
    dati.execute(QStringLiteral("DELETE FROM TabProdotti WHERE Codice = ?"), {c}, true);
    LiberaRigheGruppo(dati, campi::testo((*riga)[2]));
    tx.commit();
    return e;
}

} // namespace nivaro
