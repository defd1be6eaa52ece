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

} // namespace vb
