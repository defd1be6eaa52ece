/*
 * Writes shell scripts named xdg-mime and xdg-open into the bin folder of a temporary directory
 * and puts that folder first on the PATH. Scripts and test talk through files in the directory
 * above bin: the scripts note what they were asked, and a flag file keeps an opener waiting. The
 * destructor lets held openers finish before it puts the PATH back.
 */
#include "support/ScrivaniaFinta.h"

#include "platform/shell/Launcher.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QTimer>

namespace testsupport
{

namespace
{

// Without the execute bit the PATH search would pass the script over and go on to the desktop's
// own program.
void eseguibile(const QString &percorso)
{
    QFile::setPermissions(percorso, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

} // namespace

ScrivaniaFinta::ScrivaniaFinta() : m_path(qgetenv("PATH"))
{
    programmaDelTipo("calc.desktop");
    opener(0);
    qputenv("PATH", QFile::encodeName(m_dir.file(QStringLiteral("bin"))) + ':' + m_path);
}

// Held openers are released first, or the wait would run to its two-minute bound. The scripts'
// folder outlasts the wait, because m_dir is destroyed after this body.
ScrivaniaFinta::~ScrivaniaFinta()
{
    rilascia();
    attendiVerdetti();
    qputenv("PATH", m_path);
}

// voce lands inside single quotes in the script, so it must contain none itself; printf adds no
// newline to it.
void ScrivaniaFinta::programmaDelTipo(const QByteArray &voce, int codice)
{
    eseguibile(m_dir.write(QStringLiteral("bin/xdg-mime"), "#!/bin/sh\n"
                                                           "case \"$2\" in\n"
                                                           "filetype) echo 'text/csv' ;;\n"
                                                           "default) printf '%s' '" +
                                                               voce + "'; exit " +
                                                               QByteArray::number(codice) +
                                                               " ;;\n"
                                                               "*) exit 1 ;;\n"
                                                               "esac\n"));
}

// The arguments of each question become one line of domande, such as "query default text/csv";
// wait then keeps the script alive as long as its 600-second sleep.
void ScrivaniaFinta::registroMuto()
{
    eseguibile(m_dir.write(QStringLiteral("bin/xdg-mime"), "#!/bin/sh\n"
                                                           "qui=\"$(dirname \"$0\")/..\"\n"
                                                           "echo \"$*\" >> \"$qui/domande\"\n"
                                                           "sleep 600 &\n"
                                                           "echo $! > \"$qui/aiutante\"\n"
                                                           "wait\n"));
}

QStringList ScrivaniaFinta::domandeAlRegistro() const
{
    QFile f(m_dir.file(QStringLiteral("domande")));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromLocal8Bit(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Gives 0 while no id has been written.
qint64 ScrivaniaFinta::aiutanteDelRegistro() const
{
    QFile f(m_dir.file(QStringLiteral("aiutante")));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    return f.readAll().trimmed().toLongLong();
}

// The address is noted before the script starts waiting, so aperti() shows it while the opener is
// still held. Passing false for trattenuto leaves an earlier hold in place; rilascia ends it.
void ScrivaniaFinta::opener(int codice, bool trattenuto)
{
    if (trattenuto) m_dir.write(QStringLiteral("trattenuto"), "");
    eseguibile(
        m_dir.write(QStringLiteral("bin/xdg-open"), "#!/bin/sh\n"
                                                    "qui=\"$(dirname \"$0\")/..\"\n"
                                                    "echo \"$1\" >> \"$qui/aperti\"\n"
                                                    "while [ -e \"$qui/trattenuto\" ]; do sleep 0.02; done\n"
                                                    "exit " +
                                                        QByteArray::number(codice) + "\n"));
}

void ScrivaniaFinta::rilascia()
{
    QFile::remove(m_dir.file(QStringLiteral("trattenuto")));
}

QStringList ScrivaniaFinta::aperti() const
{
    QFile f(m_dir.file(QStringLiteral("aperti")));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromLocal8Bit(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

bool ScrivaniaFinta::attendiVerdetti()
{
    // The opener's end arrives as an event; the ticks only wake the wait to look at the bound.
    QTimer battito;
    battito.start(50);
    for (QDeadlineTimer limite(120000); shell::documentsAwaitingOpener() > 0 && !limite.hasExpired();)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // Counted afresh, so a verdict that arrives just as the time runs out still counts.
    return shell::documentsAwaitingOpener() == 0;
}

} // namespace testsupport
