#pragma once
#include "platform/vb/Date.h"
#include "platform/vb/Variant.h"

#include <QString>

namespace vb
{

// The runtime's Format with the masks this system uses, always with Italian separators (decimal
// comma, thousands point) and Italian month and day names, whatever the machine's locale.
// Numeric masks: "0" and "#" digit places, "," grouping, "." decimal point, literal text and
// sections split by ";" (positive;negative;zero). Named: "Standard", "General Number", "Fixed",
// "Percent". Date masks: d dd ddd dddd m mm mmm mmmm yy yyyy h hh n nn s ss and "/" ":"
// separators; "hh:mm" means minutes after "h". Named: "Short Date", "Long Date", "Short Time".
QString Format(double value, const QString &mask = QString());
QString Format(Date value, const QString &mask = QString());
// Null and Empty give ""; numeric text is formatted as a number; a date as a date.
QString Format(const Variant &value, const QString &mask = QString());
// True when Format prints a number with the mask: a named number format, or digit places ("0",
// "#") in any section, whatever literal text and signs surround them; false for dates and "".
bool IsNumberMask(const QString &mask);

// Rounding as Format does it: halves away from zero, decided on the number's decimal text to 15
// significant digits (as the runtime prints it), so 2.675 gives 2.68 although its binary value
// is slightly below.
double FormatRound(double value, int decimals);

// Banker's rounding to a whole number (halves to even); RuntimeError 6 on overflow.
int CInt(double value);
long CLng(double value);
int CInt(const Variant &value);
long CLng(const Variant &value);
// Raises RuntimeError 13 on a text that is not a number (Italian separators).
double CDbl(const Variant &value);
// Single precision, as a Single field or variable holds it.
float CSng(double value);

// Integer part: Int rounds towards minus infinity, Fix towards zero.
double Int(double value);
double Fix(double value);

// Reads the leading number of a text, stopping at the first character that cannot continue it:
// blanks are skipped, "." is the decimal point (never ","), "&H"/"&O" prefixes are hexadecimal
// and octal, an exponent "E"/"D" is accepted. "" and non-numbers give 0.
double Val(const QString &text);

// True when the value is a number or a text the runtime converts to one under the Italian
// locale: blanks around, sign in front or behind, "." between a digit and a group of exactly three
// ("1.234.567,5"; "1.5", "482." and "1..234" are no numbers), one "," decimal point, exponent,
// currency-free. Empty is numeric (it converts to 0); Null and "" are not.
bool IsNumeric(const Variant &value);
bool IsNumeric(const QString &text);
// The conversion IsNumeric and CDbl apply to a text; false when it is not a number.
bool TryCDbl(const QString &text, double &out);

// A number in the runtime's plain text form (as CStr): up to 15 significant digits, decimal
// comma, no grouping.
QString CStr(double value);

} // namespace vb
