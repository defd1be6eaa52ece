/*
 * Holds text at exactly N UTF-16 units by sending each incoming string through assign, which cuts
 * or pads it.
 */
#pragma once
#include <QString>

namespace vb
{

// The runtime's fixed-length string: always exactly N characters, a shorter value padded with
// blanks on the right, a longer one cut.
template <int N> class FixedString
{
    static_assert(N > 0);

  public:
    FixedString() : m_text(N, QLatin1Char(' ')) {}
    FixedString(const QString &text) { assign(text); }
    FixedString(const char *text) { assign(QString::fromUtf8(text)); }

    FixedString &operator=(const QString &text)
    {
        assign(text);
        return *this;
    }
    FixedString &operator=(const char *text)
    {
        assign(QString::fromUtf8(text));
        return *this;
    }

    const QString &text() const { return m_text; }
    operator const QString &() const { return m_text; }
    QString trimmed() const { return m_text.trimmed(); }
    static constexpr int width() { return N; }

    friend bool operator==(const FixedString &a, const FixedString &b) { return a.m_text == b.m_text; }
    // Compares with the padding in place: a width of 5 holding "AB" equals "AB" followed by three
    // blanks, not "AB" itself. Compare trimmed() when the padding should not count.
    friend bool operator==(const FixedString &a, const QString &b) { return a.m_text == b; }
    friend bool operator==(const FixedString &a, const char *b) { return a.m_text == QString::fromUtf8(b); }

  private:
    void assign(const QString &text)
    {
        m_text = text.left(N);
        // Without this fill a short value would break the fixed width that width() promises.
        if (m_text.size() < N) m_text += QString(N - m_text.size(), QLatin1Char(' '));
    }

    QString m_text;
};

} // namespace vb
