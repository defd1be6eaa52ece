#include "common/Versione.h"

#include <QDate>
#include <QLocale>
#include <QTime>

namespace nivaro
{

QString DataCompilazione()
{
    // __DATE__ reads "Mmm dd yyyy" in English whatever the locale.
    const QDate d = QLocale(QLocale::English)
                        .toDate(QString::fromLatin1(__DATE__).simplified(), QStringLiteral("MMM d yyyy"));
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

QString OraCompilazione()
{
    return QTime::fromString(QString::fromLatin1(__TIME__), QStringLiteral("HH:mm:ss"))
        .toString(QStringLiteral("HH.mm.ss"));
}

} // namespace nivaro
