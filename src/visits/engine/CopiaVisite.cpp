#include "visits/engine/CopiaVisite.h"

#include "common/DaAltri.h"
#include "common/SubRoutines.h"
#include "data/LettoriCampi.h"
#include "data/RecordLetto.h"
#include "data/RigaCliente.h"
#include "data/Schema.h"
#include "platform/dao/Cursor.h"
#include "platform/dao/Error.h"
#include "platform/dao/Guardia.h"
#include "platform/dao/ScrittureProprie.h"
#include "platform/dao/Workspace.h"
#include "platform/vb/Date.h"
#include "platform/vb/Format.h"

#include <cmath>
#include <map>
#include <set>

namespace nivaro::visite
{

namespace
{

const QString kBase = QStringLiteral("VisiteN");
const QString kCopia = QStringLiteral("VisiteNBk");

dao::Value intero(std::int32_t n)
{
    return dao::Value(static_cast<long long>(n));
}

std::int32_t giorno(const dao::Value &v)
{
    return static_cast<std::int32_t>(std::floor(campi::numero(v)));
}

const QString kCampi =
    QStringLiteral("VsData, VsVersato, VsPrelevato, VsTrasferitoP, VsTrasferitoN, VsSaldo, "
                   "VsDataSaldo, VsPercAss, VsPercTir, VsTipoElenco");

// A row read with kCampi; figures null-safe, percentages in single precision as stored.
Visita VisitaDa(const std::vector<dao::Value> &r)
{
    Visita v;
    v.data = giorno(r[0]);
    v.versato = campi::numero(r[1]);
    v.prelevato = campi::numero(r[2]);
    v.trasferitoP = campi::numero(r[3]);
    v.trasferitoN = campi::numero(r[4]);
    v.saldo = campi::numero(r[5]);
    v.dataSaldo = giorno(r[6]);
    v.percAss = static_cast<float>(campi::numero(r[7]));
    v.percTir = static_cast<float>(campi::numero(r[8]));
    v.tipoElenco = r[9].isNull() ? QString() : r[9].toString();
    return v;
}

void inserisci(const dao::Database &db, const QString &tabella, std::int32_t cliente, const Visita &v)
{
    db.execute(QStringLiteral("INSERT INTO %1 (VsCliente, %2) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                   .arg(tabella, kCampi),
               {intero(cliente), intero(v.data), dao::Value(v.versato), dao::Value(v.prelevato),
                dao::Value(v.trasferitoP), dao::Value(v.trasferitoN), dao::Value(v.saldo),
                intero(v.dataSaldo), dao::Value(v.percAss), dao::Value(v.percTir),
                v.tipoElenco.isEmpty() ? dao::Value() : dao::Value(v.tipoElenco)});
}

std::optional<Visita> leggi(const dao::Database &db, const QString &tabella, std::int32_t cliente,
                            std::int32_t data)
{
    const auto r = db.firstRow(
        QStringLiteral("SELECT %1 FROM %2 WHERE VsCliente = ? AND VsData = ?").arg(kCampi, tabella),
        {intero(cliente), intero(data)});
    if (!r) return std::nullopt;
    return VisitaDa(*r);
}

std::vector<Visita> visiteDi(const dao::Database &db, const QString &tabella, std::int32_t cliente,
                             const QString &verso)
{
    std::vector<Visita> r;
    dao::Cursor c = db.openCursor(QStringLiteral("SELECT %1 FROM %2 WHERE VsCliente = ? ORDER BY VsData %3")
                                      .arg(kCampi, tabella, verso),
                                  {intero(cliente)});
    for (; !c.eof(); c.moveNext()) {
        std::vector<dao::Value> valori;
        for (int i = 0; i < 10; ++i)
            valori.push_back(c.field(i));
        r.push_back(VisitaDa(valori));
    }
    return r;
}

// Each day's row of the client's stored log, by its identity.
std::map<std::int32_t, long long> righeVisite(const dao::Database &visite, std::int32_t cliente)
{
    std::map<std::int32_t, long long> righe;
    for (dao::Cursor c = visite.openCursor(
             QStringLiteral("SELECT VsData, rowid FROM VisiteN WHERE VsCliente = ?"), {intero(cliente)});
         !c.eof(); c.moveNext())
        righe.emplace(giorno(c.field(0)), static_cast<long long>(c.field(1).toDouble()));
    return righe;
}

QStringList nomiCampi(const dao::Database &db, const QString &tabella)
{
    QStringList nomi;
    for (const auto &f : db.fields(tabella))
        nomi << f.name.toLower();
    return nomi;
}

} // namespace

double FiguraDaCasella(const QString &testo)
{
    return vb::FormatRound(TestoInDouble(vb::Variant(testo.trimmed())), 2);
}

VisiteCambiate::VisiteCambiate(std::int32_t g, bool proprio)
    // The old engine's number for a row another user changed meanwhile.
    : vb::Error(3197,
                QStringLiteral("LA VISITA DEL %1 E' STATA MODIFICATA")
                        .arg(vb::Format(vb::Date(g), QStringLiteral("dd/mm/yyyy"))) +
                    DaUnAltroUtente(proprio) + QStringLiteral(" DOPO LA LETTURA") + QChar(10) +
                    QStringLiteral("LE VISITE DEL CLIENTE SONO STATE RILETTE: NESSUNA MODIFICA SALVATA")),
      giorno(g)
{
}

CopiaVisite::CopiaVisite(dao::Database visite, dao::Database lavoro, std::int32_t cliente,
                         std::int32_t abbinamento)
    : m_visite(std::move(visite)), m_lavoro(std::move(lavoro)),
      m_tabCopia(m_lavoro.schema() + QLatin1Char('.') + kCopia), m_cliente(cliente),
      m_abbinamento(abbinamento)
{
}

namespace
{

// Inside the log's transaction: the client's stored visits count as read by the guard over
// shared rows, for the statement that read them to compare.
void segnaLette(const dao::Database &visite, std::int32_t cliente)
{
    visite.firstRow(
        QStringLiteral("SELECT count(dao_riga_letta('VisiteN', rowid)) FROM VisiteN WHERE VsCliente = ?"),
        {dao::Value(static_cast<long long>(cliente))});
}

// The client record with this code and identity (rowid), found in the write's transaction: the
// visits written under it count as under a parent checked. Another client given the code since
// is not met.
bool clienteComeLetto(const dao::Database &visite, std::int32_t cliente, long long riga)
{
    return riga > 0 && RigaComeMostrata(visite, QStringLiteral("Clienti"), {QStringLiteral("CliCodice")},
                                        {dao::Value(static_cast<long long>(cliente))},
                                        {QStringLiteral("rowid")}, {dao::Value(riga)});
}

// A visit is written only under the client the log was opened on: another operator may have
// deleted him, and given his code to a new client.
void controllaCliente(const dao::Database &visite, std::int32_t cliente, long long riga)
{
    if (!clienteComeLetto(visite, cliente, riga))
        throw dao::Error(dao::err::UncheckedWrite, MessaggioClienteCancellato(visite, cliente, riga) +
                                                       QChar(10) +
                                                       QStringLiteral("NESSUNA MODIFICA SALVATA"));
}

// The pairing row of `cliente` in pair `abbinamento` with this identity, still there.
bool abbinamentoComeLetto(const dao::Database &visite, std::int32_t cliente, std::int32_t abbinamento,
                          long long riga)
{
    return riga > 0 && visite
                           .firstRow(QStringLiteral("SELECT 1 FROM AbbVisite WHERE AbbCliente = ? AND "
                                                    "Abbinamento = ? AND rowid = ?"),
                                     {dao::Value(static_cast<long long>(cliente)),
                                      dao::Value(static_cast<long long>(abbinamento)), dao::Value(riga)})
                           .has_value();
}

} // namespace

void CopiaVisite::crea()
{
    // An abandoned edit gives its visit back: its pair must not move the partners' visits.
    if (m_aperta) {
        m_spostamenti.erase(m_spostamenti.begin() + static_cast<std::ptrdiff_t>(*m_aperta));
        m_aperta.reset();
    }
    dao::Transaction tx(m_visite);
    // The copy is written back by position: a copy of another shape is made again.
    if (m_lavoro.tableExists(kCopia) && nomiCampi(m_lavoro, kCopia) != nomiCampi(m_visite, kBase))
        m_lavoro.deleteTable(kCopia);
    if (!m_lavoro.tableExists(kCopia)) CreaTabellaDaSchema(m_lavoro, QStringLiteral("VisiteDV.sql"), kCopia);
    ricopia();
    if (!m_identitaLetta) leggiIdentita();
    tx.commit();
    m_identitaLetta = true;
}

// The client's record and pair as the log opens on them, by identity: codes are given again.
void CopiaVisite::leggiIdentita()
{
    const dao::Value cliente = intero(m_cliente);
    const auto riga =
        m_visite.firstRow(QStringLiteral("SELECT rowid FROM Clienti WHERE CliCodice = ?"), {cliente});
    m_rigaCliente = riga ? (*riga)[0].toLong() : 0;
    m_rigaAbbinamento = 0;
    m_abbinati.clear();
    if (m_abbinamento <= 0) return;
    const auto proprio = m_visite.firstRow(
        QStringLiteral("SELECT rowid FROM AbbVisite WHERE AbbCliente = ? AND Abbinamento = ?"),
        {cliente, intero(m_abbinamento)});
    if (!proprio) return;
    m_rigaAbbinamento = (*proprio)[0].toLong();
    dao::Cursor c = m_visite.openCursor(
        QStringLiteral("SELECT a.AbbCliente, a.rowid, c.rowid FROM AbbVisite a JOIN Clienti c ON "
                       "c.CliCodice = a.AbbCliente WHERE a.Abbinamento = ? AND a.AbbCliente <> ?"),
        {intero(m_abbinamento), cliente});
    for (; !c.eof(); c.moveNext())
        m_abbinati.push_back({giorno(c.field(0)), c.field(1).toLong(), c.field(2).toLong()});
}

// The copy and the log as read made again from the client's stored visits.
void CopiaVisite::ricopia()
{
    m_lavoro.execute(QStringLiteral("DELETE FROM %1").arg(m_tabCopia));
    m_lavoro.execute(QStringLiteral("INSERT INTO %1 SELECT * FROM %2.VisiteN WHERE VsCliente = ?")
                         .arg(m_tabCopia, m_visite.schema()),
                     {intero(m_cliente)});
    m_letti = VisiteRegistrate(m_visite, m_cliente);
    m_righeLette = righeVisite(m_visite, m_cliente);
}

std::vector<Visita> CopiaVisite::righe() const
{
    return visiteDi(m_lavoro, m_tabCopia, m_cliente, QStringLiteral("DESC"));
}

std::vector<Visita> VisiteRegistrate(const dao::Database &visite, std::int32_t cliente)
{
    return visiteDi(visite, kBase, cliente, QStringLiteral("ASC"));
}

CopiaVisite::Apertura CopiaVisite::apri(std::int32_t data, Visita &visita)
{
    if (m_aperta) return Apertura::GiaAperta;
    dao::Transaction tx(m_visite);
    const auto v = leggi(m_lavoro, m_tabCopia, m_cliente, data);
    if (!v) return Apertura::Inesistente;
    m_lavoro.execute(QStringLiteral("DELETE FROM %1 WHERE VsCliente = ? AND VsData = ?").arg(m_tabCopia),
                     {intero(m_cliente), intero(data)});
    tx.commit();
    visita = *v;
    m_spostamenti.push_back({data, 0});
    m_aperta = m_spostamenti.size() - 1;
    return Apertura::Aperta;
}

std::int32_t CopiaVisite::conferma(const Visita &visita)
{
    return scrivi(&visita);
}

std::int32_t CopiaVisite::elimina()
{
    return scrivi(nullptr);
}

std::int32_t CopiaVisite::scrivi(const Visita *visita)
{
    const dao::Value cliente = intero(m_cliente);
    const std::vector<Spostamento> prima = m_spostamenti;
    const std::vector<Visita> lettiPrima = m_letti;
    const std::map<std::int32_t, long long> righePrima = m_righeLette;
    try {
        dao::Transaction tx(m_visite);
        if (visita) {
            m_lavoro.execute(
                QStringLiteral("DELETE FROM %1 WHERE VsCliente = ? AND VsData = ?").arg(m_tabCopia),
                {cliente, intero(visita->data)});
            inserisci(m_lavoro, m_tabCopia, m_cliente, *visita);
            if (m_aperta) m_spostamenti[*m_aperta].nuova = visita->data;
        }
        // Only the days this log changed are written, each if it is still as it was read: another
        // operator's visits of other days stay, and a day he changed too is not overwritten.
        std::map<std::int32_t, Visita> letti, copia, ora;
        for (const Visita &v : m_letti)
            letti.emplace(v.data, v);
        for (const Visita &v : visiteDi(m_lavoro, m_tabCopia, m_cliente, QStringLiteral("ASC")))
            copia.emplace(v.data, v);
        for (const Visita &v : VisiteRegistrate(m_visite, m_cliente))
            ora.emplace(v.data, v);
        const std::map<std::int32_t, long long> righeOra = righeVisite(m_visite, m_cliente);
        // The log just read is what each day is compared with below: the days written are those.
        segnaLette(m_visite, m_cliente);
        std::set<std::int32_t> giorni;
        for (const auto *m : {&letti, &copia})
            for (const auto &[g, v] : *m)
                giorni.insert(g);
        const auto trova = [](const std::map<std::int32_t, Visita> &m, std::int32_t g) {
            const auto it = m.find(g);
            return it == m.end() ? std::optional<Visita>() : std::optional<Visita>(it->second);
        };
        for (const std::int32_t g : giorni) {
            const std::optional<Visita> letta = trova(letti, g), dopo = trova(copia, g);
            if (letta == dopo) continue;
            // The day's row read, by its identity: another made since with the same figures is not it.
            const auto riga = [g](const std::map<std::int32_t, long long> &righe) {
                const auto it = righe.find(g);
                return it == righe.end() ? 0LL : it->second;
            };
            const long long rigaLetta = riga(m_righeLette), rigaOra = riga(righeOra);
            if (trova(ora, g) != letta || rigaOra != rigaLetta) {
                std::vector<long long> diverse;
                if (rigaLetta) diverse.push_back(rigaLetta);
                if (rigaOra && rigaOra != rigaLetta) diverse.push_back(rigaOra);
                throw VisiteCambiate(g, DifferenzaPropria(m_visite, QStringLiteral("VisiteN"), diverse));
            }
            m_visite.execute(QStringLiteral("DELETE FROM VisiteN WHERE VsCliente = ? AND VsData = ?"),
                             {cliente, intero(g)});
            if (dopo) controllaCliente(m_visite, m_cliente, m_rigaCliente);
            // The row as the copy holds it, figures unrounded.
            if (dopo)
                m_visite.execute(
                    QStringLiteral("INSERT INTO VisiteN SELECT * FROM %1 WHERE VsCliente = ? AND VsData = ?")
                        .arg(m_tabCopia),
                    {cliente, intero(g)});
        }
        if (!m_spostamenti.empty() && m_abbinamento > 0) aggiornaAbbinati();
        const auto ultima = m_visite.firstRow(
            QStringLiteral("SELECT MAX(VsData) FROM VisiteN WHERE VsCliente = ?"), {cliente});
        ricopia();
        tx.commit();
        m_aperta.reset();
        return ultima ? giorno((*ultima)[0]) : 0;
    } catch (...) {
        m_spostamenti = prima;
        m_letti = lettiPrima;
        m_righeLette = righePrima;
        throw;
    }
}

void CopiaVisite::aggiornaAbbinati() const
{
    // Moved for the pair the log was opened on only: with the client's pairing row gone, the pair
    // may be another one now, whose members' visits were never this log's to move.
    if (!abbinamentoComeLetto(m_visite, m_cliente, m_abbinamento, m_rigaAbbinamento)) return;
    for (const Abbinato &p : m_abbinati) {
        // A partner who left the pair, or whose client record is gone or is another client's now,
        // has no visit of this pair to move: his rows stay as they are, and the client's own move
        // is saved all the same.
        if (!abbinamentoComeLetto(m_visite, p.codice, m_abbinamento, p.rigaAbbinamento) ||
            !clienteComeLetto(m_visite, p.codice, p.rigaCliente))
            continue;
        // The partner's visits were never shown here: they move with the content they have now,
        // read and written at once in the log's transaction.
        const dao::ScritturaDichiarata abbinati("VisiteAbbinatiSpostate");
        for (const Spostamento &s : m_spostamenti) {
            auto v = leggi(m_visite, kBase, p.codice, s.originale);
            if (!v) continue;
            m_visite.execute(QStringLiteral("DELETE FROM VisiteN WHERE VsCliente = ? AND VsData = ?"),
                             {intero(p.codice), intero(s.originale)});
            if (s.nuova <= 0 || leggi(m_visite, kBase, p.codice, s.nuova)) continue;
            // The partner's figures and his own balance date move; the list type is the situation's
            // and does not.
            v->data = s.nuova;
            v->tipoElenco.clear();
            inserisci(m_visite, kBase, p.codice, *v);
        }
    }
}

} // namespace nivaro::visite
