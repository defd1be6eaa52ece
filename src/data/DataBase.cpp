#include "data/DataBase.h"

#include "data/RiferimentiCodici.h"

#include "common/Avviso.h"
#include "common/Globali.h"
#include "data/ClassiTabelle.h"
#include "data/GlobaliDati.h"
#include "data/GuardiaLibro.h"
#include "data/IdentitaRighe.h"
#include "data/Schema.h"
#include "data/TabelleCondivise.h"
#include "platform/dao/Locking.h"
#include "platform/dao/Scratch.h"
#include "platform/dao/ScrittureProprie.h"
#include "platform/dao/Workspace.h"
#include "platform/shell/System.h"
#include "platform/vb/Error.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLockFile>
#include <QRegularExpression>
#include <QSysInfo>

#include <algorithm>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

#include <cerrno>
#include <csignal>

namespace nivaro
{

namespace
{

void pompa()
{
    QCoreApplication::processEvents();
}

void didascalia(const Didascalia &mostra, const QString &testo)
{
    if (mostra) mostra(testo);
}

QString messaggioInesistente(const QString &percorso)
{
    return QStringLiteral("DATABASE ") + percorso + QStringLiteral(" INESISTENTE");
}

// The reason is added to the box when the file is there but cannot be used (not a database of
// this program, damaged, locked): "INESISTENTE" alone would send the user looking for a file that
// exists.
QString conMotivo(const QString &messaggio, const dao::Error &e)
{
    if (e.number() == dao::err::FileNotFound) return messaggio;
    return messaggio + QChar(10) + e.text();
}

// A quick check of a large file is cut short rather than hold up the start for long.
constexpr int kTempoControlloMs = 2000;

// A relative path would be looked for in the program's folder: it names no file of ours. SQLite
// takes an empty file for a new, empty database: the box would only name a missing table.
void controllaPercorso(const QString &percorso)
{
    if (QDir::isRelativePath(percorso))
        throw dao::Error(dao::err::FileNotFound,
                         QStringLiteral("Impossibile trovare il file '%1'").arg(percorso));
    const QFileInfo info(percorso);
    if (info.isFile() && info.size() == 0)
        throw dao::Error(
            dao::err::CantOpenDatabase,
            QStringLiteral("Il file %1 è vuoto (0 byte): ripristinarlo da una copia di sicurezza")
                .arg(percorso));
}

// This running copy's own work file, made at its start beside the operator's work file, and the
// mark it holds on it for as long as it runs.
struct FileLavoroCopia {
    QString condiviso; // the operator's work file it was made for
    QString privato;   // this copy's own work file
    QString cartella;  // the program's folder it lies in
    qint64 processo = 0;
    std::unique_ptr<QLockFile> segno;
    ~FileLavoroCopia() { lascia(); }
    bool mio() const { return processo == QCoreApplication::applicationPid(); }
    // Lets the file go, with its journal and its session mark; the folder goes when it is empty.
    void lascia()
    {
        // A process started as a copy of this one, or a folder removed meanwhile: the mark is
        // not there to take away.
        if (!mio() || (segno && !QFileInfo::exists(privato + QStringLiteral(".inuso")))) {
            (void)segno.release();
        } else {
            if (!privato.isEmpty())
                for (const char *coda : {"", "-journal", ".sessione"})
                    QFile::remove(privato + QLatin1String(coda));
            segno.reset();
            if (!cartella.isEmpty()) QDir().rmdir(cartella);
        }
        condiviso.clear();
        privato.clear();
        cartella.clear();
        processo = 0;
    }
};

FileLavoroCopia &fileLavoro()
{
    static FileLavoroCopia f;
    return f;
}

std::unique_ptr<QLockFile> segnoUso(const QString &file)
{
    auto segno = std::make_unique<QLockFile>(file + QStringLiteral(".inuso"));
    // Held until this copy ends; one left by a copy that is no longer running is taken over.
    segno->setStaleLockTime(0);
    return segno;
}

// The folders where the program, and nobody else, puts the copies' own work files: one beside
// the operator's work file, and one in the system's temporary folder for a work folder that
// refuses it, when there is one (an unset or missing one is no folder: it would be the root).
QStringList cartellePrivate(const QString &condiviso)
{
    const QFileInfo i(condiviso);
    const QString nome = QLatin1Char('.') + i.completeBaseName() + QStringLiteral(".copie");
    QStringList cartelle = {i.absolutePath() + QLatin1Char('/') + nome};
    const QString temporanea = QDir::tempPath();
    if (temporanea.isEmpty() || !QDir(temporanea).exists()) return cartelle;
    const QByteArray impronta =
        QCryptographicHash::hash(i.absoluteFilePath().toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    cartelle << temporanea + QLatin1Char('/') + nome + QLatin1Char('-') + QString::fromLatin1(impronta);
    return cartelle;
}

// The name of a copy's own work file: the shared file's name with the copy's process number.
QRegularExpression nomePrivato(const QString &condiviso)
{
    const QFileInfo i(condiviso);
    return QRegularExpression(
        QStringLiteral("^%1\\.(\\d+)(?:-\\d+)?\\.%2$")
            .arg(QRegularExpression::escape(i.completeBaseName()), QRegularExpression::escape(i.suffix())));
}

// Whether `file` is a copy's own work file whose copy is no longer running: a name the program
// gives, and its mark still there, set by that process, which has ended. A file without the mark
// the program sets before making it is not the program's, whatever its name; a mark made on
// another computer is taken as held.
bool copiaAbbandonata(const QString &file, const QRegularExpression &nome)
{
    const QRegularExpressionMatch m = nome.match(QFileInfo(file).fileName());
    if (!m.hasMatch() || !QFileInfo::exists(file + QStringLiteral(".inuso"))) return false;
    qint64 pid = 0;
    QString host, programma;
    if (!segnoUso(file)->getLockInfo(&pid, &host, &programma) || pid != m.captured(1).toLongLong())
        return false;
    if (host != QSysInfo::machineHostName()) return false;
    return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

// The copies' own work files (and the marks of their sessions) that copies no longer running
// left behind, in the program's folders and, from earlier versions, beside the operator's work
// file. Returns whether one of them had a session that did not end; with `togli` they are
// removed. Nothing else in those folders is touched.
bool copieAbbandonate(const QString &condiviso, bool togli)
{
    const QRegularExpression nome = nomePrivato(condiviso);
    bool interrotta = false;
    QStringList cartelle = cartellePrivate(condiviso);
    cartelle << QFileInfo(condiviso).absolutePath();
    for (const QString &c : std::as_const(cartelle)) {
        const QDir cartella(c);
        const bool privata = c != cartelle.last();
        for (const QString &n : cartella.entryList(QDir::Files | QDir::Hidden)) {
            const QString file = cartella.filePath(n);
            // A session mark whose file is gone: its copy ended without closing.
            if (privata && n.endsWith(QLatin1String(".sessione"))) {
                const QString base = file.chopped(9);
                if (!nome.match(QFileInfo(base).fileName()).hasMatch() || QFileInfo::exists(base)) continue;
                interrotta = true;
                if (togli) QFile::remove(file);
                continue;
            }
            if (!copiaAbbandonata(file, nome)) continue;
            interrotta = interrotta || QFileInfo::exists(file + QStringLiteral(".sessione"));
            if (!togli) continue;
            // Taken first: a copy starting now under a number used again keeps its file.
            const std::unique_ptr<QLockFile> segno = segnoUso(file);
            if (!segno->tryLock(0)) continue;
            for (const char *coda : {"", "-journal", ".sessione"})
                QFile::remove(file + QLatin1String(coda));
        }
    }
    // The mark an earlier version set on the shared file itself.
    if (QFileInfo::exists(condiviso + QStringLiteral(".sessione"))) {
        interrotta = true;
        if (togli) QFile::remove(condiviso + QStringLiteral(".sessione"));
    }
    if (togli && QFileInfo::exists(condiviso + QStringLiteral(".inuso"))) {
        const std::unique_ptr<QLockFile> vecchio = segnoUso(condiviso);
        if (vecchio->tryLock(0)) vecchio->unlock();
    }
    return interrotta;
}

// Makes this copy's own work file in `cartella`, holding its mark: the work tables, empty.
// Returns the file, or "" with the reason in `motivo`.
QString creaInCartella(const QString &condiviso, const QString &cartella, std::unique_ptr<QLockFile> &segno,
                       QString &motivo)
{
    if (!QDir().mkpath(cartella)) {
        motivo = QStringLiteral("Impossibile creare la cartella %1").arg(cartella);
        return {};
    }
    const QFileInfo i(condiviso);
    const QString base = cartella + QLatin1Char('/') + i.completeBaseName() + QLatin1Char('.') +
                         QString::number(QCoreApplication::applicationPid());
    for (int n = 0; n < 10; ++n) {
        const QString file =
            base + (n ? QLatin1Char('-') + QString::number(n) : QString()) + QLatin1Char('.') + i.suffix();
        std::unique_ptr<QLockFile> proprio = segnoUso(file);
        if (!proprio->tryLock(0)) {
            if (proprio->error() == QLockFile::LockFailedError) continue; // a running copy's name
            motivo = QStringLiteral("Impossibile scrivere nella cartella %1").arg(cartella);
            break;
        }
        // A file of that name that nobody marked is not the program's to replace.
        if (QFileInfo::exists(file) || QFileInfo::exists(file + QStringLiteral("-journal"))) continue;
        try {
            CreaFileLavoroCopia(file);
        } catch (const dao::Error &e) {
            QFile::remove(file);
            QFile::remove(file + QStringLiteral("-journal"));
            motivo = e.text();
            break;
        }
        segno = std::move(proprio);
        return file;
    }
    if (motivo.isEmpty()) motivo = QStringLiteral("Nessun nome libero nella cartella %1").arg(cartella);
    QDir().rmdir(cartella);
    return {};
}

// This copy's own work file: the work tables it empties and refills are its alone, whichever other
// copies of the program the operator runs (the situation starts one) and whoever else works on the
// same files. Made once per run; throws dao::Error when no folder of the program takes it: the
// copy then does not start, and never uses another copy's tables.
QString fileLavoroPrivato()
{
    const QString condiviso = gPathDbWork;
    FileLavoroCopia &f = fileLavoro();
    if (f.mio() && f.condiviso == condiviso && QFileInfo::exists(f.privato)) return f.privato;
    f.lascia();
    QString motivo;
    for (const QString &cartella : cartellePrivate(condiviso)) {
        std::unique_ptr<QLockFile> segno;
        QString perche;
        const QString file = creaInCartella(condiviso, cartella, segno, perche);
        if (file.isEmpty()) {
            if (motivo.isEmpty()) motivo = perche;
            continue;
        }
        f.condiviso = condiviso;
        f.privato = file;
        f.cartella = cartella;
        f.processo = QCoreApplication::applicationPid();
        f.segno = std::move(segno);
        return file;
    }
    throw dao::Error(dao::err::CantOpenDatabase, motivo);
}

QString messaggioPrivato()
{
    return QStringLiteral("IMPOSSIBILE CREARE IL DATABASE DI LAVORO DI QUESTA COPIA DEL PROGRAMMA") +
           QChar(10) + cartellePrivate(gPathDbWork).constFirst();
}

// The operator's work file on a connection of its own, for the checks of the start: the run's
// connection reaches it by name only (see agganciaStato).
dao::Workspace &wsStato()
{
    static dao::Workspace ws;
    return ws;
}

dao::Database fileStato()
{
    if (!wsStato().isOpen()) wsStato().open(dao::Role::Work, gPathDbWork);
    return wsStato().work();
}

void agganciaStato()
{
    AgganciaStato(gDbDati, gPathDbWork);
}

// The four files with their paths, in the order they are opened (the work file as the operator's
// and as this copy's own).
std::vector<std::pair<dao::Database, QString>> fileAperti()
{
    return {{gDbDati, gPathDbDati},
            {fileStato(), gPathDbWork},
            {gDbWork, fileLavoro().privato},
            {gDbVisite, gPathDbVisite},
            {gDbIndici, gPathDbIndici}};
}

// The mark of a session under way, beside this copy's own work file: still there at the next
// start, it says the last session did not end cleanly.
QString segnoSessione()
{
    const QString &privato = fileLavoro().privato;
    return privato.isEmpty() ? QString() : privato + QStringLiteral(".sessione");
}

// Before anything opens the files: whether they need reading whole. After a session that did not
// end, or with a journal a broken write left behind, every page is read; otherwise the schema and
// the first page of each table and index are.
bool controlloCompletoRichiesto()
{
    if (fileLavoro().mio() && fileLavoro().condiviso == gPathDbWork && QFileInfo::exists(segnoSessione()))
        return true;
    if (copieAbbandonate(gPathDbWork, false)) return true;
    for (const QString &percorso : {gPathDbDati, gPathDbWork, gPathDbVisite, gPathBase + gNomeDbIndici})
        if (QFileInfo(percorso + QStringLiteral("-journal")).size() > 0) return true;
    return false;
}

// A name of the file's own schema, quoted for SQL.
QString nomeSql(const QString &nome)
{
    return QLatin1Char('"') + QString(nome).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
           QLatin1Char('"');
}

// The cheap check of one file, a page or two per table whatever its size: the schema and the first
// page of every table and index, where every read of it starts. (SQLite itself refuses a file
// shorter than the pages its header declares.)
dao::CheckResult controlloStruttura(const dao::Database &db)
{
    dao::CheckResult esito;
    // Held over the whole check: no other connection commits to the file meanwhile.
    const dao::ReadScope lettura(db);
    const QString schema = nomeSql(db.schema());
    struct Albero {
        QString tipo, nome, tabella;
    };
    std::vector<Albero> alberi;
    for (dao::Cursor rs =
             db.openCursor(QStringLiteral("SELECT type, name, tbl_name FROM %1.sqlite_schema WHERE "
                                          "rootpage > 0")
                               .arg(schema));
         !rs.eof(); rs.moveNext())
        alberi.push_back({rs.field(0).toString(), rs.field(1).toString(), rs.field(2).toString()});

    const auto sonda = [&](const Albero &a) {
        const QString tabella = schema + QLatin1Char('.') + nomeSql(a.tabella);
        return a.tipo == QLatin1String("table")
                   ? QStringLiteral("(SELECT 1 FROM %1 NOT INDEXED LIMIT 1)").arg(tabella)
                   : QStringLiteral("(SELECT 1 FROM %1 INDEXED BY %2 LIMIT 1)").arg(tabella, nomeSql(a.nome));
    };
    // One statement reads every first page: a statement a table costs the start more than the reads.
    QStringList sonde;
    for (const Albero &a : alberi)
        if (a.tipo == QLatin1String("table") || a.tipo == QLatin1String("index")) sonde << sonda(a);
    if (sonde.isEmpty()) return esito;
    try {
        db.openCursor(QStringLiteral("SELECT ") + sonde.join(QLatin1Char(',')));
        return esito;
    } catch (const dao::Error &e) {
        if (e.number() != dao::err::SyntaxError) {
            esito.problems << e.text();
            return esito;
        }
    }
    // An index only some rows enter cannot be named for a whole scan: one by one, passing it over.
    for (const Albero &a : alberi) {
        if (a.tipo != QLatin1String("table") && a.tipo != QLatin1String("index")) continue;
        try {
            db.openCursor(QStringLiteral("SELECT ") + sonda(a));
        } catch (const dao::Error &e) {
            if (e.number() != dao::err::SyntaxError) esito.problems << e.text();
        }
    }
    return esito;
}

// Before anything reads or writes rows: a damaged file is named, with what to do about it.
bool fileIntegri(bool completo)
{
    for (const auto &[db, percorso] : fileAperti()) {
        pompa();
        dao::CheckResult esito;
        try {
            esito = completo ? db.quickCheck(kTempoControlloMs) : controlloStruttura(db);
        } catch (const dao::Error &e) {
            esito.problems << e.text();
        }
        if (esito.ok()) continue;
        gMessaggio = QStringLiteral("DATABASE ") + percorso + QStringLiteral(" DANNEGGIATO") + QChar(10) +
                     QStringLiteral("Ripristinare il file da una copia di sicurezza prima di riprovare.");
        return false;
    }
    return true;
}

// The layer attaches the three files to the work database, so there are no links to rebuild:
// what matters is that each table resolves, through the work handle, to the file it belongs to
// (a work table of the same name would hide it).
bool risolve(const QString &nome, dao::Role ruolo)
{
    const dao::Database db = gDbWork.locate(nome);
    // Older operational files lack TabProdExpo: the client-situation screen creates it when it
    // first misses it, so its absence must not stop the start-up.
    if (!db.isValid()) return nome == QLatin1String("TabProdExpo");
    if (db.role() != ruolo) return false;
    // The operator's work file, attached by name before the visits and indices files, would hide
    // them too.
    if (ruolo == dao::Role::Dati) return true;
    try {
        return !gDbDati.firstRow(QStringLiteral("SELECT 1 FROM stato.sqlite_schema WHERE type = 'table' AND "
                                                "name = ? COLLATE NOCASE"),
                                 {dao::Value(nome)});
    } catch (const dao::Error &) {
        return true; // not attached: nothing to hide
    }
}

// Whether every table of the two lists and Indici resolves; reads the definitions only.
bool tabelleCollegateRisolte()
{
    const auto tutte = [](const QStringList &nomi, dao::Role ruolo) {
        return std::all_of(nomi.begin(), nomi.end(), [ruolo](const QString &n) { return risolve(n, ruolo); });
    };
    return tutte(TabelleCollegateDati(), dao::Role::Dati) &&
           tutte(TabelleCollegateVisite(), dao::Role::Visite) &&
           risolve(QStringLiteral("Indici"), dao::Role::Indici);
}

// A file made by an earlier build lacks the indexes added since: they are made once, all in one
// transaction. A file that cannot be written now, or is busy, keeps working without them and gets
// them at a later opening.
void aggiungiIndiciMancanti()
{
    const std::pair<dao::Database, QString> file[] = {{gDbDati, QStringLiteral("DezuVU.sql")},
                                                      {gDbVisite, QStringLiteral("VisiteDV.sql")},
                                                      {gDbIndici, QStringLiteral("IndiciDV.sql")}};
    vb::ResumeNext([&] {
        const auto daAggiornare = [](const dao::Database &db) {
            return db.userVersion() < kVersioneSchema && !db.isReadOnly();
        };
        // Files already up to date start without taking any write lock.
        if (std::none_of(std::begin(file), std::end(file),
                         [&](const auto &f) { return daAggiornare(f.first); }))
            return;
        dao::Transaction t(gDbDati);
        for (const auto &[db, schema] : file)
            if (daAggiornare(db)) CreaIndiciMancanti(db, schema);
        t.commit();
    });
    // The operator's work file on its own connection, once the others let it go.
    vb::ResumeNext([] {
        const dao::Database stato = fileStato();
        if (stato.userVersion() >= kVersioneSchema || stato.isReadOnly()) return;
        dao::Transaction t(stato);
        // A state table keeps its rows: an older one gets the columns added since.
        for (const ClasseTabella &c : ClassiTabelle())
            if (c.ruolo == RuoloTabella::Stato && stato.tableExists(c.nome))
                AggiungiColonneMancanti(stato, c.schema, c.nome);
        // A check list written before its rows carried their client's identity names only codes,
        // which may be other clients' by now: it goes whole, and the check lists the clients again
        // as they are when it finds its list empty.
        if (stato.tableExists(QStringLiteral("CliCkPersCli")))
            stato.execute(QStringLiteral("DELETE FROM CliCkPersCli WHERE EXISTS (SELECT 1 FROM CliCkPersCli "
                                         "WHERE IFNULL(CliRiga, 0) = 0)"));
        CreaIndiciMancanti(stato, QStringLiteral("WorkDV.sql"));
        t.commit();
    });
}

// The session's mark is set once everything is open, and taken away only by the session that set
// it: a start that failed leaves a previous session's mark for the next one. A folder that refuses
// it only costs the next start the cheap check.
void segnaSessione(bool aperta)
{
    static QString segnata;
    if (!aperta) {
        // A process started as a copy of this one leaves this one's mark.
        if (!segnata.isEmpty() && fileLavoro().mio()) QFile::remove(segnata);
        segnata.clear();
        return;
    }
    // Only its being there counts: made without waiting for the disk.
    QFile f(segnoSessione());
    if (f.open(QIODevice::WriteOnly)) segnata = segnoSessione();
}

// A file that cannot be written is said so once everything is open: the user would otherwise
// meet the failure only when saving.
void avvisaSolaLettura(const Chiedi &chiedi)
{
    QStringList file;
    for (const auto &[db, percorso] : fileAperti())
        if (db.isReadOnly()) file << percorso;
    if (file.isEmpty()) return;
    const QString testo =
        QStringLiteral("DATABASE IN SOLA LETTURA:") + QChar(10) + file.join(QChar(10)) + QChar(10) +
        QStringLiteral(
            "Le modifiche non potranno essere salvate: verificare i permessi dei file e delle loro "
            "cartelle.");
    gRisposta = static_cast<std::int16_t>(
        Risposta(chiedi, {testo, vb::vbExclamation + vb::vbOKOnly,
                          shell::programName().toUpper() + QStringLiteral(" -ATTENZIONE")}));
}

// A step of the opening: a failure leaves its box's text, with the reason, in gMessaggio.
void passo(const QString &messaggio, const std::function<void()> &azione)
{
    gMessaggio = messaggio;
    try {
        azione();
    } catch (const dao::Error &e) {
        gMessaggio = conMotivo(messaggio, e);
        throw;
    }
}

// The same for the opening of a database file: one another program holds is there, only busy.
void passoFile(const QString &percorso, const std::function<void()> &azione)
{
    try {
        passo(messaggioInesistente(percorso), azione);
    } catch (const dao::Error &e) {
        if (e.number() == dao::err::Locked)
            gMessaggio = QStringLiteral("DATABASE ") + percorso +
                         QStringLiteral(" BLOCCATO DA UN ALTRO UTENTE") + QChar(10) + e.text();
        throw;
    }
}

// Every book file and the operator's state file keep their rows' identities before anything reads a
// row of them, whatever the rest of the opening leaves for later (indexes, version): without them a
// row another operator deletes and writes again under its code would be taken for the one read. A
// file that has them is only read, with no write lock. A file that lacks them is written on a
// connection of its own, so that one file's folder refusing a journal holds up no other, and only
// once every such file's write lock is held: one another program holds past the wait stops the
// start, named in the box with Riprova, and nothing is written. A file this process cannot write
// gets nothing either, and nothing can be written to it: the start says so (avvisaSolaLettura).
void identitaRighe()
{
    struct Scrittura {
        QString percorso;
        std::unique_ptr<dao::Workspace> ws; // none for the operator's file, which has its own
        dao::Database db;
        std::unique_ptr<dao::Transaction> t; // let go first
    };
    const struct {
        dao::Role ruolo;
        QString percorso;
        dao::Database db;
    } file[] = {{dao::Role::Dati, gPathDbDati, gDbDati},
                {dao::Role::Visite, gPathDbVisite, gDbVisite},
                {dao::Role::Indici, gPathDbIndici, gDbIndici},
                {dao::Role::Work, gPathDbWork, fileStato()}};
    std::vector<Scrittura> scritture;
    for (const auto &f : file)
        passoFile(f.percorso, [&] {
            pompa();
            if (f.db.isReadOnly() || IdentitaRighePresenti(f.db)) return;
            Scrittura s{f.percorso, nullptr, f.db, nullptr};
            if (f.ruolo != dao::Role::Work) {
                s.ws = std::make_unique<dao::Workspace>();
                s.db = s.ws->open(f.ruolo, f.percorso);
            }
            s.t = std::make_unique<dao::Transaction>(s.db);
            scritture.push_back(std::move(s));
        });
    for (Scrittura &s : scritture)
        passoFile(s.percorso, [&] {
            GarantisciIdentitaRighe(s.db);
            s.t->commit();
        });
}

// One attempt of the opening; throws dao::Error with gMessaggio holding the box's text.
bool tentaApertura(const Chiedi &chiedi, const Didascalia &etichetta)
{
    pompa();
    gApertoDbDati = false;
    dao::Workspace &ws = WorkspacePredefinito();
    const bool controlloCompleto = controlloCompletoRichiesto();

    // The operational file is the connection's main database: the record of a commit across
    // files lies beside it, with the shared files, and not in the operator's work folder.
    passoFile(gPathDbDati, [&] {
        didascalia(etichetta, QStringLiteral("Aggancio WorkSpace operativo"));
        gWsDati = &ws;
        didascalia(etichetta, QStringLiteral("Apertura DataBase operativo"));
        controllaPercorso(gPathDbDati);
        gDbDati = ws.open(dao::Role::Dati, gPathDbDati);
    });
    gApertoDbDati = true;
    pompa();

    gApertoDbWork = false;
    passoFile(gPathDbWork, [&] {
        didascalia(etichetta, QStringLiteral("Aggancio WorkSpace di lavoro"));
        gWsWork = &ws;
        didascalia(etichetta, QStringLiteral("Apertura DataBase di lavoro"));
        controllaPercorso(gPathDbWork);
        dao::Workspace::checkFile(gPathDbWork);
    });
    // This copy's own file comes before the operator's in the order names resolve in: a work
    // table an older file still holds there is this copy's.
    passo(messaggioPrivato(), [&] {
        gDbWork = ws.attach(dao::Role::Work, fileLavoroPrivato());
        dao::setScratch(gDbWork);
    });
    passoFile(gPathDbWork, [&] {
        fileStato();
        agganciaStato();
    });
    gApertoDbWork = true;
    pompa();

    passoFile(gPathDbVisite, [&] {
        didascalia(etichetta, QStringLiteral("Aggancio WorkSpace delle Visite"));
        gWsVisite = &ws;
        didascalia(etichetta, QStringLiteral("Apertura DataBase delle Visite"));
        controllaPercorso(gPathDbVisite);
        gDbVisite = ws.attach(dao::Role::Visite, gPathDbVisite);
    });
    pompa();

    gPathDbIndici = gPathBase + gNomeDbIndici;
    passoFile(gPathDbIndici, [&] {
        didascalia(etichetta, QStringLiteral("Aggancio WorkSpace degli indici"));
        gWsIndici = &ws;
        didascalia(etichetta, QStringLiteral("Apertura DataBase degli indici"));
        controllaPercorso(gPathDbIndici);
        gDbIndici = ws.attach(dao::Role::Indici, gPathDbIndici);
    });
    pompa();

    if (!fileIntegri(controlloCompleto)) return false;
    identitaRighe();
    AccendiGuardia(ws);
    ContaScrittureLibro();
    // A start the table check refuses writes nothing: the files stay as the user left them, and
    // a table restored later still gets its indexes at the next opening.
    if (tabelleCollegateRisolte()) aggiungiIndiciMancanti();

    ApriIndici();
    if (!gApertoIndici) {
        gMessaggio = QStringLiteral("ERRORE IN APERTURA INDICI") + QChar(10) + QStringLiteral("DataBase: ") +
                     gPathDbIndici;
        return false;
    }
    gMessaggio = QStringLiteral("RICONNESSIONE TABELLE");
    return !RiconnettiTabelle(chiedi, etichetta);
}

void rilascia()
{
    gDbDati = dao::Database();
    gWsDati = nullptr;
    gDbWork = dao::Database();
    gWsWork = nullptr;
    gDbVisite = dao::Database();
    gWsVisite = nullptr;
    gDbIndici = dao::Database();
    gWsIndici = nullptr;
    // Released files leave nothing the workspace could fail to close that matters.
    vb::ResumeNext([] { WorkspacePredefinito().close(); });
    vb::ResumeNext([] { wsStato().close(); });
}

} // namespace

void CreaFileLavoroCopia(const QString &file)
{
    dao::Workspace::createDatabase(file);
    dao::Workspace ws;
    const dao::Database db = ws.open(dao::Role::Work, file);
    dao::Transaction t(db);
    QHash<QString, QStringList> perScript;
    for (const ClasseTabella &c : ClassiTabelle())
        if (c.ruolo == RuoloTabella::Lavoro) perScript[c.schema] << c.nome;
    for (auto it = perScript.cbegin(); it != perScript.cend(); ++it)
        CreaTabelleDaSchema(db, it.key(), it.value());
    db.setUserVersion(kVersioneSchema);
    t.commit();
    ws.close();
}

// The operator's work file is attached after this copy's own, where the state tables (the check's
// list) are shared by every copy of the program he runs; the work tables an older file still holds
// there are never reached, as this copy's own come first. It keeps full syncs and a rollback
// journal, as the other shared files do.
void AgganciaStato(const dao::Database &dati, const QString &file)
{
    dati.execute(QStringLiteral("ATTACH DATABASE ? AS stato"), {dao::Value(file)}, true);
    dati.execute(QStringLiteral("PRAGMA stato.journal_mode=DELETE"), {}, true);
    dati.execute(QStringLiteral("PRAGMA stato.synchronous=FULL"), {}, true);
}

dao::Workspace &WorkspacePredefinito()
{
    static dao::Workspace ws;
    return ws;
}

bool ApriDataBase(const Chiedi &chiedi, const Didascalia &etichetta)
{
    for (;;) {
        bool pronto = false;
        try {
            pronto = tentaApertura(chiedi, etichetta);
        } catch (const dao::Error &) {
            pronto = false;
        }
        if (pronto) {
            segnaSessione(true);
            copieAbbandonate(gPathDbWork, true);
            avvisaSolaLettura(chiedi);
            vb::ResumeNext([] { wsStato().close(); });
            return true;
        }
        rilascia();
        // A refused start leaves the installation's files as they were.
        fileLavoro().lascia();
        gRisposta = static_cast<std::int16_t>(
            Risposta(chiedi, {gMessaggio, vb::vbCritical + vb::vbRetryCancel, TitoloErrore()}));
        if (gRisposta != vb::vbRetry) {
            rilascia();
            return false;
        }
    }
}

void ChiudiDataBase()
{
    rilascia();
    segnaSessione(false);
    pompa();
}

void LasciaFileLavoro()
{
    fileLavoro().lascia();
}

const std::vector<ClasseTabella> &ClassiTabelle()
{
    static const std::vector<ClasseTabella> classi = [] {
        std::vector<ClasseTabella> c;
        const auto aggiungi = [&c](const char *schema, RuoloTabella ruolo,
                                   std::initializer_list<const char *> nomi) {
            for (const char *n : nomi)
                c.push_back({QLatin1String(schema), QLatin1String(n), ruolo});
        };
        aggiungi("DezuVU.sql", RuoloTabella::Libro,
                 {"Clienti",
                  "ClientiNew",
                  "Cointestatari",
                  "Mandati",
                  "MandatiPac",
                  "Cedole",
                  "Movimenti",
                  "Movimenti_AZ",
                  "TabProdotti",
                  "TabMultiPartner",
                  "TabCambi",
                  "TabNazioni",
                  "TabProdExpo",
                  "TabCategExpo",
                  "TabCausali",
                  "TabCategorie",
                  "TabGruppi",
                  "ColoriGrp",
                  "TabTipiMand",
                  "TabBuoCat",
                  "TabTipiPac",
                  "TabCliRelazioni",
                  "TabCliRiconoscimenti",
                  "TabCliReferenze",
                  "TabCliAttivita",
                  "TabProvincie",
                  "TabModalita",
                  "LOCALITA",
                  "TabTipoEC",
                  "PersPortafoglio",
                  "Performance",
                  "Layout",
                  "LayOutCol",
                  "Colori",
                  "Moduli",
                  "FondiPensione",
                  "Percorsi",
                  "AbbVisite",
                  "Squadre",
                  "TabEspApp",
                  "tabStatiApp",
                  "Distinte04",
                  "DistCausali",
                  "TabRurivev",
                  "TabRurivevC",
                  "DistBanche",
                  "Distinte",
                  "ParamImp",
                  "RelProd",
                  "Societa",
                  "Documenti",
                  "DocumentiCli",
                  "ClientiMM",
                  "SegniCartelle"});
        aggiungi("IndiciDV.sql", RuoloTabella::Libro, {"Indici"});
        aggiungi("VisiteDV.sql", RuoloTabella::Libro, {"VisiteN", "Appuntamenti", "TabAzioni", "Azioni"});
        // The visit log's work copy and the interventions' work list.
        aggiungi("VisiteDV.sql", RuoloTabella::Lavoro, {"VisiteNBk", "WkAzioni"});
        // The check's list of clients with their last analysis.
        aggiungi("WorkDV.sql", RuoloTabella::Stato, {"CliCkPersCli"});
        aggiungi("WorkDV.sql", RuoloTabella::Lavoro,
                 {"PrtTesta",    "PrtCorpo",     "PrtPiede",          "PrtClienti",     "WPrtClienti",
                  "PrtPensioni", "WprtAppunt",   "PrtAppunt",         "MovimentiFinti", "WWkPersCli",
                  "WkPersCli",   "ChkVarSaldi",  "WkPersPortafoglio", "BkPerformance",  "MovCliente",
                  "MovCliBC",    "MovMovBC",     "MovCliSaldo",       "MovPersCli",     "MovCkPersCli",
                  "MovPersPort", "MovPensione",  "MovCliInd",         "WCedole",        "BuoniCattivi",
                  "QMandati",    "Liquidazioni", "MovDezeza",         "MovWeek",        "WVarIndici",
                  "WMovXprod",   "SWMovXprod",   "UltVisite"});
        return c;
    }();
    return classi;
}

const dao::RegoleGuardia &RegoleGuardiaLibro()
{
    static const dao::RegoleGuardia regole = [] {
        dao::RegoleGuardia r;
        for (const ClasseTabella &c : ClassiTabelle())
            if (c.ruolo != RuoloTabella::Lavoro) r.tabelle << c.nome;
        const auto figlio = [&r](const char *tabella, const char *colonna, const char *genitore,
                                 const char *chiave) {
            r.genitori.push_back({QLatin1String(tabella), QLatin1String(colonna), QLatin1String(genitore),
                                  QLatin1String(chiave)});
        };
        figlio("Cointestatari", "CoMandato", "Mandati", "ManMandato");
        figlio("Cointestatari", "CoCliente", "Clienti", "CliCodice");
        figlio("Cointestatari", "CoIntestato", "Clienti", "CliCodice");
        figlio("TabMultiPartner", "MpProdotto", "TabProdotti", "Codice");
        figlio("Mandati", "ManProdotto", "TabProdotti", "Codice");
        figlio("MandatiPac", "PacMandato", "Mandati", "ManMandato");
        figlio("Cedole", "CeMandato", "Mandati", "ManMandato");
        figlio("Movimenti", "MovMandato", "Mandati", "ManMandato");
        figlio("Movimenti_AZ", "MovMandato", "Mandati", "ManMandato");
        figlio("PersPortafoglio", "PpCliente", "Clienti", "CliCodice");
        figlio("VisiteN", "VsCliente", "Clienti", "CliCodice");
        figlio("Appuntamenti", "ApCliente", "Clienti", "CliCodice");
        figlio("Appuntamenti", "ApAzione", "TabAzioni", "TbaCodice");
        figlio("Azioni", "AzCliente", "Clienti", "CliCodice");
        figlio("Azioni", "AzCodice", "TabAzioni", "TbaCodice");
        // Every column the references list with a box's message: each write finds the codes it
        // stores there in its own transaction, whichever screen or routine made it.
        for (const RiferimentoCodice &c : RiferimentiCodici()) {
            if (!c.messaggio || *c.prefisso) continue;
            const ProprietarioCodice &p = ProprietarioDi(c.codice);
            r.riferimenti.push_back({QLatin1String(c.tabella),
                                     QLatin1String(c.colonna),
                                     QLatin1String(p.tabella),
                                     QLatin1String(p.colonna),
                                     QString::fromUtf8(c.messaggio),
                                     {}});
            // The euro and the lira are the program's own currencies: their boxes take them
            // without looking.
            if (c.codice == CodiceNominato::Valuta)
                r.riferimenti.back().proprio = [](const QString &codice) {
                    return (!gCodEuro.isEmpty() && codice.compare(gCodEuro, Qt::CaseInsensitive) == 0) ||
                           (!gCodLire.isEmpty() && codice.compare(gCodLire, Qt::CaseInsensitive) == 0);
                };
            // "00", the single payment, is the modality the program writes of its own: the mandate
            // detail on every save, the movement maintenance for a box left blank.
            if (c.codice == CodiceNominato::Modalita)
                r.riferimenti.back().proprio = [](const QString &codice) {
                    return codice == QLatin1String("00");
                };
        }
        return r;
    }();
    return regole;
}

bool GuardiaRichiesta()
{
    const QByteArray v = qgetenv("NIVARO_GUARDIA").trimmed();
    if (v == "1") return true;
    if (v == "0") return false;
    return kGuardiaPredefinita;
}

void AccendiGuardia(dao::Workspace &ws, bool sempre)
{
    if (sempre || GuardiaRichiesta()) dao::impostaGuardia(ws, RegoleGuardiaLibro());
}

void ContaScrittureLibro()
{
    static const bool fatto = [] {
        QStringList libro;
        for (const ClasseTabella &c : ClassiTabelle())
            // The widths of a grid's columns and the colour dialog's own colours are how the
            // program looks, no record.
            if (c.ruolo == RuoloTabella::Libro && c.nome != QLatin1String("LayOutCol") &&
                c.nome != QLatin1String("Colori"))
                libro << c.nome;
        dao::contaScrittureDi(libro);
        return true;
    }();
    Q_UNUSED(fatto);
}

const QStringList &TabelleCollegateDati()
{
    static const QStringList nomi = {
        "AbbVisite",    "Clienti",     "ClientiNew",      "Cointestatari",   "Colori",        "ColoriGrp",
        "DistBanche",   "DistCausali", "Distinte",        "Distinte04",      "FondiPensione", "Layout",
        "LayOutCol",    "Localita",    "Mandati",         "Moduli",          "Movimenti",     "Movimenti_AZ",
        "ParamImp",     "Percorsi",    "Performance",     "PersPortafoglio", "RelProd",       "Societa",
        "Squadre",      "TabCambi",    "TabCategExpo",    "TabCategorie",    "TabCausali",    "TabEspApp",
        "TabGruppi",    "TabModalita", "TabMultiPartner", "TabNazioni",      "TabProdExpo",   "TabProdotti",
        "TabProvincie", "TabRurivev",  "TabRurivevC",     "tabStatiApp",     "TabTipoEC",     "Documenti",
        "DocumentiCli", "ClientiMM",   "Cedole"};
    return nomi;
}

const QStringList &TabelleCollegateVisite()
{
    static const QStringList nomi = {"VisiteN", "Azioni", "Appuntamenti", "TabAzioni"};
    return nomi;
}

bool RiconnettiTabelle(const Chiedi &chiedi, const Didascalia &etichetta)
{
    pompa();
    if (tabelleCollegateRisolte()) return false;

    auto errore = [&] {
        gRisposta = static_cast<std::int16_t>(Risposta(
            chiedi, {gMessaggio, vb::vbCritical + vb::vbOKOnly,
                     shell::programName().toUpper() + QStringLiteral(" -ERRORE CONNESIONE TABELLE")}));
        return true;
    };
    didascalia(etichetta, QStringLiteral("Connessione Tabelle Base"));
    for (const QString &n : TabelleCollegateDati()) {
        gMessaggio = QStringLiteral("ERRORE IN CONNESSIONE TABELLA BASE ") + n;
        if (!risolve(n, dao::Role::Dati)) return errore();
        pompa();
    }
    didascalia(etichetta, QStringLiteral("Connessione Tabelle delle Visite"));
    for (const QString &n : TabelleCollegateVisite()) {
        gMessaggio = QStringLiteral("ERRORE IN CONNESSIONE TABELLA ") + n;
        if (!risolve(n, dao::Role::Visite)) return errore();
        pompa();
    }
    didascalia(etichetta, QStringLiteral("Connessione Tabelle degli Indici"));
    gMessaggio = QStringLiteral("ERRORE IN CONNESSIONE TABELLA Indici");
    if (!risolve(QStringLiteral("Indici"), dao::Role::Indici)) return errore();
    return false;
}

} // namespace nivaro
