#include "platform/dao/ScrittureProprie.h"

#include "platform/dao/Database.h"
#include "platform/dao/Internal.h"
#include "platform/dao/ScrittureProprieInterno.h"

#include <QHash>
#include <QSet>

#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

namespace dao
{
namespace detail
{
namespace
{

// A row by the file and table it lives in (numbered once per process) and its rowid.
struct Chiave {
    quint32 tabella = 0;
    qint64 rowid = 0;
    bool operator==(const Chiave &) const = default;
};

size_t qHash(const Chiave &k, size_t seed = 0)
{
    return ::qHashMulti(seed, k.tabella, k.rowid);
}

// What this process last made of the row: the fingerprint of the values it wrote, or deleted.
struct Voce {
    quint64 impronta = 0;
    bool cancellata = false;
};

struct Pendente {
    Chiave chiave;
    Voce voce;
    int livello = 0;    // the transaction level it was written at
    bool conta = false; // a row of a table whose writes are counted
};

// A row written outside a transaction: taken as committed at once, and given back if SQLite
// undoes its statement (a full disk, a constraint met by a later row).
struct Sciolta {
    Chiave chiave;
    std::optional<Voce> prima; // what the list held for the row before
    bool conta = false;
    sqlite3_int64 istruzione = 0; // the connection's count of changes as the statement ran
};

// Per connection: which table each of SQLite's table name pointers is (checked by its text), and
// what the open transaction wrote.
struct StatoProprie {
    struct Tabella {
        QByteArray schema, nome;
        quint32 id = 0; // 0: left out (work file, temp)
        bool conta = false;
    };
    QHash<const void *, Tabella> tabelle;
    long long epoch = -1;
    std::vector<Pendente> pendenti;
    std::vector<Sciolta> sciolte; // the last statement's, outside a transaction
};

// Never destroyed: a workspace that is itself a static object still closes through them.
QHash<QByteArray, quint32> &numeri()
{
    static auto *n = new QHash<QByteArray, quint32>;
    return *n;
}

QHash<Chiave, Voce> &confermate()
{
    static auto *c = new QHash<Chiave, Voce>;
    return *c;
}

// The names (lower case) of the tables whose committed writes are counted, and the count.
QSet<QByteArray> &tabelleContate()
{
    static auto *t = new QSet<QByteArray>;
    return *t;
}

long long &contatore()
{
    static long long n = 0;
    return n;
}

QHash<const Connection *, StatoProprie> &stati()
{
    static auto *s = new QHash<const Connection *, StatoProprie>;
    return *s;
}

QByteArray nomeTabella(sqlite3 *db, const char *schema, const QByteArray &tabella)
{
    // The file, not the schema's name: the same file is "main" in one run and attached in another,
    // and another operator's book opened later is another file.
    const char *file = sqlite3_db_filename(db, schema);
    QByteArray nome = file && *file ? QByteArray(file) : QByteArray(schema);
    nome += '\x1f';
    nome += tabella.toLower();
    return nome;
}

quint32 numero(const QByteArray &nome, bool crea)
{
    QHash<QByteArray, quint32> &n = numeri();
    const auto it = n.constFind(nome);
    if (it != n.cend()) return *it;
    if (!crea) return 0;
    const quint32 id = quint32(n.size() + 1);
    n.insert(nome, id);
    return id;
}

// FNV-1a over the values, a number by its value whether stored whole or as a double.
struct Impronta {
    quint64 h = 1469598103934665603ULL;
    void aggiungi(const void *dati, size_t n)
    {
        const auto *p = static_cast<const unsigned char *>(dati);
        for (size_t i = 0; i < n; ++i) {
            h ^= p[i];
            h *= 1099511628211ULL;
        }
    }
    void valore(sqlite3_value *v)
    {
        const int tipo = v ? sqlite3_value_type(v) : SQLITE_NULL;
        if (tipo == SQLITE_FLOAT) {
            const double d = sqlite3_value_double(v);
            if (d == std::floor(d) && std::fabs(d) < 9e18) {
                intero(static_cast<qint64>(d));
                return;
            }
            const unsigned char t = 'F';
            aggiungi(&t, 1);
            aggiungi(&d, sizeof d);
            return;
        }
        if (tipo == SQLITE_INTEGER) {
            intero(sqlite3_value_int64(v));
            return;
        }
        const unsigned char t = tipo == SQLITE_NULL ? 'N' : tipo == SQLITE_BLOB ? 'B' : 'T';
        aggiungi(&t, 1);
        if (tipo == SQLITE_NULL) return;
        const void *b = tipo == SQLITE_BLOB ? sqlite3_value_blob(v) : sqlite3_value_text(v);
        const int n = sqlite3_value_bytes(v);
        aggiungi(&n, sizeof n);
        if (b && n > 0) aggiungi(b, size_t(n));
    }
    void intero(qint64 i)
    {
        const unsigned char t = 'I';
        aggiungi(&t, 1);
        aggiungi(&i, sizeof i);
    }
};

const StatoProprie::Tabella &tabella(Connection &c, StatoProprie &s, sqlite3 *db, const char *zDb,
                                     const char *zName)
{
    if (s.epoch != c.schemaEpoch) {
        s.tabelle.clear();
        s.epoch = c.schemaEpoch;
    }
    auto it = s.tabelle.find(zName);
    if (it != s.tabelle.end() && it->nome == zName && it->schema == zDb) return *it;
    StatoProprie::Tabella t;
    t.schema = QByteArray(zDb);
    t.nome = QByteArray(zName);
    const bool esclusa =
        std::strcmp(zDb, "temp") == 0 || (c.isOpen(Role::Work) && c.schema(Role::Work) == QLatin1String(zDb));
    t.id = esclusa ? 0 : numero(nomeTabella(db, zDb, t.nome), true);
    t.conta = t.id != 0 && tabelleContate().contains(t.nome.toLower());
    return *s.tabelle.insert(zName, std::move(t));
}

void annota(Connection &c, StatoProprie &s, const Chiave &k, const Voce &v, bool conta)
{
    if (c.depth == 0) {
        // SQLite's count of changes moves only once a statement ended: rows under another count
        // are of statements that went through.
        const sqlite3_int64 istruzione = sqlite3_total_changes64(c.db);
        std::erase_if(s.sciolte, [istruzione](const Sciolta &x) { return x.istruzione != istruzione; });
        QHash<Chiave, Voce> &fatte = confermate();
        const auto prima = fatte.constFind(k);
        s.sciolte.push_back(
            {k, prima == fatte.cend() ? std::nullopt : std::optional<Voce>(*prima), conta, istruzione});
        fatte.insert(k, v);
        if (conta) ++contatore();
    } else {
        s.pendenti.push_back({k, v, c.depth, conta});
    }
}

void soloProprie(void *arg, sqlite3 *db, int op, const char *zDb, const char *zName, sqlite3_int64 prima,
                 sqlite3_int64 dopo)
{
    proprieModifica(*static_cast<Connection *>(arg), db, op, zDb, zName, prima, dopo);
}

// dao_riga_propria('Tabella', rowid)
void rigaPropriaSql(sqlite3_context *ctx, int n, sqlite3_value **arg)
{
    sqlite3_result_int(ctx, 0);
    if (n != 2 || sqlite3_value_type(arg[1]) == SQLITE_NULL) return;
    sqlite3 *db = sqlite3_context_db_handle(ctx);
    const QByteArray nome(reinterpret_cast<const char *>(sqlite3_value_text(arg[0])),
                          sqlite3_value_bytes(arg[0]));
    const qint64 rowid = sqlite3_value_int64(arg[1]);
    const auto esegui = [db](const QByteArray &sql, const QByteArray &parametro,
                             const std::function<bool(sqlite3_stmt *)> &riga) {
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) == SQLITE_OK && st) {
            if (!parametro.isNull())
                sqlite3_bind_text(st, 1, parametro.constData(), int(parametro.size()), SQLITE_TRANSIENT);
            while (sqlite3_step(st) == SQLITE_ROW && riga(st)) {
            }
        }
        sqlite3_finalize(st);
    };
    const auto nomeSql = [](const QByteArray &n) { return quoteIdent(QString::fromUtf8(n)).toUtf8(); };
    // The file that holds the table (a name is in one file only).
    QByteArray schema;
    esegui("PRAGMA database_list", {}, [&](sqlite3_stmt *st) {
        const QByteArray s(reinterpret_cast<const char *>(sqlite3_column_text(st, 1)));
        if (s == "temp") return true;
        esegui("SELECT 1 FROM " + nomeSql(s) +
                   ".sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE",
               nome, [&](sqlite3_stmt *) {
                   schema = s;
                   return false;
               });
        return schema.isEmpty();
    });
    if (schema.isEmpty()) return;
    const quint32 id = numero(nomeTabella(db, schema.constData(), nome), false);
    const auto voce = confermate().constFind({id, rowid});
    if (id == 0 || voce == confermate().cend()) return;
    bool trovata = false, uguale = false;
    esegui("SELECT * FROM " + nomeSql(schema) + '.' + nomeSql(nome) +
               " WHERE rowid = " + QByteArray::number(rowid),
           {}, [&](sqlite3_stmt *st) {
               trovata = true;
               Impronta i;
               for (int c = 0; c < sqlite3_column_count(st); ++c)
                   i.valore(sqlite3_column_value(st, c));
               uguale = i.h == voce->impronta;
               return false;
           });
    sqlite3_result_int(ctx, trovata ? (!voce->cancellata && uguale) : voce->cancellata);
}

// SQLite undid the whole of its transaction: outside one of ours, that is the statement that
// failed, and nothing of it was written.
void annullata(void *arg)
{
    auto *c = static_cast<Connection *>(arg);
    if (c->depth > 0) return; // ours: undone through proprieDopoAnnullamento
    const auto it = stati().find(c);
    if (it == stati().end()) return;
    const sqlite3_int64 istruzione = sqlite3_total_changes64(c->db);
    QHash<Chiave, Voce> &fatte = confermate();
    std::vector<Sciolta> &sciolte = it->sciolte;
    for (auto x = sciolte.rbegin(); x != sciolte.rend(); ++x) {
        if (x->istruzione != istruzione) continue;
        if (x->prima)
            fatte.insert(x->chiave, *x->prima);
        else
            fatte.remove(x->chiave);
        if (x->conta) --contatore();
    }
    sciolte.clear();
}

} // namespace

void proprieApri(Connection &c)
{
    stati().insert(&c, StatoProprie{});
    sqlite3_create_function_v2(c.db, "dao_riga_propria", 2, SQLITE_UTF8 | SQLITE_DIRECTONLY, nullptr,
                               rigaPropriaSql, nullptr, nullptr, nullptr);
    proprieRiprendi(c);
}

void proprieRiprendi(Connection &c)
{
    if (!c.db) return;
    sqlite3_preupdate_hook(c.db, soloProprie, &c);
    sqlite3_rollback_hook(c.db, annullata, &c);
}

void proprieModifica(Connection &c, sqlite3 *db, int op, const char *zDb, const char *zName,
                     sqlite3_int64 prima, sqlite3_int64 dopo)
{
    const auto it = stati().find(&c);
    if (it == stati().end()) return;
    StatoProprie &s = *it;
    const StatoProprie::Tabella &t = tabella(c, s, db, zDb, zName);
    if (t.id == 0) return;
    if (op == SQLITE_DELETE || (op == SQLITE_UPDATE && prima != dopo))
        annota(c, s, {t.id, prima}, {0, true}, t.conta);
    if (op == SQLITE_DELETE) return;
    Impronta i;
    for (int col = 0; col < sqlite3_preupdate_count(db); ++col) {
        sqlite3_value *v = nullptr;
        if (sqlite3_preupdate_new(db, col, &v) != SQLITE_OK) v = nullptr;
        i.valore(v);
    }
    annota(c, s, {t.id, dopo}, {i.h, false}, t.conta);
}

void proprieDopoConferma(Connection &c)
{
    const auto it = stati().find(&c);
    if (it == stati().end()) return;
    std::vector<Pendente> &p = it->pendenti;
    if (c.depth > 0) {
        for (Pendente &x : p)
            x.livello = std::min(x.livello, c.depth);
        return;
    }
    QHash<Chiave, Voce> &fatte = confermate();
    bool conta = false;
    for (const Pendente &x : p) {
        fatte.insert(x.chiave, x.voce);
        conta = conta || x.conta;
    }
    p.clear();
    if (conta) ++contatore();
}

void proprieDopoAnnullamento(Connection &c, int livello)
{
    const auto it = stati().find(&c);
    if (it == stati().end()) return;
    if (livello <= 1)
        it->pendenti.clear();
    else
        std::erase_if(it->pendenti, [livello](const Pendente &x) { return x.livello >= livello; });
}

void proprieChiudi(Connection &c)
{
    if (c.db) {
        sqlite3_preupdate_hook(c.db, nullptr, nullptr);
        sqlite3_rollback_hook(c.db, nullptr, nullptr);
    }
    stati().remove(&c);
}

} // namespace detail

void contaScrittureDi(const QStringList &tabelle)
{
    QSet<QByteArray> &t = detail::tabelleContate();
    t.clear();
    for (const QString &nome : tabelle)
        t.insert(nome.toLower().toUtf8());
    // Tables already met are looked up again with the new list.
    for (detail::StatoProprie &s : detail::stati())
        s.tabelle.clear();
}

long long scrittureConfermate()
{
    return detail::contatore();
}

bool rigaPropria(const Database &db, const QString &tabella, long long rowid)
{
    const auto r = db.firstRow(QStringLiteral("SELECT dao_riga_propria(?, ?)"), {tabella, rowid});
    return r && !r->empty() && (*r)[0].toDouble() != 0;
}

} // namespace dao
