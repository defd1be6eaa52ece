#pragma once
#include <QString>
#include <stdexcept>

namespace nivaro::tools
{

// What the set-up tools report when they cannot go on; the text is for the user.
class ErroreStrumenti : public std::runtime_error
{
  public:
    explicit ErroreStrumenti(const QString &text) : std::runtime_error(text.toStdString()) {}
    QString testo() const { return QString::fromStdString(what()); }
};

} // namespace nivaro::tools
