#pragma once
// Checked conversions of numbers read from text: a whole number that must fit a range, and an
// amount of money that must be finite and of a size money can have. Every place that turns a
// number typed, pasted or read from a file into an integer or an amount goes through these, so a
// text like "1e99" never reaches a cast.
#include <QString>
#include <cstdint>
#include <limits>
#include <optional>

namespace vb
{

// The whole part of value (cut towards zero, as the boxes' codes are read) when it lies within
// [lo, hi]; nullopt when value is not finite or the whole part lies outside.
std::optional<long long> WholeInRange(double value, long long lo, long long hi);
// Val of the text, then WholeInRange.
std::optional<long long> ValWhole(const QString &text, long long lo, long long hi);
// WholeInRange raising RuntimeError 6 (overflow) where it answers nullopt.
long long CheckedWhole(double value, long long lo, long long hi);

// CheckedWhole within the range of T.
template <class T> T CheckedCast(double value)
{
    return static_cast<T>(CheckedWhole(value, static_cast<long long>(std::numeric_limits<T>::min()),
                                       static_cast<long long>(std::numeric_limits<T>::max())));
}
// value's whole part as T; 0 when it is not finite or does not fit T (a stored or read number that
// makes no sense for the field counts as none).
template <class T> T WholeOrZero(double value)
{
    return static_cast<T>(WholeInRange(value, static_cast<long long>(std::numeric_limits<T>::min()),
                                       static_cast<long long>(std::numeric_limits<T>::max()))
                              .value_or(0));
}
// Val of the text as T; 0 when the number is not finite or does not fit T (a box reads an
// impossible code as no code at all).
template <class T> T ValOrZero(const QString &text)
{
    return static_cast<T>(ValWhole(text, static_cast<long long>(std::numeric_limits<T>::min()),
                                   static_cast<long long>(std::numeric_limits<T>::max()))
                              .value_or(0));
}

// value as a Single; 0 when it is not finite or beyond a Single's range (a setting read as none).
float SingleOrZero(double value);

// The largest size of an amount, price, rate or unit count the program takes: beyond it a number
// is a typing or paste accident, and its products would no longer be finite.
inline constexpr double kMaxAmount = 1e12;
// True when value is finite and its size at most kMaxAmount.
bool SaneAmount(double value);

} // namespace vb
