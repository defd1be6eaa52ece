#include "situation/engine/MotoreSituazione.h"
#include "situation/engine/MotoreSituazioneInterno.h"

#include "common/Globali.h"
#include "data/DateMovimenti.h"
#include "data/LettoriCampi.h"
#include "data/NumeroMovimento.h"
#include "data/TabelleMovimento.h"
#include "data/TimbriLavoro.h"
#include "data/Transitorio.h"
#include "platform/dao/Error.h"
#include "platform/dao/Recordset.h"
#include "platform/vb/Format.h"
#include "platform/vb/Strings.h"
#include "situation/engine/GrigliaSituazione.h"
#include "valuation/RateoCedola.h"
#include "valuation/RicercheValutazione.h"
#include "valuation/SaldoCliente.h"
#include <QSet>
#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <exception>
#include <initializer_list>
#include <optional>

namespace nivaro
{

using namespace motore_situazione;

MotoreSituazione::MotoreSituazione(OpzioniSituazione opzioni, SegnalazioniSituazione *segnalazioni)
    : m_o(std::move(opzioni)), m_s(segnalazioni ? segnalazioni : &m_nessuna)
{
}

void MotoreSituazione::avvisa(const QString &testo, AvvisoSituazione::Titolo tipo, bool esclamazione,
                              const QString &titolo) const
{
    AvvisoSituazione a;
    a.testo = testo;
    a.tipoTitolo = tipo;
    a.titolo = titolo;
    a.esclamazione = esclamazione;
    m_s->avviso(a);
}

void MotoreSituazione::azzeraRatei()
{
    m_mandatiRateo.assign(1, QString());
    m_movimentiRateo.assign(1, 0);
}

void MotoreSituazione::azzeraValuteUsate()
{
    m_valute.fill(ValutaUsata{});
    m_dataCambioMinima = 99999;
}

// ---------------------------------------------------------------------------------------------
// Extraction

std::int32_t MotoreSituazione::primoMovimento(std::int32_t cliente) const
{
    const vb::Date d = CalcolaDataMovimentiCliente(m_o.dati, m_o.tabMovimenti, cliente, m_o.marriage,
                                                   m_o.tipoEC.trimmed(), false, vb::Date(m_o.oggi));
    return static_cast<std::int32_t>(std::floor(d.serial()));
}

bool MotoreSituazione::copia(std::int32_t cliente, bool svuota)
{
    try {
        if (svuota) SvuotaTransitorio(m_o.work, m_o.tabMovTemp);
        RichiestaTransitorio r;
        r.tabella = m_o.tabMovTemp;
        r.tabMovimenti = m_o.tabMovimenti;
        r.cliente = cliente;
        r.squadra = m_o.filtroSquadra;
        r.marriage = m_o.marriage;
        r.dal = m_o.dataInizioCopia;
        r.al = m_o.dataFine;
        r.tipoEC = m_o.tipoEC.trimmed();
        CopiaTransitorio(m_o.work, r);
        return true;
    } catch (const vb::Error &) {
        // reported below, as every other failure of the copy
    }
    avvisa(QStringLiteral("ERRORE NELLA GENERAZIONE DEL TRANSITORIO: ") + m_o.tabMovTemp,
           AvvisoSituazione::Titolo::Programma, false);
    return false;
}

void MotoreSituazione::saldiIniziali(std::int32_t cliente)
{
    ParametriSaldoCliente p;
    p.dati = m_o.dati;
    p.work = m_o.work;
    p.tabMovimenti = m_o.tabMovimenti;
    p.tabMovTemp = m_o.tabMovTemp;
    p.codCliente = cliente;
    p.cointestati = m_o.marriage;
    p.dal = m_o.dataInizio;
    p.al = m_o.dataFine;
    p.tipoElenco = m_o.tipoEC;
    p.saldiIniOggi = m_o.saldiIniOggi;
    p.oggi = m_o.oggi;
    p.parametri = m_o.parametri;

    const long long ultimoPrima = m_modoGruppo ? UltimoCodiceLavoro(m_o.work, m_o.tabMovTemp) : 0;

    RisultatoSaldoCliente r;
    try {
        r = calcolaSaldoCliente(p);
    } catch (const dao::Error &e) {
        r.errore = RisultatoSaldoCliente::Errore::Apertura;
        r.numeroErrore = e.number();
        r.testoErrore = e.text();
    }
    switch (r.errore) {
    case RisultatoSaldoCliente::Errore::Nessuno:
        break;
    case RisultatoSaldoCliente::Errore::Apertura:
        avvisa(QStringLiteral("ERRORE IN APERTURA MOVIMENTI TEMPORANEI\n%1: %2")
                   .arg(r.numeroErrore)
                   .arg(r.testoErrore),
               AvvisoSituazione::Titolo::Programma, true);
        break;
    case RisultatoSaldoCliente::Errore::Aggiornamento:
        avvisa(QStringLiteral("ERRORE IN AGGIORNAMENTO SALDO CLIENTE\nErrore: %1-%2")
                   .arg(r.numeroErrore)
                   .arg(r.testoErrore),
               AvvisoSituazione::Titolo::ErroreProgramma, true);
        break;
    }

    if (m_modoGruppo && r.righeAggiunte > 0) {
        // A mandate co-held by two members already has its opening position from the first one.
        ScartaSaldiDoppi(m_o.work, m_o.tabMovTemp, ultimoPrima);
    }
}

QString MotoreSituazione::FiltraProdottoTipoEC(const QString &codice) const
{
    if (codice.isEmpty()) return QString();
    const QString tipo = m_o.tipoEC.trimmed();
    if (TipoECTutto(tipo)) return codice;
    dao::Recordset rs = m_o.dati.openRecordset(
        QStringLiteral("SELECT Codice, Categoria FROM TabProdotti WHERE Codice = ? AND Categoria IN "
                       "(SELECT Categoria FROM TabTipoEC WHERE Codice = ?)"),
        dao::RecordsetType::Snapshot, {codice, tipo});
    const bool trovato = !rs.eof();
    rs.close();
    return trovato ? codice : QString();
}

void MotoreSituazione::movimentiFuturi(std::int32_t cliente)
{
    if (m_o.oggi - m_o.dataFine > 30) return;
    dao::Params prodotti;
    for (const QString &voce : vociElenco(m_o.parametri.vitaRiv + m_o.parametri.rasBank))
        if (!FiltraProdottoTipoEC(voce).isEmpty()) prodotti.emplace_back(zeriSinistra(voce));
    if (prodotti.empty()) return;

    const QString t = TabellaLavoroAmmessa(m_o.tabMovTemp);
    const QString m = TabellaMovimentiAmmessa(m_o.tabMovimenti);
    QString sql =
        QStringLiteral("INSERT INTO %1 SELECT %2.* FROM %2 INNER JOIN Mandati ON Mandati.ManMandato = "
                       "%2.MovMandato INNER JOIN Cointestatari ON Mandati.ManMandato = "
                       "Cointestatari.CoMandato INNER JOIN TabProdotti ON Mandati.ManProdotto = "
                       "TabProdotti.Codice WHERE ")
            .arg(t, m);
    dao::Params params{dao::Value(static_cast<long long>(cliente))};
    if (m_o.marriage) {
        sql += QStringLiteral("(Cointestatari.CoCliente = ? OR Cointestatari.CoIntestato = ?)");
        params.emplace_back(static_cast<long long>(cliente));
    } else {
        sql += QStringLiteral("Cointestatari.CoCliente = ? AND Cointestatari.CoIntestato < 1");
    }
    sql += QStringLiteral(" AND %1.MovData > ? AND TabProdotti.Codice IN (").arg(m);
    params.emplace_back(static_cast<long long>(m_o.dataFine));
    for (std::size_t i = 0; i < prodotti.size(); ++i)
        sql += i == 0 ? QStringLiteral("?") : QStringLiteral(", ?");
    sql += QLatin1Char(')');
    params.insert(params.end(), prodotti.begin(), prodotti.end());
    try {
        // Rows already there (a movement reached through two holder rows) are skipped.
        m_o.work.execute(sql, params, false);
    } catch (const dao::Error &) {
        // Best effort: the later movements are an extra, their failure appends nothing.
    }
}

void MotoreSituazione::AggiungiMovimentiFuturi()
{
    movimentiFuturi(m_o.cliente);
}

bool MotoreSituazione::EstraiMovimentiCliente()
{
    if (m_o.cliente == 0) return false;
    m_modoGruppo = false;
    azzeraRatei();
    m_dataPrimoMovimento = primoMovimento(m_o.cliente);
    m_s->progresso(kAttesa);
    ScritturaUnica scrittura(m_o.workspace);
    if (!copia(m_o.cliente, true)) return false;
    if (m_dataPrimoMovimento < m_o.dataInizio) saldiIniziali(m_o.cliente);
    movimentiFuturi(m_o.cliente);
    return true;
}

bool MotoreSituazione::EstraiMovimentiGruppo()
{
    if (m_o.gruppo == 0) return false;
    azzeraRatei();
    m_s->progresso(kAttesa);
    const std::int32_t corrente = m_o.cliente;

    std::vector<std::int32_t> membri;
    {
        dao::Recordset rs = m_o.dati.openRecordset(
            QStringLiteral("SELECT Cliente FROM Squadre WHERE Squadra = ?"), dao::RecordsetType::Snapshot,
            {dao::Value(static_cast<long long>(m_o.gruppo))});
        for (; !rs.eof(); rs.moveNext())
            membri.push_back(static_cast<std::int32_t>(campi::numero(rs.field(0))));
        rs.close();
    }
    // Opening positions of later members skip the mandates an earlier one already brought.
    m_modoGruppo = true;
    std::optional<ScritturaUnica> scrittura(std::in_place, m_o.workspace);
    m_dataPrimoMovimento = m_o.oggi;
    for (const std::int32_t membro : membri) {
        const std::int32_t primo = primoMovimento(membro);
        if (primo < m_dataPrimoMovimento) m_dataPrimoMovimento = primo;
        m_o.cliente = membro;
        const bool daPrimo = m_o.tipoPeriodo == 0;
        if (daPrimo) m_o.dataInizio = m_o.dataInizioCopia = m_dataPrimoMovimento;
        m_s->membroGruppo(membro, m_o.dataInizio, daPrimo);
        if (membro == corrente) continue;
        if (!copia(membro, false)) return false;
        if (m_o.dataInizio > primo) saldiIniziali(membro);
        movimentiFuturi(membro);
    }
    scrittura.reset();
    // The client stays the last member, as the screen's code box does until the grid is filled.
    ValutaMandati();
    return true;
}

} // namespace nivaro
