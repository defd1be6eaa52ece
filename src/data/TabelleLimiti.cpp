#include "data/TabelleLimiti.h"

#include "data/LettoriCampi.h"

#include <cmath>
#include <cstdint>

namespace nivaro::personalizzazione
{

namespace
{

// Keys compare as the table's collation does: blind to the case of ASCII letters.
QString chiaveNormale(const QString &chiave)
{
    QString k = chiave;
    for (QChar &c : k)
        if (c.unicode() >= 'A' && c.unicode() <= 'Z') c = QChar(c.unicode() + ('a' - 'A'));
    return k;
}

dao::Value numero(double v)
{
    return dao::Value(v);
}

} // namespace

LimitiMemorizzati LeggiLimitiRiga(const dao::Recordset &rs, const QString &prefisso,
                                  const QString &prefissoAdegua)
{
    auto n = [&](const QString &nome) { return campi::numero(rs.field(nome)); };
    LimitiMemorizzati l;
    l.prfMin = n(prefisso + QLatin1String("PrfMin"));
    l.prfMax = n(prefisso + QLatin1String("PrfMax"));
    l.alcMin = n(prefisso + QLatin1String("AlcMin"));
    l.alcMax = n(prefisso + QLatin1String("AlcMax"));
    l.rendimento = n(prefisso + QLatin1String("Rendim"));
    l.varianza = n(prefisso + QLatin1String("Varian"));
    l.varInf = n(prefisso + QLatin1String("VarInf"));
    l.varSup = n(prefisso + QLatin1String("VarSup"));
    if (!prefissoAdegua.isEmpty()) {
        l.adeguaMin = n(prefissoAdegua + QLatin1String("Min"));
        l.adeguaMax = n(prefissoAdegua + QLatin1String("Max"));
    }
    return l;
}

QString ChiaveGruppo(const QString &gruppo)
{
    return QStringLiteral("   ") + gruppo.left(1);
}

TipoChiave tipoChiave(const QString &chiave)
{
    if (chiave == kChiaveTotale) return TipoChiave::Totale;
    if (chiave.size() == 4 && chiave.startsWith(QLatin1String("   "))) return TipoChiave::Gruppo;
    return TipoChiave::Mandato;
}

bool chiavePrecede(const QString &a, const QString &b)
{
    const auto ta = tipoChiave(a);
    const auto tb = tipoChiave(b);
    if (ta != tb) return int(ta) < int(tb);
    return chiaveNormale(a) < chiaveNormale(b);
}

std::optional<LimitiMemorizzati> LimitiProdotto(const dao::Database &dati, const QString &prodotto)
{
    dao::Recordset rs = dati.openRecordset(QStringLiteral("SELECT * FROM Performance WHERE PfCodice = ?"),
                                           dao::RecordsetType::Snapshot, {dao::Value(prodotto)});
    if (rs.eof()) return std::nullopt;
    return LeggiLimitiRiga(rs, QStringLiteral("Pf"));
}

// The columns of a stored-limits row, looked up once for all the rows of a query.
LettoreLimiti::Colonne::Colonne(const dao::Recordset &rs)
    : mandato(rs.fieldIndex(QStringLiteral("PpMandato"))), data(rs.fieldIndex(QStringLiteral("PpData")))
{
    const QLatin1String nomi[] = {QLatin1String("PpPercPrfMin"), QLatin1String("PpPercPrfMax"),
                                  QLatin1String("PpPercAlcMin"), QLatin1String("PpPercAlcMax"),
                                  QLatin1String("PpPercRendim"), QLatin1String("PpPercVarian"),
                                  QLatin1String("PpPercVarInf"), QLatin1String("PpPercVarSup"),
                                  QLatin1String("PpAdeguaMin"),  QLatin1String("PpAdeguaMax")};
    for (std::size_t i = 0; i < limiti.size(); ++i)
        limiti[i] = rs.fieldIndex(nomi[i]);
}

void LettoreLimiti::aggiungiRiga(Righe &righe, const dao::Recordset &rs, const Colonne &c)
{
    auto n = [&](int i) { return campi::numero(rs.field(c.limiti[std::size_t(i)])); };
    Riga r;
    r.limiti.prfMin = n(0);
    r.limiti.prfMax = n(1);
    r.limiti.alcMin = n(2);
    r.limiti.alcMax = n(3);
    r.limiti.rendimento = n(4);
    r.limiti.varianza = n(5);
    r.limiti.varInf = n(6);
    r.limiti.varSup = n(7);
    r.limiti.adeguaMin = n(8);
    r.limiti.adeguaMax = n(9);
    r.data = static_cast<std::int32_t>(campi::numero(rs.field(c.data)));
    righe.insert(chiaveNormale(campi::testo(rs.field(c.mandato))), r);
}

void LettoreLimiti::caricaCliente(std::int32_t cliente)
{
    m_cliente = cliente;
    m_righe.clear();
    if (m_tutti) {
        m_righe = m_tutti->value(cliente);
        return;
    }
    dao::Recordset rs =
        m_dati.openRecordset(QStringLiteral("SELECT * FROM PersPortafoglio WHERE PpCliente = ?"),
                             dao::RecordsetType::Snapshot, {dao::Value(static_cast<long long>(cliente))});
    const Colonne c(rs);
    for (; !rs.eof(); rs.moveNext())
        aggiungiRiga(m_righe, rs, c);
}

void LettoreLimiti::caricaTutti()
{
    QHash<std::int32_t, Righe> tutti;
    // In the order the per-client query reads them, so that rows of one key replace each other alike.
    dao::Recordset rs = m_dati.openRecordset(
        QStringLiteral("SELECT * FROM PersPortafoglio WHERE PpCliente BETWEEN ? AND ? ORDER BY PpCliente, "
                       "PpMandato"),
        dao::RecordsetType::Snapshot,
        {dao::Value(static_cast<long long>(INT32_MIN)), dao::Value(static_cast<long long>(INT32_MAX))});
    const int colCliente = rs.fieldIndex(QStringLiteral("PpCliente"));
    const Colonne c(rs);
    for (; !rs.eof(); rs.moveNext()) {
        // Only a whole client code matches a client's query.
        const double codice = campi::numero(rs.field(colCliente));
        if (codice != std::floor(codice)) continue;
        aggiungiRiga(tutti[static_cast<std::int32_t>(codice)], rs, c);
    }
    m_tutti = std::move(tutti);
    m_cliente = 0;
    m_righe.clear();
}

std::optional<LimitiMemorizzati> LettoreLimiti::riga(const QString &chiave) const
{
    const auto it = m_righe.constFind(chiaveNormale(chiave));
    if (it == m_righe.constEnd()) return std::nullopt;
    return it.value().limiti;
}

LimitiRiga LettoreLimiti::limitiRiga(const QString &chiave) const
{
    LimitiRiga r;
    const auto it = m_righe.constFind(chiaveNormale(chiave));
    if (it != m_righe.constEnd()) {
        r.limiti = it.value().limiti;
        r.memorizzata = true;
        r.data = it.value().data;
        return r;
    }
    // A group or the total has no product: without a stored row its limits are zero.
    if (tipoChiave(chiave) != TipoChiave::Mandato) return r;
    dao::Recordset rs = m_dati.openRecordset(
        QStringLiteral("SELECT Performance.* FROM Mandati INNER JOIN Performance ON Mandati.ManProdotto = "
                       "Performance.PfCodice WHERE ManMandato = ?"),
        dao::RecordsetType::Snapshot, {dao::Value(chiave)});
    // The adjustments exist only in stored rows: a default row has none.
    if (!rs.eof()) r.limiti = LeggiLimitiRiga(rs, QStringLiteral("Pf"));
    return r;
}

LeggiLimiti::LeggiLimiti(dao::Database dati, std::int32_t cliente) : m_lettore(std::move(dati))
{
    m_lettore.caricaCliente(cliente);
}

LimitiMemorizzati LeggiLimiti::operator()(const QString &chiave)
{
    const LimitiRiga r = m_lettore.limitiRiga(chiave);
    if (r.memorizzata) {
        m_nonPersonalizzato = false;
        if (r.data > m_ultima) m_ultima = r.data;
    }
    return r.limiti;
}

void ScriviLimitiCliente(const dao::Database &dati, std::int32_t cliente,
                         const std::vector<std::pair<QString, LimitiMemorizzati>> &righe, std::int32_t oggi)
{
    dao::Transaction t(dati);
    dao::Recordset rs = dati.openRecordset(QStringLiteral("PersPortafoglio"), dao::RecordsetType::Table);
    rs.setIndex(QStringLiteral("primaria"));
    const dao::Value codice(static_cast<long long>(cliente));
    for (const auto &[chiave, l] : righe) {
        rs.seek(QStringLiteral("="), codice, dao::Value(chiave));
        if (rs.noMatch()) {
            rs.addNew();
            rs.setField(QStringLiteral("PpCliente"), codice);
            rs.setField(QStringLiteral("PpMandato"), dao::Value(chiave));
        } else {
            rs.edit();
        }
        rs.setField(QStringLiteral("PpPercPrfMin"), numero(l.prfMin));
        rs.setField(QStringLiteral("PpPercPrfMax"), numero(l.prfMax));
        rs.setField(QStringLiteral("PpPercAlcMin"), numero(l.alcMin));
        rs.setField(QStringLiteral("PpPercAlcMax"), numero(l.alcMax));
        rs.setField(QStringLiteral("PpPercRendim"), numero(l.rendimento));
        rs.setField(QStringLiteral("PpPercVarian"), numero(l.varianza));
        rs.setField(QStringLiteral("PpPercVarInf"), numero(l.varInf));
        rs.setField(QStringLiteral("PpPercVarSup"), numero(l.varSup));
        rs.setField(QStringLiteral("PpAdeguaMin"), numero(l.adeguaMin));
        rs.setField(QStringLiteral("PpAdeguaMax"), numero(l.adeguaMax));
        rs.setField(QStringLiteral("PpData"), dao::Value(static_cast<double>(oggi)));
        rs.setField(QStringLiteral("PpOut"), dao::Value(QStringLiteral(" ")));
        rs.update();
    }
    t.commit();
}

void ScriviRendimentoTotale(const dao::Database &dati, std::int32_t cliente, double rendimento,
                            double varianza)
{
    dao::Transaction t(dati);
    dao::Recordset rs = dati.openRecordset(QStringLiteral("PersPortafoglio"), dao::RecordsetType::Table);
    rs.setIndex(QStringLiteral("primaria"));
    const dao::Value codice(static_cast<long long>(cliente));
    rs.seek(QStringLiteral("="), codice, dao::Value(kChiaveTotale));
    if (rs.noMatch()) {
        rs.addNew();
        rs.setField(QStringLiteral("PpCliente"), codice);
        rs.setField(QStringLiteral("PpMandato"), dao::Value(kChiaveTotale));
        for (const char *campo : {"PpPercPrfMin", "PpPercPrfMax", "PpPercAlcMin", "PpPercAlcMax",
                                  "PpPercVarInf", "PpPercVarSup", "PpData"})
            rs.setField(QLatin1String(campo), dao::Value(0.0));
        rs.setField(QStringLiteral("PpOut"), dao::Value(QStringLiteral(" ")));
    } else {
        rs.edit();
    }
    rs.setField(QStringLiteral("PpPercRendim"), numero(rendimento));
    rs.setField(QStringLiteral("PpPercVarian"), numero(varianza));
    rs.update();
    t.commit();
}

RecordLetto LimitiLettiCliente(const dao::Database &dati, std::int32_t cliente)
{
    return RecordLetto::leggi(dati, QStringLiteral("PersPortafoglio"), {QStringLiteral("PpCliente")},
                              {dao::Value(static_cast<long long>(cliente))});
}

void CancellaLimitiCliente(const dao::Database &dati, std::int32_t cliente)
{
    dati.execute(QStringLiteral("DELETE FROM PersPortafoglio WHERE PpCliente = ?"),
                 {dao::Value(static_cast<long long>(cliente))});
}

RecordLetto::Controllo CancellaLimitiComeLetti(const dao::Database &dati, std::int32_t cliente,
                                               const RecordLetto &letti)
{
    dao::Transaction t(dati);
    RecordLetto::Controllo c = letti.controlla(dati);
    if (c.stato == RecordLetto::Stato::Cambiato) return c;
    CancellaLimitiCliente(dati, cliente);
    t.commit();
    return c;
}

bool ClientePersonalizzato(const dao::Database &dati, std::int32_t cliente)
{
    return dati
        .firstRow(QStringLiteral("SELECT DISTINCT PpCliente FROM PersPortafoglio WHERE PpCliente = ?"),
                  {dao::Value(static_cast<long long>(cliente))})
        .has_value();
}

} // namespace nivaro::personalizzazione
