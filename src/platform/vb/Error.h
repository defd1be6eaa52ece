#pragma once
// The one base of the program's own errors: a number as the old runtime and database engine
// numbered them, and a text for the user. The runtime's errors (vb::RuntimeError) and the
// database layer's (dao::Error) derive from it, so one handler catches both.
#include <QByteArray>
#include <QString>
#include <exception>
#include <optional>
#include <utility>

namespace vb
{

class Error : public std::exception
{
  public:
    Error(int number, QString text) : m_number(number), m_text(std::move(text)), m_utf8(m_text.toUtf8()) {}
    int number() const { return m_number; }
    const QString &text() const { return m_text; }
    const char *what() const noexcept override { return m_utf8.constData(); }

  private:
    int m_number;
    QString m_text;
    QByteArray m_utf8;
};

// An error of the runtime's conversions and functions (13 type mismatch, 6 overflow, 9 subscript
// out of range, 94 invalid use of Null, ...).
class RuntimeError : public Error
{
  public:
    using Error::Error;
};

// Runs one step of a procedure that goes on past a failure, as the old "resume next" did. Returns
// the failure (number 0 when it was not one of the program's own errors), or nullopt when the step
// ran through; the caller decides whether it matters.
template <class F> std::optional<Error> ResumeNext(F &&step)
{
    try {
        std::forward<F>(step)();
        return std::nullopt;
    } catch (const Error &e) {
        return e;
    } catch (const std::exception &e) {
        return Error(0, QString::fromUtf8(e.what()));
    }
}

} // namespace vb
