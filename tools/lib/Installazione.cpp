/*
 * Sets up an operator's installation on disk: folders, databases made from schema scripts, print
 * layouts and the main INI file. The paths are worked out first, without touching the disk, and
 * the resulting structure is handed to every later step. The outermost call creates the databases,
 * with or without an INI file, and then lets a callback fill them; each database is written from
 * an image built once per script. Existing databases and main INI files are refused rather than
 * overwritten, with the index database as the exception: it is reused when present. Clean-up after
 * an error removes files, while folders and copied layouts stay.
 */
#include "Installazione.h"

#include "Errore.h"
#include "data/IdentitaRighe.h"
#include "platform/dao/Dao.h"
#include "platform/ini/IniFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QTemporaryDir>

#ifndef NIVARO_LAYOUT_DIR
// Used when the build does not define the folder. Being relative, it is resolved against the
// directory the program is started from.
#define NIVARO_LAYOUT_DIR "layouts"
#endif

namespace nivaro::tools
{

namespace
{

// The result is absolute and ends in exactly one slash, so callers can append names directly. The
// root folder already ends in a slash after cleaning and gets no second one.
QString cartellaConBarra(const QString &path)
{
    QString p = QDir::cleanPath(QDir(path).absolutePath());
    return p.endsWith('/') ? p : p + '/';
}

// Missing parent folders are made too, and a folder that already exists counts as success, so a
// second operator can be added to the same installation.
void creaCartella(const QString &path)
{
    if (!QDir().mkpath(path)) throw ErroreStrumenti("Impossibile creare la cartella " + path);
}

QString leggiTesto(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) throw ErroreStrumenti("File di schema " + file + " non leggibile");
    return QString::fromUtf8(f.readAll());
}

// A new database made from a schema script, as file content. Every operator's files start the
// same, so the script runs once per process and later files are copies of the first.
QByteArray immagineVuota(const QString &fileSchema)
{
    static QMutex mutex;
    static QHash<QString, QByteArray> fatte;
    const QFileInfo info(fileSchema);
    // Size and modification time are part of the key, so a script edited while the process runs
    // gets a new image instead of the old one.
    const QString chiave = info.absoluteFilePath() + '|' + QString::number(info.size()) + '|' +
                           QString::number(info.lastModified().toMSecsSinceEpoch());
    // Held until the image is stored, so two threads asking for the same script cannot both build
    // it: the second waits and finds it ready.
    const QMutexLocker lock(&mutex);
    const auto it = fatte.constFind(chiave);
    if (it != fatte.constEnd()) return *it;

    const QString script = leggiTesto(fileSchema);
    QTemporaryDir tmp;
    if (!tmp.isValid())
        throw ErroreStrumenti("Impossibile creare una cartella temporanea: " + tmp.errorString());
    const QString file = tmp.filePath("schema.db");
    try {
        dao::Workspace::createDatabase(file);
        // Lives inside the try block so that it is destroyed before the file is read back as plain
        // bytes below.
        dao::Workspace ws;
        const dao::Database db = ws.openWork(file);
        db.runScript(script);
        // Done on the image, so every database copied from it already carries the result.
        nivaro::GarantisciIdentitaRighe(db);
    } catch (const dao::Error &e) {
        throw ErroreStrumenti(info.fileName() + ": " + e.text());
    }
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) throw ErroreStrumenti("Impossibile leggere " + file);
    const QByteArray immagine = f.readAll();
    // Reached only when every step has succeeded. A failed build is not remembered, and the next
    // call tries again.
    fatte.insert(chiave, immagine);
    return immagine;
}

} // namespace

// Only computes paths and creates nothing. The code is trimmed and put in upper case, so " ab "
// and "AB" lead to the same operator; with the folder /tmp/demo the data path becomes
// /tmp/demo/dati/.
PercorsiInstallazione percorsiInstallazione(const QString &cartella, const QString &operatore)
{
    const QString op = operatore.trimmed().toUpper();
    // The code becomes a folder name under the data and work paths, so an empty code, a separator
    // or a dot name would point to some other folder.
    if (op.isEmpty() || op.contains('/') || op.contains('\\') || op == "." || op == "..")
        throw ErroreStrumenti("Codice operatore non valido: \"" + operatore + "\"");
    PercorsiInstallazione p;
    p.cartella = cartellaConBarra(cartella);
    p.operatore = op;
    p.pathBase = p.cartella + "dati/";
    p.pathWork = p.cartella + "lavoro/";
    p.pathReport = p.cartella + "report/";
    return p;
}

// The environment variable wins over the folder set at build time. One that is set but empty
// counts as not set.
QString cartellaLayoutPredefinita()
{
    const QString env = qEnvironmentVariable("NIVARO_LAYOUT_DIR");
    return env.isEmpty() ? QString::fromUtf8(NIVARO_LAYOUT_DIR) : env;
}

// Files already in the report folder are left alone, so layouts changed there survive the adding
// of another operator. A source folder that does not exist lists no files, and nothing is copied
// or reported.
void installaLayout(const QString &cartellaLayout, const QString &pathReport)
{
    const QDir da(cartellaLayout);
    for (const QFileInfo &f : da.entryInfoList(QDir::Files)) {
        if (f.fileName() == QLatin1String("README.md")) continue;
        // A layout goes in under the name the program looks for; its pictures keep theirs.
        const QString nome =
            f.suffix() == QLatin1String("json") ? f.completeBaseName() + ".rpt" : f.fileName();
        const QString a = pathReport + nome;
        if (QFileInfo::exists(a)) continue;
        if (!QFile::copy(f.filePath(), a))
            throw ErroreStrumenti("Impossibile copiare il layout " + f.filePath() + " in " + a);
    }
}

QString cartellaSchemaPredefinita()
{
    // The leading colon marks a path in the Qt resources built into the program, so no schema
    // folder is needed on disk.
    return QStringLiteral(":/schema");
}

void creaDatabase(const QString &fileSchema, const QString &fileDb)
{
    const QByteArray immagine = immagineVuota(fileSchema);
    QFile f(fileDb);
    // NewOnly makes the check and the creation one step, so a file that appears just before this
    // call is still not overwritten. The existence test that follows only chooses the message.
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        if (QFileInfo::exists(fileDb))
            throw ErroreStrumenti("Il file " + fileDb + " esiste già: non viene sovrascritto");
        throw ErroreStrumenti("Impossibile creare il file " + fileDb + ": " + f.errorString());
    }
    // The flush brings out write errors that buffering would hide until the file is closed. A
    // partial file is removed because it would make the next attempt fail as already existing.
    if (f.write(immagine) != immagine.size() || !f.flush()) {
        f.close();
        f.remove();
        throw ErroreStrumenti("Impossibile scrivere il file " + fileDb);
    }
}

void creaDatabaseOperatore(const QString &cartellaSchema, const PercorsiInstallazione &p)
{
    // All the checks come before the first folder is made, so a refusal leaves the disk as it was.
    // The index database is not in this list because finding it is no error.
    for (const QString &f : {p.dbDati(), p.dbVisite(), p.dbWork()})
        if (QFileInfo::exists(f))
            throw ErroreStrumenti("L'operatore " + p.operatore + " ha già i suoi archivi (" + f +
                                  "): non vengono sovrascritti");
    for (const QString &f : kFileSchema)
        if (!QFileInfo::exists(cartellaSchema + "/" + f))
            throw ErroreStrumenti("File di schema " + cartellaSchema + "/" + f + " inesistente");

    creaCartella(p.pathBase + p.operatore);
    creaCartella(p.pathWork + p.operatore);
    creaCartella(p.pathReport);
    installaLayout(cartellaLayoutPredefinita(), p.pathReport);
    const QString dir = cartellaSchema + "/";
    QList<std::pair<QString, QString>> daCreare = {
        {"DezuVU.sql", p.dbDati()}, {"VisiteDV.sql", p.dbVisite()}, {"WorkDV.sql", p.dbWork()}};
    if (!QFileInfo::exists(p.dbIndici())) daCreare.append({"IndiciDV.sql", p.dbIndici()});
    // Holds only the files this call has finished, so the clean-up cannot delete an index database
    // that was there before. A file whose writing fails is removed by creaDatabase itself.
    QStringList creati;
    try {
        for (const auto &[schema, file] : daCreare) {
            creaDatabase(dir + schema, file);
            creati << file;
        }
    } catch (...) {
        for (const QString &f : creati)
            QFile::remove(f);
        // Rethrown as it is, so the caller gets the original error and its text.
        throw;
    }
}

void scriviIniPrincipale(const QString &fileIni, const PercorsiInstallazione &p)
{
    if (QFileInfo::exists(fileIni))
        throw ErroreStrumenti("Il file " + fileIni + " esiste già: non viene sovrascritto");
    creaCartella(QFileInfo(fileIni).absolutePath());
    struct Voce {
        const char *sezione, *chiave;
        QString valore;
    };
    // Settings with no value are written too, so their keys are in the file ready to be filled in.
    const Voce voci[] = {
        {"BASE", "OPERATORE", p.operatore},
        {"BASE", "POSIZ", ""},
        {"PATH", "FILE", p.pathBase},
        {"PATH", "WORK", p.pathWork},
        {"PATH", "SAVE", ""},
        {"PATH", "TEMP", ""},
        {"PATH", "TESTI", ""},
        {"PATH", "FOGLI", ""},
        {"PATH", "IMPEXP", ""},
        {"PATH", "Fileini", ""},
        {"REPORT", "MODULI", p.pathReport},
        {"PARAMETRI", "Finanziaria", "0"},
        {"PARAMETRI", "SOC_ACTIV", ""},
        {"PARAMETRI", "DECIMALI", "2"},
        {"PARAMETRI", "MANDATO", "6-12"},
        {"PARAMETRI", "SaldoIni+", "SI+"},
        {"PARAMETRI", "SaldoIni-", "SI-"},
        {"PARAMETRI", "CauPlus", "PM+"},
        {"PARAMETRI", "CauMinus", "PM-"},
        {"PARAMETRI", "CauRateo", "RTT"},
        {"PARAMETRI", "Causali0", "004|"},
        {"PARAMETRI", "Causali1", "006|"},
        {"PARAMETRI", "cmmovpos", "N"},
        {"PARAMETRI", "PercAss", "I"},
        {"PARAMETRI", "PercMax", "95"},
        {"RAS", "DATI", ""},
        {"RAS", "VISITE", ""},
        {"RAS", "INDICI", ""},
        {"EURO", "CODEUR", "EUR"},
        {"EURO", "CODLIT", "LIT"},
        {"EURO", "LIRE", "1936.27"},
        {"EURO", "CODBASE", "EUR"},
        {"STAMPA", "TIPO", "V"},
    };
    for (const Voce &v : voci)
        if (!ini::writeString(fileIni, v.sezione, v.chiave, v.valore)) {
            // The file did not exist when this function began, so removing it discards only the
            // entries written here.
            QFile::remove(fileIni);
            throw ErroreStrumenti("Impossibile scrivere il file " + fileIni);
        }
}

void scriviIniDemo(const QString &fileIni)
{
    // What a new INI file keeps hidden, shown on the demo: the risk-class print, the balance
    // export and the client-situation entry of the main window's menu.
    const struct {
        const char *sezione, *chiave, *valore;
    } voci[] = {{"PARAMETRI", "BuoniCattivi", "S"},
                {"PARAMETRI", "EspSaldi", "S"},
                {"SituazioneCliente", "ESPONI", "SI"}};
    for (const auto &v : voci)
        if (!ini::writeString(fileIni, v.sezione, v.chiave, v.valore))
            throw ErroreStrumenti("Impossibile scrivere il file " + fileIni);
}

void creaInstallazione(const QString &cartellaSchema, const PercorsiInstallazione &p, const QString &fileIni)
{
    // Checked here although scriviIniPrincipale checks again: otherwise the databases would
    // already be created by the time an existing INI file was noticed.
    if (QFileInfo::exists(fileIni))
        throw ErroreStrumenti("Il file " + fileIni + " esiste già: non viene sovrascritto");
    creaDatabaseOperatore(cartellaSchema, p);
    scriviIniPrincipale(fileIni, p);
}

void creaInstallazioneCon(const QString &cartellaSchema, const PercorsiInstallazione &p,
                          const QString &fileIni,
                          const std::function<void(const PercorsiInstallazione &)> &riempi)
{
    // Must be read before the creation below, after which the index database exists in either case
    // and its origin can no longer be told.
    const bool indiciEsistente = QFileInfo::exists(p.dbIndici());
    // An empty INI path means that only the databases are wanted, as when an operator joins an
    // installation that has its INI file.
    if (fileIni.isEmpty())
        creaDatabaseOperatore(cartellaSchema, p);
    else
        creaInstallazione(cartellaSchema, p, fileIni);
    try {
        if (riempi) riempi(p);
    } catch (...) {
        // If the filling fails, the new databases go, since leaving them would block a second
        // attempt. The index database goes only if this call made it, because other operators may
        // be using it.
        for (const QString &f : {p.dbDati(), p.dbVisite(), p.dbWork()})
            QFile::remove(f);
        if (!indiciEsistente) QFile::remove(p.dbIndici());
        if (!fileIni.isEmpty()) QFile::remove(fileIni);
        throw;
    }
}

} // namespace nivaro::tools
