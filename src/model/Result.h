#pragma once

#include "model/MessageIcon.h"

#include <cstring>
#include <optional>
#include <string>
#include <utility>

namespace quorvane
{
// Why an operation failed. The window shows only the text; the command-line tool turns the kind into its
// exit code.
enum class FailureKind
{
    CannotOpen,  // an input cannot be opened or read
    Foreign,     // the input is not a meeting file
    Corrupted,   // the input is damaged
    CannotWrite, // the output cannot be written
    Refused,     // the operation does not apply here
    Invalid,     // the user's input is not acceptable
    OutOfMemory  // the memory the operation needs cannot be had
};

// The system's words for an error number, as the sentence a failure's reason gives.
inline std::string SystemReason(int error)
{
    return std::string(std::strerror(error)) + ".";
}

// One failure: its kind and the message the user sees. The text is the program's own (a fixed message
// keeps its exact wording); the reason, when the system gave one, says what went wrong underneath.
struct Failure
{
    FailureKind kind = FailureKind::Invalid;
    std::string text;
    std::string caption;
    MessageIcon icon = MessageIcon::Warning;
    std::string reason{};

    // What the user reads: the text, then the reason on a line of its own.
    std::string Message() const { return reason.empty() ? text : text + "\n" + reason; }

    bool operator==(const Failure&) const = default;
};

// The outcome of an operation that can fail: success, or one failure that says why.
class [[nodiscard]] Result
{
public:
    Result() = default;
    Result(Failure failure) : m_failure(std::move(failure)) {}

    static Result Fail(FailureKind kind, std::string text, std::string caption,
                       MessageIcon icon = MessageIcon::Warning, std::string reason = {})
    {
        return Failure{kind, std::move(text), std::move(caption), icon, std::move(reason)};
    }

    bool Ok() const { return !m_failure; }
    explicit operator bool() const { return Ok(); }
    // Only for a result that is not Ok().
    const Failure& GetFailure() const { return *m_failure; }

private:
    std::optional<Failure> m_failure;
};

// A value, or the failure that kept it from being made.
template <class T> class [[nodiscard]] ResultOf
{
public:
    ResultOf(T value) : m_value(std::move(value)) {}
    ResultOf(Failure failure) : m_result(std::move(failure)) {}

    bool Ok() const { return m_result.Ok(); }
    explicit operator bool() const { return Ok(); }
    // Only for a result that is Ok().
    const T& Value() const& { return *m_value; }
    T&& Value() && { return std::move(*m_value); }
    // Only for a result that is not Ok().
    const Failure& GetFailure() const { return m_result.GetFailure(); }
    // The outcome without the value, to pass a failure on.
    const Result& Outcome() const { return m_result; }

private:
    std::optional<T> m_value;
    Result m_result;
};
} // namespace quorvane
