/*
 * Fills a work table with the movements of one client or of a group's members, ready for the
 * valuation. For a client the rows are either copied at once, followed by opening positions and
 * later movements, or the copy is left waiting in the work database for CopiaRinviata::scrivi to
 * write. A deferred copy compares what it wrote with the fingerprint of the rows valued meanwhile,
 * and CompletaEstratto tells the caller when they differ. The group extraction adds member after
 * member to the same table and ends by calling ValutaMandati.
 */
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
#include <bit>
#include <cmath>
#include <cstring>
#include <deque>
#include <exception>
#include <initializer_list>
#include <optional>

namespace nivaro
{

using namespace motore_situazione;

// With no listener given, m_s points to the engine's own m_nessuna, so calls through it need no
// null test.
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
    // Both lists restart with one empty slot, which keeps them parallel; IndiceRateoMandato takes
    // that slot before it grows them.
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
    // Rounding down drops any time of day, leaving the whole day number that is compared with
    // dataInizio.
    return static_cast<std::int32_t>(std::floor(d.serial()));
}

// The immediate copy and the deferred one both build their request here, so they select the same
// movements.
RichiestaTransitorio MotoreSituazione::richiesta(std::int32_t cliente) const
{
    RichiestaTransitorio r;
    r.tabella = m_o.tabMovTemp;
    r.tabMovimenti = m_o.tabMovimenti;
    r.cliente = cliente;
    r.squadra = m_o.filtroSquadra;
    r.marriage = m_o.marriage;
    r.dal = m_o.dataInizioCopia;
    r.al = m_o.dataFine;
    r.tipoEC = m_o.tipoEC.trimmed();
    return r;
}

// With svuota false the rows are added to those already in the table, as the group extraction
// needs. A failure is reported to the listener and returned as false, never thrown on as a
// vb::Error.
bool MotoreSituazione::copia(std::int32_t cliente, bool svuota)
{
    try {
        if (svuota) SvuotaTransitorio(m_o.work, m_o.tabMovTemp);
        CopiaTransitorio(m_o.work, richiesta(cliente));
        return true;
    } catch (const vb::Error &) {
        // reported below, as every other failure of the copy
    }
    avvisa(QStringLiteral("ERRORE NELLA GENERAZIONE DEL TRANSITORIO: ") + m_o.tabMovTemp,
           AvvisoSituazione::Titolo::Programma, false);
    return false;
}

namespace
{

// The book's movement table and the work table have the same columns, in the same order and of the
// same declared types: the copy puts each value where a read of the book finds it, unchanged.
bool stesseColonne(const dao::Database &dati, const QString &movimenti, const dao::Database &work,
                   const QString &tabella)
{
    const dao::Database libro = dati.locate(movimenti);
    if (!libro.isValid()) return false;
    const std::vector<dao::FieldInfo> a = libro.fields(movimenti);
    const std::vector<dao::FieldInfo> b = work.fields(tabella);
    if (a.size() != b.size()) return false;
    // Compared position by position, so the same columns in another order count as different; only
    // upper and lower case are ignored.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].name.compare(b[i].name, Qt::CaseInsensitive) != 0 ||
            a[i].declaredType.compare(b[i].declaredType, Qt::CaseInsensitive) != 0)
            return false;
    return true;
}

} // namespace

// Sets up the copy without making it. False means that it cannot be deferred (an empty period,
// differing columns, an error) and that the caller must copy at once; nothing is reported here.
bool MotoreSituazione::rinviaCopia()
{
    const RichiestaTransitorio r = richiesta(m_o.cliente);
    if (r.dal > r.al) return false;
    auto c = std::make_shared<CopiaRinviata>();
    try {
        c->tabella = TabellaLavoroAmmessa(r.tabella);
        if (!stesseColonne(m_o.dati, TabellaMovimentiAmmessa(r.tabMovimenti), m_o.work, c->tabella))
            return false;
        c->selezioni = SelezioniTransitorio(r);
        c->futuri = selezioneFuturi(r.cliente);
        c->timbro = TimbraLavoro(c->tabella, r.cliente, r.dal, r.al, r.schermo);
        // The callback holds its own share of the request, so the copy can still run after the
        // engine has let go of m_rinvio.
        c->id = m_o.work.deferUntilUsed(c->tabella, [c](const dao::Database &work) { c->scrivi(work); });
    } catch (const vb::Error &) {
        return false; // the copy meets it again, and tells
    }
    m_rinvio = std::move(c);
    return true;
}

void MotoreSituazione::lasciaRinvio()
{
    // When tabMovTemp has changed since, the waiting copy belongs to another table: it stays
    // queued and only the engine's hold on it ends.
    if (!m_rinvio) return;
    // This engine rewrites its table now: the copy it left waiting there is not wanted any more.
    if (m_rinvio->tabella.compare(m_o.tabMovTemp, Qt::CaseInsensitive) == 0)
        m_o.work.dropDeferred(m_rinvio->id);
    m_rinvio.reset();
}

// Forces the waiting copy and returns true only when the rows written differ from those valued, so
// that the caller knows its figures are out of date. If the copy is still waiting after the run,
// m_rinvio is kept for a later attempt.
bool MotoreSituazione::CompletaEstratto()
{
    if (!m_rinvio) return false;
    const std::shared_ptr<CopiaRinviata> c = m_rinvio;
    m_o.work.runDeferred(c->id);
    if (m_o.work.isDeferred(c->id)) return false;
    m_rinvio.reset();
    return c->diversa;
}

bool MotoreSituazione::copiaInAttesa() const
{
    return m_rinvio && m_o.work.isDeferred(m_rinvio->id);
}

void MotoreSituazione::CopiaRinviata::scrivi(const dao::Database &work)
{
    // Whether anything was written anywhere, or committed to the book by another program, since
    // the valuation read the rows (the data version lists this workspace's own counters first,
    // then what each file's other connections committed).
    bool comeLetta = false;
    const bool letta = !versioneLettura.empty();
    // Two tests: nothing at all has changed since the valuation ended, and between its reading and
    // its end only the first two entries, this workspace's own counters, may have moved. The
    // valuation's own writes therefore do not force a comparison.
    if (letta && !versioneFine.empty()) {
        const std::vector<long long> ora = work.dataVersion();
        comeLetta = ora == versioneFine && versioneLettura.size() == ora.size() &&
                    std::equal(ora.begin() + 2, ora.end(), versioneLettura.begin() + 2);
    }
    {
        // The delete and the inserts share one transaction, committed only when the table is
        // complete.
        dao::Transaction t(work, dao::workOnly);
        work.execute(QStringLiteral("DELETE FROM ") + tabella);
        for (const SelezioneEstratto &s : selezioni)
            work.executeSkippingDuplicates(QStringLiteral("INSERT INTO ") + tabella + QLatin1Char(' ') +
                                               s.sql(QStringLiteral("%1.*")),
                                           s.parametri);
        if (futuri) {
            try {
                // Rows already there (a movement reached through two holder rows) are skipped.
                work.execute(QStringLiteral("INSERT INTO ") + tabella + QLatin1Char(' ') +
                                 futuri->sql(QStringLiteral("%1.*")),
                             futuri->parametri, false);
            } catch (const dao::Error &) {
                // Best effort, as at the extraction.
            }
        }
        t.commit();
    }
    // Without a recorded reading there is nothing to compare with, and with unchanged versions the
    // rows must be the same; both cases save reading the table back.
    if (!letta || comeLetta) return;
    ImprontaRighe scritte;
    std::array<dao::Cursor::Cell, 9> celle;
    // Reads back the valuation's own columns, without their table prefix, because the fingerprint
    // only matches when the same cells are mixed in the same order.
    for (dao::Cursor rs = work.openCursor(
             QStringLiteral("SELECT %1 FROM %2")
                 .arg(QString(ColonneValutazione()).replace(QStringLiteral("%1."), QString()), tabella));
         !rs.eof(); rs.moveNext()) {
        rs.cells(0, celle);
        scritte.aggiungi(celle);
    }
    if (scritte == impronta) return;
    diversa = true;
    // Whoever valued the rows read meanwhile sees the table filled again.
    TimbraLavoro(tabella, timbro.cliente, timbro.dal, timbro.al, timbro.schermo);
}

// Adds one row to the fingerprint. Row hashes are summed, so the order in which rows arrive does
// not matter, while a repeated row still changes both the sum and the count. The order of the
// cells within a row does matter.
void ImprontaRighe::aggiungi(std::span<const dao::Cursor::Cell> celle)
{
    using S = dao::Cursor::Storage;
    // Each cell's kind and value mixed in turn; no room taken, the rows are many.
    std::uint64_t h = 0x9e3779b97f4a7c15ULL;
    const auto mescola = [&h](std::uint64_t v) {
        h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
        h *= 0xff51afd7ed558ccdULL;
    };
    for (const dao::Cursor::Cell &c : celle) {
        // The kind goes in first, so an integer 1 and a real 1.0 differ, and a null cell still
        // leaves its mark.
        mescola(std::uint64_t(c.storage));
        if (c.storage == S::Integer)
            mescola(std::uint64_t(c.integer));
        else if (c.storage == S::Real)
            mescola(std::bit_cast<std::uint64_t>(c.real));
        else if (c.storage == S::Text || c.storage == S::Blob) {
            // The bytes eight at a time, the length with the last ones.
            const qsizetype n = c.text.size();
            qsizetype i = 0;
            for (; i + 8 <= n; i += 8) {
                std::uint64_t w = 0;
                std::memcpy(&w, c.text.data() + i, 8);
                mescola(w);
            }
            // At most 7 bytes are left here. A text of 11 bytes gives one full word, then 3 bytes
            // mixed with the length 11; one of 8 bytes gives its word, then the length alone.
            std::uint64_t w = 0;
            if (n > i) std::memcpy(&w, c.text.data() + i, std::size_t(n - i));
            mescola(w ^ (std::uint64_t(n) << 56));
        }
    }
    ++righe;
    somma += h ^ (h >> 31);
}

// Adds the client's opening positions to the work table, computed from the rows already copied
// there, so it must run after copia. A failure only raises a warning: the extraction goes on
// without them.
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

    // Taken before any row is added, so that ScartaSaldiDoppi can tell this member's new rows from
    // those of earlier members.
    const long long ultimoPrima = m_modoGruppo ? UltimoCodiceLavoro(m_o.work, m_o.tabMovTemp) : 0;

    RisultatoSaldoCliente r;
    try {
        r = calcolaSaldoCliente(p);
    } catch (const dao::Error &e) {
        // A database error thrown by the calculation is turned into an opening error, so it
        // reaches the user through the same switch as the returned ones.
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

// Returns the code itself when the statement type admits the product's category, else an empty
// string, which callers read as "leave it out". A type that covers everything admits any code
// without a query.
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

std::optional<SelezioneEstratto> MotoreSituazione::selezioneFuturi(std::int32_t cliente) const
{
    // Later movements matter only for a recent end date: 30 days before today still passes, 31
    // does not, and an end date in the future passes too.
    if (m_o.oggi - m_o.dataFine > 30) return std::nullopt;
    dao::Params prodotti;
    for (const QString &voce : vociElenco(m_o.parametri.vitaRiv + m_o.parametri.rasBank))
        if (!FiltraProdottoTipoEC(voce).isEmpty()) prodotti.emplace_back(zeriSinistra(voce));
    // An empty list would leave "IN ()" in the query, so no selection is built at all.
    if (prodotti.empty()) return std::nullopt;

    const QString m = TabellaMovimentiAmmessa(m_o.tabMovimenti);
    QString da =
        QStringLiteral(" FROM %1 INNER JOIN Mandati ON Mandati.ManMandato = %1.MovMandato INNER JOIN "
                       "Cointestatari ON Mandati.ManMandato = Cointestatari.CoMandato INNER JOIN "
                       "TabProdotti ON Mandati.ManProdotto = TabProdotti.Codice WHERE ")
            .arg(m);
    // The parameters must follow the order of the question marks: the client (twice with
    // marriage), the end date, then one per product.
    dao::Params params{dao::Value(static_cast<long long>(cliente))};
    if (m_o.marriage) {
        da += QStringLiteral("(Cointestatari.CoCliente = ? OR Cointestatari.CoIntestato = ?)");
        params.emplace_back(static_cast<long long>(cliente));
    } else {
        da += QStringLiteral("Cointestatari.CoCliente = ? AND Cointestatari.CoIntestato < 1");
    }
    da += QStringLiteral(" AND %1.MovData > ? AND TabProdotti.Codice IN (").arg(m);
    params.emplace_back(static_cast<long long>(m_o.dataFine));
    for (std::size_t i = 0; i < prodotti.size(); ++i)
        da += i == 0 ? QStringLiteral("?") : QStringLiteral(", ?");
    da += QLatin1Char(')');
    params.insert(params.end(), prodotti.begin(), prodotti.end());
    return SelezioneEstratto{m, da, params};
}

void MotoreSituazione::movimentiFuturi(std::int32_t cliente)
{
    const std::optional<SelezioneEstratto> futuri = selezioneFuturi(cliente);
    if (!futuri) return;
    const QString t = TabellaLavoroAmmessa(m_o.tabMovTemp);
    try {
        // Rows already there (a movement reached through two holder rows) are skipped.
        m_o.work.execute(QStringLiteral("INSERT INTO ") + t + QLatin1Char(' ') +
                             futuri->sql(QStringLiteral("%1.*")),
                         futuri->parametri, false);
    } catch (const dao::Error &) {
        // Best effort: the later movements are an extra, their failure appends nothing.
    }
}

void MotoreSituazione::AggiungiMovimentiFuturi()
{
    movimentiFuturi(m_o.cliente);
}

// Prepares the table for one client; false means no client or a failed copy. The first movement
// date is read first because it decides the rest: movements before dataInizio call for opening
// positions, which rule out deferring. The deferred path returns early because scrivi also inserts
// the later movements.
bool MotoreSituazione::EstraiMovimentiCliente()
{
    if (m_o.cliente == 0) return false;
    m_modoGruppo = false;
    azzeraRatei();
    m_dataPrimoMovimento = primoMovimento(m_o.cliente);
    m_s->progresso(kAttesa);
    // Must come before either path, or a copy still waiting from an earlier extraction could later
    // overwrite the new rows.
    lasciaRinvio();
    // Opening positions are computed from the copied rows: with them the copy is made now.
    if (m_o.copiaRinviata && m_dataPrimoMovimento >= m_o.dataInizio && rinviaCopia()) return true;
    ScritturaUnica scrittura(m_o.workspace);
    if (!copia(m_o.cliente, true)) return false;
    if (m_dataPrimoMovimento < m_o.dataInizio) saldiIniziali(m_o.cliente);
    movimentiFuturi(m_o.cliente);
    return true;
}

// Adds the other members' movements to the table without emptying it. The current client's rows
// are not copied here, so they must already be there from its own extraction.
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
    // Starts from today and only goes down as members are read, ending at the earliest first
    // movement of the group.
    m_dataPrimoMovimento = m_o.oggi;
    for (const std::int32_t membro : membri) {
        const std::int32_t primo = primoMovimento(membro);
        if (primo < m_dataPrimoMovimento) m_dataPrimoMovimento = primo;
        m_o.cliente = membro;
        const bool daPrimo = m_o.tipoPeriodo == 0;
        // With period type 0 the start follows the running minimum: first movements on days 200,
        // 150 and 180 give starts of 200, 150 and 150. The start is then never later than the
        // member's own first movement, so no opening positions are computed below.
        if (daPrimo) m_o.dataInizio = m_o.dataInizioCopia = m_dataPrimoMovimento;
        m_s->membroGruppo(membro, m_o.dataInizio, daPrimo);
        // Skipped only after its dates have counted towards the minimum and the listener has been
        // told of it.
        if (membro == corrente) continue;
        if (!copia(membro, false)) return false;
        if (m_o.dataInizio > primo) saldiIniziali(membro);
        movimentiFuturi(membro);
    }
    // Ends the write scope before the valuation, which runs outside it.
    scrittura.reset();
    // The client stays the last member, as the screen's code box does until the grid is filled.
    ValutaMandati();
    return true;
}

} // namespace nivaro
