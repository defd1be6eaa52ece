#pragma once
#include <QByteArray>
#include <QString>

namespace vb
{

// Trim family: the runtime strips blanks (spaces) only, not tabs or line breaks.
QString Trim(const QString &s);
QString LTrim(const QString &s);
QString RTrim(const QString &s);

// Positions are 1-based; lengths beyond the text are clamped, never an error.
QString Left(const QString &s, int length);
QString Right(const QString &s, int length);
QString Mid(const QString &s, int start, int length = -1);
QString UCase(const QString &s);
QString LCase(const QString &s);
int Len(const QString &s);
// 1-based position of what in s, searching from start; 0 when absent. Case-sensitive, as the
// runtime's default binary comparison.
int InStr(const QString &s, const QString &what, int start = 1);
QString Space(int count);
QString StringOf(int count, QChar c);

// Windows code page 1252, the encoding of the text files the system writes and reads.
// Characters with no place in it are written as "?".
QByteArray toCp1252(const QString &text);
QString fromCp1252(const QByteArray &bytes);

// What a text keeps of characters no one can see. Control characters (NUL, escape, bell...) always
// go; the rest depends on where the text is going.
struct ControlFilter {
    enum class Breaks {
        Drop,     // a one-line text: CR, LF and the Unicode line and paragraph separators go
        Keep,     // every break stays as written
        LineFeed, // every break, CR LF included, becomes one LF
    };
    Breaks breaks = Breaks::Drop;
    bool tabAsBlank = false;     // a tab becomes a blank instead of going
    bool dropFormat = false;     // format characters (zero-width, direction marks, soft hyphen) go
    bool spacesAsBlanks = false; // every other kind of space (no-break, ideographic...) is a blank
};
QString WithoutControls(const QString &text, ControlFilter how);

} // namespace vb
