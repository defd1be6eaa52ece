#include "visits/engine/CopiaVisite.h"

#include "common/SubRoutines.h"
#include "data/LettoriCampi.h"
#include "data/Schema.h"
#include "platform/dao/Cursor.h"
#include "platform/dao/Error.h"
#include "platform/dao/Workspace.h"
#include "platform/vb/Format.h"

#include <cmath>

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

CopiaVisite::CopiaVisite(dao::Database visite, std::int32_t cliente, std::int32_t abbinamento)
    : m_visite(std::move(visite)), m_cliente(cliente), m_abbinamento(abbinamento)
{
}

void CopiaVisite::crea()
{
    // An abandoned edit gives its visit back: its pair must not move the partners' visits.
    if (m_aperta) {
        m_spostamenti.erase(m_spostamenti.begin() + static_cast<std::ptrdiff_t>(*m_aperta));
        m_aperta.reset();
    }
    dao::Transaction tx(m_visite);
    // The copy is written back by position: a copy of another shape is made again.
    if (m_visite.tableExists(kCopia) && nomiCampi(m_visite, kCopia) != nomiCampi(m_visite, kBase))
        m_visite.deleteTable(kCopia);
    if (!m_visite.tableExists(kCopia)) CreaTabellaDaSchema(m_visite, QStringLiteral("VisiteDV.sql"), kCopia);
    m_visite.execute(QStringLiteral("DELETE FROM VisiteNBk"));
    m_visite.execute(QStringLiteral("INSERT INTO VisiteNBk SELECT * FROM VisiteN WHERE VsCliente = ?"),
                     {intero(m_cliente)});
    tx.commit();
}

std::vector<Visita> CopiaVisite::righe() const
{
    return visiteDi(m_visite, kCopia, m_cliente, QStringLiteral("DESC"));
}

std::vector<Visita> VisiteRegistrate(const dao::Database &visite, std::int32_t cliente)
{
    return visiteDi(visite, kBase, cliente, QStringLiteral("ASC"));
}

CopiaVisite::Apertura CopiaVisite::apri(std::int32_t data, Visita &visita)
{
    if (m_aperta) return Apertura::GiaAperta;
    dao::Transaction tx(m_visite);
    const auto v = leggi(m_visite, kCopia, m_cliente, data);
    if (!v) return Apertura::Inesistente;
    m_visite.execute(QStringLiteral("DELETE FROM VisiteNBk WHERE VsCliente = ? AND VsData = ?"),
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
    try {
        dao::Transaction tx(m_visite);
        if (visita) {
            m_visite.execute(QStringLiteral("DELETE FROM VisiteNBk WHERE VsCliente = ? AND VsData = ?"),
                             {cliente, intero(visita->data)});
            inserisci(m_visite, kCopia, m_cliente, *visita);
            if (m_aperta) m_spostamenti[*m_aperta].nuova = visita->data;
        }
        m_visite.execute(QStringLiteral("DELETE FROM VisiteN WHERE VsCliente = ?"), {cliente});
        // Only this client's rows: the copy is never committed under another client.
        m_visite.execute(QStringLiteral("INSERT INTO VisiteN SELECT * FROM VisiteNBk WHERE VsCliente = ?"),
                         {cliente});
        if (!m_spostamenti.empty() && m_abbinamento > 0) aggiornaAbbinati();
        const auto ultima = m_visite.firstRow(
            QStringLiteral("SELECT MAX(VsData) FROM VisiteN WHERE VsCliente = ?"), {cliente});
        tx.commit();
        m_aperta.reset();
        return ultima ? giorno((*ultima)[0]) : 0;
    } catch (...) {
        m_spostamenti = prima;
        throw;
    }
}

void CopiaVisite::aggiornaAbbinati() const
{
    std::vector<std::int32_t> partner;
    {
        dao::Cursor c =
            m_visite.openCursor(QStringLiteral("SELECT AbbCliente FROM AbbVisite WHERE Abbinamento = ?"),
                                {intero(m_abbinamento)});
        for (; !c.eof(); c.moveNext()) {
            const std::int32_t p = giorno(c.field(0));
            if (p != m_cliente) partner.push_back(p);
        }
    }
    for (const std::int32_t p : partner) {
        for (const Spostamento &s : m_spostamenti) {
            auto v = leggi(m_visite, kBase, p, s.originale);
            if (!v) continue;
            m_visite.execute(QStringLiteral("DELETE FROM VisiteN WHERE VsCliente = ? AND VsData = ?"),
                             {intero(p), intero(s.originale)});
            if (s.nuova <= 0 || leggi(m_visite, kBase, p, s.nuova)) continue;
            // The partner's figures and his own balance date move; the list type is the situation's
            // and does not.
            v->data = s.nuova;
            v->tipoElenco.clear();
            inserisci(m_visite, kBase, p, *v);
        }
    }
}

} // namespace nivaro::visite
