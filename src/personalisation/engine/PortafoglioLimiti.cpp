#include "personalisation/engine/PortafoglioLimiti.h"

#include "check/engine/AnalisiCliente.h"
#include "check/engine/Arrotonda.h"
#include "check/engine/ControlloPersonalizzazione.h"
#include "check/engine/LavoroControllo.h"
#include "data/LettoriCampi.h"
#include "data/Schema.h"
#include "personalisation/engine/TirPersPort.h"
#include "platform/vb/Strings.h"

#include <cmath>
#include <map>

namespace nivaro::personalizzazione
{

using check::conFlusso;
using check::due;
using check::giorno;
using check::MovimentoControllo;
using check::PerChiave;
using check::segnoDi;
using check::stessoTesto;
using check::superaSoglia;
using check::tre;

namespace
{

// The difference in per cent of its base: the invested when the screen asks for it and the
// difference is not too large a share of it, else the paid in.
double percentuale(double differenza, double investito, double versato, const OpzioniPortafoglio &o)
{
    const double base =
        o.percSuInvestito && superaSoglia(differenza, investito, o.parametri.percMax) ? investito : versato;
    const float p = base == 0 ? 0.0f : float(differenza * 100 / std::fabs(base));
    return due(p);
}

double peso(double parte, double totale)
{
    return totale == 0 ? 0 : due(parte * 100 / totale);
}

struct Gruppo {
    QString codice;
    double investito = 0;
    double versato = 0;
    double saldo = 0;
    QString colore;
};

// The sums of one mandate, each gross and net.
struct Accumuli {
    double quote = 0;
    double rettifica = 0; // capital gains less capital losses
    double versamenti[2]{};
    double trasfEntrata[2]{};
    double trasfUscita[2]{}; // negative
    double prelievi[2]{};
};

class Calcolo
{
  public:
    Calcolo(const DatiPortafoglio &d, ContestoPortafoglio &c) : d(d), c(c), o(c.opzioni) {}
    RisultatoPortafoglio esegui();

  private:
    void mandati();
    void pesiEGruppi();
    void righeGruppi();
    void rigaTotale();

    const DatiPortafoglio &d;
    ContestoPortafoglio &c;
    const OpzioniPortafoglio &o;
    RisultatoPortafoglio r;
    std::map<QString, RigaPortafoglio, PerChiave> righeMandati;
    std::vector<Gruppo> gruppi;
    double totSaldo = 0;
    double totInvestito = 0;
    double totVersato = 0;
};

void Calcolo::mandati()
{
    const int modo = o.netto ? 1 : 0;
    const std::size_t n = d.estratto.size();
    std::size_t i = 0;
    while (i < n) {
        std::size_t j = i + 1;
        while (j < n && stessoTesto(d.estratto[j].mandato, d.estratto[i].mandato))
            ++j;
        const MovimentoControllo &primo = d.estratto[i];
        const double indice = c.ricerche.indice(primo.prodotto, d.al);
        Accumuli a;
        ListaFlussi flussi;
        const std::int32_t primaData = giorno(primo.data);
        for (std::size_t k = i; k < j; ++k) {
            const MovimentoControllo &m = d.estratto[k];
            const double lordo = m.importo;
            const double netto = m.valore(true);
            const double valore = o.netto ? netto : lordo;
            const double g = giorno(m.data) - primaData + 1;
            if (m.causale == o.parametri.cauPlus) {
                a.rettifica += valore;
                continue;
            }
            if (m.causale == o.parametri.cauMinus) {
                a.rettifica -= valore;
                continue;
            }
            const bool flusso = m.tipo != QLatin1String("X") && m.tipo != QLatin1String("R");
            const bool trasf = m.tipo == QLatin1String("S") || m.tipo == QLatin1String("T");
            if (m.segno == QLatin1String("+")) {
                a.quote += m.quote;
                if (m.tipo == QLatin1String("V")) {
                    a.versamenti[0] += lordo;
                    a.versamenti[1] += netto;
                } else if (trasf) {
                    a.trasfEntrata[0] += lordo;
                    a.trasfEntrata[1] += netto;
                }
                if (flusso) AggiungiFlusso(flussi, valore, g);
            } else {
                if (m.segno == QLatin1String("-")) a.quote -= m.quote;
                if (m.tipo == QLatin1String("P")) {
                    a.prelievi[0] += lordo;
                    a.prelievi[1] += netto;
                } else if (trasf) {
                    a.trasfUscita[0] -= lordo;
                    a.trasfUscita[1] -= netto;
                }
                if (flusso) AggiungiFlusso(flussi, -valore, g);
            }
        }
        i = j;
        // A mandate sold out leaves every row and total, unless it carries a positive adjustment.
        if (!(tre(a.quote) > 0 || a.rettifica > 0)) continue;

        // Withdrawals on the other basis: net ones in gross mode, gross ones in net mode.
        const double investitoGrezzo =
            a.trasfEntrata[modo] + a.versamenti[modo] + a.trasfUscita[modo] - a.prelievi[1 - modo];
        const double trasfNetti = a.trasfEntrata[modo] + a.trasfUscita[modo];
        const double versato = due(a.versamenti[modo] + (trasfNetti > 0 ? trasfNetti : 0));
        double valore = a.quote * indice;
        if (primo.moneta != c.ricerche.valuta().codEuro) {
            const double cambio = c.ricerche.cambio(primo.moneta, d.al);
            if (cambio > 0) valore /= cambio;
        }
        const double saldo = due(a.rettifica + valore);
        const double investito = due(investitoGrezzo);
        totSaldo += saldo;
        totInvestito += investito;
        totVersato += versato;

        RigaPortafoglio riga;
        riga.mandato = primo.mandato;
        riga.gruppo = primo.gruppo;
        riga.prodotto = primo.prodotto;
        riga.descrizione = primo.descrizione;
        riga.versato = versato;
        riga.invEff = investito;
        riga.saldo = saldo;
        riga.differenza = saldo - investito;
        riga.diffPerc = 0.0;
        if (o.modoRendimento) {
            AggiungiFlusso(flussi, -saldo, double(d.al) - primaData + 1);
            const std::optional<double> tasso = CalcolaTir(flussi, segnoDi(saldo - investito));
            riga.diffPerc = tasso ? std::optional<double>(due(*tasso)) : std::nullopt;
        }
        riga.colore = QStringLiteral("0");
        riga.limiti = c.limiti(riga.mandato);
        righeMandati.insert_or_assign(riga.mandato, riga);
    }
}

void Calcolo::pesiEGruppi()
{
    for (auto &[chiave, riga] : righeMandati) {
        const auto colore = c.coloriGruppi.constFind(check::codiceGruppo(riga.gruppo));
        if (colore != c.coloriGruppi.constEnd()) riga.colore = QString::number(colore.value());
        auto g = std::find_if(gruppi.begin(), gruppi.end(),
                              [&](const Gruppo &x) { return stessoTesto(x.codice, riga.gruppo.left(1)); });
        if (g == gruppi.end()) {
            gruppi.push_back({riga.gruppo.left(1), 0, 0, 0, *riga.colore});
            g = gruppi.end() - 1;
        }
        g->investito += riga.invEff;
        g->versato += riga.versato;
        g->saldo += riga.saldo;
        riga.pesoInvEff = peso(riga.invEff, totInvestito);
        if (!o.modoRendimento) riga.diffPerc = percentuale(riga.differenza, riga.invEff, riga.versato, o);
        riga.pesoSaldo = peso(riga.saldo, totSaldo);
        r.righe.push_back(riga);
    }
}

void Calcolo::righeGruppi()
{
    for (const Gruppo &g : gruppi) {
        if (stessoTesto(g.codice, QStringLiteral("z"))) {
            // Its key would be the total row's.
            r.messaggi << QStringLiteral("GRUPPO ") + g.codice +
                              QStringLiteral(": CODICE RISERVATO AL TOTALE, RIGA DEL GRUPPO NON CREATA");
            continue;
        }
        RigaPortafoglio riga;
        riga.mandato = ChiaveGruppo(g.codice);
        riga.gruppo = QStringLiteral(".");
        riga.prodotto = g.codice;
        riga.descrizione = c.descrizioniGruppi.value(check::codiceGruppo(g.codice), QStringLiteral(" "));
        riga.invEff = g.investito;
        riga.versato = g.versato;
        riga.saldo = g.saldo;
        riga.differenza = g.saldo - g.investito;
        riga.pesoInvEff = peso(g.investito, totInvestito);
        riga.pesoSaldo = peso(g.saldo, totSaldo);
        if (!o.modoRendimento) {
            riga.diffPerc = percentuale(riga.differenza, g.investito, g.versato, o);
        } else if (!c.descrizioniGruppi.contains(check::codiceGruppo(g.codice))) {
            // Only the groups of TabGruppi have flows.
            riga.diffPerc = 0.0;
        } else {
            const auto tasso = TirGruppo(d.estratto, g.codice, o.netto, d.al, c.ricerche);
            riga.diffPerc = tasso ? std::optional<double>(due(*tasso)) : std::nullopt;
        }
        riga.limiti = c.limiti(riga.mandato);
        riga.colore = g.colore;
        r.righe.push_back(riga);
        ++r.numGruppi;
    }
}

void Calcolo::rigaTotale()
{
    RigaPortafoglio riga;
    riga.mandato = kChiaveTotale;
    riga.gruppo = QStringLiteral(".");
    riga.prodotto = QStringLiteral(".");
    riga.descrizione = QStringLiteral("TOTALE");
    riga.invEff = due(totInvestito);
    riga.versato = due(totVersato);
    riga.pesoInvEff = 100;
    riga.saldo = due(totSaldo);
    const double differenza = totSaldo - totInvestito;
    riga.differenza = due(differenza);
    if (!o.modoRendimento) {
        riga.diffPerc = percentuale(differenza, totInvestito, totVersato, o);
    } else {
        const auto tasso = TirPortafoglio(d.portafoglio, o.netto, d.dal, d.al, c.ricerche);
        riga.diffPerc = tasso ? std::optional<double>(due(*tasso)) : std::nullopt;
    }
    riga.pesoSaldo = 100;
    riga.limiti = c.limiti(kChiaveTotale);
    r.righe.push_back(riga);
}

RisultatoPortafoglio Calcolo::esegui()
{
    r.cliente = d.cliente;
    if (d.estratto.empty()) return r;
    r.conMovimenti = true;
    mandati();
    pesiEGruppi();
    righeGruppi();
    rigaTotale();
    r.nonPersonalizzato = c.limiti.nonPersonalizzato();
    r.ultimaImpostazione = c.limiti.ultimaImpostazione();
    return r;
}

dao::Value opzionale(const std::optional<double> &v)
{
    return v ? dao::Value(*v) : dao::Value::null();
}

void scriviRighe(const dao::Database &work, const RisultatoPortafoglio &r)
{
    const QString inserisci = QStringLiteral(
        "INSERT INTO WkPersPortafoglio (WkMandato, WkGruppo, WkProdotto, WkProdDescr, WkVersato, WkInvEff, "
        "WkPesoInvEff, WkSaldo, WkDifferenza, WkDiffPerc, WkPesoSaldo, WkColore, WkPercPrfMin, "
        "WkPercPrfMax, WkPercAlcMin, WkPercAlcMax, WkPercRendim, WkPercVarian, WkPercVarInf, WkPercVarSup, "
        "WkAdeguaMin, WkAdeguaMax) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
        "?)");
    // Limits are single-precision figures.
    const auto s = [](double v) { return dao::Value(double(float(v))); };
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
        if (opzioni.modoRendimento && !d.estratto.empty())
            d.portafoglio =
                LeggiMovimentiPortafoglio(dati, opzioni.tabMovimenti, cliente, opzioni.marriage, al);
        ContestoPortafoglio c{opzioni, ricerche, limiti, colori, descrizioni};
        r = CalcolaPortafoglio(d, c);
    }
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

bool SalvaPersonalizzazione(const dao::Database &dati, const dao::Database &work, std::int32_t cliente,
                            std::int32_t oggi)
{
    if (cliente == 0) return false;
    ScriviLimitiCliente(dati, cliente, LeggiLimitiLavoro(work), oggi);
    return true;
}

std::vector<VoceCliente> ClientiPersonalizzati(const dao::Database &dati)
{
    std::vector<VoceCliente> elenco;
    dao::Recordset rs = dati.openRecordset(
        QStringLiteral("SELECT CliCodice, CliRagSoc, CliRagSocEstesa, CliIndirizzo, CliLocalita FROM Clienti "
                       "WHERE CliCodice IN (SELECT PpCliente FROM PersPortafoglio) ORDER BY CliRagsoc"),
        dao::RecordsetType::Snapshot);
    const auto larga = [](const QString &s, int n) { return s.left(n).leftJustified(n, QLatin1Char(' ')); };
    for (; !rs.eof(); rs.moveNext()) {
        VoceCliente c;
        c.codice = static_cast<std::int32_t>(campi::numero(rs.field(0)));
        c.voce = QString::number(c.codice).rightJustified(6, QLatin1Char(' ')) + QLatin1Char('-') +
                 larga(campi::testo(rs.field(1)), 35) + QLatin1Char('-') +
                 campi::testo(rs.field(3)).trimmed() + QLatin1Char('-') +
                 campi::testo(rs.field(4)).trimmed() + QLatin1Char('>') + larga(campi::testo(rs.field(2)), 3);
        elenco.push_back(c);
    }
    return elenco;
}

QString SceltaElenco::nome() const
{
    const QString e = estesa.trimmed();
    return e.isEmpty() ? ragsoc.trimmed() : ragsoc.trimmed() + QStringLiteral(" >") + e;
}

SceltaElenco LeggiVoceElenco(const QString &voce)
{
    SceltaElenco s;
    const QString codice = voce.left(6).trimmed();
    bool ok = false;
    const long v = codice.toLong(&ok);
    s.codice = ok ? static_cast<std::int32_t>(v) : 0;
    s.ragsoc = voce.mid(7, 35);
    s.estesa = voce.right(3);
    return s;
}

} // namespace nivaro::personalizzazione
