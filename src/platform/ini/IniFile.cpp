#include "platform/ini/IniFile.h"

#include "platform/vb/Strings.h"
#include "platform/vb/WholeFile.h"

#include <QFile>
#include <QHash>
#include <QMutex>
#include <QStringDecoder>
#include <QStringList>
#include <ctime>
#include <sys/stat.h>
#include <vector>

namespace ini
{

namespace
{

// nullopt when a character has no place in the code page.
std::optional<QByteArray> toCp1252(const QString &text)
{
    QByteArray bytes = vb::toCp1252(text);
    if (vb::fromCp1252(bytes) != text) return std::nullopt;
    return bytes;
}

enum class Encoding { Cp1252, Utf8, Utf8Bom };

// The file as lines, with what is needed to write it back the way it was.
struct Document {
    QStringList lines;
    Encoding encoding = Encoding::Cp1252;
    QString eol = QStringLiteral("\r\n");
};

Document parse(const QByteArray &bytes)
{
    Document doc;
    QString text;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        doc.encoding = Encoding::Utf8Bom;
        text = QString::fromUtf8(bytes.mid(3));
    } else {
        const bool ascii = std::all_of(bytes.begin(), bytes.end(),
                                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString decoded = utf8(bytes);
        if (!ascii && !utf8.hasError()) {
            doc.encoding = Encoding::Utf8;
            text = decoded;
        } else {
            text = vb::fromCp1252(bytes);
        }
    }
    if (text.contains(QLatin1String("\r\n")))
        doc.eol = QStringLiteral("\r\n");
    else if (text.contains(QLatin1Char('\n')))
        doc.eol = QStringLiteral("\n");
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    doc.lines = text.split(QLatin1Char('\n'));
    if (!doc.lines.isEmpty() && doc.lines.last().isEmpty()) doc.lines.removeLast();
    return doc;
}

// What tells one state of a file from the next without reading it.
struct Stamp {
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    timespec mtime{};
    timespec ctime{};
};

bool operator==(const timespec &a, const timespec &b)
{
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}
bool operator<(const timespec &a, const timespec &b)
{
    return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}
bool operator==(const Stamp &a, const Stamp &b)
{
    return a.dev == b.dev && a.ino == b.ino && a.size == b.size && a.mtime == b.mtime && a.ctime == b.ctime;
}

Stamp stampOf(const struct stat &st)
{
    return {st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
}

// A screen reads the same file many times while it opens and most files change only when the
// program writes them: the parsed file is kept and read again only when its stamp changes. A
// change made within the clock tick of the stamp could leave the stamp as it was, so a file
// stamped in the tick it was read is compared byte by byte at its next use.
struct Cached {
    Document doc;
    QByteArray bytes;
    Stamp stamp;
    bool trusted = false;
};

QMutex g_cacheMutex;
QHash<QString, Cached> g_cache;

Document load(const QString &path)
{
    QMutexLocker lock(&g_cacheMutex);
    struct stat st = {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) {
        g_cache.remove(path);
        return {};
    }
    auto it = g_cache.find(path);
    if (it != g_cache.end() && it->trusted && it->stamp == stampOf(st)) return it->doc;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        g_cache.remove(path);
        return {};
    }
    // The clock the file system stamps with, taken before the stamp: a later change is stamped
    // at this tick or after it.
    timespec tick{};
    ::clock_gettime(CLOCK_REALTIME_COARSE, &tick);
    const bool stamped = ::fstat(f.handle(), &st) == 0;
    const QByteArray bytes = f.readAll();
    const bool trusted = stamped && st.st_mtim < tick && st.st_ctim < tick;
    if (it != g_cache.end() && it->bytes == bytes) {
        it->stamp = stampOf(st);
        it->trusted = trusted;
        return it->doc;
    }
    Document doc = parse(bytes);
    g_cache.insert(path, {doc, bytes, stampOf(st), trusted});
    return doc;
}

bool save(const QString &path, Document &doc, QString *error)
{
    QString text = doc.lines.join(doc.eol);
    if (!doc.lines.isEmpty()) text += doc.eol;
    QByteArray bytes;
    if (doc.encoding == Encoding::Cp1252) {
        if (auto cp = toCp1252(text))
            bytes = *cp;
        else
            doc.encoding = Encoding::Utf8;
    }
    if (doc.encoding == Encoding::Utf8)
        bytes = text.toUtf8();
    else if (doc.encoding == Encoding::Utf8Bom)
        bytes = QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    vb::WholeFile f(path);
    // A shared file may sit in a folder where only the file itself is writable.
    const bool written = f.open(true) && f.write(bytes) && f.commit();
    QMutexLocker lock(&g_cacheMutex);
    if (written)
        // Someone may replace it right after the rename: the bytes are compared at the next use.
        g_cache.insert(path, {doc, bytes, Stamp{}, false});
    else
        g_cache.remove(path);
    if (written) return true;
    if (error) *error = f.errorString();
    return false;
}

bool sameName(const QString &a, const QString &b)
{
    return QString::compare(a, b, Qt::CaseInsensitive) == 0;
}

QString trimBlanks(const QString &s)
{
    qsizetype start = 0;
    qsizetype end = s.size();
    while (start < end && (s[start] == QLatin1Char(' ') || s[start] == QLatin1Char('\t')))
        ++start;
    while (end > start && (s[end - 1] == QLatin1Char(' ') || s[end - 1] == QLatin1Char('\t')))
        --end;
    return s.mid(start, end - start);
}

// The section name of a header line, or nullopt for any other line.
std::optional<QString> sectionName(const QString &line)
{
    const QString t = trimBlanks(line);
    if (!t.startsWith(QLatin1Char('['))) return std::nullopt;
    const qsizetype close = t.indexOf(QLatin1Char(']'));
    return trimBlanks(t.mid(1, close < 0 ? -1 : close - 1));
}

// The key of a "key=value" line, or nullopt for comments and lines without "=".
std::optional<QString> keyName(const QString &line)
{
    const QString t = trimBlanks(line);
    if (t.startsWith(QLatin1Char(';'))) return std::nullopt;
    const qsizetype eq = t.indexOf(QLatin1Char('='));
    if (eq < 0) return std::nullopt;
    return trimBlanks(t.left(eq));
}

// Lines [first, last) of a section's body; first < 0 when the section is missing.
struct Range {
    qsizetype header = -1;
    qsizetype first = -1;
    qsizetype last = -1;
};

Range findSection(const QStringList &lines, const QString &section)
{
    Range r;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const auto name = sectionName(lines[i]);
        if (!name) continue;
        if (r.first >= 0) {
            r.last = i;
            return r;
        }
        if (sameName(*name, section)) {
            r.header = i;
            r.first = i + 1;
        }
    }
    if (r.first >= 0) r.last = lines.size();
    return r;
}

qsizetype findKey(const QStringList &lines, const Range &r, const QString &key)
{
    for (qsizetype i = r.first; i < r.last; ++i) {
        const auto name = keyName(lines[i]);
        if (name && sameName(*name, key)) return i;
    }
    return -1;
}

} // namespace

namespace
{

// A write or a removal (no value) of one key.
struct Change {
    QString section;
    QString key;
    std::optional<QString> value;
};

// True when the lines changed.
bool apply(Document &doc, const Change &change)
{
    const Range r = findSection(doc.lines, change.section);
    if (!change.value) {
        if (r.first < 0) return false;
        const qsizetype i = findKey(doc.lines, r, change.key);
        if (i < 0) return false;
        doc.lines.removeAt(i);
        return true;
    }
    const QString &value = *change.value;
    if (r.first < 0) {
        doc.lines << QLatin1Char('[') + change.section + QLatin1Char(']')
                  << change.key + QLatin1Char('=') + value;
        return true;
    }
    const qsizetype i = findKey(doc.lines, r, change.key);
    if (i >= 0) {
        const QString line = *keyName(doc.lines[i]) + QLatin1Char('=') + value;
        if (line == doc.lines[i]) return false;
        doc.lines[i] = line;
    } else {
        // After the section's last line that is not blank, so blank separators stay below it.
        qsizetype at = r.last;
        while (at > r.first && trimBlanks(doc.lines[at - 1]).isEmpty())
            --at;
        doc.lines.insert(at, change.key + QLatin1Char('=') + value);
    }
    return true;
}

// The changes held by the batches open on this thread, file by file in the order first written.
struct Pending {
    int depth = 0;
    std::vector<std::pair<QString, std::vector<Change>>> files;

    std::vector<Change> *of(const QString &file)
    {
        for (auto &[name, changes] : files)
            if (name == file) return &changes;
        return nullptr;
    }
};
thread_local Pending t_pending;

// The file as this thread sees it: on disk, with its held changes over it.
Document current(const QString &file)
{
    Document doc = load(file);
    if (const auto *changes = t_pending.of(file))
        for (const Change &c : *changes)
            apply(doc, c);
    return doc;
}

bool change(const QString &file, Change c, QString *error)
{
    if (t_pending.depth > 0) {
        if (auto *changes = t_pending.of(file))
            changes->push_back(std::move(c));
        else
            t_pending.files.push_back({file, {std::move(c)}});
        return true;
    }
    Document doc = load(file);
    if (!apply(doc, c)) return true;
    return save(file, doc, error);
}

} // namespace

std::optional<QString> rawValue(const QString &file, const QString &section, const QString &key)
{
    const Document doc = current(file);
    const Range r = findSection(doc.lines, section);
    if (r.first < 0) return std::nullopt;
    const qsizetype i = findKey(doc.lines, r, key);
    if (i < 0) return std::nullopt;
    const QString &line = doc.lines[i];
    QString value = trimBlanks(line.mid(line.indexOf(QLatin1Char('=')) + 1));
    if (value.size() >= 2 && value.front() == value.back() &&
        (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\'')))
        value = value.mid(1, value.size() - 2);
    return value;
}

QString cutValue(const QString &value)
{
    QString v = value;
    for (const QString &stop : {QString(QChar(0)), QStringLiteral("\t"), QStringLiteral(" ;")}) {
        const qsizetype at = v.indexOf(stop);
        if (at >= 0) v.truncate(at);
    }
    qsizetype start = 0;
    qsizetype end = v.size();
    while (start < end && v[start] == QLatin1Char(' '))
        ++start;
    while (end > start && v[end - 1] == QLatin1Char(' '))
        --end;
    return v.mid(start, end - start);
}

QString readString(const QString &file, const QString &section, const QString &key)
{
    const auto value = rawValue(file, section, key);
    return value ? cutValue(*value) : QString();
}

namespace
{
QString oneLine(const QString &value)
{
    QString v = value;
    v.replace(QLatin1String("\r\n"), QLatin1String(" "));
    v.replace(QLatin1Char('\r'), QLatin1Char(' '));
    v.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return v;
}
} // namespace

bool writeString(const QString &file, const QString &section, const QString &key, const QString &rawValue,
                 QString *error)
{
    // A line break would start lines of its own: the next read would find a cut value and keys
    // nobody wrote.
    return change(file, {section, key, oneLine(rawValue)}, error);
}

bool removeKey(const QString &file, const QString &section, const QString &key, QString *error)
{
    return change(file, {section, key, std::nullopt}, error);
}

Batch::Batch()
{
    ++t_pending.depth;
}

Batch::~Batch()
{
    finish();
}

std::vector<Batch::Failure> Batch::finish()
{
    if (m_finished) return {};
    m_finished = true;
    if (--t_pending.depth > 0) return {};
    std::vector<Failure> failures;
    auto files = std::move(t_pending.files);
    t_pending.files.clear();
    for (const auto &[file, changes] : files) {
        // Read again now: what others wrote meanwhile stays, under these changes.
        Document doc = load(file);
        bool changed = false;
        for (const Change &c : changes)
            changed = apply(doc, c) || changed;
        QString reason;
        if (changed && !save(file, doc, &reason)) failures.push_back({file, reason});
    }
    return failures;
}

} // namespace ini
