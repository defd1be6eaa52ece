/*
 * Moves a mandate and its periodic plan between the form's boxes and lists and the database
 * tables. The load and save functions share one ModuloMandato, whose text boxes are reached by
 * number and whose lists give the chosen item's datum. The kind lists of the plan rows must be
 * filled before CaricaPac chooses in them; a later refill goes through RicaricaTipiPac, which
 * chooses again from the descriptions remembered for each row. Saving settles the mandate's type
 * from the form, checks the chosen codes, then writes the mandate and its plan rows in one
 * transaction.
 */
#include "mandates/engine/ModuloMandato.h"

#include "common/Date.h"
#include "common/SubRoutines.h"
#include "data/CodiciDigitati.h"
#include "data/LettoriCampi.h"
#include "data/RecordLetto.h"
#include "data/TabelleMovimento.h"
#include "platform/dao/Error.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Workspace.h"
#include "platform/vb/Format.h"

namespace nivaro
{

// With no valid choice this gives -1, the datum also used for the blank item of the mandate type
// list, so a test for a negative value covers both.
long long ComboModulo::datoSelezionato() const
{
    if (indice < 0 || indice >= static_cast<int>(voci.size())) return -1;
    return voci[static_cast<std::size_t>(indice)].dato;
}

QString ComboModulo::testoSelezionato() const
{
    if (indice < 0 || indice >= static_cast<int>(voci.size())) return {};
    return voci[static_cast<std::size_t>(indice)].testo;
}

int ComboModulo::trovaDato(long long dato) const
{
    for (std::size_t i = 0; i < voci.size(); ++i)
        if (voci[i].dato == dato) return static_cast<int>(i);
    return -1;
}

// An index out of range leaves the earlier choice in place. The test is made on the wide type,
// before narrowing, so a large stored number cannot wrap into a valid index.
bool ComboModulo::seleziona(long long i)
{
    if (i < 0 || i >= static_cast<long long>(voci.size())) return false;
    indice = static_cast<int>(i);
    return true;
}

ModuloMandato::ModuloMandato()
{
    // Each item's datum is its position, and the save stores the position chosen in periodo, stato
    // and pac: "mesi" is written as 2. Moving or inserting an item changes what the stored rows
    // mean.
    auto riempi = [](ComboModulo &c, std::initializer_list<const char *> voci) {
        long long i = 0;
        for (const char *v : voci)
            c.aggiungi(QString::fromUtf8(v), i++);
        c.indice = 0;
    };
    riempi(periodo, {" ", "giorni", "mesi", "anni"});
    riempi(stato, {" ", "Rata in Scad.", "Rata Scaduta", "Non Liquidata", "Rata pagata", "Liquidata"});
    for (ComboModulo &c : pac)
        riempi(c, {" ", "giorni", "mesi", "anno"});
}

double NumeroCasella(const QString &testo)
{
    return TestoInDouble(vb::Variant(testo));
}

namespace
{

std::int32_t DataTripla(const ModuloMandato &m, int giorno)
{
    // The index is that of the day box; month and year are the two after it, so 5 reads boxes 5, 6
    // and 7. The plan check takes a result above 0 as a valid date.
    return GiornoDaTripla(m.txt(giorno), m.txt(giorno + 1), m.txt(giorno + 2));
}

// Amount, interval, unit and a valid start date: the row makes the mandate a periodic plan.
bool RigaPacCompleta(const ModuloMandato &m, int r)
{
    return NumeroCasella(m.txt(ModuloMandato::casellaImporto(r))) > 0 &&
           NumeroCasella(m.txt(ModuloMandato::casellaPeriodo(r))) > 0 &&
           m.pac[static_cast<std::size_t>(r)].indice > 0 &&
           DataTripla(m, ModuloMandato::casellaGiorno(r)) > 0;
}

// The first type item of the kind, else the blank item.
void SelezionaTipoMandato(ComboModulo &tipi, long long tipo)
{
    // When the list has no blank item either, the index becomes -1. In both cases the selected
    // datum is then -1, and SalvaMandato refuses the save.
    int i = tipi.trovaDato(tipo);
    if (i < 0) i = tipi.trovaDato(-1);
    tipi.indice = i;
}

void ScriviPiano(const ModuloMandato &m, const dao::Database &dati, const QString &codice)
{
    dao::Recordset rs = dati.openRecordset(QStringLiteral("MandatiPac"), dao::RecordsetType::Table);
    // seek searches the current index, so it has to be set first; the key is the mandate code and
    // the row number.
    rs.setIndex(QStringLiteral("primaria"));
    for (int r = 0; r < ModuloMandato::kRighePac; ++r) {
        const long long tipo = m.tipoPac[static_cast<std::size_t>(r)].datoSelezionato();
        rs.seek(QStringLiteral("="), codice, dao::Value(r));
        // The blank kind is 0 and no choice is -1: either one deletes the stored row, whatever the
        // other boxes of that row hold. An incomplete row with a kind is still written.
        if (tipo < 1) {
            if (!rs.noMatch()) rs.remove();
            continue;
        }
        if (rs.noMatch()) {
            rs.addNew();
            rs.setField(QStringLiteral("PacMandato"), codice);
            rs.setField(QStringLiteral("PacIndice"), dao::Value(r));
        } else {
            rs.edit();
        }
        rs.setField(QStringLiteral("PacTipo"), dao::Value(tipo));
        rs.setField(QStringLiteral("PacRata"), NumeroCasella(m.txt(ModuloMandato::casellaImporto(r))));
        rs.setField(QStringLiteral("PacPeriodo"), NumeroCasella(m.txt(ModuloMandato::casellaPeriodo(r))));
        rs.setField(QStringLiteral("PacTipoPer"), dao::Value(m.pac[static_cast<std::size_t>(r)].indice));
        rs.setField(QStringLiteral("PacData"), dao::Value(DataTripla(m, ModuloMandato::casellaGiorno(r))));
        rs.update();
    }
    rs.close();
}

// The identity of the row written.
long long ScriviMandato(const ModuloMandato &m, const dao::Database &dati, const QString &codice)
{
    dao::Recordset rs = dati.openRecordset(QStringLiteral("Mandati"), dao::RecordsetType::Table);
    rs.setIndex(QStringLiteral("primaria"));
    rs.seek(QStringLiteral("="), codice);
    if (rs.noMatch()) {
        rs.addNew();
        rs.setField(QStringLiteral("ManMandato"), codice);
    } else {
        rs.edit();
    }
    const long long tipo = m.tipoMand.datoSelezionato();
    const bool piano = tipo == ModuloMandato::kTipoPac;
    auto testo = [&](const char *campo, const QString &v) { rs.setField(QLatin1String(campo), v); };
    auto numero = [&](const char *campo, int casella) {
        rs.setField(QLatin1String(campo), NumeroCasella(m.txt(casella)));
    };
    auto data = [&](const char *campo, int giorno) {
        rs.setField(QLatin1String(campo), dao::Value(DataTripla(m, giorno)));
    };
    const QString si = QStringLiteral("S"), no = QStringLiteral(" ");
    testo("ManProdotto", m.txt(1).trimmed());
    testo("ManChiuso", m.chiuso ? si : no);
    testo("ManPiano", QStringLiteral("00"));
    testo("ManTipo", QString::number(tipo));
    data("ManRata", 16);
    numero("ManRataImp", 19);
    // Val reads the number at the start of the text and stops at the first character that cannot
    // belong to it: "12 x" gives 12.
    rs.setField(QStringLiteral("ManPeriodo"), vb::Val(m.txt(9)));
    rs.setField(QStringLiteral("ManTipoPeriodo"), dao::Value(m.periodo.indice));
    rs.setField(QStringLiteral("ManStato"), dao::Value(m.stato.indice));
    testo("ManISIN", m.txt(4).trimmed());
    data("ManEmissioneDat", 5);
    numero("ManEmissioneImp", 8);
    data("ManAcquistoDat", 10);
    numero("ManAcquistoImp", 13);
    numero("ManCedola", 14);
    numero("ManCommissioni", 20);
    numero("ManTassazione", 15);
    data("ManScadenza", 21);
    numero("ManScadenzaImp", 24);
    testo("ManContraente", m.txt(25));
    testo("ManAssicurato", m.txt(27));
    testo("ManSito", m.txt(29));
    // A periodic plan keeps its product kind and notes in the plan panel's own boxes.
    testo("ManUId", m.txt(piano ? 83 : 30));
    testo("ManPassWd", ValoreTesto(vb::Variant(m.txt(31))));
    testo("ManPercorso", ValoreTesto(vb::Variant(m.percorso.testoSelezionato())));
    testo("ManNote", m.txt(piano ? 84 : 32));
    testo("ManDAS", m.das ? si : no);
    // The first letter of the chosen item's text, which the mandate search compares with its type
    // filter.
    testo("ManMappa", m.tipoMand.testoSelezionato().left(1));
    rs.update();
    const long long identita = rs.lastModified();
    rs.close();
    return identita;
}

} // namespace

EsitoSalvaMandato SalvaMandato(ModuloMandato &m, const dao::Database &dati)
{
    EsitoSalvaMandato e;
    const QString codice = m.mandato.trimmed();

    // The type follows the boxes alone, so it is settled before anything is written.
    bool piano = false;
    // A row counts only with both a kind and all its boxes complete; one such row is enough to
    // make the whole mandate a plan, whatever type was chosen.
    for (int r = 0; r < ModuloMandato::kRighePac; ++r)
        if (m.tipoPac[static_cast<std::size_t>(r)].datoSelezionato() >= 1 && RigaPacCompleta(m, r))
            piano = true;
    if (piano) SelezionaTipoMandato(m.tipoMand, ModuloMandato::kTipoPac);
    // Comes second, so it wins when both conditions hold. The choice is changed in the form itself
    // and stays changed if the save then fails.
    if (m.creaCedoleVisibile) SelezionaTipoMandato(m.tipoMand, ModuloMandato::kTipoTitolo);
    // The blank item is no type: no list, layout or valuation would read the mandate.
    if (m.tipoMand.datoSelezionato() < 0) {
        e.stato = EsitoSalvaMandato::Stato::TipoMancante;
        e.messaggio = QStringLiteral("Indicare il tipo del mandato");
        return e;
    }

    try {
        // Within the caller's transaction a savepoint: a failure leaves no half-written mandate even
        // for a caller that forgets to roll back.
        dao::Transaction t(dati);
        // A mandate written anew, or given a product it did not have, hangs on that product: one
        // another operator deleted is not named.
        const QString prodotto = m.txt(1).trimmed();
        const auto scritto = dati.firstRow(
            QStringLiteral("SELECT ManProdotto, ManMappa FROM Mandati WHERE ManMandato = ?"), {codice});
        const bool prodottoNuovo =
            !scritto || (*scritto)[0].isNull() ||
            (*scritto)[0].toString().trimmed().compare(prodotto, Qt::CaseInsensitive) != 0;
        // Found when it was looked up: deleted since; else a code that never existed, refused as
        // its box refuses it.
        const bool trovato =
            m.identitaUltimoProdotto > 0 && m.ultimoProdotto.compare(prodotto, Qt::CaseInsensitive) == 0;
        // The type likewise, when the mandate takes one it did not hold: one it holds stays, even
        // if its type was deleted since.
        const QString tipo = m.tipoMand.testoSelezionato().left(1).trimmed();
        const bool tipoNuovo = !scritto || (*scritto)[1].isNull() ||
                               (*scritto)[1].toString().trimmed().compare(tipo, Qt::CaseInsensitive) != 0;
        // The order matters: product at 0, type at 1, then plan row r at 2 + r, and the position
        // of a missing code is turned back into a state by it. A product or type that has not
        // changed goes in as an empty text.
        std::vector<CodiceDaControllare> codici = {
            {"Mandati.ManProdotto", dao::Value(prodottoNuovo ? prodotto : QString()), dao::Value::null(),
             trovato ? m.identitaUltimoProdotto : 0},
            {"Mandati.ManMappa", dao::Value(tipoNuovo ? tipo : QString())},
        };
        // Each plan row's kind, chosen on its list, which another operator may have deleted since
        // (with the plan rows of that kind): one the row held stays.
        for (int r = 0; r < ModuloMandato::kRighePac; ++r) {
            const long long kind = m.tipoPac[static_cast<std::size_t>(r)].datoSelezionato();
            const auto stored = dati.firstRow(
                QStringLiteral("SELECT PacTipo FROM MandatiPac WHERE PacMandato = ? AND PacIndice = ?"),
                {codice, dao::Value(r)});
            codici.push_back({"MandatiPac.PacTipo", kind >= 1 ? dao::Value(kind) : dao::Value(),
                              stored ? (*stored)[0] : dao::Value::null()});
        }
        // Only a code not marked as deleted stops the save here. A deleted product goes on to the
        // check below, which names it in its own message.
        if (const auto assente = CodiceMancante(dati, codici); assente && !assente->cancellato) {
            e.stato = assente->posizione == 1   ? EsitoSalvaMandato::Stato::TipoMancante
                      : assente->posizione == 0 ? EsitoSalvaMandato::Stato::ProdottoMancante
                                                : EsitoSalvaMandato::Stato::PrelievoMancante;
            e.messaggio = assente->messaggio;
            return e;
        }
        // Only a product new to the mandate is looked for here, so keeping a product that was
        // deleted since does not trigger this refusal.
        if (!prodotto.isEmpty() && prodottoNuovo &&
            !RigaEsistePerCodice(dati, QStringLiteral("TabProdotti"), QStringLiteral("Codice"), prodotto,
                                 "MandatoProdotto")) {
            e.stato = EsitoSalvaMandato::Stato::Errore;
            e.messaggio = QStringLiteral("IL PRODOTTO ") + prodotto +
                          CancellatoOInesistente(dati, QStringLiteral("TabProdotti"),
                                                 trovato ? m.identitaUltimoProdotto : 0) +
                          QChar(10) + QStringLiteral("MODIFICHE NON SALVATE");
            return e;
        }
        // The mandate before its plan rows, which hang on it.
        e.identita = ScriviMandato(m, dati, codice);
        ScriviPiano(m, dati, codice);
        t.commit();
    } catch (const vb::Error &err) {
        e.stato = EsitoSalvaMandato::Stato::Errore;
        e.messaggio = QStringLiteral("ERRORE NEL SALVATAGGIO DEL MANDATO ") + codice + QChar(10) +
                      QString::number(err.number()) + QStringLiteral(": ") + err.text();
    }
    return e;
}

// Fills the mandate's issue, rate and expiry boxes from the product's row. With Tutto the
// product's values replace what is there; otherwise only boxes that are blank or zero are filled.
void CopiaDatiProdotto(ModuloMandato &m, const dao::Database &dati, const QString &giornoEmissione,
                       CopiaProdotto modo)
{
    // Typed issue data are the mandate's own.
    if (!giornoEmissione.trimmed().isEmpty()) return;
    // The code comes from ultimoProdotto, not from the text now in box 1; when it has no row the
    // form is left as it is.
    const auto riga = dati.firstRow(
        QStringLiteral("SELECT ISIN, Periodo, TipoPeriodo, EmissioneDat, EmissioneImp, Tasso, Tassazione, "
                       "ScadenzaDat, ScadenzaImp FROM TabProdotti WHERE Codice = ?"),
        {m.ultimoProdotto.trimmed()});
    if (!riga) return;
    const std::vector<dao::Value> &v = *riga;
    const bool tutto = modo == CopiaProdotto::Tutto;
    auto testoNumero = [](const dao::Value &x) { return vb::CStr(campi::numero(x)); };
    auto numero = [&](int i, const dao::Value &x) {
        if (tutto || NumeroCasella(m.txt(i)) == 0) m.txt(i) = testoNumero(x);
    };
    // A product without a date leaves the boxes alone even when everything is copied. Only the day
    // box is looked at to tell whether the mandate has its own date, and the three boxes are
    // written together.
    auto tripla = [&](const dao::Value &x, int giorno) {
        const double d = campi::numero(x);
        if (d <= 0) return;
        if (!tutto && !m.txt(giorno).trimmed().isEmpty()) return;
        const vb::Date data(d);
        m.txt(giorno) = TestoGiorno(data);
        m.txt(giorno + 1) = TestoMese(data);
        m.txt(giorno + 2) = TestoAnno(data);
    };
    if (tutto || m.txt(4).trimmed().isEmpty()) m.txt(4) = ValoreTesto(v[0]);
    // The period is its count and its unit: both from the product, or both the mandate's.
    if (tutto || (NumeroCasella(m.txt(9)) == 0 && m.periodo.indice <= 0)) {
        // Without Tutto, a mandate with 6 and a blank unit does not get here and keeps both:
        // taking only the product's unit would join two different periods.
        m.txt(9) = testoNumero(v[1]);
        m.periodo.seleziona(vb::CInt(campi::numero(v[2])));
    }
    // The positions in v follow the SELECT's columns, so a change to that list must be carried
    // over here.
    tripla(v[3], 5);
    numero(8, v[4]);
    numero(14, v[5]);
    numero(15, v[6]);
    tripla(v[7], 21);
    numero(24, v[8]);
}

void CaricaPercorsi(ModuloMandato &m, const dao::Database &dati)
{
    m.percorso.svuota();
    m.percorso.aggiungi(QStringLiteral(" "));
    dao::Recordset rs =
        dati.openRecordset(QStringLiteral("SELECT Codice FROM Percorsi"), dao::RecordsetType::Snapshot);
    for (; !rs.eof(); rs.moveNext())
        m.percorso.aggiungi(campi::testo(rs.field(0)).trimmed());
    rs.close();
}

// Gives each plan row its own copy of the kind list, with the blank item under datum 0, which
// ScriviPiano reads as no kind. The items are built anew, so the choices have to be made again
// afterwards, as RicaricaTipiPac does.
void CaricaTipiPac(ModuloMandato &m, const dao::Database &dati)
{
    for (ComboModulo &c : m.tipoPac) {
        c.svuota();
        c.aggiungi(QStringLiteral(" "), 0);
    }
    dao::Recordset rs = dati.openRecordset(QStringLiteral("SELECT Codice, Descrizione FROM TabTipiPac"),
                                           dao::RecordsetType::Snapshot);
    for (; !rs.eof(); rs.moveNext()) {
        const long long codice = rs.field(0).toLong();
        const QString descrizione = campi::testo(rs.field(1)).trimmed();
        for (ComboModulo &c : m.tipoPac)
            c.aggiungi(descrizione, codice);
    }
    rs.close();
    // A stored kind the table lacks stays in its row, so that the save keeps it.
    for (int r = 0; r < ModuloMandato::kRighePac; ++r) {
        ComboModulo &c = m.tipoPac[static_cast<std::size_t>(r)];
        const long long orfano = m.tipoPacSenzaTabella[static_cast<std::size_t>(r)];
        // With a stored kind 7 missing from the table, the row gets an item "7" with datum 7.
        // Without it nothing could be chosen, the datum would be -1, and the next save would
        // delete the plan row.
        if (orfano != 0 && c.trovaDato(orfano) < 0) c.aggiungi(QString::number(orfano), orfano);
    }
}

// Chooses by description, not by code, trimmed on both sides; the first equal item is taken, and
// without one the index stays -1. An r outside the panel makes at() throw.
void SelezionaTipoPac(ModuloMandato &m, int r, const QString &descrizione)
{
    ComboModulo &c = m.tipoPac.at(static_cast<std::size_t>(r));
    const QString cercata = descrizione.trimmed();
    c.indice = -1;
    for (std::size_t i = 0; i < c.voci.size(); ++i)
        if (c.voci[i].testo.trimmed() == cercata) {
            c.indice = static_cast<int>(i);
            break;
        }
    // Remembered even when nothing matched, so that a refill of the lists can find the item later.
    m.tipoPacRicordato[static_cast<std::size_t>(r)] = descrizione;
}

// Each row's choice is put back from tipoPacRicordato, not from the list's index, so the
// remembered text must be current before the call.
void RicaricaTipiPac(ModuloMandato &m, const dao::Database &dati)
{
    CaricaTipiPac(m, dati);
    for (int r = 0; r < ModuloMandato::kRighePac; ++r) {
        const auto i = static_cast<std::size_t>(r);
        const long long orfano = m.tipoPacSenzaTabella[i];
        // A kind the editor has just described is now the table's: its row takes its description.
        if (orfano != 0) {
            const int voce = m.tipoPac[i].trovaDato(orfano);
            const QString codice = QString::number(orfano);
            // CaricaTipiPac gives a kind still missing from the table its number as text, so a
            // different text comes from the table. Kind 7 shown as "7" keeps its mark; shown with
            // a description, it loses it.
            if (voce >= 0 && m.tipoPac[i].voci[static_cast<std::size_t>(voce)].testo != codice) {
                m.tipoPacSenzaTabella[i] = 0;
                if (m.tipoPacRicordato[i] == codice)
                    m.tipoPacRicordato[i] = m.tipoPac[i].voci[static_cast<std::size_t>(voce)].testo;
            }
        }
        SelezionaTipoPac(m, r, m.tipoPacRicordato[i]);
    }
}

// Puts each stored plan row in the panel row given by PacIndice, not by reading order. The kind
// lists have to be filled before, since the choice is made by looking for the description in them.
void CaricaPac(ModuloMandato &m, const dao::Database &dati)
{
    for (ComboModulo &c : m.tipoPac)
        c.indice = 0;
    m.tipoPacSenzaTabella.fill(0);
    dao::Recordset rs = dati.openRecordset(
        QStringLiteral("SELECT MandatiPac.*, TabTipiPac.Descrizione FROM MandatiPac LEFT JOIN TabTipiPac "
                       "ON MandatiPac.PacTipo = TabTipiPac.Codice WHERE MandatiPac.PacMandato = ? "
                       "ORDER BY MandatiPac.PacIndice"),
        dao::RecordsetType::Snapshot, {m.mandato.trimmed()});
    for (; !rs.eof(); rs.moveNext()) {
        const long long r = vb::CLng(campi::numero(rs.field(QStringLiteral("PacIndice"))));
        if (r < 0 || r >= ModuloMandato::kRighePac) continue; // no row of the panel holds it
        const auto i = static_cast<std::size_t>(r);
        const int riga = static_cast<int>(r);
        const dao::Value descrizione = rs.field(QStringLiteral("Descrizione"));
        const long long tipo = vb::CLng(campi::numero(rs.field(QStringLiteral("PacTipo"))));
        if (descrizione.isNull() && tipo >= 1) {
            // A kind TabTipiPac does not describe: shown by its code, and saved back with it.
            m.tipoPacSenzaTabella[i] = tipo;
            if (m.tipoPac[i].trovaDato(tipo) < 0) m.tipoPac[i].aggiungi(QString::number(tipo), tipo);
            SelezionaTipoPac(m, riga, QString::number(tipo));
        } else {
            SelezionaTipoPac(m, riga, campi::testo(descrizione));
        }
        m.txt(ModuloMandato::casellaImporto(riga)) =
            vb::CStr(campi::numero(rs.field(QStringLiteral("PacRata"))));
        m.txt(ModuloMandato::casellaPeriodo(riga)) =
            vb::CStr(campi::numero(rs.field(QStringLiteral("PacPeriodo"))));
        m.pac[i].seleziona(vb::CInt(campi::numero(rs.field(QStringLiteral("PacTipoPer")))));
        const double data = campi::numero(rs.field(QStringLiteral("PacData")));
        const int g = ModuloMandato::casellaGiorno(riga);
        // A date of 0 stands for none and puts a blank in the three boxes, instead of 30/12/1899,
        // the day that 0 is among VB dates.
        if (data != 0) {
            const vb::Date d(data);
            m.txt(g) = TestoGiorno(d);
            m.txt(g + 1) = TestoMese(d);
            m.txt(g + 2) = TestoAnno(d);
        } else {
            m.txt(g) = m.txt(g + 1) = m.txt(g + 2) = QStringLiteral(" ");
        }
    }
    rs.close();
}

int ContaCointestatari(const dao::Database &dati, const QString &mandato)
{
    const auto riga = dati.firstRow(QStringLiteral("SELECT COUNT(*) FROM Cointestatari WHERE CoMandato = ?"),
                                    {mandato.trimmed()});
    return riga ? static_cast<int>((*riga)[0].toLong()) : 0;
}

// Gives 1 or 0, not a count: LIMIT 1 ends the search at the first movement.
int EsistonoMovimenti(const dao::Database &dati, const QString &tabMovimenti, const QString &mandato)
{
    // The table name becomes part of the SQL text, since a placeholder can only stand for a value;
    // it goes through TabellaMovimentiAmmessa first.
    const QString t = TabellaMovimentiAmmessa(tabMovimenti);
    const auto riga = dati.firstRow(QStringLiteral("SELECT 1 FROM %1 WHERE MovMandato = ? LIMIT 1").arg(t),
                                    {mandato.trimmed()});
    return riga ? 1 : 0;
}

} // namespace nivaro
