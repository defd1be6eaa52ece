#include "platform/ini/IniFile.h"

#include "platform/vb/Strings.h"
#include "platform/vb/WholeFile.h"

#include <QFile>
#include <QStringDecoder>
#include <QStringList>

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

Document load(const QString &path)
{
    Document doc;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return doc;
    QByteArray bytes = f.readAll();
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
    if (f.open(true) && f.write(bytes) && f.commit()) return true;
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

std::optional<QString> rawValue(const QString &file, const QString &section, const QString &key)
{
    const Document doc = load(file);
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
    const QString value = oneLine(rawValue);
    Document doc = load(file);
    const Range r = findSection(doc.lines, section);
    if (r.first < 0) {
        doc.lines << QLatin1Char('[') + section + QLatin1Char(']') << key + QLatin1Char('=') + value;
        return save(file, doc, error);
    }
    const qsizetype i = findKey(doc.lines, r, key);
    if (i >= 0) {
        doc.lines[i] = *keyName(doc.lines[i]) + QLatin1Char('=') + value;
    } else {
        // After the section's last line that is not blank, so blank separators stay below it.
        qsizetype at = r.last;
        while (at > r.first && trimBlanks(doc.lines[at - 1]).isEmpty())
            --at;
        doc.lines.insert(at, key + QLatin1Char('=') + value);
    }
    return save(file, doc, error);
}

bool removeKey(const QString &file, const QString &section, const QString &key, QString *error)
{
    Document doc = load(file);
    const Range r = findSection(doc.lines, section);
    if (r.first < 0) return true;
    const qsizetype i = findKey(doc.lines, r, key);
    if (i < 0) return true;
    doc.lines.removeAt(i);
    return save(file, doc, error);
}

} // namespace ini
