#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace testsupport
{

QString TempDir::write(const QString &name, const QByteArray &content) const
{
    const QString p = file(name);
    QDir().mkpath(QFileInfo(p).absolutePath());
    QFile f(p);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(content);
    return p;
}

} // namespace testsupport
