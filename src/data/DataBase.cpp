#include "data/DataBase.h"

#include "common/Avviso.h"
#include "common/Globali.h"
#include "data/GlobaliDati.h"
#include "data/Schema.h"
#include "data/TabelleCondivise.h"
#include "platform/dao/Locking.h"
#include "platform/dao/Workspace.h"
#include "platform/shell/System.h"
#include "platform/vb/Error.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>

#include <algorithm>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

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

// The work file this running copy of the program decided for, and the mark it holds on it.
struct FileLavoroCopia {
    QString condiviso; // the operator's work file
    QString usato;     // that file, or this copy's private copy of it
    std::unique_ptr<QLockFile> segno;
    ~FileLavoroCopia() { lascia(); }
    // Lets the file go; a private copy goes with it.
    void lascia()
    {
        if (!usato.isEmpty() && usato != condiviso)
            for (const char *coda : {"", "-journal", ".sessione"})
                QFile::remove(usato + QLatin1String(coda));
        segno.reset();
        condiviso.clear();
        usato.clear();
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

// Private copies that copies ended without closing left behind: nobody holds their mark.
void togliCopieAbbandonate(const QString &condiviso)
{
    const QFileInfo i(condiviso);
    const QDir cartella(i.absolutePath());
    const QStringList copie =
        cartella.entryList({i.completeBaseName() + QStringLiteral(".*.") + i.suffix()}, QDir::Files);
    for (const QString &nome : copie) {
        const QString file = cartella.filePath(nome);
        const std::unique_ptr<QLockFile> segno = segnoUso(file);
        if (!segno->tryLock(0)) continue;
        for (const char *coda : {"", "-journal", ".sessione"})
            QFile::remove(file + QLatin1String(coda));
    }
}

// The work file this copy of the program opens. The first copy on an operator's work file keeps
// it; a second copy (the situation starts one, or the operator starts the program again) works on
// a private copy of it, made as it stands then: the work tables one copy empties and refills are
// never those whose rows the other's screens and prints read.
QString fileLavoroInUso()
{
    const QString condiviso = gPathDbWork;
    FileLavoroCopia &f = fileLavoro();
    if (f.condiviso == condiviso && QFileInfo::exists(f.usato)) return f.usato;
    f.lascia();
    // A missing file is said missing under its own name.
    if (!QFileInfo(condiviso).isFile()) return condiviso;
    std::unique_ptr<QLockFile> segno = segnoUso(condiviso);
    if (segno->tryLock(0)) {
        togliCopieAbbandonate(condiviso);
        f.condiviso = f.usato = condiviso;
        f.segno = std::move(segno);
        return condiviso;
    }
    // A folder where no mark can be made: the file is used as it always was.
    if (segno->error() != QLockFile::LockFailedError) {
        f.condiviso = f.usato = condiviso;
        return condiviso;
    }
    const QFileInfo i(condiviso);
    const QString privato = i.absolutePath() + QLatin1Char('/') + i.completeBaseName() + QLatin1Char('.') +
                            QString::number(QCoreApplication::applicationPid()) + QLatin1Char('.') +
                            i.suffix();
    std::unique_ptr<QLockFile> proprio = segnoUso(privato);
    if (!proprio->tryLock(0)) return condiviso;
    QFile::remove(privato);
    QFile::remove(privato + QStringLiteral("-journal"));
    try {
        // Copied under the file's read lock: the other copy commits nothing halfway through it.
        dao::Workspace ws;
        ws.open(dao::Role::Work, condiviso);
        const dao::ReadScope lettura(ws);
        dao::lockFilesForReading(ws);
        if (!QFile::copy(condiviso, privato)) return condiviso;
    } catch (const dao::Error &) {
        QFile::remove(privato);
        return condiviso;
    }
    f.condiviso = condiviso;
    f.usato = privato;
    f.segno = std::move(proprio);
    return privato;
}

// The four files with their paths, in the order they are opened.
std::vector<std::pair<dao::Database, QString>> fileAperti()
{
    return {{gDbDati, gPathDbDati},
            {gDbWork, fileLavoroInUso()},
            {gDbVisite, gPathDbVisite},
            {gDbIndici, gPathDbIndici}};
}

// The mark of a session under way, beside the operator's work file: still there at the next
// start, it says the last session did not end cleanly.
QString segnoSessione()
{
    return fileLavoroInUso() + QStringLiteral(".sessione");
}

// Before anything opens the files: whether they need reading whole. After a session that did not
// end, or with a journal a broken write left behind, every page is read; otherwise the schema and
// the first page of each table and index are.
bool controlloCompletoRichiesto()
{
    if (QFileInfo::exists(segnoSessione())) return true;
    for (const QString &percorso : {gPathDbDati, fileLavoroInUso(), gPathDbVisite, gPathBase + gNomeDbIndici})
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
    return db.role() == ruolo;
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
                                                      {gDbWork, QStringLiteral("WorkDV.sql")},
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
}

// The session's mark is set once everything is open, and taken away only by the session that set
// it: a start that failed leaves a previous session's mark for the next one. A folder that refuses
// it only costs the next start the cheap check.
void segnaSessione(bool aperta)
{
    static QString segnata;
    if (!aperta) {
        if (!segnata.isEmpty()) QFile::remove(std::exchange(segnata, QString()));
        return;
    }
    QSaveFile f(segnoSessione());
    if (f.open(QIODevice::WriteOnly) && f.commit()) segnata = segnoSessione();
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

// One attempt of the opening; throws dao::Error with gMessaggio holding the box's text.
bool tentaApertura(const Chiedi &chiedi, const Didascalia &etichetta)
{
    pompa();
    gApertoDbDati = false;
    dao::Workspace &ws = WorkspacePredefinito();
    const bool controlloCompleto = controlloCompletoRichiesto();

    auto passo = [](const QString &messaggio, const std::function<void()> &azione) {
        gMessaggio = messaggio;
        try {
            azione();
        } catch (const dao::Error &e) {
            gMessaggio = conMotivo(messaggio, e);
            throw;
        }
    };

    // The operational file is the connection's main database: the record of a commit across
    // files lies beside it, with the shared files, and not in the operator's work folder.
    passo(messaggioInesistente(gPathDbDati), [&] {
        didascalia(etichetta, QStringLiteral("Aggancio WorkSpace operativo"));
        gWsDati = &ws;
        didascalia(etichetta, QStringLiteral("Apertura DataBase operativo"));
        controllaPercorso(gPathDbDati);
        gDbDati = ws.open(dao::Role::Dati, gPathDbDati);
    });
    gApertoDbDati = true;
    pompa();

    gApertoDbWork = false;
    passo(messaggioInesistente(gPathDbWork), [&] {
        didascalia(etichetta, QStringLiteral("Aggancio WorkSpace di lavoro"));
        gWsWork = &ws;
        didascalia(etichetta, QStringLiteral("Apertura DataBase di lavoro"));
        controllaPercorso(gPathDbWork);
        gDbWork = ws.attach(dao::Role::Work, fileLavoroInUso());
    });
    gApertoDbWork = true;
    pompa();

    passo(messaggioInesistente(gPathDbVisite), [&] {
        didascalia(etichetta, QStringLiteral("Aggancio WorkSpace delle Visite"));
        gWsVisite = &ws;
        didascalia(etichetta, QStringLiteral("Apertura DataBase delle Visite"));
        controllaPercorso(gPathDbVisite);
        gDbVisite = ws.attach(dao::Role::Visite, gPathDbVisite);
    });
    pompa();

    gPathDbIndici = gPathBase + gNomeDbIndici;
    passo(messaggioInesistente(gPathDbIndici), [&] {
        didascalia(etichetta, QStringLiteral("Aggancio WorkSpace degli indici"));
        gWsIndici = &ws;
        didascalia(etichetta, QStringLiteral("Apertura DataBase degli indici"));
        controllaPercorso(gPathDbIndici);
        gDbIndici = ws.attach(dao::Role::Indici, gPathDbIndici);
    });
    pompa();

    if (!fileIntegri(controlloCompleto)) return false;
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
}

} // namespace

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
            avvisaSolaLettura(chiedi);
            return true;
        }
        rilascia();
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
