/*
 * Works out how much a client, or a whole group, holds in each risk class and writes the result to
 * the BuoniCattivi staging table for the panel and the reports. Movements are copied to MovCliBC,
 * members' movements are appended when a group is wanted, and the units left per mandate are
 * valued and added up by class. From those class amounts come the weights of the three risk groups
 * and the four-level pyramid, repeated over the rows the report needs. Pending visits are recorded
 * once the work transaction has ended, and marking the printed movements is a separate, later step
 * that still reads MovCliBC.
 */
#include "statements/engine/BuoniCattivi.h"

#include "platform/dao/Guardia.h"

#include "common/SubRoutines.h"
#include "data/CambioValuta.h"
#include "data/LettoriCampi.h"
#include "data/TabelleMovimento.h"
#include "data/ValoreIndice.h"
#include "platform/dao/Error.h"
#include "platform/dao/Guardia.h"
#include "platform/dao/Workspace.h"
#include "platform/shell/System.h"
#include "platform/vb/Error.h"
#include "platform/vb/Format.h"
#include "platform/vb/Numbers.h"
#include "reports/engine/FileReport.h"
#include "situation/engine/MotoreSituazione.h"
#include "statements/engine/MovimentiLavoro.h"
#include "valuation/RateoCedola.h"
#include "valuation/SaldoCliente.h"

#include <cmath>
#include <optional>
#include <vector>

namespace nivaro
{

namespace
{

const QString kTitoloErrore = QStringLiteral(" -ERRORE");

double arrotonda(double valore, int decimali)
{
    return vb::FormatRound(valore, decimali);
}

// Blank text counts as class 0.
int cifraClasse(const QString &testo)
{
    return vb::ValOrZero<int>(testo.trimmed());
}

// Class numbers come from table data and are used as array indexes, so one outside 0 to 9 must
// stop here before it reaches the array.
void controllaClasse(int classe)
{
    if (classe < 0 || classe > 9) throw vb::RuntimeError{9, QStringLiteral("Subscript out of range")};
}

// The lookups on the operational database when the caller gave none.
ValutazioneClassi Valutazione(const RichiestaBuoniCattivi &r, std::int32_t dataFine,
                              std::optional<dao::Recordset> &indici)
{
    return ValutazioneDati(r.dati, dataFine, r.parametri, r.indice, r.cambio, indici);
}

// A member's movements, opening positions and later movements appended to MovCliBC; "" when done,
// else the message of the step that failed.
QString AggiungiMembro(const RichiestaBuoniCattivi &r, const StatoSituazione &sit, std::int32_t membro)
{
    // Taken before any row is added: it is the boundary that lets ScartaSaldiDoppi tell this
    // member's new rows from those gathered earlier.
    const long long ultimoPrima = UltimoCodiceLavoro(r.work, QStringLiteral("MovCliBC"));
    RichiestaMovimentiLavoro m;
    m.dati = r.dati;
    m.work = r.work;
    m.tabella = QStringLiteral("MovCliBC");
    m.tabMovimenti = r.tabMovimenti;
    m.cliente = membro;
    m.marriage = sit.marriage;
    // Movements start from the copy's own start date, whereas the opening positions further down
    // use the situation's period.
    m.dal = r.dataInizioCopia;
    m.al = sit.mDataAl;
    m.tipoEC = r.tipoEC;
    // Rows are appended. Emptying the table here would lose the client's copy and the members
    // already added.
    m.svuota = false;
    m.saldiIniziali = true;
    m.saldiDal = sit.mDataDal;
    m.saldiAl = sit.mDataAl;
    m.tipoEstrattoSaldi = r.tipoEC;
    m.saldiIniOggi = sit.saldiIniOggi;
    m.oggi = r.oggi;
    m.parametri = r.parametri;
    const EsitoMovimentiLavoro e = CreaMovimentiLavoro(m);
    if (!e.riuscito()) return e.messaggio;
    // A mandate co-held with a member already gathered keeps its first opening position.
    ScartaSaldiDoppi(r.work, QStringLiteral("MovCliBC"), ultimoPrima);

    OpzioniSituazione o;
    o.dati = r.dati;
    o.work = r.work;
    o.tabMovimenti = r.tabMovimenti;
    o.tabMovTemp = QStringLiteral("MovCliBC");
    o.cliente = membro;
    o.dataFine = sit.mDataAl;
    o.marriage = sit.marriage;
    o.tipoEC = r.tipoEC;
    o.oggi = r.oggi;
    o.parametri = r.parametri;
    // Runs last, on the same table and for this member, so the later movements join the ones just
    // created.
    MotoreSituazione(o).AggiungiMovimentiFuturi();
    return QString();
}

// `righe` tells whether any classed movement was read. Units per mandate rebuilt from MovCliBC, valued and
// added up per class.
ImportiClassi Classi(const RichiestaBuoniCattivi &r, const ValutazioneClassi &v, bool &righe)
{
    const QString t = TabellaLavoroAmmessa(QStringLiteral("MovCliBC"));
    // The movement code in the order keeps a movement's holder copies next to each other.
    dao::Cursor rs = r.work.openCursor(
        QStringLiteral(
            "SELECT TabProdotti.Codice, TabProdotti.BuoniCattivi, TabProdotti.Moneta, %1.MovCodice, "
            "%1.MovMandato, %1.MovQuote, TabCausali.Segno, TabCausali.Tipo FROM %1 "
            "INNER JOIN TabCausali ON TabCausali.Codice = %1.MovCausale "
            "INNER JOIN Cointestatari ON Cointestatari.CoMandato = %1.MovMandato "
            "INNER JOIN Mandati ON Mandati.ManMandato = %1.MovMandato "
            "INNER JOIN TabProdotti ON TabProdotti.Codice = Mandati.ManProdotto "
            "INNER JOIN TabCategorie ON TabCategorie.Codice = TabProdotti.Categoria "
            "WHERE TabProdotti.BuoniCattivi > '0' "
            "ORDER BY %1.MovMandato, %1.MovData, %1.MovCodice")
            .arg(t));
    // The rows arrive sorted by mandate, then date, then code. Units are summed while the mandate
    // stays the same, and the sum is valued when the mandate changes.
    ImportiClassi classi{};
    QString mandato, prodotto, moneta;
    int classe = 0;
    double quote = 0;
    std::optional<long long> codicePrima;
    dao::Recordset mandati = r.dati.openRecordset(QStringLiteral("Mandati"), dao::RecordsetType::Table);
    mandati.setIndex(QStringLiteral("primaria"));
    // Works on the variables of the mandate just finished, so it has to be called before they are
    // overwritten by the next row. A closed mandate counts as zero units whatever its movements
    // add up to.
    auto chiudiMandato = [&] {
        if (mandatoChiuso(mandati, mandato)) quote = 0;
        const double importo = ValoreQuote(v, prodotto, moneta, quote);
        RipartisciClasse(v, prodotto, classe, importo, [&](int c, double x) { classi[std::size_t(c)] += x; });
        quote = 0;
    };
    // Must be read before the loop consumes the rows. It stays true even when the amounts come to
    // zero, which the caller treats as a normal result.
    righe = !rs.eof();
    for (; !rs.eof(); rs.moveNext()) {
        const long long codice = static_cast<long long>(campi::numero(rs.field(3)));
        // The join with the holders returns a movement once per holder. With two holders, a
        // movement of 10 units comes back twice and must add 10, not 20, so a repeat of the
        // previous code is skipped.
        if (codicePrima && *codicePrima == codice) continue;
        codicePrima = codice;
        const QString questo = campi::testo(rs.field(4));
        if (!mandato.isEmpty() && mandato != questo) chiudiMandato();
        mandato = questo;
        prodotto = campi::testo(rs.field(0));
        // Just the first character counts as the class; the query has already dropped products
        // whose value is not above '0'.
        classe = cifraClasse(campi::testo(rs.field(1)).left(1));
        moneta = campi::testo(rs.field(2));
        const QString tipo = campi::testo(rs.field(7)).trimmed();
        // Movements whose type is blank or "R" leave the units unchanged, and so does a sign other
        // than plus or minus. For example, +100 and -30 leave 70.
        if (!tipo.isEmpty() && tipo != QLatin1String("R")) {
            const QString segno = campi::testo(rs.field(6));
            const double q = campi::numero(rs.field(5));
            if (segno == QLatin1String("+"))
                quote += q;
            else if (segno == QLatin1String("-"))
                quote -= q;
        }
    }
    // No further row follows the last mandate to trigger its closing, so it is closed here.
    if (!mandato.isEmpty()) chiudiMandato();
    rs.close();
    mandati.close();
    return classi;
}

// Fills the fields common to all rows. The caller has already started a new record and saves it
// afterwards, and ScriviCampiPiramide may overwrite some of these fields in between.
void ScriviRiga(dao::Recordset &t, const RichiestaBuoniCattivi &r, const RigaBuoniCattivi &v,
                const QString &codici, std::int32_t claData, bool totalizza)
{
    const OpzioniBuoniCattivi &o = r.opzioni;
    // Slot 0 has no column, so amounts in class 0 are not written.
    for (int c = 1; c <= 9; ++c)
        t.setField(QStringLiteral("ClaSaldo%1").arg(c), v.classi[std::size_t(c)]);
    t.setField(QStringLiteral("ClaCodici"), codici);
    t.setField(QStringLiteral("ClaNote1"), o.titolo1);
    t.setField(QStringLiteral("ClaNote2"), o.titolo2);
    t.setField(QStringLiteral("ClaNote3"), o.titolo3);
    t.setField(QStringLiteral("ClaNote4"), o.titolo4);
    t.setField(QStringLiteral("ClaNote5"), r.nomeBC5);
    t.setField(QStringLiteral("ClaNote6"), r.nomeBC6);
    // Notes 5 and 6 are taken by the company's own texts, which shifts the options' titles 5 and 6
    // to notes 7 and 8.
    t.setField(QStringLiteral("ClaNote7"), o.titolo5);
    t.setField(QStringLiteral("ClaNote8"), o.titolo6);
    t.setField(QStringLiteral("ClaData"), static_cast<long long>(claData));
    for (int k = 1; k <= 3; ++k) {
        t.setField(QStringLiteral("ClaPeso%1").arg(k), v.pesi[std::size_t(k)]);
        t.setField(QStringLiteral("ClaFlg%1").arg(k), v.lettere[std::size_t(k)]);
    }
    t.setField(QStringLiteral("ClaTotalizzato"), totalizza ? 1 : 0);
    t.setField(QStringLiteral("ClaSaldoFisso"), v.saldoFisso);
    t.setField(QStringLiteral("ClaSaldoVaria"), v.saldoVaria);
    t.setField(QStringLiteral("ClaSaldoTotale"), v.saldoTotale);
    t.setField(QStringLiteral("ClaImporto"), o.importoTotali);
    // The title and the amount go together: if the option is off or the amount is 0, both fields
    // are cleared. VariantiReportBuonCatt uses the same test, so the layout and the data agree.
    const bool saldo04 = o.conSaldo04 && o.saldo04 != 0;
    t.setField(QStringLiteral("Cla04Tit"), saldo04 ? o.titoloSaldo04 : QString());
    t.setField(QStringLiteral("Cla04Imp"), saldo04 ? o.saldo04 : 0.0);
}

} // namespace

std::vector<std::int32_t> MembriGruppo(const dao::Database &dati, std::int32_t gruppo)
{
    std::vector<std::int32_t> membri;
    for (const MembroLetto &m : MembriGruppoLetti(dati, gruppo))
        membri.push_back(m.codice);
    return membri;
}

// The left join keeps a member who has no row in Clienti and gives him row id 0, so he still
// appears in the group.
std::vector<MembroLetto> MembriGruppoLetti(const dao::Database &dati, std::int32_t gruppo)
{
    std::vector<MembroLetto> membri;
    dao::Recordset rs = dati.openRecordset(
        QStringLiteral("SELECT Squadre.Cliente, IFNULL(Clienti.rowid, 0) FROM Squadre LEFT JOIN Clienti ON "
                       "Clienti.CliCodice = Squadre.Cliente WHERE Squadre.Squadra = ?"),
        dao::RecordsetType::Snapshot, {dao::Value(static_cast<long long>(gruppo))});
    for (; !rs.eof(); rs.moveNext())
        membri.push_back({std::int32_t(campi::numero(rs.field(0))), rs.field(1).toLong()});
    rs.close();
    return membri;
}

// Callbacks given by the caller are used as they are; each missing one is replaced by a lookup on
// `dati`.
ValutazioneClassi ValutazioneDati(const dao::Database &dati, std::int32_t dataFine,
                                  const ParametriProgramma &parametri, const FunzioneIndice &indice,
                                  const FunzioneCambio &cambio, std::optional<dao::Recordset> &indici)
{
    ValutazioneClassi v;
    v.dati = dati;
    v.dataFine = dataFine;
    v.codEuro = parametri.codEuro;
    v.indice = indice;
    v.cambio = cambio;
    if (!v.indice) {
        // Holds `indici` by reference, so the caller's variable must outlive the returned object.
        // The table is opened at the first lookup and then reused for later ones; the caller
        // closes it.
        v.indice = [dati, decimali = parametri.decimali, &indici](const QString &prodotto,
                                                                  std::int32_t data) {
            if (!indici) {
                indici.emplace(dati.openRecordset(QStringLiteral("Indici"), dao::RecordsetType::Table));
                indici->setIndex(QStringLiteral("primaria"));
            }
            double euro = 0;
            return CalcolaValoreIndice(dati, *indici, prodotto, data, decimali, euro);
        };
    }
    if (!v.cambio) {
        v.cambio = [dati, regola = CambioDi(parametri)](const QString &moneta, std::int32_t data) {
            return CalcolaCambioValuta(dati, moneta, data, regola).valore;
        };
    }
    return v;
}

// Values units at the end date in euro, rounded to two decimals. For example, 100 units at an
// index of 12.5 make 1250, and with a rate of 1.25 to the euro the result is 1000.
double ValoreQuote(const ValutazioneClassi &v, const QString &prodotto, const QString &moneta, double quote)
{
    // Remainders that round to nothing are treated as no holding: 0.0004 units become 0.000 and
    // are worth 0. Negative units are worth 0 as well.
    if (arrotonda(quote, 3) <= 0) return 0;
    double importo = quote * v.indice(prodotto, v.dataFine);
    if (moneta != v.codEuro) {
        const double cambio = v.cambio(moneta, v.dataFine);
        // A missing rate, 0 or below, leaves the amount unconverted and avoids a division by zero.
        if (cambio > 0) importo /= cambio;
    }
    return arrotonda(importo, 2);
}

// Passes the amount to `aggiungi` under its class. Class 9 marks a product spread over several
// categories: its amount is divided by the percentages in TabMultiPartner, each part going to its
// category's class.
void RipartisciClasse(const ValutazioneClassi &v, const QString &prodotto, int classe, double importo,
                      const std::function<void(int, double)> &aggiungi)
{
    controllaClasse(classe);
    if (classe != 9) {
        aggiungi(classe, importo);
        return;
    }
    dao::Recordset rs = v.dati.openRecordset(
        QStringLiteral("SELECT TabCategorie.BuoniCattivi, TabMultiPartner.MpPercentuale FROM TabCategorie "
                       "INNER JOIN TabMultiPartner ON TabCategorie.Codice = TabMultiPartner.MpCategoria "
                       "WHERE TabMultiPartner.MpProdotto = ?"),
        dao::RecordsetType::Snapshot, {prodotto});
    for (; !rs.eof(); rs.moveNext()) {
        const int c = cifraClasse(campi::testo(rs.field(0)));
        controllaClasse(c);
        const float percentuale = float(campi::numero(rs.field(1)));
        // With an amount of 1000 and a percentage of 60, the category's class receives 600. A
        // product without percentage rows adds nothing, and the parts are not forced to sum to the
        // whole.
        aggiungi(c, arrotonda(double(percentuale) * importo / 100, 3));
    }
    rs.close();
}

// Combines the classes into three groups: fixed (1, 2, 3), variable (4, 5, 6) and pension (7).
// Amounts are kept for the first two even when unticked, but the total and the weights count
// ticked groups alone.
RigaBuoniCattivi RigaGruppiRischio(const ImportiClassi &classi, const OpzioniBuoniCattivi &o)
{
    RigaBuoniCattivi v;
    v.classi = classi;
    v.lettere.fill(QStringLiteral(" "));
    const bool totalizza = o.totalizza && classi[8] != 0;
    // With totalling on and slot 8 filled, slot 8 stands in for class 3. Classes of 100, 200 and
    // 300 with 500 in slot 8 give a fixed balance of 800 in place of 600.
    const double terzo = totalizza ? classi[8] : classi[3];
    v.saldoFisso = classi[1] + classi[2] + terzo;
    v.saldoVaria = classi[4] + classi[5] + classi[6];
    const std::array<bool, 3> spunte{o.obbligazionario, o.azionario, o.previdenziale};
    const std::array<double, 3> importi{v.saldoFisso, v.saldoVaria, classi[7]};
    double totale = 0;
    for (std::size_t g = 0; g < 3; ++g)
        if (spunte[g]) totale += importi[g];
    std::array<double, 3> pesi{};
    if (totale != 0)
        for (std::size_t g = 0; g < 3; ++g)
            if (spunte[g]) pesi[g] = arrotonda(importi[g] * 100 / totale, 2);
    v.saldoTotale = totale;
    if (totale > 0) {
        static const std::array<QString, 3> lettere{QStringLiteral("O"), QStringLiteral("A"),
                                                    QStringLiteral("P")};
        // Ranks the groups by weight, the largest in slot 3 and the smallest in slot 1. Amounts of
        // 600, 300 and 100 give O 60 in slot 3, A 30 in slot 2 and P 10 in slot 1. On equal
        // weights the earlier group is taken first.
        for (int k = 3; k >= 1; --k) {
            const double massimo = Massimo(pesi[0], pesi[1], pesi[2]).toDouble();
            std::size_t g = 0;
            while (g < 2 && pesi[g] != massimo)
                ++g;
            const double peso = pesi[g];
            // A value below any possible percentage marks the group as taken, so that the next
            // pass finds another one, even one weighing 0.
            pesi[g] = -9999999;
            // An unticked group weighs 0 and uses up its turn; its slot keeps the blank letter set
            // at the start.
            if (!spunte[g]) continue;
            v.pesi[std::size_t(k)] = peso;
            v.lettere[std::size_t(k)] = lettere[g];
        }
    }
    return v;
}

// Each stage has its own ending in `fine`, so the caller can tell which one failed. Failures
// before the class calculation return at once, with no visit recorded and the old BuoniCattivi
// rows already gone.
EsitoBuoniCattivi CalcolaBuoniCattivi(const RichiestaBuoniCattivi &richiesta, const StatoSituazione &sit)
{
    EsitoBuoniCattivi e;
    // A working copy, because the options may be changed below while the caller's request stays as
    // it was.
    RichiestaBuoniCattivi r = richiesta;
    const QString titoloErrore = shell::programName().toUpper() + kTitoloErrore;

    try {
        // Committed on its own before the main work begins, so a later rollback leaves these two
        // tables empty instead of bringing back the rows of an earlier run.
        dao::Transaction pulizia(r.work, dao::workOnly);
        r.work.execute(QStringLiteral("DELETE FROM BuoniCattivi"), {}, true);
        r.work.execute(QStringLiteral("DELETE FROM PrtTesta"), {}, true);
        pulizia.commit();
    } catch (const vb::Error &) {
        e.fine = EsitoBuoniCattivi::Fine::Pulizia;
        e.messaggio = QStringLiteral("ERRORE DURANTE LA PULIZIA DELLA TABELLA 'BUONICATTIVI'");
        return e;
    }
    // Without print all three groups are shown, whatever was ticked; spuntaGruppi tells the panel
    // to tick them too.
    if (!r.stampa) {
        e.spuntaGruppi = true;
        r.opzioni.obbligazionario = r.opzioni.azionario = r.opzioni.previdenziale = true;
    }
    if (r.opzioni.importo1 == 0) e.azzeraTotali = true;

    // 0 means the single client. A print takes in the client's whole group, while a plain
    // calculation does so just when the group view is on screen.
    const std::int32_t gruppo = r.stampa || sit.vistaGruppo ? sit.gruppo : 0;
    const std::int32_t cliente = sit.codiceCliente.trimmed().toInt();
    std::vector<MembroLetto> visite;

    dao::Transaction tx(r.work, dao::workOnly);
    try {
        r.work.execute(QStringLiteral("DELETE FROM MovCliBC"), {}, true);
        // The classes are worked out on this copy, so members can be appended without altering the
        // table behind the screen.
        r.work.execute(QStringLiteral("INSERT INTO MovCliBC SELECT * FROM ") +
                           TabellaLavoroAmmessa(r.tabMovTemp),
                       {}, true);
    } catch (const vb::Error &) {
        e.fine = EsitoBuoniCattivi::Fine::Generazione;
        e.messaggio = QStringLiteral("ERRORE DURANTE LA GENERAZIONE DELLA TABELLA 'MOVCLIBC'");
        return e;
    }

    if (gruppo != 0) {
        try {
            for (const MembroLetto &letto : MembriGruppoLetti(r.dati, gruppo)) {
                const std::int32_t membro = letto.codice;
                // The group view's work table already holds every member.
                if (membro != cliente && !sit.vistaGruppo) {
                    const QString errore = AggiungiMembro(r, sit, membro);
                    if (!errore.isEmpty()) {
                        e.fine = EsitoBuoniCattivi::Fine::Membro;
                        e.messaggio = errore;
                        return e;
                    }
                }
                // The client himself is listed too, although his movements were not appended
                // again, so his code and his visit are included with the others.
                visite.push_back(letto);
                e.codici += (e.codici.isEmpty() ? QString() : QStringLiteral(", ")) + QString::number(membro);
            }
        } catch (const vb::Error &err) {
            e.fine = EsitoBuoniCattivi::Fine::Membro;
            e.messaggio = QStringLiteral("ERRORE NELLA GENERAZIONE DEL TRANSITORIO: MovCliBC\n%1: %2")
                              .arg(err.number())
                              .arg(err.text());
            return e;
        }
    } else {
        e.codici = QString::number(cliente);
        // Row id 0 because Clienti is not read on this path.
        visite.push_back({cliente, 0});
    }

    // Declared outside the try so that the index table outlives the valuation that refers to it
    // and can be closed on both the normal and the failing path.
    std::optional<dao::Recordset> indici;
    try {
        const ValutazioneClassi v = Valutazione(r, sit.mDataAl, indici);
        bool righe = false;
        ImportiClassi classi = Classi(r, v, righe);
        if (!righe) {
            // Nothing to show is not a failure: the movement copy is kept, and BuoniCattivi stays
            // empty from the clearing above.
            tx.commit();
            e.fine = EsitoBuoniCattivi::Fine::NessunMovimento;
        } else {
            // Slots 8 and 9 carry the two amounts typed in the options. They must be set before
            // RigaGruppiRischio, which reads slot 8.
            classi[8] = r.opzioni.importo1;
            classi[9] = r.opzioni.importo2;
            e.valori = RigaGruppiRischio(classi, r.opzioni);
            // The date shown is the visit's when it is set and falls before the end date. A visit
            // on day 100 with an end on day 200 gives 100; a visit of 0 or one on day 250 gives
            // 200.
            const std::int32_t claData =
                sit.mDataVisita > 0 && sit.mDataVisita < sit.mDataAl ? sit.mDataVisita : sit.mDataAl;
            const bool totalizza = r.opzioni.totalizza && !e.azzeraTotali;
            const Piramide piramide = CalcolaPiramide(classi, r.opzioni);
            dao::Recordset t =
                r.work.openRecordset(QStringLiteral("BuoniCattivi"), dao::RecordsetType::Table);
            // The rows repeat the same common fields; the row number `n` decides what the pyramid
            // fields carry. The optional campiStampa callback comes last, so it can still change
            // the record before it is saved.
            for (int n = 1; n <= r.righe; ++n) {
                t.addNew();
                ScriviRiga(t, r, e.valori, e.codici, claData, totalizza);
                if (r.stampa) ScriviCampiPiramide(t, n, e.valori, piramide, r.opzioni);
                if (r.campiStampa) r.campiStampa(t, n, e.valori);
                t.update();
                ++e.righe;
            }
            t.close();
            if (r.stampa) {
                dao::Recordset testa =
                    r.work.openRecordset(QStringLiteral("PrtTesta"), dao::RecordsetType::Table);
                testa.addNew();
                // A header list shorter than 16 gives empty fields, since value() returns an empty
                // string beyond the end.
                for (int i = 0; i < 16; ++i)
                    testa.setField(QStringLiteral("TCampo%1").arg(i + 1), r.testa.value(i).trimmed());
                testa.update();
                testa.close();
            }
            tx.commit();
        }
    } catch (const vb::Error &err) {
        // Undoes the staging rows and the movement copy together, which is why the row count goes
        // back to 0.
        tx.rollback();
        e.fine = EsitoBuoniCattivi::Fine::Aggiornamento;
        e.righe = 0;
        e.messaggio = QStringLiteral("ERRORE IN AGGIORNAMENTO ARCHIVIO TEMPORANEO\nErrore: %1-%2")
                          .arg(err.number())
                          .arg(err.text());
        e.titolo = titoloErrore;
    }
    if (indici) indici->close();
    // Placed after the work transaction has been committed or rolled back, so recording a visit
    // never happens inside it. It needs a print, a visit in suspense and a callback.
    if (r.stampa && sit.visitaInSospeso && r.registraVisita)
        for (const MembroLetto &membro : visite)
            r.registraVisita(membro.codice, membro.riga);
    return e;
}

// Arranges the classes on four levels: 1 and 7 on the first, 2 and the lower part of 3 on the
// second, 4 to 6 on the third, and the excess of 3 on the fourth.
Piramide CalcolaPiramide(const ImportiClassi &c, const OpzioniBuoniCattivi &o)
{
    Piramide p;
    double basso = c[3], alto = 0;
    // The first amount is a ceiling for class 3. With 500 in the class and a ceiling of 300, 300
    // stays low and 200 goes to level 4; with no ceiling, or one not exceeded, all of it stays
    // low.
    if (o.importo1 > 0 && c[3] > o.importo1) {
        basso = o.importo1;
        alto = c[3] - o.importo1;
    }
    if (o.obbligazionario) p.saldo += c[1] + c[2] + c[3];
    if (o.azionario) p.saldo += c[4] + c[5] + c[6];
    if (o.previdenziale) p.saldo += c[7];
    p.totali = {0, c[1] + c[7], basso + c[2], c[4] + c[5] + c[6], alto};
    if (p.saldo != 0)
        for (std::size_t n = 1; n <= 4; ++n)
            p.percentuali[n] = arrotonda(p.totali[n] * 100 / p.saldo, 2);
    if (p.saldo > 0) {
        p.classificata = true;
        std::array<double, 5> resto = p.percentuali;
        // The same ranking as for the groups, over four levels: the heaviest goes to slot 4.
        // Percentages of 10, 50, 20 and 20 put level 2 in slot 4, level 3 in slot 3, level 4 in
        // slot 2 and level 1 in slot 1.
        for (std::size_t k = 4; k >= 1; --k) {
            const double massimo = Massimo(resto[1], resto[2], resto[3], resto[4]).toDouble();
            std::size_t n = 1;
            while (n < 4 && resto[n] != massimo)
                ++n;
            p.pesi[k] = resto[n];
            p.livelli[k] = int(n);
            resto[n] = -9999999;
        }
    }
    return p;
}

// Must follow ScriviRiga on the same record, because it replaces some of the fields written there
// with values that depend on the row number.
void ScriviCampiPiramide(dao::Recordset &t, int numero, const RigaBuoniCattivi &v, const Piramide &p,
                         const OpzioniBuoniCattivi &o)
{
    const QString x = QStringLiteral("X");
    // Here the three groups are laid out one per row in the first weight field: row 1 holds the
    // lightest, row 3 the heaviest, and row 4 the 100 of the whole.
    if (numero >= 1 && numero <= 3) {
        t.setField(QStringLiteral("ClaPeso1"), v.pesi[std::size_t(numero)]);
        t.setField(QStringLiteral("ClaFlg1"), v.lettere[std::size_t(numero)]);
    } else if (numero == 4) {
        t.setField(QStringLiteral("ClaPeso1"), 100.0);
    } else {
        t.setField(QStringLiteral("ClaCodici"), x);
    }
    t.setField(QStringLiteral("ClaSaldoPiramide"), p.saldo);
    for (int n = 1; n <= 4; ++n) {
        t.setField(QStringLiteral("ClaTotP%1").arg(n), p.totali[std::size_t(n)]);
        t.setField(QStringLiteral("ClaPercP%1").arg(n), p.percentuali[std::size_t(n)]);
    }
    t.setField(QStringLiteral("ClaTitTot1"), o.titoloTotale1);
    t.setField(QStringLiteral("ClaTitTot2"), o.titoloTotale2);
    // With no positive balance there is no ranking, so the ranked pyramid fields are not written.
    if (!p.classificata) return;
    for (int k = 1; k <= 4; ++k) {
        t.setField(QStringLiteral("ClaPesoP%1").arg(k), p.pesi[std::size_t(k)]);
        t.setField(QStringLiteral("ClaFlgP%1").arg(k), static_cast<long long>(p.livelli[std::size_t(k)]));
    }
    if (numero >= 1 && numero <= 3) {
        t.setField(QStringLiteral("ClaPesoP1"), p.pesi[std::size_t(numero)]);
        t.setField(QStringLiteral("ClaFlgP1"), QString::number(p.livelli[std::size_t(numero)]));
    } else if (numero == 5) {
        t.setField(QStringLiteral("ClaPesoP1"), 100.0);
    } else if (numero >= 4) {
        t.setField(QStringLiteral("ClaCodici"), x);
    }
}

// Picks the layout from the options. `importiExtra` counts the positive extra amounts, from 0 to
// 2, and two totals are dropped when the calculation has cleared the totals.
VariantiBuonCatt VariantiReportBuonCatt(const OpzioniBuoniCattivi &o, bool totaliAzzerati)
{
    VariantiBuonCatt v;
    v.saldo04 = o.conSaldo04 && o.saldo04 != 0;
    v.gruppiParziali = !(o.obbligazionario && o.azionario && o.previdenziale);
    v.importiExtra = (o.importo1 > 0 ? 1 : 0) + (o.importo2 > 0 ? 1 : 0);
    v.dueTotali = o.dueTotali && !totaliAzzerati;
    v.importoTotali = o.importoTotali != 0;
    return v;
}

// Stamps the end date on movements dated after it that were in the printed copy. It reads MovCliBC
// as the last calculation left it, so it must run before another calculation refills that table.
// Returns the message on failure and nothing on success.
std::optional<QString> MarcaMovimentiRiportati(const dao::Database &work, const QString &tabMovimenti,
                                               std::int32_t dataFine)
{
    const dao::Value fine(static_cast<long long>(dataFine));
    try {
        dao::Transaction tx(work);
        const dao::ScritturaDichiarata lavoro("MarcaMovimentiRiportati");
        // Codes are given again: a movement is the one printed only while it still holds what its
        // copy holds, not another one written under its code since (another client's, maybe).
        static const char *const kColonne[] = {
            "MovMandato", "MovCausale",     "MovData",      "MovQuote",     "MovMonetaImp", "MovImportoMon",
            "MovSpese",   "MovCommissioni", "MovMonetaInd", "MovIndiceMon", "MovIndiceCmb", "MovImporto",
            "MovIndice",  "MovTipo",        "MovPerc1",     "MovPerc2"};
        QString uguali;
        // IS is used in place of = because in SQLite it also matches two nulls; with = a movement
        // with an empty column would never be recognised as its own copy.
        for (const char *c : kColonne)
            uguali += QStringLiteral(" AND m.%1 IS c.%1").arg(QLatin1String(c));
        work.execute(
            QStringLiteral("UPDATE %1 SET MovDataBc = ? WHERE rowid IN (SELECT m.rowid FROM %1 m JOIN "
                           "MovCliBC c ON c.MovCodice = m.MovCodice%2 WHERE c.MovData > ?)")
                .arg(TabellaMovimentiAmmessa(tabMovimenti), uguali),
            {fine, fine}, true);
        tx.commit();
    } catch (const vb::Error &e) {
        return QStringLiteral("ERRORE IN AGGIORNAMENTO ARCHIVIO 'MOVIMENTI'\nErrore: %1-%2")
            .arg(e.number())
            .arg(e.text());
    }
    return std::nullopt;
}

// `base` is taken by value, so changing the client here does not affect the data for the next
// member.
EsitoVisita RegistraVisitaMembro(DatiVisita base, std::int32_t membro, long long riga)
{
    base.rigaCliente = riga;
    // For another member, both the client code and the one inside the yield data are switched, and
    // saldoDalTir is set so that the balance is not the one belonging to the client on screen.
    if (membro != base.cliente) {
        base.cliente = membro;
        base.tir.codCliente = membro;
        base.saldoDalTir = true;
    }
    return RegistraVisita(base);
}

// Gives 6 rows when print handling is on and a ".rep" file for the pyramid exists in either
// folder, otherwise 1. ScriviCampiPiramide gives its rows different content by number, which needs
// the longer run.
int RighePiramide(double gesStampe, const QString &nomeModulo, const QString &cartellaOperatore,
                  const QString &cartellaComune)
{
    if (gesStampe == 0) return 1;
    QString nome = nomeModulo;
    const int rpt = nome.indexOf(QStringLiteral(".RPT"), 0, Qt::CaseInsensitive);
    // Cuts the extension and whatever follows it, in any letter case: "Piramide.rpt" leads to a
    // search for "Piramide.rep".
    if (rpt >= 0) nome = nome.left(rpt);
    if (nome.trimmed().isEmpty() || !NomeReportAmmesso(nome)) return 1;
    return CercaFileReport(cartellaOperatore, cartellaComune, nome + QStringLiteral(".rep")).esiste ? 6 : 1;
}

} // namespace nivaro
