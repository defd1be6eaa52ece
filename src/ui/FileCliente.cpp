#include "ui/FileCliente.h"

#include "common/Globali.h"
#include "common/Impostazioni.h"
#include "data/DataBase.h"
#include "data/RecordLetto.h"
#include "platform/forms/Dialogs.h"
#include "platform/shell/Launcher.h"
#include "platform/shell/System.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "ui/ProgrammiEsterni.h"
#include "ui/SubFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <algorithm>
#include <map>
#include <optional>

namespace nivaro
{

namespace
{

const QString kApplicativi = QStringLiteral("APPLICATIVI");

QString SeiCifre(long codice)
{
    return QStringLiteral("%1").arg(codice, 6, 10, QLatin1Char('0'));
}

QString ProgrammaSchede()
{
    const QString schede = LeggiIni(gPathIni, kApplicativi, QStringLiteral("Schede"));
    return vb::Trim(schede).isEmpty() ? LeggiIni(gPathIni, kApplicativi, QStringLiteral("Editor")) : schede;
}

// Creates the document with its one line after the user agreed; false when refused.
bool CreaSeRichiesto(const QString &percorso, const QString &messaggio, const QString &titolo,
                     const QByteArray &riga)
{
    gMessaggio = messaggio;
    gRisposta = static_cast<std::int16_t>(forms::MsgBox(gMessaggio, forms::vbYesNo + forms::vbQuestion,
                                                        shell::programName().toUpper() + titolo));
    if (gRisposta != forms::vbYes) {
        CambiaCartella(shell::programFolder());
        return false;
    }
    if (auto file = ApriArchivio(percorso)) {
        file->write(riga + "\r\n");
        file->close();
    }
    return true;
}

} // namespace

QString PercorsoFoglioCliente(long codCliente)
{
    return gPathFogli + QStringLiteral("XK") + SeiCifre(codCliente) + QStringLiteral(".xls");
}

SchedaCliente NomeSchedaCliente(long codCliente, const QString &programma)
{
    const QString maiuscolo = programma.toUpper();
    SchedaCliente s;
    QString estensione;
    if (maiuscolo.contains(QLatin1String("EXCEL"))) {
        s.tipo = QStringLiteral("EXCEL");
        estensione = QStringLiteral(".xls");
    } else if (maiuscolo.contains(QLatin1String("WORD"))) {
        s.tipo = QStringLiteral("WORD");
        estensione = QStringLiteral(".doc");
    } else {
        s.tipo = QStringLiteral("TESTO");
        estensione = QStringLiteral(".txt");
    }
    s.nome = QStringLiteral("SK") + SeiCifre(codCliente) + estensione;
    return s;
}

void ApriFoglioCliente(long codCliente, const QString &inesistente)
{
    if (codCliente <= 0) return;
    QString percorso = PercorsoFoglioCliente(codCliente);
    if (!DocumentoDisponibile(codCliente, percorso)) return;
    QString prova = percorso;
    if (!EsisteFile(prova, kAttributiFile) &&
        !CreaSeRichiesto(percorso, inesistente + QStringLiteral("\nLO VUOI CREARE?"),
                         QStringLiteral(" -FOGLIO CLIENTE"), QByteArray()))
        return;
    QString tipo = QStringLiteral("Excel");
    ApriConApplicativo(tipo, percorso, QString());
}

void ApriSchedaCliente(long codCliente)
{
    if (codCliente < 1) return;
    const QString programma = ProgrammaSchede();
    const SchedaCliente scheda = NomeSchedaCliente(codCliente, programma);
    if (!DocumentoDisponibile(codCliente, shell::withSeparator(gPathTesti) + scheda.nome)) return;
    CambiaCartella(gPathTesti);
    QString prova = scheda.nome;
    if (!EsisteFile(prova, kAttributiFile) &&
        !CreaSeRichiesto(scheda.nome,
                         QStringLiteral("SCHEDA ") + scheda.tipo +
                             QStringLiteral(" INESISTENTE\nLA VUOI CREARE?"),
                         QStringLiteral(" -SCHEDA CLIENTE"), QByteArray(" ")))
        return;
    QString tipo = QStringLiteral("Schede");
    ApriConApplicativo(tipo, scheda.nome, QString());
    CambiaCartella(shell::programFolder());
}

namespace
{

std::map<QString, FileDelClienteCancellato> &elenchiFileCliente()
{
    static std::map<QString, FileDelClienteCancellato> elenchi;
    return elenchi;
}

std::map<QString, FileDelCliente> &elenchiDocumentiCliente()
{
    static std::map<QString, FileDelCliente> elenchi;
    return elenchi;
}

const QString kEstensioneSegno = QStringLiteral(".cancellazione");

// A file that is there (a link too, whatever it points to).
bool cePresente(const QString &percorso)
{
    const QFileInfo info(percorso);
    return info.isSymLink() || info.isFile();
}

QString cartellaCancellati(const QString &cartella)
{
    return cartella + QLatin1Char('/') + QLatin1String(kCartellaClientiCancellati);
}

// The folder a document is in, the same however it is reached (a link to a folder is that folder):
// one folder is marked and resolved once.
QString cartellaDi(const QString &percorso)
{
    const QString cartella =
        QFileInfo(QDir::cleanPath(QFileInfo(percorso).absoluteFilePath())).absolutePath();
    const QString vera = QFileInfo(cartella).canonicalFilePath();
    return vera.isEmpty() ? cartella : vera;
}

// The folders of the client's documents (configured, absolute), each with its documents.
std::map<QString, QStringList> documentiPerCartella(long codice)
{
    std::map<QString, QStringList> cartelle;
    for (const QString &percorso : DocumentiCliente(codice))
        cartelle[cartellaDi(percorso)] << QFileInfo(percorso).absoluteFilePath();
    return cartelle;
}

struct Segno {
    QString file;
    long long identita = 0;
};

// The marks left under the code in a folder's "ClientiCancellati", oldest client first. A mark's
// name is the code, "_", the client's identity and, after another "_", its writer's own name.
std::vector<Segno> segniDi(const QString &cartella, long codice)
{
    std::vector<Segno> segni;
    const QDir dir(cartellaCancellati(cartella));
    if (!dir.exists()) return segni;
    const QString prefisso = SeiCifre(codice) + QLatin1Char('_');
    for (const QString &nome :
         dir.entryList({prefisso + QLatin1Char('*') + kEstensioneSegno}, QDir::Files | QDir::Hidden)) {
        const QString resto =
            nome.mid(prefisso.size(), nome.size() - prefisso.size() - kEstensioneSegno.size());
        const qsizetype fine = resto.indexOf(QLatin1Char('_'));
        const QString cifre = fine < 0 ? resto : resto.left(fine);
        bool ok = !cifre.isEmpty() && std::all_of(cifre.begin(), cifre.end(), [](QChar c) {
            return c >= QLatin1Char('0') && c <= QLatin1Char('9');
        });
        const long long identita = ok ? cifre.toLongLong(&ok) : 0;
        if (ok && identita > 0) segni.push_back({dir.filePath(nome), identita});
    }
    std::stable_sort(segni.begin(), segni.end(),
                     [](const Segno &a, const Segno &b) { return a.identita < b.identita; });
    return segni;
}

// The first free name for the document kept aside as client `identita`'s: the same for the
// deletion's question and for the move.
QString destinazione(const QString &percorso, long long identita)
{
    const QFileInfo m(DocumentoCancellato(percorso, identita));
    QString meta = m.absoluteFilePath();
    // Met again for the same client (a move that stopped half way): nothing is written over.
    for (int n = 2; cePresente(meta); ++n)
        meta = m.absolutePath() + QLatin1Char('/') + m.completeBaseName() + QLatin1Char('_') +
               QString::number(n) + (m.suffix().isEmpty() ? QString() : QLatin1Char('.') + m.suffix());
    return meta;
}

// Moves the document aside as client `identita`'s; true when it is no longer under the code.
bool spostaDocumento(const QString &percorso, long long identita)
{
    if (!cePresente(percorso)) return true;
    const QFileInfo info(percorso);
    if (!QDir().mkpath(cartellaCancellati(info.absolutePath()))) return false;
    return QFile::rename(percorso, destinazione(percorso, identita));
}

// How a mark stands against the book: its client's documents are to be moved aside, or the mark
// is let be (its client is the one under the code now, or it names one who never held the code),
// or the book cannot say (it cannot be read now).
enum class StatoSegno { DaSpostare, Lasciato, Ignoto };

struct Libro {
    long long identitaOra = 0; // the client under the code now (0: none)
    long long massima = 0;     // the highest identity a client was ever given
    bool letto = false;
};

Libro leggiLibro(long codice)
{
    Libro l;
    (void)vb::ResumeNext([&] {
        l.identitaOra = IdentitaCliente(gDbDati, std::int32_t(codice));
        if (const auto r = gDbDati.firstRow(QStringLiteral("SELECT COALESCE(MAX(rowid), 0) FROM Clienti")))
            l.massima = static_cast<long long>((*r)[0].toDouble());
        // The highest identity a deletion freed is kept beside the table.
        if (gDbDati.tableExists(QStringLiteral("IdentitaRighe")))
            if (const auto r = gDbDati.firstRow(QStringLiteral(
                    "SELECT COALESCE(Massimo, 0) FROM IdentitaRighe WHERE Tabella = 'Clienti'")))
                l.massima = std::max(l.massima, static_cast<long long>((*r)[0].toDouble()));
        l.letto = true;
    });
    return l;
}

// Whether the client's record `identita` is still in the book (rowids are never given twice);
// nothing when the book cannot be read.
std::optional<bool> clienteEsiste(long long identita)
{
    std::optional<bool> esiste;
    (void)vb::ResumeNext([&] {
        esiste =
            gDbDati.firstRow(QStringLiteral("SELECT 1 FROM Clienti WHERE rowid = ?"), {dao::Value(identita)})
                .has_value();
    });
    return esiste;
}

StatoSegno statoSegno(const Libro &libro, long long identita)
{
    // A book that cannot be read moves nothing, and gives nothing to the client under the code.
    if (!libro.letto) return StatoSegno::Ignoto;
    if (identita == libro.identitaOra || identita > libro.massima) return StatoSegno::Lasciato;
    // The client under the code now held it before this identity was given: it never held it.
    if (libro.identitaOra > 0 && libro.identitaOra < identita) return StatoSegno::Lasciato;
    // A record still there (under another code: a mark that is not of this code's deletion).
    const std::optional<bool> esiste = clienteEsiste(identita);
    if (!esiste) return StatoSegno::Ignoto;
    return *esiste ? StatoSegno::Lasciato : StatoSegno::DaSpostare;
}

// Resolves the marks of the code in one folder, oldest client first: the documents there are the
// oldest deleted client's whose mark is left, and they are moved aside as his; once none is left
// under the code, every mark naming him goes (the move they ask for is done). Returns the
// documents still there of a deleted client (their move failed), or his marks that could not be
// removed, or while the book cannot be read those a mark stands over: they stop the folder.
QStringList risolviCartella(const QString &cartella, const QStringList &documenti, long codice,
                            const Libro &libro)
{
    std::vector<Segno> segni = segniDi(cartella, codice);
    for (const Segno &segno : segni) {
        if (!QFileInfo::exists(segno.file)) continue; // gone with an earlier mark of his
        const StatoSegno stato = statoSegno(libro, segno.identita);
        QStringList rimasti;
        if (stato == StatoSegno::Ignoto) {
            // Whose the documents are cannot be told now: none is used, none made, meanwhile.
            for (const QString &percorso : documenti)
                if (cePresente(percorso)) rimasti << QDir::toNativeSeparators(percorso);
            return rimasti.isEmpty() ? QStringList{QDir::toNativeSeparators(segno.file)} : rimasti;
        }
        if (stato != StatoSegno::DaSpostare) continue;
        for (const QString &percorso : documenti)
            // Moved only while a mark of his is there: another copy that resolved it first moved
            // his documents, and what is under the code now is the next client's.
            if (std::any_of(segni.begin(), segni.end(),
                            [&](const Segno &s) {
                                return s.identita == segno.identita && QFileInfo::exists(s.file);
                            }) &&
                !spostaDocumento(percorso, segno.identita))
                rimasti << QDir::toNativeSeparators(percorso);
        if (!rimasti.isEmpty()) return rimasti;
        // A mark left behind would move the next client's documents aside as his: while one cannot
        // go, the folder stays his.
        for (const Segno &s : segni)
            if (s.identita == segno.identita && !QFile::remove(s.file) && QFileInfo::exists(s.file))
                rimasti << QDir::toNativeSeparators(s.file);
        if (!rimasti.isEmpty()) return rimasti;
    }
    return {};
}

// Resolves the marks of the code in every folder of its documents; returns, per folder, the
// documents a deleted client still has there.
std::map<QString, QStringList> risolvi(long codice)
{
    std::map<QString, QStringList> fermi;
    if (codice < 1) return fermi;
    const auto cartelle = documentiPerCartella(codice);
    bool segnato = false;
    for (const auto &[cartella, documenti] : cartelle)
        segnato = segnato || !segniDi(cartella, codice).empty();
    if (!segnato) return fermi;
    const Libro libro = leggiLibro(codice);
    for (const auto &[cartella, documenti] : cartelle)
        if (QStringList rimasti = risolviCartella(cartella, documenti, codice, libro); !rimasti.isEmpty())
            fermi[cartella] = rimasti;
    return fermi;
}

// A name of this deletion's own for its marks: the process and a number no other deletion has.
QString nomeProprio()
{
    return QString::number(QCoreApplication::applicationPid()) + QLatin1Char('-') +
           QUuid::createUuid().toString(QUuid::Id128).left(12);
}

} // namespace

void RegistraFileDelCliente(const QString &nome, FileDelClienteCancellato elenco)
{
    elenchiFileCliente()[nome] = std::move(elenco);
}

void RegistraDocumentiDelCliente(const QString &nome, FileDelCliente elenco)
{
    elenchiDocumentiCliente()[nome] = std::move(elenco);
}

QStringList TogliFileCliente(long codCliente, long long identita, const QString &nome)
{
    QStringList rimasti;
    if (codCliente < 1 || identita < 1) return rimasti;
    QStringList file;
    for (const auto &[chi, elenco] : elenchiFileCliente())
        if (elenco) file << elenco(codCliente, identita, nome);
    for (const QString &percorso : file) {
        const QFileInfo info(percorso);
        // An unset folder would name the current one: nothing is removed there.
        if (!info.isAbsolute() || !cePresente(percorso)) continue;
        if (!QFile::remove(percorso)) rimasti << QDir::toNativeSeparators(percorso);
    }
    return rimasti;
}

QStringList DocumentiCliente(long codCliente)
{
    QStringList file;
    if (codCliente < 1) return file;
    if (!gPathFogli.isEmpty()) file << PercorsoFoglioCliente(codCliente);
    if (!gPathTesti.isEmpty())
        for (const char *programma : {"EXCEL", "WORD", ""})
            file << shell::withSeparator(gPathTesti) +
                        NomeSchedaCliente(codCliente, QString::fromLatin1(programma)).nome;
    for (const auto &[nome, elenco] : elenchiDocumentiCliente())
        if (elenco) file << elenco(codCliente);
    QStringList documenti;
    for (const QString &percorso : file) {
        const QFileInfo info(percorso);
        // An unset folder would name the current one: nothing is taken from there.
        if (!info.isAbsolute()) continue;
        const QString pulito = QDir::cleanPath(info.absoluteFilePath());
        if (!documenti.contains(pulito)) documenti << pulito;
    }
    return documenti;
}

QString DocumentoCancellato(const QString &percorso, long long identita)
{
    const QFileInfo info(percorso);
    return cartellaCancellati(info.absolutePath()) + QLatin1Char('/') + info.completeBaseName() +
           QLatin1Char('_') + QString::number(identita) +
           (info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix());
}

DocumentiInCancellazione::DocumentiInCancellazione(long codCliente, long long identita)
    : m_codice(codCliente), m_identita(identita), m_proprio(nomeProprio())
{
}

DocumentiInCancellazione::~DocumentiInCancellazione()
{
    if (m_fatta) return;
    for (const QString &segno : m_segni)
        QFile::remove(segno);
}

std::vector<std::pair<QString, QString>> DocumentiInCancellazione::spostamenti()
{
    std::vector<std::pair<QString, QString>> s;
    m_escluse.clear();
    if (m_codice < 1 || m_identita < 1) return s;
    // Older marks first: what a deleted client left is his, never this client's.
    for (const auto &[cartella, fermi] : risolvi(m_codice))
        m_escluse << cartella;
    long long ora = -1;
    (void)vb::ResumeNext([&] { ora = IdentitaCliente(gDbDati, std::int32_t(m_codice)); });
    // Another client under the code now: nothing there is the client read.
    if (ora != m_identita) return s;
    for (const QString &percorso : DocumentiCliente(m_codice))
        if (cePresente(percorso) && !m_escluse.contains(cartellaDi(percorso)))
            s.emplace_back(percorso, destinazione(percorso, m_identita));
    return s;
}

QStringList DocumentiInCancellazione::segna(long long trovata)
{
    QStringList falliti;
    if (m_codice < 1 || m_identita < 1) return falliti;
    if (trovata != m_identita) return {QStringLiteral("CLIENTE ") + QString::number(trovata)};
    // Looked at again: a folder freed since the question may hold a document of his by now.
    m_escluse.clear();
    for (const auto &[cartella, fermi] : risolvi(m_codice))
        m_escluse << cartella;
    for (const auto &[cartella, documenti] : documentiPerCartella(m_codice)) {
        if (!QFileInfo(cartella).isDir() || m_escluse.contains(cartella)) continue;
        const QString segno = cartellaCancellati(cartella) + QLatin1Char('/') + SeiCifre(m_codice) +
                              QLatin1Char('_') + QString::number(m_identita) + QLatin1Char('_') + m_proprio +
                              kEstensioneSegno;
        QFile file(segno);
        const bool scritto = QDir().mkpath(cartellaCancellati(cartella)) &&
                             file.open(QIODevice::WriteOnly | QIODevice::NewOnly);
        if (scritto) {
            file.close();
            m_segni << segno;
        } else if (std::any_of(documenti.begin(), documenti.end(), cePresente)) {
            falliti << QDir::toNativeSeparators(cartella);
        }
    }
    return falliti;
}

QStringList DocumentiInCancellazione::sposta()
{
    m_fatta = true;
    QStringList rimasti;
    // His marks are resolved as any other: the record is gone now.
    for (const auto &[cartella, fermi] : risolvi(m_codice))
        for (const Segno &s : segniDi(cartella, m_codice))
            if (s.identita == m_identita) {
                rimasti << fermi;
                break;
            }
    return rimasti;
}

void SistemaDocumentiCancellati(long codCliente)
{
    (void)risolvi(codCliente);
}

QStringList DocumentiDiUnCancellato(long codCliente, const QString &percorso)
{
    const auto fermi = risolvi(codCliente);
    const auto c = fermi.find(cartellaDi(percorso));
    return c == fermi.end() ? QStringList() : c->second;
}

bool DocumentoDisponibile(long codCliente, const QString &percorso)
{
    const QStringList fermi = DocumentiDiUnCancellato(codCliente, percorso);
    if (fermi.isEmpty()) return true;
    forms::MsgBox(
        QStringLiteral("I DOCUMENTI DI UN CLIENTE CANCELLATO CON IL CODICE ") + QString::number(codCliente) +
            QStringLiteral(" NON SONO ANCORA STATI SPOSTATI NELLA CARTELLA ") +
            QString::fromLatin1(kCartellaClientiCancellati).toUpper() + QChar(10) + fermi.join(QChar(10)) +
            QChar(10) + QStringLiteral("NESSUN DOCUMENTO DELLA CARTELLA E' USATO PER IL CLIENTE ") +
            QString::number(codCliente) + QStringLiteral(" FINCHE' NON SONO SPOSTATI"),
        forms::vbExclamation, shell::programName().toUpper() + QStringLiteral(" -ATTENZIONE"));
    return false;
}

void ApriConApplicativo(QString &tipo, const QString &file, const QString &extra)
{
    ApriConApplicativo(tipo, file, QStringList{extra});
}

void ApriConApplicativo(QString &tipo, const QString &file, const QStringList &altri)
{
    const QString genere = tipo.toUpper();
    QString programma;
    QString voce; // the setting that names the program, when it comes from one
    if (genere == QLatin1String("EXCEL")) {
        programma = LeggiIni(gPathIni, kApplicativi, tipo);
        voce = QStringLiteral("Excel");
    } else if (genere == QLatin1String("SCHEDE")) {
        programma = ProgrammaSchede();
        voce = QStringLiteral("Schede");
    } else {
        programma = tipo;
    }
    programma = shell::localPath(vb::Trim(programma));
    tipo = programma;

    // The file is there: what is missing is a program to open it, and the message says which
    // setting names one.
    const auto nessunProgramma = [&] {
        QString testo = programma.isEmpty() ? QString() : programma + QStringLiteral("  NON TROVATO\n\n");
        testo += QStringLiteral("IL FILE  ") +
                 QDir::toNativeSeparators(QFileInfo(shell::localPath(file)).absoluteFilePath()) +
                 QStringLiteral("  È STATO SCRITTO, MA NESSUN PROGRAMMA LO HA APERTO.");
        if (!voce.isEmpty())
            testo += QStringLiteral("\nIL PROGRAMMA CHE APRE QUESTI FILE SI INDICA NELLA VOCE '") + voce +
                     QStringLiteral("' DELLA SEZIONE [") + kApplicativi + QStringLiteral("] DEL FILE ") +
                     QDir::toNativeSeparators(gPathIni);
        forms::MsgBox(testo);
    };

    QString prova = programma;
    const bool esiste = !programma.isEmpty() && EsisteFile(prova, kAttributiFile);
    if (!esiste) {
        // No configured program: the desktop opens the file with its default program.
        if (vb::Trim(file).isEmpty())
            forms::MsgBox((programma.isEmpty() ? file : programma) + QStringLiteral("  NON TROVATO"));
        else if (!shell::launcher().openDocument(shell::localPath(file)))
            nessunProgramma();
        return;
    }
    QStringList argomenti;
    if (!file.isEmpty()) {
        // A name beginning with "-" would be read by the program as one of its options.
        const QString nome = shell::localPath(file);
        argomenti << (nome.startsWith(QLatin1Char('-')) ? QStringLiteral("./") + nome : nome);
    }
    for (const QString &altro : altri)
        if (!altro.isEmpty()) argomenti << altro;
    if (shell::launcher().start(prova, argomenti, QDir::currentPath()) != 0) return;
    if (vb::Trim(file).isEmpty())
        forms::MsgBox(programma + QStringLiteral("  NON TROVATO"));
    else
        nessunProgramma();
}

} // namespace nivaro
