#include "check/engine/AnalisiCliente.h"

#include "check/engine/Arrotonda.h"
#include "check/engine/TirControllo.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace nivaro::check
{

QString codiceGruppo(const QString &gruppo)
{
    // Most codes have no capital to fold: they are shared as they are, with no copy made.
    const auto maiuscola = [](QChar c) { return c.unicode() >= 'A' && c.unicode() <= 'Z'; };
    const auto primo = std::find_if(gruppo.cbegin(), gruppo.cend(), maiuscola);
    if (primo == gruppo.cend()) return gruppo;
    QString k = gruppo;
    for (auto c = k.begin() + (primo - gruppo.cbegin()); c != k.end(); ++c)
        if (maiuscola(*c)) *c = QChar(c->unicode() + ('a' - 'A'));
    return k;
}

namespace
{

constexpr qint64 kBianco = 16777215;

// The difference in per cent of its base: the invested, or the paid in when the difference is
// too large a share of the invested or the screen asks for the paid in.
double percentualeConfronto(double investito, double versato, double saldo, const OpzioniControllo &o)
{
    const double differenza = saldo - investito;
    const double base =
        o.percSuInvestito && superaSoglia(differenza, investito, o.parametri.percMax) ? investito : versato;
    return base == 0 ? 0 : differenza * 100 / std::fabs(base);
}

double peso(double parte, double totale)
{
    return totale == 0 ? 0 : due(parte * 100 / totale);
}

bool dentro(double v, double min, double max)
{
    return v >= min && v <= max;
}

struct Gruppo {
    QString codice;
    double investito = 0;
    double versato = 0;
    double saldo = 0;
    QString colore;
    std::int32_t inizio = 0; // earliest first day of its mandates, not before the period
};

class Analisi
{
  public:
    Analisi(const DatiCliente &d, ContestoAnalisi &c) : d(d), c(c), o(c.opzioni) {}

    RisultatoAnalisi esegui();

  private:
    ParametriLimiti parametriLimiti(std::int32_t inizio) const
    {
        ParametriLimiti p;
        p.modoRendimento = o.modoRendimento;
        p.rendimentoReale = reale();
        p.conAdeguamento = o.conAdeguamento;
        p.scostamentoSaldo = o.scostamentoSaldo;
        p.scostSaldoMin = o.scostSaldoMin;
        p.scostSaldoMax = o.scostSaldoMax;
        p.scostVarInf = o.scostVarInf;
        p.scostVarSup = o.scostVarSup;
        p.dataInizioRiga = inizio;
        p.dataAl = d.al;
        return p;
    }
    // The yield is scaled to a row's period only in Rendimento mode with "Reale".
    bool reale() const { return o.modoRendimento && o.rendimentoReale; }
    bool marcatura() const { return c.analisiAutomatica || o.soloOltreMandati; }

    void primoPasso();
    void secondoPasso();
    void righeGruppi();
    void rigaTotale();

    const DatiCliente &d;
    ContestoAnalisi &c;
    const OpzioniControllo &o;
    RisultatoAnalisi r;
    std::map<QString, RigaLavoro, PerChiave> mandati;
    QHash<QString, std::int32_t> inizioMandato;
    std::vector<Gruppo> gruppi;
};

void Analisi::primoPasso()
{
    const std::size_t n = d.estratto.size();
    std::size_t i = 0;
    while (i < n) {
        std::size_t j = i + 1;
        while (j < n && stessoTesto(d.estratto[j].mandato, d.estratto[i].mandato))
            ++j;

        const MovimentoControllo &primo = d.estratto[i];
        const double indice = c.ricerche.indice(primo.prodotto, d.al);
        double quote = 0, plus = 0, versamenti = 0, trasfEntrata = 0, trasfUscita = 0, prelievi = 0;
        std::int32_t primaData = 0;
        bool recente = false;
        QString moneta;
        ListaFlussi flussi;
        for (std::size_t k = i; k < j; ++k) {
            const MovimentoControllo &m = d.estratto[k];
            moneta = m.moneta;
            if (primaData == 0) primaData = giorno(m.data);
            recente = primaData > d.al - o.giorniRecenti;
            const double g = giorno(m.data) - primaData + 1;
            const double valore = m.valore(o.netto);
            if (m.causale == o.parametri.cauPlus) {
                plus += valore;
                continue;
            }
            if (m.causale == o.parametri.cauMinus) {
                plus -= valore;
                continue;
            }
            const bool flusso = m.tipo != QLatin1String("X") && m.tipo != QLatin1String("R");
            if (m.segno == QLatin1String("+")) {
                quote += m.quote;
                if (m.tipo == QLatin1String("V"))
                    versamenti += valore;
                else if (m.tipo == QLatin1String("S") || m.tipo == QLatin1String("T"))
                    trasfEntrata += valore;
                if (flusso) flussi.aggiungi(valore, g);
            } else {
                if (m.segno == QLatin1String("-")) quote -= m.quote;
                if (m.tipo == QLatin1String("P"))
                    prelievi += valore;
                else if (m.tipo == QLatin1String("S") || m.tipo == QLatin1String("T"))
                    trasfUscita -= valore;
                if (flusso) flussi.aggiungi(-valore, g);
            }
        }
        i = j;
        if (!(tre(quote) > 0 || plus > 0)) continue;

        const double investitoGrezzo = trasfEntrata + versamenti + trasfUscita - prelievi;
        const double trasfNetti = trasfEntrata + trasfUscita;
        const double versato = due(versamenti + (trasfNetti > 0 ? trasfNetti : 0));
        double valore = quote * indice;
        if (moneta != c.ricerche.valuta().codEuro) {
            const double cambio = c.ricerche.cambio(moneta, d.al);
            if (cambio > 0) valore /= cambio;
        }
        const double saldo = due(plus + valore);
        const double investito = due(investitoGrezzo);
        r.saldo += saldo;
        r.investito += investito;
        r.versato += versato;

        flussi.aggiungi(-saldo, double(d.al) - primaData + 1);
        const TassoControllo tasso = CalcolaTir(flussi, segnoDi(saldo - investito));

        RigaLavoro riga;
        riga.mandato = primo.mandato;
        riga.gruppo = primo.gruppo;
        riga.prodotto = primo.prodotto;
        riga.descrizione = primo.descrizione;
        riga.versato = versato;
        riga.invEff = investito;
        riga.pesoInvEff = 0;
        riga.saldo = saldo;
        riga.differenza = saldo - investito;
        if (tasso.tasso) {
            riga.diffPerc = due(*tasso.tasso);
            riga.tirx = due(*tasso.tasso);
        } else {
            r.messaggi << QStringLiteral("MANDATO ") + primo.mandato + QStringLiteral(": OLTRE IL 100%");
        }
        riga.pesoSaldo = 0;
        riga.sfondo = recente ? o.coloreRecentiSfondo : kBianco;

        std::int32_t inizio = d.dal;
        if (reale()) inizio = std::max(c.primaDataMandato(primo.mandato), d.dal);
        inizioMandato.insert(codiceGruppo(primo.mandato), inizio);
        const Limiti l = c.limiti.leggi(primo.mandato, parametriLimiti(inizio));
        riga.adeguaMin = l.adeguaMin;
        riga.adeguaMax = l.adeguaMax;
        riga.prfMin = due(l.limiteMin);
        riga.prfMax = due(l.limiteMax);
        riga.alcMin = l.alcMin;
        riga.alcMax = l.alcMax;
        riga.varSaldMin = o.scostSaldoMin;
        riga.varSaldMax = o.scostSaldoMax;
        mandati.insert_or_assign(riga.mandato, riga);
    }
}

void Analisi::secondoPasso()
{
    const bool medio = o.medio();
    const double totale = o.scostamentoSaldo ? c.totaleTipoElenco() : 0;
    for (auto &[chiave, riga] : mandati) {
        const std::optional<double> tassoMandato = riga.diffPerc;
        const auto colore = c.coloriGruppi.constFind(codiceGruppo(riga.gruppo));
        if (colore != c.coloriGruppi.constEnd()) riga.colore = QString::number(colore.value());

        auto g = std::find_if(gruppi.begin(), gruppi.end(),
                              [&](const Gruppo &x) { return stessoTesto(x.codice, riga.gruppo); });
        if (g == gruppi.end()) {
            gruppi.push_back({riga.gruppo, 0, 0, 0, riga.colore, 0});
            g = gruppi.end() - 1;
        }
        g->investito += riga.invEff;
        g->versato += riga.versato;
        g->saldo += riga.saldo;
        const std::int32_t inizio = inizioMandato.value(codiceGruppo(chiave), d.dal);
        g->inizio = g->inizio == 0 ? inizio : std::min(g->inizio, inizio);

        riga.pesoInvEff = peso(riga.invEff, r.investito);
        const double differenza = percentualeConfronto(riga.invEff, riga.versato, riga.saldo, o);
        if (!medio) riga.diffPerc = due(differenza);
        riga.pesoSaldo = peso(riga.saldo, r.saldo);
        const double pesoSaldo = *riga.pesoSaldo;

        const bool allocationDentro = dentro(pesoSaldo, riga.alcMin, riga.alcMax);
        if (!allocationDentro) ++r.contaFuori[MandatiAllocation];
        // A rate that could not be found is no figure to test.
        const bool conFigura = riga.diffPerc.has_value();
        const double percentuale = conFigura ? due(*riga.diffPerc) : 0;
        const bool prestazioneDentro = !conFigura || dentro(percentuale, riga.prfMin, riga.prfMax);
        if (!prestazioneDentro) {
            ++r.contaFuori[MandatiPerformance];
        } else if (o.scostamentoSaldo && conFigura) {
            RigaVarSaldi v;
            v.cliente = d.cliente;
            v.nome = d.nome;
            v.mandato = riga.mandato;
            v.prodCod = riga.prodotto;
            v.prodDes = riga.descrizione;
            v.saldo = riga.saldo;
            v.saldoPerc = differenza;
            v.saldoTirx = tassoMandato;
            v.saldoTot = totale;
            r.varSaldi.push_back(v);
        }
        if (marcatura() && conFigura && prestazioneDentro && (!o.esponiAllocation || allocationDentro)) {
            riga.colore = QStringLiteral("N") + riga.colore.trimmed();
        } else {
            r.investitoMostrato += riga.invEff;
            r.saldoMostrato += riga.saldo;
        }
    }
}

void Analisi::righeGruppi()
{
    const bool medio = o.medio();
    for (const Gruppo &g : gruppi) {
        if (stessoTesto(g.codice, QStringLiteral("z"))) {
            // Its key would be the total row's.
            r.messaggi << QStringLiteral("GRUPPO ") + g.codice +
                              QStringLiteral(": CODICE RISERVATO AL TOTALE, RIGA DEL GRUPPO NON CREATA");
            continue;
        }
        RigaLavoro riga;
        riga.mandato = chiaveGruppo(g.codice);
        riga.gruppo = QStringLiteral(".");
        riga.prodotto = g.codice;
        riga.descrizione = c.descrizioniGruppi.value(codiceGruppo(g.codice), QStringLiteral(" "));
        riga.invEff = g.investito;
        riga.versato = g.versato;
        riga.saldo = g.saldo;
        riga.differenza = g.saldo - g.investito;
        riga.pesoInvEff = peso(g.investito, r.investito);
        double percentuale = percentualeConfronto(g.investito, g.versato, g.saldo, o);
        const double tasso = c.descrizioniGruppi.contains(codiceGruppo(g.codice))
                                 ? TirGruppo(d.estratto, g.codice, o.netto, d.al, c.ricerche)
                                 : 0;
        if (medio) percentuale = tasso;
        riga.diffPerc = due(percentuale);
        riga.tirx = due(tasso);
        const double pesoSaldo = peso(g.saldo, r.saldo);
        riga.pesoSaldo = pesoSaldo;
        const Limiti l = c.limiti.leggi(riga.mandato, parametriLimiti(g.inizio));
        riga.prfMin = l.limiteMin;
        riga.adeguaMin = l.adeguaMin;
        riga.adeguaMax = l.adeguaMax;
        riga.prfMax = l.limiteMax;
        riga.alcMin = l.alcMin;
        riga.alcMax = l.alcMax;
        riga.colore = g.colore;
        const bool allocationDentro = dentro(pesoSaldo, l.alcMin, l.alcMax);
        const bool prestazioneDentro = dentro(percentuale, l.limiteMin, l.limiteMax);
        if (!allocationDentro) ++r.contaFuori[GruppiAllocation];
        if (!prestazioneDentro) ++r.contaFuori[GruppiPerformance];
        if (marcatura() && prestazioneDentro && (!o.esponiAllocation || allocationDentro))
            riga.colore = QStringLiteral("N") + riga.colore.trimmed();
        else
            ++r.righeGruppi;
        r.righe.push_back(riga);
    }
}

void Analisi::rigaTotale()
{
    RigaLavoro riga;
    riga.mandato = kChiaveTotale;
    riga.gruppo = QStringLiteral(".");
    riga.prodotto = QStringLiteral(".");
    riga.descrizione = QString(15, QLatin1Char(' ')) + QStringLiteral("TOTALE");
    riga.invEff = due(r.investito);
    riga.versato = due(r.versato);
    riga.saldo = due(r.saldo);
    riga.differenza = due(r.saldo - r.investito);
    double percentuale = percentualeConfronto(r.investito, r.versato, r.saldo, o);
    std::int32_t inizio = d.dal;
    if (reale()) inizio = std::max(c.primaDataCliente(), d.dal);
    const double tasso = TirCliente(d.portafoglio, o.netto, d.dal, d.al, c.ricerche);
    if (o.medio()) percentuale = tasso;
    riga.diffPerc = due(percentuale);
    riga.tirx = due(tasso);
    const Limiti l = c.limiti.leggi(kChiaveTotale, parametriLimiti(inizio));
    riga.adeguaMin = l.adeguaMin;
    riga.adeguaMax = l.adeguaMax;
    riga.prfMin = l.limiteMin;
    riga.prfMax = l.limiteMax;
    riga.alcMin = l.alcMin;
    riga.alcMax = l.alcMax;
    riga.colore = QStringLiteral("0");
    const bool prestazioneDentro = dentro(percentuale, l.limiteMin, l.limiteMax);
    if (!prestazioneDentro) ++r.contaFuori[SaldoPerformance];
    if (marcatura() && prestazioneDentro) riga.colore = QStringLiteral("N0");
    r.percentuale = percentuale;
    r.limiteMin = l.limiteMin;
    r.limiteMax = l.limiteMax;
    r.righe.push_back(riga);
}

RisultatoAnalisi Analisi::esegui()
{
    r.cliente = d.cliente;
    if (d.estratto.empty()) return r;
    r.conMovimenti = true;
    primoPasso();
    secondoPasso();
    righeGruppi();
    rigaTotale();
    // Mandate rows first, then groups and the total, each kind in key order as the table has them.
    std::vector<RigaLavoro> tutte;
    tutte.reserve(mandati.size() + r.righe.size());
    for (auto &[chiave, riga] : mandati)
        tutte.push_back(std::move(riga));
    for (RigaLavoro &riga : r.righe)
        tutte.push_back(std::move(riga));
    r.righe = std::move(tutte);
    return r;
}

} // namespace

RisultatoAnalisi ElaboraControllo(const DatiCliente &dati, ContestoAnalisi &contesto)
{
    return Analisi(dati, contesto).esegui();
}

} // namespace nivaro::check
