#pragma once
#include <QString>
#include <ostream>

// gtest failure messages show QString values as text.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }
inline std::ostream &operator<<(std::ostream &os, const QString &s) { return os << s.toStdString(); }
