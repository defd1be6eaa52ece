#pragma once
#include <QString>
#include <optional>

// Private-profile INI files with the old platform's semantics: section and key names match
// without regard to case, the first section and the first key of a name win, lines starting with
// ";" are comments, values are trimmed and lose one pair of enclosing quotes. Every call reads or
// rewrites the file itself; nothing is cached. Text stays in the file's encoding: code page 1252
// (what the old program wrote) unless the file is UTF-8; a value that code page cannot hold turns
// the file into UTF-8 rather than losing characters.
namespace ini
{

// The value as stored (trimmed, enclosing quotes removed); nullopt when the file, the section or
// the key is missing.
std::optional<QString> rawValue(const QString &file, const QString &section, const QString &key);

// The value as the program reads settings: cut at the first TAB and at the first " ;" (an inline
// comment), then trimmed; "" when missing. The value comes back whole, however long.
QString readString(const QString &file, const QString &section, const QString &key);

// Writes key=value, creating the file and the section when missing; the key keeps its place and
// its spelling when it exists. A value is one line: its line breaks are written as blanks.
// Returns false when the file cannot be written (nothing changes), with the system's reason in
// `error`.
bool writeString(const QString &file, const QString &section, const QString &key, const QString &value,
                 QString *error = nullptr);

// Removes the key (the write "without a value"); true when the file is as wanted afterwards.
bool removeKey(const QString &file, const QString &section, const QString &key, QString *error = nullptr);

// The cut applied by readString, for values that come from elsewhere.
QString cutValue(const QString &value);

} // namespace ini
