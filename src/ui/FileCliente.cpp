#include "ui/FileCliente.h"

#include "common/Globali.h"
#include "common/Impostazioni.h"
#include "data/DataBase.h"
#include "platform/forms/Dialogs.h"
#include "platform/shell/Launcher.h"
#include "platform/shell/System.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "ui/ProgrammiEsterni.h"
#include "ui/SubFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <map>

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
    SistemaDocumentiCancellati(codCliente);
    QString percorso = PercorsoFoglioCliente(codCliente);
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
    SistemaDocumentiCancellati(codCliente);
    const QString programma = ProgrammaSchede();
    CambiaCartella(gPathTesti);
    const SchedaCliente scheda = NomeSchedaCliente(codCliente, programma);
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

std::map<QString, FileDelCliente> &elenchiFileCliente()
{
    static std::map<QString, FileDelCliente> elenchi;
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

QString nomeSegno(long codice, long long identita)
{
    return SeiCifre(codice) + QLatin1Char('_') + QString::number(identita) + kEstensioneSegno;
}

// The folders of the client's documents (configured, absolute), each with its documents.
std::map<QString, QStringList> documentiPerCartella(long codice)
{
    std::map<QString, QStringList> cartelle;
    for (const QString &percorso : DocumentiCliente(codice)) {
        const QFileInfo info(percorso);
        cartelle[info.absolutePath()] << info.absoluteFilePath();
    }
    return cartelle;
}

// Moves the document aside as client `identita`'s; true when it is no longer under the code.
bool spostaDocumento(const QString &percorso, long long identita)
{
    if (!cePresente(percorso)) return true;
    const QFileInfo info(percorso);
    if (!QDir().mkpath(cartellaCancellati(info.absolutePath()))) return false;
    QString meta = DocumentoCancellato(percorso, identita);
    // Met again for the same client (a move that stopped half way): nothing is written over.
    for (int n = 2; cePresente(meta); ++n) {
        const QFileInfo m(DocumentoCancellato(percorso, identita));
        meta = m.absolutePath() + QLatin1Char('/') + m.completeBaseName() + QLatin1Char('_') +
               QString::number(n) + (m.suffix().isEmpty() ? QString() : QLatin1Char('.') + m.suffix());
    }
    return QFile::rename(percorso, meta);
}

// Moves a folder's documents aside as client `identita`'s and, when none is left under the code,
// removes his mark `segno`: the documents that could not be moved stay marked for their next use.
QStringList spostaDocumenti(const QStringList &documenti, long long identita, const QString &segno)
{
    QStringList rimasti;
    for (const QString &percorso : documenti)
        if (!spostaDocumento(percorso, identita)) rimasti << QDir::toNativeSeparators(percorso);
    if (rimasti.isEmpty()) QFile::remove(segno);
    return rimasti;
}

// Whether the client's record `identita` is still in the book (rowids are never given twice).
bool clienteEsiste(long long identita)
{
    return gDbDati.firstRow(QStringLiteral("SELECT 1 FROM Clienti WHERE rowid = ?"), {dao::Value(identita)})
        .has_value();
}

} // namespace

void RegistraFileDelCliente(const QString &nome, FileDelCliente elenco)
{
    elenchiFileCliente()[nome] = std::move(elenco);
}

void RegistraDocumentiDelCliente(const QString &nome, FileDelCliente elenco)
{
    elenchiDocumentiCliente()[nome] = std::move(elenco);
}

QStringList TogliFileCliente(long codCliente)
{
    QStringList rimasti;
    if (codCliente < 1) return rimasti;
    QStringList file;
    for (const auto &[nome, elenco] : elenchiFileCliente())
        if (elenco) file << elenco(codCliente);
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
    : m_codice(codCliente), m_identita(identita)
{
}

DocumentiInCancellazione::~DocumentiInCancellazione()
{
    if (m_fatta) return;
    for (const QString &segno : m_segni)
        QFile::remove(segno);
}

std::vector<std::pair<QString, QString>> DocumentiInCancellazione::spostamenti() const
{
    std::vector<std::pair<QString, QString>> s;
    for (const QString &percorso : DocumentiCliente(m_codice))
        if (cePresente(percorso)) s.emplace_back(percorso, DocumentoCancellato(percorso, m_identita));
    return s;
}

QStringList DocumentiInCancellazione::segna()
{
    QStringList falliti;
    if (m_codice < 1 || m_identita < 1) return falliti;
    for (const auto &[cartella, documenti] : documentiPerCartella(m_codice)) {
        if (!QFileInfo(cartella).isDir()) continue;
        const QString segno =
            cartellaCancellati(cartella) + QLatin1Char('/') + nomeSegno(m_codice, m_identita);
        QFile file(segno);
        const bool scritto = QDir().mkpath(cartellaCancellati(cartella)) && file.open(QIODevice::WriteOnly);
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
    for (const auto &[cartella, documenti] : documentiPerCartella(m_codice))
        rimasti << spostaDocumenti(documenti, m_identita,
                                   cartellaCancellati(cartella) + QLatin1Char('/') +
                                       nomeSegno(m_codice, m_identita));
    return rimasti;
}

void SistemaDocumentiCancellati(long codCliente)
{
    if (codCliente < 1) return;
    for (const auto &[cartella, documenti] : documentiPerCartella(codCliente)) {
        const QDir dir(cartellaCancellati(cartella));
        if (!dir.exists()) continue;
        const QString prefisso = SeiCifre(codCliente) + QLatin1Char('_');
        for (const QString &segno :
             dir.entryList({prefisso + QLatin1Char('*') + kEstensioneSegno}, QDir::Files | QDir::Hidden)) {
            bool ok = false;
            const long long identita =
                segno.mid(prefisso.size(), segno.size() - prefisso.size() - kEstensioneSegno.size())
                    .toLongLong(&ok);
            if (!ok || identita < 1) continue;
            // His record still there: the deletion was not made (or is being made), the documents are his.
            bool esiste = true;
            (void)vb::ResumeNext([&] { esiste = clienteEsiste(identita); });
            if (esiste) continue;
            spostaDocumenti(documenti, identita, dir.filePath(segno));
        }
    }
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
