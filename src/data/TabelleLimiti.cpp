/*
 * Reads, writes and deletes the limits stored for a client in PersPortafoglio, with the product
 * defaults of Performance behind them. LettoreLimiti loads a client's rows, from his own query or
 * from one pass over all clients, folds and sorts their keys and answers by binary search; a
 * mandate without a row falls back to its product's defaults. The saving and deleting functions
 * work in a transaction and first check that the records read earlier are still there. So
 * LeggiGenitoriLimiti and LimitiLettiCliente belong to the moment the data is loaded, not to the
 * moment of saving.
 */
#include "data/TabelleLimiti.h"

#include "common/DaAltri.h"

#include "data/LettoriCampi.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <tuple>

namespace nivaro::personalizzazione
{

namespace
{

// Keys compare as the table's collation does: blind to the case of ASCII letters.
QString chiaveNormale(const QString &chiave)
{
    // Stored keys are folded here and trova folds the asked key in the same way; the two must
    // agree, or the binary search misses rows. Other letters stay as they are: "ABÀ" becomes
    // "abÀ".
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
    // With the prefix "Pf" the first field read is PfPrfMin. Without an adjustment prefix
    // adeguaMin and adeguaMax keep their 0.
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
    // Only the first character counts: "AZ" gives "   A". The group must not be empty, since
    // tipoChiave takes three blanks alone for a mandate.
    return QStringLiteral("   ") + gruppo.left(1);
}

TipoChiave tipoChiave(const QString &chiave)
{
    // The total is tested first because "   z" also has the shape of a group key. The match is
    // exact, so "   Z" is a group here.
    if (chiave == kChiaveTotale) return TipoChiave::Totale;
    if (chiave.size() == 4 && chiave.startsWith(QLatin1String("   "))) return TipoChiave::Gruppo;
    return TipoChiave::Mandato;
}

bool chiavePrecede(const QString &a, const QString &b)
{
    const auto ta = tipoChiave(a);
    const auto tb = tipoChiave(b);
    // The order of the enumerators is the sort order, so moving one in TipoChiave changes it. Thus
    // "   B" comes before "   z" and both before "0001"; of two keys that differ only in ASCII
    // case neither precedes.
    if (ta != tb) return int(ta) < int(tb);
    return chiaveNormale(a) < chiaveNormale(b);
}

std::optional<LimitiMemorizzati> LimitiProdotto(const dao::Database &dati, const QString &prodotto)
{
    dao::Recordset rs = dati.openRecordset(QStringLiteral("SELECT * FROM Performance WHERE PfCodice = ?"),
                                           dao::RecordsetType::Snapshot, {dao::Value(prodotto)});
    // Nothing is returned here, not zeros, so the caller can tell a missing row from a row of
    // zeros.
    if (rs.eof()) return std::nullopt;
    return LeggiLimitiRiga(rs, QStringLiteral("Pf"));
}

// The columns of a stored-limits row, looked up once for all the rows of a query.
LettoreLimiti::Colonne::Colonne(const dao::Recordset &rs)
    : mandato(rs.fieldIndex(QStringLiteral("PpMandato"))), data(rs.fieldIndex(QStringLiteral("PpData")))
{
    // The positions matter: aggiungiRiga reads these columns by number, 0 for prfMin up to 9 for
    // adeguaMax, so a change of order here must be made there too.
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
    r.chiave = chiaveNormale(campi::testo(rs.field(c.mandato)));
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
    righe.push_back(std::move(r));
}

std::size_t LettoreLimiti::ordina(Righe &righe, std::size_t inizio, std::size_t fine)
{
    const auto b = righe.begin() + std::ptrdiff_t(inizio);
    const auto e = righe.begin() + std::ptrdiff_t(fine);
    // The sort must be stable: rows of one key keep their reading order, and the loop below lets
    // the later one overwrite the earlier.
    std::stable_sort(b, e, [](const Riga &x, const Riga &y) { return x.chiave < y.chiave; });
    // Of the rows of one key the last read stands.
    auto scritta = b;
    // Example: keys a, b, b shrink to a and the second b, and the returned end is inizio + 2. What
    // lies beyond it is leftover that the caller must cut off.
    for (auto i = b; i != e; ++i) {
        if (scritta != b && (scritta - 1)->chiave == i->chiave)
            *(scritta - 1) = std::move(*i);
        else
            *scritta++ = std::move(*i);
    }
    return inizio + std::size_t(scritta - b);
}

void LettoreLimiti::caricaCliente(std::int32_t cliente)
{
    // The old rows and range go before the new ones are read, so a failed query leaves the reader
    // with no rows instead of another client's.
    m_cliente = cliente;
    m_proprie.clear();
    m_inizio = m_fine = 0;
    if (m_tutti) {
        // After caricaTutti no query is made here, so rows written since then are not seen. A
        // client missing from the map keeps the empty range, and personalizzato() is false.
        const auto it = m_tutti->second.constFind(cliente);
        if (it != m_tutti->second.constEnd()) std::tie(m_inizio, m_fine) = it.value();
        return;
    }
    dao::Recordset rs =
        m_dati.openRecordset(QStringLiteral("SELECT * FROM PersPortafoglio WHERE PpCliente = ?"),
                             dao::RecordsetType::Snapshot, {dao::Value(static_cast<long long>(cliente))});
    const Colonne c(rs);
    for (; !rs.eof(); rs.moveNext())
        aggiungiRiga(m_proprie, rs, c);
    m_fine = ordina(m_proprie, 0, m_proprie.size());
    m_proprie.resize(m_fine);
}

void LettoreLimiti::caricaTutti()
{
    struct Letta {
        std::int32_t cliente;
        Riga riga;
    };
    std::vector<Letta> lette;
    // In the order the per-client query reads them, so that rows of one key replace each other
    // alike; the numbers are taken as stored, without a Value each.
    dao::Cursor rs = m_dati.openCursor(
        QStringLiteral("SELECT PpCliente, PpMandato, PpData, PpPercPrfMin, PpPercPrfMax, PpPercAlcMin, "
                       "PpPercAlcMax, PpPercRendim, PpPercVarian, PpPercVarInf, PpPercVarSup, PpAdeguaMin, "
                       "PpAdeguaMax FROM PersPortafoglio WHERE PpCliente BETWEEN ? AND ? ORDER BY PpCliente, "
                       "PpMandato"),
        {dao::Value(static_cast<long long>(INT32_MIN)), dao::Value(static_cast<long long>(INT32_MAX))});
    // The cells follow the SELECT list: 0 client, 1 mandate, 2 date, 3 to 12 the limits. The
    // limits' numbers are therefore three higher than in aggiungiRiga.
    std::array<dao::Cursor::Cell, 13> c;
    for (; !rs.eof(); rs.moveNext()) {
        rs.cells(0, c);
        // Only a whole client code matches a client's query.
        const double codice = campi::numero(rs, c[0], 0);
        // The cast would cut 12.5 to 12 and hand the row to client 12, whose own query does not
        // match it.
        if (codice != std::floor(codice)) continue;
        auto n = [&](int i) { return campi::numero(rs, c[std::size_t(i)], i); };
        Letta l{static_cast<std::int32_t>(codice), {}};
        Riga &r = l.riga;
        r.chiave = chiaveNormale(campi::testo(rs.field(1)));
        r.limiti.prfMin = n(3);
        r.limiti.prfMax = n(4);
        r.limiti.alcMin = n(5);
        r.limiti.alcMax = n(6);
        r.limiti.rendimento = n(7);
        r.limiti.varianza = n(8);
        r.limiti.varInf = n(9);
        r.limiti.varSup = n(10);
        r.limiti.adeguaMin = n(11);
        r.limiti.adeguaMax = n(12);
        r.data = static_cast<std::int32_t>(n(2));
        lette.push_back(std::move(l));
    }
    // A code stored as text may sort away from the numbers: each client's rows are brought
    // together, in the order they were read.
    std::stable_sort(lette.begin(), lette.end(),
                     [](const Letta &a, const Letta &b) { return a.cliente < b.cliente; });
    Righe righe;
    righe.reserve(lette.size());
    QHash<std::int32_t, std::pair<std::size_t, std::size_t>> clienti;
    // Each pass takes one client and cuts the leftovers before the next begins. If the first has
    // three rows, two of them under one key, his range is {0, 2} and the next client starts at 2.
    for (std::size_t i = 0; i < lette.size();) {
        const std::int32_t cliente = lette[i].cliente;
        const std::size_t inizio = righe.size();
        for (; i < lette.size() && lette[i].cliente == cliente; ++i)
            righe.push_back(std::move(lette[i].riga));
        const std::size_t fine = ordina(righe, inizio, righe.size());
        righe.resize(fine);
        clienti.insert(cliente, {inizio, fine});
    }
    // m_tutti changes only when everything has been read, so an error on the way leaves the reader
    // as it was. Afterwards no client is loaded: caricaCliente must come before a row is asked
    // for.
    m_tutti.emplace(std::move(righe), std::move(clienti));
    m_cliente = 0;
    m_proprie.clear();
    m_inizio = m_fine = 0;
}

const LettoreLimiti::Riga *LettoreLimiti::trova(const QString &chiave) const
{
    // The range holds positions in whichever list is in use. The pointer returned is good only
    // until the next load.
    const Righe &righe = m_tutti ? m_tutti->first : m_proprie;
    const auto b = righe.begin() + std::ptrdiff_t(m_inizio);
    const auto e = righe.begin() + std::ptrdiff_t(m_fine);
    // The key folded as it is compared, without a copy of it.
    const auto minore = [](QChar c) {
        return c.unicode() >= 'A' && c.unicode() <= 'Z' ? char16_t(c.unicode() + ('a' - 'A')) : c.unicode();
    };
    // The order must be the one ordina sorted by, UTF-16 unit by unit, or partition_point fails.
    // For "MAN2" against a stored "man10" the first three letters agree once folded, then '1' is
    // below '2', so the search goes on to the right. A key that begins a longer one comes first.
    const auto confronta = [&](const QString &normale) {
        const qsizetype n = std::min(normale.size(), chiave.size());
        for (qsizetype i = 0; i < n; ++i) {
            const char16_t x = normale[i].unicode();
            const char16_t y = minore(chiave[i]);
            if (x != y) return x < y ? -1 : 1;
        }
        return normale.size() == chiave.size() ? 0 : (normale.size() < chiave.size() ? -1 : 1);
    };
    const auto it = std::partition_point(b, e, [&](const Riga &r) { return confronta(r.chiave) < 0; });
    return it != e && confronta(it->chiave) == 0 ? &*it : nullptr;
}

std::optional<LimitiMemorizzati> LettoreLimiti::riga(const QString &chiave) const
{
    const Riga *r = trova(chiave);
    // The product's defaults are not tried here, unlike in limitiRiga.
    if (!r) return std::nullopt;
    return r->limiti;
}

LimitiRiga LettoreLimiti::limitiRiga(const QString &chiave) const
{
    LimitiRiga r;
    if (const Riga *trovata = trova(chiave)) {
        r.limiti = trovata->limiti;
        r.memorizzata = true;
        r.data = trovata->data;
        return r;
    }
    // A group or the total has no product: without a stored row its limits are zero.
    if (tipoChiave(chiave) != TipoChiave::Mandato) return r;
    // This query runs at each call for a mandate without a stored row, even after caricaTutti.
    // memorizzata stays false, and when the join finds nothing the limits stay zero.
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
    // The rows are read once, here; what is saved later is not seen by this object.
    m_lettore.caricaCliente(cliente);
}

LimitiMemorizzati LeggiLimiti::operator()(const QString &chiave)
{
    const LimitiRiga r = m_lettore.limitiRiga(chiave);
    if (r.memorizzata) {
        // One stored row is enough, and the flag does not go back. With stored dates 100, 300 and
        // 200 m_ultima ends at 300; defaults change neither.
        m_nonPersonalizzato = false;
        if (r.data > m_ultima) m_ultima = r.data;
    }
    return r.limiti;
}

GenitoriLimiti LeggiGenitoriLimiti(const dao::Database &dati, std::int32_t cliente)
{
    GenitoriLimiti g;
    const dao::Value codice(static_cast<long long>(cliente));
    g.cliente = IdentitaRiga(dati, QStringLiteral("Clienti"), QStringLiteral("CliCodice"), codice);
    // A mandate can match through several rows of Cointestatari, and DISTINCT brings it once. Its
    // code is trimmed and upper-cased just as ScriviLimitiCliente does for its lookup.
    for (dao::Cursor r =
             dati.openCursor(QStringLiteral("SELECT DISTINCT ManMandato, Mandati.rowid FROM Mandati "
                                            "INNER JOIN Cointestatari ON CoMandato = ManMandato "
                                            "WHERE CoCliente = ? OR CoIntestato = ?"),
                             {codice, codice});
         !r.eof(); r.moveNext())
        g.mandati.insert(r.field(0).toString().trimmed().toUpper(),
                         static_cast<long long>(r.field(1).toDouble()));
    return g;
}

// An empty string is a failure too, the one for the client, so callers must test the optional and
// not its text.
std::optional<QString> ScriviLimitiCliente(const dao::Database &dati, std::int32_t cliente,
                                           const std::vector<std::pair<QString, LimitiMemorizzati>> &righe,
                                           std::int32_t oggi, const GenitoriLimiti &genitori)
{
    // Checks and writes share this transaction; an early return or an exception leaves it without
    // its commit.
    dao::Transaction t(dati);
    const dao::Value cod(static_cast<long long>(cliente));
    // Rows under a client or a mandate deleted since the screen read them would go to the next
    // one given the code.
    if (!RigaEsiste(dati, QStringLiteral("Clienti"), QStringLiteral("CliCodice"), cod, genitori.cliente))
        return QString();
    for (const auto &r : righe) {
        // A key with no entry in genitori.mandati passes without this check. The loop ends before
        // the first write begins.
        const auto m = genitori.mandati.constFind(r.first.trimmed().toUpper());
        if (m != genitori.mandati.cend() &&
            !RigaEsiste(dati, QStringLiteral("Mandati"), QStringLiteral("ManMandato"), r.first.trimmed(), *m))
            return r.first.trimmed();
    }
    dao::Recordset rs = dati.openRecordset(QStringLiteral("PersPortafoglio"), dao::RecordsetType::Table);
    rs.setIndex(QStringLiteral("primaria"));
    const dao::Value codice(static_cast<long long>(cliente));
    for (const auto &[chiave, l] : righe) {
        // The values follow the index: client, then key. When the row exists its key fields are
        // not written, so the stored key keeps its spelling.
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
    return std::nullopt;
}

bool ScriviRendimentoTotale(const dao::Database &dati, std::int32_t cliente, long long identita,
                            double rendimento, double varianza)
{
    dao::Transaction t(dati);
    const dao::Value codice(static_cast<long long>(cliente));
    // The figures are of the client the screen loaded: under his code another client may be there
    // now, given it after his deletion.
    if (!RigaEsiste(dati, QStringLiteral("Clienti"), QStringLiteral("CliCodice"), codice, identita))
        return false;
    // The two figures are this computation's, whatever the row held: its limits are not written,
    // so the row need only be found as it is now.
    dati.firstRow(QStringLiteral("SELECT dao_riga_letta('PersPortafoglio', rowid) FROM PersPortafoglio WHERE "
                                 "PpCliente = ? AND PpMandato = ?"),
                  {codice, dao::Value(kChiaveTotale)});
    // The query above is run for its effect, its result being dropped, and must stay ahead of the
    // edit of the row.
    dao::Recordset rs = dati.openRecordset(QStringLiteral("PersPortafoglio"), dao::RecordsetType::Table);
    rs.setIndex(QStringLiteral("primaria"));
    rs.seek(QStringLiteral("="), codice, dao::Value(kChiaveTotale));
    // A row added for these two figures alone already makes ClientePersonalizzato true, while its
    // PpData of 0 does not raise ultimaImpostazione.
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
    return true;
}

RecordLetto LimitiLettiCliente(const dao::Database &dati, std::int32_t cliente)
{
    // The key is the client alone, so the result covers all his rows. If it were taken just before
    // deleting, CancellaLimitiComeLetti would find other operators' changes already in it and not
    // report them.
    return RecordLetto::leggi(dati, QStringLiteral("PersPortafoglio"), {QStringLiteral("PpCliente")},
                              {dao::Value(static_cast<long long>(cliente))});
}

namespace
{
// By the bare code: only once the rows read were found as they were.
void CancellaLimitiCliente(const dao::Database &dati, std::int32_t cliente)
{
    dati.execute(QStringLiteral("DELETE FROM PersPortafoglio WHERE PpCliente = ?"),
                 {dao::Value(static_cast<long long>(cliente))});
}
} // namespace

RecordLetto::Controllo CancellaLimitiComeLetti(const dao::Database &dati, std::int32_t cliente,
                                               const RecordLetto &letti)
{
    dao::Transaction t(dati);
    RecordLetto::Controllo c = letti.controlla(dati);
    // Leaving here skips the commit, and c tells the caller what was met. When the rows are simply
    // gone the code goes on, and the delete finds nothing to remove.
    if (c.stato == RecordLetto::Stato::Cambiato || c.sostituito) return c;
    CancellaLimitiCliente(dati, cliente);
    t.commit();
    return c;
}

bool ClientePersonalizzato(const dao::Database &dati, std::int32_t cliente)
{
    // One row of whatever kind is enough, even that of the total alone.
    return dati
        .firstRow(QStringLiteral("SELECT DISTINCT PpCliente FROM PersPortafoglio WHERE PpCliente = ?"),
                  {dao::Value(static_cast<long long>(cliente))})
        .has_value();
}

QString AvvisoLimitiSostituiti(std::int32_t cliente, bool proprio)
{
    // The pieces are joined without separators, so each literal carries its own blanks: client 12
    // gives "LA PERSONALIZZAZIONE DEL CLIENTE 12 E' STATA CANCELLATA", then what DaUnAltroUtente
    // adds, then the second line.
    return QStringLiteral("LA PERSONALIZZAZIONE DEL CLIENTE ") + QString::number(cliente) +
           QStringLiteral(" E' STATA CANCELLATA") + DaUnAltroUtente(proprio) + QChar(10) +
           QStringLiteral("MODIFICHE NON SALVATE");
}

QString DomandaLimitiCambiati(std::int32_t cliente, const RecordLetto &letti, const QString &domanda,
                              bool proprio)
{
    // letti picks the wording: rows found at the reading mean a change, none found mean limits
    // inserted since. domanda goes on a line of its own.
    return QStringLiteral("LA PERSONALIZZAZIONE DEL CLIENTE ") + QString::number(cliente) +
           (letti.trovato() ? QStringLiteral(" E' STATA MODIFICATA") + DaUnAltroUtente(proprio) +
                                  QStringLiteral(" DOPO LA LETTURA")
                            : QStringLiteral(" E' STATA INSERITA NEL FRATTEMPO") + DaUnAltroUtente(proprio)) +
           QChar(10) + domanda;
}

} // namespace nivaro::personalizzazione
