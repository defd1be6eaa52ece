/*
 * Picks a base folder, names a temporary directory under it after the application, and writes test
 * files inside, looking for a base that everyone can cross when other users must reach the files.
 */
#include "support/TempDir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace testsupport
{

namespace
{

// Every folder from the root down to `cartella` lets others cross it.
bool AttraversabileDaTutti(const QString &cartella)
{
    // For /var/tmp this checks /var/tmp, /var and /, stopping at the first that others cannot
    // cross; reaching the root ends the loop.
    for (QString p = QDir::cleanPath(QFileInfo(cartella).absoluteFilePath());;
         p = QFileInfo(p).absolutePath()) {
        if (!(QFile::permissions(p) & QFileDevice::ExeOther)) return false;
        if (p == QLatin1String("/")) return true;
    }
}

QString Modello(TempDir::Portata portata)
{
    const QString base =
        portata == TempDir::Portata::AltriUtenti ? TempDir::baseAttraversabile() : QDir::tempPath();
    const QString nome = QCoreApplication::applicationName();
    return base + QLatin1Char('/') + (nome.isEmpty() ? QStringLiteral("qt_temp") : nome) +
           QStringLiteral("-XXXXXX");
}

} // namespace

TempDir::TempDir(Portata portata) : m_dir(Modello(portata))
{
    m_dir.setAutoRemove(true);
}

QString TempDir::baseAttraversabile()
{
    for (const QString &base : {QDir::tempPath(), QStringLiteral("/tmp"), QStringLiteral("/var/tmp")}) {
        const QFileInfo info(base);
        if (info.isDir() && info.isWritable() && AttraversabileDaTutti(base)) return QDir::cleanPath(base);
    }
    // With no suitable candidate the plain temporary folder is returned, so a caller cannot take
    // crossing for granted.
    return QDir::tempPath();
}

// Missing parent folders are made first; the path comes back even if the file could not be opened.
QString TempDir::write(const QString &name, const QByteArray &content) const
{
    const QString p = file(name);
    QDir().mkpath(QFileInfo(p).absolutePath());
    QFile f(p);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(content);
    return p;
}

} // namespace testsupport
