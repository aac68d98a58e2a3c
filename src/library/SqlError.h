#pragma once

#include <stdexcept>
#include <string>

namespace quorvane
{
// A statement of the index failed; code is SQLite's primary result code.
class SqlError : public std::runtime_error
{
public:
    SqlError(int code, const std::string& message) : std::runtime_error(message), m_code(code) {}

    int Code() const { return m_code; }
    // Whether the index file itself is unusable (damaged, or not a database), so it should be made anew.
    bool IsDamage() const;

private:
    int m_code;
};
} // namespace quorvane
