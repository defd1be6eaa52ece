#include "platform/dao/Guardia.h"

#include "platform/dao/Internal.h"
#include "platform/dao/ScrittureProprieInterno.h"
#include "platform/dao/Workspace.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace dao
{
namespace detail
{

struct StatoGuardia {
    Connection *conn = nullptr;
    long long id = 0;                     // which rules: the statements' verdicts were given for one set
    bool sospesa = false;                 // the hook is off for a statement's step (PassoLibero)
    QSet<QString> tabelle;                // lower-case
    std::vector<Genitore> genitori;       // names lower-case
    std::vector<Genitore> nomi;           // the same as given, for the messages
    QSet<QString> tabelleGenitore;        // lower-case
    QSet<QString> tabelleFiglio;          // lower-case
    std::vector<Riferimento> riferimenti; // as given: the look-ups' SQL names them
    QSet<QString> tabelleRiferite;        // lower-case
    // What the open write transaction read again: "table\x1frowid" and "table\x1fcolumn\x1fvalue"
    // (a parent found by its identity: a row read again or inserted, or found by key alone where
    // the find is declared).
    QSet<QString> righe;
    QSet<QString> chiavi;
    // The codes the open transaction wrote in a reference column, to be found before it commits:
    // which reference, the transaction level it was written at, the code as written (trimmed).
    struct CodiceScritto {
        int riferimento = 0;
        int livello = 0;
        QString chiave; // as testoChiave gives it
        int tipo = SQLITE_TEXT;
        QString testo;
        long long intero = 0;
        double reale = 0;
    };
    std::vector<CodiceScritto> codiciScritti;
    QSet<QString> codiciVisti; // "reference\x1fkey" of those, once each
    // "owner\x1fkey" of the codes rows held as the transaction changed or deleted them.
    QSet<QString> codiciTenuti;
    // The first refused write: the level of the transaction it was made at (0: none), its text,
    // and whether it was raised already.
    int rifiutoLivello = 0;
    QString rifiuto;
    bool segnalato = false;

    // What each table met is to the guard, by SQLite's own name pointer (checked by its text).
    struct Classe {
        QByteArray nome;
        QString tabella; // lower-case
        bool guardata = false, genitore = false, figlio = false, riferita = false;
        QStringList colonne; // lower-case, read when needed
        bool colonneLette = false;
    };
    QHash<const void *, Classe> classi;
    long long classiEpoch = -1;

    bool guarda(const QString &tabella) const
    {
        return tabelle.contains(tabella) || tabelleGenitore.contains(tabella) ||
               tabelleFiglio.contains(tabella) || tabelleRiferite.contains(tabella);
    }

    void dimenticaTransazione()
    {
        righe.clear();
        chiavi.clear();
        codiciScritti.clear();
        codiciVisti.clear();
        codiciTenuti.clear();
        togliRifiuto();
    }
    void togliRifiuto()
    {
        if (rifiutoLivello > 0 && !segnalato) --rifiutiInAttesa;
        rifiutoLivello = 0;
        rifiuto.clear();
        segnalato = false;
    }
    void rifiuta(const QString &testo)
    {
        if (rifiutoLivello > 0) return; // the first one says it
        rifiutoLivello = conn->depth;
        rifiuto = testo;
        segnalato = false;
        ++rifiutiInAttesa;
    }
};

// Declared writes alive (ScritturaDichiarata): one thread runs the program's writes.
int dichiarate = 0;

// These lists are never destroyed: a workspace that is itself a static object still closes
// through them as the process ends, whichever was made first.
QHash<sqlite3 *, Connection *> &connessioni()
{
    static auto *c = new QHash<sqlite3 *, Connection *>;
    return *c;
}

namespace
{

QHash<sqlite3 *, StatoGuardia *> &guardie()
{
    static auto *g = new QHash<sqlite3 *, StatoGuardia *>;
    return *g;
}

QString chiaveRiga(const QString &tabella, long long rowid)
{
    return tabella + QChar(0x1f) + QString::number(rowid);
}

QString chiaveValore(const QString &tabella, const QString &colonna, const QString &valore)
{
    return tabella + QChar(0x1f) + colonna + QChar(0x1f) + valore;
}

// A key as text, the same whichever way it was stored or bound (40, 40.0 and "40" alike; text
// without regard to case). Empty: no key (Null, blank or zero: a row that hangs on nothing).
QString testoNumero(double d)
{
    if (d == std::floor(d) && std::fabs(d) < 1e15) return QString::number(static_cast<long long>(d));
    return QString::number(d, 'g', 17);
}

QString senzaVuoti(QString t)
{
    t = t.trimmed().toLower();
    return t == QLatin1String("0") ? QString() : t;
}

QString testoChiave(sqlite3_value *v)
{
    if (!v) return {};
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL:
        return {};
    case SQLITE_INTEGER:
        return senzaVuoti(QString::number(sqlite3_value_int64(v)));
    case SQLITE_FLOAT:
        return senzaVuoti(testoNumero(sqlite3_value_double(v)));
    default:
        return senzaVuoti(
            QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(v)), sqlite3_value_bytes(v)));
    }
}

// As the user would read it in a box.
QString testoMostrato(sqlite3_value *v)
{
    if (!v || sqlite3_value_type(v) == SQLITE_NULL) return QStringLiteral("Null");
    if (sqlite3_value_type(v) == SQLITE_FLOAT) return testoNumero(sqlite3_value_double(v));
    return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
}

QStringList leggiColonne(sqlite3 *db, const char *schema, const char *tabella)
{
    // Only prepared, never run: the schema the statement writes to is read already.
    const QByteArray sql =
        QStringLiteral("SELECT * FROM %1.%2")
            .arg(quoteIdent(QString::fromUtf8(schema)), quoteIdent(QString::fromUtf8(tabella)))
            .toUtf8();
    sqlite3_stmt *st = nullptr;
    QStringList nomi;
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) == SQLITE_OK && st) {
        for (int i = 0; i < sqlite3_column_count(st); ++i)
            nomi << QString::fromUtf8(sqlite3_column_name(st, i)).toLower();
    }
    sqlite3_finalize(st);
    return nomi;
}

StatoGuardia::Classe &classe(StatoGuardia &g, const char *zName)
{
    if (g.classiEpoch != g.conn->schemaEpoch) {
        g.classi.clear();
        g.classiEpoch = g.conn->schemaEpoch;
    }
    auto it = g.classi.find(zName);
    if (it != g.classi.end() && std::strcmp(it->nome.constData(), zName) == 0) return *it;
    StatoGuardia::Classe c;
    c.nome = QByteArray(zName);
    c.tabella = QString::fromUtf8(zName).toLower();
    c.guardata = g.tabelle.contains(c.tabella);
    c.genitore = g.tabelleGenitore.contains(c.tabella);
    c.figlio = g.tabelleFiglio.contains(c.tabella);
    c.riferita = g.tabelleRiferite.contains(c.tabella);
    return *g.classi.insert(zName, std::move(c));
}

const QStringList &colonne(StatoGuardia::Classe &c, sqlite3 *db, const char *zDb, const char *zName)
{
    if (!c.colonneLette || c.colonne.size() != sqlite3_preupdate_count(db)) {
        c.colonne = leggiColonne(db, zDb, zName);
        c.colonneLette = true;
    }
    return c.colonne;
}

sqlite3_value *valore(sqlite3 *db, bool nuovo, int i)
{
    sqlite3_value *v = nullptr;
    if (i < 0 || i >= sqlite3_preupdate_count(db)) return nullptr;
    if ((nuovo ? sqlite3_preupdate_new(db, i, &v) : sqlite3_preupdate_old(db, i, &v)) != SQLITE_OK)
        return nullptr;
    return v;
}

// The record as the boxes name it: its table and first column, which is its code.
QString record(sqlite3 *db, StatoGuardia::Classe &c, const char *zDb, const char *zName, long long rowid)
{
    const QStringList &nomi = colonne(c, db, zDb, zName);
    const QString tabella = QString::fromUtf8(zName);
    if (nomi.isEmpty()) return QStringLiteral("%1 (riga %2)").arg(tabella).arg(rowid);
    QString campo = QString::fromUtf8(zName);
    // The column's name as declared, for the box.
    sqlite3_stmt *st = nullptr;
    const QByteArray sql = QStringLiteral("SELECT * FROM %1.%2")
                               .arg(quoteIdent(QString::fromUtf8(zDb)), quoteIdent(tabella))
                               .toUtf8();
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) == SQLITE_OK && st)
        campo = QString::fromUtf8(sqlite3_column_name(st, 0));
    sqlite3_finalize(st);
    return QStringLiteral("%1 con %2 = %3").arg(tabella, campo, testoMostrato(valore(db, false, 0)));
}

void segnaChiaviGenitore(StatoGuardia &g, StatoGuardia::Classe &c, sqlite3 *db, const char *zDb,
                         const char *zName)
{
    const QStringList &nomi = colonne(c, db, zDb, zName);
    for (const Genitore &p : g.genitori) {
        if (p.tabella != c.tabella) continue;
        const QString v = testoChiave(valore(db, true, int(nomi.indexOf(p.colonna))));
        if (!v.isEmpty()) g.chiavi.insert(chiaveValore(p.tabella, p.colonna, v));
    }
}

// A new row, or a row changed to hang on another parent (`cambiata`: only the parents whose key
// the change gives it).
void controllaGenitori(StatoGuardia &g, StatoGuardia::Classe &c, sqlite3 *db, const char *zDb,
                       const char *zName, bool cambiata = false)
{
    const QStringList &nomi = colonne(c, db, zDb, zName);
    for (std::size_t i = 0; i < g.genitori.size(); ++i) {
        const Genitore &p = g.genitori[i];
        if (p.figlio != c.tabella) continue;
        const int colonna = int(nomi.indexOf(p.colonnaFiglio));
        sqlite3_value *raw = valore(db, true, colonna);
        const QString v = testoChiave(raw);
        if (v.isEmpty()) continue;
        const QString chiave = chiaveValore(p.tabella, p.colonna, v);
        if (g.chiavi.contains(chiave)) continue;
        if (cambiata && testoChiave(valore(db, false, colonna)) == v) continue;
        g.rifiuta(QStringLiteral("Impossibile salvare: il record di %1 con %2 = %3, a cui appartiene %4 "
                                 "riga di %5, può essere stato cancellato da un altro utente e non è stato "
                                 "ritrovato prima della scrittura. Nulla è stato scritto.")
                      .arg(g.nomi[i].tabella, g.nomi[i].colonna, testoMostrato(raw),
                           cambiata ? QStringLiteral("la") : QStringLiteral("la nuova"),
                           QString::fromUtf8(zName)));
        return;
    }
}

QString chiaveTenuto(const Riferimento &r, const QString &codice)
{
    return r.proprietario.toLower() + QChar(0x1f) + r.colonnaProprietario.toLower() + QChar(0x1f) + codice;
}

// The codes a row writes in reference columns, to be found before the commit: a new row's, or
// those a change gives it (`cambiata`); the codes the row held before a change or a deletion are
// the book's own.
void notaCodici(StatoGuardia &g, StatoGuardia::Classe &c, sqlite3 *db, const char *zDb, const char *zName,
                int op, bool libero)
{
    const QStringList &nomi = colonne(c, db, zDb, zName);
    for (std::size_t i = 0; i < g.riferimenti.size(); ++i) {
        const Riferimento &r = g.riferimenti[i];
        if (r.tabella.compare(c.tabella, Qt::CaseInsensitive) != 0) continue;
        const int colonna = int(nomi.indexOf(r.colonna.toLower()));
        if (colonna < 0) continue;
        const QString tenuto = op == SQLITE_INSERT ? QString() : testoChiave(valore(db, false, colonna));
        if (!tenuto.isEmpty()) g.codiciTenuti.insert(chiaveTenuto(r, tenuto));
        if (op == SQLITE_DELETE || libero) continue;
        sqlite3_value *nuovo = valore(db, true, colonna);
        const QString codice = testoChiave(nuovo);
        if (codice.isEmpty() || codice == tenuto) continue;
        const QString visto = QString::number(i) + QChar(0x1f) + codice;
        if (g.codiciVisti.contains(visto)) continue;
        g.codiciVisti.insert(visto);
        StatoGuardia::CodiceScritto scritto;
        scritto.riferimento = int(i);
        scritto.livello = g.conn->depth;
        scritto.chiave = codice;
        scritto.tipo = sqlite3_value_type(nuovo);
        if (scritto.tipo == SQLITE_INTEGER)
            scritto.intero = sqlite3_value_int64(nuovo);
        else if (scritto.tipo == SQLITE_FLOAT)
            scritto.reale = sqlite3_value_double(nuovo);
        else
            scritto.testo = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(nuovo)),
                                              sqlite3_value_bytes(nuovo))
                                .trimmed();
        g.codiciScritti.push_back(std::move(scritto));
    }
}

void primaDellaModifica(void *arg, sqlite3 *db, int op, const char *zDb, const char *zName,
                        sqlite3_int64 prima, sqlite3_int64 dopo)
{
    auto &g = *static_cast<StatoGuardia *>(arg);
    proprieModifica(*g.conn, db, op, zDb, zName, prima, dopo);
    if (g.conn->depth == 0 || std::strcmp(zDb, "temp") == 0) return;
    StatoGuardia::Classe &c = classe(g, zName);
    if (!c.guardata && !c.genitore && !c.figlio && !c.riferita) return;
    const bool libero = dichiarate > 0;
    if (c.riferita) notaCodici(g, c, db, zDb, zName, op, libero);
    switch (op) {
    case SQLITE_INSERT:
        // A declared write still needs the parents it writes under found.
        if (c.figlio) controllaGenitori(g, c, db, zDb, zName);
        if (c.guardata) g.righe.insert(chiaveRiga(c.tabella, dopo));
        if (c.genitore) segnaChiaviGenitore(g, c, db, zDb, zName);
        break;
    case SQLITE_UPDATE:
    case SQLITE_DELETE:
        if (!c.guardata) break;
        if (!libero && !g.righe.contains(chiaveRiga(c.tabella, prima)))
            g.rifiuta(QStringLiteral("Impossibile salvare: il record di %1 non è stato riletto prima della "
                                     "scrittura e può essere stato cambiato o cancellato da un altro utente. "
                                     "Nulla è stato scritto.")
                          .arg(record(db, c, zDb, zName, prima)));
        if (op == SQLITE_UPDATE) {
            if (c.figlio) controllaGenitori(g, c, db, zDb, zName, true);
            if (dopo != prima) g.righe.insert(chiaveRiga(c.tabella, dopo));
            if (c.genitore) segnaChiaviGenitore(g, c, db, zDb, zName);
        }
        break;
    default:
        break;
    }
}

// The tables each statement prepared through the layer writes outside "temp" (only statements that
// write one), and whether the rules of the guard `perGuardia` watch none of them.
struct Scrittura {
    QStringList tabelle; // lower-case
    bool cancella = false;
    long long perGuardia = 0;
    bool libera = false;
};
QHash<sqlite3_stmt *, Scrittura> &scritture()
{
    static auto *s = new QHash<sqlite3_stmt *, Scrittura>;
    return *s;
}

// What the authorizer meets while prepare() prepares a statement.
bool preparando = false;
QStringList scritteInPreparazione;
bool cancellaInPreparazione = false;
long long ultimaGuardia = 0;

int primaDiScrivere(void *arg)
{
    // A refused write is never committed, whatever route the commit takes.
    return static_cast<StatoGuardia *>(arg)->rifiutoLivello > 0 ? 1 : 0;
}

Error erroreRifiuto(const StatoGuardia &g)
{
    return Error(err::UncheckedWrite, g.rifiuto);
}

} // namespace

void segnalaRifiuto(sqlite3 *db, sqlite3_stmt *st)
{
    StatoGuardia *g = guardie().value(db);
    if (!g || g->rifiutoLivello == 0 || g->segnalato) return;
    g->segnalato = true;
    --rifiutiInAttesa;
    // For whoever looks for the write that was refused: the statement that made it.
    static const bool traccia = qEnvironmentVariableIsSet("NIVARO_GUARDIA_TRACCIA");
    if (traccia && st) qWarning("guardia: %s [%s]", qPrintable(g->rifiuto), sqlite3_sql(st));
    throw erroreRifiuto(*g);
}

namespace
{

// Whether the owner table holds the code, read in the open transaction, which holds the file
// for writing since its first write: nobody can delete the code between this and the commit.
bool codiceTrovato(sqlite3 *db, const Riferimento &r, const StatoGuardia::CodiceScritto &codice)
{
    // Names from the program's rules, never from input.
    const QByteArray sql = QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?1 LIMIT 1")
                               .arg(quoteIdent(r.proprietario), quoteIdent(r.colonnaProprietario))
                               .toUtf8();
    sqlite3_stmt *st = nullptr;
    int rc = sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr);
    if (rc == SQLITE_OK) {
        if (codice.tipo == SQLITE_INTEGER) {
            sqlite3_bind_int64(st, 1, codice.intero);
        } else if (codice.tipo == SQLITE_FLOAT) {
            sqlite3_bind_double(st, 1, codice.reale);
        } else {
            const QByteArray testo = codice.testo.toUtf8();
            sqlite3_bind_text(st, 1, testo.constData(), int(testo.size()), SQLITE_TRANSIENT);
        }
        rc = sqlite3_step(st);
    }
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        const Error errore = sqliteError(db, rc);
        sqlite3_finalize(st);
        throw errore;
    }
    sqlite3_finalize(st);
    return rc == SQLITE_ROW;
}

} // namespace

void guardiaPrimaDiConfermare(Connection &c)
{
    if (!c.guardia) return;
    StatoGuardia &g = *c.guardia;
    if (g.rifiutoLivello > 0) throw erroreRifiuto(g);
    if (c.depth != 1) return;
    for (const StatoGuardia::CodiceScritto &codice : g.codiciScritti) {
        const Riferimento &r = g.riferimenti[std::size_t(codice.riferimento)];
        if (g.codiciTenuti.contains(chiaveTenuto(r, codice.chiave))) continue;
        if (r.proprio && codice.tipo == SQLITE_TEXT && r.proprio(codice.testo)) continue;
        if (!codiceTrovato(c.db, r, codice)) throw Error(err::CodiceInesistente, r.messaggio);
    }
}

void guardiaDopoConferma(Connection &c)
{
    proprieDopoConferma(c);
    if (!c.guardia) return;
    if (c.depth == 0) {
        c.guardia->dimenticaTransazione();
        return;
    }
    // A level committed: what it wrote is the level's around it.
    for (StatoGuardia::CodiceScritto &codice : c.guardia->codiciScritti)
        codice.livello = std::min(codice.livello, c.depth);
}

void guardiaDopoAnnullamento(Connection &c, int livello)
{
    proprieDopoAnnullamento(c, livello);
    if (!c.guardia) return;
    if (livello <= 1) {
        c.guardia->dimenticaTransazione();
        return;
    }
    if (c.guardia->rifiutoLivello >= livello) c.guardia->togliRifiuto();
    // The codes a level undone wrote are not written: another write of them is looked up again.
    auto &scritti = c.guardia->codiciScritti;
    for (auto it = scritti.begin(); it != scritti.end();) {
        if (it->livello >= livello) {
            c.guardia->codiciVisti.remove(QString::number(it->riferimento) + QChar(0x1f) + it->chiave);
            it = scritti.erase(it);
        } else {
            ++it;
        }
    }
}

namespace
{

QString testoArgomento(sqlite3_value *v)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(v)), sqlite3_value_bytes(v))
        .toLower();
}

// dao_riga_letta('Tabella', rowid)
void rigaLetta(sqlite3_context *ctx, int n, sqlite3_value **arg)
{
    if (n != 2) {
        // A key named here would count as found whatever the statement compared.
        sqlite3_result_error(ctx,
                             "dao_riga_letta('Tabella', rowid) names no key: a parent's key counts as found "
                             "through dao_genitore_letto, its identity compared",
                             -1);
        return;
    }
    sqlite3_result_int(ctx, 1);
    const auto *c = static_cast<Connection *>(sqlite3_user_data(ctx));
    StatoGuardia *g = c ? c->guardia.get() : nullptr;
    if (!g || c->depth == 0 || sqlite3_value_type(arg[1]) == SQLITE_NULL) return;
    g->righe.insert(chiaveRiga(testoArgomento(arg[0]), sqlite3_value_int64(arg[1])));
}

// dao_genitore_letto('Tabella', rowid, 'Colonna', valore): the parent's key, found with its identity.
void genitoreLetto(sqlite3_context *ctx, int n, sqlite3_value **arg)
{
    sqlite3_result_int(ctx, 1);
    const auto *c = static_cast<Connection *>(sqlite3_user_data(ctx));
    StatoGuardia *g = c ? c->guardia.get() : nullptr;
    if (!g || c->depth == 0 || n != 4 || sqlite3_value_type(arg[1]) == SQLITE_NULL) return;
    const QString v = testoChiave(arg[3]);
    if (!v.isEmpty()) g->chiavi.insert(chiaveValore(testoArgomento(arg[0]), testoArgomento(arg[2]), v));
}

// dao_chiave_letta('Tabella', 'Colonna', valore, 'Dichiarazione')
void chiaveLetta(sqlite3_context *ctx, int n, sqlite3_value **arg)
{
    sqlite3_result_int(ctx, 1);
    const auto *c = static_cast<Connection *>(sqlite3_user_data(ctx));
    StatoGuardia *g = c ? c->guardia.get() : nullptr;
    // A find by key alone that does not name its declaration counts for nothing.
    if (!g || c->depth == 0 || n != 4 || testoArgomento(arg[3]).trimmed().isEmpty()) return;
    const QString v = testoChiave(arg[2]);
    if (!v.isEmpty()) g->chiavi.insert(chiaveValore(testoArgomento(arg[0]), testoArgomento(arg[1]), v));
}

} // namespace

int guardiaScrittura(Connection &c, int azione, const char *tabella, const char *schema)
{
    if (!tabella || (schema && std::strcmp(schema, "temp") == 0)) return SQLITE_OK;
    if (preparando) {
        cancellaInPreparazione = cancellaInPreparazione || azione == SQLITE_DELETE;
        const QString t = QString::fromUtf8(tabella).toLower();
        if (!scritteInPreparazione.contains(t)) scritteInPreparazione << t;
        return SQLITE_OK;
    }
    // SQLite prepares a running statement again after a schema change: should it now write a
    // watched table (a trigger added meanwhile) while the hook is off for it, it does not run.
    const StatoGuardia *g = c.guardia.get();
    if (g && g->sospesa && g->guarda(QString::fromUtf8(tabella).toLower())) return SQLITE_DENY;
    return SQLITE_OK;
}

void guardiaInizioPreparazione()
{
    preparando = true;
    scritteInPreparazione.clear();
    cancellaInPreparazione = false;
}

void guardiaFinePreparazione(sqlite3_stmt *s)
{
    preparando = false;
    if (!s) return;
    // A statement prepared where a finalized one was takes its place.
    if (scritteInPreparazione.isEmpty())
        scritture().remove(s);
    else
        scritture().insert(s, Scrittura{scritteInPreparazione, cancellaInPreparazione, 0, false});
    scritteInPreparazione.clear();
}

bool guardiaCancella(sqlite3_stmt *s)
{
    const auto it = scritture().constFind(s);
    return it != scritture().cend() && it->cancella;
}

void guardiaDimentica(sqlite3_stmt *s)
{
    if (s) scritture().remove(s);
}

StatoGuardia *guardiaSospendi(sqlite3 *db, sqlite3_stmt *s)
{
    const auto it = scritture().find(s);
    if (it == scritture().end()) return nullptr; // a read, or not prepared through the layer
    StatoGuardia *g = guardie().value(db);
    if (!g || g->sospesa) return nullptr;
    if (it->perGuardia != g->id) {
        it->perGuardia = g->id;
        it->libera = std::none_of(it->tabelle.cbegin(), it->tabelle.cend(),
                                  [g](const QString &t) { return g->guarda(t); });
    }
    if (!it->libera) return nullptr;
    sqlite3_preupdate_hook(db, nullptr, nullptr);
    g->sospesa = true;
    return g;
}

void guardiaRiprendi(StatoGuardia *g)
{
    g->sospesa = false;
    if (g->conn && g->conn->db) sqlite3_preupdate_hook(g->conn->db, primaDellaModifica, g);
}

void preparaGuardia(Connection &c)
{
    connessioni().insert(c.db, &c);
    const int flags = SQLITE_UTF8 | SQLITE_DIRECTONLY;
    sqlite3_create_function_v2(c.db, "dao_riga_letta", -1, flags, &c, rigaLetta, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(c.db, "dao_chiave_letta", -1, flags, &c, chiaveLetta, nullptr, nullptr,
                               nullptr);
    sqlite3_create_function_v2(c.db, "dao_genitore_letto", 4, flags, &c, genitoreLetto, nullptr, nullptr,
                               nullptr);
    proprieApri(c);
}

void spegniGuardia(Connection &c)
{
    if (!c.guardia) return;
    c.guardia->togliRifiuto();
    if (c.db) {
        proprieRiprendi(c);
        sqlite3_commit_hook(c.db, nullptr, nullptr);
        guardie().remove(c.db);
    }
    c.guardia->conn = nullptr;
    c.guardia.reset();
    --guardieAccese;
}

void dimenticaConnessione(Connection &c)
{
    spegniGuardia(c);
    proprieChiudi(c);
    if (c.db) connessioni().remove(c.db);
}

} // namespace detail

using detail::Connection;
using detail::StatoGuardia;

void impostaGuardia(Workspace &ws, const RegoleGuardia &regole)
{
    Connection *c = detail::connessioni().value(ws.handle());
    if (!c) throw Error(3420, QStringLiteral("Oggetto non valido o non più impostato: il database è chiuso"));
    detail::spegniGuardia(*c);
    // A kept statement was compiled for the hook as it was: emptying a whole table compiled
    // without it clears the table at once, which the hook never sees.
    c->schemaChanged();
    if (regole.tabelle.isEmpty() && regole.genitori.empty() && regole.riferimenti.empty()) return;
    auto g = std::make_shared<StatoGuardia>();
    g->conn = c;
    g->id = ++detail::ultimaGuardia;
    for (const QString &t : regole.tabelle)
        g->tabelle.insert(t.toLower());
    for (const Genitore &p : regole.genitori) {
        g->genitori.push_back(
            {p.figlio.toLower(), p.colonnaFiglio.toLower(), p.tabella.toLower(), p.colonna.toLower()});
        g->nomi.push_back(p);
        g->tabelleGenitore.insert(p.tabella.toLower());
        g->tabelleFiglio.insert(p.figlio.toLower());
    }
    g->riferimenti = regole.riferimenti;
    for (const Riferimento &r : regole.riferimenti)
        g->tabelleRiferite.insert(r.tabella.toLower());
    c->guardia = g;
    ++detail::guardieAccese;
    detail::guardie().insert(c->db, g.get());
    sqlite3_preupdate_hook(c->db, detail::primaDellaModifica, g.get());
    sqlite3_commit_hook(c->db, detail::primaDiScrivere, g.get());
}

bool guardiaAttiva(const Workspace &ws)
{
    const Connection *c = detail::connessioni().value(ws.handle());
    return c && c->guardia != nullptr;
}

ScritturaDichiarata::ScritturaDichiarata(const char *nome) : m_nome(nome)
{
    ++detail::dichiarate;
}

ScritturaDichiarata::~ScritturaDichiarata()
{
    --detail::dichiarate;
}

} // namespace dao
