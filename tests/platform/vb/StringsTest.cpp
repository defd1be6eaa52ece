/*
 * Fixes the edge behaviour of the VB string functions and of the conversion between QString and
 * Windows-1252 bytes. Positions count from 1, and lengths or starts past the end give shorter or
 * empty text. The conversion is checked both ways, since text read and written again must keep its
 * bytes.
 */
#include "platform/vb/Strings.h"

#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

using namespace vb;

namespace
{

TEST(StringsTest, TrimOnlyBlanks)
{
    EXPECT_EQ(Trim("  a b  "), "a b");
    EXPECT_EQ(LTrim("  a "), "a ");
    EXPECT_EQ(RTrim("  a "), "  a");
    // Tabs stay, unlike with QString::trimmed, which strips all white space.
    EXPECT_EQ(Trim("\ta\t"), "\ta\t");
    EXPECT_EQ(Trim("   "), "");
}

TEST(StringsTest, PiecesClampInsteadOfFailing)
{
    EXPECT_EQ(Left("abc", 2), "ab");
    EXPECT_EQ(Left("abc", 5), "abc");
    EXPECT_EQ(Left("abc", 0), "");
    EXPECT_EQ(Right("abc", 2), "bc");
    EXPECT_EQ(Right("abc", 9), "abc");
    EXPECT_EQ(Mid("abcdef", 2, 3), "bcd");
    EXPECT_EQ(Mid("abcdef", 3), "cdef");
    EXPECT_EQ(Mid("abc", 5), "");
    EXPECT_EQ(Mid("abc", 3, 10), "c");
    EXPECT_EQ(InStr("abcabc", "c"), 3);
    // The search starts at position 4, but the result still counts from the start of the text: 6,
    // not 3.
    EXPECT_EQ(InStr("abcabc", "c", 4), 6);
    EXPECT_EQ(InStr("abc", "z"), 0);
    EXPECT_EQ(InStr("abc", "A"), 0);
    EXPECT_EQ(InStr("abc", "", 2), 2);
    EXPECT_EQ(UCase(QString::fromUtf8("àbc")), QString::fromUtf8("ÀBC"));
    EXPECT_EQ(Space(3), "   ");
    EXPECT_EQ(StringOf(2, QLatin1Char('0')), "00");
    EXPECT_EQ(Len("abc"), 3);
}

TEST(Cp1252Test, EncodesAndDecodesTheWindowsCodePage)
{
    const QString text = QString::fromUtf8("€ àèìòù «Ciò» – 10‰ Œ");
    const QByteArray bytes = toCp1252(text);
    // One byte per character holds here because the text has no surrogate pairs.
    EXPECT_EQ(bytes.size(), text.size());
    EXPECT_EQ(fromCp1252(bytes), text);
    EXPECT_EQ(toCp1252(QString::fromUtf8("€à")), QByteArray("\x80\xe0"));
    EXPECT_EQ(fromCp1252(QByteArray("\x80\xe8\x96")), QString::fromUtf8("€è–"));
    // Characters outside the code page become one "?" each, surrogate pairs included.
    EXPECT_EQ(toCp1252(QString::fromUtf8("aāb😀c")), QByteArray("a?b?c"));
    // Every byte read comes back unchanged when written, the five the code page leaves unassigned
    // included.
    QByteArray everyByte;
    // The counter is an int because an 8-bit one could never reach 256 and end the loop.
    for (int b = 0; b < 256; ++b)
        everyByte.append(static_cast<char>(b));
    EXPECT_EQ(toCp1252(fromCp1252(everyByte)), everyByte);
}

} // namespace
