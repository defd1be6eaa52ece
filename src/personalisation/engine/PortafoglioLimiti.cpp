/*
 * Turns a client's extracted movements into the rows of the limits editor and stores the limits
 * edited there. EstraiMovimenti fills the movement work table, which ElaboraPortafoglio then
 * reads; it gathers the other inputs, lets Calcolo build the rows for mandates, groups and total,
 * and replaces the contents of WkPersPortafoglio. SalvaPersonalizzazione takes the limits back
 * from that table, not from the computed result, and needs the limitiLetti and genitori read with
 * the computation to detect changes made in between. The last functions build and take apart the
 * entries of the client list, and must agree on its widths.
 */
#include "personalisation/engine/PortafoglioLimiti.h"

#include "check/engine/AnalisiCliente.h"
#include "check/engine/Arrotonda.h"
#include "check/engine/ControlloPersonalizzazione.h"
#include "check/engine/LavoroControllo.h"
#include "check/engine/PercorsoPortafoglio.h"
#include "common/DecimaleSingolo.h"
#include "data/LettoriCampi.h"
#include "data/Schema.h"
#include "personalisation/engine/TirPersPort.h"
#include "platform/dao/ScrittureProprie.h"
#include "platform/vb/Strings.h"

namespace nivaro::personalizzazione
{

using check::due;

namespace
{

// The difference in per cent of its base, in single precision: the invested when the screen asks
// for it and the difference is not too large a share of it, else the paid in.
double percentuale(double differenza, double investito, double versato, const OpzioniPortafoglio &o)
{
    return due(float(
        check::percentualeSuBase(differenza, investito, versato, o.percSuInvestito, o.parametri.percMax)));
}

// Lives for a single computation: it keeps references to its inputs and fills r as it goes. The
// three row methods append to the same vector, so their call order is the order of the rows.
class Calcolo
{
  public:
    Calcolo(const DatiPortafoglio &d, ContestoPortafoglio &c) : d(d), c(c), o(c.opzioni) {}
    RisultatoPortafoglio esegui();

  private:
    void righeMandati(const check::Percorso &p);
    void righeGruppi(const check::Percorso &p);
    void rigaTotale(const check::Percorso &p);

    const DatiPortafoglio &d;
    ContestoPortafoglio &c;
    const OpzioniPortafoglio &o;
    RisultatoPortafoglio r;
};

// Copies the FigureRiga part by slicing, then the weights and the colour that lie outside it. The
// limits stay at their defaults until the caller looks them up.
RigaPortafoglio rigaDi(const check::RigaPercorso &f)
{
    RigaPortafoglio riga;
    static_cast<check::FigureRiga &>(riga) = f;
    riga.pesoInvEff = f.pesoInvEff;
    riga.pesoSaldo = f.pesoSaldo;
    riga.colore = f.colore;
    return riga;
}

void Calcolo::righeMandati(const check::Percorso &p)
{
    for (const check::MandatoPercorso &m : p.mandati) {
        RigaPortafoglio riga = rigaDi(m);
        // In rate mode the figure set by the walk is kept, since esegui asks it for mandate rates
        // through tassiMandati.
        if (!o.modoRendimento) riga.diffPerc = percentuale(riga.differenza, riga.invEff, riga.versato, o);
        riga.limiti = c.limiti(riga.mandato);
        r.righe.push_back(riga);
    }
}

void Calcolo::righeGruppi(const check::Percorso &p)
{
    for (const check::GruppoPercorso &g : p.gruppi) {
        RigaPortafoglio riga = rigaDi(g);
        if (!o.modoRendimento) {
            riga.diffPerc = percentuale(riga.differenza, g.invEff, g.versato, o);
        } else if (!g.conFlussi) {
            // A group without flows shows 0, while a rate that cannot be found stays empty and is
            // stored as null.
            riga.diffPerc = 0.0;
        } else {
            const auto tasso =
                personalizzazione::TirGruppo(d.estratto, g.prodotto, o.netto, d.al, c.ricerche);
            riga.diffPerc = tasso ? std::optional<double>(due(*tasso)) : std::nullopt;
        }
        riga.limiti = c.limiti(riga.mandato);
        r.righe.push_back(riga);
        ++r.numGruppi;
    }
}

// The row stands for the whole portfolio, hence the fixed weights of 100. Example for the
// difference: 1000 invested and a balance of 1100 give 100, which is 10 per cent when the invested
// is the base.
void Calcolo::rigaTotale(const check::Percorso &p)
{
    RigaPortafoglio riga;
    static_cast<check::FigureRiga &>(riga) = p.totale(QStringLiteral("TOTALE"));
    riga.pesoInvEff = 100;
    riga.pesoSaldo = 100;
    if (!o.modoRendimento) {
        riga.diffPerc = percentuale(p.saldo - p.investito, p.investito, p.versato, o);
    } else {
        // Works on d.portafoglio, not on the extract as the groups do; ElaboraPortafoglio loads it
        // only in this mode.
        const auto tasso = TirPortafoglio(d.portafoglio, o.netto, d.dal, d.al, c.ricerche);
        riga.diffPerc = tasso ? std::optional<double>(due(*tasso)) : std::nullopt;
    }
    riga.limiti = c.limiti(kChiaveTotale);
    r.righe.push_back(riga);
}

RisultatoPortafoglio Calcolo::esegui()
{
    r.cliente = d.cliente;
    // Without movements the result has no rows and conMovimenti stays false; ElaboraPortafoglio
    // still empties the work table.
    if (d.estratto.empty()) return r;
    r.conMovimenti = true;
    check::RegolePercorso regole;
    regole.importi = importiEditore(o.netto);
    regole.cauPlus = o.parametri.cauPlus;
    regole.cauMinus = o.parametri.cauMinus;
    regole.tassiMandati = o.modoRendimento;
    regole.gruppoPrimoCarattere = true;
    const check::Percorso p =
        check::PercorriPortafoglio(d.estratto, d.al, regole, c.ricerche, c.coloriGruppi, c.descrizioniGruppi);
    r.messaggi = p.messaggi;
    righeMandati(p);
    righeGruppi(p);
    rigaTotale(p);
    // Read after the lookups made for the rows, as both values tell of the stored rows met on the
    // way.
    r.nonPersonalizzato = c.limiti.nonPersonalizzato();
    r.ultimaImpostazione = c.limiti.ultimaImpostazione();
    return r;
}

dao::Value opzionale(const std::optional<double> &v)
{
    return v ? dao::Value(*v) : dao::Value::null();
}

// Values follow the column list by position, so a new column needs its place there, a placeholder
// and a value. The caller empties the table first and owns the transaction.
void scriviRighe(const dao::Database &work, const RisultatoPortafoglio &r)
{
    const QString inserisci = QStringLiteral(
        "INSERT INTO WkPersPortafoglio (WkMandato, WkGruppo, WkProdotto, WkProdDescr, WkVersato, WkInvEff, "
        "WkPesoInvEff, WkSaldo, WkDifferenza, WkDiffPerc, WkPesoSaldo, WkColore, WkPercPrfMin, "
        "WkPercPrfMax, WkPercAlcMin, WkPercAlcMax, WkPercRendim, WkPercVarian, WkPercVarInf, WkPercVarSup, "
        "WkAdeguaMin, WkAdeguaMax) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
        "?)");
    // Limits are single-precision figures, stored as the decimal the single stands for (-0.92, not
    // the -0.9200000166893 its binary value widens to).
    const auto s = [](double v) { return dao::Value(DecimaleSingolo(float(v))); };
    for (const RigaPortafoglio &w : r.righe) {
        const LimitiMemorizzati &l = w.limiti;
        work.execute(inserisci, {w.mandato,       w.gruppo,
                                 w.prodotto,      w.descrizione,
                                 w.versato,       w.invEff,
                                 w.pesoInvEff,    w.saldo,
                                 w.differenza,    opzionale(w.diffPerc),
                                 w.pesoSaldo,     w.colore ? dao::Value(*w.colore) : dao::Value::null(),
                                 s(l.prfMin),     s(l.prfMax),
                                 s(l.alcMin),     s(l.alcMax),
                                 s(l.rendimento), s(l.varianza),
                                 s(l.varInf),     s(l.varSup),
                                 s(l.adeguaMin),  s(l.adeguaMax)});
    }
}

} // namespace

RisultatoPortafoglio CalcolaPortafoglio(const DatiPortafoglio &dati, ContestoPortafoglio &contesto)
{
    return Calcolo(dati, contesto).esegui();
}

RisultatoPortafoglio ElaboraPortafoglio(dao::Workspace &ws, const OpzioniPortafoglio &opzioni,
                                        std::int32_t cliente, std::int32_t dal, std::int32_t al)
{
    const dao::Database work = ws.work();
    const dao::Database dati = ws.dati();
    RisultatoPortafoglio r;
    {
        // The limits shown and limitiLetti, the copy the save compares against, are read in the
        // same scope; a change falling between the two reads would escape the later check.
        const dao::ReadScope lettura(ws);
        check::RicercheControllo ricerche(dati, opzioni.parametri.decimali, CambioDi(opzioni.parametri));
        LeggiLimiti limiti(dati, cliente);
        const QHash<QString, qint64> colori = check::leggiColoriGruppi(dati);
        const QHash<QString, QString> descrizioni = check::leggiDescrizioniGruppi(dati);
        DatiPortafoglio d;
        d.cliente = cliente;
        d.dal = dal;
        d.al = al;
        d.estratto = check::leggiEstratto(work, opzioni.tabMovTemp);
        // Only the total's rate uses these movements, and esegui returns early on an empty
        // extract, so the other cases skip the read.
        if (opzioni.modoRendimento && !d.estratto.empty())
            d.portafoglio =
                LeggiMovimentiPortafoglio(dati, opzioni.tabMovimenti, cliente, opzioni.marriage, al);
        ContestoPortafoglio c{opzioni, ricerche, limiti, colori, descrizioni};
        r = CalcolaPortafoglio(d, c);
        r.limitiLetti = LimitiLettiCliente(dati, cliente);
        r.genitori = LeggiGenitoriLimiti(dati, cliente);
    }
    // Deletion and inserts share one transaction, started only once the computation has succeeded,
    // so an error at either stage leaves the previous rows in place.
    dao::Transaction t(work, dao::workOnly);
    SvuotaLavoro(work);
    scriviRighe(work, r);
    t.commit();
    return r;
}

void EstraiMovimenti(dao::Workspace &ws, const OpzioniPortafoglio &opzioni, std::int32_t cliente,
                     std::int32_t dal, std::int32_t al)
{
    const dao::Database work = ws.work();
    if (!work.tableExists(opzioni.tabMovTemp))
        CreaTabellaDaSchema(work, QStringLiteral("WorkDV.sql"), opzioni.tabMovTemp);
    // The check's own extraction does the work, directed by tabMovTemp to the editor's table.
    check::OpzioniControllo c;
    c.marriage = opzioni.marriage;
    c.tipoElenco = opzioni.tipoElenco;
    c.tabMovimenti = opzioni.tabMovimenti;
    c.tabMovTemp = opzioni.tabMovTemp;
    c.saldiIniOggi = opzioni.saldiIniOggi;
    c.parametri = opzioni.parametri;
    c.oggi = opzioni.oggi;
    check::ControlloPersonalizzazione(ws, c).EstraiMovimenti(cliente, dal, al);
}

void SvuotaLavoro(const dao::Database &work)
{
    work.execute(QStringLiteral("DELETE FROM WkPersPortafoglio"));
}

// The two prefixes match the limit columns that scriviRighe fills. The query sets no order, so
// callers must go by the key, not by position.
std::vector<std::pair<QString, LimitiMemorizzati>> LeggiLimitiLavoro(const dao::Database &work)
{
    std::vector<std::pair<QString, LimitiMemorizzati>> righe;
    dao::Recordset rs =
        work.openRecordset(QStringLiteral("SELECT * FROM WkPersPortafoglio"), dao::RecordsetType::Snapshot);
    for (; !rs.eof(); rs.moveNext()) {
        const LimitiMemorizzati l = LeggiLimitiRiga(rs, QStringLiteral("WkPerc"), QStringLiteral("WkAdegua"));
        righe.emplace_back(check::testoCampo(rs.field(QStringLiteral("WkMandato"))), l);
    }
    return righe;
}

// The work rows are read first; the checks and the writing then run in one transaction on dati.
// Each refusal inside it returns before the commit, with salvato false and the fields that tell
// the reason filled in.
EsitoSalvaLimiti SalvaPersonalizzazione(const dao::Database &dati, const dao::Database &work,
                                        std::int32_t cliente, std::int32_t oggi, const RecordLetto &letti,
                                        const GenitoriLimiti &genitori)
{
    EsitoSalvaLimiti e;
    if (cliente == 0) return e;
    const auto righe = LeggiLimitiLavoro(work);
    dao::Transaction t(dati);
    // Rows under a code that no longer names the client shown would go to the next client given it.
    if (!RigaEsiste(dati, QStringLiteral("Clienti"), QStringLiteral("CliCodice"),
                    dao::Value(static_cast<long long>(cliente)), genitori.cliente)) {
        e.clienteCancellato = true;
        e.proprio = dao::rigaPropria(dati, QStringLiteral("Clienti"), genitori.cliente);
        return e;
    }
    RecordLetto::Controllo c = letti.controlla(dati);
    if (c.stato != RecordLetto::Stato::Invariato) {
        e.conflitto = c.stato;
        e.attuale = std::move(c.attuale);
        e.proprio = c.proprio;
        return e;
    }
    // No value means the rows were written. An empty string stands for a deleted client, any other
    // is the code of a deleted mandate, looked up in genitori in upper case.
    if (const auto tolto = ScriviLimitiCliente(dati, cliente, righe, oggi, genitori)) {
        if (tolto->isEmpty()) {
            e.clienteCancellato = true;
            e.proprio = dao::rigaPropria(dati, QStringLiteral("Clienti"), genitori.cliente);
        } else {
            e.mandatoCancellato = *tolto;
            e.proprio =
                dao::rigaPropria(dati, QStringLiteral("Mandati"), genitori.mandati.value(tolto->toUpper()));
        }
        return e;
    }
    // Read back before the commit, so it holds this save's rows and can serve as letti for the
    // next one.
    e.attuale = LimitiLettiCliente(dati, cliente);
    t.commit();
    e.salvato = true;
    return e;
}

std::vector<VoceCliente> ClientiPersonalizzati(const dao::Database &dati)
{
    std::vector<VoceCliente> elenco;
    dao::Recordset rs = dati.openRecordset(
        QStringLiteral("SELECT CliCodice, CliRagSoc, CliRagSocEstesa, CliIndirizzo, CliLocalita FROM Clienti "
                       "WHERE CliCodice IN (SELECT PpCliente FROM PersPortafoglio) ORDER BY CliRagsoc"),
        dao::RecordsetType::Snapshot);
    // Cuts or pads to exactly n characters: a name of 5 letters gets 30 blanks at width 35.
    const auto larga = [](const QString &s, int n) { return s.left(n).leftJustified(n, QLatin1Char(' ')); };
    for (; !rs.eof(); rs.moveNext()) {
        VoceCliente c;
        c.codice = static_cast<std::int32_t>(campi::numero(rs.field(0)));
        // Code 42 becomes four blanks, 42 and a dash. Address and locality vary in length, so
        // LeggiVoceElenco relies only on the front of the entry and its last three characters.
        c.voce = QString::number(c.codice).rightJustified(6, QLatin1Char(' ')) + QLatin1Char('-') +
                 larga(campi::testo(rs.field(1)), 35) + QLatin1Char('-') +
                 campi::testo(rs.field(3)).trimmed() + QLatin1Char('-') +
                 campi::testo(rs.field(4)).trimmed() + QLatin1Char('>') + larga(campi::testo(rs.field(2)), 3);
        elenco.push_back(c);
    }
    return elenco;
}

// "Alfa" with the extended part "SpA" gives "Alfa >SpA".
QString SceltaElenco::nome() const
{
    const QString e = estesa.trimmed();
    return e.isEmpty() ? ragsoc.trimmed() : ragsoc.trimmed() + QStringLiteral(" >") + e;
}

// The name is found after the first dash, not at a fixed place, as a code longer than six digits
// pushes it to the right. Without a dash indexOf gives -1 and the cut starts at the first
// character. Padding stays in both parts until nome() trims it.
SceltaElenco LeggiVoceElenco(std::int32_t codice, const QString &voce)
{
    SceltaElenco s;
    s.codice = codice;
    s.ragsoc = voce.mid(voce.indexOf(QLatin1Char('-')) + 1, 35);
    s.estesa = voce.right(3);
    return s;
}

} // namespace nivaro::personalizzazione
