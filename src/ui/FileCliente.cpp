#include "ui/FileCliente.h"

#include "common/Globali.h"
#include "common/Impostazioni.h"
#include "platform/forms/Dialogs.h"
#include "platform/shell/Launcher.h"
#include "platform/shell/System.h"
#include "platform/vb/Strings.h"
#include "ui/ProgrammiEsterni.h"
#include "ui/SubFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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

} // namespace

void RegistraFileDelCliente(const QString &nome, FileDelCliente elenco)
{
    elenchiFileCliente()[nome] = std::move(elenco);
}

QStringList TogliFileCliente(long codCliente)
{
    QStringList rimasti;
    if (codCliente < 1) return rimasti;
    QStringList file{PercorsoFoglioCliente(codCliente)};
    if (!gPathTesti.isEmpty())
        for (const char *programma : {"EXCEL", "WORD", ""})
            file << shell::withSeparator(gPathTesti) +
                        NomeSchedaCliente(codCliente, QString::fromLatin1(programma)).nome;
    for (const auto &[nome, elenco] : elenchiFileCliente())
        if (elenco) file << elenco(codCliente);
    for (const QString &percorso : file) {
        const QFileInfo info(percorso);
        // An unset folder would name the current one: nothing is removed there.
        if (!info.isAbsolute() || (!info.isSymLink() && !info.isFile())) continue;
        if (!QFile::remove(percorso)) rimasti << QDir::toNativeSeparators(percorso);
    }
    return rimasti;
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
