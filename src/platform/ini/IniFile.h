#pragma once
#include <QString>
#include <optional>
#include <vector>

// Private-profile INI files with the old platform's semantics: section and key names match
// without regard to case, the first section and the first key of a name win, lines starting with
// ";" are comments, values are trimmed and lose one pair of enclosing quotes. A file is read again
// only when it changed on disk, and rewritten whole only when a write changes its lines. Text stays
// in the file's encoding: code page 1252 (what the old program wrote) unless the file is UTF-8; a
// value that code page cannot hold turns the file into UTF-8 rather than losing characters.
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

// Writes and removals made on this thread while a batch is open are held, seen by this thread's
// reads, and reach each file in one rewrite when the outermost batch finishes; they return true.
class Batch
{
  public:
    Batch();
    // Finishes it when finish() was not called.
    ~Batch();
    Batch(const Batch &) = delete;
    Batch &operator=(const Batch &) = delete;

    struct Failure {
        QString file;
        QString reason;
    };
    // The files that could not be written (they keep what they held); empty for an inner batch.
    std::vector<Failure> finish();

  private:
    bool m_finished = false;
};

// The cut applied by readString, for values that come from elsewhere.
QString cutValue(const QString &value);

} // namespace ini
