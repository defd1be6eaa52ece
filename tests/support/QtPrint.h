#pragma once
#include "support/QStringPrinter.h"

#include <QStringList>

// Readable failure messages for string lists in GoogleTest assertions.
inline void PrintTo(const QStringList &l, std::ostream *os)
{
    *os << '[' << l.join(QStringLiteral("|")).toStdString() << ']';
}
