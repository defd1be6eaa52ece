/*
 * Starts a companion program, or brings its running copy to the front, using the module's section
 * of the INI file as the meeting point. AvviaModulo names the module and the caller, then
 * attivaProcedura resolves the program and either activates the recorded process or passes on to
 * lanciaProcedura, which records a new id. The company code is written last, because
 * attivaProcedura is what reads it from the caller's section.
 */
#include "ui/ModuliOpzionali.h"

#include "common/Globali.h"
#include "common/Impostazioni.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Hourglass.h"
#include "platform/shell/Launcher.h"
#include "platform/shell/System.h"
#include "platform/vb/Strings.h"

#include <QUrl>

namespace nivaro
{

namespace
{

const QString kHandle = QStringLiteral("HANDLE");
const QString kDitta = QStringLiteral("DITTA");

} // namespace

void ModuliOpzionali::scriviCodiceSocieta()
{
    if (m_dittaChiamante)
        ScriviIni(gPathIni, m_modulo, kDitta, *m_dittaChiamante);
    else
        ScriviIni(gPathIni, m_modulo, kDitta, std::nullopt);
}

// An entry under APPLICATIVI overrides the default location; with a blank one, "Sveglia" becomes
// Sveglia.exe in the program folder.
void ModuliOpzionali::attivaProcedura()
{
    QString programma = LeggiIni(gPathIni, QStringLiteral("APPLICATIVI"), m_modulo);
    if (vb::Trim(programma).isEmpty())
        programma = shell::programFolder() + m_modulo + QStringLiteral(".exe");
    else
        programma = shell::localPath(vb::Trim(programma));

    m_taskIdTesto = vb::Trim(LeggiIni(gPathIni, m_modulo, kHandle));
    if (!m_taskIdTesto.isEmpty()) {
        // Read only when an id is recorded; otherwise the optional stays empty and
        // scriviCodiceSocieta removes the key.
        m_dittaChiamante = LeggiIni(gPathIni, m_chiamante, kDitta);
        m_dittaModulo = LeggiIni(gPathIni, m_modulo, kDitta);
        bool intero = false;
        m_taskId = m_taskIdTesto.toLongLong(&intero);
        // A recorded id counts only while that process still runs the module's program.
        if (intero && *m_dittaChiamante == m_dittaModulo && shell::launcher().activate(m_taskId, programma))
            return;
    }
    lanciaProcedura(programma);
}

void ModuliOpzionali::lanciaProcedura(QString &Programma)
{
    const QString comando = QLatin1Char('"') + Programma + QStringLiteral("\" ");
    const QString prefisso = Programma.left(4).toUpper();
    if (prefisso == QLatin1String("WWW.") || prefisso == QLatin1String("HTTP") ||
        prefisso == QLatin1String("MAIL")) {
        // The desktop needs the scheme; only web and mail addresses are handed over.
        QUrl indirizzo(prefisso == QLatin1String("WWW.") ? QStringLiteral("http://") + Programma : Programma);
        // A full mail address with its scheme passes unchanged; a bare one that merely begins with
        // "mail" has no scheme and gets one.
        if (prefisso == QLatin1String("MAIL") && indirizzo.scheme().isEmpty())
            indirizzo = QUrl(QStringLiteral("mailto:") + Programma);
        m_taskId = shell::launcher().openUrl(indirizzo) ? 42 : 31;
    } else {
        m_taskId = shell::launcher().start(Programma, {});
        if (m_taskId == 0) {
            // A failed start returns before HANDLE is written, so the previous entry stays.
            if (!comando.toUpper().contains(QLatin1String("RIKODA.EXE")))
                forms::MsgBox(Programma + QStringLiteral("  NON TROVATO"));
            return;
        }
    }
    // The leading blank is harmless, as attivaProcedura trims the text before converting it.
    ScriviIni(gPathIni, m_modulo, kHandle, QLatin1Char(' ') + QString::number(m_taskId));
}

void AvviaModulo(const QString &richiesta)
{
    forms::Hourglass clessidra;
    ModuliOpzionali modulo;
    modulo.nomeProceduraChiamata(richiesta);
    modulo.nomeProceduraChiamante(QStringLiteral("BASE"));
    modulo.attivaProcedura();
    modulo.scriviCodiceSocieta();
}

} // namespace nivaro
